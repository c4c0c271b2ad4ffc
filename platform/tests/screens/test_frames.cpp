// Frames, windows, the frame and UI managers, data modules and navigation.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/screens/datamodule.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/navatoms.h"
#include "platform/screens/consoleuser.h"
#include "platform/testing/scripteduser.h"

namespace test_frames {

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Opens small frames as modal dialogs, as free windows and embedded in others, and checks what the
// managers do with them. The frames and participants write to one event log, whose entries or
// order the tests compare. Since the managers create the frames, Script() tells a frame how to
// behave and has to be set before the opening call. Modal dialogs are answered by callbacks queued
// on the scripted user beforehand, because the opening call returns after the dialog has ended.
// The fixture clears log and script before each test and closes remaining windows afterwards.
Log& Events() {
    static Log log;
    return log;
}
void Note(std::string s) { Events().push_back(std::move(s)); }

// The input object the test frames take.
class TNameAtom : public TQELFilterAtom {
public:
    std::string Name;
};

// How the next test frame behaves (reset by the fixture).
struct TFrameScript {
    std::string FailIn;         // "InitFrame", "CreateNotify" or "CustomizeFrame"
    bool CloseWhileCustomizing = false;
    // Read at every close query, so a script can change the answer while the dialog is open.
    bool AllowClose = true;
    std::string HostCaption;    // the caption the host frame takes while customizing
};
TFrameScript& Script() {
    static TFrameScript s;
    return s;
}

// A dialog: a name edit, OK (writes the name back), Cancel, a save action
// enabled while the name is filled, and a long export that stops on Cancel.
class TNameFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TNameFrame, 0x7F100001);

    TPanel plClient{this, "plClient"};
    TEdit edName{&plClient, "edName"};
    // The scripts press this button as 确定, so the lookup has to cope with the (&O) accelerator in
    // the caption.
    TButton btnOk{&plClient, "btnOk", "确定(&O)"};
    TButton btnCancel{&plClient, "btnCancel", "取消"};
    TActionList ActionList1{this, "ActionList1"};
    TAction ActSave{&ActionList1, "ActSave", "保存"};
    TAction ActExport{&ActionList1, "ActExport", "导出"};
    TAction ActClose{&ActionList1, "ActClose", "退出"};
    // Points at the caller's atom and does not own it; the atom must outlive its use by the frame.
    // Stays null when the frame is opened without input, hence the checks before each use.
    TNameAtom* Input = nullptr;
    bool Stop = false;
    int Exported = 0;

    TNameFrame() {
        SetCaption("姓名");
        SetBounds(0, 0, 300, 200);
        // The click has two parts: the handler writes the name back, and this value ends the
        // dialog. Cancel skips the write, so the caller's atom keeps its old name.
        btnOk.ModalResult = mrOk;
        btnOk.OnClick = [this](TComponent&) {
            if (Input) Input->Name = edName.Text();
        };
        btnCancel.OnClick = [this](TComponent&) {
            // Ends the export loop when the click arrives from inside its ProcessMessages call;
            // the modal result alone would not stop that loop.
            Stop = true;
            SetModalResult(mrCancel);
        };
        ActSave.OnUpdate = [this](TComponent&) { ActSave.SetEnabled(!edName.Text().empty()); };
        ActSave.OnExecute = [this](TComponent&) {
            // Raised before the note, so a failed save leaves no "save" entry in the log.
            if (edName.Text() == "boom") RaiseMsgToUI("保存失败：" + edName.Text());
            Note("save " + edName.Text());
        };
        ActExport.OnExecute = [this](TComponent&) {
            // The bound of 100 ends the loop even if nobody cancels. Counting comes before
            // ProcessMessages, so a cancel during the third call leaves Exported at 3.
            for (int i = 0; i < 100 && !Stop; ++i) {
                ++Exported;
                ProcessMessages();
            }
        };
        ActClose.OnExecute = [this](TComponent&) { CloseParentForm(); };
    }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TK8ClientBaseFrame::DefineObjFilter(d);
        d.Define(this, &TNameFrame::FilterName);
    }
    void FilterName(TQELFilterEvent& e, TNameAtom& atom) {
        Note("frame atom mode " + std::to_string(e.Mode));
        // The frame keeps the address for mode 6 alone, the mode in which its input arrives. Atoms
        // sent in other modes may be short-lived, like the local one THostFrame sends up in mode
        // 0.
        if (e.Mode == 6) Input = &atom;
        e.Handled = true;
    }
    void InitFrame() override {
        Note("InitFrame");
        // The note comes first here and in the two methods below, so the log shows how far the
        // opening got even when the step fails.
        if (Script().FailIn == "InitFrame") RaiseMsgToUI("初始化失败");
    }
    void CreateNotify(TQELBase* object, int code) override {
        Note(std::string("CreateNotify ") + (object ? "atom " : "none ") + std::to_string(code));
        if (Script().FailIn == "CreateNotify") RaiseMsgToUI("通知失败");
    }
    void CustomizeFrame() override {
        Note("CustomizeFrame");
        // Input was set by the filter call that precedes CustomizeFrame, so the edit can be filled
        // here but not yet in InitFrame.
        if (Input) edName.SetText(Input->Name);
        if (Script().FailIn == "CustomizeFrame") RaiseMsgToUI("定制失败");
        if (Script().CloseWhileCustomizing) SetModalResult(mrOk);
    }
    // The name tells several frames of this class apart: it is TNameFrame by default and "inner"
    // once the host has renamed it.
    void FinalFrame() override { Note("FinalFrame " + Name); }
    void FrameCloseQuery(bool& canClose) override {
        Note("CloseQuery");
        // Refusing leaves the window open, even after a button with a modal result was pressed.
        canClose = Script().AllowClose;
    }
};

