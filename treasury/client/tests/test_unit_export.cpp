// The unit-selection export: the code tree, the one tick, the budget data
// and project texts of one unit in the folder, the checks that stop it.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "K8_Frame_SelUnits.h"
#include "K8_TBLB_JZZF.h"
#include "K8_job_TransferData.h"
#include "bmys_exchange_fixture.h"
#include "budget_screen_fixture.h"
#include "platform/data/dbftable.h"

namespace test_unit_export {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
using namespace bmystest;
namespace TD = treasury_jobs::K8_job_TransferData;

namespace {

// Opens the export screen for a chosen login unit over a fake service. The session is declared
// first because treasury refers into it, and the destructor closes the frames before the members
// are destroyed. frame points at a screen held by the frame manager, so it must not be used after
// CloseAll.
struct UnitExportFixture {
    platform::testing::TTestSession session{ExchangeSettings()};
    TFakeService& treasury;
    budgettest::TBudgetEnvironment environment;
    TPrivateWorkFolder work;
    TK8FrmSelUnits* frame = nullptr;

    explicit UnitExportFixture(int32_t login = 1) : treasury(session.Service(JZZFServiceID)) {
        auto& db = *session.Database();
        db.ExecScript(CreateTableSql(*FindTreasuryTableByName("JC_DQYSPC")));
        // No parent column is filled, so the nesting has to come from the codes: 140 is the start
        // of 140001 and 140002, and 140002 is the start of 140002001. Code 91 belongs to none of
        // them.
        db.ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgAddress, HrManager) values "
            "(1, '140', '教育局', 1, '', ''), (2, '140001', '一中', -2, '东路1号', '张三'), "
            "(3, '140002', '二局', 2, '', ''), (4, '140002001', '二局一所', -3, '', ''), (9, '91', '旧局', 1, '', '');"
            "insert into jc_dqyspc (RwID, YSND, YSPCID, JYND) values (1, 2009, 5, 2008);");
        // The login number is the RwID of a unit inserted above: 1 gives the tree under 140, 9
        // gives unit 91 alone.
        session.Login(EncodeDate(2009, 3, 1), login);
        environment.Batch.YSND = 2009;
        environment.Batch.SBPCID = 6;
        environment.Batch.JYND = 2008;
        treasury.AnswerAll<TransferDataJob>([](TransferDataJob& job) {
            // Jobs of other methods, such as the two project checks, go back as they came. With no
            // message set the export goes on, so a test gives its own answer to make a check fail.
            if (job.Method() != jm_TransData_ExportBMYSByOrgID && job.Method() != jm_TransData_TransData &&
                job.Method() != jm_TransData_TransPrj)
                return;
            job.Data.IsSucceed = 1;
            // Ten project texts are enough to reach the joining of texts in the fifth file; two
            // show that each budget item becomes a file of its own.
            const int n = job.Method() == jm_TransData_TransPrj ? 10 : 2;
            for (int i = 0; i < n; ++i) {
                auto& item = static_cast<TD::TransDataJobItem&>(job.Add());
                item.Data.FileName = job.Method() == jm_TransData_TransPrj ? fmt::format("140xm{}", i)
                                                                           : fmt::format("ys{}", i);
                item.Data.FileContent = fmt::format("t{}", i);
            }
        });
        EXPECT_EQ(GetUIMgr().OpenFrame(nullptr, omNonModal, TK8FrmSelUnits::K8ClassID), 1);
        // The frame just opened is the last in the list. The cast to a reference throws on a wrong
        // screen type instead of leaving a null pointer.
        frame = &dynamic_cast<TK8FrmSelUnits&>(*GetFrameMgr().FrameWindows().back()->HostedFrame());
    }
    ~UnitExportFixture() { GetFrameMgr().CloseAll(); }
    std::string Folder() const { return work.Path().string(); }
    // A tick is image index 2 and not the tree's selection, which is empty again after a click.
    std::vector<std::string> Ticked() const {
        std::vector<std::string> out;
        for (auto* n : frame->K8TVOrg.AllNodes())
            if (n->ImageIndex == 2) out.push_back(n->Text);
        return out;
    }
};

