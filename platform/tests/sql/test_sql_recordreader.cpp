// Forward-only record readers: the same rows, values and shape as a record
// set of the same query, the count on demand, texts of several statements,
// the errors, and table rows loaded from a reader.
#include <gtest/gtest.h>

#include "platform/data/tablelabel.h"
#include "platform/sql/sqldb.h"

namespace test_sql_recordreader {

using namespace platform;

namespace {

// A table of its own for loading rows (table 0x7E0F0, row class 0x7E01F001).
constexpr TQELTableLabelData kTable = {"RR_Rows", "读取行", 0x7E0F0, 0, 0, 0x7E01F001, 0, tkOther, 4, 0};
// SetUp inserts without a column list, so its five values must follow this order.
constexpr TQELColumnLabelData kColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"Name", "名称", "", "", 0, 0, 0, 8, 60, 0, 0, dtString, 0x12, {}},
    {"Amount", "金额", "", "", 0, 0, 0, 33, 0, 2, 0, dtCurrency, 0x10, {}},
    {"BillDate", "日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x11, {}},
    {"Flag", "标志", "", "", 0, 0, 0, 35, 0, 0, 0, dtBoolean, 0x10, {}},
};
constexpr TQELTableDef kTables[] = {{&kTable, kColumns}};
// Constructed during static initialisation, so the table is registered before a fixture opens its
// database. The count passed equals the number of entries in kTables.
const TTableCatalogueRegistrar kCatalogue(kTables, 1);

class SqlRecordReader : public ::testing::Test {
protected:
    // No statement here creates RR_Rows; SetUp relies on opening with the default options to have
    // made it from the registered definition.
    std::shared_ptr<TSqlDatabase> db = TSqlDatabase::Open(":memory:");
    TSqlConnection conn{db};

    // The tests rely on these exact rows: row 3 has a null name, even rows have the flag set, and
    // the amount is 10.25 times the key, so row 4 holds 41.
    void SetUp() override {
        for (int i = 1; i <= 5; ++i)
            conn.ExecuteSQL("insert into RR_Rows values (?, ?, ?, ?, ?)",
                            {i, i == 3 ? Variant() : Variant("名称" + std::to_string(i)), 10.25 * i,
                             Variant::FromDateTime(EncodeDate(2024, 1, i)), i % 2 == 0});
    }
};

// Steps a reader and a record set of the same query side by side. Keys above 1 in descending order
// give rows 5, 4, 3, 2, which include the null name of row 3.
TEST_F(SqlRecordReader, WalksTheRowsAndValuesOfTheRecordSet) {
    const char* sql = "select RwID, Name, Amount, BillDate, Flag, Name || '!' as Extra from RR_Rows where RwID > ? order by RwID desc";
    IQELRecordSet rs = conn.OpenRecordSet(sql, {1});
    TQELRecordReader rd = conn.OpenReader(sql, {1});
    // The loops below index both objects with the reader's count, so a mismatch has to end the
    // test.
    ASSERT_EQ(rd.FieldCount(), rs->FieldCount());
    for (int f = 0; f < rd.FieldCount(); ++f) {
        EXPECT_EQ(rd.FieldName(f), rs->FieldName(f));
        EXPECT_EQ(rd.FieldType(f), rs->FieldType(f));
        EXPECT_EQ(rd.FieldSize(f), rs->FieldSize(f));
    }
    // Names are found whatever their case, and indexes start at 0, so the sixth column is 5.
    // FindField answers -1 for an unknown name, where FieldByName raises.
    EXPECT_EQ(rd.FindField("extra"), 5);
    EXPECT_EQ(rd.FindField("none"), -1);
    EXPECT_THROW(rd.FieldByName("none"), EQELException);
    // Fetched once before the loop: the field object follows the reader, giving the current row's
    // value after each Next.
    const TQELRecordReaderField name = rd.FieldByName("NAME");
    int rows = 0;
    // The reader is already on its first row when opened and has no call to First; RecNo counts
    // from 0.
    for (rs->First(); !rd.Eof(); rd.Next(), rs->Next(), ++rows) {
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rd.RecNo(), rows);
        for (int f = 0; f < rd.FieldCount(); ++f) EXPECT_EQ(rd.Fields(f).Value(), rs->Fields(f).Value()) << f;
        EXPECT_EQ(name.IsNull(), rs->FieldByName("Name").IsNull());
        EXPECT_EQ(name.AsString(), rs->FieldByName("Name").AsString());
    }
    // Catches a reader that stops early, which the loop alone would not notice.
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(rd.RecordCount(), 4);
    EXPECT_THROW(rd.Cell(0), EQELException);  // no current row at the end
    rd.Next();                                 // nothing happens at the end
    EXPECT_TRUE(rd.Eof());
}

