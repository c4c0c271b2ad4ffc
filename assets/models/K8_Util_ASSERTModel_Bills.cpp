/*
 * Runs an asset card through its life: defaults on a new card, recalculation while it is edited,
 * checks and code at saving, then confirmation, cancellation and export. Edits arrive through the
 * value-change hooks, which write into the master row and then refresh the column sets so that the
 * screen follows. Saving goes through BeforeSave, which spreads the values over the equipment rows
 * and fills an empty code, and then CheckSavedBill, which looks for a duplicate of the written
 * code. The edition flags decide which path applies: depreciation is recomputed here only without
 * VerCfgIsXZSY, and codes are built here only with it.
 */
#include "K8_Util_ASSERTModel_Bills.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERT_DPRCT.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "platform/datapack/billpackages.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/datapack/dpkengine.h"
#include "platform/datapack/taskpackages.h"
#include "platform/data/platformtables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace assets_models {

using namespace assets_jobs;



// Rounds by printing and reading back, both under the same locale, so the decimal sign matches.
// 33.333 becomes "33.33" and then 33.33. The printed form follows the stored binary value, so
// 2.675, which is held slightly below that, gives 2.67.
double R2(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    char* end = nullptr;
    const double back = std::strtod(text, &end);
    return end && *end == '\0' ? back : 0.0;
}

namespace {

// Dictionary entries (JC_EnumDict) a new card starts with: 正常使用 (kind 35)
// and 正常计提 (kind 34).
constexpr int32_t kUseStateInUse = 185;
constexpr int32_t kDeprStateNormal = 182;

// The columns whose change recomputes the card's depreciation.
bool IsDepreciationInput(int16_t column) {
    // A column missing from this list can be edited without the card's depreciation being
    // recomputed by CCSValueChangeEvent.
    switch (column) {
    case card_OrgnValue: case card_DeValue: case card_RMValueRate: case card_ExptMonth: case card_UsedMonth:
    case card_DPRCTTotal: case card_DPRCTAdjust: case card_DPRCTWayID: return true;
    default: return false;
    }
}

// Absent and null fields read as 0, which CaculateEQPMTInfos relies on for its sums. Unlike the
// shared FieldFloat, it does not parse text columns.
double FloatOf(platform::TK8CacheItem& row, std::string_view name) {
    auto f = row.FindField(name);
    return f.Item() && !f.IsNull() ? f.AsFloat() : 0.0;
}

}  // namespace

bool TASSERTBsnsModel_Card::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_GD_AssetCard_H;
    detail = tbl_GD_AssetCard_I;
    assist = 0;
    return true;
}

void TASSERTBsnsModel_Card::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TASSERTBusinessModel::DefineObjFilter(d);
    d.Define(this, &TASSERTBsnsModel_Card::ShowTypeFilterDeal);
    // In these bindings mode 2 runs the action; the export binding below also uses mode 1 to set
    // whether the action is enabled.
    BindAction(aaDeprInfo, [this](platform::TBizModel&, platform::TQELUIActionInfo&, int mode) {
        if (mode == 2) DoGetDeprInfo();
    });
    BindAction(aaExportCard, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        if (mode == 1) {
            platform::TQELPrmtrObjFld* flag = GetMasterCtrlColumnSets().FindField("ConfirmFlag");
            // Export needs a bill that is being browsed and already confirmed; a head without the
            // ConfirmFlag field keeps the action disabled.
            info.Enabled = GetBillState() == platform::bsBrowsing && flag && flag->AsBoolean();
        } else if (mode == 2) {
            DoExportCard();
        }
    });
}

// The lengths also tell FieldValueChangedEvent where to find the year inside a code: it skips
// PrefixLen characters and reads MiddleLen. In mode 2 that is characters 10 to 13 of 9 + 4 + 6 =
// 19. Change them together with the code layout.
void TASSERTBsnsModel_Card::SetCodeInfoRec(TCodeInfoRec& info) {
    TASSERTBusinessModel::SetCodeInfoRec(info);
    switch (CodeMode()) {
    case 1: info.PrefixLen = 9; info.MiddleLen = 0; info.SerialLen = 9; break;
    case 2: info.PrefixLen = 9; info.MiddleLen = 4; info.SerialLen = 6; break;
    case 3: info.PrefixLen = 10; info.MiddleLen = 4; info.SerialLen = 6; break;
    default: info.PrefixLen = 6; info.MiddleLen = 4; info.SerialLen = 5; break;
    }
}

