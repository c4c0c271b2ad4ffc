// The payables server's ageing analysis (TPybZlAnalyzeJob), answered as its
// stand-in on the login context's database: the balances of the audited
// payables bills up to the cut-off date, of the chosen account, currency
// and supplier codes, aged from their business date over the chosen
// interval definition.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_Payable_QueryAnalyzeData.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/views.h"
#include "platform/local/ageinganswer.h"
#include "platform/local/sqlanswer.h"
#include "platform/remote/builtinanswer.h"

namespace payables_client {

namespace {

// The text ends inside its where clause, so callers can append further " and ..." conditions; its
// one placeholder is the date limit and takes the first parameter. Bills with a negative balance
// stay in, only zero ones drop out. AgeDate falls back to the bill date when no business date is
// set.
constexpr const char* kPybAgeingRows =
    "select G.StdCode as GysCode, G.StdName as GysName, D.StdCode as DeptCode, D.StdName as DeptName, "
    "Z.StdCode as ManCode, Z.StdName as ManName, H.StdCode as CurrencyCode, H.StdName as CurrencyName, "
    "coalesce(T.YwDate, T.BillDate) as AgeDate, T.YFYE as Balance "
    "from YF_Yfk1 T left join JC_GYS G on G.RwID = T.GysID left join JC_BM D on D.RwID = T.DeptID "
    "left join JC_ZY Z on Z.RwID = T.ManID left join JC_HB H on H.RwID = T.CurrencyID "
    "where T.YFYE <> 0 and T.IsAudit = 1 and T.BillDate < ?";

void AnswerPybAgeing(platform::TQELJob& sent, const platform::TQELRequestInfo&) {
    // The reference cast throws std::bad_cast for another job class; the pointer cast of the
    // condition gives null instead, which is reported as a readable error.
    auto& job = dynamic_cast<payables_jobs::TPybZlAnalyzeJob&>(sent);
    auto* condition = dynamic_cast<payables_jobs::TPybZlAnalyzeCondition*>(&job.Condition());
    if (!condition) throw platform::EQELException("账龄分析没有分析条件。");
    const payables_jobs::TPybZlAnalyzeConditionData& c = condition->Data;
    // For the date limit, floor drops the time of day: a cut-off of 2025-06-15 14:00 becomes
    // '2025-06-16'.
    std::string sql = kPybAgeingRows;
    // Bills of the cut-off day count: dates compare below the next day.
    platform::TSqlParams params{platform::Variant(platform::FormatDateTime("yyyy-mm-dd", std::floor(c.CutOffDate) + 1))};
    // Here and below, a condition and its parameter are added together, because placeholders are
    // filled by position. An account or currency of 0 sets no limit.
    if (c.Account > 0) {
        sql += " and T.CreditKmID = ?";
        params.emplace_back(c.Account);
    }
    if (c.Currency > 0) {
        sql += " and T.CurrencyID = ?";
        params.emplace_back(c.Currency);
    }
    // Codes compare as text. Once either bound is set, bills without a matching supplier row drop
    // out, since their null code fulfils no comparison.
    if (!c.GysCodeFrom.empty()) {
        sql += " and G.StdCode >= ?";
        params.emplace_back(c.GysCodeFrom);
    }
    if (!c.GysCodeTo.empty()) {
        sql += " and G.StdCode <= ?";
        params.emplace_back(c.GysCodeTo);
    }
    // These are the column aliases of kPybAgeingRows that may serve as groups; a new grouping
    // needs its alias in both places.
    static const std::vector<std::string> known = {"GysCode", "GysName", "DeptCode", "DeptName",
                                                   "ManCode", "ManName", "CurrencyCode", "CurrencyName"};
    std::vector<std::string> groups;
    for (int i = 0; i < job.Groupings().Count(); ++i) {
        auto* item = dynamic_cast<platform::TAccountingItem*>(job.Groupings().Items(i));
        if (!item) continue;
        // An item may bring several columns, such as code and name, and each becomes a group of
        // its own in the order picked.
        for (const auto& [caption, field] : item->Columns()) {
            if (std::find(known.begin(), known.end(), field) == known.end())
                throw platform::EQELException(fmt::format("账龄分析不能按“{}”分组。", caption));
            groups.push_back(field);
        }
    }
    platform::TSqlDatabase& db = platform::SqlAnswerContext().Database();
    std::unique_ptr<platform::TK8CacheItem> interval;
    // With no interval chosen the pointer stays null and is passed on as such; otherwise the
    // loaded row is owned here and lent to AgeBalances for the call.
    if (c.Interval != 0) interval = platform::LoadZlInterval(db, c.Interval);
    job.AddRecordSet(platform::AgeBalances(db, sql, params, groups, c.CutOffDate, interval.get(),
                                           {"SumYFYe", "", "YFYe", ""}));
}

// Constructing this object at program start ties AnswerPybAgeing to the job class and its analyze
// method.
const platform::TBuiltInAnswerRegistrar kPybAgeingAnswer(payables_jobs::TPybZlAnalyzeJob::K8ClassID,
                                                         payables_jobs::jmzaAnalyze, AnswerPybAgeing);

}  // namespace

}  // namespace payables_client
