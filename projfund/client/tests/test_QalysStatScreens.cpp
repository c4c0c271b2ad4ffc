// The statistics trees: the total row adds up the shallowest level only
// (every node already holds its descendants), the investment ratio of a row
// and of the totals, the key columns by kind, and the double click that
// opens nothing on the total row.

#include <gtest/gtest.h>

#include "K8_Frame_Condic_XMZJ_ProjTgtStat.h"
#include "K8_Frame_Qalys_XMZJ_ProjTgt.h"
#include "K8_Frame_Qalys_XMZJ_ProjTgtStat.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "XMZJQueryTables.h"
#include "platform/analysis/queryfiller.h"
#include "platform/screens/framemgr.h"

namespace test_QalysStatScreens {

using namespace projfund_client;
using platform::TQELClientBaseFrame;

// Runs a statistics builder through its result screen and checks what the grid shows. Show opens
// the screen from a builder and hands it to a callback; inside that callback Refill swaps in
// literal rows and TotalRow reads the last grid line, so one opened screen can serve several data
// sets.
class QalysStatScreensTest : public xmzjquerytest::TQueryTest {
protected:
    // A derived destructor's body runs before its members and its base are destroyed, so the
    // frames close while sqlService and the session in f still exist.
    ~QalysStatScreensTest() override { platform::GetFrameMgr().CloseAll(); }

    // B picks the builder and screen the class ID; nothing here checks that the two belong
    // together. An ASSERT that fails inside act returns from act alone, so the modal result below
    // is still set and the screen closes.
    template <class B>
    void Show(platform::ClassID screen, TStatisticType kind,
              const std::function<void(TK8_Frame_Qalys_ProjTgtStat&)>& act) {
        auto b = Builder<B>();
        b->StatType = kind;
        // Only the code of the money source is filled in, which is why the title line tested
        // further down reads 01- with nothing after the dash.
        b->Data.MoneySrcCodes = "01";
        // The expectation has to be registered before the screen opens, because the modal call
        // returns only after the callback has ended it.
        f.session.User().ExpectModalFrame(screen, [&](TQELClientBaseFrame& base) {
            act(dynamic_cast<TK8_Frame_Qalys_ProjTgtStat&>(base));
            base.SetModalResult(platform::mrCancel);
        });
        // The builder is moved into the call, so b must not be used after this line; act has to
        // reach the data through the screen.
        platform::ShowFixQueryFrame(nullptr, 4, screen, std::move(b));
        f.session.User().Verify();
    }
    // Fills the screen again from the rows given (Level, Code, Name, amounts).
    void Refill(TK8_Frame_Qalys_ProjTgtStat& q, const std::string& rows) {
        // The rows come from a select of literals, so no table is needed. The column names come
        // from the first select of a union, which is why only that one carries aliases.
        q.SetDataSet(f.session.Context().OpenRecordSet(rows));
        q.RefreshGridDatas();
    }
    // The total row: "code|amount|..." of the fields.
    static std::string TotalRow(TK8_Frame_Qalys_ProjTgtStat& q, const std::vector<const char*>& fields) {
        // The total is taken to be the grid's last row. ColByColumnName gives -1 for a column the
        // screen lacks, so the fields passed must exist on that screen.
        auto& grid = q.GetGridView();
        std::string line = grid.Cells(q.ColByColumnName("Code"), grid.RowCount() - 1);
        for (const char* f : fields) line += "|" + grid.Cells(q.ColByColumnName(f), grid.RowCount() - 1);
        return line;
    }
    platform::TQELSqlQueryService sqlService;
};

TEST_F(QalysStatScreensTest, TotalOfTheShallowestLevel) {
    // The sign of Level does not matter to the total, only its size. In the first case 1 and -1
    // are the shallowest, so 100 + 50 = 150 and the -2 rows are left out; in the second 30 + 20 =
    // 50 without the -3 row. Rows at level 0 add nothing, hence 0.00.
    const struct {
        const char* Case;
        const char* Rows;
        const char* Total;
    } cases[] = {
        {"levels 1 and 2",
         "select 1 Level, '01' Code, '交通' Name, 100 SumMoney union all select -2, '0101', '  公路', 60 union all "
         "select -2, '0102', '  铁路', 40 union all select -1, '02', '水利', 50",
         "合    计|150.00"},
        {"shallowest level 2",
         "select 2 Level, '0101' Code, '  公路' Name, 30 SumMoney union all select -3, '010101', '    国道', 30 "
         "union all select -2, '0102', '  铁路', 20",
         "合    计|50.00"},
        {"all level 0", "select 0 Level, '01' Code, '交通' Name, 30 SumMoney union all select 0, '02', '水利', 20",
         "合    计|0.00"},
    };
    Show<TQalysProjTgtStat>(0x1259005e, stProjWay, [&](TK8_Frame_Qalys_ProjTgtStat& q) {
        EXPECT_EQ(q.GetGridView().Columns(q.ColByColumnName("Name")).Caption, "所属行业");
        EXPECT_EQ(q.K8L_Condic.Caption(), "资金性质：01-    ");
        // The cases share one open screen, so each refill must also start its total afresh: 50.00
        // after 150.00, not 200.00.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Case);
            Refill(q, c.Rows);
            EXPECT_EQ(TotalRow(q, {"sumMoney"}), c.Total);
        }
        // The total row and a head row open nothing.
        auto& grid = q.GetGridView();
        // No further screen is expected at this point, so one opened by either double click would
        // fail the script.
        grid.FocusCell(q.ColByColumnName("Code"), grid.RowCount() - 1);
        q.GridViewDblClick();
        // Data rows begin at GetHeadRowCount() + 1, so this index is still a head row.
        grid.FocusCell(q.ColByColumnName("Code"), q.GetHeadRowCount());
        q.GridViewDblClick();
        f.session.User().Verify();
    });
}

