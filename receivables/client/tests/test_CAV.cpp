// Matching receivables bills with receipts: the pretreatment's decisions,
// the removal rules, grouping and ordering, the course rows and transfer
// bills of a run, its saving and the console.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "K8_Frame_Receivables_CAVQryCnd.h"
#include "K8_Util_Receivables_CAVCtrls.h"
#include "K8_Util_Receivables_Interface.h"
#include "RcvFixture.h"
#include "platform/data/tablelabel.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"

namespace test_CAV {

using namespace receivables_client;
namespace rj = platform::receivables_jobs;
using platform::TK8CacheItem;
using receivables_testkit::RcvErrorOf;
using receivables_testkit::TRcvFixture;

// A bill of either side: balance, account and what else a case sets.
struct TBill {
    // The cases fill this struct by position, so the order of the fields is part of every case
    // table below. {80, 5, 1, 50, 0, false, "YS-REF"} reads as balance 80, account 5, customer 1,
    // VirBalance 50, label 0, no body, and a code. A field put in the middle would shift those
    // values without a compile error in most places.
    double Balance;
    int32_t Account = 5;
    int32_t Customer = 1;
    // -1e9 marks "not given" and Bill compares it exactly, so a case can pass it to reach the
    // later fields. Receipt does not read this field, nor Code, and Bill does not read HasBody.
    double VirBalance = -1e9;   // the balance when not given
    int32_t CAVLabel = 0;
    bool HasBody = false;
    std::string Code = {};
};

// Writes a line to the log for an object filter event of mode 0 while it is in scope, so that
// these events can be checked in one sequence with the requests logged by the console fixture. It
// registers itself on construction and unregisters on destruction. The vector is held by reference
// and must outlive it.
class TModelLog : public platform::TQELFilterParticipant {
public:
    explicit TModelLog(std::vector<std::string>& log) : log_(log) { RegisterObjFilter(); }
    ~TModelLog() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TModelLog::Seen); }
    void Seen(platform::TQELFilterEvent& e, platform::TModelReferenceFilterAtom& atom) {
        // Events of another mode are dropped here; logging them would lengthen the sequence that
        // the transfer test counts entry by entry.
        if (e.Mode != 0) return;
        log_.push_back(fmt::format("model {:x} {}", atom.ModelClassID,
                                   atom.BillData.MainBillData->FieldByName("RwID").AsInteger()));
    }

private:
    std::vector<std::string>& log_;
};

// Common ground of the tests: a session with one currency, a started module in period 2026-03, and
// bills and receipts built in memory. Tests hand the rows to a data access as raw pointers while
// the fixture keeps ownership, so a row must stay in rows_ as long as an access, list or comparer
// still refers to it.
class RcvCAVTest : public ::testing::Test {
protected:
    RcvCAVTest() {
        // Currency 1 is the one that Bill, Receipt and Refund write into their rows. It is
        // inserted before the base data 0x10204 is reset, so that a later lookup by that number
        // finds it.
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1);");
        f.session.Context().ResetBaseData(0x10204);
        f.SetStarted(true);
        // The dates that the helpers write fall in this month. The undo test later moves the
        // period back to December 2025 to get the refusals for a past year.
        f.Module().SetNewPeriod(2026, 3);
    }
    // The destructor body runs before the members are destroyed, so the frames are closed while
    // the session in f still exists.
    ~RcvCAVTest() override { platform::GetFrameMgr().CloseAll(); }

    // Rows made in memory (no table behind them).
    TK8CacheItem& Bill(const TBill& b) {
        // The row is created from the table label alone, so a column not set below stays as
        // CreateEmptyCacheItem leaves it. Tests that need YWDate, for instance, set it themselves
        // after Select.
        auto row = platform::CurrentUIContext().GetSvcContext(RcvServiceID).TableLabelOfID(0x10303, true)->CreateEmptyCacheItem();
        // The number comes from the size of rows_, which counts both sides together. Four bills
        // followed by five receipts get 100 to 103 and 204 to 208, not 200 to 204. Tests that name
        // identifiers depend on this and on bills being made first.
        row->FieldByName("RwID").SetAsInteger(int32_t(rows_.size()) + 100);
        row->FieldByName("BillCode").SetAsString(b.Code.empty() ? "YS-" + std::to_string(rows_.size() + 100) : b.Code);
        row->FieldByName("YSYE").SetAsFloat(b.Balance);
        row->FieldByName("BWBYSYE").SetAsFloat(b.Balance);
        // VirYSYE follows the balance unless the case sets it. A difference between the two is
        // what makes the removal test's YS-REF bill (80 against 50) count as referenced by another
        // bill.
        row->FieldByName("VirYSYE").SetAsFloat(b.VirBalance == -1e9 ? b.Balance : b.VirBalance);
        row->FieldByName("ExchangeRate").SetAsFloat(1);
        row->FieldByName("DebitKMID").SetAsInteger(b.Account);
        row->FieldByName("KHID").SetAsInteger(b.Customer);
        row->FieldByName("CurrencyID").SetAsInteger(1);
        row->FieldByName("CAVLabel").SetAsInteger(b.CAVLabel);
        row->FieldByName("BillDate").SetAsDateTime(platform::EncodeDate(2026, 3, 2));
        // The row lives on the heap behind a unique_ptr, so the reference returned stays valid
        // when rows_ grows and moves its pointers.
        rows_.push_back(std::move(row));
        return *rows_.back();
    }
    // The counterpart of Bill for the other side: balance in SKYE, account in CreditKMID,
    // identifiers from 200 plus the shared row count. Code and VirBalance of the case are ignored;
    // HasBody goes to IsHasBody, on which the removal test relies.
    TK8CacheItem& Receipt(const TBill& b) {
        auto row = platform::CurrentUIContext().GetSvcContext(RcvServiceID).TableLabelOfID(0x10306, true)->CreateEmptyCacheItem();
        row->FieldByName("RwID").SetAsInteger(int32_t(rows_.size()) + 200);
        row->FieldByName("BillCode").SetAsString("SK-" + std::to_string(rows_.size() + 200));
        row->FieldByName("SKYE").SetAsFloat(b.Balance);
        row->FieldByName("BWBSKYE").SetAsFloat(b.Balance);
        row->FieldByName("ExchangeRate").SetAsFloat(1);
        row->FieldByName("CreditKMID").SetAsInteger(b.Account);
        row->FieldByName("KHID").SetAsInteger(b.Customer);
        row->FieldByName("CurrencyID").SetAsInteger(1);
        row->FieldByName("CAVLabel").SetAsInteger(b.CAVLabel);
        row->FieldByName("IsHasBody").SetAsBoolean(b.HasBody);
        // Half a day is added, so the receipt's date carries a time of noon and is a week later
        // than the date of the bills.
        row->FieldByName("BillDate").SetAsDateTime(platform::EncodeDate(2026, 3, 9) + 0.5);
        rows_.push_back(std::move(row));
        return *rows_.back();
    }
    // Builds all bills before the receipts, which fixes the numbering of the rows, and passes
    // plain pointers to the access. A second call in the same test adds to rows_ rather than
    // replacing it, so identifiers go on rising from case to case.
    void Select(TReceivablesCAVDataAccess& access, const std::vector<TBill>& bills, const std::vector<TBill>& receipts) {
        std::vector<TK8CacheItem*> top, bottom;
        for (const auto& b : bills) top.push_back(&Bill(b));
        for (const auto& r : receipts) bottom.push_back(&Receipt(r));
        access.SetPrincipalCache(top);
        access.SetSubordinateCache(bottom);
    }
    // Reduces a selection to its identifiers in their current order, so an expectation checks both
    // which rows are left and that their order was kept.
    static std::vector<int32_t> Ids(const std::vector<TK8CacheItem*>& rows) {
        std::vector<int32_t> ids;
        for (auto* r : rows) ids.push_back(r->FieldByName("RwID").AsInteger());
        return ids;
    }

    // f is declared before rows_ and therefore destroyed after it: the rows, made from the
    // session's table labels, go while the session is still there.
    TRcvFixture f;
    std::vector<std::unique_ptr<TK8CacheItem>> rows_;
};

