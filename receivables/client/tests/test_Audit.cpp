// The audit console: its commands by step and bill type, the bills a level
// takes, the condition dialog, the cursor, printing, export and the bill view.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "K8_Frame_Receivables_AuditQryCnd.h"
#include "K8_Util_Receivables_AuditCtrls.h"
#include "K8_Util_Receivables_Interface.h"
#include "RcvFixture.h"
#include "platform/billdesign/billview.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/tempdir.h"
#include "platform/testing/testkit.h"

namespace test_Audit {

using namespace receivables_client;
using platform::TBillHeadQueryJob;
using platform::receivables_jobs::TBillAuditJob;
using receivables_testkit::TRcvFixture;

// Stands in for the bill view: while an instance lives it is registered as a filter participant,
// keeps the data of each bill reference request it receives and marks the request handled. A test
// declares one just before it asks for a bill to be shown.
class TBillViewListener : public platform::TQELFilterParticipant {
public:
    TBillViewListener() { RegisterObjFilter(); }
    ~TBillViewListener() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TBillViewListener::Seen); }
    void Seen(platform::TQELFilterEvent& e, platform::TBillReferenceFilterAtom& atom) {
        Seen_.push_back(atom.Data);
        e.Handled = true;
    }
    std::vector<platform::TBillReferenceData> Seen_;
};

// Runs the audit console against the in-memory database. Start opens the console for one bill
// type, Query answers its condition dialog, and the tests then select grid rows and look at the
// bills taken or the jobs sent.
class RcvAuditTest : public ::testing::Test {
protected:
    RcvAuditTest() {
        // The audit flags are spread so that each level has bills it can take and bills it cannot.
        // Receipt 25 is the only one in 美元, so it stays out of a query for 人民币: the four receipts
        // the tests count are 21 to 24.
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 2, 0);"
            // receivables bills: 11 audited, 12 not
            "insert into YS_ReceAcco1 (RwID, BillCode, BillDate, KHID, CurrencyID, YSMoney, IsAudit, RedBlueBillFlag,"
            " IsCreatePz) values (11, 'YS-11', '2026-03-13', 1, 1, 100, 1, 0, 0), (12, 'YS-12', '2026-03-14', 2, 1, 200, 0, 1, 0);"
            // receipts: 21 neither, 22 accountant only, 23 cashier only (red), 24 both
            "insert into YS_GatheringBill1 (RwID, BillCode, BillDate, KHID, CurrencyID, AllSKMoney, KJIsAudit,"
            " CNIsAudit, RedBlueBillFlag, IsHasBody, IsCreatePz, Remark) values"
            " (21, 'SK-21', '2026-03-13', 1, 1, 10, 0, 0, 0, 1, 0, ''), (22, 'SK-22', '2026-03-13', 1, 1, 20, 1, 0, 0, 0, 1, ''),"
            " (23, 'SK-23', '2026-03-14', 2, 1, 30, 0, 1, 1, 0, 0, '预收货款'), (24, 'SK-24', '2026-03-14', 2, 1, 40, 1, 1, 0, 0, 0, '');"
            "insert into YS_GatheringBill1 (RwID, BillCode, BillDate, KHID, CurrencyID, AllSKMoney, KJIsAudit,"
            " CNIsAudit, Remark) values (25, 'SK-25', '2026-03-14', 2, 2, 50, 0, 0, '预收美元');"
            // refunds: 31 none, 32 supervisor
            "insert into YS_TK1 (RwID, BillCode, BillDate, KHID, CurrencyID, TKMoney, KJIsAudit, CNIsAudit,"
            " ZGIsAudit, IsHasBody, IsCreatePz) values (31, 'TK-31', '2026-03-13', 1, 1, 5, 0, 0, 0, 1, 0),"
            " (32, 'TK-32', '2026-03-13', 2, 1, 6, 0, 0, 1, 0, 0);");
        // The currencies went in by SQL after the fixture's login, so the base data is reset
        // before a dialog lists them.
        f.session.Context().ResetBaseData(0x10204);
        f.SetStarted(true);
        // Bill queries run on the real rows, so the condition filters them and the counts in the
        // tests follow from the inserted data.
        f.finance.Answer<TBillHeadQueryJob>(platform::bhqQuery, [this](TBillHeadQueryJob& job) {
            platform::AnswerBillHeadQuery(job, *f.session.Database());
        });
        // The audit is accepted but changes no row. Tests can check what was sent, while the query
        // after an audit still finds the flags as they were inserted.
        f.rcv.Answer<TBillAuditJob>(platform::receivables_jobs::jm_BillAudit_Audit, [](TBillAuditJob&) {});
    }
    // The console goes first and then the open frames, both while the session in f is still alive.
    ~RcvAuditTest() override {
        console.reset();
        platform::GetFrameMgr().CloseAll();
    }

    // A second Start replaces the console, so a test that goes on to another bill type calls
    // EndCurrent first.
    TAuditManager& Start(const platform::TThingRecord& thing) {
        console = std::make_unique<TBillProcessManager>();
        auto* m = dynamic_cast<TAuditManager*>(console->Login(0, thing));
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // The condition dialog answered with state "全部".
    void Query() {
        // The answer is scripted before the command, because the dialog runs inside
        // ExecuteCommand. A fresh condition has State 1; rbBoth turns it into 2, which brings in
        // bills whatever their audit flags, as the level tests need.
        f.User().ExpectModalFrame(cls_FrmAuditQryCnd, [](platform::TQELClientBaseFrame& d) {
            d.SetValue("rbBoth", "1");
            d.Execute("确定(&O)");
        });
        console->ExecuteCommand(platform::CR_CommandData_Common_Query);
        f.User().Verify();
    }
    platform::TBrowserFrame& Browser(TAuditManager& m) { return dynamic_cast<platform::TBrowserFrame&>(*m.Browser()); }
    bool Enabled(int32_t action) { return console->CommandAction(action)->Enabled(); }

    // Declared first, so it is built before the picker and the console and destroyed after them.
    TRcvFixture f;
    platform::TBaseDataPicker picker;
    std::unique_ptr<TBillProcessManager> console;
};

