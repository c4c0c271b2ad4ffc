// The direct-payment application model on the bill store of the embedded
// database, with a fake treasury service and the scripted user, driven by
// operation codes as the direct-payment screens drive it.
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
#include "K8_Util_ZJZFSQModel.h"
#include "K8_job_ZJZFSQ.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/local/billstoreservice.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

using namespace platform;
using namespace treasury_jobs;
using namespace treasury_models;

namespace {

// An empty filter participant. It gives the model a host object to be created with, and it is
// registered and unregistered by the fixture around the life of that model.
class THost : public TQELFilterParticipant {};

// The head facts of a stored application.
struct Facts {
    // The default is the level of unit 3, so an application stored with no changes stands at the
    // entry unit and has not been reported yet.
    const char* D = "03";    // DZZT_DM
    const char* F = "1";     // FSZT_DM
    const char* SH = "Y";    // SH_BZ
    const char* YHZ = "N";   // YHZ_BZ
    // A bool here, unlike the Y/N texts around it, because StoreHead writes this column as 1 or 0.
    bool BH = false;         // BH_BZ
    const char* ZHZ = "N";   // ZHZ_BZ
};

// The defaults describe a line that passes the check before reporting: the amount is not zero and
// equals the approved 100, an indicator is named and both opinions are 01. A case changes one
// field, so a failure can only come from that field.
struct LineFacts {
    const char* SQJE = "100";
    const char* CZBPFJE = "100";
    const char* YSZBBH = "ZB1";
    const char* CZBYJ = "01";
    const char* ZGDWYJ = "01";
    const char* HDQRZT = "01";
    const char* YPF = "Y";
    const char* QRSJ = "";
    bool Select = false;
};

// Short names of the methods, in job and method order.
const char* const kSQ[] = {"QC", "RWID", "StateCode", "MoneyUnitCode", "Check", "ReCheck", "SHB", "AfterSave",
                           "CheckBillInfo", "BillReturn", "BillCheckPass", "BillInfo", "BH", "SHBAll",
                           "HandleDelete"};
// Requests casts an index of this list to the method enum, so the position of a name is its method
// number. FSQYZT at index 11 must be method 11. A method inserted in the enum needs its name at
// the same place here and a higher loop limit in Requests.
const char* const kHZ[] = {"LoadZCLX", "LoadZJXZ", "HZList", "HZ", "HZDHQuery", "CXHZ", "SBCZ",
                           "AfterCZSave", "HDQRBillInfo", "YSKM", "YSXM", "FSQYZT", "SQDBillInfo", "CXSBCZ"};
// The same rule of position holds here, with five names for the five methods counted in Requests.
const char* const kQT[] = {"GetFSZT", "CXSS", "ZHZBillInfo", "ZHZ", "ZHD"};

class ZJZFSQModelTest : public ::testing::Test {
protected:
    // Builds everything a model needs before the first one is created: the configuration table,
    // the units, the starting level, the bill store, the saved bill format and the service
    // answers. No model exists yet at the end; Model() creates it once a case has logged in.
    ZJZFSQModelTest() {
        auto& db = *session.Database();
        db.ExecScript(CreateTableSql(*FindTreasuryTableByName("JC_XTPZ")));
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
        // "insert or replace" lets the rows stand in for units already stored under the same key.
        // LEVEL is quoted because it is written here as a column name and not as a word of SQL.
        for (const auto& u : units)
            db.Execute("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid, yqm) values "
                       "(?, ?, ?, ?, ?, ?)",
                       {u.id, std::string(u.code), std::string(u.name), u.level, std::string(u.guid),
                        std::string("YQ") + u.code});
        // The value 3 is the starting level of the general budget, which makes unit 3, at level 3,
        // the entry unit.
        db.Execute("insert into jc_xtpz (RwID, StdCode, StdName, PZCS) values (1, 'YBYSORGLEVEL', '一般预算', '3')");
        session.Local().Install<TK8BillStoreService>();
        host.RegisterObjFilter(nullptr);
        format.StdCode = "01";
        format.BillName = "直接支付申请";
        format.ModelID = TZJZFSQModel::K8ModelID;
        format.ModelClassID = TZJZFSQModel::K8ClassID;
        format.MasterTableID = tbl_JZZF_ZJZFSQ;
        format.DetialTableID = tbl_JZZF_ZJZFSQMX;
        format.TableRelation = 1;
        // Saved after all its fields are set. StoreHead later writes format.RwID into BillTag,
        // which ties the stored heads to this format.
        SaveBillFormat(format);
        AnswerService();
    }
    // The view goes first because its model was created with pointers to host and format. Only
    // then is the host taken out of the filter chain.
    ~ZJZFSQModelTest() override {
        view.reset();
        host.UnregisterObjFilter();
        GetFrameMgr().CloseAll();
    }

