/*
 * Keeps the linked cells of a bill's goods line consistent: goods, unit, pack rate, quantities,
 * price, amount and dates. A changed cell enters through HandleFieldValueChanged, whose steps each
 * test whether the cell is theirs and write the cells that depend on it. Those writes can come
 * back as change events, so a step marks itself in trying_ and refuses to start while a
 * conflicting step is marked. The goods facts behind this are held for one goods at a time and
 * refreshed by UpdateWPInfo. The rest narrows lookups, reports repeated goods, sorts loaded lines
 * and reads options.
 */
#include "K8_Util_JXCUI.h"

#include <algorithm>
#include <optional>

#include "platform/core/money.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/trade_common_jobs.h"
#include "platform/screens/msgbox.h"

namespace trade_common_client {

using platform::Variant;

// The step's member stays in the set while it writes, and leaves it also
// when a write raises.
class TK8JXCWPBillHelper::TTryingScope {
public:
    // Enter a step only when it is not marked already: the destructor clears the bit whatever it
    // was before, so an inner scope of the same step would end the outer one's protection early.
    TTryingScope(TK8JXCWPBillHelper& helper, TK8JXCWPBillHelperTrying step) : helper_(helper), bit_(1u << step) {
        helper_.trying_ |= bit_;
    }
    ~TTryingScope() { helper_.trying_ &= ~bit_; }
    TTryingScope(const TTryingScope&) = delete;
    TTryingScope& operator=(const TTryingScope&) = delete;

private:
    TK8JXCWPBillHelper& helper_;
    uint32_t bit_;
};

TK8JXCWPBillHelper::TK8JXCWPBillHelper(platform::TAbstractBillBusinessModel* billModel) : model_(billModel) {
    // The model must already be able to answer DefDefTable or Format, as both table IDs are
    // settled here; the null check comes before its first use.
    platform::CheckObjNotNil(billModel, "Create(BillModel)");
    uint32_t assist = 0;
    if (!model_->DefDefTable(masterTable_, detailTable_, assist)) {
        // Tables from the bill's format.
        masterTable_ = model_->Format().MasterTableID;
        detailTable_ = model_->Format().DetialTableID;
    }
}

platform::TK8UIContext& TK8JXCWPBillHelper::Context() const { return model_->GetK8Context(); }

void TK8JXCWPBillHelper::SetDetailReadOnly(int16_t columnID, bool readOnly) {
    if (columnID == 0 || !model_->HasDetail()) return;
    if (auto* cs = GetDetailVisitor().FindColumnSet(columnID)) {
        const uint32_t o = cs->Options();
        cs->SetOptions(readOnly ? (o | platform::ccoReadOnly) : (o & ~uint32_t(platform::ccoReadOnly)));
    }
}

bool TK8JXCWPBillHelper::IsDetailField(const TK8CtrlColumnSet& field, int16_t columnID) const {
    // Column ID 0 stands for a column that was not named, so it matches nothing; the steps rely on
    // this for optional columns.
    return columnID != 0 && field.Owner().TableIndex() == 1 && field.Owner().TableID() == detailTable_ &&
           field.ColumnID() == columnID;
}

TK8CtrlColumnSet* TK8JXCWPBillHelper::DetailSet(int16_t columnID) const {
    if (columnID == 0 || !model_->HasDetail()) return nullptr;
    auto& d = GetDetailVisitor();
    // Without a current line there is no cell to read or write, so even an existing column gives
    // nullptr.
    if (!d.CurrentItem()) return nullptr;
    return d.FindColumnSet(columnID);
}

bool TK8JXCWPBillHelper::Excluded(std::initializer_list<TK8JXCWPBillHelperTrying> steps) const {
    if (Disabled) return true;
    return std::any_of(steps.begin(), steps.end(), [this](auto s) { return IsTrying(s); });
}

// ---- goods facts ---------------------------------------------------------------------------

void TK8JXCWPBillHelper::ClearWPInfo() {
    wpID_ = 0;
    wpText_.clear();
    wpVersion_ = 0;
    shelfDays_ = 0;
    units_.clear();
    wpKind_ = 0;
    wpBatch_ = false;
    wpStock_ = false;
    hasShelfLife_ = false;
}

void TK8JXCWPBillHelper::FillWPInfo(platform::TK8CacheItem& goods) {
    using namespace platform;
    auto intOf = [&goods](int16_t column) {
        auto f = goods.FindFieldByColumnID(column);
        return f.Item() && !f.IsNull() ? f.AsInteger() : 0;
    };
    auto boolOf = [&goods](int16_t column) {
        auto f = goods.FindFieldByColumnID(column);
        return f.Item() && !f.IsNull() && f.AsBoolean();
    };
    auto textOf = [](TK8CacheItem& row, int16_t column) {
        auto f = row.FindFieldByColumnID(column);
        return f.Item() && !f.IsNull() ? f.AsString() : std::string();
    };
    // Needed before filling: addUnit appends to units_, and shelfDays_ is written only for goods
    // with a shelf life.
    ClearWPInfo();
    wpID_ = intOf(bcRwID);
    wpText_ = textOf(goods, bcCode) + " " + textOf(goods, bcName);
    wpVersion_ = intOf(bcRwVrsn);
    wpKind_ = intOf(wpKind);
    wpBatch_ = boolOf(wpBatch);
    wpStock_ = boolOf(wpStock);
    hasShelfLife_ = boolOf(wpHasShelfLife);
    if (hasShelfLife_) shelfDays_ = intOf(wpShelfDays);
    // The base unit, then the three packing units that are set.
    auto addUnit = [&](int32_t unitID, double rate) {
        if (unitID == 0) return;
        TK8JXCBZDWInfo info;
        info.Rate = rate;
        info.DWID = unitID;
        if (auto* unit = Context().LookUpBaseData(tbl_MeasureUnit, bcRwID, Variant(unitID))) {
            info.DWCode = textOf(*unit, bcCode);
            info.DWName = textOf(*unit, bcName);
        }
        units_.push_back(std::move(info));
    };
    addUnit(intOf(wpUnit), 1);
    // Units and rates sit in pairs, the unit at c and its rate at c + 1, so c takes wpPackUnit1,
    // then +2 and +4. A missing rate becomes 0, with which TryCalcBZQty does not split.
    for (int16_t c = wpPackUnit1; c <= wpPackUnit1 + 4; c += 2) {
        auto rate = goods.FindFieldByColumnID(int16_t(c + 1));
        addUnit(intOf(c), rate.Item() && !rate.IsNull() ? rate.AsFloat() : 0);
    }
}

bool TK8JXCWPBillHelper::GetBZDWInfo(int32_t unitID, TK8JXCBZDWInfo& info) const {
    for (const auto& u : units_)
        if (u.DWID == unitID) {
            info = u;
            return true;
        }
    return false;
}

// Brings the held facts in line with the goods ID of the current line. The result is true when
// they fit, also for an empty goods cell, where they are cleared; it is false without a line or
// goods column and for an ID the lookup does not find. Without force an unchanged ID returns at
// once, with no lookup and no DoWPChanged. An unknown ID leaves wpID_ at 0, so the next call looks
// it up again.
bool TK8JXCWPBillHelper::UpdateWPInfo(TK8CtrlColumnSets& visitor, bool force) {
    if (!visitor.CurrentItem() || WPColumnID == 0) return false;
    auto* goods = visitor.FindField(WPColumnID);
    if (!goods) return false;
    const int32_t id = goods->IsNull() ? 0 : goods->AsInteger();
    if (!force && id == wpID_) return true;
    bool found = true;
    if (id == 0) {
        ClearWPInfo();
    } else if (auto* row = Context().LookUpBaseData(platform::tbl_Goods, platform::bcRwID, Variant(id))) {
        FillWPInfo(*row);
    } else {
        ClearWPInfo();
        found = false;
    }
    DoWPChanged(visitor, force);
    return found;
}

void TK8JXCWPBillHelper::DoWPChanged(TK8CtrlColumnSets& visitor, bool force) {
    (void)visitor;
    (void)force;
    // The lock sits on the column set and not on a line, so it has to be set again whenever the
    // held goods change.
    SetDetailReadOnly(SXRQColumnID, !hasShelfLife_);
}

// ---- the recalculation chain ------------------------------------------------------------

void TK8JXCWPBillHelper::HandleFieldValueChanged(TK8CtrlColumnSet& field) {
    // The steps run in order of dependence, goods before unit before quantities before money, and
    // a step acts only on its own fields. Example: 3 packs at rate 12 with 2 loose write quantity
    // 38; when that write comes back here, TryCalcBZQty is barred, but TryCalcMoney runs and gives
    // 38 x price.
    TryUpdateWPInfo(field, true);
    TryUpdateBZL(field);
    TryCalcQty(field);
    TryCalcBZQty(field);
    TryCalcMoney(field);
    TryCalcPrice(field);
    TryCalcExprtnDate(field);
}

void TK8JXCWPBillHelper::ResetToBaseUnit(TK8CtrlColumnSet& unit) {
    // The base unit is recognised by rate 1. Goods without such a unit, or no goods at all, leave
    // the unit cell unchanged.
    const auto base = std::find_if(units_.begin(), units_.end(), [](const auto& u) { return u.Rate == 1; });
    if (base == units_.end()) return;
    unit.SetValue(Variant(base->DWID));
    // TryGetFieldToRef returns the unit field itself when its group has no such column; without
    // the comparison the code or name would overwrite the unit ID just written.
    if (auto* code = TryGetFieldToRef(&unit, platform::bcCode); code && code != &unit) code->SetValue(Variant(base->DWCode));
    if (auto* name = TryGetFieldToRef(&unit, platform::bcName); name && name != &unit) name->SetValue(Variant(base->DWName));
}

bool TK8JXCWPBillHelper::TryUpdateWPInfo(TK8CtrlColumnSet& field, bool force) {
    if (Excluded({tTryUpWPInfo}) || !IsDetailField(field, WPColumnID)) return false;
    TTryingScope trying(*this, tTryUpWPInfo);
    auto& visitor = field.Owner();
    auto* unit = DetailSet(DWColumnID);
    auto* rate = DetailSet(BZLColumnID);
    if (!UpdateWPInfo(visitor, force) || !unit || !rate) {
        TryHintWPDump(visitor, false);
        return false;
    }
    {
        // The rate is settled here, so TryUpdateBZL must not answer the unit write. TryCalcQty is
        // not barred: a rate going from 12 to 10 with 5 packs turns the quantity into 50.
        TTryingScope bzl(*this, tTryUpdateBZL);
        TK8JXCBZDWInfo info;
        const int32_t unitID = unit->Field().IsNull() ? 0 : unit->Field().AsInteger();
        if (GetBZDWInfo(unitID, info)) {
            rate->SetValue(Variant(info.Rate));
        } else {
            ResetToBaseUnit(*unit);
            rate->SetValue(Variant(1.0));
        }
    }
    if (hasShelfLife_ && SetSCRQToday && !IsTrying(tTryResetBZQ)) {
        if (auto* scrq = DetailSet(SCRQColumnID)) {
            TTryingScope reset(*this, tTryResetBZQ);
            // TryCalcExprtnDate is not barred either, so with a shelf life of 30 days the expiry
            // can follow as today plus 30.
            scrq->SetValue(Variant::FromDateTime(platform::Date()));
        }
    }
    return true;
}

bool TK8JXCWPBillHelper::TryUpdateBZL(TK8CtrlColumnSet& field) {
    if (Excluded({tTryUpdateBZL, tTryUpWPInfo}) || BZLColumnID == 0 || !IsDetailField(field, DWColumnID)) return false;
    auto* rate = DetailSet(BZLColumnID);
    if (!rate) return false;
    TTryingScope trying(*this, tTryUpdateBZL);
    // The facts of the line's goods (a goods ID written without events leaves them behind).
    UpdateWPInfo(field.Owner(), false);
    TK8JXCBZDWInfo info;
    const int32_t unitID = field.Field().IsNull() ? 0 : field.Field().AsInteger();
    // A unit the goods do not have counts as rate 1. The rate write can then lead TryCalcQty to a
    // new quantity: 3 packs at rate 12 give 36.
    rate->SetValue(Variant(GetBZDWInfo(unitID, info) ? info.Rate : 1.0));
    return true;
}

bool TK8JXCWPBillHelper::TryCalcQty(TK8CtrlColumnSet& field) {
    // Barred while TryCalcBZQty splits a quantity: the new pack count would otherwise be added to
    // the old loose quantity and written back over the quantity being split.
    if (Excluded({tTryCalcQty, tTryCalcBZQty}) || BZLColumnID == 0 || QtyColumnID == 0 || BZQtyColumnID == 0 ||
        DWColumnID == 0)
        return false;
    if (!IsDetailField(field, BZLColumnID) && !IsDetailField(field, BZQtyColumnID) && !IsDetailField(field, LSQtyColumnID))
        return false;
    auto* rate = DetailSet(BZLColumnID);
    auto* qty = DetailSet(QtyColumnID);
    auto* packs = DetailSet(BZQtyColumnID);
    if (!rate || !qty || !packs || !DetailSet(DWColumnID)) return false;
    TTryingScope trying(*this, tTryCalcQty);
    double result = packs->Field().AsFloat() * rate->Field().AsFloat();
    if (auto* loose = DetailSet(LSQtyColumnID)) result += loose->Field().AsFloat();
    if (result != 0) qty->SetValue(Variant(result));
    return true;
}

bool TK8JXCWPBillHelper::TryCalcBZQty(TK8CtrlColumnSet& field) {
    if (Excluded({tTryCalcQty, tTryCalcBZQty}) || BZLColumnID == 0 || BZQtyColumnID == 0 || DWColumnID == 0 ||
        !IsDetailField(field, QtyColumnID))
        return false;
    auto* rate = DetailSet(BZLColumnID);
    auto* packs = DetailSet(BZQtyColumnID);
    auto* unit = DetailSet(DWColumnID);
    if (!rate || !packs || !unit) return false;
    TTryingScope trying(*this, tTryCalcBZQty);
    const double r = rate->Field().AsFloat();
    if (unit->Field().AsInteger() == 0 || r == 0) return false;
    const auto split = platform::trade_common_jobs::CalcBZQty(field.Field().AsFloat(), r);
    packs->SetValue(Variant(split.BZQty));
    if (auto* loose = DetailSet(LSQtyColumnID)) loose->SetValue(Variant(split.LSQty));
    return true;
}

bool TK8JXCWPBillHelper::TryCalcMoney(TK8CtrlColumnSet& field) {
    // This step and TryCalcPrice bar each other. Otherwise a typed amount of 10 for quantity 3,
    // with the price kept as 3.33, would be turned into 9.99.
    if (Excluded({tTryCalcMoney, tTryCalcPrice}) || MoneyColumnID == 0) return false;
    if (!IsDetailField(field, QtyColumnID) && !IsDetailField(field, PriceColumnID)) return false;
    auto* price = DetailSet(PriceColumnID);
    auto* qty = DetailSet(QtyColumnID);
    auto* money = DetailSet(MoneyColumnID);
    if (!price || !qty || !money) return false;
    TTryingScope trying(*this, tTryCalcMoney);
    // quantity x price, as money (the money type's four decimals)
    money->SetValue(Variant(platform::MoneyOf(qty->Field().AsFloat() * price->Field().AsFloat()).ToDouble()));
    return true;
}

bool TK8JXCWPBillHelper::TryCalcPrice(TK8CtrlColumnSet& field) {
    if (Excluded({tTryCalcMoney, tTryCalcPrice}) || PriceColumnID == 0 || QtyColumnID == 0 ||
        !IsDetailField(field, MoneyColumnID))
        return false;
    auto* price = DetailSet(PriceColumnID);
    auto* qty = DetailSet(QtyColumnID);
    if (!price || !qty) return false;
    TTryingScope trying(*this, tTryCalcPrice);
    const double m = field.Field().AsFloat();
    const double q = qty->Field().AsFloat();
    // An amount of 0 clears the quantity and keeps the price, instead of making the price 0.
    if (m == 0) {
        qty->SetValue(Variant(0.0));
        return true;
    }
    if (q != 0) {
        price->SetValue(Variant(m / q));
        return true;
    }
    // Reached only with a non-zero amount and quantity 0: the product is 0, so the typed amount is
    // taken back. The step's own mark keeps this write from starting it again.
    field.SetValue(Variant(platform::MoneyOf(q * price->Field().AsFloat()).ToDouble()));
    return false;
}

bool TK8JXCWPBillHelper::TryCalcExprtnDate(TK8CtrlColumnSet& field) {
    if (Excluded({tTryCalcSXQ}) || SXRQColumnID == 0 || !IsDetailField(field, SCRQColumnID) || shelfDays_ <= 0)
        return false;
    auto* expiry = DetailSet(SXRQColumnID);
    if (!expiry) return false;
    TTryingScope trying(*this, tTryCalcSXQ);
    // Date-times count in days, so adding shelfDays_ moves the date by that many days; no
    // production date gives an empty expiry. shelfDays_ is used as held, without a refresh in this
    // step.
    const double produced = field.Field().IsNull() ? 0 : field.Field().AsDateTime();
    if (produced > 0)
        expiry->SetValue(Variant::FromDateTime(produced + shelfDays_));
    else
        expiry->SetValue(Variant());
    return true;
}

// ---- lookups and edits ------------------------------------------------------------------

bool TK8JXCWPBillHelper::TrySetHelperBaseDataFilter(TK8CtrlColumnSet& field, platform::TQELFilterAtom& atom,
                                                    bool& accept) {
    auto* bd = dynamic_cast<platform::TBaseDataAtom*>(&atom);
    if (Disabled || !accept || !bd) return false;
    if (field.Owner().TableIndex() == 1) return DoSetBodyBDFilter(field.Owner(), field, *bd, accept);
    return DoSetHeadBDFilter(field.Owner(), field, *bd, accept);
}

bool TK8JXCWPBillHelper::DoSetHeadBDFilter(TK8CtrlColumnSets&, TK8CtrlColumnSet&, platform::TBaseDataAtom&, bool&) {
    return false;
}

bool TK8JXCWPBillHelper::DoSetBodyBDFilter(TK8CtrlColumnSets& visitor, TK8CtrlColumnSet& field,
                                           platform::TBaseDataAtom& atom, bool& accept) {
    if (TryHintFirstSelectValue()) {
        // Returning true means that the hook dealt with the query, not that the query may go on;
        // accept carries that.
        accept = false;
        return true;
    }
    if (field.RefTableID() != platform::tbl_MeasureUnit) return false;
    if (!UpdateWPInfo(visitor, false)) return false;
    accept = !units_.empty();
    if (accept) {
        std::vector<int32_t> ids;
        for (const auto& u : units_) ids.push_back(u.DWID);
        // The filter holds its own copy of the IDs, so a later change of units_ does not alter a
        // lookup still in use.
        atom.SetUserDynamicFilter(
            [ids](platform::TBaseDataAtom&, platform::TK8CacheItem& row) {
                auto f = row.FindFieldByColumnID(platform::bcRwID);
                return f.Item() && std::find(ids.begin(), ids.end(), f.AsInteger()) != ids.end();
            },
            this);
    }
    return true;
}

bool TK8JXCWPBillHelper::TryAftertBaseDataQuery(TK8CtrlColumnSet& field, platform::TQELFilterAtom& atom) {
    auto* bd = dynamic_cast<platform::TBaseDataAtom*>(&atom);
    if (Disabled || !bd) return false;
    if (field.Owner().TableIndex() == 1) return DoAfterBodyQRBD(field.Owner(), field, *bd);
    return DoAfterHeadQRBD(field.Owner(), field, *bd);
}

bool TK8JXCWPBillHelper::DoAfterHeadQRBD(TK8CtrlColumnSets&, TK8CtrlColumnSet&, platform::TBaseDataAtom&) {
    return false;
}

bool TK8JXCWPBillHelper::DoAfterBodyQRBD(TK8CtrlColumnSets& visitor, TK8CtrlColumnSet& field,
                                         platform::TBaseDataAtom& atom) {
    auto* picked = dynamic_cast<platform::TBaseDataFilterAtom*>(&atom);
    platform::TK8CacheItem* row = picked ? picked->CacheItem() : nullptr;
    if (!row || row->GetTableID() != platform::tbl_Goods) return false;
    auto id = row->FindFieldByColumnID(platform::bcRwID);
    auto version = row->FindFieldByColumnID(platform::bcRwVrsn);
    const int32_t pickedID = id.Item() && !id.IsNull() ? id.AsInteger() : 0;
    const int32_t pickedVersion = version.Item() && !version.IsNull() ? version.AsInteger() : 0;
    // Picking the same goods in the same version changes nothing; another version of them is taken
    // in again.
    if (pickedID == wpID_ && pickedVersion == wpVersion_) return false;
    // The picked row fills the facts directly, without a lookup of the goods. TryUpdateWPInfo then
    // acts only if field is the goods column itself, and reads the goods again only when that
    // column holds another ID than the picked one.
    FillWPInfo(*row);
    DoWPChanged(visitor, false);
    TryUpdateWPInfo(field, false);
    return true;
}

void TK8JXCWPBillHelper::TryCCSChangingEvent(TK8CtrlColumnSet& field, std::string& text, bool& refuse) {
    if (field.Owner().TableIndex() == 1)
        DoBodyCCSChangingEvent(field, text, refuse);
    else
        DoHeadCCSChangingEvent(field, text, refuse);
}

void TK8JXCWPBillHelper::DoHeadCCSChangingEvent(TK8CtrlColumnSet&, std::string&, bool&) {}

void TK8JXCWPBillHelper::DoBodyCCSChangingEvent(TK8CtrlColumnSet& field, std::string& text, bool& refuse) {
    (void)field;
    if (TryHintFirstSelectValue()) {
        text.clear();
        refuse = true;
    }
}

// ---- duplicates, sorting, department mode --------------------------------------------------

bool TK8JXCWPBillHelper::TryHintWPDump(TK8CtrlColumnSets& visitor, bool ask) {
    if (DumpCheckMode == wpdcmNone || WPColumnID == 0) return false;
    auto* row = visitor.CurrentItem();
    auto* rows = model_->GetDetailCacheItems();
    if (!row || !rows) return false;
    FindWPPositions(visitor, *row);
    if (wpIDPos_ < 0) return false;
    const Variant goods = row->GetValue(wpIDPos_);
    const int32_t id = goods.IsNull() ? 0 : int32_t(goods.AsInt64());
    if (id == 0) return false;
    int first = -1, own = -1;
    for (int i = 0; i < rows->Count(); ++i) {
        auto& r = rows->ItemAs<platform::TK8CacheItem>(i);
        if (&r == row) own = i;
        const Variant v = r.GetValue(wpIDPos_);
        if (first < 0 && !v.IsNull() && int32_t(v.AsInt64()) == id) first = i;
    }
    if (first < 0 || own < 0 || first == own) return false;
    // Refreshed so that wpText_ names this line's goods in the message.
    UpdateWPInfo(visitor, false);
    std::string text = platform::Format("第%d行物品\"%s\",在第%d行已存在！", {own + 1, wpText_, first + 1});
    // Only here can the user wave a repeat through: true from K8MsgWarn becomes false, the same
    // answer as for no repeat.
    if (ask && DumpCheckMode == wpdcmWaring) return !platform::K8MsgWarn(text + "\r\n是否忽略该警告？");
    platform::K8MsgHint(text);
    return true;
}

void TK8JXCWPBillHelper::FindWPPositions(TK8CtrlColumnSets& visitor, platform::TK8CacheItem& row) {
    // Looked up once and kept from then on, which relies on all lines sharing one column layout.
    if (positionsFound_) return;
    wpIDPos_ = row.IndexOfColumnID(WPColumnID);
    if (auto* goods = visitor.FindColumnSet(WPColumnID))
        if (auto* code = TryGetFieldToRef(goods, platform::bcCode); code && code != goods)
            wpCodePos_ = row.IndexOfColumnID(code->ColumnID());
    positionsFound_ = true;
}

void TK8JXCWPBillHelper::AfterBillLoad() {
    if (!SortByWPCode || WPColumnID == 0) return;
    auto* rows = model_->GetDetailCacheItems();
    if (!rows || rows->Count() < 2) return;
    // The positions are found here too, so that the first load sorts.
    FindWPPositions(GetDetailVisitor(), rows->ItemAs<platform::TK8CacheItem>(0));
    if (wpCodePos_ <= 0) return;
    // Ordinal order of the codes, equal codes keeping their order.
    std::vector<std::pair<std::string, platform::TQELBase*>> order;
    for (int i = 0; i < rows->Count(); ++i) {
        auto& r = rows->ItemAs<platform::TK8CacheItem>(i);
        const Variant v = r.GetValue(wpCodePos_);
        // A line without a code sorts as the empty text, ahead of the lines that have one.
        order.emplace_back(v.IsNull() ? std::string() : v.AsString(), &r);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Lines before target are settled, so the search starts there. Codes B, A, C: A is found at 1
    // and moved to 0, which pushes B to 1, its place; C stays. Lines are matched by address and
    // not by code, since codes can repeat.
    for (int target = 0; target < int(order.size()); ++target)
        for (int cur = target; cur < rows->Count(); ++cur)
            if (rows->Items(cur) == order[target].second) {
                if (cur != target) rows->Move(cur, target);
                break;
            }
    RefreshBill();
}

bool TK8JXCWPBillHelper::GetZYWZ() {
    // 0 means not asked yet, while 1 and -1 hold the answer, so later changes of the setting do
    // not reach this helper.
    if (zywz_ == 0) {
        TJXCKCZYWZAtom atom;
        platform::DoFilterObject(atom, 0, 0);
        zywz_ = atom.ZYWZ ? 1 : -1;
    }
    return zywz_ == 1;
}

// ---- unit functions ------------------------------------------------------------------------

TK8CtrlColumnSet* TryGetFieldToRef(TK8CtrlColumnSet* field, int16_t columnID) {
    if (!field) return nullptr;
    const uint8_t group = field->LinkGroup();
    if (group == 0) return field;
    auto& sets = field->Owner();
    for (int i = 0; i < sets.Count(); ++i) {
        auto& cs = sets.Items(i);
        if (cs.LinkGroup() == group && cs.RefTableID() != 0 && cs.RefColumnID() == columnID) return &cs;
    }
    // The field itself is also the answer when the group has no match, so a caller that must know
    // compares the result with the field it passed.
    return field;
}

bool TryAdjFieldToRef(TK8CtrlColumnSet*& field, int16_t columnID) {
    TK8CtrlColumnSet* found = TryGetFieldToRef(field, columnID);
    const bool changed = found != field;
    field = found;
    return changed;
}

namespace {
std::optional<int64_t> JxcOptionValue(platform::TK8UIContext& context, std::string_view key) {
    auto item = context.GetAppOptInfoProvider().FindItem(JXCOptionInfoType, key);
    if (!item) return std::nullopt;
    return item->IntValue;
}
}  // namespace

bool KCWPNeedFilter(platform::TK8UIContext& context) {
    auto v = JxcOptionValue(context, "SFWP");
    // The reverse of the switches below: a missing option or 0 turns it on.
    return !v || *v == 0;
}
bool KCWarnValidFilter(platform::TK8UIContext& context) { return JxcOptionValue(context, "KCWarnValid") == 1; }
bool WZFDFilter(platform::TK8UIContext& context) { return JxcOptionValue(context, "WZFD") == 1; }
bool ZYWZFilter(platform::TK8UIContext& context) { return JxcOptionValue(context, "ZYWZ") == 1; }
int ViewLastRecordsFilter(platform::TK8UIContext& context) {
    auto v = JxcOptionValue(context, "ViewLastRecords");
    // A missing, zero or negative setting gives 1000; 50 gives 50.
    return v && *v > 0 ? int(*v) : 1000;
}

}  // namespace trade_common_client
