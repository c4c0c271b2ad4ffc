// Project payments, prepayments, payments without contract and advances:
// the application taken over with its lines (blank rows dropped), the
// contract taken directly, the roll and application checks with their
// figures, the settle rule of confirming, the single-line amount copy, the
// budget check, the kind flags and the advance's unconfirm check.

#include <gtest/gtest.h>

#include "K8_Util_XMZJModel_NewBills.h"
#include "XMZJBillFixture.h"

namespace test_XMZJPay {

using namespace projfund_models;
using projfund_models::testkit::TXMZJBillFixture;

class XMZJPayTest : public ::testing::Test {
protected:
    XMZJPayTest() {
        // Application SQ01 of contract HT01, term T1: 100 unpaid, 20 prepayment to deduct; lines A 60 and B 40.
        x.Sql("insert into JJ_PayApply_H (RwID, BillCode, MstrID, MstrCode, MstrName, ProjID, ProjCode, ProjName, UnitID,"
              " UnitCode, UnitName, ItemID, ItemCode, ItemName, ApplyMoney, UnPayMoney, OffsetUnPay, OffRepUnPay,"
              " ConfirmFlag, IsPrePay) values (1, 'SQ01', 10, 'HT01', '主楼合同', 1, '01', '主楼工程', 7, 'U7', '乙方一',"
              " 101, 'T1', '首付', 100, 100, 20, 0, 1, 0)");
        x.Sql("insert into JJ_PayApply_I (RwID, MstrID, ContentID, ContentCode, ContentName, RefID, RefCode, RefName,"
              " ApplyMoney, ApplyUnPayMoney) values (11, 1, 1, 'A', '土建', 5, 'R5', '第五', 60, 60),"
              " (12, 1, 2, 'B', '安装', 6, 'R6', '第六', 40, 40)");
    }
    template <class T = TK8XMZJProjPayModel>
    std::unique_ptr<T> New() {
        return x.Added<T>();
    }
    static constexpr auto H = &TXMZJBillFixture::Head;
    static std::vector<std::string> Lines(TXMZJBusinessModel& m) {
        std::vector<std::string> out;
        for (int i = 0; i < m.BillDataObj().DetailCount(); ++i) {
            auto& row = m.BillDataObj().DetailItem(i);
            out.push_back(fmt::format("{} {} {} {}", row.FieldByName("ContentName").AsString(),
                                      row.FieldByName("RefCode").AsString(), row.FieldByName("Money").AsFloat(),
                                      row.FieldByName("MstrID").AsInteger()));
        }
        return out;
    }
    static void Fill(TXMZJBusinessModel& m, double pay, double offset = 0, int32_t item = 0, int32_t apply = 1) {
        H(m, "MstrID").SetAsInteger(10);
        H(m, "ProjID").SetAsInteger(1);
        H(m, "UnitID").SetAsInteger(7);
        H(m, "ItemID").SetAsInteger(item);
        H(m, "PayApplyID").SetAsInteger(apply);
        H(m, "PayMoney").SetAsFloat(pay);
        H(m, "OffsetMoney").SetAsFloat(offset);
    }

    TXMZJBillFixture x;
};

// The application's unpaid amounts and lines come over; three blank lines
// before leave none behind; the contract's amounts follow from the roll.
TEST_F(XMZJPayTest, ApplicationTakenOverWithItsLines) {
    auto m = New();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m->InsertItem(0, -1));
    m->XMZJSelectPayApply(false, "");
    EXPECT_EQ(x.Fetches[0], " and ConfirmFlag = 1 and IsPrePay = 0  and UnPayMoney > 0 |");
    EXPECT_EQ(x.Fetches[1], " and ApplyUnPayMoney > 0 | and (MstrID='1')");
    EXPECT_EQ(H(*m, "PayApplyID").AsInteger(), 1);
    EXPECT_EQ(H(*m, "PayApplyCode").AsString(), "SQ01");
    EXPECT_EQ(H(*m, "ItemCode").AsString(), "T1");
    EXPECT_EQ(H(*m, "PayMoney").AsFloat(), 100);
    EXPECT_EQ(H(*m, "OffsetMoney").AsFloat(), 20);
    EXPECT_EQ(H(*m, "NetMoney").AsFloat(), 80);
    EXPECT_EQ(H(*m, "PactTotalMoney").AsFloat(), 1000);
    EXPECT_EQ(H(*m, "PactUnOffsetMoney").AsFloat(), 80);
    EXPECT_EQ(Lines(*m), (std::vector<std::string>{"土建 R5 60 0", "安装 R6 40 0"}));

