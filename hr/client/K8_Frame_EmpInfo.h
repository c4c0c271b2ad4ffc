// The personnel file ("人事档案信息"): the organisation tree, the employees
// of the chosen department (or of a selection made with the employee
// selector), and either the grid of all listed employees (the all mode) or
// the detail bills of one employee (the personal mode), hosted by the bill
// list controller. Every change of an employee's basic information is told
// to payroll when one of the synchronisation options is on.
//
//     hr_client::TOrgRange range;                                  // the data module's
//     platform::GetUIMgr().OpenFrame(dm, platform::omNonModal, TK8HrEmpInfoFrame::K8ClassID, &range);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "K8_Hr_TreeStrucMgr.h"
#include "K8_Util_EmpLists.h"
#include "K8_Util_EmplInfoBillUICtrl.h"
#include "K8_Util_HrComm.h"
#include "K8_Util_HrFilter.h"
#include "platform/billdesign/billviewset.h"
#include "platform/data/basedatagui.h"
#include "platform/data/reflabel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CtrlColumnSets;
class TK8QAlysPrinter;
}  // namespace platform

namespace hr_client {

// Frames the personnel file opens by class identifier.
inline constexpr platform::ClassID EmpSelectFrameID = 0x12760012;
inline constexpr platform::ClassID EmpBatchCalculateFrameID = 0x12760040;
// The category the file starts with (a row of Hr_EmpType).
inline constexpr int32_t DefaultEmpTypeRwID = 23;
// The retirement bill.
inline constexpr int32_t EmpRetireBillNumber = 607;
// More employees than this make the register print ask first.
inline constexpr size_t EmpRegisterAskAbove = 30;
// The dialogs of the personnel changes.
inline constexpr platform::ClassID EmpTranslateFrameID = 0x12760030;
inline constexpr platform::ClassID EmpTransferOutFrameID = 0x12760036;
inline constexpr platform::ClassID EmpTransferInFrameID = 0x12760037;
// The category of employees transferred out from the selection list (not on post).
inline constexpr int32_t EmpNotOnPostStateID = 27;

// Rights of the file's changing actions.
enum THrEmpInfoRight : int64_t {
    hrrAddEmp = 0x30325,
    hrrModEmp = 0x30327,
    hrrDelEmp = 0x30329,
    hrrTranslate = 0x30307,
    hrrDimission = 0x30309,
    hrrRetire = 0x30311,
    hrrRemove = 0x30313,
    hrrIncept = 0x30315,
};

// Kinds of change told to payroll.
enum THrSyncMode : int32_t { hsmNew = 0, hsmModified = 1, hsmDeleted = 2 };

// ---- the rules of the screen, for themselves ------------------------------------------------

// The order value of an employee dropped between two neighbours (each the
// neighbour's order text, "0.1" standing for one without): both (p + n) / 2,
// only the previous p + 1, only the next n / 2, none -1.
double DropOrderValue(const std::optional<std::string>& prev, const std::optional<std::string>& next);
// The order value as the update writes it ("1.5", "3", "-1").
std::string OrderValueText(double value);

// "EmpGuid In ('{0…0}','g1',…)": the grid's filter over the listed employees.
std::string EmpGridFilter(const std::vector<std::string>& empGuids);
// The grid statement without stored columns, over the head table's label.
std::string EmpGridDefaultStatement(const platform::TQELDBTableLabel& head, int32_t billNumber,
                                    const std::string& filter, const std::string& extra);
// The grid statement: the stored one with the filter and the order, or the
// default one when the view set has no columns.
std::string EmpGridStatement(const platform::TBillViewSet& viewSet, const platform::TQELDBTableLabel& head,
                             int32_t billNumber, const std::string& filter, const std::string& extra,
                             const std::string& order);
// The order text of the chosen sort orders: "Name" / "Name DESC", comma-separated.
std::string EmpGridOrderText(const platform::TQELQueryOrders& orders, const platform::TQELDBTableLabel& head);
// The width of a sort column by its data type and length.
int EmpSortFieldWidth(int dataType, int length);

class TK8HrEmpInfoFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8HrEmpInfoFrame, 0x12760014);
    TK8HrEmpInfoFrame();
    ~TK8HrEmpInfoFrame() override;

    // ---- controls
    platform::TToolBar ToolBar{this, "ToolBar1"};
    platform::TPageControl K8PageControl_Left{this, "K8PageControl_Left"};
    platform::TTabSheet& OrgPage;
    platform::TTabSheet& SelectedPage;
    platform::TLabel EmpTypeLabel{&OrgPage, "lblEmpType", "人员类别："};
    platform::TButtonEdit K8ButtonEdit_EmpType{&OrgPage, "K8ButtonEdit_EmpType"};
    platform::TTreeView tvOrg{&OrgPage, "tvOrg"};
    platform::TListView lvEmp{&OrgPage, "lvEmp"};
    platform::TLabel SelectedLabel{&SelectedPage, "lblSelected", "已选择员工"};
    platform::TListView lvSelected{&SelectedPage, "lvSelected"};
    platform::TPageControl K8PageControl_BrowseModel{this, "K8PageControl_BrowseModel"};
    platform::TTabSheet& GridPage;
    platform::TTabSheet& BillPage;
    platform::TK8GridView BillViewGrid{&GridPage, "BillViewGrid"};
    platform::TPageControl EmplInfoK8PageControl{&BillPage, "EmplInfoK8PageControl"};
    platform::TPanel StatusBar_Emp{this, "StatusBar_Emp"};
    platform::TLabel StatusCount{&StatusBar_Emp, "Panel0"};
    platform::TLabel StatusAge{&StatusBar_Emp, "Panel1"};
    platform::TLabel StatusPath{&StatusBar_Emp, "Panel2"};

    // ---- actions
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction LocateEmp{&Actions, "LocateEmp", "定位"};
    platform::TAction QueryEmp{&Actions, "QueryEmp", "查询"};
    platform::TAction AddQELUIAction{&Actions, "AddQELUIAction", "增加"};
    platform::TAction ModQELUIAction{&Actions, "ModQELUIAction", "修改"};
    platform::TAction DelQELUIAction{&Actions, "DelQELUIAction", "删除"};
    platform::TAction CancelQELUIAction{&Actions, "CancelQELUIAction", "取消"};
    platform::TAction SaveQELUIAction{&Actions, "SaveQELUIAction", "保存"};
    platform::TAction BrowseModel{&Actions, "BrowseModel", "所有"};
    platform::TAction PageSetAction{&Actions, "PageSetAction", "设置"};
    platform::TAction BillColSelQELUIAction{&Actions, "BillColSelQELUIAction", "列选"};
    platform::TAction SortData{&Actions, "SortData", "排序"};
    platform::TAction ColumnLock{&Actions, "ColumnLock", "锁定"};
    platform::TAction ActAttach{&Actions, "ActAttach", "附件"};
    platform::TAction ExitFrm{&Actions, "ExitFrm", "退出"};
    platform::TAction Preview{&Actions, "Preview", "预览"};
    platform::TAction Print{&Actions, "Print", "打印"};
    platform::TAction ExportData{&Actions, "ExportData", "导出"};
    platform::TAction EmpRegister{&Actions, "EmpRegister", "人员登记表"};
    platform::TAction EmpBatchCalculate{&Actions, "EmpBatchCalculate", "批量运算"};
    platform::TAction BillCfg{&Actions, "BillCfg", "BillCfg"};
    platform::TAction EmpTranslate{&Actions, "EmpTranslate", "人员调配"};
    platform::TAction EmpDimission{&Actions, "EmpDimission", "离休人员"};
    platform::TAction EmpRetire{&Actions, "EmpRetire", "退休人员"};
    platform::TAction Remove{&Actions, "Remove", "调出人员(&O)"};
    platform::TAction Incept{&Actions, "Incept", "调入人员(&I)"};

    // ---- the frame's own slots (nothing by default)
    virtual bool CheckCanOk() { return true; }
    virtual void DoSuccFilterCurrent() {}
    virtual void FillCtlsValue() {}
    virtual void CtlsChangeValue() {}
    virtual void SetCtlsEvent() {}
    virtual void FeedBackFilter() {}

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    uint32_t GetDefaultSvcID() const override;

    // ---- state, for the screens built on it and for tests
    enum TFileEditMode : uint8_t { femBrowse, femAdding, femModifying };
    TFileEditMode EditMode() const { return editMode_; }
    bool PersonalMode() const { return personal_; }
    const std::string& OrgRange() const { return orgRange_; }
    bool CompanyRights() const { return companyRights_; }
    THrBillUtilBase* BillUtil() const { return billUtil_.get(); }
    platform::TBillViewFilterAtom& ViewAtom() { return viewAtom_; }
    const std::vector<int32_t>& GridRowIDs() const { return rowIDs_; }
    int DeptHeadCount() const { return deptHeadCount_; }
    const std::string& LastGridStatement() const { return lastStatement_; }
    const platform::TBaseDataGUIFields& SortFields() const { return sortFields_; }
    // The category condition of the employee lists.
    std::string GetEmpStateCondition() const;
    // Whether the active bill is being added or modified.
    bool Editing();
    // Whether the user may act on the selected employee (see CanOperate).
    bool CanOperate();

    // ---- operations the actions and events run
    void TreeChange();
    void SetEmpStatusBar(const std::string* empGuids = nullptr);
    void NotifyEmplChanged(const std::string* empGuid = nullptr);
    void DoLocate(bool several);
    void DoAdd();
    void DoModify();
    void DoDelete();
    void DoSave();
    void DoCancel();
    void DoPrint(bool print);
    void SwitchMode();
    void RebuildGrid(const std::string& order);
    void DoColumnSelect();
    void DoSort();
    void DoColumnLock();
    void DoExport();
    void DoEmpRegister();
    void GridDblClick(int row);
    // Drag ordering in lvEmp: whether a drag may go over the item, and the drop.
    bool CanDragOver(int target) const;
    void DropEmployee(int dragged, int target);
    // Type-ahead by the pinyin letter of the employee's name.
    void ListKeyDown(platform::TListView& list, uint16_t key);
    void ListColumnClick(platform::TListView& list, int column);
    void EmpListDblClick();
    // Tells payroll of an employee's change (when an option asks for it).
    void SynchronizeWithGZ(const std::string& empGuid, THrSyncMode mode);
    // Answers the right of the resource, showing the refusal.
    bool CheckRight(int64_t resourceID);
    // The personnel changes (the rights checked by their actions): transfer
    // out of the chosen employee or of the selection list, transfer in of a
    // package into the selected department, redeployment, and a retirement
    // bill (retire: 退休, else 离休).
    void DoTransferOut();
    void DoTransferIn();
    void DoRedeploy();
    void DoRetire(bool retire);

