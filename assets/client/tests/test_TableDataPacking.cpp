// The balance-table package screen: the package's tables listed and taken
// out, nothing added without a package, the asset service chosen.

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "exchange/K8_Frame_ASSET_TableDataPacking.h"
#include "platform/data/tablelabel.h"
#include "platform/datapack/dpkengine.h"
#include "platform/screens/framemgr.h"

namespace test_TableDataPacking {

using namespace assets_client;

namespace {

// Opens the package screen on a filter atom that holds the package pointer, presses its buttons,
// and checks the result both in the screen's list and in the package. The screen works on the
// caller's package rather than a copy, so a removal on screen shows in the test's own object. With
// no package the screen still opens, but adding leaves the list empty.
TK8FrameTDPacking& Open(platform::TDataPackFilterAtom& atom) {
    return dynamic_cast<TK8FrameTDPacking&>(
        *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8FrameTDPacking::K8ClassID, &atom));
}

}  // namespace

TEST(TableDataPacking, ThePackagesTablesAreListedAndTakenOut) {
    assets_jobs::testkit::TAssetFixture f;
    assets_jobs::TTableDataPackage package;
    package.AddTableItem(platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_H));
    package.AddTableItem(platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_I));
    platform::TDataPackFilterAtom atom;
    atom.Package = &package;
    auto& frame = Open(atom);
    EXPECT_EQ(frame.Package(), &package);
    EXPECT_FALSE(frame.SvcPanel.Visible());
    EXPECT_EQ(frame.K8LCB_SvcList.Text(), "固定资产管理");
    ASSERT_EQ(frame.SelectedList.Items.size(), 2u);
    EXPECT_EQ(frame.SelectedList.Items[0].Text, platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_H).Caption());

    // The single remove button acts on the selected entry; index 0 is the first table added,
    // tbl_GD_AssetCard_H.
    frame.SelectedList.SetItemIndex(0);
    frame.RemoveButton.UserClick();
    EXPECT_FALSE(package.TbidExists(assets_jobs::tbl_GD_AssetCard_H));
    EXPECT_TRUE(package.TbidExists(assets_jobs::tbl_GD_AssetCard_I));
    // Takes out the one table the single removal left, so both the list and the package end empty.
    frame.RemoveAllButton.UserClick();
    EXPECT_TRUE(frame.SelectedList.Items.empty());
    EXPECT_EQ(package.Tables.Count(), 0);
}

TEST(TableDataPacking, WithoutAPackageNothingIsAdded) {
    assets_jobs::testkit::TAssetFixture f;
    platform::TDataPackFilterAtom atom;  // no package
    auto& frame = Open(atom);
    EXPECT_EQ(frame.Package(), nullptr);
    frame.AddAllButton.UserClick();
    // Calls the single add directly, so both ways of adding are tried without a package.
    frame.AddCandidate(0);
    EXPECT_TRUE(frame.SelectedList.Items.empty());
}

}  // namespace test_TableDataPacking
