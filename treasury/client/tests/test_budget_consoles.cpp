// The report-table consoles: unit tree and ticking, opening and re-querying
// tabs, set printing, clearing formats and the print settings.
#include <gtest/gtest.h>

#include "K8_Frame_YS_SBBCon.h"
#include "K8_Frame_YS_SBBQry.h"
#include "K8_TBLB_JZZF.h"
#include "K8_job_JZZF.h"
#include "K8_job_YSJY.h"
#include "K8_job_YSLR.h"
#include "K8_job_ZFXM.h"
#include "platform/core/filter.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace test_budget_consoles {

using namespace platform;
using namespace treasury_client;
using treasury_jobs::TYSSBB_Job;
namespace ZFXM = treasury_jobs::K8_job_ZFXM;

namespace {

// Answers the console's question about the current budget batch. Tests that need other defaults
// must change Data before they open the console.
class TBatchInfo : public TQELBase, public TQELFilterParticipant {
public:
    TYSPCInfoData Data;
    TBatchInfo() { RegisterObjFilter(); }
    ~TBatchInfo() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TBatchInfo::Answer);
    }
    // Data is copied into the atom for mode 1 only; other modes pass through unhandled.
    void Answer(TQELFilterEvent& e, TYSPCInfoFilter& atom) {
        if (e.Mode != 1) return;
        atom.Data = Data;
        e.Handled = true;
    }
};

// Every test gets a fresh fixture with its own session and data. Login is left to the tests
// because they sign in as different units and users.
class SBBConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& db = *session.Database();
        // These tables come from the program's own table definitions, so their columns match what
        // the console queries. T_SR below is written by hand, as it only feeds the answered SQL.
        for (const char* t : {"YSLR_ZY", "JYLR_ZY", "JC_YSPC", "YSLR01_SR"})
            db.ExecScript(CreateTableSql(*treasury_jobs::FindTreasuryTableByName(t)));
        // Unit 3 is the only one with a negative LEVEL and serves as the detail unit in the login
        // test. Unit 4 has a hyphen in its code on purpose.
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '财政局', 1), "
                   "(2, '002', '教育局', 2), (3, '003', '一中', -2), (4, 'A-1', '横线局', 2)");
        // Only batches 1 and 3 are used here, so batch 2 does not show up in the batch list, which
        // therefore has two entries.
        db.Execute("insert into YSLR_ZY (RwID, OrgID, YSPCID, YSYear) values (1, 1, 1, 2025), (2, 1, 3, 2026)");
        db.Execute("insert into JC_YSPC (RwID, StdCode, StdName) values (1, '01', '一上'), (2, '02', '一下'), "
                   "(3, '03', '二上')");
        db.Execute("create table T_SR (RWID varchar(10), KMCode varchar(20), OrgCode varchar(20), KMName varchar(40), "
                   "HJ numeric(18,2), ChuTiFlag varchar(10), Unit integer)");
        // The Unit column ties rows to a unit: unit 2 has a total of 30 and its parts 10 and 20,
        // unit 4 has a single total row, and unit 3 has none.
        db.Execute("insert into T_SR values ('1', '', '', '总计', 30, 'false', 2), ('11', '201', '002', '甲', 10, 'true', 2), "
                   "('12', '202', '002', '乙', 20, 'true', 2), ('1', '', '', '总计', 5, 'false', 4)");
        // These values become the console's defaults, year 2026 and batch 3.
        batch.Data.YSND = 2026;
        batch.Data.YSPCName = "二上";
        batch.Data.SBPCID = 3;
        // Units 2 and 4 are returned and unit 3 is left out. Together with the login unit as root
        // that makes the three tree nodes the first test counts.
        treasury.Answer<ZFXM::TOrgQueryJob>(ZFXM::jm_YSOrgQuery_Load, [](ZFXM::TOrgQueryJob& job) {
            for (auto [id, code, name] : {std::tuple{2, "002", "教育局"}, {4, "A-1", "横线局"}}) {
                auto& it = static_cast<ZFXM::TOrgQueryJobItem&>(job.Add());
                it.Data.OrgID = id;
                it.Data.OrgCode = code;
                it.Data.OrgName = name;
            }
        });
        // The service answers with SQL text, not with rows. Mark 1, the income table, gets the
        // rows of the unit asked for; for other marks "1 = 0" keeps the columns but yields no
        // rows.
        treasury.Answer<TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_SBBQuery, [](TYSSBB_Job& job) {
            job.Data.SQLText = "select RWID, KMCode, OrgCode, KMName, HJ, ChuTiFlag from T_SR where Unit = " +
                               std::to_string(job.Data.OrgID) + (job.Data.Mark == 1 ? "" : " and 1 = 0") +
                               " order by RWID";
        });
    }
    // Closing here, before the members are destroyed, lets the consoles shut down while the
    // session and the services still exist.
    void TearDown() override { GetFrameMgr().CloseAll(); }

    // Returns null when the frame does not open or is of another class, so callers assert on the
    // result. The newest frame window is taken as the one just opened.
    TFrm_YS_SBBCon* Open() {
        if (GetUIMgr().OpenFrame(nullptr, omNonModal, 0x13220050) != 1) return nullptr;
        return dynamic_cast<TFrm_YS_SBBCon*>(GetFrameMgr().FrameWindows().back()->HostedFrame());
    }
    // The handler takes no argument and works on the selection, so the node must be selected
    // first. The node text is the full caption, such as "(002) 教育局".
    static void Click(TYSSBBConBase& c, const char* node) {
        c.trv_OrgUnit.SetSelected(c.trv_OrgUnit.FindNode(node));
        c.trv_OrgUnitClick();
    }
    // Returns the first query view placed on the page, or null if there is none.
    static TFrame_YS_SBBQry* ViewOf(TTabSheet* page) {
        for (TComponent* child : page->Components())
            if (auto* v = dynamic_cast<TFrame_YS_SBBQry*>(child)) return v;
        return nullptr;
    }

    platform::testing::TTestSession session;
    TBatchInfo batch;
    TQELSqlQueryService sqlService;
    TFakeService treasury{treasury_jobs::JZZFServiceID};
};

