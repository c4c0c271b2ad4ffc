// The cash-flow engine. Every engine object reaches the database through the
// cash-flow SQL job only (TK8BaseEnv): one statement, or a list of statements
// sent in one request at the end of an operation. An operation that changes
// values in memory backs them up first and puts them back when its request
// fails, so memory and the work tables stay alike.
//
// This unit holds the environment, the fetch rules of the supplementary
// items (TMinorItem2KM...), the ledger voucher in memory (TPZItem,
// TPZManager) and the family of work-table items, vouchers and voucher
// lists: main table (TMainTab...), offset table (TMulti...), special table
// (TSpecial...).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "K8_XJLLUI_Common.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/jobs/cashflow_jobs.h"
#include "platform/remote/request.h"
#include "platform/sql/recordset.h"

namespace platform {
class TK8UIContext;
class TLabel;
class TProgressBar;
class TQELClientBaseFrame;
}  // namespace platform

namespace cashflow_client {

// ---- the environment

// The base of every engine object that reaches the database: the screen it
// works for (its requests; may be none) and the business context.
class TK8BaseEnv {
public:
    TK8BaseEnv() = default;
    virtual ~TK8BaseEnv() = default;
    TK8BaseEnv(const TK8BaseEnv&) = delete;
    TK8BaseEnv& operator=(const TK8BaseEnv&) = delete;

    // Objects that own other engine objects pass the pair on.
    virtual void SetK8EnvObject(platform::TQELClientBaseFrame* frameUtil, platform::TK8UIContext* context);
    platform::TQELClientBaseFrame* GetFrameUtil() const { return frameUtil_; }
    // The context; raises EQELException when none was given.
    platform::TK8UIContext& GetK8Context() const;
    int GetCurrYear() const;
    int GetSqlType() const;
    // The form of the text for the connection's SQL type.
    const char* SQLOf(const char* plain, const char* plsql = nullptr) const;

    // Sends one statement in a request of its own; the job holds the answer
    // (rows of a select, the row identifier of an insert) until the next
    // statement. A failure raises the platform's exception.
    platform::cashflow_jobs::TK8_XJLL_Job& SendRequestForOneSQL(const std::string& sql);
    // Sends the statements in order in one request (one transaction).
    void SendRequestForSQLList(const std::vector<std::string>& list);
    // The rows of the last select sent (nullptr when none).
    platform::IQELRecordSet LastRecordSet() const;

private:
    platform::cashflow_jobs::TK8_XJLL_Job& Send(const std::vector<std::string>* list, const std::string* sql);

    platform::TQELClientBaseFrame* frameUtil_ = nullptr;
    platform::TK8UIContext* context_ = nullptr;
    std::optional<platform::IQELRequest> request_;
    platform::cashflow_jobs::TK8_XJLL_Job* job_ = nullptr;
};

// The name of a cash-flow item (JC_XJXM) by its row identifier; "" when unknown.
std::string GetItemNameByID(int itemID, platform::TQELClientBaseFrame* frame);
// The level lengths of the account codes.
std::string GetKMLevleString();

// ---- supplementary-item fetch rules

enum TMinorItemGainType { mtPeriodStart, mtDebit, mtCredit, mtPeriodEnd, mtSYDebit, mtSYCredit };
enum TMinorItemKMNumDire { mdIncrease, mdDecrease };
inline constexpr std::string_view MinorItemGainTypeValue = "012345";
inline constexpr std::array<int, 2> MinorItemGainDireValue = {1, -1};

class TMinorItem2KMs;

// One fetch rule (a row of XJLL_FBXMQSSZ).
class TMinorItem2KM {
public:
    explicit TMinorItem2KM(TMinorItem2KMs* owner = nullptr) : Owner(owner) {}

    TMinorItem2KMs* Owner;
    int RwID = 0;
    int KMID = 0;
    std::string StdCode;
    std::string StdName;
    char PriceType = '0';
    int JZOrient = 1;
    int DFKMID = 0;
    std::string DFKMCode;  // the counter account (price types 4 and 5)
    std::string DFKMName;

