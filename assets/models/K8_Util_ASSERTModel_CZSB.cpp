// Disposal application (with its script wrapper), the application for
// operating use, the lending contract and the execution bills; the income
// bills, the basic-function model and the other-type card model; the batch
// change bill.

#include <fmt/format.h>

#include <algorithm>

#include "K8_Util_ASSERTModel_Bills.h"
#include "platform/billdesign/billformula.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace assets_models {

using namespace assets_jobs;

namespace {

// Turns chosen asset cards and source bills into bill content for a family of bill models.
// ASSERTsSelectting and BillsSelecting set up the shared CardFilter or BillsFilter before a
// selection; ASSERTsSelected and BillsSelected take up the picks afterwards, as detail rows or,
// for income bills, as head values. The helpers at the top append a row, copy card columns by ID
// and read the head's confirm flag. The batch change bill adds an event path: a new change item
// reshapes column 42, and typing or picking there fills AfterValueID and AfterCode.
platform::TK8CacheItem* AppendRow(TASSERTBusinessModel& m) {
    // Null means no detail or a failed insert, so callers test the result before they write to the
    // row.
    if (!m.HasDetail() || !m.InsertItem(0, -1, 1)) return nullptr;
    platform::TK8CtrlColumnSets& details = m.GetDetailCtrlColumnSets();
    // The new row is taken to be the last one: with 5 rows after the insert the index becomes 4,
    // and CurrentItem then yields that row.
    details.SetIndexSilently(details.RowCount() - 1);
    return details.CurrentItem();
}

// Card columns copied into a row: row column name -> card column ID.
struct TCopy {
    const char* Row;
    int16_t Card;
};

// Copies by the target's type: a string column gets the card value as text, other types get it as
// a variant. The source is only read; the cast is there for the field lookup.
void CopyColumns(platform::TK8CacheItem& row, const platform::TQELCacheItem& source, std::initializer_list<TCopy> copies) {
    auto& card = const_cast<platform::TQELCacheItem&>(source);
    for (const TCopy& c : copies) {
        auto from = card.FindFieldByColumnID(c.Card);
        auto to = row.FindField(c.Row);
        // A column this bill's row does not have is skipped, so one list can serve differing row
        // layouts.
        if (!to.Item()) continue;
        // An absent or null card value clears the target, so no earlier value stays in the row.
        if (!from.Item() || from.IsNull()) to.Clear();
        else if (to.DataType() == platform::dtString) to.SetAsString(from.AsString());
        else to.SetAsVariant(from.AsVariant());
    }
}

// A missing head row, a missing column and a null flag all count as not confirmed.
bool HeadConfirmed(TASSERTBusinessModel& m) {
    platform::TK8CacheItem* head = m.GetMasterCacheItem();
    auto f = head ? head->FindField("ConfirmFlag") : platform::TQELPrmtrObjFld();
    return f.Item() && !f.IsNull() && f.AsBoolean();
}

// Head formulas run before detail formulas; a bill without detail stops after the head.
void RunEntryFormulas(TASSERTBusinessModel& m) {
    platform::ExecuteFormular(m, m.GetMasterCtrlColumnSets().TableID(), 10, 0);
    if (m.HasDetail()) platform::ExecuteFormular(m, m.GetDetailCtrlColumnSets().TableID(), 10, 0);
}

}  // namespace

// ---- disposal application ---------------------------------------------------------------------

void TASSERTBsnsModel_CZSB::AfterActionDefined(platform::TActionCollectionItem& item) {
    // The four actions handled here do not reach the inherited method, so its treatment of them is
    // replaced and not extended.
    switch (item.ActionID) {
    case aaConfirm: item.Caption = "审批"; break;
    case aaUnConfirm: item.Caption = "反审批"; item.Visible = true; break;
    case aaApprovalStart: item.Visible = true; break;
    case aaCard: item.Visible = false; break;
    default: TASSERTBusinessModel::AfterActionDefined(item); break;
    }
}

void TASSERTBsnsModel_CZSB::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    FillASSERTFilter();
}

