// The payment plan detail by bill: loading, spreading the requested amount
// first-in-first-out and last-in-first-out, the edit rule the grid reports
// to, the check, saving with the service's failing-row marker, unsaved
// changes, leaving, opening a bill, printing and exporting.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "K8_Frame_Payable_PaymentPlan.h"
#include "K8_Util_Payable_PlanGrid.h"
#include "PybClientFixture.h"
#include "platform/billdesign/billview.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/printdoc.h"
#include "platform/testing/tempdir.h"

namespace test_PaymentPlan {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;
using payables_jobs::jm_pfp_Find;
using payables_jobs::jm_psp_Save;
using payables_jobs::TPaymentPlanFindJob;
using payables_jobs::TPaymentPlanSaveJob;
using platform::Variant;

// A bill as the find answers it: its open amount (also net of discount),
// the plan stored for it and its pay-all flag.
struct TBill {
    // Goes into the gross, open and net-of-discount columns alike, and may be negative. It is the
    // only member without a default, so {100} means a bill with no stored plan and no pay-all
    // flag.
    double Open;
    double Plan = 0;
    bool All = false;
};

// Sets what the next find returns. A test can call it again while the dialog is open to change
// what a reload sees; the handler keeps its own copy of the bills.
void AnswerBills(TPybClientFixture& f, std::vector<TBill> bills) {
    f.pyb.Answer<TPaymentPlanFindJob>(jm_pfp_Find, [bills](TPaymentPlanFindJob& job) {
        auto& rs = job.AddRecordSet();
        // The names and the values in AppendRow are matched by position, so a column added or
        // moved here must be added or moved there too.
        const std::pair<const char*, platform::TQELDataType> fields[] = {
            {"RwID", platform::dtInteger},      {"BillFlag", platform::dtInteger},  {"ZKFSID", platform::dtInteger},
            {"YwDate", platform::dtDateTime},   {"BillCode", platform::dtString},   {"GysName", platform::dtString},
            {"KmName", platform::dtString},     {"Remark", platform::dtString},     {"AllYfMoney", platform::dtFloat},
            {"YfMoney", platform::dtFloat},     {"YufMoney", platform::dtFloat},    {"YufYe", platform::dtFloat},
            {"WfMoney", platform::dtFloat},     {"ZKFS", platform::dtString},       {"ZKMoney", platform::dtFloat},
            {"JWfMoney", platform::dtFloat},    {"PlanFkMoney", platform::dtFloat}, {"PlanFkYe", platform::dtFloat},
            {"IsPlanFkAll", platform::dtBoolean}};
        for (const auto& [name, type] : fields) rs.AddField(name, type);
        int n = 0;
        for (const TBill& b : bills) {
            // Counts from 1, so the first bill has RwID 101, code YF-1 and the date 2025-05-01.
            // The number is also the day in May, which limits a list to 31 bills.
            ++n;
            rs.AppendRow({Variant(int64_t(100 + n)), Variant(int64_t(56)), Variant(int64_t(0)),
                          Variant(platform::EncodeDate(2025, 5, n)), Variant("YF-" + std::to_string(n)),
                          Variant(std::string("甲供应商")), Variant(std::string("应付账款")), Variant(std::string()),
                          Variant(b.Open), Variant(0.0), Variant(0.0), Variant(0.0), Variant(b.Open),
                          Variant(std::string()), Variant(0.0), Variant(b.Open), Variant(b.Plan),
                          Variant(b.Open - b.Plan), Variant(b.All)});
        }
    });
}

class PybPaymentPlanTest : public ::testing::Test {
protected:
    PybPaymentPlanTest() {
        // The find job's year 2025 and period 6, checked in the loading test, come from this date.
        atom.Condition.Data.Date = platform::EncodeDate(2025, 6, 10);
        atom.Condition.Data.GysIDFrom = atom.Condition.Data.GysIDTo = 3;
        atom.Condition.Data.KmID = 11;
    }
    // The destructor body runs before the members are destroyed, so a dialog left open by a failed
    // test is closed while the atom it was given still exists.
    ~PybPaymentPlanTest() override { platform::GetFrameMgr().CloseAll(); }

