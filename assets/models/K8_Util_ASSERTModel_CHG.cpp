// The change bills: one card per bill, one change item (a card column) per
// row with its value before and after; the after values written into the
// card through the card's own model when the bill is checked and confirmed.

#include <fmt/format.h>

#include <algorithm>

#include "K8_Util_ASSERTModel_Bills.h"
#include "platform/billdesign/billview.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace assets_models {

using namespace assets_jobs;

namespace {

// Column IDs of a change row. Before and after are each kept three ways: the stored value, its
// code and the text shown. For a column that refers to base data these can differ, such as a row
// ID, a code and a name; for a plain column all three get the same text. ResetCard writes the card
// from the after columns.
constexpr int16_t colItem = 32, colBefore = 35, colBeforeCode = 36, colBeforeShown = 37, colAfter = 38,
                  colAfterCode = 39, colAfterShown = 40, colDelValue = 42;

// NewInstance makes an empty object and Assign fills it, so the result can be edited or outlive
// the source without touching it. The static cast relies on a row making an instance of its own
// kind.
std::shared_ptr<platform::TK8CacheItem> CloneRow(const platform::TK8CacheItem& row) {
    std::unique_ptr<platform::TQELBase> copy = row.NewInstance();
    copy->Assign(row);
    return std::shared_ptr<platform::TK8CacheItem>(static_cast<platform::TK8CacheItem*>(copy.release()));
}

// Both IDs must be set; a column with just one of them is handled as a plain value.
bool RefersToBaseData(const platform::TQELDBColumnLabel& c) { return c.RefTableID() != 0 && c.RefColumnID() != 0; }

// The column of the label with the same reference table and group whose key column is key.
const platform::TQELDBColumnLabel* SameRefColumn(const platform::TQELDBTableLabel& label,
                                                 const platform::TQELDBColumnLabel& c, int16_t key) {
    // A card can refer to the same table more than once, so the link group must match as well as
    // the table; otherwise the code of one reference could be paired with the name of another.
    for (const platform::TQELDBColumnLabel& other : label.GetColumns())
        if (other.RefTableID() == c.RefTableID() && other.LinkGroup() == c.LinkGroup() && other.RefColumnID() == key)
            return &other;
    // Null means the table has no column for that key, and callers then leave that part out.
    return nullptr;
}

std::string DateText(platform::TDateTime date) { return platform::FormatDateTime("yyyy-mm-dd", date); }

// The card model of the card kind (the card's bill tag names its format).
std::unique_ptr<platform::TBizModel> CardModelOfTag(int32_t tag, platform::TQELFilterParticipant* owner) {
    return platform::GetBillware().CreateModelOfBill(tag, 2, owner);
}

}  // namespace

TASSERTBsnsModel_CHG::~TASSERTBsnsModel_CHG() = default;

// ---- the card and its configuration -------------------------------------------------------------

platform::TK8CacheItem* TASSERTBsnsModel_CHG::GetASSET() {
    // Returns the card named by the bill head and loads it when the cached one has another RwID.
    // With CardID 7 and a cached card 7 nothing is fetched; once the head says 9, card 9 replaces
    // it. With no positive CardID the cached card is returned as it is, possibly null. The pointer
    // belongs to card_, so don't hold it across a call that may load another card.
    platform::TK8CacheItem* head = GetMasterCacheItem();
    const int32_t id = head ? int32_t(FieldFloat(*head, "CardID")) : 0;
    if (id <= 0) return card_.get();
    if (card_ && card_->FieldByName("RwID").AsInteger() == id) return card_.get();
    card_ = FindCard(id);
    return card_.get();
}

// The configuration is chosen by the card's BillTag, not by the change bill itself. A null card
// leaves the configuration loaded before in place.
void TASSERTBsnsModel_CHG::LoadBillCfgs(const platform::TK8CacheItem* card) {
    if (!card) return;
    platform::TK8BillCfg cfg;
    auto tag = const_cast<platform::TK8CacheItem*>(card)->FieldByName("BillTag").AsInteger();
    LoadAssetBillCfg(cfg, AssetCardBillType, tag);
    cardCfg_.Assign(cfg);
}

