// Matching payables bills with payments and prepayments: the hand run's
// decisions, the removal order, grouping by each row's bill type, the course
// date, the transfer bills and their saving, the undo's refusals and the
// console.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "K8_Frame_Payable_CAVQryCnd.h"
#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_Payable_CAVCtrls.h"
#include "K8_Util_Payable_Interface.h"
#include "K8_Util_Payable_Message.h"
#include "K8_Util_Payable_Organize.h"
#include "PybClientFixture.h"
#include "platform/data/tablelabel.h"
#include "platform/ledgerops/condition.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"

namespace test_PybCAV {

using namespace payables_client;
namespace pj = payables_jobs;
using payables_client_testkit::TPybClientFixture;
using platform::TK8CacheItem;

// A bill of either side: balance, payables account and what else a case sets.
struct TBill {
    // Positive in the ordinary cases. A negative value marks an offsetting row, and zero is
    // allowed: the removal test expects a zero prepayment to stay in the list.
    double Balance;
    // Goes into CreditKmID on a bill and DebitKmID on a payment, so two TBill values with the same
    // number here share an account whichever side they land on.
    int32_t Account = 5;
    int32_t Type = 0;            // 0: 56 on top, 57 below
    // Read by Bill() alone; Payment() copies Balance into VirFkYe whatever is given here. The
    // default is compared exactly, so a case cannot ask for a virtual balance of -1e9 itself.
    double VirBalance = -1e9;    // the balance when not given
    int32_t CAVLabel = 0;
    // Reaches the row through Payment(); Bill() ignores it, so setting it on a top row changes
    // nothing.
    bool HasBody = false;
    std::string Code = {};
    // Zero stands for "not given" and becomes 2 June 2025 for a bill and noon on 9 June 2025 for a
    // payment, so by default the payment is the later of the two.
    platform::TDateTime YwDate = 0;
};

// Turns a throw into a comparable string: the text of what(), or an empty string when the call
// returns normally. Something not derived from std::exception passes through and fails the test.
std::string ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// Base fixture that builds cache rows by hand and feeds them to the matching classes directly. The
// console tests derive from it and add database rows and a running console.
class PybCAVTest : public ::testing::Test {
protected:
    PybCAVTest() {
        // Gives the currency its row with RwID 1, the CurrencyID that both row builders and the
        // console's seeded bills use. The base data is reset after the insert, not before it.
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1);");
        f.session.Context().ResetBaseData(0x10204);
        f.Module().SetSvcNewStatus(true);
    }
    // The body runs before the members are destroyed, so frames still open are closed while the
    // session and module in f exist.
    ~PybCAVTest() override { platform::GetFrameMgr().CloseAll(); }

    TK8CacheItem& Row(uint32_t table) {
        // Ownership goes to rows_, and the caller gets a reference to the item itself. Growth of
        // the vector moves the unique_ptrs, not the items, so earlier references stay valid.
        rows_.push_back(f.Module().TableLabelOfID(table, true)->CreateEmptyCacheItem());
        return *rows_.back();
    }
    TK8CacheItem& Bill(const TBill& b) {
        TK8CacheItem& row = Row(0x10900);
        // Row() has already added the item, so the first id is 101. The counter is shared with
        // Payment(): after one bill, the first payment is the second row and gets 202. Default
        // codes follow from this, which is how a test can expect "YF-103" for the third bill.
        const int32_t id = int32_t(rows_.size()) + 100;
        row.FieldByName("RwID").SetAsInteger(id);
        row.FieldByName("BillType").SetAsInteger(b.Type ? b.Type : 56);
        row.FieldByName("BillCode").SetAsString(b.Code.empty() ? "YF-" + std::to_string(id) : b.Code);
        row.FieldByName("YfYe").SetAsFloat(b.Balance);
        row.FieldByName("VirYfYe").SetAsFloat(b.VirBalance == -1e9 ? b.Balance : b.VirBalance);
        // A rate of 1 keeps the amounts in the tests equal to the balances passed in.
        row.FieldByName("ExchangeRate").SetAsFloat(1);
        row.FieldByName("CreditKmID").SetAsInteger(b.Account);
        row.FieldByName("GysID").SetAsInteger(1);
        row.FieldByName("CurrencyID").SetAsInteger(1);
        row.FieldByName("CAVLabel").SetAsInteger(b.CAVLabel);
        row.FieldByName("YwDate").SetAsDateTime(b.YwDate ? b.YwDate : platform::EncodeDate(2025, 6, 2));
        row.FieldByName("AllYfMoney").SetAsFloat(b.Balance);
        return row;
    }
    TK8CacheItem& Payment(const TBill& b) {
        TK8CacheItem& row = Row(0x10902);
        // Adds 200 to the count of rows made so far on both sides, so adding a bill to a case also
        // shifts the ids and default codes of its payments.
        const int32_t id = int32_t(rows_.size()) + 200;
        row.FieldByName("RwID").SetAsInteger(id);
        row.FieldByName("BillType").SetAsInteger(b.Type ? b.Type : 57);
        row.FieldByName("BillCode").SetAsString(b.Code.empty() ? "FK-" + std::to_string(id) : b.Code);
        row.FieldByName("FkYe").SetAsFloat(b.Balance);
        row.FieldByName("VirFkYe").SetAsFloat(b.Balance);
        row.FieldByName("ExchangeRate").SetAsFloat(1);
        row.FieldByName("DebitKmID").SetAsInteger(b.Account);
        row.FieldByName("GysID").SetAsInteger(1);
        row.FieldByName("CurrencyID").SetAsInteger(1);
        row.FieldByName("CAVLabel").SetAsInteger(b.CAVLabel);
        row.FieldByName("IsHasBody").SetAsBoolean(b.HasBody);
        // The half day gives the default payment a time of day, which whole-day comparisons have
        // to cope with.
        row.FieldByName("YwDate").SetAsDateTime(b.YwDate ? b.YwDate : platform::EncodeDate(2025, 6, 9) + 0.5);
        row.FieldByName("AllFkMoney").SetAsFloat(b.Balance);
        return row;
    }
    // Builds the bills before the payments, which fixes their ids, and hands over raw pointers.
    // The rows belong to the fixture, so an access object declared inside a test is gone before
    // they are. Empty lists are passed on as they are, and one-sided runs depend on that.
    void Select(TPybCAVDataAccess& access, const std::vector<TBill>& bills, const std::vector<TBill>& payments) {
        std::vector<TK8CacheItem*> top, bottom;
        for (const auto& b : bills) top.push_back(&Bill(b));
        for (const auto& p : payments) bottom.push_back(&Payment(p));
        access.SetPrincipalCache(top);
        access.SetSubordinateCache(bottom);
    }
    // Keeps the order of the rows, so comparing with a vector checks the order of the survivors as
    // well as which ones are left.
    static std::vector<std::string> Codes(const std::vector<TK8CacheItem*>& rows) {
        std::vector<std::string> out;
        for (auto* r : rows) out.push_back(r->FieldByName("BillCode").AsString());
        return out;
    }
    // A reference cast throws if the course is of another type, so a wrong row type ends the test
    // instead of being read as something else.
    static TK8CacheItem& Course(TPybCAVProcessor& p, int i) {
        return dynamic_cast<TK8CacheItem&>(*p.Listener().CourseRows.Items(i));
    }

