// The application-option store on jc_sysoptinfo. Class IDs 0x7E20xxxx
// belong to these tests.

#include <gtest/gtest.h>

#include "platform/core/collection.h"
#include "platform/sql/sqldb.h"
#include "platform/data/uicontext.h"

using namespace platform;

namespace opttest {

// A number, a string and a list, so that the round trip below covers values of fixed and of
// varying length.
struct TLayoutData {
    int32_t PanelWidth = 0;
    std::string Caption;
    std::vector<int32_t> ColumnWidths;
};
K8_RECORD(TLayoutData, PanelWidth, Caption, ColumnWidths);
K8_RECORDS_DEFINE(TLayoutData);

class TLayout : public TQELRecordObj<TQELParameterObj, TLayoutData> {
public:
    K8_CLASS(TLayout, 0x7E200001);
};

}  // namespace opttest

namespace {

// Any GUID will do as long as it differs from the default user ID, under which the shared items
// are kept.
const TGUID kUser = StringToGUID("{0A1B2C3D-0000-1111-2222-333344445555}");

class OptStoreTest : public ::testing::Test {
protected:
    OptStoreTest() : db_(TSqlDatabase::Open(":memory:")), store_(db_, "张三") {}
    // Must stay declared before store_: members are initialized in declaration order, and store_
    // is built from db_. Each test has its own in-memory database, so the row counts start from
    // zero.
    std::shared_ptr<TSqlDatabase> db_;
    TQELAppOptInfoProvider store_;
};

}  // namespace

TEST_F(OptStoreTest, ItemIsCreatedFoundOverwrittenAndReadBack) {
    EXPECT_FALSE(store_.FindItem(311, "1901").has_value());
    // For an unknown key this only prepares an item in memory with type and key filled in.
    // SaveItem writes the row and sets the ID in the caller's item, which is what IsStored turns
    // on.
    TQELAppOptInfoItem item = store_.GetOrCreateItem(311, "1901");
    EXPECT_FALSE(item.IsStored());
    EXPECT_EQ(item.InfoType, 311);
    EXPECT_EQ(item.Key, "1901");
    EXPECT_FALSE(store_.FindItem(311, "1901").has_value());  // not stored until saved

    item.Caption = "预算单据列表";
    item.Description = "说明";
    item.Text = "12,7,30";
    // 2^40 doesn't fit into 32 bits, so a value cut short on the way to the table or back would be
    // noticed.
    item.IntValue = int64_t(1) << 40;
    item.BlobText = "0A0B";
    store_.SaveItem(item);
    ASSERT_TRUE(item.IsStored());
    const int64_t id = item.ID;

    auto found = store_.FindItem(311, "1901");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->ID, id);
    EXPECT_EQ(found->Caption, "预算单据列表");
    EXPECT_EQ(found->Description, "说明");
    EXPECT_EQ(found->Text, "12,7,30");
    EXPECT_EQ(found->IntValue, int64_t(1) << 40);
    EXPECT_EQ(found->BlobText, "0A0B");
    EXPECT_EQ(found->UserName, "张三");
    EXPECT_GT(found->ModifyTime, 0);

    // Overwritten through the found item, and through a second get-or-create.
    found->Text = "1";
    store_.SaveItem(*found);
    auto again = store_.GetOrCreateItem(311, "1901");
    EXPECT_EQ(again.ID, id);
    EXPECT_EQ(again.Text, "1");
    again.BlobText.clear();
    store_.SaveItem(again);
    EXPECT_EQ(store_.FindItem(311, "1901")->BlobText, "");
    // Three saves, one row: an item found or fetched again carries the ID of its row and
    // overwrites it.
    EXPECT_EQ(db_->QueryValue("select count(*) from jc_sysoptinfo").AsInteger(), 1);
}

TEST_F(OptStoreTest, TwoNewItemsOfOneKeyEndAsOneRow) {
    // Both are taken before either is saved, so neither knows of a row. The second save has to
    // look the key up again and take over the ID it finds.
    auto first = store_.GetOrCreateItem(312, "1902");
    auto second = store_.GetOrCreateItem(312, "1902");
    first.Text = "first";
    second.Text = "second";
    store_.SaveItem(first);
    store_.SaveItem(second);  // stored meanwhile: overwrites, no second row
    EXPECT_EQ(second.ID, first.ID);
    EXPECT_EQ(store_.FindItem(312, "1902")->Text, "second");
    EXPECT_EQ(db_->QueryValue("select count(*) from jc_sysoptinfo").AsInteger(), 1);
}

