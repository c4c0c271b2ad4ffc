// Controls as data: events, states, layout, actions and the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/screens/controls.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/screens/gridview.h"

namespace test_controls {

using namespace platform;

namespace {

using Log = std::vector<std::string>;

TEST(ControlsShortCut, TextAndBack) {
    struct Case {
        const char* text;
        TShortCut code;
        const char* back;
    };
    const Case cases[] = {
        {"Ctrl+S", TShortCut(scCtrl | 'S'), "Ctrl+S"},
        {"ctrl+shift+del", TShortCut(scCtrl | scShift | VK_DELETE), "Shift+Ctrl+Del"},
        {"F5", TShortCut(VK_F1 + 4), "F5"},
        {"Alt+Enter", TShortCut(scAlt | VK_RETURN), "Alt+Enter"},
        {"Esc", TShortCut(VK_ESCAPE), "Esc"},
        {"", 0, ""},
        {"Ctrl+", 0, ""},
        {"Hyper+S", 0, ""},
        {"F13", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToShortCut(c.text), c.code) << c.text;
        EXPECT_EQ(ShortCutToText(c.code), c.back) << c.text;
    }
}

// A memo of several lines prints them one under another, never as \r\n;
// a value of one line stays quoted on the control's own line.
TEST(ControlsDump, AValueOfSeveralLinesPrintsALineUnderAnother) {
    TPanel panel(nullptr, "p");
    TMemo info(&panel, "mmInfo");
    info.SetText("    初始工作完成后,可以正式启用应收系统。\r\n应收系统启用后,系统才能开始正常使用。");
    TMemo single(&panel, "mmOne");
    single.SetText("一行");
    const std::string dump = panel.Dump();
    EXPECT_NE(dump.find("Memo mmInfo =\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  :     初始工作完成后,可以正式启用应收系统。\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  : 应收系统启用后,系统才能开始正常使用。\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\\r"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Memo mmOne = \"一行\""), std::string::npos) << dump;
}

TEST(ControlsCaption, AcceleratorsAreIgnored) {
    EXPECT_TRUE(CaptionMatches("确定(&O)", "确定"));
    EXPECT_TRUE(CaptionMatches("确定(&O)", "确定(O)"));
    EXPECT_TRUE(CaptionMatches("&Save", "Save"));
    EXPECT_TRUE(CaptionMatches("A && B", "A & B"));
    EXPECT_FALSE(CaptionMatches("确定(&O)", "确"));
    EXPECT_FALSE(CaptionMatches("退出", ""));
    // A label's colon is not part of the name it gives its field.
    EXPECT_TRUE(CaptionMatches("姓名：", "姓名"));
    EXPECT_TRUE(CaptionMatches("项目代码: ", "项目代码"));
    EXPECT_TRUE(CaptionMatches("日期(&D)：", "日期"));
    EXPECT_TRUE(CaptionMatches("姓名：", "姓名："));
    EXPECT_FALSE(CaptionMatches("：", ""));
    EXPECT_FALSE(CaptionMatches("姓名：", "姓"));
}

// Blanks drawn around a caption, or typed around the words for it, ASCII
// or full-width, name nothing: a label "供应商 " names its field 供应商.
TEST(ControlsCaption, BlanksAroundACaptionOrTheWordsAreIgnored) {
    struct Case {
        const char* caption;
        const char* typed;
        bool matches;
    };
    const Case cases[] = {
        {"供应商 ", "供应商", true},
        {" 供应商", "供应商", true},
        {"供应商\xE3\x80\x80", "供应商", true},
        {"\xE3\x80\x80供应商\xE3\x80\x80：", "供应商", true},
        {"供应商\xE3\x80\x80：\xE3\x80\x80", "供应商", true},
        {"供应商", " 供应商\xE3\x80\x80", true},
        {"按\xE3\x80\x80月", "按月", true},
        {"按  月", "按 月", true},
        {"供应商 ", "供应", false},
        {"\xE3\x80\x80", "\xE3\x80\x80", false},
        {"供应商", " ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CaptionMatches(c.caption, c.typed), c.matches) << c.caption << "|" << c.typed;
}

// A field is found by the caption of the label beside it whatever blanks
// the label is drawn with, also when another label shares no words with it.
TEST(ControlsCaption, AFieldIsFoundByItsLabelDrawnWithBlanks) {
    TPanel root(nullptr, "root");
    TLabel code(&root, "LblStdCode", "订单号");
    TEdit edtCode(&root, "edtStdCode");
    TLabel supplier(&root, "LblGHS", "供应商 ");
    TComboBox cbSupplier(&root, "cbGHS");
    TLabel buyer(&root, "LblCGY", "\xE3\x80\x80采购员\xE3\x80\x80：");
    TEdit edtBuyer(&root, "edtCGY");
    EXPECT_EQ(root.FindValueControl("供应商"), &cbSupplier);
    EXPECT_EQ(root.FindValueControl("供应商 "), &cbSupplier);
    EXPECT_EQ(root.FindValueControl("采购员"), &edtBuyer);
    EXPECT_EQ(root.FindValueControl("订单号"), &edtCode);
    EXPECT_EQ(screens::ControlTitle(cbSupplier), "供应商");
    EXPECT_EQ(screens::ControlTitle(edtBuyer), "采购员");
}

TEST(ControlsLayout, AlignedChildrenFillInCreationOrder) {
    TPanel root(nullptr, "root");
    root.SetBounds(0, 0, 400, 300);
    TPanel top(&root, "top");
    top.SetHeight(30);
    top.SetAlign(alTop);
    TPanel left(&root, "left");
    left.SetWidth(100);
    left.SetAlign(alLeft);
    TPanel client(&root, "client");
    client.SetAlign(alClient);
    EXPECT_EQ(top.Width(), 400);
    EXPECT_EQ(left.Top(), 30);
    EXPECT_EQ(left.Height(), 270);
    EXPECT_EQ(client.Left(), 100);
    EXPECT_EQ(client.Width(), 300);
    left.SetVisible(false);  // the rest moves over
    EXPECT_EQ(client.Left(), 0);
    EXPECT_EQ(client.Width(), 400);
    root.SetWidth(500);
    EXPECT_EQ(client.Width(), 500);
}

TEST(ControlsState, UsableFollowsParents) {
    TPanel root(nullptr, "root");
    TPanel inner(&root, "inner");
    TButton b(&inner, "b", "按钮");
    EXPECT_TRUE(b.IsUsable());
    inner.SetEnabled(false);
    EXPECT_FALSE(b.IsUsable());
    EXPECT_TRUE(b.IsShowing());
    inner.SetEnabled(true);
    root.SetVisible(false);
    EXPECT_FALSE(b.IsShowing());
    EXPECT_THROW(b.CheckUsable(), EQELException);
}

TEST(ControlsEvents, CodeWritesFireWhatTheRunTimeFires) {
    Log log;
    TPanel root(nullptr, "root");
    TEdit edit(&root, "edit");
    edit.OnChange = [&](TComponent&) { log.push_back("edit change " + edit.Text()); };
    TCheckBox check(&root, "check", "选中");
    check.OnClick = [&](TComponent&) { log.push_back(std::string("check click ") + (check.Checked() ? "1" : "0")); };
    TComboBox combo(&root, "combo");
    combo.AddItem("01|元");
    combo.AddItem("02|万元");
    combo.OnChange = [&](TComponent&) { log.push_back("combo change " + combo.Text()); };
    TRadioGroup radio(&root, "radio", "方式");
    radio.Items = {"甲", "乙"};
    radio.OnClick = [&](TComponent&) { log.push_back("radio click " + radio.ValueText()); };

    edit.SetText("a");
    edit.SetText("a");  // same text: nothing
    check.SetChecked(true);
    combo.SetItemIndex(1);  // code: nothing
    radio.SetItemIndex(0);
    EXPECT_EQ(log, (Log{"edit change a", "check click 1", "radio click 甲"}));
    EXPECT_EQ(combo.Text(), "02|万元");

    log.clear();
    combo.UserSetValue("01");  // a person picks the item starting with "01"
    edit.UserSetValue("b");
    check.UserClick();
    EXPECT_EQ(log, (Log{"combo change 01|元", "edit change b", "check click 0"}));
    EXPECT_EQ(combo.ItemIndex(), 0);
}

TEST(ControlsEvents, PersonCannotTypeIntoReadOnlyOrPastTheLimit) {
    TEdit edit(nullptr, "edit");
    edit.MaxLength = 3;
    edit.UserSetValue("一二三");
    EXPECT_EQ(edit.Text(), "一二三");
    // Past the limit the text is refused naming the limit, never cut.
    try {
        edit.UserSetValue("一二三四");
        ADD_FAILURE() << "a text past the limit was taken";
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("最多能输入 3 个字符"), std::string::npos) << e.what();
    }
    edit.ReadOnly = true;
    EXPECT_THROW(edit.UserSetValue("x"), EQELException);
    EXPECT_EQ(edit.Text(), "一二三");
    TComboBox list(nullptr, "list");
    list.Style = csDropDownList;
    list.AddItem("A");
    EXPECT_THROW(list.UserSetValue("B"), EQELException);
}

TEST(ControlsEvents, ASpinEditRefusesWhatIsOutsideItsRange) {
    TSpinEdit month(nullptr, "month", 3);
    month.MinValue = 1;
    month.MaxValue = 12;
    struct Case {
        const char* Typed;
        const char* Refusal;  // nullptr: taken
    };
    for (const Case& c : {Case{"12", nullptr}, Case{" 1 ", nullptr}, Case{"13", "只能是 1 到 12 之间的数，输入的是 13"},
                          Case{"0", "只能是 1 到 12 之间的数，输入的是 0"}, Case{"-1", "只能是 1 到 12 之间的数"},
                          Case{"十二", "只能输入整数"}}) {
        SCOPED_TRACE(c.Typed);
        const std::string before = month.Text();
        try {
            month.UserSetValue(c.Typed);
            EXPECT_EQ(c.Refusal, nullptr) << "taken as " << month.Text();
            if (!c.Refusal) {
                EXPECT_EQ(month.Text(), Trim(c.Typed));
            }
        } catch (const EQELException& e) {
            ASSERT_NE(c.Refusal, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Refusal), std::string::npos) << e.what();
            EXPECT_EQ(month.Text(), before);
        }
    }
}

TEST(ControlsEvents, PasswordIsNotShown) {
    TEdit edit(nullptr, "pwd");
    edit.PasswordChar = '*';
    edit.SetText("密码12");
    EXPECT_EQ(edit.ValueText(), "****");
    EXPECT_EQ(edit.Text(), "密码12");
}

TEST(ControlsTree, SelectionChangingCanBeRefused) {
    TTreeView tv(nullptr, "tv");
    TTreeNode& a = tv.AddChild(nullptr, "一级");
    TTreeNode& b = tv.AddChild(&a, "二级");
    tv.AddChild(&b, "三级");
    TTreeNode& c = tv.AddChild(nullptr, "另一");
    Log log;
    bool allow = true;
    tv.OnChanging = [&](TTreeView&, TTreeNode* n, bool& ok) {
        log.push_back("changing " + (n ? n->Text : std::string("-")));
        ok = allow;
    };
    tv.OnChange = [&](TTreeView&, TTreeNode* n) { log.push_back("change " + (n ? n->Text : std::string("-"))); };

    EXPECT_EQ(tv.FindNode("一级/二级/三级")->Level(), 2);
    EXPECT_EQ(tv.FindNode("#3"), &c);
    tv.UserSelect("一级/二级");
    EXPECT_EQ(tv.Selected(), &b);
    EXPECT_TRUE(a.Expanded());  // a selected node is in view
    allow = false;
    tv.UserSelect("另一");
    EXPECT_EQ(tv.Selected(), &b);
    EXPECT_EQ(log, (Log{"changing 二级", "change 二级", "changing 另一"}));

    log.clear();
    tv.Delete(a);  // the selection goes with its parent
    EXPECT_EQ(tv.Selected(), nullptr);
    EXPECT_EQ(log, (Log{"change -"}));
    EXPECT_EQ(tv.Count(), 1);
    EXPECT_THROW(tv.UserSelect("一级"), EQELException);
}

// A node whose text holds a run of blanks ("01  总公司") is found by the text
// with one blank, as typed; an exact text wins over a loose one.
TEST(ControlsTree, NodesAreFoundWithRunsOfBlanksTakenAsOne) {
    TTreeView tv(nullptr, "tv");
    TTreeNode& root = tv.AddChild(nullptr, "所有部门");
    TTreeNode& corp = tv.AddChild(&root, "01  总公司");
    TTreeNode& dept = tv.AddChild(&corp, "0101  人事科");
    TTreeNode& exact = tv.AddChild(&root, "02 财务处");
    TTreeNode& spaced = tv.AddChild(&root, "02  财务处");
    struct Case {
        const char* Typed;
        TTreeNode* Found;
    };
    for (const Case& c : {Case{"所有部门/01 总公司/0101 人事科", &dept}, Case{"所有部门/01  总公司", &corp},
                          Case{"0101 人事科", &dept}, Case{"所有部门/02 财务处", &exact},
                          Case{"所有部门/02  财务处", &spaced}, Case{"所有部门/01总公司", nullptr},
                          Case{"0101 人事", nullptr}})
        EXPECT_EQ(tv.FindNode(c.Typed), c.Found) << c.Typed;
}

TEST(ControlsTree, LazyChildrenLoadWhenExpanding) {
    TTreeView tv(nullptr, "tv");
    TTreeNode& root = tv.AddChild(nullptr, "根");
    root.HasChildren = true;
    tv.OnExpanding = [&](TTreeView& t, TTreeNode& n, bool&) {
        if (n.Count() == 0) t.AddChild(&n, "子");
    };
    tv.UserExpand("根");
    EXPECT_TRUE(root.Expanded());
    EXPECT_EQ(root.Count(), 1);
    tv.OnCollapsing = [](TTreeView&, TTreeNode&, bool& ok) { ok = false; };
    EXPECT_FALSE(root.Collapse());
    EXPECT_TRUE(root.Expanded());
}

TEST(ControlsTabs, TabSetChangeCanBeRefused) {
    TTabSet ts(nullptr, "ts");
    ts.AddTab("一月");
    ts.AddTab("二月");
    std::vector<int> asked;
    ts.OnChange = [&](TTabSet&, int tab, bool& allow) {
        asked.push_back(tab);
        allow = tab != 1;
    };
    EXPECT_TRUE(ts.SetTabIndex(0));
    EXPECT_FALSE(ts.SetTabIndex(1));
    EXPECT_EQ(ts.TabIndex(), 0);
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    EXPECT_THROW(ts.UserSelect("三月"), EQELException);
    ts.DeleteTab(0);
    EXPECT_EQ(ts.TabIndex(), 0);
    EXPECT_EQ(ts.ValueText(), "二月");
}

TEST(ControlsPages, ActivePageAnnouncesChangesAndSurvivesDeletion) {
    TPageControl pc(nullptr, "pc");
    TTabSheet& p1 = pc.AddPage("已汇总");
    TTabSheet& p2 = pc.AddPage("未汇总");
    TButton onP2(&p2, "onP2", "按钮");
    EXPECT_EQ(pc.ActivePage(), &p1);  // the first page, without events
    EXPECT_FALSE(onP2.IsShowing());
    Log log;
    bool allow = true;
    pc.OnChanging = [&](TPageControl&, bool& ok) {
        log.push_back("changing");
        ok = allow;
    };
    pc.OnChange = [&](TComponent&) { log.push_back("change " + pc.ValueText()); };
    EXPECT_TRUE(pc.SetActivePage(&p2));  // code changes are announced like a user's
    EXPECT_TRUE(onP2.IsShowing());
    allow = false;
    EXPECT_FALSE(pc.SetActivePageIndex(0));
    EXPECT_EQ(log, (Log{"changing", "change 未汇总", "changing"}));
    pc.DeletePage(p2);
    EXPECT_EQ(pc.ActivePage(), &p1);
    EXPECT_EQ(pc.PageCount(), 1);
}

TEST(ControlsLists, ListViewAndCheckListBox) {
    TListView lv(nullptr, "lv");
    lv.Columns = {{"单号", 80}, {"金额", 80}};
    lv.AddItem("A01", {"10.00"});
    lv.AddItem("A02", {"20.00"});
    std::vector<std::string> sel;
    lv.OnSelectItem = [&](TListView&, int i, bool s) { sel.push_back(std::to_string(i) + (s ? "+" : "-")); };
    lv.UserSelect("A02");
    lv.UserSelect("0");
    EXPECT_EQ(sel, (std::vector<std::string>{"1+", "1-", "0+"}));
    EXPECT_EQ(lv.CellText(1, 1), "20.00");

    TCheckListBox clb(nullptr, "clb");
    clb.AddItem("卡片");
    clb.AddItem("变动");
    int checks = 0;
    clb.OnClickCheck = [&](TComponent&) { ++checks; };
    clb.UserCheck("变动");
    EXPECT_TRUE(clb.Checked(1));
    EXPECT_EQ(clb.ItemIndex(), 1);
    EXPECT_EQ(checks, 1);
    // A value "[x] item" / "[ ] item" ticks or clears like a person; an item
    // already so is left alone.
    clb.UserSetValue("[x] 变动");
    EXPECT_EQ(checks, 1);
    clb.UserSetValue("[x] 卡片");
    clb.UserSetValue("[ ] 变动");
    EXPECT_TRUE(clb.Checked(0));
    EXPECT_FALSE(clb.Checked(1));
    EXPECT_EQ(checks, 3);
    EXPECT_THROW(clb.UserSetValue("[x] 没有"), EQELException);
    clb.UserSetValue("卡片");  // a plain value selects
    EXPECT_EQ(clb.ItemIndex(), 0);
    EXPECT_TRUE(clb.Checked(0));
}

// A column of width 0 keeps what the screen needs for itself (a row id, a
// table name): the print leaves it out as the screen does, and a person
// names an item by the text of a column shown, not only by the first.
TEST(ControlsLists, ListViewHiddenColumnsAndItemsByTheirShownText) {
    TListView lv(nullptr, "K8LVRpt");
    lv.Columns = {{"编号", 80}, {"报表", 100}, {"单据ID", 0}, {"表名", 0}};
    lv.AddItem("01", {"基本支出预算", "7", "YSLR02_JBZC"});
    lv.AddItem("02", {"项目支出预算", "8", "YSLR03_XMZC"});
    std::vector<std::string> lines;
    lv.DumpDetails(lines);
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    EXPECT_NE(all.find("编号"), std::string::npos) << all;
    EXPECT_NE(all.find("项目支出预算"), std::string::npos) << all;
    for (const char* hidden : {"单据ID", "表名", "YSLR02_JBZC", "| 7"}) EXPECT_EQ(all.find(hidden), std::string::npos) << all;
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"02", 1}, {"基本支出预算", 0}, {"项目支出预算", 1}, {"YSLR03_XMZC", -1}, {"8", -1}, {"1", 1}};
    for (const auto& c : cases) EXPECT_EQ(lv.FindItem(c.text), c.expected) << c.text;
    lv.UserSelect("项目支出预算");
    EXPECT_EQ(lv.ItemIndex(), 1);
    EXPECT_EQ(lv.CellText(1, 2), "8");  // the screen still reads what it keeps
    EXPECT_THROW(lv.UserSelect("YSLR02_JBZC"), EQELException);
}