    // Returns a reference to one shared fake, so the answers set here, the call counts and the
    // last request sent all belong to the same object.
    TFakeService& Svc() { return session.Service(0x13210001); }

    // The service as the cases set it: every request succeeds unless fail
    // is set; the review step, the review state, the progress check and the
    // unit's application are answered from the fields below.
    void AnswerService() {
        // The general answers are set for whole job types, and the single methods below then get
        // answers of their own. The lambdas capture this, so a case can change fail, fits or
        // serverF after the constructor and the next request sees the new value.
        Svc().AnswerAll<TZJZFSQJob>([this](TZJZFSQJob& job) {
            job.Data.IsSucceed = !fail;
            // This text reaches the user in the row "pass review failing". Other failing rows,
            // such as "return failing", expect a message of the model's own instead.
            if (fail) job.Data.ErrMsg = "服务拒绝";
        });
        Svc().AnswerAll<TZJZFHZJob>([this](TZJZFHZJob& job) { job.Data.IsSucceed = !fail; });
        Svc().AnswerAll<TZJZFQTJob>([this](TZJZFQTJob& job) { job.Data.IsSucceed = !fail; });
        // Does not look at fail, so in a failing case the unit code is still answered and the
        // model gets as far as the request whose failure is being tested.
        Svc().Answer<TZJZFSQJob>(jm_ZJZFSQ_MoneyUnitCode, [](TZJZFSQJob& job) {
            job.Data.IsSucceed = true;
            job.Data.JEDWDM = "01";
        });
        // Two results are kept apart: the request itself succeeds, while IsFitJD says whether the
        // amounts fit the progress. With fits off the service has answered, and the answer is no.
        Svc().Answer<TZJZFSQJob>(jm_ZJJFSQ_Check, [this](TZJZFSQJob& job) {
            job.Data.IsSucceed = true;
            job.Data.IsFitJD = fits ? 1 : 0;
        });
        // With unitBill at 0 the request fails and gives no bill, which stands for a unit that has
        // no application. A positive value would be handed back as the bill's id in state 03.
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
        Svc().Answer<TZJZFSQJob>(jm_ZJZFSQ_StateCode, [](TZJZFSQJob& job) {
            job.Data.IsSucceed = true;
            job.Data.OrgLevel = 3;
        });
        // The success flag is itself the answer: it succeeds when review is switched on and fails
        // when it is off. It therefore follows reviewOn and not fail.
        Svc().Answer<TZJZFHZJob>(jm_ZJZFSQ_FSQYZT, [this](TZJZFHZJob& job) { job.Data.IsSucceed = reviewOn; });
        // The review state comes back as a record set of one row and one column. It is separate
        // from FSZT_DM in the stored head, so a case can let the server differ from the local
        // copy: "return withdrawn" stores 1 while the server says 3.
        Svc().Answer<TZJZFQTJob>(jm_ZJZFSQ_GetFSZT, [this](TZJZFQTJob& job) {
            job.Data.IsSucceed = true;
            TQELRecordSet& rs = job.AddRecordSet();
            rs.AddField("FSZT_DM", dtString, 10);
            rs.AppendRow(std::vector<Variant>{Variant(std::string(serverF))});
        });
    }

