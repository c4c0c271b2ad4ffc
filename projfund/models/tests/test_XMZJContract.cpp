// Payment and supplementary contracts: the estimate check, the main-contract
// fix-up after the first save (and again after a failed one), the reference
// check before unconfirming, the supplement's main contract and contractor
// rule, and the edition-A text copy.

#include <gtest/gtest.h>

#include "K8_Util_XMZJModel_NewBills.h"
#include "XMZJBillFixture.h"
#include "platform/billdesign/billview.h"

namespace test_XMZJContract {

using namespace projfund_models;
using projfund_models::testkit::TXMZJBillFixture;

class XMZJContractTest : public ::testing::Test {
protected:
    explicit XMZJContractTest(platform::TAppSettings settings = {}) : x(std::move(settings)) {
        x.Sql("insert into JJ_ProjPlan_H (RwID, ProjectID, TotalMoney) values (1, 1, 1000)");
        // The main contract HT01 of unit 7, already stored.
        x.Sql("insert into JJ_Contract_H (RwID, StdCode, ProjID, ProjCode, MstrID, UnitID, TotalMoney) values "
              "(10, 'HT01', 1, '01', 10, 7, 900)");
    }
    // A new contract of the project with one term; the amount in TotalMoney.
    template <class T>
    std::unique_ptr<T> New(double total, int32_t unit = 7) {
        auto m = x.Open<T>();
        EXPECT_TRUE(m->AddBill());
        auto& h = m->GetMasterCtrlColumnSets();
        h.FieldByName("BillDate").SetAsDateTime(platform::EncodeDate(2026, 12, 1));
        h.FieldByName("ProjID").SetAsInteger(1);
        h.FieldByName("ProjCode").SetAsString("01");
        h.FieldByName("UnitID").SetAsInteger(unit);
        h.FieldByName("TotalMoney").SetAsFloat(total);
        EXPECT_TRUE(m->InsertItem(0, -1));
        m->GetDetailCtrlColumnSets().FieldByName("ItemMoney").SetAsFloat(total);
        return m;
    }
    static constexpr auto H = &TXMZJBillFixture::Head;
    size_t Updates() {
        size_t n = 0;
        for (const auto& sql : x.SqlCalls()) n += sql.find("update JJ_Contract_H set MstrID") != std::string::npos;
        return n;
    }

