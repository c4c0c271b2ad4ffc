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
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "K8_XJLLUI_Common.h"
#include "platform/core/datetime.h"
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

}  // namespace cashflow_client
