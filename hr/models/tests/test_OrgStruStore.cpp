// The organisation store: trees built from the server rows and from memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrgFixture.h"
#include "platform/sql/sqldb.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"

namespace test_OrgStruStore {

using namespace hr_models;
using namespace hr_models::test;
using platform::TTreeView;
using Lines = std::vector<std::string>;

namespace {

// Two top units (the first read becomes the root), departments four levels
// deep, a sub-company, two orphans and a unit that names itself as parent,
// in no particular order.
std::vector<OrgRow> Organisation() {
    // Children stand ahead of their parents (D1211 before D121, D12 before R1), so rows cannot be
    // placed in one pass as they arrive. R1 and R2 both have an empty parent and R1 is read first.
    // O1 and O2 name parents that are not in the list, and S names itself, which must not send the
    // build round in a circle.
    return {
        {G("D1211"), G("D121"), "01020101", "出纳组", 4063},
        {G("D12"), G("R1"), "0102", "财务部", 4063},
        {G("O1"), G("missing"), "0901", "孤立部门", 4063},
        {G("R1"), kEmpty, "01", "总公司", 4062},
        {G("S1"), G("S"), "030101", "自指下级", 4063},
        {G("D131"), G("C13"), "010301", "销售部", 4063},
        {G("R2"), kEmpty, "02", "二公司", 4062},
        {G("C13"), G("R1"), "0103", "分公司", 4062},
        {G("O2"), G("gone"), "9", "外派组", 4063},
        {G("D11"), G("R1"), "0101", "办公室", 4063},
        {G("S"), G("S"), "0301", "自指部门", 4063},
        {G("D21"), G("R2"), "0201", "二公司办公室", 4063},
        {G("D121"), G("D12"), "010201", "会计科", 4063},
    };
}

// A line is "(code)name [image]", indented by level, with image 6 for companies and 4 for
// departments. Units reached from the root by their parents come first. The rest go directly below
// the root by length of code, then by code: "9", "02", "0301", "0901". Each brings its own
// children along, so 自指下级 follows 自指部门.
const Lines kWholeTree = {
    "(01)总公司 [6]",
    "  (0101)办公室 [4]",
    "  (0102)财务部 [4]",
    "    (010201)会计科 [4]",
    "      (01020101)出纳组 [4]",
    "  (0103)分公司 [6]",
    "    (010301)销售部 [4]",
    "  (9)外派组 [4]",       // the rest, shortest code first
    "  (02)二公司 [6]",
    "    (0201)二公司办公室 [4]",
    "  (0301)自指部门 [4]",
    "    (030101)自指下级 [4]",
    "  (0901)孤立部门 [4]",
};

// The same tree with the departments left out. The second company stays below the first, because
// its place comes from the whole tree.
const Lines kCompanies = {
    "(01)总公司 [6]",
    "  (0103)分公司 [6]",
    "  (02)二公司 [6]",
};

class OrgStore : public ::testing::Test {
protected:
    // The service answers from hr.org when it is asked, so a test may replace the rows at any
    // point before its first Build.
    void SetUp() override { hr.org = Organisation(); }
    // 6 and 4 are the image numbers for companies and departments that show up in brackets in the
    // expected lines.
    void Build(TTreeView& tree, const std::string& orgGuids = {}, bool withDepts = true) {
        store.CreateOrgStruc(&request, &tree, 6, 4, orgGuids, withDepts, false, 0);
    }

