// A service answered from a fixture file: the stand-in for a service of the
// application server when a person runs a screen in the shell, and for
// tests that keep their answers as data.
//
// The fixture is JSON:
//
//     {
//       "service": "0x13210001",
//       "jobs": [
//         {"class": "TYKJHJob", "method": 0,
//          "fields": {"JHText1": "计划一"},
//          "items": [{"fields": {"Kmbm": "201"}}],
//          "recordSets": [{"columns": ["XMID", {"name": "XMMC", "type": "string"}],
//                          "rows": [[1, "项目一"]]}]},
//         {"class": "TYKJHJob", "method": 3, "fail": "计划已上报。"}
//       ],
//       "calls": [
//         {"record": "TK8JHWZ", "fields": {"JHWZ": "01"}, "recordSets": [...]}
//       ]
//     }
//
// A job entry answers jobs of its class (name or "0x..." identifier) with
// its method (any method when "method" is absent; an entry with the method
// wins over one without): the fields are set by name in the job's record,
// the items replace the job's items (each item of the job's item class, or
// of "class"; rows of a table take their columns by name), the record sets
// go to a record-set job (a field given as an array of single values fills
// an array field of the record). A call entry answers typed calls of its record
// type the same way; there an array of objects fills an array of records,
// element by element ("Bills": [{"BillID": 102, "BillTag": 5}]). "fail" fails the job or call with its message. A job
// or call without an entry goes to the built-in answer of its class and
// method or record type (builtinanswer.h) when there is one, on any service
// identifier; otherwise it passes back unchanged, or, on a strict service
// (SetStrict, the shell's), fails with "夹具文件 <file> 中没有作业 <class>
// 方法 <n> 的回答。" unless the fixture names a default answer for jobs it
// does not list:
//
//     "default": {}                       (they come back as sent)
//     "default": {"fail": "未实现。"}     (they fail with the message)
//
// A job class that is not
// registered (a common base sent as itself) is matched by its name when
// the entry says "unregistered": true. A job
// entry with "times": n answers n jobs and then gives way to the next entry
// of its class and method (answers that change as a scenario goes on); a
// call entry with "times" gives way in the same way.
//
// What was received is logged (class, method, the record's fields, the items
// and the record sets as sent, and the outcome): the last requests, each
// described up to a length (Requests); LastRequestText shows the last one.
//
// An item may carry rows of its own by name and items of its own (a
// project with its bank-roll row and its child projects), filled the same
// way (remote/nestedrows.h), and the log shows them:
//
//     "items": [{"fields": {"RwID": 1}, "nested": {"BankRoll": {"XM_NCSK": 5}},
//                "items": [{"fields": {"RwID": 2}}]}]
//
// A table the rows need that no loaded package registers is declared as a
// stand-in, registered while the service is installed:
//
//     "tables": [{"id": 70425, "name": "JJ_BankRoll", "caption": "项目资金",
//                 "columns": [{"id": 1, "name": "RwID", "type": "integer"},
//                             {"id": 36, "name": "XM_NCYE", "type": "float", "caption": "年初余额"}]}]
//
// An entry may stand for the server, answering from the database the
// person works on and carrying what the server does there. It says so in
// "standIn" (required with any of the keys below; the file may carry a
// "standIn" of its own too, saying which server it stands for):
//
//     {"class": "TYKJHJob", "method": 1,
//      "standIn": "服务器保存计划并记入余额",
//      "effect": ["delete from YS_YSYE where JHID = :JHID",
//                 {"sql": "insert into YS_YSYE (JHID, Kmbm, Je) values (:JHID, :Kmbm, :Je)",
//                  "forEachItem": true}],
//      "fieldsSql": "select count(*) as JHCount from YS_YSYE where ND = :LoginYear",
//      "itemsSql": "select Kmbm, Je from YS_YSYE where JHID = :JHID",
//      "recordSets": [{"sql": "select Kmbm, sum(Je) as Je from YS_YSYE group by Kmbm"}]}
//
//   - "refuse": queries run before any effect (once, or per item sent with
//     "forEachItem"); the first whose first row holds a non-empty text
//     refuses the job with that text as the server's message (as the
//     server refuses a bill that fails an audit condition), and nothing of
//     the entry is done;
//   - "effect": statements run in order; one given as {"sql": ...,
//     "forEachItem": true} runs once for each item the job was sent with;
//     one given as {"sql": ..., "forEachElement": "Field"} runs once for
//     each element of the job's array-of-records field Field (the
//     element's fields bind first, then the job's); one given as
//     {"sql": ..., "forEachSubItem": true} runs once for each detail row
//     an item sent carries as its own items, such as a bill's lines under
//     its head (the row's fields bind first, then its item's, then the
//     job's);
//   - "fieldsSql": the first row's columns set the fields of the same names
//     of the job (or call record); no row sets none;
//   - "itemsSql" (jobs): each row becomes one item of the answer, its
//     columns setting the item's fields (a table row's columns) by name;
//     "itemClass" names the items' class (a table's row class, by name or
//     "0x..." identifier) when the job's items are rows of several tables;
//   - "subItemsSql" with "subItemClass" (jobs, beside itemsSql): run once
//     for each item itemsSql answers (its fields bound first, then the
//     job's), each row becomes one of that item's own items (a bill's
//     detail rows under its head) of class subItemClass;
//   - a record set {"sql": ...} answers the query's columns and rows;
//   - "elementsSql": {"Field": "select ..."}: each row becomes one element
//     of the array-of-records field Field, its columns setting the
//     element's fields by name (no row: an empty array).
//   - "bills": {"37": "YS_ReceAcco1", ...} (jobs whose items are bill
//     symbols, such as audits): the head table of each bill type; before
//     anything else runs, every bill the job names is checked to be stored
//     and unchanged since it was read (local/billcheck.h), else the whole
//     job is refused with "单据“<number>”已被其他用户删除，不能审核。" or
//     "…已被其他用户修改，不能审核；请重新打开单据后再操作。" as it is;
//   - "bill": {"table": "JZZF_ZJZFSQ", "rowID": "BillRwID", "rowVersion":
//     "RwVrsn", "code": "SQBH"} (jobs whose own record names one bill, by
//     the fields named): the same check of that bill in the head table
//     (a row ID of 0 is not checked; a row version of 0 only for deletion);
// Parameters ":Name" take the job's (call record's) field Name (for an
// effect run per item, the item's field first; for the reads, the first
// item the job was sent with after the job's own fields, as a submitted
// bill is answered from the tables); ":LoginYear",
// ":LoginPeriod", ":LoginDate" ("YYYY-MM-DD"), ":LoginOrgID",
// ":LoginOrgCode" and ":LoginUser" take the login's. Values are bound,
// never written into the text. The SQL is in the connection's dialect and
// runs through its compatibility layer (sql/sqlcompat.h) on the login
// context's database. All of an entry's effects and reads, and the answer
// given from them, are one transaction: when a statement fails (or the
// answer cannot be set) nothing stays written and the job fails with
// "夹具文件 <file> 第 <line> 行（作业 <class> 方法 <n>）：<message>".
//
// A malformed fixture raises EQELException naming the file, the line and
// the field.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/remote/service.h"

