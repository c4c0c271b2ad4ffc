/*
 * Holds the shared client behaviour of stock bills: a helper that reacts to field changes and
 * filters lookups, a model that checks, saves and audits, and free functions that fill lines.
 * Field changes enter through HandleFieldValueChanged, which takes typed goods codes and refreshes
 * the StoreInfos slots; those slots drive the lookup filters, the batch picker and goods
 * multi-selection. Steps that write fields hold a bit in trying_ so they do not start themselves
 * again. BeforeSave applies the rules from InitRqrdFields to head and lines, and auditing runs
 * through RunStateProcess and ProcessBill to a processor created on first use.
 */
#include "K8_BillModel_JXC_KC.h"

#include "platform/billdesign/billdata.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/core/text.h"
#include "platform/core/datetime.h"
#include "platform/sql/recordset.h"

namespace stock_client {

// ---- the processor base ------------------------------------------------------------------

int TK8JXCKCBillProcessor::FillBillModelDescs(std::vector<platform::TListItemData>& list, int32_t selectedModelID) {
    list.clear();
    return DoFillBillModelDescs(list, selectedModelID);
}

// Appends the rows of one group to whatever the list already holds. The result is an index into
// the whole list: the first appended row whose ModelID matches, else 0 if anything was appended,
// else -1. With three items already present and the match on the second appended row, it returns
// 4. A caller combining groups must therefore tell a real match at 0 from the fallback 0.
int TK8JXCKCBillProcessor::AddModelDescs(std::vector<platform::TListItemData>& list, int32_t group, bool forAudit,
                                         int32_t selectedModelID) {
    using namespace platform::stock_jobs;
    const bool single = GetSingleUseKC();
    int selected = -1;
    bool added = false;
    for (const auto& row : K8_JXC_KC_ModelDec_List) {
        if (row.Group != group) continue;
        // A row needs the flag for the wanted purpose, audit or voucher. If it also carries that
        // purpose's single-use flag, it is listed only when GetSingleUseKC gave true; the
        // single-use flag of the other purpose has no effect.
        const bool listed = forAudit ? (row.Flags & kmdAudit) && (!(row.Flags & kmdAuditSingleUse) || single)
                                     : (row.Flags & kmdVoucher) && (!(row.Flags & kmdVoucherSingleUse) || single);
        if (!listed) continue;
        list.push_back({row.Caption, row.ModelID, false});
        added = true;
        if (row.ModelID == selectedModelID && selected < 0) selected = int(list.size()) - 1;
    }
    if (selected >= 0) return selected;
    return added ? 0 : -1;
}

bool KCSingleUse(platform::TK8UIContext& context) {
    // A missing service node counts as single use, and the short circuit then keeps
    // GetIfSingleUseKC from being asked at all.
    return !context.HasSvcNode(platform::stock_jobs::StockServiceID) || platform::stock_jobs::GetIfSingleUseKC(context);
}

// Asks again on every call and overwrites singleUse_, so the field holds the last answer and does
// not serve as a cache here.
bool TK8JXCKCBillProcessor::GetSingleUseKC() {
    singleUse_ = KCSingleUse(platform::CurrentUIContext());
    return singleUse_;
}

// ---- the multi-goods request ------------------------------------------------------------

TK8MultiWPSelectFA::TK8MultiWPSelectFA(std::string hintText, int32_t storeID)
    : StoreID(storeID), Caption("按类别选择物品"), HintText(std::move(hintText)) {}

// Sends one price entry per selected goods row, in the order of WPs, and takes the entries back
// from the same record. Entries of WPs are dereferenced without a test, so they must not be null.
// An empty selection returns before the call and leaves Prices as they were; Prices are also
// replaced only once the call has returned.
void TK8MultiWPSelectFA::FetchWPPrices(platform::TK8UIContext* context,
                                       platform::stock_jobs::TK8JXCWPPriceType priceType) {
    platform::CheckObjNotNil(context, "FetchWPPrices(TQELContext)");
    if (WPs.empty()) return;
    platform::stock_jobs::TK8SCRcrd_WPPrices rec;
    rec.PriceType = priceType;
    rec.Prices.reserve(WPs.size());
    for (auto* goods : WPs) {
        platform::stock_jobs::TK8JXCWPPrice p;
        p.WPID = goods->FieldByColumnID(platform::bcRwID).AsInteger();
        rec.Prices.push_back(p);
    }
    platform::SimpleCall(rec, 0, platform::stock_jobs::StockServiceID, {}, {0, 1});
    Prices = std::move(rec.Prices);
}

// Tries the entry at hintIndex first, which hits at once when the caller walks WPs in the order
// FetchWPPrices used, and scans all entries otherwise. A wrong or out-of-range hint only costs the
// scan. The price is 0 when there is no entry, but an entry whose Found is 0 still hands out its
// Price, so the return value decides whether the price counts.
bool TK8MultiWPSelectFA::GetWPPrice(int32_t goodsID, int hintIndex, double& price) const {
    const platform::stock_jobs::TK8JXCWPPrice* found = nullptr;
    if (hintIndex >= 0 && hintIndex < int(Prices.size()) && Prices[hintIndex].WPID == goodsID)
        found = &Prices[hintIndex];
    for (size_t i = 0; !found && i < Prices.size(); ++i)
        if (Prices[i].WPID == goodsID) found = &Prices[i];
    price = found ? found->Price : 0;
    return found && found->Found != 0;
}

// ---- required fields -----------------------------------------------------------------------

int TK8JXCKCBillRqrdFields::Add(int16_t columnID, std::string msg, bool ignorable) {
    // A column has at most one rule: adding it again replaces message and ignorable flag in place
    // and returns the old index, so a later call can override an earlier default without changing
    // the checking order.
    const int at = IndexOf(columnID);
    TK8JXCKCBRF entry{std::move(msg), columnID, ignorable};
    if (at >= 0) {
        fields_[size_t(at)] = std::move(entry);
        return at;
    }
    fields_.push_back(std::move(entry));
    return int(fields_.size()) - 1;
}

int TK8JXCKCBillRqrdFields::IndexOf(int16_t columnID) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].ColumnID == columnID) return int(i);
    return -1;
}

// Fills the gap with the last entry instead of shifting, so the order changes: deleting index 0 of
// A, B, C leaves C, B. Since the checks run in index order, this can change which message the user
// sees first. An index outside the list is ignored.
void TK8JXCKCBillRqrdFields::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    fields_[size_t(index)] = std::move(fields_.back());
    fields_.pop_back();
}

// Returns the index the rule had, or -1 if the column had none; Delete ignores the -1. After a
// removal that index may already hold the former last rule.
int TK8JXCKCBillRqrdFields::Remove(int16_t columnID) {
    const int at = IndexOf(columnID);
    Delete(at);
    return at;
}

// ---- the helper ------------------------------------------------------------------------------

