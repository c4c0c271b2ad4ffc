/*
 * Finds employees by unit, by category or by conditions, collects the chosen ones and returns them
 * in the caller's filter object. The filter call stores that object, InitFrame fetches the
 * organization store, and CustomizeFrame builds trees and lists from both. Searches fill the
 * candidates grid; rows then move to the chosen grid, with chosen_ holding their GUIDs. The SQL
 * builders at the top are free functions that work only on what they are passed. Several lists
 * have a parallel vector addressed by the same index, so the two must be filled and reordered
 * together.
 */
#include "K8_Frame_EmpSelect.h"
#include "K8_Util_HrFilter.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/jobs/hr_tables.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

using hr_models::GetNodeData;
using hr_models::TStdNodeData;
using hr_models::TTreeStrucMgr;
using platform::TComponent;
namespace hj = platform::hr_jobs;

namespace {

// The rows above this one are titles. An empty grid still has this row, left blank, so its row
// count is never set below 3 here.
constexpr int kFirstDataRow = 2;
constexpr int kNameCol = 5;  // the employee grids' name column
// The two check marks of the condition trees, kept in the nodes' StateIndex.
constexpr int kUnchecked = 1;
constexpr int kChecked = 2;
constexpr uint32_t kEnumDictTable = 0x10211;
constexpr uint32_t kOrgTable = 0x10202;
constexpr uint32_t kEmpTypeTable = 0x11815;
// These two ids mark the added nodes for employees without category and without department;
// StateNodeChange tests for them before it treats an id as a category row.
constexpr int32_t kNoTypeNode = 0;
constexpr int32_t kNoDeptNode = -1;
constexpr const char* kBaseTable = "HR_EMPBASEINFO";
constexpr const char* kDeptTable = "JC_BM";

// The operator list: what a person reads, and the SQL it puts in the condition.
struct TEmpSelectOperator {
    const char* Caption;
    const char* Sql;
};
// The SQL texts begin with a space because they are appended directly to a column name. The
// operator box is filled in this order, and OperatorSql uses its index here.
const TEmpSelectOperator kOperators[] = {
    {" =", " ="}, {" 模糊查询", " Like"}, {" >", " >"}, {" <", " <"}, {" >=", " >="}, {" <=", " <="}};

// The SQL operator of the list's item (the first when none is chosen).
std::string OperatorSql(int index) {
    return kOperators[index >= 0 && size_t(index) < std::size(kOperators) ? size_t(index) : 0].Sql;
}

// Ends in WHERE, so StateNodeChange must always append a condition. The aliases e, d1 and d2 are
// the ones its conditions use.
constexpr const char* kStateSelectHead =
    "SELECT D2.StdName CorpName,e.EmpGuid,D1.StdName DeptName,e.EmpName EmpName, D1.Orgguid DeptGuid,EmpOrderInDept "
    "FROM Hr_EmpBaseInfo e,JC_BM d1,JC_BM d2,Hr_EmpType WHERE ";

// The data of a tree node of the selector: a unit's GUID or a category's row and code.
struct TSelectNode {
    int32_t ID = 0;
    std::string Code;
    std::string Guid;
};

bool IsBaseOrDept(const std::string& table) {
    return platform::SameText(table, kBaseTable) || platform::SameText(table, kDeptTable);
}

// Checks characters and not values. As a number, "-12.5" passes while "1.2.3" and "5-" fail; as a
// date, only digits and hyphens pass, so "2020-1-5" is accepted and "2020/1/5" is not. Empty text
// fails in both cases.
bool IsDigits(const std::string& text, bool dateChars) {
    if (text.empty()) return false;
    bool dot = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) continue;
        if (dateChars && c == '-') continue;
        if (!dateChars && c == '.' && !dot) {
            dot = true;
            continue;
        }
        if (!dateChars && c == '-' && i == 0) continue;
        return false;
    }
    return true;
}

}  // namespace

// ---- the condition query ------------------------------------------------------------------------

std::vector<TModuleTableData> EmpSelectBaseTables() {
    // The organization table appears twice, as D1 for the department and D2 for the company. The
    // employee table has no alias and is addressed by its full name, on which BuildEmpSelectSql
    // relies.
    return {{kOrgTable, kDeptTable, " D1 "}, {kOrgTable, kDeptTable, " D2 "}, {hj::tbl_Hr_EmpBaseInfo, kBaseTable, ""}};
}

// Assembles the query from the tables, the fixed joins and whichever conditions are set. The unit
// and category checks count on every page, whereas the simple and complex conditions count only if
// their page is flagged. OrgRange goes in as it stands and must not be empty, since IN () is not
// valid SQL.
std::string BuildEmpSelectSql(const TEmpSelectQuery& q) {
    std::string from;
    for (const auto& t : q.Tables) from += (from.empty() ? "" : ",") + t.TableName + t.Alias;
    // The text ends in a space, which is why the unit condition below can start with And directly.
    std::string where = " Where Hr_EmpBaseInfo.DeptGuid = D1.OrgGuid And Hr_EmpBaseInfo.CorpGuid = D2.OrgGuid ";
    if (!q.CheckedOrgs.empty()) {
        std::string guids;
        for (const auto& g : q.CheckedOrgs) guids += (guids.empty() ? "" : ",") + platform::QuotedStr(g);
        where += "And DeptGuid in(" + guids + ")";
    }
    if (!q.CheckedStates.empty()) {
        std::string ids;
        for (int32_t id : q.CheckedStates) ids += (ids.empty() ? "" : ",") + std::to_string(id);
        where += " And EmpStatusId In (" + ids + ")";
    }
    if (q.SimplePage) {
        const std::string name = platform::Trim(q.Name);
        // A name of blanks only counts as no name. "Li" becomes '%Li%' and so matches anywhere in
        // the name.
        if (!name.empty()) where += " And EmpName like " + platform::QuotedStr("%" + name + "%");
        // A department picked from the list is compared by GUID; typed text is used only when
        // there is no GUID, and then matches part of the department's name.
        if (!q.DeptGuid.empty()) where += " And Deptguid = " + platform::QuotedStr(q.DeptGuid);
        else if (!q.DeptText.empty()) where += " And D1.StdName Like " + platform::QuotedStr("%" + q.DeptText + "%");
        // Zero stands for no choice, here and for the education level.
        if (q.SexID) where += " And SexId = " + std::to_string(q.SexID);
        if (q.EducationID) where += " And EducationLevelID = " + std::to_string(q.EducationID);
    }
    if (q.ComplexPage) {
        for (const auto& c : q.Conditions) where += " AND " + c.Sql;
        for (const auto& t : q.Tables) {
            // These tables are already tied together by the fixed joins above.
            if (IsBaseOrDept(t.TableName)) continue;
            // An added table is joined to the employee only if its label has an EMPGUID column.
            // Alias " T4" yields Hr_empBaseInfo.EmpGuid = T4.EmpGuid.
            const auto* label = platform::TableLabelOfID(t.TableID);
            if (label && label->FindColumnLabelByName("EMPGUID"))
                where += " and Hr_empBaseInfo.EmpGuid = " + platform::Trim(t.Alias) + ".EmpGuid ";
        }
    }
    where += " and Hr_Empbaseinfo.DeptGuid In (" + q.OrgRange + ")";
    // DISTINCT is needed because a joined bill table may hold several rows for one employee, who
    // would otherwise be listed repeatedly.
    return std::string("SELECT ") + " DISTINCT D2.StdName,Hr_EmpBaseInfo.EmpGuid,D1.StdName,Hr_EmpBaseInfo.EmpName,D1.Orgguid " +
           " FROM " + from + where + " ORDER BY Hr_EmpBaseInfo.EmpName ";
}

