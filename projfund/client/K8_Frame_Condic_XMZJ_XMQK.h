// The condition screen of 项目请款: project, contractor, business department
// and employee, the bill dates and the contract number.
#pragma once

#include "K8_Frame_XMZJ_QalysBase.h"

namespace projfund_client {

// Derives from the platform's condition frame directly instead of TK8_Frame_Condic_Member, so it
// owns its boxes and wires them itself.
class TK8_Frame_Condic_XMZJ_XMQK : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TK8_Frame_Condic_XMZJ_XMQK, 0x1259003b);
    TK8_Frame_Condic_XMZJ_XMQK();
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;
    virtual void EditChangeValue(platform::TControl& control, uint16_t key, platform::TShiftState shift);
    // The code string comes first, the name string second; both are null when there is nothing to
    // bind.
    std::pair<std::string*, std::string*> FieldsOf(const platform::TControl& control) const;

    TK8XMZJButtonEdit K8LBEXMID{&K8Panel_Client, "K8LBEXMID", "基建项目", 70414};
    TK8XMZJButtonEdit K8LBESKDW{&K8Panel_Client, "K8LBESKDW", "乙方单位", 70434};
    TK8XMZJButtonEdit K8LBEDept{&K8Panel_Client, "K8LBEDept", "业务部门", 66050};
    TK8XMZJButtonEdit K8LBEZY{&K8Panel_Client, "K8LBEZY", "业务人员", 66051};
    platform::TDateEdit K8DPEstrDate{&K8Panel_Client, "K8DPEstrDate"};
    platform::TDateEdit K8DPEtilDate{&K8Panel_Client, "K8DPEtilDate"};
    platform::TEdit K8LE_PactMark{&K8Panel_Client, "K8LE_PactMark"};

private:
    // Filling and event wiring loop over this list. A box added here also needs a branch in
    // FieldsOf, or it stays unfilled and its picks go nowhere.
    std::vector<TK8XMZJButtonEdit*> ButtonEdits() { return {&K8LBEXMID, &K8LBESKDW, &K8LBEDept, &K8LBEZY}; }
};

}  // namespace projfund_client
