// Change-bill parameter texts and the registered function names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Util_Confirm.h"

namespace assets_jobs::test_ChgBillParams {
namespace {

std::vector<std::string> ValuesOf(const TCHGBillParam& p) {
    return {p.ParamValue1, p.ParamValue2, p.ParamValue3, p.ParamValue4, p.ParamValue5, p.ParamValue6, p.ParamValue7};
}

struct ParamsCase {
    const char* text;
    std::vector<std::string> groups;                // ParamStr of each parameter
    std::vector<std::vector<std::string>> values;   // its seven values
    int count;
};

TEST(ChangeBillParams, ParsesGroupsValuesAndCount) {
    const std::vector<std::string> none(7);
    const ParamsCase cases[] = {
        {"(a,b)(c,'d,e')3", {"a,b", "c,'d,e'"}, {{"a", "b", "", "", "", "", ""}, {"c", "'d,e'", "", "", "", "", ""}}, 3},
        {"(x,(y),z)", {"x,y),z"}, {{"x", "y)", "z", "", "", "", ""}}, 0},
        {"12", {}, {}, 12},
        {"ab", {}, {}, 0},
        {"", {}, {}, 0},
        {"1,2", {}, {}, 12},  // commas outside the groups are dropped
        {" ( a , b ) 7 ", {" a , b "}, {{"a", "b", "", "", "", "", ""}}, 7},
        {"(1,2,3,4,5,6,7,8,9)", {"1,2,3,4,5,6,7,8,9"}, {{"1", "2", "3", "4", "5", "6", "7"}}, 0},
        {"(a,,b,)", {"a,,b,"}, {{"a", "", "b", "", "", "", ""}}, 0},
        {"('it''s',x)2", {"'it''s',x"}, {{"'it''s'", "x", "", "", "", "", ""}}, 2},
        {"(a)x(b)", {"a", "b"}, {{"a", "", "", "", "", "", ""}, {"b", "", "", "", "", "", ""}}, 0},
        // Malformed texts: an unclosed group is lost, a stray ")" unbalances the rest.
        {"(a,b", {}, {}, 0},
        {")(a)5", {}, {}, 0},
        {"('a,b)", {"'a,b"}, {{"'a,b", "", "", "", "", "", ""}}, 0},
    };
    for (const ParamsCase& c : cases) {
        SCOPED_TRACE(c.text);
        TCHGBillParams params;
        params.SetParamsStr(c.text);
        EXPECT_EQ(params.ParamsStr(), c.text);
        EXPECT_EQ(params.ParamsCount(), c.count);
        ASSERT_EQ(params.Count(), int(c.groups.size()));
        for (int i = 0; i < params.Count(); ++i) {
            EXPECT_EQ(params.GetBillParams(i).ParamStr(), c.groups[size_t(i)]);
            EXPECT_EQ(ValuesOf(params.GetBillParams(i)), c.values[size_t(i)]);
        }
    }
}

TEST(ChangeBillParams, SettingAgainReplacesTheParameters) {
    TCHGBillParams params;
    params.SetParamsStr("(a)(b)(c)3");
    params.SetParamsStr("(d)1");
    ASSERT_EQ(params.Count(), 1);
    EXPECT_EQ(params.GetBillParams(0).ParamValue1, "d");
    EXPECT_EQ(params.ParamsCount(), 1);

    TCHGBillParam& p = params.GetBillParams(0);
    p.SetParamStr("1,2,3");
    p.SetParamStr("9");
    EXPECT_EQ(ValuesOf(p), (std::vector<std::string>{"9", "", "", "", "", "", ""}));
}

TEST(FunctionList, RegistersOnceAndFreesTheListWithItsLastName) {
    ASSERT_FALSE(K8ASSETFuncList().has_value());
    UnREGFunction("GD_AssertDPRCTValue");  // nothing registered: nothing happens
    EXPECT_FALSE(K8ASSETFuncList().has_value());

    REGFunction("GD_AssertDPRCTValue");
    REGFunction("gd_assertdprctvalue");
    REGFunction("GD_Other");
    EXPECT_EQ(*K8ASSETFuncList(), (std::vector<std::string>{"GD_AssertDPRCTValue", "GD_Other"}));

    UnREGFunction("GD_Missing");
    EXPECT_EQ(K8ASSETFuncList()->size(), 2u);
    UnREGFunction("GD_OTHER");
    EXPECT_EQ(*K8ASSETFuncList(), std::vector<std::string>{"GD_AssertDPRCTValue"});
    UnREGFunction("GD_AssertDPRCTValue");
    EXPECT_FALSE(K8ASSETFuncList().has_value());

    REGFunction("GD_Again");
    EXPECT_EQ(*K8ASSETFuncList(), std::vector<std::string>{"GD_Again"});
    UnREGFunction("GD_Again");
    EXPECT_FALSE(K8ASSETFuncList().has_value());
}

}  // namespace
}  // namespace assets_jobs