TEST(ControlsActions, UpdateAndExecuteAndLinkedButtons) {
    TPanel root(nullptr, "root");
    TActionList list(&root, "ActionList1");
    TAction save(&list, "ActSave", "保存");
    save.SetShortCut("Ctrl+S");
    TButton button(&root, "btnSave");
    button.SetAction(&save);
    bool dirty = false;
    int saved = 0;
    save.OnUpdate = [&](TComponent&) { save.SetEnabled(dirty); };
    save.OnExecute = [&](TComponent&) { ++saved; };

    EXPECT_EQ(button.Caption(), "保存");
    EXPECT_FALSE(save.Execute());  // the update disables it first
    EXPECT_FALSE(button.Enabled());
    dirty = true;
    list.UpdateActions();
    EXPECT_TRUE(button.Enabled());
    button.UserClick();
    EXPECT_EQ(saved, 1);
    save.SetCaption("存盘");
    EXPECT_EQ(button.Caption(), "存盘");
    EXPECT_EQ(root.FindAction("Ctrl+S"), &save);
    EXPECT_EQ(root.FindAction("存盘"), &save);

    // A list-wide handler that handles the action stops its own handler.
    list.OnExecute = [](TAction&, bool& handled) { handled = true; };
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(saved, 1);
}

// ---- grid ----------------------------------------------------------------------