    FakeHrService hr;
    platform::IQELRequest request{platform::hr_jobs::HrServiceID};
    TOrgStruStore store;
};

}  // namespace

TEST_F(OrgStore, TreeFromTheServerFollowsParentsThenPlacesTheRestShortestCodeFirst) {
    TTreeView tree;
    Build(tree);
    EXPECT_EQ(TreeLines(tree), kWholeTree);
    EXPECT_EQ(hr.OrgCalls(), 1);

    // Nodes are found by their full texts from the root down, joined by "/", so the codes in
    // brackets belong to the path.
    const TStdNodeData* d = GetNodeData(tree.FindNode("(01)总公司/(0102)财务部/(010201)会计科"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->NodeGuid, G("D121"));
    EXPECT_EQ(d->ParentGuid, G("D12"));
    EXPECT_EQ(d->StdCode, "010201");
    EXPECT_EQ(d->NodeTypeId, 4063);
    // D121 is the thirteenth row of Organisation(), which is the number its PrntCode carries.
    EXPECT_EQ(d->ExtData.Value(), platform::Variant("|13|")) << "PrntCode as text";
    EXPECT_EQ(d->NodeId, 0);

    // The memory copy: every node in index order with its level, no extra data.
    ASSERT_EQ(store.TreeDataList().size(), kWholeTree.size());
    // The memory copy is a flat list in tree order, so index 4 is the fifth line of kWholeTree.
    // Its level counts from 0 at the root: 总公司 0, 财务部 1, 会计科 2, 出纳组 3. Order and level together
    // are what a later rebuild works from.
    EXPECT_EQ(store.TreeDataList()[4]->StdCode, "01020101");
    EXPECT_EQ(store.TreeDataList()[4]->NodeLevel, 3);
    // Tree nodes carry PrntCode in ExtData, the memory copies do not, so do not expect it on a
    // node that was rebuilt from memory.
    EXPECT_TRUE(store.TreeDataList()[0]->ExtData.IsUnassigned());

    // Names of the loaded units, the root's included.
    EXPECT_EQ(store.GetDeptAlias(G("R1")), "总公司");
    EXPECT_EQ(store.GetDeptAlias(G("D121")), "会计科");
    EXPECT_EQ(store.GetDeptAlias(G("nobody")), "");
    EXPECT_EQ(store.GetDeptAlias("x' OR StdCode <> '"), "") << "the GUID is a value, not part of the expression";
}

TEST_F(OrgStore, LaterTreesComeFromMemoryWithoutARequest) {
    TTreeView first;
    Build(first);
    TTreeView second;
    // The list names one department, yet the whole tree appears, since the list is applied when
    // building from the rows and not from memory. A caller who needs another list must call
    // DisposeTreeDataList first.
    Build(second, "'" + G("D11") + "'");  // the organisation list has no effect on a rebuild
    EXPECT_EQ(TreeLines(second), kWholeTree);
    TTreeView companies;
    Build(companies, {}, false);
    EXPECT_EQ(TreeLines(companies), kCompanies);
    EXPECT_EQ(GetNodeData(companies.GetFirstNode())->NodeLevel, 0);
    // Three trees so far and one request: the first build filled the memory for the other two.
    EXPECT_EQ(hr.OrgCalls(), 1);

    // Without a request the call returns before touching the tree, which keeps the nodes it had,
    // even though the memory could have served it.
    store.CreateOrgStruc(nullptr, &second, 6, 4, {}, true);  // no request: nothing
    EXPECT_EQ(second.Count(), int(kWholeTree.size()));

    // Drops the loaded rows and the memory copy together, so the next Build has to ask the server
    // again and the count rises to 2.
    store.FreeAllDb();  // the organisation changed on the server
    EXPECT_EQ(store.DeptDb(), nullptr);
    TTreeView third;
    Build(third);
    EXPECT_EQ(TreeLines(third), kWholeTree);
    EXPECT_EQ(hr.OrgCalls(), 2);
}

TEST_F(OrgStore, WithoutATopUnitTheDefaultRootHoldsEverything) {
    // No row has an empty parent, so the store makes the root itself. X names that root's GUID as
    // its parent and is placed by it; Y and Z name unknown parents and follow as the rest, "1"
    // before "02" because its code is shorter.
    hr.org = {
        {G("Y"), G("nowhere"), "02", "Y", 4063},
        {G("X1"), G("X"), "0101", "X1", 4063},
        {G("X"), DefaultRootGuid, "01", "X", 4062},
        {G("Z"), G("nowhere2"), "1", "Z", 4062},
    };
    TTreeView tree;
    Build(tree);
    EXPECT_EQ(TreeLines(tree), (Lines{"组织机构 [6]", "  (01)X [6]", "    (0101)X1 [4]", "  (1)Z [6]", "  (02)Y [4]"}));
    const TStdNodeData* root = GetNodeData(tree.GetFirstNode());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->NodeGuid, "{08323578-5E9C-4F10-891C-9B91CAB579E2}");
    EXPECT_EQ(root->StdName, "组织机构");
    EXPECT_EQ(root->ParentGuid, kEmpty);
    // The root made by the store has neither code nor type. Its text therefore shows no brackets
    // in front of the name, and it still gets the company image.
    EXPECT_EQ(root->StdCode, "");
    EXPECT_EQ(root->NodeTypeId, 0);
}

TEST_F(OrgStore, ARootOfAnyTypeShowsTheCompanyImage) {
    // The root's type is that of a department, but being the root outweighs it: it shows image 6
    // while its child of the same type shows 4.
    hr.org = {{G("T"), kEmpty, "01", "顶级部门", 4063}, {G("T1"), G("T"), "0101", "下级", 4063}};
    TTreeView tree;
    Build(tree);
    EXPECT_EQ(TreeLines(tree), (Lines{"(01)顶级部门 [6]", "  (0101)下级 [4]"}));
}

TEST_F(OrgStore, NoOrganisationRowsGiveAnEmptyTreeAndNothingInMemory) {
    hr.found = false;
    TTreeView tree;
    Build(tree);
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_TRUE(store.TreeDataList().empty());
    // After a "not found" answer the dataset exists but is not open. Code using DeptDb() has to
    // check Active() as well as null, and GetDeptAlias answers with an empty text in this state.
    ASSERT_NE(store.DeptDb(), nullptr);
    EXPECT_FALSE(store.DeptDb()->Active());
    EXPECT_EQ(store.GetDeptAlias(G("R1")), "");

    hr.found = true;
    hr.org.clear();  // found, but no row: the default root alone
    // Clears the earlier answer so that the store asks again. This time the rows are found but
    // empty, which gives a root and one record in memory instead of nothing at all.
    store.FreeAllDb();
    Build(tree);
    EXPECT_EQ(TreeLines(tree), (Lines{"组织机构 [6]"}));
    EXPECT_EQ(store.TreeDataList().size(), 1u);
}

TEST_F(OrgStore, TheOrganisationListLimitsTheUnitsUnlessTheInstallationShowsAll) {
    // D12, D131 and the others are missing from the list. A listed unit does not bring its
    // children along: C13 appears without its department.
    const std::string list = "'" + G("R1") + "','" + G("D11") + "','" + G("C13") + "'";
    TTreeView tree;
    Build(tree, list);
    EXPECT_EQ(TreeLines(tree), (Lines{"(01)总公司 [6]", "  (0101)办公室 [4]", "  (0103)分公司 [6]"}));

    // A malformed list is refused before the tree is touched.
    store.DisposeTreeDataList();
    TTreeView other;
    // The four lists have text after a closing quote, an empty item between two commas, a
    // condition in place of a list, and an item with nothing between its quotes. Each must throw
    // with both tree and memory still empty.
    for (const std::string& bad : {"'" + G("R1") + "') or (1=1", "'" + G("R1") + "',,'" + G("D11") + "'",
                                   "'" + G("R1") + "' or 'x'='x'", std::string("''")}) {
        EXPECT_THROW(Build(other, bad), platform::EQELException) << bad;
        EXPECT_EQ(other.Count(), 0) << bad;
        EXPECT_TRUE(store.TreeDataList().empty()) << bad;
    }
    // Each GUID is quoted by the store: bare ones name their units, and
    // nothing in an item can widen the filter.
    Build(other, G("R1") + ", " + G("D11") + " ,'" + G("C13") + "'");
    EXPECT_EQ(TreeLines(other), (Lines{"(01)总公司 [6]", "  (0101)办公室 [4]", "  (0103)分公司 [6]"}));
    store.DisposeTreeDataList();
    TTreeStrucMgr::FreeTreeNodeData(other);
    // The whole text is one item without quotes of its own, so it is compared as a single GUID and
    // matches no unit. The root is kept whatever the list says.
    Build(other, G("R1") + " OR 1=1");
    EXPECT_EQ(TreeLines(other), (Lines{"(01)总公司 [6]"})) << "the root only: no unit has that GUID";
    store.DisposeTreeDataList();
    // The tree has to be emptied along with the memory copy; otherwise the next build would start
    // with old nodes still in it.
    TTreeStrucMgr::FreeTreeNodeData(other);

    {
        // The setting holds inside this block alone. While it is on, the same list that gave three
        // lines above has no effect.
        platform::testing::TTestSession session({{HrOrgListFilterOffFlag, "1"}});
        store.DisposeTreeDataList();
        TTreeStrucMgr::FreeTreeNodeData(tree);
        Build(tree, list);
    }
    EXPECT_EQ(TreeLines(tree), kWholeTree);
    EXPECT_EQ(hr.OrgCalls(), 1) << "the rows were loaded once";
}

TEST_F(OrgStore, ACompanyPickerFirstLeavesTheWholeOrganisationInMemory) {
    TTreeView picker;
    // The departments are left out of the picker, not out of the memory copy. If the copy held
    // just what was shown, the full tree below would lack its departments or need a second
    // request.
    Build(picker, {}, false);
    EXPECT_EQ(TreeLines(picker), kCompanies);
    TTreeView file;
    Build(file);
    EXPECT_EQ(TreeLines(file), kWholeTree);
    EXPECT_EQ(hr.OrgCalls(), 1);
}

TEST_F(OrgStore, ServerFailuresAndBadRowsLeaveTheStoreEmpty) {
    hr.service.Fail<platform::hr_jobs::TQueryOrgJob>(platform::hr_jobs::jm_QueryOrg_Load, "人事服务不可用。");
    TTreeView tree;
    EXPECT_THROW(Build(tree), platform::EQELException);
    // A failed load leaves no dataset behind, so the next Build asks again and does not take the
    // failure for an empty organisation.
    EXPECT_EQ(store.DeptDb(), nullptr);
    EXPECT_EQ(tree.Count(), 0);

    // Replaces the failure set above by an answer that reports success but lacks one column. No
    // row is added, so it is the columns that are checked and not the values.
    hr.service.Answer<platform::hr_jobs::TQueryOrgJob>(platform::hr_jobs::jm_QueryOrg_Load,
                                                       [](platform::hr_jobs::TQueryOrgJob& job) {
                                                           job.Data.Found = true;
                                                           auto& rs = job.AddRecordSet();
                                                           rs.AddField("OrgGuid", platform::dtGuidText, 38);
                                                           rs.AddField("OrgParent", platform::dtGuidText, 38);
                                                           rs.AddField("StdCode", platform::dtString, 30);
                                                           rs.AddField("StdName", platform::dtString, 60);
                                                           rs.AddField("NodeTypeId", platform::dtSmallInt, 2);
                                                       });
    try {
        Build(tree);
        FAIL() << "rows without PrntCode are refused";
    } catch (const platform::EQELException& e) {
        // The message has to name the missing column, so that whoever reads it knows what the
        // server left out.
        EXPECT_NE(std::string(e.what()).find("PrntCode"), std::string::npos) << e.what();
    }
    EXPECT_EQ(store.DeptDb(), nullptr);
    EXPECT_TRUE(store.TreeDataList().empty());
}

TEST_F(OrgStore, MemoryRebuildPlacesRecordsByLevelAndSkipsTooDeepOnes) {
    HandTree hand;
    auto node = [&](platform::TTreeNode* parent, const char* code, int16_t type) -> platform::TTreeNode& {
        return hand.Add(parent, code, type);
    };
    auto& a = node(nullptr, "A", 4062);
    auto& b = node(&a, "B", 4063);
    // C is a company at level 2 whose parent is a department, the case where leaving departments
    // out tears a hole in the levels.
    node(&b, "C", 4062);  // a company below a department
    auto& d = node(&a, "D", 4062);
    node(&d, "E", 4063);
    hand.tree.AddChild(&a, "no data");  // left out with what is below it
    node(nullptr, "F", 4062);
    store.SaveOrgStrucToRam(hand.tree);
    // Six records for A to F; the node without data is not counted.
    ASSERT_EQ(store.TreeDataList().size(), 6u);

    TTreeView all;
    store.CreateOrgStrucFromRam(&all, 6, 4, {}, true);
    EXPECT_EQ(TreeLines(all), (Lines{"(A)A [6]", "  (B)B [4]", "    (C)C [6]", "  (D)D [6]", "    (E)E [4]", "(F)F [6]"}));
    TTreeView companies;
    store.CreateOrgStrucFromRam(&companies, 6, 4, {}, false);
    // B is passed over, so C at level 2 finds nothing placed at level 1 and is skipped as too
    // deep. D at level 1 fits below A again, and F at level 0 starts a second top node.
    EXPECT_EQ(TreeLines(companies), (Lines{"(A)A [6]", "  (D)D [6]", "(F)F [6]"}));
    EXPECT_EQ(hr.OrgCalls(), 0);
}

TEST(OrgStoreFieldTypes, PlatformDataTypesMapToDatasetKinds) {
    // The position is the platform's number for the data type, so the order of this table is what
    // is being tested. Numbers 4 and 5 both give an integer, and 12 is the last known one; numbers
    // on either side of the range give ftUnknown without an exception.
    const platform::TFieldType expected[] = {
        platform::ftBoolean, platform::ftFixedChar, platform::ftBytes,    platform::ftSmallint, platform::ftInteger,
        platform::ftInteger, platform::ftDateTime,  platform::ftFloat,    platform::ftCurrency, platform::ftGuid,
        platform::ftString,  platform::ftMemo,      platform::ftBlob,
    };
    for (int t = 0; t <= 12; ++t) EXPECT_EQ(TOrgStruStore::GetFieldType(t), expected[t]) << t;
    EXPECT_EQ(TOrgStruStore::GetFieldType(13), platform::ftUnknown);
    EXPECT_EQ(TOrgStruStore::GetFieldType(-1), platform::ftUnknown);
}

}  // namespace test_OrgStruStore
