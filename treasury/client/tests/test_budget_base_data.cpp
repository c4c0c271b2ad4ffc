// The detail screens of the budget base data and the project text browser:
// the subject number follows the code, the summary-name save rebuilds the
// org-less projects also when it fails, the procurement screen shows the
// enabled state and the remark only when the table uses them; the browser's
// save, row actions and Word exports.

#include <gtest/gtest.h>

#include <map>

#include "K8_Frame_Details_HZMC.h"
#include "K8_Frame_Details_PM.h"
#include "K8_Frame_Details_YSKM.h"
#include "K8_Frame_XMInfoBrowse.h"
#include "K8_TBLB_JZZF.h"
#include "K8_Util_BMYS_Filter.h"
#include "platform/data/tablelabel.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace test_budget_base_data {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;

namespace {

// Members are built top down and destroyed bottom up, so the session exists before the base data
// service and outlives it.
struct BaseDataFixture {
    platform::testing::TTestSession session;
    TBaseDataService baseData;

    // The settings go into the session before anything else happens, because a test cannot change
    // them through this fixture later. The unit row has to be stored before Login, whose second
    // argument names unit 1; "insert or replace" also copes with a row 1 that is already there.
    explicit BaseDataFixture(TAppSettings settings = {}) : session(std::move(settings)) {
        session.Database()->Execute("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid) values (1, '001', '本单位', 1, '{00000000-0000-0000-0000-000000000001}')");
        session.Login(EncodeDate(2026, 5, 10), 1);
    }
    // The destructor body runs before the members are destroyed, so the frames close while the
    // session and the base data service are still alive.
    ~BaseDataFixture() { GetFrameMgr().CloseAll(); }
    std::string Value(const std::string& sql) { return session.Database()->QueryValue(sql).AsString(); }

    // Edits a copy of the row (or a new row) of the table in the detail frame.
    int Edit(uint32_t table, int64_t rwID, ClassID frame, std::function<void(TQELClientBaseFrame&)> act) {
        // The row is owned here and the atom only carries its address, which holds because
        // ShowModalFrame returns before the row goes out of scope. A rwID of 0 means a new, empty
        // row; another value must exist in the provider, since the found row is dereferenced
        // without a check.
        auto row = TableLabelByID(table).CreateEmptyCacheItem();
        if (rwID) row->Assign(*session.Context().GetBaseDataProvider(table).FindByRwID(rwID));
        TBaseDataEditAtom atom;
        atom.Row = row.get();
        atom.IsNew = rwID == 0;
        // The callback must be registered before the modal call, which does not return until the
        // frame is closed. So each callback has to end with a save that goes through or with
        // CloseParentForm.
        session.User().ExpectModalFrame(frame, std::move(act));
        const int result = GetFrameMgr().ShowModalFrame(nullptr, frame, &atom);
        session.User().Verify();
        return result;
    }
};

}  // namespace

// Code and subject number start out equal at 20101. Only the code is edited, so the 20102 in
// YSKMBH can come only from the screen's own handling.
TEST(BudgetBaseData, TheSubjectNumberFollowsAChangedCode) {
    BaseDataFixture f;
    f.session.Database()->Execute(
        "insert into JC_YSKM (RwID, StdCode, StdName, YSKMBH) values (3, '20101', '人大事务', '20101')");
    f.Edit(tbl_JC_YSKM, 3, 0x13220071, [](TQELClientBaseFrame& frame) {
        auto& d = dynamic_cast<TFrmYSKMSet&>(frame);
        EXPECT_EQ(d.GetFrameHeight(), 220);
        d.EdtCode->SetText("20102");
        d.Execute("btnSave");
    });
    EXPECT_EQ(f.Value("select StdCode || '|' || YSKMBH from JC_YSKM where RwID = 3"), "20102|20102");
}

