// The year-end balance screens on the embedded database: the query
// organisation tree, the check table, the application table with its
// report and carry, the batch export and print of the approval table, the
// payment approval table's export and the previous-year condition dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "K8_Frame_JZZF_HPBExport.h"
#include "K8_Frame_JZZF_NZJYHDB.h"
#include "K8_Frame_JZZF_NZJYSQB.h"
#include "K8_Frame_JZZF_SNJYCon.h"
#include "K8_Frame_JZZF_SQBExport.h"
#include "K8_Frame_QryOrgInfo.h"
#include "K8_Util_YKJHFilter.h"
#include "platform/analysis/fixqalys.h"
#include "platform/core/format.h"
#include "platform/local/basedatapicker.h"
#include "platform/rightskit/authcert.h"
#include "platform/screens/menus.h"
#include "platform/sheet/workbook.h"
#include "yearend_screen_fixture.h"

namespace test_yearend_screens {

using namespace platform;
using namespace treasury_client;
using namespace yearendtest;
namespace fs = std::filesystem;

namespace {

// Hears the units the tree announces.
class TOrgListener : public TQELFilterParticipant {
public:
    // Registers on construction and unregisters on destruction, so the listener hears
    // announcements for exactly as long as it exists.
    TOrgListener() { RegisterObjFilter(nullptr); }
    ~TOrgListener() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& definer) override { definer.Define(this, &TOrgListener::Heard, 0); }
    void Heard(TQELFilterEvent& e, TK8QalysOrgInfoFilter& atom) {
        // Events of another mode are dropped, so the size of heard counts the mode 0 announcements
        // alone.
        if (e.Mode != 0) return;
        heard.push_back(atom.Data);
        // The state of the tree is taken at the moment of the event, because by the time a test
        // can look the tree is enabled again. Without a known tree the entry is false.
        treeEnabled.push_back(tree && tree->K8TV_Orgs.Enabled());
    }
    std::vector<TK8QalysOrgInfoData> heard;
    std::vector<bool> treeEnabled;
    // Not owned. OrgTree::Tree sets it once the frame has been shown, so an event heard while the
    // frame is still opening finds it null.
    TK8QryOrgInfoFrame* tree = nullptr;
};

// Keeps the order of AllNodes, so comparing the result with a list checks the order of the nodes
// as well as their texts.
std::vector<std::string> NodeTexts(const TTreeView& tree) {
    std::vector<std::string> texts;
    for (TTreeNode* n : tree.AllNodes()) texts.push_back(n->Text);
    return texts;
}

// The process id and the object's own address make the name unique among test processes running
// side by side. The folder goes with all its content when the object does, so workbooks must be
// read before that.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("k8_yearend_" + std::to_string(::getpid()) + "_" +
                                                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
};

// ---- the query organisation tree -----------------------------------------------------------

struct OrgTree : YearEndFixture {
    explicit OrgTree(TAppSettings settings = {}) : YearEndFixture(std::move(settings)) {
        Unit(2, "001001", "一处", 2, 1);
        Unit(5, "001002", "二处", 2, 1);
        Unit(6, "001002001", "二处一科", -3, 5);
        Unit(7, "001003", "三处", 2, 1);
        Unit(8, "001003001", "三处一科", -3, 7);
        Unit(9, "001004", "四处", 2, 1);
        // The relation reads "target<-merged units": 7 and 9 are merged into 5. Unit 8 is not
        // named but lies below 7, which lets the tests see whether a whole subtree disappears.
        Exec("insert into jc_xtpz (RwID, StdCode, StdName, PZCS, PZLX_DM) values "
             "(9, 'YBYSOrgConv', '单位衔接', '5<-7,9', '2025')");
        Login();
    }
    // Returns null when the frame refuses to open, which the tests of refusals rely on. The
    // listener learns of the tree just in the successful case.
    TK8QryOrgInfoFrame* Tree(const std::string& condition) {
        TQryOrgInfoCondition text(condition);
        auto* tree = dynamic_cast<TK8QryOrgInfoFrame*>(
            GetFrameMgr().ShowFrame(nullptr, nullptr, QryOrgInfoFrameID, &text));
        if (tree) listener.tree = tree;
        return tree;
    }
    // As a member of the derived struct it is created after the base fixture and destroyed before
    // it, so it can still unregister while the base exists.
    TOrgListener listener;
};

// Of the seven units, 7 and 9 are hidden as merged and 8 because its parent 7 is. Unit 5 stays as
// the target and keeps its own child 6.
TEST(QueryOrgTree, MergedUnitsAndTheirSubtreesAreHiddenTheTargetStays) {
    OrgTree f;
    TK8QryOrgInfoFrame* tree = f.Tree(" ");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(NodeTexts(tree->K8TV_Orgs),
              (std::vector<std::string>{"001 鸿川总局", "001001 一处", "001002 二处", "001002001 二处一科"}));
    EXPECT_EQ(tree->Caption(), "组织机构");
}

TEST(QueryOrgTree, AnUnparsableRelationIsRefused) {
    OrgTree f;
    // Without the arrow and the merged units the text cannot be parsed. The frame must then not
    // open at all, rather than show a tree that ignores the relation.
    f.Exec("update jc_xtpz set PZCS = '5' where StdCode = 'YBYSOrgConv'");
    f.session.User().ExpectMessage("单位衔接配置解析失败！");
    EXPECT_EQ(f.Tree(" "), nullptr);
    f.session.User().Verify();
}

