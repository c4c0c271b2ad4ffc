// The bases of the project-funds query screens and the first query built
// on them, the payment statistics (项目付款统计).
//
// The condition screen base edits a TQlysXMSFKBase in place: button boxes
// pick base-data rows (one row, or several for projects, money sources,
// units and batches, which then hold quoted lists), typing into a box
// keeps the typed text as its code, spin, date, amount and combo boxes copy
// their value at once. Each query's own condition screen shows the boxes it
// uses and hides the others.
//
// The result screen base answers TQlysXMSFKBase and the base condition
// screen, shows "金额单位：万元" in the finance edition, adds the action
// "明细" and colours the first cell of each row by its level.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "K8_Util_QalysFilter_XMZJ.h"
#include "platform/analysis/fixqalys.h"
#include "platform/screens/controls.h"

namespace platform {
class TK8CacheItem;
}

namespace projfund_client {

// A button box of a condition screen: the base-data table it picks from.
class TK8XMZJButtonEdit : public platform::TButtonEdit {
public:
    TK8XMZJButtonEdit(platform::TComponent* parent, std::string name, std::string caption, uint32_t tableID,
                      bool multi = false)
        : TButtonEdit(parent, std::move(name)), TableID(tableID), Multi(multi) {
        SetCaption(std::move(caption));
    }
    uint32_t TableID;
    bool Multi;  // several rows, kept as quoted lists
};

// A single pick for a box: the base-data picker of its table seeded with
// text; the chosen row's code and name go into the fields and the box.
// Nothing changes when no row comes back.
void XMZJPickOne(TK8XMZJButtonEdit& box, const std::string& text, std::string& code, std::string& name);

class TK8_Frame_Condic_Base : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TK8_Frame_Condic_Base, 0x1259002c);
    TK8_Frame_Condic_Base();

    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;
    virtual void EditChangeValue(platform::TControl& control, uint16_t key, platform::TShiftState shift);
    TSFKType GetSFKType() const;
    void SetSFKType(TSFKType kind);
    // The project list pick offers a row only when it matches the project
    // box's text (in its name) and one of the units of the unit box.
    bool DoFilterXMItem(platform::TK8CacheItem& row, int index);

    TQlysXMSFKBase* Condition() const { return dynamic_cast<TQlysXMSFKBase*>(GetFilter()); }
    // The code and name fields a box edits (nullptr when none).
    std::pair<std::string*, std::string*> FieldsOf(const platform::TControl& control) const;
    // Every button box, in screen order.
    std::vector<TK8XMZJButtonEdit*> ButtonEdits();

    TK8XMZJButtonEdit K8LBEXMID{&K8Panel_Client, "K8LBEXMID", "基建项目", 70414, true};
    TK8XMZJButtonEdit K8BEEndXMID{&K8Panel_Client, "K8BEEndXMID", "到", 70414};
    TK8XMZJButtonEdit K8LabeledButtonEdit_WLDW{&K8Panel_Client, "K8LabeledButtonEdit_WLDW", "乙方单位", 70434};
    platform::TComboBox K8LabeledComboBox_SFKType{&K8Panel_Client, "K8LabeledComboBox_SFKType"};
    platform::TLabel K8Label_Year{&K8Panel_Client, "K8Label_Year", "年度："};
    platform::TSpinEdit K8SEstrYear{&K8Panel_Client, "K8SEstrYear"};
    platform::TSpinEdit K8SEstrMonth{&K8Panel_Client, "K8SEstrMonth"};
    platform::TSpinEdit K8SEtilYear{&K8Panel_Client, "K8SEtilYear"};
    platform::TSpinEdit K8SEtilMonth{&K8Panel_Client, "K8SEtilMonth"};
    platform::TDateEdit K8DPEstrDate{&K8Panel_Client, "K8DPEstrDate"};
    platform::TDateEdit K8DPEtilDate{&K8Panel_Client, "K8DPEtilDate"};
    platform::TSpinEdit K8SECodeLevel{&K8Panel_Client, "K8SECodeLevel"};
    TK8XMZJButtonEdit K8LBEXMLX{&K8Panel_Client, "K8LBEXMLX", "项目类型", 70405};
    TK8XMZJButtonEdit K8LBEJHLB{&K8Panel_Client, "K8LBEJHLB", "计划类别", 70402};
    TK8XMZJButtonEdit K8LBEXMYT{&K8Panel_Client, "K8LBEXMYT", "项目用途", 70406};
    TK8XMZJButtonEdit K8BEJSDW{&K8Panel_Client, "K8BEJSDW", "建设单位", 70400};
    TK8XMZJButtonEdit K8LBEXMXZ{&K8Panel_Client, "K8LBEXMXZ", "项目性质", 70401};
    TK8XMZJButtonEdit K8LBEXMGM{&K8Panel_Client, "K8LBEXMGM", "项目规模", 70404};
    TK8XMZJButtonEdit K8LBE_ProjWay{&K8Panel_Client, "K8LBE_ProjWay", "所属行业", 70431};
    TK8XMZJButtonEdit K8LBE_CfmUnit{&K8Panel_Client, "K8LBE_CfmUnit", "批准单位", 70432};
    TK8XMZJButtonEdit K8LBE_BuildArea{&K8Panel_Client, "K8LBE_BuildArea", "建设地市", 70433};
    TK8XMZJButtonEdit K8LBE_MoneySrc{&K8Panel_Client, "K8LBE_MoneySrc", "资金来源", 70412, true};
    TK8XMZJButtonEdit K8LBE_MoneyUse{&K8Panel_Client, "K8LBE_MoneyUse", "基建支出", 70411};
    platform::TAmountEdit K8LCE_MoneyFrom{&K8Panel_Client, "K8LCE_MoneyFrom"};
    platform::TAmountEdit K8LCE_MoneyTo{&K8Panel_Client, "K8LCE_MoneyTo"};
    platform::TLabel K8Label_UnitFrom{&K8Panel_Client, "K8Label_UnitFrom", "万元"};
    platform::TLabel K8Label_UnitTo{&K8Panel_Client, "K8Label_UnitTo", "万元"};
    TK8XMZJButtonEdit K8LBE_JSZT{&K8Panel_Client, "K8LBE_JSZT", "建设状态", 70409};
    TK8XMZJButtonEdit K8LBE_HTLX{&K8Panel_Client, "K8LBE_HTLX", "合同类型", 70410};
    platform::TEdit K8LE_PactMark{&K8Panel_Client, "K8LE_PactMark"};
    TK8XMZJButtonEdit K8LBE_CtrctItem{&K8Panel_Client, "K8LBE_CtrctItem", "合同条款", 70450};
    TK8XMZJButtonEdit K8LBE_Content{&K8Panel_Client, "K8LBE_Content", "项目内容", 70451};
    TK8XMZJButtonEdit K8LBE_BudgetKM{&K8Panel_Client, "K8LBE_BudgetKM", "预算科目", 70470};
    TK8XMZJButtonEdit K8LBE_NewBudgetKM{&K8Panel_Client, "K8LBE_NewBudgetKM", "新预算科目", 70479};
    TK8XMZJButtonEdit K8LBE_Org{&K8Panel_Client, "K8LBE_Org", "组织机构", 0x10227, true};
    TK8XMZJButtonEdit K8LBE_PlanNum{&K8Panel_Client, "K8LBE_PlanNum", "批    次", 70478, true};

