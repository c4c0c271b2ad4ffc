// The condition screens of the payables ledgers, balance tables and due
// settlement table, opened as a person opens the screens from the console:
// required supplier and account, the start-of-use limits, and what OK
// writes into the condition.
#include <gtest/gtest.h>

#include <string>

#include "K8_Frame_Payable_PayableCollect.h"
#include "K8_Frame_Payable_QueryAlysConds.h"
#include "K8_Frame_Payable_QueryAlys_GYSYE.h"
#include "K8_Frame_Payable_QueryAlys_YFDetails.h"
#include "PybClientFixture.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"

namespace test_QueryConds {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;

// Shared set-up for the condition screen tests. The constructor seeds currencies, accounts and
// suppliers, and Open then queues a handler for the modal condition and opens the query screen
// that shows it. Checks inside a handler see the condition as it first appears. Checks after Open
// read the atom's Data, which is what OK wrote.
class QueryCondsTest : public ::testing::Test {
protected:
    QueryCondsTest() {
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 7, 0);"
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT) values (11, '2202', '应付账款', -1, 59),"
            " (12, '1122', '应收账款', -1, 44);"
            "insert into JC_GYS (RwID, StdCode, StdName, LEVEL) values (3, '01', '甲供应商', -1), (4, '02', '乙供应商', -1);");
        // The rows above go in by plain SQL, so the base data tables are reset after the inserts
        // and not before them.
        for (uint32_t t : {0x10204u, 0x10205u, 0x10217u}) f.session.Context().ResetBaseData(t);
        f.Module().SetSvcNewStatus(true);  // in use from 2025/6
    }
    // The frame manager is shared by the whole process, so a screen left open would still be in
    // FrameWindows for the next test. This body runs before the members are destroyed, so the
    // screens close while the session still exists.
    ~QueryCondsTest() override { platform::GetFrameMgr().CloseAll(); }

    // Opens the screen as the console does; act answers its condition screen.
    template <class Frame>
    Frame* Open(platform::ClassID screen, platform::ClassID condi, std::function<void(platform::TQELClientBaseFrame&)> act) {
        // Must be queued before OpenFrame, because the condition is shown and answered inside that
        // call.
        f.User().ExpectModalFrame(condi, std::move(act));
        const int r = platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, screen, nullptr);
        f.User().Verify();
        // The empty check also keeps back() off an empty list. Callers get a null pointer and must
        // assert on it before reading the atom.
        if (r != 1 || platform::GetFrameMgr().FrameWindows().empty()) return nullptr;
        // The newest window is taken as the one just opened. A screen of another class gives null
        // here too.
        return dynamic_cast<Frame*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    }

    TPybClientFixture f;
    // No test names it. Being declared after f, it is built once f exists and is gone before f is.
    platform::TQELSqlQueryService service;
    // Tests queue the codes to pick first and then click the button that opens the lookup, so the
    // order of those two lines matters.
    platform::TBaseDataPicker picker;
};

TEST_F(QueryCondsTest, SupplierLedgerRequiresASupplierAndStartsAtTheStartOfUse) {
    auto* frame = Open<TFrmYFDetailsQuery>(0x11c20015, 0x11c20016, [this](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmYFDetailsQueryFilter&>(fr);
        EXPECT_EQ(d.Caption(), "查询条件设置");
        EXPECT_FALSE(d.EdtYSKM.Visible());
        // Three items are the "all currencies" entry plus the two seeded currencies. A failed
        // ASSERT here leaves only the handler, not the test.
        ASSERT_EQ(d.CbbHB.Count(), 3);
        EXPECT_EQ(d.CbbHB.Items(0).Text, "(所有币别)");
        EXPECT_EQ(d.SpeSY.MinValue, 2025);
        EXPECT_EQ(d.SpeSM.MinValue, 6);
        // OK is called directly so that the exception reaches this block. ADD_FAILURE runs only
        // when nothing was thrown, and an exception of another type is not caught here.
        try {
            d.K8Button_OkClick();
            ADD_FAILURE() << "accepted without a supplier";
        } catch (const platform::EQELException& e) {
            EXPECT_STREQ(e.what(), "请选择一个供应商！");
        }
        picker.QueuePick({"02"});
        d.EdtGYS.ButtonClick();
        // Index 0 is the entry for all currencies, so index 2 is the dollar, seeded with RwID 2.
        d.CbbHB.SetItemIndex(2);
        d.CkbisAudit.SetChecked(true);
        d.Execute("确定(&O)");
    });
    ASSERT_NE(frame, nullptr);
    const auto& c = frame->Atom().Data;
    EXPECT_EQ(c.GysID, 4);
    EXPECT_EQ(c.GysCode, "02");
    // Text8 carries the supplier's name and Text16 the currency's name, beside their ids.
    EXPECT_EQ(c.Text8, "乙供应商");
    EXPECT_EQ(c.CurrencyID, 2);
    EXPECT_EQ(c.Text16, "美元");
    EXPECT_TRUE(c.IncludeUnaudited);
    // Year and period are packed into one number: 2025 * 100 + 6 = 202506, the start of use set in
    // the fixture.
    EXPECT_EQ(c.YearFrom * 100 + c.PeriodFrom, 202506);
    EXPECT_EQ(frame->LabelGYS.Caption(), "乙供应商");
}