TEST_F(SBBConsoleTest, OpensWithTheTreeTheListsAndTheDefaults) {
    session.Login(EncodeDate(2026, 5, 20));
    auto* c = Open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Caption(), "上报表查询");
    ASSERT_EQ(c->trv_OrgUnit.Count(), 3);
    EXPECT_EQ(c->trv_OrgUnit.GetFirstNode()->Text, "(001) 财政局");
    EXPECT_EQ(c->trv_OrgUnit.GetFirstNode()->Item(0)->Text, "(002) 教育局");
    EXPECT_TRUE(c->trv_OrgUnit.Visible());
    EXPECT_EQ(c->cmb_YSYear.Count(), 2);
    EXPECT_EQ(c->cmb_YSYear.Text(), "2026");
    EXPECT_EQ(c->cmb_YSPC.Count(), 2);  // 二上, 一上
    EXPECT_EQ(c->cmb_YSPC.Text(), "二上");
    EXPECT_EQ(c->lv_SBB.Items.size(), 19u);
    EXPECT_EQ(c->lv_SBB.Items[1].Caption, "预算02表");
    EXPECT_EQ(c->lv_SBB.Items[1].SubItems[0], "收入预算表");
    // The year and batch fields stay hidden until the user clicks the default box.
    EXPECT_FALSE(c->pnl_YearAndPC.Visible());
    c->chb_UserDefault.UserClick();
    EXPECT_TRUE(c->pnl_YearAndPC.Visible());
    // The fresh database holds no stored print settings, so the console starts without an option
    // item.
    EXPECT_FALSE(c->HasPrintItem());
}

TEST_F(SBBConsoleTest, RootClickedTwiceLeavesNoUnit) {
    session.Login(EncodeDate(2026, 5, 20));
    auto* c = Open();
    ASSERT_NE(c, nullptr);
    // A table is selected up front, so that the missing unit is the only reason left for the query
    // to be refused.
    c->lv_SBB.SetItemIndex(1);
    Click(*c, "(002) 教育局");
    Click(*c, "(001) 财政局");
    // Image 2 marks the ticked node and 1 an unticked one. Clicking the root took the tick away
    // from unit 2, so one unit is ticked at a time, and clicking the ticked root again clears it.
    EXPECT_EQ(c->trv_OrgUnit.GetFirstNode()->ImageIndex, 2);
    EXPECT_EQ(c->trv_OrgUnit.GetFirstNode()->Item(0)->ImageIndex, 1);
    Click(*c, "(001) 财政局");
    for (TTreeNode* n : c->trv_OrgUnit.AllNodes()) EXPECT_EQ(n->ImageIndex, 1);
    session.User().ExpectHint("没有选择单位信息，不能执行查询。");
    c->act_DoQuery.Execute();
    session.User().Verify();
    EXPECT_EQ(c->pgc_Main.PageCount(), 0);
}