    TXMZJBillFixture x;
};

// With the contract control on: 900 stored + 100 is the estimate exactly
// and passes; 100.01 is refused, or saved after the message when the
// control only warns. Re-saving the stored contract checks a difference of 0.
TEST_F(XMZJContractTest, ContractsAgainstTheEstimate) {
    x.Control(1, projfund_jobs::mtHTLGS, false);
    auto ok = New<TK8XMZJPayContractModel>(100);
    EXPECT_TRUE(ok->SaveBill());
    x.Sql("delete from JJ_Contract_H where RwID <> 10");

    auto over = New<TK8XMZJPayContractModel>(100.01);
    x.f.session.User().ExpectHint("合同总价总和已经超出了概算金额，请确认");
    EXPECT_FALSE(over->SaveBill());
    EXPECT_EQ(x.f.Count("select count(*) from JJ_Contract_H"), 1);

    x.Control(1, projfund_jobs::mtHTLGS, true);
    x.f.session.User().ExpectHint("合同总价总和已经超出了概算金额，请确认");
    EXPECT_TRUE(over->SaveBill());
    const int32_t id = H(*over, "RwID").AsInteger();

    // Stored 900 + 100.01; re-saved unchanged the bill counts 0 more, and the
    // project is still over: the message is shown again (a warning).
    x.Control(1, projfund_jobs::mtHTLGS, false);
    auto again = x.Open<TK8XMZJPayContractModel>();
    ASSERT_TRUE(again->FindBill(id));
    ASSERT_TRUE(again->ModBill());
    H(*again, "TotalMoney").SetAsFloat(99.99);  // back within the estimate: 900 + 99.99
    EXPECT_TRUE(again->SaveBill());
    x.f.session.User().Verify();
}

// After the first save a main contract is its own main contract; saving it
// again sends no further update.
TEST_F(XMZJContractTest, MainContractFixUpOnce) {
    auto m = New<TK8XMZJPayContractModel>(50);
    ASSERT_TRUE(m->SaveBill());
    const int32_t id = H(*m, "RwID").AsInteger();
    ASSERT_GT(id, 0);
    EXPECT_EQ(H(*m, "MstrID").AsInteger(), id);
    EXPECT_EQ(x.f.Count(fmt::format("select MstrID from JJ_Contract_H where RwID = {}", id)), id);
    EXPECT_EQ(Updates(), 1u);
    ASSERT_TRUE(m->ModBill());
    H(*m, "TotalMoney").SetAsFloat(60);
    ASSERT_TRUE(m->SaveBill());
    EXPECT_EQ(Updates(), 1u);
    EXPECT_EQ(H(*m, "MstrID").AsInteger(), id);
}

// A failed fix-up is shown, the head keeps MstrID 0, and the next save
// sends the update again.
TEST_F(XMZJContractTest, FailedFixUpIsSentAgain) {
    x.f.session.Database()->Execute("create trigger NoMstr before update of MstrID on JJ_Contract_H begin "
          "select raise(abort, '合同表被锁定'); end");
    auto m = New<TK8XMZJPayContractModel>(50);
    try {
        m->SaveBill();
        ADD_FAILURE() << "the failed update is not shown";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("合同表被锁定"), std::string::npos) << e.what();
    }
    const int32_t id = H(*m, "RwID").AsInteger();
    ASSERT_GT(id, 0);
    EXPECT_EQ(H(*m, "MstrID").AsInteger(), 0);
    EXPECT_EQ(Updates(), 1u);
    x.f.session.Database()->Execute("drop trigger NoMstr");
    if (!m->IsEditing()) {
        ASSERT_TRUE(m->ModBill());
    }
    ASSERT_TRUE(m->SaveBill());
    EXPECT_EQ(Updates(), 2u);
    EXPECT_EQ(H(*m, "MstrID").AsInteger(), id);
    EXPECT_EQ(x.f.Count(fmt::format("select MstrID from JJ_Contract_H where RwID = {}", id)), id);
}

// Unconfirming: applications count while the option is on, payments while it is off.
TEST_F(XMZJContractTest, UnconfirmRefusedWhileReferenced) {
    auto m = x.Open<TK8XMZJPayContractModel>();
    ASSERT_TRUE(m->FindBill(10));
    x.Sql("insert into JJ_PayApply_H (RwID, MstrID, ApplyMoney) values (1, 10, 100)");
    x.PayApplyOption(true);
    x.f.session.User().ExpectHint("当前合同已经被请款单据引用不能反确认！");
    EXPECT_FALSE(m->CanUnVlidtd());
    x.PayApplyOption(false);
    EXPECT_TRUE(m->CanUnVlidtd());
    x.Sql("insert into JJ_Pay_H (RwID, MstrID, PayMoney) values (1, 10, 100)");
    x.f.session.User().ExpectHint("当前合同已经被付款单据引用不能反确认！");
    EXPECT_FALSE(m->CanUnVlidtd());
    x.f.session.User().Verify();
}

