// The bill approval information screen: the bill's approval state and the
// steps recorded for it, by approval date and then approving unit code.

#include <gtest/gtest.h>

#include <functional>

#include <fmt/format.h>

#include "AssetFixture.h"
#include "K8_Util_ASSERTModel.h"
#include "exchange/K8_Frame_Asset_BillAudit.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/schemacheck.h"

namespace test_BillAuditFrame {

using namespace assets_client;

namespace {

// Head stores this GUID and Show asks for it, which is what ties the inserted header to the screen
// under test.
const platform::TGUID Bill = platform::StringToGUID("{00000000-0000-0000-0000-00000000B001}");

class BillAuditFrameTest : public ::testing::Test {
protected:
    // The Ident AUD-1 is the key that the step rows name in MstrIdent. RwID is fixed at 1, so a
    // test calls this once at most; leaving the call out stands for a bill that was not submitted.
    void Head(int state) {
        f.session.Context().ExecuteSQL(
            fmt::format("insert into GD_BillAudit_H (RwID, Ident, BillGUID, AuditState) values (1, 'AUD-1', {}, {})",
                        f.session.Context().GUIDToSqlStr(Bill), state));
    }
    // Opens the screen for the bill and hands it to look at.
    void Show(const std::function<void(TK8_Frame_AssetBillAudit&)>& look) {
        assets_models::TK8AuditResultFilter msg;
        msg.BillGUID = Bill;
        // Registered before the frame is shown, because ShowModalFrame returns only after the
        // callback has closed the screen. The click on the confirm button ends it with result 1.
        f.session.User().ExpectModalFrame(0x1263005D, [&](platform::TQELClientBaseFrame& frame) {
            auto& screen = dynamic_cast<TK8_Frame_AssetBillAudit&>(frame);
            EXPECT_EQ(screen.Caption(), "单据审批信息");
            look(screen);
            screen.SureK8Button.UserClick();
        });
        EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, 0x1263005D, &msg), 1);
        f.session.User().Verify();
    }
    // Starts at row 0, so the header is part of the text, and at column 1, so column 0 is not. An
    // empty row of the six columns reads "||||||".
    static std::string Grid(const TK8_Frame_AssetBillAudit& s) {
        std::string out;
        for (int r = 0; r < s.AuditResultK8GridView.RowCount(); ++r) {
            for (int c = 1; c < s.AuditResultK8GridView.ColCount(); ++c)
                out += s.AuditResultK8GridView.Cells(c, r) + "|";
            out += "\n";
        }
        return out;
    }

    assets_jobs::testkit::TAssetFixture f;
};

// Without a header row the caption says so, the state value stays blank and the grid keeps one
// empty line.
TEST_F(BillAuditFrameTest, ABillNeverSubmitted) {
    Show([](TK8_Frame_AssetBillAudit& s) {
        EXPECT_EQ(s.StateCaptionLabel.Caption(), "此单据没有进行审批流程操作！");
        EXPECT_EQ(s.StateValueLabel.Caption(), "");
        EXPECT_EQ(Grid(s), "审批单位名|审批用户名|审批状态|审批意见|审批文号|审批日期|\n||||||\n");
    });
}

TEST_F(BillAuditFrameTest, SubmittedWithoutSteps) {
    Head(1);
    Show([](TK8_Frame_AssetBillAudit& s) {
        EXPECT_EQ(s.StateCaptionLabel.Caption(), "单据现在的状态是：");
        EXPECT_EQ(s.StateValueLabel.Caption(), "已提交审批");
        // The header and one empty line, as no step was recorded.
        EXPECT_EQ(s.AuditResultK8GridView.RowCount(), 2);
    });
}

TEST_F(BillAuditFrameTest, StepsByDateThenUnitCode) {
    Head(3);
    // Step 3 has the earliest date and comes first despite code 009. Steps 1 and 2 share a date,
    // so code 001 goes before 002, against their row order. Step 4 hangs on AUD-2 and must not
    // appear.
    f.session.Context().ExecuteSQL(
        "insert into GD_BillAudit_I (RwID, MstrIdent, AuditOrgCode, AuditOrgName, AuditUserName, AuditType, Remark, "
        "AuditCode, AuditDate) values "
        "(1, 'AUD-1', '002', '财政局', '王五', 3, '同意', '财审1号', '2026-03-05 00:00:00'), "
        "(2, 'AUD-1', '001', '主管局', '李四', 9, '转报', '', '2026-03-05 00:00:00'), "
        "(3, 'AUD-1', '009', '本局', '张三', 4, '补充材料', '', '2026-03-01 00:00:00'), "
        "(4, 'AUD-2', '001', '他局', '赵六', 3, '', '', '2026-03-01 00:00:00')");
    Show([](TK8_Frame_AssetBillAudit& s) {
        EXPECT_EQ(s.StateValueLabel.Caption(), "审批通过");
        // The types 3 and 4 are shown as words, while 9 has no text and leaves its cell blank
        // instead of showing the number.
        EXPECT_EQ(Grid(s),
                  "审批单位名|审批用户名|审批状态|审批意见|审批文号|审批日期|\n"
                  "本局|张三|审批退回|补充材料||2026-03-01 00:00:00|\n"
                  "主管局|李四||转报||2026-03-05 00:00:00|\n"
                  "财政局|王五|审批通过|同意|财审1号|2026-03-05 00:00:00|\n");
        EXPECT_EQ(s.AuditResultK8GridView.Columns(4).Width, 120);
    });
    // The quote in the key is doubled, so A'1 stays inside its literal.
    EXPECT_EQ(TK8_Frame_AssetBillAudit::StepSql("A'1"),
              "select AuditOrgName as 审批单位名, AuditUserName as 审批用户名, AuditType as 审批状态, Remark as "
              "审批意见, AuditCode as 审批文号, AuditDate as 审批日期 from GD_BillAudit_I where MstrIdent = 'A''1' "
              "order by AuditDate, AuditOrgCode");
    platform::testing::ExpectOnProductSchema(TK8_Frame_AssetBillAudit::StepSql("A'1"));
}

}  // namespace

}  // namespace test_BillAuditFrame
