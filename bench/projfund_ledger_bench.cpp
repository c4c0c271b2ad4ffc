// The construction-in-progress ledger (在建工程台帐) over 100,000 payment
// bills of one year on the embedded database: the bare run of the
// builder's SQL text (every record read) against the result grid's fill
// from the same text, grouped by project with the amounts summed in the
// subtotal and total rows. The fill may cost at most twice the bare run.
#include <benchmark/benchmark.h>

#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/datetime.h"
#include "platform/core/heap.h"
#include "platform/data/uicontext.h"
#include "platform/screens/gridview.h"
#include "platform/testing/fixture.h"

namespace {

// Measured as the long-running processes run (the shell keeps freed memory).
[[maybe_unused]] const bool kHeapKept = (platform::KeepFreedMemory(), true);

// Also the divisor behind the reported rate. Unlike the projects, which are fixed at fifty, the
// bills grow with it.
constexpr int kBills = 100000;

// The session and the ledger's SQL text for both benchmarks. The builder is needed only while the
// constructor runs; afterwards just its text is kept.
struct TLedgerData {
    platform::testing::TTestSession session{[] {
        platform::TAppSettings s;
        s.Set("SQLType", "2");
        return s;
    }()};
    std::string sql;

    TLedgerData() {
        auto& db = *session.Database();
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, PrntCode) values "
                   "(1, '001', '本单位', 1, 'G1', 'G1', '|1|')");
        session.Login(platform::EncodeDate(2026, 6, 30));
        // The insert into JJ_Pay_H names no columns, so its sixteen values must stay in the order
        // of this list.
        const std::pair<const char*, const char*> tables[] = {
            {"JJ_Pay_H", "RwID, BillTag, OrgID, ConfirmFlag, SGCode, ProjID, ZtYear, BillCode, BillDate, IsPrePay, "
                         "ItemID, Remark, UnitID, PayMoney, MstrID, BillTypeID"},
            {"JC_WLUnit", "RwID, StdCode, StdName"},
            {"JC_ContractItem", "RwID, StdCode, StdName, Level"},
            {"JC_TicketType", "RwID, StdCode, StdName"},
        };
        for (const auto& [name, columns] : tables)
            db.Execute(std::string("create table if not exists ") + name + " (" + columns + ")");
        // Fifty projects, payments spread over the year.
        db.Execute("insert into JC_Project (RwID, StdCode, PrntCode, StdName, Level, OrgID) "
                   "with recursive n(x) as (select 1 union all select x + 1 from n where x < 50) "
                   "select x, printf('P%03d', x), printf('P%03d', x), '工程' || x, 1, 1 from n");
        // The single item and the single ticket type both have id 1, the value every bill below
        // carries in ItemID and BillTypeID.
        db.Execute("insert into JC_ContractItem values (1, 'C1', '进度款', -1)");
        db.Execute("insert into JC_TicketType values (1, 'T1', '发票')");
        // Bill 1 goes to project 2, dated 2026-02-02, with 101 to pay; bill 100,000 goes to
        // project 1, dated 2026-05-13, with 100. Each project gets 2,000 bills. Days stop at 28,
        // so every date exists in every month.
        db.Execute(
            "insert into JJ_Pay_H with recursive n(x) as (select 1 union all select x + 1 from n where x < " +
            std::to_string(kBills) +
            ") select x, 240, 1, 1, 'S' || x, 1 + x % 50, 2026, 'FK' || x, "
            "printf('2026-%02d-%02d', 1 + x % 12, 1 + x % 28), 0, 1, '付款', 1, 100 + x % 1000, 1, 1 from n");
        // The period must be set before BuildSQL, which makes the text from it. It spans the whole
        // of 2026 and so covers every bill date generated above.
        projfund_client::TQalysZJGCTZ q;
        q.SetUIContext(&session.Context());
        q.Data.StrDate = platform::EncodeDate(2026, 1, 1);
        q.Data.TilDate = platform::EncodeDate(2026, 12, 31);
        sql = q.BuildSQL();
    }
};

// One instance for both benchmarks, made by whichever runs first. Its construction happens ahead
// of the timed loop and does not count in either result.
TLedgerData& Data() {
    static TLedgerData data;
    return data;
}

// The baseline for the grid fill: it opens the same text and walks all records, but keeps nothing
// except a running sum. The rows counter shows how many records the query really returned, while
// the rate is worked out from kBills.
void BM_LedgerBareSQL(benchmark::State& state) {
    TLedgerData& d = Data();
    for (auto _ : state) {
        auto rs = d.session.Context().OpenRecordSet(d.sql);
        double sum = 0;
        for (rs->First(); !rs->Eof(); rs->Next()) sum += rs->FieldByName("FKJE").AsFloat();
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = double(rs->RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kBills);
}
BENCHMARK(BM_LedgerBareSQL)->Unit(benchmark::kMillisecond);

// The query definition is made once, outside the timing. The second argument of each column is the
// field name in the result; FKJE is the one the bare run sums. Grouping on XMID gives one group
// per project, and the two gathered columns are the ones summed.
void BM_LedgerFillWithSubtotals(benchmark::State& state) {
    TLedgerData& d = Data();
    platform::TQELQueryDef query;
    query.CreateColumn("项目编码", "XMID", platform::qctString).SetGrouped(true);
    query.CreateColumn("项目名称", "XMMC", platform::qctString);
    query.CreateColumn("单据编号", "BillCode", platform::qctString);
    query.CreateColumn("单据日期", "BillDate", platform::qctDateTime);
    query.CreateColumn("摘要", "Summary", platform::qctString);
    query.CreateColumn("收款金额", "SKJE", platform::qctAmount).SetGathered(true);
    query.CreateColumn("付款金额", "FKJE", platform::qctAmount).SetGathered(true);
    // One grid serves all iterations, so from the second one on the fill works on a grid that
    // already has its rows.
    platform::TK8GridView grid;
    for (auto _ : state) {
        // The record set is opened again in each iteration, as in the bare run, so both times
        // include the query itself and their difference is the cost of the grid.
        auto rs = d.session.Context().OpenRecordSet(d.sql);
        platform::TQELQueryFiller filler(query, grid);
        // The head is defined from the query's columns before the records are filled in under it.
        filler.DefineGridHead();
        filler.Fill(*rs, nullptr);
        benchmark::DoNotOptimize(grid.RowCount());
        state.counters["gridRows"] = double(grid.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * kBills);
}
BENCHMARK(BM_LedgerFillWithSubtotals)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
