// The count bills (count, surplus, loss) with the count import, and the
// single-card bills (repair and the three kinds of outside use).

#include <fmt/format.h>

#include <algorithm>

#include "K8_Util_ASSERTModel_Bills.h"
#include "platform/core/text.h"
#include "platform/screens/msgbox.h"

namespace assets_models {

using namespace assets_jobs;

namespace {

// Fills count, surplus and loss bills with one row per asset card, and puts a single card into the
// head of repair and outside-use bills. Ordinary selections first leave out cards already on the
// bill. The count import uses the same path: DoCheckImport lends its grid to the model, builds a
// condition from the codes and calls FetchCards; ASSERTsSelectting then uses that condition, and
// NewDtlItem looks each card up in the grid. The import state is valid only during that call.
platform::TK8CacheItem* AppendCheckRow(TASSERTBusinessModel& m) {
    if (!m.HasDetail() || !m.InsertItem(0, -1, 1)) return nullptr;
    platform::TK8CtrlColumnSets& details = m.GetDetailCtrlColumnSets();
    details.SetIndexSilently(details.RowCount() - 1);
    return details.CurrentItem();
}

// A missing column and a null value both read as empty text.
std::string TextOf(const platform::TQELCacheItem& row, std::string_view name) {
    auto f = const_cast<platform::TQELCacheItem&>(row).FindField(name);
    return f.Item() && !f.IsNull() ? f.AsString() : std::string();
}

// The card's RwID becomes CardID, the link that single-card bills read back to exclude the card
// and to check it on saving.
void CopyIdentity(platform::TK8CacheItem& row, const platform::TQELCacheItem& card) {
    row.FieldByName("CardID").SetAsInteger(int32_t(FieldFloat(card, "RwID")));
    row.FieldByName("AssetCode").SetAsString(TextOf(card, "BillCode"));
    row.FieldByName("AssetName").SetAsString(TextOf(card, "StdName"));
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The selection of a bill whose rows are cards: cards already on it left out.
void ExcludeRowsCards(TASSERTBusinessModel& m) {
    auto& d = m.CardFilter().Data;
    // Replaces the whole condition, including anything an inherited step set.
    d.CondSQL = NotInRowsCardsCond(m);
    m.CardFilter().Clear();
    d.Flag2 = false;
}

}  // namespace

// ---- count ----------------------------------------------------------------------------------------

void TASSERTBsnsModel_Check::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TASSERTBusinessModel::DefineObjFilter(d);
    DefineColNameRequest(*this, d, TColNameKind::TwoTable);
}

void TASSERTBsnsModel_Check::InitModel() {
    TASSERTBusinessModel::InitModel();
    importing_ = false;
}

void TASSERTBsnsModel_Check::AfterAdd() {
    TASSERTBusinessModel::AfterAdd();
    OpenOnTabCard(*this);
}

void TASSERTBsnsModel_Check::AfterActionDefined(platform::TActionCollectionItem& item) {
    TASSERTBusinessModel::AfterActionDefined(item);
    switch (item.ActionID) {
    case aaCard: item.Caption = "手工盘点"; break;
    case aaCheckImport: case aaCheckExport: case aaCheckAnalysis: item.Visible = true; break;
    default: break;
    }
}

bool TASSERTBsnsModel_Check::ASSERTsSelectting() {
    // An import brings its own condition, the codes from the grid, and bypasses the exclusion used
    // for manual selection.
    if (importing_) {
        CardFilter().Clear();
        CardFilter().Data.CondSQL = importCond_;
        CardFilter().Data.Flag2 = false;
        return true;
    }
    ExcludeRowsCards(*this);
    return true;
}

void TASSERTBsnsModel_Check::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    FillASSERTFilter();
}

