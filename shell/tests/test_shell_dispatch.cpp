// The shell's one rule for every command: a step that was refused (an
// error, a warning, a hint telling that it did not do its work) or that did
// nothing prints no success line, its refusal is the last word, and a script
// stops there with a failure; at the terminal the person reads it last.
#include <gtest/gtest.h>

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
#include "platform/screens/sysoptions.h"
#include "platform/data/platformtables.h"
#include "platform/screens/basedataframes.h"

namespace test_shell_dispatch {

using namespace k8shell;
using namespace platform;

namespace {

// A window whose every control and action either refuses or does nothing.
class TDispatchFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TDispatchFrame, 0x7F1E0301);
    TPanel plClient{this, "plClient"};
    TEdit edCode{&plClient, "edCode"};   // refuses a code that is not a number
    TEdit edKeep{&plClient, "edKeep"};   // puts every typed text back
    TComboBox cbKind{&plClient, "cbKind"};  // refuses 停用类; puts 备用类 back
    TCheckListBox lbUnits{&plClient, "lbUnits"};  // refuses to tick 001; unticks 002 at once
    TK8GridView gvRows{&plClient, "gvRows"};  // the window's one grid, without a caption
    TLabel lbSaved{this, "lbSaved"};             // what a save shows
    TActionList ActionList1{this, "ActionList1"};
    TAction ActSave{&ActionList1, "ActSave", "保存"};    // a hint that ends it: no code
    TAction ActAudit{&ActionList1, "ActAudit", "审核"};  // nothing ticked: does nothing
    TAction ActWarn{&ActionList1, "ActWarn", "上报"};    // a warning that stops it
    TAction ActClose{&ActionList1, "ActClose", "关闭"};  // the window stays
    TAction ActDoneOld{&ActionList1, "ActDoneOld", "完成"};  // hidden: the shown 完成 is pressed
    TAction ActDone{&ActionList1, "ActDone", "完成"};    // works and says so
    TAction ActVoid{&ActionList1, "ActVoid", "作废"};    // hidden: not on the window
    TAction ActLock{&ActionList1, "ActLock", "锁定"};    // disabled until a bill is chosen
    TAction ActSend{&ActionList1, "ActSend", "送审"};    // a hint that ends it: over the budget
    TAction ActCheck{&ActionList1, "ActCheck", "复核"};  // a hint that ends it: the check failed
    TAction ActPick{&ActionList1, "ActPick", "选取"};    // its dialog's pick is refused once the dialog closed
    TAction ActSubmit{&ActionList1, "ActSubmit", "提交"};  // asks first
    TAction ActQuit{&ActionList1, "ActQuit", "退出"};  // asks; answered no, the window stays and says so
    TDispatchFrame() {
        SetCaption("派发窗口");
        edCode.OnChange = [this](TComponent&) {
            if (edCode.Text() == "坏") RaiseMsgToUI("编码只能是数字。");
        };
        edKeep.OnChange = [this](TComponent&) {
            if (!edKeep.Text().empty()) edKeep.SetText("");
        };
        cbKind.Style = csDropDownList;
        for (const char* k : {"常用类", "停用类", "备用类"}) cbKind.AddItem(k);
        cbKind.OnChange = [this](TComponent&) {
            if (cbKind.Text() == "停用类") RaiseMsgToUI("停用的类别不能选择。");
            if (cbKind.Text() == "备用类") cbKind.SetItemIndex(-1);
        };
        lbUnits.AddItem("001");
        lbUnits.AddItem("002");
        lbUnits.OnClickCheck = [this](TComponent&) {
            if (lbUnits.Checked(0)) RaiseMsgToUI("单位 001 已经结账，不能选择。");
            if (lbUnits.Checked(1)) lbUnits.SetChecked(1, false);
        };
        ActSave.OnExecute = [this](TComponent&) {
            if (edCode.Text().empty()) return K8MsgHint("编码不能为空。");
            ++Saved;
            lbSaved.SetCaption("已保存 " + std::to_string(Saved) + " 次");
        };
        ActAudit.OnExecute = [](TComponent&) {};
        ActWarn.OnExecute = [](TComponent&) { K8MsgWarnEx("上报截止日已过，不能上报。"); };
        ActClose.OnExecute = [](TComponent&) {};
        ActDone.OnExecute = [](TComponent&) { K8MsgHint("处理成功。"); };
        for (TAction* hidden : {&ActDoneOld, &ActVoid}) {
            hidden->SetVisible(false);
            hidden->OnExecute = [this](TComponent&) { ++Pressed; };
        }
        ActLock.SetHint("先选中一张单据");
        ActLock.OnUpdate = [this](TComponent&) { ActLock.SetEnabled(false); };
        ActLock.OnExecute = [this](TComponent&) { ++Pressed; };
        ActSend.OnExecute = [](TComponent&) { K8MsgHint("[人大事务] 已超全年预算。"); };
        ActCheck.OnExecute = [](TComponent&) { K8MsgHint("第1行,财专办未同意，审核未通过！"); };
        ActPick.OnExecute = [this](TComponent&) {
            TForm pick(this, "PickForm", "选取编码");
            TEdit edPicked{&pick, "edPicked"};
            TButton ok{&pick, "OkButton", "确定"};
            ok.ModalResult = 1;
            if (pick.ShowModal() == 1) RaiseMsgToUI("编码“01”不在可选的项目中。");
        };
        ActSubmit.OnExecute = [this](TComponent&) {
            if (K8MsgAsk("确实要提交吗？")) ++Saved;
        };
        ActQuit.OnExecute = [this](TComponent&) {
            if (K8MsgAsk("是否放弃修改并退出？")) return CloseParentForm();
            lbSaved.SetCaption("继续编辑");
        };
    }
    int Saved = 0;
    int Pressed = 0;  // hidden or disabled actions run
};

