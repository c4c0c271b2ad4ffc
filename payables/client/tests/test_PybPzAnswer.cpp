// Vouchers of payables bills from the voucher server's stand-in: a bill
// with both its accounts gets one balanced voucher; a bill whose entry has
// no account is refused naming the bill's field a person fills, and
// nothing is written.
#include <gtest/gtest.h>

#include <string>

#include "PybClientFixture.h"
#include "platform/ledgerops/createpz.h"

namespace test_PybPzAnswer {

using payables_client_testkit::TPybClientFixture;
using platform::payables_tables::PayablesServiceID;

// Sets up bills that differ in which account is missing, then asks for their vouchers and reads
// the tables to see what was written.
class PybPzAnswerTest : public ::testing::Test {
protected:
    PybPzAnswerTest() {
        // YF001 has a payables account but no middle account, YF002 the reverse, and YF003 has
        // both. FK001 has its debit account but no payment account. A zero in an account column
        // means not filled in.
        f.session.Database()->ExecScript(
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT) values (11, '2202', '应付账款', -1, 59),"
            " (12, '1402', '在途物资', -1, 229), (13, '1002', '银行存款', -1, 0);"
            "insert into JC_PzGroup (RwID, PzGroupID, PzGroupName, ViewOrder) values (1, '记', '记账凭证', 1);"
            "insert into YF_Yfk1 (RwID, BillCode, BillType, BillDate, GysID, CurrencyID, ExchangeRate, AllYfMoney,"
            " BwbAllYfMoney, CreditKmID, CostKMID, IsAudit, AccYear, AccPeriod, IsCreatePz, PzID) values"
            " (1, 'YF001', 56, '2025-06-10', 1, 1, 1, 120, 120, 11, 0, 1, 2025, 6, 0, 0),"
            " (2, 'YF002', 56, '2025-06-11', 1, 1, 1, 80, 80, 0, 12, 1, 2025, 6, 0, 0),"
            " (3, 'YF003', 56, '2025-06-12', 1, 1, 1, 50, 50, 11, 12, 1, 2025, 6, 0, 0);"
            "insert into YF_Fk1 (RwID, BillCode, BillType, BillDate, GysID, CurrencyID, ExchangeRate, AllFkMoney,"
            " BWBAllFkMoney, DebitKmID, FkKmID, AccYear, AccPeriod, IsCreatePz, PzID) values"
            " (4, 'FK001', 57, '2025-06-12', 1, 1, 1, 30, 30, 11, 0, 2025, 6, 0, 0);");
    }

    // Requests a voucher for one bill with its own list and control, so nothing carries over
    // between calls. An empty string means the voucher was created.
    static std::string ErrorOf(int32_t billType, int32_t rowID) {
        try {
            platform::TBillSymbolList bills;
            bills.AddSymbol(PayablesServiceID, billType, rowID).Data.RowID = rowID;
            platform::TCreatePzCtrl control;
            control.CreatePz(bills, false, false, false, false);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    int64_t Count(const char* sql) { return f.session.Database()->QueryValue(sql).AsInt64(); }

    TPybClientFixture f;
};

// The refusals run first because they expect the voucher table to be empty; the successful bill is
// booked at the end.
TEST_F(PybPzAnswerTest, AnEntryWithoutAnAccountNamesTheBillsField) {
    struct TCase {
        int32_t BillType, RowID;
        const char* Said;
    };
    const TCase cases[] = {
        {56, 1, "单据“YF001”的借方分录没有科目，不能生成凭证：请在单据上填好“中间科目”。"},
        {56, 2, "单据“YF002”的贷方分录没有科目，不能生成凭证：请在单据上填好“应付科目”。"},
        {57, 4, "单据“FK001”的贷方分录没有科目，不能生成凭证：请在单据上填好“付款科目”。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Said);
        const std::string said = ErrorOf(c.BillType, c.RowID);
        // Looks for the sentence within the message, so other text around it is accepted.
        EXPECT_NE(said.find(c.Said), std::string::npos) << said;
        EXPECT_EQ(Count("select count(*) from ZW_AcctVchr"), 0);
        // A refused bill must also stay unmarked: neither its flag nor its voucher id may be set.
        EXPECT_EQ(Count("select count(*) from YF_Yfk1 where IsCreatePz = 1 or PzID <> 0"), 0);
    }
    // The bill with both accounts is booked: debit the middle, credit the payables account.
    EXPECT_EQ(ErrorOf(56, 3), "");
    EXPECT_EQ(Count("select count(*) from ZW_AcctVchr"), 1);
    // YF003 is for 50 with middle account 12, so that account must carry the debit of 50.
    EXPECT_EQ(Count("select count(*) from ZW_AcctVchrItem where KMID = 12 and Debit = 50"), 1);
    EXPECT_EQ(Count("select IsCreatePz from YF_Yfk1 where RwID = 3"), 1);
}

}  // namespace test_PybPzAnswer
