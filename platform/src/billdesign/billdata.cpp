/*
 * Holds one bill's data and the column sets through which forms read and change it. TBizData owns
 * the head row, whose child items are the detail lines, a separate list of assist rows, and a
 * snapshot that tells whether anything changed. TK8CtrlColumnSets points at the rows of one table
 * and keeps the current index; its TK8CtrlColumnSet members resolve their field from that row on
 * each access. Typed text passes formatting, choices, rounding and checks, then ChangeCellField
 * writes it and runs the events, putting the old value back if one raises. Lookups use the same
 * path.
 */
#include "platform/billdesign/billdata.h"

#include "billdesign/headlink.h"
#include "billdesign/storedvalues.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <typeinfo>

#include <fmt/format.h>

#include "platform/billdesign/bizmodel.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/enumlist.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/controls.h"
#include "platform/screens/msgbox.h"

namespace platform {

// Finds the detail column that ties a line to its bill: the first one referring to the head's row
// ID, the detail's own row ID excepted. Without a head, or without such a column, the standard
// master ID column is used, and the result is null if the detail lacks that too.
const TQELDBColumnLabel* HeadLinkOf(const TQELDBTableLabel& detail, const TQELDBTableLabel* head) {
    if (head)
        for (const TQELDBColumnLabel& c : detail.GetColumns())
            if (c.RefTableID() == head->TableID() && c.RefColumnID() == bcRwID && c.ColumnID() != bcRwID) return &c;
    return detail.FindColumnLabel(bcMstrID);
}

// A matching ID is not enough, since a table may use it for another column; the name has to agree.
// Null means the table has no such column.
const TQELDBColumnLabel* RowVersionColumn(const TQELDBTableLabel& table) {
    if (const TQELDBColumnLabel* v = table.FindColumnLabel(bcRwVrsn); v && SameText(v->Name(), "RwVrsn")) return v;
    return table.FindColumnLabelByName("RwVrsn");
}


// ---- TBizData -------------------------------------------------------------------------

TBizData::TBizData(const TQELDBTableLabel* master, const TQELDBTableLabel* detail, const TQELDBTableLabel* assist)
    : master_(master), detail_(detail), assist_(assist) {
    // Clear makes the empty head and the snapshot is then taken from it, so a new bill counts as
    // unchanged. In the other order there would be no snapshot, and DataIsChanged would answer
    // true.
    Clear();
    CleanOriginalData();
}

TK8CacheItem& TBizData::DetailItem(int index) const {
    if (!head_ || index < 0 || index >= head_->Count())
        throw EQELException("明细行 " + std::to_string(index) + " 不存在。");
    return head_->ItemAs<TK8CacheItem>(index);
}

// The detail lines go with the old head that holds them. The snapshot stays, so a cleared bill is
// still compared with its former state until CleanOriginalData runs.
void TBizData::Clear() {
    head_ = master_ ? master_->CreateEmptyCacheItem() : nullptr;
    assist_rows_.Clear();
}

void TBizData::ResetDetailData() {
    if (head_) head_->Clear();
}

// Takes ownership. The check compares the table description by address and runs before head_ is
// touched, so a refused row leaves the bill as it was; null gives a fresh empty head.
void TBizData::SetHead(std::unique_ptr<TK8CacheItem> head) {
    if (head && master_ && &head->TableInfo() != &master_->Info())
        throw EQELException(std::string("单据表头不是表 ") + master_->TableName() + " 的数据行。");
    head_ = std::move(head);
    if (!head_ && master_) head_ = master_->CreateEmptyCacheItem();
}

// Hands the old head back, so the caller can keep it or give it to CleanOriginalData for reuse.
std::unique_ptr<TK8CacheItem> TBizData::ReplaceHead(std::unique_ptr<TK8CacheItem> head) {
    std::unique_ptr<TK8CacheItem> old = std::move(head_);
    try {
        SetHead(std::move(head));
    } catch (...) {
        head_ = std::move(old);
        throw;
    }
    return old;
}

std::unique_ptr<TK8CacheItem> TBizData::CloneHead() const {
    if (!head_) return nullptr;
    auto copy = head_->TableLabel().CreateEmptyCacheItem();
    copy->AssignSelfAndSub(*head_);
    return copy;
}

void TBizData::Assign(const TK8CacheItem& sourceHead) {
    if (!head_) throw EQELException("单据没有表头。");
    head_->AssignSelfAndSub(sourceHead);
}

namespace {

// Brings a snapshot of a bill up to date in place: the head and each line
// take the values of the bill's (lines added or dropped as the count
// changed), so saving or reloading a large bill does not allocate and free
// a second copy of every line. False, with the snapshot half done, where a
// line holds lines of its own or is of another class or table than the
// snapshot's: the caller then takes a full copy.
bool RefreshSnapshot(TK8CacheItem& snapshot, const TK8CacheItem& head) {
    if (typeid(snapshot) != typeid(head) || &snapshot.TableInfo() != &head.TableInfo()) return false;
    const auto plainLine = [](const TQELBase* item) {
        const auto* line = AsCacheItem(item);
        return line && line->IsEmpty() ? line : nullptr;
    };
    // Both sides are tested before the first write, so a bill with nested lines is turned down
    // with the snapshot intact.
    for (const TQELBase* item : head)
        if (!plainLine(item)) return false;
    for (const TQELBase* item : snapshot)
        if (!plainLine(item)) return false;
    snapshot.Assign(head);
    // With 5 snapshot lines and 3 in the bill, 3 are assigned and 2 deleted; with 3 and 5, 3 are
    // assigned and 2 cloned.
    const int shared = std::min(snapshot.Count(), head.Count());
    for (int i = 0; i < shared; ++i) {
        TQELBase& to = *snapshot.Items(i);
        const TQELBase& from = *head.Items(i);
        // Found only after earlier lines were written, which is why a false result may leave a mix
        // of old and new.
        if (typeid(to) != typeid(from) ||
            &static_cast<const TQELCacheItem&>(to).TableInfo() != &static_cast<const TQELCacheItem&>(from).TableInfo())
            return false;
        to.Assign(from);
    }
    while (snapshot.Count() > head.Count()) snapshot.Delete(snapshot.Count() - 1);
    for (int i = shared; i < head.Count(); ++i) snapshot.Add(head.Items(i)->Clone());
    return true;
}

}  // namespace

void TBizData::CleanOriginalData() {
    try {
        // False falls through to the full copy, which replaces the half-refreshed snapshot.
        if (head_ && original_ && RefreshSnapshot(*original_, *head_)) return;
    } catch (...) {
        // Out of memory half way: no snapshot rather than a wrong one (the
        // bill then counts as changed), and the full copy tried below.
        original_.reset();
    }
    original_ = CloneHead();
}

void TBizData::CleanOriginalData(std::unique_ptr<TK8CacheItem> replaced) {
    // The replaced head serves only as ready-made storage; the call below overwrites its values.
    // If the snapshot has 1 line and both heads have 500, adopting it saves cloning 499 lines.
    if (replaced && head_ && replaced->Count() == head_->Count() && (!original_ || original_->Count() != head_->Count()))
        original_ = std::move(replaced);
    CleanOriginalData();
}

// Compares with the snapshot by position, so two differing lines that changed places count as a
// change. Without a snapshot the bill counts as changed, and without a head as unchanged.
bool TBizData::DataIsChanged() const {
    if (!head_) return false;
    if (!original_) return true;
    if (!head_->SameValues(*original_)) return true;
    if (head_->Count() != original_->Count()) return true;
    for (int i = 0; i < head_->Count(); ++i)
        if (!head_->ItemAs<TQELCacheItem>(i).SameValues(original_->ItemAs<TQELCacheItem>(i))) return true;
    return false;
}

// ---- what a column can hold ------------------------------------------------------------

namespace {
constexpr double kStoredNumberLimit = 1e15;

std::string ColumnTitle(const TQELDBColumnLabel& column) {
    return *column.Caption() ? column.Caption() : column.Name();
}
}  // namespace

// Returns the message to show, or empty text when the value fits. Only text lengths and the size
// of float and currency values are judged; other types pass.
std::string ColumnValueProblem(const TQELDBColumnLabel& column, const Variant& value) {
    if (value.IsNull()) return {};
    switch (column.DataType()) {
        case dtString:
        case dtFixedString: {
            if (column.Length() == 0) return {};
            // Counted in GBK bytes: a column of length 10 takes five Chinese characters, and a
            // sixth makes 12 bytes and is refused.
            const size_t bytes = gbkLength(value.AsString());
            if (bytes <= size_t(column.Length())) return {};
            return fmt::format("“{}”最多 {} 个字节（一个汉字 2 个字节），输入的内容有 {} 个字节。", ColumnTitle(column),
                               column.Length(), bytes);
        }
        case dtFloat:
        case dtCurrency: {
            double v = 0;
            if (value.Type() == VarType::Text) {
                // Text that is no number passes; only the range is judged here.
                if (!TryStrToFloat(Trim(value.AsString()), v)) return {};
            } else {
                v = value.AsDouble();
            }
            // The limit itself is out: 999999999999999 passes and 1e15 does not, nor do infinity
            // and NaN.
            if (std::isfinite(v) && std::fabs(v) < kStoredNumberLimit) return {};
            return fmt::format("“{}”的值 {} 超出了能保存的范围：绝对值须小于 1,000,000,000,000,000。",
                               ColumnTitle(column), std::isfinite(v) ? fmt::format("{:.0f}", v) : value.AsString());
        }
        default: return {};
    }
}

// Collects all problems rather than stopping at the first. Those of detail and assist rows carry a
// row number counted from 1, worded alike for both; those of the head carry none.
std::vector<std::string> StoredValueProblems(TBizData& data) {
    std::vector<std::string> problems;
    auto check = [&](const TK8CacheItem& row, const std::string& where) {
        const TQELDBTableLabel& label = row.TableLabel();
        for (int c = 0; c < label.ColumnCount(); ++c) {
            const TQELDataType type = label.Columns(c).DataType();
            // Text columns are left out, so an overlong text does not show up in this list.
            if (type != dtFloat && type != dtCurrency) continue;
            if (std::string p = ColumnValueProblem(label.Columns(c), row.GetValue(c)); !p.empty())
                problems.push_back(where + p);
        }
    };
    if (const TK8CacheItem* head = data.GetMasterCacheItem()) check(*head, "");
    for (int i = 0; i < data.DetailCount(); ++i) check(data.DetailItem(i), fmt::format("第 {} 行", i + 1));
    TQELCollection& assist = data.GetAssistCacheItems();
    for (int i = 0; i < assist.Count(); ++i)
        check(assist.ItemAs<TK8CacheItem>(i), fmt::format("第 {} 行", i + 1));
    return problems;
}

// ---- choices ------------------------------------------------------------------------------

namespace {

bool IsDictionaryReference(const TQELDBColumnLabel& column, uint32_t refTable, int16_t refColumn) {
    return refTable == tbl_EnumDict && column.RefDictKind() != 0 && (refColumn == enumID || refColumn == enumCode);
}

// A code table's rows referred to by row ID (not the row's own unit), with no
// column of the reference group showing the row's code or name beside it.
bool IsBareRowReference(const TQELDBColumnLabel& column, uint32_t refTable, int16_t refColumn) {
    if (refTable == 0 || refTable == tbl_EnumDict || refColumn != bcRwID || column.ColumnID() == bcRwID ||
        column.ColumnID() == bcMstrID || column.ColumnID() == bcOrgID || SameText(column.Name(), "OrgID"))
        return false;
    const TQELDBTableLabel* table = TableLabelOfID(refTable);
    if (!table || (table->Kind() != tkCode && table->Kind() != tkBaseDataBill)) return false;
    if (!table->FindColumnLabel(bcCode) && !table->FindColumnLabel(bcName)) return false;
    for (const TQELDBColumnLabel& other : column.Owner().GetColumns()) {
        if (&other == &column || other.RefTableID() != refTable) continue;
        if (other.RefColumnID() != bcCode && other.RefColumnID() != bcName) continue;
        // A code or name column in the same link group already tells the user which row is meant.
        // If group 2 holds both an ID and a name column of the table, the ID column offers no
        // choices.
        if (other.LinkGroup() == column.LinkGroup()) return false;
    }
    return true;
}

bool ChoiceIsNumberType(TQELDataType type) {
    return type == dtInteger || type == dtSmallInt || type == dtLargeInt || type == dtFloat || type == dtCurrency;
}

// The stored value as the choices write it ("195", not "195.0").
std::string ChoiceStoredText(const TQELDBColumnLabel& column, const Variant& value) {
    if (value.IsNull()) return {};
    if (ChoiceIsNumberType(column.DataType())) {
        double d = 0;
        // Whole numbers lose their fraction text, 1.5 stays as written, and the 1e15 bound keeps
        // the cast to int64_t in range.
        if (TryStrToFloat(Trim(value.AsString()), d) && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return std::to_string(int64_t(d));
    }
    return Trim(value.AsString());
}

bool ChoiceIsNoValue(const TQELDBColumnLabel& column, const std::string& stored) {
    // In a text column 0 is a value like another; in a number column it means nothing chosen.
    return stored.empty() || (ChoiceIsNumberType(column.DataType()) && stored == "0");
}

std::string ChoiceRowText(TK8CacheItem& row, int16_t column) {
    auto f = row.FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() ? Trim(f.AsString()) : std::string();
}

bool ChoiceRowOff(TK8CacheItem& row, const char* name) {
    auto f = row.FindField(name);
    // Only an explicit false switches a row off; a missing column or a null leaves it on.
    return f.Item() && !f.IsNull() && !f.AsBoolean();
}

std::string ChoiceFieldCaption(const TQELDBColumnLabel& column) {
    const std::string caption = Trim(column.Caption());
    return caption.empty() ? column.Name() : caption;
}

}  // namespace

bool ColumnTakesChoices(const TQELDBColumnLabel& column, uint32_t refTable, int16_t refColumn) {
    return IsDictionaryReference(column, refTable, refColumn) || IsBareRowReference(column, refTable, refColumn);
}
bool ColumnTakesChoices(const TQELDBColumnLabel& column) {
    return ColumnTakesChoices(column, column.RefTableID(), column.RefColumnID());
}

// Lists what the column can hold: the value to store, the code and the caption. The list is empty
// without a UI context, for columns that take no choices and when the table cannot be read;
// ChoiceValueOf then takes typed text as it stands.
std::vector<TColumnChoice> ColumnChoices(const TQELDBColumnLabel& column, uint32_t refTable, int16_t refColumn) {
    std::vector<TColumnChoice> out;
    TK8UIContext* context = FindCurrentUIContext();
    if (!context || !ColumnTakesChoices(column, refTable, refColumn)) return out;
    try {
        TBaseDataProvider& provider = context->GetBaseDataProvider(refTable);
        if (refTable == tbl_EnumDict) {
            const int32_t kind = column.RefDictKind();
            std::set<int64_t> listed;
            for (int i = 0; i < provider.Count(); ++i) {
                TK8CacheItem& row = provider.Items(i);
                if (row.FieldByColumnID(enumFamily).AsInteger() != kind) continue;
                const int64_t id = row.FieldByColumnID(enumID).AsInt64();
                std::string code = ChoiceRowText(row, enumCode);
                if (code.empty()) code = std::to_string(id);
                // Remembered so that the built-in entries added below do not repeat those of the
                // dictionary.
                listed.insert(id);
                // The stored value follows the referenced column: entry 3 coded A gives 3 for an
                // ID column and A for a code column.
                out.push_back({refColumn == enumID ? std::to_string(id) : code, code, ChoiceRowText(row, enumValue)});
            }
            // The module's own entries the installation's dictionary lacks.
            for (const TK8EnumItem& item : DefaultEnumItems(kind))
                if (!listed.count(item.ID) && refColumn == enumID)
                    out.push_back({std::to_string(item.ID), std::to_string(item.ID), item.Caption});
            if (refColumn == enumCode)
                for (const TK8CodedEnumItem& item : DefaultCodedEnumItems(kind))
                    if (std::none_of(out.begin(), out.end(), [&](const TColumnChoice& c) { return c.Code == item.Code; }))
                        out.push_back({item.Code, item.Code, item.Caption});
            return out;
        }
        for (int i = 0; i < provider.Count(); ++i) {
            TK8CacheItem& row = provider.Items(i);
            // Categories and rows switched off are not offered for new input, yet ChoiceCaptionOf
            // does not filter them, so bills that already hold such a row can still show its name.
            if (provider.IsCategory(row) || ChoiceRowOff(row, "StartFlag") || ChoiceRowOff(row, "IsSelectable")) continue;
            out.push_back({std::to_string(row.FieldByColumnID(bcRwID).AsInt64()), ChoiceRowText(row, bcCode),
                           ChoiceRowText(row, bcName)});
        }
    } catch (const EQELException&) {
        out.clear();  // a table this database does not hold: no list
    }
    return out;
}
std::vector<TColumnChoice> ColumnChoices(const TQELDBColumnLabel& column) {
    return ColumnChoices(column, column.RefTableID(), column.RefColumnID());
}

// The counterpart of ChoiceValueOf, from stored value to caption. The installation's table is
// asked first, then the built-in entries; failing both, the stored text itself is given, so an
// unknown value stays visible.
std::string ChoiceCaptionOf(const TQELDBColumnLabel& column, uint32_t refTable, int16_t refColumn,
                            const Variant& value) {
    const std::string stored = ChoiceStoredText(column, value);
    // 0 chooses nothing, save in a dictionary held by its codes that has an
    // entry coded 0 (现金科目 of the cash-flow attributes).
    const bool none = ChoiceIsNoValue(column, stored);
    const bool codedZero = none && !stored.empty() && refTable == tbl_EnumDict && refColumn == enumCode;
    if (none && !codedZero) return {};
    // A dictionary the module keeps in its code: the caption of the code,
    // unless the installation's dictionary renames it (read below).
    std::string coded;
    if (IsDictionaryReference(column, refTable, refColumn) && refColumn == enumCode)
        for (const TK8CodedEnumItem& item : DefaultCodedEnumItems(column.RefDictKind()))
            if (item.Code == stored) coded = item.Caption;
    TK8UIContext* context = FindCurrentUIContext();
    if (!context || !ColumnTakesChoices(column, refTable, refColumn))
        return !coded.empty() ? coded : none ? std::string() : stored;
    try {
        TBaseDataProvider& provider = context->GetBaseDataProvider(refTable);
        if (codedZero) {
            const int32_t kind = column.RefDictKind();
            for (int i = 0; i < provider.Count(); ++i) {
                TK8CacheItem& row = provider.Items(i);
                if (row.FieldByColumnID(enumFamily).AsInteger() == kind && ChoiceRowText(row, enumCode) == stored)
                    return ChoiceRowText(row, enumValue);
            }
            // Empty when no entry is coded 0, so a zero that chooses nothing is not shown as 0.
            return coded;
        }
        if (refTable == tbl_EnumDict) {
            const int32_t kind = column.RefDictKind();
            if (refColumn == enumID) {
                int64_t id = 0;
                if (!TryStrToInt64(stored, id)) return stored;
                // The row ID alone could hit an entry of another kind, so the kind is compared
                // before its caption is used.
                if (TK8CacheItem* row = provider.FindByRwID(id))
                    if (row->FieldByColumnID(enumFamily).AsInteger() == kind) return ChoiceRowText(*row, enumValue);
                if (auto item = GetDefaultEnumItemByID(int32_t(id)); item && item->Kind == kind) return item->Caption;
                return stored;
            }
            for (int i = 0; i < provider.Count(); ++i) {
                TK8CacheItem& row = provider.Items(i);
                if (row.FieldByColumnID(enumFamily).AsInteger() == kind && ChoiceRowText(row, enumCode) == stored)
                    return ChoiceRowText(row, enumValue);
            }
            return coded.empty() ? stored : coded;
        }
        int64_t id = 0;
        if (!TryStrToInt64(stored, id)) return stored;
        if (id < 0) return {};  // -1: a reference not filled in, as 0
        if (TK8CacheItem* row = provider.FindByRwID(id)) {
            const std::string name = ChoiceRowText(*row, bcName);
            return name.empty() ? ChoiceRowText(*row, bcCode) : name;
        }
    } catch (const EQELException&) {
    }
    // Reached when the row is not found or the table could not be read.
    if (!coded.empty()) return coded;
    return none ? std::string() : stored;
}
std::string ChoiceCaptionOf(const TQELDBColumnLabel& column, const Variant& value) {
    return ChoiceCaptionOf(column, column.RefTableID(), column.RefColumnID(), value);
}

// Turns typed text into the value to store. Captions are tried first, then codes, then the stored
// value itself or code and caption with a space between. With an entry coded 01 and named Cash,
// the texts Cash, 01 and 01 Cash all give its value. Text that matches nothing raises with a list
// of choices.
std::string ChoiceValueOf(const TQELDBColumnLabel& column, uint32_t refTable, int16_t refColumn,
                          const std::string& text) {
    const std::string typed = Trim(text);
    // Emptying a number column stores 0, which ChoiceIsNoValue reads as nothing chosen.
    if (typed.empty()) return ChoiceIsNumberType(column.DataType()) ? "0" : "";
    const std::vector<TColumnChoice> choices = ColumnChoices(column, refTable, refColumn);
    if (choices.empty()) return typed;  // nothing to choose from: taken as typed
    std::vector<const TColumnChoice*> byCaption;
    for (const TColumnChoice& c : choices) {
        if (c.Caption == typed) byCaption.push_back(&c);
    }
    if (byCaption.size() == 1) return byCaption.front()->Value;
    // An ambiguous caption is refused before the codes are tried; entries 09 and 19 sharing a
    // caption give a message listing both codes.
    if (byCaption.size() > 1) {
        std::string codes;
        for (const auto* c : byCaption) codes += (codes.empty() ? "" : "、") + c->Code;
        throw EQELException(fmt::format("“{}”有多项名为“{}”（编码 {}），请输入编码。", ChoiceFieldCaption(column), typed,
                                        codes));
    }
    // Codes go before stored values: if one entry has code 12 and another has value 12, typing 12
    // picks the entry coded 12.
    for (const TColumnChoice& c : choices)
        if (!c.Code.empty() && c.Code == typed) return c.Value;
    for (const TColumnChoice& c : choices)
        if (c.Value == typed || (!c.Code.empty() && c.Code + " " + c.Caption == typed)) return c.Value;
    std::string list;
    const size_t shown = std::min<size_t>(choices.size(), 30);
    for (size_t i = 0; i < shown; ++i)
        list += (list.empty() ? "" : "、") + (choices[i].Caption.empty() ? choices[i].Code : choices[i].Caption);
    if (choices.size() > shown) list += fmt::format(" 等 {} 项", choices.size());
    throw EQELException(fmt::format("“{}”没有“{}”这一项；可选：{}。", ChoiceFieldCaption(column), typed, list));
}
std::string ChoiceValueOf(const TQELDBColumnLabel& column, const std::string& text) {
    return ChoiceValueOf(column, column.RefTableID(), column.RefColumnID(), text);
}

// ---- TK8CtrlColumnSet -------------------------------------------------------------------

// One change of the bill through a column set: the model records the undo
// step at the outermost one (writes by the change's events are part of it).
struct TChangeStep {
    TBizModel* model;
    explicit TChangeStep(TBizModel* m) : model(m) {
        if (model) model->BeginChangeStep();
    }
    // Runs on an exception too, so a step that was begun is also ended.
    ~TChangeStep() {
        if (model) model->EndChangeStep();
    }
    TChangeStep(const TChangeStep&) = delete;
    TChangeStep& operator=(const TChangeStep&) = delete;
};

// The reference and data type are copied from the label, so that SetReference and SetDataType can
// change them for this set without touching the label.
TK8CtrlColumnSet::TK8CtrlColumnSet(TK8CtrlColumnSets& owner, const TQELDBColumnLabel& column)
    : owner_(&owner), column_(&column), refTable_(column.RefTableID()), refColumn_(column.RefColumnID()),
      dataType_(column.DataType()) {
    MaxLength = column.DataType() == dtString || column.DataType() == dtFixedString ? column.Length() : 0;
    // Row ID and master ID are not demanded from the user, even where the label flags them as
    // required.
    required_ = column.HasFlag(cfRequired) && !column.HasFlag(cfRowID) && column.ColumnID() != bcRwID &&
                column.ColumnID() != bcMstrID;
}

void TK8CtrlColumnSet::SetOptions(uint32_t options) {
    options_ = options;
    Rebind();
}
void TK8CtrlColumnSet::SetEnabled(bool enabled) { SetOptions(enabled ? options_ & ~ccoReadOnly : options_ | ccoReadOnly); }
void TK8CtrlColumnSet::SetVisible(bool visible) { SetOptions(visible ? options_ & ~ccoHidden : options_ | ccoHidden); }
void TK8CtrlColumnSet::SetReference(uint32_t tableID, int16_t columnID) {
    refTable_ = tableID;
    refColumn_ = columnID;
    Rebind();
}
// Uses the set's own reference, which SetReference may have changed from the label's.
bool TK8CtrlColumnSet::TakesChoices() const {
    return !IsPickList() && ColumnTakesChoices(*column_, refTable_, refColumn_);
}
std::vector<TColumnChoice> TK8CtrlColumnSet::Choices() const {
    return IsPickList() ? std::vector<TColumnChoice>{} : ColumnChoices(*column_, refTable_, refColumn_);
}
void TK8CtrlColumnSet::SetDataType(TQELDataType type) {
    dataType_ = type;
    Rebind();
}
void TK8CtrlColumnSet::Rebind() {
    ++binds_;
    Changed = true;
}

void TK8CtrlColumnSet::SetFocus() {
    // Clears all sets of the table first, so that only this one is active afterwards.
    for (int i = 0; i < owner_->Count(); ++i) owner_->Items(i).Active = false;
    Active = true;
}

// Looked up from the current row on each call, so it follows LocateIndex and rebinding. It raises
// when there is no current row, and Value and DisplayText raise with it.
TQELPrmtrObjFld TK8CtrlColumnSet::Field() const {
    TK8CacheItem* row = owner_->CurrentItem();
    if (!row) throw EQELException(std::string("字段 ") + FieldName() + " 没有当前行。");
    return row->FieldByColumnID(ColumnID());
}

Variant TK8CtrlColumnSet::Value() const { return Field().AsVariant(); }

std::string TK8CtrlColumnSet::DisplayText() const {
    // The empty date of the stored rows (day 0) shows empty, as it was entered.
    // (A column shown as a date or amount may keep its value as text.)
    if (dataType_ == dtDateTime) {
        const Variant value = Field().AsVariant();
        // A date kept as text is not tested against 0, as its text need not convert to a number.
        if (value.IsNull() || (value.Type() != VarType::Text && value.AsDouble() == 0)) return {};
    }
    std::string text = TakesChoices() ? ChoiceCaptionOf(*column_, refTable_, refColumn_, Field().AsVariant())
                                      : Field().AsString();
    // An amount too large or too small for the plain float text is shown in
    // its column's decimals, never in scientific notation ("1E15").
    if ((dataType_ == dtFloat || dataType_ == dtCurrency) && column_->Decimals() > 0 &&
        text.find_first_of("eE") != std::string::npos) {
        double value = 0;
        // With 2 decimals, 1E15 becomes 1000000000000000.00.
        if (TryStrToFloat(text, value) && std::isfinite(value)) text = fmt::format("{:.{}f}", SimpleRoundTo(value, -column_->Decimals()), column_->Decimals());
    }
    auto* self = const_cast<TK8CtrlColumnSet*>(this);
    // The model is asked first; the monitor's handlers run only if it left the text unhandled. The
    // 0 passed on goes with display, where SetValueText passes 1 for input.
    bool handled = false;
    if (TBizModel* m = owner_->Model()) m->CCSValueFormatEvent(owner_->TableID(), *self, 0, text, handled);
    if (!handled) owner_->GetDataMonitor().RunFormat(*self, text, false);
    return text;
}

namespace {

// Writes a field of the row (write), then runs the change events. A value
// the bill refuses as it changes (its events raise) does not stay in the
// record a save writes: the field holds what it held.
void ChangeCellField(TK8CtrlColumnSet& cs, TK8CtrlColumnSets& owner, const std::function<void()>& write) {
    TBizModel* m = owner.Model();
    // Opened before the write and closed on leaving, so putting the old value back also falls
    // inside the step.
    TChangeStep step(m);
    // Kept apart from the value, so that a null is restored by Clear rather than written back as a
    // value.
    const bool wasNull = cs.Field().IsNull();
    const Variant before = cs.Field().AsVariant();
    const bool changedBefore = cs.Changed;
    try {
        // The field holds the new value before the events run, so handlers read the new state;
        // FieldValueChangedEvent comes last, after the monitor's handlers may have made changes of
        // their own.
        write();
        cs.Changed = true;
        if (m) m->CCSValueChangeEvent(owner.TableID(), cs);
        owner.GetDataMonitor().RunValueChange(cs);
        if (m) m->FieldValueChangedEvent(owner, cs);
    } catch (...) {
        try {
            if (wasNull) cs.Field().Clear();
            else cs.Field().SetAsVariant(before);
            cs.Changed = changedBefore;
        } catch (const std::exception&) {  // the handler took the row itself away: nothing to put back
        }
        throw;
    }
}

}  // namespace

// Takes text as typed. False means the column is read-only or a changing event refused it; a text
// that matches no choice or does not fit the column raises instead. The steps build on each other:
// the number tests need the separators gone, and the changing event sees the final text.
bool TK8CtrlColumnSet::SetValueText(std::string text) {
    if (ReadOnly()) return false;
    TBizModel* m = owner_->Model();
    bool handled = false;
    if (m) m->CCSValueFormatEvent(owner_->TableID(), *this, 1, text, handled);
    if (!handled) owner_->GetDataMonitor().RunFormat(*this, text, true);
    // A choice is typed by its caption or code.
    if (TakesChoices()) text = ChoiceValueOf(*column_, refTable_, refColumn_, text);
    // A number is typed as bills show numbers: thousands separators go.
    if (dataType_ == dtFloat || dataType_ == dtCurrency || dataType_ == dtInteger || dataType_ == dtSmallInt ||
        dataType_ == dtLargeInt)
        text = StringReplace(Trim(text), ",", "", rfReplaceAll);
    // An amount keeps the decimals of its column, rounded as the grids' amount texts are.
    // A value past the range that prints exactly (1e15) goes on as typed, so
    // that its conversion says it is too large.
    double typed = 0;
    // With 2 decimals, 1,234.567 has become 1234.567 above and is kept as 1234.57.
    if ((dataType_ == dtFloat || dataType_ == dtCurrency) && column_->Decimals() > 0 && IsValidNumberStr(text) &&
        TryStrToFloat(FormatFloatStr(text), typed) && std::fabs(typed) < 1e15)
        text = FormatNumStrValue(text, column_->Decimals());
    // A text longer than its column, or a number beyond what the store
    // keeps, is refused as typed, naming the field.
    // (An amount past its type's range is refused by its conversion.)
    if (dataType_ == dtString || dataType_ == dtFixedString || (dataType_ == dtFloat && IsValidNumberStr(text)))
        if (std::string problem = ColumnValueProblem(*column_, Variant(text)); !problem.empty())
            throw EQELException(problem);
    bool refuse = false;
    // The last chance to refuse before the write: the field still holds its old value, so nothing
    // has to be put back.
    if (m) m->CCSValueChangingEvent(owner_->TableID(), *this, text, refuse);
    if (refuse) return false;
    // An emptied date holds no value rather than day 0 (1899-12-30).
    if (dataType_ == dtDateTime && Trim(text).empty()) ChangeCellField(*this, *owner_, [this] { Field().Clear(); });
    else ChangeCellField(*this, *owner_, [this, &text] { Field().SetAsString(text); });
    return true;
}

// Skips the read-only test, formats, rounding and length checks that typed text goes through, but
// still runs the change events with their rollback.
void TK8CtrlColumnSet::SetValue(const Variant& value) {
    ChangeCellField(*this, *owner_, [this, &value] { Field().SetAsVariant(value); });
}

// ---- lookups and the data monitor ---------------------------------------------------------

int TDataMonitor::add(Entry e) {
    e.Handle = next_++;
    entries_.push_back(std::move(e));
    return entries_.back().Handle;
}
// The second number is the kind the Run methods filter by, and must match the slot the handler is
// put in: 0 before lookup, 1 after lookup, 2 value change, 3 format, 4 unformat.
int TDataMonitor::RegisterBeforeLookup(BeforeLookup h) { return add(Entry{0, 0, std::move(h), {}, {}, {}}); }
int TDataMonitor::RegisterAfterLookup(AfterLookup h) { return add(Entry{0, 1, {}, std::move(h), {}, {}}); }
int TDataMonitor::RegisterValueChange(ValueChange h) { return add(Entry{0, 2, {}, {}, std::move(h), {}}); }
int TDataMonitor::RegisterFormat(Format h) { return add(Entry{0, 3, {}, {}, {}, std::move(h)}); }
int TDataMonitor::RegisterUnformat(Format h) { return add(Entry{0, 4, {}, {}, {}, std::move(h)}); }
void TDataMonitor::Unregister(int handle) {
    std::erase_if(entries_, [handle](const Entry& e) { return e.Handle == handle; });
}

bool TDataMonitor::RunBeforeLookup(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom) {
    // A handler that turns goOn off does not stop the ones after it, and a later one can turn it
    // on again.
    bool goOn = true;
    const auto copy = entries_;  // a handler may unregister
    for (const auto& e : copy)
        if (e.Kind == 0) e.Before(cs, atom, goOn);
    return goOn;
}
void TDataMonitor::RunAfterLookup(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom) {
    const auto copy = entries_;
    for (const auto& e : copy)
        if (e.Kind == 1) e.After(cs, atom);
}
void TDataMonitor::RunValueChange(TK8CtrlColumnSet& cs) {
    const auto copy = entries_;
    for (const auto& e : copy)
        if (e.Kind == 2) e.Change(cs);
}
void TDataMonitor::RunFormat(TK8CtrlColumnSet& cs, std::string& text, bool unformat) {
    bool handled = false;
    // Goes over the live list, unlike the other runs, so a format handler must not register or
    // unregister. The first one to set handled ends the search.
    for (const auto& e : entries_)
        if (e.Kind == (unformat ? 4 : 3)) {
            e.Fmt(cs, text, handled);
            if (handled) break;
        }
}

// ---- TK8CtrlColumnSets ------------------------------------------------------------------

TK8CtrlColumnSets::TK8CtrlColumnSets(TBizModel* model, int table, const TQELDBTableLabel& label)
    : model_(model), table_(table), label_(&label), visitor_(label.Info()) {
    // One set per label column, in label order. Each is held by pointer, so its address stays the
    // same while the vector grows.
    for (const auto& c : label.GetColumns()) sets_.push_back(std::make_unique<TK8CtrlColumnSet>(*this, c));
}

// Borrows the rows, which must outlive the binding. A single row takes precedence over the list.
// The first row becomes current without the index events that LocateIndex would run.
void TK8CtrlColumnSets::Bind(TQELCollection* rows, TK8CacheItem* single) {
    rows_ = rows;
    single_ = single;
    SetIndexSilently(RowCount() > 0 ? 0 : -1);
    LoadBoundControls();
}

int TK8CtrlColumnSets::RowCount() const {
    if (single_) return 1;
    return rows_ ? rows_->Count() : 0;
}

TK8CacheItem* TK8CtrlColumnSets::CurrentItem() const {
    if (index_ < 0) return nullptr;
    if (single_) return single_;
    if (!rows_ || index_ >= rows_->Count()) return nullptr;
    return &rows_->ItemAs<TK8CacheItem>(index_);
}

void TK8CtrlColumnSets::SetIndexSilently(int index) {
    index_ = (index >= 0 && index < RowCount()) ? index : -1;
    // The visitor has to follow the index, or FindField and FieldByName would go on reading the
    // former row.
    visitor_.SetOrgItem(CurrentItem());
}

// Moves to a row and runs the events. An index of -1 is allowed and leaves no current row. The
// model can refuse before the move and hears of it afterwards; staying on the same row succeeds
// without events.
bool TK8CtrlColumnSets::LocateIndex(int index) {
    if (index < -1 || index >= RowCount()) return false;
    if (index == index_) return true;
    bool refuse = false;
    if (model_) model_->CCSDataIndexChangingEvent(TableID(), *this, index, 0, refuse);
    if (refuse) return false;
    SetIndexSilently(index);
    if (model_) model_->CCSDataIndexChangeEvent(TableID(), *this, index);
    return true;
}

TK8CtrlColumnSet* TK8CtrlColumnSets::FindColumnSet(int16_t columnID) {
    for (auto& s : sets_)
        if (s->ColumnID() == columnID) return s.get();
    return nullptr;
}
TK8CtrlColumnSet* TK8CtrlColumnSets::FindColumnSet(std::string_view name) {
    for (auto& s : sets_)
        if (SameText(s->FieldName(), name)) return s.get();
    return nullptr;
}
TQELPrmtrObjFld* TK8CtrlColumnSets::FindField(int16_t columnID) {
    return visitor_.GetOrgItem() ? visitor_.FindFieldByColumnID(columnID) : nullptr;
}
TQELPrmtrObjFld* TK8CtrlColumnSets::FindField(std::string_view name) {
    return visitor_.GetOrgItem() ? visitor_.FindField(name) : nullptr;
}
TQELPrmtrObjFld& TK8CtrlColumnSets::FieldByName(std::string_view name) {
    if (!visitor_.GetOrgItem())
        throw EQELException(std::string("表 ") + label_->TableName() + " 没有当前行。");
    return visitor_.GetField(name);
}
TQELPrmtrObjFld& TK8CtrlColumnSets::FieldByColumnID(int16_t columnID) {
    if (!visitor_.GetOrgItem())
        throw EQELException(std::string("表 ") + label_->TableName() + " 没有当前行。");
    return visitor_.FieldByColumnID(columnID);
}

namespace {
bool EndsWithNoCase(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && SameText(s.substr(s.size() - tail.size()), tail);
}
}  // namespace

// Gives the first column of the link group that refers to a code or whose name ends in Code. Group
// 0 stands for no group and gives null.
TK8CtrlColumnSet* TK8CtrlColumnSets::CodePart(uint8_t linkGroup) {
    for (auto& s : sets_)
        if (linkGroup && s->LinkGroup() == linkGroup && (s->ColumnLabel().RefColumnID() == bcCode ||
                                                         EndsWithNoCase(s->FieldName(), "Code")))
            return s.get();
    return nullptr;
}
TK8CtrlColumnSet* TK8CtrlColumnSets::NamePart(uint8_t linkGroup) {
    for (auto& s : sets_)
        if (linkGroup && s->LinkGroup() == linkGroup && (s->ColumnLabel().RefColumnID() == bcName ||
                                                         EndsWithNoCase(s->FieldName(), "Name")))
            return s.get();
    return nullptr;
}

// The columns a pick on cs fills: cs and the columns of its reference
// group (same link group, same referenced table, a referenced column). A
// column outside any group is grouped with the other ungrouped columns
// referring to the same table, when no other ungrouped column refers to the
// same column of it (one reference of the table in the row: its ID, code and
// name columns).
namespace {
bool InReferenceGroup(TK8CtrlColumnSets& sets, const TK8CtrlColumnSet& cs, const TK8CtrlColumnSet& s) {
    if (&s == &cs) return true;
    if (cs.RefTableID() == 0 || s.RefTableID() != cs.RefTableID() || s.RefColumnID() == 0) return false;
    if (cs.LinkGroup() != 0) return s.LinkGroup() == cs.LinkGroup();
    if (s.LinkGroup() != 0) return false;
    // With ungrouped BuyerID and SellerID both pointing at the same table's row ID, a shared name
    // column could belong to either, so a pick on BuyerID fills BuyerID only.
    for (int i = 0; i < sets.Count(); ++i) {
        const TK8CtrlColumnSet& other = sets.Items(i);
        if (&other != &cs && other.LinkGroup() == 0 && other.RefTableID() == cs.RefTableID() &&
            other.RefColumnID() == cs.RefColumnID())
            return false;  // two references of the table: which one is not known
    }
    return true;
}
}  // namespace

bool TK8CtrlColumnSets::QueryRefData(TK8CtrlColumnSet& cs, std::vector<TK8CacheItem*> offered, const Picker& picker,
                                     bool listLookup) {
    // A lookup runs in four stages: the before events, which may refuse it, then the picker, then
    // the write, then the after events. The atom carries the offer and the result through all of
    // them.
    TBaseDataVisualAtom atom(cs.RefTableID());
    atom.ColumnSet = &cs;
    atom.ListLookup = listLookup;
    // A dictionary column offers the entries of its kind only.
    if (cs.RefTableID() == tbl_EnumDict && cs.ColumnLabel().RefDictKind() != 0)
        std::erase_if(offered, [&](TK8CacheItem* row) {
            return !row || row->FieldByColumnID(enumFamily).AsInteger() != cs.ColumnLabel().RefDictKind();
        });
    atom.SetOffered(std::move(offered));
    bool accept = true;
    if (model_) model_->CCSBeforeQueryRefData(TableID(), cs, atom, accept);
    TCustomFieldTracer* tracer = model_ ? model_->FieldTracer() : nullptr;
    if (accept && tracer && table_ == 0) tracer->MasterCCSBeforeQueryRefData(cs, atom, accept);
    if (accept && tracer && table_ == 1) tracer->DetailCCSBeforeQueryRefData(cs, atom, accept);
    if (accept) accept = monitor_.RunBeforeLookup(cs, atom);
    if (accept) {
        ++lookupsRun_;
        // The picker gets the rows from the atom, not the list passed in, as the before events may
        // have changed the offer. No picker counts as nothing picked.
        const std::vector<TK8CacheItem*> picked = picker ? picker(atom.OfferedRows()) : std::vector<TK8CacheItem*>{};
        for (auto* row : picked)
            if (row) atom.AddRow(*row);
        atom.ResultCode = atom.RowCount() > 0 ? brConfirmed : brCancelled;
        if (atom.ResultCode == brConfirmed && cs.RefColumnID() != 0) {
            TK8CacheItem* row = atom.CacheItem();
            // The other columns of the reference as they were before the
            // pick: what the model writes while hearing the pick is its own.
            std::vector<std::pair<TK8CtrlColumnSet*, Variant>> before;
            for (auto& s : sets_)
                if (s.get() != &cs && InReferenceGroup(*this, cs, *s)) before.emplace_back(s.get(), s->Value());
            auto f = row->FindFieldByColumnID(cs.RefColumnID());
            // Written first, so the model's reaction to it is in place when the loop below tells
            // its changes from old values.
            if (f.Item()) cs.SetValue(f.AsVariant());
            // The pick fills every column of the reference (its ID, code and
            // name) that the row carries, where the model did not write it:
            // an earlier pick's ID or name never stays beside the new code.
            for (auto& [s, was] : before) {
                auto value = row->FindFieldByColumnID(s->RefColumnID());
                if (!value.Item() || value.IsNull()) continue;
                const Variant now = s->Value();
                const bool empty = now.IsNull() || Trim(now.AsString()).empty() || now.AsString() == "0";
                // If the name was Old before the pick and is now Custom, the model wrote it and it
                // stays; if it is still Old, it is replaced. An empty or 0 value is filled in
                // either case.
                const bool modelWrote = !(now.AsString() == was.AsString() && now.IsNull() == was.IsNull());
                if (empty || !modelWrote) s->SetValue(value.AsVariant());
            }
        }
    }
    // The after events run for a refused or cancelled lookup as well, so hearers have to look at
    // ResultCode.
    if (model_) model_->CCSAfterQueryRefData(TableID(), cs, atom);
    if (tracer && table_ == 0) tracer->MasterCCSAfterQueryRefData(cs, atom);
    if (tracer && table_ == 1) tracer->DetailCCSAfterQueryRefData(cs, atom);
    monitor_.RunAfterLookup(cs, atom);
    return atom.ResultCode == brConfirmed;
}

void TK8CtrlColumnSets::Refresh() {
    // Nothing is refreshed or counted while noPaint_ is above 0.
    if (noPaint_ > 0) return;
    ++refreshes_;
    // After deletions the last row becomes current: index 4 with 3 rows left gives 2, and with
    // none left -1. Setting it also renews the visitor's row.
    SetIndexSilently(index_ >= RowCount() ? RowCount() - 1 : index_);
    LoadBoundControls();
}

// ---- bound edits ------------------------------------------------------------------------

void TK8CtrlColumnSets::BindColumnSet(TButtonEdit& edit, int16_t columnID, uint32_t options,
                                      uint32_t lookupOptions, int16_t displayColumnID) {
    TK8CtrlColumnSet* cs = FindColumnSet(columnID);
    // Checked before the binding is stored, since the handlers and LoadBoundControls use the found
    // sets without testing for null.
    if (!cs || (displayColumnID && !FindColumnSet(displayColumnID)))
        throw EQELException(fmt::format("表 {} 没有列 {}。", label_->TableName(),
                                        cs ? displayColumnID : columnID));
    const bool lookup = (lookupOptions & cloRefLookup) != 0;
    if (lookup && cs->RefTableID() == 0)
        throw EQELException(fmt::format("表 {} 的列 {} 没有引用的表。", label_->TableName(), columnID));
    bindings_.push_back({&edit, columnID, options, lookupOptions, displayColumnID});
    // The edit may live longer than these sets, so its handlers test this token before they use
    // the captured pointer.
    const std::weak_ptr<int> alive = alive_;
    const bool categories = (lookupOptions & cloCategories) != 0;
    if (lookup) {
        edit.OnButtonClick = [this, alive, columnID, categories](TComponent&) {
            if (!alive.expired()) PickReference(*FindColumnSet(columnID), categories);
        };
        edit.OnTextEntered = [this, alive, columnID, categories](TButtonEdit&, const std::string& text) {
            if (!alive.expired()) EnterReferenceCode(*FindColumnSet(columnID), text, categories);
        };
    } else {
        edit.OnTextEntered = [this, alive, columnID](TButtonEdit&, const std::string& text) {
            if (alive.expired()) return;
            FindColumnSet(columnID)->SetValueText(text);
            // Brings the edit back to what the row holds: the value as rounded or formatted, or
            // the old one where SetValueText answered false.
            LoadBoundControls();
        };
    }
    LoadBoundControls();
}

void TK8CtrlColumnSets::LoadBoundControls() {
    const bool hasRow = CurrentItem() != nullptr;
    for (const auto& b : bindings_) {
        // DisplayText raises without a current row, so the edits are blanked instead.
        b.Edit->SetText(hasRow ? FindColumnSet(b.ColumnID)->DisplayText() : std::string());
        if (b.DisplayColumnID)
            b.Edit->SetCaption(hasRow ? FindColumnSet(b.DisplayColumnID)->DisplayText() : std::string());
    }
}


// Writes the reference group of cs from the row. A null row, or a column the row lacks, writes
// null, so no part of a former reference remains. Each write runs the change events.
void TK8CtrlColumnSets::FillReference(TK8CtrlColumnSet& cs, TK8CacheItem* row) {
    for (auto& s : sets_) {
        if (!InReferenceGroup(*this, cs, *s)) continue;
        Variant value;
        if (row) {
            auto f = row->FindFieldByColumnID(s->RefColumnID());
            if (f.Item()) value = f.AsVariant();
        }
        s->SetValue(value);
    }
}

// Lets the user pick a row through QueryRefData, offering categories only on request, and reloads
// the edits even after a cancelled pick. True means a row was confirmed.
bool TK8CtrlColumnSets::PickReference(TK8CtrlColumnSet& cs, bool categories) {
    const uint32_t table = cs.RefTableID();
    TBaseDataProvider& provider = CurrentUIContext().GetBaseDataProvider(table);
    std::vector<TK8CacheItem*> offered;
    for (int i = 0; i < provider.Count(); ++i)
        if (categories || !provider.IsCategory(provider.Items(i))) offered.push_back(&provider.Items(i));
    // The picker answers copies: the offered row with the picked identifier is the one chosen.
    TK8CacheItem* chosen = nullptr;
    const bool picked = QueryRefData(cs, std::move(offered), [&](const std::vector<TK8CacheItem*>& rows) {
        TBaseDataVisualAtom pick(table);
        pick.ColumnSet = &cs;
        pick.SetOffered(rows);
        DoFilterObject(pick, 1);
        std::vector<TK8CacheItem*> out;
        if (pick.ResultCode != brConfirmed || !pick.CacheItem()) return out;
        const int64_t id = pick.CacheItem()->FieldByColumnID(bcRwID).AsInt64();
        for (auto* row : rows)
            if (row->FieldByColumnID(bcRwID).AsInt64() == id) {
                chosen = row;
                out.push_back(row);
                break;
            }
        return out;
    });
    // QueryRefData fills the group but skips nulls; this second pass clears the columns for which
    // the chosen row has no value.
    if (picked && chosen) FillReference(cs, chosen);
    LoadBoundControls();
    return picked;
}

// Entered text leads straight to a row and FillReference, without the lookup events of
// QueryRefData. Empty text clears the reference.
void TK8CtrlColumnSets::EnterReferenceCode(TK8CtrlColumnSet& cs, const std::string& text, bool categories) {
    const std::string code = Trim(text);
    if (code.empty()) {
        FillReference(cs, nullptr);
        LoadBoundControls();
        return;
    }
    TBaseDataProvider& provider = CurrentUIContext().GetBaseDataProvider(cs.RefTableID());
    // The code is tried first and names are searched only if it finds nothing, so a code beats an
    // equal name.
    TK8CacheItem* row = provider.FindByColumn(cs.RefColumnID(), Variant(code));
    // A person names the item by its code or by its name: a name is taken
    // when one item bears it, and refused naming the codes when several do.
    if (!row && cs.RefColumnID() == bcCode && provider.Label().FindColumnLabel(bcName)) {
        std::vector<TK8CacheItem*> named;
        for (int i = 0; i < provider.Count(); ++i)
            if (Trim(provider.Items(i).FieldByColumnID(bcName).AsString()) == code) named.push_back(&provider.Items(i));
        if (named.size() > 1) {
            std::string codes;
            for (auto* r : named) codes += (codes.empty() ? "" : "、") + Trim(r->FieldByColumnID(bcCode).AsString());
            K8MsgHint(fmt::format("{}中有 {} 个名称为“{}”的项目（编码 {}），请输入编码。", provider.Label().Caption(),
                                  named.size(), code, codes));
            LoadBoundControls();
            return;
        }
        if (!named.empty()) row = named.front();
    }
    // A refused code is told to the user; the edit shows the reference it had.
    if (!row) K8MsgHint(fmt::format("{}中没有编码为“{}”的项目。", provider.Label().Caption(), code));
    else if (!categories && provider.IsCategory(*row))
        K8MsgHint(fmt::format("“{}”是{}的类别，只能选择明细项目。", code, provider.Label().Caption()));
    else
        FillReference(cs, row);
    LoadBoundControls();
}

}  // namespace platform