namespace platform {

class TFixtureService : public IQELService {
public:
    // Reads a fixture; sourceName names it in errors. serviceID 0 takes the
    // fixture's "service".
    static std::unique_ptr<TFixtureService> FromText(std::string_view json, const std::string& sourceName,
                                                     uint32_t serviceID = 0);
    static std::unique_ptr<TFixtureService> FromFile(const std::string& path, uint32_t serviceID = 0);
    ~TFixtureService() override;

    uint32_t ServiceID() const { return id_; }
    // Strict: a job no entry, no default and no built-in answer answers
    // fails instead of passing back unchanged.
    void SetStrict(bool strict) { strict_ = strict; }
    bool Strict() const { return strict_; }
    const std::string& Source() const { return source_; }
    // The file's "standIn" ("" when it has none).
    const std::string& StandIn() const { return standIn_; }

    // Registers the service under its identifier. Raises EQELException when
    // another service (a built-in one, or another fixture) holds it: a
    // fixture never replaces a service silently.
    void Install();
    // Leaves the registration (also on destruction).
    void Uninstall();
    bool Installed() const { return installed_; }

    struct TRequestLog {
        std::string Kind;   // "job" or "call"
        std::string Class;  // job class name or record type
        int32_t Method = 0; // jobs
        std::string Sent;   // fields and items as sent, one "name=value" a line
        bool Failed = false;
        std::string Message;
    };
    // The last kKeptRequests requests, the oldest first; each one's Sent
    // describes at most kSentBytes of what came (a longer request says where
    // it was cut), so that a long-running console keeps a bounded record.
    static constexpr size_t kKeptRequests = 200;
    static constexpr size_t kSentBytes = 16 * 1024;
    const std::deque<TRequestLog>& Requests() const { return log_; }
    // The last request as text ("" when none).
    std::string LastRequestText() const;
    void ClearRequests() { log_.clear(); }

    void ExecuteJob(TQELJob& job, const TQELRequestInfo& request) override;
    void ExecuteSimpleCall(TQELSimpleCallContext& call) override;

    struct Entry;
    struct StandInTables;

private:
    TFixtureService();
    const Entry* FindJobEntry(const TQELJob& job) const;
    // Runs an answer (an entry's or the built-in one), noting its failure in
    // the last log entry.
    void RunLogged(const std::function<void()>& answer);

    uint32_t id_ = 0;
    std::string source_;
    std::string standIn_;
    std::vector<std::unique_ptr<Entry>> jobs_;
    std::vector<std::unique_ptr<Entry>> calls_;
    std::unique_ptr<Entry> defaultJob_;  // "default": the answer of jobs no entry lists
    bool strict_ = false;
    std::shared_ptr<StandInTables> standIns_;  // "tables": registered while installed
    void Log(TRequestLog log);
    std::deque<TRequestLog> log_;
    bool installed_ = false;
};

// The fields of every record an object declares, one "name=value" a line
// (the request log's form).
std::string DescribeDeclaredFields(TQELParameterObj& object, const std::string& indent = "");

}  // namespace platform
