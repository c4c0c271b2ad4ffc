// The transfer job: reads or writes one table's data at the transfer
// service (outside the system), locally or on the superior unit's server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Util_TransportData.h"
#include "platform/remote/job.h"
#include "platform/platcore.h"

namespace assets_jobs {

// The platform's transfer service.
inline constexpr uint32_t TransportServiceID = 0x11310010;

enum TJobMethodTransData : uint8_t {
    jm_td_GetAllData = 0,        // read a table
    jm_td_UpdateAllData = 1,     // write a table
    jm_td_GetReportData = 2,     // read report data
    jm_td_UpdateReportData = 3,  // write report data
};

// The record of the transfer job (36 bytes).
struct TTransDataRec {
    int32_t TableID = 0;
    TTransDataType DataType = tdtNone;
    bool TDFlag1 = false;
    bool TDFlag2 = false;
    int32_t OrgID = 0;        // the current organisation unit
    int32_t Year = 0;         // the current accounting year
    platform::TQELBlob Data;  // the table's data (answer of a read, content of a write)
    std::string Text20;       // the read condition (a table read)
    std::string Text24;       // the write condition (a table write)
    bool Failed = false;      // answer: the service failed
    std::string FailMsg;      // answer: the failure text
};
K8_RECORD(TTransDataRec, TableID, DataType, TDFlag1, TDFlag2, OrgID, Year, Data, Text20, Text24, Failed, FailMsg);

// The platform interface of the job's native object and the directions it
// travels in (a set: 6 is {1, 2}, to the service and back).
inline constexpr platform::TGUID IID_TransDataNative = {
    0x16E00A97, 0x6DA8, 0x4C2D, {0xAD, 0x2B, 0xCE, 0xF6, 0xF8, 0x56, 0x50, 0x6C}};
inline constexpr uint8_t TransDataNativeDirections = 6;

// One table's read or write. Items: the table's rows (read answers, write content).
class TK8TransportDataJob : public platform::TQELJob {
public:
    K8_JOB(TK8TransportDataJob, 0x12610025, TJobMethodTransData);
    TTransDataRec Data;
    // The job's native object (an object of a registered class, or none).
    std::unique_ptr<platform::TQELBase> NativeObject;

    void DefineRecord(platform::IQELFilter& filter) override;
    // The job's stream, then the native object (present flag and frame).
    void SaveOrLoad(platform::TQELArchive& archive) override;
    // Table rows only.
    bool ValidateItem(const platform::TQELBase& item) const override;
};

}  // namespace assets_jobs
