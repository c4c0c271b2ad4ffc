/*
 * Runs the personnel file screen: a tree of departments fills one list of employees, a search
 * fills a second list, and the right side shows either the bills of one employee or a grid of all
 * listed employees, as personal_ says. A change in the tree goes through TreeChange and
 * SetEmpStatusBar, which reload the list, and ends in NotifyEmplChanged or RebuildGrid. The bills
 * belong to the controller billUtil_, which learns of the employee through ChangeEmployee and of
 * operations through BillOp. InitFrame loads the column choice, CustomizeFrame builds the tree and
 * creates the controller, and FinalFrame releases both. Between adding or modifying and saving,
 * editMode_ tells DoSave where the employee's identifier comes from.
 */
#include "K8_Frame_EmpInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/analysis/gridtools.h"
#include "platform/billdesign/billdata.h"
#include "platform/billdesign/billstore.h"
#include "platform/billdesign/billview.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/bizatoms.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/jobs/hr_tables.h"
#include "platform/remote/request.h"
#include "platform/screens/basedatasort.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/printjob.h"
#include "platform/sheet/workbook.h"

namespace hr_client {

using hr_models::GetItemData;
using hr_models::GetNodeData;
using hr_models::TStdNodeData;
using hr_models::TTreeStrucMgr;
using platform::TComponent;

namespace {

// What this element holds depends on the list: lvEmp is normally loaded with HrEmpOrderColumn, so
// DropEmployee finds an order value here; lvSelected is loaded with CorpGuid, so CanOperate finds
// a company identifier here.
constexpr int kOrderElement = 5;  // ExtData element of the list's order column
constexpr const char* kDefaultGridOrder = "t_r0.DeptGuid,t_r0.EmpOrderInDept";
// Part of the key under which the grid layout is stored. FinalFrame and FillData have to build the
// same key, or a saved layout is not found again.
constexpr const char* kGridLayoutKey = "员工基本信息（所有人）_";
constexpr int16_t kEmpNameColumn = 20;  // Hr_EmpBaseInfo.EmpName
// Alias the default statement gives the row identifier. SelectBill looks for it when there is no
// Rwid field, and FillData keeps it out of the visible columns.
constexpr const char* kGridRowIDField = "InnerSightlessRowID";

std::string NumberText(double value) { return fmt::format("{}", value); }

// Gives the order value of a list item as text for DropOrderValue. An item without data, without
// an array, without element 5 or with a null there counts as 0.1, so a drop beside it still yields
// a number.
std::string OrderTextOfItem(const platform::TListViewItem& item) {
    const TStdNodeData* data = GetItemData(item);
    if (!data || data->ExtData.IsUnassigned() || !data->ExtData.IsArray() ||
        data->ExtData.HighBound() < kOrderElement || data->ExtData.LowBound() > kOrderElement)
        return "0.1";
    const platform::Variant& v = data->ExtData.Element(kOrderElement);
    return v.IsNull() ? std::string("0.1") : v.AsString();
}

}  // namespace

// ---- the rules -------------------------------------------------------------------------------

double DropOrderValue(const std::optional<std::string>& prev, const std::optional<std::string>& next) {
    // Picks an order value that sorts between the two neighbours, so one row has to be written and
    // no other employee is renumbered. Between 2 and 3 it gives 2.5, after a last 7 it gives 8,
    // before a first 3 it gives 1.5, and with no neighbour -1. Text that strtod can't read counts
    // as 0.
    auto value = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
    if (prev && next) return (value(*prev) + value(*next)) / 2;
    if (prev) return value(*prev) + 1;
    if (next) return value(*next) / 2;
    return -1;
}

std::string OrderValueText(double value) { return NumberText(value); }

// The In list starts with the empty identifier so that it has an element even when no employee is
// listed; "In ()" would be a syntax error. One employee A gives EmpGuid In ('<empty>','A').
std::string EmpGridFilter(const std::vector<std::string>& empGuids) {
    std::string filter = std::string("EmpGuid In (") + "'" + platform::hr_jobs::EmptyGuidStr + "'";
    for (const auto& guid : empGuids) filter += "," + platform::QuotedStr(guid);
    return filter + ")";
}

// Builds the statement used when no columns are chosen. The inner select reads the row identifier
// under its alias and a few fields of the bill; the outer one lets extra and the order refer to
// these result columns. The filter stands inside, so it works on columns of the table itself, also
// those that are not selected.
std::string EmpGridDefaultStatement(const platform::TQELDBTableLabel& head, int32_t billNumber,
                                    const std::string& filter, const std::string& extra) {
    // Column names come from the table label, and an unknown number gives an empty name. The
    // optional columns below are tested before use; columns 1 and 13 are not, so the label has to
    // contain them.
    auto name = [&](int16_t id) {
        const auto* c = head.FindColumnLabel(id);
        return c ? std::string(c->Name()) : std::string();
    };
    std::string sql = "Select t_r0." + name(1) + " " + "InnerSightlessRowID";
    // The code and the date of a bill table, and the person's name.
    for (int16_t id : {int16_t(6), int16_t(15), kEmpNameColumn})
        if (head.FindColumnLabel(id)) sql += ",t_r0." + name(id);
    sql += " From " + platform::TBillDsgnLiquidateSetting::GetLiquidateFormularPrefix() +
           std::to_string(head.TableID()) + platform::TBillDsgnLiquidateSetting::GetLiquidateFormularPostfix() +
           " As t_r0 Where t_r0." + name(13) + "=" + std::to_string(billNumber);
    sql += " and " + filter;
    sql = "Select * From (" + sql + ") " + "BrsBiTblAl";
    if (!extra.empty()) sql += " Where " + extra;
    return sql + " Order By " + "BrsBiTblAl" + "." + "InnerSightlessRowID";
}

std::string EmpGridStatement(const platform::TBillViewSet& viewSet, const platform::TQELDBTableLabel& head,
                             int32_t billNumber, const std::string& filter, const std::string& extra,
                             const std::string& order) {
    // Without chosen columns the default statement is used with its own order by row identifier,
    // and the order argument has no effect.
    if (viewSet.Items.Count() == 0) return EmpGridDefaultStatement(head, billNumber, filter, extra);
    // The condition is joined with "and", so the stored statement must already end in a Where
    // clause.
    std::string sql = viewSet.Data.Statement + " and " + filter;
    if (!extra.empty()) sql += " Where " + extra;
    return sql + " Order By " + order;
}

// Turns the orders of the sort dialog into an Order By list. Each part is added with a comma in
// front and the first comma is cut at the end: ",A DESC,B " becomes "A DESC,B ". Orders on columns
// the table label doesn't know are skipped, and no usable order gives an empty text.
std::string EmpGridOrderText(const platform::TQELQueryOrders& orders, const platform::TQELDBTableLabel& head) {
    std::string text;
    for (int i = 0; i < orders.Count(); ++i) {
        const auto& o = orders.Items(i).Data;
        const auto* c = head.FindColumnLabel(o.ColumnID);
        if (!c) continue;
        text += "," + std::string(c->Name()) + (o.Direction == platform::qodDescending ? " DESC" : " ");
    }
    return text.empty() ? text : text.substr(1);
}

int EmpSortFieldWidth(int dataType, int length) {
    switch (dataType) {
        case 0: return 55;
        case 1:
        case 10:
        // Two units per character, kept between 30 and 120: a length of 10 gives 30, 40 gives 80
        // and 100 gives 120.
        case 11: return std::clamp(length * 2, 30, 120);
        case 2:
        case 3:
        case 4:
        case 5: return 75;
        case 6: return 90;
        case 7:
        case 8: return 100;
        default: return 120;
    }
}

// ---- the frame -------------------------------------------------------------------------------

TK8HrEmpInfoFrame::TK8HrEmpInfoFrame()
    : OrgPage(K8PageControl_Left.AddPage("组织机构视图", "OrgPage")),
      SelectedPage(K8PageControl_Left.AddPage("已选择员工视图", "SelectedPage")),
      GridPage(K8PageControl_BrowseModel.AddPage("所有人员", "GridPage")),
      BillPage(K8PageControl_BrowseModel.AddPage("个人信息", "BillPage")) {
    // The tabs of both modes stay hidden because the mode must change through SwitchMode, which
    // also keeps personal_ and the caption of BrowseModel in step with the page.
    GridPage.TabVisible = false;
    BillPage.TabVisible = false;
    tvOrg.ReadOnly = true;
    for (platform::TListView* list : {&lvEmp, &lvSelected}) {
        list->Columns = {{"部门", 100}, {"员工姓名", 100}};
        list->RowSelect = true;
    }
    StatusCount.SetWidth(150);
    StatusAge.SetWidth(150);
    StatusPath.SetWidth(50);
    BillViewGrid.ReadOnly = true;
    BuildActions();
}

TK8HrEmpInfoFrame::~TK8HrEmpInfoFrame() = default;

uint32_t TK8HrEmpInfoFrame::GetDefaultSvcID() const { return platform::hr_jobs::HrServiceID; }

// Connects the actions and control events. It runs in the constructor, before CustomizeFrame
// creates billUtil_, so the handlers and the methods they call must cope with a null controller.
void TK8HrEmpInfoFrame::BuildActions() {
    auto on = [](platform::TAction& action, auto fn) { action.OnExecute = [fn](TComponent&) { fn(); }; };
    LocateEmp.SetShortCut("Ctrl+L");
    QueryEmp.SetShortCut("Ctrl+Q");
    AddQELUIAction.SetShortCut("Ctrl+N");
    ModQELUIAction.SetShortCut("Ctrl+M");
    DelQELUIAction.SetShortCut("Ctrl+D");
    SaveQELUIAction.SetShortCut("Ctrl+S");
    CancelQELUIAction.SetShortCut("Ctrl+Z");
    BillCfg.SetShortCut("Ctrl+Alt+F");
    BillCfg.SetVisible(false);
    on(LocateEmp, [this] { DoLocate(false); });
    on(QueryEmp, [this] { DoLocate(true); });
    on(AddQELUIAction, [this] { DoAdd(); });
    on(ModQELUIAction, [this] { DoModify(); });
    on(DelQELUIAction, [this] { DoDelete(); });
    on(SaveQELUIAction, [this] { DoSave(); });
    on(CancelQELUIAction, [this] { DoCancel(); });
    on(BrowseModel, [this] { SwitchMode(); });
    on(PageSetAction, [this] {
        if (billUtil_) billUtil_->SetBillList();
    });
    on(BillColSelQELUIAction, [this] {
        // The same action chooses grid columns in the grid mode and is passed to the bill
        // controller in the personal mode, there only if a bill page exists.
        if (!personal_) DoColumnSelect();
        else if (billUtil_ && EmplInfoK8PageControl.PageCount() > 0) billUtil_->BrowseMaintain();
    });
    on(SortData, [this] { DoSort(); });
    on(ColumnLock, [this] { DoColumnLock(); });
    on(ActAttach, [this] {
        if (billUtil_) billUtil_->BillOp(hr_models::eibotAttachment);
    });
    on(ExitFrm, [this] { CloseParentForm(); });
    on(Preview, [this] { DoPrint(false); });
    on(Print, [this] { DoPrint(true); });
    on(ExportData, [this] { DoExport(); });
    on(EmpRegister, [this] { DoEmpRegister(); });
    on(EmpBatchCalculate, [this] {
        hr_models::THrFilterEmpTranslate filter;
        OpenModal(EmpBatchCalculateFrameID, &filter);
    });
    on(BillCfg, [this] {
        if (billUtil_) billUtil_->BillOp(hr_models::eibotBillCfg);
    });
    // The personnel changes: their rights here, their work with the change dialogs.
    const std::pair<platform::TAction*, int64_t> changes[] = {{&EmpTranslate, hrrTranslate},
                                                              {&EmpDimission, hrrDimission},
                                                              {&EmpRetire, hrrRetire},
                                                              {&Remove, hrrRemove},
                                                              {&Incept, hrrIncept}};
    // The table is a local variable, so each handler keeps its own copy of the right and the
    // action pointer. The right is tested first, then whether the chosen employee may be worked
    // on, and only then does the change begin.
    for (const auto& [action, right] : changes) {
        const int64_t id = right;
        // Incept is the one change that skips CanOperate, so an employee chosen in the selection
        // list doesn't block it.
        const bool checksEmployee = action != &Incept;
        platform::TAction* which = action;
        action->OnExecute = [this, id, checksEmployee, which](TComponent&) {
            if (!CheckRight(id)) return;
            if (checksEmployee && !CanOperate()) return;
            if (which == &EmpTranslate) DoRedeploy();
            else if (which == &EmpDimission) DoRetire(false);
            else if (which == &EmpRetire) DoRetire(true);
            else if (which == &Remove) DoTransferOut();
            else if (which == &Incept) DoTransferIn();
        };
    }
    Actions.OnUpdate = [this](platform::TAction& action, bool& handled) {
        if (&action == &LocateEmp) ActionsUpdate();  // once per round, from the first action
        handled = true;
    };

    // A bill being added or modified belongs to the current department and employee. Refusing the
    // move keeps the tree from changing underneath it; the page control and both lists do the
    // same.
    tvOrg.OnChanging = [this](platform::TTreeView&, platform::TTreeNode*, bool& allow) { allow = !Editing(); };
    tvOrg.OnChange = [this](platform::TTreeView&, platform::TTreeNode*) { TreeChange(); };
    K8PageControl_Left.OnChanging = [this](platform::TPageControl&, bool& allow) { allow = !Editing(); };
    // Returning to the organisation page reloads lvEmp through SetEmpStatusBar, while the
    // selection page just gets its count and remembered average. Nothing is shown for the root
    // node, as in TreeChange.
    K8PageControl_Left.OnChange = [this](TComponent&) {
        editMode_ = femBrowse;
        platform::TTreeNode* node = tvOrg.Selected();
        if (node && node != tvOrg.GetFirstNode()) SetEmpStatusBar();
    };
    // A person's choice of an employee: the bills follow it (the personal mode for lvEmp).
    lvEmp.OnSelectItem = [this](platform::TListView&, int, bool selected) {
        if (!selected) return;
        // In the grid mode a choice in lvEmp leaves the bills alone. GridDblClick relies on this
        // test: it switches to the personal mode before it locates the employee.
        if (personal_) NotifyEmplChanged();
        editMode_ = femBrowse;
    };
    lvSelected.OnSelectItem = [this](platform::TListView& list, int item, bool selected) {
        if (!selected) return;
        // A row without data, or an index below 0, passes an empty identifier, which tells the
        // controller that there is no employee. A null pointer would instead make
        // NotifyEmplChanged take the row of lvEmp.
        const TStdNodeData* data = item >= 0 ? GetItemData(list.Items[size_t(item)]) : nullptr;
        const std::string guid = data ? data->NodeGuid : std::string();
        NotifyEmplChanged(&guid);
        editMode_ = femBrowse;
    };
    for (platform::TListView* list : {&lvEmp, &lvSelected}) {
        list->OnKeyDown = [this, list](TComponent&, uint16_t& key, platform::TShiftState shift) {
            // Keys pressed together with one of the HrListShiftKeys are left to other handlers, so
            // shortcuts such as Ctrl+N don't start the type-ahead search.
            if ((shift & HrListShiftKeys) == 0) ListKeyDown(*list, key);
        };
        list->OnColumnClick = [this, list](platform::TListView&, int column) { ListColumnClick(*list, column); };
    }
    lvEmp.OnDblClick = [this](TComponent&) { EmpListDblClick(); };
    // While a bill is added or changed, a click on the lists does not move away from its employee.
    for (platform::TListView* list : {&lvEmp, &lvSelected})
        list->OnChanging = [this](platform::TListView&, int, bool& allow) { allow = !Editing(); };
    // Ordering inside a department: an employee dragged over another in lvEmp.
    lvEmp.DragMode = platform::TControl::dmAutomatic;
    lvEmp.OnDragOver = [this](platform::TControl&, platform::TDragDrop& drag, bool& accept) {
        // Only rows of lvEmp itself are accepted: the order value belongs to a place within a
        // department, and DropEmployee reads the source index as an index into lvEmp.
        accept = drag.Source == &lvEmp && CanDragOver(drag.TargetIndex);
    };
    lvEmp.OnDragDrop = [this](platform::TControl&, platform::TDragDrop& drag) {
        DropEmployee(drag.SourceIndex, drag.TargetIndex);
    };
    BillViewGrid.OnDblClick = [this](TComponent&) { GridDblClick(BillViewGrid.Row()); };
}

void TK8HrEmpInfoFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8HrEmpInfoFrame::FilterRefresh);
    d.Define(this, &TK8HrEmpInfoFrame::FilterOrgRange);
}

