// The receivables server's ageing analysis as its stand-in answers it: the
// open balances of the audited bills up to the cut-off date, by customer,
// in the intervals of their age; an interval definition whose last
// interval has an end gets one more column for the ages beyond it (what the
// bad-debt provision by ageing reads).
#include <gtest/gtest.h>

#include <string>

#include "RcvFixture.h"
#include "platform/data/tablelabel.h"
#include "platform/ledgerops/views.h"
#include "platform/remote/request.h"

namespace test_ZlAnswer {

using receivables_testkit::TRcvFixture;
namespace rj = platform::receivables_jobs;

class RcvZlAnswerTest : public ::testing::Test {
protected:
    RcvZlAnswerTest() {
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1);"
            "insert into YS_ReceAcco1 (RwID, BillCode, BillDate, YWDate, KHID, CurrencyID, YSMoney, YSYE, BWBYSYE,"
            " IsAudit, DebitKMID) values"
            " (1, 'A1', '2026-03-10', '2026-03-10', 1, 1, 100, 100, 100, 1, 11),"    // 5 days
            " (2, 'A2', '2026-02-01', '2026-02-01', 1, 1, 200, 150, 150, 1, 11),"    // 42 days, partly received
            " (3, 'A3', '2025-12-01', '2025-12-01', 2, 1, 300, 300, 300, 1, 11),"    // 104 days
            " (4, 'A4', '2026-03-12', '2026-03-12', 2, 1, 50, 50, 50, 0, 11),"       // not audited
            " (5, 'A5', '2026-03-16', '2026-03-16', 2, 1, 70, 70, 70, 1, 11),"       // after the cut-off
            " (6, 'A6', '2026-01-05', '2026-01-05', 1, 1, 80, 0, 0, 1, 11);");       // settled
    }
    // The analysis by customer at 2026-03-15 over intervals (from, to).
    std::string Analyse(std::initializer_list<std::pair<int, int>> intervals, bool unaudited = false) {
        auto request = platform::NewRequestFor(rj::RcvServiceID, 0, 3);
        auto& job = request.Add<rj::TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze);
        rj::TRcvZlAnalyzeConditionData data;
        data.CutOffDate = platform::EncodeDate(2026, 3, 15);
        data.IncludeUnaudited = unaudited;
        job.Condition.SetData(data);
        job.Condition.Interval = platform::TableLabelByID(platform::tbl_ZlInterval).CreateEmptyCacheItem();
        for (const auto& [from, to] : intervals) {
            auto& d = platform::TableLabelByID(platform::tbl_ZlIntervalDetail).CreateEmptyCacheItem(*job.Condition.Interval);
            d.FieldByColumnID(platform::zidStartValue).SetAsInteger(from);
            d.FieldByColumnID(platform::zidEndValue).SetAsInteger(to);
        }
        job.Groupings.Add().Data = platform::CRG_ZlAnalyze_KH;
        request.Execute();
        auto rs = job.RecordSet();
        std::string out;
        for (int i = 0; i < rs->FieldCount(); ++i) out += (i ? " " : "") + rs->Fields(i).FieldName();
        for (rs->First(); !rs->Eof(); rs->Next()) {
            out += "\n";
            for (int i = 0; i < rs->FieldCount(); ++i) out += (i ? " " : "") + rs->Fields(i).AsString();
        }
        return out;
    }

    TRcvFixture f;
};

TEST_F(RcvZlAnswerTest, OpenBalancesAreCountedInTheIntervalOfTheirAge) {
    EXPECT_EQ(Analyse({{0, 30}, {31, 60}, {61, 0}}),
              "KHCode KHName SumYsYe BwbSumYsYe YsYe0 BwbYsYe0 YsYe1 BwbYsYe1 YsYe2 BwbYsYe2\n"
              "01 甲公司 250 250 100 100 150 150 0 0\n"
              "02 乙公司 300 300 0 0 0 0 300 300");
    // Unaudited bills when asked; a closed last interval gets the ages beyond it.
    EXPECT_EQ(Analyse({{0, 30}, {31, 90}}, true),
              "KHCode KHName SumYsYe BwbSumYsYe YsYe0 BwbYsYe0 YsYe1 BwbYsYe1 YsYe2 BwbYsYe2\n"
              "01 甲公司 250 250 100 100 150 150 0 0\n"
              "02 乙公司 350 350 50 50 0 0 300 300");
}

}  // namespace test_ZlAnswer
