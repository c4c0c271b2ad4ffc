/*
 * Shows bills to a person as a grid, as text and as a browse list. The field helpers decide which
 * fields are worth reading and how their values are worded, and both the grid and the text dump of
 * TBillView use them. OpenBillReference finds the format and model class, builds a view around the
 * model and loads or adds a bill; the reference handler and TBillViewFrame both open bills through
 * it. An edit goes from the grid into the model and comes back by refilling the grid. The end of
 * the code creates models without a view and stores bill types.
 */
#include "platform/billdesign/billview.h"
#include "platform/billdesign/billshown.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "platform/core/setuphint.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/billdesign/billstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/recordset.h"
#include "platform/sql/sqldb.h"

namespace platform {

K8_REGISTER_CLASSES(TBillReferenceFilterAtom, TModelReferenceFilterAtom);
K8_REGISTER_FRAMES(TBillViewFrame, TBillViewColumnFrame);

// ---- what a person reads of a field ----------------------------------------------------------

namespace {

bool ShownIsWholeNumber(TQELDataType type) {
    return type == dtInteger || type == dtSmallInt || type == dtLargeInt;
}

// Compares byte by byte, which suits the short ASCII endings it is used for. The casts are needed
// because tolower is undefined for negative values.
bool ShownSameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A prefix of a field name (Is, Has, Can) followed by a capital: IsSubmit, HasBZQ.
bool ShownFlagName(std::string_view name) {
    // The prefix is case-sensitive and needs a capital after it, so "Issue" and a bare "Is" are
    // not flags.
    for (std::string_view head : {"Is", "Has", "Can"})
        if (name.size() > head.size() && name.substr(0, head.size()) == head &&
            std::isupper(static_cast<unsigned char>(name[head.size()])))
            return true;
    return false;
}

// The stem of an ID field name ("KHID" -> "KH", "KMID" -> "KM"); empty for another name.
std::string_view ShownIdStem(std::string_view name) {
    // The result is a view into name, so the caller's string must live as long as the stem is
    // used. A field called just "ID" has no stem.
    if (name.size() <= 2 || !ShownSameNoCase(name.substr(name.size() - 2), "id")) return {};
    return name.substr(0, name.size() - 2);
}

}  // namespace

// A whole number with a reference or a dictionary kind has a meaning of its own and is not read as
// yes or no. Otherwise the field name's prefix or a caption beginning with 是否 decides.
bool BillFieldIsFlag(const TK8CtrlColumnSet& cs) {
    if (cs.DataType() == dtBoolean) return true;
    if (!ShownIsWholeNumber(cs.DataType()) || cs.RefTableID() != 0 || cs.ColumnLabel().RefDictKind() != 0) return false;
    const std::string caption = Trim(cs.ColumnLabel().Caption());
    return ShownFlagName(cs.FieldName()) || caption.rfind("是否", 0) == 0;
}

// -1 means the text is left as it is. The model is asked before the column label, so a bill can
// choose its own decimals.
int BillFieldDecimals(const TK8CtrlColumnSet& cs) {
    const bool number = cs.DataType() == dtFloat || cs.DataType() == dtCurrency;
    if (!number) return -1;
    if (TBizModel* m = cs.Owner().Model()) {
        std::string text;
        bool handled = false;
        m->CCSValueFormatEvent(cs.Owner().TableID(), const_cast<TK8CtrlColumnSet&>(cs), kFormatShownDecimals, text,
                               handled);
        int decimals = -1;
        // An answer counts when it is a number from 0 to 4: "2" gives 2, while "7" or plain text
        // falls through to the label.
        if (handled && TryStrToInt(text, decimals) && decimals >= 0 && decimals <= 4) return decimals;
    }
    // A label with 0 decimals gives -1, unlike an answer of 0 from the model, which is kept.
    return cs.ColumnLabel().Decimals() > 0 ? int(cs.ColumnLabel().Decimals()) : -1;
}

// After the hidden option, the rules concern whole numbers without choices: they remove IDs which
// the bill already explains by a code or name. Any one rule is enough to hide the field.
bool BillFieldShown(TK8CtrlColumnSet& cs) {
    if (cs.Options() & ccoHidden) return false;
    if (!ShownIsWholeNumber(cs.DataType()) || cs.TakesChoices()) return true;
    TK8CtrlColumnSets& sets = cs.Owner();
    // The row ID of a reference whose code or name the group shows.
    if (cs.RefTableID() != 0 && cs.RefColumnID() == bcRwID && cs.LinkGroup() != 0) {
        // The part counts when it is itself visible and not a whole number; otherwise hiding the
        // ID would leave nothing to read. Either part may be absent or be this very field.
        for (TK8CtrlColumnSet* part : {sets.CodePart(cs.LinkGroup()), sets.NamePart(cs.LinkGroup())})
            if (part && part != &cs && !(part->Options() & ccoHidden) && !ShownIsWholeNumber(part->DataType()))
                return false;
    }
    // The row ID of a row whose code or name the bill shows beside it under
    // the referred table's own caption (卡片ID beside 资产编号 and 资产名称).
    if (cs.RefTableID() != 0 && cs.RefColumnID() == bcRwID && cs.RefTableID() != tbl_EnumDict)
        if (const TQELDBTableLabel* table = TableLabelOfID(cs.RefTableID())) {
            // Collects the captions of the referred table's code and name, leaving out blank ones.
            // With none collected the loop below does not run.
            std::vector<std::string> captions;
            for (int16_t id : {int16_t(bcCode), int16_t(bcName)})
                if (const TQELDBColumnLabel* c = table->FindColumnLabel(id); c && !Trim(c->Caption()).empty())
                    captions.push_back(Trim(c->Caption()));
            for (int i = 0; i < sets.Count() && !captions.empty(); ++i) {
                TK8CtrlColumnSet& other = sets.Items(i);
                // Hidden columns and other numbers cannot stand in for the ID, even under a
                // matching caption.
                if (&other == &cs || (other.Options() & ccoHidden) || ShownIsWholeNumber(other.DataType())) continue;
                if (std::find(captions.begin(), captions.end(), Trim(other.ColumnLabel().Caption())) != captions.end())
                    return false;
            }
        }
    // An ID beside the code or name of the same thing (HTID beside HTCode,
    // KMID beside KMCode), or of a row no list names (RefID, the order line
    // a delivery line was taken from): a number no person reads.
    const std::string_view stem = ShownIdStem(cs.FieldName());
    // The flag test keeps a yes/no field whose name happens to end in "id".
    if (!stem.empty() && cs.RefTableID() == 0 && !BillFieldIsFlag(cs)) return false;
    // An ID of another bill's row (the child card a split made): a number no person reads.
    if (!stem.empty() && cs.RefTableID() != 0 && cs.RefTableID() != tbl_EnumDict && cs.RefColumnID() == bcRwID)
        if (const TQELDBTableLabel* table = TableLabelOfID(cs.RefTableID()); table && table->Kind() == tkBill)
            return false;
    // What gets here with a stem is a reference or a flag. It is hidden when a visible field has
    // the same stem plus Code or Name.
    if (!stem.empty())
        for (int i = 0; i < sets.Count(); ++i) {
            TK8CtrlColumnSet& other = sets.Items(i);
            const std::string_view name = other.FieldName();
            // Both endings have four letters, so for "KHID" the stem is "KH" and just names of six
            // letters, such as "KHCode", are compared.
            if (&other == &cs || (other.Options() & ccoHidden) || name.size() != stem.size() + 4) continue;
            if (ShownSameNoCase(name.substr(0, stem.size()), stem) &&
                (ShownSameNoCase(name.substr(stem.size()), "code") || ShownSameNoCase(name.substr(stem.size()), "name")))
                return false;
        }
    return true;
}

// The order of cases matters: a flag is worded before the number and reference rules can treat its
// 0 as an amount or an empty reference.
std::string BillFieldText(TK8CtrlColumnSet& cs) {
    std::string text = cs.DisplayText();
    if (BillFieldIsFlag(cs)) {
        const std::string t = Trim(text);
        if (t.empty()) return {};
        // Any other text, such as "1" or "True", reads as yes. An empty value stays empty rather
        // than becoming no.
        return (t == "0" || SameText(t, "false") || t == "否") ? "否" : "是";
    }
    // Here 0 decimals still formats the text; only -1 skips this step.
    if (const int decimals = BillFieldDecimals(cs); decimals >= 0) return FormatOperationStr(text, decimals);
    if (cs.DataType() == dtDateTime) {
        static const std::string midnight = " 00:00:00";
        // Cuts the time when it is exactly midnight and something stands before it: "2024-03-05
        // 00:00:00" becomes "2024-03-05", while "2024-03-05 10:30:00" is kept.
        if (text.size() > midnight.size() && text.compare(text.size() - midnight.size(), midnight.size(), midnight) == 0)
            text.resize(text.size() - midnight.size());
        return text;
    }
    // A reference not filled in: empty, never its 0.
    if (cs.RefTableID() != 0 && !cs.TakesChoices() && ShownIsWholeNumber(cs.DataType()) && Trim(text) == "0") return {};
    return text;
}

// ---- what a person reads of a list column ------------------------------------------------------

namespace {

bool ListIsIdName(std::string_view name) { return !ShownIdStem(name).empty(); }

// Used to tell a caption that merely repeats the field name from one written in Chinese.
bool ListIsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A whole-number reference to the row ID of a table whose rows have a code or name.
bool ListIsRowReference(const TQELDBColumnLabel& column) {
    // References to the enum dictionary are left to ListIsDictionary, which words them by their
    // captions.
    if (column.RefTableID() == 0 || column.RefTableID() == tbl_EnumDict || column.RefColumnID() != bcRwID ||
        !ShownIsWholeNumber(column.DataType()))
        return false;
    const TQELDBTableLabel* table = TableLabelOfID(column.RefTableID());
    return table && (table->FindColumnLabel(bcCode) || table->FindColumnLabel(bcName));
}

// The column may hold either the entry's ID or its code; ListValueText passes the column on so the
// right one is matched.
bool ListIsDictionary(const TQELDBColumnLabel& column) {
    return column.RefTableID() == tbl_EnumDict && column.RefDictKind() != 0 &&
           (column.RefColumnID() == enumID || column.RefColumnID() == enumCode);
}

// The same rule as BillFieldIsFlag, applied to a bare column label because a list has no column
// set.
bool ListIsFlag(const TQELDBColumnLabel& column) {
    if (column.DataType() == dtBoolean) return true;
    if (!ShownIsWholeNumber(column.DataType()) || column.RefTableID() != 0 || column.RefDictKind() != 0) return false;
    return ShownFlagName(column.Name()) || Trim(column.Caption()).rfind("是否", 0) == 0;
}

// A column the row lacks and a null value both give an empty text, which lets the caller fall back
// from name to code.
std::string ListRowText(TK8CacheItem& row, int16_t column) {
    auto f = row.FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() ? Trim(f.AsString()) : std::string();
}

}  // namespace

// The vector beside lists the columns of the same list; it may contain null and the column itself,
// and both are passed over.
bool ListColumnShown(const TQELDBColumnLabel& column, const std::vector<const TQELDBColumnLabel*>& beside) {
    const std::string name = column.Name();
    const std::string caption = Trim(column.Caption());
    // The row's own bookkeeping: its ID, version, head link and unit.
    if (column.ColumnID() == bcRwID || column.ColumnID() == bcOrgID || SameText(name, "RwVrsn") ||
        SameText(name, "OrgID") || SameText(name, "ObjID"))
        return false;
    // A column the table left without a caption of its own.
    if (caption.empty() || (ListIsAscii(caption) && SameText(caption, name))) return false;
    // These come before the ID test below: a dictionary column can be a whole number whose name
    // ends in "ID" and is still readable.
    if (ListIsFlag(column) || ListIsDictionary(column)) return true;
    // The link group has to match as well as the table. Two references to one table in different
    // groups are separate things, and the name of one does not explain the other.
    if (ListIsRowReference(column)) {
        // Its code or name is shown beside it: the ID adds nothing.
        for (const TQELDBColumnLabel* other : beside)
            if (other && other != &column && other->RefTableID() == column.RefTableID() &&
                other->LinkGroup() == column.LinkGroup() &&
                (other->RefColumnID() == bcCode || other->RefColumnID() == bcName))
                return false;
        return true;
    }
    // An ID that names no row a person knows (a voucher's, the bill it reversed).
    if (ListIsIdName(name) && ShownIsWholeNumber(column.DataType())) return false;
    return true;
}

// For a row reference the ending "ID" is dropped, so "客户ID" reads "客户", in line with ListValueText
// showing a name there. A blank caption falls back to the column name.
std::string ListColumnCaption(const TQELDBColumnLabel& column) {
    std::string caption = Trim(column.Caption());
    if (ListIsRowReference(column) && caption.size() > 2 && ShownSameNoCase(caption.substr(caption.size() - 2), "id"))
        caption = Trim(caption.substr(0, caption.size() - 2));
    return caption.empty() ? std::string(column.Name()) : caption;
}

// The year of the set a row belongs to (column 4: ZTYear and its namesakes);
// 0 when the row belongs to no one year.
bool ListIsSetYear(const TQELDBColumnLabel& column) {
    // A year that refers to another table is not a set year.
    if (!ShownIsWholeNumber(column.DataType()) || column.RefTableID() != 0) return false;
    for (const char* name : {"ZTYear", "YSYear", "DWND", "ZYYear"})
        if (SameText(column.Name(), name)) return true;
    // Column ID 4 alone is not enough; the caption must also contain 年度.
    return column.ColumnID() == 4 && Trim(column.Caption()).find("年度") != std::string::npos;
}

// Each kind of column has its own wording, tried from the most special to the plain text. A null
// value is empty for every kind.
std::string ListValueText(const TQELDBColumnLabel& column, const Variant& value) {
    if (value.IsNull()) return {};
    std::string text = value.AsString();
    if (ListIsSetYear(column) && Trim(text) == "0") return {};  // no year: nothing to read, never "0"
    if (ListIsFlag(column)) {
        const std::string t = Trim(text);
        if (t.empty()) return {};
        return (t == "0" || SameText(t, "false") || t == "否") ? "否" : "是";
    }
    if (ListIsDictionary(column)) return ChoiceCaptionOf(column, column.RefTableID(), column.RefColumnID(), value);
    if (ListIsRowReference(column)) {
        int64_t id = 0;
        // A reference whose text is no number cannot be looked up and is shown as stored.
        if (!TryStrToInt64(Trim(text), id)) return text;
        if (id <= 0) return {};  // 0 or -1: a reference not filled in
        // Without a current context, or when the provider raises a platform error, the lookup is
        // given up and the stored ID is shown, so one bad reference does not stop the list.
        if (TK8UIContext* context = FindCurrentUIContext()) try {
                TBaseDataProvider& provider = context->GetBaseDataProvider(column.RefTableID());
                if (TK8CacheItem* row = provider.FindByRwID(id)) {
                    // The name is preferred and the code is used when it is blank. A row found
                    // with neither gives an empty text, not the ID.
                    const std::string name = ListRowText(*row, bcName);
                    return name.empty() ? ListRowText(*row, bcCode) : name;
                }
            } catch (const EQELException&) {
            }
        return text;
    }
    const bool number = column.DataType() == dtFloat || column.DataType() == dtCurrency;
    // With 0 decimals on the label the number keeps its stored text.
    if (number && column.Decimals() > 0) return FormatOperationStr(text, int(column.Decimals()));
    if (column.DataType() == dtDateTime) {
        // Midnight is cut as in BillFieldText, so a date reads the same in a list and in a bill.
        static const std::string midnight = " 00:00:00";
        if (text.size() > midnight.size() && text.compare(text.size() - midnight.size(), midnight.size(), midnight) == 0)
            text.resize(text.size() - midnight.size());
    }
    return text;
}

// ---- the view ------------------------------------------------------------------------------

TBillView::TBillView(TComponent* parent, std::string name) : TPanel(parent, std::move(name)) {
    grid_ = &Create<TK8GridView>("grid");
    // Cell edits now arrive at BeforeDataChange and AfterDataChange of this view.
    grid_->SetDataEvent(this);
    // Down on the last detail row (or in an empty detail) of a bill being
    // edited appends a row, as a person adds lines in the bill's grid.
    grid_->OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState) {
        // Any condition that does not hold leaves the key alone, so the grid handles it as a
        // normal move.
        if (key != VK_DOWN || !model_ || !model_->IsEditing() || !model_->HasDetail()) return;
        const int rows = model_->GetDetailCtrlColumnSets().RowCount();
        // Grid row 0 is the header, so the last detail row has grid row equal to rows. With 3
        // rows, row 2 just moves down and row 3 appends.
        if (rows > 0 && grid_->Row() < rows) return;
        // If the model refuses the new row, the key is not consumed.
        if (!model_->InsertItem(0, -1, 1)) return;
        // Consuming the key stops the grid from making a move of its own as well.
        key = 0;
        RefreshGrid();
        // Column 0 holds the row numbers, so the focus goes to column 1 at least. The last grid
        // row is taken to be the new line.
        grid_->FocusCell(std::max(1, grid_->Col()), grid_->RowCount() - 1);
    };
}

