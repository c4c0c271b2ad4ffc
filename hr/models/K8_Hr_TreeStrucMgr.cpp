/*
 * Loads the organisation's units, builds trees from them, fills employee lists and finds entries
 * in both. The first CreateOrgStruc loads the rows into deptDb_, copies them into a working set
 * and places them by parent GUID, deleting rows as they are placed; rows that stay unplaced are
 * then hung below the first root. The finished tree is flattened into treeDataList_, and later
 * trees are built from that list until it is disposed of. Filter and cursor are shared state of a
 * dataset, so a routine that moves them must set its own filter and not rely on the one it finds.
 */
#include "K8_Hr_TreeStrucMgr.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>

#include <fmt/format.h>

#include "platform/data/recordsetload.h"
#include "platform/core/errors.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace hr_models {

using platform::TBookmark;
using platform::TClientDataSet;
using platform::TTreeNode;
using platform::TTreeView;
using platform::Variant;
namespace hj = platform::hr_jobs;

namespace {

// Columns of the organisation rows.
constexpr const char* colOrgGuid = "OrgGuid";
constexpr const char* colOrgParent = "OrgParent";
constexpr const char* colStdCode = "StdCode";
constexpr const char* colStdName = "StdName";
constexpr const char* colNodeTypeId = "NodeTypeId";
constexpr const char* colPrntCode = "PrntCode";

// Code 01 with name 总公司 gives "(01)总公司".
std::string NodeCaption(const std::string& code, const std::string& name) { return "(" + code + ")" + name; }

int StateImageOf(int16_t nodeType, int corpImage, int deptImage) {
    // A type other than company takes the department image, including the 0 that stands for a NULL
    // type.
    return nodeType == hj::NodeTypeCorp ? corpImage : deptImage;
}

bool IsType(const TTreeNode* node, int16_t type) {
    // A null node or a node without unit data has no type, so the answer is false and callers need
    // no check of their own.
    const TStdNodeData* d = GetNodeData(node);
    return d && d->NodeTypeId == type;
}

bool IsDept(const TTreeNode* node) { return IsType(node, hj::NodeTypeDept); }

// The unit data of the dataset's current row.
PStdNodeData RowNodeData(TClientDataSet& db) {
    // Reads the row under the cursor and does not move it. PrntCode travels as the single value in
    // ExtData; NodeId and NodeLevel are not filled here.
    auto data = std::make_shared<TStdNodeData>();
    data->NodeGuid = db.FieldByName(colOrgGuid).AsString();
    data->StdCode = db.FieldByName(colStdCode).AsString();
    data->StdName = db.FieldByName(colStdName).AsString();
    data->ParentGuid = db.FieldByName(colOrgParent).AsString();
    auto type = db.FieldByName(colNodeTypeId);
    data->NodeTypeId = type.IsNull() ? int16_t(0) : int16_t(type.AsInteger());
    data->ExtData = TNodeExtData::Of(Variant(db.FieldByName(colPrntCode).AsString()));
    return data;
}

// Adds the unit of the dataset's current row under parent.
TTreeNode& AddRowNode(TTreeView& tree, TTreeNode* parent, TClientDataSet& db, int stateImage) {
    PStdNodeData data = RowNodeData(db);
    TTreeNode& node = tree.AddChild(parent, NodeCaption(data->StdCode, data->StdName), data);
    node.StateIndex = stateImage;
    return node;
}

void SetFilter(TClientDataSet& db, std::string expression) {
    // The filter is switched off and on again around the change. CreateDeptTreeNode reads straight
    // after this call without a First of its own, so it depends on the cursor then standing on the
    // first matching row.
    db.SetFiltered(false);
    db.SetFilter(std::move(expression));
    db.SetFiltered(true);
}

void FilterOff(TClientDataSet& db) {
    db.SetFiltered(false);
    db.First();
}

const std::vector<const char*>& RequiredOrgColumns() {
    // InitDeptDb checks a loaded record set against this list, so the readers further down can use
    // FieldByName without testing for the column.
    static const std::vector<const char*> columns = {colOrgGuid, colOrgParent, colStdCode,
                                                     colStdName, colNodeTypeId, colPrntCode};
    return columns;
}

}  // namespace

// ---- node data -------------------------------------------------------------------------------

TNodeExtData TNodeExtData::Of(Variant value) {
    TNodeExtData d;
    d.kind_ = kValue;
    d.value_ = std::move(value);
    return d;
}

TNodeExtData TNodeExtData::Array(int lowBound, std::vector<Variant> elements) {
    TNodeExtData d;
    d.kind_ = kArray;
    d.low_ = lowBound;
    d.elements_ = std::move(elements);
    return d;
}

