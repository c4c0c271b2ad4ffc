// receivables_jobs: what the receivables client and the receivables bill
// models send to the receivables service (0x11810001) and read back: the
// module's options object TRCVSystemInfo, the audit, note-audit, bill-handle,
// detail-query, credit-rights and bill-edit jobs, the bill-edit atom, the
// bill-query and middle-voucher conditions, the view data, the default-view
// field lists, and the receivables tables (0x10300 to 0x10316) with their
// row classes (TK8CacheItemYS_ReceAcco1, ...), registered for the service.
//
//     platform::IQELRequest request(platform::receivables_jobs::RcvServiceID);
//     auto& job = request.Add<platform::receivables_jobs::TBillAuditJob>(platform::receivables_jobs::jm_BillAudit_Audit);
//     job.AddSymbol(platform::receivables_jobs::RcvServiceID, 37, rowID);
//     job.Data.AuditKind = 3;
//     request.Execute();                     // a refusal raises the message exception
//
// Class identifiers of this package (package code 0x1181):
//
//   0x11810101 TRCVSystemInfo            0x11810108 TYSReceivablesBillEditAtom
//   0x11810102 TBillAuditJob             0x11810109 TRcvBillQueryBillCondition
//   0x11810103 TNoteAuditJob             0x1181010a TReceivalbesViewData
//   0x11810104 TReceivablesBillHandleJob 0x1181010b TRcvMiddlePzQueryCondition
//   0x11810105 TYSDetailsQueryJob        0x1181010c TRcvQueryBillForCAVCondition
//   0x11810106 TQueryCreditRightJob      0x1181010d TUnCAVJob
//   0x11810107 TReceivalbesBillEditJob   0x1181010e TCAVCourseJob
//                                        0x1181010f TAdvCAVRcvJob
//                                        0x11810110 TKeepAccountsWithBillJob
//                                        0x11810111 TDunLetterTemplateJob
//                                        0x11810112 TRcvZlAnalyzeCondition
//                                        0x11810113 TRCVZlAnalyzeJob
//                                        0x11810114 TYSBadDebtJTMainJob
//                                        0x11810115 TYSKMDjJob
//                                        0x11810116 TYSBadDebtOccurJob
//                                        0x11810117 TKeepAccounts
//                                        0x11810118 TKeepAccountsJob
//                                        0x11810119 TYSBadDebtRetractJob
//   0x11811001 and up: the table labels and rows (label = row class - 1)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/filter.h"
#include "platform/core/record.h"
#include "platform/data/tabledesc.h"
#include "platform/ledgerops/audit.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/condition.h"
#include "platform/ledgerops/views.h"
#include "platform/remote/job.h"

namespace platform {
class IQELRequest;
}

