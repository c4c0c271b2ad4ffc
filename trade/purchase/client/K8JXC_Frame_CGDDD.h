// Purchase order notification by supplier ("采购订单通知", 0x12020011):
// the approved plan lines of a buyer become one order per supplier. For
// the chosen supplier the plan lines are shown one row per run of equal
// goods (quantity and money summed, the mark carried), sorted by goods
// code; "已通知" writes the order number, maker, make date and pipe state 8
// into every plan line of the supplier, "不通知" hands a goods back to the
// pool without an order number and the hidden "删行" voids it.
//
//     open 0x12020011 → pick the buyer → choose a supplier → 已通知
#pragma once

#include <string>
#include <vector>

#include "K8JXC_Util_OrderNotify.h"

namespace purchase_client {

class TK8JXC_Frame_CGDD : public TOrderNotifyBase, public platform::IGridDataEvent {
public:
    K8_CLASS(TK8JXC_Frame_CGDD, 0x12020011);
    TK8JXC_Frame_CGDD();
    ~TK8JXC_Frame_CGDD() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    int GetHelpContext() const { return 10030400; }

    platform::TActionList Actions{this, "Actions"};
    platform::TAction SaveAction{&Actions, "SaveAction", "已通知"};
    platform::TAction Act_DeleteRow{&Actions, "Act_DeleteRow", "删行"};
    platform::TAction Act_UnNotify{&Actions, "Act_UnNotify", "不通知"};
    platform::TAction PrintAction{&Actions, "PrintAction", "打 印"};
    platform::TAction PTAction{&Actions, "PTAction", "批量打印"};
    platform::TAction TDAction{&Actions, "TDAction", "套 打"};
    platform::TAction CloseAction{&Actions, "CloseAction", "关 闭"};
    platform::TAction TDSetAction{&Actions, "TDSetAction", "套打设置"};
    platform::TAction Act_EnableStdcode{&Actions, "Act_EnableStdcode", "订单号"};
    platform::TAction Act_EnableView{&Actions, "Act_EnableView", "删行"};

    platform::TPanel CenterPanel{this, "CenterPanel"};
    platform::TLabel LblStdCode{&CenterPanel, "LblStdCode", "订单号"};
    platform::TEdit edtStdCode{&CenterPanel, "edtStdCode"};
    platform::TLabel LblCGY{&CenterPanel, "LblCGY", "采购员"};
    platform::TButtonEdit edtCGY{&CenterPanel, "edtCGY"};
    platform::TLabel LblGHS{&CenterPanel, "LblGHS", "供应商 "};
    platform::TComboBox cbGHS{&CenterPanel, "cbGHS"};
    platform::TLabel LblStart{&CenterPanel, "LblStart", "开始日期"};
    platform::TDateEdit StartDateDP{&CenterPanel, "StartDateDP"};
    platform::TLabel LblEnd{&CenterPanel, "LblEnd", "结束日期"};
    platform::TDateEdit EndDateDP{&CenterPanel, "EndDateDP"};
    platform::TLabel LblZDR{&CenterPanel, "LblZDR", "制单人"};
    platform::TEdit edtZDR{&CenterPanel, "edtZDR"};
    platform::TLabel LblSum{&CenterPanel, "LblSum", "合计金额"};
    platform::TEdit cedtSum{&CenterPanel, "cedtSum"};
    platform::TLabel LblZDRQ{&CenterPanel, "LblZDRQ", "制单日期"};
    platform::TDateEdit dtpZDRQ{&CenterPanel, "dtpZDRQ"};
    platform::TCheckBox IsFPDHCB{&CenterPanel, "IsFPDHCB", "分批到货"};
    platform::TK8GridView sgWP{this, "sgWP"};

    // The plan lines of the chosen supplier as answered, and the display
    // rows (one per run of equal goods; the head row's sub-rows).
    platform::TQELCollection& PlanLines() { return lines_; }
    std::vector<platform::TK8CacheItem*> DisplayRows() { return Rows(); }
    // "分批到货" ticked or cleared: every display row and plan line follows.
    void SplitDeliveryClicked();
    // "不通知" and "删行" on the display row under the cursor.
    void UnNotify();
    void DeleteRow();
    // The header lines of the print.
    void AddHeaderLines(platform::TCWPrinter& printer) override;

    // IGridDataEvent: the "分批到货" cell of a display row.
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;

protected:
    std::string LayoutKey() const override;
    std::string PanelName() const override { return "进销存-采购订单"; }
    void PrepareSupplierQuery(purchase_jobs::TCGOrderNotifyJob& job) override;
    void LoadSupplierRows(int32_t supplierID) override;
    void SendNotify() override;
    void DropRows() override;
    std::vector<platform::TK8CacheItem*> PrintDataRows() override;

private:
    // Runs the statement for every plan line of the current display row's
    // goods, then drops the lines and the row.
    void TakeOutCurrentRow(const char* statement);
    platform::TQELCollection lines_;
};

}  // namespace purchase_client
