/*
 * Lets a person browse, add, change and delete the rows of one base-data table. The list form
 * keeps pointers to the provider's rows, shows them in a grid beside a tree, and hands a fresh or
 * cloned row to a modal detail form. That form binds controls to column IDs, loads them from the
 * row, and on save writes them back, checks the row and sends it as a job. A modal result of 1
 * makes the list reset the provider and rebuild tree and grid, because its old row pointers belong
 * to the data before the reset.
 */
#include "platform/screens/basedataframes.h"
#include "platform/billdesign/billshown.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/core/errors.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/text.h"
#include "platform/data/basedatajobs.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/basedatatree.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace platform {

namespace {

// These are column IDs, not positions. A table may lack some of them, so the code, name, start
// flag and remark columns are tested for before they are used.
constexpr int16_t kRwID = 1;
constexpr int16_t kCode = 6;
constexpr int16_t kName = 8;
constexpr int16_t kStartFlag = 12;
constexpr int16_t kRemark = 18;
constexpr int16_t kLevel = 9;

// A column the row does not have reads as empty text, so this can be called without testing for
// the column first.
std::string ColumnText(TK8CacheItem& row, int16_t column) {
    auto f = row.FindFieldByColumnID(column);
    return f.Item() ? f.AsString() : std::string();
}

// A binding of the generic detail page whose edit offers the column's
// choices by caption (the stored value is the choice's).
constexpr uint32_t kBindChoice = 0x40000000;
// A binding whose edit offers the rows of a linked reference by name.
constexpr uint32_t kBindLinkedRow = 0x20000000;

// The row's bookkeeping a person does not keep: row ID and version, year,
// object, parent code, level, unit, expiry and row GUIDs.
bool IsBookkeepingColumn(const TQELDBColumnLabel& c) {
    // Used by both the detail page and the list, so a column added here disappears from both.
    static constexpr int16_t kInternal[] = {kRwID, 3, 4, 5, 7, 11, 17, -1};
    if (std::find(std::begin(kInternal), std::end(kInternal), c.ColumnID()) != std::end(kInternal)) return true;
    const std::string name = LowerCase(c.Name());
    // Column 9 counts as bookkeeping only under the name level; with another name it goes on to
    // the tests below.
    if (c.ColumnID() == 9 && name == "level") return true;
    if (c.DataType() == dtGuidText || name == "g_id" || name == "objid" || name == "orgid") return true;
    // Catches names that end in guid with something before it, such as RowGUID; the bare name guid
    // has just four characters and is not caught here.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, "guid") == 0) return true;
    // A GUID a person never reads (the superior unit's, kept by the system).
    const std::string caption = UpperCase(c.Caption());
    return caption.size() > 4 && caption.compare(caption.size() - 4, 4, "GUID") == 0;
}

// A code-table row held by its row ID whose code and name the row takes over
// into columns of the same link group: a person picks the row by its name and
// never sees the ID.
bool IsLinkedRowReference(const TQELDBColumnLabel& c) {
    // The column must point at the row ID of another table, and be neither a dictionary value nor
    // its own table's row ID. Link group 0 means it belongs to no group, so no partner column
    // could be found.
    if (c.RefTableID() == 0 || c.RefTableID() == tbl_EnumDict || c.RefColumnID() != kRwID ||
        c.ColumnID() == kRwID || c.LinkGroup() == 0)
        return false;
    // Without a partner that takes the code or name from the same table in the same group, the
    // column is treated as an ordinary one and its ID is shown.
    for (const TQELDBColumnLabel& other : c.Owner().GetColumns())
        if (&other != &c && other.RefTableID() == c.RefTableID() && other.LinkGroup() == c.LinkGroup() &&
            (other.RefColumnID() == kCode || other.RefColumnID() == kName))
            return true;
    return false;
}

// A column that takes over the code or name of the row a linked reference
// holds: filled from the row picked, not typed.
bool IsTakenOverColumn(const TQELDBColumnLabel& c) {
    // The flag cfReferenced is needed as well as the group, so a column that merely shares a link
    // group stays open for typing.
    if (c.RefTableID() == 0 || c.LinkGroup() == 0 || (c.Flags() & cfReferenced) == 0) return false;
    for (const TQELDBColumnLabel& other : c.Owner().GetColumns())
        if (&other != &c && other.LinkGroup() == c.LinkGroup() && IsLinkedRowReference(other)) return true;
    return false;
}

// The rows a linked reference offers, as (row ID, code, name).
std::vector<TColumnChoice> LinkedRowChoices(const TQELDBColumnLabel& c) {
    std::vector<TColumnChoice> out;
    // Without a UI context there is no provider to ask, and the drop-down simply stays empty.
    TK8UIContext* context = FindCurrentUIContext();
    if (!context) return out;
    try {
        TBaseDataProvider& provider = context->GetBaseDataProvider(c.RefTableID());
        for (int i = 0; i < provider.Count(); ++i) {
            TK8CacheItem& row = provider.Items(i);
            // Category rows are left out, so they can neither be picked nor typed: LinkedRowValue
            // searches this same list.
            if (provider.IsCategory(row)) continue;
            out.push_back({Trim(ColumnText(row, kRwID)), Trim(ColumnText(row, kCode)), Trim(ColumnText(row, kName))});
        }
    } catch (const EQELException&) {
        out.clear();  // a table this database does not hold: nothing to pick
    }
    return out;
}

// Turns a stored row ID into the text a person sees: the name, or the code when the name is empty.
// An ID with no row in the list is shown as it is, so the held value does not look empty.
std::string LinkedRowCaption(const TQELDBColumnLabel& c, const std::string& stored) {
    const std::string id = Trim(stored);
    // Empty and 0 both mean that no row is held; LinkedRowValue writes 0 for an emptied control,
    // so the two functions agree.
    if (id.empty() || id == "0") return {};
    for (const auto& choice : LinkedRowChoices(c))
        if (choice.Value == id) return choice.Caption.empty() ? choice.Code : choice.Caption;
    return id;
}

// The row ID of the row typed or picked by its name or code; none is refused
// naming the field and the rows there are.
std::string LinkedRowValue(const TQELDBColumnLabel& c, const std::string& text) {
    const std::string typed = Trim(text);
    if (typed.empty()) return "0";
    const auto choices = LinkedRowChoices(c);
    // Accepts the name, the code, or both with a blank between, such as 01 Bank. When several rows
    // share a name, the first in provider order is taken.
    for (const auto& choice : choices)
        if (choice.Caption == typed || choice.Code == typed || choice.Code + " " + choice.Caption == typed)
            return choice.Value;
    std::string list;
    for (const auto& choice : choices) list += (list.empty() ? "" : "、") + choice.Caption;
    std::string caption = Trim(c.Caption());
    // Drops a trailing ID from the field name in the message, as the detail page does in its
    // titles; a caption that is just ID is kept.
    if (caption.size() > 2 && caption.compare(caption.size() - 2, 2, "ID") == 0) caption.erase(caption.size() - 2);
    throw EQELException(choices.empty()
                            ? fmt::format("“{}”没有“{}”这一项；还没有可选的项。", caption, typed)
                            : fmt::format("“{}”没有“{}”这一项；可选：{}。", caption, typed, list));
}

// A value as a list shows it: a flag as 是/否, a choice by its caption.
std::string ShownColumnText(TK8CacheItem& row, const TQELDBColumnLabel& c) {
    auto f = row.FindFieldByColumnID(c.ColumnID());
    if (!f.Item()) return {};
    // A flag without a value is shown blank, so it can be told from one that is set to no.
    if (c.DataType() == dtBoolean) return f.IsNull() ? std::string() : f.AsBoolean() ? "是" : "否";
    if (ColumnTakesChoices(c)) return ChoiceCaptionOf(c, f.AsVariant());
    if (IsLinkedRowReference(c)) return LinkedRowCaption(c, f.AsString());
    return ListValueText(c, f.AsVariant());
}

}  // namespace