// Runs the hand matching once for each case and checks the question, the message, the course rows
// and the transfer bills together. Expectations for the user dialogs are set before Process,
// because the question and the message come up during the call.
TEST_F(RcvCAVTest, TheHandRunDecidesByNegativesPatternAndAccounts) {
    const std::string km = rj::CR_Err_RCV_CAV_KmNoSame.Text();
    const std::string neg = rj::CR_Err_RCV_CAV_Negative.Text();
    const std::string ask = rj::CR_Ask_RCV_CAV_KmNoSame.Text();
    struct Case {
        const char* Name;
        std::vector<TBill> Bills, Receipts;
        // Left empty where no question belongs to the case; then no answer is prepared. Two
        // accounts lead to the question when a single bill faces a single receipt; with more rows
        // the run refuses with the account message instead.
        std::optional<bool> Answer;   // the transfer question and its answer
        // The return value alone does not tell whether something was matched: a pair offset
        // through a negative returns false and still leaves a course row. Courses must be read
        // beside it.
        bool Result;
        std::string Message;          // shown
        int Courses, Transfers;
        // TransferSwitch after the run. In these cases it ends false for offsets inside one side
        // and for a negative pair across the sides on one account, and true in the others,
        // including the refused ones.
        bool Switch;
        std::vector<int> CourseTypes = {};   // main and sub bill type of the first course
    };
    // The modes in the names are the valid patterns with negatives: 0 is a negative and a
    // non-negative bill with no receipts, 1 the same among receipts, 2 one negative on each side.
    // Other mixtures, such as -10 against 20 and 30, or -10 and -20 on one side, give the negative
    // message. Type 37 stands for the bills and 39 for the receipts, so an offset inside one side
    // has the same type twice.
    const Case cases[] = {
        {"same account", {{100}}, {{60}}, {}, true, "", 1, 0, true, {37, 39}},
        {"single pair, accounts differ, yes", {{100, 5}}, {{60, 9}}, true, true, "", 1, 1, true, {37, 39}},
        {"single pair, accounts differ, no", {{100, 5}}, {{60, 9}}, false, false, "", 0, 0, true},
        {"two bills on two accounts", {{100, 5}, {50, 9}}, {{60, 5}}, {}, false, km, 0, 0, true},
        {"a receipt on another account", {{100, 5}, {50, 5}}, {{60, 9}}, {}, false, km, 0, 0, true},
        {"negative pattern not valid", {{-10}}, {{20}, {30}}, {}, false, neg, 0, 0, true},
        {"two negatives on one side", {{-10}, {-20}}, {}, {}, false, neg, 0, 0, true},
        {"mode 0 on one account", {{-10}, {40}}, {}, {}, false, "", 1, 0, false, {37, 37}},
        {"mode 0 on two accounts", {{-10, 5}, {40, 9}}, {}, {}, false, km, 0, 0, false},
        {"mode 1 on one account", {}, {{-10}, {40}}, {}, false, "", 1, 0, false, {39, 39}},
        {"mode 2 on one account", {{-10}}, {{-20}}, {}, false, "", 1, 0, false, {37, 39}},
        {"mode 2 on two accounts, yes", {{-10, 5}}, {{-20, 9}}, true, false, "", 1, 1, true, {37, 39}},
        {"mode 2 on two accounts, no", {{-10, 5}}, {{-20, 9}}, false, false, "", 0, 0, true},
        {"a zero balance counts as positive", {{0}, {-10}}, {}, {}, false, "", 1, 0, false, {37, 37}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Access and processor are new for each case, so the course rows, transfer bills and
        // switch checked below come from this run alone.
        TReceivablesCAVDataAccess access;
        TReceivablesCAVProcessor processor(f.Module());
        Select(access, c.Bills, c.Receipts);
        if (c.Answer) f.User().ExpectAsk(ask, *c.Answer);
        if (!c.Message.empty()) f.User().ExpectHint(c.Message);
        // The second argument selects the kind of run: 0 by hand, 1 automatic.
        EXPECT_EQ(processor.Process(access, 0), c.Result);
        f.User().Verify();
        // Clears what this case left with the simulated user, so the next case starts with its own
        // expectations.
        f.User().Reset();
        EXPECT_EQ(processor.Listener().CourseRows.Count(), c.Courses);
        EXPECT_EQ(processor.Listener().TransferItems.Count(), c.Transfers);
        EXPECT_EQ(processor.Listener().TransferSwitch, c.Switch);
        if (c.Courses > 0 && !c.CourseTypes.empty()) {
            auto& row = dynamic_cast<TK8CacheItem&>(*processor.Listener().CourseRows.Items(0));
            EXPECT_EQ(row.FieldByName("MainBillType").AsInteger(), c.CourseTypes[0]);
            EXPECT_EQ(row.FieldByName("SubBillType").AsInteger(), c.CourseTypes[1]);
            // The course row records whether transfer bills were built for it: 4 when they were, 0
            // for a plain match.
            EXPECT_EQ(row.FieldByName("AdvFlag").AsInteger(), c.Transfers ? 4 : 0);
        }
    }
}

// Traces an offset inside one side: -10 and 40 meet at 10, the negative bill rises to 0 and the
// positive one falls to 30. The negative bill becomes the main bill of the course row, and the
// amount recorded is positive.
TEST_F(RcvCAVTest, ANegativeOffsetMovesBothBalancesTowardZero) {
    TReceivablesCAVDataAccess access;
    TReceivablesCAVProcessor processor(f.Module());
    Select(access, {{-10}, {40}}, {});
    // False is the expected answer here although both balances change and a course row is written.
    EXPECT_FALSE(processor.Process(access, 0));
    EXPECT_DOUBLE_EQ(access.PrincipalRows()[0]->FieldByName("YSYE").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(access.PrincipalRows()[1]->FieldByName("YSYE").AsFloat(), 30);
    auto& row = dynamic_cast<TK8CacheItem&>(*processor.Listener().CourseRows.Items(0));
    EXPECT_EQ(row.FieldByName("MainBillID").AsInteger(), access.PrincipalRows()[0]->FieldByName("RwID").AsInteger());
    EXPECT_EQ(row.FieldByName("SubBillID").AsInteger(), access.PrincipalRows()[1]->FieldByName("RwID").AsInteger());
    EXPECT_DOUBLE_EQ(row.FieldByName("CAVMoney").AsFloat(), 10);
}

// The course rows of a run take their row identifiers together, one block
// of the course table's counter: consecutive, each once, and the counter
// moves by exactly as many.
TEST_F(RcvCAVTest, TheCourseRowsOfARunTakeOneBlockOfIdentifiers) {
    TReceivablesCAVDataAccess access;
    TReceivablesCAVProcessor processor(f.Module());
    const auto& label = processor.Listener().CourseLabel();
    // This call uses up one number itself. The four rows of the run must then take before + 1 to
    // before + 4, and the next call below must return before + 5; a larger number would mean that
    // the run drew identifiers it did not use.
    const int32_t before = f.Module().NewRowID(label);
    // Taken in list order, customer 1's bills of 30 and 50 meet the receipts of 40 and 45 in three
    // steps: 30, then the 10 left of the first receipt, then 40 from the second. Customer 2 adds
    // one pair of 20, which makes four course rows.
    Select(access, {{30, 5, 1}, {20, 5, 2}, {50, 5, 1}}, {{40, 5, 1}, {25, 5, 2}, {45, 5, 1}});
    ASSERT_TRUE(processor.Process(access, 1));
    auto& rows = processor.Listener().CourseRows;
    ASSERT_EQ(rows.Count(), 4);  // customer 1: 30+40→(30, 10), 50 with 30 and 45; customer 2: 20 with 25
    std::vector<int32_t> ids;
    for (int i = 0; i < rows.Count(); ++i) ids.push_back(dynamic_cast<TK8CacheItem&>(*rows.Items(i)).FieldByName("RwID").AsInteger());
    // Sorted first, because the test demands a gapless block but not which row gets which number.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{before + 1, before + 2, before + 3, before + 4}));
    EXPECT_EQ(f.Module().NewRowID(label), before + 5);
}

// Amounts are matched as money: tenths that add up to a receipt close it
// and every bill, with nothing left open by a drift of the sums.
TEST_F(RcvCAVTest, TenthsMatchedAgainstTheirSumLeaveNothingOpen) {
    TReceivablesCAVDataAccess access;
    TReceivablesCAVProcessor processor(f.Module());
    // In doubles, 0.3 less 0.1 three times leaves about -2.8e-17 rather than 0. Three bills
    // against one receipt make the run subtract repeatedly, which is where such a remainder would
    // appear.
    Select(access, {{0.1}, {0.1}, {0.1}}, {{0.3}});
    ASSERT_TRUE(processor.Process(access, 1));
    EXPECT_EQ(processor.Listener().CourseRows.Count(), 3);
    // Read as Currency and compared exactly, without a tolerance, so that any remainder in money
    // units fails the test.
    for (TK8CacheItem* row : access.PrincipalRows()) EXPECT_EQ(row->FieldByName("YSYE").AsCurrency(), platform::Currency());
    EXPECT_EQ(access.SubordinateRows()[0]->FieldByName("SKYE").AsCurrency(), platform::Currency());
}

// The transfer bills of a pair on two accounts carry the matched amount and
// its base amount by the currency's conversion, in cents; a zero rate to
// divide by leaves the amount as it is.
TEST_F(RcvCAVTest, TransferBillsTakeTheirBaseAmountInCents) {
    // Currency 2 has to be in the table, and the base data reset after it, before the cases look
    // it up; the assertion on the lookup below stops the test if it is not found.
    f.session.Database()->ExecScript(
        "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (2, 'USD', '美元', -1, 6, 6.8, 0);");
    f.session.Context().ResetBaseData(0x10204);
    struct Case {
        int32_t Currency;  // 1 multiplies, 2 divides
        double Rate;
        // Amounts are text turned into Currency by StrToCurr, so neither the input nor the
        // expected value passes through a double.
        const char* Amount;
        const char* Base;
    };
    // Worked through: 100 / 6.8 is 14.7058..., rounded to 14.71; -100 / 3 gives -33.33, with the
    // sign kept; 100 * 1.23456 is 123.456, rounded to 123.46. With rate 0 there is nothing to
    // divide by and 100 stays 100.
    const Case cases[] = {
        {2, 6.8, "100", "14.71"},    // 14.705882..., not 14.7059
        {2, 0.7, "0.07", "0.1"},     // 0.07 / 0.7 as a double is 0.10000000000000002
        {2, 3, "-100", "-33.33"},
        {2, 0, "100", "100"},
        {1, 1.23456, "100", "123.46"},
    };
    // One course row serves all cases, since CAVMoney is rewritten before each call.
    auto course = f.Module().TableLabelOfID(rj::tbl_YS_CAVCourse, true)->CreateEmptyCacheItem();
    for (const Case& c : cases) {
        TK8CacheItem& bill = Bill({100, 5});
        TK8CacheItem& receipt = Receipt({100, 9});
        // The rate of the case is written to the receipt; the bill keeps rate 1 and currency 1
        // from the helper. The expected base amounts therefore hold only if the conversion uses
        // the receipt's rate, not the bill's and not the HL of the currency row.
        receipt.FieldByName("ExchangeRate").SetAsFloat(c.Rate);
        receipt.FieldByName("CurrencyID").SetAsInteger(c.Currency);
        // The amount to transfer comes from the course, not from the balances: bill and receipt
        // both stand at 100 while one case expects 0.07 on the new bills.
        course->FieldByName("CAVMoney").SetAsCurrency(platform::StrToCurr(c.Amount));
        TK8CacheItem* currency = f.Module().LookUpBaseData(0x10204, 1, c.Currency);
        ASSERT_NE(currency, nullptr);
        TAdvCAVReceivabledBillCreator creator;
        TAdvCAVReceivedDestination out;
        ASSERT_TRUE(creator.CreateBill(bill, receipt, *course, *currency, out)) << c.Amount;
        // Both new bills must carry the same pair of amounts in their own columns, the refund in
        // TKMoney and BWBTKMoney, the receipt in AllSKMoney and BWBAllSKMoney.
        EXPECT_EQ(out.Refund->FieldByName("TKMoney").AsCurrency(), platform::StrToCurr(c.Amount));
        EXPECT_EQ(out.Refund->FieldByName("BWBTKMoney").AsCurrency(), platform::StrToCurr(c.Base)) << c.Amount << " @ " << c.Rate;
        EXPECT_EQ(out.Receipt->FieldByName("AllSKMoney").AsCurrency(), platform::StrToCurr(c.Amount));
        EXPECT_EQ(out.Receipt->FieldByName("BWBAllSKMoney").AsCurrency(), platform::StrToCurr(c.Base));
    }
}

// The run puts bills in their groups by key; the groups, and so the pairs,
// are those the engine's first-fit collation forms with the same comparer
// (bills of several customers in date order; one receipt without a customer
// makes the keys incomplete, and the run then tries the groups in turn).
TEST_F(RcvCAVTest, GroupsByKeyPairAsTheEnginesCollation) {
    // Takes down the pairs of the engine's executor as text "principal-subordinate:amount". The
    // processor's course rows are put in the same format further down, so the two runs can be
    // compared as lists of strings.
    class Recorder : public platform::TCAVListener {
    public:
        void AddCourse(const platform::TCAVCourseParameter& p) override {
            pairs.push_back(fmt::format("{}-{}:{}", p.Principal->RowID, p.Subordinate->RowID, p.Money.ToDouble()));
        }
        std::vector<std::string> pairs;
    };
    // Gives the engine's own collation the comparer of this console, set to the automatic mode.
    // Since both runs then follow the same rules, a difference can only come from the way the
    // groups are formed.
    class Collator : public platform::TCAVCollator {
        std::unique_ptr<platform::TCAVComparer> CreateComparer() override {
            auto c = std::make_unique<TReceivablesCAVComparer>(ReceivablesWithReceived());
            c->SetCAVMode(1);
            return c;
        }
    };
    // The first pass has complete keys; the second clears the customer of one receipt and so takes
    // the run through its other way of grouping.
    for (const bool withoutCustomer : {false, true}) {
        SCOPED_TRACE(withoutCustomer);
        std::vector<std::string> runs[2];
        for (int run = 0; run < 2; ++run) {
            // Both runs must start from equal rows. Matching changes the balances, so the rows are
            // built again, and clearing rows_ restarts the numbering: bills 100 to 123, receipts
            // 224 to 247. Without that the identifiers in the two lists would differ. It has to
            // happen before Select, as clearing destroys the rows.
            rows_.clear();
            TReceivablesCAVDataAccess access;
            std::vector<TBill> bills, receipts;
            // The remainders give a fixed but irregular mix. The first bills are 10, 47 and 34 for
            // customers 1, 4 and 3; the first receipts are 15, 38 and 21 for customers 1, 2 and 3.
            for (int i = 0; i < 24; ++i) {
                bills.push_back({double(10 + (i * 37) % 50), 5, 1 + (i * 7) % 4});
                receipts.push_back({double(15 + (i * 23) % 40), 5, 1 + (i * 5) % 4});
            }
            Select(access, bills, receipts);
            // The dates are deliberately out of row order: bill 100 falls on 1 March, 101 on the
            // 12th, 102 on the 6th. A run that paired in list order instead of by date would give
            // other pairs.
            for (size_t i = 0; i < access.PrincipalRows().size(); ++i)
                access.PrincipalRows()[i]->FieldByName("YWDate").SetAsDateTime(platform::EncodeDate(2026, 3, 1) + double((i * 11) % 17));
            for (size_t i = 0; i < access.SubordinateRows().size(); ++i)
                access.SubordinateRows()[i]->FieldByName("SKDate").SetAsDateTime(platform::EncodeDate(2026, 3, 1) + double((i * 13) % 19));
            if (withoutCustomer) access.SubordinateRows()[3]->FieldByName("KHID").Clear();
            if (run == 0) {
                TReceivablesCAVProcessor processor(f.Module());
                ASSERT_TRUE(processor.Process(access, 1));
                auto& rows = processor.Listener().CourseRows;
                for (int i = 0; i < rows.Count(); ++i) {
                    auto& row = dynamic_cast<TK8CacheItem&>(*rows.Items(i));
                    runs[0].push_back(fmt::format("{}-{}:{}", row.FieldByName("MainBillID").AsInteger(),
                                                  row.FieldByName("SubBillID").AsInteger(), row.FieldByName("CAVMoney").AsFloat()));
                }
            } else {
                Collator collator;
                collator.Collate(access);
                Recorder recorder;
                platform::TCAVExecutor executor;
                // The executor reports its pairs group by group, so the order of the groups is
                // part of what is compared.
                for (auto& group : collator.Groups()) executor.Execute(group, &recorder);
                runs[1] = recorder.pairs;
            }
        }
        // Two empty or nearly empty lists would also be equal; this makes sure that there was
        // enough matching to compare.
        EXPECT_GT(runs[0].size(), 20u);
        EXPECT_EQ(runs[0], runs[1]);
    }
}

// Applies the three removal steps one after another to the same selection. Rows 100 to 103 are the
// bills and 204 to 208 the receipts. The first step drops 101, whose VirYSYE differs from its
// balance, and 205, which has a body; the second drops 102 and 206 with label 2; the third drops
// the negative 103 and 207.
TEST_F(RcvCAVTest, BillsThatMayNotTakePartAreRemoved) {
    TReceivablesCAVDataAccess access;
    TReceivablesCAVPretreatment pre(ReceivablesWithReceived());
    Select(access,
           {{100}, {80, 5, 1, 50, 0, false, "YS-REF"}, {70, 5, 1, -1e9, 2}, {-5}},
           {{60}, {50, 5, 1, -1e9, 0, true}, {40, 5, 1, -1e9, 2}, {-3}, {0}});
    // One hint is expected from this step although it removes two rows: it names the referenced
    // bill, while the receipt with a body goes without a message.
    f.User().ExpectHint("单据编号为 \"YS-REF\" 的应收款单被其他单据引用，不能核销。");
    pre.RemoveJustInCAVBill(access);
    f.User().Verify();
    EXPECT_EQ(Ids(access.PrincipalRows()), (std::vector<int32_t>{100, 102, 103}));
    EXPECT_EQ(Ids(access.SubordinateRows()), (std::vector<int32_t>{204, 206, 207, 208}));
    pre.RemoveCompleteCAV(access);
    EXPECT_EQ(Ids(access.PrincipalRows()), (std::vector<int32_t>{100, 103}));
    EXPECT_EQ(Ids(access.SubordinateRows()), (std::vector<int32_t>{204, 207, 208}));
    pre.AutoRemoveNegatvieBill(access);
    EXPECT_EQ(Ids(access.PrincipalRows()), (std::vector<int32_t>{100}));
    EXPECT_EQ(Ids(access.SubordinateRows()), (std::vector<int32_t>{204, 208}));  // a zero balance stays
    // The lists follow the selections.
    EXPECT_EQ(access.GetPrincipalList().Count(), 1);
    // The index is zero-based, so this is the second receipt left. It shows that the list was
    // rebuilt after the removals and does not keep positions of the original selection.
    EXPECT_EQ(access.GetSubordinateList().GetCAVData(1)->RowID, 208);
    EXPECT_EQ(access.GetSubordinateList().GetCAVData(1)->BillType, 39);

    // An automatic run with nothing listed answers false and shows nothing.
    TReceivablesCAVDataAccess empty;
    TReceivablesCAVProcessor processor(f.Module());
    EXPECT_FALSE(processor.Process(empty, 1));
    EXPECT_TRUE(processor.Pretreatment().Message.empty());
}

// Tests the comparer without a run: first which columns must agree for two bills to share a group,
// then how values of different kinds are compared, and last the answers and keys for ordering.
// Pairs holds the column of the principal and the column of the subordinate for each rule.
TEST_F(RcvCAVTest, GroupingComparesByValueKindAndOrderingByList) {
    TReceivablesCAVComparer comparer(ReceivablesWithReceived());
    TReceivablesCAVDataAccess access;
    Select(access, {{10, 5, 1}, {10, 5, 2}}, {{10, 5, 1}, {10, 9, 1}});
    // These point to the same rows that the lists read, so a field changed through b1 or b2 is
    // seen by the next comparison without selecting again.
    TK8CacheItem* b1 = access.PrincipalRows()[0];
    TK8CacheItem* b2 = access.PrincipalRows()[1];
    auto& p = access.GetPrincipalList();
    auto& s = access.GetSubordinateList();
    comparer.SetCAVMode(1);
    // Setting the mode fills Pairs. The automatic mode has three rules and the hand mode two, the
    // account being the one left out, which is why a hand run can reach the question about two
    // accounts.
    ASSERT_EQ(comparer.Pairs.size(), 3u);
    EXPECT_TRUE(comparer.IsSameGroup(*p.GetCAVData(0), *s.GetCAVData(0)));
    EXPECT_FALSE(comparer.IsSameGroup(*p.GetCAVData(1), *s.GetCAVData(0)));   // another customer
    EXPECT_FALSE(comparer.IsSameGroup(*p.GetCAVData(0), *s.GetCAVData(1)));   // another account
    EXPECT_FALSE(comparer.IsSameGroup(*p.GetCAVData(0), *p.GetCAVData(1)));   // two bills: their own columns
    comparer.SetCAVMode(0);
    ASSERT_EQ(comparer.Pairs.size(), 2u);
    EXPECT_TRUE(comparer.IsSameGroup(*p.GetCAVData(0), *s.GetCAVData(1)));    // the account is no rule by hand

    // Strings compare without case; a kind that is no number, date or text always matches.
    comparer.Pairs = {{5, 5}};  // BillCode
    // The replaced Pairs compares two principals here, so the first number of the pair gives the
    // column for both sides.
    b1->FieldByName("BillCode").SetAsString("ab-1");
    b2->FieldByName("BillCode").SetAsString("AB-1");
    EXPECT_TRUE(comparer.IsSameGroup(*p.GetCAVData(0), *p.GetCAVData(1)));
    b2->FieldByName("BillCode").SetAsString("AB-2");
    EXPECT_FALSE(comparer.IsSameGroup(*p.GetCAVData(0), *p.GetCAVData(1)));
    comparer.Pairs = {{47, 43}};  // Booleans
    b1->FieldByName("IsAudit").SetAsBoolean(true);
    // The bill's flag is set and the receipt's was never written, yet they group: for this kind of
    // value the comparer does not separate bills.
    EXPECT_TRUE(comparer.IsSameGroup(*p.GetCAVData(0), *s.GetCAVData(0)));
    comparer.Pairs = {{38, 38}};  // doubles within the tolerance
    // A difference of 0.00001 from the rate 1 is still equal, while 0.01 in the next step is not.
    b2->FieldByName("ExchangeRate").SetAsFloat(1.00001);
    EXPECT_TRUE(comparer.IsSameGroup(*p.GetCAVData(0), *p.GetCAVData(1)));
    b2->FieldByName("ExchangeRate").SetAsFloat(1.01);
    EXPECT_FALSE(comparer.IsSameGroup(*p.GetCAVData(0), *p.GetCAVData(1)));

    // Ordering: the principals by business date, the receipts by receipt date.
    b1->FieldByName("YWDate").SetAsDateTime(platform::EncodeDate(2026, 3, 5));
    b2->FieldByName("YWDate").SetAsDateTime(platform::EncodeDate(2026, 3, 1));
    access.SubordinateRows()[0]->FieldByName("SKDate").SetAsDateTime(platform::EncodeDate(2026, 3, 1));
    access.SubordinateRows()[1]->FieldByName("SKDate").SetAsDateTime(platform::EncodeDate(2026, 3, 1));
    // The indicator chooses the list whose date column is used. The answer is 1 when the first
    // bill is later, -1 when it is earlier and 0 when the dates are equal; b1 is dated 5 March and
    // b2 1 March.
    comparer.SetListIndicator(0);
    EXPECT_EQ(comparer.IsSameOrder(*p.GetCAVData(0), *p.GetCAVData(1)), 1);
    EXPECT_EQ(comparer.IsSameOrder(*p.GetCAVData(1), *p.GetCAVData(0)), -1);
    comparer.SetListIndicator(1);
    EXPECT_EQ(comparer.IsSameOrder(*s.GetCAVData(0), *s.GetCAVData(1)), 0);
    comparer.SetListIndicator(7);   // no column: every pair equal
    EXPECT_EQ(comparer.IsSameOrder(*p.GetCAVData(0), *p.GetCAVData(1)), 0);
    // The order keys agree with the answers.
    comparer.SetListIndicator(0);
    // An order key must sort the same way as IsSameOrder, otherwise sorting by key would give
    // another sequence than comparing pair by pair. b1 compared as later above, so its key must be
    // the greater one.
    platform::TCAVOrderKey k0, k1;
    ASSERT_TRUE(comparer.OrderKey(*p.GetCAVData(0), k0));
    ASSERT_TRUE(comparer.OrderKey(*p.GetCAVData(1), k1));
    EXPECT_GT(k0.Values[0], k1.Values[0]);
}

// ---- receipts with refunds

class RcvCAV2Test : public RcvCAVTest {
protected:
    // A receipt (principal) and a refund (subordinate) of this console.
    TK8CacheItem& Receipt2(double amount, int32_t account) {
        // Reuses Receipt, so numbers from 200, the date and the customer are the same as there,
        // and adds the two amount columns which that helper leaves out.
        TK8CacheItem& row = Receipt({amount, account});
        row.FieldByName("AllSKMoney").SetAsFloat(amount);
        row.FieldByName("VirSKYE").SetAsFloat(amount);
        return row;
    }
    // Refunds are numbered from 300 plus the shared row count. Customer, currency and rate are
    // fixed, so that the cases differ in amount and account only.
    TK8CacheItem& Refund(double amount, int32_t account) {
        auto row = platform::CurrentUIContext().GetSvcContext(RcvServiceID).TableLabelOfID(0x1030d, true)->CreateEmptyCacheItem();
        row->FieldByName("RwID").SetAsInteger(int32_t(rows_.size()) + 300);
        row->FieldByName("TKMoney").SetAsFloat(amount);
        row->FieldByName("TKYE").SetAsFloat(amount);
        row->FieldByName("BWBTKYE").SetAsFloat(amount);
        row->FieldByName("ExchangeRate").SetAsFloat(1);
        row->FieldByName("DebitKMID").SetAsInteger(account);
        row->FieldByName("KHID").SetAsInteger(1);
        row->FieldByName("CurrencyID").SetAsInteger(1);
        rows_.push_back(std::move(row));
        return *rows_.back();
    }
};

// The same decisions for receipts against refunds, with one difference in the rules: bills on two
// accounts are refused with a message of their own, and no question or transfer follows, not even
// for a single pair.
TEST_F(RcvCAV2Test, ReceiptsWithRefundsAskNothingAndDateTheirCoursesNow) {
    const std::string km = rj::CR_Err_RCV_TkCAV_KmNoSame.Text();
    struct Case {
        const char* Name;
        // Pairs of amount and account, turned into rows by Receipt2 and Refund.
        std::vector<std::pair<double, int32_t>> Receipts, Refunds;
        bool Result;
        std::string Message;
        int Courses;
        // Compared only when the pretreatment reports negatives. In the cases without any, the 0
        // is just a filler.
        int Mode;   // of the negative check, when negatives
    };
    const Case cases[] = {
        {"one account", {{100, 5}}, {{40, 5}}, true, "", 1, 0},
        {"two accounts: refused, no question", {{100, 5}}, {{40, 9}}, false, km, 0, 0},
        {"two refunds on two accounts", {{100, 5}}, {{40, 5}, {10, 9}}, false, km, 0, 0},
        {"a negative pair across, one account", {{-30, 5}}, {{-20, 5}}, false, "", 1, 2},
        {"a negative pair across, two accounts", {{-30, 5}}, {{-20, 9}}, false, km, 0, 2},
        {"a negative refund beside two receipts", {{30, 5}, {10, 5}}, {{-20, 5}}, false,
         rj::CR_Err_RCV_CAV_Negative.Text(), 0, 0},
        {"fewer than two bills", {{100, 5}}, {}, false, "", 0, 0},
    };
    // Read before the first run, so a course dated by the clock cannot be earlier. The helper's
    // receipt date, 9 March 2026, has no part in the expectation.
    const platform::TDateTime before = platform::Now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The access has to be told that receipts are the principals and refunds the subordinates;
        // the processor for this console is a class of its own as well.
        TReceivablesCAVDataAccess access(ReceivedWithRefundment());
        TReceivablesCAVProcessor2 processor(f.Module());
        std::vector<TK8CacheItem*> top, bottom;
        for (auto [a, k] : c.Receipts) top.push_back(&Receipt2(a, k));
        for (auto [a, k] : c.Refunds) bottom.push_back(&Refund(a, k));
        access.SetPrincipalCache(top);
        access.SetSubordinateCache(bottom);
        if (!c.Message.empty()) f.User().ExpectHint(c.Message);
        EXPECT_EQ(processor.Process(access, 0), c.Result);
        f.User().Verify();
        f.User().Reset();
        ASSERT_EQ(processor.Listener().CourseRows.Count(), c.Courses);
        // Stays at zero in every case, as this console does not build transfer bills.
        EXPECT_EQ(processor.Listener().TransferItems.Count(), 0);
        if (c.Courses) {
            auto& row = dynamic_cast<TK8CacheItem&>(*processor.Listener().CourseRows.Items(0));
            EXPECT_EQ(row.FieldByName("MainBillType").AsInteger(), 39);
            // Type 41 stands for the refunds and 39, now on the main side, for the receipts.
            EXPECT_EQ(row.FieldByName("SubBillType").AsInteger(), 41);
            EXPECT_GE(row.FieldByName("CAVDate").AsDateTime(), before);   // the clock, not the bill date
            EXPECT_EQ(row.FieldByName("CAVMoney2").AsFloat(), 0);
        }
        if (processor.Pretreatment().Negative.HasNegatives) {
            EXPECT_EQ(processor.Pretreatment().Negative.Mode, c.Mode);
        }
    }

    // Automatic: refunds of negative amounts are left out.
    TReceivablesCAVDataAccess access(ReceivedWithRefundment());
    TReceivablesCAVProcessor2 processor(f.Module());
    access.SetPrincipalCache({&Receipt2(100, 5)});
    // The refunds of -5 and -6 are dropped before matching and the 30 remains, giving one course
    // against the receipt of 100. In a hand run negatives would be judged by pattern instead.
    access.SetSubordinateCache({&Refund(-5, 5), &Refund(-6, 5), &Refund(30, 5)});
    EXPECT_TRUE(processor.Process(access, 1));
    EXPECT_EQ(access.SubordinateRows().size(), 1u);
    EXPECT_EQ(processor.Listener().CourseRows.Count(), 1);
}

// ---- the console: a run, its saving and the transfer bills

class RcvCAVConsoleTest : public RcvCAVTest {
protected:
    // Puts two bills and two receipts into the database and answers the jobs of the console. Bill
    // 11 (customer 1, account 5) and receipt 21 (account 9) match only through a transfer; bill 12
    // and receipt 22 share customer 2 and account 5 and match directly. The tests choose between
    // these two pairs.
    RcvCAVConsoleTest() {
        f.session.Database()->ExecScript(
            "insert into YS_ReceAcco1 (RwID, BillCode, BillDate, YWDate, KHID, CurrencyID, ExchangeRate, YSMoney, YSYE,"
            " BWBYSYE, VirYSYE, IsAudit, DebitKMID, ZTYear, AccYear, AccPeriod) values"
            " (11, 'YS-11', '2026-03-02', '2026-03-02', 1, 1, 1, 100, 100, 100, 100, 1, 5, 2026, 2026, 3),"
            " (12, 'YS-12', '2026-03-03', '2026-03-03', 2, 1, 1, 80, 80, 80, 80, 1, 5, 2026, 2026, 3);"
            "insert into YS_GatheringBill1 (RwID, BillCode, BillDate, SKDate, KHID, CurrencyID, ExchangeRate, AllSKMoney,"
            " SKYE, BWBSKYE, KJIsAudit, CNIsAudit, CreditKMID, ZTYear, AccYear, AccPeriod) values"
            " (21, 'SK-21', '2026-03-09', '2026-03-09', 1, 1, 1, 60, 60, 60, 1, 1, 9, 2026, 2026, 3),"
            " (22, 'SK-22', '2026-03-10', '2026-03-10', 2, 1, 1, 30, 30, 30, 1, 1, 5, 2026, 2026, 3);");
        // Queries read the test database at the time of the call, so a test can change a row by
        // SQL and see it after the next query.
        f.finance.Answer<platform::TBillHeadQueryJob>(platform::bhqQuery, [this](platform::TBillHeadQueryJob& job) {
            platform::AnswerBillHeadQuery(job, *f.session.Database());
        });
        // The answers to the saving jobs write a log line with the number of items and nothing
        // else. They do not touch the tables, so a fetch after a run brings back the old balances.
        // The log gives the order in which the requests went out.
        f.rcv.Answer<platform::TCAVResultJob>(platform::cavrSave, [this](platform::TCAVResultJob& j) {
            log.push_back(fmt::format("result {}", j.Count()));
        });
        f.rcv.Answer<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save, [this](rj::TCAVCourseJob& j) {
            log.push_back(fmt::format("course {}", j.Count()));
        });
        f.rcv.Answer<rj::TAdvCAVRcvJob>(rj::jm_AdvCAVRcv_Save, [this](rj::TAdvCAVRcvJob& j) {
            log.push_back(fmt::format("book {}", j.Count()));
        });
        f.rcv.Answer<rj::TKeepAccountsWithBillJob>(rj::jm_KeepAccounts_Post, [this](rj::TKeepAccountsWithBillJob& j) {
            log.push_back(fmt::format("post {}", j.Count()));
        });
        f.rcv.Answer<rj::TUnCAVJob>(rj::jm_UnCAV_UnCAV, [this](rj::TUnCAVJob& j) { log.push_back(fmt::format("uncav {}", j.Count())); });
    }
    // Members are destroyed in reverse order, log before console. Resetting the console here
    // closes it while the log, the picker and the answering session all still exist.
    ~RcvCAVConsoleTest() override { console.reset(); }

    // Opens the console for receivables against receipts and returns its manager. The check is an
    // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    TCAVManager& Start() {
        console = std::make_unique<TBillProcessManager>();
        auto* m = dynamic_cast<TCAVManager*>(console->Login(0, CR_Thing_Receivables_CAVForGathering));
        EXPECT_NE(m, nullptr);
        return *m;
    }
    void Query() {
        // The answer to the condition dialog is registered before the command, because the dialog
        // opens and closes inside ExecuteCommand.
        f.User().ExpectModalFrame(cls_FrmCAVQueryCondition, [](platform::TQELClientBaseFrame& d) { d.Execute("确定(&O)"); });
        console->ExecuteCommand(platform::CR_CommandData_Common_Query);
        f.User().Verify();
    }
    platform::TCAVBrowserFrame& Browser(TCAVManager& m) { return dynamic_cast<platform::TCAVBrowserFrame&>(*m.Browser()); }

    platform::TBaseDataPicker picker;
    std::unique_ptr<TBillProcessManager> console;
    std::vector<std::string> log;
};

