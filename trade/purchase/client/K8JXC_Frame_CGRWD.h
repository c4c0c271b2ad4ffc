// Purchase task assignment ("采购任务分配", 0x12020014): the purchasing
// manager gives each waiting purchase plan line a buyer and a decision
// ("取消采购", "暂缓采购", "确认采购"); saving sends the pipe states 2
// (assigned), 1 (postponed: also a confirmed line without a buyer) and -1
// (cancelled). Through the bill selection dialog the decision can be given
// to the single requisition lines behind a plan line's goods.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "K8JXC_Util_UIComm.h"
#include "platform/core/collection.h"
#include "platform/data/reflabel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CtrlColumnSets;
}

namespace purchase_client {

// Grid columns of the assignment screen.
enum : int {
    rwWPCode = 1, rwWPName, rwModel, rwUnit, rwQty, rwBuyer, rwDecision, rwApproveRemark, rwSQRemark, rwColCount
};

// Decisions on screen and the pipe state a save sends for each.
enum : int32_t { rwdCancel = 0, rwdPostpone = 1, rwdConfirm = 2 };
const char* DecisionCaption(int32_t decision);
// The pipe state saved for a decision: confirmed without a buyer is postponed.
int32_t AssignedPipeState(int32_t decision, bool hasBuyer);

class TK8JXC_Frame_CGRW : public platform::TK8ClientBaseFrame,
                          public trade_common_client::IBillSelection,
                          private platform::IGridDataEvent {
public:
    K8_CLASS(TK8JXC_Frame_CGRW, 0x12020014);
    TK8JXC_Frame_CGRW();
    ~TK8JXC_Frame_CGRW() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;
    int GetHelpContext() const { return 10030100; }

    platform::TLabel TitleLabel{this, "TitleLabel", "采购任务分配"};
    platform::TLabel LblFPRQ{this, "LblFPRQ", "分配日期"};
    platform::TDateEdit dtpFPRQ{this, "dtpFPRQ"};
    platform::TLabel LblZXR{this, "LblZXR", "执行人"};
    platform::TEdit edtZXR{this, "edtZXR"};
    platform::TCheckBox CBGotoDDNotify{this, "CBGotoDDNotify", "转到订单通知"};
    platform::TLabel LblWP{this, "LblWP", "物品"};
    platform::TButtonEdit LbEdtWP{this, "LbEdtWP"};
    platform::TLabel LblBM{this, "LblBM", "部门"};
    platform::TButtonEdit LBedtBM{this, "LBedtBM"};
    platform::TLabel LblStore{this, "LblStore", "仓库"};
    platform::TButtonEdit LBEdtStore{this, "LBEdtStore"};
    platform::TRadioButton RBShowAll{this, "RBShowAll", "全部显示"};
    platform::TRadioButton RBNoGYS{this, "RBNoGYS", "只显示无供应商"};
    platform::TRadioButton RBHasGYS{this, "RBHasGYS", "只显示有供应商"};
    platform::TK8GridView K8GridView{this, "K8GridView"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction SaveOneAction{&Actions, "SaveOneAction", "单条保存"};
    platform::TAction SaveAction{&Actions, "SaveAction", "保 存"};
    platform::TAction RefreshAction{&Actions, "RefreshAction", "刷 新"};
    platform::TAction PrintAction{&Actions, "PrintAction", "打 印"};
    platform::TAction CloseAction{&Actions, "CloseAction", "关 闭"};
    platform::TAction CopyCGY{&Actions, "CopyCGY", "拷贝采购员"};
    platform::TAction PasteCGY{&Actions, "PasteCGY", "粘贴采购员"};

    platform::TQELCollection& Lines() { return lines_; }
    platform::TK8CacheItem* CurrentLine();
    bool Modified() const { return modified_; }
    void LoadToDoTasks();
    // Checks and completes the lines before a save; false when refused.
    bool ProcessBeforeSaveData();
    // ask: the confirmation question first.
    void SaveAll(bool ask);
    void SaveOne();
    // Picks the current line's buyer among the buyers (duty 405 or 505),
    // among every employee when Ctrl was held at the last mouse-down.
    void LookupBuyer();
    bool CtrlDown = false;
    void ShowSQLines();

    // IBillSelection
    bool GetCanMutilSelect() override { return true; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t columnID) override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;
    void FetchDataCollection(platform::TQELCollection& collection) override;

    // The lines shown again as they stand.
    void ShowLines();

private:
    void ShowLine(int index);
    int32_t Decision(const platform::TK8CacheItem& line) const;
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    void Print();
    // What the person set on a line (buyer, decision) is kept by the line's
    // row ID until it is saved: a reload (a filter chosen, 刷 新) shows it
    // again on the lines it lists.
    void Remember(const platform::TK8CacheItem& line);
    void ApplyRemembered();
    struct TLineEdit {
        int32_t Buyer = 0;
        std::string BuyerName;
        int32_t Decision = 2;
    };
    std::map<int32_t, TLineEdit> edits_;
    platform::TQELCollection lines_;
    bool modified_ = false;
    bool loaded_ = false;
    bool copied_ = false;
    int32_t copiedBuyer_ = 0;
    std::string copiedBuyerText_;
    std::unique_ptr<platform::TK8RefTableLabel> wpRef_, bmRef_, storeRef_;
    std::unique_ptr<platform::TK8CtrlColumnSets> wpSets_, bmSets_, storeSets_;
};

}  // namespace purchase_client