// ---------------------------------------------------------------- detail page

TFrmDetailsFormBase::TFrmDetailsFormBase() {
    plButtons.SetAlign(alBottom);
    plClient.SetAlign(alClient);
    // The form closes with 1 only after a successful save; a failed check keeps it open with the
    // input intact. The list form refreshes on exactly that result.
    btnSave.OnClick = [this](TComponent&) {
        if (SaveData()) SetModalResult(1);
    };
    btnCancel.ModalResult = 2;
    btnCancel.Cancel = true;
}

// Takes over a plain pointer to the row, so the opener must keep the row alive while the form is
// open. Objects of other types are passed to the base class and otherwise ignored.
void TFrmDetailsFormBase::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* edit = dynamic_cast<TBaseDataEditAtom*>(object)) {
        row_ = edit->Row;
        isNew_ = edit->IsNew;
        supply_ = edit->Supply;
    }
}

void TFrmDetailsFormBase::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // The row has to arrive through CreateNotify before this point, since the caption and the
    // bindings of derived forms read it.
    if (!row_) RaiseMsgToUI("没有要编辑的基础数据。");
    SetHeight(GetFrameHeight());
    SetCaption(FrameDescription());
}

const TQELDBTableLabel* TFrmDetailsFormBase::TableLabel() const {
    return row_ ? &row_->TableLabel() : nullptr;
}

std::string TFrmDetailsFormBase::FrameDescription() const {
    const auto* label = TableLabel();
    return fmt::format("{}{}", label ? label->Caption() : "", isNew_ ? "（新增）" : "（修改）");
}

// Ties a control to a column and fills it at once. A control without a value or a column the row
// lacks is refused before the binding is stored, so the later load and store steps can rely on the
// column being there.
void TFrmDetailsFormBase::BaseDataBindColumnSet(TControl& control, int16_t columnID, uint32_t flags) {
    if (!control.HasValue()) throw EQELException(fmt::format("控件 {} 不能绑定到列。", control.Name));
    if (row_ && row_->IndexOfColumnID(columnID) < 0)
        throw EQELException(fmt::format("表 {} 没有列 {}。", row_->TableLabel().TableName(), columnID));
    bindings_.push_back({&control, columnID, flags});
    LoadBinding(bindings_.back());
    // Attached after the first load, so filling the control does not count as a change by the
    // person.
    WatchBinding(control, columnID);
}

void TFrmDetailsFormBase::FieldValueChanged(TControl&, int16_t) { Modified = true; }

