/*
 * Answers whether a screen may open, a step may be asked for or an amount typed, by comparing the
 * authority number and the plan's state codes with fixed values. The functions keep no state and
 * change no plan, so a caller must pass current values each time. YKJHPlanEditable is the shared
 * base of the entry rules. Refusals come back as false, except in the authority check and the
 * reject position, which raise a message.
 */
#include "K8_Util_YKJHLifeCycle.h"

#include <cstdio>
#include <initializer_list>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace treasury_client {

namespace {
// Exact demands authority equal to Min; otherwise Min is a lower bound.
struct TAuthorityRule {
    TYKJHScreen Screen;
    int Min;
    bool Exact;
    const char* Refusal;
};
// Own-level entry and review need exactly 2, so a summary unit with 3 is refused there, while the
// summary screens take 3 and 4.
const TAuthorityRule kAuthority[] = {
    {TYKJHScreen::DBEdit, 3, false, "没有此资金性质的代编用款计划权限。代编由有下级单位的汇总单位为下级编制：请以汇总单位登录。"},
    {TYKJHScreen::BJEdit, 2, true, "没有此资金性质的编制用款计划权限。用款计划由基层单位（没有下级的明细单位）编制：请以基层单位登录。"},
    {TYKJHScreen::BJFS, 2, true, "没有此资金性质的审核用款计划权限。用款计划由编制它的基层单位（没有下级的明细单位）审核：请以基层单位登录。"},
    {TYKJHScreen::SHHZ, 3, false, "没有此资金性质的审核汇总用款计划权限。此功能由有下级单位的汇总单位使用：请以汇总单位登录。"},
    {TYKJHScreen::HZSH, 3, false, "没有此资金性质的汇总审核用款计划权限。此功能由有下级单位的汇总单位使用：请以汇总单位登录。"},
    {TYKJHScreen::HZBH, 3, false, "没有此资金性质的汇总驳回用款计划权限。此功能由有下级单位的汇总单位使用：请以汇总单位登录。"},
};
// A screen without a row gets the first rule and its refusal text, so a new screen needs its own
// row.
const TAuthorityRule& RuleOf(TYKJHScreen s) {
    for (const auto& r : kAuthority)
        if (r.Screen == s) return r;
    return kAuthority[0];
}
// Compares whole strings; an empty state matches none of the codes passed here and is thus
// refused.
bool In(const std::string& v, std::initializer_list<const char*> set) {
    for (const char* s : set)
        if (v == s) return true;
    return false;
}
}  // namespace

bool YKJHScreenAllowed(TYKJHScreen screen, int authority) {
    const auto& r = RuleOf(screen);
    return r.Exact ? authority == r.Min : authority >= r.Min;
}

std::string YKJHScreenRefusal(TYKJHScreen screen) { return RuleOf(screen).Refusal; }

void CheckYKJHScreenAuthority(TYKJHScreen screen, int authority) {
    if (!YKJHScreenAllowed(screen, authority)) platform::RaiseMsgToUI(YKJHScreenRefusal(screen));
}

// onBehalf changes only the word for reporting up. ReviewPass and Approve share one word, so the
// word alone does not tell them apart.
std::string YKJHStepLogWord(TYKJHStep step, bool onBehalf) {
    switch (step) {
        case TYKJHStep::SubmitForReview: return "送审";
        case TYKJHStep::UndoSubmission: return "撤消送审";
        case TYKJHStep::ReviewPass: return "审核通过";
        case TYKJHStep::ReviewReturn: return "退回";
        case TYKJHStep::ReportUp: return onBehalf ? "代编上报" : "上报";
        case TYKJHStep::Approve: return "审核通过";
        case TYKJHStep::Reject: return "驳回";
        case TYKJHStep::SummaryPass: return "审核通过汇总单";
        case TYKJHStep::SummaryReturn: return "退回汇总单";
        case TYKJHStep::SummaryReject: return "汇总驳回汇总单";
        case TYKJHStep::HandOver: return "转核定上报";
        default: return {};
    }
}

// The review state counts only for own-level entry with the review step in use; on behalf, needFs
// has no effect.
bool YKJHPlanEditable(const TYKJHPlanState& p, bool onBehalf, bool needFs) {
    if (!In(p.JHZT, {"01", "03"})) return false;
    if (!onBehalf && needFs) return In(p.FSZT, {"01", "04"});
    return true;
}

