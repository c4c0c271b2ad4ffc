// Vouchers of inventory bills: created one per bill, merged, or removed,
// through the voucher service's controls.
#pragma once

#include <cstdint>
#include <string>

#include "platform/jobs/trade_common_jobs.h"
#include "platform/ledgerops/billsymbol.h"

namespace platform {
class TComponent;
}

namespace stock_client {

// The registration the inventory module's voucher things carry: the
// inventory service, the provider class, then the voucher service's own values.
platform::TCreatePzRegister KCCreatePzRegister();

// Creates (create) or removes the vouchers of the bills of the kind
// modelID: merged vouchers when merged and create, else one per bill. The
// errors of the voucher service come back as exceptions.
void JXC_UI_CreatePZ(platform::TComponent* owner, int32_t modelID,
                     const platform::trade_common_jobs::TBillIDPairDArray& bills, bool merged, bool create,
                     const std::string& user);

}  // namespace stock_client
