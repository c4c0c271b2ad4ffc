/*
 * Runs a project list that can be browsed by budget subject or by unit, and lets the user open,
 * add, sort, check and export the projects. A node chosen in the subject tree selects rows from
 * cached base data, while a node in the unit tree queries the database into unitRows_.
 * FilterListBeforeFill narrows a list by year, login unit and project kind, so CustomizeFrame has
 * to set info_ and loginOrgCode_ before the list is filled. Sorting writes new positions in one
 * transaction. The export checks the numbering first, then GetData writes text files, which are
 * coded and afterwards deleted.
 */
#include "K8_Frame_Supply_YSXM.h"

#include <cstdlib>
#include <filesystem>

#include "K8_TBLB_JZZF.h"
#include "K8_Frame_JZZF_ProgressBar.h"
#include "K8_Util_FieldSort_Filter.h"
#include "K8_Util_JZZFFilter.h"
#include "K8_job_TransferData.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/sqldb.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

namespace {

constexpr uint32_t kYSXMModelClassID = 0x13230010;
constexpr ClassID kProjectInfoFrameID = 0x13220100;
// Caps one UPDATE at 100 CASE branches, so 250 sorted projects become three statements of 100, 100
// and 50.
constexpr int kSortChunk = 100;
// Must equal the class ID that TK8FrmSelUnits declares, because ExportDatas opens that screen by
// number alone.
constexpr ClassID kUnitSelectionExportID = 0x13220110;
constexpr char kExportFailed[] = "导出文件失败!";

std::string TextOf(TK8CacheItem& row, const char* name) { return row.FieldByName(name).AsString(); }

}  // namespace

// ---- the list filter -----------------------------------------------------------------------------

bool TYSXMListFilter::Keeps(TK8CacheItem& row) const {
    try {
        const std::string code = TextOf(row, "StdCode");
        // The year is compared at positions 3 and 4, so a shorter code has none and is dropped.
        if (code.size() < 5) return false;
        // Adding 100 before the second remainder keeps the value within 0 to 99 even for a
        // negative year. For 2009 it is 9, giving the digits "09", so the code "10109001" passes
        // and "10108001" does not.
        const int year = ((BudgetYear % 100) + 100) % 100;
        const char digits[3] = {char('0' + year / 10), char('0' + year % 10), 0};
        if (code.compare(3, 2, digits) != 0) return false;
        if (row.FieldByName("OrgID").AsInt64() == 0) return false;
        // A prefix match keeps the login unit and the units below it: login code "001" accepts
        // "001" and "001002" but not "002".
        if (TextOf(row, "OrgCode").rfind(LoginOrgCode, 0) != 0) return false;
        // With General set, rows whose IsJJ is false stay; with it cleared, rows whose IsJJ is
        // true stay.
        return row.FieldByName("IsJJ").AsBoolean() != General;
    } catch (const std::exception&) {
        return false;  // a row that cannot be examined is not shown
    }
}

// Compacts the vector in place and keeps the order. The write index never passes the read index,
// so no pointer is overwritten before it has been examined.
void FilterYSXMRows(std::vector<TK8CacheItem*>& rows, const TYSXMListFilter& filter) {
    size_t kept = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (filter.Keeps(*rows[i])) rows[kept++] = rows[i];
    rows.resize(kept);
}

// Turns an ordered ID list into UPDATE statements that store each ID's position in the given
// column. The IDs 7 and 3 yield "when rwid=7 then 1 when rwid=3 then 2" with "Where Rwid in
// (7,3)". The column name goes into the SQL text as it is, so pass only a fixed name.
std::vector<std::string> BuildYSXMSortStatements(const std::vector<int32_t>& ids, const std::string& column) {
    std::vector<std::string> out;
    std::string cases = " (case ", list;
    int inChunk = 0;
    auto flush = [&] {
        out.push_back("Update jc_ysxm Set " + column + " = " + cases + " end)" + " Where Rwid in (" + list + ")");
        cases = " (case ";
        list.clear();
        inChunk = 0;
    };
    for (size_t k = 0; k < ids.size(); ++k) {
        const std::string id = std::to_string(ids[k]);
        // The position comes from k and not from inChunk, so numbering runs on across statements:
        // the first ID of the second chunk gets 101.
        cases += "when rwid=" + id + " then " + std::to_string(k + 1) + " ";  // a blank before the next "when"
        list += (list.empty() ? "" : ",") + id;
        if (++inChunk == kSortChunk) flush();
    }
    // Writes the last partial chunk. An empty list or an exact multiple of 100 leaves inChunk at
    // 0, which avoids a statement with an empty "in ()".
    if (inChunk) flush();
    return out;
}