// At step 1 only the query and close commands of those checked are on. A query leads to step 2,
// where printing, export and the bill view come on along with the audit commands of the bill type.
TEST_F(RcvAuditTest, CommandsFollowTheStepAndTheBillType) {
    struct Case {
        const platform::TThingRecord* Thing;
        std::vector<int32_t> Enabled, Disabled;
    };
    const std::vector<int32_t> all = {raAudit, raUnAudit, raAuditAccountant, raUnAuditAccountant, raAuditCashier,
                                      raUnAuditCashier, raAuditSupervisor, raUnAuditSupervisor};
    // In each case the two lists together hold all eight audit commands, so one that is wrongly on
    // is caught as well as one that is wrongly off.
    const Case cases[] = {
        {&CR_Thing_Receivables_AuditForReceivableBill, {raAudit, raUnAudit},
         {raAuditAccountant, raUnAuditAccountant, raAuditCashier, raUnAuditCashier, raAuditSupervisor, raUnAuditSupervisor}},
        {&CR_Thing_Receivables_AuditForReceivedBill,
         {raAuditAccountant, raUnAuditAccountant, raAuditCashier, raUnAuditCashier},
         {raAudit, raUnAudit, raAuditSupervisor, raUnAuditSupervisor}},
        {&CR_Thing_Receivables_AuditForRefundmentBill,
         {raAuditAccountant, raUnAuditAccountant, raAuditCashier, raUnAuditCashier, raAuditSupervisor, raUnAuditSupervisor},
         {raAudit, raUnAudit}},
    };
    using namespace platform;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Thing->Caption);
        TAuditManager& m = Start(*c.Thing);
        EXPECT_EQ(m.Step, 1);
        for (int32_t a : all) EXPECT_FALSE(Enabled(a)) << std::hex << a;
        for (int32_t a : {CR_CommandData_Common_Print, CR_CommandData_Common_Preview, CR_CommandData_Common_Export,
                          CR_CommandData_Common_ShowBill, CR_CommandData_Common_SelectColumn, CR_CommandData_Common_FixCell})
            EXPECT_FALSE(Enabled(a)) << std::hex << a;
        EXPECT_TRUE(Enabled(CR_CommandData_Common_Query));
        EXPECT_TRUE(Enabled(CR_CommandData_Common_Close));
        Query();
        EXPECT_EQ(m.Step, 2);
        for (int32_t a : c.Enabled) EXPECT_TRUE(Enabled(a)) << std::hex << a;
        for (int32_t a : c.Disabled) EXPECT_FALSE(Enabled(a)) << std::hex << a;
        for (int32_t a : {CR_CommandData_Common_Print, CR_CommandData_Common_Preview, CR_CommandData_Common_Export,
                          CR_CommandData_Common_ShowBill, CR_CommandData_Common_SelectColumn, CR_CommandData_Common_FixCell})
            EXPECT_TRUE(Enabled(a)) << std::hex << a;
        console->EndCurrent();
    }
}

