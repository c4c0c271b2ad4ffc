// The equipment replacement bill: the card's equipment copied, the edits
// allowed, and the card's values after removing and adding equipment.

#include <gtest/gtest.h>

#include "AssetBillTestKit.h"

namespace test_EquipmentBill {

using namespace assets_models;
using namespace assets_models::testkit;
using namespace assets_jobs;

namespace {

// Plays the user of an equipment replacement bill: Choose brings a card and its equipment into the
// bill, Type enters text into a cell, and Head reads the card values the model works out. The
// constructor sets up card 2 with two pieces of equipment before the model opens. Tests choose the
// card first, since the rows and the head's starting values come from it.
class EquipmentBillTest : public ::testing::Test {
protected:
    EquipmentBillTest() {
        auto& db = *f.session.Database();
        // Round figures keep the results easy to follow: 120 months less 20 used leaves 100, and
        // 60000 less 10000 gives the current value of 50000.
        db.Execute("update GD_AssetCard_H set DPRCTWayID = 195, ExptMonth = 120, UsedMonth = 20, RMValueRate = 0, "
                   "OrgnValue = 60000, DPRCTTotal = 10000, DPRCTValue = 500, CurrValue = 50000 where RwID = 2");
        // The first row has a quantity of 4, so that part of it can be removed. Both rows belong
        // to card 2, and card 1 has none.
        db.Execute("insert into GD_AssetCard_I (RwID, MstrID, StdName, OrgnValue, QTY, DPRCTValue, DPRCTTotal, "
                   "DeValue, RMValue, CurrValue) values (1, 2, '主机', 1000, 4, 40, 400, 0, 0, 600), "
                   "(2, 2, '显示器', 500, 1, 20, 200, 0, 0, 300)");
        m = OpenModel<TASSERTBsnsModel_CHGDvc>();
        EXPECT_TRUE(m->AddBill());
    }
    void Choose(int32_t card) {
        // card is captured by value because the function stays in client after Choose has
        // returned.
        client.Choose = [card](platform::TK8CacheItem& c) { return c.FieldByName("RwID").AsInteger() == card; };
        m->FetchCards(false, "", false);
    }
    platform::TK8CtrlColumnSets& Rows() { return m->GetDetailCtrlColumnSets(); }
    double Head(const char* name) { return m->GetMasterCtrlColumnSets().FieldByName(name).AsFloat(); }
    // Returns false when the model refuses the text. The row stays current afterwards, and later
    // field access through Rows() reaches that same row.
    bool Type(int row, int16_t column, const char* text) {
        Rows().SetIndexSilently(row);
        return Rows().FindColumnSet(column)->SetValueText(text);
    }

    assets_jobs::testkit::TAssetFixture f;
    TCardClient client;
    std::unique_ptr<TASSERTBsnsModel_CHGDvc> m;
};

TEST_F(EquipmentBillTest, TheCardsEquipmentComesIntoTheBill) {
    Choose(2);
    EXPECT_TRUE(client.Sent.front().Flag2);
    EXPECT_EQ(Column(*m, "StdName"), std::vector<std::string>({"主机", "显示器"}));
    EXPECT_EQ(Column(*m, "CardStateCode"), std::vector<std::string>({"1800", "1800"}));
    EXPECT_EQ(Column(*m, "CardStateName"), std::vector<std::string>({"在用", "在用"}));
    EXPECT_EQ(Head("OrgnValue"), 60000);
    EXPECT_EQ(Head("NewOrgnValue"), 60000);
    EXPECT_EQ(Head("NewDPRCTTotal"), 10000);
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("ExptMonth").AsInteger(), 120);
}

TEST_F(EquipmentBillTest, CardWithoutEquipmentGivesOneEmptyRow) {
    Choose(1);
    EXPECT_EQ(m->BillDataObj().DetailCount(), 1);
    EXPECT_FALSE(m->BillDataObj().DetailItem(0).FieldByName("FromCard").AsBoolean());
}

// Removing part of a row takes its share of every value off the card.
TEST_F(EquipmentBillTest, Removal) {
    struct Case {
        const char* removed;
        double orgn, total;
    };
    // Removing 2 of 4 takes half the row: 500 of 1000 and 200 of 400, leaving 59500 and 9800. The
    // cases share one bill, so 4 giving 59000 and 0 giving 60000 show that each entry counts from
    // the card's original values and does not add up.
    const Case cases[] = {{"2", 59500, 9800}, {"4", 59000, 9600}, {"0", 60000, 10000}};
    Choose(2);
    ASSERT_TRUE(Type(0, 46, "1801"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        ASSERT_TRUE(Type(0, 48, c.removed));
        EXPECT_EQ(Head("NewOrgnValue"), c.orgn);
        EXPECT_EQ(Head("NewDPRCTTotal"), c.total);
        EXPECT_EQ(Head("CHGOrgnValue"), c.orgn - 60000);
        EXPECT_EQ(Head("CHGDPRCTTotal"), c.total - 10000);
    }
}

TEST_F(EquipmentBillTest, EditsRefused) {
    Choose(2);
    EXPECT_FALSE(Type(0, 48, "5"));  // more than the row's quantity
    EXPECT_FALSE(Type(0, 37, "900"));  // a row of the card keeps its values
    EXPECT_TRUE(Type(0, 48, "4"));
    // The state is written straight to the field, without Type. In this state the row refuses
    // 1801, which row 0 accepts in the removal test.
    m->BillDataObj().DetailItem(1).FieldByName("CardStateCode").SetAsInteger(EqAdded);
    EXPECT_FALSE(Type(1, 46, "1801"));
    // A row added in the bill: every column but a state change from 1800.
    ASSERT_TRUE(m->InsertItem(0, -1, 1));
    EXPECT_TRUE(Type(2, 37, "100"));
    // Goes to row 2, which the Type call before it left current.
    Rows().FieldByName("CardStateCode").SetAsInteger(EqInUse);
    EXPECT_FALSE(Type(2, 46, "1802"));
}

// New equipment brings its value and the depreciation of the card's
// remaining life: 1200 over 100 months is 12 a month.
TEST_F(EquipmentBillTest, NewEquipment) {
    Choose(2);
    // Two equal rows show that additions are summed: 60000 + 2 x 1200 = 62400, and 500 + 2 x 12 =
    // 524 a month.
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(m->InsertItem(0, -1, 1));
        const int row = m->BillDataObj().DetailCount() - 1;
        ASSERT_TRUE(Type(row, 46, "1802"));
        ASSERT_TRUE(Type(row, 36, "1"));
        ASSERT_TRUE(Type(row, 37, "1200"));
    }
    EXPECT_EQ(Numbers(*m, "DPRCTValue"), std::vector<double>({40, 20, 12, 12}));
    // New equipment starts with no accumulated depreciation, and the card's own rows keep theirs.
    EXPECT_EQ(Numbers(*m, "DPRCTTotal"), std::vector<double>({400, 200, 0, 0}));
    EXPECT_EQ(Head("NewOrgnValue"), 62400);
    EXPECT_EQ(Head("NewDPRCTValue"), 524);
    EXPECT_EQ(m->CalculatorsOfLastRun(), 1);
}

}  // namespace

}  // namespace test_EquipmentBill
