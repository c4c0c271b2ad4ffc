// Quick evaluation: the grid function GzValues and the expression editor.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

#include "GzFixture.h"
#include "K8_Frame_GzQuickEvaluate.h"
#include "K8_Util_GzQueryComm.h"
#include "K8_Util_QuickEvaluate.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/gridview.h"

namespace test_GzQuickEvaluate {

using namespace payroll_client;
namespace ep = platform::exprparse;

namespace {

// A pay-off grid: row 1 the heads, two data rows; 奖金 twice (columns 3 and 5).
struct TGzGrid {
    platform::TK8GridView grid;
    TGzGrid() {
        grid.SetColCount(6);
        grid.SetRowCount(4);
        grid.SetFixedRows(2);
        grid.SetFixedCols(2);
        const char* heads[] = {"", "行号", "基本工资", "奖金", "姓名", "奖金"};
        for (int c = 0; c < 6; ++c) grid.SetCells(c, 1, heads[c]);
        const char* row2[] = {"", "1", "3000.555", "100", "张三", "7.125"};
        const char* row3[] = {"", "2", "", "200", "李四", "8"};
        for (int c = 0; c < 6; ++c) {
            grid.SetCells(c, 2, row2[c]);
            grid.SetCells(c, 3, row3[c]);
        }
        grid.Cell(4, 2).ReadOnly = true;  // 姓名 takes no input
    }
};

}  // namespace

TEST(GzQuickEvaluate, GzValuesReadsTheRowsCellRoundedToTwoDecimals) {
    TGzGrid g;
    TGzFuncListener listener(&g.grid);
    TGzCalculateExpr expr(listener);
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"GzValues(\"基本工资\",2)", 3000.56},       // read rounded
        {"GzValues(\"基本工资\",2)*0.1", 300.056},
        {"GzValues(\"奖金\",2)", 7.13},              // the right-most of two heads
        {"GzValues(\"奖金\",3)+GzValues(\"基本工资\",3)", 8},  // an empty cell counts 0
        {"gzvalues(\"奖金\",3)", 8},                 // the parser finds the name in any case
    };
    for (const Case& c : cases) {
        ep::TCommonData value;
        expr.Calculate(c.text, value);
        EXPECT_EQ(value.Kind, ep::cdkFloat) << c.text;
        EXPECT_NEAR(value.FloatValue, c.value, 1e-9) << c.text;
    }
    // Too few arguments, a head no column has, a cell that is no number: errors of the text.
    for (const char* bad : {"GzValues(\"奖金\")", "GzValues(\"实发\",2)", "GzValues(\"姓名\",2)"}) {
        ep::TCommonData value;
        EXPECT_THROW(expr.Calculate(bad, value), platform::EQELException) << bad;
    }
}

TEST(GzQuickEvaluate, ListenerAnswersOnlyItsOwnFunction) {
    TGzGrid g;
    TGzFuncListener listener(&g.grid);
    ASSERT_EQ(listener.Functions().size(), 1u);
    const auto& decl = listener.Functions()[0];
    EXPECT_EQ(decl.Name, "GzValues");
    EXPECT_EQ(decl.Caption, "快速赋值");
    ASSERT_EQ(decl.Params.size(), 2u);
    EXPECT_EQ(decl.Params[0].Caption, "列名称");
    EXPECT_EQ(decl.Params[1].Kind, ep::TSyntaxParamKind::Integer);

    ep::TCommonData head, row, result;
    head.SetString("基本工资");
    row.SetFloat(2);
    EXPECT_EQ(listener.CallFunction("Other", {head, row}, result), ep::SYNTAX_OK);
    EXPECT_FALSE(result.HasValue());
    EXPECT_EQ(listener.CallFunction("GzValues", {head}, result), ep::SYNTAX_TOOFEWPARAMS);
    head.SetString("实发");
    EXPECT_EQ(listener.CallFunction("GzValues", {head, row}, result), ep::SYNTAX_OK);
    EXPECT_FALSE(result.HasValue());  // left as prepared
}

// Columns read once keep answering until they are read again; forgotten,
// every call looks at the headers as they are.
TEST(GzQuickEvaluate, ResolvedColumnsAreTheHeadersAsLastRead) {
    TGzGrid g;
    TGzFuncListener listener(&g.grid);
    listener.ResolveColumns();
    ep::TCommonData head, row;
    head.SetString("奖金");
    row.SetFloat(2);
    auto value = [&] {
        ep::TCommonData result;
        EXPECT_EQ(listener.CallFunction("GzValues", {head, row}, result), ep::SYNTAX_OK);
        return result.HasValue() ? result.FloatValue : -1;
    };
    EXPECT_DOUBLE_EQ(value(), 7.13);  // the later 奖金
    g.grid.SetCells(5, 1, "津贴");
    EXPECT_DOUBLE_EQ(value(), 7.13);  // as read
    listener.ResolveColumns();
    EXPECT_DOUBLE_EQ(value(), 100);   // the one 奖金 left
    head.SetString("津贴");
    EXPECT_DOUBLE_EQ(value(), 7.13);
    listener.ForgetColumns();
    g.grid.SetCells(5, 1, "扣款");
    EXPECT_DOUBLE_EQ(value(), -1);    // no such head: the result is left
    head.SetString("奖金");
    EXPECT_DOUBLE_EQ(value(), 100);
}

