/*
 * Runs the stock service's period jobs from three screens, each sending a record and reading the
 * answer back from the same record. Activation tests the year rule on opening; the check, the
 * close and the re-audit get it through SetYJAction, which marks the record kcyjRefused. In the
 * month-end wizard check_ carries the outcome of the check to the choice of page, and finishing
 * sends a record of its own. The re-audit keeps its state in rec_ and posts itself one message per
 * day until the last day, an error or a cancel.
 */
#include "K8JXC_Frame_KCPeriod.h"

#include <cmath>

#include "K8_Util_JXCUI.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace stock_client {

using namespace platform::stock_jobs;

K8_REGISTER_FRAMES(TActivateSystemFrm, TK8JXCKCYJFrame, TK8JXCKCRePostFrame);

namespace {
// The period calls: request mode 0, no instance, the record answered in place.
template <class R>
void SendKCCall(R& rec) {
    platform::SimpleCall(rec, 0, StockServiceID, {}, {0, 1});
}
// Month and day without leading zeros: 3月5日.
std::string DayText(platform::TDateTime day) { return platform::FormatDateTime("m\"月\"d\"日\"", day); }
// Both end days count: from the 1st to the 31st is 30 + 1 = 31, and a single day gives 1. Dates
// are floating-point day numbers, so the result is rounded rather than truncated.
int DayCount(platform::TDateTime from, platform::TDateTime to) { return int(std::lround(to - from + 1)); }
}  // namespace

// The action, the login year and an empty message when the login year is
// the module's; else the refusal.
static void SetYJAction(const platform::TK8UIContext& ctx, TK8SCRcrd_KCYJ& rec, uint8_t action,
                        const char* refusal) {
    if (KCYearRuleHolds(ctx)) {
        rec.Action = action;
        rec.Year = ctx.GetCurrYear();
        rec.Msg.clear();
    } else {
        rec.Action = kcyjRefused;
        rec.Msg = refusal;
    }
}

platform::TK8UIContext& KCPeriodContext(const platform::TK8ClientBaseFrame& frame) {
    return frame.GetK8Context().GetSvcContext(StockServiceID);
}

bool KCYearRuleHolds(const platform::TK8UIContext& ctx) { return ctx.GetCurrYear() == ctx.GetModuleYear(); }

// ---- start of use -------------------------------------------------------------------------

TActivateSystemFrm::TActivateSystemFrm() {
    SetBounds(0, 0, 450, 330);
    lbInstruction.SetCaption("    初始工作完成后,可以正式启用本系统。\r    启用后,系统才能开始正常使用。");
    ggProcess.SetPosition(0);
    btnOk.OnClick = [this](platform::TComponent&) { btnOkClick(); };
    btnClose.OnClick = [this](platform::TComponent&) { btnCloseClick(); };
}

void TActivateSystemFrm::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("系统启用");
    platform::TK8UIContext& ctx = KCPeriodContext(*this);
    if (!KCYearRuleHolds(ctx)) {
        platform::K8MsgHint("当前登陆时间不能进行系统启用操作!\r\n请以" + std::to_string(ctx.GetModuleYear()) +
                            "年内日期登陆.");
        btnOk.SetEnabled(false);
        throw platform::EAbort();
    }
    TK8SCRcrd_KCQY query;
    query.Action = 1;
    query.Year = ctx.GetCurrYear();
    SendKCCall(query);
    if (query.InUse) {
        platform::K8MsgHint("当前系统已经启用!");
        throw platform::EAbort();
    }
}

void TActivateSystemFrm::btnOkClick() {
    platform::TK8UIContext& ctx = KCPeriodContext(*this);
    TK8SCRcrd_KCQY start;
    start.Action = 2;
    start.Year = ctx.GetCurrYear();
    start.Period = ctx.GetCurrPeriod();
    start.Start = 1;
    SendKCCall(start);
    // Reached only if the call did not throw; a start that throws leaves the context's status
    // alone and btnOk enabled.
    ctx.SetSvcNewStatus(true);
    lbProcess.SetCaption("启用成功");
    ggProcess.SetPosition(100);
    btnOk.SetEnabled(false);
}

void TActivateSystemFrm::btnCloseClick() {
    SetModalResult(platform::mrCancel);
    CloseParentForm();
}

// ---- month end ----------------------------------------------------------------------------