TEST(QueryOrgTree, BottomUpWithoutRightsFilterShowsTheWholeTable) {
    OrgTree f(TAppSettings{{"AppMode_SupOrgDownToUp", "1"}});
    TK8QryOrgInfoFrame* tree = f.Tree(" ");
    ASSERT_NE(tree, nullptr);
    // Seven nodes are unit 1 and the six added by OrgTree. In this mode the merged units 7 and 9
    // and the child 8 are not hidden.
    EXPECT_EQ(tree->K8TV_Orgs.Count(), 7);
}

TEST(QueryOrgTree, NoConditionLeavesTheTreeEmpty) {
    OrgTree f;
    // Passes no condition atom at all. The other tests pass a blank one through Tree(" "), and
    // that is enough to fill the tree.
    auto* tree = dynamic_cast<TK8QryOrgInfoFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, QryOrgInfoFrameID));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->K8TV_Orgs.Count(), 0);
}

TEST(QueryOrgTree, AParentAnnouncesItsSubtreeALeafItsOwnCodeNothingWhileDocking) {
    OrgTree f;
    TK8QryOrgInfoFrame* tree = f.Tree(" ");
    ASSERT_NE(tree, nullptr);
    // UserSelect takes the path of node texts from the root, joined by "/", and stands for a click
    // by the user.
    tree->K8TV_Orgs.UserSelect("001 鸿川总局/001002 二处");
    ASSERT_EQ(f.listener.heard.size(), 1u);
    EXPECT_EQ(f.listener.heard[0].OrgRwID, 5);
    // A parent sends the codes of itself and its subtree as one string, already quoted and
    // separated by commas. A leaf sends its bare code without quotes, as the second announcement
    // below shows.
    EXPECT_EQ(f.listener.heard[0].OrgCodes, std::vector<std::string>{"'001002','001002001'"});
    EXPECT_EQ(f.listener.heard[0].OrgName, "二处");
    EXPECT_TRUE(f.listener.heard[0].HasChildren);
    EXPECT_FALSE(f.listener.treeEnabled[0]);  // disabled during the announcement
    EXPECT_TRUE(tree->K8TV_Orgs.Enabled());
    tree->K8TV_Orgs.UserSelect("001 鸿川总局/001001 一处");
    ASSERT_EQ(f.listener.heard.size(), 2u);
    EXPECT_EQ(f.listener.heard[1].OrgCodes, std::vector<std::string>{"001001"});
    EXPECT_FALSE(f.listener.heard[1].HasChildren);
    // Between the start and the end of docking a selection still happens but is not announced, so
    // the count stays at 2. The next selection after DoEndDock is the third.
    tree->DoStartDock();
    tree->K8TV_Orgs.UserSelect("001 鸿川总局");
    EXPECT_EQ(f.listener.heard.size(), 2u);
    tree->DoEndDock(nullptr);
    tree->K8TV_Orgs.UserSelect("001 鸿川总局/001002 二处/001002001 二处一科");
    EXPECT_EQ(f.listener.heard.size(), 3u);
}

TEST(QueryOrgTree, DockingIntoAHostAndFloatingAgainEndWithSelectionsAnnounced) {
    OrgTree f;
    TK8QryOrgInfoFrame* tree = f.Tree(" ");
    ASSERT_NE(tree, nullptr);
    // Docked by the platform into a host of its own window.
    TForm* window = tree->ParentForm();
    ASSERT_NE(window, nullptr);
    auto& host = window->Create<TDockPanel>("K8P_Dock");
    // A complete docking has to leave Docking() false. If it stayed true, each later selection
    // would be swallowed without notice.
    ManualDock(*tree, host);
    EXPECT_EQ(HostDockSite(*tree), &host);
    EXPECT_FALSE(tree->Docking());
    tree->K8TV_Orgs.UserSelect("001 鸿川总局/001001 一处");
    ASSERT_EQ(f.listener.heard.size(), 1u);
    EXPECT_EQ(f.listener.heard[0].OrgCodes, std::vector<std::string>{"001001"});

    // Undocked: the host's steps reach the tree through the control it knows.
    TControl& control = *tree;
    // Called through a TControl reference on purpose: the steps take effect just if the frame
    // overrides the virtual methods of the base, since a host knows no more than the base type.
    control.DoStartDock();
    EXPECT_TRUE(tree->Docking());
    tree->K8TV_Orgs.UserSelect("001 鸿川总局/001002 二处");
    EXPECT_EQ(f.listener.heard.size(), 1u);  // not while it moves
    control.DoEndDock(nullptr);
    EXPECT_FALSE(tree->Docking());
    tree->K8TV_Orgs.UserSelect("001 鸿川总局/001002 二处/001002001 二处一科");
    ASSERT_EQ(f.listener.heard.size(), 2u);
    EXPECT_EQ(f.listener.heard[1].OrgName, "二处一科");
}

