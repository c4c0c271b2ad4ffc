// The balance-data exchange with the outside departmental-budget system and
// the balance check import. Its answer items are
// K8_job_BMJYTranData::TransDataJobItem (the budget exchange has its own in
// K8_job_TransferData).
#pragma once

#include <cstdint>
#include <string>

#include "K8_job_JZZF.h"
#include "K8_job_TransferData.h"

namespace treasury_jobs {
namespace K8_job_BMJYTranData {

struct TDeptCordItemData {
    int32_t ItemInt = 0;
    std::string FileName;     // name part of the file
    std::string FileContent;  // the file's text
};
K8_RECORD(TDeptCordItemData, ItemInt, FileName, FileContent);

class TransDataJobItem : public platform::TQELRecordObj<platform::TQELParameterObj, TDeptCordItemData> {
public:
    K8_CLASS(TransDataJobItem, 0x13200059);
};

}  // namespace K8_job_BMJYTranData

struct TTransferJobData {
    int32_t ND = 0;            // year
    int32_t OrgID = 0;
    std::string Text1;
    bool Flag1 = false;
    bool IsTopOrg = false;     // the one flag the caller sets
    bool Flag3 = false;
    bool Flag4 = false;
    std::string ExportCode;    // from the caller's export choice
};
K8_RECORD(TTransferJobData, ND, OrgID, Text1, Flag1, IsTopOrg, Flag3, Flag4, ExportCode);

enum TJobMethodBMJYTransData : uint8_t { jm_TransData_JYData };

class BMJYTransDataJob : public TK8DataSetJob<TTransferJobData> {
public:
    K8_JOB(BMJYTransDataJob, 0x13200060, TJobMethodBMJYTransData, K8_job_BMJYTranData::TransDataJobItem);
    K8_job_BMJYTranData::TransDataJobItem& GetItem(int index) const {
        return ItemAs<K8_job_BMJYTranData::TransDataJobItem>(index);
    }
};

// ---- balance check import -------------------------------------------------------------

struct TYSJYINJobData {
    int32_t Int1 = 0;
    int32_t ND = 0;            // balance year (parameter of the calling screen)
    std::string TableName;     // kind of the data: "xm_comp", "dtjy_qc", "dtys003s_comp"
    TStringArrays Arrx;        // rows
};
K8_RECORD(TYSJYINJobData, Int1, ND, TableName, Arrx);

enum TJobMethodYSJYIN : uint8_t { jm_YS_YSJYImport };

class TYSJYINJob : public TK8ImportJob<TYSJYINJobData> {
public:
    K8_JOB(TYSJYINJob, 0x13200061, TJobMethodYSJYIN);
};

}  // namespace treasury_jobs
