// The budget project list: the list filter, the sort statements and their
// one transaction, the refusal of a reported budget, the unit tree's
// nesting, and the bill references of opening and creating a project.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

#include "K8_Frame_Details_YSXM.h"
#include "K8_Frame_Supply_YSXM.h"
#include "K8_TBLB_JZZF.h"
#include "K8_Util_FieldSort_Filter.h"
#include "K8_job_TransferData.h"
#include "bmys_exchange_fixture.h"
#include "budget_screen_fixture.h"
#include "platform/billdesign/billview.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace test_project_list {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;

namespace {

// Builds a row in memory with just the four columns set that the filter cases vary. It has the
// real table's layout but is not stored, and the caller owns it.
std::unique_ptr<TK8CacheItem> Project(const char* code, int org, const char* orgCode, bool fund) {
    auto row = TableLabelByID(tbl_JC_YSXM).CreateEmptyCacheItem();
    row->FieldByName("StdCode").SetAsString(code);
    row->FieldByName("OrgID").SetAsInt64(org);
    row->FieldByName("OrgCode").SetAsString(orgCode);
    row->FieldByName("IsJJ").SetAsBoolean(fund);
    return row;
}

// Answers the sort dialog and records the bill references.
class TListProbe : public TQELFilterParticipant {
public:
    // The row order handed back to the sort dialog's caller. Left empty, it stands for a dialog
    // that returned no rows.
    std::vector<int32_t> SortAnswer;
    int Sorts = 0;
    std::string SortSQL;
    std::vector<TBillReferenceData> References;
    // The probe receives filter events for as long as it lives. Registration and its removal are
    // paired in constructor and destructor, so no event can reach a destroyed probe.
    TListProbe() { RegisterObjFilter(); }
    ~TListProbe() override { UnregisterObjFilter(); }
    // The base class adds its own definitions first; the two handlers here are then bound by the
    // type of their filter argument.
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TListProbe::OnSort);
        d.Define(this, &TListProbe::OnReference);
    }
    void OnSort(TQELFilterEvent& e, TFieldSortBaseFilter& f) {
        // Other modes are left unhandled, so they neither count as a sort nor stop another
        // participant from answering.
        if (e.Mode != 1) return;
        ++Sorts;
        // The condition is recorded with the alias A, to show which rows the frame offered for
        // sorting and in what order.
        SortSQL = f.GetFilterSQL("A");
        f.SelectedRows = SortAnswer;
        e.Handled = true;
    }
    void OnReference(TQELFilterEvent& e, TBillReferenceFilterAtom& atom) {
        // The reference is copied out of the atom and marked as handled, so no bill is really
        // opened and the test can look at the data afterwards.
        if (e.Mode != 0) return;
        References.push_back(atom.Data);
        e.Handled = true;
    }
};

// The frames use the session, the environment and the probe, so the destructor closes them in its
// body, before any of these members is destroyed.
struct ListFixture {
    platform::testing::TTestSession session;
    budgettest::TBudgetEnvironment env;
    TListProbe probe;