TK8JXCKCYJFrame::TK8JXCKCYJFrame() {
    K8Memo_OptExplain.SetLines({"    库存模块月结将执行以下几步处理:", "",
                                "        1. 检查是否所有的调拨单据已经生成出入库单", "",
                                "        2. 检查所有的入库单据是否已经确认", "",
                                "        3. 检查所有的出库单据是否已经确认", "",
                                "        4. 检查是否所有需要盘点的仓库已经完成盘点,且已经生成盘盈盘亏单", "",
                                "        5. 结转本月数据,将当前期间调整到下期", "",
                                "    注意: 月结后,前月数据将不再允许增加或修改"});
    K8Memo_ZYWZ.SetAlign(platform::alClient);
    K8Memo_ZYWZ.ReadOnly = true;
    K8Memo_ZYWZ.SetVisible(false);
    K8Memo_ZYWZ.SetLines({"    系统月结将执行以下几步处理:", "", "        1. 检查所有的入库单据是否已经确认", "",
                          "        2. 检查所有的出库单据是否已经确认", "",
                          "        3. 检查是否所有需要盘点的部门已经完成盘点,且已经生成盘盈盘亏单", "",
                          "        4. 结转本月数据,将当前期间调整到下期", "",
                          "    注意: 月结后,前月数据将不再允许增加或修改"});
    K8Memo_FinishStatus.SetLines(
        {"    库存模块月结检查完毕", "", "    各项数据符合月结条件", "", "    请点击【完成】按钮执行月结"});
    edtErrReport.SetAlign(platform::alClient);
    edtErrReport.ReadOnly = true;
    actnRePost.SetShortCut("Ctrl+Alt+R");
    actnRePost.OnExecute = [this](platform::TComponent&) { DoRePost(); };
    actnUnPost.SetShortCut("Ctrl+Alt+U");
    actnUnPost.OnExecute = [this](platform::TComponent&) { DoUnPost(); };
    // Stands for a check not yet completed; while it does, AdjPgCtlNewPageIndex holds the wizard
    // on its first page.
    check_.Action = kcyjCheck;
}

void TK8JXCKCYJFrame::InitFrame() {
    platform::TGuideBaseFrame::InitFrame();
    trade_common_client::TJXCKCZYWZAtom atom;
    platform::DoFilterObject(atom, 0, 0);
    zywz_ = atom.ZYWZ;
    SetCaption(zywz_ ? "月末结账" : "库存月结");
    K8Memo_ZYWZ.SetVisible(zywz_);
    K8Memo_OptExplain.SetVisible(!zywz_);
}

void TK8JXCKCYJFrame::InitYJRcrd(TK8SCRcrd_KCYJ& rec, uint8_t action) {
    platform::TK8UIContext& ctx = KCPeriodContext(*this);
    rec.Period = ctx.GetCurrPeriod();
    rec.UserName = ctx.GetCurrUser();
    SetYJAction(ctx, rec, action, "登陆所选的年度与账套的当前年度不同时，\r\n不允许使用月结操作");
}

// Reduces the check to two outcomes: kcyjRefused, set by the year rule or by the service, and
// kcyjClose for every other answer. An answer of 3 passes too, but its message is shown first. A
// call that throws skips this step, so kcyjClose is not set and the wizard gets no leave to go on.
void TK8JXCKCYJFrame::CheckForYJ() {
    check_ = {};
    InitYJRcrd(check_, kcyjCheck);
    if (check_.Action == kcyjCheck) SendKCCall(check_);
    if (check_.Action != kcyjRefused) {
        if (check_.Action == 3) platform::K8MsgHint(check_.Msg);
        check_.Action = kcyjClose;
    }
    edtErrReport.SetText(check_.Msg);
}

void TK8JXCKCYJFrame::DoBeforeNextPage(platform::TPageControl& pc, bool& allowed) {
    platform::TGuideBaseFrame::DoBeforeNextPage(pc, allowed);
    if (pc.ActivePageIndex() != 0) {
        allowed = false;
        return;
    }
    CheckForYJ();
}

// Index 1 is the page for a refused check. Next from page 0 proposes 1: kcyjClose turns that into
// 2, kcyjCheck into 0, and kcyjRefused lets 1 stand, where CustomChgPgCtlsProp disables Next.
// Going back from 2 also proposes 1 and is sent on to 0, so a passed check never shows the error
// report.
void TK8JXCKCYJFrame::AdjPgCtlNewPageIndex(int& newPageIndex) {
    const int current = K8PageControl_Guide.ActivePageIndex();
    if (current == 0 && newPageIndex == 1) {
        if (check_.Action == kcyjClose)
            newPageIndex = 2;
        else if (check_.Action == kcyjCheck)
            newPageIndex = 0;
    } else if (current == 2 && newPageIndex == 1) {
        newPageIndex = 0;
    }
}

