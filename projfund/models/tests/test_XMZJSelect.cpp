// Upstream selections of the common project-funds bill model: the request
// each routine sends, the hooks around it for both families (the grouped
// family calls its selected hook after a cancel, the header/item family
// does not), a selecting hook that stops, and the enabling of the actions.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "K8_Util_XMZJModel.h"
#include "XMZJFixture.h"
#include "platform/billdesign/bizmodel.h"

namespace test_XMZJSelect {

using namespace projfund_models;
using projfund_jobs::testkit::TXMZJFixture;

// Records every hook with what the request held.
class TSelectModel : public TXMZJBusinessModel {
public:
    // The K8ClassID and K8ModelID used by the fixture come from here: PlanFormat takes both, and
    // CreateBillModel finds the class by the first.
    K8_BILLMODEL(TSelectModel, 0x7E5A0301, 9301);
    std::vector<std::string> Hooks;
    bool Stop = false;
    // The base definitions come first, then two more actions. ActionEnabling relies on
    // xaPactSelect being added here; without it FindAction returns null and the result string
    // loses its first character.
    void DefineActionData(platform::TActionItemDefiner& definer) override {
        TXMZJBusinessModel::DefineActionData(definer);
        definer.AddItem(xaPactSelect, "合同条款", 48);
        definer.AddItem(xaProjReqSelect, "请款", 48);
    }
    // Setting c to false ends the routine before a request goes out, which is what Stop is for.
    // Silent is the reverse of the routine's first argument, so a call with false is recorded as
    // "silent true".
    void DoPactRollSelecting(projfund_jobs::TXMZJPactRollFilter& f, bool& c) override {
        Hooks.push_back(fmt::format("pact selecting silent {} [{}]", f.Data.Silent, f.Data.Condition));
        c = !Stop;
    }
    void DoPactRollSelected(projfund_jobs::TXMZJPactRollFilter& f) override {
        Hooks.push_back(fmt::format("pact selected {}", f.Count()));
    }
    void DoProjReqSelected(projfund_jobs::TXMZJProjReqFilter& f) override {
        Hooks.push_back(fmt::format("req selected {}", f.Count()));
    }
    // Here the flag has the same sense as the routine's argument: true asks for the dialog. Table
    // and condition are read from the header list, not from the filter's own Data as in the pact
    // hook.
    void DoContractRollSelecting(projfund_jobs::TK8XMZJContractFilter& f, bool& c) override {
        Hooks.push_back(fmt::format("contract selecting dialog {} table {} [{}]", f.Data.ShowDialog,
                                    f.HeaderList()->Data.TableID, f.HeaderList()->Data.Condition));
        c = !Stop;
    }
    void DoContractRollSelected(projfund_jobs::TK8XMZJContractFilter&) override { Hooks.push_back("contract selected"); }
    void DoPayApplySelected(projfund_jobs::TK8XMZJPayApplyFilter& f) override {
        Hooks.push_back(fmt::format("payapply selected table {}", f.HeaderList()->Data.TableID));
    }
    // Runs after DoPayApplySelected when the selection was answered. The override does not call
    // the base, so a pay application adds just this entry to Hooks.
    void DoSelectContractRoll(projfund_jobs::TK8XMZJPayApplyFilter&) override { Hooks.push_back("select contract roll"); }
    void DoIvstPlanSelected(projfund_jobs::TK8XMZJIvstPlanFilter&) override { Hooks.push_back("ivstplan selected"); }
    void DoProjInvestPlanSelected(projfund_jobs::TK8XMZJProjInvestPlanFilter&) override {
        Hooks.push_back("projinvestplan selected");
    }
    void DoMoneyApplySelected(projfund_jobs::TK8XMZJMoneyApplyFilter&) override { Hooks.push_back("moneyapply selected"); }
    void DoProjTgtSelected(projfund_jobs::TK8XMZJProjTgtDownFilter&) override { Hooks.push_back("projtgt selected"); }
};
// A bill over the projects' table: its head has no ConfirmFlag.
class TNoFlagSelectModel : public TXMZJBusinessModel {
public:
    K8_BILLMODEL(TNoFlagSelectModel, 0x7E5A0302, 9302);
};

}  // namespace test_XMZJSelect

// The registration sits at file scope with qualified names, so the namespace is closed before it
// and reopened after it.
K8_REGISTER_BILLMODELS(test_XMZJSelect::TSelectModel, test_XMZJSelect::TNoFlagSelectModel);