    ListFixture() : session(bmystest::ExchangeSettings()) {
        auto& db = *session.Database();
        // Row 1 is written with "or replace", so it does not matter whether a row with that id is
        // there already.
        db.Execute("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid) values (1, '001', '本单位', 1, '{00000000-0000-0000-0000-000000000001}')");
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (2, '001001', '一分局', -2)");
        // Subject 20102 has StartFlag 0 and must be missing from the tree; 20101 is the one
        // holding the projects.
        db.Execute("insert into JC_YSKM (RwID, StdCode, StdName, \"Level\", StartFlag) values "
                   "(11, '201', '一般公共服务', 1, 1), (13, '20101', '人大事务', 2, 1), (14, '20102', '停用科目', 2, 0)");
        // Four projects under one subject, of which two can be listed: 1 and 2 have 26 as the
        // fourth and fifth digits of their code, 3 has 25 there, and 4 has neither a unit nor a
        // matching code. PXH runs 2, 1, 3, 4, so the sort order differs from the row order.
        db.Execute("insert into JC_YSXM (RwID, StdCode, StdName, OrgID, OrgCode, KMID, KMCode, KMName, IsJJ, BillTag, "
                   "PXH) values "
                   "(1, '001260001', '项目一', 2, '001001', 13, '20101', '人大事务', 0, 55, 2), "
                   "(2, '001260002', '项目二', 2, '001001', 13, '20101', '人大事务', 0, 55, 1), "
                   "(3, '001250003', '去年项目', 2, '001001', 13, '20101', '人大事务', 0, 55, 3), "
                   "(4, '140001', '汇总项目', 0, '', 13, '20101', '人大事务', 0, 0, 4)");
        session.Login(EncodeDate(2026, 5, 10), 1);
        // The batch is set after the login and before any frame is opened. Its year 2026 is the
        // one the project codes are compared with.
        env.Batch.YSND = 2026;
        env.Batch.YSPCID = 1;
        env.Batch.SBPCID = 1;
    }
    ~ListFixture() { GetFrameMgr().CloseAll(); }
    // The list is filled by selecting the subject, so each test starts with the projects of 20101
    // on show. Null comes back if the frame is of another class, which the tests check before
    // going on.
    TFrmYSXMSupply* Open() {
        auto* frame = dynamic_cast<TFrmYSXMSupply*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x13220066));
        if (frame) frame->tvStruct.SetSelected(frame->tvStruct.FindNode("20101 人大事务"));
        return frame;
    }
    std::string Value(const std::string& sql) { return session.Database()->QueryValue(sql).AsString(); }
};

}  // namespace

// A project is kept when its code belongs to the year, it has a unit under the login unit's code,
// and its fund flag suits the chosen nature. Each refused case breaks one of these.
TEST(ProjectList, FilterKeepsTheYearsOwnUnitsProjectsOfTheFundNature) {
    struct Case {
        const char* what;
        const char* code;
        int org;
        const char* orgCode;
        bool fund;
        int year;
        bool general;
        bool kept;
    };
    // The year sits in the fourth and fifth digits: 140080001 holds 08 and 140180001 holds 18.
    // Testing 08 against 2018 shows that both digits count and not the last one alone. A code of
    // four characters ends before the year and is refused without being read further.
    const Case cases[] = {
        {"2008 project in 2008", "140080001", 2, "001001", false, 2008, true, true},
        {"2008 project in 2009", "140080001", 2, "001001", false, 2009, true, false},
        {"2008 project in 2018", "140080001", 2, "001001", false, 2018, true, false},
        {"2018 project in 2018", "140180001", 2, "001001", false, 2018, true, true},
        {"no unit", "140080001", 0, "001001", false, 2008, true, false},
        {"another unit's prefix", "140080001", 5, "002001", false, 2008, true, false},
        {"fund project, general chosen", "140080001", 2, "001001", true, 2008, true, false},
        {"fund project, fund chosen", "140080001", 2, "001001", true, 2008, false, true},
        {"general project, fund chosen", "140080001", 2, "001001", false, 2008, false, false},
        {"code too short to examine", "1400", 2, "001001", false, 2008, true, false},
    };
    ListFixture f;
    for (const auto& c : cases) {
        auto row = Project(c.code, c.org, c.orgCode, c.fund);
        // The second value is the login unit's code and works as a prefix: 001001 lies under 001,
        // while 002001 does not.
        TYSXMListFilter filter{c.year, "001", c.general};
        EXPECT_EQ(filter.Keeps(*row), c.kept) << c.what;
    }
    // The list keeps its order.
    std::vector<std::unique_ptr<TK8CacheItem>> own;
    // The filter works on plain pointers and drops some of them, so own keeps the rows alive and
    // shows afterwards which ones were left.
    std::vector<TK8CacheItem*> rows;
    for (const char* code : {"140260001", "140250002", "140260003", "14"}) {
        own.push_back(Project(code, 2, "001001", false));
        rows.push_back(own.back().get());
    }
    // The vector is shortened in place. Of the four rows the 2025 project and the short code go,
    // which leaves the first and the third.
    FilterYSXMRows(rows, {2026, "001", true});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], own[0].get());
    EXPECT_EQ(rows[1], own[2].get());
}