// Follows the step from 1 to 2: until a query has been confirmed the three run commands are
// disabled and only then do the grids fill. The cancelled query in between must leave all of this
// as it was and send no job.
TEST_F(RcvCAVConsoleTest, StartingShowsEmptyGridsAndTheRunsWaitForAQuery) {
    TCAVManager& m = Start();
    EXPECT_EQ(m.Step, 1);
    EXPECT_EQ(Browser(m).lbTop.Caption(), "应收款单");
    EXPECT_EQ(Browser(m).lbBottom.Caption(), "收款单");
    EXPECT_EQ(m.Logic()->TopCache.Count(), 0);
    for (int32_t a : {platform::CR_CommandData_Common_AutoCAV, platform::CR_CommandData_Common_HandCAV,
                      platform::CR_CommandData_Common_UnCAV})
        EXPECT_FALSE(console->CommandAction(a)->Enabled());
    EXPECT_TRUE(console->CommandAction(platform::CR_CommandData_Common_Query)->Enabled());

    // A cancelled query leaves the step and the grids.
    f.User().ExpectModalFrame(cls_FrmCAVQueryCondition, [](platform::TQELClientBaseFrame& d) { d.Execute("取消(&C)"); });
    console->ExecuteCommand(platform::CR_CommandData_Common_Query);
    EXPECT_EQ(m.Step, 1);
    EXPECT_EQ(f.finance.Calls<platform::TBillHeadQueryJob>(platform::bhqQuery), 0);

    Query();
    EXPECT_EQ(m.Step, 2);
    EXPECT_EQ(m.Logic()->TopCache.Count(), 2);
    EXPECT_EQ(m.Logic()->BottomCache.Count(), 2);
    EXPECT_TRUE(console->CommandAction(platform::CR_CommandData_Common_AutoCAV)->Enabled());
}

