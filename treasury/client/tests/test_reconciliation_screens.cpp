// The reconciliation and year-end screens: the base's tree cases and log
// text, the enabling tables of both screens, the reconciliation summary
// (switching to the not-reported list), the difference-table opening, the
// reason dialog's byte limit and the not-reported dialog's state filter.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

#include "K8_Frame_CZDZ.h"
#include "K8_Frame_CZDZWSBQuery.h"
#include "K8_Frame_NZJY.h"
#include "K8_job_JZZF.h"
#include "platform/core/guid.h"
#include "platform/data/uicontext.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/workbook.h"
#include "platform/testing/fixture.h"

namespace test_reconciliation_screens {

using namespace platform;
using namespace treasury_jobs;
using namespace treasury_client;
using treasury_models::TModelOpType;

namespace {

// Becomes the OrgGuid of unit 1, the unit the tests log in as. The subordinates' rows use the same
// pattern ending in 2 and 3, so the units stay distinct when the screens look them up.
constexpr const char* kLoginGuid = "{00000000-0000-0000-0000-000000000001}";

// The reconciliation / year-end bill model's stand-in.
class TFakeDZModel : public TQELFilterParticipant {
public:
    // An operation missing from this map is answered false, so a test has to switch on whatever it
    // wants to succeed.
    std::map<TModelOpType, bool> Results;
    std::vector<TModelOpType> Ops;
    std::vector<std::string> QueriedUnits;  // unit names of motQuery ("" without one)
    std::vector<std::string> QueriedMonths;
    TK8GridView Grid{nullptr, "BillGrid"};
    TFakeDZModel() {
        Grid.SetColCount(2);
        Grid.SetRowCount(2);
        Grid.SetCells(0, 0, "科目");
        Grid.SetCells(0, 1, "201");
        // Registration comes last in the constructor, after the grid is filled. The model must be
        // registered before a frame opens, because opening a screen already sends motQuery.
        RegisterObjFilter();
    }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TFakeDZModel::OnOp);
    }
    void OnOp(TQELFilterEvent& e, treasury_models::TCZDZModelOpNotifyFilter& f) {
        // Notifications in other modes are neither recorded nor marked as handled, so the counts
        // in Ops cover mode 5 alone.
        if (e.Mode != 5) return;
        Ops.push_back(f.OpType);
        if (f.OpType == TModelOpType::motQuery) {
            // The unit is judged by its GUID, not its name: a query with an empty OrgGuid is
            // recorded as "" even if a name came with it. The tree cases rely on this to tell "no
            // unit's bill" from a named unit.
            QueriedUnits.push_back(f.OrgGuid.IsEmpty() ? std::string() : f.OrgName);
            QueriedMonths.push_back(f.Month);
        }
        if (f.OpType == TModelOpType::motGetGridView) {
            // The screen receives a pointer to this object's own grid, so the model has to outlive
            // any frame that uses it. Grid and title are filled in even when the answer will be
            // false; a refusal is carried by OpResult alone.
            f.PrintInfo.Grid = &Grid;
            f.PrintInfo.Title = "本单位2026年3月财政对账表";
        }
        // The count() test comes first because operator[] on its own would insert an entry for an
        // operation nobody configured.
        f.OpResult = Results.count(f.OpType) ? Results[f.OpType] : false;
        e.Handled = true;
    }
    int Count(TModelOpType op) const { return int(std::count(Ops.begin(), Ops.end(), op)); }
};

// One line of the faked state query, from which the screens build their tree and the not-reported
// dialog its list. Code and Name keep the bare pointers, so pass string literals; State is a code
// from "01" to "04", and Time is a date as EncodeDate gives it.
struct Unit {
    Unit(int32_t id, const char* code, const char* name, std::string state, bool hz = false, std::string reason = {},
         double time = 0)
        : ID(id), Code(code), Name(name), State(std::move(state)), IsHZ(hz), Reason(std::move(reason)), Time(time) {}
    int32_t ID;
    const char* Code;
    const char* Name;
    std::string State;
    bool IsHZ;
    std::string Reason;
    double Time;
};

// The texts have to agree with the jc_dzsbzt rows the fixture inserts, since the dialog's filter
// offers those names. An unknown code gives an empty name.
const char* StateName(const std::string& code) {
    if (code == "01") return "未上报";
    if (code == "02") return "驳回";
    if (code == "03") return "已上报";
    if (code == "04") return "视同上报";
    return "";
}

// Sets up the database, the faked service and the faked model for one login. Member order matters:
// service refers into session, so session is declared first and destroyed last, while the
// destructor body closes the frames before any member goes away.
struct DZFixture {
    platform::testing::TTestSession session;
    TBaseDataPicker picker;
    TFakeService& service;
    TFakeDZModel model;
    std::vector<Unit> units;

