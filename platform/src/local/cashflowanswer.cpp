// The cash-flow module's SQL job (TK8_XJLL_Job), answered on the login
// context's database: its texts run in one transaction, an insert's "%d"
// becomes a new row identifier of its table, the rows of the texts that read
// come back as the job's record sets, and a single insert reports the
// identifier it got.

#include "platform/jobs/cashflow_jobs.h"
#include "platform/local/sqlanswer.h"
#include "platform/remote/builtinanswer.h"

namespace platform {

namespace {

void AnswerXJLLJob(TQELJob& job, const TQELRequestInfo&) {
    auto& sqlJob = dynamic_cast<cashflow_jobs::TK8_XJLL_Job&>(job);
    sqlJob.ResetJobStatue();
    // A list runs as the job holds it (a long one is not copied first).
    TSqlAnswer answer = sqlJob.Data.IsList
                            ? RunSqlAnswer(SqlAnswerContext(), sqlJob.Data.SQLList, {.NewRowIDs = true})
                            : RunSqlAnswer(SqlAnswerContext(), sqlJob.Texts(), {.NewRowIDs = true});
    for (auto& rs : answer.RecordSets) sqlJob.AddRecordSet(std::move(rs));
    if (!sqlJob.Data.IsList && answer.NewRowIDs.size() == 1) sqlJob.Data.NewRwID = answer.NewRowIDs.front();
}

const TBuiltInAnswerRegistrar kXJLLJobAnswer(cashflow_jobs::TK8_XJLL_Job::K8ClassID, cashflow_jobs::jm_XJLL_Execute,
                                             AnswerXJLLJob);

}  // namespace

}  // namespace platform
