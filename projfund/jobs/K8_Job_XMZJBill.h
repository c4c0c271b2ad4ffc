// The project-funds job contracts: the opening-balance job with its project
// tree and balance check, the tree builder of the answering side, the call
// records sent to the module service with the simple call, and the
// money-control types.
//
// The job travels to the module service (XMZJServiceID) by its class
// identifier; the records travel by their type information. Nothing here is
// registered with the platform.
//
// A project of the tree is a row of the project table JC_Project that
// carries its bank-roll row (a row of JJ_BankRoll) and its child projects.
// Both tables must be registered (the platform's business server catalogue);
// creating a project without them raises "请加载项目资金服务".
//
// Columns the tree works with: the project's row identifier (column 1),
// code `StdCode`, name `StdName` and path `PrntCode` ("|3|17|42|": the row
// identifiers from the top down to the project itself); in the bank-roll
// row its project `ProjectID`, the name text `ProjectName` and the six
// amounts, which are the row's first six floating-point columns in column
// order (TXMZJInitAmount).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "K8_Const_XMZJ.h"
#include "platform/data/cacheitem.h"
#include "platform/core/datetime.h"
#include "platform/remote/job.h"
#include "platform/remote/nestedrows.h"
#include "platform/core/record.h"

namespace platform {
class TQELTableLabel;
class TQELRecordSet;
}  // namespace platform

namespace projfund_jobs {

// ---- enumerations ------------------------------------------------------------

enum TJobMethodXMZJInit : int32_t {
    jm_it_GetDBDatas = 0,    // load the tree
    jm_it_AlterDBDatas = 1,  // save the tree
};

enum TMoneyCtrlType : uint8_t {
    mtYSLGS = 0,  // budgets may not exceed the estimate
    mtHTLGS = 1,  // contracts may not exceed the estimate
    mtFKLYS = 2,  // payments may not exceed the budget
};

// The six amounts of a bank-roll row, in their order in the row.
enum TXMZJInitAmount : uint8_t {
    iaInitBalance = 0,  // 年初余额
    iaInitRcv = 1,      // 年初收款
    iaInitPay = 2,      // 年初付款
    iaSumRcv = 3,       // 累计收款
    iaSumPay = 4,       // 累计付款
    iaCurBalance = 5,   // current balance = opening balance + opening receipts - opening payments
};
inline constexpr int XMZJInitAmountCount = 6;

// Positions (in column order) of the six amount columns of a bank-roll
// table: its first six floating-point columns (float or currency). Raises
// EQELException naming the table when it has fewer.
std::array<int, XMZJInitAmountCount> BankRollAmountColumns(const platform::TQELTableLabel& label);

// ---- the opening-balance job ---------------------------------------------------

// Parameter record of the opening-balance job.
struct TK8XMZJInitData {
    int32_t Year = 0;       // year of the login
    int32_t Period = 0;     // current accounting period (month) of the login
    int32_t OrgRwID = 0;    // row identifier of the login organisation unit
    std::string ExtraText;  // not filled by the client
};
K8_RECORD(TK8XMZJInitData, Year, Period, OrgRwID, ExtraText);

// One project of the tree: a JC_Project row with its bank-roll row (owned,
// in no collection) and its child projects as its items.
class TK8XMZJInitPjt : public platform::TK8CacheItem, public platform::INestedRows {
public:
    TK8XMZJInitPjt();
    ~TK8XMZJInitPjt() override;

    const char* ClassName() const override { return "TK8XMZJInitPjt"; }
    std::unique_ptr<platform::TQELBase> NewInstance() const override;
    K8_ITEM_CLASS(TK8XMZJInitPjt);
    // The project's values and, from another project, its bank-roll values.
    void Assign(const platform::TQELBase& source) override;
    // The row (with the child projects), then the bank-roll row as a nested object.
    void SaveOrLoad(platform::TQELArchive& archive) override;

