// The personnel service's SQL job answered on the embedded database inside
// the fake and fixture services: method 0 runs the statements of its text,
// method 1 answers the rows of its select, method 2 runs its items' inserts
// with a new row identifier of their table in place of "%d". The statements
// of one job run in one transaction; a failing statement fails the job with
// the engine's message and leaves nothing behind.
#include "platform/jobs/hr_jobs.h"
#include "platform/local/sqlanswer.h"
#include "platform/remote/builtinanswer.h"

namespace hr_models {

namespace {

using platform::hr_jobs::TExcuteSqlJob;

TExcuteSqlJob& HrSqlJobOf(platform::TQELJob& job) { return dynamic_cast<TExcuteSqlJob&>(job); }

void AnswerHrSqlExec(platform::TQELJob& job, const platform::TQELRequestInfo&) {
    auto& sqlJob = HrSqlJobOf(job);
    platform::RunSqlAnswer(platform::SqlAnswerContext(), {sqlJob.Data.SqlText});
    sqlJob.Data.Success = true;
}

void AnswerHrSqlOpen(platform::TQELJob& job, const platform::TQELRequestInfo&) {
    auto& sqlJob = HrSqlJobOf(job);
    platform::TSqlAnswer answer = platform::RunSqlAnswer(platform::SqlAnswerContext(), {sqlJob.Data.SqlText});
    sqlJob.ClearRecordSets();
    for (auto& rs : answer.RecordSets) sqlJob.AddRecordSet(rs);
    sqlJob.Data.Success = true;
}

void AnswerHrSqlInsert(platform::TQELJob& job, const platform::TQELRequestInfo&) {
    auto& sqlJob = HrSqlJobOf(job);
    std::vector<std::string> texts;
    for (int i = 0; i < sqlJob.Count(); ++i) texts.push_back(sqlJob.ItemAs<platform::hr_jobs::TSqlsJobItem>(i).Sql());
    platform::RunSqlAnswer(platform::SqlAnswerContext(), texts, {.NewRowIDs = true});
    sqlJob.Data.Success = true;
}

const platform::TBuiltInAnswerRegistrar kHrSqlExecAnswer(TExcuteSqlJob::K8ClassID, platform::hr_jobs::jm_ExcuteSql_Exec,
                                                         AnswerHrSqlExec);
const platform::TBuiltInAnswerRegistrar kHrSqlOpenAnswer(TExcuteSqlJob::K8ClassID, platform::hr_jobs::jm_ExcuteSql_Open,
                                                         AnswerHrSqlOpen);
const platform::TBuiltInAnswerRegistrar kHrSqlInsertAnswer(TExcuteSqlJob::K8ClassID,
                                                           platform::hr_jobs::jm_ExcuteSql_Insert, AnswerHrSqlInsert);

}  // namespace

}  // namespace hr_models
