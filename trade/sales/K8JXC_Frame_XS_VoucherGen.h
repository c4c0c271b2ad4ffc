// The sales voucher screens: generation picks sales rows without voucher,
// stores them as voucher middle rows through the sales service and has
// merged vouchers made for them (a failure removes the middle rows and the
// vouchers made); cancellation picks vouchered rows, cancels and deletes
// their vouchers (one bill symbol per voucher) and removes their middle rows.
#pragma once

#include <memory>

#include "K8JXC_Util_UIComm.h"
#include "platform/billdesign/billdata.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/createpz.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform::sales_jobs {
class Tk8JXC_XS_VoucherJob;
}

namespace sales_client {

// What both screens share: the condition controls, the selection of sales
// rows and the voucher control.
class TXSVoucherFrameBase : public platform::TK8ClientBaseFrame, public trade_common_client::IBillSelection {
public:
    TXSVoucherFrameBase();
    ~TXSVoucherFrameBase() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TGroupBox GroupBox1{this, "GroupBox1", "条件设置"};
    platform::TLabel Label1{&GroupBox1, "Label1", "时间从"};
    platform::TDateEdit StartDateDP{&GroupBox1, "StartDateDP"};
    platform::TLabel Label2{&GroupBox1, "Label2", "至"};
    platform::TDateEdit EndDateDP{&GroupBox1, "EndDateDP"};
    platform::TLabel Label3{&GroupBox1, "Label3"};
    platform::TButtonEdit WPTypeBEdt{&GroupBox1, "WPTypeBEdt"};
    platform::TLabel Label4{&GroupBox1, "Label4"};
    platform::TButtonEdit DepartBEdt{&GroupBox1, "DepartBEdt"};
    platform::TLabel Label5{&GroupBox1, "Label5"};
    platform::TButtonEdit StoreBEdt{&GroupBox1, "StoreBEdt"};
    platform::TButton SelBt{this, "SelBt", "提取"};
    platform::TButton CloseBt{this, "CloseBt", "关闭"};

    bool GetCanMutilSelect() override { return true; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t columnID) override {
        (void)columnID;
        return text;
    }
    void FetchDataCollection(platform::TQELCollection& collection) override;

    void SelBtClick();
    // The condition rows: a sales-to-receivables head and a sales row.
    platform::TK8CacheItem& HeadRow() const { return *headRow_; }
    platform::TK8CacheItem& DataRow() const { return *dataRow_; }
    platform::TCreatePzCtrl2& VoucherCtrl() const { return *ctrl_; }
    platform::TBillSymbolList& Symbols() const { return *symbols_; }

protected:
    // The condition of the sales rows, with or without voucher.
    virtual void FillCondition(platform::sales_jobs::Tk8JXC_XS_VoucherJob& job) = 0;
    virtual const char* SuccessText() const = 0;
    // The voucher thing of the sales rows.
    static platform::TThingRecord Thing();
    void BindRef(platform::TK8CtrlColumnSets& sets, platform::TButtonEdit& edit, int16_t display);

    std::unique_ptr<platform::TK8CacheItem> headRow_, dataRow_;
    std::unique_ptr<platform::TK8CtrlColumnSets> headSets_, dataSets_;
    std::unique_ptr<platform::TCreatePzCtrl2> ctrl_;
    std::unique_ptr<platform::TBillSymbolList> symbols_;
};

class TFrmXSVoucherGen : public TXSVoucherFrameBase {
public:
    K8_CLASS(TFrmXSVoucherGen, 0x12320002);
    TFrmXSVoucherGen();
    void InitFrame() override;
    platform::TLabel Label6{&GroupBox1, "Label6", "业务员"};
    platform::TButtonEdit YWYBEdt{&GroupBox1, "YWYBEdt"};
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

protected:
    void FillCondition(platform::sales_jobs::Tk8JXC_XS_VoucherJob& job) override;
    const char* SuccessText() const override { return "生成凭证成功!"; }
};

class TFrmJXCXSUnVoucherGen : public TXSVoucherFrameBase {
public:
    K8_CLASS(TFrmJXCXSUnVoucherGen, 0x12320003);
    TFrmJXCXSUnVoucherGen();
    void InitFrame() override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

protected:
    void FillCondition(platform::sales_jobs::Tk8JXC_XS_VoucherJob& job) override;
    const char* SuccessText() const override { return "取消凭证成功!"; }
};

}  // namespace sales_client
