// The payroll result screen: the grid of its query with the department
// tree, closing on a category change, schemes per category, and the sort
// and column dialogs.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Frame_GzColumnSel.h"
#include "K8_Frame_GzQueryResult.h"
#include "K8_Frame_GzSortSet.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/screens/framemgr.h"

namespace test_GzQueryResult {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;

namespace {

// The pay-off table of the current pay-off, with the department tree.
class TGzTestResultFrame : public TK8FrmQueryResult {
public:
    K8_CLASS(TGzTestResultFrame, 0x12420F01);
    bool DefineShowBmTree() override { return true; }
    // The frame takes over the query it gets here. Category and period are set before handing it
    // over, so the screen can load its rows on opening.
    std::unique_ptr<TGzQueryBase> DefineQueryClass() override {
        auto query = std::make_unique<TGzPayOffQuery>();
        query->GzLbID = 1;
        query->GzYear = 2026;
        query->GzPeriod = 3;
        return query;
    }
};

struct TGzResultFixture : TGzFixture {
    TGzResultFixture() {
        Dm();
        // Employee 1 is moved to BMID 2, a group below 办公室, so that choosing the parent department
        // shows whether the groups below it are included.
        session.Database()->ExecScript(
            "update Gz_EmployeeInfo set BMID = 2 where RwID = 1;"
            "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, BMID, GzYear, GzPeriod, GzSerialNo, F1, F2) values "
            "(1, 1, 1, 2, 2026, 3, 0, 3000, 100), (2, 1, 2, 3, 2026, 3, 0, 4000, 200)");
    }
    // The returned frame lives in the form the manager opened, so the reference ends with that
    // form. The tests close it themselves when they are done.
    TGzTestResultFrame& Open() {
        platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, TGzTestResultFrame::K8ClassID);
        // The cast gives null if the active form hosts another frame, and the exception then ends
        // the test with a clear message.
        auto* frame = dynamic_cast<TGzTestResultFrame*>(platform::ActiveForm()->HostedFrame());
        if (!frame) throw platform::EQELException("结果界面没有打开。");
        return *frame;
    }
};

std::vector<std::string> GzNames(const TK8FrmQueryResult& frame) {
    std::vector<std::string> names;
    // The tag in column 0 leaves out the total row. Column 2 holds the employee code, so the list
    // contains texts such as "0001".
    for (int r = GzFirstDataRow; r < frame.GvResult.RowCount(); ++r)
        if (frame.GvResult.Cell(0, r).Tag == GzDataRowTag) names.push_back(frame.GvResult.Cells(2, r));
    return names;
}

}  // namespace

// Open asks for the frame by its class ID alone, so the class has to be registered with the frame
// manager.
K8_REGISTER_FRAMES(TGzTestResultFrame);

TEST(GzQueryResult, ShowsTheQueryAndFiltersByDepartment) {
    TGzResultFixture f;
    TGzTestResultFrame& frame = f.Open();
    EXPECT_EQ(GzNames(frame), (std::vector<std::string>{"0001", "0002"}));
    EXPECT_NE(frame.TvBmInfo.FindNode("所有部门/01  办公室/0101  文秘组"), nullptr);
    // A node is addressed by its path from the root; each part is code, two blanks and name, and
    // must match exactly.
    frame.Select("TvBmInfo", "所有部门/02  财务处");
    EXPECT_EQ(GzNames(frame), (std::vector<std::string>{"0002"}));
    frame.Select("TvBmInfo", "所有部门/01  办公室");  // with the groups below it
    EXPECT_EQ(GzNames(frame), (std::vector<std::string>{"0001"}));
    // The root lifts the department filter again, which the following checks rely on.
    frame.Select("TvBmInfo", "所有部门");
    EXPECT_EQ(GzNames(frame).size(), 2u);
    EXPECT_EQ(frame.GetCurrGzlbAndPeriod(), "当前工资类别： 在职人员 第3期");
    platform::ActiveForm()->Close(true);
}

// "固定" freezes rows and columns at the current cell, and only while the grid has the focus.
TEST(GzQueryResult, FreezeTakesRowsAndColumnsAtTheCurrentCellWhileTheGridHasTheFocus) {
    TGzResultFixture f;
    TGzTestResultFrame& frame = f.Open();
    struct Case {
        bool gridFocused;
        int frozenCol, frozenRow;
    };
    for (const Case& c : {Case{false, 0, 0}, Case{true, 3, GzFirstDataRow + 1}}) {
        // Both values are reset for each case, so nothing frozen in one round can pass for the
        // result of the other.
        frame.GvResult.FrozenCol = frame.GvResult.FrozenRow = 0;
        // The current cell is set before the focus is moved. In the first case the grid thus has a
        // valid current cell and lacks just the focus, which must be enough to leave it unfrozen.
        ASSERT_TRUE(frame.GvResult.FocusCell(3, GzFirstDataRow + 1));
        if (c.gridFocused) frame.GvResult.SetFocus();
        else frame.TvBmInfo.SetFocus();
        frame.Execute("固定");
        EXPECT_EQ(frame.GvResult.FrozenCol, c.frozenCol) << c.gridFocused;
        EXPECT_EQ(frame.GvResult.FrozenRow, c.frozenRow) << c.gridFocused;
    }
    platform::ActiveForm()->Close(true);
}