// A frame that asks its condition in a dialog of its own while it is made,
// before its window shows (the dialog is owned by the frame).
class TDispatchAskFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TDispatchAskFrame, 0x7F1E0305);
    int Answer = 0;
    void CustomizeFrame() override {
        TK8ClientBaseFrame::CustomizeFrame();
        TForm ask(this, "AskForm", "条件");
        TEdit edYear{&ask, "edYear"};
        TButton ok{&ask, "OkButton", "确定(&O)"};
        ok.ModalResult = 1;
        Answer = ask.ShowModal() == 1 ? 1 : -1;
    }
};

// A window of pages and tabs, a list whose double click opens a window for
// one item only, and a drill-down that opens nothing while its grid has no row.
class TDispatchPagesFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TDispatchPagesFrame, 0x7F1E0306);
    TPageControl pcLeft{this, "pcLeft"};
    TTabSheet tsOpen{&pcLeft, "tsOpen", "未上报"};
    TTabSheet tsSent{&pcLeft, "tsSent", "已上报"};
    TListView lvBills{&tsOpen, "lvBills"};
    TTabSet tsPlans{this, "tsPlans"};
    TPanel plGrid{this, "plGrid"};
    TK8GridView gvFound{&plGrid, "gvFound"};
    TActionList ActionList1{this, "ActionList1"};
    TAction ActDrill{&ActionList1, "ActDrill", "联查单据"};
    TAction ActStart{&ActionList1, "ActStart", "启用"};  // tells its outcome in a label
    TLabel lbProgress{this, "lbProgress"};
    TDispatchPagesFrame() {
        ActStart.OnExecute = [this](TComponent&) { lbProgress.SetCaption("启用成功"); };
        SetCaption("标签窗口");
        lvBills.AddItem("基本支出预算");
        lvBills.AddItem("项目支出预算");
        lvBills.OnDblClick = [this](TComponent&) {
            if (lvBills.ItemIndex() == 1) GetUIMgr().OpenFrame(this, omNonModal, ClassID(TDispatchFrame::K8ClassID));
        };
        tsPlans.AddTab("计划一");
        tsPlans.AddTab("计划二");
        gvFound.SetColCount(3);
        gvFound.SetRowCount(1);
        ActDrill.OnExecute = [this](TComponent&) {
            if (gvFound.Row() >= gvFound.FixedRows() && gvFound.Row() < gvFound.RowCount())
                GetUIMgr().OpenFrame(this, omNonModal, ClassID(TDispatchFrame::K8ClassID));
        };
    }
};

