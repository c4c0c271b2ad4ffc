/*
 * Shows employees by department or as a chosen set and keeps the bill pages beside them on the
 * selected employee. A tree change reloads the employee list, and the row selected there goes
 * through NotifyEmplChanged to billUtil_, which carries out the bill operations. While billUtil_
 * reports a bill in editing, the tree, pages and lists refuse changes and only saving and
 * cancelling stay enabled among the bill actions. InitFrame must fetch the organisation store
 * before CustomizeFrame builds the tree. A derived frame names its bill utility through
 * BillUtilClassID, as the contract frame does at the end.
 */
#include "K8_Frame_EmpContract.h"

#include <fmt/format.h>

#include "K8_Frame_EmpInfo.h"
#include "K8_Util_EmpContractBillUICtrl.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/bizatoms.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/jobs/hr_tables.h"
#include "platform/screens/basedatasort.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

using hr_models::GetItemData;
using hr_models::GetNodeData;
using hr_models::TStdNodeData;
using hr_models::TTreeStrucMgr;
using platform::TComponent;

// The department page has to be page 0 and the page of chosen employees page 1; CurrentList,
// ActionsUpdate, DoLocate and DoModify go by these numbers.
TK8HrEmpBillsFrame::TK8HrEmpBillsFrame()
    : OrgPage(K8PageControl_Left.AddPage("组织机构视图", "OrgPage")),
      SelectedPage(K8PageControl_Left.AddPage("已选择员工视图", "SelectedPage")) {
    tvOrg.ReadOnly = true;
    for (platform::TListView* list : {&lvEmp, &lvSelected}) {
        list->Columns = {{"部门", 100}, {"员工姓名", 100}};
        list->RowSelect = true;
    }
    StatusCount.SetWidth(150);
    StatusAge.SetWidth(150);
    StatusPath.SetWidth(50);
    BuildActions();
}

TK8HrEmpBillsFrame::~TK8HrEmpBillsFrame() = default;

uint32_t TK8HrEmpBillsFrame::GetDefaultSvcID() const { return platform::hr_jobs::HrServiceID; }

void TK8HrEmpBillsFrame::BuildActions() {
    // Wraps a function without parameters into the handler form that an action expects; the
    // function is copied into the handler.
    auto on = [](platform::TAction& action, auto fn) { action.OnExecute = [fn](TComponent&) { fn(); }; };
    LocateEmp.SetShortCut("Ctrl+L");
    QueryEmp.SetShortCut("Ctrl+Q");
    AddQELUIAction.SetShortCut("Ctrl+N");
    ModQELUIAction.SetShortCut("Ctrl+M");
    DelQELUIAction.SetShortCut("Ctrl+D");
    SaveQELUIAction.SetShortCut("Ctrl+S");
    CancelQELUIAction.SetShortCut("Ctrl+Z");
    on(LocateEmp, [this] { DoLocate(false); });
    on(QueryEmp, [this] { DoLocate(true); });
    on(AddQELUIAction, [this] { DoAdd(); });
    on(ModQELUIAction, [this] { DoModify(); });
    on(DelQELUIAction, [this] { DoDelete(); });
    on(SaveQELUIAction, [this] { DoSave(); });
    on(CancelQELUIAction, [this] { DoCancel(); });
    on(PageSetAction, [this] { DoSetBillList(); });
    // Column maintenance needs a bill page to work on, so nothing happens while the page control
    // is empty.
    on(BillColSelQELUIAction, [this] {
        if (billUtil_ && EmplInfoK8PageControl.PageCount() > 0) billUtil_->BrowseMaintain();
    });
    on(ExitFrm, [this] { CloseParentForm(); });
    on(Preview, [this] {
        if (billUtil_) billUtil_->BillOp(hr_models::eibotPreview);
    });
    on(Print, [this] {
        if (billUtil_) billUtil_->BillOp(hr_models::eibotPrint);
    });
    Actions.OnUpdate = [this](platform::TAction& action, bool& handled) {
        if (&action == &LocateEmp) ActionsUpdate();  // once per round, from the first action
        handled = true;
    };

    // Moving to another node would reload the list and change the employee under an open bill, so
    // the move is refused until the bill is saved or cancelled.
    tvOrg.OnChanging = [this](platform::TTreeView&, platform::TTreeNode*, bool& allow) { allow = !Editing(); };
    tvOrg.OnChange = [this](platform::TTreeView&, platform::TTreeNode*) { TreeChange(); };
    K8PageControl_Left.OnChanging = [this](platform::TPageControl&, bool& allow) { allow = !Editing(); };
    for (platform::TListView* list : {&lvEmp, &lvSelected})
        list->OnChanging = [this](platform::TListView&, int, bool& allow) { allow = !Editing(); };
    // A list's selection does not reach the bills while one is edited.
    lvEmp.OnSelectItem = [this](platform::TListView&, int, bool selected) {
        if (selected && !Editing()) NotifyEmplChanged();
    };
    // The guid is passed on explicitly because NotifyEmplChanged without an argument reads the
    // selection of lvEmp, not of this list.
    lvSelected.OnSelectItem = [this](platform::TListView& list, int item, bool selected) {
        if (!selected || Editing()) return;
        const TStdNodeData* data = item >= 0 ? GetItemData(list.Items[size_t(item)]) : nullptr;
        const std::string guid = data ? data->NodeGuid : std::string();
        NotifyEmplChanged(&guid);
        editMode_ = emBrowse;
    };
    for (platform::TListView* list : {&lvEmp, &lvSelected}) {
        // Keys pressed together with one of the HrListShiftKeys are left alone, and only the
        // others go to the type-ahead search.
        list->OnKeyDown = [list](TComponent&, uint16_t& key, platform::TShiftState shift) {
            if ((shift & HrListShiftKeys) == 0) HrEmpListTypeAhead(*list, key);
        };
        list->OnColumnClick = [list](platform::TListView&, int column) { HrEmpListSortByColumn(*list, column); };
    }
    lvEmp.OnDblClick = [this](TComponent&) { EmpListDblClick(); };
}

