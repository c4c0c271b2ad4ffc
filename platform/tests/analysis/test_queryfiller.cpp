// The grid filler of fixed queries: order, levels, totals, head layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/analysis/queryfiller.h"
#include "platform/screens/gridview.h"

namespace test_queryfiller {

using namespace platform;

namespace {

// Bills of two years and three months in shuffled order.
IQELRecordSet Bills() {
    // Fields are named as the column definitions below refer to them; a row's values must follow
    // the order of these AddField calls.
    auto rs = TQELRecordSet::Create();
    rs->AddField("YWYear", dtInteger);
    rs->AddField("YWMonth", dtInteger);
    rs->AddField("YWDate", dtDateTime);
    rs->AddField("BillCode", dtString);
    rs->AddField("YS", dtCurrency);
    rs->AddField("SH", dtCurrency);
    struct R { int y, m; const char* date; const char* code; double ys, sh; };
    // The codes B1 to B5 give the expected date order, so a wrong sort shows at once in the code
    // column. B4 and B3 share a month but come in reverse date order, which the date key has to
    // put right.
    const R rows[] = {
        {2026, 2, "2026-02-10", "B5", 0.10, 0.00},  {2025, 12, "2025-12-20", "B2", 100.01, 1.00},
        {2026, 1, "2026-01-15", "B4", 0.20, 0.05},  {2025, 12, "2025-12-05", "B1", 200.02, 2.00},
        {2026, 1, "2026-01-03", "B3", 0.10, 0.05},
    };
    // Amounts become Currency before they enter the record set, because doubles such as 0.10 and
    // 0.20 do not add up to exactly 0.30. The date goes in as text although its field is
    // dtDateTime.
    for (const R& r : rows)
        rs->AppendRow({Variant(r.y), Variant(r.m), Variant(r.date), Variant(r.code), Variant(Currency::FromDouble(r.ys)),
                       Variant(Currency::FromDouble(r.sh))});
    return rs;
}

// Grid columns follow the creation order from 1, so the code is column 4 and the two amounts are 5
// and 6. The first grouped column gives total level 1 (year), the second level 2 (month). Changing
// the order here moves all the column numbers and levels that the tests expect.
void DefineBills(TQELQueryDef& q) {
    q.CreateColumn("年度", "YWYear", qctInteger).SetGrouped(true);
    q.CreateColumn("月份", "YWMonth", qctInteger).SetGrouped(true);
    q.CreateColumn("业务日期", "YWDate", qctDateTime);
    q.CreateColumn("单据编号", "BillCode", qctString);
    q.CreateColumn("应收", "YS", qctAmount).SetGathered(true);
    q.CreateColumn("收回", "SH", qctAmount).SetGathered(true);
    // The date is the one explicit sort key. The rows still have to come out together by year and
    // month, or a group would be totalled in pieces.
    q.QueryOrders().AddOrderByColumn("YWDate", 0);
}

// Notes level and target row around each append. The row arrives by reference, and this hook
// leaves it unchanged, so the log shows the filler's own positions.
struct Logger : IQELQueryFillHooks {
    std::vector<std::string> log;
    void BeforeAppendRow(TQELQueryFiller&, int level, int& row) override {
        log.push_back("before " + std::to_string(level) + "@" + std::to_string(row));
    }
    void AfterAppendRow(TQELQueryFiller&, int level, int& row) override {
        log.push_back("after " + std::to_string(level) + "@" + std::to_string(row));
    }
};

}  // namespace

TEST(QueryFiller, GroupsSortsAndTotalsExactly) {
    TQELQueryDef q;
    DefineBills(q);
    TK8GridView grid;
    TQELQueryFiller filler(q, grid);
    // One caption line makes row 1 the head under the hidden row 0, which is why filled rows start
    // at 2 throughout these tests.
    EXPECT_EQ(filler.DefineGridHead(), 1);
    Logger hooks;
    filler.Fill(*Bills(), &hooks);

    // (level, code, ys, sh) per row from row 2
    struct Row { int level; const char* year; const char* month; const char* code; const char* ys; const char* sh; };
    // Level -1 is a data row, 2 a month total, 1 a year total and 0 the grand total. The inner
    // group closes first: after B2 come month 12 with 200.02 + 100.01 = 300.03 and then year 2025
    // with the same sum. The grand total adds the years: 300.03 + 0.40 = 300.43.
    const Row expected[] = {
        {-1, "2025", "12", "B1", "200.02", "2.00"}, {-1, "2025", "12", "B2", "100.01", "1.00"},
        {2, "2025", "12", "", "300.03", "3.00"},    {1, "2025", "", "", "300.03", "3.00"},
        {-1, "2026", "1", "B3", "0.10", "0.05"},    {-1, "2026", "1", "B4", "0.20", "0.05"},
        {2, "2026", "1", "", "0.30", "0.10"},       {-1, "2026", "2", "B5", "0.10", "0.00"},
        {2, "2026", "2", "", "0.10", "0.00"},       {1, "2026", "", "", "0.40", "0.10"},
        {0, "合计", "", "", "300.43", "3.10"},
    };
    // Two head rows and eleven filled ones make 13, so the grand total stands in row 12.
    ASSERT_EQ(grid.RowCount(), 2 + int(std::size(expected)));
    for (int i = 0; i < int(std::size(expected)); ++i) {
        const Row& e = expected[i];
        int r = 2 + i;
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(TQELQueryFiller::LevelOfRow(grid, r), e.level);
        EXPECT_EQ(grid.Cells(1, r), e.year);
        EXPECT_EQ(grid.Cells(2, r), e.month);
        EXPECT_EQ(grid.Cells(4, r), e.code);
        EXPECT_EQ(grid.Cells(5, r), e.ys);
        EXPECT_EQ(grid.Cells(6, r), e.sh);
    }
    // The cell keeps a typed amount beside its text. Raw Currency counts ten-thousandths: 300.43 *
    // 10000 = 3004300.
    EXPECT_EQ(grid.CellValue(5, 12), Variant(Currency::FromRaw(3004300)));
    // Eleven rows log two entries each. Entry 2n is the "before" of row 2 + n and entry 2n + 1 its
    // "after", so entry 5 belongs to row 4, the first month total.
    ASSERT_EQ(hooks.log.size(), 22u);
    EXPECT_EQ(hooks.log[0], "before -1@2");
    EXPECT_EQ(hooks.log[5], "after 2@4");
    EXPECT_EQ(hooks.log[21], "after 0@12");
}

// A hook writes an opening row at 3 and a cumulative row after each month
// total; the filler's rows land below them.
TEST(QueryFiller, BeforeAppendRowMovesTheRow) {
    // Raising row reserves the line just written, and the filler goes on from the new position.
    // Without the increment its own row would land on the same line. A line written by the hook
    // has no level and therefore reads as -1, like a data row.
    struct Opening : IQELQueryFillHooks {
        void BeforeAppendRow(TQELQueryFiller& f, int, int& row) override {
            TK8GridView& g = f.Grid();
            // Row 2 is the first row offered, so the opening line is written once, before B1.
            if (row == 2) {
                g.Cell(1, row).Text = "期初余额";
                ++row;
            } else if (TQELQueryFiller::LevelOfRow(g, row - 1) == 2) {
                // The row above is a month total. B1 and B2 stand in 3 and 4 and their month total
                // in 5, so the call for the year total at row 6 writes here and moves that total
                // to 7. The next call sees level 1 above it and writes nothing.
                g.Cell(1, row).Text = "本年累计";
                ++row;
            }
        }
    } hooks;
    TQELQueryDef q;
    DefineBills(q);
    TK8GridView grid;
    TQELQueryFiller filler(q, grid);
    filler.DefineGridHead();
    filler.Fill(*Bills(), &hooks);
    EXPECT_EQ(grid.Cells(1, 2), "期初余额");
    EXPECT_EQ(TQELQueryFiller::LevelOfRow(grid, 2), -1);  // no kept level
    EXPECT_EQ(grid.Cells(4, 3), "B1");
    EXPECT_EQ(TQELQueryFiller::LevelOfRow(grid, 5), 2);
    EXPECT_EQ(grid.Cells(1, 6), "本年累计");
    EXPECT_EQ(TQELQueryFiller::LevelOfRow(grid, 7), 1);
    // The grand total stays last although the hook has pushed it down by one opening row and three
    // cumulative rows.
    EXPECT_EQ(grid.Cells(1, grid.RowCount() - 1), "合计");
}

TEST(QueryFiller, TotalRowOnlyWhenGroupedOrSummed) {
    struct Case { bool grouped, summed; int rows; int totalRows; };
    // Either a grouped or a summed column is enough for the grand total, and grouping gives it
    // even for an empty record set. Without both, three records give three data rows and nothing
    // below them.
    const Case cases[] = {{false, false, 3, 0}, {true, false, 0, 1}, {false, true, 2, 1}, {true, true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.grouped) + std::to_string(c.summed) + std::to_string(c.rows));
        auto rs = TQELRecordSet::Create();
        rs->AddField("RwID", dtInteger);
        rs->AddField("Amount", dtCurrency);
        for (int i = 0; i < c.rows; ++i) rs->AppendRow({Variant(int32_t(i + 1)), Variant(Currency::FromInt(i))});
        TQELQueryDef q;
        // The grouping column is hidden, so the total row must not depend on the column being
        // shown.
        q.CreateColumn("行", "RwID", qctInteger).SetGrouped(c.grouped).SetVisibled(!c.grouped);
        q.CreateColumn("金额", "Amount", qctAmount).SetGathered(c.summed);
        TK8GridView grid;
        TQELQueryFiller filler(q, grid);
        filler.DefineGridHead();
        filler.Fill(*rs, nullptr);
        int totals = 0, data = 0;
        // Group totals have levels above 0 and would be counted in neither sum.
        for (int r = 2; r < grid.RowCount(); ++r) {
            int level = TQELQueryFiller::LevelOfRow(grid, r);
            totals += level == 0;
            data += level < 0;
        }
        EXPECT_EQ(totals, c.totalRows);
        EXPECT_EQ(data, c.rows);
    }
}

