// The stand-ins' ageing analysis.

#include "platform/local/ageinganswer.h"

#include <cmath>
#include <map>

#include "platform/core/currency.h"
#include "platform/data/cacheitem.h"
#include "platform/ledgerops/views.h"

namespace platform {

// Counts completed units between two dates: calendar months for unit 1, calendar years for unit 2,
// days for everything else. A month or year that has begun but not reached its day is taken back
// off. From 31 January to 1 March the month difference is 2, but day 1 lies before day 31, so the
// result is 1. A date after the cut-off gives a negative age.
int AgeInUnits(TDateTime from, TDateTime cutOff, int unit) {
    const DateParts a = DecodeDate(from), b = DecodeDate(cutOff);
    switch (unit) {
    case 1: {
        int months = (b.Year - a.Year) * 12 + (b.Month - a.Month);
        if (b.Day < a.Day) --months;
        return months;
    }
    case 2: {
        int years = b.Year - a.Year;
        if (b.Month < a.Month || (b.Month == a.Month && b.Day < a.Day)) --years;
        return years;
    }
    // Flooring both values drops the time of day, so 23:00 to 01:00 the next day counts as one
    // day.
    default: return int(std::floor(cutOff) - std::floor(from));
    }
}

IQELRecordSet AgeBalances(TSqlDatabase& db, std::string_view rowsSql, const TSqlParams& params,
                          const std::vector<std::string>& groupFields, TDateTime cutOff, TK8CacheItem* interval,
                          const TAgeingColumns& columns) {
    struct TRange {
        int From, To;
    };
    // Stays empty without an interval scheme, or with one that has no usable rows; the answer then
    // holds the group fields and totals only.
    std::vector<TRange> ranges;
    int unit = 0;
    if (interval) {
        unit = interval->FieldByColumnID(ziTimeUnit).AsInteger();
        // Row order matters twice: it is the order in which ages are tested and the number put
        // behind each interval column. A last interval 31 to 60 gains a follower starting at 61
        // with end 0, which the test below reads as open.
        for (int i = 0; i < interval->Count(); ++i)
            if (auto* row = dynamic_cast<TQELCacheItem*>(interval->Items(i)))
                ranges.push_back({row->FieldByColumnID(zidStartValue).AsInteger(), row->FieldByColumnID(zidEndValue).AsInteger()});
        // Ages beyond a last interval that has an end count in one more.
        if (!ranges.empty() && ranges.back().To > 0 && ranges.back().To >= ranges.back().From)
            ranges.push_back({ranges.back().To + 1, 0});
    }
    const bool bwb = !columns.BwbSum.empty();
    struct TGroup {
        Currency Sum, BwbSum;
        std::vector<Currency> Parts, BwbParts;
    };
    std::map<std::vector<std::string>, TGroup> groups;
    auto rows = db.Query(rowsSql, params);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        std::vector<std::string> key;
        for (const auto& f : groupFields) key.push_back(rows->FieldByName(f).AsString());
        TGroup& g = groups[key];
        // A group seen for the first time has no parts yet; they need one slot per range before
        // balances are added by index.
        if (g.Parts.empty()) {
            g.Parts.resize(ranges.size());
            g.BwbParts.resize(ranges.size());
        }
        const Currency balance = rows->FieldByName("Balance").AsCurrency();
        const Currency home = bwb ? rows->FieldByName("BwbBalance").AsCurrency() : Currency();
        g.Sum += balance;
        g.BwbSum += home;
        const int age = AgeInUnits(rows->FieldByName("AgeDate").AsDateTime(), cutOff, unit);
        // The first range that fits takes the whole balance, so overlapping ranges never count it
        // twice. An age that fits no range, such as a negative one under ranges starting at 0,
        // still counts in the group's total, so the parts can add up to less than it.
        for (size_t j = 0; j < ranges.size(); ++j) {
            const TRange& r = ranges[j];
            const bool open = r.To <= 0 || r.To < r.From;
            if (age >= r.From && (open || age <= r.To)) {
                g.Parts[j] += balance;
                g.BwbParts[j] += home;
                break;
            }
        }
    }
    auto answer = TQELRecordSet::Create();
    for (const auto& f : groupFields) answer->AddField(f, dtString, 100);
    answer->AddField(columns.Sum, dtCurrency);
    if (bwb) answer->AddField(columns.BwbSum, dtCurrency);
    // The interval columns are declared here in the order in which the row loop below appends its
    // values; both loops must change together.
    for (size_t j = 0; j < ranges.size(); ++j) {
        answer->AddField(columns.Interval + std::to_string(j), dtCurrency);
        if (bwb) answer->AddField(columns.BwbInterval + std::to_string(j), dtCurrency);
    }
    // The map yields groups sorted by their key texts, whatever order the query returned.
    for (const auto& [key, g] : groups) {
        std::vector<Variant> values;
        for (const auto& k : key) values.emplace_back(k);
        values.emplace_back(g.Sum);
        if (bwb) values.emplace_back(g.BwbSum);
        for (size_t j = 0; j < ranges.size(); ++j) {
            values.emplace_back(g.Parts[j]);
            if (bwb) values.emplace_back(g.BwbParts[j]);
        }
        answer->AppendRow(values);
    }
    return answer;
}

}  // namespace platform
