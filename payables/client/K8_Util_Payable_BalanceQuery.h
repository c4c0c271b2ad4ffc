// The supplier balance table's condition objects: the supplier code range,
// the period range and the currency ("供应商余额表"), or the payables
// account instead of the currency ("科目余额表"). Both read the payables
// balance table: opening balance, amounts payable and paid, closing balance,
// in transaction and base currency, one row per detail supplier.
#pragma once

#include <cstdint>
#include <string>

#include "platform/analysis/fixfilter.h"
#include "platform/core/record.h"

namespace payables_client {

struct TGYSYEQueryFilterData {
    int32_t CurrencyID = -1;      // -1 "(综合本位币)": every currency
    std::string CurrencyName;
    int32_t FirstGysID = -1;
    std::string FirstGysName;
    std::string FirstGysCode;     // lower bound of the supplier code; "" open
    int32_t LastGysID = -1;
    std::string LastGysName;
    std::string LastGysCode;      // upper bound; "" open
    int32_t StartYear = 0;
    int32_t EndYear = 0;
    int32_t StartPeriod = 0;
    int32_t EndPeriod = 0;
    bool HideZero = false;        // "发生额及余额全部为零的供应商不显示"
    int32_t Value14 = -1;         // kept in the record, not used
    std::string Text15, Text16;
    int32_t KmID = -1;            // the account (the account balance table)
    std::string KmName;
    std::string KmCode;
    int32_t Value20 = -1;         // kept in the record, not used
    std::string Text21, Text22;
    bool Flag23 = false, Flag24 = false, Flag25 = false;
};
K8_RECORD(TGYSYEQueryFilterData, CurrencyID, CurrencyName, FirstGysID, FirstGysName, FirstGysCode, LastGysID,
          LastGysName, LastGysCode, StartYear, EndYear, StartPeriod, EndPeriod, HideZero, Value14, Text15, Text16, KmID,
          KmName, KmCode, Value20, Text21, Text22, Flag23, Flag24, Flag25);

class TGYSYEQueryFilter : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TGYSYEQueryFilterData> {
public:
    K8_CLASS(TGYSYEQueryFilter, 0x11c20322);
    TGYSYEQueryFilter();

    // A new context sets the range to its current year and period; every
    // call sets the currency to the context's (all currencies, -1).
    void SetUIContext(platform::TK8UIContext* context) override;
    std::string BuildSQL() override;

protected:
    // The condition on every read of the balance table (%0).
    virtual std::string BalanceCondition() const;
};

// The account balance table: the balance rows of one account, whatever
// their data type and currency.
class TYFKmYEQueryFilter : public TGYSYEQueryFilter {
public:
    K8_CLASS(TYFKmYEQueryFilter, 0x11c20323);
    TYFKmYEQueryFilter();

protected:
    std::string BalanceCondition() const override;
};

}  // namespace payables_client
