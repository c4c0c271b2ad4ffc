// The payables tables: registered for the payables service with their row
// classes, and created on the embedded database.
#include <gtest/gtest.h>

#include "platform/data/tablelabel.h"
#include "platform/jobs/payables_tables.h"
#include "platform/testing/fixture.h"

namespace test_payables_tables {

using namespace platform;
using namespace platform::payables_tables;

TEST(PayablesTables, RegisteredForTheServiceWithTheirRowClassesAndCreated) {
    // Compares the labels registered for the service with the module's own table list, so a table
    // registered under another service, or left out, changes the count before the single tables
    // are looked at.
    const auto labels = TableLabelsOfService(PayablesServiceID);
    ASSERT_EQ(labels.size(), PayablesTables().size());
    // Ties a table identifier to its exact name and to the class identifier of its rows. The row
    // class is a fixed number, so a changed class identifier fails here.
    struct Case {
        uint32_t Table;
        const char* Name;
        ClassID RowClass;
    };
    const Case cases[] = {{tbl_YF_Yfk1, "YF_Yfk1", 0x11c01002},
                          {tbl_YF_Yfk3, "YF_Yfk3", 0x11c01004},
                          {tbl_YF_Fk1, "YF_Fk1", 0x11c01006},
                          {tbl_YF_Fk2, "YF_Fk2", 0x11c01008},
                          {tbl_YF_PayableBalance, "YF_PayableBalance", 0x11c0100a},
                          {tbl_YF_CAVCourse, "YF_CAVCourse", 0x11c0100c},
                          {tbl_YF_Yfk2, "YF_Yfk2", 0x11c01010}};
    platform::testing::TTestSession session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TQELDBTableLabel* label = TableLabelOfID(c.Table);
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->TableName(), c.Name);
        EXPECT_EQ(label->GetCacheItemClass(), c.RowClass);
        EXPECT_EQ(label->ServiceID(), PayablesServiceID);
        // A count answers exactly one row even when the table is empty. RecordCount() being 1
        // therefore says that the table exists and can be queried, not that it holds data.
        auto rs = session.Database()->Query(std::string("select count(*) from ") + c.Name);
        EXPECT_EQ(rs->RecordCount(), 1);
    }
    // The columns the default views and the rule tables name.
    const TQELDBTableLabel& head = *TableLabelOfID(tbl_YF_Yfk1);
    for (const char* name : {"YFYE", "VirYfYe", "CreditKmID", "CostKMID", "CAVLabel", "CreateMode", "HangAccountStatus"})
        EXPECT_NE(head.FindColumnLabelByName(name), nullptr) << name;
    // Wrapping the expected name in std::string makes this a comparison of characters; two plain
    // character pointers would be compared by address.
    EXPECT_EQ(head.FindColumnLabel(52)->Name(), std::string("YFYE"));
    const TQELDBTableLabel& payment = *TableLabelOfID(tbl_YF_Fk1);
    EXPECT_EQ(payment.FindColumnLabel(61)->Name(), std::string("FkYe"));
    EXPECT_EQ(payment.FindColumnLabel(35)->Name(), std::string("DebitKmID"));
    // The columns a red reversal negates on the detail tables, and the
    // payables bill detail's date and amount.
    const TQELDBTableLabel& detail = *TableLabelOfID(tbl_YF_Yfk3);
    // Here the column is looked up by number and its name compared, so both sides of the pair are
    // fixed: renaming the column or moving it to another number fails the test.
    EXPECT_EQ(detail.FindColumnLabel(32)->Name(), std::string("YfDate"));
    EXPECT_EQ(detail.FindColumnLabel(33)->Name(), std::string("YfMoney"));
    const TQELDBTableLabel& other = *TableLabelOfID(tbl_YF_Yfk2);
    EXPECT_EQ(other.FindColumnLabel(42)->Name(), std::string("Money"));
    EXPECT_EQ(other.FindColumnLabel(43)->Name(), std::string("BwbMoney"));
}