TEST(QueryOrgTree, TheRightsFilterKeepsUnitsGrantedReadOrChange) {
    OrgTree f(TAppSettings{{"AppMode_FilterOrg", "1"}});
    // With the filter switched on, a missing rights interface is an error and the tree does not
    // open. It does not fall back to showing all units.
    f.session.User().ExpectMessage("找不到权限接口TAuthCert.");
    EXPECT_EQ(f.Tree(" "), nullptr);
    f.session.User().Verify();
    auto cert = std::make_shared<rightskit::TAuthCert>(f.session.Database());
    f.session.Context().Interfaces().Register(rightskit::IID_AuthCert(), cert);
    const TGUID& user = f.session.Context().GetCurrUserGUID();
    // Read on unit 1 and change on unit 5 each suffice, while right 3 on unit 2 does not count.
    // Unit 6 lies below 5 but has no entry of its own and is left out, so a grant does not pass
    // down to children.
    cert->AddAccessEntry(user, rightskit::ar_Read, true, rightskit::OrgUnitObject(UnitGuid(1)), 0);
    cert->AddAccessEntry(user, rightskit::ar_Change, true, rightskit::OrgUnitObject(UnitGuid(5)), 0);
    cert->AddAccessEntry(user, 3, true, rightskit::OrgUnitObject(UnitGuid(2)), 0);  // another right
    TK8QryOrgInfoFrame* tree = f.Tree(" ");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(NodeTexts(tree->K8TV_Orgs), (std::vector<std::string>{"001 鸿川总局", "001002 二处"}));
    // With the filter a parent announces only its own code.
    tree->K8TV_Orgs.UserSelect("001 鸿川总局");
    ASSERT_EQ(f.listener.heard.size(), 1u);
    EXPECT_EQ(f.listener.heard[0].OrgCodes, std::vector<std::string>{"001"});
    // Takes the interface out again so that the context does not keep the rights object, which was
    // built on the session's database, beyond the test.
    f.session.Context().Interfaces().Unregister(rightskit::IID_AuthCert());
}

// ---- the check table ------------------------------------------------------------------------

struct CheckTable : YearEndFixture {
    CheckTable() {
        Unit(2, "001001", "一处", -3, 1);
        Unit(3, "001002", "二处", 2, 1);
        State(2, "01");
        // Subject 2010101: a finance row; only the balance differs (by 1).
        Sector(1, 2, "2010101", "11", "10", 5, 100, 80);
        // The sector side has 5 carried over plus 100 granted minus 80 paid, a balance of 25. The
        // finance total of 105 equals 5 + 100 and the payment is the same, so just the balance of
        // 26 against 25 differs.
        Finance(1, 2, "2010101", 105, 80, 26);
        // Subject 2010102: no finance row at all.
        Sector(2, 2, "2010102", "11", "20", 3, 10, 4);
    }
    // Reads the number back from the grid cell, not from the record set, so the value is checked
    // as the user sees it.
    static double Num(TFrmNZJYHDB& f, int row, const char* field) {
        return TK8AbsFixQAlysBaseFrame::CellDataAsFloat(f.GetGridView().Cells(f.ColByColumnName(field), row));
    }
    static bool Red(TFrmNZJYHDB& f, int row, const char* field) {
        // A cell counts as marked when its colour is 255. Num and Red both find the column by
        // field name, so a changed column order does not break the tests.
        return f.GetGridView().Cell(f.ColByColumnName(field), row).Color == 255;
    }
};

TEST(CheckTable, AnEntryUnitSeesItsOwnRowsWithThePartsValuesAndColours) {
    CheckTable f;
    // Unit 2 is an entry unit. It gets its own rows at once and has no tree to choose from, so
    // OrgTree() is null and the action that shows the tree is hidden.
    f.Login(2);
    auto* screen = f.Open<TFrmNZJYHDB>();
    ASSERT_NE(screen, nullptr) << f.session.User().Failure();
    EXPECT_TRUE(screen->IsEntryUnit());
    EXPECT_EQ(screen->OrgTree(), nullptr);
    EXPECT_FALSE(screen->Action_ShowOrg.Visible());
    EXPECT_EQ(screen->lbDWMC.Caption(), "一处");
    EXPECT_EQ(screen->lbSBZTMC.Caption(), "未上报");
    EXPECT_EQ(screen->lbNDMC.Caption(), "2025");
    ASSERT_EQ(screen->DataSet()->RecordCount(), 2);
    // Row numbers here are those of the grid, so the head rows come first and have to be skipped.
    const int first = screen->GetHeadRowCount() + 1, second = first + 1;
    // Only the balance differs: exactly the three balance cells are red.
    for (const char* field : {"CZSNJYJE", "QVSNJYJE", "SNJYCY", "CZBNSQED", "QVBNSQED", "BNSQCY", "CZSJZFJE",
                              "QVZFJE", "SJZFCY"})
        EXPECT_FALSE(CheckTable::Red(*screen, first, field)) << field;
    // A difference marks its whole group: the finance value, the sector value and the difference
    // itself turn red together.
    for (const char* field : {"CZJYJE", "QVJYJE", "JYCY"}) EXPECT_TRUE(CheckTable::Red(*screen, first, field)) << field;
    EXPECT_FALSE(CheckTable::Red(*screen, first, "ZFFSMC"));
    // Without a finance counterpart.
    EXPECT_EQ(CheckTable::Num(*screen, second, "CZSNJYJE"), -10);
    // The finance side has no grant of its own in this table and shows the sector's 10. Its
    // carried-over amount is the finance total minus that grant, 0 - 10 = -10 when there is no
    // finance row.
    EXPECT_EQ(CheckTable::Num(*screen, second, "CZBNSQED"), 10);
    EXPECT_EQ(CheckTable::Num(*screen, second, "CZSJZFJE"), 0);
    EXPECT_EQ(CheckTable::Num(*screen, second, "CZJYJE"), 0);
    // Each difference is finance minus sector. Carried over: -10 - 3 = -13. Paid: 0 - 4 = -4.
    // Balance: 0 - 9 = -9, where 9 is the sector's 3 + 10 - 4.
    EXPECT_EQ(CheckTable::Num(*screen, second, "SNJYCY"), -13);
    EXPECT_EQ(CheckTable::Num(*screen, second, "SJZFCY"), -4);
    EXPECT_EQ(CheckTable::Num(*screen, second, "JYCY"), -9);
    EXPECT_EQ(CheckTable::Num(*screen, second, "QVJYJE"), 9);
    // Since both sides show the same grant, its difference is 0 and stays unmarked in both rows,
    // even where the finance row is missing.
    for (int row : {first, second}) {
        EXPECT_EQ(CheckTable::Num(*screen, row, "BNSQCY"), 0);
        EXPECT_EQ(CheckTable::Num(*screen, row, "CZBNSQED"), CheckTable::Num(*screen, row, "QVBNSQED"));
        EXPECT_FALSE(CheckTable::Red(*screen, row, "BNSQCY"));
    }
    for (const char* field : {"SNJYCY", "SJZFCY", "JYCY"}) EXPECT_TRUE(CheckTable::Red(*screen, second, field));
    // Expected dialogs are scripted before the action that raises them, and Verify afterwards
    // checks that they came.
    f.session.User().ExpectHint("数据核对完成。");
    screen->Action_ReQuery.Execute();
    f.session.User().Verify();
    // The frames are closed while the fixture still exists, because they work on its session.
    GetFrameMgr().CloseAll();
}