const Variant& TNodeExtData::Value() const {
    // Answers a shared NULL for empty data and for arrays, where Element raises instead. The
    // static gives the returned reference something to refer to after the call.
    static const Variant null;
    return kind_ == kValue ? value_ : null;
}

void TNodeExtData::CheckIndex(int index) const {
    // Both element accessors pass through here before they subtract the low bound. With a low
    // bound of 5, index 6 reaches elements_[1], and index 4 raises instead of wrapping to a huge
    // size_t.
    if (kind_ != kArray) throw platform::EQELException("节点的附加数据不是数组。");
    if (index < low_ || index > HighBound())
        throw platform::EQELException(
            fmt::format("附加数据下标 {} 超出范围（{}..{}）。", index, low_, HighBound()));
}

const Variant& TNodeExtData::Element(int index) const {
    CheckIndex(index);
    return elements_[size_t(index - low_)];
}

void TNodeExtData::SetElement(int index, Variant value) {
    CheckIndex(index);
    elements_[size_t(index - low_)] = std::move(value);
}

TStdNodeData* GetNodeData(const TTreeNode* node) {
    if (!node) return nullptr;
    // The pointer form of any_cast gives null for empty Data or for data of another type, so nodes
    // filled by other code are passed over without an exception. The result points into data the
    // node shares; it does not keep that data alive.
    const auto* p = std::any_cast<PStdNodeData>(&node->Data);
    return p ? p->get() : nullptr;
}

TStdNodeData* GetItemData(const platform::TListViewItem& item) {
    const auto* p = std::any_cast<PStdNodeData>(&item.Data);
    return p ? p->get() : nullptr;
}

// ---- the organisation store ------------------------------------------------------------------------

TOrgStruStore::TOrgStruStore() = default;
TOrgStruStore::~TOrgStruStore() = default;

platform::TFieldType TOrgStruStore::GetFieldType(int dataType) { return platform::FieldTypeOfDataType(dataType); }

void TOrgStruStore::InitDeptDb(platform::IQELRequest& request) {
    request.Reset(0, 3);
    auto& job = request.Add<hj::TQueryOrgJob>(hj::jm_QueryOrg_Load);
    request.Execute();

    // The new dataset is complete before it replaces the old one.
    auto db = std::make_unique<TClientDataSet>();
    // When nothing was found the new dataset stays closed but is still stored. CreateOrgStruc then
    // sees a dataset and does not ask the service again, and BuildFromDeptDb stops at its Active
    // test.
    const platform::IQELRecordSet rs = job.RecordSet();
    if (job.Data.Found && rs && rs->FieldCount() > 0) {
        // A missing column raises before deptDb_ is replaced, so the rows loaded earlier stay in
        // use.
        for (const char* column : RequiredOrgColumns())
            if (rs->FindField(column) < 0)
                throw platform::EQELException(fmt::format("组织机构数据缺少字段 {}。", column));
        platform::LoadRecordSet(*db, *rs);
    }
    deptDb_ = std::move(db);
}

void TOrgStruStore::CreateOrgStruc(platform::IQELRequest* request, TTreeView* tree, int corpImage, int deptImage,
                                   const std::string& orgGuids, bool withDepts, bool, int) {
    if (!request) return;
    // The kept list goes first, and that path does not look at orgGuids: the unit list takes
    // effect when the tree is built from the dataset. To apply another one, the kept list has to
    // be disposed of first.
    if (!treeDataList_.empty()) {
        CreateOrgStrucFromRam(tree, corpImage, deptImage, orgGuids, withDepts, false, 0);
        return;
    }
    if (!deptDb_) InitDeptDb(*request);
    // A null tree is allowed and just loads the rows.
    if (!tree) return;
    if (withDepts) {
        BuildFromDeptDb(*tree, corpImage, deptImage, orgGuids);
        return;
    }
    // Companies only: the whole organisation is built aside and kept in
    // memory, as the other frames of the data module expect to find it there;
    // this tree shows its companies.
    TTreeView whole;
    BuildFromDeptDb(whole, corpImage, deptImage, orgGuids);
    if (!treeDataList_.empty()) CreateOrgStrucFromRam(tree, corpImage, deptImage, orgGuids, false, false, 0);
}

