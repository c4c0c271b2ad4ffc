// The detail page of a base-data row reports a person's change of a bound
// control to FieldValueChanged, whose platform handling marks the page
// modified; loading the row into the controls reports nothing, and a frame
// may keep columns of its own from that handling.
#include <gtest/gtest.h>

#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/basedataframes.h"
#include "platform/testing/fixture.h"

namespace test_basedatadetail {

using namespace platform;

namespace {

class TProbeDetail : public TFrmDetailsComplexBase {
public:
    TEdit EdtName{&tsBase, "EdtName"};
    TCheckBox CkbState{&tsBase, "CkbState", "启用"};
    std::vector<int16_t> Reported;
    void CustomizeFrame() override {
        TFrmDetailsComplexBase::CustomizeFrame();
        BaseDataBindColumnSet(EdtName, 8);
        BaseDataBindColumnSet(CkbState, 12);
    }
    // The enabled state is kept from the platform's handling.
    void FieldValueChanged(TControl& control, int16_t columnID) override {
        Reported.push_back(columnID);
        if (columnID != 12) TFrmDetailsComplexBase::FieldValueChanged(control, columnID);
    }

protected:
    bool AutoBindColumns() const override { return false; }
};

}  // namespace

TEST(BaseDataDetail, ChangesOfBoundControlsReachFieldValueChangedButLoadingDoesNot) {
    platform::testing::TTestSession session;
    auto row = TableLabelByID(tbl_Dept).CreateEmptyCacheItem();
    ASSERT_GE(row->IndexOfColumnID(12), 0);
    row->FieldByColumnID(8).SetAsString("办公室");
    row->FieldByColumnID(12).SetAsBoolean(true);
    TBaseDataEditAtom atom;
    atom.Row = row.get();
    TProbeDetail page;
    int nameChanges = 0;
    page.EdtName.OnChange = [&](TComponent&) { ++nameChanges; };  // the frame's own handler stays
    page.CreateNotify(&atom, 0);
    page.CustomizeFrame();
    EXPECT_EQ(page.EdtName.Text(), "办公室");
    EXPECT_TRUE(page.Reported.empty());
    EXPECT_FALSE(page.Modified);

    page.CkbState.UserClick();
    EXPECT_EQ(page.Reported, (std::vector<int16_t>{12}));
    EXPECT_FALSE(page.Modified) << "kept from the platform's handling";
    const int before = nameChanges;
    page.EdtName.UserSetValue("财务处");
    EXPECT_EQ(page.Reported, (std::vector<int16_t>{12, 8}));
    EXPECT_TRUE(page.Modified);
    EXPECT_GT(nameChanges, before);

    page.ReloadData();
    EXPECT_FALSE(page.Modified);
    EXPECT_EQ(page.Reported.size(), 2u) << "loading reports nothing";
    page.Finalize();
}

}  // namespace test_basedatadetail