    // Opens the detail; act works on it (and should close it).
    int Open(std::function<void(TPaymentPlanFrame&)> act) {
        f.User().ExpectModalFrame(cls_PaymentPlanFrame, [act](platform::TQELClientBaseFrame& fr) {
            act(dynamic_cast<TPaymentPlanFrame&>(fr));
        });
        // The dialog works on the atom through this pointer: it reads the condition, amount and
        // rule from it and writes the planned total back to Amount. The result is 1 after a save
        // and 2 when the dialog is left without one.
        const int result = platform::GetFrameMgr().ShowModalFrame(nullptr, cls_PaymentPlanFrame, &atom);
        f.User().Verify();
        return result;
    }
    // Reads the displayed texts, not the job's numbers. Rows 0 and 1 are headings, so the bills
    // start at row 2, and the total row is left out.
    static std::vector<std::string> Column(const TPaymentPlanFrame& d, int col) {
        std::vector<std::string> out;
        for (int row = 2; row <= d.LastDataRow(); ++row) out.push_back(d.PlanGridView.Cells(col, row));
        return out;
    }
    static std::string Total(const TPaymentPlanFrame& d, int col) { return d.PlanGridView.Cells(col, d.TotalRow()); }

    TPybClientFixture f;
    TPaymentPlanConFilterAtom2 atom;
};

TEST_F(PybPaymentPlanTest, LoadingFillsTheGridAndTheTotals) {
    AnswerBills(f, {{100, 40}, {50.5, 0}});
    atom.Amount = 40;  // the stored total: nothing is spread
    Open([](TPaymentPlanFrame& d) {
        const auto& g = d.PlanGridView;
        EXPECT_EQ(d.Caption(), "付款计划明细");
        EXPECT_EQ(d.lbHeading.Caption(), "应付款计划明细");
        EXPECT_EQ(d.lbUnit.Caption(), "本单位");
        // Two heading rows, two bills and the total row.
        EXPECT_EQ(g.RowCount(), 5);
        EXPECT_EQ(g.ColCount(), 18);
        EXPECT_EQ(g.Cells(ppcPlanFkMoney, 1), "计划付款金额");
        EXPECT_EQ(g.Cells(ppcIsPlanFkAll, 1), "付清");
        EXPECT_FALSE(g.Columns(ppcWfMoney).Visible);
        EXPECT_TRUE(g.Columns(ppcJWfMoney).Visible);
        EXPECT_EQ(g.Columns(ppcBillCode).Width, 120);
        EXPECT_EQ(g.Cells(ppcBillCode, 2), "YF-1");
        EXPECT_EQ(g.Cells(ppcYwDate, 2), "2025-05-01");
        EXPECT_EQ(Column(d, ppcJWfMoney), (std::vector<std::string>{"100.00", "50.50"}));
        EXPECT_EQ(Column(d, ppcPlanFkMoney), (std::vector<std::string>{"40.00", "0.00"}));
        EXPECT_EQ(Total(d, ppcYwDate), "合  计");
        // The totals add up the bills: 100 + 50.50 = 150.50 open, and 60 + 50.50 = 110.50 left
        // after the stored plan of 40.
        EXPECT_EQ(Total(d, ppcAllYfMoney), "150.50");
        EXPECT_EQ(Total(d, ppcPlanFkMoney), "40.00");
        EXPECT_EQ(Total(d, ppcPlanFkYe), "110.50");
        EXPECT_TRUE(g.CanEdit(ppcPlanFkMoney, 2));
        EXPECT_FALSE(g.CanEdit(ppcPlanFkMoney, d.TotalRow()));
        EXPECT_FALSE(g.CanEdit(ppcJWfMoney, 2));
        EXPECT_EQ(g.Col(), ppcPlanFkMoney);
        EXPECT_EQ(d.SaveJob().Count(), 2);
        // Job items and grid rows run in parallel: item i belongs to grid row i + 2.
        EXPECT_EQ(d.SaveJob().GetPaymentPlanDataItem(0).RwID(), 101);
        EXPECT_EQ(d.SaveJob().GetPaymentPlanDataItem(0).BillFlag, 56);
        EXPECT_FALSE(d.ContentChanged());  // an unchanged plan is no change
        d.SetModalResult(2);
    });
    // Checks what was sent after the dialog has closed, which shows that the atom's condition
    // reached the service with year and period taken from its date.
    const auto& sent = f.pyb.LastSent<TPaymentPlanFindJob>(jm_pfp_Find);
    EXPECT_EQ(sent.Year, 2025);
    EXPECT_EQ(sent.Period, 6);
    EXPECT_EQ(sent.Condition.Data.KmID, 11);
    EXPECT_EQ(sent.Condition.Data.GysIDFrom, 3);
}

// One opening of the dialog with the requested amount and rule, and the texts expected in the plan
// column, the pay-all column and the total row.
struct TSpreadCase {
    const char* Name;
    double Amount;
    payables_jobs::TPPApportionRule Rule;
    std::vector<TBill> Bills;
    std::vector<std::string> Plans;
    std::vector<std::string> Ticks;
    std::string Total;
    // The atom's amount after closing. It can differ from the displayed total: 50.004 is shown as
    // "50.00" but stays 50.004 in the atom.
    double AtomAmount;
};

TEST_F(PybPaymentPlanTest, SpreadingFollowsTheRule) {
    using payables_jobs::pparFIFO;
    using payables_jobs::pparLIFO;
    const std::string T = kPlanTick;
    // A negative bill is always planned in full and raises what the others can get. For 100 over
    // 100, -30 and 50, first-in-first-out has 130 to give: 100 to the first bill and 30 to the
    // last. For 40 last-in-first-out has 70: 50 to the last bill and 20 to the first.
    const TSpreadCase cases[] = {
        {"stored total kept", 60.005, pparFIFO, {{100, 40}, {50, 20}}, {"40.00", "20.00"}, {"", ""}, "60.00", 60},
        {"nothing requested", 0, pparFIFO, {{100, 40, true}, {50, 20}}, {"0.00", "0.00"}, {"", ""}, "0.00", 0},
        {"negative requested", -5, pparFIFO, {{100, 40}}, {"0.00"}, {""}, "0.00", 0},
        {"more than is open", 500, pparFIFO, {{100}, {50}}, {"100.00", "50.00"}, {T, T}, "500.00", 500},
        {"first in first out", 120, pparFIFO, {{100}, {50}}, {"100.00", "20.00"}, {T, ""}, "120.00", 120},
        {"last in first out", 70, pparLIFO, {{40}, {60}}, {"10.00", "60.00"}, {"", T}, "70.00", 70},
        {"negative bill first", 100, pparFIFO, {{100}, {-30}, {50}}, {"100.00", "-30.00", "30.00"}, {T, T, ""},
         "100.00", 100},
        {"negative bill lifo", 40, pparLIFO, {{100}, {-30}, {50}}, {"20.00", "-30.00", "50.00"}, {"", T, T}, "40.00",
         40},
        {"zero open amount", 20, pparFIFO, {{0}, {50}}, {"0.00", "20.00"}, {T, ""}, "20.00", 20},
        {"rest below a cent", 50.004, pparFIFO, {{50}, {50}}, {"50.00", "0.00"}, {T, ""}, "50.00", 50.004},
    };
    // The cases share one atom and the dialog writes to its Amount, so amount and rule are set
    // anew before each opening.
    for (const TSpreadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        AnswerBills(f, c.Bills);
        atom.Amount = c.Amount;
        atom.Rule = c.Rule;
        Open([&](TPaymentPlanFrame& d) {
            // A request matching the stored total to within a cent leaves the plans alone: 60.005
            // against 40 + 20 keeps 40 and 20, where spreading would give 60 and 0. A rest below a
            // cent, as 0.004 after the first 50, is not given to the next bill.
            EXPECT_EQ(Column(d, ppcPlanFkMoney), c.Plans);
            // The tick means that the plan equals the open amount, so a bill with nothing open is
            // ticked at a plan of 0.00 when an amount is spread. With nothing requested no bill is
            // ticked, even one stored as pay-all.
            EXPECT_EQ(Column(d, ppcIsPlanFkAll), c.Ticks);
            // After spreading, this cell shows the requested amount: 500 over bills of 100 and 50
            // shows "500.00" although the plans add up to 150.
            EXPECT_EQ(Total(d, ppcPlanFkMoney), c.Total);
            d.SetModalResult(2);
        });
        EXPECT_DOUBLE_EQ(atom.Amount, c.AtomAmount);
    }
}

TEST_F(PybPaymentPlanTest, SpreadingWritesThePlanBalances) {
    AnswerBills(f, {{100}, {-30}, {50}});
    atom.Amount = 100;
    Open([&](TPaymentPlanFrame& d) {
        // The negative bill frees 30, so the last bill is planned at 30 of its 50 and keeps a
        // balance of 20. The other two are planned in full and keep nothing.
        EXPECT_EQ(Column(d, ppcPlanFkYe), (std::vector<std::string>{"0.00", "0.00", "20.00"}));
        EXPECT_EQ(Total(d, ppcPlanFkYe), "20.00");
        d.SetModalResult(2);
    });
}

// One edit in row 2 and the texts expected afterwards: Plan, Tick and Balance in that row, Total
// and TotalBalance in the total row.
struct TEditCase {
    const char* Name;
    int Col;
    const char* Text;
    std::string Plan, Tick, Balance, Total, TotalBalance;
    bool PlanLocked;  // only a check of "付清" locks the plan cell
    bool Changed;     // a text that is no number reads as 0: no change
};

TEST_F(PybPaymentPlanTest, TheEditRuleFollowsTheCells) {
    const std::string T = kPlanTick;
    // Row 2: open 100, stored 0; row 3: open 50, stored 50 in full.
    const TEditCase cases[] = {
        {"part of the bill", ppcPlanFkMoney, "40", "40.00", "", "60.00", "90.00", "60.00", false, true},
        {"grouped amount text", ppcPlanFkMoney, "1,000", "1,000.00", "", "-900.00", "1,050.00", "-900.00", false, true},
        {"broken grouping", ppcPlanFkMoney, "1,00", "1,00", "", "100.00", "50.00", "100.00", false, false},
        {"the whole bill", ppcPlanFkMoney, "100", "100.00", T, "0.00", "150.00", "0.00", false, true},
        {"no number", ppcPlanFkMoney, "abc", "abc", "", "100.00", "50.00", "100.00", false, false},
        {"pay all checked", ppcIsPlanFkAll, kPlanTick, "100.00", T, "0.00", "150.00", "0.00", true, true},
    };
    for (const TEditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        AnswerBills(f, {{100, 0}, {50, 50, true}});
        // Equals the stored total 0 + 50, so opening spreads nothing and the edit starts from the
        // stored plans.
        atom.Amount = 50;
        Open([&](TPaymentPlanFrame& d) {
            auto& g = d.PlanGridView;
            g.UserEditCell(c.Col, 2, c.Text);
            EXPECT_EQ(g.Cells(ppcPlanFkMoney, 2), c.Plan);
            EXPECT_EQ(g.Cells(ppcIsPlanFkAll, 2), c.Tick);
            EXPECT_EQ(g.Cells(ppcPlanFkYe, 2), c.Balance);
            EXPECT_EQ(Total(d, ppcPlanFkMoney), c.Total);
            EXPECT_EQ(Total(d, ppcPlanFkYe), c.TotalBalance);
            // Typing the whole 100 sets the tick as well but leaves the plan cell open for
            // editing.
            EXPECT_EQ(g.CanEdit(ppcPlanFkMoney, 2), !c.PlanLocked);
            EXPECT_EQ(d.ContentChanged(), c.Changed);
            d.SetModalResult(2);
        });
    }
}

// A plan raised by a cent is a change to save, whatever its binary difference.
TEST_F(PybPaymentPlanTest, ACentMoreIsAChange) {
    // Neither 0.29 nor 0.3 has an exact binary value, so their difference is not exactly 0.01
    // either. Compared as rounded cents, 29 against 30, the change is certain.
    AnswerBills(f, {{100, 0.29}});
    atom.Amount = 0.29;
    Open([&](TPaymentPlanFrame& d) {
        EXPECT_FALSE(d.ContentChanged());
        d.PlanGridView.UserEditCell(ppcPlanFkMoney, 2, "0.3");
        EXPECT_TRUE(d.ContentChanged());
        d.SetModalResult(2);
    });
}

TEST_F(PybPaymentPlanTest, UncheckingClearsThePlanAndSelectAllPlansEveryBill) {
    AnswerBills(f, {{100, 0}, {50, 50, true}, {-20, -20, true}});
    // The stored total is 0 + 50 - 20 = 30, so the stored plans are kept on opening.
    atom.Amount = 30;
    Open([&](TPaymentPlanFrame& d) {
        auto& g = d.PlanGridView;
        // Clearing the check sets the plan of 50 to zero, which leaves only the -20 of the third
        // bill in the total.
        g.UserEditCell(ppcIsPlanFkAll, 3, "");
        EXPECT_EQ(g.Cells(ppcPlanFkMoney, 3), "0.00");
        EXPECT_EQ(Total(d, ppcPlanFkMoney), "-20.00");
        // Planning each bill in full includes the negative one: 100 + 50 - 20 = 130, with no
        // balance left. Cancelling turns this round, with a plan of 0 and a balance of 130.
        d.SelectAllAction.Execute();
        EXPECT_EQ(Column(d, ppcPlanFkMoney), (std::vector<std::string>{"100.00", "50.00", "-20.00"}));
        EXPECT_EQ(Total(d, ppcPlanFkMoney), "130.00");
        EXPECT_EQ(Total(d, ppcPlanFkYe), "0.00");
        d.CancelAllAction.Execute();
        EXPECT_EQ(Column(d, ppcPlanFkMoney), (std::vector<std::string>{"0.00", "0.00", "0.00"}));
        EXPECT_EQ(Column(d, ppcIsPlanFkAll), (std::vector<std::string>{"", "", ""}));
        EXPECT_EQ(Total(d, ppcPlanFkMoney), "0.00");
        EXPECT_EQ(Total(d, ppcPlanFkYe), "130.00");
        // The space key toggles the current row's check.
        g.FocusCell(ppcIsPlanFkAll, 2);
        g.UserKey(' ');
        // The key has the same effect as checking the cell: the plan becomes the whole open
        // amount.
        EXPECT_EQ(g.Cells(ppcPlanFkMoney, 2), "100.00");
        d.SetModalResult(2);
    });
}

// One list of typed plans, the message expected from CheckData and the grid row it should point
// to.
struct TCheckCase {
    const char* Name;
    std::vector<TBill> Bills;
    std::vector<const char*> Plans;
    const char* Message;  // nullptr: the check passes
    int Row;              // the current row after a refused row
};

TEST_F(PybPaymentPlanTest, TheCheckRefusesWrongPlans) {
    // A plan may not exceed a positive open amount, and on a negative bill it must lie between the
    // open amount and zero. The sum must not be negative, and it may be zero only when nothing is
    // planned: -10 with 10 is refused, 0 with 0 passes. A negative plan on a positive bill is
    // allowed while the sum stays positive, as -10 + 50 = 40.
    const TCheckCase cases[] = {
        {"above the open amount", {{100}, {50}}, {"0", "60"}, "请输入合法的本次计划付款金额！", 3},
        {"on a bill with nothing open", {{0}, {50}}, {"10", "0"}, "请输入合法的本次计划付款金额！", 2},
        {"below a negative open amount", {{100}, {-50}}, {"100", "-60"}, "请输入合法的本次计划付款金额！", 3},
        {"positive on a negative bill", {{100}, {-50}}, {"0", "10"}, "请输入合法的本次计划付款金额！", 3},
        {"no number", {{100}}, {"abc"}, "请输入合法的本次计划付款金额！", 2},
        {"negative total", {{100}, {50}}, {"-10", "0"}, "本次付款金额合计不能小于0！", 0},
        {"zero total", {{100}, {50}}, {"-10", "10"}, "付款计划不正确，付款金额合计需大于0！", 0},
        {"all zero", {{100}, {50}}, {"0", "0"}, nullptr, 0},
        {"within the open amounts", {{100}, {-50}}, {"100", "-50"}, nullptr, 0},
        {"negative on a positive bill", {{100}, {50}}, {"-10", "50"}, nullptr, 0},
    };
    for (const TCheckCase& c : cases) {
        SCOPED_TRACE(c.Name);
        AnswerBills(f, c.Bills);
        // Equals the stored total of zero, so nothing is spread and the typed plans are the only
        // ones in the grid.
        atom.Amount = 0;
        Open([&](TPaymentPlanFrame& d) {
            // The texts go in as user edits. "abc" counts as 0 in the totals but stays in the
            // cell, and CheckData refuses it there.
            for (size_t i = 0; i < c.Plans.size(); ++i) d.PlanGridView.UserEditCell(ppcPlanFkMoney, int(i) + 2, c.Plans[i]);
            // Parks the focus in another column on the total row, so a focus found on the refused
            // plan cell must have been set by CheckData.
            d.PlanGridView.FocusCell(ppcJWfMoney, d.TotalRow());
            if (c.Message) f.User().ExpectMessage(c.Message);
            EXPECT_EQ(d.CheckData(), c.Message == nullptr);
            // Row 0 marks the cases that point to no single row: a refused sum or a check that
            // passes.
            if (c.Row) {
                EXPECT_EQ(d.PlanGridView.Row(), c.Row);
                EXPECT_EQ(d.PlanGridView.Col(), ppcPlanFkMoney);
            }
            d.SetModalResult(2);
        });
    }
    // Counted over all cases together, so neither a passed nor a refused check sends a save by
    // itself.
    EXPECT_EQ(f.pyb.Calls<TPaymentPlanSaveJob>(), 0);
}

TEST_F(PybPaymentPlanTest, NoBillsNothingToSave) {
    AnswerBills(f, {});
    Open([&](TPaymentPlanFrame& d) {
        // Without bills only the two heading rows and the total row remain.
        EXPECT_EQ(d.PlanGridView.RowCount(), 3);
        f.User().ExpectMessage("没有付款计划需要保存！");
        d.SaveAction.Execute();
        EXPECT_FALSE(d.ContentChanged());
        d.SetModalResult(2);
    });
    EXPECT_EQ(f.pyb.Calls<TPaymentPlanSaveJob>(), 0);
}

TEST_F(PybPaymentPlanTest, SavingSendsThePlansAndClosesWithTheTotal) {
    AnswerBills(f, {{100, 0}, {50, 0}});
    atom.Amount = 0;
    EXPECT_EQ(Open([&](TPaymentPlanFrame& d) {
                  // Typing 30 and ticking the bill of 50 plans 80 in all. The lambda sets no modal
                  // result, so the 1 returned by Open comes from the save action closing the
                  // dialog.
                  d.PlanGridView.UserEditCell(ppcPlanFkMoney, 2, "30");
                  d.PlanGridView.UserEditCell(ppcIsPlanFkAll, 3, kPlanTick);
                  d.SaveAction.Execute();
                  EXPECT_FALSE(d.ContentChanged());
              }),
              1);
    EXPECT_DOUBLE_EQ(atom.Amount, 80);
    const auto& job = f.pyb.LastSent<TPaymentPlanSaveJob>(jm_psp_Save);
    // Both bills are sent in grid order, and item 1 carries the plan of 50 that its tick filled
    // in.
    ASSERT_EQ(job.Count(), 2);
    EXPECT_EQ(job.GetPaymentPlanDataItem(0).RwID(), 101);
    EXPECT_DOUBLE_EQ(job.GetPaymentPlanDataItem(0).CurrPlanMoney(), 30);
    EXPECT_FALSE(job.GetPaymentPlanDataItem(0).IsPlanPayAll());
    EXPECT_TRUE(job.GetPaymentPlanDataItem(0).Changed());
    EXPECT_DOUBLE_EQ(job.GetPaymentPlanDataItem(1).CurrPlanMoney(), 50);
    EXPECT_TRUE(job.GetPaymentPlanDataItem(1).IsPlanPayAll());
}

TEST(PybPlanMarker, TheServiceNamesTheRowBetweenTwoMarkers) {
    // The number directly after the first marker counts, and the closing marker may be missing, so
    // 12 is found at the end of a text and 0 wins over a later 7. Letters, no digits at all, or a
    // number too large for int, such as 99999999999, give no row.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"x_ErrorRowCount_3_ErrorRowCount_y", 3},
        {"_ErrorRowCount_12", 12},
        {"a_ErrorRowCount_0_ErrorRowCount_b_ErrorRowCount_7", 0},
        {"计划付款金额超出", std::nullopt},
        {"_ErrorRowCount_a_ErrorRowCount_", std::nullopt},
        {"_ErrorRowCount__ErrorRowCount_", std::nullopt},
        {"_ErrorRowCount_99999999999_ErrorRowCount_", std::nullopt},
    };
    for (const auto& [text, row] : cases) EXPECT_EQ(ErrorRowOfMessage(text), row) << text;
}

