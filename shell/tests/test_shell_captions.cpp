// Fields, choices and menu entries by the words on the screen: a field by
// the caption of the label beside it, items by their captions with the
// screen's blanks left out, the rest of a "bill set" line as the value, and
// a menu caption two modules share asked for rather than opened at random.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "K8Shell.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/platscreens.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/navatoms.h"

namespace test_shell_captions {

using namespace k8shell;
using namespace platform;

namespace {

// Fields named only by the labels beside them, as the modules' screens have them.
class TCaptionFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TCaptionFrame, 0x7F1E0401);
    // Laid out by creation order only.
    TLabel LblCode{this, "LblCode", "类别代码"};
    TEdit EdtCode{this, "EdtCode"};
    TLabel LblName{this, "LblName", "类别名称"};
    TEdit EdtName{this, "EdtName"};
    TLabel XJSXLabel{this, "lbXJSX", "现金流量属性"};
    TComboBox CbbXJSX{this, "CbbXJSX"};
    TRadioGroup RgPeriod{this, "RgPeriod", "汇总方式"};
    // Placed: the edit beside the label, not the one under it, is its field.
    TPanel PnlFilter{this, "PnlFilter"};
    TEdit EdtUnder{&PnlFilter, "EdtUnder"};
    TLabel LblCustomer{&PnlFilter, "LblCustomer", "*客户："};
    TEdit EdtCustomer{&PnlFilter, "EdtCustomer"};
    // Labels added after the fields they name, without places: paired by
    // name, or by the field's hint repeating the caption.
    TPanel PnlProject{this, "PnlProject"};
    TEdit EdtProjCode{&PnlProject, "EdtProjCode"};
    TEdit EdtParty{&PnlProject, "EdtParty"};
    // A field before its label with a hidden field between them: paired by
    // their names' common stem.
    TPanel PnlKind{this, "PnlKind"};
    TComboBox CbBillType{&PnlKind, "cbBillType"};
    TLabel LbBillType{&PnlKind, "lbBillType", "原始单据类型"};
    TEdit EdCatalog{&PnlKind, "edCatalog"};
    // The window's only tree and only list, without captions around them.
    TTreeView TvStruct{this, "tvStruct"};
    TListView LvRows{this, "lvRows"};
    TCaptionFrame() {
        EdCatalog.SetVisible(false);
        for (const char* k : {"无", "增加单"}) CbBillType.AddItem(k);
        CbBillType.Style = csDropDownList;
        TvStruct.AddChild(nullptr, "全部");
        LvRows.Items.push_back({"甲", {}, {}, false, false});
        PnlProject.Create<TLabel>("LblEdtProjCode", "项目代码:");
        PnlProject.Create<TLabel>("LblPartyCaption", "乙方单位代码：");
        EdtParty.Hint = "乙方单位代码：";
        SetCaption("类别设置");
        for (const char* k : {"经营活动", "投资活动", "筹资活动"}) CbbXJSX.AddItem(k);
        CbbXJSX.Style = csDropDownList;
        RgPeriod.Items = {"按  月", "按  年"};
        LblCustomer.SetBounds(8, 8, 60, 20);
        EdtCustomer.SetBounds(72, 8, 120, 21);
        EdtUnder.SetBounds(8, 34, 120, 21);
    }
};

