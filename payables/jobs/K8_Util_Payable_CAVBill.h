// The transfer bill of a matching run on two accounts: a prepay-with-payable
// bill (type 504) that sets the matched amount of a prepayment or payment
// against a payables bill, built on the service and in the client from the
// pair's two heads and its course row.
//
//     TPreCAVPaymentBillCreator creator;
//     creator.Year = creator.Year2 = 2026; creator.Period = 3; creator.PeriodEnd = EncodeDate(2026, 3, 31);
//     TPreCAVPaymentDestination out;
//     if (creator.CreateBill(source, currencyRow, out)) ...   // out.Bill: head and two detail rows
#pragma once

#include <cstdint>
#include <memory>

#include "platform/billdesign/billdata.h"
#include "platform/core/datetime.h"

namespace payables_jobs {

// The matched pair: the payables bill (head a YF_Yfk1 row), the payment
// (head a YF_Fk1 row) and the course row (its first field, CAVMoney, the
// matched amount).
struct TPreCAVPaymentSourceData {
    platform::TBizData* PayableBill = nullptr;
    platform::TBizData* PaymentBill = nullptr;
    platform::TK8CacheItem* Course = nullptr;
};

// The transfer bill built (none after a failure) and its course row.
struct TPreCAVPaymentDestination {
    std::unique_ptr<platform::TBizData> Bill;
    platform::TK8CacheItem* Course = nullptr;
};

class TPreCAVPaymentBillCreator {
public:
    int32_t Year = 0;
    int32_t Year2 = 0;
    int32_t Period = 0;
    platform::TDateTime PeriodEnd = 0;

    // Builds the transfer bill into destination: the payment's head with
    // the pair's amount (base amount by the currency row's conversion
    // method: 5 multiplies by the rate, any other divides), then a detail
    // row for the payment and one for the payables bill. Never raises: a
    // failure leaves the destination without a bill and answers false.
    bool CreateBill(const TPreCAVPaymentSourceData& source, platform::TK8CacheItem* currency,
                    TPreCAVPaymentDestination& destination) const noexcept;
};

}  // namespace payables_jobs