// The grid and the model both hold a pointer to this view; they are detached here so that neither
// calls back into it during or after its destruction.
TBillView::~TBillView() {
    if (grid_) grid_->SetDataEvent(nullptr);
    if (model_) model_->SetView(nullptr);
}

// Ownership passes to the component tree and model_ stays a plain pointer. The model learns of the
// view last, when the view already knows the model.
void TBillView::SetModel(std::unique_ptr<TBizModel> model) {
    model_ = model.get();
    Own(std::unique_ptr<TComponent>(model.release()));
    if (model_) model_->SetView(this);
}

// Each access refills the grid, so callers read the model's present values. Keep the reference in
// a loop rather than calling this for each cell.
TK8GridView& TBillView::Grid() {
    RefreshGrid();
    return *grid_;
}

// Entry c of the result is grid column c + 1. RefreshGrid, BeforeDataChange and DumpBill rely on
// this, so they must use the same list of columns.
std::vector<TK8CtrlColumnSet*> TBillView::GridColumns() const {
    std::vector<TK8CtrlColumnSet*> cols;
    if (!model_ || !model_->HasDetail()) return cols;
    auto& d = model_->GetDetailCtrlColumnSets();
    for (int i = 0; i < d.Count(); ++i)
        if (BillFieldShown(d.Items(i))) cols.push_back(&d.Items(i));
    return cols;
}

