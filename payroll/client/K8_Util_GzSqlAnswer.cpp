// What the payroll service does with the texts the payroll client hands
// it, done on the embedded database where no service answers the job
// itself: a query's select, a formula check (prepared, never run), and the
// pay-off's select, update statements (bound to the rows sent beside them)
// and copy text, the statements of a category change (one transaction: all
// or nothing), and the amount of a voucher line.

#include "platform/core/errors.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/local/sqlanswer.h"
#include "platform/remote/builtinanswer.h"

namespace payroll_client {

namespace {

namespace pj = platform::payroll_jobs;

void GzAddRows(platform::TQELRecordSetJob& job, const std::string& sql) {
    platform::TSqlAnswer answer = platform::RunSqlAnswer(platform::SqlAnswerContext(), {sql});
    for (auto& rs : answer.RecordSets) job.AddRecordSet(rs);
}

void AnswerGzQuery(platform::TQELJob& job, const platform::TQELRequestInfo&) {
    auto& query = dynamic_cast<pj::TGzQueryJob&>(job);
    GzAddRows(query, query.Data.SqlText);
}

// The check prepares the statement: its syntax, tables and columns must hold.
void AnswerGzFmCheck(platform::TQELJob& job, const platform::TQELRequestInfo&) {
    auto& check = dynamic_cast<pj::TGzFmCheckJob&>(job);
    try {
        platform::RunSqlAnswer(platform::SqlAnswerContext(), {check.Data.SqlText}, {.CheckOnly = true});
        check.Data.Result = true;
    } catch (const platform::EQELException&) {
        check.Data.Result = false;
    }
}

void AnswerGzPayOffText(platform::TQELJob& job, const platform::TQELRequestInfo&) {
    auto& payOff = dynamic_cast<pj::TGzPayOffMngJob&>(job);
    const std::string& sql = payOff.Method() == pj::jm_GzPayOff_Copy ? payOff.Data.CopySql : payOff.Data.SqlText;
    if (sql.find_first_not_of(" \t\r\n") == std::string::npos) return;
    GzAddRows(payOff, sql);
}

// The save: its statements bound to the rows the job carries beside them
// (the rows are not sent back); a plain text runs as it is.
void AnswerGzPayOffSave(platform::TQELJob& job, const platform::TQELRequestInfo& info) {
    auto& payOff = dynamic_cast<pj::TGzPayOffMngJob&>(job);
    if (payOff.RecordSetCount() == 0) return AnswerGzPayOffText(job, info);
    std::vector<platform::IQELRecordSet> rows;
    for (int i = 0; i < payOff.RecordSetCount(); ++i) rows.push_back(payOff.RecordSets(i));
    payOff.ClearRecordSets();
    platform::RunSqlAnswerRows(platform::SqlAnswerContext(), payOff.Data.SqlText, rows);
}

void AnswerGzLbChange(platform::TQELJob& job, const platform::TQELRequestInfo&) {
    auto& change = dynamic_cast<pj::TGzGzLbChangeJob&>(job);
    if (change.Data.SqlText.find_first_not_of(" \t\r\n") == std::string::npos) return;
    platform::RunSqlAnswer(platform::SqlAnswerContext(), {change.Data.SqlText});
}

// A voucher line's amount: the summed item of the category's pay-offs of a
// period, over the employees the range condition keeps (the item and the
// condition name the pay-off row as P and the employee as E).
void AnswerGzPzItemQuantity(platform::TQELJob& job, const platform::TQELRequestInfo&) {
    auto& quantity = dynamic_cast<pj::TGzGetPzItemQuantityJob&>(job);
    const auto& d = quantity.Data;
    if (d.SumItem.find_first_not_of(" \t\r\n") == std::string::npos)
        throw platform::EQELException("没有汇总项目，无法计算分录金额。");
    std::string sql = "select coalesce(sum(" + d.SumItem + "), 0) as Quantity from Gz_SalaryDetail P inner join " +
                      "Gz_EmView E on P.EmployeeID = E.RwID where P.GzLbID = " + std::to_string(d.GzLbID) +
                      " and P.GzYear = " + std::to_string(d.GzYear) + " and P.GzPeriod = " + std::to_string(d.GzPeriod);
    if (d.Condition.find_first_not_of(" \t\r\n") != std::string::npos) sql += " and (" + d.Condition + ")";
    GzAddRows(quantity, sql);
}

const platform::TBuiltInAnswerRegistrar kGzPzItemQuantityAnswer(pj::TGzGetPzItemQuantityJob::K8ClassID,
                                                                 pj::jm_GzGetPzItemQuantity, AnswerGzPzItemQuantity);
const platform::TBuiltInAnswerRegistrar kGzQueryAnswer(pj::TGzQueryJob::K8ClassID, pj::jm_GzQuery_Open, AnswerGzQuery);
const platform::TBuiltInAnswerRegistrar kGzFmCheckAnswer(pj::TGzFmCheckJob::K8ClassID, pj::jm_GzFmCheck_Check,
                                                         AnswerGzFmCheck);
const platform::TBuiltInAnswerRegistrar kGzPayOffLoadAnswer(pj::TGzPayOffMngJob::K8ClassID, pj::jm_GzPayOff_Load,
                                                            AnswerGzPayOffText);
const platform::TBuiltInAnswerRegistrar kGzPayOffSaveAnswer(pj::TGzPayOffMngJob::K8ClassID, pj::jm_GzPayOff_Save,
                                                            AnswerGzPayOffSave);
const platform::TBuiltInAnswerRegistrar kGzPayOffCopyAnswer(pj::TGzPayOffMngJob::K8ClassID, pj::jm_GzPayOff_Copy,
                                                            AnswerGzPayOffText);
const platform::TBuiltInAnswerRegistrar kGzLbChangeAnswer(pj::TGzGzLbChangeJob::K8ClassID, pj::jm_GzGzLbChange,
                                                          AnswerGzLbChange);

}  // namespace

}  // namespace payroll_client
