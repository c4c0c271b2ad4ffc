// 应收科目对帐: the receivables accounts reconciled with the general ledger
// for the module's current year and period, the report in a memo.
#pragma once

#include <memory>

#include "K8_Util_Receivables_Query.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace receivables_client {

class TFrmYSDjToGL : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmYSDjToGL, 0x1182019b);
    TFrmYSDjToGL();
    uint32_t GetDefaultSvcID() const override { return platform::receivables_jobs::RcvServiceID; }
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    TYSKMDjUtil* Util() const { return util_; }

    platform::TGroupBox gbResult{this, "gbResult", "应收与总账的对账结果"};
    platform::TMemo MemoDzResult{&gbResult, "MemoDzResult"};
    platform::TButton BtnOK{this, "BtnOK", "确定"};

private:
    TYSKMDjUtil* util_ = nullptr;  // owned by the screen while it is open
};

}  // namespace receivables_client
