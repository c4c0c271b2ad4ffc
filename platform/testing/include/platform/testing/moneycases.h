// The money cases every amount computation must get right, as tables: the
// platform's money helpers run all of them, and a module's test runs its
// own sums, splits or limits through the ones that fit. Amounts are texts
// read exactly (StrToCurr); an expected text of nullptr means the result
// is out of Currency's range and must be refused, never rounded away.
#pragma once

#include <string>
#include <vector>

#include "platform/core/money.h"

namespace platform::testing {

struct TMoneySumCase {
    std::string Name;
    std::vector<double> Amounts;  // as a screen or a record holds them
    const char* Sum;
};

struct TMoneySplitCase {
    std::string Name;
    const char* Total;
    int Parts;
    std::vector<const char*> Expected;
};

struct TMoneyAllocateCase {
    std::string Name;
    const char* Total;
    std::vector<double> Weights;
    std::vector<const char*> Expected;
};

struct TMoneyConvertCase {
    std::string Name;
    const char* Amount;
    double Rate;
    TRateMode Mode;
    int Decimals;
    TMoneyRounding Rounding;
    const char* Expected;
};

struct TMoneyLimitCase {
    std::string Name;
    std::vector<double> Amounts;  // summed, then held against the limit
    double Limit;
    bool Within;
};

const std::vector<TMoneySumCase>& MoneySumCases();
const std::vector<TMoneySplitCase>& MoneySplitCases();
const std::vector<TMoneyAllocateCase>& MoneyAllocateCases();
const std::vector<TMoneyConvertCase>& MoneyConvertCases();
const std::vector<TMoneyLimitCase>& MoneyLimitCases();

}  // namespace platform::testing
