/*
 * Lets the user choose the columns, filter and name of a query scheme while the caller's scheme
 * stays as it is until OK. CreateNotify copies the scheme and divides the fields into chosen and
 * available; SetFilter changes the copy, and ApplyChoice rebuilds its selected fields and passes
 * it back through TakeEdited. The list entries are bare pointers into the copy or the caller's
 * field collection, so they must not outlive either.
 */
#include "K8_Frame_GzSelCondiSet.h"

#include <any>

#include "K8_Frame_GzFormulaSet.h"
#include "K8_Util_GzComm.h"
#include "platform/core/text.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

TK8FrmSelCondi::TK8FrmSelCondi() : TK8GzMoveListFrame("未选列:", "选择列:") {
    SetCaption("列选设置");
    MemFilter.ReadOnly = true;
    PnlFaName.SetVisible(false);
    Act_ShowName.SetShortCut("Ctrl+Alt+V");
    Act_ShowName.OnExecute = [this](platform::TComponent&) { PnlFaName.SetVisible(!PnlFaName.Visible()); };
    BtnSetFilter.OnClick = [this](platform::TComponent&) { SetFilter(); };
}

TK8FrmSelCondi::~TK8FrmSelCondi() = default;

void TK8FrmSelCondi::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzMoveListFrame::CreateNotify(object, code);
    atom_ = dynamic_cast<TGzSelCondiSetAtom*>(object);
    if (!atom_ || !atom_->Scheme) return;
    scheme_ = std::make_unique<TQueryFaSet>();
    scheme_->CopyForEdit(*atom_->Scheme);
    TSelFieldCollection& selected = scheme_->SelFields();
    for (int i = 0; i < selected.Count(); ++i) {
        TSelFieldItem& field = selected.GetSelField(i);
        // Stored as TFieldItem* because ApplyChoice reads the entries with std::any_cast, which
        // matches only the exact type.
        if (field.Data.UserVisible) LstRight.AddItem(field.Data.Caption, static_cast<TFieldItem*>(&field));
    }
    if (atom_->Fields)
        for (int i = 0; i < atom_->Fields->Count(); ++i) {
            TFieldItem& field = atom_->Fields->GetField(i);
            if (field.Data.UserVisible && !selected.FieldByTitle(field.Data.Caption))
                LstLeft.AddItem(field.Data.Caption, &field);
        }
    MemFilter.SetText(scheme_->Filter().Caption());
    EdtFaName.SetText(scheme_->Data.Caption);
    nameRequired_ = atom_->ShowFaName;
    PnlFaName.SetVisible(nameRequired_);
}

// The lists are emptied before scheme_ is freed, since entries point at its fields.
void TK8FrmSelCondi::FinalFrame() {
    TK8GzMoveListFrame::FinalFrame();
    LstLeft.Clear();
    LstRight.Clear();
    scheme_.reset();
}

void TK8FrmSelCondi::SetFilter() {
    if (!scheme_) return;
    if (EditFormula(this, scheme_->Filter(), atom_ ? atom_->Fields : nullptr))
        MemFilter.SetText(scheme_->Filter().Caption());
}

bool TK8FrmSelCondi::ApplyChoice() {
    if (!scheme_ || !atom_ || !atom_->Scheme) return true;
    const std::string caption = platform::Trim(EdtFaName.Text());
    if (nameRequired_ && caption.empty()) {
        platform::K8MsgHint("方案名称不能为空");
        return false;
    }
    // The chosen fields, in the list's order, after those the user never sees.
    std::vector<std::unique_ptr<platform::TQELBase>> chosen;
    // The copies are taken while the old fields still exist; the deletion below would leave the
    // entries dangling.
    for (const auto& item : LstRight.Items)
        if (const auto* field = std::any_cast<TFieldItem*>(&item.Object)) {
            auto copy = std::make_unique<TSelFieldItem>();
            copy->Data = (*field)->Data;
            // Only a TSelFieldItem brings Sel settings along; a plain field starts with new ones
            // and takes its field name as alias.
            if (const auto* sel = dynamic_cast<const TSelFieldItem*>(*field)) copy->Sel = sel->Sel;
            if (copy->Sel.Alias.empty()) copy->Sel.Alias = copy->Data.FieldName;
            copy->Sel.Visible = true;
            chosen.push_back(std::move(copy));
        }
    LstLeft.Clear();
    LstRight.Clear();
    TSelFieldCollection& selected = scheme_->SelFields();
    // Runs from the end so that a deletion does not shift the indexes still to be visited.
    for (int i = selected.Count() - 1; i >= 0; --i)
        if (selected.GetSelField(i).Data.UserVisible) selected.Delete(i);
    for (auto& item : chosen) selected.Add(std::move(item));
    scheme_->Data.Caption = caption;
    atom_->Scheme->TakeEdited(*scheme_);
    return true;
}

K8_REGISTER_FRAMES(TK8FrmSelCondi);

}  // namespace payroll_client
