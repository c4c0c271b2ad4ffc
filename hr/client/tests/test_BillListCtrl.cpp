// The bill list controllers: tabs from the stored list, bills opened once
// per tab, the employee notices and their flags, the settings dialog (the
// service's order, stale entries dropped) and the twins' differences.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "K8_Frame_EmpInfoBiLstSetting.h"
#include "K8_Util_EmpAssessBillUICtrl.h"
#include "K8_Util_EmpContractBillUICtrl.h"
#include "K8_Util_EmplInfoBillUICtrl.h"
#include "platform/billdesign/billview.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace test_BillListCtrl {

using namespace hr_client;
using namespace hr_models;
using platform::TQELFilterEvent;

namespace {

// The personnel screen: it hosts the controller and stands for its active
// bill model (answers operations, states and whether the bill may be left)
// and records what reaches the bills.
class TBillScreen : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    // Registers itself for the filter dispatch, which is how the controller's posts reach it; the
    // destructor unregisters while the members still exist.
    TBillScreen() { RegisterObjFilter(); }
    ~TBillScreen() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<TEmplInfoBillNotifyFilter>([this](TQELFilterEvent&, TEmplInfoBillNotifyFilter& m) {
            switch (m.Data.NotifyItem) {
                // Records the company with the employee, as this is where the controllers differ.
                case eibniEmplChanged: Seen.push_back(fmt::format("emp {} corp '{}'", m.Data.EmpGuid, m.Data.CorpGuid)); break;
                // The answer to "may the bill be left?". It is not recorded, so the expected lists
                // show no trace of the question.
                case eibniBillChanged: m.Data.CanChange = CanLeave; break;
                case eibniBillActive: Seen.push_back(fmt::format("active {}", m.Data.BizType)); break;
                case eibniBrowseMaintain: Seen.push_back("maintain"); break;
                default: break;
            }
        });
        d.Define<TEmplInfoBillOpNotifyFilter>([](TQELFilterEvent&, TEmplInfoBillOpNotifyFilter& m) {
            m.Data.Success = true;
            // Only adding names a new employee; the other operations merely succeed.
            if (m.Data.OpType == eibotAdd) m.Data.EmpGuid = "{NEW}";
        });
        d.Define<TEmplInfoBillStateGetterFilter>(
            [this](TQELFilterEvent&, TEmplInfoBillStateGetterFilter& m) { m.Data.BillState = State; });
        d.Define<platform::TBillReferenceFilterAtom>([this](TQELFilterEvent&, platform::TBillReferenceFilterAtom& a) {
            // Records the tab along with the bill, so a bill opened in the wrong tab would show.
            Seen.push_back(fmt::format("open {} in {}", a.Data.FormatID, a.Parent ? a.Parent->Caption() : "-"));
        });
    }
    // Returns what was recorded and empties the record, so each check sees just the posts since
    // the last one.
    std::vector<std::string> Take() { return std::exchange(Seen, {}); }
    std::vector<std::string> Seen;
    bool CanLeave = true;
    uint8_t State = 0;
    platform::TPageControl Pages{nullptr, "pcBills"};
};

// Saves the list under the option key of its own kind, which is how the same helper serves all
// three controllers. It must run before the controller is initialised, as the tabs are built then.
void StoreBillList(platform::TK8UIContext& ctx, THrBillItemsBase&& list,
                   std::initializer_list<std::pair<const char*, int32_t>> bills) {
    for (const auto& [caption, number] : bills) list.AddBill(caption, number);
    auto& store = ctx.GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(HrBillListInfoType, list.ListKind().OptionKey);
    item.SetObject(list);
    store.SaveItem(item);
}

// Keeps session, service and screen alive around the controller: it is declared last and so
// destroyed first. Start is separate from construction so that a test can store a bill list
// beforehand.
template <class Util>
struct BillListFixture {
    void Start() {
        // The page control comes first, because Initialize builds the tabs in it and already shows
        // the first bill.
        util.SetPageControl(&screen.Pages);
        util.Initialize(&screen);
    }
    platform::testing::TTestSession session;
    platform::TFakeService service{platform::hr_jobs::HrServiceID};
    TBillScreen screen;
    Util util;
};

}  // namespace

// With nothing stored there is no active bill, so even BrowseMaintain has nobody to post to and
// the record stays empty.
TEST(BillListController, WithoutAStoredListThereAreNoTabsAndNothingIsPosted) {
    BillListFixture<TEmplInfoBillUtil> f;
    f.Start();
    EXPECT_EQ(f.screen.Pages.PageCount(), 0);
    EXPECT_FALSE(f.util.IsEmpBaseInfo());
    f.util.BrowseMaintain();
    EXPECT_TRUE(f.screen.Take().empty());
}

