// The voucher reader: each cash kind split into main-table items, the offset
// and special rows, the group and posting filters, the statements sent, the
// reading report, cancel and a failing request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Base_XJLL.h"
#include "cashflow_fixture.h"
#include "platform/screens/controls.h"

namespace test_reader {

using namespace cashflow_client;
using cashflow_test::TCashFlowSession;
using platform::EncodeDate;

namespace {

// A reader set to period 3 of the seeded ledger. The session f comes first, since the reader is
// given its context. sqlType is passed on to the session, so a test can repeat its work for
// another type.
struct ReaderFixture {
    TCashFlowSession f;
    TPZReader reader;
    explicit ReaderFixture(int sqlType = 1) : f(sqlType) {
        f.SeedLedger();
        reader.SetK8EnvObject(nullptr, &f.session.Context());
        reader.IsByPeriod = true;
        reader.FromPeriod = reader.ToPeriod = 3;
    }
    // The main-table rows of one voucher as text: columns joined by "|", rows by ";", in the order
    // of their RwID. An empty text means that the voucher gave no main item.
    std::string Main(int vchrID) {
        return f.Rows("select KMCode, KMOrient, Price, IsDJDD from XJLL_ZBVchrItem where VchrID = " +
                      std::to_string(vchrID) + " order by RwID");
    }
};

}  // namespace

TEST(Reader, SplitsEveryCashKind) {
    ReaderFixture r;
    ASSERT_TRUE(r.reader.Read()) << r.reader.Message;
    EXPECT_EQ(r.Main(1), "");                                          // all cash: no item
    EXPECT_EQ(r.Main(2), "2241|1|20|0;6602|1|100|0");              // 120 − 20
    // The order is debits first, then credits by amount, so the tax of 30 stands before the sales
    // of 120. The last column is IsDJDD, 1 for a voucher with several debits and credits.
    EXPECT_EQ(r.Main(3), "1122|1|50|1;2221|-1|30|1;6001|-1|120|1");
    EXPECT_EQ(r.Main(4), "");                                          // unposted
    EXPECT_EQ(r.Main(6), "1122|-1|30|0");
    // The offset table takes the non-cash entries of vouchers 3 and 5 only. The cash entries 1001
    // and 1002 of voucher 5 are left out here but appear in the special table below.
    EXPECT_EQ(r.f.Rows("select KMCode, SplitMark from XJLL_DJDDVchrItem order by RwID"), "1122|1;2221|1;6001|1;1601|1;6001|1");
    // The special voucher 5: every entry (in the ledger's order: debits, then credits by
    // amount), split amounts of a multi voucher, marks on operating entries.
    EXPECT_EQ(r.f.Rows("select KMCode, SplitPrice, SplitMark from XJLL_TSVchrItem order by RwID"),
              "1601|80|0;1001|20|0;1002|40|0;6001|60|1");
    // The name and the summary keep their quote and per-cent sign.
    EXPECT_EQ(r.f.Rows("select KMName, Digest from XJLL_ZBVchrItem where KMCode = '2241'"), "其他应付款'100%|冲'账 5%");
    // Deletes of the range first, then the inserts, in one request.
    ASSERT_GE(r.reader.SentStatements().size(), 3u);
    // The deletes must come first: placed after the inserts, the same range condition would remove
    // the new rows as well.
    EXPECT_EQ(r.reader.SentStatements()[0], "Delete From XJLL_ZBVchrItem Where ZTYear = 2026 And Period Between 3 And 3");
}

// The statements of a reading, byte for byte: the deletes, then the inserts
// of the main, offset and special tables in the vouchers' order, each with
// its values written in (texts quoted with their quotes doubled, amounts in
// cents, the dates of each voucher) and the placeholder of the new row.
TEST(Reader, TheStatementsSentAreTheseTexts) {
    ReaderFixture r;
    ASSERT_TRUE(r.reader.Read()) << r.reader.Message;
    std::string sent;
    // One statement to a line, so a missing, extra or misplaced statement shows as a difference in
    // the whole text.
    for (const std::string& text : r.reader.SentStatements()) sent += text + "\n";
    // Vouchers 1 and 4 have no line, the first being all cash and the other unposted. Entry 51
    // (1601) carries XJLLSX 2. It is marked in the offset table but not in the special table,
    // where of the four entries only 53 ends with SplitMark 1. The cash entries 52 and 54 have
    // XJLLSX 0.
    EXPECT_EQ(sent, R"TXT(Delete From XJLL_ZBVchrItem Where ZTYear = 2026 And Period Between 3 And 3
Delete From XJLL_DJDDVchrItem Where ZTYear = 2026 And Period Between 3 And 3
Delete From XJLL_TSVchrItem Where ZTYear = 2026 And Period Between 3 And 3
Insert Into XJLL_ZBVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, IsDJDD, XJXMID, AnalPrice, RwID) Values(2026, 0, 0, 0, 2, 23, 3, '2026-03-05', '记', 2, '2241', '其他应付款''100%', 1, '冲''账 5%', 20.00, 1, 0, 0, 0, 0.00, %d)
Insert Into XJLL_ZBVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, IsDJDD, XJXMID, AnalPrice, RwID) Values(2026, 0, 0, 0, 2, 21, 3, '2026-03-05', '记', 2, '6602', '管理费用', 1, '付费用', 100.00, 1, 0, 0, 0, 0.00, %d)
Insert Into XJLL_ZBVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, IsDJDD, XJXMID, AnalPrice, RwID) Values(2026, 0, 0, 0, 3, 31, 3, '2026-03-10', '记', 3, '1122', '应收账款', 1, '销售', 50.00, 1, 0, 1, 0, 0.00, %d)
Insert Into XJLL_ZBVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, IsDJDD, XJXMID, AnalPrice, RwID) Values(2026, 0, 0, 0, 3, 34, 3, '2026-03-10', '记', 3, '2221', '应交税费', -1, '销售', 30.00, 1, 0, 1, 0, 0.00, %d)
Insert Into XJLL_ZBVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, IsDJDD, XJXMID, AnalPrice, RwID) Values(2026, 0, 0, 0, 3, 33, 3, '2026-03-10', '记', 3, '6001', '主营业务收入', -1, '销售', 120.00, 1, 0, 1, 0, 0.00, %d)
Insert Into XJLL_ZBVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, IsDJDD, XJXMID, AnalPrice, RwID) Values(2026, 0, 0, 0, 5, 51, 3, '2026-03-15', '记', 5, '1601', '固定资产', 1, '以物易物', 80.00, 2, 0, 1, 0, 0.00, %d)
Insert Into XJLL_ZBVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, IsDJDD, XJXMID, AnalPrice, RwID) Values(2026, 0, 0, 0, 5, 53, 3, '2026-03-15', '记', 5, '6001', '主营业务收入', -1, '以物易物', 60.00, 1, 0, 1, 0, 0.00, %d)
Insert Into XJLL_ZBVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, IsDJDD, XJXMID, AnalPrice, RwID) Values(2026, 0, 0, 0, 6, 62, 3, '2026-03-20', '收', 1, '1122', '应收账款', -1, '收款', 30.00, 1, 0, 0, 0, 0.00, %d)
Insert Into XJLL_DJDDVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, SplitMark, RwID) Values(2026, 0, 0, 0, 3, 31, 3, '2026-03-10', '记', 3, '1122', '应收账款', 1, '销售', 50.00, 1, 0, 1, %d)
Insert Into XJLL_DJDDVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, SplitMark, RwID) Values(2026, 0, 0, 0, 3, 34, 3, '2026-03-10', '记', 3, '2221', '应交税费', -1, '销售', 30.00, 1, 0, 1, %d)
Insert Into XJLL_DJDDVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, SplitMark, RwID) Values(2026, 0, 0, 0, 3, 33, 3, '2026-03-10', '记', 3, '6001', '主营业务收入', -1, '销售', 120.00, 1, 0, 1, %d)
Insert Into XJLL_DJDDVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, SplitMark, RwID) Values(2026, 0, 0, 0, 5, 51, 3, '2026-03-15', '记', 5, '1601', '固定资产', 1, '以物易物', 80.00, 2, 0, 1, %d)
Insert Into XJLL_DJDDVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, SplitMark, RwID) Values(2026, 0, 0, 0, 5, 53, 3, '2026-03-15', '记', 5, '6001', '主营业务收入', -1, '以物易物', 60.00, 1, 0, 1, %d)
Insert Into XJLL_TSVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, FBXJXMID, SplitPrice, IsInfected, InfectPrice, SplitMark, RwID) Values(2026, 0, 0, 0, 5, 51, 3, '2026-03-15', '记', 5, '1601', '固定资产', 1, '以物易物', 80.00, 2, 0, 0, 80.00, 0, 0.00, 0, %d)
Insert Into XJLL_TSVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, FBXJXMID, SplitPrice, IsInfected, InfectPrice, SplitMark, RwID) Values(2026, 0, 0, 0, 5, 52, 3, '2026-03-15', '记', 5, '1001', '库存现金', 1, '以物易物', 20.00, 0, 0, 0, 20.00, 0, 0.00, 0, %d)
Insert Into XJLL_TSVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, FBXJXMID, SplitPrice, IsInfected, InfectPrice, SplitMark, RwID) Values(2026, 0, 0, 0, 5, 54, 3, '2026-03-15', '记', 5, '1002', '银行存款', -1, '以物易物', 40.00, 0, 0, 0, 40.00, 0, 0.00, 0, %d)
Insert Into XJLL_TSVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, FBXJXMID, SplitPrice, IsInfected, InfectPrice, SplitMark, RwID) Values(2026, 0, 0, 0, 5, 53, 3, '2026-03-15', '记', 5, '6001', '主营业务收入', -1, '以物易物', 60.00, 1, 0, 0, 60.00, 0, 0.00, 1, %d)
)TXT");
}

