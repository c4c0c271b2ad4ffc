// Auditing bills and saving a matching run on a module's service, with the
// rule tables a module gives the finance engine (audit columns and
// conditions, balance table, posting, matching fields, messages), and the
// voucher-template console's jobs on the voucher service.
//
// The service side: AnswerAuditBillJob applies an audit rule to the bills
// of the job on the embedded database; AnswerCAVResultJob writes the
// changed balances of a matching run back to the bill tables.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/cav.h"
#include "platform/ledgerops/views.h"
#include "platform/remote/job.h"

namespace platform {

class TSqlDatabase;

// ---- rule tables

// The columns an audit writes.
struct TBillAuditFieldInformation {
    std::string AuditFlag, AuditDate, Auditor;
};
K8_RECORD(TBillAuditFieldInformation, AuditFlag, AuditDate, Auditor);

// A where-clause fragment every bill must meet, and the message for those
// that do not (empty: no message).
struct TProcessConditionRec {
    std::string Condition;
    std::string Message;
};
K8_RECORD(TProcessConditionRec, Condition, Message);
using TProcessConditions = std::vector<TProcessConditionRec>;

// A balance table: its key columns, dimensions and the seven base-currency
// and seven bill-currency columns (year-opening, period-opening, period
// debit, period credit, period balance, accumulated debit, accumulated
// credit).
struct TBalanceTableFieldInformation {
    std::string DataType, AccYear, Period, CurrencyID;
    std::vector<std::string> Dimensions;
    std::vector<std::string> NtrlColumns;
    std::vector<std::string> OrgnColumns;
};
K8_RECORD(TBalanceTableFieldInformation, DataType, AccYear, Period, CurrencyID, Dimensions, NtrlColumns, OrgnColumns);

// balance column <- bill column
struct TKeepAccountsDimension {
    std::string BalanceColumn, BillColumn;
};
K8_RECORD(TKeepAccountsDimension, BalanceColumn, BillColumn);

// Posting of a bill kind: money columns, dimension mapping (balance column
// <- bill column), the balance table, a first value and three switches.
struct TBillKeepAccountsFieldInformation {
    std::vector<std::string> MoneyColumns;
    std::vector<TKeepAccountsDimension> Dimensions;
    std::string BalanceTable;
    int32_t FirstValue = 0;
    uint8_t Switch1 = 0, Switch2 = 0, Switch3 = 0;
};
K8_RECORD(TBillKeepAccountsFieldInformation, MoneyColumns, Dimensions, BalanceTable, FirstValue, Switch1, Switch2,
          Switch3);

// The matching fields of a bill kind.
struct TBillCAVFieldInformation {
    std::string Amount, BaseAmount, ExchangeRate, Balance, Balance2, VirBalance, VirBalance2, CAVLabel;
};
K8_RECORD(TBillCAVFieldInformation, Amount, BaseAmount, ExchangeRate, Balance, Balance2, VirBalance, VirBalance2,
          CAVLabel);

// A message of the module: a zero field, its number and its lines (shown
// joined by CR LF).
struct TErrorRecord {
    int32_t Zero = 0;
    int32_t Number = 0;
    std::vector<std::string> Lines;
    std::string Text() const;
};
K8_RECORD(TErrorRecord, Zero, Number, Lines);
using TAskRecord = TErrorRecord;  // the same layout; a question

// The bill type of an audit type (its high 16 bits).
inline int32_t GetBillTypeOfAuditType(TAuditType auditType) { return int32_t(uint32_t(auditType) >> 16); }

// ---- auditing bills

// An audit rule of a module: the bill table, the columns written and the
// conditions of auditing and of undoing it.
struct TAuditRule {
    std::string TableName;
    TBillAuditFieldInformation Fields;
    TProcessConditions AuditConditions;
    TProcessConditions UnAuditConditions;
};

enum TAuditBillMethod : int32_t { abmAudit = 0 };

// Items: the bills, each with its audit type and operation (user, date,
// direction: forward audits, backward undoes). The service answers each
// refused bill with Cancel set and the message in Text; Refused counts them.
struct TAuditBillJobData {
    int32_t Refused = 0;
};
K8_RECORD(TAuditBillJobData, Refused);

class TAuditBillJob : public TQELJob {
public:
    K8_JOB(TAuditBillJob, 0x12500801, TAuditBillMethod, TBillSymbolForAudit);
    TAuditBillJobData Data;
    void DefineRecord(IQELFilter& f) override {
        TQELJob::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};

// The reference answer: for every bill the rule of its audit type (an
// audit type without a rule refuses the bill with "审核类型无效"), its conditions checked in order (the first failed
// one refuses the bill with its message, or "单据不满足审核条件" when it has
// none; a bill not in the table is refused with "单据不存在"), then the
// audit columns written: flag 1, date and user (undo: 0, null, empty). All
// in one transaction.
void AnswerAuditBillJob(TAuditBillJob& job, TSqlDatabase& db, const std::map<TAuditType, TAuditRule>& rules);

// ---- saving a matching run

enum TCAVResultMethod : int32_t { cavrSave = 0 };

// Items: the changed data items of a run (bill type, row ID, bound row).
class TCAVResultJob : public TQELJob {
public:
    K8_JOB(TCAVResultJob, 0x12500802, TCAVResultMethod, TCAVData);
};

// Sends the changed items of the lists in one job; answers how many were sent.
int SaveCAVResult(uint32_t serviceID, const TCAVList& principals, const TCAVList& subordinates);

// The reference answer: for every item, the fields of its bill type give
// the columns: balance and virtual balance (both forms when named) take the
// row's balance column, the verify label becomes 1. The row's table is its
// label's. Raises EQELException (nothing written) for an item without a row
// or a bill type without fields.
void AnswerCAVResultJob(TCAVResultJob& job, TSqlDatabase& db, const std::map<int32_t, TBillCAVFieldInformation>& fields);

// ---- the voucher-template console's jobs (voucher service)

struct TPzTemplateData {
    int32_t BillType = 0;
    int32_t TemplateID = 0;
    std::string Name;
};
K8_RECORD(TPzTemplateData, BillType, TemplateID, Name);
class TPzTemplate : public TQELRecordObj<TQELCollectionItem, TPzTemplateData> {
public:
    K8_CLASS(TPzTemplate, 0x12500803);
};

struct TPzTemplateJobData {
    int32_t ObjectID = 0;
    uint32_t Service = 0;
    int32_t Value = -1;
};
K8_RECORD(TPzTemplateJobData, ObjectID, Service, Value);

enum TPzTemplateMethod : int32_t { ptmList = 0 };
// The stored templates of a voucher object (answered as items).
class TPzTemplateJob : public TQELJob {
public:
    K8_JOB(TPzTemplateJob, 0x12500804, TPzTemplateMethod, TPzTemplate);
    TPzTemplateJobData Data;
    void DefineRecord(IQELFilter& f) override {
        TQELJob::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};

struct TKmGroupData {
    int32_t ID = 0;
    std::string Name;
};
K8_RECORD(TKmGroupData, ID, Name);
class TKmGroup : public TQELRecordObj<TQELCollectionItem, TKmGroupData> {
public:
    K8_CLASS(TKmGroup, 0x12500805);
};
enum TKmGroupMethod : int32_t { kgmList = 0 };
// The account groups (answered as items).
class TKmGroupJob : public TQELJob {
public:
    K8_JOB(TKmGroupJob, 0x12500806, TKmGroupMethod, TKmGroup);
};

// The voucher console's own things (operation things of the account groups).
extern const TThingRecord CR_CreatePz_Thing_BDTForKmGroup;
extern const TThingRecord CR_CreatePz_Thing_KmGroup;
extern const TThingRecord CR_CreatePz_Thing_KmOfKmGroup;

// The templates of an object, asked of the voucher service (object ID, the
// module's service, -1).
std::vector<TPzTemplateData> LoadPzTemplates(int32_t objectID, uint32_t service);
// Template things of an object under it: one per template (service, object,
// template ID, caption, level 2, runnable, kind 0x805, the register).
void AddPzTemplateThings(std::vector<TThingRecord>& list, int32_t objectID, uint32_t service,
                         const TCreatePzRegister& reg);
// The account-group things: the three voucher things, then one thing per
// group (kind 0x804, name, ID, level 1, runnable) or "[没有科目组]" (level 1,
// not runnable) when there is none.
void AddKmGroupThings(std::vector<TThingRecord>& list);

}  // namespace platform