// The organisation range can arrive here as a filter message or in CreateNotify as an object. It
// has to be set before CustomizeFrame, which builds the tree from it. Messages in a mode other
// than 6 stay unhandled.
void TK8HrEmpInfoFrame::FilterOrgRange(platform::TQELFilterEvent& e, TOrgRange& range) {
    if (e.Mode != 6) return;
    orgRange_ = range.Data.OrgRange;
    e.Handled = true;
}

void TK8HrEmpInfoFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* range = dynamic_cast<TOrgRange*>(object)) orgRange_ = range->Data.OrgRange;
}

const platform::TQELDBTableLabel& TK8HrEmpInfoFrame::HeadLabel() const {
    return *GetK8Context().TableLabelOfID(platform::hr_jobs::tbl_Hr_EmpBaseInfo, true);
}

// The steps depend on each other: viewAtom_ gets its table and bill, InitEmpBaseInfoField loads
// the chosen columns into it, and BuildGUIFields derives the sort fields from those columns.
void TK8HrEmpInfoFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    hr_models::TOrgStructNotifyFilter msg;
    DoFilterObject(msg, hr_models::TOrgStructNotifyFilter::DispatchMode);
    // The store is fetched by sending a message and reading the answer from it. It may stay null,
    // which CustomizeFrame tests before it builds the tree.
    orgStore_ = msg.OrgStruct();
    empState_.Bind(K8ButtonEdit_EmpType, [this] { ValueChangeEvent(); });
    viewAtom_.Data.TableID = platform::hr_jobs::tbl_Hr_EmpBaseInfo;
    viewAtom_.Data.BillID = EmpBaseInfoBillNumber;
    InitEmpBaseInfoField();
    // The tree has no nodes yet, so a ValueChangeEvent raised by this first choice would return
    // without loading anything.
    empState_.SelectRow(DefaultEmpTypeRwID);
    BuildGUIFields();
    // The grid's fixed frame: row 0 and column 0 are hidden, row 1 holds the captions and column 1
    // the running number. Data therefore starts at row 2 and column 2, an offset that FillData,
    // GridDblClick and DoColumnLock all count on.
    BillViewGrid.SetColCount(2);
    BillViewGrid.SetRowCount(3);
    BillViewGrid.SetFixedRows(2);
    BillViewGrid.SetFixedCols(2);
    BillViewGrid.SetRowHeight(0, 0);
    BillViewGrid.Columns(0).Visible = false;
    BillViewGrid.Columns(0).Width = 0;
}