// Builds the tree in one pass and returns the login unit's node, or null if no row has that ID.
// The rows must be sorted by code so that a parent comes before its children, and each level is
// expected to add three characters to the code.
TTreeNode* FillOrgTree(TTreeView& tree, const std::vector<TOrgTreeRow>& rows, int32_t loginOrgID) {
    TUpdateScope<TTreeView> update(tree);
    TTreeNode& root = tree.AddChild(nullptr, "预算单位");
    TTreeNode* parent = &root;
    TTreeNode* login = nullptr;
    size_t level = 0;
    for (const auto& row : rows) {
        size_t n = row.Code.size();
        // Climbs from the previous node to the new row's parent, one step per three characters.
        // After "001002", the row "001003" has n = 6 and climbs once, to "001"; the row "002" has
        // n = 3 and climbs twice, to the root. The Parent() test stops the climb at the root.
        while (level >= n && parent->Parent()) {
            parent = parent->Parent();
            n += 3;
        }
        TTreeNode& node = tree.AddChild(parent, row.Code + " " + row.Name, row.RwID);
        if (row.RwID == loginOrgID) {
            node.ImageIndex = 8;
            node.SelectedIndex = 7;
            login = &node;
        } else {
            node.ImageIndex = 9;
            node.SelectedIndex = 9;
        }
        level = row.Code.size();
        parent = &node;
    }
    return login;
}

// ---- the screen ---------------------------------------------------------------------------------

TFrmYSXMSupply::TFrmYSXMSupply() {
    K8TabControl1.AddTab("预算科目");
    K8TabControl1.AddTab("预算单位");
    K8TabControl1.SetTabIndex(0);
    TVOrg.ReadOnly = true;
    TVOrg.SetVisible(false);
    // The button and the tab index are set before their handlers are attached, so constructing the
    // screen does not start a refresh or a tab change.
    K8RBYBXM.SetChecked(true);
    K8RBYBXM.OnClick = [this](TComponent&) { RefreshData(); };
    K8RBJJXM.OnClick = [this](TComponent&) { RefreshData(); };
    K8TabControl1.OnChange = [this](TTabSet&, int tab, bool&) {
        // Records the tab before the switch runs; an index other than 1 counts as the subject tab.
        curTab_ = tab == 1 ? 1 : 0;
        K8TabControl1Change();
    };
    tvStruct.OnChange = [this](TTreeView&, TTreeNode* node) { TVDetailChange(node); };
    TVOrg.OnChange = [this](TTreeView&, TTreeNode* node) { TVOrgChange(node); };
    // Only the root changes its picture on expanding and collapsing; the unit nodes keep the
    // images FillOrgTree gave them.
    TVOrg.OnExpanded = [](TTreeView&, TTreeNode& node) {
        if (!node.Parent()) node.ImageIndex = node.SelectedIndex = 7;
    };
    TVOrg.OnCollapsed = [](TTreeView&, TTreeNode& node) {
        if (!node.Parent()) node.ImageIndex = node.SelectedIndex = 8;
    };
    gvList.OnDblClick = [this](TComponent&) { GvDetailsDblClick(gvList.Row()); };
    ActCheckInfo.OnExecute = [this](TComponent&) { ActCheckInfoExecute(); };
    ActXMSort.SetHint("项目排序");
    ActXMSort.OnExecute = [this](TComponent&) { ActXMSortExecute(); };
    ActXMSort.OnUpdate = [this](TComponent&) { ActXMSortUpdate(); };
    ActExportAll.OnExecute = [this](TComponent&) { ExportDatas(true); };
    ActExportCust.OnExecute = [this](TComponent&) { ExportDatas(false); };
    // Only in the export pop-up menu, which no control shows.
    ActExportCust.SetVisible(false);
    actAdd.OnUpdate = [this](TComponent&) {
        actAdd.SetVisible(true);
        actAdd.SetEnabled(true);
    };
    actEdit.OnUpdate = [this](TComponent&) { actEdit.SetVisible(false); };
    actDelete.OnUpdate = [this](TComponent&) { actDelete.SetVisible(false); };
    SetTableID(tbl_JC_YSXM);
}

