/*
 * Lets a user pick a batch definition in a tree, gather the rows of chosen employees, and add,
 * change, delete, filter, export or print them. The chosen node leads to a definition in thing_,
 * which supplies the table and columns; condition_ selects the rows, and Fetch turns it into grid
 * text and the identifier list rwids_. Update, delete and filter work on rwids_, so a Fetch has to
 * come before them. Changes go to the service as jobs, and Fetch then reads the rows again.
 */
#include "K8_Frame_BatchModify.h"

#include <algorithm>

#include <fmt/format.h>

#include "K8_Frame_BatchModifyCondi.h"
#include "K8_Frame_EmpInfo.h"
#include "K8_Hr_TreeStrucMgr.h"
#include "K8_Util_DataTransfer.h"
#include "K8_Util_HrFilter.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/data/queryfilter.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/bizatoms.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/jobs/hr_tables.h"
#include "platform/screens/basedatafilter.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/printjob.h"
#include "platform/sheet/workbook.h"

namespace hr_client {

namespace hj = platform::hr_jobs;

namespace {

// Resource identifiers that CheckRight translates into rights before an add, update or delete
// starts.
enum : int64_t { hrrBatchAdd = 0x30331, hrrBatchUpdate = 0x30333, hrrBatchDelete = 0x30335 };
constexpr const char* kNoData = "没有数据,不能进行操作.";
constexpr const char* kEmptyCondition = " EmpGUID in('{00000000-0000-0000-0000-000000000000}')";

// A node carries its definition key as a std::string in Data. The pointer form of any_cast yields
// null for another type, so a null node or foreign data gives an empty key instead of an
// exception.
std::string NodeKey(const platform::TTreeNode* node) {
    const auto* key = node ? std::any_cast<std::string>(&node->Data) : nullptr;
    return key ? *key : std::string();
}

}  // namespace

TBatchModifyFrame::TBatchModifyFrame() {
    tvBatch.ReadOnly = true;
    grdData.ReadOnly = true;
    grdData.ShowFixedRow = false;
    grdData.ShowFixedCol = false;
    // Three by three with two fixed rows and columns leaves one ordinary cell, the same minimum
    // that Fetch keeps.
    grdData.SetColCount(3);
    grdData.SetRowCount(3);
    grdData.SetFixedRows(2);
    grdData.SetFixedCols(2);
    SortAction.SetVisible(false);
    auto on = [](platform::TAction& a, std::function<void()> fn) {
        a.OnExecute = [fn = std::move(fn)](platform::TComponent&) { fn(); };
    };
    on(QueryAction, [this] { DoQuery(); });
    on(AddAction, [this] { DoAdd(); });
    on(UpdateAction, [this] { DoUpdate(); });
    on(DeleteAction, [this] { DoDelete(); });
    on(FilterAction, [this] { DoFilter(); });
    on(ExportAction, [this] { DoExport(); });
    on(PreviewAction, [this] { DoPrint(false); });
    on(PrintAction, [this] { DoPrint(true); });
    on(ExitAction, [this] { DoExit(); });
    tvBatch.OnDblClick = [this](platform::TComponent&) { DoQuery(); };
    // The tree asks before the selection moves; setting allow to false keeps the old node
    // selected.
    tvBatch.OnChanging = [this](platform::TTreeView&, platform::TTreeNode* node, bool& allow) {
        allow = ChooseDefinition(node);
    };
}

TBatchModifyFrame::~TBatchModifyFrame() = default;

uint32_t TBatchModifyFrame::GetDefaultSvcID() const { return hj::HrServiceID; }

void TBatchModifyFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TBatchModifyFrame::FilterOrgRange);
}

// Keeps the organisation range offered in mode 6, which SelectEmployees later passes to the
// employee chooser. Other modes are left unhandled.
void TBatchModifyFrame::FilterOrgRange(platform::TQELFilterEvent& e, TOrgRange& range) {
    if (e.Mode != 6) return;
    orgRange_ = range.Data.OrgRange;
    e.Handled = true;
}

