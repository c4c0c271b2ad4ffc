// Tree walks, employee lists and grids, the locators and the pinyin letter.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "OrgFixture.h"

namespace test_TreeWalksAndLists {

using namespace hr_models;
using namespace hr_models::test;
using platform::TTreeNode;
using platform::TTreeView;
using platform::Variant;
namespace hj = platform::hr_jobs;

namespace {

// Node types of companies and departments, the same numbers the organisation rows use.
constexpr int16_t kCorp = 4062;
constexpr int16_t kDept = 4063;

// The five texts stand in the order of the service's first five columns, and Order feeds the
// sixth, EmpOrderInDept.
struct Employee {
    std::string Corp, Guid, Dept, Name, DeptGuid;
    double Order;
};

// Answers TQueryEmpJob with the employees of the departments named in
// DeptGuids (quoted or not), with `extra` columns after the five fixed ones.
class EmployeeService {
public:
    // The answer captures this and reads staff and columns anew for each request, so a test can
    // change them between two calls. For the same reason the object must stay where it is while
    // the service can still be asked.
    explicit EmployeeService(platform::TFakeService& service) {
        service.Answer<hj::TQueryEmpJob>(hj::jm_QueryEmp_Load, [this](hj::TQueryEmpJob& job) {
            auto& rs = job.AddRecordSet();
            const char* names[] = {"CorpName", "EmpGuid", "DeptName", "EmpName", "DeptGuid"};
            // With fewer than five columns the last names are cut off, which lets a test send an
            // incomplete answer.
            for (int i = 0; i < columns && i < 5; ++i) rs.AddField(names[i], platform::dtString, 60);
            if (columns > 5) rs.AddField("EmpOrderInDept", platform::dtFloat);
            for (const Employee& e : staff) {
                // A plain text search does for quoted and bare lists alike. The closing brace
                // belongs to the GUID, so {G-D12} is not found inside {G-D121}.
                if (job.Data.DeptGuids.find(e.DeptGuid) == std::string::npos) continue;
                std::vector<Variant> row = {Variant(e.Corp), Variant(e.Guid), Variant(e.Dept), Variant(e.Name),
                                            Variant(e.DeptGuid), Variant(e.Order)};
                // Cuts the row to the number of fields added above, so that rows and columns agree
                // for 4 and 5 columns too.
                row.resize(size_t(columns));
                rs.AppendRow(row);
            }
        });
    }
    // Two employees in D12 and one in D11, so the tests can tell the departments apart by count.
    // The order 2.5 is not a whole number and would show any rounding on its way into the list.
    std::vector<Employee> staff = {
        {"总公司", G("E1"), "财务部", "张三", G("D12"), 1.0},
        {"总公司", G("E2"), "财务部", "李四", G("D12"), 2.5},
        {"总公司", G("E3"), "办公室", "王五", G("D11"), 1.0},
    };
    int columns = 6;
};

class HrLists : public ::testing::Test {
protected:
    void SetUp() override {
        // Company R1 with departments D11, D12 (D121 below it) and company C13.
        auto& r1 = hand.Add(nullptr, "R1", kCorp);
        hand.Add(&r1, "D11", kDept);
        auto& d12 = hand.Add(&r1, "D12", kDept);
        hand.Add(&d12, "D121", kDept);
        auto& c13 = hand.Add(&r1, "C13", kCorp);
        hand.Add(&c13, "D131", kDept);
    }
    // Gives the first node with this text in tree order, or nullptr if there is none. Texts added
    // twice, as D12 is in one test, need the reference that Add returns.
    TTreeNode* Node(const std::string& name) const {
        for (TTreeNode* n : hand.tree.AllNodes())
            if (n->Text == name) return n;
        return nullptr;
    }