std::string EmpSelectConditionSql(const std::string& alias, const TEmpSelectField& field, const std::string& op,
                                  const std::string& value, const TEmpSelectValue* lookup) {
    // A field that only displays a reference is compared through its partner column, if
    // EmpSelectFieldsOf found one.
    const std::string column = alias + "." + (field.LookupColumn.empty() ? field.Column : field.LookupColumn);
    const bool like = platform::Trim(op) == "Like";
    switch (field.Kind) {
        case esfLookup: {
            // A value with a GUID is compared by GUID, after a check of its form; otherwise the
            // row id is used. A missing lookup compares with 0.
            if (lookup && !lookup->Guid.empty()) {
                platform::TGUID parsed;
                if (!platform::TryStringToGUID(lookup->Guid, parsed))
                    platform::RaiseMsgToUI("GUID“" + lookup->Guid + "”无效。");
                return column + op + platform::QuotedStr(lookup->Guid);
            }
            return column + op + std::to_string(lookup ? lookup->ID : 0);
        }
        case esfNumber:
            // Except with Like, the number goes into the SQL without quotes, so this check decides
            // what may enter the text.
            if (!IsDigits(value, false)) platform::RaiseMsgToUI("“" + value + "”不是有效的数字。");
            return column + op + (like ? "'%" + value + "%'" : value);
        case esfDate:
            if (!IsDigits(value, true)) platform::RaiseMsgToUI("“" + value + "”不是有效的日期。");
            return column + op + platform::QuotedStr(like ? "%" + value + "%" : value);
        case esfText:
        default: return column + op + platform::QuotedStr(like ? "%" + value + "%" : value);
    }
}

// Selects the columns a user may set conditions on and works out how each is compared. Hidden
// partner columns are dropped, and the column that displays the reference stands for them.
std::vector<TEmpSelectField> EmpSelectFieldsOf(const platform::TQELDBTableLabel& table) {
    std::vector<TEmpSelectField> out;
    for (const auto& c : table.GetColumns()) {
        const bool display = c.HasFlag(platform::TQELColumnFlag(0x20));
        // Flag 1 takes a column out of the list unless flag 0x20 marks it as the displayed one.
        if (c.HasFlag(platform::TQELColumnFlag(1)) && !display) continue;
        // References to the employee table are left out; BuildEmpSelectSql already joins on the
        // employee.
        if (c.RefTableID() == hj::tbl_Hr_EmpBaseInfo) continue;
        // In a linked group the raw reference column is skipped and the displayed column
        // represents the group.
        if (c.RefTableID() != 0 && c.LinkGroup() != 0 && !display) continue;
        TEmpSelectField f;
        f.Caption = c.Caption();
        f.Column = c.Name();
        f.RefTable = c.RefTableID();
        f.RefColumn = c.RefColumnID();
        f.Family = c.RefDictKind();
        // A reference outranks the data type. A type that matches none of the tests keeps the kind
        // a new field starts with.
        if (f.RefTable != 0) f.Kind = esfLookup;
        else if (c.DataType() == platform::dtDateTime) f.Kind = esfDate;
        else if (c.DataType() == 1 || c.DataType() == 4 || c.DataType() == 5 || c.DataType() == 7 || c.DataType() == 8)
            f.Kind = esfNumber;
        // Takes the first other column of the same link group that is not itself displayed and has
        // a fitting type. The condition then compares that stored key instead of the displayed
        // text.
        if (display && c.LinkGroup() != 0)
            for (const auto& other : table.GetColumns())
                if (&other != &c && other.LinkGroup() == c.LinkGroup() &&
                    (other.DataType() == 4 || other.DataType() == 9 || other.DataType() == platform::dtString) &&
                    !other.HasFlag(platform::TQELColumnFlag(0x20))) {
                    f.LookupColumn = other.Name();
                    break;
                }
        out.push_back(std::move(f));
    }
    return out;
}

// ---- the dialog -------------------------------------------------------------------------------

