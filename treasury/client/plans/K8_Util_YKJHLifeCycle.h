// The rules the spending-plan screens share: who may open which screen, which
// state change may be asked for in which plan state (with its operation-log
// word), where a rejected plan goes back to and which amounts may be edited.
#pragma once

#include <string>

namespace treasury_client {

// The plan screens.
enum class TYKJHScreen {
    DBEdit,     // entry on behalf of units
    BJEdit,     // own-level entry
    BJFS,       // own-level review
    SHHZ,       // audit and summary of unit plans
    HZSH,       // summary audit
    HZBH,       // summary reject
};

// Organisation authority for a fund nature: 1 none, 2 entry, 3 summary, 4 top unit.
bool YKJHScreenAllowed(TYKJHScreen screen, int authority);
// The refusal of a screen ("没有此资金性质的代编用款计划权限。" ...).
std::string YKJHScreenRefusal(TYKJHScreen screen);
// Raises the screen's refusal unless the authority allows it.
void CheckYKJHScreenAuthority(TYKJHScreen screen, int authority);

// The plan fields the rules read.
struct TYKJHPlanState {
    std::string JHZT;     // "01".."05"
    std::string FSZT;     // "01".."04"
    std::string ZT1;      // "01" by control amounts, "02" unconditional
    std::string SJBH_BZ;  // "Y": rejected by the superior's summary
    std::string ZSB_BZ;   // "Y": reported into the formal version
    std::string HZBHZT;   // "03" with JHZT "03": sent back by a summary reject
    std::string ZKZS_BZ;  // "Y": control amounts set
    bool SentBackBySummary() const { return HZBHZT == "03" && JHZT == "03"; }
};

// The state changes a screen asks the service for.
enum class TYKJHStep {
    CreatePlans, AddRows, SaveReported, DeleteRows, DeletePlan, SubmitForReview, UndoSubmission, ReviewPass,
    ReviewReturn, ReportUp, SetControl, Approve, Reject, Summarize, SummaryPass, SummaryReturn, SummaryReject,
    HandOver, UndoSummary, ProgressCheck,
};

// The operation-log word of a step ("" for steps that are not logged).
std::string YKJHStepLogWord(TYKJHStep step, bool onBehalf = false);

// Whether the plan's state lets a screen ask for the step. onBehalf: the
// entry-on-behalf screen; needFs: the review step is in use. Checks on the
// amounts (zero totals, annual budget, reported = control) are the grid
// logic's and are made by the screens afterwards.
bool YKJHStepAllowed(TYKJHStep step, const TYKJHPlanState& plan, bool onBehalf, bool needFs);

// Whether reported amounts may be typed: entry screens only, plan state
// "01"/"03" (own level with the review step also review state "01"/"04");
// on behalf only on the page of plans not yet reported.
bool YKJHPlanEditable(const TYKJHPlanState& plan, bool onBehalf, bool needFs);
bool YKJHReportedEditable(TYKJHScreen screen, const TYKJHPlanState& plan, bool needFs, bool notReportedPage);
// Whether control amounts may be typed on the audit screen (topNode: the
// selected tree node is a top-level node).
bool YKJHAuditControlEditable(const TYKJHPlanState& plan, bool topNode);
// ... and on the summary reject screen (summary: a summary plan; lsbhzt: the
// temporary reject state of the unit plan's summary).
bool YKJHSummaryRejectControlEditable(const TYKJHPlanState& plan, bool summary, const std::string& lsbhzt);

// The position a rejected plan goes back to: one less than the old two-digit
// position, written with two digits ("03" -> "02"). Raises on a position that
// is not a number above 0.
std::string YKJHRejectPosition(const std::string& oldPosition);

}  // namespace treasury_client