void TASSERTBsnsModel_CZSB::NewDtlItem(const platform::TQELCacheItem& card) {
    platform::TK8CacheItem* row = AppendRow(*this);
    if (!row) return;
    CopyColumns(*row, card,
                {{"CardID", 1}, {"AssetCode", 6}, {"AssetName", 8}, {"DeptID", 33}, {"DeptCode", 34}, {"DeptName", 35},
                 {"Place", 47}, {"Spec", 48}, {"QTY", 49}, {"AddDate", 39}, {"OrgnValue", 53}, {"DPRCTTotal", 61}});
    // Runs last, so the bill configuration meets a row that already holds the fixed columns.
    BillCfgFillCacheItems(*row, card);
}

// Lets validation go on only when head column 42 holds text. A missing head row or column is
// refused with the same hint as an empty number.
bool TASSERTBsnsModel_CZSB::BeforeBillVlidtd() {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    auto number = head ? head->FindFieldByColumnID(42) : platform::TQELPrmtrObjFld();
    if (number.Item() && !number.IsNull() && !number.AsString().empty()) return true;
    platform::K8MsgHint(MsgNoApprovalNumber);
    return false;
}

// Success is read from the head's flag before and after the action, not from the action itself. A
// bill that was already confirmed gives false, because the flag did not change from unset to set.
bool TASSERTBsnsModel_CZSB::Confirm() {
    const bool before = HeadConfirmed(*this);
    ExecuteAction(aaConfirm);
    return !before && HeadConfirmed(*this);
}

// The mirror of Confirm: true only when the flag was set before the action and is unset after it.
bool TASSERTBsnsModel_CZSB::UnConfirm() {
    const bool before = HeadConfirmed(*this);
    ExecuteAction(aaUnConfirm);
    return before && !HeadConfirmed(*this);
}

void TK8ASSERT_CZSBObjWrapper::DefineClass(platform::scriptpack::TScriptClass& cls) {
    TCustomObjectWrapper::DefineClass(cls);
    // Each signature declared here needs a branch in CallMethod, which compares the name in
    // capitals.
    cls.AddMethod("function Confirm:Boolean");
    cls.AddMethod("function UnConfirm:Boolean");
}

void TK8ASSERT_CZSBObjWrapper::CallMethod(const platform::scriptpack::TScriptInstance& instance,
                                          const std::type_info& cls, const std::string& name,
                                          const platform::scriptpack::TScriptArgs& args, platform::Variant& result) {
    (void)cls;
    (void)args;
    auto* model = instance.As<TASSERTBsnsModel_CZSB>();
    // An instance that is not a disposal model leaves result as the caller passed it, while an
    // unknown method name sets it to an empty variant.
    if (!model) return;
    if (name == "CONFIRM") result = platform::Variant(model->Confirm());
    else if (name == "UNCONFIRM") result = platform::Variant(model->UnConfirm());
    else result = platform::Variant();
}

void TASSERTBsnsModel_FZJSB::AfterActionDefined(platform::TActionCollectionItem& item) {
    // The card action follows the bill configuration here and must not reach the parent method,
    // which would hide it.
    if (item.ActionID == aaCard) item.Visible = BillCfg().Data.ShowCard;
    else TASSERTBsnsModel_CZSB::AfterActionDefined(item);
}

bool TASSERTBsnsModel_FZJSB::ASSERTsSelectting() {
    TASSERTBsnsModel_CZSB::ASSERTsSelectting();
    auto& d = CardFilter().Data;
    // Assigned, not appended, so it replaces any condition the inherited step left. It joins three
    // demands: the card is not yet among the rows, UseState is 185 and AssertAttrID is 1851.
    d.CondSQL = NotInRowsCardsCond(*this) + " and UseState=" + "185" + " and AssertAttrID=" + "1851";
    CardFilter().Clear();
    d.Flag2 = false;
    d.Flag1 = false;
    return true;
}

// ---- lending contract and execution bills -----------------------------------------------------

void TASSERTBsnsModel_ContractForLend::AfterActionDefined(platform::TActionCollectionItem& item) {
    switch (item.ActionID) {
    case aaConfirm: item.Caption = "终止"; break;
    case aaUnConfirm: item.Visible = false; break;
    default: TASSERTBusinessModel::AfterActionDefined(item); break;
    }
}