void TASSERTBsnsModel_Card::AfterActionDefined(platform::TActionCollectionItem& item) {
    TASSERTBusinessModel::AfterActionDefined(item);
    const TAssetEditions ed = TAssetEditions::Current();
    switch (item.ActionID) {
    case platform::baDeleteRow:
        // Outside VerCfgIsXZSY the action is visible. Within it, RAHM and a detail with at least
        // one column are both needed, and HasDetail is asked before the detail sets are touched.
        item.Visible = !ed.VerCfgIsXZSY || (ed.RAHM && HasDetail() && GetDetailCtrlColumnSets().Count() > 0);
        break;
    case aaConfirm: item.Caption = "入账"; break;
    case aaUnConfirm: item.Caption = "取消入账"; break;
    case aaCard: item.Visible = false; break;
    case aaDeprInfo: item.Visible = ed.VerCfgIsXZSY; break;
    case aaMultiCopy: case aaCardChange: case aaExportCard: case aaModifyDetail: item.Visible = true; break;
    default: break;
    }
}

void TASSERTBsnsModel_Card::suggestVlidtd() { platform::K8MsgHint(MsgSuggestCardConfirm); }

// ---- new card and save ----------------------------------------------------------------------------

void TASSERTBsnsModel_Card::AfterAdd() {
    // The base runs first, so the null-or-zero tests below keep any year or state it has already
    // filled in.
    TASSERTBusinessModel::AfterAdd();
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    if (platform::TQELPrmtrObjFld* f = head.FindField(int16_t(card_IsNewCard))) f->SetAsBoolean(true);
    // A new card is booked in the login's accounting year: the asset query
    // and the bill lists select cards by year and period.
    if (platform::TQELPrmtrObjFld* year = head.FindField(int16_t(card_ZTYear)); year && (year->IsNull() || year->AsInteger() == 0))
        if (platform::TK8UIContext* context = platform::FindCurrentUIContext(); context && context->GetCurrYear() > 0) {
            // Only a null or zero year is replaced, and only by a current year above 0.
            year->SetAsInteger(context->GetCurrYear());
            RefreshCtrlColumnSets(head.TableID());
        }
    // A new card is in normal use and depreciates normally until a person
    // says otherwise: depreciation passes over cards in any other state.
    bool stated = false;
    // Each column is judged on its own: a card that already has a use state but no depreciation
    // state gets only the second default. One refresh afterwards covers both.
    for (auto [column, value] : {std::pair{card_UseState, kUseStateInUse}, std::pair{card_DPRCTState, kDeprStateNormal}})
        if (platform::TQELPrmtrObjFld* f = head.FindField(int16_t(column)); f && (f->IsNull() || f->AsInteger() == 0)) {
            f->SetAsInteger(value);
            stated = true;
        }
    if (stated) RefreshCtrlColumnSets(head.TableID());
    if (platform::TK8CtrlColumnSet* init = head.FindColumnSet(int16_t(card_InitFlag))) {
        // The flag ends as false. Setting it to true first makes the second call a real change of
        // value even when the flag was false before.
        init->SetValue(platform::Variant(true));
        init->SetValue(platform::Variant(false));
    }
    // A card started from a card-tab request takes the asset type of that request; both numbers
    // must be above 0, the same test as in TabRequestNamesCard.
    if (lastRequest_.Data.ModelID > 0 && lastRequest_.Data.TypeID > 0) {
        head.FieldByName("TypeID").SetAsInteger(lastRequest_.Data.TypeID);
        head.FieldByName("TypeCode").SetAsString(lastRequest_.Data.TypeCode);
        head.FieldByName("TypeName").SetAsString(lastRequest_.Data.TypeName);
        RefreshCtrlColumnSets(head.TableID());
    }
}

