/*
 * Supplies the building blocks for matching rules: comparing field values and turning them into
 * sort keys, converting amounts, handling negative balances, and moving rows in and out of the
 * matching. CAVFetchBothSides fills one cache per side, CAVRunRows picks rows from a cache, and
 * TCAVRowsDataAccess wraps such rows as items when a list is first asked for. CAVCollateByKey then
 * orders those lists and fills the collator's groups by key lookup. TCAVCourseRows turns each
 * reported pair into a row, and its Number step gives ids to the new rows afterwards.
 */
#include "platform/ledgerops/cavrules.h"

#include <algorithm>
#include <unordered_map>

#include "platform/ledgerops/cavgroups.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/money.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"

namespace platform {

namespace {

// A double's bits mapped so that integer order is the double's order.
int64_t OrderedBits(double value) {
    if (value == 0) value = 0;  // -0 and 0 sort together
    const auto bits = std::bit_cast<uint64_t>(value);
    // Negative values have all bits inverted, so a larger magnitude gives a smaller number; others
    // get the top bit set. The last step flips the top bit to turn unsigned order into signed
    // order. 0 maps to 0, 1.0 to 0x3FF0000000000000 and -1.0 to a negative number.
    return int64_t(bits & 0x8000000000000000ull ? ~bits : bits | 0x8000000000000000ull) ^ int64_t(0x8000000000000000ull);
}

// A number as the amount it shows (four decimals), where it is one: a
// value beyond money's range or not finite stays as it is.
double AsMoneyValue(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 9e14) return value;
    // Rounding makes doubles that show the same amount equal: 0.1 + 0.2 and 0.3 both become 0.3.
    return MoneyOf(value).ToDouble();
}

template <class T>
int Compare3(T x, T y) {
    return x > y ? 1 : x == y ? 0 : -1;
}

}  // namespace

// The type of a picks the rule, so the order of the arguments matters. A null b equals no number
// or date, but counts as empty text. When a is Null or of a type not listed, the answer is true
// whatever b holds.
bool CAVSameValue(const Variant& a, const Variant& b) {
    switch (a.Type()) {
    case VarType::Integer: return !b.IsNull() && b.IsNumeric() && a.AsInteger() == b.AsInteger();
    case VarType::Double:
    case VarType::DateTime: return !b.IsNull() && IsDoubleEqual(a.AsDouble(), b.AsDouble());
    case VarType::Currency:
        if (b.IsNull() || !b.IsNumeric()) return false;
        if (b.Type() == VarType::Currency) return a.AsCurrency() == b.AsCurrency();
        return IsDoubleEqual(a.AsCurrency().ToDouble(), b.AsDouble());
    case VarType::Text: return SameText(a.AsString(), b.IsNull() ? "" : b.AsString());
    default: return true;
    }
}

// A null b counts as zero here, unlike in CAVSameValue. Doubles are rounded to four decimals
// before comparing, dates are not. Types without a case, text among them, compare as equal, so a
// stable sort leaves them in place.
int CAVCompareValues(const Variant& a, const Variant& b) {
    switch (a.Type()) {
    case VarType::Integer: return Compare3(a.AsInteger(), b.IsNull() ? 0 : b.AsInteger());
    case VarType::Double: return Compare3(AsMoneyValue(a.AsDouble()), b.IsNull() ? 0.0 : AsMoneyValue(b.AsDouble()));
    case VarType::DateTime: return Compare3(a.AsDouble(), b.IsNull() ? 0.0 : b.AsDouble());
    case VarType::Currency:
        if (b.IsNull()) return Compare3(a.AsCurrency(), Currency());
        if (b.Type() == VarType::Currency) return Compare3(a.AsCurrency(), b.AsCurrency());
        return Compare3(a.AsCurrency().ToDouble(), AsMoneyValue(b.AsDouble()));
    default: return 0;
    }
}

