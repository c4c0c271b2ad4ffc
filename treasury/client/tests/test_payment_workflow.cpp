// The direct-payment workflow screens: the role of the login unit, the
// action rule of the application screen, reject and return with their
// reasons, the second-review screen.
#include <gtest/gtest.h>

#include "K8_Frame_ZJZFFS.h"
#include "K8_Frame_ZJZFSQ.h"
#include "K8_Frame_ZJZFBackSub.h"
#include "K8_Frame_ZJZFSQSHReport.h"
#include "K8_job_JZZF.h"
#include "K8_job_ZJZFSQ.h"
#include "payments_fixture.h"
#include "payments_model_double.h"
#include "platform/screens/framemgr.h"

namespace test_payment_workflow {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
using paytest::TFakeZJZFModel;
using treasury_models::TModelOpType;

namespace {

// One application in a list answer. The state is sent only for the lists whose answer has a
// FSZT_DM field.
struct ListRow { std::string seq, name, id, state; };

// A workflow screen's world: the initiating level, the second-review
// option, the organisation query, the lists by unit and kind, the model.
struct WorkflowFixture : paytest::PaymentsFixture {
    TFakeService& service;
    TFakeZJZFModel model;
    // Keyed by the parent unit. A unit without an entry, such as 3, answers with no subordinates.
    std::map<int, std::vector<std::pair<int, std::string>>> children{{1, {{2, "中间单位"}}},
                                                                     {2, {{3, "基层单位"}, {4, "明细单位"}}}};
    std::map<int, std::vector<ListRow>> orgLists;           // by listed unit
    std::map<std::string, std::vector<ListRow>> kindLists;  // by list kind (WSB, YSB, WZHZ, YZHZ)

