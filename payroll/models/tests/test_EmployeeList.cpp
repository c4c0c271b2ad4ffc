// The payroll employee list with the employee model embedded under it: the
// add rule on the department tree, add and save, the row updated after a
// change, a refused delete, the staff import, the selection from personnel,
// the category change and the find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GzFixture.h"
#include "K8_Frame_GzEmployeeInfo.h"
#include "K8_Frame_GzLbChange.h"
#include "K8_Util_EmployeeBillModel.h"
#include "platform/billdesign/billview.h"
#include "platform/data/orgchange.h"
#include "platform/local/billstoreservice.h"
#include "platform/screens/framemgr.h"

namespace test_EmployeeList {

using namespace payroll_client;
namespace pj = platform::payroll_jobs;

namespace {

// Opens the real list frame on the local database: the list job is answered by a query on the
// category it asks for, so saves and deletes show up in the next read. The answers are installed
// before a test opens the frame, which loads at once.
struct TListFixture : payroll_client::testkit::TGzFixture {
    TListFixture() {
        session.Local().Install<platform::TK8BillStoreService>();
        service.Answer<pj::TGetEmployeeInfoJob>(pj::jm_GetEmployeeInfo_List, [this](pj::TGetEmployeeInfoJob& job) {
            // Tests compare this count before and after an action to tell a fresh read of the list
            // from a row updated in place.
            ++loads;
            job.AddRecordSet(session.Database()->Query(
                "select * from Gz_EmView where GzLbID = ? order by EmployeeCode", {job.Data.GzLbID}));
        });
        // The import is answered without touching a table; its test looks at the calls, the
        // restart and the reload.
        service.Answer<pj::TGetEmployeeInfoJob>(pj::jm_GetEmployeeInfo_ImportStaff, [](pj::TGetEmployeeInfoJob&) {});
        service.AnswerAll<pj::TGzSelEmpFromHRJob>([this](pj::TGzSelEmpFromHRJob& job) { hrGuids = job.Data.EmpGuids; });
        Dm();
    }
    // Gives null when no form is active or it hosts another frame, so each test asserts the result
    // first. The form stays open until the test closes it.
    TK8FrmEmployeeInfo* Open() {
        platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, TK8FrmEmployeeInfo::K8ClassID);
        auto* form = platform::ActiveForm();
        return form ? dynamic_cast<TK8FrmEmployeeInfo*>(form->HostedFrame()) : nullptr;
    }
    // The texts of the "员工姓名" column's data rows.
    static std::vector<std::string> Names(const platform::TK8GridView& grid) {
        // Without the name column col stays -1, the row loop does not run and the result is empty.
        int col = -1;
        for (int c = 0; c < grid.ColCount(); ++c)
            if (grid.Cells(c, GzHeadRow) == "员工姓名") col = c;
        std::vector<std::string> out;
        // Rows without the data tag, such as totals, are passed over.
        for (int r = GzFirstDataRow; col >= 0 && r < grid.RowCount(); ++r)
            if (grid.Cell(0, r).Tag == GzDataRowTag) out.push_back(grid.Cells(col, r));
        return out;
    }
    int64_t Value(const std::string& sql) { return session.Database()->QueryValue(sql).AsInt64(); }
    bool Enabled(platform::TAction& action) {
        // The state is refreshed first, so that the answer fits the node selected just now.
        action.Update();
        return action.Enabled();
    }

    platform::TBillReferenceHandler references;
    int loads = 0;
    std::string hrGuids;
};

payroll_models::TEmployeeInfoModel& ModelOf(TK8FrmEmployeeInfo& frame) {
    // The cast to a reference throws std::bad_cast for a model of another class; the frame must
    // have a model.
    return dynamic_cast<payroll_models::TEmployeeInfoModel&>(*frame.Model());
}

}  // namespace

TEST(GzEmployeeList, OpensWithTheModelOnTheFirstEmployee) {
    TListFixture f;
    TK8FrmEmployeeInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->Model(), nullptr) << "the model is embedded under the grid";
    EXPECT_EQ(TListFixture::Names(frame->GvResult), (std::vector<std::string>{"张三", "李四"}));
    EXPECT_EQ(frame->Model()->LoadedRowID(), 1) << "Browse after the first load";
    EXPECT_FALSE(frame->Act_SaveBill.Visible());
    // The text is column, then row: row 2 holds the first employee, so "2,3" picks the second.
    frame->GvResult.UserSelect("2,3");
    EXPECT_EQ(frame->Model()->LoadedRowID(), 2) << "a selected cell browses its employee";
    platform::ActiveForm()->Close(true);
}