// Grids and trees without captions of their own, named by what is around
// them: a plan's grid showing its captions in its first row (no fixed row),
// a list with a fixed header row and a tick column a click toggles, a tree
// in a captioned group box.
class TGridFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TGridFrame, 0x7F1E0403);
    TGroupBox GbSubjects{this, "K8GBXM", "预算科目"};
    TTreeView TvSubjects{&GbSubjects, "K8TVXM"};
    TPanel PnlPlan{this, "PnlPlan"};
    TK8GridView GvPlan{&PnlPlan, "GvMain"};
    // A captioned panel over a tree of units and a list of reports.
    TPanel PnlOrg{this, "plOrg", "选择单位"};
    TTreeView TvOrg{&PnlOrg, "K8TVOrg"};
    TListView LvRpt{&PnlOrg, "K8LVRpt"};
    std::string Opened;
    TEdit EdOpened{this, "EdOpened"};  // the report a double click opened
    TGridFrame() {
        TvOrg.AddChild(nullptr, "本单位");
        LvRpt.AddItem("月报");
        LvRpt.AddItem("季报");
        EdOpened.ReadOnly = true;
        LvRpt.OnDblClick = [this](TComponent&) {
            Opened = LvRpt.ValueText();
            EdOpened.SetText(Opened);
        };
        SetCaption("计划编辑");
        auto& all = TvSubjects.AddChild(nullptr, "全部");
        TvSubjects.AddChild(&all, "20101人大事务");
        TvSubjects.AddChild(&all, "20102政协事务");
        GvPlan.SetColCount(5);
        GvPlan.SetRowCount(4);
        GvPlan.SetFixedRows(0);
        GvPlan.SetFixedCols(0);
        GvPlan.Options |= goEditing;
        const char* head[] = {"科目编码", "科目名称", "合计", "七月", "八月"};
        for (int c = 0; c < 5; ++c) GvPlan.PutText(c, 1, head[c]);
        for (int r : {2, 3}) {
            GvPlan.PutText(0, r, r == 2 ? "20101" : "合计");
            for (int c = 2; c < 5; ++c) GvPlan.PutText(c, r, "0.00");
        }
        GvPlan.Columns(0).ReadOnly = GvPlan.Columns(1).ReadOnly = GvPlan.Columns(2).ReadOnly = true;
        // The total row takes no amounts: what is typed there is put back.
        GvPlan.OnSetEditText = [this](TK8GridView&, int col, int row, const std::string&) {
            if (row == 3) GvPlan.PutText(col, row, "0.00");
        };
    }
};

// A list of bills with a tick column a click toggles, under a label.
class TTickFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TTickFrame, 0x7F1E0404);
    TLabel LblBills{this, "LblBills", "待审核单据"};
    TK8GridView GvBills{this, "GvBills"};
    TTickFrame() {
        SetCaption("入库审核");
        GvBills.SetColCount(3);
        GvBills.SetRowCount(3);
        GvBills.SetFixedRows(1);
        GvBills.SetFixedCols(0);
        GvBills.ReadOnly = true;
        GvBills.SetCells(0, 0, "选择");
        GvBills.SetCells(1, 0, "单据号");
        GvBills.SetCells(2, 0, "金额");
        GvBills.SetCells(1, 1, "RK-001");
        GvBills.SetCells(1, 2, "RK-002");
        // A click on a tick cell ticks or unticks the bill, but the second
        // bill is locked.
        GvBills.OnClick = [this](TComponent&) {
            const int row = GvBills.Row();
            if (GvBills.Col() != 0 || row < 1 || row == 2) return;
            GvBills.SetCells(0, row, GvBills.Cells(0, row) == "√" ? "" : "√");
        };
    }
};

class TOtherFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TOtherFrame, 0x7F1E0402);
    TOtherFrame() { SetCaption("另一个启用"); }
};

// Two modules, each with an entry captioned 启用.
template <uint32_t Frame>
class TStartModule : public TK8ClientDataModule {
public:
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TK8ClientDataModule::DefineObjFilter(d);
        d.Define<TQELUINvgtRegFilterAtom>([this](TQELFilterEvent& e, TQELUINvgtRegFilterAtom& atom) {
            if (e.Mode != 3) return;
            TQELUINvgtInfoRec rec;
            rec.Group = "系统";
            rec.Caption = "启用";
            rec.FrameClassID = int32_t(Frame);
            atom.RegNvgtInfo(rec, this, 1);
        });
        d.Define<TQELUINvgtNotifyFilterAtom>([this](TQELFilterEvent& e, TQELUINvgtNotifyFilterAtom& atom) {
            if (e.Mode != 5 || atom.Owner != this) return;
            GetUIMgr().OpenFrame(this, omNonModal, ClassID(atom.ClassID));
            e.Result = e.Handled = true;
        });
    }
};

class TStartReceivables : public TStartModule<TCaptionFrame::K8ClassID> {
public:
    K8_CLASS(TStartReceivables, 0x7F1E0410);
};
class TStartPayables : public TStartModule<TOtherFrame::K8ClassID> {
public:
    K8_CLASS(TStartPayables, 0x7F1E0411);
};

}  // namespace

