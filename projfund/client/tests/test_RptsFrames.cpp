// The report transfer screens: the stored reports listed in name order,
// all or none ticked, a file picked per row by double click.

#include <gtest/gtest.h>

#include "K8_Frame_XMZJ_Rpts.h"
#include "XMZJFixture.h"
#include "platform/screens/framemgr.h"

namespace test_RptsFrames {

using namespace projfund_client;

class RptsFramesTest : public ::testing::Test {
protected:
    template <class F>
    F& Open(platform::ClassID id) {
        // The reference cast throws when the id leads to a screen of another type. The caller gets
        // only a reference and must not delete the screen.
        return dynamic_cast<F&>(*platform::GetFrameMgr().ShowFrame(nullptr, nullptr, id));
    }
    projfund_jobs::testkit::TXMZJFixture f;
};

TEST_F(RptsFramesTest, ListsTheStoredReportsTicksAndPicksFiles) {
    // Inserted out of order, so that R01, R02, R10 in the list can only come from sorting.
    f.session.Database()->Execute("insert into sys_blobreport (rep_name, rep_title) values "
                                  "('R02', '资金来源表'), ('R01', '项目支出表'), ('R10', '基建收支表')");
    struct Case {
        platform::ClassID ID;
        const char* Caption;
        const char* FileColumn;
        bool Save;
    };
    // Both directions share one base class and differ in caption, file column and dialog; Save
    // chooses between the save and the open dialog further down.
    for (const Case& c : {Case{0x12590028, "导出报表数据", "导出文件", true},
                          Case{0x12590027, "接收报表数据", "接收文件", false}}) {
        auto& fr = Open<TRptsFrameBase>(c.ID);
        EXPECT_EQ(fr.Caption(), c.Caption);
        auto& list = fr.K8ListView_InstList;
        EXPECT_TRUE(list.CheckBoxes);
        ASSERT_EQ(list.Columns.size(), 3u);
        EXPECT_EQ(list.Columns[2].Caption, c.FileColumn);
        EXPECT_EQ(list.Columns[2].Width, 200);
        ASSERT_EQ(list.Items.size(), 3u);
        EXPECT_EQ(list.CellText(0, 0), "R01");
        EXPECT_EQ(list.CellText(0, 1), "项目支出表");
        EXPECT_EQ(list.CellText(2, 0), "R10");
        EXPECT_EQ(list.CellText(2, 2), "");

        fr.K8Button1.UserClick();
        // The items are read after each click, so ticking all is proved before clearing all.
        for (const auto& item : list.Items) EXPECT_TRUE(item.Checked);
        fr.K8Button2.UserClick();
        for (const auto& item : list.Items) EXPECT_FALSE(item.Checked);

        // No focused row: no dialog.
        list.SetItemIndex(-1);
        // No file dialog has been announced at this point, so the double click must return without
        // asking for one.
        fr.K8ListView_InstListDblClick();
        // A file picked, then a cancelled dialog keeps it.
        list.SetItemIndex(1);
        // Index 1 is R02 in the sorted list. The dialog has to be announced before the double
        // click that opens it.
        if (c.Save) f.session.User().ExpectSaveFile("/tmp/r02.zrp");
        else f.session.User().ExpectOpenFile("/tmp/r02.zrp");
        fr.K8ListView_InstListDblClick();
        EXPECT_EQ(list.CellText(1, 2), "/tmp/r02.zrp");
        // Announces a cancelled dialog of the same kind; the path picked before has to survive it.
        f.session.User().ExpectFileDialogCancel(c.Save);
        fr.K8ListView_InstListDblClick();
        f.session.User().Verify();
        EXPECT_EQ(list.CellText(1, 2), "/tmp/r02.zrp");
        // The path went to the focused row only.
        EXPECT_EQ(list.CellText(0, 2), "");
        EXPECT_EQ(fr.OKButton.ModalResult, platform::mrOk);
        EXPECT_EQ(fr.CancelButton.ModalResult, platform::mrCancel);
    }
}

TEST_F(RptsFramesTest, AnEmptyStoreGivesAnEmptyList) {
    auto& fr = Open<TRptsFrameBase>(0x12590028);
    EXPECT_TRUE(fr.K8ListView_InstList.Items.empty());
    // With no rows, ticking all and none must simply do nothing.
    fr.K8Button1.UserClick();
    fr.K8Button2.UserClick();
    EXPECT_TRUE(fr.K8ListView_InstList.Items.empty());
}

}  // namespace test_RptsFrames
