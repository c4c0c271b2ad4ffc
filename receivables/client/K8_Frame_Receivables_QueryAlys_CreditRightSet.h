// The condition dialog of the credit rights query: either the user's own
// conditions (customer, account, department, employee, currency, receipt
// state, unaudited bills, a date range) or the pre-warning conditions,
// which the options must have switched on.
#pragma once

#include "K8_Util_Receivables_Query.h"
#include "K8_Util_Receivables_QueryRefs.h"
#include "platform/analysis/fixqalys.h"

namespace receivables_client {

class TFrmQueryCreditRightSet : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TFrmQueryCreditRightSet, 0x11820197);
    TFrmQueryCreditRightSet();

    void CustomizeFrame() override;
    void FinalFrame() override;
    // Refuses a range ending before it starts; copies the controls.
    bool CheckCanOk() override;
    // Item 1 needs the login pre-warning switched on in the options.
    void RadioChanged();

    platform::TRadioGroup K8RadioGroup1{&K8Panel_Client, "K8RadioGroup1", "查询条件设置"};
    platform::TGroupBox K8GroupBox1{&K8Panel_Client, "K8GroupBox1"};
    platform::TLabel LblKH{&K8GroupBox1, "LblKH", "客户:"};
    platform::TButtonEdit BueKH{&K8GroupBox1, "BueKH"};
    platform::TLabel LblKM{&K8GroupBox1, "LblKM", "科目:"};
    platform::TButtonEdit BueKM{&K8GroupBox1, "BueKM"};
    platform::TLabel LblBM{&K8GroupBox1, "LblBM", "部门:"};
    platform::TButtonEdit BueBM{&K8GroupBox1, "BueBM"};
    platform::TLabel LblZY{&K8GroupBox1, "LblZY", "职员:"};
    platform::TButtonEdit BueZY{&K8GroupBox1, "BueZY"};
    platform::TLabel LblHB{&K8GroupBox1, "LblHB", "币种:"};
    platform::TComboBox CbbHB{&K8GroupBox1, "CbbHB"};
    platform::TLabel LblSKState{&K8GroupBox1, "LblSKState", "收款状态:"};
    platform::TComboBox CbbSKState{&K8GroupBox1, "CbbSKState"};
    platform::TLabel LblAudit{&K8GroupBox1, "LblAudit", "单据状态:"};
    platform::TCheckBox CkbHasNoAudit{&K8GroupBox1, "CkbHasNoAudit", "包括未审核"};
    platform::TLabel LblTime{&K8GroupBox1, "LblTime", "时间:"};
    platform::TDateEdit DpeStartTime{&K8GroupBox1, "DpeStartTime"};
    platform::TLabel LblTo{&K8GroupBox1, "LblTo", "至"};
    platform::TDateEdit DpeEndTime{&K8GroupBox1, "DpeEndTime"};

private:
    TCRQueryFilter* Filter() const { return dynamic_cast<TCRQueryFilter*>(GetFilter()); }
    void EnableCustom(bool enabled);

    TRcvRefEdit customer_, account_, dept_, staff_;
};

}  // namespace receivables_client