    // Child project i; raises EQELException when out of range.
    TK8XMZJInitPjt& GetItems(int index) const { return ItemAs<TK8XMZJInitPjt>(index); }
    // Itself when its row identifier is rwid, else the first match among its
    // children, depth first; nullptr when none.
    TK8XMZJInitPjt* FindProject(int32_t rwid);
    // Balance check of the project (see the job's CheckBlance).
    bool CheckBlance(std::string& message) const;
    // The project whose items hold this one; nullptr at the top level.
    TK8XMZJInitPjt* ParentProject() const;

    int32_t RwID() const;
    std::string StdCode() const;
    std::string StdName() const;
    std::string PrntCode() const;

    platform::TK8CacheItem& BankRoll() const { return *bankRoll_; }
    double GetAmount(TXMZJInitAmount amount) const;
    void SetAmount(TXMZJInitAmount amount, double value);
    // The text that names the project in messages: the bank-roll row's
    // `ProjectName`, or the project's own name when that is empty or absent.
    std::string BankRollProjectText() const;
    // The bank-roll row by name ("BankRoll"), for fixtures and request logs.
    std::vector<std::pair<std::string, platform::TQELBase*>> NestedRows() override {
        return {{"BankRoll", bankRoll_.get()}};
    }

private:
    std::unique_ptr<platform::TK8CacheItem> bankRoll_;
};

// The opening-balance job: its items are the top-level projects.
class TK8XMZJInitJob : public platform::TQELJob {
public:
    K8_JOB(TK8XMZJInitJob, 0x12570011, TJobMethodXMZJInit, TK8XMZJInitPjt);

    TK8XMZJInitData Data;
    void DefineRecord(platform::IQELFilter& filter) override;

    // Top-level project i; raises EQELException when out of range.
    TK8XMZJInitPjt& GetItems(int index) const { return ItemAs<TK8XMZJInitPjt>(index); }
    // nullptr for 0; else the first project, depth first in item order,
    // whose row identifier is rwid (nullptr when none).
    TK8XMZJInitPjt* FindProject(int32_t rwid) const;
    // current balance := opening balance + opening receipts - opening
    // payments, for that one project; nothing for nullptr.
    void ChangeInitPjt(TK8XMZJInitPjt* project);
    // The balance check of the tree: true when every project passes (also
    // when there is none). A project without children passes when opening
    // balance + opening receipts - opening payments equals cumulative
    // receipts - cumulative payments exactly; a project with children passes
    // when its children pass (its own amounts are not compared). The check
    // stops at the first failing project (depth first) and appends one line
    // naming it to message. Raises nothing of its own.
    bool CheckBlance(std::string& message) const;
};

// Builds the project tree into a job from the project and bank-roll record
// sets (the side that answers the job's load method).
class TK8XMZJTreeBuilder {
public:
    explicit TK8XMZJTreeBuilder(TK8XMZJInitJob* job) : job_(job) {}