bool TASSERTBsnsModel_CHG::DoFilterCHGItem(const platform::TK8CacheItem& item) const {
    // An empty list in the card's configuration means no restriction, so every change item is
    // offered.
    if (cardCfg_.Data.CHGItems.empty()) return true;
    const std::string code = const_cast<platform::TK8CacheItem&>(item).FieldByName("StdCode").AsString();
    return std::any_of(cardCfg_.Data.CHGItems.begin(), cardCfg_.Data.CHGItems.end(),
                       [&code](const platform::TK8BillCHGItem& i) { return i.Key == code; });
}

// Finds the card column that a change item stands for. Null means the table or the column is
// unknown, and callers treat such a row as having nothing to change.
const platform::TQELDBColumnLabel* TASSERTBsnsModel_CHG::CardColumnOf(const platform::TK8CacheItem& item) {
    auto& i = const_cast<platform::TK8CacheItem&>(item);
    auto table = i.FindField("CHGTableID");
    // The item may name its own table; a missing, null or non-positive CHGTableID falls back to
    // the card head table.
    const uint32_t tableID = table.Item() && !table.IsNull() && table.AsInteger() > 0 ? uint32_t(table.AsInteger())
                                                                                       : tbl_GD_AssetCard_H;
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(tableID);
    return label ? label->FindColumnLabel(int16_t(i.FieldByName("CHGColID").AsInteger())) : nullptr;
}

// ---- change items kept with the grid rows -------------------------------------------------------

int TASSERTBsnsModel_CHG::GridUnVisibleRow() {
    // Offset from a bill row to its grid row. With 1 fixed and 2 hidden rows, bill row 0 sits at
    // grid row 3. Code that reaches a row's grid cell has to add it, or it would hit a header or
    // another row's item.
    if (platform::TBillView* view = View()) return view->FixedRowCount() + view->HiddenRowCount();
    return 0;
}

// The grid cell wins over rowItems_, so both places must be written or cleared together. The list
// answers when there is no view, the grid has no such row yet, or the cell holds no item.
platform::TK8CacheItem* TASSERTBsnsModel_CHG::GetCHGItem(int row) {
    if (!HasDetail() || row < 0 || row >= BillDataObj().DetailCount()) return nullptr;
    if (platform::TBillView* view = View()) {
        const int gridRow = row + GridUnVisibleRow();
        if (gridRow < view->Grid().RowCount()) {
            const std::any& object = view->Grid().CellObject(0, gridRow);
            // The pointer form of any_cast gives null for an empty cell or another type instead of
            // throwing, so a cell that was never filled falls through to the list.
            if (auto* item = std::any_cast<std::shared_ptr<platform::TK8CacheItem>>(&object); item && *item)
                return item->get();
        }
    }
    return size_t(row) < rowItems_.size() ? rowItems_[size_t(row)].get() : nullptr;
}

// Keeps an item for the row, then compares it with the row's CHGItmID, which has the last word: an
// item with another RwID is replaced by a lookup. Passing null therefore means "bring the row's
// item up to date". A side effect is that the row becomes the current detail row, which
// FillBeforeCHGValues and ChagneValues rely on.
void TASSERTBsnsModel_CHG::ChangeCHGItem(int row, std::shared_ptr<platform::TK8CacheItem> item) {
    if (!HasDetail() || row < 0 || row >= BillDataObj().DetailCount()) return;
    // Kept with the grid row; also with the bill row while the grid has not
    // shown it yet (or when the bill has no grid).
    auto store = [this, row](std::shared_ptr<platform::TK8CacheItem> value) {
        if (platform::TBillView* view = View()) {
            const int gridRow = row + GridUnVisibleRow();
            if (gridRow < view->Grid().RowCount()) view->Grid().CellObject(0, gridRow) = value;
        }
        // The list is cleared when a bill is added or found and before saving, so it may be
        // shorter than the detail; it is grown here before the row is indexed.
        if (rowItems_.size() < size_t(BillDataObj().DetailCount())) rowItems_.resize(size_t(BillDataObj().DetailCount()));
        rowItems_[size_t(row)] = std::move(value);
    };
    if (item) store(item);
    GetDetailCtrlColumnSets().SetIndexSilently(row);
    platform::TK8CacheItem& bill = BillDataObj().DetailItem(row);
    const int32_t id = int32_t(FieldFloat(bill, "CHGItmID"));
    platform::TK8CacheItem* stored = GetCHGItem(row);
    // The lookup is skipped while the stored item already has the wanted ID. With CHGItmID 0
    // whatever is stored stays.
    if (id > 0 && (!stored || stored->FieldByName("RwID").AsInteger() != id)) {
        platform::TK8CacheItem* found =
            platform::CurrentUIContext().LookUpBaseData(tbl_JC_AssetCHGItm, platform::bcRwID, platform::Variant(id));
        // The row gets its own copy, independent of the record the lookup returned. An ID that is
        // not found stores null, which drops the item of the earlier ID.
        store(found ? CloneRow(*found) : nullptr);
    }
}

