// The logic of a bill-list console operation: the thing's bill condition,
// the view data of the bill's head table and the rows the bill-head query
// answered. FetchOperationData runs the query and rebuilds the cache; the
// views ask for the data through GetLogicData.
#pragma once

#include <memory>

#include "platform/ledgerops/condition.h"
#include "platform/ledgerops/views.h"

namespace platform {

class TBillListLogic : public TLogic {
public:
    explicit TBillListLogic(std::unique_ptr<TQueryCondition> condition = nullptr);
    ~TBillListLogic() override;

    // Takes the thing: the condition's bill type follows it.
    void SetThing(const TThingRecord& thing) override;
    TQELBase* GetQueryCondition() override { return condition_.get(); }
    TQueryCondition& Condition() { return *condition_; }
    bool GetLogicData(TLogicData& data) override;

    // The view data's fields and their captions from the table's label.
    void FetchViewData(uint32_t tableID, const TDefaultViewRecord& view);
    // Runs the bill-head query with a copy of the condition (table ID of
    // the view) on the service and rebuilds the cache from its rows.
    // Answers the number of rows; the cache is left as it was on failure.
    int FetchOperationData(uint32_t serviceID = VoucherServiceID);

    TBillViewData ViewData;
    TRecordSetCache Cache;

private:
    std::unique_ptr<TQueryCondition> condition_;
    uint32_t tableID_ = 0;
};

}  // namespace platform