TEST(UnitExport, TreeNestsByCodeAndOneClickTicksOneUnit) {
    UnitExportFixture f;
    auto& tree = f.frame->K8TVOrg;
    EXPECT_EQ(f.frame->Caption(), "数据导出");
    ASSERT_EQ(tree.RootCount(), 1);
    auto* root = tree.Root(0);
    EXPECT_EQ(root->Text, "(140) 教育局");
    ASSERT_EQ(root->Count(), 2);
    EXPECT_EQ(root->Item(1)->Text, "(140002) 二局");
    ASSERT_EQ(root->Item(1)->Count(), 1);
    EXPECT_EQ(root->Item(1)->Item(0)->Text, "(140002001) 二局一所");
    EXPECT_TRUE(f.Ticked().empty());
    tree.UserSelect("(140002001) 二局一所");
    // This node lies in another branch than the first one, and the earlier tick must still go.
    tree.UserSelect("(140001) 一中");
    EXPECT_EQ(f.Ticked(), std::vector<std::string>{"(140001) 一中"});
    EXPECT_EQ(tree.Selected(), nullptr);
}

// The one node of this tree has its tick without a click, whereas the tree under 140 opens with
// none.
TEST(UnitExport, ALoneLoginUnitStartsTicked) {
    UnitExportFixture f(9);
    EXPECT_EQ(f.Ticked(), std::vector<std::string>{"(91) 旧局"});
}

// DWDM fits the last three characters of the unit's code, 140001 giving 001. Four files start with
// it; the data files put the year before it and the service's file name after it, so ys1 becomes
// 2009001ys1.tx_.
TEST(UnitExport, BudgetDataOfOneUnitLeavesCodedTablesMarkersAndTables) {
    UnitExportFixture f;
    f.frame->K8TVOrg.UserSelect("(140001) 一中");
    // The answers are queued before Execute because the screen asks for them while it runs.
    f.session.User().ExpectFolder(f.Folder()).ExpectHint("部门预算数据导出成功!");
    f.frame->SelAct.Execute();
    f.session.User().Verify();
    EXPECT_EQ(Names(f.work.Path()), (std::vector<std::string>{"001DATA.VAL", "001bmsbwj.dbf", "001export_ok.tx_",
                                                              "001ver.db_", "2009001ys0.tx_", "2009001ys1.tx_"}));
    const auto coder = BoundCoder();
    EXPECT_EQ(Decoded(coder, f.work.Path() / "001export_ok.tx_"), "010\r\n");
    EXPECT_EQ(Decoded(coder, f.work.Path() / "2009001ys1.tx_"), "t1\r\n");
    const auto& sent = f.treasury.LastSent<TransferDataJob>(jm_TransData_ExportBMYSByOrgID);
    EXPECT_EQ(sent.Data.OrgID, 2);
    EXPECT_EQ(sent.Data.DWDM, "001");
    EXPECT_EQ(sent.Data.YSND, 2009);
    // 6 equals the SBPCID set in the environment, while the jc_dqyspc row holds 5, so a mix-up of
    // the two would show here.
    EXPECT_EQ(sent.Data.YSPCID, 6);
    EXPECT_EQ(sent.Data.OrgLevel, -2);
    EXPECT_EQ(f.treasury.Calls<TransferDataJob>(jm_TransData_CheckXmSame), 1);
    auto list = TDbfTable::Load(f.work.Path() / "001bmsbwj.dbf");
    EXPECT_EQ(list.Value(0, "RPT_EMC").AsString(), "BM09YS01");
    EXPECT_EQ(list.Value(0, "DWMC").AsString(), "一中");
}

// Neither run queues a folder, because the checks come before that question. The first run stops
// at CheckXmSame; the second gets past it and stops at CheckXm.
TEST(UnitExport, AFailingProjectCheckWritesNothing) {
    UnitExportFixture f;
    f.treasury.Answer<TransferDataJob>(jm_TransData_CheckXmSame, [](TransferDataJob& job) {
        job.Data.ErrMsg = "项目文本与项目支出不一致";
        job.DataSet = TQELRecordSet::Create();
    });
    f.frame->K8TVOrg.UserSelect("(140001) 一中");
    f.session.User()
        .ExpectHint("项目文本与项目支出不一致")
        .ExpectModalFrame(0x13220100, [](TQELClientBaseFrame& d) { d.Execute("取消"); });
    f.frame->SelAct.Execute();
    f.session.User().Verify();
    // Replaces the failing answer, as the second run would otherwise stop at the same check and
    // not reach CheckXm.
    f.treasury.Answer<TransferDataJob>(jm_TransData_CheckXmSame, [](TransferDataJob&) {});
    f.treasury.Answer<TransferDataJob>(jm_TransData_CheckXm,
                                       [](TransferDataJob& job) { job.Data.ErrMsg = "2050201"; });
    // The service sends just the subject code; the client builds the sentence around it.
    f.session.User().ExpectHint("有科目2050201下的排序号不连续，请重新排序!");
    f.frame->SelAct.Execute();
    f.session.User().Verify();
    EXPECT_TRUE(Names(f.work.Path()).empty());
    EXPECT_EQ(f.treasury.Calls<TransferDataJob>(jm_TransData_ExportBMYSByOrgID), 0);
}

