#include "platform/jobs/hr_jobs.h"

#include "platform/core/text.h"
#include "platform/remote/service.h"

namespace platform::hr_jobs {

namespace {

// Calls fn(position) for every placeholder outside the text literals of sql.
template <class F>
void ForEachPlaceholder(std::string_view sql, F&& fn) {
    bool inText = false;
    for (size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        if (c == '\'') {
            inText = !inText;  // a doubled quote closes and reopens: still inside
            continue;
        }
        if (!inText && sql.compare(i, RwIDPlaceholder.size(), RwIDPlaceholder) == 0) {
            fn(i);
            i += RwIDPlaceholder.size() - 1;
        }
    }
}

}  // namespace

bool HasRwIDPlaceholder(std::string_view sql) {
    bool found = false;
    ForEachPlaceholder(sql, [&](size_t) { found = true; });
    return found;
}

std::string ReplaceRwIDPlaceholder(std::string_view sql, int32_t rwID) {
    std::string out;
    out.reserve(sql.size() + 8);
    const std::string id = IntToStr(rwID);
    size_t done = 0;
    ForEachPlaceholder(sql, [&](size_t pos) {
        out.append(sql.substr(done, pos - done));
        out += id;
        done = pos + RwIDPlaceholder.size();
    });
    out.append(sql.substr(done));
    return out;
}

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