// A host that embeds a name frame and hears what it sends up (mode 0).
class THostFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(THostFrame, 0x7F100002);
    TPanel plInner{this, "plInner"};
    TQELClientBaseFrame* Inner = nullptr;
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TK8ClientBaseFrame::DefineObjFilter(d);
        d.Define<TNameAtom>([this](TQELFilterEvent& e, TNameAtom& a) {
            // Skips atoms the host itself sends, so the entry proves that the atom came from
            // another participant, here the embedded frame.
            if (e.Mode == 0 && e.Sender != this) Note("host heard " + a.Name);
        });
    }
    void CustomizeFrame() override {
        // Set while customizing, which is after the window was created, so the window has to pick
        // up a late caption.
        if (!Script().HostCaption.empty()) SetCaption(Script().HostCaption);
        Inner = GetFrameMgr().EmbedFrame(this, TNameFrame::K8ClassID, plInner);
        // Renamed after EmbedFrame returns, so the inner frame's opening still ran under the
        // default name.
        Inner->Name = "inner";
        TNameAtom up;
        up.Name = "from inner";
        // The atom lives on this stack frame, so whoever hears it must be done with it when the
        // call returns.
        Inner->DoFilterObject(up, 0);
    }
    void FinalFrame() override { Note("FinalFrame host"); }
};

K8_REGISTER_FRAMES(TNameFrame, THostFrame);

// Someone else who handles the same atom: never sees another frame's input.
class TBystander : public TQELFilterParticipant {
public:
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        // Notes any mode it receives, so a misdirected input would show up as an extra entry in
        // the expected log.
        d.Define<TNameAtom>([](TQELFilterEvent& e, TNameAtom&) { Note("bystander mode " + std::to_string(e.Mode)); });
    }
};

class FramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Events().clear();
        Script() = TFrameScript{};
    }
    void TearDown() override {
        // Closing comes first: it runs the remaining FinalFrame calls, and the check for open
        // forms below would otherwise find windows that a test left open on purpose.
        GetFrameMgr().CloseAll();
        EXPECT_NO_THROW(user.Verify());
        EXPECT_TRUE(OpenForms().empty());
    }
    // As a member it is built before SetUp and destroyed after TearDown, so it is still there
    // while CloseAll closes windows.
    TScriptedUser user;
};
using FramesLifeCycle = FramesTest;
using FramesModal = FramesTest;
using FramesWindows = FramesTest;
using FramesSteps = FramesTest;

TEST_F(FramesLifeCycle, RunsInOrderAndHandsTheInputToTheFrameAlone) {
    TBystander bystander;
    bystander.RegisterObjFilter();
    TNameAtom atom;
    atom.Name = "张三";
    user.ExpectModalFrame(TNameFrame::K8ClassID, [](TQELClientBaseFrame& f) {
        Note("user acts on " + f.Caption());
        f.Execute("确定");
    });
    // The bystander is both registered and passed in the call, yet the log must hold no entry from
    // it. The 7 comes back as the code in "CreateNotify atom 7".
    int result = GetFrameMgr().ShowModalFrame(&bystander, TNameFrame::K8ClassID, &atom, 7);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Events(), (Log{"InitFrame", "frame atom mode 6", "CreateNotify atom 7", "CustomizeFrame",
                             "user acts on 姓名", "CloseQuery", "FinalFrame TNameFrame"}));
}

TEST_F(FramesLifeCycle, AnExceptionWhileOpeningAbortsAndShowsItsText) {
    struct Case {
        const char* failIn;
        const char* text;
        // False for InitFrame alone: a frame whose InitFrame failed gets no FinalFrame, while a
        // failure in a later stage still finishes the frame.
        bool finalFrame;
    };
    const Case cases[] = {
        {"InitFrame", "初始化失败", false},
        {"CreateNotify", "通知失败", true},
        {"CustomizeFrame", "定制失败", true},
    };
    for (const Case& c : cases) {
        Events().clear();
        Script().FailIn = c.failIn;
        user.ExpectError(c.text);
        TNameAtom atom;
        // The exception does not reach the caller; its text goes to the user and the call returns
        // mrNone.
        EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TNameFrame::K8ClassID, &atom), mrNone) << c.failIn;
        bool finalized = std::find(Events().begin(), Events().end(), "FinalFrame TNameFrame") != Events().end();
        EXPECT_EQ(finalized, c.finalFrame) << c.failIn;
        EXPECT_TRUE(OpenForms().empty()) << c.failIn;
        // Verified inside the loop, so an error text that never appeared is caught in its own
        // round and not carried into the next.
        user.Verify();
    }
}

TEST_F(FramesLifeCycle, UnknownClassIsReported) {
    EXPECT_THROW(GetFrameMgr().ShowModalFrame(nullptr, 0x7F10FFFF), EQELException);
    // The frame class is registered here, so the exception can only be about the open mode 9.
    EXPECT_THROW(GetUIMgr().OpenFrame(nullptr, 9, TNameFrame::K8ClassID), EQELException);
}

TEST_F(FramesModal, OkCancelAndCloseBox) {
    struct Case {
        const char* how;
        int result;
        const char* name;  // the atom afterwards
    };
    // Each round types 李四 first, so the atom's name shows whether it was written back: OK does so,
    // Cancel and the close box do not. The close box also yields mrNone, which separates it from
    // Cancel.
    const Case cases[] = {
        {"确定", mrOk, "李四"},
        {"取消", mrCancel, "张三"},
        {"close", mrNone, "张三"},
    };
    for (const Case& c : cases) {
        // A new atom per round, so the name written by OK cannot spill over into the next case.
        TNameAtom atom;
        atom.Name = "张三";
        user.ExpectModalFrame(TNameFrame::K8ClassID, [&](TQELClientBaseFrame& f) {
            f.SetValue("edName", "李四");
            if (std::string(c.how) == "close")
                f.ParentForm()->UserClose();
            else
                f.Execute(c.how);
        });
        EXPECT_EQ(GetUIMgr().OpenFrame(nullptr, omModal, TNameFrame::K8ClassID, &atom), c.result) << c.how;
        EXPECT_EQ(atom.Name, c.name) << c.how;
    }
}

