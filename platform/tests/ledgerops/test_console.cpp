// Consoles: thing lists, login, commands by step, condition dialogs; month
// end and start of use. Class IDs 0x7D51xxxx belong to these tests.

#include <gtest/gtest.h>

#include "platform/data/uicontext.h"
#include "platform/ledgerops/console.h"
#include "platform/ledgerops/createpz.h"
#include "platform/testing/scripteduser.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/testkit.h"
#include "test_util.h"

namespace test_console {

using namespace platform;

namespace {

// Runs two flows: a console that lists things and starts their managers, and the managers that
// close a month or start a service's use. Login picks the manager class by the record's ManagerID;
// the manager's commands open a condition dialog, and only its OK moves Step on. Dialog and
// manager write their callbacks to the shared list behind Calls(), so tests can compare exact
// sequences. For month end, a participant may refuse, a fake service receives the job, and the
// period in the UI context shows whether the close went through. Expected dialogs and hints are
// queued on the scripted user before the call that raises them.
constexpr uint32_t kService = 0x7D510010;
constexpr ClassID kCondFrame = 0x7D510201;

// The condition the audit manager asks for.
class TTestCondition : public TQELFilterAtom {
public:
    // A known start value: after Cancel it must still be "initial", after OK it is the text typed
    // into the dialog.
    std::string Code = "initial";
};

// A function-local static, so the log lives as long as the process and entries would carry over
// from one test to the next; the fixture clears it. It is returned by reference so that callers
// can append and clear.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Copies Code into the edit in Display and back in Finish. Cancel does not reach Finish, so text
// typed before it never gets to the condition.
class TTestCondFrame : public TConditionFrame {
public:
    K8_CLASS(TTestCondFrame, kCondFrame);
    TEdit edCode{this, "edCode"};
    void Initialize(TQELBase* object) override {
        TConditionFrame::Initialize(object);
        Calls().push_back("Initialize");
    }
    void Display() override {
        // The cast to a reference throws std::bad_cast for any other object, so this frame may
        // only be opened on a TTestCondition.
        edCode.SetText(dynamic_cast<TTestCondition&>(*Object).Code);
        Calls().push_back("Display");
    }
    bool Finish() override {
        Calls().push_back("Finish");
        dynamic_cast<TTestCondition&>(*Object).Code = edCode.Text();
        return true;
    }
};

// Ties the commands to Step: login leaves it at 1, a confirmed query sets it to 2, and the audit
// command is enabled from 2 on.
class TTestAuditManager : public TOperationManager {
public:
    K8_CLASS(TTestAuditManager, 0x7D510301);
    // The key Login looks up: a thing record with ManagerID 0x1801 gets this class, provided it
    // has been registered in the dictionary first.
    static int32_t DefineManagerID() { return 0x1801; }
    TTestCondition Condition;
    void CreateActionData(TCommandDataList& list) override {
        // The heading carries command 0; the two rows after it carry the IDs that DefineCommands
        // uses as keys.
        list.push_back({0, 0, "操作", 0});
        list.push_back({0, 1, "查询", CR_CommandData_Common_Query});
        list.push_back({0, 1, "审核", CR_CommandData_Common_Audit});
    }
    void EndThing() override {
        // The views of the thing are still there while it ends.
        const auto* frame = Console ? dynamic_cast<TConsoleFrame*>(Console->ConsoleFrame()) : nullptr;
        // A missing console, a frame of another type or a container without an owner all log the
        // second text, so a manager that ends after its views fails the comparison in the closing
        // test. Logged before the base call, to record the state on entry.
        Calls().push_back(frame && frame->pnContainer.Owner() ? "EndThing" : "EndThing without its window");
        TOperationManager::EndThing();
    }
    void DefineCommands(std::map<int32_t, TCommandHandler>& h) override {
        // Handlers are called with mode 1 to set the action's enabled state and with mode 2 to run
        // the command. They capture this, so they must not be called after the manager is gone.
        h[CR_CommandData_Common_Query] = [this](int mode, TAction& a) {
            if (mode == 1) a.SetEnabled(true);
            // The mode test has to stand first: && then keeps the dialog from opening during a
            // mode 1 pass. ShowCondiFrm gives 1 for OK; after any other result Step stays where it
            // is.
            if (mode == 2 && ShowCondiFrm(kCondFrame, &Condition, -1) == 1) StepChange(2);
        };
        h[CR_CommandData_Common_Audit] = [this](int mode, TAction& a) {
            // Step 1 gives 1 >= 2, disabled; after a confirmed query 2 >= 2 enables it.
            if (mode == 1) a.SetEnabled(Step >= 2);
        };
    }
};

// Offers four objects. 40 is the one TTestConsole refuses, and it stands before 41 so that the
// list can be seen to go on after a failure.
class TTestProvider : public TCreatePzObjectProvider {
public:
    K8_CLASS(TTestProvider, 0x7D510401);

protected:
    void GetCreatePzObjectList(TCreatePzObjectList& list) override {
        for (auto [id, name] : std::vector<std::pair<int, const char*>>{{37, "应收款单"}, {39, "收款单"}, {40, "坏单"}, {41, "退款单"}}) {
            // The reference matters: a copy would leave the element in the list blank.
            auto& o = list.Add();
            o.Data.ObjectID = id;
            o.Data.Name = name;
        }
    }
};

class TTestConsole : public TConsoleManager {
public:
    TTestConsole() { Setting.Caption = "单据处理"; InfoText = "应收系统"; }
    // The order of the calls is the order of the list. AddCreatePzThings runs while "凭证生成" is the
    // last record, so the provider's things land behind it and before "事后核销".
    void CreateThingList(std::vector<TThingRecord>& list) override {
        list.push_back({kService, "单据审核", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}});
        list.push_back({kService, "应收款单", 37, 0, 37, 0x1801, 0x11830038, 0, 0, 0, 1, 1, {}});
        list.push_back({kService, "凭证生成", 0, 0, 0, 0x801, 0, 0, 0, 0, 0, 0, {}});
        TTestProvider provider;
        TCreatePzRegister reg;
        reg.Service = kService;
        // 0x7D510401 fits a signed 32-bit value, so the cast keeps the ID, and the test can
        // compare it in the finished thing's Register.
        reg.ProviderClass = int32_t(TTestProvider::K8ClassID);
        AddCreatePzThings(list, provider, reg, kService);
        list.push_back({kService, "事后核销", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}});
    }

protected:
    void FillCreatePzThing(TThingRecord& thing, const TCreatePzObject& object) override {
        // Thrown before the base fills anything. The exception drops this one thing and must not
        // cost the others their place.
        if (object.Data.ObjectID == 40) throw EQELException("no metadata");
        TConsoleManager::FillCreatePzThing(thing, object);
    }
};

}  // namespace