void TBillView::RefreshGrid() {
    // Filling can lead back here through grid or model events; the flag ends such a nested call
    // and also makes the edit events ignore cells written by the fill.
    if (filling_) return;
    filling_ = true;
    try {
        const auto cols = GridColumns();
        const int rows = (model_ && model_->HasDetail()) ? model_->GetDetailCtrlColumnSets().RowCount() : 0;
        grid_->BeginUpdate();
        // One column more for the row numbers and one row more for the captions.
        grid_->SetColCount(int(cols.size()) + 1);
        grid_->SetRowCount(rows + 1);
        grid_->SetFixedRows(1);
        grid_->SetFixedCols(1);
        grid_->Options |= goEditing;
        // Cells can be edited just while the bill is being edited; columns that are read-only in
        // the model stay so on top of this.
        grid_->ReadOnly = !model_ || !model_->IsEditing();
        grid_->SetCells(0, 0, "#");
        for (size_t c = 0; c < cols.size(); ++c) {
            grid_->SetCells(int(c) + 1, 0, cols[c]->ColumnLabel().Caption());
            grid_->Columns(int(c) + 1).ReadOnly = cols[c]->ReadOnly();
            // Amounts and quantities right-aligned, as their texts are read.
            if (BillFieldDecimals(*cols[c]) >= 0) grid_->Columns(int(c) + 1).Alignment = taRightJustify;
        }
        // Rows added at the end start visible, and flags beyond the last row are dropped. The
        // flags go by position, not by the row's identity.
        hidden_.resize(size_t(rows), 0);
        if (rows > 0) {
            auto& d = model_->GetDetailCtrlColumnSets();
            // The column sets read from the model's current row, so the loop walks that row
            // through the detail and then puts it back. The silent move is used because nobody has
            // chosen another row.
            const int keep = d.CurrentIndex();
            for (int r = 0; r < rows; ++r) {
                d.SetIndexSilently(r);
                grid_->SetCells(0, r + 1, std::to_string(r + 1));
                // The row's cache item is kept with the number cell, where RowObject looks for it.
                grid_->CellObject(0, r + 1) = d.CurrentItem();
                for (size_t c = 0; c < cols.size(); ++c) grid_->SetCells(int(c) + 1, r + 1, BillFieldText(*cols[c]));
                grid_->SetRowVisible(r + 1, !hidden_[size_t(r)]);
            }
            d.SetIndexSilently(keep);
        }
        grid_->EndUpdate();
    } catch (...) {
        // EndUpdate pairs with BeginUpdate, and the flag has to be reset before the error goes on,
        // or later refreshes would return at once.
        grid_->EndUpdate();
        filling_ = false;
        throw;
    }
    filling_ = false;
}

int TBillView::FixedRowCount() { return Grid().FixedRows(); }

// Starts behind the header, so the fixed rows do not count.
int TBillView::HiddenRowCount() {
    TK8GridView& g = Grid();
    int n = 0;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        if (!g.RowVisible(r)) ++n;
    return n;
}

TK8CacheItem* TBillView::RowObject(int gridRow) {
    TK8GridView& g = Grid();
    if (gridRow < g.FixedRows() || gridRow >= g.RowCount()) return nullptr;
    // The pointer form of any_cast gives null instead of throwing when the cell holds no cache
    // item.
    auto* p = std::any_cast<TK8CacheItem*>(&g.CellObject(0, gridRow));
    return p ? *p : nullptr;
}

std::string TBillView::CellText(int col, int gridRow) { return Grid().Cells(col, gridRow); }

// The pointers refer to items owned by the model and must not outlive them. Separators are left
// out, and the group name matches in any case.
std::vector<TActionCollectionItem*> TBillView::ActionsOfGroup(const std::string& group) const {
    std::vector<TActionCollectionItem*> items;
    if (!model_) return items;
    for (const auto& item : model_->ActionItems())
        if (item->Style != aisSeparator && SameText(item->Category, group)) items.push_back(item.get());
    return items;
}

// An empty list of captions means the whole group; otherwise just the named actions change.
void TBillView::SetActionsVisible(const std::string& group, bool visible, const std::vector<std::string>& captions) {
    for (TActionCollectionItem* item : ActionsOfGroup(group)) {
        bool listed = captions.empty();
        for (const auto& c : captions) listed = listed || SameText(c, item->Caption);
        if (listed) item->Visible = visible;
    }
}