// Puts a change notice behind the control's event without losing a handler that is already set. A
// control of a kind not named below is bound but gets no notice from here.
void TFrmDetailsFormBase::WatchBinding(TControl& control, int16_t columnID) {
    const auto chain = [this, &control, columnID](TNotifyEvent& event) {
        // The old handler is moved into the new one before the event is assigned. It runs first,
        // and the notice follows unless a load is under way; binding the same control twice nests
        // two such handlers.
        event = [this, &control, columnID, previous = std::move(event)](TComponent& sender) {
            if (previous) previous(sender);
            if (loading_ == 0) FieldValueChanged(control, columnID);
        };
    };
    if (auto* edit = dynamic_cast<TEdit*>(&control)) chain(edit->OnChange);
    else if (auto* amount = dynamic_cast<TAmountEdit*>(&control)) chain(amount->OnChange);
    else if (auto* date = dynamic_cast<TDateEdit*>(&control)) chain(date->OnChange);
    else if (auto* combo = dynamic_cast<TComboBox*>(&control)) chain(combo->OnChange);
    else if (auto* check = dynamic_cast<TCheckBox*>(&control)) chain(check->OnClick);
}

void TFrmDetailsFormBase::BaseDataBindColumnSet(TControl& control, int16_t columnID, int16_t displayColumnID,
                                                uint32_t flags) {
    // Tested before the binding is made, so a refusal leaves no binding behind.
    if (row_ && displayColumnID && row_->IndexOfColumnID(displayColumnID) < 0)
        throw EQELException(fmt::format("表 {} 没有列 {}。", row_->TableLabel().TableName(), displayColumnID));
    BaseDataBindColumnSet(control, columnID, flags);
    bindings_.back().DisplayColumnID = displayColumnID;
    // The first load ran before the display column was known, so a second one is needed to set the
    // caption.
    LoadBinding(bindings_.back());
}

// Copies one column into its control, turning stored choices and row IDs into captions according
// to the binding's flags. StoreControlsToItem does the reverse with the same flags, so a new flag
// needs a branch in both.
void TFrmDetailsFormBase::LoadBinding(const Binding& b) {
    if (!row_) return;
    // A counter and not a flag, because a control's handler may start another load; notices stay
    // off until the outermost one ends.
    ++loading_;
    // Counts down in the destructor, so an exception from a lookup or a control cannot leave the
    // change notices switched off.
    struct TLoaded {
        int& Count;
        ~TLoaded() { --Count; }
    } loaded{loading_};
    if (b.Flags & kBindChoice) {
        const TQELDBColumnLabel& c = *row_->TableLabel().FindColumnLabel(b.ColumnID);
        b.Control->SetValueText(ChoiceCaptionOf(c, row_->FieldByColumnID(b.ColumnID).AsVariant()));
    } else if (b.Flags & kBindLinkedRow) {
        const TQELDBColumnLabel& c = *row_->TableLabel().FindColumnLabel(b.ColumnID);
        b.Control->SetValueText(LinkedRowCaption(c, ColumnText(*row_, b.ColumnID)));
    } else {
        b.Control->SetValueText(ColumnText(*row_, b.ColumnID));
    }
    if (b.DisplayColumnID) b.Control->SetCaption(ColumnText(*row_, b.DisplayColumnID));
}

// Answers -1 when the control is not bound. For a control bound more than once the first binding
// counts.
int16_t TFrmDetailsFormBase::BoundColumnOf(const TControl& control) const {
    for (const auto& b : bindings_)
        if (b.Control == &control) return b.ColumnID;
    return -1;
}

// Answers 0 for an unbound control, the same value that LoadBinding reads as having no display
// column.
int16_t TFrmDetailsFormBase::BoundDisplayColumnOf(const TControl& control) const {
    for (const auto& b : bindings_)
        if (b.Control == &control) return b.DisplayColumnID;
    return 0;
}

std::vector<TControl*> TFrmDetailsFormBase::BoundControls() const {
    std::vector<TControl*> out;
    for (const auto& b : bindings_) out.push_back(b.Control);
    return out;
}

void TFrmDetailsFormBase::LoadItemToControls() {
    if (!row_) return;
    for (const auto& b : bindings_) LoadBinding(b);
}

// Writes the controls into the row in binding order. A refused choice throws with the earlier
// bindings already written; the list form passes a clone for editing, so its own row keeps its
// values.
void TFrmDetailsFormBase::StoreControlsToItem() {
    if (!row_) return;
    for (const auto& b : bindings_) {
        std::string text = b.Control->ValueText();
        // A choice is typed or picked by its caption or code; one that is
        // none is refused naming the field and the choices.
        if (b.Flags & kBindChoice) text = ChoiceValueOf(*row_->TableLabel().FindColumnLabel(b.ColumnID), text);
        if (b.Flags & kBindLinkedRow) {
            // The picked row's code and name go into the columns that take them over.
            const TQELDBColumnLabel& c = *row_->TableLabel().FindColumnLabel(b.ColumnID);
            // From here on text is a row ID. When no choice has that ID, as for 0 after an emptied
            // control, code and name stay empty and so clear the columns that take them over.
            text = LinkedRowValue(c, text);
            std::string code, name;
            for (const auto& choice : LinkedRowChoices(c))
                if (choice.Value == text) code = choice.Code, name = choice.Caption;
            for (const TQELDBColumnLabel& other : c.Owner().GetColumns()) {
                // Other link groups may point at the same table, so both the group and the table
                // must agree before a column is overwritten.
                if (other.LinkGroup() != c.LinkGroup() || other.RefTableID() != c.RefTableID() ||
                    row_->IndexOfColumnID(other.ColumnID()) < 0)
                    continue;
                if (other.RefColumnID() == kCode) row_->FieldByColumnID(other.ColumnID()).SetAsString(code);
                if (other.RefColumnID() == kName) row_->FieldByColumnID(other.ColumnID()).SetAsString(name);
            }
        }
        auto f = row_->FieldByColumnID(b.ColumnID);
        // Empty text in a number or date column becomes null and is not parsed; a text column
        // keeps the empty string.
        if (text.empty() && f.DataType() != dtString && f.DataType() != dtFixedString) f.Clear();
        else f.SetAsString(text);
    }
}

