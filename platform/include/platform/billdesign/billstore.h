// The bill store's jobs: the designer's own load, save and delete jobs. The
// service that answers them against the embedded database is the built-in
// TK8BillStoreService (platform/local/billstoreservice.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/record.h"
#include "platform/remote/job.h"

namespace platform {

// The service the designer's jobs go to.
inline constexpr uint32_t BillStoreServiceID = 0x11510016;

enum TBillStoreMethod : int32_t { bsmSave = 0, bsmLoad = 1, bsmDelete = 2, bsmLoadDetails = 3, bsmFindHead = 4 };

struct TBillInputDataAccessData {
    int32_t BillTag = 0;        // format
    int32_t ModelID = 0;
    uint32_t MasterTableID = 0;
    uint32_t DetailTableID = 0;
    int32_t RwID = 0;           // head row ID (load, delete; answer of save)
    std::string Condition;      // load details / find head: condition on alias A (parameters as "?")
    std::vector<std::string> Params;  // its values, in order
    bool Success = false;
};
K8_RECORD(TBillInputDataAccessData, BillTag, ModelID, MasterTableID, DetailTableID, RwID, Condition, Params, Success);

// Items: the head row (details under it) for save and the answers of load.
class TBillInputDataAccessJob : public TQELRecordObj<TQELJob, TBillInputDataAccessData> {
public:
    K8_JOB(TBillInputDataAccessJob, 0x11510101, TBillStoreMethod);
};

}  // namespace platform
