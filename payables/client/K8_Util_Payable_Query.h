// The payment plan list as a fixed query ("付款计划"): the payables bills of
// one account and currency in a date range, optionally of one supplier and a
// bill-code range, with their discounts, paid, open and planned amounts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/analysis/fixfilter.h"
#include "platform/core/datetime.h"

namespace payables_client {

struct TFkPlayFilterData {
    int32_t GysID = 0;
    std::string GysCode, GysName;
    int32_t CurrencyID = 0;
    std::string CurrencyName;
    int32_t KmID = 0;
    std::string KmCode, KmName;
    std::string BillCodeFrom, BillCodeTo;
    platform::TDateTime DateFrom = 0, DateTo = 0;
    bool IncludePaidAll = false;   // include fully paid bills
};
K8_RECORD(TFkPlayFilterData, GysID, GysCode, GysName, CurrencyID, CurrencyName, KmID, KmCode, KmName, BillCodeFrom,
          BillCodeTo, DateFrom, DateTo, IncludePaidAll);

class TFkPlanQueryFilter : public platform::TAbsFixFilterBase {
public:
    K8_CLASS(TFkPlanQueryFilter, 0x11c20301);
    TFkPlanQueryFilter() : TAbsFixFilterBase("付款计划") {}
    TFkPlayFilterData Data;

    // A new context: fully paid bills left out, the dates from the first of
    // the current month to today.
    void SetUIContext(platform::TK8UIContext* context) override;
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    // Identifiers as integers, bill codes quoted, dates as date literals of
    // the context's database.
    std::string BuildSQL() override;
};

}  // namespace payables_client
