// The organisation screen: proposed codes, the ordered save checks (code
// levels, duplicate codes), a new department sent and placed in the tree,
// the delete refusals, what a department of a sub-company allows without
// the superior-rights option, and reassigning employees to companies only
// with the save right.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "HrOrgFixture.h"
#include "K8_Frame_OrgInfo.h"
#include "K8_Util_DataTransfer.h"
#include "platform/testing/schemacheck.h"
#include "platform/testing/tempdir.h"
#include <fstream>
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace test_OrgInfo {

using namespace hr_client;
using namespace hr_client::test;
namespace hj = platform::hr_jobs;

namespace {

// Three levels of two digits each, so valid codes have 2, 4 or 6 characters, such as 01, 0101 and
// 010101. The setting is added to those of the shared fixture.
platform::TAppSettings LevelSettings() {
    auto settings = HrOrgSettings();
    settings.Set("CodeStructure.0x10202", "2|2|2");
    return settings;
}

struct OrgFixture : THrOrgFixture {
    explicit OrgFixture(platform::TAppSettings settings = LevelSettings()) : THrOrgFixture(std::move(settings)) {
        // The node types (company 4062, department 4063) as the product ships them.
        platform::testing::InstallShippedRows(*session.Database(), K8_TESTS_DIR "/../setup/personnel.setup.json",
                                              {"JC_EnumDict"});
        // The doubled braces become single ones after formatting. 张三 belongs to department 0102
        // and 李四 to 0201 in the sub-company; the delete and reassign tests depend on this split.
        session.Database()->ExecScript(fmt::format(
            "insert into Jc_CorpType (RwID, StdCode, StdName) values (1, '01', '国有');"
            "insert into Hr_EmpBaseInfo (RwID, EmpGuid, EmpName, DeptGuid, EmpStatusID) values"
            " (1, '{{0E000000-0000-0000-0000-000000000001}}', '张三', '{0}', 23),"
            " (2, '{{0E000000-0000-0000-0000-000000000002}}', '李四', '{1}', 23);",
            kDept0102, kDept0201));
        // Records each request as text and reports success, so the screen goes on as after a real
        // save. Of the unit's identifier only the length is noted, since its value is new on each
        // run. Nothing is written to JC_BM.
        service.Answer<hj::TSetOrgDataJob>(hj::jm_SetOrgData_New, [this](hj::TSetOrgDataJob& job) {
            Saved.push_back(fmt::format("new {} {} {} type {} parent {}", job.Data.StdCode, job.Data.StdName,
                                        job.Data.OrgGuid.size(), job.Data.NodeTypeId, job.Data.OrgParent));
            job.Data.Result = true;
        });
        // Deleting has its own job mode; without this answer a delete would not be recorded in
        // Saved.
        service.Answer<hj::TSetOrgDataJob>(hj::jm_SetOrgData_Delete, [this](hj::TSetOrgDataJob& job) {
            Saved.push_back("delete " + job.Data.OrgGuid);
            job.Data.Result = true;
        });
    }
    // Opens the screen with a default range. Rows and options a test needs must be in the database
    // before this call.
    TK8HrOrgInfoFrame& Open() {
        TOrgRange range;
        return dynamic_cast<TK8HrOrgInfoFrame&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8HrOrgInfoFrame::K8ClassID, &range));
    }
    // The requests in the order they arrived; an empty list proves that a refused save or delete
    // never left the client.
    std::vector<std::string> Saved;
};

}  // namespace

TEST(OrgInfo, TheProposedCodeFollowsTheLargestChild) {
    // The largest child plus one: 0102 leads to 0103.
    EXPECT_EQ(ProposeOrgCode("01", {"0101", "0102"}), "0103");
    // 02 does not lie under 01 and must be ignored, although it sorts after both real children.
    EXPECT_EQ(ProposeOrgCode("01", {"0101", "0102", "02"}), "0103");
    // Without children the first code is the parent's followed by 01.
    EXPECT_EQ(ProposeOrgCode("01", {}), "0101");
    EXPECT_EQ(ProposeOrgCode("0101", {"010101"}), "010102");

    OrgFixture f;
    auto& frame = f.Open();
    EXPECT_EQ(frame.Caption(), "组织机构");
    // The selected node becomes the parent of the new unit, so it has to be chosen before 新增.
    frame.Select("tvOrg", "(01)总公司");
    frame.Execute("新增");
    EXPECT_EQ(frame.EditState(), hr_models::ssNew);
    // 总公司 already has 0101 and 0102 below it, so the screen reaches the same answer as the
    // function above.
    EXPECT_EQ(frame.edCode.Text(), "0103");
    EXPECT_EQ(frame.edParent.Text(), "总公司");
    EXPECT_TRUE(frame.cbNodeType.Enabled()) << "under a company the kind may be chosen";
}