    // The three arguments are the unit logged in, the level at which applications are initiated
    // and the second-review switch. The last two go into the configuration table, so they have to
    // be settled before a screen is opened.
    explicit WorkflowFixture(int login, int initiating = 3, bool secondReview = true)
        : paytest::PaymentsFixture(login), service(session.Service(JZZFServiceID)) {
        // The level is stored as text in PZCS, while the review step is switched through the Y or
        // N of its QY_BZ column.
        Db().Execute("insert into jc_xtpz (RwID, StdCode, PZCS, QY_BZ) values (1, 'YBYSORGLEVEL', ?, 'Y'), "
                     "(2, 'FSQYZT', '', ?)",
                     {std::to_string(initiating), std::string(secondReview ? "Y" : "N")});
        service.Answer<K8_job_ZJZFSQ::TOrgQueryJob>(K8_job_ZJZFSQ::jm_OrgQuery_Load, [this](K8_job_ZJZFSQ::TOrgQueryJob& job) {
            for (const auto& [id, name] : children[job.OrgParent]) {
                auto& item = job.Add<K8_job_ZJZFSQ::TOrgQueryJobItem>();
                item.Data.OrgID = id;
                item.Data.OrgName = name;
            }
        });
        auto orgList = [this](TZJZFSQJob& job) { Fill(job.AddRecordSet(), orgLists[job.Data.SelOrgID], true); };
        // This query and the check query below serve the same rows of the selected unit, but only
        // this one sends the state column.
        service.Answer<TZJZFSQJob>(jm_ZJZFSQ_BillInfo, orgList);
        service.Answer<TZJZFSQJob>(jm_ZJZFSQ_CheckBillInfo,
                                   [this](TZJZFSQJob& job) { Fill(job.AddRecordSet(), orgLists[job.Data.SelOrgID], false); });
        service.Answer<TZJZFHZJob>(jm_ZJZFSQ_SQDBillInfo, [this](TZJZFHZJob& job) {
            // Of the lists asked for by kind, WSB carries the state here and WZHZ in the next
            // answer; the other kinds come without it.
            Fill(job.AddRecordSet(), kindLists[job.Data.ListState], job.Data.ListState == "WSB");
        });
        service.Answer<TZJZFQTJob>(jm_ZJZFSQ_ZHZBillInfo, [this](TZJZFQTJob& job) {
            Fill(job.AddRecordSet(), kindLists[job.Data.ListState], job.Data.ListState == "WZHZ");
        });
    }
    // Declares the fields and then appends the rows. The values must follow the field order, so
    // the optional state is last in both places and a row has as many values as there are fields.
    static void Fill(TQELRecordSet& rs, const std::vector<ListRow>& rows, bool state) {
        rs.AddField("XH", dtString);
        rs.AddField("MC", dtString);
        rs.AddField("RWID", dtString);
        if (state) rs.AddField("FSZT_DM", dtString);
        for (const auto& r : rows) {
            std::vector<Variant> v{Variant(r.seq), Variant(r.name), Variant(r.id)};
            if (state) v.push_back(Variant(r.state));
            rs.AppendRow(v);
        }
    }
    template <class F>
    F* Open(ClassID id) {
        // Gives null when the screen refused to open or is of another class, so a caller can
        // assert on it before using it.
        return dynamic_cast<F*>(GetFrameMgr().ShowFrame(nullptr, nullptr, id));
    }
    // The screens close here, before the model double and the session they work with are
    // destroyed.
    ~WorkflowFixture() { GetFrameMgr().CloseAll(); }
};

// Looks at visibility, not at the enabled state: a role removes an action from the screen, while
// the action rule merely greys it.
bool Hidden(TControl& frame, const char* action) { return !frame.FindAction(action)->Visible(); }

// ---- roles

struct RoleCase {
    const char* name;
    int login;
    int initiating;
    bool unitMode;
    const char* panel;  // the left panel shown
    const char* caption;
    // Lists what must be hidden, without claiming that the rest is visible. ActAllSB and ActZHZ
    // are checked separately in both directions.
    std::vector<const char*> hidden;
    bool allReport;     // ActAllSB visible
};

// Opens the application screen once per role. The role follows from the unit's level, whether it
// is a detail unit, and the initiating level; it decides panel, caption, actions and the mode
// passed to the model. The last case shows that panel and mode are separate: a level-1 detail unit
// gets plHZ but still works in unit mode.
TEST(PaymentWorkflowRoles, PanelsAndActionsByRole) {
    const RoleCase cases[] = {
        {"at the initiating level", 3, 3, true, "plUnit", "直接支付申请", {"ActBH", "ActWSBQuery", "ActHZ", "ActUnSB"}, false},
        {"detail unit above the initiating level", 4, 4, true, "plUnit", "直接支付申请", {"ActBH", "ActHZ"}, false},
        {"intermediate", 2, 3, false, "plOrg", "直接支付核定",
         {"ActSave", "ActModify", "ActNew", "ActDel", "ActAddRow", "ActDelRow", "ActCancel", "ActWSBQuery", "ActHZ",
          "ActUnSB"},
         true},
        {"top", 1, 3, false, "plHZ", "直接支付核定",
         {"ActSave", "ActModify", "ActNew", "ActDel", "ActAddRow", "ActDelRow", "ActCancel", "ActSB", "ActBHYY"},
         false},
        {"level-1 detail unit", 9, 3, true, "plHZ", "直接支付申请", {"ActBH", "ActWSBQuery", "ActHZ", "ActUnSB"}, false},
    };
    for (const auto& c : cases) {
        // The fixture starts with unit 1 because unit 9 does not exist yet; the case's own unit
        // logs in after the insert.
        WorkflowFixture f(1, c.initiating);
        // The negative level marks a detail unit: -1 is a detail unit at level 1.
        f.Db().Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (9, '009', '独立单位', -1)");
        f.session.Login(EncodeDate(2026, 3, 15), c.login);
        auto* frame = f.Open<TK8FrmZJZFSQ>(ZJZFSQFrameID);
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->UnitMode(), c.unitMode) << c.name;
        EXPECT_EQ(frame->Caption(), c.caption) << c.name;
        // Exactly one of the three panels may show, so the other two are checked to be hidden as
        // well.
        for (const char* p : {"plUnit", "plOrg", "plHZ"})
            EXPECT_EQ(frame->FindControl(p)->Visible(), std::string(p) == c.panel) << c.name << " " << p;
        for (const char* a : c.hidden) EXPECT_TRUE(Hidden(*frame, a)) << c.name << " " << a;
        EXPECT_EQ(!Hidden(*frame, "ActAllSB"), c.allReport) << c.name;
        EXPECT_EQ(frame->FindControl("cbMonth")->Visible(), c.unitMode) << c.name;
        // ActZHZ belongs to level 1 whichever panel is shown, so the expectation is taken from the
        // login level instead of the table.
        EXPECT_EQ(!Hidden(*frame, "ActZHZ"), frame->LoginLevel() == 1) << c.name;
        // The hosted model works in the screen's mode.
        ASSERT_NE(f.model.Last(TModelOpType::motQuery), nullptr) << c.name;
        EXPECT_EQ(f.model.Last(TModelOpType::motQuery)->UnitMode, c.unitMode) << c.name;
        f.User().Verify();
        // Closes the screen before the next case logs in. If an assertion leaves the loop early,
        // the fixture's destructor does it.
        GetFrameMgr().CloseAll();
    }
}

// Unit 3 lies at a deeper level than the initiating level 2, so it may not draw up applications.
// The refusal must come while opening, before anything reaches the model.
TEST(PaymentWorkflowRoles, UnitDeeperThanInitiatingLevelCannotOpen) {
    WorkflowFixture f(3, 2);
    f.User().ExpectMessage("没有编制直接支付申请的权限!");
    EXPECT_EQ(GetFrameMgr().ShowFrame(nullptr, nullptr, ZJZFSQFrameID), nullptr);
    f.User().Verify();
    EXPECT_TRUE(f.model.Sent.empty());
}

TEST(PaymentWorkflowRoles, SplitterButtonFoldsThePanelOfTheRole) {
    // Unit 1 is the top role, so the button has to fold plHZ. The caption points the way the panel
    // will move next: ">>" while folded.
    WorkflowFixture f(1);
    auto* frame = f.Open<TK8FrmZJZFSQ>(ZJZFSQFrameID);
    frame->Execute("K8Btn_Splitter");
    EXPECT_FALSE(frame->FindControl("plHZ")->Visible());
    EXPECT_EQ(frame->FindControl("K8Btn_Splitter")->Caption(), ">>");
    frame->Execute("K8Btn_Splitter");
    EXPECT_TRUE(frame->FindControl("plHZ")->Visible());
    EXPECT_EQ(frame->FindControl("K8Btn_Splitter")->Caption(), "<<");
}

TEST(PaymentWorkflowRoles, SecondReviewOffHidesSendAndUndoSend) {
    // Unit 3 sits at the initiating level, where these two actions are not hidden by role, so it
    // is the switch that removes them.
    WorkflowFixture f(3, 3, false);
    auto* frame = f.Open<TK8FrmZJZFSQ>(ZJZFSQFrameID);
    EXPECT_TRUE(Hidden(*frame, "ActReCheck"));
    EXPECT_TRUE(Hidden(*frame, "ActCXSS"));
}

// ---- the unit's lists

TEST(PaymentWorkflowUnit, OpensFirstPendingApplicationAndColoursByState) {
    WorkflowFixture f(3);
    // Three review states in one list: "2" is sent, "4" is returned and "1" is not sent yet. They
    // drive both the row colour and the words in the state column.
    f.kindLists["WSB"] = {{"1", "三月申请", "11", "2"}, {"2", "三月申请二", "12", "4"}, {"3", "三月申请三", "13", "1"}};
    auto* frame = f.Open<TK8FrmZJZFSQ>(ZJZFSQFrameID);
    EXPECT_TRUE(frame->BillTabShown());
    ASSERT_NE(f.model.Last(TModelOpType::motZJZFOpen), nullptr);
    EXPECT_EQ(f.model.Last(TModelOpType::motZJZFOpen)->BillID, 11);
    auto& list = dynamic_cast<TListView&>(*frame->FindControl("K8WSBBillList"));
    EXPECT_EQ(list.Items[0].Color, clZJZFSent);
    EXPECT_EQ(list.Items[1].Color, clZJZFReturned);
    EXPECT_EQ(list.Items[2].Color, clDefault);
    // The state column reads as words, not the review state's code.
    EXPECT_EQ(list.CellText(0, 3), "已送审");
    EXPECT_EQ(list.CellText(1, 3), "已退回");
    EXPECT_EQ(list.CellText(2, 3), "未送审");
    const auto& sent = f.service.LastSent<TZJZFHZJob>(jm_ZJZFSQ_SQDBillInfo);
    // The month comes from the login date in March until the user picks another one.
    EXPECT_EQ(sent.Data.YF, 3);
    EXPECT_EQ(sent.Data.ListState, "WSB");
    EXPECT_EQ(f.model.Last(TModelOpType::motZJZFShow)->FuncKind, "ZJZFSQ");
    EXPECT_EQ(f.model.Last(TModelOpType::motZJZFBegin)->ScreenKind, "ZJZFSQBZ");
    // Another month: the model takes the month, the list is read again.
    f.kindLists["WSB"] = {};
    frame->Select("cbMonth", "5月");
    // The model receives the month as text without the 月 sign, while the list job below carries it
    // as a number.
    EXPECT_EQ(f.model.Last(TModelOpType::motQuery)->Month, "5");
    EXPECT_EQ(f.service.LastSent<TZJZFHZJob>(jm_ZJZFSQ_SQDBillInfo).Data.YF, 5);
    // The list was emptied before the month changed, so there is no first application to open and
    // the tab must not keep showing the one from March.
    EXPECT_FALSE(frame->BillTabShown());
}

TEST(PaymentWorkflowUnit, DeleteKeepsBillTabOnlyWhenItFailed) {
    for (bool ok : {true, false}) {
        WorkflowFixture f(3);
        f.kindLists["WSB"] = {{"1", "三月申请", "11", "1"}};
        // The model's answer to the delete is scripted. After a success the bill is gone and the
        // tab closes; after a failure it has to stay open.
        f.model.Results[TModelOpType::motDel] = ok;
        auto* frame = f.Open<TK8FrmZJZFSQ>(ZJZFSQFrameID);
        frame->Execute("删除");
        EXPECT_EQ(frame->BillTabShown(), !ok);
        EXPECT_EQ(f.model.Count(TModelOpType::motDel), 1);
    }
}

// ---- reject, return and their reasons

struct IntermediateFixture : WorkflowFixture {
    // Owned by the frame manager; the base fixture's destructor closes it.
    TK8FrmZJZFSQ* frame;
    IntermediateFixture() : WorkflowFixture(2) {
        // The list and the stored row come before Open, because opening the screen already selects
        // unit 3, reads its list and opens application 11.
        orgLists[3] = {{"1", "基层单位三月申请", "11", "2"}};
        Db().Execute("insert into JZZF_ZJZFSQ (RWID, SQDBH, DWID) values (11, 'SQ11', 3)");
        frame = Open<TK8FrmZJZFSQ>(ZJZFSQFrameID);
    }
    // Reads straight from the table, so the tests see what was stored and not what the screen
    // believes. The column name is pasted into the select text, so pass a plain column name.
    std::string Stored(const char* column) {
        return session.Context().OpenValue(std::string("select ") + column + " from JZZF_ZJZFSQ where SQDBH = 'SQ11'").AsString();
    }
};

TEST(PaymentWorkflowReject, ReasonWithQuoteIsStoredVerbatim) {
    IntermediateFixture f;
    ASSERT_TRUE(f.frame->BillTabShown());
    EXPECT_EQ(f.model.Last(TModelOpType::motZJZFOpen)->BillID, 11);
    // The quotes, the semicolon and the trailing dashes would break or change a statement built by
    // pasting the text in. Reading back the identical string shows that it was stored as data.
    const std::string reason = "金额'有误'; drop table jzzf_zjzfsq; --";
    f.User().ExpectModalFrame(ZJZFBackFrameID, [&](TQELClientBaseFrame& d) {
        EXPECT_EQ(d.Caption(), "申请驳回原因");
        d.SetValue("K8Memo1", reason);
        d.Execute("K8Button_Ok");
    });
    f.frame->Execute("驳回");
    f.User().Verify();
    // The whole sequence counts: the model's check comes before the reject, and nothing else is
    // sent in between or afterwards.
    EXPECT_EQ(f.model.OpNames(), (std::vector<std::string>{"motQuery", "motZJZFShow", "motZJZFBegin", "motZJZFOpen",
                                                           "motZJZFBHCheck", "motBH"}));
    EXPECT_EQ(f.Stored("BHYY"), reason);
    EXPECT_FALSE(f.frame->BillTabShown());
    // The stored reason shows on request.
    f.model.Rejected = 1;
    f.model.ReviewState = "2";
    // Rejected and ReasonAvailable are set together, so that the application opened again counts
    // as a rejected one with a reason to show.
    f.model.ReasonAvailable = true;
    f.frame->Select("K8LVRpt", "1");
    f.frame->DoubleClick("K8LVRpt");
    EXPECT_TRUE(f.frame->BillTabShown());
    f.User().ExpectModalFrame(ZJZFBackFrameID, [&](TQELClientBaseFrame& d) {
        // The dialog adds a label before the stored text and two line breaks after it, so the
        // comparison covers the full composed text.
        EXPECT_EQ(d.FindControl("K8Memo1")->ValueText(), "驳回原因: " + reason + "\r\n\r\n");
        d.Execute("关闭");
    });
    f.frame->Execute("ActBHYY");
    f.User().Verify();
}

TEST(PaymentWorkflowReject, CancelledReasonSendsNothing) {
    IntermediateFixture f;
    f.User().ExpectModalFrame(ZJZFBackFrameID, [](TQELClientBaseFrame& d) { d.Execute("K8Button_Cancel"); });
    f.frame->Execute("驳回");
    f.User().Verify();
    EXPECT_EQ(f.model.Count(TModelOpType::motBH), 0);
    // A reason not yet written reads as an empty string through AsString.
    EXPECT_EQ(f.Stored("BHYY"), "");
    EXPECT_TRUE(f.frame->BillTabShown());
}

TEST(PaymentWorkflowReject, RefusedCheckOrRefusedRejectWritesNoReason) {
    {
        IntermediateFixture f;
        // A refused check ends the action before the dialog; no modal frame is queued, so none may
        // appear.
        f.model.Results[TModelOpType::motZJZFBHCheck] = false;
        f.frame->Execute("驳回");
        f.User().Verify();
        EXPECT_EQ(f.model.Count(TModelOpType::motBH), 0);
    }
    {
        IntermediateFixture f;
        // Here the user has already typed a reason, but the model refuses the reject. The reason
        // must be written only after the reject succeeded, or the application would carry a reason
        // without being rejected.
        f.model.Results[TModelOpType::motBH] = false;
        f.User().ExpectModalFrame(ZJZFBackFrameID, [](TQELClientBaseFrame& d) {
            d.SetValue("K8Memo1", "不合规");
            d.Execute("K8Button_Ok");
        });
        f.frame->Execute("驳回");
        f.User().Verify();
        EXPECT_EQ(f.Stored("BHYY"), "");
        EXPECT_TRUE(f.frame->BillTabShown());
    }
}

TEST(PaymentWorkflowReject, FailedReasonWriteAfterRejectIsShown) {
    IntermediateFixture f;
    // The reject itself succeeds, then writing the reason finds no row for SQ99. The user must be
    // told, as the reject has already taken place.
    f.model.BillNo = "SQ99";  // an application the database does not hold
    f.User()
        .ExpectModalFrame(ZJZFBackFrameID,
                          [](TQELClientBaseFrame& d) {
                              d.SetValue("K8Memo1", "不合规");
                              d.Execute("K8Button_Ok");
                          })
        .ExpectHint("驳回原因没有保存：找不到申请单SQ99。");
    f.frame->Execute("驳回");
    f.User().Verify();
    // The failed write does not take the reject back or send it again.
    EXPECT_EQ(f.model.Count(TModelOpType::motBH), 1);
}

TEST(PaymentWorkflowReject, ReasonDialogOfPlainApplicationShowsNothing) {
    IntermediateFixture f;
    f.model.ReviewState = "3";
    f.model.Rejected = 0;
    // State 3 without a rejection has no reason to show, so the call returns without a dialog.
    f.frame->QueryBHYY();
    f.User().Verify();  // no dialog expected, none shown
    // A returned one shows the return dialog, read only.
    f.model.ReviewState = "4";
    f.User().ExpectModalFrame(ZJZFBackFrameID, [](TQELClientBaseFrame& d) {
        EXPECT_EQ(d.Caption(), "申请退回原因");
        // Only looking is allowed here, so the confirm button is hidden and the dialog is left
        // through 关闭.
        EXPECT_FALSE(d.FindControl("K8Button_Ok")->Visible());
        d.Execute("关闭");
    });
    f.frame->QueryBHYY();
    f.User().Verify();
}

TEST(PaymentWorkflowCheck, ApplicationAboveAvailableAmountShowsAuditReport) {
    IntermediateFixture f;
    f.model.WithinProgress = false;
    // The report is a modal window without an answer to give; it is closed through its parent
    // form.
    f.User().ExpectModalFrame(ZJZFSQSHReportFrameID, [](TQELClientBaseFrame& d) { d.ParentForm()->UserClose(); });
    f.frame->Execute("审核");
    f.User().Verify();
    f.model.WithinProgress = true;
    f.frame->Execute("审核");
    f.User().Verify();
    // Both checks reached the model: the report for an amount above the limit comes in addition to
    // the check and does not replace it.
    EXPECT_EQ(f.model.Count(TModelOpType::motZJZFCheck), 2);
}

TEST(PaymentWorkflowEdges, IntermediateWithoutSubordinatesHasRootAloneAndEmptyList) {
    WorkflowFixture f(2);
    // Removed before Open, because the organisation tree is filled while the screen opens.
    f.children[2] = {};
    auto* frame = f.Open<TK8FrmZJZFSQ>(ZJZFSQFrameID);
    auto& tree = dynamic_cast<TTreeView&>(*frame->FindControl("K8TVOrg"));
    EXPECT_EQ(tree.Count(), 1);
    // The root alone is not selected, so there is no unit to ask a list for, and no list job is
    // sent at all.
    EXPECT_EQ(tree.Selected(), nullptr);
    EXPECT_TRUE(dynamic_cast<TListView&>(*frame->FindControl("K8LVRpt")).Items.empty());
    EXPECT_EQ(f.service.Calls<TZJZFSQJob>(), 0);
    // Report and report-all have nothing to act on.
    frame->ActSBExecute();
    // The handlers are called directly, past the action objects, so it is their own test for a
    // missing selection that must stop them. Not even the question of report-all may appear.
    frame->ActAllSBExecute();
    f.User().Verify();
    EXPECT_EQ(f.model.Count(TModelOpType::motShB), 0);
    EXPECT_EQ(f.model.Count(TModelOpType::motShbAll), 0);
}

TEST(PaymentWorkflowEdges, ReportAllAsksFirst) {
    WorkflowFixture f(2);
    f.orgLists[3] = {{"1", "申请", "11", "3"}};
    auto* frame = f.Open<TK8FrmZJZFSQ>(ZJZFSQFrameID);
    f.User().ExpectAsk("是否要全部上报?", false);
    frame->Execute("全部上报");
    f.User().ExpectAsk("是否要全部上报?", true);
    frame->Execute("全部上报");
    f.User().Verify();
    // Answering no sends nothing, answering yes sends one job; the count after both rounds is
    // therefore 1.
    EXPECT_EQ(f.model.Count(TModelOpType::motShbAll), 1);
}

// ---- the action rule of the application screen

struct RuleCase {
    // One row of the rule's table: the inputs, the expected state of all actions together, and a
    // name that appears when the row fails.
    const char* name;
    TZJZFSQActionInputs in;
    TZJZFSQActionStates out;
};

// Builds the inputs for an open bill. The defaults describe a unit's own application that is not
// reported, not sent for review and not on the first summary page, so a case spells out only what
// differs.
TZJZFSQActionInputs Shown(int state, bool passed, bool secondReview, std::string review = "1", bool reported = false,
                          std::string toSummary = "", bool unitMode = true, bool firstPage = false) {
    TZJZFSQActionInputs in;
    in.BillTabShown = true;
    in.EditState = state;
    in.CheckPassed = passed;
    in.SecondReview = secondReview;
    in.ReviewState = std::move(review);
    in.Reported = reported;
    in.ToSummary = std::move(toSummary);
    in.UnitMode = unitMode;
    in.SummaryFirstPage = firstPage;
    return in;
}

// The part of the expectation that follows from the edit state alone: 2 allows modify and delete,
// 1 allows save, cancel and row changes. A supervisor may check in either state, a unit only in
// state 2. The workflow actions stay at their defaults for the case to set.
TZJZFSQActionStates Base(int state, bool unitMode = true, bool reason = false) {
    TZJZFSQActionStates s;
    s.Modify = s.Del = state == 2;
    s.Save = s.Cancel = s.AddRow = s.DelRow = state == 1;
    s.Check = !unitMode || state == 2;
    s.BHYY = reason;
    return s;
}

TEST(PaymentApplicationRule, Table) {
    std::vector<RuleCase> cases;
    {
        TZJZFSQActionStates s;
        s.Modify = s.Del = s.DelRow = s.AddRow = s.Save = s.Cancel = s.Check = s.ReCheck = s.CXSS = s.SB = s.BH =
            s.BHYY = s.CheckPass = false;
        // Default inputs mean no open bill, so the actions that work on a bill are all off,
        // whatever the other inputs say.
        cases.push_back({"bill tab hidden", TZJZFSQActionInputs{}, s});
    }
    {
        auto s = Base(1);
        s.ReCheck = s.CXSS = s.SB = s.ZHZ = false;
        cases.push_back({"editing, not checked", Shown(1, false, true), s});
    }
    {
        auto in = Shown(1, false, true);
        // The edit state passed in is 1, yet the expected result is that of state 2: picking from
        // the list overrides it.
        in.PickedFromList = true;
        auto s = Base(2);
        s.ReCheck = s.CXSS = s.SB = s.ZHZ = false;
        cases.push_back({"picked from the list counts as shown", in, s});
    }
    {
        auto s = Base(2, false);
        s.ReCheck = s.CXSS = s.SB = s.ZHZ = false;
        cases.push_back({"supervisor checks in any state", Shown(1, false, true, "1", false, "", false), s});
        s = Base(1, false);
        s.ReCheck = s.CXSS = s.SB = s.ZHZ = false;
        // This is the expectation that is compared: in state 1 a supervisor gets save and row
        // changes, and check stays on, because it does not depend on the edit state outside unit
        // mode.
        cases.back().out = s;
    }
    {
        auto s = Base(2);
        s.SB = s.BH = s.AddRow = s.DelRow = false;
        // With the review step off the review code plays no part, so an arbitrary "9" is passed.
        cases.push_back({"no review, reported", Shown(2, true, false, "9", true), s});
    }
    {
        auto s = Base(2);
        s.SB = s.BH = true;
        s.ZHZ = true;
        cases.push_back({"no review, not reported, summary page one", Shown(2, true, false, "9", false, "", true, true), s});
        // The earlier case holds its own copy of the states, so changing this variable affects
        // only the next one. The first summary page alone decides ZHZ here.
        s.ZHZ = false;
        cases.push_back({"no review, not reported", Shown(2, true, false, "9"), s});
    }
    {
        auto s = Base(2);
        s.ReCheck = s.CXSS = s.SB = s.BH = s.AddRow = s.DelRow = false;
        // Code "3" means review passed, which would normally allow reporting, but being reported
        // already takes precedence and switches the workflow actions off.
        cases.push_back({"review, reported", Shown(2, true, true, "3", true), s});
    }
    // An application returned by the reviewer is treated like one not sent yet: it can be sent for
    // review or rejected, but not reported.
    for (const char* code : {"1", "4"}) {
        auto s = Base(2);
        s.ReCheck = true;
        s.CXSS = s.SB = false;
        s.BH = true;
        s.ZHZ = false;
        cases.push_back({"review, not sent or returned", Shown(2, true, true, code), s});
    }
    {
        auto s = Base(2);
        s.ReCheck = false;
        s.CXSS = true;
        s.SB = s.BH = s.ZHZ = false;
        // While the review is pending, taking the sending back is the one workflow step left.
        cases.push_back({"review, awaiting", Shown(2, true, true, "2"), s});
    }
    {
        auto s = Base(2);
        s.ReCheck = true;
        s.CXSS = false;
        s.SB = true;
        s.BH = false;
        s.ZHZ = true;
        cases.push_back({"review passed", Shown(2, true, true, "3"), s});
        // The transfer mark "Y" changes ReCheck alone; reporting and ZHZ remain possible.
        s.ReCheck = false;
        cases.push_back({"review passed, already transferred", Shown(2, true, true, "3", false, "Y"), s});
    }
    // An unknown code falls through every branch, so the expectation is the plain base for state 2
    // with the workflow actions at their defaults.
    cases.push_back({"review, other code leaves the workflow actions", Shown(2, true, true, "7"), Base(2)});
    // The states are compared as a whole, so an action switched by mistake fails its row even if
    // the case did not mention it.
    for (const auto& c : cases) EXPECT_EQ(ZJZFSQActionRule(c.in), c.out) << c.name;
}

// The table tests the rule by itself; this checks that the screen collects its inputs from the
// model and applies the result to the right actions.
TEST(PaymentApplicationRule, ScreenAppliesTheRuleToItsActions) {
    WorkflowFixture f(3);
    f.kindLists["WSB"] = {{"1", "三月申请", "11", "3"}};
    f.model.ReviewState = "3";
    f.model.ToSummary = "Y";
    auto* frame = f.Open<TK8FrmZJZFSQ>(ZJZFSQFrameID);
    frame->UpdateActions();
    EXPECT_FALSE(frame->FindAction("ActReCheck")->Enabled());
    EXPECT_TRUE(frame->FindAction("ActSB")->Enabled());
    EXPECT_TRUE(frame->FindAction("ActModify")->Enabled());
    // Nothing but the reported mark changes between the two updates, so the loss of ActSB can come
    // only from it.
    f.model.Reported = true;
    frame->UpdateActions();
    EXPECT_FALSE(frame->FindAction("ActSB")->Enabled());
}

// ---- the second-review screen

TEST(PaymentReview, ListsAwaitingApplicationsUncolouredAndReturnsWithReason) {
    WorkflowFixture f(3);
    // The state is left empty because the check query does not send that column at all.
    f.orgLists[3] = {{"1", "待复审", "11", ""}};
    f.Db().Execute("insert into JZZF_ZJZFSQ (RWID, SQDBH, DWID) values (11, 'SQ11', 3)");
    auto* frame = f.Open<TK8FrmZJZFFS>(ZJZFFSFrameID);
    EXPECT_EQ(frame->Caption(), "直接支付审核");
    EXPECT_EQ(frame->FindControl("plOrg")->Caption(), "待复审申请单列表");
    auto& list = dynamic_cast<TListView&>(*frame->FindControl("K8LVRpt"));
    ASSERT_EQ(list.Items.size(), 1u);
    // The answer has no state field, so this text is supplied on the client side; the row also
    // stays uncoloured.
    EXPECT_EQ(list.CellText(0, 3), "-*8");
    EXPECT_EQ(list.Items[0].Color, clDefault);
    EXPECT_TRUE(frame->BillTabShown());
    EXPECT_EQ(f.model.Last(TModelOpType::motZJZFBegin)->ScreenKind, "ZJZFFSBZ");
    f.User().ExpectModalFrame(ZJZFBackFrameID, [](TQELClientBaseFrame& d) {
        EXPECT_EQ(d.Caption(), "申请退回原因");
        d.SetValue("K8Memo1", "附件不全");
        d.Execute("K8Button_Ok");
    });
    frame->Execute("退回");
    f.User().Verify();
    EXPECT_EQ(f.model.Count(TModelOpType::motZJZFReturn), 1);
    // A return stores its reason in THYY, separate from the BHYY column that a reject fills.
    EXPECT_EQ(f.session.Context().OpenValue("select THYY from JZZF_ZJZFSQ where SQDBH = 'SQ11'").AsString(), "附件不全");
    EXPECT_FALSE(frame->BillTabShown());
}

// With the review step off nothing is ever sent for review: the screen says
// so and names the switch, instead of standing empty; with it on it does not.
TEST(PaymentReview, SaysWhereTheSwitchIsWhileTheReviewStepIsOff) {
    for (const bool on : {false, true}) {
        // Names the switch setting in a failure message, since both rounds run the same checks.
        SCOPED_TRACE(on);
        WorkflowFixture f(3, 3, on);
        auto* frame = f.Open<TK8FrmZJZFFS>(ZJZFFSFrameID);
        const TControl* hint = frame->FindControl("lbReviewOff");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->Visible(), !on);
        EXPECT_EQ(hint->Caption(), on ? "" : TK8FrmZJZFFS::ReviewOffText);
        // Checks the path to the setting literally, so a rewording of the constant that loses it
        // is noticed even though the comparison above would still hold.
        EXPECT_EQ(hint->Caption().find("“系统功能/系统配置”中勾选“复审职能启用状态”") != std::string::npos, !on);
        GetFrameMgr().CloseAll();
    }
}

TEST(PaymentReview, IntermediateWithoutSelectedUnitHasEmptyListAndDisabledActions) {
    WorkflowFixture f(2);
    // Without subordinates no unit can be selected in the tree, which is the state under test.
    f.children[2] = {};
    auto* frame = f.Open<TK8FrmZJZFFS>(ZJZFFSFrameID);
    EXPECT_TRUE(dynamic_cast<TListView&>(*frame->FindControl("K8LVRpt")).Items.empty());
    for (const char* a : {"ActCheck", "ActReturn", "ActCheckPass", "ActPrint"})
        EXPECT_FALSE(frame->FindAction(a)->Enabled()) << a;
    // The screen must not ask for a list when no unit is selected; an empty view alone would not
    // show that.
    EXPECT_EQ(f.service.Calls<TZJZFSQJob>(jm_ZJZFSQ_CheckBillInfo), 0);
}

}  // namespace

}  // namespace test_payment_workflow