// Refusals come before changes: a negative quantity returns before the GUID, the equipment rows or
// the code are touched. A null quantity passes.
bool TASSERTBsnsModel_Card::BeforeSave() {
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    // A card holds a count of things: never fewer than none.
    if (platform::TK8CtrlColumnSet* qty = head.FindColumnSet(int16_t(card_QTY));
        qty && !qty->Value().IsNull() && qty->Value().AsDouble() < 0) {
        platform::K8MsgHint(fmt::format("“{}”不能是负数（输入的是 {}）。", qty->ColumnLabel().Caption(),
                                        platform::FormatFloat("0.##", qty->Value().AsDouble())));
        return false;
    }
    // Only a missing or empty GUID is replaced, so saving a card again keeps its identity.
    if (platform::TQELPrmtrObjFld* guid = head.FindField("BillGUID");
        guid && (guid->IsNull() || guid->AsString().empty() || guid->AsGUID().IsEmpty()))
        guid->SetAsGUID(platform::CreateGUID());
    bool result = TASSERTBusinessModel::BeforeSave();
    // The rows are spread only after the base has accepted the card, so they are computed from the
    // head values that go into the save.
    if (result) CaculateEQPMTInfos();
    // An existing code is kept. SetBillCode may leave the field empty in some editions, and
    // CheckSavedBill lets an empty code through.
    if (head.FieldByName("BillCode").AsString().empty()) SetBillCode();
    return result;
}

bool TASSERTBsnsModel_Card::CheckSavedBill() {
    if (!TASSERTBusinessModel::CheckSavedBill()) return false;
    // The code is checked where it was written, inside the save: a code
    // another card took meanwhile refuses the save, which then leaves no trace.
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    const std::string code = head.FieldByName("BillCode").AsString();
    if (code.empty()) return true;
    // Codes are compared within one BillTag, so the same code under another tag is no clash.
    const int64_t n = platform::CurrentUIContext()
                          .OpenValue("select count(1) from GD_AssetCard_H where BillCode = ? and BillTag = ?",
                                     {platform::Variant(code), platform::Variant(head.FieldByName("BillTag").AsInteger())})
                          .AsInteger();
    // The card's own row is already written and is counted too: 1 means the code is unique, 2
    // means another card has it.
    if (n <= 1) return true;
    platform::K8MsgHint(fmt::format("资产编号“{}”已被其他卡片使用，请修改后再保存。", code));
    return false;
}

// Tests a code that no row should hold yet, so the count must be 0, where CheckSavedBill allows 1.
// A null result counts as not free, and a head without a BillTag field is looked up under tag 0.
bool TASSERTBsnsModel_Card::CheckBillCodeOnly(const std::string& code) {
    platform::TQELPrmtrObjFld* tag = GetMasterCtrlColumnSets().FindField("BillTag");
    platform::Variant n = platform::CurrentUIContext().OpenValue(
        fmt::format("select count(1) from GD_AssetCard_H where BillCode = {} and BillTag = {}", platform::QuotedStr(code),
                    tag ? tag->AsInteger() : 0));
    return !n.IsNull() && n.AsInteger() == 0;
}

void TASSERTBsnsModel_Card::SetBillCode() {
    const TAssetEditions ed = TAssetEditions::Current();
    // Outside VerCfgIsXZSY, or with RAHM, the card keeps whatever code it has.
    if (!ed.VerCfgIsXZSY || ed.RAHM) return;
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    platform::TQELPrmtrObjFld* date = head.FindField(int16_t(card_StartDate));
    // The year of the start date becomes the middle part: a date in 2024 gives 2024, no date gives
    // 0. It must be set before NewCardCode reads CodeInfo.
    CodeInfo().MiddleNo = date && !date->IsNull() ? platform::YearOf(date->AsDateTime()) : 0;
    int32_t serial = 0;
    const std::string code = NewCardCode(CodeInfo(), serial, 0);
    head.FieldByName("BillCode").SetAsString(code);
    // The serial is stored beside the code it belongs to; writing one without the other would let
    // them drift apart.
    head.FieldByName("CodeSerial").SetAsInteger(serial);
    RefreshCtrlColumnSets(head.TableID());
}

