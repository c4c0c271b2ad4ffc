#include "K8_Frame_Details_BudgetBase.h"

#include "K8_Util_BaseDataDetails.h"
#include "platform/local/basedataservice.h"

namespace treasury_client {

using namespace platform;

TFrmBudgetDetailBase::TFrmBudgetDetailBase() = default;

void TFrmBudgetDetailBase::AddCodeAndName(const char* codeCaption, const char* nameCaption) {
    EdtCode = &AddLabeledEdit(tsBase, "EdtCode", codeCaption, 50);
    EdtName = &AddLabeledEdit(tsBase, "EdtName", nameCaption, 60);
    EdtCode->Tag = 1;
    EdtName->Tag = 1;
    EdtName->OnChange = [this](TComponent&) { EdtNameChange(); };
    EdtName->OnEnter = [this](TComponent&) { EdtNameEnter(); };
}

void TFrmBudgetDetailBase::Bind(TControl& control, const char* column, const char* shown, uint32_t flags) {
    auto& row = *CurrentItem();
    if (shown) BaseDataBindColumnSet(control, ColumnIDOf(row, column), ColumnIDOf(row, shown), flags);
    else BaseDataBindColumnSet(control, ColumnIDOf(row, column), flags);
}

void TFrmBudgetDetailBase::EdtNameChange() {
    if (!CurrentItem() || !EdtName) return;
    const std::string mnemonic = MnemonicOf(EdtName->Text());
    // A shown mnemonic is stored back from its edit on saving.
    if (EdtZJM) EdtZJM->SetText(mnemonic);
    CurrentItem()->FieldByName("ShrtNm").SetAsString(mnemonic);
}

bool TFrmBudgetDetailBase::SaveData() {
    if (!CurrentItem()) return false;
    bool saved = false;
    try {
        StoreControlsToItem();
        BeforeSave();
        auto request = NewRequestFor(PlatformBaseDataServiceID, 0);
        saved = TFrmDetailsFormBase::SaveData(request);
    } catch (...) {
        AfterSave();
        throw;
    }
    AfterSave();
    return saved;
}

}  // namespace treasury_client