namespace {

using platform::TK8CacheItem;
using platform::TK8CtrlColumnSet;
using platform::TK8CtrlColumnSets;
using platform::Variant;

// An absent column and a null value both read as 0, so callers cannot tell them from a stored 0.
// TextOf does the same with an empty string.
int32_t IntOf(TK8CacheItem& row, int16_t column) {
    auto f = row.FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() ? f.AsInteger() : 0;
}

std::string TextOf(TK8CacheItem& row, int16_t column) {
    auto f = row.FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() ? f.AsString() : std::string();
}

// Whether the field holds no value: null, 0, or an empty text.
bool IsEmptyValue(const platform::TQELPrmtrObjFld& field) {
    if (field.IsNull()) return true;
    const Variant v = field.AsVariant();
    if (v.IsNull()) return true;
    if (v.Type() == platform::VarType::Text) return v.AsString().empty();
    return field.AsFloat() == 0;
}

// The column the field stands for in its reference group (its ID column).
int16_t RefIDColumn(TK8CtrlColumnSet& field) {
    return trade_common_client::TryGetFieldToRef(&field, platform::bcRwID)->ColumnID();
}

}  // namespace

// Drops only what was read from the store record. The column IDs that bind the slot to the bill's
// fields stay, so the slot can be filled again by UpHSIfo.
void TK8JXCBHStoreInfo::ClearStore() {
    StoreID = 0;
    Text1.clear();
    Text2.clear();
    StoreCode.clear();
    WPLBID = 0;
    Extra = 0;
    OtherKind = false;
}

// The step's bit stays set while it writes, and is cleared also when a write raises.
class TK8JXCKCBillHelper::TBusy {
public:
    // The bit is not counted: two nested guards for the same bit would clear it when the inner one
    // ends, while the outer step is still writing. TryTakeWPCode calls ClearWPFields before taking
    // its own guard, so the two do not overlap.
    TBusy(TK8JXCKCBillHelper& helper, uint8_t bit) : helper_(helper), bit_(bit) { helper_.trying_ |= bit_; }
    ~TBusy() { helper_.trying_ &= uint8_t(~bit_); }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    TK8JXCKCBillHelper& helper_;
    uint8_t bit_;
};

TK8JXCKCBillHelper::TK8JXCKCBillHelper(platform::TAbstractBillBusinessModel* billModel)
    : TK8JXCWPBillHelper(billModel) {
    AllowedStoreKinds = 1;  // kind 0
}

// A typed goods code is handled completely by TryTakeWPCode, and the base handler is then skipped
// for that field. While tTryClearWP is set, the code, name and ID being written go to the base
// handler like ordinary changes, and neither the code step nor the clearing below can start again.
void TK8JXCKCBillHelper::HandleFieldValueChanged(TK8CtrlColumnSet& field) {
    if ((trying_ & tTryClearWP) == 0 && TryTakeWPCode(field)) return;
    TK8JXCWPBillHelper::HandleFieldValueChanged(field);
    // Goods that base data does not know leave nothing on the line.
    if ((trying_ & tTryClearWP) == 0 && !Disabled && IsDetailField(field, WPColumnID) && !IsEmptyValue(field.Field()) &&
        WPID() == 0)
        ClearWPFields(field.Owner());
    TryUpdateHStoreID(field);
}

// Returns true when the change was the code field of the line's goods and has been dealt with,
// whether goods were taken, cleared or left as they were. False leaves the field to the normal
// handling.
bool TK8JXCKCBillHelper::TryTakeWPCode(TK8CtrlColumnSet& field) {
    if (Disabled || WPColumnID == 0 || field.Owner().TableIndex() != 1 || field.Owner().TableID() != DetailTableID())
        return false;
    auto* goods = field.Owner().FindColumnSet(WPColumnID);
    auto* code = trade_common_client::TryGetFieldToRef(goods, platform::bcCode);
    // The lookup may yield the goods column itself; that is not a separate code field, and
    // treating it as one would use the goods ID as a code.
    if (!goods || code == goods || code != &field) return false;
    const std::string text = field.Field().IsNull() ? std::string() : field.Field().AsString();
    TK8CacheItem* row =
        text.empty() ? nullptr : Context().LookUpBaseData(platform::tbl_Goods, platform::bcCode, Variant(text));
    // Typing the code of the goods already on the line writes nothing, so the values that depend
    // on the goods are not reset. This must come before the selectable test, which would otherwise
    // clear goods that are on the line but no longer selectable.
    if (row && IntOf(*row, platform::bcRwID) == (goods->Field().IsNull() ? 0 : goods->Field().AsInteger()))
        return true;  // the line's own goods
    // An empty text, an unknown code and goods marked not selectable all end the same way: the
    // goods fields of the line are emptied. A goods row without the selectable column is accepted.
    if (!row || (row->FindFieldByColumnID(platform::wpSelectable).Item() &&
                 !row->FindFieldByColumnID(platform::wpSelectable).AsBoolean())) {
        ClearWPFields(field.Owner());
        return true;
    }
    TBusy busy(*this, tTryClearWP);
    // The name is written before the ID, so whatever reacts to the new ID finds the code and name
    // already in place.
    if (auto* name = trade_common_client::TryGetFieldToRef(goods, platform::bcName); name && name != goods)
        name->SetValue(Variant(TextOf(*row, platform::bcName)));
    goods->SetValue(Variant(IntOf(*row, platform::bcRwID)));
    return true;
}

// Empties code and name first and sets the ID to 0 last, under the same guard as taking a code.
// The test against goods keeps an empty string from being written into the ID column when there is
// no separate code or name field. Without a current line nothing is written.
void TK8JXCKCBillHelper::ClearWPFields(TK8CtrlColumnSets& visitor) {
    auto* goods = visitor.FindColumnSet(WPColumnID);
    if (!goods || !visitor.CurrentItem()) return;
    TBusy busy(*this, tTryClearWP);
    for (int16_t column : {platform::bcCode, platform::bcName})
        if (auto* part = trade_common_client::TryGetFieldToRef(goods, column); part && part != goods)
            part->SetValue(Variant(std::string()));
    goods->SetValue(Variant(0));
}

// Setting filterWP_ back to 0 makes GetFilterWP ask for the setting again for the newly loaded
// bill.
void TK8JXCKCBillHelper::AfterBillLoad() {
    TK8JXCWPBillHelper::AfterBillLoad();
    filterWP_ = 0;
}

void TK8JXCKCBillHelper::AfterBillAdd() {
    TK8JXCWPBillHelper::AfterBillAdd();
    UpdateHStoreInfos();
}

// Brings every slot bound to an existing head field in line with that field and reports the state
// as a whole. There is no early exit, so the later slots are refreshed even if the first has no
// store. With two bound slots and one store chosen, defined is 2 and ready is 1, giving
// uhsrNotReady; with no bound slot the answer is uhsrNotDefine.
TK8JXCUpdateHStoreResult TK8JXCKCBillHelper::UpdateHStoreInfos() {
    auto& head = GetMasterVisitor();
    if (head.TableID() != MasterTableID() || !head.CurrentItem()) return uhsrNotDefine;
    int defined = 0, ready = 0;
    for (auto& slot : StoreInfos) {
        if (slot.HeadStoreColumnID == 0) continue;
        auto* field = head.FindField(slot.HeadStoreColumnID);
        if (!field) continue;
        ++defined;
        if (UpHSIfo(field->IsNull() ? 0 : field->AsInteger(), slot, false)) ++ready;
    }
    if (defined == 0) return uhsrNotDefine;
    return defined == ready ? uhsrAllReady : uhsrNotReady;
}