    HandTree hand;
    FakeHrService hr;
    EmployeeService employees{hr.service};
    platform::IQELRequest request{hj::HrServiceID};
};

}  // namespace

TEST_F(HrLists, NodeIdStringListsTheNodeAndItsDescendantsQuoted) {
    // The node comes first and its descendants follow in tree order, each quoted, with no comma at
    // either end.
    EXPECT_EQ(TTreeStrucMgr::GetNodeIdString(Node("D12")), "'" + G("D12") + "','" + G("D121") + "'");
    EXPECT_EQ(TTreeStrucMgr::GetNodeIdString(Node("D131")), "'" + G("D131") + "'");
    EXPECT_EQ(TTreeStrucMgr::GetNodeIdString(Node("R1")),
              "'{G-R1}','{G-D11}','{G-D12}','{G-D121}','{G-C13}','{G-D131}'");
}

TEST_F(HrLists, JuniorDepartmentsLeaveCompaniesOut) {
    // A company among the children is passed over, and the departments after
    // it are still collected.
    EXPECT_EQ(TTreeStrucMgr::GetJuniorDeptGuids(Node("R1")), "'{G-D11}','{G-D12}','{G-D121}'");
    auto& extra = hand.Add(Node("R1"), "D14", kDept);
    (void)extra;
    EXPECT_EQ(TTreeStrucMgr::GetJuniorDeptGuids(Node("R1")), "'{G-D11}','{G-D12}','{G-D121}','{G-D14}'");
    // Having no departments below and having no node at all both give an empty text. Callers
    // putting the result into a condition have to allow for that.
    EXPECT_EQ(TTreeStrucMgr::GetJuniorDeptGuids(Node("D121")), "");
    EXPECT_EQ(TTreeStrucMgr::GetJuniorDeptGuids(nullptr), "");

    // A company first, then two departments: no leading comma.
    HandTree t;
    auto& p = t.Add(nullptr, "P", kCorp);
    t.Add(&p, "Q", kCorp);
    t.Add(&p, "d1", kDept);
    t.Add(&p, "d2", kDept);
    EXPECT_EQ(TTreeStrucMgr::GetJuniorDeptGuids(&p), "'{G-d1}','{G-d2}'");
}

TEST_F(HrLists, FriendsAreTheDepartmentsOfTheNodesCompany) {
    // Unlike the two lists above, this one is unquoted and begins with a comma, and it includes
    // the department asked about. A reader can therefore look for "," plus a GUID at any position.
    EXPECT_EQ(TTreeStrucMgr::GetFriendGuids(Node("D121")), ",{G-D11},{G-D12},{G-D121}");
    EXPECT_EQ(TTreeStrucMgr::GetFriendGuids(Node("D131")), ",{G-D131}");
    EXPECT_EQ(TTreeStrucMgr::GetFriendGuids(Node("C13")), ",{G-D11},{G-D12},{G-D121}") << "a company answers its superior's";

    EXPECT_EQ(TTreeStrucMgr::GetParentCorpNode(Node("D121")), Node("R1"));
    EXPECT_EQ(TTreeStrucMgr::GetParentCorpNode(Node("D131")), Node("C13"));
    // The search starts above the node, so a company does not find itself; that is why C13 gets
    // the departments of R1 just above. With nothing higher up, R1 answers itself and not null.
    EXPECT_EQ(TTreeStrucMgr::GetParentCorpNode(Node("C13")), Node("R1"));
    EXPECT_EQ(TTreeStrucMgr::GetParentCorpNode(Node("R1")), Node("R1"));
}

TEST_F(HrLists, ParentNodeIsTheLastOfItsTypeAndGuid) {
    auto& again = hand.Add(nullptr, "D12", kDept);  // the same GUID once more, later in the tree
    // The search runs on to the end of the tree and keeps the last match, so the later D12 wins
    // over the one below R1. Type and GUID must both agree: D12 asked for as a company gives
    // nullptr.
    EXPECT_EQ(TTreeStrucMgr::GetParentNode(hand.tree, kDept, G("D12")), &again);
    EXPECT_EQ(TTreeStrucMgr::GetParentNode(hand.tree, kCorp, G("D12")), nullptr);
    EXPECT_EQ(TTreeStrucMgr::GetParentNode(hand.tree, kCorp, G("C13")), Node("C13"));
}

TEST_F(HrLists, LocateDepartmentHitsAndMisses) {
    TTreeView& tree = hand.tree;
    TFinderMgr::LocateDepartment(G("D121"), tree);
    EXPECT_EQ(tree.Selected(), Node("D121"));
    TFinderMgr::LocateDepartment(G("nobody"), tree);
    // A miss keeps the selection and does not clear it. D121 stays selected through an unknown
    // GUID, an empty one and the root's, so a caller cannot take "something is selected" for a
    // hit.
    EXPECT_EQ(tree.Selected(), Node("D121"));
    TFinderMgr::LocateDepartment("", tree);
    EXPECT_EQ(tree.Selected(), Node("D121"));
    TFinderMgr::LocateDepartment(G("R1"), tree);  // the first node is never matched
    EXPECT_EQ(tree.Selected(), Node("D121"));
    TFinderMgr::LocateDepartment(G("C13"), tree);
    EXPECT_EQ(tree.Selected(), Node("C13"));
}

TEST_F(HrLists, EmployeeListWithoutCompanyCarriesItsRowInTheItemData) {
    platform::TListView list;
    // The second to last argument leaves the company out. The caption is then the department and
    // the name is the one sub-item; with the company, as further down, the caption is the company
    // and department and name follow.
    TListStrucMgr::CreateEmployeeList(&request, list, TTreeStrucMgr::GetNodeIdString(Node("D12")),
                                      "Hr_EmpType.StdCode Like '01%'", "EmpOrderInDept", false, true);
    const auto& sent = hr.service.LastSent<hj::TQueryEmpJob>(hj::jm_QueryEmp_Load);
    // The department list, the condition and the order field reach the job word for word.
    EXPECT_EQ(sent.Data.DeptGuids, "'{G-D12}','{G-D121}'");
    EXPECT_EQ(sent.Data.EmpCondition, "Hr_EmpType.StdCode Like '01%'");
    EXPECT_EQ(sent.Data.OrderField, "EmpOrderInDept");
    EXPECT_TRUE(sent.Data.DeptFlag);

    ASSERT_EQ(list.Items.size(), 2u);
    EXPECT_EQ(list.Items[1].Caption, "财务部");
    EXPECT_EQ(list.Items[1].SubItems, (std::vector<std::string>{"李四"}));
    const TStdNodeData* d = GetItemData(list.Items[1]);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->NodeGuid, G("E2"));
    EXPECT_EQ(d->StdName, "李四");
    EXPECT_EQ(d->ParentGuid, G("D12"));
    ASSERT_TRUE(d->ExtData.IsArray());
    // The array keeps the column numbers of the answer: columns 0 to 4 go into fields of their
    // own, so the array starts at 5. With six columns both bounds are 5, and element 6 throws.
    EXPECT_EQ(d->ExtData.LowBound(), 5);
    EXPECT_EQ(d->ExtData.HighBound(), 5);
    EXPECT_EQ(d->ExtData.Element(5), Variant(2.5));
    EXPECT_THROW(d->ExtData.Element(6), platform::EQELException);

