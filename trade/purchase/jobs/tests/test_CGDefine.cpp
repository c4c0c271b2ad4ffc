// Pipe states and bill kinds of the purchasing module.
#include <gtest/gtest.h>

#include <string>

#include "K8JXC_Util_CGDefine.h"

namespace test_CGDefine {

using namespace purchase_jobs;

namespace {

// Runs both searching lookups on every stored tag, on the neighbours just outside them and on the
// 32-bit limits. Tag 0 must miss although a row 0 exists.
TEST(BillKinds, LookupsByTag) {
    struct Row {
        int32_t Tag;
        const char* Code;
        int32_t TbID;
    };
    const Row rows[] = {
        {-1, "NULL", -1},     // the undefined kind has tag -1
        {1, "YSD", 0x10f0a},  {2, "CGDD", 0x10f06}, {3, "JJYS", 0x10f10},
        {4, "CGTHD", 0x10f11}, {5, "JJDD", 0x10f10}, {6, "WDD", 0x10f0a},
        {0, "", -1},          // below the first tag, not a tag
        {7, "", -1},          // past the last tag
        {-2, "", -1},
        {INT32_MAX, "", -1},
        {INT32_MIN, "", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Tag);
        EXPECT_EQ(GetBillNameByTag(r.Tag), r.Code);
        EXPECT_EQ(GetBillTbIDByTag(r.Tag), r.TbID);
    }
}

// Tags 3 and 5 share 0x10f10, and tags 1 and 6 share 0x10f0a, so a table identifier alone does not
// tell which kind a bill is.
TEST(BillKinds, TwoPairsOfTagsShareATable) {
    EXPECT_EQ(GetBillTbIDByTag(5), GetBillTbIDByTag(3));
    EXPECT_EQ(GetBillTbIDByTag(6), GetBillTbIDByTag(1));
    EXPECT_NE(GetBillTbIDByTag(2), GetBillTbIDByTag(4));
}

// Guards the rule that lets GetBillCaptionByTag use a tag as an index. The size is asserted first,
// so a mismatch ends the test before any row is read.
TEST(BillKinds, TableRowsHoldTheirIndexAsTag) {
    ASSERT_EQ(std::size(K8BillInfoArr), 7u);
    EXPECT_EQ(K8BillInfoArr[0].Tag, -1);
    for (int i = 1; i < K8BillInfoCount; ++i) EXPECT_EQ(K8BillInfoArr[i].Tag, i);
    EXPECT_STREQ(K8BillInfoArr[0].Caption, "未定义单据类型");
    EXPECT_STREQ(K8BillInfoArr[6].Caption, "无订单收货");
}

TEST(BillKinds, CaptionByStoredTagTakesTheRowByIndex) {
    const char* undefined = "未定义单据类型";
    struct Row {
        const char* Text;
        const char* Caption;
    };
    // The undefined caption is reached in two ways: "7" and "-1" parse but fall outside 0 to 6,
    // while "", "abc", "1a", "2.0", "+-2" and the overflowing number do not parse and count as 0.
    const Row rows[] = {
        {"1", "验收单"},   {"2", "采购订单"}, {"3", "紧急验收单"}, {"4", "退货单"},
        {"5", "紧急订单"}, {"6", "无订单收货"}, {" 6 ", "无订单收货"}, {"+2", "采购订单"},
        {"0", undefined},  {"7", undefined},  {"-1", undefined},   {"", undefined},
        {"abc", undefined}, {"1a", undefined}, {"2.0", undefined}, {"99999999999", undefined},
        {"+-2", undefined},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Text);
        EXPECT_EQ(GetBillCaptionByTagText(r.Text), r.Caption);
    }
    // The integer overload is called directly here, without the text parsing, with one valid tag
    // and one beyond each end of the range.
    EXPECT_EQ(GetBillCaptionByTag(4), "退货单");
    EXPECT_EQ(GetBillCaptionByTag(-5), undefined);
    EXPECT_EQ(GetBillCaptionByTag(1000), undefined);
}

// Index i holds state i - 1, so the 11 rows cover -1 to 9 without gaps; 10 and -2 are the first
// states past either end.
TEST(PipeStates, PlanLineStatesAreInStateOrder) {
    ASSERT_EQ(std::size(JXC_CG_PipeState_PipeArr), 11u);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(JXC_CG_PipeState_PipeArr[i].State, i - 1);
    EXPECT_EQ(GetCGPipeStateRemark(-1), "作废");
    EXPECT_EQ(GetCGPipeStateRemark(0), "新单据产生");
    EXPECT_EQ(GetCGPipeStateRemark(5), "主管审批结束");
    EXPECT_EQ(GetCGPipeStateRemark(8), "完成生成订单");
    EXPECT_EQ(GetCGPipeStateRemark(9), "已验货");
    EXPECT_EQ(GetCGPipeStateRemark(10), "");
    EXPECT_EQ(GetCGPipeStateRemark(-2), "");
}

TEST(PipeStates, UrgentTableKeepsSixBeforeFiveAndIsSearchedByState) {
    ASSERT_EQ(std::size(JXC_Urgent_PipeState_PipeArr), 8u);
    // The expected order is spelled out because it follows no formula: sorting the table would
    // fail here, even though the lookups by state would still pass.
    const int stored[] = {-1, 0, 1, 2, 3, 6, 5, 7};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(JXC_Urgent_PipeState_PipeArr[i].State, stored[i]);
    EXPECT_STREQ(JXC_Urgent_PipeState_PipeArr[5].Remark, "验货");  // position 5 holds state 6
    EXPECT_EQ(GetUrgentPipeStateRemark(5), "已保存订单");
    EXPECT_EQ(GetUrgentPipeStateRemark(6), "验货");
    EXPECT_EQ(GetUrgentPipeStateRemark(1), "新单确认，等待审批");
    EXPECT_EQ(GetUrgentPipeStateRemark(7), "传输至主流程成功");
    EXPECT_EQ(GetUrgentPipeStateRemark(4), "");  // no state 4 in the urgent path
    EXPECT_EQ(GetUrgentPipeStateRemark(8), "");
    // The search itself reports a missing state as nullptr; only the wrapper turns that into "".
    EXPECT_EQ(FindPipeStateRemark(JXC_Urgent_PipeState_PipeArr, 4), nullptr);
}

}  // namespace

}  // namespace test_CGDefine