TEST(CheckTable, ASummaryUnitChoosesInTheTreeWithoutAUnitTheGridStays) {
    CheckTable f;
    f.Login(1);
    // A summary unit opens the screen with no unit chosen, so the first query already fails with
    // this message. The screen opens nevertheless, and the tree supplies the unit later.
    f.session.User().ExpectMessage("查询错误，单位编号(DWBH)不能为空。");
    auto* screen = f.Open<TFrmNZJYHDB>();
    ASSERT_NE(screen, nullptr) << f.session.User().Failure();
    f.session.User().Verify();
    ASSERT_NE(screen->OrgTree(), nullptr);
    EXPECT_TRUE(screen->Action_ShowOrg.Visible());
    // The login unit and its direct subordinates.
    EXPECT_EQ(NodeTexts(screen->OrgTree()->K8TV_Orgs),
              (std::vector<std::string>{"001 鸿川总局", "001001 一处", "001002 二处"}));
    // Selecting a node is enough to run the query: the two rows of unit 2 and its name appear
    // without a further action.
    screen->OrgTree()->K8TV_Orgs.UserSelect("001 鸿川总局/001001 一处");
    EXPECT_EQ(screen->DataSet()->RecordCount(), 2);
    EXPECT_EQ(screen->lbDWMC.Caption(), "一处");
    const int rows = screen->GetGridView().RowCount();
    // Unit 0 means none chosen. The failed query reports its error and the closing hint still
    // follows, but the rows of the former unit stay in the grid and in the record set.
    screen->Condition().SetOrgID(0);
    f.session.User().ExpectMessage("查询错误，单位编号(DWBH)不能为空。").ExpectHint("数据核对完成。");
    screen->Action_ReQuery.Execute();
    f.session.User().Verify();
    EXPECT_EQ(screen->GetGridView().RowCount(), rows);
    EXPECT_EQ(screen->DataSet()->RecordCount(), 2);
    GetFrameMgr().CloseAll();
}

TEST(CheckTable, AUnitWithoutRightsCannotOpenIt) {
    CheckTable f;
    f.Unit(4, "001002001", "二处一科", 4, 3);  // deeper than the initiating level
    f.Login(4);
    f.session.User().ExpectMessage("没有对账权限。");
    EXPECT_EQ(f.Open<TFrmNZJYHDB>(), nullptr);
    f.session.User().Verify();
}

// ---- the application table ------------------------------------------------------------------

struct ApplicationTable : YearEndFixture {
    // Sector and finance agree at the start: 100 granted minus 80 paid leaves 20 on both sides.
    // Each test begins from a difference of 0, in a state not yet reported.
    ApplicationTable() {
        Unit(2, "001001", "一处", 2, 1);
        State(1, "01");
        Sector(1, 1, "2010101", "11", "10", 0, 100, 80);
        Finance(1, 1, "2010101", 100, 80, 20, 20);
        Login(1);
    }
    // The finance balance set so that JYCY is the difference given.
    void Difference(double diff) {
        // There is one finance row, so no where clause is needed. The sector balance is 20, hence
        // 20 + diff on the finance side gives exactly diff; to_string writes six decimals, enough
        // for the tenths of a cent used here.
        Exec("update JZZF_CZNZJY set ZBJYSHJJBZJ = " + std::to_string(20 + diff));
    }
};