// A row without an item or a known card column counts as text, so no number or date conversion is
// applied to it.
int TASSERTBsnsModel_CHG::CHGColDataType(int row) {
    platform::TK8CacheItem* item = GetCHGItem(row);
    const platform::TQELDBColumnLabel* c = item ? CardColumnOf(*item) : nullptr;
    return c ? c->DataType() : platform::dtString;
}

// One after column serves all rows, while each row may change a different kind of card column. So
// the column's reference, data type and format handlers are set anew for the given row, which also
// becomes the current one. Call it whenever the row or its item changes; otherwise the editor
// keeps the settings of the previous row.
void TASSERTBsnsModel_CHG::ChangeCHGItemBindBaseData(int row) {
    ChangeCHGItem(row, nullptr);
    platform::TK8CtrlColumnSet* after = HasDetail() ? GetDetailCtrlColumnSets().FindColumnSet(colAfterShown) : nullptr;
    if (!after) return;
    platform::TK8CacheItem* item = GetCHGItem(row);
    const platform::TQELDBColumnLabel* c = item ? CardColumnOf(*item) : nullptr;
    if (!c) {
        // Without a card column the settings of the previous row must go too, or this row would
        // still offer that row's reference list or date editor.
        after->SetReference(0, 0);
        after->SetDataType(platform::dtString);
        after->Rebind();
        RegisterEvents(false);
        return;
    }
    if (RefersToBaseData(*c)) after->SetReference(c->RefTableID(), platform::bcName);
    else after->SetReference(0, 0);
    // Just dates get a type of their own. Numbers stay text here and are converted by the format
    // handlers and ChagneValues.
    after->SetDataType(c->DataType() == platform::dtDateTime ? platform::dtDateTime : platform::dtString);
    after->Rebind();
    const uint8_t type = c->DataType();
    RegisterEvents(type == platform::dtDateTime || type == platform::dtFloat || type == platform::dtCurrency);
}

// Switches the format and unformat handlers on or off. A handle of 0 means not registered, so
// repeated calls in either direction do no harm. The handlers capture this and must be switched
// off before the model goes, which FinalModel does.
void TASSERTBsnsModel_CHG::RegisterEvents(bool on) {
    if (!HasDetail()) return;
    platform::TDataMonitor& monitor = GetDetailCtrlColumnSets().GetDataMonitor();
    if (!on) {
        if (formatHandle_) monitor.Unregister(formatHandle_);
        if (unformatHandle_) monitor.Unregister(unformatHandle_);
        formatHandle_ = unformatHandle_ = 0;
        return;
    }
    // Handlers already in place are kept when the type changes, say from date to amount, because
    // they ask for the current row's type on each call.
    if (formatHandle_) return;
    // Shown: amounts with two decimals and separators, dates as yyyy-mm-dd.
    formatHandle_ = monitor.RegisterFormat([this](platform::TK8CtrlColumnSet& cs, std::string& text, bool& handled) {
        if (cs.ColumnID() != colBeforeShown && cs.ColumnID() != colAfterShown) return;
        const int type = CHGColDataType(cs.Owner().CurrentIndex());
        handled = true;
        if (type == platform::dtDateTime) {
            platform::TDateTime date = 0;
            text = DateText(platform::TryStrToDate(text, date) ? date : platform::Date());
            return;
        }
        double number = 0;
        // With two decimals and separators 1234.5 becomes 1,234.50. Text that can't be read as a
        // number is left as typed.
        if (platform::TryStrToFloat(text, number)) text = platform::Format("%.2n", {number});
    });
    // Typed: separators dropped, dates read.
    unformatHandle_ = monitor.RegisterUnformat([this](platform::TK8CtrlColumnSet& cs, std::string& text, bool& handled) {
        if (cs.ColumnID() != colBeforeShown && cs.ColumnID() != colAfterShown) return;
        handled = true;
        if (CHGColDataType(cs.Owner().CurrentIndex()) == platform::dtDateTime) {
            platform::TDateTime date = 0;
            text = DateText(platform::TryStrToDate(text, date) ? date : platform::TDateTime(0));
            return;
        }
        // Undoes the separators put in for display: 1,234.50 goes on as 1234.50, so the later
        // conversion gets a plain number.
        text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    });
}