namespace test_XMZJSelect {

// The client: answers both families, cancelling when told.
class TSelectClient : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    // Read by the header/item handler alone; the grouped handler answers the same way whatever its
    // value.
    bool Cancel = false;
    std::vector<std::string> Seen;
    TSelectClient() { RegisterObjFilter(); }
    // Unregisters while Seen and Cancel still exist, since the handlers capture this and write to
    // them.
    ~TSelectClient() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<projfund_jobs::TXMZJFilter>([this](platform::TQELFilterEvent& e, projfund_jobs::TXMZJFilter& f) {
            // Events in other modes pass by unrecorded and unhandled, so Seen counts one entry per
            // answered request.
            if (e.Mode != 1) return;
            Seen.push_back(fmt::format("grouped {}", f.Data.TableID));
            e.Handled = true;
        });
        d.Define<projfund_jobs::TK8XMZJFilter>([this](platform::TQELFilterEvent& e, projfund_jobs::TK8XMZJFilter& f) {
            if (e.Mode != 1) return;
            Seen.push_back(fmt::format("header/item {}", f.Data.Title));
            // The cancel travels back inside the request. Handled is set in either case, so a
            // cancelled selection still counts as answered by a client.
            f.Data.Cancelled = Cancel;
            e.Handled = true;
        });
    }
};

class XMZJSelectTest : public ::testing::Test {
protected:
    XMZJSelectTest() {
        // The cast below is valid because the object is created from TSelectModel's own class ID;
        // release hands its ownership to the fixture's pointer.
        auto& format = f.PlanFormat(TSelectModel::K8ClassID, TSelectModel::K8ModelID);
        model.reset(static_cast<TSelectModel*>(
            platform::CreateBillModel(TSelectModel::K8ClassID, nullptr, &format).release()));
    }
    // Declaration order matters: the fixture is built first, and destruction runs backwards, so
    // the model goes first, the client unregisters next and the fixture is last.
    TXMZJFixture f;
    TSelectClient client;
    std::unique_ptr<TSelectModel> model;
};

// Each routine, answered and cancelled: the hooks it runs.
TEST_F(XMZJSelectTest, HooksOfBothFamiliesAnsweredAndCancelled) {
    using Routine = void (TXMZJBusinessModel::*)(bool, const std::string&);
    struct Case {
        Routine routine;
        std::vector<std::string> answered;
        std::vector<std::string> cancelled;
    };
    // The first two cases are grouped and expect the same hooks in both runs. The other six are
    // header/item: a cancel leaves the list empty, except for the contract roll, whose selecting
    // hook has already run by then.
    const Case cases[] = {
        {&TXMZJBusinessModel::XMZJSelectPactRoll,
         {"pact selecting silent false []", "pact selected 0"},
         {"pact selecting silent false []", "pact selected 0"}},
        {&TXMZJBusinessModel::XMZJSelectProjReq, {"req selected 0"}, {"req selected 0"}},
        {&TXMZJBusinessModel::XMZJSelectContractRoll,
         {"contract selecting dialog true table 70458 []", "contract selected"},
         {"contract selecting dialog true table 70458 []"}},
        {&TXMZJBusinessModel::XMZJSelectPayApply, {"payapply selected table 70454", "select contract roll"}, {}},
        {&TXMZJBusinessModel::XMZJSelectIvstPlan, {"ivstplan selected"}, {}},
        {&TXMZJBusinessModel::XMZJSelectProjInvestPlan, {"projinvestplan selected"}, {}},
        {&TXMZJBusinessModel::XMZJSelectMoneyApply, {"moneyapply selected"}, {}},
        {&TXMZJBusinessModel::XMZJSelectProjTgt, {"projtgt selected"}, {}},
    };
    for (const Case& c : cases) {
        for (bool cancel : {false, true}) {
            client.Cancel = cancel;
            // Cleared for each run so that the comparison sees one call's hooks; Seen is left to
            // add up over the whole loop.
            model->Hooks.clear();
            (model.get()->*c.routine)(true, "");
            // The pointer difference prints the index of the failing case, counted from 0.
            EXPECT_EQ(model->Hooks, cancel ? c.cancelled : c.answered) << &c - cases << " cancel " << cancel;
        }
    }
    // Eight routines, each run answered and cancelled, send one request a run: 8 x 2 = 16.
    EXPECT_EQ(client.Seen.size(), 16u);
}