bool TASSERTBsnsModel_ContractForLend::ASSERTsSelectting() {
    TASSERTBusinessModel::ASSERTsSelectting();
    auto& d = CardFilter().Data;
    d.Flag2 = false;
    d.Flag1 = false;
    // Like the FZJSB selection this asks for UseState 185, but with AssertAttrID 1850 in place of
    // 1851. It too replaces the inherited condition.
    d.CondSQL = std::string(" and AssertAttrID=") + "1850" + " and UseState=" + "185";
    return true;
}

void TASSERTBsnsModel_ContractForLend::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    FillASSERTFilter();
}

void TASSERTBsnsModel_ContractForLend::NewDtlItem(const platform::TQELCacheItem& card) {
    // The detail column sets let go of their current row before a new one comes.
    if (HasDetail()) GetDetailCtrlColumnSets().SetIndexSilently(-1);
    platform::TK8CacheItem* row = AppendRow(*this);
    if (!row) return;
    // Card column 61 goes into DPRCTTotalText here, where the disposal application puts it into
    // DPRCTTotal. CopyColumns converts it to text if the row column is a string.
    CopyColumns(*row, card,
                {{"CardID", 1}, {"AssetCode", 6}, {"AssetName", 8}, {"DeptID", 33}, {"DeptCode", 34}, {"DeptName", 35},
                 {"DPRCTTotalText", 61}, {"QTY", 49}, {"OrgnValue", 53}, {"CurrValue", 62}});
    BillCfgFillCacheItems(*row, card);
}

void TASSERTBsnsModel_FZJExecute::AfterActionDefined(platform::TActionCollectionItem& item) {
    switch (item.ActionID) {
    // The bare break leaves caption and visibility as they came in and also keeps the inherited
    // method from changing them.
    case aaConfirm: break;
    case aaCard: item.Visible = false; break;
    default: TASSERTBusinessModel::AfterActionDefined(item); break;
    }
}

void TASSERTBsnsModel_CZExecute::AfterActionDefined(platform::TActionCollectionItem& item) {
    if (item.ActionID == aaCard) item.Visible = false;
    else TASSERTBsnsModel_Scrap::AfterActionDefined(item);
}

// ---- income bills -----------------------------------------------------------------------------

void TASSERTBsnsModel_Income::AfterActionDefined(platform::TActionCollectionItem& item) {
    // The inherited method runs first, so the visibility set below is the one that stays.
    TASSERTBusinessModel::AfterActionDefined(item);
    if (item.ActionID == aaCard) item.Visible = false;
    else if (item.ActionID == aaSelBill) item.Visible = BillCfg().Data.ShowCard;
}

void TASSERTBsnsModel_Income::BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) {
    // A selection mode of 0 is raised to 1 before the inherited call, which therefore sees the new
    // value. The change is made in the bill's own configuration and outlasts this call; other
    // modes are kept.
    if (BillCfg().Data.SelMode == 0) BillCfg().Data.SelMode = 1;
    TASSERTBusinessModel::BeforePostBillCfgFilter(msg);
    // The source table's label joins the detail labels so that its columns are on offer; a table
    // without a label adds nothing.
    if (const platform::TQELDBTableLabel* label = platform::TableLabelOfID(SourceTableID()))
        msg.DetailLabels.push_back(label);
}

void TASSERTBsnsModel_Income::BillsSelecting() {
    TASSERTBusinessModel::BillsSelecting();
    // Set after the inherited step, so that step cannot overwrite the source table.
    BillsFilter().Data.TableID = int32_t(SourceTableID());
}

// Takes only the first selected bill and writes it into the head, then refreshes the head before
// its formulas run. The inherited handling is optional and depends on RunsBaseSelection; with no
// bill selected nothing more happens.
void TASSERTBsnsModel_Income::BillsSelected() {
    if (RunsBaseSelection()) TASSERTBusinessModel::BillsSelected();
    if (BillsFilter().Count() == 0) return;
    NewDtlItem(BillsFilter().ItemAs<platform::TQELCacheItem>(0));
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
    platform::ExecuteFormular(*this, GetMasterCtrlColumnSets().TableID(), 10, 0);
}

// Adds no detail row: the source fills the head, so a second call works on the same head row
// again. Without a head row it does nothing.
void TASSERTBsnsModel_Income::NewDtlItem(const platform::TQELCacheItem& source) {
    if (platform::TK8CacheItem* head = GetMasterCacheItem()) BillCfgFillCacheItems(*head, source);
}