// 200 planned and 50 disbursed → 25.00; nothing planned → no ratio; the
// total row shows the ratio of the totals.
TEST_F(QalysStatScreensTest, InvestmentRatios) {
    Show<TQalysIvstPlanStat>(0x12590060, stMoneySrc, [&](TK8_Frame_Qalys_ProjTgtStat& q) {
        EXPECT_EQ(q.GetGridView().Columns(q.ColByColumnName("Name")).Caption, "资金性质名称");
        // APRTRatio arrives as zero in the rows, so a 25.00 in the grid can only have been worked
        // out by the screen, as 50 / 200 * 100.
        Refill(q, "select 1 Level, '01' Code, '财政' Name, 200 SumMoney, 50 YBMoney, 150 WBMoney, 0.00 APRTRatio "
                  "union all select -2, '0101', '  中央', 200, 50, 150, 0 union all "
                  "select -1, '02', '自筹', 0, 0, 0, 0");
        auto& grid = q.GetGridView();
        const int ratio = q.ColByColumnName("APRTRatio"), code = q.ColByColumnName("Code");
        std::vector<std::string> ratios;
        // Stops one short of the end to leave out the total row, which is checked separately.
        for (int r = q.GetHeadRowCount() + 1; r < grid.RowCount() - 1; ++r)
            ratios.push_back(grid.Cells(code, r) + " " + grid.Cells(ratio, r));
        // With nothing planned the ratio cell is blank, not 0.00, so row 02 ends in the joining
        // space.
        EXPECT_EQ(ratios, (std::vector<std::string>{"01 25.00", "0101 25.00", "02 "}));
        // The planned total is 200 + 0 from the two top rows; the child 0101 repeats its parent's
        // 200 and is not added again.
        EXPECT_EQ(TotalRow(q, {"sumMoney", "YBMoney", "WBMoney", "APRTRatio"}), "合    计|200.00|50.00|150.00|25.00");
        // With all amounts zero the total's ratio is blank as well, and the 25.00 of the previous
        // fill must not remain.
        Refill(q, "select 1 Level, '02' Code, '自筹' Name, 0 SumMoney, 0 YBMoney, 0 WBMoney, 0.00 APRTRatio");
        EXPECT_EQ(TotalRow(q, {"sumMoney", "APRTRatio"}), "合    计|0.00|");
    });
}