TFrmYSXMSupply::~TFrmYSXMSupply() = default;

void TFrmYSXMSupply::InitFrame() {
    TFrmComplexSupply::InitFrame();
    GBZJXZ.SetVisible(true);
    coder_.Bind(ShowMessage, ShowMessage);  // the screen opens without it all the same
}

void TFrmYSXMSupply::CustomizeFrame() {
    // Filled here because FilterListBeforeFill takes the budget year from it, and CheckYSZT the
    // year and the batch.
    info_ = std::make_unique<TYSPCInfoFilter>();
    DoFilterObject(*info_, 1);
    auto& ctx = GetK8Context();
    // Mode 1 hides the tabs and stays on the subject tree, so the unit tree is not built for it.
    if (ListMode == 1) {
        ActCheckInfo.SetVisible(false);
        ActXMSort.SetVisible(false);
        ActExportAll.SetVisible(false);
        K8TabControl1.SetVisible(false);
        K8TabControl1.SetTabIndex(0);
    } else if (ListMode == 0) {
        BuildOrgTree();
    }
    TK8CacheItem* org = ctx.LookUpBaseData(platform::tbl_OrgUnit, 1, Variant(int64_t(ctx.GetOrgRwID())));
    if (!org) RaiseMsgToUI("获得当前登录组织机构单位代码时出错！");
    // Has to be stored before the base class call and the tab change below, since the list filter
    // compares each project's OrgCode with it.
    loginOrgCode_ = org->FieldByColumnID(6).AsString();
    TFrmComplexSupply::CustomizeFrame();
    K8TabControl1Change();
    if (ListMode == 1) SetCaption("预算项目");
}

void TFrmYSXMSupply::FinalFrame() {
    TFrmComplexSupply::FinalFrame();
    // After this FilterListBeforeFill passes rows through unfiltered, as it tests info_ first.
    info_.reset();
}

// ---- subject tree

bool TFrmYSXMSupply::TreeViewUtilBeforeAddNode(TK8CacheItem& subject) const {
    return subject.FieldByName("StartFlag").AsBoolean();
}

void TFrmYSXMSupply::BuildStructTree() {
    // The selected subject stays selected when the tree is built again.
    int32_t selectedID = 0;
    if (TTreeNode* node = tvStruct.Selected())
        if (const auto* id = std::any_cast<int32_t>(&node->Data)) selectedID = *id;
    tvStruct.Clear();
    auto& subjects = GetK8Context().GetBaseDataProvider(tbl_JC_YSKM);
    // A std::function, because the lambda has to call itself for the children. A subject that
    // TreeViewUtilBeforeAddNode rejects is skipped together with everything below it.
    std::function<void(TTreeNode*, const std::vector<TK8CacheItem*>&)> add = [&](TTreeNode* parent,
                                                                                  const std::vector<TK8CacheItem*>& rows) {
        for (TK8CacheItem* row : rows) {
            if (!TreeViewUtilBeforeAddNode(*row)) continue;
            auto& node = tvStruct.AddChild(parent, TextOf(*row, "StdCode") + " " + TextOf(*row, "StdName"),
                                           int32_t(row->FieldByColumnID(1).AsInt64()));
            add(&node, subjects.GetChildren(*row));
        }
    };
    std::vector<TK8CacheItem*> top;
    for (int i = 0; i < subjects.Count(); ++i)
        if (subjects.LevelOf(subjects.Items(i)) <= 1) top.push_back(&subjects.Items(i));
    {
        TUpdateScope<TTreeView> update(tvStruct);
        add(nullptr, top);
    }
    // The selection is restored by ID because Clear has removed the old nodes. If the subject is
    // no longer in the tree, nothing is selected here.
    if (!selectedID) return;
    for (TTreeNode* node : tvStruct.AllNodes())
        if (const auto* id = std::any_cast<int32_t>(&node->Data); id && *id == selectedID) {
            tvStruct.SetSelected(node);
            return;
        }
}

