// The plan approval ("审批采购订单", 0x1202001D): the purchase plan lines
// waiting at one approval level, grouped by goods item with a summary row
// after each group's lines. The approver sets the approved quantity, an
// opinion and a remark, looks at the budget, the stock and the price
// history of a goods item, and confirms one line, one goods group or all.
//
// Level mode: the console opens it with the level (1 department head, 2
// finance) as the integer opening parameter; the opinion is the line's
// new pipe state and confirmed lines leave the screen. Workflow mode: the
// workflow opens it at one node of the order approval bill with a
// TTrackParameter; the opinion is one of the node's actions, along which
// every confirmed line moves on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Frame_XJViewer.h"
#include "K8JXC_Util_CGFilter.h"
#include "K8JXC_Util_UIComm.h"
#include "platform/core/collection.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/grideditors.h"
#include "platform/screens/gridview.h"
#include "platform/workflow/trackcenter.h"

namespace purchase_client {

// Grid columns of the plan approval.
enum : int {
    paWPCode = 1, paWPName, paModel, paUnit, paSQQty, paApprvQty, paLastPrice, paPrice, paMoney, paGYS, paBuyer,
    paSQDept, paSQStore, paSQCode, paSQDate, paSQReason, paOpinion, paRemark, paColCount
};

// Columns of the plan lines (jxc_cgjhdb) the plan approval reads and writes
// beside those of purchase_tables.h: the approved quantity, the latest
// purchase price, the approvals of the two levels, the requisition kind
// (0 department, 1 stock), the summary mark (above 0 on a goods group's
// summary row) and the row-visible flag.
enum : int16_t {
    jhaApprvQty = 0x7A,
    jhaLastPrice = 0x6C,
    jhaLv1Date = 0x7B,
    jhaLv1Man = 0x7C,
    jhaLv2Date = 0x7D,
    jhaLv2Man = 0x7E,
    jhaSQKind = 0x7F,
    jhaGroup = 0x69,
    jhaVisible = 0x6A,
};

// The opinions of an approval level (1 or 2); empty for any other level.
const std::vector<trade_common_client::TBillApproveParamRec>& PlanApproveOpinions(int level);

class TFrmCGPlanApprove : public platform::TK8ClientBaseFrame,
                          public IXJViewerIntf,
                          private platform::IGridDataEvent {
public:
    K8_CLASS(TFrmCGPlanApprove, 0x1202001D);
    TFrmCGPlanApprove();
    ~TFrmCGPlanApprove() override;
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;
    int GetHelpContext() const { return 10030300; }

    platform::TLabel TitleLabel{this, "TitleLabel", "审批采购订单"};
    platform::TLabel LblDate{this, "LblDate", "审批日期:"};
    platform::TDateEdit DpeApproveDate{this, "DpeApproveDate"};
    platform::TLabel LblMan{this, "LblMan", "审批人:"};
    platform::TEdit EdtApproveMan{this, "EdtApproveMan"};
    platform::TK8GridView GvApprove{this, "GvApprove"};
    // The drop-down list of the opinion column.
    platform::TGridDropDownListbox OpinionList{GvApprove};
    platform::TCheckBox btnShowHistory{this, "btnShowHistory", "历史价格"};
    platform::TPanel HistoryPanel{this, "HistoryPanel", "物品历史采购价格"};
    platform::TLabel LblWPName{&HistoryPanel, "LblWPName", "物品名称 "};
    platform::TEdit leWPName{&HistoryPanel, "leWPName"};
    platform::TLabel LblFrom{&HistoryPanel, "LblFrom", "时间范围从"};
    platform::TDateEdit dtpFrom{&HistoryPanel, "dtpFrom"};
    platform::TLabel LblTo{&HistoryPanel, "LblTo", "至"};
    platform::TDateEdit dtpTo{&HistoryPanel, "dtpTo"};
    platform::TLabel LblGYS{&HistoryPanel, "LblGYS", "供应商名称 "};
    platform::TComboBox lcbGYSName{&HistoryPanel, "lcbGYSName"};
    platform::TButton btnQry{&HistoryPanel, "btnQry", "查询"};
    platform::TLabel LblLowest{&HistoryPanel, "LblLowest", "最低单价 "};
    platform::TEdit EdtLowest{&HistoryPanel, "EdtLowest"};
    platform::TLabel LblHighest{&HistoryPanel, "LblHighest", "最高单价 "};
    platform::TEdit EdtHighest{&HistoryPanel, "EdtHighest"};
    platform::TLabel LblAverage{&HistoryPanel, "LblAverage", "平均单价 "};
    platform::TEdit EdtAverage{&HistoryPanel, "EdtAverage"};
    platform::TK8GridView gvHistory{&HistoryPanel, "gvHistory"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction ActApprove1S{&Actions, "ActApprove1S", "确认"};
    platform::TAction ActApprove2S{&Actions, "ActApprove2S", "确认"};
    platform::TAction ActApprove1M{&Actions, "ActApprove1M", "全部确认"};
    platform::TAction ActApprove2M{&Actions, "ActApprove2M", "全部确认"};
    platform::TAction ActBudget{&Actions, "ActBudget", "预算/库存"};
    platform::TAction ActExchange{&Actions, "ActExchange", "显示/隐藏明细"};
    platform::TAction ActPrint{&Actions, "ActPrint", "打印"};
    platform::TAction ActShowPrint{&Actions, "ActShowPrint", "显示打印"};
    platform::TAction ActRefresh{&Actions, "ActRefresh", "刷新"};
    platform::TAction Act_Filter{&Actions, "Act_Filter", "过滤"};
    platform::TAction ActClose{&Actions, "ActClose", "退出"};

    int Level() const { return level_; }
    // Workflow mode: the work actor of the node (nullptr in level mode).
    platform::workflow::TWorkStationBillActor* WorkActor() const { return actor_; }
    int32_t NodeID() const { return nodeID_; }
    platform::TQELCollection& Lines() { return lines_; }
    TJXCCGDDApproveCondiAtom& Filter() { return *filter_; }
    int32_t FirstGoods() const { return firstGoods_; }
    bool DetailsShown() const { return detailsShown_; }
    // The line of the current grid row; nullptr when none.
    platform::TK8CacheItem* CurrentLine();
    // The captions offered in the opinion column.
    std::vector<std::string> OpinionCaptions() const;

    // Published to the console: level 1 or 2, its actions, the lines again.
    void Action1Execute();
    void Action2Execute();
    void LoadApproveData();
    // allLines: every line; else the current detail row, or the whole goods
    // group of the current summary row.
    void SaveApproveData(bool allLines);
    void BudgetOrStock();
    void ExchangeDetails();
    void QueryHistory();
    void OpenFilter();
    void Print();

    // IXJViewerIntf
    int32_t GetDisplayWpID() override;
    bool GetCanSelect() override { return false; }
    void FeedBackSelectedItem(platform::TK8CacheItem&) override {}

private:
    void StartWorkflow(const platform::workflow::TTrackParameter& parameter);
    void UpdateActions();
    void ShowLines();
    void ShowLine(int index);
    void RefreshHistoryConditions();
    void DblClick();
    // The index of the first row of the goods group ending at summary row index.
    int GroupStart(int index);
    std::string OpinionText(platform::TK8CacheItem& line) const;
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    std::string LayoutKey() const { return "JXCCG" + TitleLabel.Caption(); }

    int level_ = 0;
    platform::TQELCollection lines_;
    bool detailsShown_ = true;
    int32_t firstGoods_ = 0;
    int current_ = -1;
    platform::workflow::TWorkStationBillActor* actor_ = nullptr;
    std::unique_ptr<platform::workflow::TTrackQueryAnalyzer> analyzer_;
    int32_t nodeID_ = 0;
    std::unique_ptr<TJXCCGDDApproveCondiAtom> filter_;
};

}  // namespace purchase_client