namespace {
// A table uses a column it has unless the setting "<what>.0x<table ID>" says no.
bool TableUses(const TK8CacheItem* row, int16_t column, const char* what) {
    if (!row || row->IndexOfColumnID(column) < 0) return false;
    const auto* ctx = FindCurrentUIContext();
    // Table ID 418 is 1A2 in hexadecimal, so the setting read for remarks is UseRemark.0x1A2.
    // Without a UI context there are no settings and the column counts as used.
    return !ctx || ctx->Settings().GetBool(fmt::format("{}.0x{:X}", what, row->TableLabel().TableID()), true);
}
}  // namespace

bool TFrmDetailsFormBase::UsesEnabledState() const { return TableUses(row_, kStartFlag, "UseStartFlag"); }
bool TFrmDetailsFormBase::UsesRemark() const { return TableUses(row_, kRemark, "UseRemark"); }

namespace {
TBaseDataRowCheck& BaseDataRowCheck();
}  // namespace

// Judges the row and not the controls, so StoreControlsToItem has to run first. A table without a
// code or name column skips that test, and text of blanks counts as empty.
bool TFrmDetailsFormBase::CheckDataValid() {
    if (row_->IndexOfColumnID(kCode) >= 0 && Trim(ColumnText(*row_, kCode)).empty()) {
        K8MsgHint("编码不能为空。");
        return false;
    }
    if (row_->IndexOfColumnID(kName) >= 0 && Trim(ColumnText(*row_, kName)).empty()) {
        K8MsgHint("名称不能为空。");
        return false;
    }
    return CheckCodeStructure();
}

// A level a person does not keep (the detail page shows no level): the
// code's depth in the list, negative while no row is below it; answers the
// parent row when it was a leaf until now (nullptr otherwise).
TK8CacheItem* TFrmDetailsFormBase::DeriveLevel() {
    // SaveData calls this after the checks, so the code is known not to be empty; an empty one
    // would count as the beginning of each other code.
    TK8UIContext* ctx = FindCurrentUIContext();
    const TQELDBColumnLabel* level = row_->TableLabel().FindColumnLabel(kLevel);
    if (!ctx || !level || !SameText(level->Name(), "Level") || row_->IndexOfColumnID(kCode) < 0) return nullptr;
    // A level bound to a control was entered by a person and is left alone.
    for (const auto& b : bindings_)
        if (b.ColumnID == kLevel) return nullptr;
    TBaseDataProvider& provider = ctx->GetBaseDataProvider(row_->TableLabel().TableID());
    const std::string code = Trim(ColumnText(*row_, kCode));
    const int64_t id = row_->FieldByColumnID(kRwID).AsInt64();
    // Takes the depth from the code structure when there is one. A result of 0 means there is none
    // or the code fits no level, and the ancestors are counted instead.
    int depth = provider.CodeStructure().empty() ? 0 : provider.CodeLevelOf(code);
    bool below = false;
    TK8CacheItem* parent = nullptr;
    size_t parentLength = 0;
    int ancestors = 0;
    for (int i = 0; i < provider.Count(); ++i) {
        TK8CacheItem& other = provider.Items(i);
        // A row being edited is in the list too and must not be compared with itself.
        if (other.FieldByColumnID(kRwID).AsInt64() == id) continue;
        const std::string c = Trim(ColumnText(other, kCode));
        if (c.empty()) continue;
        if (c.size() > code.size() && c.compare(0, code.size(), code) == 0) below = true;
        // A shorter code that begins this one belongs to an ancestor, and the longest such code is
        // the direct parent.
        if (c.size() < code.size() && code.compare(0, c.size(), c) == 0) {
            ++ancestors;
            if (c.size() > parentLength) {
                parentLength = c.size();
                parent = &other;
            }
        }
    }
    // With codes 1 and 101 in the list, a new 10101 has two ancestors, so its depth is 3. Nothing
    // is below it, so -3 is stored, and 101 is the parent.
    if (depth == 0) depth = ancestors + 1;
    row_->FieldByColumnID(kLevel).SetAsInteger(below ? depth : -depth);
    // Only a negative level marks the parent as a leaf that now has to change; a positive one
    // already says that rows are below it.
    if (parent && parent->IndexOfColumnID(kLevel) >= 0 && parent->FieldByColumnID(kLevel).AsInteger() < 0) return parent;
    return nullptr;
}

