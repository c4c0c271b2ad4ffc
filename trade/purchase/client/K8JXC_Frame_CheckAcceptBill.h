// Goods inspection (验货单, 0x12020022): the checker chooses the supplier
// whose goods arrived, extracts that supplier's open order lines, enters the
// received and gift quantities line by line in the right-hand panel,
// confirms each checked line, and saves the confirmed lines as one new
// acceptance bill in one service job.
//
// Gifts lower the unit price while the amount stays: received 10 at 5 is
// 50; a gift of 2 makes the total 12 and the price 50 / 12; changing the
// gift to 3 makes the total 13 (the last gift is taken back first).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Util_UIComm.h"
#include "platform/core/collection.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CtrlColumnSets;
class TK8CacheItem;
}  // namespace platform

namespace purchase_client {

// Grid columns of the order lines.
enum : int {
    ysWPCode = 1, ysWPName, ysChecked, ysDept, ysStore, ysModel, ysUnit, ysSQRemark, ysCGRemark, ysOrderQty,
    ysCheckQty, ysStoreConfirm, ysMemo, ysColCount
};

// The text of the accepted flag: "否" for 0, "是" for 1.
std::string HasCheckedText(int32_t flag);

class TFrmSHBill : public platform::TK8ClientBaseFrame, public trade_common_client::IBillSelection {
public:
    K8_CLASS(TFrmSHBill, 0x12020022);
    TFrmSHBill();
    ~TFrmSHBill() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;
    int GetHelpContext() const { return 10030500; }

    platform::TLabel TitleLabel{this, "TitleLabel", "验收单"};
    platform::TLabel LblSHDate{this, "LblSHDate", "验货日期:"};
    platform::TDateEdit DpeSHDate{this, "DpeSHDate"};
    platform::TLabel LblBillCode{this, "LblBillCode", "单据编号:"};
    platform::TEdit EdtBillCode{this, "EdtBillCode"};
    platform::TLabel LblGYS{this, "LblGYS", "供应商:"};
    platform::TButtonEdit BueGYS{this, "BueGYS"};
    platform::TLabel LblCheckMan{this, "LblCheckMan", "验货员:"};
    platform::TButtonEdit BueCheckMan{this, "BueCheckMan"};
    platform::TLabel LblInputMan{this, "LblInputMan", "制单人:"};
    platform::TEdit EdtInputMan{this, "EdtInputMan"};
    platform::TLabel LblTotal{this, "LblTotal", "总金额:"};
    platform::TEdit TotalPriceCE{this, "TotalPriceCE"};
    platform::TK8GridView GvOrderDetail{this, "GvOrderDetail"};

    // The line being checked, each field after its caption.
    platform::TPanel K8Panel3{this, "K8Panel3"};
    platform::TLabel LblWp{&K8Panel3, "LblWp", "物品:"};
    platform::TButtonEdit BueWp{&K8Panel3, "BueWp"};
    platform::TLabel LblXHGG{&K8Panel3, "LblXHGG", "型号规格:"};
    platform::TButtonEdit EdtXHGG{&K8Panel3, "EdtXHGG"};
    platform::TLabel LblWpUnit{&K8Panel3, "LblWpUnit", "订单单位:"};
    platform::TButtonEdit EdtWpUnit{&K8Panel3, "EdtWpUnit"};
    platform::TLabel LblSGNum{&K8Panel3, "LblSGNum", "订单数量:"};
    platform::TButtonEdit CreSGNum{&K8Panel3, "CreSGNum"};
    platform::TLabel LblUnitPrice{&K8Panel3, "LblUnitPrice", "单价:"};
    platform::TButtonEdit CreUnitPrice{&K8Panel3, "CreUnitPrice"};
    platform::TLabel LblCheckUnit{&K8Panel3, "LblCheckUnit", "验收单位:"};
    platform::TButtonEdit EdtCheckUnit{&K8Panel3, "EdtCheckUnit"};
    platform::TLabel LblPlanSum{&K8Panel3, "LblPlanSum", "应收数量:"};
    platform::TButtonEdit CrePlanSum{&K8Panel3, "CrePlanSum"};
    platform::TLabel LblRealNum{&K8Panel3, "LblRealNum", "实收数量:"};
    platform::TButtonEdit CreRealNum{&K8Panel3, "CreRealNum"};
    platform::TLabel LblPresentNum{&K8Panel3, "LblPresentNum", "赠品数量:"};
    platform::TButtonEdit CrePresentNum{&K8Panel3, "CrePresentNum"};
    platform::TLabel LblTotalNum{&K8Panel3, "LblTotalNum", "总数量:"};
    platform::TButtonEdit CreTotalNum{&K8Panel3, "CreTotalNum"};
    platform::TLabel LblTotalMoney{&K8Panel3, "LblTotalMoney", "总金额:"};
    platform::TButtonEdit CreTotalMoney{&K8Panel3, "CreTotalMoney"};
    platform::TLabel LblMemo{&K8Panel3, "LblMemo", "备注:"};
    platform::TButtonEdit EdtMemo{&K8Panel3, "EdtMemo"};
    platform::TCheckBox CkbIsComplete{&K8Panel3, "CkbIsComplete", "结束"};
    platform::TLabel LblOrderState{&K8Panel3, "LblOrderState", "订单状态:"};
    platform::TGroupBox GbCGType{&K8Panel3, "GbCGType", "采购类型"};
    platform::TRadioButton RBOneTime{&GbCGType, "RBOneTime", "一次性采购"};
    platform::TRadioButton RBDeptStore{&GbCGType, "RBDeptStore", "直入直出"};
    platform::TPanel PanelWarning{&K8Panel3, "PanelWarning"};
    platform::TLabel LblWarning{&PanelWarning, "LblWarning", "订单的审批数量为零！"};
    platform::TButton BtnDeleteItem{&PanelWarning, "BtnDeleteItem"};