// Each row takes the part of the card's values that its original value has in the card's. With a
// card of 1000 and a depreciation of 10, a row of 300 has a share of 0.3 and gets 3.00, and a row
// of 700 gets 7.00.
bool TASSERTBsnsModel_Card::CaculateEQPMTInfos() {
    platform::TK8CacheItem* card = GetMasterCacheItem();
    if (!card || card->Count() == 0) return true;
    const double orgn = FloatOf(*card, "OrgnValue");
    // A card without an original value leaves its rows as they are; this also keeps the share from
    // dividing by zero.
    if (orgn == 0) return true;
    const double dprct = FloatOf(*card, "DPRCTValue"), total = FloatOf(*card, "DPRCTTotal"),
                 de = FloatOf(*card, "DeValue"), rm = FloatOf(*card, "RMValue"), curr = FloatOf(*card, "CurrValue");
    for (int i = 0; i < card->Count(); ++i) {
        auto& row = card->ItemAs<platform::TK8CacheItem>(i);
        const double share = FloatOf(row, "OrgnValue") / orgn;
        row.FieldByName("Share").SetAsFloat(share);
        row.FieldByName("DPRCTValue").SetAsFloat(R2(dprct * share));
        row.FieldByName("DPRCTTotal").SetAsFloat(R2(total * share));
        row.FieldByName("DeValue").SetAsFloat(R2(de * share));
        row.FieldByName("RMValue").SetAsFloat(R2(rm * share));
        row.FieldByName("CurrValue").SetAsFloat(R2(curr * share));
        // 1800 is the state declared as EqInUse for the equipment replacement bill, so every
        // spread row is put back in that state.
        row.FieldByName("CardStateCode").SetAsInteger(1800);
    }
    return true;
}

// ---- value changes ---------------------------------------------------------------------------------

void TASSERTBsnsModel_Card::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TASSERTBusinessModel::CCSValueChangeEvent(table, cs);
    // Neither this edition nor a model that reports Reinited recomputes; the values then stay as
    // loaded or typed.
    if (TAssetEditions::Current().VerCfgIsXZSY || Reinited()) return;
    if (!IsDepreciationInput(cs.ColumnID())) return;
    platform::TK8CacheItem* card = GetMasterCtrlColumnSets().CurrentItem();
    if (!card) return;
    {
        TGDASSERTDPRCTor calculator;
        // The calculator works on the cache row and not on the column sets, so the refresh below
        // is what brings its results to the screen.
        calculator.CaculateDPRCTValue(*card);
    }
    RefreshCtrlColumnSets(GetMasterCtrlColumnSets().TableID());
}

void TASSERTBsnsModel_Card::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                 platform::TBaseDataVisualAtom& atom) {
    TASSERTBusinessModel::CCSAfterQueryRefData(table, cs, atom);
    if (table != GetMasterCtrlColumnSets().TableID() || cs.ColumnID() != card_CatalogID) return;
    // Catalogue values are taken only from a result with code 2, at least one row and a current
    // item; in other cases the head keeps its values.
    if (atom.ResultCode != 2 || atom.RowCount() == 0 || !atom.CacheItem()) return;
    platform::TK8CacheItem& catalog = *atom.CacheItem();
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    // The name is only a default and never replaces one already present, whereas the unit, the
    // months and the residual rate below are overwritten at every choice of a catalogue entry.
    if (TAssetEditions::Current().ZCGL && head.FieldByName("StdName").AsString().empty())
        head.FieldByName("StdName").SetAsString(catalog.FieldByName("StdName").AsString());
    // The catalogue counts in years and the card in months: 5 becomes 60.
    head.FieldByName("ExptMonth").SetAsInteger(catalog.FieldByName("DPRCTYear").AsInteger() * 12);
    head.FieldByName("QTYUnit").SetAsString(catalog.FieldByName("QTYUnit").AsString());
    head.FieldByName("RMValueRate").SetAsFloat(catalog.FieldByName("RMValueRate").AsFloat());
    RefreshDataObj(head.TableID());
}

