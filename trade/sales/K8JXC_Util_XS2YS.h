// Sales to receivables ("生成应收"): the heads that submitted deliveries
// and returns left in the sales service are offered for a condition; every
// ticked head becomes one saved receivable bill of the receivables module
// (three amounts and a receipt-plan row), and the head is marked with the
// receivable bill's identifier.
//
// The bill and the mark go to different services, so a mark can fail
// after its bill was saved: the run then stops with a message naming the
// saved receivable bill and the head left unmarked, so that nobody runs
// it again blindly and makes a second bill for the head.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8JXC_Util_UIComm.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/collection.h"
#include "platform/remote/request.h"

namespace platform {
class TK8UIContext;
}

namespace sales_client {

// Account use categories (column 68 of the accounts).
inline constexpr int32_t kReceivableCategory = 44;
inline constexpr int32_t kSalesToReceivableCategory = 228;
// The receivables bill model the bills are written with.
inline constexpr uint32_t kReceivableModelClass = 0x11830038;

class Tk8JXCXS2YS : public platform::TK8BusinessModel, public trade_common_client::IBillSelection {
public:
    explicit Tk8JXCXS2YS(platform::TComponent* owner = nullptr);
    ~Tk8JXCXS2YS() override;
    uint32_t GetDefaultSvcID() const override;

    // The whole run: condition, selection, one bill per ticked head. true
    // when every ticked head was turned (or none was ticked).
    bool SaveData();
    // The heads of the condition offered in the selection dialog; true on OK.
    virtual bool SelectDataOK();
    // A new bill of the receivables model filled from the head.
    void DoSaveXS2YS(platform::TK8CacheItem& head);
    // The mark of the head with its receivable bill.
    void DoUpdateXS2YS(platform::IQELRequest& request, platform::TK8CacheItem& head);
    // The default account of the category (0: none); the intermediate
    // account (raises when there is none).
    int32_t GetYSDefKMID(int32_t category);
    int32_t GetYsJSKMID();

    bool GetCanMutilSelect() override { return true; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t columnID) override {
        (void)columnID;
        return text;
    }
    void FetchDataCollection(platform::TQELCollection& collection) override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

    platform::TBizModel& ReceivableModel() const { return *model_; }
    platform::TQELCollection& Heads() { return heads_; }

    platform::TDateTime DateFrom = 0, DateTo = 0, YsDate = 0;
    std::string CustomerFrom, CustomerTo;
    int32_t SalesmanID = 0;

private:
    std::unique_ptr<platform::TBizModel> model_;
    platform::TQELCollection heads_;
};

}  // namespace sales_client

// The entry of "生成应收", found by name: runs the transfer with owner and
// shows the success hint. The context is not used.
extern "C" bool JXC_ExportXS2YSData(platform::TComponent* owner, platform::TK8UIContext* context);
