// The module's console entries, their dispatch, the console managers' thing
// lists, the pre-warning at login and the deletion notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_DataModule_Receivalbes.h"
#include "K8_Util_Receivables_Interface.h"
#include "RcvFixture.h"
#include "platform/analysis/fixqalys.h"
#include "platform/billdesign/billview.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"

namespace test_DataModule {

using namespace receivables_client;
using platform::receivables_jobs::TQueryCreditRightJob;
using platform::receivables_jobs::TReceivalbesBillEditJob;
using platform::receivables_jobs::TYSReceivablesBillEditAtom;
using receivables_testkit::RcvErrorOf;
using receivables_testkit::TRcvFixture;

// The bill views asked for: model class or bill type.
class TRcvBillViewListener : public platform::TQELFilterParticipant {
public:
    // Registration lasts exactly as long as the object, so a listener local to one loop pass
    // records the requests of that case alone.
    TRcvBillViewListener() { RegisterObjFilter(); }
    ~TRcvBillViewListener() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TRcvBillViewListener::Seen); }
    // Every request adds one entry to both vectors, so equal indexes belong together and the
    // length is the number of requests. Setting Handled claims the request, though no view is
    // opened here.
    void Seen(platform::TQELFilterEvent& e, platform::TBillReferenceFilterAtom& atom) {
        Models.push_back(atom.Data.ModelClassID);
        Types.push_back(atom.Data.BillType);
        e.Handled = true;
    }
    std::vector<uint32_t> Models;
    std::vector<int32_t> Types;
};

class RcvDataModuleTest : public ::testing::Test {
protected:
    // The module takes part in filter events only after this call. It is declared after the
    // fixture, so it is built later and destroyed earlier.
    RcvDataModuleTest() { dm.RegisterObjFilter(); }
    ~RcvDataModuleTest() override { platform::GetFrameMgr().CloseAll(); }

    // A notice as the console sends it for an entry of the module.
    void Fill(platform::TQELUINvgtNotifyFilterAtom& n, const char* group, const char* caption, uint8_t flag,
              int32_t frame = 0, uint32_t model = 0) {
        n.Group = group;
        n.Caption = caption;
        n.ClassID = frame;
        n.OpenMode = 4;
        // A module acts only on notices that name it as owner. The dispatch test replaces this
        // value with its own module or with a stranger.
        n.Owner = &dm;
        // Group and caption stand both on the notice and in its Entry, and the two copies are kept
        // equal here.
        n.Entry.Group = group;
        n.Entry.Caption = caption;
        n.Entry.Flags = flag;
        n.Entry.FrameClassID = frame;
        n.Entry.ModelClassID = model;
    }

    TRcvFixture f;
    TRCVBaseSetupDataModule dm;
};