TEST(ProjectList, SortStatementsComeInChunksOfAHundred) {
    // A row's place in the list becomes its sort number: id 5 stands first and gets 1, id 3 gets
    // 2. The text is compared in full, double blanks included.
    EXPECT_EQ(BuildYSXMSortStatements({5, 3}, "pxh"),
              std::vector<std::string>{
                  "Update jc_ysxm Set pxh =  (case when rwid=5 then 1 when rwid=3 then 2  end) Where Rwid in (5,3)"});
    std::vector<int32_t> ids;
    // The ids run from 1001 to 1101, one more than a chunk holds.
    for (int i = 1; i <= 101; ++i) ids.push_back(1000 + i);
    const auto hundred = BuildYSXMSortStatements({ids.begin(), ids.begin() + 100}, "pxh_org");
    ASSERT_EQ(hundred.size(), 1u);
    const auto all = BuildYSXMSortStatements(ids, "pxh_org");
    ASSERT_EQ(all.size(), 2u);
    // The first chunk must be the same statement as for a hundred ids alone, so the extra id does
    // not disturb it.
    EXPECT_EQ(all[0], hundred[0]);
    // Numbering goes on across chunks: id 1101 gets 101 and not 1, otherwise it would share a
    // number with the first row.
    EXPECT_EQ(all[1], "Update jc_ysxm Set pxh_org =  (case when rwid=1101 then 101  end) Where Rwid in (1101)");
    // An empty list gives no statement at all, since a case and an in-list without entries would
    // not be valid SQL.
    EXPECT_TRUE(BuildYSXMSortStatements({}, "pxh").empty());
}

TEST(ProjectList, UnitTreeNestsByCodesOfThree) {
    platform::testing::TTestSession session;
    TTreeView tree;
    // A unit's parent is found by taking the last three characters off its code: 001001001 goes
    // under 001001, and that under 001. The last argument picks the unit whose node is returned.
    TTreeNode* login = FillOrgTree(
        tree,
        {{1, "本单位", "001"}, {2, "一处", "001001"}, {3, "一科", "001001001"}, {4, "二处", "001002"}}, 1);
    ASSERT_NE(login, nullptr);
    // The returned unit gets its own pictures; a sibling further down has 9 instead of 8.
    EXPECT_EQ(login->ImageIndex, 8);
    EXPECT_EQ(login->SelectedIndex, 7);
    EXPECT_EQ(tree.Root(0)->Text, "预算单位");
    EXPECT_NE(tree.FindNode("预算单位/001 本单位/001001 一处/001001001 一科"), nullptr);
    TTreeNode* second = tree.FindNode("预算单位/001 本单位/001002 二处");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ImageIndex, 9);
    // Count takes the direct children only, so 001001001 is not included.
    EXPECT_EQ(login->Count(), 2);
}

TEST(ProjectList, ListsTheYearsProjectsOfTheUnitsUnderTheSubject) {
    ListFixture f;
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->LoginOrgCode(), "001");
    EXPECT_EQ(frame->tvStruct.FindNode("20102 停用科目"), nullptr);  // disabled subject left out
    ASSERT_EQ(frame->ListedRows().size(), 2u);  // last year's and the org-less project are not listed
    // The level is that of the subject's row in JC_YSKM, where 20101 has 2.
    EXPECT_EQ(frame->SubjectLevel(), 2);
    frame->UpdateActions();
    EXPECT_TRUE(frame->ActXMSort.Enabled());
    EXPECT_FALSE(frame->actEdit.Visible());
    EXPECT_TRUE(frame->actAdd.Visible());
    // Neither opening nor refreshing the actions may bring up the sort dialog.
    EXPECT_EQ(f.probe.SortSQL, "");
    // The unit tab: the root empties the list and disables the sort.
    frame->K8TabControl1.SetTabIndex(1);
    // The root stands for no unit, so there are no rows, and without rows there is nothing to
    // sort.
    frame->TVOrg.SetSelected(frame->TVOrg.Root(0));
    EXPECT_TRUE(frame->ListedRows().empty());
    frame->UpdateActions();
    EXPECT_FALSE(frame->ActXMSort.Enabled());
    frame->TVOrg.SetSelected(frame->TVOrg.FindNode("预算单位/001 本单位/001001 一分局"));
    // The same two projects appear again, this time found through their unit and not through the
    // subject.
    EXPECT_EQ(frame->ListedRows().size(), 2u);
    EXPECT_EQ(frame->UnitNodeKind(), -1);
    frame->UpdateActions();
    EXPECT_TRUE(frame->ActXMSort.Enabled());
}