    // loginLevel is the level of the login unit and decides the role: 1 is the top unit, 2 a
    // summary unit, 3 an entry unit, and 4 is refused. With formats false no bill formats are
    // inserted, which provokes the missing-bill errors.
    explicit DZFixture(int loginLevel = 2, bool formats = true) : service(session.Service(JZZFServiceID)) {
        auto& db = *session.Database();
        db.Execute("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid) values "
                   "(1, '001', '本单位', ?, ?)",
                   {loginLevel, std::string(kLoginGuid)});
        // Only units 2 and 3 get rows. 单位一 has contact data, 单位二 has blanks, and 单位三 of the
        // not-reported tests has no row at all, which is how its contact columns come out empty.
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid, OrgManager, HrManager, "
                   "HrSoftManager, OrgTel) values (2, '001001', '单位一', 3, '{00000000-0000-0000-0000-000000000002}', "
                   "'张一', '李一', '王一', '6001'), (3, '001002', '单位二', 3, "
                   "'{00000000-0000-0000-0000-000000000003}', '', '', '', '')");
        db.Execute("insert into jc_xtpz (RwID, StdCode, StdName, PZCS) values (1, 'YBYSORGLEVEL', '一般预算', '3')");
        db.Execute("insert into jc_dzsbzt (RwID, StdCode, StdName) values (1, '01', '未上报'), (2, '02', '驳回'), "
                   "(3, '03', '已上报'), (4, '04', '视同上报')");
        // Formats 51 and 54 share ModelID 2505 and differ in BillType. The second is there so that
        // a lookup by ModelID alone could pick the wrong one; the tests expect 51.
        if (formats)
            db.Execute("insert into jc_billformat (RwID, StdCode, BillName, ModelID, BillType) values "
                       "(51, '01', '财政对账表', 2505, 3), (52, '02', '对账差异表', 2506, 3), "
                       "(53, '03', '年终结余表', 2507, 3), (54, '04', '财政对账表(旧)', 2505, 1)");
        // The login date supplies the period the tests look for later: month 3 in queries, jobs
        // and logs, and year "2026" in the jobs.
        session.Login(EncodeDate(2026, 3, 15), 1);
        units = {{1, "001", "本单位", "01"}, {2, "001001", "单位一", "03"}, {3, "001002", "单位二", "03"}};
        // The lambda reads units when the query arrives, not when it is registered. A test may
        // therefore change units after construction, but an open screen sees the change only after
        // another state query.
        auto answerStates = [this](TCZDZJYJob& job) {
            job.Data.IsSucceed = true;
            for (const Unit& u : units) {
                auto& item = static_cast<K8_job_JZZF::TOrgZTJobItem&>(job.Add());
                item.Data.OrgID = u.ID;
                item.Data.OrgCode = u.Code;
                item.Data.OrgName = u.Name;
                item.Data.SBZTCode = u.State;
                item.Data.SBZTName = StateName(u.State);
                item.Data.IsHZ = u.IsHZ;
                item.Data.BHYY = u.Reason;
                item.Data.CZSJ = u.Time;
            }
        };
        service.Answer<TCZDZJYJob>(jm_Czdz_OrgQuery, answerStates);
        service.Answer<TCZDZJYJob>(jm_Nzjy_OrgQuery, answerStates);
        // These jobs succeed with the message "汇总成功". The summary shows that text to the user,
        // whereas revoking shows "撤消汇总成功。", which does not come from the job.
        for (auto m : {jm_Czdz_Hz, jm_Czdz_CxHz, jm_Nzjy_Hz, jm_Nzjy_CxHz, jm_Nzjy_UpdateJY})
            service.Answer<TCZDZJYJob>(m, [](TCZDZJYJob& job) {
                job.Data.IsSucceed = true;
                job.Data.ErrMsg = "汇总成功";
            });
        // Operations not listed here, such as motShB, stay refused by default.
        model.Results[TModelOpType::motQuery] = true;
        model.Results[TModelOpType::motModify] = true;
        model.Results[TModelOpType::motSave] = true;
        model.Results[TModelOpType::motGetGridView] = true;
    }
    // Frames must be closed while the model and the session still exist, because they work with
    // both.
    ~DZFixture() { GetFrameMgr().CloseAll(); }

    // Gives nullptr when the frame manager shows nothing or a frame of another class. The refusal
    // tests depend on the first case, the others assert against both.
    template <class F>
    F* Open(ClassID id, int code = 0) {
        return dynamic_cast<F*>(GetFrameMgr().ShowFrame(nullptr, nullptr, id, nullptr, code));
    }
    TK8FrmCZDZ* OpenCZDZ(int code = 0) { return Open<TK8FrmCZDZ>(0x13220022, code); }
    TK8FrmNZJY* OpenNZJY() { return Open<TK8FrmNZJY>(0x13220026); }
    // Returns the newest entry as "Caption|LogText", taking the highest rowid. An empty log gives
    // "", which lets a test assert that nothing was logged.
    std::string LastLog() {
        auto rs = session.Context().OpenRecordSet("select Caption, LogText from Sys_OperationLog order by rowid desc");
        if (rs->Eof()) return {};
        return rs->FieldByName("Caption").AsString() + "|" + rs->FieldByName("LogText").AsString();
    }
};

// ---- the base

