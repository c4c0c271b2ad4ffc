// 项目收款统计: what each project received from each money source, with the
// chosen project under the caption.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_XMSFKMCZ : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TK8_Frame_Qalys_XMSFKMCZ, 0x1259001f);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259001e; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void CustomizeFrame() override;
    void AfterFill() override;
    void FillLedgerHead();

    platform::TLabel K8Label_XM{&K8Panel_Title, "K8Label_XM"};
};

class TK8_Frame_Condic_XMSFKMCZ : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_XMSFKMCZ, 0x1259001e);

protected:
    std::vector<platform::TControl*> Boxes() override { return {&K8LBEXMID, &K8SECodeLevel, &K8LBE_MoneySrc}; }
};

}  // namespace projfund_client
