/*
 * Gives payroll screens a shared way to close and a two-list selection frame. The base frame
 * answers the Mode 5 broadcast of a category switch by closing itself, while EndWith closes a
 * frame with a chosen result. The move-list frame wires its controls so that entries move between
 * the lists, the right list can be reordered, and OK depends on ApplyChoice.
 */
#include "K8_Frame_GzBase.h"

#include "K8_Util_GzCommFunc.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

void TK8GzBaseFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8GzBaseFrame::FilterSetCurrGzLb);
}

void TK8GzBaseFrame::FilterSetCurrGzLb(platform::TQELFilterEvent& e, TGzSetCurrGzLbAtom&) {
    if (e.Mode != 5) return;
    platform::TForm* form = ParentForm();
    // A modal form is ended through its result, so its caller sees a cancel; otherwise the parent
    // form is closed directly.
    if (form && form->IsModal())
        SetModalResult(platform::mrCancel);
    else
        CloseParentForm(true);
}

void TK8GzBaseFrame::EndWith(int result) {
    SetModalResult(result);
    // The result alone ends a modal form, so only a non-modal one needs this extra close.
    if (platform::TForm* form = ParentForm(); form && !form->IsModal()) CloseParentForm();
}

TK8GzMoveListFrame::TK8GzMoveListFrame(const char* leftCaption, const char* rightCaption) {
    LblLeft.SetCaption(leftCaption);
    LblRight.SetCaption(rightCaption);
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    // The move buttons show signs; their hints say what each does.
    BtnAdd.Hint = "选入";
    BtnRemove.Hint = "移出";
    BtnAddAll.Hint = "全部选入";
    BtnRemoveAll.Hint = "全部移出";
    BtnUp.Hint = "上移";
    BtnDown.Hint = "下移";
    using platform::TComponent;
    BtnAdd.OnClick = [this](TComponent&) { MoveSingleItem(LstLeft, LstRight); };
    LstLeft.OnDblClick = [this](TComponent&) { MoveSingleItem(LstLeft, LstRight); };
    BtnRemove.OnClick = [this](TComponent&) { MoveSingleItem(LstRight, LstLeft); };
    LstRight.OnDblClick = [this](TComponent&) { MoveSingleItem(LstRight, LstLeft); };
    BtnAddAll.OnClick = [this](TComponent&) { MoveAllItem(LstLeft, LstRight); };
    BtnRemoveAll.OnClick = [this](TComponent&) { MoveAllItem(LstRight, LstLeft); };
    Act_Up.SetShortCut("Ctrl+Up");
    Act_Down.SetShortCut("Ctrl+Down");
    // The number is the direction of the move: -1 is up, 1 is down.
    Act_Up.OnExecute = [this](TComponent&) { DestObjUpOrDown(LstRight, -1); };
    Act_Down.OnExecute = [this](TComponent&) { DestObjUpOrDown(LstRight, 1); };
    BtnUp.OnClick = [this](TComponent&) { DestObjUpOrDown(LstRight, -1); };
    BtnDown.OnClick = [this](TComponent&) { DestObjUpOrDown(LstRight, 1); };
    BtnOK.OnClick = [this](TComponent&) {
        // A false answer sets no result, so the choice stays open.
        if (ApplyChoice()) SetModalResult(platform::mrOk);
    };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

}  // namespace payroll_client
