// The asset configuration bill model and its unit.

#include "K8_Util_ASSERTModel_AssertCFGBill.h"

#include <fmt/format.h>

#include "K8_Job_ASSERT.h"
#include "platform/core/format.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace assets_models {

using namespace assets_jobs;

namespace {

// Fills and guards the asset configuration bill. Picking a main card copies its fields into the
// head and lists its accessory cards as rows, while picking from a row's accessory cell adds new
// ones. Both paths share select_, which the modal select frame fills, and go on only when the
// frame returns 1. The IsNew flag written to a row later decides whether its card can be picked
// again, which states are offered and whether the row can be deleted. BeforeSave refuses two rows
// with the same accessory, and a static object registers the model at program load.
void SetFrom(platform::TK8CacheItem& row, int16_t column, const platform::TQELCacheItem& card, int16_t cardColumn) {
    auto to = row.FindFieldByColumnID(column);
    auto from = const_cast<platform::TQELCacheItem&>(card).FindFieldByColumnID(cardColumn);
    if (!to.Item()) return;
    // A missing or null source clears the target, so a second pick does not leave the previous
    // card's value behind.
    if (!from.Item() || from.IsNull()) to.Clear();
    else if (to.DataType() == platform::dtString) to.SetAsString(from.AsString());
    else to.SetAsVariant(from.AsVariant());
}

// A missing column and a null both read as 0, which the callers treat as no card chosen.
int32_t IntAt(platform::TK8CacheItem& row, int16_t column) {
    auto f = row.FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() ? f.AsInteger() : 0;
}

// A missing column or a null reads as false, so such a row is treated as an existing accessory.
bool BoolAt(platform::TK8CacheItem& row, int16_t column) {
    auto f = row.FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() && f.AsBoolean();
}

}  // namespace

void TASSERTBsnsModel_AssertCFG::AfterActionDefined(platform::TActionCollectionItem& item) {
    TASSERTBusinessModel::AfterActionDefined(item);
    // The id changes only after the base has set the visibility by aaCard. From then on the button
    // reaches the handler bound to aaCfgCard below, not the base bill's card action.
    if (item.ActionID == aaCard) item.ActionID = aaCfgCard;
}

void TASSERTBsnsModel_AssertCFG::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TASSERTBusinessModel::DefineObjFilter(d);
    BindAction(aaCfgCard, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        // Enabled under the same condition as the base card action, but it runs the parameterless
        // FetchCards of this class.
        if (mode == 1) info.Enabled = ActionOpenForEntry();
        else if (mode == 2 && CardsCanSelected()) FetchCards();
    });
}

void TASSERTBsnsModel_AssertCFG::FetchCards() {
    ASSERTsSelectting();
    // The row picker uses the same select_, so its leftovers, including the multiple choice
    // setting and both card ids, are reset before the main card is chosen.
    select_.Clear();
    select_.ShowCardID = 0;
    select_.ExcludeCardID = 0;
    select_.MultiSel = false;
    if (platform::GetFrameMgr().ShowModalFrame(this, FrameAssetSelect, &select_) == 1) ASSERTsSelected();
}

void TASSERTBsnsModel_AssertCFG::ASSERTsSelected() {
    // Both steps read item 0 of select_, so the selection must stay unchanged until the rows are
    // filled.
    FillAssert_H();
    FillAssert_I();
}

void TASSERTBsnsModel_AssertCFG::FillAssert_H() {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    // An empty selection or a missing head row leaves the bill as it is.
    if (select_.Count() == 0 || !head) return;
    const auto& card = select_.ItemAs<platform::TQELCacheItem>(0);
    SetFrom(*head, cfgh_CardID, card, card_RwID);
    SetFrom(*head, cfgh_CardCode, card, card_BillCode);
    SetFrom(*head, cfgh_CardName, card, card_StdName);
    SetFrom(*head, cfgh_CardModelSize, card, card_ModelSize);
    SetFrom(*head, cfgh_DeptID, card, card_DeptID);
    SetFrom(*head, cfgh_DeptCode, card, card_DeptCode);
    SetFrom(*head, cfgh_DeptName, card, card_DeptName);
    SetFrom(*head, cfgh_Place, card, card_Place);
    SetFrom(*head, cfgh_OrgnValue, card, card_OrgnValue);
    BillCfgFillCacheItems(*head, card);
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
}

