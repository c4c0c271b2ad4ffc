// Record sets: shape, cursor, and the readers on every column type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/core/format.h"
#include "platform/sql/sqldb.h"

namespace test_sql_recordset {

using namespace platform;

namespace {

// googletest builds a new fixture object for each test, so tables created through db in one test
// are not there in the next. The order of the members matters: conn is constructed from db and
// must be declared after it.
class SqlRecordSet : public ::testing::Test {
protected:
    std::shared_ptr<TSqlDatabase> db = TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    TSqlConnection conn{db};
    // The leap day, two seconds before midnight: the time part is 86398/86400 of a day, a fraction
    // that binary floating point cannot hold exactly. Tests therefore compare it with
    // EXPECT_DOUBLE_EQ.
    const TDateTime when = EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 58, 0);
    const TGUID guid = StringToGUID("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");

    // One column per data type, declared as the table labels declare them;
    // a row of values and a row of nulls.
    IQELRecordSet EveryType() {
        std::string ddl = "create table every (";
        // The order here is a contract with two other places: the values inserted below and the
        // expected array in ReadersOnEveryColumnType. A type added or moved here has to be added
        // or moved there too.
        const TQELDataType types[] = {dtBoolean,  dtFixedString, dtBytes,    dtSmallInt, dtInteger,
                                      dtLargeInt, dtDateTime,    dtFloat,    dtCurrency, dtGuidText,
                                      dtString,   dtWideMemo,    dtMemo};
        // A column is named after the number of its type, so a test can find it by type whatever
        // its position. The size 20 is passed for every type, and FieldSize is later checked
        // against it on the string column.
        for (size_t i = 0; i < std::size(types); ++i)
            ddl += (i ? ", c" : "c") + std::to_string(int(types[i])) + " " + SqlDeclTypeOf(types[i], 20);
        db->ExecScript(ddl + ")");
        // Twelve parameters fill thirteen columns, because the bytes are written as a blob literal
        // in the SQL. The values sit at edges: 2147483647 is the largest 32-bit integer, and
        // 9007199254740993 is 2^53 + 1, which changes if it passes through a double.
        conn.ExecuteSQL("insert into every values (?, ?, x'00ff', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {true, "F", int32_t(-12), int32_t(2147483647), int64_t(9007199254740993), Variant::FromDateTime(when),
                         1.25, Currency::FromRaw(123456781234), ChangeGuidToStr(stOracle, guid), "文本 text",
                         std::string(3000, 'w'), "memo"});
        conn.ExecuteSQL("insert into every (c0) values (null)");
        // The expression is 0 for the row of values and 1 for the row of nulls, so the values come
        // first. The tests walk the cursor relying on that order.
        return conn.OpenRecordSet("select * from every order by c0 is null");
    }
};

