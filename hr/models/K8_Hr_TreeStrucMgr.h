// The personnel organisation structure: the organisation store shared by
// the personnel frames of one data module, the tree builders, the employee
// list and grid fillers, the locators, and the node data hung on every
// organisation node and employee item.
//
// The organisation rows come from hr_jobs' TQueryOrgJob and are kept in an
// in-memory dataset (DeptDb); the first tree built from them is copied into
// TreeDataList, and every later tree of the data module is rebuilt from that
// copy without asking the server, until FreeAllDb.
//
//     hr_models::TOrgStruStore store;                                 // one per data module
//     store.CreateOrgStruc(&request, &tv1, 6, 4, orgRange, true);      // companies 6, departments 4
//     auto* data = hr_models::GetNodeData(tv1.Selected());
//     std::string guids = hr_models::TTreeStrucMgr::GetNodeIdString(tv1.Selected());
//     hr_models::TListStrucMgr::CreateEmployeeList(&request, lvEmp, guids,
//         "Hr_EmpType.StdCode Like '01%'", "EmpOrderInDept", false, true);
//
// Node and item data are shared records (PStdNodeData) held by the node or
// item; they go with it when the view is cleared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/clientdataset.h"
#include "platform/screens/controls.h"
#include "platform/screens/gridview.h"
#include "platform/sql/recordset.h"
#include "platform/remote/request.h"
#include "platform/core/variant.h"

namespace hr_models {

// The default root, made when the organisation has no top unit.
inline constexpr const char* DefaultRootGuid = "{08323578-5E9C-4F10-891C-9B91CAB579E2}";
inline constexpr const char* DefaultRootName = "组织机构";

// The installation flag (an edition flag of the business server package)
// that shows the whole organisation whatever organisation list a frame
// passes; off unless set in the login context's settings.
inline constexpr const char* HrOrgListFilterOffFlag = "AppVer_HrAllOrg";

// The extra data of a node or item: unassigned, one value (Null included),
// or a one-dimensional array with its own bounds.
class TNodeExtData {
public:
    TNodeExtData() = default;  // unassigned
    static TNodeExtData Of(platform::Variant value);
    // Elements lowBound .. lowBound + size - 1.
    static TNodeExtData Array(int lowBound, std::vector<platform::Variant> elements);

    bool IsUnassigned() const { return kind_ == kUnassigned; }
    bool IsArray() const { return kind_ == kArray; }
    // Assigned, not an array, and null.
    bool IsNull() const { return kind_ == kValue && value_.IsNull(); }
    // The single value; null when unassigned or an array.
    const platform::Variant& Value() const;

    int LowBound() const { return kind_ == kArray ? low_ : 0; }
    int HighBound() const { return kind_ == kArray ? low_ + int(elements_.size()) - 1 : -1; }
    // Raise EQELException outside the bounds (or when not an array).
    const platform::Variant& Element(int index) const;
    void SetElement(int index, platform::Variant value);

    void Clear() { *this = TNodeExtData(); }

private:
    enum Kind : uint8_t { kUnassigned, kValue, kArray };
    void CheckIndex(int index) const;
    Kind kind_ = kUnassigned;
    platform::Variant value_;
    int low_ = 0;
    std::vector<platform::Variant> elements_;
};

// The data of an organisation node or an employee item.
struct TStdNodeData {
    int32_t NodeId = 0;      // a numeric identifier where the caller has one; 0 in organisation nodes
    std::string NodeGuid;    // OrgGuid of a unit, EmpGuid of an employee (braced, 38 characters)
    std::string ParentGuid;  // OrgParent of a unit (the empty GUID for a top unit); department of an employee
    std::string StdCode;     // code of the unit
    std::string StdName;     // name of the unit or the employee
    int16_t NodeTypeId = 0;  // 4062 company, 4063 department, 0 anything else
    TNodeExtData ExtData;    // unit: PrntCode as text; employee: unassigned, or columns 5 .. n-1
    int32_t NodeLevel = 0;   // level in its tree (root 0); set in the memory copies only
};
using PStdNodeData = std::shared_ptr<TStdNodeData>;

// The data of a node or item; nullptr when it holds none.
TStdNodeData* GetNodeData(const platform::TTreeNode* node);
TStdNodeData* GetItemData(const platform::TListViewItem& item);

// Edit state shared by the personnel frames.
enum TEditState : uint8_t { ssNew, ssModify, ssBrowse, ssDelete };

// The organisation store: one per personnel data module.
class TOrgStruStore {
public:
    TOrgStruStore();
    ~TOrgStruStore();
    TOrgStruStore(const TOrgStruStore&) = delete;
    TOrgStruStore& operator=(const TOrgStruStore&) = delete;

