// The voucher reading screen: the date check, a read without and with the
// reading report (saved in GBK, opened only after a save), a cancelled save,
// the option boxes and a cancel while reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "K8_Frame_Read.h"
#include "platform/testing/tempdir.h"
#include "cashflow_fixture.h"
#include "platform/core/text.h"
#include "platform/screens/clientsession.h"
#include "platform/screens/framemgr.h"

namespace test_read_frame {

using namespace cashflow_client;
using cashflow_test::TCashFlowSession;
using platform::EncodeDate;

namespace {

// Seeds the ledger and shows the reading screen. Nothing has been read into the work tables when a
// test starts.
struct ReadFrameFixture {
    TCashFlowSession f;
    platform::TClientSession client;
    // Declared before dir, which is a reference to its path: members are initialised in the order
    // of their declaration.
    platform::testing::TTempDir folder{"cashflow_read_"};
    const std::filesystem::path& dir = folder.path;
    ReadFrameFixture() {
        f.SeedLedger();
        // The blank in the folder name is there for the report test, where the whole path must
        // arrive as one argument.
        std::filesystem::create_directories(dir / "有 空格");
    }
    // Shows the screen; what it shows while act runs is expected by then.
    int Open(std::function<void(TK8_Read_Frame&)> act, std::function<void(platform::TScriptedUser&)> then = {}) {
        // Open returns the modal result of the screen: 1 after a finished reading, which closes it
        // by itself, and 2 after the close button.
        f.session.User().ExpectModalFrame(TK8_Read_Frame::K8ClassID, [act](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<TK8_Read_Frame&>(frame));
        });
        // Further expectations are registered after the screen's own and before it is shown. The
        // default argument is an empty function, which must not be called.
        if (then) then(f.session.User());
        return platform::GetFrameMgr().ShowModalFrame(nullptr, TK8_Read_Frame::K8ClassID);
    }
};

std::string ReadBytes(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are in the file. The caller decodes them from GBK.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(ReadFrame, ReadsTheDefaultMonthAndClosesWithOK) {
    ReadFrameFixture r;
    EXPECT_EQ(r.Open(
                  [](TK8_Read_Frame& frame) {
                      EXPECT_EQ(frame.Caption(), "读取凭证");
                      EXPECT_EQ(frame.K8FromDateEdit.Date(), EncodeDate(2026, 3, 1));
                      // No close click follows: a successful reading ends the screen itself with
                      // result 1.
                      frame.K8CtrlButton.UserClick();
                  },
                  [](platform::TScriptedUser& user) { user.ExpectHint("凭证读取完毕！共读取凭证 5 张。"); }),
              1);
    // Five vouchers give eight main items: none for voucher 1, which is all cash, two for voucher
    // 2, three for 3, two for 5 and one for 6.
    EXPECT_EQ(r.f.Count("XJLL_ZBVchrItem"), 8);
    EXPECT_TRUE(r.client.OpenedDocuments().empty());
    r.f.session.User().Verify();
}

// The finished reading says how many vouchers it read, and when none, what
// may have kept them out (12 March holds one voucher, not posted).
TEST(ReadFrame, TheEndSaysHowManyVouchersWereRead) {
    struct Case {
        // The days are in March 2026. Unposted is the wanted state of the check box, and Said the
        // exact hint at the end.
        int FromDay, ToDay;
        bool Unposted;
        const char* Said;
    };
    // The one voucher of 12 March is unposted: without the box the hint tells the user to tick it,
    // with the box one voucher is read. From the 25th on there is none at all, so the hint does
    // not mention the box. The whole month with unposted ones gives 5 + 1 = 6.
    const Case cases[] = {
        {12, 12, false, "凭证读取完毕！所选范围内没有已记账的凭证（未记账的凭证要勾选“包括未记帐凭证”才读取）。"},
        {12, 12, true, "凭证读取完毕！共读取凭证 1 张。"},
        {25, 31, true, "凭证读取完毕！所选范围内没有凭证。"},
        {1, 31, true, "凭证读取完毕！共读取凭证 6 张。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Said);
        // A new fixture for each case, so that neither rows nor box states carry over from the
        // case before.
        ReadFrameFixture r;
        EXPECT_EQ(r.Open(
                      [&c](TK8_Read_Frame& frame) {
                          frame.K8FromDateEdit.SetDate(EncodeDate(2026, 3, c.FromDay));
                          frame.K8ToDateEdit.SetDate(EncodeDate(2026, 3, c.ToDay));
                          // A click toggles the box, so it is clicked only when its state differs
                          // from the wanted one.
                          if (frame.K8IsAllCheckBox.Checked() != c.Unposted) frame.K8IsAllCheckBox.UserClick();
                          frame.K8CtrlButton.UserClick();
                      },
                      [&c](platform::TScriptedUser& user) { user.ExpectHint(c.Said); }),
                  1);
        r.f.session.User().Verify();
    }
}

TEST(ReadFrame, AToDateBeforeTheFromDateStartsNothing) {
    ReadFrameFixture r;
    const int sent = r.f.Sent();
    EXPECT_EQ(r.Open(
                  [](TK8_Read_Frame& frame) {
                      frame.K8FromDateEdit.SetDate(EncodeDate(2026, 3, 10));
                      frame.K8ToDateEdit.SetDate(EncodeDate(2026, 3, 9));
                      frame.K8CtrlButton.UserClick();
                      EXPECT_FALSE(frame.IsRunning());
                      // The refused start leaves the screen open, so it is closed by hand and Open
                      // returns 2.
                      frame.K8CloseButton.UserClick();
                  },
                  [](platform::TScriptedUser& user) { user.ExpectHint("起始日期不能大于终止日期。"); }),
              2);
    EXPECT_EQ(r.f.Sent(), sent);
    EXPECT_EQ(r.f.Count("XJLL_ZBVchrItem"), 0);
    r.f.session.User().Verify();
}

TEST(ReadFrame, TheReportIsSavedInGbkAndOpenedAfterTheSave) {
    ReadFrameFixture r;
    // Blanks and quotes in the path would split or break it if it were put into a command line
    // unquoted.
    const auto file = r.dir / "有 空格" / "报告 'a'.txt";
    EXPECT_EQ(r.Open(
                  [](TK8_Read_Frame& frame) {
                      // Equal dates are accepted.
                      frame.K8FromDateEdit.SetDate(EncodeDate(2026, 3, 5));
                      frame.K8ToDateEdit.SetDate(EncodeDate(2026, 3, 5));
                      // Auto-open is available only while the save option is ticked, so this click
                      // has to come first.
                      frame.K8SaveRptCheckBox.UserClick();
                      EXPECT_TRUE(frame.K8AutoOpenRptCheckBox.Enabled());
                      frame.K8AutoOpenRptCheckBox.UserClick();
                      frame.K8CtrlButton.UserClick();
                  },
                  [&file](platform::TScriptedUser& user) { user.ExpectSaveFile(file.string()).ExpectHint("凭证读取完毕！共读取凭证 1 张。"); }),
              1);
    // The file is decoded before the search, because the expected texts are not in GBK.
    const std::string text = platform::fromGbk(ReadBytes(file));
    EXPECT_NE(text.find("现金凭证读取报告"), std::string::npos);
    EXPECT_NE(text.find("读取凭证日期：2026-03-05 至 2026-03-05"), std::string::npos);
    ASSERT_EQ(r.client.OpenedDocuments().size(), 1u);
    EXPECT_EQ(r.client.OpenedDocuments()[0], file);  // one argument, blanks and quotes included
    // 5 March holds voucher 2 only, which gives two main items.
    EXPECT_EQ(r.f.Count("XJLL_ZBVchrItem"), 2);
    r.f.session.User().Verify();
}

TEST(ReadFrame, ACancelledSaveWritesNoFileAndOpensNone) {
    ReadFrameFixture r;
    EXPECT_EQ(r.Open(
                  [](TK8_Read_Frame& frame) {
                      frame.K8SaveRptCheckBox.UserClick();
                      frame.K8AutoOpenRptCheckBox.UserClick();
                      // A save dialog that is cancelled does not undo the reading: the vouchers
                      // count as read and the screen closes with 1, only the report is dropped.
                      frame.K8CtrlButton.UserClick();
                  },
                  [](platform::TScriptedUser& user) { user.ExpectFileDialogCancel(true).ExpectHint("凭证读取完毕！共读取凭证 5 张。"); }),
              1);
    EXPECT_TRUE(r.client.OpenedDocuments().empty());
    EXPECT_TRUE(std::filesystem::is_empty(r.dir / "有 空格"));
    r.f.session.User().Verify();
}

TEST(ReadFrame, UncheckingTheSaveOptionUnchecksAndDisablesAutoOpen) {
    ReadFrameFixture r;
    r.Open([](TK8_Read_Frame& frame) {
        EXPECT_FALSE(frame.K8AutoOpenRptCheckBox.Enabled());
        frame.K8SaveRptCheckBox.UserClick();
        frame.K8AutoOpenRptCheckBox.UserClick();
        // The second click takes the save option away. Auto-open must lose its tick too and not
        // merely be greyed out, or a ticked option would be left behind.
        frame.K8SaveRptCheckBox.UserClick();
        EXPECT_FALSE(frame.K8AutoOpenRptCheckBox.Checked());
        EXPECT_FALSE(frame.K8AutoOpenRptCheckBox.Enabled());
        frame.K8CloseButton.UserClick();
    });
}

TEST(ReadFrame, ACancelWhileReadingEndsTheRunAsAFailure) {
    ReadFrameFixture r;
    // Set when the screen appears and null until then. The message hook is registered earlier and
    // tests it before use.
    TK8_Read_Frame* shown = nullptr;
    r.f.session.User().OnProcessMessages([&shown](int n) {
        // The start button serves as the cancel button while a reading runs, so the same control
        // is clicked again from inside the loop.
        if (n == 3 && shown) shown->K8CtrlButton.UserClick();  // the cancel button during the loop
    });
    EXPECT_EQ(r.Open(
                  [&shown](TK8_Read_Frame& frame) {
                      shown = &frame;
                      // This click returns only after the cancelled loop has ended, so the next
                      // lines see the screen back in its idle state.
                      frame.K8CtrlButton.UserClick();
                      EXPECT_EQ(frame.StatusLabel.Caption(), "选择“开始”进行读取．．．");
                      EXPECT_EQ(frame.K8CtrlButton.Caption(), "开始(&S)");
                      EXPECT_TRUE(frame.K8CloseButton.Enabled());
                      frame.K8CloseButton.UserClick();
                  },
                  [](platform::TScriptedUser& user) {
                      // Answering yes to the question stops the reading. The screen then stays
                      // open, so it is closed by hand and the result is 2.
                      user.ExpectAsk("您真的要取消当前读取操作吗？", true).ExpectHint("读取过程被您取消。");
                  }),
              2);
    EXPECT_EQ(r.f.Count("XJLL_ZBVchrItem"), 0);
    r.f.session.User().Verify();
}

}  // namespace test_read_frame