// A second query whose receipts lack the balance column must be refused as a whole. The bills of
// the same query arrive complete, but the old contents of both grids have to stay, not a mixture
// of new bills and old receipts.
TEST_F(RcvCAVConsoleTest, AnAnswerWithoutTheBalancesIsRefusedAndTheGridsStay) {
    TCAVManager& m = Start();
    Query();
    ASSERT_EQ(m.Logic()->TopCache.Count(), 2);
    // Copied as a number before the second query, so it can be compared with whatever row the
    // cache holds afterwards.
    const double balance = m.Logic()->TopCache.Row(0).FieldByName("YSYE").AsFloat();
    const int courses = f.rcv.Calls<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save);
    // The receipts come back without their balance column.
    f.finance.Answer<platform::TBillHeadQueryJob>(platform::bhqQuery, [this](platform::TBillHeadQueryJob& job) {
        // Both sides are fetched by the same kind of job and told apart by the bill type in the
        // condition; only the receipts get the short record set.
        auto* cond = dynamic_cast<const rj::TRcvQueryBillForCAVCondition*>(job.Items(0));
        if (cond && cond->Cond.BillType == 39)
            job.AddRecordSet(f.session.Database()->Query("select RwID, BillCode, KHID, AllSKMoney from YS_GatheringBill1"));
        else
            platform::AnswerBillHeadQuery(job, *f.session.Database());
    });
    f.User().ExpectModalFrame(cls_FrmCAVQueryCondition, [](platform::TQELClientBaseFrame& d) { d.Execute("确定(&O)"); });
    // The command is expected to throw, so the dialog is prepared by hand and the call wrapped,
    // rather than going through Query.
    EXPECT_EQ(RcvErrorOf([&] { console->ExecuteCommand(platform::CR_CommandData_Common_Query); }),
              "收款单的查询结果缺少金额字段“SKYE”，不能核销。");
    ASSERT_NE(m.Browser(), nullptr);
    EXPECT_EQ(m.Logic()->TopCache.Count(), 2);
    EXPECT_EQ(m.Logic()->BottomCache.Count(), 2);
    EXPECT_DOUBLE_EQ(m.Logic()->TopCache.Row(0).FieldByName("YSYE").AsFloat(), balance);
    EXPECT_EQ(f.rcv.Calls<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save), courses);
}

