// Budget targets and target-project investment plans: the detail rows from
// the target-project tree (the chosen project excluded, a leaf giving
// itself, blank rows dropped), the issued target's unconfirm check, and the
// superior document number of the investment plan.

#include <gtest/gtest.h>

#include "K8_Util_XMZJModel_Bills.h"
#include "K8_Util_XMZJModel_NewBills.h"
#include "XMZJBillFixture.h"

namespace test_XMZJTarget {

using namespace projfund_models;
using projfund_models::testkit::TXMZJBillFixture;

constexpr auto H = &TXMZJBillFixture::Head;

class XMZJTargetTest : public ::testing::Test {
protected:
    XMZJTargetTest() {
        x.Sql("insert into JC_FuncKM (RwID, StdCode, StdName) values (1, '201', '一般公共服务')");
        x.Sql("insert into JC_BudgetKM (RwID, StdCode, StdName) values (1, 'K1', '基本建设支出')");
        x.Sql("insert into JC_BuildArea (RwID, StdCode, StdName) values (1, 'D1', '东区')");
        x.Sql("insert into JC_TargetProj (RwID, StdCode, StdName, KMID, KMName, FuncKMID, FuncKMCode, FuncKMName, AreaID,"
              " AreaCode, AreaName, IsDirect) values (1, '01', '城建', 1, '基本建设支出', 0, '', '', 0, '', '', 1),"
              " (2, '0101', '道路', 1, '基本建设支出', 1, '201', '一般公共服务', 0, '', '', 1),"
              " (3, '0102', '桥梁', 0, '', 0, '', '', 1, 'D1', '东区', 0), (4, '02', '水利', 0, '', 0, '', '', 0, '', '', 1)");
    }
    std::unique_ptr<TXMZJProjTgtModel> NewTarget(int32_t project, const char* code, int blankRows) {
        auto m = x.Open<TXMZJProjTgtModel>();
        EXPECT_TRUE(m->AddBill());
        for (int i = 0; i < blankRows; ++i) EXPECT_TRUE(m->InsertItem(0, -1));
        H(*m, "TgtProjID").SetAsInteger(project);
        H(*m, "TgtProjCode").SetAsString(code);
        return m;
    }
    static std::vector<std::string> Rows(TXMZJBusinessModel& m) {
        std::vector<std::string> out;
        for (int i = 0; i < m.BillDataObj().DetailCount(); ++i) {
            auto& r = m.BillDataObj().DetailItem(i);
            out.push_back(fmt::format("{} {} {} {} {} {}", r.FieldByName("ITgtProjID").AsInteger(),
                                      r.FieldByName("ITgtProjCode").AsString(), r.FieldByName("ITgtProjName").AsString(),
                                      r.FieldByName("KMName").AsString(), r.FieldByName("FuncKMName").AsString(),
                                      r.FieldByName("AreaCode").AsString()));
        }
        return out;
    }

