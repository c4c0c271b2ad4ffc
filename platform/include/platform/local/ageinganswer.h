// The ageing analysis the receivables and payables servers answer, as their
// stand-ins run it on the login context's database: the open balances of
// the bills, grouped as the person chose, each balance counted in the
// interval of its age at the cut-off date.
//
// rowsSql answers one row per open bill: the grouping fields by name,
// "AgeDate" (the date the age runs from), "Balance" and, when the answer
// has home-currency columns, "BwbBalance". The answer has the grouping
// fields (in the order given), the sum of the balances and one column per
// interval of the definition (a balance whose age falls in no interval
// counts in the sum only), groups in the order of their grouping values.
// An age is counted in whole days, months or years (the definition's time
// unit 0, 1, 2) from AgeDate to the cut-off date; an interval from..to
// holds the ages from <= age <= to, an interval whose end is 0 or below its
// start every age from its start on; when the last interval has an end, one
// more column counts the ages beyond it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/sql/recordset.h"
#include "platform/sql/sqldb.h"

namespace platform {

class TK8CacheItem;

struct TAgeingColumns {
    std::string Sum;          // "SumYsYe"
    std::string BwbSum;       // "BwbSumYsYe"; empty: no home-currency columns
    std::string Interval;     // "YsYe": "YsYe0", "YsYe1", ...
    std::string BwbInterval;  // "BwbYsYe"
};

IQELRecordSet AgeBalances(TSqlDatabase& db, std::string_view rowsSql, const TSqlParams& params,
                          const std::vector<std::string>& groupFields, TDateTime cutOff, TK8CacheItem* interval,
                          const TAgeingColumns& columns);

// The age of a date at the cut-off in whole units (0 days, 1 months, 2 years).
int AgeInUnits(TDateTime from, TDateTime cutOff, int unit);

}  // namespace platform
