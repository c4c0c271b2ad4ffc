// The two export jobs of the treasury module: the spending-plan upload of
// the approval-reporting and synchronisation screens, and the
// reconciliation / year-end export of the reconciliation models; and the
// plan-position typed call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_job_JZZF.h"

namespace treasury_jobs {

// ---- spending-plan upload -------------------------------------------------------------

enum TExportErrType : uint8_t {
    eetNoPlan = 0,
    eetNoCol = 1,
    eetNoURLPath = 2,
    eetNetWorkConnectErr = 3,
    eetNotMatchSBCondi = 4,
    eetServerAnalyzeFileErr = 5,
    eetOtherErr = 6,
};

struct TDEJobData {
    std::string Condition;                // "JHZYBH='...'" or the synchronisation condition
    std::vector<std::string> HeadFields;  // first field list
    std::vector<std::string> LineFields;  // second field list
    bool IsSucceed = false;
    TExportErrType ErrType = eetNoPlan;
    std::string ErrMsg;
    std::string ExportData;               // the exported text (answer)
};
K8_RECORD(TDEJobData, Condition, HeadFields, LineFields, IsSucceed, ErrType, ErrMsg, ExportData);

enum TJobMethodDataExport : uint8_t { jm_DataExport_Export };

class TDataExportJob : public platform::TQELRecordObj<platform::TQELJob, TDEJobData> {
public:
    K8_JOB(TDataExportJob, 0x13200013, TJobMethodDataExport);
};

// ---- reconciliation and year-end export --------------------------------------------------

// One table to export.
struct TDataExportTableRec {
    std::string TableName;
    std::string Condition;     // row condition
    std::string UpdateExpr;    // extra condition (update expression), may be empty
    std::string Reserved;      // fourth text, left empty by AddDataExportTableRec
};
K8_RECORD(TDataExportTableRec, TableName, Condition, UpdateExpr, Reserved);
using TDataExportTableRecArry = std::vector<TDataExportTableRec>;

struct TJzzfDataExportJobData {
    TDataExportTableRecArry Tables;
    bool IsSucceed = false;
    std::string Text1;
    std::string Text2;
};
K8_RECORD(TJzzfDataExportJobData, Tables, IsSucceed, Text1, Text2);

enum TJobMethodJzzfDataExport : uint8_t { jm_Jzzf_DataExport };

class TJzzfDataExportJob : public platform::TQELRecordObj<platform::TQELJob, TJzzfDataExportJobData> {
public:
    K8_JOB(TJzzfDataExportJob, 0x1320002e, TJobMethodJzzfDataExport);
    // Appends a table with the table name, row condition and extra
    // condition of rec; its fourth text stays empty.
    void AddDataExportTableRec(const TDataExportTableRec& rec);
};

// ---- typed call ---------------------------------------------------------------------------

// Plan position code of an organisation.
struct TK8JHWZ {
    int32_t OrgID = 0;
    std::string JHWZ;   // answer
};
K8_RECORD(TK8JHWZ, OrgID, JHWZ);

}  // namespace treasury_jobs