// Follows the same rules as CAVCompareValues, with null as zero and doubles rounded, and the two
// must change together or keyed and unkeyed sorting would differ. Only Values[0] is written; the
// other values and Text stay as the caller set them.
void CAVOrderKeyOfValue(const Variant& v, TCAVOrderKey& key) {
    switch (v.Type()) {
    case VarType::Integer:
    case VarType::DateTime: key.Values[0] = OrderedBits(v.AsDouble()); break;
    case VarType::Double: key.Values[0] = OrderedBits(AsMoneyValue(v.AsDouble())); break;
    case VarType::Currency: key.Values[0] = OrderedBits(v.AsCurrency().ToDouble()); break;
    case VarType::Null: key.Values[0] = OrderedBits(0); break;
    default: key.Values[0] = 0; break;
    }
}

Currency CAVBaseMoney(Currency amount, double rate, int32_t conversionMode) {
    constexpr int32_t kMultiply = 5;
    // A zero rate is refused just where it would be the divisor; mode 5 multiplies and lets it
    // through.
    if (conversionMode != kMultiply && rate == 0) throw EQELException("汇率为零，不能折算本位币金额。");
    return ConvertMoney(amount, rate, conversionMode == kMultiply ? TRateMode::Multiply : TRateMode::Divide);
}

// The third value of the result lines up with the modes of CAVNegativeOffset: 0 pairs two
// principals, 1 two subordinates, 2 one of each. Arguments 1, 1, 0, 0 give {true, true, 0}, while
// 2, 1, 0, 0 fit no pair and give {true, false, 0}.
TCAVNegativeCheck CAVNegativePattern(int pp, int pn, int sp, int sn) {
    if (pn == 0 && sn == 0) return {};
    if (pn == 1 && pp == 1 && sn == 0 && sp == 0) return {true, true, 0};
    if (pn == 0 && pp == 0 && sn == 1 && sp == 1) return {true, true, 1};
    if (pn == 1 && pp == 0 && sn == 1 && sp == 0) return {true, true, 2};
    return {true, false, 0};
}

void CAVNegativeOffset(TCAVList& principals, TCAVList& subordinates, int mode, TCAVListener* listener) {
    TCAVData* first = nullptr;
    TCAVData* second = nullptr;
    // In modes 0 and 1 both items come from one list, so the course names the second of them as
    // its Subordinate. GetCAVData throws if a list is too short for the mode.
    switch (mode) {
    case 0: first = principals.GetCAVData(0); second = principals.GetCAVData(1); break;
    case 1: first = subordinates.GetCAVData(0); second = subordinates.GetCAVData(1); break;
    default: first = principals.GetCAVData(0); second = subordinates.GetCAVData(0); break;
    }
    Currency amount;
    // Reduces both balances and sets the signed amount: principals of 100 and -30 in mode 0 end at
    // 70 and 0 with a course of 30.
    CAVProcess(*first, *second, amount);
    if (!listener) return;
    TCAVCourseParameter p;
    p.Principal = first;
    p.Subordinate = second;
    p.Money = amount;
    p.Amount = amount.ToDouble();
    listener->AddCourse(p);
}

TCAVAccountCheck CAVCheckAccounts(const std::vector<int32_t>& principals, const std::vector<int32_t>& subordinates) {
    TCAVAccountCheck check;
    int32_t account = 0;
    for (size_t i = 0; i < principals.size(); ++i) {
        if (i == 0) {
            account = principals[i];
        } else if (principals[i] != account) {
            // Principals that differ among themselves settle the result at once, whatever the
            // subordinates hold.
            return {false, false, true};
        }
    }
    for (size_t i = 0; i < subordinates.size(); ++i) {
        // With no principals, or a principal account of 0, the first subordinate sets the account
        // the rest must match.
        if (i == 0 && account == 0) account = subordinates[i];
        if (subordinates[i] == account) continue;
        // One principal against one subordinate with another account sets the second flag, any
        // larger mix the third: {5} and {7} give {false, true, false}, {5, 5} and {5, 7} give
        // {false, false, true}.
        if (principals.size() == 1 && subordinates.size() == 1)
            check = {false, true, false};
        else
            check = {false, false, true};
    }
    return check;
}

