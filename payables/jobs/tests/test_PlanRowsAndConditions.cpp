// Plan rows record their changes; the plan condition starts from its defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "K8_Job_PayableBill.h"
#include "K8_Job_Payable_Query.h"

namespace test_PlanRowsAndConditions {

using namespace payables_jobs;

namespace {

// A new row must not count as changed, because the setters compare with these starting values: an
// amount of 0 or a pay-all of false set on a new row is no change.
TEST(PlanRow, StartsWithPayAllAndChangedCleared) {
    TPaymentPlanDataItem item;
    EXPECT_FALSE(item.IsPlanPayAll());
    EXPECT_FALSE(item.Changed());
    EXPECT_EQ(item.CurrPlanMoney(), 0.0);
    EXPECT_EQ(item.RwID(), 0);
    EXPECT_EQ(item.Key(), 0);
}

TEST(PlanRow, PlannedAmountMarksAChangeOnlyWhenItDiffers) {
    // The steps run on one row in this order, each starting from the value and the flag that the
    // step before left.
    struct Step {
        double Value;
        bool ChangedAfter;
    };
    // From a row answered with 100 and no change.
    const Step steps[] = {
        {100.0, false},            // same value: the flag stays as it was
        {100.0 + 1e-12, true},     // exact comparison: any difference counts
        {100.0 + 1e-12, true},     // same again: stays set
    };
    TPaymentPlanDataItem item;
    item.SetCurrPlanMoney(100.0);
    // The first amount has marked the row as changed, so the flag is cleared by hand to get the
    // state the steps start from.
    item.SetChanged(false);
    for (const Step& s : steps) {
        // Adding 1e-12 to 100 survives in a double, whose neighbouring values there are about
        // 1.4e-14 apart, so the second step really is a different value.
        item.SetCurrPlanMoney(s.Value);
        EXPECT_EQ(item.CurrPlanMoney(), s.Value);
        EXPECT_EQ(item.Changed(), s.ChangedAfter) << s.Value;
    }
    // A set flag is never cleared by the setter.
    item.SetCurrPlanMoney(item.CurrPlanMoney());
    EXPECT_TRUE(item.Changed());
}

// Here the flag is set by hand, not by an earlier amount: setting an equal value must not work as
// a reset.
TEST(PlanRow, SameValueLeavesASetFlagSet) {
    TPaymentPlanDataItem item;
    item.SetChanged(true);
    item.SetCurrPlanMoney(0.0);
    EXPECT_TRUE(item.Changed());
    item.SetIsPlanPayAll(false);
    EXPECT_TRUE(item.Changed());
}

TEST(PlanRow, PayAllFlagMarksAChangeOnlyWhenItDiffers) {
    TPaymentPlanDataItem item;
    // False is already the starting value, so this call must leave the flag alone.
    item.SetIsPlanPayAll(false);
    EXPECT_FALSE(item.Changed());
    item.SetIsPlanPayAll(true);
    EXPECT_TRUE(item.IsPlanPayAll());
    EXPECT_TRUE(item.Changed());
}

// Assign takes BillFlag along, whereas streaming a row drops it; code that copies rows and code
// that sends them therefore see different results.
TEST(PlanRow, CopyTakesTheBlockAndTheBillFlag) {
    TPaymentPlanDataItem source;
    source.SetRwID(9);
    source.SetCurrPlanMoney(3.5);
    source.BillFlag = 2;
    TPaymentPlanDataItem copy;
    copy.Assign(source);
    EXPECT_EQ(copy.RwID(), 9);
    EXPECT_EQ(copy.CurrPlanMoney(), 3.5);
    // The amount of 3.5 marked the source as changed, and the copy takes that flag over.
    EXPECT_TRUE(copy.Changed());
    EXPECT_EQ(copy.BillFlag, 2);
    copy.ClearData();
    EXPECT_EQ(copy.RwID(), 0);
    EXPECT_FALSE(copy.Changed());
    EXPECT_EQ(copy.BillFlag, 0);
}

// IsUsePrompt is the one field that does not start at zero, empty or false, so clearing must
// restore true and not just blank the record.
TEST(PlanCondition, StartsWithTheFirstSwitchOnAndEveryOtherOff) {
    TPaymentPlanCon con;
    EXPECT_EQ(con.Data.Date, 0);
    EXPECT_EQ(con.Data.GysIDFrom, 0);
    EXPECT_EQ(con.Data.GysIDTo, 0);
    EXPECT_TRUE(con.Data.GysCodeFrom.empty() && con.Data.GysCodeTo.empty());
    EXPECT_TRUE(con.Data.GysNameFrom.empty() && con.Data.GysNameTo.empty());
    EXPECT_TRUE(con.Data.IsUsePrompt);
    EXPECT_FALSE(con.Data.IncludeGZ);
    EXPECT_FALSE(con.Data.OnlyYufk);
    EXPECT_EQ(con.Data.KmID, 0);

    // Clearing goes back to the same defaults.
    con.Data.IsUsePrompt = false;
    con.Data.OnlyYufk = true;
    con.ClearData();
    EXPECT_TRUE(con.Data.IsUsePrompt);
    EXPECT_FALSE(con.Data.OnlyYufk);
}

TEST(PlanCondition, AssignCopiesTheWholeRecordFromAConditionOnly) {
    TPaymentPlanCon source;
    source.Data.Date = 46000;
    source.Data.GysIDFrom = 4;
    source.Data.GysNameTo = "乙";
    source.Data.IsUsePrompt = false;
    source.Data.OnlyYufk = true;
    source.Data.KmName = "应付账款";
    TPaymentPlanCon copy;
    copy.Assign(source);
    // SameData compares the records, so the copy must match in the fields not named here too.
    EXPECT_TRUE(copy.SameData(source));
    EXPECT_EQ(copy.Data.KmName, "应付账款");

    TPaymentPlanDataItem other;
    TPaymentPlanCon untouched;
    // Assigning a plan row neither raises nor resets anything; the condition keeps its defaults.
    untouched.Assign(other);  // another class copies nothing
    EXPECT_TRUE(untouched.Data.IsUsePrompt);
}

// Assigns the same save job twice, to a find job, which takes the part it shares, and to another
// save job, which takes everything.
TEST(PlanJobs, FindJobCopiesItsConditionPeriodAndYear) {
    TPaymentPlanZSaveJob source;
    source.Condition.Data.KmID = 5;
    source.Period = 3;
    source.Year = 2026;
    source.ApportionRule = 1;
    source.RowCount = 4;
    source.Flag = true;

    TPaymentPlanFindJob find;
    find.Assign(source);  // the find part of a Z-save job
    EXPECT_EQ(find.Condition.Data.KmID, 5);
    EXPECT_EQ(find.Period, 3);
    EXPECT_EQ(find.Year, 2026);

    TPaymentPlanZSaveJob save;
    save.Assign(source);
    EXPECT_EQ(save.ApportionRule, 1);
    EXPECT_EQ(save.RowCount, 4);
    EXPECT_TRUE(save.Flag);
    // Clearing covers the inherited fields as well: period returns to 0 and the condition to its
    // default with IsUsePrompt true.
    save.ClearData();
    EXPECT_EQ(save.ApportionRule, 0);
    EXPECT_EQ(save.Period, 0);
    EXPECT_TRUE(save.Condition.Data.IsUsePrompt);
    EXPECT_FALSE(save.Flag);
}

// The state of a new job matches what ClearData leaves behind in the test above.
TEST(PlanJobs, NewSupplierSaveJobStartsWithRuleZero) {
    TPaymentPlanZSaveJob job;
    EXPECT_EQ(job.ApportionRule, 0);
    EXPECT_EQ(job.RowCount, 0);
    EXPECT_FALSE(job.Flag);
    EXPECT_TRUE(job.Condition.Data.IsUsePrompt);
}

}  // namespace

}  // namespace test_PlanRowsAndConditions
