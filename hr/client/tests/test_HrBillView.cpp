// The personnel bill view: it follows the controller's notices, and only the
// view of the active bill previews and prints.
#include <gtest/gtest.h>

#include <memory>

#include "K8_Frame_BillView.h"
#include "K8_Model_EmpInfo.h"
#include "platform/billdesign/billview.h"
#include "platform/local/billstoreservice.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace test_HrBillView {

using namespace hr_client;
using namespace hr_models;

TEST(HrBillViewFrame, FollowsTheActiveBillForPreviewAndPrint) {
    platform::testing::TTestSession session;
    session.Context().Database().Execute(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
    session.Login(platform::EncodeDate(2024, 3, 1), 1);
    session.Local().Install<platform::TK8BillStoreService>();
    // Constructed before the model and frame so the service is in place by the time they are
    // created.
    platform::TFakeService service(platform::hr_jobs::HrServiceID);
    platform::TBillFormat format;
    format.StdCode = "602";
    format.BillName = "工作经历";
    format.ModelID = TEmpWorkExperienceModel::K8ModelID;
    format.MasterTableID = platform::hr_jobs::tbl_Hr_EmpWorkExperience;
    // The test never sets RwID itself, yet the notices below carry it as BizType, so the format
    // has to be saved before they are built.
    platform::SaveBillFormat(format);
    auto model = platform::CreateBillModel(TEmpWorkExperienceModel::K8ClassID, nullptr, &format);
    auto& hrModel = static_cast<TEmpWorkExperienceModel&>(*model);

    platform::TPanel place(nullptr, "pnlBrowse");
    // A frame of another class would give null here, and the ASSERT below stops the test before it
    // is dereferenced.
    auto* frame = dynamic_cast<THrBillViewFrame*>(
        platform::GetFrameMgr().ShowFrame(&hrModel, &place, THrBillViewFrame::K8ClassID, &hrModel.BillViewAtom(), 1));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->Active());
    EXPECT_FALSE(frame->ToolBar().Visible());

    TEmplInfoBillNotifyFilter active(eibniBillActive);
    // RwID + 1 differs from this view's own format, so the notice reads as another bill becoming
    // active and the view steps back.
    active.Data.BizType = format.RwID + 1;
    platform::DoFilterObject(active, active.DispatchMode);
    EXPECT_FALSE(frame->Active());
    // Taken while the view is inactive, so both later checks are relative: the first preview must
    // leave the count alone, the second must add exactly one.
    const int before = hrModel.PrintCount();
    TEmplInfoBillNotifyFilter preview(eibniPreview);
    platform::DoFilterObject(preview, preview.DispatchMode);
    EXPECT_EQ(hrModel.PrintCount(), before) << "another bill is active";

    // The same two filter objects are sent again with only BizType changed, so the extra print can
    // come only from the view being active.
    active.Data.BizType = format.RwID;
    platform::DoFilterObject(active, active.DispatchMode);
    EXPECT_TRUE(frame->Active());
    platform::DoFilterObject(preview, preview.DispatchMode);
    EXPECT_EQ(hrModel.PrintCount(), before + 1);
}

}  // namespace test_HrBillView