// An option page that refuses its save by a hint and returns, keeping its change.
class TDispatchHintPage : public TK8ClientBaseFrame {
public:
    K8_CLASS(TDispatchHintPage, 0x7F1E0304);
    TLabel lbRate{this, "lbRate", "折旧率"};
    TEdit edRate{this, "edRate"};
    TDispatchHintPage() {
        SetCaption("提示选项");
        edRate.SetText("120");  // as stored: a rate no save takes
        edRate.OnChange = [this](TComponent&) {
            changed_ = true;
            BroadcastSysOptChangeState(TSysOptChangeStateAtom::ssChanged);
        };
    }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TK8ClientBaseFrame::DefineObjFilter(d);
        d.Define<TSysOptFilterAtom>([this](TQELFilterEvent& e, TSysOptFilterAtom& atom) {
            if (e.Mode == 4) {
                atom.UnChanged = !changed_;
                atom.PageName = "提示选项";
                e.Result = changed_;
            } else if (e.Mode == 5 && atom.Command == TSysOptFilterAtom::cmdSave) {
                if (edRate.Text() == "120") {
                    K8MsgHint("折旧率不能超过100。");
                    return;
                }
                changed_ = false;
            }
            e.Handled = true;
        });
    }

private:
    bool changed_ = true;
};

// An option page: a cut-off day over 28 is refused as typed, 0 is put
// back, and the 29th is refused on save.
class TDispatchOptionsPage : public TK8ClientBaseFrame {
public:
    K8_CLASS(TDispatchOptionsPage, 0x7F1E0302);
    TLabel lbDay{this, "lbDay", "截止日"};
    TEdit edDay{this, "edDay"};
    TDispatchOptionsPage() {
        SetCaption("派发选项");
        edDay.SetText("29");  // as stored: a day no save takes
        edDay.OnChange = [this](TComponent&) {
            if (edDay.Text() == "31") RaiseMsgToUI("截止日不能大于28。");
            if (edDay.Text() == "0") return edDay.SetText("29");
            changed_ = true;
            BroadcastSysOptChangeState(TSysOptChangeStateAtom::ssChanged);
        };
    }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TK8ClientBaseFrame::DefineObjFilter(d);
        d.Define<TSysOptFilterAtom>([this](TQELFilterEvent& e, TSysOptFilterAtom& atom) {
            if (e.Mode == 4) {
                atom.UnChanged = !changed_;
                atom.PageName = "派发选项";
                e.Result = changed_;
            } else if (e.Mode == 5 && atom.Command == TSysOptFilterAtom::cmdSave) {
                if (edDay.Text() == "29") RaiseMsgToUI("29日不能作为截止日，请重新输入。");
                changed_ = false;
            }
            e.Handled = true;
        });
    }

private:
    bool changed_ = true;
};

// The suppliers' list of a module that has nothing to show: it closes at once.
class TDispatchIdleList : public TK8ClientBaseFrame {
public:
    K8_CLASS(TDispatchIdleList, 0x7F1E0303);
    void CustomizeFrame() override {
        TK8ClientBaseFrame::CustomizeFrame();
        CloseParentForm(true);
    }
};

// Menu entries: one refused for want of a right, one that does nothing.
class TDispatchDataModule : public TK8ClientDataModule {
public:
    K8_CLASS(TDispatchDataModule, 0x7F1E0310);
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TK8ClientDataModule::DefineObjFilter(d);
        d.Define<TQELUINvgtRegFilterAtom>([this](TQELFilterEvent& e, TQELUINvgtRegFilterAtom& atom) {
            if (e.Mode != 3) return;
            TQELUINvgtInfoRec rec;
            rec.Group = "派发";
            rec.FrameClassID = int32_t(TDispatchFrame::K8ClassID);
            for (const char* caption : {"派发录入", "派发无权", "派发空项"}) {
                rec.Caption = caption;
                atom.RegNvgtInfo(rec, this, 1);
            }
        });
        d.Define<TQELUINvgtNotifyFilterAtom>([this](TQELFilterEvent& e, TQELUINvgtNotifyFilterAtom& atom) {
            if (e.Mode != 5 || atom.Owner != this) return;
            e.Result = e.Handled = true;
            if (atom.Caption == "派发无权") RaiseMsgToUI("没有此资金性质的编制用款计划权限。");
            if (atom.Caption == "派发录入") GetUIMgr().OpenFrame(this, omNonModal, ClassID(atom.ClassID));
        });
        // The customers' list refused for want of a right.
        d.Define<TBaseDataMaintainAtom>([](TQELFilterEvent& e, TBaseDataMaintainAtom& atom) {
            if (e.Mode == 1 && atom.Data.TableID == tbl_Customer) RaiseMsgToUI("没有维护客户的权限。");
        });
    }
};

}  // namespace