    TXMZJBillFixture x;
};

// 01 gives its two sub-projects, not itself; blank rows before leave none.
TEST_F(XMZJTargetTest, TreeFillsTheRows) {
    auto m = NewTarget(1, "01", 3);
    m->FetchMXTgtProject();
    EXPECT_EQ(Rows(*m), (std::vector<std::string>{"2 0101 道路 基本建设支出 一般公共服务 ", "3 0102 桥梁   D1"}));
    // The leaf 0101 gives itself, from the master data.
    H(*m, "TgtProjID").SetAsInteger(2);
    H(*m, "TgtProjCode").SetAsString("0101");
    m->FetchMXTgtProject();
    EXPECT_EQ(Rows(*m), (std::vector<std::string>{"2 0101 道路 基本建设支出 一般公共服务 "}));
    // A code with a quote finds nothing and matches no other project.
    H(*m, "TgtProjID").SetAsInteger(0);
    H(*m, "TgtProjCode").SetAsString("0' or '1'='1");
    m->FetchMXTgtProject();
    EXPECT_EQ(Rows(*m), (std::vector<std::string>{"0     "}));
}

// An issued target is not unconfirmed while a disbursement row draws on one of its rows.
TEST_F(XMZJTargetTest, IssuedTargetUnconfirm) {
    auto m = x.Open<TXMZJProjTgtDownModel>();
    ASSERT_TRUE(m->AddBill());
    ASSERT_TRUE(m->InsertItem(0, -1));
    m->GetDetailCtrlColumnSets().FieldByName("Money").SetAsFloat(10);
    ASSERT_TRUE(m->SaveBill());
    const int32_t head = H(*m, "RwID").AsInteger();
    const int32_t row = int32_t(x.f.Count(fmt::format("select RwID from JJ_ProjTgt_I where MstrID = {}", head)));
    // A disbursement row naming the head's own identifier is no reference.
    x.Sql(fmt::format("insert into JJ_ProjBdgtPay_I (RwID, MstrID, IvstPlanID) values (1, 1, {})", head == row ? -1 : head));
    EXPECT_TRUE(m->CanUnVlidtd());
    x.Sql(fmt::format("insert into JJ_ProjBdgtPay_I (RwID, MstrID, IvstPlanID) values (2, 1, {})", row));
    x.f.session.User().ExpectHint("该单据已被资金拨付引用，不能反确认！");
    EXPECT_FALSE(m->CanUnVlidtd());
    x.f.session.User().Verify();
}

// The investment plan takes the document number of the targets granted below its target project.
TEST_F(XMZJTargetTest, SuperiorDocumentNumber) {
    x.Sql("insert into JJ_ProjTgt_H (RwID, FileCode) values (1, '财建〔2026〕1号')");
    x.Sql("insert into JJ_ProjTgt_I (RwID, MstrID, ITgtProjID) values (1, 1, 2)");
    auto m = x.Open<TK8XMZJTgtProjIvstPlanModel>();
    ASSERT_TRUE(m->AddBill());
    H(*m, "SupFileCode").SetAsString("旧文号");
    H(*m, "TgtProjID").SetAsInteger(4);
    H(*m, "TgtProjCode").SetAsString("02");
    m->FetchSupFileCode();
    EXPECT_EQ(H(*m, "SupFileCode").AsString(), "旧文号");
    H(*m, "TgtProjID").SetAsInteger(1);
    H(*m, "TgtProjCode").SetAsString("01");
    m->FetchSupFileCode();
    EXPECT_EQ(H(*m, "SupFileCode").AsString(), "财建〔2026〕1号");
}

// A target project picked in a row brings its four subject references into that row.
TEST(XMZJTargetPick, TargetProjectInARow) {
    TXMZJBillFixture x;
    auto m = x.Added<TXMZJProjTgtModel>();
    ASSERT_TRUE(m->InsertItem(0, -1));
    auto& d = m->GetDetailCtrlColumnSets();
    auto target = platform::TableLabelByID(tbl_JC_TargetProj).CreateEmptyCacheItem();
    const char* refs[][3] = {{"FuncKMID", "FuncKMCode", "FuncKMName"}, {"EconomicKMID", "EconomicKMCode", "EconomicKMName"},
                             {"WayID", "WayCode", "WayName"}, {"AreaID", "AreaCode", "AreaName"}};
    int id = 1;
    for (const auto& ref : refs) {
        target->FieldByName(ref[0]).SetAsInteger(id++);
        target->FieldByName(ref[1]).SetAsString(std::string("C") + ref[1]);
        target->FieldByName(ref[2]).SetAsString(std::string("N") + ref[2]);
    }
    platform::TBaseDataVisualAtom picked(tbl_JC_TargetProj);
    picked.AddRow(*target);
    m->CCSAfterQueryRefData(d.TableID(), *d.FindColumnSet(int16_t(33)), picked);
    id = 1;
    for (const auto& ref : refs) {
        EXPECT_EQ(d.FieldByName(ref[0]).AsInteger(), id++) << ref[0];
        EXPECT_EQ(d.FieldByName(ref[1]).AsString(), std::string("C") + ref[1]);
        EXPECT_EQ(d.FieldByName(ref[2]).AsString(), std::string("N") + ref[2]);
    }
    platform::TBaseDataVisualAtom nothing(tbl_JC_TargetProj);  // a cancelled pick leaves the row
    d.FieldByName("WayName").SetAsString("x");
    m->CCSAfterQueryRefData(d.TableID(), *d.FindColumnSet(int16_t(33)), nothing);
    EXPECT_EQ(d.FieldByName("WayName").AsString(), "x");
}

}  // namespace test_XMZJTarget