void TASSERTBsnsModel_AssertCFG::FillAccessoryRow(platform::TK8CacheItem& row, const platform::TQELCacheItem& card,
                                                  int32_t state, const char* stateName, bool isNew) {
    // Serves listed and newly picked accessories alike; they differ only in the state, state name
    // and isNew passed in.
    SetFrom(row, cfgi_ChildCardID, card, card_RwID);
    SetFrom(row, cfgi_ChildCode, card, card_BillCode);
    SetFrom(row, cfgi_ChildName, card, card_StdName);
    SetFrom(row, cfgi_ChildModelSize, card, card_ModelSize);
    SetFrom(row, cfgi_OrgnValue, card, card_OrgnValue);
    BillCfgFillCacheItems(row, card);
    // The three marker columns are optional: one that is absent from the row is skipped.
    if (auto f = row.FindFieldByColumnID(cfgi_CardState); f.Item()) f.SetAsInteger(state);
    if (auto f = row.FindFieldByColumnID(cfgi_CardStateName); f.Item()) f.SetAsString(stateName);
    if (auto f = row.FindFieldByColumnID(cfgi_IsNew); f.Item()) f.SetAsBoolean(isNew);
}

void TASSERTBsnsModel_AssertCFG::FillAssert_I() {
    if (select_.Count() == 0 || !HasDetail()) return;
    TK8ASSETTblbALLSQLSPCData rec;
    rec.TableID = int32_t(AssetCardTableID);
    // The service call must come first, because rec.AllSQL is used below as the inner query for
    // the card rows.
    platform::SimpleCall(rec, 11, AssetServiceID);
    auto& card = select_.ItemAs<platform::TQELCacheItem>(0);
    const int32_t mainID = card.FindFieldByColumnID(card_RwID).AsInteger();
    // The outer query keeps the cards recorded as children of the main card: for a main card with
    // id 52 the condition ends in MstrID=52.
    auto rs = platform::CurrentUIContext().OpenRecordSet(platform::Format(
        "select * from (%0:s) temp where rwid in (select ChildCardID from GD_AssetCard_I where MstrID=%1:d)",
        {rec.AllSQL, mainID}));
    TAssetSelectFilter children;
    platform::TableLabelByID(AssetCardTableID).LoadCacheItems(*rs, children);
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    if (children.Count() == 0) {
        RefreshDataObj(details.TableID());
        return;
    }
    // The rows are replaced, not extended, and only after the accessories have been loaded.
    ClearDtlRows();
    for (int i = 0; i < children.Count(); ++i) {
        if (!InsertItem(0, -1, 1)) break;
        // FillAccessoryRow writes to the current row, so the index is moved to the last one first;
        // with three rows that is index 2.
        details.SetIndexSilently(details.RowCount() - 1);
        // isNew is false here, which is what later protects these rows from deletion and from
        // picking another card.
        FillAccessoryRow(*details.CurrentItem(), children.ItemAs<platform::TQELCacheItem>(i), CardStateInUse,
                         CardStateInUseName, false);
    }
    RefreshDataObj(details.TableID());
}

void TASSERTBsnsModel_AssertCFG::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                       platform::TBaseDataVisualAtom& atom, bool& accept) {
    TASSERTBusinessModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (!HasDetail() || table != GetDetailCtrlColumnSets().TableID()) return;
    if (cs.ColumnID() == cfgi_CardState) {
        // The state list is filtered against the row that is current when the filter runs, not the
        // one current now.
        atom.SetUserDynamicFilter([this](platform::TBaseDataAtom&, platform::TK8CacheItem& state) { return CardStateDynamicFilter(state); });
        return;
    }
    if (cs.ColumnID() != cfgi_ChildCardID) return;
    // The standard lookup is refused for the accessory cell, since the select frame below takes
    // its place.
    accept = false;
    platform::TK8CacheItem* row = GetDetailCtrlColumnSets().CurrentItem();
    if (!row) return;
    const int32_t child = IntAt(*row, cfgi_ChildCardID);
    // A row with card 0 can be picked for, and so can a new row holding card 17. A row holding
    // card 17 that is not new keeps its card.
    if (child != 0 && !BoolAt(*row, cfgi_IsNew)) return;
    platform::TK8CacheItem* head = GetMasterCacheItem();
    select_.Clear();
    select_.MultiSel = true;
    select_.ShowCardID = child;
    // The main card is passed as the one to exclude; 0 is used when there is no head row or no
    // main card yet.
    select_.ExcludeCardID = head ? IntAt(*head, cfgh_CardID) : 0;
    if (platform::GetFrameMgr().ShowModalFrame(this, FrameAssetSelect, &select_) == 1) AfterQueryRefData(cs);
}