TK8HrEmpSelectFrame::TK8HrEmpSelectFrame()
    : OrgPage(pcLeft.AddPage("按组织机构选择", "OrgPage")),
      ConditionPage(pcLeft.AddPage("按条件选择", "ConditionPage")),
      StatePage(pcLeft.AddPage("按员工状态选择", "StatePage")),
      CommonPage(pcCondition.AddPage("公用条件", "CommonPage")),
      SimplePage(pcCondition.AddPage("简单条件", "SimplePage")),
      ComplexPage(pcCondition.AddPage("复杂条件", "ComplexPage")) {
    tvOrg.ReadOnly = true;
    tvCondOrg.SetCaption("组织机构选择");
    tvCondState.SetCaption("员工状态");
    edName.SetCaption("姓名：");
    cbDept.SetCaption("部门：");
    cbSex.SetCaption("性别：");
    cbSex.Style = platform::csDropDownList;
    cbEducation.SetCaption("教育程度：");
    cbEducation.Style = platform::csDropDownList;
    cbModule.SetCaption("模块列表：");
    cbModule.Style = platform::csDropDownList;
    cbTable.SetCaption("相关表：");
    cbTable.Style = platform::csDropDownList;
    lvFields.SetCaption("可选择字段");
    lvFields.Columns = {{"字段", 120}, {"类型", 60}};
    // Filled in the order of kOperators, because the item index is later used to look up the SQL.
    for (const auto& op : kOperators) cbOperator.AddItem(op.Caption);
    cbOperator.Style = platform::csDropDownList;
    cbOperator.SetItemIndex(0);
    lbConditions.SetCaption("条件列表");
    gvCandidates.SetCaption("可选择员工");
    gvChosen.SetCaption("已选择员工");
    for (platform::TK8GridView* grid : {&gvCandidates, &gvChosen}) {
        grid->ReadOnly = true;
        hr_models::TListStrucMgr::InitGridTitle(*grid, true);
    }

    // Lets the handlers below be written without the sender argument. The function object is
    // copied into the action and so outlives this constructor.
    auto on = [](platform::TAction& action, auto fn) { action.OnExecute = [fn](TComponent&) { fn(); }; };
    on(SelectOrgAll, [this] {
        platform::TTreeNode* node = tvOrg.Selected();
        if (!node || !GetNodeData(node)) return;
        std::string guids = TTreeStrucMgr::GetNodeIdString(node);
        // The first and last characters enclose the list and are cut off, as the job takes the
        // bare GUIDs. Text shorter than two characters becomes an empty list.
        guids = guids.size() >= 2 ? guids.substr(1, guids.size() - 2) : std::string();
        FillGrid(gvCandidates,
                 QueryEmployees(guids, "EmpStatusId = Hr_EmpType.Rwid And Hr_EmpType.StdCode Like '01%'", "", true));
    });
    on(AddOrgAll, [this] {
        platform::TTreeNode* node = tvOrg.Selected();
        if (!node || !GetNodeData(node)) return;
        std::string guids = TTreeStrucMgr::GetNodeIdString(node);
        guids = guids.size() >= 2 ? guids.substr(1, guids.size() - 2) : std::string();
        FillGrid(gvCandidates, QueryEmployees(guids, "Hr_EmpType.StdCode Like '01%'", "", true));
        // Takes over the rows just loaded; with single selection AddAllCandidateRows does nothing
        // and they stay candidates.
        AddAllCandidateRows();
    });
    on(AddCondition, [this] { DoAddCondition(); });
    on(DelCondition, [this] { DoDelCondition(); });
    on(ClearConditions, [this] { DoClearConditions(); });
    on(Query, [this] { RunQuery(); });
    on(QueryAndAdd, [this] {
        RunQuery();
        AddAllCandidateRows();
    });
    on(AddAllChosen, [this] { AddAllCandidateRows(); });
    on(AddAllCandidates, [this] { AddAllCandidateRows(); });
    on(AddSelected, [this] { AddSelectedCandidates(); });
    on(RemoveSelected, [this] { RemoveSelectedChosen(); });
    on(RemoveAll, [this] { RemoveAllChosen(); });
    on(ClearCandidates, [this] { ClearGrid(gvCandidates); });
    on(OkAction, [this] { Confirm(); });
    on(ExitAction, [this] { Exit(); });
    Actions.OnUpdate = [this](platform::TAction& action, bool& handled) {
        // The update handler is called for the actions one by one, so the shared refresh is tied
        // to a single one of them. Leaving handled false lets the other actions' own updates go
        // on.
        if (&action == &SelectOrgAll) ActionsUpdate();
        handled = false;
    };

    tvOrg.OnChange = [this](platform::TTreeView&, platform::TTreeNode*) { OrgNodeChange(); };
    tvState.OnChange = [this](platform::TTreeView&, platform::TTreeNode*) { StateNodeChange(); };
    tvCondOrg.OnClick = [this](TComponent&) { ToggleCheck(tvCondOrg, tvCondOrg.Selected()); };
    tvCondState.OnClick = [this](TComponent&) { ToggleCheck(tvCondState, tvCondState.Selected()); };
    cbTable.OnChange = [this](TComponent&) { ShowTableFields(); };
    lvFields.OnSelectItem = [this](platform::TListView&, int, bool selected) {
        if (selected) ShowFieldValues();
    };
    lvFields.OnKeyDown = [this](TComponent&, uint16_t& key, platform::TShiftState) { FieldKeyDown(key); };
    lvFields.OnColumnClick = [this](platform::TListView&, int column) {
        // A second click on the same column reverses the order; a different column starts
        // ascending.
        fieldsDescending_ = fieldsSortColumn_ == column ? !fieldsDescending_ : false;
        fieldsSortColumn_ = column;
        // The sort runs on indexes, and the result is applied to both fields_ and the list items.
        // Sorting only the visible items would make the selected index point to a different field.
        std::vector<size_t> order(fields_.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        auto key = [&](size_t i) { return platform::UpperCase(lvFields.CellText(int(i), column)); };
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            // Swapping the operands for descending order, rather than negating the result, keeps
            // the comparison strict, as stable_sort requires. Rows with equal keys keep their
            // order either way.
            return fieldsDescending_ ? key(b) < key(a) : key(a) < key(b);
        });
        std::vector<TEmpSelectField> fields;
        std::vector<platform::TListViewItem> items;
        for (size_t i : order) {
            fields.push_back(fields_[i]);
            items.push_back(lvFields.Items[i]);
        }
        fields_ = std::move(fields);
        lvFields.Items = std::move(items);
    };
    cbOperator.OnChange = [this](TComponent&) {
        const int f = lvFields.ItemIndex();
        if (f < 0 || size_t(f) >= fields_.size()) return;
        const std::string op = platform::Trim(OperatorSql(cbOperator.ItemIndex()));
        const bool ordering = op != "=" && op != "Like";
        // Falls back to the first operator, "=", where the chosen one does not fit: references
        // allow only equality, and text allows equality and Like.
        if (fields_[size_t(f)].Kind == esfLookup || (fields_[size_t(f)].Kind == esfText && ordering))
            cbOperator.SetItemIndex(0);
    };
    lbConditions.OnDblClick = [this](TComponent&) { DoDelCondition(); };
    gvCandidates.OnDblClick = [this](TComponent&) {
        const int row = gvCandidates.Row();
        // Double-clicking a data row moves it; in the title rows it sorts by the column clicked.
        if (row >= kFirstDataRow) AddCandidateRow(row);
        else SortGrid(gvCandidates, gvCandidates.Col());
    };
    gvChosen.OnDblClick = [this](TComponent&) {
        const int row = gvChosen.Row();
        if (row >= kFirstDataRow) RemoveChosenRow(row);
        else SortGrid(gvChosen, gvChosen.Col());
    };
}

