// The administrative-institution edition's bill models and their unit.

#include "K8_Util_ASSERTModel_XZSYBills.h"

#include <fmt/format.h>

#include "platform/billdesign/billformula.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace assets_models {

using namespace assets_jobs;

namespace {

// Adds one row at the end of the detail table and makes it current, so code that works on the
// current row meets the new one. The result is null when the bill has no detail table or the
// insert is refused, and callers must test it. The pointer belongs to the column sets, not to the
// caller.
platform::TK8CacheItem* AppendDetailRow(TASSERTBusinessModel& m) {
    if (!m.HasDetail() || !m.InsertItem(0, -1, 1)) return nullptr;
    platform::TK8CtrlColumnSets& details = m.GetDetailCtrlColumnSets();
    details.SetIndexSilently(details.RowCount() - 1);
    return details.CurrentItem();
}

// Copies one field between column IDs of two different tables. A target column the row lacks is
// skipped, while a missing or null source clears the target, so nothing from an earlier fill
// survives.
void SetFrom(platform::TK8CacheItem& row, int16_t column, const platform::TQELCacheItem& card, int16_t cardColumn) {
    auto to = row.FindFieldByColumnID(column);
    // FindFieldByColumnID is called on a non-const item, hence the cast; the card is only read
    // here.
    auto from = const_cast<platform::TQELCacheItem&>(card).FindFieldByColumnID(cardColumn);
    if (!to.Item()) return;
    if (!from.Item() || from.IsNull()) to.Clear();
    else if (to.DataType() == platform::dtString) to.SetAsString(from.AsString());
    else to.SetAsVariant(from.AsVariant());
}

// The text of a dictionary entry of its family ("" when none).
std::string EnumText(int32_t id, int32_t family) {
    // ID 0 stands for no entry and is answered without a query.
    if (id == 0) return {};
    platform::Variant v = platform::CurrentUIContext().OpenValue(
        "select EnumValue from JC_EnumDict where EnumID = ? and EnumFamily = ?",
        {platform::Variant(id), platform::Variant(family)});
    return v.IsNull() ? std::string() : v.AsString();
}

// Which further card reference a row copies.
enum class TCardRef { A, B };

// Card reference A: the asset type; B: the department in use; text C: the
// asset's model and size.
void FillCardRow(TASSERTBusinessModel& m, const platform::TQELCacheItem& card, TCardRef ref, bool issue) {
    // The order matters: the fixed columns are copied first and the bill type's configured mapping
    // runs last, on the same row. With no row to fill, the card is dropped silently.
    platform::TK8CacheItem* row = AppendDetailRow(m);
    if (!row) return;
    SetFrom(*row, xz_CardID, card, card_RwID);
    SetFrom(*row, xz_AssetCode, card, card_BillCode);
    SetFrom(*row, xz_AssetName, card, card_StdName);
    SetFrom(*row, xz_OrgnValue, card, card_OrgnValue);
    SetFrom(*row, xz_DPRCTTotal, card, card_DPRCTTotal);
    SetFrom(*row, xz_UseState, card, card_UseState);
    if (auto f = row->FindFieldByColumnID(xz_UseStateName); f.Item()) {
        auto state = const_cast<platform::TQELCacheItem&>(card).FindFieldByColumnID(card_UseState);
        // The family of the card's use state, as its column declares it.
        const auto* column = platform::TableLabelByID(tbl_GD_AssetCard_H).FindColumnLabel(card_UseState);
        // A card column without a label gives family 0, and the lookup then runs with that family.
        const int32_t family = column ? column->RefDictKind() : 0;
        f.SetAsString(state.Item() && !state.IsNull() ? EnumText(state.AsInteger(), family) : std::string());
    }
    // The reference pair has one meaning per bill: the asset type for A, the department for B.
    // Both columns must follow the same choice, or the ID and the name would describe different
    // things.
    SetFrom(*row, xz_RefID, card, ref == TCardRef::A ? card_TypeID : card_DeptID);
    SetFrom(*row, xz_RefName, card, ref == TCardRef::A ? card_TypeName : card_DeptName);
    // The issue bill uses reference A for the type, so the department goes into columns of its
    // own, together with the model and size text.
    if (issue) {
        SetFrom(*row, xz_BMID, card, card_DeptID);
        SetFrom(*row, xz_BMCode, card, card_DeptCode);
        SetFrom(*row, xz_BMName, card, card_DeptName);
        SetFrom(*row, xz_CardText, card, card_ModelSize);
    }
    m.BillCfgFillCacheItems(*row, card);
}

// The preparation the four card bills share; the model's own condition
// follows the exclusion (or precedes it, for the issue bill).
void PrepareCardSelection(TASSERTBusinessModel& m, const std::string& before, const std::string& after) {
    // The condition is put together in the order base text, before, exclusion of the cards already
    // on the bill, after. Both added fragments must be empty or start with " and ", since they are
    // appended to whatever stands there.
    auto& d = m.CardFilter().Data;
    // The text is appended to below, so without this reset each new selection would also carry the
    // conditions of the previous one.
    d.CondSQL.clear();
    // The qualified call bypasses virtual dispatch. The overrides call this helper, so a plain
    // call would come back here without end.
    m.TASSERTBusinessModel::ASSERTsSelectting();
    const std::string ids = JoinDetailCardIDs(m, "CardID");
    d.Flag0 = true;
    d.Flag1 = true;
    d.Flag2 = false;
    d.CondSQL += before + NotInCardsCond(ids) + after;
    m.CardFilter().Clear();
}

// The formulas run once, after the rows are filled, because they work on the detail table as a
// whole.
void FillFromCards(TASSERTBusinessModel& m) {
    m.FillASSERTFilter();
    if (m.HasDetail()) platform::ExecuteFormular(m, m.GetDetailCtrlColumnSets().TableID(), 10, 0);
}

}  // namespace