    platform::TActionList Actions{this, "Actions"};
    platform::TAction ActGetData{&Actions, "ActGetData", "提取"};
    platform::TAction actCalcUP{&Actions, "actCalcUP", "反算单价"};
    platform::TAction ActConfirm{&Actions, "ActConfirm", "确认"};
    platform::TAction ActSave{&Actions, "ActSave", "保存"};
    platform::TAction ActForwardPreview{&Actions, "ActForwardPreview", "验前预览"};
    platform::TAction ActForwardPrint{&Actions, "ActForwardPrint", "验前打印"};
    platform::TAction ActBackForwardPrint{&Actions, "ActBackForwardPrint", "回执打印"};
    platform::TAction ActClose{&Actions, "ActClose", "退出"};
    platform::TAction act_deleteItem{&Actions, "act_deleteItem", "删除该记录"};

    // Set when Ctrl is held as the checker lookup opens: every employee is offered.
    bool CheckManCtrl = false;

    platform::TQELCollection& OrderLines() { return lines_; }
    platform::TQELCollection& AcceptRows() { return rows_; }
    bool Accepted(int index) const { return index >= 0 && index < int(accepted_.size()) && accepted_[size_t(index)]; }
    platform::TK8CacheItem& Title() { return *title_; }
    platform::TK8CacheItem& WorkRow() { return *work_; }
    platform::TK8CtrlColumnSets& WorkSets() { return *workSets_; }
    platform::TK8CtrlColumnSets& TitleSets() { return *titleSets_; }
    int WorkIndex() const { return workIndex_; }
    bool Busy() const { return busy_; }
    double Total() const { return total_; }

    // Extracts the title supplier's order lines through the bill selection dialog.
    void GetData();
    // Makes order line index the working line (false: refused, the line stays).
    bool LoadLine(int index);
    // Checks the working row against its line (step one of confirming);
    // false when the user stopped it, refusals raised.
    bool CheckLine();
    void ConfirmLine();
    void SaveData();
    // Closes the current plan line whose approved quantity is 0.
    void DeleteItem();
    // Leaving the panel confirms the line that has a received quantity.
    void PanelExit();
    void CalcUnitPrice();
    void ForwardPrint(bool preview);

    // IBillSelection
    bool GetCanMutilSelect() override { return true; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t) override { return text; }
    void FetchDataCollection(platform::TQELCollection& collection) override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

private:
    platform::TK8CacheItem* Line(int index);
    platform::TK8CacheItem& Row(int index);
    void GoToLine(int index);
    void ShowLine(int index);
    void ShowLines();
    void ShowPanel();
    void ClearWork();
    void SupplierChanged();
    void FetchNewBillCode();
    void RemoveLine(int index);
    bool CanConfirm();
    void WorkValueChanged(int16_t column);

    platform::TQELCollection lines_;
    platform::TQELCollection rows_;
    std::vector<bool> accepted_;
    std::vector<int32_t> loadedStates_;  // each line's pipe state as loaded
    std::unique_ptr<platform::TK8CacheItem> title_;
    std::unique_ptr<platform::TK8CacheItem> work_;
    std::unique_ptr<platform::TK8CtrlColumnSets> titleSets_;
    std::unique_ptr<platform::TK8CtrlColumnSets> workSets_;
    int workIndex_ = -1;
    bool busy_ = false;
    bool newCode_ = true;
    bool workEdited_ = false;
    bool filling_ = false;
    double lastGift_ = 0;
    int32_t lastType_ = -1;
    double total_ = 0;
};

}  // namespace purchase_client
