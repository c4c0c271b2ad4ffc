// The sector edition's seven bills: identities, registration, the captions
// and actions of each member, the organisation levels of the four state
// checks, and the projects offered in the head's project lookup.

#include <gtest/gtest.h>

#include "K8_Frame_XMZJ_MoneyState.h"
#include "K8_Util_XMZJModel_Share.h"
#include "K8_Util_XMZJModel_UVBills.h"
#include "XMZJBillFixture.h"

namespace test_XMZJEdition {

using namespace projfund_models;
using projfund_models::testkit::TXMZJBillFixture;

// One expected row per bill. The numbers are typed out rather than taken from the models' own
// constants, so a change of a registered number, table or resource shows up as a failing row.
struct TMember {
    const char* Class;
    uint32_t ClassID;
    int32_t Model;
    // Compared with DefineConfirmResID and DefineAuditResID, and so as wide as those results may
    // be.
    int64_t Confirm, Audit;
    // Table numbers handed out by DefDefTable, not names. The save tests further down read the
    // matching JJ_ tables by name.
    uint32_t Master, Detail;
    const char* Description;
};
// The money application and the self-raised bill share tables 70471 and 70472; their heads are
// told apart by ApplyFlag, true on an application and false on a self-raised bill. The first and
// last rows share the audit number 0x7200, and these are the two bills whose audit action stays
// hidden in ActionsPerMember.
const TMember kMembers[] = {
    {"TK8XMZJTotalInvestModel", 0x1260002D, 8000, 0x7202, 0x7200, 70415, 70416, "鸿川项目资金管理－项目总投资单据模型"},
    {"TK8XMZJInvestPlanModel", 0x1260002E, 8001, 0x7204, 0x7205, 70429, 70430, "鸿川项目资金管理－项目投资计划单据模型"},
    {"TK8XMZJMoneyApplyModel", 0x1260002F, 8002, 0x7207, 0x7208, 70471, 70472, "鸿川项目资金管理－用款申请单据模型"},
    {"TK8XMZJSelfMoneyModel", 0x12600030, 8003, 0x7210, 0x7211, 70471, 70472, "鸿川项目资金管理－用款自筹单据模型"},
    {"TK8XMZJMoneyUseModel", 0x12600031, 8004, 0x7213, 0x7214, 70473, 70474, "鸿川项目资金管理－资金使用单据模型"},
    {"TK8XMZJProjScheduleModel", 0x12600032, 8005, 0x7216, 0x7217, 70475, 70476, "鸿川项目资金管理－工程进度单据模型"},
    {"TK8XMZJAuditProjectModel", 0x12600033, 8006, 0x7219, 0x7200, 70444, 70468, "鸿川项目资金管理－项目评审单据模型"},
};

// Looks each bill up by model number and by class number, then asks the created object for its
// identity. The second half takes the unit out of the process-wide registries and puts it back, so
// the order matters: the identity checks need the registered state.
TEST(XMZJEdition, MembersFoundByNumber) {
    projfund_jobs::testkit::TXMZJFixture f;
    for (const TMember& row : kMembers) {
        SCOPED_TRACE(row.Class);
        bool found = false;
        // One model number may have several registrations, so the class is searched for among the
        // results instead of being expected at a fixed place.
        for (const auto& info : platform::BillModelRegistry().FindAll(uint32_t(row.Model)))
            found = found || info.ID == row.ClassID;
        EXPECT_TRUE(found);
        auto m = platform::CreateBillModel(row.ClassID);
        // The registry hands out the general bill type; the identity methods are reached through
        // the family's base. The null check that follows must be an ASSERT, because the next lines
        // dereference the pointer.
        auto* model = dynamic_cast<TK8XMZJUVBaseModel*>(m.get());
        ASSERT_NE(model, nullptr);
        EXPECT_STREQ(model->ClassName(), row.Class);
        EXPECT_EQ(model->ModelId(), row.Model);
        EXPECT_EQ(model->DefineConfirmResID(), row.Confirm);
        EXPECT_EQ(model->DefineAuditResID(), row.Audit);
        EXPECT_EQ(model->ModelDescription(), row.Description);
        EXPECT_EQ(model->GetDefaultSvcID(), 0x12580010u);
        // Filled in by the call below. The third table is received because the signature wants it,
        // but its value is not checked.
        uint32_t master = 0, detail = 0, assist = 0;
        ASSERT_TRUE(model->DefDefTable(master, detail, assist));
        EXPECT_EQ(master, row.Master);
        EXPECT_EQ(detail, row.Detail);
        int relation = 0;
        EXPECT_TRUE(model->DefDefTableRelation(relation));
        EXPECT_EQ(relation, 1);
    }
    // Unloading takes the seven numbers away; the base was never registered.
    TXMZJModelUnit& unit = XMZJUVBillsUnit();
    // Finalize acts on global registries, not on the fixture, so Initialize has to follow before
    // the test ends. Without it, later tests in the same process could no longer create these
    // bills by number.
    unit.Finalize();
    for (const TMember& row : kMembers) EXPECT_FALSE(platform::ModelRegistry().Contains(row.ClassID)) << row.Class;
    // Checked through the model number as well, since the bill registry is separate from the class
    // registry tested in the loop.
    EXPECT_FALSE(platform::BillModelRegistry().Find(8002).has_value());
    unit.Initialize();
    // After loading again, 8002 must resolve to the money application's class, which shows that
    // the round trip restores the mapping and not just the class entries.
    EXPECT_EQ(platform::ResolveBillModelClass(8002, 0, 0), 0x1260002Fu);
}

// Captions and visibility of the state actions and the further actions per member.
TEST(XMZJEdition, ActionsPerMember) {
    projfund_jobs::testkit::TXMZJFixture f;
    // Table packs what the user sees into one string: confirm caption, audit caption, reject
    // caption with its shortcut, then four digits. A failure then prints the whole expected and
    // actual row side by side.
    struct Case { uint32_t ClassID; const char* Table; };
    // confirm caption; audit ("-" hidden); 驳回; 投资计划, 用款申请, 用款资料查询, 金额批复 (1 shown)
    const Case cases[] = {
        {0x1260002D, "确认 - . 0000"}, {0x1260002E, "请款 到账 驳回(Ctrl+U) 0000"},
        {0x1260002F, "上报 拨款 驳回(Ctrl+U) 1011"},
        {0x12600030, "上报 审批 . 0100"}, {0x12600031, "上报 审批 . 0100"}, {0x12600032, "上报 审批 . 0100"},
        {0x12600033, "确认 - . 0000"},
    };
    for (const Case& c : cases) {
        // No bill is added or opened here, so the captions and visibility compared are those a
        // model has straight after creation.
        auto m = platform::CreateBillModel(c.ClassID);
        auto* audit = m->FindAction(xaAudit);
        auto* reject = m->FindAction(xaUnVlidtd);
        std::string table = m->FindAction(xaVlidtd)->Caption + " " + (audit->Visible ? audit->Caption : "-") + " ";
        // A member may lack the reject action altogether or have it hidden; both give ".", so the
        // pointer is tested before Visible is read.
        table += reject && reject->Visible ? reject->Caption + "(" + reject->ShortCut + ")" : std::string(".");
        table += " ";
        // The order of the ids fixes the order of the digits. For the money application "1011"
        // reads: plan selection shown, application selection hidden, fund state shown, amount
        // approval shown.
        for (int id : {xaProjInvestPlanSelect, xaMoneyApplySelect, xaMoneyState, xaMoneyReply})
            table += m->FindAction(id)->Visible ? '1' : '0';
        EXPECT_EQ(table, c.Table) << std::hex << c.ClassID;
        EXPECT_FALSE(m->FindAction(xaUnAudit)->Visible);
    }
}

// The levels of the four checks per member: own unit (1) and its direct subordinate (2).
TEST(XMZJEdition, OrganisationLevelsOfTheStateChecks) {
    // Runs the four checks for every member, once with the bill at the login unit and once at its
    // subordinate. Own and Sub hold the answers in the order in which the checks are called below,
    // so neither order can be changed alone.
    TXMZJBillFixture x;
    // The money application's audit check also asks whether its plan has arrived. With AuditFlag
    // set on plan 1 that condition is met, and the answers depend on the organisation level alone.
    x.Sql("insert into JJ_ProjIvstPlan_H (RwID, AuditFlag) values (1, 1)");  // the money has arrived
    struct Case { uint32_t ClassID; const char* Own; const char* Sub; };  // Vlidtd UnVlidtd Audit UnAudit: 1 true
    // Example: 0x1260002F at the own unit is "1100", so it may be reported and un-reported there,
    // while both audit checks are refused. At the subordinate it turns round to "0011". The total
    // investment and the review accept both levels throughout.
    const Case cases[] = {
        {0x1260002D, "1111", "1111"}, {0x1260002E, "1100", "1111"}, {0x1260002F, "1100", "0011"},
        {0x12600030, "1100", "0011"}, {0x12600031, "1100", "0011"}, {0x12600032, "1100", "0011"},
        {0x12600033, "1111", "1111"},
    };
    for (const Case& c : cases) {
        for (int org : {1, 2}) {
            auto base = platform::CreateBillModel(c.ClassID);
            auto& m = dynamic_cast<TK8XMZJUVBaseModel&>(*base);
            ASSERT_TRUE(m.AddBill());
            m.GetMasterCtrlColumnSets().FieldByName("OrgID").SetAsInteger(org);
            // Not every head has this field, so it is looked up with FindField, which may give
            // null, and not with FieldByName.
            if (auto* plan = m.GetMasterCtrlColumnSets().FindField("IvstPlanID")) plan->SetAsInteger(1);
            const std::string expected = org == 1 ? c.Own : c.Sub;
            std::string answers;
            auto& user = x.f.session.User();
            // The refusal names the level that was missing: at the own unit the audit pair fails
            // for not being a direct subordinate, at the subordinate the report pair fails for not
            // being the own level.
            const char* refusal = org == 1 ? MsgNotDirectSub : MsgNotOwnLevel;
            // One hint is announced for each expected "0" before the checks run. "1100" announces
            // two, "1111" none.
            for (char e : expected)
                if (e == '0') user.ExpectHint(refusal);
            answers += m.CanVlidtd() ? '1' : '0';
            answers += m.CanUnVlidtd() ? '1' : '0';
            answers += m.CanAudit() ? '1' : '0';
            answers += m.CanUnAudit() ? '1' : '0';
            EXPECT_EQ(answers, expected) << std::hex << c.ClassID << " org " << org;
            // The session's user is shared by all the cases, so the announced hints are settled
            // here, before the next bill adds its own.
            user.Verify();
        }
    }
}

// The total investment's confirmation carries its project and the first two
// integer columns after it; the project's code and name between them are
// texts and are not read as numbers.
TEST(XMZJEdition, TotalInvestmentConfirmCarriesItsProjectAndIntegerColumns) {
    // Saves a total investment, loads it again and confirms it, then looks at the confirmation
    // record the fixture caught.
    TXMZJBillFixture x;
    auto base = platform::CreateBillModel(0x1260002D);
    auto& m = dynamic_cast<TK8XMZJUVBaseModel&>(*base);
    ASSERT_TRUE(m.AddBill());
    auto& h = m.GetMasterCtrlColumnSets();
    h.FieldByName("OrgID").SetAsInteger(1);
    h.FieldByName("ProjectID").SetAsInteger(1);
    h.FieldByName("ProjectCode").SetAsString("01");
    h.FieldByName("ProjectName").SetAsString("主楼工程");
    // Distinct values, 9 and 157, so that the assertions on ExtValue1 and ExtValue2 would also
    // notice the two being swapped.
    h.FieldByName("MstrID").SetAsInteger(9);
    h.FieldByName("PPModeCode").SetAsInteger(157);
    ASSERT_TRUE(m.InsertItem(0, -1));
    m.GetDetailCtrlColumnSets().FieldByName("Money").SetAsFloat(5);
    ASSERT_TRUE(m.SaveBill());
    // The bill is loaded again after the save so that the confirmation starts from a stored bill
    // instead of one still being entered.
    ASSERT_TRUE(m.FindBill(h.FieldByName("RwID").AsInteger()));
    // The question must be announced with its answer before the action runs, because ExecuteAction
    // asks it while it is running.
    x.f.session.User().ExpectAsk(MsgVerifyAsk, true);
    ASSERT_TRUE(m.ExecuteAction(xaVlidtd));
    ASSERT_EQ(x.Confirms.size(), 1u);
    EXPECT_EQ(x.Confirms[0].BillType, 8000);
    EXPECT_EQ(x.Confirms[0].ProjectID, 1);
    EXPECT_EQ(x.Confirms[0].ExtValue1, 9);
    EXPECT_EQ(x.Confirms[0].ExtValue2, 157);
    x.f.session.User().Verify();
}

// Source rows typed by hand: the saved head's total is their sum, a row of
// mode 159 (减少) counting negative, also after a row is changed.
TEST(XMZJEdition, TotalInvestmentHeadTotalFollowsItsRows) {
    // The total is read back from the table after each save, not from the head in memory, so the
    // test covers what was really stored.
    TXMZJBillFixture x;
    auto base = platform::CreateBillModel(0x1260002D);
    auto& m = dynamic_cast<TK8XMZJUVBaseModel&>(*base);
    ASSERT_TRUE(m.AddBill());
    auto& h = m.GetMasterCtrlColumnSets();
    h.FieldByName("OrgID").SetAsInteger(1);
    h.FieldByName("ProjectID").SetAsInteger(1);
    auto& d = m.GetDetailCtrlColumnSets();
    struct Row {
        double money;
        int mode;
    };
    // 5000000 + 0.5 - 1000.25 = 4999000.25. The fractions are halves and quarters, which a double
    // holds exactly, so comparing the stored total as text brings no rounding noise.
    for (const Row& r : {Row{5000000, 157}, Row{0.5, 157}, Row{1000.25, 159}}) {
        ASSERT_TRUE(m.InsertItem(0, -1));
        // The detail column sets write to the current row, which is the one InsertItem has just
        // made; the insert must therefore come first in each turn.
        d.FieldByName("Money").SetAsFloat(r.money);
        d.FieldByName("PPModeCode").SetAsInteger(r.mode);
    }
    ASSERT_TRUE(m.SaveBill());
    const std::string id = std::to_string(h.FieldByName("RwID").AsInteger());
    EXPECT_EQ(x.f.Text("select TotalMoney from JJ_ProjPlan_H where RwID = " + id), "4999000.25");
    ASSERT_TRUE(m.FindBill(h.FieldByName("RwID").AsInteger()));
    // FindBill only loads the bill; ModBill opens it for changes, and the changed row has to be
    // written between it and SaveBill.
    ASSERT_TRUE(m.ModBill());
    // Row 0 is the 5000000 one, so the new total is 6000000 + 0.5 - 1000.25 = 5999000.25.
    m.BillDataObj().DetailItem(0).FieldByName("Money").SetAsFloat(6000000);
    ASSERT_TRUE(m.SaveBill());
    EXPECT_EQ(x.f.Text("select TotalMoney from JJ_ProjPlan_H where RwID = " + id), "5999000.25");
}

// The login unit 001 is offered its own projects and those below it; the
// review bill any unit's project that takes part in reviews.
TEST(XMZJEdition, ProjectsOffered) {
    // Both filters are called directly with rows built in memory, so no project has to be stored
    // and no lookup window opened.
    TXMZJBillFixture x;
    auto plan = platform::CreateBillModel(0x1260002E);
    auto review = platform::CreateBillModel(0x12600033);
    const auto& label = platform::TableLabelByID(projfund_jobs::tbl_JC_Project);
    struct Case { const char* UnitCode; bool Stop, Review; bool Plan, Audit; };
    // "00101" and "001A7" pass for the plan because their code begins with 001; "1" and "002" do
    // not. The review disregards the unit, so even an empty code passes when Review is set, while
    // "001" without it is refused. Stop overrules both, as the second "00101" row shows.
    const Case cases[] = {
        {"001", false, false, true, false}, {"00101", false, true, true, true}, {"001A7", false, false, true, false},
        {"1", false, true, false, true},     {"002", false, false, false, false}, {"00101", true, true, false, false},
        {"", false, true, false, true},
    };
    for (const Case& c : cases) {
        auto row = label.CreateEmptyCacheItem();
        row->FieldByName("UnitCode").SetAsString(c.UnitCode);
        row->FieldByName("IsStop").SetAsBoolean(c.Stop);
        row->FieldByName("IsAudit").SetAsBoolean(c.Review);
        EXPECT_EQ(dynamic_cast<TK8XMZJUVBaseModel&>(*plan).BaseDataProjectDynamicFilter(*row, 0), c.Plan) << c.UnitCode;
        EXPECT_EQ(dynamic_cast<TK8XMZJUVBaseModel&>(*review).BaseDataProjectDynamicFilter(*row, 0), c.Audit)
            << c.UnitCode;
    }
}

// The money application: plans taken over line by line, the approved sums
// against the plan, appropriation only after arrival, the arrival-ratio
// warning and the amount approval.
class XMZJMoneyApplyTest : public ::testing::Test {
protected:
    // Seeds one confirmed plan of unit 1 with a fiscal and a self-raised line. The tests below
    // change or add to these rows, so their expected sums start from the amounts given here.
    XMZJMoneyApplyTest() {
        // The source type decides how a line counts: 296 is the fiscal source, 297 the self-raised
        // one. The total of an application and the arrival ratios depend on this split.
        x.Sql("insert into JC_FinacSrc (RwID, StdCode, StdName, SrcTypeID) values (1, '01', '财政拨款', 296),"
              " (4, '04', '单位自筹', 297)");
        // ConfirmFlag 1 and a non-zero UnApplyMoney are what the plan search asks for. AuditFlag
        // starts at 0, meaning the money has not arrived, until a test sets it.
        x.Sql("insert into JJ_ProjIvstPlan_H (RwID, Year, OrgID, ProjectID, ProjectCode, ProjectName, PlanNoID, PlanNoCode,"
              " PlanNoName, ConfirmFlag, AuditFlag, UnApplyMoney) values (1, 2026, 1, 1, '01', '主楼工程', 3, 'P3',"
              " '第三批', 1, 0, 150)");
        x.Sql("insert into JJ_ProjIvstPlan_I (RwID, MstrID, MoneySrcID, MoneySrcCode, MoneySrcName, TotalMoney, BPQKLJMoney,"
              " BPQKMoney, BCQKMoney, UnApplyMoney) values (11, 1, 1, '01', '财政拨款', 1000, 200, 10, 100, 100),"
              " (12, 1, 4, '04', '单位自筹', 500, 0, 0, 50, 50)");
        // Answers the approval call in place of the server and keeps each record, so that a test
        // can check what was sent.
        x.f.service.AnswerCall<projfund_jobs::TK8XMZJMoneyApplyJEPFData>(
            [this](projfund_jobs::TK8XMZJMoneyApplyJEPFData& rec) { approvals.push_back(rec); });
    }
    // Gives an application in entry with its unit and date set, but without a plan. A test that
    // wants to save must first take one over or set one.
    std::unique_ptr<TK8XMZJMoneyApplyModel> New() {
        auto m = x.Open<TK8XMZJMoneyApplyModel>();
        EXPECT_TRUE(m->AddBill());
        m->GetMasterCtrlColumnSets().FieldByName("OrgID").SetAsInteger(1);
        m->GetMasterCtrlColumnSets().FieldByName("BillDate").SetAsDateTime(platform::EncodeDate(2026, 12, 1));
        return m;
    }
    static constexpr auto H = &TXMZJBillFixture::Head;
    TXMZJBillFixture x;
    std::vector<projfund_jobs::TK8XMZJMoneyApplyJEPFData> approvals;
};

TEST_F(XMZJMoneyApplyTest, PlanTakenOverLineByLine) {
    auto m = New();
    // A blank row made before the selection; it must be gone afterwards, which the count of two
    // plan lines below confirms.
    ASSERT_TRUE(m->InsertItem(0, -1));
    m->XMZJSelectProjInvestPlan(false, "");
    // Each takeover makes two fetches, first the plans and then the lines, so the search text of
    // the second takeover is found at index 2.
    EXPECT_EQ(x.Fetches[0], " and ConfirmFlag = 1 and UnApplyMoney <> 0  and OrgID  = 1 |");
    EXPECT_EQ(H(*m, "IvstPlanID").AsInteger(), 1);
    EXPECT_EQ(H(*m, "ProjCode").AsString(), "01");
    EXPECT_EQ(H(*m, "PlanNoName").AsString(), "第三批");
    EXPECT_EQ(H(*m, "Year").AsInteger(), 2026);
    EXPECT_EQ(H(*m, "ApplyTotalMoney").AsFloat(), 100);  // the source 04 does not count
    ASSERT_EQ(m->BillDataObj().DetailCount(), 2);
    auto& fiscal = m->BillDataObj().DetailItem(0);
    EXPECT_EQ(fiscal.FieldByName("SrcName").AsString(), "财政拨款");
    // 200 + 10 from the plan line.
    EXPECT_EQ(fiscal.FieldByName("LJApplyMoney").AsFloat(), 210);
    EXPECT_EQ(fiscal.FieldByName("AuditMoney").AsFloat(), 100);
    // The self-raised line is taken over as a row but gets no applied amount, in keeping with the
    // total of 100 above.
    EXPECT_EQ(m->BillDataObj().DetailItem(1).FieldByName("ApplyMoney").AsFloat(), 0);
    // The project and the batch on the bill narrow the next search.
    m->XMZJSelectProjInvestPlan(false, "");
    EXPECT_EQ(x.Fetches[2], " and ConfirmFlag = 1 and UnApplyMoney <> 0  and OrgID  = 1  and ProjectCode like '01%' "
                            " and PlanNoCode like 'P3%' |");
    // The second takeover replaces the rows and the total; had it appended, there would be four
    // rows and a total of 200.
    EXPECT_EQ(m->BillDataObj().DetailCount(), 2);
    EXPECT_EQ(H(*m, "ApplyTotalMoney").AsFloat(), 100);
}

// 60 approved elsewhere on the line: 50 more is refused naming the source, 40 passes.
TEST_F(XMZJMoneyApplyTest, ApprovedSumsWithinThePlan) {
    x.Sql("insert into JJ_MoneyApply_H (RwID, IvstPlanID) values (90, 1)");
    x.Sql("insert into JJ_MoneyApply_I (RwID, MstrID, IvstPlanID, SrcID, AuditMoney) values (91, 90, 11, 1, 60)");
    auto m = New();
    // A new application has no plan yet, and this is refused before any amounts are compared.
    x.f.session.User().ExpectHint("该用款申请未引用投资计划，请确认！");
    EXPECT_FALSE(m->SaveBill());
    // The flag is set although the save was refused. It marks the row as an application in the
    // table shared with self-raised bills.
    EXPECT_TRUE(H(*m, "ApplyFlag").AsBoolean());
    m->XMZJSelectProjInvestPlan(false, "");
    // 60 + 50 = 110, above the 100 of the line. With 40 further down the sum is exactly 100, and
    // reaching the limit is allowed.
    m->BillDataObj().DetailItem(0).FieldByName("AuditMoney").SetAsFloat(50);
    x.f.session.User().ExpectHint("[ 财政拨款 ]的批复金额合计超过了投资计划金额，请确认！");
    EXPECT_FALSE(m->SaveBill());
    m->BillDataObj().DetailItem(0).FieldByName("AuditMoney").SetAsFloat(40);
    ASSERT_TRUE(m->SaveBill());
    const int32_t id = H(*m, "RwID").AsInteger();
    EXPECT_EQ(H(*m, "ApplyID").AsInteger(), id);
    // Count returns the number the query yields, here the stored ApplyID itself and not a number
    // of rows.
    EXPECT_EQ(x.f.Count(fmt::format("select ApplyID from JJ_MoneyApply_H where RwID = {}", id)), id);
    x.f.session.User().Verify();
}

// ApplyID is written in the save itself: when writing it fails, the
// application is not stored at all (no row left with ApplyID 0).
TEST_F(XMZJMoneyApplyTest, ApplyIDFailureStoresNothing) {
    // The trigger fires only on an update of ApplyID. The insert of the head therefore goes
    // through and the failure comes after it, which is the moment when a half-stored application
    // could remain.
    x.f.session.Database()->Execute("create trigger xmzj_test_applyid before update of ApplyID on JJ_MoneyApply_H"
                                    " begin select raise(abort, '用款申请ID写入失败'); end");
    auto m = New();
    m->XMZJSelectProjInvestPlan(false, "");
    // 40 stays within the plan, so the save gets past the amount check and reaches the trigger.
    m->BillDataObj().DetailItem(0).FieldByName("AuditMoney").SetAsFloat(40);
    // The failure may come back as false or as an exception; both count as not saved. Where an
    // exception is thrown, its text must be the trigger's, which rules out another cause.
    bool saved = true;
    try {
        saved = m->SaveBill();
    } catch (const platform::EQELException& e) {
        saved = false;
        EXPECT_NE(std::string(e.what()).find("用款申请ID写入失败"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(saved);
    // Head and lines are both checked, since the transaction has to take back the two tables
    // together.
    EXPECT_EQ(x.f.Count("select count(*) from JJ_MoneyApply_H"), 0);
    EXPECT_EQ(x.f.Count("select count(*) from JJ_MoneyApply_I"), 0);
}

// "拨款" needs the plan's "到账"; a plan that no longer exists refuses too.
TEST_F(XMZJMoneyApplyTest, AppropriationAfterArrival) {
    auto m = New();
    // Unit 2 satisfies the level check for auditing, so the refusal that follows can come only
    // from the arrival check.
    H(*m, "OrgID").SetAsInteger(2);  // a direct subordinate's application
    H(*m, "IvstPlanID").SetAsInteger(1);
    x.f.session.User().ExpectHint("该申请的投资计划金额尚未到账故无法审批，请确认！");
    EXPECT_FALSE(m->CanAudit());
    // Only the table is changed and the bill is not loaded again, so the next CanAudit has to read
    // the plan's state afresh.
    x.Sql("update JJ_ProjIvstPlan_H set AuditFlag = 1");
    EXPECT_TRUE(m->CanAudit());
    H(*m, "IvstPlanID").SetAsInteger(7);
    x.f.session.User().ExpectHint("该申请的投资计划金额尚未到账故无法审批，请确认！");
    EXPECT_FALSE(m->CanAudit());
    H(*m, "AuditFlag").SetAsBoolean(true);
    // Back at the own unit, where un-reporting is allowed by level; the refusal is then due to
    // AuditFlag.
    H(*m, "OrgID").SetAsInteger(1);
    x.f.session.User().ExpectHint("该用款申请已经审批，不能撤消上报！");
    EXPECT_FALSE(m->CanUnVlidtd());
    x.f.session.User().Verify();
}

// Amount approval of a reported application: the ratio warning, then the
// approved amounts editable, the approver written and sent.
TEST_F(XMZJMoneyApplyTest, AmountApprovalWarnsAndGoesOn) {
    // Fiscal money has arrived at 300 of 1000, or 30%, and there is no self-raised row at all,
    // which is enough to bring the warning.
    x.Sql("insert into JJ_MoneySrcRoll (RwID, ProjID, SrcID, TotalMoney, PayMoney) values (1, 1, 1, 1000, 300)");
    auto m = New();
    H(*m, "OrgID").SetAsInteger(2);
    m->XMZJSelectProjInvestPlan(false, "");
    ASSERT_TRUE(m->SaveBill());
    const int32_t id = H(*m, "RwID").AsInteger();
    ASSERT_TRUE(m->FindBill(id));
    // Enabled is worked out when UpdateActions runs, so the call is repeated after the flag
    // changes.
    m->UpdateActions();
    EXPECT_FALSE(m->FindAction(xaMoneyReply)->Enabled);  // not reported
    H(*m, "ConfirmFlag").SetAsBoolean(true);
    m->UpdateActions();
    EXPECT_TRUE(m->FindAction(xaMoneyReply)->Enabled);
    EXPECT_TRUE(m->FindAction(xaMoneyState)->Enabled);
    auto* amount = m->GetDetailCtrlColumnSets().FindColumnSet(49);
    // Locks the column on purpose, so that the checks after the action prove that the approval
    // itself makes it editable.
    amount->SetOptions(amount->Options() | platform::ccoReadOnly);
    // The hint is a warning and no refusal: ExecuteAction still returns true and the approval goes
    // on.
    x.f.session.User().ExpectHint("自筹资金到位比例小于财政性资金到位比例！");
    ASSERT_TRUE(m->ExecuteAction(xaMoneyReply));
    EXPECT_FALSE(amount->ReadOnly());
    EXPECT_TRUE(amount->Active);
    EXPECT_TRUE(m->IsEditing());
    EXPECT_EQ(H(*m, "JEPFMan").AsString(), "admin");
    ASSERT_EQ(approvals.size(), 1u);
    EXPECT_EQ(approvals[0].BillID, id);
    EXPECT_EQ(approvals[0].Approver, "admin");
    // Redrawing that was switched off during the action must be switched on again by its end.
    EXPECT_FALSE(m->GetDetailCtrlColumnSets().InvalidateDisabled());
    x.f.session.User().Verify();
    // Self-raised money arrived in the same part: no warning.
    x.Sql("insert into JJ_MoneySrcRoll (RwID, ProjID, SrcID, TotalMoney, PayMoney) values (2, 1, 4, 500, 200)");
    // With the row just added, 200 of 500 is 40%, not below the fiscal 30%, so no hint is
    // announced and none may come.
    EXPECT_TRUE(m->CheckPercent());
}

// "用款资料查询" of a reported application: the fund-state screen lists the
// confirmed self-raised, money-use and works-progress bills of this
// application (not those of another or unconfirmed ones) and the project's
// arrival from the money-source roll.
TEST_F(XMZJMoneyApplyTest, FundStateOfTheApplication) {
    auto m = New();
    m->XMZJSelectProjInvestPlan(false, "");
    ASSERT_TRUE(m->SaveBill());
    const int32_t id = H(*m, "RwID").AsInteger();
    // Written to the table behind the model's back; the FindBill further down brings the flag into
    // the open bill.
    x.Sql(fmt::format("update JJ_MoneyApply_H set ConfirmFlag = 1 where RwID = {}", id));
    // The bills below hold only the numbers of batch and use type. The names expected in the grids
    // come from these rows.
    x.Sql("insert into JC_PlanNum (RwID, StdCode, StdName) values (3, 'P3', '第三批')");
    x.Sql("insert into JC_PayType (RwID, StdCode, StdName) values (1, 'A', '材料费')");
    // Bill 60 is the one to be listed. 61 belongs to the same application but is unconfirmed, and
    // 62 is confirmed but belongs to application id + 100, so each of the two fails on exactly one
    // condition.
    x.Sql(fmt::format("insert into JJ_MoneyApply_H (RwID, BillDate, BillCode, ProjID, Year, PlanNoID, BankName, AccountName,"
                      " AccountNo, Remark, ApplyFlag, ConfirmFlag, ApplyID) values"
                      " (60, '2026-12-02', 'ZC01', 1, 2026, 3, '工行', '本单位', '6222', '首笔', 0, 1, {0}),"
                      " (61, '2026-12-03', 'ZC02', 1, 2026, 3, '', '', '', '未上报', 0, 0, {0}),"
                      " (62, '2026-12-04', 'ZC03', 1, 2026, 3, '', '', '', '别的申请', 0, 1, {1})",
                      id, id + 100));
    x.Sql("insert into JJ_MoneyApply_I (RwID, MstrID, SrcID, SrcTotalMoney, AuditMoney, ApplyMoney) values"
          " (601, 60, 4, 500, 80, 50)");
    x.Sql(fmt::format("insert into JJ_MoneyUse_H (RwID, BillDate, BillCode, ProjID, ZTYear, ConfirmFlag, ApplyID) values"
                      " (70, '2026-12-05', 'SY01', 1, 2026, 1, {})", id));
    x.Sql("insert into JJ_MoneyUse_I (RwID, MstrID, UseID, FilledMoney, Money, TotalMoney) values (701, 70, 1, 10, 20, 30)");
    x.Sql(fmt::format("insert into JJ_ProjSchedule_H (RwID, BillDate, BillCode, ProjID, ZTYear, ConfirmFlag, ApplyID)"
                      " values (80, '2026-12-06', 'JD01', 1, 2026, 1, {})", id));
    x.Sql("insert into JJ_ProjSchedule_I (RwID, MstrID, ScheduleName, Measure, TotalAmount, CompAmount, CompPercent)"
          " values (801, 80, '基础', '米', 100, 40, 40)");
    // The third row belongs to project 3. If it were counted, the fiscal figures would be 1900 and
    // 1200 instead of 1000 and 300.
    x.Sql("insert into JJ_MoneySrcRoll (RwID, ProjID, SrcID, nd, PlanNoID, TotalMoney, PayMoney) values"
          " (1, 1, 1, 2026, 3, 1000, 300), (2, 1, 4, 2026, 3, 500, 100), (3, 3, 1, 2026, 3, 900, 900)");
    ASSERT_TRUE(m->FindBill(id));
    m->UpdateActions();
    ASSERT_TRUE(m->FindAction(xaMoneyState)->Enabled);
    // Set inside the handler, so that the test also fails if the action succeeds without opening
    // the screen.
    bool shown = false;
    // The handler must be in place before the action, because the modal screen opens and closes
    // inside ExecuteAction.
    x.f.session.User().ExpectModalFrame(projfund_client::TK8MoneyStateFrame::K8ClassID,
                                        [&](platform::TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<projfund_client::TK8MoneyStateFrame&>(base);
        shown = true;
        // Row 0 holds the headings, so one listed bill makes two rows, and the data is read from
        // row 1.
        ASSERT_EQ(fr.SelfGrid.RowCount(), 2);
        std::vector<std::string> self;
        for (int c = 2; c <= 12; ++c) self.push_back(fr.SelfGrid.Cells(c, 1));
        EXPECT_EQ(self, (std::vector<std::string>{"ZC01", "主楼工程", "2026", "第三批", "单位自筹", "500", "80", "50",
                                                  "工行", "本单位", "6222"}));
        ASSERT_EQ(fr.UseGrid.RowCount(), 2);
        EXPECT_EQ(fr.UseGrid.Cells(2, 1), "SY01");
        EXPECT_EQ(fr.UseGrid.Cells(5, 1), "材料费");
        EXPECT_EQ(fr.UseGrid.Cells(7, 1), "20");
        ASSERT_EQ(fr.ScheduleGrid.RowCount(), 2);
        EXPECT_EQ(fr.ScheduleGrid.Cells(3, 1), "主楼工程");
        EXPECT_EQ(fr.ScheduleGrid.Cells(5, 1), "基础");
        EXPECT_EQ(fr.ScheduleGrid.Cells(8, 1), "40");
        EXPECT_EQ(fr.ArrivalLabel.Caption(),
                  "财政性资金：\r\n  总投资额：1000.00，已到位金额：300.00，到位比例：30.00%\r\n\r\n自筹性资金：\r\n"
                  "  总投资额：500.00，已到位金额：100.00，到位比例：20.00%");
        // Ends the modal screen, so that the action can return.
        fr.CloseButton.UserClick();
    });
    ASSERT_TRUE(m->ExecuteAction(xaMoneyState));
    EXPECT_TRUE(shown);
    x.f.session.User().Verify();
}

// The bills that hang on a money application: its selection per kind, the
// self-raised sources of the year and batch, used money within the arrived,
// and no un-reporting once audited.
TEST_F(XMZJMoneyApplyTest, FollowUpBills) {
    // Application 50 has SelfFlag 0 and UseFlag 1: it is still open for a self-raised bill but
    // already used for a money-use bill. The two selections below must therefore come out
    // differently.
    x.Sql("insert into JJ_MoneyApply_H (RwID, Year, OrgID, ProjID, ProjCode, ProjName, PlanNoID, PlanNoCode, PlanNoName,"
          " AccountNo, ApplyFlag, ConfirmFlag, SelfFlag, UseFlag, SchFlag) values (50, 2026, 1, 1, '01', '主楼工程', 3, 'P3',"
          " '第三批', '6222', 1, 1, 0, 1, 0)");
    x.Sql("insert into JJ_MoneySrcRoll (RwID, ProjID, SrcID, nd, PlanNoID, TotalMoney, PlanMoney, PayMoney) values"
          " (1, 1, 4, 2026, 3, 500, 200, 80), (2, 1, 1, 2026, 3, 1000, 600, 20)");
    auto self = x.Added<TK8XMZJSelfMoneyModel>();
    self->XMZJSelectMoneyApply(false, "");
    // A new bill carries the login year, so the applications of that year are offered.
    EXPECT_EQ(x.Fetches[x.Fetches.size() - 2],
              " and ApplyFlag = 1 and ConfirmFlag = 1 and SelfFlag = 0  and OrgID = 1  and Year = 2026|");
    EXPECT_EQ(H(*self, "ApplyID").AsInteger(), 50);
    EXPECT_EQ(H(*self, "AccountNo").AsString(), "6222");
    ASSERT_EQ(self->BillDataObj().DetailCount(), 1);  // the self-raised source only
    EXPECT_EQ(self->BillDataObj().DetailItem(0).FieldByName("SrcName").AsString(), "单位自筹");
    // This is the arrived money of the roll's self-raised row, 80.
    EXPECT_EQ(self->BillDataObj().DetailItem(0).FieldByName("LJApplyMoney").AsFloat(), 80);
    EXPECT_FALSE(H(*self, "ApplyFlag").AsBoolean());

    // The application already has its money use: not offered again.
    auto use = x.Added<TK8XMZJMoneyUseModel>();
    use->XMZJSelectMoneyApply(false, "");
    // The money-use search has no condition on the year, unlike the self-raised one. As nothing is
    // found, this search is also the last fetch.
    EXPECT_EQ(x.Fetches.back(), " and ApplyFlag = 1 and ConfirmFlag = 1 and UseFlag = 0  and OrgID = 1 |");
    EXPECT_EQ(H(*use, "ApplyID").AsInteger(), 0);

    // Arrived 100, other bills 60: this bill's 40 passes, 41 is refused.
    x.Sql("update JJ_MoneySrcRoll set PayMoney = 50");
    x.Sql("insert into JJ_MoneyUse_H (RwID, ProjID) values (70, 1)");
    x.Sql("insert into JJ_MoneyUse_I (RwID, MstrID, Money) values (71, 70, 60)");
    H(*use, "ProjID").SetAsInteger(1);
    ASSERT_TRUE(use->InsertItem(0, -1));
    // 60 + 41 = 101 exceeds the 100 arrived; 60 + 40 reaches it exactly and is accepted.
    use->BillDataObj().DetailItem(0).FieldByName("Money").SetAsFloat(41);
    x.f.session.User().ExpectHint("该项目使用金额超出已到位金额，请确认！");
    EXPECT_FALSE(use->SaveBill());
    use->BillDataObj().DetailItem(0).FieldByName("Money").SetAsFloat(40);
    EXPECT_TRUE(use->SaveBill());

    auto schedule = x.Added<TK8XMZJProjScheduleModel>();
    // At the own unit un-reporting passes the level check, so the audit flag is what causes the
    // refusal.
    H(*schedule, "OrgID").SetAsInteger(1);
    H(*schedule, "AuditFlag").SetAsBoolean(true);
    x.f.session.User().ExpectHint("该工程进度情况已经审批，不能取消上报！");
    EXPECT_FALSE(schedule->CanUnVlidtd());
    x.f.session.User().Verify();
}

// The review takes the project's sources with unplanned money; the self-raised lookup offers self-raised sources only.
TEST_F(XMZJMoneyApplyTest, ReviewSourcesAndSelfRaisedLookup) {
    // Rows 1 and 3 are the same source of project 1 and give one detail row between them. Row 2
    // has nothing unplanned, and row 4 belongs to another project.
    x.Sql("insert into JJ_MoneySrcRoll (RwID, ProjID, SrcID, UnPlanMoney) values (1, 1, 1, 10), (2, 1, 4, 0),"
          " (3, 1, 1, 5), (4, 3, 4, 9)");
    auto review = x.Added<TK8XMZJAuditProjectModel>();
    ASSERT_TRUE(review->InsertItem(0, -1));
    // The amount makes this a filled row, not a blank one. It still has to give way to the fetched
    // source, as the count of one shows.
    review->BillDataObj().DetailItem(0).FieldByName("Money").SetAsFloat(3);
    H(*review, "ProjectID").SetAsInteger(1);
    review->FetchMoneySrcToDetail();
    ASSERT_EQ(review->BillDataObj().DetailCount(), 1);
    EXPECT_EQ(review->BillDataObj().DetailItem(0).FieldByName("MoneySrcName").AsString(), "财政拨款");

    auto self = x.Added<TK8XMZJSelfMoneyModel>();
    const auto& sources = platform::TableLabelByID(tbl_JC_FinacSrc);
    auto fiscal = sources.CreateEmptyCacheItem(), raised = sources.CreateEmptyCacheItem();
    // The filter judges the source type alone here; the rows carry no other values.
    fiscal->FieldByName("SrcTypeID").SetAsInteger(296);
    raised->FieldByName("SrcTypeID").SetAsInteger(297);
    EXPECT_FALSE(self->SelectSrcFilter(*fiscal, 0));
    EXPECT_TRUE(self->SelectSrcFilter(*raised, 0));
}

// The money use takes one row per use type with the money of the project's confirmed bills.
TEST(XMZJEditionMoneyUse, UseTypesOfConfirmedBills) {
    TXMZJBillFixture x;
    x.Sql("insert into JC_PayType (RwID, StdCode, StdName) values (1, '01', '材料费'), (2, '02', '人工费')");
    auto m = x.Added<TK8XMZJMoneyUseModel>();
    ASSERT_TRUE(m->InsertItem(0, -1));  // a blank row
    ASSERT_TRUE(m->InsertItem(0, -1));
    // The second row is the current one and becomes a filled row, while the first stays blank.
    // Both must survive a fetch that finds nothing.
    m->GetDetailCtrlColumnSets().FieldByName("Money").SetAsFloat(5);
    TXMZJBillFixture::Head(*m, "ProjID").SetAsInteger(1);
    m->FetchMoneyUseToDetail();  // nothing confirmed yet: the rows stay
    EXPECT_EQ(m->BillDataObj().DetailCount(), 2);

    // Bills 70 and 73 are the confirmed ones of project 1. 71 is unconfirmed and 72 belongs to
    // project 2, so their 500 and 700 must not appear in any sum.
    x.Sql("insert into JJ_MoneyUse_H (RwID, ProjID, ConfirmFlag) values (70, 1, 1), (71, 1, 0), (72, 2, 1), (73, 1, 1)");
    x.Sql("insert into JJ_MoneyUse_I (RwID, MstrID, UseID, Money) values (1, 70, 1, 60), (2, 71, 1, 500),"
          " (3, 72, 2, 700), (4, 73, 1, 15), (5, 73, 2, 8)");
    m->FetchMoneyUseToDetail();
    ASSERT_EQ(m->BillDataObj().DetailCount(), 2);
    std::string rows;
    for (int i = 0; i < 2; ++i) {
        auto& r = m->BillDataObj().DetailItem(i);
        rows += fmt::format("{} {} {} {} {} {};", r.FieldByName("UseID").AsInteger(), r.FieldByName("UseCode").AsString(),
                            r.FieldByName("UseName").AsString(), r.FieldByName("FilledMoney").AsFloat(),
                            r.FieldByName("TotalMoney").AsFloat(), r.FieldByName("Money").AsFloat());
    }
    // Use type 1 adds up to 60 + 15 = 75, and type 2 has 8. Money is 0 because the new rows leave
    // this bill's own amount to be entered; the 5 typed earlier went with the replaced row.
    EXPECT_EQ(rows, "1 01 材料费 75 75 0;2 02 人工费 8 8 0;");

    // A bill without a project must not pick up the confirmed rows stored above, so its detail
    // stays empty.
    auto none = x.Added<TK8XMZJMoneyUseModel>();  // no project: nothing read
    none->FetchMoneyUseToDetail();
    EXPECT_EQ(none->BillDataObj().DetailCount(), 0);
}

}  // namespace test_XMZJEdition
