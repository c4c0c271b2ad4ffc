// Looks several project-funds result screens share.
#pragma once

#include "platform/analysis/querydef.h"
#include "platform/core/color.h"

namespace projfund_client {

// The system colour of tooltip text.
inline constexpr platform::TColor clXMZJInfoText = int32_t(0xFF000017);

// Estimate and budget lines: totals in tooltip-text colour, subtotals in
// silver, groups open.
inline void XMZJBudgetLinesLook(platform::TQELQueryDef& query) {
    query.SetTRColor(clXMZJInfoText);
    query.SetSubTRColor(platform::clSilver);
    query.SetCollapsed(false);
}

}  // namespace projfund_client
