// The supplier detail-ledger condition and its job.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/remote/job.h"

namespace payables_jobs {

enum TJobMethodQueryYFDetails : uint8_t { jm_qysd_LoadYFYE };

// Supplier detail-ledger condition; also carried by the payables client's
// detail-ledger filter.
struct TYFDetailsQuerySetData {
    int32_t GysID = 0;                    // 0: supplier, -1 = any
    std::string GysCode;                  // 4: supplier code
    std::string Text8;                    // 8
    int32_t CurrencyID = 0;               // 12: currency, 0 or less = any
    std::string Text16;                   // 16
    int32_t KmID = 0;                     // 20: account, -1 = any
    std::string KmCodeFrom;               // 24: account-from code
    std::string Text28;                   // 28
    std::array<uint8_t, 4> Reserved32{};  // 32
    bool IncludeUnaudited = false;        // 36: include unaudited bills
    int32_t YearFrom = 0;                 // 40
    int32_t YearTo = 0;                   // 44
    int32_t PeriodFrom = 0;               // 48
    int32_t PeriodTo = 0;                 // 52
    std::array<uint8_t, 4> Reserved56{};  // 56
    std::string Text60;                   // 60
    std::string Text64;                   // 64
    int32_t Value68 = 0;                  // 68
    std::string KmCodeTo;                 // 72: account-to code
    std::string Text76;                   // 76
};
K8_RECORD(TYFDetailsQuerySetData, GysID, GysCode, Text8, CurrencyID, Text16, KmID, KmCodeFrom, Text28, Reserved32,
          IncludeUnaudited, YearFrom, YearTo, PeriodFrom, PeriodTo, Reserved56, Text60, Text64, Value68, KmCodeTo,
          Text76);

class TYFDetailsQueryJob : public platform::TQELRecordObj<platform::TQELRecordSetJob, TYFDetailsQuerySetData> {
public:
    K8_JOB(TYFDetailsQueryJob, 0x11c00015, TJobMethodQueryYFDetails);
};

}  // namespace payables_jobs
