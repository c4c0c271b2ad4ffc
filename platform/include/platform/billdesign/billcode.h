// Bill codes: the code-rule job of the bill service and its builder.
//
// A builder attached to the code-rule read job (method 1) asks the service
// for the next sequence number of a bill type in an organisation and year;
// the service reserves it, so two callers never get the same number:
//
//     IQELRequest request(BillStoreServiceID);
//     auto& job = request.Add<TBillCodeRuleReadJob>(bcmReadRule);
//     job.Data.OrgID = ctx.GetOrgRwID();
//     auto& builder = job.Add<TBillCodeBuilder>();
//     builder.Data.BillType = 176;
//     request.Execute();
//     builder.Data.NextNo;                 // the reserved number
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/record.h"
#include "platform/remote/job.h"

namespace platform {

enum TBillCodeRuleMethod : int32_t { bcmReadRule = 1 };

struct TBillCodeBuilderData {
    int32_t BillType = 0;   // bill type or bill tag the numbers belong to
    int32_t OrgID = 0;      // 0: the job's organisation
    int32_t Year = 0;       // numbering restarts each year (0: one run for all years)
    std::string Prefix;     // text in front of the sequence
    int32_t SerialLen = 4;  // digits of the sequence (padded with "0"; never cut)
    int32_t NextNo = 0;     // answer: the reserved number
};
K8_RECORD(TBillCodeBuilderData, BillType, OrgID, Year, Prefix, SerialLen, NextNo);

class TBillCodeBuilder : public TQELRecordObj<TQELCollectionItem, TBillCodeBuilderData> {
public:
    K8_CLASS(TBillCodeBuilder, 0x11510103);
    // Prefix followed by the reserved number (raises before a number was read).
    std::string BuildCode() const;
};

struct TBillCodeRuleReadData {
    int32_t OrgID = 0;
};
K8_RECORD(TBillCodeRuleReadData, OrgID);

class TBillCodeRuleReadJob : public TQELRecordObj<TQELJob, TBillCodeRuleReadData> {
public:
    K8_JOB(TBillCodeRuleReadJob, 0x11510102, TBillCodeRuleMethod, TBillCodeBuilder);
};

}  // namespace platform
