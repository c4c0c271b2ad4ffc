// The condition screen of 合同查询（按付款类型）: project, contractor,
// contract number, payment type, amount range, and the due warning with its
// days (the days box enabled only with the warning ticked).
#pragma once

#include "K8_Frame_XMZJ_QalysBase.h"

namespace projfund_client {

// A forward declaration is enough, as this header uses only a pointer to it.
struct TCondicDQHT;

// Apart from what the boxes show, the frame keeps no condition values; they live in the filter and
// are reached through Condition.
class TK8_Frame_Condic_DQHT : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TK8_Frame_Condic_DQHT, 0x12590018);
    TK8_Frame_Condic_DQHT();
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;
    // Goes straight to the base class, so this screen adds no check of its own.
    bool CheckCanOk() override { return TK8AbsFixQAlysCondiBaseFrame::CheckCanOk(); }
    // A new virtual, not an override of the platform frame. The handler set in SetCtlsEvent calls
    // it through this, so a subclass's version is reached.
    virtual void EditChangeValue(platform::TControl& control, uint16_t key, platform::TShiftState shift);

    TK8XMZJButtonEdit K8LBEFKXM{&K8Panel_Client, "K8LBEFKXM", "付款项目", 70414};
    TK8XMZJButtonEdit K8LBESKDW{&K8Panel_Client, "K8LBESKDW", "乙方单位", 70434};
    platform::TEdit K8LE_PactCode{&K8Panel_Client, "K8LE_PactCode"};
    TK8XMZJButtonEdit K8LBE_MoneyUse{&K8Panel_Client, "K8LBE_MoneyUse", "付款类型", 70411};
    platform::TAmountEdit K8LabeledCurrencyEdit_MoneyFrom{&K8Panel_Client, "K8LabeledCurrencyEdit_MoneyFrom", 2};
    platform::TAmountEdit K8LabeledCurrencyEdit_MoneyTo{&K8Panel_Client, "K8LabeledCurrencyEdit_MoneyTo", 2};
    platform::TCheckBox K8CheckBox_IsDQSrch{&K8Panel_Client, "K8CheckBox_IsDQSrch", "到期预警"};
    platform::TSpinEdit K8SEDays{&K8Panel_Client, "K8SEDays", 30};

private:
    TCondicDQHT* Condition() const;
    std::pair<std::string*, std::string*> FieldsOf(const platform::TControl& control) const;
    // FillCtlsValue and SetCtlsEvent both walk this list. A new button box needs an entry here and
    // in FieldsOf; without the latter it is neither loaded nor stored.
    std::vector<TK8XMZJButtonEdit*> ButtonEdits() { return {&K8LBEFKXM, &K8LBESKDW, &K8LBE_MoneyUse}; }
};

}  // namespace projfund_client