// ---- basic-function model -----------------------------------------------------------------------

void TASSERTBsnsModel_Base::AfterActionDefined(platform::TActionCollectionItem& item) {
    TASSERTBusinessModel::AfterActionDefined(item);
    if (item.ActionID == aaSelBill) item.Visible = BillCfg().Data.CardSelFlag;
}

void TASSERTBsnsModel_Base::BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) {
    TASSERTBusinessModel::BeforePostBillCfgFilter(msg);
    // Drops the labels the inherited call collected, since the list is rebuilt from the registered
    // tables that have a label.
    msg.DetailLabels.clear();
    for (const platform::TQELTableDef& def : platform::RegisteredTables())
        if (const platform::TQELDBTableLabel* label = platform::TableLabelOfID(def.Table->TableID))
            msg.DetailLabels.push_back(label);
}

// Builds a comma list of the positive IDs in the named column, head first and then the detail
// rows. With 7 in the head and 12, null, 0 and 7 in the rows the result is "7,12,7": null and zero
// are left out, duplicates stay. No ID at all gives an empty string.
std::string TASSERTBsnsModel_Base::GetRefRwIDs(std::string_view fieldName) {
    std::string ids;
    auto add = [&ids](platform::TQELPrmtrObjFld f) {
        if (!f.Item() || f.IsNull()) return;
        const int64_t id = f.AsInt64();
        if (id > 0) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    };
    if (platform::TK8CacheItem* head = GetMasterCacheItem()) add(head->FindField(fieldName));
    // A detail without this column is not walked; the head's ID alone is the result.
    if (!HasDetail() || !GetDetailCtrlColumnSets().FindColumnSet(fieldName)) return ids;
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    // The rows are read through the current index, so the caller's position is remembered and put
    // back at the end.
    const int keep = details.CurrentIndex();
    try {
        for (int i = 0; i < details.RowCount(); ++i) {
            details.SetIndexSilently(i);
            add(details.CurrentItem()->FindField(fieldName));
        }
    } catch (...) {
        // An exception must not leave the bill on another row either, so the index is restored
        // before it is passed on.
        details.SetIndexSilently(keep);
        throw;
    }
    details.SetIndexSilently(keep);
    return ids;
}

// The name must match exactly, including case. The cast is unchecked, so the caller has to pass a
// database table label. The result points into the label's columns and is not the caller's to
// free.
const platform::TQELDBColumnLabel* TASSERTBsnsModel_Base::FindColumnByName(const platform::TQELTableLabel& label,
                                                                           std::string_view name) {
    for (const platform::TQELDBColumnLabel& c : static_cast<const platform::TQELDBTableLabel&>(label).GetColumns())
        if (std::string_view(c.Name()) == name) return &c;
    return nullptr;
}

// Appends the confirm test only if there is a head row and its table has a ConfirmFlag column.
// Both branches start the test with "and", so the result is a tail for an existing condition: "
// and A=2" becomes " and A=2 and ConfirmFlag = 1 ".
void TASSERTBsnsModel_Base::AddComfirFlagTailSql(std::string& condition) {
    if (!GetMasterCacheItem() || !FindColumnByName(GetMasterCtrlColumnSets().TableLabel(), "ConfirmFlag")) return;
    if (condition.empty()) condition = "and ConfirmFlag = 1 ";
    else condition += std::string(" and ") + "ConfirmFlag" + " = 1 ";
}

bool TASSERTBsnsModel_Base::ASSERTsSelectting() {
    TASSERTBusinessModel::ASSERTsSelectting();
    auto& d = CardFilter().Data;
    d.Flag0 = false;
    d.Flag1 = true;
    d.Flag2 = false;
    // Built from the CardID values of head and rows together, and assigned over any inherited
    // condition.
    d.CondSQL = NotInCardsCond(GetRefRwIDs("CardID"));
    CardFilter().Clear();
    return true;
}

void TASSERTBsnsModel_Base::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    FillASSERTFilter();
    // Formulas come last, when the picks have been taken up, so they can calculate with the new
    // values.
    RunEntryFormulas(*this);
}

