// The payment plan conditions: the atoms' Assign and the plan list query's
// SQL (identifiers as integers, bill codes quoted, dates as date literals).
#include <gtest/gtest.h>

#include <string>

#include "K8_Util_Payable_Query.h"
#include "K8_Util_PayableFilterAtom.h"
#include "PybClientFixture.h"
#include "platform/core/datetime.h"
#include "platform/sql/sqlcompat.h"

namespace test_PlanConditions {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;

// Assign carries over the condition but leaves Amount and Rule of the target alone. Amount is set
// to 7 beforehand so that a copied 500 would show, and Rule keeps the FIFO of a new atom. The base
// atom accepts the derived one as its source.
TEST(PybPlanAtoms, AssignCopiesTheConditionOnly) {
    TPaymentPlanConFilterAtom2 from;
    from.Condition.Data.GysIDFrom = 3;
    from.Condition.Data.KmName = "应付账款";
    from.Condition.Data.IsUsePrompt = false;
    from.Amount = 500;
    from.Rule = payables_jobs::pparLIFO;
    TPaymentPlanConFilterAtom2 to;
    to.Amount = 7;
    to.Assign(from);
    EXPECT_EQ(to.Condition.Data.GysIDFrom, 3);
    EXPECT_EQ(to.Condition.Data.KmName, "应付账款");
    EXPECT_FALSE(to.Condition.Data.IsUsePrompt);
    EXPECT_EQ(to.Amount, 7);
    EXPECT_EQ(to.Rule, payables_jobs::pparFIFO);
    TPaymentPlanConFilterAtom plain;
    plain.Assign(from);
    EXPECT_EQ(plain.Condition.Data.GysIDFrom, 3);
}

class PybPlanQueryTest : public ::testing::Test {
protected:
    TPybClientFixture f;
    const std::string head = "outer join jc_ZkMode f on f.RwID=t.DisTypeID";
    // Returns what follows the last join, which is the where clause. If the join is missing, the
    // whole statement is returned, so the caller's comparison prints it.
    std::string WhereOf(TFkPlanQueryFilter& q) {
        const std::string sql = q.BuildSQL();
        const size_t at = sql.find(head);
        EXPECT_NE(at, std::string::npos);
        return at == std::string::npos ? sql : sql.substr(at + head.size());
    }
};

TEST_F(PybPlanQueryTest, TheClauseByCondition) {
    TFkPlanQueryFilter q;
    // Supplies the default dates checked below: from the first day of the module's period up to
    // today.
    q.SetUIContext(&f.Module());
    EXPECT_FALSE(q.Data.IncludePaidAll);
    EXPECT_EQ(q.Data.DateFrom, platform::EncodeDate(2025, 6, 1));
    EXPECT_EQ(q.Data.DateTo, platform::Date());
    q.Data.KmID = 11;
    q.Data.CurrencyID = 1;
    q.Data.DateFrom = platform::EncodeDate(2025, 6, 1);
    q.Data.DateTo = platform::EncodeDate(2025, 6, 30);
    // Dates as the database's date literals, not the client's date text.
    const int type = f.Module().GetSqlType();
    const std::string base = " where t.CreditKMID=11 and t.CurrencyID=1 and t.BillDate>=" +
                             platform::DateTimeToSqlStr(type, q.Data.DateFrom) +
                             " and t.BillDate<=" + platform::DateTimeToSqlStr(type, q.Data.DateTo);
    // The expected text is built with the same conversion as the query, so the date is also looked
    // for in plain form here.
    EXPECT_NE(base.find("2025-06-30"), std::string::npos);
    // Supplier and bill codes are still unset and add no condition. Paid bills are kept out by
    // yfye>0.
    EXPECT_EQ(WhereOf(q), base + " and t.yfye>0");

    q.Data.GysID = 3;
    q.Data.BillCodeFrom = "YF-1";
    q.Data.BillCodeTo = "YF-9' or '1'='1";
    q.Data.IncludePaidAll = true;
    // IncludePaidAll drops the yfye test. Each quote in the code is doubled, so the whole input
    // stays one string literal.
    EXPECT_EQ(WhereOf(q), base + " and t.GYSID=3 and t.BillCode>='YF-1' and t.BillCode<='YF-9'' or ''1''=''1'");

    TFkPlanQueryFilter copy;
    copy.Assign(q);
    EXPECT_EQ(copy.Data.BillCodeFrom, "YF-1");
    EXPECT_EQ(copy.Caption(), "付款计划");
}

}  // namespace test_PlanConditions
