// The payables module's console entries (user bills included), their
// dispatch, the thing lists, the providers, start of use and month end
// through the platform's managers, and the deletion notice.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_DataModule_Payable.h"
#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_Payable_Interface.h"
#include "PybClientFixture.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/billviewset.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/framemgr.h"

namespace test_DataModule {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;

// The user bills of the payables service, and the bill views asked for.
class TPybBillListener : public platform::TQELFilterParticipant {
public:
    // Registers on construction and unregisters on destruction, so the object answers notices
    // exactly as long as it lives.
    TPybBillListener() { RegisterObjFilter(); }
    ~TPybBillListener() override { UnregisterObjFilter(); }
    // The two handlers differ in the type of atom they take, and that type decides which of them a
    // notice reaches.
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        d.Define(this, &TPybBillListener::Defined);
        d.Define(this, &TPybBillListener::Seen);
    }
    void Defined(platform::TQELFilterEvent& e, platform::TAcquireDefineBillFilterAtom& atom) {
        // Requests for another service stay unhandled, so that another participant can answer
        // them.
        if (atom.Data.SvcID != PayablesServiceID) return;
        for (const auto& [number, name] : UserBills) {
            auto& item = atom.Items.Add();
            item.Data.BillType = number;
            item.Data.BillName = name;
        }
        // The formats of the system bills (the module's setup installs them).
        for (const auto& [number, model] : SystemFormats) {
            auto& item = atom.Items.Add();
            item.Data.BillType = number;
            item.Data.BillName = "系统单据格式";
            // The model number is what sets a system bill's format apart from a user bill; the
            // loop above leaves it unset.
            item.Data.ModelID = model;
        }
        e.Handled = true;
    }
    // Stands in for the bill view: it notes the request and marks it handled. Model and type are
    // added together, so the two lists keep the same length and index.
    void Seen(platform::TQELFilterEvent& e, platform::TBillReferenceFilterAtom& atom) {
        Models.push_back(atom.Data.ModelClassID);
        Types.push_back(atom.Data.BillType);
        e.Handled = true;
    }
    // Number and name of each user bill. Tests fill this before they collect the navigation.
    std::vector<std::pair<int32_t, std::string>> UserBills;
    std::vector<std::pair<int32_t, int32_t>> SystemFormats;  // format number, bill-model number
    std::vector<uint32_t> Models;
    std::vector<int32_t> Types;
};

class PybDataModuleTest : public ::testing::Test {
protected:
    // The data module does not join the notices by itself in these tests; this call makes it
    // reachable for Notify and for the navigation.
    PybDataModuleTest() { dm.RegisterObjFilter(); }
    ~PybDataModuleTest() override { platform::GetFrameMgr().CloseAll(); }

    // A notice as the console sends it for an entry of the module.
    void Notify(const char* group, const char* caption, uint8_t flag, int32_t frame = 0, uint32_t model = 0,
                int mode = 5, platform::TQELFilterParticipant* owner = nullptr) {
        platform::TQELUINvgtNotifyFilterAtom n;
        n.Group = group;
        n.Caption = caption;
        // The module answers only for its own entries, so the owner defaults to dm; a test passes
        // another participant to show that the notice is then ignored.
        n.Owner = owner ? owner : &dm;
        n.Entry.Group = group;
        n.Entry.Caption = caption;
        n.Entry.Flags = flag;
        n.Entry.OpenMode = 4;
        n.Entry.FrameClassID = frame;
        n.Entry.ModelClassID = model;
        // Mode 5 is the one the module reacts to. The notice runs as a user step, like a click in
        // the console.
        platform::RunUserStep([&] { platform::DoFilterObject(n, mode); });
    }

    TPybClientFixture f;
    TPybBillListener listener;
    TPayableDataModule dm;
};

