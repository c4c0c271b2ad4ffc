// 基建往来款: what is owed, paid and prepaid per project and contractor; a
// double click opens the contracts of the row's project and contractor.
#pragma once

#include "K8_Frame_XMZJ_QalysBase.h"

namespace projfund_client {

class TK8_Frame_Qalys_JJWLK : public TK8_Frame_Qalys_Base {
public:
    K8_CLASS(TK8_Frame_Qalys_JJWLK, 0x12590025);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590024; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void CustomizeFrame() override;
    void DoGridViewDblClick(bool& handled) override;
};

// The condition screen: project and contractor picks (the bill-date range
// kept, hidden).
class TK8_Frame_Condic_JJWLK : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TK8_Frame_Condic_JJWLK, 0x12590024);
    TK8_Frame_Condic_JJWLK();
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;
    virtual void EditChangeValue(platform::TControl& control, uint16_t key, platform::TShiftState shift);
    std::pair<std::string*, std::string*> FieldsOf(const platform::TControl& control) const;

    TK8XMZJButtonEdit K8LBEXMID{&K8Panel_Client, "K8LBEXMID", "项    目", 70414};
    TK8XMZJButtonEdit K8LabeledButtonEdit_WLDW{&K8Panel_Client, "K8LabeledButtonEdit_WLDW", "乙方单位", 70434};
    platform::TDateEdit K8DPEstrDate{&K8Panel_Client, "K8DPEstrDate"};
    platform::TDateEdit K8DPEtilDate{&K8Panel_Client, "K8DPEtilDate"};
};

}  // namespace projfund_client
