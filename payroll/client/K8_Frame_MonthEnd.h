// Month end and year end of the wage categories the user ticks (a two-page
// wizard: the categories, then the result). A category in its last period
// can only be year-ended, any other only month-ended; one category that
// does not fit stops the whole run before anything is sent.
#pragma once

#include "K8_Frame_GzBase.h"
#include "platform/screens/guideframe.h"

namespace payroll_client {

// The general ledger's service: when the instance has it, month end asks
// whether the data went to the ledger.
inline constexpr uint32_t GzLedgerServiceID = 0x11910010;

class TK8FrmMonthEnd : public platform::TGuideBaseFrame {
public:
    K8_CLASS(TK8FrmMonthEnd, 0x12420024);
    TK8FrmMonthEnd();
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;

    // Closes the ticked categories; answers success.
    bool DoFinalDeal();
    bool YearEnd() const { return yearEnd_; }

    platform::TListView LvGzLb{&TabSheet_OptExplain, "LvGzLb"};
    platform::TK8Button BtnSelectAll{&TabSheet_OptExplain, "BtnSelectAll", "全选"};
    platform::TK8Button BtnClearAll{&TabSheet_OptExplain, "BtnClearAll", "全清"};
    platform::TK8Button BtnInvert{&TabSheet_OptExplain, "BtnInvert", "反选"};

protected:
    void DoAfterNextPage(platform::TPageControl& pageControl) override;
    void CustomChgPgCtlsProp() override;

private:
    void FillGzLbList();
    bool yearEnd_ = false;
    platform::TQELCollection rows_;  // copies of the categories listed
};

// Takes the current category back to an earlier period of its current year ("反月结").
class TK8ReverseMonthEnd : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8ReverseMonthEnd, 0x12420036);
    TK8ReverseMonthEnd();
    void InitFrame() override;
    // The bounds of the target period and the category's name.
    void FillValue();
    void Act_OKExecute();

    platform::TLabel LblCurrent{this, "LblCurrent", "当前工资类别："};
    platform::TLabel LblGzLbName{this, "LblGzLbName"};
    platform::TLabel LblPeriod{this, "LblPeriod", "反月结到第几期："};
    platform::TSpinEdit PeriodSpinEdit{this, "PeriodSpinEdit"};
    platform::TK8CheckBox ChkDelete{this, "ChkDelete", "是否删除原有数据："};
    platform::TK8Button BtnOK{this, "BtnOK", "确定(&O)"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消(&C)"};

private:
    platform::TK8CacheItem* currGzLb_ = nullptr;
};

}  // namespace payroll_client