TEST(ReconciliationBase, RoleAndFormatRefusals) {
    {
        // Level 4 lies below the entry level 3, so the role check refuses the screen and no frame
        // comes back.
        DZFixture f(4);
        f.session.User().ExpectError("没有对帐权限。");
        EXPECT_EQ(f.OpenCZDZ(), nullptr);
        f.session.User().Verify();
    }
    {
        // The role is valid here, so opening gets as far as the format lookup. The ModelID in the
        // message shows which bill each screen asks for: 2505 for reconciliation, 2507 for
        // year-end.
        DZFixture f(2, false);
        f.session.User().ExpectError("ModelID为2505的单据不存在.");
        EXPECT_EQ(f.OpenCZDZ(), nullptr);
        f.session.User().ExpectError("ModelID为2507的单据不存在.");
        EXPECT_EQ(f.OpenNZJY(), nullptr);
        f.session.User().Verify();
    }
    DZFixture f(2);
    auto* frame = f.OpenCZDZ();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->BillFormat(), 51);  // the format of BillType 3
}

TEST(ReconciliationBase, TreeCases) {
    {
        // Only the login unit: one node, nothing selected, no unit's bill.
        DZFixture f(2);
        // Removes both subordinates and leaves the root alone.
        f.units.erase(f.units.begin() + 1, f.units.end());
        auto* frame = f.OpenCZDZ();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->K8TVOrg.Count(), 1);
        EXPECT_EQ(frame->K8TVOrg.Selected(), nullptr);
        // Comparing the whole vector also fixes the count: exactly one query, and that one without
        // a unit.
        EXPECT_EQ(f.model.QueriedUnits, std::vector<std::string>{""});
    }
    {
        // No items: the tree stays empty; the entry unit's bill is loaded.
        DZFixture f(3);
        f.units.clear();
        auto* frame = f.OpenCZDZ();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->K8TVOrg.Count(), 0);
        ASSERT_FALSE(f.model.QueriedUnits.empty());
        EXPECT_EQ(f.model.QueriedUnits.front(), "本单位");
        // The month travels as plain text without a leading zero.
        EXPECT_EQ(f.model.QueriedMonths.front(), "3");
    }
    {
        DZFixture f(2);
        f.units.clear();
        auto* frame = f.OpenCZDZ();
        ASSERT_NE(frame, nullptr);
        // The number of queries is left open, even zero; what matters is that none of them names a
        // unit. The entry unit in the case before does get its own bill under the same empty
        // answer.
        for (const auto& u : f.model.QueriedUnits) EXPECT_EQ(u, "");
    }
    {
        // Summary mode: the first subordinate is selected and its bill loaded;
        // clicking a node toggles its image, every other shows 1.
        DZFixture f(2);
        auto* frame = f.OpenCZDZ();
        ASSERT_NE(frame, nullptr);
        auto* first = frame->K8TVOrg.FindNode("单位一");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(frame->K8TVOrg.Selected(), first);
        // Image 2 marks the chosen node. Traced for 单位一: opening gives 2, a click 1, a second
        // click 2 again, and choosing 单位二 puts it back to 1.
        EXPECT_EQ(first->ImageIndex, 2);
        EXPECT_EQ(f.model.QueriedUnits.back(), "单位一");
        frame->Select("K8TVOrg", "单位一");
        EXPECT_EQ(first->ImageIndex, 1);
        frame->Select("K8TVOrg", "单位一");
        EXPECT_EQ(first->ImageIndex, 2);
        frame->Select("K8TVOrg", "单位二");
        EXPECT_EQ(first->ImageIndex, 1);
        EXPECT_EQ(frame->K8TVOrg.FindNode("单位二")->ImageIndex, 2);
        EXPECT_EQ(frame->K8TVOrg.GetFirstNode()->ImageIndex, 1);
        // The root refuses to collapse, so the subordinates stay in view.
        EXPECT_FALSE(frame->K8TVOrg.GetFirstNode()->Collapse());
    }
    {
        // A failed state query: its message, an empty tree.
        DZFixture f(2);
        // IsSucceed is left untouched, and the screen treats the job as failed. The frame still
        // opens, unlike the role and format refusals.
        f.service.Answer<TCZDZJYJob>(jm_Nzjy_OrgQuery, [](TCZDZJYJob& job) { job.Data.ErrMsg = "状态查询失败"; });
        f.session.User().ExpectHint("状态查询失败");
        auto* frame = f.OpenNZJY();
        f.session.User().Verify();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->K8TVOrg.Count(), 0);
    }
}

