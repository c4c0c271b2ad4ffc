// The bill store links every detail row to its head through the column its
// table declares as the head link (the receivables' MainRwID, the standard
// column 2 elsewhere), on save, load and delete.
#include <gtest/gtest.h>

#include "billdesign/headlink.h"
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

// Gives each test a logged-in session with the bill store installed in it, so a request to
// BillStoreServiceID is carried out against the session's database. A test declares it first,
// before any request, fills jobs through NewJob, executes them, and reads the results from the
// same jobs or counts rows with Count. The organisation row goes in before Login, which is given
// its ID 1.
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

// Returns a reference to a job that the request owns, so the request must stay alive while the job
// is used. The store writes its results, such as a new bill's RwID, into that same job. A detail
// table of 0 means the bill has only a head.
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
    // The lookup may give null, and the next line uses the pointer, so this has to be an ASSERT
    // that ends the test.
    ASSERT_NE(HeadLinkOf(plan, &head), nullptr);
    EXPECT_STREQ(HeadLinkOf(plan, &head)->Name(), "MainRwID");
    auto bill = TableLabelByID(tbl_YS_ReceAcco1).CreateEmptyCacheItem();
    bill->FieldByName("BillCode").SetAsString("YS-001");
    bill->FieldByName("YSMoney").SetAsFloat(-300);
    for (double money : {-100.0, -200.0}) {
        auto line = plan.CreateEmptyCacheItem();
        line->FieldByName("YSMoney").SetAsFloat(money);
        line->FieldByName("YSDate").SetAsDateTime(EncodeDate(2026, 4, 1));
        // No line sets MainRwID itself. It cannot know the head's ID before the save, so the store
        // has to fill it in.
        bill->Add(std::move(line));
    }
    IQELRequest save(BillStoreServiceID);
    auto& saved = NewJob(save, bsmSave, tbl_YS_ReceAcco1, tbl_YS_ReceAcco3);
    saved.Add(std::move(bill));
    save.Execute();
    // The head had no RwID when it was sent; the one it was given is read from the job once
    // Execute has returned.
    const int32_t id = saved.Data.RwID;
    ASSERT_GT(id, 0);
    EXPECT_EQ(f.Count("select count(*) from YS_ReceAcco3 where MainRwID = " + std::to_string(id)), 2);
    // Looks for lines stored without a head, which would never come back when their bill is
    // loaded.
    EXPECT_EQ(f.Count("select count(*) from YS_ReceAcco3 where MainRwID = 0 or MainRwID is null"), 0);

    // Reopened: the lines are there.
    IQELRequest load(BillStoreServiceID);
    auto& loaded = NewJob(load, bsmLoad, tbl_YS_ReceAcco1, tbl_YS_ReceAcco3);
    loaded.Data.RwID = id;
    load.Execute();
    ASSERT_EQ(loaded.Count(), 1);
    ASSERT_EQ(loaded.ItemAs<TK8CacheItem>(0).Count(), 2);
    // The bill is at index 0 of the job and its lines are its children; index 1 must be the second
    // line saved, -200.
    EXPECT_DOUBLE_EQ(loaded.ItemAs<TK8CacheItem>(0).ItemAs<TK8CacheItem>(1).FieldByName("YSMoney").AsFloat(), -200);

    // Saved again without its first line: that line goes, the other stays.
    auto reloaded = loaded.Extract(0);
    // Extract has taken the bill out of the job, so it can be changed and moved into the next
    // request. A save describes the whole bill: a line missing from it is deleted from the table.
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

