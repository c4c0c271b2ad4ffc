/*
 * Creates the shared edits, binds controls to columns of the current row and saves that row.
 * Constructors only create controls; binding waits for CustomizeFrame, because column IDs are
 * looked up in the current row. Saving then moves the control values into the row, lets BeforeSave
 * adjust it and sends it to the base-data service.
 */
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

// Needs a current row, so it can't be called from a constructor.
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
    // Written to the row directly, so screens without a mnemonic edit store it too.
    CurrentItem()->FieldByName("ShrtNm").SetAsString(mnemonic);
}

// The controls are stored first, so BeforeSave sees the entered values and its changes are still
// sent. The last AfterSave stands outside the try, so it isn't run twice if it raises. Without a
// current row neither hook runs.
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

TFrmBudgetCodedItemBase::TFrmBudgetCodedItemBase(const char* codeCaption, const char* nameCaption) {
    AddCodeAndName(codeCaption, nameCaption);
    EdtZJM = &AddLabeledEdit(tsBase, "EdtZJM", "助记码:", 60);
    EdtZJM->Tag = 1;
    LabelState = &tsBase.Create<platform::TLabel>("LabelState", "使用状态:");
    CkbState = &tsBase.Create<platform::TCheckBox>("CkbState", "启用");
    EdtRemark = &AddLabeledEdit(tsBase, "EdtRemark", "备注:", 60);
    EdtRemark->Tag = 1;
}

void TFrmBudgetCodedItemBase::CustomizeFrame() {
    TFrmBudgetDetailBase::CustomizeFrame();
    Bind(*EdtCode, "StdCode");
    Bind(*EdtName, "StdName");
    Bind(*EdtZJM, "ShrtNm");
    // Asked here and not in the constructor, where a virtual call wouldn't reach the derived
    // class's answer.
    if (ShowsState()) {
        Bind(*CkbState, "StartFlag");
    } else {
        CkbState->SetVisible(false);
        LabelState->SetVisible(false);
    }
    if (ShowsRemark()) Bind(*EdtRemark, "Remark");
    else EdtRemark->SetVisible(false);
}

}  // namespace treasury_client
