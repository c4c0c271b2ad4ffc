// The personnel changes of the personnel file: transfer out of one employee
// (package, then the status; a package that cannot be written changes no
// one), of the selection list (a work-experience row each, then one status
// statement), transfer in of a one-row and of a several-row package, a
// package with a GUID that is no GUID refused, and the retirement bill.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HrOrgFixture.h"
#include "K8_Frame_EmpInfo.h"
#include "K8_Frame_EmpTransferIn.h"
#include "K8_Frame_EmpTransferOut.h"
#include "K8_Util_DataTransfer.h"
#include "platform/local/sqlanswer.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/packagefile.h"
#include "platform/testing/tempdir.h"

namespace test_EmpInfoChanges {

using namespace hr_client;
using namespace hr_client::test;
namespace hj = platform::hr_jobs;

namespace {

// The first three employees are inserted by the fixture. The two kEmpNew GUIDs start out only in
// packages, so finding them in the database means a transfer in took place.
constexpr const char* kEmp1 = "{0E000000-0000-0000-0000-000000000001}";
constexpr const char* kEmp2 = "{0E000000-0000-0000-0000-000000000002}";
constexpr const char* kEmp3 = "{0E000000-0000-0000-0000-000000000003}";
constexpr const char* kEmpNew = "{0E000000-0000-0000-0000-0000000000AA}";
constexpr const char* kEmpNew2 = "{0E000000-0000-0000-0000-0000000000AB}";

struct ChangesFixture : THrOrgFixture {
    ChangesFixture() {
        // The dialogs are given the codes, while the assertions read the RwIDs: status code 02 is
        // stored as 27, out type 01 as 5 and in type 01 as 7. The single work-experience row
        // belongs to 张三 and is counted in later totals.
        session.Database()->ExecScript(fmt::format(
            "insert into Hr_EmpType (RwID, StdCode, StdName) values (23, '01', '在岗'), (27, '02', '不在岗');"
            "insert into Hr_EmpOutType (RwID, StdCode, StdName) values (5, '01', '商调');"
            "insert into Hr_EmpInType (RwID, StdCode, StdName) values (7, '01', '商调调入');"
            "insert into Hr_EmpBaseInfo (RwID, BillCode, EmpGuid, EmpName, DeptGuid, CorpGuid, EmpStatusID,"
            " EmpOrderInDept) values (1, 'E1', '{0}', '张三', '{3}', '{4}', 23, 1), (2, 'E2', '{1}', '李四', '{3}', '{4}', 23, 2),"
            " (3, 'E3', '{2}', '王五', '{3}', '{4}', 23, 3);"
            "insert into Hr_EmpWorkExperience (RwID, EmpGuid, CompanyName) values (1, '{0}', '旧单位');",
            kEmp1, kEmp2, kEmp3, kDept0101, kCorp01));
        // Answers the employee list from the test database. An employee is listed when his
        // department GUID occurs in the requested GUID text and his status is 23, so one who was
        // transferred out is no longer listed.
        service.Answer<hj::TQueryEmpJob>(hj::jm_QueryEmp_Load, [this](hj::TQueryEmpJob& job) {
            auto rows = session.Database()->Query(
                "select '总公司', EmpGuid, '人事科', EmpName, DeptGuid, EmpOrderInDept from Hr_EmpBaseInfo"
                " where instr(?, DeptGuid) > 0 and EmpStatusID = 23 order by EmpOrderInDept",
                {platform::Variant(job.Data.DeptGuids)});
            auto& rs = job.AddRecordSet();
            // The fields must be added in the order of the select's columns, because the rows are
            // filled by position.
            for (const char* f : {"CorpName", "EmpGuid", "DeptName", "EmpName", "DeptGuid"})
                rs.AddField(f, platform::dtString, 60);
            rs.AddField("EmpOrderInDept", platform::dtFloat, 8);
            for (rows->First(); !rows->Eof(); rows->Next())
                rs.AppendRow({rows->Fields(0).Value(), rows->Fields(1).Value(), rows->Fields(2).Value(),
                              rows->Fields(3).Value(), rows->Fields(4).Value(), rows->Fields(5).Value()});
        });
        // Records the request and then really inserts the row, so that a package written
        // afterwards can contain it. The new RwID is the maximum plus one, which needs the row
        // inserted above: on an empty table max is NULL, and so is the sum.
        service.AnswerAll<hj::TInsertEmpWorkExpJob>([this](hj::TInsertEmpWorkExpJob& job) {
            Sent.push_back("work " + job.Data.EmpGuid + " " + job.Data.CompanyName);
            session.Database()->Execute(
                "insert into Hr_EmpWorkExperience (RwID, EmpGuid, CompanyName) values"
                " ((select max(RwID) + 1 from Hr_EmpWorkExperience), ?, ?)",
                {platform::Variant(job.Data.EmpGuid), platform::Variant(job.Data.CompanyName)});
        });
        // The statements run, recorded.
        service.Answer<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Exec, [this](hj::TExcuteSqlJob& job) {
            // rfind with position 0 is a test for the beginning of the text. Only statements that
            // start exactly like this are recorded, but all of them are run.
            if (job.Data.SqlText.rfind("Update Hr_EmpBaseInfo", 0) == 0) Sent.push_back(job.Data.SqlText);
            platform::RunSqlAnswer(platform::SqlAnswerContext(), {job.Data.SqlText});
            job.Data.Success = true;
        });
    }
    TK8HrEmpInfoFrame& Open() {
        TOrgRange range;
        auto& frame = dynamic_cast<TK8HrEmpInfoFrame&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8HrEmpInfoFrame::K8ClassID, &range));
        // Choosing the department fills lvEmp and makes 人事科 the department that a transfer in
        // starts from.
        frame.Select("tvOrg", "(0101)人事科");
        return frame;
    }
    // Gives all employees as one line in RwID order, each as name:status:out type:out date. An
    // untouched employee reads 张三:23:0: with the date empty. Comparing the whole line also shows
    // changes to employees who should have been left alone.
    std::string Employees() {
        return session.Database()
            ->QueryValue("select group_concat(EmpName || ':' || EmpStatusID || ':' || TransferOutType || ':' ||"
                         " TransferOutDate, ' ') from (select * from Hr_EmpBaseInfo order by RwID)")
            .AsString();
    }
    // Answers the transfer-out dialog (its file chooser answered next): category 02, kind 01, the date.
    static platform::TScriptedUser::FrameAction TransferOut() {
        return [](platform::TQELClientBaseFrame& dlg) {
            // This opens the file chooser from inside the dialog, so the caller must put
            // ExpectSaveFile right after the dialog's own expectation.
            dlg.Execute("edFile");
            dlg.SetValue("edEmpType", "02");
            dlg.SetValue("edOutType", "01");
            dlg.SetValue("edDate", "2026-12-01");
            dlg.Execute("确定");
        };
    }
    // A package of employees (GUID, name), each with one work-experience row.
    std::string Package(const char* name, const std::vector<std::pair<std::string, std::string>>& emps) {
        const std::string file = File(name);
        auto pkg = platform::TPackageFile::Create(file);
        pkg->ExecScript(
            "CREATE TABLE Hr_EmpBaseInfo([RwID] INTEGER,[EmpGuid] varchar(50),[EmpName] varchar(60),"
            "[DeptGuid] varchar(50),[EmpStatusID] INTEGER,[Duty] varchar(60),[PositionID] INTEGER);"
            "CREATE TABLE Hr_EmpWorkExperience([RwID] INTEGER,[EmpGuid] varchar(50),[CompanyName] varchar(60));");
        // The id counts from 1 and is used in both tables, so each employee and his work row carry
        // the same RwID.
        int id = 0;
        for (const auto& [guid, emp] : emps) {
            ++id;
            // Doubled braces come out of fmt::format as single ones, so the department is stored
            // as a GUID in braces. The GUID and name are put into the statement as they are, so a
            // quote in them must arrive already doubled.
            pkg->ExecScript(fmt::format(
                "insert into Hr_EmpBaseInfo values ({0}, '{1}', '{2}', '{{0C000000-0000-0000-0000-000000000001}}', 23,"
                " '出纳', 31); insert into Hr_EmpWorkExperience values ({0}, '{1}', '外公司');",
                id, guid, emp));
        }
        // Committed before the path is returned, as the tests hand it straight to the open-file
        // chooser.
        pkg->Commit();
        return file;
    }
    std::string File(const char* name) const { return (dir.path / name).string(); }
    // Lays the selection list by hand on the second left page. Each entry carries the employee's
    // GUID as its node and the department as its parent, and 调出人员 then asks about the whole
    // selection instead of the employee chosen in lvEmp.
    void SelectAll(TK8HrEmpInfoFrame& frame) {
        frame.K8PageControl_Left.SetActivePageIndex(1);
        for (const char* guid : {kEmp1, kEmp2, kEmp3}) {
            auto data = std::make_shared<hr_models::TStdNodeData>();
            data->NodeGuid = guid;
            data->ParentGuid = kDept0101;
            frame.lvSelected.AddItem("人事科", {guid}, hr_models::PStdNodeData(data));
        }
        frame.lvSelected.SetItemIndex(0);
    }
    platform::testing::TTempDir dir{"k8_hr_changes_"};
    // Work rows and status updates in the order the service received them, so a test can check the
    // sequence as well as the content.
    std::vector<std::string> Sent;
};

}  // namespace

