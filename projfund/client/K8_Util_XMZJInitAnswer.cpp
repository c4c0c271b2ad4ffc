// Stand-in of the project-funds service for the opening balances of the
// projects (项目资金初始), answered on the embedded database where no service
// answers the job itself: a load gives the project tree (parents before
// their children) with each project's bank-roll row of the login year; a
// save writes the bank-roll row of every project of the tree for that year,
// all in one transaction.
#include "K8_Job_XMZJBill.h"
#include "K8_Const_XMZJ.h"
#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/local/sqlanswer.h"
#include "platform/remote/builtinanswer.h"
#include "platform/sql/sqldb.h"

namespace projfund_client {

namespace {

using projfund_jobs::TK8XMZJInitJob;
using projfund_jobs::TK8XMZJInitPjt;

const platform::TQELDBTableLabel& XMZJInitLabel(uint32_t tableID) {
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(tableID);
    if (!label) platform::RaiseMsgToUI("请加载项目资金服务");
    return *label;
}

void LoadXMZJInit(TK8XMZJInitJob& job) {
    platform::TSqlDatabase& db = platform::SqlAnswerContext().Database();
    // the path "|1|7|" of a project holds one bar more than its depth: the
    // shorter paths (the parents) come first
    platform::IQELRecordSet projects = db.Query(
        "select * from JC_Project order by length(PrntCode) - length(replace(PrntCode, '|', '')), StdCode");
    platform::IQELRecordSet money =
        db.Query("select * from JJ_BankRoll where ZtYear = ? order by RwID", {platform::Variant(job.Data.Year)});
    job.Clear();
    projfund_jobs::TK8XMZJTreeBuilder builder(&job);
    builder.BuildProjectTree(projects.get(), &XMZJInitLabel(projfund_jobs::tbl_JC_Project));
    builder.BuildProjectsMoney(money.get(), &XMZJInitLabel(projfund_jobs::tbl_JJ_BankRoll));
}

void SaveXMZJInitProject(platform::TSqlDatabase& db, int32_t year, const TK8XMZJInitPjt& project) {
    platform::TK8CacheItem& row = project.BankRoll();
    auto amount = [&](const char* name) { return platform::Variant(row.FieldByName(name).AsFloat()); };
    db.Execute("delete from JJ_BankRoll where ProjectID = ? and ZtYear = ?",
               {platform::Variant(project.RwID()), platform::Variant(year)});
    db.Execute("insert into JJ_BankRoll (RwID, ZtYear, ProjectID, ProjectCode, ProjectName, Remark, XM_NCYE, XM_NCSK,"
               " XM_NCFK, XM_JF, XM_DF, XM_YE, XM_Other) select coalesce(max(RwID), 0) + 1, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
               " ?, ?, ? from JJ_BankRoll",
               {platform::Variant(year), platform::Variant(project.RwID()), platform::Variant(project.StdCode()),
                platform::Variant(project.StdName()), platform::Variant(row.FieldByName("Remark").AsString()),
                amount("XM_NCYE"), amount("XM_NCSK"), amount("XM_NCFK"), amount("XM_JF"), amount("XM_DF"),
                amount("XM_YE"), amount("XM_Other")});
    for (int i = 0; i < project.Count(); ++i) SaveXMZJInitProject(db, year, project.GetItems(i));
}

void AnswerXMZJInit(platform::TQELJob& job, const platform::TQELRequestInfo&) {
    auto& init = dynamic_cast<TK8XMZJInitJob&>(job);
    if (init.Method() == projfund_jobs::jm_it_GetDBDatas) return LoadXMZJInit(init);
    platform::TSqlDatabase& db = platform::SqlAnswerContext().Database();
    platform::TSqlDatabase::Transaction transaction(db);
    for (int i = 0; i < init.Count(); ++i) SaveXMZJInitProject(db, init.Data.Year, init.GetItems(i));
    transaction.Commit();
}

const platform::TBuiltInAnswerRegistrar kXMZJInitLoadAnswer(TK8XMZJInitJob::K8ClassID, projfund_jobs::jm_it_GetDBDatas,
                                                            AnswerXMZJInit);
const platform::TBuiltInAnswerRegistrar kXMZJInitSaveAnswer(TK8XMZJInitJob::K8ClassID,
                                                            projfund_jobs::jm_it_AlterDBDatas, AnswerXMZJInit);

}  // namespace

}  // namespace projfund_client
