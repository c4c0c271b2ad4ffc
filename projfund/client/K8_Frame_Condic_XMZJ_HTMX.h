// The condition screen of 合同明细查询: project, contractor, amount range and
// which contracts ("确认选项": all, audited, not audited).
#pragma once

#include "K8_Frame_XMZJ_QalysBase.h"

namespace projfund_client {

struct TCondicHTMX;

// Built directly on the platform's condition frame, so it loads, stores and wires all the controls
// declared here itself.
class TK8_Frame_Condic_HTMX : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TK8_Frame_Condic_HTMX, 0x1259003d);
    TK8_Frame_Condic_HTMX();
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;
    virtual void EditChangeValue(platform::TControl& control, uint16_t key, platform::TShiftState shift);

    TK8XMZJButtonEdit K8LBEFKXM{&K8Panel_Client, "K8LBEFKXM", "项    目", 70414};
    TK8XMZJButtonEdit K8LBEYFDW{&K8Panel_Client, "K8LBEYFDW", "乙方单位", 70434};
    platform::TAmountEdit K8LabeledCurrencyEdit_MoneyFrom{&K8Panel_Client, "K8LabeledCurrencyEdit_MoneyFrom", 2};
    platform::TAmountEdit K8LabeledCurrencyEdit_MoneyTo{&K8Panel_Client, "K8LabeledCurrencyEdit_MoneyTo", 2};
    platform::TGroupBox K8GB_Confirm{&K8Panel_Client, "K8GB_Confirm"};
    // The three buttons are built on the group box, not on the panel. Members are constructed in
    // the order of declaration, so K8GB_Confirm has to stay above them.
    platform::TRadioButton K8RBALL{&K8GB_Confirm, "K8RBALL", "所有合同"};
    platform::TRadioButton K8RBIsConfirm{&K8GB_Confirm, "K8RBIsConfirm", "已审计"};
    platform::TRadioButton K8RBNotConfirm{&K8GB_Confirm, "K8RBNotConfirm", "未审计"};

private:
    // Const, yet the result can be written to: the data belongs to the filter and not to the
    // frame.
    TCondicHTMX* Condition() const;
    // A new button box needs an entry here and in the lists inside FillCtlsValue and SetCtlsEvent.
    std::pair<std::string*, std::string*> FieldsOf(const platform::TControl& control) const;
};

}  // namespace projfund_client