void TK8HrEmpInfoFrame::InitEmpBaseInfoField() {
    try {
        platform::IQELRequest request(platform::BillStoreServiceID);
        auto& job = request.Add<platform::TBillViewSetJob>(platform::bvmLoadViewSet);
        job.Data.BillID = EmpBaseInfoBillNumber;
        // The job is lent the address of the frame's own view set, so the loaded columns land
        // directly in viewAtom_; the pointer is taken back after the request has run.
        job.SetViewSet(&viewAtom_.ViewSet);
        request.Execute();
        job.SetViewSet(nullptr);
    } catch (const platform::EQELException&) {
        viewAtom_.ViewSet.Items.Clear();  // the grid then shows the default columns
    }
}

// Rebuilds the fields offered by DoSort from the chosen columns. It is also called after a new
// column choice, hence the clearing at the start. A chosen field that the table label doesn't know
// is left out, and a blank caption is replaced by the table's own.
void TK8HrEmpInfoFrame::BuildGUIFields() {
    sortFields_.Clear();
    const auto& head = HeadLabel();
    for (int i = 0; i < viewAtom_.ViewSet.Items.Count(); ++i) {
        const auto& item = viewAtom_.ViewSet.Items.Items(i).Data;
        const auto* column = head.FindColumnLabelByName(item.FieldName);
        if (!column) continue;
        auto& f = sortFields_.Add();
        f.Data.ColumnID = column->ColumnID();
        f.Data.Visible = true;
        f.Data.Caption = item.Caption.empty() ? column->Caption() : item.Caption;
        f.Data.DataType = column->DataType();
        f.Data.Width = EmpSortFieldWidth(column->DataType(), column->Length());
    }
}

void TK8HrEmpInfoFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption(Caption() + "人事档案信息");
    if (orgStore_) {
        auto request = NewRequest();
        // Uses orgRange_ as it stands now; a range that arrives later doesn't rebuild the tree.
        orgStore_->CreateOrgStruc(&request, &tvOrg, 6, 4, orgRange_, true);
    }
    K8PageControl_Left.SetActivePageIndex(0);
    personal_ = true;
    K8PageControl_BrowseModel.SetActivePage(&BillPage);
    BrowseModel.SetCaption("所有");
    editMode_ = femBrowse;
    // If the controller can't be created, billUtil_ stays null and the screen still opens with
    // tree, lists and grid; adding stays disabled. The page control is handed over before
    // Initialize so that the controller has it from the start.
    auto util = platform::ModelRegistry().TryCreateAs<THrBillUtilBase>(TEmplInfoBillUtil::K8ClassID);
    if (util) {
        billUtil_ = std::move(util);
        billUtil_->SetPageControl(&EmplInfoK8PageControl);
        billUtil_->Initialize(this);
    }
    // Read once and kept for the life of the screen. When true, CanOperate and ActionsUpdate drop
    // the limit to the user's own company.
    companyRights_ = Hr_GetSysOpt(GetK8Context()).SuperiorHoldsRights();
    SortData.SetVisible(!GetK8Context().GetAppFlag("AppVer_HrNoSort"));
}