// A complete automatic run from the command to the requests, then two runs that find nothing to
// pair. Bill 12 of 80 meets receipt 22 of 30, so the course is for 30.
TEST_F(RcvCAVConsoleTest, AnAutomaticRunMatchesByCustomerCurrencyAndAccount) {
    TCAVManager& m = Start();
    Query();
    console->ExecuteCommand(platform::CR_CommandData_Common_AutoCAV);
    // 12 (customer 2, account 5) with 22; 11 (account 5) and 21 (account 9) do not group.
    EXPECT_EQ(log, (std::vector<std::string>{"result 2", "course 1"}));
    const auto& course = f.rcv.LastSent<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save);
    auto& row = dynamic_cast<const TK8CacheItem&>(*course.Items(0));
    auto& r = const_cast<TK8CacheItem&>(row);
    EXPECT_EQ(r.FieldByName("MainBillID").AsInteger(), 12);
    EXPECT_EQ(r.FieldByName("SubBillID").AsInteger(), 22);
    EXPECT_EQ(r.FieldByName("AdvFlag").AsInteger(), 0);
    EXPECT_DOUBLE_EQ(r.FieldByName("CAVMoney").AsFloat(), 30);
    // The course takes the date of the receipt, 10 March, which is later than the bill's 3 March.
    EXPECT_EQ(r.FieldByName("CAVDate").AsDateTime(), platform::EncodeDate(2026, 3, 10));
    EXPECT_EQ(r.FieldByName("RefID").AsInteger(), -1);
    EXPECT_EQ(m.Processor().Listener().CourseRows.Count(), 0);  // moved into the request
    // Two jobs for the query, one for each side, and two more for the fetch after the run.
    EXPECT_EQ(f.finance.Calls<platform::TBillHeadQueryJob>(platform::bhqQuery), 4);  // fetched again

    // A run that pairs nothing says why and sends nothing: with nothing
    // listed, and with a hand choice of two customers' bills.
    f.session.Database()->Execute("update YS_ReceAcco1 set CAVLabel = 2");
    f.session.Database()->Execute("update YS_GatheringBill1 set CAVLabel = 2");
    Query();
    EXPECT_EQ(m.Logic()->TopCache.Count(), 0);
    log.clear();
    f.User().ExpectHint("没有可以自动核销的单据：同一客户、同一币别、同一应收科目且都有余额的应收款单和收款单才能自动核销。");
    console->ExecuteCommand(platform::CR_CommandData_Common_AutoCAV);
    f.User().Verify();
    // Brings back one row on each side, chosen so that the customers differ. Each is then row 1 of
    // its grid, which is what the selections below rely on.
    f.session.Database()->Execute("update YS_ReceAcco1 set CAVLabel = 0 where RwID = 11");
    f.session.Database()->Execute("update YS_GatheringBill1 set CAVLabel = 0 where RwID = 22");
    Query();
    Browser(m).SelectRows(0, 1, 1);   // YS-11, customer 1
    Browser(m).SelectRows(1, 1, 1);   // SK-22, customer 2
    f.User().ExpectHint("所选的单据不能核销：请在上下两个表格中各选择同一客户、同一币别且都有余额的应收款单和收款单。");
    console->ExecuteCommand(platform::CR_CommandData_Common_HandCAV);
    f.User().Verify();
    EXPECT_TRUE(log.empty());
}

