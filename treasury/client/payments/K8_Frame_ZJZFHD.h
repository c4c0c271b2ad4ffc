// Bank receipts of approved direct payments ("银行回单"): per application
// the user confirms the payment lines (确认) or returns them (退单). The
// pages list the applications not processed, confirmed in a month, and
// returned in a month; the hosted bill shows only the lines in that state.
#pragma once

#include <memory>
#include <string>

#include "K8_Util_YSLRBillUICtrl.h"
#include "platform/screens/frames.h"

namespace treasury_client {

inline constexpr platform::ClassID ZJZFHDFrameID = 0x13220096;
inline constexpr int32_t ZJZFHDBillFormatID = 14230;

class TK8FrmZJZFHD : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmZJZFHD, 0x13220096);

    TK8FrmZJZFHD();
    ~TK8FrmZJZFHD() override;
    uint32_t GetDefaultSvcID() const override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    void RefreshList();
    void InitCbMonth();
    // Opens the first application of the sub-kind's list when it has one.
    void FirstBill(const std::string& subKind);
    void PageControlLeftChange();
    void QRcbMonthChange();
    void ActQRExecute();
    void ActTDExecute();
    void K8Btn_SplitterClick();
    void SetSplitterBtn();

    bool BillTabShown() const;
    TZJZFSQModelUtil* Util() const { return util_.get(); }

private:
    std::string ActiveSubKind() const;
    platform::TListView& ListOf(const std::string& subKind);
    void ShowBillTab(bool shown);
    void OpenRow(platform::TListView& list, int row);

    std::unique_ptr<TZJZFSQModelUtil> util_;

    platform::TToolBar ToolBar1{this, "ToolBar1"};
    platform::TK8Panel plLeft{this, "plLeft"};
    platform::TPageControl PageControlLeft{&plLeft, "PageControlLeft"};
    platform::TTabSheet tsWCL{&PageControlLeft, "tsWCL", "未处理"};
    platform::TListView K8WCLBillList{&tsWCL, "K8WCLBillList"};
    platform::TTabSheet tsYQR{&PageControlLeft, "tsYQR", "已确认"};
    platform::TLabel lbQRMonth{&tsYQR, "lbQRMonth", "申请月份"};
    platform::TComboBox QRcbMonth{&tsYQR, "QRcbMonth"};
    platform::TListView K8YQRBillList{&tsYQR, "K8YQRBillList"};
    platform::TTabSheet tsYTD{&PageControlLeft, "tsYTD", "已退单"};
    platform::TLabel lbTDMonth{&tsYTD, "lbTDMonth", "申请月份"};
    platform::TComboBox TDcbMonth{&tsYTD, "TDcbMonth"};
    platform::TListView K8YTDBillList{&tsYTD, "K8YTDBillList"};
    platform::TSplitter Splitter1{this, "Splitter1"};
    platform::TButton K8Btn_Splitter{this, "K8Btn_Splitter", "<<"};
    platform::TPageControl PageControl1{this, "PageControl1"};
    platform::TTabSheet tsBill{&PageControl1, "tsBill", "直接支付申请单"};

    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction ActQR{&ActionList1, "ActQR", "确认"};
    platform::TAction ActTD{&ActionList1, "ActTD", "退单"};
    platform::TAction ActPrint{&ActionList1, "ActPrint", "打印"};
    platform::TAction ActClose{&ActionList1, "ActClose", "退出"};
};

}  // namespace treasury_client