TEST_F(PybDataModuleTest, TheEntriesInRegistrationOrderWithTheUserBills) {
    // These two bills are expected directly behind 付款单, sharing its order 0x0303 and right number
    // 2100, with frame value 1 and the bill number in the model field.
    listener.UserBills = {{1201, "采购付款单"}, {1202, "零星付款单"}};
    // The system bills' own formats are no user bills: no second entry.
    listener.SystemFormats = {{5601, 56}, {5701, 57}, {50301, 503}, {50401, 504}};
    struct Row {
        const char* Group;
        const char* Caption;
        int Flag, Mode;
        int32_t Frame;
        uint32_t Model;
        int Kind, Order, Number;
    };
    // The rows stand in registration order, which is not the order of the Order column: 0x0304
    // comes before 0x0302. The first eight rows have flag 0 and mode 0, the other eleven flag 1
    // and mode 4.
    const Row golden[] = {
        {"初始", "期初应付款单", 0, 0, 0, 0x11c30012, 2, 0x0201, 2065},
        {"初始", "启用", 0, 0, 0, 0x11c30012, 2, 0x0203, 2065},
        {"单据录入", "应付款单", 0, 0, 0, 0x11c30011, 2, 0x0301, 2097},
        {"单据录入", "应付款单(其他)", 0, 0, 0, 0x11c30018, 2, 0x0304, 2133},
        {"单据录入", "付款计划", 0, 0, 3, 0x11c20020, 2, 0x0302, 2098},
        {"单据录入", "付款单", 0, 0, 0, 0x11c30013, 2, 0x0303, 2100},
        {"单据录入", "采购付款单", 0, 0, 1, 1201, 2, 0x0303, 2100},
        {"单据录入", "零星付款单", 0, 0, 1, 1202, 2, 0x0303, 2100},
        {"基础设置", "凭证模板", 1, 4, -1, 0, 0, 0x0101, 2050},
        {"单据处理", "审核", 1, 4, -1, 0, 0, 0x0401, 2113},
        {"单据处理", "凭证生成", 1, 4, -1, 0, 0, 0x0402, 2114},
        {"单据处理", "核销", 1, 4, -1, 0, 0, 0x0404, 2115},
        {"单据处理", "账龄分析", 1, 4, -1, 0, 0, 0x0601, 2118},
        {"查询", "供应商明细账", 1, 4, 0x11c20015, 0, 0, 0x0510, 2131},
        {"查询", "应付到期结算表", 1, 4, 0x11c20107, 0, 0, 0x0511, 2135},
        {"查询", "供应商余额表", 1, 4, 0x11c20017, 0, 0, 0x0512, 2129},
        {"查询", "科目明细账", 1, 4, 0x11c20025, 0, 0, 0x0513, 2132},
        {"查询", "科目余额表", 1, 4, 0x11c20023, 0, 0, 0x0514, 2134},
        {"期末处理", "月结", 1, 4, -1, 0, 0, 0x0600, 2145},
    };
    std::vector<platform::TQELUINvgtRegFilterAtom::Entry> mine;
    // Other participants may add entries too, so only those owned by dm are compared.
    for (const auto& e : platform::CollectNavigation())
        if (e.Owner == &dm) mine.push_back(e);
    // Must stop the test on a difference, because the loop below indexes golden with the position
    // in mine.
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
        EXPECT_EQ(r.ServiceID, 0x11c10010u) << i;
    }
    // No "中间凭证库" entry.
    for (const auto& e : mine) EXPECT_NE(e.Info.Caption, "中间凭证库");
}

TEST_F(PybDataModuleTest, BillEntriesOpenBillViewsByKind) {
    struct Case {
        const char* Group;
        const char* Caption;
        uint8_t Flag;
        int32_t Kind;
        uint32_t Model;
        uint32_t ByModel;
        int32_t ByType;
    };
    // Entries of 单据录入 are refused before the start of use, so the module is started first.
    f.Module().SetSvcNewStatus(true);
    // Kind 0 passes the number as a model and kind 1 as a bill type. Kind 7 still asks for a bill
    // view, but with both fields 0.
    const Case cases[] = {
        {"单据录入", "付款单", 0, 0, 0x11c30013, 0x11c30013, 0},  // dispatched though the flag is 0
        {"单据录入", "采购付款单", 0, 1, 1201, 0, 1201},
        {"单据录入", "其他", 0, 7, 1201, 0, 0},  // another kind: neither field
        {"初始", "期初应付款单", 0, 0, 0x11c30012, 0x11c30012, 0},
    };
    for (const Case& c : cases) {
        listener.Models.clear();
        listener.Types.clear();
        Notify(c.Group, c.Caption, c.Flag, c.Kind, c.Model);
        // Comparing with a one-element list also proves that exactly one view was asked for.
        EXPECT_EQ(listener.Models, std::vector<uint32_t>{c.ByModel}) << c.Caption;
        EXPECT_EQ(listener.Types, std::vector<int32_t>{c.ByType}) << c.Caption;
    }
    // Another owner or another mode: nothing.
    listener.Models.clear();
    // Owner and mode are varied one at a time, so each is shown to be enough for the notice to be
    // ignored.
    Notify("单据录入", "付款单", 1, 0, 0x11c30013, 5, &listener);
    Notify("单据录入", "付款单", 1, 0, 0x11c30013, 4);
    EXPECT_TRUE(listener.Models.empty());
}