TEST(OrgInfo, ANewDepartmentIsCheckedSentAndPlacedAndTheNextOneProposed) {
    OrgFixture f;
    auto& frame = f.Open();
    frame.Select("tvOrg", "(01)总公司");
    frame.Execute("新增");
    frame.Select("cbNodeType", "部门");
    // Length 5 fits no level of "2|2|2".
    frame.SetValue("edCode", "01031");
    frame.SetValue("edName", "审计科");
    // Each warning is registered before 保存, which raises it. The frame stays in the new state
    // after a refusal, so the next code can simply be typed over the last.
    f.session.User().ExpectWarning("机构代码级次与设置不符，应为2|2|2,请重新输入!");
    frame.Execute("保存");
    // A code another unit holds.
    frame.SetValue("edCode", "0102");
    f.session.User().ExpectWarning("组织机构编号不能重复");
    frame.Execute("保存");
    // A code whose parent is not the chosen parent.
    frame.SetValue("edCode", "0201");
    // 0201 is also in use, by 业务科, yet only the message about the parent is expected; it takes
    // precedence over the one about duplicates.
    f.session.User().ExpectWarning("此代码不存在父代码，请重新输入!");
    frame.Execute("保存");
    f.session.User().Verify();
    // Three refusals and not one request sent: the checks all run before the service is called.
    EXPECT_TRUE(f.Saved.empty());

    // Four characters, unused, and beginning with the chosen parent's 01, so this one passes every
    // check.
    frame.SetValue("edCode", "0103");
    frame.Execute("保存");
    f.session.User().Verify();
    ASSERT_EQ(f.Saved.size(), 1u);
    // 38 is the length of an identifier in braces, so the client made one before sending. 4063 is
    // the department type chosen above.
    EXPECT_EQ(f.Saved[0], std::string("new 0103 审计科 38 type 4063 parent ") + kCorp01);
    EXPECT_NE(frame.tvOrg.FindNode("(0103)审计科"), nullptr);
    EXPECT_EQ(frame.EditState(), hr_models::ssNew) << "the next unit is proposed at once";
    // The unit just saved already counts as a child, so the proposal moves on from 0103 to 0104.
    EXPECT_EQ(frame.edCode.Text(), "0104");
}

TEST(OrgInfo, TheCloseBoxKeepsTheNewUnitsForTheOtherScreensAsExitDoes) {
    OrgFixture f;
    auto& frame = f.Open();
    frame.Select("tvOrg", "(01)总公司");
    frame.Execute("新增");
    frame.Select("cbNodeType", "部门");
    // Only the name is typed; the proposed code is saved as it stands.
    frame.SetValue("edName", "审计科");
    frame.Execute("保存");
    // Saving proposes another unit at once, so the frame is still in the new state; cancelling
    // leaves just the saved one to be kept.
    frame.Execute("取消");
    ASSERT_EQ(f.Saved.size(), 1u);
    frame.CloseParentForm();
    bool kept = false;
    // Searches the data module's own list and not the tree on the screen, since that list is what
    // outlives the frame.
    for (const auto& d : f.dm.OrgStruct().TreeDataList()) kept = kept || d->StdName == "审计科";
    EXPECT_TRUE(kept) << "the personnel screens opened next build their tree from the kept units";
}