TK8HrEmpSelectFrame::~TK8HrEmpSelectFrame() = default;

void TK8HrEmpSelectFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8HrEmpSelectFrame::FilterSelect);
}

void TK8HrEmpSelectFrame::FilterSelect(platform::TQELFilterEvent& e, platform::THrFilterEmpSelect& select) {
    if (e.Mode != 6) return;
    // The answer is written into this object by Confirm or Exit, so it has to live as long as the
    // dialog.
    select_ = &select;
    e.Handled = true;
}

void TK8HrEmpSelectFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    hr_models::TOrgStructNotifyFilter msg;
    // The organization store is requested by a notification. If nobody answers with one, orgStore_
    // stays empty, and the tree builders test for that.
    DoFilterObject(msg, hr_models::TOrgStructNotifyFilter::DispatchMode);
    orgStore_ = msg.OrgStruct();
    tables_ = EmpSelectBaseTables();
}

void TK8HrEmpSelectFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    const bool several = select_ && select_->Data.MultiSelect;
    // The conditional yields a temporary string, not the caption itself, and the reference extends
    // its life to the end of the function.
    const std::string& extra = select_ ? select_->Data.Caption : std::string();
    SetCaption(Caption() + (extra.empty() ? (several ? "员工选择" : "员工定位") : extra));
    StatusMode.SetCaption(several ? "员工选择模式--->多选" : "员工选择模式--->单选");
    const std::string range = select_ ? select_->Data.OrgRange : std::string();
    if (orgStore_) {
        auto request = IQELRequestFor();
        orgStore_->CreateOrgStruc(&request, &tvOrg, 6, 4, range, true);
    }
    BuildCheckTrees();
    BuildStateTree();
    FillTableList();
    if (select_ && !select_->Data.EmpGuids.empty())
        FillGrid(gvChosen, QueryEmployees("", " EmpGuid In (" + select_->Data.EmpGuids + ")", "", true));
    if (!several) {
        // Locating one person starts from the name: the simple conditions.
        pcLeft.SetActivePage(&ConditionPage);
        pcCondition.SetActivePage(&SimplePage);
        FillSimpleLists();
    }
}

void TK8HrEmpSelectFrame::FinalFrame() {
    // The organization nodes carry data that must be released through the tree manager. The two
    // category trees hold TSelectNode by value, so clearing them is enough.
    for (platform::TTreeView* tree : {&tvOrg, &tvCondOrg})
        TTreeStrucMgr::FreeTreeNodeData(*tree);
    tvCondState.Clear();
    tvState.Clear();
    tables_.clear();
    conditions_.clear();
    TK8ClientBaseFrame::FinalFrame();
}

platform::IQELRequest TK8HrEmpSelectFrame::IQELRequestFor() const { return platform::IQELRequest(hj::HrServiceID); }

void TK8HrEmpSelectFrame::ActionsUpdate() {
    // Counted from chosen_ and not from the grid, so the blank row of an empty grid does not
    // matter.
    StatusCount.SetCaption("已选择人数：" + std::to_string(chosen_.size()) + "人");
    const bool several = select_ && select_->Data.MultiSelect;
    AddAllChosen.SetEnabled(several);
    AddAllCandidates.SetEnabled(several);
}

// ---- trees ------------------------------------------------------------------------------------

void TK8HrEmpSelectFrame::BuildCheckTrees() {
    const std::string range = select_ ? select_->Data.OrgRange : std::string();
    if (orgStore_) {
        auto request = IQELRequestFor();
        orgStore_->CreateOrgStruc(&request, &tvCondOrg, 1, 1, range, true);
    }
    // The tree is built without marks, and each node needs one of the two states for ToggleCheck
    // and ComposeSql.
    for (platform::TTreeNode* n : tvCondOrg.AllNodes()) n->StateIndex = kUnchecked;
    if (tvCondOrg.GetFirstNode()) tvCondOrg.GetFirstNode()->Expand();
    tvCondState.Clear();
    auto& types = GetK8Context().GetBaseDataProvider(kEmpTypeTable);
    std::vector<std::pair<std::string, platform::TTreeNode*>> placed;
    for (int i = 0; i < types.Count(); ++i) {
        auto& row = types.Items(i);
        const std::string code = row.FieldByColumnID(6).AsString();
        // This code is left out of both category trees.
        if (code == "00") continue;
        platform::TTreeNode* parent = nullptr;
        // The parent is the most recently placed category whose code is a shorter prefix of this
        // one. After "01" and "0101", the code "010101" goes below "0101", while "02" finds no
        // prefix and becomes a root. A parent therefore has to come before its children in the
        // data.
        for (auto it = placed.rbegin(); it != placed.rend(); ++it)
            if (code.size() > it->first.size() && code.rfind(it->first, 0) == 0) {
                parent = it->second;
                break;
            }
        auto& node = tvCondState.AddChild(parent, row.FieldByColumnID(8).AsString(),
                                          TSelectNode{row.FieldByColumnID(1).AsInteger(), code, {}});
        node.StateIndex = kUnchecked;
        placed.emplace_back(code, &node);
    }
}