protected:
    // Shows and enables only the controls given (of the client panel).
    void ShowOnly(const std::vector<platform::TControl*>& controls);

private:
    void PickOne(TK8XMZJButtonEdit& box);
    void PickMany(TK8XMZJButtonEdit& box);
    // Unit codes of the unit box and their row identifiers (0: no unit of that code).
    std::map<std::string, int64_t> orgRows_;
};

// The condition screen of 在建工程详情: eight single picks.
class TK8_Frame_XMZJ_DetailZCGC : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TK8_Frame_XMZJ_DetailZCGC, 0x12590014);
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;
    virtual void EditChangeValue(platform::TControl& control, uint16_t key, platform::TShiftState shift);
    TQlysXMSFKBase* Condition() const { return dynamic_cast<TQlysXMSFKBase*>(GetFilter()); }
    std::pair<std::string*, std::string*> FieldsOf(const platform::TControl& control) const;

    TK8XMZJButtonEdit K8LBEXMID{&K8Panel_Client, "K8LBEXMID", "项目名称", 70414};
    TK8XMZJButtonEdit K8BEJSDW{&K8Panel_Client, "K8BEJSDW", "建设单位", 70400};
    TK8XMZJButtonEdit K8LBEXMLX{&K8Panel_Client, "K8LBEXMLX", "项目类型", 70405};
    TK8XMZJButtonEdit K8LBEXMXZ{&K8Panel_Client, "K8LBEXMXZ", "项目性质", 70401};
    TK8XMZJButtonEdit K8LBEJHLB{&K8Panel_Client, "K8LBEJHLB", "计划类别", 70402};
    TK8XMZJButtonEdit K8LBEXMGM{&K8Panel_Client, "K8LBEXMGM", "项目规模", 70404};
    TK8XMZJButtonEdit K8LBEXMYT{&K8Panel_Client, "K8LBEXMYT", "项目用途", 70406};
    TK8XMZJButtonEdit K8LBE_JSZT{&K8Panel_Client, "K8LBE_JSZT", "建设状态", 70409};

private:
    std::vector<TK8XMZJButtonEdit*> Boxes();
};

class TK8_Frame_Qalys_Base : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TK8_Frame_Qalys_Base, 0x1259002d);
    TK8_Frame_Qalys_Base();

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return TK8_Frame_Condic_Base::K8ClassID; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;

    // The current row's text in the column of that field, trimmed; "" on a
    // head row, outside the grid or without such a column: a drill-down
    // acts only on a key that is not empty.
    std::string CurRowKey(const char* field);
    // Opens the result screen with the filled builder, which is handed over:
    // it is marked given, so the screen shows its result without asking.
    int DrillDown(platform::ClassID screen, std::unique_ptr<TQlysXMSFKBase> builder);

    platform::TLabel K8Label_Unit{&K8Panel_Title, "K8Label_Unit", "金额单位：万元"};
    platform::TAction& Action_Detail;
};

// 项目付款统计: the result screen (on the platform's base directly) and its
// condition screen (project, project content and level).
class TK8_Frame_Qalys_XMSFKZZ : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TK8_Frame_Qalys_XMSFKZZ, 0x1259001c);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259001b; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterFill() override;
    // The projects asked for, under the caption.
    platform::TLabel K8Label_Proj{&K8Panel_Title, "K8Label_Proj"};
};

class TK8_Frame_Condic_XMSFKZZ : public TK8_Frame_Condic_Base {
public:
    K8_CLASS(TK8_Frame_Condic_XMSFKZZ, 0x1259001b);
    void InitFrame() override;
};

}  // namespace projfund_client