void TK8HrEmpInfoFrame::FinalFrame() {
    // The layout is saved only if FillData has tried to load it. Otherwise the grid was never
    // shown, and its bare starting layout would replace the stored one. A failure to save is
    // ignored so that closing goes on.
    if (gridLayoutLoaded_) {
        try {
            platform::GridInfoStorage(viewAtom_.Data.KeyText + kGridLayoutKey + std::to_string(EmpBaseInfoBillNumber),
                                      GetK8Context().GetAppOptInfoProvider())
                .SaveToStore(BillViewGrid);
        } catch (const platform::EQELException&) {
        }
    }
    // The node and row data are released while the controls still exist, and the controller is
    // finalised before it is destroyed; the base class comes last.
    TTreeStrucMgr::FreeTreeNodeData(tvOrg);
    hr_models::TListStrucMgr::FreeListData(lvEmp);
    hr_models::TListStrucMgr::FreeListData(lvSelected);
    if (billUtil_) billUtil_->Finalize();
    billUtil_.reset();
    empState_.Reset();
    gridRows_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

// Callers pass objects from their own stack and read the answers from them afterwards, so the
// frame has to be opened modally.
int TK8HrEmpInfoFrame::OpenModal(platform::ClassID classID, platform::TQELBase* atom) {
    return platform::GetUIMgr().OpenFrame(this, platform::omModal, classID, atom);
}

bool TK8HrEmpInfoFrame::CheckRight(int64_t resourceID) { return HrCheckRight(GetK8Context(), resourceID); }

// ---- state ------------------------------------------------------------------------------------

std::string TK8HrEmpInfoFrame::GetEmpStateCondition() const { return empState_.Condition(); }

// Bill states 1 and 2 mean that a bill is being added or modified. This asks the controller
// itself, whereas editMode_ is only the frame's note of which operation was begun.
bool TK8HrEmpInfoFrame::Editing() {
    if (!billUtil_) return false;
    const int state = billUtil_->GetBillState();
    return state == 1 || state == 2;
}

bool TK8HrEmpInfoFrame::IsDeptNode(const platform::TTreeNode* node) const {
    const TStdNodeData* d = node ? GetNodeData(node) : nullptr;
    return d && d->NodeTypeId == HrDeptNodeType;
}

platform::TTreeNode* TK8HrEmpInfoFrame::SelectedDeptNode() const {
    platform::TTreeNode* node = tvOrg.Selected();
    return IsDeptNode(node) ? node : nullptr;
}

// True for a department whose nearest company is the root of the tree, so departments of a
// subsidiary are excluded. ActionsUpdate uses it to block their employees when companyRights_ is
// false.
bool TK8HrEmpInfoFrame::NodeInOwnCompany(platform::TTreeNode* node) const {
    return IsDeptNode(node) && TTreeStrucMgr::GetParentCorpNode(node) == tvOrg.GetFirstNode();
}

platform::TListView& TK8HrEmpInfoFrame::CurrentList() {
    return K8PageControl_Left.ActivePageIndex() == 1 ? lvSelected : lvEmp;
}

// Tells whether the user may change the chosen employee, and shows the warning itself, so callers
// simply return on false. Only a row chosen in the selection list is tested, since that list can
// hold people from subsidiaries; for the department list ActionsUpdate already looks at the node.
bool TK8HrEmpInfoFrame::CanOperate() {
    if (companyRights_ || K8PageControl_Left.ActivePageIndex() != 1 || lvSelected.ItemIndex() < 0) return true;
    const auto& item = lvSelected.Items[size_t(lvSelected.ItemIndex())];
    const TStdNodeData* root = tvOrg.GetFirstNode() ? GetNodeData(tvOrg.GetFirstNode()) : nullptr;
    const TStdNodeData* data = GetItemData(item);
    // The company identifier of the row must equal that of the tree's root. The bounds are tested
    // before Element is read, and a row without this element is refused like one from another
    // company.
    if (data && root && data->ExtData.IsArray() && data->ExtData.LowBound() <= kOrderElement &&
        data->ExtData.HighBound() >= kOrderElement && data->ExtData.Element(kOrderElement).AsString() == root->NodeGuid)
        return true;
    platform::K8MsgWarnEx("此员工为子公司员工，您不具有操作此员工数据的权限！");
    return false;
}

// Works out the state of the actions from a few flags. The conditions narrow step by step: l0 is
// the department page and l1 the selection page, both outside editing and in the personal mode,
// and n adds that the list there has rows.
void TK8HrEmpInfoFrame::ActionsUpdate() {
    const bool e = Editing();
    platform::TTreeNode* node = tvOrg.Selected();
    // The company limit enters through this flag and so affects l0 alone; on the selection page
    // CanOperate tests the single employee when an action runs.
    const bool a = node && (companyRights_ || NodeInOwnCompany(node));
    const bool p = personal_;
    const int page = K8PageControl_Left.ActivePageIndex();
    const bool l0 = a && !e && p && page == 0;
    const bool l1 = !e && p && page == 1;
    const bool n = (l0 && !lvEmp.Items.empty()) || (l1 && !lvSelected.Items.empty());
    const bool baseBill = billUtil_ && billUtil_->IsEmpBaseInfo();
    SaveQELUIAction.SetEnabled(e);
    CancelQELUIAction.SetEnabled(e);
    for (platform::TAction* action : {&LocateEmp, &QueryEmp, &BrowseModel, &ExitFrm, &Preview, &Print})
        action->SetEnabled(!e);
    K8ButtonEdit_EmpType.SetEnabled(!e);
    BillColSelQELUIAction.SetEnabled(!e && !(p && baseBill));
    PageSetAction.SetEnabled(!e && p);
    // In a department without employees only the basic-information page
    // adds one; 增加 stays on there to tell the person how to get to it.
    AddQELUIAction.SetEnabled(l0 && IsDeptNode(node) && billUtil_);
    for (platform::TAction* action : {&ModQELUIAction, &DelQELUIAction, &EmpTranslate, &EmpDimission, &EmpRetire})
        action->SetEnabled(n);
    // On the department page Remove needs a chosen row, while the actions above are enabled as
    // soon as the list has rows.
    Remove.SetEnabled((l1 && !lvSelected.Items.empty()) || (l0 && lvEmp.ItemIndex() >= 0));
    Incept.SetEnabled(l0);
    for (platform::TAction* action : {&ExportData, &ColumnLock, &SortData}) action->SetEnabled(!e && !p);
    EmpRegister.SetEnabled(!e && p);
    EmpBatchCalculate.SetEnabled(!e && p);
    ActAttach.SetEnabled(!e && baseBill && !lvEmp.Items.empty());
    // In the grid the action unlocks when the cursor stands in a locked column beyond the two
    // permanent ones: with 5 fixed columns and the cursor in column 3 it unlocks, in column 6 it
    // locks. DoColumnLock goes by this caption, so the two must change together.
    const bool unlock = p || (BillViewGrid.Col() < BillViewGrid.FixedCols() && BillViewGrid.FixedCols() > 2);
    ColumnLock.SetCaption(unlock ? "解锁" : "锁定");
}

// ---- tree, lists and statistics ----------------------------------------------------------------

void TK8HrEmpInfoFrame::TreeChange() {
    platform::TTreeNode* node = tvOrg.Selected();
    if (!node || !GetNodeData(node) || node == tvOrg.GetFirstNode()) return;
    // The row data is released before SetEmpStatusBar fills the list again; the grid or the bills
    // follow after that, because they read the new rows.
    hr_models::TListStrucMgr::FreeListData(lvEmp);
    SetEmpStatusBar();
    if (!personal_) {
        RebuildGrid(kDefaultGridOrder);
        return;
    }
    // An empty list has no row whose selection could inform the controller, so it is told
    // directly: with the department but without an employee.
    if (!lvEmp.Items.empty()) lvEmp.SetItemIndex(0);
    else NotifyEmplChanged();
}

// On the organisation page this also reloads lvEmp, not just the status texts. On the selection
// page a given list of identifiers is evaluated by a query, and without one the list's size and
// the last average age are shown.
void TK8HrEmpInfoFrame::SetEmpStatusBar(const std::string* empGuids) {
    const bool selection = K8PageControl_Left.ActivePageIndex() == 1;
    int heads = -1;
    if (!selection) {
        platform::TTreeNode* node = tvOrg.Selected();
        if (!node) return;
        std::string guids = TTreeStrucMgr::GetNodeIdString(node);
        // One character is cut off at each end, so "xABx" becomes "AB"; a text shorter than two
        // characters becomes empty.
        guids = guids.size() >= 2 ? guids.substr(1, guids.size() - 2) : std::string();
        const std::string condition = GetEmpStateCondition();
        auto request = NewRequest();
        hr_models::TListStrucMgr::CreateEmployeeList(&request, lvEmp, guids, condition, HrEmpOrderColumn, false, true);
        heads = HrShowStatistics(HrDeptStatisticsSql(guids, condition), "机构总人数:", "机构平均年龄:", StatusCount,
                                 StatusAge, StatusPath);
    } else if (empGuids) {
        // The average age is kept in selectedAvgAge_, because a later change back to this page
        // calls the method without identifiers and shows the remembered value.
        heads = HrShowStatistics(HrChosenStatisticsSql(*empGuids), "已选择总人数:", "已选择人员平均年龄:", StatusCount,
                                 StatusAge, StatusPath, &selectedAvgAge_);
    } else {
        StatusCount.SetCaption("已选择总人数:" + std::to_string(lvSelected.Items.size()));
        StatusAge.SetCaption("已选择人员平均年龄:" + std::to_string(selectedAvgAge_));
        StatusPath.SetCaption("");
        return;
    }
    // A negative result leaves the old head count. GridDblClick does nothing while this count is
    // 0.
    if (heads >= 0) deptHeadCount_ = heads;
}

// Tells the controller whose bills to show. Department and company come from the tree, and stay
// empty if the chosen node is not a department. A given identifier wins even when it is empty,
// which means no employee; a null pointer stands for the current row of lvEmp.
void TK8HrEmpInfoFrame::NotifyEmplChanged(const std::string* empGuid) {
    if (!billUtil_) return;
    std::string dept, corp, emp;
    if (platform::TTreeNode* node = SelectedDeptNode()) {
        dept = GetNodeData(node)->NodeGuid;
        if (const TStdNodeData* c = GetNodeData(TTreeStrucMgr::GetParentCorpNode(node))) corp = c->NodeGuid;
    }
    if (empGuid) emp = *empGuid;
    else if (lvEmp.ItemIndex() >= 0)
        if (const TStdNodeData* d = GetItemData(lvEmp.Items[size_t(lvEmp.ItemIndex())])) emp = d->NodeGuid;
    billUtil_->ChangeEmployee(dept, emp, corp);
}

// Runs when the employee category changes: the list has to be loaded again with the new condition
// although the department stays the same.
void TK8HrEmpInfoFrame::ValueChangeEvent() {
    platform::TTreeNode* node = tvOrg.Selected();
    if (!node) return;
    if (const TStdNodeData* d = GetNodeData(node)) hr_models::TFinderMgr::LocateDepartment(d->NodeGuid, tvOrg);
    TreeChange();
}

// Searches for one employee or several. One employee is located in the tree and in lvEmp; several
// fill the selection list. Cancelling the dialog changes nothing.
void TK8HrEmpInfoFrame::DoLocate(bool several) {
    platform::THrFilterEmpSelect select;
    select.Data.MultiSelect = several;
    select.Data.OrgRange = orgRange_;
    OpenModal(EmpSelectFrameID, &select);
    if (!select.Data.Confirmed) return;
    auto request = NewRequest();
    if (!several) {
        K8PageControl_Left.SetActivePageIndex(0);
        hr_models::TFinderMgr::LocateEmployee(&request, select.Data.DeptGuid, select.Data.EmpGuids, tvOrg, lvEmp,
                                              GetEmpStateCondition(), HrEmpOrderColumn);
        return;
    }
    // EmpGuids is put into the condition as it comes, so it must be a comma-separated list of
    // quoted identifiers. CorpGuid takes the place of the order column so that CanOperate can
    // compare each row's company.
    hr_models::TListStrucMgr::CreateEmployeeList(&request, lvSelected, "", " EmpGuid in (" + select.Data.EmpGuids + ")",
                                                 "CorpGuid", false, false);
    // The list is filled before the page is shown, since the page change counts its rows.
    // SetEmpStatusBar must come after the change because it chooses its branch by the active page.
    K8PageControl_Left.SetActivePageIndex(1);
    if (!lvSelected.Items.empty()) lvSelected.SetItemIndex(0);
    SetEmpStatusBar(&select.Data.EmpGuids);
}

// ---- bill operations ------------------------------------------------------------------------------

void TK8HrEmpInfoFrame::DoAdd() {
    if (!CheckRight(hrrAddEmp)) return;
    if (K8PageControl_Left.ActivePageIndex() != 0 || !SelectedDeptNode() || !billUtil_) return;
    // In a department without employees only the basic information bill can be added, because the
    // other bills need a person. The hint depends on whether that bill is already among the
    // displayed ones.
    if (!billUtil_->IsEmpBaseInfo() && lvEmp.Items.empty()) {
        platform::K8MsgHint(billUtil_->HasBill(EmpBaseInfoBillNumber)
                                ? "部门中还没有员工：请先选“人事基本信息”页，再点“增加”。"
                                : "要增加员工，请先点“设置”，把“人事基本信息”选入要显示的单据，再点“增加”。");
        return;
    }
    // Makes DoSave take the identifier from the controller, as the new employee has no row in the
    // list yet.
    editMode_ = femAdding;
    billUtil_->BillOp(hr_models::eibotAdd);
}

void TK8HrEmpInfoFrame::DoModify() {
    if (!CheckRight(hrrModEmp) || !CanOperate()) return;
    platform::TListView& list = CurrentList();
    if (list.ItemIndex() >= 0 && GetItemData(list.Items[size_t(list.ItemIndex())]) && billUtil_)
        billUtil_->BillOp(hr_models::eibotMod);
    // From here on DoSave takes the identifier from the chosen row and reports the change as a
    // modification.
    editMode_ = femModifying;
}

// Deletes the current bill. On the basic information bill this removes the employee with all
// related data, so two confirmations come first and the row disappears from the list afterwards;
// other bills are not asked about here and leave the row in place.
void TK8HrEmpInfoFrame::DoDelete() {
    if (!CheckRight(hrrDelEmp) || !CanOperate() || !billUtil_) return;
    platform::TListView& list = CurrentList();
    const int index = list.ItemIndex();
    if (index < 0 || !GetItemData(list.Items[size_t(index)])) return;
    const bool baseBill = billUtil_->IsEmpBaseInfo();
    // Copied, because the row that owns the identifier is erased before the method ends.
    const std::string empGuid = GetItemData(list.Items[size_t(index)])->NodeGuid;
    if (baseBill) {
        if (!platform::K8MsgAsk("该删除不符合业务流程，如果是变动请选择相关变动操作，请确认。")) return;
        if (!platform::K8MsgAsk("注意！如果删除此数据将会把数据库中职员〖" + list.CellText(index, 1) +
                                "〗的所有相关数据删除，你确认吗？"))
            return;
    }
    if (!billUtil_->BillOp(hr_models::eibotDel)) return;
    if (baseBill) {
        SynchronizeWithGZ(empGuid, hsmDeleted);
        list.Items[size_t(index)].Data.reset();
        list.Items.erase(list.Items.begin() + index);
        // After the row is gone its predecessor becomes current: deleting row 3 selects row 2. If
        // row 0 was deleted, the selection list reports that no employee is chosen, while the
        // department list is reloaded through TreeChange.
        list.SetItemIndex(-1);
        if (index > 0) {
            list.SetItemIndex(index - 1);
            const std::string prev = GetItemData(list.Items[size_t(index - 1)])->NodeGuid;
            NotifyEmplChanged(&prev);
        } else if (&list == &lvSelected) {
            const std::string none;
            NotifyEmplChanged(&none);
        } else {
            TreeChange();
        }
    } else if (&list == &lvEmp) {
        NotifyEmplChanged(&empGuid);
    }
}

void TK8HrEmpInfoFrame::DoSave() {
    if (!billUtil_) return;
    platform::TListView& list = CurrentList();
    const bool modifying = editMode_ == femModifying;
    // The identifier is determined before saving, since it is needed for the synchronisation and
    // to find the row again after TreeChange has replaced the list.
    std::string empGuid;
    if (modifying) {
        if (list.ItemIndex() >= 0)
            if (const TStdNodeData* d = GetItemData(list.Items[size_t(list.ItemIndex())])) empGuid = d->NodeGuid;
    } else {
        empGuid = billUtil_->EmpGuid();
    }
    if (!billUtil_->BillOp(hr_models::eibotSave)) return;
    if (billUtil_->IsEmpBaseInfo()) {
        SynchronizeWithGZ(empGuid, modifying ? hsmModified : hsmNew);
        // A new employee gets the category currently chosen on the screen. This happens before the
        // reload below, whose condition is that same category, so that the new row appears in the
        // list.
        if (!modifying && !empGuid.empty()) {
            const int32_t typeID = empState_.RowID();
            HrExecSql(fmt::format("Update HR_EmpBaseInfo Set EmpStatusID = {} Where EmpGuid = {}", typeID,
                                  platform::QuotedStr(empGuid)));
        }
    }
    editMode_ = femBrowse;
    if (K8PageControl_Left.ActivePageIndex() == 0) TreeChange();
    HrSelectEmployeeItem(CurrentList(), empGuid);
}

// No bill operation is run here; the controller is given the current employee of lvEmp again.
void TK8HrEmpInfoFrame::DoCancel() { NotifyEmplChanged(); }

// Passes a change of an employee to payroll and staff data. Nothing is sent without an identifier
// or when both options are off. A deletion carries just the identifier and the kind of change, as
// the person's record is no longer read.
void TK8HrEmpInfoFrame::SynchronizeWithGZ(const std::string& empGuid, THrSyncMode mode) {
    if (empGuid.empty()) return;
    const THRSystemOption& option = Hr_GetSysOpt(GetK8Context());
    if (!option.SyncWithPayroll() && !option.SyncWithStaff()) return;
    platform::TGzGetEmpInfoFromHrAtom atom;
    if (mode == hsmNew || mode == hsmModified) {
        const std::string sql =
            "select BillCode,empname,JC_BM.RwId,Bank,BankAccount,IdCard,SexId,SalaryStopFlagId,Mobile from "
            "Hr_EmpBaseinfo,JC_BM where HR_EmpBaseInfo.DeptGuid = JC_BM.OrgGuid  And EmpGuid = " +
            platform::QuotedStr(empGuid);
        // The fields are read by position, so the column order of the statement and the numbers
        // below must be changed together. If no row is found, the atom still goes out with
        // identifier and kind.
        if (auto rs = HrOpenSql(sql); rs && !rs->Eof()) {
            rs->First();
            atom.Data.EmpCode = rs->Fields(0).AsString();
            atom.Data.EmpName = rs->Fields(1).AsString();
            atom.Data.DeptID = rs->Fields(2).AsInteger();
            atom.Data.BankID = rs->Fields(3).AsInteger();
            atom.Data.BankAccount = rs->Fields(4).AsString();
            atom.Data.IDCard = rs->Fields(5).AsString();
            atom.Data.SexID = rs->Fields(6).AsInteger();
            atom.Data.SalaryStopFlag = rs->Fields(7).AsInteger() != 0;
            atom.Data.Mobile = rs->Fields(8).AsString();
        }
    }
    atom.Data.EmpGuids = platform::QuotedStr(empGuid);
    atom.Data.ChangeKind = mode;
    atom.Data.SyncWithPayroll = option.SyncWithPayroll();
    atom.Data.SyncWithStaffInfo = option.SyncWithStaff();
    DoFilterObject(atom, 0);
}

void TK8HrEmpInfoFrame::FilterRefresh(platform::TQELFilterEvent& e, hr_models::TRefreshEmplInfoNotifyFilter& msg) {
    (void)msg;
    // Other modes are ignored. The list is reloaded with a fixed condition on the type code
    // instead of the category chosen on the screen.
    if (e.Mode != hr_models::TRefreshEmplInfoNotifyFilter::DispatchMode) return;
    platform::TTreeNode* node = tvOrg.Selected();
    const TStdNodeData* d = node ? GetNodeData(node) : nullptr;
    if (!d) return;
    auto request = NewRequest();
    hr_models::TListStrucMgr::CreateEmployeeList(&request, lvEmp, d->NodeGuid, "Hr_EmpType.StdCode Like '01%'", "",
                                                 false, true);
}

// ---- ordering, type-ahead and list sorting ---------------------------------------------------------

bool TK8HrEmpInfoFrame::CanDragOver(int target) const {
    // Dropping is limited to browsing, to a chosen department and to an existing row. A drop into
    // empty space below the last row is therefore refused.
    return editMode_ == femBrowse && SelectedDeptNode() && target >= 0 && target < int(lvEmp.Items.size());
}

// Moves the row in the list, derives a new order value from its new neighbours and stores it. A
// row dragged downwards lands behind the target, one dragged upwards in front of it.
void TK8HrEmpInfoFrame::DropEmployee(int dragged, int target) {
    if (editMode_ != femBrowse || dragged == target || !CanDragOver(target) || dragged < 0 ||
        dragged >= int(lvEmp.Items.size()))
        return;
    platform::TListViewItem copy = lvEmp.Items[size_t(dragged)];
    // The copy is inserted first and the original removed afterwards, so the original's index
    // shifts by one if the copy went in before it. In A B C D E, dragging 1 to 3 gives at 4, old 1
    // and pos 3: A C D B E. Dragging 3 to 1 gives at 1, old 4 and pos 1: A D B C E.
    const int at = dragged < target ? target + 1 : target;
    lvEmp.Items.insert(lvEmp.Items.begin() + at, copy);
    const int old = dragged < at ? dragged : dragged + 1;
    lvEmp.Items.erase(lvEmp.Items.begin() + old);
    const int pos = old < at ? at - 1 : at;
    // The neighbours are read after the move, so the row's old place no longer counts. At either
    // end of the list one of them stays empty, and in a list of one both do.
    std::optional<std::string> prev, next;
    if (pos > 0) prev = OrderTextOfItem(lvEmp.Items[size_t(pos - 1)]);
    if (pos + 1 < int(lvEmp.Items.size())) next = OrderTextOfItem(lvEmp.Items[size_t(pos + 1)]);
    const double order = DropOrderValue(prev, next);
    TStdNodeData* data = GetItemData(lvEmp.Items[size_t(pos)]);
    if (!data) return;
    if (!HrExecSql("Update Hr_EmpBaseinfo Set EmpOrderInDept = " + OrderValueText(order) +
                   " Where empGuid =" + platform::QuotedStr(data->NodeGuid)))
        return;
    // The new value also goes into the row's data, since the next drop beside it calculates from
    // there and not from the database. If element 5 doesn't exist, a new array holding just this
    // value replaces the old data.
    if (!data->ExtData.IsArray() || data->ExtData.LowBound() > kOrderElement ||
        data->ExtData.HighBound() < kOrderElement)
        data->ExtData = hr_models::TNodeExtData::Array(kOrderElement, {platform::Variant(order)});
    else
        data->ExtData.SetElement(kOrderElement, platform::Variant(order));
}

void TK8HrEmpInfoFrame::ListKeyDown(platform::TListView& list, uint16_t key) { HrEmpListTypeAhead(list, key); }

void TK8HrEmpInfoFrame::ListColumnClick(platform::TListView& list, int column) { HrEmpListSortByColumn(list, column); }

void TK8HrEmpInfoFrame::EmpListDblClick() {
    const int index = lvEmp.ItemIndex();
    if (index < 0) return;
    const TStdNodeData* d = GetItemData(lvEmp.Items[size_t(index)]);
    if (!d) return;
    // Copied, because choosing another department runs TreeChange, which releases the data of
    // lvEmp; the identifier is needed afterwards to select the same person in the new list.
    const std::string emp = d->NodeGuid;
    hr_models::TFinderMgr::LocateDepartment(d->ParentGuid, tvOrg);
    StatusPath.SetCaption(HrDeptPathCaption(tvOrg));
    HrSelectEmployeeItem(lvEmp, emp);
}

// ---- the grid of all listed employees --------------------------------------------------------------

void TK8HrEmpInfoFrame::SwitchMode() {
    if (!personal_) {
        K8PageControl_BrowseModel.SetActivePage(&BillPage);
        BrowseModel.SetCaption("所有");
        BrowseModel.SetImageIndex(77);
        personal_ = true;
        return;
    }
    K8PageControl_BrowseModel.SetActivePage(&GridPage);
    BrowseModel.SetCaption("个人");
    BrowseModel.SetImageIndex(78);
    personal_ = false;
    RebuildGrid(kDefaultGridOrder);
}

// Reads the grid for the people in the list now visible on the left, so after each change of that
// list the grid has to be built again. If the statement with the chosen columns fails, the grid
// falls back to the default columns.
void TK8HrEmpInfoFrame::RebuildGrid(const std::string& order) {
    std::vector<std::string> guids;
    for (const auto& item : CurrentList().Items)
        if (const TStdNodeData* d = GetItemData(item)) guids.push_back(d->NodeGuid);
    const std::string filter = EmpGridFilter(guids);
    const auto& head = HeadLabel();
    if (!SelectBill(EmpGridStatement(viewAtom_.ViewSet, head, EmpBaseInfoBillNumber, filter, "", order))) {
        // The stored column choice is reset on the server as well, so that the next opening
        // doesn't meet the same failure. If this doesn't succeed either, the screen goes on with
        // its own cleared set.
        try {
            platform::IQELRequest request(platform::BillStoreServiceID);
            auto& job = request.Add<platform::TBillViewSetJob>(platform::bvmResetViewSet);
            job.Data.BillID = EmpBaseInfoBillNumber;
            request.Execute();
        } catch (const platform::EQELException&) {
        }
        // Must be empty before FillData runs, which otherwise would lay out the chosen columns
        // over rows of the default statement.
        viewAtom_.ViewSet.Items.Clear();
        SelectBill(EmpGridDefaultStatement(head, EmpBaseInfoBillNumber, filter, ""));
    }
    FillData();
}

// Opens the statement and keeps its rows in gridRows_ and their identifiers in rowIDs_, one for
// each row in the same order. Both are emptied first, so after a failure the grid shows no rows
// instead of old ones. A request without a record set counts as success.
bool TK8HrEmpInfoFrame::SelectBill(const std::string& statement) {
    gridRows_.reset();
    rowIDs_.clear();
    lastStatement_ = statement;
    try {
        platform::IQELRequest request(platform::BillStoreServiceID);
        auto& job = request.Add<platform::TBillViewSetJob>(platform::bvmOpenStatement);
        job.Data.Statement = statement;
        request.Execute();
        auto rs = job.RecordSet();
        if (!rs) return true;
        int idField = rs->FindField("Rwid");
        if (idField < 0) idField = rs->FindField(kGridRowIDField);
        // Rows start with 0, which GridDblClick takes as no employee; so it stays when neither
        // identifier field is in the result.
        rowIDs_.assign(size_t(rs->RecordCount()), 0);
        for (int r = 0; r < rs->RecordCount(); ++r)
            if (idField >= 0) rowIDs_[size_t(r)] = platform::sqlvalue::AsVariant(rs->Cell(r, idField), rs->FieldType(idField)).AsInteger();
        gridRows_ = rs;
        return true;
    } catch (const platform::EQELException& ex) {
        platform::K8MsgWarnEx(std::string("浏览异常，有可能是库结构发生变化，请重试！") + "\n\r" + ex.what());
        return false;
    }
}

void TK8HrEmpInfoFrame::FillData() {
    // The layout is loaded once per screen, before the first fill, and later fills don't repeat
    // it. The flag is set even when loading fails, which also allows FinalFrame to save.
    if (!gridLayoutLoaded_) {
        try {
            platform::GridInfoStorage(viewAtom_.Data.KeyText + kGridLayoutKey + std::to_string(EmpBaseInfoBillNumber),
                                      GetK8Context().GetAppOptInfoProvider())
                .LoadFromStore(BillViewGrid);
        } catch (const platform::EQELException&) {
        }
        gridLayoutLoaded_ = true;
    }
    const auto& head = HeadLabel();
    const auto& items = viewAtom_.ViewSet.Items;
    const int count = gridRows_ ? gridRows_->RecordCount() : 0;
    // The columns: the chosen ones; without a choice, the people's fields
    // the default statement reads (all but the hidden row identifier).
    std::vector<std::string> captions;
    std::vector<int> fields;
    if (items.Count() > 0) {
        for (int c = 0; c < items.Count(); ++c) {
            const auto& item = items.Items(c).Data;
            const auto* column = head.FindColumnLabelByName(item.FieldName);
            captions.push_back(item.Caption.empty() && column ? std::string(column->Caption()) : item.Caption);
            // A chosen column that the table or the result lacks gets -1: its cells stay blank,
            // but it keeps its place, so captions and values don't shift against each other.
            fields.push_back(column && gridRows_ ? gridRows_->FindField(item.FieldName) : -1);
        }
    } else if (gridRows_) {
        for (int f = 0; f < gridRows_->FieldCount(); ++f) {
            const std::string& name = gridRows_->FieldName(f);
            if (platform::SameText(name, kGridRowIDField)) continue;
            const auto* column = head.FindColumnLabelByName(name);
            captions.push_back(column ? std::string(column->Caption()) : name);
            fields.push_back(f);
        }
    }
    platform::TUpdateScope update(BillViewGrid);
    BillViewGrid.ClearCells();
    // Two more columns and rows than data, for the hidden ones and for number and captions: 4
    // fields and 10 people give 6 columns and 12 rows. Without people there are 3 rows, one of
    // them blank, because the two fixed rows need an ordinary row below them.
    BillViewGrid.SetColCount(int(captions.size()) + 2);
    BillViewGrid.SetRowCount(count == 0 ? 3 : count + 2);
    BillViewGrid.SetCells(1, 1, "序号");
    for (size_t c = 0; c < captions.size(); ++c) BillViewGrid.SetCells(int(c) + 2, 1, captions[c]);
    for (int r = 0; r < count; ++r) {
        BillViewGrid.SetCells(1, r + 2, std::to_string(r + 1));
        for (size_t c = 0; c < fields.size(); ++c)
            if (fields[c] >= 0)
                BillViewGrid.SetCells(int(c) + 2, r + 2, platform::sqlvalue::AsString(gridRows_->Cell(r, fields[c])));
    }
}

// Goes from a grid row to that employee's bills. Row 5 belongs to rowIDs_[3]; the blank row of an
// empty grid lies beyond rowIDs_ and is ignored. The grid holds just the row identifier, so
// employee and department are looked up first.
void TK8HrEmpInfoFrame::GridDblClick(int row) {
    if (row < 2 || deptHeadCount_ <= 0 || size_t(row - 2) >= rowIDs_.size()) return;
    const int32_t id = rowIDs_[size_t(row - 2)];
    if (id <= 0) return;
    auto rs = HrOpenSql(
        "SELECT EMPGUID,DEPTGUID FROM HR_EMPBASEINFO,JC_BM WHERE HR_EMPBASEINFO.DEPTGUID = JC_BM.ORGGUID AND "
        "HR_EMPBASEINFO.RWID = " +
        std::to_string(id));
    if (!rs || rs->Eof()) return;
    rs->First();
    const std::string emp = rs->Fields(0).AsString();
    const std::string dept = rs->Fields(1).AsString();
    // The mode changes before the employee is selected, because lvEmp informs the controller only
    // in the personal mode.
    if (!personal_) SwitchMode();
    if (K8PageControl_Left.ActivePageIndex() == 1) {
        HrSelectEmployeeItem(lvSelected, emp);
        return;
    }
    auto request = NewRequest();
    hr_models::TFinderMgr::LocateEmployee(&request, dept, emp, tvOrg, lvEmp, GetEmpStateCondition(), HrEmpOrderColumn);
}

// Lets the user choose the grid columns in viewAtom_. The sort fields are derived again before the
// grid is rebuilt, and Modified is cleared at the end so that the next confirmed dialog without
// changes doesn't reload.
void TK8HrEmpInfoFrame::DoColumnSelect() {
    viewAtom_.Data.TableID = platform::hr_jobs::tbl_Hr_EmpBaseInfo;
    viewAtom_.Data.BillID = EmpBaseInfoBillNumber;
    if (OpenModal(platform::TBillViewColumnFrame::K8ClassID, &viewAtom_) != 1 || !viewAtom_.ViewSet.Modified) return;
    BuildGUIFields();
    RebuildGrid(kDefaultGridOrder);
    viewAtom_.ViewSet.Modified = false;
}

void TK8HrEmpInfoFrame::DoSort() {
    platform::TBaseDataSortUtil util;
    // The dialog works on a copy of the fields, so sortFields_ stays as BuildGUIFields left it
    // whatever the dialog does.
    util.Fields.AssignSelfAndSub(sortFields_);
    if (OpenModal(platform::TBaseDataSortFrame::K8ClassID, &util) != 1) return;
    RebuildGrid(EmpGridOrderText(util.Orders, HeadLabel()));
}

// Fixes the columns up to the cursor or releases them from the cursor on. The hidden column and
// the running number always stay fixed, so the cursor has to be at column 2 or beyond.
void TK8HrEmpInfoFrame::DoColumnLock() {
    const int col = BillViewGrid.Col();
    if (col <= 1) return;
    if (ColumnLock.Caption() == "锁定") {
        // The cursor's column is included: in column 4, 5 columns become fixed. The last column
        // can't be locked, as no movable column would remain.
        if (col + 1 < BillViewGrid.ColCount()) BillViewGrid.SetFixedCols(col + 1);
    } else {
        // The cursor's column and those after it are released: in column 3, 3 columns stay fixed,
        // and never fewer than 2.
        BillViewGrid.SetFixedCols(std::max(2, col));
    }
}

void TK8HrEmpInfoFrame::DoExport() {
    platform::TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = platform::ofPathMustExist;
    if (!dialog.Execute()) return;
    // Exports the grid's cells, so the file has the columns and the order shown on the screen.
    // Cancelling the dialog writes nothing.
    platform::SaveToXls(platform::GridToSheet(BillViewGrid), dialog.FileName);
}

// The printer calls this through OnPreparePrint, which DoPrint sets for the grid; bills in the
// personal mode are printed by the controller without it.
void TK8HrEmpInfoFrame::WhenPrint(platform::TK8QAlysPrinter& printer) {
    printer.PageInfo.SetOrientation(platform::poLandscape);
    printer.AddAppendString("人员基本信息", 1, 18);
    printer.AddAppendString("", 3);
    printer.AddAppendString("日期: " + platform::FormatDateTime("yyyy-mm-dd", platform::Date()), 5);
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    printer.AddAppendString(fmt::format("制表人：{}", GetK8Context().GetCurrUser()), 8);
    printer.AddAppendString("单位：" + GetK8Context().GetOrgName(), 3);
}

void TK8HrEmpInfoFrame::DoPrint(bool print) {
    if (personal_) {
        if (billUtil_) billUtil_->BillOp(print ? hr_models::eibotPrint : hr_models::eibotPreview);
        return;
    }
    // The printer gets a sheet made from the grid, so the paper shows the chosen columns, the
    // sorting and the people currently listed.
    platform::TK8QAlysPrinter printer(platform::GridToSheet(BillViewGrid));
    printer.OnPreparePrint = [this](platform::TK8QAlysPrinter& p) { WhenPrint(p); };
    printer.SetFillNull(false);
    if (print) printer.GridPrintNoSetUp();
    else printer.GridPrintView();
}

void TK8HrEmpInfoFrame::DoEmpRegister() {
    std::vector<std::string> guids;
    for (const auto& item : CurrentList().Items)
        if (const TStdNodeData* d = GetItemData(item)) guids.push_back(d->NodeGuid);
    // The number in the message is fixed text and has to be changed together with
    // EmpRegisterAskAbove. The question concerns the whole visible list, not just the chosen row.
    if (guids.size() > EmpRegisterAskAbove &&
        !platform::K8MsgAsk("您一次选择的员工过多（人数大于30），处理速度将较慢，是否继续？"))
        return;
    EmpRegisterPrint(this, guids);
}

K8_REGISTER_FRAMES(TK8HrEmpInfoFrame);

}  // namespace hr_client