void TOrgStruStore::BuildFromDeptDb(TTreeView& tree, int corpImage, int deptImage, const std::string& orgGuids) {
    TClientDataSet& db = *deptDb_;
    if (!db.Active()) return;  // no organisation rows: no node, nothing kept

    // The root: the first top unit, else the default root.
    PStdNodeData rootData;
    // The root is sought among all rows, before the organisation list is applied, so it appears
    // even when the list does not name it. A filter left by an earlier build has to go first.
    FilterOff(db);
    for (; !db.Eof(); db.Next()) {
        if (db.FieldByName(colOrgParent).AsString() != hj::EmptyGuidStr) continue;
        rootData = RowNodeData(db);
        break;
    }
    // From here an empty rootGuid means that the default root is used, which has no row to remove
    // from the working copy.
    const std::string rootGuid = rootData ? rootData->NodeGuid : std::string();
    if (!rootData) {
        rootData = std::make_shared<TStdNodeData>();
        rootData->NodeGuid = DefaultRootGuid;
        rootData->StdName = DefaultRootName;
        rootData->ParentGuid = hj::EmptyGuidStr;
    }

    // The organisation list limits the rows, unless the installation shows
    // the whole organisation. (A malformed list fails here, before the tree
    // is touched.)
    const platform::TK8UIContext* context = platform::FindCurrentUIContext();
    const bool showAll = context && context->GetAppFlag(HrOrgListFilterOffFlag);
    if (!showAll) {
        // The list goes into the expression as it stands, so it must be quoted GUIDs separated by
        // commas, the form GetNodeIdString produces. A blank list means no limit.
        if (!platform::Trim(orgGuids).empty()) SetFilter(db, "OrgGuid IN (" + orgGuids + ") ");
        else FilterOff(db);
    }

    const std::string rootCaption =
        rootGuid.empty() ? std::string(DefaultRootName) : NodeCaption(rootData->StdCode, rootData->StdName);
    TTreeNode* root = &tree.AddChild(nullptr, rootCaption, rootData);
    root->StateIndex = corpImage;  // whatever the root's type

    TClientDataSet work;
    // Copies the rows that pass the filter just set. The builders delete rows as they place them,
    // so they must work on this copy and leave deptDb_ whole for the next build.
    RecordBatchMove(db, work, true);
    // The root's own row stays in DeptDb (its name is still asked for); the
    // working copy drops it so that it is placed once.
    if (!rootGuid.empty()) {
        SetFilter(work, std::string(colOrgGuid) + " = " + platform::QuotedStr(rootGuid) + " AND " + colOrgParent +
                            " = " + platform::QuotedStr(hj::EmptyGuidStr));
        // The set is empty here when the organisation list leaves the root out, and there is
        // nothing to delete.
        if (!work.IsEmpty()) work.Delete();
        FilterOff(work);
    }
    {
        platform::TUpdateScope update(tree);
        TTreeStrucMgr::CreateDeptTreeNode(tree, root, GetNodeData(root)->NodeGuid, work, nullptr, corpImage, deptImage,
                                          0);
        FilterOff(work);
        // Rows still left have no placed parent, for instance a department whose company the
        // organisation list excludes. The second builder hangs them below the root.
        if (work.RecordCount() > 0) TTreeStrucMgr::CreateDeptTreeNode(tree, work, corpImage, deptImage);
    }
    SaveOrgStrucToRam(tree);
}

void TOrgStruStore::CreateOrgStrucFromRam(TTreeView* tree, int corpImage, int deptImage, const std::string&,
                                          bool withDepts, bool, int) {
    if (!tree) return;
    platform::TUpdateScope update(*tree);
    // The last node placed, not the last record read. The records are in tree order, so it and its
    // ancestors are enough to find the next parent. The first record has no previous node and
    // becomes a root.
    TTreeNode* prev = nullptr;
    for (const auto& rec : treeDataList_) {
        if (!withDepts && rec->NodeTypeId != hj::NodeTypeCorp) continue;
        const int level = rec->NodeLevel;
        TTreeNode* parent = nullptr;
        if (prev) {
            const int prevLevel = prev->Level();
            if (prevLevel == level) {
                parent = prev->Parent();
            } else if (prevLevel == level - 1) {
                parent = prev;
            } else if (prevLevel > level) {
                // Climbs to the previous node's ancestor at the record's own level and takes that
                // one's parent. For levels 0, 1, 2, 1 the last record climbs from level 2 to the
                // level 1 node and lands below level 0, beside it.
                TTreeNode* n = prev->Parent();
                while (n && n->Level() > level) n = n->Parent();
                parent = n ? n->Parent() : nullptr;
            } else {
                continue;  // more than one level below the previous node
            }
        }
        // The node gets a copy of its own, so changing it does not touch the kept list or another
        // tree. ExtData is not among the copied fields, so PrntCode is absent from nodes built
        // this way.
        auto data = std::make_shared<TStdNodeData>();
        data->NodeId = rec->NodeId;
        data->NodeGuid = rec->NodeGuid;
        data->ParentGuid = rec->ParentGuid;
        data->StdCode = rec->StdCode;
        data->StdName = rec->StdName;
        data->NodeTypeId = rec->NodeTypeId;
        data->NodeLevel = rec->NodeLevel;
        TTreeNode& node = tree->AddChild(parent, NodeCaption(rec->StdCode, rec->StdName), data);
        node.StateIndex = StateImageOf(rec->NodeTypeId, corpImage, deptImage);
        prev = &node;
    }
}

