// The split bill: the division of the source card's values, the balancing
// while single rows are edited, the save and confirmation refusals and the
// codes of the new cards.

#include <gtest/gtest.h>

#include "AssetBillTestKit.h"

namespace test_SplitBill {

using namespace assets_models;
using namespace assets_models::testkit;
using namespace assets_jobs;

namespace {

using Values = std::vector<double>;

// Each test starts from a new split bill whose head already holds card 3, with no rows made yet.
class SplitBillTest : public ::testing::Test {
protected:
    // The settings reach the fixture before the model is opened, so a derived class can select
    // another edition just by passing them.
    explicit SplitBillTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {
        // The card must be changed before FetchCards copies it into the head. Neither 1000 nor 10
        // divides evenly by 3, so the tests can see which row takes the remainder.
        f.session.Database()->Execute(
            "update GD_AssetCard_H set OrgnValue = 1000, QTY = 10, DPRCTTotal = 100, RMValue = 50, CurrValue = 900, "
            "DPRCTValue = 5, StartDate = '2026-01-05 00:00:00' where RwID = 3");
        m = OpenModel<TASSERTBsnsModel_SPLIT>();
        // EXPECT is used because the fatal ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(m->AddBill());
        // The choice must be in place before FetchCards asks for a card.
        client.Choose = [](platform::TK8CacheItem& c) { return c.FieldByName("RwID").AsInteger() == 3; };
        m->FetchCards(false, "", false);
    }
    platform::TK8CtrlColumnSets& Head() { return m->GetMasterCtrlColumnSets(); }
    platform::TK8CtrlColumnSets& Rows() { return m->GetDetailCtrlColumnSets(); }
    // The planned division set directly, then the rows made.
    void Divide(int kind, int count) {
        // Writing the fields this way does not balance the rows, so the result is the plain
        // division: by quantity in 3, the values stay 333.33, 333.33 and 333.34.
        Head().FieldByName("SplitType").SetAsInteger(kind);
        Head().FieldByName("SplitQTY").SetAsInteger(count);
        m->DoSPLITAssert();
    }
    // The user's choice of kind and number (the rows are balanced after).
    void Choose(int kind, int count) {
        // Setting the text runs the same reaction as user input, which makes and balances the rows
        // without a call to DoSPLITAssert. A failed ASSERT leaves only this helper, not the
        // calling test.
        ASSERT_TRUE(Head().FindColumnSet("SplitType")->SetValueText(std::to_string(kind)));
        ASSERT_TRUE(Head().FindColumnSet("SplitQTY")->SetValueText(std::to_string(count)));
    }
    void Type(int row, const char* column, const char* value) {
        // Column sets act on the current row, so the row, counted from 0, must be selected before
        // the edit.
        Rows().SetIndexSilently(row);
        ASSERT_TRUE(Rows().FindColumnSet(column)->SetValueText(value));
    }

