// The over-standard warning frame shows the procedure's rows as they come.

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_Frame_Asset_Warn.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/recordset.h"

namespace test_Warn {

using namespace assets_client;

namespace {

// Drives the frame end to end: three rows go in through the message, and the checks run against
// the live controls while the modal frame is open.
TEST(AssetWarn, ThreeRowsFiveFields) {
    assets_jobs::testkit::TAssetFixture f;
    auto rows = platform::TQELRecordSet::Create();
    // The order of AddField fixes the grid columns: the first field is expected in column 1 and
    // the fifth in column 5.
    for (const char* n : {"BillCode", "StdName", "OrgnValue", "Standard", "Excess"}) rows->AddField(n, platform::dtString);
    for (int i = 1; i <= 3; ++i)
        rows->AppendRow({platform::Variant("C" + std::to_string(i)), platform::Variant(std::string("公务用车")),
                         platform::Variant(std::string("300000")), platform::Variant(std::string("180000")),
                         platform::Variant(std::string("120000"))});
    assets_jobs::TAssetSuperScaleWarn msg;
    msg.WarnRows = rows;
    f.session.User().ExpectModalFrame(0x1263005f, [](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TK8_Frame_AssetWarn&>(frame);
        EXPECT_EQ(dlg.Caption(), "资产使用超标信息提示");
        EXPECT_EQ(dlg.WarnLabel.Caption(), "资产超标信息有 3 条！");
        // Three data rows and the heading row make 4; five fields and the leading column 0 make 6.
        EXPECT_EQ(dlg.Grid.RowCount(), 4);
        EXPECT_EQ(dlg.Grid.ColCount(), 6);
        EXPECT_EQ(dlg.Grid.Cells(1, 0), "BillCode");
        EXPECT_EQ(dlg.Grid.Cells(5, 0), "Excess");
        // Cells takes the column first, then the row. Row 0 holds the field names, so row 3 is the
        // third record.
        EXPECT_EQ(dlg.Grid.Cells(1, 3), "C3");
        EXPECT_EQ(dlg.Grid.Columns(2).Width, 200);
        dlg.SureK8Button.UserClick();
    });
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, 0x1263005f, &msg), 1);
    f.session.User().Verify();
}

}  // namespace

}  // namespace test_Warn
