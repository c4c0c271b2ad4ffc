// The transfer dialogs: transfer out checks its answers in order (a date
// that is no date refused by the client), records the company left only
// when asked and writes its answers; transfer in shows the employee's
// position and department, refuses without department or kind, and hides
// position and kind under the edition setting.
#include <gtest/gtest.h>

#include "HrOrgFixture.h"
#include "K8_Frame_EmpTransferIn.h"
#include "K8_Frame_EmpTransferOut.h"
#include "platform/screens/framemgr.h"

namespace test_EmpTransfer {

using namespace hr_client;
using namespace hr_client::test;
namespace hj = platform::hr_jobs;

namespace {

// Used for the seeded employee row and for the transfers that name an employee, so a dialog can
// look up name, department and position from it.
constexpr const char* kEmp = "{0E000000-0000-0000-0000-000000000001}";

// Builds on the organisation fixture, adds the code tables and one employee, and answers the work
// experience job itself. A test creates it first, opens a dialog through Open, then reads the
// filter and workExp.
struct TransferFixture : THrOrgFixture {
    explicit TransferFixture(platform::TAppSettings settings = HrOrgSettings()) : THrOrgFixture(std::move(settings)) {
        // The row identifiers differ from the codes on purpose: code '02' of the employee types is
        // row 27 and code '01' of the out types is row 5, so a test can tell whether a dialog
        // answers the identifier or the code. The third enum row belongs to family 1, not 78, and
        // must stay out of the position lists.
        session.Database()->ExecScript(fmt::format(
            "insert into Hr_EmpType (RwID, StdCode, StdName) values (23, '01', '在岗'), (27, '02', '不在岗');"
            "insert into Hr_EmpOutType (RwID, StdCode, StdName) values (5, '01', '商调'), (6, '02', '辞职');"
            "insert into Hr_EmpInType (RwID, StdCode, StdName) values (7, '01', '商调调入');"
            "insert into JC_EnumDict (EnumID, EnumValue, EnumFamily) values (31, '科长', 78), (32, '科员', 78),"
            " (1, '男', 1);"
            "insert into Hr_EmpBaseInfo (RwID, BillCode, EmpGuid, EmpName, DeptGuid, CorpGuid, EmpStatusID, Duty,"
            " PositionID) values (1, 'E1', '{0}', '张三', '{1}', '{2}', 23, '出纳', 32);",
            kEmp, kDept0102, kCorp01));
        // Only the leave-company method is answered here. The handler captures this, so the
        // fixture has to outlive each job sent.
        service.Answer<hj::TInsertEmpWorkExpJob>(hj::jm_InsertEmpWorkExp_LeaveCompany,
                                                 [this](hj::TInsertEmpWorkExpJob& job) {
            // An entry is the employee identifier, a space and the company name.
            workExp.push_back(job.Data.EmpGuid + " " + job.Data.CompanyName);
        });
    }
    // The filter goes in by address and the dialog writes its answers into it, so it must live as
    // long as the dialog is used. The cast to a reference throws if the class identifier yields
    // another frame type, which ends the test at once.
    template <class Frame>
    Frame& Open(hr_models::THrFilterEmpTranslate& t) {
        return dynamic_cast<Frame&>(*platform::GetFrameMgr().ShowFrame(nullptr, nullptr, Frame::K8ClassID, &t));
    }
    std::vector<std::string> workExp;
};

}  // namespace

TEST(EmpTransferOut, AnswersAreCheckedInOrderAndADateThatIsNoDateIsRefused) {
    TransferFixture f;
    hr_models::THrFilterEmpTranslate t;
    t.Data.EmpGuid = kEmp;
    t.Data.CompanyName = "总公司";
    auto& frame = f.Open<TK8HrEmpTransferOutFrame>(t);
    EXPECT_EQ(frame.Caption(), "调出人员－张三");
    EXPECT_EQ(frame.lbDept.Caption(), "财务科");
    EXPECT_EQ(frame.lbPosition.Caption(), "科员") << "the position through the old outer join";

    // A null control means the confirm button is pressed with nothing filled in; a null refusal
    // marks the last answer, after which nothing is left to refuse.
    struct Step {
        const char* control;
        const char* value;
        const char* refusal;
    };
    // Each refusal names the next missing answer. With the file given, for example, the complaint
    // moves on to the employee type, because the answers of earlier steps stay in the dialog.
    const Step steps[] = {
        {nullptr, nullptr, "请输入调出人员数据信息包文件名称!"},
        {"edFile", "/tmp/a.mdb", "请选择人员调出后转入类型"},
        {"edEmpType", "02", "请选择人员调出类别。"},
        {"edOutType", "01", nullptr},
    };
    for (const auto& s : steps) {
        if (s.control && std::string(s.control) == "edFile") {
            // The file name comes from a save dialog, so the reply is queued before the edit's
            // button is executed.
            f.session.User().ExpectSaveFile(s.value);
            frame.Execute("edFile");
        } else if (s.control) {
            frame.SetValue(s.control, s.value);
        }
        // Leaves before pressing confirm: the preset date is acceptable, so a press here would
        // close the dialog before the bad dates are tried.
        if (!s.refusal) break;
        f.session.User().ExpectHint(s.refusal);
        frame.Execute("确定");
        f.session.User().Verify();
        EXPECT_EQ(frame.GetModalResult(), 0) << s.refusal;
    }
    // A month 13, a text carrying a quote and an SQL statement, and an empty text all get the same
    // hint and leave the dialog open.
    for (const char* bad : {"2026-13-01", "x'; delete from Hr_EmpBaseInfo --", ""}) {
        frame.edDate.SetText(bad);
        f.session.User().ExpectHint("调出日期格式不合法。");
        frame.Execute("确定");
        f.session.User().Verify();
        EXPECT_EQ(frame.GetModalResult(), 0) << bad;
    }
    EXPECT_TRUE(f.workExp.empty()) << "nothing recorded before the answers pass";
    EXPECT_FALSE(t.Data.Confirmed);

    // Slashes and a one-digit day are accepted; the filter receives the padded form 2026-12-01.
    frame.edDate.SetText("2026/12/1");
    frame.Execute("确定");
    EXPECT_EQ(frame.GetModalResult(), platform::mrOk);
    EXPECT_EQ(f.workExp, std::vector<std::string>{std::string(kEmp) + " 总公司"});
    EXPECT_TRUE(t.Data.Confirmed);
    EXPECT_EQ(t.Data.FileName, "/tmp/a.mdb");
    EXPECT_EQ(t.Data.EmpStateId, 27);
    EXPECT_EQ(t.Data.TransferType, 5);
    EXPECT_EQ(t.Data.TransferDate, "2026-12-01");
    // The employee row is still there after both the refused text and the confirmed transfer.
    EXPECT_EQ(f.session.Database()->QueryValue("select count(*) from Hr_EmpBaseInfo").AsInteger(), 1);
}

TEST(EmpTransferOut, WithoutTheWorkExperienceTickNothingIsRecordedAndCancelConfirmsNothing) {
    TransferFixture f;
    hr_models::THrFilterEmpTranslate t;
    t.Data.EmpGuid = kEmp;
    auto& frame = f.Open<TK8HrEmpTransferOutFrame>(t);
    EXPECT_TRUE(frame.cbWorkExp.Checked()) << "ticked by default";
    // The click takes the default tick away, so confirming must send no leave-company job.
    frame.cbWorkExp.UserClick();
    f.session.User().ExpectSaveFile("/tmp/b.mdb");
    frame.Execute("edFile");
    frame.SetValue("edEmpType", "01");
    frame.SetValue("edOutType", "02");
    frame.Execute("确定");
    EXPECT_EQ(frame.GetModalResult(), platform::mrOk);
    EXPECT_TRUE(f.workExp.empty());
    EXPECT_EQ(t.Data.TransferType, 6);

    // Confirmed is preset to true, so the final false can only have been written by the dialog. No
    // employee is named either, and cancelling still works.
    hr_models::THrFilterEmpTranslate t2;
    t2.Data.Confirmed = true;
    auto& other = f.Open<TK8HrEmpTransferOutFrame>(t2);
    other.Execute("取消");
    EXPECT_EQ(other.GetModalResult(), platform::mrCancel);
    EXPECT_FALSE(t2.Data.Confirmed);
}

// No employee identifier is given: name, company, duty, position and department are all taken from
// the filter, with position 32 and the department identifier turned into their names.
TEST(EmpTransferIn, ShowsTheEmployeeAndAnswersTheChosenDepartmentDutyPositionAndKind) {
    TransferFixture f;
    hr_models::THrFilterEmpTranslate t;
    t.Data.EmpName = "张三";
    t.Data.CompanyName = "外单位";
    t.Data.Duty = "出纳";
    t.Data.PositionId = 32;
    t.Data.DeptGuid = kDept0201;
    auto& frame = f.Open<TK8HrEmpTransferInFrame>(t);
    EXPECT_EQ(frame.Caption(), "调入人员");
    EXPECT_EQ(frame.lbName.Caption(), "张三");
    EXPECT_EQ(frame.lbCompany.Caption(), "外单位");
    EXPECT_EQ(frame.cbPosition.Text(), "科员");
    EXPECT_EQ(frame.cbDept.Text(), "业务科");
    EXPECT_EQ(frame.cbPosition.Count(), 2) << "positions only";

    f.session.User().ExpectHint("请输入人员调入类别!");
    frame.Execute("确定");
    f.session.User().Verify();
    // Both department and kind are missing now, yet the hint is about the department, which shows
    // that it is checked before the kind.
    frame.cbDept.SetItemIndex(-1);
    f.session.User().ExpectHint("请选择人员调入部门");
    frame.Execute("确定");
    f.session.User().Verify();
    EXPECT_FALSE(t.Data.Confirmed);

    // The choices are made by name or code and answered as keys: 科长 becomes 31 and in-type code 01
    // becomes 7.
    frame.SetValue("cbDept", "人事科");
    frame.SetValue("cbPosition", "科长");
    frame.SetValue("edDuty", "会计");
    frame.SetValue("edInType", "01");
    frame.Execute("确定");
    EXPECT_EQ(frame.GetModalResult(), platform::mrOk);
    EXPECT_TRUE(t.Data.Confirmed);
    EXPECT_EQ(t.Data.DeptGuid, kDept0101);
    EXPECT_EQ(t.Data.Duty, "会计");
    EXPECT_EQ(t.Data.PositionId, 31);
    EXPECT_EQ(t.Data.TransferType, 7);
}

TEST(EmpTransferIn, TheEditionSettingHidesPositionAndKindAndNeedsNoKind) {
    // These settings replace the default organisation settings as a whole, so the entries other
    // than the edition flag have to be listed here too.
    TransferFixture f(platform::TAppSettings{{"SQLType", "2"}, {"AppVer_HrAllOrg", "1"}, {HrNoPositionFlag, "1"}});
    hr_models::THrFilterEmpTranslate t;
    t.Data.PositionId = 32;
    auto& frame = f.Open<TK8HrEmpTransferInFrame>(t);
    EXPECT_FALSE(frame.cbPosition.Visible());
    EXPECT_FALSE(frame.edInType.Visible());
    frame.SetValue("cbDept", "财务科");
    // No hint is queued: with the kind hidden, the department alone is enough and the transfer
    // type stays 0.
    frame.Execute("确定");
    EXPECT_TRUE(t.Data.Confirmed);
    EXPECT_EQ(t.Data.DeptGuid, kDept0102);
    EXPECT_EQ(t.Data.TransferType, 0);
}

}  // namespace test_EmpTransfer
