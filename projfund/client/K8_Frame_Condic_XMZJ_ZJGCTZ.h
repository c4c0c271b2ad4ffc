// The condition screen of 在建工程台帐: project, ledger kind, bill dates,
// ticket type and number, and whether prepayments are listed ("包括预付款",
// which receipts alone do not have). The payment-period box is kept hidden
// and disabled.
#pragma once

#include "K8_Frame_XMZJ_QalysBase.h"
#include "K8_Util_QalysFilter_XMZJ.h"

namespace projfund_client {

class TQalysZJGCTZ;

class TK8_Frame_Condic_ZJGCTZ : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TK8_Frame_Condic_ZJGCTZ, 0x12590020);
    TK8_Frame_Condic_ZJGCTZ();
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;
    virtual void EditChangeValue(platform::TControl& control, uint16_t key, platform::TShiftState shift);

    // The kind stored with the chosen item (sfktAll when none is chosen);
    // choosing the first item of the kind (none when no item has it).
    TSFKType GetSFKType() const;
    void SetSFKType(TSFKType kind);

    TK8XMZJButtonEdit K8LBEXMID{&K8Panel_Client, "K8LBEXMID", "项    目", 70414};
    platform::TComboBox K8LabeledComboBox_SFKType{&K8Panel_Client, "K8LabeledComboBox_SFKType"};
    platform::TDateEdit K8DPEstrDate{&K8Panel_Client, "K8DPEstrDate"};
    platform::TDateEdit K8DPEtilDate{&K8Panel_Client, "K8DPEtilDate"};
    TK8XMZJButtonEdit K8LBE_BillType{&K8Panel_Client, "K8LBE_BillType", "票据类型", 70466};
    platform::TEdit K8LE_Code{&K8Panel_Client, "K8LE_Code"};
    platform::TCheckBox K8CB_IcldPrePay{&K8Panel_Client, "K8CB_IcldPrePay", "包括预付款"};
    TK8XMZJButtonEdit K8LBE_PayPeriod{&K8Panel_Client, "K8LBE_PayPeriod", "付款期间", 70465};

private:
    TQalysZJGCTZ* Ledger() const;
    std::pair<std::string*, std::string*> FieldsOf(const platform::TControl& control) const;
    std::vector<TK8XMZJButtonEdit*> ButtonEdits() { return {&K8LBEXMID, &K8LBE_BillType, &K8LBE_PayPeriod}; }
};

}  // namespace projfund_client