K8_REGISTER_FRAMES(TDispatchFrame, TDispatchOptionsPage, TDispatchIdleList, TDispatchHintPage, TDispatchAskFrame,
                   TDispatchPagesFrame);
K8_REGISTER_DATAMODULES(TDispatchDataModule);

namespace {

class ShellDispatch : public ::testing::Test {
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
    // The last line printed that is not a bare prompt.
    std::string LastLine() const {
        std::istringstream lines(out.str());
        std::string last;
        for (std::string line; std::getline(lines, line);) {
            while (line.rfind("k8> ", 0) == 0) line.erase(0, 4);
            if (line.rfind("(", 0) == 0 && line.find(")> ") != std::string::npos) line.erase(0, line.find(")> ") + 3);
            if (!line.empty()) last = line;
        }
        return last;
    }
};

}  // namespace

TEST_F(ShellDispatch, ARefusedOrIdleStepIsTheLastWordAtTheTerminalAndStopsAScript) {
    const std::string open = "navigate 派发录入\n";
    const std::string modal = "open 0x7F1E0301 modal\n";
    const std::string options = "options 0x7F1E0302\n";
    // The suppliers' list of this test's module is the idle one, while it runs.
    RegisterBaseDataListFrame(tbl_Supplier, TDispatchIdleList::K8ClassID);
    struct TRestore {
        ~TRestore() { RegisterBaseDataListFrame(tbl_Supplier, TFrmComplexSupply::K8ClassID); }
    } restore;
    struct Case {
        const char* kind;
        std::string before;  // lines that lead to the step
        std::string step;
        const char* said;  // the refusal or what did not happen
        const char* window = nullptr;  // the modal window the step is in
        bool closes = false;  // the step closes that window
    };
    const Case cases[] = {
        {"set refused", open, "set edCode 坏", "编码只能是数字。"},
        {"set without effect", open, "set edKeep 张三", "“edKeep”的值没有改变"},
        {"select refused", open, "select cbKind 停用类", "停用的类别不能选择。"},
        {"select without effect", open, "select cbKind 备用类", "“cbKind”的值没有改变"},
        {"check refused", open, "check lbUnits 001", "单位 001 已经结账，不能选择。"},
        {"check without effect", open, "check lbUnits 002", "“lbUnits”的“002”没有勾选或取消。"},
        {"exec ended by a hint", open, "exec 保存", "编码不能为空。"},
        {"exec stopped by a warning", open, "exec 上报", "上报截止日已过，不能上报。"},
        {"exec ended by a hint over a limit", open, "exec 送审", "已超全年预算。"},
        {"exec ended by a hint of a failed check", open, "exec 复核", "审核未通过！"},
        {"exec without effect", open, "exec 审核", "“审核”没有完成：没有处理任何数据"},
        {"exec close that stays", open, "exec 关闭", "窗口“派发窗口”没有关闭。"},
        {"navigate refused", "", "navigate 派发无权", "没有此资金性质的编制用款计划权限。"},
        {"navigate without effect", "", "navigate 派发空项", "导航项“派发空项”没有打开窗口"},
        {"bill set refused", "bill sample\nbill open 9901\nexec 新增\n", "bill set Total 99999999999999999",
         "超出金额的范围"},
        {"dialog refused", modal, "exec 保存", "编码不能为空。", "派发窗口"},
        {"dialog without effect", modal, "exec 关闭", "窗口“派发窗口”没有关闭。", "派发窗口"},
        {"dialog closed, then its pick refused by the window that opened it", open + "exec 选取\n", "exec 确定",
         "编码“01”不在可选的项目中。", "选取编码", true},
        {"options set refused", options, "set 截止日 31", "截止日不能大于28。", "系统选项"},
        {"options set without effect", options, "set 截止日 0", "“截止日”的值没有改变", "系统选项"},
        {"options save refused", options, "exec 确定", "29日不能作为截止日", "系统选项"},
        {"options save refused by a hint", "options 0x7F1E0304\n", "exec 确定", "折旧率不能超过100。",
         "系统选项"},
        {"exec hidden action", open, "exec 作废", "“作废”没有显示在窗口“派发窗口”上，不能执行。"},
        {"exec hidden action by name", open, "exec ActDoneOld", "“完成”没有显示在窗口“派发窗口”上，不能执行。"},
        {"exec disabled action", open, "exec 锁定", "“锁定”当前不可用（先选中一张单据）。"},
        {"exec hidden action in a dialog", modal, "exec 作废", "没有显示在窗口“派发窗口”上", "派发窗口"},
        {"maintain refused", "", "maintain 客户", "没有维护客户的权限。"},
        {"maintain without effect", "", "maintain 供应商", "“供应商”的维护列表没有打开。"},
    };
    static const char* const kSuccess[] = {"已设置", "已选择", "已勾选", "已执行", "已打开"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A script stops at the step: its failure, naming the line, is the last line.
        const std::string tail = c.step + "\necho after\n";
        EXPECT_EQ(Run(c.before + tail, false), 1) << out.str();
        EXPECT_NE(LastLine().find("失败："), std::string::npos) << out.str();
        EXPECT_NE(LastLine().find(c.said), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("after"), std::string::npos) << out.str();
        for (auto* f : OpenForms()) f->Close(true);
        ProcessMessages();
        // At the terminal: the refusal is the last line of the step; no success line follows it.
        if (c.closes) {
            Run(c.before + c.step + "\n", true);
        } else if (c.window) {
            Run(c.before + c.step + "\nclose\n", true);
        } else {
            Run(c.before, true);
            Run(c.step + "\n", true);
        }
        std::string said = out.str();
        if (c.window && !c.closes) said = said.substr(0, said.rfind("(" + std::string(c.window) + ")> "));
        if (c.closes) said = said.substr(said.rfind("(" + std::string(c.window) + ")> "));
        for (const char* word : kSuccess) EXPECT_EQ(said.find(word), std::string::npos) << word << "\n" << said;
        std::istringstream lines(said);
        std::string last;
        for (std::string line; std::getline(lines, line);) {
            while (line.rfind("k8> ", 0) == 0) line.erase(0, 4);
            if (line.rfind("(", 0) == 0 && line.find(")> ") != std::string::npos) line.erase(0, line.find(")> ") + 3);
            if (!line.empty()) last = line;
        }
        EXPECT_NE(last.find(c.said), std::string::npos) << said;
        for (auto* f : OpenForms()) f->Close(true);
        ProcessMessages();
    }
}