    TMinorItemGainType GetGainType() const;
    TMinorItemKMNumDire GetNumDire() const;
    // The rule's amount for one period (negated for a decrease when applyDire).
    double CalcMoneyNum(int period, bool includeUnposted, bool applyDire);
    // The year-start balance of the account (no direction).
    double CalcNCMoneyNum(int period, bool includeUnposted);
};

// The rules of one supplementary item.
class TMinorItem2KMs : public TK8BaseEnv {
public:
    int FBXJXMID = 0;
    bool IncludeUnposted = false;  // ZW_KMZD_Y over ZW_KMZD

    void LoadData();
    bool Add(std::unique_ptr<TMinorItem2KM> rule);
    bool Modify(TMinorItem2KM& rule);
    bool Delete(int index);
    TMinorItem2KM* FindByContent(int kmID, char priceType);
    TMinorItem2KM* FindByRowID(int rwID);
    double CalcOneXMResult(int period);
    double CalcNCResult(int period);
    int GetCount() const { return int(rules_.size()); }
    TMinorItem2KM& GetItem(int index) { return *rules_.at(size_t(index)); }

    // Reads a rule from the current row of a rule query.
    std::unique_ptr<TMinorItem2KM> RuleFromRow(platform::TQELRecordSet& rs, bool withRowID);

private:
    std::vector<std::unique_ptr<TMinorItem2KM>> rules_;
    friend class TMinorItem2KMsAll;
};

// The rule sets of every supplementary item of the year.
class TMinorItem2KMsAll : public TK8BaseEnv {
public:
    void Load();
    TMinorItem2KMs* ItemByXMID(int itemID);
    int GetCount() const { return int(sets_.size()); }
    TMinorItem2KMs& GetItem(int index) { return *sets_.at(size_t(index)); }

private:
    std::vector<std::unique_ptr<TMinorItem2KMs>> sets_;
};

// ---- the ledger voucher in memory

// One row of the engine's items (ledger entry or work-table row).
struct TBaseCashPZItemRec {
    int VChrItemID = 0;
    std::string KMCode;
    std::string KMName;
    int KMOrient = 1;  // 1 debit, -1 credit
    std::string Digest;
    double Price = 0;
    int XJLLSX = 0;
    bool HasAnaled = false;
    int RwID = 0;
    double Debit = 0;
    double Credit = 0;
};

// A voucher's head.
struct TSinglePZRec {
    int VchrID = 0;
    int Period = 0;
    platform::TDateTime FDate = 0;
    std::string FGroup;
    int Num = 0;
};

enum TCashPZKind { ckAllCash, ckOneDebitNotCash, ckOneCreditNotCash, ckDebitAllCash, ckCreditAllCash, ckOther };

class TPZManager;

// One ledger entry.
class TPZItem {
public:
    explicit TPZItem(TPZManager* owner = nullptr) : Owner(owner) {}
    TPZManager* Owner;
    TBaseCashPZItemRec Rec;

    // Side and amount from debit and credit: credit when the debit is 0.
    void DeriveOrientAndPrice();
    TPZItemOrient GetOrient() const { return Rec.KMOrient == 1 ? pdDebit : pdCredit; }
    bool GetIsCash() const { return Rec.XJLLSX == 0; }
    std::string GetKMCodeName() const { return "(" + Rec.KMCode + ")" + Rec.KMName; }
};

// One ledger voucher with its entries (debit entries before credit entries).
class TPZManager : public TK8BaseEnv {
public:
    TSinglePZRec Head;

