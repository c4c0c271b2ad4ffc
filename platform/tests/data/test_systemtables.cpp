// The platform tables the business modules read, with statements they run
// on them.
#include <gtest/gtest.h>

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/local/basedatapicker.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"

namespace test_systemtables {

using namespace platform;

namespace {

// Runs statements of the business modules on in-memory databases and compares the rows with
// results worked out by hand. A newly opened database already holds the platform tables, so the
// tests insert into those and create only tables of their own shape. Statements go through a
// TSqlConnection, whose SQL type is set to the dialect of the text; two of the tests run their
// query under both dialects. The remaining tests hold the table labels against the database
// columns and choose goods through the base-data picker, which takes picks queued beforehand.
TEST(SystemTables, ApprovalStandardsQueryRunsOnTheFlowTables) {
    auto db = TSqlDatabase::Open(":memory:");
    // Only flow A meets every condition. B has the right level 2 but belongs to trade 41, while
    // the unit's DanWFLID is 40; C belongs to trade 40 but has level 1. A's sort 5 then leads to
    // the catalogue row 轿车.
    db->ExecScript(
        "create table JC_AssetCatalog (RwID INTEGER, StdCode TEXT, StdName TEXT, PrntCode TEXT);"
        "insert into JC_AssetCatalog values (5, '0201', '轿车', '02'), (6, '0202', '客车', '02');"
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, OrgLevelID, DanWFLID) values (1, '001', '本单位', 2, 40);"
        "insert into yvam_cfgflow (cf_guid, cf_level, cf_bstype, cf_Unitvalue) values ('A', 2, 3, 250000), "
        "('B', 2, 3, 90000), ('C', 1, 3, 1);"
        "insert into yvam_cfgflowsort values ('A', 5), ('B', 6), ('C', 5);"
        "insert into yvam_cfgflowtrade values ('A', 40), ('B', 41), ('C', 40);");
    TSqlConnection conn(db);
    // The max() in the two subqueries yields a single value even if the unit is missing. It would
    // then be null, and the comparison would match no flow.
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
    // The pattern '7BT01%' also matches '7BT01' itself, so the second condition is what keeps the
    // head of the branch. Only '7BT0101' goes, and two rows remain.
    EXPECT_EQ(conn.ExecuteSQL("delete from Sys_PurFunRes where treecode like '7BT01%' and treecode <> '7BT01'"), 1);
    EXPECT_EQ(conn.OpenValue("select count(*) from Sys_PurFunRes").AsInteger(), 2);

    conn.ExecuteSQL("insert into jc_tabledict (categoryid, IsAuth) values (3, 1)");
    EXPECT_TRUE(conn.OpenValue("select IsAuth from jc_tabledict where categoryid=3").AsBoolean());
    // A query that finds no row gives a null value, which a caller can tell from a stored 0.
    EXPECT_TRUE(conn.OpenValue("select IsAuth from jc_tabledict where categoryid=4").IsNull());

    conn.ExecuteSQL("insert into Sys_Accounts (RwID) values (1)");
    // The update has no where clause, so the affected count of 1 relies on the single account row
    // inserted just before.
    EXPECT_EQ(conn.ExecuteSQL("update Sys_Accounts set ZtOrgid = 7, ZtUnitName = '本单位'"), 1);