void TOrgStruStore::SaveOrgStrucToRam(const TTreeView& tree) {
    // The list describes one tree, so the previous one is dropped before saving.
    DisposeTreeDataList();
    // Index order; a node without data is left out with the nodes below it,
    // which could not be placed again without it.
    std::function<void(const TTreeNode&)> save = [&](const TTreeNode& node) {
        const TStdNodeData* d = GetNodeData(&node);
        if (!d) return;
        auto rec = std::make_unique<TStdNodeData>();
        rec->NodeId = d->NodeId;
        rec->NodeGuid = d->NodeGuid;
        rec->ParentGuid = d->ParentGuid;
        rec->StdCode = d->StdCode;
        rec->StdName = d->StdName;
        rec->NodeTypeId = d->NodeTypeId;
        // The level comes from the node's position, not from its data, because
        // CreateOrgStrucFromRam compares it with Level() of the nodes it places.
        rec->NodeLevel = node.Level();
        treeDataList_.push_back(std::move(rec));
        for (int i = 0; i < node.Count(); ++i) save(*node.Item(i));
    };
    for (int i = 0; i < tree.RootCount(); ++i) save(*tree.Root(i));
}

void TOrgStruStore::RecordBatchMove(TClientDataSet& source, TClientDataSet& target, bool copyRows) {
    for (int i = 0; i < source.FieldDefCount(); ++i) {
        const platform::TFieldDef& def = source.FieldDefs(i);
        target.AddFieldDef(def.Name, def.DataType, def.Size, false);
    }
    target.CreateDataSet();
    if (copyRows && source.Active()) {
        // Walks the rows the source's filter lets through and leaves the source at its end, so a
        // caller reading on must call First.
        for (source.First(); !source.Eof(); source.Next()) {
            target.Append();
            for (int i = 0; i < source.FieldCount(); ++i) {
                Variant v = source.Fields(i).Value();
                // A NULL is skipped, leaving the new row's field unset.
                if (!v.IsNull()) target.Fields(i).SetValue(v);
            }
            target.Post();
        }
    }
    if (target.Active()) {
        // The index puts the rows in code order. The builders add nodes in the order they read
        // them, so siblings appear by code because of this.
        target.SetIndexFieldNames(colStdCode);
        target.First();
    }
}

std::string TOrgStruStore::GetDeptAlias(const std::string& orgGuid) {
    std::string alias;
    if (!deptDb_ || !deptDb_->Active()) return alias;
    TClientDataSet& db = *deptDb_;
    // Replaces whatever filter a build left behind, so a unit outside the organisation list is
    // found too. An unknown GUID, or rows not loaded, gives an empty name.
    SetFilter(db, std::string(" ") + colOrgGuid + " = " + platform::QuotedStr(orgGuid));
    db.First();
    if (!db.IsEmpty()) alias = db.FieldByName(colStdName).AsString();
    db.SetFiltered(false);
    return alias;
}

void TOrgStruStore::FreeAllDb() {
    // With both the dataset and the kept list gone, the next CreateOrgStruc loads the organisation
    // again.
    deptDb_.reset();
    posiDb_.reset();
    DisposeTreeDataList();
}

// Leaves deptDb_ alone, so the next tree is rebuilt from the rows already loaded, without a new
// query.
void TOrgStruStore::DisposeTreeDataList() { treeDataList_.clear(); }

// ---- tree builders ------------------------------------------------------------------------------------