// A dialog's title named as a navigation entry: where the dialog is
// reached, as the session met it; a title never met gets the plain answer.
TEST_F(ShellDispatch, ADialogsTitleSaysWhereTheDialogIsReached) {
    EXPECT_EQ(Run("navigate 派发录入\nexec 选取\nclose\nnavigate 选取编码\n", false), 1) << out.str();
    EXPECT_NE(LastLine().find("“选取编码”是窗口“派发窗口”中打开的对话框，不是导航项：先打开“派发录入”（navigate 派发录入），再执行 exec 选取。"),
              std::string::npos)
        << out.str();
    for (auto* f : OpenForms()) f->Close(true);
    ProcessMessages();
    EXPECT_EQ(Run("navigate 选取编码\n", false), 1) << out.str();
    EXPECT_NE(LastLine().find("导航项 \"选取编码\" 不存在"), std::string::npos) << out.str();
}

// What works still says so: a value that took, an action that did its work
// and said so in an information box, a script that looks at a refusal.
TEST_F(ShellDispatch, WhatWorkedStaysASuccess) {
    EXPECT_EQ(Run("navigate 派发录入\n"
                  "set edCode 0101\nexpect 已设置“edCode”：0101\n"
                  "set edCode 0101\nexpect 已设置\n"
                  "select cbKind 常用类\nexpect 已选择“cbKind”的“常用类”\n"
                  "exec 完成\nexpect 处理成功\nexpect 已执行“完成”\n"
                  "exec 保存\nexpect 已执行“保存”\n"
                  "set edCode \"\"\nexec 保存\nexpect 编码不能为空\n"
                  "echo after\n",
                  false),
              0)
        << out.str();
    EXPECT_NE(out.str().find("after"), std::string::npos);
    auto* frame = dynamic_cast<TDispatchFrame*>(ActiveForm()->HostedFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Saved, 1);
    // 完成 is the shown action's caption: the hidden one of the same caption never ran.
    EXPECT_EQ(frame->Pressed, 0);
}