// Asks through the filter mechanism for the organisation store. The pointer is borrowed and may be
// null, in which case Fetch shows the department GUID itself.
void TBatchModifyFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    hr_models::TOrgStructNotifyFilter msg;
    DoFilterObject(msg, hr_models::TOrgStructNotifyFilter::DispatchMode);
    orgStore_ = msg.OrgStruct();
}

void TBatchModifyFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("人力资源管理-批处理功能");
    thing_.SetContext(&GetK8Context());
    previous_.SetContext(&GetK8Context());
    std::vector<TBatchThingNodeData> nodes;
    for (const auto& item : GetK8Context().GetAppOptInfoProvider().ItemsOfType(BatchThingInfoType))
        nodes.push_back({item.Key, item.Caption, BatchThingInfoType, int32_t(item.IntValue)});
    // SortList gives a signed result, so "< 0" makes it a less-than test. The stable sort keeps
    // definitions that compare equal in the order the provider gave them.
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return SortList(a, b) < 0; });
    for (const auto& n : nodes) tvBatch.AddChild(nullptr, n.Caption, n.Name);
    if (tvBatch.RootCount() > 0) {
        currentNode_ = tvBatch.Root(0);
        // Selecting the first node in code is not a person's choice, so the handler is off
        // meanwhile and ShowEmptyView loads the definition directly.
        tvBatch.OnChanging = nullptr;
        tvBatch.SetSelected(currentNode_);
        tvBatch.OnChanging = [this](platform::TTreeView&, platform::TTreeNode* node, bool& allow) {
            allow = ChooseDefinition(node);
        };
        ShowEmptyView();
    }
}

void TBatchModifyFrame::FinalFrame() {
    tvBatch.Clear();
    // The pointer refers to a node of the tree just cleared, so it must not outlive it; DoQuery
    // and DoAdd do nothing while it is null.
    currentNode_ = nullptr;
    TK8ClientBaseFrame::FinalFrame();
}

// Returns the modal result, where DoUpdate and DoFilter accept only 1. Being virtual, it lets a
// subclass replace the opening of dialogs.
int TBatchModifyFrame::OpenModal(platform::ClassID classID, platform::TQELBase* atom) {
    return platform::GetUIMgr().OpenFrame(this, platform::omModal, classID, atom);
}

// Shows the warning itself, so callers simply return on false.
bool TBatchModifyFrame::CheckRight(int64_t resourceID) {
    auto& rights = GetK8Context().GetAthrztnProvider();
    if (rights.HasRight(rights.ResourceIDToAthrztnID(resourceID))) return true;
    platform::K8MsgWarnEx(HrNoRightMsg);
    return false;
}

// Guards the actions that put rwids_ into an "in (...)" list, which would be invalid SQL if empty.
// It also shows the hint.
bool TBatchModifyFrame::HasRows() {
    if (!rwids_.empty()) return true;
    platform::K8MsgHint(kNoData);
    return false;
}

// The key depends on the table name alone, so definitions on the same table share their widths.
// Hr_EmpBaseinfo, for example, gives ColWidthCode_HR_Batch_Hr_EmpBaseinfo.
std::string TBatchModifyFrame::WidthKey() const { return "ColWidthCode_HR_Batch_" + thing_.Table.TableName; }

void TBatchModifyFrame::StoreWidths() {
    // Before the first definition is loaded there is no table name and so no key to store under.
    if (thing_.Table.TableName.empty()) return;
    platform::GridInfoStorage(WidthKey(), GetK8Context().GetAppOptInfoProvider()).SaveToStore(grdData);
}

void TBatchModifyFrame::LoadDefinition(const std::string& key) {
    // Must run before thing_ changes: the grid still shows the old table, and WidthKey takes its
    // name from thing_.
    StoreWidths();
    // Kept so that DoAdd can go back when the add is refused or cancelled.
    previous_.Assign(thing_);
    thing_.Init();
    thing_.LoadAs(key, BatchThingInfoType);
}

