// Month end of the receivables module (应收月结): closes the module's
// current period on the receivables service and moves to the next.
#pragma once

#include "K8_Frame_Receivables_ProcessBase.h"
#include "platform/ledgerops/console.h"

namespace receivables_client {

// The platform's month end, on the receivables module's own period.
class TRcvEOMManager : public platform::TEOMManager {
public:
    bool CheckRelationSvc() override { return false; }
    platform::TK8UIContext& PeriodContext() override;
    std::string FailureText(const std::string& report) const override { return report + "\r\n不能月结!"; }
};

class TFrmReceivablesEOM : public TFrmRcvProcessBase {
public:
    K8_CLASS(TFrmReceivablesEOM, 0x118200fb);
    TFrmReceivablesEOM();
    void InitFrame() override;
    void DoMonthEnd();
};

}  // namespace receivables_client