// ---- values before and after --------------------------------------------------------------------

void TASSERTBsnsModel_CHG::FillBeforeCHGValues(const platform::TK8CacheItem* card, const platform::TK8CacheItem* item) {
    if (!card || !item || !HasDetail()) return;
    const platform::TQELDBColumnLabel* c = CardColumnOf(*item);
    if (!c) return;
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(card->GetTableID());
    if (!label) return;
    auto& source = const_cast<platform::TK8CacheItem&>(*card);
    auto valueOf = [&source](const platform::TQELDBColumnLabel* column) {
        if (!column) return std::string();
        // A field that is absent or null reads as an empty string, so the before value becomes
        // blank and not left over from an earlier item.
        auto f = source.FindFieldByColumnID(column->ColumnID());
        return f.Item() && !f.IsNull() ? f.AsString() : std::string();
    };
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    platform::TK8CacheItem* row = details.CurrentItem();
    if (!row) return;
    const std::string value = valueOf(c);
    row->FieldByColumnID(colBefore).SetAsString(value);
    // For a reference the column itself gives the stored value, while code and name come from its
    // sibling columns on the card. A sibling the card lacks leaves the row's field unchanged.
    if (RefersToBaseData(*c)) {
        if (const platform::TQELDBColumnLabel* code = SameRefColumn(*label, *c, platform::bcCode))
            row->FieldByColumnID(colBeforeCode).SetAsString(valueOf(code));
        if (const platform::TQELDBColumnLabel* name = SameRefColumn(*label, *c, platform::bcName))
            row->FieldByColumnID(colBeforeShown).SetAsString(valueOf(name));
    } else {
        row->FieldByColumnID(colBeforeCode).SetAsString(value);
        row->FieldByColumnID(colBeforeShown).SetAsString(value);
    }
    // The after values were entered for the item chosen before and may not even fit the new
    // column's type, so they are emptied.
    for (int16_t column : {colAfterShown, colAfter, colAfterCode}) row->FieldByColumnID(column).SetAsString("");
    RefreshCtrlColumnSets(details.TableID());
}

// Sets the three after fields of the current row, either from a picked base data record or from
// the text typed in the shown column. ResetCard later reads these fields, so typed text is first
// brought into the form of the card column's type.
void TASSERTBsnsModel_CHG::ChagneValues(int16_t column, const platform::TK8CacheItem* picked) {
    if (column != colAfterShown || !HasDetail()) return;
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    platform::TK8CacheItem* row = details.CurrentItem();
    if (!row) return;
    if (picked) {
        auto& p = const_cast<platform::TK8CacheItem&>(*picked);
        row->FieldByColumnID(colAfter).SetAsString(p.FieldByName("RwID").AsString());
        row->FieldByColumnID(colAfterCode).SetAsString(p.FieldByName("StdCode").AsString());
        row->FieldByColumnID(colAfterShown).SetAsString(p.FieldByName("StdName").AsString());
        RefreshCtrlColumnSets(details.TableID());
        return;
    }
    std::string text = row->FieldByColumnID(colAfterShown).AsString();
    // Unreadable input gets a default instead of being refused: "abc" becomes 0 for an integer or
    // an amount, and a bad date becomes the login date. Text of other types passes through
    // unchanged.
    switch (CHGColDataType(details.CurrentIndex())) {
    case platform::dtInteger: text = std::to_string(platform::StrToIntDef(text, 0)); break;
    case platform::dtDateTime: {
        platform::TDateTime date = 0;
        text = DateText(platform::TryStrToDate(text, date) ? date : platform::CurrentUIContext().GetCurrLoginDate());
        break;
    }
    case platform::dtFloat:
    case platform::dtCurrency: text = platform::FloatToStr(platform::StrToFloatDef(text, 0.0)); break;
    default: break;
    }
    // A typed value has no separate ID or code, so the same cleaned text goes into all three
    // fields.
    row->FieldByColumnID(colAfterShown).SetAsString(text);
    row->FieldByColumnID(colAfter).SetAsString(text);
    row->FieldByColumnID(colAfterCode).SetAsString(text);
    RefreshCtrlColumnSets(details.TableID());
}

