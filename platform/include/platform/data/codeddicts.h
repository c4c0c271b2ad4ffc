// The dictionary kinds the modules keep in their code, held by codes
// (TCodedEnumItemsRegistrar in enumlist.h): the module tables' columns of
// these values are bound to them (tbl_EnumDict, enumCode, kind), so that
// lists and bills show their captions.
#pragma once

#include <cstdint>

namespace platform {

enum TCodedDictKind : uint16_t {
    dictRedBlueFlag = 9001,     // a bill's red/blue flag: 0 蓝字单据, 1 红字单据, 2 已被红冲
    dictCGPipeState = 9002,     // a purchase plan line's pipe state (-1 .. 9)
    dictUrgentPipeState = 9003, // an urgent purchase's pipe state
    dictCGBillKind = 9004,      // the purchasing bill kinds by tag (1 验收单 .. 6 无订单收货)
    dictPybBillType = 9005,     // the payables bill types (应付款单 56, 付款单 57, ...)
    dictSQKind = 9006,          // a purchase requisition's kind (0 部门申购 .. 3 采购单)
};

}  // namespace platform
