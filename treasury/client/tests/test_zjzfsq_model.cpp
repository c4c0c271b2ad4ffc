// The direct-payment application model on the bill store of the embedded
// database, with a fake treasury service and the scripted user, hosted by
// TZJZFSQModelUtil on a screen and driven only through it, by operation
// codes, as the direct-payment screens drive it. What a person types or
// picks goes into the bill's fields and column sets directly.
//
// Units: 1 top (LEVEL 1), 2 summarising (2), 3 entry unit at the starting
// level 3 of the general budget, 4 a detail unit (-4).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_YSLRBillUICtrl.h"
#include "K8_Util_ZJZFSQModel.h"
#include "K8_job_ZJZFSQ.h"
#include "platform/billdesign/billshown.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/local/billstoreservice.h"
#include "platform/screens/controls.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace test_zjzfsq_model {

using namespace platform;
using namespace treasury_jobs;
using namespace treasury_models;
using namespace treasury_client;

namespace {

// Adds nothing to its base. It gives the fixture a participant whose address can be handed to the
// host and whose registration lasts exactly as long as the fixture.
class TScreen : public TQELFilterParticipant {};

// The head facts of a stored application.
struct Facts {
    // The tests treat the number of this code as a level: the state query answers 3 for "03" and 2
    // for "02". With a login at level 3, "03" is therefore still at the unit and "02" already
    // reported, since 2 is less than 3.
    const char* D = "03";    // DZZT_DM
    const char* F = "1";     // FSZT_DM
    // The default lets reporting and sending to review go past the audit mark. Cases that want a
    // refusal store "N", and those that want the operation to stop without a message store an
    // empty mark.
    const char* SH = "Y";    // SH_BZ
    const char* YHZ = "N";   // YHZ_BZ
    // Stored as 1 or 0, unlike the neighbouring marks, which are stored as the letters Y and N.
    bool BH = false;         // BH_BZ
    const char* ZHZ = "N";   // ZHZ_BZ
};

// The defaults pass each of the line checks, with the amount just equal to the approved one. A
// case changes a single field, so that a failure can come from that field alone. Amounts are text
// and are bound as text, which lets a case state exactly 100.01.
struct LineFacts {
    const char* SQJE = "100";
    const char* CZBPFJE = "100";
    const char* YSZBBH = "ZB1";
    const char* CZBYJ = "01";
    const char* ZGDWYJ = "01";
    const char* HDQRZT = "01";
    // Needed for the receipt lists: a line with "N" here is not loaded on the receipt screen,
    // whatever its receipt state.
    const char* YPF = "Y";
    // Empty means not yet confirmed. A date here makes the summary refuse approved amounts.
    const char* QRSJ = "";
    bool Select = false;
};

// Short names of the methods, in job and method order.
const char* const kSQ[] = {"QC", "RWID", "StateCode", "MoneyUnitCode", "Check", "ReCheck", "SHB", "AfterSave",
                           "CheckBillInfo", "BillReturn", "BillCheckPass", "BillInfo", "BH", "SHBAll",
                           "HandleDelete"};
// The position of a name is cast to the enum value in Requests(), so a name inserted in the wrong
// place would silently relabel the ones after it. A change of length also needs the loop bounds
// there changed: 15, 14 and 5 for the three arrays.
const char* const kHZ[] = {"LoadZCLX", "LoadZJXZ", "HZList", "HZ", "HZDHQuery", "CXHZ", "SBCZ",
                           "AfterCZSave", "HDQRBillInfo", "YSKM", "YSXM", "FSQYZT", "SQDBillInfo", "CXSBCZ"};
const char* const kQT[] = {"GetFSZT", "CXSS", "ZHZBillInfo", "ZHZ", "ZHD"};

// A test first writes rows with StoreHead and StoreLine, then calls LoginAs for a new host, Begin
// for the screen and Open for the bill, and runs operations through Op. Results are read from the
// filter, the model, the tables and the recorded requests. The order matters: Begin and Open act
// on the host that the last LoginAs made, and a later LoginAs discards it.
class ZJZFSQModelTest : public ::testing::Test {
protected:
    // The configuration table has to exist before its row is inserted, and the format must be
    // filled before it is saved. StoreHead later writes format.RwID as the bill tag and LoginAs
    // creates the bill from the same value, so stored heads and the displayed bill belong
    // together.
    ZJZFSQModelTest() {
        auto& db = *session.Database();
        db.ExecScript(CreateTableSql(*FindTreasuryTableByName("JC_XTPZ")));
        // The level of the detail unit is negative. The caption cases show that its size still
        // counts: at unit 4 a state "04" is the unit's own and "03" is already reported.
        const struct {
            int id;
            const char* code;
            const char* name;
            int level;
            const char* guid;
        } units[] = {{1, "001", "财政局", 1, "G1"},
                     {2, "001001", "主管部门", 2, "G2"},
                     {3, "001001001", "基层单位", 3, "G3"},
                     {4, "001001002", "明细单位", -4, "G4"}};
        // Replacing instead of plainly inserting keeps this working if a unit with the same key is
        // already there. The last column is derived from the code, so unit 3 gets YQ001001001,
        // which the test of a new application expects in its head.
        for (const auto& u : units)
            db.Execute("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid, yqm) values "
                       "(?, ?, ?, ?, ?, ?)",
                       {u.id, std::string(u.code), std::string(u.name), u.level, std::string(u.guid),
                        std::string("YQ") + u.code});
        db.Execute("insert into jc_xtpz (RwID, StdCode, StdName, PZCS) values (1, 'YBYSORGLEVEL', '一般预算', '3')");
        session.Local().Install<TK8BillStoreService>();
        // Undone in the destructor. The screen is a member, so a registration that outlived the
        // fixture would refer to a destroyed object.
        screen.RegisterObjFilter(nullptr);
        format.StdCode = "01";
        format.BillName = "直接支付申请";
        format.ModelID = TZJZFSQModel::K8ModelID;
        format.ModelClassID = TZJZFSQModel::K8ClassID;
        format.MasterTableID = tbl_JZZF_ZJZFSQ;
        format.DetialTableID = tbl_JZZF_ZJZFSQMX;
        format.TableRelation = 1;
        SaveBillFormat(format);
        AnswerService();
    }
    // The host goes before the sheet because its bill was created on that panel, and both go
    // before the screen is unregistered because the host was initialised with the screen's
    // address. Keep this order when adding members that the host uses.
    ~ZJZFSQModelTest() override {
        util.reset();
        sheet.reset();
        screen.UnregisterObjFilter();
        GetFrameMgr().CloseAll();
    }

    // The three job classes share this one service, so a single ClearCalls resets the counts for
    // all of them.
    TFakeService& Svc() { return session.Service(0x13210001); }

    // The service as the cases set it: every request succeeds unless fail
    // is set; the review step, the review state, the progress check and the
    // unit's application are answered from the fields below.
    void AnswerService() {
        // The broad answers cover a whole job class and the ones below replace them for single
        // methods. The lambdas capture the fixture and read its fields when a request arrives, so
        // a test can change fail, fits or reviewOn after opening a bill without registering
        // anything again.
        Svc().AnswerAll<TZJZFSQJob>([this](TZJZFSQJob& job) {
            job.Data.IsSucceed = !fail;
            if (fail) job.Data.ErrMsg = "服务拒绝";
        });
        Svc().AnswerAll<TZJZFHZJob>([this](TZJZFHZJob& job) { job.Data.IsSucceed = !fail; });
        Svc().AnswerAll<TZJZFQTJob>([this](TZJZFQTJob& job) { job.Data.IsSucceed = !fail; });
        // Ignores fail on purpose of the tables: a failing case still gets its money unit, and the
        // refusal then falls on the request that carries out the operation itself.
        Svc().Answer<TZJZFSQJob>(jm_ZJZFSQ_MoneyUnitCode, [this](TZJZFSQJob& job) {
            job.Data.IsSucceed = true;
            job.Data.JEDWDM = moneyUnit;
        });
        // The request itself succeeds even when the amounts do not fit. The verdict travels in
        // IsFitJD, so a refusal by the check is different from a failed request.
        Svc().Answer<TZJZFSQJob>(jm_ZJJFSQ_Check, [this](TZJZFSQJob& job) {
            job.Data.IsSucceed = true;
            job.Data.IsFitJD = fits ? 1 : 0;
        });
        // Succeeds only with a bill ID above zero. With the default 0 the answer is that the unit
        // has no application, which is what a cancel or a delete gets here.
        Svc().Answer<TZJZFSQJob>(jm_ZJZFSQ_RWID, [this](TZJZFSQJob& job) {
            job.Data.IsSucceed = unitBill > 0;
            job.Data.BillRwID = unitBill;
            job.Data.DZZT = "03";
            job.Data.FSZT = "1";
        });
        Svc().Answer<TZJZFSQJob>(jm_ZJZFSQ_QC, [this](TZJZFSQJob& job) {
            job.Data.IsSucceed = true;
            job.Data.SQBH = number;
        });
        // A fixed 3, which a new application of an entry unit turns into state "03". A summarising
        // unit is expected to keep its own default in spite of this answer.
        Svc().Answer<TZJZFSQJob>(jm_ZJZFSQ_StateCode, [](TZJZFSQJob& job) {
            job.Data.IsSucceed = true;
            job.Data.OrgLevel = 3;
        });
        // Success is the whole answer: a request that succeeds means the review step is switched
        // on, one that fails means it is off. No data field is involved.
        Svc().Answer<TZJZFHZJob>(jm_ZJZFSQ_FSQYZT, [this](TZJZFHZJob& job) { job.Data.IsSucceed = reviewOn; });
        // The review state comes back as a one-row record set and not as a job field. It is held
        // apart from the stored head so that a case can let the two differ, as when the head says
        // "1" while the service already says "3".
        Svc().Answer<TZJZFQTJob>(jm_ZJZFSQ_GetFSZT, [this](TZJZFQTJob& job) {
            job.Data.IsSucceed = true;
            TQELRecordSet& rs = job.AddRecordSet();
            rs.AddField("FSZT_DM", dtString, 10);
            rs.AppendRow(std::vector<Variant>{Variant(std::string(serverF))});
        });
    }

    // The requests sent since the last ClearCalls, as "SQ.Check HZ.FSQYZT".
    std::string Requests() {
        // The text is sorted by job class and method number, not by time, and a method called
        // twice appears twice. Comparing it proves which requests were sent and how often, but
        // says nothing about their sequence. For a successful report, the review query therefore
        // stands last as HZ.FSQYZT wherever it was really sent.
        std::string out;
        auto add = [&](const char* prefix, const char* name, int n) {
            for (int i = 0; i < n; ++i) out += (out.empty() ? "" : " ") + std::string(prefix) + "." + name;
        };
        for (int m = 0; m < 15; ++m) add("SQ", kSQ[m], Svc().Calls<TZJZFSQJob>(TJobMethodZJZFSQ(m)));
        for (int m = 0; m < 14; ++m) add("HZ", kHZ[m], Svc().Calls<TZJZFHZJob>(TJobMethodZJZFHZ(m)));
        for (int m = 0; m < 5; ++m) add("QT", kQT[m], Svc().Calls<TZJZFQTJob>(TJobMethodZJZFQT(m)));
        return out;
    }