void CAVFetchBothSides(TCAVFetchSide (&sides)[2],
                       const std::function<TBillHeadQueryCondition&(TBillHeadQueryJob&)>& addCondition) {
    // Both queries travel in one request and run with a single Execute, so the jobs are kept by
    // pointer to read their answers afterwards.
    auto request = NewRequestFor(VoucherServiceID, 0, 3);
    TBillHeadQueryJob* jobs[2] = {};
    for (int i = 0; i < 2; ++i) {
        jobs[i] = &request.Add<TBillHeadQueryJob>(bhqQuery);
        TBillHeadQueryCondition& cond = addCondition(*jobs[i]);
        // Set after addCondition returns, so the side's table and bill type win over whatever the
        // callback put there.
        cond.Cond.TableID = sides[i].Label->TableID();
        cond.Cond.BillType = sides[i].BillType;
    }
    request.Execute();
    // Both answers are checked before a cache is touched, so a missing balance field leaves the
    // earlier rows of both sides in place.
    for (int i = 0; i < 2; ++i) {
        const IQELRecordSet rs = jobs[i]->RecordSet();
        if (rs && rs->FindField(sides[i].BalanceField) < 0)
            throw EQELException(fmt::format("{}的查询结果缺少金额字段“{}”，不能核销。", sides[i].Caption,
                                            sides[i].BalanceField));
    }
    for (TCAVFetchSide& side : sides) side.Cache->Clear();
    for (int i = 0; i < 2; ++i) {
        *sides[i].RecordSet = jobs[i]->RecordSet();
        // A side without a record set keeps the empty cache left by Clear.
        if (*sides[i].RecordSet) sides[i].Cache->Rebuild(*sides[i].Label, **sides[i].RecordSet);
    }
}

std::vector<TK8CacheItem*> CAVRunRows(TRecordSetCache& cache, const std::vector<std::string>* selected) {
    std::vector<TK8CacheItem*> rows;
    // A null selection means all rows, while an empty one means none.
    if (!selected) {
        for (int i = 0; i < cache.Count(); ++i) rows.push_back(&cache.Row(i));
        return rows;
    }
    for (const std::string& text : *selected) {
        const int n = std::stoi(text);
        // Selected numbers count from 1, so "1" is Row(0), and numbers outside the cache are
        // skipped. The result follows the order of the selection, and a number given twice yields
        // its row twice. Text that does not start with a number makes std::stoi throw.
        if (n >= 1 && n <= cache.Count()) rows.push_back(&cache.Row(n - 1));
    }
    return rows;
}

void CAVAddChangedItems(TCAVDataAccess& access, TQELCollection& result) {
    // Runs from the last item to the first, so the result holds the changed items in reverse. The
    // copies share the rows of the originals, which must outlive the result.
    for (int i = access.Count(); i-- > 0;) {
        TCAVData& item = access.Items(i);
        if (!item.Changed) continue;
        result.Add(item.CopyOnSameRow());
    }
}

void TCAVRowsDataAccess::SetPrincipalCache(const std::vector<TK8CacheItem*>& rows) {
    if (&rows != &principalRows_) principalRows_ = rows;
    // Makes the next GetPrincipalList build its items again. Passing the member vector itself is
    // allowed and just forces that rebuild.
    principalBuilt_ = false;
}

void TCAVRowsDataAccess::SetSubordinateCache(const std::vector<TK8CacheItem*>& rows) {
    if (&rows != &subordinateRows_) subordinateRows_ = rows;
    subordinateBuilt_ = false;
}

void TCAVRowsDataAccess::Build(TCAVList& list, const std::vector<TK8CacheItem*>& rows, bool principal) {
    list.Clear();
    for (TK8CacheItem* row : rows) {
        TCAVData& item = NewCAVData();
        BindItem(item, *row, principal);
        // The list takes a pointer only, so the item must stay alive in the access while the list
        // is in use.
        list.Add(&item);
    }
}

TCAVList& TCAVRowsDataAccess::GetPrincipalList() {
    // Built once and then kept, so later calls see the order and the reduced balances that
    // matching left behind. The flag is set after Build, so a build that throws is tried again on
    // the next call.
    if (!principalBuilt_) Build(principals_, principalRows_, true);
    principalBuilt_ = true;
    return principals_;
}

