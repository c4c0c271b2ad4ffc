// The currency of a bill head as a person expects it without choosing: a
// new bill is in the home currency (the currency marked 本位币) at rate 1,
// and the rate follows the currency chosen afterwards (1 for the home
// currency, the currency's own rate otherwise).
//
//     platform::FillHomeCurrency(head);            // in a model's AfterAdd
//     platform::FollowCurrencyRate(head);          // when the currency changed
#pragma once

#include <string_view>

namespace platform {

class TK8CacheItem;
class TQELDBColumnLabel;

// Whether the column refers to the currency table (its ID, code or name).
bool IsCurrencyReference(const TQELDBColumnLabel& column);

// Fills the head's currency (every column referring to the currency table)
// with the home currency when its ID column holds none, and an empty rate
// column with the currency's rate. Answers whether anything was filled.
bool FillHomeCurrency(TK8CacheItem& head, std::string_view rateColumn = "ExchangeRate");

// Sets the rate column to the rate of the currency the head holds: 1 for
// the home currency, the currency's own rate otherwise; a head with no
// currency, or a currency without a rate, keeps its rate.
void FollowCurrencyRate(TK8CacheItem& head, std::string_view rateColumn = "ExchangeRate");

}  // namespace platform
