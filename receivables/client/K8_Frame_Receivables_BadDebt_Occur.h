// 坏账发生: the bad-debt write-off screen. The user picks a customer and a
// currency, chooses one receivables bill through the picker, states the
// amount, date and reason, saves and audits the write-off. The work is the
// model's (TBadDebtOccurTransactor); the screen holds the controls, the
// actions and the edit state the model announces.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "K8_Util_Receivables_BadDebt.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace receivables_client {

// What the write-off and recovery screens share.
// The row the user picks from the table's base data; nullptr when cancelled.
platform::TK8CacheItem* PickBaseDataRow(platform::TQELFilterParticipant& sender, uint32_t tableID);
// A customer (0x10206) or currency (0x10204) row into a bad-debt record.
void TakeCustomerOrCurrency(platform::TK8CacheItem& record, uint32_t tableID, platform::TK8CacheItem& row);
// "当前工作未保存，您确定要退出吗?": true on Yes.
bool AskLeaveUnsaved();
// Tool-bar buttons for the actions in order; nullptr stands for a separator.
void FillBadDebtToolBar(platform::TToolBar& bar, std::initializer_list<platform::TAction*> actions);
// The screen's handler of the model's state announcements and questions.
void DefineBadDebtStateHandler(platform::TQELObjFilterDefiner& definer, uint8_t& state);
// Prints or previews a bad-debt list under its title.
void PrintBadDebtList(platform::TK8GridView& grid, bool print, const std::string& title);

class TFrmBadDebtOccur : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmBadDebtOccur, 0x11820098);
    TFrmBadDebtOccur();
    ~TFrmBadDebtOccur() override;
    uint32_t GetDefaultSvcID() const override { return platform::receivables_jobs::RcvServiceID; }

    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;

    TBadDebtOccurTransactor* Model() const { return model_.get(); }
    uint8_t EditState() const { return state_; }

    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TActionList ActionList{this, "ActionList"};
    platform::TAction ActAddNew{&ActionList, "ActAddNew", "增加"};
    platform::TAction ActModify{&ActionList, "ActModify", "修改"};
    platform::TAction ActDel{&ActionList, "ActDel", "删除"};
    platform::TAction ActCancel{&ActionList, "ActCancel", "取消"};
    platform::TAction ActChoose{&ActionList, "ActChoose", "选择"};
    platform::TAction ActSave{&ActionList, "ActSave", "保存"};
    platform::TAction ActAudit{&ActionList, "ActAudit", "审核"};
    platform::TAction ActPreView{&ActionList, "ActPreView", "预览"};
    platform::TAction ActPrint{&ActionList, "ActPrint", "打印"};
    platform::TAction ActExit{&ActionList, "ActExit", "退出"};
    platform::TAction ActRestoreCol{&ActionList, "ActRestoreCol", "恢复列宽"};

    platform::TPanel PnlCondition{this, "PnlCondition"};
    platform::TLabel LblKH{&PnlCondition, "LblKH", "客户:"};
    platform::TButtonEdit BueKH{&PnlCondition, "BueKH"};
    platform::TLabel LblHB{&PnlCondition, "LblHB", "币种:"};
    platform::TButtonEdit BueHB{&PnlCondition, "BueHB"};
    platform::TLabel LblHL{&PnlCondition, "LblHL", "汇率:"};
    platform::TAmountEdit CreCurrHL{&PnlCondition, "CreCurrHL", 6};
    platform::TPanel PnlBill{this, "PnlBill"};
    platform::TLabel LblBillCode{&PnlBill, "LblBillCode", "单据编号:"};
    platform::TEdit EdtBillCode{&PnlBill, "EdtBillCode"};
    platform::TLabel LblBillDate{&PnlBill, "LblBillDate", "单据日期:"};
    platform::TDateEdit DtpBillDate{&PnlBill, "DtpBillDate"};
    platform::TLabel LblBillYE{&PnlBill, "LblBillYE", "单据余额:"};
    platform::TAmountEdit CurBillYE{&PnlBill, "CurBillYE"};
    platform::TGroupBox GbList{this, "GbList", "坏账列表"};
    platform::TK8GridView GvOccur{&GbList, "GvOccur"};
    platform::TGroupBox GbDetail{this, "GbDetail", "坏账明细"};
    platform::TLabel LblOccurDate{&GbDetail, "LblOccurDate", "坏账日期:"};
    platform::TDateEdit DpeOccurDate{&GbDetail, "DpeOccurDate"};
    platform::TLabel LblOccurSum{&GbDetail, "LblOccurSum", "坏账金额:"};
    platform::TAmountEdit CreOccurSum{&GbDetail, "CreOccurSum"};
    platform::TLabel LblBwbOccurSum{&GbDetail, "LblBwbOccurSum", "本位币:"};
    platform::TAmountEdit CreBwbOccurSum{&GbDetail, "CreBwbOccurSum"};
    platform::TLabel LblBDReason{&GbDetail, "LblBDReason", "坏账原因:"};
    platform::TEdit EdtBDReason{&GbDetail, "EdtBDReason"};

private:
    void BindControls();
    void ShowRecord(platform::TK8CacheItem& record);
    void PushRecord(platform::TK8CacheItem& record);
    void TakeBaseData(uint32_t tableID, platform::TK8CacheItem* row);
    void AmountChanged();
    bool Browsing() const { return state_ == bdbfaDisable; }
    bool CurrentIsOpen() const;

    std::unique_ptr<TBadDebtOccurTransactor> model_;
    uint8_t state_ = bdbfaDisable;
    bool showing_ = false;  // the controls are being filled from the record
};

}  // namespace receivables_client
