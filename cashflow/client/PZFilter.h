// The voucher filter dialog (过滤) of the voucher management screens: the
// period range to load and the status, cash-flow item and account-code
// conditions of the vouchers or entries to show.
#pragma once

#include "K8_XJLLUI_Common.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace cashflow_client {

class TPZFilterForm : public platform::TForm {
public:
    TPZFilterForm(platform::TComponent* owner, TFuncModule module, platform::TQELClientBaseFrame* frame);
    int GetHelpContext() const { return 7010000; }
    // The banner picture at the top (a bitmap resource of the platform's resource module).
    static const char* TitlePicture() { return "WizardBmpRes"; }

    platform::TLabel TitleLabel{this, "lbTitle", "请设置过滤条件："};
    platform::TLabel PeriodLabel{this, "lbPeriod", "会计期间："};
    platform::TComboBox StartPeriComboBox{this, "StartPeriComboBox"};
    platform::TLabel ToLabel{this, "lbTo", "至"};
    platform::TComboBox EndPeriComboBox{this, "EndPeriComboBox"};
    platform::TCheckBox StatusCheckBox{this, "StatusCheckBox"};
    platform::TComboBox StatusComboBox{this, "StatusComboBox"};
    platform::TCheckBox ItemCheckBox{this, "ItemCheckBox", "流向项目："};
    platform::TButtonEdit ItemEdit{this, "ItemEdit"};
    platform::TCheckBox CodeCheckBox{this, "CodeCheckBox", "科目代码中包含："};
    platform::TEdit CodeEdit{this, "CodeEdit"};
    platform::TLabel RelationLabel{this, "lbRelation", "条件关系："};
    platform::TRadioButton AndRadioButton{this, "AndRadioButton", "并且"};
    platform::TRadioButton OrRadioButton{this, "OrRadioButton", "或者"};
    platform::TButton OkButton{this, "OkButton", "确定(&O)"};
    platform::TButton CancelButton{this, "CancelButton", "取消(&C)"};

    void LoadFrom(const TPZFilterRec& filter);
    TPZFilterRec ReadInto() const;
    int ItemID() const { return itemID_; }

private:
    void UpdateChecks();
    void ChooseItem();
    void OkClick();

    platform::TQELClientBaseFrame* frame_;
    int itemID_ = 0;
};

// Edits the filter in the dialog; true on OK (the filter then holds the
// dialog's conditions), false with the filter unchanged on cancel.
bool CallPZFilterForm(TFuncModule module, platform::TQELClientBaseFrame* frame, TPZFilterRec& filter);

}  // namespace cashflow_client
