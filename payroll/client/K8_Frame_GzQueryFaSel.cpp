/*
 * Offers the saved query schemes of one wage category and hands the chosen name back through the
 * caller's atom. The list is read from the option store, where a key is the scheme name followed
 * by the category identifier; LoadFaList strips that suffix for display and DeleteFa adds it again
 * to find the entry.
 */
#include "K8_Frame_GzQueryFaSel.h"

#include "platform/core/text.h"
#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"

namespace payroll_client {

using platform::TComponent;

TK8FrmQueryFaSel::TK8FrmQueryFaSel() {
    SetCaption("查询方案选择");
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    BtnOK.OnClick = [this](TComponent&) {
        const std::string name = platform::Trim(CmbFa.Text());
        // A blank name leaves the atom unchanged but still closes with OK, so the caller goes on
        // with the name it already had.
        if (atom_ && !name.empty()) atom_->Data.FaName = name;
        SetModalResult(platform::mrOk);
    };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
    BtnDelete.OnClick = [this](TComponent&) { DeleteFa(); };
}

void TK8FrmQueryFaSel::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    atom_ = dynamic_cast<TGzGetQueryFaAtom*>(object);
    LoadFaList();
}

void TK8FrmQueryFaSel::LoadFaList() {
    CmbFa.Clear();
    if (!atom_) return;
    const std::string suffix = std::to_string(atom_->Data.GzLbID);
    for (const auto& item : GetK8Context().GetAppOptInfoProvider().ItemsOfType(atom_->Data.QueryType)) {
        // The suffix alone can't tell categories apart, since a key ending in 12 also ends in 2.
        // The stored number decides.
        if (item.IntValue != atom_->Data.GzLbID) continue;
        // The shown name is the stored key without the category identifier.
        std::string name = item.Key;
        // For category 12 the key Bonus12 is shown as Bonus. A key that consists of the suffix
        // alone is kept whole, so no empty name appears.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            name.resize(name.size() - suffix.size());
        CmbFa.AddItem(name);
    }
}

void TK8FrmQueryFaSel::DeleteFa() {
    const std::string name = platform::Trim(CmbFa.Text());
    if (!atom_ || name.empty()) return;
    auto& store = GetK8Context().GetAppOptInfoProvider();
    const std::string key = name + std::to_string(atom_->Data.GzLbID);
    // A typed name that isn't stored deletes nothing; the list is read again either way.
    if (store.FindItem(atom_->Data.QueryType, key)) store.DeleteItem(atom_->Data.QueryType, key);
    LoadFaList();
}

K8_REGISTER_FRAMES(TK8FrmQueryFaSel);

}  // namespace payroll_client
