// The payables item of the data-diagnosis tool: other payables bills
// without a voucher word, found and repaired.
#pragma once

#include <cstdint>
#include <string>

#include "platform/maintenance/diagnose.h"

namespace payables_client {

class TOtherYFKPZWordDgns : public platform::TDiagnoseBaseItem {
public:
    int DgnsID() const override { return 7057; }
    std::string DgnsCaption() const override { return "应付款单（其他）中凭证字为空数据检测与修复"; }
    std::string DgnsDescription() const override { return "检测应付款单（其他）中中凭证字为空的历史数据，并且修改。"; }
    uint32_t DgnsOnwerSvcID() const override { return 0x11c10010; }
    bool DgnsSupRepair() const override { return true; }
};

}  // namespace payables_client