// A code follows the list's code structure: its length is that of a level,
// and the code of its parent level is in the list.
bool TFrmDetailsFormBase::CheckCodeStructure() {
    // Answers true when there is nothing to check against: no UI context, no code column, or a
    // list without a code structure.
    TK8UIContext* ctx = FindCurrentUIContext();
    if (!ctx || row_->IndexOfColumnID(kCode) < 0) return true;
    TBaseDataProvider& provider = ctx->GetBaseDataProvider(row_->TableLabel().TableID());
    const auto& levels = provider.CodeStructure();
    if (levels.empty()) return true;
    const std::string code = Trim(ColumnText(*row_, kCode));
    if (provider.CodeLevelOf(code) == 0) {
        std::string structure, lengths;
        int total = 0;
        // Widths 4, 2 and 2 give the structure 4-2-2 and the allowed lengths 4, 6 and 8, because
        // each level adds its width to those before it.
        for (int width : levels) {
            total += width;
            structure += (structure.empty() ? "" : "-") + std::to_string(width);
            lengths += (lengths.empty() ? "" : "、") + std::to_string(total);
        }
        K8MsgHint(fmt::format("编码“{}”不符合编码结构 {}：编码应为 {} 位。", code, structure, lengths));
        return false;
    }
    const std::string parent = provider.ParentCodeOf(code);
    // An empty parent code means a top-level code, which needs no superior. Otherwise the superior
    // must be in the provider already, so rows are entered from the top down.
    if (!parent.empty() && !provider.FindByCode(parent)) {
        // The table's own model says it in its words where it judges a new
        // row's superior (an organisation unit).
        if (isNew_ && BaseDataRowCheck() && !BaseDataRowCheck()(*row_)) return false;
        K8MsgHint(fmt::format("编码“{}”的上级编码“{}”不存在，请先增加上级。", code, parent));
        return false;
    }
    return true;
}

// Compares with the rows the opening list holds, and not with the whole table; without such a list
// the check passes.
bool TFrmDetailsFormBase::CheckNameDuplicate() {
    if (!supply_ || row_->IndexOfColumnID(kName) < 0) return true;
    const std::string name = ColumnText(*row_, kName);
    const int64_t id = row_->FieldByColumnID(kRwID).AsInt64();
    // The row's own ID is skipped, so an edited row may keep its name. The comparison is of the
    // exact text, blanks included.
    for (auto* other : supply_->ListedRows())
        if (other->FieldByColumnID(kRwID).AsInt64() != id && ColumnText(*other, kName) == name) {
            K8MsgHint(fmt::format("名称“{}”已经存在。", name));
            return false;
        }
    return true;
}

// The mark is cleared after the load, so the form counts as unchanged whatever was set while
// loading.
void TFrmDetailsFormBase::ReloadData() {
    LoadItemToControls();
    Modified = false;
}

// SaveData runs this before its checks, which read the row and not the controls.
void TFrmDetailsFormBase::InitItemBeforeSave() { StoreControlsToItem(); }

namespace {
// One check for the whole process, created on first use, so it can be set during start-up whatever
// the order of initialisation. While it is empty, callers skip the check.
TBaseDataRowCheck& BaseDataRowCheck() {
    static TBaseDataRowCheck check;
    return check;
}
}  // namespace

void SetBaseDataRowCheck(TBaseDataRowCheck check) { BaseDataRowCheck() = std::move(check); }

// Stores the controls, runs the checks, derives the level and sends the job, in that order. A
// failed check answers false before anything is added to the request. The basic check is called by
// its qualified name, so a derived form's own version adds to it and cannot replace it.
bool TFrmDetailsFormBase::SaveData(IQELRequest& request) {
    if (!row_) return false;
    InitItemBeforeSave();
    // Every row keeps a code and a name within the list's code structure,
    // whatever a form checks besides.
    if (!TFrmDetailsFormBase::CheckDataValid() || !CheckDataValid() || !CheckNameDuplicate()) return false;
    if (isNew_ && BaseDataRowCheck() && !BaseDataRowCheck()(*row_)) return false;
    auto& job = request.Add<TBaseDataSaveJob>(jm_BaseData_Save);
    job.Data.TableID = row_->TableLabel().TableID();
    // Must come before the clone, because it writes the level into the row and the job sends the
    // clone.
    TK8CacheItem* parent = DeriveLevel();
    auto copy = row_->Clone();
    // The edited row has to be the first item: after the request item 0 is copied back into it.
    // The parent may only follow.
    job.Add(std::move(copy));
    // A parent that had no rows below it now has one.
    if (parent) {
        auto above = parent->Clone();
        if (auto* row = dynamic_cast<TK8CacheItem*>(above.get())) {
            // A parent at -2 is sent as 2. The change is made on a clone, so the provider's row
            // keeps its level if the request is refused.
            row->FieldByColumnID(kLevel).SetAsInteger(std::abs(parent->FieldByColumnID(kLevel).AsInteger()));
            job.Add(std::move(above));
        }
    }
    request.Execute();  // a refusal arrives as the message exception
    // The stored row, with its identifier.
    row_->Assign(*job.Items(0));
    // The cached table is out of date after a save. The parent pointer came from that cache and
    // must not be used beyond this point.
    if (auto* ctx = FindCurrentUIContext()) ctx->ResetBaseData(job.Data.TableID);
    return true;
}

// Sends the save in a request of its own; the other overload works on a request its caller
// supplies, which may hold further jobs.
bool TFrmDetailsFormBase::SaveData() {
    auto request = NewRequestFor(PlatformBaseDataServiceID, 0);
    return SaveData(request);
}