// The payment plan reads each bill's planned amount and whether it pays the
// bill in full from the bill itself.
TEST(PayablesTables, ThePaymentPlanQueryReadsTheBillsPlan) {
    platform::testing::TTestSession session;
    // One bill of 100 with 80 still open and 30 planned. It names no account, supplier, department
    // or currency, so it also tests the joins below with nothing to join to.
    session.Database()->Execute(
        "insert into YF_Yfk1 (RwID, BillCode, AllYfMoney, VirYfYe, PlanFkMoney, IsPlanFkAll) values (1, 'YF-1', 100, 80, 30, 1)");
    // The left outer joins keep the bill although none of the joined tables has a matching row;
    // inner joins would drop it and leave the result empty. The two sums over payment lines find
    // no rows and give null, without affecting the other columns.
    auto rs = session.Database()->Query(
        "select a.StdName as KMName,b.StdName as GYSName,t.BillDate,t.BillCode,t.Remark,c.StdName as BMName,"
        "d.StdName as ZYName,e.StdName as HBName,t.AllYfMoney,(select Sum(f1.DisMoney) from Yf_Fk2 f1 where "
        "f1.YfRwID=t.RwID) as DisMoney,(select Sum(f2.MlMoney) from Yf_fk2 F2 where F2.YfRwID=t.RwID) as MlMoney,"
        "t.AllYfMoney-t.VirYfYe as YfMoney,t.VirYfYe as WfMoney,t.DisTypeID as ZKID,f.StdName As ZKName,0 As ZKMoney,"
        "t.VirYfYe As JWfMoney,t.PlanFkMoney,t.VirYfYe-t.PlanFkMoney as PlanFkYe,t.IsPlanFkAll from yf_yfk1 t left "
        "outer join jc_km a on a.RwID=t.CreditKMID left outer join jc_GYS b on b.RwID=t.GYSID left outer join jc_BM c "
        "on c.RwID=t.DeptID left outer join jc_ZY d on d.RwID=t.ManID left outer join jc_HB e on e.RwID=t.CurrencyID "
        "left outer join jc_ZkMode f on f.RwID=t.DisTypeID");
    rs->First();
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->FieldByName("BillCode").AsString(), "YF-1");
    EXPECT_DOUBLE_EQ(rs->FieldByName("PlanFkMoney").AsFloat(), 30);
    // The remaining plan is the open amount less the planned one: 80 - 30 = 50. Subtracting from
    // the full amount of 100 would give 70.
    EXPECT_DOUBLE_EQ(rs->FieldByName("PlanFkYe").AsFloat(), 50);
    EXPECT_TRUE(rs->FieldByName("IsPlanFkAll").AsBoolean());
}

// The supplier ledgers read the opening balances by supplier, in the bill's
// currency for every currency but the local one, and in local currency.
TEST(PayablesTables, BalancesSumBySupplierAsTheLedgersReadThem) {
    platform::testing::TTestSession session;
    const TQELDBTableLabel& balance = *TableLabelOfID(tbl_YF_PayableBalance);
    struct Row {
        int32_t Unit, Currency, Period;
        double Orgn, Ntrl;
    };
    // Supplier 7 has a local-currency row, a foreign-currency row and a row of period 4 that the
    // query must leave out. Supplier 8 has local currency alone, which leads to the null below.
    // Currency 1 is the local one, and its two amounts are equal.
    const Row rows[] = {{7, 1, 3, 100, 100}, {7, 2, 3, 50, 350}, {7, 2, 4, 10, 70}, {8, 1, 3, 20, 20}};
    for (const Row& r : rows) {
        // A new row is built for each entry, so no value carries over from the previous one. Year
        // and account are the same throughout; the entries differ in unit, currency, period and
        // amounts.
        auto item = balance.CreateEmptyCacheItem();
        item->FieldByName("AccYear").SetAsInteger(2024);
        item->FieldByName("UnitID").SetAsInteger(r.Unit);
        item->FieldByName("CurrencyID").SetAsInteger(r.Currency);
        item->FieldByName("KMID").SetAsInteger(55);
        item->FieldByName("Period").SetAsInteger(r.Period);
        item->FieldByName("OrgnQcBalance").SetAsFloat(r.Orgn);
        item->FieldByName("NtrlQcBalance").SetAsFloat(r.Ntrl);
        balance.InsertCacheItem(*session.Database(), *item);
    }
    // The case has no else branch, so local-currency rows give null, which sum() skips. For
    // supplier 7 that leaves 50 in original currency, while the local sum takes both rows: 100 +
    // 350 = 450. Without the period condition the results would be 60 and 520.
    auto rs = session.Database()->Query(
        "select UnitID,sum(case when CurrencyID <> 1 then OrgnQcBalance end) as OrgnqcBalance,"
        "sum(NtrlqcBalance) as NtrlqcBalance from Yf_PayableBalance T1 where T1.AccYear=2024 and T1.Period=3 "
        "group by UnitID order by UnitID");
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->MoveTo(0);
    EXPECT_EQ(rs->FieldByName("UnitID").AsInteger(), 7);
    EXPECT_DOUBLE_EQ(rs->FieldByName("OrgnqcBalance").AsFloat(), 50);
    EXPECT_DOUBLE_EQ(rs->FieldByName("NtrlqcBalance").AsFloat(), 450);
    rs->MoveTo(1);
    EXPECT_EQ(rs->FieldByName("UnitID").AsInteger(), 8);
    // With every input null, the sum is null and not 0. Code reading this ledger has to expect a
    // null for a supplier that has local currency alone.
    EXPECT_TRUE(rs->FieldByName("OrgnqcBalance").IsNull());
    EXPECT_DOUBLE_EQ(rs->FieldByName("NtrlqcBalance").AsFloat(), 20);
}

}  // namespace test_payables_tables