// Adds one detail row for each change item whose card column is in the given list. Rows follow the
// order of the record set, not of the list, and two items for the same column give two rows.
void TASSERTBsnsModel_CHG::AddCHGItems(const std::vector<int16_t>& columns) {
    if (!HasDetail()) return;
    platform::IQELRecordSet rs = platform::CurrentUIContext().OpenRecordSet("select * from JC_AssetCHGItm");
    ClearZeroDtlRows();
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    for (; !rs->Eof(); rs->Next()) {
        const int16_t column = int16_t(rs->FieldByName("CHGColID").AsInteger());
        if (std::find(columns.begin(), columns.end(), column) == columns.end()) continue;
        // Stops at the first row that can't be inserted; going on would write the item into the
        // row that happens to be last.
        if (!InsertItem(0, -1, 1)) break;
        // The new row is taken to be the last one and made current, because the fields below are
        // written through the current row.
        details.SetIndexSilently(details.RowCount() - 1);
        platform::TK8CacheItem* row = details.CurrentItem();
        row->FieldByColumnID(colItem).SetAsInteger(rs->FieldByName("RwID").AsInteger());
        row->FieldByColumnID(33).SetAsString(rs->FieldByName("StdCode").AsString());
        row->FieldByColumnID(34).SetAsString(rs->FieldByName("StdName").AsString());
    }
    RefreshCtrlColumnSets(details.TableID());
}

// Writes the after values of all detail rows into the given card, which callers pass as a clone so
// that card_ keeps its old values. Rows without a known card column are skipped. If two rows name
// the same column, the later one wins. Afterwards the last detail row is the current one.
bool TASSERTBsnsModel_CHG::ResetCard(platform::TK8CacheItem& card) {
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(card.GetTableID());
    for (int i = 0; i < BillDataObj().DetailCount(); ++i) {
        // Has to come before GetCHGItem: it looks the item up again if the stored one is missing
        // or has another ID.
        ChangeCHGItemBindBaseData(i);
        platform::TK8CacheItem* item = GetCHGItem(i);
        const platform::TQELDBColumnLabel* c = item ? CardColumnOf(*item) : nullptr;
        if (!c || !label) continue;
        platform::TK8CacheItem& row = BillDataObj().DetailItem(i);
        const std::string stored = row.FieldByColumnID(colAfter).AsString();
        auto field = card.FindFieldByColumnID(c->ColumnID());
        if (!field.Item()) continue;
        // The after value is kept as text and converted to the field's type here. Text that is no
        // number writes 0.0, and text that is no date writes a zero date.
        switch (c->DataType()) {
        case platform::dtDateTime: {
            platform::TDateTime date = 0;
            field.SetAsDateTime(platform::TryStrToDate(stored, date) ? date : platform::TDateTime(0));
            break;
        }
        case platform::dtFloat:
        case platform::dtCurrency: field.SetAsFloat(platform::StrToFloatDef(stored, 0.0)); break;
        default: field.SetAsString(stored); break;
        }
        if (!RefersToBaseData(*c)) continue;
        // Keeps the sibling columns of a reference in step, so that the card doesn't end up with a
        // new ID beside the old code or name. The key held by the changed column itself is
        // skipped, since the switch above has just written it.
        auto write = [&](int16_t key, int16_t from) {
            if (c->RefColumnID() == key) return;
            if (const platform::TQELDBColumnLabel* other = SameRefColumn(*label, *c, key))
                card.FieldByColumnID(other->ColumnID()).SetAsString(row.FieldByColumnID(from).AsString());
        };
        write(platform::bcRwID, colAfter);
        write(platform::bcCode, colAfterCode);
        write(platform::bcName, colAfterShown);
    }
    return true;
}

// ---- hooks ------------------------------------------------------------------------------------

void TASSERTBsnsModel_CHG::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TASSERTBusinessModel::DefineObjFilter(d);
    DefineColNameRequest(*this, d, TColNameKind::CardBill);
    d.Define(this, &TASSERTBsnsModel_CHG::FilterCardCHGCacheItem);
}