TEST_F(PybDataModuleTest, ThePaymentPlanEntryOpensItsFrame) {
    // The payment plan opens with its condition; cancelling it closes the
    // screen (a plan reads the bills, so it opens before the start of use too).
    f.User().ExpectModalFrame(0x11c20021, [](platform::TQELClientBaseFrame& c) { c.Execute("取消(&C)"); });
    // For kind 3 the model field carries the class number of a frame, so no bill view is
    // requested, as the last check confirms.
    Notify("单据录入", "付款计划", 0, 3, 0x11c20020);
    f.User().Verify();
    EXPECT_TRUE(listener.Models.empty());
}

TEST_F(PybDataModuleTest, MonthEndRunsWhateverTheGroupChainMatched) {
    f.Module().SetSvcNewStatus(true);
    // Frame -1 is what the registered entry carries. The month end runs directly from the notice
    // and opens no window that the test would have to close.
    Notify("期末处理", "月结", 1, -1);
    ASSERT_NE(dm.EOMManager(), nullptr);
    EXPECT_TRUE(dm.EOMManager()->Closed);
    EXPECT_EQ(f.pyb.Calls<platform::TEOMProcessJob>(), 1);
    // The login is in period 6, so one successful month end moves the module to 7.
    EXPECT_EQ(f.Module().GetCurrPeriod(), 7);
    // A manager is made when an entry of its group is used, so the two other groups still have
    // none.
    EXPECT_EQ(dm.BillProcessManager(), nullptr);
    EXPECT_EQ(dm.BaseSetupManager(), nullptr);
}

TEST_F(PybDataModuleTest, StartOfUseThroughThePlatformsManager) {
    EXPECT_FALSE(f.Module().IsSvcStarted());
    // Taken before the start, and used in both the success hint and the refusal, so the texts
    // follow the fixture's period.
    const std::string period =
        fmt::format("{} 年 {} 期", f.Module().GetCurrYear(), f.Module().GetCurrPeriod());
    // Starting is confirmed first: answered no, nothing starts.
    const std::string question = "初始工作完成后,可以正式启用应付系统。\r\n应付系统启用后,系统才能开始正常使用,"
                                 "不能再录入期初单据。\r\n确定要启用应付系统吗？";
    // The second argument is the answer given: false declines, so neither the state nor the number
    // of jobs may change.
    f.User().ExpectAsk(question, false);
    Notify("初始", "启用", 0, 0, 0x11c30012);
    f.User().Verify();
    EXPECT_FALSE(f.Module().IsSvcStarted());
    EXPECT_EQ(f.pyb.Calls<platform::TActivateSystemJob>(), 0);
    // The start opens no window, so the person is told what came of it.
    f.User().ExpectAsk(question, true);
    f.User().ExpectHint("应付系统已启用，启用期间 " + period + "。");
    Notify("初始", "启用", 0, 0, 0x11c30012);
    f.User().Verify();
    ASSERT_NE(dm.ActivateManager(), nullptr);
    EXPECT_TRUE(dm.ActivateManager()->Activated);
    EXPECT_EQ(f.pyb.Calls<platform::TActivateSystemJob>(), 1);
    EXPECT_TRUE(f.Module().IsSvcStarted());
    // A second start is refused, naming the period it started in.
    f.User().ExpectHint("应付系统已经启用（启用期间 " + period + "），不需要再启用。");
    // Only the hint is expected this time, no question, and the job count stays at 1.
    Notify("初始", "启用", 0, 0, 0x11c30012);
    f.User().Verify();
    EXPECT_EQ(f.pyb.Calls<platform::TActivateSystemJob>(), 1);
}