void TTreeStrucMgr::CreateDeptTreeNode(TTreeView& tree, TTreeNode* parent, const std::string& parentGuid,
                                       TClientDataSet& orgDb, TClientDataSet*, int corpImage, int deptImage, int) {
    // Places the units below parentGuid depth first: add the row's node, place its children by
    // recursion, then delete the row. The filter text is kept because the recursion works on the
    // same dataset and replaces the filter.
    const std::string level = std::string(colOrgParent) + " = " + platform::QuotedStr(parentGuid);
    SetFilter(orgDb, level);
    while (!orgDb.Eof()) {
        // A unit that names itself as parent ends the level.
        if (platform::SameText(orgDb.FieldByName(colOrgGuid).AsString(), parentGuid)) break;
        PStdNodeData data = RowNodeData(orgDb);
        TTreeNode& node = AddRowNode(tree, parent, orgDb, StateImageOf(data->NodeTypeId, corpImage, deptImage));
        // The recursion moves the cursor and deletes the rows below, so the bookmark is the way
        // back to this row.
        const TBookmark mark = orgDb.GetBookmark();
        CreateDeptTreeNode(tree, &node, GetNodeData(&node)->NodeGuid, orgDb, nullptr, corpImage, deptImage, 0);
        // The recursive call ends with the filter off; without this the loop would go on over rows
        // of other parents.
        SetFilter(orgDb, level);
        if (orgDb.BookmarkValid(mark)) {
            orgDb.GotoBookmark(mark);
            orgDb.Delete();  // every row is placed once; the cursor moves on
        }
        // (A row placed below itself through a loop of parents is gone
        // already; the level goes on from its first remaining row.)
    }
    orgDb.SetFiltered(false);
}

void TTreeStrucMgr::CreateDeptTreeNode(TTreeView& tree, TClientDataSet& orgDb, int corpImage, int deptImage) {
    // Each unit picked here hangs below the tree's first root, or becomes a root if the tree is
    // empty. Its descendants follow it through the other overload.
    TTreeNode* parent = tree.GetFirstNode();
    FilterOff(orgDb);
    while (orgDb.RecordCount() > 0) {
        // The row with the shortest code, the first in code order among equals.
        TBookmark best = 0;
        // The shortest code goes first because it is likely to be the parent of longer ones. With
        // 0102 and 010201 left over, 0102 is placed first and 010201 then goes below it by parent
        // GUID; the other way round both would hang at the root.
        size_t bestLength = std::numeric_limits<size_t>::max();
        for (FilterOff(orgDb); !orgDb.Eof(); orgDb.Next()) {
            size_t length = orgDb.FieldByName(colStdCode).AsString().size();
            // The strict comparison keeps the earlier row when lengths are equal.
            if (length < bestLength) {
                bestLength = length;
                best = orgDb.GetBookmark();
            }
        }
        orgDb.GotoBookmark(best);
        const std::string guid = orgDb.FieldByName(colOrgGuid).AsString();
        SetFilter(orgDb, std::string(colOrgGuid) + " = " + platform::QuotedStr(guid));
        PStdNodeData data = RowNodeData(orgDb);
        TTreeNode& node = AddRowNode(tree, parent, orgDb, StateImageOf(data->NodeTypeId, corpImage, deptImage));
        // Deleted before its children are placed, so two units naming each other as parent end
        // after one round: A is placed and removed, B goes below it, and the search below B no
        // longer finds A. It also makes the outer loop finish, as each pass removes at least one
        // row.
        orgDb.Delete();
        FilterOff(orgDb);
        CreateDeptTreeNode(tree, &node, guid, orgDb, nullptr, corpImage, deptImage, 0);
        FilterOff(orgDb);
    }
}

void TTreeStrucMgr::FreeTreeNodeData(TTreeView& tree) {
    platform::TUpdateScope update(tree);
    for (TTreeNode* node : tree.AllNodes()) {
        // Empties the data itself as well as the node's hold on it, so anyone else sharing the
        // same data sees ExtData cleared too.
        if (TStdNodeData* d = GetNodeData(node)) {
            if (!d->ExtData.IsNull()) d->ExtData.Clear();
            node->Data.reset();
        }
    }
    tree.Clear();
}

// ---- tree walks ------------------------------------------------------------------------------------------

std::string TTreeStrucMgr::GetNodeIdString(const TTreeNode* node) {
    // Lists the node and its descendants from the top down. A with children B and D, and C below
    // B, gives 'A','B','C','D'. A child without data ends the walk along its siblings.
    std::string r;
    if (const TStdNodeData* d = GetNodeData(node)) r = "'" + d->NodeGuid + "'";
    if (!node) return r;
    const TTreeNode* c = node->GetFirstChild();
    if (c && GetNodeData(c)) {
        r += "," + GetNodeIdString(c);
        for (c = c->GetNextSibling(); c && GetNodeData(c); c = c->GetNextSibling()) r += "," + GetNodeIdString(c);
    }
    return r;
}