// A bill another person changed since it was read is refused naming its
// number, wherever its head keeps it: the receivables head keeps the number
// in BillCode (column 5) and a flag in the standard code column 6.
TEST(BillStoreHeadLink, AStaleBillIsRefusedNamingItsNumberNotItsFlag) {
    TStoreFixture f;
    // With ID 0 it builds a new head, otherwise one that refers to the stored bill. BillFlag is
    // set to 0 so that a refusal built from the wrong column would show 0 in place of YS-109.
    auto headOf = [](int32_t id) {
        auto head = TableLabelByID(tbl_YS_ReceAcco1).CreateEmptyCacheItem();
        if (id) head->FieldByName("RwID").SetAsInteger(id);
        head->FieldByName("BillCode").SetAsString("YS-109");
        head->FieldByName("BillFlag").SetAsInteger(0);
        head->FieldByName("Remark").SetAsString("甲改的");
        return head;
    };
    IQELRequest first(BillStoreServiceID);
    auto& made = NewJob(first, bsmSave, tbl_YS_ReceAcco1, 0);
    made.Add(headOf(0));
    first.Execute();
    const std::string id = std::to_string(made.Data.RwID);
    // The version has to be read before the update below. It then stands for a bill opened
    // earlier, and no longer matches the stored one.
    const std::string read = f.session.Database()->QueryValue("select RwVrsn from YS_ReceAcco1 where RwID = " + id).AsString();
    // Another person's change moves the stored bill past what was read.
    f.session.Database()->Execute("update YS_ReceAcco1 set Remark = '乙改的' where RwID = " + id);
    struct Case {
        TBillStoreMethod Method;
        const char* Refusal;
    };
    const Case cases[] = {
        {bsmSave, "单据“YS-109”已被其他用户修改，不能保存；请把修改记下，重新打开单据后再改。"},
        {bsmDelete, "单据“YS-109”已被其他用户修改，不能删除；请重新打开单据后再操作。"},
    };
    for (const Case& c : cases) {
        IQELRequest again(BillStoreServiceID);
        auto& job = NewJob(again, c.Method, tbl_YS_ReceAcco1, 0);
        // The version as it was read goes along with the job; comparing it with the stored one is
        // how the store can notice the change.
        job.Data.Params = {read};
        // A save carries the head, a deletion only the ID. The number in the deletion's refusal
        // can therefore only come from the stored bill.
        if (c.Method == bsmSave) job.Add(headOf(made.Data.RwID));
        else job.Data.RwID = made.Data.RwID;
        try {
            again.Execute();
            ADD_FAILURE() << "not refused: " << c.Refusal;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.Refusal), std::string::npos) << e.what();
        }
        // The refused save must not have overwritten the remark and the refused deletion must have
        // left the row. The second case also needs the bill as it was, since both use the same
        // one.
        EXPECT_EQ(f.session.Database()->QueryValue("select Remark from YS_ReceAcco1 where RwID = " + id).AsString(), "乙改的");
    }
}

// A bill of three tables (a contract, its lines, its terms): the terms go
// as the bill's further table, an empty row of it holding them.
TEST(BillStoreHeadLink, AFurtherTablesRowsAreSavedLoadedAndDeletedWithTheirHead) {
    using namespace platform::sales_jobs;
    TStoreFixture f;
    const auto& terms = TableLabelByID(tbl_XS_HTC);
    // Packs the terms the way the store expects a further table: an empty row of that table as
    // holder, with the real rows as its children.
    auto termsOf = [&](std::initializer_list<const char*> texts) {
        auto holder = terms.CreateEmptyCacheItem();
        for (const char* text : texts) {
            auto row = terms.CreateEmptyCacheItem();
            row->FieldByColumnID(thirdText).SetAsString(text);
            holder->Add(std::move(row));
        }
        return holder;
    };
    auto bill = TableLabelByID(tbl_XS_HTH).CreateEmptyCacheItem();
    bill->FieldByColumnID(hthHTCode).SetAsString("HT-001");
    auto line = TableLabelByID(tbl_XS_HTB).CreateEmptyCacheItem();
    line->FieldByColumnID(htbQty).SetAsFloat(2);
    bill->Add(std::move(line));
    IQELRequest save(BillStoreServiceID);
    auto& saved = NewJob(save, bsmSave, tbl_XS_HTH, tbl_XS_HTB);
    saved.Add(std::move(bill));
    // The job names only the head and detail tables; the third is known from the table its holder
    // row belongs to. The bill goes in first and the holder second, and loading gives them back in
    // that order.
    saved.Add(termsOf({"首付三成", "验收后付清"}));
    save.Execute();
    const int32_t id = saved.Data.RwID;
    ASSERT_GT(id, 0);
    const std::string ofBill = " where MstrID = " + std::to_string(id);
    EXPECT_EQ(f.Count("select count(*) from jxc_xshtb" + ofBill), 1);
    EXPECT_EQ(f.Count("select count(*) from jxc_xshtc" + ofBill), 2);

    // Reopened: the terms come under the empty row of their table.
    IQELRequest load(BillStoreServiceID);
    auto& loaded = NewJob(load, bsmLoad, tbl_XS_HTH, tbl_XS_HTB);
    loaded.Data.RwID = id;
    loaded.Add(terms.CreateEmptyCacheItem());
    load.Execute();
    ASSERT_EQ(loaded.Count(), 2);
    // One line only: the terms must not be mixed in among the children of the head.
    EXPECT_EQ(loaded.ItemAs<TK8CacheItem>(0).Count(), 1);
    const auto& back = loaded.ItemAs<TK8CacheItem>(1);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.ItemAs<TK8CacheItem>(1).FieldByColumnID(thirdText).AsString(), "验收后付清");

    // Saved again with one term changed and the other dropped.
    auto head = loaded.Extract(0);
    // Index 0 again, because taking out the head has moved the terms' holder to the front.
    auto kept = loaded.Extract(0);
    auto& keptTerms = static_cast<TK8CacheItem&>(*kept);
    // Drops the first term; the former second one is now at index 0 and is the one changed on the
    // next line.
    keptTerms.Delete(0);
    keptTerms.ItemAs<TK8CacheItem>(0).FieldByColumnID(thirdText).SetAsString("验收后一月内付清");
    IQELRequest again(BillStoreServiceID);
    auto& resaved = NewJob(again, bsmSave, tbl_XS_HTH, tbl_XS_HTB);
    resaved.Add(std::move(head));
    resaved.Add(std::move(kept));
    again.Execute();
    EXPECT_EQ(f.Count("select count(*) from jxc_xshtc" + ofBill), 1);
    EXPECT_EQ(f.session.Database()->QueryValue("select Term from jxc_xshtc" + ofBill).AsString(), "验收后一月内付清");

    // Deleted: no row of it in any of its tables.
    IQELRequest del(BillStoreServiceID);
    auto& deleted = NewJob(del, bsmDelete, tbl_XS_HTH, tbl_XS_HTB);
    deleted.Data.RwID = id;
    // Deletion also needs the empty row, as nothing else in the job names the terms table.
    deleted.Add(terms.CreateEmptyCacheItem());
    del.Execute();
    // Counts whole tables without a condition, which works because this bill is the only one in
    // the database.
    for (const char* table : {"jxc_xshth", "jxc_xshtb", "jxc_xshtc"})
        EXPECT_EQ(f.Count(std::string("select count(*) from ") + table), 0) << table;
}