// The page is created by the page control during initialisation, so the page control must be
// declared before it in the class.
TFrmDetailsComplexBase::TFrmDetailsComplexBase() : tsBase(pcDetails.AddPage("基本信息", "tsBase")) {
    pcDetails.SetAlign(alClient);
}

void TFrmDetailsComplexBase::CustomizeFrame() {
    // Goes first because it refuses to continue without a row, and the loop below reads the row's
    // table.
    TFrmDetailsFormBase::CustomizeFrame();
    if (!AutoBindColumns()) return;
    // The columns a person fills, each edit titled with its caption; the
    // row's bookkeeping (row ID and version, parent code, unit, year,
    // object, expiry, row GUID) is the system's and not shown.
    // A flag is a check box, a dictionary value or a row held by its ID a
    // drop-down of captions that also takes a typed code.
    for (const auto& column : CurrentItem()->TableLabel().GetColumns()) {
        const auto& d = column.Data();
        // Columns taken over from a picked row get no edit, since StoreControlsToItem fills them
        // when the reference is stored.
        if (IsBookkeepingColumn(column) || IsTakenOverColumn(column)) continue;
        const std::string caption = d.Caption ? d.Caption : "";
        if (column.DataType() == dtBoolean) {
            auto& check = tsBase.Create<TCheckBox>(fmt::format("Chk{}", d.Name));
            check.Hint = caption;
            check.SetCaption(caption);
            BaseDataBindColumnSet(check, d.ColumnID);
        } else if (ColumnTakesChoices(column)) {
            auto& combo = tsBase.Create<TComboBox>(fmt::format("Cmb{}", d.Name));
            combo.Hint = caption;
            combo.SetCaption(caption);
            for (const auto& choice : ColumnChoices(column)) combo.AddItem(choice.Caption);
            // The flag has to go with a drop-down of captions; without it the caption itself would
            // be written into the column.
            BaseDataBindColumnSet(combo, d.ColumnID, kBindChoice);
        } else if (IsLinkedRowReference(column)) {
            // Titled by the group's name (单位性质ID → 单位性质) and offering its rows by name.
            std::string shown = caption;
            if (shown.size() > 2 && (shown.compare(shown.size() - 2, 2, "ID") == 0))
                shown.erase(shown.size() - 2);
            auto& combo = tsBase.Create<TComboBox>(fmt::format("Cmb{}", d.Name));
            combo.Hint = shown;
            combo.SetCaption(shown);
            for (const auto& choice : LinkedRowChoices(column)) combo.AddItem(choice.Caption);
            // Marks the control as holding a name, so that saving looks up the row ID and fills
            // the partner columns.
            BaseDataBindColumnSet(combo, d.ColumnID, kBindLinkedRow);
        } else {
            auto& edit = tsBase.Create<TEdit>(fmt::format("Edt{}", d.Name));
            edit.Hint = caption;
            edit.SetCaption(caption);
            BaseDataBindColumnSet(edit, d.ColumnID);
        }
    }
}

// ---------------------------------------------------------------- list

TFrmComplexSupply::TFrmComplexSupply() {
    tvStruct.SetAlign(alLeft);
    gvList.SetAlign(alClient);
    gvList.ReadOnly = true;
    gvList.Options |= goRowSelect;
    actAdd.OnExecute = [this](TComponent&) { ActAddItemExecute(); };
    actEdit.OnExecute = [this](TComponent&) { ActEditItemExecute(); };
    actDelete.OnExecute = [this](TComponent&) { ActDeleteItemExecute(); };
    actRefresh.OnExecute = [this](TComponent&) { RefreshData(); };
    // Execute calls Update first, so the test for a current row also holds when the action is
    // started without the screen having refreshed it.
    actEdit.OnUpdate = [this](TComponent&) { actEdit.SetEnabled(CurrentRow() != nullptr); };
    actDelete.OnUpdate = [this](TComponent&) { actDelete.SetEnabled(CurrentRow() != nullptr); };
    // Choosing another node refills the grid from the loaded provider and does not reset it.
    tvStruct.OnChange = [this](TTreeView&, TTreeNode*) { FillGrid(); };
}

void TFrmComplexSupply::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* atom = dynamic_cast<TBaseDataMaintainAtom*>(object)) {
        SetTableID(atom->Data.TableID, atom->Data.DetailFrameID);
        ListMode = atom->Data.ListMode;
    }
}

void TFrmComplexSupply::SetTableID(uint32_t tableID, uint32_t detailFrameID) {
    // Done before the members are set, so the form keeps its former table when this throws.
    TableLabelByID(tableID);  // raises for an unknown table
    tableID_ = tableID;
    detailID_ = detailFrameID;
}

const TQELDBTableLabel& TFrmComplexSupply::TableLabel() const { return TableLabelByID(tableID_); }

// A detail frame ID of 0 selects the generic page, which makes its edits from the table's columns.
uint32_t TFrmComplexSupply::DetailFrameID() const {
    return detailID_ ? detailID_ : TFrmDetailsComplexBase::K8ClassID;
}

void TFrmComplexSupply::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (!tableID_) RaiseMsgToUI("没有指定要维护的基础数据表。");
    SetCaption(TableLabel().Caption());
    RefreshData();
}