TEST_F(FramesModal, RefusedCloseQueryKeepsTheDialogOpen) {
    Script().AllowClose = false;
    user.ExpectModalFrame(TNameFrame::K8ClassID, [](TQELClientBaseFrame& f) {
        f.Execute("确定");
        EXPECT_TRUE(f.ParentForm()->IsOpen());
        // The refused close takes the result back: OK had set mrOk, but after the refusal it reads
        // mrNone and the dialog can be ended another way.
        EXPECT_EQ(f.GetModalResult(), mrNone);
        Script().AllowClose = true;
        f.Execute("取消");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TNameFrame::K8ClassID), mrCancel);
}

TEST_F(FramesModal, FrameEndingItselfWhileCustomizingAsksNoUser) {
    // No script is queued, so asking the user would fail the test; the mrOk set in CustomizeFrame
    // has to be enough.
    Script().CloseWhileCustomizing = true;
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TNameFrame::K8ClassID), mrOk);
    EXPECT_EQ(Events().back(), "FinalFrame TNameFrame");
}

TEST_F(FramesModal, ScriptThatLeavesTheDialogOpenFails) {
    user.ExpectModalFrame(TNameFrame::K8ClassID, [](TQELClientBaseFrame& f) { f.SetValue("edName", "x"); });
    EXPECT_THROW(GetFrameMgr().ShowModalFrame(nullptr, TNameFrame::K8ClassID), EUIScriptFailure);
    // The failure still has to remove the window, or the dialog would stay behind for the tests
    // that follow.
    EXPECT_TRUE(OpenForms().empty());
    EXPECT_NE(user.Failure().find("仍未关闭"), std::string::npos) << user.Failure();
    user.Reset();  // the failure is what this test expects
}

TEST_F(FramesSteps, ActionStatesAreRecomputedAfterEveryStep) {
    auto* frame = dynamic_cast<TNameFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TNameFrame::K8ClassID));
    ASSERT_NE(frame, nullptr);
    // The edit is empty right after the opening, so OnUpdate must already have run once without
    // any user step.
    EXPECT_FALSE(frame->ActSave.Enabled());
    frame->SetValue("edName", "王五");
    EXPECT_TRUE(frame->ActSave.Enabled());
    frame->Execute("保存");
    frame->SetValue("edName", "");
    EXPECT_FALSE(frame->ActSave.Enabled());
    // Executing a disabled action throws to the caller instead of being shown to the user. Its
    // handler does not run, so "save 王五" stays the last entry.
    EXPECT_THROW(frame->Execute("保存"), EQELException);
    EXPECT_EQ(Events().back(), "save 王五");
}

TEST_F(FramesSteps, AnExceptionInAStepIsShownAndTheFrameGoesOn) {
    auto* frame = dynamic_cast<TNameFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TNameFrame::K8ClassID));
    frame->SetValue("edName", "boom");
    user.ExpectError("保存失败：boom");
    // Returns normally: the exception raised by "boom" is consumed by the step and matched against
    // the expected error.
    frame->Execute("保存");
    frame->SetValue("edName", "ok");
    // The same action as before, now addressed by its component name instead of its caption.
    frame->Execute("ActSave");
    EXPECT_EQ(Events().back(), "save ok");
}

TEST_F(FramesSteps, ProcessMessagesLetsTheTestActDuringALongLoop) {
    auto* frame = dynamic_cast<TNameFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TNameFrame::K8ClassID));
    user.OnProcessMessages([&](int call) {
        // Acts from within the running export, so the cancel is a step nested in another. It sets
        // Stop, the loop ends after its third pass, and ProcessMessages is not called a fourth
        // time.
        if (call == 3) frame->Execute("取消");
    });
    frame->Execute("导出");
    EXPECT_EQ(frame->Exported, 3);
    EXPECT_EQ(user.ProcessMessagesCalls(), 3);
}