TEST(OrgInfo, AUnitWithChildrenOrADepartmentWithEmployeesOnDutyIsNotDeleted) {
    // 0101 has 010101 below it, and 0102 has no units below it but does have 张三; each case meets
    // exactly one of the two refusals.
    struct Case {
        const char* node;
        const char* message;
    } cases[] = {
        {"(0101)人事科", "所选中节点有下级机构，不能删除！"},
        {"(0102)财务科", "所选中部门下有在岗员工，不能删除！"},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, so requests and expectations do not carry over.
        OrgFixture f;
        auto& frame = f.Open();
        frame.Select("tvOrg", c.node);
        // The question comes first and is answered with yes; the refusal follows it, so confirming
        // is not enough to delete.
        f.session.User().ExpectAsk("您确认删除该机构么?", true).ExpectHint(c.message);
        frame.Execute("删除");
        f.session.User().Verify();
        EXPECT_TRUE(f.Saved.empty()) << c.node;
        EXPECT_NE(frame.tvOrg.FindNode(c.node), nullptr);
    }
    OrgFixture f;
    auto& frame = f.Open();
    // The counterpart: 010101 has neither units nor employees, so the same confirmation leads to
    // one request and the node leaves the tree.
    frame.Select("tvOrg", "(010101)档案组");
    f.session.User().ExpectAsk("您确认删除该机构么?", true);
    frame.Execute("删除");
    f.session.User().Verify();
    EXPECT_EQ(f.Saved, (std::vector<std::string>{std::string("delete ") + kDept010101}));
    EXPECT_EQ(frame.tvOrg.FindNode("(010101)档案组"), nullptr);
}

TEST(OrgInfo, ADepartmentOfASubCompanyIsEditableOnlyWithTheSuperiorRightsOption) {
    for (bool superior : {false, true}) {
        OrgFixture f;
        THRSystemOption option;
        option.SetSuperiorHoldsRights(superior);
        // Saving alone does not change options already read, so the reset must follow it, and both
        // must come before the screen opens.
        Hr_SaveSysOpt(f.session.Context(), option);
        Hr_ResetSysOpt();
        auto& frame = f.Open();
        // 0201 belongs to the sub-company 02. The edit field, CanEditNode and the add action must
        // all follow the option in the same way.
        frame.Select("tvOrg", "(0201)业务科");
        EXPECT_EQ(frame.edName.Enabled(), superior);
        EXPECT_EQ(frame.CanEditNode(frame.tvOrg.Selected()), superior);
        // The action's state is brought up to date here; selecting a node is not relied on to do
        // it.
        frame.UpdateActions();
        EXPECT_EQ(frame.AddAction.Enabled(), superior);
        // 0101 is not in a sub-company and stays editable with the option on or off.
        frame.Select("tvOrg", "(0101)人事科");
        EXPECT_TRUE(frame.edName.Enabled());
        // Keeps the option of the last round from reaching the tests that follow.
        Hr_ResetSysOpt();
    }
}

TEST(OrgInfo, ReassigningCompaniesNeedsTheSaveRight) {
    OrgFixture f;
    // Without the right only the hint is expected and no question, so the right is checked before
    // the user is asked to confirm.
    f.session.Context().GetAthrztnProvider().Deny(hrrOrgSave);
    auto& frame = f.Open();
    f.session.User().ExpectHint("没有当前操作的权限。");
    frame.DoReassign();
    f.session.User().Verify();
    f.session.Context().GetAthrztnProvider().Allow(hrrOrgSave);
    // The right is given back on the open screen and takes effect at once, without opening it
    // again.
    f.session.User().ExpectAsk("将会为所以员工重新指定公司，是否继续", true).ExpectHint("公司指定成功！");
    frame.DoReassign();
    f.session.User().Verify();
    // The fixture inserts both employees without a company, so the values read here come from the
    // reassignment. In RwID order 张三 is first and 李四 second.
    auto rs = f.session.Database()->Query("select EmpName, CorpGuid from Hr_EmpBaseInfo order by RwID");
    rs->First();
    EXPECT_EQ(rs->Fields(1).AsString(), kCorp01);
    rs->Next();
    EXPECT_EQ(rs->Fields(1).AsString(), kCorp02) << "a sub-company's department goes to the sub-company";
}

}  // namespace test_OrgInfo

