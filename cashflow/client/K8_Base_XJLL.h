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

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "K8_DB_Define.h"
#include "K8_XJLLUI_Common.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/jobs/cashflow_jobs.h"
#include "platform/remote/request.h"
#include "platform/sql/recordset.h"

namespace platform {
class TK8UIContext;
class TSaveDialog;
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
    // The same, taking the texts over (a long list is not copied on its
    // way); answers them as they were sent.
    std::vector<std::string> SendRequestForSQLList(std::vector<std::string>&& list);
    // The rows of the last select sent (nullptr when none).
    platform::IQELRecordSet LastRecordSet() const;
    // Lets go of the last request and its answer (a long list's rows, once
    // read into the engine's objects, are not kept twice).
    void ForgetAnswer() {
        job_ = nullptr;
        request_.reset();
    }

private:
    platform::cashflow_jobs::TK8_XJLL_Job& Send(const std::function<void(platform::cashflow_jobs::TK8_XJLL_Job&)>& fill);

    platform::TQELClientBaseFrame* frameUtil_ = nullptr;
    platform::TK8UIContext* context_ = nullptr;
    std::optional<platform::IQELRequest> request_;
    platform::cashflow_jobs::TK8_XJLL_Job* job_ = nullptr;
};

// The name of a cash-flow item (JC_XJXM) by its row identifier; "" when unknown.
std::string GetItemNameByID(int itemID, platform::TQELClientBaseFrame* frame);
// A row chosen in the base-data selection of a table: identifier, code and
// name; identifier 0 when nothing was chosen.
struct TXJLLChosenRow {
    int ID = 0;
    std::string Code;
    std::string Name;
};
TXJLLChosenRow ChooseXJLLBaseRow(uint32_t tableID, platform::TQELClientBaseFrame* frame);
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
    // Reads the entries of ids[from .. from + count) with one request; each
    // of them is then taken by LoadOnePZ without a request of its own.
    void PrefetchPZs(const std::vector<std::string>& ids, size_t from, size_t count);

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
    void ClearItems();

private:
    void QueryIDs(std::string sql, bool withGroup, int groupID, int fromNum, int toNum, std::vector<std::string>& list);
    struct TReadVoucher;
    TReadVoucher* FindPrefetched(int vchrID);
    std::vector<std::unique_ptr<TPZItem>> items_;
    std::vector<std::unique_ptr<TPZItem>> spareItems_;  // entries of the voucher before, used again
    // The vouchers of the last batch read, by identifier, with their entries
    // (From .. To of prefetchedItems_); Taken once LoadOnePZ has taken it.
    struct TReadVoucher {
        TSinglePZRec Head;
        size_t From = 0, To = 0;
        bool Taken = false;
    };
    std::vector<TReadVoucher> prefetched_;
    std::vector<TBaseCashPZItemRec> prefetchedItems_;
    size_t lastFound_ = size_t(-1);  // where FindPrefetched found the voucher before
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

// The columns of a work-table query, found once per record set: the head's,
// the item's, and the table's own in the order the loader names them.
struct TXJLLWorkColumns {
    TXJLLWorkColumns(const platform::TQELRecordSet& rs, std::initializer_list<std::string_view> own);
    int VchrID, Period, FDate, FGroup, Num;
    int RwID, VChrItemID, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled;
    std::array<int, 5> Own{};
};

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
    void AssisnByDataSet(const platform::TQELRecordSet& rs, const TXJLLWorkColumns& columns);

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
    // The insert of the item's table: the 17 shared values, in the order of
    // the work tables, then the table's own, then the placeholder.
    std::string InsertSQLWith(const TXJLLTextShape& text, std::initializer_list<TXJLLValue> own) const;
};

// The rows of one voucher of a work table.
class TBaseCashPZ : public TK8BaseEnv {
public:
    explicit TBaseCashPZ(TBaseCashPZs* owner = nullptr) : Owner(owner) {}
    TSinglePZRec Head;
    TBaseCashPZs* Owner;

