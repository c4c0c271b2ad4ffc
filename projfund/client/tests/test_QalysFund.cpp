// The fund-status queries: list conditions as IN or LIKE with every item
// quoted again, the login organisation's subtree, the money arrival and use
// run on rolls of two batches and money-use bills, and the fund status and
// plan report: their batch texts, and their procedures run on plans of two
// batches, money applications and rolls.

#include <functional>

#include <gtest/gtest.h>

#include "K8_Frame_Condic_XMZJ_TZJHSB.h"
#include "K8_Frame_Condic_XMZJ_UVGLJFundStatus.h"
#include "K8_Frame_Condic_XMZJ_UVMoneyUse.h"
#include "K8_Frame_Condic_XMZJ_UVZJFundStatus.h"
#include "K8_Frame_Qalys_XMZJ_TZJHSB.h"
#include "K8_Frame_Qalys_XMZJ_UVGLJFundStatus.h"
#include "K8_Frame_Qalys_XMZJ_UVMoneyUse.h"
#include "K8_Frame_Qalys_XMZJ_UVZJFundStatus.h"
#include "K8_Util_QalysFilter_XMZJ_Fund.h"
#include "platform/analysis/queryfiller.h"
#include "platform/screens/framemgr.h"
#include "platform/core/text.h"
#include "XMZJQueryTables.h"