TEST_F(SqlRecordReader, CountsOnDemandWithoutMovingTheCursor) {
    // The text ends in a line comment on purpose: anything appended on the same line in order to
    // count the rows would be swallowed by it.
    TQELRecordReader rd = conn.OpenReader("select Name from RR_Rows where RwID <= ? -- to the end of the line", {4});
    EXPECT_EQ(rd.RecordCount(), 4);
    EXPECT_EQ(rd.Fields(0).AsString(), "名称1");
    rd.Next();
    // Counting again in mid-walk must give the full 4, not the rows left, and the next check shows
    // the cursor still on row 2.
    EXPECT_EQ(rd.RecordCount(), 4);
    EXPECT_EQ(rd.Fields(0).AsString(), "名称2");
}

TEST_F(SqlRecordReader, AnEmptyResultIsShapedAndAtItsEnd) {
    TQELRecordReader rd = conn.OpenReader("select RwID, Amount from RR_Rows where 1 = 0");
    EXPECT_TRUE(rd.Eof());
    EXPECT_EQ(rd.RecordCount(), 0);
    ASSERT_EQ(rd.FieldCount(), 2);
    // With no row to judge by, the type has to come from the column's declaration.
    EXPECT_EQ(rd.FieldType(1), dtCurrency);
}

// The parameter belongs to the update, and the select after it takes none. Row 2 reads x only if
// the update ran first, and both the count and the walk concern the select.
TEST_F(SqlRecordReader, ATextOfSeveralStatementsRunsWholeAndWalksItsLastRows) {
    TQELRecordReader rd =
        conn.OpenReader("update RR_Rows set Name = 'x' where RwID = ?; select RwID, Name from RR_Rows where RwID <= 2", {2});
    EXPECT_EQ(rd.RecordCount(), 2);
    std::vector<std::string> names;
    for (; !rd.Eof(); rd.Next()) names.push_back(rd.FieldByName("Name").AsString());
    EXPECT_EQ(names, (std::vector<std::string>{"名称1", "x"}));
}

// The first four texts fail on opening, before a row is read: an unknown table, a missing value, a
// surplus value and a statement that returns no rows.
TEST_F(SqlRecordReader, BadTextsParametersAndStatementsWithoutRowsRaise) {
    EXPECT_THROW(conn.OpenReader("select nothing from nowhere"), ESqlError);
    EXPECT_THROW(conn.OpenReader("select * from RR_Rows where RwID = ?"), ESqlError);
    EXPECT_THROW(conn.OpenReader("select * from RR_Rows", {1}), ESqlError);
    EXPECT_THROW(conn.OpenReader("delete from RR_Rows where RwID = 9"), ESqlError);
    // A value the engine cannot take as the column's type raises on reading it.
    TQELRecordReader rd = conn.OpenReader("select Name from RR_Rows where RwID = 1");
    // Opening succeeds here; the conversion on reading raises a different type, EConvertError.
    EXPECT_THROW(rd.Fields(0).AsInteger(), EConvertError);
}

TEST_F(SqlRecordReader, ReadersMoveAndTheMovedFromReaderIsAtItsEnd) {
    TQELRecordReader a = conn.OpenReader("select RwID from RR_Rows order by RwID");
    a.Next();
    // The move takes the position along, so b continues on row 2 instead of starting over.
    TQELRecordReader b = std::move(a);
    EXPECT_TRUE(a.Eof());  // NOLINT(bugprone-use-after-move): moved-from is at its end
    EXPECT_EQ(b.Fields(0).AsInteger(), 2);
    // A moved-from reader can be assigned a new one and used again.
    a = conn.OpenReader("select count(*) from RR_Rows");
    EXPECT_EQ(a.Fields(0).AsInteger(), 5);
}

