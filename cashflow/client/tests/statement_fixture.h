// The statement tests' ledger: a cash-flow item table in the old layout
// (largest line 83) or the new one (largest line 185), analysed main-table
// entries of periods 2 to 4, fetch rules over the account balances and a
// saved statement of period 2.
#pragma once

#include <string>

#include "K8_Base_XJLL.h"
#include "cashflow_fixture.h"

namespace cashflow_test {

// Replaces the item table of the base session and adds the analysed entries, fetch rules, balances
// and saved statement that a report builder reads. Tests pick a selection with Months or Days, run
// the builder, and compare rows through Line and Values.
class TStatementSession : public TCashFlowSession {
public:
    // SeedLedger must come first, because it puts its own items into JC_XJXM; they are deleted
    // before the items of the chosen layout go in.
    explicit TStatementSession(bool newLayout = false) {
        SeedLedger();
        Db().ExecScript("delete from JC_XJXM");
        Db().ExecScript(newLayout ? kNewItems : kOldItems);
        // The figures are chosen to agree with each other. Account 1 runs 460 + 40 = 500 in period
        // 2, 500 + 150 - 30 = 620 in period 3 and 620 + 25 = 645 in period 4, each closing value
        // opening the next period. The saved statement has 20 for item 101 in period 1 and 40 in
        // period 2, hence the accumulated 60. Entry 331 is the one not yet analysed, with item 0
        // and amount 0.
        Db().ExecScript(R"SQL(
insert into XJLL_ZBVchrItem (ZTYear, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest,
                             Price, XJLLSX, HasAnaled, IsDJDD, XJXMID, AnalPrice, RwID) values
  (2026, 20, 201, 2, '2026-02-10', '记', 1, '1122', '应收账款', -1, '收款', 40, 1, 1, 0, 101, 40, 1),
  (2026, 30, 301, 3, '2026-03-01', '记', 1, '1122', '应收账款', -1, '收款', 100, 1, 1, 0, 101, 100, 2),
  (2026, 31, 311, 3, '2026-03-02', '记', 2, '6001', '主营业务收入', -1, '收入', 50, 1, 1, 0, 103, 50, 3),
  (2026, 32, 321, 3, '2026-03-03', '记', 3, '6602', '管理费用', 1, '付费用', 30, 1, 1, 0, 110, -30, 4),
  (2026, 33, 331, 3, '2026-03-03', '收', 1, '2241', '其他应付款', 1, '未分', 7, 1, 0, 0, 0, 0, 5),
  (2026, 40, 401, 4, '2026-04-08', '记', 1, '1122', '应收账款', -1, '收款', 25, 1, 1, 0, 101, 25, 6);
insert into XJLL_FBXMQSSZ (ZTYear, OrgID, FBXJXMID, KMID, PriceType, JZOrient, DFKMID, RwID) values
  (2026, 0, 157, 4, '2', 1, 0, 1), (2026, 0, 179, 1, '3', 1, 0, 2), (2026, 0, 180, 1, '0', 1, 0, 3),
  (2026, 0, 181, 1, '3', 1, 0, 4), (2026, 0, 182, 1, '0', 1, 0, 5);
insert into ZW_KMZD (RwID, ZTYear, PzPeriod, KMID, KM_C, KM_JF, KM_DF, KM_YE, KM_NC) values
  (1, 2026, 3, 4, 0, 0, 90, 90, 0), (2, 2026, 3, 1, 500, 150, 30, 620, 300),
  (3, 2026, 2, 1, 460, 40, 0, 500, 300), (4, 2026, 4, 1, 620, 25, 0, 645, 300);
insert into XJLL_Report (ZTYear, OrgID, Period, XJXMID, CurrPrice, AccuPrice, RwID) values
  (2026, 0, 2, 101, 40, 60, 1), (2026, 0, 2, 157, 3, 5, 2), (2026, 0, 1, 101, 20, 20, 3);
)SQL");
        // The builder is a member of this class and the session belongs to the base, so the
        // builder is destroyed before the session whose context it is given.
        builder.SetK8EnvObject(nullptr, &session.Context());
    }

