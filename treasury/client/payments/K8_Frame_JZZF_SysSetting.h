// The treasury module's settings dialog: two switches and four numbers of
// jc_xtpz, the money unit and decimals of three functional modules in
// jc_jedwpz, the monthly control state of positive and negative spending
// plans in jc_jhsbsjpz, and (second page) the organisation conversion
// settings embedded from their own frame.
//
// Every opening starts from the defaults and reads the stored values over
// them; nothing is kept between openings, so a cancelled dialog leaves
// nothing behind. OK saves the conversion lists first (the embedded frame
// validates them) and only when they are saved everything else, in one
// transaction of plain statements: each key's row is updated, or inserted
// where there is none.
#pragma once

#include <array>
#include <string>

#include "platform/screens/frames.h"
#include "platform/screens/grideditors.h"

namespace treasury_client {

inline constexpr platform::ClassID SysSettingFrameID = 0x13220035;

// A switch of jc_xtpz (QY_BZ "Y" / "N").
struct TQYBZType {
    std::string Name;  // display name, stored in StdName
    std::string Key;   // StdCode
    bool Enabled = true;
};
using TSysSetting_QYBZList = std::array<TQYBZType, 2>;

// The money unit of a functional module of jc_jedwpz.
struct TJEDWItem {
    std::string Key;      // module key, in StdName and MKBS
    std::string Name;     // shown in the module list
    std::string JEDW_BZ;  // "01" 元, "02" 万元
    std::string XSWCD;    // decimals "0" .. "4"
};

// The monthly control codes of one plan nature of jc_jhsbsjpz.
struct TJHSBSJItem {
    std::string JHXZ_DM;                // "01" positive, "02" negative plans
    std::array<std::string, 12> KZZT;   // control code of months 1 .. 12
};

class TK8FrmSysSetting : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmSysSetting, 0x13220035);

    TK8FrmSysSetting();
    void CustomizeFrame() override;

    void LoadValue();
    void FillCtrlsValue();
    void FillCtrlsValueBack();
    void SaveValue();
    static std::string GetKZZTNameByCode(const std::string& code);
    static std::string GetKZZTCodeByName(const std::string& name);
    void CBGNMKChange();
    void CBJEDWChange();
    void CBXSWSChange();
    void K8Button_OkClick();

    // ---- the values being edited (tests read them)
    const TSysSetting_QYBZList& Switches() const { return switches_; }
    int JHYF() const { return jhyf_; }
    int JHZHSBSJ() const { return jhzhsbsj_; }
    int YBYSOrgLevel() const { return ybysLevel_; }
    int JJOrgLevel() const { return jjLevel_; }
    const std::array<TJEDWItem, 3>& JEDWItemArray() const { return jedw_; }
    const std::array<TJHSBSJItem, 2>& JHSBSJItemArray() const { return jhsbsj_; }

private:
    void ResetDefaults();
    void BuildControls();

    TSysSetting_QYBZList switches_;
    int jhyf_ = 12, jhzhsbsj_ = 16, ybysLevel_ = 3, jjLevel_ = 2;
    std::array<TJEDWItem, 3> jedw_;
    std::array<TJHSBSJItem, 2> jhsbsj_;
    platform::TQELClientBaseFrame* orgConv_ = nullptr;

    platform::TPageControl pcSetting{this, "pcSetting"};
    platform::TTabSheet tsBase{&pcSetting, "tsBase", "基本配置"};
    platform::TGroupBox gbSystem{&tsBase, "gbSystem", "系统配置"};
    platform::TCheckBox CBYDTBStartFlag{&gbSystem, "CBYDTBStartFlag", "额度调拨启用状态"};
    platform::TCheckBox CBFSZNStartFlag{&gbSystem, "CBFSZNStartFlag", "复审职能启用状态"};
    platform::TLabel lbJHMonth{&gbSystem, "lbJHMonth", "均衡月数："};
    platform::TSpinEdit SEJHMonth{&gbSystem, "SEJHMonth", 12};
    platform::TLabel lbJHMonthUnit{&gbSystem, "lbJHMonthUnit", "月"};
    platform::TLabel lbJHSBJZSJ{&gbSystem, "lbJHSBJZSJ", "计划编报截止时间："};
    platform::TComboBox CBJHSBJZSJ{&gbSystem, "CBJHSBJZSJ"};
    platform::TGroupBox gbJEDW{&tsBase, "gbJEDW", "金额单位配置"};
    platform::TLabel lbGNMK{&gbJEDW, "lbGNMK", "功能模块："};
    platform::TComboBox CBGNMK{&gbJEDW, "CBGNMK"};
    platform::TLabel lbJEDW{&gbJEDW, "lbJEDW", "金额单位："};
    platform::TComboBox CBJEDW{&gbJEDW, "CBJEDW"};
    platform::TLabel lbXSWS{&gbJEDW, "lbXSWS", "小数位数："};
    platform::TComboBox CBXSWS{&gbJEDW, "CBXSWS"};
    platform::TK8GridView GvMonthSet{&tsBase, "GvMonthSet"};
    platform::TGridDropDownListbox monthEditor{GvMonthSet};
    platform::TTabSheet tsOrg{&pcSetting, "tsOrg", "单位配置"};
    platform::TLabel lbYBYSOrgLevel{&tsOrg, "lbYBYSOrgLevel", "一般预算发起单位级次："};
    platform::TSpinEdit speYBYSOrgLevel{&tsOrg, "speYBYSOrgLevel", 3};
    platform::TLabel lbJJOrgLevel{&tsOrg, "lbJJOrgLevel", "基金发起单位级次："};
    platform::TSpinEdit speJJOrgLevel{&tsOrg, "speJJOrgLevel", 2};
    platform::TK8Panel plOrgConvFrm{&tsOrg, "plOrgConvFrm"};
    platform::TK8Panel plBottom{this, "plBottom"};
    platform::TButton K8Button_Ok{&plBottom, "K8Button_Ok", "确定(&O)"};
    platform::TButton K8Button_Cancel{&plBottom, "K8Button_Cancel", "取消(&C)"};
};

}  // namespace treasury_client