TEST_F(RcvDataModuleTest, TheEntriesInRegistrationOrder) {
    struct Row {
        const char* Group;
        const char* Caption;
        int Flag, Mode;
        int32_t Frame;
        uint32_t Model;
        int Kind, Order, Number;
    };
    // Kind is compared with SubGroup and Number with RightID. Rows of kind 2 are bill entries:
    // they have no frame and open mode 0, and name a model class instead. Where two entries share
    // frame 0x11820097, the model values 1 and 2 tell them apart.
    const Row golden[] = {
        {"期末处理", "对账", 0, 1, 0x1182019b, 0, 1, 0x0901, 353},
        {"初始", "启用", 0, 1, 0x118200fd, 0, 1, 0x0203, 403},
        {"期末处理", "月结", 0, 1, 0x118200fb, 0, 1, 0x0903, 352},
        {"基础设置", "凭证模板", 1, 4, -1, 0, 0, 0x0102, 293},
        {"单据处理", "审核", 1, 4, 0x11820065, 0, 0, 0x0401, 310},
        {"单据处理", "凭证生成", 1, 4, 0x1182019e, 0, 0, 0x0404, 312},
        {"单据处理", "核销", 1, 4, 0x11820065, 0, 0, 0x0402, 311},
        {"客户管理", "账龄分析", 1, 4, -1, 0, 0, 0x0605, 341},
        {"查询", "应收明细帐", 0, 4, 0x11820193, 0, 0, 0x0804, 326},
        {"查询", "应收债权查询", 0, 4, 0x11820191, 0, 0, 0x0803, 327},
        {"查询", "客户余额", 0, 4, 0x11820192, 0, 0, 0x0802, 328},
        {"查询", "票据查询", 0, 4, 0x1182019c, 0, 0, 0x0805, 328},
        {"初始", "应收款单", 0, 0, 0, 0x1183003e, 2, 0x0201, 295},
        {"单据录入", "应收款单", 0, 0, 0, 0x11830038, 2, 0x0301, 305},
        {"单据录入", "收款单", 0, 0, 0, 0x1183003a, 2, 0x0302, 306},
        {"单据录入", "退款单", 0, 0, 0, 0x1183003c, 2, 0x0303, 307},
        {"票据管理", "应收票据", 0, 0, 0, 0x1183003d, 2, 0x0501, 307},
        // The bad-debt screens, by menu rather than by class identifier only.
        {"坏账处理", "坏账设置", 1, 4, 0x11820097, 1, 1, 0x0701, 0},
        {"坏账处理", "坏账计提", 1, 4, 0x11820097, 2, 1, 0x0702, 0},
        {"坏账处理", "坏账发生", 0, 4, 0x11820098, 0, 0, 0x0703, 0},
        {"坏账处理", "坏账收回", 0, 4, 0x11820099, 0, 0, 0x0704, 0},
    };
    std::vector<platform::TQELUINvgtRegFilterAtom::Entry> mine;
    // Other registered participants can add entries too, and these would shift the index into the
    // golden table.
    for (const auto& e : platform::CollectNavigation())
        if (e.Owner == &dm) mine.push_back(e);
    // The loop indexes golden by the position in mine, so a longer list must stop the test here
    // before it reads past the table.
    ASSERT_EQ(mine.size(), std::size(golden));
    for (size_t i = 0; i < mine.size(); ++i) {
        const auto& r = mine[i].Info;
        const Row& g = golden[i];
        EXPECT_EQ(r.Group, g.Group) << i;
        EXPECT_EQ(r.Caption, g.Caption) << i;
        EXPECT_EQ(r.Flags, g.Flag) << i;
        EXPECT_EQ(r.OpenMode, g.Mode) << i;
        EXPECT_EQ(r.FrameClassID, g.Frame) << i;
        EXPECT_EQ(r.ModelClassID, g.Model) << i;
        EXPECT_EQ(r.SubGroup, g.Kind) << i;
        EXPECT_EQ(r.Order, g.Order) << i;
        EXPECT_EQ(r.RightID, g.Number) << i;
        EXPECT_EQ(r.ServiceID, 0x11810001u) << i;
        EXPECT_EQ(r.Param, 0) << i;
    }
    // Registration happens in mode 3 only.
    platform::TQELUINvgtRegFilterAtom other;
    platform::DoFilterObject(other, 1);
    EXPECT_TRUE(other.Entries().empty());
}