void TBillView::EmptyGridExternalData() {
    std::fill(hidden_.begin(), hidden_.end(), uint8_t(0));
    std::vector<std::string> names;
    // The names are copied first because removing a mark changes the list being walked.
    for (const auto& m : grid_->RangeMarks()) names.push_back(m.Name);
    for (const auto& n : names) grid_->RemoveRangeMark(n);
    RefreshGrid();
}

TBillDsgnProgressCtrl::TBillDsgnProgressCtrl(TComponent* parent, int steps, std::string name)
    : TProgressBar(parent, std::move(name)) {
    Min = 1;
    // With 0 or fewer steps the range shrinks to 1 to 1 instead of turning upside down.
    Max = std::max(1, steps);
    Step = 1;
    SetPosition(Min);
}

std::string TBillDsgnProgressCtrl::ValueText() const {
    return Title.empty() ? TProgressBar::ValueText() : Title + " " + TProgressBar::ValueText();
}

// The panel is created on first use and is the same one afterwards.
TPanel& TBillView::BrowsePlace() {
    if (!browsePlace_) browsePlace_ = &Create<TPanel>("BrowsePlace");
    return *browsePlace_;
}

// The index counts detail rows from 0, without the header. A flag beyond the last row is cut off
// again by the refresh, so a row must exist before it can be hidden.
void TBillView::SetDetailRowVisible(int detailIndex, bool visible) {
    if (detailIndex < 0) return;
    if (size_t(detailIndex) >= hidden_.size()) hidden_.resize(size_t(detailIndex) + 1, 0);
    hidden_[size_t(detailIndex)] = visible ? 0 : 1;
    RefreshGrid();
}

void TBillView::BeforeDataChange(TK8GridView& sender, int col, int row, std::string& text, bool& accept) {
    (void)sender;
    // Text written by RefreshGrid comes from the model and must not be sent back to it.
    if (filling_) return;
    const auto cols = GridColumns();
    // The header row, the number column and columns beyond the shown ones have no field behind
    // them, so the edit is refused.
    if (!model_ || col < 1 || col > int(cols.size()) || row < 1) {
        accept = false;
        return;
    }
    auto& d = model_->GetDetailCtrlColumnSets();
    // Grid row 1 is detail row 0. The value goes into the current row, so the edited row has to
    // become current first; if that fails the edit is refused.
    if (d.CurrentIndex() != row - 1 && !d.LocateIndex(row - 1)) {
        accept = false;
        return;
    }
    TK8CtrlColumnSet* cs = cols[size_t(col - 1)];
    // The model decides whether the text is accepted. An accepted text is replaced by the wording
    // the view uses, so the cell looks as it will after the refresh.
    accept = cs->SetValueText(text);
    if (accept) text = BillFieldText(*cs);
}

void TBillView::AfterDataChange(TK8GridView& sender, int col, int row) {
    (void)sender;
    (void)col;
    (void)row;
    if (!filling_) RefreshGrid();  // formulas and events may have changed other cells
}

namespace {

const char* BillViewStateName(uint8_t state) {
    switch (state) {
        case bmsIdle: return "空";
        case bmsEditing: return "修改";
        case bmsBrowsing: return "浏览";
        case bmsNew: return "新增";
        case bmsDesign: return "设计";
        case bmsReadOnly: return "只读";
        default: return "未知";
    }
}

}  // namespace

// Builds the text from the same helpers as the screen: the head as one line per field, then the
// detail as a table. It refreshes the grid on the way, and without a model it says so in one line.
std::string TBillView::DumpBill() {
    std::string out;
    if (!model_) return "（没有单据模型）\n";
    TBizModel& m = *model_;
    // What a person reads: the bill's name and its state (its number is a field of the head).
    std::string name = Trim(m.GetName());
    // The window is looked for just when the model has no name, and its title is then used.
    if (TForm* form = name.empty() ? ParentForm() : nullptr) name = form->Caption();  // the window's title
    out += fmt::format("单据：{} 状态={}\n", name, BillViewStateName(uint8_t(m.GetState())));
    auto& h = m.GetMasterCtrlColumnSets();
    // A field the bill needs before it saves is marked "*", as the browser marks it.
    bool anyRequired = false;
    // The hint about the star is printed when at least one field not marked hidden is required.
    for (int i = 0; i < h.Count(); ++i) anyRequired = anyRequired || (!(h.Items(i).Options() & ccoHidden) && h.Items(i).Required());
    out += anyRequired ? "表头（带 * 的必须填写）：\n" : "表头：\n";
    for (int i = 0; i < h.Count(); ++i) {
        TK8CtrlColumnSet& cs = h.Items(i);
        if (!BillFieldShown(cs)) continue;
        const std::string text = BillFieldText(cs);
        // A field by the caption a person reads (its code only when the format gives it none).
        const std::string caption = Trim(cs.ColumnLabel().Caption());
        out += fmt::format("  {}{} = {}\n", cs.Required() ? "*" : "", caption.empty() ? std::string(cs.FieldName()) : caption,
                           text);
    }
    if (m.HasDetail()) {
        TK8GridView& g = Grid();
        // This count includes hidden detail rows, although the table below leaves them out.
        out += fmt::format("明细：{} 行\n", g.RowCount() - g.FixedRows());
        // Amounts as an accountant reads them: thousand separators, the
        // column's decimals, right-aligned in their column.
        const auto cols = GridColumns();
        // Indexed by grid column; -1 means plain text, which is what column 0 with the row numbers
        // keeps.
        std::vector<int> decimals(size_t(g.ColCount()), -1);
        for (size_t c = 0; c < cols.size() && c + 1 < decimals.size(); ++c) decimals[c + 1] = BillFieldDecimals(*cols[c]);
        std::vector<std::vector<std::string>> rows;
        std::vector<size_t> widths(size_t(g.ColCount()), 0);
        for (int r = 0; r < g.RowCount(); ++r) {
            if (!g.RowVisible(r)) continue;
            std::vector<std::string> line;
            for (int c = 0; c < g.ColCount(); ++c) {
                std::string text = g.Cells(c, r);
                // The header names each field by its caption (its code only when it has none).
                if (r == 0 && g.FixedRows() > 0 && c >= 1 && size_t(c - 1) < cols.size() && Trim(text).empty())
                    text = cols[size_t(c - 1)]->FieldName();
                if (decimals[size_t(c)] >= 0 && r >= g.FixedRows()) text = FormatOperationStr(text, decimals[size_t(c)]);
                // Widths are measured on the formatted amounts alone, so a long caption does not
                // push the numbers apart.
                if (decimals[size_t(c)] >= 0 && r >= g.FixedRows()) widths[size_t(c)] = std::max(widths[size_t(c)], text.size());
                line.push_back(std::move(text));
            }
            rows.push_back(std::move(line));
        }
        for (const auto& row : rows) {
            std::string line = " ";
            for (size_t c = 0; c < row.size(); ++c) {
                std::string text = row[c];
                // Shorter amounts are filled on the left: with a width of 8, a text of 5
                // characters gets 3 spaces. Empty cells and the first line, the captions, are left
                // alone.
                if (decimals[c] >= 0 && !text.empty() && text.size() < widths[c] && &row != &rows.front())
                    text.insert(0, widths[c] - text.size(), ' ');
                line += " | " + text;
            }
            out += line + " |\n";
        }
    }
    return out;
}

// The cast is needed because the dump refreshes the grid. Each line in the dump ends with a
// newline, so cutting at newlines leaves no rest behind.
void TBillView::DumpDetails(std::vector<std::string>& lines) const {
    const std::string text = const_cast<TBillView*>(this)->DumpBill();
    size_t from = 0;
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
}

// ---- opening a reference ---------------------------------------------------------------------

