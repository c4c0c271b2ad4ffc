// The contract management screen ("合同管理"): the organisation tree, the
// employees of the chosen department or of a selection, and on the right the
// contract bills of the current employee hosted by the contract bill list
// controller. The assessment screen (K8_Frame_EmpAssess.h) is the same screen
// on the assessment bills; both are built on TK8HrEmpBillsFrame.
//
//     hr_client::TOrgRange range;                                  // the data module's
//     platform::GetUIMgr().OpenFrame(dm, platform::omNonModal, TK8HrEmpContractFrame::K8ClassID, &range);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Hr_TreeStrucMgr.h"
#include "K8_Util_EmplInfoBillUICtrl.h"
#include "K8_Util_HrComm.h"
#include "K8_Util_EmpLists.h"
#include "K8_Util_HrFilter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace hr_client {

// Rights of the bill operations of one bills screen.
struct THrEmpBillsRights {
    int64_t Add, Modify, Delete;
};

// A personnel bills screen: the personnel file's left-hand side (tree,
// category, department list, selection list) and one bill list controller.
class TK8HrEmpBillsFrame : public platform::TK8ClientBaseFrame {
public:
    TK8HrEmpBillsFrame();
    ~TK8HrEmpBillsFrame() override;

    // ---- controls
    platform::TToolBar ToolBar{this, "ToolBar1"};
    platform::TPageControl K8PageControl_Left{this, "K8PageControl_Left"};
    platform::TTabSheet& OrgPage;
    platform::TTabSheet& SelectedPage;
    platform::TLabel EmpStateLabel{&OrgPage, "lblEmpState", "人员类别："};
    platform::TButtonEdit K8ButtonEdit_EmpState{&OrgPage, "K8ButtonEdit_EmpState"};
    platform::TTreeView tvOrg{&OrgPage, "tvOrg"};
    platform::TListView lvEmp{&OrgPage, "lvEmp"};
    platform::TListView lvSelected{&SelectedPage, "lvSelected"};
    platform::TPageControl EmplInfoK8PageControl{this, "EmplInfoK8PageControl"};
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
    platform::TAction PageSetAction{&Actions, "PageSetAction", "设置"};
    platform::TAction BillColSelQELUIAction{&Actions, "BillColSelQELUIAction", "列选"};
    platform::TAction ExitFrm{&Actions, "ExitFrm", "退出"};
    platform::TAction Preview{&Actions, "Preview", "预览"};
    platform::TAction Print{&Actions, "Print", "打印"};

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

    // ---- state
    enum TEditMode : uint8_t { emBrowse, emModifying };
    TEditMode EditMode() const { return editMode_; }
    const std::string& OrgRange() const { return orgRange_; }
    THrBillUtilBase* BillUtil() const { return billUtil_.get(); }
    int DeptHeadCount() const { return deptHeadCount_; }
    std::string GetEmpStateCondition() const;
    // Whether a bill is being added or modified (bill state 1 or 2).
    bool Editing();

    // ---- operations the actions and events run
    void TreeChange();
    void NotifyEmplChanged(const std::string* empGuid = nullptr);
    void DoLocate(bool several);
    void DoAdd();
    void DoModify();
    void DoDelete();
    void DoSave();
    void DoCancel();
    void DoSetBillList();
    bool CheckRight(int64_t resourceID);

protected:
    virtual const char* CaptionSuffix() const = 0;
    virtual platform::ClassID BillUtilClassID() const = 0;
    virtual THrEmpBillsRights Rights() const = 0;
    // After the controller's tabs were built (embedding, 设置).
    virtual void BillListBuilt() {}
    virtual int OpenModal(platform::ClassID classID, platform::TQELBase* atom);

private:
    void BuildActions();
    void ActionsUpdate();
    void ValueChangeEvent();
    void SetEmpStatusBar(const std::string* empGuids = nullptr);
    platform::TListView& CurrentList();
    platform::TTreeNode* SelectedDeptNode() const;
    std::string SelectedGuid(platform::TListView& list) const;
    void EmpListDblClick();
    void FilterRefresh(platform::TQELFilterEvent& e, hr_models::TRefreshEmplInfoNotifyFilter& msg);
    void FilterOrgRange(platform::TQELFilterEvent& e, TOrgRange& range);

    hr_models::TOrgStruStore* orgStore_ = nullptr;
    std::string orgRange_;
    TEditMode editMode_ = emBrowse;
    std::unique_ptr<THrBillUtilBase> billUtil_;
    THrEmpStateBinding empState_;
    int deptHeadCount_ = 0;
};

class TK8HrEmpContractFrame : public TK8HrEmpBillsFrame {
public:
    K8_CLASS(TK8HrEmpContractFrame, 0x12760032);

protected:
    const char* CaptionSuffix() const override { return "合同管理"; }
    platform::ClassID BillUtilClassID() const override;
    THrEmpBillsRights Rights() const override { return {0x30403, 0x30405, 0x30407}; }
};

}  // namespace hr_client