    // The labels are fetched by bare table ID and only checked for existence; the statements below
    // name their tables in the SQL text and do not go through them.
    const TQELDBTableLabel* dept = TableLabelOfID(0x10202);
    const TQELDBTableLabel* accounts = TableLabelOfID(0x10205);
    ASSERT_NE(dept, nullptr);
    ASSERT_NE(accounts, nullptr);
    conn.ExecuteSQL("insert into JC_KM (RwID, StdCode, StdName, KMYT) values (1, '1501', '固定资产', 1867)");
    conn.ExecuteSQL("insert into JC_BM (RwID, StdCode, StdName, OrgGuid) values (1, '01', '办公室', 'G')");
    EXPECT_EQ(conn.OpenValue("select StdName from JC_KM where KMYT = 1867").AsString(), "固定资产");
    // A count returns one row, so there is nothing to sort; what matters is that the statement
    // with its order by is accepted.
    EXPECT_EQ(conn.OpenValue("select count(*) from JC_BM order by 1").AsInteger(), 1);
}

// Every shared base-data table has its label, its row class and its columns
// in the database; the stock balance is a working table.
TEST(SystemTables, SharedBaseDataTablesOnAFreshDatabase) {
    auto db = TSqlDatabase::Open(":memory:");
    // A new shared table needs a line here. Columns lists only what the table has beyond the five
    // code columns, which are added for every case in the loop.
    struct Case {
        uint32_t ID;
        const char* Name;
        const char* Caption;
        std::vector<const char*> Columns;  // beyond the code columns
    };
    const std::vector<Case> cases = {
        {tbl_Project, "JC_XM", "项目", {}},
        {tbl_SettleMode, "JC_JSFS", "结算方式", {"IsDefault"}},
        {tbl_Dept, "JC_BM", "部门", {"OrgGuid", "OrgParent"}},
        {tbl_Staff, "JC_ZY", "职员", {"BMID", "FrgnPrntCode", "DutyID"}},
        {tbl_Account, "JC_KM", "会计科目", {"KMYT"}},
        {tbl_Customer, "JC_KH", "客户", {"CreditLimit", "CreditDays"}},
        {tbl_MeasureUnit, "JC_JLDW", "计量单位", {}},
        {tbl_Goods, "JC_WP", "物品",
         {"JLDWID", "WPMode", "BZDW1ID", "BZDW1Rate", "BZDW2ID", "BZDW2Rate", "BZDW3ID", "BZDW3Rate", "HasBZQ",
          "BZQDays", "WPKind", "IsBatch", "IsSelectable", "StoreID", "ABCClass", "IsStock", "MaxQty", "MinQty",
          "SafeQty", "CanOverRcv", "OverRcvIsRate", "OverRcvQty"}},
        {tbl_Supplier, "JC_GYS", "供应商", {"PhoneNo", "ConTractMan", "DiscountRate", "ZQUnit", "ZQTime"}},
        {tbl_Store, "jxc_Store", "仓库", {"BMID", "StoreKind"}},
        {tbl_DiscountMode, "jc_ZkMode", "折扣方式", {}},
    };
    std::vector<uint32_t> rowClasses;
    for (const Case& c : cases) {
        const TQELDBTableLabel* label = TableLabelOfID(c.ID);
        // A missing label ends the whole test, since the lines below dereference it; a missing
        // column is only reported, and the loop goes on.
        ASSERT_NE(label, nullptr) << c.Name;
        // Lookup by ID and by name must give the same label object, not two equal ones.
        EXPECT_EQ(label, TableLabelOfName(c.Name));
        EXPECT_EQ(std::string(label->TableName()), c.Name);
        EXPECT_EQ(std::string(label->Caption()), c.Caption);
        EXPECT_EQ(label->ServiceID(), PlatformBaseDataServiceID) << c.Name;
        // The class ID of an empty row is collected per table, so that the check after the loop
        // can compare them all.
        rowClasses.push_back(label->CreateEmptyCacheItem()->DefineClassID());
        std::vector<const char*> columns = {"RwID", "StdCode", "StdName", "PrntCode", "Level"};
        columns.insert(columns.end(), c.Columns.begin(), c.Columns.end());
        for (const char* column : columns) {
            // Each column must exist twice, in the created table and in the label. A column added
            // to just one of them fails one of these two checks.
            EXPECT_TRUE(db->ColumnExists(c.Name, column)) << c.Name << "." << column;
            EXPECT_NE(label->FindColumnLabelByName(column), nullptr) << c.Name << "." << column;
        }
    }
    // adjacent_find sees only neighbours, so the list has to be sorted first for it to find two
    // tables that share a row class.
    std::sort(rowClasses.begin(), rowClasses.end());
    EXPECT_EQ(std::adjacent_find(rowClasses.begin(), rowClasses.end()), rowClasses.end());
    EXPECT_EQ(TableLabelOfID(tbl_Store)->FindColumnLabelByName("BMID")->ColumnID(), 32);
    for (const char* column : {"StoreID", "WPID", "YEQty", "YEInQty_U", "YEOutQty_U"})
        EXPECT_TRUE(db->ColumnExists("jxc_kcye", column)) << column;
    db->Execute("insert into jxc_kcye (StoreID, WPID, YEQty) values (1, 2, 5)");
    // The second row differs from the first only in its quantity, so the refusal shows that a
    // store and a goods item can have just one balance row.
    EXPECT_THROW(db->Execute("insert into jxc_kcye (StoreID, WPID, YEQty) values (1, 2, 6)"), std::exception);
}

// Goods are chosen from the leaves of the category tree.
TEST(SystemTables, GoodsCategoriesAreNotSelectable) {
    platform::testing::TTestSession session;
    // Categories have a positive level and IsSelectable 0, leaves a negative level and
    // IsSelectable 1, so the picker's choice of leaves can be checked against the flag as well.
    session.Database()->ExecScript(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName) values (1, '001', '本单位');"
        "insert into JC_WP (RwID, StdCode, StdName, \"LEVEL\", IsSelectable) values (1, '01', '办公用品', 1, 0),"
        " (2, '0101', '打印纸', -2, 1), (3, '0102', '墨盒', -2, 1), (4, '02', '食品', 1, 0), (5, '0201', '大米', -2, 1)");
    session.Login(EncodeDate(2026, 3, 15));
    // DoFilterObject is not handed the picker but takes the picks queued on it, so the picker has
    // to stay in scope for the calls below.
    TBaseDataPicker picker;
    TBaseDataFilterAtom offered(tbl_Goods);
    offered.Data.Options = boOnlyDetail;
    std::vector<std::string> codes;
    // Candidates gives the rows the picker would offer without making a pick, so nothing has to be
    // queued for it.
    for (auto* row : TBaseDataPicker::Candidates(offered)) {
        // Column 6 is the code and column 8, read at the end of the test, the name, as the
        // expected values show.
        codes.push_back(row->FieldByColumnID(6).AsString());
        EXPECT_TRUE(row->FieldByColumnID(wpSelectable).AsBoolean()) << codes.back();
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"0101", "0102", "0201"}));

    // The pick must be queued before the filter runs. "01" is an existing row but a category, and
    // boOnlyDetail rules it out.
    picker.QueuePick({"01"});
    TBaseDataFilterAtom category(tbl_Goods);
    category.IsSelect = true;
    category.Data.Options = boOnlyDetail;
    // The message is caught as text so that its wording can be checked. If nothing is thrown, the
    // string stays empty and the search below fails.
    std::string error;
    try {
        DoFilterObject(category, 1);
    } catch (const std::exception& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("编码“01”不在可选的项目中。"), std::string::npos) << error;
    // A refused pick must leave the atom without rows, not with the category in it.
    EXPECT_EQ(category.RowCount(), 0);

    picker.QueuePick({"0102"});
    TBaseDataFilterAtom goods(tbl_Goods);
    goods.IsSelect = true;
    goods.Data.Options = boOnlyDetail;
    DoFilterObject(goods, 1);
    // The result is asserted before the row is read, since CacheItem is dereferenced on the next
    // line.
    ASSERT_EQ(goods.ResultCode, brConfirmed);
    EXPECT_EQ(goods.CacheItem()->FieldByColumnID(8).AsString(), "墨盒");
}