    // One pass over the project rows (parents must come before their
    // children): each row becomes a project, placed under its parent when
    // that is already in the tree (else at the top level), in ascending code
    // order among its siblings. Does nothing without a job, record set or
    // label. A row that cannot be loaded raises and leaves the tree as it
    // was before that row.
    void BuildProjectTree(platform::TQELRecordSet* recordSet, const platform::TQELTableLabel* label);
    // One pass over the bank-roll rows: each row is loaded into the bank-roll
    // row of the project named by its `ProjectID`; rows of unknown projects
    // are skipped. Does nothing without a job, record set or label.
    void BuildProjectsMoney(platform::TQELRecordSet* recordSet, const platform::TQELTableLabel* label);
    // The parent's row identifier from a path: "|3|17|42|" gives 17; "|42|",
    // "42|", "5|12|" and a parent text that is no whole number give 0.
    static int32_t ParsePrntID(std::string_view path);
    // Moves project, the last of its collection, to its place among its
    // siblings (ascending byte-wise code; after siblings of an equal code).
    void PjtsSameLvlSort(TK8XMZJInitPjt& project);

private:
    TK8XMZJInitJob* job_;
};

// ---- call records of the simple call ------------------------------------------------
// Sent with platform::SimpleCall(record, 0, XMZJServiceID, {}, XMZJCallFlags)
// and answered in place; an empty Message means the service accepted it.

// Confirm and unconfirm of a bill.
struct TK8XMZJConfirmSPCData {
    int32_t BillType = 0;   // bill-model number
    int32_t ExtValue1 = 0;  // total investment (8000) on confirm only
    int32_t ExtValue2 = 0;  // total investment (8000) on confirm only
    int32_t ProjectID = 0;  // total investment (8000) on confirm only
    std::vector<int32_t> BillIDs;
    std::vector<int32_t> MstrIDs;
    int32_t LoginOrgID = 0;
    std::vector<int32_t> OrgIDs;
    std::string UserName;          // answer: the head's Confirmer
    platform::TDateTime OpDate = 0;  // answer: the head's ConfirmDate
    bool Undo = false;             // false confirm, true unconfirm
    bool CtrlOption1 = false;      // read by the service only
    bool CtrlOption2 = false;      // read by the service only
    bool PayApplyOption = false;   // payments are made against payment applications
    std::string Message;           // answer: empty on success, else the reason
};
K8_RECORD(TK8XMZJConfirmSPCData, BillType, ExtValue1, ExtValue2, ProjectID, BillIDs, MstrIDs, LoginOrgID, OrgIDs,
          UserName, OpDate, Undo, CtrlOption1, CtrlOption2, PayApplyOption, Message);

// Audit and unaudit of a bill.
struct TK8XMZJAuditSPCData {
    int32_t BillType = 0;
    std::vector<int32_t> BillIDs;
    int32_t LoginOrgID = 0;
    std::vector<int32_t> OrgIDs;
    int32_t PlanBatchID = 0;         // money application (8002) on audit only
    std::string UserName;            // answer: the head's Auditor
    platform::TDateTime OpDate = 0;  // answer: the head's AuditDate
    bool Undo = false;
    std::string Message;
};
K8_RECORD(TK8XMZJAuditSPCData, BillType, BillIDs, LoginOrgID, OrgIDs, PlanBatchID, UserName, OpDate, Undo, Message);

// The bill list of voucher generation; the bills come back as the call's
// first record set.
struct TK8XMZJGRTVchrSPCData {
    int32_t TableID = 0;   // head table of the chosen bill kind
    int32_t BillType = 0;  // 155 funds received, 234 project payment, 237 budget disbursement
    platform::TDateTime StartDate = 0;
    platform::TDateTime EndDate = 0;
    std::string Condition;  // not filled by the client
    std::string Message;
};
K8_RECORD(TK8XMZJGRTVchrSPCData, TableID, BillType, StartDate, EndDate, Condition, Message);

// The amount approval of a money application.
struct TK8XMZJMoneyApplyJEPFData {
    int32_t Reserved = 0;
    int32_t BillID = 0;    // the money application's RwID
    std::string Approver;  // the current user
    std::string Message;
};
K8_RECORD(TK8XMZJMoneyApplyJEPFData, Reserved, BillID, Approver, Message);

// ---- money control -------------------------------------------------------------

// One money-control setting of a project.
struct TMoneyCtrl {
    bool InCtrl = false;    // the limit applies
    bool OnlyHint = false;  // exceeding the limit only warns
    double OverRatio = 0;   // percentage, 0 to 100, by which the limit may be exceeded
};
K8_RECORD(TMoneyCtrl, InCtrl, OnlyHint, OverRatio);

// The money-control settings of one project, one per TMoneyCtrlType.
struct TMoneyCtrlItemData {
    int32_t ProjectID = 0;
    TMoneyCtrl YSLGS;  // mtYSLGS
    TMoneyCtrl HTLGS;  // mtHTLGS
    TMoneyCtrl FKLYS;  // mtFKLYS
    std::string Text;  // not used by the client

    // The setting of a kind; raises EQELException for a value outside the enumeration.
    TMoneyCtrl& Ctrl(TMoneyCtrlType type);
    const TMoneyCtrl& Ctrl(TMoneyCtrlType type) const;
};
K8_RECORD(TMoneyCtrlItemData, ProjectID, YSLGS, HTLGS, FKLYS, Text);

}  // namespace projfund_jobs
