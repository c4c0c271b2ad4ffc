// The automatic run's lists a batch of vouchers at a time: the work tables
// end as the whole lists leave them, whatever the periods, the groups and
// the identifiers' gaps; every voucher is in exactly one batch, whole; a
// query the window cannot narrow is read once; a failing batch ends the run.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "K8_Base_XJLL.h"
#include "cashflow_fixture.h"

namespace test_batches {

using namespace cashflow_client;
using cashflow_test::TCashFlowSession;

// The ledger of periods 3 and 4: 24 vouchers whose identifiers lie 700
// apart (a batch spans a few), every third of them in period 4 among those
// of period 3, groups 记 and 收 in turn, of three kinds in turn with
// amounts of their own: several entries on both sides (offset), special
// (cash, fixed assets and sales), one non-cash debit.
void SeedLongLedger(TCashFlowSession& f) {
    f.SeedLedger();
    f.Db().ExecScript("delete from ZW_AcctVchrItem; delete from ZW_AcctVchr;");
    std::string sql;
    int entry = 0;
    for (int k = 0; k < 24; ++k) {
        const int id = 3 + 700 * k, period = k % 3 == 0 ? 4 : 3;
        const double a = 10 + k;
        sql += fmt::format("insert into ZW_AcctVchr (RwID, ZTYear, Period, VchrDate, PzGroupID, Number, PostMask) values "
                           "({}, 2026, {}, '2026-0{}-{:02}', {}, {}, 1);",
                           id, period, period, k % 28 + 1, k % 2 + 1, k + 1);
        struct TEntry {
            int KM;
            double Debit, Credit;
        };
        std::vector<TEntry> entries;
        switch (k % 3) {
            case 0: entries = {{3, a, 0}, {1, 2 * a, 0}, {4, 0, 2.5 * a}, {5, 0, 0.5 * a}}; break;
            case 1: entries = {{6, 4 * a, 0}, {1, a, 0}, {4, 0, 3 * a}, {2, 0, 2 * a}}; break;
            default: entries = {{7, 5 * a, 0}, {1, 0, 6 * a}, {8, 0, -a}}; break;
        }
        int order = 0;
        for (const TEntry& e : entries)
            sql += fmt::format("insert into ZW_AcctVchrItem (RwID, MstrID, KMID, Digest, Debit, Credit, OrderID) values "
                               "({}, {}, {}, '第{}张', {}, {}, {});",
                               ++entry, id, e.KM, k, e.Debit, e.Credit, ++order);
    }
    f.Db().ExecScript(sql);
}

enum class TLoad { Periods, PeriodsOfGroup, Dates };

template <class List>
void LoadBy(List& list, TLoad load) {
    const platform::TDateTime from = platform::EncodeDate(2026, 3, 1), to = platform::EncodeDate(2026, 4, 30);
    switch (load) {
        case TLoad::Periods: list.LoadPZList(3, 4); break;
        case TLoad::PeriodsOfGroup: list.LoadPZListFltrByGroup(3, 4, "记", 1, 20); break;
        case TLoad::Dates:
            if constexpr (std::is_same_v<List, TMainTabPZs>) list.LoadPZListOnDate(from, to);
            else list.LoadPZListByDate(from, to);
            break;
    }
}

enum class TRun { ReadOnly, WholeLists, InBatches };

// The long ledger read, then offset, analysed and the special vouchers
// analysed and offset, as whole lists or a batch at a time; answers the
// three work tables, every column.
std::string RunSteps(TLoad load, TRun run) {
    TCashFlowSession f;
    SeedLongLedger(f);
    platform::TK8UIContext* context = &f.session.Context();
    TPZReader reader;
    reader.SetK8EnvObject(nullptr, context);
    reader.IsByPeriod = true;
    reader.FromPeriod = 3;
    reader.ToPeriod = 4;
    EXPECT_TRUE(reader.Read()) << reader.Message;
    TMultiPZs multi;
    multi.SetK8EnvObject(nullptr, context);
    TMainTabPZs main;
    main.SetK8EnvObject(nullptr, context);
    TSpecialPZs special;
    special.SetK8EnvObject(nullptr, context);
    if (run == TRun::InBatches) {
        bool analysed = false;
        EXPECT_TRUE(multi.SplitAllInBatches([&] { LoadBy(multi, load); }));
        EXPECT_TRUE(main.AutoAnalAllInBatches([&] { LoadBy(main, load); }, nullptr));
        EXPECT_TRUE(special.AnalAndSplitAllInBatches([&] { LoadBy(special, load); }, nullptr, analysed));
        EXPECT_TRUE(analysed);
    } else if (run == TRun::WholeLists) {
        LoadBy(multi, load);
        EXPECT_TRUE(multi.SplitAll());
        LoadBy(main, load);
        EXPECT_TRUE(main.AutoAnalAll(nullptr));
        LoadBy(special, load);
        EXPECT_TRUE(special.AnalAll(nullptr));
        EXPECT_TRUE(special.SplitAll());
    }
    std::string tables;
    for (const char* table : {"XJLL_ZBVchrItem", "XJLL_DJDDVchrItem", "XJLL_TSVchrItem"})
        tables += std::string(table) + ": " + f.Rows(std::string("select * from ") + table + " order by RwID") + "\n";
    return tables;
}

TEST(Batches, TheWorkTablesEndAsTheWholeListsLeaveThem) {
    for (const TLoad load : {TLoad::Periods, TLoad::PeriodsOfGroup, TLoad::Dates}) {
        SCOPED_TRACE(int(load));
        const std::string whole = RunSteps(load, TRun::WholeLists);
        ASSERT_NE(whole, RunSteps(load, TRun::ReadOnly));  // the steps changed the tables
        EXPECT_EQ(RunSteps(load, TRun::InBatches), whole);
    }
}

// The statement of periods 3 and 4 over the long ledger run a batch at a
// time: each item's amounts are the work table's analysed amounts of the
// period (an outflow's negated), summed across the many batches.
TEST(Batches, TheStatementSumsEveryBatchOfThePeriods) {
    TCashFlowSession f;
    SeedLongLedger(f);
    platform::TK8UIContext* context = &f.session.Context();
    TPZReader reader;
    reader.SetK8EnvObject(nullptr, context);
    reader.IsByPeriod = true;
    reader.FromPeriod = 3;
    reader.ToPeriod = 4;
    ASSERT_TRUE(reader.Read()) << reader.Message;
    TMultiPZs multi;
    multi.SetK8EnvObject(nullptr, context);
    ASSERT_TRUE(multi.SplitAllInBatches([&] { multi.LoadPZList(3, 4); }));
    TMainTabPZs main;
    main.SetK8EnvObject(nullptr, context);
    ASSERT_TRUE(main.AutoAnalAllInBatches([&] { main.LoadPZList(3, 4); }, nullptr));

    TReportBuilder builder;
    builder.SetK8EnvObject(nullptr, context);
    TReportSelectRec selection;
    InitReportSelectInfo(2026, 3, selection);
    selection.ToPeriod = 4;
    builder.BuildData(selection, nullptr);
    int checked = 0;
    for (const auto& [id, line, direction] : {std::tuple{7, "1", 1}, {9, "3", 1}, {8, "8", -1}, {12, "22", -1}}) {
        SCOPED_TRACE(line);
        const TReportData* row = nullptr;
        for (int i = 0; i < builder.GetDatas().GetCount(); ++i)
            if (builder.GetDatas().GetItems(i).LineNo == line) row = &builder.GetDatas().GetItems(i);
        ASSERT_NE(row, nullptr);
        for (int period : {3, 4}) {
            const double sum = f.Db()
                                   .QueryValue(fmt::format("select ifnull(sum(AnalPrice), 0) from XJLL_ZBVchrItem "
                                                           "where XJXMID = {} and Period = {}",
                                                           id, period))
                                   .AsDouble();
            EXPECT_EQ(row->GetDatas(period - 3), platform::FloatToStr(direction * sum)) << period;
            checked += sum != 0;
        }
    }
    EXPECT_GE(checked, 3);  // amounts of several items and both periods, not only zeros
}

// What one batch holds: its vouchers' identifiers by period, with the
// count of their rows.
struct TBatchSeen {
    std::map<int, std::set<int>> VouchersByPeriod;
    int Rows = 0;
};

std::vector<TBatchSeen> BatchesOf(TMultiPZs& list, TLoad load) {
    std::vector<TBatchSeen> batches;
    EXPECT_TRUE(list.InBatches([&] { LoadBy(list, load); },
                               [&] {
                                   TBatchSeen& seen = batches.emplace_back();
                                   for (int v = 0; v < list.GetCount(); ++v) {
                                       seen.VouchersByPeriod[list.GetItem(v).Head.Period].insert(list.GetItem(v).Head.VchrID);
                                       seen.Rows += list.GetItem(v).GetCount();
                                   }
                                   return true;
                               }));
    return batches;
}

TEST(Batches, EveryVoucherIsInOneBatchWholeAndABatchKeepsToOnePeriodAndItsSpan) {
    TCashFlowSession f;
    SeedLongLedger(f);
    TPZReader reader;
    reader.SetK8EnvObject(nullptr, &f.session.Context());
    reader.IsByPeriod = true;
    reader.FromPeriod = 3;
    reader.ToPeriod = 4;
    ASSERT_TRUE(reader.Read()) << reader.Message;
    TMultiPZs list;
    list.SetK8EnvObject(nullptr, &f.session.Context());
    // The whole list, to hold the batches against.
    LoadBy(list, TLoad::Periods);
    std::map<int, int> rowsOf;
    for (int v = 0; v < list.GetCount(); ++v) rowsOf[list.GetItem(v).Head.VchrID] = list.GetItem(v).GetCount();
    ASSERT_EQ(rowsOf.size(), 16u);  // the offset and the special kinds

    const std::vector<TBatchSeen> batches = BatchesOf(list, TLoad::Periods);
    ASSERT_GT(batches.size(), 2u);
    std::map<int, int> seenRows;
    for (const TBatchSeen& batch : batches) {
        ASSERT_EQ(batch.VouchersByPeriod.size(), 1u);
        const std::set<int>& ids = batch.VouchersByPeriod.begin()->second;
        EXPECT_LT(*ids.rbegin() - *ids.begin(), kXJLLVoucherIDsPerBatch);
        for (int id : ids) {
            EXPECT_EQ(seenRows.count(id), 0u) << id;
            seenRows[id] = rowsOf.count(id) ? rowsOf[id] : -1;
        }
        int rows = 0;
        for (int id : ids) rows += rowsOf[id];
        EXPECT_EQ(batch.Rows, rows);  // each voucher with all its rows
    }
    EXPECT_EQ(seenRows, rowsOf);
    // Period 3's vouchers all come before period 4's, as the list orders them.
    EXPECT_EQ(batches.front().VouchersByPeriod.begin()->first, 3);
    EXPECT_EQ(batches.back().VouchersByPeriod.begin()->first, 4);

    // By dates there is no period index to seek by: one batch, the whole list.
    const std::vector<TBatchSeen> byDates = BatchesOf(list, TLoad::Dates);
    ASSERT_EQ(byDates.size(), 1u);
    int vouchers = 0;
    for (const auto& [period, ids] : byDates.front().VouchersByPeriod) vouchers += int(ids.size());
    EXPECT_EQ(vouchers, 16);

    // An empty period range: no batch at all.
    std::vector<int> none;
    EXPECT_TRUE(list.InBatches([&] { list.LoadPZList(7, 8); }, [&] { return none.emplace_back(), true; }));
    EXPECT_TRUE(none.empty());
}

TEST(Batches, AFailingBatchEndsTheRunAndTheBatchesBeforeStayDone) {
    TCashFlowSession f;
    SeedLongLedger(f);
    TPZReader reader;
    reader.SetK8EnvObject(nullptr, &f.session.Context());
    reader.IsByPeriod = true;
    reader.FromPeriod = 3;
    reader.ToPeriod = 4;
    ASSERT_TRUE(reader.Read()) << reader.Message;
    TMultiPZs list;
    list.SetK8EnvObject(nullptr, &f.session.Context());
    int batches = 0;
    const bool done = list.InBatches([&] { list.LoadPZList(3, 4); },
                                     [&] { return ++batches == 2 ? false : list.SplitAll(); });
    EXPECT_FALSE(done);
    EXPECT_EQ(batches, 2);
    // The first batch's vouchers were offset, no others.
    const std::string split = f.Rows("select count(distinct VchrID) from XJLL_DJDDVchrItem where HasAnaled = 1");
    EXPECT_NE(split, "0");
    EXPECT_NE(split, f.Rows("select count(distinct VchrID) from XJLL_DJDDVchrItem"));
    // Loading again afterwards reads the whole list: the window is gone.
    list.LoadPZList(3, 4);
    EXPECT_EQ(list.GetCount(), 16);
}

}  // namespace test_batches