namespace test_QalysFund {

using namespace projfund_client;

TEST(QalysFundCond, ListOrTypedText) {
    struct Case {
        const char* value;
        bool contains;
        const char* cond;
    } cases[] = {
        {"", true, ""},
        {"'路一','路二'", true, " and P.StdName in ('路一','路二') "},
        {"Road", true, " and P.StdName like '%Road%' "},
        {"'Road'", false, " and P.StdName like 'Road%' "},
        // Every quote of a single value goes, a bracket matches itself.
        {"O'Br'ien", true, " and P.StdName like '%OBrien%' "},
        {"a[1]", false, " and P.StdName like 'a[[]1]%' "},
        // Typed text with a comma stays one quoted item: it cannot end the list.
        {"x') or 1=1 --,y", true, " and P.StdName in ('x'') or 1=1 --,y') "},
        {"'x'',y','z'", true, " and P.StdName in ('x'',y','z') "},
    };
    for (const Case& c : cases) EXPECT_EQ(TQalysUVFundBase::ListCond("P.StdName", c.value, c.contains), c.cond) << c.value;
}

// The fund-status conditions in their order, every list quoted again; the
// money-source kind of the plan report.
TEST(QalysFundCond, FundStatusConditionsAndKind) {
    TQalysUVFundBase b;
    EXPECT_EQ(b.FundStatusCond(), " and O.StdCode like (select StdCode from Sys_OrgUnit where RwID = 0)+'%' ");
    b.Data.StrYear = 2026;
    b.Data.ProjNames = "Road";
    b.Data.OrgCodes = "'001','002'";
    b.Data.MoneySrcCodes = "'02'";
    b.Data.PlanNumCodes = "P[1";
    EXPECT_EQ(b.FundStatusCond(), " and H.[year] = '2026'  and P.StdName like '%Road%'  and O.StdCode in "
                                  "('001','002')  and S.StdCode like '02%'  and N.StdCode like 'P[[]1%'  and "
                                  "O.StdCode like (select StdCode from Sys_OrgUnit where RwID = 0)+'%' ");
    const struct {
        const char* Codes;
        const char* Kind;
    } kinds[] = {{"", "nothing"}, {"01", "nothing"}, {"'03'", "ysnbk"}, {"'02'", "uvjj"},
                 {"'02','03'", "possession"}, {"'0301','02'", "possession"}};
    for (const auto& k : kinds) EXPECT_EQ(TQalysUVFundBase::MoneySrcKind(k.Codes), k.Kind) << k.Codes;
}

// The plan report's conditions field by field: A on the plan bills (the
// batches always as one prefix, quotes removed), B on the money sources of
// the earlier requests, the batch they stay below.
TEST(QalysFundCond, PlanReportConditions) {
    const std::string login = " and O.StdCode like (select StdCode from Sys_OrgUnit where RwID = 0)+'%' ";
    struct Case {
        std::function<void(TCondicXMSFKZZ&)> set;
        const char* planCond;  // before the login subtree
        const char* srcCond;
        const char* below;
    } cases[] = {
        {[](TCondicXMSFKZZ&) {}, "", "1=1", ""},
        {[](TCondicXMSFKZZ& d) { d.StrYear = 2026; }, " and H.[year] = '2026' ", "1=1", ""},
        {[](TCondicXMSFKZZ& d) { d.ProjNames = "'甲','乙'"; }, " and P.StdName in ('甲','乙') ", "1=1", ""},
        {[](TCondicXMSFKZZ& d) { d.OrgCodes = "00'1"; }, " and O.StdCode like '001%' ", "1=1", ""},
        {[](TCondicXMSFKZZ& d) { d.PlanNumCodes = "'001','002'"; }, " and N.StdCode in ('001','002') ", "1=1",
         "001,002"},
        {[](TCondicXMSFKZZ& d) { d.PlanNumCodes = "0[1"; }, " and N.StdCode like '0[[]1%' ", "1=1", "0[1"},
        {[](TCondicXMSFKZZ& d) { d.MoneySrcCodes = "'02','03'"; }, "", "1=1 and S.StdCode in ('02','03') ", ""},
        {[](TCondicXMSFKZZ& d) { d.MoneySrcCodes = "0'2"; }, "", "1=1 and S.StdCode like '02%' ", ""},
    };
    for (const Case& c : cases) {
        TQalysTZJHSB b;
        c.set(b.Data);
        EXPECT_EQ(b.PlanCond(), c.planCond + login) << c.planCond;
        EXPECT_EQ(b.SrcCond(), c.srcCond) << c.srcCond;
        EXPECT_EQ(b.BatchBelow(), c.below) << c.below;
        EXPECT_EQ(b.ProcedureCall(), "exec XMZJ_TZJHSB " + platform::QuotedStr(b.PlanCond()) + ", " +
                                         platform::QuotedStr(TQalysUVFundBase::MoneySrcKind(b.Data.MoneySrcCodes)) +
                                         ", " + platform::QuotedStr(c.srcCond) + ", " + platform::QuotedStr(c.below));
    }
}

class QalysFundTest : public xmzjquerytest::TQueryTest {
protected:
    QalysFundTest() {
        auto& ctx = f.session.Context();
        // Project 04 belongs to the outside unit 002.
        ctx.ExecuteSQL("insert into JC_Project (RwID, StdCode, PrntCode, StdName, Level, OrgID) values "
                       "(4, '04', '04', '外单位工程', 1, 4)");
        // Project 01 in 2026: two batches paid 90 in all, the later batch totals 150.
        ctx.ExecuteSQL("insert into JJ_MoneySrcRoll (RwID, nd, ProjID, SrcID, PlanNoID, TotalMoney, PayMoney)"
                       " values (1, 2026, 1, 2, 1, 100, 60), (2, 2026, 1, 3, 1, 50, 20),"
                       " (3, 2026, 1, 2, 2, 150, 10), (4, 2026, 3, 2, 1, 40, 40), (5, 2026, 4, 2, 1, 70, 70),"
                       " (6, 2025, 1, 2, 1, 30, 30)");
        // Bill 2 is not confirmed.
        ctx.ExecuteSQL("insert into JJ_MoneyUse_H (RwID, ZTYear, ProjID, ConfirmFlag)"
                       " values (1, 2026, 1, 1), (2, 2026, 1, 0), (3, 2026, 3, 1)");
        ctx.ExecuteSQL("insert into JJ_MoneyUse_I (RwID, MstrID, Money)"
                       " values (1, 1, 25), (2, 1, 5), (3, 2, 99), (4, 3, 10)");
    }
    const std::vector<const char*> cols{"OrgCode", "ProjCode", "PayMoney", "UnPayMoney", "UseMoney", "UnUseMoney"};
};

TEST_F(QalysFundTest, MoneyArrivalAndUse) {
    auto b = Builder<TQalysUVMoneyUse>();
    EXPECT_EQ(b->Caption(), "资金到位及使用情况查询");
    const std::string sql = b->BuildSQL();
    EXPECT_EQ(sql.find(" select O.StdCode OrgCode,O.StdName OrgName,P.StdCode ProjCode,P.StdName ProjName,\r\n"
                       "        R.PayMoney,(select sum(TotalMoney) from JJ_MoneySrcRoll where nd=r.nd and "),
              0u);
    EXPECT_TRUE(EndsWith(sql, " inner join Sys_OrgUnit O on O.RwID = P.OrgID\r\n"
                              " where 1=1  and r.nd = '2026'  and O.StdCode like (select StdCode from Sys_OrgUnit "
                              "where RwID = 1)+'%' "));
    // The outside unit's project and the year 2025 stay out; unconfirmed use does not count.
    EXPECT_EQ(Run(*b, cols, "ProjCode"), (std::vector<std::string>{"001 01 90 60 30 60", "001 02 40 0 10 30"}));

    b->Data.ProjNames = "'主楼工程','无此项目'";
    b->Data.OrgCodes = "001";
    EXPECT_TRUE(EndsWith(b->BuildSQL(), " where 1=1  and r.nd = '2026'  and P.StdName in ('主楼工程','无此项目')  "
                                        "and O.StdCode like '001%'  and O.StdCode like (select StdCode from "
                                        "Sys_OrgUnit where RwID = 1)+'%' "));
    EXPECT_EQ(Run(*b, cols, "ProjCode"), std::vector<std::string>{"001 01 90 60 30 60"});
    b->Data.ProjNames = "附属";
    EXPECT_EQ(Run(*b, cols, "ProjCode"), std::vector<std::string>{"001 02 40 0 10 30"});
    b->Data.ProjNames = "附属'工程";
    EXPECT_EQ(Run(*b, cols, "ProjCode"), std::vector<std::string>{"001 02 40 0 10 30"});

    // Every year; the outside unit's own query would need its own login.
    b->Data.ProjNames.clear();
    b->Data.OrgCodes.clear();
    b->Data.StrYear = 0;
    EXPECT_EQ(Run(*b, {"ProjCode", "PayMoney"}, "ProjCode, PayMoney"),
              (std::vector<std::string>{"01 30", "01 90", "02 40"}));
}

// A login in the outside unit sees only its own projects.
TEST_F(QalysFundTest, LoginOrganisationSubtree) {
    f.session.Login(platform::EncodeDate(2026, 1, 15), 4);
    auto b = Builder<TQalysUVMoneyUse>();
    EXPECT_NE(b->BuildSQL().find("where RwID = 4)+'%' "), std::string::npos);
    EXPECT_EQ(Run(*b, {"OrgCode", "ProjCode", "PayMoney"}, "ProjCode"), std::vector<std::string>{"002 04 70"});
}

// ---- fund status and plan report

class QalysFundStatusTest : public QalysFundTest {
protected:
    QalysFundStatusTest() {
        auto& ctx = f.session.Context();
        ctx.ExecuteSQL("insert into JC_PlanNum (RwID, StdCode, StdName) values (2, '002', '第二批'), (1, '001', '第一批')");
        ctx.ExecuteSQL("insert into JC_FinacSrc (RwID, StdCode, StdName, Level, OrgID) values (4, '03', '预算内', 1, 1)");
        // Project 05 belongs to the unit 00101 at level 2.
        ctx.ExecuteSQL("insert into JC_Project (RwID, StdCode, PrntCode, StdName, Level, OrgID) values "
                       "(5, '05', '05', '下属工程', 1, 2)");
        // Plans: 1 (01, batch 001, confirmed and audited), 2 (01, batch 002),
        // 3 (01 in 2025, batch 002, confirmed), 4 (05, batch 001, audited),
        // 5 (02, batch 001, sources 02 and 03), 6 (02, batch 002, source 02).
        ctx.ExecuteSQL("update JJ_ProjIvstPlan_H set year = 2026, PlanNoID = 1, AuditFlag = 1 where RwID = 1");
        ctx.ExecuteSQL("insert into JJ_ProjIvstPlan_H (RwID, year, ProjectID, OrgID, PlanNoID, ConfirmFlag, AuditFlag)"
                       " values (2, 2026, 1, 1, 2, 0, 0), (3, 2025, 1, 1, 2, 1, 0), (4, 2026, 5, 2, 1, 1, 1),"
                       " (5, 2026, 3, 1, 1, 0, 0), (6, 2026, 3, 1, 2, 0, 0)");
        ctx.ExecuteSQL("update JJ_ProjIvstPlan_I set BCQKMoney = case RwID when 1 then 50 else 30 end");
        ctx.ExecuteSQL("insert into JJ_ProjIvstPlan_I (RwID, MstrID, MoneySrcID, Money, BCQKMoney) values"
                       " (3, 2, 2, 20, 20), (4, 3, 2, 5, 5), (5, 4, 2, 100, 80), (6, 5, 3, 15, 15), (7, 5, 4, 25, 25),"
                       " (8, 6, 3, 12, 12)");
        // Applications: approved and appropriated 45 (01) and 70 (05); one not appropriated.
        ctx.ExecuteSQL("insert into JJ_MoneyApply_H (RwID, Year, ProjID, PlanNoID, ApplyFlag, AuditFlag, OrgID)"
                       " values (1, 2026, 1, 1, 1, 1, 1), (2, 2026, 5, 1, 1, 1, 2),"
                       " (3, 2026, 1, 1, 1, 0, 1)");
        ctx.ExecuteSQL("insert into JJ_MoneyApply_I (RwID, MstrID, SrcID, AuditMoney)"
                       " values (1, 1, 2, 45), (2, 2, 2, 70), (3, 3, 2, 99)");
        // Estimates of 01 in batch 001: the later one counts.
        ctx.ExecuteSQL("update JJ_ProjPlan_H set yss = 500, BillDate = '2026-02-01', PlanNoID = 1 where RwID = 1");
        ctx.ExecuteSQL("insert into JJ_ProjPlan_H (RwID, ProjectID, OrgID, yss, BillDate, PlanNoID) values"
                       " (2, 1, 1, 550, '2026-03-01', 1), (3, 1, 1, 999, '2025-03-01', 1)");
    }
    std::vector<std::string> Exec(const std::string& call, const std::vector<const char*>& fields) {
        auto rs = f.session.Context().OpenRecordSet(call);
        std::vector<std::string> rows;
        for (rs->First(); !rs->Eof(); rs->Next()) {
            std::string line;
            for (size_t i = 0; i < fields.size(); ++i) line += (i ? " " : "") + rs->FieldByName(fields[i]).AsString();
            rows.push_back(line);
        }
        return rows;
    }
    const std::vector<const char*> hq{"OrgCode",     "ProjCode",     "SrcCode",      "PlanNoCode", "TotalMoney1",
                                      "PlanMoney1",  "UnPlanMoney1", "ApplyMoney1",  "UnAppMoney1", "PlanPayMoney",
                                      "AuditMoney",  "PayMoney",     "UnPayMoney"};
    const std::vector<const char*> region{"OrgCode",  "ProjCode", "SrcCode",  "PlanNoCode", "PlanPayMoney",
                                          "Money",    "UnPayMoney", "PayMoney", "AuditMoney"};
    const std::vector<const char*> report{"OrgCode", "ProjCode", "PlanNoCode", "SrcCode", "BCSQMoney", "BNYSMoney",
                                          "LJQKMoney"};
};

// The batch: a cursor over the batches in code order, the conditions and
// the year in the rows of each batch, the work table local to the run, the
// answer or the empty row; the procedure call carries the same conditions.
TEST_F(QalysFundStatusTest, HeadquartersBatchText) {
    auto b = Builder<TQalysUVZJFundStatus>();
    EXPECT_EQ(b->Caption(), "总局项目资金情况查询");
    b->Data.ProjNames = "O'Road";
    const std::string sql = b->BuildSQL();
    const std::string cond = " and H.[year] = '2026'  and P.StdName like '%ORoad%'  and O.StdCode like (select "
                             "StdCode from Sys_OrgUnit where RwID = 1)+'%' ";
    EXPECT_EQ(sql.find(" set nocount on\r\n declare @PlanNoID int,@PlanNoCode varchar(60)\r\n"
                       " create table #UVZJFundStatus ([year] int,OrgCode varchar(60),"),
              0u);
    for (const std::string& part :
         {std::string(" declare cur_PlanNum cursor local fast_forward for\r\n   select RwID,StdCode from JC_PlanNum "
                      "order by StdCode\r\n open cur_PlanNum\r\n fetch next from cur_PlanNum into @PlanNoID,@PlanNoCode\r\n"
                      " while @@FETCH_STATUS = 0\r\n begin\r\n   insert into #UVZJFundStatus\r\n select [year],"),
          "        where 1=1 " + cond + "\r\n      ) T\r\n   fetch next from cur_PlanNum",
          std::string("where cast(case when H.[year]<2026 then 2026 else H.[year] end as varchar(10))+N.StdCode"
                      "<='2026'+@PlanNoCode\r\n"),
          std::string(" and R.PlanNoID=@PlanNoID\r\n"),
          std::string(" close cur_PlanNum\r\n deallocate cur_PlanNum\r\n if exists (select 1 from #UVZJFundStatus)\r\n"
                      " select [year],OrgCode,"),
          std::string(" from #UVZJFundStatus W\r\n order by [year],OrgCode,ProjCode,SrcCode,PlanNoCode\r\n else\r\n"
                      " select '' [year],'' OrgCode,"),
          std::string(",0.00 PayMoney,0.00 UnPayMoney\r\n drop table #UVZJFundStatus\r\n")})
        EXPECT_NE(sql.find(part), std::string::npos) << part;
    EXPECT_EQ(b->ProcedureCall(), "exec XMZJ_UVZJFundStatus " + platform::QuotedStr(cond) + ", 2026");
    // The regional batch: its own work table, no roll, the same conditions.
    auto r = Builder<TQalysUVGLJFundStatus>();
    EXPECT_EQ(r->Caption(), "地区管理局资金情况查询");
    const std::string region = r->BuildSQL();
    EXPECT_NE(region.find(" create table #UVGLJFundStatus ("), std::string::npos);
    EXPECT_EQ(region.find("JJ_MoneySrcRoll"), std::string::npos);
    EXPECT_NE(region.find("where H.PlanNoID=@PlanNoID and H.ApplyFlag=1 and H.AuditFlag=1\r\n"), std::string::npos);
    EXPECT_EQ(r->ProcedureCall(), "exec XMZJ_UVGLJFundStatus " +
                                      platform::QuotedStr(" and H.[year] = '2026'  and O.StdCode like (select StdCode "
                                                          "from Sys_OrgUnit where RwID = 1)+'%' "));
}

// Per batch: planned, requested, cumulative plan (earlier years count as the
// year asked), plan payments except at level 2, approved money only at level
// 2, the roll's total (0 without a roll); rows of 2025 stay out.
TEST_F(QalysFundStatusTest, HeadquartersRows) {
    auto b = Builder<TQalysUVZJFundStatus>();
    EXPECT_EQ(Exec(b->ProcedureCall(), hq), (std::vector<std::string>{
                                                "001 01 0101 001 100 60 40 50 10 50 0 50 10",
                                                "001 01 0101 002 150 20 65 0 20 0 0 0 20",
                                                "001 01 02 001 50 40 10 30 10 30 0 30 10",
                                                "001 01 02 002 0 0 -40 0 0 0 0 0 0",
                                                "001 02 02 001 0 15 -15 0 15 0 0 0 15",
                                                "001 02 02 002 0 12 -27 0 12 0 0 0 12",
                                                "001 02 03 001 0 25 -25 0 25 0 0 0 25",
                                                "001 02 03 002 0 0 -25 0 0 0 0 0 0",
                                                "00101 05 0101 001 0 100 -100 80 20 0 70 70 30",
                                                "00101 05 0101 002 0 0 -100 0 0 0 0 0 0",
                                            }));
    // A picked list of units, a typed batch.
    b->Data.OrgCodes = "'00101','009'";
    b->Data.PlanNumCodes = "001";
    EXPECT_EQ(Exec(b->ProcedureCall(), hq),
              std::vector<std::string>{"00101 05 0101 001 0 100 -100 80 20 0 70 70 30"});
    // 2025 alone: the cumulative plan of 2025 counts from the year asked on.
    b->Data.OrgCodes.clear();
    b->Data.PlanNumCodes.clear();
    b->Data.StrYear = 2025;
    EXPECT_EQ(Exec(b->ProcedureCall(), hq), std::vector<std::string>{"001 01 0101 002 0 5 -5 5 0 0 0 0 5"});
}

// Typed text that reads like a part of the batch stays the text it is: in
// the batch, in the procedures' statements, and matching only itself.
TEST_F(QalysFundStatusTest, TypedBracesStayText) {
    f.session.Context().ExecuteSQL("update JC_Project set StdName = '路{code}{id}' where RwID = 1");
    auto b = Builder<TQalysUVZJFundStatus>();
    auto r = Builder<TQalysUVGLJFundStatus>();
    auto p = Builder<TQalysTZJHSB>();
    for (const char* typed : {"{code}{id}", "{empty}{answer}{rows}", "{lines}{src}{below}'"}) {
        b->Data.ProjNames = r->Data.ProjNames = p->Data.ProjNames = typed;
        const std::string like = TQlysXMSFKBase::LikeContains(platform::StringReplace(typed, "'", "", platform::rfReplaceAll));
        EXPECT_NE(b->BuildSQL().find("P.StdName like " + like), std::string::npos) << typed;
        EXPECT_NE(r->BuildSQL().find("P.StdName like " + like), std::string::npos) << typed;
        EXPECT_NE(p->BuildSQL().find("P.StdName like " + like), std::string::npos) << typed;
        const size_t rows = std::string(typed) == "{code}{id}" ? 4 : 1;
        EXPECT_EQ(Exec(b->ProcedureCall(), {"ProjCode"}).size(), rows) << typed;
        EXPECT_EQ(Exec(r->ProcedureCall(), {"ProjCode"}).size(), rows == 1 ? 1u : 3u) << typed;
        EXPECT_EQ(Exec(p->ProcedureCall(), {"ProjCode"}).size(), rows == 1 ? 0u : 3u) << typed;
    }
    // Commas, quotes and parameter marks inside the conditions stay inside
    // the procedure's text argument.
    b->Data.ProjNames = r->Data.ProjNames = p->Data.ProjNames = "a',?,:x";
    p->Data.MoneySrcCodes = "'0101',?";
    EXPECT_NE(b->BuildSQL().find(" and P.StdName in ('a'',?,:x') "), std::string::npos);
    EXPECT_EQ(Exec(b->ProcedureCall(), {"ProjCode"}), std::vector<std::string>{""});
    EXPECT_EQ(Exec(r->ProcedureCall(), {"ProjCode"}), std::vector<std::string>{""});
    EXPECT_EQ(Exec(p->ProcedureCall(), {"ProjCode"}), std::vector<std::string>{});
}

// Nothing to show gives one row of empty texts and zeros: no batch at all,
// or a login unit (002) without plans.
TEST_F(QalysFundStatusTest, NoBatchGivesOneEmptyRow) {
    auto b = Builder<TQalysUVZJFundStatus>();
    auto r = Builder<TQalysUVGLJFundStatus>();
    f.session.Context().ExecuteSQL("delete from JC_PlanNum");
    EXPECT_EQ(Exec(b->ProcedureCall(), {"year", "OrgCode", "PlanNoName", "TotalMoney1", "UnPayMoney"}),
              std::vector<std::string>{"   0 0"});
    EXPECT_EQ(Exec(r->ProcedureCall(), {"year", "ProjCode", "PlanPayMoney", "AuditMoney"}),
              std::vector<std::string>{"  0 0"});
    f.session.Context().ExecuteSQL("insert into JC_PlanNum (RwID, StdCode, StdName) values (1, '001', '第一批')");
    f.session.Login(platform::EncodeDate(2026, 1, 15), 4);
    auto outside = Builder<TQalysUVZJFundStatus>();
    EXPECT_EQ(Exec(outside->ProcedureCall(), {"OrgCode", "TotalMoney1"}), std::vector<std::string>{" 0"});
}

// Planned payments (requested amounts of every plan line), audited plans'
// money, approved money; units at every level alike; rows without a roll kept.
TEST_F(QalysFundStatusTest, RegionalRows) {
    auto b = Builder<TQalysUVGLJFundStatus>();
    b->Data.ProjNames = "'主楼工程','下属工程'";
    EXPECT_EQ(Exec(b->ProcedureCall(), region), (std::vector<std::string>{
                                                    "001 01 0101 001 50 60 5 45 45",
                                                    "001 01 0101 002 20 0 20 0 0",
                                                    "001 01 02 001 30 40 30 0 0",
                                                    "00101 05 0101 001 80 100 10 70 70",
                                                }));
    b->Data.MoneySrcCodes = "'02'";
    b->Data.ProjNames = "主楼";
    EXPECT_EQ(Exec(b->ProcedureCall(), region), std::vector<std::string>{"001 01 02 001 30 40 30 0 0"});
}

// The plan report by money-source kind: 02 alone takes the 02 lines of bills
// without 03 and skips bills with both; both takes bills with both; the
// year's latest estimate; earlier requests of the same source below the
// chosen batch.
TEST_F(QalysFundStatusTest, PlanReportByKind) {
    auto b = Builder<TQalysTZJHSB>();
    EXPECT_EQ(b->Caption(), "投资计划上报查询");
    b->Data.MoneySrcCodes = "'02'";
    const std::string sql = b->BuildSQL();
    EXPECT_EQ(sql.find(" set nocount on\r\n declare @BillID int\r\n create table #TZJHSB ([year] int,PlanNoID int,"),
              0u);
    for (const char* part :
         {" where 1=1  and H.[year] = '2026'  and O.StdCode like (select StdCode from Sys_OrgUnit where RwID = 1)+'%' "
          "\r\n open cur_IvstPlan\r\n",
          " where H.RwID=@BillID and S.StdCode='02' and not exists (select 1 from JJ_ProjIvstPlan_I I2 inner join "
          "JC_FinacSrc S2 on S2.RwID=I2.MoneySrcID where I2.MstrID=H.RwID and S2.StdCode='03')\r\n",
          "                and 1=1 and S.StdCode like '02%' ) LJQKMoney\r\n from #TZJHSB T\r\n",
          " drop table #TZJHSB\r\n"})
        EXPECT_NE(sql.find(part), std::string::npos) << part;
    EXPECT_EQ(Exec(b->ProcedureCall(), report),
              (std::vector<std::string>{"001 01 001 02 30 550 30", "001 02 002 02 12  27"}));
    // One batch typed or picked: the bills of that batch, earlier requests below it.
    b->Data.PlanNumCodes = "'002'";
    EXPECT_NE(b->BuildSQL().find(" and N.StdCode like '002%' "), std::string::npos);
    EXPECT_EQ(Exec(b->ProcedureCall(), report), std::vector<std::string>{"001 02 002 02 12  15"});
    // Two batches picked: the bills of both, each row's earlier requests
    // below its own batch.
    b->Data.PlanNumCodes = "'001','002'";
    EXPECT_EQ(Exec(b->ProcedureCall(), report),
              (std::vector<std::string>{"001 01 001 02 30 550 ", "001 02 002 02 12  15"}));
    EXPECT_NE(b->BuildSQL().find(" and N.StdCode<FN.StdCode\r\n"), std::string::npos);
    b->Data.PlanNumCodes.clear();
    b->Data.MoneySrcCodes = "'02','03'";
    EXPECT_EQ(Exec(b->ProcedureCall(), report),
              (std::vector<std::string>{"001 02 001 02 15  27", "001 02 001 03 25  25"}));
    b->Data.MoneySrcCodes = "'03'";
    EXPECT_EQ(Exec(b->ProcedureCall(), report), std::vector<std::string>{});
    // Every line of every bill.
    b->Data.MoneySrcCodes.clear();
    EXPECT_EQ(Exec(b->ProcedureCall(), {"ProjCode", "PlanNoCode", "SrcCode", "BCSQMoney"}),
              (std::vector<std::string>{"01 001 0101 50", "01 001 02 30", "01 002 0101 20", "02 001 02 15",
                                        "02 001 03 25", "02 002 02 12", "05 001 0101 80"}));
}

// ---- the screens

class QalysFundScreenTest : public QalysFundStatusTest {
protected:
    ~QalysFundScreenTest() override { platform::GetFrameMgr().CloseAll(); }

