// What every bad-debt screen shares: amounts shown with thousands
// separators and two decimals.
#pragma once

#include <string>

#include "platform/core/currency.h"

namespace receivables_client {

// "1,234.50" for 1234.5 (rounded half away from zero on the cent).
std::string GetFormatedMoneyStr(platform::Currency value);
// The amount as a four-decimal currency value first.
std::string GetFormatedMoneyStr(double value);

}  // namespace receivables_client