TEST(GzQuickEvaluate, EditorOffersInputColumnsAndInsertsAtTheCaret) {
    testkit::TGzFixture f;
    TGzGrid g;
    TGzQuickEvaluateAtom atom;
    atom.Grid = &g.grid;
    f.session.User().ExpectModalFrame(TK8QuickEvaluateFrm::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TK8QuickEvaluateFrm&>(frame);
        EXPECT_EQ(dlg.Caption(), "按条件快速赋值");
        std::vector<std::string> columns, operators;
        for (const auto& item : dlg.LstColumns.Items) columns.push_back(item.Text);
        for (const auto& item : dlg.LstOperators.Items) operators.push_back(item.Text);
        EXPECT_EQ(columns, (std::vector<std::string>{"基本工资", "奖金", "奖金"}));  // 行号 and 姓名 not
        EXPECT_EQ(operators, (std::vector<std::string>{"+", "-", "*", "/", "(", ")"}));
        dlg.Select("LstColumns", "基本工资");
        dlg.DoubleClick("LstColumns");
        dlg.Select("LstOperators", "*");
        dlg.SetValue("MemExpr", dlg.MemExpr.Text() + "0.1");
        EXPECT_EQ(dlg.MemExpr.Text(), "GzValues(\"基本工资\")*0.1");
        // An operator in the middle: the blanks on both sides of the caret go.
        dlg.MemExpr.SetText("GzValues(\"奖金\")   +   1");
        dlg.SetCaret(15);
        dlg.InsertAtCaret("*2");
        EXPECT_EQ(dlg.MemExpr.Text(), "GzValues(\"奖金\")*2+   1");
        EXPECT_EQ(dlg.Caret(), 21);
        dlg.MemExpr.SetText("  GzValues(\"基本工资\")*0.1  ");
        dlg.Execute("BtnOK");
    });
    ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8QuickEvaluateFrm::K8ClassID, &atom),
              platform::mrOk);
    EXPECT_EQ(atom.Expression, "GzValues(\"基本工资\")*0.1");

    // Cancel leaves the atom as it was.
    f.session.User().ExpectModalFrame(TK8QuickEvaluateFrm::K8ClassID, [](platform::TQELClientBaseFrame& dlg) {
        dlg.SetValue("MemExpr", "1+1");
        dlg.Execute("BtnCancel");
    });
    EXPECT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8QuickEvaluateFrm::K8ClassID, &atom),
              platform::mrCancel);
    EXPECT_EQ(atom.Expression, "GzValues(\"基本工资\")*0.1");
    f.session.User().Verify();
}

TEST(GzQuickEvaluate, InsertionKeepsAtMostAThousandCharactersAfterTheCaret) {
    testkit::TGzFixture f;
    TK8QuickEvaluateFrm dlg;
    std::string tail;
    for (int i = 0; i < 1200; ++i) tail += i < 1000 ? "1" : "汉";
    dlg.MemExpr.SetText("2" + tail);
    dlg.SetCaret(1);
    dlg.InsertAtCaret("+");
    EXPECT_EQ(dlg.MemExpr.Text(), "2+" + std::string(1000, '1'));
    dlg.MemExpr.SetText("汉字" + std::string(5, '9'));
    dlg.SetCaret(2);
    dlg.InsertAtCaret("-");
    EXPECT_EQ(dlg.MemExpr.Text(), "汉字-99999");
}