TEST(Reader, ReadingAgainReplacesTheRangeAndUnpostedIsReadOnRequest) {
    ReaderFixture r;
    ASSERT_TRUE(r.reader.Read());
    // The second reading also takes unposted vouchers, so voucher 4 brings one new item.
    r.reader.SetIsAll(true);
    ASSERT_TRUE(r.reader.Read());
    EXPECT_EQ(r.Main(4), "6001|-1|10|0");
    // 8 + 1 = 9. If the second reading had not removed the rows of the first, there would be 8 + 9
    // = 17.
    EXPECT_EQ(r.f.Count("XJLL_ZBVchrItem"), 9);
}

TEST(Reader, AGroupNarrowsTheLedgerQueryAndTheDeletes) {
    // Both values must lead to the same rows, as the reading should not depend on the type of the
    // ledger's database.
    for (int sqlType : {1, 2}) {
        ReaderFixture r(sqlType);
        // From here the range is given by dates and no longer by the period set in the fixture.
        r.reader.IsByPeriod = false;
        r.reader.FromDate = EncodeDate(2026, 3, 1);
        r.reader.ToDate = EncodeDate(2026, 3, 31);
        // The whole month is read first, so that there are rows of group 记 which the narrowed
        // reading could wrongly delete.
        ASSERT_TRUE(r.reader.Read());
        r.reader.GroupID = 2;
        r.reader.GroupWord = "收";
        r.reader.FromNum = 1;
        r.reader.ToNum = 9;
        // Only group 收 is read again: the rows of group 记 stay.
        ASSERT_TRUE(r.reader.Read());
        // The one item of group 收 is deleted and inserted again, and the seven items of group 记
        // stay: 7 + 1 = 8. Deletes without the group condition would leave only one row.
        EXPECT_EQ(r.f.Count("XJLL_ZBVchrItem"), 8) << sqlType;
        EXPECT_NE(r.reader.SentStatements()[0].find("FGroup = '收'"), std::string::npos) << sqlType;
    }
}

