// The rules the matching consoles share about the values of two bill rows:
// whether two column values allow a match, how order values compare (with
// an order key that agrees), and the patterns of negative bills a hand run
// accepts.
//
//     if (!CAVSameValue(bill.FieldByID(32), payment.FieldByID(32))) ...   // another supplier
//     const TCAVNegativeCheck c = CAVNegativePattern(pp, pn, sp, sn);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/variant.h"
#include "platform/ledgerops/cav.h"
#include "platform/ledgerops/condition.h"
#include "platform/ledgerops/views.h"
#include "platform/remote/request.h"
#include "platform/sql/recordset.h"

namespace platform {

// Whether two column values may be matched, by the first value's kind:
// integers equal, amounts (money, and numbers taken as money) and dates
// equal to the ten-thousandth, texts equal without case (a null second text
// reads as ""); a null second value never matches a number or an amount;
// any other kind always matches.
bool CAVSameValue(const Variant& first, const Variant& second);
// -1, 0 or 1 as first orders before, with or after second: integers, dates,
// amounts and numbers as money (0.1 + 0.2 with 0.3) by value (a null second
// as 0); any other kind 0.
int CAVCompareValues(const Variant& first, const Variant& second);
// The order key of a value (Values[0]), agreeing with CAVCompareValues for
// the values of one column: numbers, amounts and dates by value, null as 0,
// any other kind equal.
void CAVOrderKeyOfValue(const Variant& value, TCAVOrderKey& key);

// The base-currency amount of an amount at a bill's exchange rate: the
// currency's conversion mode 5 multiplies by the rate, any other divides;
// worked as money and rounded to cents, as the engine keeps base balances.
// Raises EQELException("汇率为零，不能折算本位币金额。") when it would divide
// by a zero rate.
Currency CAVBaseMoney(Currency amount, double rate, int32_t conversionMode);

// The outcome of the negative check of a hand run: offset mode 0 two
// principals, 1 two subordinates, 2 one of each.
struct TCAVNegativeCheck {
    bool HasNegatives = false;
    bool Valid = false;
    int Mode = 0;
};
// The check from the counts of positive (zero counts as positive) and
// negative principals and subordinates: a negative and a positive on one
// side alone, or one negative on each side and nothing else, are valid.
TCAVNegativeCheck CAVNegativePattern(int positivePrincipals, int negativePrincipals, int positiveSubordinates,
                                     int negativeSubordinates);

// Offsets the two items of a valid negative check directly (mode 0 the
// first two principals, 1 the first two subordinates, 2 the first of each)
// and reports the pair to the listener (when given) with the amount.
void CAVNegativeOffset(TCAVList& principals, TCAVList& subordinates, int mode, TCAVListener* listener);

// The accounts of a hand run's selections: all one account (a subordinate
// may stand alone), a single pair on two accounts (which may be matched
// after a question), or anything else on several accounts (refused).
struct TCAVAccountCheck {
    bool SameAccount = true;
    bool SinglePair = false;
    bool Refused = false;
};
TCAVAccountCheck CAVCheckAccounts(const std::vector<int32_t>& principalAccounts,
                                  const std::vector<int32_t>& subordinateAccounts);

// Removes, from last to first, the rows drop answers true for.
template <class Row, class F>
void CAVRemoveRows(std::vector<Row*>& rows, F drop) {
    for (size_t i = rows.size(); i-- > 0;)
        if (drop(*rows[i])) rows.erase(rows.begin() + std::ptrdiff_t(i));
}

// One of the two lists of a matching console: the table and bill type it
// lists, its balance column and caption (for a refused answer), and where
// the answer is kept.
struct TCAVFetchSide {
    const TQELDBTableLabel* Label = nullptr;
    int32_t BillType = 0;
    const char* BalanceField = "";
    std::string Caption;
    IQELRecordSet* RecordSet = nullptr;
    TRecordSetCache* Cache = nullptr;
};
// Reads both lists in one request to the finance service: addCondition adds
// each bill-head job's condition, whose table and bill type are then set
// from the side. An answer lacking its side's balance column (its balances
// would read as nothing owed) is refused by name and both sides keep what
// they held; otherwise the record sets are kept and the caches rebuilt.
void CAVFetchBothSides(TCAVFetchSide (&sides)[2],
                       const std::function<TBillHeadQueryCondition&(TBillHeadQueryJob&)>& addCondition);

// The rows of a list a matching run takes: every row when selected is null
// (the automatic run), else the selected ones, given as 1-based row numbers
// in text; numbers outside the list are passed over.
std::vector<TK8CacheItem*> CAVRunRows(TRecordSetCache& cache, const std::vector<std::string>* selected);
// Adds to a save job a copy of every item the run changed, the last first,
// each on the run's own row (CopyOnSameRow): the rows must outlive the job.
void CAVAddChangedItems(TCAVDataAccess& access, TQELCollection& result);

// Saves a run in one request to the module's service: a result job with
// the changed items (CAVAddChangedItems), then a course job to which the
// listener's course rows move, numbered first, the last first.
template <class ResultJob, class CourseJob, class Listener>
void CAVSaveRun(uint32_t serviceID, typename ResultJob::MethodType resultMethod,
                typename CourseJob::MethodType courseMethod, TCAVDataAccess& access, Listener& listener) {
    auto request = NewRequestFor(serviceID, 0, 3);
    CAVAddChangedItems(access, request.template Add<ResultJob>(resultMethod));
    auto& courses = request.template Add<CourseJob>(courseMethod);
    listener.NumberCourses();
    auto& rows = listener.CourseRows;
    for (int i = rows.Count(); i-- > 0;) courses.Add(rows.Extract(i));
    request.Execute();
}

// The course rows of a run, one per matched pair, in a course table whose
// columns both consoles share (RwID, CAVMoney, CAVDate, MainBillID,
// MainBillType, SubBillID, SubBillType, AdvFlag, RefID, Value1..3): the
// columns are found by name once per table, and the rows of a run get their
// row identifiers together, one block from the table's counter, when the
// run is done (Number), instead of one request to the counter per pair.
class TCAVCourseRows {
public:
    explicit TCAVCourseRows(const TQELDBTableLabel& label);
    const TQELDBTableLabel& Label() const { return *label_; }
    // A new row at the end of rows for the pair, dated date, without a row
    // identifier yet; raises (leaving no row) when the table lacks a column.
    TK8CacheItem& Add(TQELCollection& rows, const TCAVCourseParameter& pair, TDateTime date) const;
    // Gives every row of rows without a row identifier one, in order, from
    // one block of the table's counter (on the context's database).
    void Number(TK8UIContext& context, TQELCollection& rows) const;
    // The row identifier of a row (0 before Number).
    int32_t RowID(const TK8CacheItem& row) const;

private:
    const TQELDBTableLabel* label_;
    int rwID_, money_, date_, mainID_, mainType_, advFlag_, value1_, value2_, refID_, value3_, subType_, subID_;
};

// A console's data access over the rows of a run: the selected rows of each
// side (not owned); a side's list is built again on its first request after
// its rows were set, one item per row bound by BindItem.
class TCAVRowsDataAccess : public TCAVDataAccess {
public:
    void SetPrincipalCache(const std::vector<TK8CacheItem*>& rows);
    void SetSubordinateCache(const std::vector<TK8CacheItem*>& rows);
    std::vector<TK8CacheItem*>& PrincipalRows() { return principalRows_; }
    std::vector<TK8CacheItem*>& SubordinateRows() { return subordinateRows_; }
    TCAVList& GetPrincipalList() override;
    TCAVList& GetSubordinateList() override;

protected:
    // Binds the item of a row of one side: its money columns, bill type and row ID.
    virtual void BindItem(TCAVData& item, TK8CacheItem& row, bool principal) = 0;

private:
    void Build(TCAVList& list, const std::vector<TK8CacheItem*>& rows, bool principal);
    std::vector<TK8CacheItem*> principalRows_, subordinateRows_;
    bool principalBuilt_ = false, subordinateBuilt_ = false;
};

}  // namespace platform
