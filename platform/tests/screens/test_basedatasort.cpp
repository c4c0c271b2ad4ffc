// The base-data sort dialog: lines added, changed and deleted; OK writes the
// orders back, cancel leaves them.
#include <gtest/gtest.h>

#include "platform/screens/basedatasort.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace test_basedatasort {

using namespace platform;

namespace {

// Each test starts from its own copy of this setup: three fields with column IDs 6, 8 and 9, and
// one ascending order on column 6.
struct SortDialog : ::testing::Test {
    platform::testing::TTestSession session;
    TBaseDataSortUtil util;
    void SetUp() override {
        const std::pair<int16_t, const char*> columns[] = {{6, "代码"}, {8, "名称"}, {9, "级次"}};
        for (auto [id, caption] : columns) {
            auto& f = util.Fields.Add();
            f.Data.ColumnID = id;
            f.Data.Caption = caption;
        }
        util.Fields[2].Data.Visible = false;  // a hidden column is not offered
        util.Orders.Add().Data = {6, qodAscending};
    }
};

TEST_F(SortDialog, OkWritesTheEditedOrdersBack) {
    // The script is registered first and runs while ShowModalFrame below has the dialog open, so
    // checks inside it see the dialog's state before anything is written back.
    session.User().ExpectModalFrame(TBaseDataSortFrame::K8ClassID, [](TQELClientBaseFrame& f) {
        auto& dlg = dynamic_cast<TBaseDataSortFrame&>(f);
        // Three fields less the hidden 级次.
        EXPECT_EQ(dlg.cbField.Count(), 2);
        EXPECT_EQ(dlg.gvOrders.Cells(1, 1), "代码");
        f.SetValue("cbField", "名称");
        f.SetValue("cbDirection", "降序");
        f.Execute("添加");
        f.SetValue("cbField", "代码");
        f.SetValue("cbDirection", "降序");
        f.Execute("添加");  // the code line changes direction, no second line
        EXPECT_EQ(dlg.gvOrders.Cells(2, 1), "降序");
        EXPECT_EQ(dlg.gvOrders.Cells(1, 2), "名称");
        f.Execute("确定");
    });
    // The dialog returns 1 for OK and 2 for cancel.
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TBaseDataSortFrame::K8ClassID, &util), 1);
    ASSERT_EQ(util.Orders.Count(), 2);
    // The code keeps first place because its line was changed where it stood; the orders go from 6
    // ascending to 6 descending, then 8.
    EXPECT_EQ(util.Orders[0].Data.ColumnID, 6);
    EXPECT_EQ(util.Orders[0].Data.Direction, qodDescending);
    EXPECT_EQ(util.Orders[1].Data.ColumnID, 8);
    session.User().Verify();
}

TEST_F(SortDialog, DeleteAndCancelLeaveTheCallersOrders) {
    session.User().ExpectModalFrame(TBaseDataSortFrame::K8ClassID, [](TQELClientBaseFrame& f) {
        auto& dlg = dynamic_cast<TBaseDataSortFrame&>(f);
        f.Select("gvOrders", "1,1");
        f.Execute("删除");
        // The dialog's own list is empty at this point while the caller's order survives the
        // cancel, so editing works on a separate list.
        EXPECT_EQ(dlg.Orders().Count(), 0);
        f.Execute("取消");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TBaseDataSortFrame::K8ClassID, &util), 2);
    ASSERT_EQ(util.Orders.Count(), 1);
    session.User().Verify();
}

TEST_F(SortDialog, ColumnDialogShowsHidesAndMovesFieldsButKeepsKeyColumns) {
    TBaseDataSelColUtil cols;
    // Brings over all three fields, with 级次 still hidden; the key mark is then set only for this
    // dialog.
    cols.Fields.AssignSelfAndSub(util.Fields);
    cols.Fields[0].Data.IsKey = true;
    session.User()
        .ExpectModalFrame(TBaseDataSelColFrame::K8ClassID,
                          [](TQELClientBaseFrame& f) {
                              auto& dlg = dynamic_cast<TBaseDataSelColFrame&>(f);
                              // Row 3 is 级次: unlike the sort dialog's field list, this grid also
                              // lists hidden columns, or they could not be shown again.
                              f.Select("gvColumns", "1,3");
                              f.Execute("显示/隐藏");  // 级次 shown again
                              // Acts on the row still selected from the step before, so the IDs go
                              // from 6, 8, 9 to 6, 9, 8.
                              f.Execute("上移");       // ... and moved above 名称
                              EXPECT_EQ(dlg.gvColumns.Cells(1, 2), "级次");
                              f.Select("gvColumns", "1,1");
                              // The key column answers with the hint expected below and stays
                              // visible, and the dialog can still be closed with OK.
                              f.Execute("显示/隐藏");  // the code column must stay
                              f.Execute("确定");
                          })
        .ExpectHint("列“代码”必须显示。");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TBaseDataSelColFrame::K8ClassID, &cols), 1);
    ASSERT_EQ(cols.Fields.Count(), 3);
    EXPECT_EQ(cols.Fields[1].Data.ColumnID, 9);
    EXPECT_TRUE(cols.Fields[1].Data.Visible);
    EXPECT_TRUE(cols.Fields[0].Data.Visible);
}

}  // namespace

}  // namespace test_basedatasort
