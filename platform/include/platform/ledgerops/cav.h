// The matching engine of cancel-against-verify: bills (principals) are
// matched with the receipts or payments that settle them (subordinates).
//
// A module derives a data access that turns its selected bill rows into
// data items, a comparer that decides which items may be matched and in
// which order, and a collator (its processor) that creates that comparer:
//
//     processor.Collate(access);                     // groups, in order
//     for (auto& group : processor.Groups())
//         executor.Execute(group, &listener);        // AddCourse per matched pair
//
// Rules of the engine:
//   - A data item is bound to one bill row with the row's three money
//     columns: balance, base-currency balance and exchange rate. Amounts are
//     computed in Currency, exactly; a changed balance is written back to
//     the row at once and the item's Changed flag is set.
//   - Collate orders each list by IsSameOrder with a stable sort (items
//     whose keys are equal keep their input order), telling the comparer
//     which list it orders (0 principals, 1 subordinates). Principals then
//     form groups first-fit: a principal joins the first group whose first
//     principal IsSameGroup accepts, else opens a new group; every
//     subordinate joins the first group whose first principal accepts it
//     (a subordinate no group accepts takes no part). Groups keep the order
//     in which they were opened. IsSameGroup is taken to be an equivalence
//     (equal keys), which lets the collator try the group of the previous
//     item first without changing the answer.
//   - Execute walks the group's principals and subordinates with two
//     cursors, passing over items whose balance is zero or negative; each
//     pair matches m = the smaller balance, both balances go down by m, the
//     base-currency balances go down in proportion (rounded to cents; zero
//     when the balance reaches zero), and the listener gets one AddCourse
//     with the pair, the engine values (group number, pair number in the
//     group, 0) and m.
//   - CAVProcess offsets two items directly (negative bills): both balances
//     move toward zero by the smaller absolute balance; the amount is that
//     value, negated when both balances were negative.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/currency.h"
#include "platform/core/variant.h"

namespace platform {

class TQELCacheItem;

// Whether two amounts are equal as currency values (to the ten-thousandth).
bool IsDoubleEqual(double a, double b);

// One bill row taking part in a match.
class TCAVData : public TQELCollectionItem {
public:
    K8_CLASS(TCAVData, 0x12500101);
    TCAVData();
    ~TCAVData() override;

    // Binds the row (not owned) with its money columns by column ID and reads
    // the three values; a column ID of 0 means the row has no such column
    // (the value is then 0, and the base balance follows nothing). Raises
    // EQELException naming the table when a given column is missing.
    void BindData(TQELCacheItem* row, int16_t balanceID, int16_t baseBalanceID, int16_t rateID);
    TQELCacheItem* Row() const { return row_; }

    int32_t BillType = 0;
    int32_t RowID = 0;
    bool Changed = false;

    Currency Balance() const { return balance_; }
    Currency BaseBalance() const { return baseBalance_; }
    double Rate() const { return rate_; }
    // Sets the balance; the base-currency balance follows in proportion
    // (rounded to cents; zero with a zero balance). Writes both back to the
    // row and sets Changed when anything changed.
    void SetBalance(Currency balance);

    // A value of the bound row as its column's kind (Integer, Double,
    // DateTime, Text, Currency, ...); Null when the row has no such column
    // or no row is bound.
    Variant FieldByID(int16_t columnID) const;
    Variant FieldByCode(std::string_view name) const;

    // Streams the bill type, the row ID and the bound row (read back as a
    // row owned by the item).
    void SaveOrLoad(TQELArchive& archive) override;
    // Copies the bill type, row ID, flag, balances and a copy of the bound
    // row (owned by the item, bound to the same money columns).
    void Assign(const TQELBase& source) override;
    // A copy of the item bound to the same row (not owned, so the row must
    // outlive the copy): what a save request sends of the item without a
    // copy of its row. Reading a stream into it gives it a row of its own.
    std::unique_ptr<TCAVData> CopyOnSameRow() const;

private:
    int ColumnIndex(int16_t columnID) const;  // position in the bound row, cached; -1 when absent

