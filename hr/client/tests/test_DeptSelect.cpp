// The department picker: its refusals (the unit being moved and its
// descendants, a department outside the company, a company where a
// department is wanted), the answer of one node and of several, cancelling.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HrOrgFixture.h"
#include "K8_Frame_DeptSelect.h"
#include "platform/screens/framemgr.h"

namespace test_DeptSelect {

using namespace hr_client;
using namespace hr_client::test;

namespace {

struct PickFixture : THrOrgFixture {
    // Opens the picker, lets act work on it and answers the modal result.
    int Pick(hr_models::THrFilterDeptSelect& pick, std::function<void(TK8HrDeptSelectFrame&)> act) {
        // The expectation comes before OpenFrame because the modal call runs the handler and
        // returns after the dialog has closed. That also keeps the reference to act valid while it
        // is used.
        session.User().ExpectModalFrame(TK8HrDeptSelectFrame::K8ClassID, [&](platform::TQELClientBaseFrame& f) {
            act(dynamic_cast<TK8HrDeptSelectFrame&>(f));
        });
        // pick carries the question in and the answer out, so callers read its Data after this
        // call.
        const int result = platform::GetUIMgr().OpenFrame(&dm, platform::omModal, TK8HrDeptSelectFrame::K8ClassID, &pick);
        session.User().Verify();
        return result;
    }
};

}  // namespace

TEST(DeptSelect, RefusalsComeInTheirOrder) {
    // One row per rule, with accepted rows as counterparts. Rows 3 and 4 differ in pickOption
    // alone, which lifts the company restriction; rows 6 and 7 differ in deptOnly alone, which
    // refuses the company 02.
    struct Case {
        const char* node;
        // The two lists are built differently: own joins its GUIDs without a separator, friends
        // puts a comma before each GUID.
        std::string own, friends;
        bool pickOption, deptOnly;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"(0101)人事科", std::string(kDept0101) + kDept010101, "", false, false, "该机构不能指定为目标机构！"},
        {"(010101)档案组", std::string(kDept0101) + kDept010101, "", false, false, "该机构不能指定为目标机构！"},
        {"(0201)业务科", "", std::string(",") + kDept0101 + "," + kDept0102, false, false, "只能在公司内部进行部门调整！"},
        {"(0201)业务科", "", std::string(",") + kDept0101 + "," + kDept0102, true, false, nullptr},
        {"(0102)财务科", "", std::string(",") + kDept0101 + "," + kDept0102, false, true, nullptr},
        {"(02)分公司", "", "", false, true, "所选择机构必须为部门！"},
        {"(02)分公司", "", "", false, false, nullptr},
    };
    for (const auto& c : cases) {
        // A new fixture and a new filter for each row, so no selection or answer is carried from
        // one case to the next.
        PickFixture f;
        hr_models::THrFilterDeptSelect pick;
        pick.Data.NodeType = 4063;
        pick.Data.OwnGuids = c.own;
        pick.Data.FriendGuids = c.friends;
        pick.Data.PickOption = c.pickOption;
        pick.Data.DeptOnly = c.deptOnly;
        const int result = f.Pick(pick, [&](TK8HrDeptSelectFrame& dlg) {
            dlg.Select("tvOrg", c.node);
            // A refusal leaves the picker open, so a refused case must also press 取消 to end the
            // modal call. That is why its result is 2, while an accepted case closes with 1.
            if (c.message) f.session.User().ExpectHint(c.message);
            dlg.Execute("确定");
            if (c.message) dlg.Execute("取消");
        });
        EXPECT_EQ(result, c.message ? 2 : 1) << c.node;
        EXPECT_EQ(pick.Data.Selected, c.message == nullptr) << c.node;
    }
}

TEST(DeptSelect, OneNodeAnswersItsNameCodeTypeAndCompany) {
    PickFixture f;
    hr_models::THrFilterDeptSelect pick;
    pick.Data.NodeType = 4063;
    ASSERT_EQ(f.Pick(pick, [](TK8HrDeptSelectFrame& dlg) {
        EXPECT_EQ(dlg.Caption(), "机构选择");
        dlg.Select("tvOrg", "(0201)业务科");
        dlg.Execute("确定");
    }), 1);
    EXPECT_EQ(pick.Data.PickedGuid, kDept0201);
    EXPECT_EQ(pick.Data.PickedName, "业务科");
    EXPECT_EQ(pick.Data.PickedCode, "0201");
    // NodeType is both question and answer: it was set before the call and now tells the type of
    // the picked node.
    EXPECT_EQ(pick.Data.NodeType, 4063);
    EXPECT_EQ(pick.Data.PickedCorpGuid, kCorp02);
    EXPECT_EQ(pick.UIContext(), &f.session.Context());

    // Cancelling afterwards clears the answer.
    ASSERT_EQ(f.Pick(pick, [](TK8HrDeptSelectFrame& dlg) { dlg.Execute("取消"); }), 2);
    // The same filter still held kDept0201 from the first call, so these checks show that
    // cancelling empties the old answer and does not just leave it alone.
    EXPECT_FALSE(pick.Data.Selected);
    EXPECT_EQ(pick.Data.PickedGuid, "");
}

TEST(DeptSelect, SeveralNodesAnswerTheQuotedListOnly) {
    PickFixture f;
    hr_models::THrFilterDeptSelect pick;
    pick.Data.NodeType = 4063;
    pick.Data.MultiSelect = true;
    ASSERT_EQ(f.Pick(pick, [](TK8HrDeptSelectFrame& dlg) {
        // Marking and selecting both count towards the answer. 0102 is marked first, yet the list
        // expected below starts with 0101, so it does not follow the order of the clicks.
        dlg.MarkNode(dlg.tvOrg.FindNode("(0102)财务科"));
        dlg.Select("tvOrg", "(0101)人事科");
        dlg.Execute("确定");
    }), 1);
    EXPECT_EQ(pick.Data.PickedGuid, std::string("'") + kDept0101 + "','" + kDept0102 + "'");
    // Name and code describe a single node and stay empty for several. The company is still
    // answered; both departments belong to kCorp01.
    EXPECT_EQ(pick.Data.PickedName, "");
    EXPECT_EQ(pick.Data.PickedCode, "");
    EXPECT_EQ(pick.Data.NodeType, 4063);
    EXPECT_EQ(pick.Data.PickedCorpGuid, kCorp01);
}

TEST(DeptSelect, CompaniesAloneUnlessDepartmentsAreAsked) {
    PickFixture f;
    hr_models::THrFilterDeptSelect pick;
    // With 4062 the tree holds companies without departments; the tests above use 4063 and find
    // departments in it. The absence of 0101 is checked together with the presence of 02, since an
    // empty tree would pass the first check alone.
    pick.Data.NodeType = 4062;
    f.Pick(pick, [](TK8HrDeptSelectFrame& dlg) {
        EXPECT_EQ(dlg.tvOrg.FindNode("(0101)人事科"), nullptr);
        EXPECT_NE(dlg.tvOrg.FindNode("(02)分公司"), nullptr);
        dlg.Execute("取消");
    });
}

}  // namespace test_DeptSelect
