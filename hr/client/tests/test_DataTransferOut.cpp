// The report-up wizard: every employee and the whole organisation without a
// choice, the chosen employees through the selector, photos only when
// asked, its refusals, and a package that cannot be written reported
// instead of the success message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "HrOrgFixture.h"
#include "K8_Frame_DataTransferOut.h"
#include "K8_Frame_EmpSelect.h"
#include "platform/screens/framemgr.h"
#include "platform/core/errors.h"
#include "platform/sql/packagefile.h"
#include "platform/testing/tempdir.h"

namespace test_DataTransferOut {

using namespace hr_client;
using namespace hr_client::test;

namespace {

// The fixture gives these three employees different departments: 1 goes to kDept0101, 2 to
// kDept0102 and 3 to kDept0201, which lies in the second company.
constexpr const char* kEmp1 = "{0E000000-0000-0000-0000-000000000001}";
constexpr const char* kEmp2 = "{0E000000-0000-0000-0000-000000000002}";
constexpr const char* kEmp3 = "{0E000000-0000-0000-0000-000000000003}";

struct WizardFixture : THrOrgFixture {
    WizardFixture() {
        // The placeholders are positional: {0} to {2} are the employees, {3} to {5} their
        // departments, {6} and {7} the companies. The expected values below rest on these rows: E1
        // alone has a photo, E2 has the other employee state, and E1 and E2 have one work
        // experience each.
        session.Database()->ExecScript(fmt::format(
            "insert into Hr_EmpType (RwID, StdCode, StdName) values (23, '01', '在岗'), (27, '02', '不在岗');"
            "insert into Hr_EmpBaseInfo (RwID, BillCode, EmpGuid, EmpName, DeptGuid, CorpGuid, EmpStatusID, Photo) values"
            " (1, 'E1', '{0}', '张三', '{3}', '{6}', 23, X'0102'), (2, 'E2', '{1}', '李四', '{4}', '{6}', 27, NULL),"
            " (3, 'E3', '{2}', '王五', '{5}', '{7}', 23, NULL);"
            "insert into Hr_EmpWorkExperience (RwID, EmpGuid, CompanyName) values (1, '{0}', '甲'), (2, '{1}', '乙');",
            kEmp1, kEmp2, kEmp3, kDept0101, kDept0102, kDept0201, kCorp01, kCorp02));
        // The selector's employees of the departments asked for.
        service.Answer<platform::hr_jobs::TQueryEmpJob>(platform::hr_jobs::jm_QueryEmp_Load,
                                                         [this](platform::hr_jobs::TQueryEmpJob& job) {
            // A row matches when its department GUID occurs somewhere in the text asked for, so
            // the quoted list needs no parsing and an empty list finds nobody. The six columns
            // stand in the order of the fields added below, RwID serving as EmpOrderInDept.
            auto rows = session.Database()->Query(
                "select '总公司', EmpGuid, '部门', EmpName, DeptGuid, RwID from Hr_EmpBaseInfo"
                " where instr(?, DeptGuid) > 0 order by RwID",
                {platform::Variant(job.Data.DeptGuids)});
            auto& rs = job.AddRecordSet();
            for (const char* f : {"CorpName", "EmpGuid", "DeptName", "EmpName", "DeptGuid"})
                rs.AddField(f, platform::dtString, 60);
            rs.AddField("EmpOrderInDept", platform::dtInteger, 4);
            for (rows->First(); !rows->Eof(); rows->Next())
                rs.AppendRow({rows->Fields(0).Value(), rows->Fields(1).Value(), rows->Fields(2).Value(),
                              rows->Fields(3).Value(), rows->Fields(4).Value(), rows->Fields(5).Value()});
        });
    }
    TK8HrDataTransferOutFrame& Open() {
        // Builds a comma-separated list of quoted GUIDs. The first gets no comma, so two units a
        // and b give 'a','b'.
        TOrgRange range;
        for (const auto& u : HrOrgUnits())
            range.Data.OrgRange += (range.Data.OrgRange.empty() ? "'" : ",'") + std::string(u.Guid) + "'";
        // The cast to a reference throws if the class ID yields another kind of frame, so a test
        // stops here instead of working on a wrong pointer.
        return dynamic_cast<TK8HrDataTransferOutFrame&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8HrDataTransferOutFrame::K8ClassID, &range));
    }
    platform::testing::TTempDir dir{"k8_hr_reportup_"};
    // Gives a path inside the temporary directory and creates nothing. Whether a file exists there
    // depends on the test.
    std::string File(const char* name) const { return (dir.path / name).string(); }
};