TEST(ApplicationTable, OnlyTheTopUnitOpensIt) {
    ApplicationTable f;
    // Replaces the login as unit 1 made by the fixture's constructor.
    f.Login(2);
    f.session.User().ExpectMessage("只有一级单位才能进行结余申报");
    EXPECT_EQ(f.Open<TFrmNZJYSQB>(), nullptr);
    f.session.User().Verify();
}

TEST(ApplicationTable, DifferencesRoundHalfToEvenCentsBeforeTheReport) {
    const struct {
        double diff;
        bool passes;
    } cases[] = {{0.004, true}, {0.005, true}, {-0.005, true}, {0.006, false}, {0.015, false}, {0.025, false}};
    // Half a cent goes to the even neighbour: 0.005 becomes 0 and passes, 0.015 becomes 0.02 and
    // blocks. 0.025 becomes 0.02 as well, and 0.006 lies above the half and becomes 0.01.
    for (const auto& c : cases) EXPECT_EQ(RoundCentsHalfEven(c.diff) == 0, c.passes) << c.diff;
    ApplicationTable f;
    auto* screen = f.Open<TFrmNZJYSQB>();
    ASSERT_NE(screen, nullptr) << f.session.User().Failure();
    EXPECT_EQ(screen->DataSet()->RecordCount(), 1);
    // Takes the values on both sides of the limit through the screen itself. The last one is
    // 0.015, so the table is still blocked when the query below runs.
    for (const auto& c : {cases[0], cases[1], cases[3], cases[4]}) {
        SCOPED_TRACE(c.diff);
        f.Difference(c.diff);
        if (!c.passes) f.session.User().ExpectHint("结余核对表差异不全为0，不能上报。");
        EXPECT_EQ(screen->CheckCanSBCZ(), c.passes);
        f.session.User().Verify();
    }
    // The check runs before every query: a blocked table shows no rows.
    f.session.User().ExpectHint("结余核对表差异不全为0，不能上报。");
    screen->ReQueryResult();
    f.session.User().Verify();
    EXPECT_EQ(screen->DataSet()->RecordCount(), 0);
    // With no rows left in JZZF_QVNZJY there is nothing to compare. The check refuses with its own
    // message instead of treating the missing data as a difference of 0.
    f.Exec("delete from JZZF_QVNZJY");
    f.session.User().ExpectHint("没有年终结余数据，不能上报。");
    EXPECT_FALSE(screen->CheckCanSBCZ());
    GetFrameMgr().CloseAll();
}

TEST(ApplicationTable, ReportWritesTheWorkbookAndStateASecondReportAsksAgain) {
    ApplicationTable f;
    TempFolder folder;
    const std::string file = (folder.path / "申报表.xls").string();
    auto* screen = f.Open<TFrmNZJYSQB>();
    ASSERT_NE(screen, nullptr) << f.session.User().Failure();
    EXPECT_EQ(screen->lbSBZTMC.Caption(), "未上报");
    // The order a report follows: confirm, choose the file, write, then the success hint. The
    // state changes from 01 to 03 in the database, and the label on the screen follows without
    // reopening.
    f.session.User().ExpectAsk("确定要上报财政吗？", true).ExpectSaveFile(file).ExpectHint("上报财政成功。");
    screen->ActSBCZ.Execute();
    f.session.User().Verify();
    EXPECT_EQ(f.Value("select JYZT_DM from JZZF_NZJYZT where RwID = 1"), "03");
    EXPECT_EQ(screen->lbSBZTMC.Caption(), "已上报");
    EXPECT_EQ(WorkbookSheetNames(file).size(), 1u);
    // The second run asks two different things: whether to report again, because the state is
    // already 03, and whether to add to the existing file. The workbook then has two sheets, so
    // the first report is kept.
    f.session.User()
        .ExpectAsk("已经上报财政，还需要再次上报吗？", true)
        .ExpectSaveFile(file)
        .ExpectAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？", true)
        .ExpectHint("上报财政成功。");
    screen->ActSBCZ.Execute();
    f.session.User().Verify();
    EXPECT_EQ(WorkbookSheetNames(file).size(), 2u);
    GetFrameMgr().CloseAll();
}

