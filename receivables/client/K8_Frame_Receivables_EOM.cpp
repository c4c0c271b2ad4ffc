/*
 * Turns the frame away or runs the month end through the platform's manager, which PeriodContext
 * points at the receivables module's own context. InitFrame aborts the opening when the month end
 * cannot apply. DoMonthEnd then runs from the OK button and takes the outcome from the manager's
 * Closed flag.
 */
#include "K8_Frame_Receivables_EOM.h"

#include "K8_DataModule_Receivalbes.h"
#include "K8_Util_Receivables_Interface.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmReceivablesEOM);

platform::TK8UIContext& TRcvEOMManager::PeriodContext() { return RcvModuleContext(); }

TFrmReceivablesEOM::TFrmReceivablesEOM() : TFrmRcvProcessBase("应收月结说明") {
    btnOK.OnClick = [this](platform::TComponent&) { DoMonthEnd(); };
    mmInfo.SetLines({"    应收系统月结前，需要对当前会计期的数据做", "一下检测工作：", "",
                     "    1。单据是否全部审核。", "    2。单据是否全部记账。", "    3。单据是否全部生成凭证。    ", "",
                     "检测成功后，系统做相关处理，并转入到下一会计期。"});
}

void TFrmReceivablesEOM::InitFrame() {
    const platform::TK8UIContext& ctx = RcvModuleContext();
    if (ctx.GetCurrYear() != ctx.GetModuleYear()) {
        platform::K8MsgHint("历史年度不能进行月结！");
        throw platform::EAbort();
    }
    TK8ClientBaseFrame::InitFrame();
    SetCaption("应收月结");
    if (!ctx.IsSvcStarted()) {
        platform::K8MsgHint("应收系统还没有启用,不能执行月结操作!");
        throw platform::EAbort();
    }
}

void TFrmReceivablesEOM::DoMonthEnd() {
    // Period 12 is refused before any request is made, since 12 > 11; period 11 may still be
    // closed.
    if (RcvModuleContext().GetCurrPeriod() > 11) {
        platform::K8MsgHint("当前已经是最后一个会计期，不能进行月结！");
        return;
    }
    platform::TThingRecord thing;
    thing.Service = RcvServiceID;
    thing.Caption = "月结";
    TRcvEOMManager eom;
    eom.BeginThing(0, &thing);
    // On failure the OK button stays enabled, so the user can try again.
    if (!eom.Closed) {
        lbProgress.SetCaption("月结失败");
        return;
    }
    lbProgress.SetCaption("月结成功");
    pbProgress.SetPosition(100);
    // One opening of the frame closes at most one period through this button.
    btnOK.SetEnabled(false);
}

}  // namespace receivables_client