namespace {

// The node's quoted GUID and those of its descendants, leaving out those
// that answer nothing.
std::string CollectGuids(const TTreeNode* node) {
    // Unit types are not looked at here: a company below a department is collected with it. The
    // node must not be null.
    std::string r;
    if (const TStdNodeData* d = GetNodeData(node)) r = "'" + d->NodeGuid + "'";
    for (const TTreeNode* c = node->GetFirstChild(); c && GetNodeData(c); c = c->GetNextSibling()) {
        std::string sub = CollectGuids(c);
        if (!sub.empty()) r += "," + sub;
    }
    return r;
}

// Unquoted GUIDs of the departments from node down, each after a comma;
// companies add nothing and are not entered.
std::string WalkDepts(const TTreeNode* node) {
    // A company as the start adds no GUID itself, so its departments D1 and D2 come out as
    // ",D1,D2", with the comma in front.
    std::string r;
    if (IsDept(node)) r = GetNodeData(node)->NodeGuid;
    for (const TTreeNode* c = node->GetFirstChild(); c; c = c->GetNextSibling())
        if (IsDept(c)) r += "," + WalkDepts(c);
    return r;
}

}  // namespace

std::string TTreeStrucMgr::GetJuniorDeptGuids(const TTreeNode* node) {
    if (!node) return {};
    // The node itself is not in the answer. Departments D1, with D2 below it, and D3 give
    // 'D1','D2','D3'; no department gives an empty string.
    std::string a;
    // Every department child is collected; a company among the children is
    // passed over (its departments are its own).
    for (const TTreeNode* c = node->GetFirstChild(); c; c = c->GetNextSibling())
        if (IsDept(c)) a += "," + CollectGuids(c);
    if (!a.empty() && a.front() == ',') a.erase(0, 1);
    if (a.size() <= 1) return {};
    return a;
}

std::string TTreeStrucMgr::GetFriendGuids(TTreeNode* node) {
    // The walk normally starts at a company, so the text begins with a comma. It starts without
    // one when the top node reached is itself a department.
    TTreeNode* corp = GetParentCorpNode(node);
    return corp ? WalkDepts(corp) : std::string();
}

TTreeNode* TTreeStrucMgr::GetParentCorpNode(TTreeNode* node) {
    if (!node) return nullptr;
    // The search begins above the node, so a company gives the company over it and not itself. A
    // node with no parent, or whose parent has no data, is returned whatever its type.
    TTreeNode* parent = node->Parent();
    if (!parent || !GetNodeData(parent)) return node;
    if (IsType(parent, hj::NodeTypeCorp)) return parent;
    return GetParentCorpNode(parent);
}

TTreeNode* TTreeStrucMgr::GetParentNode(const TTreeView& tree, int nodeType, const std::string& guid) {
    TTreeNode* found = nullptr;
    for (TTreeNode* n : tree.AllNodes()) {
        const TStdNodeData* d = GetNodeData(n);
        // The loop does not stop at a match, so with duplicates the last one in tree order is
        // returned.
        if (d && d->NodeTypeId == nodeType && d->NodeGuid == guid) found = n;
    }
    return found;
}

// ---- employee lists --------------------------------------------------------------------------------------------

namespace {

platform::IQELRecordSet QueryEmployees(platform::IQELRequest& request, const std::string& deptGuids,
                                       const std::string& empCondition, const std::string& orderField, bool deptFlag) {
    request.Reset(0, 3);
    auto& job = request.Add<hj::TQueryEmpJob>(hj::jm_QueryEmp_Load);
    job.Data.DeptGuids = deptGuids;
    job.Data.EmpCondition = empCondition;
    job.Data.OrderField = orderField;
    job.Data.DeptFlag = deptFlag;
    request.Execute();
    return job.RecordSet();
}

void CheckEmployeeColumns(const platform::TQELRecordSet& rs) {
    // The fixed columns come before EmpColFirstExtra, and the list builders read them by position.
    // Further columns are optional.
    if (rs.FieldCount() < hj::EmpColFirstExtra)
        throw platform::EQELException(
            fmt::format("员工查询结果只有 {} 列，至少应有 {} 列。", rs.FieldCount(), hj::EmpColFirstExtra));
}

std::string CellText(const platform::TQELRecordSet& rs, int row, int col) {
    return platform::sqlvalue::AsString(rs.Cell(row, col));
}

}  // namespace

void TListStrucMgr::CreateEmployeeList(platform::IQELRequest* request, platform::TListView& list,
                                       const std::string& deptGuids, const std::string& empCondition,
                                       const std::string& orderField, bool withCompany, bool deptFlag) {
    if (!request) return;
    platform::IQELRecordSet rs = QueryEmployees(*request, deptGuids, empCondition, orderField, deptFlag);
    // An empty answer returns before the list is cleared, so the rows shown earlier stay; a caller
    // wanting an empty list uses FreeListData. The column check also comes before the clearing, so
    // a failure leaves the list as it was.
    if (!rs || rs->RecordCount() == 0) return;
    CheckEmployeeColumns(*rs);
    FreeListData(list);
    CreateListStruc(rs, list, withCompany);
}