// Lets the dialog be created from its class ID alone, which is all that ShowCondiFrm is given.
K8_REGISTER_FRAMES(TTestCondFrame);

class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() {
        // Must precede any Login, which finds manager classes through the dictionary.
        RegistToDictionary<TTestAuditManager>();
        Calls().clear();
    }
    ~ConsoleTest() override {
        // Windows go first, while the manager class is still registered; then the entry is taken
        // out so that the next test starts with a clean dictionary.
        GetFrameMgr().CloseAll();
        UnregistFromDictionary<TTestAuditManager>();
    }
};

TEST_F(ConsoleTest, ThingListPutsVoucherObjectsAfterTheirGroupAndSkipsOneThatFails) {
    TTestConsole console;
    TThingRecord notListed{kService, "不存在", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}};
    EXPECT_EQ(console.Login(0, notListed), nullptr);  // not in the list: no error, nothing runs
    std::vector<std::string> captions;
    for (const auto& t : console.Things()) captions.push_back(t.Caption);
    // Three records of the console's own, then 37, 39 and 41 from the provider at indexes 3 to 5,
    // then the last own record. Object 40 leaves no gap, which is why index 5 is 41.
    EXPECT_EQ(captions, (std::vector<std::string>{"单据审核", "应收款单", "凭证生成", "应收款单", "收款单", "退款单", "事后核销"}));
    EXPECT_EQ(console.Things()[3].ObjectID, 37);
    EXPECT_EQ(console.Things()[5].ObjectID, 41);
    // Provider things get a manager ID of their own, 0x806, not the 0x801 of the record they are
    // listed under.
    EXPECT_EQ(console.Things()[4].ManagerID, 0x806);
    EXPECT_EQ(console.Things()[4].Register.ProviderClass, int32_t(TTestProvider::K8ClassID));

    auto* frame = dynamic_cast<TConsoleFrame*>(console.ConsoleFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Caption(), "单据处理");
    // The level 0 records are the roots: 单据审核, 凭证生成 and 事后核销. The other four hang below the root
    // before them.
    EXPECT_EQ(frame->tvThings.RootCount(), 3);  // nested by level
    EXPECT_NE(frame->tvThings.FindNode("凭证生成/收款单"), nullptr);
}

