/*
 * Fills SQL jobs item by item and registers the personnel job classes, their records and the
 * service's caption.
 */
#include "platform/jobs/hr_jobs.h"

#include "platform/remote/service.h"

namespace platform::hr_jobs {

// The item is added first and filled in place; the returned reference lets the caller go on
// setting that same item.
TSqlsJobItem& TExcuteSqlJob::AddSql(std::string sql) {
    auto& item = Add<TSqlsJobItem>();
    item.SetSql(std::move(sql));
    return item;
}

K8_REGISTER_CLASSES(TSqlsJobItem, TExcuteSqlJob, TQueryOrgJob, TQueryEmpJob, TSetOrgDataJob, TInsertEmpWorkExpJob,
                    TBatchThingJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TSqlsJobItemData, TExcuteSqlJobData, TQueryOrgJobData, TQueryEmpJobData, TSetOrgDataJobData,
                  TInsertEmpWorkExpJobData, TFieldInfo, TBatchThingJobData,
                  TGetBaseEmplInfoBillRwIDByEmplGuidRec, TGetEmplInfoBillList);

namespace {
const TServiceCaption kHrServiceCaption(HrServiceID, "人力资源管理");
}  // namespace

}  // namespace platform::hr_jobs
