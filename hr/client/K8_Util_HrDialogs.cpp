/*
 * Binds a button edit to one reference row of a base-data table, and keeps the filter object a
 * personnel-change dialog is opened with. A picker uses reference item 1 throughout: the edit
 * writes to it, and the getters read it back. A dialog gets its object through the filter dispatch
 * and marks refusal on it when cancelled.
 */
#include "K8_Util_HrDialogs.h"

#include "platform/billdesign/billdata.h"
#include "platform/jobs/hr_jobs.h"

namespace hr_client {

namespace hj = platform::hr_jobs;

// ---- reference pickers ----------------------------------------------------------------------

THrRefPicker::THrRefPicker(uint32_t tableID, platform::TButtonEdit& edit) : label_(tableID) {
    sets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, label_.Label());
    sets_->Bind(nullptr, &label_.AddOrGetRefItem(1));
    sets_->BindColumnSet(edit, platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
}

THrRefPicker::~THrRefPicker() = default;

int32_t THrRefPicker::RwID() const {
    platform::TK8CacheItem* item = label_.FindRefItem(1);
    return item ? item->FieldByColumnID(platform::ricRwID).AsInteger() : 0;
}

std::string THrRefPicker::Name() const {
    platform::TK8CacheItem* item = label_.FindRefItem(1);
    // A cleared row has identifier 0 and gives an empty name, whatever its name field holds.
    return item && RwID() != 0 ? item->FieldByColumnID(platform::ricName).AsString() : std::string();
}

void THrRefPicker::Locate(int32_t rwID) {
    auto& item = label_.AddOrGetRefItem(1);
    // An identifier that cannot be located clears the row too, so the former choice does not
    // linger.
    if (rwID == 0 || !label_.LocateRefItem(item, rwID)) platform::TK8RefTableLabel::ClearRefItem(item);
    sets_->Refresh();
}

// ---- the dialogs' parameter ----------------------------------------------------------------------

uint32_t THrTranslateDialog::GetDefaultSvcID() const { return hj::HrServiceID; }

void THrTranslateDialog::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &THrTranslateDialog::FilterTranslate);
}

void THrTranslateDialog::FilterTranslate(platform::TQELFilterEvent& e, hr_models::THrFilterEmpTranslate& translate) {
    if (e.Mode != 6) return;
    // The caller keeps ownership; the object must outlive the dialog's use of it.
    translate_ = &translate;
    e.Handled = true;
}

void THrTranslateDialog::Cancel() {
    if (translate_) translate_->Data.Confirmed = false;
    SetModalResult(platform::mrCancel);
}

}  // namespace hr_client
