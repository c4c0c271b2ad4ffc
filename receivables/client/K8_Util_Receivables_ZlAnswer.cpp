// The receivables server's ageing analysis (TRCVZlAnalyzeJob), answered as
// its stand-in on the login context's database: the balances of the
// receivables bills up to the cut-off date (audited ones unless the
// condition includes the others), of the chosen account, currency and
// customer codes, aged from their business date.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "K8_Util_Receivables_Interface.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/local/ageinganswer.h"
#include "platform/local/sqlanswer.h"
#include "platform/remote/builtinanswer.h"
#include "platform/core/datetime.h"

namespace receivables_client {

namespace {

namespace rj = platform::receivables_jobs;

constexpr const char* kRcvAgeingRows =
    "select K.StdCode as KHCode, K.StdName as KHName, D.StdCode as DeptCode, D.StdName as DeptName, "
    "Z.StdCode as ManCode, Z.StdName as ManName, H.StdCode as CurrencyCode, H.StdName as CurrencyName, "
    "coalesce(T.YWDate, T.BillDate) as AgeDate, T.YSYE as Balance, T.BWBYSYE as BwbBalance "
    "from YS_ReceAcco1 T left join JC_KH K on K.RwID = T.KHID left join JC_BM D on D.RwID = T.DeptID "
    "left join JC_ZY Z on Z.RwID = T.ManID left join JC_HB H on H.RwID = T.CurrencyID "
    "where T.YSYE <> 0 and T.BillDate < ?";

void AnswerRcvAgeing(platform::TQELJob& sent, const platform::TQELRequestInfo&) {
    auto& job = dynamic_cast<rj::TRCVZlAnalyzeJob&>(sent);
    const rj::TRcvZlAnalyzeConditionData& c = job.Condition.Data();
    std::string sql = kRcvAgeingRows;
    // Bills of the cut-off day count: dates compare below the next day.
    platform::TSqlParams params{platform::Variant(platform::FormatDateTime("yyyy-mm-dd", std::floor(c.CutOffDate) + 1))};
    if (!c.IncludeUnaudited) sql += " and T.IsAudit = 1";
    if (c.Account > 0) {
        sql += " and T.DebitKMID = ?";
        params.emplace_back(c.Account);
    }
    if (c.Currency > 0) {
        sql += " and T.CurrencyID = ?";
        params.emplace_back(c.Currency);
    }
    if (!c.KHCodeFrom.empty()) {
        sql += " and K.StdCode >= ?";
        params.emplace_back(c.KHCodeFrom);
    }
    if (!c.KHCodeTo.empty()) {
        sql += " and K.StdCode <= ?";
        params.emplace_back(c.KHCodeTo);
    }
    static const std::vector<std::string> known = {"KHCode", "KHName", "DeptCode", "DeptName",
                                                   "ManCode", "ManName", "CurrencyCode", "CurrencyName"};
    std::vector<std::string> groups;
    for (int i = 0; i < job.Groupings.Count(); ++i)
        for (const auto& [caption, field] : job.Groupings.Items(i).Columns()) {
            if (std::find(known.begin(), known.end(), field) == known.end())
                throw platform::EQELException(fmt::format("账龄分析不能按“{}”分组。", caption));
            groups.push_back(field);
        }
    job.AddRecordSet(platform::AgeBalances(platform::SqlAnswerContext().Database(), sql, params, groups,
                                           c.CutOffDate, job.Condition.Interval.get(),
                                           {"SumYsYe", "BwbSumYsYe", "YsYe", "BwbYsYe"}));
}

const platform::TBuiltInAnswerRegistrar kRcvAgeingAnswer(rj::TRCVZlAnalyzeJob::K8ClassID, rj::jm_ZlAnalyze_Analyze,
                                                         AnswerRcvAgeing);

}  // namespace

}  // namespace receivables_client