    // The requests sent since the last ClearCalls, as "SQ.Check HZ.FSQYZT".
    std::string Requests() {
        std::string out;
        auto add = [&](const char* prefix, const char* name, int n) {
            // A method called twice is named twice, so a repeated request changes the text and
            // fails the comparison.
            for (int i = 0; i < n; ++i) out += (out.empty() ? "" : " ") + std::string(prefix) + "." + name;
        };
        // The names come out by job and method number and not by time. "SQ.RWID SQ.HandleDelete
        // HZ.FSQYZT" therefore says which requests were sent and how often, but nothing about
        // whether FSQYZT was asked first.
        for (int m = 0; m < 15; ++m) add("SQ", kSQ[m], Svc().Calls<TZJZFSQJob>(TJobMethodZJZFSQ(m)));
        for (int m = 0; m < 14; ++m) add("HZ", kHZ[m], Svc().Calls<TZJZFHZJob>(TJobMethodZJZFHZ(m)));
        for (int m = 0; m < 5; ++m) add("QT", kQT[m], Svc().Calls<TZJZFQTJob>(TJobMethodZJZFQT(m)));
        return out;
    }

    // Writes straight to the database, past the model, so a case can store states the model itself
    // might refuse to produce.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {}) {
        session.Database()->Execute(sql, params);
    }
    std::string Stored(const std::string& sql) {
        Variant v = session.Context().OpenValue(sql);
        return v.IsNull() ? std::string() : v.AsString();
    }

    void StoreHead(int id, const std::string& no, int unit, const Facts& f, const char* hzdbh = "") {
        (void)hzdbh;
        // The caption DZZT_MC is stored as 原样, a text that none of the caption rules gives.
        // Reading it back after opening shows that no rule applied. HZ_BZ is fixed to N, and the
        // year and month match the login date of LoginAs.
        Exec("insert into JZZF_ZJZFSQ (RWID, BillTag, SQDBH, DWID, ND, YF, ZCLX_DM, DZZT_DM, DZZT_MC, FSZT_DM, SH_BZ, "
             "YHZ_BZ, HZ_BZ, BH_BZ, ZHZ_BZ, MC) values (?, ?, ?, ?, '2025', '6', '11', ?, '原样', ?, ?, ?, 'N', ?, ?, "
             "'申请')",
             {id, format.RwID, no, unit, std::string(f.D), std::string(f.F), std::string(f.SH), std::string(f.YHZ),
              f.BH ? 1 : 0, std::string(f.ZHZ)});
    }
    // The id also serves as MXBH, so lines stored as 1 and 2 keep that order by either number.
    // YSDWID is 3 for all lines, whichever unit logs in, and CZPFJE starts at 0.
    void StoreLine(int id, const std::string& no, const LineFacts& l, const std::string& hzdbh = "") {
        Exec("insert into JZZF_ZJZFSQMX (RWID, MXBH, ND, SQDBH, HZDBH, YSZBBH, SQJE, CZBPFJE, CZPFJE, CZBYJ_DM, "
             "ZGDWYJ_DM, HDQRZT_DM, YPF_BZ, QRSJ, \"Select\", YSDWID) values (?, ?, '2025', ?, ?, ?, ?, ?, 0, ?, ?, ?, "
             "?, ?, ?, 3)",
             {id, id, no, hzdbh, std::string(l.YSZBBH), std::string(l.SQJE), std::string(l.CZBPFJE),
              std::string(l.CZBYJ), std::string(l.ZGDWYJ), std::string(l.HDQRZT), std::string(l.YPF),
              std::string(l.QRSJ), l.Select ? 1 : 0});
    }
    // Table-driven cases store the same ids again on each pass, so both tables have to be emptied
    // before the next head and lines are inserted.
    void ClearStore() {
        Exec("delete from JZZF_ZJZFSQ");
        Exec("delete from JZZF_ZJZFSQMX");
    }

