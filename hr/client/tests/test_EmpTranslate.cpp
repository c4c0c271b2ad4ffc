// The redeployment dialog (current values shown, the refusals of nothing
// chosen, the employee's bill saved before the work experience is recorded,
// a failed save recording nothing), the employee browse frame and the
// personnel options page.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "HrOrgFixture.h"
#include "K8_Frame_DeptSelect.h"
#include "K8_Frame_EmpInfoBrowse.h"
#include "K8_Frame_EmpTranslate.h"
#include "K8_Frame_HRSysOpt.h"
#include "K8_Model_EmpInfo.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/uicontext.h"
#include "platform/local/basedatapicker.h"
#include "platform/local/billstoreservice.h"
#include "platform/local/sqlanswer.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/sysoptions.h"

namespace test_EmpTranslate {

using namespace hr_client;
using namespace hr_client::test;
namespace hj = platform::hr_jobs;

namespace {

constexpr const char* kEmp = "{0E000000-0000-0000-0000-000000000001}";

// Adds what a redeployment needs to the organisation fixture: a bill store, an employee kept as a
// bill, the bill format that employee refers to, and a record of the work experience jobs in the
// order they arrive.
struct RedeployFixture : THrOrgFixture {
    RedeployFixture() {
        session.Local().Install<platform::TK8BillStoreService>();
        // BillTag 601 links the employee to the bill format set up below. The identity number is
        // 17 digits plus the check character computed from them, so it passes a check of its last
        // place.
        session.Database()->ExecScript(fmt::format(
            "insert into Hr_EmpType (RwID, StdCode, StdName) values (23, '01', '在岗'), (24, '02', '借调');"
            "insert into JC_EnumDict (EnumID, EnumValue, EnumFamily) values (31, '科长', 78), (32, '科员', 78),"
            " (1, '男', 1);"
            "insert into Hr_EmpBaseInfo (RwID, BillTag, BillCode, EmpGuid, EmpName, DeptGuid, CorpGuid, EmpStatusID,"
            " Duty, PositionID, IdCard) values (1, 601, 'E1', '{0}', '张三', '{1}', '{2}', 23, '出纳', 32, '{3}');",
            kEmp, kDept0102, kCorp01, std::string("11010519491231002") + hr_models::IdCardCheckChar("11010519491231002")));
        platform::TBillFormat format;
        format.StdCode = "601";
        format.BillName = "人事基本信息";
        format.ModelID = hr_models::TEmpInfoModel::K8ModelID;
        format.MasterTableID = hj::tbl_Hr_EmpBaseInfo;
        platform::SaveBillFormat(format);
        // Saving gives the format its own row identifier, which is read back from format.RwID and
        // changed to 601. Without this step the employee's BillTag would point to no format and
        // the bill could not be saved.
        session.Database()->Execute("update jc_billformat set RwID = 601 where RwID = ?", {platform::Variant(format.RwID)});
        // Both methods of the job are answered by one handler, so Jobs also shows their order
        // relative to each other. An empty former value leaves its place empty between two spaces.
        service.AnswerAll<hj::TInsertEmpWorkExpJob>([this](hj::TInsertEmpWorkExpJob& job) {
            const auto& d = job.Data;
            Jobs.push_back(job.Method() == hj::jm_InsertEmpWorkExp_LeaveCompany
                               ? fmt::format("leave {} {}", d.EmpGuid, d.CompanyName)
                               : fmt::format("redeploy {} {} {} {} {}", d.EmpGuid, d.OldDeptGuid, d.OldDuty,
                                             d.OldPositionId, d.OldStateId));
        });
    }
    // Fills the filter the way a caller would and shows the dialog. The two lists are appended to,
    // so a filter should be opened once; a second call would double their entries.
    TK8HrEmpTranslateFrame& Open(hr_models::THrFilterEmpTranslate& t) {
        t.Data.EmpGuid = kEmp;
        t.Data.CompanyName = "总公司";
        t.Data.CorpGuid = kCorp01;
        // Builds a quoted list separated by commas: the first identifier gets only its quotes, the
        // later ones a comma in front, as in 'a','b'.
        for (const char* g : {kCorp01, kDept0101, kDept010101, kDept0102})
            t.Data.FriendGuids += (t.Data.FriendGuids.empty() ? "'" : ",'") + std::string(g) + "'";
        for (const auto& u : HrOrgUnits())
            t.Data.OrgRange += (t.Data.OrgRange.empty() ? "'" : ",'") + std::string(u.Guid) + "'";
        return dynamic_cast<TK8HrEmpTranslateFrame&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8HrEmpTranslateFrame::K8ClassID, &t));
    }
    // Returns department, duty, position and status as one text, read from the table and not from
    // the dialog. There is no where clause, because the fixture holds a single employee.
    std::string Employee() {
        return session.Database()
            ->QueryValue("select DeptGuid || ' ' || Duty || ' ' || PositionID || ' ' || EmpStatusID from Hr_EmpBaseInfo")
            .AsString();
    }
    platform::TBaseDataPicker picker;
    std::vector<std::string> Jobs;
};

}  // namespace