TEST(ProjectList, SortWritesTheAnsweredOrderOrNothing) {
    ListFixture f;
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // An empty answer writes nothing.
    frame->ActXMSortExecute();
    EXPECT_EQ(f.probe.Sorts, 1);
    // The dialog is offered the listed rows by RwID, sorted by their present number. Projects 3
    // and 4 are missing because the list filter dropped them.
    EXPECT_EQ(f.probe.SortSQL, "A.RwID in (1,2) order by A.pxh");
    // The inner query fixes the order by RwID, so the text reads as the sort numbers of rows 1 to
    // 4.
    EXPECT_EQ(f.Value("select group_concat(PXH) from (select PXH from JC_YSXM order by RwID)"), "2,1,3,4");
    // This answer is the order already stored: row 2 has 1 and row 1 has 2. The sort is carried
    // out, but the numbers stay the same.
    f.probe.SortAnswer = {2, 1};
    frame->ActXMSortExecute();
    EXPECT_EQ(f.Value("select group_concat(PXH) from (select PXH from JC_YSXM order by RwID)"), "2,1,3,4");
    // Now row 1 gets 1 and row 2 gets 2. Rows 3 and 4 were not in the list and keep their 3 and 4.
    f.probe.SortAnswer = {1, 2};
    frame->ActXMSortExecute();
    EXPECT_EQ(f.Value("select group_concat(PXH) from (select PXH from JC_YSXM order by RwID)"), "1,2,3,4");
}

TEST(ProjectList, AFailingChunkLeavesTheOldOrder) {
    ListFixture f;
    auto& db = *f.session.Database();
    // The codes run from 001261010 to 001261159, so each has 26 in the year's place and passes the
    // filter. PXH is 0 throughout, which makes any number left behind easy to find.
    for (int i = 10; i < 160; ++i)
        db.Execute("insert into JC_YSXM (RwID, StdCode, StdName, OrgID, OrgCode, KMID, KMCode, IsJJ, PXH) values (?, ?, "
                   "'项目', 2, '001001', 13, '20101', 0, 0)",
                   {i, "00126" + std::to_string(1000 + i)});
    // The trigger refuses one row. As row 10 stands first, row 150 comes at place 141 and falls
    // into the second chunk, after the first hundred rows have been updated.
    db.Execute("create trigger refuse_150 before update on JC_YSXM when new.RwID = 150 begin select raise(abort, "
               "'refused'); end");
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    for (int i = 10; i < 160; ++i) f.probe.SortAnswer.push_back(i);  // 150 rows: the second chunk fails
    EXPECT_ANY_THROW(frame->ActXMSortExecute());
    // The first chunk had succeeded on its own, so a count of 0 shows that it was rolled back with
    // the second. Rows below 10 are left out because they had numbers from the start.
    EXPECT_EQ(f.Value("select count(*) from JC_YSXM where PXH <> 0 and RwID >= 10"), "0");
}

TEST(ProjectList, AReportedBudgetRefusesTheSort) {
    ListFixture f;
    // The row matches the login unit, the year 2026 and batch 1 set in the fixture; its state 02
    // is what counts as reported.
    f.session.Database()->Execute("insert into YSLR_ZY (RwID, OrgID, YSYear, YSPCID, YSZTCode) values (1, 1, 2026, 1, '02')");
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    f.probe.SortAnswer = {2, 1};
    f.session.User().ExpectHint("本单位预算已经上报，无法进行排序。");
    frame->ActXMSortExecute();
    f.session.User().Verify();
    // The refusal comes before the dialog, so the user does not arrange an order that could not be
    // saved.
    EXPECT_EQ(f.probe.Sorts, 0);
    EXPECT_EQ(f.Value("select PXH from JC_YSXM where RwID = 1"), "2");
}

