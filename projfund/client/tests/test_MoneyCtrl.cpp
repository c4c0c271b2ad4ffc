// The money-control settings of a project: stored in JC_Project.MoneyCtrls
// and read back, and the settings screen (tabs per edition, clamping, the
// enabling, OK only after a successful save, an unreadable stored value).

#include <gtest/gtest.h>

#include "K8_Frame_XMZJ_MoneyCtrl.h"
#include "K8_Util_XMZJ_UI.h"
#include "XMZJFixture.h"
#include "platform/core/stream.h"
#include "platform/screens/framemgr.h"

namespace test_MoneyCtrl {

using namespace projfund_client;
using projfund_jobs::testkit::TXMZJFixture;

// Checks the settings first through the utility alone, then through the screen. The utility test
// writes with one instance and reads with a second, so the values must have passed through the
// database. The screen tests hand Open a script that plays the user; the modal call runs it and
// returns the close result. Afterwards a fresh utility or a query on the column shows what was
// stored for project 1, the project named in the shared filter.
TEST(MoneyCtrlUtil, StoredAndReadBack) {
    TXMZJFixture f;
    // The first argument is null in the accepted call below as well, so it is the missing context
    // that is refused.
    EXPECT_THROW(TK8MoneyCtrlUtil(nullptr, nullptr), platform::EQELException);
    TK8MoneyCtrlUtil ctrl(nullptr, &f.session.Context());
    ctrl.Data.ProjectID = 2;
    ctrl.LoadMoneyCtrlData();  // nothing stored: all off
    EXPECT_FALSE(ctrl.Data.Ctrl(projfund_jobs::mtFKLYS).InCtrl);
    // In the order read back below: in control, hint only, ratio.
    ctrl.Data.Ctrl(projfund_jobs::mtHTLGS) = {true, true, 12.5};
    ctrl.SaveMoneyCtrlData();
    // Counted over the whole table, so saving project 2 must leave the other projects without
    // settings.
    EXPECT_EQ(f.Count("select count(*) from JC_Project where MoneyCtrls is not null"), 1);
    TK8MoneyCtrlUtil again(nullptr, &f.session.Context());
    again.Data.ProjectID = 2;
    again.LoadMoneyCtrlData();
    const auto& c = again.Data.Ctrl(projfund_jobs::mtHTLGS);
    EXPECT_TRUE(c.InCtrl);
    EXPECT_TRUE(c.OnlyHint);
    EXPECT_EQ(c.OverRatio, 12.5);
    EXPECT_FALSE(again.Data.Ctrl(projfund_jobs::mtYSLGS).InCtrl);
}

// Base for the screen tests. The settings go into the fixture's constructor, so a derived class
// can choose an edition before the session exists.
class MoneyCtrlFrameTest : public ::testing::Test {
protected:
    explicit MoneyCtrlFrameTest(platform::TAppSettings settings = {}) : f(std::move(settings)) { filter.ProjectID = 1; }
    // The script runs inside ShowModalFrame and has to close the screen itself with OK or Cancel.
    // The result is 1 after OK and 2 after Cancel. Capturing act by reference holds because the
    // modal call returns before Open does.
    int Open(std::function<void(TK8MoneyCtrlFrame&)> act) {
        f.session.User().ExpectModalFrame(TK8MoneyCtrlFrame::K8ClassID, [&](platform::TQELClientBaseFrame& base) {
            act(dynamic_cast<TK8MoneyCtrlFrame&>(base));
        });
        return platform::GetFrameMgr().ShowModalFrame(nullptr, TK8MoneyCtrlFrame::K8ClassID, &filter);
    }
    // A null column means that nothing was saved for project 1.
    bool Stored() { return f.Count("select count(*) from JC_Project where RwID = 1 and MoneyCtrls is not null") == 1; }
    TXMZJFixture f;
    projfund_jobs::TXMZJMoneyCtrlFilter filter;
};

TEST_F(MoneyCtrlFrameTest, EmptySettingsAndOKWithoutChangesWritesNothing) {
    EXPECT_EQ(Open([](TK8MoneyCtrlFrame& fr) {
                  EXPECT_EQ(fr.Caption(), "金额控制设置");
                  EXPECT_EQ(fr.Tabs.TabCount(), 3);
                  EXPECT_EQ(fr.Tabs.Tabs(0).Caption, "预算不能超概算");
                  EXPECT_EQ(fr.Tabs.Tabs(1).Caption, "合同总价不能超概算");
                  EXPECT_FALSE(fr.InCtrlCheck.Checked());
                  EXPECT_FALSE(fr.RatioEdit.Enabled());
                  EXPECT_FALSE(fr.Modified());
                  // With nothing modified, OK still closes with result 1 but leaves the column
                  // null.
                  fr.OKButton.UserClick();
              }),
              1);
    EXPECT_FALSE(Stored());
}

// 150 is stored as 100, a negative value as 0; unticking keeps the values.
TEST_F(MoneyCtrlFrameTest, RatioClampedAndValuesKeptWhenUnticked) {
    Open([](TK8MoneyCtrlFrame& fr) {
        fr.Tabs.UserSelect("合同总价不能超概算");
        fr.InCtrlCheck.UserClick();
        EXPECT_TRUE(fr.RatioEdit.Enabled());
        fr.RatioEdit.UserSetValue("150");
        EXPECT_EQ(fr.RatioEdit.Value(), 100);
        fr.OnlyHintCheck.UserClick();
        fr.Tabs.UserSelect("付款不能超年度预算");
        // The tabs share one set of controls, so the check now shows this tab's own setting and
        // not the tick made on the tab before.
        EXPECT_FALSE(fr.InCtrlCheck.Checked());
        fr.InCtrlCheck.UserClick();
        fr.RatioEdit.UserSetValue("-5");
        EXPECT_EQ(fr.RatioEdit.Value(), 0);
        fr.Tabs.UserSelect("合同总价不能超概算");
        fr.InCtrlCheck.UserClick();  // off: ratio and hint disabled, kept
        EXPECT_FALSE(fr.RatioEdit.Enabled());
        EXPECT_FALSE(fr.OnlyHintCheck.Enabled());
        fr.OKButton.UserClick();
    });
    TK8MoneyCtrlUtil ctrl(nullptr, &f.session.Context());
    ctrl.Data.ProjectID = 1;
    ctrl.LoadMoneyCtrlData();
    const auto& pact = ctrl.Data.Ctrl(projfund_jobs::mtHTLGS);
    // The unticked kind still comes back with its hint and with 100, the clamped form of 150, so
    // storing does not drop the values of a kind that is off.
    EXPECT_FALSE(pact.InCtrl);
    EXPECT_TRUE(pact.OnlyHint);
    EXPECT_EQ(pact.OverRatio, 100);
    EXPECT_TRUE(ctrl.Data.Ctrl(projfund_jobs::mtFKLYS).InCtrl);
    EXPECT_EQ(ctrl.Data.Ctrl(projfund_jobs::mtFKLYS).OverRatio, 0);
}

// A failed save is shown and the screen stays open with the settings.
TEST_F(MoneyCtrlFrameTest, FailedSaveKeepsTheScreenOpen) {
    // The abort makes SQLite refuse the update and leave the row as it was, which is why the
    // column is still null at the end.
    f.session.Database()->Execute("create trigger xmzj_refuse_ctrl before update of MoneyCtrls on JC_Project "
                                  "begin select raise(abort, '磁盘已满'); end");
    const int result = Open([&](TK8MoneyCtrlFrame& fr) {
        fr.InCtrlCheck.UserClick();
        // Holds the same settings as the screen, project 1 with the first tab's kind ticked.
        // Serialised to hex it gives the exact statement quoted in the error message.
        TK8MoneyCtrlUtil sent(nullptr, &f.session.Context());
        sent.Data.ProjectID = 1;
        sent.Data.Ctrl(projfund_jobs::mtYSLGS).InCtrl = true;
        f.session.User().ExpectError("数据库操作失败：磁盘已满\nSQL: UpDate JC_Project set MoneyCtrls = X'" +
                                     platform::BlobToHexStr(platform::SaveObjectToBlob(sent)) + "' where RwID = CAST(1 AS NUMERIC)");
        // The failed save is reported to the user within this step, so the script goes on and can
        // look at the screen that stayed open.
        platform::RunUserStep([&] { fr.OKButton.UserClick(); });
        EXPECT_TRUE(fr.Modified());
        EXPECT_TRUE(fr.Setting(0).InCtrl);
        fr.CancelButton.UserClick();
    });
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(Stored());
}

// An unreadable stored value: told with the project, shown all off,
// written again only on OK.
TEST_F(MoneyCtrlFrameTest, UnreadableStoredValue) {
    // Two bytes that do not load as settings.
    f.session.Context().ExecuteSQL("update JC_Project set MoneyCtrls = X'0102' where RwID = 1");
    f.session.User().ExpectHint("项目“01 主楼工程”保存的金额控制设置无法读取，现按全部不控制显示；确定后将重新保存。");
    Open([&](TK8MoneyCtrlFrame& fr) {
        EXPECT_FALSE(fr.InCtrlCheck.Checked());
        EXPECT_EQ(f.Text("select hex(MoneyCtrls) from JC_Project where RwID = 1"), "0102");
        // Nothing was changed on the screen, yet this OK writes, unlike the OK on a project with
        // no stored value. The load below no longer throws because of it.
        fr.OKButton.UserClick();
    });
    TK8MoneyCtrlUtil ctrl(nullptr, &f.session.Context());
    ctrl.Data.ProjectID = 1;
    EXPECT_NO_THROW(ctrl.LoadMoneyCtrlData());
    EXPECT_FALSE(ctrl.Data.Ctrl(projfund_jobs::mtYSLGS).InCtrl);
    f.session.User().Verify();
}

// Passes the edition flag through the base constructor, since the fixture takes its settings when
// it is built.
class MoneyCtrlEditionA : public MoneyCtrlFrameTest {
protected:
    MoneyCtrlEditionA() : MoneyCtrlFrameTest({{projfund_jobs::AppVer_XMZJA, "1"}}) {}
};

// In this edition the first two captions name 总投资额 where the default ones name 概算; the payment
// caption is the same in both.
TEST_F(MoneyCtrlEditionA, TabCaptions) {
    Open([](TK8MoneyCtrlFrame& fr) {
        EXPECT_EQ(fr.Tabs.Tabs(0).Caption, "预算不能超总投资额");
        EXPECT_EQ(fr.Tabs.Tabs(1).Caption, "合同总价不能超总投资额");
        EXPECT_EQ(fr.Tabs.Tabs(2).Caption, "付款不能超年度预算");
        fr.CancelButton.UserClick();
    });
}

}  // namespace test_MoneyCtrl