TEST(QueryFiller, HeadLinesMergeAndSpan) {
    TQELQueryDef q;
    q.CreateColumn("单据", "Code", qctString);                                       // 1 line
    q.CreateColumn("原币", "YSO", qctAmount).AddCptns({"应收", "原币"});               // 2 lines
    q.CreateColumn("本位币", "YSN", qctAmount).AddCptns({"应收", "本位币"});
    q.CreateColumn("a", "A", qctAmount).AddCptns({"合计", "收回", "本月"});             // 3 lines
    q.CreateColumn("b", "B", qctAmount).AddCptns({"合计", "收回", "累计", "本位币"});   // 4 lines
    q.CreateColumn("隐藏", "RwID", qctInteger).SetVisibled(false);
    TK8GridView grid;
    TQELQueryFiller filler(q, grid);
    // The longest caption list, that of column b, sets the number of head lines for the whole
    // grid. With the hidden row 0 that makes five fixed rows.
    EXPECT_EQ(filler.DefineGridHead(), 4);
    EXPECT_EQ(grid.FixedRows(), 5);
    EXPECT_FALSE(grid.RowVisible(0));
    // A cell outside any merge is taken as a rectangle of itself, so a missing merge fails with
    // readable coordinates instead of reading an empty optional. The rectangle is left, top,
    // right, bottom.
    auto merge = [&](int c, int r) { return grid.MergeAt(c, r).value_or(TGridRect{c, r, c, r}); };
    EXPECT_EQ(merge(1, 1), (TGridRect{1, 1, 1, 4}));   // single caption spans down
    EXPECT_EQ(merge(2, 1), (TGridRect{2, 1, 3, 1}));   // shared "应收"
    EXPECT_EQ(grid.Cells(2, 1), "应收");
    EXPECT_EQ(merge(2, 2), (TGridRect{2, 2, 2, 4}));   // "原币" spans its lower rows
    EXPECT_EQ(merge(4, 1), (TGridRect{4, 1, 5, 1}));   // "合计"
    EXPECT_EQ(merge(4, 2), (TGridRect{4, 2, 5, 2}));   // "收回"
    EXPECT_EQ(merge(4, 3), (TGridRect{4, 3, 4, 4}));   // "本月"
    EXPECT_EQ(grid.Cells(5, 4), "本位币");
    EXPECT_EQ(grid.Cells(6, 1), "RwID");               // hidden: its field name
    EXPECT_FALSE(grid.Columns(6).Visible);
}