// Fills one slot from the store record and returns whether it holds a store. Without force an
// unchanged ID is answered from the slot, which makes repeated calls by UpdateHStoreInfos cheap;
// force reads the record again even for the same ID.
bool TK8JXCKCBillHelper::UpHSIfo(int32_t storeID, TK8JXCBHStoreInfo& slot, bool force) {
    if (!force && storeID == slot.StoreID) return slot.StoreID != 0;
    TK8CacheItem* row =
        storeID == 0 ? nullptr : Context().LookUpBaseData(platform::tbl_Store, platform::bcRwID, Variant(storeID));
    // A zero or unknown ID leaves the slot empty instead of keeping the former store. Because
    // StoreID is then 0, an unknown ID is looked up again on the next call.
    if (!row) {
        slot.ClearStore();
        return false;
    }
    slot.StoreID = storeID;
    slot.Text1 = TextOf(*row, platform::bcName);
    slot.Text2 = TextOf(*row, platform::bcCode);
    slot.StoreCode = TextOf(*row, platform::bcCode);
    slot.WPLBID = IntOf(*row, storeWPLB);
    slot.Extra = IntOf(*row, storeExtra);
    slot.OtherKind = IntOf(*row, storeKind) != 0;
    return true;
}

// Reacts to head fields that refer to a store's ID and returns whether a slot was bound to that
// column. The guard stops a second run if the reset below changes head fields.
bool TK8JXCKCBillHelper::TryUpdateHStoreID(TK8CtrlColumnSet& field) {
    if (Disabled || (trying_ & tTryUpdateHStoreID) || field.Owner().TableIndex() != 0) return false;
    if (field.RefTableID() != platform::tbl_Store || field.RefColumnID() != platform::bcRwID) return false;
    TBusy busy(*this, tTryUpdateHStoreID);
    bool matched = false;
    for (auto& slot : StoreInfos) {
        if (slot.HeadStoreColumnID == 0 || slot.HeadStoreColumnID != field.ColumnID()) continue;
        UpHSIfo(field.Field().IsNull() ? 0 : field.Field().AsInteger(), slot, true);
        // More than one slot may be bound to the same column; each is refreshed, but the bill is
        // reset once per change.
        if (!matched) StoreChangedResetBill();
        matched = true;
    }
    return matched;
}

// The base gets to give its hint first, so at most one hint appears. Only uhsrNotReady asks for a
// store: a bill without bound store fields needs none.
bool TK8JXCKCBillHelper::TryHintFirstSelectValue() {
    if (TK8JXCWPBillHelper::TryHintFirstSelectValue()) return true;
    if (UpdateHStoreInfos() != uhsrNotReady) return false;
    HintSelectHStoreFirst();
    return true;
}

void TK8JXCKCBillHelper::HintSelectHStoreFirst() {
    platform::K8MsgHint(GetZYWZ() ? "请先选择单据的部门信息" : "请先选择单据的仓库信息");
}

// Modes 0 and 1 are the indexes of the slots for line stores, where a row passes if its code
// starts with the head store's code: head code 01 admits 01 and 0102 but not 02. An empty head
// code would admit every row, so DoSetBodyBDFilter refuses the lookup in that case. Mode -1 is for
// head stores and tests level and kind.
bool TK8JXCKCBillHelper::StoreRowPasses(TK8CacheItem& row, int mode) {
    if (mode == 0 || mode == 1) return TextOf(row, platform::bcCode).starts_with(StoreInfos[mode].StoreCode);
    const int32_t level = IntOf(row, storeLevel);
    if (level < -1 || level > 1) return false;
    if (GetZYWZ()) return true;
    const int32_t kind = IntOf(row, storeKind);
    // AllowedStoreKinds is a bit mask with bit n standing for kind n. The value 1 admits kind 0
    // alone: for kind 2 the test is 1 & 4, which is 0. The range test comes first because a shift
    // by a negative number is undefined.
    return kind >= 0 && kind <= 7 && (AllowedStoreKinds & (1u << kind)) != 0;
}

bool TK8JXCKCBillHelper::KeeperRowPasses(TK8CacheItem& row) const {
    const int32_t duty = IntOf(row, staffDuty);
    return duty == DutyStoreKeeper || duty == DutyStoreKeeper2;
}

// Besides deciding, it notes each refusal for CCSAfterQueryRefData to show later. The list stops
// at 20 entries to keep the message readable; further rows are still refused, just not noted.
// Nothing removes duplicates, so a row tested twice can appear twice.
bool TK8JXCKCBillHelper::WPRowPasses(TK8CacheItem& row) const {
    std::string reason = WPRefusalReason(row);
    if (reason.empty()) return true;
    if (refusedWPs_.size() < 20)
        refusedWPs_.push_back("“" + TextOf(row, platform::bcCode) + " " + TextOf(row, platform::bcName) + "”" + reason);
    return false;
}

// Returns the first reason that applies, as text to follow the goods' code and name, or an empty
// string for goods that may be used. Goods without a selectable column, or with a null in it, pass
// the first test.
std::string TK8JXCKCBillHelper::WPRefusalReason(TK8CacheItem& row) const {
    auto selectable = row.FindFieldByColumnID(platform::wpSelectable);
    if (selectable.Item() && !selectable.IsNull() && selectable.AsInteger() == 0) {
        if (Context().GetBaseDataProvider(platform::tbl_Goods).IsCategory(row))
            return "是物品类别，只能选择其下的物品";
        return "不可选（物品的“可选”为否）";
    }
    for (const auto& slot : StoreInfos) {
        // Empty slots and slots of another store kind put no condition on the goods. For each
        // remaining slot the goods must name exactly that store and have ABC class A.
        if (slot.StoreID == 0 || slot.OtherKind) continue;
        const std::string store = "“" + slot.StoreCode + " " + slot.Text1 + "”";
        if (IntOf(row, platform::wpStore) != slot.StoreID) return "不属于仓库" + store + "（物品的仓库不同或为空）";
        if (TextOf(row, platform::wpABCClass) != "A") return "不是仓库" + store + "保管的物品（ABC分类不为 A）";
    }
    if (IntOf(row, platform::wpUnit) == 0) return "没有计量单位";
    return {};
}

// Returns true once a filter has been settled for the field, with the base class asked first. The
// filters capture the bare helper pointer and read the slots when they run, so they must not run
// after the helper is gone, and they see later changes of AllowedStoreKinds.
bool TK8JXCKCBillHelper::DoSetHeadBDFilter(TK8CtrlColumnSets& visitor, TK8CtrlColumnSet& field,
                                           platform::TBaseDataAtom& atom, bool& accept) {
    if (TK8JXCWPBillHelper::DoSetHeadBDFilter(visitor, field, atom, accept)) return true;
    const int16_t column = RefIDColumn(field);
    for (const auto& slot : StoreInfos) {
        if (field.RefTableID() == platform::tbl_Store && slot.HeadStoreColumnID != 0 && slot.HeadStoreColumnID == column) {
            atom.SetUserDynamicFilter([this](platform::TBaseDataAtom&, TK8CacheItem& row) { return StoreRowPasses(row, -1); },
                                      this);
            return true;
        }
        if (field.RefTableID() == platform::tbl_Staff && slot.HeadKeeperColumnID != 0 &&
            slot.HeadKeeperColumnID == column) {
            atom.SetUserDynamicFilter([this](platform::TBaseDataAtom&, TK8CacheItem& row) { return KeeperRowPasses(row); },
                                      this);
            return true;
        }
    }
    return false;
}