TEST_F(SBBConsoleTest, SecondQueryOfOneUnitAndTableRequeriesItsTab) {
    session.Login(EncodeDate(2026, 5, 20));
    auto* c = Open();
    ASSERT_NE(c, nullptr);
    Click(*c, "(002) 教育局");
    c->lv_SBB.SetItemIndex(1);
    c->act_DoQuery.Execute();
    ASSERT_EQ(c->pgc_Main.PageCount(), 1);
    TTabSheet* page = c->pgc_Main.Pages(0);
    EXPECT_EQ(page->Caption(), "002-预算02表");
    EXPECT_EQ(page->Tag, 1);
    auto* view = ViewOf(page);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Condition().Data.Year, 2026);
    EXPECT_EQ(view->Condition().Data.YSPCID, 3);
    EXPECT_EQ(c->LastGridData(), &view->GetGridView());
    // Opening the tab has already run queries, so the count is remembered and the next query is
    // checked as one more.
    const int runs = view->RunCount();

    // Year, batch and detail choice all change while unit and table stay the same. The tab is
    // found by unit and table, so the same view must take over the new condition instead of a
    // second tab opening.
    c->cmb_YSYear.SetText("2025");
    c->cmb_YSPC.SetText("一上");
    c->chb_HasDtl.SetChecked(true);
    c->act_DoQuery.Execute();
    ASSERT_EQ(c->pgc_Main.PageCount(), 1);
    EXPECT_EQ(view->RunCount(), runs + 1);
    EXPECT_EQ(view->Condition().Data.Year, 2025);
    EXPECT_EQ(view->Condition().Data.YSPCID, 1);
    EXPECT_EQ(view->Condition().Data.YSPCName, "一上");
    EXPECT_TRUE(view->Condition().Data.IsDetail);
    // The view's condition could change without reaching the service, so the job that was really
    // sent is checked as well.
    const auto& sent = treasury.LastSent<TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_SBBQuery).Data;
    EXPECT_EQ(sent.ND, 2025);
    EXPECT_TRUE(sent.IsDetail);
}

TEST_F(SBBConsoleTest, AUnitCodeWithAHyphenStillReachesItsView) {
    session.Login(EncodeDate(2026, 5, 20));
    auto* c = Open();
    ASSERT_NE(c, nullptr);
    Click(*c, "(A-1) 横线局");
    c->lv_SBB.SetItemIndex(1);
    c->act_DoQuery.Execute();
    ASSERT_EQ(c->pgc_Main.PageCount(), 1);
    EXPECT_EQ(c->pgc_Main.Pages(0)->Caption(), "A-1-预算02表");  // the title as it always was
    // The caption alone does not lead back to the unit: looking it up gives 0, while the tab
    // itself still knows unit 4. Re-querying has to go through the tab.
    EXPECT_EQ(c->GetORGID("A-1-预算02表"), 0);
    EXPECT_EQ(c->TabOrgID(c->pgc_Main.Pages(0)), 4);
    auto* view = ViewOf(c->pgc_Main.Pages(0));
    ASSERT_NE(view, nullptr);
    const int runs = view->RunCount();
    c->act_DoQuery.Execute();  // re-query through the tab's unit
    EXPECT_EQ(view->RunCount(), runs + 1);
}

TEST_F(SBBConsoleTest, DetailLoginUnitGetsNoTreeAndQueriesItself) {
    // Signing in as unit 3 leaves nothing to choose, so no node is clicked and the login unit goes
    // into the job. T_SR has no rows for it, yet the tab still opens.
    session.Login(EncodeDate(2026, 5, 20), 3);
    auto* c = Open();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->trv_OrgUnit.Visible());
    EXPECT_FALSE(c->chb_HasDtl.Visible());
    c->lv_SBB.SetItemIndex(1);
    c->act_DoQuery.Execute();
    ASSERT_EQ(c->pgc_Main.PageCount(), 1);
    EXPECT_EQ(treasury.LastSent<TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_SBBQuery).Data.OrgID, 3);
}