void TFrmYSXMSupply::TVDetailChange(TTreeNode* node) {
    // While the unit tab is active, a change in the hidden subject tree must not replace the
    // unit's list.
    if (GetCurTreeType() == 1) return;
    // Starts from 0 so that a missing node or subject leaves sorting disabled; ActXMSortUpdate
    // asks for level 2. The absolute value below makes a stored -2 count as 2.
    subjectLevel_ = 0;
    if (node)
        if (const auto* id = std::any_cast<int32_t>(&node->Data))
            if (TK8CacheItem* subject = GetK8Context().GetBaseDataProvider(tbl_JC_YSKM).FindByRwID(*id))
                subjectLevel_ = std::abs(int(subject->FieldByName("Level").AsInt64()));
    FillGrid();
}

// ---- unit tree

void TFrmYSXMSupply::ClearOrgTree() {
    TUpdateScope<TTreeView> update(TVOrg);
    TVOrg.Clear();
}

// Loads the login unit and its descendants by code prefix. The order by StdCode is required, since
// FillOrgTree derives each parent from the row before.
void TFrmYSXMSupply::BuildOrgTree() {
    ClearOrgTree();
    auto& ctx = GetK8Context();
    const std::string code =
        ctx.OpenValue(Format("select StdCode from sys_orgunit where rwid=%0:d", {ctx.GetOrgRwID()})).AsString();
    auto rs = ctx.OpenRecordSet(
        Format(" select RwID,StdName,StdCode from Sys_OrgUnit where stdcode like '%0:s%%' order by StdCode",
               {StringReplace(code, "'", "''", rfReplaceAll)}));
    std::vector<TOrgTreeRow> rows;
    for (; !rs->Eof(); rs->Next())
        rows.push_back({int32_t(rs->Fields(0).AsInt64()), rs->Fields(1).AsString(), rs->Fields(2).AsString()});
    TTreeNode* login = FillOrgTree(TVOrg, rows, ctx.GetOrgRwID());
    if (login) {
        login->Expand();
        // A login unit without children gets no expand button.
        if (login->Count() == 0) login->HasChildren = false;
    }
}

void TFrmYSXMSupply::TVOrgChange(TTreeNode* node) {
    std::string code;
    // FillOrgTree writes node text as code, blank, name, so the part before the first blank is the
    // code: "001002 Name" gives "001002". The root has no parent and leaves the code empty, which
    // clears the list below.
    if (node && node->Parent()) code = node->Text.substr(0, node->Text.find(' '));
    unitNodeKind_ = 0;
    // 1 marks a node with children, -1 a leaf and 0 no node. Sorting by unit is allowed only on a
    // leaf.
    if (node) unitNodeKind_ = node->Count() > 0 ? 1 : -1;
    if (!code.empty()) {
        DoOrgChange(code);
        return;
    }
    unitRows_.Clear();
    FillGridWith({});
}

void TFrmYSXMSupply::BuildDataList(const std::string& unitCode) {
    unitRows_.Clear();
    const auto& label = TableLabel();
    // The label's select is wrapped as a subquery so that the condition can use its result column
    // OrgCode. Quotes in the code are doubled to keep the literal intact.
    const std::string sql = "Select * from (" + BuildSelectAllSql(label, "A", "") + ") where OrgCode like '" +
                            StringReplace(unitCode, "'", "''", rfReplaceAll) + "%%'";
    auto rs = GetK8Context().OpenRecordSet(sql);
    label.LoadCacheItems(*rs, unitRows_);
}

void TFrmYSXMSupply::DoOrgChange(const std::string& unitCode) {
    BuildDataList(unitCode);
    std::vector<TK8CacheItem*> rows;
    // The pointers refer to items held by unitRows_, so they stay usable only until it is cleared
    // for the next unit.
    for (int i = 0; i < unitRows_.Count(); ++i) rows.push_back(&unitRows_.ItemAs<TK8CacheItem>(i));
    if (ListMode == 1 && !ShowDisabled && TableLabel().FindColumnLabel(12)) {
        // Runs backwards, so erasing a row does not shift the ones still to be tested.
        for (size_t i = rows.size(); i-- > 0;)
            if (!rows[i]->FieldByColumnID(12).AsBoolean()) rows.erase(rows.begin() + long(i));
    }
    FillGridWith(std::move(rows));
}