TEST(EmpInfoChanges, TransferOutOfOneEmployeeWritesHisPackageThenMarksHim) {
    ChangesFixture f;
    auto& frame = f.Open();
    // Rows count from 0, so #1 is the second employee, 李四.
    frame.Select("lvEmp", "#1");
    f.session.User()
        .ExpectModalFrame(EmpTransferOutFrameID, ChangesFixture::TransferOut())
        .ExpectSaveFile(f.File("li.mdb"))
        .ExpectHint("人员调出成功！");
    frame.Execute("调出人员(&O)");
    f.session.User().Verify();
    EXPECT_EQ(platform::TPackageFile::Open(f.File("li.mdb"))->QueryValue("select group_concat(EmpName) from Hr_EmpBaseInfo").AsString(),
              "李四");
    // The chosen codes 02 and 01 became 27 and 5, and only the middle employee changed.
    EXPECT_EQ(f.Employees(), "张三:23:0: 李四:27:5:2026-12-01 王五:23:0:");
    EXPECT_EQ(f.Sent.front(), std::string("work ") + kEmp2 + " 总公司") << "asked for in the dialog";
}

TEST(EmpInfoChanges, APackageThatCannotBeWrittenChangesNoEmployee) {
    ChangesFixture f;
    auto& frame = f.Open();
    // An ordinary file stands where the path needs a directory, so nothing can be created beneath
    // it. The temporary stream closes at the end of the statement.
    std::ofstream(f.File("afile")) << "x";
    const std::string blocked = f.File("afile") + "/li.mdb";
    std::string reason;
    try {
        // The same failure is caused once directly, to learn the message the frame is expected to
        // show. An empty reason would mean that Create succeeded and the test proves nothing.
        platform::TPackageFile::Create(blocked);
    } catch (const platform::EQELException& e) {
        reason = e.what();
    }
    ASSERT_FALSE(reason.empty());
    const std::string before = f.Employees();
    frame.Select("lvEmp", "#1");
    f.session.User()
        .ExpectModalFrame(EmpTransferOutFrameID, ChangesFixture::TransferOut())
        .ExpectSaveFile(blocked)
        .ExpectHint(reason);
    frame.Execute("调出人员(&O)");
    f.session.User().Verify();
    EXPECT_EQ(f.Employees(), before) << "no one is marked and nothing announced";
}

