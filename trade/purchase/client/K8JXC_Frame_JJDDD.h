// The urgent purchase order ("紧急采购订单通知", 0x1202002D): the buyer
// extracts the approved lines of one urgent requisition through the bill
// selection dialog, gives each line a supplier, a buyer and a unit price,
// and saves them under one order number (urgent pipe state 5).
#pragma once

#include <cstdint>
#include <string>

#include "K8JXC_Util_UIComm.h"
#include "platform/core/collection.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace purchase_client {

// Grid columns of the urgent order screen (column 0 is the fixed row mark).
enum : int {
    jdWPCode = 1, jdWPName, jdUnit, jdModel, jdQty, jdGYS, jdPrice, jdMoney, jdCGY, jdColCount
};

// The line of a save that fails its checks and the message it gets
// ("请为" + goods name + "选择供应商。" / "选择采购员。" / "输入单价。"):
// the supplier first, then the buyer, then the unit price. Empty when the
// line passes.
std::string UrgentOrderLineFault(const platform::TK8CacheItem& line);

class TK8JXC_Frame_JJDD : public platform::TK8ClientBaseFrame,
                          public trade_common_client::IBillSelection,
                          private platform::IGridDataEvent {
public:
    K8_CLASS(TK8JXC_Frame_JJDD, 0x1202002D);
    TK8JXC_Frame_JJDD();
    ~TK8JXC_Frame_JJDD() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;

    platform::TLabel TitleLabel{this, "TitleLabel", "紧急采购订单通知"};
    platform::TPanel CenterPanel{this, "CenterPanel"};
    platform::TLabel LblStdCode{&CenterPanel, "LblStdCode", "订单号"};
    platform::TEdit edtStdCode{&CenterPanel, "edtStdCode"};
    platform::TLabel LblZDRQ{&CenterPanel, "LblZDRQ", "制单日期"};
    platform::TDateEdit dtpZDRQ{&CenterPanel, "dtpZDRQ"};
    platform::TLabel LblZDR{&CenterPanel, "LblZDR", "制单人"};
    platform::TEdit edtZDR{&CenterPanel, "edtZDR"};
    platform::TK8GridView K8GridView{this, "K8GridView"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction GetAction{&Actions, "GetAction", "提 取"};
    platform::TAction SaveAction{&Actions, "SaveAction", "已通知"};
    platform::TAction PrintAction{&Actions, "PrintAction", "打 印"};
    platform::TAction CloseAction{&Actions, "CloseAction", "关 闭"};

    // The lines on the screen, grid row 1 on.
    platform::TQELCollection& Lines() { return lines_; }
    platform::TK8CacheItem* CurrentLine();
    // "提 取": the requisition chosen in the selection dialog.
    void GetData();
    // "已通知": checks and sends every line under one order number.
    void SaveOrder();
    void Print();
    // Picks the current line's supplier / buyer (duty 405; every employee
    // when Ctrl was held at the last mouse-down in the grid).
    void LookupSupplier();
    void LookupBuyer();
    bool CtrlDown = false;
    std::string LayoutKey() const { return "JXCCG" + TitleLabel.Caption(); }

    // IBillSelection
    bool GetCanMutilSelect() override { return false; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t columnID) override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;
    void FetchDataCollection(platform::TQELCollection& collection) override;

private:
    void FetchNewOrderCode();
    void ShowLines();
    void ShowLine(int index);
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    platform::TQELCollection lines_;
};

}  // namespace purchase_client