class TAmountCells : public IGridDataEvent {
public:
    Log log;
    void BeforeDataChange(TK8GridView&, int col, int row, std::string& text, bool& accept) override {
        log.push_back("before " + std::to_string(col) + "," + std::to_string(row) + " " + text);
        if (text == "bad") accept = false;
        if (text == "raise") throw EQELException("输入的不是有效数字。");
        if (text == "1") text = "1.00";
    }
    void AfterDataChange(TK8GridView& g, int col, int row) override {
        log.push_back("after " + std::to_string(col) + "," + std::to_string(row) + " " + g.Cells(col, row));
        if (g.Cells(col, row) == "too large") throw EQELException("金额超出范围。");
    }
};

// A value the listener accepts but then cannot take leaves the cell as it was,
// whether code or a person wrote it.
TEST(ControlsGrid, AValueRefusedAfterTheChangeLeavesTheCellAsItWas) {
    TK8GridView g(nullptr, "g");
    g.SetColCount(3);
    g.SetRowCount(3);
    g.Options |= goEditing;
    TAmountCells cb;
    g.SetDataEvent(&cb);
    ASSERT_TRUE(g.SetCellValue(1, 1, Variant(500.0)));
    EXPECT_THROW(g.SetCells(1, 1, "too large"), EQELException);
    EXPECT_EQ(g.Cells(1, 1), "500");
    EXPECT_EQ(g.CellValue(1, 1).AsDouble(), 500.0);
    EXPECT_THROW(g.UserEditCell(1, 1, "too large"), EQELException);
    EXPECT_EQ(g.Cells(1, 1), "500");
    g.UserEditCell(1, 1, "1");
    EXPECT_EQ(g.Cells(1, 1), "1.00");
}

