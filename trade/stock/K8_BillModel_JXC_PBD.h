// Semi-finished product ratios ("库存-半成品配比单"): for one semi-finished
// product kept in a semi-finished store (store kind 2), the raw materials it
// is made of with their yield rate and ratio amount. A plain maintained bill
// (entered, changed, saved, deleted) on the trade bill base rather than the
// inventory base, with its own required fields and no completion step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_BillModel_JXC.h"
#include "K8_BillModel_JXC_KC.h"
#include "platform/jobs/stock_jobs.h"

namespace stock_client {

// The completion action the ratio bill hides.
enum : int { pbdaPost = 7184 };

class TK8JXCPBDBillHelper : public trade_common_client::TK8JXCWPBillHelper {
public:
    using TK8JXCWPBillHelper::TK8JXCWPBillHelper;
    const char* ClassName() const override { return "TK8JXCPBDBillHelper"; }
};

class TK8JXCPBDModel : public trade_common_client::TK8JXCBillModel {
public:
    K8_BILLMODEL(TK8JXCPBDModel, 0x12120074, 0x1153);
    std::string ModelDescription() const override { return "库存-半成品配比单"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    bool BeforeSave() override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    bool HelpCanHandleEvent() override;

    TK8JXCKCBillRqrdFields& HeadFields() { return headFields_; }
    TK8JXCKCBillRqrdFields& BodyFields() { return bodyFields_; }
    virtual void InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body);
    bool CheckBillHead();
    bool CheckAllBillBodyItem();
    bool CheckBillBodyItem();
    bool CheckMasterFieldRequired(int16_t columnID, const std::string& msg, bool ignorable);
    bool CheckDetailFieldRequired(int16_t columnID, const std::string& msg, bool ignorable);
    void DisableHelperHandleEvent() { ++suspended_; }
    void EnableHelperHandleEvent() { if (suspended_ > 0) --suspended_; }
    // Stores a ratio bill may name: semi-finished stores (kind 2).
    static bool FilterStoreEvent(platform::TK8CacheItem& store);

protected:
    void InitModel() override;
    std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> CreateBillHelper() override;
    void InitBillHelper(trade_common_client::TK8JXCWPBillHelper& helper) override;

private:
    TK8JXCKCBillRqrdFields headFields_, bodyFields_;
    int suspended_ = 0;
};

}  // namespace stock_client
