// The bases of the project-funds query screens and the payment statistics
// from its condition screen to the grid: typing and picking into the
// condition boxes, the project pick's row filter, the unit label by
// edition, the first cell coloured by level.

#include <algorithm>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "K8_Frame_XMZJ_QalysBase.h"
#include "XMZJFixture.h"
#include "platform/analysis/queryfiller.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"

namespace test_QalysScreens {

using namespace projfund_client;
using platform::TQELClientBaseFrame;
using projfund_jobs::testkit::TXMZJFixture;

class QalysScreensTest : public ::testing::Test {
protected:
    QalysScreensTest() {
        auto& ctx = f.session.Context();
        // A project of another unit (00101, row 2).
        ctx.ExecuteSQL("insert into JC_Project (RwID, StdCode, PrntCode, StdName, Level, OrgID) values "
                       "(4, '03', '03', '下属工程', 1, 2)");
        ctx.ExecuteSQL("insert into JC_PayContent (RwID, StdCode, StdName, Level)"
                       " values (1, '01', '土建', 1), (2, '0101', '基础', 2), (4, '02', '安装', 1)");
        ctx.ExecuteSQL("insert into JJ_ContentRoll (RwID, ProjID, ContentID, OrgID, DsgnMoney, PayMoney, UnPayMoney)"
                       " values (1, 1, 2, 1, 0, 100, 0), (2, 1, 4, 1, 0, 30, 0),"
                       " (3, 3, 4, 1, 0, 7, 0)");
    }
    ~QalysScreensTest() override { platform::GetFrameMgr().CloseAll(); }

    // Opens the condition screen of the class over q; act edits it and closes it.
    int Condition(platform::ClassID id, TQlysXMSFKBase& q, std::function<void(TK8_Frame_Condic_Base&)> act) {
        f.session.User().ExpectModalFrame(id, [&](TQELClientBaseFrame& fr) { act(dynamic_cast<TK8_Frame_Condic_Base&>(fr)); });
        return platform::GetFrameMgr().ShowModalFrame(nullptr, id, &q);
    }
    // The project codes the project pick offers.
    std::vector<std::string> Offered(TK8_Frame_Condic_Base& fr) {
        const auto& label = platform::TableLabelByID(projfund_jobs::tbl_JC_Project);
        auto rs = f.session.Context().OpenRecordSet("select * from JC_Project order by StdCode");
        platform::TQELCollection rows;
        label.LoadCacheItems(*rs, rows);
        std::vector<std::string> codes;
        for (int i = 0; i < rows.Count(); ++i) {
            auto& row = rows.ItemAs<platform::TK8CacheItem>(i);
            if (fr.DoFilterXMItem(row, i)) codes.push_back(row.FieldByName("StdCode").AsString());
        }
        return codes;
    }