// ---- non-operating to operating -----------------------------------------------------------------

void TASSERTBsnsModel_ToMNG::AfterActionDefined(platform::TActionCollectionItem& item) {
    TASSERTBusinessModel::AfterActionDefined(item);
}

bool TASSERTBsnsModel_ToMNG::ASSERTsSelectting() {
    // The null test is needed because in SQL a comparison with null is not true. A card with
    // attribute 1850 is left out, while one with no attribute is still offered.
    PrepareCardSelection(*this, "", fmt::format(" and ((AssertAttrID<>{}) or (AssertAttrID is null))", AssertAttrOperating));
    return true;
}

void TASSERTBsnsModel_ToMNG::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    FillFromCards(*this);
}

void TASSERTBsnsModel_ToMNG::NewDtlItem(const platform::TQELCacheItem& card) { FillCardRow(*this, card, TCardRef::A, false); }

// ---- disposal ---------------------------------------------------------------------------------------

bool TASSERTBsnsModel_Dispose::ASSERTsSelectting() {
    PrepareCardSelection(*this, "", "");
    return true;
}

void TASSERTBsnsModel_Dispose::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    FillFromCards(*this);
}

void TASSERTBsnsModel_Dispose::NewDtlItem(const platform::TQELCacheItem& card) { FillCardRow(*this, card, TCardRef::B, false); }

// ---- operating to non-operating -------------------------------------------------------------------

bool TASSERTBsnsModel_ToUnMNG::ASSERTsSelectting() {
    // The equality also leaves out cards without an attribute; those belong to the selection of
    // the opposite bill.
    PrepareCardSelection(*this, "", fmt::format(" and (AssertAttrID={})", AssertAttrOperating));
    return true;
}

void TASSERTBsnsModel_ToUnMNG::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    FillFromCards(*this);
}

void TASSERTBsnsModel_ToUnMNG::NewDtlItem(const platform::TQELCacheItem& card) { FillCardRow(*this, card, TCardRef::A, false); }

// ---- issue ------------------------------------------------------------------------------------------

bool TASSERTBsnsModel_Used::ASSERTsSelectting() {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    auto issued = head ? head->FindFieldByColumnID(used_IsUsed) : platform::TQELPrmtrObjFld();
    // A missing head, a missing column and a null flag all count as not wanted, so the selection
    // falls back to cards with IsUsed = 0.
    const bool wantIssued = issued.Item() && !issued.IsNull() && issued.AsBoolean();
    PrepareCardSelection(*this, wantIssued ? " and ( IsUsed <> 0 )" : " and ( IsUsed = 0 )", "");
    return true;
}

