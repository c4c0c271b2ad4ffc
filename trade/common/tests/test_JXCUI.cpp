// The goods-line helper: the recalculation chain, the unit lookup, the
// duplicate-goods check, sorting after a load, department mode and the
// trade option readers.

#include <gtest/gtest.h>

#include <cmath>

#include "K8_Util_JXCUI.h"
#include "platform/core/datetime.h"
#include "platform/data/optstore.h"
#include "tradefixture.h"

namespace test_JXCUI {

using namespace platform;
using namespace tradetest;
using trade_common_client::TK8JXCWPBillHelper;

// The values of a goods line the chain keeps consistent.
struct Line {
    // A fully split line satisfies qty = bzq × bzl + ls and money = qty × price: 2 packs of 12
    // plus 1 loose make 25, and at price 2 the money is 50. wp and dw are row IDs in the goods and
    // unit base data.
    int wp, dw;
    double bzl, bzq, ls, qty, price, money;
};

class JXCUITest : public ::testing::Test, public TradeFixture {
protected:
    // Puts the line's values in place without events.
    static void Place(TTestJXCModel& m, const Line& l) {
        // Writing the fields directly, not through SetValueText, lets a case start from values
        // that do not agree, such as 1 loose piece with quantity 0, so the result shows what the
        // chain itself worked out.
        auto& d = m.GetDetailCtrlColumnSets();
        d.FieldByColumnID(colWP).SetAsInteger(l.wp);
        d.FieldByColumnID(colDW).SetAsInteger(l.dw);
        d.FieldByColumnID(colBZL).SetAsFloat(l.bzl);
        d.FieldByColumnID(colBZQty).SetAsFloat(l.bzq);
        d.FieldByColumnID(colLSQty).SetAsFloat(l.ls);
        d.FieldByColumnID(colQty).SetAsFloat(l.qty);
        d.FieldByColumnID(colPrice).SetAsFloat(l.price);
        d.FieldByColumnID(colMoney).SetAsFloat(l.money);
    }
    static Line Read(TTestJXCModel& m) {
        auto& d = m.GetDetailCtrlColumnSets();
        // The order must follow the members of Line, because aggregate initialisation matches by
        // position and a swap of two doubles would still compile.
        return {d.FieldByColumnID(colWP).AsInteger(),    d.FieldByColumnID(colDW).AsInteger(),
                d.FieldByColumnID(colBZL).AsFloat(),     d.FieldByColumnID(colBZQty).AsFloat(),
                d.FieldByColumnID(colLSQty).AsFloat(),   d.FieldByColumnID(colQty).AsFloat(),
                d.FieldByColumnID(colPrice).AsFloat(),   d.FieldByColumnID(colMoney).AsFloat()};
    }
    static std::string Text(TTestJXCModel& m, int16_t column) {
        return m.GetDetailCtrlColumnSets().FieldByColumnID(column).AsString();
    }
};

// One entry into one column: start is the line before it, still holding the old value of that
// column, and expected is the whole line afterwards, so values that must stay alone are checked
// too.
struct ChainCase {
    const char* what;
    Line start;
    int16_t column;
    const char* entry;
    Line expected;
};

// Goods 10 (大米): base unit 1, 箱 (2) of 12. Goods 11 (牛奶): base unit 1, 盒 (3) of 6.
const ChainCase kChainCases[] = {
    {"quantity splits into packs and the loose rest", {10, 2, 12, 0, 0, 0, 2, 0}, colQty, "25", {10, 2, 12, 2, 1, 25, 2, 50}},
    {"packs make the quantity with the loose rest", {10, 2, 12, 0, 1, 0, 2, 0}, colBZQty, "3", {10, 2, 12, 3, 1, 37, 2, 74}},
    {"packs 0 leave the quantity", {10, 2, 12, 2, 0, 24, 0, 0}, colBZQty, "0", {10, 2, 12, 0, 0, 24, 0, 0}},
    {"loose quantity adds to the packs", {10, 2, 12, 2, 0, 24, 1, 24}, colLSQty, "5", {10, 2, 12, 2, 5, 29, 1, 29}},
    {"a rate change recounts the quantity", {10, 2, 12, 2, 0, 24, 0, 0}, colBZL, "10", {10, 2, 10, 2, 0, 20, 0, 0}},
    {"price makes the money", {10, 1, 1, 0, 0, 4, 0, 0}, colPrice, "2.5", {10, 1, 1, 0, 0, 4, 2.5, 10}},
    {"money makes the price", {10, 1, 1, 4, 0, 4, 2, 8}, colMoney, "10", {10, 1, 1, 4, 0, 4, 2.5, 10}},
    {"money 0 clears the quantity", {10, 2, 12, 2, 1, 25, 2, 50}, colMoney, "0", {10, 2, 12, 0, 0, 0, 2, 0}},
    {"money without quantity is reset to 0", {10, 1, 1, 0, 0, 0, 2, 0}, colMoney, "30", {10, 1, 1, 0, 0, 0, 2, 0}},
    {"a unit of the goods gives its rate", {10, 1, 1, 0, 0, 0, 0, 0}, colDW, "2", {10, 2, 12, 0, 0, 0, 0, 0}},
    {"a unit foreign to the goods gives rate 1", {10, 2, 12, 0, 0, 0, 0, 0}, colDW, "3", {10, 3, 1, 0, 0, 0, 0, 0}},
    {"goods change keeps a unit of theirs", {0, 2, 0, 0, 0, 0, 0, 0}, colWP, "10", {10, 2, 12, 0, 0, 0, 0, 0}},
    {"goods change moves a foreign unit to the base unit", {0, 3, 6, 0, 0, 0, 0, 0}, colWP, "10", {10, 1, 1, 0, 0, 0, 0, 0}},
};

// Typing 25 at rate 12 and price 2 must give 2 packs, 1 loose and money 50. Typing 3 packs beside
// 1 loose piece goes the other way: 3 × 12 + 1 = 37, money 74.
TEST_F(JXCUITest, TheChainRecalculatesTheLineAndNeverLoops) {
    for (const auto& c : kChainCases) {
        SCOPED_TRACE(c.what);
        auto m = NewBill();
        Place(*m, c.start);
        // Creating the bill and its line may already have reported changes; from here on the
        // counter holds just those the entry sets off.
        m->FieldChanges = 0;
        // SetValueText acts as the user's entry and starts the chain, on the line NewBill made
        // current. A refused entry ends the test here, since the comparisons below would then mean
        // nothing.
        ASSERT_TRUE(m->GetDetailCtrlColumnSets().FindColumnSet(c.column)->SetValueText(c.entry));
        const Line got = Read(*m);
        EXPECT_EQ(got.wp, c.expected.wp);
        EXPECT_EQ(got.dw, c.expected.dw);
        EXPECT_DOUBLE_EQ(got.bzl, c.expected.bzl);
        EXPECT_DOUBLE_EQ(got.bzq, c.expected.bzq);
        EXPECT_DOUBLE_EQ(got.ls, c.expected.ls);
        EXPECT_DOUBLE_EQ(got.qty, c.expected.qty);
        EXPECT_DOUBLE_EQ(got.price, c.expected.price);
        EXPECT_DOUBLE_EQ(got.money, c.expected.money);
        // The entry and each dependent write once: the guards stop re-entry.
        EXPECT_LE(m->FieldChanges, 8);
    }
}

// Unit 3 does not belong to goods 10, so choosing the goods moves the line to base unit 1. Place
// wrote the unit's ID alone, so the code and name can come only from that reset.
TEST_F(JXCUITest, ABaseUnitResetFillsTheUnitsCodeAndName) {
    auto m = NewBill();
    Place(*m, {0, 3, 6, 0, 0, 0, 0, 0});
    m->GetDetailCtrlColumnSets().FindColumnSet(colWP)->SetValueText("10");
    EXPECT_EQ(Text(*m, colDWCode), "01");
    EXPECT_EQ(Text(*m, colDWName), "个");
    EXPECT_EQ(m->Helper()->WPText(), "0101 大米");
}

// Goods 10 has no shelf life and goods 11 has 30 days, so switching between them shows the expiry
// column being locked, opened and locked again. The production date is filled in because the
// fixture's model sets SetSCRQToday.
TEST_F(JXCUITest, ShelfLifeDatesTheProductionTodayAndTheExpiryFollows) {
    auto m = NewBill();
    auto& d = m->GetDetailCtrlColumnSets();
    d.FindColumnSet(colWP)->SetValueText("10");
    EXPECT_TRUE(d.FindColumnSet(colSXRQ)->ReadOnly());  // no shelf life
    d.FindColumnSet(colWP)->SetValueText("11");
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(colSCRQ).AsDateTime(), platform::Date());
    // A TDateTime counts whole days, so adding 30 moves the date by 30 days.
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(colSXRQ).AsDateTime(), platform::Date() + 30);
    EXPECT_FALSE(d.FindColumnSet(colSXRQ)->ReadOnly());
    d.FindColumnSet(colSCRQ)->SetValueText("2026-01-10");
    // 10 January plus 30 days: 21 days reach 31 January and the other 9 end on 9 February.
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(colSXRQ).AsDateTime(), EncodeDate(2026, 2, 9));
    d.FindColumnSet(colSCRQ)->SetValueText("");
    // Without a production date there is nothing to count from, so the expiry must become null and
    // not keep 9 February.
    EXPECT_TRUE(d.FieldByColumnID(colSXRQ).IsNull());
    d.FindColumnSet(colWP)->SetValueText("10");  // no shelf life: the expiry is read-only again
    EXPECT_TRUE(d.FindColumnSet(colSXRQ)->ReadOnly());
}