    TXMZJFixture f;
    platform::TQELSqlQueryService sqlService;
    platform::TBaseDataPicker picker;
};

// Typing keeps the text as the code (the project's as its name too); Enter
// changes nothing; a multi pick stores quoted lists and shows the names;
// a cancelled pick leaves the box as it was.
TEST_F(QalysScreensTest, TypingAndPicking) {
    TQualysXMSFKZZ q;
    q.SetUIContext(&f.session.Context());
    Condition(TK8_Frame_Condic_Base::K8ClassID, q, [&](TK8_Frame_Condic_Base& fr) {
        EXPECT_EQ(fr.K8LabeledComboBox_SFKType.Text(), "付款台帐");
        EXPECT_FALSE(fr.K8LE_PactMark.Visible());
        fr.K8LBEXMID.SetText("A0");
        uint16_t key = 'A';
        fr.K8LBEXMID.OnKeyUp(fr.K8LBEXMID, key, 0);
        EXPECT_EQ(q.Data.ProjCodes, "A0");
        EXPECT_EQ(q.Data.ProjNames, "A0");
        fr.K8LBEXMID.SetText("A01");
        key = 13;
        fr.K8LBEXMID.OnKeyUp(fr.K8LBEXMID, key, 0);
        EXPECT_EQ(q.Data.ProjCodes, "A0");
        q.Data.JSDWName = "旧名";
        fr.K8BEJSDW.SetText("07");
        key = '7';
        fr.K8BEJSDW.OnKeyUp(fr.K8BEJSDW, key, 0);
        EXPECT_EQ(q.Data.JSDWCode, "07");
        EXPECT_EQ(q.Data.JSDWName, "");

        fr.K8LBEXMID.SetText("");
        picker.QueuePick({"01", "02"});
        fr.K8LBEXMID.ButtonClick();
        EXPECT_EQ(q.Data.ProjCodes, "'01','02'");
        EXPECT_EQ(q.Data.ProjNames, "'主楼工程','附属工程'");
        EXPECT_EQ(fr.K8LBEXMID.Text(), "'主楼工程','附属工程'");
        picker.QueuePick({"001"});
        fr.K8LBE_Org.ButtonClick();
        EXPECT_EQ(q.Data.OrgCodes, "'001'");
        EXPECT_EQ(fr.K8LBE_Org.Text(), "'001'");
        f.session.User().ExpectModalForm("frmBaseDataSelect", [](platform::TForm& form) { form.Execute("取消"); });
        fr.K8LBEXMID.ButtonClick();
        EXPECT_EQ(q.Data.ProjCodes, "'01','02'");
        EXPECT_EQ(fr.K8LBEXMID.Text(), "'主楼工程','附属工程'");

        fr.K8SECodeLevel.UserSetValue("3");
        fr.K8LabeledComboBox_SFKType.UserSelect("收付款台帐");
        fr.K8Button_OkClick();
    });
    EXPECT_EQ(q.Data.CodeLevel, 3);
    EXPECT_EQ(q.Data.SFKType, sfktAll);
    f.session.User().Verify();
}

// The project pick offers the projects whose name holds the project box's
// text and whose unit is one of the unit box's.
TEST_F(QalysScreensTest, ProjectRowFilter) {
    TQualysXMSFKZZ q;
    q.SetUIContext(&f.session.Context());
    Condition(TK8_Frame_Condic_Base::K8ClassID, q, [&](TK8_Frame_Condic_Base& fr) {
        EXPECT_EQ(Offered(fr), (std::vector<std::string>{"01", "0105", "02", "03"}));
        fr.K8LBE_Org.SetText("'00101'");
        EXPECT_EQ(Offered(fr), std::vector<std::string>{"03"});
        fr.K8LBE_Org.SetText("'001','00101'");
        EXPECT_EQ(Offered(fr).size(), 4u);
        fr.K8LBE_Org.SetText("'999'");  // no such unit: no restriction
        EXPECT_EQ(Offered(fr).size(), 4u);
        fr.K8LBE_Org.SetText("'x'' or ''1''=''1'");  // a quote in a code is only a code
        EXPECT_EQ(Offered(fr).size(), 4u);
        fr.K8LBE_Org.SetText("");
        fr.K8LBEXMID.SetText("'工程'");
        EXPECT_EQ(Offered(fr), (std::vector<std::string>{"01", "02", "03"}));
        fr.K8Button_CancelClick();
    });
}

// 项目付款统计 from the menu's screen: its condition screen shows the
// project, the content and the level; the grid shows the content tree;
// the title line names the projects.
TEST_F(QalysScreensTest, PaymentStatisticsFromConditionToGrid) {
    f.session.User().ExpectModalFrame(0x1259001b, [](TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TK8_Frame_Condic_Base&>(base);
        EXPECT_TRUE(fr.K8LBEXMID.IsUsable());
        EXPECT_TRUE(fr.K8LBE_Content.IsUsable());
        EXPECT_TRUE(fr.K8SECodeLevel.IsUsable());
        EXPECT_TRUE(fr.K8SECodeLevel.Visible());
        EXPECT_FALSE(fr.K8LBE_MoneySrc.Visible());
        EXPECT_FALSE(fr.K8DPEstrDate.Enabled());
        fr.K8LBEXMID.SetText("01");
        uint16_t key = '1';
        fr.K8LBEXMID.OnKeyUp(fr.K8LBEXMID, key, 0);
        fr.K8SECodeLevel.UserSetValue("2");
        fr.K8Button_OkClick();
    });
    ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x1259001c), 1);
    f.session.User().Verify();
    auto windows = platform::GetFrameMgr().FrameWindows();
    ASSERT_FALSE(windows.empty());
    auto* q = dynamic_cast<TK8_Frame_Qalys_XMSFKZZ*>(windows.back()->HostedFrame());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Caption(), "项目付款统计");
    EXPECT_EQ(q->K8Label_Proj.Caption(), "项目：01--01");
    auto& grid = q->GetGridView();
    const int code = q->ColByColumnName("PCCode"), pay = q->ColByColumnName("PayMoney");
    ASSERT_GE(code, 0);
    std::vector<std::string> rows;
    for (int r = q->GetHeadRowCount() + 1; r < grid.RowCount(); ++r)
        if (platform::TQELQueryFiller::LevelOfRow(grid, r) < 0)
            rows.push_back(grid.Cells(code, r) + " " + grid.Cells(pay, r));
    EXPECT_EQ(rows, (std::vector<std::string>{"01 100.00", "0101 100.00", "02 30.00"}));
    EXPECT_FALSE(grid.Columns(q->ColByColumnName("DsgnMoney")).Visible);
}

