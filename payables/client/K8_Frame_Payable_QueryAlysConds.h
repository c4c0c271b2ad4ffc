// The condition screens of the payables ledgers, balance tables and the due
// settlement table: the period range (years from the module's start of use
// to the current year; the start-of-use year starts at its period), the
// supplier (range), the currency or the payables account (accounts of use
// category 59 only) and their check boxes, written into the condition
// object on OK.
#pragma once

#include "K8_Util_Payable_BalanceQuery.h"
#include "K8_Util_Payable_CondiRefs.h"
#include "K8_Util_Payable_DetailsQuery.h"
#include "K8_Util_Payable_DueQuery.h"
#include "platform/analysis/fixqalys.h"

namespace payables_client {

// The four period spin edits and their limits.
class TPybPeriodCondFrame : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    TPybPeriodCondFrame();
    void FinalFrame() override;

    platform::TLabel lbPeriod{&K8Panel_Client, "lbPeriod", "会计期:"};
    platform::TSpinEdit SpeSY{&K8Panel_Client, "SpeSY"};
    platform::TSpinEdit SpeSM{&K8Panel_Client, "SpeSM"};
    platform::TSpinEdit SpeEY{&K8Panel_Client, "SpeEY"};
    platform::TSpinEdit SpeEM{&K8Panel_Client, "SpeEM"};

protected:
    // Years from the start of use to the current year; months from
    // firstMonth (the start-of-use period, or 1) to 12.
    void InitPeriods(bool fromStartPeriod);
    void SetPeriods(int32_t sy, int32_t sm, int32_t ey, int32_t em);
    // The month minimum that follows a year: the start-of-use period in the
    // start-of-use year, else 1.
    void YearChanged(platform::TSpinEdit& year, platform::TSpinEdit& month);
    // Refuses with the message and the focus on the control.
    bool Refuse(const std::string& message, platform::TControl& control);
    platform::TK8UIContext& Module();

    TPybCondiRefs refs_;
};

// "查询条件设置" of the supplier detail ledger; the account ledger's shows
// the account (required) instead of the currency.
class TFrmYFDetailsQueryFilter : public TPybPeriodCondFrame {
public:
    K8_CLASS(TFrmYFDetailsQueryFilter, 0x11c20016);
    TFrmYFDetailsQueryFilter();
    int GetHelpContext() const { return 6050100; }
    void InitFrame() override;
    void CustomizeFrame() override;
    void FillCtlsValue() override;
    void K8Button_OkClick() override;

    platform::TLabel lbGYS{&K8Panel_Client, "lbGYS", "供应商:"};
    platform::TButtonEdit EdtGYS{&K8Panel_Client, "EdtGYS"};
    platform::TLabel lbHB{&K8Panel_Client, "lbHB", "币种:"};
    platform::TComboBox CbbHB{&K8Panel_Client, "CbbHB"};
    platform::TLabel lbState{&K8Panel_Client, "lbState", "单据状态:"};
    platform::TCheckBox CkbisAudit{&K8Panel_Client, "CkbisAudit", "包括未审核"};
    platform::TLabel lbKM{&K8Panel_Client, "lbKM", "应付科目:"};
    platform::TButtonEdit EdtYSKM{&K8Panel_Client, "EdtYSKM"};
    platform::TButtonEdit EdtGYSEnd{&K8Panel_Client, "EdtGYSEnd"};  // hidden, not copied

protected:
    TYFDetailsQuerySetData* Data();
    virtual bool AccountLedger() const { return false; }
};

class TFrmYFKMDetailsSet : public TFrmYFDetailsQueryFilter {
public:
    K8_CLASS(TFrmYFKMDetailsSet, 0x11c20026);
    TFrmYFKMDetailsSet();
    bool CheckCanOk() override;

protected:
    bool AccountLedger() const override { return true; }
};

// The supplier balance table's condition; the account balance table's
// shows the account (required) instead of the currency.
class TFrmQueryGYSYESet : public TPybPeriodCondFrame {
public:
    K8_CLASS(TFrmQueryGYSYESet, 0x11c20018);
    TFrmQueryGYSYESet();
    int GetHelpContext() const { return 6050300; }
    void InitFrame() override;
    void FillCtlsValue() override;
    void K8Button_OkClick() override;

    platform::TLabel lbGys{&K8Panel_Client, "lbGys", "供应商:"};
    platform::TButtonEdit beGysBegin{&K8Panel_Client, "beGysBegin"};
    platform::TLabel lbGysEnd{&K8Panel_Client, "lbGysEnd", "至  "};
    platform::TButtonEdit beGysEnd{&K8Panel_Client, "beGysEnd"};
    platform::TLabel lbHB{&K8Panel_Client, "lbHB", "币  种"};
    platform::TComboBox CbbHB{&K8Panel_Client, "CbbHB"};
    platform::TLabel lbKM{&K8Panel_Client, "lbKM", "科目: "};
    platform::TButtonEdit BeKM{&K8Panel_Client, "BeKM"};
    platform::TCheckBox cbIsShowZero{&K8Panel_Client, "cbIsShowZero", "发生额及余额全部为零的供应商不显示"};

protected:
    TGYSYEQueryFilterData* Data();
    virtual bool AccountTable() const { return false; }
};

class TFrmKMYESet : public TFrmQueryGYSYESet {
public:
    K8_CLASS(TFrmKMYESet, 0x11c20024);
    TFrmKMYESet();
    bool CheckCanOk() override;

protected:
    bool AccountTable() const override { return true; }
};

// The due settlement table's condition: supplier range, payables account,
// the cut-off date (from the first day of period 1 to the last day of the
// current period) and the two check boxes.
class TFrmPayableCollectCnd : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TFrmPayableCollectCnd, 0x11c20106);
    TFrmPayableCollectCnd();
    int GetHelpContext() const { return 6050200; }
    void InitFrame() override;
    void FinalFrame() override;
    void FillCtlsValue() override;
    bool CheckCanOk() override;

    platform::TLabel lbGys{&K8Panel_Client, "lbGys", "供应商:"};
    platform::TButtonEdit beGysBegin{&K8Panel_Client, "beGysBegin"};
    platform::TLabel lbGysEnd{&K8Panel_Client, "lbGysEnd", "至:"};
    platform::TButtonEdit beGysEnd{&K8Panel_Client, "beGysEnd"};
    platform::TLabel lbKm{&K8Panel_Client, "lbKm", "应付科目:"};
    platform::TButtonEdit beYfKm{&K8Panel_Client, "beYfKm"};
    platform::TLabel lbDate{&K8Panel_Client, "lbDate", "截至日期:"};
    platform::TDateEdit dpeDate{&K8Panel_Client, "dpeDate"};
    platform::TCheckBox cbIsViewAll{&K8Panel_Client, "cbIsViewAll", "显示到期金额为零的单据"};
    platform::TCheckBox cbIsViewAllBq{&K8Panel_Client, "cbIsViewAllBq", "显示本期到期金额为零的单据"};

    // The cut-off dates offered.
    platform::TDateTime MinDate = 0, MaxDate = 0;

private:
    void CtrlsToBuffer(TPybPayableCollectionFilterData& d);
    TPybCondiRefs refs_;
};

}  // namespace payables_client
