// Payment and prepayment applications: the contract taken over (silently by
// its typed code, the term's amount, the deductions), the typed term, the
// checks of the amounts in order with their figures, the unpaid amounts
// recomputed on every save attempt, and the unconfirm check.

#include <gtest/gtest.h>

#include "K8_Util_XMZJModel_NewBills.h"
#include "XMZJBillFixture.h"

namespace test_XMZJPayApply {

using namespace projfund_models;
using projfund_models::testkit::TXMZJBillFixture;

class XMZJPayApplyTest : public ::testing::Test {
protected:
    template <class T = TK8XMZJPayApplyModel>
    std::unique_ptr<T> New() {
        return x.Added<T>();
    }
    static constexpr auto H = &TXMZJBillFixture::Head;
    static std::string Amounts(TXMZJBusinessModel& m) {
        std::string out;
        for (const char* n : {"MstrID", "ItemID", "ProjID", "UnitID"}) out += fmt::format("{} ", H(m, n).AsInteger());
        for (const char* n : {"ApplyMoney", "OffsetMoney", "OffRepMoney", "PactPaidMoney", "ApplyActMoney",
                              "PactTotalMoney", "PactPreMoney", "PactPrePayMoney", "PactUnOffsetMoney"})
            out += fmt::format("{} ", H(m, n).AsFloat());
        return out;
    }
    // Another stored application of the contract.
    void Other(int32_t id, int32_t item, double apply, double offset = 0, bool prepay = false, double offRep = 0) {
        x.Sql(fmt::format("insert into JJ_PayApply_H (RwID, MstrID, ItemID, ProjID, UnitID, ApplyMoney, OffsetMoney, "
                          "OffRepMoney, IsPrePay) values ({}, 10, {}, 1, 7, {}, {}, {}, {})",
                          id, item, apply, offset, offRep, prepay ? 1 : 0));
    }

    TXMZJBillFixture x;
};

// A new application is the login unit's, dated on the login date in the
// login year; the project and the contractor look up their base data.
TEST_F(XMZJPayApplyTest, NewBillTakesTheLoginAndLooksUpItsReferences) {
    auto m = x.Open<TK8XMZJPayApplyModel>();
    ASSERT_TRUE(m->AddBill());
    platform::TK8UIContext& ctx = x.Ctx();
    EXPECT_EQ(H(*m, "BillDate").AsDateTime(), ctx.GetCurrLoginDate());
    EXPECT_EQ(H(*m, "ZTYear").AsInteger(), platform::YearOf(ctx.GetCurrLoginDate()));
    EXPECT_EQ(H(*m, "OrgID").AsInteger(), ctx.GetOrgRwID());
    EXPECT_EQ(H(*m, "OrgCode").AsString(), ctx.GetOrgCode());
    auto& head = m->GetMasterCtrlColumnSets();
    for (const auto& [field, table] : {std::pair<const char*, uint32_t>{"ProjCode", 70414}, {"ProjName", 70414},
                                       {"UnitCode", 70434}, {"UnitName", 70434}}) {
        platform::TK8CtrlColumnSet* cs = head.FindColumnSet(field);
        ASSERT_NE(cs, nullptr) << field;
        EXPECT_EQ(cs->RefTableID(), table) << field;
        EXPECT_EQ(cs->LinkGroup(), head.FindColumnSet(table == 70414 ? "ProjID" : "UnitID")->LinkGroup()) << field;
    }
}

// Typing the contract code takes the contract, its first term and the
// amounts over silently; the typed code goes in quoted.
TEST_F(XMZJPayApplyTest, ContractTakenOverByTypedCode) {
    x.Sql("insert into JJ_RepPayRoll (RwID, ProjID, UnitID, OrgID, TotalMoney) values (1, 1, 7, 1, 30), (2, 1, 7, 4, 99)");
    Other(1, 0, 0, 0, false, 10);
    auto m = New();
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet(xc_MstrCode)->SetValueText("HT01"));
    ASSERT_GE(x.Fetches.size(), 2u);
    EXPECT_EQ(x.Fetches[0], " and UnPayMoney > 0 and MstrCode = 'HT01'  and (not (MstrID in (select PactID  from "
                            "JJ_PactAudit_H where ConfirmFlag=0)))|");
    EXPECT_EQ(x.Fetches[1], " and UnPayMoney > 0| and (MstrID='10')");
    // Term T1 (300, nothing asked), prepayment paid 80, advances 30 of the login unit less 10 deducted.
    EXPECT_EQ(Amounts(*m), "10 101 1 7 300 80 20 300 200 1000 100 80 80 ");
    EXPECT_EQ(H(*m, "ItemCode").AsString(), "T1");
    EXPECT_EQ(H(*m, "UnitName").AsString(), "乙方一");