TEST_F(FramesWindows, ANonModalWindowIsFreedOnceItClosed) {
    TQELClientBaseFrame* frame = GetFrameMgr().ShowFrame(nullptr, nullptr, TNameFrame::K8ClassID);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(GetFrameMgr().FrameWindows().size(), 1u);
    EXPECT_EQ(ActiveForm(), frame->ParentForm());
    // The frame is freed along with its window, so the pointer must not be used from here on; the
    // checks below ask the manager, the form list and the log instead.
    frame->Execute("退出");
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    EXPECT_TRUE(OpenForms().empty());
    EXPECT_EQ(Events().back(), "FinalFrame TNameFrame");
}

TEST_F(FramesWindows, EmbeddedFramesTalkToTheirHostAndFinishFirst) {
    auto* host = dynamic_cast<THostFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, THostFrame::K8ClassID));
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->Inner, nullptr);
    EXPECT_EQ(host->Inner->Parent(), &host->plInner);
    // The search on the host also goes down into the embedded frame, where edName lives.
    EXPECT_NE(host->FindControl("edName"), nullptr);
    // Drops the entries of the opening, so the comparison sees just the two finishing calls: inner
    // frame first, host second.
    Events().clear();
    GetFrameMgr().CloseAll();
    EXPECT_EQ(Events(), (Log{"FinalFrame inner", "FinalFrame host"}));
}

TEST_F(FramesWindows, AFrameOnADeletedPageFinishes) {
    TForm window(nullptr, "window");
    TPageControl pages(&window, "pages");
    TTabSheet& page = pages.AddPage("卡片");
    // Embedded without an owner and on a plain form, so the page is what ties the frame to its
    // life: deleting the page has to finish it.
    ASSERT_NE(GetFrameMgr().EmbedFrame(nullptr, TNameFrame::K8ClassID, page), nullptr);
    Events().clear();
    pages.DeletePage(page);
    EXPECT_EQ(Events(), (Log{"FinalFrame TNameFrame"}));
}

TEST_F(FramesWindows, AClosedWindowCannotBeActedOn) {
    user.ExpectModalFrame(TNameFrame::K8ClassID, [](TQELClientBaseFrame& f) {
        f.SetModalResult(mrOk);  // code of the script, outside a step: the loop still ends the dialog
    });
    // Scripts are used up in the order they were queued: the one above answers the first dialog,
    // the next one the second.
    TQELClientBaseFrame* seen = nullptr;
    user.ExpectModalFrame(TNameFrame::K8ClassID, [&](TQELClientBaseFrame& f) {
        f.Execute("取消");
        // The cancel has closed the window while the script still runs, so the frame can be
        // reached but any further action must be refused.
        EXPECT_THROW(f.SetValue("edName", "x"), EQELException);
        seen = &f;
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TNameFrame::K8ClassID), mrOk);
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TNameFrame::K8ClassID), mrCancel);
    // Proves that the second script ran to its last line. The pointer is compared and not
    // followed, since its frame is gone by now.
    EXPECT_NE(seen, nullptr);
}

TEST_F(FramesWindows, APackageThatCannotBeLoadedIsNamed) {
    try {
        LoadPackage("/nonexistent/libnothing.so");
        FAIL();
    } catch (const EQELException& e) {
        EXPECT_NE(e.Message().find("/nonexistent/libnothing.so"), std::string::npos);
    }
    EXPECT_TRUE(LoadedPackages().empty());
}

TEST_F(FramesWindows, HostHearsWhatItsEmbeddedFrameSendsUp) {
    GetFrameMgr().ShowFrame(nullptr, nullptr, THostFrame::K8ClassID);
    // The entry is made while the host is customizing, so it is already in the log when ShowFrame
    // returns.
    EXPECT_NE(std::find(Events().begin(), Events().end(), "host heard from inner"), Events().end());
}