TEST(UnitExport, WithoutATickedUnitNothingIsAsked) {
    UnitExportFixture f;
    f.session.User().ExpectHint("请先选择一个组织机构！");
    f.frame->SelAct.Execute();
    f.session.User().Verify();
    EXPECT_EQ(f.treasury.Calls<TransferDataJob>(), 0);
}

// 91 is too short for a three-character DWDM. The folder is asked for before the code is refused,
// and the project path adds a failure message of its own after the shared one.
TEST(UnitExport, ATwoCharacterCodeStopsBothExports) {
    UnitExportFixture f(9);
    f.session.User().ExpectFolder(f.Folder()).ExpectHint("组织机构编码不存在，请确认！");
    f.frame->SelAct.Execute();
    f.frame->RadioGroup1.SetItemIndex(1);
    f.session.User().ExpectFolder(f.Folder()).ExpectHint("组织机构编码不存在，请确认！").ExpectHint("导出文件失败!");
    f.frame->SelAct.Execute();
    f.session.User().Verify();
    EXPECT_TRUE(Names(f.work.Path()).empty());
}

TEST(UnitExport, ProjectTextsOfOneUnit) {
    UnitExportFixture f;
    f.frame->K8TVOrg.UserSelect("(140001) 一中");
    f.frame->RadioGroup1.SetItemIndex(1);
    f.session.User().ExpectFolder(f.Folder()).ExpectHint("导出文件成功!");
    f.frame->SelAct.Execute();
    f.session.User().Verify();
    // The service's names start with 140, yet the files carry the unit's 001: 140xm0 is written as
    // 001xm0.tx_.
    EXPECT_EQ(Names(f.work.Path()), (std::vector<std::string>{"001DATA.VAL", "001ver.db_", "001xm0.tx_", "001xm1.tx_",
                                                              "001xm2.tx_", "001xm3.tx_", "001xm4.tx_"}));
    // Items 4 to 8 are joined without a separator in the fifth file, with one line end after the
    // last.
    EXPECT_EQ(Decoded(BoundCoder(), f.work.Path() / "001xm4.tx_"), "t4t5t6t7t8\r\n");
    const auto& sent = f.treasury.LastSent<TransferDataJob>(jm_TransData_TransPrj);
    EXPECT_EQ(sent.Data.YSND, 2009);
    EXPECT_EQ(sent.Data.YSPCID, 2);
    EXPECT_EQ(sent.Data.OrgID, 2);
    // The file loads as a DBF table despite its extension, and the unit's data stand in row 1, not
    // in row 0.
    auto ver = TDbfTable::Load(f.work.Path() / "001ver.db_");
    EXPECT_EQ(ver.Value(1, "DWDM").AsString(), "140001");
    EXPECT_EQ(ver.Value(1, "DWADDR").AsString(), "东路1号");
    EXPECT_EQ(ver.Value(1, "BY4").AsString(), "01");
    EXPECT_EQ(ver.Value(1, "BY3").AsString(), "底层单位");
    EXPECT_EQ(ver.Value(1, "YSNF").AsInteger(), 2009);
}

}  // namespace

namespace {

// The login's own unit at LEVEL 1 is sent with TransData instead of ExportBMYSByOrgID. Its code
// has three characters, so DWDM is the whole code.
TEST(UnitExport, TheTopUnitsBudgetGoesThroughTheDepartmentMethod) {
    UnitExportFixture f;
    f.frame->K8TVOrg.UserSelect("(140) 教育局");
    f.session.User().ExpectFolder(f.Folder()).ExpectHint("部门预算数据导出成功!");
    f.frame->SelAct.Execute();
    f.session.User().Verify();
    EXPECT_EQ(f.treasury.Calls<TransferDataJob>(jm_TransData_ExportBMYSByOrgID), 0);
    const auto& sent = f.treasury.LastSent<TransferDataJob>(jm_TransData_TransData);
    EXPECT_EQ(sent.Data.DWDM, "140");
    EXPECT_EQ(sent.Data.OrgLevel, 1);
    EXPECT_TRUE(fs::exists(f.work.Path() / "2009140ys0.tx_"));
    EXPECT_TRUE(fs::exists(f.work.Path() / "140ver.db_"));
}

}  // namespace

}  // namespace test_unit_export
