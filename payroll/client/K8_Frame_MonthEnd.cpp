/*
 * Closes the current period or year for the ticked wage categories and, in a second frame, takes
 * the current category back to an earlier period. The guide frame gets its mode from the integer
 * given to CreateNotify, lists copies of the shared category rows and, after a step to the next
 * page, sends the ticked ones in a single job. Both frames renew the category information once the
 * service call has returned, the guide directly and the reversal through a filter object.
 */
#include "K8_Frame_MonthEnd.h"

#include "K8_Util_GzCommFunc.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

namespace {

constexpr const char* kResultPrefix = "执行结果:\r\n\r\n";

}  // namespace

// ---- month end and year end -----------------------------------------------------------------

TK8FrmMonthEnd::TK8FrmMonthEnd() {
    LvGzLb.CheckBoxes = true;
    LvGzLb.Columns = {{"工资类别", 240}};
    BtnSelectAll.OnClick = [this](TComponent&) {
        for (auto& item : LvGzLb.Items) item.Checked = true;
    };
    BtnClearAll.OnClick = [this](TComponent&) {
        for (auto& item : LvGzLb.Items) item.Checked = false;
    };
    BtnInvert.OnClick = [this](TComponent&) {
        for (auto& item : LvGzLb.Items) item.Checked = !item.Checked;
    };
}

void TK8FrmMonthEnd::CreateNotify(platform::TQELBase* object, int code) {
    TGuideBaseFrame::CreateNotify(object, code);
    // Zero means month end, any other code year end. CustomizeFrame, DoFinalDeal and the finish
    // texts depend on it.
    yearEnd_ = code != 0;
}

void TK8FrmMonthEnd::CustomizeFrame() {
    TGuideBaseFrame::CustomizeFrame();
    // The mode comes with the creating integer (after InitFrame).
    if (yearEnd_) {
        SetCaption("年结");
        K8Memo_OptExplain.SetText("提示信息:\r\n\r\n      年结后将不能对本年的发放数据  再进行任何修改");
        HelpContext = 8050300;
    } else {
        SetCaption("月结");
        K8Memo_OptExplain.SetText("提示信息:\r\n\r\n      月结后将不能对本月的发放数据再进行任何修改");
        HelpContext = 8050100;
    }
    FillGzLbList();
}

void TK8FrmMonthEnd::FillGzLbList() {
    LvGzLb.Clear();
    // Cleared together with the list, whose items point at the rows held here.
    rows_.Clear();
    const platform::TQELCollection* list = GetGzLbList();
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        // The list works on clones, so its item pointers do not depend on the shared category list
        // staying as it is.
        auto& row = static_cast<platform::TK8CacheItem&>(rows_.Add(list->ItemAs<platform::TK8CacheItem>(i).Clone()));
        auto& item = LvGzLb.AddItem(row.FieldByColumnID(pj::gzlbStdName).AsString() + " 当前期：" +
                                        std::to_string(GzRowInt(row, pj::gzlbGzPeriod)),
                                    {}, &row);
        // Everything starts ticked: stepping through without a change closes each listed category.
        item.Checked = true;
    }
}

void TK8FrmMonthEnd::CustomChgPgCtlsProp() {
    TGuideBaseFrame::CustomChgPgCtlsProp();
    if (IsFinishPage()) SetHintText("单击下一步自动结转");
}

// Gives true only after the job has run. A category at its last period can only be closed by year
// end, and one before it only by month end: with 12 periods, period 12 is refused for a month end
// and period 5 for a year end.
bool TK8FrmMonthEnd::DoFinalDeal() {
    std::vector<platform::TK8CacheItem*> ticked;
    for (auto& item : LvGzLb.Items)
        if (item.Checked)
            if (auto* const* row = std::any_cast<platform::TK8CacheItem*>(&item.Data)) ticked.push_back(*row);
    if (ticked.empty()) {
        platform::K8MsgHint("请选择工资类别!");
        // Back to the list so that something can be ticked. The page controls are set again by
        // hand to match the page now shown.
        K8PageControl_Guide.SetActivePageIndex(0);
        CustomChgPgCtlsProp();
        return false;
    }
    platform::IQELRequest request(pj::GzServiceID);
    // Asked only where a ledger service node is present; answering no leaves before anything is
    // sent.
    if (GetK8Context().HasSvcNode(GzLedgerServiceID) && !platform::K8MsgAsk("是否已将数据传总账？", false))
        return false;
    auto& job = request.Add<pj::TGzFinalDealJob>(yearEnd_ ? pj::jm_GzFinalDeal_YearEnd : pj::jm_GzFinalDeal_MonthEnd);
    for (platform::TK8CacheItem* row : ticked) {
        const bool lastPeriod = GzRowInt(*row, pj::gzlbGzPeriod) == GzRowInt(*row, pj::gzlbPeriodCount);
        const std::string name = row->FieldByColumnID(pj::gzlbStdName).AsString();
        if (!yearEnd_ && lastPeriod) {
            platform::K8MsgHint("工资类别[" + name + "]已经到最后一期请进行年结!");
            // One unsuitable category stops the whole batch. Since the request is executed after
            // the loop, none of the categories before it has been closed either.
            return false;
        }
        if (yearEnd_ && !lastPeriod) {
            platform::K8MsgHint("工资类别[" + name + "]还没到最后一期请进行月结!");
            return false;
        }
        // The job receives its own copy, and the row behind the list item stays in rows_.
        job.Add(row->Clone());
    }
    request.Execute();
    RefreshGzLbInfo();
    GetCurrGzLb();
    return true;
}

