// Moving employees to another wage category.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Frame_GzLbChange.h"
#include "platform/screens/framemgr.h"

namespace test_GzLbChange {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;

namespace {

// Category 3 (离休人员) has the items of category 1 in the same order;
// 临时人员 (2) has others. 张三 and 李四 of category 1 have salary rows and sums.
struct TGzChangeFixture : TGzFixture {
    int afterChange = 0;
    TGzChangeFixture() {
        // Runs before Dm(), so the data module is set up with category 3 present. The items are
        // copied with RwID + 100, so row 101 is the copy of item 1. 王五 gets no salary rows, and
        // row 13 lies in December 2025, outside the current period.
        session.Database()->ExecScript(
            "insert into Gz_GzLB (RwID, StdCode, StdName, GzYear, GzPeriod, PeriodCount) values "
            "(3, '003', '离休人员', 2026, 3, 12);"
            "insert into Gz_FieldSet (RwID, GzLbID, FieldName, FieldCaption, DataType, ColumnID, IsStart, IsVisible, "
            "IsLocked, OrderNo) select RwID + 100, 3, FieldName, FieldCaption, DataType, ColumnID, IsStart, IsVisible, "
            "IsLocked, OrderNo from Gz_FieldSet where GzLbID = 1;"
            "insert into Gz_EmployeeInfo (RwID, GzLbID, EmployeeCode, EmployeeName) values (3, 1, '0003', '王五');"
            "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, F1) values "
            "(11, 1, 1, 2026, 3, 3000), (12, 1, 2, 2026, 3, 4000), (13, 1, 1, 2025, 12, 2800);"
            "insert into Gz_SalarySum (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, F1) values "
            "(21, 1, 1, 2026, 3, 3000), (22, 1, 2, 2026, 3, 4000);");
        Dm();
    }
    // Opens the dialog for the employees and acts on it; answers the modal result.
    int Open(std::vector<std::string> ids, const std::function<void(TGzLbChangeFrame&)>& act) {
        // List1 and List2 run in parallel: entry i holds the row identifier in the first and the
        // text to show in the second, for example "1" and "0001 某人". The atom is a local that
        // outlives the modal call, which receives its address.
        TGzLbChangeAtom atom;
        for (const auto& id : ids) {
            atom.List1.push_back(id);
            atom.List2.push_back("000" + id + " 某人");
        }
        session.User().ExpectModalFrame(TGzLbChangeFrame::K8ClassID, [&](platform::TQELClientBaseFrame& dlg) {
            act(dynamic_cast<TGzLbChangeFrame&>(dlg));
        });
        return platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TGzLbChangeFrame::K8ClassID, &atom);
    }
    // The table name is joined into the text, as SQL cannot bind it, so table must be a literal
    // from the test; rwid is bound.
    int Category(const char* table, int rwid) const {
        return session.Database()
            ->QueryValue(std::string("select GzLbID from ") + table + " where RwID = ?", {rwid})
            .AsInteger();
    }
};

}  // namespace

TEST(GzLbChange, SameItemsMoveTheEmployeesWithAllTheirSalaryData) {
    TGzChangeFixture f;
    const int result = f.Open({"1", "2", "3"}, [](TGzLbChangeFrame& dlg) {
        EXPECT_EQ(dlg.LblCurrentName.Caption(), "在职人员");
        EXPECT_EQ(dlg.LstEmployees.Items.size(), 3u);
        dlg.Select("CmbGzLb", "离休人员");
        dlg.Execute("确定");
    });
    EXPECT_EQ(result, platform::mrOk);
    // One text for the three employees: nine statements.
    ASSERT_EQ(f.service.Calls<pj::TGzGzLbChangeJob>(), 1);
    const std::string& text = f.service.LastSent<pj::TGzGzLbChangeJob>(pj::jm_GzGzLbChange).Data.SqlText;
    // A search from the end that may start no later than position 0 can match only at the
    // beginning, so this checks the prefix. Each employee takes three statements in a fixed order:
    // the employee, the detail rows, the sums. The trailing update belongs to the next employee.
    EXPECT_EQ(text.rfind(" update Gz_EmployeeInfo set GzLbID= 3 where RwId=1 update Gz_salarydetail set GzLbId=3 "
                         "where EmployeeID=1 update Gz_salarySum set GzLbId=3 where EmployeeID=1 update",
                         0),
              0u);
    size_t statements = 0;
    // Each statement starts with a blank and update, so counting that word between blanks counts
    // the statements: three employees times three gives nine. The two update statements for 王五
    // match no rows and are sent all the same.
    for (size_t at = text.find(" update "); at != std::string::npos; at = text.find(" update ", at + 1)) ++statements;
    EXPECT_EQ(statements, 9u);
    for (int rwid : {1, 2, 3}) EXPECT_EQ(f.Category("Gz_EmployeeInfo", rwid), 3);
    // The statements name only the employee and no period, so the row of December 2025 moves along
    // with those of March 2026.
    for (int rwid : {11, 12, 13}) EXPECT_EQ(f.Category("Gz_SalaryDetail", rwid), 3);  // every period
    EXPECT_EQ(f.Category("Gz_SalarySum", 22), 3);
    f.session.User().Verify();
}