    void Exec(const std::string& sql, const std::vector<Variant>& params = {}) {
        session.Database()->Execute(sql, params);
    }
    // A null reads as an empty string, so callers cannot tell the two apart. Only one value is
    // returned, which is why some tests join several columns in their query.
    std::string Stored(const std::string& sql) {
        Variant v = session.Context().OpenValue(sql);
        return v.IsNull() ? std::string() : v.AsString();
    }

    // The id becomes the row ID that Open takes. Year and month match the fixed login date. The
    // stored caption 原样 is no state name, so finding it after opening shows that the caption rule
    // left the head alone.
    void StoreHead(int id, const std::string& no, int unit, const Facts& f) {
        Exec("insert into JZZF_ZJZFSQ (RWID, BillTag, SQDBH, DWID, ND, YF, ZCLX_DM, DZZT_DM, DZZT_MC, FSZT_DM, SH_BZ, "
             "YHZ_BZ, HZ_BZ, BH_BZ, ZHZ_BZ, MC) values (?, ?, ?, ?, '2025', '6', '11', ?, '原样', ?, ?, ?, 'N', ?, ?, "
             "'申请')",
             {id, format.RwID, no, unit, std::string(f.D), std::string(f.F), std::string(f.SH), std::string(f.YHZ),
              f.BH ? 1 : 0, std::string(f.ZHZ)});
    }
    // A line can belong to two bills at once: its application through SQDBH and a summary through
    // HZDBH. An empty summary number leaves it with its application only. The approved amount
    // CZPFJE starts at 0, so any other value found later was written by an operation.
    void StoreLine(int id, const std::string& no, const LineFacts& l, const std::string& hzdbh = "") {
        Exec("insert into JZZF_ZJZFSQMX (RWID, MXBH, ND, SQDBH, HZDBH, YSZBBH, SQJE, CZBPFJE, CZPFJE, CZBYJ_DM, "
             "ZGDWYJ_DM, HDQRZT_DM, YPF_BZ, QRSJ, \"Select\", YSDWID) values (?, ?, '2025', ?, ?, ?, ?, ?, 0, ?, ?, ?, "
             "?, ?, ?, 3)",
             {id, id, no, hzdbh, std::string(l.YSZBBH), std::string(l.SQJE), std::string(l.CZBPFJE),
              std::string(l.CZBYJ), std::string(l.ZGDWYJ), std::string(l.HDQRZT), std::string(l.YPF),
              std::string(l.QRSJ), l.Select ? 1 : 0});
    }
    // Needed between the cases of one test, because they reuse the same row IDs and some queries
    // read a table without a condition, counting on a single head.
    void ClearStore() {
        Exec("delete from JZZF_ZJZFSQ");
        Exec("delete from JZZF_ZJZFSQMX");
    }

    // A fresh screen for the unit logged in at 2025-06-15: its host shows
    // the application bill on the screen's bill sheet.
    void LoginAs(int unit) {
        // The old host is released before its sheet, and the login comes before the new host, so
        // the model is created with the new unit already logged in. References from Model() and
        // Flt() obtained earlier are invalid after this.
        util.reset();
        sheet.reset();
        // Much depends on this date: the title and month of a new application, the digits of its
        // serial number, the refusal of month 5 as past, and the confirmation date of receipts.
        session.Login(EncodeDate(2025, 6, 15), unit);
        sheet = std::make_unique<TPanel>(nullptr, "BillSheet");
        util = std::make_unique<TZJZFSQModelUtil>();
        util->Initialize(&screen);
        view = util->CreateBill(sheet.get(), format.RwID);
        // A fatal assertion leaves only this helper, not the test that called it, so a test goes
        // on running after a failure here.
        ASSERT_NE(view, nullptr);
    }
    TZJZFSQModel& Model() {
        // A test that never logged in gets the entry unit. The cast to a reference throws if the
        // bill was built with another model class, so a wrong format shows up at once and not as a
        // null pointer.
        if (!util) LoginAs(3);
        return dynamic_cast<TZJZFSQModel&>(*view->Model());
    }
    TZJZFSQModelOpNotifyFilter& Flt() {
        if (!util) LoginAs(3);
        return *util->Filter;
    }
    TZJZFSQModelOpNotifyFilter& Op(TModelOpType op) {
        // Called for its side effect: it makes sure that a host exists before the code is run on
        // it. The filter returned afterwards carries the operation's answers.
        Flt();
        util->BillOp(op);
        return *util->Filter;
    }
    void Begin(const char* screen, const char* receipt = "") {
        // Screen and receipt list must be in the filter before the begin code runs. An omitted
        // receipt argument writes an empty state, so no earlier list is carried over.
        Flt().ScreenKind = screen;
        Flt().ReceiptState = receipt;
        Op(TModelOpType::motZJZFBegin);
    }
    void Open(int id) {
        // The ID is passed through the filter, as the operation code has no parameters of its own.
        Flt().BillID = id;
        Op(TModelOpType::motZJZFOpen);
    }

    std::string Head(const char* field) { return Model().Head(field); }
    std::string LineText(int i, const char* field) {
        return Model().Line(i).FieldByName(field).AsString();
    }
    // Read-only marks of XLH (head, base lock), SQJE (line, base lock),
    // ZGDWYJ_DM, CZBYJ_DM, CZBPFJE and CZPFJE.
    std::string Locks() {
        // Gives one digit per column, 1 for read-only. "001000" leaves everything but the
        // supervisor's opinion open, "110111" opens just that opinion, and "111110" opens just the
        // approved amount CZPFJE.
        std::string out;
        out += Model().GetMasterCtrlColumnSets().FindColumnSet("XLH")->ReadOnly() ? '1' : '0';
        for (const char* c : {"SQJE", "ZGDWYJ_DM", "CZBYJ_DM", "CZBPFJE", "CZPFJE"})
            out += Model().GetDetailCtrlColumnSets().FindColumnSet(c)->ReadOnly() ? '1' : '0';
        return out;
    }

    // Declared first and so destroyed last: the host, the sheet and the screen below are gone
    // before the session and its database.
    platform::testing::TTestSession session;
    TBillReferenceHandler designer;
    TScreen screen;
    TBillFormat format;
    // Stands before the host, so that even without the explicit resets the host would be destroyed
    // first.
    std::unique_ptr<TPanel> sheet;
    std::unique_ptr<TZJZFSQModelUtil> util;
    // A plain pointer to the bill of the current host. Each LoginAs sets it again, and it must not
    // be used once that host is reset.
    TBillView* view = nullptr;
    bool fail = false;
    bool reviewOn = false;
    bool fits = true;
    // At zero the service reports no application for the unit.
    int32_t unitBill = 0;
    std::string serverF = "2";
    std::string number = "7";
    std::string moneyUnit = "01";
};

// ---- the caption rule ----------------------------------------------------------------------------

TEST_F(ZJZFSQModelTest, CaptionRuleOverStateReviewRejectionAndLevel) {
    // The rows fix which fact wins. A finance state beats review and rejection: "06" with review
    // "2" reads 财政审批. A state above the login level beats them too: "02", "2", rejected, at level
    // 3 reads 已上报. At the unit's own level the review comes next, so "4" with a rejection reads
    // 退回, and the rejection shows only with review state "1". Where no row of the rule fits, as
    // for "04" at level 3, the stored caption stays.
    struct Case {
        int Login;
        const char* D;
        const char* F;
        bool Rejected;
        const char* Caption;
    } const cases[] = {
        {3, "03", "2", false, "待复审"},   {3, "03", "3", false, "复审通过"}, {3, "03", "4", true, "退回"},
        {3, "03", "1", true, "上级驳回"},  {3, "03", "1", false, "原样"},   {3, "06", "2", false, "财政审批"},
        {3, "07", "1", true, "财政批复"},  {3, "02", "2", true, "已上报"},  {3, "04", "1", false, "原样"},
        {3, "08", "1", false, "原样"},     {4, "04", "2", false, "待复审"}, {4, "03", "1", false, "已上报"},
        {2, "02", "3", false, "复审通过"}, {2, "03", "1", false, "原样"},   {1, "01", "4", false, "退回"},
        {1, "01", "1", true, "上级驳回"},  {1, "06", "1", false, "财政审批"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.D) + "/" + c.F + " at unit " + std::to_string(c.Login));
        ClearStore();
        Facts f;
        f.D = c.D;
        f.F = c.F;
        f.BH = c.Rejected;
        f.SH = "Y";
        // The head is stored for the login unit itself, so the case differs from the others by
        // state and level and not by a foreign owner.
        StoreHead(10, "SQ001", c.Login, f);
        LoginAs(c.Login);
        Begin("ZJZFFSBZ");
        Open(10);
        EXPECT_EQ(Head("DZZT_MC"), c.Caption);
    }
}

TEST_F(ZJZFSQModelTest, AStateCodeThatIsNoNumberNamesTheApplication) {
    Facts f;
    // The code begins with a digit, so a conversion that stops at the first bad character would
    // read it as 0. The test requires the whole code to be refused.
    f.D = "0A";
    StoreHead(10, "SQ009", 3, f);
    LoginAs(3);
    Begin("ZJZFSQBZ");
    // Caught by hand and not with a throw assertion, because the text has to be compared as well:
    // it must name the application and quote the bad code.
    try {
        Open(10);
        FAIL() << "opened";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "直接支付申请【SQ009】的状态代码“0A”不是数字，无法判断申请的状态！");
    }
    // The state query names it too instead of answering a conversion error.
    try {
        // The failed opening still leaves the application known to the model, as this query can
        // name it. A fresh login is needed below to get back to a host without a bill.
        Op(TModelOpType::motQueryBillSate);
        FAIL() << "answered";
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("SQ009"), std::string::npos);
    }
    // Without a bill the state level is 999999.
    LoginAs(3);
    EXPECT_EQ(Op(TModelOpType::motQueryBillSate).StateLevel, 999999);
}

// ---- the check before reporting ---------------------------------------------------------------------