// An action the window does not show, or does not offer now, is never
// run: not by name, caption or in a dialog; nothing changes.
TEST_F(ShellDispatch, HiddenAndDisabledActionsAreNeverPressed) {
    for (const char* step : {"exec 作废", "exec ActVoid", "click 作废", "exec 锁定", "exec ActLock", "exec ActDoneOld"}) {
        SCOPED_TRACE(step);
        Run("navigate 派发录入\n", true);
        auto* frame = dynamic_cast<TDispatchFrame*>(ActiveForm()->HostedFrame());
        ASSERT_NE(frame, nullptr);
        const std::string before = ActiveForm()->Dump();
        EXPECT_EQ(Run(std::string(step) + "\n", false), 1) << out.str();
        EXPECT_EQ(frame->Pressed, 0) << out.str();
        EXPECT_EQ(ActiveForm()->Dump(), before);
        for (auto* f : OpenForms()) f->Close(true);
        ProcessMessages();
    }
}

// A dialog a frame shows while it is made is shown to the person, and its
// controls take the person's steps.
TEST_F(ShellDispatch, ADialogShownWhileAFrameIsMadeTakesThePersonsSteps) {
    EXPECT_EQ(Run("open 0x7F1E0305\nset edYear 2026\nexec 确定\necho after\n", false), 0) << out.str();
    EXPECT_NE(out.str().find("after"), std::string::npos) << out.str();
    ASSERT_NE(ActiveForm(), nullptr);
    auto* frame = dynamic_cast<TDispatchAskFrame*>(ActiveForm()->HostedFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Answer, 1);
}

// Commands given with -c run as a script's lines: a modal window a command
// opens reads the commands after it; the first failure ends the run.
TEST_F(ShellDispatch, CommandsGivenOneByOneDriveAModalWindow) {
    EXPECT_EQ(shell.RunCommands({"open 0x7F1E0301 modal", "set edCode 0102", "exec 保存", "close", "echo after"}), 0)
        << out.str();
    EXPECT_NE(out.str().find("after"), std::string::npos) << out.str();
    out.str("");
    EXPECT_EQ(shell.RunCommands({"open 0x7F1E0301 modal", "exec 保存", "close", "echo after"}), 1) << out.str();
    EXPECT_EQ(LastLine(), "命令 \"exec 保存\" 失败：“保存”没有完成：编码不能为空。") << out.str();
    EXPECT_TRUE(OpenForms().empty());
}