// Starts a change bill from a head record sent by another part of the program. Just the CardID is
// taken from it, and nothing is fetched if the new bill can't be opened.
void TASSERTBsnsModel_CHG::FilterCardCHGCacheItem(platform::TQELFilterEvent& e, platform::TK8CacheItem& head) {
    if (e.Mode != 5 || head.GetTableID() != tbl_GD_AssetCHG_H) return;
    if (!AddBill()) return;
    FetchCards(true, fmt::format(" and RwID = {}", head.FieldByName("CardID").AsInteger()), false);
}

void TASSERTBsnsModel_CHG::InitModel() {
    TASSERTBusinessModel::InitModel();
    card_.reset();
}

void TASSERTBsnsModel_CHG::CustomizeModel() {
    TASSERTBusinessModel::CustomizeModel();
    cardLabel_ = platform::TableLabelOfID(tbl_GD_AssetCard_H);
}

void TASSERTBsnsModel_CHG::FinalModel() {
    // Done first, since unregistering needs the detail column sets and the handlers refer to this
    // model.
    RegisterEvents(false);
    TASSERTBusinessModel::FinalModel();
    card_.reset();
}

void TASSERTBsnsModel_CHG::AfterAdd() {
    TASSERTBusinessModel::AfterAdd();
    // Items are kept by row number, so those of the previous bill would be taken for items of the
    // new one.
    rowItems_.clear();
    if (!TabRequestNamesCard(*this)) return;
    FetchCards(true, fmt::format(" and RwID = {}", LastTabRequest().Data.CardID), false);
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
    InitCHGItem();
}

void TASSERTBsnsModel_CHG::AfterFind(int32_t rowID) {
    TASSERTBusinessModel::AfterFind(rowID);
    rowItems_.clear();
    // Runs after the inherited call, because GetASSET reads the CardID from the bill head that was
    // just loaded.
    LoadBillCfgs(GetASSET());
}

bool TASSERTBsnsModel_CHG::ASSERTsSelectting() {
    TASSERTBusinessModel::ASSERTsSelectting();
    CardFilter().Clear();
    CardFilter().Data.Flag2 = false;
    return true;
}

bool TASSERTBsnsModel_ZGCHG::ASSERTsSelectting() {
    TASSERTBsnsModel_CHG::ASSERTsSelectting();
    // Must follow the inherited method, which clears the filter; a condition added earlier would
    // not be sure to survive.
    CardFilter().Data.CondSQL += " and ZGFlag=1";
    return true;
}

// Takes over the first card chosen and rebuilds the bill around it: configuration, head, then
// detail rows. Without a selection the bill stays as it was.
void TASSERTBsnsModel_CHG::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    if (CardFilter().Count() == 0) return;
    // Extract hands over ownership, so the card lives on in card_ independently of the filter.
    std::unique_ptr<platform::TQELBase> first = CardFilter().Extract(0);
    card_.reset(static_cast<platform::TK8CacheItem*>(first.release()));
    LoadBillCfgs(card_.get());
    NewDtlItem(*card_);
    RefreshCtrlColumnSets(GetMasterCtrlColumnSets().TableID());
    ResetDetailData();
    rowItems_.clear();
    InitCHGItem();
    if (HasDetail()) RefreshCtrlColumnSets(GetDetailCtrlColumnSets().TableID());
}

void TASSERTBsnsModel_CHG::NewDtlItem(const platform::TQELCacheItem& source) {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    auto& card = const_cast<platform::TQELCacheItem&>(source);
    // When the head already names this card nothing is rewritten, which leaves its code, name and
    // configured fields as they are.
    if (!head || head->FieldByName("CardID").AsInteger() == card.FieldByName("RwID").AsInteger()) return;
    head->FieldByName("CardID").SetAsInteger(card.FieldByName("RwID").AsInteger());
    head->FieldByName("AssetCode").SetAsString(card.FieldByName("BillCode").AsString());
    head->FieldByName("AssetName").SetAsString(card.FieldByName("StdName").AsString());
    BillCfgFillCacheItems(*head, source);
}

