// The contract-terms screens: the days to a term's payment date as text
// (shown only with the due warning on), the hint line hiding the columns it
// names while the contract, project and contractor names stay, the
// contract's texts on its subtotal row, the double click to the signed
// contracts, and the condition screen's warning box.

#include <gtest/gtest.h>

#include "K8_Frame_Condic_XMZJ_DQHT.h"
#include "K8_Frame_Qalys_XMZJ_DQHT.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"
#include "XMZJQueryTables.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/registry.h"
#include "platform/screens/framemgr.h"

namespace test_QalysDQHT {

using namespace projfund_client;
using platform::TQELClientBaseFrame;

// A stand-in for the signed-contracts screen while the module registers none.
class TPactOrginalStandIn : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TPactOrginalStandIn, 0x12590045);
};

class QalysDQHTTest : public xmzjquerytest::TQueryTest {
protected:
    QalysDQHTTest() {
        if (!platform::FrameRegistry().Contains(0x12590045))
            standIn_ = std::make_unique<platform::ClassRegistrar>(
                platform::FrameRegistry(), std::initializer_list<platform::RegistryEntry>{
                                               platform::ClassRegistry<TQELClientBaseFrame>::EntryOf<TPactOrginalStandIn>()});
    }
    ~QalysDQHTTest() override { platform::GetFrameMgr().CloseAll(); }

    // Opens the screen over the builder; act reads it.
    void Show(std::unique_ptr<TQalysDQHT> b, const std::function<void(TK8_Frame_Qalys_DQHT&)>& act) {
        f.session.User().ExpectModalFrame(0x12590019, [&](TQELClientBaseFrame& base) {
            act(dynamic_cast<TK8_Frame_Qalys_DQHT&>(base));
            base.SetModalResult(platform::mrCancel);
        });
        platform::ShowFixQueryFrame(nullptr, 4, 0x12590019, std::move(b));
        f.session.User().Verify();
    }
    static std::string ShownColumns(TK8_Frame_Qalys_DQHT& q) {
        std::string shown;
        for (const char* field : {"HTBH", "HTMC", "XMID", "XMMC", "SKDWID", "SKDWMC", "FKLXID", "FKLXMC", "DQTS"}) {
            const int c = q.ColByColumnName(field);
            if (c >= 0 && q.GetGridView().Columns(c).Visible) shown += std::string(shown.empty() ? "" : " ") + field;
        }
        return shown;
    }
    // level|HTBH|HTMC|XMMC|JE|DQTS of every row below the head.
    static std::vector<std::string> Rows(TK8_Frame_Qalys_DQHT& q) {
        auto& grid = q.GetGridView();
        std::vector<std::string> rows;
        for (int r = q.GetHeadRowCount() + 1; r < grid.RowCount(); ++r) {
            std::string line = std::to_string(platform::TQELQueryFiller::LevelOfRow(grid, r));
            for (const char* field : {"HTBH", "HTMC", "XMMC", "JE", "DQTS"}) line += "|" + grid.Cells(q.ColByColumnName(field), r);
            rows.push_back(line);
        }
        return rows;
    }
    platform::TQELSqlQueryService sqlService;
    std::unique_ptr<platform::ClassRegistrar> standIn_;
};

// The days of the fill: 5 days ahead, today, 3 days ago.
TEST_F(QalysDQHTTest, DaysToThePaymentDate) {
    const struct {
        const char* Shift;
        const char* Text;
    } cases[] = {{"+5 day", "差 5 天到期"}, {"+0 day", "过期 0 天"}, {"-3 day", "过期 3 天"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shift);
        f.session.Context().ExecuteSQL(std::string("update JJ_PayPact_I set PayDate = date('now', '") + c.Shift + "')");
        auto b = Builder<TQalysDQHT>();
        b->Data.DueOnly = true;
        Show(std::move(b), [&](TK8_Frame_Qalys_DQHT& q) {
            // The term, then its contract's subtotal row with the contract's
            // texts, then the total.
            EXPECT_EQ(Rows(q), (std::vector<std::string>{"-1|P-1|钢材采购|主楼工程|300.00|" + std::string(c.Text),
                                                         "1|P-1|钢材采购|主楼工程|300.00|", "0|合计|||300.00|"}));
        });
    }
}

