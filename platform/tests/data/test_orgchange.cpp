// After a unit changed: the context takes its saved state; business data of
// the unit or the units below it, as the modules report it.
#include <gtest/gtest.h>

#include "platform/data/orgchange.h"
#include "platform/testing/fixture.h"
#include "test_util.h"

namespace test_orgchange {

using namespace platform;

namespace {

class OrgChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        session_.Database()->ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values "
            "(1, '001', '本单位', '|1|', 1), (2, '001001', '一处', '|1|2|', -2), (3, '002', '外单位', '|3|', -1),"
            " (12, '001002', '二处', '|1|12|', -2);"
            "create table GD_Card (OrgID INTEGER);"
            "insert into GD_Card values (2);");
        session_.Login(EncodeDate(2026, 3, 31), 3, "张三");
    }
    platform::testing::TTestSession session_;
};

TEST_F(OrgChangeTest, ContextTakesTheUnitsSavedStateAndKeepsThePeriod) {
    auto& ctx = session_.Context();
    ctx.SetNewPeriod(2026, 2);
    session_.Database()->Execute("update Sys_OrgUnit set StdName = '本单位（新）' where RwID = 1");
    SetNewOrgInfo(ctx, {1, "001", "本单位（新）", "", {}});
    EXPECT_EQ(ctx.GetOrgRwID(), 1);
    EXPECT_EQ(ctx.GetOrgName(), "本单位（新）");
    EXPECT_EQ(ctx.GetCurrPeriod(), 2);
    EXPECT_EQ(ctx.GetCurrUser(), "张三");
    EXPECT_NE(platform::testing::ErrorOf([&] { SetNewOrgInfo(ctx, {99, "", "", "", {}}); }).find("不存在"),
              std::string::npos);
    EXPECT_EQ(ctx.GetOrgRwID(), 1);
}

TEST_F(OrgChangeTest, BusinessDataOfTheUnitOrAUnitBelowIt) {
    auto& ctx = session_.Context();
    EXPECT_EQ(OrgUnitAndBelow(ctx, 1), (std::vector<int32_t>{1, 2, 12}));  // by the ancestor path, not by code
    EXPECT_FALSE(HasOperationData(ctx, 1));  // no module checks yet
    const TOperationDataCheckRegistrar cards("test.cards", [](TK8UIContext& c, const std::vector<int32_t>& ids) {
        for (int32_t id : ids)
            if (c.Database().QueryValue("select count(*) from GD_Card where OrgID = ?", {id}).AsInt64() > 0)
                return true;
        return false;
    });
    EXPECT_TRUE(HasOperationData(ctx, 1));   // a unit below holds cards
    EXPECT_TRUE(HasOperationData(ctx, 2));
    EXPECT_FALSE(HasOperationData(ctx, 12));
    EXPECT_FALSE(HasOperationData(ctx, 3));
}

}  // namespace

}  // namespace test_orgchange