TEST(EmpTranslate, ShowsTheEmployeeAndRefusesWhenNothingIsLeftToChange) {
    RedeployFixture f;
    hr_models::THrFilterEmpTranslate t;
    auto& frame = f.Open(t);
    EXPECT_EQ(frame.Caption(), "员工异动");
    EXPECT_EQ(frame.gbEmp.Caption(), "员工：张三");
    EXPECT_EQ(frame.lbDept.Caption(), "财务科");
    EXPECT_EQ(frame.lbPosition.Caption(), "科员");
    EXPECT_EQ(frame.lbType.Caption(), "在岗");
    EXPECT_EQ(frame.CurrentDeptGuid(), kDept0102);
    // The table has three enum rows, of which two are in the position family.
    EXPECT_EQ(frame.cbNewPosition.Count(), 2) << "positions only";

    // Values equal to the current ones count as nothing chosen.
    struct Case {
        const char* control;
        const char* value;
    };
    // The cases build on one another in the same dialog: at the last one type, duty and position
    // are all filled in, each equal to the current value (code 01 is status 23, 科员 is position
    // 32), and the answer is still that nothing was chosen.
    for (const Case& c : {Case{nullptr, nullptr}, Case{"edNewType", "01"}, Case{"edNewDuty", "出纳"},
                          Case{"cbNewPosition", "科员"}}) {
        if (c.control) frame.SetValue(c.control, c.value);
        f.session.User().ExpectHint("请选择各项目标数据!");
        frame.Execute("确定");
        f.session.User().Verify();
        EXPECT_EQ(frame.GetModalResult(), 0) << (c.control ? c.control : "nothing");
    }
    // A declined confirmation keeps the dialog open and changes nothing.
    frame.SetValue("edNewDuty", "会计");
    // The false is the user's answer. Since the duty now differs from the current one, the dialog
    // gets past the hint and reaches this question.
    f.session.User().ExpectAsk("确定要进行人员调配么？", false);
    frame.Execute("确定");
    f.session.User().Verify();
    EXPECT_EQ(frame.GetModalResult(), 0);
    EXPECT_TRUE(f.Jobs.empty());
    EXPECT_EQ(f.Employee(), std::string(kDept0102) + " 出纳 32 23");
}

// Follows one move from the department choice to the saved row and the recorded jobs.
TEST(EmpTranslate, TheBillIsSavedThenTheFormerValuesAreRecorded) {
    RedeployFixture f;
    hr_models::THrFilterEmpTranslate t;
    auto& frame = f.Open(t);
    // The script for the modal department dialog is queued first, because it runs while executing
    // edNewDept is still waiting for that dialog to close. The tree node is found by code and name
    // together, while the edit then shows the name alone.
    f.session.User().ExpectModalFrame(TK8HrDeptSelectFrame::K8ClassID, [](platform::TQELClientBaseFrame& dlg) {
        dlg.Select("tvOrg", "(0101)人事科");
        dlg.Execute("确定");
    });
    frame.Execute("edNewDept");
    f.session.User().Verify();
    EXPECT_EQ(frame.edNewDept.Text(), "人事科");
    frame.SetValue("edNewDuty", "会计");
    frame.SetValue("cbNewPosition", "科长");
    frame.SetValue("edNewType", "02");
    f.session.User().ExpectAsk("确定要进行人员调配么？", true);
    frame.Execute("确定");
    f.session.User().Verify();
    EXPECT_EQ(frame.GetModalResult(), platform::mrOk);
    EXPECT_TRUE(t.Data.Confirmed);
    // Open leaves the department out of the filter, so this value was written by the dialog on
    // confirming.
    EXPECT_EQ(t.Data.DeptGuid, kDept0101);
    EXPECT_EQ(t.Data.CorpGuid, kCorp01);
    // All four columns changed: 科长 is position 31 and type code 02 is status 24.
    EXPECT_EQ(f.Employee(), std::string(kDept0101) + " 会计 31 24");
    // The leave entry comes first, then the move with department, duty, position 32 and status 23
    // as they were. The row already holds the new values at this point, so reading them after the
    // save would give 会计 31 24 instead.
    EXPECT_EQ(f.Jobs, (std::vector<std::string>{fmt::format("leave {} 总公司", kEmp),
                                                fmt::format("redeploy {} {} 出纳 32 23", kEmp, kDept0102)}))
        << "the values read before the save, sent after it";
}