// Condition sets → the columns shown and the hint line.
TEST_F(QalysDQHTTest, HintHidesTheColumnsItNames) {
    const struct {
        bool Due;
        const char *Project, *Unit, *PayType;
        const char* Shown;
        const char* Hint;
    } cases[] = {
        {false, "", "", "", "HTBH HTMC XMMC SKDWMC FKLXMC", ""},
        {true, "", "", "", "HTBH HTMC XMMC SKDWMC FKLXMC DQTS", ""},
        // The project's code goes, its name stays (a fixed column).
        {true, "01", "", "", "HTBH HTMC XMMC SKDWMC FKLXMC DQTS", "项目：01 主楼工程  "},
        {false, "01", "W1", "C1", "HTBH HTMC XMMC SKDWMC", "项目：01 主楼工程  乙方单位：W1 一建  付款类型：C1 进度款  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Hint);
        auto b = Builder<TQalysDQHT>();
        b->Data.DueOnly = c.Due;
        b->Data.ProjCode = c.Project;
        b->Data.ProjName = *c.Project ? "主楼工程" : "";
        b->Data.UnitCode = c.Unit;
        b->Data.UnitName = *c.Unit ? "一建" : "";
        b->Data.PayTypeCode = c.PayType;
        b->Data.PayTypeName = *c.PayType ? "进度款" : "";
        Show(std::move(b), [&](TK8_Frame_Qalys_DQHT& q) {
            EXPECT_EQ(ShownColumns(q), c.Shown);
            EXPECT_EQ(q.K8LB_Hint.Caption(), c.Hint);
            EXPECT_EQ(Rows(q).size(), 3u);  // the term, the contract, the total
            EXPECT_TRUE(q.Query().Collapsed);
            // The hint goes to the printout as its own line.
            q.PreparePrint(q.GetPrinter());
            const auto& lines = q.GetPrinter().AppendStrings();
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back().Text, c.Hint);
            EXPECT_EQ(lines.back().Placement, 3);
        });
    }
}

// A double click on a term opens the signed contracts of its contract; on
// a head row nothing opens.
TEST_F(QalysDQHTTest, DoubleClickOpensTheSignedContracts) {
    Show(Builder<TQalysDQHT>(), [&](TK8_Frame_Qalys_DQHT& q) {
        auto& grid = q.GetGridView();
        const int mark = q.ColByColumnName("HTBH");
        grid.FocusCell(mark, q.GetHeadRowCount());
        q.GridViewDblClick();
        f.session.User().Verify();
        TQalysPactOrginal seen;
        f.session.User().ExpectModalFrame(0x12590045, [&](TQELClientBaseFrame& base) {
            seen.Assign(dynamic_cast<platform::TK8AbsFixQAlysBaseFrame&>(base).GetFilter());
            base.SetModalResult(platform::mrCancel);
        });
        grid.FocusCell(mark, q.GetHeadRowCount() + 1);
        q.GridViewDblClick();
        f.session.User().Verify();
        EXPECT_EQ(seen.Data.MstrPactID, 1);
        EXPECT_TRUE(seen.GivenObject());
    });
}

TEST_F(QalysDQHTTest, WarningBoxEnablesTheDays) {
    f.session.User().ExpectModalFrame(0x12590018, [](TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TK8_Frame_Condic_DQHT&>(base);
        EXPECT_EQ(fr.K8SEDays.Value(), 30);
        EXPECT_FALSE(fr.K8CheckBox_IsDQSrch.Checked());
        EXPECT_FALSE(fr.K8SEDays.Enabled());
        fr.K8CheckBox_IsDQSrch.UserClick();
        EXPECT_TRUE(fr.K8SEDays.Enabled());
        fr.K8SEDays.UserSetValue("12");
        fr.K8LabeledCurrencyEdit_MoneyFrom.UserSetValue("1,000.5");
        fr.K8LE_PactCode.UserSetValue("P-");
        fr.K8LBEFKXM.UserSetValue("01");
        fr.K8Button_OkClick();
    });
    ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x12590019), 1);
    f.session.User().Verify();
    auto* q = dynamic_cast<TK8_Frame_Qalys_DQHT*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    ASSERT_NE(q, nullptr);
    const auto& d = dynamic_cast<const TQalysDQHT&>(q->GetFilter()).Data;
    EXPECT_TRUE(d.DueOnly);
    EXPECT_EQ(d.DueDays, 12);
    EXPECT_EQ(d.MoneyFrom, 1000.5);
    EXPECT_EQ(d.PactMark, "P-");
    EXPECT_EQ(d.ProjCode, "01");
    EXPECT_EQ(q->K8LB_Hint.Caption(), "项目：01   ");
}

}  // namespace test_QalysDQHT