protected:
    // Opens a frame modally by class identifier; answers the modal result.
    virtual int OpenModal(platform::ClassID classID, platform::TQELBase* atom);

private:
    void BuildActions();
    void ActionsUpdate();
    void ValueChangeEvent();
    void InitEmpBaseInfoField();
    void BuildGUIFields();
    bool SelectBill(const std::string& statement);
    void FillData();
    platform::TListView& CurrentList();
    platform::TTreeNode* SelectedDeptNode() const;
    bool IsDeptNode(const platform::TTreeNode* node) const;
    bool NodeInOwnCompany(platform::TTreeNode* node) const;
    void FilterRefresh(platform::TQELFilterEvent& e, hr_models::TRefreshEmplInfoNotifyFilter& msg);
    void FilterOrgRange(platform::TQELFilterEvent& e, TOrgRange& range);
    void WhenPrint(platform::TK8QAlysPrinter& printer);
    const platform::TQELDBTableLabel& HeadLabel() const;

    hr_models::TOrgStruStore* orgStore_ = nullptr;
    std::string orgRange_;
    TFileEditMode editMode_ = femBrowse;
    bool personal_ = true;
    bool companyRights_ = false;
    std::unique_ptr<THrBillUtilBase> billUtil_;
    THrEmpStateBinding empState_;
    platform::TBillViewFilterAtom viewAtom_;
    platform::IQELRecordSet gridRows_;
    std::vector<int32_t> rowIDs_;
    int deptHeadCount_ = 0;
    int selectedAvgAge_ = 0;
    std::string lastStatement_;
    platform::TBaseDataGUIFields sortFields_;
    bool gridLayoutLoaded_ = false;
};

}  // namespace hr_client
