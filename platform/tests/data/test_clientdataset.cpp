// The in-memory client dataset: structure, editing, filter expressions,
// index order, deleting under a cursor and bookmarks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/clientdataset.h"
#include "platform/core/errors.h"
#include "test_util.h"

namespace test_clientdataset {

using namespace platform;

namespace {

// Checks an in-memory dataset through its public calls, with a fresh TClientDataSet in each test,
// so the only data shared between tests is the constant kUnits. Most tests pass their rows through
// Fill, which defines the fields, opens the set and posts row by row. They then read the visible
// codes back with Codes. Order matters throughout: fields are defined before CreateDataSet, and
// values are set only between Append or Edit and the Post or Cancel that ends it. Codes moves the
// cursor to the end, so a test that needs a certain row navigates again afterwards.
struct Unit {
    const char* Code;
    const char* Parent;  // nullptr: null
    Variant Num;
    bool Flag;
    const char* Name;
};

// Code, Parent, Num (integer), Flag (Boolean), Name; rows in the order given.
void Fill(TClientDataSet& ds, const std::vector<Unit>& units) {
    // The definitions have to come before CreateDataSet, because AddFieldDef throws on an open
    // dataset. Their order also fixes the positions used by Fields(i): Code is 0 and Name is 4.
    ds.AddFieldDef("Code", ftString, 30);
    ds.AddFieldDef("Parent", ftGuid, 38);
    ds.AddFieldDef("Num", ftInteger);
    ds.AddFieldDef("Flag", ftBoolean);
    ds.AddFieldDef("Name", ftString, 60);
    ds.CreateDataSet();
    for (const Unit& u : units) {
        ds.Append();
        ds.FieldByName("Code").SetValue(u.Code);
        // A null Parent is simply not assigned, which leaves the field of the appended row null.
        // Num needs no such test, since an empty Variant can be assigned and reads back as null.
        if (u.Parent) ds.FieldByName("Parent").SetValue(u.Parent);
        ds.FieldByName("Num").SetValue(u.Num);
        ds.FieldByName("Flag").SetValue(u.Flag);
        ds.FieldByName("Name").SetValue(u.Name);
        ds.Post();
    }
}

// The codes are out of order, so row order and index order give different results. "0201" has a
// null Num and "02" a null Parent, which lets filters meet unknown values, and "0201" also begins
// with "02" for the LIKE and sorting cases. Many expected lists below depend on these exact rows.
const std::vector<Unit> kUnits = {
    {"03", "A", Variant(3), false, "c"},
    {"01", "A", Variant(1), true, "a"},
    {"0201", "B", Variant(), false, "O'Brien"},
    {"02", nullptr, Variant(2), true, "b"},
};

// The codes of the visible rows, walking from the first.
std::vector<std::string> Codes(TClientDataSet& ds) {
    std::vector<std::string> out;
    // First is needed because the cursor may stand anywhere. Rows hidden by an active filter are
    // skipped, and the loop leaves the dataset at Eof.
    for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName("Code").AsString());
    return out;
}

using Codes_t = std::vector<std::string>;

}  // namespace

TEST(ClientDataSet, StructureIsFixedOnceOpen) {
    TClientDataSet ds;
    EXPECT_THROW(ds.CreateDataSet(), EQELException);  // no fields
    ds.AddFieldDef("Code", ftString, 10);
    EXPECT_THROW(ds.AddFieldDef("code", ftInteger), EQELException);  // names ignore case
    ds.CreateDataSet();
    EXPECT_TRUE(ds.Active());
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.Eof());
    EXPECT_THROW(ds.AddFieldDef("Other", ftString), EQELException);
    EXPECT_THROW(ds.FieldByName("Missing"), EQELException);
    // FindField returns a zero-based position and ignores case, so 0 here means found, not
    // missing.
    EXPECT_EQ(ds.FindField("CODE"), 0);
    ds.Close();
    EXPECT_FALSE(ds.Active());
    // Close drops the field definitions along with the rows, so a reopened dataset has to be
    // defined again.
    EXPECT_EQ(ds.FieldCount(), 0);
}