TEST(ReconciliationBase, ExportAddsASheetToAnExistingWorkbook) {
    DZFixture f(3);
    auto* frame = f.OpenCZDZ();
    ASSERT_NE(frame, nullptr);
    // The process id in the name keeps parallel test runs from writing to the same workbook.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("czdz_export_" + std::to_string(::getpid()) + ".xls")).string();
    // A leftover file would make the first export ask about adding a sheet, a question not
    // expected until the second one.
    std::filesystem::remove(file);
    f.session.User().ExpectSaveFile(file);
    frame->Execute("ActExport");
    f.session.User()
        .ExpectSaveFile(file)
        .ExpectAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？", true);
    frame->Execute("ActExport");
    f.session.User().Verify();
    // One sheet comes from the first export and one from the second, so the existing sheet was
    // kept and not overwritten.
    EXPECT_EQ(WorkbookSheetNames(file).size(), 2u);
    EXPECT_EQ(ReadWorkbookSheet(file, 1).CellText(0, 1), "201");
    std::filesystem::remove(file);
    // Without a grid from the model nothing is asked.
    f.model.Results[TModelOpType::motGetGridView] = false;
    // The model still hands over its grid and title here, so both actions have to go by the
    // refused OpResult. No save dialog is queued, and the print list must stay empty.
    frame->Execute("ActExport");
    frame->Execute("ActPreview");
    f.session.User().Verify();
    EXPECT_TRUE(f.session.Printed().Jobs().empty());
    f.model.Results[TModelOpType::motGetGridView] = true;
    frame->Execute("ActPreview");
    ASSERT_EQ(f.session.Printed().Jobs().size(), 1u);
    // The treasury header: the bill's title, the signature line, empty cells not filled.
    const TPrintJob& job = f.session.Printed().Jobs()[0];
    std::string lines;
    for (const auto& l : job.Lines) lines += l.Text + "\n";
    EXPECT_NE(lines.find("本单位2026年3月财政对账表"), std::string::npos) << lines;
    EXPECT_NE(lines.find("单位负责人："), std::string::npos) << lines;
    EXPECT_FALSE(job.FillNull);
}

// ---- the reconciliation screen

TEST(Reconciliation, OpeningCodesAndCaptions) {
    // One flag can stand for several actions: hz also covers ActBH and ActWSBQuery, and save also
    // covers ActModify. The tree flag is the visibility of plLeft.
    struct Case {
        int level;
        int code;
        const char* caption;
        bool hd, hz, save, tree;
    };
    // Opening code 1 shows the difference table for either role. The level then decides only
    // whether the tree is visible: level 2 has it, level 3 does not.
    const Case cases[] = {
        {3, 0, "财政对账录入", false, false, true, false},
        {2, 0, "财政对账汇总", false, true, false, true},
        {2, 1, "财政对账差异表", true, false, false, true},
        {3, 1, "财政对账差异表", true, false, false, false},
    };
    for (const Case& c : cases) {
        DZFixture f(c.level);
        auto* frame = f.OpenCZDZ(c.code);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Caption(), c.caption);
        EXPECT_EQ(frame->ActHD.Visible(), c.hd) << c.caption;
        EXPECT_EQ(frame->ActHZ.Visible(), c.hz) << c.caption;
        EXPECT_EQ(frame->ActSave.Visible(), c.save) << c.caption;
        EXPECT_EQ(frame->ActModify.Visible(), c.save) << c.caption;
        EXPECT_EQ(frame->ActBH.Visible(), c.hz) << c.caption;
        EXPECT_EQ(frame->ActWSBQuery.Visible(), c.hz) << c.caption;
        EXPECT_EQ(frame->plLeft.Visible(), c.tree) << c.caption;
        EXPECT_EQ(frame->BillFormat(), c.code == 1 ? 52 : 51);
    }
    {
        DZFixture f(2);
        auto* frame = f.OpenCZDZ(1);
        ASSERT_NE(frame, nullptr);
        // Both counts are taken after opening, because opening has already queried the bill and
        // the tree.
        const int before = f.model.Count(TModelOpType::motQuery);
        const int trees = f.service.Calls<TCZDZJYJob>(jm_Czdz_OrgQuery);
        f.session.User().ExpectHint("数据核对完成！");
        frame->Execute("ActHD");
        f.session.User().Verify();
        // The model checks again, the tree is rebuilt (its selection loads the bill once more).
        EXPECT_EQ(f.model.Count(TModelOpType::motQuery), before + 2);
        EXPECT_EQ(f.service.Calls<TCZDZJYJob>(jm_Czdz_OrgQuery), trees + 1);
    }
    // Top unit: "确认", hidden when it is the top unit.
    DZFixture top(1);
    // The caption changes although the button is hidden. On the year-end screen the same top unit
    // sees the button, so the two screens must not share this rule.
    auto* t = top.OpenCZDZ();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ActSB.Caption(), "确认");
    EXPECT_FALSE(t->ActSB.Visible());
}

// One row of the enabling table: the login role, the states of root and subordinate, what the user
// did, and the expected result as a string of flags.
struct EnableCase {
    int level;           // 3 entry, 2 summary
    const char* root;    // root state
    bool rootHZ;
    const char* child1;  // "" for no subordinates
    const char* select;  // node selected after opening ("" keeps the opening's)
    bool modify;         // press 修改 first
    bool bill;           // the model finds a bill
    // ActSave, ActModify, ActHZ, ActCXHZ, ActSB, ActBH, ActUnSB, ActWSBQuery, ActBHYY
    const char* expected;
};

// Writes one digit for each action in the order given at EnableCase::expected. For example
// "010010000" means that ActModify and ActSB are enabled and the other seven are not. Changing the
// order here invalidates the whole table.
std::string States(TK8FrmCZDZ& f) {
    std::string s;
    for (TAction* a : {&f.ActSave, &f.ActModify, &f.ActHZ, &f.ActCXHZ, &f.ActSB, &f.ActBH, &f.ActUnSB, &f.ActWSBQuery,
                       &f.ActBHYY})
        s += a->Enabled() ? '1' : '0';
    return s;
}
// The year-end form is read without ActBHYY, so its strings have eight digits and cannot be
// compared with the reconciliation table.
std::string States(TK8FrmNZJY& f) {
    std::string s;
    for (TAction* a : {&f.ActSave, &f.ActModify, &f.ActHZ, &f.ActCXHZ, &f.ActSB, &f.ActBH, &f.ActUnSB, &f.ActWSBQuery})
        s += a->Enabled() ? '1' : '0';
    return s;
}

