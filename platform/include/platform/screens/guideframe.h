// The step guide (wizard) base frame TGuideBaseFrame.
//
// A wizard is a page control of steps: the explanation page first, the
// wizard's own pages, the finish page last, and the buttons below them:
// Previous, Next (Finish on the finish page), Cancel and Help. A wizard
// declares its pages as members on K8PageControl_Guide; the base keeps the
// finish page last whatever the order of declaration.
//
//     class TK8FrmMonthEnd : public platform::TGuideBaseFrame {
//         platform::TTabSheet TabSheet_Result{&K8PageControl_Guide, "TabSheet_Result", "结果"};
//     protected:
//         void DoBeforeNextPage(platform::TPageControl& pc, bool& allowed) override { ... }
//         void DoFinish(platform::TPageControl& pc, bool& finished) override { ... }
//     };
//
// Next on a page before the finish page: DoBeforeNextPage (may refuse);
// the base proposes the next page and AdjPgCtlNewPageIndex may change the
// proposal (a proposal of the page shown, or outside the pages, moves
// nothing); the page changes; DoAfterNextPage; CustomChgPgCtlsProp.
// Previous proposes the page before (AdjPgCtlNewPageIndex, the change,
// CustomChgPgCtlsProp; no before/after hooks). Next on the finish page:
// DoFinish, whose answer (true unless the wizard says otherwise) closes the
// wizard with OK; a wizard finishes once. Cancel closes with cancel and runs
// no hook. SetCtlsEvent(false) connects the buttons' clicks (InitFrame does
// it), SetCtlsEvent(true) disconnects them (FinalFrame).
#pragma once

#include <string>

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {

class TGuideBaseFrame : public TK8ClientBaseFrame {
public:
    ~TGuideBaseFrame() override;
    TGuideBaseFrame();

    TPageControl K8PageControl_Guide{this, "K8PageControl_Guide"};
    TTabSheet TabSheet_OptExplain{&K8PageControl_Guide, "TabSheet_OptExplain", "说明"};
    TMemo K8Memo_OptExplain{&TabSheet_OptExplain, "K8Memo_OptExplain"};
    TTabSheet TabSheet_FinishStatus{&K8PageControl_Guide, "TabSheet_FinishStatus", "完成状态"};
    TMemo K8Memo_FinishStatus{&TabSheet_FinishStatus, "K8Memo_FinishStatus"};
    TPanel K8Panel_Bottom{this, "K8Panel_Bottom"};
    TLabel K8Label_Hint{&K8Panel_Bottom, "K8Label_Hint"};
    TButton Button_Pre{&K8Panel_Bottom, "Button_Pre", "上一步(&P)"};
    TButton Button_Next{&K8Panel_Bottom, "Button_Next", "下一步(&N)"};
    TButton Button_Cancel{&K8Panel_Bottom, "Button_Cancel", "取消(&C)"};
    TButton Button_Help{&K8Panel_Bottom, "Button_Help", "帮助(&H)"};

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    // The finish page's text.
    void SetFinishStatus(const std::string& text);
    // The hint text shown beside the buttons.
    void SetHintText(const std::string& text);
    const std::string& HintText() const { return K8Label_Hint.Caption(); }
    // Shows or hides Previous and Next (a wizard whose work is done leaves
    // only Cancel to close it).
    void SetStepButtonsVisible(bool visible);

    // What the buttons do (also when clicked from code).
    void GoNext();
    void GoPrevious();
    void CancelGuide();

    bool IsFinishPage() const;
    bool Finished() const { return finished_; }
    int HelpContext = 0;

protected:
    // Connects (false) or disconnects (true) the buttons' clicks.
    virtual void SetCtlsEvent(bool clear);
    // Before Next leaves the page shown; allowed false stays.
    virtual void DoBeforeNextPage(TPageControl& pageControl, bool& allowed) {
        (void)pageControl;
        (void)allowed;
    }
    // After Next has moved on.
    virtual void DoAfterNextPage(TPageControl& pageControl) { (void)pageControl; }
    // Next on the finish page; finished false keeps the wizard open.
    virtual void DoFinish(TPageControl& pageControl, bool& finished) {
        (void)pageControl;
        (void)finished;
    }
    // The page a move leads to: the base proposes, the wizard may change it.
    virtual void AdjPgCtlNewPageIndex(int& newPageIndex) { (void)newPageIndex; }
    // After each page change: the buttons' states (the base: Previous
    // enabled after the first page, Next captioned Finish on the finish page).
    virtual void CustomChgPgCtlsProp();
    // Help: nothing in the base (the help system is outside).
    virtual void DoHelp() {}

private:
    void KeepFinishPageLast();
    // Shows the page; answers whether it is shown now.
    bool MoveTo(int index);
    bool finished_ = false;
};

}  // namespace platform