    // Fills tree with the organisation: from memory when a tree was built
    // before, else from the server rows (loaded once). orgGuids limits the
    // units shown on a build from the server (quoted GUIDs, comma-separated;
    // empty: all); withDepts false shows companies only. Nothing happens
    // without a request. The last two arguments are not used.
    void CreateOrgStruc(platform::IQELRequest* request, platform::TTreeView* tree, int corpImage, int deptImage,
                        const std::string& orgGuids, bool withDepts, bool = false, int = 0);
    // Loads (or reloads) DeptDb from the server. A server error propagates
    // and leaves the store as it was.
    void InitDeptDb(platform::IQELRequest& request);
    // Rebuilds tree from TreeDataList; orgGuids is not used.
    void CreateOrgStrucFromRam(platform::TTreeView* tree, int corpImage, int deptImage, const std::string& orgGuids,
                               bool withDepts, bool = false, int = 0);
    // Replaces TreeDataList with copies of the nodes of tree.
    void SaveOrgStrucToRam(const platform::TTreeView& tree);
    // Gives target the structure of source and, with copyRows, its visible
    // rows; an active target is then indexed on StdCode and on its first row.
    static void RecordBatchMove(platform::TClientDataSet& source, platform::TClientDataSet& target, bool copyRows);
    // StdName of the unit in DeptDb; empty when nothing is loaded or no row matches.
    std::string GetDeptAlias(const std::string& orgGuid);
    // The dataset field kind of a platform data type.
    static platform::TFieldType GetFieldType(int dataType);
    // Drops DeptDb and empties TreeDataList: the next tree is queried again.
    void FreeAllDb();
    void DisposeTreeDataList();

    platform::TClientDataSet* DeptDb() const { return deptDb_.get(); }
    // The position dataset is never created.
    platform::TClientDataSet* PosiDb() const { return posiDb_.get(); }
    const std::vector<std::unique_ptr<TStdNodeData>>& TreeDataList() const { return treeDataList_; }

private:
    void BuildFromDeptDb(platform::TTreeView& tree, int corpImage, int deptImage, const std::string& orgGuids);

    std::unique_ptr<platform::TClientDataSet> deptDb_;
    std::unique_ptr<platform::TClientDataSet> posiDb_;
    std::vector<std::unique_ptr<TStdNodeData>> treeDataList_;
};

// Tree building and walking (class operations).
class TTreeStrucMgr {
public:
    TTreeStrucMgr() = delete;

    // Adds the units below parentGuid under parent, recursively, and deletes
    // each placed row from orgDb. No position is built (posiDb, posiImage).
    static void CreateDeptTreeNode(platform::TTreeView& tree, platform::TTreeNode* parent, const std::string& parentGuid,
                                   platform::TClientDataSet& orgDb, platform::TClientDataSet* posiDb, int corpImage,
                                   int deptImage, int posiImage);
    // Places the rows no parent chain reached under the tree's first node,
    // shortest code first, each with its own units below it.
    static void CreateDeptTreeNode(platform::TTreeView& tree, platform::TClientDataSet& orgDb, int corpImage,
                                   int deptImage);
    // Releases the data of every node and clears the tree.
    static void FreeTreeNodeData(platform::TTreeView& tree);
    // "'guid'" of the node followed by ",'guid'" of every descendant, in pre-order.
    static std::string GetNodeIdString(const platform::TTreeNode* node);
    // Quoted GUIDs of the department children of node and their descendants.
    static std::string GetJuniorDeptGuids(const platform::TTreeNode* node);
    // Unquoted GUIDs of the departments under node's company, each after a comma.
    static std::string GetFriendGuids(platform::TTreeNode* node);
    // The nearest company above node; node itself at the top.
    static platform::TTreeNode* GetParentCorpNode(platform::TTreeNode* node);
    // The last node of that type and GUID; nullptr when none.
    static platform::TTreeNode* GetParentNode(const platform::TTreeView& tree, int nodeType, const std::string& guid);
};

// Employee lists and grids (class operations).
class TListStrucMgr {
public:
    TListStrucMgr() = delete;

    // Runs TQueryEmpJob and fills the view; nothing without a request. A
    // list is left as it was when no employee comes back.
    static void CreateEmployeeList(platform::IQELRequest* request, platform::TListView& list, const std::string& deptGuids,
                                   const std::string& empCondition, const std::string& orderField, bool withCompany,
                                   bool deptFlag);
    static void CreateEmployeeList(platform::IQELRequest* request, platform::TK8GridView& grid,
                                   const std::string& deptGuids, const std::string& empCondition,
                                   const std::string& orderField, bool withCompany, bool deptFlag);
    // Fills the view from an employee record set (columns by position: 0
    // company, 1 employee GUID, 2 department, 3 name, 4 department GUID,
    // then extra columns). A record set of fewer than five columns raises
    // EQELException.
    static void CreateListStruc(const platform::IQELRecordSet& rs, platform::TListView& list, bool withCompany);
    static void CreateListStruc(const platform::IQELRecordSet& rs, platform::TK8GridView& grid, bool withCompany);
    // Releases the item data and clears the items.
    static void FreeListData(platform::TListView& list);
    // Prepares an employee grid: header row 1, data from row 2.
    static void InitGridTitle(platform::TK8GridView& grid, bool withCompany);
};

// Locators (class operations).
class TFinderMgr {
public:
    TFinderMgr() = delete;

    // Selects the node with that GUID (never the tree's first node).
    static void LocateDepartment(const std::string& guid, platform::TTreeView& tree);
    // Selects the department, refills the employee list for it and selects
    // the employee's item. The last argument is not used.
    static void LocateEmployee(platform::IQELRequest* request, const std::string& deptGuid, const std::string& empGuid,
                               platform::TTreeView& tree, platform::TListView& list, const std::string& empCondition,
                               const std::string& orderField, const std::string& = {});
};

class TComFunc {
public:
    TComFunc() = delete;
    // The pinyin index letter of the text's first character: the upper-case
    // letter for a Latin letter or a first-level Chinese character, the
    // character itself for other ASCII, '\0' otherwise and for "".
    static char GetPYIndexChar(std::string_view text);
};

}  // namespace hr_models
