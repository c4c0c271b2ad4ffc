// The batch-information atom: a bill model or screen broadcasts it (mode 1)
// to learn the current budget batch; the module's data module answers it
// from its current-batch table.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/filter.h"
#include "platform/core/registry.h"

namespace platform {

class TYSPCInfoFilter : public TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TYSPCInfoFilter, "made by the party that asks, answered in place");
    int32_t YSND = 0;        // budget year
    int32_t YSPCID = 0;      // budget batch row id
    std::string YSPCName;    // batch name ("一下", "二下", ...)
    std::string YSPCCode;    // batch code
    int32_t SBPCID = 0;      // report batch row id
    bool PCQR = false;       // batch confirmed
    int32_t JYND = 0;        // balance year
    bool JYQR = false;       // balance confirmed
    int32_t ZJND = 0;        // fund year
    int32_t TZCount = 0;     // number of the open adjustment; 0 = none
    bool TZQR = false;       // adjustment confirmed
};

}  // namespace platform