void TK8FrmMonthEnd::DoAfterNextPage(platform::TPageControl&) {
    // Must come before the page check: with nothing ticked it moves the guide back to the first
    // page, and then no result text may be written. A refusal that stays on the finish page is
    // shown there as failed.
    const bool ok = DoFinalDeal();
    if (!IsFinishPage()) return;
    const char* done = yearEnd_ ? "年结成功" : "月结成功";
    const char* failed = yearEnd_ ? "  年结失败" : "  月结失败";
    SetFinishStatus(std::string(kResultPrefix) + (ok ? done : failed));
    SetStepButtonsVisible(false);
}

// ---- the reversal -------------------------------------------------------------------------------

TK8ReverseMonthEnd::TK8ReverseMonthEnd() {
    SetCaption("反月结");
    // The range stays 0 to 0 until FillValue finds a category; 0 is the value on which
    // Act_OKExecute does nothing.
    PeriodSpinEdit.MinValue = 0;
    PeriodSpinEdit.MaxValue = 0;
    PeriodSpinEdit.SetValue(0);
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    BtnOK.OnClick = [this](TComponent&) { Act_OKExecute(); };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

void TK8ReverseMonthEnd::InitFrame() {
    TK8GzBaseFrame::InitFrame();
    currGzLb_ = GetCurrGzLb();
    FillValue();
}

// Limits the target to periods before the current one within the same year, and not before the
// category's start. Started in period 3 of this year and now in period 6, the range is 3 to 5. In
// a later year the lower limit is 1.
void TK8ReverseMonthEnd::FillValue() {
    if (!currGzLb_) return;
    const int year = GzRowInt(*currGzLb_, pj::gzlbGzYear), period = GzRowInt(*currGzLb_, pj::gzlbGzPeriod);
    const int startYear = GzRowInt(*currGzLb_, pj::gzlbStartYear);
    const int startPeriod = GzRowInt(*currGzLb_, pj::gzlbStartPeriod);
    if (year >= startYear) {
        PeriodSpinEdit.MaxValue = period - 1;
        PeriodSpinEdit.MinValue = year == startYear ? startPeriod : 1;
        // No earlier period is left, as in period 1 of a later year (0 < 1) or in the starting
        // period itself. The box is then fixed at 0, so a reversal does not cross into the
        // previous year.
        if (period - 1 < PeriodSpinEdit.MinValue) {
            PeriodSpinEdit.MinValue = 0;
            PeriodSpinEdit.SetValue(0);
            PeriodSpinEdit.SetEnabled(false);
        } else {
            PeriodSpinEdit.SetValue(period);
        }
    }
    LblGzLbName.SetCaption(currGzLb_->FieldByColumnID(pj::gzlbStdName).AsString());
}

void TK8ReverseMonthEnd::Act_OKExecute() {
    if (!platform::K8MsgAsk("如果您选择了删除原有数据，数据库中的数据将会删除。您确定反月结吗？")) return;
    const int target = PeriodSpinEdit.Value();
    // Catches the value of the disabled box before a request is built.
    if (target == 0) {
        platform::K8MsgHint("反月结的会计期为0，系统什么都没做!");
        return;
    }
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzReverseMonthEndJob>(pj::jm_GzReverseMonthEnd);
    job.Data.DeleteData = ChkDelete.Checked();
    job.Data.GzPeriod = target;
    job.Data.GzLbID = currGzLb_ ? GzRowInt(*currGzLb_, pj::gzlbRwID) : 0;
    request.Execute();
    // Announces the change once the service call has returned, so that category information is not
    // renewed from the state before the reversal.
    TGzRefreshGzLbInfotom refresh;
    platform::DoFilterObject(refresh, 0);
    platform::K8MsgHint(platform::Format("成功反月结到第%d期！", {target}));
    SetModalResult(platform::mrOk);
}

K8_REGISTER_FRAMES(TK8FrmMonthEnd, TK8ReverseMonthEnd);

}  // namespace payroll_client