    // A fresh model for the unit logged in at 2025-06-15.
    void LoginAs(int unit) {
        // The old model is dropped before the login, so the next call of Model() builds one under
        // the new unit and date and nothing read for the former unit is carried over.
        view.reset();
        // The filter is shared by all operations. Clearing it removes the bill id, screen and
        // results left by the previous case.
        filter.Assign(TZJZFSQModelOpNotifyFilter());
        session.Login(EncodeDate(2025, 6, 15), unit);
    }
    TZJZFSQModel& Model() {
        // Created on first use, so LoginAs has to come before any call that reaches this point.
        // The cast below relies on the class id, which is the one of TZJZFSQModel.
        if (!view) {
            view = std::make_unique<TBillView>();
            view->SetModel(CreateBillModel(TZJZFSQModel::K8ClassID, &host, &format));
        }
        return static_cast<TZJZFSQModel&>(*view->Model());
    }
    TZJZFSQModelOpNotifyFilter& Op(TModelOpType op) {
        // The operation is sent through the filter chain and not called on the model, so the model
        // has to exist beforehand or nobody would answer.
        Model();
        filter.OpType = op;
        DoFilterObject(filter, 5);
        // This is the fixture's own filter, in which the model leaves its answers. OpResult,
        // EditState and StateLevel can be read from it until the next operation or login.
        return filter;
    }
    void Begin(const char* screen, const char* receipt = "") {
        // Screen and receipt state stay in the filter after this call, so the operations that
        // follow carry them too.
        filter.ScreenKind = screen;
        filter.ReceiptState = receipt;
        Op(TModelOpType::motZJZFBegin);
    }
    void Open(int id) {
        // The bill id also stays set for later operations. A case without a bill must therefore
        // skip Open after LoginAs.
        filter.BillID = id;
        Op(TModelOpType::motZJZFOpen);
    }

    std::string Head(const char* field) { return Model().Head(field); }
    std::string LineText(int i, const char* field) {
        return Model().Line(i).FieldByName(field).AsString();
    }
    // Read-only marks of XLH (head, base lock), SQJE (line, base lock),
    // ZGDWYJ_DM, CZBYJ_DM, CZBPFJE and CZPFJE.
    std::string Locks() {
        std::string out;
        // The result has six characters in the order named above, 1 for read-only. "001000" means
        // only ZGDWYJ_DM is locked, "110111" that only ZGDWYJ_DM is open, and "111110" that only
        // CZPFJE is open.
        out += Model().GetMasterCtrlColumnSets().FindColumnSet("XLH")->ReadOnly() ? '1' : '0';
        for (const char* c : {"SQJE", "ZGDWYJ_DM", "CZBYJ_DM", "CZBPFJE", "CZPFJE"})
            out += Model().GetDetailCtrlColumnSets().FindColumnSet(c)->ReadOnly() ? '1' : '0';
        return out;
    }

    // Declared first and so destroyed last. The host and the format likewise stand before the
    // view, because its model holds their addresses.
    platform::testing::TTestSession session;
    THost host;
    TBillFormat format;
    std::unique_ptr<TBillView> view;
    TZJZFSQModelOpNotifyFilter filter;
    bool fail = false;
    bool reviewOn = false;
    // The defaults from fail to fits describe a service that accepts requests, has review switched
    // off and finds the amounts within the progress.
    bool fits = true;
    int32_t unitBill = 0;
    std::string serverF = "2";
    std::string number = "7";
};

// ---- the caption rule ----------------------------------------------------------------------------

TEST_F(ZJZFSQModelTest, CaptionRuleOverStateReviewRejectionAndLevel) {
    // The rows show which rule wins. States 06 and 07 give the finance captions even with review
    // step 2 or a rejection. A state number below the login level gives 已上报, as 02 does at unit 3.
    // Otherwise steps 2, 3 and 4 name the review, and a rejection counts only at step 1. Unit 4
    // has level -4 and is compared as 4: state 04 is its own level and 03 is already reported.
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
        // Set on rows with other steps as well, to show that the rejection gives way: step 4 with
        // a rejection still reads 退回.
        f.BH = c.Rejected;
        f.SH = "Y";
        StoreHead(10, "SQ001", c.Login, f);
        LoginAs(c.Login);
        Begin("ZJZFFSBZ");
        Open(10);
        EXPECT_EQ(Head("DZZT_MC"), c.Caption);
    }
}

