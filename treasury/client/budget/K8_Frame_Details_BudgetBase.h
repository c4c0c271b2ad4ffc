// What the detail screens of the budget base data share: the mnemonic kept
// in step with the name, the beep on entering the name, the height, and the
// save through the base-data service with a step before and after it.
#pragma once

#include "platform/screens/basedataframes.h"

namespace treasury_client {

class TFrmBudgetDetailBase : public platform::TFrmDetailsComplexBase {
public:
    K8_NOT_REGISTERED(TFrmBudgetDetailBase, "the common part of the budget base-data detail screens");
    TFrmBudgetDetailBase();

    platform::TEdit* EdtCode = nullptr;
    platform::TEdit* EdtName = nullptr;
    platform::TEdit* EdtZJM = nullptr;  // the mnemonic, when the screen shows it
    // Entering the name sounds the system beep; headless, the beeps are counted.
    int Beeps = 0;

    int GetFrameHeight() const override { return 220; }
    // The name's pinyin initials, cut to 25, into ShrtNm of the row.
    void EdtNameChange();
    void EdtNameEnter() { ++Beeps; }
    bool SaveData() override;
    using TFrmDetailsFormBase::SaveData;

protected:
    bool AutoBindColumns() const override { return false; }
    // The code and name edits with their captions and lengths.
    void AddCodeAndName(const char* codeCaption, const char* nameCaption);
    // Binds an edit to a named column (and a shown one) of the row.
    void Bind(platform::TControl& control, const char* column, const char* shown = nullptr, uint32_t flags = 0);
    virtual void BeforeSave() {}
    // Runs after the save, also when it failed or raised.
    virtual void AfterSave() {}
};

// A coded item of the budget base data (subject, economic classification,
// balance type, procurement item): code, name, mnemonic, the in-use flag and
// a remark.
class TFrmBudgetCodedItemBase : public TFrmBudgetDetailBase {
public:
    K8_NOT_REGISTERED(TFrmBudgetCodedItemBase, "the common part of the budget coded-item detail screens");
    TFrmBudgetCodedItemBase(const char* codeCaption = "科目代码:", const char* nameCaption = "科目名称:");
    void CustomizeFrame() override;

    platform::TLabel* LabelState = nullptr;
    platform::TCheckBox* CkbState = nullptr;
    platform::TEdit* EdtRemark = nullptr;

protected:
    // Whether the in-use flag and the remark are bound; hidden when not.
    virtual bool ShowsState() const { return true; }
    virtual bool ShowsRemark() const { return true; }
};

}  // namespace treasury_client