bool TK8JXCKCBillHelper::DoSetBodyBDFilter(TK8CtrlColumnSets& visitor, TK8CtrlColumnSet& field,
                                           platform::TBaseDataAtom& atom, bool& accept) {
    if (TK8JXCWPBillHelper::DoSetBodyBDFilter(visitor, field, atom, accept)) return true;
    if (field.RefTableID() == platform::tbl_Goods) {
        // Old refusals are dropped even when filtering is switched off, so a message after this
        // lookup cannot name goods from an earlier one.
        ClearRefusedWPs();
        if (!GetFilterWP()) return false;
        atom.SetUserDynamicFilter([this](platform::TBaseDataAtom&, TK8CacheItem& row) { return WPRowPasses(row); }, this);
        return true;
    }
    const int16_t column = RefIDColumn(field);
    if (field.RefTableID() == platform::tbl_Store) {
        for (int mode = 0; mode < 2; ++mode) {
            const auto& slot = StoreInfos[mode];
            if (slot.LineStoreColumnID == 0 || slot.LineStoreColumnID != column) continue;
            // Without a head store there is no code to compare with, so the lookup is refused
            // through accept instead of offering all stores. The result is still true, because the
            // field has been dealt with.
            if (slot.StoreCode.empty()) {
                accept = false;
            } else {
                atom.SetUserDynamicFilter(
                    [this, mode](platform::TBaseDataAtom&, TK8CacheItem& row) { return StoreRowPasses(row, mode); },
                    this);
            }
            return true;
        }
    }
    std::string text = field.DisplayText();
    // For the batch field, the picker run by TrySelectPH takes the place of the normal lookup.
    // Once it has filled the line, accept is set to false so the lookup does not open as well.
    if (TrySelectPH(field, true, text)) {
        accept = false;
        return true;
    }
    return false;
}

// Typed batch text goes through TrySelectPH without force: an emptied field clears the batch data
// without a dialog, while any other text opens the picker with it. The text is passed by
// reference, so the field ends up with the chosen batch, or with its former text after a cancel.
void TK8JXCKCBillHelper::DoBodyCCSChangingEvent(TK8CtrlColumnSet& field, std::string& text, bool& refuse) {
    TK8JXCWPBillHelper::DoBodyCCSChangingEvent(field, text, refuse);
    if (!refuse) TrySelectPH(field, false, text);
}

// Fills the line from a batch chosen in a dialog and returns true only if the line was written. It
// needs a batch and a PCID column, all bound head stores chosen, and goods on the line that are
// batch-managed or of kind 123; otherwise it returns false and changes nothing. With force the
// dialog opens even for an empty text.
bool TK8JXCKCBillHelper::TrySelectPH(TK8CtrlColumnSet& field, bool force, std::string& text) {
    if (Disabled || (trying_ & tTrySelectPH) || PHColumnID == 0 || PCIDColumnID == 0) return false;
    if (!IsDetailField(field, PHColumnID)) return false;
    auto& visitor = field.Owner();
    auto* row = visitor.CurrentItem();
    auto* pcid = visitor.FindColumnSet(PCIDColumnID);
    if (!row || !pcid) return false;
    if (UpdateHStoreInfos() != uhsrAllReady) return false;
    if (!UpdateWPInfo(visitor, false) || WPID() == 0) return false;
    if (!WPBatch() && WPKind() != 123) return false;
    // Held from before the dialog until the last write, so setting the batch field below cannot
    // open the picker a second time.
    TBusy busy(*this, tTrySelectPH);
    TK8JXCPCInfo info;
    if (force || !text.empty()) {
        info.Sender = this;
        if (auto* rows = BillModel().GetDetailCacheItems()) {
            // The position is found once on the current line and used for all others, which relies
            // on the lines sharing one column layout. Batches already on other lines are excluded;
            // the current line's own batch stays available.
            const int pos = row->IndexOfColumnID(PCIDColumnID);
            for (int i = 0; i < rows->Count(); ++i) {
                auto& other = rows->ItemAs<TK8CacheItem>(i);
                if (&other == row) continue;
                const Variant v = other.GetValue(pos);
                const int32_t id = v.IsNull() ? 0 : int32_t(v.AsInt64());
                if (id != 0) info.ExcludedPCIDs.push_back(id);
            }
        }
        info.StoreID = StoreInfos[0].StoreID;
        info.PCID = pcid->Field().IsNull() ? 0 : pcid->Field().AsInteger();
        info.WPID = WPID();
        info.PH = text;
        // Any result other than 1 counts as a cancel: the typed text is put back to what the field
        // shows, and no field of the line has been touched yet.
        if (platform::GetFrameMgr().ShowModalFrame(&BillModel(), PCFrameID, &info) != 1) {
            text = field.DisplayText();
            return false;
        }
    }
    // The chosen batch (or, with an empty text, none) on the line.
    text = info.PH;
    field.SetValue(Variant(info.PH));
    pcid->SetValue(Variant(info.PCID));
    // A date that is not above 0 means none and is written as an empty value instead of a day near
    // the start of the calendar.
    auto date = [](platform::TDateTime d) { return d > 0 ? Variant::FromDateTime(d) : Variant(); };
    if (auto* scrq = DetailSet(SCRQColumnID)) scrq->SetValue(date(info.SCRQ));
    if (auto* sxrq = DetailSet(SXRQColumnID)) sxrq->SetValue(date(info.SXRQ));
    if (auto* price = DetailSet(PriceColumnID)) price->SetValue(Variant(info.Price));
    if (auto* qty = DetailSet(QtyColumnID)) {
        const double q = qty->Field().AsFloat();
        // Proposes the batch quantity for an empty line and otherwise only lowers it. With 5 in
        // the batch, 0 becomes 5, 8 becomes 5 and 3 stays 3. If the batch quantity is 0, a
        // quantity already entered is kept.
        if (q == 0 || (info.Qty > 0 && q > info.Qty)) qty->SetValue(Variant(info.Qty));
    }
    // As with goods, the store's code and name are written before its ID.
    if (auto* store = DetailSet(StoreInfos[0].LineStoreColumnID)) {
        if (auto* code = trade_common_client::TryGetFieldToRef(store, platform::bcCode); code && code != store)
            code->SetValue(Variant(info.StoreCode));
        if (auto* name = trade_common_client::TryGetFieldToRef(store, platform::bcName); name && name != store)
            name->SetValue(Variant(info.StoreName));
        store->SetValue(Variant(info.StoreID));
    }
    return true;
}

