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
    // With the product's two currency conversion methods (family 3) and its
    // four staff duties (family 40).
    EXPECT_EQ(K8EnumList(session.Context()).size(), 11u);
    EXPECT_EQ(K8EnumItems(session.Context(), 40).front(), (TK8EnumItem{"采购员", 405, 40}));
    EXPECT_EQ(K8EnumItems(session.Context(), 3), (std::vector<TK8EnumItem>{{"乘汇率", 5, 3}, {"除汇率", 6, 3}}));
    EXPECT_THROW(TEnumItemsRegistrar({{"重复", 195, 38}}), EQELException);
}

TEST(EnumList, DefaultsGoWithTheirRegistrar) {
    {
        const TEnumItemsRegistrar defaults({{"临时", 77001, 1}});
        EXPECT_TRUE(GetDefaultEnumItemByID(77001));
    }
    EXPECT_FALSE(GetDefaultEnumItemByID(77001));
}

// The lookups read the defaults only: a renamed or table-only entry is not seen.
TEST(EnumList, DefaultLookupsByIDAndName) {
    platform::testing::TTestSession session;
    session.Database()->Execute("insert into JC_EnumDict (EnumID, EnumCode, EnumValue, EnumFamily) values "
                                "(88003, '03', '改名的申购类别', 135), (88009, '09', '仅在表中', 135)");
    const TEnumItemsRegistrar defaults(
        {{"测试申购类别", 88003, 135}, {"重名项目", 88007, 136}, {"重名项目", 88005, 137}, {"", 88010, 138}});
    struct Case {
        int32_t ID;
        std::string Name;  // GetDefaultEnumNameByID(ID)
        int32_t Family;    // GetDefaultEnumFamilyByID(ID)
    };
    for (const Case& c : std::vector<Case>{{88003, "测试申购类别", 135},
                                           {88005, "重名项目", 137},
                                           {88010, "", 138},
                                           {88009, "", 0},  // only in the table
                                           {88999, "", 0},
                                           {0, "", 0}}) {
        EXPECT_EQ(GetDefaultEnumNameByID(c.ID), c.Name) << c.ID;
        EXPECT_EQ(GetDefaultEnumFamilyByID(c.ID), c.Family) << c.ID;
    }
    struct NameCase {
        std::string Name;
        int32_t ID;  // GetDefaultEnumIDByName(Name)
    };
    for (const NameCase& c : std::vector<NameCase>{{"测试申购类别", 88003},
                                                   {"重名项目", 88005},  // two share it: the lowest ID
                                                   {"改名的申购类别", 0},
                                                   {"仅在表中", 0},
                                                   {"测试申购", 0},       // exact caption only
                                                   {"测试申购类别 ", 0},
                                                   {"没有这一项", 0}})
        EXPECT_EQ(GetDefaultEnumIDByName(c.Name), c.ID) << c.Name;
}

}  // namespace

}  // namespace test_enumlist