// The purchasing client's stock warning and supplier proposal, as the client
// sends them (SQL Server texts), over goods, stores, suppliers and balances.
TEST(SystemTables, StockWarningAndSupplierProposalQueries) {
    auto db = TSqlDatabase::Open(":memory:");
    // The rows are laid out so that each limit of the queries has one row inside and one outside.
    // The quantities of 50, 500 and 999 are the ones that must not count, so a limit that slips
    // shows up as a large error in the totals. The 999 lies in store 8, while the warning asks for
    // store 7.
    db->ExecScript(
        // The purchasing module's own bill lines that the warning counts, in
        // this test's own shapes of the tables.
        "drop table if exists cgthdh; drop table if exists cgthdb; drop table if exists jxc_sqdb;"
        "drop table if exists jxc_cgjhdb; drop table if exists jxc_shdb; drop table if exists jxc_xjd_p;"
        "create table cgthdh (rwid INTEGER PRIMARY KEY, billstate INTEGER);"
        "create table cgthdb (masterid INTEGER, Storeid INTEGER, wpid INTEGER, ReturnNumber NUMERIC);"
        "create table jxc_sqdb (Storeid INTEGER, wpid INTEGER, pipestate INTEGER, rqrQty NUMERIC);"
        "create table jxc_cgjhdb (Storeid INTEGER, wpid INTEGER, pipestate INTEGER, RealQty NUMERIC);"
        "create table jxc_shdb (Storeid INTEGER, wpid INTEGER, pipestate INTEGER, checknum NUMERIC);"
        "create table jxc_xjd_p (WPID INTEGER, DefGHSID INTEGER, DefPrice NUMERIC, IsInvalid INTEGER, "
        " InvalidDate DATETIME, Pipestate INTEGER, ApproveResult INTEGER);"
        "insert into jxc_Store (RwID, StdCode, StdName, BMID, StoreKind) values (7, '01', '一号库', 3, 0);"
        "insert into JC_WP (RwID, StdCode, StdName, \"LEVEL\", StoreID, MaxQty, MinQty, SafeQty) values"
        " (1, '01', '办公用品', 1, 0, 0, 0, 0), (2, '0101', '打印纸', -2, 7, 100, 10, 40),"
        " (3, '0102', '墨盒', -2, 7, 0, 0, 0), (4, '0103', '订书机', -2, 7, 20, 0, 5);"
        "insert into jxc_kcye (StoreID, WPID, YEQty, YEInQty_U, YEOutQty_U) values (7, 2, 30, 0, 4), (7, 3, 2, 0, 0),"
        " (8, 2, 999, 0, 0);"
        "insert into cgthdh values (1, 0), (2, 1);"
        "insert into cgthdb values (1, 7, 2, 3), (2, 7, 2, 50);"            // the confirmed return does not count
        "insert into jxc_sqdb values (7, 2, 1, 10), (7, 2, 3, 500);"         // state 3 is done
        "insert into jxc_cgjhdb values (7, 2, 8, 6), (7, 2, 9, 500);"
        "insert into jxc_shdb values (7, 2, 5, 2), (7, 2, 6, 500);"
        "insert into JC_GYS (RwID, StdCode, StdName, PhoneNo, ConTractMan) values (11, 'G01', '文具公司', '010-1234', '李四');"
        "insert into jxc_xjd_p values (2, 11, 0.25, 0, '2026-12-31', 1, -1), (2, 12, 0.2, 1, '2026-12-31', 1, -1);");
    // The client's texts use isnull, so the connection is set to SQL Server before they are sent.
    TSqlConnection conn(db, stSQLServer);

    // The inner query starts from the balance rows. YEOutQty_U is the stored value plus open
    // returns, while YEInQty_U is built entirely from requests, plans and receipts in an
    // unfinished state, and the stored column of that name is not read. The 0 at the end of the
    // goods list matches no item.
    const std::string warning = Format(
        "select rwid,Stdcode,Stdname,YEQty+YEInQty_U-YEOutQty_U as SumQty, \r\n\tYEQty,YEInQty_U,YEOutQty_U,MaxQty,MinQty,SafeQty \r\n from ( \r\n select distinct Wp.Rwid, Wp.StdCode,WP.StdName,\r\n\tkcye.YEQty,kcye.YEOutQty_U+ (select isnull(sum(isnull(ReturnNumber,0)),0) from cgthdb b join cgthdh h on b.masterid = h.rwid \r\n where B.Storeid =kcye.StoreID and  h.billstate<=0  and b.wpid = wp.rwid) as YEOutQty_U,\r\n wp.MaxQty,wp.MinQty,wp.SafeQty,\r\n\t(select isnull(sum(rqrQty),0) from jxc_sqdb  where Storeid =kcye.StoreID and  pipestate>=0  and pipestate <3 and wpid = wp.rwid)\r\n\t+\r\n\t(select isnull(sum(RealQty),0) from jxc_cgjhdb  where Storeid =kcye.StoreID and  pipestate>=0  and pipestate <9 and wpid = wp.rwid)\r\n\t+\r\n\t(select isnull(sum(checknum),0) from jxc_shdb  where Storeid =kcye.StoreID and  pipestate>=0  and pipestate <6 and wpid = wp.rwid)\r\n   as YEInQty_U\r\n from jxc_kcye kcye left join jc_wp wp on kcye.wpid=wp.rwid\r\n where kcye.Storeid =%d and kcye.wpid in (%s) \r\n ) tt",
        {7, "2,3,4,0"});
    // The client's text has no order of its own; sorting by rwid puts goods 2 first and goods 3
    // second, as the checks below rely on.
    auto rs = conn.OpenRecordSet(warning + " order by rwid");
    // Goods 4 has no balance in the store and is left out.
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->FieldByName("Stdname").AsString(), "打印纸");
    EXPECT_DOUBLE_EQ(rs->FieldByName("YEQty").AsFloat(), 30);
    EXPECT_DOUBLE_EQ(rs->FieldByName("YEInQty_U").AsFloat(), 18);   // 10 + 6 + 2
    EXPECT_DOUBLE_EQ(rs->FieldByName("YEOutQty_U").AsFloat(), 7);   // 4 + 3
    // The available quantity is 30 + 18 - 7 = 41, worked out in the outer select from the adjusted
    // quantities and not from the stored ones.
    EXPECT_DOUBLE_EQ(rs->FieldByName("SumQty").AsFloat(), 41);
    EXPECT_DOUBLE_EQ(rs->FieldByName("MaxQty").AsFloat(), 100);
    EXPECT_DOUBLE_EQ(rs->FieldByName("SafeQty").AsFloat(), 40);
    rs->Next();
    EXPECT_EQ(rs->FieldByName("Stdcode").AsString(), "0102");
    // Goods 3 has no bill lines, and a sum over no rows is null. The isnull around each sum turns
    // it into 0, so the total is 2 + 0 - 0 and not null.
    EXPECT_DOUBLE_EQ(rs->FieldByName("SumQty").AsFloat(), 2);

    // Supplier 12 is cheaper at 0.2 but flagged invalid, so only supplier 11 remains. Its end date
    // 2026-12-31 lies after 2026-03-15; dates written year first compare correctly even as text.
    auto proposal = conn.OpenRecordSet(Format(
        " select DefGHSID,GYS.Stdcode,GYS.Stdname,P.DefPrice from  jxc_xjd_p P left join jc_GYS GYS on P.DefGHSID = GYS.rwid where P.WPID = %d and p.IsInvalid=0 and P.InvalidDate>='%s'  and P.Pipestate=1 and P.ApproveResult=-1",
        {2, "2026-03-15"}));
    ASSERT_EQ(proposal->RecordCount(), 1);
    EXPECT_EQ(proposal->FieldByName("Stdname").AsString(), "文具公司");
    EXPECT_DOUBLE_EQ(proposal->FieldByName("DefPrice").AsFloat(), 0.25);
    // 11 is the DefGHSID of the proposal row found above.
    auto contact = conn.OpenRecordSet(Format("select PhoneNo,ConTractMan from jc_gys where rwid = %d ", {11}));
    EXPECT_EQ(contact->FieldByName("ConTractMan").AsString(), "李四");
}