// Puts the rows of the top level under one root. Each of their nodes carries its code as data,
// which BuildListRows reads back; the root is given none and so stands for the whole list.
void TFrmComplexSupply::BuildStructTree() {
    tvStruct.Clear();
    auto& provider = GetK8Context().GetBaseDataProvider(tableID_);
    auto& all = tvStruct.AddChild(nullptr, "全部");
    for (int i = 0; i < provider.Count(); ++i) {
        auto& row = provider.Items(i);
        if (provider.LevelOf(row) <= 1)
            tvStruct.AddChild(&all, ColumnText(row, kCode) + " " + ColumnText(row, kName), ColumnText(row, kCode));
    }
}

// The reset comes first, so tree and grid are both built from newly fetched rows. The grid is
// filled explicitly, because the selection is only set here when nothing was selected.
void TFrmComplexSupply::RefreshData() {
    GetK8Context().ResetBaseData(tableID_);
    BuildStructTree();
    if (tvStruct.GetFirstNode() && !tvStruct.Selected()) tvStruct.SetSelected(tvStruct.GetFirstNode());
    FillGrid();
}

// Lists the rows whose code begins with the selected node's code: node 10 gives 10, 1001 and 1002.
// The root leaves the prefix empty, and an empty prefix fits each code.
void TFrmComplexSupply::BuildListRows(std::vector<TK8CacheItem*>& rows) {
    std::string prefix;
    if (auto* node = tvStruct.Selected())
        if (const auto* code = std::any_cast<std::string>(&node->Data)) prefix = *code;
    auto& provider = GetK8Context().GetBaseDataProvider(tableID_);
    for (int i = 0; i < provider.Count(); ++i) {
        auto& row = provider.Items(i);
        if (ColumnText(row, kCode).rfind(prefix, 0) == 0) rows.push_back(&row);
    }
}

void TFrmComplexSupply::FillGrid() {
    std::vector<TK8CacheItem*> rows;
    if (tableID_) BuildListRows(rows);
    FillGridWith(std::move(rows));
}

// Grid row n shows listed_[n - 1], and CurrentRow relies on this, so the grid and the vector must
// be filled together.
void TFrmComplexSupply::FillGridWith(std::vector<TK8CacheItem*> rows) {
    listed_.clear();
    if (!tableID_) return;
    // Runs before the rows are stored, so a row taken out here can be neither seen nor picked.
    FilterListBeforeFill(rows);
    listed_ = std::move(rows);
    // The columns a person keeps, flags as 是/否 and choices by caption.
    std::vector<const TQELDBColumnLabel*> kept, columns;
    // The ID column of a linked reference is left out; the columns that took over the row's code
    // and name speak for it.
    for (const auto& column : TableLabel().GetColumns())
        if (!IsBookkeepingColumn(column) && !IsLinkedRowReference(column)) kept.push_back(&column);
    // A second pass, because ListColumnShown judges a column against the complete set of kept
    // ones.
    for (const TQELDBColumnLabel* column : kept)
        if (ColumnTakesChoices(*column) || ListColumnShown(*column, kept)) columns.push_back(column);
    gvList.BeginUpdate();
    // One column more for the row numbers and one row more for the headings.
    gvList.SetColCount(int(columns.size()) + 1);
    gvList.SetRowCount(int(listed_.size()) + 1);
    gvList.ClearCells();
    for (size_t c = 0; c < columns.size(); ++c) {
        const auto& d = columns[c]->Data();
        // A column without a caption, null or empty, is headed by its name.
        gvList.SetCells(int(c) + 1, 0, d.Caption && *d.Caption ? d.Caption : d.Name);
    }
    for (size_t r = 0; r < listed_.size(); ++r) {
        gvList.SetCells(0, int(r) + 1, std::to_string(r + 1));
        for (size_t c = 0; c < columns.size(); ++c)
            gvList.SetCells(int(c) + 1, int(r) + 1, ShownColumnText(*listed_[r], *columns[c]));
    }
    gvList.EndUpdate();
    // Skipped for an empty list, where cell 1, 1 does not exist.
    if (!listed_.empty()) gvList.FocusCell(1, 1);
}

// Grid row 0 is the heading and gives -1, so it answers null like a row beyond the end of the
// list.
TK8CacheItem* TFrmComplexSupply::CurrentRow() const {
    const int r = gvList.Row() - 1;
    return r >= 0 && r < int(listed_.size()) ? listed_[size_t(r)] : nullptr;
}

// The atom lives on the stack and points at the row, which is enough because the modal call
// returns only when the form is closed. A refresh follows a save alone; after Cancel the list is
// left as it is.
void TFrmComplexSupply::EditRow(TK8CacheItem& row, bool isNew) {
    TBaseDataEditAtom atom;
    atom.Row = &row;
    atom.IsNew = isNew;
    atom.Supply = this;
    if (GetFrameMgr().ShowModalFrame(this, DetailFrameID(), &atom) == 1) RefreshData();
}

void TFrmComplexSupply::ActAddItemExecute() {
    auto row = TableLabel().CreateEmptyCacheItem();
    // A new row's choices start at the table's defaults (流向 流入, a new
    // account's 现金流量属性 表外其它), as a row the table makes would.
    for (const auto& column : TableLabel().GetColumns()) {
        // A default is used when it is a whole number and one of the column's choices has that
        // value; otherwise the field is left as the empty row had it.
        int64_t value = 0;
        if (!ColumnTakesChoices(column) || !TryStrToInt64(column.DefaultValue(), value) ||
            ChoiceCaptionOf(column, Variant(value)).empty())
            continue;
        // Fields that already hold a value are not overwritten.
        if (auto f = row->FindFieldByColumnID(column.ColumnID()); f.Item() && f.IsNull()) f.SetAsString(column.DefaultValue());
    }
    auto visitor = TableLabel().CreateCacheItemVisitor(row.get());
    // Called after the defaults are in, so a derived list can replace them.
    InitNewItemBeforeEdit(visitor);
    EditRow(*row, true);
}

