// The enumeration list: module defaults and every kind of the dictionary
// table, one list by ID.
#include <gtest/gtest.h>

#include "platform/data/enumlist.h"
#include "platform/testing/fixture.h"

namespace test_enumlist {

using namespace platform;

namespace {

TEST(EnumList, DefaultsAndDictionaryRowsOfEveryKind) {
    platform::testing::TTestSession session;
    auto& db = *session.Database();
    const TEnumItemsRegistrar defaults({{"平均年限法", 195, 38}, {"工作量法", 196, 38}, {"资产卡片", 176, 7}});
    // An installation adds a kind of its own, a method, and renames a default.
    db.Execute("insert into JC_EnumDict (EnumID, EnumCode, EnumValue, EnumFamily) values "
               "(9001, '01', '自定义甲', 900), (197, '03', '双倍余额递减法', 38), (196, '02', '工作量法（按小时）', 38)");

    EXPECT_EQ(GetDefaultEnumItemByID(176), (TK8EnumItem{"资产卡片", 176, 7}));
    EXPECT_FALSE(GetDefaultEnumItemByID(197));  // only in the table
    EXPECT_EQ(K8EnumItems(session.Context(), 38),
              (std::vector<TK8EnumItem>{{"平均年限法", 195, 38}, {"工作量法（按小时）", 196, 38}, {"双倍余额递减法", 197, 38}}));
    EXPECT_EQ(K8EnumItems(session.Context(), 900), (std::vector<TK8EnumItem>{{"自定义甲", 9001, 900}}));
    EXPECT_EQ(K8EnumList(session.Context()).size(), 5u);
    EXPECT_THROW(TEnumItemsRegistrar({{"重复", 195, 38}}), EQELException);
}

TEST(EnumList, DefaultsGoWithTheirRegistrar) {
    {
        const TEnumItemsRegistrar defaults({{"临时", 77001, 1}});
        EXPECT_TRUE(GetDefaultEnumItemByID(77001));
    }
    EXPECT_FALSE(GetDefaultEnumItemByID(77001));
}

}  // namespace

}  // namespace test_enumlist