    // Opens the member's result screen; its condition screen gets the year
    // and the typed texts of project, money source and batch, then OK.
    platform::TK8AbsFixQAlysBaseFrame* Open(platform::ClassID result, platform::ClassID condition, int year,
                                            const char* proj = "", const char* src = "", const char* batch = "") {
        f.session.User().ExpectModalFrame(condition, [&](platform::TQELClientBaseFrame& base) {
            auto& fr = dynamic_cast<TK8_Frame_Condic_Base&>(base);
            fr.K8SEstrYear.UserSetValue(std::to_string(year));
            for (auto [box, text] : {std::pair{&fr.K8LBEXMID, proj}, {&fr.K8LBE_MoneySrc, src}, {&fr.K8LBE_PlanNum, batch}}) {
                if (!*text) continue;
                box->SetText(text);
                uint16_t key = 'A';
                box->OnKeyUp(*box, key, 0);
            }
            fr.K8Button_OkClick();
        });
        if (platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, result) != 1) return nullptr;
        f.session.User().Verify();
        return dynamic_cast<platform::TK8AbsFixQAlysBaseFrame*>(
            platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    }
    // The captions of the shown columns, in grid order.
    static std::vector<std::string> Shown(platform::TK8AbsFixQAlysBaseFrame& q) {
        std::vector<std::pair<int, std::string>> cols;
        for (int i = 0; i < q.Query().QueryColumns().Count(); ++i) {
            const auto& c = q.Query().QueryColumns().Items(i);
            const int g = q.ColByColumnName(c.FieldName);
            if (g >= 0 && q.GetGridView().Columns(g).Visible) cols.emplace_back(g, c.Caption);
        }
        std::sort(cols.begin(), cols.end());
        std::vector<std::string> out;
        for (auto& [g, caption] : cols) out.push_back(caption);
        return out;
    }
    // Each grid row below the head: its level, then the cells of the fields.
    static std::vector<std::string> Rows(platform::TK8AbsFixQAlysBaseFrame& q, const std::vector<const char*>& fields) {
        auto& grid = q.GetGridView();
        std::vector<std::string> rows;
        for (int r = q.GetHeadRowCount() + 1; r < grid.RowCount(); ++r) {
            std::string line = std::to_string(platform::TQELQueryFiller::LevelOfRow(grid, r));
            for (const char* field : fields) line += "|" + grid.Cells(q.ColByColumnName(field), r);
            rows.push_back(line);
        }
        return rows;
    }

