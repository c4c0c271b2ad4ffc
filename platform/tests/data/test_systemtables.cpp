// The platform tables the fixed-asset client reads, with the statements it
// runs on them.
#include <gtest/gtest.h>

#include "platform/data/tablelabel.h"
#include "platform/sql/sqldb.h"

namespace test_systemtables {

using namespace platform;

namespace {

TEST(SystemTables, ApprovalStandardsQueryRunsOnTheFlowTables) {
    auto db = TSqlDatabase::Open(":memory:");
    db->ExecScript(
        "create table JC_AssetCatalog (RwID INTEGER, StdCode TEXT, StdName TEXT, PrntCode TEXT);"
        "insert into JC_AssetCatalog values (5, '0201', '轿车', '02'), (6, '0202', '客车', '02');"
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, OrgLevelID, DanWFLID) values (1, '001', '本单位', 2, 40);"
        "insert into yvam_cfgflow (cf_guid, cf_level, cf_bstype, cf_Unitvalue) values ('A', 2, 3, 250000), "
        "('B', 2, 3, 90000), ('C', 1, 3, 1);"
        "insert into yvam_cfgflowsort values ('A', 5), ('B', 6), ('C', 5);"
        "insert into yvam_cfgflowtrade values ('A', 40), ('B', 41), ('C', 40);");
    TSqlConnection conn(db);
    const std::string sql =
        " select distinct H.cf_Unitvalue, t_c.RwID, t_c.StdCode, t_c.StdName, t_c.PrntCode from yvam_cfgflow H  left "
        "join yvam_cfgflowsort t_sort on t_sort.cf_guid = H.cf_guid  left join JC_AssetCatalog t_c on t_c.RwID = "
        "t_sort.cfs_sort  where  ( \tH.cf_level = (select max(OrgLevelID) from sys_orgunit where rwid = 1) and   "
        "H.cf_bstype= 3   and   H.cf_guid in (select cf_guid  from yvam_cfgflowtrade where cff_unittrade = (select "
        "max(DanWFLID) from sys_orgunit where rwid = 1))  )";
    for (int type : {stOracle, stSQLServer}) {
        conn.SetSQLType(type);
        auto rs = conn.OpenRecordSet(sql);
        ASSERT_EQ(rs->RecordCount(), 1) << type;
        EXPECT_EQ(rs->FieldByName("StdName").AsString(), "轿车");
        EXPECT_DOUBLE_EQ(rs->FieldByName("cf_Unitvalue").AsFloat(), 250000);
    }
}

TEST(SystemTables, RightsResourcesTableDictionaryAndCatalogueTables) {
    auto db = TSqlDatabase::Open(":memory:");
    TSqlConnection conn(db, stSQLServer);
    conn.ExecuteSQL("insert into Sys_PurFunRes(treecode, resID, resTitle) values('7BT', '12582912', '单据工具栏')");
    conn.ExecuteSQL("insert into Sys_PurFunRes(treecode, resID, resTitle) values('7BT01', '12582913', '卡片工具栏')");
    conn.ExecuteSQL("insert into Sys_PurFunRes(treecode, resID, resTitle) values('7BT0101', '12582914', '新增')");
    EXPECT_EQ(conn.ExecuteSQL("delete from Sys_PurFunRes where treecode like '7BT01%' and treecode <> '7BT01'"), 1);
    EXPECT_EQ(conn.OpenValue("select count(*) from Sys_PurFunRes").AsInteger(), 2);

    conn.ExecuteSQL("insert into jc_tabledict (categoryid, IsAuth) values (3, 1)");
    EXPECT_TRUE(conn.OpenValue("select IsAuth from jc_tabledict where categoryid=3").AsBoolean());
    EXPECT_TRUE(conn.OpenValue("select IsAuth from jc_tabledict where categoryid=4").IsNull());

    conn.ExecuteSQL("insert into Sys_Accounts (RwID) values (1)");
    EXPECT_EQ(conn.ExecuteSQL("update Sys_Accounts set ZtOrgid = 7, ZtUnitName = '本单位'"), 1);

    const TQELDBTableLabel* dept = TableLabelOfID(0x10202);
    const TQELDBTableLabel* accounts = TableLabelOfID(0x10205);
    ASSERT_NE(dept, nullptr);
    ASSERT_NE(accounts, nullptr);
    conn.ExecuteSQL("insert into JC_KM (RwID, StdCode, StdName, KMYT) values (1, '1501', '固定资产', 1867)");
    conn.ExecuteSQL("insert into JC_BM (RwID, StdCode, StdName, OrgGuid) values (1, '01', '办公室', 'G')");
    EXPECT_EQ(conn.OpenValue("select StdName from JC_KM where KMYT = 1867").AsString(), "固定资产");
    EXPECT_EQ(conn.OpenValue("select count(*) from JC_BM order by 1").AsInteger(), 1);
}

}  // namespace

}  // namespace test_systemtables
