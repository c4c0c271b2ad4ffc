/*
 * Lets the user choose which user-visible fields of a collection are shown, by moving captions
 * between a left and a right list. CreateNotify receives the collection and fills the lists;
 * ApplyChoice writes the outcome back to it.
 */
#include "K8_Frame_GzColumnSel.h"

#include <any>

#include "K8_Util_GzComm.h"

namespace payroll_client {

TK8FrmGzColumnSel::TK8FrmGzColumnSel() : TK8GzMoveListFrame("所有列:", "显示列:") { SetCaption("列选"); }

void TK8FrmGzColumnSel::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzMoveListFrame::CreateNotify(object, code);
    fields_ = dynamic_cast<TSelFieldCollection*>(object);
    if (!fields_) return;
    for (int i = 0; i < fields_->Count(); ++i) {
        TSelFieldItem& field = fields_->GetSelField(i);
        if (!field.Data.UserVisible) continue;
        (field.Sel.Visible ? LstRight : static_cast<platform::TListBox&>(LstLeft))
            .AddItem(field.Data.Caption, static_cast<TFieldItem*>(&field));
    }
}

bool TK8FrmGzColumnSel::ApplyChoice() {
    if (!fields_) return true;
    for (int i = 0; i < fields_->Count(); ++i) fields_->GetSelField(i).Sel.Visible = false;
    // The any is read as TFieldItem*, the exact type CreateNotify stored; a cast to TSelFieldItem*
    // would find nothing, hence the dynamic_cast afterwards.
    for (const auto& item : LstRight.Items)
        if (const auto* field = std::any_cast<TFieldItem*>(&item.Object))
            if (auto* sel = dynamic_cast<TSelFieldItem*>(*field)) sel->Sel.Visible = true;
    return true;
}

K8_REGISTER_FRAMES(TK8FrmGzColumnSel);

}  // namespace payroll_client
