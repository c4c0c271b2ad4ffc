/*
 * Runs the reconciliation while the screen opens: CustomizeFrame creates the helper, gives it the
 * current year and period, initialises it and puts its report into the memo.
 */
#include "K8_Frame_Receivables_YSDzToGL.h"

#include "K8_Util_Receivables_Organize.h"
#include "platform/data/uicontext.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmYSDjToGL);

TFrmYSDjToGL::TFrmYSDjToGL() {
    BtnOK.OnClick = [this](platform::TComponent&) { SetModalResult(1); };
}

void TFrmYSDjToGL::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("应收科目对帐");
}

void TFrmYSDjToGL::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    MemoDzResult.SetLines({});
    util_ = &Create<TYSKMDjUtil>("YSKMDjUtil");
    const platform::TK8UIContext& ctx = RcvModuleContext();
    util_->Year = ctx.GetCurrYear();
    util_->Period = ctx.GetCurrPeriod();
    util_->InitUtilData();
    MemoDzResult.SetLines(util_->GetReport());
}

void TFrmYSDjToGL::FinalFrame() {
    // The helper is missing if the screen closes before CustomizeFrame ran; resetting the pointer
    // keeps Util() from returning a freed object.
    if (util_) {
        FreeComponent(*util_);
        util_ = nullptr;
    }
    TK8ClientBaseFrame::FinalFrame();
}

}  // namespace receivables_client