TEST(EmpInfoChanges, TransferOutOfTheSelectionRecordsEachThenMarksAllInOneStatement) {
    ChangesFixture f;
    THRSystemOption option;  // the selection holds no company of its own here
    option.SetSuperiorHoldsRights(true);
    // Saved and reset before the frame is opened, so that the frame works with this option.
    // Hr_ResetSysOpt takes no session, hence the second call at the end, which keeps the option
    // from being carried into another test.
    Hr_SaveSysOpt(f.session.Context(), option);
    Hr_ResetSysOpt();
    auto& frame = f.Open();
    f.SelectAll(frame);
    f.session.User()
        .ExpectAsk("是否将已选择员工视图中所有员工外调？", true)
        .ExpectAsk("本操作将把已选择员工视图中所有员工转入不在岗状态，是否确认？", true)
        .ExpectSaveFile(f.File("all.MDB"))
        .ExpectHint("人员调出成功！");
    frame.Execute("调出人员(&O)");
    f.session.User().Verify();
    const std::string list = fmt::format("'{}','{}','{}'", kEmp1, kEmp2, kEmp3);
    // The whole vector is compared, which fixes both count and order: three work rows, then a
    // single update naming all three GUIDs.
    EXPECT_EQ(f.Sent, (std::vector<std::string>{std::string("work ") + kEmp1 + " 总公司",
                                                std::string("work ") + kEmp2 + " 总公司",
                                                std::string("work ") + kEmp3 + " 总公司",
                                                "Update Hr_EmpBaseInfo Set EmpStatusID = 27 Where EmpGuid In (" + list + ")"}));
    // The chosen name ends in .MDB in capitals, and the package is still found with .mdb added:
    // all.MDB.mdb.
    const std::string file = f.File("all.MDB") + ".mdb";
    auto pkg = platform::TPackageFile::Open(file);
    EXPECT_EQ(pkg->QueryValue("select count(*) from Hr_EmpBaseInfo").AsInteger(), 3);
    // One row from the fixture plus three recorded by this transfer make 4, so the work rows were
    // written before the package was filled.
    EXPECT_EQ(pkg->QueryValue("select count(*) from Hr_EmpWorkExperience").AsInteger(), 4)
        << "the rows of the company left are in the package";
    // The statement for a selection sets the status alone, so the out type stays 0 and the date
    // empty, unlike the transfer through the dialog.
    EXPECT_EQ(f.Employees(), "张三:27:0: 李四:27:0: 王五:27:0:");
    Hr_ResetSysOpt();
}

