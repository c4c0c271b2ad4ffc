/*
 * Sets up a small fixed-size window with one progress bar and logs each position given to the bar,
 * in call order.
 */
#include "K8_Form_TextToWord.h"

namespace treasury_models {

TK8TextToWordForm::TK8TextToWordForm() : platform::TForm(nullptr, "K8TextToWordForm", "正在导出") {
    BorderIcons = 0;
    SetBounds(0, 0, 408, 88);
    Panel1.SetAlign(platform::alClient);
    ProgressBar1.SetBounds(16, 16, 369, 19);
}

void TK8TextToWordForm::SetProgress(int position) {
    ProgressBar1.SetPosition(position);
    Steps.push_back(position);
}

}  // namespace treasury_models