TEST_F(RcvDataModuleTest, DispatchByOwnerModeFlagAndCaption) {
    // The last five fields are the expected outcome. Model and Type both 0 mean that no bill view
    // may be asked for; otherwise one of them is set.
    struct Case {
        const char* Name;
        bool OwnerIsModule;
        int Mode;
        uint8_t Flag;
        const char* Group;
        const char* Caption;
        int32_t Frame;
        bool BillProcess, BaseSetup, Client;  // managers made
        uint32_t Model;                       // bill view asked for by model
        int32_t Type;                         // by bill type
    };
    // The first three cases each break one condition of the dispatch: the owner, mode 5 and flag
    // 1. An unknown caption still makes the manager of its group. A bill entry without a frame
    // asks by model class, while one with frame 7 asks by bill type and leaves the model 0.
    const Case cases[] = {
        {"another owner", false, 5, 1, "单据处理", "审核", 0, false, false, false, 0, 0},
        {"mode 4", true, 4, 1, "单据处理", "审核", 0, false, false, false, 0, 0},
        {"not dispatched", true, 5, 0, "单据处理", "审核", 0, false, false, false, 0, 0},
        {"bill processing", true, 5, 1, "单据处理", "审核", 0, true, false, false, 0, 0},
        {"unknown entry of a group", true, 5, 1, "单据处理", "其他", 0, true, false, false, 0, 0},
        {"voucher templates", true, 5, 1, "基础设置", "凭证模板", 0, false, true, false, 0, 0},
        {"customer management", true, 5, 1, "客户管理", "账龄分析", 0, false, false, true, 0, 0},
        {"bill entry", true, 5, 1, "单据录入", "收款单", 0, false, false, false, 0x1183003a, 0},
        {"bill entry with a frame", true, 5, 1, "单据录入", "收款单", 7, false, false, false, 0, 0x1183003a},
        {"opening bill", true, 5, 1, "初始", "应收款单", 0, false, false, false, 0x1183003e, 0},
        {"notes", true, 5, 1, "票据管理", "应收票据", 0, false, false, false, 0x1183003d, 0},
    };
    for (const Case& c : cases) {
        TRcvBillViewListener views;
        // A new module has no managers yet, so the null checks below speak of this case alone. The
        // fixture's dm is registered as well but is never the owner named here.
        TRCVBaseSetupDataModule module;
        module.RegisterObjFilter();
        platform::TQELUINvgtNotifyFilterAtom n;
        // Every notice carries a model, even where no view is expected, so a stray request would
        // show up in views.
        Fill(n, c.Group, c.Caption, c.Flag, c.Frame, 0x1183003a);
        if (std::string(c.Group) == "初始") n.Entry.ModelClassID = 0x1183003e;
        if (std::string(c.Group) == "票据管理") n.Entry.ModelClassID = 0x1183003d;
        // The cast gives both branches of the conditional a common pointer type, since the module
        // and the listener are different classes.
        n.Owner = c.OwnerIsModule ? static_cast<platform::TQELFilterParticipant*>(&module) : &views;
        // Before the start of use the managers hint and open nothing.
        if (c.BillProcess && std::string(c.Caption) == "审核")
            f.User().ExpectHint("应收系统还没有启用,不能执行单据处理的相关操作!");
        if (c.Client) f.User().ExpectHint("应收系统还没有启用,不能执行客户管理的相关操作!");
        // Bills are entered once the module is started for use.
        const bool entry = std::string(c.Group) == "单据录入" || std::string(c.Group) == "票据管理";
        f.SetStarted(entry);
        platform::RunUserStep([&] { platform::DoFilterObject(n, c.Mode); });
        // Back to the unstarted state, because the next case may expect the hint that is shown
        // before the start of use.
        f.SetStarted(false);
        f.User().Verify();
        // The manager is made even if its login is then refused: the audit case expects the hint
        // and a manager as well.
        EXPECT_EQ(module.BillProcessManager() != nullptr, c.BillProcess) << c.Name;
        EXPECT_EQ(module.BaseSetupManager() != nullptr, c.BaseSetup) << c.Name;
        EXPECT_EQ(module.ClientManager() != nullptr, c.Client) << c.Name;
        const bool asked = c.Model || c.Type;
        // One request fills both vectors, with 0 in the part it does not use. By model it is
        // {0x1183003a} and {0}, by type {0} and {0x1183003a}.
        EXPECT_EQ(views.Models, asked ? std::vector<uint32_t>{c.Model} : std::vector<uint32_t>{}) << c.Name;
        EXPECT_EQ(views.Types, asked ? std::vector<int32_t>{c.Type} : std::vector<int32_t>{}) << c.Name;
        platform::GetFrameMgr().CloseAll();
    }
}