void TASSERTBsnsModel_AssertCFG::AfterQueryRefData(platform::TK8CtrlColumnSet& cs) {
    (void)cs;
    if (!HasDetail() || select_.Count() == 0) return;
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    for (int i = 0; i < select_.Count(); ++i) {
        // The first card goes into the current row and the others are appended, so three picks
        // fill that row and add two. Without a current row the first is appended as well.
        if (i > 0 || !details.CurrentItem()) {
            if (!InsertItem(0, -1, 1)) break;
            details.SetIndexSilently(details.RowCount() - 1);
        }
        FillAccessoryRow(*details.CurrentItem(), select_.ItemAs<platform::TQELCacheItem>(i), CardStateNew,
                         CardStateNewName, true);
    }
    RefreshDataObj(details.TableID());
}

bool TASSERTBsnsModel_AssertCFG::CardStateDynamicFilter(const platform::TK8CacheItem& state) {
    auto id = const_cast<platform::TK8CacheItem&>(state).FindFieldByColumnID(platform::bcRwID);
    // Only the new state is restricted; other states, and rows without an id, are offered for any
    // accessory.
    if (!id.Item() || id.IsNull() || id.AsInteger() != CardStateNew) return true;
    platform::TK8CacheItem* row = HasDetail() ? GetDetailCtrlColumnSets().CurrentItem() : nullptr;
    // The new state needs a current row marked IsNew, so an existing accessory cannot be set to
    // it.
    return row && BoolAt(*row, cfgi_IsNew);
}

void TASSERTBsnsModel_AssertCFG::BeforeDelRow(uint32_t table, int index) {
    TASSERTBusinessModel::BeforeDelRow(table, index);
    if (!HasDetail() || table != GetDetailCtrlColumnSets().TableID()) return;
    platform::TBizData& data = BillDataObj();
    if (index < 0 || index >= data.DetailCount()) return;
    platform::TK8CacheItem& row = data.DetailItem(index);
    // New rows and rows without an accessory may go; the rest are accessories the main card
    // already had.
    if (BoolAt(row, cfgi_IsNew) || IntAt(row, cfgi_ChildCardID) == 0) return;
    RefreshDataObj(table);
    platform::K8MsgHint(MsgOldAccessoryNoDelete);
    // The exception is what stops the deletion. It is the silent kind because the hint has already
    // told the user why.
    throw platform::EBizSilentAbort();
}

bool TASSERTBsnsModel_AssertCFG::BeforeSave() {
    // The configuration's own save keeps the save right.
    if (!CheckRight(DefineSaveResID())) return false;
    if (!HasDetail()) return true;
    platform::TBizData& data = BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) {
        const int32_t a = IntAt(data.DetailItem(i), cfgi_ChildCardID);
        if (a == 0) continue;
        // Each row is compared with the later ones only, and rows without an accessory are passed
        // over. The message counts from 1, so a match between indexes 0 and 2 is reported as 1 and
        // 3.
        for (int j = i + 1; j < data.DetailCount(); ++j)
            if (IntAt(data.DetailItem(j), cfgi_ChildCardID) == a) {
                platform::K8MsgHint(platform::Format(MsgSameAccessory, {i + 1, j + 1}));
                return false;
            }
    }
    return true;
}

TAssetModelUnit& AssetCFGBillUnit() {
    // Built on the first call, so it is ready even when that call comes from another static object
    // during program load.
    static TAssetModelUnit unit = [] {
        TAssetModelUnit u("K8_Util_ASSERTModel_AssertCFGBill");
        u.Pair<TASSERTBsnsModel_AssertCFG>();
        return u;
    }();
    return unit;
}

namespace {

// Initializes the unit at load and finalizes it at exit. The unit's static is completed inside
// this constructor, so it is destroyed after this object and is still alive when Finalize runs.
struct TUnitLoad {
    TUnitLoad() { AssetCFGBillUnit().Initialize(); }
    ~TUnitLoad() { AssetCFGBillUnit().Finalize(); }
} const kCFGUnitLoad;

}  // namespace

}  // namespace assets_models