TEST(BudgetBaseData, TheMnemonicFollowsTheNameAlsoWhenTheUnitOfMeasureChanges) {
    BaseDataFixture f;
    f.Edit(tbl_JC_PM, 0, 0x1322004a, [](TQELClientBaseFrame& frame) {
        auto& d = dynamic_cast<TFrmPMSet&>(frame);
        d.EdtCode->SetText("A01");
        std::string name;
        // Thirteen times two characters give 26 initials, one more than the 25 expected in the
        // mnemonic. The cut therefore drops the final G and the text ends in B.
        for (int i = 0; i < 13; ++i) name += "办公";
        d.EdtName->SetText(name);
        std::string initials;
        for (int i = 0; i < 13; ++i) initials += "BG";
        EXPECT_EQ(d.EdtZJM->Text(), initials.substr(0, 25));
        // The hand-typed mnemonic is there to be overwritten: changing the unit of measure
        // afterwards builds it again from the name, so it starts with BGBG and no longer with XX.
        d.EdtZJM->SetText("XX");
        d.EdtJLDW->SetText("台");
        EXPECT_EQ(d.EdtZJM->Text().substr(0, 4), "BGBG");  // from the name, not the unit
        // Focus goes to the unit of measure and back to the name. The counter is compared after
        // both moves, so 2 is the total up to this point and not the count of the last move.
        SetActiveControl(*d.ParentForm(), d.EdtJLDW);
        SetActiveControl(*d.ParentForm(), d.EdtName);
        EXPECT_EQ(d.Beeps, 2);
        d.Execute("btnSave");
    });
    // SQLite's length counts characters, so 25 shows that the shortened mnemonic was stored as the
    // edit box held it.
    EXPECT_EQ(f.Value("select length(ShrtNm) || '|' || JLDW from JC_PM"), "25|台");
}

TEST(BudgetBaseData, ProcurementItemsShowEnabledStateAndRemarkOnlyWhenTheTableUsesThem) {
    // Each pass builds its own fixture, and so its own session. The first pass leaves the settings
    // empty, which shows that both columns are in use unless a setting says "no".
    for (bool uses : {true, false}) {
        SCOPED_TRACE(uses);
        TAppSettings settings;
        if (!uses) settings = TAppSettings({{"UseStartFlag.0x1201B", "no"}, {"UseRemark.0x1201B", "no"}});
        BaseDataFixture f(settings);
        f.Edit(tbl_JC_PM, 0, 0x1322004a, [uses](TQELClientBaseFrame& frame) {
            auto& d = dynamic_cast<TFrmPMSet&>(frame);
            EXPECT_EQ(d.CkbState->Visible(), uses);
            EXPECT_EQ(d.LabelState->Visible(), uses);
            EXPECT_EQ(d.EdtRemark->Visible(), uses);
            // Visibility alone is not enough: a control that is not shown must have no bound
            // column either, and a shown one must have a column number above 0.
            EXPECT_EQ(d.BoundColumnOf(*d.CkbState) > 0, uses);
            EXPECT_EQ(d.BoundColumnOf(*d.EdtRemark) > 0, uses);
            // Nothing is saved in this test, so the frame has to be closed explicitly for the
            // modal call to return.
            frame.CloseParentForm();
        });
    }
}