void TASSERTBsnsModel_Check::NewDtlItem(const platform::TQELCacheItem& card) {
    platform::TK8CacheItem* row = AppendCheckRow(*this);
    if (!row) return;
    CopyIdentity(*row, card);
    const char* values[][2] = {{"OrgnValue", "OrgnValue"}, {"RMValue", "RMValue"}, {"DeValue", "DeValue"},
                               {"DPRCTTotal", "DPRCTTotal"}, {"CurrValue", "CurrValue"}, {"QTY", "QTY"}};
    for (auto& v : values) row->FieldByName(v[0]).SetAsFloat(FieldFloat(card, v[1]));
    row->FieldByName("Spec").SetAsString(TextOf(card, "Spec"));
    double flag = 0;
    std::string remark;
    // The grid is there only during an import; a card picked by hand gets flag 0 and no remark.
    if (grid_) {
        // Must be the same column that DoCheckImport puts into its condition, or the fetched cards
        // would find no grid row.
        const std::string key = Lower(TextOf(card, TAssetEditions::Current().KVD ? "BillStdCode" : "BillCode"));
        // Data starts at the third row, as in DoCheckImport. Cell 1 holds the code, cell 4 the
        // flag and cell 5 the remark. The first row whose code matches, ignoring ASCII case, wins
        // and later duplicates are ignored. For card a01 a row with A01, 1 and ok in those cells
        // gives flag 1 and remark ok.
        for (size_t r = 2; r < grid_->size(); ++r) {
            const auto& cells = (*grid_)[r];
            if (cells.size() < 2 || Lower(cells[1]) != key) continue;
            // A short row or a flag that is not a number counts as 0.
            flag = cells.size() > 4 ? platform::StrToFloatDef(cells[4], 0.0) : 0.0;
            remark = cells.size() > 5 ? cells[5] : "";
            break;
        }
    }
    row->FieldByName("CheckFlag").SetAsFloat(flag);
    row->FieldByName("Remark").SetAsString(remark);
    BillCfgFillCacheItems(*row, card);
}

// The grid is borrowed, not copied, so it must stay alive until this returns.
void TASSERTBsnsModel_Check::DoCheckImport(const std::vector<std::vector<std::string>>& grid) {
    grid_ = &grid;
    // Clears the import state on every way out, also on an exception or the early return.
    // Otherwise the next manual selection would be taken for an import and grid_ would point to a
    // grid that may be gone.
    struct TGuard {
        TASSERTBsnsModel_Check& m;
        ~TGuard() {
            m.importing_ = false;
            m.importCond_.clear();
            m.grid_ = nullptr;
        }
    } guard{*this};
    std::string list;
    for (size_t r = 2; r < grid.size(); ++r) {
        if (grid[r].size() < 2) continue;
        const std::string& code = grid[r][1];
        // Codes of nothing but white space are skipped.
        if (code.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        // The codes come from a file: quoted like every text put into SQL.
        list += "," + platform::QuotedStr(code);
    }
    // Without any code there is no selection, since an empty "in ()" is not valid SQL.
    if (list.empty()) return;
    // Each code was added with a comma in front, so the first comma is removed. Codes A1 and A2
    // give " and BillCode in ('A1','A2')" without the KVD edition.
    list.erase(0, 1);
    importCond_ = (TAssetEditions::Current().KVD ? " and BillStdCode in (" : " and BillCode in (") + list + ")";
    importing_ = true;
    // Flag and condition must be set before this call, and the rows must be built within it,
    // because the guard clears both right after.
    FetchCards(true, "", false);
}

// ---- surplus and loss -----------------------------------------------------------------------------

void TASSERTBsnsModel_CheckIn::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TASSERTBusinessModel::DefineObjFilter(d);
    DefineColNameRequest(*this, d, TColNameKind::TwoTable);
}

void TASSERTBsnsModel_CheckIn::AfterAdd() {
    TASSERTBusinessModel::AfterAdd();
    OpenOnTabCard(*this);
}

bool TASSERTBsnsModel_CheckIn::ASSERTsSelectting() {
    TASSERTBusinessModel::ASSERTsSelectting();
    ExcludeRowsCards(*this);
    return true;
}

void TASSERTBsnsModel_CheckIn::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    FillASSERTFilter();
}

void TASSERTBsnsModel_CheckIn::NewDtlItem(const platform::TQELCacheItem& card) {
    platform::TK8CacheItem* row = AppendCheckRow(*this);
    if (!row) return;
    CopyIdentity(*row, card);
    // The counted quantity starts at 0 and is not taken from the card.
    row->FieldByName("CheckQTY").SetAsFloat(0);
    row->FieldByName("Spec").SetAsString(TextOf(card, "Spec"));
    for (const char* name : {"OrgnValue", "RMValue", "DeValue", "DPRCTTotal"})
        row->FieldByName(name).SetAsFloat(FieldFloat(card, name));
    // CurrValue is optional in the row and is written only where the column exists; loss bills use
    // this method too.
    if (auto net = row->FindField("CurrValue"); net.Item()) net.SetAsFloat(FieldFloat(card, "CurrValue"));
    BillCfgFillCacheItems(*row, card);
}