// A run that fails is shown as an error; the grid keeps the rows it held.
TEST_F(QalysScreensTest, FailingQueryKeepsTheGrid) {
    f.session.User().ExpectModalFrame(0x1259001b, [](TQELClientBaseFrame& base) {
        dynamic_cast<TK8_Frame_Condic_Base&>(base).K8Button_OkClick();
    });
    ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x1259001c), 1);
    f.session.User().Verify();
    auto* q = dynamic_cast<TK8_Frame_Qalys_XMSFKZZ*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    ASSERT_NE(q, nullptr);
    auto cells = [&] {
        std::vector<std::string> all;
        auto& grid = q->GetGridView();
        for (int r = 0; r < grid.RowCount(); ++r)
            for (int c = 0; c < grid.ColCount(); ++c) all.push_back(grid.Cells(c, r));
        return all;
    };
    const std::vector<std::string> before = cells();
    ASSERT_NE(std::find(before.begin(), before.end(), "100.00"), before.end());
    f.session.Context().ExecuteSQL("drop table JJ_ContentRoll");
    // The error box carries the statement, so the script takes any box:
    // the box is refused by the script once shown, and read back.
    EXPECT_THROW(q->ExecuteQuery(), platform::EUIScriptFailure);
    const auto& shown = f.session.User().Messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().Type, platform::mtError);
    EXPECT_EQ(shown.back().Text.rfind("数据库操作失败：no such table: JJ_ContentRoll", 0), 0u) << shown.back().Text;
    EXPECT_EQ(cells(), before);
    // Once the table is back the same screen runs again.
    f.session.Context().ExecuteSQL("create table JJ_ContentRoll (RwID integer, ProjID integer, ContentID integer,"
                                   " OrgID integer, DsgnMoney decimal(19,6), PayMoney decimal(19,6),"
                                   " UnPayMoney decimal(19,6))");
    q->ExecuteQuery();
    const std::vector<std::string> after = cells();
    EXPECT_EQ(std::find(after.begin(), after.end(), "100.00"), after.end());
}

// A member that drills down from a project row to the payment statistics.
class TDrillBuilder : public TQlysXMSFKBase {
public:
    K8_CLASS(TDrillBuilder, 0x1259FF01);
    std::string BuildSQL() override { return "select '01' ProjCode, 5 PayMoney union all select '  ', 6"; }
};
K8_REGISTER_CLASSES(TDrillBuilder);

class TDrillFrame : public TK8_Frame_Qalys_Base {
public:
    K8_CLASS(TDrillFrame, 0x1259FF02);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TDrillBuilder>();
    }
    void DefineQuery(platform::TQELQueryDef& query) override {
        TK8_Frame_Qalys_Base::DefineQuery(query);
        query.CreateColumn("项目编码", "ProjCode", platform::qctString);
        query.CreateColumn("付款", "PayMoney", platform::qctAmount);
    }
    void DoGridViewDblClick(bool& handled) override {
        TK8_Frame_Qalys_Base::DoGridViewDblClick(handled);
        handled = false;
        const std::string key = CurRowKey("ProjCode");
        if (key.empty()) return;
        auto builder = std::make_unique<TQualysXMSFKZZ>();
        builder->SetUIContext(GetFilter().GetUIContext());
        builder->Data.ProjCodes = key;
        builder->Data.CodeLevel = 2;
        DrillDown(TK8_Frame_Qalys_XMSFKZZ::K8ClassID, std::move(builder));
    }
};
K8_REGISTER_FRAMES(TDrillFrame);

// A double click on a head row or a row with an empty key opens nothing; on
// a project row the payment statistics open at once with the filled builder.
TEST_F(QalysScreensTest, DrillDownFromARow) {
    int opened = 0;
    f.session.User().ExpectModalFrame(TDrillFrame::K8ClassID, [&](TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TDrillFrame&>(base);
        auto& grid = fr.GetGridView();
        const int code = fr.ColByColumnName("ProjCode");
        ASSERT_GE(code, 0);
        int projectRow = -1, blankRow = -1;
        for (int r = fr.GetHeadRowCount() + 1; r < grid.RowCount(); ++r) {
            if (grid.Cells(code, r) == "01") projectRow = r;
            if (platform::TQELQueryFiller::LevelOfRow(grid, r) < 0 && platform::Trim(grid.Cells(code, r)).empty())
                blankRow = r;
        }
        ASSERT_GT(projectRow, 0);
        for (int r : {fr.GetHeadRowCount(), blankRow}) {
            if (r < 0) continue;
            grid.FocusCell(code, r);
            EXPECT_EQ(fr.CurRowKey("ProjCode"), "") << r;
            fr.GridViewDblClick();  // the script expects no screen: any would fail it
        }
        f.session.User().ExpectModalFrame(TK8_Frame_Qalys_XMSFKZZ::K8ClassID, [&](TQELClientBaseFrame& target) {
            auto& q = dynamic_cast<TK8_Frame_Qalys_XMSFKZZ&>(target);
            auto& b = dynamic_cast<TQualysXMSFKZZ&>(q.GetFilter());
            EXPECT_TRUE(b.GivenObject());
            EXPECT_EQ(b.Data.ProjCodes, "01");
            EXPECT_EQ(b.Data.CodeLevel, 2);
            // Shown at once: the project's rows, without the condition screen.
            auto& qg = q.GetGridView();
            std::vector<std::string> codes;
            for (int r = q.GetHeadRowCount() + 1; r < qg.RowCount(); ++r)
                if (platform::TQELQueryFiller::LevelOfRow(qg, r) < 0) codes.push_back(qg.Cells(q.ColByColumnName("PCCode"), r));
            EXPECT_EQ(codes, (std::vector<std::string>{"01", "0101", "02"}));
            ++opened;
            q.SetModalResult(platform::mrCancel);
        });
        grid.FocusCell(code, projectRow);
        fr.GridViewDblClick();
        fr.SetModalResult(platform::mrCancel);
    });
    auto builder = std::make_unique<TDrillBuilder>();
    builder->SetUIContext(&f.session.Context());
    platform::ShowFixQueryFrame(nullptr, 4, TDrillFrame::K8ClassID, std::move(builder));
    f.session.User().Verify();
    EXPECT_EQ(opened, 1);
}

