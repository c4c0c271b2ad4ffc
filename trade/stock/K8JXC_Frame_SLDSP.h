// The requisition approval screen ("申领%d级审批"): the requisitions waiting
// at one approval level with the remaining budget the inventory service
// computes for every bill and line; the approver sets an approved quantity
// and an opinion per line and for the bill and posts one bill, or approves
// every listed bill in full at once. The two registered screens fix the
// level (1 and 2); the base takes it from the opening parameter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/jobs/stock_jobs.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/sql/recordset.h"

namespace stock_client {

// How much of a bill (or a line) is approved: no line to judge, nothing,
// everything in full, in part.
enum TK8SLDQtyMode : uint8_t { sldqmNone, sldqmZeroQty, sldqmFullQty, sldqmPartQty };

// Columns of the bill grid and of the line grid.
enum : int {
    sbcCode = 1, sbcDate, sbcDept, sbcLeftMoney, sbcStore, sbcRemark, sbcOpinion,
    sicWP = 1, sicRqrQty, sicQty, sicUnit, sicPrice, sicValue, sicLeftMoney, sicBGWPDL, sicRemark, sicOpinion,
};

class TK8SLDSPFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8SLDSPFrame, 0x1212005b);
    TK8SLDSPFrame();
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;

    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TComboBox cbbxDepts{&ToolBar, "cbbxDepts"};
    platform::TButton btnQuery{&ToolBar, "btnQuery"};
    platform::TButton btnBillPost{&ToolBar, "btnBillPost"};
    platform::TButton btnPostAll{&ToolBar, "btnPostAll"};
    platform::TButton btnExit{&ToolBar, "btnExit"};
    platform::TGroupBox gpbxBills{this, "gpbxBills", "申领单:"};
    platform::TK8GridView grdBills{&gpbxBills, "grdBills"};
    platform::TLabel lbBillApprv{&gpbxBills, "lbBillApprv", "审批意见(&Y):"};
    platform::TMemo edtBillApprvMask{&gpbxBills, "edtBillApprvMask"};
    platform::TButton btnBillPass{&gpbxBills, "btnBillPass"};
    platform::TButton btnBillDeny{&gpbxBills, "btnBillDeny"};
    platform::TGroupBox gpbxItems{this, "gpbxItems", "申领物品项:"};
    platform::TK8GridView grdItems{&gpbxItems, "grdItems"};
    platform::TLabel lbWPRqrQty{&gpbxItems, "lbWPRqrQty", "物品申领数量:"};
    platform::TLabel lbQty{&gpbxItems, "lbQty", "审批数量(&S):"};
    platform::TAmountEdit edtQty{&gpbxItems, "edtQty", 2};
    platform::TLabel lbItemApprv{&gpbxItems, "lbItemApprv", "审批意见(&Y):"};
    platform::TMemo edtItemApprvMask{&gpbxItems, "edtItemApprvMask"};
    platform::TButton btnItemPass{&gpbxItems, "btnItemPass"};
    platform::TButton btnItemDeny{&gpbxItems, "btnItemDeny"};
    platform::TCheckBox ckbxMoveNext{&gpbxItems, "ckbxMoveNext", "自动跳到下一行"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction actnQuery{&Actions, "actnQuery", "刷新待审批申领单列表(&Q)"};
    platform::TAction actnBillPost{&Actions, "actnBillPost", "提交申领单审批结果"};
    platform::TAction actnPostAll{&Actions, "actnPostAll", "全部申领单审批通过"};
    platform::TAction actnExit{&Actions, "actnExit", "退出(&X)"};
    platform::TAction actnBillPass{&Actions, "actnBillPass", "整单批准"};
    platform::TAction actnBillDeny{&Actions, "actnBillDeny", "整单不批准"};
    platform::TAction actnItemPass{&Actions, "actnItemPass", "批准该分录(&P)"};
    platform::TAction actnItemDeny{&Actions, "actnItemDeny", "不批准该分录(&L)"};

    int32_t Level() const { return level_; }
    int32_t CurrBillID() const { return billID_; }
    int32_t CurrLineID() const { return lineID_; }
    TK8SLDQtyMode BillMode() const { return billMode_; }
    TK8SLDQtyMode ItemMode() const { return itemMode_; }
    bool Modified() const { return modified_; }
    int32_t DeptKey() const { return deptKey_; }
    // "申领" below the highest level, "预批" at it.
    std::string GetSPQtyTitle() const { return level_ < 2 ? "申领" : "预批"; }
    std::string GetApprvResult() const;
    // The bill (line) identifier of a data row; 0 for none.
    int32_t BillOfRow(int row) const;
    int32_t LineOfRow(int row) const;

    void ReBuildSLDH(const platform::TQELRecordSet* rs);
    void ReBuildSLDB(const platform::TQELRecordSet* rs);
    void UpdateCurrSLDQtyMode();
    void UpdateCurrSLDItemQtyMode();
    void UpdateCurrSLDAction();
    void UpdateCurrSLDItemAction();
    void UpdateFullBillQty(bool deny);
    void UpdateBillItemQty(bool deny, bool moveNext);
    std::vector<platform::stock_jobs::TK8SCRcrd_SLDAAPItem> BuildSLDBs() const;
    void DoPostCurrBill(int targetRow);
    void ClearCurrBillInfo(int targetRow);
    std::vector<int32_t> GetBillDeptIDs() const;
    void SetValidBillDeptIDs(const std::vector<int32_t>& ids, const std::vector<std::string>& names, int32_t key);
    void ItemMoveNext();
    // Writes text into a column of the grid's current row, only when the row
    // holds a bill (a line).
    void TrySetCurrCol(platform::TK8GridView& grid, int col, const std::string& text);

protected:
    int32_t level_ = 0;

private:
    void Query();
    void BillsSelectCell(int row, bool& canSelect);
    void MoveToBill(int row);
    void MoveToItem(int row);
    void LoadLines();
    void PostAll();
    double CellNumber(platform::TK8GridView& grid, int col, int row) const;
    int32_t maxLevel_ = 2;
    int32_t billID_ = 0;
    std::string billCode_;
    int32_t lineID_ = 0;
    int32_t deptKey_ = 0;
    TK8SLDQtyMode billMode_ = sldqmNone;
    TK8SLDQtyMode itemMode_ = sldqmNone;
    bool modified_ = false;
    int itemSuspended_ = 0;
    int billSuspended_ = 0;
    bool inBillMode_ = false, inItemMode_ = false;
    bool deptFilling_ = false;
    std::vector<std::pair<int32_t, int32_t>> bills_;  // per data row: bill and tag
    std::vector<int32_t> lines_;                      // per data row: line
};

class TK8SLDSPFrame1 : public TK8SLDSPFrame {
public:
    K8_CLASS(TK8SLDSPFrame1, 0x1212005c);
    void CustomizeFrame() override {
        level_ = 1;
        TK8SLDSPFrame::CustomizeFrame();
    }
};

class TK8SLDSPFrame2 : public TK8SLDSPFrame {
public:
    K8_CLASS(TK8SLDSPFrame2, 0x1212005d);
    void CustomizeFrame() override {
        level_ = 2;
        TK8SLDSPFrame::CustomizeFrame();
    }
};

}  // namespace stock_client
