// The column-and-filter dialog and the formula editor.
#include <gtest/gtest.h>

#include <sstream>

#include "GzFixture.h"
#include "K8_Frame_GzFormulaSet.h"
#include "K8_Frame_GzSelCondiSet.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"

namespace test_GzDialogs {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;

namespace {

// Opens the column-and-filter dialog on a scheme owned by the fixture, and from it the formula
// editor, with callbacks playing the user. OK in the dialog writes the chosen columns, filter and
// name into the scheme, while Cancel leaves it as it was. The formula editor's OK first passes the
// formula to the checker installed on the scheme's filter. The last test builds the editor
// directly, without opening a dialog.
struct TGzDialogFixture : TGzFixture {
    TQueryFaSet scheme;
    TGzDialogFixture() {
        Dm();
        // A hidden helper column the user never sees, then 员工姓名.
        auto& hidden = scheme.SelFields().NewSelField(GzLabelEmployeeInfo, "BmPrntCode", false, false, 10, "部门路径");
        hidden.Sel.Alias = "BmPrntCode";
        // Every test thus starts with two columns, the hidden one at index 0 and the visible one
        // at index 1.
        scheme.SelFields().AddField(GetUnionFieldCollection()->FieldByName("EmployeeName"));
        scheme.Filter().OnCheckFormula = [](TFormulaBase&, const std::string& sql, bool& valid) {
            // The checker receives SQL, not the captions the user typed, so it looks for the
            // column P.F2. This is a plain substring search: a column such as P.F20 would be
            // refused too.
            valid = sql.find("P.F2") == std::string::npos;  // the database refuses 奖金 here
        };
    }
    // The atom lives on this stack frame and only points to the scheme, which is enough because
    // the modal call returns after the dialog has closed. Verify is not called here, so each test
    // calls it itself.
    int OpenSelCondi(bool showName, const std::function<void(TK8FrmSelCondi&)>& act) {
        TGzSelCondiSetAtom atom;
        atom.Fields = GetUnionFieldCollection();
        atom.Scheme = &scheme;
        atom.ShowFaName = showName;
        session.User().ExpectModalFrame(TK8FrmSelCondi::K8ClassID, [&](platform::TQELClientBaseFrame& dlg) {
            act(dynamic_cast<TK8FrmSelCondi&>(dlg));
        });
        return platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8FrmSelCondi::K8ClassID, &atom);
    }
};

}  // namespace

TEST(GzSelCondi, ChosenColumnsFollowTheHiddenOnesAndTheFilterIsCheckedFirst) {
    TGzDialogFixture f;
    const int result = f.OpenSelCondi(false, [&](TK8FrmSelCondi& dlg) {
        dlg.Select("LstLeft", "基本工资");
        dlg.Execute("BtnAdd");
        // The filter through the formula editor: a refused formula stays out.
        f.session.User().ExpectModalFrame(TK8FrmFormulaSet::K8ClassID, [&](platform::TQELClientBaseFrame& fm) {
            auto& editor = dynamic_cast<TK8FrmFormulaSet&>(fm);
            editor.MemFormula.SetText("[奖金] > 0");
            f.session.User().ExpectHint("检查公式出错");
            fm.Execute("BtnOK");
            EXPECT_EQ(fm.GetModalResult(), 0);
            // The refused formula is still in the box; left there, it would be refused again at
            // the next OK.
            editor.MemFormula.SetText("");
            editor.Select("LstFields", "基本工资");  // the current field
            EXPECT_EQ(editor.EdtItem.Text(), "基本工资");
            editor.CmbOperator.SetText(">");
            editor.CmbValue.SetText("3000");
            fm.Execute("BtnAdd");
            // The value is put in quotes although 3000 was typed as a number.
            EXPECT_EQ(editor.MemFormula.Text(), "[基本工资]>'3000'");
            fm.Execute("BtnOK");
        });
        dlg.Execute("BtnSetFilter");
        EXPECT_EQ(dlg.MemFilter.Text(), "[基本工资]>'3000'");
        dlg.Execute("BtnOK");  // no name asked for: an empty caption is fine
    });
    EXPECT_EQ(result, platform::mrOk);
    f.session.User().Verify();
    // Two columns at the start plus 基本工资 make three, and the hidden one must keep its place in
    // front although the dialog does not offer it.
    ASSERT_EQ(f.scheme.SelFields().Count(), 3);
    EXPECT_EQ(f.scheme.SelFields().GetSelField(0).Data.FieldName, "BmPrntCode");
    EXPECT_FALSE(f.scheme.SelFields().GetSelField(0).Sel.Visible);
    EXPECT_EQ(f.scheme.SelFields().GetSelField(1).Data.Caption, "员工姓名");
    EXPECT_EQ(f.scheme.SelFields().GetSelField(2).Data.Caption, "基本工资");
    EXPECT_TRUE(f.scheme.SelFields().GetSelField(2).Sel.Visible);
    EXPECT_EQ(f.scheme.Filter().Caption(), "[基本工资]>'3000'");
    EXPECT_TRUE(f.scheme.Filter().OnCheckFormula);  // the caller's checker stays
}

