// The detail pages of areas and post titles: captions, limits and heights,
// and a code and name typed and saved through the base-data service.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "K8_Frame_Details_Area.h"
#include "K8_Frame_Details_PostTitle.h"
#include "platform/data/basedatagui.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/hr_tables.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace test_HrDetailFrames {

using namespace hr_client;

namespace {

struct DetailFixture {
    DetailFixture() {
        // The unit must exist before the login, which names it by its row identifier 1.
        session.Context().Database().Execute(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
        session.Login(platform::EncodeDate(2024, 3, 1), 1);
    }
    // Shows the frame for a new row and runs the given steps while it is open. The result is that
    // of the modal call.
    template <class Frame>
    int Open(platform::TK8CacheItem& row, std::function<void(Frame&)> act) {
        // Registered first because ShowModalFrame returns only after the frame has closed; the
        // steps run from inside that call.
        session.User().ExpectModalFrame(Frame::K8ClassID, [&act](platform::TQELClientBaseFrame& frame) {
            // Casting to a reference throws if a frame of another class was opened.
            act(dynamic_cast<Frame&>(frame));
        });
        platform::TBaseDataEditAtom atom;
        atom.Row = &row;
        atom.IsNew = true;
        const int r = platform::GetFrameMgr().ShowModalFrame(nullptr, Frame::K8ClassID, &atom);
        // Fails the test if the expected frame never appeared, in which case the steps did not run
        // either.
        session.User().Verify();
        return r;
    }
    platform::testing::TTestSession session;
    // Declared after the session, so it is created later and destroyed earlier.
    platform::TBaseDataService baseData;
    // Holds the new row, which the edit atom only points to.
    platform::TQELCollection rows;
};

template <class Frame>
void SavesCodeAndName(uint32_t table, const char* tableName, const char* code, const char* name, int height) {
    DetailFixture f;
    // The row comes from the table's own label, so one helper serves both tables.
    auto& row = platform::TableLabelByID(table).CreateEmptyCacheItem(f.rows);
    f.Open<Frame>(row, [&](Frame& d) {
        EXPECT_EQ(d.LblCode.Caption(), code);
        EXPECT_EQ(d.LblName.Caption(), name);
        EXPECT_EQ(d.GetFrameHeight(), height);
        EXPECT_EQ(d.EdtCode.MaxLength, 50);
        EXPECT_EQ(d.EdtName.MaxLength, 60);
        d.EdtCode.UserSetValue("01");
        // The apostrophe is deliberate: it must reach the database unchanged and not end a quoted
        // text early.
        d.EdtName.UserSetValue("华东'区");
        d.btnSave.UserClick();
    });
    // Reads the value back with a query instead of looking at the row, so it proves that the save
    // was written.
    EXPECT_EQ(f.session.Context()
                  .Database()
                  .QueryValue(std::string("select StdName from ") + tableName + " where StdCode = '01'")
                  .AsString(),
              "华东'区");
}

}  // namespace

TEST(HrDetailFrames, AnAreaIsSavedWithItsCodeAndName) {
    // Identifier and name must mean the same table: the row is created through the first, the
    // check queries the second.
    SavesCodeAndName<TFrmAreaSet>(platform::tbl_EmpArea, "Jc_EmpArea", "区域代码:", "区域名称:", 200);
}

TEST(HrDetailFrames, APostTitleIsSavedWithItsCodeAndName) {
    SavesCodeAndName<TFrmPostTitleSet>(platform::hr_jobs::tbl_Hr_EmpPosition, "Hr_EmpPosition", "职称代码:",
                                       "职称名称:", 180);
}

}  // namespace test_HrDetailFrames
