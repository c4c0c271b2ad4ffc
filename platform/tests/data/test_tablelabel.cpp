// Table labels: registration, loading, columns, DDL, row identifiers and
// loading rows from record sets. Table IDs 0x7E0xx and class IDs 0x7E01xxxx
// belong to these tests.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/data/platformtables.h"
#include "platform/sql/sqldb.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/testing/headdetail.h"
#include "platform/testing/tempdir.h"

namespace test_tablelabel {

using namespace platform;

namespace {

// The test kit's head and detail tables (a column of every type the catalogues use).
const platform::testing::THeadDetailTables kSet("TL", 0x7E000, 0x7E010001);
const std::span<const TQELTableDef> kTables = kSet.Defs();
const TQELTableLabelData& kHead = kSet.Head();
const std::span<const TQELColumnLabelData> kHeadColumns = platform::testing::THeadDetailTables::HeadColumns();
const std::span<const TQELColumnLabelData> kItemColumns = kSet.ItemColumns();
constexpr ClassID kService = 0x7E000010;

class TableLabelTest : public ::testing::Test {
protected:
    TableLabelTest() : registrar_(kTables, 70052306, kService) {}

    const TQELDBTableLabel& Head() { return TableLabelByID(0x7E000); }

    std::shared_ptr<TSqlDatabase> OpenDb() { return TSqlDatabase::Open(":memory:"); }

