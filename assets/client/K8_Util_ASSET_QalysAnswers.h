// The forecast and card-history rows as the module service answers them,
// computed on the embedded database: the service stand-ins of the shell and
// the tests answer TK8ASSETForecastSPCData and TK8ASSETCardHistoryData with
// these.
//
// The forecast projects every depreciating card (state 182) over the
// forecast's months, cut to the whole months its net value above the
// residual value allows; a card that reaches its residual value becomes
// over-age (state 184). Cards in state 183 are left out.
//
// The history restores each card as it stood on the date by undoing the
// confirmed change bills after it, newest first. A change item names a card
// column by its code: the name must be a column of the card table, and the
// value before the change is written as that column's type (a blank number
// is 0). A value that does not fit is reported with the card and column and
// that card is left out; the other cards are answered. Cards decreased or
// disposed of on or before the date are left out.
#pragma once

#include <string>
#include <vector>

#include "K8_Job_ASSERT.h"
#include "platform/sql/recordset.h"

namespace platform {
class TK8UIContext;
}

namespace assets_client {

platform::IQELRecordSet AnswerForecast(platform::TK8UIContext& ctx, const assets_jobs::TK8ASSETForecastSPCData& rec);

struct TCardHistoryAnswer {
    platform::IQELRecordSet Rows;
    std::vector<std::string> Problems;  // one line per card left out
};
TCardHistoryAnswer AnswerCardHistory(platform::TK8UIContext& ctx, const assets_jobs::TK8ASSETCardHistoryData& rec);

// The problems as the second record set of an answer (one text column "Msg").
platform::IQELRecordSet ProblemsRecordSet(const std::vector<std::string>& problems);

}  // namespace assets_client
