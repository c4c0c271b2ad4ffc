// The asset-card package screen: the stored conditions shown, each change
// written back at once, the dates cleared with "启用日期", the option of
// mode 2 in the place of "处理分类代码".
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "exchange/K8_Frame_ASSET_DataPack_SetCardCond.h"
#include "platform/core/datetime.h"
#include "platform/datapack/dpkengine.h"
#include "platform/screens/framemgr.h"

namespace test_CardPackScreen {

using namespace assets_client;

namespace {

// Opens the card package screen on a package and checks that stored conditions appear in the
// controls and that changes reach the package without a save step. Open shows the screen
// non-modally, so a test can click and compare within one function. The atom points to the test's
// own package, which is the object the screen writes to. A screen of another class makes the
// reference cast throw.
TK8DataPackAssrtCardFrame& Open(platform::TDataPackFilterAtom& atom) {
    return dynamic_cast<TK8DataPackAssrtCardFrame&>(
        *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8DataPackAssrtCardFrame::K8ClassID, &atom));
}

}  // namespace

TEST(CardPackScreen, NoDatesStoredAndTheDateSwitch) {
    assets_jobs::testkit::TAssetFixture f;
    assets_jobs::TK8AssertDataPackage package;
    platform::TDataPackFilterAtom atom;
    atom.Package = &package;
    auto& frame = Open(atom);
    ASSERT_EQ(frame.Package(), &package);
    EXPECT_FALSE(frame.IsUseBillDateCheckBox.Checked());
    EXPECT_FALSE(frame.BeginK8DatePickEdit.Enabled());
    EXPECT_FALSE(frame.EndK8DatePickEdit.Enabled());
    // With no dates stored, the edits already show today, but they are disabled and nothing is
    // written to the package yet.
    EXPECT_EQ(frame.BeginK8DatePickEdit.Date(), platform::Date());
    EXPECT_EQ(frame.CardTypeK8ComboBox.Text(), "全部");
    // Showing the screen must not count as a change; IsModified turns true only after the click
    // below.
    EXPECT_FALSE(package.IsModified());

    // Switching the dates on stores today as text in both fields; switching them off empties both
    // again.
    frame.IsUseBillDateCheckBox.UserClick();
    EXPECT_TRUE(frame.BeginK8DatePickEdit.Enabled());
    EXPECT_EQ(package.Data.BillDateFrom, platform::DateToStr(platform::Date()));
    EXPECT_EQ(package.Data.BillDateTo, platform::DateToStr(platform::Date()));
    EXPECT_TRUE(package.IsModified());
    frame.IsUseBillDateCheckBox.UserClick();
    EXPECT_TRUE(package.Data.BillDateFrom.empty());
    EXPECT_TRUE(package.Data.BillDateTo.empty());
    EXPECT_FALSE(frame.EndK8DatePickEdit.Enabled());
}

TEST(CardPackScreen, StoredConditionsShownAndChangesWrittenBack) {
    assets_jobs::testkit::TAssetFixture f;
    assets_jobs::TK8AssertDataPackage package;
    package.Data.BillDateFrom = "2026-01-01";
    package.Data.CatalogCode = "02";
    package.Data.BillTag = std::to_string(f.cardFormat.RwID);
    package.Data.IgnoreBlob = true;
    platform::TDataPackFilterAtom atom;
    atom.Package = &package;
    auto& frame = Open(atom);
    // A stored start date is enough to switch the dates on, although no end date was given.
    EXPECT_TRUE(frame.IsUseBillDateCheckBox.Checked());
    EXPECT_EQ(frame.BeginK8DatePickEdit.Date(), platform::EncodeDate(2026, 1, 1));
    EXPECT_EQ(frame.CatalogK8ButtonEdit.Text(), "02");
    // The package stores the format's id as text, and the combo shows the name of that format.
    EXPECT_EQ(frame.CardTypeK8ComboBox.Text(), "通用设备卡片");
    EXPECT_TRUE(frame.IgnorBlobK8CheckBox.Checked());
    // Not mode 2: "处理分类代码" shown, the receiving option hidden.
    EXPECT_TRUE(frame.DealCatalogCheckBox.Visible());
    EXPECT_FALSE(frame.GetSelfAndSubDataK8CheckBox.Visible());

    frame.CatalogK8ButtonEdit.UserSetValue("03");
    EXPECT_EQ(package.Data.CatalogCode, "03");
    // The entry for all types is stored as an empty text, not as its caption.
    frame.CardTypeK8ComboBox.UserSelect("全部");
    EXPECT_TRUE(package.Data.BillTag.empty());
    frame.DealCatalogCheckBox.UserClick();
    EXPECT_TRUE(package.Data.DealCatalog);
    frame.CatalogK8ButtonEdit.UserSetValue("");
    EXPECT_TRUE(package.Data.CatalogCode.empty());
}

TEST(CardPackScreen, ModeTwoShowsTheReceivingOption) {
    assets_jobs::testkit::TAssetFixture f;
    assets_jobs::TK8AssertDataPackage package;
    package.SetMode(2);
    platform::TDataPackFilterAtom atom;
    atom.Package = &package;
    auto& frame = Open(atom);
    // Opening the screen must leave the mode as it was, because the visibility of both options
    // depends on it.
    ASSERT_EQ(package.GetMode(), 2);
    EXPECT_FALSE(frame.DealCatalogCheckBox.Visible());
    EXPECT_TRUE(frame.GetSelfAndSubDataK8CheckBox.Visible());
    // The choice goes to a member of the package itself, unlike the conditions above, which are
    // kept in Data.
    frame.GetSelfAndSubDataK8CheckBox.UserClick();
    EXPECT_TRUE(package.OnlySelfAndSub);
}

}  // namespace test_CardPackScreen