TEST(ControlsGrid, ChangeCallbacksSeeCodeAndPersonWrites) {
    TK8GridView g(nullptr, "g");
    g.SetColCount(3);
    g.SetRowCount(3);
    g.Options |= goEditing;
    TAmountCells cb;
    g.SetDataEvent(&cb);
    EXPECT_TRUE(g.SetCells(1, 1, "1"));
    EXPECT_EQ(g.Cells(1, 1), "1.00");
    EXPECT_TRUE(g.SetCells(1, 1, "1.00"));  // same text: no callback
    EXPECT_FALSE(g.SetCells(1, 1, "bad"));
    EXPECT_EQ(g.Cells(1, 1), "1.00");
    EXPECT_THROW(g.SetCells(2, 1, "raise"), EQELException);
    EXPECT_EQ(g.Cells(2, 1), "");
    EXPECT_EQ(cb.log, (Log{"before 1,1 1", "after 1,1 1.00", "before 1,1 bad", "before 2,1 raise"}));

    std::string committed;
    g.OnSetEditText = [&](TK8GridView&, int, int, const std::string& t) { committed = t; };
    g.UserEditCell(2, 2, "1");
    EXPECT_EQ(committed, "1.00");
    EXPECT_EQ(g.Col(), 2);
    g.Cell(2, 2).ReadOnly = true;
    EXPECT_THROW(g.UserEditCell(2, 2, "5"), EQELException);
    EXPECT_THROW(g.UserEditCell(0, 1, "5"), EQELException);  // fixed column
}