// ---- list

void TFrmYSXMSupply::BuildListRows(std::vector<TK8CacheItem*>& rows) {
    // The unit tab reuses the rows of the last BuildDataList and does not query again.
    if (GetCurTreeType() == 1) {
        for (int i = 0; i < unitRows_.Count(); ++i) rows.push_back(&unitRows_.ItemAs<TK8CacheItem>(i));
        return;
    }
    // The projects of the selected subject and the subjects below it.
    TTreeNode* node = tvStruct.Selected();
    if (!node) return;
    const auto* id = std::any_cast<int32_t>(&node->Data);
    TK8CacheItem* subject = id ? GetK8Context().GetBaseDataProvider(tbl_JC_YSKM).FindByRwID(*id) : nullptr;
    if (!subject) return;
    const std::string code = TextOf(*subject, "StdCode");
    auto& projects = GetK8Context().GetBaseDataProvider(tbl_JC_YSXM);
    for (int i = 0; i < projects.Count(); ++i) {
        auto& row = projects.Items(i);
        // Subject code "101" takes projects whose KMCode is "101" or starts with it, such as
        // "10102".
        if (TextOf(row, "KMCode").rfind(code, 0) == 0) rows.push_back(&row);
    }
}

void TFrmYSXMSupply::FilterListBeforeFill(std::vector<TK8CacheItem*>& rows) {
    TFrmComplexSupply::FilterListBeforeFill(rows);
    // Mode 1 shows the list without the year, unit and kind limits.
    if (ListMode == 1 || !info_) return;
    FilterYSXMRows(rows, {info_->Data.YSND, loginOrgCode_, K8RBYBXM.Checked()});
}

void TFrmYSXMSupply::K8TabControl1Change() {
    if (GetCurTreeType() == 1) {
        tvStruct.SetVisible(false);
        TVOrg.SetVisible(true);
        // Each tree keeps its own selection, so the list is rebuilt from the node last chosen
        // there.
        if (TVOrg.Selected()) TVOrgChange(TVOrg.Selected());
    } else {
        tvStruct.SetVisible(true);
        TVOrg.SetVisible(false);
        if (tvStruct.Selected()) TVDetailChange(tvStruct.Selected());
    }
}

void TFrmYSXMSupply::RefreshData() {
    TFrmComplexSupply::RefreshData();  // reloads the providers and the subject list
    // The subject tree stores row IDs and not row pointers, so its nodes can still be looked up
    // after the cached rows are dropped.
    GetK8Context().ResetBaseData(tbl_JC_YSKM);
    // The unit list does not come from the providers and needs its own query. Without a selected
    // node TVOrgChange empties it.
    if (GetCurTreeType() == 1) TVOrgChange(TVOrg.Selected());
}

void TFrmYSXMSupply::InitNewItemBeforeEdit(TQELCacheItemVisitor& row) {
    TFrmComplexSupply::InitNewItemBeforeEdit(row);
    TK8CacheItem* subject = nullptr;
    if (TTreeNode* node = tvStruct.Selected())
        if (const auto* id = std::any_cast<int32_t>(&node->Data))
            subject = GetK8Context().GetBaseDataProvider(tbl_JC_YSKM).FindByRwID(*id);
    // Without a selected subject the new project starts with KMID 0, and its code and name are
    // left untouched.
    if (!subject) {
        row.GetField("KMID").SetAsInt64(0);
        return;
    }
    row.GetField("KMID").SetAsInt64(subject->FieldByColumnID(1).AsInt64());
    row.GetField("KMCode").SetAsString(TextOf(*subject, "StdCode"));
    row.GetField("KMName").SetAsString(TextOf(*subject, "StdName"));
}

// ---- open and new

