// The stock-in and stock-out batch processors: auditing through the
// inventory service, vouchers through the module's voucher function, and
// their voucher subclasses with a fixed process index.
//
// | processor                              | class      | index          |
// | TK8JXCRKDBillProcessor                 | 0x1212001a | 1, 256, 260    |
// | TK8JXCRKDBillPrcsrForCreatePZ          | 0x1212001b | 256            |
// | TK8JXCRKDBillPrcsrForMergeCreatePZ     | 0x1212001e | 256, one call  |
// | TK8JXCRKDBillPrcsrForUnCreatePZ        | 0x1212001d | 260            |
// and the stock-out twins 0x1212002a, 0x1212002b, 0x1212002f, 0x1212002e.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_BillModel_JXC_KC.h"
#include "platform/data/cacheitem.h"
#include "platform/jobs/stock_jobs.h"

namespace stock_client {

using trade_common_client::IK8JXCProcessBillsRef;
using trade_common_client::TBillIDPairDArray;

// What tells the stock-in processor from the stock-out one.
struct TKCProcessKind {
    int32_t Group;                 // descriptor family (0x110f stock-in, 0x111f stock-out)
    uint32_t HeadTable;
    int16_t StatusColumn;
    int16_t VoucherColumn;
    platform::ClassID CondiFrame;  // the filter screen
    uint8_t Direction;             // of the audit record: 1 stock-in, 0 stock-out
    const char* AuditTitle;
    const char* MergedTitle;
    const char* SingleTitle;
    const char* CancelTitle;
    const char* CancelCaption;
    int HelpContexts[4];           // audit, single vouchers, merged vouchers, cancel
};

class TK8JXCKCInOutBillProcessor : public TK8JXCKCBillProcessor {
public:
    // The filter condition, edited by the filter screen.
    platform::stock_jobs::TK8JXCRKDProcessFilterCondi Condi;
    // The filter buffer: a head row of the bill's head table holding
    // supplier, store, department, person and store keeper.
    platform::TK8CacheItem& FilterBuffer() { return *buffer_; }
    const TKCProcessKind& ProcessKind() const { return *kind_; }

    bool SupportsProcess(int32_t index) override;
    void SetProcessIndex(int32_t index) override { SetSupportedProcessIndex(index); }
    bool BillCanProcess(int32_t index, platform::TAbstractBillBusinessModel& model) override;
    void GetTitles(std::string& title, std::string& actionCaption, int& imageIndex) override;
    platform::ClassID GetCondiFrameClassID() override { return kind_->CondiFrame; }
    void DoSetModelID(int32_t modelID) override { Condi.ModelID = modelID; }
    int64_t GetResourceID() override;
    int GetHelpContext() override;
    IK8JXCProcessBillsRef SelectBills() override;
    // The five IDs from the filter buffer into the condition.
    void CondiFromCacheItem();
    void AuditBills(TBillIDPairDArray& bills, std::string& msg, const std::string& user);
    void CreatePZs(TBillIDPairDArray& bills, std::string& msg, bool create, const std::string& user);

protected:
    explicit TK8JXCKCInOutBillProcessor(const TKCProcessKind& kind);
    void DoProcess(TBillIDPairDArray& bills, std::string& msg, const std::string& user) override;
    int DoFillBillModelDescs(std::vector<platform::TListItemData>& list, int32_t selectedModelID) override;
    // The selection record of the kind, filled and sent.
    virtual std::vector<platform::IQELRecordSet> CallSelection(int32_t state, uint8_t pzState, int& idIndex,
                                                               int& tagIndex, std::vector<std::string>& captions) = 0;

private:
    const TKCProcessKind* kind_;
    std::unique_ptr<platform::TK8CacheItem> buffer_;
};

class TK8JXCRKDBillProcessor : public TK8JXCKCInOutBillProcessor {
public:
    K8_CLASS(TK8JXCRKDBillProcessor, 0x1212001a);
    TK8JXCRKDBillProcessor();

protected:
    std::vector<platform::IQELRecordSet> CallSelection(int32_t state, uint8_t pzState, int& idIndex, int& tagIndex,
                                                       std::vector<std::string>& captions) override;
};

class TK8JXCCKDBillProcessor : public TK8JXCKCInOutBillProcessor {
public:
    K8_CLASS(TK8JXCCKDBillProcessor, 0x1212002a);
    TK8JXCCKDBillProcessor();

protected:
    std::vector<platform::IQELRecordSet> CallSelection(int32_t state, uint8_t pzState, int& idIndex, int& tagIndex,
                                                       std::vector<std::string>& captions) override;
};

class TK8JXCRKDBillPrcsrForCreatePZ : public TK8JXCRKDBillProcessor {
public:
    K8_CLASS(TK8JXCRKDBillPrcsrForCreatePZ, 0x1212001b);
    TK8JXCRKDBillPrcsrForCreatePZ() { SetProcessIndex(trade_common_client::piCreatePZ); }
};
class TK8JXCRKDBillPrcsrForMergeCreatePZ : public TK8JXCRKDBillPrcsrForCreatePZ {
public:
    K8_CLASS(TK8JXCRKDBillPrcsrForMergeCreatePZ, 0x1212001e);
    TK8JXCRKDBillPrcsrForMergeCreatePZ() { SetOneCall(true); }
};
class TK8JXCRKDBillPrcsrForUnCreatePZ : public TK8JXCRKDBillProcessor {
public:
    K8_CLASS(TK8JXCRKDBillPrcsrForUnCreatePZ, 0x1212001d);
    TK8JXCRKDBillPrcsrForUnCreatePZ() { SetProcessIndex(trade_common_client::piUnCreatePZ); }
};
class TK8JXCCKDBillPrcsrForCreatePZ : public TK8JXCCKDBillProcessor {
public:
    K8_CLASS(TK8JXCCKDBillPrcsrForCreatePZ, 0x1212002b);
    TK8JXCCKDBillPrcsrForCreatePZ() { SetProcessIndex(trade_common_client::piCreatePZ); }
};
class TK8JXCCKDBillPrcsrForMergeCreatePZ : public TK8JXCCKDBillPrcsrForCreatePZ {
public:
    K8_CLASS(TK8JXCCKDBillPrcsrForMergeCreatePZ, 0x1212002f);
    TK8JXCCKDBillPrcsrForMergeCreatePZ() { SetOneCall(true); }
};
class TK8JXCCKDBillPrcsrForUnCreatePZ : public TK8JXCCKDBillProcessor {
public:
    K8_CLASS(TK8JXCCKDBillPrcsrForUnCreatePZ, 0x1212002e);
    TK8JXCCKDBillPrcsrForUnCreatePZ() { SetProcessIndex(trade_common_client::piUnCreatePZ); }
};

}  // namespace stock_client
