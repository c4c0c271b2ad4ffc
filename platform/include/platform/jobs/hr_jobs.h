// hr_jobs: the personnel jobs run by the personnel service, as the personnel
// client and the personnel models send them (units K8_job_hrbase and
// K8_job_batch of the outside job package), and the two typed-call records
// of the personnel service.
//
// Callers add a job with its method to a request for the personnel service,
// fill the record, execute and read the answer in place:
//
//     platform::IQELRequest request(platform::hr_jobs::HrServiceID);
//     auto& job = request.Add<platform::hr_jobs::TExcuteSqlJob>(platform::hr_jobs::jm_ExcuteSql_Open);
//     job.Data.SqlText = "Select Rwid,Orgguid From JC_BM";
//     request.Execute();
//     if (job.Data.Success && job.RecordSet()) ...
//
// Inserts that need a new row identifier (TExcuteSqlJob method 2) carry the
// literal placeholder "%d" where the row identifier goes; the service puts a
// new identifier there (RunSqlAnswer with NewRowIDs, platform/local/sqlanswer.h,
// which also holds the placeholder's helpers HasRwIDPlaceholder and
// ReplaceRwIDPlaceholder).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/remote/job.h"
#include "platform/core/record.h"

namespace platform::hr_jobs {

// The personnel service of the application server.
inline constexpr uint32_t HrServiceID = 0x12750010;

// Node types of the organisation.
inline constexpr int16_t NodeTypeCorp = 4062;  // company
inline constexpr int16_t NodeTypeDept = 4063;  // department

// The empty GUID: the parent of a top unit.
inline constexpr const char* EmptyGuidStr = "{00000000-0000-0000-0000-000000000000}";

// ---- TExcuteSqlJob ---------------------------------------------------------------------

enum TExcuteSqlJobMethod : int32_t {
    jm_ExcuteSql_Exec = 0,    // SqlText: one statement or several; answers Success
    jm_ExcuteSql_Open = 1,    // SqlText: a select; answers Success and the record set
    jm_ExcuteSql_Insert = 2,  // TableName; one TSqlsJobItem per INSERT carrying "%d"
};

struct TSqlsJobItemData {
    std::string Sql;
};
K8_RECORD(TSqlsJobItemData, Sql);

// One statement of an insert job.
class TSqlsJobItem : public TQELRecordObj<TQELCollectionItem, TSqlsJobItemData> {
public:
    K8_CLASS(TSqlsJobItem, 0x12750101);
    void SetSql(std::string sql) { Data.Sql = std::move(sql); }
    const std::string& Sql() const { return Data.Sql; }
};

struct TExcuteSqlJobData {
    std::string SqlText;
    std::string TableName;
    bool Success = false;
};
K8_RECORD(TExcuteSqlJobData, SqlText, TableName, Success);

// Runs SQL on the personnel database; the record set of a select comes back
// as the job's record set (RecordSet()).
class TExcuteSqlJob : public TQELRecordObj<TQELRecordSetJob, TExcuteSqlJobData> {
public:
    K8_JOB(TExcuteSqlJob, 0x12750102, TExcuteSqlJobMethod, TSqlsJobItem);
    // A new item holding the statement, at the end.
    TSqlsJobItem& AddSql(std::string sql);
};

// ---- organisation and employees -------------------------------------------------------------

enum TQueryOrgJobMethod : int32_t {
    jm_QueryOrg_Load = 1,  // answers Found and the JC_BM rows as the record set
};

struct TQueryOrgJobData {
    bool Found = false;
};
K8_RECORD(TQueryOrgJobData, Found);

// The organisation rows (JC_BM): at least OrgGuid, OrgParent, StdCode,
// StdName, NodeTypeId and PrntCode.
class TQueryOrgJob : public TQELRecordObj<TQELRecordSetJob, TQueryOrgJobData> {
public:
    K8_JOB(TQueryOrgJob, 0x12750103, TQueryOrgJobMethod);
};

enum TQueryEmpJobMethod : int32_t {
    jm_QueryEmp_Load = 0,
};

struct TQueryEmpJobData {
    std::string DeptGuids;    // quoted department GUIDs, comma-separated, or one GUID
    std::string EmpCondition; // "Hr_EmpType.StdCode Like '01%'", "EmpGuid In (...)"
    std::string OrderField;   // "EmpOrderInDept", "CorpGuid"
    std::string SortField;    // "CorpName", "DeptName", "EmpName"
    bool DeptFlag = false;    // set for department lists
};
K8_RECORD(TQueryEmpJobData, DeptGuids, EmpCondition, OrderField, SortField, DeptFlag);

// Employees; the record set's columns by position: 0 company name,
// 1 employee GUID, 2 department name, 3 employee name, 4 department GUID,
// 5 and later extra columns.
class TQueryEmpJob : public TQELRecordObj<TQELRecordSetJob, TQueryEmpJobData> {
public:
    K8_JOB(TQueryEmpJob, 0x12750104, TQueryEmpJobMethod);
};
inline constexpr int EmpColCorpName = 0;
inline constexpr int EmpColEmpGuid = 1;
inline constexpr int EmpColDeptName = 2;
inline constexpr int EmpColEmpName = 3;
inline constexpr int EmpColDeptGuid = 4;
inline constexpr int EmpColFirstExtra = 5;

enum TSetOrgDataJobMethod : int32_t {
    jm_SetOrgData_New = 0,
    jm_SetOrgData_Modify = 1,
    jm_SetOrgData_Delete = 2,  // OrgGuid alone
};

struct TSetOrgDataJobData {
    int16_t NodeTypeId = 0;        // NodeTypeCorp or NodeTypeDept
    std::string PrntCode;          // PrntCode of the selected node (new only)
    std::string StdName;
    std::string StdCode;
    int32_t Level = 0;             // selected node's level from 1, negated for a leaf; 0 without selection
    std::string OrgGuid;
    std::string OrgParent;
    std::string OldParent;         // former parent GUID (modify only)
    std::string Remark;
    // companies only
    std::string CorpCode;
    std::string Principal;
    std::string HrPrincipal;
    std::string HrSoftPrincipal;
    std::string Address;
    std::string Telephone;
    std::string Fax;
    int32_t AreaId = -1;           // code row IDs; -1 none
    int32_t TaxAreaId = -1;
    int32_t EconomyCodeId = -1;
    int32_t ScaleId = -1;
    int32_t EconomicTypeId = -1;
    int32_t WorkEfficiencyId = -1;
    std::string FoundYear;         // only when typed
    std::string IndustryCategory;
    std::string SuperiorUnit;
    bool Result = false;
};
K8_RECORD(TSetOrgDataJobData, NodeTypeId, PrntCode, StdName, StdCode, Level, OrgGuid, OrgParent, OldParent, Remark,
          CorpCode, Principal, HrPrincipal, HrSoftPrincipal, Address, Telephone, Fax, AreaId, TaxAreaId, EconomyCodeId,
          ScaleId, EconomicTypeId, WorkEfficiencyId, FoundYear, IndustryCategory, SuperiorUnit, Result);

// Adds, modifies or deletes an organisation unit.
class TSetOrgDataJob : public TQELRecordObj<TQELJob, TSetOrgDataJobData> {
public:
    K8_JOB(TSetOrgDataJob, 0x12750105, TSetOrgDataJobMethod);
};

enum TInsertEmpWorkExpJobMethod : int32_t {
    jm_InsertEmpWorkExp_LeaveCompany = 0,  // EmpGuid, CompanyName
    jm_InsertEmpWorkExp_Redeploy = 1,      // EmpGuid, former department, duty, position, state; ChangeTime
};

struct TInsertEmpWorkExpJobData {
    std::string EmpGuid;
    std::string CompanyName;   // the company left
    std::string OldDeptGuid;
    std::string OldDuty;
    int32_t OldPositionId = 0;
    int32_t OldStateId = -1;   // -1 when not found
    TDateTime ChangeTime = 0;  // now
};
K8_RECORD(TInsertEmpWorkExpJobData, EmpGuid, CompanyName, OldDeptGuid, OldDuty, OldPositionId, OldStateId, ChangeTime);

// Writes a line of the employee's work experience.
class TInsertEmpWorkExpJob : public TQELRecordObj<TQELJob, TInsertEmpWorkExpJobData> {
public:
    K8_JOB(TInsertEmpWorkExpJob, 0x12750106, TInsertEmpWorkExpJobMethod);
};

// ---- batch operations --------------------------------------------------------------------

// One changed column of a batch update.
struct TFieldInfo {
    int32_t ColumnID = 0;
    std::string ColumnName;
    uint8_t DataType = 0;  // TQELDataType
    Variant Value;
};
K8_RECORD(TFieldInfo, ColumnID, ColumnName, DataType, Value);

enum TBatchThingJobMethod : int32_t {
    jm_BatchThing_Fetch = 0,   // TableId, SqlText = condition; answers the rows as items
    jm_BatchThing_Update = 1,  // TableId, EmpGuids, SqlText = update ending " Where RwID in( " ids ")", RwIDs,
                               // RelatedUpdate, RelatedTables, FieldInfos
    jm_BatchThing_Add = 2,     // TableId, EmpGuids; answers the new row IDs in RwIDs
    jm_BatchThing_Delete = 3,  // TableId, SqlText = "RwID In(" ids ")", RwIDs
};

struct TBatchThingJobData {
    int32_t TableId = 0;
    std::string EmpGuids;       // quoted, comma-separated
    std::string SqlText;        // condition or update statement (see the methods)
    std::string RwIDs;          // comma-separated row IDs
    bool RelatedUpdate = false; // the update also touches related tables
    std::string RelatedTables;
    std::vector<TFieldInfo> FieldInfos;
};
K8_RECORD(TBatchThingJobData, TableId, EmpGuids, SqlText, RwIDs, RelatedUpdate, RelatedTables, FieldInfos);

// Reads and writes rows of one personnel table for many employees; the rows
// travel as the job's items (rows of that table).
class TBatchThingJob : public TQELRecordObj<TQELJob, TBatchThingJobData> {
public:
    K8_JOB(TBatchThingJob, 0x12750107, TBatchThingJobMethod);
    void AppendFieldArr(const TFieldInfo& info) { Data.FieldInfos.push_back(info); }
    int GetFieldInfoArrLength() const { return int(Data.FieldInfos.size()); }
};

// ---- typed calls of the personnel service -------------------------------------------------------

// The row ID of an employee's basic-information bill.
struct TGetBaseEmplInfoBillRwIDByEmplGuidRec {
    std::string EmpGuid;  // as an SQL GUID literal of the connection's dialect
    int32_t RwID = 0;     // answer; 0 when the employee has none
};
K8_RECORD(TGetBaseEmplInfoBillRwIDByEmplGuidRec, EmpGuid, RwID);

// The bills of the given bill models; sent to HrServiceID with flag 3, it
// answers record sets of RwID and BillName.
struct TGetEmplInfoBillList {
    std::string BillModels;  // "(" bill-model numbers ")"
};
K8_RECORD(TGetEmplInfoBillList, BillModels);

}  // namespace platform::hr_jobs
