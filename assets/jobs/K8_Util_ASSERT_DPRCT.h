// Monthly depreciation of one asset card.
//
// A calculator (TGDASSERTDPRCTor) owns one object of each of the five
// depreciation methods and hands a card row to the method whose identifier
// equals the card's DPRCTWayID. The calculation works on the card row in
// memory (a row of GD_AssetCard_H, or any row with the depreciation
// columns) and writes its results back into the row; nothing is read from or
// written to the database.
//
//     TGDASSERTDPRCTor calculator;            // keep one for a run of many cards
//     double month = calculator.CaculateDPRCTValue(card);
//
// The steps, for the matching method:
//   1. on the card: Price := Rv(OrgnValue / QTY), RMValue := Rv(OrgnValue ×
//      RMValueRate), CurrValue := Rv(OrgnValue − DPRCTTotal);
//   2. a temporary copy of the card; with IsFuture set its OrgnValue loses
//      DPRCTTotal, its ExptMonth loses UsedMonth and its UsedMonth becomes 0
//      (ChangeCardBaseDatas), the card itself keeps its values;
//   3. the method's formula runs on the copy inside a guard: any exception
//      ends it with the result 0 and the columns it wrote so far, and its
//      message is kept (GetLastMessage);
//   4. DPRCTRate, DPRCTValue and DeNetValue go from the copy to the card; in
//      the administrative-institution edition (VerCfgIsXZSY) without IsFuture
//      also DPRCTTotal, and CurrValue := Rv(OrgnValue − DPRCTTotal).
// Rv rounds with the calculator's value digits (2), Rr with its rate
// digits (4), both through RoundValue.
//
// A card with a quantity below 1, or whose method counts the remaining life
// while UsedMonth exceeds ExptMonth, is refused inside the same guard before
// anything is written: the result is 0, the card stays untouched and the
// refusal is the last message, so a caller running many cards carries on. A
// card whose method is not registered is left unchanged and gives 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/billdesign/billdata.h"
#include "platform/data/cacheitem.h"
#include "platform/platcore.h"

namespace assets_jobs {

// Value formatted as fixed-point text with Digits decimals and read back:
// a half is judged on the value's decimal expansion to 18 significant digits
// and rounded away from zero (2.675 held as a double gives 2.67, 0.125 gives
// 0.13). A value whose text does not read back (not a number, infinite)
// gives 0; more than 18 decimals count as 18; negative Digits raise
// EConvertError, as the format would.
inline double RoundValue(int Digits, double Value);
// The same rule worked on the 18-digit text every time; RoundValue gives the
// same bits and takes the text only near a half.
double RoundValueExact(int Digits, double Value);

namespace detail {
inline constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
}  // namespace detail

// The rule above decides on the 18-digit text whether the part after the
// cut reaches a half, and reads the kept digits back. Away from a half the
// same decision follows from s = |Value| * 10^Digits in binary: s carries one
// rounding (2^-53 relative) and the 18-digit text differs from the value by
// at most 5e-18 relative, so when s lies further than s * 2^-50 from a half
// the text rounds to the integer nearest s. That integer k (below 2^52, so
// exact) divided by the exact power of ten is the correctly rounded value of
// k * 10^-Digits, which is what reading "k e-Digits" back gives. Everything
// else (near a half, large values, more than 15 decimals, no number) takes
// the text. In line: the calculation rounds several times for every card.
inline double RoundValue(int Digits, double Value) {
    if (Digits >= 0 && Digits <= 15) {
        const double s = (Value < 0 ? -Value : Value) * detail::kPow10[Digits];
        if (s < 0x1p52) {  // false for NaN and infinities
            const double whole = double(int64_t(s));  // floor: s is below 2^52 and not negative
            const double part = s - whole;            // exact
            const double off = part - 0.5;
            if ((off < 0 ? -off : off) > s * 0x1p-50) {
                const double k = part > 0.5 ? whole + 1 : whole;
                if (k == 0) return 0;
                const double magnitude = k / detail::kPow10[Digits];
                return Value < 0 ? -magnitude : magnitude;
            }
        }
    }
    return RoundValueExact(Digits, Value);
}

// Identifiers of the depreciation methods (DPRCTWayID).
inline constexpr int32_t DPRCTWay_AVG = 195;      // straight line over the expected life
inline constexpr int32_t DPRCTWay_LOAD = 196;     // by workload
inline constexpr int32_t DPRCTWay_DBBLANC = 197;  // double-declining balance, straight line over the last 24 months
inline constexpr int32_t DPRCTWay_YTotal = 198;   // sum of the years' digits, in months
inline constexpr int32_t DPRCTWay_FIX = 199;      // fixed monthly amount

// The card columns of the calculation.
enum TDPRCTColumn : uint8_t {
    dcQTY, dcPrice, dcOrgnValue, dcDeValue, dcRMValueRate, dcRMValue, dcDPRCTRate, dcDPRCTValue, dcDPRCTTotal,
    dcCurrValue, dcExptLoad, dcDeNetValue, dcDPRCTWayID, dcExptMonth, dcUsedMonth, dcIsFuture, dcColumnCount
};

// The calculation's columns of one card table: column sets over the
// table's label (no model), one per calculation column.
struct TDPRCTColumnMap {
    std::shared_ptr<platform::TK8CtrlColumnSets> Sets;
    const platform::TK8CtrlColumnSet* Columns[dcColumnCount] = {};
    // Finds the columns by name; raises EQELException naming the first
    // column the row's table lacks.
    static TDPRCTColumnMap Of(platform::TQELCacheItem& row);
    // Whether the column holds floating-point values; its position in the
    // table's rows (both found once, by Of).
    bool Float[dcColumnCount] = {};
    int Positions[dcColumnCount] = {};
    // The value slots of the columns of floating-point, integer and Boolean
    // type (each column's type in Types), taken in line by the card.
    platform::TQELNumericSlot Slots[dcColumnCount] = {};
    platform::TQELDataType Types[dcColumnCount] = {};
    int Position(TDPRCTColumn c) const { return Positions[c]; }
    bool IsFloat(TDPRCTColumn c) const { return Float[c]; }
};

// A card row as the methods read and write it.
class TDPRCTCard {
public:
    TDPRCTCard(platform::TQELCacheItem& row, const TDPRCTColumnMap& columns) : row_(&row), columns_(&columns) {}