TEST(QueryFiller, RowNumbersCollapseAndDisplayTypes) {
    TQELQueryDef q;
    DefineBills(q);
    q.SetShowRowNumber(true);
    q.SetCollapsed(true);
    q.SetSubTRColor(clSilver);
    TK8GridView grid;
    TQELQueryFiller filler(q, grid);
    filler.DefineGridHead();
    filler.Fill(*Bills(), nullptr);
    // The row number takes grid column 1 and shifts the defined columns right by one, so code that
    // needs a column should look it up by name.
    EXPECT_EQ(filler.ColByColumnName("BillCode"), 5);
    EXPECT_EQ(grid.Cells(1, 2), "1");
    EXPECT_EQ(grid.Cells(1, 3), "2");
    // Rows 4 and 5 are the month and year totals. They get no number, and the count runs on across
    // groups, so B3 in row 6 is the third.
    EXPECT_EQ(grid.Cells(1, 6), "3");
    EXPECT_FALSE(grid.RowVisible(2));   // data rows closed
    EXPECT_FALSE(grid.RowVisible(4));   // month total closed
    EXPECT_TRUE(grid.RowVisible(5));    // year total open
    // The subtotal colour is read from an ordinary cell of the month total's row, in row 4.
    EXPECT_EQ(grid.Cell(3, 4).Color, clSilver);
    // Opening to level 2, the innermost group here, brings the data rows back into view.
    TQELQueryFiller::ExpandRows(grid, 2);
    EXPECT_TRUE(grid.RowVisible(2));

    // A null shows as nothing while a zero amount shows as 0.00, so the two stay distinguishable.
    // Text that is no number passes through an integer column unchanged.
    EXPECT_EQ(TQELQueryFiller::DisplayText(Variant(), qctAmount), "");
    EXPECT_EQ(TQELQueryFiller::DisplayText(Variant("批次一"), qctInteger), "批次一");
    EXPECT_EQ(TQELQueryFiller::DisplayText(Variant(0), qctAmount), "0.00");
    EXPECT_EQ(TQELQueryFiller::DisplayText(Variant("2026-01-03"), qctDateTime), "2026-01-03");
}