void TK8JXCKCYJFrame::CustomChgPgCtlsProp() {
    platform::TGuideBaseFrame::CustomChgPgCtlsProp();
    Button_Next.SetEnabled(K8PageControl_Guide.ActivePageIndex() != 1);
}

void TK8JXCKCYJFrame::DoFinish(platform::TPageControl&, bool&) {
    TK8SCRcrd_KCYJ rec;
    InitYJRcrd(rec, kcyjClose);
    if (rec.Action == kcyjRefused) platform::RaiseMsgToUI(rec.Msg);
    SendKCCall(rec);
    platform::TK8UIContext& ctx = KCPeriodContext(*this);
    // rec.Period is read after the call, so the context takes the period in the answered record,
    // not necessarily the one InitYJRcrd filled in.
    ctx.SetNewPeriod(ctx.GetModuleYear(), rec.Period);
    platform::K8MsgHint("月结完成。\r\n请通知正在使用该模块的用户重新登陆系统！");
}

void TK8JXCKCYJFrame::DoRePost() { platform::GetFrameMgr().ShowModalFrame(this, TK8JXCKCRePostFrame::K8ClassID, nullptr, 1); }

void TK8JXCKCYJFrame::DoUnPost() {
    platform::TK8UIContext& ctx = KCPeriodContext(*this);
    if (!KCYearRuleHolds(ctx)) return;
    TK8SCRcrd_KCYJ rec;
    rec.Action = kcyjUnPost;
    rec.Year = ctx.GetCurrYear();
    rec.Period = ctx.GetCurrPeriod();
    rec.UserName = ctx.GetCurrUser();
    SendKCCall(rec);
}

// ---- re-audit -----------------------------------------------------------------------------

TK8JXCKCRePostFrame::TK8JXCKCRePostFrame() {
    K8Memo_OptExplain.SetLines({"    库存模块重新确认执行以下几步处理:", "",
                                "        1. 取消本期全部出入库单的确认，将各项库存余额置为期初时数值", "",
                                "        2. 按照各类出入库单的日期逐一重新确认", "", "    注意: ", "",
                                "        执行此过程中禁止业务单据的录入，否则可能造成数据错误", "",
                                "        视出入库业务量大小，该过程需要消耗一段时间，请耐心等待"});
    prgbr.Step = 1;
    // The frame posts this message to itself for each day, so control returns to the message loop
    // between days and clicks and repaints get through.
    SetFrameMessageHandler(WM_KCREPOST, [this](platform::TFrameMessage&) { MsgDoKCRePost(); });
}

void TK8JXCKCRePostFrame::SetCtlsEvent(bool clear) {
    platform::TGuideBaseFrame::SetCtlsEvent(clear);
    if (!clear) Button_Cancel.OnClick = [this](platform::TComponent&) { DoCancel(); };
}

void TK8JXCKCRePostFrame::DoCancel() {
    if (K8PageControl_Guide.ActivePage() == &TabSheet_RePostProgress) {
        if (!platform::K8MsgAsk("您确定要取消吗？", false)) return;
        // Set before closing because a step may still be queued; MsgDoKCRePost then returns
        // without sending another day.
        cancelled_ = true;
    }
    CloseParentForm(false);
}

void TK8JXCKCRePostFrame::DoAfterNextPage(platform::TPageControl& pc) {
    platform::TGuideBaseFrame::DoAfterNextPage(pc);
    if (pc.ActivePage() == &TabSheet_RePostProgress) PostRePostMsg(true);
}

void TK8JXCKCRePostFrame::AdjPgCtlNewPageIndex(int& newPageIndex) {
    platform::TGuideBaseFrame::AdjPgCtlNewPageIndex(newPageIndex);
    // Going back skips the progress page and ends at the explanation; the next arrival at the
    // progress page starts a new run from the first day.
    if (IsFinishPage() && newPageIndex == 1) newPageIndex = 0;
}

void TK8JXCKCRePostFrame::CustomChgPgCtlsProp() {
    platform::TGuideBaseFrame::CustomChgPgCtlsProp();
    const bool running = K8PageControl_Guide.ActivePage() == &TabSheet_RePostProgress;
    if (running) Button_Pre.SetEnabled(false);
    Button_Next.SetEnabled(!running);
}

