// The module options the spending-plan screens read when they open: the month
// control states, the monthly deadline day and the money unit.
#pragma once

#include <string>

#include "K8_Util_YKJHCtrl.h"

namespace platform {
class TK8UIContext;
}

namespace treasury_client {

// The 12 month records of jc_jhsbsjpz (positive-plan state beside the
// negative-plan state, in the order returned). Raises
// "月份设置表(jc_jhsbsjpz)记录条数不正确。" for any other row count.
TYFSBSetupArry QueryYFSBSetup(platform::TK8UIContext& context);
// The deadline day option JHZHSBSJ; "" when there is no row.
std::string QuerySBJZDay(platform::TK8UIContext& context);

struct TYKJHJedw {
    std::string Code = "01";  // "01" 元, "02" 万元
    std::string Name = "元";
    int Decimals = 0;         // 0..4
};
// The money unit of the plans for the login year (the row the titles'
// unit name is read from too): no row gives 元 with 0 decimals.
TYKJHJedw LoadJedwpz(platform::TK8UIContext& context);

}  // namespace treasury_client
