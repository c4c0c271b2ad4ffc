// The wage items of a category: saving, freeing a slot, the formula checks
// and the formula file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "GzFixture.h"
#include "platform/testing/tempdir.h"
#include "K8_Frame_GzXmList.h"
#include "K8_Util_GzComm.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/screens/framemgr.h"

namespace test_GzXmList {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;

namespace {

// Base for the tests of the wage item screen. It adds a temporary folder for the formula files,
// one item that already has a formula, and default answers to the save and paid jobs. A test that
// needs another answer registers its own over these.
struct TGzXmFixture : TGzFixture {
    platform::testing::TTempDir dir{"gzxm_"};
    // Refers into dir, so dir has to be declared before it.
    const std::filesystem::path& folder = dir.path;
    TGzXmFixture() {
        // Item 2 is 奖金. Its formula is set here, before a test opens the screen, so that InitFrame
        // lists it and the export tests find it in the file.
        Dm();
        session.Database()->Execute("update Gz_FieldSet set Formula = '[基本工资]*0.1', FormulaSql = 'P.F1*0.1' "
                                    "where RwID = 2");
        // The empty handler accepts the save and changes nothing; the tests look at the job that
        // was sent.
        service.Answer<pj::TGzXmSetJob>(pj::jm_GzXmSet_Save, [](pj::TGzXmSetJob&) {});
        // An answer without a record set means that no wages have been paid for the category.
        service.Answer<pj::TGzXmInfoMngJob>(pj::jm_GzXmInfo_HasPaid, [](pj::TGzXmInfoMngJob&) {});
    }
    std::string File(const char* name) const { return (folder / name).string(); }
};

}  // namespace

// Each case is checked in both directions: writing the fields gives the line, and splitting the
// line gives back the same fields.
TEST(GzXmList, FormulaLinesKeepPlainLinesAndQuoteWhatHoldsASeparator) {
    struct Case {
        TGzFormulaFields Fields;
        const char* Line;
    };
    // Each of the five fields ends in a separator, so empty ones show as bare semicolons. A field
    // with a semicolon inside is wrapped in quotes, and a quote in a wrapped field is doubled: "x
    // is written as """x".
    const Case cases[] = {
        {{"奖金", "[基本工资]*0.1", "P.F1*0.1", "", ""}, "奖金;[基本工资]*0.1;P.F1*0.1;;;"},
        {{"备注", "'a;b'", "'a;b'", "", ""}, "备注;\"'a;b'\";\"'a;b'\";;;"},
        {{"引号", "\"x", "", "", ""}, "引号;\"\"\"x\";;;;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GzFormulaLine(c.Fields), c.Line);
        EXPECT_EQ(GzSplitFormulaLine(c.Line), c.Fields) << c.Line;
    }
    // A short line leaves the last fields empty.
    EXPECT_EQ(GzSplitFormulaLine("奖金;[基本工资]"), (TGzFormulaFields{"奖金", "[基本工资]", "", "", ""}));
}

TEST(GzXmList, DuplicateCaptionsAreRefusedEmptyRowsAreNot) {
    TGzXmFixture f;
    TK8FrmGzXmList screen;
    screen.InitFrame();
    ASSERT_EQ(screen.GvXm.Cells(1, 1), "基本工资");
    // Row 2 takes the caption of row 1, which makes the duplicate.
    screen.GvXm.SetCells(1, 2, "基本工资");
    f.session.User().ExpectHint("有重复的字段，请检查！");
    EXPECT_FALSE(screen.SaveGzXmInfo());
    // The check comes before the job is sent, so a refused list never reaches the server.
    EXPECT_EQ(f.service.Calls<pj::TGzXmSetJob>(pj::jm_GzXmSet_Save), 0);
    // Two rows are emptied, not one, so that they share the same empty caption; this must not
    // count as a duplicate.
    screen.GvXm.SetCells(1, 2, "");
    screen.GvXm.SetCells(1, 3, "");
    EXPECT_TRUE(screen.SaveGzXmInfo());
    const auto& sent = f.service.LastSent<pj::TGzXmSetJob>(pj::jm_GzXmSet_Save);
    // The emptied rows are sent too: clearing a caption releases the item but does not take it out
    // of the list.
    ASSERT_EQ(sent.Count(), 5);
    // Index 1 is grid row 2. Its empty caption has turned the item's started flag off.
    EXPECT_FALSE(sent.ItemAs<platform::TK8CacheItem>(1).FieldByColumnID(pj::gzfsIsStart).AsBoolean());
    // Order numbers run from zero here, so the fifth item carries 4.
    EXPECT_EQ(sent.ItemAs<platform::TK8CacheItem>(4).FieldByColumnID(pj::gzfsOrderNo).AsInteger(), 4);
    f.session.User().Verify();
}

TEST(GzXmList, AnItemOfAPaidCategoryStaysAFreshOneBecomesAFreeSlotAtTheEnd) {
    TGzXmFixture f;
    TK8FrmGzXmList screen;
    screen.InitFrame();
    // DeleteItem works on the focused row.
    screen.GvXm.FocusCell(1, 1);
    // One returned row is enough to mark the category as paid.
    f.service.Answer<pj::TGzXmInfoMngJob>(pj::jm_GzXmInfo_HasPaid, [](pj::TGzXmInfoMngJob& job) {
        platform::TQELRecordSet& rs = job.AddRecordSet();
        rs.AddField("RwID", platform::dtInteger);
        rs.AppendRow({platform::Variant(int32_t(1))});
    });
    f.session.User().ExpectHint("工资项目所在的工资类别已经发过工资，不允许删除！");
    screen.DeleteItem();
    EXPECT_EQ(screen.GvXm.Cells(1, 1), "基本工资");

    // This answer replaces the one above and returns no rows, so the same deletion now goes
    // through.
    f.service.Answer<pj::TGzXmInfoMngJob>(pj::jm_GzXmInfo_HasPaid, [](pj::TGzXmInfoMngJob&) {});
    screen.DeleteItem();
    // The rows below move up by one: 奖金 was in row 2.
    EXPECT_EQ(screen.GvXm.Cells(1, 1), "奖金");
    EXPECT_EQ(screen.GvXm.Cells(1, 5), "");  // the free slot, shown empty at the end
    // The grid hides the placeholder caption of a free slot, while the item beneath still holds
    // it. Code that reads captions from items has to expect this text.
    EXPECT_EQ(screen.ItemOfRow(5)->FieldByColumnID(pj::gzfsFieldCaption).AsString(), "保留字段");
    // The deletion changes the list in memory and still has to be saved.
    EXPECT_TRUE(screen.Modified());
    f.session.User().Verify();
}

TEST(GzXmList, BlankFormulasPassWithoutTheServerOthersAreCompiledThere) {
    TGzXmFixture f;
    TK8FrmGzXmList screen;
    screen.InitFrame();
    f.service.Answer<pj::TGzFmCheckJob>(pj::jm_GzFmCheck_Check, [](pj::TGzFmCheckJob& job) { job.Data.Result = true; });
    TFormulaBase formula;
    bool valid = false;
    // Spaces alone count as blank, just like the empty condition below.
    screen.CheckFilterSql(formula, "  ", valid);
    EXPECT_TRUE(valid);
    screen.CheckCondiFilterSql(formula, "", valid);
    EXPECT_TRUE(valid);
    // Both blank checks were answered on the client, with no job sent.
    EXPECT_EQ(f.service.Calls<pj::TGzFmCheckJob>(), 0);
    // One form on every database: the formula as a prepared query's value.
    for (int sqlType : {1, 2}) {
        f.session.Context().Connection().SetSQLType(sqlType);
        screen.CheckFilterSql(formula, "P.F1*0.1", valid);
        // The condition 1=0 keeps the query from returning rows, so the server only has to compile
        // the formula. The text is the same for both database types.
        EXPECT_EQ(f.service.LastSent<pj::TGzFmCheckJob>(pj::jm_GzFmCheck_Check).Data.SqlText,
                  "select P.F1*0.1 as Tax from gz_salarydetail p inner join Gz_emview e on E.Rwid=p.Employeeid where 1=0");
        EXPECT_EQ(f.service.LastSent<pj::TGzFmCheckJob>(pj::jm_GzFmCheck_Check).Data.GzLbID, 1);
    }
    // A second statement in the formula raises an exception before a job is sent, so the count
    // below stays at the two calls from the loop.
    EXPECT_THROW(screen.CheckFilterSql(formula, "1; delete from Gz_SalaryDetail", valid), platform::EQELException);
    EXPECT_EQ(f.service.Calls<pj::TGzFmCheckJob>(), 2);
}

TEST(GzXmList, AFormulaTypedIntoItsCellIsCheckedAndSaved) {
    TGzXmFixture f;
    TK8FrmGzXmList screen;
    screen.InitFrame();
    f.service.Answer<pj::TGzFmCheckJob>(pj::jm_GzFmCheck_Check, [](pj::TGzFmCheckJob& job) { job.Data.Result = true; });
    // Typed into the 公式 column of 奖金, not through the formula dialog.
    ASSERT_EQ(screen.GvXm.Cells(1, 2), "奖金");
    // Column 2 holds the formula and column 3 the condition. Setting the cells directly leaves the
    // SQL forms to be worked out when the list is saved.
    screen.GvXm.SetCells(2, 2, "[基本工资]*0.2");
    screen.GvXm.SetCells(3, 2, "[基本工资]>0");
    ASSERT_TRUE(screen.SaveGzXmInfo());
    const auto& sent = f.service.LastSent<pj::TGzXmSetJob>(pj::jm_GzXmSet_Save);
    const auto& item = sent.ItemAs<platform::TK8CacheItem>(1);
    // Values are looked up by column ID, so the test does not depend on the order of the item's
    // columns.
    const auto value = [&](int16_t column) { return item.GetValue(item.IndexOfColumnID(column)); };
    EXPECT_EQ(value(pj::gzfsFormula).AsString(), "[基本工资]*0.2");
    // The caption in brackets becomes the field behind it: [基本工资] is field F1 of the detail row P.
    EXPECT_EQ(value(pj::gzfsFormulaSql).AsString(), "P.F1*0.2");
    EXPECT_EQ(value(pj::gzfsCondition).AsString(), "[基本工资]>0");
    EXPECT_EQ(value(pj::gzfsConditionSql).AsString(), "P.F1>0");
    EXPECT_TRUE(value(pj::gzfsHasFormula).AsBoolean());
    // One check for the formula and one for the condition; the blank formulas of the other items
    // cost no call.
    EXPECT_EQ(f.service.Calls<pj::TGzFmCheckJob>(), 2);

    // A formula naming an item the category does not have keeps the list unsaved.
    const int saves = f.service.Calls<pj::TGzXmSetJob>(pj::jm_GzXmSet_Save);
    screen.GvXm.SetCells(2, 2, "[没有的项目]*2");
    // The hint names the unknown item, and the save count taken above must not move.
    f.session.User().ExpectHint("公式检查出错,详细信息:[字段[没有的项目]不存在]");
    EXPECT_FALSE(screen.SaveGzXmInfo());
    EXPECT_EQ(f.service.Calls<pj::TGzXmSetJob>(pj::jm_GzXmSet_Save), saves);
    f.session.User().Verify();
}

// An item started or renamed in the same edit is named by its formulas at
// once; the caption it had before is gone from them.
TEST(GzXmList, AFormulaNamesAnItemStartedOrRenamedInTheSameEdit) {
    TGzXmFixture f;
    // The category's free slot F4 is listed with its items, shown empty.
    f.session.Database()->Execute(
        "insert into Gz_FieldSet (RwID, GzLbID, FieldName, FieldCaption, DataType, ColumnID, IsStart, IsVisible, "
        "IsLocked, OrderNo) values (7, 1, 'F4', '保留字段', 8, 44, 0, 0, 0, 6)");
    // The list job is answered from the test database. With Flag1 at 0 the query returns free
    // slots as well, otherwise only started items. The screen needs the free slot F4 in its sixth
    // row.
    f.service.Answer<pj::TGzXmSetJob>(pj::jm_GzXmSet_List, [&f](pj::TGzXmSetJob& job) {
        job.AddRecordSet(f.session.Database()->Query(
            "select * from Gz_FieldSet where GzLbID = ? and (IsStart = 1 or ? = 0) order by OrderNo",
            {job.Data.GzLbID, int32_t(job.Data.Flag1)}));
    });
    f.service.Answer<pj::TGzFmCheckJob>(pj::jm_GzFmCheck_Check, [](pj::TGzFmCheckJob& job) { job.Data.Result = true; });
    // F4 is known by the caption typed into it. The renamed item keeps its field F2, so 绩效 becomes
    // P.F2, and the old name 奖金 no longer leads anywhere.
    const struct {
        const char* formula;
        const char* sql;  // empty: refused with the hint
        const char* hint;
    } cases[] = {
        {"[岗位津贴]*2", "P.F4*2", ""},
        {"[绩效]+[基本工资]", "P.F2+P.F1", ""},
        {"[奖金]*2", "", "公式检查出错,详细信息:[字段[奖金]不存在]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        // A new screen for each case, so the edits of one case are not carried into the next.
        TK8FrmGzXmList screen;
        screen.InitFrame();
        ASSERT_EQ(screen.GvXm.Cells(1, 6), "");
        screen.GvXm.SetCells(1, 6, "岗位津贴");  // started in this edit
        screen.GvXm.SetCells(1, 2, "绩效");      // 奖金 renamed
        // The formula goes into row 1, which is item 0 of the job that is sent.
        screen.GvXm.SetCells(2, 1, c.formula);
        if (*c.hint) f.session.User().ExpectHint(c.hint);
        EXPECT_EQ(screen.SaveGzXmInfo(), *c.sql != 0);
        f.session.User().Verify();
        // A refused case sends no job, so LastSent would return the one from an earlier case.
        if (!*c.sql) continue;
        const auto& item = f.service.LastSent<pj::TGzXmSetJob>(pj::jm_GzXmSet_Save).ItemAs<platform::TK8CacheItem>(0);
        EXPECT_EQ(item.GetValue(item.IndexOfColumnID(pj::gzfsFormulaSql)).AsString(), c.sql);
    }
}

TEST(GzXmList, FormulaFileRoundTripsAndAShortFileStops) {
    TGzXmFixture f;
    TK8FrmGzXmList screen;
    screen.InitFrame();
    // A formula holding ";" inside a literal.
    screen.ItemOfRow(3)->FieldByColumnID(pj::gzfsCondition).SetAsString("[姓名] like '张;%'");
    // The export works from the items: the condition set just above was never typed into the grid.
    screen.ExportFormulas(f.File("gz.txt"));
    {
        // Read in binary so that the line ends reach the checks as they were written.
        std::ifstream in(f.File("gz.txt"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The file is in GBK and is converted before it is compared with the texts here.
        const std::string text = platform::fromGbk(bytes);
        // The first line holds the category and a date; the items follow, one record each.
        EXPECT_EQ(text.substr(0, text.find("\r\n")), "在职人员;2026-03-31");
        EXPECT_NE(text.find("\r\n奖金;[基本工资]*0.1;P.F1*0.1;;;\r\n"), std::string::npos);
    }
    // The fields are emptied first, so that whatever is found after the import came from the file.
    for (int r = 1; r <= 5; ++r)
        for (auto column : {pj::gzfsFormula, pj::gzfsCondition, pj::gzfsFormulaSql})
            screen.ItemOfRow(r)->FieldByColumnID(column).SetAsString("");
    screen.ImportFormulas(f.File("gz.txt"));
    EXPECT_EQ(screen.ItemOfRow(2)->FieldByColumnID(pj::gzfsFormula).AsString(), "[基本工资]*0.1");
    EXPECT_EQ(screen.ItemOfRow(2)->FieldByColumnID(pj::gzfsFormulaSql).AsString(), "P.F1*0.1");
    EXPECT_EQ(screen.ItemOfRow(3)->FieldByColumnID(pj::gzfsCondition).AsString(), "[姓名] like '张;%'");
    // The import refreshes the grid as well as the items.
    EXPECT_EQ(screen.GvXm.Cells(3, 3), "[姓名] like '张;%'");

    // A file of another category asks first; one with fewer lines than items stops at the first missing one.
    {
        // Another category name, and one item line for a list of five.
        std::ofstream out(f.File("short.txt"), std::ios::binary);
        out << platform::toGbk("临时人员;2026-03-31\r\n基本工资;[奖金];P.F2;;;\r\n");
    }
    f.session.User().ExpectAsk("工资类别不一致，您确定要导入吗？", true);
    try {
        screen.ImportFormulas(f.File("short.txt"));
        // Reached only if the import does not throw, which would be a failure.
        ADD_FAILURE();
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(e.Message(), "导入错误,请查找原因后重新导入。");
    }
    // There is no rollback: items read before the first missing line keep their new formulas.
    EXPECT_EQ(screen.ItemOfRow(1)->FieldByColumnID(pj::gzfsFormula).AsString(), "[奖金]");  // taken before the stop
    f.session.User().Verify();
}

// Formulas with line breaks (and the quotes and separators around them) come
// back from the file as they went out, and every later item keeps its own line.
TEST(GzXmList, FormulaFileRoundTripsFormulasWithLineBreaks) {
    // The cases cover both kinds of line end, a formula that is nothing but a line break, a break
    // at the very end, and quotes and separators on either side of a break.
    const char* const cases[] = {
        "[基本工资]\r\n*0.1",
        "[基本工资]\n*0.1",
        "\n",
        "\"a\"\r\n;b",
        "iif([奖金]>0;\r\n[奖金];0)\r\n",
        "'x\"\"\ny'",
    };
    for (const char* formula : cases) {
        SCOPED_TRACE(formula);
        TGzXmFixture f;
        TK8FrmGzXmList screen;
        screen.InitFrame();
        // The text is put in a formula and in the next item's condition. Row 4 follows with a
        // plain formula, so a record read one line off would show there.
        screen.ItemOfRow(2)->FieldByColumnID(pj::gzfsFormula).SetAsString(formula);
        screen.ItemOfRow(3)->FieldByColumnID(pj::gzfsCondition).SetAsString(formula);
        screen.ItemOfRow(4)->FieldByColumnID(pj::gzfsFormula).SetAsString("[应发合计]-[扣款]");
        std::vector<TGzFormulaFields> before;
        for (int r = 1; r <= 5; ++r) {
            TGzFormulaFields fields;
            // The fields are taken in the order the file uses: caption, formula, its SQL,
            // condition, its SQL.
            for (size_t i = 0; i < fields.size(); ++i)
                fields[i] = screen.ItemOfRow(r)->FieldByColumnID(
                    std::array{pj::gzfsFieldCaption, pj::gzfsFormula, pj::gzfsFormulaSql, pj::gzfsCondition,
                               pj::gzfsConditionSql}[i]).AsString();
            before.push_back(fields);
        }
        screen.ExportFormulas(f.File("gz.txt"));
        // The captions are left in place; only the four fields that the import has to restore are
        // emptied.
        for (int r = 1; r <= 5; ++r)
            for (auto column : {pj::gzfsFormula, pj::gzfsCondition, pj::gzfsFormulaSql, pj::gzfsConditionSql})
                screen.ItemOfRow(r)->FieldByColumnID(column).SetAsString("");
        screen.ImportFormulas(f.File("gz.txt"));
        for (int r = 1; r <= 5; ++r) {
            TGzFormulaFields fields;
            for (size_t i = 0; i < fields.size(); ++i)
                fields[i] = screen.ItemOfRow(r)->FieldByColumnID(
                    std::array{pj::gzfsFieldCaption, pj::gzfsFormula, pj::gzfsFormulaSql, pj::gzfsCondition,
                               pj::gzfsConditionSql}[i]).AsString();
            // Rows count from 1 and the saved list from 0.
            EXPECT_EQ(fields, before[size_t(r - 1)]) << "item " << r;
        }
    }
}

// A category name holding a line break, a separator or a quote is written
// so that the file's first line reads back as the name, and every item after
// it from its own line (a two-line formula among them).
TEST(GzXmList, FormulaFileKeepsACategoryNameWithLineBreaksAndQuotes) {
    // The breaks, separators and quotes stand at the start, in the middle and at the end of the
    // name, since each place needs quoting in its own way.
    const char* const names[] = {"在职\r\n人员", "\"在职人员", "在职;\"人员", "在职\n\"人员\"", "在职;人员\""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        TGzXmFixture f;
        TK8FrmGzXmList screen;
        screen.InitFrame();
        // Renames the current category, whose name the export writes and the import compares.
        GetCurrGzLb()->FieldByColumnID(pj::gzlbStdName).SetAsString(name);
        screen.ItemOfRow(2)->FieldByColumnID(pj::gzfsFormula).SetAsString("[基本工资]\r\n*0.1");
        screen.ItemOfRow(4)->FieldByColumnID(pj::gzfsCondition).SetAsString("[姓名]='王'");
        screen.ExportFormulas(f.File("gz.txt"));
        for (int r = 1; r <= 5; ++r)
            for (auto column : {pj::gzfsFormula, pj::gzfsCondition, pj::gzfsFormulaSql})
                screen.ItemOfRow(r)->FieldByColumnID(column).SetAsString("");
        // The same category: imported without a question (the strict user would fail on one).
        screen.ImportFormulas(f.File("gz.txt"));
        EXPECT_EQ(screen.ItemOfRow(2)->FieldByColumnID(pj::gzfsFormula).AsString(), "[基本工资]\r\n*0.1");
        EXPECT_EQ(screen.ItemOfRow(2)->FieldByColumnID(pj::gzfsFormulaSql).AsString(), "P.F1*0.1");
        EXPECT_EQ(screen.ItemOfRow(4)->FieldByColumnID(pj::gzfsCondition).AsString(), "[姓名]='王'");
        // The condition of row 4 must not turn up here, as it would if the name's line break had
        // shifted the records by one.
        EXPECT_EQ(screen.ItemOfRow(3)->FieldByColumnID(pj::gzfsCondition).AsString(), "");
        f.session.User().Verify();
    }
}

// Splitting into records comes before splitting into fields, so it has to know which line breaks
// lie inside a quoted field.
TEST(GzXmList, FormulaTextSplitsIntoLinesOutsideQuotedFields) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } const cases[] = {
        {"a;b\r\nc;d\r\n", {"a;b", "c;d"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a;\"x\r\ny\";\r\nc", {"a;\"x\r\ny\";", "c"}},
        {"a;b\"c\nd\"\n", {"a;b\"c", "d\""}},        // a quote inside a field opens nothing
        {"a;\"\"\"x\ny\";\n", {"a;\"\"\"x\ny\";"}},  // doubled quotes stay inside the field
        {"h\r\na;\"open\r\nb;c\r\n", {"h", "a;\"open", "b;c"}},  // a quote never closed
        {"", {}},
    };
    // A line break at the end adds no empty line, while an empty line in the middle is kept. If a
    // quote is never closed, its line ends at the next break, so one bad field cannot swallow the
    // rest of the file.
    for (const Case& c : cases) EXPECT_EQ(GzSplitFormulaText(c.text), c.lines) << c.text;
}

// The two totals take only formulas that add and subtract items: the
// calculation reads no other form of them.
TEST(GzXmList, TotalsFormulaAddsAndSubtractsItemsOnly) {
    // A minus may lead the formula, spaces are allowed, and a single caption passes without
    // brackets. Multiplication, parentheses, literals, a trailing operator and two signs in a row
    // are refused.
    const struct {
        const char* formula;
        bool sum;
    } cases[] = {
        {"[基本工资]+[奖金]", true},
        {"[应发合计]-[扣款]-[代扣税]", true},
        {"-[扣款] + [基本工资]", true},
        {"基本工资", true},
        {"[基本工资]*0.1", false},
        {"([基本工资]+[奖金])", false},
        {"[基本工资]+", false},
        {"[基本工资]--[扣款]", false},
        {"[基本工资]+'1'", false},
    };
    for (const auto& c : cases) EXPECT_EQ(GzIsItemSum(c.formula), c.sum) << c.formula;
}

}  // namespace test_GzXmList