// A cell a person may not type into is refused naming the grid as the
// person sees it: by the caption around it, not by its control name.
TEST(ControlsGrid, RefusedCellNamesTheGridByItsCaption) {
    TPanel window(nullptr, "frame", "用款计划编辑");
    TPanel page(&window, "TabSheetMain");
    TK8GridView g(&page, "GvMain");
    g.SetColCount(3);
    g.SetRowCount(3);
    g.Options |= goEditing;
    g.Cell(2, 2).ReadOnly = true;
    std::string said;
    try {
        g.UserEditCell(2, 2, "5");
    } catch (const EQELException& e) {
        said = e.what();
    }
    EXPECT_EQ(said.rfind("表格“用款计划编辑”第 2 行", 0), 0u) << said;
    EXPECT_EQ(said.find("GvMain"), std::string::npos) << said;
    TK8GridView bare(nullptr, "GvBare");
    bare.SetColCount(2);
    bare.SetRowCount(2);
    EXPECT_THROW(bare.UserEditCell(1, 1, "5"), EQELException);
    try {
        bare.UserEditCell(1, 1, "5");
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("表格“GvBare”"), std::string::npos) << e.what();
    }
}

TEST(ControlsGrid, TypedValuesKeepTheirKind) {
    TK8GridView g(nullptr, "g");
    g.SetCellValue(1, 1, 1234.5);
    EXPECT_EQ(g.Cells(1, 1), "1234.5");
    EXPECT_EQ(g.CellValue(1, 1).Type(), VarType::Double);
    g.SetCells(1, 1, "x");
    EXPECT_EQ(g.CellValue(1, 1), Variant("x"));
}