TEST(BudgetBaseData, ASummaryNameSaveRebuildsTheOrgLessProjectsAlsoWhenItFails) {
    BaseDataFixture f;
    auto& db = *f.session.Database();
    // This row supplies the current year 2026, the same ND that the project rows are checked with
    // below.
    db.Execute("insert into jc_dqyspc (RwID, YSND, YSPCID) values (1, 2026, 1)");
    db.Execute("insert into jc_hzmc (RwID, StdCode, StdName) values (5, '01', '信息化建设')");
    // An org-less project of a name that is gone.
    db.Execute("insert into jc_ysxm (RwID, StdCode, StdName, OrgID, MCID, ND) values (9, '140001', '旧名称', 0, 77, 2026)");
    f.Edit(tbl_JC_HZMC, 0, 0x1322004c, [&f](TQELClientBaseFrame& frame) {
        auto& d = dynamic_cast<TFrmHZMCSet&>(frame);
        d.EdtCode->SetText("02");
        // No name: the base screen refuses the save.
        f.session.User().ExpectHint("名称不能为空。");
        frame.Execute("btnSave");
        // The refused save leaves the frame open, so the callback closes it itself.
        frame.CloseParentForm();
    });
    EXPECT_EQ(f.Value("select count(*) from jc_hzmc"), "1");
    // Several projects would come back as a comma-separated list. Equality with one name therefore
    // proves two things: the project with MCID 77 is gone, and exactly one was built from summary
    // name 5, although the save was refused.
    EXPECT_EQ(f.Value("select group_concat(StdName) from jc_ysxm where OrgID = 0 and ND = 2026"), "信息化建设");

    f.Edit(tbl_JC_HZMC, 0, 0x1322004c, [](TQELClientBaseFrame& frame) {
        auto& d = dynamic_cast<TFrmHZMCSet&>(frame);
        d.EdtCode->SetText("02");
        d.EdtName->SetText("办公用房维修");
        frame.Execute("btnSave");
    });
    // The mnemonic was never typed in; BGYFWX is the pinyin initials of the six characters of the
    // name.
    EXPECT_EQ(f.Value("select ShrtNm from jc_hzmc where StdCode = '02'"), "BGYFWX");
    EXPECT_EQ(f.Value("select count(*) from jc_ysxm where OrgID = 0 and ND = 2026 and StdName = '办公用房维修'"), "1");
}

// ---- the project text browser

namespace {

// Stands in for the project-text models: answers operations per format.
class TTextModels : public TQELFilterParticipant {
public:
    std::map<int32_t, bool> Answers;  // format -> Succeed (absent: no model answers)
    std::vector<std::string> Log;     // "op format [folder]"
    TTextModels() { RegisterObjFilter(); }
    ~TTextModels() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TTextModels::OnOp);
    }
    // There are three outcomes per format. An entry of true succeeds, an entry of false is handled
    // but fails, and a format without an entry stays unhandled and leaves no trace in the log.
    void OnOp(TQELFilterEvent& e, TYSLRBillOpNotifyFilter& f) {
        if (e.Mode != 5) return;
        auto found = Answers.find(f.BillFormatID);
        if (found == Answers.end()) return;
        // The operation is logged as its enum number, and the folder is added for Word exports
        // only. Exporting format 21 gives "12 21 /data/exports/k8out".
        Log.push_back(std::to_string(int(f.OpType)) + " " + std::to_string(f.BillFormatID) +
                      (f.OpType == eibotToWord ? " " + f.FilePath : ""));
        f.Succeed = found->second;
        e.Handled = true;
    }
};

// The models are registered before the frame is shown, so they can answer from its first operation
// on. At the end they are destroyed before the base destructor closes the frames, so closing runs
// without them.
struct BrowserFixture : BaseDataFixture {
    TTextModels models;
    TK8XMInfoBrowseFrame* frame = nullptr;
    explicit BrowserFixture(std::vector<int32_t> tabs) {
        TXMFilter filter;
        filter.XMID = 70;
        frame = dynamic_cast<TK8XMInfoBrowseFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x13220059, &filter));
        // The tabs the host would build from a stored list.
        for (int32_t format : tabs) frame->K8PageControl_XMInfo.AddPage("文本" + std::to_string(format)).Tag = format;
        // The Tag set on each page is the format number that later appears in the log. The first
        // page is made active because the single-tab actions work on the active page.
        if (!tabs.empty()) frame->K8PageControl_XMInfo.SetActivePageIndex(0);
    }
};

}  // namespace