TEST_F(FramesWindows, DumpShowsControlsStatesAndActions) {
    auto* frame = dynamic_cast<TNameFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TNameFrame::K8ClassID));
    frame->btnCancel.SetEnabled(false);
    std::string dump = frame->ParentForm()->Dump();
    // The expected pieces include caption, class, id and leading spaces, so a change to the layout
    // of the dump fails here. ActSave appears as disabled because the edit is empty.
    EXPECT_NE(dump.find("Frame TNameFrame \"姓名\" (TNameFrame 0x7F100001)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("    Edit edName = \"\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("Button btnCancel \"取消\" [disabled]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  ActSave \"保存\" disabled"), std::string::npos) << dump;
}

TEST_F(FramesWindows, TextCommandsDriveAWindow) {
    auto* frame = dynamic_cast<TNameFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TNameFrame::K8ClassID));
    std::ostringstream out;
    TControl& window = *frame->ParentForm();
    // The quotes keep 赵 六 together as one value although it contains a space.
    ExecuteFormCommand(window, "set edName \"赵 六\"", out);
    ExecuteFormCommand(window, "exec 保存", out);
    EXPECT_EQ(Events().back(), "save 赵 六");
    EXPECT_THROW(ExecuteFormCommand(window, "jump", out), EQELException);
    EXPECT_THROW(ExecuteFormCommand(window, "exec 不存在", out), EQELException);
    // Closes and frees the window, so neither frame nor window may be used after this line.
    ExecuteFormCommand(window, "close", out);
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    // Inside quotes a doubled quote stands for one quote character, so the second argument becomes
    // x "y" and the closing quote ends it before z.
    EXPECT_EQ(SplitCommandLine("set a \"x \"\"y\"\"\" z"), (std::vector<std::string>{"set", "a", "x \"y\"", "z"}));
}

TEST_F(FramesWindows, ConsoleUserReadsCommandsForAModalWindow) {
    // Two commands, one per line: the first fills the edit, the second ends the dialog, so the
    // input holds all that the dialog needs.
    std::istringstream in("set edName 孙七\nexec 确定\n");
    std::ostringstream out;
    TConsoleUser console(in, out);
    IK8UserInteraction* previous = SetCurrentUser(&console);
    TNameAtom atom;
    int result = GetFrameMgr().ShowModalFrame(nullptr, TNameFrame::K8ClassID, &atom);
    // The previous user must be back before this test ends: console is a local object, and the
    // fixture's tear-down closes windows afterwards.
    SetCurrentUser(previous);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(atom.Name, "孙七");
    EXPECT_NE(out.str().find("Edit edName"), std::string::npos);
}

// ---- data modules and navigation ---------------------------------------------------

class TDemoDataModule : public TK8ClientDataModule {
public:
    K8_CLASS(TDemoDataModule, 0x7F100010);
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TK8ClientDataModule::DefineObjFilter(d);
        d.Define(this, &TDemoDataModule::FilterReg);
        d.Define(this, &TDemoDataModule::FilterNotify);
        d.Define<TNameAtom>([](TQELFilterEvent& e, TNameAtom& a) {
            // Answers mode 1 alone; setting Handled makes DoFilterObject return true to the asker.
            if (e.Mode == 1) {
                a.Name = "answered by the data module";
                e.Handled = true;
            }
        });
    }
    void FilterReg(TQELFilterEvent&, TQELUINvgtRegFilterAtom& atom) {
        TQELUINvgtInfoRec rec;
        rec.Group = "测试";
        rec.Caption = "姓名";
        rec.OpenMode = 4;
        rec.FrameClassID = TNameFrame::K8ClassID;
        atom.RegNvgtInfo(rec, this, 1);
        // The record is reused, so the second entry keeps the group and open mode of the first and
        // differs in caption and frame class.
        rec.Caption = "宿主窗口";
        rec.FrameClassID = THostFrame::K8ClassID;
        atom.RegNvgtInfo(rec, this, 1);
    }
    void FilterNotify(TQELFilterEvent& e, TQELUINvgtNotifyFilterAtom& atom) {
        // Entries were registered with this module as owner, so the comparison leaves the entries
        // of others unhandled and NavigateTo returns false for them.
        if (e.Mode != 5 || atom.Owner != this) return;
        // The open mode and class come back from the registered entry; with mode 4 the window is
        // non-modal, so the call returns while it is still open.
        GetUIMgr().OpenFrame(this, atom.OpenMode, atom.ClassID);
        e.Result = e.Handled = true;
    }
};
K8_REGISTER_DATAMODULES(TDemoDataModule);