TEST(ProjectList, OpeningAndNewSendTheirBillReferences) {
    ListFixture f;
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // Grid rows count from the header, so 1 is the first project and stands for ListedRows()[0].
    frame->GvDetailsDblClick(1);
    ASSERT_EQ(f.probe.References.size(), 1u);
    // This refers into the probe's vector and would be invalid once another reference is added, so
    // it is used only before 新增 is executed.
    const auto& open = f.probe.References[0];
    EXPECT_EQ(open.RefKind, 1);
    // The bill type is taken from the project's BillTag, which is 55 for both listed rows.
    EXPECT_EQ(open.BillType, 55);
    EXPECT_EQ(open.BillIDs, std::vector<int32_t>{int32_t(frame->ListedRows()[0]->FieldByColumnID(1).AsInt64())});
    EXPECT_TRUE(open.ShowFlag1);
    // A header row opens nothing.
    frame->GvDetailsDblClick(0);
    EXPECT_EQ(f.probe.References.size(), 1u);
    frame->Execute("新增");
    ASSERT_EQ(f.probe.References.size(), 2u);
    // A new project has no bill yet. The reference therefore names the model class in place of an
    // existing bill, with type 0 and a different RefKind.
    EXPECT_EQ(f.probe.References[1].ModelClassID, 0x13230010u);
    EXPECT_EQ(f.probe.References[1].RefKind, 255);
    EXPECT_EQ(f.probe.References[1].BillType, 0);
}

TEST(ProjectDetail, BindsEveryFieldReadOnlyButTheApprovalDate) {
    ListFixture f;
    // The dialog gets a copy of the cached base data row, so nothing done in it can change the row
    // that the rest of the program shares. The copy outlives the modal call, which borrows it
    // through the atom.
    auto row = TableLabelByID(tbl_JC_YSXM).CreateEmptyCacheItem();
    row->Assign(*f.session.Context().GetBaseDataProvider(tbl_JC_YSXM).FindByRwID(1));
    TBaseDataEditAtom atom;
    atom.Row = row.get();
    // The checks run inside the handler because the controls exist only while the dialog is open.
    // The closing call at its end lets ShowModalFrame return.
    f.session.User().ExpectModalFrame(0x13220048, [](TQELClientBaseFrame& frame) {
        auto& d = dynamic_cast<TFrmYSXMSet&>(frame);
        EXPECT_EQ(d.GetFrameHeight(), 266);
        const auto bound = d.BoundControls();
        // The size is asserted first, since front and back may not be called on an empty list. The
        // two names then pin down the binding order.
        ASSERT_EQ(bound.size(), 25u);
        EXPECT_EQ(bound.front()->Name, "LBEKMCode");
        EXPECT_EQ(bound.back()->Name, "LBEXMLXFS");
        EXPECT_EQ(d.Edit("EdtName")->Text(), "项目一");
        EXPECT_EQ(d.Edit("LBEKMCode")->Text(), "20101");
        EXPECT_TRUE(d.Edit("EdtName")->ReadOnly);
        EXPECT_FALSE(d.Edit("DPEPFDate")->ReadOnly);
        frame.CloseParentForm();
    });
    GetFrameMgr().ShowModalFrame(nullptr, 0x13220048, &atom);
    f.session.User().Verify();
}

// ---- the project export

