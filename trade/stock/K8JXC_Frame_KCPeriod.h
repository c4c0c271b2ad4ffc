// The inventory module's calendar: start of use (系统启用), the month-end
// wizard (check, then close and move to the next period) and the re-audit
// wizard, which has the service re-audit the period's stock bills one day
// per posted step so that progress shows and Cancel can stop the run.
#pragma once

#include "platform/jobs/stock_jobs.h"
#include "platform/screens/frames.h"
#include "platform/screens/guideframe.h"

namespace platform {
class TK8UIContext;
}

namespace stock_client {

// The inventory module's context (its period and start of use) and whether
// the login year is the module's year: none of the period screens works in
// another year.
platform::TK8UIContext& KCPeriodContext(const platform::TK8ClientBaseFrame& frame);
bool KCYearRuleHolds(const platform::TK8UIContext& ctx);

class TActivateSystemFrm : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TActivateSystemFrm, 0x12120090);
    TActivateSystemFrm();
    void InitFrame() override;
    void btnOkClick();
    void btnCloseClick();

    platform::TPanel imgPicture{this, "imgPicture"};
    platform::TLabel lbTitle{this, "lbTitle", "系统启用"};
    platform::TLabel lbInstruction{this, "lbInstruction"};
    platform::TProgressBar ggProcess{this, "ggProcess"};
    platform::TLabel lbProcess{this, "lbProcess", "正在启用......"};
    platform::TButton Button_Help{this, "Button_Help", "帮助(&H)"};
    platform::TButton btnOk{this, "btnOk", "确定(&O)"};
    platform::TButton btnClose{this, "btnClose", "关闭(&C)"};
};

class TK8JXCKCYJFrame : public platform::TGuideBaseFrame {
public:
    K8_CLASS(TK8JXCKCYJFrame, 0x12120064);
    TK8JXCKCYJFrame();
    void InitFrame() override;

    platform::TMemo K8Memo_ZYWZ{&TabSheet_OptExplain, "K8Memo_ZYWZ"};
    platform::TTabSheet K8TabSheet1{&K8PageControl_Guide, "K8TabSheet1", "错误报告"};
    platform::TMemo edtErrReport{&K8TabSheet1, "edtErrReport"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction actnRePost{&Actions, "actnRePost", "重新记帐"};
    platform::TAction actnUnPost{&Actions, "actnUnPost", "反记账"};

    bool ZYWZ() const { return zywz_; }
    const platform::stock_jobs::TK8SCRcrd_KCYJ& CheckRecord() const { return check_; }

    // Fills rec for action: the period and user always; the action, the
    // login year and an empty message when the year rule holds, else the
    // refusal.
    void InitYJRcrd(platform::stock_jobs::TK8SCRcrd_KCYJ& rec, uint8_t action);
    void CheckForYJ();

protected:
    void DoBeforeNextPage(platform::TPageControl& pc, bool& allowed) override;
    void DoFinish(platform::TPageControl& pc, bool& finished) override;
    void AdjPgCtlNewPageIndex(int& newPageIndex) override;
    void CustomChgPgCtlsProp() override;

private:
    void DoRePost();
    void DoUnPost();
    platform::stock_jobs::TK8SCRcrd_KCYJ check_;
    bool zywz_ = false;
};

class TK8JXCKCRePostFrame : public platform::TGuideBaseFrame {
public:
    K8_CLASS(TK8JXCKCRePostFrame, 0x12120066);
    static constexpr uint32_t WM_KCREPOST = 0x800A;
    TK8JXCKCRePostFrame();

    platform::TTabSheet TabSheet_RePostProgress{&K8PageControl_Guide, "TabSheet_RePostProgress", "重新确认"};
    platform::TLabel lbProgress{&TabSheet_RePostProgress, "lbProgress", "进度提示"};
    platform::TProgressBar prgbr{&TabSheet_RePostProgress, "prgbr"};
    platform::TLabel lbStartTime{&TabSheet_RePostProgress, "lbStartTime", "开始时间"};
    platform::TLabel lbTimeUsed{&TabSheet_RePostProgress, "lbTimeUsed", "已经使用时间"};

    const platform::stock_jobs::TK8SCRcrd_KCYJ& DayRecord() const { return rec_; }
    // The step (message 0x800A): runs the record's day and posts the next.
    void MsgDoKCRePost();
    void DoCancel();

protected:
    void SetCtlsEvent(bool clear) override;
    void DoAfterNextPage(platform::TPageControl& pc) override;
    void AdjPgCtlNewPageIndex(int& newPageIndex) override;
    void CustomChgPgCtlsProp() override;

private:
    void InitYJRcrd();
    void PostRePostMsg(bool first);
    void DoRePost();
    void DoRePostError();
    void DoRePostFinished();
    platform::stock_jobs::TK8SCRcrd_KCYJ rec_;
    platform::TDateTime firstDay_ = 0, lastDay_ = 0, startTime_ = 0;
    bool cancelled_ = false;  // Cancel answered yes: no further day
};

}  // namespace stock_client