TEST(EmpInfoChanges, AOneRowPackageGoesThroughTheTransferInDialog) {
    ChangesFixture f;
    const std::string file = f.Package("one.mdb", {{kEmpNew, "赵六"}});
    auto& frame = f.Open();
    f.session.User()
        .ExpectOpenFile(file)
        .ExpectModalFrame(EmpTransferInFrameID, [](platform::TQELClientBaseFrame& dlg) {
            // The dialog's labels are read before anything is entered: name and last company come
            // from the package, the department from the tree.
            auto& in = dynamic_cast<TK8HrEmpTransferInFrame&>(dlg);
            EXPECT_EQ(in.lbName.Caption(), "赵六");
            EXPECT_EQ(in.lbCompany.Caption(), "外公司");
            EXPECT_EQ(in.cbDept.Text(), "人事科") << "the selected department";
            // A department other than the proposed one is chosen, so the stored value can only
            // come from this entry.
            dlg.SetValue("cbDept", "财务科");
            dlg.SetValue("edDuty", "会计");
            dlg.SetValue("edInType", "01");
            dlg.Execute("确定");
        })
        .ExpectHint("员工调入成功！");
    frame.Execute("调入人员(&I)");
    f.session.User().Verify();
    // 会计 replaced the package's 出纳, and 7 is the RwID behind in type code 01.
    EXPECT_EQ(f.session.Database()
                  ->QueryValue(fmt::format("select DeptGuid || ' ' || Duty || ' ' || TransferInType from Hr_EmpBaseInfo"
                                           " where EmpGuid = '{}'",
                                           kEmpNew))
                  .AsString(),
              std::string(kDept0102) + " 会计 7");
    // The fixture's own row plus the one from the package.
    EXPECT_EQ(f.session.Database()->QueryValue("select count(*) from Hr_EmpWorkExperience").AsInteger(), 2);
}

