// The payables audit console over 10,000 payables bills: the bill-head
// query answered on the embedded engine, the view filled, every row
// selected and the audit symbols built; and the payables bill condition
// composed and run over 100,000 bill rows.
#include <benchmark/benchmark.h>

#include <memory>

#include <fmt/format.h>

#include "K8_Util_Payable_AuditCtrls.h"
#include "K8_Util_Payable_Organize.h"
#include "platform/ledgerops/condition.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

using namespace platform;

namespace {

// Times two ways of reading payables bills: through the audit console, from the query to the audit
// symbols of the selected rows, and through a bill condition run without the console. Each
// benchmark builds its own session before its timed loop, with as many bills as it asks for. The
// session fills the bill table, logs in and lets the finance service answer bill-head queries from
// that same database, so the console works on the rows inserted here.
struct Session {
    platform::testing::TTestSession session;
    // Both references are bound from the session in the constructor, so the session must stay
    // declared ahead of them.
    TFakeService& pyb;
    TFakeService& finance;
    explicit Session(int bills)
        : pyb(session.Service(payables_tables::PayablesServiceID)), finance(session.Service(VoucherServiceID)) {
        auto& db = *session.Database();
        db.ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);"
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1);");
        {
            TSqlDatabase::Transaction tx(db);
            TSqlStatement st = db.Prepare(
                "insert into YF_Yfk1 (RwID, RwVrsn, ZtYear, BillCode, BillType, BillDate, YwDate, GysID, CurrencyID,"
                " AllYfMoney, IsAudit, HangAccountStatus, RedBlueBillFlag, IsCreatePz, IsInit, AccPeriod)"
                " values (?, 1, 2025, ?, ?, ?, ?, ?, 1, ?, ?, 0, 0, 0, 0, 6)");
            // Every tenth bill gets type 503 and the others type 56, so 10,000 bills hold 9,000 of
            // type 56. Bill 30, for example, has type 503, date 2025-06-03, supplier 31, amount
            // 130 and audit flag 0. Days stay within 1 to 28.
            for (int i = 1; i <= bills; ++i) {
                const std::string date = fmt::format("2025-06-{:02}", i % 28 + 1);
                st.Execute({Variant(int64_t(i)), Variant(fmt::format("YF-{:06}", i)),
                            Variant(int64_t(i % 10 == 0 ? 503 : 56)), Variant(date), Variant(date),
                            Variant(int64_t(i % 500 + 1)), Variant(100.0 + i % 997), Variant(int64_t(i % 2))});
            }
            tx.Commit();
        }
        // The login date lies in the year 2025 and period 6 that every inserted bill carries.
        session.Login(EncodeDate(2025, 6, 15));
        session.Context().GetSvcContext(payables_tables::PayablesServiceID).SetSvcNewStatus(true);
        finance.Answer<TBillHeadQueryJob>(bhqQuery, [this](TBillHeadQueryJob& job) {
            AnswerBillHeadQuery(job, *session.Database());
        });
    }
};

// The console over 10,000 rows (9,000 payables bills of the thing's type):
// the query, the view, all rows selected, the audit symbols.
void BM_AuditConsole10kBills(benchmark::State& state) {
    Session s(10000);
    TThingRecord thing;
    thing.Service = payables_tables::PayablesServiceID;
    thing.Caption = "应付款单";
    thing.ObjectID = thing.BillType = 56;
    thing.ManagerID = 0x2001;
    thing.Level = thing.Runnable = 1;
    payables_client::TBillProcessManager console;
    auto* manager = dynamic_cast<payables_client::TPybAuditManager*>(console.Login(0, thing));
    // The cast gives null both when the login returns nothing and when it returns another kind of
    // manager. Returning before the loop leaves the benchmark marked as skipped with this error.
    if (!manager) {
        state.SkipWithError("the audit console did not start");
        return;
    }
    manager->Logic()->Condition.Data.State = 2;
    size_t symbols = 0;
    for (auto _ : state) {
        manager->StepChange(2);
        auto& browser = dynamic_cast<TBrowserFrame&>(*manager->Browser());
        // The selection runs from row 1 to the number of cached rows, so it has to follow the step
        // change and precede the building of the symbols.
        browser.SelectRows(1, manager->Logic()->Cache.Count());
        symbols = manager->CreateBillList(0x380000, 0).size();
        benchmark::DoNotOptimize(symbols);
    }
    // This is the number of symbols from the last iteration, not the number of bills inserted.
    state.counters["rows"] = double(symbols);
    // The console is ended and the frames are closed while the session, a local of this function,
    // still exists.
    console.EndCurrent();
    GetFrameMgr().CloseAll();
}
// With a fixed iteration count the library does not call the function repeatedly to find one,
// which would fill a new database each time.
BENCHMARK(BM_AuditConsole10kBills)->Unit(benchmark::kMillisecond)->Iterations(3);

// One payables bill condition (bill type 56, all states, the current
// period, a supplier range) composed and run over 100,000 bill rows.
void BM_ConditionOver100kRows(benchmark::State& state) {
    Session s(100000);
    auto& ctx = s.session.Context().GetSvcContext(payables_tables::PayablesServiceID);
    int64_t rows = 0;
    for (auto _ : state) {
        // The condition is created anew in each iteration, so composing it is timed together with
        // the query.
        payables_jobs::TPybBillQueryCondition condition(ContextDataOf(ctx));
        condition.Cond.TableID = payables_tables::tbl_YF_Yfk1;
        condition.Cond.BillType = 56;
        condition.Cond.IsCreatePz = false;
        condition.Data.State = 2;
        condition.Data.GysCodeFrom = "";
        IQELRecordSet rs = QueryBillHeads(condition);
        // A null record set counts as 0 rows.
        rows = rs ? rs->RecordCount() : 0;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ConditionOver100kRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
