// Vouchers of receivables bills, as the voucher-generation console makes
// them: the console's thing of a bill type lists the bills its condition
// finds; 生成凭证 writes each chosen bill's voucher into the ledger's tables
// (the voucher server's stand-in) and marks the bill; 删除凭证 takes it
// away; bills the stand-in cannot book are refused with nothing written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Frame_Receivables_CPQryCnd.h"
#include "K8_Util_Receivables_Organize.h"
#include "RcvFixture.h"
#include "platform/ledgerops/createpz.h"
#include "platform/ledgerops/pzmanagers.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"

namespace test_PzAnswer {

using namespace receivables_client;
using receivables_testkit::RcvErrorOf;
using receivables_testkit::TRcvBillsAnswer;
using receivables_testkit::TRcvFixture;

class RcvPzAnswerTest : public ::testing::Test {
protected:
    RcvPzAnswerTest() {
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1);"
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT) values (11, '1122', '应收账款', -1, 44),"
            " (12, '1001', '库存现金', -1, 0), (13, '6001', '主营业务收入', -1, 0);"
            "insert into JC_PzGroup (RwID, PzGroupID, PzGroupName, ViewOrder) values (1, '记', '记账凭证', 1);"
            "insert into YS_GatheringBill1 (RwID, BillCode, BillDate, KHID, CurrencyID, ExchangeRate, SKMoney,"
            " BWBSKMoney, BankKMID, CreditKMID, KJIsAudit, CNIsAudit, AccYear, AccPeriod, IsCreatePz, PzID) values"
            " (21, 'SK-21', '2026-03-10', 1, 1, 1, 150, 150, 12, 11, 1, 1, 2026, 3, 0, 0),"
            " (22, 'SK-22', '2026-03-11', 2, 1, 1, 80.5, 0, 0, 11, 1, 1, 2026, 3, 0, 0);"
            "insert into YS_ReceAcco1 (RwID, BillCode, BillDate, KHID, CurrencyID, ExchangeRate, YSMoney, BWBYSMoney,"
            " DebitKMID, IncomeKMID, IsAudit, AccYear, AccPeriod, IsCreatePz, PzID) values"
            " (31, 'YS-31', '2026-03-12', 1, 1, 1, 60, 60, 11, 13, 1, 0, 0, 0, 0);");
        f.session.Context().ResetBaseData(0x10204);
        f.SetStarted(true);
    }
    ~RcvPzAnswerTest() override {
        console.reset();
        platform::GetFrameMgr().CloseAll();
    }

    // The console's voucher thing of the bill type, started and queried with
    // the condition screen's defaults.
    platform::TCreatePzManager& Start(int32_t billType) {
        console = std::make_unique<TBillProcessManager>();
        std::vector<platform::TThingRecord> things;
        console->CreateThingList(things);
        platform::TThingRecord thing;
        for (const auto& t : things)
            if (t.ManagerID == 0x806 && t.ObjectID == billType) thing = t;
        auto* m = dynamic_cast<platform::TCreatePzManager*>(console->Login(0, thing));
        EXPECT_NE(m, nullptr);
        f.User().ExpectModalFrame(cls_FrmRCVCreatePzQryCnd, [](platform::TQELClientBaseFrame& d) { d.Execute("确定(&O)"); });
        console->ExecuteCommand(platform::CR_CommandData_Common_Query);
        return *m;
    }
    std::string Vouchers() {
        std::string out;
        auto rs = f.session.Database()->Query(
            "select A.ZTYear, A.Period, A.Number, A.PostMask, B.KMID, B.Debit, B.Credit from ZW_AcctVchr A"
            " join ZW_AcctVchrItem B on B.MstrID = A.RwID order by A.RwID, B.OrderID");
        for (rs->First(); !rs->Eof(); rs->Next()) {
            for (int i = 0; i < rs->FieldCount(); ++i) out += (i ? " " : "") + rs->Fields(i).AsString();
            out += ";";
        }
        return out;
    }

    TRcvFixture f;
    TRcvBillsAnswer bills;  // the bill formats the console's voucher things come from
    std::unique_ptr<TBillProcessManager> console;
};

