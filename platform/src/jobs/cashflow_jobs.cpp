/*
 * Holds a cash flow job's SQL either as one text or as a list; Data.IsList says which of the two
 * counts.
 */
#include "platform/jobs/cashflow_jobs.h"

#include "platform/remote/service.h"

namespace platform::cashflow_jobs {

void TK8_XJLL_Job::SetSingleSQL(std::string sql) {
    Data.IsList = false;
    Data.SQLList.clear();
    Data.SingleSQL = std::move(sql);
}

// Leaves list mode on, so Texts then returns no statement rather than one empty text.
void TK8_XJLL_Job::ClearSQLList() {
    Data.IsList = true;
    Data.SingleSQL.clear();
    Data.SQLList.clear();
}

void TK8_XJLL_Job::AddOneSQL(std::string sql) {
    Data.IsList = true;
    Data.SQLList.push_back(std::move(sql));
}

void TK8_XJLL_Job::SetSQLList(std::vector<std::string> list) {
    Data.IsList = true;
    Data.SingleSQL.clear();
    Data.SQLList = std::move(list);
}

// The clear is needed because a moved-from vector has unspecified content. The mode stays as it
// was.
std::vector<std::string> TK8_XJLL_Job::TakeSQLList() {
    std::vector<std::string> list = std::move(Data.SQLList);
    Data.SQLList.clear();
    return list;
}

// The statements are kept.
void TK8_XJLL_Job::ResetJobStatue() {
    ClearRecordSets();
    Data.NewRwID = 0;
}

std::vector<std::string> TK8_XJLL_Job::Texts() const {
    if (Data.IsList) return Data.SQLList;
    return {Data.SingleSQL};
}

K8_REGISTER_CLASSES(TK8_XJLL_Job, TK8_XJLLKMSET_Job);

// The record declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8_XJLL_JobData, TK8_XJLLKMSET_JobData);

namespace {
const TServiceCaption kXJLLServiceCaption(XJLLServiceID, "现金流量表");
}  // namespace

}  // namespace platform::cashflow_jobs
