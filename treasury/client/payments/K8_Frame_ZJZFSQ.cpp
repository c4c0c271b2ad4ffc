/*
 * Drives the direct-payment application screen for drafting units and, with other settings, for
 * approving organisations. On an update round ActionList1Update gathers the bill's state into
 * plain inputs, ZJZFSQActionRule turns them into optional enabled states, and the states with a
 * value are applied to the actions. The rule touches no control and depends on its inputs alone.
 * CustomizeFrame sets captions, visibility and the first bill before the lists are opened.
 */
#include "K8_Frame_ZJZFSQ.h"

namespace treasury_client {

using namespace platform;
using treasury_models::TModelOpType;

// Later assignments override earlier ones and several branches return early. A field that no
// branch assigns stays empty, and its action keeps the state it had before.
TZJZFSQActionStates ZJZFSQActionRule(const TZJZFSQActionInputs& in) {
    TZJZFSQActionStates s;
    // ZHZ is not set here, so the transfer action keeps its state while no bill is shown.
    if (!in.BillTabShown) {
        s.Modify = s.Del = s.DelRow = s.AddRow = s.Save = s.Cancel = s.Check = s.ReCheck = s.CXSS = s.SB = s.BH =
            s.BHYY = s.CheckPass = false;
        return s;
    }
    // An application opened from the unit's own lists counts as shown.
    const int32_t state = in.PickedFromList && in.EditState == 1 ? 2 : in.EditState;
    // An application picked from the list with EditState 1 arrives here as state 2: Modify and Del
    // go on, Save, Cancel, AddRow and DelRow go off.
    s.Modify = s.Del = state == 2;
    s.Save = s.Cancel = s.AddRow = s.DelRow = state == 1;
    // Outside unit mode the check is open in whatever edit state; a unit must have left editing
    // first.
    s.Check = !in.UnitMode || state == 2;
    s.BHYY = in.ReasonAvailable;
    // Until the check has passed, nothing can be reported or transferred; BH is left as it was.
    if (!in.CheckPassed) {
        s.ReCheck = s.CXSS = s.SB = s.ZHZ = false;
        return s;
    }
    // Without a second review, ReCheck and CXSS are not decided here. A reported application also
    // loses the row actions that state 1 granted above.
    if (!in.SecondReview) {
        if (in.Reported) {
            s.SB = s.BH = s.AddRow = s.DelRow = false;
        } else {
            s.SB = s.BH = true;
            s.ZHZ = in.SummaryFirstPage;
        }
        return s;
    }
    // Reported is tested before the review state, so a reported application is closed for review
    // whatever its ReviewState. A state other than 1 to 4 changes nothing further.
    if (in.Reported) {
        s.ReCheck = s.CXSS = s.SB = s.BH = s.AddRow = s.DelRow = false;
    } else if (in.ReviewState == "1" || in.ReviewState == "4") {
        s.ReCheck = true;
        s.CXSS = s.SB = false;
        s.BH = true;
        s.ZHZ = false;
    } else if (in.ReviewState == "2") {
        s.ReCheck = false;
        s.CXSS = true;
        s.SB = s.BH = s.ZHZ = false;
    } else if (in.ReviewState == "3") {
        // Once ToSummary is "Y" the review can no longer be repeated, while reporting and the
        // transfer stay open.
        s.ReCheck = in.ToSummary != "Y";
        s.CXSS = false;
        s.SB = !in.Reported;
        s.BH = false;
        s.ZHZ = true;
    }
    return s;
}

TK8FrmZJZFSQ::TK8FrmZJZFSQ() {
    frameKind_ = "ZJZFSQ";
    // These separators are kept because CustomizeFrame hides them outside unit mode.
    editSeparators_[0] = &AddSeparator();
    AddToolButton(ActNew);
    AddToolButton(ActModify);
    AddToolButton(ActDel);
    editSeparators_[1] = &AddSeparator();
    AddToolButton(ActAddRow);
    AddToolButton(ActDelRow);
    editSeparators_[2] = &AddSeparator();
    AddToolButton(ActSave);
    AddToolButton(ActCancel);
    editSeparators_[3] = &AddSeparator();
    for (TAction* a : {&ActCheck, &ActBH, &ActReCheck, &ActCXSS, &ActZHZ, &ActSB, &ActAllSB, &ActBHYY})
        AddToolButton(*a);
    AddSeparator();
    AddToolButton(ActPrint);
    AddSeparator();
    AddToolButton(ActClose);
    AddToolButton(ActCXSH);
    ActModify.SetShortCut("Ctrl+E");
    ActSave.SetShortCut("Ctrl+S");
    ActNew.SetShortCut("Ctrl+N");
    ActDel.SetShortCut("Ctrl+D");
    ActClose.SetShortCut("Ctrl+Q");
    ActPrint.SetShortCut("Ctrl+P");
    // The rule runs once per update round, on the first action of the list.
    ActionList1.OnUpdate = [this](TAction& action, bool& handled) {
        if (&action == &ActModify) ActionList1Update();
        handled = false;
    };
}

void TK8FrmZJZFSQ::CustomizeFrame() {
    TK8FrmZJZFBase::CustomizeFrame();
    SetCaption("直接支付申请");
    util_->Filter->FuncKind = "ZJZFSQ";
    util_->BillOp(TModelOpType::motZJZFShow);
    ActZHZ.SetVisible(loginLevel_ == 1);
    if (!unitMode_) {
        for (TToolButton* b : editSeparators_) b->SetVisible(false);
        ShowBillTab(false);
        // ActNew is not among the actions of ZJZFSQActionRule, so ActionList1Update does not
        // overwrite this setting.
        ActNew.SetEnabled(false);
        ActDel.SetEnabled(false);
        ActModify.SetEnabled(false);
        SetCaption("直接支付核定");
    }
    util_->Filter->ScreenKind = "ZJZFSQBZ";
    util_->BillOp(TModelOpType::motZJZFBegin);
    frameKind_ = "ZJZFSQ";
    SetSplitterBtn();
    OpenFirst(K8WSBBillList);
    OpenFirst(K8LVRpt);
}

void TK8FrmZJZFSQ::ActionList1Update() {
    TZJZFSQActionInputs in;
    in.BillTabShown = BillTabShown();
    in.PickedFromList = pickedFromList_;
    in.UnitMode = unitMode_;
    in.SecondReview = secondReview_;
    in.SummaryFirstPage = plHZ.Visible() && HZPageLeft.ActivePage() == &tsWZHZ;
    // Without a shown bill the query is skipped and the defaults stand; the rule then decides on
    // BillTabShown alone. The level is fetched because the query returns it, but the rule does not
    // use it.
    if (in.BillTabShown && util_) {
        int32_t level = 0;
        util_->BillStateQuery(in.EditState, in.Reported, in.ReviewState, in.ReasonAvailable, in.CheckPassed, level,
                              in.ToSummary);
    }
    const TZJZFSQActionStates s = ZJZFSQActionRule(in);
    auto apply = [](TAction& a, const std::optional<bool>& v) {
        if (v) a.SetEnabled(*v);
    };
    apply(ActModify, s.Modify);
    apply(ActDel, s.Del);
    apply(ActDelRow, s.DelRow);
    apply(ActAddRow, s.AddRow);
    apply(ActSave, s.Save);
    apply(ActCancel, s.Cancel);
    apply(ActCheck, s.Check);
    apply(ActReCheck, s.ReCheck);
    apply(ActCXSS, s.CXSS);
    apply(ActSB, s.SB);
    apply(ActBH, s.BH);
    apply(ActBHYY, s.BHYY);
    apply(ActCheckPass, s.CheckPass);
    apply(ActZHZ, s.ZHZ);
}

K8_REGISTER_FRAMES(TK8FrmZJZFSQ);

}  // namespace treasury_client