// Each half has its own fixture in its own block, so the first session is gone before the second
// is built and the deleted format does not carry over.
TEST(EmpTranslate, AFailedSaveIsToldKeepsTheDialogAndRecordsNoMoveAndUnreadFormerValuesAreMinusOne) {
    {
        RedeployFixture f;
        // Opening the dialog and choosing values still work without the format; only the save
        // fails.
        f.session.Database()->Execute("delete from jc_billformat where RwID = 601");
        hr_models::THrFilterEmpTranslate t;
        auto& frame = f.Open(t);
        frame.SetValue("edNewDuty", "会计");
        // The question is answered yes before the failure shows, so the warning comes from the
        // save itself and not from a check before it.
        f.session.User().ExpectAsk("确定要进行人员调配么？", true);
        f.session.User().ExpectWarning("人员调配没有保存：单据格式 601 不存在。");
        frame.Execute("确定");
        f.session.User().Verify();
        EXPECT_EQ(frame.GetModalResult(), 0) << "the dialog stays open after a failed save";
        EXPECT_FALSE(t.Data.Confirmed);
        EXPECT_TRUE(f.Jobs.empty()) << "no work experience for a move the bill does not hold";
        EXPECT_EQ(f.Employee(), std::string(kDept0102) + " 出纳 32 23");
    }
    {
        // The former values cannot be read (the service answers no row); the bill still saves.
        RedeployFixture f;
        // Replaces the answer to open queries. The query for the former values is recognised by
        // how its text begins and gets success without a record set, which stands for no row
        // rather than for an error; the other queries run against the test database as usual.
        f.service.Answer<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Open, [](hj::TExcuteSqlJob& job) {
            job.Data.Success = true;
            // rfind with position 0 matches at the start of the text only.
            if (job.Data.SqlText.rfind("select E.DeptGuid", 0) == 0) return;
            auto answer = platform::RunSqlAnswer(platform::SqlAnswerContext(), {job.Data.SqlText});
            for (auto& rs : answer.RecordSets) job.AddRecordSet(rs);
        });
        hr_models::THrFilterEmpTranslate t;
        auto& frame = f.Open(t);
        // Unticking drops the leave-company entry, so the move is the one job left to compare.
        frame.cbWorkExp.UserClick();
        frame.SetValue("edNewDuty", "会计");
        f.session.User().ExpectAsk("确定要进行人员调配么？", true);
        frame.Execute("确定");
        f.session.User().Verify();
        EXPECT_TRUE(t.Data.Confirmed);
        // Department and duty are empty, which leaves three spaces in a row after the identifier,
        // and the two numbers fall back to -1.
        EXPECT_EQ(f.Jobs, std::vector<std::string>{fmt::format("redeploy {}   -1 -1", kEmp)});
    }
}

namespace {

// Takes part in the platform's object filters as a second participant beside the page and keeps
// the states posted to it.
class TStateListener : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    TStateListener() { RegisterObjFilter(); }
    // Unregistering must happen before the object is gone, since the handler defined below
    // captures this.
    ~TStateListener() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        // The base definitions are kept and the handler for the state atom is added to them.
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<platform::TSysOptChangeStateAtom>(
            [this](platform::TQELFilterEvent&, platform::TSysOptChangeStateAtom& a) { States.push_back(a.State); });
    }
    // In posting order: the test sees 1 when an option changes and 0 once the page has saved.
    std::vector<int> States;
};

}  // namespace