namespace {

namespace fs = std::filesystem;

// Adds a service and an empty target folder to the list fixture. Its destructor removes the folder
// before the base destructor closes the frames.
struct ExportFixture : ListFixture {
    TFakeService& service;
    fs::path folder;
    ExportFixture() : service(session.Service(JZZFServiceID)) {
        // The process id keeps test programs running side by side out of each other's folder. What
        // an earlier run with the same id left there is removed first.
        folder = fs::temp_directory_path() / ("k8_prjexport_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The export takes its year from this row: the job carries 2008 although the fixture's
        // batch says 2026.
        session.Database()->Execute("insert into JC_DQYSPC (RwID, YSND, YSPCID, SBPCID) values (1, 2008, 1, 1)");
    }
    ~ExportFixture() { fs::remove_all(folder); }
    // Answers the project tables: item i named "t<i>" with text "行<i>" ("" for the empty ones).
    void AnswerItems(int count, std::set<int> empty = {}) {
        // count and empty are captured by value because the handler runs later, when AnswerItems
        // has long returned.
        service.Answer<TransferDataJob>(jm_TransData_TransPrj, [count, empty](TransferDataJob& job) {
            job.Data.IsSucceed = 1;
            for (int i = 0; i < count; ++i) {
                // The cast is unchecked and relies on this job adding items of exactly this type.
                auto& item = static_cast<K8_job_TransferData::TransDataJobItem&>(job.Add());
                item.Data.FileName = "t" + std::to_string(i);
                item.Data.FileContent = empty.count(i) ? "" : "行" + std::to_string(i);
            }
        });
    }
};

std::vector<std::string> Names(const fs::path& folder) { return bmystest::Names(folder); }

}  // namespace

TEST(ProjectExport, NineItemsWriteFiveFilesTheFifthJoiningItemsFourToEight) {
    // Declared outside the block so that the same list can be cleared and used again for the
    // second fixture.
    std::vector<std::string> written;
    {
        // The block ends the first fixture before the second begins. Both use the same folder
        // name, so an overlap would let one delete the other's files.
        ExportFixture f;
        // Ten items, the third of them empty: enough to show the gap, the joining of the tail and
        // the item that is left over.
        f.AnswerItems(10, {2});
        auto* frame = f.Open();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->GetData(f.folder.string(), written, 2));
        // Items 0 to 7 are recorded, the tenth never; item 2 is empty, 5 to 7 are in the fifth file.
        EXPECT_EQ(written.size(), 8u);
        // t2 has no file because its text is empty. Items 5 to 8 have none of their own either, as
        // their text is in t4.
        EXPECT_EQ(Names(f.folder), (std::vector<std::string>{"140DATA.VAL", "t0.txt", "t1.txt", "t3.txt", "t4.txt"}));
        // The joined text stops at item 8; 行9 is missing although the service sent it.
        EXPECT_EQ(ReadTextTable((f.folder / "t4.txt").string()), "行4行5行6行7行8\r\n");
        EXPECT_EQ(bmystest::ReadAll(f.folder / "140DATA.VAL"), "010\r\n");
        auto sent = f.service.Sent<TransferDataJob>(jm_TransData_TransPrj);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->Data.YSND, 2008);
        EXPECT_EQ(sent[0]->Data.YSPCID, 2);
        EXPECT_EQ(sent[0]->Data.OrgLevel, 1);
        EXPECT_EQ(sent[0]->Data.OrgID, 2);
    }
    // Fewer than nine items cannot fill the fifth file.
    ExportFixture g;
    g.AnswerItems(6);
    auto* other = g.Open();
    written.clear();
    // With six items the tail from 4 to 8 is incomplete, and the export reports failure through
    // its result.
    EXPECT_FALSE(other->GetData(g.folder.string(), written, 2));
}

TEST(ProjectExport, ReportsTheCodedTablesWithMarkerAndVersionFile) {
    ExportFixture f;
    f.AnswerItems(9);
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->Coder().Bound());
    // Gaps in the sort numbers refuse the export before anything is written.
    f.service.Answer<TransferDataJob>(jm_TransData_CheckXm, [](TransferDataJob& job) { job.Data.ErrMsg = "20101"; });
    // The folder is asked for before the check runs, so it is expected in the refused attempt as
    // well.
    f.session.User().ExpectFolder(f.folder.string()).ExpectHint("有科目20101下的排序号不连续，请重新排序!");
    frame->Execute("项目报送");
    f.session.User().Verify();
    EXPECT_TRUE(Names(f.folder).empty());
    f.service.Answer<TransferDataJob>(jm_TransData_CheckXm, [](TransferDataJob&) {});
    f.session.User().ExpectFolder(f.folder.string()).ExpectHint("导出文件成功!");
    frame->Execute("项目报送");
    f.session.User().Verify();
    // The coded files end in an underscore, as .tx_ and .db_, while 140DATA.VAL keeps its plain
    // name. No .txt may be left beside them.
    EXPECT_EQ(Names(f.folder), (std::vector<std::string>{"140DATA.VAL", "140ver.db_", "t0.tx_", "t1.tx_", "t2.tx_",
                                                         "t3.tx_", "t4.tx_"}));
    // Decoding gives GBK bytes, which are turned into UTF-8 for the comparison. The joined tail is
    // the same as in the export without coding.
    EXPECT_EQ(fromGbk(bmystest::Decoded(frame->Coder(), f.folder / "t4.tx_")), "行4行5行6行7行8\r\n");
}