K8_REGISTER_FRAMES(TCaptionFrame, TOtherFrame, TGridFrame, TTickFrame);
K8_REGISTER_DATAMODULES(TStartReceivables, TStartPayables);

namespace {

class ShellCaptions : public ::testing::Test {
protected:
    std::ostringstream out;
    TK8Shell shell{out};
    void SetUp() override {
        CreateDataModules();
        shell.OpenDatabase(":memory:");
        shell.Login("2026-03-31", "");
    }
    void TearDown() override {
        for (auto* f : OpenForms()) f->Close(true);
        ProcessMessages();
        SetCurrentUIContext(nullptr);
        DestroyDataModules();
    }
    int Run(const std::string& text, bool interactive) {
        out.str("");
        std::istringstream in(text);
        return shell.Run(in, interactive, "t.k8s");
    }
};

}  // namespace

TEST_F(ShellCaptions, FieldsAndItemsAreNamedByTheWordsOnTheScreen) {
    shell.Execute("open 0x7F1E0401");
    auto* frame = dynamic_cast<TCaptionFrame*>(ActiveForm()->HostedFrame());
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* line;
        const TControl* control;
        const char* value;
        const char* said;
    } cases[] = {
        {"set 类别名称 在编 人员", &frame->EdtName, "在编 人员", "已设置“类别名称”：在编 人员"},
        {"set 类别代码 09", &frame->EdtCode, "09", "已设置“类别代码”：09"},
        {"select 现金流量属性 投资活动", &frame->CbbXJSX, "投资活动", "已选择“现金流量属性”的“投资活动”"},
        {"set 客户 01", &frame->EdtCustomer, "01", "已设置“客户”：01"},
        {"set 项目代码 P2026001", &frame->EdtProjCode, "P2026001", "已设置“项目代码”：P2026001"},
        {"set 项目代码: P2026002", &frame->EdtProjCode, "P2026002", "已设置“项目代码:”：P2026002"},
        {"set 乙方单位代码 YF01", &frame->EdtParty, "YF01", "已设置“乙方单位代码”：YF01"},
        {"select 汇总方式 按月", &frame->RgPeriod, "按  月", "已选择“汇总方式”的“按月”"},
        {"set 汇总方式 按 年", &frame->RgPeriod, "按  年", "已设置“汇总方式”：按 年"},
        {"select 原始单据类型 增加单", &frame->CbBillType, "增加单", "已选择“原始单据类型”的“增加单”"},
    };
    for (const auto& c : cases) {
        out.str("");
        ASSERT_NO_THROW(shell.Execute(c.line)) << c.line;
        EXPECT_EQ(c.control->ValueText(), c.value) << c.line;
        EXPECT_NE(out.str().find(c.said), std::string::npos) << c.line << "\n" << out.str();
    }
    EXPECT_EQ(frame->EdtUnder.Text(), "");
    // What it is names a window's only tree and only list.
    EXPECT_EQ(ActiveForm()->FindValueControl("树"), &frame->TvStruct);
    EXPECT_EQ(ActiveForm()->FindValueControl("列表"), &frame->LvRows);
    EXPECT_NO_THROW(shell.Execute("select 树 全部"));
    EXPECT_NO_THROW(shell.Execute("select 列表 甲"));
    // A label naming no field is still found as itself: it takes no value.
    EXPECT_THROW(shell.Execute("set 没有的字段 1"), EQELException);
    // Refusals name a control by the words on the screen, not by its name.
    frame->EdtCode.SetEnabled(false);
    const std::pair<const char*, const char*> refused[] = {
        {"set 类别代码 10", "“类别代码”不可用。"},
        {"set 类别设置 10", "控件“类别设置”不能输入。"},
    };
    for (const auto& [line, said] : refused) {
        EXPECT_EQ(Run(std::string(line) + "\n", false), 1) << line;
        EXPECT_NE(out.str().find(said), std::string::npos) << line << "\n" << out.str();
        EXPECT_EQ(out.str().find("EdtCode"), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("TCaptionFrame"), std::string::npos) << out.str();
    }
}