// Follows one match on two accounts through everything it causes: the saved result, the transfer
// bills, their entry in the book, the posting, and a second course that matches the new bills with
// each other.
TEST_F(RcvCAVConsoleTest, AMatchOnTwoAccountsBuildsAndSavesTheTransferBills) {
    TModelLog models(log);
    TCAVManager& m = Start();
    Query();
    Browser(m).SelectRows(0, 1, 1);   // YS-11, account 5
    Browser(m).SelectRows(1, 1, 1);   // SK-21, account 9
    f.User().ExpectAsk(rj::CR_Ask_RCV_CAV_KmNoSame.Text(), true);
    console->ExecuteCommand(platform::CR_CommandData_Common_HandCAV);
    f.User().Verify();
    // The length is asserted before the entries are read, so a shorter log ends the test instead
    // of indexing past its end.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0], "result 2");
    EXPECT_EQ(log[1], "course 1");
    // The first 14 characters are "model " and the eight digits of the class; the row identifier
    // behind them is left out because it is not fixed.
    EXPECT_EQ(log[2].substr(0, 14), "model 1183003c");
    EXPECT_EQ(log[3].substr(0, 14), "model 1183003a");
    EXPECT_EQ(log[4], "book 1");
    EXPECT_EQ(log[5], "post 2");
    EXPECT_EQ(log[6], "course 1");   // the course of the new bills goes with the posting

    auto& first = const_cast<TK8CacheItem&>(
        dynamic_cast<const TK8CacheItem&>(*f.rcv.Sent<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save)[0]->Items(0)));
    EXPECT_EQ(first.FieldByName("AdvFlag").AsInteger(), 4);
    // The smaller balance decides: 100 on the bill against 60 on the receipt gives 60, which is
    // also the amount on the transfer bills.
    EXPECT_DOUBLE_EQ(first.FieldByName("CAVMoney").AsFloat(), 60);
    const auto& items = m.Processor().Listener().TransferItems;
    ASSERT_EQ(items.Count(), 1);
    const int32_t refund = items.Items(0).Refund->FieldByName("RwID").AsInteger();
    const int32_t receipt = items.Items(0).Receipt->FieldByName("RwID").AsInteger();
    // The refund is on account 9, that of the original receipt, and the new receipt on account 5,
    // that of the bill. Together they move the 60 from one account to the other.
    EXPECT_EQ(items.Items(0).Refund->FieldByName("DebitKMID").AsInteger(), 9);
    EXPECT_EQ(items.Items(0).Receipt->FieldByName("CreditKMID").AsInteger(), 5);
    EXPECT_DOUBLE_EQ(items.Items(0).Refund->FieldByName("TKMoney").AsFloat(), 60);

    const auto& book = f.rcv.LastSent<rj::TAdvCAVRcvJob>(rj::jm_AdvCAVRcv_Save);
    auto& bookRow = const_cast<TK8CacheItem&>(dynamic_cast<const TK8CacheItem&>(*book.Items(0)));
    // The book row ties the three together: the refund, the new receipt and the first course,
    // whose identifier must therefore be known before this request is built.
    EXPECT_EQ(bookRow.FieldByName("TKID").AsInteger(), refund);
    EXPECT_EQ(bookRow.FieldByName("SKID").AsInteger(), receipt);
    EXPECT_EQ(bookRow.FieldByName("CourseID").AsInteger(), first.FieldByName("RwID").AsInteger());

    const auto& post = f.rcv.LastSent<rj::TKeepAccountsWithBillJob>(rj::jm_KeepAccounts_Post);
    ASSERT_EQ(post.Count(), 2);
    // The refund is posted first and the receipt second, by type and identifier.
    EXPECT_EQ(dynamic_cast<const platform::TBillSymbol&>(*post.Items(0)).Data.BillType, 41);
    EXPECT_EQ(dynamic_cast<const platform::TBillSymbol&>(*post.Items(0)).Data.RowID, refund);
    EXPECT_EQ(dynamic_cast<const platform::TBillSymbol&>(*post.Items(1)).Data.BillType, 39);
    EXPECT_FALSE(post.Data.Flag);
    const auto courses = f.rcv.Sent<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save);
    ASSERT_EQ(courses.size(), 2u);
    auto& second = const_cast<TK8CacheItem&>(dynamic_cast<const TK8CacheItem&>(*courses[1]->Items(0)));
    // In the second course the refund is the main bill and the receipt the subordinate, for the
    // full 60, so the two new bills settle each other.
    EXPECT_EQ(second.FieldByName("MainBillType").AsInteger(), 41);
    EXPECT_EQ(second.FieldByName("MainBillID").AsInteger(), refund);
    EXPECT_EQ(second.FieldByName("SubBillType").AsInteger(), 39);
    EXPECT_EQ(second.FieldByName("SubBillID").AsInteger(), receipt);
    EXPECT_DOUBLE_EQ(second.FieldByName("CAVMoney").AsFloat(), 60);
}

