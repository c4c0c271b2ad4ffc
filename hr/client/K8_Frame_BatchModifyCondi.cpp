/*
 * Builds the Set part of a batch update from columns, operators and values the user picks. The
 * caller's atom brings the modifiable fields in and takes the finished statement out. ChooseField
 * prepares the inputs for one column, AddEntry turns them into an SQL piece through
 * HrBatchUpdatePiece, and Confirm joins the pieces. The field list, the choices and the set list
 * are each matched to their data by index, so they have to change together.
 */
#include "K8_Frame_BatchModifyCondi.h"

#include <algorithm>
#include <cctype>

#include "K8_Frame_EmpBatchFormula.h"
#include "K8_Util_DataTransfer.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

namespace {

// Number types may also be raised or lowered by an amount; the plain types below can only be set.
// A type in neither group has no operator.
bool IsNumberType(int t) { return t == 2 || t == 4 || t == 5 || t == 7 || t == 8; }
bool IsPlainType(int t) { return t == 1 || t == 6 || t == 9 || t == 10 || t == 11; }
// A reference column shows one column but stores into another: it has a display column identifier
// that differs from its own.
bool IsReferenceField(const TFieldItemData& f) { return f.DispColumnID != 0 && f.DispColumnID != f.ColumnID; }

// A number as typed: an optional "-", digits, at most one ".".
bool IsNumberText(const std::string& s) {
    // Accepts "-5", "12." and ".5"; rejects an empty text, "-", ".", "+5", "1e3" and "1.2.3",
    // since at least one digit is required.
    size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    bool digit = false, dot = false;
    for (; i < s.size(); ++i) {
        // The cast matters because isdigit is undefined for negative char values, which bytes of
        // Chinese text can be.
        if (std::isdigit(static_cast<unsigned char>(s[i]))) digit = true;
        else if (s[i] == '.' && !dot) dot = true;
        else return false;
    }
    return digit;
}

// The message names the column and the typed value; AddEntry catches it and shows it as a hint.
[[noreturn]] void BadValue(const TFieldItemData& f, const std::string& value) {
    throw platform::EQELException("“" + f.Caption + "”的值“" + value + "”无效。");
}

// Columns whose shown value Confirm also hands over separately, next to the statement.
constexpr int kColumnsWithValues[] = {83, 109, 111, 116};

}  // namespace

// ChooseField fills the operator box from this list and preselects its first item, so "=" has to
// stay in front.
std::vector<std::string> HrBatchOperators(int type) {
    if (IsPlainType(type)) return {"="};
    if (IsNumberType(type)) return {"=", "+", "-"};
    return {};
}

// Returns one assignment with a leading space and a trailing comma, so that pieces can simply be
// strung together. An operator the type does not offer gives an empty text, while an unsuitable
// value raises an exception.
std::string HrBatchUpdatePiece(const TFieldItemData& f, const std::string& op, const std::string& value,
                               const std::string& advanced) {
    const int type = f.DataType;
    const auto ops = HrBatchOperators(type);
    if (std::find(ops.begin(), ops.end(), op) == ops.end()) return {};
    if (IsReferenceField(f)) {
        std::string v = platform::Trim(value);
        // A department is stored by its GUID, which is quoted; other references take one integer.
        // The extra comma test is needed because "3,4" would pass as an integer list.
        if (uint32_t(f.RefTableID) == platform::tbl_Dept) {
            if (!IsGuidText(v)) BadValue(f, value);
            v = platform::QuotedStr(v);
        } else if (!platform::IsSqlIntegerList(v) || v.find(',') != std::string::npos) {
            BadValue(f, value);
        }
        // Writes to the storing column DispColumnName, not to Name.
        return " " + f.DispColumnName + op + v + ",";
    }
    std::string v;
    if (!advanced.empty()) {
        v = advanced;  // checked by the formula editor
    } else {
        v = platform::Trim(value);
        if (IsNumberType(type)) {
            if (!IsNumberText(v)) BadValue(f, value);
        } else if (type == 6) {
            platform::TDateTime d = 0;
            if (!platform::TryStrToDate(v, d)) BadValue(f, value);
            // The parsed date is written out anew, so the statement gets one uniform format
            // however it was typed.
            v = platform::QuotedStr(platform::DateToStr(d));
        } else {
            v = platform::QuotedStr(v);
        }
    }
    // Changes relative to the present value repeat the column: for Pay, "+" and "100" this gives "
    // Pay=Pay+100,", while "=" gives " Pay=100,".
    if (IsNumberType(type) && op != "=") return " " + f.Name + "=" + f.Name + op + v + ",";
    return " " + f.Name + op + v + ",";
}

