// The personnel service's SQL job answered on the embedded database inside
// the fake and fixture services: method 0 runs the statements of its text,
// method 1 answers the rows of its select, method 2 runs its items' inserts
// with a new row identifier of their table in place of "%d" (and answers
// without them). The statements
// of one job run in one transaction; a failing statement fails the job with
// the engine's message and leaves nothing behind. The typed call that finds
// an employee's basic-information bill, and the one that lists the bills of
// the personnel bill models (the stored formats of those model numbers), are
// answered the same way.
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/local/sqlanswer.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/remote/builtinanswer.h"
#include "platform/sql/recordset.h"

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
    // The texts are lent to the run, not copied again: a large import's
    // statements are many. A failed job goes back as it came; a job done
    // goes back without the statements it ran (the caller has them, and an
    // import's would be written into the answer and read back for nothing).
    std::vector<std::string> texts(size_t(sqlJob.Count()));
    const auto handBack = [&] {
        for (int i = 0; i < sqlJob.Count(); ++i)
            std::swap(texts[size_t(i)], sqlJob.ItemAs<platform::hr_jobs::TSqlsJobItem>(i).Data.Sql);
    };
    handBack();
    try {
        platform::RunSqlAnswer(platform::SqlAnswerContext(), texts, {.NewRowIDs = true});
    } catch (...) {
        handBack();
        throw;
    }
    sqlJob.Clear();
    sqlJob.Data.Success = true;
}

const platform::TBuiltInAnswerRegistrar kHrSqlExecAnswer(TExcuteSqlJob::K8ClassID, platform::hr_jobs::jm_ExcuteSql_Exec,
                                                         AnswerHrSqlExec);
const platform::TBuiltInAnswerRegistrar kHrSqlOpenAnswer(TExcuteSqlJob::K8ClassID, platform::hr_jobs::jm_ExcuteSql_Open,
                                                         AnswerHrSqlOpen);
const platform::TBuiltInAnswerRegistrar kHrSqlInsertAnswer(TExcuteSqlJob::K8ClassID,
                                                           platform::hr_jobs::jm_ExcuteSql_Insert, AnswerHrSqlInsert);

// The GUID of an SQL GUID literal of either dialect ('{...}' or
// HEXTORAW('...')); raises the message for anything else.
platform::TGUID HrGuidOfLiteral(const std::string& literal) {
    std::string text = literal;
    bool hex = false;
    if (platform::SameText(text.substr(0, 9), "HEXTORAW(") && text.size() > 10 && text.back() == ')') {
        text = text.substr(9, text.size() - 10);
        hex = true;
    }
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
    platform::TGUID guid;
    try {
        if (hex) return platform::Hex32ToGUID(text);
        if (platform::TryStringToGUID(text, guid)) return guid;
    } catch (const std::exception&) {
    }
    throw platform::EQELException("员工GUID“" + literal + "”无效。");
}

// The basic-information bill of the employee whose GUID the record carries
// as an SQL literal; 0 when there is none.
void AnswerHrBaseBillRwID(platform::hr_jobs::TGetBaseEmplInfoBillRwIDByEmplGuidRec& rec) {
    const std::string guid = platform::GUIDToString(HrGuidOfLiteral(rec.EmpGuid));
    auto rows = platform::SqlAnswerContext().Database().Query(
        "select RwID from Hr_EmpBaseInfo where EmpGuid = ? order by RwID", {platform::Variant(guid)});
    rec.RwID = rows->Eof() ? 0 : rows->Fields(0).AsInteger();
}

const platform::TBuiltInAnswerRegistrar kHrBaseBillRwIDAnswer =
    platform::TBuiltInAnswerRegistrar::ForRecord<platform::hr_jobs::TGetBaseEmplInfoBillRwIDByEmplGuidRec>(
        AnswerHrBaseBillRwID);

// The bills of the model numbers "(n,n,...)": RwID and BillName of their
// formats, by model number in the order given, then by format.
void AnswerHrBillList(platform::hr_jobs::TGetEmplInfoBillList& rec, platform::TQELSimpleCallContext& call) {
    const std::string& text = rec.BillModels;
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        throw platform::EQELException("单据模型列表“" + text + "”无效。");
    auto& rs = call.AddRecordSet();
    rs.AddField("RwID", platform::dtInteger);
    rs.AddField("BillName", platform::dtString, 60);
    size_t at = 1;
    while (at < text.size() - 1) {
        const size_t end = std::min(text.find(',', at), text.size() - 1);
        const std::string number = text.substr(at, end - at);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            throw platform::EQELException("单据模型列表“" + text + "”无效。");
        for (const auto& format : platform::BillFormatsOfModel(std::stoi(number)))
            rs.AppendRow({platform::Variant(format.RwID), platform::Variant(format.BillName)});
        at = end + 1;
    }
}

const platform::TBuiltInAnswerRegistrar kHrBillListAnswer =
    platform::TBuiltInAnswerRegistrar::ForRecord<platform::hr_jobs::TGetEmplInfoBillList>(AnswerHrBillList);

}  // namespace

}  // namespace hr_models
