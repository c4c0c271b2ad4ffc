/*
 * Edits the sort order of a query scheme as two lists, with a tick for descending. CreateNotify
 * divides the fields between the lists by caption, and ApplyChoice writes the right-hand list back
 * into the caller's OrderFields, which stays unchanged until then.
 */
#include "K8_Frame_GzSortSet.h"

#include <any>

#include "K8_Util_GzComm.h"

namespace payroll_client {

TK8FrmSortSet::TK8FrmSortSet() : TK8GzMoveListFrame("所有列:", "排序列:") { SetCaption("排序设置"); }

void TK8FrmSortSet::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzMoveListFrame::CreateNotify(object, code);
    atom_ = dynamic_cast<TGzSortSetAtom*>(object);
    if (!atom_ || !atom_->SelFields || !atom_->OrderFields) return;
    for (int i = 0; i < atom_->OrderFields->Count(); ++i) {
        TOrderField& order = atom_->OrderFields->GetOrderField(i);
        // The entry stands for the selected field of that caption where there is one.
        TFieldItem* field = atom_->SelFields->FieldByTitle(order.Data.Caption);
        // Where no selected field has that caption, the entry points at the order field itself, so
        // the sort column still appears.
        const int index = LstRight.AddItem(order.Data.Caption, field ? field : static_cast<TFieldItem*>(&order));
        LstRight.SetChecked(index, order.Order.Descending);
    }
    for (int i = 0; i < atom_->SelFields->Count(); ++i) {
        TSelFieldItem& field = atom_->SelFields->GetSelField(i);
        if (!field.Data.UserVisible || atom_->OrderFields->FieldByTitle(field.Data.Caption)) continue;
        LstLeft.AddItem(field.Data.Caption, static_cast<TFieldItem*>(&field));
    }
}

bool TK8FrmSortSet::ApplyChoice() {
    if (!atom_ || !atom_->OrderFields) return true;
    // The new order is built apart and moved in afterwards, because entries may point into
    // OrderFields, which Clear empties.
    TOrderFieldCollection chosen;
    for (size_t i = 0; i < LstRight.Items.size(); ++i) {
        const auto* field = std::any_cast<TFieldItem*>(&LstRight.Items[i].Object);
        if (!field || !*field) continue;
        TOrderField& order = chosen.AddField(**field);
        order.Order.Descending = LstRight.Checked(int(i));
    }
    atom_->OrderFields->Clear();
    for (auto& item : chosen.ReleaseAll()) atom_->OrderFields->Add(std::move(item));
    return true;
}

K8_REGISTER_FRAMES(TK8FrmSortSet);

}  // namespace payroll_client
