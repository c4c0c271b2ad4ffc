// Matching one payables bill with one prepayment from the plan detail: the
// pick check, the new balances and states, the saved prepay-with-payable
// bill, the result and course jobs in one request after it, and what a
// failing matching request leaves and says.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "K8_Frame_Payable_PaymentPlan.h"
#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_Payable_PlanCAV.h"
#include "K8_Util_Payable_PlanGrid.h"
#include "PybClientFixture.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/tablelabel.h"
#include "platform/ledgerops/condition.h"
#include "platform/local/billstoreservice.h"
#include "platform/screens/framemgr.h"

namespace test_PlanCAV {

using namespace payables_client;
namespace pj = payables_jobs;
using payables_client_testkit::TPybClientFixture;
using platform::TK8CacheItem;

// The prepay-with-payable bill's tables, under a class of the tests.
class TPlanCAVTestModel : public platform::TBillBusinessModel {
public:
    // Registers the class under 0x11c3FE19. The case without a bill model uses the next number,
    // 0x11c3FE1A, so no other test model linked into this program may take that ID.
    K8_BILLMODEL(TPlanCAVTestModel, 0x11c3FE19, 9504);
    // The bill stored through this model is read back by the tests from YF_Fk1 for the head and
    // YF_Fk2 for the detail rows.
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        master = 0x10902, detail = 0x10903, assist = 0;
        return true;
    }
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
};
// The action is given only a class ID, so the model has to be registered to be found by it. With
// an ID that is not registered, Execute stops with PlanCAVNoModelText.
K8_REGISTER_MODELS(TPlanCAVTestModel);

