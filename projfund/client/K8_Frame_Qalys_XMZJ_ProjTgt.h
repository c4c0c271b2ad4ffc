// 指标查询: the target lines, with the chosen target project, industry, area
// and money source in the title line and "合    计" on the total row.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_ProjTgt : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_ProjTgt, 0x1259005c);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259005b; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterFill() override;
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;
    void FillHeads();

    platform::TLabel K8L_Condic{&K8Panel_Title, "K8L_Condic"};
};

}  // namespace projfund_client
