// 原始合同查询: the signed contracts grouped by their master contract; the
// hint line names the chosen project, contractor and contract type (hiding
// the project's and the contractor's columns).
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_PactOrginal : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_PactOrginal, 0x12590045);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590044; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterFill() override;
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;
    void FillTitleBar();

    platform::TLabel K8LB_Hint{&K8Panel_Title, "K8LB_Hint"};
};

class TK8_Frame_Condic_PactOrginal : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_PactOrginal, 0x12590044);

protected:
    std::vector<platform::TControl*> Boxes() override;
    void Relabel() override;
};

}  // namespace projfund_client