TEST_F(QueryCondsTest, AccountLedgerRequiresAnAccount) {
    auto* frame = Open<TFrmYFKMDetails>(0x11c20025, 0x11c20026, [this](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmYFKMDetailsSet&>(fr);
        EXPECT_TRUE(d.EdtYSKM.Visible());
        EXPECT_FALSE(d.CbbHB.Visible());
        picker.QueuePick({"01"});
        d.EdtGYS.ButtonClick();
        // A missing account gives a hint where the missing supplier gave an exception. The
        // condition stays open with modal result 0, so the same handler can pick the account and
        // confirm again.
        f.User().ExpectHint("科目条件不能为空！");
        d.Execute("确定(&O)");
        EXPECT_EQ(d.GetModalResult(), 0);  // still open
        picker.QueuePick({"2202"});
        d.EdtYSKM.ButtonClick();
        d.Execute("确定(&O)");
    });
    ASSERT_NE(frame, nullptr);
    const auto& c = frame->Atom().Data;
    EXPECT_EQ(c.KmID, 11);
    EXPECT_EQ(c.KmCodeFrom, "2202");
    // The one picked account fills both ends of the code range.
    EXPECT_EQ(c.KmCodeTo, "2202");
    EXPECT_EQ(c.Text28, "应付账款");
    EXPECT_EQ(frame->LabelMoneyType.Caption(), "应付账款");
}

TEST_F(QueryCondsTest, BalanceTablesWriteTheRangeAndTheAccountTableRequiresAnAccount) {
    auto* frame = Open<TTFrmQueryGYSYE>(0x11c20017, 0x11c20018, [this](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmQueryGYSYESet&>(fr);
        EXPECT_EQ(d.CbbHB.Items(0).Text, "(综合本位币)");
        EXPECT_EQ(d.SpeSM.MinValue, 6);  // the start-of-use year
        picker.QueuePick({"01"});
        d.beGysBegin.ButtonClick();
        picker.QueuePick({"02"});
        d.beGysEnd.ButtonClick();
        d.cbIsShowZero.SetChecked(true);
        d.Execute("确定(&O)");
    });
    ASSERT_NE(frame, nullptr);
    const auto& c = frame->Atom().Data;
    EXPECT_EQ(c.FirstGysCode, "01");
    EXPECT_EQ(c.LastGysCode, "02");
    // The currency box was left alone, so the condition holds -1 and no RwID of a currency.
    EXPECT_EQ(c.CurrencyID, -1);
    EXPECT_TRUE(c.HideZero);
    EXPECT_EQ(frame->LabelGYSRange.Caption(), "甲供应商 -- 乙供应商");
    // The first table is closed before the next one opens. frame and c refer to that closed screen
    // and must not be used below.
    platform::GetFrameMgr().CloseAll();

    auto* km = Open<TFrmKMYE>(0x11c20023, 0x11c20024, [this](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmKMYESet&>(fr);
        EXPECT_TRUE(d.BeKM.Visible());
        f.User().ExpectHint("科目条件不能为空！");
        d.Execute("确定(&O)");
        EXPECT_EQ(d.GetModalResult(), 0);
        picker.QueuePick({"2202"});
        d.BeKM.ButtonClick();
        d.Execute("确定(&O)");
    });
    ASSERT_NE(km, nullptr);
    EXPECT_EQ(km->Atom().Data.KmID, 11);
    EXPECT_EQ(km->Atom().Data.KmName, "应付账款");
}

TEST_F(QueryCondsTest, DueConditionWritesTheCutOffPeriod) {
    auto* frame = Open<TFrmPayableCollect>(0x11c20107, 0x11c20106, [this](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmPayableCollectCnd&>(fr);
        // The date starts at the last day of the first period in use, 2025/6, while the lower
        // limit is the start of that year. A date in May is therefore still accepted below.
        EXPECT_EQ(d.dpeDate.Date(), platform::EncodeDate(2025, 6, 30));
        EXPECT_EQ(d.MinDate, platform::EncodeDate(2025, 1, 1));
        picker.QueuePick({"02"});
        d.beGysBegin.ButtonClick();
        picker.QueuePick({"2202"});
        d.beYfKm.ButtonClick();
        d.dpeDate.SetDate(platform::EncodeDate(2025, 5, 20));
        d.cbIsViewAllBq.SetChecked(true);
        d.Execute("确定(&O)");
    });
    ASSERT_NE(frame, nullptr);
    const auto& c = frame->Atom().Data;
    EXPECT_EQ(c.GysFromCode, "02");
    // Only the first supplier was picked, so the upper end stays 0.
    EXPECT_EQ(c.GysToID, 0);
    EXPECT_EQ(c.KmID, 11);
    EXPECT_EQ(c.UptoDate, platform::EncodeDate(2025, 5, 20));
    // Period, first day and year all follow from the chosen date: 20 May 2025 gives period 5, 1
    // May and 2025.
    EXPECT_EQ(c.Period, 5);
    EXPECT_EQ(c.BqBeginDate, platform::EncodeDate(2025, 5, 1));
    EXPECT_EQ(c.Year, 2025);
    EXPECT_FALSE(c.ShowZeroDue);
    EXPECT_TRUE(c.ShowZeroBqDue);
}

}  // namespace test_QueryConds