TEST(ProjectTextBrowser, ExportOfAllTabsStopsAtTheFirstFailure) {
    BrowserFixture f({21, 22, 23});
    ASSERT_NE(f.frame, nullptr);
    EXPECT_EQ(f.frame->Caption(), "项目申报文本");
    f.models.Answers = {{21, true}, {22, false}, {23, true}};
    f.session.User().ExpectFolder("/data/exports/k8out").ExpectHint("导出失败。");
    f.frame->Execute("全部导出");
    f.session.User().Verify();
    // Format 23 would have succeeded, so its absence from the log shows that the loop ended at 22.
    EXPECT_EQ(f.models.Log, (std::vector<std::string>{"12 21 /data/exports/k8out", "12 22 /data/exports/k8out"}));
    // A tab that no model answers fails too, even after a success.
    f.models.Answers.erase(22);
    f.models.Log.clear();
    f.session.User().ExpectFolder("/data/exports/k8out").ExpectHint("导出失败。");
    f.frame->Execute("全部导出");
    f.session.User().Verify();
    // A cancelled folder exports nothing.
    f.models.Log.clear();
    f.session.User().ExpectFolderCancel();
    f.frame->Execute("Word导出");
    f.session.User().Verify();
    EXPECT_TRUE(f.models.Log.empty());
}

// The folder is still asked for, but with no tab there is nothing that could fail, so the success
// hint appears without one operation being sent.
TEST(ProjectTextBrowser, ExportOfAllTabsWithoutTabsSucceedsAtOnce) {
    BrowserFixture f({});
    ASSERT_NE(f.frame, nullptr);
    f.session.User().ExpectFolder("/data/exports/k8out").ExpectHint("导出成功。");
    f.frame->Execute("全部导出");
    f.session.User().Verify();
    EXPECT_TRUE(f.models.Log.empty());
}

TEST(ProjectTextBrowser, SaveTogglesEditingAfterSuccessOnly) {
    BrowserFixture f({21, 22});
    f.models.Answers = {{21, true}, {22, false}};
    f.session.User().ExpectHint("保存成功");
    f.frame->Execute("保存");
    f.session.User().Verify();
    // Operation 1 is the save and operation 0 the switch of the editing state, sent only after the
    // save succeeded. Format 22 fails below, so its log ends after "1 22".
    EXPECT_EQ(f.models.Log, (std::vector<std::string>{"1 21", "0 21"}));
    f.models.Log.clear();
    f.frame->K8PageControl_XMInfo.SetActivePageIndex(1);
    f.frame->Execute("保存");
    EXPECT_EQ(f.models.Log, std::vector<std::string>{"1 22"});
}

TEST(ProjectTextBrowser, RowActionsOnlyWhileAGridHasTheFocus) {
    BrowserFixture f({21});
    f.models.Answers = {{21, true}};
    auto& page = *f.frame->K8PageControl_XMInfo.Pages(0);
    // Both controls sit on the same active page, so the only thing that differs between the two
    // checks is which of them has the focus.
    auto& grid = page.Create<TK8GridView>("BillGrid");
    auto& edit = page.Create<TEdit>("HeadEdit");
    TForm* form = f.frame->ParentForm();
    ASSERT_NE(form, nullptr);
    SetActiveControl(*form, &edit);
    f.frame->UpdateActions();
    EXPECT_FALSE(f.frame->ActAddItem.Enabled());
    EXPECT_FALSE(f.frame->ActDelItem.Enabled());
    SetActiveControl(*form, &grid);
    // The actions are refreshed by hand after each focus change, so the states read next belong to
    // the new focus.
    f.frame->UpdateActions();
    EXPECT_TRUE(f.frame->ActAddItem.Enabled());
    f.frame->Execute("增行");
    f.frame->Execute("删行");
    // The grid holds no data here. The evidence is the log: operations 2 and 3 went out once each,
    // with the format of the active tab.
    EXPECT_EQ(f.models.Log, (std::vector<std::string>{"2 21", "3 21"}));
}

}  // namespace test_budget_base_data
