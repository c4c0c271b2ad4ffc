/*
 * Extends the plan edit screen with sending a plan for review, undoing that, and viewing a stored
 * reason. The actions work on the shown plan, whose JHZT and FSZT are read from YKJHJob().Data.
 * After a successful change the plan is queried and shown again, so that ActionList1Update sets
 * the buttons from the new state.
 */
#include "K8_Frame_YKJHBJEdit.h"

#include "K8_job_ZFXM.h"
#include "platform/core/errors.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

TK8FrmYKJHBJEdit::TK8FrmYKJHBJEdit() {
    ActCXSS.SetHint("撤消送审");
    ActSS.OnExecute = [this](TComponent&) { SsBill(); };
    ActCXSS.OnExecute = [this](TComponent&) { ActCXSSExecute(); };
    ActQueryBHYY.OnExecute = [this](TComponent&) { QueryBHYY(); };
    AddButton(ActSS);
    AddButton(ActCXSS);
    AddButton(ActQueryBHYY);
}

void TK8FrmYKJHBJEdit::SsBill() {
    // Saving and then refreshing come first, so the checks below judge the stored plan and not
    // unsaved input.
    AutoSaveBill();
    RefreshYKJH(CanModifySbs(), false);
    const auto& d = YKJHJob().Data;
    bool go = false;
    if (CheckYKJHSelected()) {
        // A plan in "01" must also pass CheckSBSHj, one in "03" goes on without it, and any other
        // JHZT is refused.
        if (d.JHZT == "01")
            go = GridLogic().CheckSBSHj();
        else
            go = d.JHZT == "03";
    }
    if (!go) {
        K8MsgHint(d.FSZT == "02" ? "当前用款计划已送审。" : "没有用款计划可送审。");
        return;
    }
    if (!GridLogic().FitQNYS()) return;
    if (!K8MsgAsk("确实要送审当前用款计划吗？", true)) return;
    const std::string plan = ShownPlan();
    TK8HZSH_SHZT rec{plan, "02", ""};
    SimpleCall(rec, 0, JZZFServiceID);
    LogMsg(YKJHStepLogWord(TYKJHStep::SubmitForReview));
    K8MsgHint("计划送审成功。");
    QueryYKJH(plan);
    ShowYKJH(SelectedTabCaption(), plan, false, false);
}

void TK8FrmYKJHBJEdit::ActCXSSExecute() {
    if (!CheckYKJHSelected() || YKJHJob().Data.FSZT != "02") {
        K8MsgHint("当前用款计划未送审。");
        return;
    }
    if (!K8MsgAsk("确实要撤消送审当前用款计划吗？", true)) return;
    const std::string plan = ShownPlan();
    TK8HZSH_SHZT rec{plan, "01", ""};
    try {
        SimpleCall(rec, 0, JZZFServiceID);
    } catch (const EQELException& e) {
        // A refused call leaves no log entry; the plan is read again so that the screen shows its
        // present state.
        K8MsgWarnEx(e.what());
        RefreshYKJH(false, false);
        return;
    }
    LogMsg(YKJHStepLogWord(TYKJHStep::UndoSubmission));
    K8MsgHint("撤消送审成功。");
    QueryYKJH(plan);
    ShowYKJH(SelectedTabCaption(), plan, true, false);
}

void TK8FrmYKJHBJEdit::QueryBHYY() {
    const auto& d = YKJHJob().Data;
    if (!HasYKJHCanEdit() || (d.JHZT != "03" && d.FSZT != "04")) return;
    THZJHBackFilter filter;
    filter.JHZYBH = ShownPlan();
    filter.IsBrowse = true;
    // JHZT is tested first, so a plan with JHZT "03" and FSZT "04" opens as a reject. The dialog
    // still lists both reasons, as it reads them from one row.
    if (d.JHZT != "03") {
        filter.BackType = TYKJHBackType::yetTH;
    } else {
        filter.BackType = TYKJHBackType::yetBH;
        filter.BHType = d.ZT1 == "01" ? TYKJHBHType::yetKZSBH : TYKJHBHType::yetWTJBH;
    }
    GetFrameMgr().ShowModalFrame(this, HZJHBackFrameID, &filter);
}

void TK8FrmYKJHBJEdit::ActionList1Update(TAction& action, bool& handled) {
    TK8FrmYKJHEdit::ActionList1Update(action, handled);
    if (!HasZJXZ()) return;
    const auto& d = YKJHJob().Data;
    const bool page0 = PageControlLeft.ActivePageIndex() == 0;
    const bool shown = CheckYKJHSelected();
    ActSS.SetVisible(NeedFs());
    ActCXSS.SetVisible(NeedFs());
    // FSZT "02" separates the two actions, so sending and undoing are never enabled together.
    ActSS.SetEnabled(page0 && shown && d.FSZT != "02");
    ActCXSS.SetEnabled(page0 && shown && d.FSZT == "02");
    ActQueryBHYY.SetEnabled(page0 && shown && !Locked() && (d.JHZT == "03" || (NeedFs() && d.FSZT == "04")));
}

K8_REGISTER_FRAMES(TK8FrmYKJHBJEdit);

}  // namespace treasury_client
