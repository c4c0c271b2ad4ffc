// The offline approval screen: the list's conditions per dialect, the list
// of the login unit's bills, exporting the ticked bills and importing
// approval files with a report a file.

#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "AssetFixture.h"
#include "K8_DM_ASSERT.h"
#include "exchange/K8_Frame_Asset_AuditProc.h"
#include "exchange/K8_Util_BillAuditProc.h"
#include "platform/datapack/dpkengine.h"
#include "platform/local/orgunitservice.h"
#include "platform/screens/framemgr.h"

namespace test_AuditProcFrame {

using namespace assets_client;
using namespace assets_jobs;

namespace {

namespace fs = std::filesystem;

// The filter values run in order: bill tag, date switch, from, to, unit, state. A tag of 0, a
// switch of false and a state of -1 each drop their condition, while state 0 is a real value and
// stays: {0, false, from, to, 1, 0} gives the unit and "H.auditstate = 0". Dialect 1 wraps the
// dates in TO_DATE, dialect 2 compares with the plain quoted text.
TEST(AuditListConditions, InTheirOrderPerDialect) {
    const platform::TDateTime from = platform::EncodeDate(2026, 3, 1), to = platform::EncodeDate(2026, 3, 31);
    struct Case {
        int sqlType;
        TAuditListFilter filter;
        const char* text;
    };
    const Case cases[] = {
        {1, {0, false, from, to, 1, -1}, " where H.OrgID = 1"},
        {2, {0, false, from, to, 1, 0}, " where H.OrgID = 1 and H.auditstate = 0"},
        {2, {176, true, from, to, 3, 2},
         " where H.BillTag = 176 and H.BillDate >= '2026-03-01' and H.BillDate <= '2026-03-31' and H.OrgID = 3 and "
         "H.auditstate = 2"},
        {1, {0, true, from, to, 1, -1},
         " where H.BillDate >= TO_DATE('2026-03-01', 'YYYY-MM-DD') and H.BillDate <= TO_DATE('2026-03-31', "
         "'YYYY-MM-DD') and H.OrgID = 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(AuditListConditions(c.sqlType, c.filter), c.text);
}

class AuditProcFrameTest : public ::testing::Test {
protected:
    AuditProcFrameTest() {
        f.session.Local().Install<platform::TOrgUnitService>();
        dm.RegisterObjFilter();
        auto& ctx = f.session.Context();
        ctx.ExecuteSQL("insert into JC_CardSort (RwID, StdCode, StdName) values (1, '01', '通用设备')");
        // RwID 501 and 502 are what the bills below carry as BillTag. The screen is expected to
        // show 资产卡片 for 501, not the BillName stored here, so that name does not come straight
        // from this column.
        ctx.ExecuteSQL("insert into JC_BillFormat (RwID, StdCode, BillName, ModelClassID, ModelID, BillType) values "
                       "(501, '501', '资产卡片模型', 305414161, 176, 3), (502, '502', '资产减少单', 305414200, 180, 3)");
        int id = 0;
        // The counter feeds the row ID, the last digit of the GUID and the day, so bill 1 gets a
        // GUID ending in 101 and the date 2026-03-01. This works for one digit only: an id of 10
        // would make the GUID a digit too long and the day "010". K-009 belongs to unit 2 and must
        // stay out of the list.
        for (auto [code, tag, org] : {std::tuple{"K-001", 501, 1}, {"D-001", 502, 1}, {"K-009", 501, 2}}) {
            ++id;
            ctx.ExecuteSQL(fmt::format(
                "insert into GD_BillAudit_H (RwID, Ident, BillGUID, BillTag, AuditState, OrgID, BillRwID, BillCode, "
                "BillDate, AuditAmount, CardSortID) values ({0}, 'x', {1}, {2}, 0, {3}, {0}, '{4}', "
                "'2026-03-0{0} 00:00:00', 1000.5, 1)",
                id, ctx.GUIDToSqlStr(platform::StringToGUID(fmt::format("{{00000000-0000-0000-0000-00000000010{}}}", id))),
                tag, org, code));
        }
    }
    // Puts back an empty handler, because one installed by a test is not held by the fixture and
    // could otherwise refuse the exports of the next test.
    ~AuditProcFrameTest() override { platform::InstallDataPackageHandler({}); }
    TK8_Frame_AssetAuditProc& Open() {
        auto* frame = platform::GetFrameMgr().ShowFrame(nullptr, nullptr, 0x1263004A);
        return dynamic_cast<TK8_Frame_AssetAuditProc&>(*frame);
    }
    // Row 0 is the header and is skipped. A line gives tick, code, bill type, card sort and date,
    // and ends in a blank; column 5 is left out. The empty row of a list without bills therefore
    // reads "|||| ".
    std::string Rows(const TK8_Frame_AssetAuditProc& frame) {
        std::string out;
        for (int r = 1; r < frame.GridView.RowCount(); ++r)
            out += fmt::format("{}|{}|{}|{}|{} ", frame.GridView.Cells(1, r), frame.GridView.Cells(2, r),
                               frame.GridView.Cells(3, r), frame.GridView.Cells(4, r), frame.GridView.Cells(6, r));
        return out;
    }

    assets_jobs::testkit::TAssetFixture f;
    TK8DMASSERT dm;
    // The process ID keeps test runs side by side apart. The directory is not created here: tests
    // that write files create it first and remove it at their end.
    fs::path dir = fs::temp_directory_path() / ("k8auditframe-" + std::to_string(::getpid()));
};

TEST_F(AuditProcFrameTest, TheLoginUnitsBillsNotYetSubmitted) {
    auto& frame = Open();
    EXPECT_EQ(frame.Caption(), "离线审批");
    ASSERT_EQ(frame.K8ComboBox_BillType.Count(), 3);
    EXPECT_EQ(frame.K8ComboBox_BillType.Items(1).Text, "资产卡片");
    EXPECT_EQ(frame.K8ComboBox_AuditType.Text(), "未提交");
    EXPECT_FALSE(frame.K8DatePickEdit_MinDate.Enabled());
    EXPECT_EQ(frame.GridView.ColCount(), 12);
    // Nothing has been searched yet, so opening the screen loads the list by itself, with the
    // state preset to 未提交.
    EXPECT_EQ(Rows(frame), "0|K-001|资产卡片|通用设备|2026-03-01 0|D-001|资产减少单|通用设备|2026-03-02 ");
    EXPECT_FALSE(frame.GridView.Columns(9).Visible);
    EXPECT_EQ(frame.GridView.Cells(9, 1), "{00000000-0000-0000-0000-000000000101}");

    frame.K8ComboBox_BillType.UserSelect("资产减少单");
    frame.Action_Search.Execute();
    EXPECT_EQ(Rows(frame), "0|D-001|资产减少单|通用设备|2026-03-02 ");
    frame.K8ComboBox_AuditType.UserSelect("已提交审批");
    frame.Action_Search.Execute();
    EXPECT_EQ(frame.GridView.RowCount(), 2);  // the header and one empty row
    EXPECT_EQ(Rows(frame), "|||| ");
    // Update recomputes the enabled state; with the empty row alone there is no bill to show.
    frame.Action_ShowBill.Update();
    EXPECT_FALSE(frame.Action_ShowBill.Enabled());
}

TEST_F(AuditProcFrameTest, ExportWithNothingTickedOpensNoDialog) {
    auto& frame = Open();
    f.session.User().ExpectHint("请先选择数据！");
    frame.Action_Exprot.Execute();
    f.session.User().Verify();
}

TEST_F(AuditProcFrameTest, TickedBillsOfTwoTypesGoIntoOneFileAndImportOnce) {
    fs::create_directories(dir);
    auto& frame = Open();
    // The cell is given as "column,row", so this ticks column 1 of the first bill and the next
    // line that of the second.
    frame.GridView.UserSelect("1,1");
    frame.GridView.UserSelect("1,2");
    EXPECT_EQ(frame.GridView.Cells(1, 2), "1");
    const std::string file = (dir / "本单位的审批文件.AUD").string();
    f.session.User().ExpectSaveFile(file).ExpectHint("导出审批数据成功！");
    frame.Action_Exprot.Execute();
    f.session.User().Verify();
    // The export moved both bills from state 0 to 1 and the list was read again, so the preset
    // filter for unsubmitted bills no longer finds them.
    EXPECT_EQ(Rows(frame), "|||| ");  // both submitted now
    EXPECT_EQ(f.Count("select count(*) from GD_BillAudit_H where AuditState = 1"), 2);
    platform::TK8RootDataPackage root;
    TAuditProc::LoadDpkFromFile(root, file);
    EXPECT_EQ(root.Count(), 2);

    // The copy has the same content under another name, so its refusal comes from the data and not
    // from the file name.
    fs::copy_file(file, dir / "copy.AUD");
    const std::string copy = (dir / "copy.AUD").string();
    // The report has one block per file in the order chosen, and the second file's failure leaves
    // the first one's success standing.
    f.session.User()
        .ExpectOpenFiles({file, copy})
        .ExpectHint("\r\n文件【" + file + "】导入成功！\r\n文件【" + copy + "】导入失败！\r\n不允许导入重复数据！");
    frame.Action_Import.Execute();
    f.session.User().Verify();
    f.session.User().ExpectFileDialogCancel(false);
    frame.Action_Import.Execute();
    f.session.User().Verify();
    fs::remove_all(dir);
}

TEST_F(AuditProcFrameTest, ParameterExportRefusedByTheHandlingWritesNoFile) {
    fs::create_directories(dir);
    auto& frame = Open();
    // Returning false refuses the package, and the message set on it is expected as the second
    // line of the failure hint. The directory exists by then, so the absent file cannot be blamed
    // on a missing folder.
    platform::InstallDataPackageHandler([](platform::TK8UIContext&, platform::TQELDataPackage& p,
                                           const platform::TDpkStages&) {
        p.SetResultMsg("没有审批流程");
        return false;
    });
    const std::string file = (dir / "参数.AUP").string();
    f.session.User().ExpectSaveFile(file).ExpectHint("导出失败！\r\n没有审批流程");
    frame.Action_ExportParam.Execute();
    f.session.User().Verify();
    EXPECT_FALSE(fs::exists(file));
    f.session.User().ExpectFileDialogCancel(false);
    frame.Action_ImportParam.Execute();
    f.session.User().Verify();
    fs::remove_all(dir);
}

}  // namespace

}  // namespace test_AuditProcFrame
