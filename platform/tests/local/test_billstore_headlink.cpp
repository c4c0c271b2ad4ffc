// The bill store links every detail row to its head through the column its
// table declares as the head link (the receivables' MainRwID, the standard
// column 2 elsewhere), on save, load and delete.
#include <gtest/gtest.h>

#include "billdesign/headlink.h"
#include "platform/billdesign/billdata.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/local/billstoreservice.h"
#include "platform/remote/request.h"
#include "platform/testing/fixture.h"

namespace test_billstore_headlink {

using namespace platform;
using namespace platform::receivables_jobs;

namespace {

struct TStoreFixture {
    platform::testing::TTestSession session;
    TStoreFixture() {
        session.Database()->Execute(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
        session.Login(EncodeDate(2026, 3, 15), 1);
        session.Local().Install<TK8BillStoreService>();
    }
    int64_t Count(const std::string& sql) { return session.Database()->QueryValue(sql).AsInt64(); }
};

TBillInputDataAccessJob& NewJob(IQELRequest& request, TBillStoreMethod method, uint32_t master, uint32_t detail) {
    auto& job = request.Add<TBillInputDataAccessJob>(method);
    job.Data.MasterTableID = master;
    job.Data.DetailTableID = detail;
    return job;
}

TEST(BillStoreHeadLink, TheReceivablesPlanLinesGoThroughMainRwID) {
    TStoreFixture f;
    const auto& plan = TableLabelByID(tbl_YS_ReceAcco3);
    const auto& head = TableLabelByID(tbl_YS_ReceAcco1);
    ASSERT_NE(HeadLinkOf(plan, &head), nullptr);
    EXPECT_STREQ(HeadLinkOf(plan, &head)->Name(), "MainRwID");
    auto bill = TableLabelByID(tbl_YS_ReceAcco1).CreateEmptyCacheItem();
    bill->FieldByName("BillCode").SetAsString("YS-001");
    bill->FieldByName("YSMoney").SetAsFloat(-300);
    for (double money : {-100.0, -200.0}) {
        auto line = plan.CreateEmptyCacheItem();
        line->FieldByName("YSMoney").SetAsFloat(money);
        line->FieldByName("YSDate").SetAsDateTime(EncodeDate(2026, 4, 1));
        bill->Add(std::move(line));
    }
    IQELRequest save(BillStoreServiceID);
    auto& saved = NewJob(save, bsmSave, tbl_YS_ReceAcco1, tbl_YS_ReceAcco3);
    saved.Add(std::move(bill));
    save.Execute();
    const int32_t id = saved.Data.RwID;
    ASSERT_GT(id, 0);
    EXPECT_EQ(f.Count("select count(*) from YS_ReceAcco3 where MainRwID = " + std::to_string(id)), 2);
    EXPECT_EQ(f.Count("select count(*) from YS_ReceAcco3 where MainRwID = 0 or MainRwID is null"), 0);

    // Reopened: the lines are there.
    IQELRequest load(BillStoreServiceID);
    auto& loaded = NewJob(load, bsmLoad, tbl_YS_ReceAcco1, tbl_YS_ReceAcco3);
    loaded.Data.RwID = id;
    load.Execute();
    ASSERT_EQ(loaded.Count(), 1);
    ASSERT_EQ(loaded.ItemAs<TK8CacheItem>(0).Count(), 2);
    EXPECT_DOUBLE_EQ(loaded.ItemAs<TK8CacheItem>(0).ItemAs<TK8CacheItem>(1).FieldByName("YSMoney").AsFloat(), -200);

    // Saved again without its first line: that line goes, the other stays.
    auto reloaded = loaded.Extract(0);
    static_cast<TK8CacheItem&>(*reloaded).Delete(0);
    IQELRequest again(BillStoreServiceID);
    NewJob(again, bsmSave, tbl_YS_ReceAcco1, tbl_YS_ReceAcco3).Add(std::move(reloaded));
    again.Execute();
    EXPECT_EQ(f.Count("select count(*) from YS_ReceAcco3"), 1);

    // Deleted: no row of it left.
    IQELRequest del(BillStoreServiceID);
    NewJob(del, bsmDelete, tbl_YS_ReceAcco1, tbl_YS_ReceAcco3).Data.RwID = id;
    del.Execute();
    EXPECT_EQ(f.Count("select count(*) from YS_ReceAcco1"), 0);
    EXPECT_EQ(f.Count("select count(*) from YS_ReceAcco3"), 0);
}

TEST(BillStoreHeadLink, EveryReceivablesDetailTableDeclaresItsLink) {
    TStoreFixture f;
    const std::pair<uint32_t, uint32_t> pairs[] = {
        {tbl_YS_ReceAcco2, tbl_YS_ReceAcco1},      {tbl_YS_ReceAcco3, tbl_YS_ReceAcco1}, {tbl_YS_GatheringBill2, tbl_YS_GatheringBill1},
        {tbl_YS_TK2, tbl_YS_TK1},                  {tbl_YS_Contract2, tbl_YS_Contract1}, {tbl_YS_Contract3, tbl_YS_Contract1}};
    for (const auto& [table, headTable] : pairs) {
        const TQELDBColumnLabel* link = HeadLinkOf(TableLabelByID(table), &TableLabelByID(headTable));
        ASSERT_NE(link, nullptr) << TableLabelByID(table).TableName();
        EXPECT_STREQ(link->Name(), "MainRwID") << TableLabelByID(table).TableName();
    }
}

}  // namespace

}  // namespace test_billstore_headlink