    // Another application of 100 on T1: the term offers 200.
    Other(2, 101, 100);
    m->XMZJSelectContractRoll(false, "");
    EXPECT_EQ(H(*m, "ApplyMoney").AsFloat(), 200);
}

// A quote in the typed code stays part of the code: HT'02 finds contract 20 only.
TEST_F(XMZJPayApplyTest, QuotedCodeMatchesOnlyItself) {
    auto m = New();
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet(xc_MstrCode)->SetValueText("HT'02"));
    EXPECT_EQ(H(*m, "MstrID").AsInteger(), 20);
    EXPECT_EQ(H(*m, "ApplyMoney").AsFloat(), 500);
    auto other = New();
    ASSERT_TRUE(other->GetMasterCtrlColumnSets().FindColumnSet(xc_MstrCode)->SetValueText("HT' or '1'='1"));
    EXPECT_EQ(H(*other, "MstrID").AsInteger(), 0);
}

// The prepayment application takes what the contract's prepayment has not yet been asked for.
TEST_F(XMZJPayApplyTest, PrepaymentTakesTheUnaskedPrepayment) {
    Other(1, 0, 30, 0, true);
    auto m = New<TK8XMZJPrePayApplyModel>();
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet(xc_MstrCode)->SetValueText("HT01"));
    EXPECT_EQ(x.Fetches[0], " and PreUnPayMoney > 0 and MstrCode = 'HT01'  and (not (MstrID in (select PactID  from "
                            "JJ_PactAudit_H where ConfirmFlag=0)))|");
    EXPECT_EQ(H(*m, "ApplyMoney").AsFloat(), 70);
    EXPECT_EQ(H(*m, "ItemID").AsInteger(), 0);
}

// Typing the term code: the term's unpaid amount, or its amount less what
// the other applications asked of it.
TEST_F(XMZJPayApplyTest, TypedTermSetsTheAmount) {
    auto m = New();
    H(*m, "MstrID").SetAsInteger(10);
    H(*m, "ItemID").SetAsInteger(101);
    x.Sql("update JJ_ContractRoll_I set UnPayMoney = 250 where ItemID = 101");
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet(xc_ItemCode)->SetValueText("T1"));
    EXPECT_EQ(H(*m, "ApplyMoney").AsFloat(), 250);
    Other(1, 101, 100);
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet(xc_ItemCode)->SetValueText("T1 "));
    EXPECT_EQ(H(*m, "ApplyMoney").AsFloat(), 200);
    EXPECT_EQ(H(*m, "PactPaidMoney").AsFloat(), 200);
}

// The contract paid after this application and the cash actually asked for
// follow the amounts as the person edits them, and as they are saved.
TEST_F(XMZJPayApplyTest, EditedAmountsCarryIntoThePaidAfterAndTheCashAsked) {
    auto m = New();
    auto& head = m->GetMasterCtrlColumnSets();
    ASSERT_TRUE(head.FindColumnSet(xc_MstrCode)->SetValueText("HT01"));
    const double paidBefore = H(*m, "PactPayMoney").AsFloat();
    ASSERT_EQ(H(*m, "ApplyMoney").AsFloat(), 300);
    ASSERT_TRUE(head.FindColumnSet("ApplyMoney")->SetValueText("250"));
    EXPECT_EQ(H(*m, "PactPaidMoney").AsFloat(), paidBefore + 250);
    EXPECT_EQ(H(*m, "ApplyActMoney").AsFloat(), 250 - H(*m, "OffsetMoney").AsFloat() - H(*m, "OffRepMoney").AsFloat());
    ASSERT_TRUE(head.FindColumnSet("OffsetMoney")->SetValueText("50"));
    EXPECT_EQ(H(*m, "ApplyActMoney").AsFloat(), 200 - H(*m, "OffRepMoney").AsFloat());

    // An amount put in without the field's event is carried when saved.
    H(*m, "ApplyMoney").SetAsFloat(260);
    ASSERT_TRUE(m->SaveBill());
    const int32_t id = H(*m, "RwID").AsInteger();
    EXPECT_EQ(x.Value(fmt::format("select PactPaidMoney from JJ_PayApply_H where RwID = {}", id)), paidBefore + 260);
    EXPECT_EQ(x.Value(fmt::format("select ApplyActMoney from JJ_PayApply_H where RwID = {}", id)),
              210 - H(*m, "OffRepMoney").AsFloat());
}

