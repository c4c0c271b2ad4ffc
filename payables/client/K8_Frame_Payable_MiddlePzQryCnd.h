// The middle-voucher condition of the payables module, hosted by the
// voucher client: creation mode, amount range, voucher dates (kept in the
// current period) and transfer state.
#pragma once

#include "K8_Util_Payable_QueryAnalyzeData.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/controls.h"

namespace payables_client {

inline constexpr platform::ClassID cls_FrmPybMiddlePzQryCnd = 0x11c20104;

class TFrmPybMiddlePzQryCnd : public platform::TConditionFrame {
public:
    K8_CLASS(TFrmPybMiddlePzQryCnd, cls_FrmPybMiddlePzQryCnd);
    TFrmPybMiddlePzQryCnd();
    void InitFrame() override;
    void Initialize(platform::TQELBase* object) override;
    void Display() override;
    bool Finish() override;

    platform::TLabel lbMode{this, "lbMode", "生成方式(&S):"};
    platform::TComboBox cbMode{this, "cbMode"};
    platform::TLabel lbMoneyFrom{this, "lbMoneyFrom", "金额起(&J):"};
    platform::TAmountEdit edMoneyFrom{this, "edMoneyFrom"};
    platform::TLabel lbMoneyTo{this, "lbMoneyTo", "至(&Z):"};
    platform::TAmountEdit edMoneyTo{this, "edMoneyTo"};
    platform::TLabel lbDateFrom{this, "lbDateFrom", "日期起(&J):"};
    platform::TDateEdit deDateFrom{this, "deDateFrom"};
    platform::TLabel lbDateTo{this, "lbDateTo", "至(&E):"};
    platform::TDateEdit deDateTo{this, "deDateTo"};
    platform::TGroupBox gbState{this, "gbState"};
    platform::TRadioButton rbSent{&gbState, "rbSent", "已传递"};
    platform::TRadioButton rbNotSent{&gbState, "rbNotSent", "未传递"};
    platform::TRadioButton rbAll{&gbState, "rbAll", "全部"};

    // The first and last day the date pickers allow (the current period).
    platform::TDateTime MinDate = 0, MaxDate = 0;

private:
    void KeepInPeriod(platform::TDateEdit& edit) const;
    payables_jobs::TPybMiddlePzQueryCondition* condition_ = nullptr;
};

}  // namespace payables_client