// The saving goes out in several requests, so a failure can leave part of it done. The message
// must name what was saved and what was not, followed by the cause, and the requests after the
// failed one must not be sent.
TEST_F(RcvCAVConsoleTest, AFailedSecondRequestNamesWhatWasSaved) {
    f.rcv.Fail<rj::TAdvCAVRcvJob>(rj::jm_AdvCAVRcv_Save, "登记失败。");
    TCAVManager& m = Start();
    Query();
    Browser(m).SelectRows(0, 1, 1);
    Browser(m).SelectRows(1, 1, 1);
    f.User().ExpectAsk(rj::CR_Ask_RCV_CAV_KmNoSame.Text(), true);
    // Called directly on the manager, so that RcvErrorOf receives the error.
    const std::string error = RcvErrorOf([&] { m.HandCAV(); });
    EXPECT_EQ(error, "核销结果已保存，结转单据的登记、记账及其核销过程没有保存：\r\n登记失败。");
    EXPECT_EQ(f.rcv.Calls<rj::TKeepAccountsWithBillJob>(rj::jm_KeepAccounts_Post), 0);
    EXPECT_EQ(f.rcv.Calls<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save), 1);

    // The book now succeeds and the posting fails. SaveAdvCAVRCV continues with the transfer bills
    // still held from the run above, and the message moves the book to the saved part.
    f.rcv.Answer<rj::TAdvCAVRcvJob>(rj::jm_AdvCAVRcv_Save, [](rj::TAdvCAVRcvJob&) {});
    f.rcv.Fail<rj::TKeepAccountsWithBillJob>(rj::jm_KeepAccounts_Post, "记账失败。");
    EXPECT_EQ(RcvErrorOf([&] { m.SaveAdvCAVRCV(); }),
              "核销结果和结转单据的登记已保存，结转单据的记账及其核销过程没有保存：\r\n记账失败。");
}