TEST(ClientDataSet, ValuesTakeTheirFieldTypeAndNeedEditMode) {
    TClientDataSet ds;
    ds.AddFieldDef("Num", ftInteger);
    ds.AddFieldDef("Text", ftString, 20);
    // The last argument makes Key required, which is what the first Post below trips over.
    ds.AddFieldDef("Key", ftString, 5, true);
    ds.CreateDataSet();
    ds.Append();
    // The field type decides what is stored, not the type of the value passed: "12" becomes the
    // integer 12, and 7.5 becomes the text "7.5".
    ds.FieldByName("Num").SetValue("12");
    ds.FieldByName("Text").SetValue(7.5);
    EXPECT_THROW(ds.Post(), EQELException) << "a required field without a value";
    // This assignment works only because the refused Post left the row in insert mode, with Num
    // and Text still set.
    ds.FieldByName("Key").SetValue("k");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Num").Value(), Variant(12));
    EXPECT_EQ(ds.FieldByName("Text").Value(), Variant("7.5"));
    EXPECT_THROW(ds.FieldByName("Num").SetValue(1), EQELException) << "not in edit mode";
    ds.Edit();
    EXPECT_THROW(ds.FieldByName("Num").SetValue("abc"), EConvertError);
    // The failed conversion above does not end the edit, so another value can be set at once.
    // Cancel then discards 13 and the posted 12 returns.
    ds.FieldByName("Num").SetValue(13);
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("Num").AsInteger(), 12);
    ds.Edit();
    ds.FieldByName("Num").Clear();
    ds.Post();
    EXPECT_TRUE(ds.FieldByName("Num").IsNull());
    EXPECT_EQ(ds.RecordCount(), 1);
}

// Edits one after another, each posted or cancelled, change only their
// own row: nothing of an earlier edit reaches the next row.
TEST(ClientDataSet, EditsOneAfterAnotherChangeOnlyTheirOwnRows) {
    TClientDataSet ds;
    Fill(ds, {{"01", nullptr, Variant(1), true, "一个很长很长很长很长很长的名称"},
              {"02", "{G}", Variant(2), false, "短"},
              {"03", nullptr, Variant(), true, ""}});
    ds.First();
    ds.Edit();
    ds.FieldByName("Name").SetValue("改过的第一行的名称，也很长很长很长");
    ds.FieldByName("Num").Clear();
    ds.Post();
    ds.Next();
    ds.Edit();
    ds.FieldByName("Num").SetValue(20);
    // Cancel must put Num back to 2 before the next Edit of the same row. That edit posts only the
    // new code, so a leftover 20 would show up in the expected rows.
    ds.Cancel();
    ds.Edit();
    ds.FieldByName("Code").SetValue("02b");
    ds.Post();
    ds.Next();
    // An edit posted without any change must leave the row as it was, including its null Num and
    // its empty name.
    ds.Edit();
    ds.Post();
    std::vector<std::vector<Variant>> rows;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        rows.emplace_back();
        for (int i = 0; i < ds.FieldCount(); ++i) rows.back().push_back(ds.Fields(i).Value());
    }
    // Null and the empty string are distinct here: Num of "03" compares equal to an empty Variant,
    // but its Name to Variant("").
    const std::vector<std::vector<Variant>> expected = {
        {Variant("01"), Variant(), Variant(), Variant(true), Variant("改过的第一行的名称，也很长很长很长")},
        {Variant("02b"), Variant("{G}"), Variant(2), Variant(false), Variant("短")},
        {Variant("03"), Variant(), Variant(), Variant(true), Variant("")}};
    EXPECT_EQ(rows, expected);
    // Five fields give the valid positions 0 to 4, so both neighbours of that range are tried.
    EXPECT_THROW(ds.Fields(5), EQELException);
    EXPECT_THROW(ds.Fields(-1), EQELException);
}