// Rows are best read in pairs that differ in one input. With the root chosen and the subordinate
// reported, "001000010" allows summary and the not-reported list; a found bill adds reporting,
// "001010010"; once summarised, revoking replaces summary, "000110000"; once that is reported,
// only ActUnSB is left, "000000100".
const EnableCase kEnableCases[] = {
    // entry unit, root selected
    {3, "01", false, "", "", false, true, "010010000"},
    {3, "01", false, "", "", true, true, "100000000"},
    {3, "03", false, "", "", false, true, "000000000"},
    {3, "02", false, "", "", false, true, "010010001"},
    {3, "01", false, "", "", false, false, "000000000"},
    // summary unit, subordinates all reported, root chosen
    {2, "01", false, "03", "本单位", false, false, "001000010"},
    {2, "01", false, "03", "本单位", false, true, "001010010"},
    {2, "01", false, "01", "本单位", false, true, "000010010"},
    {2, "01", true, "03", "本单位", false, true, "000110000"},
    {2, "03", true, "03", "本单位", false, true, "000000100"},
    // summary unit, a subordinate chosen
    {2, "01", false, "03", "单位一", false, true, "000001010"},
    {2, "01", true, "03", "单位一", false, true, "000000000"},
    {2, "01", false, "02", "单位一", false, true, "000000011"},
};

TEST(Reconciliation, EnablingTable) {
    for (const EnableCase& c : kEnableCases) {
        DZFixture f(c.level);
        f.units = {{1, "001", "本单位", c.root, c.rootHZ}};
        if (*c.child1) f.units.push_back({2, "001001", "单位一", c.child1});
        // Must be set before the screen opens, since opening already loads a bill and remembers
        // whether one was found.
        f.model.Results[TModelOpType::motQuery] = c.bill;
        auto* frame = f.OpenCZDZ();
        ASSERT_NE(frame, nullptr);
        // A summary unit opens with its first subordinate selected, so rows about the root have to
        // choose it explicitly.
        if (*c.select) frame->Select("K8TVOrg", c.select);
        if (c.modify) frame->Execute("ActModify");
        // Brings the enabled flags up to date after the selection or edit, before they are read.
        frame->UpdateActions();
        EXPECT_EQ(States(*frame), c.expected)
            << c.level << " root " << c.root << (c.rootHZ ? "Σ" : "") << " child " << c.child1 << " sel " << c.select
            << (c.modify ? " modify" : "") << (c.bill ? " bill" : "");
    }
}

TEST(Reconciliation, SummaryLogsTheMonthOrOpensTheNotReportedList) {
    DZFixture f(2);
    auto* frame = f.OpenCZDZ();
    ASSERT_NE(frame, nullptr);
    // Opening selected 单位一, and a summary is sent only for the login unit's own bill, so the root
    // has to be chosen first.
    frame->Select("K8TVOrg", "本单位");
    f.session.User().ExpectHint("汇总成功");
    frame->Execute("ActHZ");
    f.session.User().Verify();
    EXPECT_EQ(f.LastLog(), "汇总财政对账|【本单位】汇总财政对账【3月】成功。");
    const auto& sent = f.service.LastSent<TCZDZJYJob>(jm_Czdz_Hz);
    EXPECT_EQ(sent.Data.YF, 3);
    EXPECT_EQ(sent.Data.ND, "2026");
    EXPECT_EQ(sent.Data.DWGuid, f.session.Context().ChangeGuidToStr(f.session.Context().GetOrgGUID()));

    // Refused because of unreported units: the list instead of the message.
    f.service.Answer<TCZDZJYJob>(jm_Czdz_Hz, [](TCZDZJYJob& job) { job.Data.ErrMsg = "单位二未上报，不能汇总"; });
    // Gives the list an unreported unit to show; the dialog runs its own state query and reads
    // this value.
    f.units[2].State = "01";
    frame->Select("K8TVOrg", "本单位");
    f.session.User().ExpectModalFrame(0x13220025, [](TQELClientBaseFrame& dlg) {
        auto& g = dynamic_cast<TK8CZDZWSBFrame&>(dlg).Grid();
        // Row 0 is the header and the login unit is not listed. 单位一 takes row 1 and 单位二 row 2,
        // because the list opens with all states shown.
        EXPECT_EQ(g.Cells(2, 2), "单位二");
        dlg.Execute("关闭");
    });
    frame->Execute("ActHZ");
    f.session.User().Verify();
    // The last entry is still the earlier success, so the refused summary wrote nothing newer.
    EXPECT_EQ(f.LastLog(), "汇总财政对账|【本单位】汇总财政对账【3月】成功。");

    // Revoking: the month in the log, the hint.
    f.units[0].IsHZ = true;
    f.units[2].State = "03";
    // The screen knows the units from its last state query, so the tree is rebuilt to pick up the
    // summarised flag before revoking.
    frame->CreateOrgTree();
    frame->Select("K8TVOrg", "本单位");
    f.session.User().ExpectHint("撤消汇总成功。");
    frame->ActCXHZExecute();
    f.session.User().Verify();
    EXPECT_EQ(f.LastLog(), "撤消汇总财政对账|【本单位】撤消汇总财政对账【3月】成功。");
}