// With review in use, an own-level plan moves by FSZT: "01" or "04" may be submitted, "02" may be
// undone, passed or returned, and "03" may be reported up.
bool YKJHStepAllowed(TYKJHStep step, const TYKJHPlanState& p, bool onBehalf, bool needFs) {
    switch (step) {
        case TYKJHStep::CreatePlans:
        case TYKJHStep::Summarize:
        case TYKJHStep::ProgressCheck:
            return true;
        case TYKJHStep::AddRows:
        case TYKJHStep::SaveReported:
            return YKJHPlanEditable(p, onBehalf, needFs);
        case TYKJHStep::DeleteRows:
            if (!YKJHPlanEditable(p, onBehalf, needFs)) return false;
            return onBehalf ? p.ZSB_BZ != "Y" : !p.SentBackBySummary();
        // Starts from the same states as deleting rows, but on behalf it looks at SJBH_BZ where
        // row deletion looks at ZSB_BZ.
        case TYKJHStep::DeletePlan:
            if (!In(p.JHZT, {"01", "03"})) return false;
            if (!onBehalf && needFs && !In(p.FSZT, {"01", "04"})) return false;
            return onBehalf ? p.SJBH_BZ != "Y" : !p.SentBackBySummary();
        case TYKJHStep::SubmitForReview:
            return !onBehalf && needFs && In(p.JHZT, {"01", "03"}) && In(p.FSZT, {"01", "04"});
        case TYKJHStep::UndoSubmission:
        case TYKJHStep::ReviewPass:
        case TYKJHStep::ReviewReturn:
            return !onBehalf && needFs && p.FSZT == "02";
        case TYKJHStep::ReportUp:
            if (!In(p.JHZT, {"01", "03"})) return false;
            if (!onBehalf && needFs) return p.FSZT == "03";
            return true;
        case TYKJHStep::SetControl:
            return p.JHZT != "02";
        case TYKJHStep::Approve:
            return p.JHZT == "04";
        case TYKJHStep::Reject:
            return p.JHZT == "04";
        case TYKJHStep::SummaryPass:
        case TYKJHStep::SummaryReturn:
            return true;
        case TYKJHStep::SummaryReject:
            return p.HZBHZT != "03";
        case TYKJHStep::HandOver:
            return p.SJBH_BZ != "Y";
        // Both conditions must hold: either JHZT "04" or FSZT "03" alone blocks the undo.
        case TYKJHStep::UndoSummary:
            return p.JHZT != "04" && p.FSZT != "03";
    }
    // Reached only by a value outside the listed steps, which is refused.
    return false;
}

// The screen fixes the onBehalf argument, and the page matters only on behalf. Screens other than
// the two entry ones always get false.
bool YKJHReportedEditable(TYKJHScreen screen, const TYKJHPlanState& p, bool needFs, bool notReportedPage) {
    if (screen == TYKJHScreen::DBEdit) return notReportedPage && YKJHPlanEditable(p, true, needFs);
    if (screen == TYKJHScreen::BJEdit) return YKJHPlanEditable(p, false, needFs);
    return false;
}

bool YKJHAuditControlEditable(const TYKJHPlanState& p, bool topNode) {
    return p.JHZT != "02" && p.SJBH_BZ != "Y" && topNode;
}

// A summary plan is judged by its own JHZT; for a unit plan only lsbhzt counts and the plan state
// is not read.
bool YKJHSummaryRejectControlEditable(const TYKJHPlanState& p, bool summary, const std::string& lsbhzt) {
    if (summary) return p.JHZT == "04";
    return lsbhzt != "03";
}

// Limits of 1 to 100 keep the result within 0 to 99, so it fits two digits: "01" gives "00" and
// "100" gives "99". Surrounding blanks are trimmed before conversion, and the range is tested only
// once that has succeeded.
std::string YKJHRejectPosition(const std::string& oldPosition) {
    int pos = 0;
    if (!platform::TryStrToInt(platform::Trim(oldPosition), pos) || pos < 1 || pos > 100)
        platform::RaiseMsgToUI("用款计划位置代码【" + oldPosition + "】不正确，不能驳回。");
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", pos - 1);
    return buf;
}

}  // namespace treasury_client
