// The summary-item picker: the user-visible pay-off fields, the chosen
// field's caption and expression, and an empty list that keeps it open.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Frame_GatheredItem.h"
#include "platform/screens/framemgr.h"

namespace test_GzGatheredItem {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;

namespace {

// Queues the dialog handler before OpenFrame, because act runs while the modal call is still in
// progress and OpenFrame answers only once the dialog has closed. The atom goes in by address as
// the creation object, so the caller reads the chosen caption and expression from the same atom
// afterwards.
int Pick(TGzFixture& f, TGetGatheredCriterionAtom& atom, const std::function<void(TGatheredItemFrame&)>& act) {
    f.session.User().ExpectModalFrame(TGatheredItemFrame::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
        act(dynamic_cast<TGatheredItemFrame&>(frame));
    });
    const int result = platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TGatheredItemFrame::K8ClassID, &atom);
    f.session.User().Verify();
    return result;
}

}  // namespace

TEST(GzGatheredItem, TheVisiblePayOffFieldsAndTheChosenOnesExpression) {
    TGzFixture f;
    f.Dm();
    TGetGatheredCriterionAtom atom;
    EXPECT_EQ(Pick(f, atom,
                   [](TGatheredItemFrame& dlg) {
                       std::vector<std::string> captions;
                       for (const auto& item : dlg.LvItems.Items) captions.push_back(item.Caption);
                       // The data module offers 应发合计 and 人数 whatever their flags.
                       EXPECT_EQ(captions, (std::vector<std::string>{"基本工资", "奖金", "代扣税", "应发合计", "人数"}));
                       // The first item is already selected on opening. Choosing the second, 奖金,
                       // therefore shows that the user's selection reaches the atom and not the
                       // default.
                       EXPECT_EQ(dlg.LvItems.ItemIndex(), 0);
                       dlg.Select("LvItems", "奖金");
                       dlg.Execute("确定(&O)");
                   }),
              platform::mrOk);
    EXPECT_EQ(atom.Data.Caption, "奖金");
    EXPECT_EQ(atom.Data.Expression, "P.F2");
}

TEST(GzGatheredItem, AnEmptyListKeepsTheDialogOpenAndCancelAnswersTwo) {
    TGzFixture f;
    // Removes the fields before Dm(), so the data module is set up when category 1 has none left.
    f.session.Database()->Execute("delete from Gz_FieldSet where GzLbID = 1");
    f.Dm();
    TGetGatheredCriterionAtom atom;
    EXPECT_EQ(Pick(f, atom,
                   [](TGatheredItemFrame& dlg) {
                       EXPECT_TRUE(dlg.LvItems.Items.empty());
                       dlg.Execute("确定(&O)");
                       // Result 0 means that 确定 did not end the dialog, so 取消 has to close it
                       // before Pick can return.
                       EXPECT_EQ(dlg.GetModalResult(), 0) << "stays open";
                       dlg.Execute("取消(&C)");
                   }),
              platform::mrCancel);
    EXPECT_TRUE(atom.Data.Caption.empty());
}

}  // namespace test_GzGatheredItem