// A text longer than its column is refused naming the field, whichever
// table of the bill holds it, and nothing of the bill is written.
TEST(BillStoreHeadLink, ATextLongerThanItsColumnIsRefusedNamingTheField) {
    using namespace platform::sales_jobs;
    TStoreFixture f;
    struct Case {
        std::string Code, Term, Refusal;
    };
    // Each text is just too long. The code has 51 bytes against a limit of 50. The term has 200
    // characters, but its last one takes three bytes in UTF-8, so it comes to 199 + 3 = 202 bytes
    // against 200; a check that counted characters would let it pass.
    const std::string longCode(51, '9'), longTerm = std::string(199, 'x') + "一";
    // Each case breaks one field and keeps the other valid, so the refusal can only be about the
    // field it names. For a term it also gives the row within its table.
    for (const Case& c : {Case{longCode, "首付", "“合同编号”最多 50 个字节"},
                          Case{"HT-002", longTerm, "第 1 行“条款”最多 200 个字节"}}) {
        SCOPED_TRACE(c.Refusal);
        auto bill = TableLabelByID(tbl_XS_HTH).CreateEmptyCacheItem();
        bill->FieldByColumnID(hthHTCode).SetAsString(c.Code);
        // A line is included so that the empty detail table checked below proves something.
        bill->Add(TableLabelByID(tbl_XS_HTB).CreateEmptyCacheItem());
        auto holder = TableLabelByID(tbl_XS_HTC).CreateEmptyCacheItem();
        auto term = TableLabelByID(tbl_XS_HTC).CreateEmptyCacheItem();
        term->FieldByColumnID(thirdText).SetAsString(c.Term);
        holder->Add(std::move(term));
        IQELRequest save(BillStoreServiceID);
        auto& job = NewJob(save, bsmSave, tbl_XS_HTH, tbl_XS_HTB);
        job.Add(std::move(bill));
        job.Add(std::move(holder));
        try {
            save.Execute();
            ADD_FAILURE() << "saved";
        } catch (const EQELException& e) {
            EXPECT_NE(std::string(e.what()).find(c.Refusal), std::string::npos) << e.what();
        }
        // In the second case the head and line are valid by themselves, yet they must not remain
        // when a term is refused: the bill is written as a whole or not at all.
        for (const char* table : {"jxc_xshth", "jxc_xshtb", "jxc_xshtc"})
            EXPECT_EQ(f.Count(std::string("select count(*) from ") + table), 0) << table;
    }
}

TEST(BillStoreHeadLink, EveryReceivablesDetailTableDeclaresItsLink) {
    TStoreFixture f;
    // Pairs of detail table and head table. Two heads appear twice because they have two detail
    // tables, and each of those has to declare its own link.
    const std::pair<uint32_t, uint32_t> pairs[] = {
        {tbl_YS_ReceAcco2, tbl_YS_ReceAcco1},      {tbl_YS_ReceAcco3, tbl_YS_ReceAcco1}, {tbl_YS_GatheringBill2, tbl_YS_GatheringBill1},
        {tbl_YS_TK2, tbl_YS_TK1},                  {tbl_YS_Contract2, tbl_YS_Contract1}, {tbl_YS_Contract3, tbl_YS_Contract1}};
    for (const auto& [table, headTable] : pairs) {
        const TQELDBColumnLabel* link = HeadLinkOf(TableLabelByID(table), &TableLabelByID(headTable));
        // Stops the test before the null pointer would be used for its name, and the message says
        // which table lacks the link.
        ASSERT_NE(link, nullptr) << TableLabelByID(table).TableName();
        EXPECT_STREQ(link->Name(), "MainRwID") << TableLabelByID(table).TableName();
    }
}

}  // namespace

}  // namespace test_billstore_headlink
