// Amounts in Chinese capital money words, as printed under the figures on
// receipts and order forms ("合计金额大写:"). The amount is rounded to the
// cent first; "整" closes an amount without cents; a negative amount
// starts with "负":
//
//     FloatToChineseMoneyStr(1000001.01)  // "壹佰万零壹元零壹分"
//     FloatToChineseMoneyStr(10.1)        // "壹拾元壹角整"
//     FloatToChineseMoneyStr(0)           // "零元整"
#pragma once

#include <string>

namespace platform {

std::string FloatToChineseMoneyStr(double amount);

}  // namespace platform
