// The detail screen of a project (基建项目, JC_Project, 70414): the basic
// tab, the attribute tab of the installation's edition, the mnemonic, the
// bid controls, the industry and organisation checks, the refusal of a code
// another project holds, attachments, money control and synchronisation
// with the ledger's projects.
#pragma once

#include <string>
#include <vector>

#include "platform/screens/basedataframes.h"
#include "platform/core/variant.h"
#include "platform/screens/menus.h"

namespace projfund_client {

class TFrmJJXMSet : public platform::TFrmDetailsComplexBase {
public:
    K8_CLASS(TFrmJJXMSet, 0x12590012);
    TFrmJJXMSet();

    // Basic tab.
    platform::TEdit EdtCode{&tsBase, "EdtCode"};
    platform::TEdit EdtName{&tsBase, "EdtName"};
    platform::TEdit EdtZJM{&tsBase, "EdtZJM"};
    platform::TCheckBox CkbState{&tsBase, "CkbState", "启用"};
    platform::TCheckBox CkbAudit{&tsBase, "CkbAudit", "参与"};
    platform::TEdit EdtSGNo{&tsBase, "EdtSGNo"};
    platform::TEdit EdtMainMan{&tsBase, "EdtMainMan"};
    platform::TEdit K8LE_UnitPerson{&tsBase, "K8LE_UnitPerson"};
    platform::TEdit K8LE_CWPerson{&tsBase, "K8LE_CWPerson"};
    platform::TAmountEdit K8LabeledCurrencyEdit_TotalMoney{&tsBase, "K8LabeledCurrencyEdit_TotalMoney"};
    platform::TEdit DpeStartDate{&tsBase, "DpeStartDate"};
    platform::TEdit DpeEndDate{&tsBase, "DpeEndDate"};
    platform::TEdit EdtConstrutThing{&tsBase, "EdtConstrutThing"};
    platform::TEdit K8LabeledEdit_BuildAddress{&tsBase, "K8LabeledEdit_BuildAddress"};
    platform::TEdit EdtXMNo{&tsBase, "EdtXMNo"};
    platform::TEdit EdtApproveNo{&tsBase, "EdtApproveNo"};
    platform::TCheckBox K8CheckBox_BidFlag{&tsBase, "K8CheckBox_BidFlag", "是否招标"};
    platform::TEdit K8LabeledEdit_BidNO{&tsBase, "K8LabeledEdit_BidNO"};
    platform::TAmountEdit K8LabeledCurrencyEdit_BidMoney{&tsBase, "K8LabeledCurrencyEdit_BidMoney"};
    platform::TLabel lblWanYuan1{&tsBase, "lblWanYuan1", "万元"};
    platform::TLabel lblWanYuan2{&tsBase, "lblWanYuan2", "万元"};
    platform::TEdit EdtMemo{&tsBase, "EdtMemo"};
    platform::TButton btnAcsris{&tsBase, "btnAcsris", "附件"};
    platform::TButton btnMoneyCtrl{&tsBase, "btnMoneyCtrl", "金额控制设置"};

    // The attribute tabs (全, 高校, 财政, 青岚, 鸿川), the 沧湄署 tab and 辅助信息.
    platform::TTabSheet& tsAll;
    platform::TTabSheet& tsGX;
    platform::TTabSheet& tsCZ;
    platform::TTabSheet& tsVT;
    platform::TTabSheet& tsUV;
    platform::TTabSheet& tsPW;
    platform::TTabSheet& tsAux;
    platform::TPopupMenu pmSync{this, "pmSync"};

    void CustomizeFrame() override;
    void ReloadData() override;
    bool CheckDataValid() override;
    using TFrmDetailsFormBase::SaveData;
    bool SaveData() override;
    // The unit owning the project and its unit code, the login unit's when none is chosen.
    void KeepOwningUnit(platform::TK8CacheItem& row);
    int GetFrameHeight() const override;

    // The industry box of an attribute tab (nullptr when the tab has none).
    platform::TButtonEdit* IndustryBoxOf(const platform::TTabSheet& tab) const;
    // The attribute tab of the edition (first match wins).
    platform::TTabSheet& EditionTab() const;
    void EdtNameChange();
    void K8CheckBox_BidFlagClick();
    void Action_AcsrisExecute();
    void Action_MoneyCtrlExecute();
    void N1Click();
    void N2Click();

protected:
    bool AutoBindColumns() const override { return false; }

private:
    bool Flag(const char* name) const;
    void BindColumnSetsDft();
    void BindEditionTab(platform::TTabSheet& tab);
    void BindAttributeBoxes(platform::TTabSheet& tab);
    int16_t ColumnOf(const char* name) const;

    // An attribute box kept by row identifier in the project and picked by
    // code from its code table, the name shown as its caption; the code and
    // name kept beside the identifier where the project keeps them.
    struct TPicker {
        platform::TButtonEdit* Box;
        int16_t Column;
        const char* Table;
        int16_t CodeColumn;
        int16_t NameColumn;
    };
    bool LookUp(const TPicker& p, const char* where, const platform::Variant& key, int32_t& id, std::string& code,
                std::string& name) const;
    void LoadPicker(const TPicker& p);
    void PickerChanged(platform::TButtonEdit& box);
    std::vector<TPicker> pickers_;
    int pickerLoading_ = 0;
};

// The project list: the tree by levels, the selected project listed with the
// projects below it, and a new project under a selected one made as its copy
// with the project's own data cleared.
class TFrmSupplyKKXM : public platform::TFrmAddiSupply {
public:
    K8_CLASS(TFrmSupplyKKXM, 0x12590013);
    bool GetListIncludeSelf() const override { return true; }
    bool GetUseParentTreeUtil() const override { return true; }
    void InitNewItemBeforeEdit(platform::TQELCacheItemVisitor& row) override;
};

}  // namespace projfund_client