// One error text from the service and the grid row that should be current after the failed save.
struct TFailCase {
    const char* Name;
    const char* Message;
    int Row;  // the current row afterwards
};

TEST_F(PybPaymentPlanTest, AFailedSaveKeepsTheDialogOpenOnTheFailingRow) {
    // The marker counts bills from zero, so row 1 is grid row 1 + 2 = 3. Row 5 would be grid row
    // 7, but this grid ends at row 4, so the focus stays where it was, as it does without a
    // marker.
    const TFailCase cases[] = {
        {"row named", "保存失败x_ErrorRowCount_1_ErrorRowCount_y", 3},
        {"no marker", "保存失败", 4},
        {"row outside the grid", "x_ErrorRowCount_5_ErrorRowCount_", 4},
    };
    for (const TFailCase& c : cases) {
        SCOPED_TRACE(c.Name);
        AnswerBills(f, {{100, 0}, {50, 0}});
        f.pyb.Fail<TPaymentPlanSaveJob>(jm_psp_Save, c.Message);
        atom.Amount = 0;
        EXPECT_EQ(Open([&](TPaymentPlanFrame& d) {
                      d.PlanGridView.UserEditCell(ppcPlanFkMoney, 2, "30");
                      d.PlanGridView.UserEditCell(ppcPlanFkMoney, 3, "20");
                      // Starts on the total row, so that a move to row 3 can only come from the
                      // marker.
                      d.PlanGridView.FocusCell(ppcJWfMoney, 4);
                      // The user gets this fixed text in each case; the service's own message
                      // serves only to find the row.
                      f.User().ExpectMessage("计划付款金额不能大于未付金额，请刷新后再保存！");
                      d.SaveAction.Execute();
                      EXPECT_EQ(d.GetModalResult(), 0);
                      EXPECT_EQ(d.PlanGridView.Row(), c.Row);
                      // The plan rows are as before: the edits are still unsaved.
                      EXPECT_TRUE(d.ContentChanged());
                      // The typed plans are still only in the grid. The failed save must leave the
                      // job's items at their loaded values, or the dialog would no longer see the
                      // edits as unsaved.
                      EXPECT_DOUBLE_EQ(d.SaveJob().GetPaymentPlanDataItem(0).CurrPlanMoney(), 0);
                      EXPECT_FALSE(d.SaveJob().GetPaymentPlanDataItem(0).Changed());
                      f.User().ExpectQuery("付款计划内容已经改变，保存吗？", platform::mrNo);
                      d.ExitAction.Execute();
                  }),
                  2);
        // The total is written back only by a successful save, so the atom still has the amount it
        // was opened with.
        EXPECT_DOUBLE_EQ(atom.Amount, 0);
    }
}