TEST_F(PybDataModuleTest, AHistoricalYearIsRefusedWithTheModulesText) {
    // Moves the module into 2024, which makes it a historical year. The module is not started here
    // either, so the texts below also show that the year is checked before the start of use.
    f.Module().SetNewPeriod(2024, 12);
    struct Case {
        const char* Group;
        const char* Caption;
        const char* Hint;
    };
    const Case cases[] = {{"单据处理", "审核", "历史年度登录不能进行单据审核！"},
                          {"基础设置", "凭证模板", "历史年度登录不能进行凭证模板设置！"},
                          {"单据录入", "付款单", "历史年度登录不能进行单据录入！"},
                          {"期末处理", "月结", "历史年度登录不能进行月结操作！"}};
    for (const Case& c : cases) {
        // The hint is announced before its notice and verified straight after, so a wrong text is
        // tied to its own case.
        f.User().ExpectHint(c.Hint);
        Notify(c.Group, c.Caption, 1);
        f.User().Verify();
    }
    EXPECT_NE(dm.BillProcessManager(), nullptr);  // made before the entry's check
    // Refused entries of these two groups leave no manager behind, unlike bill processing.
    EXPECT_EQ(dm.BaseSetupManager(), nullptr);
    EXPECT_EQ(dm.EOMManager(), nullptr);
}

// A bill entered before the start of use would reach no ledger: every bill
// entry says so and opens nothing; the opening bills of 初始 still open.
TEST_F(PybDataModuleTest, BillEntryNeedsTheStartOfUse) {
    for (const char* caption : {"应付款单", "付款单"}) {
        f.User().ExpectHint("应付系统还没有启用,不能执行单据录入的相关操作!");
        Notify("单据录入", caption, 0, 0, 0x11c30011);
        f.User().Verify();
    }
    EXPECT_TRUE(listener.Models.empty());
    // Opening bills belong to the time before the start, so the same unstarted module must let
    // this entry through.
    Notify("初始", "期初应付款单", 0, 0, 0x11c30012);
    EXPECT_EQ(listener.Models, std::vector<uint32_t>{0x11c30012});
}

TEST_F(PybDataModuleTest, BillProcessingNeedsTheStartOfUse) {
    f.User().ExpectHint("应付系统还没有启用,不能执行单据处理的相关操作!");
    Notify("单据处理", "审核", 1);
    f.User().Verify();
    // The manager is made before the check, but the refusal comes before its console frame is
    // opened.
    ASSERT_NE(dm.BillProcessManager(), nullptr);
    EXPECT_EQ(dm.BillProcessManager()->ConsoleFrame(), nullptr);
}

TEST_F(PybDataModuleTest, ThingListsAndProviders) {
    // Flattens each thing to caption/manager/level/runnable, so that order and structure are
    // compared in one go.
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
    // Level 0 lines that cannot run are headings, and the level 1 lines after them are their
    // things. The last line, 账龄分析, is of level 0 and runnable at once.
    const std::vector<std::string> billThings = {
        "审核/0/0/0",         "应付款单/8193/1/1", "付款单/8193/1/1",        "预付款单/8193/1/1",
        "其他应付款单/8193/1/1", "预付冲应付款单/8193/1/1", "凭证生成/0/0/0",         "应付款单/2054/1/1",
        "付款单/2054/1/1",    "预付款单/2054/1/1", "其他应付款单/2054/1/1",   "预付冲应付款单/2054/1/1",
        "事后核销/0/0/0",     "付款核销/8194/1/1", "账龄分析/8197/0/1"};
    EXPECT_EQ(captions(bills), billThings);
    std::vector<platform::TThingRecord> list;
    bills.CreateThingList(list);
    // Index 2 is 付款单 below 审核, and index 8 is the same bill below 凭证生成; both positions follow from
    // the list above.
    EXPECT_EQ(list[2].ObjectID, 57);
    EXPECT_EQ(list[2].Service, 0x11c10010u);
    EXPECT_EQ(list[8].ModelClassID, 0x11c30013u);
    EXPECT_EQ(list[8].Register.ProviderClass, int32_t(TPybCreatePzDataProvider::K8ClassID));
    EXPECT_EQ(list[8].Register.HelpContext, 6030200);
    TBaseSetupManager setup;
    EXPECT_EQ(captions(setup).front(), "凭证模板/2053/0/0");
    EXPECT_EQ(captions(setup).size(), 6u);

    EXPECT_EQ(BillModelIDOfBillType(56), 0x11c30011);
    EXPECT_EQ(BillModelIDOfBillType(504), 0x11c30019);
    // An unknown bill type gives -1. In the other direction the opening bill's model 0x11c30012
    // also gives -1, so callers must be ready for it.
    EXPECT_EQ(BillModelIDOfBillType(38), -1);
    EXPECT_EQ(BillTypeOfModel(0x11c30016), 58);
    EXPECT_EQ(BillTypeOfModel(0x11c30012), -1);

    struct ViewCase {
        int32_t Object;
        size_t System, Necessary, Common;
    };
    // Type 38 is not one of the module's bills, and its view stays empty.
    for (const ViewCase& c : {ViewCase{56, 4, 2, 18}, ViewCase{57, 4, 2, 19}, ViewCase{58, 4, 2, 19},
                              ViewCase{503, 2, 2, 16}, ViewCase{504, 3, 2, 15}, ViewCase{38, 0, 0, 0}}) {
        // A fresh view and provider per case, so no fields carry over into the next count.
        platform::TDefaultViewRecord view;
        TPybAuditMetaDataProvider audit;
        audit.GetDefaultViewByObjectID(c.Object, view);
        EXPECT_EQ(view.SystemFields.size(), c.System) << c.Object;
        EXPECT_EQ(view.NecessaryFields.size(), c.Necessary) << c.Object;
        EXPECT_EQ(view.CommonFields.size(), c.Common) << c.Object;
    }
    TPybAuditMetaDataProvider audit;
    audit.CreateAuditObjectList();
    audit.CreateAuditObjectList();
    // Two calls with five objects each give ten; the list is not cleared in between.
    EXPECT_EQ(audit.AuditObjects().size(), 10u);  // each call appends
    EXPECT_EQ(audit.GetTableLabelIDByObjectID(503), 0x10900u);
    EXPECT_EQ(audit.GetTableLabelIDByObjectID(504), 0x10902u);
    EXPECT_EQ(audit.FindAuditMetadata(56), nullptr);

    TPybCreatePzDataProvider provider(&f.Module());
    EXPECT_FALSE(provider.Built());
    // The list is built on the first call and kept. Comparing addresses shows that the second call
    // returns the same list and does not build another.
    const auto* first = &provider.CreatePzObjectList();
    EXPECT_TRUE(provider.Built());
    EXPECT_EQ(&provider.CreatePzObjectList(), first);
    EXPECT_EQ(first->Count(), 5);
}

