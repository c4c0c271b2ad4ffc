/*
 * Sets up a progress window and runs a caller's job in it: Excute calls ExecuteProc, which can
 * report back through SetPosition and SetTitleInfo.
 */
#include "K8_Frame_JZZF_ProgressBar.h"

namespace treasury_client {

using namespace platform;

TFrm_JZZF_ProgressBar::TFrm_JZZF_ProgressBar(TComponent* owner) : TForm(owner, "Frm_JZZF_ProgressBar") {
    BorderStyle = bsNone;
    BorderIcons = biSystemMenu;
    SetBounds(0, 0, 353, 33);
    InfoLabel.SetBounds(112, 0, 240, 13);
    ProgressBar.SetAlign(alBottom);
    ProgressBar.SetHeight(17);
    OnShow = [this](TComponent&) { FormShow(); };
}

void TFrm_JZZF_ProgressBar::Excute() {
    Repaint();
    if (ExecuteProc) ExecuteProc(*this);
    Close();
}

void TFrm_JZZF_ProgressBar::SetPosition(int position) {
    // Handlers of waiting messages run here, in the middle of the caller's job, so the job must
    // cope with what they change.
    ProcessMessages();
    ProgressBar.SetPosition(position);
    Repaint();
}

void TFrm_JZZF_ProgressBar::SetTitleInfo(const std::string& text) {
    InfoLabel.SetCaption(text);
    Repaint();
}

void TFrm_JZZF_ProgressBar::FormShow() {
    StepCount = 0;
    ProgressBar.SetPosition(0);
}

}  // namespace treasury_client