// Level 0 is the accountant, 1 the cashier, 2 the supervisor and 3 the single audit of receivables
// bills; direction 0 audits and 1 takes the audit back. For example, level 0 with direction 0 on
// receipts takes 21 and 23, the two without the accountant's audit. A level the bill type does not
// have gives an empty list, not an error.
TEST_F(RcvAuditTest, ALevelTakesTheRowsItCanChangeInItsDirection) {
    struct Case {
        const platform::TThingRecord* Thing;
        int Level, Direction;
        std::vector<int32_t> Sent;
    };
    // Receipts 21 none, 22 accountant, 23 cashier, 24 both; refunds 31 none, 32 supervisor.
    const Case cases[] = {
        {&CR_Thing_Receivables_AuditForReceivedBill, 0, 0, {21, 23}},
        {&CR_Thing_Receivables_AuditForReceivedBill, 0, 1, {22, 24}},
        {&CR_Thing_Receivables_AuditForReceivedBill, 1, 0, {21, 22}},
        {&CR_Thing_Receivables_AuditForReceivedBill, 1, 1, {23, 24}},
        {&CR_Thing_Receivables_AuditForReceivedBill, 3, 0, {}},
        {&CR_Thing_Receivables_AuditForReceivedBill, 2, 0, {}},
        {&CR_Thing_Receivables_AuditForRefundmentBill, 2, 0, {31}},
        {&CR_Thing_Receivables_AuditForRefundmentBill, 2, 1, {32}},
        {&CR_Thing_Receivables_AuditForRefundmentBill, 3, 0, {}},
        {&CR_Thing_Receivables_AuditForReceivableBill, 3, 0, {12}},
        {&CR_Thing_Receivables_AuditForReceivableBill, 3, 1, {11}},
        {&CR_Thing_Receivables_AuditForReceivableBill, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Thing->Caption + " level " + std::to_string(c.Level) + " dir " + std::to_string(c.Direction));
        TAuditManager& m = Start(*c.Thing);
        Query();
        // Grid rows of bills count from 1, so this selects them all and leaves the choice to
        // FillBillList alone.
        Browser(m).SelectRows(1, m.Logic()->Cache.Count());
        std::vector<int32_t> ids;
        for (const auto& s : m.FillBillList(c.Level, c.Direction)) ids.push_back(s.RowID);
        // Comparing whole vectors checks the order too: the bills must come in the order of the
        // grid.
        EXPECT_EQ(ids, c.Sent);
        console->EndCurrent();
    }
}