    // Declared before rows_ and therefore destroyed after it: the cache items go while the module
    // whose table labels created them still exists.
    TPybClientFixture f;
    std::vector<std::unique_ptr<TK8CacheItem>> rows_;
};

// Runs the pretreatment alone over a table of selections, then two of them through the processor.
// In the table, mode 0 is a selection of bills only, mode 1 of payments only, and mode 2 a
// negative row on both sides. These can be settled in the pretreatment itself, while an ordinary
// bill and payment are passed on.
TEST_F(PybCAVTest, TheHandRunDecidesByNegativesPatternAndAccounts) {
    const std::string km = pj::CR_Err_Payable_CAV_KmNoSame.Text();
    const std::string neg = pj::CR_Err_Payable_CAV_Negative.Text();
    const std::string ask = pj::CR_Ask_Payable_CAV_KmNoSame.Text();
    struct Case {
        const char* Name;
        std::vector<TBill> Bills, Payments;
        // Left empty when no question is scripted. A value is set where one row faces one row on
        // different accounts; with more rows, as in 100 and 50 against 60, the account mismatch is
        // refused outright.
        std::optional<bool> Answer;   // the transfer question and its answer
        // Two separate answers. Result false refuses the selection. Result true with Proceed false
        // means there is nothing left for the processor, either because the offset is already done
        // or because the user declined the transfer in mode 2.
        bool Result, Proceed;
        std::string Message;          // the pretreatment's (shown by the processor when the answer is false)
        // Counted after the pretreatment, before a processor has run. That is why 100 against 60
        // on one account shows 0 courses, while -10 with 40 among bills shows 1.
        int Courses, Transfers;
        // Expected false just in the one-sided cases, where bills are offset with bills or
        // payments with payments; the remaining cases, refusals included, expect true.
        bool Switch;
    };
    const Case cases[] = {
        {"same account", {{100}}, {{60}}, {}, true, true, "", 0, 0, true},   // the processor matches
        {"single pair, accounts differ, yes", {{100, 5}}, {{60, 9}}, true, true, true, "", 0, 0, true},
        {"single pair, accounts differ, no", {{100, 5}}, {{60, 9}}, false, false, false, "", 0, 0, true},
        {"two bills on two accounts", {{100, 5}, {50, 9}}, {{60, 5}}, {}, false, false, km, 0, 0, true},
        {"a payment on another account", {{100, 5}, {50, 5}}, {{60, 9}}, {}, false, false, km, 0, 0, true},
        {"negative pattern not valid", {{-10}}, {{20}, {30}}, {}, false, false, neg, 0, 0, true},
        {"mode 0 on one account: offset, no proceed", {{-10}, {40}}, {}, {}, true, false, "", 1, 0, false},
        {"mode 0 on two accounts: ends without a word", {{-10, 5}, {40, 9}}, {}, {}, true, false, km, 0, 0, false},
        {"mode 1 on one account", {}, {{-10}, {40}}, {}, true, false, "", 1, 0, false},
        {"mode 2 on one account", {{-10}}, {{-20}}, {}, true, false, "", 1, 0, true},
        {"mode 2 on two accounts, yes", {{-10, 5}}, {{-20, 9}}, true, true, false, "", 1, 1, true},
        {"mode 2 on two accounts, no", {{-10, 5}}, {{-20, 9}}, false, true, false, "", 0, 0, true},
        {"nothing selected", {}, {}, {}, false, false, "", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPybCAVDataAccess access;
        TPybCAVListener listener(f.Module());
        TPybCAVPretreatment pre;
        // The pretreatment writes its courses and transfer items through this pointer. The
        // listener is declared first so that it outlives the object pointing at it.
        pre.Listener = &listener;
        Select(access, c.Bills, c.Payments);
        // The question has to be scripted before the call, because it is answered while
        // HandCAVProcess runs.
        if (c.Answer) f.User().ExpectAsk(ask, *c.Answer);
        // Starts as the opposite of the expected value, so a path that forgets to set the output
        // fails instead of passing by luck.
        bool proceed = !c.Proceed;
        EXPECT_EQ(pre.HandCAVProcess(access, proceed), c.Result);
        EXPECT_EQ(proceed, c.Proceed);
        // Checks that the scripted question was asked, then Reset clears the script so that one
        // case cannot influence the next.
        f.User().Verify();
        f.User().Reset();
        EXPECT_EQ(pre.Message, c.Message);
        EXPECT_EQ(listener.CourseRows.Count(), c.Courses);
        EXPECT_EQ(listener.TransferItems.Count(), c.Transfers);
        EXPECT_EQ(listener.TransferSwitch, c.Switch);
    }

    // Through the processor: a failed answer shows its message, a successful
    // one without proceed stops silently.
    TPybCAVProcessor processor(f.Module());
    // The same two selections as in the table: bills on accounts 5 and 9 are refused with a
    // message, while the one-sided pair on two accounts returns success without proceed and must
    // stay silent although Message is filled.
    TPybCAVDataAccess access;
    Select(access, {{100, 5}, {50, 9}}, {{60, 5}});
    f.User().ExpectHint(km);
    EXPECT_FALSE(processor.Process(access, 0));
    f.User().Verify();
    TPybCAVDataAccess quiet;
    Select(quiet, {{-10, 5}, {40, 9}}, {});
    EXPECT_FALSE(processor.Process(quiet, 0));   // no hint expected: the scripted user would fail on one
    f.User().Verify();
}

// Each of the three reasons has a row on both sides. A label of 2 counts as complete, a bill whose
// virtual balance differs from its balance (80 against 50) or a payment with a body counts as
// referenced, and below zero counts as negative. The order matters for YF-DONE, which meets the
// first two conditions.
TEST_F(PybCAVTest, RemovalRunsCompleteThenReferencedThenNegative) {
    TPybCAVDataAccess access;
    // No listener is attached here, unlike in the hand run: the automatic pretreatment is checked
    // for the rows it takes out of the two lists, not for courses.
    TPybCAVPretreatment pre;
    // Complete and referenced at once: removed as complete, without the hint.
    Select(access,
           {{100, 5, 0, 50, 2, false, "YF-DONE"}, {80, 5, 0, 50, 0, false, "YF-REF"}, {70}, {-5, 5, 0, -1e9, 0, false, "YF-NEG"}},
           {{60, 5, 0, -1e9, 0, true, "FK-BODY"}, {40, 5, 0, -1e9, 2, false, "FK-DONE"}, {-3, 5, 0, -1e9, 0, false, "FK-NEG"},
            {0, 5, 58, -1e9, 0, false, "YUF-0"}});
    // One hint naming one bill. YF-DONE would appear in it too if the referenced check came before
    // the completed one.
    f.User().ExpectHint("单据编号为 \"YF-REF\" 的应付款单被其他单据引用，不能核销。");
    EXPECT_TRUE(pre.AutoCAVProcess(access));
    f.User().Verify();
    // The plain bill of 70 is the third row built, hence the default code YF-103.
    EXPECT_EQ(Codes(access.PrincipalRows()), (std::vector<std::string>{"YF-103"}));
    EXPECT_EQ(Codes(access.SubordinateRows()), (std::vector<std::string>{"YUF-0"}));   // a zero balance stays
    // Each item takes its bill type from its row.
    EXPECT_EQ(access.GetSubordinateList().GetCAVData(0)->BillType, 58);
    // The surviving 70 was built without a type and so carries the top default, 56; the item
    // beside it on the bottom keeps 58 from its own row instead of the usual 57.
    EXPECT_EQ(access.GetPrincipalList().GetCAVData(0)->BillType, 56);
}

// Bills keep the account in CreditKmID and payments in DebitKmID, so the comparer must choose the
// column for each item and not for its position in the call. The rows are two bills on account 5
// (types 56 and 503), a prepayment on 5 and a payment on 9.
TEST_F(PybCAVTest, GroupingReadsTheColumnOfEachItemsBillType) {
    TPybCAVComparer comparer;
    TPybCAVDataAccess access;
    Select(access, {{10, 5}, {10, 5, 503}}, {{10, 5, 58}, {10, 9}});
    auto& p = access.GetPrincipalList();
    auto& s = access.GetSubordinateList();
    comparer.SetCAVMode(1);
    // Mode 1, the automatic run, compares one pair of columns more than mode 0. The extra one is
    // the account, as the calls below show: 5 against 9 fails here and passes in mode 0.
    ASSERT_EQ(comparer.Pairs.size(), 3u);
    EXPECT_TRUE(comparer.IsSameGroup(*p.GetCAVData(1), *s.GetCAVData(0)));    // 503 with 58
    EXPECT_FALSE(comparer.IsSameGroup(*p.GetCAVData(0), *s.GetCAVData(1)));   // another account
    EXPECT_TRUE(comparer.IsSameGroup(*p.GetCAVData(0), *p.GetCAVData(1)));    // two bills: their own columns
    EXPECT_TRUE(comparer.IsSameGroup(*s.GetCAVData(0), *p.GetCAVData(0)));    // a payment first reads its own, the bill its own
    // The row is changed after Select has built the lists, so the expected refusal also shows that
    // the comparer reads the row's present value.
    access.PrincipalRows()[1]->FieldByName("GysID").SetAsInteger(2);
    EXPECT_FALSE(comparer.IsSameGroup(*p.GetCAVData(1), *s.GetCAVData(0)));   // another supplier
    comparer.SetCAVMode(0);
    ASSERT_EQ(comparer.Pairs.size(), 2u);
    EXPECT_TRUE(comparer.IsSameGroup(*p.GetCAVData(0), *s.GetCAVData(1)));    // the account is no rule by hand

    // Ordering by business date, each list by its own column.
    access.PrincipalRows()[0]->FieldByName("YwDate").SetAsDateTime(platform::EncodeDate(2025, 6, 5));
    access.PrincipalRows()[1]->FieldByName("YwDate").SetAsDateTime(platform::EncodeDate(2025, 6, 1));
    // The indicator chooses whose date column is read: 0 for the top list, 1 for the bottom list.
    // It has to be set before IsSameOrder is called for that list.
    comparer.SetListIndicator(0);
    // 5 June against 1 June gives 1, so a positive result means the first item is the later one.
    EXPECT_EQ(comparer.IsSameOrder(*p.GetCAVData(0), *p.GetCAVData(1)), 1);
    comparer.SetListIndicator(1);
    // Both payments carry the default date, noon on 9 June, so they tie.
    EXPECT_EQ(comparer.IsSameOrder(*s.GetCAVData(0), *s.GetCAVData(1)), 0);
    // An indicator that names neither list yields 0 even for the two bills whose dates were just
    // shown to differ.
    comparer.SetListIndicator(7);
    EXPECT_EQ(comparer.IsSameOrder(*p.GetCAVData(0), *p.GetCAVData(1)), 0);
}

// Runs the same pair with the later date on the bill and then on the payment, so taking one side's
// date regardless would fail one of the rounds.
TEST_F(PybCAVTest, TheCourseIsDatedOnTheLaterBusinessDateAsAWholeDay) {
    const platform::TDateTime early = platform::EncodeDate(2025, 6, 2) + 0.25;
    // 18:00 on 9 June. The course must show 9 June exactly, so the fraction 0.75 has to be cut off
    // and not rounded up to the next day.
    const platform::TDateTime late = platform::EncodeDate(2025, 6, 9) + 0.75;
    for (bool billLater : {false, true}) {
        SCOPED_TRACE(billLater);
        TPybCAVProcessor processor(f.Module());
        TPybCAVDataAccess access;
        TBill bill{100};
        bill.YwDate = billLater ? late : early;
        TBill payment{60};
        payment.YwDate = billLater ? early : late;
        Select(access, {bill}, {payment});
        // Mode 1 with both rows on account 5, so they group automatically and no question is
        // asked.
        EXPECT_TRUE(processor.Process(access, 1));
        ASSERT_EQ(processor.Listener().CourseRows.Count(), 1);
        TK8CacheItem& row = Course(processor, 0);
        EXPECT_EQ(row.FieldByName("CAVDate").AsDateTime(), platform::EncodeDate(2025, 6, 9));
        EXPECT_EQ(row.FieldByName("MainBillType").AsInteger(), 56);
        EXPECT_EQ(row.FieldByName("SubBillType").AsInteger(), 57);
        // A balance of 100 against 60 settles the smaller amount, and the bill keeps 40 open.
        EXPECT_DOUBLE_EQ(row.FieldByName("CAVMoney").AsFloat(), 60);
        EXPECT_EQ(row.FieldByName("AdvFlag").AsInteger(), 0);
    }
}

// Money matched across two accounts needs a transfer bill that moves it from one to the other. The
// course and the transfer belong together: the course carries AdvFlag 1, and the transfer item
// holds a course with the same RwID.
TEST_F(PybCAVTest, APairOnTwoAccountsGetsOneTransferBillAndMarkOne) {
    TPybCAVProcessor processor(f.Module());
    TPybCAVDataAccess access;
    Select(access, {{100, 5}}, {{60, 9, 58}});
    f.User().ExpectAsk(pj::CR_Ask_Payable_CAV_KmNoSame.Text(), true);
    EXPECT_TRUE(processor.Process(access, 0));
    f.User().Verify();
    ASSERT_EQ(processor.Listener().CourseRows.Count(), 1);
    EXPECT_EQ(Course(processor, 0).FieldByName("AdvFlag").AsInteger(), 1);
    ASSERT_EQ(processor.Listener().TransferItems.Count(), 1);
    const TPybPreCAVPaymentItem& item = processor.Listener().TransferItems.Items(0);
    ASSERT_TRUE(item.Bill);
    TK8CacheItem& head = *item.Bill->GetMasterCacheItem();
    EXPECT_EQ(head.FieldByName("BillType").AsInteger(), 504);
    // The transfer is for the matched 60, not for the bill's full 100.
    EXPECT_DOUBLE_EQ(head.FieldByName("AllFkMoney").AsFloat(), 60);
    EXPECT_EQ(head.FieldByName("DebitKmID").AsInteger(), 5);   // the bill's payables account
    EXPECT_EQ(head.FieldByName("FkKmID").AsInteger(), 9);      // the prepayment's
    EXPECT_EQ(head.FieldByName("AccYear").AsInteger(), f.Module().GetCurrYear());
    EXPECT_EQ(item.Bill->DetailCount(), 2);
    ASSERT_TRUE(item.Course);
    EXPECT_EQ(item.Course->FieldByName("AdvFlag").AsInteger(), 1);
    // Ties the transfer item to the listener's course by id, so a saved transfer can be traced to
    // the match that caused it.
    EXPECT_EQ(item.Course->FieldByName("RwID").AsInteger(), Course(processor, 0).FieldByName("RwID").AsInteger());

    // Same accounts: no transfer. An automatic run on two accounts groups nothing.
    TPybCAVDataAccess same;
    Select(same, {{100, 5}}, {{60, 5}});
    // The processor is used again on purpose. The first run left one transfer item, so a count of
    // 0 shows that a new run starts from an empty listener.
    EXPECT_TRUE(processor.Process(same, 0));
    EXPECT_EQ(processor.Listener().TransferItems.Count(), 0);
    TPybCAVDataAccess automatic;
    Select(automatic, {{100, 5}}, {{60, 9}});
    // Pairing nothing still returns true at this level. Telling the user about it is the console's
    // task, tested further down.
    EXPECT_TRUE(processor.Process(automatic, 1));
    EXPECT_EQ(processor.Listener().CourseRows.Count(), 0);
}

// ---- the console

class PybCAVConsoleTest : public PybCAVTest {
protected:
    PybCAVConsoleTest() {
        // Supplier 1 has YF-11 (account 5) and FK-21 (account 9), which match by hand only with a
        // transfer. Supplier 2 has YF-12, YF-13 and FK-22, all on account 5, which can group
        // automatically. Several tests rely on this split and on the row order.
        f.session.Database()->ExecScript(
            "insert into YF_Yfk1 (RwID, RwVrsn, ZtYear, AccYear, AccPeriod, BillCode, BillType, BillDate, YwDate, GysID,"
            " GysCode, CurrencyID, ExchangeRate, AllYfMoney, YfYe, VirYfYe, IsAudit, CreditKmID, RedBlueBillFlag, IsInit,"
            " CAVLabel) values"
            " (11, 1, 2025, 2025, 6, 'YF-11', 56, '2025-06-02', '2025-06-02', 1, 'G1', 1, 1, 100, 100, 100, 1, 5, 0, 0, 0),"
            " (12, 1, 2025, 2025, 6, 'YF-12', 56, '2025-06-03', '2025-06-03', 2, 'G2', 1, 1, 80, 80, 80, 1, 5, 0, 0, 0),"
            " (13, 1, 2025, 2025, 6, 'YF-13', 503, '2025-06-04', '2025-06-04', 2, 'G2', 1, 1, 50, 50, 50, 1, 5, 0, 0, 0);"
            "insert into YF_Fk1 (RwID, RwVrsn, ZtYear, AccYear, AccPeriod, BillCode, BillType, BillDate, YwDate, GysID,"
            " GysCode, CurrencyID, ExchangeRate, AllFkMoney, FkYe, VirFkYe, KJIsAudit, CNIsAudit, DebitKmID,"
            " RedBlueBillFlag, IsInit, IsHasBody, CAVLabel) values"
            " (21, 1, 2025, 2025, 6, 'FK-21', 57, '2025-06-09', '2025-06-09', 1, 'G1', 1, 1, 60, 60, 60, 1, 1, 9, 0, 0, 0, 0),"
            " (22, 1, 2025, 2025, 6, 'FK-22', 58, '2025-06-10', '2025-06-10', 2, 'G2', 1, 1, 30, 30, 30, 1, 1, 5, 0, 0, 0, 0);");
        // Head queries are answered from the session's database, so a change made by SQL in a test
        // shows after the next query.
        f.finance.Answer<platform::TBillHeadQueryJob>(platform::bhqQuery, [this](platform::TBillHeadQueryJob& job) {
            platform::AnswerBillHeadQuery(job, *f.session.Database());
        });
        // The save answers just record a line with the number of entries and write nothing back.
        // The order of the lines is the order of the requests, and the balances in the database
        // stay as they were, so the same rows can be matched again.
        f.pyb.Answer<pj::TCAVResultJob>(pj::jmcrSave, [this](pj::TCAVResultJob& j) { log.push_back(fmt::format("result {}", j.Count())); });
        f.pyb.Answer<pj::TCAVCourseJob>(pj::jmccSave, [this](pj::TCAVCourseJob& j) { log.push_back(fmt::format("course {}", j.Count())); });
        f.pyb.Answer<pj::TPreCAVPayableJob>(pj::jmpcpSave, [this](pj::TPreCAVPayableJob& j) {
            log.push_back(fmt::format("transfer {}", j.Count()));
        });
        f.pyb.Answer<pj::TUnCAVWithBillJob>(pj::jmucwbUnCAV, [this](pj::TUnCAVWithBillJob& j) {
            log.push_back(fmt::format("uncav {} {}", j.PayableList.Count(), j.PaymentList.Count()));
        });
    }
    // The console goes first, while log, the picker and the fixture still exist. Left to member
    // order, log would be destroyed before the console.
    ~PybCAVConsoleTest() override { console.reset(); }

    // Replaces an earlier console if there is one. The reference returned belongs to that console
    // and ends with the next Start() or a reset.
    TPybCavManager& Start() {
        console = std::make_unique<TBillProcessManager>();
        auto* m = dynamic_cast<TPybCavManager*>(console->Login(0, CR_Thing_Payable_CAVForPayment));
        EXPECT_NE(m, nullptr);
        return *m;
    }
    void Query() {
        // The dialog is scripted before the command because the command opens it and waits for its
        // answer. It is confirmed with its conditions untouched, so the seeded rows come back.
        f.User().ExpectModalFrame(cls_FrmPybCAVQueryCondition, [](platform::TQELClientBaseFrame& d) {
            EXPECT_EQ(d.Caption(), "付款核销－查询条件");
            d.Execute("确定(&O)");
        });
        console->ExecuteCommand(platform::CR_CommandData_Common_Query);
        f.User().Verify();
    }
    // SelectRows on this frame takes the grid (0 top, 1 bottom) and then the first and last row,
    // counted from 1.
    platform::TCAVBrowserFrame& Browser(TPybCavManager& m) { return dynamic_cast<platform::TCAVBrowserFrame&>(*m.Browser()); }

    platform::TBaseDataPicker picker;
    std::unique_ptr<TBillProcessManager> console;
    std::vector<std::string> log;
};

// Follows the console through its two steps: before a query the matching commands are disabled and
// Step is 1; after it the grids are filled, Step is 2 and the commands can be used.
TEST_F(PybCAVConsoleTest, StartingWaitsForAQueryThenListsBothSidesWithTheirCaptions) {
    TPybCavManager& m = Start();
    EXPECT_EQ(m.Step, 1);
    // One pair of grids, not one left behind by each step.
    auto* host = dynamic_cast<platform::TConsoleFrame*>(console->ConsoleFrame());
    ASSERT_NE(host, nullptr);
    // Checked in both steps, since moving from one to the next must replace the grids in the
    // container and not add a second pair.
    EXPECT_EQ(host->pnContainer.Components().size(), 1u);
    for (int32_t a : {platform::CR_CommandData_Common_AutoCAV, platform::CR_CommandData_Common_HandCAV,
                      platform::CR_CommandData_Common_UnCAV, platform::CR_CommandData_Common_SelectColumn,
                      platform::CR_CommandData_Common_FixCell})
        EXPECT_FALSE(console->CommandAction(a)->Enabled()) << a;
    EXPECT_TRUE(console->CommandAction(platform::CR_CommandData_Common_Query)->Enabled());
    Query();
    EXPECT_EQ(m.Step, 2);
    EXPECT_EQ(host->pnContainer.Components().size(), 1u);
    EXPECT_EQ(Browser(m).lbTop.Caption(), "应付款单");
    EXPECT_EQ(Browser(m).lbBottom.Caption(), "付款单[预付款单]");
    EXPECT_EQ(m.Logic()->TopCache.Count(), 3);
    EXPECT_EQ(m.Logic()->BottomCache.Count(), 2);
    EXPECT_TRUE(console->CommandAction(platform::CR_CommandData_Common_AutoCAV)->Enabled());
    EXPECT_TRUE(console->CommandAction(platform::CR_CommandData_Common_FixCell)->Enabled());
    EXPECT_FALSE(console->CommandAction(pcaCancelFixCell)->Enabled());
    // Fixing and releasing columns exclude each other: once one has run, it is disabled and the
    // other enabled.
    console->ExecuteCommand(platform::CR_CommandData_Common_FixCell);
    EXPECT_TRUE(m.ColumnFixed());
    EXPECT_FALSE(console->CommandAction(platform::CR_CommandData_Common_FixCell)->Enabled());
    EXPECT_TRUE(console->CommandAction(pcaCancelFixCell)->Enabled());
    console->ExecuteCommand(pcaCancelFixCell);
    EXPECT_FALSE(m.ColumnFixed());
}

TEST_F(PybCAVConsoleTest, AnAutomaticRunSavesBalancesAndCoursesAndFetchesAgain) {
    TPybCavManager& m = Start();
    Query();
    console->ExecuteCommand(platform::CR_CommandData_Common_AutoCAV);
    // Supplier 2 on account 5: YF-12 (80) with the prepayment FK-22 (30);
    // YF-11 (account 5) and FK-21 (account 9) do not group.
    EXPECT_EQ(log, (std::vector<std::string>{"result 2", "course 1"}));
    // LastSent gives a const job, while the checks read the fields through a non-const item;
    // nothing is changed through the cast.
    auto& course = const_cast<TK8CacheItem&>(
        dynamic_cast<const TK8CacheItem&>(*f.pyb.LastSent<pj::TCAVCourseJob>(pj::jmccSave).Items(0)));
    EXPECT_EQ(course.FieldByName("MainBillID").AsInteger(), 12);
    EXPECT_EQ(course.FieldByName("SubBillID").AsInteger(), 22);
    EXPECT_EQ(course.FieldByName("SubBillType").AsInteger(), 58);
    EXPECT_DOUBLE_EQ(course.FieldByName("CAVMoney").AsFloat(), 30);
    // The later of YF-12's 3 June and FK-22's 10 June. YF-13 shares supplier and account, but
    // YF-12 has the earlier business date and takes up the whole 30, which leaves a single course.
    EXPECT_EQ(course.FieldByName("CAVDate").AsDateTime(), platform::EncodeDate(2025, 6, 10));
    // The total covers the opening query and the fetch after the save, so it would be smaller if
    // the grids were not refreshed.
    EXPECT_EQ(f.finance.Calls<platform::TBillHeadQueryJob>(platform::bhqQuery), 4);   // fetched again
    (void)m;
}

TEST_F(PybCAVConsoleTest, ARunThatPairsNothingSaysWhyAndSendsNothing) {
    TPybCavManager& m = Start();
    Query();
    // A hand run over two suppliers' bills, and an automatic run over bills
    // none of which pairs (supplier 1 on accounts 5 and 9, supplier 2 only).
    Browser(m).SelectRows(0, 1, 1);   // YF-11, supplier 1
    Browser(m).SelectRows(1, 2, 2);   // FK-22, supplier 2
    // Both rows are on account 5, so no account question comes up and the different suppliers
    // alone prevent the match.
    f.User().ExpectHint("所选的单据不能核销：请在上下两个表格中各选择同一供应商、同一币别且都有余额的单据。");
    console->ExecuteCommand(platform::CR_CommandData_Common_HandCAV);
    f.User().Verify();
    // Takes away supplier 2's one payment. What is left is FK-21 on account 9, which cannot group
    // with YF-11 on account 5. The query after it is needed to drop the row from the grids.
    f.session.Database()->ExecScript("delete from YF_Fk1 where RwID = 22");
    Query();
    f.User().ExpectHint("没有可以自动核销的单据：同一供应商、同一币别、同一应付科目且都有余额的应付款单和付款单才能自动核销。");
    console->ExecuteCommand(platform::CR_CommandData_Common_AutoCAV);
    f.User().Verify();
    // Covers both runs: a match without pairs must not send even an empty result or course job.
    EXPECT_TRUE(log.empty());
}

// The transfer refers to a course, so its request goes out after the results and courses. The
// second half shows the price of that order: when the transfer fails, the earlier requests have
// already succeeded.
TEST_F(PybCAVConsoleTest, AHandMatchOnTwoAccountsSendsOneTransferItemAfterTheCourses) {
    TPybCavManager& m = Start();
    Query();
    Browser(m).SelectRows(0, 1, 1);   // YF-11, account 5
    Browser(m).SelectRows(1, 1, 1);   // FK-21, account 9
    f.User().ExpectAsk(pj::CR_Ask_Payable_CAV_KmNoSame.Text(), true);
    console->ExecuteCommand(platform::CR_CommandData_Common_HandCAV);
    f.User().Verify();
    EXPECT_EQ(log, (std::vector<std::string>{"result 2", "course 1", "transfer 1"}));
    const auto& job = f.pyb.LastSent<pj::TPreCAVPayableJob>(pj::jmpcpSave);
    ASSERT_EQ(job.Count(), 1);
    const auto& item = dynamic_cast<const TPybPreCAVPaymentItem&>(*job.GetData(0));
    ASSERT_TRUE(item.Bill && item.Course);
    EXPECT_EQ(item.Bill->GetMasterCacheItem()->FieldByName("BillType").AsInteger(), 504);
    EXPECT_EQ(item.Course->FieldByName("AdvFlag").AsInteger(), 1);
    EXPECT_EQ(item.Course->FieldByName("MainBillID").AsInteger(), 11);
    // The job takes the items over, so the listener is empty afterwards and a later run cannot
    // send them twice.
    EXPECT_EQ(m.Processor().Listener().TransferItems.Count(), 0);   // moved into the job

    // A failing transfer request says what was saved before it.
    f.pyb.Fail<pj::TPreCAVPayableJob>(pj::jmpcpSave, "保存失败。");
    Query();
    // The rows are selected anew after the query, and they can be matched again because the save
    // answers left the balances at 100 and 60.
    Browser(m).SelectRows(0, 1, 1);
    Browser(m).SelectRows(1, 1, 1);
    f.User().ExpectAsk(pj::CR_Ask_Payable_CAV_KmNoSame.Text(), true);
    // HandCAV is called directly so that the exception reaches ErrorOf. The text puts what was
    // saved and what was not before the server's own message.
    EXPECT_EQ(ErrorOf([&] { m.HandCAV(); }), "核销结果已保存，核销结转单据没有保存：\r\n保存失败。");
}

TEST_F(PybCAVConsoleTest, UndoIsRefusedForBillsReferencedByPaymentsListingEveryCode) {
    // Bill 12 is referenced by two lines and must still be named once in the hint; bill 13 is not
    // referenced at all.
    f.session.Database()->ExecScript(
        "insert into YF_Fk2 (RwID, MstrID, YfRwID, SrcBillType) values (1, 21, 11, 56), (2, 21, 12, 56), (3, 21, 12, 56);");
    TPybCavManager& m = Start();
    Query();
    // Selects YF-13 along with the two referenced bills. One referenced bill is enough to refuse
    // the whole selection, so nothing is sent for YF-13 either.
    Browser(m).SelectRows(0, 1, 3);
    f.User().ExpectHint("单据编号为 \"YF-11,YF-12\" 的应付款单因为被付款单引用，不能参与反核销！");
    console->ExecuteCommand(platform::CR_CommandData_Common_UnCAV);
    f.User().Verify();
    EXPECT_TRUE(log.empty());

    // Only YF-13: sent with the payment symbols.
    Browser(m).SelectRows(0, 3, 3);
    Browser(m).SelectRows(1, 2, 2);
    console->ExecuteCommand(platform::CR_CommandData_Common_UnCAV);
    EXPECT_EQ(log, (std::vector<std::string>{"uncav 1 1"}));
    const auto& job = f.pyb.LastSent<pj::TUnCAVWithBillJob>(pj::jmucwbUnCAV);
    const auto& s = dynamic_cast<const platform::TBillSymbolForCAV&>(*job.PayableList.Items(0));
    EXPECT_EQ(s.Data.BillCode, "YF-13");
    EXPECT_EQ(s.Data.BillType, 503);
    // Counted from 0, whereas SelectRows counts from 1: the third row is position 2.
    EXPECT_EQ(s.Data.RowPosition, 2);
    EXPECT_EQ(s.Operation.Direction, 1);
    EXPECT_EQ(s.Operation.UserName, f.Module().GetCurrUser());
    EXPECT_EQ(dynamic_cast<const platform::TBillSymbolForCAV&>(*job.PaymentList.Items(0)).Data.BillType, 58);
}

// Three further reasons to refuse an undo, each with its own hint. A carried-over bill points the
// user to the payment and a carried-over prepayment to the bill, so the two texts are not
// interchangeable.
TEST_F(PybCAVConsoleTest, UndoStopsForCarriedOverBillsAndPaymentsWithBodies) {
    struct Case {
        const char* Name;
        const char* Sql;
        int Top, Bottom;   // selected rows (0 none)
        std::string Hint;
    };
    const Case cases[] = {
        {"a carried-over payables bill", "update YF_Yfk1 set IsInit = 2 where RwID = 12", 2, 0,
         "单据编号为 \"YF-12\" 的应付款单为上年结转到本期的单据，不能参与反核销,请选择与其对应的付款单反核销！"},
        {"a payment with a body", "update YF_Fk1 set IsHasBody = 1 where RwID = 21", 0, 1,
         "选择的单据中不能包含和应付款单存在引用关系的付款单。"},
        {"a carried-over prepayment", "update YF_Fk1 set IsInit = 2 where RwID = 22", 0, 2,
         "单据编号为 FK-22的单据为上年结转到本期的单据，不能参与反核销,请选择与其对应的应付款单进行反核销！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one database, so the flags set by the previous case are cleared before
        // the next one sets its own.
        f.session.Database()->ExecScript(
            "update YF_Yfk1 set IsInit = 0; update YF_Fk1 set IsInit = 0, IsHasBody = 0;");
        f.session.Database()->ExecScript(c.Sql);
        // A new console for each case, so neither the selection nor the fetched rows of the
        // previous one remain.
        TPybCavManager& m = Start();
        Query();
        if (c.Top) Browser(m).SelectRows(0, c.Top, c.Top);
        if (c.Bottom) Browser(m).SelectRows(1, c.Bottom, c.Bottom);
        f.User().ExpectHint(c.Hint);
        console->ExecuteCommand(platform::CR_CommandData_Common_UnCAV);
        f.User().Verify();
        f.User().Reset();
        EXPECT_TRUE(log.empty());
    }
}

// Counts the fields whose role is a visible one. Hidden columns stay in the list, so its size
// alone would not show what the user sees.
size_t Shown(const std::vector<platform::TViewField>& fields) {
    size_t n = 0;
    for (const auto& field : fields) n += platform::IsShownRole(field.Role) ? 1 : 0;
    return n;
}

TEST_F(PybCAVConsoleTest, ColumnSelectionsAndLayoutsAreKeptPerUser) {
    const std::string user = f.Module().GetCurrUser();
    // With an empty name the keys would be bare prefixes, and the comparisons below would no
    // longer prove that settings are kept apart by user.
    ASSERT_FALSE(user.empty());
    EXPECT_EQ(TPybCavManager::TopColSelectKey(), "ColSelect_Payable_CAVTop" + user);
    EXPECT_EQ(TPybCavManager::BottomColSelectKey(), "ColSelect_Payable_CAVBottom" + user);
    EXPECT_EQ(TPybCavManager::TopGridKey(), "ColWidthCode_YF_PayableCAVTop" + user);
    EXPECT_EQ(TPybCavManager::BottomGridKey(), "ColWidthCode_YF_PayableCAVBottom" + user);

    TPybCavManager& m = Start();
    Query();
    const size_t bottom = Shown(m.Logic()->BottomView.Fields);
    // With a single visible column at the start, hiding the others would change nothing and the
    // test would prove nothing.
    ASSERT_GT(Shown(m.Logic()->TopView.Fields), 1u);
    // The chooser on the focused (top) grid: only the first column stays.
    f.User().ExpectModalFrame(platform::cls_ColumnChooserFrame, [](platform::TQELClientBaseFrame& d) {
        auto& lb = dynamic_cast<platform::TCheckListBox&>(*d.FindComponent("lbColumns"));
        // Starts at 1 to leave the first column checked, which gives the count of 1 expected
        // afterwards.
        for (int i = 1; i < int(lb.Items.size()); ++i) lb.SetChecked(i, false);
        d.Execute("确定");
    });
    console->ExecuteCommand(platform::CR_CommandData_Common_SelectColumn);
    f.User().Verify();
    EXPECT_EQ(Shown(m.Logic()->TopView.Fields), 1u);
    // Stored under this user's top key only.
    platform::TOperationManager probe;
    // Reads the stored settings through a separate manager, so the check does not depend on what
    // the running console holds in memory.
    EXPECT_TRUE(probe.LoadColSelect(PybColSelectInfoType, "ColSelect_Payable_CAVTop" + user));
    EXPECT_FALSE(probe.LoadColSelect(PybColSelectInfoType, "ColSelect_Payable_CAVTop其他用户"));
    // The bottom grid was not touched, so nothing may have been stored under its key.
    EXPECT_FALSE(probe.LoadColSelect2(PybColSelectInfoType, "ColSelect_Payable_CAVBottom" + user));
    // The next start of this user shows it; the bottom grid keeps its columns.
    console.reset();
    // The new console has to get its columns from storage, as the old one is already gone.
    TPybCavManager& again = Start();
    EXPECT_EQ(Shown(again.Logic()->TopView.Fields), 1u);
    EXPECT_EQ(Shown(again.Logic()->BottomView.Fields), bottom);
}

}  // namespace test_PybCAV