TEST_F(ZJZFSQModelTest, AStateCodeThatIsNoNumberNamesTheApplication) {
    Facts f;
    // The letter makes the code unreadable as a number, while the model needs a number to compare
    // it with the login level.
    f.D = "0A";
    StoreHead(10, "SQ009", 3, f);
    LoginAs(3);
    Begin("ZJZFSQBZ");
    try {
        Open(10);
        // FAIL returns from the test at once, so an opening that wrongly succeeds is reported here
        // and does not reach the handler.
        FAIL() << "opened";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "直接支付申请【SQ009】的状态代码“0A”不是数字，无法判断申请的状态！");
    }
    // The state query names it too instead of answering a conversion error.
    try {
        // Sent on the same model and filter after the failed opening, so the filter still carries
        // bill 10.
        Op(TModelOpType::motQueryBillSate);
        FAIL() << "answered";
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("SQ009"), std::string::npos);
    }
    // Without a bill the state level is 999999.
    LoginAs(3);
    // The new login has cleared both the model and the bill id, which gives the state without a
    // bill.
    EXPECT_EQ(Op(TModelOpType::motQueryBillSate).StateLevel, 999999);
}

// ---- the check before reporting ---------------------------------------------------------------------

TEST_F(ZJZFSQModelTest, LineChecksStopAtTheFirstFailureWithItsColumn) {
    struct Case {
        const char* Name;
        int Login;
        // Only the second line varies and the first one passes, so the expected text 第2行 also
        // proves that the check moves on past a good line and counts from 1.
        LineFacts Second;
        const char* Message;
        const char* Column;  // "" none
    };
    LineFacts zero;
    zero.SQJE = "0";
    LineFacts noIndicator;
    noIndicator.YSZBBH = "";
    LineFacts centAbove;
    // One cent over the approved 100 must fail, and the row with exactly 100 must pass. Together
    // they fix the comparison as "greater than".
    centAbove.SQJE = "100.01";
    LineFacts equal;
    LineFacts finance;
    finance.CZBYJ = "02";
    LineFacts financeAgreed;
    financeAgreed.CZBYJ = "03";
    LineFacts supervisor;
    // Used at two logins with opposite results: the supervisor's refusal does not stop the entry
    // unit but does stop the summarising unit.
    supervisor.ZGDWYJ = "02";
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
        // The application has to stand at the level of the login. At unit 2 a state of 03 would
        // not be its own level, while a state above the login level skips the check altogether.
        f.D = c.Login == 2 ? "02" : "03";
        StoreHead(10, "SQ001", 3, f);
        StoreLine(1, "SQ001", LineFacts());
        StoreLine(2, "SQ001", c.Second);
        LoginAs(c.Login);
        Begin("ZJZFSQBZ");
        Open(10);
        // Begin and Open may send requests of their own, so the count starts here.
        Svc().ClearCalls();
        session.User().ExpectHint(c.Message);
        Op(TModelOpType::motZJZFCheck);
        session.User().Verify();
        // Calling rfind with position 0 tests for a beginning: it is true only if the message
        // starts with 第2行. This separates a line failure from the message about the progress.
        const bool lineFailed = std::string(c.Message).rfind("第2行", 0) == 0;
        // A failing line ends the check locally, so the service is asked only when all lines have
        // passed.
        EXPECT_EQ(Svc().Calls<TZJZFSQJob>(jm_ZJJFSQ_Check), lineFailed ? 0 : 1);
        if (lineFailed) {
            // The index counts from 0, so 1 is the second line, the one the message calls 第2行.
            EXPECT_EQ(Model().GetDetailCtrlColumnSets().CurrentIndex(), 1);
            std::string focused;
            auto& sets = Model().GetDetailCtrlColumnSets();
            // Looks for the column that has the focus. The name stays empty if no column is
            // active, which is what the missing indicator expects.
            for (int i = 0; i < sets.Count(); ++i)
                if (sets.Items(i).Active) focused = sets.Items(i).FieldName();
            EXPECT_EQ(focused, c.Column);
        }
        TZJZFSQCheckFilter check;
        DoFilterObject(check, 5);
        EXPECT_EQ(check.BillNo, "SQ001");
        // True for all rows, including those where a line has just failed. The next test gets
        // false from the same filter once the service finds that the amounts do not fit.
        EXPECT_TRUE(check.CheckPassed);
    }
}