TEST_F(RcvDataModuleTest, BillEntriesBeforeTheStartOfUseSaySoInOneNoticeAndOpenNothing) {
    struct Case {
        const char* Group;
        const char* Caption;
        uint8_t Flag;
        uint32_t Model;
        bool Refused;
    };
    // Both flag values occur on either side, so neither the refusal nor the opening may depend on
    // the flag.
    const Case cases[] = {
        {"单据录入", "应收款单", 1, 0x11830038, true},
        {"单据录入", "收款单", 0, 0x1183003a, true},
        {"票据管理", "应收票据", 1, 0x1183003d, true},
        {"初始", "应收款单", 1, 0x1183003e, false},  // opening bills come before the start of use
        {"初始", "应收款单", 0, 0x1183003e, false},
    };
    for (const Case& c : cases) {
        TRcvBillViewListener views;
        platform::TQELUINvgtNotifyFilterAtom n;
        Fill(n, c.Group, c.Caption, c.Flag, 0, c.Model);
        // The module registers its bill entries with this subgroup and flag 0. Without it a notice
        // with flag 0 would look like the "not dispatched" case of the test above.
        n.Entry.SubGroup = 2;  // a bill entry
        if (c.Refused) f.User().ExpectHint("应收系统还没有启用,不能执行单据录入的相关操作!");
        platform::RunUserStep([&] { platform::DoFilterObject(n, 5); });
        f.User().Verify();
        EXPECT_EQ(views.Models, c.Refused ? std::vector<uint32_t>{} : std::vector<uint32_t>{c.Model})
            << c.Group << c.Caption << int(c.Flag);
    }
}

TEST_F(RcvDataModuleTest, AHistoricalYearRefusesBeforeAnyManagerIsMade) {
    // The fixture is not started for use either, yet the hint speaks of the year, so the year is
    // checked first. Unlike a refusal at login, this one leaves no manager behind.
    f.Module().SetNewPeriod(2025, 12);
    f.User().ExpectHint("历史年度不能进行单据处理！");
    platform::TQELUINvgtNotifyFilterAtom n;
    Fill(n, "单据处理", "审核", 1);
    platform::RunUserStep([&] { platform::DoFilterObject(n, 5); });
    f.User().Verify();
    EXPECT_EQ(dm.BillProcessManager(), nullptr);

    f.User().ExpectHint("历史年度不能进行凭证模板设置！");
    platform::TQELUINvgtNotifyFilterAtom t;
    Fill(t, "基础设置", "凭证模板", 1);
    platform::RunUserStep([&] { platform::DoFilterObject(t, 5); });
    f.User().Verify();
    EXPECT_EQ(dm.BaseSetupManager(), nullptr);
}

TEST_F(RcvDataModuleTest, ThingListsOfTheThreeConsoles) {
    // Each thing becomes Caption/ManagerID/Level/Runnable. The ID is needed because captions
    // repeat: 应收款单 stands once under 6145 and once under 2054.
    auto captions = [](platform::TConsoleManager& m) {
        std::vector<platform::TThingRecord> list;
        m.CreateThingList(list);
        std::vector<std::string> out;
        for (const auto& t : list)
            out.push_back(t.Caption + "/" + std::to_string(t.ManagerID) + "/" + std::to_string(t.Level) + "/" +
                          std::to_string(t.Runnable));
        return out;
    };
    TBillProcessManager bills;
    // Level 0 entries are headings that cannot be run, and the level 1 entries after them are
    // their things. The order is part of the check.
    const std::vector<std::string> billThings = {
        "审核/6145/0/0",    "应收款单/6145/1/1", "收款单/6145/1/1",   "退款单/6145/1/1", "凭证生成/0/0/0",
        "应收款单/2054/1/1", "收款单/2054/1/1",  "退款单/2054/1/1",   "事后核销/0/0/0",  "收款核销/6146/1/1",
        "退款核销/6147/1/1"};
    EXPECT_EQ(captions(bills), billThings);
    TBaseSetupManager setup;
    const std::vector<std::string> setupThings = {"凭证模板/2053/0/0", "应收款单/2053/1/1", "收款单/2053/1/1",
                                                  "退款单/2053/1/1"};
    EXPECT_EQ(captions(setup), setupThings);
    TClientManager client;
    // The only entry that can be run although it stands at level 0.
    EXPECT_EQ(captions(client), std::vector<std::string>{"账龄分析/6151/0/1"});

    std::vector<platform::TThingRecord> list;
    bills.CreateThingList(list);
    // Index 5 is the first bill below the 凭证生成 heading, 应收款单/2054.
    EXPECT_EQ(list[5].ObjectID, 37);
    EXPECT_EQ(list[5].Service, 0x11810001u);
    EXPECT_EQ(list[5].ModelClassID, 0x11830038u);
    EXPECT_EQ(list[5].Register.ProviderClass, int32_t(TRCVCreatePzDataProvider::K8ClassID));
}