// Fills in the change kind, then tries the change out on a copy of the card: the after values are
// written into the copy and the card's own model checks it. The bill is saved if both the
// inherited check and this trial pass. Without a card the inherited result stands.
bool TASSERTBsnsModel_CHG::BeforeSave() {
    bool result = TASSERTBusinessModel::BeforeSave();
    platform::TK8CacheItem* head = GetMasterCacheItem();
    // A kind already set is kept. Otherwise it follows from the model, for example 0x717 gives
    // CHGKindDelValue, and a model not listed leaves 0.
    if (head && head->FieldByName("CHGKind").AsInteger() == 0) {
        int32_t kind = 0;
        switch (ModelId()) {
        case 0xb1: kind = CHGKindGeneral; break;
        case 0x714: kind = CHGKindZG; break;
        case 0x717: kind = CHGKindDelValue; break;
        case 0x718: kind = CHGKindAudit; break;
        default: break;
        }
        head->FieldByName("CHGKind").SetAsInteger(kind);
    }
    platform::TK8CacheItem* card = result ? GetASSET() : nullptr;
    if (!card) return result;
    // Every row looks its item up again; the card's own model checks the
    // changed card without storing it.
    rowItems_.clear();
    // Clearing the list alone would not be enough, because GetCHGItem looks in the grid cell
    // first.
    if (platform::TBillView* view = View())
        for (int i = 0; i < BillDataObj().DetailCount(); ++i) {
            const int gridRow = i + GridUnVisibleRow();
            if (gridRow < view->Grid().RowCount()) view->Grid().CellObject(0, gridRow).reset();
        }
    std::unique_ptr<platform::TBizModel> model = CardModelOfTag(card->FieldByName("BillTag").AsInteger(), GetOwnerFrame());
    std::shared_ptr<platform::TK8CacheItem> changed = CloneRow(*card);
    ResetCard(*changed);
    // The card format's checks refuse the change as well as its required fields.
    formulasPassed_ = true;
    const bool checked = CardFormulaCheck(dynamic_cast<TASSERTBusinessModel*>(model.get()), changed.get());
    return checked && formulasPassed_;
}

// The hook has no return value, so the result is kept in formulasPassed_. BeforeSave and
// BeforeBillVlidtd set it to true before CardFormulaCheck and read it afterwards.
void TASSERTBsnsModel_CHG::AfterCardFormulaCheck(TASSERTBusinessModel& model, bool result) {
    TASSERTBusinessModel::AfterCardFormulaCheck(model, result);
    formulasPassed_ = result;
}

// Repeats the trial of BeforeSave when the bill is confirmed, this time storing the changed card.
// A failed check or a failed save returns false. A bill without a card has nothing to write and
// passes.
bool TASSERTBsnsModel_CHG::BeforeBillVlidtd() {
    platform::TK8CacheItem* card = GetASSET();
    if (!card) return true;
    std::shared_ptr<platform::TK8CacheItem> clone = CloneRow(*card);
    std::unique_ptr<platform::TBizModel> model = CardModelOfTag(card->FieldByName("BillTag").AsInteger(), GetOwnerFrame());
    auto* cardModel = dynamic_cast<TASSERTBusinessModel*>(model.get());
    if (cardModel) cardModel->SetBillState(2);
    ResetCard(*clone);
    formulasPassed_ = true;
    if (!CardFormulaCheck(cardModel, clone.get()) || !formulasPassed_) return false;
    // The card model holds the changed card in edit and stores it.
    return cardModel->SaveBill();
}

void TASSERTBsnsModel_CHG::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TASSERTBusinessModel::CCSValueChangeEvent(table, cs);
    if (Reinited() || !HasDetail() || table != GetDetailCtrlColumnSets().TableID()) return;
    if (cs.ColumnID() != colBeforeShown && cs.ColumnID() != colAfterShown) return;
    // Columns with a reference are left to CCSAfterQueryRefData, which has the picked record;
    // treating the name as typed text would put it in place of the ID and code.
    if (cs.RefTableID() != 0 || cs.RefColumnID() != 0) return;
    ChagneValues(cs.ColumnID(), nullptr);
}