    // The head from the current row of a work-table query.
    void AssisnByDataSet(const platform::TQELRecordSet& rs, const TXJLLWorkColumns& columns);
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
// The texts a long run stores with one request: enough for the request's
// own cost to vanish, few enough that its memory stays small.
inline constexpr size_t kXJLLTextsPerRequest = 4096;
// The voucher identifiers one batch of InBatches spans.
inline constexpr int64_t kXJLLVoucherIDsPerBatch = 2000;
inline constexpr TXJLLBulkTexts kAnalTexts = {"正在分析凭证，已经完成%d", "分析过程被您取消。", "正在提交分析结果，请稍候．．．"};
inline constexpr TXJLLBulkTexts kUndoTexts = {"正在撤销凭证，已经完成%d", "撤销过程被您取消。", "正在提交撤销结果，请稍候．．．"};
inline constexpr TXJLLBulkTexts kSplitTexts = {"正在抵减凭证，已经完成%d", "抵减过程被您取消。", "正在提交抵减结果，请稍候．．．"};

// The six queries of a work table: by period, by period and group, by date
// (plain and Oracle), by date and group (plain and Oracle).
struct TXJLLQueryTexts {
    const char* Period;
    const char* PeriodGroup;
    const char* Date;
    const char* DatePLSQL;
    const char* DateGroup;
    const char* DateGroupPLSQL;
};

// Offsetting in memory over the taking-part amounts (in item order, each
// with its side): the smallest amount against the smallest of the other
// side, until one side has none left; amounts compare as signed numbers and
// every pass sets one of them to 0.
struct TXJLLSplitSlot {
    double* Amount;
    TPZItemOrient Side;
};
void XJLLRecursiveSplit(const std::vector<TXJLLSplitSlot>& slots);
// Two chosen amounts: the larger keeps the difference, the other becomes 0.
std::pair<double, double> XJLLSplitTwo(double first, double second);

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

    // Runs work over the vouchers that load reads, a batch at a time (the
    // vouchers of kXJLLVoucherIDsPerBatch consecutive identifiers at most),
    // so that a long period never stands in memory whole: load is any of the
    // list's loaders, called once a batch with the batch's window in force,
    // and work sees the batch as the list. The vouchers go by identifier,
    // each in one batch with all its rows. False as soon as work answers
    // false (the batches before stay done).
    bool InBatches(const std::function<void()>& load, const std::function<bool()>& work);

protected:
    // Runs the query and rebuilds the list: a new voucher (made by newPZ) at
    // every change of VchrID, then addItem for the row; the columns (with
    // the table's own, named by own) are found once.
    void DoLoad(const std::string& sql, std::initializer_list<std::string_view> own,
                const std::function<std::unique_ptr<TBaseCashPZ>()>& newPZ,
                const std::function<void(TBaseCashPZ&, platform::TQELRecordSet&, const TXJLLWorkColumns&)>& addItem);
    // A bulk operation over count steps: progress, pending messages after
    // each step, the cancel flag before each. The texts go out a batch at a
    // time (kXJLLTextsPerRequest, after the step that fills it; one request
    // at the end for a short run), each batch its own transaction. False
    // after a cancel (Message set) or a failed request: the steps before the
    // batch not stored stay stored, and stored (when given) tells how many
    // they are.
    bool RunBulk(int count, const TXJLLBulkTexts& texts,
                 const std::function<void(int step, std::vector<std::string>& list)>& step, int* stored = nullptr);
    std::string QueryByPeriod(const TXJLLQueryTexts& texts, int fromPeriod, int toPeriod) const;
    std::string QueryByPeriodGroup(const TXJLLQueryTexts& texts, int fromPeriod, int toPeriod, const std::string& group,
                                   int fromNum, int toNum) const;
    std::string QueryByDate(const TXJLLQueryTexts& texts, platform::TDateTime fromDate, platform::TDateTime toDate) const;
    std::string QueryByDateGroup(const TXJLLQueryTexts& texts, platform::TDateTime fromDate, platform::TDateTime toDate,
                                 const std::string& group, int fromNum, int toNum) const;
    std::vector<std::unique_ptr<TBaseCashPZ>> vouchers_;

private:
    // The text of the next batch of a work-table query (InBatches), false
    // when no voucher is left.
    bool NextBatchQuery(const std::string& sql, std::string& batch);
    struct TBatchWindow {
        bool On = false;
        bool Whole = false;  // a text that takes no window: read once, whole
        bool Started = false;
        bool Done = false;
        int64_t Period = 0;  // the period read
        int64_t Next = 0;    // its lowest voucher identifier not yet read
    } window_;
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
    // The same over what load reads, a batch of vouchers at a time (InBatches).
    bool AutoAnalAllInBatches(const std::function<void()>& load, platform::TQELClientBaseFrame* frame) {
        return InBatches(load, [this, frame] { return AutoAnalAll(frame); });
    }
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

// ---- offset table (XJLL_DJDDVchrItem)

class TMultiPZ;

class TMultiPZItem : public TBaseCashPZItem {
public:
    using TBaseCashPZItem::TBaseCashPZItem;
    bool SplitMark = false;  // the entry takes part in offsetting
    double BackupSplitNum = 0;
    double SplitNum = 0;     // the remaining amount (the main table's Price)

