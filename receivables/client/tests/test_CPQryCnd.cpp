// The condition screens of the voucher client: what they show and write
// back, the home currency, and the middle-voucher dates kept in the period.
#include <gtest/gtest.h>

#include "K8_Frame_Receivables_CPQryCnd.h"
#include "RcvFixture.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"

namespace test_CPQryCnd {

using namespace receivables_client;
namespace rj = platform::receivables_jobs;
using receivables_testkit::TRcvFixture;

// Shows three condition frames against a fixture database and checks what they display and, for
// two of them, what they write back into the condition they were given. The voucher dialog runs
// modally, so its checks sit in callbacks queued before ShowModalFrame is called; the other two
// frames are shown with ShowFrame and are finished or closed by the test itself. All tests share
// the two currencies, the department and the period that the constructor sets up.
class RcvCondScreensTest : public ::testing::Test {
protected:
    RcvCondScreensTest() {
        // Currency 1 has IsBWB = 1, which makes it the fallback when the condition names currency
        // 99. Currency 2 has IsBWB = 0 and shows that a listed currency is kept.
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 2, 0);"
            "insert into JC_BM (RwID, StdCode, StdName, LEVEL) values (7, '01', '销售部', -1);");
        f.session.Context().ResetBaseData(0x10204);
        f.SetStarted(true);
        // Period 3 of 2026 is the source of the limits 1 March and 31 March that MinDate and
        // MaxDate must show.
        f.Module().SetNewPeriod(2026, 3);
    }
    // The body runs before the members are destroyed, so a frame left open by a failed assertion
    // is closed while the fixture still exists.
    ~RcvCondScreensTest() override { platform::GetFrameMgr().CloseAll(); }
    TRcvFixture f;
    platform::TBaseDataPicker picker;
};

TEST_F(RcvCondScreensTest, TheVoucherConditionComesBackAsItWent) {
    rj::TRcvBillQueryBillCondition cond;
    cond.Data = {2, 2, 7, 7, 0, 0, 10, 500, 2, platform::EncodeDate(2026, 3, 1), platform::EncodeDate(2026, 3, 31), "x", 0};
    f.User().ExpectModalFrame(cls_FrmRCVCreatePzQryCnd, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmRCVCreatePzQryCnd&>(fr);
        EXPECT_EQ(d.Caption(), "凭证生成－查询条件");
        EXPECT_EQ(d.beKH.Text(), "02");
        EXPECT_EQ(d.beDept.Text(), "01");
        EXPECT_EQ(d.cbCurrency.Text(), "美元");
        EXPECT_TRUE(d.rbMade.Checked());
        // Executing the OK caption ends the dialog with result 1; the cancel caption further down
        // gives 2.
        d.Execute("确定(&O)");
    });
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, cls_FrmRCVCreatePzQryCnd, &cond), 1);
    f.User().Verify();
    // Differs from the input in Remark alone: "x" goes in and an empty text comes out.
    const rj::TRcvBillQueryData expected = {2, 2, 7, 7, 0, 0, 10, 500, 2,
                                            platform::EncodeDate(2026, 3, 1), platform::EncodeDate(2026, 3, 31), "", 0};
    EXPECT_EQ(cond.Data.KHFrom, expected.KHFrom);
    EXPECT_EQ(cond.Data.KHTo, expected.KHTo);
    EXPECT_EQ(cond.Data.DeptTo, expected.DeptTo);
    EXPECT_EQ(cond.Data.ManFrom, 0);
    EXPECT_EQ(cond.Data.CurrencyID, 2);
    EXPECT_EQ(cond.Data.MoneyFrom, 10);
    EXPECT_EQ(cond.Data.MoneyTo, 500);
    EXPECT_EQ(cond.Data.DateFrom, expected.DateFrom);
    EXPECT_EQ(cond.Data.DateTo, expected.DateTo);
    EXPECT_EQ(cond.Data.State, 0);
    EXPECT_EQ(cond.Data.Remark, "");

    // A currency the list lacks shows the home currency and writes it back;
    // customer 0 shows an empty edit and writes 0.
    cond.Data.CurrencyID = 99;
    cond.Data.KHFrom = 0;
    // State 0 checked rbMade above; 5 is shown as rbAll, and OK writes that back as 2 instead of
    // keeping the 5.
    cond.Data.State = 5;
    f.User().ExpectModalFrame(cls_FrmRCVCreatePzQryCnd, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmRCVCreatePzQryCnd&>(fr);
        EXPECT_EQ(d.cbCurrency.Text(), "人民币");
        EXPECT_EQ(d.beKH.Text(), "");
        EXPECT_TRUE(d.rbAll.Checked());
        d.Execute("确定(&O)");
    });
    platform::GetFrameMgr().ShowModalFrame(nullptr, cls_FrmRCVCreatePzQryCnd, &cond);
    EXPECT_EQ(cond.Data.CurrencyID, 1);
    EXPECT_EQ(cond.Data.KHFrom, 0);
    EXPECT_EQ(cond.Data.State, 2);

    // Cancel leaves the condition.
    f.User().ExpectModalFrame(cls_FrmRCVCreatePzQryCnd, [](platform::TQELClientBaseFrame& fr) {
        // With OK this choice would write State 0, so the 2 still found afterwards proves that
        // cancel copies nothing back.
        dynamic_cast<TFrmRCVCreatePzQryCnd&>(fr).rbMade.SetChecked(true);
        fr.Execute("取消(&C)");
    });
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, cls_FrmRCVCreatePzQryCnd, &cond), 2);
    EXPECT_EQ(cond.Data.State, 2);
}

