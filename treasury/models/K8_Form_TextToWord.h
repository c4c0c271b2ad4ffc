// The small progress form of the project-text exports: "正在导出" with the
// document's title, one progress bar; shown without blocking while a
// document is written, freed at the end.
#pragma once

#include <string>
#include <vector>

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace treasury_models {

class TK8TextToWordForm : public platform::TForm {
public:
    TK8TextToWordForm();

    // Moves the bar; every position set is kept in Steps.
    void SetProgress(int position);
    std::vector<int> Steps;

    platform::TPanel Panel1{this, "Panel1"};
    platform::TProgressBar ProgressBar1{&Panel1, "ProgressBar1"};
};

}  // namespace treasury_models