    // A selection that finds no application still empties the lines.
    x.Sql("update JJ_PayApply_H set ConfirmFlag = 0");
    m->XMZJSelectPayApply(false, "");
    EXPECT_EQ(m->BillDataObj().DetailCount(), 0);

    // A typed application code narrows the search as it stands, quoted.
    auto other = New();
    H(*other, "PayApplyCode").SetAsString("SQ'0%");
    x.Fetches.clear();
    other->XMZJSelectPayApply(false, "");
    EXPECT_EQ(x.Fetches[0], " and ConfirmFlag = 1 and IsPrePay = 0  and UnPayMoney > 0  and BillCode like 'SQ''0%' |");
}

// Without applications the contract is chosen directly: the term's amount,
// the prepayment still to deduct; the prepayment takes the unasked prepayment.
TEST_F(XMZJPayTest, ContractTakenDirectly) {
    x.PayApplyOption(false);
    x.Sql("insert into JJ_Pay_H (RwID, MstrID, ItemID, PayMoney, OffsetMoney, IsPrePay) values (50, 10, 101, 100, 30, 0),"
          " (51, 10, 0, 15, 0, 1)");
    auto m = New();
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet(xc_MstrCode)->SetValueText("HT01"));
    EXPECT_EQ(H(*m, "ItemID").AsInteger(), 101);
    EXPECT_EQ(H(*m, "PayMoney").AsFloat(), 200);
    EXPECT_EQ(H(*m, "OffsetMoney").AsFloat(), 50);
    EXPECT_EQ(H(*m, "OffRepMoney").AsFloat(), 0);
    EXPECT_EQ(H(*m, "NetMoney").AsFloat(), 150);
    EXPECT_EQ(H(*m, "PactUnPayMoney").AsFloat(), 1000);

    auto pre = New<TK8XMZJPreProjPayModel>();
    ASSERT_TRUE(pre->GetMasterCtrlColumnSets().FindColumnSet(xc_MstrCode)->SetValueText("HT01"));
    EXPECT_EQ(H(*pre, "PayMoney").AsFloat(), 85);
}

// The application check: equality passes, the smallest excess fails; a
// content over its unpaid amount is named.
TEST_F(XMZJPayTest, ApplicationChecks) {
    struct Case { double Pay, Offset, LineA; const char* Message; };
    const Case cases[] = {
        {100, 20, 60, ""},
        {100.01, 0, 60, "本次付款超出付款申请的未付金额，请确认！"},
        {100, 20.01, 60, "本次抵扣预付款超出了付款申请的应扣预付款未扣金额，请确认！"},
        {100, 0, 60.01, "付款内容〖土建〗的付款金额超出付款申请相应的未付金额，请确认！"},
    };
    for (const Case& c : cases) {
        auto m = New();
        Fill(*m, c.Pay, c.Offset);
        ASSERT_TRUE(m->InsertItem(0, -1));
        auto& row = m->BillDataObj().DetailItem(0);
        row.FieldByName("ContentID").SetAsInteger(1);
        row.FieldByName("Money").SetAsFloat(c.LineA);
        if (*c.Message) x.f.session.User().ExpectHint(c.Message);
        EXPECT_EQ(m->CheckApplyMoneyOver(), !*c.Message) << c.Message;
        x.f.session.User().Verify();
    }
    auto advance = New();
    Fill(*advance, 10);
    H(*advance, "OffRepMoney").SetAsFloat(0.01);
    x.f.session.User().ExpectHint("本次抵扣垫付款超出了付款申请的应扣垫付款未扣金额，请确认！");
    EXPECT_FALSE(advance->CheckApplyMoneyOver());
    x.f.session.User().Verify();
}

