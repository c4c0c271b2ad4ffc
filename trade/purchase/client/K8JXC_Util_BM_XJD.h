// Inquiry bills ("询价单"): the prices suppliers quote for goods. A bill by
// supplier holds one supplier in its head and one line per goods item; a
// bill by goods holds one goods item and one line per supplier. Saving
// sends the bill and, per line, a price row for the price list jxc_xjd_p
// whose validity is the last inquiry's (30 days when there is none).
// TK8JXCBM_XJD is no bill: the standalone inquiry screens create it for
// the head's column sets and a new bill number.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/billdesign/bizmodel.h"

namespace platform {
class TK8CacheItem;
}

namespace purchase_client {

// The bill-designer action that sets the current goods' default price invalid.
inline constexpr int kXJActNoUseItem = 6154;
// Prices below this are no prices.
inline constexpr double kXJMinPrice = 0.000001;

class TK8JXCBM_XJD : public platform::TBillBusinessModel {
public:
    K8_BILLMODEL(TK8JXCBM_XJD, 0x12020027, 0);
    std::string ModelDescription() const override { return "进销存采购－询价单(非UI单据，请勿使用)"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 0;
        return true;
    }
};

// What the two input models share; InquiryKind is 0 by supplier, 1 by goods.
class TK8JXC_XJDInputBase : public platform::TAllFunctionBillBusinessModel {
public:
    TK8JXC_XJDInputBase();
    ~TK8JXC_XJDInputBase() override;
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    uint32_t GetDefaultSvcID() const override { return 0x12010000; }
    void ExtSavedRequest(platform::IQELRequest& request) override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    virtual int32_t InquiryKind() const = 0;
    // The price row the save fills for each line before sending a copy.
    const platform::TK8CacheItem& PriceTemplate() const { return *price_; }

protected:
    platform::TK8CacheItem& Head() const { return *GetMasterCacheItem(); }
    // Makes line index current and shows the lines again.
    void MakeCurrent(int index);
    // Reloads the lines after the head's supplier (goods) was picked.
    void ReloadLines(int32_t pickedID);
    virtual void AfterLinePick(platform::TK8CacheItem& line) = 0;
    virtual void AfterHeadPick() {}
    virtual void SortLines(std::vector<std::unique_ptr<platform::TQELBase>>& rows) { (void)rows; }

private:
    std::unique_ptr<platform::TK8CacheItem> price_;
};

// Inquiry by supplier.
class TK8JXC_XJDInput : public TK8JXC_XJDInputBase {
public:
    K8_BILLMODEL(TK8JXC_XJDInput, 0x12020040, 0x100e);
    std::string ModelDescription() const override { return "进销存采购-询价单录入(供应商)"; }
    int GetHelpContext() const override { return 10020100; }
    int32_t InquiryKind() const override { return 0; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    bool BeforeSave() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CCSValueFormatEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, int kind, std::string& text,
                             bool& handled) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    // "失效": the current goods' default price set invalid (mode 1 update, 2 execute).
    void NoUseItem(platform::TQELUIActionInfo& info, int mode);

protected:
    void AfterLinePick(platform::TK8CacheItem& line) override;
    void SortLines(std::vector<std::unique_ptr<platform::TQELBase>>& rows) override;
};

// Inquiry by goods.
class TK8JXC_XJDInputWP : public TK8JXC_XJDInputBase {
public:
    K8_BILLMODEL(TK8JXC_XJDInputWP, 0x12020042, 0x1011);
    std::string ModelDescription() const override { return "进销存采购-询价单录入(物品)"; }
    int GetHelpContext() const override { return 10020200; }
    int32_t InquiryKind() const override { return 1; }
    bool BeforeSave() override;

protected:
    void AfterLinePick(platform::TK8CacheItem& line) override;
    void AfterHeadPick() override;
};

}  // namespace purchase_client