TEST_F(RcvAuditTest, AnAuditSendsTheSymbolsAndQueriesAgain) {
    TAuditManager& m = Start(CR_Thing_Receivables_AuditForReceivedBill);
    Query();
    ASSERT_EQ(m.Logic()->Cache.Count(), 4);
    // Both rows are selected, but 23 already has the cashier's audit, so the job below must carry
    // 22 alone.
    Browser(m).SelectRows(2, 3);  // 22 (accountant audited), 23 (cashier audited, red)
    // Taken before the command, so that the later check counts exactly one new query after the
    // audit.
    const int queries = f.finance.Calls<TBillHeadQueryJob>(platform::bhqQuery);
    console->ExecuteCommand(raAuditCashier);
    const TBillAuditJob& job = f.rcv.LastSent<TBillAuditJob>(platform::receivables_jobs::jm_BillAudit_Audit);
    EXPECT_EQ(job.Data.AuditKind, 1);
    EXPECT_EQ(job.Data.Direction, 0);
    EXPECT_EQ(job.Data.Operation.UserName, "admin");
    EXPECT_EQ(job.Data.Operation.LoginDate, platform::EncodeDate(2026, 3, 15));
    ASSERT_EQ(job.Count(), 1);
    const auto& s = dynamic_cast<const platform::TBillSymbol&>(*job.Items(0)).Data;
    EXPECT_EQ(s.BillType, 39);
    EXPECT_EQ(s.RowID, 22);
    EXPECT_EQ(s.BillCode, "SK-22");
    EXPECT_TRUE(s.IsCreatePz);
    EXPECT_EQ(s.RowPosition, 1);
    EXPECT_EQ(f.finance.Calls<TBillHeadQueryJob>(platform::bhqQuery), queries + 1);

    // The red flag travels for receipts; a selection the step cannot take is told and sends nothing.
    Browser(m).SelectRows(3, 3);
    // Row 3 is receipt 23, red and without a body. The accountant has not audited it, so level 0
    // takes it. Row 1, receipt 21, has a body and shows the other value of HasDetail.
    auto red = m.FillBillList(0, 0);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].RedBlue, 1);
    EXPECT_FALSE(red[0].HasDetail);
    Browser(m).SelectRows(1, 1);
    EXPECT_TRUE(m.FillBillList(0, 0)[0].HasDetail);
    Browser(m).SelectRows(4, 4);  // fully audited: the audit takes nothing
    // Receipt 24 has both audits, so the list comes out empty. The unchanged count proves that the
    // hint replaces the job and does not merely go with it.
    const int sent = f.rcv.Calls<TBillAuditJob>(platform::receivables_jobs::jm_BillAudit_Audit);
    f.User().ExpectHint("选中的单据中没有可以执行这一步的单据。");
    console->ExecuteCommand(raAuditAccountant);
    f.User().Verify();
    EXPECT_EQ(f.rcv.Calls<TBillAuditJob>(platform::receivables_jobs::jm_BillAudit_Audit), sent);
}

TEST_F(RcvAuditTest, ARefundsSymbolIsNeverRed) {
    TAuditManager& m = Start(CR_Thing_Receivables_AuditForRefundmentBill);
    Query();
    // Both refunds lack the accountant's audit, so level 0 takes both; the supervisor's audit on
    // 32 does not stop it.
    Browser(m).SelectRows(1, 2);
    auto bills = m.FillBillList(0, 0);
    ASSERT_EQ(bills.size(), 2u);
    for (const auto& b : bills) EXPECT_EQ(b.RedBlue, 0);
    EXPECT_TRUE(bills[0].HasDetail);
    // A receivables bill keeps its red flag (12 is red).
    console->EndCurrent();
    TAuditManager& r = Start(CR_Thing_Receivables_AuditForReceivableBill);
    Query();
    Browser(r).SelectRows(2, 2);
    ASSERT_EQ(r.FillBillList(3, 0).size(), 1u);
    EXPECT_EQ(r.FillBillList(3, 0)[0].RedBlue, 1);
}

// Picking a customer in the console's cursor before any query must leave the condition, the step
// and the service untouched. After the first query the same pick sets KHFrom and queries again at
// once.
TEST_F(RcvAuditTest, TheCursorFiltersOnlyAfterTheFirstQuery) {
    TAuditManager& m = Start(CR_Thing_Receivables_AuditForReceivedBill);
    auto& frame = dynamic_cast<platform::TConsoleFrame&>(*console->ConsoleFrame());
    EXPECT_EQ(frame.CursorTableID, 0x10206);
    frame.PickCursorRow(2);  // 乙公司, before any query
    EXPECT_EQ(f.finance.Calls<TBillHeadQueryJob>(platform::bhqQuery), 0);
    EXPECT_EQ(m.Logic()->Condition.Data.KHFrom, 0);
    EXPECT_EQ(m.Step, 1);

    Query();
    EXPECT_EQ(m.Logic()->Cache.Count(), 4);
    frame.PickCursorRow(2);
    EXPECT_EQ(m.Logic()->Condition.Data.KHFrom, 2);
    // 乙公司 has receipts 23, 24 and 25, but 25 is in 美元, so two remain. The grid has three rows
    // because its heading row counts.
    EXPECT_EQ(m.Logic()->Cache.Count(), 2);
    EXPECT_EQ(Browser(m).Grid().RowCount(), 3);

    console->EndCurrent();
    // Ending the thing must also take the customer table off the cursor, since the console frame
    // outlives it.
    EXPECT_EQ(frame.CursorTableID, -1);
}