TEST_F(ConsoleTest, LoginRunsTheManagerFromTheDictionaryAndCommandsFollowTheSteps) {
    TScriptedUser user;
    TTestConsole console;
    // A null here means either that Login started nothing or that it started another class; the
    // assertion below stops the test in both cases.
    auto* manager = dynamic_cast<TTestAuditManager*>(console.Login(0, {kService, "应收款单", 37, 0, 37, 0x1801, 0, 0, 0, 0, 1, 1, {}}));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Step, 1);
    // The pointer is kept and read again after each command, so the console has to update this
    // same action and not replace it.
    TAction* audit = console.CommandAction(CR_CommandData_Common_Audit);
    ASSERT_NE(audit, nullptr);
    EXPECT_FALSE(audit->Enabled());
    EXPECT_TRUE(console.CommandAction(CR_CommandData_Common_Query)->Enabled());

    // Cancel: the condition stays as it was, so does the step.
    user.ExpectModalFrame(kCondFrame, [](TQELClientBaseFrame& f) {
        f.SetValue("edCode", "C-1");
        f.Execute("取消");
    });
    console.ExecuteCommand(CR_CommandData_Common_Query);
    EXPECT_EQ(manager->Condition.Code, "initial");
    EXPECT_EQ(manager->Step, 1);
    EXPECT_FALSE(audit->Enabled());
    // No "Finish" in the log: Cancel bypasses the write-back altogether.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Initialize", "Display"}));

    // OK: Finish writes the condition back, step 2, the commands enable.
    Calls().clear();
    user.ExpectModalFrame(kCondFrame, [](TQELClientBaseFrame& f) {
        // The dialog is filled from the condition again, so "C-1" from the cancelled round is
        // gone. If the edit is not found, the empty text fails the comparison instead of a null
        // being dereferenced.
        EXPECT_EQ(f.FindComponent("edCode") ? dynamic_cast<TEdit*>(f.FindComponent("edCode"))->Text() : "", "initial");
        f.SetValue("edCode", "C-2");
        f.Execute("确定");
    });
    console.ExecuteCommand(CR_CommandData_Common_Query);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Initialize", "Display", "Finish"}));
    EXPECT_EQ(manager->Condition.Code, "C-2");
    EXPECT_EQ(manager->Step, 2);
    EXPECT_TRUE(audit->Enabled());
    user.Verify();

    // A thing whose manager is not in the dictionary is a clear error.
    EXPECT_NE(platform::testing::ErrorOf([&] { console.Login(0, {kService, "x", 0, 0, 0, 0x1899, 0, 0, 0, 0, 0, 1, {}}); }),
              "(no error)");
}

// ---- month end and start of use

