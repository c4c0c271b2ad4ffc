// The dialog that adds or changes one fetch rule of a supplementary item
// (附表项目取数设置).
#pragma once

#include "K8_Base_XJLL.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace cashflow_client {

class TK8_FBXMQSSZ_Frame;

class TFBXMQSSZEditForm : public platform::TForm {
public:
    TFBXMQSSZEditForm(bool modify, TK8_FBXMQSSZ_Frame* frame, TMinorItem2KM* rule, TMinorItem2KMs& rules);
    int GetHelpContext() const { return 7030300; }

    platform::TLabel KMCodeLabel{this, "lbKMCode", "科目代码："};
    platform::TButtonEdit KMCodeEdit{this, "KMCodeEdit"};
    platform::TLabel KMNameLabel{this, "lbKMName", "科目名称："};
    platform::TEdit KMNameEdit{this, "KMNameEdit"};
    platform::TLabel DireLabel{this, "lbDire", "反映方式："};
    platform::TComboBox DireComboBox{this, "DireComboBox"};
    platform::TLabel TypeLabel{this, "lbType", "取数类型："};
    platform::TComboBox TypeComboBox{this, "TypeComboBox"};
    platform::TLabel DFKMCodeLabel{this, "lbDFKMCode", "对方科目代码："};
    platform::TButtonEdit DFKMCodeEdit{this, "DFKMCodeEdit"};
    platform::TLabel DFKMNameLabel{this, "lbDFKMName", "对方科目名称："};
    platform::TEdit DFKMNameEdit{this, "DFKMNameEdit"};
    platform::TButton OkButton{this, "OkButton", "确定(&O)"};
    platform::TButton CancelButton{this, "CancelButton", "取消(&C)"};

private:
    void UpdateCounterAccount();
    void OkClick();
    bool Save();

    bool modify_;
    TK8_FBXMQSSZ_Frame* frame_;
    TMinorItem2KM* rule_;
    TMinorItem2KMs& rules_;
    TXJLLChosenRow account_, counter_;
};

// Shows the dialog: add mode (modify false, no rule) or modify mode on the
// rule; the screen's rule grid follows every stored change.
void CallFBXMQSSZEdit(bool modify, TK8_FBXMQSSZ_Frame* frame, TMinorItem2KM* rule, TMinorItem2KMs& rules);

}  // namespace cashflow_client