// The roll check in its order; the settle rule only while confirming.
TEST_F(XMZJPayTest, RollChecks) {
    struct Case { double Pay, Offset; int32_t Item; const char* Message; };
    const Case cases[] = {
        {300, 0, 101, ""},
        {300.01, 0, 101, "当前单据本次付款金额超出了条款未付金额，请确认！"},
        {1000.01, 0, 0, "当前单据本次付款金额超出了合同未付金额，请确认！"},
        {10, 80, 0, ""},
        {10, 80.01, 0, "当前单据本次扣预付款金额超出了合同已付预付款，请确认！"},
    };
    for (const Case& c : cases) {
        auto m = New();
        Fill(*m, c.Pay, c.Offset, c.Item);
        if (*c.Message) x.f.session.User().ExpectHint(c.Message);
        EXPECT_EQ(m->CheckRollMoneyOver(), !*c.Message) << c.Message;
        x.f.session.User().Verify();
    }
    x.Sql("insert into JJ_RepPayRoll (RwID, ProjID, UnitID, OrgID, TotalMoney) values (1, 1, 7, 1, 50)");
    x.Sql("insert into JJ_Pay_H (RwID, ProjID, UnitID, OffRepMoney, IsPrePay) values (60, 1, 7, 20, 0)");
    auto m = New();
    Fill(*m, 10);
    H(*m, "OffRepMoney").SetAsFloat(30);
    EXPECT_TRUE(m->CheckRollMoneyOver());
    H(*m, "OffRepMoney").SetAsFloat(30.01);
    x.f.session.User().ExpectHint("当前单据本次扣垫付款金额超出已付的垫付款金额，请确认！");
    EXPECT_FALSE(m->CheckRollMoneyOver());

    // Paying the contract off with prepayment left to deduct: saved, but not confirmed.
    x.PayApplyOption(false);
    x.Sql("delete from JJ_Pay_H");
    auto settle = New();
    Fill(*settle, 1000, 0, 0, 0);
    ASSERT_TRUE(settle->SaveBill());
    ASSERT_TRUE(settle->FindBill(H(*settle, "RwID").AsInteger()));
    x.f.session.User().ExpectHint("本次付款会付清合同，但已付预付款未抵扣完，请确认！");
    EXPECT_FALSE(settle->ExecuteAction(xaVlidtd) && !x.Confirms.empty());
    EXPECT_TRUE(x.Confirms.empty());
    x.f.session.User().Verify();
}

// With applications off the application check never runs; with them on it does.
TEST_F(XMZJPayTest, ApplicationCheckFollowsTheOption) {
    x.PayApplyOption(false);
    auto m = New();
    Fill(*m, 150, 0, 0, 1);  // over the application's 100
    EXPECT_TRUE(m->SaveBill());
    x.PayApplyOption(true);
    auto on = New();
    Fill(*on, 150, 0, 0, 1);
    x.f.session.User().ExpectHint("本次付款超出付款申请的未付金额，请确认！");
    EXPECT_FALSE(on->SaveBill());
    x.f.session.User().Verify();
}

// Typing the payment amount copies it into the only line; with two lines nothing is copied.
TEST_F(XMZJPayTest, AmountCopiedIntoTheOnlyLine) {
    auto m = New();
    ASSERT_TRUE(m->InsertItem(0, -1));
    auto* pay = m->GetMasterCtrlColumnSets().FindColumnSet(xc_PayMoney);
    ASSERT_TRUE(pay->SetValueText("88.5"));
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByName("Money").AsFloat(), 88.5);
    ASSERT_TRUE(m->InsertItem(0, -1));
    ASSERT_TRUE(pay->SetValueText("99"));
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByName("Money").AsFloat(), 88.5);
    EXPECT_EQ(m->BillDataObj().DetailItem(1).FieldByName("Money").AsFloat(), 0);
}

