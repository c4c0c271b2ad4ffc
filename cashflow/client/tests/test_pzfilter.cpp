// The voucher filter dialog: the round trip of the filter record, the
// module's status texts and the offset screen's fixed conditions, the period
// order, the OK checks and cancel.
#include <gtest/gtest.h>

#include "PZFilter.h"
#include "cashflow_fixture.h"

namespace test_pzfilter {

using namespace cashflow_client;
using cashflow_test::TCashFlowSession;

namespace {

// A filter with three conditions switched on. Status false together with pfcStatus asks for
// vouchers not yet analysed. It is built anew on each call, so a test can compare its edited copy
// with a fresh one.
TPZFilterRec SampleFilter() {
    TPZFilterRec filter;
    filter.FromPeriod = 2;
    filter.ToPeriod = 5;
    filter.Criteria = {pfcStatus, pfcToTableItem, pfcSubject};
    filter.Status = false;
    filter.ToTableItemID = 9;
    filter.SubjectText = "1002";
    filter.Relation = crAnd;
    return filter;
}

}  // namespace

TEST(PZFilterForm, TheFilterMakesTheRoundTrip) {
    TCashFlowSession f;
    f.SeedLedger();
    TPZFilterRec filter = SampleFilter();
    // The callback runs while the dialog is open, so it is registered before CallPZFilterForm,
    // which returns only once the dialog is closed.
    f.session.User().ExpectModalForm("PZFilterForm", [](platform::TForm& form) {
        auto& dlg = dynamic_cast<TPZFilterForm&>(form);
        EXPECT_EQ(dlg.Caption(), "过滤");
        EXPECT_EQ(dlg.StatusCheckBox.Caption(), "分析状态：");
        EXPECT_EQ(dlg.StatusComboBox.Text(), "未分析");
        // The dialog shows names for the stored numbers: item 9 by its title, period 2 as "第二期".
        EXPECT_EQ(dlg.ItemEdit.Text(), "收到的其他与经营活动有关的现金");
        EXPECT_EQ(dlg.StartPeriComboBox.Text(), "第二期");
        dlg.OkButton.UserClick();
    });
    ASSERT_TRUE(CallPZFilterForm(fmMain, nullptr, filter));
    EXPECT_EQ(filter, SampleFilter());
    f.session.User().Verify();
}

TEST(PZFilterForm, TheOffsetScreenChoosesOnlyPeriodsAndStatus) {
    TCashFlowSession f;
    TPZFilterRec filter = SampleFilter();
    f.session.User().ExpectModalForm("PZFilterForm", [](platform::TForm& form) {
        auto& dlg = dynamic_cast<TPZFilterForm&>(form);
        EXPECT_EQ(dlg.StatusCheckBox.Caption(), "抵减状态：");
        EXPECT_EQ(dlg.StatusComboBox.Items(0).Text, "已抵减");
        EXPECT_FALSE(dlg.ItemCheckBox.Enabled());
        EXPECT_FALSE(dlg.CodeCheckBox.Enabled());
        dlg.StatusComboBox.UserSelect("已抵减");
        dlg.OkButton.UserClick();
    });
    ASSERT_TRUE(CallPZFilterForm(fmMulti, nullptr, filter));
    // The sample also had item and subject conditions. This screen does not offer them, so OK
    // returns the status alone, now true instead of false.
    EXPECT_EQ(filter.Criteria, std::set<TPZFilterCriterion>{pfcStatus});
    EXPECT_TRUE(filter.Status);
    f.session.User().Verify();
}

TEST(PZFilterForm, PeriodsKeepTheirOrderAndOKChecksTheConditions) {
    TCashFlowSession f;
    TPZFilterRec filter;
    InitXJLLPZFilterInfo(3, filter);
    const TPZFilterRec before = filter;
    f.session.User().ExpectModalForm("PZFilterForm", [](platform::TForm& form) {
        auto& dlg = dynamic_cast<TPZFilterForm&>(form);
        // Moving the start past the end pulls the end along to 5. Moving the end back to 2 then
        // pulls the start down, so the range never runs backwards.
        dlg.StartPeriComboBox.UserSelect("第五期");
        EXPECT_EQ(dlg.EndPeriComboBox.Text(), "第五期");
        dlg.EndPeriComboBox.UserSelect("第二期");
        EXPECT_EQ(dlg.StartPeriComboBox.Text(), "第二期");
        dlg.CodeCheckBox.UserClick();
        EXPECT_TRUE(dlg.CodeEdit.Enabled());
        // OK with a blank code shows the hint and leaves the dialog open, which is why Cancel is
        // still clicked.
        dlg.OkButton.UserClick();  // the code is blank
        dlg.CancelButton.UserClick();
    });
    f.session.User().ExpectHint("请填写分录科目筛选条件。");
    EXPECT_FALSE(CallPZFilterForm(fmSpeci, nullptr, filter));
    // The periods and the code box were changed in the dialog, but after Cancel the caller's
    // record must be untouched.
    EXPECT_EQ(filter, before);
    f.session.User().Verify();
}

}  // namespace test_pzfilter