// Cells written by a filler keep every kind of value; a cell asked for
// whole keeps its style through row and column moves, and the place a
// deleted styled cell held starts plain again.
TEST(ControlsGrid, PutCellsKeepTheirValuesAndStyledCellsTheirStyle) {
    TK8GridView g(nullptr, "g");
    g.SetColCount(4);
    g.SetRowCount(4);
    const Variant values[] = {Variant(),           Variant(true),        Variant(int32_t(-7)),
                              Variant(int64_t(1) << 40), Variant(2.5), Variant(Currency::FromRaw(123456)),
                              Variant::FromDateTime(45000.25), Variant("甲")};
    for (const Variant& v : values) {
        SCOPED_TRACE(v.Describe());
        g.PutCell(1, 1, v.IsNull() ? "t" : v.AsString(), v);
        EXPECT_EQ(g.CellValue(1, 1), v.IsNull() ? Variant("t") : v);
        EXPECT_EQ(g.Cell(2, 2).Value, Variant());  // another cell asked for whole stays empty
    }
    // A text value other than the cell's text is kept too.
    g.PutCell(1, 2, "shown", Variant("kept"));
    EXPECT_EQ(g.Cells(1, 2), "shown");
    EXPECT_EQ(g.CellValue(1, 2), Variant("kept"));

    g.PutCell(1, 3, "styled", Variant(3.0));
    g.Cell(1, 3).Color = clRed;
    g.Cell(1, 3).Tag = 9;
    EXPECT_EQ(g.CellProp(1, 3).Color, clRed);
    EXPECT_EQ(g.CellValue(1, 3), Variant(3.0));
    g.InsertRows(0, 1);
    g.InsertCols(0, 1);
    EXPECT_EQ(g.Cells(2, 4), "styled");
    EXPECT_EQ(g.Cell(2, 4).Tag, 9);
    EXPECT_EQ(g.CellProp(2, 4).Color, clRed);
    g.MoveRows(4, 1, 1);
    EXPECT_EQ(g.Cells(2, 1), "styled");
    EXPECT_EQ(g.CellProp(2, 1).Color, clRed);

    g.DeleteRows(1, 1);
    g.InsertRows(1, 1);
    EXPECT_EQ(g.Cells(2, 1), "");
    EXPECT_EQ(g.CellProp(2, 1), TGridCellProp{});
    g.Cell(3, 3).Bold = true;  // takes the freed place: nothing of the old cell shows
    EXPECT_EQ(g.Cell(3, 3).Tag, 0);
    EXPECT_EQ(g.CellProp(3, 3).Color, clDefault);
    g.SetRowCount(2);
    g.SetRowCount(5);
    EXPECT_EQ(g.CellProp(3, 3), TGridCellProp{});
    g.ClearCells();
    EXPECT_EQ(g.Cells(2, 2), "");
}