TEST_F(SBBConsoleTest, SetPreviewRecordsTheTablesWithRunningSetPageNumbers) {
    session.Login(EncodeDate(2026, 5, 20));
    auto* c = Open();
    ASSERT_NE(c, nullptr);
    Click(*c, "(002) 教育局");
    // Unit 2 has three income rows, so at two rows a page that table needs more than one page.
    // Without this the two page numbers could not be told apart inside a table.
    c->PrintData().PerforatedCount = 2;  // two rows a page: the income table spans pages
    // The sink must exist before the preview starts, since it collects the print jobs made while
    // it is in scope.
    TScopedPrintSink sink;
    c->Act_AllView.Execute();
    const auto& jobs = sink.Jobs();
    ASSERT_EQ(jobs.size(), 19u);
    EXPECT_EQ(c->pgc_Main.PageCount(), 19);
    ASSERT_GT(jobs[1].Pages.size(), 1u);
    // The counter is not reset between jobs, whereas p starts again for each table. If the first
    // table takes one page, the first income page carries 2 as its set number and 1 as its own.
    int set = 0;
    for (const TPrintJob& job : jobs)
        for (size_t p = 0; p < job.Pages.size(); ++p) {
            ++set;
            ASSERT_GE(job.Pages[p].Texts.size(), 3u);
            EXPECT_EQ(job.Pages[p].Texts[1], "第" + std::to_string(set) + "页");
            EXPECT_EQ(job.Pages[p].Texts[2], "第" + std::to_string(p + 1) + "页");
        }
    EXPECT_EQ(jobs[1].Pages[0].Texts[0], "预算02表");
    EXPECT_FALSE(c->SetPrinter().FullSerialNumber);
}

TEST_F(SBBConsoleTest, ClearFormatsDeletesExactlyTheUsersFormats) {
    // The user name contains a LIKE wildcard on purpose. Formats are stored under table name plus
    // user, so a pattern match on "收入预算表a%" would also delete "收入预算表ab", which belongs to someone
    // else.
    session.Login(EncodeDate(2026, 5, 20), 1, "a%");
    auto& db = *session.Database();
    db.Execute("insert into jc_sysoptinfo (InfoType, StdCode, UserID) values (1, '收入预算表a%', ''), "
               "(1, '收入预算表ab', ''), (1, '支出预算表a%', ''), (1, '收入预算表', '')");
    auto* c = Open();
    ASSERT_NE(c, nullptr);
    session.User().ExpectHint("清除查询格式成功！");
    c->act_ClearFmt.Execute();
    session.User().Verify();
    auto rs = FindCurrentUIContext()->OpenRecordSet("select StdCode from jc_sysoptinfo order by StdCode");
    std::vector<std::string> left;
    for (rs->First(); !rs->Eof(); rs->Next()) left.push_back(rs->Fields(0).AsString());
    // Both rows ending in "a%" are gone, including that of the second table. The row without a
    // user and the one for "ab" remain.
    EXPECT_EQ(left, (std::vector<std::string>{"收入预算表", "收入预算表ab"}));
}

TEST_F(SBBConsoleTest, ClearFormatsThatFailNamesTheStatements) {
    session.Login(EncodeDate(2026, 5, 20));
    auto* c = Open();
    ASSERT_NE(c, nullptr);
    auto& db = *session.Database();
    // The table is renamed only after the console has opened, so the missing name affects the
    // clearing and not the opening.
    db.Execute("alter table jc_sysoptinfo rename to jc_sysoptinfo_away");
    std::string block = "begin";
    // The expected text is built from the console's own table list, in its order, with "\r" as the
    // line separator and the default user admin after each table name.
    for (const TSBBTableItem& t : SBBReportConsole().Tables)
        block += std::string("\rdelete from Jc_Sysoptinfo where StdCode = '") + t.FullName + "admin'; ";
    block += "\rend;";
    session.User().ExpectHint("执行语句\r" + block + "\r出错，请联系技术人员。");
    c->act_ClearFmt.Execute();
    session.User().Verify();
    // The table gets its name back before TearDown closes the console.
    db.Execute("alter table jc_sysoptinfo_away rename to jc_sysoptinfo");
}

TEST_F(SBBConsoleTest, PrintSettingsComeFromTheOptionItemAndAreSavedAtClosing) {
    session.Login(EncodeDate(2026, 5, 20));
    auto& store = FindCurrentUIContext()->GetAppOptInfoProvider();
    {
        // The item has to be stored before the console opens, because the settings are read at
        // opening.
        auto item = store.GetOrCreateItem(kSBBPrintInfoType, kSBBPrintInfoKey);
        K8_Util_YSSBB_Filter::TSBBPrintInfo info;
        info.Data.LeftMargin = 222;
        item.SetObject(info);
        store.SaveItem(item);
    }
    auto* c = Open();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->HasPrintItem());
    EXPECT_EQ(c->PrintData().LeftMargin, 222);
    // The preview hands its settings back to the console.
    Click(*c, "(002) 教育局");
    // Only the top margin is changed, after loading. Finding 333 and 222 together after the
    // preview shows that neither the new value nor the loaded one was lost on the way.
    c->PrintData().TopMargin = 333;
    TScopedPrintSink sink;
    c->Act_AllView.Execute();
    EXPECT_EQ(c->PrintData().TopMargin, 333);
    EXPECT_EQ(c->PrintData().LeftMargin, 222);
    // Settings are written when the console closes, so it is closed here and not left to TearDown,
    // which would come after the checks.
    GetFrameMgr().CloseAll();
    auto saved = store.FindItem(kSBBPrintInfoType, kSBBPrintInfoKey);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Description, "上报表打印信息");
    K8_Util_YSSBB_Filter::TSBBPrintInfo back;
    saved->LoadObject(back);
    EXPECT_EQ(back.Data.TopMargin, 333);
    EXPECT_EQ(back.Data.LeftMargin, 222);
}