TEST(Reconciliation, SummaryOfAnotherUnitsBillSendsNothing) {
    DZFixture f(2);
    auto* frame = f.OpenCZDZ();
    ASSERT_NE(frame, nullptr);  // 单位一 selected
    // The handlers are called directly because both actions are disabled while a subordinate is
    // selected. This tests the handlers' own check and not the enabling table.
    frame->ActHZExecute();
    frame->ActCXHZExecute();
    EXPECT_EQ(f.service.Calls<TCZDZJYJob>(jm_Czdz_Hz), 0);
    EXPECT_EQ(f.service.Calls<TCZDZJYJob>(jm_Czdz_CxHz), 0);
    // Report reaches the model only for the own bill, the tree is rebuilt anyway.
    const int trees = f.service.Calls<TCZDZJYJob>(jm_Czdz_OrgQuery);
    frame->ActSBExecute();
    EXPECT_EQ(f.model.Count(TModelOpType::motShB), 0);
    EXPECT_EQ(f.service.Calls<TCZDZJYJob>(jm_Czdz_OrgQuery), trees + 1);
}

TEST(Reconciliation, ReasonDialogByteLimitAndBrowse) {
    DZFixture f(2);
    std::string reason400, reason401;
    // The limit counts a Chinese character as two bytes, as in GBK: 200 of them make 400, and the
    // added "a" makes 401. The dialog accepts the first text and refuses the second.
    for (int i = 0; i < 200; ++i) reason400 += "驳";
    reason401 = reason400 + "a";
    // The filter works in both directions: ShowType tells the dialog how to open, and Reason holds
    // the accepted text after it closes with mrOk.
    treasury_models::TCZDZBHYYFilter edit;
    edit.ShowType = treasury_models::TCZDZBHYYShowType::fbEdit;
    f.session.User().ExpectModalFrame(0x1322003c, [&](TQELClientBaseFrame& dlg) {
        EXPECT_EQ(dlg.Caption(), "财政对账驳回原因");
        dlg.SetValue("K8Memo1", reason401);
        // Queued inside the callback, just before the button press that triggers it. The dialog
        // must stay open afterwards so the text can be corrected.
        f.session.User().ExpectHint("原因过长，应重新输入。");
        dlg.Execute("确定");
        EXPECT_TRUE(dlg.ParentForm()->IsOpen());
        dlg.SetValue("K8Memo1", reason400);
        dlg.Execute("确定");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x1322003c, &edit), mrOk);
    EXPECT_EQ(edit.Reason, reason400);

    // The screen shows a rejected subordinate's reason read-only.
    f.units[1].State = "02";
    f.units[1].Reason = "支出数不符";
    auto* frame = f.OpenCZDZ();
    ASSERT_NE(frame, nullptr);
    f.session.User().ExpectModalFrame(0x1322003c, [](TQELClientBaseFrame& dlg) {
        // The prefix "驳回原因：" is added for reading; the unit's own reason holds just the text after
        // it.
        EXPECT_EQ(dlg.FindControl("K8Memo1")->ValueText(), "驳回原因：支出数不符");
        EXPECT_FALSE(dlg.FindControl("K8Button_Ok")->Visible());
        dlg.Execute("关闭");
    });
    // No node needs choosing: opening has selected 单位一, the rejected unit.
    frame->Execute("ActBHYY");

    // A filter of another type makes the dialog's CreateNotify refuse. ShowModalFrame then returns
    // 0, not a button result.
    TCZDZWSBFilter wrong;
    f.session.User().ExpectError("TK8FrmCZDZBHYY.CreateNotify 参数错误!");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x1322003c, &wrong), 0);
    f.session.User().Verify();
}

// ---- the year-end screen