TBillView& OpenBillReference(TBillReferenceFilterAtom& atom, TQELFilterParticipant* owner, TComponent* holder) {
    // The format ID goes before the bill tag; 0 in both means the format is chosen later from the
    // model class.
    const int32_t formatID = atom.Data.FormatID ? atom.Data.FormatID : atom.Data.BillTag;
    std::optional<TBillFormat> format;
    if (formatID) {
        format = FindBillFormat(formatID);
        // A format asked for by number must exist. Going on without it would open a bill in some
        // other format.
        if (!format)
            throw EQELException(fmt::format("单据格式 {} 不存在。", formatID) +
                                SetupHint("jc_billformat", "RwID", std::to_string(formatID)));
    }
    const ClassID cls =
        ResolveBillModelClass(format ? format->ModelID : 0, format ? format->ModelClassID : 0, atom.Data.ModelClassID);
    auto model = ModelRegistry().TryCreateAs<TBizModel>(cls);
    if (!model) throw EQELException(fmt::format("单据模型类 {} 没有注册。", ClassIDToStr(cls)));
    // Without a requested format, the first one of the model that names no class, or names this
    // class, is used. If none fits, the model is initialized with a null format.
    if (!format) {
        for (const auto& f : BillFormatsOfModel(model->ModelId()))
            if (!f.ModelClassID || f.ModelClassID == cls) {
                format = f;
                break;
            }
    }
    // A parent given in the reference wins over the holder. Whichever it is owns the view.
    TComponent* viewOwner = atom.Parent ? static_cast<TComponent*>(atom.Parent) : holder;
    if (!viewOwner) throw EQELException("打开单据需要放置单据视图的控件。");
    TBillView& view = viewOwner->Create<TBillView>("BillView");
    try {
        // The plain pointer is taken before the move, because the model is still needed after the
        // view owns it.
        TBizModel* m = model.get();
        view.SetModel(std::move(model));
        view.RefKind = atom.Data.RefKind;
        view.BillIDs = atom.Data.BillIDs;
        // The model already has its view here, so it can reach it while initializing. Loading and
        // adding come after, as they work on an initialized model.
        m->Initialize(owner ? owner : atom.Owner, format ? &*format : nullptr, &atom, atom.Data.Value);
        m->UpdateView(true);
        // Given bills win, and the first is loaded. Otherwise a new bill is started, except when a
        // format and a parent were both given or the model is already in the new state. With
        // format 5, a parent and no IDs, nothing is loaded or added.
        if (!atom.Data.BillIDs.empty()) m->Load(atom.Data.BillIDs.front());
        else if (!(formatID && atom.Parent) && m->GetState() != bmsNew) m->Add();
        // A bill shown from a list (kind 6) is browsed as any stored bill:
        // whether the person may change it is the model's question when 修改
        // is pressed (its rights and the bill's state), not the list's.
        view.RefreshGrid();
        // The reference is filled in after everything has succeeded, so a failed opening leaves it
        // without pointers to a freed view.
        atom.View = &view;
        atom.Model = m;
    } catch (...) {
        // Freeing the view also frees the model it owns, so a failure leaves no half-opened bill
        // under the owner.
        viewOwner->FreeComponent(view);
        throw;
    }
    return view;
}

// Registers for filter events for as long as the object lives; the destructor takes the
// registration back.
TBillReferenceHandler::TBillReferenceHandler() : TComponent(nullptr, "BillReferenceHandler") { RegisterObjFilter(); }

TBillReferenceHandler::~TBillReferenceHandler() { UnregisterObjFilter(); }

void TBillReferenceHandler::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TQELFilterParticipant::DefineObjFilter(definer);
    definer.Define(this, &TBillReferenceHandler::FilterReference);
    definer.Define(this, &TBillReferenceHandler::FilterDefaultBills);
    definer.Define(this, &TBillReferenceHandler::FilterDefineBills);
}

// Answers a question of mode 0 that nobody has handled yet. The items are cleared first, so the
// reply holds nothing the asker left there.
void TBillReferenceHandler::FilterDefaultBills(TQELFilterEvent& e, TAcquireDefaultBillFilterAtom& atom) {
    if (e.Mode != 0 || e.Handled) return;
    atom.Items.Clear();
    AnswerAcquireDefaultBill(atom);
    e.Handled = true;
}

void TBillReferenceHandler::FilterDefineBills(TQELFilterEvent& e, TAcquireDefineBillFilterAtom& atom) {
    if (e.Mode != 0 || e.Handled) return;
    atom.Items.Clear();
    AnswerAcquireDefineBill(atom);
    e.Handled = true;
}

// Opens the bill in a window of its own when OpenInWindows is set and no parent is given;
// otherwise the view is created under the parent or, without one, under this handler.
void TBillReferenceHandler::FilterReference(TQELFilterEvent& e, TBillReferenceFilterAtom& atom) {
    if (e.Mode != 0 || e.Handled) return;
    if (OpenInWindows && !atom.Parent) {
        // The window keeps a reference of its own: the asker's may be gone
        // as soon as it has been answered.
        auto kept = std::make_unique<TBillReferenceFilterAtom>();
        kept->Data = atom.Data;
        kept->Sender = atom.Sender;
        kept->Owner = atom.Owner ? atom.Owner : e.Sender;
        // The new frame picks up the kept reference in its own FilterInput. The cast gives null
        // when no frame, or one of another class, came back.
        auto* frame = dynamic_cast<TBillViewFrame*>(
            GetFrameMgr().ShowFrame(kept->Owner, nullptr, TBillViewFrame::K8ClassID, kept.get()));
        if (!frame) throw EQELException("单据没有打开。");
        // The asker gets its answer through its own reference, not through the kept one.
        atom.View = frame->View();
        atom.Model = frame->Model();
        // Stored after success; when something throws above, the kept reference goes away with the
        // local pointer.
        windowReferences_.push_back(std::move(kept));
        e.Handled = true;
        return;
    }
    OpenBillReference(atom, atom.Owner ? atom.Owner : e.Sender, this);
    e.Handled = true;
}

// These are the views opened without a parent, which this handler owns as components.
std::vector<TBillView*> TBillReferenceHandler::HeldViews() const {
    std::vector<TBillView*> views;
    for (TComponent* c : Components())
        if (auto* v = dynamic_cast<TBillView*>(c)) views.push_back(v);
    return views;
}

// ---- the frame ------------------------------------------------------------------------------

TBillViewFrame::TBillViewFrame(TComponent* parent, std::string name) : TK8ClientBaseFrame() {
    (void)parent;
    // The parent is not passed on: the base is built without it.
    Name = name.empty() ? "BillViewFrame" : std::move(name);
}

TBillViewFrame::~TBillViewFrame() = default;

void TBillViewFrame::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TBillViewFrame::FilterInput);
    definer.Define(this, &TBillViewFrame::FilterViewInput);
    definer.Define(this, &TBillViewFrame::FilterDataChange);
}

// A browsing frame answers with the model named in its atom, which may be null; a bill frame
// answers with the model of its view.
TBizModel* TBillViewFrame::Model() const {
    if (viewAtom_) return viewAtom_->Model;
    return view_ ? view_->Model() : nullptr;
}

// The first atom makes this a browsing frame; later ones are ignored, as they are once a bill view
// exists. Only the pointer is kept, so the atom must outlive the frame.
void TBillViewFrame::FilterViewInput(TQELFilterEvent& e, TBillViewFilterAtom& atom) {
    if (e.Mode != 6 || view_ || viewAtom_) return;
    viewAtom_ = &atom;
    e.Handled = true;
}