// One filter expression with the codes it should leave visible. Expected follows the order of
// kUnits, because no index is set in these cases.
struct FilterCase {
    const char* Expression;
    bool CaseInsensitive;
    Codes_t Expected;  // in row order
};

class ClientDataSetFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ClientDataSetFilter, ShowsTheMatchingRows) {
    const FilterCase& c = GetParam();
    TClientDataSet ds;
    Fill(ds, kUnits);
    ds.SetFilterCaseInsensitive(c.CaseInsensitive);
    ds.SetFilter(c.Expression);
    ds.SetFiltered(true);
    EXPECT_EQ(Codes(ds), c.Expected) << c.Expression;
    // RecordCount counts only visible rows while the filter is on, and all four again once it is
    // off.
    EXPECT_EQ(ds.RecordCount(), int(c.Expected.size()));
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 4);
}

// Comparisons with null are unknown, and a row shows only if the whole expression is true. For
// "Num >= 2 or Parent = 'B'", row "0201" has a null Num, but its parent B makes the OR true, so it
// shows. For "Num > 1 AND NOT Flag", the same row stays unknown and is hidden, while "02" fails on
// its flag, leaving "03". In LIKE, "0_" matches exactly two characters, so "0201" is out, whereas
// "02%" takes both "0201" and "02". An empty expression hides nothing.
INSTANTIATE_TEST_SUITE_P(
    ClientDataSetExpressions, ClientDataSetFilter,
    ::testing::Values(FilterCase{"Parent = 'A'", false, {"03", "01"}},
                      FilterCase{" Code IN ('01','0201') ", false, {"01", "0201"}},
                      FilterCase{"Num > 1 AND NOT Flag", false, {"03"}},
                      FilterCase{"Num >= 2 or Parent = 'B'", false, {"03", "0201", "02"}},
                      FilterCase{"Code LIKE '02%'", false, {"0201", "02"}},
                      FilterCase{"Code like '0_'", false, {"03", "01", "02"}},
                      FilterCase{"Num IS NULL", false, {"0201"}},
                      FilterCase{"Parent IS NOT NULL AND Num <> 3", false, {"01"}},  // null Num: unknown
                      FilterCase{"Parent <> 'A'", false, {"0201"}},  // a null parent matches no comparison
                      FilterCase{"[Name] = 'O''Brien'", false, {"0201"}},
                      FilterCase{"Parent = 'a'", false, {}},
                      FilterCase{"Parent = 'a'", true, {"03", "01"}},
                      FilterCase{"Flag = TRUE", false, {"01", "02"}},
                      FilterCase{"Num = '2'", false, {"02"}},
                      FilterCase{"Code NOT IN ('01', '02')", false, {"03", "0201"}},
                      FilterCase{"(Num < 2 OR Num > 2) AND Parent = 'A'", false, {"03", "01"}},
                      FilterCase{"", false, {"03", "01", "0201", "02"}}));

TEST(ClientDataSet, MalformedFilterIsRefusedAndTheOldOneStays) {
    TClientDataSet ds;
    Fill(ds, kUnits);
    ds.SetFilter("Parent = 'A'");
    ds.SetFiltered(true);
    // With the filter on, SetFilter has to accept the new text completely before it replaces the
    // old one. The text and the visible rows are both checked after each failure, since either
    // could change without the other.
    for (const char* bad : {"Code =", "Code = 'x", "Nope = 1", "Code IN ()", "(Code = '1'", "Code = '1' '2'",
                            "Code ; 1", "Code IS 1"}) {
        EXPECT_THROW(ds.SetFilter(bad), EQELException) << bad;
        EXPECT_EQ(ds.Filter(), "Parent = 'A'") << bad;
        EXPECT_EQ(Codes(ds), (Codes_t{"03", "01"})) << bad;
    }
    ds.SetFiltered(false);
    ds.SetFilter("Nope = 1");  // not compiled while the filter is off ...
    EXPECT_THROW(ds.SetFiltered(true), EQELException);  // ... but when switched on
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), 4);
}

