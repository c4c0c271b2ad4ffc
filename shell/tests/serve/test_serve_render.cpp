// The browser console's renderer: small windows as the HTML the page shows
// (whole fragments), states per kind of control, placeholders for kinds it
// does not know, and a large grid sending only the rows in view.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WebRender.h"
#include "platform/core/datetime.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace test_serve_render {

using namespace platform;
using namespace k8shell::serve;

namespace {

// Numbers in the order the renderer asks for them.
class TCountingIds : public TRenderIds {
public:
    // A component's number is its place in the order of first asking, counted from 1, and asking
    // again gives the same number. In the golden fragments the form is therefore 1 and its
    // controls follow from 2. Components are told apart by address, so they must outlive this
    // object.
    int Id(const TComponent& c) override {
        for (size_t i = 0; i < seen_.size(); ++i)
            if (seen_[i] == &c) return int(i) + 1;
        seen_.push_back(&c);
        return int(seen_.size());
    }
    // The scroll position reported for whatever component is asked about, which is enough for
    // tests with one scrolling control in the window.
    int Top = 0;
    int GridTop(const TComponent&) override { return Top; }

private:
    std::vector<const TComponent*> seen_;
};

// A control kind the renderer has never heard of.
class TGauge : public TControl {
public:
    using TControl::TControl;
    // The renderer has no drawing for this name, so it lands in the placeholder: "Gauge ggLoad" is
    // this kind followed by the control's name.
    const char* Kind() const override { return "Gauge"; }
};

// Moves on by one character after each find, so overlapping matches count too: "aa" is found twice
// in "aaa". The tests pass the opening of a row's tag, which cannot overlap itself.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// Whole fragments of three small windows.
TEST(ServeRender, SmallWindowsRenderAsTheirGoldenFragments) {
    // Build hands over ownership because the form has to live on after the function that made it.
    // Html is compared as a whole, so even a changed order of attributes fails the case.
    struct Case {
        const char* Name;
        std::function<std::unique_ptr<TForm>()> Build;
        const char* Html;
    };
    // The data-id numbers in the expected text come from TCountingIds. A renderer that asked for
    // numbers in another order would fail here even if the page looked the same.
    const std::vector<Case> cases = {
        {"a label, a read-only edit and a disabled button laid out free",
         [] {
             // The captions carry an & before the shortcut letter, which the page drops: "确定(&O)"
             // becomes "确定(O)". The angle brackets in the edit's text must arrive escaped, as &lt;
             // and &gt;.
             auto f = std::make_unique<TForm>(nullptr, "frmA", "单位");
             f->Create<TLabel>("lbUnit", "单位(&U)：");
             auto& e = f->Create<TEdit>("edUnit", "001 <本单位>");
             e.ReadOnly = true;
             f->Create<TButton>("btnOk", "确定(&O)").SetEnabled(false);
             return f;
         },
         "<div data-id=\"1\" data-kind=\"Form\" data-name=\"frmA\" class=\"k8-box k8-form\"><div class=\"k8-client\">"
         "<div class=\"k8-flow\"><span data-id=\"2\" data-kind=\"Label\" data-name=\"lbUnit\" class=\"k8-label\">单位(U)：</span>"
         "<span data-id=\"3\" data-kind=\"Edit\" data-name=\"edUnit\" class=\"k8-field\"><input type=\"text\" data-ev=\"set\" "
         "value=\"001 &lt;本单位&gt;\" readonly></span><button data-id=\"4\" data-kind=\"Button\" data-name=\"btnOk\" "
         "data-disabled=\"1\" class=\"k8-button\" data-ev=\"click\" disabled>确定(O)</button></div></div></div>"},
        {"a tool bar on top, a tree left and a hidden panel that is not drawn",
         [] {
             // Alignment decides the place: the bar aligned to the top stands directly in the
             // form, while the tree aligned left goes into a k8-row. Controls without alignment,
             // as in the first case, share a k8-flow.
             auto f = std::make_unique<TForm>(nullptr, "frmB", "树");
             auto& tb = f->Create<TToolBar>("tb");
             tb.SetAlign(alTop);
             tb.Create<TToolButton>("tbNew", "新增");
             auto& tv = f->Create<TTreeView>("tv");
             tv.SetAlign(alLeft);
             auto& root = tv.AddChild(nullptr, "全部");
             tv.AddChild(&root, "001 本单位");
             // Expanded, the root shows its child and its twist offers "collapse". The child has
             // nothing below it, so its own twist is empty.
             root.Expand();
             tv.SetSelected(root.GetFirstChild());
             f->Create<TPanel>("plHidden", "看不见").SetVisible(false);
             return f;
         },
         "<div data-id=\"1\" data-kind=\"Form\" data-name=\"frmB\" class=\"k8-box k8-form\"><div data-id=\"2\" "
         "data-kind=\"ToolBar\" data-name=\"tb\" class=\"k8-toolbar\" role=\"toolbar\"><div class=\"k8-client\"><div "
         "class=\"k8-flow\"><button data-id=\"3\" data-kind=\"ToolButton\" data-name=\"tbNew\" class=\"k8-button\" "
         "data-ev=\"click\">新增</button></div></div></div><div class=\"k8-row\"><div data-id=\"4\" data-kind=\"TreeView\" "
         "data-name=\"tv\" class=\"k8-tree\" role=\"tree\"><ul><li><span class=\"k8-twist\" data-ev=\"collapse\" "
         "data-item=\"#0\">▾</span><span class=\"k8-node\" data-ev=\"select\" data-item=\"#0\">全部</span><ul><li><span "
         "class=\"k8-twist\"></span><span class=\"k8-node k8-cur\" data-ev=\"select\" data-item=\"#1\">001 本单位</span>"
         "</li></ul></li></ul></div></div></div>"},
        {"a check box, a drop-down list with its choice and an amount",
         [] {
             // The choice goes out as an item number, not as text: index 1 becomes the option "#1"
             // marked selected. The amount 1234.5 is written with two decimals, as "1234.50".
             auto f = std::make_unique<TForm>(nullptr, "frmC", "选项");
             f->Create<TCheckBox>("cbAll", "含下级").SetChecked(true);
             auto& cb = f->Create<TComboBox>("cbKind");
             cb.Style = csDropDownList;
             cb.AddItem("月度计划");
             cb.AddItem("追加计划");
             cb.SetItemIndex(1);
             f->Create<TAmountEdit>("edAmount").SetValue(1234.5);
             return f;
         },
         "<div data-id=\"1\" data-kind=\"Form\" data-name=\"frmC\" class=\"k8-box k8-form\"><div class=\"k8-client\"><div "
         "class=\"k8-flow\"><label data-id=\"2\" data-kind=\"CheckBox\" data-name=\"cbAll\" class=\"k8-check\"><input "
         "type=\"checkbox\" data-ev=\"click\" checked> 含下级</label><select data-id=\"3\" data-kind=\"ComboBox\" "
         "data-name=\"cbKind\" class=\"k8-combo\" data-ev=\"set\"><option value=\"#0\">月度计划</option><option "
         "value=\"#1\" selected>追加计划</option></select><input type=\"text\" inputmode=\"decimal\" data-id=\"4\" "
         "data-kind=\"AmountEdit\" data-name=\"edAmount\" class=\"k8-amount\" data-ev=\"set\" value=\"1234.50\"></div>"
         "</div></div>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = c.Build();
        form->Show();
        // A new counter for each case, so that numbering starts at 1 again. Sharing one would
        // shift the data-id values of the later fragments.
        TCountingIds ids;
        const TRendered r = RenderControl(*form, ids);
        EXPECT_EQ(r.Html, c.Html);
        EXPECT_TRUE(r.Placeholders.empty());
    }
}

// States the kit holds show in the page: each case a control and what its
// fragment must and must not carry.
TEST(ServeRender, ControlStatesFollowTheKit) {
    // Has and HasNot are both searched for in the same fragment. Has alone could not show that
    // something, such as a password, stays out of the page.
    struct Case {
        const char* Name;
        std::function<void(TForm&)> Build;
        std::vector<std::string> Has;
        std::vector<std::string> HasNot;
    };
    const std::vector<Case> cases = {
        {"a disabled panel disables what it holds",
         [](TForm& f) {
             // The panel alone is disabled, not the edit. The "disabled" expected right after the
             // edit's value therefore has to come from its parent.
             auto& p = f.Create<TPanel>("pl");
             p.SetEnabled(false);
             p.Create<TEdit>("ed", "x");
         },
         {"value=\"x\" disabled"}, {}},
        {"a password shows no text",
         [](TForm& f) {
             // Setting a password character turns the field into a password input and also keeps
             // the text out of the HTML, so the secret does not travel to the page at all.
             auto& e = f.Create<TEdit>("edPwd", "secret");
             e.PasswordChar = '*';
         },
         {"type=\"password\""}, {"secret"}},
        {"a caption with markup is text, not markup",
         [](TForm& f) { f.Create<TLabel>("lb", "<script>alert(1)</script>&&\"'"); },
         {"&lt;script&gt;alert(1)&lt;/script&gt;&amp;&quot;&#39;"}, {"<script>"}},
        {"the inactive page of a page control is not drawn",
         [](TForm& f) {
             // No page is chosen here, so the first one added is current and carries k8-cur. The
             // second appears as a tab, "#1", but its label 第二页 is not sent until it is chosen.
             auto& pc = f.Create<TPageControl>("pc");
             pc.AddPage("基本信息").Create<TLabel>("lb1", "第一页");
             pc.AddPage("附加信息").Create<TLabel>("lb2", "第二页");
         },
         {"第一页", "data-item=\"#1\">附加信息</button>", "k8-tab k8-cur\" data-ev=\"select\" data-item=\"#0\""}, {"第二页"}},
        {"a check list box ticks its items",
         [](TForm& f) {
             // Item 1 is ticked and item 0 is not. The expected text for "#0" ends in the closing
             // bracket straight after the number, which proves that no "checked" follows it.
             auto& l = f.Create<TCheckListBox>("clb");
             l.AddItem("工资");
             l.AddItem("奖金");
             l.SetChecked(1, true);
         },
         {"data-ev=\"check\" data-item=\"#1\" checked", "data-ev=\"check\" data-item=\"#0\">"}, {}},
        {"an action no showing button carries goes to the action bar, disabled as the kit has it",
         [](TForm& f) {
             // Three actions with three fates: 保存 has no button and goes to the action bar, 新增 is
             // on a showing button and must not appear there a second time, and 隐藏 is invisible
             // and appears nowhere.
             auto& al = f.Create<TActionList>("al");
             al.AddAction("actSave", "保存(&S)").SetEnabled(false);
             auto& shown = al.AddAction("actNew", "新增");
             f.Create<TButton>("btnNew").SetAction(&shown);
             al.AddAction("actGone", "隐藏").SetVisible(false);
         },
         {"<div class=\"k8-actionbar\"><button class=\"k8-action\" data-act=", " disabled>保存(S)</button></div>"},
         {">隐藏<", "k8-action\" data-act=\"3\""}},
        {"a date reads yyyy-mm-dd whatever the browser's language (no browser date field)",
         [](TForm& f) {
             // Two fields are needed: the filled one shows the format, 5 March 2026 as
             // "2026-03-05", and the one left empty shows that no date becomes an empty value and
             // not some default day.
             auto& d = f.Create<TDateEdit>("dtStart");
             d.SetDate(EncodeDate(2026, 3, 5));
             f.Create<TDateEdit>("dtEmpty");
         },
         {"type=\"text\" inputmode=\"numeric\" pattern=\"\\d{4}-\\d{2}-\\d{2}\"", "value=\"2026-03-05\"",
          "placeholder=\"yyyy-mm-dd\"", "value=\"\">"},
         {"type=\"date\"", "03/05/2026"}},
        {"a list view row and its check",
         [](TForm& f) {
             // A row is made of the item's text and its further columns. Item 0 is both ticked and
             // current, two separate states: one marks the check box, the other the row's class.
             auto& lv = f.Create<TListView>("lv");
             lv.CheckBoxes = true;
             lv.Columns = {{"编号", 60}, {"名称", 120}};
             lv.AddItem("01", {"基本支出预算"}).Checked = true;
             lv.SetItemIndex(0);
         },
         {"<tr data-ev=\"select\" data-item=\"0\" class=\"k8-cur\">", "data-ev=\"check\" data-item=\"0\" checked",
          "<td>基本支出预算</td>"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form(nullptr, "frm", "窗口");
        c.Build(form);
        form.Show();
        TCountingIds ids;
        const std::string html = RenderForm(form, ids).Html;
        // A failed search prints the fragment it looked for and then the whole HTML, since the
        // position alone would say nothing.
        for (const auto& h : c.Has) EXPECT_NE(html.find(h), std::string::npos) << h << "\n" << html;
        for (const auto& h : c.HasNot) EXPECT_EQ(html.find(h), std::string::npos) << h << "\n" << html;
    }
}

// An unknown kind must not swallow what it holds. The renderer reports it in Placeholders as kind
// and name, shows the same with the caption in the page, and still draws the label inside.
TEST(ServeRender, UnknownKindIsALabelledPlaceholderWithItsChildren) {
    TForm form(nullptr, "frm", "窗口");
    auto& g = form.Create<TGauge>("ggLoad");
    g.SetCaption("负载");
    g.Create<TLabel>("lbInside", "里面的标签");
    TCountingIds ids;
    const TRendered r = RenderForm(form, ids);
    ASSERT_EQ(r.Placeholders, std::vector<std::string>{"Gauge ggLoad"});
    EXPECT_NE(r.Html.find("未能显示的控件：Gauge ggLoad（负载）"), std::string::npos) << r.Html;
    EXPECT_NE(r.Html.find("里面的标签"), std::string::npos) << r.Html;
}

TEST(ServeRender, GridShowsFixedRowsFormatsAndTheCurrentCell) {
    TForm form(nullptr, "frm", "窗口");
    auto& g = form.Create<TK8GridView>("gv");
    // Row 0 and column 0 are the fixed headings. Of the three rows below, row 3 is hidden further
    // down, which leaves the two that data-rows counts.
    g.SetColCount(3);
    g.SetRowCount(4);
    g.Options |= goEditing;
    g.SetCells(1, 0, "科目");
    g.SetCells(2, 0, "金额");
    // Right alignment belongs to the column, so the class k8-num is expected on its heading as
    // well as on its amount.
    g.Columns(2).Alignment = taRightJustify;
    g.SetCells(1, 1, "人大事务");
    g.SetCellValue(2, 1, Variant(100.5));
    g.SetCells(1, 2, "合计");
    g.Cell(1, 2).Bold = true;
    // The low byte is red: 0x00E0FF is blue 00, green E0 and red FF, which the page writes the
    // other way round as #ffe000.
    g.Cell(1, 2).Color = 0x00E0FF;  // BGR: a yellow subtotal row
    // The grid as a whole allows editing, so this is what keeps the class k8-ed off the cells of
    // column 1, while the amount in column 2 has it.
    g.Columns(1).ReadOnly = true;
    g.SetRowVisible(3, false);
    g.FocusCell(2, 1);
    TCountingIds ids;
    const std::string html = RenderForm(form, ids).Html;
    EXPECT_NE(html.find("data-rows=\"2\""), std::string::npos) << html;  // the hidden row is not a scrolling row
    EXPECT_NE(html.find("<thead><tr data-r=\"0\"><th data-c=\"0\" class=\"k8-fx\"></th><th data-c=\"1\" class=\"k8-fx\">科目</th>"
                        "<th data-c=\"2\" class=\"k8-fx k8-num\">金额</th></tr></thead>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<td data-c=\"1\">人大事务</td><td data-c=\"2\" class=\"k8-num k8-ed k8-cur\">100.5</td>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<td data-c=\"1\" style=\"background:#ffe000;font-weight:bold;\">合计</td>"), std::string::npos)
        << html;
    // The hidden row leaves no trace, and the row numbers in the page remain those of the grid,
    // not a recount of the visible rows.
    EXPECT_EQ(html.find("data-r=\"3\""), std::string::npos) << html;
}

// A grid of 100,000 rows sends one window of rows; the figure printed is the
// renderer's part of opening it in the browser.
TEST(ServeRender, LargeGridSendsOnlyTheRowsInView) {
    TForm form(nullptr, "frm", "窗口");
    auto& g = form.Create<TK8GridView>("gv");
    constexpr int kRows = 100000;
    g.SetColCount(6);
    // One more than the data rows, because row 0 is the heading. Data rows are thus numbered 1 to
    // 100000.
    g.SetRowCount(kRows + 1);
    for (int r = 1; r <= kRows; ++r) {
        g.PutCell(1, r, "行" + std::to_string(r));
        g.PutCell(2, r, std::to_string(r * 10) + ".00", Variant(double(r) * 10));
    }
    TCountingIds ids;
    // The number of scrolling rows above the window. With the heading as row 0, skipping 50000
    // rows makes 50001 the first one sent, and 50000 must be missing.
    ids.Top = 50000;
    // Taken after the grid is filled, so the time covers rendering alone. It is printed and not
    // checked, so a slow machine cannot fail the test.
    const auto start = std::chrono::steady_clock::now();
    const std::string html = RenderForm(form, ids).Html;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(Count(html, "<tr data-r="), size_t(kGridPageRows + 1));  // the window and the header row
    EXPECT_NE(html.find("data-r=\"50001\""), std::string::npos);
    EXPECT_EQ(html.find("data-r=\"50000\""), std::string::npos);
    // The height is that of all the rows, not of those sent, so the scroll bar on the page has its
    // full length from the start. The heading is not part of it.
    EXPECT_NE(html.find("height:" + std::to_string(kRows * kGridRowPixels) + "px"), std::string::npos);
    // The limit is 64 << 10, or 65536 bytes, far less than 100,000 rows could fit into.
    EXPECT_LT(html.size(), size_t(64) << 10);
    // A later window: the rows the page asks for as it scrolls.
    const std::string rows = RenderGridRows(g, kRows - 10, kGridPageRows);
    // A window reaching past the end is cut short: with 99990 rows skipped, rows 99991 to 100000
    // are left, ten of them, though a full page was asked for.
    EXPECT_EQ(Count(rows, "<tr "), size_t(10));
    EXPECT_NE(rows.find("行100000"), std::string::npos);
    std::cout << "100000 行表格的首屏：" << html.size() << " 字节，渲染 " << ms << " 毫秒\n";
}

// A list of 100,000 items (a department's employees, a long choice) sends
// one window of items and their count, as a grid does; a current item far
// down is in the first window sent; a later window is what the page asks for
// as it scrolls.
TEST(ServeRender, LargeListSendsOnlyTheItemsInView) {
    // A compile-time constant, which is why the lambdas below can read it without capturing it.
    constexpr int kItems = 100000;
    struct Case {
        const char* Name;
        // The control returned belongs to the form passed in, so the reference is good for as long
        // as that form lives.
        std::function<TControl&(TForm&, int current)> Build;
        const char* Row;  // how one item starts
    };
    // Item i is named 职员 and its number from 0, in all three kinds alike, so the checks below can
    // look for the same names whichever list is drawn.
    const std::vector<Case> cases = {
        {"list view",
         [](TForm& f, int current) -> TControl& {
             auto& lv = f.Create<TListView>("lvEmp");
             lv.Columns = {{"部门", 80}, {"员工姓名", 120}};
             for (int i = 0; i < kItems; ++i) lv.AddItem("人事科", {"职员" + std::to_string(i)});
             lv.SetItemIndex(current);
             return lv;
         },
         "<tr data-ev=\"select\""},
        {"list box",
         [](TForm& f, int current) -> TControl& {
             auto& l = f.Create<TListBox>("lbEmp");
             for (int i = 0; i < kItems; ++i) l.AddItem("职员" + std::to_string(i));
             l.SetItemIndex(current);
             return l;
         },
         "<li data-ev=\"select\""},
        {"check list box",
         [](TForm& f, int current) -> TControl& {
             auto& l = f.Create<TCheckListBox>("clbEmp");
             for (int i = 0; i < kItems; ++i) l.AddItem("职员" + std::to_string(i));
             l.SetItemIndex(current);
             return l;
         },
         "<li data-ev=\"select\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            TForm form(nullptr, "frm", "窗口");
            TControl& list = c.Build(form, 0);
            form.Show();
            TCountingIds ids;
            ids.Top = -1;  // not scrolled yet
            const std::string html = RenderForm(form, ids).Html;
            EXPECT_EQ(Count(html, c.Row), size_t(kGridPageRows));
            EXPECT_NE(html.find("data-rows=\"" + std::to_string(kItems) + "\""), std::string::npos);
            EXPECT_NE(html.find("height:" + std::to_string(kItems * kGridRowPixels) + "px"), std::string::npos);
            // The "</" after the number makes the match exact: without it 职员1 would also be found
            // in 职员10, and the check below that the first item past the window is missing could
            // not be trusted.
            EXPECT_NE(html.find("职员0</"), std::string::npos);
            EXPECT_EQ(html.find("职员" + std::to_string(kGridPageRows) + "</"), std::string::npos);
            EXPECT_LT(html.size(), size_t(64) << 10);
            EXPECT_EQ(ListRowCount(list), kItems);
            const std::string rows = RenderListRows(list, kItems - 10, kGridPageRows);
            EXPECT_EQ(Count(rows, c.Row), size_t(10));
            // Items count from 0 and have no heading row, so the last one is 99999, where the
            // grid's last row is 100000.
            EXPECT_NE(rows.find("职员" + std::to_string(kItems - 1) + "</"), std::string::npos);
        }
        {
            TForm form(nullptr, "frm", "窗口");
            // The current item lies far outside the first page. With no scroll position given, the
            // renderer has to choose the window so that this item is in it.
            c.Build(form, 70000);
            form.Show();
            TCountingIds ids;
            ids.Top = -1;
            const std::string html = RenderForm(form, ids).Html;
            EXPECT_NE(html.find("class=\"k8-cur\""), std::string::npos);
            EXPECT_NE(html.find("职员70000</"), std::string::npos);
            // Still exactly one page of items: the window was moved to the current item, not
            // stretched from the top down to it.
            EXPECT_EQ(Count(html, c.Row), size_t(kGridPageRows));
        }
    }
}

}  // namespace test_serve_render
