// The day iterator of statements by date.
#pragma once

#include "platform/core/datetime.h"

namespace cashflow_client {

class TDateManager {
public:
    // From date not later than to date, both whole days (the callers see to it).
    TDateManager(platform::TDateTime fromDate, platform::TDateTime toDate)
        : FromDate(fromDate), ToDate(toDate), CurrDate(fromDate) {}

    void First() { CurrDate = FromDate; }
    void Last() { CurrDate = ToDate; }
    void Next() { CurrDate = platform::IncDay(CurrDate, 1); }
    bool GetIsFirst() const { return CurrDate == FromDate; }
    bool GetIsLast() const { return CurrDate == ToDate; }
    // The days from the from date to the to date inclusive, counted by
    // stepping; the current date stays where it was.
    int GetCount();

    platform::TDateTime FromDate;
    platform::TDateTime ToDate;
    platform::TDateTime CurrDate;
};

}  // namespace cashflow_client