void TListStrucMgr::CreateEmployeeList(platform::IQELRequest* request, platform::TK8GridView& grid,
                                       const std::string& deptGuids, const std::string& empCondition,
                                       const std::string& orderField, bool withCompany, bool deptFlag) {
    if (!request) return;
    platform::IQELRecordSet rs = QueryEmployees(*request, deptGuids, empCondition, orderField, deptFlag);
    CreateListStruc(rs, grid, withCompany);
}

void TListStrucMgr::CreateListStruc(const platform::IQELRecordSet& rs, platform::TListView& list, bool withCompany) {
    if (!rs || rs->RecordCount() == 0) return;
    CheckEmployeeColumns(*rs);
    const int columns = rs->FieldCount();
    // Rows are added to what the list holds; clearing it is the caller's step.
    for (int row = 0; row < rs->RecordCount(); ++row) {
        auto data = std::make_shared<TStdNodeData>();
        // An employee uses the unit's data type: NodeGuid is the employee's GUID, which
        // LocateEmployee searches for, and ParentGuid is the department's.
        data->NodeGuid = CellText(*rs, row, hj::EmpColEmpGuid);
        data->StdName = CellText(*rs, row, hj::EmpColEmpName);
        data->ParentGuid = CellText(*rs, row, hj::EmpColDeptGuid);
        if (columns > hj::EmpColFirstExtra) {
            std::vector<Variant> extra;
            for (int col = hj::EmpColFirstExtra; col < columns; ++col)
                extra.push_back(platform::sqlvalue::AsVariant(rs->Cell(row, col), rs->FieldType(col)));
            // The low bound is the first extra column, so Element takes the column number of the
            // query result directly. Without extra columns ExtData stays unset.
            data->ExtData = TNodeExtData::Array(hj::EmpColFirstExtra, std::move(extra));
        }
        if (withCompany)
            list.AddItem(CellText(*rs, row, hj::EmpColCorpName),
                         {CellText(*rs, row, hj::EmpColDeptName), CellText(*rs, row, hj::EmpColEmpName)}, data);
        else
            list.AddItem(CellText(*rs, row, hj::EmpColDeptName), {CellText(*rs, row, hj::EmpColEmpName)}, data);
    }
}

void TListStrucMgr::CreateListStruc(const platform::IQELRecordSet& rs, platform::TK8GridView& grid, bool withCompany) {
    if (!rs || rs->RecordCount() == 0) return;
    CheckEmployeeColumns(*rs);
    // The order must match the headings in InitGridTitle, which hides the grid columns holding the
    // two GUIDs.
    const std::vector<int> sources =
        withCompany ? std::vector<int>{hj::EmpColEmpGuid, hj::EmpColDeptGuid, hj::EmpColCorpName, hj::EmpColDeptName,
                                       hj::EmpColEmpName}
                    : std::vector<int>{hj::EmpColEmpGuid, hj::EmpColDeptGuid, hj::EmpColDeptName, hj::EmpColEmpName};
    if (grid.ColCount() < int(sources.size()) + 1) grid.SetColCount(int(sources.size()) + 1);
    // Rows 0 and 1 are the hidden row and the headings, so record 0 goes to row 2 and three
    // records need five rows.
    grid.SetRowCount(rs->RecordCount() + 2);
    platform::TUpdateScope update(grid);
    for (int row = 0; row < rs->RecordCount(); ++row)
        for (size_t k = 0; k < sources.size(); ++k) grid.SetCells(int(k) + 1, row + 2, CellText(*rs, row, sources[k]));
}

void TListStrucMgr::FreeListData(platform::TListView& list) {
    // Lets go of the employee data before the items themselves are removed.
    for (auto& item : list.Items) item.Data.reset();
    list.Clear();
}

void TListStrucMgr::InitGridTitle(platform::TK8GridView& grid, bool withCompany) {
    const std::vector<const char*> headers = withCompany
                                                 ? std::vector<const char*>{"员工Guid", "部门Guid", "公司", "部门", "姓名"}
                                                 : std::vector<const char*>{"员工Guid", "部门Guid", "部门", "姓名"};
    // One more than the headings, for column 0, which carries none. With the company that makes 6
    // columns, without it 5.
    const int cols = int(headers.size()) + 1;
    grid.SetRowCount(3);
    grid.SetColCount(cols);
    grid.SetRowVisible(0, false);
    // Column 0 and the two GUID columns are hidden but still filled, so code can read the GUIDs of
    // a row.
    for (int c = 0; c <= 2; ++c) grid.Columns(c).Visible = false;
    const int shown = cols - 3;  // the visible columns share the width
    // A grid 310 wide with three visible columns gives (310 - 10) / 3 = 100 each. A grid narrower
    // than 10 would give a negative width, which is raised to 0.
    const int width = std::max(0, (grid.Width() - 10) / shown);
    for (int c = 3; c < cols; ++c) grid.Columns(c).Width = width;
    for (int c = 1; c < cols; ++c) {
        grid.SetCells(c, 1, headers[size_t(c - 1)]);
        grid.Cell(c, 1).Color = platform::clBtnFace;
    }
}