void TK8HrEmpBillsFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8HrEmpBillsFrame::FilterRefresh);
    d.Define(this, &TK8HrEmpBillsFrame::FilterOrgRange);
}

void TK8HrEmpBillsFrame::FilterOrgRange(platform::TQELFilterEvent& e, TOrgRange& range) {
    if (e.Mode != 6) return;
    orgRange_ = range.Data.OrgRange;
    e.Handled = true;
}

// The range can also come with the object handed over at creation, besides the filter message.
// Both ways set orgRange_, which limits the tree and is passed to the employee selection dialog.
void TK8HrEmpBillsFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* range = dynamic_cast<TOrgRange*>(object)) orgRange_ = range->Data.OrgRange;
}

void TK8HrEmpBillsFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    hr_models::TOrgStructNotifyFilter msg;
    DoFilterObject(msg, hr_models::TOrgStructNotifyFilter::DispatchMode);
    // The store may come back empty, in which case CustomizeFrame leaves the tree unfilled.
    orgStore_ = msg.OrgStruct();
    // The callback is bound before the default row is chosen. ValueChangeEvent returns at once as
    // long as no tree node is selected, so an early call does no harm.
    empState_.Bind(K8ButtonEdit_EmpState, [this] { ValueChangeEvent(); });
    empState_.SelectRow(DefaultEmpTypeRwID);
}

void TK8HrEmpBillsFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption(Caption() + CaptionSuffix());
    // orgRange_ has to be set by now, because the tree is built with it here and is not rebuilt
    // when the range changes later.
    if (orgStore_) {
        auto request = NewRequest();
        orgStore_->CreateOrgStruc(&request, &tvOrg, 6, 4, orgRange_, true);
    }
    K8PageControl_Left.SetActivePageIndex(0);
    editMode_ = emBrowse;
    // If the class cannot be created, billUtil_ stays empty and the frame still works as a browser
    // of employees; this is why the bill methods test the pointer first.
    if (auto util = platform::ModelRegistry().TryCreateAs<THrBillUtilBase>(BillUtilClassID())) {
        billUtil_ = std::move(util);
        // The utility gets its page control before Initialize, and BillListBuilt follows when the
        // set-up is done, just as it does after SetBillList.
        billUtil_->SetPageControl(&EmplInfoK8PageControl);
        billUtil_->Initialize(this);
        BillListBuilt();
    }
}