TBatchModifyCndFrame::TBatchModifyCndFrame() {
    edField.ReadOnly = true;
    cbOperator.Style = platform::csDropDownList;
    dtValue.SetVisible(false);
    lbFields.OnDblClick = [this](platform::TComponent&) { ChooseField(lbFields.ItemIndex()); };
    lbSet.OnDblClick = [this](platform::TComponent&) { DeleteEntry(lbSet.ItemIndex()); };
    AdvancedAction.OnExecute = [this](platform::TComponent&) { OpenAdvanced(); };
    AddAction.OnExecute = [this](platform::TComponent&) { AddEntry(); };
    DelAction.OnExecute = [this](platform::TComponent&) { DeleteEntry(lbSet.ItemIndex()); };
    OkAction.OnExecute = [this](platform::TComponent&) { Confirm(); };
    // DoUpdate goes on only with 1, the result Confirm sets, so 2 leaves the rows as they are.
    CancelAction.OnExecute = [this](platform::TComponent&) { SetModalResult(2); };
}

uint32_t TBatchModifyCndFrame::GetDefaultSvcID() const { return platform::hr_jobs::HrServiceID; }

void TBatchModifyCndFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TBatchModifyCndFrame::FilterUpdate);
}

// Keeps a pointer to the caller's atom without owning it; the atom has to outlive the dialog. It
// must arrive before CustomizeFrame, or the field list stays empty.
void TBatchModifyCndFrame::FilterUpdate(platform::TQELFilterEvent& e, TBatchUpdateAtom& atom) {
    if (e.Mode != 6) return;
    atom_ = &atom;
    e.Handled = true;
}

void TBatchModifyCndFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("批处理列调设置");
    lbFields.Clear();
    // Items are added in field order, so an index in lbFields is also the index in atom_->Fields.
    if (atom_ && atom_->Fields)
        for (int i = 0; i < atom_->Fields->Count(); ++i) lbFields.AddItem(atom_->Fields->GetField(i).Data.Caption);
}

int TBatchModifyCndFrame::OpenModal(platform::ClassID classID, platform::TQELBase* atom) {
    return platform::GetUIMgr().OpenFrame(this, platform::omModal, classID, atom);
}

// Needs no check of atom_, because current_ leaves -1 only after ChooseField has found the fields
// present.
bool TBatchModifyCndFrame::IsReference() const {
    return current_ >= 0 && IsReferenceField(atom_->Fields->GetField(current_).Data);
}

// Makes a column current and fits the inputs to it: a fixed list for references, the date box for
// type 6, free text for the rest. An index out of range changes nothing.
void TBatchModifyCndFrame::ChooseField(int index) {
    if (!atom_ || !atom_->Fields || index < 0 || index >= atom_->Fields->Count()) return;
    current_ = index;
    // An expression written for the former column must not be applied to this one.
    advanced_.clear();
    const TFieldItemData& f = atom_->Fields->GetField(index).Data;
    edField.SetText(f.Caption);
    cbValue.Clear();
    choices_.clear();
    const bool reference = IsReference();
    AdvancedAction.SetVisible(!reference);
    const bool date = !reference && f.DataType == 6;
    dtValue.SetVisible(date);
    cbValue.SetVisible(!date);
    if (date) dtValue.SetDate(platform::Date());
    // References allow only listed items, since AddEntry finds the stored key by the item's index.
    cbValue.Style = reference ? platform::csDropDownList : platform::csDropDown;
    if (reference) {
        const platform::TQELDBTableLabel* label = platform::TableLabelOfID(uint32_t(f.RefTableID));
        if (label && label->Kind() == platform::tkCode) {
            // Box items and choices_ are filled in the same order; sorting one alone would store
            // the wrong row.
            choices_ = HrBaseDataChoices(GetK8Context(), uint32_t(f.RefTableID));
            for (const auto& c : choices_) cbValue.AddItem(c.Text);
        }
    }
    cbOperator.Clear();
    for (const auto& op : HrBatchOperators(f.DataType)) cbOperator.AddItem(op);
    if (cbOperator.Count() > 0) cbOperator.SetItemIndex(0);
}