TEST_F(JXCUITest, GoodsBaseDataDoesNotKnowClearTheFactsAndStopTheLine) {
    auto m = NewBill();
    Place(*m, {10, 2, 12, 0, 0, 0, 0, 0});
    auto& d = m->GetDetailCtrlColumnSets();
    // Place raises no events, so the helper must be told to read the facts of goods 10 first;
    // otherwise the WPID of 0 expected further down would not show that anything was cleared.
    ASSERT_TRUE(m->Helper()->UpdateWPInfo(d, false));
    ASSERT_EQ(m->Helper()->WPID(), 10);
    // The fixture inserts goods 9, 10 and 11, so 99 is an ID the lookup cannot find.
    d.FindColumnSet(colWP)->SetValueText("99");
    EXPECT_EQ(m->Helper()->WPID(), 0);
    EXPECT_TRUE(m->Helper()->BZDWs().empty());
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(colBZL).AsFloat(), 12);  // the rate is not touched
    EXPECT_TRUE(m->DataIsChanged());                            // the bill stays as entered
}

TEST_F(JXCUITest, AllColumnsZeroLeaveEveryChangeAlone) {
    class TBareModel : public TTestJXCModel {
    protected:
        // Left empty, this override assigns no column IDs, so the helper cannot tell which columns
        // form the goods line.
        void InitBillHelper(TK8JXCWPBillHelper&) override {}
    };
    auto m = NewBill<TBareModel>();
    auto& d = m->GetDetailCtrlColumnSets();
    d.FieldByColumnID(colBZL).SetAsFloat(12);
    d.FieldByColumnID(colPrice).SetAsFloat(2);
    // With the columns assigned, 25 at rate 12 and price 2 would give 2 packs and money 50; here
    // both dependents must stay 0, and the goods entry after it must not load any facts either.
    d.FindColumnSet(colQty)->SetValueText("25");
    d.FindColumnSet(colWP)->SetValueText("10");
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(colBZQty).AsFloat(), 0);
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(colMoney).AsFloat(), 0);
    EXPECT_EQ(m->Helper()->WPID(), 0);
}