TEST_F(SqlRecordSet, ReadersOnEveryColumnType) {
    IQELRecordSet rs = EveryType();
    ASSERT_EQ(rs->RecordCount(), 2);
    // An assertion rather than an expectation: the loop below indexes the thirteen entries of
    // expected by field number, so a wrong count has to stop the test here.
    ASSERT_EQ(rs->FieldCount(), 13);
    const TQELDataType expected[] = {dtBoolean,  dtFixedString, dtBytes,    dtSmallInt, dtInteger,
                                     dtLargeInt, dtDateTime,    dtFloat,    dtCurrency, dtGuidText,
                                     dtString,   dtWideMemo,    dtMemo};
    for (int i = 0; i < rs->FieldCount(); ++i) {
        SCOPED_TRACE(rs->FieldName(i));
        EXPECT_EQ(rs->Fields(i).DataType(), expected[i]);
        EXPECT_EQ(rs->FieldName(i), "c" + std::to_string(int(expected[i])));
    }
    // Field 10 is the dtString column; its size comes back from the declaration that SqlDeclTypeOf
    // wrote with 20.
    EXPECT_EQ(rs->FieldSize(10), 20);

    // Looks a column up by type. The columns are created with a small c and asked for with a
    // capital C, so each lookup also relies on names matching regardless of case.
    auto f = [&](TQELDataType t) { return rs->FieldByName("C" + std::to_string(int(t))); };
    EXPECT_TRUE(f(dtBoolean).AsBoolean());
    EXPECT_EQ(f(dtBoolean).AsInteger(), 1);
    EXPECT_FALSE(f(dtFixedString).AsBoolean());
    EXPECT_EQ(f(dtFixedString).AsString(), "F");
    // The length is given because the first byte is zero; built from the literal alone, the
    // expected string would be empty.
    EXPECT_EQ(f(dtBytes).AsString(), std::string("\x00\xff", 2));
    EXPECT_EQ(f(dtSmallInt).AsInteger(), -12);
    EXPECT_EQ(f(dtSmallInt).AsFloat(), -12.0);
    EXPECT_EQ(f(dtSmallInt).AsString(), "-12");
    EXPECT_EQ(f(dtInteger).AsInteger(), 2147483647);
    EXPECT_EQ(f(dtLargeInt).AsInt64(), int64_t(9007199254740993));
    // The value needs more than 32 bits, so the narrower reader raises instead of returning a
    // truncated number.
    EXPECT_THROW(f(dtLargeInt).AsInteger(), EConvertError);
    EXPECT_DOUBLE_EQ(f(dtDateTime).AsDateTime(), when);
    EXPECT_EQ(f(dtDateTime).AsString(), "2024-02-29 23:59:58");
    EXPECT_EQ(f(dtFloat).AsFloat(), 1.25);
    EXPECT_EQ(f(dtFloat).AsString(), "1.25");
    EXPECT_EQ(f(dtFloat).AsInteger(), 1);
    // A raw Currency counts ten-thousandths, so 1.25 is 12500, and the 123456781234 stored above
    // is 12345678.1234.
    EXPECT_EQ(f(dtFloat).AsCurrency(), Currency::FromRaw(12500));
    EXPECT_EQ(f(dtCurrency).AsCurrency(), Currency::FromRaw(123456781234));
    EXPECT_DOUBLE_EQ(f(dtCurrency).AsFloat(), 12345678.1234);
    EXPECT_EQ(f(dtGuidText).AsGUID(), guid);
    EXPECT_EQ(f(dtString).AsString(), "文本 text");
    EXPECT_EQ(f(dtWideMemo).AsString().size(), 3000u);
    EXPECT_EQ(f(dtMemo).AsString(), "memo");
    for (int i = 0; i < rs->FieldCount(); ++i) EXPECT_FALSE(rs->Fields(i).IsNull());

    // the typed value follows the declared type
    EXPECT_EQ(f(dtBoolean).Value(), Variant(true));
    EXPECT_EQ(f(dtInteger).Value(), Variant(int32_t(2147483647)));
    EXPECT_EQ(f(dtCurrency).Value(), Variant(Currency::FromRaw(123456781234)));
    // The type is checked apart from the number, because a plain float of the same value would
    // pass the comparison on the next line.
    EXPECT_EQ(f(dtDateTime).Value().Type(), VarType::DateTime);
    EXPECT_DOUBLE_EQ(f(dtDateTime).Value().AsDateTime(), when);
    EXPECT_EQ(f(dtString).Value(), Variant("文本 text"));

    rs->Next();  // the row of nulls
    for (int i = 0; i < rs->FieldCount(); ++i) {
        TQELRecordSetField field = rs->Fields(i);
        SCOPED_TRACE(field.FieldName());
        // On null the readers return an empty value instead of raising, so a caller who must tell
        // null from a stored zero, false or empty text has to ask IsNull or look at Value.
        EXPECT_TRUE(field.IsNull());
        EXPECT_EQ(field.AsString(), "");
        EXPECT_EQ(field.AsInteger(), 0);
        EXPECT_EQ(field.AsInt64(), 0);
        EXPECT_EQ(field.AsFloat(), 0.0);
        EXPECT_EQ(field.AsCurrency(), Currency());
        EXPECT_EQ(field.AsDateTime(), 0.0);
        EXPECT_FALSE(field.AsBoolean());
        EXPECT_TRUE(field.AsGUID().IsEmpty());
        EXPECT_TRUE(field.Value().IsNull());
    }
}

TEST_F(SqlRecordSet, AmountsStayFloatsSoDivisionIsExact) {
    db->ExecScript("create table m (a CURRENCY REAL, b CURRENCY REAL)");
    // Both amounts are bound as integers. The REAL in the column declaration makes SQLite store
    // them as 100.0 and 8.0, so the quotient is 12.5; integer division would give 12.
    conn.ExecuteSQL("insert into m values (?, ?)", {100, 8});
    EXPECT_EQ(conn.OpenValue("select a / b from m").AsDouble(), 12.5);
    EXPECT_EQ(conn.OpenValue("select typeof(a) from m").AsString(), "real");
}