namespace platform::receivables_jobs {

// The receivables service of the application server.
inline constexpr uint32_t RcvServiceID = 0x11810001;

// ---- bill types ------------------------------------------------------------------------

enum TRCVBillType : int32_t {
    rbtContract = 36,           // 合同
    rbtReceivables = 37,        // 应收款单
    rbtOtherReceivables = 38,   // 其他应收款单
    rbtGathering = 39,          // 收款单
    rbtPreGathering = 40,       // 预收款单
    rbtRefundment = 41,         // 退款单
    rbtNote = 42,               // 应收票据
    rbtBadDebtCancel = 44,      // 坏账核销
    rbtBadDebtRecover = 45,     // 坏账收回
};

// ---- the module's options --------------------------------------------------------------

// Option store key of the receivables options: information type 260, key "401".
inline constexpr int32_t RcvOptInfoType = 260;
inline constexpr const char* RcvOptKey = "401";
inline constexpr const char* RcvOptCaption = "应收系统选项";

struct TRCVSystemInfoData {
    bool PeriodSyncGL = true;          // 应收系统的会计期，同总帐系统同步
    bool AuditMakerSame = true;        // 单据审核，单据制单可以是同一人
    uint8_t Reserved = 0;
    bool ModifyOthersBill = true;      // 可以修改他人制单的单据
    bool OverLimitAlarm = false;       // 超额时，报警提示
    bool OverLimitRestrict = false;    // 超额时，限制单据录入
    bool OverdueAlarm = false;         // 超期时，报警提示
    bool OverdueRestrict = false;      // 超期时，限制单据录入
    bool PreWarning = false;           // 登录时系统自动预警提示
    int32_t PreWarningDays = 30;       // 预警天数
    int32_t BadDebtPzGroup = 0;        // 坏账处理凭证字: voucher group ID
    bool MonthEndPzCheck = false;      // 应收月结时检查单据是否生成凭证
};
K8_RECORD(TRCVSystemInfoData, PeriodSyncGL, AuditMakerSame, Reserved, ModifyOthersBill, OverLimitAlarm,
          OverLimitRestrict, OverdueAlarm, OverdueRestrict, PreWarning, PreWarningDays, BadDebtPzGroup,
          MonthEndPzCheck);

class TRCVSystemInfo : public TQELRecordObj<TQELParameterObj, TRCVSystemInfoData> {
public:
    K8_CLASS(TRCVSystemInfo, 0x11810101);
    bool GetMonthEndOption() const { return Data.MonthEndPzCheck; }
    void SetMonthEndOption(bool value) { Data.MonthEndPzCheck = value; }
    // Any of the four credit options is on.
    bool AnyCreditOption() const {
        return Data.OverLimitAlarm || Data.OverLimitRestrict || Data.OverdueAlarm || Data.OverdueRestrict;
    }
};

// ---- audits ----------------------------------------------------------------------------

// Audit kinds of the receivables bills.
enum TRcvAuditKind : uint8_t {
    rakAccountant = 0,   // 会计审核
    rakCashier = 1,      // 出纳审核
    rakSupervisor = 2,   // 主管审核
    rakOrdinary = 3,     // 审核
};

enum TBillAuditJobMethod : int32_t { jm_BillAudit_Audit = 0 };

struct TBillAuditJobData {
    uint8_t AuditKind = rakOrdinary;
    uint8_t Direction = 0;           // 0 audit, 1 cancel the audit
    TOperationRecord Operation;      // user and login date
};
K8_RECORD(TBillAuditJobData, AuditKind, Direction, Operation);

// Audits or un-audits the bills of its list (items: bill symbols).
class TBillAuditJob : public TQELRecordObj<TQELJob, TBillAuditJobData> {
public:
    K8_JOB(TBillAuditJob, 0x11810102, TBillAuditJobMethod, TBillSymbol);
    TBillSymbol& AddSymbol(uint32_t service, int32_t billType, int32_t rowID);
};

enum TNoteAuditJobMethod : int32_t { jm_NoteAudit_Audit = 0 };

struct TNoteAuditJobData {
    uint8_t Direction = 0;           // 0 audit, 1 cancel the audit
};
K8_RECORD(TNoteAuditJobData, Direction);

// Audits or un-audits notes (items: bill symbols holding the notes' row IDs).
class TNoteAuditJob : public TQELRecordObj<TQELJob, TNoteAuditJobData> {
public:
    K8_JOB(TNoteAuditJob, 0x11810103, TNoteAuditJobMethod, TBillSymbol);
};

// ---- bill handling, queries ---------------------------------------------------------------

enum TReceivablesBillHandleJobMethod : int32_t { jm_BillHandle_Discounts = 0 };

struct TReceivablesBillHandleJobData {
    std::vector<int32_t> BillIDs;    // receivables bill row IDs
};
K8_RECORD(TReceivablesBillHandleJobData, BillIDs);

// The cash-discount terms of receivables bills: the record set's fields by
// index: 0 bill row ID, 1 base date, 2 rate (percent), 3 days limit; the
// records of one bill come together.
class TReceivablesBillHandleJob : public TQELRecordObj<TQELRecordSetJob, TReceivablesBillHandleJobData> {
public:
    K8_JOB(TReceivablesBillHandleJob, 0x11810104, TReceivablesBillHandleJobMethod);
    void FillIdentifierDArray(const std::vector<int32_t>& ids) { Data.BillIDs = ids; }
};

enum TYSDetailsQueryJobMethod : int32_t { jm_YSDetails_Balance = 0 };

struct TYSDetailsQuerySetData {
    int32_t KHID = 0;                // customer row ID
    int32_t Year = 0;
    int32_t Period = 0;
    TDateTime DateFrom = 0;
    TDateTime DateTo = 0;
    int32_t CurrencyID = -1;
    int32_t KMID = -1;
    bool IncludeNotAudited = false;
};
K8_RECORD(TYSDetailsQuerySetData, KHID, Year, Period, DateFrom, DateTo, CurrencyID, KMID, IncludeNotAudited);

// The customer's balance: items are balance rows (TK8CacheItemYS_ReceivablesBalance).
class TYSDetailsQueryJob : public TQELRecordObj<TQELJob, TYSDetailsQuerySetData> {
public:
    K8_JOB(TYSDetailsQueryJob, 0x11810105, TYSDetailsQueryJobMethod);
};

enum TQueryCreditRightJobMethod : int32_t { jm_CreditRight_PreWarning = 0 };

struct TQueryCreditRightJobData {
    int32_t Days = 0;                // sent: the pre-warning days; answered: how many bills fall due in them
};
K8_RECORD(TQueryCreditRightJobData, Days);

class TQueryCreditRightJob : public TQELRecordObj<TQELJob, TQueryCreditRightJobData> {
public:
    K8_JOB(TQueryCreditRightJob, 0x11810106, TQueryCreditRightJobMethod);
};

enum TReceivalbesBillEditJobMethod : int32_t { jm_BillEdit_Deleted = 0 };

struct TReceivalbesBillEditJobData {
    std::string Text;                // the deleted bills' row IDs: "5,12"
};
K8_RECORD(TReceivalbesBillEditJobData, Text);

class TReceivalbesBillEditJob : public TQELRecordObj<TQELJob, TReceivalbesBillEditJobData> {
public:
    K8_JOB(TReceivalbesBillEditJob, 0x11810107, TReceivalbesBillEditJobMethod);
};

// A bill-store notice about receivables bills (mode 0): Operation 2 =
// deleted; the row IDs; the request the notice's work goes into.
class TYSReceivablesBillEditAtom : public TQELFilterAtom {
public:
    K8_CLASS(TYSReceivablesBillEditAtom, 0x11810108);
    uint8_t Operation = 0;
    std::vector<int32_t> BillIDs;
    IQELRequest* Request = nullptr;
};

// ---- conditions and views --------------------------------------------------------------------

struct TRcvBillQueryData {
    int32_t KHFrom = 0, KHTo = 0;          // customers (0: all)
    int32_t DeptFrom = 0, DeptTo = 0;
    int32_t ManFrom = 0, ManTo = 0;
    double MoneyFrom = 0, MoneyTo = 0;     // 0: no bound
    int32_t CurrencyID = 0;                // 0: all
    TDateTime DateFrom = 0, DateTo = 0;    // 0: no bound
    std::string Remark;
    uint8_t State = 1;                     // 0 fully audited, 1 not fully audited, 2 all
};
K8_RECORD(TRcvBillQueryData, KHFrom, KHTo, DeptFrom, DeptTo, ManFrom, ManTo, MoneyFrom, MoneyTo, CurrencyID,
          DateFrom, DateTo, Remark, State);

// The bill-head query of the receivables consoles: customer, department and
// staff ranges, currency and date bounds as bound relations; the summary as
// a quoted like.
class TRcvBillQueryBillCondition : public TBillHeadQueryCondition {
public:
    K8_CLASS(TRcvBillQueryBillCondition, 0x11810109);
    using TBillHeadQueryCondition::TBillHeadQueryCondition;
    TRcvBillQueryData Data;
    void DefineRecord(IQELFilter& f) override {
        TBillHeadQueryCondition::DefineRecord(f);
        f.DefineRecordData(Data);
    }

protected:
    void MakeAddition() override;
};

class TReceivalbesViewData : public TBillViewData {
public:
    K8_CLASS(TReceivalbesViewData, 0x1181010a);
};

// The middle vouchers of the module: creation mode, amounts, voucher dates
// and transfer state.
struct TRcvMiddlePzQueryData {
    int32_t CreateMode = 0;                // the item of CA_PzCreateModeDescription
    int32_t Zero1 = 0;
    double MoneyFrom = 0, MoneyTo = 0;
    TDateTime DateFrom = 0, DateTo = 0;
    uint8_t State = 1;                     // 0 transferred, 1 not transferred, 2 all
    int32_t Zero2 = 0;
};
K8_RECORD(TRcvMiddlePzQueryData, CreateMode, Zero1, MoneyFrom, MoneyTo, DateFrom, DateTo, State, Zero2);

class TRcvMiddlePzQueryCondition : public TMiddlePzQueryCondition {
public:
    K8_CLASS(TRcvMiddlePzQueryCondition, 0x1181010b);
    using TMiddlePzQueryCondition::TMiddlePzQueryCondition;
    TRcvMiddlePzQueryData Data;
    void DefineRecord(IQELFilter& f) override {
        TMiddlePzQueryCondition::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};

// How the module's middle vouchers were created (creation modes 0, 1, 2).
extern const std::span<const char* const> CA_PzCreateModeDescription;

// ---- default views -------------------------------------------------------------------------

// The field lists of the receivables bills' default views (system,
// necessary, common fields).
extern const std::span<const TFieldData> BPV_SF_ReceivablesBill, BPV_NF_ReceivablesBill, BPV_CF_ReceivablesBill;
extern const std::span<const TFieldData> BPV_SF_ReceivedBill, BPV_NF_ReceivedBill, BPV_CF_ReceivedBill;
extern const std::span<const TFieldData> BPV_SF_RefundmentBill, BPV_NF_RefundmentBill, BPV_CF_RefundmentBill;

// Fills the view with the default view of a bill type (37, 39, 41; 44, the
// bad-debt write-off, shows the receivables bill's fields as its matching
// view does); any other type leaves it without fields.
void CreateDefaultView(int32_t billType, TBillViewData& view);
// The same for the matching consoles (37, 39, 41, 44): the balances shown
// beside the amounts.
void CreateCAVDefaultView(int32_t billType, TBillViewData& view);

// ---- matching -----------------------------------------------------------------------------

// A pair of columns that match: (column of the principal's table, column of
// the subordinate's table).
struct TCAVColumnPair {
    int16_t First = 0, Second = 0;
};

// Receivables bills with receipts: customer, currency and account match in
// automatic runs; customer and currency by hand; ordered by business date
// and receipt date; balances, base-currency balances and exchange rates.
extern const std::span<const TCAVColumnPair> CR_AutoCAV_ReceivablesWithReceived, CR_HandCAV_ReceivablesWithReceived,
    CR_Sort_ReceivablesWithReceived, CR_Money_ReceivablesWithReceived;
// Receipts with refunds: customer, currency and account in both modes.
extern const std::span<const TCAVColumnPair> CR_CAV_ReceivedWithRefundment, CR_Sort_ReceivedWithRefundment,
    CR_Money_ReceivedWithRefundment;

// Messages of the matching consoles.
extern const TErrorRecord CR_Err_RCV_CAV_Negative, CR_Err_RCV_CAV_KmNoSame, CR_Err_RCV_TkCAV_KmNoSame;
extern const TAskRecord CR_Ask_RCV_CAV_KmNoSame;

struct TRcvQueryBillForCAVData {
    int32_t KHID = 0;                      // 0: all customers
    int32_t DeptID = 0, ManID = 0;
    int32_t CurrencyID = 0;
    TDateTime DateLimit = 0;               // bills dated up to it; 0: no bound
    double MoneyFrom = 0, MoneyTo = 0;     // 0: no bound
    uint8_t State = 1;                     // 0 fully verified, 1 not fully verified, 2 all
    std::string Remark;
};
K8_RECORD(TRcvQueryBillForCAVData, KHID, DeptID, ManID, CurrencyID, DateLimit, MoneyFrom, MoneyTo, State, Remark);

// The open bills of a matching console: audited blue bills of the working
// year up to its period, by verify state, customer, department, staff,
// currency, date limit, amount and summary.
class TRcvQueryBillForCAVCondition : public TBillHeadQueryCondition {
public:
    K8_CLASS(TRcvQueryBillForCAVCondition, 0x1181010c);
    using TBillHeadQueryCondition::TBillHeadQueryCondition;
    TRcvQueryBillForCAVData Data;
    int32_t OperationKind = 0;             // 3 the matching consoles, 0 the audit screens
    void DefineRecord(IQELFilter& f) override {
        TBillHeadQueryCondition::DefineRecord(f);
        f.DefineRecordData(Data);
        f.DefineField(OperationKind);
    }

protected:
    void MakeAddition() override;
    void SpecificToCurrency() override;
};

enum TUnCAVJobMethod : int32_t { jm_UnCAV_UnCAV = 0 };
// Undoes the matches of the listed bills (items: bill symbols).
class TUnCAVJob : public TQELJob {
public:
    K8_JOB(TUnCAVJob, 0x1181010d, TUnCAVJobMethod, TBillSymbol);
};

enum TCAVCourseJobMethod : int32_t { jm_CAVCourse_Save = 0 };
// Stores course rows (items: rows of YS_CAVCourse).
class TCAVCourseJob : public TQELJob {
public:
    K8_JOB(TCAVCourseJob, 0x1181010e, TCAVCourseJobMethod);
};

enum TAdvCAVRcvJobMethod : int32_t { jm_AdvCAVRcv_Save = 0 };
// Stores the transfer bills of a course (items: rows of YS_AdvCAVRcvBook).
class TAdvCAVRcvJob : public TQELJob {
public:
    K8_JOB(TAdvCAVRcvJob, 0x1181010f, TAdvCAVRcvJobMethod);
};

enum TDunLetterTemplateJobMethod : int32_t { jm_DunLetterTemplate_Load = 0, jm_DunLetterTemplate_Save = 1 };
struct TDunLetterTemplateData {
    std::string Text;                      // the template: the sheet's grid data
};
K8_RECORD(TDunLetterTemplateData, Text);
// The dunning-letter template: method 0 answers the stored text, method 1 stores it.
class TDunLetterTemplateJob : public TQELRecordObj<TQELJob, TDunLetterTemplateData> {
public:
    K8_JOB(TDunLetterTemplateJob, 0x11810111, TDunLetterTemplateJobMethod);
};

enum TKeepAccountsWithBillJobMethod : int32_t { jm_KeepAccounts_Post = 0 };
struct TKeepAccountsWithBillData {
    bool Flag = false;
};
K8_RECORD(TKeepAccountsWithBillData, Flag);
// Posts the listed bills (items: bill symbols).
class TKeepAccountsWithBillJob : public TQELRecordObj<TQELJob, TKeepAccountsWithBillData> {
public:
    K8_JOB(TKeepAccountsWithBillJob, 0x11810110, TKeepAccountsWithBillJobMethod, TBillSymbol);
};

// ---- ageing ---------------------------------------------------------------------------------

struct TRcvZlAnalyzeConditionData {
    int32_t Account = 0;                   // row ID of the receivables account
    int32_t Currency = 0;                  // row ID of the currency, or CR_AllCurrency's identifier
    int32_t Interval = 0;                  // row ID of the ageing-interval definition
    TDateTime CutOffDate = 0;              // 截至日期
    bool IncludeUnaudited = false;         // 包括未审核单据
    std::string KHCodeFrom, KHCodeTo, KHNameFrom, KHNameTo;
};
K8_RECORD(TRcvZlAnalyzeConditionData, Account, Currency, Interval, CutOffDate, IncludeUnaudited, KHCodeFrom, KHCodeTo,
          KHNameFrom, KHNameTo);

// The ageing condition: the record and a copy of the chosen interval
// definition with its interval rows (streamed after the record; absent when
// none was chosen).
class TRcvZlAnalyzeCondition : public TZlAnalyzeConditionBase {
public:
    K8_CLASS(TRcvZlAnalyzeCondition, 0x11810112);
    const TRcvZlAnalyzeConditionData& Data() const { return data_; }
    // Takes the record; the base's cut-off date follows it.
    void SetData(const TRcvZlAnalyzeConditionData& data);
    void SaveOrLoad(TQELArchive& archive) override;
    void Assign(const TQELBase& source) override;
    void ClearData();

private:
    TRcvZlAnalyzeConditionData data_;
};

enum TRCVZlAnalyzeJobMethod : int32_t { jm_ZlAnalyze_Analyze = 0 };
// The ageing analysis: the condition, then the grouping items in grouping
// order; the answer is one record set with the grouping fields, "SumYsYe",
// "BwbSumYsYe" and "YsYe<j>" / "BwbYsYe<j>" per interval j.
class TRCVZlAnalyzeJob : public TQELRecordSetJob {
public:
    K8_JOB(TRCVZlAnalyzeJob, 0x11810113, TRCVZlAnalyzeJobMethod);
    TRcvZlAnalyzeCondition Condition;
    TAccountingItemList Groupings;
    void SaveOrLoad(TQELArchive& archive) override;
    void Assign(const TQELBase& source) override;
    void ClearData() override;
};

enum TYSBadDebtJTMainJobMethod : int32_t {
    jm_BadDebtJTMain_Load = 0,
    jm_BadDebtJTMain_Save = 1,
    jm_BadDebtJTMain_Delete = 2,
};
struct TYSBadDebtJTMainJobData {
    int32_t Year = 0;
};
K8_RECORD(TYSBadDebtJTMainJobData, Year);
// The bad-debt provision settings of a year (rows of YS_BadDebtBalanceMain
// with their detail rows as sub-items): method 0 answers the year's rows as
// the items, method 1 stores the items and answers them as stored (new rows
// with their row IDs), method 2 deletes the items.
class TYSBadDebtJTMainJob : public TQELRecordObj<TQELJob, TYSBadDebtJTMainJobData> {
public:
    K8_JOB(TYSBadDebtJTMainJob, 0x11810114, TYSBadDebtJTMainJobMethod);
};

enum TYSKMDjJobMethod : int32_t { jm_YSKMDj_Compare = 0 };
struct TYSKMDjJobData {
    int16_t ZwColA = 0;            // general-ledger column compared with RcvColA
    int16_t ZwColB = 0;            // general-ledger column compared with RcvColB
    int16_t RcvColA = 0;           // receivables-balance columns
    int16_t RcvColB = 0;
    int32_t Year = 0;
    int32_t Period = 0;
    int32_t KmType = 0;            // the accounts' use category (44 receivables)
};
K8_RECORD(TYSKMDjJobData, ZwColA, ZwColB, RcvColA, RcvColB, Year, Period, KmType);
// The reconciliation of the receivables accounts with the general ledger:
// one answered row per account of the category with KMID, KMCode, KMName
// and the balances ZWNtrl, ZWOrgn (ledger) and YSNtrl, YSOrgn (receivables).
class TYSKMDjJob : public TQELRecordObj<TQELRecordSetJob, TYSKMDjJobData> {
public:
    K8_JOB(TYSKMDjJob, 0x11810115, TYSKMDjJobMethod);
};

enum TYSBadDebtOccurJobMethod : int32_t {
    jm_BadDebtOccur_Load = 0,          // answers the write-offs to show as a record set
    jm_BadDebtOccur_Save = 1,          // stores the item (a YS_BadDebtProcess row), answers it as stored
    jm_BadDebtOccur_Bills = 2,         // receivables bills of customer and currency, or the bill BillID, as items
    jm_BadDebtOccur_Delete = 3,        // deletes the item
    jm_BadDebtOccur_SaveBill = 4,      // stores the item (a YS_ReceAcco1 row), answers it as stored
    jm_BadDebtOccur_SaveSetting = 5,   // stores the item (a provision setting), answers it as stored
    jm_BadDebtOccur_Settings = 6,      // the provision settings whose accrual account is KMID, as items
};
struct TYSBadDebtOccurJobData {
    int32_t KHID = 0;                  // customer
    int32_t HBID = 0;                  // currency
    int32_t KMID = 0;                  // account
    int32_t BillID = 0;                // receivables bill
};
K8_RECORD(TYSBadDebtOccurJobData, KHID, HBID, KMID, BillID);
// The bad-debt write-offs and what they touch (rows as items).
class TYSBadDebtOccurJob : public TQELRecordObj<TQELRecordSetJob, TYSBadDebtOccurJobData> {
public:
    K8_JOB(TYSBadDebtOccurJob, 0x11810116, TYSBadDebtOccurJobMethod);
};

enum TYSBadDebtRetractJobMethod : int32_t {
    jm_BadDebtRetract_OpenOccurs = 0,  // the write-offs of customer, currency and account open for recovery, as items
    jm_BadDebtRetract_GroupOccurs = 1, // the write-offs of the groups GroupIDs, as items
    jm_BadDebtRetract_Save = 2,        // stores the items (YS_BadDebtProcess rows), answers them as stored
    jm_BadDebtRetract_Load = 3,        // answers the recovery rows to show as a record set
    jm_BadDebtRetract_Receipts = 4,    // receipts of customer and currency, or the receipt BillID, as items
    jm_BadDebtRetract_Delete = 5,      // deletes the items (recovery rows)
    jm_BadDebtRetract_SaveReceipt = 6, // stores the item (a YS_GatheringBill1 row), answers it as stored
};
struct TYSBadDebtRetractJobData {
    int32_t KHID = 0;
    int32_t HBID = 0;
    int32_t KMID = 0;
    int32_t BillID = 0;
    std::vector<int32_t> GroupIDs;
};
K8_RECORD(TYSBadDebtRetractJobData, KHID, HBID, KMID, BillID, GroupIDs);
// The bad-debt recoveries and what they touch (rows as items).
class TYSBadDebtRetractJob : public TQELRecordObj<TQELRecordSetJob, TYSBadDebtRetractJobData> {
public:
    K8_JOB(TYSBadDebtRetractJob, 0x11810119, TYSBadDebtRetractJobMethod);
    void AddNewGroupID(int32_t groupID) { Data.GroupIDs.push_back(groupID); }
};

// One posting to the customer balances.
struct TKeepAccountsData {
    int32_t KMID = 0;                  // account
    int32_t KHID = 0;                  // customer
    int32_t DeptID = 0;
    int32_t ManID = 0;
    int32_t CurrencyID = 0;
    double Money = 0;                  // in the currency
    double BWBMoney = 0;               // in the home currency
    uint8_t Flag1 = 0, Flag2 = 0, Flag3 = 0;
};
K8_RECORD(TKeepAccountsData, KMID, KHID, DeptID, ManID, CurrencyID, Money, BWBMoney, Flag1, Flag2, Flag3);
class TKeepAccounts : public TQELRecordObj<TQELCollectionItem, TKeepAccountsData> {
public:
    K8_CLASS(TKeepAccounts, 0x11810117);
};

enum TKeepAccountsJobMethod : int32_t { jm_KeepAccountsJob_Post = 0 };
struct TKeepAccountsJobData {
    bool Flag = false;
};
K8_RECORD(TKeepAccountsJobData, Flag);
// Posts its items (TKeepAccounts) to the customer balances.
class TKeepAccountsJob : public TQELRecordObj<TQELJob, TKeepAccountsJobData> {
public:
    K8_JOB(TKeepAccountsJob, 0x11810118, TKeepAccountsJobMethod, TKeepAccounts);
};

// ---- tables ----------------------------------------------------------------------------------

enum TRcvTableID : uint32_t {
    tbl_YS_Contract1 = 0x10300,        // contract head
    tbl_YS_Contract2 = 0x10301,        // contract goods
    tbl_YS_Contract3 = 0x10302,        // contract receipt terms
    tbl_YS_ReceAcco1 = 0x10303,        // receivables bill head
    tbl_YS_ReceAcco2 = 0x10304,        // receivables bill detail
    tbl_YS_ReceAcco3 = 0x10305,        // receivables bill receipt-plan rows
    tbl_YS_GatheringBill1 = 0x10306,   // receipt head
    tbl_YS_GatheringBill2 = 0x10307,   // receipt detail (settled receivables bills)
    tbl_YS_ReceivablesBalance = 0x10308, // balances per customer, currency, account, year and period
    tbl_YS_TK1 = 0x1030d,              // refund head
    tbl_YS_TK2 = 0x1030e,              // refund detail
    tbl_YS_Note = 0x1030f,             // notes
    tbl_YS_PreGatheringBill = 0x10316, // receipts without detail (advance, opening)
    tbl_YS_CAVCourse = 0x10309,        // matching courses: one row per matched pair
    tbl_YS_AdvCAVRcvBook = 0x10317,    // the transfer bills of a match: course, refund, receipt
    tbl_YS_BadDebtBalanceMain = 0x10310, // bad-debt provision settings, one per accrual account and year
    tbl_YS_BadDebtBalanceDetail = 0x10311, // their detail rows (base, percent, age groups)
    tbl_YS_BadDebtProcess = 0x10312,   // bad-debt write-offs and recoveries
};

// Column of a balance row: the period's closing balance in the base currency.
inline constexpr int16_t col_Balance_NtrlBqBalance = 46;
// The cumulative balance in the transaction currency and the cumulative
// debit in the base currency, which the reconciliation with the ledger reads.
inline constexpr int16_t col_Balance_OrgnLjBalance = 40;
inline constexpr int16_t col_Balance_NtrlLjDebit = 47;
// Columns of a receivables bill head the bad-debt write-off reads and writes.
inline constexpr int16_t col_ReceAcco1_SettledMoney = 108;
// The settled amount of a receipt, which the bad-debt recovery writes.
inline constexpr int16_t col_Gathering1_SettledMoney = 119;

// The receivables tables (registered for the receivables service).
std::span<const TQELTableDef> ReceivablesTables();

}  // namespace platform::receivables_jobs