TEST_F(PybDataModuleTest, TheDeletionNoticeSendsTheJoinedRowIDs) {
    struct Case {
        int Mode, Operation;
        std::vector<int32_t> IDs;
        const char* Sent;  // nullptr: nothing sent
    };
    // Only mode 0 with operation 2 and at least one number sends a job; each of the other cases
    // breaks one of these conditions.
    const Case cases[] = {{0, 2, {5, 12}, "5,12"}, {0, 2, {}, nullptr}, {0, 1, {5}, nullptr}, {5, 2, {5}, nullptr}};
    // Calls counts over the whole test, so the expected number is carried along: it becomes 1 with
    // the first case and must stay there.
    int expected = 0;
    for (const Case& c : cases) {
        platform::TYFPayableBillEditAtom atom;
        atom.Operation = c.Operation;
        for (int32_t id : c.IDs) atom.AddDelRwID(id);
        platform::DoFilterObject(atom, c.Mode);
        if (c.Sent) ++expected;
        ASSERT_EQ(f.pyb.Calls<payables_jobs::TPayableBillEditJob>(payables_jobs::jmpbeDelete), expected);
        // The last job is read only if this case sent one; otherwise it would be the job of an
        // earlier case.
        if (c.Sent) {
            EXPECT_EQ(f.pyb.LastSent<payables_jobs::TPayableBillEditJob>(payables_jobs::jmpbeDelete).Data.BillRwIDs,
                      c.Sent);
        }
    }
}

TEST(PybDataModuleMenu, AnInstanceWithoutThePayablesServiceShowsNoEntries) {
    // Uses a plain session instead of the payables fixture, with just one organisation unit, so
    // that the service is absent.
    platform::testing::TTestSession session;
    session.Database()->ExecScript(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);");
    session.Login(platform::EncodeDate(2025, 6, 15));
    TPayableDataModule dm;
    dm.RegisterObjFilter();
    for (const auto& e : platform::CollectNavigation()) EXPECT_NE(e.Owner, &dm) << e.Info.Caption;
    // The entries themselves still exist and are only kept out of the navigation. 17 is the golden
    // list's 19 without the two user bills.
    EXPECT_EQ(dm.NavigationEntries().size(), 17u);  // what an instance with the service shows
}

}  // namespace test_DataModule
