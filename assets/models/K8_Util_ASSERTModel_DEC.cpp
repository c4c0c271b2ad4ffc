// The decrease and workload bills, and the decrease variants transfer,
// scrapping and transfer by sale.

#include <fmt/format.h>

#include "K8_Util_ASSERTModel_Bills.h"

namespace assets_models {

using namespace assets_jobs;

namespace {

// A new detail row at the end of the bill, made current; nullptr when refused.
platform::TK8CacheItem* AppendDecRow(TASSERTBusinessModel& m) {
    // The detail test comes first because the lines below take the detail column sets without a
    // check of their own. The new row is then picked as RowCount() - 1, so the callers get the
    // right row as long as an insert at position -1 appends.
    if (!m.HasDetail() || !m.InsertItem(0, -1, 1)) return nullptr;
    platform::TK8CtrlColumnSets& details = m.GetDetailCtrlColumnSets();
    details.SetIndexSilently(details.RowCount() - 1);
    return details.CurrentItem();
}

// The card's own row ID goes into CardID, which ties the row to its card. The const_cast is there
// for the field lookup; the card is read and not changed.
void CopyCardIdentity(platform::TK8CacheItem& row, const platform::TQELCacheItem& card) {
    auto& c = const_cast<platform::TQELCacheItem&>(card);
    row.FieldByName("CardID").SetAsInteger(c.FieldByName("RwID").AsInteger());
    row.FieldByName("AssetCode").SetAsString(c.FieldByName("BillCode").AsString());
    row.FieldByName("AssetName").SetAsString(c.FieldByName("StdName").AsString());
}

}  // namespace

// ---- decrease -------------------------------------------------------------------------------

void TASSERTBsnsModel_DEC::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TASSERTBusinessModel::DefineObjFilter(d);
    DefineColNameRequest(*this, d, TColNameKind::DetailCard);
}

void TASSERTBsnsModel_DEC::AfterAdd() {
    TASSERTBusinessModel::AfterAdd();
    // A bill opened from a card page holds that card: its condition is kept.
    keepPassedCond_ = true;
    // While the flag is set, ASSERTsSelectting appends to the condition instead of emptying it. It
    // is taken back on both ways out: left on, later selections would pile their conditions onto
    // the old one.
    try {
        OpenOnTabCard(*this);
    } catch (...) {
        keepPassedCond_ = false;
        throw;
    }
    keepPassedCond_ = false;
}

bool TASSERTBsnsModel_DEC::BeforeSave() {
    const bool result = TASSERTBusinessModel::BeforeSave();
    platform::TK8CacheItem* head = GetMasterCacheItem();
    if (!head || !HasDetail()) return result;
    // The head's default type is read once and fills just the rows without a type. With a default
    // of 7, rows holding 0 and 3 end up with 7 and 3. Rows whose values are all zero are passed
    // over. The filling also happens when the base check has failed, and the base result is
    // returned unchanged.
    const int32_t defType = FieldFloat(*head, "DefDeTypeID") != 0 ? head->FieldByName("DefDeTypeID").AsInteger() : 0;
    for (int i = 0; i < BillDataObj().DetailCount(); ++i) {
        platform::TK8CacheItem& row = BillDataObj().DetailItem(i);
        if (row.ValuesZero()) continue;
        if (row.FieldByName("DeTypeID").AsInteger() == 0) row.FieldByName("DeTypeID").SetAsInteger(defType);
    }
    return result;
}

bool TASSERTBsnsModel_DEC::ASSERTsSelectting() {
    TASSERTBusinessModel::ASSERTsSelectting();
    auto& d = CardFilter().Data;
    // Without the flag the condition starts afresh for each selection; the cards already on the
    // bill are then left out, so that a card does not get a second row.
    if (!keepPassedCond_) d.CondSQL.clear();
    d.CondSQL += NotInRowsCardsCond(*this);
    CardFilter().Clear();
    d.Flag2 = false;
    return true;
}

void TASSERTBsnsModel_DEC::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    FillASSERTFilter();
}