    // The voucher identifiers of a period range or date range, as texts;
    // groupID > 0 keeps that voucher group's numbers fromNum..toNum.
    void GetPZMainIDListByPeriod(int groupID, int fromNum, int toNum, int fromPeriod, int toPeriod,
                                 std::vector<std::string>& list, bool includeUnposted);
    void GetPZMainIDList(int groupID, int fromNum, int toNum, platform::TDateTime fromDate, platform::TDateTime toDate,
                         std::vector<std::string>& list, bool includeUnposted);
    void LoadOnePZ(int vchrID);

    int GetCount() const { return int(items_.size()); }
    TPZItem& GetItem(int index) { return *items_.at(size_t(index)); }
    const TPZItem& GetItem(int index) const { return *items_.at(size_t(index)); }
    int GetDebitCount() const;
    int GetCreditCount() const;
    int GetDebitCashCount() const;
    int GetCreditCashCount() const;
    int GetCountOfProp(int prop) const;
    bool GetIncludeCash() const;
    double GetSumCashNumber() const;
    bool AllCashInOneOrient(TPZItemOrient side) const;
    bool HasCashAndAllNegative(TPZItemOrient side) const;
    bool GetSpecialMulti() const;
    TCashPZKind GetCashKind() const;
    bool GetIsSpecial() const;
    std::string GetGroupNumber() const { return Head.FGroup + std::to_string(Head.Num); }

    // Replaces the entries (the reader's tests and fixtures build vouchers so).
    TPZItem& AddItem();
    void ClearItems() { items_.clear(); }

private:
    void QueryIDs(std::string sql, bool withGroup, int groupID, int fromNum, int toNum, std::vector<std::string>& list);
    std::vector<std::unique_ptr<TPZItem>> items_;
};

// ---- the work-table family: items, vouchers, voucher lists

// The cash-flow settings of an account as the analyses use them.
struct TXJLLAccountRow {
    std::string Code;
    int DebitItem = 0;    // the item a debit entry flows to
    int CreditItem = 0;   // the item a credit entry flows to
    int SpecialItem = 0;  // the special balance item
};
// Every account row (base-data table 66053, fetched once per operation).
std::vector<TXJLLAccountRow> FetchXJLLAccountRows(platform::TQELClientBaseFrame* frame);
// The first row whose code equals the code, compared without regard to case.
const TXJLLAccountRow* FindXJLLAccountRow(const std::vector<TXJLLAccountRow>& rows, const std::string& code);

class TBaseCashPZ;
class TBaseCashPZs;

// One row of a work table.
class TBaseCashPZItem {
public:
    explicit TBaseCashPZItem(TBaseCashPZ* owner) : Owner(owner) {}
    virtual ~TBaseCashPZItem() = default;
    TBaseCashPZItem(const TBaseCashPZItem&) = delete;
    TBaseCashPZItem& operator=(const TBaseCashPZItem&) = delete;

    // Does the item pass the voucher-list filter.
    virtual bool Check(const TPZFilterRec& filter) const = 0;
    // The insert statement of the item's table (with the "%d" placeholder).
    virtual std::string BuildInsertSQL() const = 0;

    // The record from the current row of a work-table query.
    void AssisnByDataSet(platform::TQELRecordSet& rs);

    int GetItemID() const { return Rec.VChrItemID; }
    std::string GetKMCodeName() const { return Rec.KMCode + Rec.KMName; }
    const std::string& GetDigest() const { return Rec.Digest; }
    int GetKMProp() const { return Rec.XJLLSX; }
    double GetMoneyNum() const { return Rec.Price; }
    void SetMoneyNum(double value) { Rec.Price = value; }
    int GetOrient() const { return Rec.KMOrient; }
    void SetOrient(int value) { Rec.KMOrient = value; }
    bool GetHasAnaled() const { return Rec.HasAnaled; }
    void SetHasAnaled(bool value) { Rec.HasAnaled = value; }
    TPZItemOrient GetItemOrient() const { return Rec.KMOrient == 1 ? pdDebit : pdCredit; }
    TPZAnalStatus GetAnalStatus() const { return Rec.HasAnaled ? psAnaled : psNotAnaled; }
    // Copies a ledger entry's record.
    void CopyFrom(const TBaseCashPZItemRec& rec) { Rec = rec; }

