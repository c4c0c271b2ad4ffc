/*
 * Lays out a common screen frame with a toolbar, a left panel that can be hidden, a splitter and a
 * main area with a grid. Dragging the splitter and clicking its button both end in SetSplitterBtn,
 * which puts the button back on the splitter.
 */
#include "K8_Frame_JZZFBase.h"

#include "platform/core/format.h"

namespace treasury_client {

using namespace platform;

TK8FrmJZZFBase::TK8FrmJZZFBase() {
    SetBounds(0, 0, 800, 560);
    ToolBar1.SetAlign(alTop);
    ToolBar1.SetHeight(29);
    ToolBar1.ButtonWidth = 51;
    ToolBar1.ShowCaptions = true;
    ToolBar1.List = true;
    ToolButton1.SetAction(&Close);
    ToolButton1.SetWidth(51);
    Bevel1.SetAlign(alTop);
    Bevel1.SetHeight(2);
    pcClient.SetAlign(alClient);
    K8Panel6.SetAlign(alLeft);
    K8Panel6.SetWidth(7);
    plLeft.SetAlign(alLeft);
    plLeft.SetWidth(185);
    PageControlLeft.SetAlign(alClient);
    tv1.SetAlign(alClient);
    tv1.ReadOnly = true;
    SplitterRpt.SetAlign(alLeft);
    SplitterRpt.SetWidth(14);
    SplitterRpt.Beveled = true;
    SplitterRpt.OnMoved = [this](TComponent&) { SplitterRptMoved(); };
    plMain.SetAlign(alClient);
    tsYKJH.SetAlign(alTop);
    tsYKJH.SetHeight(20);
    PageControlMain.SetAlign(alClient);
    GvMain.SetAlign(alClient);
    GvMain.Options |= goThumbTracking | goRangeSelect | goMultiRange | goColSelect | goRowSelect;
    K8Btn_Splitter.SetBounds(0, 0, 11, 73);
    K8Btn_Splitter.OnClick = [this](TComponent&) { K8Btn_SplitterClick(); };
    Close.OnExecute = [this](TComponent&) { CloseExecute(); };
}

void TK8FrmJZZFBase::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // The three tab colours follow the main panel, so they are set here from its current colour
    // and not in the constructor.
    tsYKJH.BackgroundColor = plMain.Color;
    tsYKJH.UnselectedColor = plMain.Color;
    tsYKJH.SelectedColor = plMain.Color;
    SetSplitterBtn();
}

void TK8FrmJZZFBase::CloseExecute() {
    if (CheckCanCloseParentForm()) CloseParentForm(false);
}

void TK8FrmJZZFBase::SetSplitterBtn() {
    K8Btn_Splitter.SetLeft(SplitterRpt.Left());
    // This places the button's top edge, not its centre, at half the height. Halves round to the
    // even number: 533 gives 266.5 and so 266.
    K8Btn_Splitter.SetTop(int(BankersRound(SplitterRpt.Height() / 2.0, 0)));
}

void TK8FrmJZZFBase::SplitterRptMoved() { SetSplitterBtn(); }

void TK8FrmJZZFBase::K8Btn_SplitterClick() {
    if (plLeft.Visible()) {
        plLeft.SetVisible(false);
        K8Btn_Splitter.SetCaption(">>");
    } else {
        plLeft.SetVisible(true);
        K8Btn_Splitter.SetCaption("<<");
    }
    // Showing or hiding the left panel can move the splitter, so the button is placed again
    // afterwards.
    SetSplitterBtn();
}

K8_REGISTER_FRAMES(TK8FrmJZZFBase);

}  // namespace treasury_client
