// Contract reviews and progress-payment approvals: the contract found by a
// fragment of its code, its terms as rows (paid terms with their amount
// approved, no terms leaving the rows), and the project's planned and
// already requested money of an approval.

#include <gtest/gtest.h>

#include "K8_Util_XMZJModel_Bills.h"
#include "XMZJBillFixture.h"

namespace test_XMZJReview {

using namespace projfund_models;
using projfund_models::testkit::TXMZJBillFixture;

constexpr auto H = &TXMZJBillFixture::Head;

std::vector<std::string> Rows(TXMZJBusinessModel& m) {
    std::vector<std::string> out;
    for (int i = 0; i < m.BillDataObj().DetailCount(); ++i) {
        auto& r = m.BillDataObj().DetailItem(i);
        out.push_back(fmt::format("{} {} {} {}", r.FieldByName("ItemCode").AsString(), r.FieldByName("ItemMoney").AsFloat(),
                                  r.FieldByName("UnPayMoney").AsFloat(), r.FieldByName("AuditMoney").AsFloat()));
    }
    return out;
}

TEST(XMZJReview, ContractReviewTakesTheContractAndItsTerms) {
    TXMZJBillFixture x;
    x.Sql("update JJ_ContractRoll_I set PayMoney = 300, UnPayMoney = 0 where ItemID = 101");
    auto m = x.Open<TXMZJPactAuditModel>();
    ASSERT_TRUE(m->AddBill());
    ASSERT_TRUE(m->InsertItem(0, -1));  // a blank row goes
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet(32)->SetValueText("T0"));
    EXPECT_EQ(x.Fetches[0], " and TotalMoney > 0  and MstrCode like '%T0%' |");
    EXPECT_EQ(H(*m, "PactID").AsInteger(), 10);
    EXPECT_EQ(H(*m, "PactName").AsString(), "主楼合同");
    EXPECT_EQ(H(*m, "RepMoney").AsFloat(), 1000);
    EXPECT_EQ(H(*m, "ReduceMoney").AsFloat(), 1000);
    EXPECT_EQ(Rows(*m), (std::vector<std::string>{"T1 300 0 300", "T2 700 700 0"}));

    // A contract without terms changes the head and leaves the rows.
    x.Sql("insert into JJ_ContractRoll_H (RwID, MstrID, MstrCode, MstrName, TotalMoney) values (3, 30, 'HT03', '配套合同', 50)");
    H(*m, "PactName").SetAsString("");
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet(32)->SetValueText("HT03"));
    EXPECT_EQ(H(*m, "PactID").AsInteger(), 30);
    EXPECT_EQ(Rows(*m), (std::vector<std::string>{"T1 300 0 300", "T2 700 700 0"}));
}

// Payment terms of contracts: HT01 with three terms (the first paid in full
// on the contract, the third settled in the payment roll), HT'02 already
// reviewed, HT03 with two terms on two projects.
void PactRolls(TXMZJBillFixture& x) {
    x.Sql("insert into JJ_PactRoll (RwID, PactID, PactCode, PactName, ProjectID, ProjectCode, ProjectName, CstUnitID,"
          " CstUnitCode, CstUnitName, FKLXID, FKLXCode, FKLXName, Money, PayMoney, UnPayMoney, TotalMoney, AuditMoney)"
          " values (1, 10, 'HT01', '主楼合同', 1, '01', '主楼工程', 7, 'U7', '乙方一', 1, 'K1', '首付', 300, 300, 0, 1000, 0),"
          " (2, 10, 'HT01', '主楼合同', 1, '01', '主楼工程', 7, 'U7', '乙方一', 2, 'K2', '进度款', 400, 100, 300, 1000, 0),"
          " (3, 10, 'HT01', '主楼合同', 1, '01', '主楼工程', 7, 'U7', '乙方一', 3, 'K3', '尾款', 300, 0, 300, 1000, 0),"
          " (4, 20, 'HT''02', '附属合同', 3, '02', '附属工程', 8, 'U8', '乙方二', 1, 'K1', '全款', 500, 0, 500, 500, 480),"
          " (5, 30, 'HT03', '配套合同', 1, '01', '主楼工程', 7, 'U7', '乙方一', 1, 'K1', '首付', 90, 40, 50, 200, 0),"
          " (6, 30, 'HT03', '配套合同', 3, '02', '附属工程', 8, 'U8', '乙方二', 2, 'K2', '尾款', 110, 60, 50, 200, 0)");
    x.Sql("insert into JJ_PayRoll (RwID, ProjectID, PactID, PayID, Money, PayMoney, UnPayMoney) values"
          " (1, 1, 10, 3, 300, 300, 0), (2, 1, 10, 2, 400, 0, 400)");
}