void TK8HrEmpSelectFrame::BuildStateTree() {
    tvState.Clear();
    // Both added nodes have an empty code; StateNodeChange recognizes them by id alone.
    tvState.AddChild(nullptr, "无类别员工", TSelectNode{kNoTypeNode, {}, {}});
    tvState.AddChild(nullptr, "无部门员工", TSelectNode{kNoDeptNode, {}, {}});
    auto& types = GetK8Context().GetBaseDataProvider(kEmpTypeTable);
    for (int i = 0; i < types.Count(); ++i) {
        auto& row = types.Items(i);
        const std::string code = row.FieldByColumnID(6).AsString();
        if (code == "00") continue;
        tvState.AddChild(nullptr, row.FieldByColumnID(8).AsString(),
                         TSelectNode{row.FieldByColumnID(1).AsInteger(), code, {}});
    }
}

void TK8HrEmpSelectFrame::ToggleCheck(platform::TTreeView& tree, platform::TTreeNode* node) {
    if (!node) return;
    const int state = node->StateIndex == kChecked ? kUnchecked : kChecked;
    node->StateIndex = state;
    const TStdNodeData* d = &tree == &tvCondOrg ? GetNodeData(node) : nullptr;
    // In the unit tree a check spreads only from a company node, so a department can be checked
    // without those below it. In the category tree it spreads from any node with children.
    const bool spread = &tree == &tvCondOrg ? (d && d->NodeTypeId == HrCorpNodeType) : node->Count() > 0;
    if (!spread) return;
    // GetNext goes through the tree in display order, so the descendants follow the node without a
    // gap and the first node outside ends the loop. Nodes above are left as they are.
    for (platform::TTreeNode* n = node->GetNext(); n && n->HasAsParent(node); n = n->GetNext()) n->StateIndex = state;
}

void TK8HrEmpSelectFrame::OrgNodeChange() {
    platform::TTreeNode* node = tvOrg.Selected();
    const TStdNodeData* d = node ? GetNodeData(node) : nullptr;
    // The root is skipped, so selecting it loads nothing.
    if (!d || node->Level() == 0) return;
    FillGrid(gvCandidates, QueryEmployees(d->NodeGuid, "Hr_EmpType.StdCode like '01%'", "", true));
}

void TK8HrEmpSelectFrame::StateNodeChange() {
    platform::TTreeNode* node = tvState.Selected();
    const auto* data = node ? std::any_cast<TSelectNode>(&node->Data) : nullptr;
    if (!data) return;
    ClearGrid(gvCandidates);
    std::string sql = kStateSelectHead;
    // The operator *= is the old Transact-SQL outer join that keeps the left side. Here it retains
    // employees whose department, company or category has no matching row, which are just the ones
    // these two nodes look for.
    if (data->ID == kNoTypeNode)
        sql += "e.DeptGuid *= d1.OrgGuid and e.CorpGuid *= d2.OrgGuid AND EmpStatusID *= HR_EmpType.Rwid AND EmpStatusID "
               "not in (Select rwid from hr_EmpType) ORDER BY e.EmpOrderInDept,e.EmpName ";
    else if (data->ID == kNoDeptNode)
        sql += "e.DeptGuid *= d1.OrgGuid and e.CorpGuid *= d2.OrgGuid AND EmpStatusID *= HR_EmpType.Rwid AND e.DeptGuid "
               "not in (Select OrgGuid from JC_BM) ORDER BY e.EmpOrderInDept,e.EmpName ";
    else
        sql += "e.DeptGuid = d1.OrgGuid and e.CorpGuid *= d2.OrgGuid AND EmpStatusID = HR_EmpType.Rwid AND "
               "Hr_EmpType.StdCode Like " +
               platform::QuotedStr(data->Code) + " and e.DeptGuid In ( " + (select_ ? select_->Data.OrgRange : "") +
               " ) ORDER BY e.EmpOrderInDept,e.EmpName ";
    FillGrid(gvCandidates, HrOpenSql(sql));
}

// ---- simple and complex conditions ---------------------------------------------------------------

void TK8HrEmpSelectFrame::FillSimpleLists() {
    // The three vectors stay parallel to their boxes, so ComposeSql can turn a box's index back
    // into an id or GUID.
    sexes_ = HrEnumChoices(GetK8Context(), 1);
    educations_ = HrEnumChoices(GetK8Context(), 63);
    depts_ = HrBaseDataChoices(GetK8Context(), kOrgTable);
    cbSex.Clear();
    for (const auto& v : sexes_) cbSex.AddItem(v.Text);
    cbEducation.Clear();
    for (const auto& v : educations_) cbEducation.AddItem(v.Text);
    cbDept.Clear();
    for (const auto& v : depts_) cbDept.AddItem(v.Text);
}

void TK8HrEmpSelectFrame::FillTableList() {
    cbModule.Clear();
    cbModule.AddItem("人力资源管理");
    cbModule.SetItemIndex(0);
    cbTable.Clear();
    tableIDs_.clear();
    for (const auto* label : platform::TableLabelsOfService(hj::HrServiceID))
        if (label->Kind() == platform::tkBill) {
            cbTable.AddItem(label->Caption());
            tableIDs_.push_back(label->TableID());
        }
}

void TK8HrEmpSelectFrame::ShowTableFields() {
    fields_.clear();
    lvFields.Clear();
    const int t = cbTable.ItemIndex();
    if (t < 0 || size_t(t) >= tableIDs_.size()) return;
    const auto* label = platform::TableLabelOfID(tableIDs_[size_t(t)]);
    if (!label) return;
    fields_ = EmpSelectFieldsOf(*label);
    // Indexed by the field's kind, so the texts must follow the order of that enumeration.
    static const char* const kKinds[] = {"文本", "数字", "日期", "参照"};
    for (const auto& f : fields_) lvFields.AddItem(f.Caption, {kKinds[f.Kind]});
    if (!fields_.empty()) lvFields.SetItemIndex(0);
}