namespace test_OrgInfo {

// A company needs its economic type; where there is none to choose from,
// the refusal says where they are entered.
TEST(OrgInfo, ACompanyWithoutItsEconomicTypeIsRefusedAndAnEmptyListSaysWhereToAddOne) {
    for (const bool none : {false, true}) {
        SCOPED_TRACE(none ? "no economic types" : "one economic type");
        OrgFixture f;
        // Removed before the screen opens, so its list of economic types is empty from the start.
        if (none) f.session.Database()->ExecScript("delete from Jc_CorpType");
        auto& frame = f.Open();
        frame.Select("tvOrg", "(01)总公司");
        frame.Execute("新增");
        frame.Select("cbNodeType", "单位");
        // The code fits its level, is unused and lies under 01, and the name is filled in, so the
        // missing economic type is the only reason left to refuse.
        frame.SetValue("edCode", "0103");
        frame.SetValue("edName", "分公司");
        f.session.User().ExpectWarning(
            none ? "经济类型为必填项!还没有经济类型：请先在“人力资源/基础数据维护/经济类型”中增加。"
                 : "经济类型为必填项!");
        frame.Execute("保存");
        f.session.User().Verify();
        EXPECT_TRUE(f.Saved.empty());
    }
}

TEST(OrgInfo, ACompanyShowsItsDetailsAndADepartmentHidesThem) {
    OrgFixture f;
    // The numbers in the update point at the lookup rows: work area 1 is 北京, tax area 2 is 天津,
    // scale 501 is 大型, experience 601 is 甲, industry 3 is 制造. Economic type 1 is the fixture's 国有.
    // Area 1 and area 2 differ so that swapped boxes would be noticed.
    f.session.Database()->ExecScript(fmt::format(
        "insert into Jc_EmpArea (RwID, StdCode, StdName) values (1, '11', '北京'), (2, '12', '天津');"
        "insert into Jc_EcoIndustry (RwID, StdCode, StdName) values (1, 'A', '农业');"
        "insert into Jc_IndustryType (RwID, StdCode, StdName) values (3, '01', '制造');"
        "insert into JC_EnumDict (EnumID, EnumValue, EnumFamily) values (501, '大型', 86), (601, '甲', 87);"
        "update JC_BM set NodeTypeID = 4062, Description = '集团总部', QinglanCode = 'QL01', OrgManager = '王总',"
        " HrManager = '赵', HrSoftManager = '钱', WorkAreaId = 1, TaxAreaId = 2, CorpScaleId = 501, EcoTypeID = 1,"
        " WorkExpId = 601, EstYear = 1998, IndustryTypeId = 3, SuperOrg = '国资委', OrgAddress = '长安街1号',"
        " OrgTel = '010-1', OrgFax = '010-2' where OrgGuid = '{0}';"
        "update JC_BM set Description = '管档案' where OrgGuid = '{1}';",
        kCorp01, kDept0101));
    auto& frame = f.Open();
    // Guards the access to item 0. Only the list is checked for this box, since the company row
    // above is given no value for it.
    ASSERT_EQ(frame.cbEcoCode.Count(), 1);
    EXPECT_EQ(frame.cbEcoCode.Items(0).Text, "农业");
    frame.Select("tvOrg", "(01)总公司");
    EXPECT_TRUE(frame.gbCorp.Visible());
    EXPECT_EQ(frame.mmRemark.Text(), "集团总部");
    const std::pair<platform::TEdit*, const char*> edits[] = {
        {&frame.edCorpCode, "QL01"}, {&frame.edOrgManager, "王总"}, {&frame.edHrManager, "赵"},
        {&frame.edHrSoftManager, "钱"}, {&frame.edEstYear, "1998"}, {&frame.edSuperOrg, "国资委"},
        {&frame.edAddress, "长安街1号"}, {&frame.edTel, "010-1"}, {&frame.edFax, "010-2"}};
    // The control's caption goes into the failure message, because the loop itself would not tell
    // which field was wrong.
    for (const auto& [edit, text] : edits) EXPECT_EQ(edit->Text(), text) << edit->Caption();
    const std::pair<platform::TComboBox*, const char*> boxes[] = {
        {&frame.cbWorkArea, "北京"}, {&frame.cbTaxArea, "天津"}, {&frame.cbScale, "大型"},
        {&frame.cbEcoType, "国有"},  {&frame.cbWorkExp, "甲"},   {&frame.cbIndustry, "制造"}};
    for (const auto& [box, text] : boxes) EXPECT_EQ(box->Text(), text) << box->Caption();
    // Filling the fields from the selected unit must not count as typing, or merely looking at a
    // unit would start an edit.
    EXPECT_EQ(frame.EditState(), hr_models::ssBrowse) << "showing a unit is no change";

    frame.Select("tvOrg", "(0101)人事科");
    EXPECT_FALSE(frame.gbCorp.Visible());
    EXPECT_EQ(frame.mmRemark.Text(), "管档案");
    // The company's code is emptied and not only hidden, so QL01 does not linger while a
    // department is selected.
    EXPECT_EQ(frame.edCorpCode.Text(), "");
}

}  // namespace test_OrgInfo

