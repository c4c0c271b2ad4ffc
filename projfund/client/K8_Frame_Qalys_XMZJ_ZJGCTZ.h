// 在建工程台帐: the receipts and payments of the projects in one list,
// grouped by project; the ledger kind of the condition shows the receipt
// pair, the payment pair or both.
#pragma once

#include "K8_Frame_XMZJ_QalysBase.h"

namespace projfund_client {

class TK8_Frame_Qalys_ZJGCTZ : public TK8_Frame_Qalys_Base {
public:
    K8_CLASS(TK8_Frame_Qalys_ZJGCTZ, 0x12590021);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590020; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void CustomizeFrame() override;
    void BeforeFill() override;

private:
    void ShowColumn(const char* field, bool shown);
};

}  // namespace projfund_client