// A silent selection carries its condition; a selecting hook may stop it.
TEST_F(XMZJSelectTest, SilentConditionAndStoppingHook) {
    // Cancel keeps its default of false here, so the selected hook follows. The condition must
    // arrive unchanged, leading blank included.
    model->XMZJSelectContractRoll(false, " and H.ProjID = 3");
    EXPECT_EQ(model->Hooks, (std::vector<std::string>{"contract selecting dialog false table 70458 [ and H.ProjID = 3]",
                                                      "contract selected"}));
    model->XMZJSelectPactRoll(false, " and A.MstrID = 5");
    // Hooks still holds the two contract entries at 0 and 1, so the pact selecting hook is at
    // index 2.
    EXPECT_EQ(model->Hooks.at(2), "pact selecting silent true [ and A.MstrID = 5]");
    model->Hooks.clear();
    // Both records are emptied so that the checks below see only the stopped calls.
    client.Seen.clear();
    model->Stop = true;
    model->XMZJSelectContractRoll(true, "");
    model->XMZJSelectPactRoll(true, "");
    EXPECT_EQ(model->Hooks.size(), 2u);  // the selecting hooks only
    EXPECT_TRUE(client.Seen.empty());
}

// The actions are enabled while the bill is new or modified; the project
// investment plan also needs an unconfirmed head with a ConfirmFlag.
TEST_F(XMZJSelectTest, ActionEnabling) {
    // Refreshes the actions, then writes one character for each action found, E for enabled and a
    // dot for disabled. An action the model does not define adds nothing, so the string gets
    // shorter.
    auto enabled = [](TXMZJBusinessModel& m) {
        m.UpdateActions();
        std::string out;
        for (int id : {xaPactSelect, xaContractSelect, xaIvstPlanSelect, xaProjInvestPlanSelect})
            if (auto* a = m.FindAction(id)) out += a->Enabled ? 'E' : '.';
        return out;
    };
    EXPECT_EQ(enabled(*model), "....");  // nothing loaded: browse
    ASSERT_TRUE(model->AddBill());
    EXPECT_EQ(enabled(*model), "EEEE");
    // Confirming the head of the new bill turns off the fourth action alone; the other three
    // depend on the bill's state and stay on.
    model->GetMasterCtrlColumnSets().FieldByName("ConfirmFlag").SetAsBoolean(true);
    EXPECT_EQ(enabled(*model), "EEE.");
    // The flag is taken back before saving, so the dots after SaveBill come from the return to
    // browse and not from a confirmed head.
    model->GetMasterCtrlColumnSets().FieldByName("ConfirmFlag").SetAsBoolean(false);
    ASSERT_TRUE(model->SaveBill());
    EXPECT_EQ(enabled(*model), "....");
    // A started action runs its routine with the dialog.
    ASSERT_TRUE(model->ModBill());
    model->Hooks.clear();
    // The last refresh ran in browse and left the actions disabled; they are refreshed in the
    // modify state before one is executed.
    model->UpdateActions();
    ASSERT_TRUE(model->ExecuteAction(xaContractSelect));
    ASSERT_FALSE(model->Hooks.empty());
    EXPECT_EQ(model->Hooks.front(), "contract selecting dialog true table 70458 []");

    // Works on a copy, so f.plan keeps its values. The copy gets its own code and model, the
    // projects' table as master and no detail table, and is saved before a model is created from
    // it.
    platform::TBillFormat projects = f.plan;
    projects.RwID = 0;
    projects.StdCode = "09";
    projects.ModelClassID = TNoFlagSelectModel::K8ClassID;
    projects.ModelID = TNoFlagSelectModel::K8ModelID;
    projects.MasterTableID = projfund_jobs::tbl_JC_Project;
    projects.DetialTableID = 0;
    projects.TableRelation = 0;
    platform::SaveBillFormat(projects);
    auto plain = platform::CreateBillModel(TNoFlagSelectModel::K8ClassID, nullptr, &projects);
    auto& noFlag = static_cast<TNoFlagSelectModel&>(*plain);
    ASSERT_TRUE(noFlag.AddBill());
    // Three characters, not four: xaPactSelect is missing, the contract and investment plan
    // actions are on, and the project investment plan is off even though the bill is new.
    EXPECT_EQ(enabled(noFlag), "EE.");  // 0x2005 is not defined there; 0x200E stays disabled
}

}  // namespace test_XMZJSelect