void TK8JXCKCRePostFrame::InitYJRcrd() {
    rec_ = {};
    platform::TK8UIContext& ctx = KCPeriodContext(*this);
    rec_.Period = ctx.GetCurrPeriod();
    rec_.UserName = ctx.GetCurrUser();
    firstDay_ = lastDay_ = 0;
    bool ranged = false;
    // A thrown error and an unusable range end in the same refusal, since ranged stays false
    // unless both dates are positive and in order.
    try {
        std::tie(firstDay_, lastDay_) = ctx.DateRangeOfPeriod(ctx.GetModuleYear(), rec_.Period);
        ranged = firstDay_ > 0 && lastDay_ >= firstDay_;
    } catch (const platform::EQELException&) {
    }
    if (!ranged) {
        firstDay_ = lastDay_ = 0;
        rec_.Action = kcyjRefused;
        rec_.Msg = "当前期间的日期范围无效，\r\n无法使用该功能";
        return;
    }
    rec_.Day = firstDay_;
    SetYJAction(ctx, rec_, kcyjRePost, "登陆所选的年度与账套的当前年度不同时，\r\n无法使用该功能");
}

// With first set, prepares a new run: an earlier cancel is cleared and the bar's maximum becomes
// the number of days, 31 for a period from the 1st to the 31st. A refused record is posted as
// well, so its error is reported by the same step that handles a failed day.
void TK8JXCKCRePostFrame::PostRePostMsg(bool first) {
    if (first) {
        cancelled_ = false;
        InitYJRcrd();
        prgbr.Min = 0;
        prgbr.SetPosition(0);
        prgbr.Max = rec_.Action == kcyjRefused ? 0 : DayCount(firstDay_, lastDay_);
        startTime_ = platform::Now();
        lbStartTime.SetCaption("开始时间: " + platform::TimeToStr(startTime_));
    }
    PostFrameMessage(WM_KCREPOST, 0, 0);
}

void TK8JXCKCRePostFrame::MsgDoKCRePost() {
    // A message posted earlier can arrive after a cancel or after the finish page is reached, and
    // must not send another day.
    if (cancelled_ || IsFinishPage()) return;
    switch (rec_.Action) {
        case kcyjRefused:
            DoRePostError();
            return;
        case kcyjRePost:
            DoRePost();
            // DoRePost may have changed Action, so it is tested again. In a period from 1 to 3
            // March, days 1 and 2 each post a further message and day 3 finishes, provided the
            // answer leaves Day as sent.
            if (rec_.Action == kcyjRefused) {
                DoRePostError();
            } else if (rec_.Day >= lastDay_) {
                DoRePostFinished();
            } else if (!cancelled_) {
                rec_.Day += 1;
                PostRePostMsg(false);
            }
            return;
        default:
            platform::RaiseMsgToUI("MsgDoKCRePost: 不支持的操作");
    }
}

void TK8JXCKCRePostFrame::DoRePost() {
    if (rec_.Action != kcyjRePost) return;
    const std::string day = DayText(rec_.Day);
    lbProgress.SetCaption(rec_.Day <= firstDay_ ? "正在清空库存余额，及审核" + day + "的出入库单"
                                                : "正在审核" + day + "的出入库单");
    lbTimeUsed.SetCaption("已经使用时间: " + platform::TimeToStr(platform::Now() - startTime_));
    prgbr.SetPosition(DayCount(firstDay_, rec_.Day));
    // The call below holds up the message loop, so pending repaints and a click on Cancel are
    // handled first. A cancel taken here does not stop this day's call, only the posting of the
    // next day.
    platform::ProcessMessages();
    try {
        SendKCCall(rec_);
    } catch (const platform::EQELException& e) {
        // Turning the exception into a refusal gives MsgDoKCRePost one kind of failure to handle,
        // whether the service refused or the call threw.
        rec_.Action = kcyjRefused;
        rec_.Msg = e.what();
    }
}

void TK8JXCKCRePostFrame::DoRePostError() {
    // The text is set before GoNext leads to the finish page. MsgDoKCRePost advances Day only
    // after a day without refusal, so it still names the failing one.
    SetFinishStatus("出入库单处理到" + DayText(rec_.Day) + "出现错误:\r\n" + rec_.Msg);
    GoNext();
}

void TK8JXCKCRePostFrame::DoRePostFinished() {
    SetFinishStatus("出入库单重新审核完成\r\n" + platform::TimeToStr(startTime_) + "开始，耗时" +
                    platform::TimeToStr(platform::Now() - startTime_));
    GoNext();
}

}  // namespace stock_client