void TK8HrEmpBillsFrame::FinalFrame() {
    // The data attached to nodes and rows is released explicitly, while the controls still hold
    // it. The base class finishes last, after the frame's own parts are gone.
    TTreeStrucMgr::FreeTreeNodeData(tvOrg);
    hr_models::TListStrucMgr::FreeListData(lvEmp);
    hr_models::TListStrucMgr::FreeListData(lvSelected);
    // Finalize needs the living object, so it comes before reset. From then on Editing returns
    // false and NotifyEmplChanged does nothing.
    if (billUtil_) billUtil_->Finalize();
    billUtil_.reset();
    empState_.Reset();
    TK8ClientBaseFrame::FinalFrame();
}

int TK8HrEmpBillsFrame::OpenModal(platform::ClassID classID, platform::TQELBase* atom) {
    return platform::GetUIMgr().OpenFrame(this, platform::omModal, classID, atom);
}

bool TK8HrEmpBillsFrame::CheckRight(int64_t resourceID) { return HrCheckRight(GetK8Context(), resourceID); }

std::string TK8HrEmpBillsFrame::GetEmpStateCondition() const { return empState_.Condition(); }

void TK8HrEmpBillsFrame::ValueChangeEvent() {
    platform::TTreeNode* node = tvOrg.Selected();
    if (!node) return;
    // The current department is located again and its list reloaded, so a new employee state takes
    // effect without a click in the tree.
    if (const TStdNodeData* d = GetNodeData(node)) hr_models::TFinderMgr::LocateDepartment(d->NodeGuid, tvOrg);
    TreeChange();
}

bool TK8HrEmpBillsFrame::Editing() {
    if (!billUtil_) return false;
    const int state = billUtil_->GetBillState();
    // These two states count as editing. State 0 is different again: ActionsUpdate then offers
    // neither modify nor delete.
    return state == 1 || state == 2;
}

platform::TTreeNode* TK8HrEmpBillsFrame::SelectedDeptNode() const {
    platform::TTreeNode* node = tvOrg.Selected();
    const TStdNodeData* d = node ? GetNodeData(node) : nullptr;
    // Nodes of another type give null, and NotifyEmplChanged then passes an empty department.
    return d && d->NodeTypeId == HrDeptNodeType ? node : nullptr;
}

platform::TListView& TK8HrEmpBillsFrame::CurrentList() {
    return K8PageControl_Left.ActivePageIndex() == 1 ? lvSelected : lvEmp;
}

std::string TK8HrEmpBillsFrame::SelectedGuid(platform::TListView& list) const {
    const int index = list.ItemIndex();
    const TStdNodeData* d = index >= 0 ? GetItemData(list.Items[size_t(index)]) : nullptr;
    // An empty string means that no row is selected or that the row has no data; DoDelete stops on
    // it.
    return d ? d->NodeGuid : std::string();
}

void TK8HrEmpBillsFrame::ActionsUpdate() {
    const bool e = Editing();
    const int page = K8PageControl_Left.ActivePageIndex();
    const int state = billUtil_ ? billUtil_->GetBillState() : 0;
    // Adding needs an employee on the visible page: with page 1 active and no chosen employees it
    // is disabled even if the department list has rows.
    AddQELUIAction.SetEnabled(!e && ((page == 0 && !lvEmp.Items.empty()) || (page == 1 && !lvSelected.Items.empty())));
    ModQELUIAction.SetEnabled(!e && state != 0);
    DelQELUIAction.SetEnabled(!e && state != 0);
    SaveQELUIAction.SetEnabled(e);
    CancelQELUIAction.SetEnabled(e);
    for (platform::TAction* action :
         {&LocateEmp, &QueryEmp, &ExitFrm, &PageSetAction, &BillColSelQELUIAction, &Print, &Preview})
        action->SetEnabled(!e);
    K8ButtonEdit_EmpState.SetEnabled(!e);
}

// ---- tree, lists and statistics ---------------------------------------------------------------

void TK8HrEmpBillsFrame::TreeChange() {
    platform::TTreeNode* node = tvOrg.Selected();
    // The first node of the tree is left out, so selecting it keeps the list and the bills as they
    // were.
    if (!node || !GetNodeData(node) || node == tvOrg.GetFirstNode()) return;
    // The old rows' data is released before SetEmpStatusBar, which despite its name also loads the
    // new employees.
    hr_models::TListStrucMgr::FreeListData(lvEmp);
    SetEmpStatusBar();
    // Selecting the first row is meant to reach the bills through OnSelectItem. An empty list has
    // no row to select, so the bills are told directly, with an empty employee.
    if (!lvEmp.Items.empty()) lvEmp.SetItemIndex(0);
    else NotifyEmplChanged();
}

