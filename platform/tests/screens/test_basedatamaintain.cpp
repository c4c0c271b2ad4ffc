// A module's base-data entry broadcasts the maintenance question: the
// base-data picker answers it with the table's maintenance list, which opens
// rows in the detail screen the question names.
#include <gtest/gtest.h>

#include "platform/data/platformtables.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/basedataframes.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/navatoms.h"
#include "platform/testing/fixture.h"

namespace test_basedatamaintain {

using namespace platform;

TEST(BaseDataMaintainBroadcast, OpensTheTablesListOnce) {
    platform::testing::TTestSession session;
    TBaseDataMaintainAtom atom;
    atom.Data.TableID = tbl_OrgUnit;
    DoFilterObject(atom, 1);  // no picker: nobody answers
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());

    TBaseDataPicker picker;
    DoFilterObject(atom, 2);  // not the mode of the question
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    DoFilterObject(atom, 1);
    const auto windows = GetFrameMgr().FrameWindows();
    ASSERT_EQ(windows.size(), 1u);
    auto* list = dynamic_cast<TFrmComplexSupply*>(windows.front()->FindComponent("TFrmComplexSupply"));
    if (!list)
        for (TComponent* c : windows.front()->Components())
            if ((list = dynamic_cast<TFrmComplexSupply*>(c))) break;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->TableID(), tbl_OrgUnit);
    GetFrameMgr().CloseAll();
}

}  // namespace test_basedatamaintain