// The amount checks in order, with equality passing and the smallest excess failing.
TEST_F(XMZJPayApplyTest, AmountChecks) {
    struct Case {
        const char* Name;
        int32_t Item;
        double Apply, Offset, OffRep;
        std::function<void()> Setup;
        const char* Message;  // "" = passes
    };
    auto others600 = [this] { Other(1, 102, 600); };
    auto term100 = [this] { Other(1, 101, 100); };
    auto advances = [this] {
        x.Sql("insert into JJ_RepPayRoll (RwID, ProjID, UnitID, OrgID, TotalMoney) values (1, 1, 7, 1, 50)");
        Other(1, 0, 0, 0, false, 20);
    };
    auto paid = [this] { x.Sql("update JJ_ContractRoll_H set UnPayMoney = 500 where MstrID = 10"); };
    const Case cases[] = {
        {"contract total", 0, 400, 0, 0, others600, ""},
        {"contract total", 0, 400.01, 0, 0, others600, "当前单据请款金额超出了合同未请金额，请确认！"},
        {"contract unpaid", 0, 500, 0, 0, paid, ""},
        {"contract unpaid", 0, 500.01, 0, 0, paid, "当前单据请款金额超出了合同未付金额，请确认！"},
        {"prepayment", 0, 10, 80, 0, [] {}, ""},
        {"prepayment", 0, 10, 80.01, 0, [] {}, "当前单据应扣预付款金额超出了合同已付预付款，请确认！"},
        {"term unpaid", 101, 300, 0, 0, [] {}, ""},
        {"term unpaid", 101, 300.01, 0, 0, [] {}, "当前单据请款金额超出了条款未付金额，请确认！"},
        {"term asked", 101, 200, 0, 0, term100, ""},
        {"term asked", 101, 200.01, 0, 0, term100, "当前单据请款金额超出了条款未请金额，请确认！"},
        {"advances", 0, 10, 0, 30, advances, ""},
        {"advances", 0, 10, 0, 30.01, advances, "当前单据应扣垫付款金额超出已付的垫付款金额，请确认！"},
        {"no advances paid", 0, 10, 0, 0.01, [] {}, "当前单据应扣垫付款金额超出已付的垫付款金额，请确认！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.Name, c.Apply));
        x.Sql("delete from JJ_PayApply_H");
        x.Sql("delete from JJ_RepPayRoll");
        x.Sql("update JJ_ContractRoll_H set UnPayMoney = 1000 where MstrID = 10");
        c.Setup();
        auto m = New();
        H(*m, "MstrID").SetAsInteger(10);
        H(*m, "ProjID").SetAsInteger(1);
        H(*m, "UnitID").SetAsInteger(7);
        H(*m, "ItemID").SetAsInteger(c.Item);
        H(*m, "ApplyMoney").SetAsFloat(c.Apply);
        H(*m, "OffsetMoney").SetAsFloat(c.Offset);
        H(*m, "OffRepMoney").SetAsFloat(c.OffRep);
        if (*c.Message) x.f.session.User().ExpectHint(c.Message);
        EXPECT_EQ(m->CheckApplyMoneyOver(), !*c.Message);
        x.f.session.User().Verify();
    }
}

// Prepayment: 50 against 100 with 60 asked fails; 40 passes; beyond the unpaid prepayment fails first.
TEST_F(XMZJPayApplyTest, PrepaymentChecks) {
    x.Sql("update JJ_ContractRoll_H set PreUnPayMoney = 100 where MstrID = 10");
    Other(1, 0, 60, 0, true);
    struct Case { double Apply; const char* Message; };
    const Case cases[] = {{40, ""},
                          {50, "当前单据申请预付款金额超出了合同未请预付款，请确认！"},
                          {100.01, "当前单据申请预付款金额超出了合同未付预付款，请确认！"}};
    for (const Case& c : cases) {
        auto m = New<TK8XMZJPrePayApplyModel>();
        H(*m, "MstrID").SetAsInteger(10);
        H(*m, "ApplyMoney").SetAsFloat(c.Apply);
        if (*c.Message) x.f.session.User().ExpectHint(c.Message);
        EXPECT_EQ(m->CheckApplyMoneyOver(), !*c.Message) << c.Apply;
        x.f.session.User().Verify();
    }
}

// Saving: an application without a term is refused, a prepayment needs
// none; the unpaid amounts are recomputed whatever the checks answer, and
// a prepayment application is marked as one.
TEST_F(XMZJPayApplyTest, SavingRecomputesTheUnpaidAmounts) {
    auto m = New();
    H(*m, "MstrID").SetAsInteger(10);
    H(*m, "ApplyMoney").SetAsFloat(100);
    H(*m, "PayMoney").SetAsFloat(30);
    H(*m, "OffsetMoney").SetAsFloat(20);
    H(*m, "OffsetPay").SetAsFloat(5);
    H(*m, "OffRepMoney").SetAsFloat(0);
    x.f.session.User().ExpectHint("该合同不存在所录入的合同条款，请确认！");
    EXPECT_FALSE(m->SaveBill());
    EXPECT_EQ(H(*m, "UnPayMoney").AsFloat(), 70);
    EXPECT_EQ(H(*m, "OffsetUnPay").AsFloat(), 15);
    H(*m, "ItemID").SetAsInteger(101);
    ASSERT_TRUE(m->SaveBill());
    const int32_t id = H(*m, "RwID").AsInteger();
    EXPECT_EQ(x.Value(fmt::format("select UnPayMoney from JJ_PayApply_H where RwID = {}", id)), 70);

    // Re-saving leaves the application's own amounts out of every sum.
    ASSERT_TRUE(m->ModBill());
    H(*m, "ApplyMoney").SetAsFloat(300);
    EXPECT_TRUE(m->SaveBill());

    auto pre = New<TK8XMZJPrePayApplyModel>();
    H(*pre, "MstrID").SetAsInteger(10);
    H(*pre, "ApplyMoney").SetAsFloat(20.01);
    x.f.session.User().ExpectHint("当前单据申请预付款金额超出了合同未付预付款，请确认！");
    EXPECT_FALSE(pre->SaveBill());
    EXPECT_TRUE(H(*pre, "IsPrePay").AsBoolean());
    H(*pre, "ApplyMoney").SetAsFloat(20);
    EXPECT_TRUE(pre->SaveBill());
    x.f.session.User().Verify();
}

// The unpaid amounts are exact cents, so that paying them later is within them.
TEST_F(XMZJPayApplyTest, UnpaidAmountsAreExactCents) {
    auto m = New();
    H(*m, "MstrID").SetAsInteger(10);
    H(*m, "ApplyMoney").SetAsFloat(100.3);
    H(*m, "PayMoney").SetAsFloat(100);
    H(*m, "OffsetMoney").SetAsFloat(0.3);
    H(*m, "OffsetPay").SetAsFloat(0.1);
    x.f.session.User().ExpectHint("该合同不存在所录入的合同条款，请确认！");
    EXPECT_FALSE(m->SaveBill());
    x.f.session.User().Verify();
    EXPECT_EQ(H(*m, "UnPayMoney").AsFloat(), 0.3);
    EXPECT_EQ(H(*m, "OffsetUnPay").AsFloat(), 0.2);
}

// An application drawn on by a payment cannot be unconfirmed.
TEST_F(XMZJPayApplyTest, UnconfirmRefusedOncePaid) {
    auto m = New();
    H(*m, "RwID").SetAsInteger(5);
    EXPECT_TRUE(m->CanUnVlidtd());
    x.Sql("insert into JJ_Pay_H (RwID, PayApplyID, PayMoney) values (1, 5, 10)");
    x.f.session.User().ExpectHint("当前单据已经被付款单据引用不能反确认！");
    EXPECT_FALSE(m->CanUnVlidtd());
    x.f.session.User().Verify();
}

// An amount text that is no number is refused by the column and the bill keeps its value.
TEST_F(XMZJPayApplyTest, AmountTextThatIsNoNumber) {
    auto m = New();
    H(*m, "ApplyMoney").SetAsFloat(12.5);
    auto* cs = m->GetMasterCtrlColumnSets().FindColumnSet(57);
    ASSERT_NE(cs, nullptr);
    bool took = true;
    try {
        took = cs->SetValueText("十二");
    } catch (const std::exception&) {
        took = false;
    }
    EXPECT_FALSE(took);
    EXPECT_EQ(H(*m, "ApplyMoney").AsFloat(), 12.5);
}

}  // namespace test_XMZJPayApply
