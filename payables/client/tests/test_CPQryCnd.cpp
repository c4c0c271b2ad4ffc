// The condition screens the voucher client hosts for the payables module:
// voucher generation (supplier range, settlement mode, the supplier-to row
// shown as stored) and middle vouchers (one creation mode, dates kept in the
// period, the block layout).
#include <gtest/gtest.h>

#include "K8_Frame_Payable_CPQryCnd.h"
#include "K8_Frame_Payable_MiddlePzQryCnd.h"
#include "PybClientFixture.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"

namespace test_CPQryCnd {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;
namespace pj = payables_jobs;

// Drives two condition screens against stored base data and checks both directions: what a screen
// shows for a given condition record, and what it writes back. The voucher screen runs modally, so
// its checks sit in a handler registered beforehand, while the middle voucher screen is shown
// without blocking and is operated step by step. Both write into the caller's record, and the
// tests also check fields that must come through unchanged.
class PybCondScreensTest : public ::testing::Test {
protected:
    PybCondScreensTest() {
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 2, 0);"
            "insert into JC_GYS (RwID, StdCode, StdName, LEVEL) values (3, '01', '甲供应商', -1);"
            "insert into JC_BM (RwID, StdCode, StdName, LEVEL) values (7, '01', '采购部', -1);"
            "insert into JC_JSFS (RwID, StdCode, StdName, LEVEL) values (5, '02', '电汇', -1);");
        // Four kinds of base data were filled by the script, so all four are reset after it.
        for (uint32_t t : {0x10204u, 0x10217u, 0x10202u, 0x10201u}) f.session.Context().ResetBaseData(t);
        // Marks the module as started, so the screens are tested in the state of normal use.
        f.Module().SetSvcNewStatus(true);
    }
    ~PybCondScreensTest() override { platform::GetFrameMgr().CloseAll(); }
    TPybClientFixture f;
    platform::TBaseDataPicker picker;
};

TEST_F(PybCondScreensTest, TheVoucherConditionShowsTheStoredLastSupplierAndWritesTheRecord) {
    pj::TPybBillQueryCondition cond;
    // Only the number is given. The code 01 and the name are looked up in the supplier table and
    // are expected in the record after confirming.
    cond.Data.GysFrom = 3;
    cond.Data.GysTo = 99;  // not in the supplier table
    // Number 99 cannot be looked up, so the code and name stored with the condition are the only
    // source for the supplier-to row. Losing them would silently change the range.
    cond.Data.GysCodeTo = "99";
    cond.Data.GysNameTo = "已删除供应商";
    cond.Data.DeptFrom = 7;
    cond.Data.BalanceType = 5;
    cond.Data.CurrencyID = 2;
    cond.Data.MoneyFrom = 10;
    cond.Data.State = 0;
    // Registered before ShowModalFrame, which returns only after this handler has closed the
    // screen.
    f.User().ExpectModalFrame(cls_FrmPybCreatePzQryCnd, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmPybCreatePzQryCnd&>(fr);
        EXPECT_EQ(d.Caption(), "凭证生成－查询条件");
        EXPECT_EQ(d.beGysFrom.Text(), "01");
        EXPECT_EQ(d.beGysTo.Text(), "99");
        EXPECT_EQ(d.beDept.Text(), "01");
        EXPECT_EQ(d.beJsfs.Text(), "02");
        EXPECT_EQ(d.cbCurrency.Text(), "美元");
        // No date stored: the current period's first and last day.
        EXPECT_EQ(d.deDateFrom.Date(), platform::EncodeDate(2025, 6, 1));
        EXPECT_EQ(d.deDateTo.Date(), platform::EncodeDate(2025, 6, 30));
        EXPECT_TRUE(d.rbMade.Checked());
        // The stored state 0 had checked rbMade; choosing rbAll must come back as state 2.
        d.rbAll.SetChecked(true);
        d.Execute("确定(&O)");
    });
    // 1 is the result of confirming; the cancelled run further down returns 2.
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, cls_FrmPybCreatePzQryCnd, &cond), 1);
    f.User().Verify();
    const auto& d = cond.Data;
    EXPECT_EQ(d.GysFrom, 3);
    EXPECT_EQ(d.GysCodeFrom, "01");
    EXPECT_EQ(d.GysNameFrom, "甲供应商");
    EXPECT_EQ(d.GysTo, 99);
    EXPECT_EQ(d.GysCodeTo, "99");
    EXPECT_EQ(d.GysNameTo, "已删除供应商");
    EXPECT_EQ(d.DeptFrom, 7);
    // The screen has one department field, and its value is written to both ends of the range.
    EXPECT_EQ(d.DeptTo, 7);
    // Nobody was chosen, so the field stays 0.
    EXPECT_EQ(d.ManFrom, 0);
    EXPECT_EQ(d.BalanceType, 5);
    EXPECT_EQ(d.CurrencyID, 2);
    EXPECT_EQ(d.MoneyFrom, 10);  // not written by this screen
    EXPECT_EQ(d.DateFrom, platform::EncodeDate(2025, 6, 1));
    EXPECT_EQ(d.DateTo, platform::EncodeDate(2025, 6, 30));
    EXPECT_EQ(d.State, 2);

    // A new condition preselects the home currency.
    pj::TPybBillQueryCondition fresh;
    f.User().ExpectModalFrame(cls_FrmPybCreatePzQryCnd, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmPybCreatePzQryCnd&>(fr);
        EXPECT_EQ(d.cbCurrency.Text(), "人民币");
        EXPECT_EQ(d.beGysTo.Text(), "");
        fr.Execute("取消(&C)");
    });
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, cls_FrmPybCreatePzQryCnd, &fresh), 2);
    f.User().Verify();
}