    TTableCatalogueRegistrar registrar_;
};

}  // namespace

TEST_F(TableLabelTest, RegistersLabelAndRowClassesUnderTheirIDsAndNames) {
    const auto label = BaseRegistry().Find(0x7E010000);
    const auto row = BaseRegistry().Find(0x7E010001);
    ASSERT_TRUE(label && row);
    EXPECT_STREQ(label->Name, "TK8_DBtblb_TL_Head");
    EXPECT_STREQ(row->Name, "TK8CacheItemTL_Head");
    EXPECT_STREQ(BaseRegistry().Find(0x7E010002)->Name, "TK8_DBtblb_TL_Item");
    EXPECT_STREQ(BaseRegistry().Find(0x7E010003)->Name, "TK8CacheItemTL_Item");

    // Both classes can be created from their class IDs alone, bound to their table.
    auto labelObj = BaseRegistry().Create(0x7E010002);
    auto* asLabel = dynamic_cast<TQELDBTableLabel*>(labelObj.get());
    ASSERT_NE(asLabel, nullptr);
    EXPECT_EQ(asLabel->DefineClassID(), 0x7E010002u);
    EXPECT_EQ(asLabel->GetCacheItemClass(), 0x7E010003u);
    EXPECT_EQ(asLabel->ColumnCount(), 3);
    auto rowObj = BaseRegistry().Create(0x7E010001);
    auto* asRow = dynamic_cast<TK8CacheItem*>(rowObj.get());
    ASSERT_NE(asRow, nullptr);
    EXPECT_EQ(asRow->GetTableID(), 0x7E000u);
    EXPECT_STREQ(asRow->ClassName(), "TK8CacheItemTL_Head");

    EXPECT_GE(GetTblbStructVrsnMax(), 70052306u);
    ASSERT_EQ(TableLabelsOfService(kService).size(), 2u);
    EXPECT_STREQ(TableLabelsOfService(kService)[0]->TableName(), "TL_Head");
    EXPECT_STREQ(TableLabelsOfService(kService)[1]->TableName(), "TL_Item");
}

TEST_F(TableLabelTest, UnregisteringTheLastRegistrationRemovesClassesAndLabels) {
    {
        TTableCatalogueRegistrar again(kTables, 1, kService);  // a unit loaded twice counts up
        EXPECT_NE(TableLabelOfID(0x7E001), nullptr);
    }
    EXPECT_NE(TableLabelOfID(0x7E001), nullptr);  // the fixture's registration still holds
    UnregisterTableCatalogue(kTables);
    EXPECT_EQ(TableLabelOfID(0x7E001), nullptr);
    EXPECT_FALSE(BaseRegistry().Contains(0x7E010000));
    EXPECT_FALSE(BaseRegistry().Contains(0x7E010003));
    RegisterTableCatalogue(kTables, 1, kService);  // for the fixture's destructor
}

TEST_F(TableLabelTest, ConflictingCatalogueRegistersNothing) {
    // A new table whose ID is in use by another descriptor, after a table that would be new.
    static constexpr TQELTableLabelData fresh = {"TL_Fresh", "新表", 0x7E002, 0, 0, 0x7E010005, 0, tkOther, 4, 0};
    static constexpr TQELTableLabelData clash = {"TL_Clash", "冲突", 0x7E000, 0, 0, 0x7E010007, 0, tkOther, 4, 0};
    const TQELTableDef tables[] = {{&fresh, kItemColumns}, {&clash, kItemColumns}};
    EXPECT_THROW(RegisterTableCatalogue(tables, 1), EQELException);
    EXPECT_EQ(TableLabelOfID(0x7E002), nullptr);
    EXPECT_FALSE(BaseRegistry().Contains(0x7E010004));

    // A row class ID already held by another table.
    static constexpr TQELTableLabelData sameClass = {"TL_Same", "同类", 0x7E003, 0, 0, 0x7E010003, 0, tkOther, 4, 0};
    const TQELTableDef sameTables[] = {{&sameClass, kItemColumns}};
    EXPECT_THROW(RegisterTableCatalogue(sameTables, 1), EQELException);
    EXPECT_EQ(TableLabelOfID(0x7E003), nullptr);
}

TEST(TableLabel, RowSetTablesHaveTheBusinessRowSetLabel) {
    constexpr TQELTableLabelData kBalance = {"TL_Balance", "余额", 0x7E020, 0, 0, 0x7E020001, 0, tkCube, 4, 0};
    constexpr TQELColumnLabelData kBalanceColumns[] = {
        {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
        {"SubRelID", "下级关系", "0", "", 0, 0, 0, 2, 0, 0, 0, dtInteger, 0x10, {}},
    };
    const TQELTableDef tables[] = {{&kBalance, kBalanceColumns}};
    TTableCatalogueRegistrar registrar(tables, 1, kService);
    EXPECT_TRUE(IsCubeLabel(TableLabelByID(0x7E020)));
    EXPECT_STREQ(CubeLabelClassName, "TK8_DBtblb_Cube");
    TTableCatalogueRegistrar heads(kTables, 1, kService);
    EXPECT_FALSE(IsCubeLabel(TableLabelByID(0x7E000)));
}

TEST(TableLabel, BadDescriptorsAreRefusedNamingTheTable) {
    struct Case {
        const char* what;
        TQELColumnLabelData second;
    };
    const Case cases[] = {
        {"duplicate column ID", {"Other", "", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x10, {}}},
        {"duplicate name", {"rwid", "", "", "", 0, 0, 0, 33, 0, 0, 0, dtInteger, 0x10, {}}},
        {"unknown type", {"Other", "", "", "", 0, 0, 0, 33, 0, 0, 0, 13, 0x10, {}}},
        {"default not a literal", {"Other", "", "1; drop table x", "", 0, 0, 0, 33, 0, 0, 0, dtString, 0x10, {}}},
        {"unterminated text default", {"Other", "", "'N", "", 0, 0, 0, 33, 0, 0, 0, dtString, 0x10, {}}},
        {"name not an identifier", {"Bad Name", "", "", "", 0, 0, 0, 33, 0, 0, 0, dtString, 0x10, {}}},
    };
    static constexpr TQELTableLabelData table = {"TL_Bad", "坏表", 0x7E004, 0, 0, 0x7E010009, 0, tkOther, 4, 0};
    for (const Case& c : cases) {
        const TQELColumnLabelData columns[] = {{"RwID", "", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
                                               c.second};
        const TQELTableDef def[] = {{&table, columns}};
        try {
            RegisterTableCatalogue(def, 1);
            ADD_FAILURE() << c.what << " accepted";
            UnregisterTableCatalogue(def);
        } catch (const EQELException& e) {
            EXPECT_NE(std::string(e.what()).find("TL_Bad"), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(TableLabelOfID(0x7E004), nullptr) << c.what;
    }
}

TEST_F(TableLabelTest, LoadDefaultInfoAssignsTableDataThenHandsEveryColumnOnceInOrder) {
    TQELDBTableLabel label(Head().Info());
    EXPECT_EQ(label.TableID(), 0u);  // empty until loaded
    std::vector<int> positions;
    label.LoadDefaultInfo([&](TQELDBColumnLabel& column, const TQELColumnLabelData& d) {
        EXPECT_EQ(label.TableID(), 0x7E000u) << "table data comes before the columns";
        EXPECT_EQ(&d, &kHeadColumns[column.Index()]);
        positions.push_back(column.Index());
        column.AssignColumnData(d);
    });
    std::vector<int> expected(std::size(kHeadColumns));
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = int(i);
    EXPECT_EQ(positions, expected);
    EXPECT_STREQ(label.TableName(), "TL_Head");
    EXPECT_STREQ(label.Caption(), "测试单据");
    EXPECT_EQ(label.Kind(), tkBill);
    EXPECT_EQ(&label.DefaultTableInfo(), &kHead);
}

TEST_F(TableLabelTest, ColumnsByPositionIDAndName) {
    const auto& label = Head();
    ASSERT_EQ(label.GetColumns().size(), std::size(kHeadColumns));
    const TQELDBColumnLabel* org = label.FindColumnLabel(11);
    ASSERT_NE(org, nullptr);
    EXPECT_STREQ(org->Name(), "OrgID");
    EXPECT_EQ(org->RefTableID(), tbl_OrgUnit);
    EXPECT_EQ(org->RefColumnID(), 1);
    EXPECT_EQ(org->LinkGroup(), 1);
    EXPECT_EQ(org->Flags(), 0x13);
    EXPECT_TRUE(org->HasFlag(cfRequired));
    EXPECT_EQ(&org->Owner(), &label);
    EXPECT_STREQ(label.Columns(7).DefaultValue(), "'N'");
    EXPECT_EQ(label.FindColumnLabel(99), nullptr);
    EXPECT_EQ(label.FindColumnLabelByName("orgname"), &label.Columns(11));
    EXPECT_EQ(label.FindColumnLabelByName("Nope"), nullptr);
    EXPECT_THROW(label.Columns(12), EQELException);

    EXPECT_EQ(TableLabelOfName("tl_item"), TableLabelOfID(0x7E001));
    EXPECT_EQ(TableLabelOfName("TL_None"), nullptr);
    EXPECT_THROW(TableLabelByID(0x7EFFF), EQELException);
}

TEST_F(TableLabelTest, CreateTableSqlFromTheDescriptors) {
    EXPECT_EQ(CreateTableSql(kTables[1]),
              "create table if not exists TL_Item (\n"
              "  RwID INTEGER PRIMARY KEY,\n"
              "  MstrID INTEGER,\n"
              "  Name VARCHAR(60)\n"
              ")");
    const std::string head = Head().CreateTableSql();
    // Required columns with a default are NOT NULL; without one they are not.
    EXPECT_NE(head.find("Mark VARCHAR(1) NOT NULL DEFAULT 'N'"), std::string::npos) << head;
    EXPECT_NE(head.find("ZTYear INTEGER NOT NULL DEFAULT 0"), std::string::npos) << head;
    EXPECT_NE(head.find("OrgID INTEGER,"), std::string::npos) << head;
    EXPECT_NE(head.find("Level INTEGER DEFAULT -1"), std::string::npos) << head;
}

// A registered table keeps one form of a date in its date columns, whichever
// form a statement wrote (the engine would keep '20240702' as a number, which
// sorts before every date and is missed by a comparison with a date), keeps
// the program's day counts and refuses a text that is no date.
TEST_F(TableLabelTest, RegisteredDateColumnsKeepOneFormOfADate) {
    auto db = OpenDb();
    db->ExecScript(Head().CreateTableSql());
    TSqlConnection conn(db, stSQLServer);
    conn.ExecuteSQL("insert into TL_Head (RwID, BillDate) values (1, '20240702')");
    conn.ExecuteSQL("insert into TL_Head (RwID, BillDate) values (2, '2024-6-30')");
    conn.ExecuteSQL("insert into TL_Head (RwID) values (3)");  // the default day 0: no date
    conn.ExecuteSQL("insert into TL_Head (RwID, BillDate) values (4, '2024/07/01 08:00')");
    conn.ExecuteSQL("update TL_Head set BillDate = 20240703 where RwID = 3");
    const auto rows = [&](const std::string& sql) {
        std::string out;
        IQELRecordSet rs = conn.OpenRecordSet(sql);
        for (rs->First(); !rs->Eof(); rs->Next()) out += (out.empty() ? "" : ";") + rs->Fields(0).AsString();
        return out;
    };
    EXPECT_EQ(rows("select BillDate from TL_Head order by RwID"),
              "2024-07-02;2024-06-30;2024-07-03;2024-07-01 08:00:00");
    EXPECT_EQ(rows("select RwID from TL_Head where BillDate >= '2024-07-01' order by BillDate"), "4;1;3");
    conn.ExecuteSQL("insert into TL_Head (RwID, BillDate) values (5, 0)");
    EXPECT_EQ(rows("select RwID from TL_Head order by BillDate"), "5;2;4;1;3");
    EXPECT_THROW(conn.ExecuteSQL("insert into TL_Head (RwID, BillDate) values (6, 'abc')"), ESqlError);
    EXPECT_THROW(conn.ExecuteSQL("update TL_Head set BillDate = '2024-02-30' where RwID = 1"), ESqlError);
    EXPECT_EQ(rows("select count(*) from TL_Head"), "5");
    EXPECT_EQ(rows("select BillDate from TL_Head where RwID = 1"), "2024-07-02");
}

TEST_F(TableLabelTest, SelectAllListsEveryColumnWithTheAlias) {
    const auto& item = *TableLabelOfID(0x7E001);
    EXPECT_EQ(BuildSelectAllSql(item, "A", " 1 = 0 "), "select A.RwID, A.MstrID, A.Name from TL_Item A where  1 = 0 ");
    EXPECT_EQ(BuildSelectAllSql(item, "", ""), "select RwID, MstrID, Name from TL_Item");
}

TEST_F(TableLabelTest, TableAcceptsAndReturnsEveryColumnType) {
    auto db = OpenDb();  // registered tables are created on open
    ASSERT_TRUE(db->TableExists("TL_Head"));
    const auto& label = Head();
    auto row = label.CreateEmptyCacheItem();
    auto v = row->CreateCacheItemVisitor();
    v.FieldByColumnID(1).SetAsInteger(7);
    v.GetField("BillCode").SetAsString("单-001 'quoted' --");
    v.GetField("Amount").SetAsCurrency(StrToCurr("1234.5678"));
    v.GetField("Qty").SetAsFloat(2.75);
    v.GetField("BillDate").SetAsDateTime(EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 0));
    v.GetField("Flag").SetAsBoolean(true);
    v.GetField("Memo").SetAsString(std::string(5000, 'x'));
    v.GetField("Level").SetAsInteger(-3);
    v.GetField("ZTYear").SetAsInteger(2024);
    v.GetField("OrgID").SetAsInteger(-2147483647 - 1);
    label.InsertCacheItem(*db, *row);  // Mark and OrgName stay null: defaults apply

    TSqlConnection conn(db);
    auto rs = conn.OpenRecordSet(BuildSelectAllSql(label, "A", "A.RwID = 7"));
    ASSERT_EQ(rs->RecordCount(), 1);
    TQELCollection rows;
    ASSERT_EQ(label.LoadCacheItems(*rs, rows), 1);
    auto& back = rows.ItemAs<TK8CacheItem>(0);
    auto b = back.CreateCacheItemVisitor();
    EXPECT_EQ(b.GetField("RwID").AsInteger(), 7);
    EXPECT_EQ(b.GetField("BillCode").AsString(), "单-001 'quoted' --");
    EXPECT_EQ(b.GetField("Amount").AsCurrency(), StrToCurr("1234.5678"));
    EXPECT_DOUBLE_EQ(b.GetField("Qty").AsFloat(), 2.75);
    EXPECT_EQ(DateTimeToIso(b.GetField("BillDate").AsDateTime()), "2024-02-29 13:05:09");
    EXPECT_TRUE(b.GetField("Flag").AsBoolean());
    EXPECT_EQ(b.GetField("Memo").AsString().size(), 5000u);
    EXPECT_EQ(b.GetField("Mark").AsString(), "N");       // the default
    EXPECT_TRUE(b.GetField("OrgName").IsNull());          // no default: stays null
    EXPECT_EQ(b.GetField("Level").AsInteger(), -3);
    EXPECT_EQ(b.GetField("OrgID").AsInteger(), -2147483647 - 1);
    row->FieldByName("Mark").SetAsString("N");
    back.FieldByName("OrgName").Clear();
    EXPECT_TRUE(back.SameValues(*row));
}

TEST_F(TableLabelTest, RowInserterKeepsOneStatementPerShapeAndReadsEachRowsDefaults) {
    auto db = OpenDb();
    const auto& label = Head();
    // Rows of three shapes, interleaved: every row gets its own defaults
    // back, whichever statement inserted it before.
    struct Case {
        int32_t id;
        const char* mark;  // nullptr: left empty
        std::optional<int32_t> level;
        const char* storedMark;
        int32_t storedLevel;
    } cases[] = {
        {1, nullptr, std::nullopt, "N", -1}, {2, "Y", 5, "Y", 5},  {3, nullptr, 7, "N", 7},
        {4, nullptr, std::nullopt, "N", -1}, {5, "Z", 9, "Z", 9},  {6, nullptr, 0, "N", 0},
    };
    TQELRowInserter inserter(*db, label);
    std::vector<std::unique_ptr<TK8CacheItem>> rows;
    for (const Case& c : cases) {
        auto row = label.CreateEmptyCacheItem();
        row->FieldByColumnID(1).SetAsInteger(c.id);
        row->FieldByName("BillCode").SetAsString("单-" + std::to_string(c.id) + " 'q'");
        row->FieldByName("Flag").SetAsBoolean(c.id % 2 == 0);
        if (c.mark) row->FieldByName("Mark").SetAsString(c.mark);
        if (c.level) row->FieldByName("Level").SetAsInteger(*c.level);
        inserter.InsertReadingDefaults(*row);
        SCOPED_TRACE(c.id);
        EXPECT_EQ(row->FieldByName("Mark").AsString(), c.storedMark);
        EXPECT_EQ(row->FieldByName("Level").AsInteger(), c.storedLevel);
        EXPECT_EQ(row->FieldByName("ZTYear").AsInteger(), 0);
        EXPECT_TRUE(row->FieldByName("OrgName").IsNull());  // no default: stays empty
        rows.push_back(std::move(row));
    }
    // What the rows hold is what is stored.
    auto rs = db->Query(BuildSelectAllSql(label, "A", "") + " order by A.RwID");
    TQELCollection stored;
    ASSERT_EQ(label.LoadCacheItems(*rs, stored), int(std::size(cases)));
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(stored.ItemAs<TK8CacheItem>(int(i)).SameValues(*rows[i])) << cases[i].id;

    // Insert alone leaves the row as it was; a row of another table is
    // refused with both tables named, and nothing of it is stored.
    auto plain = label.CreateEmptyCacheItem();
    plain->FieldByColumnID(1).SetAsInteger(20);
    inserter.Insert(*plain);
    EXPECT_TRUE(plain->FieldByName("Mark").IsNull());
    EXPECT_EQ(db->QueryValue("select Mark from TL_Head where RwID = 20").AsString(), "N");
    auto item = TableLabelOfID(0x7E001)->CreateEmptyCacheItem();
    item->FieldByColumnID(1).SetAsInteger(21);
    try {
        inserter.Insert(*item);
        ADD_FAILURE() << "inserted";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "表 TL_Head 不能保存表 TL_Item 的数据行。");
    }
    EXPECT_EQ(db->QueryValue("select count(*) from TL_Item").AsInt64(), 0);
}

TEST_F(TableLabelTest, RowsLoadFromARecordSetByFieldName) {
    auto rs = TQELRecordSet::Create();
    rs->AddField("extra", dtString);
    rs->AddField("name", dtString);  // case differs from the column
    rs->AddField("RWID", dtInteger);
    rs->AddField("Name", dtString);  // a second field of the same name: the first wins
    rs->AppendRow(std::vector<Variant>{Variant("x"), Variant("甲"), Variant(int32_t(1)), Variant("ignored")});
    rs->AppendRow(std::vector<Variant>{Variant("y"), Variant(), Variant(int32_t(2)), Variant("ignored")});
    const auto& label = *TableLabelOfID(0x7E001);
    auto cache = label.BuildFieldsInfoCache(*rs);
    EXPECT_EQ(cache.MatchedCount(), 2);
    TQELCollection rows;
    for (rs->First(); !rs->Eof(); rs->Next()) cache.LoadCacheItem(*rs, label.CreateEmptyCacheItem(rows));
    ASSERT_EQ(rows.Count(), 2);
    auto& first = rows.ItemAs<TK8CacheItem>(0);
    EXPECT_EQ(first.FieldByName("Name").AsString(), "甲");
    EXPECT_EQ(first.FieldByColumnID(1).AsInteger(), 1);
    EXPECT_TRUE(first.FieldByName("MstrID").IsNull());  // no field for it
    EXPECT_TRUE(rows.ItemAs<TK8CacheItem>(1).FieldByName("Name").IsNull());

    // A value that does not read as its column's type names the field and
    // its table by their captions, and what the field takes.
    auto bad = TQELRecordSet::Create();
    bad->AddField("MstrID", dtString);
    bad->AppendRow(std::vector<Variant>{Variant("abc")});
    auto row = label.CreateEmptyCacheItem();
    try {
        label.BuildFieldsInfoCache(*bad).LoadCacheItem(*bad, 0, *row);
        ADD_FAILURE() << "loaded";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("字段“表头ID”（测试明细）应从列表中选择一项（不是输入名称）：", 0), 0u) << e.what();
        EXPECT_EQ(std::string(e.what()).find("TL_Item"), std::string::npos) << e.what();
    }
    // An empty text in a column of another type reads as null (a '' default on a date column).
    auto empty = TQELRecordSet::Create();
    empty->AddField("MstrID", dtString);
    empty->AppendRow(std::vector<Variant>{Variant("")});
    row->FieldByName("MstrID").SetAsInteger(5);
    label.BuildFieldsInfoCache(*empty).LoadCacheItem(*empty, 0, *row);
    EXPECT_TRUE(row->FieldByName("MstrID").IsNull());
    // Rows of another table are refused.
    auto other = Head().CreateEmptyCacheItem();
    EXPECT_THROW(cache.LoadCacheItem(*rs, 0, *other), EQELException);
}

TEST_F(TableLabelTest, NewRowIDCountsInQelIdsAndStaysAboveExistingRows) {
    auto db = OpenDb();
    const auto& label = *TableLabelOfID(0x7E001);
    EXPECT_EQ(label.NewRowID(*db), 1);
    EXPECT_EQ(label.NewRowID(*db, 5), 2);  // 2..6
    EXPECT_EQ(label.NewRowID(*db), 7);
    // Rows written by other code with max + 1 are not handed out again.
    db->Execute("insert into TL_Item (RwID, Name) values (40, 'x')");
    EXPECT_EQ(label.NewRowID(*db), 41);
    // The counter row is kept in upper case and found whatever the case of the query.
    EXPECT_EQ(db->QueryValue("select id from qel_ids where TableName = 'TL_ITEM' and IDColumn = 'RwID'").AsInt64(), 41);
    EXPECT_EQ(db->QueryValue("select count(*) from qel_ids where TableName = 'tl_item'").AsInt64(), 1);
    EXPECT_THROW(label.NewRowID(*db, 0), EQELException);
}

// Two connections on one file hand out identifiers from one counter: what a
// connection knows of the counter inside a transaction is forgotten when the
// transaction ends, so the other's identifiers are never given again; a
// transaction rolled back gives its identifiers back.
TEST_F(TableLabelTest, NewRowIDsStayUniqueAcrossConnectionsAndTransactions) {
    platform::testing::TTempDir dir("k8_rowids_");
    const std::string file = (dir.path / "ids.db").string();
    auto a = TSqlDatabase::Open(file);
    auto b = TSqlDatabase::Open(file);
    const auto& label = *TableLabelOfID(0x7E001);
    std::vector<int32_t> given;
    given.push_back(label.NewRowID(*a));  // 1
    given.push_back(label.NewRowID(*b));  // 2
    {
        TSqlDatabase::Transaction tx(*a);
        for (int i = 0; i < 3; ++i) given.push_back(label.NewRowID(*a));  // 3, 4, 5 inside one transaction
        given.push_back(label.NewRowID(*a, 4));                          // 6..9
        tx.Commit();
    }
    given.push_back(label.NewRowID(*b));  // 10: b saw a's commit
    {
        TSqlDatabase::Transaction tx(*a);
        given.push_back(label.NewRowID(*a));  // 11, not what a knew before b took 10
        tx.Commit();
    }
    {
        TSqlDatabase::Transaction tx(*b);
        EXPECT_EQ(label.NewRowID(*b), 12);
        tx.Rollback();  // 12 was never given
    }
    {
        TSqlDatabase::Transaction tx(*b);
        TSqlDatabase::Transaction inner(*b);
        EXPECT_EQ(label.NewRowID(*b), 12);
        inner.Rollback();
        given.push_back(label.NewRowID(*b));  // 12 again: the savepoint gave it back
        tx.Commit();
    }
    given.push_back(label.NewRowID(*a));  // 13
    EXPECT_EQ(given, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 10, 11, 12, 13}));
    EXPECT_EQ(a->QueryValue("select id from qel_ids where TableName = 'TL_ITEM'").AsInt64(), 13);
    // Rows another connection wrote inside the same run are not handed out again.
    {
        TSqlDatabase::Transaction tx(*a);
        EXPECT_EQ(label.NewRowID(*a), 14);
        a->Execute("insert into TL_Item (RwID, Name) values (20, 'x')");
        EXPECT_EQ(label.NewRowID(*a), 21);
        tx.Commit();
    }
    b->Execute("insert into TL_Item (RwID, Name) values (30, 'y')");
    EXPECT_EQ(label.NewRowID(*a), 31);
}

