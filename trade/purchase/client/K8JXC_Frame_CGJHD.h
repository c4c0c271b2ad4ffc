// The inquiry plan ("询价计划单", 0x12020013): the buyer's list of purchase
// plan lines waiting for a supplier. For each goods item the buyer picks a
// supplier from the inquiry history and decides: "取消采购" (pipe state
// -1), "重新分配" (1, back to task assignment), "暂缓采购" (3, stays) or
// "确认采购" (4, supplier chosen). Saving sends the decisions; a confirmed
// line without supplier or price is not sent, nor, unless the buyer
// agrees, a goods item that several suppliers quoted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8JXC_Frame_XJViewer.h"
#include "K8JXC_Util_UIComm.h"
#include "platform/core/collection.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace purchase_client {

// Grid columns of the inquiry plan.
enum : int {
    jhWPCode = 1, jhWPName, jhModel, jhUnit, jhQty, jhPrice, jhGYS, jhDecision, jhSQRemark, jhColCount
};

// Decisions of the supplier choice and the pipe state each saves.
enum : int32_t { jhdCancel = 0, jhdReassign = 1, jhdDefer = 2, jhdConfirm = 3 };
const char* SupplierDecisionCaption(int32_t decision);
// The pipe state of a decision index; other values stay as they are.
int32_t SupplierDecisionPipeState(int32_t decision);

class TK8JXC_Frame_CGJH : public platform::TK8ClientBaseFrame,
                          public trade_common_client::IBillSelection,
                          public IXJViewerIntf,
                          private platform::IGridDataEvent {
public:
    K8_CLASS(TK8JXC_Frame_CGJH, 0x12020013);
    TK8JXC_Frame_CGJH();
    ~TK8JXC_Frame_CGJH() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;
    int GetHelpContext() const { return 10030200; }

    // The centre panel, kept centred in the frame.
    platform::TPanel CenterPanel{this, "CenterPanel"};
    platform::TLabel K8LabelTitle{&CenterPanel, "K8LabelTitle", "询价计划单"};
    platform::TLabel LblZDRQ{&CenterPanel, "LblZDRQ", "制单日期"};
    platform::TDateEdit dtpZDRQ{&CenterPanel, "dtpZDRQ"};
    platform::TLabel LblCGY{&CenterPanel, "LblCGY", "采购员"};
    platform::TButtonEdit edtCGY{&CenterPanel, "edtCGY"};
    platform::TComboBox cbWPLX{&CenterPanel, "cbWPLX"};
    platform::TK8GridView K8GridView{&CenterPanel, "K8GridView"};
    platform::TLabel LblZDR{&CenterPanel, "LblZDR", "制单人"};
    platform::TEdit edtZDR{&CenterPanel, "edtZDR"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction SaveOneAction{&Actions, "SaveOneAction", "单条保存"};
    platform::TAction SaveAction{&Actions, "SaveAction", "保 存"};
    platform::TAction RefreshAction{&Actions, "RefreshAction", "刷 新"};
    platform::TAction PrintAction{&Actions, "PrintAction", "打 印"};
    platform::TAction CloseAction{&Actions, "CloseAction", "关 闭"};

    platform::TQELCollection& Lines() { return lines_; }
    platform::TK8CacheItem* CurrentLine();
    bool Modified() const { return modified_; }
    int32_t Buyer() const { return buyer_; }
    // The buyer's plan lines; every line starts as "确认采购".
    void LoadToDoTasks(int32_t buyer);
    // Sets the head's buyer (as the lookup does) and loads the buyer's lines.
    void SetBuyer(int32_t id, const std::string& name);
    // Picks the buyer among the buyers (duty 405 or 505), among every
    // employee when Ctrl was down at the last key press in the edit.
    void LookupBuyer();
    bool CtrlDown = false;
    bool ProcessBeforeSaveData();
    // userStarted: the question on goods with several suppliers first.
    void SaveAll(bool userStarted);
    void SaveOne();
    // Whether the goods was quoted by more than one supplier.
    bool WPHasMultiGYS(int32_t goods);
    void ShowLines();

    // IBillSelection
    bool GetCanMutilSelect() override { return true; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t columnID) override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;
    void FetchDataCollection(platform::TQELCollection& collection) override;
    // IXJViewerIntf
    int32_t GetDisplayWpID() override;
    bool GetCanSelect() override { return true; }
    void FeedBackSelectedItem(platform::TK8CacheItem& item) override;

private:
    void ShowLine(int index);
    void Print();
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    void SendLines(bool keepMultiGYS, int only);
    void AddPreparedLine(platform::TQELCollection& job, platform::TK8CacheItem& line);
    platform::TQELCollection lines_;
    int32_t buyer_ = 0;
    std::string buyerName_;
    bool modified_ = false;
};

}  // namespace purchase_client