TEST_F(PybPaymentPlanTest, LeavingAsksToSaveUnsavedChanges) {
    // This answer serves all four openings, and the atom's amount stays 0 until the last one
    // saves, so each opening starts from the same unplanned bill.
    AnswerBills(f, {{100, 0}});
    atom.Amount = 0;
    // Nothing changed: no question.
    EXPECT_EQ(Open([](TPaymentPlanFrame& d) { d.ExitAction.Execute(); }), 2);
    // Cancel: leaves without saving.
    EXPECT_EQ(Open([&](TPaymentPlanFrame& d) {
                  d.PlanGridView.UserEditCell(ppcPlanFkMoney, 2, "30");
                  f.User().ExpectQuery("付款计划内容已经改变，保存吗？", platform::mrCancel);
                  d.ExitAction.Execute();
              }),
              2);
    EXPECT_EQ(f.pyb.Calls<TPaymentPlanSaveJob>(), 0);
    // A refused check leaves without saving.
    EXPECT_EQ(Open([&](TPaymentPlanFrame& d) {
                  // 130 is above the open 100, so answering yes runs into the refusal. The dialog
                  // then closes with 2 and the edit is dropped.
                  d.PlanGridView.UserEditCell(ppcPlanFkMoney, 2, "130");
                  f.User().ExpectQuery("付款计划内容已经改变，保存吗？", platform::mrYes);
                  f.User().ExpectMessage("请输入合法的本次计划付款金额！");
                  d.ExitAction.Execute();
              }),
              2);
    EXPECT_EQ(f.pyb.Calls<TPaymentPlanSaveJob>(), 0);
    // Yes: saved, closed with OK.
    EXPECT_EQ(Open([&](TPaymentPlanFrame& d) {
                  d.PlanGridView.UserEditCell(ppcPlanFkMoney, 2, "30");
                  f.User().ExpectQuery("付款计划内容已经改变，保存吗？", platform::mrYes);
                  d.ExitAction.Execute();
              }),
              1);
    // Counted over all four openings, so only the last one reached the service.
    EXPECT_EQ(f.pyb.Calls<TPaymentPlanSaveJob>(jm_psp_Save), 1);
    EXPECT_DOUBLE_EQ(atom.Amount, 30);
}

