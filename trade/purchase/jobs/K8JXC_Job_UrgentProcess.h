// Urgent purchase jobs: approval, acceptance check and order.
#pragma once

#include <cstdint>
#include <string>

#include "platform/remote/job.h"

namespace purchase_jobs {

// ---- urgent approval --------------------------------------------------------------

enum TJobMethodUrgentApprove : uint8_t { jm_ua_LoadSGBill, jm_ua_SaveApprove };

struct TUrgentApproveData {
    int32_t Level = 0;      // 0: approval level
    std::string Reserved4;  // 4: not set
};
K8_RECORD(TUrgentApproveData, Level, Reserved4);

class TUrgentApproveJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TUrgentApproveData> {
public:
    K8_JOB(TUrgentApproveJob, 0x1200000e, TJobMethodUrgentApprove);
};

// ---- urgent acceptance check --------------------------------------------------------

enum TJobMethodUrgentCheck : uint8_t { jm_uc_LoadAllOrder, jm_uc_SaveCheckedBill, jm_uc_RewriteCheckBill };

struct TUrgentCheckData {
    std::string Reserved0;  // not set; the methods carry rows as items
};
K8_RECORD(TUrgentCheckData, Reserved0);

class TUrgentCheckJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TUrgentCheckData> {
public:
    K8_JOB(TUrgentCheckJob, 0x1200000f, TJobMethodUrgentCheck);
};

// ---- urgent order ------------------------------------------------------------------

enum TJobMethodUrgentOrder : uint8_t { jm_uo_LoadApprovedBill, jm_uo_SaveOrder };

struct TUrgentOrderData {
    std::string Reserved0;  // not set; the methods carry rows as items
};
K8_RECORD(TUrgentOrderData, Reserved0);

class TUrgentOrderJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TUrgentOrderData> {
public:
    K8_JOB(TUrgentOrderJob, 0x12000012, TJobMethodUrgentOrder);
};

}  // namespace purchase_jobs
