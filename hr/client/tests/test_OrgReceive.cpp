// "数据接收" on the organisation screen: a package reported up by a
// subordinate installation placed under the unit its code names, its
// employees replacing those held here, the code levels renewed; a package
// whose parent code matches no unit asks for a parent and, declined,
// changes nothing; a package that is no package or carries a GUID that is
// no GUID is refused with nothing changed; the right is checked first.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <string>

#include "HrOrgFixture.h"
#include "K8_Frame_DeptSelect.h"
#include "K8_Frame_OrgInfo.h"
#include "platform/data/uicontext.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/packagefile.h"
#include "platform/testing/tempdir.h"

namespace test_OrgReceive {

using namespace hr_client;
using namespace hr_client::test;
namespace hj = platform::hr_jobs;

namespace {

// The reporting unit and its department. Package writes both, and the fixture already holds
// kEmpMoved under kUnitDept before a package arrives.
constexpr const char* kUnit = "{0B000000-0000-0000-0000-000000000001}";
constexpr const char* kUnitDept = "{0B000000-0000-0000-0000-000000000002}";
constexpr const char* kEmpKept = "{0E000000-0000-0000-0000-000000000001}";
constexpr const char* kEmpMoved = "{0E000000-0000-0000-0000-000000000009}";

// The settings come from a lambda run in the base's initialiser, so the code structure is set
// before the base constructor runs. With levels of two digits, 010301 lies below 0103 and 0103
// below 01, which the first test relies on.
struct ReceiveFixture : THrOrgFixture {
    ReceiveFixture() : THrOrgFixture([] {
        auto s = HrOrgSettings();
        s.Set("CodeStructure.0x10202", "2|2|2");
        return s;
    }()) {
        // Puts 张三 in a department the package does not name and 旧李四, with one work experience, in
        // the department it does. 旧李四 shares his GUID with the package's 李四, so a replacement
        // shows both in the name and in the experience rows.
        session.Database()->ExecScript(fmt::format(
            "insert into Hr_EmpBaseInfo (RwID, EmpGuid, EmpName, DeptGuid, EmpStatusID) values"
            " (1, '{0}', '张三', '{1}', 23), (2, '{2}', '旧李四', '{3}', 23);"
            "insert into Hr_EmpWorkExperience (RwID, EmpGuid, CompanyName) values (1, '{2}', '旧单位');",
            kEmpKept, kDept0102, kEmpMoved, kUnitDept));
    }
    // The cast is to a reference, so a frame of another class raises std::bad_cast here instead of
    // failing later inside a test.
    TK8HrOrgInfoFrame& Open() {
        TOrgRange range;
        return dynamic_cast<TK8HrOrgInfoFrame&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8HrOrgInfoFrame::K8ClassID, &range));
    }
    // A package of a unit with that code and GUID, one department and one employee.
    std::string Package(const char* name, const std::string& code, const std::string& guid) {
        // The unit's own parent is written as the empty GUID, so the receiver has to find it from
        // the code. Code 0103 gives a unit 0103 and a department 010301 whose parent is the unit's
        // GUID.
        const std::string file = (dir.path / name).string();
        auto pkg = platform::TPackageFile::Create(file);
        pkg->ExecScript(fmt::format(
            "CREATE TABLE JC_BM([RwID] INTEGER,[StdCode] varchar(50),[StdName] varchar(60),[OrgGuid] varchar(50),"
            "[OrgParent] varchar(50),[NodeTypeID] INTEGER);"
            "insert into JC_BM values (1, '{0}', '三公司', '{1}', '{3}', 4062), (2, '{0}01', '三公司办公室', '{2}', '{1}', 4063);"
            "CREATE TABLE Hr_EmpBaseInfo([RwID] INTEGER,[EmpGuid] varchar(50),[EmpName] varchar(60),"
            "[DeptGuid] varchar(50),[EmpStatusID] INTEGER);"
            "insert into Hr_EmpBaseInfo values (7, '{4}', '李四', '{2}', 23);"
            "CREATE TABLE Hr_EmpWorkExperience([RwID] INTEGER,[EmpGuid] varchar(50),[CompanyName] varchar(60));"
            "insert into Hr_EmpWorkExperience values (3, '{4}', '甲'), (4, '{4}', '乙');",
            code, guid, kUnitDept, hj::EmptyGuidStr, kEmpMoved));
        pkg->Commit();
        return file;
    }
    std::string Snapshot() {
        // Joins three tables into one string, compared before and after a receive. In SQL, || with
        // a NULL gives NULL, so each table needs a row for the string to tell anything. Columns
        // not listed, such as StdName and PrntCode, are not watched.
        return session.Database()
            ->QueryValue("select (select group_concat(RwID || StdCode || OrgGuid || OrgParent || \"Level\") from JC_BM)"
                         " || (select group_concat(RwID || EmpName || DeptGuid) from Hr_EmpBaseInfo)"
                         " || (select group_concat(CompanyName) from Hr_EmpWorkExperience)")
            .AsString();
    }
    platform::testing::TTempDir dir{"k8_hr_receive_"};
    platform::TBaseDataService baseData;
};

}  // namespace

