// The purchasing items of the platform's data-diagnosis list: checks of
// the voucher transfer, of the users' GUIDs and of the stock balance that
// the diagnosis tool and the purchasing service run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/maintenance/diagnose.h"

namespace purchase_client {

class TJXCCGToPzDgns : public platform::TDiagnoseBaseItem {
public:
    int DgnsID() const override { return 6057; }
    std::string DgnsCaption() const override { return "采购传凭证"; }
    std::string DgnsDescription() const override;
    uint32_t DgnsOnwerSvcID() const override { return 0x12010000; }
    bool DgnsSupRepair() const override { return true; }
};

class TJXCUserResIdenticalDgns : public platform::TDiagnoseBaseItem {
public:
    int DgnsID() const override { return 6058; }
    std::string DgnsCaption() const override { return "用户GUID一致性检查"; }
    std::string DgnsDescription() const override;
    uint32_t DgnsOnwerSvcID() const override { return 0x12010000; }
    bool DgnsSupRepair() const override { return true; }
};

class TJXCKCYEandRealHappenDgns : public platform::TDiagnoseBaseItem {
public:
    int DgnsID() const override { return 6059; }
    std::string DgnsCaption() const override { return "库存余额检查"; }
    std::string DgnsDescription() const override;
    uint32_t DgnsOnwerSvcID() const override { return 0x12010000; }
    bool DgnsSupRepair() const override { return false; }
};

}  // namespace purchase_client