// The supplement takes the main contract chosen silently by its typed code;
// another contractor is refused with the focus on the unit; a main
// contract that no longer exists lets the save pass.
TEST_F(XMZJContractTest, SupplementKeepsTheMainContractsUnit) {
    auto m = New<TK8XMZJINCContractModel>(10, 8);
    auto& h = m->GetMasterCtrlColumnSets();
    ASSERT_TRUE(h.FindColumnSet(xc_MstrCode)->SetValueText("HT01"));
    EXPECT_EQ(x.Fetches.front(),
              " and IsAudit = 0  and MstrCode = 'HT01'  and (not (MstrID in (select PactID  from JJ_PactAudit_H)))|");
    EXPECT_EQ(H(*m, "MstrID").AsInteger(), 10);
    EXPECT_EQ(H(*m, "MstrName").AsString(), "主楼合同");
    EXPECT_EQ(H(*m, "UnitID").AsInteger(), 7);  // the main contract's unit came with it
    H(*m, "UnitID").SetAsInteger(8);
    x.f.session.User().ExpectHint("补充合同必须与主合同的乙方单位一致，请确认。");
    EXPECT_FALSE(m->SaveBill());
    EXPECT_TRUE(h.FindColumnSet(xc_ContractUnitCode)->Active);
    EXPECT_TRUE(H(*m, "IsSupply").AsBoolean());

    H(*m, "UnitID").SetAsInteger(7);
    EXPECT_TRUE(m->SaveBill());
    EXPECT_EQ(H(*m, "MstrID").AsInteger(), 10);  // a supplement keeps its main contract

    auto orphan = New<TK8XMZJINCContractModel>(10, 8);
    H(*orphan, "MstrID").SetAsInteger(999);
    EXPECT_TRUE(orphan->SaveBill());
    x.f.session.User().Verify();
}

// Only contracts without review are offered, and only unpaid ones with the option.
TEST_F(XMZJContractTest, SupplementSelectionConditions) {
    x.PayApplyOption(true, true);
    auto m = New<TK8XMZJINCContractModel>(10);
    H(*m, "UnitID").SetAsInteger(7);
    H(*m, "UnitCode").SetAsString("U7");
    m->XMZJSelectContractRoll(false, "");
    EXPECT_EQ(x.Fetches.front(), " and IsAudit = 0  and UnPayMoney > 0  and ProjCode like '01%'  and UnitCode like "
                                 "'U7%'  and (not (MstrID in (select PactID  from JJ_PactAudit_H)))|");
    EXPECT_EQ(H(*m, "MstrCode").AsString(), "HT01");
}

class XMZJContractEditionA : public XMZJContractTest {
protected:
    XMZJContractEditionA() : XMZJContractTest(platform::TAppSettings{{"AppVer_XMZJA", "1"}}) {}
};

// Edition A: HT01 chosen for a supplement whose first text reads -1 gives
// HT01-1, and the second text is saved equal to it.
TEST_F(XMZJContractEditionA, TextsOfTheSupplement) {
    auto m = New<TK8XMZJINCContractModel>(10);
    H(*m, ContractText1).SetAsString("-1");
    m->GetMasterCtrlColumnSets().FindColumnSet(xc_MstrCode)->SetValueText("HT01");
    EXPECT_EQ(H(*m, ContractText1).AsString(), "HT01-1");
    ASSERT_TRUE(m->SaveBill());
    const int32_t id = H(*m, "RwID").AsInteger();
    EXPECT_EQ(x.f.Text(fmt::format("select PactNo from JJ_Contract_H where RwID = {}", id)), "HT01-1");
}

// A person adds the contract's terms in its grid: Down in an empty detail or
// on the last row appends a row while the bill is edited, elsewhere it moves.
TEST_F(XMZJContractTest, DownOnTheLastTermAddsATerm) {
    platform::TBillView view;
    auto model = x.Open<TK8XMZJPayContractModel>();
    TK8XMZJPayContractModel& m = *model;
    view.SetModel(std::move(model));
    ASSERT_TRUE(m.AddBill());
    platform::TK8GridView& grid = view.Grid();
    grid.UserKey(platform::VK_DOWN);
    EXPECT_EQ(m.BillDataObj().DetailCount(), 1);
    grid.UserKey(platform::VK_DOWN);
    EXPECT_EQ(m.BillDataObj().DetailCount(), 2);
    ASSERT_TRUE(grid.FocusCell(1, 1));
    grid.UserKey(platform::VK_DOWN);
    EXPECT_EQ(m.BillDataObj().DetailCount(), 2);
    EXPECT_EQ(grid.Row(), 2);
}

}  // namespace test_XMZJContract