    TBaseCashPZ* Owner;
    TBaseCashPZItemRec Rec;

protected:
    // The 17 shared values of an insert, in the order of the work tables.
    std::vector<platform::FormatArg> SharedInsertValues() const;
};

// The rows of one voucher of a work table.
class TBaseCashPZ : public TK8BaseEnv {
public:
    explicit TBaseCashPZ(TBaseCashPZs* owner = nullptr) : Owner(owner) {}
    TSinglePZRec Head;
    TBaseCashPZs* Owner;

    // The head from the current row of a work-table query.
    void AssisnByDataSet(platform::TQELRecordSet& rs);
    void Clear() { items_.clear(); }
    int GetCount() const { return int(items_.size()); }
    TBaseCashPZItem& GetBaseItem(int index) const { return *items_.at(size_t(index)); }
    int GetMainID() const { return Head.VchrID; }
    int GetPeriod() const { return Head.Period; }
    platform::TDateTime GetDate() const { return Head.FDate; }
    std::string GetGroupNumber() const { return Head.FGroup + std::to_string(Head.Num); }
    double GetNumOfOrient(TPZItemOrient side) const;
    double GetDebitNum() const { return GetNumOfOrient(pdDebit); }
    double GetCreditNum() const { return GetNumOfOrient(pdCredit); }
    bool GetIsCash() const;
    int IndexByChildID(int itemID) const;

protected:
    template <class Item>
    Item& AddItemOf() {
        items_.push_back(std::make_unique<Item>(this));
        return static_cast<Item&>(*items_.back());
    }
    std::vector<std::unique_ptr<TBaseCashPZItem>> items_;
};

// The texts of a bulk operation: the progress format (with %d), the
// cancel message and the status while the result is sent.
struct TXJLLBulkTexts {
    const char* Progress;
    const char* Cancelled;
    const char* Submitting;
};
inline constexpr TXJLLBulkTexts kAnalTexts = {"正在分析凭证，已经完成%d", "分析过程被您取消。", "正在提交分析结果，请稍候．．．"};
inline constexpr TXJLLBulkTexts kUndoTexts = {"正在撤销凭证，已经完成%d", "撤销过程被您取消。", "正在提交撤销结果，请稍候．．．"};
inline constexpr TXJLLBulkTexts kSplitTexts = {"正在抵减凭证，已经完成%d", "抵减过程被您取消。", "正在提交抵减结果，请稍候．．．"};

// The vouchers of a period or date range of a work table, with the screen's
// progress controls and cancel flag.
class TBaseCashPZs : public TK8BaseEnv {
public:
    bool Cancel = false;                          // set by the screen
    std::string Message;                          // set when an operation is cancelled
    platform::TLabel* StatusLbl = nullptr;        // optional screen controls
    platform::TProgressBar* ProgressBar = nullptr;

    virtual void LoadPZList(int fromPeriod, int toPeriod) = 0;

    int GetCount() const { return int(vouchers_.size()); }
    TBaseCashPZ& GetBaseItem(int index) const { return *vouchers_.at(size_t(index)); }
    int GetItemCount() const;
    int IndexByMainID(int vchrID) const;