TCAVList& TCAVRowsDataAccess::GetSubordinateList() {
    if (!subordinateBuilt_) Build(subordinates_, subordinateRows_, false);
    subordinateBuilt_ = true;
    return subordinates_;
}

// ---- course rows

namespace {

int CourseColumn(const TQELDBTableLabel& label, const char* name) {
    const TQELDBColumnLabel* column = label.FindColumnLabelByName(name);
    // Raised from the constructor of TCAVCourseRows, so a table lacking a column fails before a
    // row is written.
    if (!column) throw EQELException(fmt::format("表 {} 没有核销过程列 {}。", label.TableName(), name));
    return column->Index();
}

}  // namespace

// Column positions are looked up once here and reused for each row. The label is kept by pointer
// and must outlive this object.
TCAVCourseRows::TCAVCourseRows(const TQELDBTableLabel& label)
    : label_(&label), rwID_(CourseColumn(label, "RwID")), money_(CourseColumn(label, "CAVMoney")),
      date_(CourseColumn(label, "CAVDate")), mainID_(CourseColumn(label, "MainBillID")),
      mainType_(CourseColumn(label, "MainBillType")), advFlag_(CourseColumn(label, "AdvFlag")),
      value1_(CourseColumn(label, "Value1")), value2_(CourseColumn(label, "Value2")),
      refID_(CourseColumn(label, "RefID")), value3_(CourseColumn(label, "Value3")),
      subType_(CourseColumn(label, "SubBillType")), subID_(CourseColumn(label, "SubBillID")) {}

TK8CacheItem& TCAVCourseRows::Add(TQELCollection& rows, const TCAVCourseParameter& p, TDateTime date) const {
    // The row is created inside rows, with its RwID left unset for Number to fill in. Principal
    // and Subordinate must both be set, as they are read without a test.
    TK8CacheItem& row = label_->CreateEmptyCacheItem(rows);
    row.SetValue(money_, Variant(p.Amount));
    row.SetValue(date_, Variant::FromDateTime(date));
    row.SetValue(mainID_, Variant(int32_t(p.Principal->RowID)));
    row.SetValue(mainType_, Variant(int32_t(p.Principal->BillType)));
    row.SetValue(advFlag_, Variant(int32_t(0)));
    row.SetValue(value1_, Variant(int32_t(p.Value1)));
    row.SetValue(value2_, Variant(int32_t(p.Value2)));
    row.SetValue(refID_, Variant(int32_t(-1)));
    row.SetValue(value3_, Variant(int32_t(p.Value3)));
    row.SetValue(subType_, Variant(int32_t(p.Subordinate->BillType)));
    row.SetValue(subID_, Variant(int32_t(p.Subordinate->RowID)));
    return row;
}

void TCAVCourseRows::Number(TK8UIContext& context, TQELCollection& rows) const {
    std::vector<TK8CacheItem*> fresh;
    for (int i = 0; i < rows.Count(); ++i) {
        auto& row = rows.ItemAs<TK8CacheItem>(i);
        // Rows that already have an id keep it, so calling this again after adding more rows
        // numbers just the new ones.
        if (row.GetValue(rwID_).IsNull()) fresh.push_back(&row);
    }
    if (fresh.empty()) return;
    // Asks for the whole block in one call and counts up from the first id: three new rows and a
    // returned 41 get 41, 42 and 43.
    int32_t next = context.NewRowID(*label_, int(fresh.size()));
    for (TK8CacheItem* row : fresh) row->SetValue(rwID_, Variant(next++));
}

int32_t TCAVCourseRows::RowID(const TK8CacheItem& row) const {
    const Variant id = row.GetValue(rwID_);
    // 0 stands for a row that Number has not reached yet.
    return id.IsNull() ? 0 : int32_t(id.AsInt64());
}

// ---- groups by key