TEST(BillListController, BillsOpenOncePerTabAndLearnTheEmployeeOnce) {
    BillListFixture<TEmplInfoBillUtil> f;
    StoreBillList(f.session.Context(), TEmplInfoBillItems(), {{"基本信息", 601}, {"工作经历", 602}});
    f.Start();
    ASSERT_EQ(f.screen.Pages.PageCount(), 2);
    // Building the tabs shows the first bill; set-up then activates it once more.
    EXPECT_EQ(f.screen.Take(),
              (std::vector<std::string>{"active 601", "open 601 in 基本信息", "emp  corp ''", "active 601"}));
    // Tab 0 holds bill 601, the basic information; the stored order decided that.
    EXPECT_TRUE(f.util.IsEmpBaseInfo());

    ASSERT_TRUE(f.util.ChangeEmployee("{D}", "{E1}", "{C}"));
    // Only the shown bill is told of the new employee; the other tab waits until it is opened.
    EXPECT_EQ(f.screen.Take(), (std::vector<std::string>{"emp {E1} corp '{C}'"}));
    ASSERT_TRUE(f.screen.Pages.SetActivePageIndex(1));
    // The first showing of a tab gives three posts: activation, opening and the current employee.
    EXPECT_EQ(f.screen.Take(), (std::vector<std::string>{"active 602", "open 602 in 工作经历", "emp {E1} corp '{C}'"}));
    ASSERT_TRUE(f.screen.Pages.SetActivePageIndex(0));
    EXPECT_EQ(f.screen.Take(), (std::vector<std::string>{"active 601"})) << "open and told already";

    // A new employee on the basic-information tab: the other tabs learn it when shown.
    EXPECT_TRUE(f.util.BillOp(eibotAdd));
    TEmplInfoAddNotifyFilter added;
    added.Data.EmpGuid = "{NEW}";
    platform::DoFilterObject(added, added.DispatchMode);
    // The tab where the employee was added counts as told, while the other loses its mark and must
    // be told again.
    EXPECT_TRUE(f.util.BillList().GetEmplInfoBillItems(0).Notified);
    EXPECT_FALSE(f.util.BillList().GetEmplInfoBillItems(1).Notified);
    f.screen.Take();
    ASSERT_TRUE(f.screen.Pages.SetActivePageIndex(1));
    // Bill 602 is not opened a second time. The employee is new, but the company is still the one
    // from ChangeEmployee.
    EXPECT_EQ(f.screen.Take(), (std::vector<std::string>{"active 602", "emp {NEW} corp '{C}'"}));
    // Takes a bill number and not a tab position: 601 is found, and 699, which has no tab, gives
    // false.
    EXPECT_TRUE(f.util.SetActivePageIndex(601));
    EXPECT_FALSE(f.util.SetActivePageIndex(699));
}

// Stored are 602, 601 and 650, while the service offers 601, 602 and 603. So 650 is dropped, 603
// is on offer, and the chosen two follow the service's order.
TEST(BillListController, TheSettingsListTheServicesOrderAndDropStaleBills) {
    BillListFixture<TEmplInfoBillUtil> f;
    StoreBillList(f.session.Context(), TEmplInfoBillItems(), {{"工作经历", 602}, {"基本信息", 601}, {"旧单据", 650}});
    std::string asked;
    f.service.AnswerCall<platform::hr_jobs::TGetEmplInfoBillList>(
        [&](platform::hr_jobs::TGetEmplInfoBillList& rec, platform::TQELSimpleCallContext& call) {
            asked = rec.BillModels;
            auto& rs = call.AddRecordSet();
            rs.AddField("RwID", platform::dtInteger);
            rs.AddField("BillName", platform::dtString, 60);
            for (auto [id, name] : {std::pair{601, "基本信息"}, {602, "工作经历"}, {603, "家庭成员"}})
                rs.AppendRow({platform::Variant(int32_t(id)), platform::Variant(name)});
        });
    f.Start();
    std::vector<std::string> offered, chosen;
    // The handler is set before SetBillList, which opens the dialog and does not return until the
    // handler has pressed OK.
    f.session.User().ExpectModalFrame(0x12760019, [&](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TEmpInfoBiLstSettingFrame&>(frame);
        // Both lists are copied before anything is moved, so they show what the dialog offered at
        // first.
        for (const auto& i : dlg.AvailList.Items) offered.push_back(i.Caption);
        for (const auto& i : dlg.SelectedList.Items) chosen.push_back(i.Caption);
        // The only bill on offer is 603; moving it across puts it after the two already chosen.
        dlg.AvailList.SetItemIndex(0);
        dlg.RightMoveAction.Execute();
        dlg.OkAction.Execute();
    });
    f.util.SetBillList();
    f.session.User().Verify();
    EXPECT_EQ(asked.front(), '(');
    EXPECT_NE(asked.find("71680"), std::string::npos);
    EXPECT_EQ(offered, std::vector<std::string>{"家庭成员"});
    EXPECT_EQ(chosen, (std::vector<std::string>{"基本信息", "工作经历"})) << "the service's order; 650 dropped";
    // The tabs are rebuilt at once from the new choice: 601, 602, 603.
    ASSERT_EQ(f.screen.Pages.PageCount(), 3);
    EXPECT_EQ(f.screen.Pages.Pages(2)->Caption(), "家庭成员");
    // Reads the list back from the store to prove that it was saved and not merely shown.
    auto stored = f.session.Context().GetAppOptInfoProvider().FindItem(HrBillListInfoType, "1201");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Description, "人事基本信息单据选项");
    TEmplInfoBillItems reread;
    stored->LoadObject(reread);
    ASSERT_EQ(reread.Count(), 3);
    EXPECT_EQ(reread.GetEmplInfoBillItems(2).Data.BillId, 603);
}

