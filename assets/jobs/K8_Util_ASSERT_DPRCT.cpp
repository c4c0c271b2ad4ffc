/*
 * Computes an asset card's monthly depreciation amount and rate. The calculator is a collection of
 * methods and picks the one whose ID equals the card's DPRCTWayID. The method base then checks the
 * card, writes price, residual and net value, runs the formula on a working copy and takes the
 * result columns back. Columns are found by name once per table and reached through that map
 * afterwards. Map, working copy, digits and last message are shared state of the calculator, so it
 * serves one calculation at a time. A failed check or formula ends as result 0 with a message.
 */
#include "K8_Util_ASSERT_DPRCT.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <typeinfo>

#include "K8_ASSET_Editions.h"
#include "platform/core/format.h"

namespace assets_jobs {

// ---- rounding ------------------------------------------------------------------------------

double RoundValueExact(int Digits, double Value) {
    // Works on the decimal digits of the stored binary value, so ties are judged by what the
    // double really holds: 2.675 is stored slightly below and gives 2.67 at two digits, while
    // 0.125 is exact and gives 0.13.
    if (Digits < 0)
        throw platform::EConvertError(
            platform::Format("Format '%%.%df' invalid or incompatible with argument", {Digits}));
    // NaN and the infinities come back as 0, like zero itself.
    if (!std::isfinite(Value) || Value == 0) return 0;
    // The cap keeps the sum for keep from overflowing and the exponent text short enough for the
    // kept buffer.
    Digits = std::min(Digits, 18);

    // The decimal expansion to 18 significant digits: d.ddddddddddddddddde±x.
    char text[40];
    const double absolute = std::fabs(Value);
    const char* end = std::to_chars(text, text + sizeof text, absolute, std::chars_format::scientific, 17).ptr;
    char digits[18];
    digits[0] = text[0];
    std::memcpy(digits + 1, text + 2, 17);
    int exponent = 0;
    // from_chars does not accept a leading plus sign, so it is skipped; a minus sign is part of
    // the number and stays.
    std::from_chars(text + (text[20] == '+' ? 21 : 20), end, exponent);

    // Significant digits in front of the cut after Digits decimals.
    const int keep = exponent + 1 + Digits;
    // The first digit lies at least one place beyond the first dropped decimal, so the value is
    // under half a unit: 0.0009 at two digits gives 0. With keep equal to 0 the first digit still
    // decides, and 0.006 becomes 0.01.
    if (keep < 0) return 0;
    double magnitude = absolute;
    if (keep < 18) {
        // The kept digits as an integer count of units of the last decimal.
        char kept[24];
        int n = keep;
        std::memcpy(kept + 1, digits, size_t(n));
        // The leading zero takes a carry out of the top digit: 9.999 at two digits keeps 0999,
        // which becomes 1000 and, with e-2, the value 10.
        kept[0] = '0';
        if (digits[keep] >= '5') {
            int i = n;
            for (; kept[i] == '9'; --i) kept[i] = '0';
            ++kept[i];
        }
        n += 1;
        kept[n++] = 'e';
        n = int(std::to_chars(kept + n, kept + sizeof kept, -Digits).ptr - kept);
        // Parsing text such as 267e-2 yields the double nearest to 2.67; scaling by a power of ten
        // could add an error of its own.
        std::from_chars(kept, kept + n, magnitude);
    } else {
        std::from_chars(text, end, magnitude);  // the 18-digit value itself
    }
    // A negative value that rounds away returns plain 0, not a negative zero.
    if (magnitude == 0) return 0;
    return Value < 0 ? -magnitude : magnitude;
}

// ---- the card as the methods see it -------------------------------------------------------------

namespace {

// The position of a name is the column's constant in the dc enum, since the map is filled by
// index. Reordering one without the other would make the formulas read the wrong columns.
constexpr const char* kColumnNames[dcColumnCount] = {
    "QTY",        "Price",      "OrgnValue",    "DeValue",    "RMValueRate", "RMValue",
    "DPRCTRate",  "DPRCTValue", "DPRCTTotal",   "CurrValue",  "ExptLoad",    "DeNetValue",
    "DPRCTWayID", "ExptMonth",  "UsedMonth",    "IsFuture",
};

// Floating-point division that fails on a zero divisor, as the run-time's does.
double Divide(double a, double b) {
    // Plain division would give an infinity or NaN and let the formula go on writing. The
    // exception ends in the guard of CaculateDPRCTValue instead.
    if (b == 0) throw platform::EQELException("Floating point division by zero");
    return a / b;
}

// The remaining life ExptMonth - UsedMonth in months. Month counts are 32-bit
// columns; a card whose difference leaves that range (only extreme values
// typed or imported into the columns) is refused like the other cards that
// cannot be depreciated.
int32_t DprctRemainingMonths(const TDPRCTCard& Card) {
    // The subtraction is done in 64 bits, because 2147483647 minus -1 would already overflow 32
    // bits.
    const int64_t remaining = int64_t(Card.Int(dcExptMonth)) - int64_t(Card.Int(dcUsedMonth));
    if (remaining < std::numeric_limits<int32_t>::min() || remaining > std::numeric_limits<int32_t>::max())
        platform::RaiseMsgToUI("由于资产使用寿命（月）与已使用月数超出月数范围，导致计算月折旧额过程失败，请检查数据正确性！");
    return int32_t(remaining);
}

}  // namespace

// The result is valid for every row of the same table, which lets one map serve a card and its
// working copy.
TDPRCTColumnMap TDPRCTColumnMap::Of(platform::TQELCacheItem& row) {
    TDPRCTColumnMap map;
    // The shared pointer keeps the column sets alive that Columns points into, also for copies of
    // the map.
    map.Sets = std::make_shared<platform::TK8CtrlColumnSets>(nullptr, 0, row.TableLabel());
    for (int c = 0; c < dcColumnCount; ++c) {
        map.Columns[c] = map.Sets->FindColumnSet(kColumnNames[c]);
        // Without this raise the next line would dereference a null column set.
        if (!map.Columns[c]) row.FieldByName(kColumnNames[c]);  // raises, naming table and column
        map.Positions[c] = map.Columns[c]->ColumnLabel().Index();
        map.Types[c] = platform::TQELPrmtrObjFld(&row, map.Positions[c]).DataType();
        map.Float[c] = map.Types[c] == platform::dtFloat;
        map.Slots[c] = row.NumericSlot(map.Positions[c], map.Types[c]);
    }
    return map;
}

// Each side uses its own map, so the two rows may belong to different tables. A null is carried
// over as null and does not turn into 0.
void TDPRCTCard::CopyFrom(const TDPRCTCard& source, TDPRCTColumn c) {
    if (Is(c, platform::dtFloat) && source.Is(c, platform::dtFloat)) {
        // Floating-point columns on both sides: the value or the null, without a variant.
        const platform::TQELNumericSlot& from = source.columns_->Slots[c];
        if (source.row_->SlotIsNull(from))
            row_->SetSlotNull(columns_->Slots[c]);
        else
            row_->SetSlotFloat(columns_->Slots[c], source.row_->SlotFloat(from));
        return;
    }
    row_->SetValue(columns_->Position(c), source.row_->GetValue(source.columns_->Position(c)));
}

// ---- the method base ---------------------------------------------------------------------------

const TGDASSERTDPRCTor* TGDDPRCTMethodBase::Calculator() const {
    const platform::TQELCollection* owner = Collection();
    if (!owner) return nullptr;
    // The owner is known by its address and its class (a calculator's class
    // name is a constant of the class).
    const char* ownerClass = owner->ClassName();
    // The cast is repeated when the address or the class changes, so another kind of owner at a
    // reused address is not mistaken for the old one. A null result is cached as well.
    if (owner != ownerSeen_ || ownerClass != ownerClass_) {
        calculator_ = dynamic_cast<const TGDASSERTDPRCTor*>(owner);
        ownerSeen_ = owner;
        ownerClass_ = ownerClass;
    }
    return calculator_;
}

// The fallback 2 must agree with the one in CaculateDPRCTValue, which sets its digits itself.
int32_t TGDDPRCTMethodBase::GetValueDigts() const {
    const TGDASSERTDPRCTor* calculator = Calculator();
    return calculator ? calculator->Digits.ValueDigts : 2;
}

int32_t TGDDPRCTMethodBase::GetRateDigts() const {
    const TGDASSERTDPRCTor* calculator = Calculator();
    return calculator ? calculator->Digits.RateDigts : 4;
}

// Without a calculator the returned reference is the caller's local, which must outlive its use.
const TDPRCTColumnMap& TGDDPRCTMethodBase::ColumnsOf(platform::TQELCacheItem& row, TDPRCTColumnMap& local) const {
    if (const TGDASSERTDPRCTor* calculator = Calculator()) return calculator->ColumnsOf(row);
    local = TDPRCTColumnMap::Of(row);
    return local;
}

double TGDDPRCTMethodBase::DoCaculateDPRCTValue(TDPRCTCard&) { return 0; }

bool TGDDPRCTMethodBase::UsesRemainingLife(bool) const { return false; }

void TGDDPRCTMethodBase::CheckCardDatas(const TDPRCTCard& Card) const {
    // Written as a negated comparison so that a NaN quantity is refused too. The later division by
    // the quantity relies on this check.
    if (!(Card.Value(dcQTY) >= 1))
        platform::RaiseMsgToUI("由于资产数量小于1，导致计算资产单价过程失败，请检查数据正确性！");
    if (UsesRemainingLife(Card.Bool(dcIsFuture)) && Card.Int(dcExptMonth) < Card.Int(dcUsedMonth))
        platform::RaiseMsgToUI("由于资产已使用月数大于使用寿命（月），导致计算月折旧额过程失败，请检查数据正确性！");
    // The prospective base and the declining methods take the remaining life.
    if (Card.Bool(dcIsFuture) || UsesRemainingLife(Card.Bool(dcIsFuture))) DprctRemainingMonths(Card);
}

// Restates a prospective card as if it started now: value 12000 with 3000 depreciated and 15 of 60
// months used becomes 9000, 45 and 0. DPRCTTotal stays, so a second call on the same row would
// deduct the 3000 again.
void TGDDPRCTMethodBase::ChangeBaseDatas(TDPRCTCard& Card) {
    if (!Card.Bool(dcIsFuture)) return;
    const int32_t remaining = DprctRemainingMonths(Card);  // refused before anything is written
    Card.SetValue(dcOrgnValue, Card.Value(dcOrgnValue) - Card.Value(dcDPRCTTotal));
    Card.SetInt(dcExptMonth, remaining);
    Card.SetInt(dcUsedMonth, 0);
}

// Changes the given row itself, whereas CaculateDPRCTValue applies the same step to a copy.
void TGDDPRCTMethodBase::ChangeCardBaseDatas(platform::TK8CacheItem& Card) {
    TDPRCTColumnMap local;
    TDPRCTCard card(Card, ColumnsOf(Card, local));
    ChangeBaseDatas(card);
}

double TGDDPRCTMethodBase::CaculateDPRCTValue(platform::TK8CacheItem& Card) {
    // The owner, digits and edition are asked once for the card rather than
    // at every rounding.
    const TGDASSERTDPRCTor* calculator = Calculator();
    std::optional<TDPRCTColumnMap> local;  // made only outside a calculator
    if (!calculator) local.emplace(TDPRCTColumnMap::Of(Card));
    const TDPRCTColumnMap& columns = calculator ? calculator->ColumnsOf(Card) : *local;
    TDPRCTCard card(Card, columns);
    lastMessage_.clear();
    valueDigits_ = calculator ? calculator->Digits.ValueDigts : 2;
    rateDigits_ = calculator ? calculator->Digits.RateDigts : 4;
    xzsy_ = VerCfgIsXZSY();
    try {
        CheckCardDatas(card);
    } catch (const std::exception& e) {
        lastMessage_ = e.what();  // inside the guard: the card stays untouched, the caller carries on
        return 0;
    }

    // These columns use the card's original value, before any prospective restatement: 12000,
    // quantity 2, rate 0.05 and 3000 depreciated give price 6000, residual 600 and net value 9000.
    // They are written before the copy is made because the formulas read the new residual value
    // from it.
    const double orgnValue = card.Value(dcOrgnValue);
    card.SetValue(dcPrice, Rv(orgnValue / card.Value(dcQTY)));
    card.SetValue(dcRMValue, Rv(orgnValue * card.Value(dcRMValueRate)));
    card.SetValue(dcCurrValue, Rv(orgnValue - card.Value(dcDPRCTTotal)));

    std::unique_ptr<platform::TQELBase> ownCopy;
    platform::TQELCacheItem* copyRow;
    if (calculator) {
        copyRow = &calculator->CopyOfCard(Card);
    } else {
        ownCopy = Card.NewInstance();
        ownCopy->Assign(Card);
        copyRow = static_cast<platform::TQELCacheItem*>(ownCopy.get());
    }
    TDPRCTCard copy(*copyRow, columns);
    // Stands outside the guard below, but CheckCardDatas has already tested the remaining months
    // of a prospective card.
    ChangeBaseDatas(copy);

    double result;
    try {
        result = DoCaculateDPRCTValue(copy);
    } catch (const std::exception& e) {
        result = 0;  // the method's guard: the columns stay as far as they were written
        lastMessage_ = e.what();
    } catch (...) {
        result = 0;
        lastMessage_ = "计算月折旧额过程失败。";
    }

    // Runs after a failure too, so columns written before the exception reach the card although
    // the result is 0. The restated value and months stay on the copy.
    card.CopyFrom(copy, dcDPRCTRate);
    card.CopyFrom(copy, dcDPRCTValue);
    card.CopyFrom(copy, dcDeNetValue);
    // Here the method may have recomputed the accumulated amount, so the net value written earlier
    // has to be derived again.
    if (xzsy_ && !card.Bool(dcIsFuture)) {
        card.CopyFrom(copy, dcDPRCTTotal);
        card.SetValue(dcCurrValue, Rv(card.Value(dcOrgnValue) - card.Value(dcDPRCTTotal)));
    }
    return result;
}

// ---- the methods ----------------------------------------------------------------------------------

double TGDDPRCTMethod_AVG::DoCaculateDPRCTValue(TDPRCTCard& Card) {
    // Straight line over the whole life: (12000 - 0 - 600) / 60 = 190 a month, and 190 / 12000
    // gives the rate 0.0158 at four digits. On a restated card the life is the remaining months.
    const int32_t exptMonth = Card.Int(dcExptMonth);
    if (exptMonth == 0)
        platform::RaiseMsgToUI("由于资产使用寿命（月）数值为0，导致计算月折旧额过程失败，请检查数据正确性！");
    const double orgnValue = Card.Value(dcOrgnValue);
    const double deValue = Card.Value(dcDeValue);
    Card.SetValue(dcDPRCTValue, Rv((orgnValue - deValue - Card.Value(dcRMValue)) / exptMonth));
    const double monthValue = Card.Value(dcDPRCTValue);
    // Tested after the monthly amount is written, so that amount is kept when the rate fails.
    if (orgnValue == 0)
        platform::RaiseMsgToUI("由于资产原值数值为0，导致计算月折旧率过程失败，请检查数据正确性！");
    Card.SetValue(dcDPRCTRate, Rr(monthValue / orgnValue));
    // Replaces the accumulated amount by used months times the rounded monthly amount, 15 * 190 =
    // 2850, with two decimals whatever the digits setting.
    if (IsXZSY() && !Card.Bool(dcIsFuture))
        Card.SetValue(dcDPRCTTotal, RoundValue(2, Card.Int(dcUsedMonth) * monthValue));
    Card.SetValue(dcDeNetValue, orgnValue - deValue);
    return monthValue;
}

double TGDDPRCTMethod_LOAD::DoCaculateDPRCTValue(TDPRCTCard& Card) {
    // The monthly amount is set to 0 and the rate is an amount per unit of work: 11400 over an
    // expected load of 10000 gives 1.14. An expected load of 0 gives rate 0, not a failure.
    Card.SetValue(dcDPRCTValue, 0);
    const double orgnValue = Card.Value(dcOrgnValue);
    const double deValue = Card.Value(dcDeValue);
    const double exptLoad = Card.Value(dcExptLoad);
    Card.SetValue(dcDPRCTRate, exptLoad != 0 ? Rr((orgnValue - deValue - Card.Value(dcRMValue)) / exptLoad) : 0);
    Card.SetValue(dcDeNetValue, orgnValue - deValue);
    return Card.Value(dcDPRCTValue);
}

double TGDDPRCTMethod_DBBLANC::DoCaculateDPRCTValue(TDPRCTCard& Card) {
    const int32_t remaining = DprctRemainingMonths(Card);
    const double orgnValue = Card.Value(dcOrgnValue);
    const double deValue = Card.Value(dcDeValue);
    const double total = Card.Value(dcDPRCTTotal);
    // Above 24 remaining months the rate is 2 / remaining and the residual value is left out: 60
    // months give 0.0333, and 12000 * 0.0333 = 399.60. From 24 down the rest is spread evenly,
    // (12000 - 600 - 7000) / 24 = 183.33. The amount uses the rounded rate in the first branch; in
    // the second the rate follows from the amount.
    if (remaining > 24) {
        Card.SetValue(dcDPRCTRate, Rr(2.0 / remaining));
        Card.SetValue(dcDPRCTValue, Rv((orgnValue - deValue - total) * Card.Value(dcDPRCTRate)));
    } else {
        Card.SetValue(dcDPRCTValue, Rv(Divide(orgnValue - deValue - Card.Value(dcRMValue) - total, remaining)));
        Card.SetValue(dcDPRCTRate, Rr(Divide(Card.Value(dcDPRCTValue), orgnValue)));
    }
    Card.SetValue(dcDeNetValue, orgnValue - deValue);
    return Card.Value(dcDPRCTValue);
}

double TGDDPRCTMethod_YTotal::DoCaculateDPRCTValue(TDPRCTCard& Card) {
    const int64_t exptMonth = Card.Int(dcExptMonth);
    const int64_t numerator = 2 * (exptMonth - Card.Int(dcUsedMonth));
    // Sum of the years' digits expressed in months: 60 months unused give 120 / (60 * 72) =
    // 0.0278, which equals 5/15 of a year divided by 12. The product needs 64 bits for long lives,
    // and a life of 0 makes it zero, so Divide raises.
    const int64_t denominator = exptMonth * (exptMonth + 12);
    Card.SetValue(dcDPRCTRate, Rr(Divide(double(numerator), double(denominator))));
    const double orgnValue = Card.Value(dcOrgnValue);
    const double deValue = Card.Value(dcDeValue);
    Card.SetValue(dcDPRCTValue, Rv((orgnValue - deValue - Card.Value(dcRMValue)) * Card.Value(dcDPRCTRate)));
    Card.SetValue(dcDeNetValue, orgnValue - deValue);
    return Card.Value(dcDPRCTValue);
}

double TGDDPRCTMethod_FIX::DoCaculateDPRCTValue(TDPRCTCard& Card) {
    const double orgnValue = Card.Value(dcOrgnValue);
    // The monthly amount is an input here and stays as entered; the rate follows from it, 200 /
    // 12000 = 0.0167. An original value of 0 raises.
    Card.SetValue(dcDPRCTRate, Rr(Divide(Card.Value(dcDPRCTValue), orgnValue)));
    Card.SetValue(dcDeNetValue, orgnValue - Card.Value(dcDeValue));
    return Card.Value(dcDPRCTValue);
}

// ---- the calculator --------------------------------------------------------------------------------

TGDASSERTDPRCTor::TGDASSERTDPRCTor() { RegDPRCTMethods(); }

// Runs once, from the constructor; another call would add a second set of methods and reset the
// digits.
void TGDASSERTDPRCTor::RegDPRCTMethods() {
    Add<TGDDPRCTMethod_AVG>();
    Add<TGDDPRCTMethod_LOAD>();
    Add<TGDDPRCTMethod_DBBLANC>();
    Add<TGDDPRCTMethod_YTotal>();
    Add<TGDDPRCTMethod_FIX>();
    Digits = TGDDPRCTDigits{};
}

double TGDASSERTDPRCTor::CaculateDPRCTValue(platform::TK8CacheItem& Card) {
    lastMessage_.clear();
    const int32_t way = TDPRCTCard(Card, ColumnsOf(Card)).Int(dcDPRCTWayID);
    // Every item is a method: ValidateItem admits nothing else.
    for (platform::TQELBase* item : *this) {
        auto& method = static_cast<TGDDPRCTMethodBase&>(*item);
        // The first match wins. A card with an unknown method ID falls out of the loop with result
        // 0, an empty message and no column changed.
        if (method.DefineDPRCTMethod() == way) {
            const double result = method.CaculateDPRCTValue(Card);
            lastMessage_ = method.GetLastMessage();
            return result;
        }
    }
    return 0;
}

void TGDASSERTDPRCTor::DefineRecord(platform::IQELFilter& filter) {
    TQELCollection::DefineRecord(filter);
    // The digits follow the base class's fields as one block, so a change to their structure
    // changes the record.
    filter.DefineData(&Digits, sizeof(Digits));
}

// Calls TQELParameterObj directly and not TQELCollection; the methods themselves come from the
// constructor.
void TGDASSERTDPRCTor::SaveOrLoad(platform::TQELArchive& archive) { TQELParameterObj::SaveOrLoad(archive); }

void TGDASSERTDPRCTor::ClearData() { Digits = TGDDPRCTDigits{}; }

// The unchecked cast in CaculateDPRCTValue depends on this test.
bool TGDASSERTDPRCTor::ValidateItem(const platform::TQELBase& item) const {
    return dynamic_cast<const TGDDPRCTMethodBase*>(&item) != nullptr;
}

platform::TQELCacheItem& TGDASSERTDPRCTor::CopyOfCard(const platform::TK8CacheItem& Card) const {
    auto* kept = static_cast<platform::TQELCacheItem*>(copy_.get());
    const std::type_info& type = typeid(Card);
    // A new row is made when the class or table differs from the kept one; comparing type
    // addresses first avoids the fuller comparison. The next call overwrites the returned row.
    if (!kept || (&type != copyType_ && type != typeid(*kept)) || &kept->TableInfo() != &Card.TableInfo()) {
        copy_ = Card.NewInstance();
        kept = static_cast<platform::TQELCacheItem*>(copy_.get());
    }
    copyType_ = &type;
    kept->Assign(Card);
    return *kept;
}

const TDPRCTColumnMap& TGDASSERTDPRCTor::ColumnsOf(platform::TQELCacheItem& row) const {
    const platform::TQELTableInfo* table = &row.TableInfo();
    // One map is kept, for the table seen last. Another table overwrites it, so a reference
    // returned earlier then shows the new table's columns.
    if (table != columnsTable_) {
        columns_ = TDPRCTColumnMap::Of(row);
        columnsTable_ = table;
    }
    return columns_;
}

}  // namespace assets_jobs
