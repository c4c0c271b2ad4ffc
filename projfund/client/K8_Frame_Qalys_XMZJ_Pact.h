// 合同查询: the contract rolls with what is paid and prepaid; a double click
// opens the signed contracts of the row's master contract.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_Pact : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_Pact, 0x12590038);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590037; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void DoGridViewDblClick(bool& handled) override;
};

}  // namespace projfund_client