TEST(Reader, AnEmptyRangeSendsTheThreeDeletesOnly) {
    ReaderFixture r;
    // The ledger has no voucher in period 7. The deletes are sent all the same, so rows left from
    // an earlier reading of such a range would go.
    r.reader.FromPeriod = r.reader.ToPeriod = 7;
    ASSERT_TRUE(r.reader.Read());
    EXPECT_EQ(r.reader.SentStatements().size(), 3u);
}

TEST(Reader, TheReadingReport) {
    ReaderFixture r;
    r.reader.IsReport = true;
    ASSERT_TRUE(r.reader.Read());
    const auto& cash = r.reader.CashReport;
    // The fixed positions up to 8 are read below, so a shorter report must stop the test here.
    ASSERT_GE(cash.size(), 12u);
    EXPECT_EQ(cash[2], "*                 现金凭证读取报告                 *");
    EXPECT_EQ(cash[7], "操作员：admin");
    EXPECT_EQ(cash[8], "读取凭证会计期：第3期");
    const std::string text = r.reader.ReportText();
    // The report text breaks its lines with "\r\n". The all-cash voucher is listed with the remark
    // that it is not split, although it gives no main item.
    EXPECT_NE(text.find("拆分结果：（内部流转凭证）\r\n不拆分"), std::string::npos);
    EXPECT_NE(text.find("拆分结果：（多借多贷凭证）"), std::string::npos);
    EXPECT_NE(text.find("【凭证号：记2】"), std::string::npos);
    EXPECT_NE(text.find("借：(2241)其他应付款'100%"), std::string::npos);
    EXPECT_NE(text.find("*                 特殊凭证读取报告                 *"), std::string::npos);
    EXPECT_NE(text.find("\t(6001)主营业务收入"), std::string::npos);
}

