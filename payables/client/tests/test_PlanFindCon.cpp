// The condition screen of the payment plan by supplier: what it shows from
// the atom, the required account, the payables accounts only, the cut-off
// date kept in the period, and cancel leaving the condition.
#include <gtest/gtest.h>

#include "K8_Frame_Payable_PaymentPlanFindCon.h"
#include "K8_Frame_Payable_ZPaymentPlanFindCon.h"
#include "PybClientFixture.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"

namespace test_PlanFindCon {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;

// Each test shows a condition frame on an atom and plays the user in a callback, with picker
// supplying the choice for the next ButtonClick.
class PybPlanFindConTest : public ::testing::Test {
protected:
    PybPlanFindConTest() {
        // The two accounts differ in KMYT, 59 for payables and 44 for receivables, which lets the
        // test see that the account button offers only the first.
        f.session.Database()->ExecScript(
            "insert into JC_GYS (RwID, StdCode, StdName, LEVEL) values (3, '01', '甲供应商', -1), (4, '02', '乙供应商', -1);"
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT) values (11, '2202', '应付账款', -1, 59),"
            " (12, '1122', '应收账款', -1, 44);");
        for (uint32_t t : {0x10205u, 0x10217u}) f.session.Context().ResetBaseData(t);
        f.Module().SetSvcNewStatus(true);
    }
    // Frames are shown with a pointer to atom, so they are closed here, before the members are
    // destroyed.
    ~PybPlanFindConTest() override { platform::GetFrameMgr().CloseAll(); }
    // Returns the modal result; the tests expect 1 after OK and 2 after cancel.
    int Show() { return platform::GetFrameMgr().ShowModalFrame(nullptr, cls_PZPlFdCdiFrame, &atom); }

    TPybClientFixture f;
    platform::TBaseDataPicker picker;
    TPaymentPlanConFilterAtom atom;
};

TEST_F(PybPlanFindConTest, OkNeedsAnAccountAndWritesTheCondition) {
    atom.Condition.Data.GysIDFrom = 3;
    atom.Condition.Data.GysIDTo = 77;  // not in the supplier table
    atom.Condition.Data.Date = platform::EncodeDate(2025, 6, 10);
    f.User().ExpectModalFrame(cls_PZPlFdCdiFrame, [this](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TPZPlFdCdiFrame&>(fr);
        EXPECT_EQ(d.Caption(), "付款计划－查询条件");
        EXPECT_EQ(d.GysFromK8ButtonEdit.Text(), "01");
        // An ID without a supplier behind it is shown as an empty field, not as a number or an
        // error.
        EXPECT_EQ(d.GysToK8ButtonEdit.Text(), "");
        EXPECT_TRUE(d.IsUsePromptK8CheckBox.Checked());
        EXPECT_EQ(d.ToK8DatePickEdit.Date(), platform::EncodeDate(2025, 6, 10));
        // Only the current period's dates.
        d.ToK8DatePickEdit.UserSetValue("2025-07-15");
        EXPECT_EQ(d.ToK8DatePickEdit.Date(), platform::EncodeDate(2025, 6, 30));
        // No account: the dialog stays open and the condition is unchanged.
        d.OkClick();
        // The date edit already shows 30 June while the atom still has 10 June: edits reach the
        // condition only with an accepted OK.
        EXPECT_EQ(atom.Condition.Data.KmID, 0);
        EXPECT_EQ(atom.Condition.Data.Date, platform::EncodeDate(2025, 6, 10));
        // The receivables account is not offered.
        picker.QueuePick({"1122"});
        // Account 12 exists in the table but is not in the offered list, so the queued pick cannot
        // be made and the click throws.
        EXPECT_ANY_THROW(d.bteKM.ButtonClick());
        picker.QueuePick({"2202"});
        d.bteKM.ButtonClick();
        picker.QueuePick({"02"});
        d.GysToK8ButtonEdit.ButtonClick();
        d.cbYufk.SetChecked(true);
        d.IsUsePromptK8CheckBox.SetChecked(false);
        d.Execute("确定(&O)");
    });
    EXPECT_EQ(Show(), 1);
    f.User().Verify();
    const auto& c = atom.Condition.Data;
    EXPECT_EQ(c.KmID, 11);
    EXPECT_EQ(c.KmCode, "2202");
    // Only the ID, code and name belonging to the pick are expected here; for the first supplier
    // below, the test had set just ID 3, and the name was filled in from the supplier table.
    EXPECT_EQ(c.KmName, "应付账款");
    EXPECT_EQ(c.GysIDFrom, 3);
    EXPECT_EQ(c.GysNameFrom, "甲供应商");
    EXPECT_EQ(c.GysIDTo, 4);
    EXPECT_EQ(c.GysCodeTo, "02");
    EXPECT_EQ(c.Date, platform::EncodeDate(2025, 6, 30));
    EXPECT_FALSE(c.IsUsePrompt);
    EXPECT_FALSE(c.IncludeGZ);
    EXPECT_TRUE(c.OnlyYufk);

    // Reopened: the account as stored; cancel leaves the condition.
    f.User().ExpectModalFrame(cls_PZPlFdCdiFrame, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TPZPlFdCdiFrame&>(fr);
        EXPECT_EQ(d.bteKM.Text(), "2202");
        d.cbYufk.SetChecked(false);
        d.Execute("取消(&C)");
    });
    // The box was cleared before cancelling, yet OnlyYufk stays true below, so the frame did not
    // write it back.
    EXPECT_EQ(Show(), 2);
    f.User().Verify();
    EXPECT_TRUE(atom.Condition.Data.OnlyYufk);
}

}  // namespace test_PlanFindCon

