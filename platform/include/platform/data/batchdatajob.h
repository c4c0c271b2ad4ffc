// The batch job of the platform's base-data service (PlatformBaseDataServiceID):
// operations on a whole base-data table at once. Method 3 renews the code
// levels of every row: with the code structure text ("2|2|2") and the
// table identifier in its two fields, each row's level (positive for a row
// with rows below it, negative for a leaf) and ancestor path PrntCode
// ("|1|5|9|", own identifier last) are set from its code; a row whose code
// fits no level of the structure keeps what it has.
//
//     auto request = platform::NewRequestFor(platform::PlatformBaseDataServiceID);
//     auto& job = request.Add<platform::TBatchDataOperationJob>(platform::jm_BatchData_RenewCodeLevels);
//     job.Data.TableText = "2|2|2";
//     job.Data.TableID = 0x10202;
//     request.Execute();
//
// The service that runs it in this process is local/basedataservice.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/record.h"
#include "platform/remote/job.h"

namespace platform {

enum TJobMethodBatchData : int32_t {
    jm_BatchData_RenewCodeLevels = 3,
};

struct TBatchDataOperationJobData {
    std::string TableText;  // method 3: the code structure
    uint32_t TableID = 0;
};
K8_RECORD(TBatchDataOperationJobData, TableText, TableID);

class TBatchDataOperationJob : public TQELRecordObj<TQELJob, TBatchDataOperationJobData> {
public:
    K8_JOB(TBatchDataOperationJob, 0x11710014, TJobMethodBatchData);
};

}  // namespace platform