    bool Check(const TPZFilterRec&) const override { return true; }
    std::string BuildInsertSQL() const override;
    bool GetIsZero() const { return SplitNum == 0; }
    void SetSplittedNum(double value) { SplitNum = value; }
    // Inverts the mark in the table, then in memory; false when the request fails.
    bool SwitchMark();
    // The remainder statements: the main table's Price, the special table's SplitPrice.
    void AddRemainderSQL(std::vector<std::string>& list) const;
};

class TMultiPZ : public TBaseCashPZ {
public:
    using TBaseCashPZ::TBaseCashPZ;
    TMultiPZItem& Add() { return AddItemOf<TMultiPZItem>(); }
    TMultiPZItem& GetItem(int index) const { return static_cast<TMultiPZItem&>(GetBaseItem(index)); }
    // Offset: some item is marked analysed.
    bool GetHasSplit() const;
    void SetHasSplit(bool value);
    bool Check(const TPZFilterRec& filter) const;
    void RecursiveSplit();
    void Split(std::vector<std::string>& list);
    void Undo(std::vector<std::string>& list);
    bool SplitTwo(TMultiPZItem& first, TMultiPZItem& second);
    void BackupSplittedNum();
    void ResumeSplittedNum();
};

class TMultiPZs : public TBaseCashPZs {
public:
    void LoadPZList(int fromPeriod, int toPeriod) override;
    void LoadPZListFltrByGroup(int fromPeriod, int toPeriod, const std::string& group, int fromNum, int toNum);
    void LoadPZListByDate(platform::TDateTime fromDate, platform::TDateTime toDate);
    void LoadPZListByDateFltrByGroup(platform::TDateTime fromDate, platform::TDateTime toDate, const std::string& group,
                                     int fromNum, int toNum);
    void LoadPZListBySQL(const std::string& sql);
    TMultiPZ& GetItem(int index) const { return static_cast<TMultiPZ&>(GetBaseItem(index)); }

    bool Split(TMultiPZ& voucher) { return SplitOrUndo(voucher, true); }
    bool Undo(TMultiPZ& voucher) { return SplitOrUndo(voucher, false); }
    bool SplitAll() { return SplitOrUndoAll(true); }
    // The same over what load reads, a batch of vouchers at a time (InBatches).
    bool SplitAllInBatches(const std::function<void()>& load) {
        return InBatches(load, [this] { return SplitAll(); });
    }
    bool UndoAll() { return SplitOrUndoAll(false); }
    bool SplitOrUndo(TMultiPZ& voucher, bool split);
    bool SplitOrUndoAll(bool split);
};

// ---- special table (XJLL_TSVchrItem)

class TSpecialPZ;

class TSpecialPZItem : public TBaseCashPZItem {
public:
    using TBaseCashPZItem::TBaseCashPZItem;
    int FBXJXMID = 0;         // the supplementary item affected
    double SplitPrice = 0;    // the entry's share of the cash movement
    bool IsInfected = false;
    double InfectPrice = 0;   // the affected amount
    bool SplitMark = false;   // takes part in offsetting