TEST_F(RcvDataModuleTest, StartOfUseGuardsBillProcessingAndCustomersButNotTemplates) {
    TBillProcessManager bills;
    f.User().ExpectHint("应收系统还没有启用,不能执行单据处理的相关操作!");
    EXPECT_EQ(bills.Login(0, CR_Thing_Receivables_Audit), nullptr);
    f.User().Verify();
    // A refused login opens no console frame either.
    EXPECT_EQ(bills.ConsoleFrame(), nullptr);
    TClientManager client;
    f.User().ExpectHint("应收系统还没有启用,不能执行客户管理的相关操作!");
    EXPECT_EQ(client.Login(0, CR_Receivables_Thing_ZlAnalyze), nullptr);
    f.User().Verify();
    TBaseSetupManager setup;
    // The fixture is still not started here; templates can be set up before the start of use.
    setup.Login(0, CR_Thing_Receivables_PzTemplate);
    EXPECT_NE(setup.ConsoleFrame(), nullptr);

    f.SetStarted(true);
    // The same manager that was refused above now logs in, so a refusal leaves it usable and the
    // state is read anew at each login.
    bills.Login(0, CR_Thing_Receivables_Audit);
    EXPECT_NE(bills.ConsoleFrame(), nullptr);
}

class RcvPreWarningTest : public RcvDataModuleTest {
protected:
    // Call it before Notify. The module already exists when a test saves these options, so the job
    // can carry the chosen days only if they are read after construction.
    void SetOptions(bool preWarning, int days) {
        platform::receivables_jobs::TRCVSystemInfo info;
        info.Data.PreWarning = preWarning;
        info.Data.PreWarningDays = days;
        auto& store = f.Module().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(260, "401");
        item.SetObject(info);
        store.SaveItem(item);
    }
    // The notice of the fixture's instance (or another).
    bool Notify(const char* guid = receivables_testkit::RcvInstanceGUID, int32_t number = 3) {
        platform::TK8SvcChangedNotifyFA notice;
        notice.Data.ServiceGUID = platform::StringToGUID(guid);
        notice.Data.ServiceNumber = number;
        // Handled is the module's answer: true for its own instance with number 3 while
        // pre-warning is switched on.
        return platform::DoFilterObject(notice, 5).Handled;
    }
};