TEST(ApplicationTable, AfterACarryBothActionsStayDisabledAFailedCarrySaysWhy) {
    ApplicationTable f;
    auto& service = f.session.Service(treasury_jobs::JZZFServiceID);
    // Answers the job in place of the real service. A refused carry comes back as IsSucceed =
    // false with a text, which the screen shows unchanged as its hint.
    service.Answer<treasury_jobs::TCZDZJYJob>(treasury_jobs::jm_Nzjy_JZXN, [](treasury_jobs::TCZDZJYJob& job) {
        job.Data.IsSucceed = false;
        job.Data.ErrMsg = "年终结余尚未核批，不能结转。";
    });
    auto* screen = f.Open<TFrmNZJYSQB>();
    ASSERT_NE(screen, nullptr) << f.session.User().Failure();
    screen->UpdateActions();
    EXPECT_TRUE(screen->ActSBCZ.Enabled());
    EXPECT_TRUE(screen->ActJZXN.Enabled());
    f.session.User().ExpectAsk("确定要结转下年吗？", true).ExpectHint("年终结余尚未核批，不能结转。");
    screen->ActJZXN.Execute();
    f.session.User().Verify();
    // After a failed carry the action must stay enabled so that the user can try again.
    EXPECT_TRUE(screen->ActJZXN.Enabled());
    // Replaces the failing answer for the same job. It checks that the screen sends the GUID of
    // the login unit and the year 2025, then sets ZJND to 2026 in the database before it reports
    // success.
    service.Answer<treasury_jobs::TCZDZJYJob>(treasury_jobs::jm_Nzjy_JZXN, [&](treasury_jobs::TCZDZJYJob& job) {
        EXPECT_EQ(job.Data.DWGuid, UnitGuid(1));
        EXPECT_EQ(job.Data.ND, "2025");
        f.Exec("update jc_dqyspc set ZJND = '2026'");
        job.Data.IsSucceed = true;
    });
    f.session.User().ExpectAsk("确定要结转下年吗？", true).ExpectHint("结转下年成功。");
    screen->ActJZXN.Execute();
    f.session.User().Verify();
    screen->UpdateActions();
    EXPECT_FALSE(screen->ActSBCZ.Enabled());
    EXPECT_FALSE(screen->ActJZXN.Enabled());
    GetFrameMgr().CloseAll();
    // A new frame has no memory of the carry, so the disabled actions have to come from the stored
    // data.
    auto* again = f.Open<TFrmNZJYSQB>();
    ASSERT_NE(again, nullptr);
    again->UpdateActions();
    EXPECT_FALSE(again->ActSBCZ.Enabled());
    EXPECT_FALSE(again->ActJZXN.Enabled());
    GetFrameMgr().CloseAll();
}

// ---- batch export and print -------------------------------------------------------------------

struct BatchExport : YearEndFixture {
    // Unit 1 has state 03, which the export demands. The third and fourth arguments place units 2
    // and 3 within reach of the export, while 4 and 5 lie outside it; the last argument is the
    // code printed in the head of the sheet.
    BatchExport() {
        Unit(2, "001001", "一处", 3, 1, "S1");
        Unit(3, "001002", "二处", -2, 1, "S2");
        Unit(4, "001003", "三处", 2, 1, "S3");    // above the initiating level
        Unit(5, "001004", "四处", -4, 1, "S5");   // deeper than it
        State(1, "03");
        Exec("insert into jc_zfxm (RwID, StdCode, StdName, ND) values (1, 'XM1', '维修', 2025)");
        Login(1);
    }
    // Row ids start at unit * 1000, so units do not collide below 1000 rows each. The budget is
    // 1000 + i and differs per row, the carry is 0 to test empty cells, and 1234.5 tests the
    // thousands separator.
    void Rows(int unit, int count) {
        for (int i = 0; i < count; ++i)
            Exec("insert into JZZF_CZNZJY (RwID, ND, KMBM, ZFXMBM, DWBH, QNYSSHJ, SQJZHJ, PFYKJHSHJ) values (" +
                 std::to_string(unit * 1000 + i) + ", '2025', '2010101', 'XM1', '" + UnitGuid(unit) + "', " +
                 std::to_string(1000 + i) + ", 0, 1234.5)");
    }
};

TEST(BatchExport, TheSheetIsLengthenedToThirtyFourRowsOrByOneWithTheTotalLast) {
    BatchExport f;
    f.Rows(2, 20);
    f.Rows(3, 30);
    auto* screen = f.Open<TFrmSQBExport>();
    ASSERT_NE(screen, nullptr) << f.session.User().Failure();
    const struct {
        int unit, rows, total;
    } cases[] = {{2, 34, 33}, {3, 39, 38}};
    // Data starts in grid row 8. Twenty rows end at 27 and the sheet is filled up to 34 rows, with
    // the total in row 33. Thirty rows end at 37, so one row is added and the total stands in row
    // 38.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        auto records = f.session.Context().OpenRecordSet(screen->UnitDataSQL(c.unit == 2 ? "001001" : "001002"));
        TK8GridView grid;
        screen->BuildUnitGrid(grid, *records, "S", "单位");
        ASSERT_EQ(grid.RowCount(), c.rows);
        EXPECT_EQ(grid.Cells(1, c.total), "合计");
        EXPECT_TRUE(grid.MergeAt(6, c.total).has_value());
        EXPECT_EQ(grid.Cells(1, 8), "1");
        EXPECT_EQ(grid.Cells(1, 9), "2");
        const int n = c.unit == 2 ? 20 : 30;
        // Sum of 1000 + i for i from 0 to n - 1: 20190 for 20 rows and 30435 for 30.
        const double sum = n * 1000 + n * (n - 1) / 2.0;
        EXPECT_EQ(grid.Cells(7, c.total), FormatFloat("0,.00", sum));
        // Zero amounts are empty, in the data and in the total.
        const int zeroCol = 7 + 18;  // JZXNSHJ
        EXPECT_EQ(grid.Cells(zeroCol, 8), "");
        EXPECT_EQ(grid.Cells(zeroCol, c.total), "");
        EXPECT_EQ(grid.Cells(10, 8), "1,234.50");
        EXPECT_EQ(grid.Cells(1, 2), "财政国库管理制度实施单位年终预算结余资金申报核定表");
        EXPECT_EQ(grid.Cells(grid.ColCount() - 2, 4), "单位:元");
        EXPECT_EQ(grid.Cells(2, 5), "科目编码");
    }
    GetFrameMgr().CloseAll();
}