// A ledger's or query's amounts read as the bills show them: thousands
// separators and the column's decimals, never "12000.50".
TEST(QueryFiller, AmountsShowThousandsSeparatorsInTheirDecimals) {
    struct Case {
        Variant Value;
        int Decimals;
        const char* Shown;
    };
    // 999.994 lies just below the point where rounding would carry into 1,000.00 and bring in a
    // separator. The text "3000" is formatted like a number, and the minus sign stands before the
    // first group of digits.
    const Case cases[] = {
        {Variant(12000.5), 2, "12,000.50"},
        {Variant(-1234567.891), 2, "-1,234,567.89"},
        {Variant(999.994), 2, "999.99"},
        {Variant(12000.5), 4, "12,000.5000"},
        {Variant(12000.4), 0, "12,000"},
        {Variant("3000"), 2, "3,000.00"},
        {Variant(0), 2, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQELQueryFiller::DisplayText(c.Value, qctAmount, c.Decimals), c.Shown) << c.Shown;
}

TEST(QueryFiller, SameTextsMergeDownDataRows) {
    auto rs = TQELRecordSet::Create();
    rs->AddField("Proj", dtString);
    rs->AddField("Item", dtString);
    for (auto [p, i] : {std::pair{"甲", "1"}, {"甲", "2"}, {"乙", "3"}}) rs->AppendRow({Variant(p), Variant(i)});
    TQELQueryDef q;
    q.CreateColumn("项目", "Proj", qctString);
    q.CreateColumn("明细", "Item", qctString);
    q.SetSameTXTMerged(true);
    TK8GridView grid;
    TQELQueryFiller filler(q, grid);
    filler.DefineGridHead();
    filler.Fill(*rs, nullptr);
    // The merge can be asked for from its lower cell too. Rows 2 and 3 share "甲" and form one
    // block, row 4 has another text, and the second column has no equal neighbours.
    ASSERT_TRUE(grid.MergeAt(1, 3).has_value());
    EXPECT_EQ(*grid.MergeAt(1, 2), (TGridRect{1, 2, 1, 3}));
    EXPECT_FALSE(grid.MergeAt(1, 4).has_value());
    EXPECT_FALSE(grid.MergeAt(2, 2).has_value());
}

}  // namespace test_queryfiller

