// The small progress screen of batch runs and the object that embeds it
// over a control and steps it.
#pragma once

#include <memory>
#include <string>

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace trade_common_client {

class TProgressFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TProgressFrame, 0x11f2001e);
    TProgressFrame();
    // Centres itself over its parent control.
    void InitFrame() override;

    platform::TPanel HintPanel{this, "HintPanel"};
    platform::TLabel HintLabel{&HintPanel, "HintLabel", "正在进行单据审核，请稍候！"};
    platform::TProgressBar HintProgressBar{&HintPanel, "HintProgressBar"};
};

// The progress screen embedded over parent while a batch runs.
class TJXCProgress {
public:
    // Raises the object check "TJXCProgress.Create" without owner or
    // parent, or when the frame cannot be embedded.
    TJXCProgress(platform::TQELFilterParticipant* owner, platform::TControl* parent);
    ~TJXCProgress();
    TJXCProgress(const TJXCProgress&) = delete;
    TJXCProgress& operator=(const TJXCProgress&) = delete;

    int MinStep() const;
    void SetMinStep(int value);
    int MaxStep() const;
    void SetMaxStep(int value);
    int OneStep() const;
    void SetOneStep(int value);
    bool Smooth() const;
    void SetSmooth(bool value);
    void StepProgress();
    TProgressFrame* Frame() const { return frame_; }

private:
    platform::TProgressBar& Bar(const char* operation) const;
    platform::TControl* parent_;
    TProgressFrame* frame_ = nullptr;
    bool smooth_ = false;
};

}  // namespace trade_common_client