TEST(BatchExport, OneWorkbookPerUnitOnlyTheFirstFileIsAskedUnitsWithoutDataListed) {
    BatchExport f;
    // Units 4 and 5 get data although they are outside the export. Their missing files at the end
    // then prove that the level excludes them, not a lack of rows.
    f.Rows(2, 2);
    f.Rows(4, 1);
    f.Rows(5, 1);
    TempFolder folder;
    auto* screen = f.Open<TFrmSQBExport>();
    ASSERT_NE(screen, nullptr) << f.session.User().Failure();
    const fs::path first = folder.path / "单位核定表-001鸿川总局.xls";
    const fs::path second = folder.path / "单位核定表-001001一处.xls";
    // Both files exist already: only the first is asked about.
    WriteWorkbook(first.string(), {TSheetData("旧")});
    WriteWorkbook(second.string(), {TSheetData("旧")});
    // The question concerns the file of the first node, even though unit 1 has no data and its
    // workbook is not touched. Units 1 and 3 are collected while exporting and listed together in
    // the closing hint.
    f.session.User()
        .ExpectFolder(folder.path.string())
        .ExpectAsk("文件已经存在，程序会将数据存入新增页签!\r\n是否继续？", true)
        .ExpectHint("财政结余为0的单位如下:\r\n\r\n单位:001 鸿川总局\r\n单位:001002 二处\r\n\r\n导出完成!");
    screen->ActSBCZ.Execute();
    f.session.User().Verify();
    EXPECT_EQ(WorkbookSheetNames(second.string()).size(), 2u);
    // Sheet 1 is the one added after the old sheet 0.
    TSheetData sheet = ReadWorkbookSheet(second.string(), 1);
    EXPECT_EQ(sheet.CellText(0, 2), "组织机构代码:S1");
    // Sheet cells count from 0 and leave out the grid's row 0 and column 0, so grid cell (1, 33)
    // with the total is found here at (0, 32).
    EXPECT_EQ(sheet.CellText(0, 32), "合计");
    EXPECT_EQ(WorkbookSheetNames(first.string()).size(), 1u);
    EXPECT_FALSE(fs::exists(folder.path / "单位核定表-001003三处.xls"));
    EXPECT_FALSE(fs::exists(folder.path / "单位核定表-001004四处.xls"));
    // Declining the first file's question writes nothing.
    f.session.User().ExpectFolder(folder.path.string()).ExpectAsk(
        "文件已经存在，程序会将数据存入新增页签!\r\n是否继续？", false);
    screen->ActSBCZ.Execute();
    f.session.User().Verify();
    EXPECT_EQ(WorkbookSheetNames(second.string()).size(), 2u);
    GetFrameMgr().CloseAll();
}

TEST(BatchExport, NothingIsExportedBeforeTheTopUnitReportedOrIntoAMissingFolder) {
    BatchExport f;
    f.Rows(2, 1);
    auto* screen = f.Open<TFrmSQBExport>();
    ASSERT_NE(screen, nullptr) << f.session.User().Failure();
    f.session.User().ExpectFolder("/nonexistent/k8").ExpectHint("您所选择的目录不存在。");
    screen->ActSBCZ.Execute();
    // With the state set back to 01 the action stops at its hint. No folder is expected here,
    // because the state is checked before the user is asked for one.
    f.State(1, "01");
    f.session.User().ExpectHint("总局没有上报，不能导出");
    screen->ActSBCZ.Execute();
    f.session.User().Verify();
    GetFrameMgr().CloseAll();
}

TEST(BatchExport, BatchPrintPrintsEveryNodeWithDataWithoutTheSetUp) {
    BatchExport f;
    // Leaves units 1 to 3, and each gets data below, so every node of the tree has something to
    // print.
    f.Exec("delete from Sys_OrgUnit where RwID > 3");
    f.Rows(1, 1);
    f.Rows(2, 2);
    f.Rows(3, 1);
    auto* screen = f.Open<TFrmSQBExport>();
    ASSERT_NE(screen, nullptr) << f.session.User().Failure();
    ASSERT_EQ(screen->OrgTree()->K8TV_Orgs.Count(), 3);
    // The jobs are counted from this point on, so anything printed earlier does not disturb the
    // comparison.
    const size_t before = f.session.Printed().Jobs().size();
    f.session.User().ExpectAsk("确定要批量打印所有单位的数据吗？", false);
    screen->ActBatchPrint.Execute();
    EXPECT_EQ(f.session.Printed().Jobs().size(), before);
    f.session.User().ExpectAsk("确定要批量打印所有单位的数据吗？", true);
    screen->ActBatchPrint.Execute();
    f.session.User().Verify();
    const auto& jobs = f.session.Printed().Jobs();
    ASSERT_EQ(jobs.size(), before + 3);
    // Mode Print means that each job goes straight out, with no dialog for the user in between.
    for (size_t i = before; i < jobs.size(); ++i) EXPECT_EQ(jobs[i].Mode, TPrintMode::Print);
    // The batch walks through the tree by selecting one node after another and does not return to
    // the start.
    EXPECT_EQ(screen->lbDWMC.Caption(), "二处");  // the last unit stays selected
    GetFrameMgr().CloseAll();
}

// ---- the payment approval table -------------------------------------------------------------