    // An answer without employees leaves the list as it was.
    TListStrucMgr::CreateEmployeeList(&request, list, "'" + G("nobody") + "'", "", "", false, true);
    EXPECT_EQ(list.Items.size(), 2u);
    // Another department replaces the items.
    TListStrucMgr::CreateEmployeeList(&request, list, "'" + G("D11") + "'", "", "", true, true);
    ASSERT_EQ(list.Items.size(), 1u);
    EXPECT_EQ(list.Items[0].Caption, "总公司");
    EXPECT_EQ(list.Items[0].SubItems, (std::vector<std::string>{"办公室", "王五"}));

    const int calls = hr.service.Calls<hj::TQueryEmpJob>();
    TListStrucMgr::CreateEmployeeList(nullptr, list, "'" + G("D12") + "'", "", "", false, true);
    // Without a request nothing is sent and the list keeps the item from the call before.
    EXPECT_EQ(hr.service.Calls<hj::TQueryEmpJob>(), calls);
    EXPECT_EQ(list.Items.size(), 1u);
}

TEST_F(HrLists, FiveColumnsLeaveExtraDataUnassignedAndFewerAreRefused) {
    platform::TListView list;
    employees.columns = 5;
    TListStrucMgr::CreateEmployeeList(&request, list, "'" + G("D11") + "'", "", "", false, true);
    ASSERT_EQ(list.Items.size(), 1u);
    // With no sixth column ExtData is left unassigned and is not an empty array, so test for that
    // before reading its bounds.
    EXPECT_TRUE(GetItemData(list.Items[0])->ExtData.IsUnassigned());

    employees.columns = 4;
    // The fifth column, DeptGuid, is missing. The answer is refused before the old items are
    // removed, so the user does not lose the list to a bad answer.
    EXPECT_THROW(TListStrucMgr::CreateEmployeeList(&request, list, "'" + G("D12") + "'", "", "", false, true),
                 platform::EQELException);
    EXPECT_EQ(list.Items.size(), 1u) << "the list stays as it was";

    TListStrucMgr::FreeListData(list);
    EXPECT_TRUE(list.Items.empty());
}

