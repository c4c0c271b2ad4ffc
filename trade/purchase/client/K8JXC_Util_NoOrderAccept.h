// The acceptance without order (无定单收货): goods that arrive without a
// purchase order are entered line by line, each line priced from the
// latest known purchase price of the goods. No plan line is touched; every
// line is marked as an acceptance without order (kind 2).
//
//     TK8JXC_NoOrderAccept bill;            // opened by the bill designer
//     // picking a goods code asks the service for its time price and,
//     // while the head has none, its supplier
#pragma once

#include <cstdint>
#include <string>

#include "K8JXC_Util_SHBase.h"
#include "platform/jobs/trade_common_jobs.h"

namespace purchase_client {

// Positions of the purchasing configuration flags this bill reads.
inline constexpr int kCfgPriceLock = 4;  // a known unit price may not be changed
inline constexpr int kCfgFreeStore = 5;  // store purchases may use any store

// A supplier typed by its code into the row's supplier columns (ID at
// idColumn, code and name after it): the ID and name of the supplier of
// that code, or all three cleared when base data knows no such supplier.
bool SupplierByCode(platform::TK8UIContext& context, platform::TK8CacheItem& row, int16_t idColumn);

class TK8JXC_NoOrderAccept : public TK8JXC_SHBase {
public:
    K8_BILLMODEL(TK8JXC_NoOrderAccept, 0x12020038, 0x100c);
    TK8JXC_NoOrderAccept() { updateCGJHD_ = false; }
    std::string ModelDescription() const override { return "进销存采购-无定单收货"; }
    int GetHelpContext() const override { return 10030600; }
    int64_t GetBillModifyResID() override { return 0x6038; }
    void CustomizeModel() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void DoItemAdded() override;
    // Keeps the head's supplier and checker for the next new bill.
    bool BeforeAdd() override;
    void AfterAdd() override;
    bool BeforeSave() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    void ActSinglePrintHZ(platform::TQELUIActionInfo& info, int mode) override;
    void ActBackForwardPrint(platform::TQELUIActionInfo& info, int mode);
    // A new line takes department, store and purchase type from the line
    // above when it has neither department nor store.
    void SetDefaultBillType(int index);
    // Stores offered: any with the free store flag, else ordinary ones.
    bool FilterStoreEvent(platform::TK8CacheItem& store) const;
    // Goods offered: those without over-receipt allowance.
    static bool FilterWpEvent(platform::TK8CacheItem& goods);

    bool PriceLock() const { return config_.Data.Flags[kCfgPriceLock - 4]; }
    bool FreeStore() const { return config_.Data.Flags[kCfgFreeStore - 4]; }
    bool WZFD() const { return wzfd_; }

private:
    // The unit price column read-only for a known price under the price lock.
    void LockPrice(platform::TK8CacheItem* line);

    platform::trade_common_jobs::TJXCConfigDataFilter config_;
    struct TKept {
        int32_t id = 0;
        std::string code, name;
    } keptGYS_, keptYHY_;
    bool wzfd_ = false;
};

}  // namespace purchase_client