// After the base has dealt with the new goods, the columns are locked to suit them: the batch
// column opens for batch-managed goods or kind 123, and each slot's goods column only when WPStock
// holds.
void TK8JXCKCBillHelper::DoWPChanged(TK8CtrlColumnSets& visitor, bool force) {
    TK8JXCWPBillHelper::DoWPChanged(visitor, force);
    SetDetailReadOnly(PHColumnID, !(WPBatch() || WPKind() == 123));
    for (const auto& slot : StoreInfos) SetDetailReadOnly(slot.WPLineColumnID, !WPStock());
}

// The return value says whether the status could be read; status is 0 in every failing case. A
// null field is a successful read of 0, whereas a missing head, an undefined column or a raised
// platform error gives false.
bool TK8JXCKCBillHelper::GetBillStatus(int32_t& status) {
    status = 0;
    auto* head = BillModel().GetMasterCacheItem();
    if (!head || BillStatusColumnID == 0) return false;
    try {
        auto f = head->FindFieldByColumnID(BillStatusColumnID);
        if (!f.Item()) return false;
        status = f.IsNull() ? 0 : f.AsInteger();
        return true;
    } catch (const platform::EQELException&) {
        status = 0;
        return false;
    }
}

// The result is a bit set that the model tests: 1 for delete, 2 for modify, 4 for audit. All three
// are granted together while the status is readable and 0; any other status, or an unreadable one,
// grants none.
uint32_t TK8JXCKCBillHelper::GetBillCanDo() {
    int32_t status = 0;
    return GetBillStatus(status) && status == 0 ? 7u : 0u;
}

bool TK8JXCKCBillHelper::GetKCWarnValid() { return trade_common_client::KCWarnValidFilter(Context()); }

// filterWP_ has three states: 0 not asked yet, 1 filter, 255 do not filter. The lookup runs for
// every body goods field, so the answer is kept until AfterBillLoad resets it.
bool TK8JXCKCBillHelper::GetFilterWP() {
    if (filterWP_ == 0) filterWP_ = trade_common_client::KCWPNeedFilter(Context()) ? 1 : 255;
    return filterWP_ == 1;
}

void TK8JXCKCBillHelper::ResetBillDetail() {
    if (BillModel().GetBillDetailCount() > 0) BillModel().ResetDetailData();
}

// Has to be overridden by the helper of any bill that offers multi-selection; otherwise
// SelectMultiWP raises here once the user confirms a choice.
void TK8JXCKCBillHelper::DoMultiAddWP(TK8MultiWPSelectFA& atom) {
    (void)atom;
    throw platform::EQELException("DoMultiAddWP");
}

// Opens the goods picker, limited to the store of slot 0 unless the flags switch this off or no
// store is chosen; store ID 0 then stands for no limit. SameStore is also dropped for a store of
// another kind, matching WPRefusalReason, which skips such slots. Goods are added only when the
// dialog returns 1.
bool TK8JXCKCBillHelper::SelectMultiWP(uint8_t flags) {
    const auto& slot = StoreInfos[0];
    const bool withStore = (flags & mwpsfDisableStore) == 0 && slot.StoreID != 0;
    TK8MultiWPSelectFA atom(withStore ? "仅匹配仓库相关物品: " + slot.Text2 + " " + slot.Text1 : std::string(),
                            withStore ? slot.StoreID : 0);
    atom.ForAdd = (flags & mwpsfForAdd) != 0;
    atom.SameStore = (flags & mwpsfSameStore) != 0 && !slot.OtherKind;
    if (platform::GetFrameMgr().ShowModalFrame(&BillModel(), cls_KCMultiWPFrame, &atom) != 1) return false;
    DoMultiAddWP(atom);
    return true;
}

// Shows the dialog only if the current line has goods and the head has a store. The store comes
// straight from the head field, not from the slot, so it is right even before the slot has been
// refreshed.
void TK8JXCKCBillHelper::DoShowWPInfo() {
    if (BillModel().GetBillDetailCount() == 0) return;
    TK8WPInfoParam param;
    if (auto* goods = DetailSet(WPColumnID)) param.Info.WPID = goods->Field().IsNull() ? 0 : goods->Field().AsInteger();
    auto& head = GetMasterVisitor();
    if (auto* store = StoreInfos[0].HeadStoreColumnID ? head.FindField(StoreInfos[0].HeadStoreColumnID) : nullptr)
        param.Info.StoreID = store->IsNull() ? 0 : store->AsInteger();
    if (param.Info.WPID == 0 || param.Info.StoreID == 0) return;
    platform::GetFrameMgr().ShowModalFrame(&BillModel(), cls_KCWPInfoFrame, &param);
}

// ---- the model -------------------------------------------------------------------------------

bool K8KCPostAsk(const std::string& text) {
    return platform::K8MsgAsk(text.empty() ? "单据审核后将不能修改或删除，\r\n是否继续？" : text);
}

TK8JXCKCBillModel::TK8JXCKCBillModel() = default;

TK8JXCKCBillModel::~TK8JXCKCBillModel() { DestoryBillProcessor(processor_); }

// The base runs first, since the rules set up here depend on the helper and its goods column.
void TK8JXCKCBillModel::InitModel() {
    TK8JXCBillModel::InitModel();
    InitRqrdFields(headFields_, bodyFields_);
}

std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> TK8JXCKCBillModel::CreateBillHelper() {
    return std::make_unique<TK8JXCKCBillHelper>(this);
}

// Set after the base initialisation, so it holds whatever the base chose.
void TK8JXCKCBillModel::InitBillHelper(trade_common_client::TK8JXCWPBillHelper& helper) {
    TK8JXCBillModel::InitBillHelper(helper);
    helper.SortByWPCode = true;
}

// Builds the rules that CheckBillHead and CheckBillBodyItem go through. The goods rule is added
// only if the helper knows a goods column, as a rule for column 0 would refer to no field.
void TK8JXCKCBillModel::InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) {
    head.Add(platform::bcCode, "单据编号不可为空", false);
    if (Helper() && Helper()->WPColumnID != 0) body.Add(Helper()->WPColumnID, "物品字段不可为空", false);
}

bool TK8JXCKCBillModel::CanMultiWPSelect() {
    return GetBillState() != platform::bsBrowsing && Helper() && KCHelper().StoreInfos[0].StoreID != 0;
}

// zywz_ has three states: 0 not asked, 1 yes, -1 no. The filter call is therefore made once, and
// the answer then stays for the life of the model.
bool TK8JXCKCBillModel::GetZYWZ() {
    if (zywz_ == 0) {
        trade_common_client::TJXCKCZYWZAtom atom;
        platform::DoFilterObject(atom, 0, 0);
        zywz_ = atom.ZYWZ ? 1 : -1;
    }
    return zywz_ == 1;
}

// The helper's event handling is off while suspended_ is above 0, whatever the base would allow.
bool TK8JXCKCBillModel::HelpCanHandleEvent() { return suspended_ <= 0 && TK8JXCBillModel::HelpCanHandleEvent(); }

int64_t TK8JXCKCBillModel::GetBillModifyResID() {
    if (const auto* row = platform::stock_jobs::JXC_KC_FindModelDec(ModelId())) return row->EditResID;
    return TK8JXCBillModel::GetBillModifyResID();
}

