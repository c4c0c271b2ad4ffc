// The pay-off wizard ("发放向导"): before a new pay-off is made, and before
// amounts are copied, the user picks the pay-off scheme of the category
// (stored schemes of type 568; the default one is made the first time) and,
// optionally, an earlier pay-off as the source of the amounts. OK writes the
// choice into the TGzPayOffWizardAtom it was opened with.
#pragma once

#include <memory>
#include <string>

#include "K8_Frame_GzBase.h"

namespace platform {
class TQELCollection;
class TK8CacheItem;
}

namespace payroll_client {

class TFieldCollection;
class TQueryFaSet;

// The information type of the pay-off schemes and the default scheme's caption.
inline constexpr int32_t GzPayOffSchemeInfoType = 568;
inline constexpr const char* GzDefaultPayOffScheme = "默认发放方案";

class TK8FrmPfWizard : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8FrmPfWizard, 0x12420023);
    TK8FrmPfWizard();
    ~TK8FrmPfWizard() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void InitFrame() override;
    void FinalFrame() override;

    // The category's schemes into the scheme combo (the default scheme stored first when it has none).
    void AddFAList();
    // The category's pay-off records into the data-source combo, after the empty entry.
    void ShowPayOffRec();
    // "设置": the chosen scheme through the selection-condition dialog, stored under its caption.
    void Act_AddFaExecute();
    // "确定": the choice into the atom.
    void FillValueBack();
    // Stores the default pay-off scheme of the category.
    void SaveDefaultFa();

    platform::TLabel LblFa{this, "LblFa", "发放方案:"};
    platform::TComboBox CmbFa{this, "CmbFa"};
    platform::TLabel LblCopy{this, "LblCopy", "拷贝数据:"};
    platform::TComboBox CmbCopy{this, "CmbCopy"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定"};
    platform::TK8Button BtnClose{this, "BtnClose", "关闭"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction Act_AddFa{&ActionList1, "Act_AddFa", "设置"};

private:
    int32_t GzLbID() const;
    TGzPayOffWizardAtom* atom_ = nullptr;
    platform::TK8CacheItem* currGzLb_ = nullptr;
    TFieldCollection* unionFields_ = nullptr;
    std::unique_ptr<platform::TQELCollection> records_;
};

}  // namespace payroll_client