void TK8HrEmpBillsFrame::SetEmpStatusBar(const std::string* empGuids) {
    // The value -1 stands for no count; deptHeadCount_ is replaced only by a result of zero or
    // more.
    int heads = -1;
    // Without guids the call loads the department's employees into lvEmp and shows their figures.
    // With guids it leaves both lists alone and only shows the figures of the chosen employees.
    if (!empGuids) {
        platform::TTreeNode* node = tvOrg.Selected();
        if (!node) return;
        std::string guids = TTreeStrucMgr::GetNodeIdString(node);
        // Drops the first and the last character, so 'A','B' in quotes becomes A','B. The length
        // test matters because substr(1) on an empty string throws.
        guids = guids.size() >= 2 ? guids.substr(1, guids.size() - 2) : std::string();
        const std::string condition = GetEmpStateCondition();
        auto request = NewRequest();
        hr_models::TListStrucMgr::CreateEmployeeList(&request, lvEmp, guids, condition, HrEmpOrderColumn, false, true);
        heads = HrShowStatistics(HrDeptStatisticsSql(guids, condition), "机构总人数:", "机构平均年龄:", StatusCount,
                                 StatusAge, StatusPath);
    } else {
        heads = HrShowStatistics(HrChosenStatisticsSql(*empGuids), "已选择总人数:", "已选择人员平均年龄:", StatusCount,
                                 StatusAge, StatusPath);
    }
    if (heads >= 0) deptHeadCount_ = heads;
}

void TK8HrEmpBillsFrame::NotifyEmplChanged(const std::string* empGuid) {
    if (!billUtil_) return;
    std::string dept;
    // The department comes from the tree even if the employee was picked in the other list. Either
    // value may be empty.
    if (platform::TTreeNode* node = SelectedDeptNode()) dept = GetNodeData(node)->NodeGuid;
    const std::string emp = empGuid ? *empGuid : SelectedGuid(lvEmp);
    billUtil_->ChangeEmployee(dept, emp);
}

void TK8HrEmpBillsFrame::EmpListDblClick() {
    const int index = lvEmp.ItemIndex();
    const TStdNodeData* d = index >= 0 ? GetItemData(lvEmp.Items[size_t(index)]) : nullptr;
    if (!d) return;
    // The guid is copied because a change of department reloads lvEmp and releases the data that d
    // points to.
    const std::string emp = d->NodeGuid;
    hr_models::TFinderMgr::LocateDepartment(d->ParentGuid, tvOrg);
    StatusPath.SetCaption(HrDeptPathCaption(tvOrg));
    // The reload has put the selection on the first row, so the employee that was double-clicked
    // is selected again at the end.
    HrSelectEmployeeItem(lvEmp, emp);
}

void TK8HrEmpBillsFrame::FilterRefresh(platform::TQELFilterEvent& e, hr_models::TRefreshEmplInfoNotifyFilter& msg) {
    (void)msg;
    if (e.Mode != hr_models::TRefreshEmplInfoNotifyFilter::DispatchMode) return;
    platform::TTreeNode* node = tvOrg.Selected();
    const TStdNodeData* d = node ? GetNodeData(node) : nullptr;
    // Before a node has been selected there is no list to refresh.
    if (!d) return;
    auto request = NewRequest();
    hr_models::TListStrucMgr::CreateEmployeeList(&request, lvEmp, d->NodeGuid, "Hr_EmpType.StdCode Like '01%'", "",
                                                 false, true);
}

