// The shared rules of the spending-plan screens.
#include <gtest/gtest.h>

#include "K8_Util_YKJHLifeCycle.h"
#include "platform/core/errors.h"

namespace test_plan_lifecycle {

using namespace treasury_client;

namespace {

// Authority is not a simple minimum: DBEdit accepts 3 and 4 and refuses 2, while BJEdit accepts 2
// and refuses 3.
TEST(YKJHLifeCycle, AuthorityPerScreen) {
    struct Case { TYKJHScreen screen; int authority; bool allowed; };
    const Case cases[] = {
        {TYKJHScreen::DBEdit, 2, false}, {TYKJHScreen::DBEdit, 3, true}, {TYKJHScreen::DBEdit, 4, true},
        {TYKJHScreen::BJEdit, 2, true},  {TYKJHScreen::BJEdit, 3, false}, {TYKJHScreen::BJFS, 1, false},
        {TYKJHScreen::BJFS, 2, true},    {TYKJHScreen::SHHZ, 2, false},  {TYKJHScreen::HZSH, 4, true},
        {TYKJHScreen::HZBH, 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(YKJHScreenAllowed(c.screen, c.authority), c.allowed) << c.authority;
    try {
        CheckYKJHScreenAuthority(TYKJHScreen::BJEdit, 4);
        // Reached when the call does not throw, so a missing exception fails the test.
        FAIL();
    } catch (const platform::EQELException& e) {
        EXPECT_STREQ(e.what(), "没有此资金性质的编制用款计划权限。用款计划由基层单位（没有下级的明细单位）编制：请以基层单位登录。");
    }
}

TEST(YKJHLifeCycle, StepsOverPlanAndReviewStates) {
    struct Case { TYKJHStep step; std::string jhzt, fszt; bool onBehalf, needFs, allowed; };
    // Acting on behalf sets the review state aside: a plan in 01/02 can then be saved, and 01/01
    // reported, even where review is needed. At the own level reporting waits for review state 03.
    // Where no review is needed, submitting for review is refused.
    const Case cases[] = {
        {TYKJHStep::ReportUp, "01", "01", true, true, true},     // on behalf: no review step
        {TYKJHStep::ReportUp, "01", "01", false, true, false},   // own level: review first
        {TYKJHStep::ReportUp, "01", "03", false, true, true},
        {TYKJHStep::ReportUp, "01", "01", false, false, true},
        {TYKJHStep::ReportUp, "04", "01", true, false, false},
        {TYKJHStep::SubmitForReview, "03", "04", false, true, true},
        {TYKJHStep::SubmitForReview, "01", "01", false, false, false},
        {TYKJHStep::UndoSubmission, "01", "02", false, true, true},
        {TYKJHStep::ReviewPass, "01", "03", false, true, false},
        {TYKJHStep::DeletePlan, "03", "04", false, true, true},
        {TYKJHStep::DeletePlan, "01", "02", false, true, false},
        {TYKJHStep::DeletePlan, "02", "01", true, false, false},
        {TYKJHStep::SaveReported, "01", "02", false, true, false},
        {TYKJHStep::SaveReported, "01", "02", true, true, true},
        {TYKJHStep::Approve, "04", "01", false, false, true},
        {TYKJHStep::SetControl, "02", "01", false, false, false},
    };
    for (const auto& c : cases) {
        TYKJHPlanState p;
        p.JHZT = c.jhzt;
        p.FSZT = c.fszt;
        // The cast prints the step's number, because an enum class has no stream output of its
        // own.
        EXPECT_EQ(YKJHStepAllowed(c.step, p, c.onBehalf, c.needFs), c.allowed)
            << int(c.step) << " " << c.jhzt << "/" << c.fszt << " " << c.onBehalf << c.needFs;
    }
}

TEST(YKJHLifeCycle, FlagsBlockDeleting) {
    // The values are positional, so a change in the order of the fields would silently move the
    // flags.
    TYKJHPlanState p{"03", "01", "01", "Y", "Y", "", ""};
    EXPECT_FALSE(YKJHStepAllowed(TYKJHStep::DeletePlan, p, true, false));   // SJBH_BZ
    EXPECT_FALSE(YKJHStepAllowed(TYKJHStep::DeleteRows, p, true, false));   // ZSB_BZ
    // The same flags do not block the unit's own level; they count when acting on behalf.
    EXPECT_TRUE(YKJHStepAllowed(TYKJHStep::DeletePlan, p, false, false));
    p.HZBHZT = "03";
    EXPECT_FALSE(YKJHStepAllowed(TYKJHStep::DeletePlan, p, false, false));  // sent back by a summary
    EXPECT_FALSE(YKJHStepAllowed(TYKJHStep::DeleteRows, p, false, false));
}

// The second argument switches reporting to its on-behalf word. Saving reported amounts has an
// empty log word.
TEST(YKJHLifeCycle, LogWords) {
    EXPECT_EQ(YKJHStepLogWord(TYKJHStep::ReportUp, true), "代编上报");
    EXPECT_EQ(YKJHStepLogWord(TYKJHStep::ReportUp), "上报");
    EXPECT_EQ(YKJHStepLogWord(TYKJHStep::UndoSubmission), "撤消送审");
    EXPECT_EQ(YKJHStepLogWord(TYKJHStep::HandOver), "转核定上报");
    EXPECT_EQ(YKJHStepLogWord(TYKJHStep::SaveReported), "");
}

TEST(YKJHLifeCycle, EditabilityRules) {
    TYKJHPlanState p{"03", "04", "", "", "", "", ""};
    EXPECT_TRUE(YKJHReportedEditable(TYKJHScreen::BJEdit, p, true, false));
    // The last argument decides on this screen: the same plan becomes editable once it is true.
    EXPECT_FALSE(YKJHReportedEditable(TYKJHScreen::DBEdit, p, true, false));  // reported page
    EXPECT_TRUE(YKJHReportedEditable(TYKJHScreen::DBEdit, p, true, true));
    EXPECT_FALSE(YKJHReportedEditable(TYKJHScreen::SHHZ, p, false, true));
    // Review state 02 locks the amounts where review applies; with the third argument false the
    // state is ignored.
    p.FSZT = "02";
    EXPECT_FALSE(YKJHReportedEditable(TYKJHScreen::BJEdit, p, true, false));
    EXPECT_TRUE(YKJHReportedEditable(TYKJHScreen::BJEdit, p, false, false));
    EXPECT_TRUE(YKJHAuditControlEditable(p, true));
    EXPECT_FALSE(YKJHAuditControlEditable(p, false));
    // Control amounts close with plan state 02, even when the second argument allows editing.
    p.JHZT = "02";
    EXPECT_FALSE(YKJHAuditControlEditable(p, true));
    p.JHZT = "04";
    // Either a true second argument or position 01 is enough here; false together with 03 is
    // refused.
    EXPECT_TRUE(YKJHSummaryRejectControlEditable(p, true, ""));
    EXPECT_FALSE(YKJHSummaryRejectControlEditable(p, false, "03"));
    EXPECT_TRUE(YKJHSummaryRejectControlEditable(p, false, "01"));
}

// The result is the position's number less one, padded to two digits: 03 gives 02 and 11 gives 10.
// 00 has nothing below it and throws, as does text that is not a number.
TEST(YKJHLifeCycle, RejectPosition) {
    EXPECT_EQ(YKJHRejectPosition("03"), "02");
    EXPECT_EQ(YKJHRejectPosition("01"), "00");
    EXPECT_EQ(YKJHRejectPosition("11"), "10");  // stays two digits
    EXPECT_THROW(YKJHRejectPosition("x1"), platform::EQELException);
    EXPECT_THROW(YKJHRejectPosition("00"), platform::EQELException);
}

}  // namespace

}  // namespace test_plan_lifecycle
