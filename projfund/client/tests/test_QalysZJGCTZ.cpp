// The construction ledger screens: the ledger kind decides which of the
// receipt and payment column pairs the grid shows (read from the filled
// grid), and the condition screen's kind box enables "包括预付款" for every
// kind but receipts alone.

#include <gtest/gtest.h>

#include "K8_Frame_Condic_XMZJ_ZJGCTZ.h"
#include "K8_Frame_Qalys_XMZJ_ZJGCTZ.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "XMZJQueryTables.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/datetime.h"
#include "platform/screens/framemgr.h"

namespace test_QalysZJGCTZ {

using namespace projfund_client;
using platform::TQELClientBaseFrame;

class QalysZJGCTZTest : public xmzjquerytest::TQueryTest {
protected:
    ~QalysZJGCTZTest() override { platform::GetFrameMgr().CloseAll(); }

    struct TShown {
        std::string Columns;            // shown fields, in grid order
        std::vector<std::string> Rows;  // level|project|receipt|payment
    };
    // Opens the ledger with the builder and reads the filled grid.
    TShown Open(std::unique_ptr<TQalysZJGCTZ> b) {
        TShown shown;
        f.session.User().ExpectModalFrame(0x12590021, [&](TQELClientBaseFrame& base) {
            auto& q = dynamic_cast<TK8_Frame_Qalys_ZJGCTZ&>(base);
            auto& grid = q.GetGridView();
            for (int c = 1; c < grid.ColCount(); ++c)
                if (grid.Columns(c).Visible)
                    for (const char* field : {"XMMC", "SGCode", "BillType", "BillCode", "BillDate", "Memo", "KHMC",
                                              "SKJE", "GYSMC", "FKJE", "RwID", "XMID", "ND", "BillTypeID", "BillTag"})
                        if (q.ColByColumnName(field) == c) shown.Columns += std::string(shown.Columns.empty() ? "" : " ") + field;
            const int name = q.ColByColumnName("XMMC"), rcv = q.ColByColumnName("SKJE"), pay = q.ColByColumnName("FKJE");
            for (int r = q.GetHeadRowCount() + 1; r < grid.RowCount(); ++r)
                shown.Rows.push_back(std::to_string(platform::TQELQueryFiller::LevelOfRow(grid, r)) + "|" +
                                     grid.Cells(name, r) + "|" + grid.Cells(rcv, r) + "|" + grid.Cells(pay, r));
            base.SetModalResult(platform::mrCancel);
        });
        platform::ShowFixQueryFrame(nullptr, 4, 0x12590021, std::move(b));
        f.session.User().Verify();
        return shown;
    }
    platform::TQELSqlQueryService sqlService;
};

TEST_F(QalysZJGCTZTest, LedgerKindShowsItsColumnPairs) {
    const char* kBoth = "XMMC SGCode BillType BillCode BillDate Memo KHMC SKJE GYSMC FKJE";
    const char* kPayments = "XMMC SGCode BillType BillCode BillDate Memo GYSMC FKJE";
    const char* kReceipts = "XMMC SGCode BillType BillCode BillDate Memo KHMC SKJE";
    const struct {
        int Kind;
        const char* Columns;
        std::vector<std::string> Rows;
    } cases[] = {
        // A handed-over builder lists the confirmed bills in date order under
        // their project: receipt 80 on 15 January between the payments of 10
        // January and 5 March; the prepayment and the unconfirmed payment are
        // left out.
        {sfktAll, kBoth, {"-1|主楼工程|0.00|50.00", "-1|主楼工程|80.00|0.00", "1|主楼工程|80.00|50.00",
                          "-1|附属工程|0.00|70.00", "1|附属工程|0.00|70.00", "0|合计|80.00|120.00"}},
        {sfktSK, kReceipts, {"-1|主楼工程|80.00|0.00", "1|主楼工程|80.00|0.00", "0|合计|80.00|0.00"}},
        {sfktFK, kPayments, {"-1|主楼工程|0.00|50.00", "1|主楼工程|0.00|50.00", "-1|附属工程|0.00|70.00",
                             "1|附属工程|0.00|70.00", "0|合计|0.00|120.00"}},
        // A kind the box does not know keeps the columns as declared.
        {7, kPayments, {"-1|主楼工程|0.00|50.00", "1|主楼工程|0.00|50.00", "-1|附属工程|0.00|70.00",
                        "1|附属工程|0.00|70.00", "0|合计|0.00|120.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        auto b = Builder<TQalysZJGCTZ>();
        b->Data.SFKType = TSFKType(c.Kind);
        const TShown shown = Open(std::move(b));
        EXPECT_EQ(shown.Columns, c.Columns);
        EXPECT_EQ(shown.Rows, c.Rows);
    }
}

TEST_F(QalysZJGCTZTest, KindBoxEnablesPrepayments) {
    f.session.User().ExpectModalFrame(0x12590020, [](TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TK8_Frame_Condic_ZJGCTZ&>(base);
        auto& kind = fr.K8LabeledComboBox_SFKType;
        ASSERT_EQ(kind.Count(), 3);
        EXPECT_EQ(kind.Items(0).Text, "收付款台帐");
        EXPECT_EQ(kind.Text(), "付款台帐");  // the builder's kind
        EXPECT_TRUE(fr.K8CB_IcldPrePay.Enabled());
        EXPECT_FALSE(fr.K8LBE_PayPeriod.Visible());
        kind.UserSelect("收款台帐");
        EXPECT_EQ(fr.GetSFKType(), sfktSK);
        EXPECT_FALSE(fr.K8CB_IcldPrePay.Enabled());
        kind.UserSelect("收付款台帐");
        EXPECT_TRUE(fr.K8CB_IcldPrePay.Enabled());
        fr.K8CB_IcldPrePay.UserClick();
        fr.K8LE_Code.UserSetValue("S");
        fr.K8LBEXMID.UserSetValue("01");
        // A kind no item has leaves nothing chosen, read back as both.
        fr.SetSFKType(TSFKType(7));
        EXPECT_EQ(kind.ItemIndex(), -1);
        EXPECT_EQ(fr.GetSFKType(), sfktAll);
        fr.SetSFKType(sfktAll);
        fr.K8Button_OkClick();
    });
    ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x12590021), 1);
    f.session.User().Verify();
    auto* q = dynamic_cast<TK8_Frame_Qalys_ZJGCTZ*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    ASSERT_NE(q, nullptr);
    const auto& b = dynamic_cast<const TQalysZJGCTZ&>(q->GetFilter());
    EXPECT_EQ(b.Data.SFKType, sfktAll);
    EXPECT_TRUE(b.IcldPrePay);
    EXPECT_EQ(b.Data.TicketNo, "S");
    EXPECT_EQ(b.Data.ProjCodes, "01");
    // Project 01's January payments with the prepayment (S1, S2) and the
    // unconfirmed one (S4, which only a handed-over builder leaves out);
    // the receipt's ticket R1 does not match.
    auto& grid = q->GetGridView();
    const int ticket = q->ColByColumnName("SGCode");
    std::vector<std::string> tickets;
    for (int r = q->GetHeadRowCount() + 1; r < grid.RowCount(); ++r)
        if (platform::TQELQueryFiller::LevelOfRow(grid, r) < 0) tickets.push_back(grid.Cells(ticket, r));
    EXPECT_EQ(tickets, (std::vector<std::string>{"S1", "S2", "S4"}));
    EXPECT_FALSE(q->Action_Fixed.Visible());
    EXPECT_TRUE(q->Action_Sort.Visible());
}

}  // namespace test_QalysZJGCTZ