TEST_F(SqlRecordSet, CursorAndFieldLookup) {
    db->ExecScript("create table c (RwID integer, StdName varchar(10)); insert into c values (1, 'a'), (2, 'b'), (3, 'c')");
    IQELRecordSet rs = conn.OpenRecordSet("select RwID, StdName, StdName as Alias from c order by RwID");
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->FindField("stdname"), 1);
    EXPECT_EQ(rs->FindField("ALIAS"), 2);
    // The two lookups differ on an unknown name: FindField answers -1, so a caller can probe for a
    // column, while FieldByName raises.
    EXPECT_EQ(rs->FindField("missing"), -1);
    EXPECT_THROW(rs->FieldByName("missing"), EQELException);
    EXPECT_THROW(rs->Fields(3), EQELException);
    EXPECT_THROW(rs->Fields(-1), EQELException);

    const TQELRecordSetField id = rs->FieldByName("rwid");  // a field follows the cursor
    std::string seen;
    for (rs->First(); !rs->Eof(); rs->Next()) seen += id.AsString() + rs->Fields(1).AsString();
    EXPECT_EQ(seen, "1a2b3c");
    // Positions count from zero, and the end is the position after the last row: with three rows,
    // RecNo is 3 there. A further Next leaves the cursor at the end.
    EXPECT_EQ(rs->RecNo(), 3);
    EXPECT_THROW(id.AsInteger(), EQELException);  // no current record at the end
    rs->Next();
    EXPECT_TRUE(rs->Eof());
    rs->MoveTo(1);
    EXPECT_EQ(id.AsInteger(), 2);
    // A position beyond the end is refused, not clamped to the last row.
    EXPECT_THROW(rs->MoveTo(4), EQELException);
    rs->First();
    EXPECT_EQ(id.AsInteger(), 1);
    // Cell takes row and column numbers from zero and does not depend on the cursor, which stands
    // on the first row here while the third is read.
    EXPECT_EQ(sqlvalue::AsString(rs->Cell(2, 1)), "c");

    // A query without rows still knows its columns: the field and its declared type can be read
    // although there is no record.
    IQELRecordSet none = conn.OpenRecordSet("select RwID from c where RwID > 9");
    EXPECT_EQ(none->RecordCount(), 0);
    EXPECT_TRUE(none->Eof());
    EXPECT_EQ(none->FieldCount(), 1);
    EXPECT_EQ(none->Fields(0).DataType(), dtInteger);
}

struct TextCase {
    const char* Text;
    const char* Integer;  // expected AsInteger, or nullptr when it raises
    const char* Boolean;  // "1", "0", or nullptr when it raises
};

TEST_F(SqlRecordSet, TextReadsStrictly) {
    // An integer may have blanks around it but must otherwise be the whole text and fit 32 bits,
    // so "1.5" and "99999999999" raise. The boolean reader takes more: numbers, where 1.5 is true
    // and 0 is false, and words in either case. Empty text is false as a boolean but raises as an
    // integer, unlike null, which reads as 0.
    const TextCase cases[] = {
        {"12", "12", "1"},     {" 12 ", "12", "1"}, {"-3", "-3", "1"},  {"0", "0", "0"},
        {"abc", nullptr, nullptr}, {"", nullptr, "0"}, {"1.5", nullptr, "1"}, {"Y", nullptr, "1"},
        {"n", nullptr, "0"},   {"true", nullptr, "1"}, {"False", nullptr, "0"}, {"T", nullptr, "1"},
        {"99999999999", nullptr, "1"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Text);
        auto rs = TQELRecordSet::Create();
        rs->AddField("v", dtString);
        rs->AppendRow(std::vector<Variant>{c.Text});
        // A built set already stands on its first row after AppendRow, so the field can be read
        // without calling First.
        const TQELRecordSetField v = rs->Fields(0);
        if (c.Integer) EXPECT_EQ(std::to_string(v.AsInteger()), c.Integer);
        else EXPECT_THROW(v.AsInteger(), EConvertError);
        // The right side is made a std::string so that the characters are compared; two plain
        // literals would be compared by address.
        if (c.Boolean) EXPECT_EQ(v.AsBoolean() ? "1" : "0", std::string(c.Boolean));
        else EXPECT_THROW(v.AsBoolean(), EConvertError);
    }
}