// Expressions that compile but cannot be evaluated on some rows are refused
// when set or switched on, and the filter in place stays working.
TEST(ClientDataSet, FilterThatCannotBeEvaluatedIsRefusedAndTheOldOneStays) {
    // Each of these parses, but reads a text as a logic value. In "Num = 1 OR Name", row "03" has
    // Num 3, so the left side is false and Name "c" decides, which is neither true nor false.
    for (const char* bad : {"NOT Name", "Parent AND Num <> 2", "Num = 1 OR Name"}) {
        TClientDataSet ds;
        Fill(ds, kUnits);
        ds.SetFilter("Parent = 'A'");
        ds.SetFiltered(true);
        EXPECT_THROW(ds.SetFilter(bad), EQELException) << bad;
        EXPECT_EQ(ds.Filter(), "Parent = 'A'") << bad;
        EXPECT_EQ(Codes(ds), (Codes_t{"03", "01"})) << bad;
        EXPECT_EQ(ds.RecordCount(), 2) << bad;

        ds.SetFiltered(false);
        // With the filter off, the text is accepted without being evaluated, so the error moves to
        // SetFiltered. That call must then leave the filter off and all rows visible.
        ds.SetFilter(bad);
        EXPECT_THROW(ds.SetFiltered(true), EQELException) << bad;
        EXPECT_FALSE(ds.Filtered()) << bad;
        EXPECT_EQ(Codes(ds), (Codes_t{"03", "01", "0201", "02"})) << bad;
    }
}

// A field alone is read as a logic value, as under NOT, AND and OR; one
// that holds no logic value is refused instead of hiding every row.
TEST(ClientDataSet, AFieldAloneIsReadAsALogicValue) {
    // Nonzero numbers count as true, so Num shows the rows with 3, 1 and 2. The quoted 'false' is
    // a text that can be read as a logic value, so it is accepted and hides every row rather than
    // being refused.
    const struct {
        const char* Expression;
        Codes_t Expected;
    } shown[] = {
        {"Flag", {"01", "02"}},
        {"Num", {"03", "01", "02"}},  // the null Num is unknown
        {"NOT Flag", {"03", "0201"}},
        {"TRUE", {"03", "01", "0201", "02"}},
        {"'false'", {}},
    };
    for (const auto& c : shown) {
        TClientDataSet ds;
        Fill(ds, kUnits);
        ds.SetFilter(c.Expression);
        ds.SetFiltered(true);
        EXPECT_EQ(Codes(ds), c.Expected) << c.Expression;
    }
    // "Flag AND Name" shows that one row is not enough to judge an expression: on "03" the flag is
    // false and settles the AND, but on "01" it is true and Name "a" has to be read.
    for (const char* bad : {"Name", "'abc'", "Flag AND Name"}) {
        TClientDataSet ds;
        Fill(ds, kUnits);
        ds.SetFilter("Parent = 'A'");
        ds.SetFiltered(true);
        const std::string error = platform::testing::ErrorOf([&] { ds.SetFilter(bad); });
        EXPECT_NE(error.find("不是逻辑值"), std::string::npos) << bad << ": " << error;
        EXPECT_EQ(ds.Filter(), "Parent = 'A'") << bad;
        EXPECT_EQ(Codes(ds), (Codes_t{"03", "01"})) << bad;
    }
}