namespace {

// A pay-off of six employees and a subtotal row between them: row 1 the
// heads, 奖金 twice (columns 3 and 8, the later counts), data rows tagged
// as the pay-off manager tags them.
struct TGzPayOffGrid {
    platform::TK8GridView grid;
    static constexpr int kCols = 9;
    TGzPayOffGrid() {
        const char* rows[][kCols] = {
            {"", "行号", "基本工资", "奖金", "津贴", "扣款", "实发", "备注", "奖金"},
            {"", "1", "3000.555", "100", "", "", "", "甲", "7.125"},
            {"", "2", "", "200", "", "", "", "乙", "0.2"},
            {"", "小计", "3000.555", "300", "", "", "", "", "7.325"},  // not a data row
            {"", "3", "2999.995", "-50", "", "", "", "丙", "-0.005"},
            {"", "4", "0.1", "0.3", "", "", "", "丁", "0.2"},
            {"", "5", "-1234.5678", "0", "", "", "", "戊", "1.45"},
            {"", "6", "100000", "12.345", "", "", "", "己", "0"},
        };
        const int count = int(std::size(rows));
        grid.SetColCount(kCols);
        grid.SetRowCount(count + 1);
        grid.SetFixedRows(2);
        grid.SetFixedCols(2);
        for (int r = 0; r < count; ++r) {
            for (int c = 0; c < kCols; ++c) grid.SetCells(c, r + 1, rows[r][c]);
            if (r > 0) grid.PutCellTag(0, r + 1, std::string(rows[r][1]) == "小计" ? 1 : GzDataRowTag);
        }
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (int r = 0; r < grid.RowCount(); ++r)
            for (int c = 0; c < kCols; ++c) texts.push_back(grid.Cells(c, r) + "|" + std::to_string(grid.CellTag(c, r)));
        return texts;
    }
};

// The formula worked out as quick evaluation did it before formulas were
// compiled: the text made again for every row, parsed and evaluated.
void GzCalculateRowByRow(platform::TK8GridView& grid, int col, const std::string& text) {
    TGzFuncListener listener(&grid);
    TGzCalculateExpr expr(listener);
    ep::TCommonData value;
    for (int row = GzFirstDataRow; row < grid.RowCount(); ++row) {
        if (grid.CellTag(0, row) != GzDataRowTag) continue;
        const std::string rowText =
            platform::StringReplace(text, "\")", "\"," + std::to_string(row) + ")", platform::rfReplaceAll);
        value.Clear();
        expr.Calculate(rowText, value);
        grid.SetCells(col, row, platform::CurrToStr(GzFourDecimals(value.AsFloat())));
        grid.PutCellTag(col, row, GzEditedCellTag);
    }
}

}  // namespace

// A calculation of several items in their order, each item reading the
// ones worked out before it, gives with compiled formulas exactly what the
// row-by-row evaluation gives, cell for cell.
TEST(GzQuickEvaluate, CompiledCalculationEqualsRowByRowEvaluation) {
    struct Item {
        int col;
        const char* formula;
    };
    struct Case {
        const char* what;
        std::vector<Item> items;
    };
    const Case cases[] = {
        {"items reading items worked out before",
         {{4, "GzValues(\"基本工资\")*0.1+GzValues(\"奖金\")"},
          {5, "Round(GzValues(\"津贴\")*0.035,2)"},
          {6, "GzValues(\"基本工资\")+GzValues(\"津贴\")-GzValues(\"扣款\")"}}},
        {"conditions",
         {{4, "(GzValues(\"基本工资\")>=3000)*200+(GzValues(\"基本工资\")<3000 and GzValues(\"奖金\")>0)*100"},
          {5, "(not (GzValues(\"津贴\")=0) or GzValues(\"基本工资\")<0)*GzValues(\"基本工资\")/3"},
          {6, "(GzValues(\"基本工资\")=3000.56)+(\"a\"<\"b\" )"}}},
        {"rounding, signs, tenths that drift in binary",
         {{4, "GzValues(\"基本工资\")+GzValues(\"奖金\")"},
          {5, "-GzValues(\"奖金\")*0.001"},
          {6, "Round(GzValues(\"基本工资\")/7,3)-Round(-GzValues(\"奖金\"),1)"}}},
        {"a fixed row and the right-most of two heads",
         {{4, "GzValues(\"奖金\",2)*0.5"}, {5, "GzValues(\"奖金\")+GzValues(\"津贴\",6)"}}},
        {"a fixed row of the column written, read before and after it is written",
         {{4, "GzValues(\"津贴\",3)+GzValues(\"奖金\")"}, {5, "GzValues(\"扣款\",6)+1"}}},
        {"more columns in one formula than are kept at hand, asked for in turn",
         {{4, "GzValues(\"基本工资\")*0.3"},
          {5, "GzValues(\"奖金\")-GzValues(\"津贴\")"},
          {6, "GzValues(\"基本工资\")+GzValues(\"奖金\")*2+GzValues(\"津贴\")*3+GzValues(\"扣款\")*4+GzValues(\"实发\")*5"
              "-GzValues(\"扣款\")+GzValues(\"基本工资\")-GzValues(\"奖金\")"}}},
        {"the same column spelled two ways, its own cell, a text holding a call",
         {{4, "gzvalues(\"奖金\")+GzValues(\"基本工资\")*2+GzValues(\"奖金\")-GzValues(\"基本工资\")"},
          {5, "GzValues(\"扣款\")+GzValues(\"津贴\")*3"},
          {6, "(\"GzValues(\"<\"c\" )+GzValues(\"实发\")+GzVALUES(\"津贴\")"}}},
    };
    for (const Case& c : cases) {
        TGzPayOffGrid rowByRow, compiled;
        for (const Item& item : c.items) {
            GzCalculateRowByRow(rowByRow.grid, item.col, item.formula);
            EXPECT_EQ(GzCalculateColumn(compiled.grid, item.col, item.formula), 6) << c.what;
            EXPECT_EQ(compiled.Texts(), rowByRow.Texts()) << c.what << " " << item.formula;
        }
        EXPECT_EQ(compiled.Texts(), rowByRow.Texts()) << c.what;
    }

    // Some of the values, worked out by hand.
    TGzPayOffGrid g;
    for (const Item& item : cases[0].items) GzCalculateColumn(g.grid, item.col, item.formula);
    EXPECT_EQ(g.grid.Cells(4, 2), "307.186");  // 3000.56 * 0.1 + 7.13 (the later 奖金)
    EXPECT_EQ(g.grid.Cells(5, 2), "10.75");    // 307.19 * 0.035 = 10.75165
    EXPECT_EQ(g.grid.Cells(6, 2), "3297");     // 3000.56 + 307.19 - 10.75
    EXPECT_EQ(g.grid.Cells(4, 4), "");         // the subtotal row is left
    EXPECT_EQ(g.grid.CellTag(4, 4), 0);
    EXPECT_EQ(g.grid.Cells(4, 6), "0.21");     // 0.1 * 0.1 + 0.2
}

