// The messages of the payables matching console (lines shown joined by CR LF).
#pragma once

#include "platform/ledgerops/audit.h"

namespace payables_jobs {

extern const platform::TErrorRecord CR_Err_Payable_CAV_Negative, CR_Err_Payable_CAV_KmNoSame,
    CR_Err_Payable_UnCAV_HaveCreatePz;
extern const platform::TAskRecord CR_Ask_Payable_CAV_KmNoSame;

}  // namespace payables_jobs