    bool Check(const TPZFilterRec& filter) const override;
    std::string BuildInsertSQL() const override;
    bool GetInfectStatus() const { return IsInfected; }
    double GetSplitNum() const { return SplitPrice; }
    void SetSplitNum(double value) { SplitPrice = value; }
    bool GetIsZero() const { return InfectPrice == 0; }
    bool GetIsOperating() const { return Rec.XJLLSX == 1; }
    // Adds the analysis result with the given item; nothing changes in memory.
    void ManualAnal(int itemID, std::vector<std::string>& list) const;
    bool SwitchMark();
    void BackupAnalData() { backupInfected_ = IsInfected, backupPrice_ = InfectPrice, backupItem_ = FBXJXMID; }
    void ResumeAnalData() { IsInfected = backupInfected_, InfectPrice = backupPrice_, FBXJXMID = backupItem_; }
    void BackupSplittedInfectNum() { backupPrice_ = InfectPrice; }
    void ResumeSplittedInfectNum() { InfectPrice = backupPrice_; }
    void AddAnalResultSQL(std::vector<std::string>& list, bool analysed) const;

private:
    bool backupInfected_ = false;
    double backupPrice_ = 0;
    int backupItem_ = 0;
};

class TSpecialPZ : public TBaseCashPZ {
public:
    using TBaseCashPZ::TBaseCashPZ;
    TSpecialPZItem& Add() { return AddItemOf<TSpecialPZItem>(); }
    TSpecialPZItem& GetItem(int index) const { return static_cast<TSpecialPZItem&>(GetBaseItem(index)); }
    void Anal(const std::vector<TXJLLAccountRow>& accounts, std::vector<std::string>& list);
    void UnAnal(std::vector<std::string>& list);
    void RecursiveSplit();
    void Split(std::vector<std::string>& list);
    void Undo(std::vector<std::string>& list);
    bool SplitTwo(TSpecialPZItem& first, TSpecialPZItem& second);
    // "借方：D 贷方：C 余额：借|贷 |D - C|" over the affected items.
    std::string StatInfectResult() const;
    void BackupAnalData();
    void ResumeAnalData();
    void BackupSplittedInfectNum();
    void ResumeSplittedInfectNum();
    void SetAllAnalysed(bool value);
};

class TSpecialPZs : public TBaseCashPZs {
public:
    void LoadPZList(int fromPeriod, int toPeriod) override;
    void LoadPZListFltrByGroup(int fromPeriod, int toPeriod, const std::string& group, int fromNum, int toNum);
    void LoadPZListByDate(platform::TDateTime fromDate, platform::TDateTime toDate);
    void LoadPZListByDateFltrByGroup(platform::TDateTime fromDate, platform::TDateTime toDate, const std::string& group,
                                     int fromNum, int toNum);
    void LoadPZListBySQL(const std::string& sql);
    TSpecialPZ& GetItem(int index) const { return static_cast<TSpecialPZ&>(GetBaseItem(index)); }