TEST(ApprovalTable, TheExportMergesTheTotalRowAndLeavesTheApprovedColumnsEmpty) {
    // Reuses the batch fixture because its login unit 1 already has state 03, which this export
    // needs too.
    BatchExport f;
    TempFolder folder;
    // Both rows have the same subject and project, so the query groups them into one row. With the
    // total that makes the two records expected below.
    f.Rows(1, 2);
    auto* screen = f.Open<TFrmHPBExport>();
    ASSERT_NE(screen, nullptr) << f.session.User().Failure();
    f.session.User().Verify();
    // The screen's own query: the unit's rows per subject and project and the roll-up total.
    ASSERT_EQ(screen->DataSet()->RecordCount(), 2);
    EXPECT_EQ(screen->GetGridView().Cells(screen->ColByColumnName("KMMC"), screen->GetGridView().RowCount() - 1),
              "合计");
    TK8GridView grid;
    screen->BuildExportGrid(grid);
    const int last = grid.RowCount() - 1;
    EXPECT_EQ(grid.Cells(1, 2), "鸿川总局2025年度国库集中支付年终结余资金申报核定表");
    EXPECT_EQ(grid.Cells(1, last), "合计");
    const auto merge = grid.MergeAt(1, last);
    ASSERT_TRUE(merge.has_value());
    // The label covers columns 1 to 4, the subject and project columns in front of the amounts.
    EXPECT_EQ(merge->Right, 4);
    EXPECT_EQ(grid.Cells(grid.ColCount() - 2, 4), "单位:元");
    // PFHJ and the four columns after it are constant 0.00 in the query. They are left blank for
    // the approved amounts, in the data rows and in the total.
    const int pf = screen->ColByColumnName("PFHJ");
    for (int r = 8; r <= last; ++r)
        for (int c = pf; c < pf + 5; ++c) EXPECT_EQ(grid.Cells(c, r), "") << c << "," << r;
    // The budget total is 1000 + 1001 = 2001 and has to be shown, whereas the carry total of 0 is
    // left empty like any zero amount.
    EXPECT_NE(grid.Cells(screen->ColByColumnName("QNYSHJ"), last), "");
    EXPECT_EQ(grid.Cells(screen->ColByColumnName("JZHJ"), last), "");  // zero
    // Exported after the top unit reported.
    const std::string file = (folder.path / "核批表.xls").string();
    f.session.User().ExpectSaveFile(file).ExpectHint("导出完成。");
    screen->ActSBCZ.Execute();
    f.session.User().Verify();
    TSheetData sheet = ReadWorkbookSheet(file, 0);
    // Grid row last becomes sheet row last - 1, since the sheet leaves out the grid's row 0.
    EXPECT_EQ(sheet.CellText(0, last - 1), "合计");
    GetFrameMgr().CloseAll();
}

// ---- the previous-year condition ---------------------------------------------------------------

TEST(PreviousYearCondition, AnEmptyConditionTakesTheLoginUnitAndYearOnlyTwoFundNaturesOffered) {
    YearEndFixture f;
    f.Ensure("JC_ZJXZ");
    // Three fund natures are stored, but the dialog should offer codes 11 and 12 alone. The row
    // ids differ from the codes, which shows later that the condition takes the id.
    f.Exec("insert into JC_ZJXZ (RwID, StdCode, StdName) values (7, '11', '一般预算'), (8, '12', '基金'), "
           "(9, '13', '其他')");
    f.Unit(2, "001001", "一处", 2, 1);
    f.Login(2);
    TBaseDataPicker picker;
    TSNJYQueryAtom condition;
    // The handler plays the user while the dialog is open, so it must be set before ShowModalFrame
    // is called. A frame of another type would make the reference cast throw.
    f.session.User().ExpectModalFrame(0x1322009E, [](TQELClientBaseFrame& frame) {
        auto& dialog = dynamic_cast<TFrmSNJYCon&>(frame);
        EXPECT_EQ(dialog.ND.Value(), 2025);
        ASSERT_EQ(dialog.ZJXZ_DM.Count(), 2);
        EXPECT_EQ(dialog.ZJXZ_DM.Items(0).Text, "11 一般预算");
        EXPECT_EQ(dialog.ZJXZ_DM.Items(1).Text, "12 基金");
        // Index 1 is "12 基金", stored with row id 8, the value expected in ZJXZID afterwards.
        dialog.ZJXZ_DM.SetItemIndex(1);
        dialog.KMCode.SetText("没有这个科目");  // no item: no restriction
        dialog.ND.SetValue(2024);
        dialog.Execute("确定");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x1322009E, &condition), mrOk);
    f.session.User().Verify();
    // The unit was neither set by the test nor chosen in the dialog, so 2 comes from the login.
    // The year 2024 is the one typed over the suggested 2025.
    EXPECT_EQ(condition.OrgID(), 2);
    EXPECT_EQ(condition.Data.ND, 2024);
    EXPECT_EQ(condition.Data.ZJXZID, 8);
    // 0 stands for no restriction. The subject text matched no item and is dropped without an
    // error, and the project was not touched at all.
    EXPECT_EQ(condition.Data.YSKMID, 0);
    EXPECT_EQ(condition.Data.ZFXMID, 0);
}

}  // namespace

}  // namespace test_yearend_screens