// Opens the package for one query and returns the value as text, which is why counts are compared
// with "3" and not 3.
std::string Value(const std::string& file, const std::string& sql) {
    return platform::TPackageFile::Open(file)->QueryValue(sql).AsString();
}

}  // namespace

TEST(DataTransferOut, WithoutAChoiceEveryEmployeeAndTheWholeOrganisationGo) {
    WizardFixture f;
    auto& frame = f.Open();
    EXPECT_EQ(frame.Caption(), "数据上报向导");
    // E2 has state 27 and is listed beside the two employees of state 23.
    ASSERT_EQ(frame.lvEmp.Items.size(), 3u) << "every employee in every state";
    // Row 0 is E3 of 业务科, although he was inserted last. After the reordering by OrderBy(1) row 0
    // is E1, so both orders show.
    EXPECT_EQ(frame.lvEmp.CellText(0, 2), "业务科") << "ordered by department, then name";
    EXPECT_EQ(frame.lbCount.Caption(), "已选择员工人数：3");
    frame.OrderBy(1);
    EXPECT_EQ(frame.lvEmp.CellText(0, 0), "E1");

    // No file has been named yet, so the first 确定 must stop at this hint. The hint is announced
    // before the action that raises it.
    f.session.User().ExpectHint("您还没有指定传出文件位置，请指定!");
    frame.Execute("确定");
    f.session.User().ExpectSaveFile(f.File("up.MDB"));
    frame.Execute("浏览");
    // The name given ends in ".MDB", which does not equal ".mdb", so the extension is added once
    // more: up.MDB becomes up.MDB.mdb. The queries below open that file.
    EXPECT_EQ(frame.edFile.Text(), f.File("up.MDB") + ".mdb") << "the extension is compared exactly";
    frame.clbContent.UserCheck("人事档案数据");
    f.session.User().ExpectHint("数据上报文件生成成功！");
    frame.Execute("确定");
    f.session.User().Verify();
    const std::string file = f.File("up.MDB") + ".mdb";
    // Six units are expected although this test ticks just the personnel files: the organisation
    // goes along without being ticked here.
    EXPECT_EQ(Value(file, "select count(*) from JC_BM"), "6");
    EXPECT_EQ(Value(file, "select count(*) from Hr_EmpBaseInfo"), "3");
    EXPECT_EQ(Value(file, "select count(*) from Hr_EmpWorkExperience"), "2");
    // Counts columns, not values: 0 means that the package table has no Photo column at all, which
    // empty photos would not prove.
    EXPECT_EQ(Value(file, "select count(*) from pragma_table_info('Hr_EmpBaseInfo') where name = 'Photo'"), "0")
        << "no photos unless asked";
    EXPECT_EQ(frame.GetModalResult(), 0) << "the wizard stays open";
}