class TReadiness : public TQELBase, public TQELFilterParticipant {
public:
    int Refuse = 0;  // 1 the ledger refuses, 2 the stock refuses
    // Both handlers add the mode before they decide, so a refusal is recorded too. A full round
    // leaves {5, 4}; an empty list means nobody was asked.
    std::vector<int> modes;
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        // The type of a handler's second parameter decides which atoms reach it, so each check has
        // its own method.
        d.Define(this, &TReadiness::Check);
        d.Define(this, &TReadiness::Stock);
    }
    void Check(TQELFilterEvent& e, TYFEOMCheckFilter& a) {
        modes.push_back(e.Mode);
        // The ledger supplies the text of its refusal. The stock atom is only given a flag here,
        // so the hint for that case is worded elsewhere.
        if (Refuse == 1) { a.Result = 2; a.Message = "总账尚未结账。"; }
    }
    void Stock(TQELFilterEvent& e, TK8OtherSvcMonthStkABAtom& a) {
        modes.push_back(e.Mode);
        if (Refuse == 2) a.Refused = true;
    }
};

class MonthEndTest : public ::testing::Test {
protected:
    MonthEndTest() {
        auto db = TSqlDatabase::Open(":memory:");
        // The context is owned by the global slot; ctx_ is a plain pointer to it and is invalid
        // once the destructor has set the slot to null.
        ctx_ = SetCurrentUIContext(std::make_unique<TK8UIContext>(db));
        // December, so that a successful close has to carry into the next year.
        ctx_->SetNewPeriod(2026, 12);
        readiness_.RegisterObjFilter();
        // The same ID as service_ below, so the jobs sent for this thing arrive at the fake
        // service.
        thing_.Service = kService;
    }
    ~MonthEndTest() override { SetCurrentUIContext(nullptr); }
    TK8UIContext* ctx_;
    TReadiness readiness_;
    TThingRecord thing_;
    TFakeService service_{kService};
};

TEST_F(MonthEndTest, ClosesTheMonthWhenEveryModuleIsReady) {
    TEOMManager eom;
    eom.BeginThing(0, &thing_);
    EXPECT_TRUE(eom.Closed);
    EXPECT_EQ(readiness_.modes, (std::vector<int>{5, 4}));
    const auto& job = service_.LastSent<TEOMProcessJob>(eomProcess);
    // The job names the period being closed, 2026/12; the context moves on to 2027/1.
    EXPECT_EQ(job.Data.Year, 2026);
    EXPECT_EQ(job.Data.Period, 12);
    EXPECT_EQ(ctx_->GetCurrYear(), 2027);
    EXPECT_EQ(ctx_->GetCurrPeriod(), 1);
}

TEST_F(MonthEndTest, ARefusalOrAFailedJobStopsWithItsMessage) {
    struct Case { int refuse; bool failJob; const char* message; };
    // The refusal flag and the fake service are shared by the rounds, while user and manager are
    // new in each. The third round sets Refuse back to 0, as otherwise the job would not be
    // reached.
    for (const Case& c : {Case{1, false, "总账尚未结账。"}, Case{2, false, "库存模块尚未完成月结，不能月结。"},
                          Case{0, true, "本月单据尚未审核。"}}) {
        TScriptedUser user;
        readiness_.Refuse = c.refuse;
        if (c.failJob) service_.Fail<TEOMProcessJob>(eomProcess, "本月单据尚未审核。");
        user.ExpectHint(c.message);
        TEOMManager eom;
        eom.BeginThing(0, &thing_);
        user.Verify();
        EXPECT_FALSE(eom.Closed) << c.message;
        EXPECT_EQ(ctx_->GetCurrPeriod(), 12) << c.message;
    }
    EXPECT_EQ(service_.Calls<TEOMProcessJob>(eomProcess), 1);  // only the failing one was sent
}

TEST_F(MonthEndTest, WithoutRelationChecksNoModuleIsAsked) {
    struct NoCheck : TEOMManager {
        bool CheckRelationSvc() override { return false; }
    } eom;
    // Set to refuse on purpose: if the checks ran after all, the close would fail.
    readiness_.Refuse = 1;
    eom.BeginThing(0, &thing_);
    EXPECT_TRUE(eom.Closed);
    EXPECT_TRUE(readiness_.modes.empty());
}