// The dialog writes its answer into select, and nothing changes unless it was confirmed. One
// employee is located in the tree and the department list; several fill the list of chosen
// employees on page 1.
void TK8HrEmpBillsFrame::DoLocate(bool several) {
    platform::THrFilterEmpSelect select;
    select.Data.MultiSelect = several;
    select.Data.OrgRange = orgRange_;
    OpenModal(EmpSelectFrameID, &select);
    if (!select.Data.Confirmed) return;
    auto request = NewRequest();
    if (!several) {
        K8PageControl_Left.SetActivePageIndex(0);
        hr_models::TFinderMgr::LocateEmployee(&request, select.Data.DeptGuid, select.Data.EmpGuids, tvOrg, lvEmp, "",
                                              "");
        return;
    }
    // The guids are placed inside an SQL "in" list, so the dialog has to deliver them already
    // separated by commas and in a form SQL accepts.
    hr_models::TListStrucMgr::CreateEmployeeList(&request, lvSelected, "", " EmpGuid in (" + select.Data.EmpGuids + ")",
                                                 "", false, true);
    K8PageControl_Left.SetActivePageIndex(1);
    if (!lvSelected.Items.empty()) lvSelected.SetItemIndex(0);
    // Passing the guids gives the figures for the chosen employees; a call without them would
    // reload the department list instead.
    SetEmpStatusBar(&select.Data.EmpGuids);
}

// ---- bill operations ------------------------------------------------------------------------------

void TK8HrEmpBillsFrame::DoAdd() {
    // The rights come from Rights(), and the right is checked before the utility is asked to do
    // anything.
    if (!CheckRight(Rights().Add) || !billUtil_) return;
    billUtil_->BillOp(hr_models::eibotAdd);
}

void TK8HrEmpBillsFrame::DoModify() {
    if (!CheckRight(Rights().Modify) || !billUtil_) return;
    const int page = K8PageControl_Left.ActivePageIndex();
    platform::TListView& list = CurrentList();
    const int index = list.ItemIndex();
    const TStdNodeData* d = index >= 0 ? GetItemData(list.Items[size_t(index)]) : nullptr;
    if (!d) return;
    // Copies of both guids are needed, since locating may reload lvEmp and release d. On the page
    // of chosen employees the bill opens directly for the current row.
    if (page == 0) {
        // The department and item are chosen again before the bill opens.
        const std::string dept = d->ParentGuid, emp = d->NodeGuid;
        auto request = NewRequest();
        hr_models::TFinderMgr::LocateEmployee(&request, dept, emp, tvOrg, lvEmp, "", "");
    }
    billUtil_->BillOp(hr_models::eibotMod);
    // Editing does not look at editMode_; it asks the bill utility for its state.
    editMode_ = emModifying;
}

void TK8HrEmpBillsFrame::DoDelete() {
    if (!CheckRight(Rights().Delete) || !billUtil_) return;
    platform::TListView& list = CurrentList();
    const std::string empGuid = SelectedGuid(list);
    if (empGuid.empty()) return;
    // After a successful delete the same employee is sent again, so that the bills are loaded
    // without the deleted one.
    if (billUtil_->BillOp(hr_models::eibotDel) && &list == &lvEmp) NotifyEmplChanged(&empGuid);
}

void TK8HrEmpBillsFrame::DoSave() {
    if (!billUtil_) return;
    platform::TListView& list = CurrentList();
    // The guid is read before saving because TreeChange rebuilds the department list and moves the
    // selection to its first row.
    const std::string empGuid = SelectedGuid(list);
    // If saving does not succeed, the mode, the lists and the selection all stay as they are, and
    // the user can go on editing.
    if (!billUtil_->BillOp(hr_models::eibotSave)) return;
    editMode_ = emBrowse;
    if (&list == &lvEmp) TreeChange();
    // This must follow TreeChange, or the reload would undo the selection.
    HrSelectEmployeeItem(list, empGuid);
}

// Cancelling goes through ChangeEmployee and not through BillOp, unlike adding, modifying,
// deleting and saving.
void TK8HrEmpBillsFrame::DoCancel() { NotifyEmplChanged(); }

void TK8HrEmpBillsFrame::DoSetBillList() {
    if (!billUtil_) return;
    billUtil_->SetBillList();
    // The hook runs again because the set of bills may now differ from the one CustomizeFrame
    // announced.
    BillListBuilt();
}

// The class id returned here decides which utility CustomizeFrame creates, and with it which bills
// the shared frame works on.
platform::ClassID TK8HrEmpContractFrame::BillUtilClassID() const { return TEmpContractBillUtil::K8ClassID; }

K8_REGISTER_FRAMES(TK8HrEmpContractFrame);

}  // namespace hr_client
