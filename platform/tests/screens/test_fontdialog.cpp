// The font chooser: the chosen font comes back, a cancel keeps it, a size
// that is no number is told and the window stays open.
#include <gtest/gtest.h>

#include "platform/screens/fontdialog.h"
#include "platform/testing/scripteduser.h"

namespace test_fontdialog {

using namespace platform;

// Each test queues its script for the window captioned 字体 before calling Execute, because that
// call returns only after the window has closed. The script reaches the controls by name and the
// buttons by caption, and dialog.Font carries the values in and out.
TEST(FontDialog, TheChosenFontComesBackAndACancelKeepsTheOldOne) {
    TScriptedUser user;
    TFontDialog dialog;
    dialog.Font = {"宋体", 9, false, false, false};
    user.ExpectModalForm("字体", [](TForm& f) {
        EXPECT_EQ(f.FindControl("CmbName")->ValueText(), "宋体");
        EXPECT_EQ(f.FindControl("EdtSize")->ValueText(), "9");
        f.SetValue("CmbName", "黑体");
        f.SetValue("EdtSize", "12");
        f.SetValue("ChkBold", "1");
        f.Execute("确定");
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font, (TFont{"黑体", 12, true, false, false}));

    user.ExpectModalForm("字体", [](TForm& f) {
        f.SetValue("EdtSize", "20");
        f.Execute("取消");
    });
    EXPECT_FALSE(dialog.Execute());
    // The same dialog object runs twice, so 12 is what the first run accepted; the typed 20 must
    // not reach Font.
    EXPECT_EQ(dialog.Font.Size, 12);
    user.Verify();
}

TEST(FontDialog, ASizeThatIsNoNumberIsToldAndTheWindowStaysOpen) {
    TScriptedUser user;
    TFontDialog dialog;
    user.ExpectModalForm("字体", [&user](TForm& f) {
        // 0 and 401 lie just outside the two ends of the accepted range, abc fails as text.
        for (const char* size : {"abc", "0", "401"}) {
            user.ExpectError("字号必须是 1 到 400 之间的整数。");
            f.SetValue("EdtSize", size);
            f.Execute("确定");
            EXPECT_EQ(f.ModalResult(), mrNone) << size;
        }
        // A valid size ends the window, so Execute can return true.
        f.SetValue("EdtSize", "10");
        f.Execute("确定");
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font.Size, 10);
    user.Verify();
}

}  // namespace test_fontdialog
