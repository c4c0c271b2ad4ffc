// The payroll frames' base: every payroll screen closes itself when the
// user's current wage category changes (a modal one ends with cancel).
#pragma once

#include "K8_Util_GzFilter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace payroll_client {

class TK8GzBaseFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8GzBaseFrame, 0x12420140);
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    // The data module passes a category change on in mode 5.
    void FilterSetCurrGzLb(platform::TQELFilterEvent& e, TGzSetCurrGzLbAtom& atom);
    // Ends the screen with the result: a dialog returns it; a screen opened
    // from the menu in a window of its own closes that window.
    void EndWith(int result);
};

// The two-list dialogs of the payroll screens (sort and column choice):
// "所有列:" on the left, the chosen entries on the right, the move buttons
// between them, OK and Cancel. The entries are field items (TFieldItem*).
class TK8GzMoveListFrame : public TK8GzBaseFrame {
public:
    TK8GzMoveListFrame(const char* leftCaption, const char* rightCaption);

    // OK: the subclass takes the right list back and answers whether the
    // dialog may close with OK.
    virtual bool ApplyChoice() = 0;

    platform::TLabel LblLeft{this, "LblLeft"};
    platform::TListBox LstLeft{this, "LstLeft"};
    platform::TLabel LblRight{this, "LblRight"};
    platform::TCheckListBox LstRight{this, "LstRight"};
    platform::TK8Button BtnAdd{this, "BtnAdd", ">"};
    platform::TK8Button BtnRemove{this, "BtnRemove", "<"};
    platform::TK8Button BtnAddAll{this, "BtnAddAll", ">>"};
    platform::TK8Button BtnRemoveAll{this, "BtnRemoveAll", "<<"};
    platform::TK8Button BtnUp{this, "BtnUp", "∧"};
    platform::TK8Button BtnDown{this, "BtnDown", "∨"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction Act_Up{&ActionList1, "Act_Up", "上移"};
    platform::TAction Act_Down{&ActionList1, "Act_Down", "下移"};
};

}  // namespace payroll_client
