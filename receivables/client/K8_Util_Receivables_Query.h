// The credit-rights query's condition object: the bills falling due within
// the pre-warning days, as the pre-warning at login opens the query.
#pragma once

#include "platform/analysis/fixfilter.h"
#include "platform/core/record.h"

namespace receivables_client {

struct TCreditRightQuerySetData {
    int32_t PreWarningDays = 0;    // used when no UI context is present
    bool PreWarning = false;       // use the pre-warning conditions
    bool PreWarningOverLimit = false;
    bool PreWarningOverdue = false;
};
K8_RECORD(TCreditRightQuerySetData, PreWarningDays, PreWarning, PreWarningOverLimit, PreWarningOverdue);

class TCRQueryFilter : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TCreditRightQuerySetData> {
public:
    K8_CLASS(TCRQueryFilter, 0x11820202);
    TCRQueryFilter() { SetCaption("应收债权查询"); }
    // Days, and the three pre-warning switches on.
    void SetPreWarning(int32_t days) {
        Data.PreWarningDays = days;
        Data.PreWarning = Data.PreWarningOverLimit = Data.PreWarningOverdue = true;
    }
};

}  // namespace receivables_client
