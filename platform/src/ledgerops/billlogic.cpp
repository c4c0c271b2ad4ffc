// The logic of a bill-list console operation (see billlogic.h).

#include "platform/ledgerops/billlogic.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"

namespace platform {

// A null condition is replaced by a plain TBillHeadQueryCondition, so SetThing and
// FetchOperationData can use condition_ without a null test.
TBillListLogic::TBillListLogic(std::unique_ptr<TQueryCondition> condition)
    : condition_(condition ? std::move(condition) : std::make_unique<TBillHeadQueryCondition>()) {}

TBillListLogic::~TBillListLogic() = default;

void TBillListLogic::SetThing(const TThingRecord& thing) {
    TLogic::SetThing(thing);
    condition_->Cond.BillType = thing.BillType;
}

bool TBillListLogic::GetLogicData(TLogicData& data) {
    // The caller receives pointers to members, valid for as long as this logic lives.
    data.ViewData = &ViewData;
    data.Cache = &Cache;
    return true;
}

void TBillListLogic::FetchViewData(uint32_t tableID, const TDefaultViewRecord& view) {
    const TQELDBTableLabel* label = TableLabelOfID(tableID);
    if (!label) throw EQELException(fmt::format("表（{}）不存在。", tableID));
    // Set once the label is known to exist. FetchOperationData refuses to run while it is zero, so
    // this method has to come first.
    tableID_ = tableID;
    ViewData.CreateDefaultView(view);
    ViewData.CreateFieldsFromLabel(*label);
}

int TBillListLogic::FetchOperationData(uint32_t serviceID) {
    if (tableID_ == 0) throw EQELException("没有指定单据表。");
    // The query runs on a clone, which keeps the table id out of condition_.
    auto copy = std::unique_ptr<TQueryCondition>(static_cast<TQueryCondition*>(condition_->Clone().release()));
    copy->Cond.TableID = tableID_;
    IQELRecordSet rs = QueryBillHeads(*copy, serviceID);
    // Thrown before Rebuild, so the cache keeps its earlier rows.
    if (!rs) throw EQELException("单据查询没有返回结果。");
    Cache.Rebuild(TableLabelByID(tableID_), *rs);
    return Cache.Count();
}

}  // namespace platform
