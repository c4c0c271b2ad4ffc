// Purchase order notification with summary rows ("采购订单通知",
// 0x12020044): the second notification screen. The server answers a
// supplier's lines with a summary row after each group; summary rows are
// drawn silver, never totalled and never sent, and a double-click on one
// folds or unfolds the lines of its group ("显示/隐藏明细" does it for all).
// The supplier's phone and contact person come from the supplier table.
#pragma once

#include <string>
#include <vector>

#include "K8JXC_Util_OrderNotify.h"

namespace purchase_client {

class TFrmDDNotify : public TOrderNotifyBase, public platform::IGridDataEvent {
public:
    K8_CLASS(TFrmDDNotify, 0x12020044);
    TFrmDDNotify();
    ~TFrmDDNotify() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    int GetHelpContext() const { return 10030400; }

    platform::TActionList Actions{this, "Actions"};
    platform::TAction Act_Notified{&Actions, "Act_Notified", "已通知"};
    platform::TAction Act_Print{&Actions, "Act_Print", "打印"};
    platform::TAction Act_PLPrint{&Actions, "Act_PLPrint", "批量打印"};
    platform::TAction Act_TPrint{&Actions, "Act_TPrint", "套打"};
    platform::TAction Act_Switch{&Actions, "Act_Switch", "显示/隐藏明细"};
    platform::TAction Act_Close{&Actions, "Act_Close", "关闭"};
    platform::TAction Act_EnableStdcode{&Actions, "Act_EnableStdcode", "订单号"};

    platform::TPanel HeadPanel{this, "HeadPanel"};
    platform::TLabel LblStdCode{&HeadPanel, "LblStdCode", "订单号"};
    platform::TEdit StdCodeEdt{&HeadPanel, "StdCodeEdt"};
    platform::TLabel LblGHS{&HeadPanel, "LblGHS", "供应商"};
    platform::TComboBox GHSCB{&HeadPanel, "GHSCB"};
    platform::TLabel LblCGY{&HeadPanel, "LblCGY", "采购员"};
    platform::TButtonEdit CGYBEdt{&HeadPanel, "CGYBEdt"};
    platform::TLabel LblTel{&HeadPanel, "LblTel", "联系电话"};
    platform::TLabel GYSTelLB{&HeadPanel, "GYSTelLB", ""};
    platform::TLabel LblLinkMan{&HeadPanel, "LblLinkMan", "联系人"};
    platform::TLabel LinkManLB{&HeadPanel, "LinkManLB", ""};
    platform::TLabel LblZDR{&HeadPanel, "LblZDR", "制单人"};
    platform::TEdit ZDREdt{&HeadPanel, "ZDREdt"};
    platform::TLabel LblZDRQ{&HeadPanel, "LblZDRQ", "制单日期"};
    platform::TDateEdit ZDRQDP{&HeadPanel, "ZDRQDP"};
    platform::TLabel LblTotal{&HeadPanel, "LblTotal", "合计金额"};
    platform::TEdit TotalPriceCEdt{&HeadPanel, "TotalPriceCEdt"};
    platform::TK8GridView sgWP{this, "sgWP"};

    // The rows as answered (order lines and summary rows).
    std::vector<platform::TK8CacheItem*> AnsweredRows() { return Rows(); }
    static bool IsSummary(platform::TK8CacheItem& row);
    // Whether order lines are shown (switched by "显示/隐藏明细").
    bool DetailShown() const { return detailShown_; }
    // A double-click on the grid row: a summary row folds or unfolds its group.
    void RowDblClicked(int col, int row);
    void SwitchDetail();
    // The print's rows drawn apart: row 1 and every summary row's grid row + 1.
    std::vector<int> SpecialRows() override { return specialRows_; }
    void AddHeaderLines(platform::TCWPrinter& printer) override;

    // IGridDataEvent: the "采购备注" cell of an order line.
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;

protected:
    std::string LayoutKey() const override;
    std::string PanelName() const override { return "进销存--采购订单"; }
    void PrepareSupplierQuery(purchase_jobs::TCGOrderNotifyJob& job) override;
    void LoadSupplierRows(int32_t supplierID) override;
    void SendNotify() override;
    std::vector<platform::TK8CacheItem*> PrintDataRows() override;
    void HeadFieldChanged(int16_t columnID) override;
    void AfterNotified() override;
    void AfterShowRows() override;

private:
    void LoadContact(int32_t supplierID);
    void ClearContact();
    bool detailShown_ = true;
    std::vector<int> specialRows_{1};
};

}  // namespace purchase_client