// The twins differ from the personnel file's controller only in these points.
struct TwinCase {
    const char* Name;
    std::function<std::unique_ptr<THrBillUtilBase>()> Make;
    std::function<void(platform::TK8UIContext&)> Store;
    // Whether the company passed to ChangeEmployee reaches the bills or arrives there empty.
    bool CarriesCompany;
    // Whether the employee named by an add operation becomes the controller's current one.
    bool KeepsAdded;
    // Whether another tab may be shown while the active bill is new.
    bool LeavesWhileEditing;
};

// Runs the same steps on all three controllers and looks up the expected difference in the case's
// flags; what has no flag must be equal for all.
TEST(BillListController, TheTwinsDifferOnlyAsTheirKindSays) {
    const TwinCase cases[] = {
        {"TEmplInfoBillUtil", [] { return std::make_unique<TEmplInfoBillUtil>(); },
         [](auto& ctx) { StoreBillList(ctx, TEmplInfoBillItems(), {{"a", 601}, {"b", 602}}); }, true, true, false},
        {"TEmpContractBillUtil", [] { return std::make_unique<TEmpContractBillUtil>(); },
         [](auto& ctx) { StoreBillList(ctx, TEmpContractBillItems(), {{"a", 701}, {"b", 702}}); }, false, false, true},
        {"TEmpAssessBillUtil", [] { return std::make_unique<TEmpAssessBillUtil>(); },
         [](auto& ctx) { StoreBillList(ctx, TEmpAssessBillItems(), {{"a", 801}, {"b", 802}}); }, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        platform::testing::TTestSession session;
        TBillScreen screen;
        c.Store(session.Context());
        auto util = c.Make();
        util->SetPageControl(&screen.Pages);
        util->Initialize(&screen);
        // Throws away the posts of the set-up, which the tests above already check.
        screen.Take();
        ASSERT_TRUE(util->ChangeEmployee("{D}", "{E}", "{C}"));
        EXPECT_EQ(screen.Take(), std::vector<std::string>{c.CarriesCompany ? "emp {E} corp '{C}'" : "emp {E} corp ''"});
        EXPECT_TRUE(util->BillOp(eibotAdd));
        // After adding, the personnel controller holds "{NEW}", while the twins stay with "{E}".
        EXPECT_EQ(util->EmpGuid(), c.KeepsAdded ? "{NEW}" : "{E}");
        screen.State = platform::bsNew;
        EXPECT_EQ(util->GetBillState(), platform::bsNew);
        // The personnel controller stays on tab 0 while the bill is new; the twins move to tab 1.
        EXPECT_EQ(screen.Pages.SetActivePageIndex(1), c.LeavesWhileEditing);
        // Back to a state that is not new, and asked for again, so that the refusal below comes
        // from CanLeave alone.
        screen.State = 0;
        util->GetBillState();
        screen.CanLeave = false;
        // Asks for whichever tab is not shown: 1 for the personnel controller, which stayed on 0,
        // and 0 for the twins.
        EXPECT_FALSE(screen.Pages.SetActivePageIndex(1 - screen.Pages.ActivePageIndex())) << "the active bill refuses";
        // The same refusal stops a change of employee, as that too would leave the active bill.
        EXPECT_FALSE(util->ChangeEmployee("{D}", "{E2}", ""));
        // Ends the controller while the screen and its page control still exist.
        util->Finalize();
    }
}

}  // namespace test_BillListCtrl