void TBillViewFrame::FilterDataChange(TQELFilterEvent& e, TBillViewDataChangeFilterAtom& atom) {
    if (e.Mode != 5 || !viewAtom_ || !browseGrid_) return;
    TBizModel* m = Model();
    // A class ID of 0 concerns every browsing frame. With another value, just frames showing that
    // model class reload.
    if (atom.Data.ModelClassID && (!m || m->DefineClassID() != atom.Data.ModelClassID)) return;
    // The rows are reloaded before the sync message goes out, so whoever answers it meets the new
    // list.
    ReloadRows(atom.Data.Filter);
    TBillViewSyncDataChangeFilterAtom sync;
    sync.Data.ModelClassID = atom.Data.ModelClassID;
    sync.Data.Code = atom.Data.ChangeKind;
    DoFilterObject(sync, 5);
}

void TBillViewFrame::BuildBrowse() {
    toolBar_ = &Create<TToolBar>("ToolBar");
    gridPanel_ = &Create<TPanel>("GridPanel");
    browseGrid_ = &gridPanel_->Create<TK8GridView>("BrowseGrid");
    browseGrid_->Options |= goRowSelect;
    // Choosing a row loads its bill. The header, and rows without a known ID, can be selected but
    // load nothing.
    browseGrid_->OnSelectCell = [this](TK8GridView&, int, int row, bool& canSelect) {
        const int index = row - browseGrid_->FixedRows();
        if (index < 0 || index >= int(rowIDs_.size())) return;
        TBizModel* m = Model();
        if (!m) return;
        if (m->IsEditing()) {
            canSelect = false;  // the bill being edited stays
            return;
        }
        // A bill that is loaded already is not read again when the selection moves within its row.
        if (m->LoadedRowID() != rowIDs_[size_t(index)]) m->Load(rowIDs_[size_t(index)]);
    };
    TBizModel* m = Model();
    // The model's filter may write the head table as "****"; it is replaced by the alias t_r0 used
    // in the statement.
    ReloadRows(m ? StringReplace(m->GetBrowseFilter("t_r0"), "****", "t_r0", rfReplaceAll) : std::string());
}

std::string TBillViewFrame::BrowseStatement() const {
    if (!viewAtom_) return {};
    const TBillViewSet& set = viewAtom_->ViewSet;
    TBizModel* m = Model();
    // The table comes from the atom, then the saved view set, then the model's format. Without any
    // of them there is nothing to select from, so it throws.
    uint32_t table = viewAtom_->Data.TableID ? viewAtom_->Data.TableID : set.Data.TableID;
    if (!table && m) table = m->Format().MasterTableID;
    if (!table) throw EQELException("单据浏览：不知道单据的表头表。");
    // The bill number follows the same idea, with BillStyle tried before the model's format ID; 0
    // remains possible.
    int32_t bill = viewAtom_->Data.BillID ? viewAtom_->Data.BillID : set.Data.BillID;
    if (!bill) bill = viewAtom_->Data.BillStyle ? viewAtom_->Data.BillStyle : (m ? m->GetFormatID() : 0);
    const TQELDBTableLabel& head = TableLabelByID(table);
    // A saved statement is used as it is, but just when the view set also has columns. Columns
    // without a statement get one built, and with no columns the default applies.
    if (set.Items.Count() > 0 && !set.Data.Statement.empty()) return set.Data.Statement;
    if (set.Items.Count() > 0) {
        // The bill number is filled into a copy, so asking for the statement does not change the
        // view set.
        TBillViewSet copy;
        copy.Items.AssignSelfAndSub(set.Items);
        copy.Data.BillID = bill;
        return copy.BuildStatement(head);
    }
    return TBillViewSet::DefaultStatement(head, bill);
}

// Runs the browse statement with its conditions and refills the grid. rowIDs_ and the grid rows
// are filled in one order, which SelectRow and the select event rely on.
void TBillViewFrame::ReloadRows(const std::string& filter) {
    if (!browseGrid_) return;
    // Remembered so that BrowseMaintain can reload with the same filter.
    filter_ = filter;
    std::string sql = BrowseStatement();
    // The brackets keep an "or" inside the filter from loosening the conditions before it. The
    // statement has to have a where clause already, since the conditions are joined with "and".
    if (!Trim(filter).empty()) sql += " and (" + filter + ")";
    if (TBizModel* m = Model()) {
        const std::string cases = m->CaseConditions("t_r0");
        if (!cases.empty()) sql += " and " + cases;
    }
    // A fixed order keeps the newest row IDs at the end, which LocateLast depends on.
    sql += " Order By InnerSightlessRowID";
    IQELRequest request(BillStoreServiceID);
    auto& job = request.Add<TBillViewSetJob>(bvmOpenStatement);
    job.Data.BillID = viewAtom_->Data.BillID;
    job.Data.Statement = sql;
    request.Execute();
    IQELRecordSet rs = job.RecordSet();
    // Cleared before the grid is resized, so a select event raised meanwhile finds no ID and loads
    // no bill.
    rowIDs_.clear();
    std::vector<int> fields;
    std::vector<std::string> captions;
    const TQELDBTableLabel* head = nullptr;
    if (TBizModel* m = Model()) head = m->BillDataObj().MasterLabel();
    if (rs) {
        for (int f = 0; f < rs->FieldCount(); ++f) {
            const std::string name = rs->FieldName(f);
            // The ID column serves the program and is not shown. fields keeps the position of each
            // remaining column in the record set.
            if (SameText(name, "InnerSightlessRowID")) continue;
            fields.push_back(f);
            std::string caption = name;
            for (int i = 0; i < viewAtom_->ViewSet.Items.Count(); ++i)
                if (SameText(viewAtom_->ViewSet.Items.Items(i).Data.FieldName, name) &&
                    !viewAtom_->ViewSet.Items.Items(i).Data.Caption.empty())
                    caption = viewAtom_->ViewSet.Items.Items(i).Data.Caption;
            // The caption of the view set goes first, then the table's own, and the field name is
            // what is left when neither is known.
            if (caption == name && head)
                if (const TQELDBColumnLabel* c = head->FindColumnLabelByName(name)) caption = c->Caption();
            captions.push_back(caption);
        }
    }
    // Without a record set the grid is left with just its header row.
    const int rows = rs ? rs->RecordCount() : 0;
    browseGrid_->BeginUpdate();
    browseGrid_->SetColCount(int(fields.size()) + 1);
    browseGrid_->SetRowCount(rows + 1);
    browseGrid_->SetFixedRows(1);
    browseGrid_->SetFixedCols(1);
    browseGrid_->SetCells(0, 0, "序号");
    for (size_t c = 0; c < captions.size(); ++c) browseGrid_->SetCells(int(c) + 1, 0, captions[c]);
    if (rs) {
        int r = 0;
        for (rs->First(); !rs->Eof(); rs->Next(), ++r) {
            // Index r in rowIDs_ belongs to grid row r + 1.
            rowIDs_.push_back(rs->FieldByName("InnerSightlessRowID").AsInteger());
            browseGrid_->SetCells(0, r + 1, std::to_string(r + 1));
            for (size_t c = 0; c < fields.size(); ++c) {
                auto v = rs->Fields(fields[c]);
                browseGrid_->SetCells(int(c) + 1, r + 1, v.IsNull() ? "" : v.AsString());
            }
        }
    }
    browseGrid_->EndUpdate();
}

// True means the columns changed and the list was reloaded. Cancelling, or confirming without a
// change, gives false.
bool TBillViewFrame::BrowseMaintain() {
    if (!viewAtom_) return false;
    // The dialog returns 1 from Confirm and 2 from its cancel button.
    if (GetFrameMgr().ShowModalFrame(this, TBillViewColumnFrame::K8ClassID, viewAtom_) != 1) return false;
    if (!viewAtom_->ViewSet.Modified) return false;
    ReloadRows(filter_);
    // Cleared after the reload, so a reload that throws leaves the change marked.
    viewAtom_->ViewSet.Modified = false;
    return true;
}

