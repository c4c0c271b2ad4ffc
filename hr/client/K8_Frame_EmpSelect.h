// The employee selector ("员工选择" / "员工定位"): a modal dialog in which the
// user finds employees by organisation unit, by employee category or by
// conditions composed into SQL over the personnel tables, and picks one or
// several. Personnel screens and payroll open it by class identifier with a
// THrFilterEmpSelect; every request goes to the personnel service, so that
// it works the same under another module.
//
//     platform::THrFilterEmpSelect select;
//     select.Data.MultiSelect = true;
//     select.Data.OrgRange = range;
//     platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8HrEmpSelectFrame::K8ClassID, &select);
//     if (select.Data.Confirmed) use(select.Data.EmpGuids);      // "'g1','g2'"
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "K8_Hr_TreeStrucMgr.h"
#include "K8_Util_HrComm.h"
#include "platform/jobs/bizatoms.h"
#include "platform/remote/request.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace hr_client {

// A table of the condition query: its identifier, name and alias.
struct TModuleTableData {
    uint32_t TableID = 0;
    std::string TableName;
    std::string Alias;
};

// A condition of the complex page: the SQL, its table and what the list shows.
struct TEmpSelectCondition {
    std::string Sql;
    std::string TableName;
    std::string Display;
};

// The kinds of a field of the complex page.
enum TEmpSelectFieldKind : uint8_t { esfText, esfNumber, esfDate, esfLookup };

// A field the complex page offers.
struct TEmpSelectField {
    std::string Caption;
    std::string Column;
    TEmpSelectFieldKind Kind = esfText;
    uint32_t RefTable = 0;
    int16_t RefColumn = 0;
    uint16_t Family = 0;
    std::string LookupColumn;  // the code or name column of a lookup-display column's group
};

// An entry of a value list.
using TEmpSelectValue = THrChoice;

// What the condition query is composed of.
struct TEmpSelectQuery {
    std::vector<TModuleTableData> Tables;   // the query tables
    std::vector<std::string> CheckedOrgs;   // GUIDs checked in the organisation check tree
    std::vector<int32_t> CheckedStates;     // identifiers checked in the state check tree
    bool SimplePage = false;                // the simple page is shown (else the complex one)
    bool ComplexPage = false;
    std::string Name;
    std::string DeptGuid;                   // a department chosen from the list
    std::string DeptText;                   // a department typed
    int32_t SexID = 0;                      // 0: not filled
    int32_t EducationID = 0;
    std::vector<TEmpSelectCondition> Conditions;
    std::string OrgRange;
};

// The query tables a selector starts with.
std::vector<TModuleTableData> EmpSelectBaseTables();
// The select of the condition query.
std::string BuildEmpSelectSql(const TEmpSelectQuery& query);
// The condition of a complex-page field: alias.column operator value,
// quoted for texts and dates; a lookup value is the quoted GUID or the
// identifier. Raises the message exception for a value that does not fit
// the field (a number that is none, a GUID that is no GUID).
std::string EmpSelectConditionSql(const std::string& alias, const TEmpSelectField& field, const std::string& op,
                                  const std::string& value, const TEmpSelectValue* lookup);
// The fields a bill table offers for conditions.
std::vector<TEmpSelectField> EmpSelectFieldsOf(const platform::TQELDBTableLabel& table);