TEST_F(SqlRecordSet, FloatsReadAsIntegersRoundHalfAwayFromZero) {
    auto rs = TQELRecordSet::Create();
    rs->AddField("f", dtFloat);
    // The halves on both sides of zero tell the rounding rules apart: rounding to even would make
    // 2.5 a 2, and adding a half and taking the floor would make -2.5 a -2. 1e30 lies beyond 64
    // bits and raises.
    for (double d : {2.5, -2.5, 2.4, 1e30}) rs->AppendRow(std::vector<Variant>{d});
    const TQELRecordSetField f = rs->Fields(0);
    EXPECT_EQ(f.AsInteger(), 3);
    rs->Next();
    EXPECT_EQ(f.AsInteger(), -3);
    rs->Next();
    EXPECT_EQ(f.AsInteger(), 2);
    rs->Next();
    EXPECT_THROW(f.AsInt64(), EConvertError);
    EXPECT_THROW(f.AsGUID(), EConvertError);
}

TEST_F(SqlRecordSet, BuiltRecordSetsHoldEveryVariantKind) {
    auto rs = TQELRecordSet::Create();
    rs->AddField("b", dtBoolean);
    rs->AddField("c", dtCurrency);
    rs->AddField("d", dtDateTime);
    rs->AddField("s", dtString, 10);
    rs->AppendRow(std::vector<Variant>{true, Currency::FromRaw(15000), Variant::FromDateTime(when), "x"});
    rs->AppendRow(std::vector<Variant>{Variant(), Variant(), Variant(), Variant()});
    // A row must have one value per field, here four. The count of 2 checked below shows that the
    // refused row left nothing behind.
    EXPECT_THROW(rs->AppendRow(std::vector<Variant>{1}), EQELException);
    // The fields are fixed once rows exist; a new one could have no cell in the rows already
    // stored.
    EXPECT_THROW(rs->AddField("late", dtString), EQELException);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_TRUE(rs->Fields(0).AsBoolean());
    EXPECT_EQ(rs->Fields(1).AsCurrency(), Currency::FromRaw(15000));
    EXPECT_DOUBLE_EQ(rs->Fields(2).AsDateTime(), when);
    EXPECT_EQ(rs->Fields(3).AsString(), "x");
    EXPECT_EQ(rs->FieldSize(3), 10);
    rs->Next();
    EXPECT_TRUE(rs->Fields(3).IsNull());
    // Clear drops the fields along with the rows.
    rs->Clear();
    EXPECT_EQ(rs->FieldCount(), 0);
    EXPECT_EQ(rs->RecordCount(), 0);
}

