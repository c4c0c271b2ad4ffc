// The condition of the reference pick of the sales bills: the date range,
// the customer, salesman, department and store chosen (a row of the order
// heads) and the typed contract or order number. A model keeps one for its
// life, so that the next pick offers the last choice again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/filter.h"
#include "platform/data/cacheitem.h"

namespace sales_client {

// Which reference number the condition frame asks for.
enum TBillFlag : uint8_t {
    bfHT = 0,    // a contract number ("合同号")
    bfDD = 1,    // an order number ("订单号")
    bfNone = 2,  // none: the field is hidden
};

class TJXCXSBillSelCondiAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TJXCXSBillSelCondiAtom, 0x12320011);
    platform::TDateTime DateFrom = 0;
    platform::TDateTime DateTo = 0;
    // The chosen references (an order head row); nullptr before the first pick.
    std::unique_ptr<platform::TK8CacheItem> CondiRow;
    std::string RefCode;
    TBillFlag BillFlag = bfHT;
};

}  // namespace sales_client