    TQELCacheItem* row_ = nullptr;
    mutable int16_t cachedID_[4] = {0, 0, 0, 0};
    mutable int16_t cachedIdx_[4] = {-1, -1, -1, -1};
    mutable uint8_t cacheNext_ = 0;
    std::unique_ptr<TQELBase> ownedRow_;  // a row read from a stream
    int balanceIdx_ = -1, baseIdx_ = -1, rateIdx_ = -1;
    Currency balance_, baseBalance_;
    double rate_ = 0;
};

// A list of data items (not owned).
class TCAVList {
public:
    int Count() const { return int(items_.size()); }
    // Raises EQELException when index is out of range.
    TCAVData* GetCAVData(int index) const;
    void Add(TCAVData* item) { items_.push_back(item); }
    void Clear() { items_.clear(); }
    std::vector<TCAVData*>& Items() { return items_; }
    const std::vector<TCAVData*>& Items() const { return items_; }

private:
    std::vector<TCAVData*> items_;
};

// Owns the data items of a run and answers the two lists.
class TCAVDataAccess : public TQELCollectionOf<TCAVData> {
public:
    virtual TCAVList& GetPrincipalList() { return principals_; }
    virtual TCAVList& GetSubordinateList() { return subordinates_; }
    // Frees every item and empties both lists.
    void ClearAll();
    // A new data item owned by the access.
    TCAVData& NewCAVData() { return Add(); }

protected:
    TCAVList principals_;
    TCAVList subordinates_;
};

// An order key read once per item: up to four integers compared in turn,
// then the text (bytewise). Dates go in as day numbers, money as raw
// Currency values.
struct TCAVOrderKey {
    int64_t Values[4] = {0, 0, 0, 0};
    std::string Text;
};

// Decides which items may be matched and in which order.
class TCAVComparer {
public:
    virtual ~TCAVComparer() = default;
    // Whether the two items may be matched; true by default.
    virtual bool IsSameGroup(TCAVData& first, TCAVData& second);
    // -1, 0 or 1 as first sorts before, with or after second; 0 by default.
    virtual int IsSameOrder(TCAVData& first, TCAVData& second);
    // The item's order key, when the comparer has one: the collator then
    // reads every key once and sorts by the keys (stable) instead of calling
    // IsSameOrder, which must agree with them. False (no key) by default.
    virtual bool OrderKey(TCAVData& item, TCAVOrderKey& key) { (void)item; (void)key; return false; }
    // The list being ordered: 0 principals, 1 subordinates (set by the collator).
    int ListIndicator() const { return listIndicator_; }
    void SetListIndicator(int value) { listIndicator_ = value; }

private:
    int listIndicator_ = 0;
};

// Principals and the subordinates that may settle them.
struct TCAVGroup {
    int Number = 0;  // 1-based, in collation order
    std::vector<TCAVData*> Principals;
    std::vector<TCAVData*> Subordinates;
};

// What the executor reports for every matched pair.
struct TCAVCourseParameter {
    TCAVData* Principal = nullptr;
    TCAVData* Subordinate = nullptr;
    int32_t Value1 = 0;  // group number
    int32_t Value2 = 0;  // pair number within the group
    int32_t Value3 = 0;
    double Amount = 0;   // the matched amount
    Currency Money;      // the same, exactly
};

class TCAVListener {
public:
    virtual ~TCAVListener() = default;
    virtual void AddCourse(const TCAVCourseParameter& parameter) = 0;
};

class TCAVCollator {
public:
    virtual ~TCAVCollator();
    // The comparer of the collator (created on first request and kept).
    TCAVComparer& Comparer();
    // Orders both lists of the access and forms the groups (replacing those
    // of an earlier run).
    void Collate(TCAVDataAccess& access);
    int GroupCount() const { return int(groups_.size()); }
    std::vector<TCAVGroup>& Groups() { return groups_; }

protected:
    // The module's comparer; the base comparer by default.
    virtual std::unique_ptr<TCAVComparer> CreateComparer();

private:
    void Order(TCAVList& list, int indicator);
    std::unique_ptr<TCAVComparer> comparer_;
    std::vector<TCAVGroup> groups_;
};

class TCAVExecutor {
public:
    virtual ~TCAVExecutor() = default;
    // Matches the amounts of one group; answers the number of pairs.
    virtual int Execute(TCAVGroup& group, TCAVListener* listener);
};

// Offsets two items directly: both balances toward zero by the smaller
// absolute balance. amount is that value (negative when both balances were
// negative); answers whether anything was matched.
bool CAVProcess(TCAVData& first, TCAVData& second, Currency& amount);

}  // namespace platform
