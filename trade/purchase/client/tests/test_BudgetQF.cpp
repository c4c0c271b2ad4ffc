// The department budget query dialog against a fake purchasing service.
#include <gtest/gtest.h>

#include "K8JXC_Frame_BudgetQF.h"
#include "K8JXC_Job_DeptBudget.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_BudgetQF {

using namespace platform;
using namespace tradetest;
using purchase_client::TBudgetDataArray;
using purchase_client::TBudgetFilterAtom;
using purchase_client::TK8JXC_Frame_BudgetQ;
using purchase_jobs::jm_jxc_db_SelectYe;
using purchase_jobs::TDeptBudgetJob;

class BudgetQFTest : public ::testing::Test, public TradeFixture {
protected:
    // The base fixture is built before the member `service`, so the session already exists when
    // the reference is bound. One answer serves every case of a test.
    BudgetQFTest() : service(session.Service(0x12010000)) {
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (3, '03', '采购部', 1)");
        // The amount depends on the goods asked for, so the balance on screen also tells which
        // identifier was sent. Goods 0 gives 1500.5; goods 10 gives 88.125 + 10 = 98.125, shown as
        // "98.13", which pins rounding the half up to two decimals.
        service.Answer<TDeptBudgetJob>(jm_jxc_db_SelectYe, [](TDeptBudgetJob& job) {
            job.Amount = job.WPRwID == 0 ? 1500.5 : 88.125 + job.WPRwID;
        });
    }
    platform::TFakeService& service;
};

TEST_F(BudgetQFTest, ShowsDepartmentGoodsAndTheRemainingBudgetPerType) {
    struct Case {
        int dept, goods, type, flags;
        const char *deptText, *goodsText, *balance;
        int askedGoods;  // the goods the balance is asked for
        bool deptReadOnly, goodsReadOnly;
    };
    // Type 1 asks for goods 0 and shows a fixed text in place of the goods name, though the item
    // carries goods 10; type 2 asks for the goods itself. With flags 0 both edits are locked, 1
    // opens the department and 16 opens the goods.
    const Case cases[] = {
        {3, 10, 1, 0, "采购部", "(已设置按部门预算)", "1500.50", 0, true, true},
        {3, 10, 2, 0, "采购部", "大米", "98.13", 10, true, true},
        // rows base data does not know are named by their identifier
        {77, 999, 2, 1, "未设置基础数据。ID：77", "未设置基础数据。ID：999", "1087.13", 999, false, true},
        {3, 11, 2, 16, "采购部", "牛奶", "99.13", 11, true, false},
    };
    for (const Case& c : cases) {
        TBudgetDataArray items{{c.dept, c.goods, 0}};
        TBudgetFilterAtom atom;
        // The atom holds only a pointer, so `items` has to outlive the modal call below.
        atom.Items = &items;
        atom.Flags = c.flags;
        // The expectation is set before the dialog is shown, because ShowModalFrame returns only
        // after the handler has pressed the close button.
        user.ExpectModalFrame(TK8JXC_Frame_BudgetQ::K8ClassID, [&c](TQELClientBaseFrame& f) {
            auto& d = dynamic_cast<TK8JXC_Frame_BudgetQ&>(f);
            EXPECT_EQ(d.Caption(), "部门预算查询");
            EXPECT_EQ(d.edtBM.Text(), c.deptText);
            EXPECT_EQ(d.edtWP.Text(), c.goodsText);
            EXPECT_EQ(d.cedtYE.Text(), c.balance);
            EXPECT_TRUE(d.cedtYE.ReadOnly);
            EXPECT_EQ(d.edtBM.ReadOnly, c.deptReadOnly);
            EXPECT_EQ(d.edtBM.ButtonVisible(), !c.deptReadOnly);
            EXPECT_EQ(d.edtWP.ReadOnly, c.goodsReadOnly);
            d.Execute("btnClose");
        });
        EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TK8JXC_Frame_BudgetQ::K8ClassID, &atom, c.type), mrOk);
        const auto& sent = service.LastSent<TDeptBudgetJob>(jm_jxc_db_SelectYe);
        EXPECT_EQ(sent.DeptID, c.dept);
        EXPECT_EQ(sent.WPRwID, c.askedGoods);
    }
    user.Verify();
}

// The failure set here takes the place of the constructor's answer. The caller sees the service's
// error text and a result of 0 in place of mrOk.
TEST_F(BudgetQFTest, AFailingBalanceQueryOpensNoDialog) {
    TBudgetDataArray items{{3, 10, 0}};
    TBudgetFilterAtom atom;
    atom.Items = &items;
    service.Fail<TDeptBudgetJob>(jm_jxc_db_SelectYe, "取预算余额失败。");
    user.ExpectError("取预算余额失败。");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TK8JXC_Frame_BudgetQ::K8ClassID, &atom, 2), 0);
    user.Verify();
}

}  // namespace test_BudgetQF