void TK8HrEmpSelectFrame::ShowFieldValues() {
    values_.clear();
    cbValue.Clear();
    const int f = lvFields.ItemIndex();
    if (f < 0 || size_t(f) >= fields_.size()) return;
    const auto& field = fields_[size_t(f)];
    // A reference must be picked from the list, because its id or GUID is needed; other kinds
    // accept typed text.
    cbValue.Style = field.Kind == esfLookup ? platform::csDropDownList : platform::csDropDown;
    if (field.Kind != esfLookup) return;
    if (field.RefTable == kEnumDictTable) values_ = HrEnumChoices(GetK8Context(), field.Family);
    else if (field.RefTable) values_ = HrBaseDataChoices(GetK8Context(), field.RefTable);
    // EmpSelectConditionSql compares by GUID whenever one is present. Only references to the
    // organization table should do that, so the others lose their GUID here and are compared by
    // id.
    if (field.RefTable != kOrgTable)
        for (auto& v : values_) v.Guid.clear();
    for (const auto& v : values_) cbValue.AddItem(v.Text);
    if (!values_.empty()) cbValue.SetItemIndex(0);
    // References support only the first operator, so one left over from an earlier field is reset.
    cbOperator.SetItemIndex(0);
}

// Jumps to the next field whose caption begins with the typed letter by its pinyin initial, going
// round past the end. With five fields and field 4 current, the search tries 0, 1, 2, 3 and at
// last 4 again; with none selected it starts at 0.
void TK8HrEmpSelectFrame::FieldKeyDown(uint16_t key) {
    const int count = int(lvFields.Items.size());
    if (count == 0) return;
    const char wanted = char(std::toupper(key & 0xFF));
    const int current = lvFields.ItemIndex();
    for (int k = 1; k <= count; ++k) {
        const int i = (current + k) % count;
        if (hr_models::TComFunc::GetPYIndexChar(lvFields.CellText(i, 0)) == wanted) {
            lvFields.SetItemIndex(i);
            return;
        }
    }
}

void TK8HrEmpSelectFrame::DoAddCondition() {
    const int t = cbTable.ItemIndex();
    const int f = lvFields.ItemIndex();
    if (t < 0 || size_t(t) >= tableIDs_.size() || f < 0 || size_t(f) >= fields_.size()) return;
    const auto& field = fields_[size_t(f)];
    const std::string value = cbValue.Text();
    // An empty value adds no condition.
    if (value.empty()) return;
    const auto* label = platform::TableLabelOfID(tableIDs_[size_t(t)]);
    if (!label) return;
    const std::string table = label->TableName();
    const TEmpSelectValue* lookup = nullptr;
    if (field.Kind == esfLookup) {
        const int v = cbValue.ItemIndex();
        // A reference counts only if an entry of the list is selected; text alone has no id to
        // compare with.
        if (v < 0 || size_t(v) >= values_.size()) return;
        lookup = &values_[size_t(v)];
    }
    std::string alias;
    if (IsBaseOrDept(table)) alias = table;
    else alias = " T" + std::to_string(tables_.size() + 1);
    const std::string op = OperatorSql(cbOperator.ItemIndex());
    const std::string sql = EmpSelectConditionSql(platform::Trim(alias), field, op, value, lookup);
    // The SQL above is built first, so a value that raises an error there leaves tables_ and
    // conditions_ untouched. Each condition on a bill table brings its own table entry, so two
    // conditions on one table may be met by two different rows of the employee.
    if (!IsBaseOrDept(table)) tables_.push_back({label->TableID(), table, alias});
    conditions_.push_back({sql, table, std::string(label->Caption()) + "." + field.Caption + cbOperator.Text() + " " + value});
    lbConditions.AddItem(conditions_.back().Display);
}

void TK8HrEmpSelectFrame::DoDelCondition() {
    if (conditions_.empty()) return;
    int index = lbConditions.ItemIndex();
    // Without a selected line the last condition is removed.
    if (index < 0 || size_t(index) >= conditions_.size()) index = int(conditions_.size()) - 1;
    const std::string table = conditions_[size_t(index)].TableName;
    conditions_.erase(conditions_.begin() + index);
    lbConditions.Items.erase(lbConditions.Items.begin() + index);
    lbConditions.SetItemIndex(-1);
    if (IsBaseOrDept(table)) return;
    // As long as another condition uses the same table, its entries stay, since the SQL of that
    // condition refers to an alias among them.
    for (const auto& c : conditions_)
        if (platform::SameText(c.TableName, table)) return;
    // With the last condition gone, the table must leave the FROM list too, or its join would
    // still restrict the result to employees with a row in it.
    std::erase_if(tables_, [&](const TModuleTableData& t) { return platform::SameText(t.TableName, table); });
}

void TK8HrEmpSelectFrame::DoClearConditions() {
    for (platform::TTreeView* tree : {&tvCondOrg, &tvCondState})
        for (platform::TTreeNode* n : tree->AllNodes()) n->StateIndex = kUnchecked;
    edName.SetText("");
    cbDept.SetText("");
    cbSex.SetItemIndex(-1);
    cbEducation.SetItemIndex(-1);
    conditions_.clear();
    lbConditions.Clear();
    // Goes back to the three base tables together with the conditions, as the aliases of the
    // others belonged to them.
    tables_ = EmpSelectBaseTables();
}