void TASSERTBsnsModel_Base::BillsSelecting() {
    TASSERTBusinessModel::BillsSelecting();
    // Appended, so the inherited condition stays in force. The list holds the source bills this
    // bill already refers to through RefRwID.
    BillsFilter().Data.CondSQL += NotInCardsCond(GetRefRwIDs("RefRwID"));
    BillsFilter().Clear();
}

void TASSERTBsnsModel_Base::NewDtlItem(const platform::TQELCacheItem& source) {
    TASSERTBusinessModel::NewDtlItem(source);
}

void TASSERTOtherCardModel::SetCodeInfoRec(TCodeInfoRec& info) {
    TASSERTBsnsModel_Base::SetCodeInfoRec(info);
    // Set after the inherited call so these lengths win. There is no middle part; prefix and
    // serial take 9 places each, 18 together.
    info.PrefixLen = 9;
    info.MiddleLen = 0;
    info.SerialLen = 9;
}

// The inherited answer is returned unchanged, and an empty code is filled in whatever that answer
// was.
bool TASSERTOtherCardModel::BeforeSave() {
    const bool result = TASSERTBsnsModel_Base::BeforeSave();
    platform::TK8CacheItem* head = GetMasterCacheItem();
    auto code = head ? head->FindFieldByColumnID(platform::bcCode) : platform::TQELPrmtrObjFld();
    // Forced, because a bill that already has a row ID may still lack a code, and SetBillCode
    // would otherwise pass over it.
    if (code.Item() && (code.IsNull() || code.AsString().empty())) SetBillCode(true);
    return result;
}

// Does nothing unless the KVD edition is on.
void TASSERTOtherCardModel::SetBillCode(bool force) {
    if (!TAssetEditions::Current().KVD) return;
    platform::TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return;
    auto id = head->FindFieldByColumnID(platform::bcRwID);
    // Without force only a new bill gets a code, one whose ID is missing, null or below 1. A bill
    // with ID 25 keeps its code unless force is set.
    if (!(force || !id.Item() || id.IsNull() || id.AsInteger() < 1)) return;
    CodeInfo().MiddleNo = 0;
    int32_t pipe = 0;
    const std::string code = NewCardCode(CodeInfo(), pipe, 0);
    if (auto f = head->FindFieldByColumnID(platform::bcCode); f.Item()) f.SetAsString(code);
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
}

// ---- batch change ---------------------------------------------------------------------------------

platform::TK8CacheItem* TASSERTBsnsModel_MultiCHG::GetCHGItem() {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    const int32_t id = head ? int32_t(FieldFloat(*head, "CHGItmID")) : 0;
    if (id == 0) return nullptr;
    return platform::CurrentUIContext().LookUpBaseData(tbl_JC_AssetCHGItm, platform::bcRwID, platform::Variant(id));
}

const platform::TQELDBColumnLabel* TASSERTBsnsModel_MultiCHG::GetCardColumnByCHGItem(const platform::TK8CacheItem* item) {
    return item ? TASSERTBsnsModel_CHG::CardColumnOf(*item) : nullptr;
}

// Finds the card column that shows the name for a change item whose card column is a reference. If
// that column refers to an ID and sits in link group 3, the result is the column of group 3 that
// refers to bcName. Null means a plain value or no name column, and callers then treat the entry
// as typed text.
const platform::TQELDBColumnLabel* TASSERTBsnsModel_MultiCHG::GetRefNameColumnByCHGItem(const platform::TK8CacheItem* item) {
    const platform::TQELDBColumnLabel* c = GetCardColumnByCHGItem(item);
    if (!c || c->RefTableID() == 0 || c->RefColumnID() == 0 || c->LinkGroup() == 0) return nullptr;
    if (c->RefColumnID() == platform::bcName) return c;
    auto& i = const_cast<platform::TK8CacheItem&>(*item);
    auto table = i.FindField("CHGTableID");
    // The change item may name its own table; a missing, null or non-positive CHGTableID falls
    // back to the asset card table.
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(
        table.Item() && !table.IsNull() && table.AsInteger() > 0 ? uint32_t(table.AsInteger()) : tbl_GD_AssetCard_H);
    if (!label) return nullptr;
    for (const platform::TQELDBColumnLabel& other : label->GetColumns())
        if (other.RefColumnID() == platform::bcName && other.LinkGroup() == c->LinkGroup()) return &other;
    return nullptr;
}