TEST_F(ZJZFSQModelTest, LineChecksStopAtTheFirstFailureWithItsColumn) {
    // Each case stores a first line that passes and a second one to be tested, so the row number
    // in the message and the current row both have to be found and cannot be right by default.
    struct Case {
        const char* Name;
        int Login;
        LineFacts Second;
        const char* Message;
        const char* Column;  // "" none
    };
    LineFacts zero;
    zero.SQJE = "0";
    LineFacts noIndicator;
    noIndicator.YSZBBH = "";
    // One cent above the approved 100, next to the equal case below: the limit itself is allowed
    // and the smallest excess is not.
    LineFacts centAbove;
    centAbove.SQJE = "100.01";
    LineFacts equal;
    LineFacts finance;
    finance.CZBYJ = "02";
    LineFacts financeAgreed;
    financeAgreed.CZBYJ = "03";
    LineFacts supervisor;
    supervisor.ZGDWYJ = "02";
    // The supervisor's opinion is checked by login level: the same refused line passes at the
    // entry unit and fails at the summarising unit. The finance office's opinion accepts both "01"
    // and "03".
    const Case cases[] = {
        {"amount zero", 3, zero, "第2行,申请金额为零，审核未通过！", "SQJE"},
        {"no indicator", 3, noIndicator, "第2行,没有对应的预算指标，审核未通过！", ""},
        {"one cent above", 3, centAbove, "第2行,申请金额大于财专办批复金额，审核未通过！", "SQJE"},
        {"equal passes", 3, equal, "直接支付符合上报进度！", ""},
        {"finance office refused", 3, finance, "第2行,财专办未同意，审核未通过！", "CZBYJ_DM"},
        {"finance office 03 agrees", 3, financeAgreed, "直接支付符合上报进度！", ""},
        {"supervisor refused, entry unit", 3, supervisor, "直接支付符合上报进度！", ""},
        {"supervisor refused, summarising unit", 2, supervisor, "第2行,上级主管未同意，审核未通过！", "ZGDWYJ_DM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearStore();
        Facts f;
        // The state follows the login, so the application stands at the level of the unit that
        // checks it. One that is already above that level would pass without its lines being
        // looked at.
        f.D = c.Login == 2 ? "02" : "03";
        StoreHead(10, "SQ001", 3, f);
        StoreLine(1, "SQ001", LineFacts());
        StoreLine(2, "SQ001", c.Second);
        LoginAs(c.Login);
        Begin("ZJZFSQBZ");
        Open(10);
        // Cleared after opening, so that the count below covers the check alone.
        Svc().ClearCalls();
        session.User().ExpectHint(c.Message);
        Op(TModelOpType::motZJZFCheck);
        session.User().Verify();
        // A search anchored at position 0 tests for a prefix, so the message itself tells whether
        // a line or the service decided the case.
        const bool lineFailed = std::string(c.Message).rfind("第2行", 0) == 0;
        // The first bad line ends the check before any request is sent. Only when each line passes
        // does the service judge the amounts.
        EXPECT_EQ(Svc().Calls<TZJZFSQJob>(jm_ZJJFSQ_Check), lineFailed ? 0 : 1);
        if (lineFailed) {
            EXPECT_EQ(Model().GetDetailCtrlColumnSets().CurrentIndex(), 1);
            // Collects the name of the active column and stays empty if there is none. That is the
            // expected result for a missing indicator, which has a bad row but no column to go to.
            std::string focused;
            auto& sets = Model().GetDetailCtrlColumnSets();
            for (int i = 0; i < sets.Count(); ++i)
                if (sets.Items(i).Active) focused = sets.Items(i).FieldName();
            EXPECT_EQ(focused, c.Column);
        }
        // The dialog's answer is expected to be true even after a line failed. The next test shows
        // the other side: it turns false when the service finds the amounts too high.
        TZJZFSQCheckFilter check;
        DoFilterObject(check, 5);
        EXPECT_EQ(check.BillNo, "SQ001");
        EXPECT_TRUE(check.CheckPassed);
    }
}

TEST_F(ZJZFSQModelTest, ServerCheckWithoutLinesAndAboveTheLevel) {
    // No lines: straight to the service, which finds the amounts too high.
    StoreHead(10, "SQ001", 3, Facts());
    LoginAs(3);
    Begin("ZJZFSQBZ");
    Open(10);
    // Set after opening and still effective, since the service reads it when the check request
    // arrives.
    fits = false;
    Svc().ClearCalls();
    session.User().ExpectHint("申请金额超出可用金额，不符合上报进度！");
    Op(TModelOpType::motZJZFCheck);
    session.User().Verify();
    const auto& sent = Svc().LastSent<TZJZFSQJob>(jm_ZJJFSQ_Check);
    EXPECT_EQ(sent.Data.SQBH, "SQ001");
    EXPECT_EQ(sent.Data.ND, 2025);
    EXPECT_EQ(sent.Data.OrgID, 3);
    TZJZFSQCheckFilter check;
    DoFilterObject(check, 5);
    EXPECT_FALSE(check.CheckPassed);

    // An application already above the login level passes unchecked, even
    // with a line that would fail.
    ClearStore();
    // State 2 is above login level 3. The zero amount stored next would stop the line checks, so
    // passing without a message proves that they were not run.
    Facts above;
    above.D = "02";
    StoreHead(10, "SQ001", 3, above);
    LineFacts zero;
    zero.SQJE = "0";
    StoreLine(1, "SQ001", zero);
    LoginAs(3);
    Begin("ZJZFSQBZ");
    Open(10);
    Svc().ClearCalls();
    Op(TModelOpType::motZJZFCheck);  // no message
    session.User().Verify();
    EXPECT_EQ(Svc().Calls<TZJZFSQJob>(jm_ZJJFSQ_Check), 0);
    // The same filter object held false from the first part, so true here must have been written
    // by this call.
    DoFilterObject(check, 5);
    EXPECT_TRUE(check.CheckPassed);

    // A summarising unit checks the application's unit, not its own.
    ClearStore();
    // Login unit and owner differ here: unit 2 checks an application of unit 3, and the request
    // has to carry 3.
    Facts atTwo;
    atTwo.D = "02";
    StoreHead(10, "SQ001", 3, atTwo);
    LoginAs(2);
    Begin("ZJZFFSBZ");
    Open(10);
    fits = true;
    session.User().ExpectHint("直接支付符合上报进度！");
    Op(TModelOpType::motZJZFCheck);
    session.User().Verify();
    EXPECT_EQ(Svc().LastSent<TZJZFSQJob>(jm_ZJJFSQ_Check).Data.OrgID, 3);
}

// ---- the operations as a table ------------------------------------------------------------------------

enum class R { False, True, Keep };

// One row is one operation run on one stored application. R::Keep means that the operation must
// leave OpResult as it found it, which the loop proves by running such a row twice. Requests and
// messages are compared in each row, so an empty text there is a claim that nothing was sent or
// shown.
struct OpCase {
    const char* Name;
    TModelOpType Op;
    int Login = 3;
    const char* Screen = "ZJZFSQBZ";
    bool ReviewOn = false;
    bool Bill = true;
    Facts Head{};
    // The review state the service reports, apart from the one in the stored head. Returning,
    // passing and withdrawing a review ask for it, so a head with "1" is still refused when the
    // service says "3".
    const char* ServerF = "2";
    // Takes effect after the bill is open, so it hits the tested operation and not the loading.
    bool Fail = false;
    R Result = R::Keep;
    const char* Message = "";
    const char* Requests = "";
    int EditState = -1;          // -1: not looked at
    // Six digits in the order of Locks().
    const char* Locks = nullptr;  // nullptr: not looked at
    const char* Ask = "";        // a question answered yes
};

// Its defaults are those of Facts, so F("03") is the plain application that can be reported, and
// the arguments are given only as far as a case departs from it.
Facts F(const char* d, const char* f = "1", const char* sh = "Y", const char* yhz = "N") {
    Facts x;
    x.D = d;
    x.F = f;
    x.SH = sh;
    x.YHZ = yhz;
    return x;
}

TEST_F(ZJZFSQModelTest, OperationsAsATable) {
    using T = TModelOpType;
    const Facts ok = F("03");
    // Rows of one operation stand together and usually lead from its refusals to its success and
    // its failure at the service. The requests show how far it got: a report without the audit
    // mark ends after SQ.Check, while one that goes through also has SQ.SHB. With the review step
    // on, an unreviewed application stops at the same point, and review state "3" lets it pass.
    std::vector<OpCase> cases = {
        {"query keeps the answer", T::motQuery},
        {"add", T::motAdd},
        {"preview", T::motPreview},
        {"withdraw report", T::motUnSB},
        {"grid view", T::motGetGridView},
        {"review save", T::motFSSave},
        {"data check", T::CheckDataM},
        {"print", T::motPrint},
        {"modify", T::motModify, 3, "ZJZFSQBZ", false, true, ok, "2", false, R::True, "", "HZ.FSQYZT", 1, "001000"},
        {"modify reported", T::motModify, 3, "ZJZFSQBZ", false, true, F("02"), "2", false, R::Keep,
         "申请已上报不能修改！", "HZ.FSQYZT", -1, "000000"},
        {"modify sent to review", T::motModify, 3, "ZJZFSQBZ", true, true, F("03", "2"), "2", false, R::Keep,
         "申请已送审或已上报不能修改！", "HZ.FSQYZT"},
        {"modify without bill", T::motModify, 3, "ZJZFSQBZ", false, false, ok},
        {"cancel", T::motCancel, 3, "ZJZFSQBZ", false, true, ok, "2", false, R::Keep, "", "SQ.RWID", 2},
        {"return", T::motZJZFReturn, 3, "ZJZFSQBZ", false, true, ok, "2", false, R::True, "申请退回成功！",
         "SQ.BillReturn QT.GetFSZT"},
        {"return withdrawn", T::motZJZFReturn, 3, "ZJZFSQBZ", false, true, ok, "3", false, R::False,
         "这张直接支付申请已复审,不能退回!", "QT.GetFSZT"},
        {"return unmarked", T::motZJZFReturn, 3, "ZJZFSQBZ", false, true, F("03", "1", ""), "2", false, R::False},
        {"return failing", T::motZJZFReturn, 3, "ZJZFSQBZ", false, true, ok, "2", true, R::False, "申请退回失败！服务拒绝",
         "SQ.BillReturn QT.GetFSZT"},
        {"pass review", T::motZJZFCheckPass, 3, "ZJZFSQBZ", false, true, ok, "2", false, R::Keep, "申请审核通过！",
         "SQ.BillCheckPass QT.GetFSZT"},
        {"pass review never sent", T::motZJZFCheckPass, 3, "ZJZFSQBZ", false, true, ok, "1", false, R::Keep,
         "这张直接支付申请没有送审或已撤消送审,不能审核通过!", "QT.GetFSZT"},
        {"pass review already passed", T::motZJZFCheckPass, 3, "ZJZFSQBZ", false, true, ok, "3", false, R::Keep,
         "这张直接支付申请已复审,不能审核通过!", "QT.GetFSZT"},
        {"pass review failing", T::motZJZFCheckPass, 3, "ZJZFSQBZ", false, true, ok, "2", true, R::Keep, "服务拒绝",
         "SQ.BillCheckPass QT.GetFSZT"},
        {"send to review reported", T::motReCheck, 3, "ZJZFSQBZ", false, true, F("02"), "2", false, R::Keep,
         "申请已上报，不能送审！"},
        {"send to review unchecked", T::motReCheck, 3, "ZJZFSQBZ", false, true, F("03", "1", "N"), "2", false,
         R::Keep, "申请未审核或未审核通过，不能送审！"},
        {"send to review summarised", T::motReCheck, 3, "ZJZFSQBZ", false, true, F("03", "1", "Y", "Y"), "2", false,
         R::Keep, "申请已汇总，不能送审！"},
        {"send to review", T::motReCheck, 3, "ZJZFSQBZ", false, true, ok, "2", false, R::Keep, "申请送审成功！",
         "SQ.MoneyUnitCode SQ.Check SQ.ReCheck"},
        {"send to review failing", T::motReCheck, 3, "ZJZFSQBZ", false, true, ok, "2", true, R::Keep,
         "申请送审失败！服务拒绝", "SQ.MoneyUnitCode SQ.Check SQ.ReCheck"},
        {"delete", T::motDel, 3, "ZJZFSQBZ", false, true, ok, "2", false, R::True, "", "SQ.RWID SQ.HandleDelete HZ.FSQYZT",
         -1, nullptr, "是否要删除这张申请?"},
        {"delete failing", T::motDel, 3, "ZJZFSQBZ", false, true, ok, "2", true, R::False, "",
         "SQ.RWID SQ.HandleDelete HZ.FSQYZT", -1, nullptr, "是否要删除这张申请?"},
        {"delete reported", T::motDel, 3, "ZJZFSQBZ", false, true, F("02"), "2", false, R::False,
         "申请已上报不能删除！", "HZ.FSQYZT"},
        {"delete reviewed", T::motDel, 3, "ZJZFSQBZ", true, true, F("03", "3"), "2", false, R::False,
         "申请已送审或已上报不能删除！", "HZ.FSQYZT"},
        {"report unmarked", T::motShB, 3, "ZJZFSQBZ", false, true, F("03", "1", ""), "2", false, R::False},
        {"report reported", T::motShB, 3, "ZJZFSQBZ", false, true, F("02"), "2", false, R::False,
         "申请已上报，不能重复上报！"},
        {"report", T::motShB, 3, "ZJZFSQBZ", false, true, ok, "2", false, R::True, "申请上报成功！",
         "SQ.MoneyUnitCode SQ.Check SQ.SHB HZ.FSQYZT"},
        {"report unchecked", T::motShB, 3, "ZJZFSQBZ", false, true, F("03", "1", "N"), "2", false, R::False,
         "申请未审核，不能上报!", "SQ.MoneyUnitCode SQ.Check HZ.FSQYZT"},
        {"report not reviewed", T::motShB, 3, "ZJZFSQBZ", true, true, ok, "2", false, R::False,
         "申请未复审或已上报，不能上报!", "SQ.MoneyUnitCode SQ.Check HZ.FSQYZT"},
        {"report reviewed", T::motShB, 3, "ZJZFSQBZ", true, true, F("03", "3"), "2", false, R::True,
         "申请上报成功！", "SQ.MoneyUnitCode SQ.Check SQ.SHB HZ.FSQYZT"},
        {"report failing", T::motShB, 3, "ZJZFSQBZ", false, true, ok, "2", true, R::False, "申请上报失败！服务拒绝",
         "SQ.MoneyUnitCode SQ.Check SQ.SHB HZ.FSQYZT"},
        {"reject", T::motBH, 2, "ZJZFFSBZ", false, true, ok, "2", false, R::True, "驳回成功!", "SQ.MoneyUnitCode SQ.BH"},
        {"reject failing", T::motBH, 2, "ZJZFFSBZ", false, true, ok, "2", true, R::False, "驳回失败!服务拒绝",
         "SQ.MoneyUnitCode SQ.BH"},
        {"reject without bill", T::motBH, 2, "ZJZFFSBZ", false, false, ok, "2", false, R::False},
        {"may report to finance", T::motZJZFCanSBCZ, 1, "ZJZFSQHZ", false, true, F("01"), "2", false, R::True},
        {"reported to finance", T::motZJZFCanSBCZ, 1, "ZJZFSQHZ", false, true, F("06"), "2", false, R::False,
         "汇总单已上报财政，不能重复上报！"},
        {"approved by finance", T::motZJZFCanSBCZ, 1, "ZJZFSQHZ", false, true, F("07"), "2", false, R::False,
         "汇总单已上报财政，不能重复上报！"},
        {"report all", T::motShbAll, 3, "ZJZFSQBZ", false, true, ok, "2", false, R::Keep, "申请上报成功！",
         "SQ.MoneyUnitCode SQ.SHBAll HZ.FSQYZT"},
        {"report all, nothing to report", T::motShbAll, 3, "ZJZFSQBZ", false, true, ok, "2", true, R::Keep,
         "没有可以上报的申请单！", "SQ.MoneyUnitCode SQ.SHBAll HZ.FSQYZT"},
        {"undo summary without bill", T::motZJZFCXHZ, 1, "ZJZFSQHZ", false, false, ok, "2", false, R::False,
         "请选择一张汇总单！"},
        {"undo summary at finance", T::motZJZFCXHZ, 1, "ZJZFSQHZ", false, true, F("06"), "2", false, R::False,
         "汇总单已上报财政,不能撤消汇总！"},
        {"undo summary", T::motZJZFCXHZ, 1, "ZJZFSQHZ", false, true, F("01"), "2", false, R::True,
         "汇总单撤消成功！", "HZ.CXHZ"},
        {"undo summary failing", T::motZJZFCXHZ, 1, "ZJZFSQHZ", false, true, F("01"), "2", true, R::False,
         "汇兑单撤消失败！", "HZ.CXHZ"},
        {"report to finance", T::motZJZFSBCZ, 1, "ZJZFSQHZ", false, true, F("01"), "2", false, R::True, "",
         "SQ.MoneyUnitCode HZ.SBCZ", 1, "111110"},
        {"report to finance failing", T::motZJZFSBCZ, 1, "ZJZFSQHZ", false, true, F("01"), "2", true, R::False,
         "上报财政失败！", "HZ.SBCZ", -1, "000000"},
        {"may reject", T::motZJZFBHCheck, 2, "ZJZFFSBZ", false, true, F("02"), "2", false, R::True, "", "HZ.FSQYZT"},
        {"reject summarised, review on", T::motZJZFBHCheck, 2, "ZJZFFSBZ", true, true, F("02", "1", "Y", "Y"), "2",
         false, R::False, "申请已汇总,不能驳回！", "HZ.FSQYZT"},
        {"reject summarised, review off", T::motZJZFBHCheck, 2, "ZJZFFSBZ", false, true, F("02", "1", "Y", "Y"),
         "2", false, R::False, "申请已汇总,不能驳回！", "HZ.FSQYZT"},
        {"reject sent to review", T::motZJZFBHCheck, 2, "ZJZFFSBZ", true, true, F("02", "2"), "2", false, R::False,
         "申请已送审或已上报,不能驳回！", "HZ.FSQYZT"},
        {"reject reported", T::motZJZFBHCheck, 2, "ZJZFFSBZ", false, true, F("01"), "2", false, R::False,
         "申请已上报,不能驳回！", "HZ.FSQYZT"},
        {"withdraw from finance approved", T::motZJZFCXSBCZ, 1, "ZJZFSQHZ", false, true, F("07"), "2", false,
         R::False, "汇总单置批复数,不能撤消上报财政!"},
        {"withdraw from finance receipts", T::motZJZFCXSBCZ, 1, "ZJZFSQHZ", false, true, F("08"), "2", false,
         R::False, "汇总单置批复数,不能撤消上报财政!"},
        {"withdraw from finance", T::motZJZFCXSBCZ, 1, "ZJZFSQHZ", false, true, F("06"), "2", false, R::True, "",
         "SQ.MoneyUnitCode HZ.CXSBCZ", 2},
        {"withdraw from finance failing", T::motZJZFCXSBCZ, 1, "ZJZFSQHZ", false, true, F("06"), "2", true,
         R::False, "撤消上报财政失败！", "HZ.CXSBCZ"},
        {"undo check sent", T::motZJZFCXSH, 2, "ZJZFFSBZ", false, true, F("02", "2"), "2", false, R::Keep,
         "申请已送审，不能撤消审核！", "", -1, "000000"},
        {"undo check", T::motZJZFCXSH, 2, "ZJZFFSBZ", false, true, F("02"), "2", false, R::True, "", "", 1,
         "110111"},
        {"withdraw review reviewed", T::motZJZFCXSS, 3, "ZJZFSQBZ", true, true, ok, "3", false, R::Keep,
         "这张直接支付申请已复审,不能撤消送审!", "QT.GetFSZT"},
        {"withdraw review returned", T::motZJZFCXSS, 3, "ZJZFSQBZ", true, true, ok, "4", false, R::Keep,
         "这张直接支付申请已复审,不能撤消送审!", "QT.GetFSZT"},
        {"withdraw review", T::motZJZFCXSS, 3, "ZJZFSQBZ", true, true, ok, "2", false, R::Keep, "撤消送审成功！",
         "SQ.MoneyUnitCode QT.GetFSZT QT.CXSS"},
        {"withdraw review failing", T::motZJZFCXSS, 3, "ZJZFSQBZ", true, true, ok, "2", true, R::Keep,
         "撤消送审失败！", "SQ.MoneyUnitCode QT.GetFSZT QT.CXSS"},
        {"to summary not reviewed", T::motZJZFZHZ, 2, "ZJZFFSBZ", true, true, F("02", "2"), "2", false, R::False,
         "这张直接支付申请未复审通过,不能转汇总!", "HZ.FSQYZT"},
        {"to summary unchecked", T::motZJZFZHZ, 2, "ZJZFFSBZ", false, true, F("02", "1", "N"), "2", false, R::False,
         "这张直接支付申请未审核通过,不能转汇总!", "HZ.FSQYZT"},
        {"to summary", T::motZJZFZHZ, 2, "ZJZFFSBZ", true, true, F("02", "3"), "2", false, R::True, "转汇总成功！",
         "HZ.FSQYZT QT.ZHZ"},
        {"to summary failing", T::motZJZFZHZ, 2, "ZJZFFSBZ", false, true, F("02"), "2", true, R::False,
         "转汇总失败！", "HZ.FSQYZT QT.ZHZ"},
        {"to approval", T::motZJZFZHD, 2, "ZJZFFSBZ", false, true, F("02"), "2", false, R::True, "转核定成功！",
         "QT.ZHD"},
        {"to approval failing", T::motZJZFZHD, 2, "ZJZFFSBZ", false, true, F("02"), "2", true, R::False,
         "转核定失败！", "QT.ZHD"},
        {"to approval without bill", T::motZJZFZHD, 2, "ZJZFFSBZ", false, false, F("02")},
    };
    for (const OpCase& c : cases) {
        // A code that leaves OpResult is run after both answers.
        std::vector<bool> priors;
        // A row with a definite result starts from the opposite answer: expecting false starts
        // from true and the reverse, so an operation that forgets to set the result fails. A row
        // that keeps the answer needs both starts, because a single run could not tell leaving
        // true alone from writing true.
        if (c.Result == R::Keep) priors = {true, false};
        else priors = {c.Result == R::False};
        for (bool prior : priors) {
            SCOPED_TRACE(std::string(c.Name) + (prior ? " (after true)" : " (after false)"));
            ClearStore();
            fail = false;
            reviewOn = c.ReviewOn;
            serverF = c.ServerF;
            // A summary belongs to the top unit, so its head is stored there. The other rows use
            // an application of the entry unit.
            StoreHead(10, "SQ001", c.Login == 1 ? 1 : 3, c.Head);
            // The line carries SQ001 both as application and as summary number, so it is loaded on
            // the application screens and on the summary screen alike, and one stored line serves
            // the whole table.
            StoreLine(1, "SQ001", LineFacts(), "SQ001");
            LoginAs(c.Login);
            Begin(c.Screen);
            if (c.Bill) Open(10);
            // Set only now, because opening the bill must succeed before the operation can fail.
            fail = c.Fail;
            Svc().ClearCalls();
            if (*c.Ask) session.User().ExpectAsk(c.Ask, true);
            if (*c.Message) session.User().ExpectHint(c.Message);
            Flt().OpResult = prior;
            // A marker value that none of the rows expects, so a 1 or 2 found afterwards was
            // written by the operation.
            Flt().EditState = 77;
            Op(c.Op);
            session.User().Verify();
            // For a kept result the expectation is the prior answer itself, otherwise the fixed
            // one of the row.
            const bool expected = c.Result == R::Keep ? prior : c.Result == R::True;
            EXPECT_EQ(Flt().OpResult, expected);
            EXPECT_EQ(Requests(), c.Requests);
            if (c.EditState >= 0) {
                EXPECT_EQ(Flt().EditState, c.EditState);
            }
            if (c.Locks) {
                EXPECT_EQ(Locks(), c.Locks);
            }
        }
    }
}

// ---- a new application, numbering and the save -------------------------------------------------------

TEST_F(ZJZFSQModelTest, NewApplicationOfAnEntryUnit) {
    LoginAs(3);
    Begin("ZJZFSQBZ");
    EXPECT_EQ(Model().EditStateValue(), 2);  // an entry unit browses from the start
    // Name and year come from the filter and the month from the login date; together they make the
    // title checked below.
    Flt().OrgName = "基层单位";
    Flt().Year = "2025";
    Op(TModelOpType::motNew);
    EXPECT_EQ(Flt().EditState, 1);
    // The number is drawn at the save, not when the application is created.
    EXPECT_FALSE(Model().Numbered());
    EXPECT_EQ(Head("MC"), "基层单位2025年6月直接支付申请");
    EXPECT_EQ(Head("DWID"), "3");
    EXPECT_EQ(Head("OrgName"), "基层单位");
    EXPECT_EQ(Head("DWYQM"), "YQ001001001");
    EXPECT_EQ(Head("ND") + "/" + Head("YF"), "2025/6");
    EXPECT_EQ(Head("SH_BZ") + Head("YHZ_BZ") + Head("HZ_BZ") + Head("FSZT_DM"), "NNN1");
    // The service's state 3 replaces the default "04".
    EXPECT_EQ(Head("DZZT_DM") + Head("DZZT_MC"), "03编辑");
    EXPECT_EQ(Head("ZJXZDM") + Head("ZJXZMC"), "11一般预算");
    EXPECT_EQ(Head("JEDW"), "元");
    EXPECT_EQ(Svc().LastSent<TZJZFSQJob>(jm_ZJZFSQ_StateCode).Data.OrgID, 3);
    EXPECT_EQ(Svc().LastSent<TZJZFSQJob>(jm_ZJZFSQ_MoneyUnitCode).Data.MKBS, "zjzfglCen");
    // The column's options are bits, so the hidden mark is tested with a mask and other options do
    // not disturb the result.
    EXPECT_NE(Model().GetDetailCtrlColumnSets().FindColumnSet("ZGDWYJ_DM")->Options() & ccoHidden, 0u);

    // A summarising unit keeps its default state and sees the opinion column.
    LoginAs(2);
    Begin("ZJZFSQBZ");
    // Zero where the entry unit has 2: the summarising unit does not start in browsing.
    EXPECT_EQ(Model().EditStateValue(), 0);
    Op(TModelOpType::motNew);
    // The fake service would answer level 3 for this unit too, so "04" shows that its answer is
    // not applied to a summarising unit.
    EXPECT_EQ(Head("DZZT_DM"), "04");
    EXPECT_EQ(Model().GetDetailCtrlColumnSets().FindColumnSet("ZGDWYJ_DM")->Options() & ccoHidden, 0u);
}

// The amounts of an application in the money unit and decimals of the
// direct-payment setting (系统配置's row of the module, by its key in StdName
// or MKBS): yuan in two decimals without a row; under 万元 divided by 10000;
// a typed amount cut to the decimals (and multiplied under 万元).
TEST_F(ZJZFSQModelTest, AmountsShowInTheConfiguredDecimals) {
    // Created in this test alone, so the other tests run without the table and thereby with the
    // default unit and decimals.
    session.Database()->ExecScript(CreateTableSql(*FindTreasuryTableByName("JC_JEDWPZ")));
    // The stored amount is 12345.6789 throughout. Display rounds: two decimals give 12,345.68,
    // none give 12,346, and under 万元 1.23456789 becomes 1.2346. Typing cuts: 1.239 is stored as
    // 1.23 and 7.9 as 7, while 1.5 under 万元 becomes 15000. The key is found in either column and
    // in capitals too, and 9 decimals fall back to two.
    struct Case {
        const char* Row;  // "StdName,MKBS,JEDW_BZ,XSWCD"; empty: no row
        const char* Unit;
        const char* Shown;
        const char* Typed;
        const char* Stored;
    } const cases[] = {
        {"", "01", "12,345.68", "1.239", "1.23"},
        {"直接支付管理,zjzfglCen,01,2", "01", "12,345.68", "2.5", "2.5"},
        {"zjzfglCen,,01,0", "01", "12,346", "7.9", "7"},
        {"ZJZFGLCEN,,02,4", "02", "1.2346", "1.5", "15000"},
        {"zjzfglCen,,01,9", "01", "12,345.68", "3", "3"},  // no such decimals: two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Row);
        Exec("delete from jc_jedwpz");
        if (*c.Row) {
            // The row text must give four parts, with an empty one kept for a missing key column,
            // because the insert below takes them by position.
            const auto parts = SplitString(c.Row, ',');
            Exec("insert into jc_jedwpz (RwID, StdName, MKBS, JEDW_BZ, XSWCD) values (1, ?, ?, ?, ?)",
                 {parts[0], parts[1], parts[2], parts[3]});
        }
        moneyUnit = c.Unit;
        ClearStore();
        StoreHead(10, "SQ001", 3, Facts());
        LineFacts line;
        line.SQJE = "12345.6789";
        StoreLine(1, "SQ001", line);
        LoginAs(3);
        Begin("ZJZFSQBZ");
        Open(10);
        EXPECT_EQ(Head("JEDW"), std::string(c.Unit) == "01" ? "元" : "万元");
        auto& lines = Model().GetDetailCtrlColumnSets();
        // A detail column set works on the current line, so the first line is made current before
        // its text is read.
        lines.LocateIndex(0);
        TK8CtrlColumnSet& amount = *lines.FindColumnSet("SQJE");
        EXPECT_EQ(BillFieldText(amount), c.Shown);
        // The rendered bill must show the same text as the column set, so the format is not
        // applied in one place only.
        EXPECT_NE(view->DumpBill().find(c.Shown), std::string::npos);
        // An entry unit opens an application for browsing, so typing has to be preceded by a
        // modify.
        Op(TModelOpType::motModify);
        ASSERT_TRUE(amount.SetValueText(c.Typed));
        // The pattern drops trailing zeros and separators, which lets 15000 and 2.5 be compared as
        // plain text.
        EXPECT_EQ(FormatFloat("0.####", Model().Line(0).FieldByName("SQJE").AsFloat()), c.Stored);
    }
}

TEST_F(ZJZFSQModelTest, LinesAreNumberedAndFilledWhenAddedAndDeleted) {
    LoginAs(3);
    Begin("ZJZFSQBZ");
    Op(TModelOpType::motNew);
    for (int i = 0; i < 3; ++i) Op(TModelOpType::motAddRow);
    ASSERT_EQ(Model().LineCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(LineText(i, "MXBH"), std::to_string(i + 1));
        EXPECT_EQ(LineText(i, "ND"), "2025");
        EXPECT_EQ(LineText(i, "HDQRZT_DM"), "01");
        EXPECT_EQ(LineText(i, "YSDWID"), "3");
    }
    // Deletes the first of the three lines. The remaining two held numbers 2 and 3 and are
    // expected to become 1 and 2, so numbers stay without a gap.
    Model().GetDetailCtrlColumnSets().LocateIndex(0);
    Op(TModelOpType::motDelRow);
    ASSERT_EQ(Model().LineCount(), 2);
    EXPECT_EQ(LineText(0, "MXBH") + LineText(1, "MXBH"), "12");
    // Inverting the selection marks every line, twice clears them again.
    Op(TModelOpType::motZJZFFZXZ);
    EXPECT_EQ(LineText(0, "Select") + LineText(1, "Select"), "TrueTrue");
    // Makes the two lines differ before the next inversion. The expected False and True show that
    // each line is turned over by itself instead of all getting one common value.
    Model().Line(1).FieldByName("Select").SetAsVariant(Variant(false));
    Op(TModelOpType::motZJZFFZXZ);
    EXPECT_EQ(LineText(0, "Select") + LineText(1, "Select"), "FalseTrue");
}

TEST_F(ZJZFSQModelTest, SaveNumbersTheApplicationAndEveryLine) {
    // The serial number is the year, the month in two digits and the number filled up to five
    // digits: 2025, 06 and 00007 for number 7 in month 6. The last case shows that a longer number
    // is not cut: 1234567 is appended whole.
    struct Case {
        const char* Number;
        const char* Month;
        const char* XLH;
    } const cases[] = {{"7", "6", "20250600007"}, {"12345", "12", "20251212345"}, {"1234567", "6", "2025061234567"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Number);
        ClearStore();
        number = c.Number;
        LoginAs(3);
        Begin("ZJZFSQBZ");
        Op(TModelOpType::motNew);
        // Set after the new application has filled in its own month, which it would otherwise
        // overwrite.
        Model().SetHead("YF", Variant(std::string(c.Month)));
        Op(TModelOpType::motAddRow);
        Op(TModelOpType::motAddRow);
        session.User().ExpectHint("保存成功！");
        Flt().OpResult = false;
        Op(TModelOpType::motSave);
        session.User().Verify();
        EXPECT_TRUE(Flt().OpResult);
        EXPECT_EQ(Flt().EditState, 2);
        EXPECT_TRUE(Model().GetState() == bmsBrowsing);
        // Read without a condition, which works because the table was emptied and holds just this
        // head.
        EXPECT_EQ(Stored("select XLH from JZZF_ZJZFSQ"), c.XLH);
        EXPECT_EQ(Stored("select SQDBH from JZZF_ZJZFSQ"), c.Number);
        EXPECT_EQ(Stored("select DYYDM from JZZF_ZJZFSQ"), "2");  // no expense type "11"
        // The lines were added before a number existed, so finding both under it shows that the
        // save passes the new number on to them.
        EXPECT_EQ(Stored("select count(*) from JZZF_ZJZFSQMX where SQDBH = '" + std::string(c.Number) + "'"), "2");
        // Reloaded by its number: both lines again.
        EXPECT_EQ(Model().LineCount(), 2);
        const auto& after = Svc().LastSent<TZJZFSQJob>(jm_ZJZFSQ_AfterSave);
        EXPECT_EQ(after.Data.SQBH, c.Number);
        EXPECT_EQ(after.Data.OrgID, 3);
        EXPECT_EQ(after.Data.ND, 2025);
    }
    // Modified and saved again: no new number, and a deleted line leaves the table.
    Svc().ClearCalls();
    // Goes on with the bill of the last case. The result is set to false first, so the assertion
    // after the modify proves that the operation allowed it.
    Flt().OpResult = false;
    Op(TModelOpType::motModify);
    ASSERT_TRUE(Flt().OpResult);
    EXPECT_TRUE(Model().Numbered());
    Model().GetDetailCtrlColumnSets().LocateIndex(0);
    Op(TModelOpType::motDelRow);
    session.User().ExpectHint("保存成功！");
    Op(TModelOpType::motSave);
    session.User().Verify();
    // The application already has a number, and a second request would use up another.
    EXPECT_EQ(Svc().Calls<TZJZFSQJob>(jm_ZJZFSQ_QC), 0);
    EXPECT_EQ(Stored("select count(*) from JZZF_ZJZFSQMX"), "1");
    EXPECT_EQ(Model().LineCount(), 1);
    EXPECT_EQ(LineText(0, "MXBH"), "1");
}

TEST_F(ZJZFSQModelTest, SaveChecksKeepTheBillInEdit) {
    // Month 5 fails because the login is in June, and 13 lies just above the allowed range. The
    // application without lines has a valid month, so the missing lines are the only thing left to
    // refuse. The last month is a character and not digits, and has to end in a message instead of
    // a conversion error.
    struct Case {
        const char* Month;
        int Lines;
        const char* Message;
    } const cases[] = {{"", 1, "申请月份不能为空!"},
                       {"5", 1, "申请月份不能小于当前月份!"},
                       {"13", 1, "申请月份不能大于12!"},
                       {"6", 0, "申请单明细数据不能为空!"},
                       {"六", 1, "申请月份不是有效的月份!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        LoginAs(3);
        Begin("ZJZFSQBZ");
        Op(TModelOpType::motNew);
        Model().SetHead("YF", Variant(std::string(c.Month)));
        for (int i = 0; i < c.Lines; ++i) Op(TModelOpType::motAddRow);
        session.User().ExpectHint(c.Message);
        // Result and edit state are preset to what a successful save would leave. The edit state
        // must go back to 1, while the result is not touched.
        Flt().OpResult = true;
        Flt().EditState = 2;
        Op(TModelOpType::motSave);
        session.User().Verify();
        EXPECT_EQ(Flt().EditState, 1);
        EXPECT_TRUE(Flt().OpResult);  // left as it was
        EXPECT_TRUE(Model().IsEditing());
        // The checks come before the request for a number, so a refused save uses none up.
        EXPECT_EQ(Svc().Calls<TZJZFSQJob>(jm_ZJZFSQ_QC), 0);
    }
    EXPECT_EQ(Stored("select count(*) from JZZF_ZJZFSQ"), "0");
}

TEST_F(ZJZFSQModelTest, SupervisorSaveGoesBackIntoEditing) {
    // The audit mark is "N" because a supervisor opens an application that is already checked
    // without entering edit.
    Facts unchecked = F("02", "1", "N");
    StoreHead(10, "SQ001", 3, unchecked);
    StoreLine(1, "SQ001", LineFacts());
    LoginAs(2);
    Begin("ZJZFSQBZ");
    Open(10);
    // Opening alone has started the edit and set the result. No modify is run in this test.
    ASSERT_TRUE(Flt().OpResult);
    EXPECT_EQ(Flt().EditState, 1);
    EXPECT_EQ(Locks(), "110111");  // the supervisor sets only its own opinion
    Model().Line(0).FieldByName("ZGDWYJ_DM").SetAsVariant(Variant("03"));
    session.User().ExpectHint("保存成功！");
    Op(TModelOpType::motSave);
    session.User().Verify();
    EXPECT_EQ(Stored("select ZGDWYJ_DM from JZZF_ZJZFSQMX"), "03");
    EXPECT_EQ(Stored("select SQDBH from JZZF_ZJZFSQ"), "SQ001");  // a summarising unit numbers nothing
    EXPECT_EQ(Svc().Calls<TZJZFSQJob>(jm_ZJZFSQ_QC), 0);
    EXPECT_TRUE(Flt().OpResult);
    // After the save an entry unit is left in state 2, browsing; the supervisor is back in 1 and
    // can go on.
    EXPECT_EQ(Flt().EditState, 1);
    EXPECT_TRUE(Model().IsEditing());
}

TEST_F(ZJZFSQModelTest, SummarySaveOnlyThroughTheFinanceApproval) {
    // The summary stands at the finance office and has two lines from different applications,
    // joined only by its number in HZDBH. Their amounts of 80 and 20 differ, so a value can be
    // traced to its line.
    StoreHead(10, "HZ001", 1, F("06"));
    LineFacts first, second;
    first.SQJE = "80";
    second.SQJE = "20";
    StoreLine(1, "SQ001", first, "HZ001");
    StoreLine(2, "SQ002", second, "HZ001");
    LoginAs(1);
    Begin("ZJZFSQHZ");
    Open(10);
    ASSERT_EQ(Model().LineCount(), 2);
    EXPECT_EQ(Locks(), "111110");  // the top unit sets the finance approval
    // The plain save is refused by the summary screen.
    session.User().ExpectHint("财政批复失败,请重新点击\"保存\"按钮!");
    // Preset to true, as here the refusal is expected to write false.
    Flt().OpResult = true;
    Op(TModelOpType::motSave);
    session.User().Verify();
    EXPECT_FALSE(Flt().OpResult);
    // Approved amounts need a selected line.
    session.User().ExpectHint("请至少选择一条分录！");
    Op(TModelOpType::motZJZFZPFS);
    session.User().Verify();
    Model().Line(0).FieldByName("Select").SetAsVariant(Variant(true));
    session.User().ExpectHint("置批复数成功！");
    Op(TModelOpType::motZJZFZPFS);
    session.User().Verify();
    // The line's CZBPFJE is 100, so 80 shows that the approved amount is taken from the applied
    // amount SQJE. The unselected line keeps zero.
    EXPECT_EQ(Model().Line(0).FieldByName("CZPFJE").AsCurrency(), Currency::FromInt(80));
    EXPECT_EQ(Model().Line(1).FieldByName("CZPFJE").AsCurrency(), Currency());
    // The finance approval saves: the selected line approved, the other's amount 0.
    Model().Line(1).FieldByName("CZPFJE").SetAsVariant(Variant(5.0));
    session.User().ExpectHint("保存成功！");
    Flt().OpResult = false;
    Op(TModelOpType::motZJZFCZSave);
    session.User().Verify();
    EXPECT_TRUE(Flt().OpResult);
    // The mark for a save by way of the finance approval must not outlast that save, as the plain
    // save on this screen is refused.
    EXPECT_FALSE(Model().FinanceSaving());
    // The two columns are joined because Stored returns a single value, and the cast removes the
    // decimals so that 80 compares as plain text.
    EXPECT_EQ(Stored("select YPF_BZ || '/' || cast(CZPFJE as int) from JZZF_ZJZFSQMX where RWID = 1"), "Y/80");
    // The 5 entered on the unselected line is gone: the save writes 0 there. The mark Y is the one
    // the line was stored with.
    EXPECT_EQ(Stored("select YPF_BZ || '/' || cast(CZPFJE as int) from JZZF_ZJZFSQMX where RWID = 2"), "Y/0");
    const auto& sent = Svc().LastSent<TZJZFHZJob>(jm_ZJZFSQ_AfterCZSave);
    EXPECT_EQ(sent.Data.HZBH, "HZ001");
    // A list ready for use in a query: the application numbers of the selected lines, each in its
    // own quotes. SQ002 is missing because its line was not selected.
    EXPECT_EQ(sent.Data.SQBHs, "'SQ001'");
    EXPECT_TRUE(Model().IsEditing());
    // A line taken off the summary stays its application's.
    Model().GetDetailCtrlColumnSets().LocateIndex(1);
    Op(TModelOpType::motDelRow);
    Model().Line(0).FieldByName("Select").SetAsVariant(Variant(true));
    session.User().ExpectHint("保存成功！");
    Op(TModelOpType::motZJZFCZSave);
    session.User().Verify();
    // The row must still exist. On the application screen a deleted line leaves the table at the
    // save, whereas here it is only detached from the summary.
    EXPECT_EQ(Stored("select count(*) from JZZF_ZJZFSQMX where SQDBH = 'SQ002'"), "1");
    // Without a selected line nothing is saved.
    for (int i = 0; i < Model().LineCount(); ++i) Model().Line(i).FieldByName("Select").SetAsVariant(Variant(false));
    Svc().ClearCalls();
    session.User().ExpectHint("没有选择分录,保存失败！");
    Op(TModelOpType::motZJZFCZSave);
    session.User().Verify();
    // The selection is checked before anything is sent, so the service hears nothing of a refused
    // save.
    EXPECT_EQ(Svc().Calls<TZJZFHZJob>(jm_ZJZFSQ_AfterCZSave), 0);
}

// Both lines are selected and only the second is confirmed, so the refusal has to come from a line
// that is not the first one visited.
TEST_F(ZJZFSQModelTest, ConfirmedLinesRefuseApprovedAmounts) {
    StoreHead(10, "HZ001", 1, F("07"));
    LineFacts open, confirmed;
    open.Select = true;
    confirmed.Select = true;
    confirmed.QRSJ = "2025-06-01";
    StoreLine(1, "SQ001", open, "HZ001");
    StoreLine(2, "SQ002", confirmed, "HZ001");
    LoginAs(1);
    Begin("ZJZFSQHZ");
    Open(10);
    for (TModelOpType op : {TModelOpType::motZJZFZPFS, TModelOpType::motZJZFCZSave}) {
        session.User().ExpectHint("第2行分录已确认,不能置批复数!");
        Op(op);
        session.User().Verify();
    }
    // The first line could have taken an amount, yet it is still zero. The confirmation check
    // covers the selected lines before any of them is changed, so a refusal leaves no half-done
    // bill.
    EXPECT_EQ(Model().Line(0).FieldByName("CZPFJE").AsCurrency(), Currency());
    EXPECT_EQ(Stored("select count(*) from JZZF_ZJZFSQMX where YPF_BZ = 'Y' and CZPFJE > 0"), "0");
}

// ---- bank receipts -----------------------------------------------------------------------------------

TEST_F(ZJZFSQModelTest, ConfirmingEveryLineLeavesTheUnprocessedList) {
    // Confirming sets receipt state "03" and returning sets "02". The bill stays shown only while
    // the unprocessed list still has a line of it, which the case with one selected line of two
    // covers.
    struct Case {
        TModelOpType Op;
        bool SelectBoth;
        const char* State;
        bool ShowBill;
    } const cases[] = {{TModelOpType::motZJZFQRSave, true, "03", false},
                       {TModelOpType::motZJZFQRSave, false, "03", true},
                       {TModelOpType::motZJZFTDSave, true, "02", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ModelOpTypeName(c.Op)) + (c.SelectBoth ? " both" : " one"));
        ClearStore();
        StoreHead(10, "SQ001", 3, F("07"));
        StoreLine(1, "SQ001", LineFacts());
        StoreLine(2, "SQ001", LineFacts());
        LineFacts unapproved;
        unapproved.YPF = "N";
        StoreLine(3, "SQ001", unapproved);  // not on the receipt list
        LoginAs(1);
        Begin("ZJZFHDBZ", "WCL");
        Open(10);
        ASSERT_EQ(Model().LineCount(), 2);
        EXPECT_EQ(Locks(), "111111");
        // Nothing selected: the bill stays shown.
        const bool confirm = c.Op == TModelOpType::motZJZFQRSave;
        // With nothing selected the operation ends with this message and never asks its question.
        session.User().ExpectHint(confirm ? "没有选择分录,不能确认，请选择分录后重新确认！"
                                          : "没有选择分录,不能退单，请选择分录后重新退单！");
        Flt().ShowBill = false;
        Op(c.Op);
        session.User().Verify();
        EXPECT_TRUE(util->IsShow());
        Model().Line(0).FieldByName("Select").SetAsVariant(Variant(true));
        if (c.SelectBoth) Model().Line(1).FieldByName("Select").SetAsVariant(Variant(true));
        // Answered no: nothing changes.
        session.User().ExpectAsk(confirm ? "支付申请将确认,是否继续?" : "支付申请将退单,是否继续?", false);
        Flt().ShowBill = false;
        Op(c.Op);
        session.User().Verify();
        EXPECT_TRUE(util->IsShow());
        // Counts the table, so it includes the unapproved third line that the screen does not
        // show.
        EXPECT_EQ(Stored("select count(*) from JZZF_ZJZFSQMX where HDQRZT_DM = '01'"), "3");
        // Question and message are expected as a sequence: the hint may come only after the answer
        // yes.
        session.User()
            .ExpectAsk(confirm ? "支付申请将确认,是否继续?" : "支付申请将退单,是否继续?", true)
            .ExpectHint(confirm ? "确认成功！" : "退单成功！");
        Flt().OpResult = false;
        Op(c.Op);
        session.User().Verify();
        EXPECT_TRUE(Flt().OpResult);
        EXPECT_EQ(util->IsShow(), c.ShowBill);
        // The head goes on from "07" to "08" even if one of the two lines is still unprocessed.
        EXPECT_EQ(Stored("select DZZT_DM from JZZF_ZJZFSQ"), "08");
        // The confirmation date is the login date, also when the line is returned.
        EXPECT_EQ(Stored("select HDQRZT_DM || ' ' || QRSJ from JZZF_ZJZFSQMX where RWID = 1"),
                  std::string(c.State) + " 2025-06-15");
        // A processed line no longer fits the unprocessed list: two selected leave 0 of 2 lines,
        // one selected leaves 1.
        EXPECT_EQ(Model().LineCount(), c.SelectBoth ? 0 : 1);
        EXPECT_EQ(Model().IsEditing(), c.ShowBill);
    }
}

// ---- state answers and the filters of the dialogs -----------------------------------------------------------

TEST_F(ZJZFSQModelTest, StateQueryAnswersTheHeadFacts) {
    // The answers are independent facts: being returned or rejected counts only at the unit's own
    // level, and being audited follows the mark SH_BZ even for an application that is already
    // above.
    struct Case {
        int Login;
        Facts Head;
        int StateLevel;
        bool Reported;
        bool OwnLevelBack;
        bool Audited;
    };
    Facts returned = F("03", "4");
    returned.ZHZ = "Y";
    Facts rejected = F("03", "1", "N");
    rejected.BH = true;
    // Review state "4" again, but at level 2 seen from level 3. It is reported, so its return no
    // longer counts as one at the own level.
    Facts above = F("02", "4");
    const Case cases[] = {{3, returned, 3, false, true, true},
                          {3, rejected, 3, false, true, false},
                          {3, above, 2, true, false, true},
                          {3, F("03"), 3, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Head.D) + c.Head.F);
        ClearStore();
        StoreHead(10, "SQ001", 3, c.Head);
        LoginAs(c.Login);
        Begin("ZJZFSQBZ");
        Open(10);
        // Preset to true and expected to remain so: a state query must not disturb the result of
        // the last operation.
        Flt().OpResult = true;
        int32_t editState = 0, stateLevel = 0;
        bool reported = false, ownLevelBack = false, audited = false;
        // Placeholders that no stored head contains, so each text found later was filled in by the
        // query.
        std::string reviewState = "x", toSummary = "x";
        util->BillStateQuery(editState, reported, reviewState, ownLevelBack, audited, stateLevel, toSummary);
        EXPECT_TRUE(Flt().OpResult);
        EXPECT_EQ(stateLevel, c.StateLevel);
        EXPECT_EQ(reported, c.Reported);
        EXPECT_EQ(ownLevelBack, c.OwnLevelBack);
        EXPECT_EQ(audited, c.Audited);
        EXPECT_EQ(reviewState, c.Head.F);
        EXPECT_EQ(toSummary, c.Head.ZHZ);
        EXPECT_EQ(editState, 2);
    }
}