TEST_F(ZJZFSQModelTest, ServerCheckWithoutLinesAndAboveTheLevel) {
    // No lines: straight to the service, which finds the amounts too high.
    StoreHead(10, "SQ001", 3, Facts());
    LoginAs(3);
    Begin("ZJZFSQBZ");
    Open(10);
    // Switched only after opening, so just the check below meets the refusal.
    fits = false;
    Svc().ClearCalls();
    session.User().ExpectHint("申请金额超出可用金额，不符合上报进度！");
    Op(TModelOpType::motZJZFCheck);
    session.User().Verify();
    const auto& sent = Svc().LastSent<TZJZFSQJob>(jm_ZJJFSQ_Check);
    // The request names the application by number, year and unit. The unit is the one stored in
    // the head, as the last part of this test shows with a different login.
    EXPECT_EQ(sent.Data.SQBH, "SQ001");
    EXPECT_EQ(sent.Data.ND, 2025);
    EXPECT_EQ(sent.Data.OrgID, 3);
    TZJZFSQCheckFilter check;
    DoFilterObject(check, 5);
    EXPECT_FALSE(check.CheckPassed);

    // An application already above the login level passes unchecked, even
    // with a line that would fail.
    ClearStore();
    Facts above;
    // Level 2 lies above the entry unit's level 3, so the application has already left this unit.
    above.D = "02";
    StoreHead(10, "SQ001", 3, above);
    LineFacts zero;
    zero.SQJE = "0";
    StoreLine(1, "SQ001", zero);
    LoginAs(3);
    Begin("ZJZFSQBZ");
    Open(10);
    Svc().ClearCalls();
    // The zero amount would stop the check with a hint if the lines were looked at. The true
    // result without a request shows that the state is tested before the lines and the service.
    EXPECT_TRUE(Model().CheckZJZF("Check"));
    EXPECT_EQ(Svc().Calls<TZJZFSQJob>(jm_ZJJFSQ_Check), 0);

    // A summarising unit checks the application's unit, not its own.
    ClearStore();
    Facts atTwo;
    atTwo.D = "02";
    StoreHead(10, "SQ001", 3, atTwo);
    LoginAs(2);
    Begin("ZJZFFSBZ");
    Open(10);
    // Has to be set back, since the first part of this test left it off.
    fits = true;
    EXPECT_TRUE(Model().CheckZJZF("Other"));
    EXPECT_EQ(Svc().LastSent<TZJZFSQJob>(jm_ZJJFSQ_Check).Data.OrgID, 3);
}

// ---- the operations as a table ------------------------------------------------------------------------

enum class R { False, True, Keep };

// One row of the table. The defaults stand for the entry unit with an open bill, review off and a
// service that agrees, so a short row such as "print" expects no hint, no request and an untouched
// result.
struct OpCase {
    const char* Name;
    TModelOpType Op;
    int Login = 3;
    const char* Screen = "ZJZFSQBZ";
    bool ReviewOn = false;
    bool Bill = true;
    Facts Head{};
    // The review state the server reports, as opposed to the one in Head. Returning, passing and
    // withdrawing a review are decided on this one.
    const char* ServerF = "2";
    bool Fail = false;
    // Keep means the operation must leave OpResult as it found it, which differs from answering
    // false.
    R Result = R::Keep;
    const char* Message = "";
    // Compared in all rows, so an empty text is a claim too: the operation must not ask the
    // service anything.
    const char* Requests = "";
    int EditState = -1;          // -1: not looked at
    const char* Locks = nullptr;  // nullptr: not looked at
    const char* Ask = "";        // a question answered yes
};