void TASSERTBsnsModel_CheckOut::NewDtlItem(const platform::TQELCacheItem& card) {
    TASSERTBsnsModel_CheckIn::NewDtlItem(card);
}

// ---- repair and outside use -----------------------------------------------------------------------

void TASSERTSingleCardModel::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TASSERTBusinessModel::DefineObjFilter(d);
    DefineColNameRequest(*this, d, TColNameKind::SingleTable);
}

void TASSERTSingleCardModel::AfterAdd() {
    TASSERTBusinessModel::AfterAdd();
    OpenOnTabCard(*this);
}

bool TASSERTSingleCardModel::ASSERTsSelectting() {
    TASSERTBusinessModel::ASSERTsSelectting();
    std::string ids;
    // A head without a positive CardID gives an empty list, as no card has been chosen yet.
    if (platform::TK8CacheItem* head = GetMasterCacheItem(); head && FieldFloat(*head, "CardID") > 0)
        ids = std::to_string(int32_t(FieldFloat(*head, "CardID")));
    // Appended here, so the inherited condition stays, unlike in ExcludeRowsCards.
    CardFilter().Data.CondSQL += NotInCardsCond(ids);
    CardFilter().Clear();
    CardFilter().Data.Flag2 = false;
    return true;
}

void TASSERTSingleCardModel::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    platform::TK8CacheItem* row = GetMasterCtrlColumnSets().CurrentItem();
    // The bill holds one card, so only the first pick is used. An empty selection leaves the head
    // unchanged.
    if (CardFilter().Count() == 0 || !row) return;
    const platform::TK8CacheItem& card = CardFilter().GetItems(0);
    CopyIdentity(*row, card);
    // Each bill kind names its own value columns, which must have the same name in card and head.
    for (const char* name : CardValueColumns()) row->FieldByName(name).SetAsFloat(FieldFloat(card, name));
    BillCfgFillCacheItems(*row, card);
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
}

void TASSERTSingleCardModel::BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) {
    // Must come before the inherited call, which then works with mode 1 instead of 0.
    if (BillCfg().Data.SelMode == 0) BillCfg().Data.SelMode = 1;
    TASSERTBusinessModel::BeforePostBillCfgFilter(msg);
}

void TASSERTBsnsModel_FZJ::AfterActionDefined(platform::TActionCollectionItem& item) {
    TASSERTSingleCardModel::AfterActionDefined(item);
    if (item.ActionID == platform::baDeleteRow) item.Visible = false;
}

void TASSERTBsnsModel_FZJ::AfterAdd() {
    // Marks the new bill with its kind before the inherited step; GetBrowseBillFilter finds bills
    // by this ModelID.
    if (platform::TK8CacheItem* head = GetMasterCacheItem()) head->FieldByName("ModelID").SetAsInteger(ModelId());
    TASSERTSingleCardModel::AfterAdd();
}

// Restricts browsing to this bill kind. Alias b, model ID 3 and an inherited "x = 1" give "x = 1
// and b.ModelID = 3"; without an alias the prefix and its dot are dropped. The text is both
// returned and stored in filter, over what the inherited call left there.
std::string TASSERTBsnsModel_FZJ::GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) {
    std::string inherited = TASSERTSingleCardModel::GetBrowseBillFilter(alias, flag, filter);
    const std::string own = fmt::format("{}{}ModelID = {}", alias, alias.empty() ? "" : ".", ModelId());
    filter = inherited.empty() ? own : inherited + " and " + own;
    return filter;
}

bool TASSERTBsnsModel_FZJ::BeforeSave() {
    // A resource ID of 0 means no right is needed. The right is tested before the card, so a user
    // without it does not get the hint about a missing card.
    if (DefineSaveResID() != 0 && !CheckRight(DefineSaveResID())) return false;
    platform::TK8CacheItem* head = GetMasterCacheItem();
    if (!head || FieldFloat(*head, "CardID") <= 0) {
        platform::K8MsgHint(MsgNoAssetChosen);
        return false;
    }
    return true;
}

}  // namespace assets_models
