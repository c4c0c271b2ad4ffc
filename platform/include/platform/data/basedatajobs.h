// The jobs of the platform's base-data service (PlatformBaseDataServiceID,
// platformtables.h): save and delete rows of a base-data table. A job holds
// the rows as its items; the table is named in its data.
//
//     auto request = platform::NewRequestFor(platform::PlatformBaseDataServiceID);
//     auto& job = request.Add<platform::TBaseDataSaveJob>(platform::jm_BaseData_Save);
//     job.Data.TableID = 0x12014;
//     job.Add(row.Clone());
//     request.Execute();
//
// The service that runs them in this process is local/basedataservice.h.
#pragma once

#include <cstdint>

#include "platform/core/record.h"
#include "platform/data/platformtables.h"
#include "platform/remote/job.h"

namespace platform {

enum TJobMethodBaseData : int32_t {
    jm_BaseData_Save = 0,
    jm_BaseData_Delete = 1,
};

struct TBaseDataSaveJobData {
    uint32_t TableID = 0;
};
K8_RECORD(TBaseDataSaveJobData, TableID);

class TBaseDataSaveJob : public TQELRecordObj<TQELJob, TBaseDataSaveJobData> {
public:
    K8_JOB(TBaseDataSaveJob, 0x11710013, TJobMethodBaseData);
};

}  // namespace platform