TEST(ControlsGrid, ValuesPutWithATextFormatShowTheirTextWhenRead) {
    TK8GridView g(nullptr, "g");
    g.SetColCount(3);
    g.SetRowCount(3);
    int calls = 0;
    const int money = g.TextFormat("money", [&calls](const Variant& v) {
        ++calls;
        return "¥" + v.AsString();
    });
    EXPECT_EQ(g.TextFormat("money", [](const Variant&) { return std::string("other"); }), money);
    EXPECT_NE(g.TextFormat("count", [](const Variant& v) { return v.AsString() + "个"; }), money);

    g.PutValue(1, 1, Variant(Currency::FromRaw(12345)), money);
    EXPECT_EQ(calls, 0);  // nothing made until read
    EXPECT_EQ(g.Cells(1, 1), "¥" + Variant(Currency::FromRaw(12345)).AsString());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g.CellValue(1, 1), Variant(Currency::FromRaw(12345)));
    // A null or text value gets its text at once; a value written over with
    // a text shows that text.
    g.PutValue(2, 1, Variant(), money);
    g.PutValue(2, 2, Variant("甲"), money);
    EXPECT_EQ(g.Cells(2, 1), "¥");
    EXPECT_EQ(g.Cells(2, 2), "¥甲");
    g.PutCell(1, 1, "plain");
    EXPECT_EQ(g.Cells(1, 1), "plain");
    EXPECT_EQ(g.CellValue(1, 1), Variant("plain"));
    // The cell moves with its row and keeps its format when styled.
    g.PutValue(1, 2, Variant(int32_t(7)), money);
    g.InsertRows(1, 1);
    g.Cell(1, 3).Bold = true;
    EXPECT_EQ(g.Cells(1, 3), "¥7");
    EXPECT_EQ(g.CellValue(1, 3), Variant(int32_t(7)));
    EXPECT_THROW(g.PutValue(1, 1, Variant(1.0), 99), EQELException);
}

TEST(ControlsGrid, CellTextsSurviveRewritesAndOutsizedTexts) {
    TK8GridView g(nullptr, "g");
    g.SetColCount(2);
    g.SetRowCount(101);
    // Rewriting the same cells many times leaves old texts behind, which
    // the grid reclaims; every cell still reads what was written last.
    for (int round = 0; round < 300; ++round)
        for (int r = 1; r <= 100; ++r)
            g.PutCell(1, r, std::string(size_t(40 + r % 7), char('a' + round % 26)) + std::to_string(r));
    for (int r = 1; r <= 100; ++r)
        EXPECT_EQ(g.Cells(1, r), std::string(size_t(40 + r % 7), char('a' + 299 % 26)) + std::to_string(r));
    // A text larger than the grid keeps texts in one piece still reads back.
    std::string big(3 << 20, 'x');
    big.back() = 'y';
    g.PutCell(0, 5, big, Variant(big));
    EXPECT_EQ(g.Cells(0, 5), big);
    EXPECT_EQ(g.CellValue(0, 5), Variant(big));
    g.DeleteRows(5, 1);
    EXPECT_EQ(g.Cells(0, 5), "");
    EXPECT_EQ(g.Cells(1, 5), std::string(size_t(40 + 6 % 7), char('a' + 299 % 26)) + "6");
}