TEST(OrgReceive, APackageGoesUnderTheUnitOfItsParentCodeAndReplacesItsEmployees) {
    ReceiveFixture f;
    const std::string file = f.Package("up.mdb", "0103", kUnit);
    auto& frame = f.Open();
    // The user's answers are lined up beforehand because DoReceiveData runs through the question,
    // the file choice and the closing hint in one call.
    f.session.User()
        .ExpectAsk("数据导入将覆盖原有数据，您确定要进行数据导入么？", true)
        .ExpectOpenFile(file)
        .ExpectHint("数据导入成功！");
    frame.DoReceiveData();
    f.session.User().Verify();
    auto& db = *f.session.Database();
    // The package names the empty GUID as parent, so kCorp01 has to come from looking up 01, which
    // is 0103 without its last level.
    EXPECT_EQ(db.QueryValue(fmt::format("select OrgParent from JC_BM where OrgGuid = '{}'", kUnit)).AsString(), kCorp01)
        << "placed under the unit of code 01";
    EXPECT_EQ(db.QueryValue(fmt::format("select OrgParent from JC_BM where OrgGuid = '{}'", kUnitDept)).AsString(), kUnit);
    // The expected text reads the RwIDs from the database, so the test does not depend on the rows
    // keeping the numbers 1 and 2 they have in the package.
    EXPECT_EQ(db.QueryValue("select \"Level\" || PrntCode from JC_BM where StdCode = '010301'").AsString(),
              "-3|1|" + db.QueryValue("select RwID from JC_BM where StdCode = '0103'").AsString() + "|" +
                  db.QueryValue("select RwID from JC_BM where StdCode = '010301'").AsString() + "|")
        << "the code levels renewed";
    EXPECT_EQ(db.QueryValue("select group_concat(EmpName) from Hr_EmpBaseInfo").AsString(), "张三,李四")
        << "the employee held here replaced, the other kept";
    // 旧单位 has gone with the replaced employee; 甲 and 乙 are the package's rows.
    EXPECT_EQ(db.QueryValue("select group_concat(CompanyName) from Hr_EmpWorkExperience").AsString(), "甲,乙");
    EXPECT_EQ(db.QueryValue("select count(*) from JC_BM").AsInteger(), 8);
}

TEST(OrgReceive, AParentCodeThatMatchesNoUnitAsksAndADeclineChangesNothing) {
    ReceiveFixture f;
    const std::string file = f.Package("up.mdb", "0901", kUnit);
    // Taken before the frame opens, so a change made by opening it would show as well.
    const std::string before = f.Snapshot();
    auto& frame = f.Open();
    // The tree stands on 01 while the dialog picks 02, so kCorp02 at the end of the test shows
    // that the dialog's choice counts and not the frame's selection.
    frame.Select("tvOrg", "(01)总公司");
    f.session.User()
        .ExpectAsk("数据导入将覆盖原有数据，您确定要进行数据导入么？", true)
        .ExpectOpenFile(file)
        .ExpectModalFrame(TK8HrDeptSelectFrame::K8ClassID, [](platform::TQELClientBaseFrame& dlg) {
            dlg.Select("tvOrg", "(02)分公司");
            dlg.Execute("确定");
        })
        .ExpectAsk("导入数据在组织机构中没有默认上级，是否将公司：分公司 设为上级？", false);
    frame.DoReceiveData();
    f.session.User().Verify();
    EXPECT_EQ(f.Snapshot(), before);

    // Accepted, the picked company becomes the parent.
    f.session.User()
        .ExpectAsk("数据导入将覆盖原有数据，您确定要进行数据导入么？", true)
        .ExpectOpenFile(file)
        .ExpectModalFrame(TK8HrDeptSelectFrame::K8ClassID, [](platform::TQELClientBaseFrame& dlg) {
            dlg.Select("tvOrg", "(02)分公司");
            dlg.Execute("确定");
        })
        .ExpectAsk("导入数据在组织机构中没有默认上级，是否将公司：分公司 设为上级？", true)
        .ExpectHint("数据导入成功！");
    frame.Select("tvOrg", "(01)总公司");
    frame.DoReceiveData();
    f.session.User().Verify();
    EXPECT_EQ(f.session.Database()
                  ->QueryValue(fmt::format("select OrgParent from JC_BM where OrgGuid = '{}'", kUnit))
                  .AsString(),
              kCorp02);
}

TEST(OrgReceive, BadPackagesAndAMissingRightChangeNothing) {
    ReceiveFixture f;
    const std::string notes = (f.dir.path / "notes.mdb").string();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the receive reads it.
    std::ofstream(notes) << "no package";
    const std::string badGuid = f.Package("bad.mdb", "0103", "{x''); delete from JC_BM; --}");  // doubled for the package's own SQL
    const std::string before = f.Snapshot();
    auto& frame = f.Open();
    // Both files go through the same open frame, so a refusal must also leave it ready for the
    // next receive.
    for (const std::string& file : {notes, badGuid}) {
        f.session.User()
            .ExpectAsk("数据导入将覆盖原有数据，您确定要进行数据导入么？", true)
            .ExpectOpenFile(file)
            .ExpectHint("文件数据不正确，请检查！");
        frame.DoReceiveData();
        f.session.User().Verify();
        EXPECT_EQ(f.Snapshot(), before) << file;
    }
    // Denied last, since the refusals above need the right. The script now expects the hint alone:
    // with no question and no file choice, the right must be checked before either.
    f.session.Context().GetAthrztnProvider().Deny(hrrOrgReceiveData);
    f.session.User().ExpectHint("没有当前操作的权限。");
    frame.DoReceiveData();
    f.session.User().Verify();
}

}  // namespace test_OrgReceive