void TFrmYSXMSupply::GvDetailsDblClick(int gridRow) {
    if (ListMode == 1 || ListedRows().empty() || gridRow < gvList.FixedRows()) return;
    // Header rows come first in the grid: with one fixed row, grid row 3 is list index 2.
    const int index = gridRow - gvList.FixedRows();
    if (index < 0 || index >= int(ListedRows().size())) return;
    TK8CacheItem& row = *ListedRows()[size_t(index)];
    const int32_t id = int32_t(row.FieldByColumnID(1).AsInt64());
    if (id == 0) return;
    // The destructor reloads the list on every way out, including an exception from the bill
    // screen. The ID is copied beforehand and row is last used before the reload, which may
    // replace the cached rows.
    struct Reload {
        TFrmYSXMSupply* self;
        ~Reload() { self->RefreshData(); }
    } reload{this};
    TBillReferenceFilterAtom atom;
    atom.Owner = this;
    atom.Sender = this;
    atom.Data.ShowFlag1 = true;
    atom.Data.BillType = int32_t(row.FieldByName("BillTag").AsInt64());
    atom.Data.RefKind = 1;
    atom.Data.BillIDs = {id};
    DoFilterObject(atom, 0);
}

void TFrmYSXMSupply::ActAddItemExecute() {
    struct Reload {
        TFrmYSXMSupply* self;
        ~Reload() { self->RefreshData(); }
    } reload{this};
    TBillReferenceFilterAtom atom;
    atom.Owner = this;
    atom.Sender = this;
    atom.Data.ShowFlag1 = true;
    atom.Data.BillType = 0;
    // A new project has no ID to pass, so the model class is given here, where GvDetailsDblClick
    // fills BillIDs.
    atom.Data.ModelClassID = kYSXMModelClassID;
    atom.Data.RefKind = 255;
    DoFilterObject(atom, 0);
}

// ---- sort

void TFrmYSXMSupply::ActXMSortUpdate() {
    const bool listed = !ListedRows().empty();
    // By subject, the selected subject must be at level 2; by unit, the node must be a leaf.
    // Either way an empty list disables the action.
    ActXMSort.SetEnabled(GetCurTreeType() == 0 ? subjectLevel_ == 2 && listed : listed && unitNodeKind_ == -1);
}

bool TFrmYSXMSupply::CheckYSZT() {
    auto& ctx = GetK8Context();
    auto rs = ctx.OpenRecordSet(Format("Select YSZTCode from yslr_zy where orgid=%d and ysyear=%d and yspcid=%d",
                                       {ctx.GetOrgRwID(), info_->Data.YSND, info_->Data.SBPCID}));
    // A unit with no state row counts as "01", so it may still sort. States other than "01" and
    // "04" are refused with the message below.
    const std::string state = rs->Eof() ? "01" : rs->Fields(0).AsString();
    if (state == "01" || state == "04") return true;
    K8MsgHint("本单位预算已经上报，无法进行排序。");
    return false;
}

// Limits the sort dialog to the listed projects in their present order. Rows 4 and 9 on the
// subject tab with alias "a" give "a.RwID in (4,9) order by a.pxh". An empty list gives an empty
// string.
std::string TFrmYSXMSupply::GetYSXMFilterSQL(const std::string& alias) const {
    const auto& rows = ListedRows();
    if (rows.empty()) return {};
    std::string ids;
    for (TK8CacheItem* row : rows) ids += (ids.empty() ? "" : ",") + std::to_string(row->FieldByColumnID(1).AsInt64());
    return alias + ".RwID in (" + ids + ") order by " + alias + "." + (GetCurTreeType() == 1 ? "pxh_org" : "pxh");
}

void TFrmYSXMSupply::ActXMSortExecute() {
    // Tested before the dialog opens, so the user does not arrange an order that cannot be stored.
    if (!CheckYSZT()) return;
    TFieldSortBaseFilter filter;
    filter.ColumnOption = true;
    filter.FilterType = ftSQL;
    filter.OnGetFilterSQL = [this](const std::string& alias) { return GetYSXMFilterSQL(alias); };
    filter.Caption = "预算项目排序";
    filter.Hint = "预算项目排序";
    filter.TableID = int32_t(tbl_JC_YSXM);
    for (int c = 0; c < gvList.ColCount(); ++c) filter.Columns.push_back(gvList.Cells(c, 0));
    DoFilterObject(filter, 1);
    // No returned rows means there is no new order, and the database stays untouched.
    if (filter.SelectedRows.empty()) return;
    // The order by subject and the order by unit are kept in separate columns, so sorting on one
    // tab leaves the other alone. It must be the same column that GetYSXMFilterSQL sorts by.
    const auto statements = BuildYSXMSortStatements(filter.SelectedRows, GetCurTreeType() == 1 ? "pxh_org" : "pxh");
    auto& ctx = GetK8Context();
    {
        // All chunks or none: a failing chunk leaves the old order.
        TSqlDatabase::Transaction tx(ctx.Database());
        for (const auto& sql : statements) ctx.ExecuteSQL(sql);
        tx.Commit();
    }
    RefreshData();
}