    platform::TQELCacheItem& Row() const { return *row_; }
    // A column of the accessor's own type is read and written in its slot,
    // any other through the field (with the field's conversions).
    double Value(TDPRCTColumn c) const {
        return Is(c, platform::dtFloat) ? row_->SlotFloat(columns_->Slots[c]) : Field(c).AsFloat();
    }
    int32_t Int(TDPRCTColumn c) const {
        return Is(c, platform::dtInteger) ? row_->SlotInteger(columns_->Slots[c]) : Field(c).AsInteger();
    }
    bool Bool(TDPRCTColumn c) const {
        return Is(c, platform::dtBoolean) ? row_->SlotBoolean(columns_->Slots[c]) : Field(c).AsBoolean();
    }
    void SetValue(TDPRCTColumn c, double v) {
        if (Is(c, platform::dtFloat))
            row_->SetSlotFloat(columns_->Slots[c], v);
        else
            Field(c).SetAsFloat(v);
    }
    void SetInt(TDPRCTColumn c, int32_t v) {
        if (Is(c, platform::dtInteger))
            row_->SetSlotInteger(columns_->Slots[c], v);
        else
            Field(c).SetAsInteger(v);
    }
    // The column's value as it stands in source (null included).
    void CopyFrom(const TDPRCTCard& source, TDPRCTColumn c);

private:
    bool Is(TDPRCTColumn c, platform::TQELDataType type) const {
        return columns_->Types[c] == type && columns_->Slots[c];
    }
    platform::TQELPrmtrObjFld Field(TDPRCTColumn c) const { return {row_, columns_->Position(c)}; }
    platform::TQELCacheItem* row_;
    const TDPRCTColumnMap* columns_;
};

class TGDASSERTDPRCTor;

// A depreciation method: an item of a calculator.
class TGDDPRCTMethodBase : public platform::TQELCollection {
public:
    K8_CLASS(TGDDPRCTMethodBase, 0);

    // The method identifier (DPRCTWayID); 0 for the base.
    virtual int32_t DefineDPRCTMethod() const { return 0; }

    // The common steps around the method's formula (see the top of the
    // file); answers the month's depreciation.
    double CaculateDPRCTValue(platform::TK8CacheItem& Card);
    // The prospective-method base change on Card (a copy of the card).
    void ChangeCardBaseDatas(platform::TK8CacheItem& Card);
    // The owning calculator's value / rate digits; 2 / 4 outside a calculator.
    int32_t GetValueDigts() const;
    int32_t GetRateDigts() const;
    // The message of the refusal or failure of the last card (empty when it
    // was computed).
    const std::string& GetLastMessage() const { return lastMessage_; }

protected:
    // The method's formula on the card copy; the base answers 0.
    virtual double DoCaculateDPRCTValue(TDPRCTCard& Card);
    // Whether the formula spreads the value over the remaining life
    // (ExptMonth − UsedMonth) of a card with the IsFuture flag given.
    virtual bool UsesRemainingLife(bool isFuture) const;

    // Inside CaculateDPRCTValue: the digits and the edition as they were
    // when the card's calculation began.
    double Rv(double x) const { return RoundValue(valueDigits_, x); }
    double Rr(double x) const { return RoundValue(rateDigits_, x); }
    bool IsXZSY() const { return xzsy_; }

private:
    const TGDASSERTDPRCTor* Calculator() const;
    const TDPRCTColumnMap& ColumnsOf(platform::TQELCacheItem& row, TDPRCTColumnMap& local) const;
    // The owner last seen and the calculator it is (nullptr: none), so that
    // the digits of every rounding need not ask the owner's class again.
    mutable const platform::TQELCollection* ownerSeen_ = nullptr;
    mutable const char* ownerClass_ = nullptr;
    mutable const TGDASSERTDPRCTor* calculator_ = nullptr;
    void ChangeBaseDatas(TDPRCTCard& Card);
    // Refuses a card the formula cannot depreciate (quantity, remaining life).
    void CheckCardDatas(const TDPRCTCard& Card) const;

