// payroll_jobs: the payroll jobs run by the payroll service (unit
// K8_job_gzmng of the outside job package), the platform's wage-category
// table (table label 69125, row class TK8CacheItemGz_GzLB) and
// ReplaceSysTemFunc, which puts a category's values into payroll SQL.
//
// Callers add a job with a method to a request for the payroll service,
// fill the record, execute and read the answer; a failing job raises the
// platform's message exception:
//
//     platform::IQELRequest request(platform::payroll_jobs::GzServiceID);
//     auto& job = request.Add<platform::payroll_jobs::TGzQueryJob>(platform::payroll_jobs::jm_GzQuery_Open);
//     job.Data.SqlText = platform::payroll_jobs::ReplaceSysTemFunc(sql, category);
//     request.Execute();
//     auto rs = job.RecordSet();          // "RS": the job's result record set
//
// Row collections travel as the jobs' items (category rows, wage-item rows,
// voucher template lines); result rows come back as the record set, which
// the caller loads into the table label named at the job.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/remote/job.h"
#include "platform/core/record.h"
#include "platform/data/tabledesc.h"

namespace platform {
class TQELCacheItem;
}

namespace platform::payroll_jobs {

// The payroll service of the application server.
inline constexpr uint32_t GzServiceID = 0x12410011;

// ---- the wage-category table -----------------------------------------------------------

inline constexpr uint32_t tbl_Gz_GzLB = 69125;  // Gz_GzLB: wage categories

// Column IDs of Gz_GzLB.
enum TGzLbColumn : int16_t {
    gzlbRwID = 1,
    gzlbStdCode = 6,
    gzlbStdName = 8,
    gzlbDkMoney = 33,       // deduction amount (the tax deduction base)
    gzlbStartYear = 34,
    gzlbStartPeriod = 35,
    gzlbGzYear = 36,        // current year
    gzlbGzPeriod = 37,      // current period
    gzlbGzSerialNo = 38,    // current pay-off number; 0 when the category pays once a month
    gzlbPeriodCount = 39,   // periods per year, 12 or 13
    gzlbRemark = 40,
    gzlbIsTaxAgency = 41,   // "代扣税金"
    gzlbIsBankAgency = 42,  // "银行代发"
    gzlbIsMultiPay = 43,    // "一月多发": several pay-offs a month
    gzlbIsCorpPayAll = 44,  // "公司全部代发"
};

// ---- the other payroll tables ---------------------------------------------------------------

inline constexpr uint32_t tbl_Gz_SalaryDetail = 69120;   // Gz_SalaryDetail: pay-off rows (SQL alias P)
inline constexpr uint32_t tbl_Gz_EmployeeInfo = 69121;   // Gz_EmployeeInfo: payroll employees (alias E)
inline constexpr uint32_t tbl_Gz_FieldSet = 69122;       // Gz_FieldSet: wage items of the categories
inline constexpr uint32_t tbl_Gz_TaxRate = 66091;        // Gz_TaxRate: wage tax rates (base data)
inline constexpr uint32_t tbl_Gz_SalarySum = 69123;      // Gz_SalarySum: a period's pay-offs summed per employee
inline constexpr uint32_t tbl_Gz_PayOffRec = 69127;      // Gz_PayOffRec: the pay-offs made (one row a pay run)
inline constexpr uint32_t tbl_Gz_BankScheme = 69128;     // Gz_BankExportScheme: bank export schemes (0x10E08)
inline constexpr uint32_t tbl_Gz_CertType = 66067;       // Gz_CertType: kinds of identity papers (base data)
inline constexpr uint32_t tbl_Gz_CreatePzMain = 69129;   // Gz_CreatePzMain: voucher templates (0x10E09)
inline constexpr uint32_t tbl_Gz_CreatePzItem = 69130;   // Gz_CreatePzItem: voucher template lines (0x10E0A)

// Column IDs of Gz_SalaryDetail. The wage-item columns F1..F40 have the IDs
// gzsdFirstItem .. gzsdFirstItem + 39.
enum TGzSalaryDetailColumn : int16_t {
    gzsdRwID = 1,
    gzsdGzLbID = 2,
    gzsdEmployeeID = 3,     // Gz_EmployeeInfo.RwID
    gzsdEmployeeNum = 4,    // "人数"
    gzsdGzYear = 5,
    gzsdGzPeriod = 6,
    gzsdGzSerialNo = 7,
    gzsdBMID = 8,           // the employee's department when the pay-off was made
    gzsdSumOfShouldPayOff = 33,  // "应发合计"
    gzsdSumOfRealPayOff = 34,    // "实发合计"
    gzsdTax = 35,           // "代扣税": the tax the pay-off withholds
    gzsdFirstItem = 41,
};
inline constexpr int GzSalaryItemCount = 40;

// Column IDs of Gz_EmployeeInfo.
enum TGzEmployeeInfoColumn : int16_t {
    gzemRwID = 1,
    gzemGzLbID = 2,
    gzemEmpGuid = 3,
    gzemEmployeeCode = 6,
    gzemEmployeeName = 8,
    gzemBMID = 10,          // department (JC_BM)
    gzemBankID = 11,
    gzemBankAccount = 12,
    gzemIDCardNum = 13,
    gzemMobile = 14,
    gzemInputTime = 15,     // when the row was entered
    gzemIsStopPay = 16,
    gzemIsBandH = 17,       // set for an employee who no longer takes part in pay-offs
    gzemSexID = 18,
    gzemCertTypeID = 38,    // the kind of identity paper (Gz_CertType)
    gzemCertType = 39,      // its name as entered; a change sets the number's length
};

// Column IDs of Gz_CertType (a kind of identity paper and the length of its numbers).
enum TGzCertTypeColumn : int16_t {
    gzctRwID = 1,
    gzctStdCode = 6,
    gzctStdName = 8,
    gzctNumLength = 33,     // characters of a number of this kind
};

// Column IDs of Gz_FieldSet (one row a wage item of a category).
enum TGzFieldSetColumn : int16_t {
    gzfsRwID = 1,
    gzfsGzLbID = 2,
    gzfsFieldName = 3,      // the Gz_SalaryDetail column
    gzfsFieldCaption = 4,
    gzfsDataType = 5,       // TQELDataType of the column
    gzfsColumnID = 6,       // the column's ID in Gz_SalaryDetail
    gzfsIsStart = 7,        // in use
    gzfsIsVisible = 8,      // offered to users
    gzfsIsLocked = 9,
    gzfsOrderNo = 10,
    gzfsFormula = 11,       // the formula as users see it, captions in brackets
    gzfsCondition = 12,     // the condition as users see it
    gzfsFormulaSql = 13,    // the formula with table-qualified field names
    gzfsConditionSql = 14,
    gzfsDescription = 15,   // "说明"
    gzfsIsSystem = 16,      // a fixed item of the category
    gzfsHasFormula = 17,
};

// Column IDs of Gz_PayOffRec (one row a pay-off of a category: year,
// period, pay-off number; the flag marks a pay-off that is the only one of
// its period, shown without its number).
enum TGzPayOffRecColumn : int16_t {
    gzprRwID = 1,
    gzprGzLbID = 2,
    gzprGzYear = 5,
    gzprGzPeriod = 6,
    gzprGzSerialNo = 7,
    gzprIsSinglePay = 33,
    gzprFaName = 34,        // the pay-off scheme it was made with
};

// Column IDs of Gz_BankExportScheme (a scheme of the transfer engine by its unique name).
enum TGzBankSchemeColumn : int16_t {
    gzbsRwID = 1,
    gzbsSchemeName = 6,
    gzbsRemark = 7,
    gzbsConfig = 8,
};

// Column IDs of Gz_CreatePzMain (a voucher template of a category and year).
enum TGzCreatePzMainColumn : int16_t {
    gzpmRwID = 1,
    gzpmGzLbID = 2,
    gzpmGzYear = 5,
    gzpmPzGroupID = 33,    // the ledger's voucher group
    gzpmTempName = 34,     // unique within the category
    gzpmPzGroupWord = 35,  // the group's word (凭证字)
    gzpmUserName = 36,
};

// Column IDs of Gz_CreatePzItem (a line of a voucher template).
enum TGzCreatePzItemColumn : int16_t {
    gzpiRwID = 1,
    gzpiTempID = 2,         // Gz_CreatePzMain.RwID
    gzpiGzYear = 5,
    gzpiSide = 33,          // 0 debit, 1 credit
    gzpiSummary = 34,
    gzpiKMID = 0x24,        // the account (JC_KM)
    gzpiKmCode = 37,
    gzpiKmName = 38,
    gzpiRangeText = 39,
    gzpiRangeCondition = 40,  // over the salary rows (P) and employees (E)
    gzpiItemCaption = 41,
    gzpiItemExpression = 42,  // "P." and the field name
    gzpiAmount = 43,
    gzpiRate = 44,
    gzpiHsCombID = 45,      // ZW_HsCombs.RwID, 0 for none
    gzpiHsText = 46,
    gzpiDateRule = 47,      // 0 login date, 1 first day of the period, 2 its last day
};

// The payroll tables of the platform (registered by the platform itself):
// Gz_GzLB, Gz_SalaryDetail, Gz_SalarySum (the columns of Gz_SalaryDetail,
// ShouldTaxIncome 36 and TaxRate 37),
// Gz_EmployeeInfo, Gz_FieldSet, Gz_PayOffRec, Gz_BankExportScheme, the voucher
// templates Gz_CreatePzMain and their lines Gz_CreatePzItem and the
// base data Gz_TaxRate (tax rates) and Gz_CertType (kinds of identity papers). Every database also gets the view Gz_EmView: the
// employees with their department's code (BmCode), name (BmName) and code
// path (BmPrntCode); and gz_taxInfoView: the income tax of each employee's
// period sums (Gz_SalarySum) with the category's deduction amount.
std::span<const TQELTableDef> PayrollTables();

// ---- system values of payroll SQL -----------------------------------------------------------

inline constexpr std::string_view SysFuncCurrYear = "<当前年>";
inline constexpr std::string_view SysFuncCurrPeriod = "<当前期>";
inline constexpr std::string_view SysFuncCurrSerialNo = "<当前次>";
inline constexpr std::string_view SysFuncDkMoney = "<抵扣费用>";

// text with every "<当前年>", "<当前期>", "<当前次>" and "<抵扣费用>" replaced
// by the category's current year, current period, current pay-off number
// and deduction amount. Without a category the text comes back as it is; a
// row of another table raises EQELException.
std::string ReplaceSysTemFunc(std::string_view text, const TQELCacheItem* category);

// ---- jobs ------------------------------------------------------------------------------------

// Free-form payroll query: SqlText; answers the record set.
enum TGzQueryJobMethod : int32_t { jm_GzQuery_Open = 0 };
struct TGzQueryJobData {
    std::string SqlText;
};
K8_RECORD(TGzQueryJobData, SqlText);
class TGzQueryJob : public TQELRecordObj<TQELRecordSetJob, TGzQueryJobData> {
public:
    K8_JOB(TGzQueryJob, 0x12410101, TGzQueryJobMethod);
};

// Checks a formula or condition text: Result true = the text is valid.
enum TGzFmCheckJobMethod : int32_t { jm_GzFmCheck_Check = 0 };
struct TGzFmCheckJobData {
    std::string SqlText;
    bool Result = false;
    int32_t GzLbID = 0;
};
K8_RECORD(TGzFmCheckJobData, SqlText, Result, GzLbID);
class TGzFmCheckJob : public TQELRecordObj<TQELJob, TGzFmCheckJobData> {
public:
    K8_JOB(TGzFmCheckJob, 0x12410102, TGzFmCheckJobMethod);
};

// Pay-offs: load (record set), save (SqlText: the update block), new (also
// the source pay-off, the copy text and the copy-scheme name), calculate,
// copy (CopySql only).
enum TGzPayOffMngJobMethod : int32_t {
    jm_GzPayOff_Load = 0,
    jm_GzPayOff_Save = 1,
    jm_GzPayOff_New = 2,
    jm_GzPayOff_Calculate = 3,
    jm_GzPayOff_Copy = 4,
};
struct TGzPayOffMngJobData {
    int32_t GzLbID = 0;
    int32_t GzYear = 0;
    int32_t GzPeriod = 0;
    int32_t GzSerialNo = 0;
    std::string SqlText;
    int32_t SrcYear = 0;
    int32_t SrcPeriod = 0;
    int32_t SrcSerialNo = 0;
    std::string CopySql;
    std::string CopySchemeName;
};
K8_RECORD(TGzPayOffMngJobData, GzLbID, GzYear, GzPeriod, GzSerialNo, SqlText, SrcYear, SrcPeriod, SrcSerialNo, CopySql,
          CopySchemeName);
class TGzPayOffMngJob : public TQELRecordObj<TQELRecordSetJob, TGzPayOffMngJobData> {
public:
    K8_JOB(TGzPayOffMngJob, 0x12410103, TGzPayOffMngJobMethod);
};

// Wage categories: list (record set of Gz_GzLB rows), save (the row as the
// item), delete (GzLbID).
enum TGzLbInfoMngJobMethod : int32_t {
    jm_GzLbInfo_List = 0,
    jm_GzLbInfo_Save = 1,
    jm_GzLbInfo_Delete = 2,
};
struct TGzLbInfoMngJobData {
    int32_t GzLbID = 0;
};
K8_RECORD(TGzLbInfoMngJobData, GzLbID);
class TGzLbInfoMngJob : public TQELRecordObj<TQELRecordSetJob, TGzLbInfoMngJobData> {
public:
    K8_JOB(TGzLbInfoMngJob, 0x12410104, TGzLbInfoMngJobMethod);
};

// Wage items of a category: list (record set of label 69122), save (the rows
// as items), default items.
enum TGzXmSetJobMethod : int32_t {
    jm_GzXmSet_List = 0,
    jm_GzXmSet_Save = 1,
    jm_GzXmSet_Default = 2,
};
struct TGzXmSetJobData {
    int32_t GzLbID = 0;
    bool Flag1 = false;  // the data module passes both flags true, the wage-item settings both false
    bool Flag2 = false;
};
K8_RECORD(TGzXmSetJobData, GzLbID, Flag1, Flag2);
class TGzXmSetJob : public TQELRecordObj<TQELRecordSetJob, TGzXmSetJobData> {
public:
    K8_JOB(TGzXmSetJob, 0x12410105, TGzXmSetJobMethod);
};

// Whether a category has paid wages: a record set with rows = yes.
enum TGzXmInfoMngJobMethod : int32_t { jm_GzXmInfo_HasPaid = 0 };
struct TGzXmInfoMngJobData {
    int32_t GzLbID = 0;
};
K8_RECORD(TGzXmInfoMngJobData, GzLbID);
class TGzXmInfoMngJob : public TQELRecordObj<TQELRecordSetJob, TGzXmInfoMngJobData> {
public:
    K8_JOB(TGzXmInfoMngJob, 0x12410106, TGzXmInfoMngJobMethod);
};

// Payroll employees: list (record set of label 69121), import from staff.
enum TGetEmployeeInfoJobMethod : int32_t {
    jm_GetEmployeeInfo_List = 0,
    jm_GetEmployeeInfo_ImportStaff = 1,
};
struct TGetEmployeeInfoJobData {
    int32_t GzLbID = 0;
    bool Flag = false;
};
K8_RECORD(TGetEmployeeInfoJobData, GzLbID, Flag);
class TGetEmployeeInfoJob : public TQELRecordObj<TQELRecordSetJob, TGetEmployeeInfoJobData> {
public:
    K8_JOB(TGetEmployeeInfoJob, 0x12410107, TGetEmployeeInfoJobMethod);
};

// Pay-off records (record set of label 69127).
enum TGetPayOffRecInfoJobMethod : int32_t { jm_GetPayOffRec_List = 0 };
struct TGetPayOffRecInfoJobData {
    int32_t GzLbID = 0;
    int32_t GzYear = 0;    // 0: all years
    int32_t RecCount = 0;  // 20 or 0
    std::string Condition;
};
K8_RECORD(TGetPayOffRecInfoJobData, GzLbID, GzYear, RecCount, Condition);
class TGetPayOffRecInfoJob : public TQELRecordObj<TQELRecordSetJob, TGetPayOffRecInfoJobData> {
public:
    K8_JOB(TGetPayOffRecInfoJob, 0x12410108, TGetPayOffRecInfoJobMethod);
};

// Takes personnel employees into a category.
enum TGzSelEmpFromHRJobMethod : int32_t { jm_GzSelEmpFromHR_Add = 0 };
struct TGzSelEmpFromHRJobData {
    std::string EmpGuids;  // quoted EmpGuid list
    int32_t GzLbID = 0;
    int32_t GzYear = 0;
};
K8_RECORD(TGzSelEmpFromHRJobData, EmpGuids, GzLbID, GzYear);
class TGzSelEmpFromHRJob : public TQELRecordObj<TQELJob, TGzSelEmpFromHRJobData> {
public:
    K8_JOB(TGzSelEmpFromHRJob, 0x12410109, TGzSelEmpFromHRJobMethod);
};

// Personnel synchronisation: a new employee, a modified one (bank data left
// unset), deleted ones (GzLbID and the quoted EmpGuid list only).
enum TGzEmpInfoFromHrJobMethod : int32_t {
    jm_GzEmpFromHr_New = 0,
    jm_GzEmpFromHr_Modify = 1,
    jm_GzEmpFromHr_Delete = 2,
};
struct TGzEmpInfoFromHrJobData {
    int32_t GzLbID = 0;
    std::string EmployeeCode;
    std::string EmpGuids;  // quoted
    std::string EmployeeName;
    int32_t DeptID = 0;    // JC_BM.RwId
    int32_t BankID = 0;
    std::string BankAccount;
    std::string IDCardNum;
    std::string Mobile;
    int32_t SexID = 0;
    bool SalaryStop = false;
};
K8_RECORD(TGzEmpInfoFromHrJobData, GzLbID, EmployeeCode, EmpGuids, EmployeeName, DeptID, BankID, BankAccount,
          IDCardNum, Mobile, SexID, SalaryStop);
class TGzEmpInfoFromHrJob : public TQELRecordObj<TQELJob, TGzEmpInfoFromHrJobData> {
public:
    K8_JOB(TGzEmpInfoFromHrJob, 0x1241010A, TGzEmpInfoFromHrJobMethod);
};

// Renews the captions of the payroll table labels for a category.
enum TGzUpdateLabelCaptionJobMethod : int32_t { jm_GzUpdateLabelCaption = 0 };
struct TGzUpdateLabelCaptionJobData {
    int32_t GzLbID = 0;
};
K8_RECORD(TGzUpdateLabelCaptionJobData, GzLbID);
class TGzUpdateLabelCaptionJob : public TQELRecordObj<TQELJob, TGzUpdateLabelCaptionJobData> {
public:
    K8_JOB(TGzUpdateLabelCaptionJob, 0x1241010B, TGzUpdateLabelCaptionJobMethod);
};

// Month end and year end of the categories given as items (category rows).
enum TGzFinalDealJobMethod : int32_t {
    jm_GzFinalDeal_MonthEnd = 0,
    jm_GzFinalDeal_YearEnd = 1,
};
class TGzFinalDealJob : public TQELJob {
public:
    K8_JOB(TGzFinalDealJob, 0x1241010C, TGzFinalDealJobMethod);
};

// Takes a category back to an earlier period of its year.
enum TGzReverseMonthEndJobMethod : int32_t { jm_GzReverseMonthEnd = 0 };
struct TGzReverseMonthEndJobData {
    bool DeleteData = false;
    int32_t GzPeriod = 0;
    int32_t GzLbID = 0;
};
K8_RECORD(TGzReverseMonthEndJobData, DeleteData, GzPeriod, GzLbID);
class TGzReverseMonthEndJob : public TQELRecordObj<TQELJob, TGzReverseMonthEndJobData> {
public:
    K8_JOB(TGzReverseMonthEndJob, 0x1241010D, TGzReverseMonthEndJobMethod);
};

// The tax fields: a record set with one column per field name.
enum TGZGetTaxFieldsJobMethod : int32_t { jm_GzGetTaxFields = 0 };
class TGZGetTaxFieldsJob : public TQELRecordSetJob {
public:
    K8_JOB(TGZGetTaxFieldsJob, 0x1241010E, TGZGetTaxFieldsJobMethod);
};

// Bank export schemes: list (record set of label 69128), add, modify, delete.
enum TGzBankExportSchemeJobMethod : int32_t {
    jm_GzBankScheme_List = 0,
    jm_GzBankScheme_Add = 1,
    jm_GzBankScheme_Modify = 2,
    jm_GzBankScheme_Delete = 3,  // SchemeName only
};
struct TGzBankExportSchemeJobData {
    std::string SchemeName;
    std::string Config;
    std::string Remark;
};
K8_RECORD(TGzBankExportSchemeJobData, SchemeName, Config, Remark);
class TGzBankExportSchemeJob : public TQELRecordObj<TQELRecordSetJob, TGzBankExportSchemeJobData> {
public:
    K8_JOB(TGzBankExportSchemeJob, 0x1241010F, TGzBankExportSchemeJobMethod);
};

// Moves employees between categories: the update statements as one text.
enum TGzGzLbChangeJobMethod : int32_t { jm_GzGzLbChange = 0 };
struct TGzGzLbChangeJobData {
    std::string SqlText;
};
K8_RECORD(TGzGzLbChangeJobData, SqlText);
class TGzGzLbChangeJob : public TQELRecordObj<TQELJob, TGzGzLbChangeJobData> {
public:
    K8_JOB(TGzGzLbChangeJob, 0x12410110, TGzGzLbChangeJobMethod);
};

// Payroll voucher templates: list (record set of label 69129), add, modify,
// delete; the template lines travel as items.
enum TGzCreatePzJobMethod : int32_t {
    jm_GzCreatePz_List = 0,
    jm_GzCreatePz_Add = 1,
    jm_GzCreatePz_Modify = 2,
    jm_GzCreatePz_Delete = 3,
};
struct TGzCreatePzJobData {
    int32_t PzTempID = 0;   // template identifier
    int32_t PzGroupID = 0;  // voucher group
    std::string TempName;
    int32_t Flag1 = 0;      // always 0
    std::string UserName;   // current user
    int32_t Flag2 = 0;      // always 0
    int32_t GzLbID = 0;
    int32_t GzYear = 0;
};
K8_RECORD(TGzCreatePzJobData, PzTempID, PzGroupID, TempName, Flag1, UserName, Flag2, GzLbID, GzYear);
class TGzCreatePzJob : public TQELRecordObj<TQELRecordSetJob, TGzCreatePzJobData> {
public:
    K8_JOB(TGzCreatePzJob, 0x12410111, TGzCreatePzJobMethod);
};

// The lines of templates (record set of label 69130).
enum TGzCreatePzItemJobMethod : int32_t { jm_GzCreatePzItem_List = 0 };
struct TGzCreatePzItemJobData {
    std::string TempIDs;  // template identifiers joined by ";"
};
K8_RECORD(TGzCreatePzItemJobData, TempIDs);
class TGzCreatePzItemJob : public TQELRecordObj<TQELRecordSetJob, TGzCreatePzItemJobData> {
public:
    K8_JOB(TGzCreatePzItemJob, 0x12410112, TGzCreatePzItemJobMethod);
};

// Auxiliary combinations (record set of label 66560): an identifier list, or
// one identifier with SingleID 1.
enum TGzCreatePzGetHsCombsJobMethod : int32_t { jm_GzGetHsCombs = 0 };
struct TGzCreatePzGetHsCombsJobData {
    std::string IDs;
    int32_t SingleID = 0;
};
K8_RECORD(TGzCreatePzGetHsCombsJobData, IDs, SingleID);
class TGzCreatePzGetHsCombsJob : public TQELRecordObj<TQELRecordSetJob, TGzCreatePzGetHsCombsJobData> {
public:
    K8_JOB(TGzCreatePzGetHsCombsJob, 0x12410113, TGzCreatePzGetHsCombsJobMethod);
};

// The amount of a voucher line: field 0 of the record set.
enum TGzGetPzItemQuantityJobMethod : int32_t { jm_GzGetPzItemQuantity = 0 };
struct TGzGetPzItemQuantityJobData {
    int32_t GzLbID = 0;
    int32_t GzYear = 0;
    int32_t GzPeriod = 0;
    std::string Condition;
    std::string SumItem;  // the summed item expression
};
K8_RECORD(TGzGetPzItemQuantityJobData, GzLbID, GzYear, GzPeriod, Condition, SumItem);
class TGzGetPzItemQuantityJob : public TQELRecordObj<TQELRecordSetJob, TGzGetPzItemQuantityJobData> {
public:
    K8_JOB(TGzGetPzItemQuantityJob, 0x12410114, TGzGetPzItemQuantityJobMethod);
};

}  // namespace platform::payroll_jobs