// The customer balance table in the base currency for one account: the
// opening balances of the first period, the closing ones of the last and the
// movements of the range, per detail customer of the code range.
TEST(SystemTables, CustomerBalanceInTheBaseCurrency) {
    auto db = TSqlDatabase::Open(":memory:");
    // Customer 2 is the only one meant to appear. Its periods 3 and 4 lie in the range, and period
    // 5 carries 99s that would spoil the sums. Each other balance row breaks one condition: the
    // currency, the account or the code range.
    db->ExecScript(
        "create table if not exists JC_HB (RwID INTEGER PRIMARY KEY, StdCode VARCHAR(50), StdName VARCHAR(60));"
        "insert into JC_HB (RwID, StdCode, StdName) values (1, 'RMB', '人民币'), (2, 'USD', '美元');"
        "drop table if exists YS_ReceivablesBalance;"  // this test's own shape of the table
        "create table YS_ReceivablesBalance (UnitID INTEGER, CurrencyID INTEGER, KMID INTEGER, AccYear INTEGER,"
        " Period INTEGER, NtrlNCBalance NUMERIC, NtrlQCBalance NUMERIC, NtrlBqDebit NUMERIC, NtrlBqCredit NUMERIC,"
        " NtrlBqBalance NUMERIC, NtrlLjDebit NUMERIC, NtrlLjCredit NUMERIC);"
        "insert into JC_KH (RwID, StdCode, StdName, \"LEVEL\") values (1, '01', '本地客户', 1), (2, '0101', '甲公司', -2),"
        " (3, '0102', '乙公司', -2), (4, '0201', '丙公司', -2);"
        "insert into YS_ReceivablesBalance values"
        " (2, 1, 5, 2026, 3, 100, 120, 50, 20, 150, 80, 30),"
        " (2, 1, 5, 2026, 4, 100, 150, 10, 40, 120, 90, 70),"
        " (2, 1, 5, 2026, 5, 100, 120, 99, 99, 120, 189, 169),"   // after the range
        " (2, 2, 5, 2026, 3, 700, 700, 700, 700, 700, 700, 700),"  // a foreign currency
        " (3, 1, 6, 2026, 3, 1, 1, 1, 1, 1, 1, 1),"                // another account
        " (4, 1, 5, 2026, 3, 1, 1, 1, 1, 1, 1, 1);");              // outside the code range
    // Codes are compared as text: '0102' is inside the range, while '0201' and the parent '01'
    // fall outside.
    const std::string r = " and T2.StdCode>='0101' and T2.StdCode<='0102'";
    const std::string d = " and KMID=5" + r;
    // Year and period are folded into one number, 2026 * 100 + 3 = 202603, so that a range could
    // also run across a year end.
    const std::string o = " and (AccYear*100+Period)=202603";
    const std::string z = " and (AccYear*100+Period)= 202604";
    const std::string g = " and (AccYear*100+Period)>=202603 and (AccYear*100+Period)<=202604";
    const std::string x = ",KMID";
    // This part has two slots: the extra conditions after the currency, and a further group
    // column. T2.Level<0 keeps to detail customers, as categories have positive levels.
    const std::string from = " YS_ReceivablesBalance T1 left join JC_KH T2 on T1.UnitID=T2.Rwid left join"
                             " JC_HB T3 on T1.CurrencyID=T3.Rwid  where CurrencyID=1 %s"
                             " and T2.Level<0 group by UnitID, "
                             " T2.StdCode,T2.StdName,T3.StdName, CurrencyID%s";
    const std::string answers = " UnitID, T2.StdCode as KHCode, T2.StdName as KHName, T3.StdName as HBName, ";
    // Opening, closing and movement figures are summed in separate subqueries, because each needs
    // its own period condition. They are joined on the customer code alone, which gives one row
    // per customer only while a single account is chosen. The joins are inner, so a customer
    // lacking rows in one of the three drops out.
    const std::string sql =
        "select isnull(NtrlNCBalance,0) as NtrlNCBalance,isnull(NtrlQCBalance,0) as NtrlQCBalance,"
        "isnull(NtrlBqDebit,0) as NtrlBqDebit,isnull(NtrlBqCredit,0) as NtrlBqCredit,"
        "isnull(NtrlBqBalance,0) as NtrlBqBalance,isnull(NtrlLjDebit,0) as NtrlLjDebit,"
        "isnull(NtrlLjCredit,0) as NtrlLjCredit, AA.KHCode,AA.KHName,AA.HBName  from (select" + answers +
        "sum(NtrlNCBalance) as NtrlNCBalance,sum(NtrlQCBalance) as NtrlQCBalance, CurrencyID%s from " + from +
        ") AA inner join (select" + answers +
        "sum(NtrlBqBalance) as NtrlBqBalance,sum(NtrlLjDebit) as NtrlLjDebit,sum(NtrlLjCredit) as NtrlLjCredit, CurrencyID%s from " +
        from + ") BB on  AA.KHCode=BB.KHCode  inner join (select" + answers +
        "sum(NtrlBqDebit) as NtrlBqDebit,sum(NtrlBqCredit) as NtrlBqCredit, CurrencyID%s from " + from +
        ") CC on  AA.KHCode=CC.KHCode";
    // Nine values fill the slots in text order, three for each subquery: its extra select column,
    // its conditions and its extra group column. The column appears in both the select and the
    // group by, so the two must be changed together.
    const std::string text = Format(sql, {x, d + o, x, x, d + z,
                                          x, x, d + g, x});
    TSqlConnection conn(db);
    for (int type : {stSQLServer, stOracle}) {
        conn.SetSQLType(type);
        // The Oracle form writes nvl and a quoted LEVEL.
        const std::string sent = type == stOracle ? StringReplace(StringReplace(text, "isnull", "nvl", rfReplaceAll), "T2.Level", "T2.\"LEVEL\"", rfReplaceAll) : text;
        auto rs = conn.OpenRecordSet(sent);
        ASSERT_EQ(rs->RecordCount(), 1) << type;
        EXPECT_EQ(rs->FieldByName("KHCode").AsString(), "0101");
        EXPECT_EQ(rs->FieldByName("HBName").AsString(), "人民币");
        // Both opening figures come from period 3 alone.
        EXPECT_DOUBLE_EQ(rs->FieldByName("NtrlNCBalance").AsFloat(), 100);
        EXPECT_DOUBLE_EQ(rs->FieldByName("NtrlQCBalance").AsFloat(), 120);
        // The movements add up both periods: debits 50 + 10 = 60 and credits 20 + 40 = 60.
        EXPECT_DOUBLE_EQ(rs->FieldByName("NtrlBqDebit").AsFloat(), 60);
        EXPECT_DOUBLE_EQ(rs->FieldByName("NtrlBqCredit").AsFloat(), 60);
        // The closing figures are those of period 4, not sums over the range. They agree with the
        // rest: 120 at the opening plus 60 minus 60 gives 120.
        EXPECT_DOUBLE_EQ(rs->FieldByName("NtrlBqBalance").AsFloat(), 120);
        EXPECT_DOUBLE_EQ(rs->FieldByName("NtrlLjDebit").AsFloat(), 90);
        EXPECT_DOUBLE_EQ(rs->FieldByName("NtrlLjCredit").AsFloat(), 70);
    }
}

}  // namespace

}  // namespace test_systemtables