TEST_F(RcvAuditTest, TheConditionDialogShowsAndTakesTheCondition) {
    TAuditManager& m = Start(CR_Thing_Receivables_AuditForReceivedBill);
    // A reference to the live condition: values set here must show in the dialog, and what the
    // dialog takes can be read from it afterwards.
    auto& c = m.Logic()->Condition.Data;
    EXPECT_EQ(c.State, 1);
    c.KHFrom = 2;
    c.CurrencyID = 2;
    c.Remark = "货款";
    c.State = 0;
    f.User().ExpectModalFrame(cls_FrmAuditQryCnd, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmAuditQryCnd&>(fr);
        EXPECT_EQ(d.Caption(), "单据审核－查询条件");
        EXPECT_EQ(d.beKH.Text(), "02");
        EXPECT_EQ(d.cbCurrency.Text(), "美元");
        EXPECT_EQ(d.edRemark.Text(), "货款");
        EXPECT_TRUE(d.rbAll.Checked());
        // Entry 0 gives currency 1 below, so this list starts with 人民币 and has no entry for all
        // currencies.
        d.cbCurrency.SetItemIndex(0);
        // The blanks around the text must be gone from the condition; 预收 then finds receipt 23 by
        // part of its remark 预收货款.
        d.edRemark.SetText("  预收  ");
        d.deDateFrom.SetDate(platform::EncodeDate(2026, 3, 1));
        d.deDateTo.SetDate(platform::EncodeDate(2026, 3, 31));
        d.edMoneyFrom.SetValue(5);
        d.rbBoth.SetChecked(true);
        d.Execute("确定(&O)");
    });
    console->ExecuteCommand(platform::CR_CommandData_Common_Query);
    f.User().Verify();
    EXPECT_EQ(c.KHFrom, 2);
    // The dialog has one customer field, which fills both ends of the range.
    EXPECT_EQ(c.KHTo, 2);
    EXPECT_EQ(c.CurrencyID, 1);
    EXPECT_EQ(c.Remark, "预收");
    EXPECT_EQ(c.DateFrom, platform::EncodeDate(2026, 3, 1));
    EXPECT_EQ(c.MoneyFrom, 5);
    EXPECT_EQ(c.State, 2);
    EXPECT_EQ(m.Logic()->Cache.Count(), 1);  // 23: 乙公司, 人民币, 预收 (25 is in 美元)

    // An inverted range is told and keeps the dialog (and the condition) as they were.
    f.User().ExpectModalFrame(cls_FrmAuditQryCnd, [this](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmAuditQryCnd&>(fr);
        d.deDateFrom.SetDate(platform::EncodeDate(2026, 4, 1));
        // Set before Execute, because the hint comes up while the confirmation runs.
        f.User().ExpectHint("起始日期不能晚于截止日期！");
        d.Execute("确定(&O)");
        d.deDateFrom.SetDate(platform::EncodeDate(2026, 3, 1));
        d.edMoneyFrom.SetValue(50);
        d.edMoneyTo.SetValue(10);
        f.User().ExpectHint("起始金额不能大于截止金额！");
        d.Execute("确定(&O)");
        d.Execute("取消(&C)");
    });
    const int queries = f.finance.Calls<TBillHeadQueryJob>(platform::bhqQuery);
    console->ExecuteCommand(platform::CR_CommandData_Common_Query);
    f.User().Verify();
    EXPECT_EQ(c.DateFrom, platform::EncodeDate(2026, 3, 1));
    // The dialog held 50 when it was cancelled; 5 shows that the refused values did not reach the
    // condition.
    EXPECT_EQ(c.MoneyFrom, 5);
    EXPECT_EQ(f.finance.Calls<TBillHeadQueryJob>(platform::bhqQuery), queries);
}

// A condition no one gave dates yet offers the login's period (not 1899-12-30),
// and taking it as offered queries that period.
TEST_F(RcvAuditTest, AConditionWithoutDatesOffersTheLoginsPeriod) {
    TAuditManager& m = Start(CR_Thing_Receivables_AuditForReceivedBill);
    f.User().ExpectModalFrame(cls_FrmAuditQryCnd, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmAuditQryCnd&>(fr);
        // The fixture logs in on 2026-03-15, so the period offered is the whole of March and not
        // the time up to the login day.
        EXPECT_EQ(d.deDateFrom.Date(), platform::EncodeDate(2026, 3, 1));
        EXPECT_EQ(d.deDateTo.Date(), platform::EncodeDate(2026, 3, 31));
        d.Execute("确定(&O)");
    });
    console->ExecuteCommand(platform::CR_CommandData_Common_Query);
    f.User().Verify();
    EXPECT_EQ(m.Logic()->Condition.Data.DateFrom, platform::EncodeDate(2026, 3, 1));
    EXPECT_EQ(m.Logic()->Condition.Data.DateTo, platform::EncodeDate(2026, 3, 31));
}