    std::string lastMessage_;
    int32_t valueDigits_ = 2;
    int32_t rateDigits_ = 4;
    bool xzsy_ = false;
};

// Straight line over the expected life.
class TGDDPRCTMethod_AVG : public TGDDPRCTMethodBase {
public:
    K8_CLASS(TGDDPRCTMethod_AVG, 0);
    int32_t DefineDPRCTMethod() const override { return DPRCTWay_AVG; }

protected:
    double DoCaculateDPRCTValue(TDPRCTCard& Card) override;
    bool UsesRemainingLife(bool isFuture) const override { return isFuture; }
};

// By workload: DPRCTRate is the depreciation per unit of work, the monthly
// amount is 0.
class TGDDPRCTMethod_LOAD : public TGDDPRCTMethodBase {
public:
    K8_CLASS(TGDDPRCTMethod_LOAD, 0);
    int32_t DefineDPRCTMethod() const override { return DPRCTWay_LOAD; }

protected:
    double DoCaculateDPRCTValue(TDPRCTCard& Card) override;
};

// Double-declining balance; straight line, residual deducted, over the last
// 24 months.
class TGDDPRCTMethod_DBBLANC : public TGDDPRCTMethodBase {
public:
    K8_CLASS(TGDDPRCTMethod_DBBLANC, 0);
    int32_t DefineDPRCTMethod() const override { return DPRCTWay_DBBLANC; }

protected:
    double DoCaculateDPRCTValue(TDPRCTCard& Card) override;
    bool UsesRemainingLife(bool) const override { return true; }
};

// Sum of the years' digits with the life counted in months.
class TGDDPRCTMethod_YTotal : public TGDDPRCTMethodBase {
public:
    K8_CLASS(TGDDPRCTMethod_YTotal, 0);
    int32_t DefineDPRCTMethod() const override { return DPRCTWay_YTotal; }

protected:
    double DoCaculateDPRCTValue(TDPRCTCard& Card) override;
    bool UsesRemainingLife(bool) const override { return true; }
};

// A fixed monthly amount (the card's DPRCTValue).
class TGDDPRCTMethod_FIX : public TGDDPRCTMethodBase {
public:
    K8_CLASS(TGDDPRCTMethod_FIX, 0);
    int32_t DefineDPRCTMethod() const override { return DPRCTWay_FIX; }

protected:
    double DoCaculateDPRCTValue(TDPRCTCard& Card) override;
};

// The digits of the calculator's results, persisted as one 8-byte block.
struct TGDDPRCTDigits {
    int32_t ValueDigts = 2;
    int32_t RateDigts = 4;
};
static_assert(sizeof(TGDDPRCTDigits) == 8);

// The calculator: the five methods, in the order AVG, LOAD, DBBLANC,
// YTotal, FIX, and the digits of its results.
class TGDASSERTDPRCTor : public platform::TQELCollection {
public:
    K8_CLASS(TGDASSERTDPRCTor, 0);

    TGDASSERTDPRCTor();

    TGDDPRCTMethodBase& GetItems(int Index) const { return ItemAs<TGDDPRCTMethodBase>(Index); }
    // The month's depreciation of Card by the first method whose identifier
    // equals its DPRCTWayID; 0 and the card untouched when none does.
    double CaculateDPRCTValue(platform::TK8CacheItem& Card);
    // The message of the refusal or failure of the last card; empty when it
    // was computed or no method took it.
    const std::string& GetLastMessage() const { return lastMessage_; }

    TGDDPRCTDigits Digits;

    // The digits as one 8-byte block (the methods are not persisted).
    void DefineRecord(platform::IQELFilter& filter) override;
    void SaveOrLoad(platform::TQELArchive& archive) override;
    // Copies the digits only.
    void AssignSelfAndSub(const platform::TQELBase& source) override { Assign(source); }
    // Digits back to 2 and 4; the methods stay.
    void ClearData() override;
    bool ValidateItem(const platform::TQELBase& item) const override;

    // Column positions for rows of the table of row (kept for the last table seen).
    const TDPRCTColumnMap& ColumnsOf(platform::TQELCacheItem& row) const;
    // The temporary copy of Card (step 2), filled from Card with all its
    // columns. The calculator keeps one row for the cards of a run and fills
    // it again for every card, rather than making and freeing a row each time.
    platform::TQELCacheItem& CopyOfCard(const platform::TK8CacheItem& Card) const;

private:
    void RegDPRCTMethods();
    mutable std::unique_ptr<platform::TQELBase> copy_;
    mutable const std::type_info* copyType_ = nullptr;  // the class of the card the copy was last made for

    std::string lastMessage_;
    mutable const platform::TQELTableInfo* columnsTable_ = nullptr;
    mutable TDPRCTColumnMap columns_;
};

}  // namespace assets_jobs
