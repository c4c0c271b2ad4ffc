// The registered project-funds tables carry the columns the project queries
// read: the plan line's amount and new budget subject, the plan's
// adjustment flag, the project's budget subject, a code table's level and a
// payment's ticket number and type, the attribute code tables and a money
// source's level; the statements of the construction details and of the
// investment plans, and the leaf money sources of the plans by money
// source, run over the registered tables alone.

#include <gtest/gtest.h>

#include <algorithm>

#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "XMZJBillFixture.h"

namespace test_XMZJQueryColumns {

using projfund_models::testkit::TXMZJBillFixture;

TEST(XMZJQueryColumns, RegisteredTablesCarryWhatTheQueriesRead) {
    TXMZJBillFixture x;
    x.Sql("insert into JC_ProjWay (RwID, StdCode, StdName, Level) values (1, 'W1', '交通', -1)");
    x.Sql("insert into JC_BudgetKM (RwID, StdCode, StdName, Level) values (7, 'K7', '基建支出', -1)");
    x.Sql("update JC_Project set ProjWayID = 1, KMID = 7 where RwID = 1");
    x.Sql("insert into JJ_TgtProjIvstPlan_H (RwID, Year, AdjustFlag) values (1, 2026, 1)");
    x.Sql("insert into JJ_TgtProjIvstPlan_I (RwID, MstrID, ProjID, Money, APRTMoney, NewBudKMID) values (1, 1, 1, 70, 20, 3)");
    x.Sql("insert into JJ_Pay_H (RwID, SGCode, BillTypeID) values (1, 'PJ-1', 2)");
    EXPECT_EQ(x.Value("select I.Money - I.APRTMoney + I.NewBudKMID + H.AdjustFlag from JJ_TgtProjIvstPlan_H H"
                      " inner join JJ_TgtProjIvstPlan_I I on H.RwID = I.MstrID"),
              54);
    EXPECT_EQ(x.Value("select W.Level + KM.Level from JC_Project P inner join JC_ProjWay W on P.ProjWayID = W.RwID"
                      " inner join JC_BudgetKM KM on P.KMID = KM.RwID where P.RwID = 1"),
              -2);
    EXPECT_EQ(x.Value("select BillTypeID from JJ_Pay_H where SGCode = 'PJ-1'"), 2);
}

TEST(XMZJQueryColumns, ProjectQueriesRunOverTheRegisteredTables) {
    TXMZJBillFixture x;
    x.Sql("insert into JC_ProjectType (RwID, StdCode, StdName, Level) values (2, 'L2', '新建', -1)");
    x.Sql("insert into JC_ProjWay (RwID, StdCode, StdName, Level) values (1, 'W1', '交通', -1)");
    x.Sql("update JC_Project set ProjTypeID = 2, ProjWayID = 1 where RwID = 1");
    x.Sql("insert into JJ_TgtProjIvstPlan_H (RwID, Year, OrgID, MoneySrcID) values (1, 2026, 1, 2)");
    x.Sql("insert into JJ_TgtProjIvstPlan_I (RwID, MstrID, ProjID, Money, APRTMoney, UnAPRTMoney) values (1, 1, 1, 70, 20, 50)");
    projfund_client::TQalysZJGCDetail details;
    details.SetUIContext(&x.Ctx());
    details.Data.XMLXCode = "L2";
    auto rs = x.Ctx().OpenRecordSet(details.BuildSQL());
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->FieldByName("ProjTypeName").AsString(), "新建");
    projfund_client::TQalysIvstPlan plans;
    plans.SetUIContext(&x.Ctx());
    plans.Data.StrYear = plans.Data.TilYear = 2026;
    rs = x.Ctx().OpenRecordSet(plans.BuildSQL());
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->FieldByName("ProjWayName").AsString(), "交通");
    EXPECT_EQ(rs->FieldByName("Money").AsFloat(), 70);
    // The plans by money source take the leaf money sources (a negative level).
    x.Sql("insert into JC_FinacSrc (RwID, StdCode, StdName, Level) values (21, '91', '上级', 1), (22, '9101', '中央', -2)");
    projfund_client::TQalysGXIvst bySource;
    bySource.SetUIContext(&x.Ctx());
    std::vector<std::string> leaves;
    for (int i = 0; i < bySource.SRCItemCount(); ++i) leaves.push_back(bySource.GetSRCItems(i).Data.StdCode);
    EXPECT_NE(std::find(leaves.begin(), leaves.end(), "9101"), leaves.end());
    EXPECT_EQ(std::find(leaves.begin(), leaves.end(), "91"), leaves.end());
}

}  // namespace test_XMZJQueryColumns
