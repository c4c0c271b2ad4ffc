// Urgent acceptance ("紧急验货单", 0x1202002A): the checker extracts one
// saved urgent order (its lines in urgent pipe state 5) through the bill
// selection dialog, enters the received and gift quantities and the
// purchase type line by line in the right-hand panel, confirms each line
// and saves: one request moves the accepted lines to state 6, writes their
// acceptance rows, leaves a payables source document and books the
// department budgets. Lines not accepted stay for the next save.
//
// Gifts lower the unit price while the money stays: received 8 at 10 is
// 80; a gift of 2 makes the total 10 and the price 8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

// Grid columns of the urgent order lines (the last two hidden).
enum : int { ucWP = 1, ucDept, ucChecked, ucModel, ucUnit, ucOrderQty, ucMaxMoney, ucCheckQty, ucMemo, ucColCount };

class TFrmUrgentCheck : public platform::TK8ClientBaseFrame, public trade_common_client::IBillSelection {
public:
    K8_CLASS(TFrmUrgentCheck, 0x1202002A);
    TFrmUrgentCheck();
    ~TFrmUrgentCheck() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;

    platform::TLabel TitleLabel{this, "TitleLabel", "紧急验货单"};
    platform::TLabel LblBillCode{this, "LblBillCode", "单据编号:"};
    platform::TEdit EdtBillCode{this, "EdtBillCode"};
    platform::TLabel LblCheckDate{this, "LblCheckDate", "验货日期:"};
    platform::TDateEdit DpeCheckDate{this, "DpeCheckDate"};
    platform::TLabel LblCheckMan{this, "LblCheckMan", "验货员:"};
    platform::TButtonEdit BueCheckMan{this, "BueCheckMan"};
    platform::TLabel LblInputMan{this, "LblInputMan", "制单人:"};
    platform::TEdit EdtInputMan{this, "EdtInputMan"};
    platform::TLabel LblCarriage{this, "LblCarriage", "运费:"};
    platform::TEdit CreCarriage{this, "CreCarriage"};
    platform::TK8GridView GvOrderDetail{this, "GvOrderDetail"};

    // The acceptance row of the current line.
    platform::TPanel K8Panel3{this, "K8Panel3"};
    platform::TLabel LblWp{&K8Panel3, "LblWp", "物品:"};
    platform::TButtonEdit BueWp{&K8Panel3, "BueWp"};
    platform::TLabel LblXHGG{&K8Panel3, "LblXHGG", "型号规格:"};
    platform::TButtonEdit EdtXHGG{&K8Panel3, "EdtXHGG"};
    platform::TLabel LblSGNum{&K8Panel3, "LblSGNum", "申购数量:"};
    platform::TButtonEdit CreSGNum{&K8Panel3, "CreSGNum"};
    platform::TLabel LblUnitPrice{&K8Panel3, "LblUnitPrice", "单价:"};
    platform::TButtonEdit CreUnitPrice{&K8Panel3, "CreUnitPrice"};
    platform::TLabel LblGYS{&K8Panel3, "LblGYS", "供应商:"};
    platform::TButtonEdit BueGYS{&K8Panel3, "BueGYS"};
    platform::TLabel LblCGY{&K8Panel3, "LblCGY", "采购员:"};
    platform::TButtonEdit BueCGY{&K8Panel3, "BueCGY"};
    platform::TLabel LblCheckUnit{&K8Panel3, "LblCheckUnit", "验收单位:"};
    platform::TButtonEdit EdtCheckUnit{&K8Panel3, "EdtCheckUnit"};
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
    platform::TGroupBox GbCGType{&K8Panel3, "GbCGType", "采购类型"};
    platform::TRadioButton RBOneTime{&GbCGType, "RBOneTime", "一次性采购"};
    platform::TRadioButton RBDeptStore{&GbCGType, "RBDeptStore", "直入直出"};

    platform::TActionList Actions{this, "Actions"};
    platform::TAction ActGetData{&Actions, "ActGetData", "提取"};
    platform::TAction ActConfirm{&Actions, "ActConfirm", "确认"};
    platform::TAction ActSave{&Actions, "ActSave", "保存"};
    platform::TAction ActForwardPreview{&Actions, "ActForwardPreview", "验前预览"};
    platform::TAction ActForwardPrint{&Actions, "ActForwardPrint", "验前打印"};
    platform::TAction ActBackwardPrint{&Actions, "ActBackwardPrint", "回执打印"};
    platform::TAction ActClose{&Actions, "ActClose", "退出"};

    // Set when Ctrl is held as the checker lookup opens: every employee is offered.
    bool CheckManCtrl = false;

    platform::TQELCollection& Lines() { return lines_; }
    platform::TK8CacheItem* Line(int index);
    platform::TK8CacheItem& Title() { return *title_; }
    platform::TK8CacheItem& WorkRow() { return *work_; }
    int WorkIndex() const { return workIndex_; }
    int32_t LastCGType() const { return lastType_; }
    bool WorkEdited() const { return workEdited_; }

    void GetData();
    // Makes line index the acceptance row's line; false when the user kept
    // the current one (cancel, or a record that failed its checks).
    bool LoadLine(int index);
    // Checks the acceptance row and completes it; false when the user
    // stopped at a question, refusals raised.
    bool SaveCurrCheckRecord();
    void ConfirmLine();
    void SaveData();
    void ForwardPrint(bool preview);

    // IBillSelection: one row per urgent order.
    bool GetCanMutilSelect() override { return false; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t) override { return text; }
    void FetchDataCollection(platform::TQELCollection& collection) override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

private:
    bool CanConfirm();
    void ShowLine(int index);
    void ShowLines();
    void ShowPanel();
    void ClearWork();
    void GoToLine(int index);
    void FetchNewBillCode();
    void WorkValueChanged(int16_t column);

    platform::TQELCollection lines_;
    std::unique_ptr<platform::TK8CacheItem> title_;
    std::unique_ptr<platform::TK8CacheItem> work_;
    std::unique_ptr<platform::TK8CtrlColumnSets> titleSets_;
    std::unique_ptr<platform::TK8CtrlColumnSets> workSets_;
    int workIndex_ = -1;
    int32_t lastType_ = -1;
    bool workEdited_ = false;
    bool filling_ = false;
    bool busy_ = false;
};

}  // namespace purchase_client
