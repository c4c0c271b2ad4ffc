// The statement builder and calculator: rows and columns per selection,
// the old and the new layout, saving a period, and the check report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "K8_Base_XJLL.h"
#include "statement_fixture.h"

namespace test_statement {

using namespace cashflow_client;
using cashflow_test::TStatementSession;

namespace {

// Joins the title row, which is row 0 of the data, with "|", so that one string covers the number,
// order and text of the columns.
std::string Titles(TReportBuilder& builder) {
    const TReportData& title = builder.GetDatas().GetItems(0);
    std::string out = title.ItemText + "|" + title.LineNo;
    for (int c = 0; c < title.GetDataCount(); ++c) out += "|" + title.GetDatas(c);
    return out;
}

// Compares the whole text, so an indented item is found only when its leading tab is given too.
bool HasRowText(TReportBuilder& builder, const std::string& text) {
    for (int i = 0; i < builder.GetDatas().GetCount(); ++i)
        if (builder.GetDatas().GetItems(i).ItemText == text) return true;
    return false;
}

}  // namespace

// One selection and what it must build. The amounts of a line are joined with "|", one for each
// data column.
struct SelectionCase {
    const char* name;
    TReportSelectRec selection;
    const char* titles;
    const char* line1;   // the first operating inflow item
    const char* line9;   // the inflow subtotal
    bool supplementary;
};

// For period 3 the accumulated 160 is its 100 plus the 60 saved with period 2. A range adds its
// own columns instead: 40 + 100 + 25 = 165. A single day has no total column.
TEST(StatementBuilder, ColumnsAndValuesPerSelection) {
    const SelectionCase cases[] = {
        {"period 3 alone: accumulated = period 3 + saved period 2", TStatementSession::Months(3, 3),
         "项          目|行号|本期数|累计数", "100|160", "150|210", true},
        {"periods 2 to 4: no saved rows", TStatementSession::Months(2, 4),
         "项          目|行号|第2期|第3期|第4期|合计数", "40|100|25|165", "40|150|25|215", true},
        {"1 to 3 March", TStatementSession::Days(1, 3), "项          目|行号|2026-03-01|2026-03-02|2026-03-03|合计数",
         "100|0|0|100", "100|50|0|150", false},
        {"one day", TStatementSession::Days(2, 2), "项          目|行号|2026-03-02", "0", "50", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStatementSession f;
        f.builder.BuildData(c.selection, nullptr);
        EXPECT_EQ(Titles(f.builder), c.titles);
        EXPECT_EQ(f.Values("1"), c.line1);
        EXPECT_EQ(f.Values("9"), c.line9);
        // Period statements have the supplementary part; date statements lack both its heading and
        // its lines, such as 57.
        EXPECT_EQ(HasRowText(f.builder, "附表项目"), c.supplementary);
        EXPECT_EQ(f.Line("57") != nullptr, c.supplementary);
    }
}

TEST(StatementBuilder, RowsOfTheMainPartInStatementOrder) {
    TStatementSession f;
    f.builder.BuildData(TStatementSession::Months(3, 3), nullptr);
    std::vector<std::string> rows;
    // Ten rows reach from the title to the first investing item, enough to cover headings, items,
    // subtotals and a net.
    for (int i = 0; i < 10; ++i) {
        const TReportData& row = f.builder.GetDatas().GetItems(i);
        rows.push_back(std::to_string(row.ID) + " " + row.ItemText + " " + row.LineNo);
    }
    // Headings have ID 0 and no line number, hence the space left at their end. Computed rows have
    // negative IDs, and the tab marks the indented rows.
    const std::vector<std::string> expected = {
        "0 项          目 行号",
        "0 一、经营活动产生的现金流量 ",
        "101 \t销售商品、提供劳务收到的现金 1",
        "103 \t收到的其他与经营活动有关的现金 3",
        "-11 \t现金流入小计 9",
        "110 \t购买商品、接受劳务支付的现金 10",
        "-12 \t现金流出小计 20",
        "-10 经营活动产生的现金流量净额 21",
        "0 二、投资活动产生的现金流量 ",
        "122 \t收回投资所收到的现金 22",
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(f.Line("55")->ItemText, "四、汇率变动对现金的影响");
    EXPECT_EQ(f.Line("56")->ItemText, "五、现金及现金等价物净增加额");
    EXPECT_EQ(f.Line("76")->ItemText, "\t债务转为资本");
    EXPECT_TRUE(HasRowText(f.builder, "2．不涉及现金收支的投资和筹资活动"));
    EXPECT_TRUE(f.Line("9")->GetFontBold());
    EXPECT_TRUE(f.Line("56")->GetIsMainItem());
    EXPECT_FALSE(f.Line("57")->GetIsMainItem());
}

// Follows each source of the supplementary part: rules on accounts (57), accumulated amounts saved
// earlier (57), balances (79, 80) and sums over other lines (75, 83).
TEST(StatementBuilder, SupplementaryPartFromRulesSavedRowsAndOpeningBalances) {
    TStatementSession f;
    f.builder.BuildData(TStatementSession::Months(3, 3), nullptr);
    EXPECT_EQ(f.Values("57"), "90|95");    // credit sum of 6001, saved accumulation 5
    EXPECT_EQ(f.Values("61"), "0|0");      // no rules
    EXPECT_EQ(f.Values("75"), "90|95");    // reconciliation sum of 57..74
    EXPECT_EQ(f.Values("79"), "620|620");  // closing balance; accumulated = the period's
    EXPECT_EQ(f.Values("80"), "500|300");  // opening balance; accumulated = year start
    EXPECT_EQ(f.Values("83"), "240|640");  // 79 - 80 + 81 - 82
}

TEST(StatementBuilder, LayoutByTheLargestLineNumber) {
    // The two values sit on either side of the limit: a largest line number of 100 is still the
    // old layout, 101 is the new one.
    for (const auto& [line, isNew] : {std::pair{100, false}, std::pair{101, true}}) {
        TStatementSession f;
        // Removes the higher lines first, so that the inserted item alone decides the largest line
        // number.
        f.Db().ExecScript("delete from JC_XJXM where ViewOrder > 83");
        f.Db().ExecScript("insert into JC_XJXM (RwID, StdCode, StdName, XMKind, ViewOrder, Direction) values (999, '99', "
                          "'末项', 7, " + std::to_string(line) + ", 1)");
        EXPECT_EQ(f.builder.JudgeIsNewXJLLReport(), isNew) << line;
    }
}

TEST(StatementBuilder, SaveWritesSubtotalAndNetRowsAndSkipsHeadings) {
    TStatementSession f;
    f.builder.BuildData(TStatementSession::Months(3, 3), nullptr);
    // The fixture has saved rows for period 2 but none for period 3, which the save below adds.
    EXPECT_FALSE(f.builder.CheckExist());
    ASSERT_TRUE(f.builder.SaveReport());
    EXPECT_TRUE(f.builder.CheckExist());
    // ID 0 is asked for on purpose: its absence from the result shows that headings are not saved.
    EXPECT_EQ(f.Rows("select XJXMID, CurrPrice, AccuPrice from XJLL_Report where Period = 3 and XJXMID in (101, -11, -10, 0) "
                     "order by XJXMID"),
              "-11|150|210;-10|120|180;101|100|160");
    int valid = 0;
    // Adds a bool as 0 or 1, giving the number of rows that count as data; exactly that many must
    // be in the table.
    for (int i = 0; i < f.builder.GetDatas().GetCount(); ++i) valid += f.builder.GetDatas().GetItems(i).GetIsValidData();
    EXPECT_EQ(f.Count("XJLL_Report where Period = 3"), valid);
    EXPECT_EQ(f.Count("XJLL_Report where Period = 2"), 2);  // other periods untouched

    // Saving again replaces the period's rows.
    f.Line("1")->SetDatas(0, "111");
    // The count stays the same and the new value is there, so the old rows were replaced and not
    // added to.
    ASSERT_TRUE(f.builder.SaveReport());
    EXPECT_EQ(f.Count("XJLL_Report where Period = 3"), valid);
    EXPECT_EQ(f.Rows("select CurrPrice from XJLL_Report where Period = 3 and XJXMID = 101"), "111");
}

// With rstQuery the amounts come from saved statements: 20 and 40 add up to 60 over two periods,
// while period 2 alone shows its own 40 and its saved accumulation 60.
TEST(StatementBuilder, QueryShowsSavedStatements) {
    TStatementSession f;
    TReportSelectRec s = TStatementSession::Months(1, 2);
    s.SelectType = rstQuery;
    f.builder.BuildData(s, nullptr);
    EXPECT_EQ(f.Values("1"), "20|40|60");
    s.FromPeriod = s.ToPeriod = s.SavePeriod = 2;
    f.builder.BuildData(s, nullptr);
    EXPECT_EQ(f.Values("1"), "40|60");
    EXPECT_EQ(f.Values("3"), "0|0");
    EXPECT_EQ(f.builder.GetSavePeriod(), 2);
    // Zero here means that no column of a saved statement offers source analysis.
    EXPECT_EQ(f.builder.MaxColCanAnalSrcData(), 0);
}

TEST(StatementBuilder, BadValuesOrAFailingRequestLeaveTheSavedStatementAsItWas) {
    TStatementSession f;
    TReportSelectRec s = TStatementSession::Months(2, 2);
    f.builder.BuildData(s, nullptr);
    const std::string before = f.Rows("select XJXMID, CurrPrice, AccuPrice from XJLL_Report order by RwID");
    const int sent = f.Sent();
    // A text that is not a number must be caught before anything is sent; the unchanged request
    // count proves that no part of the save went out.
    f.Line("1")->SetDatas(0, "12abc");
    EXPECT_FALSE(f.builder.SaveReport());
    EXPECT_EQ(f.Sent(), sent);  // nothing sent
    // The value is made valid again, so that the second failure can come only from the refused
    // table.
    f.Line("1")->SetDatas(0, "12");
    f.RefuseChangesOf("XJLL_Report");
    EXPECT_FALSE(f.builder.SaveReport());
    EXPECT_EQ(f.Rows("select XJXMID, CurrPrice, AccuPrice from XJLL_Report order by RwID"), before);
}

// ---- the calculator

TEST(StatementCalculator, SubtotalsNetsAndTheNetIncreaseOfTheOldLayout) {
    TStatementSession f;
    f.builder.BuildData(TStatementSession::Months(3, 3), nullptr);
    EXPECT_EQ(f.Values("9"), "150|210");
    EXPECT_EQ(f.Values("20"), "30|30");
    EXPECT_EQ(f.Values("21"), "120|180");
    f.Line("55")->SetDatas(0, "5");
    f.Line("37")->SetDatas(0, "999");  // recomputed from its subtotals
    TReportCalculator(f.builder).Calculate();
    EXPECT_EQ(f.Values("37"), "0|0");
    // Column 0 gives 120 + 0 + 0 + 5 = 125. The accumulated column was not touched and stays at
    // 180.
    EXPECT_EQ(f.Values("56"), "125|180");  // 21 + 37 + 54 + 55
    EXPECT_EQ(f.Line("133"), nullptr);
}

// A subtotal sums the items of its range also when no item sits on the
// range's first line (no purchases on line 10, the pay paid out on line 12).
TEST(StatementCalculator, ASubtotalNeedsNoItemOnTheFirstLineOfItsRange) {
    for (const char* moved : {"update JC_XJXM set ViewOrder = 12 where RwID = 110",
                              "update JC_XJXM set ViewOrder = 2 where RwID = 101"}) {
        SCOPED_TRACE(moved);
        TStatementSession f;
        // The item table is changed before BuildData, which lays out the statement by it.
        f.Db().ExecScript(moved);
        f.builder.BuildData(TStatementSession::Months(3, 3), nullptr);
        EXPECT_EQ(f.Values("9"), "150|210");
        EXPECT_EQ(f.Values("20"), "30|30");
        EXPECT_EQ(f.Values("21"), "120|180");
    }
}

TEST(StatementCalculator, AnItemCountsUnderItsOwnActivityAndDirectionWhateverItsLine) {
    // The outflow item 110 (30.00 paid in March) given a line number outside
    // the operating outflows' range: it is still shown and summed there.
    struct Case {
        const char* moved;
        const char* investingOutflow;
    };
    const Case cases[] = {
        {"update JC_XJXM set ViewOrder = 1 where RwID = 110", "0|0"},   // before the inflows' lines
        {"update JC_XJXM set ViewOrder = 2 where RwID = 110", "0|0"},   // between two inflows
        {"update JC_XJXM set ViewOrder = 25 where RwID = 110", "0|0"},  // inside the investing lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        TStatementSession f;
        f.Db().ExecScript(c.moved);
        f.builder.BuildData(TStatementSession::Months(3, 3), nullptr);
        EXPECT_EQ(f.Values("9"), "150|210");
        EXPECT_EQ(f.Values("20"), "30|30");
        EXPECT_EQ(f.Values("21"), "120|180");
        // In the third case the item's line lies in the investing range, yet the investing outflow
        // subtotal stays 0: the item's kind decides and not its number.
        EXPECT_EQ(f.Values("36"), c.investingOutflow);
        // The item sits between the operating inflow and outflow subtotals.
        const auto& rows = f.builder.GetDatas();
        // The positions are looked up by ID, since the moved item may now share its line number
        // with another row.
        int inflowTotal = -1, item = -1, outflowTotal = -1;
        for (int i = 0; i < rows.GetCount(); ++i) {
            if (rows.GetItems(i).ID == -11) inflowTotal = i;
            if (rows.GetItems(i).ID == 110) item = i;
            if (rows.GetItems(i).ID == -12) outflowTotal = i;
        }
        EXPECT_LT(inflowTotal, item);
        EXPECT_LT(item, outflowTotal);
    }
}

// An item given the line number of a subtotal or a net (an item table may
// number its lines so) keeps its own amount, and the subtotals and nets
// theirs, on screen and when saved.
TEST(StatementCalculator, AnItemOnAComputedLineKeepsItsAmountAndTheTotalsTheirs) {
    // itemValues is what the moved item must show for the period and accumulated, the same amounts
    // as on its former line.
    struct Case {
        const char* moved;
        int item;
        const char* itemValues;
    };
    const Case cases[] = {
        {"update JC_XJXM set ViewOrder = 9 where RwID = 103", 103, "50|50"},    // an inflow on the inflow subtotal
        {"update JC_XJXM set ViewOrder = 20 where RwID = 110", 110, "30|30"},   // an outflow on the outflow subtotal
        {"update JC_XJXM set ViewOrder = 21 where RwID = 110", 110, "30|30"},   // an outflow on the net
        {"update JC_XJXM set ViewOrder = 21 where RwID = 101", 101, "100|160"}, // an inflow on the net
        {"update JC_XJXM set ViewOrder = 9 where RwID = 110", 110, "30|30"},    // an outflow on the inflow subtotal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        TStatementSession f;
        f.Db().ExecScript(c.moved);
        f.builder.BuildData(TStatementSession::Months(3, 3), nullptr);
        // Finds a row by ID. A lookup by line number would not tell the item from the computed row
        // that now has the same number.
        const auto values = [&f](int id) {
            const auto& rows = f.builder.GetDatas();
            for (int i = 0; i < rows.GetCount(); ++i)
                if (rows.GetItems(i).ID == id) return rows.GetItems(i).GetDatas(0) + "|" + rows.GetItems(i).GetDatas(1);
            return std::string("(none)");
        };
        EXPECT_EQ(values(c.item), c.itemValues);
        EXPECT_EQ(values(-11), "150|210");
        EXPECT_EQ(values(-12), "30|30");
        EXPECT_EQ(values(-10), "120|180");
        EXPECT_EQ(f.Values("56"), "120|180");
        // The statement view calculates again after an edit: still the same.
        TReportCalculator(f.builder).Calculate();
        EXPECT_EQ(values(c.item), c.itemValues);
        EXPECT_EQ(values(-10), "120|180");
        ASSERT_TRUE(f.builder.SaveReport());
        // Saved rows are keyed by XJXMID, so the item and the totals remain separate there too.
        // The order by puts the negative IDs of the totals first.
        EXPECT_EQ(f.Rows("select XJXMID, CurrPrice, AccuPrice from XJLL_Report where Period = 3 and XJXMID in (" +
                         std::to_string(c.item) + ", -11, -12, -10) order by XJXMID"),
                  "-12|30|30;-11|150|210;-10|120|180;" + std::to_string(c.item) + "|" +
                      std::string(c.itemValues));
    }
}

TEST(StatementCalculator, ClosingBalanceOfTheNewLayout) {
    // The argument gives the fixture the item table of the new layout; the ASSERT below makes sure
    // that the builder recognised it before the new line numbers are used.
    TStatementSession f(true);
    f.builder.BuildData(TStatementSession::Months(3, 3), nullptr);
    ASSERT_TRUE(IsNewXJLLReport);
    EXPECT_EQ(f.Values("40"), "120|180");
    EXPECT_EQ(f.Values("131"), "120|180");
    EXPECT_EQ(f.Values("132"), "600|600");  // year-start balances of lines 182 and 184
    // The closing balance is the increase plus the opening balance: 120 + 600 = 720 for the period
    // and 180 + 600 = 780 accumulated.
    EXPECT_EQ(f.Values("133"), "720|780");
}

TEST(StatementCalculator, ARangeTakesTheClosingBalanceOfItsLastPeriod) {
    TStatementSession f;
    f.builder.BuildData(TStatementSession::Months(2, 4), nullptr);
    // Balances are not summed over periods: the last column repeats the 645 of period 4. Each
    // closing balance is the next opening one, as in 500 + 120 = 620.
    EXPECT_EQ(f.Values("79"), "500|620|645|645");
    EXPECT_EQ(f.Values("80"), "460|500|620|300");  // the builder's year-start balance stays
    // Flows, unlike balances, do add up: 40 + 120 + 25 = 185.
    EXPECT_EQ(f.Values("21"), "40|120|25|185");
}

TEST(StatementCalculator, DateStatementsHaveNoReconciliation) {
    TStatementSession f;
    f.builder.BuildData(TStatementSession::Days(1, 3), nullptr);
    // The days bring 100, 50 and -30, the last being the outflow of 3 March, which makes 120 in
    // total.
    EXPECT_EQ(f.Values("21"), "100|50|-30|120");
    EXPECT_EQ(f.Line("75"), nullptr);
}

TEST(StatementCalculator, AMissingLineIsNotWrittenAndReadsZero) {
    TStatementSession f;
    f.builder.BuildData(TStatementSession::Months(3, 3), nullptr);
    // Without its number the row can't be found by the calculator, which then reads the line as 0
    // and reports index -1.
    f.Line("21")->LineNo = "";
    f.Line("56")->SetDatas(0, "");
    TReportCalculator calc(f.builder);
    calc.Calculate();
    EXPECT_EQ(calc.MoneyNumByLineNo("21", 0), 0);
    EXPECT_EQ(calc.ItemIndexByLineNo("21"), -1);
    EXPECT_EQ(f.Values("56"), "0|0");
}

// ---- the check report

TEST(StatementCheck, BalancedWithinATenThousandth) {
    TStatementSession f;
    f.builder.BuildData(TStatementSession::Months(3, 3), nullptr);
    f.Line("75")->SetDatas(0, "120.00005");
    f.Line("75")->SetDatas(1, "180");
    f.Line("83")->SetDatas(0, "120");
    f.Line("83")->SetDatas(1, "180");
    std::vector<std::string> lines;
    f.builder.DoCheck(lines);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "账套：(001)本单位");
    EXPECT_EQ(lines[1].rfind("时间：", 0), 0u);
    EXPECT_NE(lines[1].find("\t操作员：admin"), std::string::npos);
    const std::vector<std::string> rest(lines.begin() + 2, lines.end());
    // The total of an unanalysed voucher is credit minus debit: 0.00 - 7.00 = -7.00.
    const std::vector<std::string> expected = {
        "报告期：2026年3月",
        "",
        "1、多借多贷抵减凭证共0张",
        "",
        "2、主表凭证共4张，存在有凭证分录未分析的凭证共1张，如下：",
        "  (1).2026-03-03\t收1",
        "    借方金额小计为7.00，贷方金额小计为0.00，合计金额为-7.00",
        "",
        "3、特殊凭证共0张",
        "",
        "4、现金流量表平衡检测",
        "  (1)、经营活动产生的净流量净额",
        "    (1.1)本期数",
        "      检查平衡！",
        "    (1.2)累计数",
        "      检查平衡！",
        "",
        "  (2)、现金及现金等价物净增加额",
        "    (2.1)本期数",
        "      检查平衡！",
        "    (2.2)累计数",
        "      检查平衡！",
    };
    EXPECT_EQ(rest, expected);
}

TEST(StatementCheck, UnbalancedStatementShowsBothValuesAndTheDifference) {
    TStatementSession f;
    TReportSelectRec s = TStatementSession::Months(3, 3);
    // With special vouchers left out, the third section becomes a single remark in place of a
    // count.
    s.ConsiderSpecial = false;
    f.builder.BuildData(s, nullptr);
    std::vector<std::string> lines;
    f.builder.DoCheck(lines);
    // The comparison starts at the third section. If that line is missing the tail is empty and
    // the comparison fails.
    const auto from = std::find(lines.begin(), lines.end(), "3、特殊凭证对附表项目的影响在本次出表过程中未予考虑");
    const std::vector<std::string> tail(from, lines.end());
    // The difference is supplementary minus main: 90 - 120 = -30 and 95 - 180 = -85, then 240 -
    // 120 = 120 and 640 - 180 = 460.
    const std::vector<std::string> expected = {
        "3、特殊凭证对附表项目的影响在本次出表过程中未予考虑",
        "",
        "4、现金流量表平衡检测",
        "  (1)、经营活动产生的净流量净额",
        "    (1.1)本期数",
        "      检查不平衡！",
        "        主表：120.00",
        "        附表：90.00",
        "        差额：-30.00",
        "    (1.2)累计数",
        "      检查不平衡！",
        "        主表：180.00",
        "        附表：95.00",
        "        差额：-85.00",
        "",
        "  (2)、现金及现金等价物净增加额",
        "    (2.1)本期数",
        "      检查不平衡！",
        "        主表：120.00",
        "        附表：240.00",
        "        差额：120.00",
        "    (2.2)累计数",
        "      检查不平衡！",
        "        主表：180.00",
        "        附表：640.00",
        "        差额：460.00",
    };
    EXPECT_EQ(tail, expected);
}

// An investing item numbered with the operating net's line (it shows under
// the investing activity, after that net): the check compares the net.
TEST(StatementCheck, TheOperatingNetIsCheckedNotAnItemOnItsLine) {
    TStatementSession f;
    f.Db().ExecScript("update JC_XJXM set ViewOrder = 21 where RwID = 122");
    f.builder.BuildData(TStatementSession::Months(3, 3), nullptr);
    std::vector<std::string> lines;
    f.builder.DoCheck(lines);
    const auto from = std::find(lines.begin(), lines.end(), "  (1)、经营活动产生的净流量净额");
    // The value of the main part stands three lines below the heading, after the column name and
    // the verdict, so at least four lines must be there before it is read.
    ASSERT_GE(std::distance(from, lines.end()), 4) << "the check is missing";
    EXPECT_EQ(*(from + 3), "        主表：120.00");
}

TEST(StatementCheck, DateStatementsEndAfterTheVoucherCounts) {
    TStatementSession f;
    f.builder.BuildData(TStatementSession::Days(1, 3), nullptr);
    std::vector<std::string> lines;
    f.builder.DoCheck(lines);
    EXPECT_EQ(lines[2], "报告期：2026-03-01至2026-03-03");
    // The last line still belongs to the unanalysed voucher of the second section, so neither the
    // special vouchers nor the balance check follow for dates.
    EXPECT_EQ(lines.back(), "    借方金额小计为7.00，贷方金额小计为0.00，合计金额为-7.00");
}

}  // namespace test_statement
