// The supplier detail ledger's condition objects: the supplier, currency,
// account range and period range of the ledger ("供应商明细账"), and its
// account variant ("科目明细账"), which narrows the ledger to one payables
// account. Both build one SQL text that lists the supplier's payables bills
// and payment bills after one opening row per supplier, read from the
// payables balance table.
//
//     TYFDetailsQueryAtom atom;
//     atom.SetUIContext(&ctx);        // current year and period as range
//     atom.Data.GysID = 3;
//     atom.Data.GysCode = "01";
//     std::string sql = atom.BuildSQL();
#pragma once

#include <cstdint>
#include <string>

#include "K8_Job_Payable_Query.h"
#include "platform/analysis/fixfilter.h"

namespace payables_client {

// The record of the payables detail-ledger job: GysID / GysCode / Text8
// (supplier name), CurrencyID / Text16 (currency name), KmID / KmCodeFrom /
// Text28 (account-from name), IncludeUnaudited, YearFrom, YearTo,
// PeriodFrom, PeriodTo, Text60 / Text64 (last supplier code and name),
// Value68 / KmCodeTo / Text76 (account-to ID, code and name).
using TYFDetailsQuerySetData = payables_jobs::TYFDetailsQuerySetData;

class TYFDetailsQueryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TYFDetailsQuerySetData> {
public:
    K8_CLASS(TYFDetailsQueryAtom, 0x11c20320);
    TYFDetailsQueryAtom();

    // A new context sets the range to its current year and period; every
    // call sets the currency to the context's (the context holds no chosen
    // currency: all currencies, -1).
    void SetUIContext(platform::TK8UIContext* context) override;
    // A range starting before the module's start of use starts there (the
    // object keeps the adjusted start).
    std::string BuildSQL() override;

    // "year-month-day" without leading zeros, the first or the last day of
    // the month; a month outside 1 to 12 counts as January.
    static std::string YearMonthToStr(int32_t year, int32_t month, bool lastDay);

protected:
    // The parts P1 to P7 and the text; accountLedger: the account ledger's
    // forms (no opening bills of later years, the opening row of the
    // account alone).
    std::string BuildLedgerSQL(bool accountLedger);
};

// The account detail ledger: the supplier ledger narrowed to one payables
// account, without the start-of-use adjustment and without opening bills.
class TYFKMDetailsFilter : public TYFDetailsQueryAtom {
public:
    K8_CLASS(TYFKMDetailsFilter, 0x11c20321);
    TYFKMDetailsFilter();
    std::string BuildSQL() override;
};

}  // namespace payables_client
