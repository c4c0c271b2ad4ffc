// The receivables detail ledger's condition object: the SQL text of each
// bill type and choice, and the rows it lists on the embedded database.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "K8_Util_Receivables_DetailsQuery.h"
#include "RcvFixture.h"

namespace test_DetailsQuery {

using namespace receivables_client;
using receivables_testkit::TRcvFixture;

// Counts hits that do not overlap: each search resumes what.size() past the last hit, so "aa" is
// found once in "aaa". The text looked for must not be empty, since an empty one is found at every
// position without moving on and the loop would not end.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

// Builds the condition that the tests share: customer 1 from November 2025 to February 2026. The
// range crosses a year end on purpose, so that a comparison of bare periods (11 to 2) would show
// up as an empty list. Fields left alone here keep the constructor's defaults, and the tests count
// on these: no account filter, no currency filter and audited bills only.
std::unique_ptr<TYSDetailsQueryAtom> Atom(int32_t billType, bool init = false) {
    auto atom = std::make_unique<TYSDetailsQueryAtom>();
    atom->Data.KHID = 1;
    atom->Data.BillType = billType;
    atom->Data.IsInitBill = init;
    atom->Data.StartYear = 2025;
    atom->Data.StartPeriod = 11;
    atom->Data.EndYear = 2026;
    atom->Data.EndPeriod = 2;
    return atom;
}

// Compares the whole text, blanks and line breaks included, so a change of layout alone in
// BuildSQL fails here. The account and the currency are set to make their optional conditions
// appear; they come last, after the customer, the period, the opening flag and the audit flag.
TEST(YSDetailsQuerySql, ReceivablesBillsGolden) {
    auto atom = Atom(37);
    atom->Data.KMID = 11;
    atom->Data.HBID = 2;
    // The bounds are year * 100 + period: 2025 and 11 give 202511, 2026 and 2 give 202602. Both
    // ends belong to the range.
    EXPECT_EQ(atom->BuildSQL(),
              "/*应收款单*/\n"
              "Select t.RwID as BillRwID,t.BillFlag as BillFlag,'应收款单' as BillName,AccYear as YWYear,ACCPeriod as YWMonth,\n"
              " t.YWDate as YWDate,t.BillCode,b.StdName as BMName,a.StdName as ManName,\n"
              " d.StdCode as KHCode,d.StdName as KHName, t.Remark,\n"
              " c.StdName as HBName,\n"
              "( case CurrencyID when 1 then 0.00 else YSMoney end ) as YSOrgn\n"
              ",t.BWBYSMoney as YSNtrl,0.00 as SHOrgn,0.00 as SHNtrl, \n"
              " 0.00 as YEOrgn,0.00 as YENtrl \n"
              " From YS_ReceAcco1 t\n"
              " left outer join JC_ZY a on t.ManID=a.RwID \n"
              " left outer join JC_BM b \n"
              " on t.DeptID=b.RwID\n"
              " left outer join JC_HB c on t.CurrencyID=c.RwID \n"
              " inner join JC_KH d on t.KHID=d.RwID\n"
              " where t.KhID=1 and ((t.AccYear*100+t.AccPeriod>=202511 and t.AccYear*100+t.AccPeriod<=202602) and  "
              "t.IsInit=0)\n"
              " and t.IsAudit=1 \n"
              " and t.DebitKMID=11\n"
              " and t.CurrencyID=2");
}

// Opening bills are chosen by IsInit=1 alone, without a period condition. Only the tail of the
// text is compared, as the golden test above already covers the select list and the joins.
TEST(YSDetailsQuerySql, OpeningBillsOfOneAndAllCustomers) {
    auto atom = Atom(37, true);
    // With audited bills only, an audit condition closes the where clause in the golden text
    // above; this choice takes it away, so that IsInit=1 can be the very end of the text.
    atom->Data.IncludeNotAudited = true;
    std::string sql = atom->BuildSQL();
    EXPECT_TRUE(sql.ends_with(" inner join JC_KH d on t.KHID=d.RwID\n where t.KhID=1 and t.IsInit=1")) << sql;
    atom->Data.KHID = -1;
    sql = atom->BuildSQL();
    // The two blanks after "where" are right: for customer -1 the customer condition goes together
    // with its "and", and the blank that stood before it stays.
    EXPECT_TRUE(sql.ends_with(" inner join JC_KH d on t.KHID=d.RwID\n where  t.IsInit=1")) << sql;
}

// Occurrences and recoveries of bad debts share one table, so this branch needs RecordType=0 to
// take the occurrences alone. It also differs from the bill branches in its columns (BillKMID,
// HBID), in having no IsInit condition, and in putting the customer and the period last.
TEST(YSDetailsQuerySql, BadDebtOccurrenceGolden) {
    auto atom = Atom(0xFFFE);
    atom->Data.KMID = 11;
    EXPECT_EQ(atom->BuildSQL(),
              "/*坏帐发生*/\n"
              "select t3.RwID as BillRwID,-1 as \n"
              "BillFlag,'坏账发生' as BillName,AccYear as YWYear,\n"
              "AccPeriod as YWMonth,t3.BDDate as YWDate,t3.BillCode,\n"
              "b.StdName as BMName,\n"
              "a.StdName as ManName,d.StdCode as KHCode,d.StdName as KHName,t3.BDReason \n"
              "as Remark,c.StdName as HBName,0 as YSOrgn,0 as YSNtrl,\n"
              " (case HBID when 1 then 0 else TotalSum end ) as SHOrgn\n"
              ",t3.BWBTotalSum as SHNtrl,0 as YEOrgn,\n"
              "0 as YENtrl \n"
              "from ys_baddebtprocess t3 \n"
              " left outer join JC_ZY a on t3.ZYID=a.RwID\n"
              " left outer join JC_BM b on t3.BMID=b.RwID\n"
              " left outer join JC_HB c on t3.HBID=c.RwID\n"
              " inner join JC_KH d on t3.KHID=d.RwID  \n"
              " where RecordType=0\n"
              " and t3.IsAudit=1 \n"
              " and t3.BillKMID=11\n"
              " and t3.KhID=1 and t3.AccYear*100+t3.AccPeriod>=202511  and t3.AccYear*100+t3.AccPeriod<=202602 ");
}

// Which branches each bill type and choice builds.
TEST(YSDetailsQuerySql, BranchesByTypeAndChoice) {
    // The branches are recognised by the SQL comment that opens each of them, so these marks have
    // to stay the same as those BuildSQL writes.
    struct Case {
        int32_t type;
        bool init;
        std::vector<std::string> branches;
    };
    // Type -1 stands for all kinds. The opening choice leaves the two bad-debt branches out, so
    // type -1 falls from five branches to three, and 0xFFFE or 0xFFFF alone builds none. Types
    // without a branch, such as 0 and 38, build none either.
    const std::vector<Case> cases = {
        {-1, false, {"/*应收款单*/", "/*收款单*/", "/*退款单*/", "/*坏帐发生*/", "/*坏帐收回*/"}},
        {-1, true, {"/*应收款单*/", "/*收款单*/", "/*退款单*/"}},
        {37, false, {"/*应收款单*/"}},
        {37, true, {"/*应收款单*/"}},
        {39, false, {"/*收款单*/"}},
        {41, true, {"/*退款单*/"}},
        {0xFFFE, false, {"/*坏帐发生*/"}},
        {0xFFFE, true, {}},
        {0xFFFF, true, {}},
        {0xFFFF, false, {"/*坏帐收回*/"}},
        {0, false, {}},
        {38, false, {}},
    };
    for (const Case& c : cases) {
        const std::string sql = Atom(c.type, c.init)->BuildSQL();
        SCOPED_TRACE(std::to_string(c.type) + (c.init ? " opening" : ""));
        // All five marks are added up first, so that a branch which should not be there fails the
        // case as well; the next loop then makes sure that each expected one occurs exactly once.
        size_t found = 0;
        for (const char* b : {"/*应收款单*/", "/*收款单*/", "/*退款单*/", "/*坏帐发生*/", "/*坏帐收回*/"})
            found += Count(sql, b);
        EXPECT_EQ(found, c.branches.size()) << sql;
        for (const std::string& b : c.branches) EXPECT_EQ(Count(sql, b), 1u) << b;
        // Five branches are joined by four unions and a single one by none. The empty case is kept
        // apart because size() is unsigned, and 0 - 1 would wrap round to a huge number.
        EXPECT_EQ(Count(sql, " union all "), c.branches.empty() ? 0 : c.branches.size() - 1);
        if (c.init) {
            EXPECT_EQ(Count(sql, "IsInit=0"), 0u);
            EXPECT_EQ(Count(sql, "AccPeriod>="), 0u);
        }
    }
}

TEST(YSDetailsQuerySql, YearMonthToStr) {
    using D = TDateConverParam;
    // Months and days are written without a leading zero. 1900 is no leap year but 2000 is, by the
    // century rule. A month outside 1 to 12 counts as January of the same year, so month 13 of
    // 2023 gives 2023-1-1 and month 0 ends on 2023-1-31.
    const std::vector<std::tuple<int, int, D, std::string>> cases = {
        {2024, 2, D::dcpLastDay, "2024-2-29"},  {2023, 2, D::dcpLastDay, "2023-2-28"},
        {1900, 2, D::dcpLastDay, "1900-2-28"},  {2000, 2, D::dcpLastDay, "2000-2-29"},
        {2023, 13, D::dcpFirstDay, "2023-1-1"}, {2023, 0, D::dcpLastDay, "2023-1-31"},
        {2026, 11, D::dcpLastDay, "2026-11-30"}, {2026, 12, D::dcpFirstDay, "2026-12-1"},
    };
    for (const auto& [y, m, k, want] : cases) EXPECT_EQ(TYSDetailsQueryAtom::YearMonthToStr(y, m, k), want);
}

TEST(YSDetailsQueryAtom, ContextSetsTheRangeAndAssignCopiesTheRecord) {
    TRcvFixture f;
    TYSDetailsQueryAtom atom;
    EXPECT_EQ(atom.Caption(), "应收明细账");
    // A fresh atom covers all customers (-1) but has bill type 0, for which no branch is built, so
    // a type must be set before there is anything to list.
    EXPECT_EQ(atom.Data.KHID, -1);
    EXPECT_EQ(atom.Data.BillType, 0);
    auto& ctx = f.session.Context();
    atom.SetUIContext(&ctx);
    EXPECT_EQ(atom.Data.StartYear, ctx.GetCurrYear());
    EXPECT_EQ(atom.Data.EndPeriod, ctx.GetCurrPeriod());
    atom.Data.StartYear = 2020;
    atom.SetUIContext(&ctx);  // the same context keeps the range
    EXPECT_EQ(atom.Data.StartYear, 2020);
    // The quote has to arrive as a single character: the record carries the raw text, not text
    // already doubled for SQL.
    atom.Data.KHCode = "0'1";
    TYSDetailsQueryAtom copy;
    copy.Assign(atom);
    EXPECT_EQ(copy.Data.KHCode, "0'1");
    EXPECT_EQ(copy.Data.StartYear, 2020);
}

// The union over fixture bills of November to February: every kind, the
// period range, the audit and opening choices, a refund negated.
class YSDetailsQueryRun : public ::testing::Test {
protected:
    // Most rows are there to be left out by one rule: YS3 lies in March 2026, past the range, YS4
    // is not audited, YS5 belongs to customer 2, YS0 is an opening bill, and SK2 lacks one of its
    // two audit flags. No clerk or department is given, which the outer joins allow; the customer
    // is inner-joined and comes from TRcvFixture.
    YSDetailsQueryRun() {
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 7, 0);"
            "insert into YS_ReceAcco1 (RwID, BillCode, BillFlag, KHID, CurrencyID, YSMoney, BWBYSMoney, YWDate, AccYear,"
            " AccPeriod, IsAudit, IsInit, DebitKMID) values"
            " (1, 'YS1', 0, 1, 1, 500, 500, '2025-11-03', 2025, 11, 1, 0, 11),"
            " (2, 'YS2', 0, 1, 2, 100, 700, '2026-01-05', 2026, 1, 1, 0, 12),"
            " (3, 'YS3', 0, 1, 1, 900, 900, '2026-03-01', 2026, 3, 1, 0, 11),"
            " (4, 'YS4', 0, 1, 1, 40, 40, '2025-12-01', 2025, 12, 0, 0, 11),"
            " (5, 'YS5', 0, 2, 1, 60, 60, '2025-12-01', 2025, 12, 1, 0, 11),"
            " (6, 'YS0', 0, 1, 1, 70, 70, '2025-01-01', 2025, 1, 1, 1, 11);"
            "insert into YS_GatheringBill1 (RwID, BillCode, BillFlag, KHID, CurrencyID, AllSKMoney, BWBAllSKMoney, SKDate,"
            " AccYear, AccPeriod, KJIsAudit, CNIsAudit, IsInit, CreditKMID) values"
            " (1, 'SK1', 0, 1, 1, 200, 200, '2025-12-10', 2025, 12, 1, 1, 0, 11),"
            " (2, 'SK2', 0, 1, 1, 30, 30, '2025-12-11', 2025, 12, 1, 0, 0, 11);"
            "insert into YS_TK1 (RwID, BillCode, BillFlag, KHID, CurrencyID, TKMoney, BWBTKMoney, TKDate, AccYear,"
            " AccPeriod, KJIsAudit, CNIsAudit, ZGIsAudit, IsInit, DebitKMID) values"
            " (1, 'TK1', 0, 1, 1, 100, 100, '2026-02-02', 2026, 2, 1, 1, 1, 0, 11);"
            "insert into YS_BadDebtProcess (RwID, BillCode, KHID, HBID, TotalSum, BWBTotalSum, RemainSum, BwbRemainSum,"
            " BDDate, AccYear, AccPeriod, RecordType, IsAudit, BDReason, BillKMID) values"
            " (1, 'HZ1', 1, 1, 50, 50, 0, 0, '2026-01-20', 2026, 1, 0, 1, '倒闭', 11),"
            " (2, 'HS1', 1, 1, 0, 0, 20, 20, '2026-02-20', 2026, 2, 1, 1, '收回', 11);");
    }

    // Bill code, name, YS base, SH base of every row, in bill-code order.
    std::vector<std::string> Rows(const std::unique_ptr<TYSDetailsQueryAtom>& atom) {
        // The union is wrapped in an outer select so that the sort covers all branches; union all
        // by itself promises no order, and the tests compare whole lists.
        const std::string sql = atom->BuildSQL();
        auto rs = f.session.Database()->Query("select * from (" + sql + ") q order by BillCode");
        std::vector<std::string> rows;
        // Two more fields close each line: the receivable in the bill's own currency, which is 0
        // for currency 1, and the customer's name. YS2, 100 dollars worth 700, ends in "700 0 100"
        // and the name.
        for (; !rs->Eof(); rs->Next())
            rows.push_back(rs->FieldByName("BillCode").AsString() + " " + rs->FieldByName("BillName").AsString() + " " +
                           rs->FieldByName("YSNtrl").AsString() + " " + rs->FieldByName("SHNtrl").AsString() + " " +
                           rs->FieldByName("YSOrgn").AsString() + " " + rs->FieldByName("KHName").AsString());
        return rows;
    }

    TRcvFixture f;
};