// Loads the current node's definition and replaces condition_ before fetching, so that a condition
// made for the former table, perhaps with its row identifiers, is not sent with the new one.
void TBatchModifyFrame::ShowEmptyView() {
    LoadDefinition(NodeKey(currentNode_));
    condition_ = kEmptyCondition;
    Fetch(false);
}

// Choosing no node or the current one is allowed without reloading. Otherwise the user is asked
// first if rows are shown, and a refusal leaves the node, definition and grid untouched.
bool TBatchModifyFrame::ChooseDefinition(platform::TTreeNode* node) {
    if (!node || node == currentNode_) return true;
    if (!rwids_.empty() && !platform::K8MsgAsk("放弃当前数据吗?")) return false;
    // Set before ShowEmptyView, which reads the key from currentNode_.
    currentNode_ = node;
    ShowEmptyView();
    return true;
}

void TBatchModifyFrame::Fetch(bool remember) {
    // The rows first: a failing job leaves the grid as it was.
    auto request = NewRequest();
    auto& job = request.Add<hj::TBatchThingJob>(hj::jm_BatchThing_Fetch);
    job.Data.TableId = thing_.Table.TableID;
    job.Data.SqlText = condition_;
    request.Execute();

    const TFieldCollection& display = thing_.DisplayFields;
    grdData.ClearCells();
    // Column 1 holds the serial number and row 1 the captions, so data starts at cell (2, 2). Four
    // display fields and ten rows give 6 columns and 12 rows; with no rows the size stays at 3.
    grdData.SetColCount(std::max(display.Count() + 2, 3));
    grdData.SetRowCount(std::max(job.Count() + 2, 3));
    grdData.PutCell(1, 1, "序号");
    grdData.Columns(1).Width = 40;
    for (int c = 0; c < display.Count(); ++c) grdData.PutCell(c + 2, 1, display.GetField(c).Data.Caption);
    std::string ids;
    for (int r = 0; r < job.Count(); ++r) {
        auto& row = job.ItemAs<platform::TK8CacheItem>(r);
        // Collects the identifiers in grid order with a trailing comma: rows 5 and 7 give "5,7,",
        // cut to "5,7" after the loop. The list later goes straight into SQL conditions.
        ids += row.FieldByName("RwID").AsString() + ",";
        grdData.PutCell(1, r + 2, std::to_string(r + 1));
        for (int c = 0; c < display.Count(); ++c) {
            const std::string& name = display.GetField(c).Data.Name;
            auto field = row.FindField(name);
            // A display column the job did not return becomes an empty cell.
            std::string text = field.Item() ? field.AsString() : std::string();
            if (platform::SameText(name, "DeptGUID") && orgStore_) text = orgStore_->GetDeptAlias(text);
            grdData.PutCell(c + 2, r + 2, text);
        }
    }
    // Comes after the columns are created, since the stored widths apply to the grid as it is now
    // laid out.
    platform::GridInfoStorage(WidthKey(), GetK8Context().GetAppOptInfoProvider()).LoadFromStore(grdData);
    if (!ids.empty()) ids.pop_back();
    rwids_ = ids;
    if (remember) lastRwids_ = ids;
}

// Offers the last chosen employees as the starting selection and returns the new choice as a
// quoted list. False means cancelled or nobody chosen; guids_ is left for the caller to change.
bool TBatchModifyFrame::SelectEmployees(const std::string& caption, std::string& guids) {
    platform::THrFilterEmpSelect select;
    select.Data.MultiSelect = true;
    select.Data.OrgRange = orgRange_;
    select.Data.EmpGuids = guids_;
    select.Data.Caption = caption;
    OpenModal(EmpSelectFrameID, &select);
    if (!select.Data.Confirmed) return false;
    guids = QuotedGuidList(select.Data.EmpGuids);
    return !guids.empty();
}

