// The receivables job contracts: the tables and their default views, the
// options object, the audit job on the wire and the bill-query condition.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/optstore.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/ledgerops/condition.h"
#include "platform/remote/request.h"
#include "platform/testing/fixture.h"

namespace test_receivables_jobs {

using namespace platform;
using namespace platform::receivables_jobs;

// Logs the session in at the unit "001 本单位".
void LoginAtUnit(platform::testing::TTestSession& session) {
    // The unit row goes in before Login runs, so the session can find it; its PrntCode holds the
    // row's own RwID between bars.
    session.Database()->ExecScript(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);");
    session.Login(EncodeDate(2026, 3, 15));
}

// The service's catalogue and ReceivablesTables() must hold equally many tables, so a table added
// to one alone fails here. The same label object must come back by ID and by its lower-case name,
// which is why pointers are compared and not just names.
TEST(ReceivablesJobsTables, EveryTableIsRegisteredForTheServiceWithItsRowClass) {
    const auto labels = TableLabelsOfService(RcvServiceID);
    ASSERT_EQ(labels.size(), ReceivablesTables().size());
    const TQELDBTableLabel* acco1 = TableLabelOfID(tbl_YS_ReceAcco1);
    ASSERT_NE(acco1, nullptr);
    EXPECT_STREQ(acco1->ClassName(), "TK8_DBtblb_YS_ReceAcco1");
    EXPECT_EQ(acco1->ServiceID(), RcvServiceID);
    EXPECT_EQ(acco1, TableLabelOfName("ys_receacco1"));
    EXPECT_NE(TableLabelOfName("YS_GatheringBill1"), nullptr);
    EXPECT_NE(TableLabelOfName("YS_Note"), nullptr);
}

// One bill head with its three default field lists. The spans only point at the BPV_ arrays and
// own nothing; the counts pin each list's length, so a field added or dropped there must be
// changed here too.
struct ViewCase {
    uint32_t Table;
    std::span<const TFieldData> System, Necessary, Common;
    size_t SystemCount, NecessaryCount, CommonCount;
};

// Each listed field is looked up by its column ID and the name found there is compared with the
// field's own. A field whose number and name both exist but belong to different columns therefore
// still fails.
TEST(ReceivablesJobsTables, DefaultViewFieldsAreColumnsOfTheirBillHead) {
    const ViewCase cases[] = {
        {tbl_YS_ReceAcco1, BPV_SF_ReceivablesBill, BPV_NF_ReceivablesBill, BPV_CF_ReceivablesBill, 2, 2, 20},
        {tbl_YS_GatheringBill1, BPV_SF_ReceivedBill, BPV_NF_ReceivedBill, BPV_CF_ReceivedBill, 2, 2, 26},
        {tbl_YS_TK1, BPV_SF_RefundmentBill, BPV_NF_RefundmentBill, BPV_CF_RefundmentBill, 1, 2, 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.System.size(), c.SystemCount);
        EXPECT_EQ(c.Necessary.size(), c.NecessaryCount);
        EXPECT_EQ(c.Common.size(), c.CommonCount);
        const auto& label = TableLabelByID(c.Table);
        for (auto list : {c.System, c.Necessary, c.Common})
            for (const TFieldData& field : list) {
                // The assertion on the result ends the test before a null column would be
                // dereferenced for its name.
                const TQELDBColumnLabel* column = label.FindColumnLabel(field.ColumnID);
                ASSERT_NE(column, nullptr) << label.TableName() << " " << field.FieldName;
                EXPECT_EQ(std::string(column->Name()), field.FieldName);
            }
    }
}

// A round trip through the store: info is saved and a second, fresh object is filled from the
// stored item, so no checked value can come from info itself. OverLimitRestrict is left unset on
// purpose of the check that neighbouring flags do not run into each other.
TEST(ReceivablesJobsOptions, TheOptionsTravelThroughTheOptionStore) {
    platform::testing::TTestSession session;
    LoginAtUnit(session);
    TRCVSystemInfo info;
    EXPECT_FALSE(info.GetMonthEndOption());
    info.Data.OverLimitAlarm = true;
    info.Data.PreWarning = true;
    info.Data.PreWarningDays = 45;
    // The month-end option is set through its method and not through Data, yet has to survive the
    // same save and load.
    info.SetMonthEndOption(true);
    auto& store = session.Context().GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(RcvOptInfoType, RcvOptKey);
    // SetObject only fills the item; SaveItem has to follow before the options are looked up
    // again.
    item.SetObject(info);
    store.SaveItem(item);

    TRCVSystemInfo loaded;
    store.FindItem(RcvOptInfoType, RcvOptKey)->LoadObject(loaded);
    EXPECT_TRUE(loaded.Data.OverLimitAlarm);
    EXPECT_FALSE(loaded.Data.OverLimitRestrict);
    EXPECT_EQ(loaded.Data.PreWarningDays, 45);
    EXPECT_TRUE(loaded.GetMonthEndOption());
    EXPECT_TRUE(loaded.AnyCreditOption());
}

TEST(ReceivablesJobsAudit, TheAuditJobCarriesItsBillsKindDirectionAndOperation) {
    platform::testing::TTestSession session;
    auto& service = session.Service(RcvServiceID);
    // The empty handler answers the job unchanged, because the test looks at what the service
    // received and not at its answer.
    service.Answer<TBillAuditJob>(jm_BillAudit_Audit, [](TBillAuditJob&) {});
    IQELRequest request(RcvServiceID);
    auto& job = request.Add<TBillAuditJob>(jm_BillAudit_Audit);
    job.AddSymbol(RcvServiceID, rbtGathering, 17).Data.HasDetail = true;
    job.Data.AuditKind = rakCashier;
    job.Data.Direction = 1;
    job.Data.Operation.UserName = "张三";
    job.Data.Operation.LoginDate = EncodeDate(2026, 3, 15);
    request.Execute();
    auto sent = service.Sent<TBillAuditJob>(jm_BillAudit_Audit);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0]->Count(), 1);
    const auto& symbol = sent[0]->ItemAs<TBillSymbol>(0);
    // The kind is compared with the bare number 39, not with rbtGathering, so that renumbering the
    // constant fails here: the number is what the other side reads.
    EXPECT_EQ(symbol.Data.BillType, 39);
    EXPECT_EQ(symbol.Data.RowID, 17);
    EXPECT_TRUE(symbol.Data.HasDetail);
    EXPECT_EQ(sent[0]->Data.AuditKind, rakCashier);
    EXPECT_EQ(sent[0]->Data.Direction, 1);
    EXPECT_EQ(sent[0]->Data.Operation.UserName, "张三");
}