TEST_F(RcvCondScreensTest, TheMiddleVoucherConditionStaysInThePeriod) {
    rj::TRcvMiddlePzQueryCondition cond;
    cond.Data = {2, 0, 1, 99, platform::EncodeDate(2026, 3, 5), platform::EncodeDate(2026, 3, 20), 0, 0};
    // Both Finish calls below write into this same cond, so it has to outlive the frame.
    auto* frame = dynamic_cast<TFrmMiddlePzQryCnd*>(platform::GetFrameMgr().ShowFrame(nullptr, nullptr, cls_FrmMiddlePzQryCnd, &cond));
    ASSERT_NE(frame, nullptr);
    frame->Display();
    EXPECT_EQ(frame->cbMode.Count(), 3);
    EXPECT_EQ(frame->cbMode.Text(), rj::CA_PzCreateModeDescription[2]);
    EXPECT_TRUE(frame->rbSent.Checked());
    EXPECT_EQ(frame->MinDate, platform::EncodeDate(2026, 3, 1));
    EXPECT_EQ(frame->MaxDate, platform::EncodeDate(2026, 3, 31));
    // Finish writes the condition but leaves the frame usable, which the second half of the test
    // relies on.
    ASSERT_TRUE(frame->Finish());
    EXPECT_EQ(cond.Data.CreateMode, 2);
    EXPECT_EQ(cond.Data.MoneyTo, 99);
    EXPECT_EQ(cond.Data.DateFrom, platform::EncodeDate(2026, 3, 5));
    EXPECT_EQ(cond.Data.State, 0);

    // Dates outside the period are kept at its first and last day.
    frame->deDateFrom.UserSetValue("2026-02-10");
    EXPECT_EQ(frame->deDateFrom.Date(), platform::EncodeDate(2026, 3, 1));
    // The typed start date is corrected at once. For this end date, set from code, the test looks
    // at what Finish writes: 1 May becomes 31 March.
    frame->deDateTo.SetDate(platform::EncodeDate(2026, 5, 1));
    frame->rbAll.SetChecked(true);
    frame->cbMode.SetItemIndex(0);
    ASSERT_TRUE(frame->Finish());
    EXPECT_EQ(cond.Data.DateFrom, platform::EncodeDate(2026, 3, 1));
    EXPECT_EQ(cond.Data.DateTo, platform::EncodeDate(2026, 3, 31));
    EXPECT_EQ(cond.Data.State, 2);
    EXPECT_EQ(cond.Data.CreateMode, 0);
    frame->CloseParentForm(true);
}

TEST_F(RcvCondScreensTest, TheMergeRulesAreControlsOnly) {
    auto* frame =
        dynamic_cast<TFrmRCVMergeMiddlePzCnd*>(platform::GetFrameMgr().ShowFrame(nullptr, nullptr, cls_FrmRCVMergeMiddlePzCnd));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Caption(), "合并规则");
    EXPECT_TRUE(frame->cbPzWord.Checked());
    // Checked and disabled together mean that the user cannot clear this rule, while cbKH starts
    // unchecked.
    EXPECT_FALSE(frame->cbPzWord.Enabled());
    EXPECT_FALSE(frame->cbKH.Checked());
    EXPECT_EQ(frame->btnCancel.ModalResult, 2);
    frame->CloseParentForm(true);
}

}  // namespace test_CPQryCnd