TEST(XMZJReview, ContractReviewTakesPaymentTerms) {
    TXMZJBillFixture x;
    PactRolls(x);
    auto m = x.Open<TXMZJPactAuditModel>();
    ASSERT_TRUE(m->AddBill());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m->InsertItem(0, -1));  // blank rows go
    H(*m, "PactCode").SetAsString("HT0");
    H(*m, "PactName").SetAsString("主楼");
    m->XMZJSelectPactRoll(false, "");
    EXPECT_EQ(x.Fetches.back(), " and AuditMoney <= 0 and PactCode like 'HT0%'  and PactName like '%主楼%' ");
    EXPECT_FALSE(x.Grouped.back().Foldable);
    EXPECT_EQ(H(*m, "PactID").AsInteger(), 10);
    EXPECT_EQ(H(*m, "PactName").AsString(), "主楼合同");
    EXPECT_EQ(H(*m, "RepMoney").AsFloat(), 1000);
    EXPECT_EQ(H(*m, "AuditMoney").AsFloat(), 1000);
    EXPECT_EQ(H(*m, "ReduceMoney").AsFloat(), 0);
    // The third term is settled in the payment roll; the first, paid in full, is approved at its amount.
    EXPECT_EQ(Rows(*m), (std::vector<std::string>{"K1 300 0 300", "K2 400 300 0"}));
    EXPECT_EQ(m->BillDataObj().DetailItem(1).FieldByName("PayMoney").AsFloat(), 100);

    // Nothing found: the bill stays as it was.
    H(*m, "PactName").SetAsString("");
    H(*m, "PactCode").SetAsString("ZZ");
    m->XMZJSelectPactRoll(false, "");
    EXPECT_EQ(H(*m, "PactID").AsInteger(), 10);
    EXPECT_EQ(Rows(*m).size(), 2u);

    // A quote in the typed code stays literal and matches only itself (HT'02 is reviewed already).
    H(*m, "PactCode").SetAsString("HT'");
    m->XMZJSelectPactRoll(false, "");
    EXPECT_EQ(x.Fetches.back(), " and AuditMoney <= 0 and PactCode like 'HT''%' ");
    EXPECT_EQ(H(*m, "PactID").AsInteger(), 10);

    // A payment roll that cannot be read lets every term in.
    x.Sql("drop table JJ_PayRoll");
    H(*m, "PactCode").SetAsString("HT01");
    m->XMZJSelectPactRoll(false, "");
    EXPECT_EQ(Rows(*m), (std::vector<std::string>{"K1 300 0 300", "K2 400 300 0", "K3 300 300 0"}));
}

// The variant: the terms of the typed contract fetched silently; the request
// sums the chosen terms, the references are the last term's.
TEST(XMZJReview, ApprovalVariantFromContractTerms) {
    TXMZJBillFixture x;
    PactRolls(x);
    auto m = x.Open<TXMZJPayAuditYXRModel>();
    ASSERT_TRUE(m->AddBill());
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet(61)->SetValueText("HT03"));
    EXPECT_EQ(x.Fetches.back(), " and PactCode='HT03'");
    EXPECT_TRUE(x.Grouped.back().Silent);
    EXPECT_EQ(H(*m, "CurMoney").AsFloat(), 100);
    EXPECT_EQ(H(*m, "AddMoney").AsFloat(), 100);
    EXPECT_EQ(H(*m, "PactMoney").AsFloat(), 200);
    EXPECT_EQ(H(*m, "PactID").AsInteger(), 30);
    EXPECT_EQ(H(*m, "ProjectName").AsString(), "附属工程");
    EXPECT_EQ(H(*m, "CstUnitID").AsInteger(), 8);
    EXPECT_EQ(H(*m, "CstUnitCode").AsString(), "U8");

    // The quoted code matches only itself; nothing found changes nothing.
    H(*m, "PactCode").SetAsString("HT'02");
    m->XMZJSelectPactRoll(false, "");
    EXPECT_EQ(x.Fetches.back(), " and PactCode='HT''02'");
    EXPECT_EQ(H(*m, "PactID").AsInteger(), 20);
    EXPECT_EQ(H(*m, "PactMoney").AsFloat(), 500);
    EXPECT_EQ(H(*m, "CurMoney").AsFloat(), 0);
    H(*m, "PactCode").SetAsString("QQ");
    m->XMZJSelectPactRoll(false, "");
    EXPECT_EQ(H(*m, "PactID").AsInteger(), 20);
    // With the dialog, codes that start with the text.
    projfund_jobs::TXMZJPactRollFilter pick;
    bool cont = true;
    m->DoPactRollSelecting(pick, cont);
    EXPECT_EQ(pick.Data.Condition, " and PactCode like 'QQ%'");
}