// Rows of seven cells run over the ends of the record set's blocks (which
// hold a power of two cells): every cell reads back as it was given, by
// Cell, by RowCells and through a copy, whether its row lies in one block or
// across two; a record set without fields counts its rows.
TEST(SqlRecordSetRows, RowsAcrossBlockEndsReadBackCellForCell) {
    // Seven shares no factor with a power of two, so the ends of blocks fall at changing places
    // within the rows.
    constexpr int kCols = 7;
    constexpr int kRows = 60000;  // 420,000 cells: the growing blocks and two of the largest
    TQELRecordSet rs;
    for (int c = 0; c < kCols; ++c) rs.AddField("f" + std::to_string(c), dtString);
    auto text = [](int r, int c) { return std::string(size_t((r + c) % 23), char('a' + (r * 7 + c) % 26)) + "文"; };
    // Computes the cell for a row and column, so the reading loop can recompute it instead of
    // keeping 420,000 values. Text and blob bytes are built in the caller's string, which must
    // stay unchanged while the result is in use. The kind moves on by one with each row and
    // column, so a row of seven holds all five kinds.
    auto expected = [&](int r, int c, std::string& bytes) {
        TSqlValueRef v;
        switch ((r + c) % 5) {
            // Widened before multiplying, since 59999 * 1000003 needs more than 32 bits.
            case 0: v.Kind = TSqlValueKind::Integer; v.Int = int64_t(r) * 1000003 - c; break;
            // Eighths are exact in binary, so the values can be compared with plain equality.
            case 1: v.Kind = TSqlValueKind::Float; v.Float = r + c / 8.0; break;
            case 2: bytes = text(r, c); v.Kind = TSqlValueKind::Text; v.Bytes = bytes; break;
            // In column 0 the blob has length zero (row 3, for example), and it must come back as
            // an empty blob, not as null.
            case 3: bytes = std::string(size_t(c), char(r)); v.Kind = TSqlValueKind::Blob; v.Bytes = bytes; break;
            default: break;  // null
        }
        return v;
    };
    // One buffer per column, because a row's texts and blobs must all be intact when the row is
    // appended. The next row overwrites them, so reading back also shows that the set keeps its
    // own bytes.
    std::vector<std::string> bytes(kCols);
    std::vector<TSqlValueRef> row(kCols);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) row[size_t(c)] = expected(r, c, bytes[size_t(c)]);
        rs.AppendRow(row);
    }
    ASSERT_EQ(rs.RecordCount(), kRows);
    const TQELRecordSet copy(rs);
    std::vector<TSqlValueRef> cells(kCols);
    std::string want;
    for (int r = 0; r < kRows; ++r) {
        rs.RowCells(r, cells);
        for (int c = 0; c < kCols; ++c) {
            const TSqlValueRef e = expected(r, c, want);
            for (const TSqlValueRef& got : {rs.Cell(r, c), cells[size_t(c)], copy.Cell(r, c)}) {
                ASSERT_EQ(got.Kind, e.Kind) << r << "," << c;
                // All the members are compared whatever the kind, so those that a kind does not
                // use must come back with their defaults.
                ASSERT_EQ(got.Int, e.Int) << r << "," << c;
                ASSERT_EQ(got.Float, e.Float) << r << "," << c;
                ASSERT_EQ(got.Bytes, e.Bytes) << r << "," << c;
            }
        }
    }
    EXPECT_THROW(rs.RowCells(kRows, cells), EQELException);
    // Three cells cannot take a row of seven; the call raises instead of filling in part of the
    // row.
    EXPECT_THROW(rs.RowCells(0, std::span<TSqlValueRef>(cells).first(3)), EQELException);
    EXPECT_THROW(rs.Cell(0, kCols), EQELException);
    EXPECT_THROW(rs.Cell(-1, 0), EQELException);

    TQELRecordSet bare;
    // With no fields there are no cells to derive a row count from, so the set has to count these
    // rows itself. Reading such a row into an empty span is allowed, but there is no cell 0.
    bare.AppendRow(std::span<const TSqlValueRef>());
    bare.AppendRow(std::span<const TSqlValueRef>());
    EXPECT_EQ(bare.RecordCount(), 2);
    bare.RowCells(1, {});
    EXPECT_THROW(bare.Cell(0, 0), EQELException);
}

// Dates are stored as "YYYY-MM-DD HH:MM:SS"; that form is read without the
// general date parser and must give exactly its value, and every other text
// is read as before.
TEST(SqlRecordSetRows, DateTextsReadAsTheDateParserReadsThem) {
    // The first six have the stored form, including both ends of the year range and the days
    // around 1899-12-30, day zero of Delphi dates. The others miss it by a little, such as a
    // missing time, one-digit parts, a T or an extra blank, and must read as StrToDateTime reads
    // them.
    const char* texts[] = {"2026-03-05 00:00:00", "2024-02-29 23:59:59", "1899-12-30 12:00:00",
                           "1899-12-29 06:30:15", "0001-01-01 00:00:01", "9999-12-31 23:59:59",
                           "2026-03-05", "2026-03-05 7:05", "2026-3-5 00:00:00", " 2026-03-05 00:00:00",
                           "2026-03-05T10:11:12", "2026/03/05 10:11:12", "2026-03-05 10:11:12.5",
                           "2026-03-05 00:00:0", "2026-03-05 00:00:00 "};
    // Most of these have the right length and separators but a part out of range, so a reader that
    // checked just the shape would accept them.
    const char* bad[] = {"2023-02-29 00:00:00", "2026-13-01 00:00:00", "2026-03-05 24:00:00",
                         "2026-03-05 10:60:00", "2026-03-05 10:00:60", "0000-01-01 00:00:00",
                         "2026-03-0x 00:00:00", "2026-03-05 00:00:00x", "abc"};
    TQELRecordSet rs;
    rs.AddField("d", dtDateTime);
    for (const char* t : texts) rs.AppendRow(std::vector<Variant>{t});
    // Text that is no date goes into a date column without complaint; the error comes when the
    // field is read.
    for (const char* t : bad) rs.AppendRow(std::vector<Variant>{t});
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const TDateTime want = StrToDateTime(t);
        const TDateTime got = rs.Fields(0).AsDateTime();
        // Compares the bits, which is stricter than ==: a difference between 0.0 and -0.0 would
        // show too.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " " << want;
        const Variant v = rs.Fields(0).Value();
        EXPECT_EQ(v.Type(), VarType::DateTime);
        EXPECT_EQ(v.AsDateTime(), want);
        rs.Next();
    }
    for (const char* t : bad) {
        SCOPED_TRACE(t);
        EXPECT_THROW(rs.Fields(0).AsDateTime(), EConvertError);
        // Value does not raise on text that is no date: it returns the text itself, while
        // AsDateTime raises.
        EXPECT_EQ(rs.Fields(0).Value(), Variant(std::string(t)));
        rs.Next();
    }
}

