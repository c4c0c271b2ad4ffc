// The detail screens of three master-data tables of the module: contractors
// (乙方单位, 70434), budget-target projects (指标项目, 70462) and money
// sources (资金来源, 70412). Each binds its controls to the row's columns,
// writes the mnemonic (pinyin initials, at most 25) when the name changes,
// and saves through the base-data service; the contractor and target-project
// screens carry base-data synchronisation menus.
//
// The target-project and money-source tables are the bill models' (their
// columns are found by name).
#pragma once

#include <string>
#include <vector>

#include "platform/screens/basedataframes.h"
#include "platform/screens/menus.h"

namespace projfund_client {

inline constexpr uint32_t tbl_XMZJ_WLUnit = 70434;
inline constexpr uint32_t tbl_XMZJ_TargetProj = 70462;
inline constexpr uint32_t tbl_XMZJ_FinacSrc = 70412;
inline constexpr uint32_t tbl_XMZJ_Project = 70414;
inline constexpr uint32_t tbl_Ledger_Supplier = 66071;  // the ledger's suppliers

// A label with the caption before control, on parent (the control's hint too).
void XMZJAddCaption(platform::TControl& parent, platform::TControl& control, const std::string& caption);

// The detail screen of a master-data table (0: the platform's own).
uint32_t XMZJDetailFrameOf(uint32_t tableID);

// What the three screens share.
class TFrmXMZJMasterDataSet : public platform::TFrmDetailsComplexBase {
public:
    TFrmXMZJMasterDataSet();
    platform::TEdit EdtCode{&tsBase, "EdtCode"};
    platform::TEdit EdtName{&tsBase, "EdtName"};
    platform::TEdit EdtZJM{&tsBase, "EdtZJM"};
    platform::TCheckBox CkbState{&tsBase, "CkbState", "启用"};
    platform::TPopupMenu pmSync{this, "pmSync"};

    void CustomizeFrame() override;
    // Writes the mnemonic (column 10) from the name.
    void EdtNameChange();
    using TFrmDetailsFormBase::SaveData;
    bool SaveData() override;

protected:
    bool AutoBindColumns() const override { return false; }
    // Binds the screen's controls (after the platform's customisation).
    virtual void BindColumns() = 0;
    // The column ID of a named column of the row's table.
    int16_t ColumnOf(const char* name) const;
    void BindByName(platform::TControl& control, const char* column, const char* shown = nullptr,
                    uint32_t option = 0);
    // A box picking a row of a code table by its code: the row keeps the
    // picked row's identifier, code and name (columns <prefix>ID, Code and
    // Name) and the box shows the name beside the code. Without the
    // identifier column or the code table the box is bound by code and name.
    void BindPicker(platform::TButtonEdit& box, const char* table, const char* prefix, uint32_t option = 16);

public:
    void ReloadData() override;

private:
    struct TCodePicker {
        platform::TButtonEdit* Box;
        std::string Table, ID, Code, Name;
    };
    void LoadPicker(const TCodePicker& p);
    void PickerChanged(platform::TButtonEdit& box);
    std::vector<TCodePicker> pickers_;
    int pickerLoading_ = 0;
};

class TFrmWLUnitSet : public TFrmXMZJMasterDataSet {
public:
    K8_CLASS(TFrmWLUnitSet, 0x1259004e);
    TFrmWLUnitSet();
    platform::TEdit K8LE_Aptitude{&tsBase, "K8LE_Aptitude"};
    platform::TEdit K8LE_RunRange{&tsBase, "K8LE_RunRange"};
    bool CheckDataValid() override { return true; }
    int GetFrameHeight() const override { return 200; }
    // A contractor's field changes are not handled.
    void FieldValueChanged(platform::TControl&, int16_t) override {}
    // The two synchronisation entries.
    void SyncToSuppliers();
    void SyncFromSuppliers();

protected:
    void BindColumns() override;
};

class TFrmTargetProjSet : public TFrmXMZJMasterDataSet {
public:
    K8_CLASS(TFrmTargetProjSet, 0x12590064);
    TFrmTargetProjSet();
    platform::TEdit EdtMemo{&tsBase, "EdtMemo"};
    platform::TButtonEdit LbeProjWay{&tsBase, "LbeProjWay"};
    platform::TButtonEdit LbeArea{&tsBase, "LbeArea"};
    platform::TCheckBox CkbDirect{&tsBase, "CkbDirect", "是"};
    platform::TCheckBox CkbAudit{&tsBase, "CkbAudit", "参与"};
    platform::TButtonEdit LbeFuncKM{&tsBase, "LbeFuncKM"};
    platform::TButtonEdit LbeEconomicKM{&tsBase, "LbeEconomicKM"};
    platform::TTabSheet& tsProp;
    platform::TCheckBox CkbBidFlag;
    platform::TEdit EdtBidNO;
    platform::TAmountEdit LceBidMoney;

    void CustomizeFrame() override;
    void ReloadData() override;
    bool CheckDataValid() override;
    int GetFrameHeight() const override { return 300; }
    // Changes of the project's properties (the "项目属性" tab and 参与评审)
    // are not passed on to the platform's handling; the others are.
    void FieldValueChanged(platform::TControl& control, int16_t columnID) override;
    // The bid controls follow 是否招标.
    void UpdateBidControls();
    // "将直属指标项目手工同步到基建项目" / "将直属指标项目自动同步到基建项目".
    void SyncDirectManually();
    void SyncDirectAutomatically();

    // The direct target projects among rows; with projectCodes, only those
    // whose code is not among them.
    static std::vector<platform::TK8CacheItem*> DirectRows(const platform::TQELCollection& rows,
                                                           const std::vector<std::string>* projectCodes = nullptr);

protected:
    void BindColumns() override;
};

class TFrmMoneySrcSet : public TFrmXMZJMasterDataSet {
public:
    K8_CLASS(TFrmMoneySrcSet, 0x12590068);
    TFrmMoneySrcSet();
    platform::TButtonEdit LbeSrcType{&tsBase, "LbeSrcType"};
    platform::TEdit EdtMemo{&tsBase, "EdtMemo"};
    bool CheckDataValid() override;
    int GetFrameHeight() const override { return 200; }

protected:
    void BindColumns() override;
};

}  // namespace projfund_client
