/*
 * Embeds a small progress frame in a parent control for the length of a batch run and exposes its
 * bar through TJXCProgress. The constructor embeds the frame and the destructor frees it, so the
 * object's lifetime is the time the frame is shown. Settings and steps go through Bar(), which
 * checks the frame first.
 */
#include "K8JXC_Frame_Progress.h"

#include "platform/core/errors.h"
#include "platform/screens/framemgr.h"

namespace trade_common_client {

K8_REGISTER_FRAMES(TProgressFrame);

TProgressFrame::TProgressFrame() = default;

void TProgressFrame::InitFrame() {
    auto* parent = dynamic_cast<platform::TControl*>(Parent());
    if (!parent) return;
    // A parent at left 100 and 800 wide with a frame 300 wide gives 100 + 500 / 2 = 350.
    SetLeft(parent->Left() + (parent->Width() - Width()) / 2);
    SetTop(parent->Top() + (parent->Height() - Height()) / 2);
}

TJXCProgress::TJXCProgress(platform::TQELFilterParticipant* owner, platform::TControl* parent) : parent_(parent) {
    // Folds both arguments into one check: if either is null, the checked pointer is null.
    platform::CheckObjNotNil(owner && parent ? owner : nullptr, "TJXCProgress.Create");
    frame_ = dynamic_cast<TProgressFrame*>(
        platform::GetFrameMgr().EmbedFrame(owner, TProgressFrame::K8ClassID, *parent));
    platform::CheckObjNotNil(frame_, "TJXCProgress.Create");
}

TJXCProgress::~TJXCProgress() {
    // The frame is freed only while the parent still owns it, so one already released with the
    // parent's components is not freed twice.
    if (frame_ && parent_->OwnsComponent(*frame_)) parent_->FreeComponent(*frame_);
}

platform::TProgressBar& TJXCProgress::Bar(const char* operation) const {
    platform::CheckObjNotNil(frame_, std::string("TJXCProgress.") + operation);
    return frame_->HintProgressBar;
}

int TJXCProgress::MinStep() const { return Bar("MinStep").Min; }
void TJXCProgress::SetMinStep(int value) { Bar("MinStep").Min = value; }
int TJXCProgress::MaxStep() const { return Bar("MaxStep").Max; }
void TJXCProgress::SetMaxStep(int value) { Bar("MaxStep").Max = value; }
int TJXCProgress::OneStep() const { return Bar("OneStep").Step; }
void TJXCProgress::SetOneStep(int value) { Bar("OneStep").Step = value; }
bool TJXCProgress::Smooth() const {
    // Called for its frame check alone; the value itself lives in smooth_.
    Bar("Smooth");
    return smooth_;
}
void TJXCProgress::SetSmooth(bool value) {
    Bar("Smooth");
    smooth_ = value;
}
void TJXCProgress::StepProgress() { Bar("StepProgress").StepIt(); }

}  // namespace trade_common_client