// The index counts rows from 0, without the header. A bill being edited is not left, in line with
// the select event.
bool TBillViewFrame::SelectRow(int index) {
    if (!browseGrid_ || index < 0 || index >= int(rowIDs_.size())) return false;
    TBizModel* m = Model();
    if (m && m->IsEditing()) return false;
    const int row = index + browseGrid_->FixedRows();
    // The grid may refuse the move, so the row is checked again before the bill counts as
    // selected.
    if (!browseGrid_->FocusCell(std::max(1, browseGrid_->Col()), row) || browseGrid_->Row() != row) return false;
    // The grid fires nothing for the cell that was current already.
    if (m && m->LoadedRowID() != rowIDs_[size_t(index)]) m->Load(rowIDs_[size_t(index)]);
    return true;
}

void TBillViewFrame::FilterInput(TQELFilterEvent& e, TBillReferenceFilterAtom& atom) {
    if (e.Mode != 6 || view_) return;
    // With the frame as parent, OpenBillReference puts the view inside it. It also means that a
    // reference with a format and no bill IDs does not start a new bill by itself.
    if (!atom.Parent) atom.Parent = this;
    view_ = &OpenBillReference(atom, this, this);
    e.Handled = true;
}

// The atoms must have arrived before this runs. A view atom builds the browse list; otherwise
// there has to be a bill view, whose actions are built.
void TBillViewFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (viewAtom_) {
        TBizModel* m = Model();
        SetCaption(m && !m->GetName().empty() ? m->GetName() : "单据浏览");
        actions_ = &Create<TActionList>("actions");
        BuildBrowse();
        return;
    }
    if (!view_) throw EQELException("单据视图框架需要一个单据引用。");
    // The title a person reads: the format's name, else the model's caption;
    // never the class name.
    const std::string name = Model()->GetName().empty() ? Model()->ModelDescription() : Model()->GetName();
    SetCaption(name.empty() ? "单据" : name);
    BuildActions();
}

// Makes one action for each entry of the model that is no separator, and keeps it in step with
// that entry.
void TBillViewFrame::BuildActions() {
    actions_ = &Create<TActionList>("actions");
    TBizModel* model = Model();
    for (const auto& item : model->ActionItems()) {
        if (item->Style == aisSeparator) continue;
        // Both handlers keep this pointer, so the model's action items have to live as long as the
        // actions.
        TActionCollectionItem* it = item.get();
        TAction& a = actions_->AddAction(fmt::format("act{}", it->ActionID), it->Caption);
        a.Tag = it->ActionID;
        a.SetImageIndex(it->ImageIndex);
        a.SetShortCut(it->ShortCut);
        a.SetVisible(it->Visible);
        // The model works out the state of its entries first, and then this one is copied to the
        // action. Copying before that would show the previous state.
        a.OnUpdate = [this, it, &a](TComponent&) {
            Model()->UpdateActions();
            a.SetVisible(it->Visible);
            a.SetEnabled(it->Enabled);
            a.SetChecked(it->Checked);
            a.SetCaption(it->Caption);
            a.Tag = it->ActionID;
            if (view_) view_->RefreshGrid();
        };
        a.OnExecute = [this, it](TComponent&) {
            // The ID is read when the action is executed, so a change made by the model in the
            // meantime counts.
            Model()->ExecuteAction(it->ActionID);
            if (view_) view_->RefreshGrid();
        };
    }
}

void TBillViewFrame::FinalFrame() {
    // A browsing frame shows its atom's model; the model is not its own.
    if (TBizModel* m = view_ ? view_->Model() : nullptr) m->Finalize(true);
    TK8ClientBaseFrame::FinalFrame();
}

// In a browse list this selects the last row. In a bill frame it loads the last of the given bills
// or, when none were given, the last one the model lists.
void TBillViewFrame::LocateLast() {
    if (viewAtom_) {
        if (!rowIDs_.empty()) SelectRow(int(rowIDs_.size()) - 1);
        return;
    }
    TBizModel* m = Model();
    if (!m) return;
    const std::vector<int32_t> ids = view_->BillIDs.empty() ? m->BrowseBillIDs() : view_->BillIDs;
    if (!ids.empty()) m->Load(ids.back());
    view_->RefreshGrid();
}

void TBillViewFrame::Preview() {
    if (Model()) Model()->PrintBill(1);
}

void TBillViewFrame::Print() {
    if (Model()) Model()->PrintBill(0);
}

// ---- the browse-column dialog ------------------------------------------------------------------

TBillViewColumnFrame::TBillViewColumnFrame() {
    SetCaption("浏览列");
    btnToggle.OnClick = [this](TComponent&) {
        // Grid row 1 is item 0; the header gives -1 and is ignored, as is the blank row of an
        // empty list.
        const int line = gvColumns.Row() - 1;
        if (line < 0 || line >= items_.Count()) return;
        items_[line].Data.Visible = !items_[line].Data.Visible;
        ShowColumns();
    };
    btnUp.OnClick = [this](TComponent&) { Move(-1); };
    btnDown.OnClick = [this](TComponent&) { Move(1); };
    btnOk.OnClick = [this](TComponent&) { Confirm(); };
    // Any result other than 1 makes BrowseMaintain leave the view as it was.
    btnCancel.ModalResult = 2;
    btnCancel.Cancel = true;
}

// The atom reaches the dialog here and has to do so before CustomizeFrame, which raises an error
// without it.
void TBillViewColumnFrame::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* atom = dynamic_cast<TBillViewFilterAtom*>(object)) atom_ = atom;
}

// Looks for the table in the same order as BrowseStatement, so the columns offered belong to the
// table being browsed.
const TQELDBTableLabel& TBillViewColumnFrame::HeadLabel() const {
    uint32_t table = atom_->Data.TableID ? atom_->Data.TableID : atom_->ViewSet.Data.TableID;
    if (!table && atom_->Model) table = atom_->Model->Format().MasterTableID;
    if (!table) RaiseMsgToUI("浏览列对话框不知道单据的表头表。");
    return TableLabelByID(table);
}

void TBillViewColumnFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (!atom_) RaiseMsgToUI("浏览列对话框缺少单据浏览的信息。");
    const TQELDBTableLabel& head = HeadLabel();
    // items_ is a working copy; the view set itself stays as it is until Confirm, so cancelling
    // needs no undo.
    items_.Clear();
    // The view's columns first, in its order, then the others hidden.
    for (int i = 0; i < atom_->ViewSet.Items.Count(); ++i) {
        const TBillViewItem& item = atom_->ViewSet.Items[i];
        // A stored column that the table does not have is dropped and cannot be chosen again.
        if (!head.FindColumnLabelByName(item.Data.FieldName)) continue;
        items_.Add().Data = item.Data;
    }
    for (const TQELDBColumnLabel& c : head.GetColumns()) {
        // The row ID is not offered as a column.
        if (c.ColumnID() == bcRwID) continue;
        bool listed = false;
        // The names are compared in any case, so a column already taken from the view does not
        // appear twice.
        for (int i = 0; i < items_.Count() && !listed; ++i) listed = SameText(items_[i].Data.FieldName, c.Name());
        if (listed) continue;
        auto& item = items_.Add();
        item.Data.FieldName = c.Name();
        item.Data.Caption = c.Caption();
        item.Data.Visible = false;
    }
    ShowColumns();
}

void TBillViewColumnFrame::ShowColumns() {
    gvColumns.SetColCount(3);
    // At least one row below the fixed header is kept, even with no columns to list.
    gvColumns.SetRowCount(std::max(2, items_.Count() + 1));
    gvColumns.SetFixedRows(1);
    gvColumns.SetCells(1, 0, "列");
    gvColumns.SetCells(2, 0, "显示");
    for (int i = 0; i < items_.Count(); ++i) {
        const auto& d = items_[i].Data;
        gvColumns.SetCells(0, i + 1, std::to_string(i + 1));
        gvColumns.SetCells(1, i + 1, d.Caption.empty() ? d.FieldName : d.Caption);
        gvColumns.SetCells(2, i + 1, d.Visible ? "√" : "");
    }
}