TEST_F(JXCUITest, TheUnitLookupOffersOnlyTheGoodsUnits) {
    auto m = NewBill();
    Place(*m, {10, 1, 1, 0, 0, 0, 0, 0});
    auto& d = m->GetDetailCtrlColumnSets();
    auto& units = session.Context().GetBaseDataProvider(tbl_MeasureUnit);
    std::vector<TK8CacheItem*> offered;
    // Every unit goes in, including 03, which goods 10 does not use; the test needs it there to
    // see it filtered out.
    for (int i = 0; i < units.Count(); ++i) offered.push_back(&units.Items(i));
    std::vector<std::string> seen;
    // The callback gets the rows left after filtering. It records their codes and answers with an
    // empty list, so no unit is picked.
    d.QueryRefData(*d.FindColumnSet(colDW), offered, [&](const std::vector<TK8CacheItem*>& rows) {
        for (auto* r : rows) seen.push_back(r->FieldByColumnID(bcCode).AsString());
        return std::vector<TK8CacheItem*>{};
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"01", "02"}));
}

// ask matters in warning mode: with it the user may choose to ignore the duplicate, without it the
// same duplicate is shown as a hint and refused. refused is the result expected from
// TryHintWPDump.
struct DumpCase {
    trade_common_client::TK8JXCWPDumpCheckMode mode;
    bool ask;
    int answer;  // -1: no box; 0/1: a warning answered no/yes; 2: a hint
    bool refused;
};

