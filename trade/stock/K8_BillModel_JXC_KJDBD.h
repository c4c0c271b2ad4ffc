// Store transfers ("进销存-仓库调拨单"): goods moved from the out store to
// the in store. The bill model with its line helper, the processors of
// audit (1), generation of the transfer stock bills (16) and both at once
// (17), and the condition screen of transfer processing.
//
// A transfer moves through statuses the inventory service sets: 0 new →
// audit → 16 audited → generate → 32 completed, or 0 → "完成" (audit and
// generate) → 32. The service builds the transfer stock-out and stock-in
// bills. In department mode stores stand for departments and store keepers
// for department managers; only the messages change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_BillModel_JXC_KC.h"
#include "platform/jobs/stock_jobs.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace stock_client {

// The state action of the transfer.
enum : int { kjdbdaPost = 7170 };
inline constexpr platform::ClassID cls_KJDBDProcessFilterCondiFrame = 0x12120054;

// The state action of a status (-1: no bill): its caption.
const char* KJDBDActionCaption(int32_t status);

class TK8JXCKJDBDBillHelper : public TK8JXCKCBillHelper {
public:
    using TK8JXCKCBillHelper::TK8JXCKCBillHelper;
    const char* ClassName() const override { return "TK8JXCKJDBDBillHelper"; }
    // Goods chosen by category: the lines reset unless appending; goods
    // already on the bill skipped; empty lines filled before new ones.
    void DoMultiAddWP(TK8MultiWPSelectFA& atom) override;
    // True when a line holds the goods; otherwise emptyLine is the last
    // line without goods (-1: none).
    bool KJDBWPExists(platform::TK8CacheItem& head, int32_t goodsID, int& emptyLine);
};

class TK8JXCKJDBDModel : public TK8JXCKCBillModel {
public:
    K8_BILLMODEL(TK8JXCKJDBDModel, 0x12120031, 0x1130);
    std::string ModelDescription() const override { return "进销存-仓库调拨单"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) override;
    void InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) override;
    void DefinePostActnData(platform::TActionItemDefiner& definer) override;
    void DefineBfrExtActnData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    bool CanMultiWPSelect() override;
    void AfterSave() override;
    void AfterPaste() override;
    void DoHandleKJDBDPost(platform::TQELUIActionInfo& info, int mode);

protected:
    std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> CreateBillHelper() override;
    void InitBillHelper(trade_common_client::TK8JXCWPBillHelper& helper) override;
};

// The transfer processors: audit (1), generation of the stock bills (16),
// audit and generation (17).
class TK8JXCKJDBDBillProcessor : public TK8JXCKCBillProcessor {
public:
    K8_CLASS(TK8JXCKJDBDBillProcessor, 0x12120037);
    TK8JXCKJDBDBillProcessor();
    platform::stock_jobs::TK8JXCKJDBDProcessFilterCondi Condi;
    platform::TK8CacheItem& FilterBuffer() { return *buffer_; }

    bool SupportsProcess(int32_t index) override;
    void SetProcessIndex(int32_t index) override { SetSupportedProcessIndex(index); }
    void GetTitles(std::string& title, std::string& actionCaption, int& imageIndex) override;
    int64_t GetResourceID() override;
    platform::ClassID GetCondiFrameClassID() override { return cls_KJDBDProcessFilterCondiFrame; }
    bool BillCanProcess(int32_t index, platform::TAbstractBillBusinessModel& model) override;
    trade_common_client::IK8JXCProcessBillsRef SelectBills() override;
    void CondiFromCacheItem();

protected:
    void DoProcess(trade_common_client::TBillIDPairDArray& bills, std::string& msg, const std::string& user) override;
    int DoFillBillModelDescs(std::vector<platform::TListItemData>& list, int32_t selectedModelID) override;

private:
    std::unique_ptr<platform::TK8CacheItem> buffer_;
};

// The batch processor that audits and generates at once.
class TK8JXCKJDBDBillPrcssrPAndC : public TK8JXCKJDBDBillProcessor {
public:
    K8_CLASS(TK8JXCKJDBDBillPrcssrPAndC, 0x1212003c);
    TK8JXCKJDBDBillPrcssrPAndC() { SetProcessIndex(17); }
};

}  // namespace stock_client