    bool AnalAll(platform::TQELClientBaseFrame* frame);
    bool DoAnal(TSpecialPZ& voucher, platform::TQELClientBaseFrame* frame);
    bool UnAnalAll();
    bool UndoAnal(TSpecialPZ& voucher);
    bool SplitAll() { return SplitOrUndoAll(true); }
    // AnalAll, then SplitAll, over what load reads a batch of vouchers at a
    // time (InBatches); analysed answers false when an analysis failed (else
    // a failure lies in the offsetting).
    bool AnalAndSplitAllInBatches(const std::function<void()>& load, platform::TQELClientBaseFrame* frame,
                                  bool& analysed) {
        analysed = true;
        return InBatches(load, [this, frame, &analysed] {
            if (!AnalAll(frame)) return analysed = false;
            return SplitAll();
        });
    }
    bool Split(TSpecialPZ& voucher) { return SplitOrUndo(voucher, true); }
    bool UnSplitAll() { return SplitOrUndoAll(false); }
    bool Undo(TSpecialPZ& voucher) { return SplitOrUndo(voucher, false); }
    bool SplitOrUndo(TSpecialPZ& voucher, bool split);
    bool SplitOrUndoAll(bool split);
    bool ManualAnal(TSpecialPZItem* first, TSpecialPZItem* second, int itemID);
    bool DeletePZ(TSpecialPZ& voucher);
    // Debit minus credit affected amounts of the affected items of that
    // item in the period; the items are appended to list when given.
    double MoneyNumOfItem(int itemID, int period, std::vector<TSpecialPZItem*>* list = nullptr) const;

private:
    // Analysis or its reversal of the vouchers (all, or one without progress).
    bool AnalOrUndo(const std::vector<TSpecialPZ*>& vouchers, bool anal, bool bulk, platform::TQELClientBaseFrame* frame);
    std::vector<TSpecialPZ*> AllVouchers() const;
};

// ---- the voucher reader

enum TReadRecordKind { rkMain, rkSpec, rkBoth };

// Reads the ledger vouchers of a period or date range into the three work
// tables. A reading of up to 2,000 vouchers sends the deletes of the range
// and its inserts in one request at the end; a longer one stores its inserts
// 2,000 vouchers at a time and deletes the rows it replaces (those there
// before its first batch) with its last, so that its memory stays the same
// whatever the month's size. A cancelled or failed reading removes what it
// stored and leaves the tables as they were.
class TPZReader : public TK8BaseEnv {
public:
    TPZReader();
    ~TPZReader() override;

    bool IsByPeriod = false;
    platform::TDateTime FromDate = 0;
    platform::TDateTime ToDate = 0;
    int FromPeriod = 0;
    int ToPeriod = 0;
    bool IsAll = false;       // include unposted vouchers
    int GroupID = 0;          // voucher group row identifier, 0 every group
    std::string GroupWord;
    int FromNum = 0;
    int ToNum = 0;
    bool IsReport = false;    // write the reading report
    std::vector<std::string> CashReport;
    std::vector<std::string> SpecReport;
    platform::TLabel* StatusLbl = nullptr;
    platform::TProgressBar* ProgressBar = nullptr;
    bool Cancel = false;      // set by the screen
    std::string Message;
    int ReadCount = 0;        // the vouchers the last reading read

    // What a finished reading tells the person: how many vouchers it read,
    // and where none were found, what may have kept them out.
    std::string DoneText() const;

    void SetK8EnvObject(platform::TQELClientBaseFrame* frameUtil, platform::TK8UIContext* context) override;
    void SetIsAll(bool value) { IsAll = value; }
    bool GetNeedFilterByPZGroup() const { return GroupID > 0; }

    // True when every voucher was read and the result stored; false with
    // Message set otherwise.
    bool Read();
    // The report as it is saved: the cash report, four empty lines, the
    // special report.
    std::string ReportText() const;
    // Asks for the file and writes the report there (GBK); true when written.
    bool SaveReportContent(platform::TSaveDialog& dialog);
    void SaveReadReport() {}
    void AddReadRecord(const std::string& text, TReadRecordKind kind);

    // The statements of the last request of the last reading, in the order
    // sent (a short reading's whole).
    const std::vector<std::string>& SentStatements() const { return sent_; }

private:
    void AddPrepareSQLStrs();
    void AddReadReportTitle();
    void AddOnePZInfoReport(TReadRecordKind kind);
    void ReadCash();
    void ReadSpecial();
    void SetStatus(const std::string& text);
    // Stores the inserts read since the last batch; the last batch carries
    // the deletes of the rows the reading replaces. False with Message set
    // when the request fails, after the batches stored before are dropped.
    bool SendReadBatch(bool last);
    // Removes the rows of the batches stored so far (a cancel or a failure).
    void DropStoredBatches();

