/*
 * Maps configuration positions onto two flag arrays and splits a quantity into whole packs and a
 * loose remainder.
 */
#include "platform/jobs/trade_common_jobs.h"

#include <algorithm>
#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace platform::trade_common_jobs {

K8_RECORDS_DEFINE(TBillIDPair, TJXCConfigData);

bool& TJXCConfigData::FlagAt(int pos) {
    // Positions 4 to 18 become indices 0 to 14; 19 to 23 belong to neither array and throw.
    if (pos >= 4 && pos <= 18) return Flags[size_t(pos - 4)];
    if (pos >= 24 && pos <= 26) return MoreFlags[size_t(pos - 24)];
    throw EQELException(Format("配置项位置 %d 无效。", {pos}));
}

TBZQty CalcBZQty(double qty, double rate) {
    TBZQty r;
    // Written as !(rate > 0) so that a NaN rate lands here too.
    if (!(rate > 0) || !std::isfinite(qty) || !std::isfinite(rate)) {
        r.LSQty = std::isfinite(qty) ? qty : 0;
        return r;
    }
    const double packs = qty / rate;
    // Whole packs towards zero, a quotient a hair below a whole number counting as it.
    const double nearest = std::round(packs);
    const double whole = std::fabs(packs - nearest) < 1e-9 * std::max(1.0, std::fabs(packs)) ? nearest : std::trunc(packs);
    r.BZQty = whole + 0.0;  // no negative zero
    // With 25 at rate 10, packs is 2.5, whole 2 and rest 5.
    const double rest = qty - whole * rate;
    r.LSQty = std::fabs(rest) < 1e-9 * std::max(1.0, std::fabs(qty)) ? 0.0 : rest;
    return r;
}

}  // namespace platform::trade_common_jobs