TEST_F(HrLists, EmployeeGridHasItsHeaderAndOneRowPerEmployee) {
    platform::TK8GridView grid;
    // Three visible columns share 310 here and two share 211 below; both come out at 100, with the
    // remaining pixels left over.
    grid.SetBounds(0, 0, 310, 200);
    TListStrucMgr::InitGridTitle(grid, true);
    EXPECT_EQ(grid.ColCount(), 6);
    // Row 0 is hidden, row 1 holds the titles, and employees start at row 2, which is already
    // there and empty. Columns 0 to 2 are hidden too; 1 and 2 keep the GUIDs of employee and
    // department for code that needs them.
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_FALSE(grid.RowVisible(0));
    for (int c : {0, 1, 2}) EXPECT_FALSE(grid.Columns(c).Visible) << c;
    for (int c : {3, 4, 5}) {
        EXPECT_TRUE(grid.Columns(c).Visible) << c;
        EXPECT_EQ(grid.Columns(c).Width, 100) << c;
        EXPECT_EQ(grid.Cell(c, 1).Color, platform::clBtnFace) << c;
    }
    EXPECT_EQ(grid.Cells(1, 1), "员工Guid");
    EXPECT_EQ(grid.Cells(5, 1), "姓名");

    TListStrucMgr::CreateEmployeeList(&request, grid, "'" + G("D12") + "'", "", "", true, true);
    // Two rows on top plus two employees make 4, so the second employee, 李四, is in row 3.
    ASSERT_EQ(grid.RowCount(), 4);
    const std::vector<std::string> row3 = {grid.Cells(1, 3), grid.Cells(2, 3), grid.Cells(3, 3), grid.Cells(4, 3),
                                           grid.Cells(5, 3)};
    EXPECT_EQ(row3, (std::vector<std::string>{G("E2"), G("D12"), "总公司", "财务部", "李四"}));

    // An empty answer leaves the grid as it was.
    TListStrucMgr::CreateEmployeeList(&request, grid, "'" + G("nobody") + "'", "", "", true, true);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cells(5, 2), "张三");

    platform::TK8GridView narrow;
    narrow.SetBounds(0, 0, 211, 100);
    TListStrucMgr::InitGridTitle(narrow, false);
    // Without the company there is one column less: the department moves from column 4 to 3 and
    // the name from 5 to 4. Code reading cells has to know which way the grid was set up.
    EXPECT_EQ(narrow.ColCount(), 5);
    EXPECT_EQ(narrow.Columns(3).Width, 100);
    EXPECT_EQ(narrow.Cells(3, 1), "部门");
    TListStrucMgr::CreateEmployeeList(&request, narrow, "'" + G("D11") + "'", "", "", false, true);
    EXPECT_EQ((std::vector<std::string>{narrow.Cells(1, 2), narrow.Cells(2, 2), narrow.Cells(3, 2), narrow.Cells(4, 2)}),
              (std::vector<std::string>{G("E3"), G("D11"), "办公室", "王五"}));
}