    std::vector<std::string> deletes_, mainInserts_, multiInserts_, specInserts_, sent_;
    bool batched_ = false;            // batches were stored before the last
    std::array<int64_t, 3> tops_{};   // the highest row of each table before them
    std::unique_ptr<TPZManager> manager_;
    std::unique_ptr<TMainTabPZ> mainPZ_;
};

// ---- the statement

enum TReportSelectType { rstMonth, rstDate, rstQuery, rstAll };

// What a statement covers.
struct TReportSelectRec {
    TReportSelectType SelectType = rstMonth;
    int FromPeriod = 0;
    int ToPeriod = 0;
    bool ConsiderSpecial = false;      // add the special vouchers' effect (rstMonth)
    platform::TDateTime FromDate = 0;
    platform::TDateTime ToDate = 0;
    bool ShowWeekendData = false;      // kept for the screens
    std::string GroupWord;             // voucher group; empty every group
    int FromNum = 0;
    int ToNum = 0;
    int SavePeriod = 0;                // the period a query of one period shows
    bool IncludeUnposted = false;      // the balances with unposted vouchers
    bool operator==(const TReportSelectRec&) const = default;
};

// One period of the year as a by-period statement of it.
void InitReportSelectInfo(int year, int period, TReportSelectRec& selection);

// One statement row: identifier (the item's; 0 title and heading rows;
// negative the subtotal and net rows), item text, line-number text and one
// value text per data column.
class TReportData {
public:
    explicit TReportData(int dataCount) : datas_(size_t(std::max(dataCount, 0))) {}
    int ID = 0;
    std::string ItemText;
    std::string LineNo;

    std::string GetDatas(int column) const;
    void SetDatas(int column, const std::string& text);
    int GetDataCount() const { return int(datas_.size()); }
    void FillZeroDataInDatas();
    bool GetFontBold() const { return ID < 1; }
    bool GetIsEmptyLine() const;
    bool GetIsMainItem() const;
    bool GetIsValidData() const { return ID != 0; }

private:
    std::vector<std::string> datas_;
};

class TReportDataList {
public:
    TReportData& Add(int dataCount);
    void ClearData() { rows_.clear(); }
    int GetCount() const { return int(rows_.size()); }
    TReportData& GetItems(int index) const { return *rows_.at(size_t(index)); }
    int GetColCount() const { return rows_.empty() ? 3 : rows_.front()->GetDataCount() + 3; }

private:
    std::vector<std::unique_ptr<TReportData>> rows_;
};

// A saved statement row (XJLL_Report).
struct TPersistentReportData {
    int XJXMID = 0;
    double CurrPrice = 0;
    double AccuPrice = 0;
    int Period = 0;
};

class TPersistentReportDataList {
public:
    TPersistentReportData& Add();
    int GetCount() const { return int(rows_.size()); }
    const TPersistentReportData& GetItems(int index) const { return *rows_.at(size_t(index)); }
    const TPersistentReportData* ItemByID(int itemID) const;
    const TPersistentReportData* ItemByIDAndPeriod(int itemID, int period) const;

private:
    std::vector<std::unique_ptr<TPersistentReportData>> rows_;
};

// A cash-flow item (a row of JC_XJXM) as the statement uses it.
struct TXJXMRow {
    int ID = 0;
    std::string Name;
    int LineNo = 0;     // ViewOrder
    int Kind = 0;       // XMKind
    int Direction = 1;  // 1 inflow, -1 outflow
};

// Makes the statement rows of a selection, saves a one-period statement
// and writes the check report.
class TReportBuilder : public TK8BaseEnv {
public:
    TReportBuilder();
    ~TReportBuilder() override;

    // Builds the rows and, unless rstAll, computes what is derived.
    void BuildData(const TReportSelectRec& selection, platform::TQELClientBaseFrame* frame);
    // The item table's largest line number is above 100.
    bool JudgeIsNewXJLLReport();
    int GetSavePeriod() const;
    // A statement of the save period is stored.
    bool CheckExist();
    // Stores the statement of the save period (replacing a stored one); false
    // when a value is no number or the request fails.
    bool SaveReport();
    // Appends the check report.
    void DoCheck(std::vector<std::string>& list);
    int MaxColCanAnalSrcData() const;
    const TXJXMRow* FindXJXMByLineNo(int lineNo) const;
    bool ZBXMIsCashQCYE(const TXJXMRow& item) const;
    bool FBXMIsCashQCYE(const TXJXMRow& item) const;