class FramesDataModules : public FramesTest {
protected:
    void TearDown() override {
        // Windows are closed and checked before the modules go, so frames opened by a module are
        // finished while it still exists.
        FramesTest::TearDown();
        DestroyDataModules();
    }
};

TEST_F(FramesDataModules, CreatedOnceAnsweringAtTheirLevelAndNavigating) {
    auto created = CreateDataModules();
    ASSERT_NE(FindDataModule(TDemoDataModule::K8ClassID), nullptr);
    EXPECT_TRUE(CreateDataModules().empty());  // a second call creates nothing new
    EXPECT_EQ(FindDataModule(TDemoDataModule::K8ClassID)->GetFilterLevel(), 3);

    TNameAtom ask;
    // The 1 is the mode the module answers, the 3 is the level it was just found to have.
    EXPECT_TRUE(DoFilterObject(ask, 1, 3));
    EXPECT_EQ(ask.Name, "answered by the data module");

    auto entries = CollectNavigation();
    auto it = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.Info.Caption == "姓名"; });
    ASSERT_NE(it, entries.end());
    EXPECT_TRUE(NavigateTo(*it));
    EXPECT_EQ(GetFrameMgr().FrameWindows().size(), 1u);

    EXPECT_EQ(GetFrameMgr().FrameWindows().front()->Caption(), "姓名");

    // A copy of the entry that worked above with nothing but the owner changed, so the refusal
    // must come from the owner check. The window count staying at 1 confirms that nothing was
    // opened.
    TQELUINvgtRegFilterAtom::Entry foreign = *it;
    foreign.Owner = nullptr;  // an entry of another module: nobody opens it
    EXPECT_FALSE(NavigateTo(foreign));
    EXPECT_EQ(GetFrameMgr().FrameWindows().size(), 1u);
}

// A window carries its frame's caption, set as late as the frame's
// customizing; a frame without one opened from the menu carries the entry's.
TEST_F(FramesDataModules, AWindowCarriesItsFramesCaptionElseItsMenuEntrys) {
    CreateDataModules();
    Script().HostCaption = "宿主的标题";
    GetFrameMgr().ShowFrame(nullptr, nullptr, THostFrame::K8ClassID);
    ASSERT_EQ(OpenForms().size(), 1u);
    EXPECT_EQ(OpenForms()[0]->Caption(), "宿主的标题");
    EXPECT_NE(OpenForms()[0]->Dump().find("Form THostFrame \"宿主的标题\""), std::string::npos);
    // Removes the first window, so that the single open form checked below is the one opened from
    // the menu entry.
    GetFrameMgr().CloseAll();

    // Without a caption in the script the host sets none itself, which leaves the title to the
    // menu entry.
    Script().HostCaption.clear();
    const auto entries = CollectNavigation();
    auto it = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.Info.Caption == "宿主窗口"; });
    ASSERT_NE(it, entries.end());
    EXPECT_TRUE(NavigateTo(*it));
    ASSERT_EQ(OpenForms().size(), 1u);
    EXPECT_EQ(OpenForms()[0]->Caption(), "宿主窗口");
}

}  // namespace

}  // namespace test_frames
