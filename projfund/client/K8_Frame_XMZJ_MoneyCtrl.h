// The money-control settings of one project: per kind of limit whether it
// applies, whether exceeding it only warns, and by what percentage it may
// be exceeded. Opened modally with a TXMZJMoneyCtrlFilter.
#pragma once

#include "K8_Util_XMZJ_Filter.h"
#include "K8_Util_XMZJ_UI.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace projfund_client {

class TK8MoneyCtrlFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8MoneyCtrlFrame, 0x12590065);
    TK8MoneyCtrlFrame();
    ~TK8MoneyCtrlFrame() override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CustomizeFrame() override;
    void FilterMoneyCtrl(platform::TQELFilterEvent& e, projfund_jobs::TXMZJMoneyCtrlFilter& filter);

    platform::TTabSet Tabs{this, "tsKinds"};
    platform::TCheckBox InCtrlCheck{this, "cbInCtrl", "进行控制"};
    platform::TCheckBox OnlyHintCheck{this, "cbOnlyHint", "仅提示"};
    platform::TLabel RatioLabel{this, "lbRatio", "超出比例(%)"};
    platform::TAmountEdit RatioEdit{this, "edRatio", 2};
    platform::TButton OKButton{this, "btOK", "确定(&O)"};
    platform::TButton CancelButton{this, "btCancel", "取消(&C)"};

    bool Modified() const { return modified_; }
    const projfund_jobs::TMoneyCtrl& Setting(int kind) const { return settings_[kind]; }

private:
    void ShowSetting(int tab);
    void ControlChanged();
    projfund_jobs::TXMZJMoneyCtrlFilter* filter_ = nullptr;
    projfund_jobs::TMoneyCtrl settings_[3];
    bool showing_ = false;
    bool modified_ = false;
    bool unreadable_ = false;  // the stored value could not be read: OK writes the shown one
};

}  // namespace projfund_client