    bool GetNeedZBRawData() const;
    bool GetNeedFBRawData() const;
    bool GetNeedPersisData() const;
    bool GetNeedSpecialPZData() const;
    bool GetNeedCalc() const;

    const TReportSelectRec& GetSelection() const { return selection_; }
    TReportDataList& GetDatas() { return rows_; }
    const TReportDataList& GetDatas() const { return rows_; }
    int GetDataCount() const { return dataCount_; }

private:
    void LoadPersistentData();
    void CalcDataCount();
    void BuildMonthData();
    void BuildQueryData();
    void BuildDateData();
    void AddTitleRow();
    void BuildMainPartTable();
    void DealOneMainItems(int kind);
    void DealOneMainItem(const TXJXMRow& item, const std::string& title);
    void AddTotalRow(int id, const std::string& text, std::string_view lineNo);
    void BuildMinorPartTable();
    void DealOneMinorItems(int kind);
    void DealOneMinorItem(const TXJXMRow& item);
    // The next item row after the cursor, or none.
    const TXJXMRow* NextItem() const;
    TReportData& AddRow(int id, const std::string& text, const std::string& lineNo);
    void SetAccumulated(TReportData& row, int itemID);
    void SetQueryValues(TReportData& row, int itemID);
    double MinorCashQC(int period);
    void FreeSources();

    TReportSelectRec selection_;
    TReportDataList rows_;
    int cursor_ = -1;
    std::vector<TXJXMRow> items_;
    TPersistentReportDataList persistent_;
    // The analysed amounts of the main table's items and the special
    // vouchers' effects, summed by cash-flow item and period (and day) as
    // the lists are read a batch at a time: the statement needs no more.
    struct TItemSums {
        std::map<std::pair<int, int>, platform::Currency> ByPeriod;
        std::map<std::pair<int, double>, platform::Currency> ByDay;
        platform::Currency Of(int itemID, int period) const;
        platform::Currency OfDay(int itemID, platform::TDateTime day) const;
    };
    void SumMainTable(const TReportSelectRec& s);
    void SumSpecialVouchers(const TReportSelectRec& s);
    std::optional<TItemSums> mainSums_;
    std::unique_ptr<TMinorItem2KMsAll> minorItems_;
    std::optional<TItemSums> specialSums_;
    std::vector<platform::TDateTime> days_;
    int dataCount_ = 0;
};

// Fills the derived rows and columns of a built statement: the total
// column, subtotals and nets, the net increase and closing balance of cash,
// and for period statements the profit reconciliation and the
// supplementary part's net increase.
class TReportCalculator {
public:
    explicit TReportCalculator(TReportBuilder& builder) : builder_(builder) {}
    void Calculate();
    int ItemIndexByLineNo(std::string_view lineNo) const;
    double MoneyNumByLineNo(std::string_view lineNo, int column);
    // The subtotal or net row of that line number (-1 when none), and its
    // value: an item placed on the same line is not it.
    int TotalIndexByLineNo(std::string_view lineNo) const;
    double TotalByLineNo(std::string_view lineNo, int column);
    void CalcOneSum(std::string_view fromLine, std::string_view toLine);
    // The sum of the item rows the statement shows under the subtotal (the
    // rows above it back to the previous title or subtotal) into it.
    void CalcSectionSum(std::string_view totalLine);

private:
    void CalcSumColumn();
    void CalcMainTable();
    void CalcProfit();
    void CalcLastCashInc();
    bool HasSumColumn() const;
    double ValueAt(int row, int column);
    void SetValueAt(int row, int column, double value);

    TReportBuilder& builder_;
};

}  // namespace cashflow_client