namespace test_queryfiller {

namespace {

// The Seq column of the data rows, top to bottom.
std::vector<int> SeqOrder(const TK8GridView& grid, int seqCol) {
    // Seq holds each record's position in the source, so the result shows directly how the filler
    // rearranged the records. Total rows have levels from 0 up and are left out, as std::stoi
    // would throw on a cell without a number.
    std::vector<int> seq;
    for (int r = 2; r < grid.RowCount(); ++r)
        if (TQELQueryFiller::LevelOfRow(grid, r) < 0) seq.push_back(std::stoi(grid.Cells(seqCol, r)));
    return seq;
}

}  // namespace

// Nulls first, numbers by value (5 and 5.0 equal, so they keep their order),
// texts byte by byte after the numbers; descending reverses the values but
// not the order of equal ones.
TEST(QueryFiller, OrderFollowsValuesOfEveryKindStably) {
    auto rs = TQELRecordSet::Create();
    rs->AddField("Seq", dtInteger);
    rs->AddField("K", dtString);
    std::vector<Variant> values;
    // The column is declared as dtString but receives nulls, doubles, integers and texts, so the
    // comparison has to follow each value's kind and not the field type.
    for (const char* t : {"a", "5", "", "2.5", "5.0", "B", "-3", "a", "", "5"}) {
        std::string s = t;
        if (s.empty()) values.emplace_back();
        else if (s == "2.5" || s == "5.0") values.emplace_back(std::stod(s));
        else if (s == "5" || s == "-3") values.emplace_back(int32_t(std::stoi(s)));
        else values.emplace_back(s);
    }
    for (int i = 0; i < int(values.size()); ++i) rs->AppendRow({Variant(int32_t(i)), values[size_t(i)]});
    struct Case {
        int orderType;
        std::vector<int> expected;
    };
    // Ascending: nulls 2 and 8, then -3 (6), 2.5 (3), the fives 1, 4, 9, then "B" (5) before "a"
    // (0, 7), since capitals have smaller byte values. Descending turns the groups round, yet 1,
    // 4, 9 stay in source order; simply reversing the ascending list would give 9, 4, 1.
    const Case cases[] = {
        {0, {2, 8, 6, 3, 1, 4, 9, 5, 0, 7}},
        {1, {0, 7, 5, 1, 4, 9, 3, 6, 2, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("order type " + std::to_string(c.orderType));
        TQELQueryDef q;
        q.CreateColumn("序", "Seq", qctInteger);
        q.CreateColumn("值", "K", qctString);
        q.QueryOrders().AddOrderByColumn("K", c.orderType);
        TK8GridView grid;
        TQELQueryFiller filler(q, grid);
        filler.DefineGridHead();
        filler.Fill(*rs, nullptr);
        EXPECT_EQ(SeqOrder(grid, 1), c.expected);
    }
}

// Keys whose values together cannot be packed into one number are compared
// key by key; both ways give the order of a plain stable sort.
TEST(QueryFiller, ManyWideKeysSortAsAPlainStableSort) {
    constexpr int kRows = 400, kKeys = 9;
    auto rs = TQELRecordSet::Create();
    rs->AddField("Seq", dtInteger);
    for (int k = 0; k < kKeys; ++k) rs->AddField("K" + std::to_string(k), dtInteger);
    std::vector<std::vector<int>> rows;
    // A fixed seed with wrapping unsigned arithmetic gives the same rows on every run, so a
    // failure can be repeated.
    uint32_t seed = 99;
    for (int i = 0; i < kRows; ++i) {
        // Element 0 is the sequence number, so key Kk sits at index k + 1.
        std::vector<int> row{i};
        std::vector<Variant> values;
        values.emplace_back(int32_t(i));
        for (int k = 0; k < kKeys; ++k) {
            seed = seed * 1103515245u + 12345u;
            // The first key has few values so later keys decide often.
            int v = k == 0 ? int(seed >> 16) % 3 : int(seed >> 8) % 1000;
            row.push_back(v);
            values.emplace_back(int32_t(v));
        }
        rows.push_back(row);
        rs->AppendRow(values);
    }
    // Two keys span 3 * 1000 combinations and fit easily in one number. Nine span 3 * 1000^8,
    // about 3e24, which is beyond 64 bits (about 1.8e19).
    for (int keys : {2, kKeys}) {
        SCOPED_TRACE(std::to_string(keys) + " keys");
        TQELQueryDef q;
        q.CreateColumn("序", "Seq", qctInteger);
        // Even-numbered keys sort ascending and odd ones descending, so both directions meet
        // within one sort.
        for (int k = 0; k < keys; ++k) q.QueryOrders().AddOrderByColumn("K" + std::to_string(k), k % 2);
        TK8GridView grid;
        TQELQueryFiller filler(q, grid);
        filler.DefineGridHead();
        filler.Fill(*rs, nullptr);
        auto expected = rows;
        // The reference order. Here k is the index in the row, so key k - 1 decides the direction.
        // Full ties return false and std::stable_sort leaves them in source order, which the
        // filler has to match.
        std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
            for (int k = 1; k <= keys; ++k)
                if (a[size_t(k)] != b[size_t(k)]) return (k - 1) % 2 ? a[size_t(k)] > b[size_t(k)] : a[size_t(k)] < b[size_t(k)];
            return false;
        });
        std::vector<int> seq;
        for (const auto& r : expected) seq.push_back(r[0]);
        EXPECT_EQ(SeqOrder(grid, 1), seq);
    }
}

}  // namespace test_queryfiller