TEST_F(OptStoreTest, UserItemsAreApartFromSharedOnes) {
    auto shared = store_.GetOrCreateItem(311, "1903");
    shared.Text = "shared";
    store_.SaveItem(shared);
    // The user is part of the key: the shared item of the same type and key isn't offered as a
    // substitute, a new one is prepared.
    auto own = store_.GetOrCreateItem(311, "1903", kUser);
    EXPECT_FALSE(own.IsStored());
    own.Text = "own";
    store_.SaveItem(own);
    EXPECT_EQ(store_.FindItem(311, "1903")->Text, "shared");
    EXPECT_EQ(store_.FindItem(311, "1903", kUser)->Text, "own");
    EXPECT_EQ(store_.FindItem(311, "1903", kUser)->UserID, kUser);

    const auto all = store_.ItemsOfType(311);
    // ItemsOfType doesn't separate by user: the shared item and the user's own are both in the
    // list.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(store_.DeleteItem(311, "1903", kUser));
    // The result tells whether a row was removed, so a second delete is no error, just false.
    EXPECT_FALSE(store_.DeleteItem(311, "1903", kUser));
    EXPECT_FALSE(store_.FindItem(311, "1903", kUser).has_value());
    EXPECT_TRUE(store_.FindItem(311, "1903").has_value());
}

TEST_F(OptStoreTest, OptionObjectTravelsAsItsPersistedForm) {
    opttest::TLayout layout;
    layout.Data.PanelWidth = 240;
    layout.Data.Caption = "预算录入基类窗体系统设置";
    layout.Data.ColumnWidths = {80, 120};
    auto item = store_.GetOrCreateItem(311, "1903admin");
    item.SetObject(layout);
    EXPECT_EQ(item.BlobText, SaveObjectToHexStr(layout));
    store_.SaveItem(item);

    opttest::TLayout back;
    auto found = store_.FindItem(311, "1903admin");
    ASSERT_TRUE(found && found->HasObject());
    found->LoadObject(back);
    EXPECT_TRUE(back.SameData(layout));

    // A damaged blob is an error, not a crash.
    found->BlobText = found->BlobText.substr(0, found->BlobText.size() - 4);
    opttest::TLayout broken;
    EXPECT_THROW(found->LoadObject(broken), EStreamError);
    found->BlobText = "XYZ";
    EXPECT_THROW(found->LoadObject(broken), EStreamError);
}

TEST_F(OptStoreTest, PackagesReachTheItemsBySql) {
    auto item = store_.GetOrCreateItem(273, "GYSAndPriceIdentical");
    item.IntValue = 1;
    store_.SaveItem(item);
    for (const char* key : {"工资部门汇总表12A", "工资部门汇总表12B", "工资部门汇总表13A"}) {
        auto scheme = store_.GetOrCreateItem(568, key);
        store_.SaveItem(scheme);
    }
    // A second way to the same table, past the store. The texts depend on column names and on what
    // SaveItem writes: the key in StdCode, State 1, and the user ID as text in braceless form.
    TSqlConnection conn(db_);
    // The texts the packages run, as they are.
    EXPECT_EQ(conn.OpenValue("select IntValue from JC_SysOptInfo where StdCode='GYSAndPriceIdentical' and "
                             "InfoType=273 and State=1 and UserID='00000000-0000-0000-0000-000000000000' ")
                  .AsInteger(),
              1);
    // The pattern takes 12A and 12B and leaves 13A, hence 2 deleted and 1 remaining.
    EXPECT_EQ(conn.ExecuteSQL(" delete from jc_sysoptinfo where stdcode like '工资部门汇总表12%'"), 2);
    EXPECT_EQ(store_.ItemsOfType(568).size(), 1u);
    conn.ExecuteSQL("Delete From JC_SysOptInfo Where InfoType = 273");
    EXPECT_FALSE(store_.FindItem(273, "GYSAndPriceIdentical").has_value());
    // An item deleted by SQL after it was read is stored again on saving.
    auto stale = store_.GetOrCreateItem(568, "工资部门汇总表13A");
    ASSERT_TRUE(stale.IsStored());
    // The item still carries the ID of a row that is gone. An update by that ID alone would change
    // nothing and lose the text without an error.
    conn.ExecuteSQL("delete from jc_sysoptinfo where InfoType = 568");
    stale.Text = "again";
    store_.SaveItem(stale);
    EXPECT_EQ(store_.FindItem(568, "工资部门汇总表13A")->Text, "again");
}

TEST_F(OptStoreTest, TheContextsStoreStampsTheLoginUser) {
    // The unit has to be there before Login, which is given its RwID 1.
    db_->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '本级', -1)");
    TK8UIContext ctx(db_);
    ctx.Login(EncodeDate(2026, 1, 5), 1, "李四");
    auto& store = ctx.GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(298, "1906");
    store.SaveItem(item);
    // The name comes from the login; the item itself was never given one.
    EXPECT_EQ(store.FindItem(298, "1906")->UserName, "李四");
}