    platform::TQELSqlQueryService sqlService;
};

// Per member from the fill: the columns shown, the fixed columns, data,
// subtotal and total rows; no organisation chooser on either screen.
TEST_F(QalysFundScreenTest, MembersFromConditionToGrid) {
    struct Case {
        platform::ClassID result, condition;
        int year;
        const char *proj, *src, *batch;
        std::vector<std::string> shown;
        const char* frozen;  // the first column that scrolls ("" nothing fixed)
        std::vector<const char*> fields;
        std::vector<std::string> rows;
    } cases[] = {
        // Headquarters, project 01 and source 0101: two batches under one
        // unit, project and source (names merged); the total investment is
        // not summed; the columns up to the batch stay in place.
        {0x1259006b, 0x1259006a, 2026, "主楼", "0101", "",
         {"组织机构", "项目", "资金来源", "批次", "项目总投资", "投资计划已下达数", "投资计划未下达数", "用款单位已请数",
          "用款单位未请数"},
         "PlanNoName", {"OrgName", "PlanNoName", "TotalMoney1", "PlanMoney1"},
         {"-1|本单位|第一批|100.00|60.00", "-1||第二批|150.00|20.00", "3|本单位|||80.00", "2|本单位|||80.00",
          "1|本单位|||80.00", "0|合计|||80.00"}},
        // Regional with a year of 0: every year; subtotals per source,
        // project and unit, all summed; nothing fixed.
        {0x1259006f, 0x1259006e, 0, "", "", "",
         {"组织机构", "项目", "资金来源", "批次", "地区管理局应拨资金数", "地区管理局收到应转拨资金数",
          "地区管理局已拨资金数", "地区管理局未拨资金数", "用款单位已到位资金数"},
         "", {"OrgName", "PlanNoName", "PlanPayMoney", "AuditMoney"},
         {"-1|下属单位|第一批|80.00|70.00", "3|下属单位||80.00|70.00", "2|下属单位||80.00|70.00",
          "1|下属单位||80.00|70.00", "-1|本单位|第二批|5.00|0.00", "-1||第一批|50.00|45.00", "-1||第二批|20.00|0.00",
          "3|本单位||75.00|45.00", "-1|本单位|第一批|30.00|0.00", "3|本单位||30.00|0.00", "2|本单位||105.00|45.00",
          "-1|本单位|第一批|15.00|0.00", "-1||第二批|12.00|", "3|本单位||27.00|0.00", "-1|本单位|第一批|25.00|0.00",
          "3|本单位||25.00|0.00", "2|本单位||52.00|0.00", "1|本单位||157.00|45.00", "0|合计||237.00|115.00"}},
        // Money arrival and use: projects not grouped, one unit subtotal.
        {0x1259006d, 0x1259006c, 2026, "", "", "", {"组织机构", "项目", "已到位金额", "未到位金额", "已使用金额", "未使用金额"},
         "", {"OrgName", "ProjName", "PayMoney", "UseMoney"},
         {"-1|本单位|主楼工程|90.00|30.00", "-1||附属工程|40.00|10.00", "1|本单位||130.00|40.00",
          "0|合计||130.00|40.00"}},
        // The plan report of source 02 and batch 001: unit, project and source subtotals.
        {0x12590071, 0x12590070, 2026, "", "02", "001", {"组织机构", "项目", "资金来源", "本年预算数", "累计请款数", "本次申请数"},
         "", {"OrgName", "ProjName", "FinacSrc", "BCSQMoney"},
         {"-1|本单位|主楼工程|自筹|30.00", "3|本单位|主楼工程|自筹|30.00", "2|本单位|主楼工程||30.00",
          "1|本单位|||30.00", "0|合计|||30.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        platform::TK8AbsFixQAlysBaseFrame* q = Open(c.result, c.condition, c.year, c.proj, c.src, c.batch);
        ASSERT_NE(q, nullptr);
        EXPECT_FALSE(q->DefineNeedOrgFrame());
        EXPECT_EQ(Shown(*q), c.shown);
        EXPECT_EQ(q->GetGridView().FrozenCol, *c.frozen ? q->ColByColumnName(c.frozen) : 0);
        EXPECT_GT(q->ColByColumnName("OrgName"), 0);
        EXPECT_EQ(Rows(*q, c.fields), c.rows);
        platform::GetFrameMgr().CloseAll();
    }
}

// The OK checks of the condition screens in their order: the message keeps
// the screen open (nothing runs), otherwise the conditions are accepted.
// The checks read the boxes' texts: a typed text that matches no row passes.
TEST_F(QalysFundScreenTest, ConditionChecks) {
    struct Case {
        platform::ClassID condition;
        int year;
        const char *src, *batch;
        const char* message;  // "" accepted
    } cases[] = {
        {0x1259006c, 0, "", "", "年度不能为空!"},
        {0x1259006c, 2026, "", "", ""},
        {0x12590070, 0, "02", "001", "年度不能为空!"},
        {0x12590070, 2026, "", "", "资金来源不能为空!"},
        {0x12590070, 2026, "  ", "001", "资金来源不能为空!"},
        {0x12590070, 2026, "02", "", "批次不能为空!"},
        {0x12590070, 2026, "无此来源", "无此批次", ""},
        {0x1259006a, 0, "", "", ""},
        {0x1259006e, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.condition) + " " + std::to_string(c.year) + " " + c.src + "/" + c.batch);
        TQalysUVFundBase* q = nullptr;
        std::unique_ptr<platform::TAbsFixFilterBase> b;
        switch (c.condition) {
            case 0x1259006c: b = Builder<TQalysUVMoneyUse>(); break;
            case 0x12590070: b = Builder<TQalysTZJHSB>(); break;
            case 0x1259006a: b = Builder<TQalysUVZJFundStatus>(); break;
            default: b = Builder<TQalysUVGLJFundStatus>(); break;
        }
        q = dynamic_cast<TQalysUVFundBase*>(b.get());
        bool stayedOpen = false;
        f.session.User().ExpectModalFrame(c.condition, [&](platform::TQELClientBaseFrame& base) {
            auto& fr = dynamic_cast<TK8_Frame_Condic_Base&>(base);
            EXPECT_FALSE(fr.DefineNeedOrgFrame());
            EXPECT_EQ(fr.K8LBE_MoneySrc.Visible(), c.condition != 0x1259006c);
            EXPECT_EQ(fr.K8LBE_PlanNum.Visible(), c.condition != 0x1259006c);
            EXPECT_TRUE(fr.K8LBE_Org.Visible());
            EXPECT_FALSE(fr.K8LBE_MoneyUse.Visible());
            fr.K8SEstrYear.UserSetValue(std::to_string(c.year));
            fr.K8LBE_MoneySrc.SetText(c.src);
            fr.K8LBE_PlanNum.SetText(c.batch);
            if (*c.message) f.session.User().ExpectHint(c.message);
            fr.K8Button_OkClick();
            if (fr.GetModalResult() == platform::mrNone) {
                stayedOpen = true;
                fr.K8Button_CancelClick();
            }
        });
        const int result = platform::GetFrameMgr().ShowModalFrame(nullptr, c.condition, q);
        f.session.User().Verify();
        EXPECT_EQ(stayedOpen, *c.message != 0);
        EXPECT_EQ(result, *c.message ? platform::mrCancel : platform::mrOk);
        // The year typed reached the condition either way (kept for the next try).
        EXPECT_EQ(q->Data.StrYear, c.year);
    }
}

// The batch builders answer their procedure call on the result screens only:
// the text the screen sent is the call, the builder alone keeps the batch.
TEST_F(QalysFundScreenTest, ScreensRunTheProcedures) {
    platform::TK8AbsFixQAlysBaseFrame* q = Open(0x1259006b, 0x1259006a, 2026);
    ASSERT_NE(q, nullptr);
    auto* b = dynamic_cast<TQalysUVZJFundStatus*>(&q->GetFilter());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->ViaProcedure);
    EXPECT_EQ(b->BuildSQL(), b->ProcedureCall());
    EXPECT_EQ(TQalysUVZJFundStatus().BuildSQL().rfind(" set nocount on", 0), 0u);
    // The toolbar of the fund-status family: fix, group, expand, no filter or bill.
    EXPECT_TRUE(q->Action_Fixed.Visible());
    EXPECT_TRUE(q->Action_Expand.Visible());
    EXPECT_FALSE(q->Action_Filter.Visible());
    EXPECT_FALSE(q->Action_RefBill.Visible());
    EXPECT_FALSE(q->Action_Graph.Visible());
}

}  // namespace test_QalysFund