// One row of the state table. The same State number selects differently by ForVouchers: for
// receivables, 1 answers the unaudited A2 and A3 without the switch, but the audited A1 with it.
struct StateCase {
    uint8_t State;
    int32_t BillType;
    const char* Codes;  // the codes answered, in order
    bool ForVouchers = false;  // the voucher switch: the state is the voucher's
};

TEST(ReceivablesJobsCondition, StateCustomerAndSummarySelectTheBills) {
    platform::testing::TTestSession session;
    LoginAtUnit(session);
    auto& ctx = session.Context();
    // A1 is the one audited bill. The doubled quote stores the remark as O'Brien 货款, which the
    // summary search at the end needs.
    ctx.ExecuteSQL("insert into YS_ReceAcco1 (RwID, BillCode, KHID, YSMoney, IsAudit, Remark, BillDate) values "
                   "(1, 'A1', 5, 100, 1, 'O''Brien 货款', '2026-03-01 00:00:00'), "
                   "(2, 'A2', 5, 200, 0, '货款', '2026-03-02 00:00:00'), "
                   "(3, 'A3', 6, 300, 0, '其他', '2026-03-03 00:00:00')");
    // A gathering bill has two audit flags and counts as audited when both are 1: S1 and S3 are,
    // S2 lacks CNIsAudit and falls under state 1. S3 alone has its voucher.
    ctx.ExecuteSQL("insert into YS_GatheringBill1 (RwID, BillCode, KHID, AllSKMoney, KJIsAudit, CNIsAudit, IsCreatePz) values "
                   "(1, 'S1', 5, 10, 1, 1, 0), (2, 'S2', 5, 20, 1, 0, 0), (3, 'S3', 5, 30, 1, 1, 1)");
    const StateCase cases[] = {
        {0, rbtReceivables, "A1"}, {1, rbtReceivables, "A2,A3"}, {2, rbtReceivables, "A1,A2,A3"},
        {0, rbtGathering, "S1,S3"}, {1, rbtGathering, "S2"},
        // Vouchers: of fully audited bills, made (0), not yet made (1), all (2).
        {0, rbtGathering, "S3", true}, {1, rbtGathering, "S1", true}, {2, rbtGathering, "S1,S3", true},
        {1, rbtReceivables, "A1", true},
    };
    // Prepares the condition, runs the composed query and joins the bill codes with commas; no
    // rows give an empty string. The order is set before Prepare, since the expected codes are
    // compared as one text and would otherwise depend on the row order.
    auto run = [&](TRcvBillQueryBillCondition& condition, uint32_t table) {
        condition.Cond.OrderList = "T1.BillCode";
        condition.Prepare();
        auto sql = ComposeQuerySql(condition, TableLabelByID(table));
        std::string codes;
        auto rs = ctx.OpenRecordSet(sql.Sql, sql.Params);
        for (rs->First(); !rs->Eof(); rs->Next())
            codes += (codes.empty() ? "" : ",") + rs->FieldByName("BillCode").AsString();
        return codes;
    };
    for (const auto& c : cases) {
        // Each case gets a new condition, so nothing prepared for the previous case can carry
        // over.
        TRcvBillQueryBillCondition condition(ContextDataOf(ctx));
        condition.Cond.BillType = c.BillType;
        condition.Cond.IsCreatePz = c.ForVouchers;
        condition.Data.State = c.State;
        EXPECT_EQ(run(condition, c.BillType == rbtGathering ? tbl_YS_GatheringBill1 : tbl_YS_ReceAcco1), c.Codes)
            << int(c.State) << "/" << c.BillType << (c.ForVouchers ? "/凭证" : "");
    }
    TRcvBillQueryBillCondition byCustomer(ContextDataOf(ctx));
    byCustomer.Cond.BillType = rbtReceivables;
    byCustomer.Data.State = 2;
    // Equal bounds select exactly one customer, so both ends of the range are inclusive. State 2
    // lets audited and unaudited bills through, which leaves the customer as the only restriction.
    byCustomer.Data.KHFrom = byCustomer.Data.KHTo = 6;
    EXPECT_EQ(run(byCustomer, tbl_YS_ReceAcco1), "A3");
    TRcvBillQueryBillCondition bySummary(ContextDataOf(ctx));
    bySummary.Cond.BillType = rbtReceivables;
    bySummary.Data.State = 2;
    // The stored remark begins with O'Brien, so the leading blank cannot be matched literally, and
    // text follows the name, so a part of the remark is enough. The quote must reach the query as
    // data and not end a string.
    bySummary.Data.Remark = " O'Brien ";
    EXPECT_EQ(run(bySummary, tbl_YS_ReceAcco1), "A1");
}

