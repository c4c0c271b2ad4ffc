// 坏账收回: the bad-debt recovery screen. The user picks a customer and a
// currency, chooses one receipt and the write-offs it pays through the
// picker, divides the receipt over them in the detail grid, saves and
// audits the group. The work is the model's (TBadDebtRetractTransactor).
#pragma once

#include <memory>

#include "K8_Util_Receivables_BadDebt.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace receivables_client {

// Holds the controls and the edit state of the recovery screen and owns its model. Records travel
// both ways: ShowRecord fills the controls from one, PushRecord writes the typed fields back, and
// the model calls both through callbacks set in CustomizeFrame.
class TFrmBadDebtRetract : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmBadDebtRetract, 0x11820099);
    TFrmBadDebtRetract();
    ~TFrmBadDebtRetract() override;
    uint32_t GetDefaultSvcID() const override { return platform::receivables_jobs::RcvServiceID; }

    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    // Asks about unsaved changes when an edit is in progress; while browsing it leaves canClose
    // untouched.
    void FrameCloseQuery(bool& canClose) override;

    // Null before InitFrame and after FinalFrame. The screen keeps ownership, so the pointer must
    // not be deleted or kept past closing.
    TBadDebtRetractTransactor* Model() const { return model_.get(); }
    uint8_t EditState() const { return state_; }

    platform::TLabel LblTitle{this, "LblTitle", "坏账收回"};
    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TActionList ActionList{this, "ActionList"};
    platform::TAction ActAddNew{&ActionList, "ActAddNew", "增加"};
    platform::TAction ActModify{&ActionList, "ActModify", "修改"};
    platform::TAction ActDel{&ActionList, "ActDel", "删除"};
    platform::TAction ActCancel{&ActionList, "ActCancel", "取消"};
    platform::TAction ActChooseSKBill{&ActionList, "ActChooseSKBill", "收款单"};
    platform::TAction ActChooseBadDebt{&ActionList, "ActChooseBadDebt", "坏账"};
    platform::TAction ActSave{&ActionList, "ActSave", "保存"};
    platform::TAction ActAudit{&ActionList, "ActAudit", "审核"};
    platform::TAction ActPreView{&ActionList, "ActPreView", "预览"};
    platform::TAction ActPrint{&ActionList, "ActPrint", "打印"};
    platform::TAction ActExit{&ActionList, "ActExit", "退出"};
    platform::TAction ActRestoreCol{&ActionList, "ActRestoreCol", "恢复列宽"};

    platform::TGroupBox GbSetting{this, "GbSetting", "坏账收回设置"};
    // Members are destroyed in reverse order, so a container must be declared before the controls
    // that take its address.
    platform::TPanel PnlCondition{&GbSetting, "PnlCondition"};
    platform::TLabel LblKH{&PnlCondition, "LblKH", "客户:"};
    platform::TButtonEdit BueKH{&PnlCondition, "BueKH"};
    platform::TLabel LblHB{&PnlCondition, "LblHB", "币种:"};
    platform::TButtonEdit BueHB{&PnlCondition, "BueHB"};
    // Disabled for good in the constructor: the user reads these values but cannot type them.
    platform::TPanel PnlReceipt{&GbSetting, "PnlReceipt"};
    platform::TLabel LblBillYE{&PnlReceipt, "LblBillYE", "单据余额:"};
    // Filled by the model's OnBillBalance callback and not by ShowRecord.
    platform::TAmountEdit CurBillYE{&PnlReceipt, "CurBillYE"};
    platform::TLabel LblBillCode{&PnlReceipt, "LblBillCode", "单据编号:"};
    platform::TEdit EdtBillCode{&PnlReceipt, "EdtBillCode"};
    platform::TLabel LblBillDate{&PnlReceipt, "LblBillDate", "单据日期:"};
    platform::TDateEdit DtpBillDate{&PnlReceipt, "DtpBillDate"};
    platform::TLabel LblOccurDate{&PnlReceipt, "LblOccurDate", "收回日期:"};
    platform::TDateEdit DpeOccurDate{&PnlReceipt, "DpeOccurDate"};
    platform::TLabel LblRetractSum{&PnlReceipt, "LblRetractSum", "收回金额:"};
    // Shows the record's RemainSum and is the amount that a changed rate is multiplied by.
    platform::TAmountEdit CreRetractSum{&PnlReceipt, "CreRetractSum"};
    platform::TLabel LblBwbRetract{&PnlReceipt, "LblBwbRetract", "本位币:"};
    platform::TAmountEdit CurBwbRetract{&PnlReceipt, "CurBwbRetract"};
    platform::TPanel PnlDetail{&GbSetting, "PnlDetail"};
    platform::TLabel LblHL{&PnlDetail, "LblHL", "汇率"};
    // The one control here whose change alters another: a new rate recalculates CurBwbRetract.
    platform::TAmountEdit CueCurrHL{&PnlDetail, "CueCurrHL", 6};
    platform::TLabel LblBDReason{&PnlDetail, "LblBDReason", "收回原因:"};
    platform::TEdit EdtBDReason{&PnlDetail, "EdtBDReason"};
    platform::TGroupBox GbBadDebt{&GbSetting, "GbBadDebt", "坏账明细"};
    // The write-offs of the current record; the model receives it as its item grid, and GvRetract
    // as its main grid.
    platform::TK8GridView GvBadDebtList{&GbBadDebt, "GvBadDebtList"};
    platform::TGroupBox GbList{this, "GbList", "坏账收回列表"};
    platform::TK8GridView GvRetract{&GbList, "GvRetract"};

private:
    void ShowRecord(platform::TK8CacheItem& record);
    void PushRecord(platform::TK8CacheItem& record);
    // Takes a picked customer or currency into the current record; tableID tells which. A null row
    // is ignored.
    void TakeBaseData(uint32_t tableID, platform::TK8CacheItem* row);
    bool Browsing() const { return state_ == bdbfaDisable; }
    // Whether the current grid row is a record that has not been audited.
    bool CurrentIsOpen() const;

    // Declared after the controls, so if it is still set at destruction it goes before the grids
    // it was given.
    std::unique_ptr<TBadDebtRetractTransactor> model_;
    uint8_t state_ = bdbfaDisable;
    // True while the screen itself writes to the controls; change handlers test it to skip those
    // writes.
    bool showing_ = false;
};

}  // namespace receivables_client
