// The asset query over 10,000 and 100,000 cards with a year of monthly
// balances (the statement run on the embedded database and the grid filled
// with the main-type subtotals and the total) beside the same statement
// stepped raw, every column read in its stored type; and the forecast screen
// filled with 100,000 rows answered by the module service. Rows per second
// are the items processed.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchRawSql.h"
#include "K8_Frame_ASSET_Qalys.h"
#include "K8_Frame_ASSET_Qalys_Trees.h"
#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSET_QalysAnswers.h"
#include "platform/analysis/fixqalys.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"
#include "BenchQueryScreen.h"

using namespace assets_client;

namespace {

constexpr int kCards = 100000;

struct TBenchData {
    platform::testing::TTestSession session;
    platform::TFakeService& service = session.Service(assets_jobs::AssetServiceID);
    platform::TQELSqlQueryService sql;
    TBenchData() {
        auto& db = *session.Database();
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, PrntCode) values "
                   "(1, '001', '本单位', 1, 'G1', 'G1', '|1|')");
        db.ExecScript(R"SQL(
insert into JC_AssetType (RwID, StdCode, PrntCode, StdName, "LEVEL") values
  (1, '01', '|1|', '房屋', 1), (2, '0101', '|1|2|', '办公用房', -2), (3, '02', '|3|', '设备', 1), (4, '0201', '|3|4|', '计算机', -2);
insert into JC_BM (RwID, StdCode, StdName, OrgGuid) values (1, '01', '办公室', 'G1'), (2, '02', '财务处', 'G1');
)SQL");
        platform::TSqlDatabase::Transaction tx(db);
        for (int i = 1; i <= kCards; ++i) {
            db.Execute("insert into GD_AssetCard_H (RwID, BillCode, StdName, OrgID, BillTag, OrgnValue, CurrValue, "
                       "RMValue, DPRCTValue, DPRCTTotal, UseState, DPRCTState, DPRCTWayID, TypeID, BMID, ZTYear, Period, "
                       "UseDate, G_id, BillGUID) values (?, ?, ?, 1, 0, ?, ?, 10, 5, 100, 185, 182, 195, ?, ?, 2026, ?, "
                       "'2024-05-01', ?, ?)",
                       {platform::Variant(i), platform::Variant("ZC" + std::to_string(i)),
                        platform::Variant("卡片" + std::to_string(i)), platform::Variant(1000.0 + i % 997),
                        platform::Variant(800.0 + i % 991), platform::Variant(i % 2 ? 2 : 4),
                        platform::Variant(1 + i % 2), platform::Variant(1 + i % 12),
                        platform::Variant("G" + std::to_string(i)), platform::Variant("B" + std::to_string(i))});
            for (int p = 1; p <= 12; ++p)
                db.Execute("insert into GD_AssetDtl (AssetID, ZTYear, Period, OrgID, OrgnValue, CurrValue, CurrDPRCT, "
                           "UseState) values (?, 2026, ?, 1, ?, ?, 5, 185)",
                           {platform::Variant(i), platform::Variant(p), platform::Variant(1000.0 + i % 997),
                            platform::Variant(800.0 - p * 5)});
        }
        tx.Commit();
        session.Login(platform::EncodeDate(2026, 12, 31));
    }
};

TBenchData& Data() {
    static TBenchData data;
    return data;
}

// Opens a result screen with a given condition; answers the rows its data set held.
int RunScreen(platform::ClassID id, std::unique_ptr<platform::TAbsFixFilterBase> condition) {
    return bench::RunQueryScreen(Data().session.User(), id, std::move(condition));
}

// The condition of the first `cards` cards over the whole year.
std::unique_ptr<TQalysASSERT_Card> CardCondition(int cards) {
    auto q = std::make_unique<TQalysASSERT_Card>();
    q->SetUIContext(&Data().session.Context());
    q->Data.SPeriod = 1;
    q->Data.EPeriod = 12;
    if (cards < kCards) {
        q->Data.SCardID = 1;
        q->Data.ECardID = cards;
    }
    return q;
}

void BM_AssetQuery(benchmark::State& state) {
    const int cards = int(state.range(0));
    Data();
    for (auto _ : state)
        if (RunScreen(QalysCardFrameID, CardCondition(cards)) != cards) state.SkipWithError("not every card listed");
    state.SetItemsProcessed(int64_t(cards) * int64_t(state.iterations()));
}
BENCHMARK(BM_AssetQuery)->Arg(10000)->Arg(kCards)->Unit(benchmark::kMillisecond);

// The screen's own statement, rendered for the embedded database as the SQL
// service renders it, stepped with sqlite3 and every column read.
void BM_AssetQueryRawSQL(benchmark::State& state) {
    const int cards = int(state.range(0));
    auto& d = Data();
    bench::StepRawSql(state, d.session.Database()->Handle(), CardCondition(cards)->BuildSQL(),
                      d.session.Context().GetSqlType(), cards, "not every card listed");
}
BENCHMARK(BM_AssetQueryRawSQL)->Arg(10000)->Arg(kCards)->Unit(benchmark::kMillisecond);

void BM_ForecastFill(benchmark::State& state) {
    auto& d = Data();
    assets_jobs::TK8ASSETForecastSPCData all;
    all.ForeCastCount = 1;
    all.OrgID = 1;
    static platform::IQELRecordSet answer = AnswerForecast(d.session.Context(), all);
    d.service.AnswerCall<assets_jobs::TK8ASSETForecastSPCData>(
        [](assets_jobs::TK8ASSETForecastSPCData&, platform::TQELSimpleCallContext& call) { call.AddRecordSet(answer); });
    for (auto _ : state) {
        auto q = std::make_unique<TQalysASSERT_ForceCast>();
        q->SetUIContext(&d.session.Context());
        if (RunScreen(QalysForceCastFrameID, std::move(q)) != kCards) state.SkipWithError("not every row filled");
    }
    state.SetItemsProcessed(int64_t(kCards) * int64_t(state.iterations()));
}
BENCHMARK(BM_ForecastFill)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