// Streams a filled job to a blob and reads it into a new one, then compares condition, interval
// rows and groupings.
TEST(ReceivablesJobsAgeing, TheAgeingJobStreamsItsConditionWithTheIntervalsAndItsGroupings) {
    platform::testing::TTestSession session;
    auto& db = *session.Database();
    db.Execute("insert into JC_ZlInterval (RwID, StdName, TimeUnit) values (4, '标准', 0)");
    // The second row starts at 31 and has the end value 0, which stands for no upper end: its
    // caption becomes 31天以上, while 0 to 30 gives 0-30天.
    db.Execute("insert into JC_ZlIntervalDetail (RwID, MstrID, StartValue, EndValue, ViewOrder) values "
               "(1, 4, 0, 30, 1), (2, 4, 31, 0, 2)");
    TRCVZlAnalyzeJob job;
    TRcvZlAnalyzeConditionData data;
    data.Account = 11;
    data.Currency = CR_AllCurrency.ID;
    data.Interval = 4;
    data.CutOffDate = EncodeDate(2026, 3, 31);
    data.IncludeUnaudited = true;
    data.KHCodeFrom = "01";
    data.KHNameTo = "乙公司";
    job.Condition.SetData(data);
    // The data holds just the interval's ID, 4; its rows are loaded separately and travel inside
    // the condition.
    job.Condition.Interval = LoadZlInterval(db, 4);
    job.Groupings.Add().Data = CRG_ZlAnalyze_KH;
    job.Groupings.Add().Data = CRG_ZlAnalyze_Dept;

    auto loaded = LoadObjectFromBlobAs<TRCVZlAnalyzeJob>(SaveObjectToBlob(job));
    const auto& d = loaded->Condition.Data();
    EXPECT_EQ(d.Account, 11);
    // CR_AllCurrency.ID is streamed as -1, so all currencies is a value of its own and not an
    // empty field.
    EXPECT_EQ(d.Currency, -1);
    EXPECT_EQ(d.Interval, 4);
    EXPECT_TRUE(d.IncludeUnaudited);
    EXPECT_EQ(d.KHCodeFrom, "01");
    EXPECT_EQ(d.KHNameTo, "乙公司");
    EXPECT_EQ(loaded->Condition.CutOffDate, EncodeDate(2026, 3, 31));
    ASSERT_NE(loaded->Condition.Interval, nullptr);
    std::vector<std::string> captions;
    GetZlIntervalDescribe(*loaded->Condition.Interval, captions);
    EXPECT_EQ(captions, (std::vector<std::string>{"0-30天", "31天以上"}));
    ASSERT_EQ(loaded->Groupings.Count(), 2);
    // Index 1 is the grouping added second, so the order of adding survives the stream.
    EXPECT_EQ(loaded->Groupings.Items(1).Data.Caption, "部门");

    // A copy owns its own interval rows; a condition without one streams without one.
    TRcvZlAnalyzeCondition copy;
    copy.Assign(job.Condition);
    // Dropping the source's rows before looking at the copy also prepares the next step, where the
    // job is streamed without an interval.
    job.Condition.Interval.reset();
    ASSERT_NE(copy.Interval, nullptr);
    EXPECT_EQ(copy.Interval->Count(), 2);
    auto bare = LoadObjectFromBlobAs<TRCVZlAnalyzeJob>(SaveObjectToBlob(job));
    EXPECT_EQ(bare->Condition.Interval, nullptr);
    // The account is still read correctly, so leaving out the interval does not shift the rest of
    // the stream.
    EXPECT_EQ(bare->Condition.Data().Account, 11);
}

}  // namespace test_receivables_jobs