TEST(ControlsGrid, RowsAndColumnsCarryMergesMarksAndSelection) {
    TK8GridView g(nullptr, "g");
    g.SetColCount(6);
    g.SetRowCount(6);
    g.MergeCells({1, 2, 2, 2});
    g.SetRangeMark("sum", {3, 3, 4, 4}, clRed);
    g.SetCells(1, 4, "合计");
    EXPECT_THROW(g.MergeCells({2, 2, 3, 2}), EQELException);

    g.InsertRows(1, 2);
    EXPECT_EQ(g.RowCount(), 8);
    EXPECT_EQ(g.Cells(1, 6), "合计");
    EXPECT_EQ(g.Merges().front(), (TGridRect{1, 4, 2, 4}));
    EXPECT_EQ(g.RangeMarks().front().Range, (TGridRect{3, 5, 4, 6}));

    g.DeleteRows(4, 1);  // the merged row goes, and its merge with it
    EXPECT_TRUE(g.Merges().empty());
    EXPECT_EQ(g.RangeMarks().front().Range, (TGridRect{3, 4, 4, 5}));
    g.DeleteCols(0, 4);  // the mark's left column goes: it shrinks
    EXPECT_EQ(g.RangeMarks().front().Range, (TGridRect{0, 4, 0, 5}));
    EXPECT_EQ(g.ColCount(), 2);
}

TEST(ControlsGrid, SelectCellCanBeRefusedAndRefsParse) {
    TK8GridView g(nullptr, "g");
    g.OnSelectCell = [](TK8GridView&, int col, int, bool& can) { can = col != 3; };
    g.UserSelect("2,3");
    EXPECT_EQ((TGridCoord{g.Col(), g.Row()}), (TGridCoord{2, 3}));
    g.UserSelect("C1");  // column C = 3: refused
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(TK8GridView::ParseCellRef("AB12"), (TGridCoord{28, 12}));
    EXPECT_THROW(TK8GridView::ParseCellRef("x"), EQELException);
}

TEST(ControlsDump, GridTableIsAlignedForWideCharacters) {
    TK8GridView g(nullptr, "GvMain");
    g.SetColCount(3);
    g.SetRowCount(2);
    g.SetCells(1, 0, "科目名称");
    g.SetCells(2, 0, "x");
    g.SetCells(1, 1, "a");
    g.SetCells(2, 1, "12.50");
    std::string dump = g.Dump();
    EXPECT_NE(dump.find("| 0 | 1        | 2"), std::string::npos) << dump;
    EXPECT_NE(dump.find("| 0 |   | 科目名称 | x"), std::string::npos) << dump;
    EXPECT_NE(dump.find("| 1 |   | *a       | 12.50"), std::string::npos) << dump;
}

// A print shows what a person sees: a hidden grid by its line alone, and a
// long grid cut after its first rows with the count of the rest.
TEST(ControlsDump, HiddenControlsAreNamedAndLongGridsCut) {
    TPanel panel(nullptr, "PnMain");
    auto& hidden = panel.Create<TK8GridView>("GvAudit");
    hidden.SetColCount(2);
    hidden.SetRowCount(10000);
    hidden.SetCells(1, 5, "隐藏的内容");
    hidden.SetVisible(false);
    auto& shown = panel.Create<TK8GridView>("GvRows");
    shown.SetColCount(2);
    for (int rows : {int(TK8GridView::kDumpRows), int(TK8GridView::kDumpRows) + 1, 5000}) {
        shown.SetRowCount(rows);
        shown.SetCells(1, 0, "首行");
        shown.SetCells(1, int(TK8GridView::kDumpRows) - 1, "末行");
        if (rows > int(TK8GridView::kDumpRows)) shown.SetCells(1, int(TK8GridView::kDumpRows), "不显示");
        const std::string dump = panel.Dump();
        EXPECT_NE(dump.find("Grid GvAudit"), std::string::npos) << rows;
        EXPECT_NE(dump.find("[hidden]"), std::string::npos) << rows;
        EXPECT_EQ(dump.find("隐藏的内容"), std::string::npos) << rows;
        EXPECT_NE(dump.find("首行"), std::string::npos) << rows;
        EXPECT_NE(dump.find("末行"), std::string::npos) << rows;
        EXPECT_EQ(dump.find("不显示"), std::string::npos) << rows;
        const size_t left = size_t(rows) - TK8GridView::kDumpRows;
        EXPECT_EQ(dump.find("未显示") != std::string::npos, left > 0) << rows;
        if (left) {
            EXPECT_NE(dump.find("（另有 " + std::to_string(left) + " 行未显示）"), std::string::npos) << rows;
        }
        EXPECT_LT(std::count(dump.begin(), dump.end(), '\n'), long(TK8GridView::kDumpRows) + 20) << rows;
    }
}

}  // namespace

}  // namespace test_controls