TEST(EmpInfoChanges, ASeveralRowPackageIsTakenIntoTheSelectedDepartment) {
    ChangesFixture f;
    const std::string file = f.Package("two.mdb", {{kEmpNew, "赵六"}, {kEmpNew2, "钱七"}});
    auto& frame = f.Open();
    // With two rows no transfer-in dialog is expected, only the question about overwriting.
    f.session.User()
        .ExpectOpenFile(file)
        .ExpectAsk("批量调入将覆盖系统中原有员工数据，是否继续？", true)
        .ExpectHint("人员调入成功！");
    frame.Execute("调入人员(&I)");
    f.session.User().Verify();
    // Three employees were there already and two came with the package, all in the department
    // chosen by Open.
    EXPECT_EQ(f.session.Database()
                  ->QueryValue(fmt::format("select count(*) from Hr_EmpBaseInfo where DeptGuid = '{}'", kDept0101))
                  .AsInteger(),
              5);
}

TEST(EmpInfoChanges, APackageWhoseGuidIsNoGuidChangesNothing) {
    ChangesFixture f;
    // The doubled quote is one quote once stored, so the package really holds a GUID with a quote
    // and a delete statement in it. Had that text been run as part of a statement, the employee
    // line compared below would show it.
    const std::string file = f.Package("bad.mdb", {{"{x''); delete from Hr_EmpBaseInfo; --}", "赵六"}});
    auto& frame = f.Open();
    const std::string before = f.Employees();
    f.session.User().ExpectOpenFile(file).ExpectHint("文件数据不正确，请检查！");
    frame.Execute("调入人员(&I)");
    f.session.User().Verify();
    EXPECT_EQ(f.Employees(), before);
    // Still only the fixture's row, so the package's work experience was not taken in either.
    EXPECT_EQ(f.session.Database()->QueryValue("select count(*) from Hr_EmpWorkExperience").AsInteger(), 1);
}

namespace {

// Stands for the personnel bill models: answers the add and records the retirement kind told.
class TBillWatcher : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    TBillWatcher() { RegisterObjFilter(); }
    ~TBillWatcher() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<hr_models::TEmplInfoBillOpNotifyFilter>(
            [this](platform::TQELFilterEvent&, hr_models::TEmplInfoBillOpNotifyFilter& m) {
                // Recorded before the answer, so a refused add is seen as well.
                Seen.push_back("op " + std::to_string(m.Data.OpType));
                m.Data.Success = Succeed;
            });
        d.Define<hr_models::TEmpRetireOpNotifyFilter>(
            [this](platform::TQELFilterEvent& e, hr_models::TEmpRetireOpNotifyFilter& m) {
                // The event's mode is recorded along with the kind, which lets the test fix how
                // the notice is sent and not just what it says.
                Seen.push_back(fmt::format("retire {} {} mode {}", m.Data.RetireTypeId, m.Data.RetireName, e.Mode));
            });
    }
    std::vector<std::string> Seen;
    bool Succeed = true;
};

}  // namespace

TEST(EmpInfoChanges, RetirementAddsABillAndTellsItsKindOnlyWhenTheAddSucceeded) {
    ChangesFixture f;
    // Declared after the fixture, so it is destroyed first and unregisters while the session still
    // exists.
    TBillWatcher watcher;
    auto& frame = f.Open();
    frame.Select("lvEmp", "#0");
    // Drops whatever opening the frame and choosing the employee may have recorded, leaving only
    // the two commands.
    watcher.Seen.clear();
    frame.Execute("退休人员");
    frame.Execute("离休人员");
    const std::string add = "op " + std::to_string(hr_models::eibotAdd);
    // Each command gives an add followed at once by its own kind, 4015 for 退休 and 4014 for 离休.
    EXPECT_EQ(watcher.Seen, (std::vector<std::string>{add, "retire 4015 退休 mode 4", add, "retire 4014 离休 mode 4"}));
    watcher.Seen.clear();
    watcher.Succeed = false;
    frame.Execute("退休人员");
    // The refused add stands alone: no kind is told for a bill that was not added.
    EXPECT_EQ(watcher.Seen, std::vector<std::string>{add});
}

}  // namespace test_EmpInfoChanges
