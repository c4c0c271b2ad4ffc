// The routine depreciation fetch of the depreciation bill over 20,000 cards:
// the module service (a fake) lists one row per card, the client's card
// selection is answered the way the data module answers it, and the bill
// makes one row per card with its charge and reason. Reports rows per second.
#include <benchmark/benchmark.h>

#include <memory>

#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERTModel_Bills.h"
#include "platform/core/datetime.h"
#include "platform/data/tablelabel.h"
#include "platform/remote/request.h"
#include "platform/sql/recordset.h"
#include "platform/testing/fixture.h"

namespace {

constexpr int kCards = 20000;

platform::IQELRecordSet MakeListing() {
    auto rs = platform::TQELRecordSet::Create();
    const char* names[] = {"RwID", "BillCode", "StdName", "OrgID", "DPRCTWayID", "DPRCTState", "UseState",
                           "OrgnValue", "DeValue", "RMValue", "DPRCTTotal", "DPRCTValue", "AddDate"};
    const platform::TQELDataType types[] = {platform::dtInteger, platform::dtString, platform::dtString,
                                            platform::dtInteger, platform::dtInteger, platform::dtInteger,
                                            platform::dtInteger, platform::dtFloat, platform::dtFloat,
                                            platform::dtFloat, platform::dtFloat, platform::dtFloat,
                                            platform::dtDateTime};
    // Names and types pair up by index, and the rows below give their thirteen values in this same
    // order, so a new column needs its type and its value at the matching place.
    for (size_t c = 0; c < std::size(names); ++c) rs->AddField(names[c], types[c]);
    rs->Reserve(kCards);
    for (int i = 1; i <= kCards; ++i) {
        // The test for ten comes first, so card 130 gets 184 although 13 divides it too; card 26
        // gets 183 and card 27 gets 182.
        const int state = i % 10 == 0 ? 184 : (i % 13 == 0 ? 183 : 182);
        // Counting from 100000 keeps the bill codes equally long: card 1 ends in 100001, card
        // 20000 in 120000. DPRCTTotal wraps at 11000 and so never passes 10999, which is below
        // OrgnValue less RMValue even for card 1 (12001 - 480 = 11521). Every fiftieth card is
        // dated in March 2026, the month of the login date.
        rs->AppendRow(std::vector<platform::Variant>{
            platform::Variant(i), platform::Variant("00100020260" + std::to_string(100000 + i)),
            platform::Variant("资产" + std::to_string(i)), platform::Variant(1), platform::Variant(195),
            platform::Variant(state), platform::Variant(i % 17 == 0 ? 189 : 185), platform::Variant(12000.0 + i),
            platform::Variant(0.0), platform::Variant(480.0), platform::Variant(double(i % 11000)),
            platform::Variant(120.0),
            platform::Variant(i % 50 == 0 ? std::string("2026-03-05 00:00:00") : std::string("2025-06-01 00:00:00"))});
    }
    return rs;
}

// The client's side of the card message: the module service's listing.
class TClient : public platform::TQELFilterParticipant {
public:
    // Registration lasts as long as the object, so it has to exist before the fetch and outlast
    // the timed loop.
    TClient() { RegisterObjFilter(); }
    ~TClient() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TClient::On); }

private:
    void On(platform::TQELFilterEvent& e, assets_jobs::TASSERTFilter& msg) {
        // Messages of other modes pass through with Handled untouched.
        if (e.Mode != 1) return;
        e.Handled = true;
        // The call works on a copy of the request, apart from the data held in the message.
        assets_jobs::TASSERTFilterData rec = msg.Data;
        auto sets = platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID, {}, {0, 1, 3});
        // Only the first record set is turned into cards, loaded into the message itself; with no
        // set the message still counts as handled.
        if (!sets.empty()) platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_H).LoadCacheItems(*sets[0], msg);
    }
};

void BM_RoutineDepreciationFetch(benchmark::State& state) {
    platform::testing::TTestSession session;
    session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, PrntCode) "
                                "values (1, '001', '本单位', 1, 'G1', 'G1', '|1|')");
    session.Login(platform::EncodeDate(2026, 3, 31));
    // Built once ahead of the loop, which keeps its cost out of the timing. The handler below
    // captures it by reference, so it must outlive the fetches.
    const platform::IQELRecordSet listing = MakeListing();
    session.Service(assets_jobs::AssetServiceID)
        .AnswerCall<assets_jobs::TASSERTFilterData>(
            [&listing](assets_jobs::TASSERTFilterData&, platform::TQELSimpleCallContext& call) {
                call.AddRecordSet(listing);
            });
    TClient client;
    auto created = platform::CreateBillModel(assets_models::TASSERTBsnsModel_DPRCT::K8ClassID);
    // The cast is unchecked and relies on the class ID passed above naming this very type.
    auto& bill = static_cast<assets_models::TASSERTBsnsModel_DPRCT&>(*created);
    bill.AddBill();
    bill.GetMasterCtrlColumnSets().FieldByName("DPRCTType").SetAsInteger(assets_models::DPRCTTypeRoutine);
    int64_t rows = 0;
    for (auto _ : state) {
        bill.FetchDefNormalDPRCTCards();
        rows += bill.BillDataObj().DetailCount();
    }
    // The same bill is fetched again in each iteration, so this also checks that a fetch replaces
    // the earlier rows: if they piled up, three iterations would leave 60,000.
    if (bill.BillDataObj().DetailCount() != kCards) state.SkipWithError("not one row per card");
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoutineDepreciationFetch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
