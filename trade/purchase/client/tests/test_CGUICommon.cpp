// The department-budget calls against a fake purchasing service and the
// padding of printed texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Job_DeptBudget.h"
#include "K8JXC_Util_CGUICommon.h"
#include "tradefixture.h"

namespace test_CGUICommon {

using namespace platform;
using namespace tradetest;
using namespace purchase_client;
using purchase_jobs::TDeptBudgetJob;

class CGBudgetTest : public ::testing::Test, public TradeFixture {
protected:
    CGBudgetTest() : service(session.Service(kCGServiceID)) {
        service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectType,
                                       [](TDeptBudgetJob& j) { j.BudgetKind = j.DeptID == 7 ? 2 : 0; });
        service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectYe,
                                       [](TDeptBudgetJob& j) { j.Amount = j.WPRwID == 0 ? 500.5 : 20; });
        service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_UpdateYe, [](TDeptBudgetJob&) {});
    }
    TFakeService& service;
};

TEST_F(CGBudgetTest, KindAndBalanceAsTheServiceAnswers) {
    EXPECT_EQ(JxcBudget_GetType(7), btGoods);
    EXPECT_EQ(JxcBudget_GetType(8), btNil);
    EXPECT_EQ(service.LastSent<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectType).DeptID, 8);
    EXPECT_DOUBLE_EQ(JxcBudget_GetYe(7, 0), 500.5);
    EXPECT_DOUBLE_EQ(JxcBudget_GetYe(7, 10), 20);
    EXPECT_EQ(service.LastSent<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectYe).WPRwID, 10);
}

TEST_F(CGBudgetTest, BookingRowsMoveIntoTheJobLastFirstAndWaitForTheCaller) {
    TQELCollection rows;
    for (const char* code : {"甲", "乙", "丙"}) {
        auto row = TableLabelOfID(tblItem)->CreateEmptyCacheItem();
        row->FieldByColumnID(colWPName).SetAsString(code);
        rows.Add(std::unique_ptr<TQELBase>(row.release()));
    }
    auto request = NewRequestFor(kCGServiceID);
    JxcBudget_UpdateYe(request, rows, true);
    JxcBudget_UpdateYe(request, 3, 125.5, true);
    EXPECT_TRUE(rows.IsEmpty());
    EXPECT_EQ(service.Calls<TDeptBudgetJob>(), 0);  // deferred: nothing sent yet
    request.Execute();
    auto sent = service.Sent<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_UpdateYe);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[0]->Count(), 3);
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) order.push_back(sent[0]->ItemAs<TK8CacheItem>(i).FieldByColumnID(colWPName).AsString());
    EXPECT_EQ(order, (std::vector<std::string>{"丙", "乙", "甲"}));
    EXPECT_EQ(sent[1]->DeptID, 3);
    EXPECT_DOUBLE_EQ(sent[1]->Amount, 125.5);

    auto now = NewRequestFor(kCGServiceID);
    JxcBudget_UpdateYe(now, 4, 1, false);  // not deferred: executed at once
    EXPECT_EQ(service.Calls<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_UpdateYe), 3);
}

TEST(CGPrintText, PaddedToTheLongestInBytes) {
    struct Case {
        std::vector<std::string> in, out;
    };
    const Case cases[] = {
        {{}, {}},
        {{"ab", "cd"}, {"ab", "cd"}},
        {{"a", "abc"}, {"a  ", "abc"}},
        {{"物", "abc"}, {"物 ", "abc"}},  // a Chinese character counts two bytes
    };
    for (const Case& c : cases) {
        auto texts = c.in;
        PrepareStringsForPrint(texts);
        EXPECT_EQ(texts, c.out);
    }
}

}  // namespace test_CGUICommon
