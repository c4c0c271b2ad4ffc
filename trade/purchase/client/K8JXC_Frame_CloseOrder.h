// Closing purchase orders ("关闭订单", 0x1202002E): the user sets a date
// range and optionally a supplier, picks order lines in the bill selection
// dialog and closes them for good, so that they no longer wait for
// acceptance. Closing cannot be undone from the client; answering no to
// the question sends nothing.
#pragma once

#include <memory>
#include <string>

#include "K8JXC_Util_UIComm.h"
#include "platform/core/collection.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {
class TK8CtrlColumnSets;
class TK8CacheItem;
}  // namespace platform

namespace purchase_client {

class TFrmCloseOrder : public platform::TK8ClientBaseFrame, public trade_common_client::IBillSelection {
public:
    K8_CLASS(TFrmCloseOrder, 0x1202002E);
    TFrmCloseOrder();
    ~TFrmCloseOrder() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    int GetHelpContext() const { return 10031100; }

    platform::TGroupBox GroupBox1{this, "GroupBox1", "订单过滤条件设置"};
    platform::TLabel LblStart{&GroupBox1, "LblStart", "时间从"};
    platform::TDateEdit DpeStartDate{&GroupBox1, "DpeStartDate"};
    platform::TLabel LblEnd{&GroupBox1, "LblEnd", "至"};
    platform::TDateEdit DpeEndDate{&GroupBox1, "DpeEndDate"};
    platform::TLabel LblGYS{&GroupBox1, "LblGYS", "供应商:"};
    platform::TButtonEdit BueGYS{&GroupBox1, "BueGYS"};
    platform::TButton BtnOK{this, "BtnOK", "提取"};
    platform::TButton BtnClose{this, "BtnClose", "关闭"};

    platform::TK8CacheItem& FilterRow() { return *filterRow_; }

    // Shows the bill selection dialog; "关闭订单成功!" when it ends with 1.
    void Extract();

    // IBillSelection
    bool GetCanMutilSelect() override { return true; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t) override { return text; }
    void FetchDataCollection(platform::TQELCollection& collection) override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

private:
    std::unique_ptr<platform::TK8CacheItem> filterRow_;
    std::unique_ptr<platform::TK8CtrlColumnSets> filterSets_;
};

}  // namespace purchase_client
