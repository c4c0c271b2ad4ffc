// The middle vouchers of the payables module (manager 0x2006): the chosen
// middle vouchers are merged on the payables service into one voucher per
// merge group (the seven head fields ModuleID, SourceTypeId, ZtYear, AccYear,
// AccPeriod, CreateMode and PzWordId), each merged voucher is dated on the
// last day of the current period and transferred to the general ledger, and
// the group's middle vouchers are labelled with the ledger voucher.
//
//     TPybMiddlePzManager manager;
//     manager.FillBillList(chosen);
//     manager.MergeTransfer();     // per group: lines, ledger voucher, transfer, label
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ledgerops/gl.h"

namespace payables_client {

inline constexpr int32_t PybMiddlePzManagerID = 0x2006;

// The text that selects, among the chosen middle vouchers, those of a
// merged head's group.
std::string MergeConditionText(const platform::TMiddlePzData& head);

class TPybMiddlePzManager : public platform::TMiddlePzManager {
public:
    static int32_t DefineManagerID() { return PybMiddlePzManagerID; }
    TPybMiddlePzManager();

    // Merges and transfers the chosen middle vouchers; answers the number of
    // ledger vouchers made. The choice is used up.
    int MergeTransfer() { return MergeTransferMiddlePz(BillList()); }
    // Called after a run that transferred something: the library's list is
    // fetched again and its view refreshed.
    std::function<void()> OnReload;

protected:
    int MergeTransferMiddlePz(platform::TQELCollectionOf<platform::TMiddlePz>& list) override;
};

}  // namespace payables_client
