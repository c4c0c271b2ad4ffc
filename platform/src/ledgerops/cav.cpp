// The matching engine (see cav.h for its rules).

#include "platform/ledgerops/cav.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/money.h"
#include "platform/data/cacheitem.h"

namespace platform {

namespace {

// base * num / den in ten-thousandths, rounded to cents half away from zero.
// Exact: the product is formed in 128 bits before the one rounding.
Currency ScaleToCents(Currency base, Currency num, Currency den) {
    // One cent in raw units, 100 where Scale is 10000. Putting it in the divisor makes q a count
    // of whole cents, and multiplying by it at the end returns to raw units. For 700.00 * 100.00 /
    // 300.00, n is 7e12, d is 3e8, q is 23333 and the result is 233.33.
    constexpr __int128 cent = Currency::Scale / 100;
    const __int128 n = static_cast<__int128>(base.Value) * num.Value;
    const __int128 d = static_cast<__int128>(den.Value) * cent;
    // The sign is taken off first and put back at the end, so that a half rounds away from zero on
    // both sides. den must not be zero; SetBalance checks that before calling.
    const bool negative = (n < 0) != (d < 0);
    const __int128 an = n < 0 ? -n : n;
    const __int128 ad = d < 0 ? -d : d;
    __int128 q = an / ad;
    if ((an % ad) * 2 >= ad) ++q;
    return Currency::FromRaw(static_cast<int64_t>((negative ? -q : q) * cent));
}

Currency Abs(Currency c) { return c.Value < 0 ? -c : c; }

}  // namespace

bool IsDoubleEqual(double a, double b) {
    if (a == b) return true;
    // The limit keeps both values inside what a 64-bit count of ten-thousandths can hold (about
    // 9.22e14). Larger values, infinities and NaN are equal only through the exact test above.
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > 9e14 || std::fabs(b) > 9e14) return false;
    return SameMoney(a, b);
}

// ---- TCAVData

TCAVData::TCAVData() = default;
TCAVData::~TCAVData() = default;

// Points the item at a row and reads the balance, base balance and rate from it. A column id of 0
// means the item has no such column: its index stays -1 and its value zero. A null row leaves the
// item unbound with zero amounts.
void TCAVData::BindData(TQELCacheItem* row, int16_t balanceID, int16_t baseBalanceID, int16_t rateID) {
    row_ = row;
    // The remembered positions belong to the previous row and could be wrong for this one.
    for (auto& id : cachedID_) id = 0;
    // Binding to the item's own row, as after a load, must not destroy it; any other row replaces
    // it.
    if (row != ownedRow_.get()) ownedRow_.reset();
    balanceIdx_ = baseIdx_ = rateIdx_ = -1;
    balance_ = baseBalance_ = Currency();
    rate_ = 0;
    if (!row) return;
    auto index = [&](int16_t id) {
        if (id == 0) return -1;
        const int i = row->IndexOfColumnID(id);
        if (i < 0) row->FieldByColumnID(id);  // raises naming the table and column
        return i;
    };
    balanceIdx_ = index(balanceID);
    baseIdx_ = index(baseBalanceID);
    rateIdx_ = index(rateID);
    if (balanceIdx_ >= 0) balance_ = row->GetValue(balanceIdx_).AsCurrency();
    if (baseIdx_ >= 0) baseBalance_ = row->GetValue(baseIdx_).AsCurrency();
    if (rateIdx_ >= 0) rate_ = row->GetValue(rateIdx_).AsDouble();
}

// Changes the balance and moves the base balance in proportion, then writes both to the row. With
// balance 300.00 and base 700.00, a new balance of 100.00 gives base 233.33. An unchanged balance
// returns early and does not set Changed.
void TCAVData::SetBalance(Currency balance) {
    if (balance == balance_) return;
    Currency base = baseBalance_;
    // A balance of zero takes the base to exactly zero, so no rounding remainder stays behind. If
    // the old balance was zero there is no ratio to scale by, and the base is kept.
    if (balance.Value == 0)
        base = Currency();
    else if (balance_.Value != 0)
        base = ScaleToCents(baseBalance_, balance, balance_);
    balance_ = balance;
    baseBalance_ = base;
    Changed = true;
    if (!row_) return;
    if (balanceIdx_ >= 0) row_->SetValue(balanceIdx_, Variant(balance_));
    if (baseIdx_ >= 0) row_->SetValue(baseIdx_, Variant(baseBalance_));
}

int TCAVData::ColumnIndex(int16_t columnID) const {
    // Four recent lookups are kept and replaced in turn, so a fifth distinct id overwrites the
    // first. Id 0 marks an empty slot and is therefore never answered from here. A missing column
    // is remembered too, as -1. row_ must not be null; FieldByID tests it.
    for (int k = 0; k < 4; ++k)
        if (cachedID_[k] == columnID && columnID != 0) return cachedIdx_[k];
    const int i = row_->IndexOfColumnID(columnID);
    cachedID_[cacheNext_] = columnID;
    cachedIdx_[cacheNext_] = int16_t(i);
    cacheNext_ = uint8_t((cacheNext_ + 1) % 4);
    return i;
}

