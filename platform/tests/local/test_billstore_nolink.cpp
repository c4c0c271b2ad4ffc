// The bill store with a detail table that has no head link (column 2):
// the rows are kept by their own row IDs, a load brings the head alone.

#include <gtest/gtest.h>

#include "platform/local/billstoreservice.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"

namespace test_billstore_nolink {

using namespace platform;

namespace {

inline constexpr uint32_t tblLHead = 0x7E620;
inline constexpr uint32_t tblLItem = 0x7E621;
inline constexpr TQELTableLabelData kLHead = {"BD_LHead", "无链接表头", tblLHead, 0, 0, 0x7E630001, 0, tkBill, 2, 0};
inline constexpr TQELColumnLabelData kLHeadColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"Code", "编码", "''", "", 0, 0, 0, 20, 30, 0, 0, dtString, 0x10, {}},
};
inline constexpr TQELTableLabelData kLItem = {"BD_LItem", "无链接明细", tblLItem, 0, 0, 0x7E630003, 0, tkOther, 2, 0};
// Both column lists hold just RwID and Code. A stored detail row therefore carries nothing that
// says which bill it came from, and a load has no column by which to gather the rows of one head.
inline constexpr TQELColumnLabelData kLItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"Code", "编码", "''", "", 0, 0, 0, 20, 30, 0, 0, dtString, 0x10, {}},
};
// Each label is paired with its own column list, and the test's registrar takes both pairs at
// once, so that the two IDs can be looked up.
inline constexpr TQELTableDef kLTables[] = {{&kLHead, kLHeadColumns}, {&kLItem, kLItemColumns}};

TEST(BillStoreWithoutHeadLink, RowsKeptByTheirRowIDsAndLoadBringsTheHead) {
    // Declared before the session, so it is destroyed after it.
    TTableCatalogueRegistrar tables(kLTables, 1);
    platform::testing::TTestSession session;
    session.Database()->Execute(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
    session.Login(EncodeDate(2026, 3, 15), 1);
    session.Local().Install<TK8BillStoreService>();  // the bill store
    const auto& head = TableLabelByID(tblLHead);
    const auto& item = TableLabelByID(tblLItem);
    auto bill = head.CreateEmptyCacheItem();
    bill->FieldByName("Code").SetAsString("01");
    for (const char* code : {"01001", "01002"}) {
        auto row = item.CreateEmptyCacheItem();
        row->FieldByName("Code").SetAsString(code);
        // The bill takes the row over and `row` is left empty, which is why each pass creates a
        // new one.
        bill->Add(std::move(row));
    }
    IQELRequest save(BillStoreServiceID);
    auto& job = save.Add<TBillInputDataAccessJob>(bsmSave);
    job.Data.MasterTableID = tblLHead;
    job.Data.DetailTableID = tblLItem;
    job.Add(std::move(bill));
    save.Execute();
    ASSERT_TRUE(job.Data.Success);
    // The test gave these rows a code and no RwID, so a count of 2 shows that the save numbered
    // both.
    EXPECT_EQ(session.Database()->QueryValue("select count(*) from BD_LItem where RwID > 0").AsInteger(), 2);
    // Saved again with a changed row: updated under its row ID, nothing doubled.
    auto& saved = job.ItemAs<TK8CacheItem>(0);
    // The bill is still held by the first job and its rows carry the IDs from the save, so this
    // edits stored row 01001 in place.
    saved.ItemAs<TK8CacheItem>(0).FieldByName("Code").SetAsString("01009");
    IQELRequest again(BillStoreServiceID);
    auto& job2 = again.Add<TBillInputDataAccessJob>(bsmSave);
    job2.Data.MasterTableID = tblLHead;
    job2.Data.DetailTableID = tblLItem;
    // Extract moves the very same bill into the second job, row IDs included. A bill built anew
    // would come without them.
    job2.Add(job.Extract(0));
    again.Execute();
    EXPECT_EQ(session.Database()->QueryValue("select count(*) from BD_LItem").AsInteger(), 2);
    // The codes are now 01009 and 01002, so the smallest is 01002. Had the change not been
    // written, 01001 would come back.
    EXPECT_EQ(session.Database()->QueryValue("select min(Code) from BD_LItem").AsString(), "01002");
    // A load answers the head; the rows are the model's to find.
    IQELRequest load(BillStoreServiceID);
    auto& job3 = load.Add<TBillInputDataAccessJob>(bsmLoad);
    job3.Data.MasterTableID = tblLHead;
    job3.Data.DetailTableID = tblLItem;
    // The test sets no RwID on the second job; the value read here was filled in by its save.
    job3.Data.RwID = job2.Data.RwID;
    load.Execute();
    ASSERT_TRUE(job3.Data.Success);
    ASSERT_EQ(job3.Count(), 1);
    EXPECT_EQ(job3.ItemAs<TK8CacheItem>(0).Count(), 0);
}

}  // namespace

}  // namespace test_billstore_nolink
