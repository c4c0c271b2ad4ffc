// The treasury service's check and deletion of a base-data row that other
// data may use (a budget project with its texts): method 1 answers in Msg
// why the row may not go (empty: it may), method 0 deletes it and what
// hangs on it.
#pragma once

#include <cstdint>
#include <string>

#include "K8_job_JZZF.h"

namespace treasury_jobs {

struct TDeleteBaseDataJobData {
    int32_t TableID = 0;  // table identifier of the row
    int32_t RwID = 0;     // the row
    std::string Msg;      // answer of the check
};
K8_RECORD(TDeleteBaseDataJobData, TableID, RwID, Msg);

enum TJobMethodDeleteBaseData : uint8_t {
    jm_DeleteBaseData_Delete,
    jm_DeleteBaseData_Check,
};

class TDeleteBaseDataJob : public platform::TQELRecordObj<platform::TQELJob, TDeleteBaseDataJobData> {
public:
    K8_NOT_REGISTERED(TDeleteBaseDataJob, "sent by the project models only, never created by class identifier");
    K8_JOB(TDeleteBaseDataJob, 0x13200062, TJobMethodDeleteBaseData);
};

}  // namespace treasury_jobs
