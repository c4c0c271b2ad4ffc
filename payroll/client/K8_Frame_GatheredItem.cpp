/*
 * Lets the user pick one visible pay-off field and returns it through the atom handed to
 * CreateNotify. InitFrame fills the list, and OK or a double click has TakeSelected write the
 * caption and expression before the modal result is set. Without an atom nothing is written.
 */
#include "K8_Frame_GatheredItem.h"

#include <any>

#include "K8_Util_GzComm.h"
#include "K8_Util_GzCommFunc.h"

namespace payroll_client {

using platform::TComponent;

TGatheredItemFrame::TGatheredItemFrame() {
    SetCaption("汇总项目设置");
    LvItems.Columns = {{"汇总项目名称", 200}};
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    BtnOK.OnClick = [this](TComponent&) {
        if (TakeSelected()) SetModalResult(platform::mrOk);
    };
    LvItems.OnDblClick = [this](TComponent&) {
        TakeSelected();
        SetModalResult(platform::mrOk);
    };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

void TGatheredItemFrame::InitFrame() {
    TK8GzBaseFrame::InitFrame();
    LvItems.Clear();
    if (TFieldCollection* fields = GetPfFieldCollection())
        for (int i = 0; i < fields->Count(); ++i) {
            const TFieldItem& field = fields->GetField(i);
            // The caption is what the user sees; the field name travels as the item's data until
            // TakeSelected needs it.
            if (field.Data.UserVisible) LvItems.AddItem(field.Data.Caption, {}, field.Data.FieldName);
        }
    if (!LvItems.Items.empty()) LvItems.SetItemIndex(0);
}

void TGatheredItemFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    // An object of another type gives null, which TakeSelected tests for.
    atom_ = dynamic_cast<TGetGatheredCriterionAtom*>(object);
}

bool TGatheredItemFrame::TakeSelected() {
    const int index = LvItems.ItemIndex();
    if (!atom_ || index < 0) return false;
    const auto& item = LvItems.Items[size_t(index)];
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. A name such
    // as F01 becomes P.F01.
    const auto* name = std::any_cast<std::string>(&item.Data);
    atom_->Data.Caption = item.Caption;
    atom_->Data.Expression = name ? "P." + *name : std::string();
    return !atom_->Data.Caption.empty() && !atom_->Data.Expression.empty();
}

K8_RECORDS_DEFINE(TGatheredCriterionData);
K8_REGISTER_FRAMES(TGatheredItemFrame);

}  // namespace payroll_client
