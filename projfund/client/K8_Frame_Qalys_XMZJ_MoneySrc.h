// 资金来源结余: receipts and payments grouped by money source (collapsed),
// the balance on the subtotal and total rows only.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_MoneySrc : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_MoneySrc, 0x12590035);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590034; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
};

}  // namespace projfund_client