// The condition screen of the construction details: the project is a
// single pick of one plain code; typing keeps the code and empties the name.
TEST_F(QalysScreensTest, ConstructionDetailsConditions) {
    TQlysXMSFKBase q;
    q.SetUIContext(&f.session.Context());
    q.Data.XMLXCode = "L1";
    q.Data.XMLXName = "房建";
    f.session.User().ExpectModalFrame(TK8_Frame_XMZJ_DetailZCGC::K8ClassID, [&](TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TK8_Frame_XMZJ_DetailZCGC&>(base);
        EXPECT_EQ(fr.K8LBEXMID.Caption(), "项目名称");
        EXPECT_EQ(fr.K8LBEXMLX.Text(), platform::TK8AbsFixQAlysCondiBaseFrame::FmtCodeName("L1", "房建"));
        fr.K8LBEXMID.SetText("0105");
        f.session.User().ExpectModalForm("BaseDataSelect", [](platform::TForm& form) { form.Execute("确定"); });
        fr.K8LBEXMID.ButtonClick();
        EXPECT_EQ(q.Data.ProjCodes, "0105");
        EXPECT_EQ(q.Data.ProjNames, "地基");
        fr.K8LBEXMLX.SetText("L2");
        uint16_t key = '2';
        fr.K8LBEXMLX.OnKeyUp(fr.K8LBEXMLX, key, 0);
        EXPECT_EQ(q.Data.XMLXCode, "L2");
        EXPECT_EQ(q.Data.XMLXName, "");
        fr.K8Button_OkClick();
    });
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, TK8_Frame_XMZJ_DetailZCGC::K8ClassID, &q), 1);
    f.session.User().Verify();
}

// The result base: the unit label in the finance edition only; the first
// cell of a row coloured by its level.
TEST(QalysBase, UnitLabelAndLevelColours) {
    for (bool finance : {false, true}) {
        platform::TAppSettings settings;
        if (finance) settings.Set(projfund_jobs::AppVer_CZJJXM, "1");
        TXMZJFixture f(settings);
        platform::TQELSqlQueryService sqlService;
        TK8_Frame_Qalys_Base frame;
        frame.InitFrame();
        EXPECT_EQ(frame.K8Label_Unit.Visible(), finance);
        EXPECT_EQ(frame.Action_Detail.Caption(), "明细");
        EXPECT_EQ(frame.Action_Detail.ImageIndex(), 10);
        platform::TQELQueryDef query;
        query.CreateColumn("项目编码", "ProjCode", platform::qctString);
        platform::TK8GridView& grid = frame.GetGridView();
        grid.Color = platform::TColor(0x00FFEE);
        frame.DefineQuery(query);
        EXPECT_EQ(query.TRColor, 0x00FFEE);
        EXPECT_EQ(query.SubTRColor, 0x00FFEE);
        grid.SetColCount(3);
        grid.SetRowCount(4);
        platform::TQELQueryFiller filler(query, grid);
        const int col = filler.GridColOfColumn(0);
        const struct {
            int Level, Row;
            platform::TColor Color;
        } cases[] = {{-1, 1, 0x00FFEE}, {0, 2, 0x808080}, {2, 3, 0xC0C0C0}};
        for (auto c : cases) {
            int row = c.Row;
            frame.AfterAppendRow(filler, c.Level, row);
            EXPECT_EQ(grid.Cell(col, c.Row).Color, c.Color) << c.Level;
        }
    }
}

}  // namespace test_QalysScreens