// A saved payment's lines keep their amount as the paid amount the funds overview sums.
TEST_F(XMZJPayTest, SavedLinesKeepTheirPaidAmount) {
    x.Control(1, projfund_jobs::mtFKLYS, false);
    x.Sql("insert into JJ_ProjBudget_H (RwID, ProjectID, Year, BudgetMode, TotalMoney) values (1, 1, 2026, 157, 500)");
    x.PayApplyOption(false);
    auto m = New();
    ASSERT_TRUE(m->InsertItem(0, -1));
    ASSERT_TRUE(m->InsertItem(0, -1));
    Fill(*m, 120, 0, 0, 0);
    m->BillDataObj().DetailItem(0).FieldByName("Money").SetAsFloat(70);
    m->BillDataObj().DetailItem(1).FieldByName("Money").SetAsFloat(50);
    ASSERT_TRUE(m->SaveBill());
    EXPECT_EQ(x.Value("select count(*) from JJ_Pay_I where PayMoney = Money and Money <> 0"), 2);
    EXPECT_EQ(x.Value("select sum(PayMoney) from JJ_Pay_I"), 120);
}

// The budget check of payments (less the deduction) and of payments without contract.
TEST_F(XMZJPayTest, PaymentsWithinTheBudget) {
    x.Control(1, projfund_jobs::mtFKLYS, false);
    x.Sql("insert into JJ_ProjBudget_H (RwID, ProjectID, Year, BudgetMode, TotalMoney) values (1, 1, 2026, 157, 500)");
    x.PayApplyOption(false);
    auto m = New();
    Fill(*m, 520, 20, 0, 0);
    EXPECT_TRUE(m->SaveBill());
    x.Sql("delete from JJ_Pay_H");
    auto over = New();
    Fill(*over, 520.01, 20, 0, 0);
    x.f.session.User().ExpectHint("本次付款和已经超出了年度预算，请确认");
    EXPECT_FALSE(over->SaveBill());

    auto noPact = New<TK8XMZJNoPactProjPayModel>();
    H(*noPact, "ProjID").SetAsInteger(1);
    H(*noPact, "PayMoney").SetAsFloat(500.01);
    x.f.session.User().ExpectHint("本次付款和已经超出了年度预算，请确认");
    EXPECT_FALSE(noPact->SaveBill());
    H(*noPact, "PayMoney").SetAsFloat(500);
    EXPECT_TRUE(noPact->SaveBill());
    x.f.session.User().Verify();
}

// Every save attempt marks a prepayment and an advance as such.
TEST_F(XMZJPayTest, KindFlagsOnEveryAttempt) {
    auto pre = New<TK8XMZJPreProjPayModel>();
    Fill(*pre, 20.01);
    x.f.session.User().ExpectHint("当前单据本次预付款超出了合同未付预付款金额，请确认！");
    EXPECT_FALSE(pre->SaveBill());
    EXPECT_TRUE(H(*pre, "IsPrePay").AsBoolean());
    x.f.session.User().ExpectHint("本次预付款超出付款申请的未付金额，请确认！");
    x.Sql("update JJ_PayApply_H set UnPayMoney = 10");
    H(*pre, "PayMoney").SetAsFloat(10.01);
    EXPECT_FALSE(pre->SaveBill());
    auto advance = New<TK8XMZJProjRepPayModel>();
    H(*advance, "PayMoney").SetAsFloat(5);
    EXPECT_TRUE(advance->SaveBill());
    EXPECT_TRUE(H(*advance, "IsRepPay").AsBoolean());
    x.f.session.User().Verify();
}

// An advance can be unconfirmed while no application of its project and unit deducts advances.
TEST_F(XMZJPayTest, AdvanceUnconfirm) {
    auto m = New<TK8XMZJProjRepPayModel>();
    H(*m, "ProjID").SetAsInteger(1);
    H(*m, "UnitID").SetAsInteger(7);
    EXPECT_TRUE(m->CanUnVlidtd());
    x.Sql("update JJ_PayApply_H set OffRepMoney = 5");
    x.f.session.User().ExpectHint("当前垫付款已经被付款申请单据引用不能反确认！");
    EXPECT_FALSE(m->CanUnVlidtd());
    x.f.session.User().Verify();
}

}  // namespace test_XMZJPay