TEST_F(HrLists, LocateEmployeeSelectsTheDepartmentAndTheEmployee) {
    platform::TListView list;
    // Selects the department in the tree, loads its employees, then picks the item with the
    // employee's GUID; 李四 is the second, so the index is 1. The department goes out as one bare
    // GUID without its sub-departments, unlike the quoted list from GetNodeIdString.
    TFinderMgr::LocateEmployee(&request, G("D12"), G("E2"), hand.tree, list, "Hr_EmpType.StdCode Like '01%'",
                               "EmpOrderInDept");
    EXPECT_EQ(hand.tree.Selected(), Node("D12"));
    ASSERT_EQ(list.Items.size(), 2u);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(hr.service.LastSent<hj::TQueryEmpJob>(hj::jm_QueryEmp_Load).Data.DeptGuids, G("D12"));

    // An employee not in the department: the list is filled, no item is chosen.
    list.SetItemIndex(-1);
    TFinderMgr::LocateEmployee(&request, G("D12"), G("E3"), hand.tree, list, "", "EmpOrderInDept");
    EXPECT_EQ(list.ItemIndex(), -1);

    // A department not in the tree, or no employee: nothing happens.
    const int calls = hr.service.Calls<hj::TQueryEmpJob>();
    // Both calls return before a request is sent. The second names a department that does exist,
    // yet the selection stays on D12, so the employee is checked before the tree is touched.
    TFinderMgr::LocateEmployee(&request, G("nobody"), G("E1"), hand.tree, list, "", "");
    TFinderMgr::LocateEmployee(&request, G("D11"), "", hand.tree, list, "", "");
    EXPECT_EQ(hr.service.Calls<hj::TQueryEmpJob>(), calls);
    EXPECT_EQ(hand.tree.Selected(), Node("D12"));
}

TEST_F(HrLists, FreeTreeNodeDataEmptiesTheTree) {
    TTreeStrucMgr::FreeTreeNodeData(hand.tree);
    EXPECT_EQ(hand.tree.Count(), 0);
    // Asking a null node for its data is allowed and gives nullptr, so results of a search can be
    // passed on unchecked.
    EXPECT_EQ(GetNodeData(nullptr), nullptr);
}

TEST(HrPinyin, IndexLetterOfTheFirstCharacter) {
    // Chinese characters give the first letter of their pinyin, Latin letters their capital, and
    // digits themselves; later characters do not count, so "1号" gives '1'. An empty text, the
    // rarer character 亍 and the accented é all give '\0', which callers must treat as no letter.
    const std::pair<const char*, char> cases[] = {
        {"张三", 'Z'}, {"李四", 'L'}, {"王五", 'W'}, {"啊", 'A'},  {"座", 'Z'}, {"欧阳", 'O'},
        {"陈", 'C'},   {"sun", 'S'}, {"Li", 'L'},   {"1号", '1'}, {"", '\0'}, {"亍", '\0'},  // second-level
        {"é", '\0'},
    };
    for (const auto& [text, letter] : cases) EXPECT_EQ(TComFunc::GetPYIndexChar(text), letter) << text;
}

}  // namespace test_TreeWalksAndLists