TEST(YearEnd, EnablingTableAndEmptyTree) {
    struct Case {
        int level;
        const char* root;
        bool rootHZ;
        const char* child1;
        const char* select;
        bool bill;
        const char* expected;  // ActSave ActModify ActHZ ActCXHZ ActSB ActBH ActUnSB ActWSBQuery
    };
    // The rules differ from the reconciliation screen in places. A reported root that is not
    // summarised gives "00000011" here, which is withdrawing the report plus the not-reported
    // list.
    const Case cases[] = {
        {3, "01", false, "", "", true, "01001000"},
        {3, "03", false, "", "", true, "00000000"},
        {2, "01", false, "03", "本单位", true, "00101001"},
        {2, "01", false, "01", "本单位", false, "00000001"},
        {2, "01", true, "03", "本单位", true, "00011000"},
        {2, "03", false, "03", "本单位", true, "00000011"},
        {2, "01", false, "03", "单位一", true, "00000101"},
        {2, "01", true, "03", "单位一", true, "00000000"},
    };
    for (const Case& c : cases) {
        DZFixture f(c.level);
        f.units = {{1, "001", "本单位", c.root, c.rootHZ}};
        if (*c.child1) f.units.push_back({2, "001001", "单位一", c.child1});
        f.model.Results[TModelOpType::motQuery] = c.bill;
        auto* frame = f.OpenNZJY();
        ASSERT_NE(frame, nullptr);
        if (*c.select) frame->Select("K8TVOrg", c.select);
        frame->UpdateActions();
        EXPECT_EQ(States(*frame), c.expected) << c.level << " " << c.root << " " << c.child1 << " " << c.select;
    }
    // An empty tree keeps the states of the form.
    DZFixture f(2);
    f.units.clear();
    auto* frame = f.OpenNZJY();
    ASSERT_NE(frame, nullptr);
    frame->UpdateActions();
    // These flags are not computed from any unit: ActCXHZ, ActBH and ActWSBQuery are on simply
    // because the form starts that way and UpdateActions changes nothing without a tree.
    EXPECT_EQ(States(*frame), "00010101");
    EXPECT_TRUE(frame->ActCancel.Enabled());
}

TEST(YearEnd, OpeningRefreshesEntryFiguresTopConfirmsColoursAndLogs) {
    {
        DZFixture f(3);
        auto* frame = f.OpenNZJY();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Caption(), "财政结余录入");
        // For an entry unit, opening sends the update of the balance figures once. The top unit in
        // the next block sends none.
        EXPECT_EQ(f.service.Calls<TCZDZJYJob>(jm_Nzjy_UpdateJY), 1);
        EXPECT_EQ(f.service.LastSent<TCZDZJYJob>(jm_Nzjy_UpdateJY).Data.ND, "2026");
        EXPECT_FALSE(frame->plLeft.Visible());
        // The tree panel is hidden for an entry unit, yet its root is selected all the same, and
        // the unit's bill is loaded.
        EXPECT_EQ(frame->K8TVOrg.Selected(), frame->K8TVOrg.GetFirstNode());
        EXPECT_EQ(f.model.QueriedUnits.front(), "本单位");
        // The year-end bill belongs to a year, so the query carries no month. For the same reason
        // the log further down has empty brackets 【】 and the job has YF 0.
        EXPECT_EQ(f.model.QueriedMonths.front(), "");
    }
    {
        DZFixture f(1);
        // One unit for each colour: the root is summarised, 单位一 reported, 单位二 rejected. TColor
        // stores blue in the high byte, so the 0xFF0000 expected for 单位一 is blue, while the
        // rejected unit gets clRed.
        f.units = {{1, "001", "本单位", "01", true}, {2, "001001", "单位一", "03"}, {3, "001002", "单位二", "02"}};
        auto* frame = f.OpenNZJY();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Caption(), "财政结余汇总");
        EXPECT_EQ(f.service.Calls<TCZDZJYJob>(jm_Nzjy_UpdateJY), 0);
        EXPECT_EQ(frame->ActSB.Caption(), "确认");
        EXPECT_TRUE(frame->ActSB.Visible());
        EXPECT_EQ(frame->K8TVOrg.GetFirstNode()->FontColor, TColor(0x008000));
        EXPECT_EQ(frame->K8TVOrg.FindNode("单位一")->FontColor, TColor(0xFF0000));
        EXPECT_EQ(frame->K8TVOrg.FindNode("单位二")->FontColor, clRed);
        frame->Select("K8TVOrg", "本单位");
        f.session.User().ExpectHint("撤消汇总成功。");
        frame->Execute("ActCXHZ");
        f.session.User().Verify();
        EXPECT_EQ(f.LastLog(), "撤消汇总结余对账|【本单位】撤消汇总结余对账【】成功。");
        EXPECT_EQ(f.service.LastSent<TCZDZJYJob>(jm_Nzjy_CxHz).Data.YF, 0);
    }
    {
        DZFixture f(2);
        // The same kind of refusal opens the not-reported list on the reconciliation screen; here
        // the job's message is shown and the log stays empty.
        f.service.Answer<TCZDZJYJob>(jm_Nzjy_Hz, [](TCZDZJYJob& job) { job.Data.ErrMsg = "下级单位未上报"; });
        auto* frame = f.OpenNZJY();
        ASSERT_NE(frame, nullptr);
        frame->Select("K8TVOrg", "本单位");
        // No switch to the list here: the message.
        f.session.User().ExpectHint("下级单位未上报");
        frame->Execute("ActHZ");
        f.session.User().Verify();
        EXPECT_EQ(f.LastLog(), "");
    }
}

// ---- the not-reported dialog

