// A small borderless progress window for long exports and imports.
//
//     TFrm_JZZF_ProgressBar progress(nullptr);
//     progress.Show();
//     progress.SetTitleInfo("正在导出……");
//     for (int i = 0; i < n; ++i) { ...; progress.SetPosition(i * 100 / n); }
#pragma once

#include <functional>
#include <string>

#include "platform/screens/frames.h"

namespace treasury_client {

class TFrm_JZZF_ProgressBar : public platform::TForm {
public:
    using TExecuteProc = std::function<void(TFrm_JZZF_ProgressBar& form)>;

    explicit TFrm_JZZF_ProgressBar(platform::TComponent* owner = nullptr);

    // Runs when Excute is called; may be empty.
    TExecuteProc ExecuteProc;
    // Steps a caller counts with the window (back to 0 when it shows).
    int StepCount = 0;

    // Repaints, runs ExecuteProc with the window, then closes it.
    void Excute();
    // position 0..100: lets pending messages through, moves the bar, repaints.
    void SetPosition(int position);
    void SetTitleInfo(const std::string& text);
    void FormShow();

    platform::TLabel InfoLabel{this, "InfoLabel"};
    platform::TProgressBar ProgressBar{this, "ProgressBar"};
};

}  // namespace treasury_client