// Takes the base value, then the one from the model table, and keeps the first that is not 0. A
// result of 0 is not remembered as an answer, so it is worked out again on the next call.
int TK8JXCKCBillModel::GetHelpContext() const {
    if (helpContext_ == 0) helpContext_ = TK8JXCBillModel::GetHelpContext();
    if (helpContext_ == 0)
        if (const auto* row = platform::stock_jobs::JXC_KC_FindModelDec(ModelId())) helpContext_ = row->HelpContext;
    return helpContext_;
}

// Three things must agree: the base, the modify bit of the helper and the modifiable flag of this
// bill kind in the model table. A kind without a table row cannot be modified. When the base
// refuses, no further message is added here.
bool TK8JXCKCBillModel::BillCanModify() {
    if (!TK8JXCBillModel::BillCanModify()) return false;
    const auto* row = platform::stock_jobs::JXC_KC_FindModelDec(ModelId());
    if (Helper() && (KCHelper().GetBillCanDo() & 2) && row && (row->Flags & platform::stock_jobs::kmdModifiable))
        return true;
    platform::K8MsgHint("单据已经审核，不允许修改。");
    return false;
}

bool TK8JXCKCBillModel::BillCanDelete() {
    if (!TK8JXCBillModel::BillCanDelete()) return false;
    if (Helper() && (KCHelper().GetBillCanDo() & 1)) return true;
    platform::K8MsgHint("单据已经审核，不允许删除。");
    return false;
}

// The two hook calls fix where the variable entries land: the audit entry after printing, and the
// goods information entry just before close.
void TK8JXCKCBillModel::DefineActionData(platform::TActionItemDefiner& d) {
    d.AddItem(platform::baSave, "保存", 13);
    d.RegPrintActionData(2);
    DefinePostActnData(d);
    d.AddSeparator();
    d.AddItem(platform::baAdd, "增加", 45);
    d.RegLiquidateActionData(1);
    d.AddItem(platform::baModify, "修改", 42);
    d.AddItem(platform::baDelete, "删除", 33);
    d.AddSeparator();
    d.AddItem(platform::baAddRow, "增行", 66);
    d.AddItem(platform::baInsertRow, "插行", 62);
    d.AddItem(platform::baDeleteRow, "删行", 61);
    d.AddSeparator();
    d.AddItem(platform::baFirst, "首张", 57);
    d.AddItem(platform::baPrior, "上张", 56);
    d.AddItem(platform::baNext, "下张", 58);
    d.AddItem(platform::baLast, "末张", 55);
    d.AddItem(platform::baLocate, "定位", 22);
    d.AddItem(platform::baRefresh, "刷新", 37);
    d.AddSeparator();
    DefineBfrExtActnData(d);
    d.AddItem(platform::baClose, "关闭", 52);
}

void TK8JXCKCBillModel::DefinePostActnData(platform::TActionItemDefiner& d) { d.AddItem(kcaAudit, "审核", 35); }

void TK8JXCKCBillModel::DefineBfrExtActnData(platform::TActionItemDefiner& d) {
    d.AddItem(kcaWPInfo, "", -1, "F9", false);
}

// Each handler is called with a mode: 1 asks for the enabled state and 2 runs the action; other
// modes do nothing.
void TK8JXCKCBillModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCBillModel::DefineObjFilter(definer);
    BindAction(kcaAudit, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        if (mode == 1) {
            // Auditing is offered only while browsing, so unsaved edits cannot be audited, and
            // only while the helper still grants bit 4.
            info.Enabled = GetBillState() == platform::bsBrowsing && Helper() && (KCHelper().GetBillCanDo() & 4);
            return;
        }
        if (mode != 2 || !K8KCPostAsk("")) return;
        RunStateProcess(trade_common_client::piAudit);
    });
    BindAction(kcaMultiWP, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        if (mode == 1) {
            info.Enabled = CanMultiWPSelect();
            return;
        }
        if (mode != 2) return;
        // Covers the dialog and the adding of lines, so the helper does not react to every field
        // written meanwhile.
        TKCHelperSuspension suspension(*this);
        KCHelper().SelectMultiWP(mwpsfForAdd | mwpsfSameStore);
    });
    BindAction(kcaWPInfo, [this](platform::TBizModel&, platform::TQELUIActionInfo&, int mode) {
        if (mode == 2 && Helper()) KCHelper().DoShowWPInfo();
    });
}

// Creates the processor on first use and ties it to this model. If creation yields nothing, the
// pointer stays null, callers must test it, and the next call tries again.
TK8JXCKCBillProcessor* TK8JXCKCBillModel::GetKCBillProcessor() {
    if (!processor_) {
        CreateBillProcessor(processor_);
        if (processor_) processor_->SetOwner(this);
    }
    return processor_.get();
}

// Gives a status only if a bill is really on display: one being entered or edited, or a head row
// with a nonzero ID. Otherwise it returns false and leaves status unwritten.
bool TK8JXCKCBillModel::GetShownBillStatus(int32_t& status) {
    auto* head = GetMasterCacheItem();
    const bool shown = GetBillState() == platform::bsNew || GetBillState() == platform::bsEditing ||
                       (head && IntOf(*head, platform::bcRwID) != 0);
    return shown && Helper() && KCHelper().GetBillStatus(status);
}

// Runs one processing step on the current bill. The processor must exist and agree first, and the
// index is set before Process is called. The text in msg explains a failure where one is
// available.
bool TK8JXCKCBillModel::ProcessBill(int32_t processIndex, std::string& msg) {
    msg.clear();
    auto* processor = GetKCBillProcessor();
    if (!processor || !processor->BillCanProcess(processIndex, *this)) {
        msg = "无法处理该单据";
        return false;
    }
    processor->SetProcessIndex(processIndex);
    auto* head = GetMasterCacheItem();
    const int32_t rowID = head ? IntOf(*head, platform::bcRwID) : 0;
    trade_common_client::TBillIDPairDArray bills{{rowID, head ? IntOf(*head, 13) : 0}};
    processor->Process(bills, msg, GetK8Context().GetCurrUser());
    // The list went in with one entry, and Process reports success by taking it out. An entry that
    // is still there means the bill was not processed, so it is not loaded again.
    if (!bills.empty()) return false;
    FindBill(rowID);
    return true;
}

// Returns true if work may go on. A column the bill does not have, or a missing current row,
// passes; a number of 0 counts as empty, so a required quantity of 0 fails. An ignorable rule asks
// the user and passes if the answer is yes, while others only inform and fail.
bool KCCheckFieldRequired(TK8CtrlColumnSets& sets, int16_t columnID, bool ignorable, const std::string& msg) {
    auto* cs = sets.FindColumnSet(columnID);
    if (!cs || !sets.CurrentItem() || !IsEmptyValue(cs->Field())) return true;
    if (ignorable) {
        if (platform::K8MsgWarn(msg)) return true;
    } else {
        platform::K8MsgHint(msg);
    }
    // For a reference field the focus goes to its code column, where the user types, not to the ID
    // column. If there is no separate code column, the focus stays where it is.
    if (cs->RefTableID() != 0) {
        auto* code = trade_common_client::TryGetFieldToRef(cs, platform::bcCode);
        if (code && code != cs) code->SetFocus();
    } else {
        cs->SetFocus();
    }
    return false;
}

