// The receivables detail ledger's condition object: the customer, currency,
// account, bill type and period range of the ledger, and the SQL that lists
// the customer's receivables bills, receipts, refunds and bad-debt records.
//
//     TYSDetailsQueryAtom atom;
//     atom.SetUIContext(&ctx);             // current year and period as range
//     atom.Data.KHID = 1;
//     atom.Data.BillType = -1;             // every kind
//     std::string sql = atom.BuildSQL();
#pragma once

#include <cstdint>
#include <string>

#include "platform/analysis/fixfilter.h"
#include "platform/core/record.h"

namespace receivables_client {

// Bill types of the ledger beside the receivables bill types 37, 39 and 41.
inline constexpr int32_t YSDetailsAllBills = -1;
inline constexpr int32_t YSDetailsBadDebtOccur = 0xFFFE;
inline constexpr int32_t YSDetailsBadDebtRetract = 0xFFFF;

struct TYSDetailsQuerySetData {
    int32_t KHID = -1;                 // JC_KH row; -1 none
    std::string KHCode;
    std::string KHName;
    int32_t HBID = -1;                 // JC_HB row; -1 all currencies
    std::string HBName;
    int32_t KMID = -1;                 // JC_KM row; -1 all accounts
    std::string KMCode;
    std::string KMName;
    int32_t BillType = 0;              // -1 all, 37, 39, 41, 0xFFFE, 0xFFFF; 0 selects nothing
    bool IncludeNotAudited = false;
    bool IsInitBill = false;           // the customer's opening bills instead of a range
    int32_t StartYear = 0;
    int32_t EndYear = 0;
    int32_t StartPeriod = 0;
    int32_t EndPeriod = 0;
};
K8_RECORD(TYSDetailsQuerySetData, KHID, KHCode, KHName, HBID, HBName, KMID, KMCode, KMName, BillType,
          IncludeNotAudited, IsInitBill, StartYear, EndYear, StartPeriod, EndPeriod);

enum class TDateConverParam { dcpFirstDay, dcpLastDay };

class TYSDetailsQueryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TYSDetailsQuerySetData> {
public:
    K8_CLASS(TYSDetailsQueryAtom, 0x11820209);
    TYSDetailsQueryAtom() { SetCaption("应收明细账"); }

    // A new context sets the range to its current year and period.
    void SetUIContext(platform::TK8UIContext* context) override;
    // The union of the branches the bill type selects; "" for a type outside
    // them, and for a bad-debt type together with opening bills.
    std::string BuildSQL() override;

    // "year-month-day" without leading zeros: the first or the last day of
    // the month; a month outside 1 to 12 counts as January.
    static std::string YearMonthToStr(int32_t year, int32_t month, TDateConverParam kind);

private:
    std::string RangeCondition(const std::string& alias) const;
    std::string BadDebtCondition(const std::string& alias) const;
    std::string BillChoices(const std::string& alias, const std::string& audited, const std::string& accountColumn) const;
    std::string ReceAccoBranch() const;
    std::string GatheringBranch() const;
    std::string RefundBranch() const;
    std::string BadDebtBranch(bool recovery) const;
};

}  // namespace receivables_client
