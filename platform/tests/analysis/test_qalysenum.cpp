// The query screens' enumeration list: registered defaults and the
// installation's dictionary, one list in ID order, read per type.
#include <gtest/gtest.h>

#include "platform/analysis/qalysenum.h"
#include "platform/core/errors.h"
#include "platform/testing/fixture.h"

namespace test_qalysenum {

using namespace platform;

namespace {

TEST(QalysEnumList, ListsTheDictionaryOfTheLoginContextByTypeInListOrder) {
    platform::testing::TTestSession session;
    const TEnumItemsRegistrar methods({{"平均年限法", 195, 38}, {"工作量法", 196, 38}});
    // Kinds without defaults take their texts from the dictionary alone.
    session.Database()->Execute(
        "insert into JC_EnumDict (EnumID, EnumCode, EnumValue, EnumFamily) values "
        "(342, '02', '不提折旧', 34), (341, '01', '正常计提', 34), (351, '01', '在用', 35), (196, '02', '工作量', 38)");

    EXPECT_EQ(K8_Enum_List(34), (std::vector<TK8EnumItem>{{"正常计提", 341, 34}, {"不提折旧", 342, 34}}));
    EXPECT_EQ(K8_Enum_List(38), (std::vector<TK8EnumItem>{{"平均年限法", 195, 38}, {"工作量", 196, 38}}));
    EXPECT_TRUE(K8_Enum_List(36).empty());
    const auto all = K8_Enum_List();
    ASSERT_EQ(all.size(), 11u);  // and the product's two currency conversion methods and four staff duties
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].ID, all[i].ID);
}

TEST(QalysEnumList, WithoutALoginContextItSaysSo) {
    auto previous = ExchangeCurrentUIContext(nullptr);
    EXPECT_THROW(K8_Enum_List(38), EQELException);
    ExchangeCurrentUIContext(std::move(previous));
}

}  // namespace

}  // namespace test_qalysenum