// The readers answer the common kinds directly; the conversions stay those
// of sqlvalue.
TEST(SqlRecordSetRows, ReadersOfTheCommonKinds) {
    TQELRecordSet rs;
    // The column is declared as a string but its cells keep the kind they were given, and the
    // readers go by the cell: the float -2.5 reads as the integer -3, whereas the text "1.5"
    // raises in TextReadsStrictly.
    rs.AddField("v", dtString);
    for (const Variant& v : {Variant(int64_t(12)), Variant(int64_t(1) << 40), Variant(-2.5), Variant("7"), Variant()})
        rs.AppendRow(std::vector<Variant>{v});
    const TQELRecordSetField f = rs.Fields(0);
    EXPECT_EQ(f.AsInteger(), 12);
    EXPECT_EQ(f.AsString(), "12");
    EXPECT_EQ(f.AsFloat(), 12.0);
    rs.Next();
    EXPECT_THROW(f.AsInteger(), EConvertError);
    EXPECT_EQ(f.AsInt64(), int64_t(1) << 40);
    rs.Next();
    EXPECT_EQ(f.AsInteger(), -3);
    EXPECT_EQ(f.AsFloat(), -2.5);
    EXPECT_EQ(f.AsString(), FloatToStr(-2.5));
    rs.Next();
    EXPECT_EQ(f.AsInteger(), 7);
    EXPECT_EQ(f.AsInt64(), 7);
    EXPECT_EQ(f.AsFloat(), 7.0);
    EXPECT_EQ(f.AsString(), "7");
    rs.Next();
    EXPECT_EQ(f.AsInteger(), 0);
    EXPECT_EQ(f.AsFloat(), 0.0);
    EXPECT_EQ(f.AsString(), "");
    rs.Next();
    // The fifth Next has moved past the last row, so there is no current record. That raises,
    // unlike the null before it, which read as 0.
    EXPECT_THROW(f.AsInteger(), EQELException);
    EXPECT_THROW(rs.Fields(1), EQELException);
    EXPECT_THROW(rs.Fields(-1), EQELException);
}

TEST(SqlDeclTypes, EveryTypeReadsBackFromItsDeclaration) {
    // Relies on the type constants from dtBoolean to dtMemo being consecutive.
    for (int t = dtBoolean; t <= dtMemo; ++t) {
        SCOPED_TRACE(t);
        // Starts at -1, a value no declaration is expected to give, so the check below proves that
        // size is written even for types without one.
        int size = -1;
        EXPECT_EQ(DataTypeOfDecl(SqlDeclTypeOf(TQELDataType(t), 30), &size), t);
        EXPECT_EQ(size, (t == dtString || t == dtFixedString) ? 30 : 0);
    }
    EXPECT_EQ(DataTypeOfDecl("nvarchar(50)"), dtString);
    // The digits in brackets are not a size to keep here, and a decimal maps to float, not to
    // currency.
    EXPECT_EQ(DataTypeOfDecl("decimal(19,6)"), dtFloat);
    EXPECT_EQ(DataTypeOfDecl("unsigned big int"), dtLargeInt);
}

}  // namespace

}  // namespace test_sql_recordset
