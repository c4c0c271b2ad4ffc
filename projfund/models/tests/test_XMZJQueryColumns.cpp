// The registered project-funds tables carry the columns the project queries
// read: the plan line's amount and new budget subject, the plan's
// adjustment flag, the project's budget subject, a code table's level and a
// payment's ticket number and type; the disbursement takes the plan line's
// amount from the column the queries read.

#include <gtest/gtest.h>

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

}  // namespace test_XMZJQueryColumns
