#include "K8_job_DataExport.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

void TJzzfDataExportJob::AddDataExportTableRec(const TDataExportTableRec& rec) {
    TDataExportTableRec copy;
    copy.TableName = rec.TableName;
    copy.Condition = rec.Condition;
    copy.UpdateExpr = rec.UpdateExpr;
    Data.Tables.push_back(std::move(copy));
}

K8_REGISTER_CLASSES(TDataExportJob, TJzzfDataExportJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TDEJobData, TDataExportTableRec, TJzzfDataExportJobData, TK8JHWZ);

}  // namespace treasury_jobs
