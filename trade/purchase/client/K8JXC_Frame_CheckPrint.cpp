#include "K8JXC_Frame_CheckPrint.h"

#include <cstdint>

#include "platform/core/currency.h"

namespace purchase_client {

double RealRound(int n, double x) {
    double f = 1;
    for (int i = 0; i < n; ++i) f *= 10;
    if (f < 10) f = 10;
    return double(int64_t(x * f + 0.5)) / f;
}

double CheckPrintTotal(const std::vector<double>& amounts) {
    platform::Currency total;
    for (double amount : amounts) total = total + platform::Currency::FromDouble(RealRound(2, amount));
    return total.ToDouble();
}

}  // namespace purchase_client
