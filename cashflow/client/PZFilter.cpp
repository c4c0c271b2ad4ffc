/*
 * Runs the modal dialog in which a user edits the filter of a voucher list. CallPZFilterForm
 * builds the form for a module, loads the caller's filter into the controls, and reads them back
 * into it only when the dialog was confirmed. The check boxes decide which criteria count, and
 * UpdateChecks keeps the matching fields enabled or greyed. The chosen cash-flow item lives in two
 * places, its ID in itemID_ and its name in ItemEdit, which have to change together.
 */
#include "PZFilter.h"

#include "K8_Base_XJLL.h"
#include "platform/core/filter.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/screens/msgbox.h"

namespace cashflow_client {

namespace {

// A control enabled with its colour (window colour when enabled).
void SetPZFilterControlEnabled(platform::TControl& control, bool enabled) {
    control.SetEnabled(enabled);
    control.Color = enabled ? platform::clWindow : platform::clBtnFace;
}

}  // namespace

TPZFilterForm::TPZFilterForm(platform::TComponent* owner, TFuncModule module, platform::TQELClientBaseFrame* frame)
    : TForm(owner, "PZFilterForm", "过滤"), frame_(frame) {
    BorderStyle = bsDialog;
    StartPeriComboBox.Style = platform::csDropDownList;
    EndPeriComboBox.Style = platform::csDropDownList;
    StatusComboBox.Style = platform::csDropDownList;
    // The list index is the period minus one; LoadFrom and ReadInto convert on that basis.
    for (int period = 1; period <= 12; ++period) {
        const std::string text = std::string("第") + ChinaNumbers[size_t(period - 1)] + "期";
        StartPeriComboBox.AddItem(text);
        EndPeriComboBox.AddItem(text);
    }
    // Typing is blocked because the filter works with itemID_, which a typed name would not
    // update.
    ItemEdit.ReadOnly = true;
    // The relation is not offered on screen, yet the buttons still carry it: LoadFrom sets them
    // and ReadInto reads them, so a crOr in the incoming filter survives the dialog.
    for (platform::TControl* hidden : {static_cast<platform::TControl*>(&RelationLabel), static_cast<platform::TControl*>(&AndRadioButton),
                                       static_cast<platform::TControl*>(&OrRadioButton)})
        hidden->SetVisible(false);
    AndRadioButton.SetChecked(true);
    const char* statusCaption = module == fmMulti ? "抵减状态：" : module == fmMain ? "分析状态：" : "影响状态：";
    StatusCheckBox.SetCaption(statusCaption);
    const int kept = StatusComboBox.ItemIndex();
    StatusComboBox.Clear();
    // Index 0 must be the state that means Status true. MultiItemSplitStatus and
    // SpecPZItemInfectName run the other way round and cannot fill this list as they stand.
    if (module == fmMulti) {
        StatusComboBox.AddItem("已抵减");
        StatusComboBox.AddItem("未抵减");
    } else if (module == fmMain) {
        StatusComboBox.AddItem("已分析");
        StatusComboBox.AddItem("未分析");
    } else {
        StatusComboBox.AddItem("影响");
        StatusComboBox.AddItem("不影响");
    }
    StatusComboBox.SetItemIndex(kept);
    // Offset vouchers are filtered by period and status alone. LoadFrom tests whether these boxes
    // are enabled, so this has to happen before it runs.
    if (module == fmMulti) {
        ItemCheckBox.SetEnabled(false);
        CodeCheckBox.SetEnabled(false);
    }

    // The two handlers keep start no later than end by moving the other box along. With periods 3
    // to 5, choosing start 8 gives 8 to 8, and choosing end 2 gives 2 to 2. Once both are equal
    // neither condition holds, so they cannot set each other off endlessly.
    StartPeriComboBox.OnChange = [this](platform::TComponent&) {
        if (EndPeriComboBox.ItemIndex() < StartPeriComboBox.ItemIndex())
            EndPeriComboBox.SetItemIndex(StartPeriComboBox.ItemIndex());
    };
    EndPeriComboBox.OnChange = [this](platform::TComponent&) {
        // Without the test for -1, an end box with no selection would clear the start as well.
        if (EndPeriComboBox.ItemIndex() >= 0 && StartPeriComboBox.ItemIndex() > EndPeriComboBox.ItemIndex())
            StartPeriComboBox.SetItemIndex(EndPeriComboBox.ItemIndex());
    };
    for (platform::TCheckBox* box : {&StatusCheckBox, &ItemCheckBox, &CodeCheckBox})
        box->OnClick = [this](platform::TComponent&) { UpdateChecks(); };
    ItemEdit.OnButtonClick = [this](platform::TComponent&) { ChooseItem(); };
    CodeEdit.OnKeyPress = [](platform::TComponent&, char& key) {
        if (NumberCharSet.find(key) == std::string_view::npos) key = 0;
    };
    OkButton.OnClick = [this](platform::TComponent&) { OkClick(); };
    CancelButton.ModalResult = 2;
    UpdateChecks();
}

void TPZFilterForm::UpdateChecks() {
    SetPZFilterControlEnabled(StatusComboBox, StatusCheckBox.Checked());
    // A ticked status needs a selection, since ReadInto takes every index but 0, even -1, as
    // Status false.
    if (StatusCheckBox.Checked() && StatusComboBox.ItemIndex() < 0) StatusComboBox.SetItemIndex(0);
    SetPZFilterControlEnabled(ItemEdit, ItemCheckBox.Checked());
    SetPZFilterControlEnabled(CodeEdit, CodeCheckBox.Checked());
}

void TPZFilterForm::ChooseItem() {
    platform::TBaseDataFilterAtom atom(platform::tbl_CashFlowItem);
    atom.IsSelect = true;
    if (frame_) frame_->DoFilterObject(atom, 1);
    else platform::DoFilterObject(atom, 1);
    // Leaving here keeps the former ID and name, so a cancelled selection changes nothing.
    if (atom.ResultCode != platform::brConfirmed || !atom.CacheItem()) return;
    itemID_ = atom.CacheItem()->FieldByName("RwID").AsInteger();
    ItemEdit.SetText(atom.CacheItem()->FieldByName("StdName").AsString());
}

void TPZFilterForm::LoadFrom(const TPZFilterRec& filter) {
    // Period 0 becomes index -1, no selection, which OkClick later refuses; a period above 12 is
    // shown as 12.
    StartPeriComboBox.SetItemIndex(std::clamp(filter.FromPeriod - 1, -1, StartPeriComboBox.Count() - 1));
    EndPeriComboBox.SetItemIndex(std::clamp(filter.ToPeriod - 1, -1, EndPeriComboBox.Count() - 1));
    StatusCheckBox.SetChecked(filter.Has(pfcStatus));
    if (StatusCheckBox.Checked()) StatusComboBox.SetItemIndex(filter.Status ? 0 : 1);
    if (ItemCheckBox.Enabled()) {
        ItemCheckBox.SetChecked(filter.Has(pfcToTableItem));
        itemID_ = filter.ToTableItemID;
        // The filter carries just the ID, so the name is looked up for display, and only when the
        // criterion is set.
        ItemEdit.SetText(filter.Has(pfcToTableItem) ? GetItemNameByID(itemID_, frame_) : std::string());
    }
    if (CodeCheckBox.Enabled()) {
        CodeCheckBox.SetChecked(filter.Has(pfcSubject));
        CodeEdit.SetText(filter.SubjectText);
    }
    (filter.Relation == crAnd ? AndRadioButton : OrRadioButton).SetChecked(true);
    // Comes last because it derives the enabled fields from the boxes set above.
    UpdateChecks();
}

// Starts from a fresh record, so an unticked criterion returns its default: an account code typed
// while its box is off is dropped.
TPZFilterRec TPZFilterForm::ReadInto() const {
    TPZFilterRec filter;
    filter.FromPeriod = StartPeriComboBox.ItemIndex() + 1;
    filter.ToPeriod = EndPeriComboBox.ItemIndex() + 1;
    if (StatusCheckBox.Checked()) {
        filter.Criteria.insert(pfcStatus);
        filter.Status = StatusComboBox.ItemIndex() == 0;
    }
    if (ItemCheckBox.Checked()) {
        filter.Criteria.insert(pfcToTableItem);
        filter.ToTableItemID = itemID_;
    }
    if (CodeCheckBox.Checked()) {
        filter.Criteria.insert(pfcSubject);
        filter.SubjectText = CodeEdit.Text();
    }
    filter.Relation = AndRadioButton.Checked() ? crAnd : crOr;
    return filter;
}

// Each failed check returns without a modal result, so the dialog stays open for correction. The 1
// set at the end is what CallPZFilterForm takes as confirmation; the cancel button gives 2.
void TPZFilterForm::OkClick() {
    if (StartPeriComboBox.ItemIndex() < 0 || EndPeriComboBox.ItemIndex() < 0) {
        platform::K8MsgHint("请选择会计期间。");
        return;
    }
    if (ItemCheckBox.Checked() && platform::Trim(ItemEdit.Text()).empty()) {
        platform::K8MsgHint("请填写分录流向项目筛选条件。");
        return;
    }
    if (CodeCheckBox.Checked() && platform::Trim(CodeEdit.Text()).empty()) {
        platform::K8MsgHint("请填写分录科目筛选条件。");
        return;
    }
    SetModalResult(1);
}

bool CallPZFilterForm(TFuncModule module, platform::TQELClientBaseFrame* frame, TPZFilterRec& filter) {
    TPZFilterForm form(frame, module, frame);
    if (frame) form.Color = frame->Color;
    form.LoadFrom(filter);
    // Any other result leaves the caller's filter untouched.
    if (form.ShowModal() != 1) return false;
    filter = form.ReadInto();
    return true;
}

}  // namespace cashflow_client