// The five amounts have the same names on the card and on the row, so one list serves both. The
// configured copies run last, after the fixed ones. A refused insert leaves the bill as it was.
void TASSERTBsnsModel_DEC::NewDtlItem(const platform::TQELCacheItem& card) {
    platform::TK8CacheItem* row = AppendDecRow(*this);
    if (!row) return;
    CopyCardIdentity(*row, card);
    for (const char* name : {"OrgnValue", "RMValue", "DeValue", "DPRCTTotal", "CurrValue"})
        row->FieldByName(name).SetAsFloat(FieldFloat(card, name));
    BillCfgFillCacheItems(*row, card);
}

bool TASSERTBsnsModel_Scrap::ASSERTsSelectting() {
    TASSERTBsnsModel_DEC::ASSERTsSelectting();
    CardFilter().Data.Flag1 = false;
    // This has to follow the base call, which may empty the condition; added before it, the
    // UseState restriction would be lost.
    CardFilter().Data.CondSQL += std::string(" and UseState=") + "185";
    return true;
}

// ---- workload -------------------------------------------------------------------------------

void TASSERTBsnsModel_LOAD::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TASSERTBusinessModel::DefineObjFilter(d);
    DefineColNameRequest(*this, d, TColNameKind::DetailCard);
}

void TASSERTBsnsModel_LOAD::AfterAdd() {
    TASSERTBusinessModel::AfterAdd();
    // Three cases. A request with a model but no type ends here without cards. One with both opens
    // the card and then goes on to the fetch below. Without a model the fetch runs straight away.
    const auto& request = LastTabRequest().Data;
    if (request.ModelID > 0) {
        if (request.TypeID <= 0) return;
        keepPassedCond_ = true;
        try {
            OpenOnTabCard(*this);
        } catch (...) {
            keepPassedCond_ = false;
            throw;
        }
        keepPassedCond_ = false;
    }
    // Every card depreciated by workload; a card already on the bill (the
    // card page's) is not listed twice.
    auto& d = CardFilter().Data;
    CardFilter().Clear();
    d.ForCardEquipment = false;
    d.NoUI = true;
    // Assigned, not appended, so nothing remains of the card page's condition. The exclusion is
    // built after OpenOnTabCard so that it can see the rows added there.
    d.CondSQL = fmt::format(" and (DPRCTWayID = {})", 196) + NotInRowsCardsCond(*this);
    DoFilterObject(CardFilter(), 1);
    FillASSERTFilter();
}

bool TASSERTBsnsModel_LOAD::ASSERTsSelectting() {
    TASSERTBusinessModel::ASSERTsSelectting();
    auto& d = CardFilter().Data;
    // The kept condition and the two added ones are joined by "and", so a card passed from a card
    // page must also have DPRCTWayID 196 to be selected.
    if (!keepPassedCond_) d.CondSQL.clear();
    d.CondSQL += NotInRowsCardsCond(*this);
    d.CondSQL += fmt::format(" and (DPRCTWayID = {})", 196);
    CardFilter().Clear();
    return true;
}

void TASSERTBsnsModel_LOAD::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    FillASSERTFilter();
}

void TASSERTBsnsModel_LOAD::NewDtlItem(const platform::TQELCacheItem& card) {
    platform::TK8CacheItem* row = AppendDecRow(*this);
    if (!row) return;
    CopyCardIdentity(*row, card);
    row->FieldByName("ExptLoad").SetAsFloat(FieldFloat(card, "ExptLoad"));
    row->FieldByName("CmpltLoad").SetAsFloat(FieldFloat(card, "CmpltLoad"));
    // FindField with the two tests lets a card without the column, or with a null in it, give an
    // empty unit.
    auto unit = const_cast<platform::TQELCacheItem&>(card).FindField("LoadUnit");
    row->FieldByName("LoadUnit").SetAsString(unit.Item() && !unit.IsNull() ? unit.AsString() : "");
    BillCfgFillCacheItems(*row, card);
}

}  // namespace assets_models