// Names the four facts that decide most rows by position: state, review step, checked and
// summarised. A rejection cannot be given here and stays off.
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
    // An application at the entry unit that is checked, not reviewed and not summarised. It may be
    // reported while review is off.
    const Facts ok = F("03");
    // Rows are best read in pairs. "report" and "report not reviewed" store the same head, and
    // only the review switch differs: when off, SH_BZ = Y is enough; when on, step 3 is needed.
    // The requests show how far an operation got: a refused report lacks SQ.SHB, a failed one has
    // it. In "report to finance failing" SQ.MoneyUnitCode is missing as well, so there the unit
    // code is asked only after success.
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
         "这张直接支付申请已撤消送审,不能退回!", "QT.GetFSZT"},
        {"return unmarked", T::motZJZFReturn, 3, "ZJZFSQBZ", false, true, F("03", "1", ""), "2", false, R::False},
        {"return failing", T::motZJZFReturn, 3, "ZJZFSQBZ", false, true, ok, "2", true, R::False, "申请退回失败！",
         "SQ.BillReturn QT.GetFSZT"},
        {"pass review", T::motZJZFCheckPass, 3, "ZJZFSQBZ", false, true, ok, "2", false, R::Keep, "申请审核通过！",
         "SQ.BillCheckPass QT.GetFSZT"},
        {"pass review withdrawn", T::motZJZFCheckPass, 3, "ZJZFSQBZ", false, true, ok, "1", false, R::Keep,
         "这张直接支付申请已撤消送审,不能审核通过!", "QT.GetFSZT"},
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
         "申请送审失败！", "SQ.MoneyUnitCode SQ.Check SQ.ReCheck"},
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
        {"report failing", T::motShB, 3, "ZJZFSQBZ", false, true, ok, "2", true, R::False, "申请上报失败！",
         "SQ.MoneyUnitCode SQ.Check SQ.SHB HZ.FSQYZT"},
        {"reject", T::motBH, 2, "ZJZFFSBZ", false, true, ok, "2", false, R::True, "驳回成功!", "SQ.MoneyUnitCode SQ.BH"},
        {"reject failing", T::motBH, 2, "ZJZFFSBZ", false, true, ok, "2", true, R::False, "驳回失败!",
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
        // Two runs are needed, because a single one could not tell an untouched result from one
        // that happens to be written with the same value. Where an answer is expected, the filter
        // starts with the opposite one, so the model has to write it.
        if (c.Result == R::Keep) priors = {true, false};
        else priors = {c.Result == R::False};
        for (bool prior : priors) {
            SCOPED_TRACE(std::string(c.Name) + (prior ? " (after true)" : " (after false)"));
            ClearStore();
            // The service must agree while the bill is being opened, whatever the previous row
            // left. The failure the row asks for is switched on only afterwards.
            fail = false;
            reviewOn = c.ReviewOn;
            serverF = c.ServerF;
            // The top unit works on a bill of its own, while units 2 and 3 both work on the
            // application of unit 3.
            StoreHead(10, "SQ001", c.Login == 1 ? 1 : 3, c.Head);
            // The line carries SQ001 both as its application number and as its summary number, so
            // the same row belongs to the head whether it is treated as an application or as a
            // summary.
            StoreLine(1, "SQ001", LineFacts(), "SQ001");
            LoginAs(c.Login);
            Begin(c.Screen);
            // The bill is in the store even when it is not opened, so the rows without a bill test
            // the missing selection and not an empty table.
            if (c.Bill) Open(10);
            fail = c.Fail;
            Svc().ClearCalls();
            // Expectations are laid down before the operation runs, with the question ahead of the
            // hint. The delete rows answer yes, because a no would not reach SQ.HandleDelete.
            if (*c.Ask) session.User().ExpectAsk(c.Ask, true);
            if (*c.Message) session.User().ExpectHint(c.Message);
            // Set after Begin and Open, which run through the same filter and could otherwise
            // overwrite the starting value.
            filter.OpResult = prior;
            // A marker that no row expects. An edit state of 1 or 2 can then only come from the
            // operation itself.
            filter.EditState = 77;
            Op(c.Op);
            session.User().Verify();
            // For Keep the expected value is whatever was put in before the run; otherwise it is
            // the row's own answer.
            const bool expected = c.Result == R::Keep ? prior : c.Result == R::True;
            EXPECT_EQ(filter.OpResult, expected);
            EXPECT_EQ(Requests(), c.Requests);
            if (c.EditState >= 0) {
                EXPECT_EQ(filter.EditState, c.EditState);
            }
            if (c.Locks) {
                EXPECT_EQ(Locks(), c.Locks);
            }
        }
    }
}

}  // namespace