TEST_F(ZJZFSQModelTest, BackFilterTellsWhetherTheApplicationMayBeRejected) {
    // Rejection is allowed only for the kind SQBH, and only while the application is neither under
    // review nor summarised. Review state "4" still allows it, even with an earlier rejection. The
    // kind SQTH is refused for the same head that passes in the first row.
    struct Case {
        const char* Kind;
        Facts Head;
        bool CanReject;
    };
    Facts rejected = F("03", "4");
    rejected.BH = true;
    const Case cases[] = {{"SQBH", F("03", "1"), true},
                          {"SQBH", rejected, true},
                          {"SQBH", F("03", "2"), false},
                          {"SQBH", F("03", "1", "Y", "Y"), false},
                          {"SQTH", F("03", "1"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + c.Head.F + c.Head.YHZ);
        ClearStore();
        StoreHead(10, "SQ001", 3, c.Head);
        LoginAs(2);
        Begin("ZJZFFSBZ");
        Open(10);
        TZJZFSQBackFilter back;
        back.BackKind = c.Kind;
        DoFilterObject(back, 5);
        EXPECT_EQ(back.BillNo, "SQ001");
        EXPECT_EQ(back.Rejected, c.Head.BH ? 1 : 0);
        EXPECT_EQ(back.ReviewState, c.Head.F);
        EXPECT_EQ(back.CanReject, c.CanReject);
        // Other modes leave it alone.
        TZJZFSQBackFilter untouched;
        // The filter is handed to every mode but filled only in mode 5, so here its number must
        // stay empty.
        DoFilterObject(untouched, 6);
        EXPECT_EQ(untouched.BillNo, "");
    }
}

TEST_F(ZJZFSQModelTest, OpeningStartsTheEditOfTheScreen) {
    // Whether opening goes straight into edit depends on screen, level and facts together. The
    // same summary screen opens for editing at the top unit with state "07", but not with "01",
    // and not at the summarising unit with "06". On the receipt screen only the unprocessed list
    // is editable, with each examined column locked.
    struct Case {
        const char* Name;
        int Login;
        const char* Screen;
        const char* Receipt;
        Facts Head;
        const char* Locks;  // nullptr: not in edit
    } const cases[] = {
        {"supervisor on the entry screen", 2, "ZJZFSQBZ", "", F("02", "1", "N"), "110111"},
        {"supervisor, already checked", 2, "ZJZFSQBZ", "", F("02", "1", "Y"), nullptr},
        {"entry unit", 3, "ZJZFSQBZ", "", F("03", "1", "N"), nullptr},
        {"top unit, summary at the finance office", 1, "ZJZFSQHZ", "", F("07"), "111110"},
        {"top unit, summary not reported", 1, "ZJZFSQHZ", "", F("01"), nullptr},
        {"summarising unit, summary at the finance office", 2, "ZJZFSQHZ", "", F("06"), nullptr},
        {"receipts unprocessed", 1, "ZJZFHDBZ", "WCL", F("07"), "111111"},
        {"receipts confirmed", 1, "ZJZFHDBZ", "YQR", F("08"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearStore();
        StoreHead(10, "SQ001", 3, c.Head);
        LoginAs(c.Login);
        Begin(c.Screen, c.Receipt);
        Open(10);
        EXPECT_EQ(Model().IsEditing(), c.Locks != nullptr);
        if (c.Locks) {
            EXPECT_EQ(Locks(), c.Locks);
            EXPECT_EQ(Flt().EditState, 1);
            // An opened application already has its number, so a save from this edit must not draw
            // a new one.
            EXPECT_TRUE(Model().Numbered());
        }
    }
}

TEST_F(ZJZFSQModelTest, BillQueryFollowsScreenAndReceiptList) {
    StoreHead(10, "SQ001", 3, F("07"));
    LineFacts confirmed, returned, unapproved;
    confirmed.HDQRZT = "03";
    returned.HDQRZT = "02";
    unapproved.YPF = "N";
    StoreLine(1, "SQ001", LineFacts(), "HZ9");
    StoreLine(2, "SQ001", confirmed);
    StoreLine(3, "SQ001", returned);
    StoreLine(4, "SQ001", unapproved);
    StoreLine(5, "SQ002", LineFacts(), "SQ001");
    struct Case {
        const char* Screen;
        const char* Receipt;
        const char* Lines;
    } const cases[] = {{"ZJZFSQBZ", "", "1234"}, {"ZJZFFSBZ", "", "1234"}, {"ZJZFSQHZ", "", "5"},
                       {"ZJZFHDBZ", "WCL", "1"}, {"ZJZFHDBZ", "YQR", "2"},  {"ZJZFHDBZ", "YTD", "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Screen) + c.Receipt);
        LoginAs(2);
        Begin(c.Screen, c.Receipt);
        Open(10);
        std::string lines;
        // Joining the row IDs works as a compact list because each has one digit. It also fixes
        // the order in which the lines are loaded.
        for (int i = 0; i < Model().LineCount(); ++i) lines += LineText(i, "RWID");
        EXPECT_EQ(lines, c.Lines);
    }
}

TEST_F(ZJZFSQModelTest, ReviewFunctionResetsTheBillAndPrintPrintsIt) {
    StoreHead(10, "SQ001", 3, F("03"));
    LoginAs(2);
    Begin("ZJZFFSBZ");
    Open(10);
    Op(TModelOpType::motPrint);
    EXPECT_EQ(Model().PrintCount(), 1);
    // This kind of function leaves the opened application in place; the review kind set afterwards
    // clears head and row ID.
    Flt().FuncKind = "ZJZFSQ";
    Op(TModelOpType::motZJZFShow);
    EXPECT_EQ(Head("SQDBH"), "SQ001");
    Flt().FuncKind = "ZJZFFS";
    Op(TModelOpType::motZJZFShow);
    EXPECT_EQ(Head("SQDBH"), "");
    EXPECT_EQ(Model().LoadedRowID(), 0);
    // The month of the query is kept and nothing else happens.
    Svc().ClearCalls();
    // The query only remembers the month for later use, which the empty list of requests confirms.
    Flt().Month = "7";
    Op(TModelOpType::motQuery);
    EXPECT_EQ(Model().QueryMonth(), "7");
    EXPECT_EQ(Requests(), "");
}

// ---- amount lookups and reference lists --------------------------------------------------------------------

class ZJZFSQLookupTest : public ZJZFSQModelTest {
protected:
    // Adds to the base fixture a small budget whose figures can be added up by hand. Subjects,
    // projects, indicators, plans and balances refer to each other by the numbers KM, P, ZB and JH
    // and not by row ID. The figures of the indicators differ, so a wrong one in a sum is noticed.
    ZJZFSQLookupTest() {
        Exec("update Sys_OrgUnit set OrgGuid = 'G3' where RwID = 3");
        Exec("insert into JC_YSKM (RwID, StdCode, StdName, YSKMBH, ND) values (1, '2010101', '行政运行', 'KM1', '2025')");
        Exec("insert into JC_YSKM (RwID, StdCode, StdName, YSKMBH, ND) values (2, '2010102', '一般行政', 'KM2', '2025')");
        Exec("insert into JC_YSKM (RwID, StdCode, StdName, YSKMBH, ND) values (3, '2010103', '机关服务', 'KM3', '2025')");
        Exec("insert into JC_ZFXM (RwID, StdCode, StdName, XMBH, ND) values (1, 'XM01', '办公楼维修', 'P1', '2025')");
        // The only project of another year. The service will list it, so its absence from the
        // offer is due to the year.
        Exec("insert into JC_ZFXM (RwID, StdCode, StdName, XMBH, ND) values (2, 'XM02', '旧项目', 'P2', '2024')");
        Exec("insert into JC_ZFXM (RwID, StdCode, StdName, XMBH, ND) values (3, 'XM03', '设备购置', 'P3', '2025')");
        // Subject 2010101 has two indicators without project; 2010102 one; 2010103 none.
        Exec("insert into JC_YSZB (RwID, StdCode, StdName, YSZBBH, YSKMBH, ND) values (1, 'ZB1', '指标一', 'ZB1', 'KM1', '2025')");
        Exec("insert into JC_YSZB (RwID, StdCode, StdName, YSZBBH, YSKMBH, ND) values (2, 'ZB2', '指标二', 'ZB2', 'KM1', '2025')");
        Exec("insert into JC_YSZB (RwID, StdCode, StdName, YSZBBH, YSKMBH, ND) values (3, 'ZB3', '指标三', 'ZB3', 'KM2', '2025')");
        // Shares subject KM2 with ZB3 but belongs to project P1, so it may count only when that
        // project is picked.
        Exec("insert into JC_YSZB (RwID, StdCode, StdName, YSZBBH, YSKMBH, YSXMBH, ND) values (4, 'ZB4', '指标四', 'ZB4', 'KM2', 'P1', '2025')");
        // The plan headers differ in their state: amounts under JH1 count, those under JH2 do not.
        // The 9999 planned under JH2 would spoil any sum it entered.
        Exec("insert into JZZF_YKJHZY (RwID, JHZYBH, JHZT_DM) values (1, 'JH1', '05')");
        Exec("insert into JZZF_YKJHZY (RwID, JHZYBH, JHZT_DM) values (2, 'JH2', '01')");
        Plan(1, "JH1", "ZB1", 1000);
        Plan(2, "JH1", "ZB2", 500);
        Plan(3, "JH1", "ZB3", 300);
        Plan(4, "JH2", "ZB3", 9999);  // a plan not approved
        Plan(5, "JH1", "ZB4", 700);
        Exec("insert into JZZF_QVNZJY (RwID, DWBH, ND, ZFFS_DM, YSZBBH, QVSNJYJE) values (1, 'G3', '2025', '10', 'ZB1', 50)");
        Exec("insert into JZZF_QVNZJY (RwID, DWBH, ND, ZFFS_DM, YSZBBH, QVSNJYJE) values (2, 'G3', '2025', '10', 'ZB3', 25)");
        // Applied: a reported application (state 02 at a unit of level 3), one still at the unit.
        StoreHead(20, "SQ020", 3, F("02"));
        // State "03" at a unit of level 3 has not been reported, so the 1000 applied under it
        // stays out of the sums.
        StoreHead(21, "SQ021", 3, F("03"));
        Applied(21, "SQ020", "ZB1", "120");
        Applied(22, "SQ020", "ZB2", "30");
        Applied(23, "SQ020", "ZB3", "40");
        Applied(24, "SQ021", "ZB3", "1000");  // still at the unit: not counted
        Applied(25, "SQ020", "ZB4", "70");
    }
    void Plan(int id, const char* header, const char* indicator, double amount) {
        Exec("insert into JZZF_XVYKJH (RwID, JHZYBH, DWBH, ND, ZFFS_DM, YSZBBH, SBJE) values (?, ?, 'G3', '2025', '10', ?, ?)",
             {id, std::string(header), std::string(indicator), amount});
    }
    // Only indicator and amount matter for the sums; the rest of the line is the passing default.
    void Applied(int id, const char* no, const char* indicator, const char* amount) {
        LineFacts l;
        l.YSZBBH = indicator;
        l.SQJE = amount;
        StoreLine(id, no, l);
    }
    // Offers the rows of the column's table and picks the one with the code
    // ("": none); answers the codes offered.
    std::vector<std::string> Lookup(TK8CtrlColumnSets& sets, const char* column, const std::string& pick) {
        // Stands in for the selection dialog. All rows of the column's table are offered, the
        // column set narrows them and passes the rest to the callback, and the callback returns
        // the choice. The codes are noted before choosing, so the result shows the narrowed list
        // even if nothing is picked.
        TK8CtrlColumnSet* cs = sets.FindColumnSet(column);
        std::vector<TK8CacheItem*> offered;
        auto& rows = session.Context().GetBaseDataProvider(cs->RefTableID()).Rows();
        for (int i = 0; i < rows.Count(); ++i) offered.push_back(&rows.ItemAs<TK8CacheItem>(i));
        std::vector<std::string> codes;
        sets.QueryRefData(*cs, offered, [&](const std::vector<TK8CacheItem*>& kept) {
            std::vector<TK8CacheItem*> picked;
            for (auto* r : kept) {
                codes.push_back(r->FieldByName("StdCode").AsString());
                // An empty choice matches no code, so the callback returns an empty list, as when
                // a person closes the dialog without choosing.
                if (codes.back() == pick) picked.push_back(r);
            }
            return picked;
        });
        return codes;
    }
    void NewLine(const char* expenseType) {
        LoginAs(3);
        Begin("ZJZFSQBZ");
        Op(TModelOpType::motNew);
        // The expense type is in the head before the line is added. It decides later which
        // indicators count: "12" is used for project expenditure, "11" for the cases without a
        // project.
        Model().SetHead("ZCLX_DM", Variant(std::string(expenseType)));
        Op(TModelOpType::motAddRow);
    }
    std::string Amounts() {
        // The order is available amount, already applied, remaining; the third is the first less
        // the second, as in 1550/150/1400.
        return LineText(0, "QLYSJE") + "/" + LineText(0, "LJSBJE") + "/" + LineText(0, "SYKBJE");
    }
};

TEST_F(ZJZFSQLookupTest, SubjectPickFillsTheThreeAmounts) {
    struct Case {
        const char* Subject;
        // For two indicators the plan is 1000 + 500 and the balance 50, together 1550, less 150
        // applied. For the single one it is 300 + 25 = 325, less 40, leaving 285. The 9999 and the
        // 1000 stored beside them are absent from both.
        const char* Amounts;
    } const cases[] = {
        // Two indicators: plan 1000 + 500, balance 50, applied 120 + 30.
        {"2010101", "1550/150/1400"},
        // One indicator without project (the project indicator ZB4 does not count).
        {"2010102", "325/40/285"},
        // No indicator at all.
        {"2010103", "0/0/0"},
    };
    // Without this list the subjects would not be offered at all, since a column offers only codes
    // that the service names.
    Svc().Answer<TZJZFHZJob>(jm_ZJZFSQ_YSKM, [](TZJZFHZJob& job) {
        job.Data.IsSucceed = true;
        TQELRecordSet& rs = job.AddRecordSet();
        rs.AddField("StdCode", dtString, 20);
        for (const char* c : {"2010101", "2010102", "2010103"}) rs.AppendRow(std::vector<Variant>{Variant(std::string(c))});
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Subject);
        NewLine("11");
        Lookup(Model().GetDetailCtrlColumnSets(), "YSKMBM", c.Subject);
        EXPECT_EQ(LineText(0, "YSKMBM"), c.Subject);
        EXPECT_EQ(Amounts(), c.Amounts);
    }
}

TEST_F(ZJZFSQLookupTest, ProjectPickOfProjectExpenditureCountsItsIndicator) {
    Svc().Answer<TZJZFHZJob>(jm_ZJZFSQ_YSXM, [](TZJZFHZJob& job) {
        job.Data.IsSucceed = true;
        TQELRecordSet& rs = job.AddRecordSet();
        rs.AddField("StdCode", dtString, 20);
        for (const char* c : {"XM01", "XM02"}) rs.AppendRow(std::vector<Variant>{Variant(std::string(c))});
    });
    NewLine("12");
    // Written straight into the field, so no amounts have been computed yet and those checked
    // below come from picking the project.
    Model().Line(0).FieldByName("YSKMBM").SetAsVariant(Variant("2010102"));
    // Offered: listed by the service and of the login year.
    EXPECT_EQ(Lookup(Model().GetDetailCtrlColumnSets(), "XMBH", "XM01"), std::vector<std::string>{"XM01"});
    const auto& sent = Svc().LastSent<TZJZFHZJob>(jm_ZJZFSQ_YSXM);
    EXPECT_EQ(sent.Data.YSKMBM, "2010102");
    EXPECT_EQ(sent.Data.ZJXZ, "11");
    EXPECT_EQ(sent.Data.OrgID, 3);
    EXPECT_EQ(sent.Data.ND, 2025);
    // The model keeps the service's list as it came, including XM02. The year is applied only when
    // the rows are offered, and XM03, though of the right year, is missing because it was not
    // listed.
    EXPECT_EQ(Model().ProjectCodes(), (std::vector<std::string>{"XM01", "XM02"}));
    EXPECT_EQ(LineText(0, "XMBH"), "XM01");
    // The figures of ZB4 alone: plan 700 without a balance, 70 applied, 630 left. ZB3 has the same
    // subject but no project and stays out.
    EXPECT_EQ(Amounts(), "700/70/630");
}

TEST_F(ZJZFSQLookupTest, ReferenceListsOfferWhatTheServiceLists) {
    Svc().Answer<TZJZFHZJob>(jm_ZJZFSQ_YSKM, [](TZJZFHZJob& job) {
        job.Data.IsSucceed = true;
        TQELRecordSet& rs = job.AddRecordSet();
        rs.AddField("StdCode", dtString, 20);
        rs.AppendRow(std::vector<Variant>{Variant(std::string("2010102"))});
    });
    NewLine("11");
    // Started from the name column this time: it offers by the same list as the code column.
    EXPECT_EQ(Lookup(Model().GetDetailCtrlColumnSets(), "YSKMMC", ""), std::vector<std::string>{"2010102"});
    const auto& sent = Svc().LastSent<TZJZFHZJob>(jm_ZJZFSQ_YSKM);
    EXPECT_EQ(sent.Data.ZCLX, "11");
    EXPECT_EQ(sent.Data.ZJXZ, "11");
    // Three empty amounts around two separators: narrowing the list must not read any sums before
    // something is chosen.
    EXPECT_EQ(Amounts(), "//");  // nothing picked, nothing read
    // A failed list offers nothing.
    Svc().Fail<TZJZFHZJob>(jm_ZJZFSQ_YSKM, "服务不可用");
    // A failed request must not fall back to the complete table, or subjects outside the list
    // could be chosen.
    EXPECT_TRUE(Lookup(Model().GetDetailCtrlColumnSets(), "YSKMBM", "").empty());
    // Fund natures: only the general and the fund budget.
    Exec("insert into JC_ZJXZ (RwID, StdCode, StdName) values (1, '11', '一般预算')");
    Exec("insert into JC_ZJXZ (RwID, StdCode, StdName) values (2, '12', '基金')");
    Exec("insert into JC_ZJXZ (RwID, StdCode, StdName) values (3, '13', '专户')");
    // Here the restriction is in the model and not in a service list: code 13 is in the table and
    // is still left out.
    EXPECT_EQ(Lookup(Model().GetMasterCtrlColumnSets(), "ZJXZDM", ""), (std::vector<std::string>{"11", "12"}));
}

}  // namespace

}  // namespace test_zjzfsq_model