Variant TCAVData::FieldByID(int16_t columnID) const {
    if (!row_) return {};
    const int i = ColumnIndex(columnID);
    return i < 0 ? Variant() : row_->GetValue(i);
}

Variant TCAVData::FieldByCode(std::string_view name) const {
    if (!row_) return {};
    const int i = row_->IndexOfName(name);
    return i < 0 ? Variant() : row_->GetValue(i);
}

void TCAVData::SaveOrLoad(TQELArchive& s) {
    TQELCollectionItem::SaveOrLoad(s);
    s(BillType, RowID, Changed);
    if (s.IsWriting()) {
        // The unique_ptr does not really own the row, so both the normal and the throwing path
        // must release it, or the row would be deleted under its holder.
        std::unique_ptr<TQELBase> row(row_);  // lent to the archive for the write only
        try {
            s.Object(row);
        } catch (...) {
            row.release();
            throw;
        }
        row.release();
        return;
    }
    // A row of its own is read into again where the stream holds a row of
    // the same table (an answer read into the request's items); a row the
    // item only points to is never written over.
    std::unique_ptr<TQELBase> row = std::move(ownedRow_);
    s.Object(row);
    ownedRow_ = std::move(row);
    row_ = dynamic_cast<TQELCacheItem*>(ownedRow_.get());
    // The row may have been replaced, so remembered positions are dropped and the amount columns
    // are unbound. Until BindData is called again, SetBalance does not write to the row.
    for (auto& id : cachedID_) id = 0;
    balanceIdx_ = baseIdx_ = rateIdx_ = -1;
}

void TCAVData::Assign(const TQELBase& source) {
    TQELCollectionItem::Assign(source);
    auto* from = dynamic_cast<const TCAVData*>(&source);
    if (!from || from == this) return;
    // Cloned before the fields below are touched, so a failing clone leaves them as they were. The
    // copy owns its row, and changes to it do not reach the source's row.
    std::unique_ptr<TQELBase> row = from->row_ ? from->row_->Clone() : nullptr;
    BillType = from->BillType;
    RowID = from->RowID;
    Changed = from->Changed;
    ownedRow_ = std::move(row);
    row_ = dynamic_cast<TQELCacheItem*>(ownedRow_.get());
    for (auto& id : cachedID_) id = 0;
    // The column positions carry over because the clone has the same columns as the source row.
    balanceIdx_ = from->balanceIdx_;
    baseIdx_ = from->baseIdx_;
    rateIdx_ = from->rateIdx_;
    balance_ = from->balance_;
    baseBalance_ = from->baseBalance_;
    rate_ = from->rate_;
}

std::unique_ptr<TCAVData> TCAVData::CopyOnSameRow() const {
    auto copy = std::make_unique<TCAVData>();
    copy->BillType = BillType;
    copy->RowID = RowID;
    copy->Changed = Changed;
    // The row is shared and not owned: it must outlive the copy, and SetBalance on the copy writes
    // to that same row.
    copy->row_ = row_;
    copy->balanceIdx_ = balanceIdx_;
    copy->baseIdx_ = baseIdx_;
    copy->rateIdx_ = rateIdx_;
    copy->balance_ = balance_;
    copy->baseBalance_ = baseBalance_;
    copy->rate_ = rate_;
    return copy;
}

// ---- lists and access

TCAVData* TCAVList::GetCAVData(int index) const {
    if (index < 0 || index >= Count())
        throw EQELException(fmt::format("List index out of bounds ({})", index));
    return items_[size_t(index)];
}

void TCAVDataAccess::ClearAll() {
    // The two lists hold plain pointers to items, so they are emptied before the items go.
    principals_.Clear();
    subordinates_.Clear();
    Clear();
}

// With these defaults each item fits the first group, and a stable sort by IsSameOrder leaves a
// list as it came.
bool TCAVComparer::IsSameGroup(TCAVData&, TCAVData&) { return true; }
int TCAVComparer::IsSameOrder(TCAVData&, TCAVData&) { return 0; }

// ---- collator

TCAVCollator::~TCAVCollator() = default;

std::unique_ptr<TCAVComparer> TCAVCollator::CreateComparer() { return std::make_unique<TCAVComparer>(); }

TCAVComparer& TCAVCollator::Comparer() {
    // Created on first use and then kept, so one comparer serves both the ordering and the group
    // tests.
    if (!comparer_) comparer_ = CreateComparer();
    if (!comparer_) throw EQELException("The matching engine has no comparer.");
    return *comparer_;
}