TEST(ProjectExport, NeedsTheExportRight) {
    ExportFixture f;
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // The right is taken away after the frame is open, so it has to be checked when the action
    // runs and not just on opening.
    f.session.Context().GetAthrztnProvider().Deny(TFrmYSXMSupply::ResExport);
    f.session.User().ExpectHint("没有当前操作的权限！");
    frame->Execute("项目报送");
    f.session.User().Verify();
    // Counted over all methods of the job, so not even the check of the sort numbers was sent. No
    // folder question is expected either.
    EXPECT_EQ(f.service.Calls<TransferDataJob>(), 0);
}

TEST(ProjectList, TheTextCheckShowsTheFindingsOrItsPass) {
    ListFixture f;
    auto& service = f.session.Service(JZZFServiceID);
    // Batch 3 differs from the fixture's batch 1, so the job sent below shows that the number is
    // read from this table.
    f.session.Database()->Execute("insert into JC_DQYSPC (RwID, YSND, YSPCID, SBPCID) values (1, 2026, 3, 1)");
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    service.Answer<TransferDataJob>(jm_TransData_CheckXmSame, [](TransferDataJob&) {});
    f.session.User().ExpectHint("通过项目文本一致性检查!");
    frame->Execute("数据检查");
    f.session.User().Verify();
    auto sent = service.Sent<TransferDataJob>(jm_TransData_CheckXmSame);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->Data.YSND, 2026);
    EXPECT_EQ(sent[0]->Data.YSPCID, 3);
    EXPECT_EQ(sent[0]->Data.OrgID, 1);
    // The second answer replaces the first. A text in ErrMsg is shown as a hint and then followed
    // by the dialog with the findings; an empty one brought just the pass.
    service.Answer<TransferDataJob>(jm_TransData_CheckXmSame,
                                    [](TransferDataJob& job) { job.Data.ErrMsg = "有2个项目文本不一致"; });
    f.session.User().ExpectHint("有2个项目文本不一致").ExpectModalFrame(0x13220100, [](TQELClientBaseFrame& dlg) {
        dlg.CloseParentForm();
    });
    frame->Execute("数据检查");
    f.session.User().Verify();
    // Without a current batch nothing is sent.
    f.session.Database()->Execute("delete from JC_DQYSPC");
    // With the table empty there is no year or batch to send. This hint is the text the action
    // shows in that case, although it runs a check.
    f.session.User().ExpectHint("导出文件失败!");
    frame->Execute("数据检查");
    f.session.User().Verify();
    // The count stays at the two earlier runs, which proves that the third ended before the
    // service was called.
    EXPECT_EQ(service.Calls<TransferDataJob>(jm_TransData_CheckXmSame), 2);
}

TEST(ProjectList, SelectionModeListsEveryProjectUnderTheSubjectWithoutTabs) {
    ListFixture f;
    // The atom passed to ShowFrame is what turns the same frame into a picker; the other tests
    // open it without one.
    TBaseDataMaintainAtom atom;
    atom.Data.TableID = tbl_JC_YSXM;
    atom.Data.ListMode = 1;
    auto* frame = dynamic_cast<TFrmYSXMSupply*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x13220066, &atom));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Caption(), "预算项目");
    EXPECT_FALSE(frame->K8TabControl1.Visible());
    EXPECT_FALSE(frame->ActXMSort.Visible());
    EXPECT_FALSE(frame->ActCheckInfo.Visible());
    // FillOrgTree's tree stays empty in this mode, as the tab that would show it is hidden.
    EXPECT_EQ(frame->TVOrg.Count(), 0);  // no unit tree while picking
    frame->tvStruct.SetSelected(frame->tvStruct.FindNode("20101 人大事务"));
    // Nothing is filtered: last year's and the org-less project are offered too.
    EXPECT_EQ(frame->ListedRows().size(), 4u);
    // Double-clicking picks, it opens no bill.
    frame->GvDetailsDblClick(1);
    EXPECT_TRUE(f.probe.References.empty());
}

}  // namespace test_project_list