TEST_F(RcvPzAnswerTest, AReceiptsVoucherReachesTheLedgerAndGoesAgain) {
    auto& m = Start(39);
    ASSERT_EQ(m.Logic()->Cache.Count(), 2);
    auto pick = [&](const char* code) {
        int row = 0;
        while (row < m.Logic()->Cache.Count() && m.Logic()->Cache.Row(row).FieldByName("BillCode").AsString() != code)
            ++row;
        ASSERT_LT(row, m.Logic()->Cache.Count()) << code;
        auto* browser = dynamic_cast<platform::TBrowserFrame*>(m.Browser());
        ASSERT_NE(browser, nullptr);
        browser->SelectRows(row + 1, row + 1);
    };
    pick("SK-21");
    f.User().ExpectHint("1 张单据已生成凭证。");
    console->ExecuteCommand(platform::CR_CommandData_CreatePz);
    f.User().Verify();
    // Debit the bank account, credit the receivables account, in the bill's period, not posted.
    EXPECT_EQ(Vouchers(), "2026 3 1 0 12 150 0;2026 3 1 0 11 0 150;");
    const int64_t pzID = f.session.Database()->QueryValue("select RwID from ZW_AcctVchr").AsInt64();
    EXPECT_EQ(f.session.Database()->QueryValue("select PzID from YS_GatheringBill1 where RwID = 21 and IsCreatePz = 1").AsInt64(),
              pzID);
    // The list of bills without a voucher is read again: the receipt left it.
    ASSERT_EQ(m.Logic()->Cache.Count(), 1);
    EXPECT_EQ(m.Logic()->Cache.Row(0).FieldByName("BillCode").AsString(), "SK-22");

    // Made once: sent again, the bill keeps its voucher and no other is made.
    platform::TBillSymbolList again;
    again.AddSymbol(platform::receivables_jobs::RcvServiceID, 39, 21);
    platform::TCreatePzCtrl control;
    EXPECT_TRUE(control.CreatePz(again, false, false, false, false));
    EXPECT_EQ(control.AnsweredSymbols().Items(0).Data.PzID, pzID);
    EXPECT_EQ(f.session.Database()->QueryValue("select count(*) from ZW_AcctVchr").AsInt64(), 1);

    // The bills with vouchers, and the receipt's taken away.
    f.User().ExpectModalFrame(cls_FrmRCVCreatePzQryCnd, [](platform::TQELClientBaseFrame& d) {
        d.SetValue("rbMade", "1");
        d.Execute("确定(&O)");
    });
    console->ExecuteCommand(platform::CR_CommandData_Common_Query);
    ASSERT_EQ(m.Logic()->Cache.Count(), 1);
    pick("SK-21");
    f.User().ExpectHint("1 张单据的凭证已删除。");
    console->ExecuteCommand(platform::CR_CommandData_UnCreatePz);
    f.User().Verify();
    EXPECT_EQ(Vouchers(), "");
    EXPECT_EQ(f.session.Database()->QueryValue("select IsCreatePz + PzID from YS_GatheringBill1 where RwID = 21").AsInt64(), 0);
    EXPECT_EQ(m.Logic()->Cache.Count(), 0);
}

// The voucher service's stand-in on bills it cannot book: the job fails in
// the system's words and nothing of it stays.
TEST_F(RcvPzAnswerTest, BillsThatCannotBeBookedAreRefusedWithNothingWritten) {
    struct TCase {
        int32_t BillType, RowID;
        platform::TCreatePzMethod Method;
        const char* Said;
    };
    f.session.Database()->Execute(
        "insert into ZW_AcctVchr (RwID, ZTYear, Period, PzGroupID, Number, PostMask) values (90, 2026, 3, 1, 7, 1)");
    f.session.Database()->Execute("update YS_GatheringBill1 set IsCreatePz = 1, PzID = 90 where RwID = 21");
    const TCase cases[] = {
        {39, 22, platform::cpmCreate, "单据“SK-22”的借方分录没有科目，不能生成凭证：请在单据上填好“银行科目”。"},  // no bank account
        {38, 22, platform::cpmCreate, "单据类型 38 没有可用的凭证模板，不能生成凭证。"},
        {39, 99, platform::cpmCreate, "单据（99）不存在，不能生成凭证。"},
        {39, 21, platform::cpmUnCreate, "单据“SK-21”的凭证已记账，不能删除。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Said);
        const std::string said = RcvErrorOf([&] {
            platform::TBillSymbolList bills;
            bills.AddSymbol(platform::receivables_jobs::RcvServiceID, c.BillType, 31).Data.RowID = c.RowID;
            bills.Items(0).Data.BillCode = "SK-21";
            platform::TCreatePzCtrl control;
            if (c.Method == platform::cpmCreate) control.CreatePz(bills, false, false, false, false);
            else control.UnCreatePz(bills);
        });
        EXPECT_NE(said.find(c.Said), std::string::npos) << said;
        EXPECT_EQ(f.session.Database()->QueryValue("select count(*) from ZW_AcctVchr").AsInt64(), 1);
        EXPECT_EQ(f.session.Database()->QueryValue("select PzID from YS_GatheringBill1 where RwID = 21").AsInt64(), 90);
    }
}

// A receivables bill booked from its accounts, in its date's month when it
// carries no period.
TEST_F(RcvPzAnswerTest, AReceivablesBillIsBookedFromItsAccounts) {
    platform::TBillSymbolList bills;
    bills.AddSymbol(platform::receivables_jobs::RcvServiceID, 37, 31);
    platform::TCreatePzCtrl control;
    EXPECT_TRUE(control.CreatePz(bills, false, false, false, false));
    EXPECT_EQ(Vouchers(), "2026 3 1 0 11 60 0;2026 3 1 0 13 0 60;");
    EXPECT_EQ(control.AnsweredSymbols().Items(0).Data.PzID,
              f.session.Database()->QueryValue("select RwID from ZW_AcctVchr").AsInt64());
}

}  // namespace test_PzAnswer