void TBatchModifyFrame::DoQuery() {
    if (!currentNode_) return;
    std::string guids;
    if (!SelectEmployees("查询-选择员工", guids)) return;
    guids_ = guids;
    condition_ = " EmpGUID in(" + guids_ + " )";
    // Read again so that the query uses the definition as it is currently stored.
    LoadDefinition(NodeKey(currentNode_));
    Fetch(true);
}

// Loads the definition first because the table decides whether adding is allowed. Employee base
// records are refused here; both that and a cancelled choice put the former definition back.
void TBatchModifyFrame::DoAdd() {
    if (!CheckRight(hrrBatchAdd) || !currentNode_) return;
    LoadDefinition(NodeKey(currentNode_));
    if (uint32_t(thing_.Table.TableID) == hj::tbl_Hr_EmpBaseInfo) {
        platform::K8MsgHint("人员基本信息不允许批量新增.");
        thing_.Assign(previous_);
        return;
    }
    std::string guids;
    if (!SelectEmployees("新增-选择员工", guids)) {
        thing_.Assign(previous_);
        return;
    }
    guids_ = guids;
    auto request = NewRequest();
    auto& job = request.Add<hj::TBatchThingJob>(hj::jm_BatchThing_Add);
    job.Data.TableId = thing_.Table.TableID;
    job.Data.EmpGuids = guids_;
    request.Execute();
    // The returned identifiers go into SQL text, so anything but a list of integers ends here and
    // the grid keeps its rows.
    if (!platform::IsSqlIntegerList(job.Data.RwIDs)) return;  // no new rows
    condition_ = " RwID in(" + job.Data.RwIDs + " )";
    Fetch(true);
}

void TBatchModifyFrame::DoUpdate() {
    if (!CheckRight(hrrBatchUpdate) || !HasRows()) return;
    TFieldCollection modify;
    // The dialog gets a pointer to this copy, which therefore has to live until the dialog closes.
    modify.Assign(thing_.ModifyFields);
    TBatchUpdateAtom atom;
    atom.Fields = &modify;
    if (OpenModal(TBatchModifyCndFrame::K8ClassID, &atom) != 1 || atom.UpdateSql.empty()) return;
    auto request = NewRequest();
    auto& job = request.Add<hj::TBatchThingJob>(hj::jm_BatchThing_Update);
    job.Data.TableId = thing_.Table.TableID;
    job.Data.EmpGuids = guids_;
    // The dialog's statement has no Where clause; this one limits it to the rows shown, for
    // example "Update T Set A=1 Where RwID in( 5,7)".
    job.Data.SqlText = atom.UpdateSql + " Where RwID in( " + rwids_ + ")";
    job.Data.RwIDs = rwids_;
    job.Data.RelatedUpdate = atom.UpdateRelated;
    job.Data.RelatedTables = atom.RelatedTables;
    for (const auto& info : atom.FieldInfos()) job.AppendFieldArr(info);
    request.Execute();
    // Uses condition_ again, so after a filter on a column just changed, rows that no longer match
    // drop out of the grid.
    Fetch(false);
}