TEST(GzLbChange, DifferentItemsMoveOnlyTheEmployeesAfterTheQuestion) {
    TGzChangeFixture f;
    // Items that differ only in their order count as different.
    f.session.Database()->Execute("update Gz_FieldSet set OrderNo = 9 where RwID = 101");
    int result = f.Open({"1"}, [&](TGzLbChangeFrame& dlg) {
        dlg.Select("CmbGzLb", "离休人员");
        // The question has to be expected after the category is chosen and before 确定, which asks
        // it while comparing the items.
        f.session.User().ExpectAsk("这两个工资类别的工资项目不一致，您确实要转吗？", false);
        dlg.Execute("确定");
        EXPECT_EQ(dlg.GetModalResult(), platform::mrNone);  // stays open, nothing sent
        dlg.Execute("取消");
    });
    EXPECT_EQ(result, platform::mrCancel);
    // Checked before the second dialog opens, because the calls add up over the whole test.
    EXPECT_EQ(f.service.Calls<pj::TGzGzLbChangeJob>(), 0);

    result = f.Open({"1"}, [&](TGzLbChangeFrame& dlg) {
        dlg.Select("CmbGzLb", "临时人员");
        f.session.User().ExpectAsk("这两个工资类别的工资项目不一致，您确实要转吗？", true);
        dlg.Execute("确定");
        // False means that the salary data does not go along. This is why the text sent below
        // holds only the employee statement.
        EXPECT_FALSE(dlg.MoveData());
    });
    EXPECT_EQ(result, platform::mrOk);
    EXPECT_EQ(f.service.LastSent<pj::TGzGzLbChangeJob>(pj::jm_GzGzLbChange).Data.SqlText,
              " update Gz_EmployeeInfo set GzLbID= 2 where RwId=1");
    EXPECT_EQ(f.Category("Gz_EmployeeInfo", 1), 2);
    EXPECT_EQ(f.Category("Gz_SalaryDetail", 11), 1);  // the salary rows stay
    f.session.User().Verify();
}

TEST(GzLbChange, AFailingStatementLeavesBothCategoriesAsTheyWere) {
    TGzChangeFixture f;
    // The sums cannot be written: the whole change is undone.
    f.session.Database()->ExecScript(
        "create trigger gz_nosum before update on Gz_SalarySum begin select raise(abort, '汇总表已锁定'); end;");
    f.Open({"1", "2"}, [&](TGzLbChangeFrame& dlg) {
        // Category 3 has the same items in the same order, so CheckGzXm passes without a question
        // and the salary data is to move as well. It is called by hand because 确定 is skipped.
        dlg.Select("CmbGzLb", "离休人员");
        ASSERT_TRUE(dlg.CheckGzXm());
        // Called directly so that the exception reaches the test. The statement for the sums is
        // the third one, after the employee and the detail rows of employee 1 have been updated;
        // finding both in category 1 afterwards shows that those updates were rolled back.
        EXPECT_THROW(dlg.UpdateEmpGzLb(), platform::EQELException);
        dlg.Execute("取消");
    });
    for (int rwid : {1, 2}) EXPECT_EQ(f.Category("Gz_EmployeeInfo", rwid), 1);
    EXPECT_EQ(f.Category("Gz_SalaryDetail", 11), 1);

    // An employee identifier that is no number never reaches the text.
    TGzLbChangeAtom atom;
    atom.List1 = {"1 or 1=1"};
    atom.List2 = {"?"};
    // The error comes in place of the dialog, so no modal frame is expected here.
    f.session.User().ExpectError("员工行ID“1 or 1=1”无效。");
    EXPECT_NE(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TGzLbChangeFrame::K8ClassID, &atom),
              platform::mrOk);
    f.session.User().Verify();
    // Employee 3 was not in the list. A condition RwId=1 or 1=1 would hold for every employee, so
    // this row would have moved if the identifier had been used as given.
    EXPECT_EQ(f.Category("Gz_EmployeeInfo", 3), 1);
}

}  // namespace test_GzLbChange