// Edits a clone, so cancelling or a refused save leaves the provider's row and the grid unchanged.
void TFrmComplexSupply::ActEditItemExecute() {
    TK8CacheItem* current = CurrentRow();
    if (!current) return;
    std::unique_ptr<TK8CacheItem> copy(dynamic_cast<TK8CacheItem*>(current->Clone().release()));
    EditRow(*copy, false);
}

// Nothing is sent unless the person agrees. A refused request throws out of Execute, so the
// refresh is not reached and the row stays in the list.
void TFrmComplexSupply::ActDeleteItemExecute() {
    TK8CacheItem* current = CurrentRow();
    if (!current) return;
    if (!K8MsgAsk(fmt::format("确实要删除“{}”吗？", ColumnText(*current, kName)), false)) return;
    auto request = NewRequestFor(PlatformBaseDataServiceID, 0);
    auto& job = request.Add<TBaseDataSaveJob>(jm_BaseData_Delete);
    job.Data.TableID = tableID_;
    job.Add(current->Clone());
    request.Execute();
    RefreshData();
}

// ---------------------------------------------------------------- a module's list

TFrmAddiSupply::TFrmAddiSupply() = default;
TFrmAddiSupply::~TFrmAddiSupply() = default;

// Builds either the plain one-level tree of the base class or a tree filled by a helper object, as
// GetUseParentTreeUtil() says.
void TFrmAddiSupply::BuildStructTree() {
    if (!GetUseParentTreeUtil()) {
        treeUtil_.reset();
        TFrmComplexSupply::BuildStructTree();
        return;
    }
    // The helper was built on this tree and its root node, so it goes before the nodes are
    // cleared.
    treeUtil_.reset();
    tvStruct.Clear();
    auto& all = tvStruct.AddChild(nullptr, "全部");
    treeUtil_ = std::make_unique<TBaseDataTreeViewProcessUtil>(tvStruct, &all, GetK8Context().GetBaseDataProvider(TableID()));
    treeUtil_->FillNode(&all);
}

// Answers null for no selection and for the root node, which BuildListRows takes to mean the whole
// table.
TK8CacheItem* TFrmAddiSupply::SelectedTreeRow() const {
    TTreeNode* node = tvStruct.Selected();
    if (!node || node == tvStruct.GetFirstNode() || !TableID()) return nullptr;
    auto& provider = GetK8Context().GetBaseDataProvider(TableID());
    // Nodes of the helper's tree are recognised by a row ID, those of the plain tree by the code
    // in their data, so one method serves both.
    if (auto id = TBaseDataTreeViewProcessUtil::RowIDOf(*node)) return provider.FindByRwID(*id);
    if (const auto* code = std::any_cast<std::string>(&node->Data)) return provider.FindByCode(*code);
    return nullptr;
}

void TFrmAddiSupply::BuildListRows(std::vector<TK8CacheItem*>& rows) {
    auto& provider = GetK8Context().GetBaseDataProvider(TableID());
    TK8CacheItem* selected = SelectedTreeRow();
    if (!selected) {
        for (int i = 0; i < provider.Count(); ++i) rows.push_back(&provider.Items(i));
        return;
    }
    // The selected row is added here alone and skipped in the loop below, so it cannot appear
    // twice whatever GetRowsBelow returns.
    if (GetListIncludeSelf()) rows.push_back(selected);
    for (TK8CacheItem* row : provider.GetRowsBelow(*selected))
        if (row != selected) rows.push_back(row);
}

namespace {

// Locks through the caller's lock object, so the mutex stays held after the return. The map may be
// used only while that object lives.
std::map<uint32_t, uint32_t>& ListFrames(std::unique_lock<std::mutex>& lock) {
    static std::mutex mutex;
    static std::map<uint32_t, uint32_t> frames;
    lock = std::unique_lock(mutex);
    return frames;
}

}  // namespace

// A second registration for the same table replaces the first.
void RegisterBaseDataListFrame(uint32_t tableID, uint32_t listFrameID) {
    std::unique_lock<std::mutex> lock;
    ListFrames(lock)[tableID] = listFrameID;
}

// A table without a registered frame gets the generic list. The ID is returned by value, so it
// stays good once the lock is released.
uint32_t BaseDataListFrameOf(uint32_t tableID) {
    std::unique_lock<std::mutex> lock;
    const auto& frames = ListFrames(lock);
    const auto it = frames.find(tableID);
    return it != frames.end() ? it->second : TFrmComplexSupply::K8ClassID;
}

K8_REGISTER_CLASSES(TBaseDataMaintainAtom, TBaseDataEditAtom);
K8_REGISTER_FRAMES(TFrmDetailsFormBase, TFrmDetailsComplexBase, TFrmComplexSupply, TFrmAddiSupply);

// Destroyed here, once, rather than in every unit that destroys one.
TFrmDetailsComplexBase::~TFrmDetailsComplexBase() = default;

}  // namespace platform