TEST_F(RcvAuditTest, ThePrintedListHasItsTitleLines) {
    TAuditManager& m = Start(CR_Thing_Receivables_AuditForReceivedBill);
    f.User().ExpectModalFrame(cls_FrmAuditQryCnd, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmAuditQryCnd&>(fr);
        d.deDateFrom.SetDate(platform::EncodeDate(2026, 3, 1));
        d.deDateTo.SetDate(platform::EncodeDate(2026, 3, 31));
        d.rbBoth.SetChecked(true);
        d.Execute("确定(&O)");
    });
    console->ExecuteCommand(platform::CR_CommandData_Common_Query);
    console->ExecuteCommand(platform::CR_CommandData_Common_Preview);
    const auto& jobs = f.session.Printed().Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    std::vector<std::string> lines;
    // Placement and text are joined so that one comparison covers both, along with the order of
    // the lines. The parts in {#...} are expected as they stand: page number and date are not yet
    // filled in at this point.
    for (const auto& l : jobs[0].Lines) lines.push_back(std::to_string(l.Placement) + "|" + l.Text);
    EXPECT_EQ(lines, (std::vector<std::string>{"1|收款单", "4|单据日期:2026-03-01至2026-03-31", "5|币别:人民币",
                                               "10|{#页码:第n页/共m页}", "8|制表日期：{#日期:yyyy年mm月dd日}",
                                               "6|制表人：admin"}));
    EXPECT_EQ(jobs[0].Orientation, platform::poLandscape);
    EXPECT_FALSE(jobs[0].FillNull);
    EXPECT_EQ(jobs[0].Mode, platform::TPrintMode::Preview);
    console->ExecuteCommand(platform::CR_CommandData_Common_Print);
    // Printing adds another job to the list, so the newest one is read, not the preview at index
    // 0.
    EXPECT_EQ(f.session.Printed().Jobs().back().Mode, platform::TPrintMode::Print);
    (void)m;
}

TEST_F(RcvAuditTest, ExportShowBillAndColumnWidths) {
    platform::testing::TTempDir dir("rcv_audit_");
    TAuditManager& m = Start(CR_Thing_Receivables_AuditForReceivedBill);
    Query();
    const std::string file = (dir.path / "audit.xls").string();
    // The cancelled dialog comes first, while the file cannot exist yet; after a real export the
    // check for its absence would say nothing.
    f.User().ExpectFileDialogCancel(true);
    console->ExecuteCommand(platform::CR_CommandData_Common_Export);
    EXPECT_FALSE(std::filesystem::exists(file));
    f.User().ExpectSaveFile(file);
    console->ExecuteCommand(platform::CR_CommandData_Common_Export);
    EXPECT_TRUE(std::filesystem::exists(file));

    // Declared only now, so it catches the request of this command alone. Row 3 is receipt 23, the
    // one ID expected below.
    TBillViewListener views;
    Browser(m).SelectRows(3, 3);
    console->ExecuteCommand(platform::CR_CommandData_Common_ShowBill);
    ASSERT_EQ(views.Seen_.size(), 1u);
    EXPECT_EQ(views.Seen_[0].BillIDs, (std::vector<int32_t>{23}));
    EXPECT_EQ(views.Seen_[0].ModelClassID, cls_ReceGatheringModel);
    EXPECT_EQ(views.Seen_[0].RefKind, 6);

    // The widths are kept under the user's key when the thing ends and come back next time.
    Browser(m).Grid().Columns(3).Width = 177;
    // The key ends in the login's user name, so each user has widths of their own.
    const std::string key = m.ColWidthKey();
    EXPECT_EQ(key, "ColWidthCode_YS_AuditBill0admin");
    console->EndCurrent();
    // A new console and grid are built here, so a width of 177 can only come from what was stored
    // when the first thing ended.
    TAuditManager& again = Start(CR_Thing_Receivables_AuditForReceivedBill);
    EXPECT_EQ(Browser(again).Grid().Columns(3).Width, 177);
    f.User().Verify();
}

}  // namespace test_Audit