// The statistics on the fixture's plans: the amounts reach their columns.
TEST_F(QalysStatScreensTest, FilledFromTheBuilders) {
    Show<TQalysIvstPlanStat>(0x12590060, stProjWay, [&](TK8_Frame_Qalys_ProjTgtStat& q) {
        auto& grid = q.GetGridView();
        // Makes sure there are rows below the head before the last one is read as the total.
        ASSERT_GT(grid.RowCount(), q.GetHeadRowCount() + 1);
        EXPECT_NE(TotalRow(q, {"sumMoney"}), "合    计|0.00");
    });
    Show<TQalysBudgtPayStat>(0x12590062, stProject, [&](TK8_Frame_Qalys_ProjTgtStat& q) {
        EXPECT_EQ(q.GetGridView().Columns(q.ColByColumnName("Code")).Caption, "项目编码");
        // This statistic has no ratio column, and -1 is how the lookup reports that.
        EXPECT_EQ(q.ColByColumnName("APRTRatio"), -1);
    });
}

// OK as a table: target statistics without a money source stay open with
// the message; investment statistics take it as it is.
TEST_F(QalysStatScreensTest, MoneySourceRequiredForTargetStatistics) {
    const struct {
        platform::ClassID Condition;
        const char* Source;
        const char* Message;
    } cases[] = {{0x1259005d, "", "资金性质不可为空！"}, {0x1259005d, "01", ""}, {0x1259005f, "", ""}, {0x12590061, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Condition) + " " + c.Source);
        // Each arm yields a pointer to the base builder so that the conditional has one type; any
        // ID other than the first two takes the last arm.
        std::unique_ptr<TQalysProjTgtStat> b = c.Condition == 0x1259005d ? Builder<TQalysProjTgtStat>()
                                               : c.Condition == 0x1259005f
                                                   ? std::unique_ptr<TQalysProjTgtStat>(Builder<TQalysIvstPlanStat>())
                                                   : std::unique_ptr<TQalysProjTgtStat>(Builder<TQalysBudgtPayStat>());
        bool stayedOpen = false;
        f.session.User().ExpectModalFrame(c.Condition, [&](TQELClientBaseFrame& base) {
            auto& fr = dynamic_cast<TK8_Frame_Condic_ProjTgtStat&>(base);
            fr.K8LBE_MoneySrc.UserSetValue(c.Source);
            fr.K8LE_ZIRCode.UserSetValue("Z-1");
            // The hint appears during the OK click, so it must be expected beforehand. An empty
            // Message means that none may be shown.
            if (*c.Message) f.session.User().ExpectHint(c.Message);
            fr.K8Button_OkClick();
            // mrNone after OK means the screen refused to close; Cancel then ends it, as the modal
            // call would otherwise not return.
            if (fr.GetModalResult() == platform::mrNone) {
                stayedOpen = true;
                fr.K8Button_CancelClick();
            }
        });
        // The screen gets a plain pointer and the test keeps ownership, so the builder can be read
        // after closing.
        const int result = platform::GetFrameMgr().ShowModalFrame(nullptr, c.Condition, b.get());
        f.session.User().Verify();
        EXPECT_EQ(stayedOpen, *c.Message != 0);
        EXPECT_EQ(result, *c.Message ? platform::mrCancel : platform::mrOk);
        // Holds for the cancelled case too: the document number goes into the builder as it is
        // typed, not on OK.
        EXPECT_EQ(b->Files.DNVFileCode, "Z-1");
    }
}