// Grid cells by row number and column caption, grids and trees by the
// caption around them; a cell that refuses or puts the value back is told.
TEST_F(ShellCaptions, GridCellsAndTreesAreNamedByTheCaptionsAroundThem) {
    shell.Execute("open 0x7F1E0403");
    auto* frame = dynamic_cast<TGridFrame*>(ActiveForm()->HostedFrame());
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* line;
        const char* said;
        std::function<std::string()> value;
        const char* expected;
    } cases[] = {
        {"select 预算科目 20101人大事务", "已选择“预算科目”的“20101人大事务”",
         [&] { return frame->TvSubjects.ValueText(); }, "全部/20101人大事务"},
        {"set 计划编辑 2 七月 8,500.25", "已设置“计划编辑”第 2 行“七月”：8,500.25",
         [&] { return frame->GvPlan.Cells(3, 2); }, "8,500.25"},
        {"set GvMain 2,八月 120", "已设置“GvMain”第 2 行“八月”：120", [&] { return frame->GvPlan.Cells(4, 2); }, "120"},
        {"set GvMain 七月,2 300", "已设置“GvMain”第 2 行“七月”：300", [&] { return frame->GvPlan.Cells(3, 2); }, "300"},
        {"select 选择单位 本单位", "已选择“选择单位”的“本单位”", [&] { return frame->TvOrg.ValueText(); }, "本单位"},
        {"select 选择单位 月报", "已选择“选择单位”的“月报”",
         [&] { return std::to_string(frame->LvRpt.ItemIndex()); }, "0"},
        {"dblclick 选择单位 季报", "已双击“选择单位”的“季报”", [&] { return frame->Opened; }, "季报"},
        {"dblclick K8LVRpt 月报", "已双击“K8LVRpt”的“月报”", [&] { return frame->Opened; }, "月报"},
        {"select GvMain 2 八月", "已选择“GvMain”的“2 八月”",
         [&] { return std::to_string(frame->GvPlan.Col()) + "," + std::to_string(frame->GvPlan.Row()); }, "4,2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(std::string(c.line) + "\n", false), 0) << out.str();
        EXPECT_NE(out.str().find(c.said), std::string::npos) << out.str();
        EXPECT_EQ(c.value(), c.expected);
    }
    // Refused or put back: the refusal is the step's last word and a script stops.
    struct Refusal {
        const char* line;
        const char* said;
    } refusals[] = {
        // The grid by the words on its screen, never by its control name.
        {"set 计划编辑 2 科目名称 人大", "[错误] 表格“计划编辑”第 2 行“科目名称”（单元格 1,2）不能编辑。"},
        {"set GvMain 2 科目名称 人大", "[错误] 表格“计划编辑”第 2 行“科目名称”（单元格 1,2）不能编辑。"},
        {"select K8LVRpt 年报", "控件“列表”中没有“年报”。"},
        {"set 计划编辑 3 七月 5", "“计划编辑”第 3 行“七月”的值没有改变，仍是“0.00”。"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(Run(std::string(r.line) + "\necho after\n", false), 1) << out.str();
        EXPECT_NE(out.str().find(r.said), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("已设置"), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("after"), std::string::npos) << out.str();
    }
    // A caption several columns share is refused naming them.
    frame->GvPlan.PutText(4, 1, "七月");
    EXPECT_EQ(Run("set GvMain 2 七月 1\n", false), 1);
    EXPECT_NE(out.str().find("标题为“七月”的列不止一个（第 3、4 列）"), std::string::npos) << out.str();
}

// A grid's rows and tick cells by the label over the grid and the column
// caption; a tick the screen does not take is told.
TEST_F(ShellCaptions, GridRowsAndTicksAreNamedByTheLabelOverTheGrid) {
    shell.Execute("open 0x7F1E0404");
    auto* frame = dynamic_cast<TTickFrame*>(ActiveForm()->HostedFrame());
    ASSERT_NE(frame, nullptr);
    const std::pair<const char*, const char*> steps[] = {
        {"select 待审核单据 2", "已选择“待审核单据”的“2”"},
        {"check 待审核单据 1 选择", "已勾选或取消“待审核单据”第 1 行“选择”"},
    };
    for (const auto& [line, said] : steps) {
        EXPECT_EQ(Run(std::string(line) + "\n", false), 0) << out.str();
        EXPECT_NE(out.str().find(said), std::string::npos) << out.str();
    }
    EXPECT_EQ(frame->GvBills.Row(), 1);
    EXPECT_EQ(frame->GvBills.Cells(0, 1), "√");
    // The row alone ticks its 选择 cell: here it takes it away again.
    EXPECT_EQ(Run("check 待审核单据 1\n", false), 0) << out.str();
    EXPECT_EQ(frame->GvBills.Cells(0, 1), "");
    // The second bill is locked: the tick does not take, and a script stops.
    EXPECT_EQ(Run("check 待审核单据 2\necho after\n", false), 1) << out.str();
    EXPECT_NE(out.str().find("“待审核单据”第 2 行“选择”没有勾选或取消。"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("after"), std::string::npos) << out.str();
}

TEST_F(ShellCaptions, ACaptionTwoModulesShareIsAskedForNotGuessed) {
    // In a script: refused, naming the candidates; nothing opens.
    EXPECT_EQ(Run("navigate 启用\n", false), 1);
    EXPECT_NE(out.str().find("标题为“启用”的导航项不止一个："), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("TStartReceivables/启用"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("TStartPayables/启用"), std::string::npos) << out.str();
    // Told by the words a person types, not by menu numbers.
    const std::string refusal = out.str().substr(out.str().find("标题为“启用”"));
    EXPECT_EQ(refusal.find_first_of("0123456789"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("如 navigate TStartReceivables/启用。"), std::string::npos) << refusal;
    EXPECT_TRUE(OpenForms().empty());
    // In the browser the same refusal says what to click or type there, no command.
    shell.SetInBrowser(true);
    EXPECT_EQ(Run("open 启用\n", false), 1);
    const std::string browser = out.str().substr(out.str().find("标题为“启用”"));
    EXPECT_NE(browser.find("在左侧的导航树中点选要打开的一项，或在上方“按标题打开”框中输入其完整路径，如“TStartReceivables/启用”。"),
              std::string::npos)
        << browser;
    EXPECT_EQ(browser.find("navigate"), std::string::npos) << browser;
    EXPECT_TRUE(OpenForms().empty());
    shell.SetInBrowser(false);
    // Named with its module, it opens.
    EXPECT_EQ(Run("navigate TStartPayables/启用\n", false), 0) << out.str();
    EXPECT_EQ(ActiveForm()->Caption(), "另一个启用");
    for (auto* f : OpenForms()) f->Close(true);
    ProcessMessages();
    // At the terminal: the list, then the person's choice.
    EXPECT_EQ(Run("navigate 启用\nTStartReceivables/启用\n", true), 0) << out.str();
    EXPECT_NE(out.str().find("标题为“启用”的导航项不止一个：\n"), std::string::npos) << out.str();
    ASSERT_NE(ActiveForm(), nullptr);
    EXPECT_EQ(ActiveForm()->Caption(), "类别设置");
}

TEST_F(ShellCaptions, BillSetTakesTheRestOfTheLineAsTheValue) {
    shell.Execute("bill sample");
    shell.Execute("bill open 9901");
    shell.Execute("exec 新增");
    out.str("");
    shell.Execute("bill set 摘要 EB-X51 3800流明");
    EXPECT_NE(out.str().find("= EB-X51 3800流明"), std::string::npos) << out.str();
    shell.Execute("exec 增行");
    out.str("");
    shell.Execute("bill set 1 类别 办公 用品");
    EXPECT_NE(out.str().find("= 办公 用品"), std::string::npos) << out.str();
}

// A value a field cannot take is told by the field's caption and what it
// takes, not by table and column.
TEST_F(ShellCaptions, AValueAFieldCannotTakeNamesTheFieldAndWhatItTakes) {
    EXPECT_EQ(Run("bill sample\nbill open 9901\nexec 新增\nexec 增行\nbill set 1 金额 十二\n", false), 1);
    const std::string said = out.str();
    const std::string last = said.substr(said.rfind("t.k8s 第"));
    EXPECT_EQ(last.rfind("t.k8s 第5 行失败：字段“金额”（示例单据明细）应填金额：'十二' 不是", 0), 0u) << said;
    EXPECT_EQ(last.find("BD_SampleItem"), std::string::npos) << said;
}

}  // namespace test_shell_captions