TEST(Reader, ACancelStopsAtTheNextVoucherAndSendsNothing) {
    ReaderFixture r;
    platform::TLabel status;
    // The reader writes its progress to this label, so the label tells how far the reading came
    // before it stopped.
    r.reader.StatusLbl = &status;
    const int sent = r.f.Sent();
    // The first message call comes before any voucher and one more after each voucher, so the
    // third falls after the second of five: 2 * 100 / 5 = 40%, as checked below.
    r.f.CancelAt(3, r.reader.Cancel);  // after the second voucher
    EXPECT_FALSE(r.reader.Read());
    EXPECT_EQ(r.reader.Message, "读取过程被您取消。");
    // The count is taken before Read, so exactly two requests may be added to it.
    EXPECT_EQ(r.f.Sent(), sent + 2);  // the identifiers and one request for the vouchers' entries, nothing written
    EXPECT_EQ(status.Caption(), "正在读取凭证，已经完成40%");
    EXPECT_EQ(r.f.Count("XJLL_ZBVchrItem"), 0);
    r.f.session.User().Verify();
}

// The status shows the per cent of the vouchers read after each of them,
// also when there are more vouchers than per cents.
TEST(Reader, TheStatusFollowsEveryVoucher) {
    ReaderFixture r;
    // Adds the posted vouchers 100 to 349, each with a debit and a credit of 30. The entry
    // identifiers RwID * 10 and RwID * 10 + 1 keep the two entries of a voucher apart.
    r.f.Db().ExecScript(
        "with recursive n(i) as (select 100 union all select i + 1 from n where i < 349)"
        " insert into ZW_AcctVchr (RwID, ZTYear, Period, VchrDate, PzGroupID, Number, PostMask)"
        " select i, 2026, 3, '2026-03-25', 2, i, 1 from n;"
        "insert into ZW_AcctVchrItem (RwID, MstrID, KMID, Digest, Debit, Credit, OrderID)"
        " select RwID * 10, RwID, 1, '收款', 30, 0, 1 from ZW_AcctVchr where RwID >= 100;"
        "insert into ZW_AcctVchrItem (RwID, MstrID, KMID, Digest, Debit, Credit, OrderID)"
        " select RwID * 10 + 1, RwID, 3, '收款', 0, 30, 2 from ZW_AcctVchr where RwID >= 100;");
    platform::TLabel status;
    r.reader.StatusLbl = &status;
    const int count = 255;  // 5 of the ledger and 250 more
    std::vector<std::string> shown;
    // Keeps the caption at each message call. A status that was set without a call afterwards
    // would not be seen here, nor would a user see it repainted.
    r.f.session.User().OnProcessMessages([&](int) { shown.push_back(status.Caption()); });
    ASSERT_TRUE(r.reader.Read()) << r.reader.Message;
    // One call at the start, one after each of the 255 vouchers and one before the results are
    // sent make 257. ASSERT, because the loop below indexes by that count.
    ASSERT_EQ(shown.size(), size_t(count + 2));
    EXPECT_EQ(shown.front(), "正在读取凭证，已经完成0%");
    // Integer division rounds down: 1 of 255 shows 0%, 3 show 1% and 128 show 50%. Neighbouring
    // vouchers often share a per cent, yet each must have its own call.
    for (int done = 1; done <= count; ++done)
        EXPECT_EQ(shown[size_t(done)], "正在读取凭证，已经完成" + std::to_string(done * 100 / count) + "%") << done;
    EXPECT_EQ(shown.back(), "正在提交读取结果，请稍候．．．");
    EXPECT_EQ(r.f.Count("XJLL_ZBVchrItem"), 8 + 250);  // one main item for each voucher added
}

