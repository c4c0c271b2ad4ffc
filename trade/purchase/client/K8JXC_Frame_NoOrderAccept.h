// Goods received without a purchase order ("无订单收货", 0x12020033): a
// quick-entry screen. The user enters one line at a time in the panel
// (goods, quantities, price, department or store), adds it to the grid
// and saves all lines as one new acceptance without order (kind 2, rows in
// state 0), confirmed later in the bill designer or on the confirmation
// screen. The unit price of a goods comes from its latest known purchase
// price; the purchase type chosen for the first line holds for the bill.
//
// The edit row's row ID tells its mode: -1 while a grid line is being
// edited (double click), 0 for a new line. Lines added since the last save
// carry the row ID -1; the grid always ends with one blank row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/collection.h"
#include "platform/data/cacheitem.h"
#include "platform/jobs/trade_common_jobs.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace purchase_client {

// Grid columns of the no-order acceptance.
enum : int {
    naWPCode = 1, naWPName, naModel, naUnit, naPrice, naTotalQty, naMoney, naDeptName, naStoreName, naMemo, naColCount
};

class TFrmNoOrderAccept : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmNoOrderAccept, 0x12020033);
    TFrmNoOrderAccept();
    ~TFrmNoOrderAccept() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;
    int GetHelpContext() const { return 10030600; }

    platform::TLabel LblTitle{this, "LblTitle", "无订单收货"};
    platform::TGroupBox GbCGType{this, "GbCGType", "采购类型"};
    platform::TRadioButton RBStore{&GbCGType, "RBStore", "库房采购"};
    platform::TRadioButton RBOneTime{&GbCGType, "RBOneTime", "一次性采购"};
    platform::TRadioButton RBDeptStore{&GbCGType, "RBDeptStore", "直入直出"};
    platform::TPanel pnlDetail{this, "pnlDetail"};
    platform::TLabel LblSHDate{&pnlDetail, "LblSHDate", "验货日期:"};
    platform::TDateEdit DpeSHDate{&pnlDetail, "DpeSHDate"};
    platform::TLabel LblBillCode{&pnlDetail, "LblBillCode", "单据编号:"};
    platform::TEdit EdtBillCode{&pnlDetail, "EdtBillCode"};
    platform::TLabel LblWp{&pnlDetail, "LblWp", "物品:"};
    platform::TButtonEdit BueWp{&pnlDetail, "BueWp"};
    platform::TLabel LblXHGG{&pnlDetail, "LblXHGG", "型号规格:"};
    platform::TEdit EdtXHGG{&pnlDetail, "EdtXHGG"};
    platform::TLabel LblRealNum{&pnlDetail, "LblRealNum", "验收数量:"};
    platform::TAmountEdit CreRealNum{&pnlDetail, "CreRealNum", 2};
    platform::TLabel LblTotalNum{&pnlDetail, "LblTotalNum", "总数量:"};
    platform::TAmountEdit CreTotalNum{&pnlDetail, "CreTotalNum", 2};
    platform::TLabel LblStore{&pnlDetail, "LblStore", "仓库:"};
    platform::TButtonEdit BueStore{&pnlDetail, "BueStore"};
    platform::TLabel LblBM{&pnlDetail, "LblBM", "部门:"};
    platform::TButtonEdit BueBM{&pnlDetail, "BueBM"};
    platform::TLabel LblGYS{&pnlDetail, "LblGYS", "供应商:"};
    platform::TButtonEdit BueGYS{&pnlDetail, "BueGYS"};
    platform::TLabel LblCheckMan{&pnlDetail, "LblCheckMan", "验货员:"};
    platform::TButtonEdit BueCheckMan{&pnlDetail, "BueCheckMan"};
    platform::TLabel LblCheckUnit{&pnlDetail, "LblCheckUnit", "计量单位:"};
    platform::TEdit EdtCheckUnit{&pnlDetail, "EdtCheckUnit"};
    platform::TLabel LblUnitPrice{&pnlDetail, "LblUnitPrice", "单价:"};
    platform::TAmountEdit CreUnitPrice{&pnlDetail, "CreUnitPrice", 4};
    platform::TLabel LblPresentNum{&pnlDetail, "LblPresentNum", "赠品数量:"};
    platform::TAmountEdit CrePresentNum{&pnlDetail, "CrePresentNum", 2};
    platform::TLabel LblTotalMoney{&pnlDetail, "LblTotalMoney", "总金额:"};
    platform::TAmountEdit CreTotalMoney{&pnlDetail, "CreTotalMoney", 2};
    platform::TLabel LblMemo{&pnlDetail, "LblMemo", "备注:"};
    platform::TEdit EdtMemo{&pnlDetail, "EdtMemo"};
    platform::TK8GridView GvDetail{this, "GvDetail"};
    platform::TLabel LblTotalPrice{this, "LblTotalPrice", "总金额:"};
    platform::TAmountEdit TotalPriceCE{this, "TotalPriceCE", 2};

    platform::TActionList Actions{this, "Actions"};
    platform::TAction actCalcUP{&Actions, "actCalcUP", "反算单价"};
    platform::TAction ActConfirm{&Actions, "ActConfirm", "添加"};
    platform::TAction ActDelete{&Actions, "ActDelete", "删行"};
    platform::TAction ActSave{&Actions, "ActSave", "保存"};
    platform::TAction ActBackForwardPrint{&Actions, "ActBackForwardPrint", "回执打印"};
    platform::TAction ActClose{&Actions, "ActClose", "退出"};
    platform::TAction ActAutoInput{&Actions, "ActAutoInput", "ActAutoInput"};

    platform::TK8CacheItem& EditRow() { return *edit_; }
    platform::TQELCollection& Rows() { return rows_; }
    platform::TK8CacheItem& Row(int i) { return rows_.ItemAs<platform::TK8CacheItem>(i); }
    // Lines in the grid (the rows without the blank last one).
    int LineCount() const;
    double Total() const { return total_; }
    bool PriceLockFlag() const;
    bool CGTFLock() const { return cgtfLock_; }
    int64_t BaseValue() const { return base_; }
    // Ctrl held at the last mouse-down on the checker edit: every employee.
    bool CtrlDown = false;

    // Panel setters, as the lookups and edits set them.
    void SetGoods(int32_t id);
    void SetSupplier(int32_t id);
    void SetChecker(int32_t id);
    void SetDept(int32_t id);
    void SetStore(int32_t id);
    // Quantities and price as typed in the panel.
    void SetReceived(double qty);
    void SetGift(double qty);
    void SetUnitPrice(double price);
    void SetMemo(const std::string& text);

    // The check of the edit row (hint and false at the first failure) and
    // its completion (false when the user stops at the question).
    bool CheckEditRow();
    bool CompleteEditRow();
    void AddLine(bool fromButton);
    void DeleteLine();
    void Save();
    // Double click: the current grid line is edited in the panel.
    void EditCurrentLine();
    void CalcUnitPrice();
    void LookupChecker();
    void LookupSupplier();
    void LookupDept();
    void LookupStore();
    void LookupGoods();

private:
    void PrepareEditRow();
    void FetchBillCode();
    void ShowPanel();
    void ShowGrid();
    void ShowTotal();
    void RefreshTypeGroup();
    void TypeClicked();
    int32_t CheckedType() const;
    void CheckType(int32_t type);
    void LoadLine(int index);
    void SetRef(int16_t idColumn, uint32_t table, int32_t id);
    void Modified();

    std::unique_ptr<platform::TK8CacheItem> edit_;
    platform::TQELCollection rows_;
    platform::trade_common_jobs::TJXCConfigDataFilter config_;
    double total_ = 0;
    double lastGift_ = 0;
    int32_t lastType_ = -1;
    bool busy_ = false;
    bool editModified_ = false;
    bool moving_ = false;
    int64_t base_ = 0;
    bool cgtfLock_ = false;
    bool checkGoodsStore_ = false;
};

}  // namespace purchase_client