TEST_F(YSDetailsQueryRun, AllKindsOverTheRange) {
    // The refund of 100 shows as -100 in the column of receipts, and the recovery HS1 puts its 20
    // in the receivable column, while the occurrence HZ1 puts its 50 in the column of receipts.
    EXPECT_EQ(Rows(Atom(-1)), (std::vector<std::string>{
                                  "HS1 坏账收回 20 0 0 甲公司",
                                  "HZ1 坏账发生 0 50 0 甲公司",
                                  "SK1 收款单 0 200 0 甲公司",
                                  "TK1 退款单 0 -100 0 甲公司",
                                  "YS1 应收款单 500 0 0 甲公司",
                                  "YS2 应收款单 700 0 100 甲公司",
                              }));
}

TEST_F(YSDetailsQueryRun, ChoicesNarrowTheRows) {
    auto notAudited = Atom(-1);
    notAudited->Data.IncludeNotAudited = true;
    auto rows = Rows(notAudited);
    EXPECT_EQ(rows.size(), 8u);  // YS4 and SK2 join

    auto dollars = Atom(-1);
    dollars->Data.HBID = 2;
    // Every other row in the range is in currency 1, so one line left means that the currency
    // narrows the receipt, refund and bad-debt branches too.
    EXPECT_EQ(Rows(dollars), (std::vector<std::string>{"YS2 应收款单 700 0 100 甲公司"}));

    auto account = Atom(-1);
    account->Data.KMID = 11;
    // The other five hold account 11 in DebitKMID, CreditKMID or BillKMID, depending on their
    // table.
    EXPECT_EQ(Rows(account).size(), 5u);  // YS2 is on account 12

    // YS0 is dated January 2025, before the range starts, and is listed all the same because
    // opening bills are not held to the period range.
    EXPECT_EQ(Rows(Atom(-1, true)), (std::vector<std::string>{"YS0 应收款单 70 0 0 甲公司"}));

    auto inverted = Atom(-1);  // a range that ends before it starts lists nothing
    // Only the years are swapped, so the bounds become 202611 and 202502 and no period can meet
    // both.
    inverted->Data.StartYear = 2026;
    inverted->Data.EndYear = 2025;
    EXPECT_TRUE(Rows(inverted).empty());

    auto allCustomers = Atom(37);
    // YS1, YS2 and YS5 make the three; YS3 stays outside the range and YS4 stays unaudited.
    allCustomers->Data.KHID = -1;
    EXPECT_EQ(Rows(allCustomers).size(), 3u);  // YS5 of the second customer joins
}

}  // namespace test_DetailsQuery