// ---- locators -------------------------------------------------------------------------------------------------------

void TFinderMgr::LocateDepartment(const std::string& guid, TTreeView& tree) {
    if (guid.empty()) return;
    // Already on the unit: selecting it again is avoided.
    if (const TStdNodeData* sel = GetNodeData(tree.Selected()); sel && sel->NodeGuid == guid) return;
    platform::TUpdateScope update(tree);
    const std::vector<TTreeNode*> nodes = tree.AllNodes();
    // Starts at 1, so the tree's first node is not considered. If no unit matches, the selection
    // stays.
    for (size_t i = 1; i < nodes.size(); ++i) {
        const TStdNodeData* d = GetNodeData(nodes[i]);
        if (d && d->NodeGuid == guid) {
            tree.SetSelected(nodes[i]);
            return;
        }
    }
}

void TFinderMgr::LocateEmployee(platform::IQELRequest* request, const std::string& deptGuid, const std::string& empGuid,
                                TTreeView& tree, platform::TListView& list, const std::string& empCondition,
                                const std::string& orderField, const std::string&) {
    if (deptGuid.empty() || empGuid.empty()) return;
    const std::vector<TTreeNode*> nodes = tree.AllNodes();
    for (size_t i = 1; i < nodes.size(); ++i) {
        const TStdNodeData* d = GetNodeData(nodes[i]);
        if (!d || d->NodeGuid != deptGuid) continue;
        tree.SetSelected(nodes[i]);
        // The list has to be filled for this department first, since the search below goes through
        // its items. If the employee is not among them, the list's item index is not set here.
        TListStrucMgr::CreateEmployeeList(request, list, deptGuid, empCondition, orderField, false, true);
        for (size_t k = 0; k < list.Items.size(); ++k) {
            const TStdNodeData* e = GetItemData(list.Items[k]);
            if (e && e->NodeGuid == empGuid) {
                list.SetItemIndex(int(k));
                break;
            }
        }
    }
}

// ---- pinyin index letter ------------------------------------------------------------------------------------------------

char TComFunc::GetPYIndexChar(std::string_view text) {
    if (text.empty()) return '\0';
    unsigned char first = static_cast<unsigned char>(text[0]);
    if (first < 0x80) return char(std::toupper(first));
    // The lead byte of a UTF-8 character tells its length. 张 begins with 0xE5, and 0xE5 >> 4 is
    // 14, so three bytes are taken. A stray continuation byte counts as one.
    size_t length = (first >> 5) == 6 ? 2 : (first >> 4) == 14 ? 3 : (first >> 3) == 30 ? 4 : 1;
    std::string gbk;
    try {
        // The length is cut to the text, so a character broken off at the end is not read past it.
        // If the conversion raises, the answer is '\0', as for other characters without a letter.
        gbk = platform::toGbk(text.substr(0, std::min(length, text.size())));
    } catch (const platform::EQELException&) {
        return '\0';
    }
    if (gbk.size() != 2) return '\0';
    // Joins the two bytes, high byte first, to compare with the table: 张 is D5 C5 in GBK, giving
    // 0xD5C5.
    const int code = static_cast<unsigned char>(gbk[0]) * 256 + static_cast<unsigned char>(gbk[1]);
    // First-level Chinese characters are in pinyin order: the first code of
    // each initial letter (I, U and V begin no syllable).
    static constexpr std::pair<int, char> kStarts[] = {
        {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
        {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
        {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
        {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
    };
    constexpr int kLast = 0xD7F9;  // the last first-level character
    // Characters outside this range are not in pinyin order, so the table says nothing about them.
    if (code < kStarts[0].first || code > kLast) return '\0';
    char letter = '\0';
    // The starts ascend, so the last one not above the code wins. 0xD5C5 passes 0xD4D1 and gives
    // Z; 李, 0xC0EE, passes 0xC0AC but not 0xC2E8 and gives L.
    for (const auto& [start, l] : kStarts)
        if (code >= start) letter = l;
    return letter;
}

}  // namespace hr_models