TEST_F(JXCUITest, DuplicateGoodsInEachMode) {
    const std::string text = "第2行物品\"0101 大米\",在第1行已存在！";
    const DumpCase cases[] = {
        {trade_common_client::wpdcmNone, true, -1, false},
        {trade_common_client::wpdcmWaring, true, 1, false},
        {trade_common_client::wpdcmWaring, true, 0, true},
        {trade_common_client::wpdcmWaring, false, 2, true},
        {trade_common_client::wpdcmError, true, 2, true},
    };
    for (const auto& c : cases) {
        // Mode and answer together tell the cases apart in a failure message, as three of them
        // share the warning mode.
        SCOPED_TRACE(int(c.mode) * 10 + c.answer);
        auto m = NewBill(2);
        auto& d = m->GetDetailCtrlColumnSets();
        m->Helper()->DumpCheckMode = c.mode;
        d.LocateIndex(0);
        d.FieldByColumnID(colWP).SetAsInteger(10);
        EXPECT_FALSE(m->Helper()->TryHintWPDump(d, c.ask));  // the first holder is no duplicate
        d.LocateIndex(1);
        d.FieldByColumnID(colWP).SetAsInteger(10);
        // The box has to be scripted before the call that raises it. Answering yes accepts the
        // duplicate, so the call returns false; answering no refuses it. With answer -1 nothing is
        // scripted.
        if (c.answer == 0 || c.answer == 1) user.ExpectWarn(text + "\r\n是否忽略该警告？", c.answer == 1);
        if (c.answer == 2) user.ExpectHint(text);
        EXPECT_EQ(m->Helper()->TryHintWPDump(d, c.ask), c.refused);
        user.Verify();
    }
}