// The commands that act on the window in front (drop-downs, keys, context
// menus, drags, focus) act on a modal window as they do on any other.
TEST_F(ShellDispatch, WindowCommandsActOnTheModalWindowInFront) {
    EXPECT_EQ(Run("open 0x7F1E0301 modal\ndropdown cbKind\nfocus edCode\nclose\n", false), 0) << out.str();
    EXPECT_NE(out.str().find("“cbKind”的下拉列表"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("常用类"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("未知命令"), std::string::npos) << out.str();
}

// A question answered 否 or 取消 by a step that then changed nothing: the
// step says it was not done, and in a script that is no failure (the person
// chose it).
TEST_F(ShellDispatch, AQuestionDeclinedSaysTheStepWasNotDone) {
    const std::string open = "navigate 派发录入\n";
    struct Case {
        const char* kind;
        std::string lines;
        const char* said;
    };
    const Case cases[] = {
        {"answered no", open + "exec 提交\nn\n", "“提交”没有执行：已回答“否”。"},
        {"in a dialog", "open 0x7F1E0301 modal\nexec 提交\nn\nclose\n", "“提交”没有执行：已回答“否”。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        for (bool interactive : {true, false}) {
            EXPECT_EQ(Run(c.lines + "echo after\n", interactive), 0) << out.str();
            EXPECT_NE(out.str().find(c.said), std::string::npos) << out.str();
            EXPECT_EQ(out.str().find("已执行“提交”"), std::string::npos) << out.str();
            EXPECT_NE(out.str().find("after"), std::string::npos) << out.str();
            for (auto* f : OpenForms()) f->Close(true);
            ProcessMessages();
        }
    }
    // Answered yes, it did its work.
    Run(open + "exec 提交\ny\n", false);
    EXPECT_NE(out.str().find("已执行“提交”。"), std::string::npos) << out.str();
}

// An action that closes its window and left it open after a question tells
// so in its line, with the answer given: never a bare "已执行".
TEST_F(ShellDispatch, AClosingActionThatLeftItsWindowOpenSaysSo) {
    for (bool interactive : {true, false}) {
        SCOPED_TRACE(interactive ? "terminal" : "script");
        EXPECT_EQ(Run("navigate 派发录入\nexec 退出\nn\necho after\n", interactive), 0) << out.str();
        EXPECT_NE(out.str().find("已执行“退出”，窗口“派发窗口”仍然打开（已回答“否”）"), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("已执行“退出”。"), std::string::npos) << out.str();
        EXPECT_EQ(OpenForms().size(), 1u);
        for (auto* f : OpenForms()) f->Close(true);
        ProcessMessages();
    }
    // Answered yes, the window goes and the line says it did.
    EXPECT_EQ(Run("navigate 派发录入\nexec 退出\ny\n", false), 0) << out.str();
    EXPECT_NE(out.str().find("已执行“退出”。"), std::string::npos) << out.str();
    EXPECT_TRUE(OpenForms().empty());
}

// A question waiting for its answer takes only its own answers. A line that
// only looks (expect, print, help...) runs and the question keeps waiting;
// a command that would act is not run and not taken for an answer: the
// terminal asks again with the question and its choices, a script stops.
TEST_F(ShellDispatch, AWaitingQuestionRunsLooksAndRefusesActions) {
    Run("navigate 派发录入\n", true);
    auto* frame = dynamic_cast<TDispatchFrame*>(ActiveForm()->HostedFrame());
    ASSERT_NE(frame, nullptr);
    Run("set edCode 0101\n", true);
    const struct {
        const char* line;
        const char* said;  // what it shows while the question waits
    } looks[] = {
        {"expect 确实要提交吗？", nullptr},  // met: nothing to say
        {"print", "edCode"},
        {"windows", "派发窗口"},
        {"echo 还在问", "还在问"},
        {"help expect", "expect <文本>"},
        {"sql select 'inside' as v from dual", "inside"},
        {"# a note", nullptr},
        {"expect 不在问题里", "错误：上一条命令的输出中没有 \"不在问题里\"。"},  // the terminal goes on asking
    };
    const char* const acts[] = {"exec 保存", "set edCode 9", "close", "select gvRows 1", "sql delete from Sys_OrgUnit",
                                "desk 财务", "status @treasury", "2"};  // 2: no button of this box
    for (const auto& c : looks) {
        SCOPED_TRACE(c.line);
        Run(std::string("exec 提交\n") + c.line + "\nn\n", true);
        const std::string said = out.str();
        EXPECT_EQ(said.find("不是这个问题的回答"), std::string::npos) << said;
        if (c.said) {
            EXPECT_NE(said.find(c.said, said.find("确实要提交吗？")), std::string::npos) << said;
        }
        if (!c.said || std::string(c.said).rfind("错误", 0) != 0) {
            EXPECT_EQ(said.find("错误"), std::string::npos) << said;
        }
        EXPECT_NE(said.find("“提交”没有执行：已回答“否”。"), std::string::npos) << said;
    }
    for (const char* line : acts) {
        SCOPED_TRACE(line);
        Run(std::string("exec 提交\n") + line + "\nn\n", true);
        const std::string said = out.str();
        EXPECT_NE(said.find(std::string("“") + line + "”不是这个问题的回答，没有执行。请回答：确实要提交吗？"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("“提交”没有执行：已回答“否”。"), std::string::npos) << said;
    }
    EXPECT_EQ(frame->Saved, 0);
    EXPECT_EQ(frame->edCode.Text(), "0101");
    EXPECT_EQ(OpenForms().size(), 1u);
    // Looks at the question leave the asking command what it showed: an
    // expect after it still finds the question.
    EXPECT_EQ(Run("exec 提交\nprint\nexpect 确实要提交\ny\nexpect 确实要提交吗？\nexpect 已执行“提交”\n", false), 0)
        << out.str();
    EXPECT_EQ(frame->Saved, 1);
    // In a script an unmet expect or a line that would act ends the run there,
    // naming the question; nothing ran.
    const struct {
        const char* script;
        const char* why;  // after "t.k8s 第2 行失败：", what the last line says
    } stops[] = {
        {"exec 提交\nexpect 不在问题里\ny\necho after\n", "上一条命令的输出中没有 \"不在问题里\"。"},
        {"exec 提交\nexec 保存\necho after\n", "消息框“确实要提交吗？”等待回答（"},
        {"exec 提交\nset edCode 9\necho after\n", "），“set edCode 9”不是它的回答。"},
    };
    for (const auto& c : stops) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(c.script, false), 1) << out.str();
        EXPECT_NE(LastLine().find("t.k8s 第2 行失败："), std::string::npos) << out.str();
        EXPECT_NE(LastLine().find(c.why), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("after"), std::string::npos) << out.str();
    }
    EXPECT_EQ(frame->edCode.Text(), "0101");
    EXPECT_EQ(frame->Saved, 1);
}

// Every command that takes a control names it as select and set do; a name
// that reaches nothing is refused with the names that do; a key that changed
// nothing says so.
TEST_F(ShellDispatch, CommandsNameControlsAsSelectDoes) {
    struct Case {
        const char* step;
        const char* said;
    };
    const Case cases[] = {
        {"key 表格 F4", "按键“F4”在“表格”上没有引起任何变化。"},
        {"key gvRows F4", "按键“F4”在“gvRows”上没有引起任何变化。"},
        {"focus 表格", "焦点在“表格”"},
        {"key 行表 F4", "在“派发窗口”中找不到“行表”。窗口中的表格、树和列表：列表、表格。"},
        {"select 行表 1", "在“派发窗口”中找不到“行表”。窗口中的表格、树和列表：列表、表格。"},
        {"dropdown 行表", "窗口中的表格、树和列表：列表、表格。"},
    };
    Run("navigate 派发录入\n", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        Run(std::string(c.step) + "\n", true);
        EXPECT_NE(LastLine().find(c.said), std::string::npos) << out.str();
    }
}

// Pages and tabs are chosen by their captions alone; a double click or an
// action that opened and changed nothing says so, with the reason the
// window shows, and is no success line; one that opened a window stays one,
// and one whose outcome the window tells in a label says it.
TEST_F(ShellDispatch, TabsByCaptionAndStepsThatDidNothingSaySo) {
    struct Case {
        const char* step;
        const char* said;     // the step's last line holds it
        int exit = 0;         // of a script ending with the step
        const char* notSaid = nullptr;
    };
    const Case cases[] = {
        {"select 已上报", "已选择标签页“已上报”。"},
        {"select 计划二", "已选择标签页“计划二”。"},
        {"select 已审核", "没有标题为“已审核”的标签页", 1},
        {"dblclick 列表 基本支出预算", "双击“列表”的“基本支出预算”没有打开或改变任何内容。", 0, "已双击"},
        {"dblclick 列表 项目支出预算", "已双击“列表”的“项目支出预算”：打开了窗口“派发窗口”。"},
        {"exec 启用", "已执行“启用”：启用成功。"},
        {"exec 联查单据", "“联查单据”没有打开或改变任何内容：表格中没有行。", 0, "已执行"},
    };
    for (bool interactive : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.step) + (interactive ? " (terminal)" : " (script)"));
            EXPECT_EQ(Run("open 0x7F1E0306\n" + std::string(c.step) + "\n", interactive), c.exit)
                << out.str();
            EXPECT_NE(LastLine().find(c.said), std::string::npos) << out.str();
            if (c.notSaid) {
                EXPECT_EQ(out.str().find(c.notSaid), std::string::npos) << out.str();
            }
            for (auto* f : OpenForms()) f->Close(true);
            ProcessMessages();
        }
    }
    // The page and the tab chosen are the ones shown.
    ASSERT_EQ(Run("open 0x7F1E0306\nselect 已上报\nselect 计划二\n", false), 0) << out.str();
    auto* frame = dynamic_cast<TDispatchPagesFrame*>(OpenForms().back()->HostedFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pcLeft.ActivePage(), &frame->tsSent);
    EXPECT_EQ(frame->tsPlans.TabIndex(), 1);
}

}  // namespace test_shell_dispatch
