// The inquiry approval ("审批询价单", 0x1202001F): for each goods item of the
// price list waiting for approval the approver settles the default
// supplier among the quoted ones, the price, how long it stays valid, the
// opinion and a remark. Opened by the console with the approval level (1
// or 2) as the integer opening parameter, or by the workflow at one node
// with a TTrackParameter: each confirmed line then moves on along the action
// picked as its opinion. A confirmed line leaves the list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/collection.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/grideditors.h"
#include "platform/screens/gridview.h"
#include "platform/workflow/trackcenter.h"

namespace platform {
class TK8CacheItem;
}

namespace purchase_client {

inline constexpr uint32_t cls_XJBillApprove = 0x1202001F;

// Columns of the line grid and of the supplier grid.
enum : int {
    xaWPCode = 1, xaWPName, xaModel, xaUnit, xaGYS, xaPrice, xaDays, xaDate, xaOpinion, xaApproveRemark, xaRemark,
    xaBuyer, xaColCount
};
enum : int { xsGYS = 1, xsPrice, xsJoin, xsRemark, xsBuyer, xsColCount };

// The level result saved for an opinion (1 "通过", 0 "不通过"); raises for
// a level other than 1 and 2.
int32_t XJLevelResult(int level, int32_t opinion);

class TFrmXJBillApprove : public platform::TK8ClientBaseFrame, private platform::IGridDataEvent {
public:
    K8_CLASS(TFrmXJBillApprove, cls_XJBillApprove);
    TFrmXJBillApprove();
    ~TFrmXJBillApprove() override;
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    int GetHelpContext() const { return 10020300; }

    platform::TLabel TitleLabel{this, "TitleLabel", "审批询价单"};
    platform::TDateEdit DpeApproveDate{this, "DpeApproveDate"};
    platform::TEdit EdtApproveMan{this, "EdtApproveMan"};
    platform::TButtonEdit CGYBEdt{this, "CGYBEdt"};
    platform::TK8GridView GvApprove{this, "GvApprove"};
    // The opinion column's drop-down list, filled when it opens: "通过" and
    // "不通过", or at a workflow node the captions of the node's actions.
    platform::TGridDropDownListbox OpinionList{GvApprove};
    platform::TGroupBox GroupBox1{this, "GroupBox1", "可选供应商列表:"};
    platform::TK8GridView GvGYSSel{&GroupBox1, "GvGYSSel"};
    platform::TCheckBox CbHistory{this, "CbHistory", "历史价格"};
    platform::TPanel HistoryPanel{this, "HistoryPanel"};
    platform::TEdit leWPName{&HistoryPanel, "leWPName"};
    platform::TDateEdit dtpFrom{&HistoryPanel, "dtpFrom"};
    platform::TDateEdit dtpTo{&HistoryPanel, "dtpTo"};
    platform::TComboBox lcbGYSName{&HistoryPanel, "lcbGYSName"};
    platform::TButton BtnQuery{&HistoryPanel, "BtnQuery", "查询"};
    platform::TEdit EdtLowest{&HistoryPanel, "EdtLowest"};
    platform::TEdit EdtHighest{&HistoryPanel, "EdtHighest"};
    platform::TEdit EdtAverage{&HistoryPanel, "EdtAverage"};
    platform::TK8GridView gvHistory{&HistoryPanel, "gvHistory"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction ActConfirm{&Actions, "ActConfirm", "确认"};
    platform::TAction ActAllConfirm{&Actions, "ActAllConfirm", "全部确认"};
    platform::TAction ActRefresh{&Actions, "ActRefresh", "刷新"};
    platform::TAction ActPreview{&Actions, "ActPreview", "预览"};
    platform::TAction ActPrint{&Actions, "ActPrint", "打印"};
    platform::TAction ActClose{&Actions, "ActClose", "退出"};
    platform::TAction ActGroupByCGY{&Actions, "ActGroupByCGY", "按采购员分组"};
    platform::TAction Action1{&Actions, "Action1", "一级"};
    platform::TAction Action2{&Actions, "Action2", "二级"};

    int Level() const { return level_; }
    // Workflow mode: the work actor of the node (nullptr in level mode).
    platform::workflow::TWorkStationBillActor* WorkActor() const { return actor_; }
    int32_t NodeID() const { return nodeID_; }
    int32_t NodeMode() const { return nodeMode_; }
    bool PriceFollowsSupplier() const { return priceFollows_; }
    platform::TQELCollection& Lines() { return lines_; }
    platform::TQELCollection& Suppliers() { return suppliers_; }
    platform::TK8CacheItem* CurrentLine();
    platform::TK8CacheItem* CurrentSupplier();
    void LoadLines();
    // Makes line index current: its suppliers, the lowest price, the history conditions.
    void MoveToLine(int index);
    // The supplier under the cursor becomes the line's default supplier.
    void ChooseSupplier();
    // allLines: every line, else the current one.
    void SaveData(bool allLines);
    void Confirm();
    void AllConfirm();
    void QueryHistory();
    void UpdateActions();
    int32_t BuyerFilter = 0;

private:
    void LoadSuppliers();
    void ShowLines();
    void ShowLine(int index);
    void ShowSuppliers();
    void RefreshHistoryConditions();
    void Print(bool preview);
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    void StartWorkflow(const platform::workflow::TTrackParameter& parameter);
    std::string OpinionText(platform::TK8CacheItem& line) const;
    int level_ = 0;
    platform::workflow::TWorkStationBillActor* actor_ = nullptr;
    std::unique_ptr<platform::workflow::TTrackQueryAnalyzer> analyzer_;
    int32_t nodeID_ = 0;
    int32_t nodeMode_ = 0;
    int current_ = -1;
    bool priceFollows_ = false;
    platform::TQELCollection lines_;
    platform::TQELCollection suppliers_;
};

}  // namespace purchase_client