void TCAVCollator::Order(TCAVList& list, int indicator) {
    TCAVComparer& c = Comparer();
    // Tells the comparer which side it is about to read: Collate passes 0 for principals and 1 for
    // subordinates.
    c.SetListIndicator(indicator);
    auto& items = list.Items();
    if (items.size() < 2) return;
    // With order keys: read each key once, sort positions by the keys held
    // side by side, then put the items in that order.
    std::vector<TCAVOrderKey> keys(items.size());
    bool keyed = c.OrderKey(*items[0], keys[0]);
    for (size_t i = 1; keyed && i < items.size(); ++i) keyed = c.OrderKey(*items[i], keys[i]);
    // One item without a key sends the whole list to IsSameOrder, since keyed and unkeyed items
    // could not be ranked together.
    if (!keyed) {
        std::stable_sort(items.begin(), items.end(),
                         [&c](TCAVData* a, TCAVData* b) { return c.IsSameOrder(*a, *b) < 0; });
        return;
    }
    std::vector<uint32_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
    // Values are compared from first to last and Text breaks a tie. Items with equal keys keep
    // their incoming order, which decides who is matched first in Execute.
    std::stable_sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) {
        const TCAVOrderKey& x = keys[a];
        const TCAVOrderKey& y = keys[b];
        for (int k = 0; k < 4; ++k)
            if (x.Values[k] != y.Values[k]) return x.Values[k] < y.Values[k];
        return x.Text < y.Text;
    });
    std::vector<TCAVData*> sorted(items.size());
    for (size_t i = 0; i < order.size(); ++i) sorted[i] = items[order[i]];
    items.swap(sorted);
}

void TCAVCollator::Collate(TCAVDataAccess& access) {
    // Groups hold pointers to items of the access, so those of an earlier run are dropped before
    // the lists are read.
    groups_.clear();
    TCAVList& principals = access.GetPrincipalList();
    TCAVList& subordinates = access.GetSubordinateList();
    Order(principals, 0);
    Order(subordinates, 1);
    TCAVComparer& c = Comparer();

    // The group that accepts item, first-fit; -1 when none. The group of the
    // previous item is tried first: with an equivalence it is the only one
    // that can accept.
    auto findGroup = [&](TCAVData& item, int hint) -> int {
        // An item is tested against a group's first principal, which stands for the whole group.
        // front() is valid because a new group gets its principal straight after it is added.
        if (hint >= 0 && c.IsSameGroup(*groups_[size_t(hint)].Principals.front(), item)) return hint;
        for (int g = 0; g < int(groups_.size()); ++g)
            if (g != hint && c.IsSameGroup(*groups_[size_t(g)].Principals.front(), item)) return g;
        return -1;
    };

    int hint = -1;
    for (TCAVData* p : principals.Items()) {
        int g = findGroup(*p, hint);
        if (g < 0) {
            TCAVGroup group;
            group.Number = int(groups_.size()) + 1;
            groups_.push_back(std::move(group));
            g = int(groups_.size()) - 1;
        }
        groups_[size_t(g)].Principals.push_back(p);
        hint = g;
    }
    hint = -1;
    for (TCAVData* s : subordinates.Items()) {
        const int g = findGroup(*s, hint);
        // Subordinates never open a group; one that no group accepts is left out and keeps its
        // balance.
        if (g < 0) continue;
        groups_[size_t(g)].Subordinates.push_back(s);
        hint = g;
    }
}

// ---- executor

int TCAVExecutor::Execute(TCAVGroup& group, TCAVListener* listener) {
    // Walks both lists once, taking the smaller balance of the current pair each time. Principals
    // 100 and 50 against subordinates 120 and 30 give pairs of 100, 20 and 30, and the result is
    // 3.
    size_t i = 0, j = 0;
    int pairs = 0;
    const auto& ps = group.Principals;
    const auto& ss = group.Subordinates;
    while (i < ps.size() && j < ss.size()) {
        TCAVData& p = *ps[i];
        TCAVData& s = *ss[j];
        // Zero and negative balances are passed over here, which also moves on from an item just
        // used up. The amount m is thus positive and each pair brings at least one side to zero,
        // so the loop ends.
        if (p.Balance().Value <= 0) { ++i; continue; }
        if (s.Balance().Value <= 0) { ++j; continue; }
        const Currency m = std::min(p.Balance(), s.Balance());
        p.SetBalance(p.Balance() - m);
        s.SetBalance(s.Balance() - m);
        ++pairs;
        if (listener) {
            TCAVCourseParameter course;
            course.Principal = &p;
            course.Subordinate = &s;
            course.Value1 = group.Number;
            // Pairs count from 1 within the group. The listener is called after both balances have
            // been reduced.
            course.Value2 = pairs;
            course.Value3 = 0;
            course.Money = m;
            course.Amount = m.ToDouble();
            listener->AddCourse(course);
        }
    }
    return pairs;
}

bool CAVProcess(TCAVData& first, TCAVData& second, Currency& amount) {
    amount = Currency();
    const Currency a = first.Balance();
    const Currency b = second.Balance();
    const Currency m = std::min(Abs(a), Abs(b));
    if (m.Value == 0) return false;
    // Each balance moves toward zero by the smaller magnitude. 100 and -30 become 70 and 0 with
    // amount 30; -100 and -30 become -70 and 0 with amount -30, as the amount is negative only
    // when both sides are.
    first.SetBalance(a.Value < 0 ? a + m : a - m);
    second.SetBalance(b.Value < 0 ? b + m : b - m);
    amount = (a.Value < 0 && b.Value < 0) ? -m : m;
    return true;
}

}  // namespace platform

namespace platform {
K8_REGISTER_CLASSES(TCAVData);
}