// Catches the requests to show a bill and records them. It takes part in filter events from
// construction to destruction, so it has to be created before the dialog acts and outlive it.
class TBillListener : public platform::TQELFilterParticipant {
public:
    TBillListener() { RegisterObjFilter(); }
    // Without this the filter registry would be left with a participant that no longer exists.
    ~TBillListener() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TBillListener::Seen); }
    void Seen(platform::TQELFilterEvent& e, platform::TBillReferenceFilterAtom& atom) {
        // Keeps a copy of the data, so the test can look at it after the event and its atom are
        // gone.
        Seen_.push_back(atom.Data);
        e.Handled = true;
    }
    std::vector<platform::TBillReferenceData> Seen_;
};

TEST_F(PybPaymentPlanTest, TheBillOfTheCurrentRowOpensReadOnly) {
    AnswerBills(f, {{100}, {50}});
    TBillListener listener;
    Open([&](TPaymentPlanFrame& d) {
        // The total row belongs to no bill. The action must send nothing from here, which the
        // single recorded request confirms.
        d.PlanGridView.FocusCell(ppcBillCode, d.TotalRow());
        d.FindBillAction.Execute();  // not on a data row
        d.PlanGridView.FocusCell(ppcBillCode, 3);
        d.FindBillAction.Execute();
        d.SetModalResult(2);
    });
    ASSERT_EQ(listener.Seen_.size(), 1u);
    EXPECT_EQ(listener.Seen_[0].RefKind, 6);
    EXPECT_EQ(listener.Seen_[0].BillFlag, 56);
    // Grid row 3 is the second bill, whose RwID is 102.
    EXPECT_EQ(listener.Seen_[0].BillIDs, std::vector<int32_t>{102});
}