// ---- project-text check

void TFrmYSXMSupply::ActCheckInfoExecute() {
    auto& ctx = GetK8Context();
    int32_t year = 0, batch = 0;
    try {
        auto rs = ctx.OpenRecordSet("SELECT YSND,YSPCID FROM jc_dqyspc");
        if (rs->Eof()) throw EQELException("没有当前预算批次。");
        year = int32_t(rs->Fields(0).AsInt64());
        batch = int32_t(rs->Fields(1).AsInt64());
    } catch (const std::exception&) {
        K8MsgHint("导出文件失败!");
        return;
    }
    IQELRequest request(JZZFServiceID);
    auto& job = request.Add<TransferDataJob>(jm_TransData_CheckXmSame);
    job.Data.YSND = year;
    job.Data.YSPCID = batch;
    job.Data.OrgID = ctx.GetOrgRwID();
    request.Execute();
    // An empty message is the success signal; otherwise the text is shown first and the differing
    // data after it.
    if (job.Data.ErrMsg.empty()) {
        K8MsgHint("通过项目文本一致性检查!");
        return;
    }
    K8MsgHint(job.Data.ErrMsg);
    TProjectInfoFilter info;
    // The modal screen works on the job's data set, so request has to live until ShowModalFrame
    // returns. The link is cut only after that.
    info.CheckResult = job.DataSet;
    GetFrameMgr().ShowModalFrame(this, kProjectInfoFrameID, &info);
    job.DataSet = nullptr;
}

// ---- project export

void TFrmYSXMSupply::ExportDatas(bool allUnits) {
    auto& ctx = GetK8Context();
    if (!ctx.HasResourceRight(ResExport)) {
        K8MsgHint("没有当前操作的权限！");
        return;
    }
    int32_t orgID = 0;
    if (allUnits) {
        orgID = ctx.GetOrgRwID();
    } else {
        TSelectedUnitsFilter filter;
        if (GetFrameMgr().ShowModalFrame(this, kUnitSelectionExportID, &filter) != 1) return;
        const auto* units = filter.GetSelUnitsList();
        if (!units || units->empty()) return;
        // Only the first ticked unit is exported.
        orgID = int32_t(std::strtol(units->front().c_str(), nullptr, 10));  // not a number: 0
        if (orgID == 0) return;
    }
    std::string folder;
    // Cancelling the folder dialog ends the export without a message.
    if (!SelectDirectory("选择导出文件存放目录", "", folder)) return;
    int32_t year = 0, batch = 0;
    try {
        auto rs = ctx.OpenRecordSet("SELECT YSND,YSPCID FROM jc_dqyspc");
        if (rs->Eof()) throw EQELException("没有当前预算批次。");
        year = int32_t(rs->Fields(0).AsInt64());
        batch = int32_t(rs->Fields(1).AsInt64());
    } catch (const std::exception&) {
        K8MsgHint(kExportFailed);
        return;
    }
    // Runs before anything is written, so a gap in the sort numbers leaves the chosen folder
    // untouched.
    if (!CheckInfo(year, batch)) return;
    // Only 2008 and 2009 have a source folder; for other years it stays empty and the 140ver.db_
    // copy further down is skipped.
    std::string source;
    if (year == 2008) source = BMYSPath("data").string();
    else if (year == 2009) source = BMYSPath("09/data").string();
    std::vector<std::string> written;
    if (!GetData(folder, written, orgID)) {
        K8MsgHint(kExportFailed);
        return;
    }
    std::vector<std::string> files, uncoded;
    // Collected after GetData so that the new text files are in the list. The marker no longer
    // ends in .txt by then and is left out.
    GetFileList(files, JoinPath(folder, "*.txt"));
    if (!RunCodingPass(coder_, files, 0, uncoded)) {
        K8MsgHint(kExportFailed);  // the text files stay
        return;
    }
    if (!source.empty()) CoypFile(source, folder, "140ver.db_");
    // The plain text files are input to the coding pass, so they are removed only once it has
    // succeeded.
    DelFile(written);
    K8MsgHint(files.empty() ? kExportFailed : "导出文件成功!");
}