// The lines are stored as 0102, 0101 and must come back as 0101, 0102, because the fixture's model
// turns SortByWPCode on.
TEST_F(JXCUITest, LinesAreSortedByGoodsCodeAfterTheFirstLoad) {
    int32_t stored = 0;
    {
        auto m = NewBill(2);
        auto& d = m->GetDetailCtrlColumnSets();
        d.LocateIndex(0);
        d.FieldByColumnID(colWP).SetAsInteger(11);
        // The code is set by hand, since writing the goods ID straight into the field does not run
        // the lookup that would fill it.
        d.FieldByColumnID(colWPCode).SetAsString("0102");
        d.LocateIndex(1);
        d.FieldByColumnID(colWP).SetAsInteger(10);
        d.FieldByColumnID(colWPCode).SetAsString("0101");
        ASSERT_TRUE(m->SaveBill());
        // The row ID is all that leaves this block; the first model is gone before the bill is
        // loaded again, so the order seen below comes from the load.
        stored = m->LoadedRowID();
    }
    auto m = NewModel();
    ASSERT_TRUE(m->FindBill(stored));
    auto& d = m->GetDetailCtrlColumnSets();
    d.LocateIndex(0);
    EXPECT_EQ(d.FieldByColumnID(colWPCode).AsString(), "0101");
    d.LocateIndex(1);
    EXPECT_EQ(d.FieldByColumnID(colWPCode).AsString(), "0102");
}

TEST_F(JXCUITest, DepartmentModeIsAskedOnce) {
    // The answerer registers itself on construction, so it must exist before the first GetZYWZ.
    // Declared ahead of the model, it also outlives it.
    tradetest::TZYWZAnswer answer;
    auto m = NewBill();
    EXPECT_TRUE(m->Helper()->GetZYWZ());
    EXPECT_TRUE(m->Helper()->GetZYWZ());
    // The second call returned true without a second question, so the helper keeps the first
    // answer.
    EXPECT_EQ(answer.Asked, 1);
}

TEST_F(JXCUITest, TheHelperNeedsItsModel) {
    try {
        TK8JXCWPBillHelper helper(nullptr);
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        FAIL();
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("Create(BillModel)"), std::string::npos);
    }
}

TEST_F(JXCUITest, TradeOptionReadersAndTheirDefaults) {
    auto& store = session.Context().GetAppOptInfoProvider();
    auto put = [&](const char* key, int64_t value) {
        // The item is created on first use and overwritten later, so each stage below builds on
        // the values of the one before.
        auto item = store.GetOrCreateItem(273, key);
        item.IntValue = value;
        store.SaveItem(item);
    };
    auto& ctx = session.Context();
    // Missing items.
    EXPECT_TRUE(trade_common_client::KCWPNeedFilter(ctx));
    // With nothing stored the goods filter is on, the three other switches are off and the record
    // limit is 1000.
    EXPECT_FALSE(trade_common_client::KCWarnValidFilter(ctx));
    EXPECT_FALSE(trade_common_client::WZFDFilter(ctx));
    EXPECT_FALSE(trade_common_client::ZYWZFilter(ctx));
    EXPECT_EQ(trade_common_client::ViewLastRecordsFilter(ctx), 1000);
    put("SFWP", 0);
    put("ViewLastRecords", 0);
    put("KCWarnValid", 2);
    // SFWP works in reverse: 0 keeps the filter needed, 1 turns it off.
    EXPECT_TRUE(trade_common_client::KCWPNeedFilter(ctx));
    // A stored 0 counts as not set and gives 1000, not an empty list.
    EXPECT_EQ(trade_common_client::ViewLastRecordsFilter(ctx), 1000);
    // The value 2 leaves this switch off, so it is not enough for the option to be non-zero.
    EXPECT_FALSE(trade_common_client::KCWarnValidFilter(ctx));
    put("SFWP", 1);
    put("ViewLastRecords", 50);
    put("KCWarnValid", 1);
    put("WZFD", 1);
    put("ZYWZ", 1);
    EXPECT_FALSE(trade_common_client::KCWPNeedFilter(ctx));
    // The limit moves from 1000 to 50 in the same session, so the readers must see a saved change
    // at once.
    EXPECT_EQ(trade_common_client::ViewLastRecordsFilter(ctx), 50);
    EXPECT_TRUE(trade_common_client::KCWarnValidFilter(ctx));
    EXPECT_TRUE(trade_common_client::WZFDFilter(ctx));
    EXPECT_TRUE(trade_common_client::ZYWZFilter(ctx));
}

}  // namespace test_JXCUI