// Reads the state of the controls into a TEmpSelectQuery and leaves the SQL to BuildEmpSelectSql.
// Checks are collected from both trees regardless of the active page.
std::string TK8HrEmpSelectFrame::ComposeSql() const {
    TEmpSelectQuery q;
    q.Tables = tables_;
    for (platform::TTreeNode* n : tvCondOrg.AllNodes())
        if (n->StateIndex == kChecked)
            if (const TStdNodeData* d = GetNodeData(n)) q.CheckedOrgs.push_back(d->NodeGuid);
    for (platform::TTreeNode* n : tvCondState.AllNodes())
        if (n->StateIndex == kChecked)
            if (const auto* d = std::any_cast<TSelectNode>(&n->Data)) q.CheckedStates.push_back(d->ID);
    q.SimplePage = pcCondition.ActivePage() == &SimplePage;
    q.ComplexPage = pcCondition.ActivePage() == &ComplexPage;
    q.Name = edName.Text();
    const int dept = cbDept.ItemIndex();
    // An index within depts_ means the department was picked; anything else is treated as typed
    // text.
    if (dept >= 0 && size_t(dept) < depts_.size()) q.DeptGuid = depts_[size_t(dept)].Guid;
    else q.DeptText = platform::Trim(cbDept.Text());
    if (cbSex.ItemIndex() >= 0 && size_t(cbSex.ItemIndex()) < sexes_.size()) q.SexID = sexes_[size_t(cbSex.ItemIndex())].ID;
    if (cbEducation.ItemIndex() >= 0 && size_t(cbEducation.ItemIndex()) < educations_.size())
        q.EducationID = educations_[size_t(cbEducation.ItemIndex())].ID;
    q.Conditions = conditions_;
    q.OrgRange = select_ ? select_->Data.OrgRange : std::string();
    // Keeps one entry in the IN list when the caller gave no range.
    if (q.OrgRange.empty()) q.OrgRange = std::string("'") + hj::EmptyGuidStr + "'";
    return BuildEmpSelectSql(q);
}

void TK8HrEmpSelectFrame::RunQuery() {
    auto rs = HrOpenSql(ComposeSql());
    ClearGrid(gvCandidates);
    if (rs) FillGrid(gvCandidates, rs);
    // The cursor on the first person found.
    if (DataRows(gvCandidates) > 0) gvCandidates.FocusCell(kNameCol, kFirstDataRow);
}

// ---- the grids --------------------------------------------------------------------------------------

platform::IQELRecordSet TK8HrEmpSelectFrame::QueryEmployees(const std::string& deptGuids, const std::string& condition,
                                                            const std::string& sortField, bool deptFlag) {
    // Has the personnel service do the selection. The condition is a piece of SQL, and an empty
    // unit list or sort field is passed on as it is. The record set is available only after
    // Execute.
    auto request = IQELRequestFor();
    auto& job = request.Add<hj::TQueryEmpJob>(hj::jm_QueryEmp_Load);
    job.Data.DeptGuids = deptGuids;
    job.Data.EmpCondition = condition;
    job.Data.SortField = sortField;
    job.Data.DeptFlag = deptFlag;
    request.Execute();
    return job.RecordSet();
}

void TK8HrEmpSelectFrame::ClearGrid(platform::TK8GridView& grid) {
    hr_models::TListStrucMgr::InitGridTitle(grid, true);
    // Leaves one blank data row. Column 1 of that row being empty is how the other methods
    // recognize an empty grid.
    grid.SetRowCount(kFirstDataRow + 1);
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, kFirstDataRow, "");
}

void TK8HrEmpSelectFrame::FillGrid(platform::TK8GridView& grid, const platform::IQELRecordSet& rs) {
    // Cleared before the test, so a search without a result does not leave the previous rows
    // standing.
    ClearGrid(grid);
    if (!rs || rs->RecordCount() == 0) return;
    hr_models::TListStrucMgr::CreateListStruc(rs, grid, true);
}

int TK8HrEmpSelectFrame::DataRows(const platform::TK8GridView& grid) const {
    int rows = 0;
    // Only rows with a GUID in column 1 count, so the blank row of an empty grid gives 0.
    for (int r = kFirstDataRow; r < grid.RowCount(); ++r)
        if (!grid.Cells(1, r).empty()) ++rows;
    return rows;
}

std::vector<int> TK8HrEmpSelectFrame::SelectedRows(const platform::TK8GridView& grid) const {
    // The set removes rows that several ranges share and sorts them, which the bottom-up loops of
    // the callers need. Ranges 0 to 3 and 3 to 4 give rows 2, 3 and 4, the title rows being cut
    // off.
    std::set<int> rows;
    for (const auto& range : grid.Selection())
        for (int r = std::max(range.Top, kFirstDataRow); r <= range.Bottom; ++r) rows.insert(r);
    // Without a marked range, the cursor's row is taken.
    if (rows.empty() && grid.Row() >= kFirstDataRow) rows.insert(grid.Row());
    return {rows.begin(), rows.end()};
}

std::vector<std::string> TK8HrEmpSelectFrame::RowCells(const platform::TK8GridView& grid, int row) const {
    std::vector<std::string> cells;
    // Columns 1 to 5 hold the employee's GUID, the department's GUID and the names of company,
    // department and employee. AppendRow writes them back starting at column 1.
    for (int c = 1; c <= 5; ++c) cells.push_back(grid.Cells(c, row));
    return cells;
}

void TK8HrEmpSelectFrame::AppendRow(platform::TK8GridView& grid, const std::vector<std::string>& cells) {
    int row = grid.RowCount();
    // The blank row of an empty grid is used before the grid is made longer.
    if (grid.RowCount() == kFirstDataRow + 1 && grid.Cells(1, kFirstDataRow).empty()) row = kFirstDataRow;
    else grid.SetRowCount(row + 1);
    for (size_t c = 0; c < cells.size(); ++c) grid.SetCells(int(c) + 1, row, cells[c]);
}

void TK8HrEmpSelectFrame::AddCandidateRow(int row) {
    if (row < kFirstDataRow || row >= gvCandidates.RowCount()) return;
    const std::string guid = gvCandidates.Cells(1, row);
    // Blank rows and people already chosen are skipped; the latter stay among the candidates.
    if (guid.empty() || chosen_.count(guid)) return;
    // With single selection the new person replaces the earlier one, who is not put back among the
    // candidates.
    if (!(select_ && select_->Data.MultiSelect)) {
        ClearGrid(gvChosen);
        chosen_.clear();
    }
    // The cells are copied before the row is deleted below.
    AppendRow(gvChosen, RowCells(gvCandidates, row));
    chosen_.insert(guid);
    // The last data row is blanked and not deleted, so that the grid keeps its minimum of three
    // rows.
    if (gvCandidates.RowCount() > kFirstDataRow + 1) gvCandidates.DeleteRows(row);
    else ClearGrid(gvCandidates);
}

void TK8HrEmpSelectFrame::AddSelectedCandidates() {
    const auto rows = SelectedRows(gvCandidates);
    // From the bottom up, because moving a row out shifts those below it and would spoil the
    // remaining indexes.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) AddCandidateRow(*it);
}