TEST(GzQueryResult, ScreensCloseWhenTheCategoryChanges) {
    TGzResultFixture f;
    TGzTestResultFrame& frame = f.Open();
    // The form is fetched beforehand, because the frame must not be used once the change has
    // closed its screen.
    platform::TForm* form = frame.ParentForm();
    TGzSetCurrGzLbAtom choose;
    choose.Data.GzLbID = 2;
    // The choice is broadcast to the open screens, and no reference to the form is passed along.
    platform::DoFilterObject(choose, 0);
    EXPECT_FALSE(form->IsOpen());

    // A modal screen ends with cancel.
    choose.Data.GzLbID = 1;
    // This has to be registered before OpenFrame, which returns only when the modal screen has
    // ended; the category change therefore happens inside the callback. The category is 2 by now,
    // so 1 is a real change.
    f.session.User().ExpectModalFrame(TGzTestResultFrame::K8ClassID, [&](platform::TQELClientBaseFrame&) {
        platform::DoFilterObject(choose, 0);
    });
    EXPECT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TGzTestResultFrame::K8ClassID),
              platform::mrCancel);
    f.session.User().Verify();
}

TEST(GzQueryResult, SchemeIsStoredPerCategory) {
    TGzResultFixture f;
    f.session.Database()->Execute(
        "insert into Gz_GzLB (RwID, StdCode, StdName, GzYear, GzPeriod, PeriodCount) values (12, '012', '离休人员', 2026, 3, 12)");
    // The new category was written straight to the table, so the loaded list has to be read again
    // before 12 can be chosen.
    RefreshGzLbInfo();
    TGzSetCurrGzLbAtom choose;
    choose.Data.GzLbID = 12;
    // Chosen before the screen opens, as a change afterwards would close it.
    platform::DoFilterObject(choose, 0);
    TGzTestResultFrame& frame = f.Open();
    frame.EdtFaName.SetText("A");
    frame.Execute("Act_SaveFa");
    // The key joins name and category: "A" in category 12 becomes "A12", so the same name can be
    // used in another category.
    auto item = f.session.Context().GetAppOptInfoProvider().FindItem(574, "A12");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Caption, "A");
    EXPECT_EQ(item->IntValue, 12);
    platform::ActiveForm()->Close(true);
}

TEST(GzQueryResult, SortAndColumnDialogsChangeTheScheme) {
    TGzResultFixture f;
    TGzTestResultFrame& frame = f.Open();
    f.session.User().ExpectModalFrame(TK8FrmSortSet::K8ClassID, [](platform::TQELClientBaseFrame& dlg) {
        auto& sort = dynamic_cast<TK8FrmSortSet&>(dlg);
        // The order of adding is the order of sorting: the amount comes first and the code decides
        // between equal amounts.
        dlg.Select("LstLeft", "基本工资");
        dlg.Execute("BtnAdd");
        dlg.Select("LstLeft", "职员编号");
        dlg.Execute("BtnAdd");
        sort.LstRight.UserCheck("基本工资");  // descending
        dlg.Execute("BtnOK");
    });
    frame.Execute("Act_Sort");
    // The reference is kept across the second dialog, so the count checked after the cancel is
    // read from the live scheme.
    auto& order = frame.Query().GetOrderFields();
    ASSERT_EQ(order.Count(), 2);
    EXPECT_EQ(order.GetOrderField(0).Data.FieldName, "F1");
    EXPECT_TRUE(order.GetOrderField(0).Order.Descending);
    EXPECT_FALSE(order.GetOrderField(1).Order.Descending);
    // Descending by F1 puts 0002 with 4000 before 0001 with 3000, so the rows were sorted anew
    // when the dialog closed.
    EXPECT_EQ(GzNames(frame), (std::vector<std::string>{"0002", "0001"}));

    // Columns already sorted on are not offered again; cancel changes nothing.
    f.session.User().ExpectModalFrame(TK8FrmSortSet::K8ClassID, [](platform::TQELClientBaseFrame& dlg) {
        auto& sort = dynamic_cast<TK8FrmSortSet&>(dlg);
        // The left list offers what can still be added. A column listed on both sides could be
        // sorted on twice.
        for (const auto& item : sort.LstLeft.Items) EXPECT_NE(item.Text, "基本工资");
        dlg.Execute("BtnCancel");
    });
    frame.Execute("Act_Sort");
    EXPECT_EQ(order.Count(), 2);

    // Every column moved to the left: nothing of the scheme is shown.
    f.session.User().ExpectModalFrame(TK8FrmGzColumnSel::K8ClassID, [](platform::TQELClientBaseFrame& dlg) {
        dlg.Execute("BtnRemoveAll");
        dlg.Execute("BtnOK");
    });
    frame.Execute("Act_ColumnSel");
    EXPECT_EQ(frame.Query().GetSelFields().GetVisibleFieldCounts(), 0);
    // Checks that the expected dialogs, two for sorting and one for columns, really came up;
    // otherwise the checks inside the callbacks would never have run.
    f.session.User().Verify();
    platform::ActiveForm()->Close(true);
}

}  // namespace test_GzQueryResult
