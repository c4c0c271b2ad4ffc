#include "K8JXC_Job_CGDDQuery.h"

namespace purchase_jobs {

void TCGDDPrintDataJob::AddNewRwID(int32_t rwID, double /*value*/) { RwIDs.push_back(rwID); }

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TDDQueryCondCond);

}  // namespace purchase_jobs
