// The condition screen of 指标查询: target project, industry, area, money
// source, budget subject, the four document numbers, years and amounts (in
// 万元 in the finance edition). The statistics screens build on it.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

struct TQalysTgtFiles;

class TK8_Frame_Condic_ProjTgt : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_ProjTgt, 0x1259005b);
    TK8_Frame_Condic_ProjTgt();
    void InitFrame() override;
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;
    void EditChangeValue(platform::TControl& control, uint16_t key, platform::TShiftState shift) override;

    TK8XMZJButtonEdit K8LBE_TgtProj{&K8Panel_Client, "K8LBE_TgtProj", "指标项目", 70462};
    platform::TEdit K8LE_ZIRCode{&K8Panel_Client, "K8LE_ZIRCode"};
    platform::TEdit K8LE_FGWCode{&K8Panel_Client, "K8LE_FGWCode"};
    platform::TEdit K8LE_FileCode{&K8Panel_Client, "K8LE_FileCode"};
    platform::TEdit K8LE_CZJCode{&K8Panel_Client, "K8LE_CZJCode"};

protected:
    std::vector<platform::TControl*> Boxes() override;
    void Relabel() override;
    bool Finance();
    // The builder's document numbers (nullptr without a target builder).
    TQalysTgtFiles* Files() const;

private:
    std::vector<std::pair<platform::TEdit*, std::string*>> Documents();
};

}  // namespace projfund_client