    void SetProgressBarMax(int max);
    void SetProgressPosition(int position);
    void StepProgressBar();
    void SetStatusLblCaption(const std::string& text);

protected:
    // Runs the query and rebuilds the list: a new voucher (made by newPZ) at
    // every change of VchrID, then addItem for the row.
    void DoLoad(const std::string& sql, const std::function<std::unique_ptr<TBaseCashPZ>()>& newPZ,
                const std::function<void(TBaseCashPZ&, platform::TQELRecordSet&)>& addItem);
    // A bulk operation over count steps: progress, pending messages after
    // each step, the cancel flag before each, and one request at the end.
    // False after a cancel (Message set, nothing sent) or a failed request.
    bool RunBulk(int count, const TXJLLBulkTexts& texts,
                 const std::function<void(int step, std::vector<std::string>& list)>& step);
    // The date texts of the date loaders in the dialect form.
    std::vector<std::unique_ptr<TBaseCashPZ>> vouchers_;
};

// ---- main table (XJLL_ZBVchrItem)

class TMainTabPZ;

class TMainTabPZItem : public TBaseCashPZItem {
public:
    using TBaseCashPZItem::TBaseCashPZItem;
    bool IsDJDD = false;
    int XJXMID = 0;
    double AnalPrice = 0;

    bool Check(const TPZFilterRec& filter) const override;
    std::string BuildInsertSQL() const override;

    // Each adds one statement and changes the item in memory (not its
    // analysed flag).
    void AutoAnal(const std::vector<TXJLLAccountRow>& accounts, std::vector<std::string>& list);
    void ManualAnal(int itemID, std::vector<std::string>& list);
    void Undo(std::vector<std::string>& list);
    void BackupAnalData() { backupItem_ = XJXMID, backupPrice_ = AnalPrice; }
    void ResumeAnalData() { XJXMID = backupItem_, AnalPrice = backupPrice_; }

    int GetToItemID() const { return XJXMID; }
    void SetToItemID(int id) { XJXMID = id; }
    double GetAnalMoneyNum() const { return AnalPrice; }
    void SetAnalMoneyNum(double value) { AnalPrice = value; }
    bool GetIsMulti() const { return IsDJDD; }
    void SetIsMulti(bool value) { IsDJDD = value; }

private:
    void SetAnalResult(int itemID, double price, bool analysed, std::vector<std::string>& list);
    int backupItem_ = 0;
    double backupPrice_ = 0;
};

class TMainTabPZ : public TBaseCashPZ {
public:
    using TBaseCashPZ::TBaseCashPZ;
    TMainTabPZItem& Add() { return AddItemOf<TMainTabPZItem>(); }
    TMainTabPZItem& GetItem(int index) const { return static_cast<TMainTabPZItem&>(GetBaseItem(index)); }
};

class TMainTabPZs : public TBaseCashPZs {
public:
    void LoadPZList(int fromPeriod, int toPeriod) override;
    void LoadPZListFltrByGroup(int fromPeriod, int toPeriod, const std::string& group, int fromNum, int toNum);
    void LoadPZListOnDate(platform::TDateTime fromDate, platform::TDateTime toDate);
    void LoadPZListOnDateFltrByGroup(platform::TDateTime fromDate, platform::TDateTime toDate, const std::string& group,
                                     int fromNum, int toNum);
    TMainTabPZ& GetItem(int index) const { return static_cast<TMainTabPZ&>(GetBaseItem(index)); }

    bool AutoAnal(TMainTabPZ& voucher, platform::TQELClientBaseFrame* frame);
    bool AutoAnalAll(platform::TQELClientBaseFrame* frame);
    bool ManualAnal(TMainTabPZItem& item, int itemID);
    bool Undo(TMainTabPZ& voucher);
    bool UndoAll();

    // The analysed amounts of the items of that cash-flow item, over the
    // vouchers of the period (of the date); negated for an outflow item
    // (direction -1).
    double MoneyNumOfItem(int itemID, int direction, int period) const;
    double MoneyNumOfItem(int itemID, int direction, platform::TDateTime date) const;

private:
    void DoLoadMain(const std::string& sql);
    // Every item of every voucher, in order.
    std::vector<TMainTabPZItem*> AllItems() const;
    bool SendVoucherList(const std::vector<TMainTabPZItem*>& items, const std::vector<std::string>& list, bool analysed);
    double SumAnalysed(int itemID, int direction, const std::function<bool(const TMainTabPZ&)>& take) const;
};

}  // namespace cashflow_client
