// The money-source balances: receipts 100.00 and payments 30.50 under one
// source show 余额 69.50 on its subtotal row and on the total, nothing on the
// lines; the condition screen's relabelled project boxes.

#include <gtest/gtest.h>

#include "K8_Frame_Condic_XMZJ_MoneySrc.h"
#include "K8_Frame_Qalys_XMZJ_MoneySrc.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "XMZJQueryTables.h"
#include "platform/analysis/queryfiller.h"
#include "platform/screens/framemgr.h"

namespace test_QalysMoneySrc {

using namespace projfund_client;
using platform::TQELClientBaseFrame;

// Fixture for the money-source screens. Both checks work the same way: a handler is registered for
// a frame's class ID, the frame is opened, and Verify follows once the modal call has returned.
class QalysMoneySrcTest : public xmzjquerytest::TQueryTest {
protected:
    // The destructor body runs before sqlService and the base class are destroyed, so frames still
    // open are closed while the query service and session exist.
    ~QalysMoneySrcTest() override { platform::GetFrameMgr().CloseAll(); }
    platform::TQELSqlQueryService sqlService;
};

TEST_F(QalysMoneySrcTest, BalanceOnSubtotalRowsOnly) {
    f.session.User().ExpectModalFrame(0x12590035, [&](TQELClientBaseFrame& base) {
        auto& q = dynamic_cast<TK8_Frame_Qalys_MoneySrc&>(base);
        EXPECT_TRUE(q.Query().Collapsed);
        // Every source row carries Balance 0, so any figure read back from that column was worked
        // out by the screen.
        q.SetDataSet(f.session.Context().OpenRecordSet(
            "select '01' SrcCode, '财政' SrcName, '01' RcvProjCode, '主楼' RcvProjName, 100 RcvMoney, '' PayProjName, "
            "0 PayMoney, 0 Balance union all select '01', '财政', '', '', 0, '主楼', 30.5, 0 union all "
            "select '02', '自筹', '', '', 0, '附属', 7, 0"));
        q.RefreshGridDatas();
        auto& grid = q.GetGridView();
        const int src = q.ColByColumnName("SrcName"), balance = q.ColByColumnName("Balance");
        std::vector<std::string> rows;
        // Reading starts one past the head row count, which skips the header lines. Each entry is
        // level|source|balance.
        for (int r = q.GetHeadRowCount() + 1; r < grid.RowCount(); ++r)
            rows.push_back(std::to_string(platform::TQELQueryFiller::LevelOfRow(grid, r)) + "|" + grid.Cells(src, r) +
                           "|" + grid.Cells(balance, r));
        // Groups in the filler's text order.
        EXPECT_EQ(rows, (std::vector<std::string>{"-1|自筹|", "1|自筹|-7.00", "-1|财政|", "-1|财政|", "1|财政|69.50",
                                                  "0|合计|62.50"}));
        base.SetModalResult(platform::mrCancel);
    });
    platform::ShowFixQueryFrame(nullptr, 4, 0x12590035, Builder<TQalysMoneySrc>());
    f.session.User().Verify();

    // The condition screen gets a raw pointer from c.get(), so c must stay alive until
    // ShowModalFrame returns.
    auto c = Builder<TQalysMoneySrc>();
    f.session.User().ExpectModalFrame(0x12590034, [&](TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TK8_Frame_Condic_MoneySrc&>(base);
        EXPECT_EQ(fr.K8LBEXMID.Caption(), "拨款项目");
        EXPECT_EQ(fr.K8BEEndXMID.Caption(), "付款项目");
        EXPECT_TRUE(fr.K8LBE_MoneySrc.Visible());
        EXPECT_FALSE(fr.K8DPEstrDate.Visible());
        fr.K8Button_CancelClick();
    });
    platform::GetFrameMgr().ShowModalFrame(nullptr, 0x12590034, c.get());
    f.session.User().Verify();
}

}  // namespace test_QalysMoneySrc