TEST_F(PybPaymentPlanTest, PrintingAndExportingTheGrid) {
    AnswerBills(f, {{100, 100, true}});
    atom.Amount = 100;
    // Declared outside Open so that the directory still exists when the exported file is looked
    // for at the end.
    platform::testing::TTempDir dir("pyb_plan_");
    const std::string file = (dir.path / "plan.xls").string();
    // Must be in place before the preview runs, since the print job is read from it afterwards.
    platform::TScopedPrintSink sink;
    Open([&](TPaymentPlanFrame& d) {
        d.PreviewAction.Execute();
        f.User().ExpectSaveFile(file);
        d.ExportAction.Execute();
        d.SetModalResult(2);
    });
    // The one job comes from the preview; exporting must not add another.
    ASSERT_EQ(sink.Jobs().size(), 1u);
    const auto& job = sink.Jobs()[0];
    EXPECT_EQ(job.Orientation, platform::poLandscape);
    EXPECT_FALSE(job.FillNull);
    // An assertion and not an expectation, because the checks below index the lines up to 4.
    ASSERT_GE(job.Lines.size(), 5u);
    EXPECT_EQ(job.Lines[0].Text, "应付款计划明细");
    EXPECT_EQ(job.Lines[1].Text, "单位:本单位");
    EXPECT_EQ(job.Lines[4].Text, "制表人：admin");
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(PybPaymentPlanTest, TheConditionDialogReloadsOnOk) {
    AnswerBills(f, {{100}});
    Open([&](TPaymentPlanFrame& d) {
        f.User().ExpectModalFrame(0x11c20011, [](platform::TQELClientBaseFrame& c) { c.Execute("取消(&C)"); });
        // Cancelling sends no find, so the count stays at the one made by opening the dialog.
        EXPECT_FALSE(d.FindData());
        EXPECT_EQ(f.pyb.Calls<TPaymentPlanFindJob>(jm_pfp_Find), 1);
        // Changed while the dialog is open, so the second bill can appear only if OK really loads
        // again.
        AnswerBills(f, {{100}, {20}});
        f.User().ExpectModalFrame(0x11c20011, [](platform::TQELClientBaseFrame& c) { c.Execute("确定(&O)"); });
        EXPECT_TRUE(d.FindData());
        EXPECT_EQ(f.pyb.Calls<TPaymentPlanFindJob>(jm_pfp_Find), 2);
        // Two heading rows, two bills and the total row, one row more than before the reload.
        EXPECT_EQ(d.PlanGridView.RowCount(), 5);
        d.SetModalResult(2);
    });
}

TEST_F(PybPaymentPlanTest, AReloadWithMoreBillsLeavesTheirCellsEditable) {
    AnswerBills(f, {{100}});
    atom.Amount = 0;
    Open([&](TPaymentPlanFrame& d) {
        // With one bill, row 3 was the total row and locked. After the reload it holds the second
        // bill and must be editable, while the lock moves on to the new total row 4.
        AnswerBills(f, {{100}, {50}});
        d.RefreshAction.Execute();
        EXPECT_TRUE(d.PlanGridView.CanEdit(ppcPlanFkMoney, 3));
        EXPECT_TRUE(d.PlanGridView.CanEdit(ppcIsPlanFkAll, 3));
        EXPECT_FALSE(d.PlanGridView.CanEdit(ppcIsPlanFkAll, 4));
        d.SetModalResult(2);
    });
}

TEST_F(PybPaymentPlanTest, AWrongAnswerLeavesTheGridAsItWas) {
    AnswerBills(f, {{100, 100, true}});
    atom.Amount = 100;
    Open([&](TPaymentPlanFrame& d) {
        // An answer with one column only. It replaces the good answer after the dialog has loaded,
        // so the grid has contents to lose.
        f.pyb.Answer<TPaymentPlanFindJob>(jm_pfp_Find, [](TPaymentPlanFindJob& job) {
            job.AddRecordSet().AddField("RwID", platform::dtInteger);
        });
        EXPECT_THROW(d.RefreshData(), platform::EQELException);
        // The heading rows, the bill and the total row are still there with the old plan, so the
        // columns have to be checked before the grid is cleared or resized.
        EXPECT_EQ(d.PlanGridView.RowCount(), 4);
        EXPECT_EQ(d.PlanGridView.Cells(ppcPlanFkMoney, 2), "100.00");
        d.SetModalResult(2);
    });
}

}  // namespace test_PaymentPlan
