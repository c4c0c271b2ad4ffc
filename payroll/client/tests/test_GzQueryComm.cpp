// The payroll query engine: loading, the grid layout, aggregates, the
// fallback to the default scheme and the schemes of a category.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Util_GzQueryComm.h"
#include "platform/core/format.h"
#include "platform/screens/gridview.h"

namespace test_GzQueryComm {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;

namespace {

// Departments grouped, names, and two summed wage items of the current pay-off.
class TGzTestQuery : public TAggQuery {
public:
    // Appended directly to the period condition, so a value has to start with " and", as in " and
    // 1=0".
    std::string Where;
    std::string DefineQueryCaption() override { return "测试查询"; }
    // The schemes of this query are stored under this number; the scheme test below saves and
    // looks them up with 563.
    int32_t DefineQueryType() override { return 563; }
    void DefaultSet(TQueryFaSet& s) override {
        // This also runs when a scheme is thrown away, so it must start from nothing. Otherwise
        // the four fields would be added to those already there.
        s.SelFields().Clear();
        s.OrderFields().Clear();
        // NewSelField returns the field inside the scheme, so its state can be set on the spot.
        // The grouped field drives sorting, subtotals and merging, and the gathered ones below are
        // summed.
        s.SelFields().NewSelField(GzLabelEmployeeInfo, "BmName", true, true, 10, "部门").Sel.State = ssGrouped;
        s.SelFields().NewSelField(GzLabelEmployeeInfo, "EmployeeName", true, true, 10, "姓名");
        s.SelFields().NewSelField(GzLabelSalaryDetail, "F1", true, true, 8, "基本工资").Sel.State = ssGathered;
        s.SelFields().NewSelField(GzLabelSalaryDetail, "F2", true, true, 8, "奖金").Sel.State = ssGathered;
    }
    std::string BuildSql() override {
        // The scheme is not consulted: these four columns are the whole result, whatever fields
        // were added. The text has no order by, so the sorting seen in the tests comes from the
        // engine. The two placeholders stand for the current year and period and are replaced
        // before the text runs.
        return " select E.BmName, E.EmployeeName, P.F1, P.F2 from Gz_SalaryDetail p inner join Gz_EmView E on "
               "p.EmployeeID=E.RwID where p.GzYear=<当前年> and p.GzPeriod=<当前期>" + Where;
    }
};

struct TGzQueryFixture : TGzFixture {
    platform::TK8GridView grid;
    TGzTestQuery query;
    platform::TQELFilterParticipant frame;
    TGzQueryFixture() {
        Dm();
        // 1000.555 is there for the rounding to two decimals, and row 4 lies in the previous
        // period and must not appear.
        session.Database()->ExecScript(
            "insert into Gz_EmployeeInfo (RwID, GzLbID, EmployeeCode, EmployeeName, BMID) values (3, 1, '0003', '王五', 1);"
            "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo, F1, F2) values "
            "(1, 1, 1, 2026, 3, 0, 3000, 100), (2, 1, 2, 2026, 3, 0, 4000, 200), (3, 1, 3, 2026, 3, 0, 1000.555, 0),"
            "(4, 1, 1, 2026, 2, 0, 2900, 50)");
        query.SetUiUtil(&frame);
        query.SetContext(&session.Context());
        query.SetCurrGrid(&grid);
        query.Scheme().DefaultSet();
    }
    std::vector<std::string> Column(int col) const {
        std::vector<std::string> out;
        // Runs to the last grid row, so subtotal, average and total rows are part of the returned
        // texts.
        for (int r = GzFirstDataRow; r < grid.RowCount(); ++r) out.push_back(grid.Cells(col, r));
        return out;
    }
};

using Texts = std::vector<std::string>;

}  // namespace

TEST(GzQuery, RowsFromRowTwoWithNumbersTagsAndATotal) {
    TGzQueryFixture f;
    // The scheme groups by one field, and Refresh corrects the member itself, not just the layout.
    f.query.GroupDepth = 5;  // cut to the one grouped field
    f.query.Refresh();
    EXPECT_EQ(f.query.GroupDepth, 1);
    EXPECT_EQ(f.grid.Cells(1, GzHeadRow), "行号");
    EXPECT_EQ(f.grid.Cells(2, GzHeadRow), "部门");
    EXPECT_EQ(f.grid.Cells(4, GzHeadRow), "基本工资");
    EXPECT_FALSE(f.grid.RowVisible(0));
    // Sorted by department (the grouped field); amounts with two decimals.
    EXPECT_EQ(f.Column(2), (Texts{"办公室", "办公室", "财务处", ""}));
    // The total is rounded from the exact sum: 3000 + 1000.555 + 4000 = 8000.555, shown as
    // 8000.56.
    EXPECT_EQ(f.Column(4), (Texts{"3000.00", "1000.56", "4000.00", "8000.56"}));
    EXPECT_EQ(f.Column(1), (Texts{"1", "2", "3", "总计[3]"}));
    EXPECT_EQ(f.grid.Cell(0, 2).Tag, GzDataRowTag);
    EXPECT_EQ(std::any_cast<int>(f.grid.CellObject(0, 3)), 2);
    // Row 5 is the total, which carries 0 in the tag where data rows carry GzDataRowTag.
    EXPECT_EQ(f.grid.Cell(0, 5).Tag, 0);
    EXPECT_EQ(f.grid.TailRowCount, 1);
    EXPECT_EQ(f.grid.FrozenCol, 4);
}

TEST(GzQuery, SubtotalsAveragesAndMergedDepartments) {
    TGzQueryFixture f;
    f.query.SubTotalRows = true;
    f.query.AvgRows = true;
    f.query.MergeTexts = true;
    f.query.Refresh();
    // A row's number is its grid row less one, so the rows below a subtotal count it in.
    EXPECT_EQ(f.Column(1), (Texts{"1", "2", "小计[2]", "平均[2]", "5", "小计[1]", "平均[1]", "总计[3]", "平均[3]"}));
    EXPECT_EQ(f.Column(2)[2], "办公室");  // the group's value in its subtotal
    EXPECT_EQ(f.Column(4)[2], "4000.56");
    // 4000.555 / 2 = 2000.2775, rounded for display. The overall average below is 8000.555 / 3 =
    // 2666.8516..., shown as 2666.85.
    EXPECT_EQ(f.Column(4)[3], "2000.28");
    EXPECT_EQ(f.Column(5)[6], "200.00");
    EXPECT_EQ(f.Column(4)[8], "2666.85");
    // Rows 2 and 3 hold data and row 4 the subtotal, so row 5 is the average row of the first
    // group, marked by -1.
    EXPECT_EQ(f.grid.Cell(0, 5).Tag, -1);
    EXPECT_EQ(f.grid.TailRowCount, 2);
    ASSERT_EQ(f.grid.Merges().size(), 1u);  // the two 办公室 rows
    // The rectangle covers column 2, rows 2 to 3. The subtotal in row 4 repeats the department but
    // stays outside the merge, and 财务处 has a single row with nothing to merge.
    EXPECT_EQ(f.grid.Merges()[0], (platform::TGridRect{2, 2, 2, 3}));
}

// Two group levels: each subtotal sums the rows of its own group exactly
// (0.1 + 0.2 is 0.3) and an empty value counts nothing.
TEST(GzQuery, SubtotalsOfTwoGroupLevels) {
    TGzQueryFixture f;
    // The query sets no condition on GzSerialNo, so both rows join 张三's first one and give his
    // group three rows.
    f.session.Database()->ExecScript(
        "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo, F1, F2) values "
        "(5, 1, 1, 2026, 3, 1, 0.1, null), (6, 1, 1, 2026, 3, 2, 0.2, null)");
    f.query.GetSelFields().GetSelField(1).Sel.State = ssGrouped;  // 姓名 under 部门
    f.query.GroupDepth = 2;
    f.query.SubTotalRows = true;
    f.query.Refresh();
    // 张三's three rows, his subtotal, 王五, his subtotal, 办公室's; 李四, his, 财务处's; the total.
    EXPECT_EQ(f.Column(3), (Texts{"张三", "张三", "张三", "张三", "王五", "王五", "", "李四", "李四", "", ""}));
    // 张三 has 3000 + 0.1 + 0.2 = 3000.30. His department adds 1000.555 to reach 4000.855, shown as
    // 4000.86.
    EXPECT_EQ(f.Column(4), (Texts{"3000.00", "0.10", "0.20", "3000.30", "1000.56", "1000.56", "4000.86", "4000.00",
                                  "4000.00", "4000.00", "8000.86"}));
    // A null amount stays blank in its data row, whereas 王五's stored 0 is written as 0.00.
    EXPECT_EQ(f.Column(5),
              (Texts{"100.00", "", "", "100.00", "0.00", "0.00", "100.00", "200.00", "200.00", "200.00", "300.00"}));
    std::vector<int> tags;
    for (int r = GzFirstDataRow; r < f.grid.RowCount(); ++r) tags.push_back(f.grid.CellTag(0, r));
    const int d = GzDataRowTag;
    // A subtotal's tag is its group level: 2 for the person, 1 for the department around it, and 0
    // for the grand total.
    EXPECT_EQ(tags, (std::vector<int>{d, d, d, 2, d, 2, 1, d, 2, 1, 0}));
}

TEST(GzQuery, AmountsShowTwoDecimalsAsTheCurrencyFormatWritesThem) {
    // Halves, negative zero and values just off a cent are where a formatter of its own could
    // differ from rounding as currency first and writing afterwards. Both ways must give the same
    // text.
    for (double v : {0.0, -0.0, 0.001, -0.001, -0.005, 0.005, 12.345, -1.5, 0.1 + 0.2, 1234567.891, -1234567.896,
                     999999999999.995, 100.0, -100.0, 2.675})
        EXPECT_EQ(TGzQueryBase::FormatValue(platform::Variant(v), 8),
                  platform::FormatCurr("0.00", platform::RoundCurr(platform::Currency::FromDouble(v), 2)))
            << v;
    EXPECT_EQ(TGzQueryBase::FormatValue(platform::Variant(-1.5), 7), "-1.50");
    EXPECT_EQ(TGzQueryBase::FormatValue(platform::Variant(), 8), "0.00");
}

TEST(GzQuery, MergeAloneMergesNothingAndAnEmptyResultShowsTheTotal) {
    TGzQueryFixture f;
    f.query.MergeTexts = true;
    f.query.Refresh();
    // The merged cells in the test above appeared with subtotal and average rows switched on; the
    // flag by itself leaves the grid as it is.
    EXPECT_TRUE(f.grid.Merges().empty());

    f.query.Where = " and 1=0";
    f.query.Refresh();
    // Row 0 and the heading row remain above the total, which moves up to row 2 where data would
    // start.
    EXPECT_EQ(f.grid.RowCount(), 3);
    EXPECT_GE(f.grid.ColCount(), 3);
    EXPECT_EQ(f.grid.Cells(1, 2), "总计[0]");
    EXPECT_EQ(f.grid.TailRowCount, 0);
}

TEST(GzQuery, SchemeWithAFieldTheResultLacksFallsBackToTheDefault) {
    TGzQueryFixture f;
    // BuildSql never returns F9, so the scheme no longer fits the result.
    f.query.GetSelFields().NewSelField(GzLabelSalaryDetail, "F9", true, true, 8, "补贴");
    f.query.Refresh();
    // The whole scheme is replaced, not just the odd field taken out, and the three rows are still
    // loaded in the same Refresh.
    EXPECT_EQ(f.query.GetSelFields().Count(), 4);
    EXPECT_EQ(f.grid.Cells(1, 5), "总计[3]");
}

TEST(GzQuery, ConditionsAreCheckedByTheDatabaseAndSchemesClearedPerCategory) {
    TGzQueryFixture f;
    bool valid = false;
    f.query.CheckCondiFilterSql(f.query.GetFilter(), "P.F1 > 100", valid);
    EXPECT_TRUE(valid);
    // An unknown column is reported through the flag, without an exception. The statement
    // separator further down is the case that throws.
    f.query.CheckCondiFilterSql(f.query.GetFilter(), "P.Nothing > 100", valid);
    EXPECT_FALSE(valid);
    f.query.CheckCondiFilterSql(f.query.GetFilter(), "", valid);
    EXPECT_TRUE(valid);
    EXPECT_THROW(f.query.CheckCondiFilterSql(f.query.GetFilter(), "1=1; delete from Gz_SalaryDetail", valid),
                 platform::EQELException);
    // Four conditions were checked but two reached the service: the empty one and the one with a
    // second statement are decided before any call.
    EXPECT_EQ(f.service.Calls<platform::payroll_jobs::TGzFmCheckJob>(), 2);

    // Schemes "A" of category 1 and of category 12; clearing category 1 keeps the other.
    f.query.Scheme().SaveFaAs("A1", "A", true, 563, 1);
    // The key is the name followed by the category, so "A12" also begins with "A1". Clearing has
    // to go by the stored category, as a comparison of key beginnings would remove this one too.
    f.query.Scheme().SaveFaAs("A12", "A", true, 563, 12);
    f.query.ClearQueryFA(1);
    auto& store = f.session.Context().GetAppOptInfoProvider();
    EXPECT_FALSE(store.FindItem(563, "A1"));
    EXPECT_TRUE(store.FindItem(563, "A12"));
    EXPECT_FALSE(f.query.SaveFaOnClose);
}

TEST(GzQuery, FormatValueTable) {
    struct Case {
        platform::Variant Value;
        uint8_t Type;
        const char* Text;
    };
    // Types 7 and 8 are written as amounts, where text that is no number and an empty value both
    // give 0.00. Flags become 是 or 否, and type 10 passes through unchanged.
    const Case cases[] = {
        {platform::Variant(12.345), 8, "12.35"}, {platform::Variant("abc"), 7, "0.00"},
        {platform::Variant(), 8, "0.00"},        {platform::Variant(true), 0, "是"},
        {platform::Variant(false), 0, "否"},     {platform::Variant("张三"), 10, "张三"},
    };
    for (const auto& c : cases) EXPECT_EQ(TGzQueryBase::FormatValue(c.Value, c.Type), c.Text) << c.Text;
}

}  // namespace test_GzQueryComm