// "增加" only on a detail department (negative level).
TEST(GzEmployeeList, AddIsEnabledOnlyOnADetailDepartment) {
    TListFixture f;
    TK8FrmEmployeeInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* Node;
        bool Enabled;
    };
    // Nodes are named by their path of captions. 01 has a department below it and so refuses the
    // add, as the root does; 0101 and 02 accept it.
    for (const Case c : {Case{"所有部门", false}, Case{"所有部门/01  办公室", false},
                         Case{"所有部门/01  办公室/0101  文秘组", true}, Case{"所有部门/02  财务处", true}}) {
        SCOPED_TRACE(c.Node);
        frame->Select("TvBmInfo", c.Node);
        EXPECT_EQ(f.Enabled(frame->Act_Add), c.Enabled);
    }
    platform::ActiveForm()->Close(true);
}

TEST(GzEmployeeList, AddedEmployeeIsSavedAndListedAndTheModelAddsAgain) {
    TListFixture f;
    TK8FrmEmployeeInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    frame->Select("TvBmInfo", "所有部门/02  财务处");
    frame->Execute("增加");
    EXPECT_TRUE(frame->Act_SaveBill.Visible());
    auto& model = ModelOf(*frame);
    auto& head = model.GetMasterCtrlColumnSets();
    EXPECT_EQ(head.FindColumnSet(pj::gzemBMID)->Value().AsInt64(), 3);
    head.FindColumnSet(pj::gzemEmployeeCode)->SetValueText("0003");
    head.FindColumnSet(pj::gzemEmployeeName)->SetValueText("王五");
    // Counted just before the save, so that reads caused by the earlier steps do not matter.
    const int loads = f.loads;
    frame->Execute("Act_SaveBill");
    EXPECT_EQ(f.loads, loads + 1) << "the list is read again";
    EXPECT_EQ(model.GetBillState(), platform::bsNew) << "ready for the next employee";
    EXPECT_EQ(f.Value("select count(*) from Gz_EmployeeInfo where EmployeeName = '王五' and BMID = 3 and GzLbID = 1"), 1);
    // The root is selected again so that the expected names span the departments. The query orders
    // by EmployeeCode, which puts 0003 last.
    frame->Select("TvBmInfo", "所有部门");
    EXPECT_EQ(TListFixture::Names(frame->GvResult), (std::vector<std::string>{"张三", "李四", "王五"}));
    platform::ActiveForm()->Close(true);
}

TEST(GzEmployeeList, AChangedEmployeeUpdatesItsRow) {
    TListFixture f;
    TK8FrmEmployeeInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    frame->GvResult.UserSelect("2,3");
    frame->Execute("修改");
    auto& model = ModelOf(*frame);
    model.GetMasterCtrlColumnSets().FindColumnSet(pj::gzemEmployeeName)->SetValueText("李四四");
    const int loads = f.loads;
    frame->Execute("Act_SaveBill");
    EXPECT_EQ(f.loads, loads) << "the row is updated in place";
    EXPECT_EQ(TListFixture::Names(frame->GvResult), (std::vector<std::string>{"张三", "李四四"}));
    // The row and the loaded employee stay where they were, so the user can go on from the same
    // place.
    EXPECT_EQ(frame->GvResult.Row(), 3);
    EXPECT_EQ(model.LoadedRowID(), 2);
    platform::ActiveForm()->Close(true);
}

