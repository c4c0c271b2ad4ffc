// Quick evaluation: the grid function GzValues and the expression editor.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Frame_GzQuickEvaluate.h"
#include "K8_Util_QuickEvaluate.h"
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

}  // namespace test_GzQuickEvaluate
