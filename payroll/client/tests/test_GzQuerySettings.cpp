// The display settings and the scheme choice of the payroll queries.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Frame_GzQrViewSet.h"
#include "K8_Frame_GzQueryFaSel.h"
#include "K8_Util_GzComm.h"
#include "platform/data/optstore.h"
#include "platform/screens/framemgr.h"

namespace test_GzQuerySettings {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;

// Drives two settings dialogs the way a person would. A handler is registered with
// ExpectModalFrame first, because OpenFrame is modal and the handler has to type and press buttons
// while the dialog is up. The atom passed to OpenFrame carries the settings in and, after 确定, the
// choices out, so the checks compare it with its starting values. The scheme test also looks into
// the option store, since deleting there takes effect outside the atom.
TEST(GzQrViewSet, TheDeepestLevelIsTheGroupFieldsUpToFive) {
    struct Case {
        int groupFields, asked, maxLevel, taken;
    };
    // With {2, 4, 2, 2} a typed 4 is cut to the two group fields; {7, 7, 5, 5} stops at five; {0,
    // 3, 1, 1} shows that level 1 remains even without group fields; {3, 2, 3, 2} keeps a value
    // within the range.
    const Case cases[] = {{2, 4, 2, 2}, {7, 7, 5, 5}, {0, 3, 1, 1}, {3, 2, 3, 2}};
    for (const Case& c : cases) {
        TGzFixture f;
        f.Dm();
        TGzQrViewSetAtom atom;
        atom.Data.GroupFieldCount = c.groupFields;
        atom.Data.GroupDepth = 1;
        f.session.User().ExpectModalFrame(TK8FrmQrViewSet::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
            auto& dlg = dynamic_cast<TK8FrmQrViewSet&>(frame);
            EXPECT_EQ(dlg.SpnDepth.MaxValue, c.maxLevel) << c.groupFields;
            dlg.SpnDepth.SetText(std::to_string(c.asked));
            dlg.SetValue("ChkAvg", "1");
            dlg.Execute("确定");
        });
        EXPECT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8FrmQrViewSet::K8ClassID, &atom),
                  platform::mrOk);
        EXPECT_EQ(atom.Data.GroupDepth, c.taken) << c.groupFields;
        EXPECT_TRUE(atom.Data.AvgRows);
        f.session.User().Verify();
    }
}

TEST(GzQrViewSet, CancelKeepsTheSettings) {
    TGzFixture f;
    f.Dm();
    TGzQrViewSetAtom atom;
    atom.Data.GroupFieldCount = 3;
    atom.Data.GroupDepth = 2;
    f.session.User().ExpectModalFrame(TK8FrmQrViewSet::K8ClassID, [](platform::TQELClientBaseFrame& frame) {
        // The box is ticked before cancelling, so a dialog that wrote its input back regardless
        // would leave MergeTexts true.
        frame.SetValue("ChkMerge", "1");
        frame.Execute("取消");
    });
    EXPECT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8FrmQrViewSet::K8ClassID, &atom),
              platform::mrCancel);
    EXPECT_FALSE(atom.Data.MergeTexts);
    EXPECT_EQ(atom.Data.GroupDepth, 2);
}

TEST(GzQueryFaSel, SchemesAreNamedWithoutTheCategoryAndDeletingKeepsOtherCategories) {
    TGzFixture f;
    f.Dm();
    auto& store = f.session.Context().GetAppOptInfoProvider();
    // "月报" of category 1 and of category 11: the stored keys "月报1" and "月报11".
    for (auto [key, category] : {std::pair{"月报1", 1}, std::pair{"月报11", 11}, std::pair{"年报1", 1}}) {
        // IntValue holds the category, because the key alone is ambiguous: "月报11" could also be
        // read as a scheme "月报1" of category 1, and the list would then count three names, not
        // two.
        auto item = store.GetOrCreateItem(565, key);
        item.IntValue = category;
        item.Caption = key;
        store.SaveItem(item);
    }
    TGzGetQueryFaAtom atom;
    atom.Data.GzLbID = 1;
    atom.Data.QueryType = 565;
    f.session.User().ExpectModalFrame(TK8FrmQueryFaSel::K8ClassID, [](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TK8FrmQueryFaSel&>(frame);
        ASSERT_EQ(dlg.CmbFa.Count(), 2);
        EXPECT_NE(dlg.CmbFa.IndexOf("月报"), -1);
        EXPECT_NE(dlg.CmbFa.IndexOf("年报"), -1);
        dlg.CmbFa.SetText("月报");
        dlg.Execute("删除");  // no question
        EXPECT_EQ(dlg.CmbFa.Count(), 1);
        // The blanks around the name are deliberate: the atom must come back with "年报" alone.
        dlg.CmbFa.SetText(" 年报 ");
        dlg.Execute("确定");
    });
    EXPECT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8FrmQueryFaSel::K8ClassID, &atom),
              platform::mrOk);
    EXPECT_EQ(atom.Data.FaName, "年报");
    // The name picked was "月报" and the key gone is "月报1", so the dialog has to put the category
    // back on. Removing by the start of the key would take "月报11" too.
    EXPECT_FALSE(store.FindItem(565, "月报1"));
    EXPECT_TRUE(store.FindItem(565, "月报11"));
    f.session.User().Verify();
}

}  // namespace test_GzQuerySettings