    // Members are destroyed in reverse order, so the model goes before the client and the session
    // it works with. Keep m last.
    assets_jobs::testkit::TAssetFixture f;
    TCardClient client;
    std::unique_ptr<TASSERTBsnsModel_SPLIT> m;
};

TEST_F(SplitBillTest, TheSourceCardFillsTheHead) {
    EXPECT_EQ(Head().FieldByName("CardID").AsInteger(), 3);
    EXPECT_EQ(Head().FieldByName("AssetName").AsString(), "公务用车");
    EXPECT_EQ(Head().FieldByName("OrgnValue").AsFloat(), 1000);
    EXPECT_EQ(Head().FieldByName("QTY").AsInteger(), 10);
    EXPECT_EQ(Head().FieldByName("CurrValue").AsFloat(), 900);
    EXPECT_EQ(m->BillDataObj().DetailCount(), 0);
}

TEST_F(SplitBillTest, DivisionByValueAndByQuantity) {
    // 1000 / 3 is cut to 333.33 and the last row takes what is left, 1000 - 666.66 = 333.34. The
    // quantity is not divided here: each row keeps the full 10.
    Divide(SplitByValue, 3);
    EXPECT_EQ(Numbers(*m, "OrgnValue"), Values({333.33, 333.33, 333.34}));
    EXPECT_EQ(Numbers(*m, "QTY"), Values({10, 10, 10}));
    EXPECT_EQ(Numbers(*m, "DPRCTTotal"), Values({33.33, 33.33, 33.34}));
    EXPECT_EQ(Column(*m, "AssetName"), std::vector<std::string>(3, "公务用车"));

    // A second division replaces the rows instead of adding to them. 10 / 3 gives 3 whole pieces,
    // and the last row takes 10 - 6 = 4.
    Divide(SplitByQuantity, 3);
    EXPECT_EQ(Numbers(*m, "QTY"), Values({3, 3, 4}));
    EXPECT_EQ(Numbers(*m, "OrgnValue"), Values({333.33, 333.33, 333.34}));

    // No kind or no number: no rows.
    Divide(0, 3);
    // The three rows of the previous division must be gone too.
    EXPECT_EQ(m->BillDataObj().DetailCount(), 0);
    Divide(SplitByValue, 0);
    EXPECT_EQ(m->BillDataObj().DetailCount(), 0);
}

TEST_F(SplitBillTest, RebalancingByQuantity) {
    Choose(SplitByQuantity, 3);
    // The first row current: every value follows the rows' quantities.
    EXPECT_EQ(Numbers(*m, "QTY"), Values({3, 3, 4}));
    // A row's value is its share of the quantity: 1000 * 3 / 10 = 300, and 400 for the row with 4.
    EXPECT_EQ(Numbers(*m, "OrgnValue"), Values({300, 300, 400}));
    // The edited row and the middle row keep their quantities and the last takes the rest, 10 - 2
    // - 3 = 5. The values then follow, for instance 100 * 2 / 10 = 20 for the first DPRCTTotal.
    Type(0, "QTY", "2");
    EXPECT_EQ(Numbers(*m, "QTY"), Values({2, 3, 5}));
    EXPECT_EQ(Numbers(*m, "OrgnValue"), Values({200, 300, 500}));
    EXPECT_EQ(Numbers(*m, "DPRCTTotal"), Values({20, 30, 50}));
}

TEST_F(SplitBillTest, RebalancingByValue) {
    Choose(SplitByValue, 3);
    EXPECT_EQ(Numbers(*m, "OrgnValue"), Values({333.33, 333.33, 333.34}));
    // The last row absorbs the difference, 1000 - 500 - 333.33 = 166.67, while the middle row
    // stays.
    Type(0, "OrgnValue", "500");
    EXPECT_EQ(Numbers(*m, "OrgnValue"), Values({500, 333.33, 166.67}));
    EXPECT_EQ(Numbers(*m, "QTY"), Values({10, 10, 10}));
    // A row taking the whole changes nothing else.
    Type(1, "OrgnValue", "1000");
    // Balancing here would have pushed the last row to 1000 - 500 - 1000 = -500. The rows now
    // total 1666.67.
    EXPECT_EQ(Numbers(*m, "OrgnValue"), Values({500, 1000, 166.67}));
}

TEST_F(SplitBillTest, SaveRefusals) {
    Choose(SplitByQuantity, 3);
    Rows().SetIndexSilently(0);
    // Writing the field directly keeps the balancing from repairing the error. The rows sum to
    // 999.99, so one cent is enough for a refusal.
    Rows().FieldByName("OrgnValue").SetAsFloat(299.99);
    f.session.User().ExpectHint(MsgSplitValueSum);
    EXPECT_FALSE(m->SaveBill());

    // The value is put right before the quantity is broken, so only the quantity sum, 2 + 3 + 4 =
    // 9 against 10, can cause the next message.
    Rows().FieldByName("OrgnValue").SetAsFloat(300);
    Rows().FieldByName("QTY").SetAsInteger(2);
    f.session.User().ExpectHint(MsgSplitQTYSum);
    EXPECT_FALSE(m->SaveBill());

    Rows().FieldByName("QTY").SetAsInteger(3);
    // The sums are right again, but the head now plans 4 rows where 3 exist.
    Head().FieldByName("SplitQTY").SetAsInteger(4);
    f.session.User().ExpectHint(MsgSplitRowCount);
    EXPECT_FALSE(m->SaveBill());

    // With the last error undone the same bill saves, so the refusals left nothing behind that
    // blocks it.
    Head().FieldByName("SplitQTY").SetAsInteger(3);
    EXPECT_TRUE(m->SaveBill());
}

// Codes of a confirmed split may not come again; rows without codes are
// refused with their own message.
TEST_F(SplitBillTest, ConfirmationRefusals) {
    Choose(SplitByValue, 2);
    const std::vector<std::string> codes = Column(*m, "AssetCode");
    ASSERT_EQ(codes.size(), 2u);
    ASSERT_FALSE(codes[0].empty());
    // True means that a code is already taken, so false is the good answer here.
    EXPECT_FALSE(m->CheckIsSave());
    f.session.Database()->Execute("insert into GD_AssetSplit_H (RwID, ConfirmFlag) values (90, 1)");
    // The clash is put on the second row's code, so a check that looked only at the first row
    // would miss it. MstrID 90 ties the code to the confirmed head.
    f.session.Database()->Execute("insert into GD_AssetSplit_I (RwID, MstrID, AssetCode) values (91, 90, ?)",
                                  {platform::Variant(codes[1])});
    EXPECT_TRUE(m->CheckIsSave());
    f.session.User().ExpectHint(MsgSplitConfirmed);
    EXPECT_FALSE(m->BeforeBillVlidtd());

    Rows().SetIndexSilently(0);
    // The second row's code still clashes, yet the missing code is what gets reported, so that
    // check comes first.
    Rows().FieldByName("AssetCode").SetAsString("");
    f.session.User().ExpectHint(MsgSplitNoCode);
    EXPECT_FALSE(m->BeforeBillVlidtd());
}

TEST_F(SplitBillTest, NewCodesFollowTheCodeRule) {
    Divide(SplitByValue, 3);
    const std::vector<std::string> codes = Column(*m, "AssetCode");
    ASSERT_EQ(codes.size(), 3u);
    for (size_t i = 1; i < codes.size(); ++i) {
        ASSERT_EQ(codes[i].size(), codes[0].size());
        // The last four digits count up by row: if the first code ends in 0042, the next two must
        // end in 0043 and 0044. Equal lengths are required first so that the cut falls at the same
        // place.
        EXPECT_EQ(std::stoll(codes[i].substr(codes[i].size() - 4)), std::stoll(codes[0].substr(codes[0].size() - 4)) + int(i))
            << codes[i];
    }
}

class SplitXZSYTest : public SplitBillTest {
protected:
    SplitXZSYTest() : SplitBillTest({{"VerCfgIsXZSY", "1"}}) {}
};

// In the administrative edition the new codes are the card model's codes
// with the row's offset: consecutive sequence numbers.
TEST_F(SplitXZSYTest, NewCodesAreConsecutive) {
    Divide(SplitByValue, 3);
    const std::vector<std::string> codes = Column(*m, "AssetCode");
    ASSERT_EQ(codes.size(), 3u);
    ASSERT_FALSE(codes[0].empty());
    for (size_t i = 1; i < codes.size(); ++i) {
        // The last digit is a check digit; the sequence is before it.
        const auto serial = [](const std::string& c) { return std::stoll(c.substr(c.size() - 6, 5)); };
        // For a code such as 0010000002008000429, with 19 characters, the cut starts at position
        // 13 and yields 00042, leaving off the final 9.
        EXPECT_EQ(serial(codes[i]), serial(codes[0]) + int(i)) << codes[i];
        EXPECT_NE(codes[i].find("2026"), std::string::npos);
    }
}

TEST(KeyTotalMap, AddsUnderOneKey) {
    THashMap map;
    EXPECT_EQ(map.Get(36), 0);
    map.Add(36, 1.5);
    map.Add(37, 4);
    map.Add(36, 2.25);
    // 1.5 + 2.25 is exact in binary, so plain equality works. Three additions under two keys leave
    // a count of 2.
    EXPECT_EQ(map.Get(36), 3.75);
    EXPECT_EQ(map.Get(37), 4);
    EXPECT_EQ(map.Count(), 2);
}

}  // namespace

}  // namespace test_SplitBill