struct WSBFixture : DZFixture {
    WSBFixture() {
        units = {{1, "001", "本单位", "01"},
                 {2, "001001", "单位一", "01", false, "", EncodeDate(2026, 3, 2)},
                 {3, "001002", "单位二", "02", false, "数不对", EncodeDate(2026, 3, 3)},
                 {4, "001003", "单位三", "03", false, "", EncodeDate(2026, 3, 4)}};
    }
    // Opens the dialog for one kind of query, runs act inside it and then closes it, which lets
    // ShowModalFrame return. Pass nullptr for act when the dialog should refuse to open: no modal
    // frame is expected then, and the result is 0.
    int Run(TWSBQueryType kind, std::function<void(TK8CZDZWSBFrame&)> act) {
        TCZDZWSBFilter filter;
        filter.QueryType = kind;
        // Not a real GUID on purpose: the dialog is expected to pass the text unchanged into the
        // job's DWGuid.
        filter.DWBH = "GUIDTEXT";
        filter.ND = "2026";
        filter.YF = kind == TWSBQueryType::wqtCZDZ ? 3 : 0;
        if (act)
            session.User().ExpectModalFrame(0x13220025, [&](TQELClientBaseFrame& f) {
                act(dynamic_cast<TK8CZDZWSBFrame&>(f));
                f.Execute("关闭");
            });
        return GetFrameMgr().ShowModalFrame(nullptr, 0x13220025, &filter);
    }
};

// Starts at row 1 to skip the header row, so the result holds data rows only.
std::vector<std::string> Column(const TK8GridView& g, int col) {
    std::vector<std::string> out;
    for (int r = 1; r < g.RowCount(); ++r) out.push_back(g.Cells(col, r));
    return out;
}

TEST(NotReported, StateFilterAndColumns) {
    WSBFixture f;
    f.Run(TWSBQueryType::wqtCZDZ, [](TK8CZDZWSBFrame& dlg) {
        std::vector<std::string> states;
        for (const auto& item : dlg.cbSBZT.ItemList()) states.push_back(item.Text);
        // The entry for all states comes first, followed by the state table without "04", which
        // reconciliation does not offer.
        EXPECT_EQ(states, (std::vector<std::string>{"全部", "未上报", "驳回", "已上报"}));
        EXPECT_EQ(dlg.cbSBZT.Text(), "全部");
        const auto& g = dlg.Grid();
        EXPECT_EQ(Column(g, 2), (std::vector<std::string>{"单位一", "单位二", "单位三"}));
        // 单位一 does carry a date in the answer, 2026-03-02. The blank cell therefore comes from its
        // state "01" and not from a missing time.
        EXPECT_EQ(g.Cells(9, 1), "");  // never reported: no time
        EXPECT_EQ(g.Cells(9, 2), "2026-03-03");
        EXPECT_EQ(g.Cells(4, 2), "数不对");
        EXPECT_EQ(g.Cells(5, 1), "张一");
        EXPECT_EQ(g.Cells(8, 1), "6001");
        EXPECT_EQ(g.Cells(5, 3), "");  // no organisation row
        // The state is chosen first and applied by the query button. The grid reference g stays
        // valid because the dialog refills the same grid.
        dlg.Select("cbSBZT", "驳回");
        dlg.Execute("查询");
        EXPECT_EQ(Column(g, 2), (std::vector<std::string>{"单位二"}));
        dlg.Select("cbSBZT", "未上报");
        dlg.Execute("查询");
        EXPECT_EQ(Column(g, 2), (std::vector<std::string>{"单位一"}));
    });
    f.session.User().Verify();
    const auto& sent = f.service.LastSent<TCZDZJYJob>(jm_Czdz_OrgQuery);
    EXPECT_EQ(sent.Data.DWGuid, "GUIDTEXT");
    EXPECT_EQ(sent.Data.YF, 3);
    f.Run(TWSBQueryType::wqtJY, [](TK8CZDZWSBFrame& dlg) {
        // One entry for all states plus the four states of the table makes 5, which puts "04" at
        // index 4.
        EXPECT_EQ(dlg.cbSBZT.Count(), 5);  // "04" offered for the year-end balances
        EXPECT_EQ(dlg.cbSBZT.Items(4).Text, "视同上报");
    });
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TCZDZJYJob>(jm_Nzjy_OrgQuery), 1);
}

TEST(NotReported, RefusalsBeforeOpening) {
    {
        WSBFixture f;
        // With no subordinates left the dialog reports the same "已全部上报。" as when each of them has
        // reported.
        f.units.erase(f.units.begin() + 1, f.units.end());
        f.session.User().ExpectError("已全部上报。");
        EXPECT_EQ(f.Run(TWSBQueryType::wqtCZDZ, nullptr), 0);
        f.session.User().Verify();
    }
    {
        WSBFixture f;
        for (auto& u : f.units) u.State = "03";
        f.session.User().ExpectError("已全部上报。");
        EXPECT_EQ(f.Run(TWSBQueryType::wqtJY, nullptr), 0);
        f.session.User().Verify();
    }
    {
        WSBFixture f;
        // Replaces the normal answer with a failure. The service's message is shown as an error
        // and the dialog does not open, so a failed query is not mistaken for an empty list.
        f.service.Answer<TCZDZJYJob>(jm_Czdz_OrgQuery, [](TCZDZJYJob& job) { job.Data.ErrMsg = "服务不可用"; });
        f.session.User().ExpectError("服务不可用");
        EXPECT_EQ(f.Run(TWSBQueryType::wqtCZDZ, nullptr), 0);
        f.session.User().Verify();
    }
}

}  // namespace

}  // namespace test_reconciliation_screens
