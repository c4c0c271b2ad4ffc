/*
 * Lets the user choose the grouping fields, the summed fields and the filter of a query scheme.
 * CreateNotify copies the caller's scheme and sorts its fields, and the other fields on offer,
 * into two check lists whose entries are plain pointers to those fields. Filter changes go
 * straight into the copy, while the check marks count only when Apply rebuilds its field list and
 * hands the copy back. Because the lists own nothing, they must be cleared before the fields they
 * point to are deleted.
 */
#include "K8_Frame_GzCollectQuerySet.h"

#include <any>

#include "K8_Frame_GzFormulaSet.h"
#include "K8_Util_GzComm.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/core/text.h"
#include "platform/screens/framemgr.h"

namespace payroll_client {

using platform::TComponent;

namespace {

// Fixed entries are switched too, without effect on the result: Apply skips them whatever their
// mark.
void CheckAll(platform::TListBox& list, bool checked) {
    for (auto& item : list.Items) item.Checked = checked;
}

// The entry's field: a selected field of the copy or an offered field.
TFieldItem* EntryField(const platform::TListItemData& item) {
    // any_cast matches the stored type exactly and gives null for anything else, so entries must
    // be stored as TFieldItem*, even for a TSelFieldItem.
    const auto* field = std::any_cast<TFieldItem*>(&item.Object);
    return field ? *field : nullptr;
}

bool IsFixed(const TFieldItem* field) {
    const auto* sel = dynamic_cast<const TSelFieldItem*>(field);
    return sel && sel->Sel.Fixed;
}

}  // namespace

TK8FrmGzCollectQuerySet::TK8FrmGzCollectQuerySet() {
    SetCaption("工资汇总查询设置");
    MemFilter.ReadOnly = true;
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    BtnGroupAll.OnClick = [this](TComponent&) { CheckAll(LstGroup, true); };
    BtnGroupNone.OnClick = [this](TComponent&) { CheckAll(LstGroup, false); };
    BtnSumAll.OnClick = [this](TComponent&) { CheckAll(LstSum, true); };
    BtnSumNone.OnClick = [this](TComponent&) { CheckAll(LstSum, false); };
    BtnGroupUp.OnClick = [this](TComponent&) { DestObjUpOrDown(LstGroup, -1); };
    BtnGroupDown.OnClick = [this](TComponent&) { DestObjUpOrDown(LstGroup, 1); };
    BtnSumUp.OnClick = [this](TComponent&) { DestObjUpOrDown(LstSum, -1); };
    BtnSumDown.OnClick = [this](TComponent&) { DestObjUpOrDown(LstSum, 1); };
    BtnFilter.OnClick = [this](TComponent&) { SetFilter(); };
    BtnOK.OnClick = [this](TComponent&) {
        Apply();
        SetModalResult(platform::mrOk);
    };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

TK8FrmGzCollectQuerySet::~TK8FrmGzCollectQuerySet() = default;

// A selected field is judged by its alias and an offered one by its field name. A DataType 8 field
// selected under the alias TaxRate therefore goes to the grouping list.
bool TK8FrmGzCollectQuerySet::IsSumField(const TFieldItem& field) {
    if (platform::SameText(field.Data.FieldName, "EmployeeNum")) return true;
    if (field.Data.DataType != 8) return false;
    const auto* sel = dynamic_cast<const TSelFieldItem*>(&field);
    const std::string& alias = sel ? sel->GetAliasName() : field.Data.FieldName;
    return !platform::SameText(alias, "TaxRate");
}

void TK8FrmGzCollectQuerySet::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    atom_ = dynamic_cast<TGzSelCondiSetAtom*>(object);
    if (!atom_ || !atom_->Scheme) return;
    scheme_ = std::make_unique<TQueryFaSet>();
    scheme_->CopyForEdit(*atom_->Scheme);
    LstGroup.Clear();
    LstSum.Clear();
    TSelFieldCollection& selected = scheme_->SelFields();
    for (int i = 0; i < selected.Count(); ++i) {
        TSelFieldItem& field = selected.GetSelField(i);
        // A hidden field is left out unless it is fixed; a fixed one is listed and always starts
        // checked.
        if (!field.Data.UserVisible && !field.Sel.Fixed) continue;
        const bool sum = IsSumField(field);
        platform::TListBox& list = sum ? static_cast<platform::TListBox&>(LstSum) : LstGroup;
        const int index = list.AddItem(field.Data.Caption, static_cast<TFieldItem*>(&field));
        // The state must fit the list: a summable field whose state is ssGrouped starts unchecked
        // in the sum list.
        list.Items[size_t(index)].Checked = field.Sel.Fixed || field.Sel.State == (sum ? ssGathered : ssGrouped);
    }
    if (atom_->Fields)
        for (int i = 0; i < atom_->Fields->Count(); ++i) {
            TFieldItem& field = atom_->Fields->GetField(i);
            // Fields are matched by caption against the whole selection, so one that is already
            // selected is not listed twice.
            if (!field.Data.UserVisible || selected.FieldByTitle(field.Data.Caption)) continue;
            (IsSumField(field) ? static_cast<platform::TListBox&>(LstSum) : LstGroup).AddItem(field.Data.Caption, &field);
        }
    MemFilter.SetText(scheme_->Filter().Caption());
}

void TK8FrmGzCollectQuerySet::FinalFrame() {
    TK8GzBaseFrame::FinalFrame();
    // The entries point into scheme_, so the lists are emptied before it is destroyed.
    LstGroup.Clear();
    LstSum.Clear();
    scheme_.reset();
}

void TK8FrmGzCollectQuerySet::SetFilter() {
    if (!scheme_) return;
    // The formula is edited in the copy, so the caller's filter stays as it was until Apply.
    if (EditFormula(this, scheme_->Filter(), atom_ ? atom_->Fields : nullptr))
        MemFilter.SetText(scheme_->Filter().Caption());
}

void TK8FrmGzCollectQuerySet::Apply() {
    if (!scheme_ || !atom_ || !atom_->Scheme) return;
    // The checked entries first (the lists point into the copy), then the copy rebuilt.
    std::vector<std::unique_ptr<TSelFieldItem>> chosen;
    auto take = [&](platform::TListBox& list, TSelState state) {
        for (const auto& item : list.Items) {
            TFieldItem* field = EntryField(item);
            // Fixed fields are passed over because they are never removed from the copy; taking
            // them here would double them.
            if (!field || !item.Checked || IsFixed(field)) continue;
            auto copy = std::make_unique<TSelFieldItem>();
            copy->Data = field->Data;
            // A field that was already selected keeps its other settings, while an offered one
            // starts with defaults and gets its field name as alias.
            if (const auto* sel = dynamic_cast<const TSelFieldItem*>(field)) copy->Sel = sel->Sel;
            if (copy->Sel.Alias.empty()) copy->Sel.Alias = copy->Data.FieldName;
            copy->Sel.State = state;
            copy->Sel.Visible = true;
            copy->Sel.Fixed = false;
            chosen.push_back(std::move(copy));
        }
    };
    // The new order is the fixed fields, then the checked groups, then the checked sums, each in
    // list order. With F fixed, groups A checked and B unchecked, and sum S checked, the result is
    // F, A, S.
    take(LstGroup, ssGrouped);
    take(LstSum, ssGathered);
    LstGroup.Clear();
    LstSum.Clear();
    TSelFieldCollection& selected = scheme_->SelFields();
    // Counting down keeps the indexes still to be visited valid after a deletion.
    for (int i = selected.Count() - 1; i >= 0; --i)
        if (!selected.GetSelField(i).Sel.Fixed) selected.Delete(i);
    for (auto& item : chosen) selected.Add(std::move(item));
    // The caller's scheme is touched only here, once the copy is complete.
    atom_->Scheme->TakeEdited(*scheme_);
}

K8_REGISTER_FRAMES(TK8FrmGzCollectQuerySet);

}  // namespace payroll_client
