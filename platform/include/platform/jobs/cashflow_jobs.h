// cashflow_jobs: the cash-flow module's SQL job, as the cash-flow engine
// sends it. One job carries one statement (SetSingleSQL) or a list of
// statements (ClearSQLList, then AddOneSQL per statement) that the service
// runs in order, in one transaction; an insert that holds the placeholder
// "%d" in its row-identifier position gets a new row identifier of its table
// there. The answer carries the rows of a select as the job's record set and,
// after a single insert, the identifier given (NewRwID).
//
//     platform::IQELRequest request(platform::cashflow_jobs::XJLLServiceID, 0, 3);
//     auto& job = request.Add<platform::cashflow_jobs::TK8_XJLL_Job>(platform::cashflow_jobs::jm_XJLL_Execute);
//     job.SetSingleSQL("Select Max(ViewOrder) From JC_XJXM");
//     request.Execute();                     // a failure arrives as EQELException
//     Variant maxLine = job.FirstValue();
//
// The service side is the built-in answer (platform/local/sqlanswer.h runs
// the texts on the embedded database).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/record.h"
#include "platform/remote/job.h"

namespace platform::cashflow_jobs {

// The cash-flow module's service of the application server.
inline constexpr uint32_t XJLLServiceID = 0x11e20010;

enum TK8_XJLL_JobMethod : int32_t {
    jm_XJLL_Execute = 0,  // the single text, or the list in order
};

struct TK8_XJLL_JobData {
    bool IsList = false;              // the list is sent, not the single text
    std::string SingleSQL;
    std::vector<std::string> SQLList;
    int32_t NewRwID = 0;              // answer: the row identifier a single insert got
};
K8_RECORD(TK8_XJLL_JobData, IsList, SingleSQL, SQLList, NewRwID);

class TK8_XJLL_Job : public TQELRecordObj<TQELRecordSetJob, TK8_XJLL_JobData> {
public:
    K8_JOB(TK8_XJLL_Job, 0x11e30001, TK8_XJLL_JobMethod);

    // One statement; replaces a list given before.
    void SetSingleSQL(std::string sql);
    // Empties the list and switches the job to it.
    void ClearSQLList();
    // Appends a statement to the list.
    void AddOneSQL(std::string sql);
    // The list at once, replacing what the job held.
    void SetSQLList(std::vector<std::string> list);
    // Hands the list over, leaving the job's empty.
    std::vector<std::string> TakeSQLList();
    // Forgets the answer of the previous execution (record sets, new row
    // identifier) before the job is sent again.
    void ResetJobStatue();

    int32_t GetNewRwID() const { return Data.NewRwID; }
    // The texts the job carries, in order.
    std::vector<std::string> Texts() const;
};

// The account cash-flow settings: method 0 loads, into the answer's record
// set, every account of the year (ZTYear) with the account table's columns;
// method 1 stores the cash-flow settings (XJLLSX, JFXJXMID, DFXJXMID,
// TSXJXMID, XJLLRemark) of the account rows carried as the job's items and,
// with PassToSub, gives the same settings to every account below them.
// The service side lies outside: tests answer it with a fake service, the
// shell with a service fixture.
enum TK8_XJLLKMSET_JobMethod : int32_t {
    jm_XJLLKMSET_Load = 0,
    jm_XJLLKMSET_Save = 1,
};

struct TK8_XJLLKMSET_JobData {
    int32_t ZTYear = 0;
    bool PassToSub = false;
};
K8_RECORD(TK8_XJLLKMSET_JobData, ZTYear, PassToSub);

class TK8_XJLLKMSET_Job : public TQELRecordObj<TQELRecordSetJob, TK8_XJLLKMSET_JobData> {
public:
    K8_JOB(TK8_XJLLKMSET_Job, 0x11e30002, TK8_XJLLKMSET_JobMethod);
};

}  // namespace platform::cashflow_jobs
