// The payables options page (应付系统) inside the platform's options dialog:
// the month-end voucher check and the apportioning rule of the payment
// plan, kept as the payables options object in the option store (type 275,
// key "801").
#pragma once

#include <memory>

#include "K8_Util_Payable_BaseData.h"
#include "platform/data/optstore.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/sysoptions.h"

namespace payables_client {

class TAPSysOptionFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TAPSysOptionFrame, 0x11c20022);
    TAPSysOptionFrame();
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    void HandleAtom(platform::TQELFilterEvent& e, platform::TSysOptFilterAtom& atom);
    void SaveSysOption();
    void DataChanged();
    bool Changed() const { return changed_; }
    const payables_jobs::TPayableSystemInfo* Options() const { return options_.get(); }

    platform::TPageControl pcOptions{this, "pcOptions"};
    platform::TTabSheet tsOptions{&pcOptions, "tsOptions", "选项"};
    platform::TCheckBox cbMonthEndCheck{&tsOptions, "cbMonthEndCheck", "应付月结检查应付款单、付款单是否生成凭证"};
    platform::TLabel lbApportion{&tsOptions, "lbApportion", "应付款计划分摊方式："};
    platform::TComboBox cbApportion{&tsOptions, "cbApportion"};

private:
    std::unique_ptr<payables_jobs::TPayableSystemInfo> options_;
    platform::TQELAppOptInfoItem item_;
    bool changed_ = false;
    bool filling_ = false;
};

}  // namespace payables_client