// Estimate 1000, other approvals 300: the approval shows both, itself not counted.
TEST(XMZJReview, ApprovalShowsPlannedAndRequestedMoney) {
    TXMZJBillFixture x;
    x.Sql("insert into JJ_ProjPlan_H (RwID, ProjectID, TotalMoney) values (1, 1, 1000)");
    x.Sql("insert into JJ_PayAudit_H (RwID, ProjectID, CurMoney) values (1, 1, 100), (2, 1, 200), (3, 3, 999)");
    auto m = x.Open<TXMZJPayAuditModel>();
    ASSERT_TRUE(m->FindBill(2));
    ASSERT_TRUE(m->ModBill());
    H(*m, "ProjectID").SetAsInteger(1);
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet(40)->SetValueText("01"));
    EXPECT_EQ(H(*m, "PlanMoney").AsFloat(), 1000);
    EXPECT_EQ(H(*m, "PreReqMoney").AsFloat(), 100);
    auto added = x.Open<TXMZJPayAuditModel>();
    ASSERT_TRUE(added->AddBill());
    H(*added, "ProjectID").SetAsInteger(1);
    ASSERT_TRUE(added->GetMasterCtrlColumnSets().FindColumnSet(40)->SetValueText("01"));
    EXPECT_EQ(H(*added, "PreReqMoney").AsFloat(), 300);

    // The variant does not fill them.
    auto variant = x.Open<TXMZJPayAuditYXRModel>();
    ASSERT_TRUE(variant->AddBill());
    H(*variant, "ProjectID").SetAsInteger(1);
    ASSERT_TRUE(variant->GetMasterCtrlColumnSets().FindColumnSet(40)->SetValueText("01"));
    EXPECT_EQ(H(*variant, "PlanMoney").AsFloat(), 0);
}

// The project review offers projects taking part in reviews, and target projects in use that take part.
TEST(XMZJReviewLookups, ProjectAndTargetProjectFilters) {
    TXMZJBillFixture x;
    auto m = x.Added<TXMZJProjAuditModel>();
    auto& h = m->GetMasterCtrlColumnSets();
    bool accept = true;
    auto project = platform::TableLabelByID(projfund_jobs::tbl_JC_Project).CreateEmptyCacheItem();
    platform::TBaseDataVisualAtom projects(projfund_jobs::tbl_JC_Project);
    m->CCSBeforeQueryRefData(h.TableID(), *h.FindColumnSet(int16_t(34)), projects, accept);
    EXPECT_FALSE(projects.AcceptRow(*project));
    project->FieldByName("IsAudit").SetAsBoolean(true);
    EXPECT_TRUE(projects.AcceptRow(*project));

    struct Case { bool Used, Review, Offered; };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    platform::TBaseDataVisualAtom targets(tbl_JC_TargetProj);
    m->CCSBeforeQueryRefData(h.TableID(), *h.FindColumnSet(int16_t(65)), targets, accept);
    for (const Case& c : cases) {
        auto target = platform::TableLabelByID(tbl_JC_TargetProj).CreateEmptyCacheItem();
        target->FieldByName("IsUsed").SetAsBoolean(c.Used);
        target->FieldByName("IsAudit").SetAsBoolean(c.Review);
        EXPECT_EQ(targets.AcceptRow(*target), c.Offered) << c.Used << c.Review;
    }
    platform::TBaseDataVisualAtom other(projfund_jobs::tbl_JC_Project);  // other lookups stay unfiltered
    m->CCSBeforeQueryRefData(h.TableID(), *h.FindColumnSet(int16_t(35)), other, accept);
    EXPECT_FALSE(other.HasUserDynamicFilter());
}

}  // namespace test_XMZJReview