// Runs the action against a test database and answered jobs. Each answer adds an entry to log, so
// a test can compare the order of the requests as well as their content.
class PlanCAVTest : public ::testing::Test {
protected:
    PlanCAVTest() : action(f.Module()) {
        action.ModelClassID = TPlanCAVTestModel::K8ClassID;
        // The bill is stored by this local service in the session's own database, which is why the
        // tests can look for it there with plain SQL.
        f.session.Local().Install<platform::TK8BillStoreService>();
        // Currency 1 is the one both bills normally use. Currency 2 is there for the case where
        // the prepayment is in another currency.
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 5, 7, 0);");
        // The currencies were written by SQL, past the context, so its base data is reset after
        // the insert and not before.
        f.session.Context().ResetBaseData(0x10204);
        // Head queries are answered from the same database that Bills fills, so the balances the
        // action works with are the ones inserted there and not those in the picked rows.
        f.finance.Answer<platform::TBillHeadQueryJob>(platform::bhqQuery, [this](platform::TBillHeadQueryJob& job) {
            log.push_back("heads");
            platform::AnswerBillHeadQuery(job, *f.session.Database());
        });
        // Counts the stored bills at the moment the request arrives. "result 2 after 1 bill"
        // therefore means two items were sent and the bill was already in the database; a bill
        // saved later would give "after 0 bill".
        f.pyb.Answer<pj::TCAVResultJob>(pj::jmcrSavePre, [this](pj::TCAVResultJob& j, const platform::TQELRequestInfo& info) {
            EXPECT_EQ(info.Mode, 0);
            const auto saved = f.session.Database()->QueryValue("select count(*) from YF_Fk1 where BillType = 504");
            log.push_back(fmt::format("result {} after {} bill", j.Count(), saved.AsInteger()));
        });
        f.pyb.Answer<pj::TCAVCourseJob>(pj::jmccSave, [this](pj::TCAVCourseJob& j) { log.push_back(fmt::format("course {}", j.Count())); });
    }

    // A payables bill (11) and a prepayment (21) with these open balances.
    void Bills(double payable, double prepayment, int32_t supplier2 = 1, int32_t currency2 = 1) {
        // The deletes also remove the 504 bill and its details left by an earlier round of a loop,
        // so a count of 1 means the current call saved it. The accounts differ on purpose of the
        // checks: 5 on the payable and 9 on the prepayment show which one ends up in which field
        // of the saved head.
        f.session.Database()->ExecScript(fmt::format(
            "delete from YF_Yfk1; delete from YF_Fk1; delete from YF_Fk2;"
            "insert into YF_Yfk1 (RwID, BillFlag, BillCode, BillType, BillDate, GysID, GysCode, GysName, CurrencyID,"
            " ExchangeRate, AllYfMoney, YfYe, VirYfYe, CreditKmID, CAVLabel) values"
            " (11, 0, 'YF-11', 56, '2025-06-02', 1, 'G1', '供应商一', 1, 1, {0}, {0}, {0}, 5, 0);"
            "insert into YF_Fk1 (RwID, BillFlag, BillCode, BillType, BillDate, GysID, CurrencyID, ExchangeRate,"
            " AllFkMoney, FkYe, VirFkYe, DebitKmID, CAVLabel) values"
            " (21, 0, 'YUF-21', 58, '2025-06-05', {2}, {3}, 1, {1}, {1}, {1}, 9, 0);",
            payable, prepayment, supplier2, currency2));
        // The rows as the grid would hand them over: picked, prepayment balance, open payable
        // amount, bill ID. Row 12 is not picked, so its 7 must count neither as a second payable
        // nor in the amounts.
        rows = {{true, 0, payable, 11, 0}, {false, 0, 7, 12, 0}, {true, prepayment, 0, 21, 0}};
    }
    // Item i of the last result request: 0 is the payable, 1 the prepayment. Call it only after an
    // Execute that got as far as this request. The recorded job is const, hence the const_cast; an
    // item of another type makes the dynamic_cast throw.
    TK8CacheItem& Sent(int i) {
        return const_cast<TK8CacheItem&>(
            dynamic_cast<const TK8CacheItem&>(*f.pyb.LastSent<pj::TCAVResultJob>(pj::jmcrSavePre).Items(i)));
    }

    // Has to stay declared before action: members are built in the order of declaration, and
    // action's constructor takes f.Module().
    TPybClientFixture f;
    TPlanCAVAction action;
    std::vector<TPlanCAVRow> rows;
    std::vector<std::string> log;
    // Passed to Execute as the cut-off date; it comes back as the date of the saved bill and as
    // the CAVDate of the course.
    const platform::TDateTime cutOff = platform::EncodeDate(2025, 6, 30);
};