std::string TK8HrEmpSelectFrame::QuotedSet() const {
    std::string list;
    // chosen_ is the source, so no GUID appears twice. The result serves both in IN conditions and
    // as the answer for multiple selection.
    for (const auto& g : chosen_) list += (list.empty() ? "" : ",") + platform::QuotedStr(g);
    return list;
}

void TK8HrEmpSelectFrame::ReloadChosen() {
    // An empty set would produce IN (), so the grid is cleared without a query.
    if (chosen_.empty()) {
        ClearGrid(gvChosen);
        return;
    }
    FillGrid(gvChosen, QueryEmployees("", " EmpGuid In (" + QuotedSet() + ")", "", true));
}

void TK8HrEmpSelectFrame::AddAllCandidateRows() {
    if (!(select_ && select_->Data.MultiSelect)) return;
    const int count = DataRows(gvCandidates);
    // Fewer than 100 people are moved row by row, from the bottom up as deletions shift rows. From
    // 100 on, the GUIDs are gathered first and the chosen grid is loaded by one query.
    if (count < 100) {
        for (int r = gvCandidates.RowCount() - 1; r >= kFirstDataRow; --r) AddCandidateRow(r);
        return;
    }
    // Exactly 5000 people pass without a question. Refusing leaves both grids as they were.
    if (count > 5000 &&
        !platform::K8MsgAsk(fmt::format("您一次选择的员工过多({}人),速度将会较慢,是否确定?", count)))
        return;
    for (int r = kFirstDataRow; r < gvCandidates.RowCount(); ++r)
        if (!gvCandidates.Cells(1, r).empty()) chosen_.insert(gvCandidates.Cells(1, r));
    ReloadChosen();
    ClearGrid(gvCandidates);
}

void TK8HrEmpSelectFrame::RemoveChosenRow(int row) {
    if (row < kFirstDataRow || row >= gvChosen.RowCount()) return;
    const std::string guid = gvChosen.Cells(1, row);
    if (guid.empty()) return;
    // The mirror of AddCandidateRow: copy the row back, drop the GUID, then remove the row without
    // letting the grid shrink below its blank row.
    AppendRow(gvCandidates, RowCells(gvChosen, row));
    chosen_.erase(guid);
    if (gvChosen.RowCount() > kFirstDataRow + 1) gvChosen.DeleteRows(row);
    else ClearGrid(gvChosen);
}

void TK8HrEmpSelectFrame::RemoveSelectedChosen() {
    const auto rows = SelectedRows(gvChosen);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) RemoveChosenRow(*it);
}

void TK8HrEmpSelectFrame::RemoveAllChosen() {
    // The query needs the GUIDs, so it runs before the set is cleared. Its result replaces the
    // present candidates and is not added to them.
    if (!chosen_.empty()) FillGrid(gvCandidates, QueryEmployees("", " EmpGuid In (" + QuotedSet() + ")", "", true));
    ClearGrid(gvChosen);
    chosen_.clear();
}

// Sorts by loading the same people again in the wanted order. Only the three name columns can be
// sorted; column 4 uses kSortFields[1], the department's name.
void TK8HrEmpSelectFrame::SortGrid(platform::TK8GridView& grid, int column) {
    static const char* const kSortFields[] = {"CorpName", "DeptName", "EmpName"};
    if (column < 3 || column > 5) return;
    std::string guids;
    for (int r = kFirstDataRow; r < grid.RowCount(); ++r)
        if (!grid.Cells(1, r).empty()) guids += (guids.empty() ? "" : ",") + platform::QuotedStr(grid.Cells(1, r));
    if (guids.empty()) return;
    int many = 0;
    // The row count includes the two title rows, so 2002 rows mean 2000 people, the same limit as
    // for the chosen set below.
    if (&grid == &gvCandidates && grid.RowCount() > 2002) many = grid.RowCount();
    else if (chosen_.size() > 2000) many = int(chosen_.size());
    if (many && !platform::K8MsgAsk(fmt::format("您一次排序的员工过多({}人),速度将会较慢,是否确定?", many))) return;
    FillGrid(grid, QueryEmployees("", "EmpGuid In (" + guids + ")", kSortFields[column - 3], false));
}

// ---- closing ---------------------------------------------------------------------------------------

void TK8HrEmpSelectFrame::Confirm() {
    // Locating one person: without a choice, the person under the
    // candidates' cursor is taken.
    if (chosen_.empty() && !(select_ && select_->Data.MultiSelect) && gvCandidates.Row() >= kFirstDataRow)
        AddCandidateRow(gvCandidates.Row());
    if (chosen_.empty()) {
        platform::K8MsgHint("请先选择员工");
        return;
    }
    // Without a caller's object the dialog closes with the same result and hands nothing over.
    if (!select_) {
        SetModalResult(1);
        return;
    }
    auto& d = select_->Data;
    if (d.MultiSelect) {
        // Multiple selection returns a quoted, comma-separated list, single selection one bare
        // GUID together with the department's, read from the only row of the chosen grid.
        d.EmpGuids = QuotedSet();
    } else {
        d.EmpGuids = gvChosen.Cells(1, kFirstDataRow);
        d.DeptGuid = gvChosen.Cells(2, kFirstDataRow);
    }
    std::string names;
    // Names are listed once for each table entry, so the base tables alone give
    // "JC_BM,JC_BM,HR_EMPBASEINFO".
    for (const auto& t : tables_) names += (names.empty() ? "" : ",") + t.TableName;
    d.QueryTables = names;
    d.Confirmed = true;
    SetModalResult(1);
}

void TK8HrEmpSelectFrame::Exit() {
    if (select_) {
        // The answer is emptied as well, so the GUIDs the caller passed in do not survive a
        // cancelled dialog.
        select_->Data.Confirmed = false;
        select_->Data.EmpGuids.clear();
        select_->Data.DeptGuid.clear();
    }
    SetModalResult(2);
}

K8_REGISTER_FRAMES(TK8HrEmpSelectFrame);

}  // namespace hr_client