TEST(Reader, AFailingRequestLeavesTheWorkTablesAsTheyWere) {
    ReaderFixture r;
    ASSERT_TRUE(r.reader.Read());
    // The special table comes last in the request, so the deletes and the inserts of the other
    // tables precede the refusal. They have to be rolled back with it.
    r.f.RefuseChangesOf("XJLL_TSVchrItem");
    // With unposted vouchers included, the failed reading would have added voucher 4. Its absence
    // at the end shows that none of the new rows remained.
    r.reader.SetIsAll(true);
    EXPECT_FALSE(r.reader.Read());
    // A search from position 0 that returns 0 means that the message starts with this text. What
    // follows it is left open.
    EXPECT_EQ(r.reader.Message.rfind("提交读取结果时发生异常：", 0), 0u) << r.reader.Message;
    EXPECT_EQ(r.f.Count("XJLL_ZBVchrItem"), 8);
    EXPECT_EQ(r.Main(4), "");
}

// A month longer than one request: its inserts are stored a batch at a
// time and the rows of the reading before are deleted with the last batch,
// so that reading it again replaces every row once; a failure in a later
// batch and a cancel after a batch was stored leave the tables as they were.
TEST(Reader, ALongMonthIsStoredInBatchesAndReplacedWhole) {
    // How the second reading ends: stored in full, failed in a later batch, or cancelled by the
    // user.
    enum TEnd { Stored, Failed, Cancelled };
    for (TEnd end : {Stored, Failed, Cancelled}) {
        ReaderFixture r;
        // Adds the posted vouchers 100 to 4599, that is 4500, each with one cash entry and one
        // other entry and so with one main item.
        r.f.Db().ExecScript(
            "with recursive n(i) as (select 100 union all select i + 1 from n where i < 4599)"
            " insert into ZW_AcctVchr (RwID, ZTYear, Period, VchrDate, PzGroupID, Number, PostMask)"
            " select i, 2026, 3, '2026-03-25', 2, i, 1 from n;"
            "insert into ZW_AcctVchrItem (RwID, MstrID, KMID, Digest, Debit, Credit, OrderID)"
            " select RwID * 10, RwID, 1, '收款', 30, 0, 1 from ZW_AcctVchr where RwID >= 100;"
            "insert into ZW_AcctVchrItem (RwID, MstrID, KMID, Digest, Debit, Credit, OrderID)"
            " select RwID * 10 + 1, RwID, 3, '收款', 0, 30, 2 from ZW_AcctVchr where RwID >= 100;");
        // This first reading must succeed in each case. It provides the rows that the second one
        // replaces or has to leave alone.
        ASSERT_TRUE(r.reader.Read()) << r.reader.Message;
        // The rows of the main table told by their count, identifiers and vouchers.
        const auto mainRows = [&r] {
            // The sum of RwID * VchrID ties each identifier to its voucher. If two rows swapped
            // identifiers, the count and the plain sums would stay equal but this value would
            // change.
            return r.f.Rows("select count(*), min(RwID), max(RwID), sum(VchrID), sum(RwID * VchrID) from XJLL_ZBVchrItem");
        };
        const std::string before = mainRows();
        ASSERT_EQ(r.f.Count("XJLL_ZBVchrItem"), 8 + 4500);
        // Created after the first reading, so only the second one meets it. Voucher 4400 lies near
        // the end, so earlier batches have been stored by then and must be taken back.
        if (end == Failed)  // the third batch fails
            r.f.Db().ExecScript("create trigger refuse_late before insert on XJLL_ZBVchrItem when new.VchrID = 4400"
                                " begin select raise(abort, '拒绝插入'); end;");
        // Declared outside the if, because the hook captures it by reference and is called during
        // Read further down.
        int calls = 0;
        if (end == Cancelled) {  // after the first batch was stored
            r.f.session.User().OnProcessMessages([&](int) {
                // The test for equality makes the question come up once only. At this call about
                // 2500 of the 4505 vouchers are done, so a part is stored and the rest is still to
                // be read.
                if (++calls == 2 + 2500 && platform::K8MsgAsk("您真的要取消当前操作吗？", false)) r.reader.Cancel = true;
            });
            r.f.session.User().ExpectAsk("您真的要取消当前操作吗？", true);
        }
        const bool read = r.reader.Read();
        EXPECT_EQ(read, end == Stored) << r.reader.Message;
        // The counts are the same for all three ends: a stored reading replaces the rows and does
        // not double them, and the other two leave the old ones.
        EXPECT_EQ(r.f.Count("XJLL_ZBVchrItem"), 8 + 4500) << end;
        EXPECT_EQ(r.f.Count("XJLL_DJDDVchrItem"), 5) << end;
        EXPECT_EQ(r.f.Count("XJLL_TSVchrItem"), 4) << end;
        // Counting distinct vouchers rules out that one was stored twice while another was lost,
        // which the row count alone would not show.
        EXPECT_EQ(r.f.Rows("select count(distinct VchrID) from XJLL_ZBVchrItem where VchrID >= 100"), "4500") << end;
        if (end == Stored) {
            // The rows stored again get new identifiers, so an unchanged text would mean that
            // nothing was replaced.
            EXPECT_NE(mainRows(), before);
            // The new rows of earlier batches already lie in the same year and period. The upper
            // limit on RwID keeps the delete to the old rows. Without it those new rows would be
            // removed too.
            EXPECT_EQ(r.reader.SentStatements()[0].rfind("Delete From XJLL_ZBVchrItem Where ZTYear = 2026 And Period Between 3 And 3 And RwID <= ", 0), 0u);
        } else {
            // The old rows must still be there with their own identifiers and not merely in the
            // same number.
            EXPECT_EQ(mainRows(), before) << end;
        }
        if (end == Failed) {
            EXPECT_EQ(r.reader.Message.rfind("提交读取结果时发生异常：", 0), 0u) << r.reader.Message;
        } else if (end == Cancelled) {
            // The message is the same as for a cancel before anything was stored, so the user sees
            // no difference between the two.
            EXPECT_EQ(r.reader.Message, "读取过程被您取消。");
        }
    }
}

}  // namespace test_reader
