// Controls bound to a column their table lacks: a frame that binds before
// its row arrives is found out by CheckFrameBindings once the row is there;
// a frame that leaves a control unbound reports it, and a TBindCheck
// collects the reports while it lives (the innermost one, each problem
// once).
#include <gtest/gtest.h>

#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/basedataframes.h"
#include "platform/screens/bindcheck.h"
#include "platform/testing/fixture.h"

namespace test_bindcheck {

using namespace platform;

namespace {

// Binds its edits before the row arrives: the name (8) and a column of its
// own idea (990), which the departments' table does not keep.
class TEarlyBinder : public TFrmDetailsComplexBase {
public:
    K8_CLASS(TEarlyBinder, 0x7F5E0101);
    TEdit EdtName{&tsBase, "EdtName"};
    TEdit EdtPhone{&tsBase, "EdtPhone"};
    TEarlyBinder() {
        BaseDataBindColumnSet(EdtName, 8);
        BaseDataBindColumnSet(EdtPhone, 990);
    }

protected:
    bool AutoBindColumns() const override { return false; }
};

}  // namespace

TEST(BindCheck, ABindingMadeBeforeTheRowIsCheckedOnceTheRowIsThere) {
    platform::testing::TTestSession session;
    auto row = TableLabelByID(tbl_Dept).CreateEmptyCacheItem();
    TEarlyBinder page;
    EXPECT_TRUE(CheckFrameBindings(page).empty()) << "no row, no table to hold it against";
    TBaseDataEditAtom atom;
    atom.Row = row.get();
    page.CreateNotify(&atom, 0);
    const auto problems = CheckFrameBindings(page);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], (TBindProblem{"TEarlyBinder", "EdtPhone", "JC_BM", "990"}));
    EXPECT_EQ(problems[0].Text(), "框架 TEarlyBinder 的控件 EdtPhone 绑定到表 JC_BM 没有的列 990");
    page.Finalize();
}

TEST(BindCheck, ReportsAreCollectedByTheInnermostCheckOnce) {
    platform::testing::TTestSession session;
    TEarlyBinder page;
    const auto& table = TableLabelByID(tbl_Dept);
    TBindCheck outer;
    {
        TBindCheck inner;
        ReportMissingColumn(page.EdtPhone, table, "Phone");
        ReportMissingColumn(page.EdtPhone, table, "Phone");
        ASSERT_EQ(inner.Problems().size(), 1u);
        EXPECT_EQ(inner.Problems()[0], (TBindProblem{"TEarlyBinder", "EdtPhone", "JC_BM", "Phone"}));
    }
    EXPECT_TRUE(outer.Problems().empty());
    ReportMissingColumn(page.EdtName, table, "ShortName");
    ASSERT_EQ(outer.Problems().size(), 1u);
    EXPECT_EQ(outer.Problems()[0].Control, "EdtName");
    page.Finalize();
}

}  // namespace test_bindcheck