TEST_F(SBBConsoleTest, BalanceApprovalConsoleSendsTheBalanceYearAndTheDetailChoice) {
    session.Database()->Execute("insert into JYLR_ZY (RwID, OrgID, JYYear) values (1, 1, 2024), (2, 1, 2025)");
    // This must be set before the console opens; 2024 is then picked by hand, so the year in the
    // job cannot be the default 2025.
    batch.Data.JYND = 2025;
    treasury.Answer<treasury_jobs::TYSJYSB_Job>(treasury_jobs::K8_job_YSJY::jm_YSPFQry, [](treasury_jobs::TYSJYSB_Job& job) {
        job.Data.SQLText = "select '201' KMCode, '教育' KMName, 'false' ChuTiFlag";
    });
    session.Login(EncodeDate(2026, 5, 20));
    // The balance console is a different class, so Open cannot be used and its steps are repeated
    // here.
    ASSERT_EQ(GetUIMgr().OpenFrame(nullptr, omNonModal, 0x13220079), 1);
    auto* c = dynamic_cast<TFrm_YS_YSJYPFCon*>(GetFrameMgr().FrameWindows().back()->HostedFrame());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Caption(), "部门预算结余批复表查询");
    EXPECT_FALSE(c->cmb_YSPC.Visible());
    EXPECT_TRUE(c->RadstdTotal.Checked());
    ASSERT_EQ(c->lv_SBB.Items.size(), 1u);
    c->cmb_YSYear.SetText("2024");
    Click(*c, "(002) 教育局");
    c->lv_SBB.SetItemIndex(0);
    // The detail choice is the reverse of this button: it starts checked, and clearing it makes
    // IsDetail true in the job.
    c->RadstdTotal.SetChecked(false);  // the detail view chosen
    c->act_DoQuery.Execute();
    ASSERT_EQ(c->pgc_Main.PageCount(), 1);
    const auto& sent = treasury.LastSent<treasury_jobs::TYSJYSB_Job>(treasury_jobs::K8_job_YSJY::jm_YSPFQry).Data;
    EXPECT_EQ(sent.Mark, treasury_jobs::SBPF_CZBKJYB);
    EXPECT_EQ(sent.ND, 2024);
    EXPECT_EQ(sent.OrgID, 2);
    EXPECT_TRUE(sent.IsDetail);
    // The balance year is in the view's headers.
    TComponent* page = c->pgc_Main.Pages(0);
    TFrame_YS_YSJYPFBQry* view = nullptr;
    for (TComponent* child : page->Components())
        if (auto* v = dynamic_cast<TFrame_YS_YSJYPFBQry*>(child)) view = v;
    ASSERT_NE(view, nullptr);
    // The answered SQL contains no year, so "2024年度" in the header must come from the year chosen
    // in the console.
    EXPECT_EQ(view->GetGridView().Cells(view->ColByColumnName("BNYS"), 1), "2024年度");
    EXPECT_EQ(view->lab_JLDW.Caption(), "万元");
}

TEST_F(SBBConsoleTest, ConsoleTablesAsData) {
    EXPECT_EQ(PFBConsole().Tables.size(), 16u);
    // Marks do not follow the position: the fifth table is numbered 05 but has mark 6. Likewise
    // the first mark is 0 in one console and 1 in another, so a mark must be read from the table
    // and not worked out from its index.
    EXPECT_EQ(PFBConsole().Tables[4].Mark, 6);
    // The texts are C strings, so STREQ compares their contents and not their addresses.
    EXPECT_STREQ(PFBConsole().Tables[4].Number, "批复05表");
    EXPECT_EQ(NZJYSBConsole().Tables[0].Mark, 0);
    EXPECT_EQ(YSJYPFConsole().Tables[0].Mark, 1);
    EXPECT_STREQ(YSJYPFConsole().NoTableMessage, "没有指定预算结余批复表，不能执行查询。");
}

}  // namespace

}  // namespace test_budget_consoles