// Mode 0 removes the handlers, any other mode adds them. A handle of 0 means not registered, so
// repeated calls in either mode do no harm.
void TASSERTBsnsModel_MultiCHG::RegisterEvents(int mode) {
    platform::TDataMonitor& monitor = GetMasterCtrlColumnSets().GetDataMonitor();
    if (mode == 0) {
        if (formatHandle_) monitor.Unregister(formatHandle_);
        if (unformatHandle_) monitor.Unregister(unformatHandle_);
        formatHandle_ = unformatHandle_ = 0;
        return;
    }
    if (formatHandle_) return;
    // Shows column 42 with two decimals and thousands separators, so 1234.5 appears as 1,234.50;
    // text that is no number is shown as zero. The handlers capture nothing and so hold no pointer
    // to the model.
    formatHandle_ = monitor.RegisterFormat([](platform::TK8CtrlColumnSet& cs, std::string& text, bool& handled) {
        if (cs.ColumnID() != 42) return;
        handled = true;
        text = platform::Format("%.2n", {platform::StrToFloatDef(text, 0.0)});
    });
    // The counterpart for reading back: the separators are removed, and 1,234.50 becomes 1234.50.
    unformatHandle_ = monitor.RegisterUnformat([](platform::TK8CtrlColumnSet& cs, std::string& text, bool& handled) {
        if (cs.ColumnID() != 42) return;
        handled = true;
        text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    });
}

void TASSERTBsnsModel_MultiCHG::FinalModel() {
    // The handlers must go before the inherited teardown, because unregistering still needs the
    // head column sets and their monitor.
    RegisterEvents(0);
    TASSERTBusinessModel::FinalModel();
}

// Fits columns 53 and 42 to the card column behind the chosen change item. Plain means that this
// card column refers to no other table; only then can the new value be treated as a number.
void TASSERTBsnsModel_MultiCHG::EnabledColumnSets() {
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    const platform::TQELDBColumnLabel* c = GetCardColumnByCHGItem(GetCHGItem());
    const bool plain = c && c->RefTableID() == 0 && c->RefColumnID() == 0;
    if (platform::TK8CtrlColumnSet* numeric = head.FindColumnSet(int16_t(53))) {
        // Reset before the item is tested, so a choice made for the previous change item does not
        // carry over.
        numeric->Field().SetAsBoolean(false);
        if (c) {
            const uint8_t t = c->DataType();
            // Integer, float and currency allow the numeric option; a reference column never does,
            // even when it is stored as an integer.
            numeric->SetEnabled(plain && (t == platform::dtInteger || t == platform::dtFloat || t == platform::dtCurrency));
            numeric->Rebind();
        }
    }
    platform::TK8CtrlColumnSet* after = head.FindColumnSet(int16_t(42));
    if (!after || !c) return;
    after->SetOptions(after->Options() | platform::ccoMarker20);
    const uint8_t t = c->DataType();
    // Only plain float and currency values get the two-decimal display. Changing from a currency
    // item to an integer one passes 0 here and removes the handlers again.
    RegisterEvents(plain && (t == platform::dtFloat || t == platform::dtCurrency) ? 1 : 0);
    after->SetDataType(platform::TQELDataType(t));
    after->Rebind();
}

// Gives column 42 a lookup on the table behind the name column, or the reference 0, 0 for free
// entry when the change item has no name column.
void TASSERTBsnsModel_MultiCHG::ReBindColumnSets() {
    platform::TK8CtrlColumnSet* after = GetMasterCtrlColumnSets().FindColumnSet(int16_t(42));
    if (!after) return;
    after->Field().SetAsString("");
    if (const platform::TQELDBColumnLabel* r = GetRefNameColumnByCHGItem(GetCHGItem()))
        after->SetReference(r->RefTableID(), int16_t(r->RefColumnID()));
    else
        after->SetReference(0, 0);
    after->Rebind();
}