// Undo collects the selected rows of both grids into one job, the bills before the receipts. Row 2
// above and rows 1 to 2 below make three items.
TEST_F(RcvCAVConsoleTest, UndoSendsTheSelectedBillsAndThePastYearRefuses) {
    TCAVManager& m = Start();
    Query();
    Browser(m).SelectRows(0, 2, 2);
    Browser(m).SelectRows(1, 1, 2);
    console->ExecuteCommand(platform::CR_CommandData_Common_UnCAV);
    const auto& job = f.rcv.LastSent<rj::TUnCAVJob>(rj::jm_UnCAV_UnCAV);
    ASSERT_EQ(job.Count(), 3);
    const auto& s0 = dynamic_cast<const platform::TBillSymbol&>(*job.Items(0)).Data;
    EXPECT_EQ(s0.BillType, 37);
    EXPECT_EQ(s0.RowID, 12);
    EXPECT_EQ(s0.BillCode, "YS-12");
    // SelectRows counts from 1 and RowPosition from 0, so the second row of the grid is sent as 1.
    EXPECT_EQ(s0.RowPosition, 1);
    EXPECT_EQ(dynamic_cast<const platform::TBillSymbol&>(*job.Items(2)).Data.BillType, 39);

    // With the period moved back to 2025, undo and matching must both stop at their own message;
    // the empty log at the end shows that neither sent a request.
    f.Module().SetNewPeriod(2025, 12);
    log.clear();
    f.User().ExpectHint("历史年度单据不能进行反核销操作！");
    console->ExecuteCommand(platform::CR_CommandData_Common_UnCAV);
    f.User().ExpectHint("历史年度单据不能进行核销操作！");
    console->ExecuteCommand(platform::CR_CommandData_Common_AutoCAV);
    f.User().Verify();
    EXPECT_TRUE(log.empty());
}

}  // namespace test_CAV