TEST(GzSelCondi, ANameIsRequiredWhenAskedForAndCancelKeepsTheScheme) {
    TGzDialogFixture f;
    int result = f.OpenSelCondi(true, [&](TK8FrmSelCondi& dlg) {
        // All columns are removed before the refusal, so the count of 2 after Cancel shows that
        // the dialog changes the scheme only on OK.
        dlg.Execute("BtnRemoveAll");
        f.session.User().ExpectHint("方案名称不能为空");
        dlg.Execute("BtnOK");
        EXPECT_EQ(dlg.GetModalResult(), 0);
        dlg.Execute("BtnCancel");
    });
    EXPECT_EQ(result, platform::mrCancel);
    EXPECT_EQ(f.scheme.SelFields().Count(), 2);

    // Opened again on the same scheme; with a name typed, the same OK is accepted.
    result = f.OpenSelCondi(true, [&](TK8FrmSelCondi& dlg) {
        dlg.SetValue("EdtFaName", "我的方案");
        dlg.Execute("BtnOK");
    });
    EXPECT_EQ(result, platform::mrOk);
    EXPECT_EQ(f.scheme.Data.Caption, "我的方案");
    f.session.User().Verify();
}

// A person names every part of the formula editor by the words it shows:
// the comparison line's boxes by their hints, an operator by what it means
// ("并且" inserts And), the move buttons of the column dialog by their hints.
TEST(GzFormulaEditor, APersonNamesItsPartsByTheWordsShown) {
    TGzDialogFixture f;
    // Collects what the commands print, so a failed expectation can show which step went wrong.
    std::ostringstream said;
    auto run = [&](platform::TControl& window, const char* line) { platform::ExecuteFormCommand(window, line, said); };
    const int result = f.OpenSelCondi(false, [&](TK8FrmSelCondi& dlg) {
        const std::string dialog = dlg.Dump();
        for (const char* hint : {"\">\" 提示\"选入\"", "\"<<\" 提示\"全部移出\"", "\"∧\" 提示\"上移\""})
            EXPECT_NE(dialog.find(hint), std::string::npos) << hint << "\n" << dialog;
        // Counted before the move, so the check does not depend on how many columns the dialog
        // lists at the start.
        const int chosen = int(dlg.LstRight.Items.size());
        run(dlg, "select 未选列 基本工资");
        run(dlg, "exec 选入");
        EXPECT_EQ(int(dlg.LstRight.Items.size()), chosen + 1) << said.str();
        f.session.User().ExpectModalFrame(TK8FrmFormulaSet::K8ClassID, [&](platform::TQELClientBaseFrame& fm) {
            auto& editor = dynamic_cast<TK8FrmFormulaSet&>(fm);
            const std::string dump = fm.Dump();
            for (const char* hint : {"提示\"比较项\"", "提示\"比较符\"", "提示\"比较值\""})
                EXPECT_NE(dump.find(hint), std::string::npos) << hint << "\n" << dump;
            // Emptied first, because the text expected below is built up from nothing by three
            // insertions.
            editor.MemFormula.SetText("");
            run(fm, "select 数据项 基本工资");
            run(fm, "set 比较符 >");
            run(fm, "set 比较值 3000");
            run(fm, "exec 添加");
            run(fm, "dblclick 操作符与常用函数 并且");
            run(fm, "dblclick 系统函数 当前工资发放年度");
            // 添加 gives the comparison, 并且 adds And, and 当前工资发放年度 adds <当前年>, with one blank
            // between the pieces.
            EXPECT_EQ(editor.MemFormula.Text(), "[基本工资]>'3000' And <当前年>") << said.str();
            // Cancelling closes only the editor; the commands after it go to the column dialog
            // again.
            run(fm, "exec 取消");
        });
        run(dlg, "exec 设置过滤");
        run(dlg, "exec 全部移出");
        EXPECT_EQ(int(dlg.LstRight.Items.size()), 0) << said.str();
        run(dlg, "exec 取消");
    });
    EXPECT_EQ(result, platform::mrCancel);
    f.session.User().Verify();
}

TEST(GzFormulaEditor, InsertingKeepsSingleBlanksAndAThousandCharacters) {
    TGzDialogFixture f;
    TK8FrmFormulaSet editor;
    // The outer blanks go and each insertion is set off by one blank: "  [基本工资]  " with "+" and
    // then "<当前年>" becomes "[基本工资] + <当前年>".
    editor.MemFormula.SetText("  [基本工资]  ");
    editor.InsertText("+");
    editor.InsertText("<当前年>");
    EXPECT_EQ(editor.MemFormula.Text(), "[基本工资] + <当前年>");
    // 999 characters plus the three of "+ 2" would pass the limit even without a separating blank,
    // so the result is cut to 1000.
    editor.MemFormula.SetText(std::string(999, '1'));
    editor.InsertText("+ 2");
    EXPECT_EQ(editor.MemFormula.Text().size(), 1000u);
    // Checked with ASSERT, since the cell read below relies on the table having four functions.
    ASSERT_EQ(std::size(GzSystemFunctions), 4u);
    // Fixes the position of End in the operator table: an entry added or removed before it fails
    // here.
    EXPECT_STREQ(GzOperators[15].Name, "End");
    EXPECT_EQ(editor.GvSysFunc.Cells(1, 4), "当前抵扣费用");
}

}  // namespace test_GzDialogs