void TASSERTBsnsModel_Card::FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) {
    TASSERTBusinessModel::FieldValueChangedEvent(sets, field);
    const TAssetEditions ed = TAssetEditions::Current();
    // The sets are compared by address, so changes in detail rows are ignored. The edition tests
    // include those of SetBillCode, which would otherwise return without a new code.
    if (&sets != &GetMasterCtrlColumnSets() || !ed.VerCfgIsXZSY || Reinited() || ed.RAHM || ed.KVD) return;
    if (field.ColumnID() != card_StartDate) return;
    platform::TQELPrmtrObjFld* date = sets.FindField(int16_t(card_StartDate));
    if (!date || date->IsNull()) return;
    const std::string code = sets.FieldByName("BillCode").AsString();
    // Lengths are held at 0 or more before the cast, because a negative number would become a huge
    // unsigned offset.
    const size_t from = size_t(std::max(CodeInfo().PrefixLen, 0));
    // With a prefix of 9 and a middle of 4, "ABCDEFGHI2023000012" yields "2023". A code no longer
    // than the prefix yields an empty part.
    const std::string part = from < code.size() ? code.substr(from, size_t(std::max(CodeInfo().MiddleLen, 0))) : "";
    char* end = nullptr;
    long year = std::strtol(part.c_str(), &end, 10);
    // A part that is empty or only partly numeric, such as "20A3", counts as year 0, which leads
    // to a new code below.
    if (part.empty() || (end && *end)) year = 0;
    // Moving the date within the same year keeps the code; moving it from 2023 to 2024 builds a
    // new one.
    if (year != platform::YearOf(date->AsDateTime())) SetBillCode();
}

// ---- browse, card screens ------------------------------------------------------------------------

std::string TASSERTBsnsModel_Card::GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) {
    (void)flag;
    // The text passed in is replaced, not extended. In SQL a null UseState fails this comparison
    // as well, so such cards do not appear in the list.
    filter = fmt::format("{}.UseState<>{}", alias, 189);
    // The authority and organisation conditions are added only when the model has a master item;
    // empty ones are skipped so that no stray "and" is left.
    if (GetMasterCacheItem()) {
        const std::string auth = BuildArthCondition(&GetMasterCtrlColumnSets().TableLabel(), alias);
        if (!auth.empty()) filter += " and " + auth;
        const std::string org = BuildOrgCondition(alias);
        if (!org.empty()) filter += " and " + org;
    }
    return filter;
}

void TASSERTBsnsModel_Card::DoEditCard(TK8AssetTabsFilter& request, bool& handled) {
    // A request for another model is left with handled unchanged, so another model can still take
    // it.
    if (request.Data.ModelID == ModelId()) TASSERTBusinessModel::DoEditCard(request, handled);
}

void TASSERTBsnsModel_Card::ShowTypeFilterDeal(platform::TQELFilterEvent& e, TK8AssetTabsShowTypeFileter& msg) {
    // The model's own messages are skipped, so it never answers itself.
    if (e.Mode != 4 || msg.Data.Sender == this) return;
    DoDealFilter(msg, e.Handled);
}

void TASSERTBsnsModel_Card::DoDealFilter(TK8AssetTabsShowTypeFileter& msg, bool& handled) {
    if (msg.Data.ModelID != ModelId()) return;
    // Set before the switch: a notice of another kind addressed to this model is also marked as
    // handled, though nothing is answered.
    handled = true;
    switch (msg.Data.NotifyType) {
    // The reply to this question is the notify type itself, rewritten to ntYes.
    case ntIsAssetCard: msg.Data.NotifyType = ntYes; break;
    case ntGetColNameRwID: case ntGetColNameAssetCode: case ntGetColNameMstrID: case ntGetColNameBillCode:
    case ntGetColNameBillDate: GetColName(msg); break;
    default: break;
    }
}

// Text1 and ShowKind are written together at the end, so a request that cannot be answered leaves
// both as they came.
void TASSERTBsnsModel_Card::GetColName(TK8AssetTabsShowTypeFileter& msg) {
    const bool detail = msg.Data.NotifyType == ntGetColNameMstrID;
    const int32_t tableID = detail ? msg.Show.ShowInt2 : msg.Show.ShowInt1;
    if (tableID < 0) return;
    const platform::TQELDBTableLabel* label = platform::CurrentUIContext().TableLabelOfID(uint32_t(tableID));
    if (!label) return;
    int16_t column = 0;
    switch (msg.Data.NotifyType) {
    case ntGetColNameRwID: column = platform::bcRwID; break;
    // For a card the bill is the asset, so both roles name the code column; no search for a column
    // named AssetCode takes place as in RoleColumn.
    case ntGetColNameAssetCode: case ntGetColNameBillCode: column = platform::bcCode; break;
    case ntGetColNameMstrID: column = platform::bcMstrID; break;
    case ntGetColNameBillDate: column = platform::bcBillDate; break;
    default: return;
    }
    const platform::TQELDBColumnLabel* c = label->FindColumnLabel(column);
    if (!c) return;
    msg.Data.Text1 = c->Name();
    msg.Show.ShowKind = detail ? ltDetail : ltMaster;
}

