/*
 * Formats both kinds of amount by the same "%n" pattern, turning a double into Currency first.
 */
#include "K8_Util_BadDebetCommon.h"

#include "platform/core/format.h"

namespace receivables_client {

std::string GetFormatedMoneyStr(platform::Currency value) { return platform::Format("%n", {value}); }

std::string GetFormatedMoneyStr(double value) { return GetFormatedMoneyStr(platform::Currency::FromDouble(value)); }

}  // namespace receivables_client