// A bad text raises before any cell is written; a row whose value cannot
// be had raises with the rows before it written, as row by row.
TEST(GzQuickEvaluate, CompiledCalculationFailsWhereRowByRowFails) {
    for (const char* bad : {"GzValues(\"基本工资\")*", "GzValues(\"实发额\")", "Nothing(1)", "GzValues(\"基本工资\"))",
                            "(\"a\"<\"b\")"}) {  // a text before a parenthesis reads as a column's
        TGzPayOffGrid g;
        const auto before = g.Texts();
        EXPECT_THROW(GzCalculateColumn(g.grid, 4, bad), platform::EQELException) << bad;
        EXPECT_EQ(g.Texts(), before) << bad;
    }
    TGzPayOffGrid rowByRow, compiled;
    const char* formula = "GzValues(\"奖金\",3)+GzValues(\"奖金\")";  // the later 奖金 (column 8)
    rowByRow.grid.SetCells(8, 5, "x");
    compiled.grid.SetCells(8, 5, "x");
    EXPECT_THROW(GzCalculateRowByRow(rowByRow.grid, 4, formula), platform::EQELException);
    EXPECT_THROW(GzCalculateColumn(compiled.grid, 4, formula), platform::EQELException);
    EXPECT_EQ(compiled.Texts(), rowByRow.Texts());
    EXPECT_EQ(compiled.grid.Cells(4, 3), "0.4");  // written before the failing row
    EXPECT_EQ(compiled.grid.Cells(4, 6), "");
}

// Expression values become money of four decimals on the decimal they
// show, half away from zero: ties a binary product or sum misses.
TEST(GzQuickEvaluate, ValuesBecomeFourDecimalMoneyOnTheirDecimals) {
    struct Case {
        double value;
        const char* money;
    };
    const Case cases[] = {
        {0.00015, "0.0002"},    // 1.4999999999999998 ten-thousandths in binary
        {0.00145, "0.0015"},
        {-0.00145, "-0.0015"},  // negative: away from zero too
        {1.45 * 0.001, "0.0015"},
        {0.1 + 0.2, "0.3"},
        {1.00005, "1.0001"},
        {-2999.99995, "-3000"},
        {100000000000000.5, "100000000000000.5"},
        {0.00025, "0.0003"},    // a tie goes away from zero, not to the even ten-thousandth
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::CurrToStr(GzFourDecimals(c.value)), c.money) << c.value;
    for (double bad : {9.2e14, -1e15, 1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        try {
            GzFourDecimals(bad);
            ADD_FAILURE() << bad;
        } catch (const platform::EQELException& e) {
            EXPECT_EQ(e.Message(), "表达式的值超出金额范围。");
        }
    }
    // Through a formula: a thousandth of 1.45 in the cell is 0.0015.
    TGzPayOffGrid g;
    GzCalculateColumn(g.grid, 4, "GzValues(\"奖金\")*0.001");
    EXPECT_EQ(g.grid.Cells(4, 7), "0.0015");
    GzCalculateColumn(g.grid, 5, "GzValues(\"基本工资\")+GzValues(\"奖金\")");  // 0.1 + 0.2 in the fourth row
    EXPECT_EQ(g.grid.Cells(5, 6), "0.3");
}

}  // namespace test_GzQuickEvaluate