// Nesting is bounded with a clear error; chains of any length are held flat.
TEST(ClientDataSet, DeepNestingIsRefusedAndLongChainsWork) {
    auto repeat = [](const std::string& part, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += part;
        return out;
    };
    // Each chain gets 100000 further terms. Only "01" has Num 1, so the OR chain keeps that row,
    // and the AND chain keeps Num above 0 and other than 3, which is "01" and "02". The null Num
    // stays unknown through both.
    std::string orChain = "Num = 1";
    std::string andChain = "Num > 0";
    for (int i = 0; i < 100000; ++i) {
        orChain += " OR Num = 99";
        andChain += " and Num <> 3";
    }
    // Parentheses and NOTs count towards the same limit: 200 of either kind pass, but 150 of each
    // together are refused. The 200 NOTs cancel out in pairs, so the result equals plain Flag.
    const struct {
        std::string Expression;
        Codes_t Expected;  // empty with an error
        const char* Error;
    } cases[] = {
        {repeat("(", 100000) + "Num = 1" + repeat(")", 100000), {}, "嵌套层次过深"},
        {repeat("NOT ", 100000) + "Flag", {}, "嵌套层次过深"},
        {repeat("(NOT ", 150) + "Flag" + repeat(")", 150), {}, "嵌套层次过深"},
        {repeat("(", 200) + "Num = 1" + repeat(")", 200), {"01"}, nullptr},
        {repeat("NOT ", 200) + "Flag", {"01", "02"}, nullptr},
        {orChain, {"01"}, nullptr},
        {andChain, {"01", "02"}, nullptr},
        {"Num = 2 OR " + repeat("(", 10) + "Num = 1 OR Num = 3" + repeat(")", 10), {"03", "01", "02"}, nullptr},
    };
    for (const auto& c : cases) {
        // Only the start of the expression goes into failure messages, as some of these texts run
        // to more than a million characters.
        const std::string shown = c.Expression.substr(0, 40);
        TClientDataSet ds;
        Fill(ds, kUnits);
        ds.SetFilter("Parent = 'A'");
        ds.SetFiltered(true);
        if (c.Error) {
            const std::string error = platform::testing::ErrorOf([&] { ds.SetFilter(c.Expression); });
            EXPECT_NE(error.find(c.Error), std::string::npos) << shown << ": " << error.substr(0, 200);
            EXPECT_EQ(Codes(ds), (Codes_t{"03", "01"})) << shown;
        } else {
            ds.SetFilter(c.Expression);
            EXPECT_EQ(Codes(ds), c.Expected) << shown;
        }
    }
}

TEST(ClientDataSet, RowTheFilterCannotEvaluateIsNotPosted) {
    TClientDataSet ds;
    Fill(ds, kUnits);
    ds.SetFilter("Code <> '99' OR Name");  // Name is reached only for code 99
    ds.SetFiltered(true);
    // The filter is accepted because the left side is true for each of the four codes and Name is
    // never read. Only the row appended next brings the expression to Name.
    ASSERT_EQ(ds.RecordCount(), 4);
    ds.Append();
    ds.FieldByName("Code").SetValue("99");
    ds.FieldByName("Name").SetValue("x");
    // Post evaluates the filter on the new row before accepting it. If the row got in, later walks
    // through the dataset would meet a row that the filter cannot judge.
    EXPECT_THROW(ds.Post(), EQELException);
    EXPECT_EQ(ds.State(), dsInsert) << "the row stays in edit";
    ds.Cancel();
    EXPECT_EQ(Codes(ds), (Codes_t{"03", "01", "0201", "02"})) << "navigation still works";
}

