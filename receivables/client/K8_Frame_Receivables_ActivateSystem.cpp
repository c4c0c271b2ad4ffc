/*
 * Puts the receivables module into use through one service call. InitFrame turns away a historical
 * year and closes the button if the service is already started; DoActivate then runs the
 * activation and shows its outcome in the label and the bar.
 */
#include "K8_Frame_Receivables_ActivateSystem.h"

#include "K8_Util_Receivables_Interface.h"
#include "K8_Util_Receivables_Organize.h"
#include "platform/core/format.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmRcvActivateSystem);

TFrmRcvActivateSystem::TFrmRcvActivateSystem() : TFrmRcvProcessBase("应收系统启用") {
    btnOK.OnClick = [this](platform::TComponent&) { DoActivate(); };
    mmInfo.SetText("    初始工作完成后,可以正式启用应收系统。\r\n应收系统启用后,系统才能开始正常使用。");
}

void TFrmRcvActivateSystem::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    const platform::TK8UIContext& ctx = RcvModuleContext();
    if (ctx.GetCurrYear() != ctx.GetModuleYear()) {
        platform::K8MsgHint("历史年度不能进行启用操作！");
        throw platform::EAbort();
    }
    SetCaption("系统启用");
    if (ctx.IsSvcStarted()) {
        lbProgress.SetCaption("系统已经启用!");
        btnOK.SetEnabled(false);
    }
}

void TFrmRcvActivateSystem::DoActivate() {
    platform::TThingRecord thing;
    thing.Service = RcvServiceID;
    thing.Caption = "系统启用";
    platform::TActivateSystemManager activate;
    try {
        activate.BeginThing(0, &thing);
    } catch (const platform::EAbort&) {
        // The abort passes through unchanged, so the handler below cannot wrap it in an error
        // message.
        throw;
    } catch (const platform::EQELException& e) {
        platform::RaiseMsgToUI(platform::Format("启用应收产生异常，%s", {std::string(e.what())}));
    }
    lbProgress.SetCaption("启用成功");
    pbProgress.SetPosition(100);
    // Keeps this frame from starting a second activation after the first has gone through.
    btnOK.SetEnabled(false);
}

}  // namespace receivables_client