void TASSERTBsnsModel_DelValue::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TASSERTBsnsModel_CHG::CCSValueChangeEvent(table, cs);
    if (Reinited() || !HasDetail() || table != GetDetailCtrlColumnSets().TableID() || cs.ColumnID() != colDelValue)
        return;
    platform::TK8CacheItem* row = GetDetailCtrlColumnSets().CurrentItem();
    if (!row) return;
    // DelValue is added with its sign: 1000 before and a DelValue of -200 show 800 after. A before
    // text that is not a number counts as 0.
    const double sum = FieldFloat(*row, "DelValue") + platform::StrToFloatDef(row->FieldByColumnID(colBeforeShown).AsString(), 0.0);
    row->FieldByColumnID(colAfterShown).SetAsString(platform::FloatToStr(sum));
    RefreshCtrlColumnSets(GetDetailCtrlColumnSets().TableID());
}

void TASSERTBsnsModel_CHG::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                 platform::TBaseDataVisualAtom& atom, bool& accept) {
    TASSERTBusinessModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (!HasDetail() || table != GetDetailCtrlColumnSets().TableID() || cs.RefTableID() != tbl_JC_AssetCHGItm) return;
    // The filter runs for each candidate item and reads the configuration at that moment, so the
    // list follows the card that is loaded then.
    atom.SetUserDynamicFilter([this](platform::TBaseDataAtom&, platform::TK8CacheItem& item) { return DoFilterCHGItem(item); });
}

void TASSERTBsnsModel_CHG::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                platform::TBaseDataVisualAtom& atom) {
    TASSERTBusinessModel::CCSAfterQueryRefData(table, cs, atom);
    if (!HasDetail() || table != GetDetailCtrlColumnSets().TableID()) return;
    if (atom.ResultCode != 2 || atom.RowCount() == 0 || !atom.CacheItem()) return;
    platform::TK8CacheItem& picked = *atom.CacheItem();
    const int row = GetDetailCtrlColumnSets().CurrentIndex();
    if (picked.GetTableID() == tbl_JC_AssetCHGItm) {
        std::shared_ptr<platform::TK8CacheItem> item = CloneRow(picked);
        // The order matters: the item is stored first, then the after column is bound to its type,
        // and last the before values are filled into the row that these calls made current.
        ChangeCHGItem(row, item);
        ChangeCHGItemBindBaseData(row);
        FillBeforeCHGValues(GetASSET(), item.get());
    } else if (cs.ColumnID() == colBeforeShown || cs.ColumnID() == colAfterShown) {
        ChagneValues(cs.ColumnID(), &picked);
    }
}

// Where items may not be changed, a row that already has one is refused in mode 0, while a row
// with no CHGItmID stays open.
void TASSERTBsnsModel_CHG::CCSDataIndexChangingEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index,
                                                     int mode, bool& refuse) {
    TASSERTBusinessModel::CCSDataIndexChangingEvent(table, sets, index, mode, refuse);
    if (mode != 0 || DefineCanChangeCHGItem() || index < 0 || index >= BillDataObj().DetailCount()) return;
    refuse = FieldFloat(BillDataObj().DetailItem(index), "CHGItmID") > 0;
}

void TASSERTBsnsModel_CHG::CCSDataIndexChangeEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index) {
    TASSERTBusinessModel::CCSDataIndexChangeEvent(table, sets, index);
    // The after column still has the settings of the row being left, so it is bound again for the
    // new one.
    if (HasDetail() && table == GetDetailCtrlColumnSets().TableID()) ChangeCHGItemBindBaseData(index);
}

void TASSERTBsnsModel_CHG::AfterActionDefined(platform::TActionCollectionItem& item) {
    TASSERTBusinessModel::AfterActionDefined(item);
    // Deleting a row would remove its change item, so the action follows the same condition as the
    // index check.
    if (item.ActionID == platform::baDeleteRow) item.Visible = DefineCanChangeCHGItem();
}

void TASSERTBsnsModel_CHG::BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) {
    if (BillCfg().Data.SelMode == 0) BillCfg().Data.SelMode = 1;
    TASSERTBusinessModel::BeforePostBillCfgFilter(msg);
}

std::string TASSERTBsnsModel_CHG::GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) {
    // Leaves out bills that name a source model; null and 0 both count as none. The condition
    // stands alone when nothing is inherited and is otherwise joined with "and". The result goes
    // out through filter as well as the return value.
    std::string inherited = TASSERTBusinessModel::GetBrowseBillFilter(alias, flag, filter);
    filter = inherited.empty() ? " ((SrcBillModel is null) or (SrcBillModel=0))"
                               : inherited + " and ((SrcBillModel is null) or (SrcBillModel=0))";
    return filter;
}

}  // namespace assets_models