// The matched amount is the smaller of the two balances, and both bills go down by it. A bill with
// something left gets CAVLabel 1, a bill brought down to 0 gets 2.
TEST_F(PlanCAVTest, BalancesAndStatesOfThePairAndTheJobsAfterTheSavedBill) {
    struct Case {
        double Payable, Prepayment;
        double Matched, PayableLeft, PrepaymentLeft;
        int PayableState, PrepaymentState;
    };
    // First case: the smaller of 100 and 30 is 30, so the payable keeps 100 - 30 = 70 with state 1
    // and the prepayment keeps 0 with state 2. The second case swaps the sides, and in the third
    // both are used up.
    const Case cases[] = {
        {100, 30, 30, 70, 0, 1, 2},
        {30, 100, 30, 0, 70, 2, 1},
        {50, 50, 50, 0, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{}/{}", c.Payable, c.Prepayment));
        // Database and log outlive a round of the loop, so both are set back here before the next
        // pair is matched with the same action.
        Bills(c.Payable, c.Prepayment);
        log.clear();
        int reloads = 0;
        EXPECT_TRUE(action.Execute(rows, cutOff, [&] { ++reloads; }));
        EXPECT_EQ(reloads, 1);
        // The two heads, then the bill saved before the result and the course.
        EXPECT_EQ(log, (std::vector<std::string>{"heads", "heads", "result 2 after 1 bill", "course 1"}));
        TK8CacheItem& payable = Sent(0);
        TK8CacheItem& prepayment = Sent(1);
        EXPECT_EQ(payable.FieldByName("RwID").AsInteger(), 11);
        EXPECT_DOUBLE_EQ(payable.FieldByName("YfYe").AsFloat(), c.PayableLeft);
        // The second balance field has to move together with the first, on the payable as on the
        // prepayment below.
        EXPECT_DOUBLE_EQ(payable.FieldByName("VirYfYe").AsFloat(), c.PayableLeft);
        EXPECT_EQ(payable.FieldByName("CAVLabel").AsInteger(), c.PayableState);
        EXPECT_EQ(prepayment.FieldByName("RwID").AsInteger(), 21);
        EXPECT_DOUBLE_EQ(prepayment.FieldByName("FkYe").AsFloat(), c.PrepaymentLeft);
        EXPECT_DOUBLE_EQ(prepayment.FieldByName("VirFkYe").AsFloat(), c.PrepaymentLeft);
        EXPECT_EQ(prepayment.FieldByName("CAVLabel").AsInteger(), c.PrepaymentState);

        // One course item describes the pair: the payable is the main bill, the prepayment the sub
        // bill, and CAVMoney is the matched amount, not a remaining balance.
        auto& course = const_cast<TK8CacheItem&>(
            dynamic_cast<const TK8CacheItem&>(*f.pyb.LastSent<pj::TCAVCourseJob>(pj::jmccSave).Items(0)));
        EXPECT_EQ(course.FieldByName("MainBillID").AsInteger(), 11);
        EXPECT_EQ(course.FieldByName("MainBillType").AsInteger(), 56);
        EXPECT_EQ(course.FieldByName("SubBillID").AsInteger(), 21);
        EXPECT_EQ(course.FieldByName("SubBillType").AsInteger(), 58);
        EXPECT_DOUBLE_EQ(course.FieldByName("CAVMoney").AsFloat(), c.Matched);
        EXPECT_EQ(course.FieldByName("CAVDate").AsDateTime(), cutOff);
        EXPECT_EQ(course.FieldByName("AdvFlag").AsInteger(), 1);

        // The saved bill: head and two detail rows, the prepayment first.
        auto head = f.session.Database()->Query(
            "select RwID, BillDate, YwDate, GysID, CurrencyID, DebitKmID, FkKmID, AllFkMoney, BWBAllFkMoney, Remark,"
            " Operator, AccYear, AccPeriod, FkYe from YF_Fk1 where BillType = 504");
        // The checks below read the first record, so the test stops here if there is no bill or
        // more than one.
        ASSERT_EQ(head->RecordCount(), 1);
        EXPECT_EQ(head->FieldByName("BillDate").AsDateTime(), cutOff);
        EXPECT_EQ(head->FieldByName("YwDate").AsDateTime(), cutOff);
        EXPECT_EQ(head->FieldByName("GysID").AsInteger(), 1);
        // The debit account of the new bill is the payable's CreditKmID (5), and its FkKmID is the
        // prepayment's DebitKmID (9).
        EXPECT_EQ(head->FieldByName("DebitKmID").AsInteger(), 5);
        EXPECT_EQ(head->FieldByName("FkKmID").AsInteger(), 9);
        EXPECT_DOUBLE_EQ(head->FieldByName("AllFkMoney").AsFloat(), c.Matched);
        // Equal to AllFkMoney because the exchange rate is 1 on both bills and on currency 1.
        EXPECT_DOUBLE_EQ(head->FieldByName("BWBAllFkMoney").AsFloat(), c.Matched);
        // The new bill only records the matching, so it must not bring an open balance of its own.
        EXPECT_DOUBLE_EQ(head->FieldByName("FkYe").AsFloat(), 0);
        EXPECT_EQ(head->FieldByName("Remark").AsString(), "系统自动生成单据.");
        EXPECT_EQ(head->FieldByName("Operator").AsString(), f.Module().GetCurrUser());
        EXPECT_EQ(head->FieldByName("AccYear").AsInteger(), f.Module().GetCurrYear());
        // The detail rows hang on the head by MstrID. Ordering by RwID fixes the sequence, so the
        // positional reads below can rely on the prepayment coming before the payable.
        auto details = f.session.Database()->Query(fmt::format(
            "select YfRwID, SrcBillType, SrcBillCode, ZFKMoney, HxMoney from YF_Fk2 where MstrID = {} order by RwID",
            head->FieldByName("RwID").AsInteger()));
        ASSERT_EQ(details->RecordCount(), 2);
        EXPECT_EQ(details->FieldByName("SrcBillCode").AsString(), "YUF-21");
        EXPECT_DOUBLE_EQ(details->FieldByName("HxMoney").AsFloat(), c.Matched);
        details->Next();
        EXPECT_EQ(details->FieldByName("YfRwID").AsInteger(), 11);
        EXPECT_EQ(details->FieldByName("SrcBillType").AsInteger(), 56);
        EXPECT_DOUBLE_EQ(details->FieldByName("ZFKMoney").AsFloat(), c.Matched);
    }
}

// Each case must end with the same hint and a false result, before any request is sent.
TEST_F(PlanCAVTest, ThePickCheckRefusesAnythingButOnePayableAndOnePrepayment) {
    Bills(100, 30);
    struct Case {
        const char* Name;
        std::vector<TPlanCAVRow> Rows;
    };
    // The zero-sum case has two picked rows and a prepayment of 30, but the open amounts are 100 +
    // (-100) = 0, so there is no payable to match. With two payables bills it is the prepayment
    // side that adds up to 0. In "one row" the prepayment is listed but not picked.
    const Case cases[] = {
        {"one row", {{true, 0, 100, 11, 0}, {false, 30, 0, 21, 0}}},
        {"three rows", {{true, 0, 100, 11, 0}, {true, 30, 0, 21, 0}, {true, 0, 5, 12, 0}}},
        {"open amounts adding up to 0", {{true, 30, 100, 11, 0}, {true, 0, -100, 12, 0}}},
        {"two payables bills", {{true, 0, 100, 11, 0}, {true, 0, 20, 12, 0}}},
        {"nothing picked", {{false, 30, 0, 21, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The hint has to be announced before Execute. Verify then checks that it came, and Reset
        // clears the expectation for the next case.
        f.User().ExpectHint(PlanCAVPickText);
        EXPECT_FALSE(action.Execute(c.Rows, cutOff));
        f.User().Verify();
        f.User().Reset();
    }
    // Not even "heads" is logged, so the check works on the picked rows alone and comes before the
    // head query.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(f.session.Database()->QueryValue("select count(*) from YF_Fk1 where BillType = 504").AsInteger(), 0);
}

// The picked rows are the same in all three cases and pass the pick check. The supplier and
// currency differ only in the stored heads, so the action can find that out only after querying
// them.
TEST_F(PlanCAVTest, AnotherSupplierOrCurrencyOrNoBillModelChangesNothing) {
    const struct {
        const char* Name;
        int32_t Supplier, Currency;
        bool Model;
        const char* Hint;
    } cases[] = {
        {"another supplier", 2, 1, true, PlanCAVSameText},
        {"another currency", 1, 2, true, PlanCAVSameText},
        {"no bill model", 1, 1, false, PlanCAVNoModelText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Bills(100, 30, c.Supplier, c.Currency);
        // Set in every round, because the action is shared by the cases and would otherwise keep
        // the ID of the round before.
        action.ModelClassID = c.Model ? TPlanCAVTestModel::K8ClassID : 0x11c3FE1A;
        f.User().ExpectHint(c.Hint);
        EXPECT_FALSE(action.Execute(rows, cutOff));
        f.User().Verify();
        f.User().Reset();
        EXPECT_EQ(f.session.Database()->QueryValue("select count(*) from YF_Fk1 where BillType = 504").AsInteger(), 0);
        // The call count runs over the whole test, so 0 here also covers the rounds before.
        EXPECT_EQ(f.pyb.Calls<pj::TCAVResultJob>(pj::jmcrSavePre), 0);
    }
}

// The bill and the matching result are saved by separate requests. When the second one fails the
// bill is not taken back, so the exception has to tell the user which bill to delete before
// matching again.
TEST_F(PlanCAVTest, AFailingMatchingRequestNamesTheSavedBillAndReloads) {
    Bills(100, 30);
    // Fails the result request in place of the fixture's answer. By then the bill is already
    // stored.
    f.pyb.Fail<pj::TCAVResultJob>(pj::jmcrSavePre, "核销服务不可用。");
    int reloads = 0;
    std::string error;
    // If Execute did not throw, error would stay empty and the comparison of the message below
    // would fail.
    try {
        action.Execute(rows, cutOff, [&] { ++reloads; });
    } catch (const std::exception& e) {
        error = e.what();
    }
    auto saved = f.session.Database()->Query("select RwID, BillCode from YF_Fk1 where BillType = 504");
    ASSERT_EQ(saved->RecordCount(), 1);   // the bill stays
    const std::string code = saved->FieldByName("BillCode").AsString();
    // A bill without a code is named by its ID: with an empty BillCode and RwID 22 the message
    // says "ID 22".
    const std::string name = code.empty() ? fmt::format("ID {}", saved->FieldByName("RwID").AsInteger()) : code;
    EXPECT_EQ(error, fmt::format("预付冲应付款单“{}”已保存，但核销结果没有保存，请删除该单据后重新核销：\r\n核销服务不可用。", name));
    EXPECT_EQ(action.SavedBillCode(), name);
    // The reload runs on this path too, since the saved bill has changed the data even though the
    // matching failed.
    EXPECT_EQ(reloads, 1);
}

// "核销" on the plan detail: the picked payable (100) and prepayment (30)
// rows go to the matching with their bill IDs and the condition's cut-off
// date, the bill is saved before the result and course jobs, and the list
// is loaded again after them.
TEST_F(PlanCAVTest, TheDetailMatchesThePickedPairAndReloads) {
    // Puts the heads of bills 11 and 21 in the database. The list itself comes from the find
    // answer below, so the IDs and amounts in both places have to agree.
    Bills(100, 30);
    f.pyb.Answer<pj::TPaymentPlanFindJob>(pj::jm_pfp_Find, [this](pj::TPaymentPlanFindJob& job) {
        log.push_back("find");
        auto& rs = job.AddRecordSet();
        // AppendRow below fills these fields by position, so a field added or moved here needs the
        // same change in the row values. The open amount goes to WfMoney and the prepayment to
        // YufYe: bill 11 has 100 and 0, bill 21 has 0 and 30.
        const std::pair<const char*, platform::TQELDataType> fields[] = {
            {"RwID", platform::dtInteger},      {"BillFlag", platform::dtInteger},  {"ZKFSID", platform::dtInteger},
            {"YwDate", platform::dtDateTime},   {"BillCode", platform::dtString},   {"GysName", platform::dtString},
            {"KmName", platform::dtString},     {"Remark", platform::dtString},     {"AllYfMoney", platform::dtFloat},
            {"YfMoney", platform::dtFloat},     {"YufMoney", platform::dtFloat},    {"YufYe", platform::dtFloat},
            {"WfMoney", platform::dtFloat},     {"ZKFS", platform::dtString},       {"ZKMoney", platform::dtFloat},
            {"JWfMoney", platform::dtFloat},    {"PlanFkMoney", platform::dtFloat}, {"PlanFkYe", platform::dtFloat},
            {"IsPlanFkAll", platform::dtBoolean}};
        for (const auto& [name, type] : fields) rs.AddField(name, type);
        using platform::Variant;
        // RwID, open amount, prepayment balance: the payable, another
        // payable left unpicked, the prepayment.
        const std::tuple<int64_t, double, double> bills[] = {{11, 100, 0}, {12, 7, 0}, {21, 0, 30}};
        for (const auto& [id, open, prepay] : bills)
            rs.AppendRow({Variant(id), Variant(int64_t(0)), Variant(int64_t(0)), Variant(platform::EncodeDate(2025, 6, 2)),
                          Variant("B-" + std::to_string(id)), Variant(std::string("供应商一")), Variant(std::string()),
                          Variant(std::string()), Variant(open), Variant(0.0), Variant(prepay), Variant(prepay),
                          Variant(open), Variant(std::string()), Variant(0.0), Variant(open), Variant(0.0),
                          Variant(open), Variant(false)});
    });
    TPaymentPlanConFilterAtom2 atom;
    atom.Condition.Data.Date = cutOff;
    atom.Condition.Data.GysIDFrom = atom.Condition.Data.GysIDTo = 1;
    // Registered before the frame is shown, because ShowModalFrame runs this callback in the place
    // of the user.
    f.User().ExpectModalFrame(cls_PaymentPlanFrame, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TPaymentPlanFrame&>(fr);
        // Bills 11, 12 and 21 are on grid rows 2, 3 and 4, so these two ticks pick the payable and
        // the prepayment and pass over bill 12.
        d.PlanGridView.UserEditCell(ppcSelect, 2, kPlanTick);
        d.PlanGridView.UserEditCell(ppcSelect, 4, kPlanTick);
        // This is the frame's own action; the fixture's action and rows take no part in this test.
        d.CAVAction.Execute();
        // The reloaded list has nothing picked.
        EXPECT_FALSE(PlanCellChecked(d.PlanGridView, ppcSelect, 2));
        EXPECT_FALSE(PlanCellChecked(d.PlanGridView, ppcSelect, 4));
        d.SetModalResult(platform::mrCancel);
    });
    platform::GetFrameMgr().ShowModalFrame(nullptr, cls_PaymentPlanFrame, &atom);
    f.User().Verify();
    platform::GetFrameMgr().CloseAll();

    // The first "find" fills the list on opening, the last one is the reload after the matching.
    EXPECT_EQ(log, (std::vector<std::string>{"find", "heads", "heads", "result 2 after 1 bill", "course 1", "find"}));
    EXPECT_EQ(Sent(0).FieldByName("RwID").AsInteger(), 11);
    EXPECT_DOUBLE_EQ(Sent(0).FieldByName("YfYe").AsFloat(), 70);
    EXPECT_EQ(Sent(0).FieldByName("CAVLabel").AsInteger(), 1);
    EXPECT_EQ(Sent(1).FieldByName("RwID").AsInteger(), 21);
    EXPECT_DOUBLE_EQ(Sent(1).FieldByName("FkYe").AsFloat(), 0);
    EXPECT_EQ(Sent(1).FieldByName("CAVLabel").AsInteger(), 2);
    auto& course = const_cast<TK8CacheItem&>(
        dynamic_cast<const TK8CacheItem&>(*f.pyb.LastSent<pj::TCAVCourseJob>(pj::jmccSave).Items(0)));
    EXPECT_DOUBLE_EQ(course.FieldByName("CAVMoney").AsFloat(), 30);
    // The date was given only in the atom's condition, so this shows the frame passing it on to
    // the matching.
    EXPECT_EQ(course.FieldByName("CAVDate").AsDateTime(), cutOff);
    auto bill = f.session.Database()->Query("select BillDate, AllFkMoney from YF_Fk1 where BillType = 504");
    ASSERT_EQ(bill->RecordCount(), 1);
    EXPECT_EQ(bill->FieldByName("BillDate").AsDateTime(), cutOff);
    EXPECT_DOUBLE_EQ(bill->FieldByName("AllFkMoney").AsFloat(), 30);
}

}  // namespace test_PlanCAV