    // A by-period selection of the periods (by date, of the days of March).
    static cashflow_client::TReportSelectRec Months(int from, int to) {
        cashflow_client::TReportSelectRec s;
        cashflow_client::InitReportSelectInfo(2026, from, s);
        // Set after the initialisation, which is given only the first period, so that the wanted
        // end period is the one that stays.
        s.ToPeriod = to;
        return s;
    }
    static cashflow_client::TReportSelectRec Days(int from, int to) {
        cashflow_client::TReportSelectRec s;
        cashflow_client::InitReportSelectInfo(2026, 3, s);
        // The type and both dates are set after the initialisation for the same reason; from and
        // to are day numbers within March 2026.
        s.SelectType = cashflow_client::rstDate;
        s.FromDate = platform::EncodeDate(2026, 3, from);
        s.ToDate = platform::EncodeDate(2026, 3, to);
        return s;
    }

    // The row of that line number (nullptr when none).
    cashflow_client::TReportData* Line(const std::string& line) {
        // Returns the first match as a pointer into the builder's own rows, not a copy, so look
        // the row up again after rebuilding the statement.
        auto& rows = builder.GetDatas();
        for (int i = 0; i < rows.GetCount(); ++i)
            if (rows.GetItems(i).LineNo == line) return &rows.GetItems(i);
        return nullptr;
    }
    // The values of a row as "a|b|c".
    std::string Values(const std::string& line) {
        const cashflow_client::TReportData* row = Line(line);
        // Keeps a missing row distinct from a row without values, which gives an empty string.
        if (!row) return "(none)";
        std::string out;
        for (int c = 0; c < row->GetDataCount(); ++c) out += (c ? "|" : "") + row->GetDatas(c);
        return out;
    }

    cashflow_client::TReportBuilder builder;

private:
    static constexpr const char* kOldItems = R"SQL(
insert into JC_XJXM (RwID, StdCode, StdName, XMKind, ViewOrder, Direction) values
  (101, '01', '销售商品、提供劳务收到的现金', 0, 1, 1), (103, '03', '收到的其他与经营活动有关的现金', 0, 3, 1),
  (110, '10', '购买商品、接受劳务支付的现金', 0, 10, -1), (122, '22', '收回投资所收到的现金', 1, 22, 1),
  (130, '30', '购建固定资产所支付的现金', 1, 30, -1), (138, '38', '吸收投资所收到的现金', 2, 38, 1),
  (145, '45', '偿还债务所支付的现金', 2, 45, -1), (155, '55', '汇率变动对现金的影响', 3, 55, 1),
  (156, '56', '现金及现金等价物净增加额', 4, 56, 1), (157, '57', '净利润', 5, 57, 1),
  (161, '61', '经营性应收项目的减少', 5, 61, 1), (175, '75', '经营活动产生的现金流量净额', 5, 75, 1),
  (176, '76', '债务转为资本', 6, 76, 1), (179, '79', '现金的期末余额', 7, 79, 1),
  (180, '80', '现金的期初余额', 7, 80, 1), (181, '81', '现金等价物的期末余额', 7, 81, 1),
  (182, '82', '现金等价物的期初余额', 7, 82, 1), (183, '83', '现金及现金等价物净增加额', 7, 83, 1);
)SQL";
    static constexpr const char* kNewItems = R"SQL(
insert into JC_XJXM (RwID, StdCode, StdName, XMKind, ViewOrder, Direction) values
  (101, '01', '销售商品、提供劳务收到的现金', 0, 1, 1), (103, '03', '收到的其他与经营活动有关的现金', 0, 3, 1),
  (110, '21', '购买商品、接受劳务支付的现金', 0, 21, -1), (121, '121', '汇率变动对现金的影响', 3, 121, 1),
  (131, '131', '现金及现金等价物净增加额', 4, 131, 1), (132, '132', '加：期初现金及现金等价物余额', 4, 132, 1),
  (133, '133', '期末现金及现金等价物余额', 4, 133, 1), (157, '141', '净利润', 5, 141, 1),
  (170, '170', '经营活动产生的现金流量净额', 5, 170, 1), (179, '181', '现金的期末余额', 7, 181, 1),
  (180, '182', '现金的期初余额', 7, 182, 1), (181, '183', '现金等价物的期末余额', 7, 183, 1),
  (182, '184', '现金等价物的期初余额', 7, 184, 1), (185, '185', '现金及现金等价物净增加额', 7, 185, 1);
)SQL";
};

}  // namespace cashflow_test