// Loads the same six rows by three routes, a record set, a reader and a prepared statement, and
// takes the record set's result as the reference.
TEST_F(SqlRecordReader, TableRowsLoadFromAReaderAndAQueryAsFromARecordSet) {
    // An empty text in a number column reads as null; an empty name stays a value.
    conn.ExecuteSQL("insert into RR_Rows (RwID, Name, Amount, Flag) values (6, '', '', '1')");
    const auto& label = TableLabelByID(0x7E0F0);
    const std::string sql = BuildSelectAllSql(label, "A", "") + " order by A.RwID";
    TQELCollection fromSet, fromReader, fromQuery;
    label.LoadCacheItems(*conn.OpenRecordSet(sql), fromSet);
    TQELRecordReader rd = conn.OpenReader(sql);
    EXPECT_EQ(label.LoadCacheItems(rd, fromReader), 6);
    EXPECT_TRUE(rd.Eof());
    // The condition holds for each of the six keys once 1 is bound, so the rows match those of the
    // unfiltered text.
    TSqlStatement query = db->Prepare(BuildSelectAllSql(label, "A", "A.RwID >= ?") + " order by A.RwID");
    query.BindAll({1});
    EXPECT_EQ(label.LoadCacheItems(query, fromQuery), 6);
    ASSERT_EQ(fromSet.Count(), 6);
    // Counts are asserted before the loop, which uses one index on three collections; the order by
    // makes equal indexes mean the same row.
    ASSERT_EQ(fromReader.Count(), fromSet.Count());
    ASSERT_EQ(fromQuery.Count(), fromSet.Count());
    for (int i = 0; i < fromSet.Count(); ++i) {
        EXPECT_TRUE(fromReader.ItemAs<TK8CacheItem>(i).SameValues(fromSet.ItemAs<TK8CacheItem>(i))) << i;
        EXPECT_TRUE(fromQuery.ItemAs<TK8CacheItem>(i).SameValues(fromSet.ItemAs<TK8CacheItem>(i))) << i;
    }
    // Index 2 is the row with RwID 3, whose name is a true null, unlike the empty name at index 5.
    EXPECT_TRUE(fromReader.ItemAs<TK8CacheItem>(2).FieldByName("Name").IsNull());
    auto& last = fromQuery.ItemAs<TK8CacheItem>(5);
    EXPECT_TRUE(last.FieldByName("Amount").IsNull());
    EXPECT_FALSE(last.FieldByName("Name").IsNull());
    EXPECT_TRUE(last.FieldByName("Flag").AsBoolean());
    EXPECT_DOUBLE_EQ(fromQuery.ItemAs<TK8CacheItem>(3).FieldByName("Amount").AsFloat(), 41.0);
    // A value the column cannot take stops the load naming the field and its
    // table by the captions a person reads, and what the field takes.
    const std::pair<const char*, const char*> stored[] = {
        {"update RR_Rows set Amount = 'abc' where RwID = 4", "字段“金额”（读取行）应填金额："},
    };
    for (const auto& [update, said] : stored) {
        conn.ExecuteSQL(update);
        // Binding again prepares the same statement for another run, which now meets the changed
        // amount.
        query.BindAll({1});
        TQELCollection bad;
        try {
            label.LoadCacheItems(query, bad);
            ADD_FAILURE() << "loaded";
        } catch (const EConvertError& e) {
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with the expected words.
            EXPECT_EQ(std::string(e.what()).rfind(said, 0), 0u) << e.what();
            EXPECT_EQ(std::string(e.what()).find("RR_Rows"), std::string::npos) << e.what();
        }
    }
    // A record at the end loads nothing: it raises.
    const TQELFieldsInfoCache cache(label.Info(), rd);
    // The reader has been at its end since the load above, so there is no current row to fill the
    // new item from.
    EXPECT_THROW(cache.LoadCacheItem(rd, label.CreateEmptyCacheItem(fromReader)), EQELException);
}

}  // namespace

}  // namespace test_sql_recordreader