void TASSERTBsnsModel_Used::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    FillFromCards(*this);
}

void TASSERTBsnsModel_Used::NewDtlItem(const platform::TQELCacheItem& card) { FillCardRow(*this, card, TCardRef::A, true); }

// Completes the receiving columns of the rows from the head before the bill is stored. The base's
// answer is returned unchanged; the filling has no influence on it.
bool TASSERTBsnsModel_Used::BeforeSave() {
    const bool result = TASSERTBusinessModel::BeforeSave();
    platform::TK8CacheItem* head = GetMasterCacheItem();
    if (!head || !HasDetail()) return result;
    platform::TBizData& data = BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) {
        platform::TK8CacheItem& row = data.DetailItem(i);
        auto id = row.FindFieldByColumnID(xz_RecvID);
        // The ID alone decides for all three columns, which keeps ID, code and name from the same
        // source. With 12 in the head, a row holding 0 or null takes 12 with its code and name,
        // and a row holding 7 keeps its own.
        if (id.Item() && (id.IsNull() || id.AsInteger() == 0)) {
            SetFrom(row, xz_RecvID, *head, used_RecvID);
            SetFrom(row, xz_RecvCode, *head, used_RecvCode);
            SetFrom(row, xz_RecvName, *head, used_RecvName);
        }
        // The text is judged separately from the ID, so a row with its own receiver can still take
        // the head's text.
        auto text = row.FindFieldByColumnID(xz_RecvText);
        if (text.Item() && (text.IsNull() || text.AsString().empty())) SetFrom(row, xz_RecvText, *head, used_RecvText);
    }
    if (HasDetail()) RefreshDataObj(GetDetailCtrlColumnSets().TableID());
    return result;
}

void TASSERTBsnsModel_Used::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TASSERTBusinessModel::CCSValueChangeEvent(table, cs);
    // Only a change in the detail table goes on to the refresh; head changes end here, as does any
    // change while Reinited() is true.
    if (Reinited() || !HasDetail() || table != GetDetailCtrlColumnSets().TableID()) return;
    RefreshCtrlColumnSets(table);
}

// ---- income hand-in ---------------------------------------------------------------------------------

void TASSERTHandInIncomeModel::AfterActionDefined(platform::TActionCollectionItem& item) {
    TASSERTBusinessModel::AfterActionDefined(item);
    // Rows here come from income bills, not cards, so the card action goes along with its
    // shortcut, and the bill selection takes over the configuration's ShowCard switch.
    if (item.ActionID == aaCard) {
        item.Visible = false;
        item.ShortCut.clear();
    } else if (item.ActionID == aaSelBill) {
        item.Visible = BillCfg().Data.ShowCard;
    }
}

void TASSERTHandInIncomeModel::BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) {
    TASSERTBusinessModel::BeforePostBillCfgFilter(msg);
    // Makes the income table's columns known to the configuration as a detail source. An unknown
    // label is not added, so the list never gets a null pointer.
    if (const platform::TQELDBTableLabel* label = platform::TableLabelOfID(tbl_GD_AssetIncome))
        msg.DetailLabels.push_back(label);
}

void TASSERTHandInIncomeModel::BillsSelecting() {
    TASSERTBusinessModel::BillsSelecting();
    BillsFilter().Data.TableID = int32_t(tbl_GD_AssetIncome);
    // The income bills already on the bill (the visitor's row is kept).
    const std::string ids = JoinDetailCardIDs(*this, "RefRwID");
    // Skipped for an empty list, because "in ()" is not valid SQL. With the single ID 4 the text
    // added is " and (not (T1.RwID in (4)))"; the alias T1 must match the selecting query.
    if (!ids.empty()) BillsFilter().Data.CondSQL += fmt::format(" and (not (T1.RwID in ({})))", ids);
    BillsFilter().Clear();
}