TEST_F(RcvPreWarningTest, SentOnceWithTheDaysAndNoFrameForZeroDays) {
    SetOptions(true, 15);
    // The reply overwrites Days with 0, meaning no bill is falling due. LastSent still shows the
    // 15 that went out.
    f.rcv.Answer<TQueryCreditRightJob>(0, [](TQueryCreditRightJob& job) { job.Data.Days = 0; });
    // The first notice has a foreign GUID, the second the right GUID but number 4. Both stay
    // unhandled and send nothing.
    EXPECT_FALSE(Notify("{00000000-0000-0000-0000-000000000001}"));  // another instance
    EXPECT_FALSE(Notify(receivables_testkit::RcvInstanceGUID, 4));
    EXPECT_EQ(f.rcv.Calls<TQueryCreditRightJob>(), 0);
    EXPECT_TRUE(Notify());
    // The repeated notice is accepted again but sends no second job.
    EXPECT_TRUE(Notify());
    EXPECT_EQ(f.rcv.Calls<TQueryCreditRightJob>(), 1);
    EXPECT_EQ(f.rcv.LastSent<TQueryCreditRightJob>(0).Data.Days, 15);
    // Counts accepted notices and not jobs: two here, with a single job sent.
    EXPECT_EQ(dm.PreWarningCount(), 2);
}

TEST_F(RcvPreWarningTest, BillsFallingDueOpenTheCreditRightsQuery) {
    SetOptions(true, 10);
    // Any answer other than 0 days is meant to open the query; here 10 days are asked for and 4
    // come back.
    f.rcv.Answer<TQueryCreditRightJob>(0, [](TQueryCreditRightJob& job) { job.Data.Days = 4; });
    // The credit-rights query opens with the pre-warning conditions and runs
    // at once.
    platform::TQELSqlQueryService sql;
    EXPECT_TRUE(Notify());
    // Has to stop the test when nothing was opened, because back() on an empty list is undefined.
    ASSERT_FALSE(platform::GetFrameMgr().FrameWindows().empty());
    auto* frame = platform::GetFrameMgr().FrameWindows().back()->HostedFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(dynamic_cast<platform::TK8AbsFixQAlysBaseFrame*>(frame), nullptr);
    EXPECT_EQ(frame->DefineClassID(), 0x11820191u);
}

TEST_F(RcvPreWarningTest, OffMeansNothingIsSent) {
    SetOptions(false, 10);
    // The notice itself is the valid one, so only the switched-off option can keep it unhandled;
    // the 10 days alone trigger nothing.
    EXPECT_FALSE(Notify());
    EXPECT_EQ(f.rcv.Calls<TQueryCreditRightJob>(), 0);
}

TEST_F(RcvDataModuleTest, DeletedBillsAreToldToTheService) {
    struct Case {
        int Mode;
        uint8_t Operation;
        std::vector<int32_t> IDs;
        const char* Sent;  // nullptr: nothing sent
    };
    // A job goes out only in mode 0, for operation 2 and with at least one ID. The last three
    // cases each break one of these.
    const Case cases[] = {
        {0, 2, {5, 12}, "5,12"}, {0, 2, {7}, "7"}, {0, 2, {}, nullptr}, {0, 1, {5}, nullptr}, {1, 2, {5}, nullptr},
    };
    f.rcv.Answer<TReceivalbesBillEditJob>(0, [](TReceivalbesBillEditJob&) {});
    int sent = 0;
    for (const Case& c : cases) {
        // The atom keeps a pointer to the request, so the request is declared first and outlives
        // it.
        platform::IQELRequest request(platform::receivables_jobs::RcvServiceID);
        TYSReceivablesBillEditAtom atom;
        atom.Operation = c.Operation;
        atom.BillIDs = c.IDs;
        atom.Request = &request;
        platform::DoFilterObject(atom, c.Mode);
        if (c.Sent) ++sent;
        // The count runs across all cases, so a case that sends nothing must leave it unchanged. A
        // mismatch stops the test, as LastSent could otherwise show the job of an earlier case.
        ASSERT_EQ(f.rcv.Calls<TReceivalbesBillEditJob>(), sent);
        if (c.Sent) {
            // Several bills travel in one job as a comma-separated text: IDs 5 and 12 give "5,12".
            EXPECT_EQ(f.rcv.LastSent<TReceivalbesBillEditJob>(0).Data.Text, c.Sent);
        }
    }
}

}  // namespace test_DataModule