void TASSERTBsnsModel_Card::BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) {
    TASSERTBusinessModel::BeforePostBillCfgFilter(msg);
    // The list the base built is dropped, so only the head and, where there is one, the detail
    // take part.
    msg.ColumnSetsList.clear();
    msg.ColumnSetsList.push_back(&GetMasterCtrlColumnSets());
    if (HasDetail()) msg.ColumnSetsList.push_back(&GetDetailCtrlColumnSets());
}

// ---- confirmation ---------------------------------------------------------------------------------

bool TASSERTBsnsModel_Card::DoDataPackExecuting(platform::TQELDataPackage& package) {
    // The result tells whether the package is of the expected kind; the include lists are filled
    // only for such a package at stage 2.
    bool result = dynamic_cast<platform::TK8DataPackage*>(&package) != nullptr;
    platform::TK8CacheItem* card = GetMasterCacheItem();
    if (result && package.GetStage() == 2 && card) {
        for (int i = package.Count() - 1; i >= 0; --i)
            if (auto* assets = dynamic_cast<TK8AssertDataPackage*>(&package.ItemAs<platform::TQELBase>(i)))
                assets->IncludeList.AddItem(card->FieldByName("RwID").AsInteger());
    }
    return result;
}

// Runs the data packages for the card just confirmed. The condition holds the work to this one
// RwID, and DoDataPackExecuting adds the same ID to the include list of each asset package it
// finds.
void TASSERTBsnsModel_Card::AfterBillVlidtd() {
    TASSERTBusinessModel::AfterBillVlidtd();
    platform::TK8CacheItem* card = GetMasterCacheItem();
    if (!card) return;
    platform::TDataPackFilterAtom atom;
    atom.Data.BillTag = card->FieldByName("BillTag").AsInteger();
    atom.Data.MasterTableID = int32_t(GetMasterCtrlColumnSets().TableID());
    if (HasDetail()) atom.Data.DetailTableID = int32_t(GetDetailCtrlColumnSets().TableID());
    atom.Data.Condition = fmt::format(" and RwID = {}", card->FieldByName("RwID").AsInteger());
    atom.Owner = this;
    // The callback holds this model by pointer and belongs to the local atom, so it must be set
    // before DoFilterObject and does not outlast this call.
    atom.OnExecute = [this](platform::TQELDataPackage& p) { return DoDataPackExecuting(p); };
    DoFilterObject(atom, 1);
    // Package errors come back as text, not as a result value; the exception is what stops the
    // caller from going on as if all had succeeded.
    if (!atom.Data.ErrorText.empty()) throw platform::EQELException(atom.Data.ErrorText);
}

bool TASSERTBsnsModel_Card::BeforeBillUnVlidtd() {
    // Reset first, so ChildLinks does not report the count of an earlier cancellation when this
    // one returns early.
    childLinks_ = 0;
    platform::TK8CacheItem* card = GetMasterCacheItem();
    if (!card) return true;
    const int32_t id = card->FieldByName("RwID").AsInteger();
    // The card is found when it is itself used as a child or when one of its own rows names a
    // child card.
    platform::Variant n = platform::CurrentUIContext().OpenValue(fmt::format(
        "select Count(*) from gd_assetcard_h where rwid = {0} and (isUsedAsChild = 1 or (Rwid in (select MstrID from "
        "gd_assetcard_i where not ChildCardID is null)))",
        id));
    childLinks_ = n.IsNull() ? 0 : int(n.AsInteger());
    // The links are released with the cancellation: the user is told first.
    if (childLinks_ > 0 &&
        !platform::K8MsgAsk(fmt::format("该卡片有{}处子卡片关联，取消入账将解除这些关联，是否继续？", childLinks_), false))
        return false;
    return true;
}