TEST(ClientDataSet, IndexKeepsRowsInKeyOrderStably) {
    TClientDataSet ds;
    Fill(ds, kUnits);
    ds.First();
    ds.Next();  // on "01"
    ds.SetIndexFieldNames("Code");
    EXPECT_EQ(ds.FieldByName("Code").AsString(), "01") << "the cursor stays on its row";
    // Codes compare as text, so "02" comes before "0201", which comes before "03".
    EXPECT_EQ(Codes(ds), (Codes_t{"01", "02", "0201", "03"}));

    // New and edited rows take their place; equal keys keep their order.
    ds.Append();
    ds.FieldByName("Code").SetValue("02");
    ds.FieldByName("Name").SetValue("second 02");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "second 02");
    // The new row goes behind the existing "02", giving 01, 02, 02, 0201, 03. The cursor follows
    // it to position 3.
    EXPECT_EQ(ds.RecNo(), 3);
    ds.First();
    ds.Edit();
    // Changing the key of the first row from "01" to "04" moves it behind "03" on Post.
    ds.FieldByName("Code").SetValue("04");
    ds.Post();
    EXPECT_EQ(Codes(ds), (Codes_t{"02", "02", "0201", "03", "04"}));
    ds.First();
    // The original "02" is named b, which tells it apart from the appended one and proves that
    // equal keys kept their order.
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "b");

    EXPECT_THROW(ds.SetIndexFieldNames("Code;Nope"), EQELException);
    // One unknown name refuses the whole list, and the previous index stays in force.
    EXPECT_EQ(ds.IndexFieldNames(), "Code");
}

TEST(ClientDataSet, DeleteMovesToTheNextRowAndEndsALoop) {
    TClientDataSet ds;
    Fill(ds, kUnits);
    ds.First();
    ds.Delete();
    EXPECT_EQ(ds.FieldByName("Code").AsString(), "01");
    EXPECT_FALSE(ds.Eof());

    ds.Last();
    ds.Delete();  // the last row: the cursor goes back one row and Eof is set
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("Code").AsString(), "0201");

    // Deleting every visible row under a filter leaves the others.
    ds.SetFilter("Parent = 'A' OR Parent = 'B'");
    // Switching the filter on also has to clear Eof and return to the first visible row. If the
    // cursor stayed on "0201", the loop would end after one deletion instead of two.
    ds.SetFiltered(true);
    int deleted = 0;
    while (!ds.Eof()) {
        // The loop has no Next, because Delete already moves to the following row. Adding one
        // would skip every second row. Deleting the last row sets Eof, which ends the loop.
        ds.Delete();
        ++deleted;
    }
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_THROW(ds.Delete(), EQELException);
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 0);
}

TEST(ClientDataSet, AnEditedRowWithoutAnIndexKeepsItsPlace) {
    TClientDataSet ds;
    Fill(ds, kUnits);
    ds.First();
    ds.Next();  // "01"
    // The bookmark is taken before the edit, so the jump at the end shows that posting does not
    // give the row a new identity.
    const TBookmark mark = ds.GetBookmark();
    ds.Edit();
    ds.FieldByName("Name").SetValue("changed");
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(Codes(ds), (Codes_t{"03", "01", "0201", "02"}));
    ds.Last();
    ds.GotoBookmark(mark);
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "changed");
}

TEST(ClientDataSet, BookmarksFindTheirRowWhileItExistsAndShows) {
    TClientDataSet ds;
    Fill(ds, kUnits);
    ds.First();
    ds.Next();
    const TBookmark mark = ds.GetBookmark();
    ds.SetIndexFieldNames("Code");  // rows move; the bookmark follows its row
    ds.Last();
    ds.GotoBookmark(mark);
    EXPECT_EQ(ds.FieldByName("Code").AsString(), "01");

    ds.SetFilter("Parent = 'B'");
    ds.SetFiltered(true);
    EXPECT_FALSE(ds.BookmarkValid(mark));
    EXPECT_THROW(ds.GotoBookmark(mark), EQELException);
    ds.SetFiltered(false);
    // The filter only hid the row, so the same bookmark works again once it shows. After the
    // Delete that follows it is invalid for good.
    ds.GotoBookmark(mark);
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(mark));
    EXPECT_THROW(ds.GotoBookmark(mark), EQELException);
    // Zero is refused although three rows remain, so it does not stand for the first row or the
    // current one.
    EXPECT_THROW(ds.GotoBookmark(0), EQELException);
}

}  // namespace test_clientdataset