void TASSERTHandInIncomeModel::BillsSelected() {
    TASSERTBusinessModel::BillsSelected();
    platform::TK8CacheItem* head = GetMasterCacheItem();
    if (BillsFilter().Count() > 0 && head && HasDetail()) {
        platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
        for (int i = 0; i < BillsFilter().Count(); ++i) {
            const auto& source = BillsFilter().ItemAs<platform::TQELCacheItem>(i);
            BillCfgFillCacheItems(*head, source);
            RefreshDataObj(GetMasterCtrlColumnSets().TableID());
            // The first source goes into the current row when the detail has one; each later
            // source gets a new row. Three sources thus add two rows to a bill with rows, and
            // three to an empty one.
            if (i > 0 || details.RowCount() == 0) {
                // A refused insert ends the loop; rows filled so far stay, and the formulas below
                // still run.
                if (!InsertItem(0, -1, 1)) break;
                // NewDtlItem writes to the current row, so the index must move before it is
                // called, or the source would overwrite the previous row.
                details.SetIndexSilently(details.RowCount() - 1);
            }
            NewDtlItem(source);
            RefreshDataObj(details.TableID());
        }
    }
    if (HasDetail()) platform::ExecuteFormular(*this, GetDetailCtrlColumnSets().TableID(), 10, 0);
}

void TASSERTHandInIncomeModel::NewDtlItem(const platform::TQELCacheItem& source) {
    if (!HasDetail()) return;
    if (platform::TK8CacheItem* row = GetDetailCtrlColumnSets().CurrentItem()) BillCfgFillCacheItems(*row, source);
}

// ---- unit staffing table ----------------------------------------------------------------------------

void TASSERTOrgCoverModel::AfterActionDefined(platform::TActionCollectionItem& item) {
    TASSERTBusinessModel::AfterActionDefined(item);
    // Adding, deleting, moving between bills, confirming and card selection are withdrawn,
    // shortcuts included, so no key reaches them either.
    switch (item.ActionID) {
    case platform::baAdd:
    case platform::baDelete:
    case platform::baDeleteRow:
    case platform::baFirst:
    case platform::baPrior:
    case platform::baNext:
    case platform::baLast:
    case aaConfirm:
    case aaCard:
        item.Visible = false;
        item.ShortCut.clear();
        break;
    default: break;
    }
}

bool TASSERTOrgCoverModel::BeforeAdd() {
    // A resource ID of 0 means there is no right to check, and adding is allowed.
    const int64_t res = DefineAddResID();
    if (res != 0 && !CheckRight(res, MsgNoRight)) return false;
    return true;
}

void TASSERTOrgCoverModel::AfterSave() { DoVlidtd(false); }

// Hands back the caller's filter untouched. The base is not called, so its condition on the login
// unit and those below it is not added.
std::string TASSERTOrgCoverModel::GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) {
    (void)alias;
    (void)flag;
    return filter;
}

// ---- the unit ---------------------------------------------------------------------------------------

TAssetModelUnit& AssetXZSYBillsUnit() {
    // Built on the first call, so other static objects may use the unit during start-up regardless
    // of initialisation order. A new model class of this unit has to be added to the chain.
    static TAssetModelUnit unit = [] {
        TAssetModelUnit u("K8_Util_ASSERTModel_XZSYBills");
        u.Pair<TASSERTBsnsModel_ToMNG>()
            .Pair<TASSERTBsnsModel_Dispose>()
            .Pair<TASSERTBsnsModel_ToUnMNG>()
            .Pair<TASSERTBsnsModel_Used>()
            .Pair<TASSERTHandInIncomeModel>()
            .Pair<TASSERTOrgCoverModel>();
        return u;
    }();
    return unit;
}

namespace {

// Ties the unit to the life of the program or library. The constructor's call completes the static
// unit before this object is complete, so the unit is destroyed after it and Finalize still finds
// it alive.
struct TXZSYUnitLoad {
    TXZSYUnitLoad() { AssetXZSYBillsUnit().Initialize(); }
    ~TXZSYUnitLoad() { AssetXZSYBillsUnit().Finalize(); }
} const kXZSYUnitLoad;

}  // namespace

}  // namespace assets_models
