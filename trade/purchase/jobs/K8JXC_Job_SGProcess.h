// Requisition approval job: loads department or stock requisitions, saves
// the approval, lists goods below their stock warning.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/remote/job.h"

namespace purchase_jobs {

enum TJobMethodSGBillApprove : uint8_t {
    jm_sgba_LoadSGBill,
    jm_sgba_SaveApprove,
    jm_sgba_LoadLowKCWP,
    jm_sgba_SaveTrackApprove,
};

struct TSGBillApproveData {
    std::array<uint8_t, 12> Reserved0{};  // 0..11: not set
    int32_t LoadKind = 0;                 // 12: requisitions to load, 0 department, 1 stock (method 0)
    int32_t StoreID = 0;                  // 16: method 2
    std::string Reserved20;               // 20: not set
};
K8_RECORD(TSGBillApproveData, Reserved0, LoadKind, StoreID, Reserved20);

// Method 2 answers in the record set; methods 1 and 3 send the lines as items.
class TSGBillApproveJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TSGBillApproveData> {
public:
    K8_JOB(TSGBillApproveJob, 0x12000005, TJobMethodSGBillApprove);
};

}  // namespace purchase_jobs