// Keeps AfterValueID, AfterCode and column 42 in step. For a plain item the typed text goes into
// both fields. For a reference the picked row supplies them: ID 12, code D01 and name Office give
// "12", "D01" and "Office" in column 42. A reference without a picked row only refreshes, and the
// values wait for CCSAfterQueryRefData.
void TASSERTBsnsModel_MultiCHG::ChangeAfterValues(const platform::TK8CacheItem* row) {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return;
    const platform::TQELDBColumnLabel* r = GetRefNameColumnByCHGItem(GetCHGItem());
    if (!r) {
        const std::string typed = head->FieldByColumnID(42).AsString();
        head->FieldByName("AfterValueID").SetAsString(typed);
        head->FieldByName("AfterCode").SetAsString(typed);
    } else if (row) {
        auto& picked = const_cast<platform::TK8CacheItem&>(*row);
        head->FieldByName("AfterValueID").SetAsString(std::to_string(picked.FieldByColumnID(platform::bcRwID).AsInteger()));
        head->FieldByName("AfterCode").SetAsString(picked.FieldByColumnID(platform::bcCode).AsString());
        head->FieldByColumnID(42).SetAsString(picked.FieldByColumnID(platform::bcName).AsString());
    }
    RefreshCtrlColumnSets(GetMasterCtrlColumnSets().TableID());
}

void TASSERTBsnsModel_MultiCHG::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TASSERTBusinessModel::CCSValueChangeEvent(table, cs);
    if (Reinited() || table != GetMasterCtrlColumnSets().TableID()) return;
    // Both steps look the change item up through the head's CHGItmID, which must therefore be set
    // by the time this event comes.
    if (cs.ColumnID() == 34) {
        EnabledColumnSets();
        ReBindColumnSets();
    } else if (cs.ColumnID() == 42) {
        ChangeAfterValues(nullptr);
    }
}

void TASSERTBsnsModel_MultiCHG::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                     platform::TBaseDataVisualAtom& atom) {
    TASSERTBusinessModel::CCSAfterQueryRefData(table, cs, atom);
    if (Reinited() || cs.ColumnID() != 42 || table != GetMasterCtrlColumnSets().TableID()) return;
    // Values are taken over only for result code 2 with a row present; any other outcome of the
    // lookup leaves the head as it is.
    if (atom.ResultCode == 2 && atom.RowCount() != 0 && atom.CacheItem()) ChangeAfterValues(atom.CacheItem());
}

bool TASSERTBsnsModel_MultiCHG::ASSERTsSelectting() {
    TASSERTBusinessModel::ASSERTsSelectting();
    auto& d = CardFilter().Data;
    CardFilter().Clear();
    d.Flag2 = false;
    const TAssetEditions ed = TAssetEditions::Current();
    // Flag0 is off only when both editions, WUF and RAHM, are on.
    d.Flag0 = !(ed.WUF && ed.RAHM);
    std::string ids;
    // Reads the rows straight from the data object, so unlike GetRefRwIDs it has no current index
    // to save and restore.
    for (int i = 0; HasDetail() && i < BillDataObj().DetailCount(); ++i) {
        platform::TK8CacheItem& row = BillDataObj().DetailItem(i);
        if (row.ValuesZero()) continue;
        ids += (ids.empty() ? "" : ",") + std::to_string(int32_t(FieldFloat(row, "CardID")));
    }
    // Cards 5 and 9 give " and not (RwID in (5,9))". With no IDs the condition is left alone,
    // because an empty list in brackets is not valid SQL.
    if (!ids.empty()) d.CondSQL = fmt::format(" and not (RwID in ({}))", ids);
    return true;
}

void TASSERTBsnsModel_MultiCHG::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    if (CardFilter().Count() > 0 && HasDetail()) {
        // Zero rows are removed once, before the first append, so the loop below cannot lose a row
        // it has just added.
        ClearZeroDtlRows();
        for (platform::TK8CacheItem* card : SelectedCards(*this)) {
            platform::TK8CacheItem* row = AppendRow(*this);
            // A failed append ends the loop; rows added so far stay.
            if (!row) break;
            CopyColumns(*row, *card,
                        {{"CardID", 1}, {"AssetCode", 6}, {"AssetName", 8}, {"TypeID", card_TypeID},
                         {"TypeCode", card_TypeCode}, {"TypeName", card_TypeName}, {"OrgnValue", 53}});
            BillCfgFillCacheItems(*row, *card);
            RefreshCtrlColumnSets(GetDetailCtrlColumnSets().TableID());
        }
    }
    // Runs once after all rows are in, and also when nothing was picked.
    RunEntryFormulas(*this);
}

}  // namespace assets_models