// Shows the frame with ShowFrame, fills its controls with Display and writes them back with
// Finish. The order matters: the controls are checked after Display, and the record only after
// Finish.
TEST_F(PybCondScreensTest, TheMiddleVoucherConditionHasOneModeAndStaysInThePeriod) {
    pj::TPybMiddlePzQueryCondition cond;
    cond.Data.Selection = 0;
    cond.Data.MoneyTo = 99;
    cond.Data.DateFrom = platform::EncodeDate(2025, 6, 5);
    cond.Data.DateTo = platform::EncodeDate(2025, 6, 20);
    cond.Data.State = 0;
    auto* frame = dynamic_cast<TFrmPybMiddlePzQryCnd*>(
        platform::GetFrameMgr().ShowFrame(nullptr, nullptr, cls_FrmPybMiddlePzQryCnd, &cond));
    ASSERT_NE(frame, nullptr);
    frame->Display();
    ASSERT_EQ(frame->cbMode.Count(), 1);
    EXPECT_EQ(frame->cbMode.Text(), "单据直接生成");
    EXPECT_TRUE(frame->rbSent.Checked());
    // The limits are the first and last day of the current period, not the dates stored in the
    // condition, which lie inside them.
    EXPECT_EQ(frame->MinDate, platform::EncodeDate(2025, 6, 1));
    EXPECT_EQ(frame->MaxDate, platform::EncodeDate(2025, 6, 30));
    // Typed as a user would. May 10 lies before the period, so the field moves to June 1 at once.
    frame->deDateFrom.UserSetValue("2025-05-10");
    EXPECT_EQ(frame->deDateFrom.Date(), platform::EncodeDate(2025, 6, 1));
    // August 1 lies beyond the period, and the record must receive June 30 instead.
    frame->deDateTo.SetDate(platform::EncodeDate(2025, 8, 1));
    frame->rbAll.SetChecked(true);
    // Set to 4 after Display, so the zeros checked below can come only from Finish and not from
    // the record's initial values.
    cond.Data.Zero1 = cond.Data.Zero2 = cond.Data.Zero3 = 4;
    ASSERT_TRUE(frame->Finish());
    EXPECT_EQ(cond.Data.Zero1, 0);
    EXPECT_EQ(cond.Data.Selection, 0);
    EXPECT_EQ(cond.Data.Zero2, 0);
    EXPECT_EQ(cond.Data.Zero3, 0);
    // The screen has to leave this amount as it was given.
    EXPECT_EQ(cond.Data.MoneyTo, 99);
    EXPECT_EQ(cond.Data.DateFrom, platform::EncodeDate(2025, 6, 1));
    EXPECT_EQ(cond.Data.DateTo, platform::EncodeDate(2025, 6, 30));
    EXPECT_EQ(cond.Data.State, 2);
    // The frame was not shown modally, so the test closes it itself.
    frame->CloseParentForm(true);
}

}  // namespace test_CPQryCnd
