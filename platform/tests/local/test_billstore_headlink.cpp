// The bill store links every detail row to its head through the column its
// table declares as the head link (the receivables' MainRwID, the standard
// column 2 elsewhere), on save, load and delete; and keeps a bill's assist
// rows (a contract's terms) beside its lines.
#include <gtest/gtest.h>

#include "platform/billdesign/billdata.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/jobs/sales_jobs.h"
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

TBillInputDataAccessJob& NewJob(IQELRequest& request, TBillStoreMethod method, uint32_t master, uint32_t detail,
                                uint32_t assist = 0) {
    auto& job = request.Add<TBillInputDataAccessJob>(method);
    job.Data.MasterTableID = master;
    job.Data.DetailTableID = detail;
    job.Data.AssistTableID = assist;
    return job;
}

TEST(BillStoreHeadLink, TheReceivablesPlanLinesGoThroughMainRwID) {
    TStoreFixture f;
    const auto& plan = TableLabelByID(tbl_YS_ReceAcco3);
    ASSERT_NE(HeadLinkOf(plan), nullptr);
    EXPECT_STREQ(HeadLinkOf(plan)->Name(), "MainRwID");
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
    auto head = loaded.Extract(0);
    static_cast<TK8CacheItem&>(*head).Delete(0);
    IQELRequest again(BillStoreServiceID);
    NewJob(again, bsmSave, tbl_YS_ReceAcco1, tbl_YS_ReceAcco3).Add(std::move(head));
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
    for (uint32_t table : {tbl_YS_ReceAcco2, tbl_YS_ReceAcco3, tbl_YS_GatheringBill2, tbl_YS_TK2, tbl_YS_Contract2,
                           tbl_YS_Contract3}) {
        const TQELDBColumnLabel* link = HeadLinkOf(TableLabelByID(table));
        ASSERT_NE(link, nullptr) << TableLabelByID(table).TableName();
        EXPECT_STREQ(link->Name(), "MainRwID") << TableLabelByID(table).TableName();
    }
}

TEST(BillStoreHeadLink, AContractKeepsItsTermsBesideItsLines) {
    TStoreFixture f;
    using namespace platform::sales_jobs;
    const auto& terms = TableLabelByID(tbl_XS_HTC);
    auto bill = TableLabelByID(tbl_XS_HTH).CreateEmptyCacheItem();
    auto line = TableLabelByID(tbl_XS_HTB).CreateEmptyCacheItem();
    bill->Add(std::move(line));
    IQELRequest save(BillStoreServiceID);
    auto& saved = NewJob(save, bsmSave, tbl_XS_HTH, tbl_XS_HTB, tbl_XS_HTC);
    saved.Add(std::move(bill));
    for (int i = 0; i < 2; ++i) saved.Add(terms.CreateEmptyCacheItem());
    save.Execute();
    const int32_t id = saved.Data.RwID;
    const std::string link = HeadLinkOf(terms)->Name();
    EXPECT_EQ(f.Count("select count(*) from jxc_xshtc where " + link + " = " + std::to_string(id)), 2);
    // The saved terms carry their row IDs, so that a second save updates them.
    ASSERT_EQ(saved.Count(), 3);
    EXPECT_GT(saved.ItemAs<TK8CacheItem>(1).FieldByColumnID(bcRwID).AsInteger(), 0);

    IQELRequest load(BillStoreServiceID);
    auto& loaded = NewJob(load, bsmLoad, tbl_XS_HTH, tbl_XS_HTB, tbl_XS_HTC);
    loaded.Data.RwID = id;
    load.Execute();
    ASSERT_EQ(loaded.Count(), 3);  // the head, then its two terms
    EXPECT_EQ(loaded.ItemAs<TK8CacheItem>(0).Count(), 1);

    IQELRequest del(BillStoreServiceID);
    NewJob(del, bsmDelete, tbl_XS_HTH, tbl_XS_HTB, tbl_XS_HTC).Data.RwID = id;
    del.Execute();
    EXPECT_EQ(f.Count("select count(*) from jxc_xshtc"), 0);
    EXPECT_EQ(f.Count("select count(*) from " + std::string(TableLabelByID(tbl_XS_HTB).TableName())), 0);
}

}  // namespace

}  // namespace test_billstore_headlink