// What the list and the bill show are names: the category by its name, a
// bank not chosen as nothing (no bare 0), the department by its name.
TEST(GzEmployeeList, TheListAndTheBillShowNamesNotNumbers) {
    TListFixture f;
    // Set before the frame opens, because the list is read on opening.
    f.session.Database()->ExecScript("update Gz_EmployeeInfo set BankID = 0");
    TK8FrmEmployeeInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    const auto& grid = frame->GvResult;
    // A missing column gives a text of its own; an empty one would let the bank check below pass
    // without a bank column.
    auto cell = [&grid](const std::string& head, int row) {
        for (int c = 0; c < grid.ColCount(); ++c)
            if (grid.Cells(c, GzHeadRow) == head) return grid.Cells(c, row);
        return std::string("(no column)");
    };
    EXPECT_EQ(cell("员工姓名", GzFirstDataRow), "张三");
    EXPECT_EQ(cell("银行", GzFirstDataRow), "");
    auto& head = ModelOf(*frame).GetMasterCtrlColumnSets();
    EXPECT_EQ(head.FindColumnSet(pj::gzemGzLbID)->DisplayText(), "在职人员");
    // A name typed into the category is taken as its category.
    frame->Execute("修改");
    EXPECT_TRUE(head.FindColumnSet(pj::gzemGzLbID)->SetValueText("临时人员"));
    // The column holds the category's ID, 2, while its display text stays the name.
    EXPECT_EQ(head.FindColumnSet(pj::gzemGzLbID)->Value().AsInt64(), 2);
    EXPECT_EQ(head.FindColumnSet(pj::gzemGzLbID)->DisplayText(), "临时人员");
    platform::ActiveForm()->Close(true);
}

TEST(GzEmployeeList, DeleteRefusedByTheModelKeepsTheRowAndAnAllowedOneRemovesIt) {
    TListFixture f;
    f.session.Database()->Execute(
        "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo) values (9, 1, 1, 2026, 1, 0)");
    TK8FrmEmployeeInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    frame->GvResult.UserSelect("2,2");
    f.session.User().ExpectMessage("此人已经发放过工资不能删除。");
    // The delete acts on the model's loaded employee, so the selection must have reached the model
    // first.
    ASSERT_EQ(frame->Model()->LoadedRowID(), 1);
    frame->Execute("删除");
    f.session.User().Verify();
    EXPECT_EQ(TListFixture::Names(frame->GvResult), (std::vector<std::string>{"张三", "李四"}));
    frame->GvResult.UserSelect("2,3");
    ASSERT_EQ(frame->Model()->LoadedRowID(), 2);
    frame->Execute("删除");
    // The one expected message was used up by the refused delete; the allowed one must add no
    // other.
    f.session.User().Verify();
    EXPECT_EQ(TListFixture::Names(frame->GvResult), (std::vector<std::string>{"张三"}));
    EXPECT_EQ(f.Value("select count(*) from Gz_EmployeeInfo where RwID = 2"), 0);
    platform::ActiveForm()->Close(true);
}

TEST(GzEmployeeList, ImportAsksFirstThenRestartsTheInstanceAndReloads) {
    TListFixture f;
    TK8FrmEmployeeInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // The count may already include restarts of earlier tests, so it is compared with its value at
    // the start.
    const auto restarts = platform::RestartedInstances().size();
    const char* question = "导入操作将会删除当前工资类别下的员工信息,确定要导入基础数据中的职员信息吗?";
    // Answered with no, the question must stop everything: neither the job nor the restart may
    // follow.
    f.session.User().ExpectAsk(question, false);
    frame->Execute("导入职员信息");
    EXPECT_EQ(f.service.Calls<pj::TGetEmployeeInfoJob>(pj::jm_GetEmployeeInfo_ImportStaff), 0);
    EXPECT_EQ(platform::RestartedInstances().size(), restarts);

    const int loads = f.loads;
    f.session.User().ExpectAsk(question, true);
    frame->Execute("导入职员信息");
    EXPECT_EQ(f.service.Calls<pj::TGetEmployeeInfoJob>(pj::jm_GetEmployeeInfo_ImportStaff), 1);
    EXPECT_EQ(platform::RestartedInstances().size(), restarts + 1);
    EXPECT_EQ(f.loads, loads + 1);
    f.session.User().Verify();
    platform::ActiveForm()->Close(true);
}

TEST(GzEmployeeList, SelectionFromPersonnelNeedsThePersonnelService) {
    TListFixture f;
    TK8FrmEmployeeInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    f.session.User().ExpectHint("人力资源服务不存在！");
    frame->Execute("从人力资源选择员工");
    f.session.User().Verify();
    // The fixture would answer the selection job, so zero calls show that the missing service is
    // noticed before the job is sent.
    EXPECT_EQ(f.service.Calls<pj::TGzSelEmpFromHRJob>(), 0);
    platform::ActiveForm()->Close(true);
}

