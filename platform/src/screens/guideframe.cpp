// The step guide base frame.
#include "platform/screens/guideframe.h"

namespace platform {

TGuideBaseFrame::TGuideBaseFrame() {
    SetBounds(0, 0, 500, 360);
    K8Panel_Bottom.SetAlign(alBottom);
    K8Panel_Bottom.SetHeight(41);
    K8PageControl_Guide.SetAlign(alClient);
    K8Memo_OptExplain.SetAlign(alClient);
    K8Memo_OptExplain.ReadOnly = true;
    K8Memo_FinishStatus.SetAlign(alClient);
    K8Memo_FinishStatus.ReadOnly = true;
    // A wizard's pages are reached by its buttons, not by tabs.
    TabSheet_OptExplain.TabVisible = false;
    TabSheet_FinishStatus.TabVisible = false;
}

void TGuideBaseFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    // Pages present by now lose their tabs here. CustomizeFrame repeats the call to catch pages
    // added between the two steps.
    KeepFinishPageLast();
    SetCtlsEvent(false);
}

void TGuideBaseFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    KeepFinishPageLast();
    if (K8PageControl_Guide.ActivePageIndex() != 0) K8PageControl_Guide.SetActivePageIndex(0);
    CustomChgPgCtlsProp();
}

void TGuideBaseFrame::FinalFrame() {
    // The button handlers capture this frame, so they are dropped before the base class finishes
    // it.
    SetCtlsEvent(true);
    TK8ClientBaseFrame::FinalFrame();
}

// Hides the tab of each page and keeps the finish page at the end, so that GoNext meets it after
// the other steps. A repeated call moves nothing once the order is right.
void TGuideBaseFrame::KeepFinishPageLast() {
    const int count = K8PageControl_Guide.PageCount();
    for (int i = 0; i < count; ++i) {
        TTabSheet* page = K8PageControl_Guide.Pages(i);
        page->TabVisible = false;
    }
    if (TabSheet_FinishStatus.PageIndex() == count - 1) return;
    TTabSheet* active = K8PageControl_Guide.ActivePage();
    // Taking the page out and putting it back appends it: with pages A, Finish, B at 0, 1, 2,
    // Finish goes from 1 to 2. The active page may change meanwhile, hence the restore below.
    TabSheet_FinishStatus.SetParent(nullptr);
    TabSheet_FinishStatus.SetParent(&K8PageControl_Guide);
    if (active && active != &TabSheet_FinishStatus && K8PageControl_Guide.ActivePage() != active)
        K8PageControl_Guide.SetActivePage(active);
}

void TGuideBaseFrame::SetCtlsEvent(bool clear) {
    if (clear) {
        Button_Pre.OnClick = nullptr;
        Button_Next.OnClick = nullptr;
        Button_Cancel.OnClick = nullptr;
        Button_Help.OnClick = nullptr;
        return;
    }
    Button_Pre.OnClick = [this](TComponent&) { GoPrevious(); };
    Button_Next.OnClick = [this](TComponent&) { GoNext(); };
    Button_Cancel.OnClick = [this](TComponent&) { CancelGuide(); };
    Button_Help.OnClick = [this](TComponent&) { DoHelp(); };
}

void TGuideBaseFrame::SetFinishStatus(const std::string& text) { K8Memo_FinishStatus.SetText(text); }

void TGuideBaseFrame::SetHintText(const std::string& text) { K8Label_Hint.SetCaption(text); }

void TGuideBaseFrame::SetStepButtonsVisible(bool visible) {
    Button_Pre.SetVisible(visible);
    Button_Next.SetVisible(visible);
}

bool TGuideBaseFrame::IsFinishPage() const { return K8PageControl_Guide.ActivePage() == &TabSheet_FinishStatus; }

// False means the page did not change: same index, index out of range, or a refusal by the page
// control. Callers then skip the steps that follow a page change.
bool TGuideBaseFrame::MoveTo(int index) {
    const int current = K8PageControl_Guide.ActivePageIndex();
    if (index == current || index < 0 || index >= K8PageControl_Guide.PageCount()) return false;
    return K8PageControl_Guide.SetActivePageIndex(index);
}

// On the finish page DoFinish can clear done to keep the guide open. On other pages
// DoBeforeNextPage can veto the move, and DoAfterNextPage runs only once the new page is active.
void TGuideBaseFrame::GoNext() {
    if (finished_) return;
    if (IsFinishPage()) {
        bool done = true;
        DoFinish(K8PageControl_Guide, done);
        if (!done) return;
        // Set before closing, so that a click arriving during the close neither finishes again nor
        // changes the page.
        finished_ = true;
        SetModalResult(mrOk);
        CloseParentForm();
        return;
    }
    bool allowed = true;
    DoBeforeNextPage(K8PageControl_Guide, allowed);
    if (!allowed) return;
    int index = K8PageControl_Guide.ActivePageIndex() + 1;
    AdjPgCtlNewPageIndex(index);
    if (!MoveTo(index)) return;
    DoAfterNextPage(K8PageControl_Guide);
    CustomChgPgCtlsProp();
}

void TGuideBaseFrame::GoPrevious() {
    if (finished_) return;
    int index = K8PageControl_Guide.ActivePageIndex() - 1;
    // From page 0 the index starts at -1; unless the hook changes it, MoveTo refuses it and the
    // page stays.
    AdjPgCtlNewPageIndex(index);
    if (!MoveTo(index)) return;
    CustomChgPgCtlsProp();
}

void TGuideBaseFrame::CancelGuide() {
    SetModalResult(mrCancel);
    CloseParentForm();
}

void TGuideBaseFrame::CustomChgPgCtlsProp() {
    Button_Pre.SetEnabled(K8PageControl_Guide.ActivePageIndex() > 0);
    Button_Next.SetEnabled(true);
    Button_Next.SetCaption(IsFinishPage() ? "完成(&F)" : "下一步(&N)");
}

// Destroyed here, once, rather than in every unit that destroys one.
TGuideBaseFrame::~TGuideBaseFrame() = default;

}  // namespace platform
