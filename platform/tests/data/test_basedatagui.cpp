// Sorting base-data rows by query orders, and a list's column settings saved
// and applied again.
#include <gtest/gtest.h>

#include "platform/data/codelevels.h"

#include "platform/data/basedatagui.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/testing/fixture.h"

namespace test_basedatagui {

using namespace platform;

namespace {

// Rows 001 and 002 share level 1, so only the second order can separate them; the negative and the
// null level test the ends of the sort.
TEST(BaseDataGUI, RowsSortByTheOrdersFirstDifferenceDecides) {
    platform::testing::TTestSession session;
    session.Database()->ExecScript(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values "
        "(1, '002', '乙', '', 1), (2, '001', '甲', '', 1), (3, '003', '丙', '', -1), (4, '004', '丁', '', NULL);");
    auto& provider = session.Context().GetBaseDataProvider(tbl_OrgUnit);
    std::vector<TK8CacheItem*> rows;
    for (int i = 0; i < provider.Count(); ++i) rows.push_back(&provider.Items(i));
    // Reads the rows in their current order, each code followed by a space, hence the trailing
    // space in the expected texts.
    auto codes = [&] {
        std::string out;
        for (auto* r : rows) out += r->FieldByColumnID(orgStdCode).AsString() + " ";
        return out;
    };
    TQELQueryOrders orders;
    orders.Add().Data = {orgLevel, qodDescending};
    orders.Add().Data = {orgStdCode, qodAscending};
    SortCacheItems(rows, orders);
    EXPECT_EQ(codes(), "001 002 003 004 ");  // level 1, 1, -1, then the null last (descending)
    // With both directions turned, the null level comes first, then -1, then the two rows of level
    // 1 by falling code: 002 before 001.
    orders[0].Data.Direction = qodAscending;
    orders[1].Data.Direction = qodDescending;
    SortCacheItems(rows, orders);
    EXPECT_EQ(codes(), "004 003 002 001 ");
    // The orders persist as a blob.
    TQELQueryOrders back;
    TQELAppOptInfoItem item;
    item.SetObject(orders);
    item.LoadObject(back);
    // Stops here on a wrong count, because the next check indexes the second order.
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back[1].Data.Direction, qodDescending);
    // The table has no column 999, and comparing by it must throw rather than treat the rows as
    // equal.
    EXPECT_THROW(TQELCacheItemComparer(999, false).Compare(*rows[0], *rows[1]), EQELException);
}

TEST(BaseDataGUI, ColumnSettingsAreSavedAndAppliedToTheFieldsStillShown) {
    auto fields = [](std::initializer_list<int16_t> ids) {
        auto list = std::make_unique<TBaseDataGUIFields>();
        for (int16_t id : ids) {
            auto& f = list->Add();
            f.Data.ColumnID = id;
            f.Data.Caption = "列" + std::to_string(id);
            f.Data.Width = 75;
        }
        return list;
    };
    auto saved = fields({6, 8, 9, 12});
    // Positions here are those before the move below: 2 is column 9 and 1 is column 8.
    saved->Items(2).Data.Visible = false;  // LEVEL hidden
    saved->Items(1).Data.Width = 200;      // name wider
    saved->Items(1).Data.Caption = "名称";
    // Extract runs first, as the argument, and hands the field over to Insert, leaving the order
    // 8, 6, 9, 12.
    saved->Insert(0, saved->Extract(1));   // name first
    TQELAppOptInfoItem item;
    SaveBaseDataCols(item, *saved);

    auto now = fields({6, 7, 8, 9});  // column 12 no longer shown, column 7 new
    LoadBaseDataCols(item, *now);
    std::vector<int16_t> order;
    for (int i = 0; i < now->Count(); ++i) order.push_back(now->Items(i).Data.ColumnID);
    // The saved order 8, 6, 9, 12 loses 12, which is not in the new list; column 7 has no saved
    // place and goes last, keeping its own settings.
    EXPECT_EQ(order, (std::vector<int16_t>{8, 6, 9, 7}));
    EXPECT_EQ(now->FindByColumnID(8)->Data.Width, 200);
    EXPECT_EQ(now->FindByColumnID(8)->Data.Caption, "名称");
    EXPECT_FALSE(now->FindByColumnID(9)->Data.Visible);
    EXPECT_TRUE(now->FindByColumnID(7)->Data.Visible);

    // An item into which nothing was saved must leave the columns in their given order.
    TQELAppOptInfoItem empty;
    auto untouched = fields({6, 8});
    LoadBaseDataCols(empty, *untouched);
    EXPECT_EQ(untouched->Items(0).Data.ColumnID, 6);
}

}  // namespace

// ---- code levels ----



TEST(CodeLevels, TheParentCodeFollowsTheLevelWidths) {
    struct Case {
        const char* code;
        const char* levels;
        const char* parent;
    } cases[] = {
        {"01", "2|2|2", ""},        {"0102", "2|2|2", "01"},   {"010203", "2|2|2", "0102"},
        {"01020", "2|2|2", ""},     {"0010203", "3|2|2", "00102"}, {"0102", "2|x|2", ""},
        {"0102", "", ""},
    };
    // Widths add up to the lengths a code may have: 3|2|2 gives 3, 5 and 7, so 0010203 has the
    // parent 00102, its first 5 characters. A first-level code, a length between levels such as
    // 01020, and widths that are missing or not numbers all give an empty parent.
    for (const auto& c : cases) EXPECT_EQ(GetPrntStdCodeByCurCode(c.code, c.levels), c.parent) << c.code << " " << c.levels;
}

// An empty code passes, while full-width digits fail although they look like digits.
TEST(CodeLevels, CodesHoldDigitsAndEnglishLettersOnly) {
    EXPECT_TRUE(IsLettersAndDigits("01Ab9"));
    EXPECT_TRUE(IsLettersAndDigits(""));
    EXPECT_FALSE(IsLettersAndDigits("01 02"));
    EXPECT_FALSE(IsLettersAndDigits("01-2"));
    EXPECT_FALSE(IsLettersAndDigits("０１"));
    EXPECT_FALSE(IsLettersAndDigits("部01"));
}

}  // namespace test_basedatagui