void TBatchModifyFrame::DoDelete() {
    if (!CheckRight(hrrBatchDelete) || !HasRows()) return;
    if (!platform::K8MsgAsk("您确定要删除这批数据吗?")) return;
    const bool employees = uint32_t(thing_.Table.TableID) == hj::tbl_Hr_EmpBaseInfo;
    // Base records need a second confirmation, because the employee's other data goes with them.
    if (employees && !platform::K8MsgAsk("删除人员基本信息将删除员工的所有相关数据,您确认删除吗?")) return;
    // The employees' GUIDs are read before their rows go; payroll hears of
    // the deletion only after it succeeded.
    platform::TGzGetEmpInfoFromHrAtom sync;
    const THRSystemOption& option = Hr_GetSysOpt(GetK8Context());
    // Other tables never cause a notification, and base records do so only if at least one of the
    // two synchronisation options is on.
    const bool notify = employees && (option.SyncWithPayroll() || option.SyncWithStaff());
    if (notify) {
        std::string quoted;
        if (auto rs = HrOpenSql(" Select EmpGUID  From Hr_EmpBaseinfo Where RwID in (" + rwids_ + ")"))
            for (rs->First(); !rs->Eof(); rs->Next())
                quoted += (quoted.empty() ? "" : ",") + platform::QuotedStr(rs->Fields(0).AsString());
        sync.Data.ChangeKind = 2;
        sync.Data.EmpGuids = quoted;
        sync.Data.SyncWithPayroll = option.SyncWithPayroll();
        sync.Data.SyncWithStaffInfo = option.SyncWithStaff();
    }
    auto request = NewRequest();
    auto& job = request.Add<hj::TBatchThingJob>(hj::jm_BatchThing_Delete);
    job.Data.TableId = thing_.Table.TableID;
    job.Data.SqlText = "RwID In(" + rwids_ + ")";
    job.Data.RwIDs = rwids_;
    request.Execute();
    // If the query found no GUIDs there is nobody to report, and no message is sent.
    if (notify && !sync.Data.EmpGuids.empty()) DoFilterObject(sync, 0);
    Fetch(false);
}

void TBatchModifyFrame::DoFilter() {
    if (!HasRows()) return;
    platform::TQELQueryUtil util;
    // The filter dialog offers exactly the columns shown, under their captions. The cast relies on
    // the definition's type numbers matching TQELDataType.
    for (int i = 0; i < thing_.DisplayFields.Count(); ++i) {
        const auto& d = thing_.DisplayFields.GetField(i).Data;
        util.AddColumn(d.Name, d.Caption, platform::TQELDataType(d.DataType), d.Name);
    }
    platform::TBaseDataFilterUtil filter;
    filter.QueryUtil = &util;
    if (OpenModal(platform::TBaseDataFilterFrame::K8ClassID, &filter) != 1) return;
    const std::string text = filter.GetFilterText();
    // The row list is added to the filter text so that the search refers to the rows shown, not
    // the whole table. A blank filter simply reads those rows again.
    condition_ = platform::Trim(text).empty() ? " RwID In(" + rwids_ + ")" : text + " And RwID In(" + rwids_ + ")";
    Fetch(false);
}

void TBatchModifyFrame::DoExport() {
    platform::TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = platform::ofPathMustExist;
    if (!dialog.Execute()) return;
    // Writes the grid as displayed, so departments appear by alias and the serial numbers are
    // included.
    platform::SaveToXls(platform::GridToSheet(grdData), dialog.FileName);
}

// True prints at once without the setup dialog; false opens the preview.
void TBatchModifyFrame::DoPrint(bool print) {
    platform::TK8QAlysPrinter printer(platform::GridToSheet(grdData));
    printer.SetFillNull(false);
    printer.OnPreparePrint = [this](platform::TK8QAlysPrinter& p) {
        p.AddAppendString(thing_.Node.Caption, 1, 18);
        p.AddAppendString("日期: " + platform::FormatDateTime("yyyy-mm-dd", platform::Date()), 5);
        // The {#...} texts are handed to the printer unchanged, whereas the date and user name
        // around them are filled in here.
        p.AddAppendString("制表日期：{#日期:yyyy年mm月dd日}", 3);
        p.AddAppendString(fmt::format("制表人：{}", GetK8Context().GetCurrUser()), 8);
        p.AddAppendString("{#页码:第n页/共m页}", 10);
    };
    if (print) printer.GridPrintNoSetUp();
    else printer.GridPrintView();
}

void TBatchModifyFrame::DoExit() {
    // Saves the widths of the last definition, which no later LoadDefinition would store; the grid
    // must still exist.
    StoreWidths();
    CloseParentForm();
}

K8_REGISTER_FRAMES(TBatchModifyFrame);

}  // namespace hr_client