void TK8JXCKCBillModel::RunStateProcess(int32_t processIndex) {
    std::string msg;
    bool done = false;
    {
        TKCHelperSuspension suspension(*this);
        done = ProcessBill(processIndex, msg);
    }
    if (!done && !msg.empty()) platform::RaiseMsgToUI(msg);
}

bool TK8JXCKCBillModel::DoCheckFieldRequired(TK8CtrlColumnSets& sets, int16_t columnID, bool ignorable,
                                             const std::string& msg) {
    return KCCheckFieldRequired(sets, columnID, ignorable, msg);
}

bool TK8JXCKCBillModel::CheckMasterFieldRequired(int16_t columnID, const std::string& msg, bool ignorable) {
    return DoCheckFieldRequired(GetMasterCtrlColumnSets(), columnID, ignorable, msg);
}

// A model without detail data returns false here, so the check fails instead of passing.
bool TK8JXCKCBillModel::CheckDetailFieldRequired(int16_t columnID, const std::string& msg, bool ignorable) {
    return HasDetail() && DoCheckFieldRequired(GetDetailCtrlColumnSets(), columnID, ignorable, msg);
}

// Stops at the first rule that fails, so the user gets one message and the focus stays on that
// field.
bool TK8JXCKCBillModel::CheckBillHead() {
    for (int i = 0; i < headFields_.Count(); ++i) {
        const auto& f = headFields_.Items(i);
        if (!CheckMasterFieldRequired(f.ColumnID, f.Msg, f.Ignorable)) return false;
    }
    return true;
}

// Checks the current line only; BeforeSave moves through the lines and calls it for each.
// TryHintWPDump returns true when it has found something to object to, hence the negation.
bool TK8JXCKCBillModel::CheckBillBodyItem() {
    for (int i = 0; i < bodyFields_.Count(); ++i) {
        const auto& f = bodyFields_.Items(i);
        if (!CheckDetailFieldRequired(f.ColumnID, f.Msg, f.Ignorable)) return false;
    }
    return !(Helper() && Helper()->TryHintWPDump(GetDetailCtrlColumnSets(), true));
}

// Explains why a goods lookup on a line found nothing usable, with the reasons WPRowPasses
// gathered. After a confirmed choice the refusals do not matter and are dropped silently.
void TK8JXCKCBillModel::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                             platform::TBaseDataVisualAtom& atom) {
    TK8JXCBillModel::CCSAfterQueryRefData(table, cs, atom);
    if (!Helper() || cs.RefTableID() != platform::tbl_Goods || cs.Owner().TableIndex() != 1) return;
    // This is a copy, so clearing the helper's list on the next line does not empty it. Clearing
    // comes before the early return so that no refusal is left for a later lookup.
    const auto refused = KCHelper().RefusedWPs();
    KCHelper().ClearRefusedWPs();
    if (atom.ResultCode == platform::brConfirmed || refused.empty()) return;
    std::string text = "以下物品不能用在本单据上：";
    for (const auto& r : refused) text += "\n" + r;
    platform::K8MsgHint(text);
}

// Checks from cheap to costly: there must be lines, then the base and the head rules must pass,
// then every line is visited. The first failure stops the save with its message.
bool TK8JXCKCBillModel::BeforeSave() {
    if (GetBillDetailCount() == 0) {
        platform::K8MsgHint("表体记录为空不能保存。");
        return false;
    }
    if (!TK8JXCBillModel::BeforeSave() || !CheckBillHead()) return false;
    auto& d = GetDetailCtrlColumnSets();
    const int remembered = d.CurrentIndex();
    {
        // The line checks work on the current row, so the index has to move; it moves silently and
        // with the helper suspended, so the walk causes no field reactions. The block ends before
        // the position is restored for the user.
        TKCHelperSuspension suspension(*this);
        for (int i = 0; i < d.RowCount(); ++i) {
            d.SetIndexSilently(i);
            if (!CheckBillBodyItem()) {
                // The silent index goes back to where the user was, and LocateIndex then makes an
                // ordinary move to the failing line, so the screen follows.
                d.SetIndexSilently(remembered);
                d.LocateIndex(i);
                return false;
            }
        }
    }
    d.SetIndexSilently(remembered);
    // The index may be -1 if no line was current, and then there is nothing to locate.
    if (remembered >= 0) d.LocateIndex(remembered);
    return true;
}

// ---- what the stock bills' helpers share ---------------------------------------------------

int32_t KCIntOf(platform::TK8CacheItem& row, int16_t column) {
    auto f = row.FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() ? f.AsInteger() : 0;
}

double KCFloatOf(platform::TK8CacheItem& row, int16_t column) {
    auto f = row.FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() ? f.AsFloat() : 0;
}

std::string KCTextOf(platform::TK8CacheItem& row, int16_t column) {
    auto f = row.FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() ? f.AsString() : std::string();
}

// Writes to the row itself instead of going through a column set, so callers refresh the bill once
// they are done. Column 0 means the bill has no such column; like an absent one, it is skipped.
void KCSetField(platform::TK8CacheItem& row, int16_t column, const platform::Variant& value) {
    if (column == 0) return;
    if (auto f = row.FindFieldByColumnID(column); f.Item()) f.SetAsVariant(value);
}

int32_t KCHeadInt(TK8JXCKCBillHelper& helper, int16_t column) {
    auto* head = helper.BillModel().GetMasterCacheItem();
    return head ? KCIntOf(*head, column) : 0;
}

// Gathers the links held by the other lines, for instance to leave them out of a choice. Zero and
// the line's own link are left out: with links 7, 0, 9, 7 and the first line asking, the result is
// 9. Links shared by several other lines appear more than once.
std::vector<int32_t> KCOtherLinks(TK8JXCKCBillHelper& helper, platform::TK8CacheItem& line, int16_t column) {
    std::vector<int32_t> ids;
    const int32_t own = KCIntOf(line, column);
    if (auto* rows = helper.BillModel().GetDetailCacheItems())
        for (int i = 0; i < rows->Count(); ++i) {
            auto& other = rows->ItemAs<platform::TK8CacheItem>(i);
            const int32_t id = KCIntOf(other, column);
            if (&other != &line && id != 0 && id != own) ids.push_back(id);
        }
    return ids;
}