TEST(GzEmployeeList, CategoryChangeHandsTheSelectedEmployeesOverAndReloadsAfterIt) {
    TListFixture f;
    TK8FrmEmployeeInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // Left, top, right, bottom: columns 2 to 4 of rows 2 and 3, hence two employees, each handed
    // over once despite its three cells.
    frame->GvResult.SetSelection({2, 2, 4, 3});
    // The dialog is modal, so its steps are given in advance and run inside the Execute below. A
    // failing ASSERT in them leaves the lambda only, not the test.
    f.session.User().ExpectModalFrame(TGzLbChangeFrame::K8ClassID, [&f](platform::TQELClientBaseFrame& dlg) {
        auto& change = dynamic_cast<TGzLbChangeFrame&>(dlg);
        ASSERT_EQ(change.LstEmployees.Items.size(), 2u);
        EXPECT_EQ(change.LstEmployees.Items[0].Text, "0001 张三");
        EXPECT_EQ(change.LstEmployees.Items[1].Text, "0002 李四");
        dlg.Select("CmbGzLb", "临时人员");
        // Expected before the confirming click, which raises the question while it runs.
        f.session.User().ExpectAsk("这两个工资类别的工资项目不一致，您确实要转吗？", true);
        dlg.Execute("确定");
    });
    frame->Execute("更改工资类别");
    f.session.User().Verify();
    EXPECT_EQ(f.Value("select count(*) from Gz_EmployeeInfo where GzLbID = 2"), 2);
    // The list reads category 1 and both employees are now in 2, so nothing is left. The next try
    // therefore has nobody selected and ends in the hint.
    EXPECT_TRUE(TListFixture::Names(frame->GvResult).empty()) << "the list was read again";
    f.session.User().ExpectHint("您没有选择任何员工！");
    frame->Execute("更改工资类别");
    f.session.User().Verify();
    platform::ActiveForm()->Close(true);
}

TEST(GzEmployeeList, FindGoesDownAndUpFromTheLastPosition) {
    TListFixture f;
    // Code 0005 sorts last, which puts the employee on grid row 4 while its row ID is 5; the
    // checks below can tell the two apart.
    f.session.Database()->Execute(
        "insert into Gz_EmployeeInfo (RwID, GzLbID, EmployeeCode, EmployeeName) values (5, 1, '0005', '张小三')");
    TK8FrmEmployeeInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // Rows: 2 张三, 3 李四, 4 张小三.
    EXPECT_TRUE(frame->FindNext("三", true));
    EXPECT_EQ(frame->GvResult.Row(), 4) << "from row 2 down, row 2 itself is passed";
    EXPECT_EQ(frame->Model()->LoadedRowID(), 5);
    EXPECT_TRUE(frame->FindNext("三", false));
    // Upwards from row 4, row 3 has no match and row 2 has. The search goes on from the last hit,
    // not from an end of the list.
    EXPECT_EQ(frame->GvResult.Row(), 2);
    EXPECT_FALSE(frame->FindNext("三", false)) << "nothing above row 2";
    // "张小" is just part of "张小三", so the whole-cell search finds nothing. It is still kept as the
    // last text, which the dialog offers next.
    EXPECT_FALSE(frame->FindNext("张小", true, true)) << "whole cell only";
    f.session.User().ExpectModalFrame(TGzFindDialog::K8ClassID, [](platform::TQELClientBaseFrame& dlg) {
        EXPECT_EQ(dynamic_cast<TGzFindDialog&>(dlg).EdtText.Text(), "张小") << "the last search text";
        dlg.SetValue("EdtText", "李");
        dlg.Execute("查找下一个");
    });
    frame->Execute("查找");
    f.session.User().Verify();
    // The failed searches left the position on row 2, so the next match for "李" downwards is row
    // 3.
    EXPECT_EQ(frame->GvResult.Row(), 3);
    platform::ActiveForm()->Close(true);
}

}  // namespace test_EmployeeList