// Works on the column selected in the list, which may differ from the current one. It is made
// current first, so that the expression and the column belong together.
void TBatchModifyCndFrame::OpenAdvanced() {
    const int index = lbFields.ItemIndex();
    if (!atom_ || !atom_->Fields || index < 0) return;
    if (index != current_) ChooseField(index);
    const TFieldItemData& f = atom_->Fields->GetField(index).Data;
    hr_models::TEmpBatchOperateFilter filter;
    filter.Data.DataType = f.DataType;
    filter.Data.TableId = f.TableID;
    filter.Data.TableName = f.TableName;
    filter.Data.ColumnName = f.Name;
    filter.Data.ColumnCaption = f.Caption;
    OpenModal(TK8HrEmpBatchFormulaFrame::K8ClassID, &filter);
    // Replaces any earlier expression, so an empty result returns the column to an ordinary value.
    advanced_ = filter.Data.Expression;
    // This marker stands in for the expression and also gets past the blank-value test in
    // AddEntry.
    cbValue.SetText(advanced_.empty() ? std::string() : "高级设置");
}

void TBatchModifyCndFrame::AddEntry() {
    if (current_ < 0) return;
    const TFieldItemData& f = atom_->Fields->GetField(current_).Data;
    // The test applies only while the box is visible; for dates it is hidden and the value comes
    // from dtValue.
    if (cbValue.Visible() && platform::Trim(cbValue.Text()).empty()) return;
    for (const auto& e : entries_)
        if (e.Field.ColumnID == f.ColumnID && e.Field.TableID == f.TableID) {
            platform::K8MsgHint("选择的项目已在列表中");
            return;
        }
    const std::string op = cbOperator.Text();
    // Field is stored as a copy, so the entry stays valid when another column is chosen.
    TRelationField entry{f, {}, {}};
    std::string value;
    if (IsReference()) {
        const int i = cbValue.ItemIndex();
        if (i < 0 || i >= int(choices_.size())) return;
        value = uint32_t(f.RefTableID) == platform::tbl_Dept ? choices_[i].Guid : std::to_string(choices_[i].ID);
        entry.ValueText = cbValue.Text();
    } else if (dtValue.Visible()) {
        value = platform::DateToStr(dtValue.Date());
        entry.ValueText = advanced_.empty() ? value : "高级设置";
    } else {
        value = cbValue.Text();
        entry.ValueText = advanced_.empty() ? platform::Trim(value) : "高级设置";
    }
    try {
        // A rejected value ends here with a hint, before either list has been touched.
        entry.Piece = HrBatchUpdatePiece(f, op, value, advanced_);
    } catch (const platform::EQELException& e) {
        platform::K8MsgHint(e.what());
        return;
    }
    entries_.push_back(entry);
    // Shows caption, operator and value at the same index the entry has in entries_, on which
    // DeleteEntry relies.
    lbSet.AddItem(f.Caption + op + entry.ValueText);
}

// An index of -1, meaning nothing is selected, is ignored.
void TBatchModifyCndFrame::DeleteEntry(int index) {
    if (index < 0 || index >= int(entries_.size())) return;
    if (entries_[index].Field.RelatedUpdate && atom_) {
        // Cleared even if other entries need related updates, because Confirm sets both again from
        // the entries that remain.
        atom_->UpdateRelated = false;
        atom_->RelatedTables.clear();
    }
    entries_.erase(entries_.begin() + index);
    lbSet.Items.erase(lbSet.Items.begin() + index);
}

void TBatchModifyCndFrame::Confirm() {
    // With no entries the dialog stays open, as there is no statement to build.
    if (!atom_ || entries_.empty()) return;
    // The table comes from the first entry, so all entries have to belong to one table. Pieces "
    // A=1," and " B=2," give "Update T Set A=1, B=2" once the last comma is gone; DoUpdate adds
    // the Where clause.
    std::string sql = "Update " + entries_.front().Field.TableName + " Set";
    for (const auto& e : entries_) sql += e.Piece;
    if (!sql.empty() && sql.back() == ',') sql.pop_back();
    for (const auto& e : entries_) {
        if (e.Field.RelatedUpdate) {
            atom_->UpdateRelated = true;
            atom_->RelatedTables = e.Field.RelatedTables;
        }
        if (std::find(std::begin(kColumnsWithValues), std::end(kColumnsWithValues), e.Field.ColumnID) !=
            std::end(kColumnsWithValues))
            atom_->AppendFieldArr({e.Field.DispColumnID, e.Field.DispColumnName, e.Field.DataType,
                                   platform::Variant(e.ValueText)});
    }
    // The caller needs both this text and the result 1, so the statement is stored before the
    // dialog closes.
    atom_->UpdateSql = sql;
    SetModalResult(1);
}

K8_REGISTER_FRAMES(TBatchModifyCndFrame);

}  // namespace hr_client
