// The filter editor: items added and deleted, a value that does not fit
// keeps the editor open, OK writes the filter back; its fields are named by
// the labels beside them.
#include <gtest/gtest.h>

#include "platform/screens/basedatafilter.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace test_basedatafilter {

using namespace platform;

namespace {

TEST(FilterEditor, ItemsAreEditedCheckedAndWrittenBack) {
    platform::testing::TTestSession session;
    TQELQueryUtil util;
    util.AddColumn("StdCode", "代码", dtString);
    util.AddColumn("YSNF", "年度", dtInteger);
    TBaseDataFilterUtil input;
    input.QueryUtil = &util;
    input.Filter.AddItem("StdCode", "01", "01", true);

    session.User()
        .ExpectModalFrame(TBaseDataFilterFrame::K8ClassID,
                          [](TQELClientBaseFrame& f) {
                              auto& dlg = dynamic_cast<TBaseDataFilterFrame&>(f);
                              EXPECT_EQ(dlg.gvItems.Cells(2, 1), "代码");
                              f.SetValue("列", "年度");
                              f.SetValue("从", "二〇二六");
                              f.Execute("添加");
                              f.Execute("确定");  // refused: not a number
                              EXPECT_TRUE(f.ParentForm()->IsOpen());
                              f.Select("gvItems", "1,2");
                              f.Execute("删除");
                              f.SetValue("从", "2026");
                              f.SetValue("到", "2027");
                              f.SetValue("连接", "或者");
                              f.Execute("添加");
                              f.Execute("确定");
                          })
        .ExpectWarning("列“年度”的值 \"二〇二六\" 不是数值。");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, TBaseDataFilterFrame::K8ClassID, &input), 1);
    EXPECT_EQ(input.GetFilterText(),
              "(tsa1.StdCode like '%01%' escape '\\' OR tsa1.YSNF >= 2026 and tsa1.YSNF <= 2027)");
    session.User().Verify();
}

}  // namespace

}  // namespace test_basedatafilter