class TK8HrEmpSelectFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8HrEmpSelectFrame, 0x12760012);
    TK8HrEmpSelectFrame();
    ~TK8HrEmpSelectFrame() override;

    // ---- controls
    platform::TPageControl pcLeft{this, "pcLeft"};
    platform::TTabSheet& OrgPage;
    platform::TTabSheet& ConditionPage;
    platform::TTabSheet& StatePage;
    platform::TTreeView tvOrg{&OrgPage, "tvOrg"};
    platform::TPageControl pcCondition{&ConditionPage, "pcCondition"};
    platform::TTabSheet& CommonPage;
    platform::TTabSheet& SimplePage;
    platform::TTabSheet& ComplexPage;
    platform::TTreeView tvCondOrg{&CommonPage, "tvCondOrg"};
    platform::TTreeView tvCondState{&CommonPage, "tvCondState"};
    platform::TEdit edName{&SimplePage, "edName"};
    platform::TComboBox cbDept{&SimplePage, "cbDept"};
    platform::TComboBox cbSex{&SimplePage, "cbSex"};
    platform::TComboBox cbEducation{&SimplePage, "cbEducation"};
    platform::TComboBox cbModule{&ComplexPage, "cbModule"};
    platform::TComboBox cbTable{&ComplexPage, "cbTable"};
    platform::TListView lvFields{&ComplexPage, "lvFields"};
    platform::TComboBox cbOperator{&ComplexPage, "cbOperator"};
    platform::TComboBox cbValue{&ComplexPage, "cbValue"};
    platform::TListBox lbConditions{&ComplexPage, "lbConditions"};
    platform::TTreeView tvState{&StatePage, "tvState"};
    platform::TK8GridView gvCandidates{this, "gvCandidates"};
    platform::TK8GridView gvChosen{this, "gvChosen"};
    platform::TLabel StatusMode{this, "StatusMode"};
    platform::TLabel StatusCount{this, "StatusCount"};

    // ---- actions
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction SelectOrgAll{&Actions, "SelectOrgAll", "选择当前组织机构下所有员工"};
    platform::TAction AddOrgAll{&Actions, "AddOrgAll", "加入当前组织机构下所有员工"};
    platform::TAction AddCondition{&Actions, "AddCondition", "添加"};
    platform::TAction DelCondition{&Actions, "DelCondition", "删除"};
    platform::TAction ClearConditions{&Actions, "ClearConditions", "清空条件值"};
    platform::TAction Query{&Actions, "Query", "查询"};
    platform::TAction QueryAndAdd{&Actions, "QueryAndAdd", "加入查询员工"};
    platform::TAction AddAllChosen{&Actions, "AddAllChosen", "加入所有已选择员工"};
    platform::TAction AddSelected{&Actions, "AddSelected", "加入所选员工"};
    platform::TAction RemoveSelected{&Actions, "RemoveSelected", "删除所选员工"};
    platform::TAction RemoveAll{&Actions, "RemoveAll", "删除所有员工"};
    platform::TAction AddAllCandidates{&Actions, "AddAllCandidates", "加入所有员工"};
    platform::TAction ClearCandidates{&Actions, "ClearCandidates", "删除所有可选择员工"};
    platform::TAction OkAction{&Actions, "OkAction", "确定"};
    platform::TAction ExitAction{&Actions, "ExitAction", "退出"};

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    // ---- state, for tests
    const std::set<std::string>& ChosenSet() const { return chosen_; }
    const std::vector<TModuleTableData>& QueryTables() const { return tables_; }
    const std::vector<TEmpSelectCondition>& Conditions() const { return conditions_; }
    const std::vector<TEmpSelectField>& Fields() const { return fields_; }
    // The select "查询" runs now.
    std::string ComposeSql() const;

    // ---- operations
    void RunQuery();
    void AddCandidateRow(int row);
    void AddSelectedCandidates();
    void AddAllCandidateRows();
    void RemoveChosenRow(int row);
    void RemoveSelectedChosen();
    void RemoveAllChosen();
    void DoAddCondition();
    void DoDelCondition();
    void DoClearConditions();
    void ShowTableFields();
    void ShowFieldValues();
    void OrgNodeChange();
    void StateNodeChange();
    void ToggleCheck(platform::TTreeView& tree, platform::TTreeNode* node);
    void SortGrid(platform::TK8GridView& grid, int column);
    void FieldKeyDown(uint16_t key);
    void Confirm();
    void Exit();

private:
    void FilterSelect(platform::TQELFilterEvent& e, platform::THrFilterEmpSelect& select);
    void ActionsUpdate();
    void BuildCheckTrees();
    void BuildStateTree();
    void FillSimpleLists();
    void FillTableList();
    platform::IQELRecordSet QueryEmployees(const std::string& deptGuids, const std::string& condition,
                                           const std::string& sortField, bool deptFlag);
    void FillGrid(platform::TK8GridView& grid, const platform::IQELRecordSet& rs);
    void ClearGrid(platform::TK8GridView& grid);
    int DataRows(const platform::TK8GridView& grid) const;
    std::vector<int> SelectedRows(const platform::TK8GridView& grid) const;
    void AppendRow(platform::TK8GridView& grid, const std::vector<std::string>& cells);
    std::vector<std::string> RowCells(const platform::TK8GridView& grid, int row) const;
    std::string QuotedSet() const;
    void ReloadChosen();
    // A request of the personnel service, whoever hosts the dialog.
    platform::IQELRequest IQELRequestFor() const;

    hr_models::TOrgStruStore* orgStore_ = nullptr;
    platform::THrFilterEmpSelect* select_ = nullptr;
    std::set<std::string> chosen_;
    std::vector<TModuleTableData> tables_;
    std::vector<TEmpSelectCondition> conditions_;
    std::vector<TEmpSelectField> fields_;
    std::vector<uint32_t> tableIDs_;             // the tables cbTable offers, in its order
    std::vector<TEmpSelectValue> values_;        // the entries of cbValue
    std::vector<TEmpSelectValue> depts_, sexes_, educations_;
    bool fieldsDescending_ = true;
    int fieldsSortColumn_ = -1;
};

}  // namespace hr_client
