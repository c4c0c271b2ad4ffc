// The stock warning of a stock requisition of 200 lines among 10,000 goods
// with a balance row each, against 10,000 and 100,000 open requisition
// lines (with as many plan and acceptance lines in a tenth of that): the
// statement with its messages alone, and the whole save of the bill. The
// limits are high enough for the save to pass without a question.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <fmt/format.h>

#include "tradefixture.h"
#include "K8JXC_Util_BM_SQD.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"

using namespace platform;
using namespace platform::purchase_tables;

namespace {

// Goods get the ids 1000 to 10999. The same number is the modulus that spreads the open lines over
// them below, so those multipliers must stay coprime with it.
constexpr int kGoods = 10000;
constexpr int kLines = 200;
constexpr int kStore = 5;

// Everything one benchmark run needs. The bill format is a member because each model is later
// initialised with its address, so it has to outlive them.
struct TKCWarnData {
    tradetest::TradeFixture f;
    TBillFormat format;
    explicit TKCWarnData(int openLines) {
        // One transaction spans all the seeding. With 100,000 open lines that is 140,002 inserts,
        // which would otherwise each be committed on their own.
        f.db->Execute("begin");
        f.db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level) values (5, '05', '主仓库', 1)");
        f.db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level) values (1, '01', 'admin', -1)");
        for (int i = 0; i < kGoods; ++i) {
            const int id = 1000 + i;
            f.db->Execute(fmt::format("insert into JC_WP (RwID, StdCode, StdName, Level, RwVrsn, JLDWID, IsSelectable, "
                                      "StoreID, MaxQty, SafeQty) values ({}, '9{:06}', '物品{}', 1, 0, 1, 1, 5, 1000000, 1000000)",
                                      id, i, i));
            // Balances run from 0 to 99 and repeat every hundred goods, so every hundredth good
            // has nothing in stock.
            f.db->Execute(fmt::format("insert into jxc_kcye (StoreID, WPID, YEQty) values (5, {}, {})", id, i % 100));
        }
        // 7919 shares no factor with 10,000, so 10,000 lines reach each good once and 100,000
        // reach each ten times. Twenty lines share a MstrID. As 4 divides 10,000, all lines of one
        // good carry the same PipeState. The product peaks near 792 million at the larger size,
        // within a 32-bit int.
        for (int i = 0; i < openLines; ++i)
            f.db->Execute(fmt::format("insert into jxc_sqdb (RwID, MstrID, WPID, StoreID, rqrQty, PipeState) values "
                                      "({}, {}, {}, 5, 1, {})",
                                      i + 1, i / 20 + 1, 1000 + (i * 7919) % kGoods, i % 4));
        // 1,000 or 10,000 rows go into each of the two tables. 31 and 17 are coprime with 10,000
        // too, so no good appears twice in the same table.
        for (int i = 0; i < openLines / 10; ++i) {
            f.db->Execute(fmt::format("insert into jxc_cgjhdb (RwID, WPID, StoreID, RealQty, PipeState) values "
                                      "({}, {}, 5, 2, {})", i + 1, 1000 + (i * 31) % kGoods, i % 10));
            f.db->Execute(fmt::format("insert into Jxc_shdb (RwID, WPID, StoreID, checknum, PipeState) values "
                                      "({}, {}, 5, 3, {})", i + 1, 1000 + (i * 17) % kGoods, i % 7));
        }
        // Ends the seeding before the option and the bill format are stored, so their writes run
        // outside this transaction.
        f.db->Execute("commit");
        auto& options = f.session.Context().GetAppOptInfoProvider();
        auto item = options.GetOrCreateItem(273, "KCWarnValid");
        item.IntValue = 1;
        options.SaveItem(item);
        format.StdCode = "KC";
        format.BillName = "库房申购单";
        format.ModelID = purchase_client::TK8JXCBM_SQD_KC::K8ModelID;
        format.MasterTableID = tbl_JXC_SQDH;
        format.DetialTableID = tbl_JXC_SQDB;
        format.TableRelation = 1;
        SaveBillFormat(format);
    }
    // The largest offset is 199 * 37 = 7363, so nothing wraps and the 200 ids, 1000 to 8363, are
    // all different. The row count check in the statement benchmark relies on that.
    std::vector<int32_t> Goods() const {
        std::vector<int32_t> goods;
        for (int i = 0; i < kLines; ++i) goods.push_back(1000 + (i * 37) % kGoods);
        return goods;
    }
};

// The argument is the number of open requisition lines. Seeding happens before the loop and is not
// timed.
void BM_KCWarnStatement(benchmark::State& state) {
    TKCWarnData data(int(state.range(0)));
    const auto goods = data.Goods();
    std::map<int32_t, double> requested;
    for (int32_t id : goods) requested[id] += 1;
    for (auto _ : state) {
        const auto rows = purchase_client::KCWarnRows(data.f.session.Context(), kStore, goods, 0);
        // One row is expected for each good asked for. SkipWithError does not leave the function,
        // so the messages of this pass are still built before the loop ends.
        if (rows.size() != size_t(kLines)) state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(purchase_client::KCWarnMessages(rows, requested));
    }
    state.counters["saves/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KCWarnStatement)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole save of a new 200-line stock requisition (checks, warning,
// the bill store's write), the bill removed again between saves.
void BM_KCRequisitionSave(benchmark::State& state) {
    TKCWarnData data(int(state.range(0)));
    const auto goods = data.Goods();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts from a new model, filled while the clock stands still, so only the save
        // is measured.
        auto m = std::make_unique<purchase_client::TK8JXCBM_SQD_KC>();
        m->Initialize(nullptr, &data.format);
        m->AddBill();
        auto& head = *m->GetMasterCacheItem();
        // The counter lives outside the loop, which gives every bill of a run its own code: SQ1,
        // SQ2 and so on.
        head.FieldByColumnID(6).SetAsString(fmt::format("SQ{}", ++n));
        head.FieldByColumnID(sqhStore).SetAsInteger(kStore);
        head.FieldByColumnID(sqhApplicant).SetAsInteger(1);
        // The lines have to exist before the loop below can address them by index.
        m->InsertItem(0, -1, kLines);
        for (int i = 0; i < kLines; ++i) {
            auto& line = m->BillDataObj().DetailItem(i);
            line.FieldByColumnID(sqbWP).SetAsInteger(goods[size_t(i)]);
            line.FieldByColumnID(sqbRqrQty).SetAsFloat(1);
        }
        state.ResumeTiming();
        if (!m->SaveBill()) state.SkipWithError("save refused");
        state.PauseTiming();
        // Without this each pass would leave 200 more requisition lines for the next save to
        // weigh. The statement touches jxc_sqdb alone.
        data.f.db->Execute(fmt::format("delete from jxc_sqdb where MstrID = {}", m->LoadedRowID()));
        // The timer must be running when a pass ends, because the library stops it itself after
        // the last one.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KCRequisitionSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