namespace test_OrgInfo {

namespace {

// Gives row identifier, name and parent of a unit, separated by blanks, or "(none)" if there is no
// such unit, so one comparison covers all three.
std::string OrgRow(platform::TSqlDatabase& db, const char* guid) {
    auto rs = db.Query("select RwID, StdName, OrgParent from JC_BM where OrgGuid = ?", {platform::Variant(guid)});
    if (rs->Eof()) return "(none)";
    return rs->Fields(0).AsString() + " " + rs->Fields(1).AsString() + " " + rs->Fields(2).AsString();
}

}  // namespace

TEST(OrgInfo, AReceivedUnitThatExistsKeepsItsRowIdentifierAndBecomesATopUnit) {
    OrgFixture f;
    platform::testing::TTempDir dir("k8_hr_orgpkg_");
    // Given without an extension; sending adds .mdb, which is why the receiving step below opens
    // file + ".mdb".
    const std::string file = (dir.path / "分公司").string();
    auto& frame = f.Open();
    frame.Select("tvOrg", "(02)分公司");
    // The question must be answered with OK before the file name is asked for.
    f.session.User()
        .ExpectMessage("是否下发机构\"分公司\"之组织机构", platform::mrOk)
        .ExpectSaveFile(file);
    frame.DoSendDown();
    f.session.User().Verify();
    // Here the unit is renamed after it was handed down; the package brings the old name back.
    f.session.Database()->ExecScript(fmt::format("update JC_BM set StdName = '改名' where OrgGuid = '{}'", kCorp02));
    f.session.User()
        .ExpectOpenFiles({file + ".mdb"})
        .ExpectMessage("数据导入将覆盖原有数据，是否继续？", platform::mrOk);
    frame.DoReceiveUnits();
    f.session.User().Verify();
    // Row identifier 5 is unchanged, the name from the package has replaced 改名, and the empty
    // parent makes it a top unit.
    EXPECT_EQ(OrgRow(*f.session.Database(), kCorp02), std::string("5 分公司 ") + hj::EmptyGuidStr);
    // Still the six units 01, 02, 0101, 0102, 010101 and 0201: the existing row was overwritten
    // and no second one added.
    EXPECT_EQ(f.session.Database()->QueryValue("select count(*) from JC_BM").AsInteger(), 6);
}

TEST(OrgInfo, APackageOfTwoUnitsOrNoPackageIsRefusedAndNothingChanges) {
    OrgFixture f;
    platform::testing::TTempDir dir("k8_hr_orgpkg_");
    const std::string two = (dir.path / "two.mdb").string();
    platform::IQELRequest request(hj::HrServiceID);
    // Selects all direct children of 总公司, so the package holds more than one top unit, which the
    // screen's own sending of a single chosen unit would not produce.
    const TTransferTables tables = {{"JC_BM", {"", fmt::format("WHERE OrgParent = '{}'", kCorp01)}}};
    TDataTransfer(request, two, tables, false).ExcuteExport();
    const std::string notes = (dir.path / "notes.mdb").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // screen reads the file.
    std::ofstream(notes) << "no package";
    // Identifier, name and parent of every unit in one string; comparing it afterwards shows a
    // changed, added or lost row alike.
    const std::string before = f.session.Database()->QueryValue("select group_concat(RwID || StdName || OrgParent) from JC_BM").AsString();
    auto& frame = f.Open();
    // One question covers both files, then each gets its own refusal in the order chosen: a
    // readable package with the wrong units, then a file that is no package. The first refusal
    // does not stop the second file from being tried.
    f.session.User()
        .ExpectOpenFiles({two, notes})
        .ExpectMessage("数据导入将覆盖原有数据，是否继续？", platform::mrOk)
        .ExpectHint("组织机构数据不正确，请检查数据文件")
        .ExpectHint("文件数据不正确，请检查！");
    frame.DoReceiveUnits();
    f.session.User().Verify();
    EXPECT_EQ(f.session.Database()->QueryValue("select group_concat(RwID || StdName || OrgParent) from JC_BM").AsString(),
              before);
}

}  // namespace test_OrgInfo
