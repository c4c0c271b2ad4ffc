/*
 * Counts the days of a range by walking the iterator, then restores it.
 */
#include "DateManager.h"

namespace cashflow_client {

int TDateManager::GetCount() {
    const platform::TDateTime saved = CurrDate;
    int count = 1;
    for (First(); !GetIsLast() && CurrDate < ToDate; Next()) ++count;
    CurrDate = saved;
    return count;
}

}  // namespace cashflow_client
