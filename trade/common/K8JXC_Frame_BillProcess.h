// The batch processing frame: the one screen that runs every batch
// operation of the inventory bills. The console opens it with the class
// identifier of a processor as its code; the frame creates the processor,
// shows the processor's condition dialog, lists the processable bills with
// a tick column and hands the ticked bills to the processor in batches of
// ten (or all at once for a one-call processor) with a progress bar,
// removing the rows of processed bills.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "K8JXC_Frame_Progress.h"
#include "K8JXC_Util_BillProcess.h"
#include "platform/analysis/gridtools.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace trade_common_client {

// The stock-in voucher processors (their bills' money is in JXC_RKDB) and
// the four voucher processors that run without a progress bar.
inline constexpr platform::ClassID RKDCreatePZProcessorID = 0x1212001b;
inline constexpr platform::ClassID RKDMergeCreatePZProcessorID = 0x1212001e;
inline constexpr platform::ClassID RKDUnCreatePZProcessorID = 0x1212001d;
inline constexpr platform::ClassID CKDCreatePZProcessorID = 0x1212002b;
inline constexpr platform::ClassID CKDUnCreatePZProcessorID = 0x1212002e;

class TBillProcessFrame : public platform::TK8ClientBaseFrame, private platform::IGridDataEvent {
public:
    K8_CLASS(TBillProcessFrame, 0x11f2001f);
    TBillProcessFrame();
    ~TBillProcessFrame() override;

    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TActionList ActionList{this, "ActionList"};
    platform::TAction FindAction{&ActionList, "FindAction", "查询"};
    platform::TAction ProcessAction{&ActionList, "ProcessAction", "审核"};
    platform::TAction ShowBillAction{&ActionList, "ShowBillAction", "单据"};
    platform::TAction SelAllAction{&ActionList, "SelAllAction", "全选"};
    platform::TAction NoSelAction{&ActionList, "NoSelAction", "全清"};
    platform::TAction ExitAction{&ActionList, "ExitAction", "退出"};
    platform::TAction ColSelAction{&ActionList, "ColSelAction", "列选"};
    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TToolButton FindButton{&ToolBar, "FindButton"};
    platform::TToolButton ProcessButton{&ToolBar, "ProcessButton"};
    platform::TToolButton ShowBillButton{&ToolBar, "ShowBillButton"};
    platform::TToolButton SelAllButton{&ToolBar, "SelAllButton"};
    platform::TToolButton NoSelButton{&ToolBar, "NoSelButton"};
    platform::TToolButton SepButton{&ToolBar, "SepButton"};
    platform::TToolButton ExitButton{&ToolBar, "ExitButton"};
    platform::TK8GridView fAuditDataGridView{this, "fAuditDataGridView"};
    platform::TPanel BottomPanel{this, "BottomPanel"};
    platform::TLabel LblTotalMoney{&BottomPanel, "LblTotalMoney", "合计金额"};
    platform::TEdit LCEdtTotalMoney{&BottomPanel, "LCEdtTotalMoney", "0.00"};

    // Raises the object check "TBillProcessFrame.CreateBillProcessor" for a
    // class that is no registered processor.
    void CreateBillProcessor(platform::ClassID classID);
    void InitByBillProcessor();
    void Find();
    void Refresh();
    void Process();
    void SelectAll(bool selected);
    void ShowBill();
    // Whether a navigation request with this parameter is answered by this
    // frame: the same processor.
    bool NvgtTestIsSameFrame(int param) const;

    TK8JXCBillProcessor* Processor() const { return processor_.get(); }
    int HelpContext() const { return helpContext_; }
    bool ProgressOn() const { return progressOn_; }
    double TotalMoney() const { return totalMoney_; }
    // The ticked bills in row order.
    TBillIDPairDArray SelectedBills() const;
    // Facts of the last run: processor calls and the progress bar's steps
    // (its maximum and position when it closed; 0 without a bar).
    int LastCalls() const { return lastCalls_; }
    int LastProgressMax() const { return lastProgressMax_; }
    int LastProgressPosition() const { return lastProgressPosition_; }

private:
    void BeforeDataChange(platform::TK8GridView&, int, int, std::string&, bool&) override {}
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    int32_t RowBillID(int row) const;
    void SetRowBill(int row, int32_t billID, int32_t billTag);
    void ClearRow(int row);
    void RemoveProcessedRows(const TBillIDPairDArray& unprocessed);
    void TickBills(const TBillIDPairDArray& bills);
    void ShowTotal();
    double BillMoney(int32_t billID) const;

    std::unique_ptr<TK8JXCBillProcessor> processor_;
    std::unique_ptr<platform::GridInfoStorage> layout_;
    platform::TGridViewSelect select_{fAuditDataGridView};
    bool rebuildColumns_ = false;
    bool progressOn_ = true;
    bool listening_ = false;
    bool filling_ = false;
    double totalMoney_ = 0;
    int helpContext_ = 0;
    int lastCalls_ = 0;
    int lastProgressMax_ = 0;
    int lastProgressPosition_ = 0;
};

}  // namespace trade_common_client