void TBillViewColumnFrame::Move(int by) {
    const int line = gvColumns.Row() - 1;
    const int to = line + by;
    if (line < 0 || line >= items_.Count() || to < 0 || to >= items_.Count()) return;
    // The item is taken out first, so the target index counts in the shortened list. Moving A down
    // in A, B, C leaves B, C and inserts at 1, which gives B, A, C.
    items_.Insert(to, items_.Extract(line));
    ShowColumns();
    gvColumns.FocusCell(gvColumns.Col(), to + 1);  // the moved line stays current
}

// Visible columns become the new view set in their present order. It is saved and taken over just
// when it differs from the old one, but the dialog closes with 1 either way.
void TBillViewColumnFrame::Confirm() {
    TBillViewSet next;
    next.Data = atom_->ViewSet.Data;
    for (int i = 0; i < items_.Count(); ++i)
        if (items_[i].Data.Visible) next.Items.Add().Data = items_[i].Data;
    const TBillViewItems& old = atom_->ViewSet.Items;
    // Compared are the number of columns, their names in order, and whether an old column was
    // hidden. A difference in caption alone is no change.
    bool changed = old.Count() != next.Items.Count();
    for (int i = 0; !changed && i < old.Count(); ++i)
        changed = !SameText(old[i].Data.FieldName, next.Items[i].Data.FieldName) || !old[i].Data.Visible;
    if (changed) {
        const TQELDBTableLabel& head = HeadLabel();
        // The bill number is found in the order BrowseStatement uses, so the set is stored under
        // the number it is browsed with.
        int32_t bill = atom_->Data.BillID ? atom_->Data.BillID : next.Data.BillID;
        if (!bill) bill = atom_->Data.BillStyle ? atom_->Data.BillStyle : (atom_->Model ? atom_->Model->GetFormatID() : 0);
        next.Data.BillID = bill;
        next.Data.TableID = head.TableID();
        // Built last, because it depends on the columns, bill number and table set just before.
        next.Data.Statement = next.BuildStatement(head);
        // Stored first: the view set changes only when the store took it.
        IQELRequest request(BillStoreServiceID);
        auto& job = request.Add<TBillViewSetJob>(bvmSaveViewSet);
        job.Data.BillID = bill;
        // The job borrows the local set, so the pointer is taken back on both the normal and the
        // failing path.
        job.SetViewSet(&next);
        try {
            request.Execute();
        } catch (...) {
            job.SetViewSet(nullptr);
            throw;
        }
        job.SetViewSet(nullptr);
        atom_->ViewSet.Items.AssignSelfAndSub(next.Items);
        atom_->ViewSet.Data = next.Data;
        // Tells BrowseMaintain to reload; it clears the mark afterwards.
        atom_->ViewSet.Modified = true;
    }
    SetModalResult(1);
}

// ---- headless bill service -------------------------------------------------------------------

std::unique_ptr<TBizModel> TBillware::CreateModel(ClassID classID, TQELFilterParticipant* owner) const {
    auto model = ModelRegistry().TryCreateAs<TBizModel>(classID);
    if (!model) throw EQELException(fmt::format("单据模型类 {} 没有注册。", ClassIDToStr(classID)));
    std::optional<TBillFormat> format;
    for (const auto& f : BillFormatsOfModel(model->ModelId()))
        if (!f.ModelClassID || f.ModelClassID == classID) {
            format = f;
            break;
        }
    model->Initialize(owner, format ? &*format : nullptr);
    return model;
}

// In mode 2 the number is a format ID and must exist. In any other mode it is a model number, and
// the first format of that model is used if there is one.
std::unique_ptr<TBizModel> TBillware::CreateModelOfBill(int32_t tagOrNumber, int mode,
                                                        TQELFilterParticipant* owner) const {
    std::optional<TBillFormat> format;
    if (mode == 2) {
        format = FindBillFormat(tagOrNumber);
        if (!format)
            throw EQELException(fmt::format("单据格式 {} 不存在。", tagOrNumber) +
                                SetupHint("jc_billformat", "RwID", std::to_string(tagOrNumber)));
    } else {
        const auto formats = BillFormatsOfModel(tagOrNumber);
        if (!formats.empty()) format = formats.front();
    }
    // With a format at hand its model number counts, because in mode 2 the argument is not a model
    // number.
    const int32_t number = format ? format->ModelID : tagOrNumber;
    const ClassID cls = ResolveBillModelClass(number, format ? format->ModelClassID : 0, 0);
    auto model = ModelRegistry().TryCreateAs<TBizModel>(cls);
    if (!model) throw EQELException(fmt::format("单据模型类 {} 没有注册。", ClassIDToStr(cls)));
    model->Initialize(owner, format ? &*format : nullptr);
    return model;
}

TBillware& GetBillware() {
    static TBillware ware;
    return ware;
}

// ---- bill storage ------------------------------------------------------------------------------

namespace {
constexpr const char* kBillTypeSql = R"SQL(
-- Bill types of the bill storage: each groups the formats of a bill-model number.
create table if not exists bill_type (
  TypeID INTEGER PRIMARY KEY,
  TypeName VARCHAR(100) NOT NULL DEFAULT '',
  ModelID INTEGER NOT NULL DEFAULT 0,
  TableID INTEGER NOT NULL DEFAULT 0
);
)SQL";
const TSchemaContributorRegistrar kBillTypeTable("billdesign.billtype",
                                                 [](TSqlDatabase& db) { db.ExecScript(kBillTypeSql); });
}  // namespace

// Sorted by TypeID, so the list comes in the same order each time.
std::vector<TBillTypeInfo> TBillStorage::BillTypes() const {
    auto rs = CurrentUIContext().Database().Query("select TypeID, TypeName, ModelID, TableID from bill_type order by TypeID");
    std::vector<TBillTypeInfo> all;
    for (rs->First(); !rs->Eof(); rs->Next())
        all.push_back({rs->Fields(0).AsInteger(), rs->Fields(1).AsString(), rs->Fields(2).AsInteger(),
                       uint32_t(rs->Fields(3).AsInt64())});
    return all;
}

// The type leads to a model number and that to its formats. An unknown type gives an empty list,
// not an error.
std::vector<TBillFormatInfo> TBillStorage::Formats(int32_t typeID) const {
    const Variant model = CurrentUIContext().Database().QueryValue("select ModelID from bill_type where TypeID = ?",
                                                                   {Variant(typeID)});
    std::vector<TBillFormatInfo> all;
    if (model.IsNull()) return all;
    for (const auto& f : BillFormatsOfModel(model.AsInteger())) all.push_back({f.BillName, f.StdCode, f.RwID, f.RwID});
    return all;
}

// A type with the same TypeID is overwritten. The ID is stored as given; no new one is worked out
// here, unlike in SaveBillFormula.
void TBillStorage::SaveBillType(const TBillTypeInfo& type) const {
    CurrentUIContext().Database().Execute(
        "insert or replace into bill_type (TypeID, TypeName, ModelID, TableID) values (?, ?, ?, ?)",
        {Variant(type.TypeID), Variant(type.Name), Variant(type.ModelID), Variant(int64_t(type.TableID))});
}

TBillStorage& GetBillStorage() {
    static TBillStorage storage;
    return storage;
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBillReferenceData);

// Destroyed here, once, rather than in every unit that destroys one.
TBillReferenceFilterAtom::~TBillReferenceFilterAtom() = default;

}  // namespace platform