bool TFrmYSXMSupply::CheckInfo(int32_t year, int32_t batchID) {
    (void)batchID;  // the check runs over the whole year
    IQELRequest request(JZZFServiceID);
    auto& job = request.Add<TransferDataJob>(jm_TransData_CheckXm);
    job.Data.YSND = year;
    request.Execute();
    // ErrMsg carries the subjects with gaps in their numbering and is placed inside the sentence
    // shown to the user.
    if (job.Data.ErrMsg.empty()) return true;
    K8MsgHint("有科目" + job.Data.ErrMsg + "下的排序号不连续，请重新排序!");
    return false;
}

// Writes one text file per exported table and adds the paths to written, which the caller later
// deletes. A false result can leave files already written in the folder.
bool TFrmYSXMSupply::GetData(const std::string& folder, std::vector<std::string>& written, int32_t orgID) {
    TFrm_JZZF_ProgressBar progress;
    progress.Show();
    // Closes the progress window on every return and on an exception.
    struct Closer {
        TFrm_JZZF_ProgressBar& form;
        ~Closer() { form.Close(true); }
    } closer{progress};
    progress.SetTitleInfo("正在导出预算项目数据......");
    progress.SetPosition(60);
    auto& ctx = GetK8Context();
    int32_t year = 0;
    try {
        auto rs = ctx.OpenRecordSet("SELECT YSND FROM jc_dqyspc");
        if (rs->Eof()) throw EQELException("没有当前预算批次。");
        year = int32_t(rs->Fields(0).AsInt64());
    } catch (const std::exception&) {
        K8MsgHint(kExportFailed);
        return false;
    }
    try {
        IQELRequest request(JZZFServiceID);
        auto& job = request.Add<TransferDataJob>(jm_TransData_TransPrj);
        job.Data.YSND = year;
        job.Data.YSPCID = 2;
        job.Data.OrgLevel = 1;
        if (orgID == 0) {
            K8MsgHint("导出数据失败！原因：组织单位编码不正确，请确认！");
            return false;
        }
        job.Data.OrgID = orgID;
        request.Execute();
        if (!job.Data.IsSucceed) {
            K8MsgHint(job.Data.ErrMsg.empty() ? kExportFailed : job.Data.ErrMsg);
            return false;
        }
        progress.SetPosition(80);
        const int count = job.Count();
        for (int i = 0; i < count; ++i) {
            // With nine items, i = 3 gives 300 / 7 = 42 and i = 7 gives 100. The test on count
            // avoids dividing by zero when there are two.
            if (count > 2) progress.SetPosition(i * 100 / (count - 2));
            // Item 8 gets no file of its own because its content is appended to item 4.
            if (i > 7) {
                progress.SetPosition(100);
                break;
            }
            const auto& item = job.GetItem(i).Data;
            const std::string path = JoinPath(folder, item.FileName + ".txt");
            // Recorded before the skip below, so written can also name files that were not
            // created.
            written.push_back(path);
            // Items 5 to 7 are skipped for the same reason as item 8: their text goes into the
            // file of item 4.
            if (item.FileContent.empty() || (i >= 5 && i <= 7)) continue;
            std::string text = item.FileContent;
            // Checked before the loop reads up to index 8; with fewer than nine items the export
            // fails instead of writing a partial table.
            if (i == 4) {
                // The fifth file holds the tables of items 4 to 8 one after the other.
                if (count < 9) return false;
                for (int j = 5; j <= 8; ++j) text += job.GetItem(j).Data.FileContent;
            }
            WriteTextTable(path, text);
        }
        // The marker comes last, so 140DATA.VAL appears only after the tables have been written.
        // Its path is not added to written, so it stays in the folder when the text files are
        // deleted.
        const std::string marker = JoinPath(folder, "140DATA.txt");
        WriteMarker(marker);
        std::filesystem::rename(marker, JoinPath(folder, "140DATA.VAL"));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

K8_REGISTER_FRAMES(TFrmYSXMSupply);

}  // namespace treasury_client