namespace test_PlanFindCon {

TEST_F(PybPlanFindConTest, TheDetailConditionTakesTheChosenSuppliersAndTheDate) {
    TPaymentPlanConFilterAtom2 detail;
    // A name without a supplier ID. The frame shows the stored text as it is.
    detail.Condition.Data.GysNameFrom = "旧供应商";
    detail.Condition.Data.Date = platform::EncodeDate(2025, 6, 15);
    detail.Amount = 300;
    f.User().ExpectModalFrame(cls_PaymentPlanFindCondFrame, [this, &detail](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TPaymentPlanFindCondFrame&>(fr);
        EXPECT_EQ(d.Caption(), "设置付款计划查询条件");
        EXPECT_EQ(d.GysEdit1.Text(), "旧供应商");
        EXPECT_EQ(d.BillDateDatePickEdit2.Date(), platform::EncodeDate(2025, 6, 15));
        // "所有" disables the credit-period test.
        EXPECT_FALSE(d.ConRadioGroup.Enabled());
        d.UseCreditCheckBox.SetChecked(false);
        EXPECT_TRUE(d.ConCurrencyEdit.Enabled());
        picker.QueuePick({"02"});
        d.GysEdit2.ButtonClick();
        EXPECT_EQ(d.GysEdit2.Text(), "乙供应商");
        // In this frame a picked supplier goes into the condition at once, without waiting for OK.
        // The cancel part below depends on the same behaviour.
        EXPECT_EQ(detail.Condition.Data.GysIDTo, 4);
        // No later than the last day of the year.
        d.BillDateDatePickEdit2.UserSetValue("2026-02-01");
        EXPECT_EQ(d.BillDateDatePickEdit2.Date(), platform::EncodeDate(2025, 12, 31));
        // Emptying the text has to clear the stored name on OK, so the old supplier name does not
        // stay behind.
        d.GysEdit1.SetText("");
        d.Execute("确定(&O)");
    });
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, cls_PaymentPlanFindCondFrame, &detail), 1);
    f.User().Verify();
    // A reference, not a copy, so the checks after the second showing see the condition as it is
    // then.
    const auto& c = detail.Condition.Data;
    EXPECT_EQ(c.GysNameFrom, "");
    EXPECT_EQ(c.GysCodeTo, "02");
    EXPECT_EQ(c.GysNameTo, "乙供应商");
    EXPECT_EQ(c.Date, platform::EncodeDate(2025, 12, 31));
    EXPECT_EQ(detail.Amount, 300);

    // Cancel: a supplier chosen meanwhile stays in the condition, the date does not.
    f.User().ExpectModalFrame(cls_PaymentPlanFindCondFrame, [this](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TPaymentPlanFindCondFrame&>(fr);
        picker.QueuePick({"01"});
        d.GysEdit1.ButtonClick();
        d.BillDateDatePickEdit2.SetDate(platform::EncodeDate(2025, 7, 1));
        d.Execute("取消(&C)");
    });
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, cls_PaymentPlanFindCondFrame, &detail), 2);
    f.User().Verify();
    // Supplier 3 was picked before the cancel and stays, while the date set to 1 July is dropped
    // and 31 December remains.
    EXPECT_EQ(c.GysIDFrom, 3);
    EXPECT_EQ(c.GysNameFrom, "甲供应商");
    EXPECT_EQ(c.Date, platform::EncodeDate(2025, 12, 31));
}

}  // namespace test_PlanFindCon
