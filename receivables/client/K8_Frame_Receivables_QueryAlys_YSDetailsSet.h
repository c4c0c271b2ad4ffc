// The condition dialog of the receivables detail ledger: customer, bill
// type, currency, receivables account, whether unaudited bills count, and
// either the customer's opening bills or a range of periods.
#pragma once

#include "K8_Util_Receivables_DetailsQuery.h"
#include "K8_Util_Receivables_QueryRefs.h"
#include "platform/analysis/fixqalys.h"

namespace receivables_client {

class TFrmYSDetailsQueryFilter : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TFrmYSDetailsQueryFilter, 0x11820199);
    TFrmYSDetailsQueryFilter();

    void CustomizeFrame() override;
    void FinalFrame() override;
    // Copies the controls into the condition, then the inherited OK; no
    // customer chosen: "请选择一个客户!", the condition unchanged.
    void K8Button_OkClick() override;

    platform::TGroupBox K8GroupBox1{&K8Panel_Client, "K8GroupBox1"};
    platform::TLabel LblKH{&K8GroupBox1, "LblKH", "客户:"};
    platform::TButtonEdit EdtKH{&K8GroupBox1, "EdtKH"};
    platform::TLabel LblBillType{&K8GroupBox1, "LblBillType", "单据类型:"};
    platform::TComboBox CbbBillType{&K8GroupBox1, "CbbBillType"};
    platform::TLabel LblHB{&K8GroupBox1, "LblHB", "币种:"};
    platform::TComboBox CbbHB{&K8GroupBox1, "CbbHB"};
    platform::TLabel LblYSKM{&K8GroupBox1, "LblYSKM", "应收科目:"};
    platform::TButtonEdit EdtYSKM{&K8GroupBox1, "EdtYSKM"};
    platform::TCheckBox CkbisAudit{&K8GroupBox1, "CkbisAudit", "包括未审核"};
    platform::TRadioButton NotIniBill{&K8GroupBox1, "NotIniBill", "非期初单据查询"};
    platform::TRadioButton IniBill{&K8GroupBox1, "IniBill", "期初单据查询"};
    platform::TLabel LblPeriod{&K8GroupBox1, "LblPeriod", "会计期:"};
    platform::TSpinEdit SpeSY{&K8GroupBox1, "SpeSY"};
    platform::TLabel LblSY{&K8GroupBox1, "LblSY", "年"};
    platform::TSpinEdit SpeSM{&K8GroupBox1, "SpeSM"};
    platform::TLabel LblSM{&K8GroupBox1, "LblSM", "月  至"};
    platform::TSpinEdit SpeEY{&K8GroupBox1, "SpeEY"};
    platform::TLabel LblEY{&K8GroupBox1, "LblEY", "年"};
    platform::TSpinEdit SpeEM{&K8GroupBox1, "SpeEM"};
    platform::TLabel LblEM{&K8GroupBox1, "LblEM", "月"};

private:
    TYSDetailsQueryAtom* Atom() const { return dynamic_cast<TYSDetailsQueryAtom*>(GetFilter()); }
    void EnablePeriods();

    TRcvRefEdit customer_;
    TRcvRefEdit account_;
};

}  // namespace receivables_client