TEST(HRSysOptPage, ClicksNoticeChangesExceptTheStaffBoxAndSavingStoresEveryFlag) {
    platform::testing::TTestSession session;
    // Called at the start and again at the end, so options held from another test do not reach
    // this one and those set here do not reach the next.
    Hr_ResetSysOpt();
    THRSystemOption stored;
    // One flag is stored as set before the page opens, so its ticked box shows that the page reads
    // the store while the unset staff box stays clear.
    stored.SetSyncWithPayroll(true);
    Hr_SaveSysOpt(session.Context(), stored);
    // Registered before the page is shown; otherwise a state posted during showing would be missed
    // and the check for no states would prove nothing.
    TStateListener listener;
    auto& page = dynamic_cast<THRSysOptFrame&>(
        *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, THRSysOptFrame::K8ClassID, nullptr));
    EXPECT_EQ(page.Caption(), "人力资源系统选项");
    EXPECT_TRUE(page.cbSyncPayroll.Checked());
    EXPECT_FALSE(page.cbSyncStaff.Checked());
    EXPECT_TRUE(listener.States.empty()) << "showing is no change";

    page.cbSyncStaff.UserClick();
    EXPECT_TRUE(listener.States.empty()) << "the staff box posts nothing";
    // The page is asked directly, as its pending staff change was not posted. Result true together
    // with UnChanged false means there is something to save.
    platform::TSysOptFilterAtom ask;
    auto answer = page.DoFilterObject(ask, 4);
    EXPECT_TRUE(answer.Handled);
    EXPECT_TRUE(answer.Result) << "still reported changed";
    EXPECT_FALSE(ask.UnChanged);
    EXPECT_EQ(ask.ModuleText, "人力资源");

    page.cbSuperiorRights.UserClick();
    EXPECT_EQ(listener.States, std::vector<int>{1});
    platform::TSysOptFilterAtom save;
    // The same kind of atom serves for asking and saving; the command makes the difference.
    save.Command = platform::TSysOptFilterAtom::cmdSave;
    page.DoFilterObject(save, 5);
    EXPECT_EQ(listener.States, (std::vector<int>{1, 0}));
    // Three flags with three origins: superior rights and staff were clicked, payroll was stored
    // beforehand and must survive the save.
    const auto& read = Hr_GetSysOpt(session.Context());
    EXPECT_TRUE(read.SuperiorHoldsRights());
    EXPECT_TRUE(read.SyncWithPayroll());
    EXPECT_TRUE(read.SyncWithStaff());
    EXPECT_EQ(read.Marker(), 1);
    // Asked again after the save, the page reports no change, for the staff box too.
    platform::TSysOptFilterAtom again;
    EXPECT_FALSE(page.DoFilterObject(again, 4).Result);
    Hr_ResetSysOpt();
}

TEST(EmpInfoBrowse, TheEmployeeComesFromTheRowIdentifierWhenNoGuidIsGiven) {
    RedeployFixture f;
    struct Case {
        int32_t rwid;
        const char* guid;
        std::string expected;
    };
    // Row 1 is the seeded employee and yields its identifier, row 99 does not exist and yields an
    // empty one, and with row 0 the given identifier is used as it is.
    for (const Case& c : {Case{1, "", kEmp}, Case{99, "", ""}, Case{0, kEmp, kEmp}}) {
        hr_models::TBrowseEmpInfoFilter browse;
        browse.SetRwid(c.rwid);
        browse.SetEmpGuid(c.guid);
        auto& frame = dynamic_cast<TK8HrEmpInfoBrowseFrame&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8HrEmpInfoBrowseFrame::K8ClassID, &browse));
        EXPECT_EQ(frame.EmpGuid(), c.expected) << c.rwid;
        // Asserted and not merely expected, because the next line dereferences it. It also holds
        // for the row that was not found.
        ASSERT_NE(frame.BillUtil(), nullptr);
        EXPECT_EQ(frame.BillUtil()->EmpGuid(), c.expected);
        // Leaves the frame while browse, whose address it was given, is still in scope.
        frame.Execute("退出");
    }
}

}  // namespace test_EmpTranslate
