// The acceptance receipt (回执): its rounding and its total. The receipt
// shows each amount rounded to the cent and the total of those rounded
// amounts, in figures ("0.00") and in Chinese capital money words:
//
//     RealRound(2, 10.126)                     // 10.13
//     CheckPrintTotal({10.126, 5.004})         // 15.13
//     platform::FloatToChineseMoneyStr(15.13)  // "壹拾伍元壹角叁分"
#pragma once

#include <vector>

namespace purchase_client {

// X rounded half up to N decimals: Trunc(X × F + 0.5) / F with F = 10^N,
// at least 10 (an N below 1 rounds to one decimal); Trunc cuts toward
// zero to a 64-bit integer.
double RealRound(int n, double x);

// The sum of the amounts each rounded by RealRound(2, …), added in fixed
// point with four decimals.
double CheckPrintTotal(const std::vector<double>& amounts);

}  // namespace purchase_client
