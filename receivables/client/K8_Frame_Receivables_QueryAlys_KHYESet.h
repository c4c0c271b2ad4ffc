// The condition dialog of the customer balance table: the period range, the
// customer code range, the currency, whether customers without movement
// and balance are shown and whether unaudited bills count (the two boxes
// only for all currencies).
#pragma once

#include "K8_Util_Receivables_KHYEQuery.h"
#include "K8_Util_Receivables_QueryRefs.h"
#include "platform/analysis/fixqalys.h"

namespace receivables_client {

class TFrmQueryKHYESet : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TFrmQueryKHYESet, 0x11820198);
    TFrmQueryKHYESet();

    void CustomizeFrame() override;
    void FinalFrame() override;
    void K8Button_OkClick() override;
    // The boxes follow the currency: enabled for "(所有币别)" only.
    void CurrencyChanged();
    // The account's currency is chosen and the boxes disabled; no account:
    // all currencies, boxes enabled.
    void AccountChanged();

    platform::TGroupBox K8GroupBox1{&K8Panel_Client, "K8GroupBox1"};
    platform::TLabel LblPeriod{&K8GroupBox1, "LblPeriod", "会计期:"};
    platform::TSpinEdit SpeSY{&K8GroupBox1, "SpeSY"};
    platform::TLabel LblSY{&K8GroupBox1, "LblSY", "年"};
    platform::TSpinEdit SpeSM{&K8GroupBox1, "SpeSM"};
    platform::TLabel LblSM{&K8GroupBox1, "LblSM", "月  至"};
    platform::TSpinEdit SpeEY{&K8GroupBox1, "SpeEY"};
    platform::TLabel LblEY{&K8GroupBox1, "LblEY", "年"};
    platform::TSpinEdit SpeEM{&K8GroupBox1, "SpeEM"};
    platform::TLabel LblEM{&K8GroupBox1, "LblEM", "月"};
    platform::TLabel LblKH{&K8GroupBox1, "LblKH", "客户:"};
    platform::TButtonEdit beKHBegin{&K8GroupBox1, "beKHBegin"};
    platform::TLabel LblKHEnd{&K8GroupBox1, "LblKHEnd", "至"};
    platform::TButtonEdit beKHEnd{&K8GroupBox1, "beKHEnd"};
    platform::TLabel LblHB{&K8GroupBox1, "LblHB", "币种:"};
    platform::TComboBox CbbHB{&K8GroupBox1, "CbbHB"};
    platform::TCheckBox IsShowZero{&K8GroupBox1, "IsShowZero", "显示发生额和余额都为0的客户余额信息"};
    platform::TCheckBox ShowNotAudit{&K8GroupBox1, "ShowNotAudit", "包括未审核客户余额信息"};
    platform::TLabel LblKM{&K8GroupBox1, "LblKM", "科目:"};
    platform::TButtonEdit BueKM{&K8GroupBox1, "BueKM"};

private:
    TKHYEQueryFilter* Filter() const { return dynamic_cast<TKHYEQueryFilter*>(GetFilter()); }
    void EnableBoxes(bool enabled);

    TRcvRefEdit first_, last_, account_;
};

}  // namespace receivables_client
