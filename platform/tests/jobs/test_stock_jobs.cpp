/*
 * Checks the stock module's contracts from three sides: a price call to a fake inventory service,
 * the list of bill kinds, and the tables behind the bills. Each test that needs a database or
 * services opens its own session, so rows and registered services do not pass from one test to the
 * next. The table tests look a column up by name in the catalogue and compare its number with the
 * constant the code uses, then in part run SQL on the same tables. A column renumbered on one side
 * only shows up there.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/stock_jobs.h"
#include "platform/remote/request.h"
#include "platform/testing/fixture.h"

namespace test_stock_jobs {

using namespace platform;
using namespace platform::stock_jobs;

// The prices travel to the inventory service and come back filled in place.
TEST(StockJobs, PricesAreAnsweredInPlace) {
    platform::testing::TTestSession session;
    // The handler gets the record by reference and changes it; SimpleCall brings those changes
    // back into the caller's own record.
    session.Service(StockServiceID).AnswerCall<TK8SCRcrd_WPPrices>([](TK8SCRcrd_WPPrices& rec) {
        for (auto& p : rec.Prices)
            if (p.WPID == 10) {
                p.Price = 3.5;
                p.Found = 1;
            }
    });
    TK8SCRcrd_WPPrices rec;
    // Goods 10 is known to the handler and 11 is not. Both rows must come back in the same order,
    // the unknown one with Found still 0, so a caller has to look at Found before using Price.
    rec.Prices = {{0, 10, 0}, {0, 11, 0}};
    SimpleCall(rec, 0, StockServiceID);
    ASSERT_EQ(rec.Prices.size(), 2u);
    EXPECT_DOUBLE_EQ(rec.Prices[0].Price, 3.5);
    EXPECT_EQ(rec.Prices[0].Found, 1);
    EXPECT_EQ(rec.Prices[1].Found, 0);
}

// A set drops duplicates, so its size equals the row count only if every ModelID is unique. The
// lookup must return the address of the row itself, not a copy or an earlier row with the same
// number.
TEST(StockJobs, TheKindsAreFoundByTheirNumber) {
    std::set<int32_t> numbers;
    for (const auto& row : K8_JXC_KC_ModelDec_List) {
        numbers.insert(row.ModelID);
        EXPECT_EQ(JXC_KC_FindModelDec(row.ModelID), &row);
        EXPECT_NE(row.EditResID, 0);
    }
    EXPECT_EQ(numbers.size(), size_t(K8_JXC_KC_ModelDec_Count));
    ASSERT_NE(JXC_KC_FindModelDec(0x1100), nullptr);
    // The group number 0x110f ties kinds together but has no row of its own, hence the null answer
    // for it below.
    EXPECT_EQ(JXC_KC_FindModelDec(0x1100)->Group, 0x110f);
    EXPECT_STREQ(JXC_KC_FindModelDec(0x1110)->Caption, "库存-领用出库单");
    EXPECT_EQ(JXC_KC_FindModelDec(0x110f), nullptr);  // a family is no kind
}

// The answer follows the services registered in the session: true with the stock service alone,
// false as soon as service 0x12010000 joins it. It is asked twice in one session, so it must not
// be remembered from the first call.
TEST(StockJobs, TheModuleIsUsedOnItsOwnWithoutPurchasing) {
    platform::testing::TTestSession session;
    session.Service(StockServiceID);
    EXPECT_TRUE(GetIfSingleUseKC(session.Context()));
    session.Service(0x12010000);
    EXPECT_FALSE(GetIfSingleUseKC(session.Context()));
}

// The stock-in and stock-out bills: heads with status and voucher, lines by head.
TEST(StockJobs, StockBillTablesHoldHeadsAndLines) {
    platform::testing::TTestSession session;
    auto db = session.Database();
    for (const char* head : {"JXC_RKDH", "JXC_CKDH"})
        for (const char* column : {"RwID", "BillCode", "BillTag", "BillDate", "StoreID", "BillStatus", "PZID"})
            EXPECT_TRUE(db->ColumnExists(head, column)) << head << "." << column;
    EXPECT_EQ(TableLabelByID(tbl_JXC_RKDH).FindColumnLabelByName("BillStatus")->ColumnID(), rkdhStatus);
    EXPECT_EQ(TableLabelByID(tbl_JXC_CKDH).FindColumnLabelByName("BillStatus")->ColumnID(), ckdhStatus);
    db->Execute("insert into JXC_RKDB (RwID, MstrID, WPID, Qty, Price, Money) values (1, 7, 10, 2, 3, 6), (2, 7, 11, 1, 4, 4)");
    // Two lines of head 7 add up to 6 + 4 = 10. The stock-out table has no lines, where sum gives
    // null and isnull turns it into 0.
    EXPECT_DOUBLE_EQ(session.Context().OpenRecordSet(" select isnull(sum(Money),0) from JXC_RKDB where MstrID = 7 ")
                         ->Fields(0).AsFloat(), 10);
    EXPECT_DOUBLE_EQ(session.Context().OpenRecordSet(" select isnull(sum(Money),0) from JXC_CKDB where MstrID = 7 ")
                         ->Fields(0).AsFloat(), 0);
}

// The stocktaking tables carry the columns the stocktaking bill names.
TEST(StockJobs, StocktakingTablesNameTheirColumns) {
    platform::testing::TTestSession session;
    const struct {
        uint32_t table;
        const char* name;
        int16_t column;
    } columns[] = {{tbl_JXC_PDDH, "FZRID", pddhFZR},    {tbl_JXC_PDDH, "StoreID", pddhStore},
                   {tbl_JXC_PDDH, "BillStatus", pddhStatus}, {tbl_JXC_PDDB, "WPID", pddbWP},
                   {tbl_JXC_PDDB, "WPCode", int16_t(pddbWP + 1)}, {tbl_JXC_PDDB, "ZMQty", pddbZMQty},
                   {tbl_JXC_PDDB, "Qty", pddbQty},       {tbl_JXC_PDDB, "PYPrice", pddbPYPrice},
                   {tbl_JXC_PDDB, "PCID", pddbPCID}};
    for (const auto& c : columns) {
        const auto* label = TableLabelByID(c.table).FindColumnLabelByName(c.name);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->ColumnID(), c.column) << c.name;
    }
    auto db = session.Database();
    db->Execute("insert into jxc_pddb (RwID, MstrID, WPID, ZMQty, Qty) values (1, 7, 10, 5, 8)");
    // A counted quantity of 8 against 5 in ZMQty gives a difference of 3.
    EXPECT_DOUBLE_EQ(session.Context().OpenRecordSet("select Qty - ZMQty from jxc_pddb where MstrID = 7")
                         ->Fields(0).AsFloat(), 3);
}

// The ratio and processing tables carry the columns their bills name; a
// reverse line also names the processing line it undoes.
TEST(StockJobs, RatioAndProcessingTablesNameTheirColumns) {
    platform::testing::TTestSession session;
    const struct {
        uint32_t table;
        const char* name;
        int16_t column;
    } columns[] = {{tbl_JXC_PBDH, "StoreCode", int16_t(pbdhStore + 1)}, {tbl_JXC_PBDH, "BCPID", pbdhProduct},
                   {tbl_JXC_PBDB, "WPName", int16_t(pbdbWP + 2)},      {tbl_JXC_PBDB, "CCL", pbdbCCL},
                   {tbl_JXC_PBDB, "PBE", pbdbPBE},                     {tbl_JXC_BCPJGDH, "StoreID", jgdhStore},
                   {tbl_JXC_BCPJGDH, "BillStatus", jgdhStatus},        {tbl_JXC_BCPFJGDH, "KGYID", jgdhKeeper2},
                   {tbl_JXC_BCPJGDB, "Qty", jgdbQty},                  {tbl_JXC_BCPFJGDB, "JGDBID", jgdbSrcLine}};
    for (const auto& c : columns) {
        const auto* label = TableLabelByID(c.table).FindColumnLabelByName(c.name);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->ColumnID(), c.column) << c.name;
    }
    // Both line tables share the jgdb numbers, but the plain processing line must not have this
    // column.
    EXPECT_EQ(TableLabelByID(tbl_JXC_BCPJGDB).FindColumnLabelByName("JGDBID"), nullptr);
}

}  // namespace test_stock_jobs