namespace {

// A list in the comparer's order, as the collator orders it: by the order
// keys when every item has one, else by IsSameOrder; stable either way.
void CAVOrderListAsCollated(TCAVComparer& c, TCAVList& list, int indicator) {
    c.SetListIndicator(indicator);
    auto& items = list.Items();
    if (items.size() < 2) return;
    std::vector<TCAVOrderKey> keys(items.size());
    bool keyed = c.OrderKey(*items[0], keys[0]);
    for (size_t i = 1; keyed && i < items.size(); ++i) keyed = c.OrderKey(*items[i], keys[i]);
    // Has to follow the same rules as TCAVCollator::Order, because CAVCollateByKey may hand the
    // lists on to Collate, which sorts them once more.
    if (!keyed) {
        std::stable_sort(items.begin(), items.end(), [&c](TCAVData* a, TCAVData* b) { return c.IsSameOrder(*a, *b) < 0; });
        return;
    }
    std::vector<uint32_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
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

struct CAVGroupKeyHash {
    size_t operator()(const TCAVOrderKey& k) const noexcept {
        size_t h = std::hash<std::string>{}(k.Text);
        // Mixes in the same fields that CAVGroupKeyEqual compares, so equal keys always hash
        // alike. A field added to one must be added to the other.
        for (const int64_t v : k.Values) h = h * 1000003u ^ std::hash<int64_t>{}(v);
        return h;
    }
};
struct CAVGroupKeyEqual {
    bool operator()(const TCAVOrderKey& a, const TCAVOrderKey& b) const noexcept {
        // Text is compared exactly, so keyOf must bring texts that are to share a group into one
        // form.
        return std::equal(std::begin(a.Values), std::end(a.Values), std::begin(b.Values)) && a.Text == b.Text;
    }
};

}  // namespace

// Groups items by looking up their keys instead of testing group after group. The outcome agrees
// with Collate when two items have equal keys exactly where IsSameGroup accepts them.
void CAVCollateByKey(TCAVCollator& collator, TCAVDataAccess& access, const TCAVGroupKeyOf& keyOf) {
    TCAVList& principals = access.GetPrincipalList();
    TCAVList& subordinates = access.GetSubordinateList();
    std::vector<TCAVOrderKey> principalKeys(size_t(principals.Count())), subordinateKeys(size_t(subordinates.Count()));
    bool keyed = true;
    // Keys are read after ordering: read them in list order then.
    TCAVComparer& c = collator.Comparer();
    CAVOrderListAsCollated(c, principals, 0);
    CAVOrderListAsCollated(c, subordinates, 1);
    for (size_t i = 0; keyed && i < principalKeys.size(); ++i) keyed = keyOf(*principals.Items()[i], principalKeys[i]);
    for (size_t i = 0; keyed && i < subordinateKeys.size(); ++i) keyed = keyOf(*subordinates.Items()[i], subordinateKeys[i]);
    // A single item without a key gives up the lookup for both lists, as it could not be placed
    // among the keyed groups.
    if (!keyed) {
        collator.Collate(access);  // orders again (stable: the same order) and tries the groups in turn
        return;
    }
    std::vector<TCAVGroup>& groups = collator.Groups();
    groups.clear();
    std::unordered_map<TCAVOrderKey, int, CAVGroupKeyHash, CAVGroupKeyEqual> groupOf;
    for (size_t i = 0; i < principalKeys.size(); ++i) {
        // The current group count is the index a new group will get. The key is moved into the map
        // only when it is new. Principal keys A, B, A give group 1 with the first and third item
        // and group 2 with the second.
        auto [it, fresh] = groupOf.try_emplace(std::move(principalKeys[i]), int(groups.size()));
        if (fresh) {
            TCAVGroup group;
            group.Number = int(groups.size()) + 1;
            groups.push_back(std::move(group));
        }
        groups[size_t(it->second)].Principals.push_back(principals.Items()[i]);
    }
    for (size_t i = 0; i < subordinateKeys.size(); ++i) {
        // A lookup that does not insert: a subordinate whose key no principal has stays out of the
        // groups, as in Collate.
        const auto it = groupOf.find(subordinateKeys[i]);
        if (it != groupOf.end()) groups[size_t(it->second)].Subordinates.push_back(subordinates.Items()[i]);
    }
}

}  // namespace platform