// Copies a chosen source line to the current line through the column sets. Column numbers of 0 are
// skipped, so bills lacking some of these columns can use it too.
void KCTakeChosenLine(TK8JXCKCBillHelper& helper, platform::TK8CtrlColumnSets& visitor, const TKCChosenLine& chosen) {
    auto set = [&](int16_t column, const platform::Variant& v) {
        if (auto* cs = column ? visitor.FindColumnSet(column) : nullptr) cs->SetValue(v);
    };
    auto date = [](platform::TDateTime d) { return d > 0 ? platform::Variant::FromDateTime(d) : platform::Variant(); };
    set(chosen.LinkColumn, platform::Variant(chosen.LineID));
    set(helper.SCRQColumnID, date(chosen.SCRQ));
    set(helper.SXRQColumnID, date(chosen.SXRQ));
    if (chosen.PriceColumn) set(chosen.PriceColumn, platform::Variant(chosen.Price));
    if (chosen.PCIDColumn) {
        auto* pcid = visitor.FindColumnSet(chosen.PCIDColumn);
        const int32_t old = pcid && !pcid->Field().IsNull() ? pcid->Field().AsInteger() : 0;
        // With PCIDOnlyWhenSet, a choice without a PCID keeps the old one, and an equal value is
        // not written again. Without it, the chosen value is written even if it is 0.
        if (pcid && (!chosen.PCIDOnlyWhenSet || (chosen.PCID != 0 && chosen.PCID != old)))
            pcid->SetValue(platform::Variant(chosen.PCID));
    }
    if (auto* qty = helper.QtyColumnID ? visitor.FindColumnSet(helper.QtyColumnID) : nullptr) {
        const double q = qty->Field().IsNull() ? 0 : qty->Field().AsFloat();
        // Same rule as in TrySelectPH: an empty quantity is filled and a larger one cut down, so
        // with 10 chosen 12 becomes 10 and 4 stays.
        if (q == 0 || (chosen.Qty > 0 && q > chosen.Qty)) qty->SetValue(platform::Variant(chosen.Qty));
    }
    if (auto* ph = helper.PHColumnID ? visitor.FindColumnSet(helper.PHColumnID) : nullptr) {
        // Written only if the text differs, so an unchanged batch is not marked as changed.
        const std::string old = ph->Field().IsNull() ? std::string() : ph->Field().AsString();
        if (old != chosen.PH) {
            ph->SetValue(platform::Variant(chosen.PH));
            ph->Changed = true;
        }
    }
}

// Copies goods into a line row by direct writes. Code and name must sit in the two columns after
// the ID: with WPColumnID 20 they go to 21 and 22, and the unit columns follow the same layout.
// WPColumnID must be set, since only the ID write would be skipped for 0.
void KCFillWPColumns(TK8JXCKCBillHelper& helper, platform::TK8CacheItem& line, platform::TK8CacheItem& goods, int16_t modelColumn) {
    auto& context = helper.Context();
    const int16_t wp = helper.WPColumnID;
    KCSetField(line, wp, platform::Variant(KCIntOf(goods, platform::bcRwID)));
    KCSetField(line, int16_t(wp + 1), platform::Variant(KCTextOf(goods, platform::bcCode)));
    KCSetField(line, int16_t(wp + 2), platform::Variant(KCTextOf(goods, platform::bcName)));
    KCSetField(line, modelColumn, platform::Variant(KCTextOf(goods, platform::wpMode)));
    const int32_t unitID = KCIntOf(goods, platform::wpUnit);
    if (helper.DWColumnID) {
        KCSetField(line, helper.DWColumnID, platform::Variant(unitID));
        platform::TK8CacheItem* unit =
            unitID ? context.LookUpBaseData(platform::tbl_MeasureUnit, platform::bcRwID, platform::Variant(unitID)) : nullptr;
        // Goods without a unit, or with one that base data does not know, get empty texts, so
        // nothing from the line's former goods remains.
        KCSetField(line, int16_t(helper.DWColumnID + 1), platform::Variant(unit ? KCTextOf(*unit, platform::bcCode) : ""));
        KCSetField(line, int16_t(helper.DWColumnID + 2), platform::Variant(unit ? KCTextOf(*unit, platform::bcName) : ""));
    }
    KCSetField(line, helper.BZLColumnID, platform::Variant(1.0));
}

// Puts the chosen goods on the bill, replacing the existing lines unless ForAdd is set. Goods
// already on a line are skipped, which also covers goods chosen twice, because the first one is on
// a line by the time the second is looked at.
void KCAddChosenWPs(TK8JXCKCBillHelper& helper, TK8MultiWPSelectFA& atom, int16_t modelColumn) {
    if (!atom.ForAdd) helper.ResetBillDetail();
    auto& model = helper.BillModel();
    auto* head = model.GetMasterCacheItem();
    if (!head) return;
    for (auto* goods : atom.WPs) {
        if (!goods) continue;
        const int32_t id = KCIntOf(*goods, platform::bcRwID);
        int empty = -1;
        bool found = false;
        for (int i = 0; i < head->Count() && !found; ++i) {
            const int32_t on = KCIntOf(head->ItemAs<TK8CacheItem>(i), helper.WPColumnID);
            if (on == id && id != 0) found = true;
            // Keeps the last blank line seen, which is used before a new one is inserted: with
            // goods IDs 5, 0, 8, 0 on the lines, new goods go to the fourth.
            if (on == 0) empty = i;
        }
        if (found) continue;
        if (empty < 0) {
            // If no line can be inserted, these goods are left out and the loop goes on. After an
            // insert the new line is taken to be the last one.
            if (!model.InsertItem(0, -1, 1)) continue;
            empty = model.GetBillDetailCount() - 1;
        }
        KCFillWPColumns(helper, model.GetDetailCacheItems()->ItemAs<TK8CacheItem>(empty), *goods, modelColumn);
    }
    // One refresh after all goods, since KCFillWPColumns wrote to the rows directly.
    helper.RefreshBill();
}

// Commas are removed as thousands separators, so 1,234.5 gives 1234.5, but 1,5 gives 15. Text that
// is no number gives 0.
double KCCellNumber(const std::string& text) {
    std::string plain = text;
    std::erase(plain, ',');
    return platform::StrToFloatDef(plain, 0);
}

// Empty or unreadable text gives 0, which KCTakeChosenLine and TrySelectPH treat as no date.
platform::TDateTime KCCellDate(const std::string& text) {
    platform::TDateTime d = 0;
    return !text.empty() && platform::TryStrToDate(text, d) ? d : 0;
}

std::string KCFieldText(const platform::TQELRecordSet& rs, int field) {
    // A negative index stands for a column the record set does not have and reads as empty, just
    // like a null; KCFieldFloat gives 0 for both.
    if (field < 0) return {};
    auto f = rs.Fields(field);
    return f.IsNull() ? std::string() : f.AsString();
}

double KCFieldFloat(const platform::TQELRecordSet& rs, int field) {
    if (field < 0) return 0;
    auto f = rs.Fields(field);
    return f.IsNull() ? 0 : f.AsFloat();
}

// Sets the given columns of a pasted bill to 0, so that it keeps no links or amounts from the bill
// it was copied from. Links get an integer 0 and amounts a floating-point 0, and the refresh comes
// last because the rows are written directly.
void KCClearPasted(platform::TAbstractBillBusinessModel& model, std::initializer_list<int16_t> head,
                   std::initializer_list<int16_t> lineLinks, std::initializer_list<int16_t> lineAmounts) {
    if (auto* row = model.GetMasterCacheItem())
        for (int16_t column : head) KCSetField(*row, column, platform::Variant(0));
    if (auto* rows = model.GetDetailCacheItems())
        for (int i = 0; i < rows->Count(); ++i) {
            auto& line = rows->ItemAs<platform::TK8CacheItem>(i);
            for (int16_t column : lineLinks) KCSetField(line, column, platform::Variant(0));
            for (int16_t column : lineAmounts) KCSetField(line, column, platform::Variant(0.0));
        }
    model.RefreshDataObj(0);
}

}  // namespace stock_client
