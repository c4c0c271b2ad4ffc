#include "K8JXC_Job_CGDDQuery.h"

namespace purchase_jobs {

void TCGDDPrintDataJob::AddNewRwID(int32_t rwID, double /*value*/) { RwIDs.push_back(rwID); }

}  // namespace purchase_jobs