void TASSERTBsnsModel_Card::UnConfirmAccepted() {
    platform::TK8CacheItem* card = GetMasterCacheItem();
    if (!card) return;
    const int32_t id = card->FieldByName("RwID").AsInteger();
    platform::TK8UIContext& context = platform::CurrentUIContext();
    {
        platform::TSqlDatabase::Transaction tx(context.Database());
        // This update must run before the delete: it finds the child cards through the link rows
        // that the delete removes. In the other order the children would stay marked as used.
        context.ExecuteSQL(fmt::format(
            "Update gd_assetcard_h set IsUsedAsChild = 0 where (Rwid in (select ChildCardId from gd_Assetcard_I where "
            "MstrID = {0}) or Rwid = {0})",
            id));
        // Links go in both directions: rows of other cards that name this one as a child, and this
        // card's own rows that name a child. Its ordinary equipment rows stay.
        context.ExecuteSQL(fmt::format(
            "Delete from gd_assetcard_I where ChildCardId = {0} or (MstrID = {0} and (not ChildCardID is null))", id));
        tx.Commit();
    }
    // The copy in memory follows only after the commit, so a failed statement does not leave it
    // ahead of the database.
    card->FieldByName("IsUsedAsChild").SetAsBoolean(false);
    // Counting down keeps the remaining indexes valid: deleting row 2 does not move rows 1 and 0,
    // which are still to be checked.
    for (int i = card->Count() - 1; i >= 0; --i) {
        auto child = card->ItemAs<platform::TK8CacheItem>(i).FindField("ChildCardID");
        if (child.Item() && !child.IsNull()) card->Delete(i);
    }
}

// ---- dialogs ---------------------------------------------------------------------------------------

void TASSERTBsnsModel_Card::DoGetDeprInfo() {
    // The message is a local handed over by address, which works because the dialog is modal and
    // the call waits for it. Only a result of 1 refreshes the head.
    TK8DeprInfoFilter msg;
    msg.Card = GetMasterCacheItem();
    if (platform::GetFrameMgr().ShowModalFrame(GetOwnerFrame(), FrameDeprInfo, &msg) == 1)
        RefreshCtrlColumnSets(GetMasterCtrlColumnSets().TableID());
}

void TASSERTBsnsModel_Card::DoExportCard() {
    platform::TK8CacheItem* card = GetMasterCacheItem();
    if (!card) return;
    std::vector<std::string> files;
    // Cancelling the dialog or choosing no file ends here, before any package is built.
    if (!platform::GetFileName(true, false, "导出数据", "*.YVDX|*.YVD",
                               "砚舟YV任务数据文件(*.YVDX)|*.YVDX|砚舟YV任务数据文件 兼容格式(*.YVD)|*.YVD", files) ||
        files.empty())
        return;
    platform::TK8UIContext& context = platform::CurrentUIContext();
    platform::TDataPackProc proc(context);
    platform::TDpkFile file;
    platform::TK8RootDataPackage root;
    auto& business = root.Add<platform::TK8DataPackage>();
    // The packages are added to root and filled in through references, so all settings have to be
    // made before Execute walks the tree.
    auto& bill = business.Add<platform::TBillDsgnPackage>();
    if (platform::TK8CacheItem* org = context.LookUpBaseData(platform::tbl_OrgUnit, platform::bcRwID,
                                                             platform::Variant(context.GetOrgRwID())))
        business.OrgList.AddOrg(org->FieldByName("RwID").AsInteger(), org->FieldByName("StdName").AsString(),
                                org->FieldByName("StdCode").AsString());
    bill.Data.BillIdentifier = card->FieldByName("BillTag").AsInteger();
    bill.RowFilter = fmt::format(" and RwID = {}", card->FieldByName("RwID").AsInteger());
    // A card without a detail passes 0 as its detail table.
    bill.SetTables(GetMasterCtrlColumnSets().TableID(), HasDetail() ? GetDetailCtrlColumnSets().TableID() : 0, 0);
    bill.Data.IncludeBlob = false;
    bill.Data.GetSelfAndSubData = true;
    file.FileName = files.front();
    // The order matters: the stage is set, Execute runs the packages with the file, and only then
    // is the file packed.
    root.ResteStage(2);
    proc.Execute(root, {2}, 0, 0, &file, nullptr, true);
    file.PackFile(false);
}

}  // namespace assets_models