TEST(DataTransferOut, TheChosenEmployeesGoWithTheirPhotos) {
    WizardFixture f;
    auto& frame = f.Open();
    // The handler has to be in place before 员工选择 is executed, because the selector runs modally
    // inside that call and the handler plays the user there.
    f.session.User().ExpectModalFrame(0x12760012, [&](platform::TQELClientBaseFrame& dlg) {
        auto& select = dynamic_cast<TK8HrEmpSelectFrame&>(dlg);
        // The employees of a department are added one department at a time: 0101 brings E1 and
        // 0102 brings E2. E3 sits in 0201 and stays out, hence the count of 2 below.
        select.Select("tvOrg", "(0101)人事科");
        select.Execute("加入所有员工");
        select.Select("tvOrg", "(0102)财务科");
        select.Execute("加入所有员工");
        select.Execute("确定");
    });
    frame.Execute("员工选择");
    f.session.User().Verify();
    EXPECT_EQ(frame.lvEmp.Items.size(), 2u);
    EXPECT_EQ(frame.lbCount.Caption(), "已选择员工人数：2");
    frame.clbContent.UserCheck("是否传出员工照片");
    EXPECT_TRUE(frame.clbContent.Checked(1)) << "photos take the personnel files with them";
    // Neither the organisation nor, while photos go, the personnel files can be unticked.
    for (const char* item : {"组织机构数据", "人事档案数据"}) {
        // A locked item answers a click with an exception. The next check makes sure that the tick
        // survived it; index 0 is the organisation, index 1 the personnel files.
        EXPECT_THROW(frame.clbContent.UserCheck(item), platform::EQELException) << item;
        EXPECT_TRUE(frame.clbContent.Checked(frame.clbContent.Items[0].Text == item ? 0 : 1)) << item;
    }
    // UserCheck toggles. This call takes the photo tick away and frees the personnel files; the
    // same call two lines on sets it again, so that the package written below holds photos.
    frame.clbContent.UserCheck("是否传出员工照片");
    EXPECT_TRUE(frame.clbContent.ItemEnabled(1)) << "without photos the personnel files may be left out";
    frame.clbContent.UserCheck("是否传出员工照片");
    // The path is typed in without the browse button and already ends in ".mdb", so the file is
    // looked for under exactly this name.
    frame.edFile.SetText(f.File("two.mdb"));
    f.session.User().ExpectHint("数据上报文件生成成功！");
    frame.Execute("确定");
    f.session.User().Verify();
    EXPECT_EQ(Value(f.File("two.mdb"), "select count(*) from Hr_EmpBaseInfo"), "2");
    // Choosing employees narrows the personnel rows alone; the organisation still goes with its
    // six units.
    EXPECT_EQ(Value(f.File("two.mdb"), "select count(*) from JC_BM"), "6");
    // The two bytes the fixture stored for E1 must arrive unchanged, so they are compared as hex
    // text.
    EXPECT_EQ(Value(f.File("two.mdb"), "select hex(Photo) from Hr_EmpBaseInfo where BillCode = 'E1'"), "0102");
}

TEST(DataTransferOut, APackageThatCannotBeWrittenIsReportedNotAnnouncedAsWritten) {
    WizardFixture f;
    auto& frame = f.Open();
    // The temporary stream closes at the end of the statement and leaves a regular file. A path
    // that uses this file as a directory cannot be created.
    std::ofstream(f.File("afile")) << "x";
    const std::string blocked = f.File("afile") + "/up.mdb";
    frame.edFile.SetText(blocked);
    std::string reason;
    // Makes the same call on the same path first to learn the full reason, so the hint can be
    // compared word for word. If nothing is thrown, reason stays empty and the assertion below
    // ends the test.
    try {
        platform::TPackageFile::Create(blocked);
    } catch (const platform::EQELException& e) {
        reason = e.what();
    }
    // rfind with position 0 tests for a prefix. The text after it is left open and merely carried
    // over into the expected hint.
    ASSERT_EQ(reason.rfind("数据包文件“" + blocked + "”无法创建", 0), 0u);
    f.session.User().ExpectHint("数据上报文件生成失败！" + reason);
    frame.Execute("确定");
    f.session.User().Verify();
    EXPECT_FALSE(std::filesystem::exists(blocked));
}

}  // namespace test_DataTransferOut