// The kinds each list offers; a stored kind the list lacks chooses nothing,
// one past the kinds chooses the first.
TEST_F(QalysStatScreensTest, StatisticKinds) {
    // Stored 3 is the last of four kinds on the target screen, but the investment screen lists
    // three, so nothing is chosen (-1) and 3 is kept. Stored 9 is past the kinds, so index 0 is
    // chosen and the builder itself becomes 0, even though the screen is cancelled.
    const struct {
        platform::ClassID Condition;
        int Stored;
        int Items, Chosen, Kept;
    } cases[] = {{0x1259005d, 3, 4, 3, 3}, {0x1259005d, 9, 4, 0, 0}, {0x1259005f, 3, 3, -1, 3}, {0x1259005f, 1, 3, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Condition) + " " + std::to_string(c.Stored));
        std::unique_ptr<TQalysProjTgtStat> b = c.Condition == 0x1259005d
                                                   ? Builder<TQalysProjTgtStat>()
                                                   : std::unique_ptr<TQalysProjTgtStat>(Builder<TQalysIvstPlanStat>());
        b->StatType = TStatisticType(c.Stored);
        f.session.User().ExpectModalFrame(c.Condition, [&](TQELClientBaseFrame& base) {
            auto& fr = dynamic_cast<TK8_Frame_Condic_ProjTgtStat&>(base);
            EXPECT_EQ(fr.K8LCB_StatType.Count(), c.Items);
            EXPECT_EQ(fr.K8LCB_StatType.ItemIndex(), c.Chosen);
            // The two project boxes exclude each other: target statistics show the target project,
            // investment statistics the ordinary project.
            EXPECT_EQ(fr.K8LBE_TgtProj.Visible(), c.Condition == 0x1259005d);
            EXPECT_EQ(fr.K8LBEXMID.Visible(), c.Condition != 0x1259005d);
            fr.K8Button_CancelClick();
        });
        platform::GetFrameMgr().ShowModalFrame(nullptr, c.Condition, b.get());
        f.session.User().Verify();
        EXPECT_EQ(int(b->StatType), c.Kept);
    }
}

// The target query: the chosen parts in the title line, "合    计" on the
// total row; its condition screen's boxes and the document numbers typed.
TEST_F(QalysStatScreensTest, TargetQuery) {
    auto b = Builder<TQalysProjTgt>();
    // The project has code and name, the area a code only, so the title shows T1-指标一 but A1- with
    // an empty name. Each part ends in four blanks, the last one too.
    b->Data.ProjCodes = "T1";
    b->Data.ProjNames = "指标一";
    b->Data.BuildAreaCode = "A1";
    f.session.User().ExpectModalFrame(0x1259005c, [&](TQELClientBaseFrame& base) {
        auto& q = dynamic_cast<TK8_Frame_Qalys_ProjTgt&>(base);
        EXPECT_EQ(q.K8L_Condic.Caption(), "项目：T1-指标一    所属地区：A1-    ");
        auto& grid = q.GetGridView();
        EXPECT_EQ(grid.Cells(q.ColByColumnName("ProjCode"), grid.RowCount() - 1), "合    计");
        EXPECT_EQ(platform::TQELQueryFiller::LevelOfRow(grid, grid.RowCount() - 1), 0);
        // Preparing the print must append the title line last, with the same text as on screen.
        q.PreparePrint(q.GetPrinter());
        EXPECT_EQ(q.GetPrinter().AppendStrings().back().Text, q.K8L_Condic.Caption());
        base.SetModalResult(platform::mrCancel);
    });
    platform::ShowFixQueryFrame(nullptr, 4, 0x1259005c, std::move(b));
    f.session.User().Verify();

    auto c = Builder<TQalysProjTgt>();
    f.session.User().ExpectModalFrame(0x1259005b, [&](TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TK8_Frame_Condic_ProjTgt&>(base);
        EXPECT_TRUE(fr.K8LBE_TgtProj.Visible());
        EXPECT_FALSE(fr.K8LBEXMID.Visible());
        EXPECT_EQ(fr.K8LBE_BuildArea.Caption(), "所属地区");
        EXPECT_FALSE(fr.K8Label_UnitFrom.Visible());  // 万元 only in the finance edition
        fr.K8LE_CZJCode.UserSetValue("CZ-9");
        fr.K8LBE_TgtProj.UserSetValue("T2");
        fr.K8Button_CancelClick();
    });
    platform::GetFrameMgr().ShowModalFrame(nullptr, 0x1259005b, c.get());
    f.session.User().Verify();
    // Both values were typed before Cancel and stay in the builder. The target project box writes
    // to ProjCodes, the field the title line above takes its project from.
    EXPECT_EQ(c->Files.CZJFileCode, "CZ-9");
    EXPECT_EQ(c->Data.ProjCodes, "T2");
}

}  // namespace test_QalysStatScreens