TEST_F(MonthEndTest, AModuleClosesItsOwnPeriodAndWordsItsRefusal) {
    // PeriodContext chooses whose period is closed, and FailureText wraps the service's report.
    // Module is dereferenced, so it must be set before BeginThing.
    struct ModuleEOM : TEOMManager {
        TK8UIContext* Module = nullptr;
        bool CheckRelationSvc() override { return false; }
        TK8UIContext& PeriodContext() override { return *Module; }
        std::string FailureText(const std::string& report) const override { return report + "\r\n不能月结!"; }
    } eom;
    TK8UIContext& module = ctx_->GetSvcContext(kService);
    // Differs from the login's period 12, so the job and both contexts show which one was used:
    // the module goes from 4 to 5, the login stays at 12.
    module.SetNewPeriod(2026, 4);
    eom.Module = &module;
    eom.BeginThing(0, &thing_);
    EXPECT_TRUE(eom.Closed);
    EXPECT_EQ(service_.LastSent<TEOMProcessJob>(eomProcess).Data.Period, 4);
    EXPECT_EQ(module.GetCurrPeriod(), 5);
    EXPECT_EQ(ctx_->GetCurrPeriod(), 12);  // the login's period stays

    service_.Fail<TEOMProcessJob>(eomProcess, "本月单据尚未审核。");
    TScriptedUser user;
    user.ExpectHint("本月单据尚未审核。\r\n不能月结!");
    // The same manager runs again after a success, so Closed has to fall back from true to false.
    eom.BeginThing(0, &thing_);
    user.Verify();
    EXPECT_FALSE(eom.Closed);
    EXPECT_EQ(module.GetCurrPeriod(), 5);
}

TEST_F(MonthEndTest, StartOfUseSendsTheJobThenMarksTheServiceInUse) {
    // A service without any stored status counts as 0, not in use.
    EXPECT_EQ(GetSvcStatus(ctx_->Database(), kService), 0);
    TActivateSystemManager activate;
    activate.BeginThing(0, &thing_);
    EXPECT_TRUE(activate.Activated);
    EXPECT_EQ(service_.Calls<TActivateSystemJob>(asmActivate), 1);
    EXPECT_EQ(GetSvcStatus(ctx_->Database(), kService), 1);

    service_.Fail<TActivateSystemJob>(asmActivate, "期初数据不平衡。");
    // The first half left the status at 1. Only from 0 can the last check show that a failed job
    // does not mark the service.
    SetSvcStatus(ctx_->Database(), kService, 0);
    TActivateSystemManager again;
    // Unlike month end, which shows a hint, the failure leaves BeginThing as an exception with the
    // service's text.
    EXPECT_EQ(platform::testing::ErrorOf([&] { again.BeginThing(0, &thing_); }), "期初数据不平衡。");
    EXPECT_EQ(GetSvcStatus(ctx_->Database(), kService), 0);
}

}  // namespace test_console

namespace test_console {

TEST_F(ConsoleTest, ClosingTheConsoleEndsTheRunningThingWhileItsWindowIsThere) {
    TScriptedUser user;
    TTestConsole console;
    const TThingRecord thing{kService, "应收款单", 37, 0, 37, 0x1801, 0, 0, 0, 0, 1, 1, {}};
    ASSERT_NE(console.Login(0, thing), nullptr);
    // Drops whatever the login logged, so that the list below holds the closing alone.
    Calls().clear();
    RunUserStep([] { GetFrameMgr().CloseAll(); });
    EXPECT_EQ(Calls(), std::vector<std::string>{"EndThing"});
    EXPECT_EQ(console.CurrentManager(), nullptr);
    // Opened again, the console runs the thing afresh; the old one is not ended twice.
    Calls().clear();
    ASSERT_NE(console.Login(0, thing), nullptr);
    EXPECT_EQ(Calls(), std::vector<std::string>{});
    user.Verify();
}

}  // namespace test_console