TEST_F(TableLabelTest, PlatformTablesAreRegisteredAndCreated) {
    const TQELDBTableLabel* org = TableLabelOfID(tbl_OrgUnit);
    ASSERT_NE(org, nullptr);
    EXPECT_STREQ(org->TableName(), "Sys_OrgUnit");
    EXPECT_STREQ(org->ClassName(), "TK8_DBtblb_Sys_OrgUnit");
    EXPECT_STREQ(BaseRegistry().Find(org->GetCacheItemClass())->Name, "TK8CacheItemSys_OrgUnit");
    for (int16_t id : {1, 6, 7, 8, 9, 33, 34, 78}) EXPECT_NE(org->FindColumnLabel(id), nullptr) << id;
    EXPECT_STREQ(org->FindColumnLabel(9)->Name(), "LEVEL");
    for (uint32_t id : {tbl_EnumDict, tbl_IndustryType, tbl_SecrecyLevel}) EXPECT_NE(TableLabelOfID(id), nullptr);

    auto db = OpenDb();
    for (const char* t : {"Sys_OrgUnit", "JC_EnumDict", "Jc_IndustryType", "JC_SecrecyLevel", "jc_sysoptinfo",
                          "jc_billformat", "qel_ids", "Sys_OperationLog", "sys_blobreport"})
        EXPECT_TRUE(db->TableExists(t)) << t;
    // The quoted upper-case form the packages' SQL uses reaches the level column.
    db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '本级', -1)");
    TSqlConnection conn(db);
    EXPECT_EQ(conn.OpenValue("select count(*) from sys_orgunit where \"LEVEL\" < 0").AsInteger(), 1);
}

}  // namespace test_tablelabel
