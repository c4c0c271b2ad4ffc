/*
 * Gives numbered access to the separate configuration flags of the purchase-to-payables record,
 * and registers its job class and record.
 */
#include "K8JXC_Job_CG2YS.h"

#include <fmt/format.h>

#include "platform/core/errors.h"

namespace purchase_jobs {

bool& TCG2YFData::ConfigFlag(int n) {
    bool* const flags[] = {&ConfigFlag1,  &ConfigFlag2,  &ConfigFlag3,  &ConfigFlag4,  &ConfigFlag5,  &ConfigFlag6,
                           &ConfigFlag7,  &ConfigFlag8,  &ConfigFlag9,  &ConfigFlag10, &ConfigFlag11, &ConfigFlag12,
                           &ConfigFlag13, &ConfigFlag14, &ConfigFlag15, &ConfigFlag16, &ConfigFlag17, &ConfigFlag18};
    if (n < 1 || n > int(std::size(flags)))
        throw platform::EQELException(fmt::format("采购转应付配置项序号 {} 无效（应为 1 至 18）。", n));
    // Numbers start at 1 and the table at 0, so n = 16 reads index 15, ConfigFlag16.
    return *flags[n - 1];
}

K8_REGISTER_CLASSES(TCG2YFDataJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TCG2YFData);

}  // namespace purchase_jobs
