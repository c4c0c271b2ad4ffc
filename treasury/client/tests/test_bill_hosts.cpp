// The bill hosts of the treasury screens: the bill-list settings, the budget,
// balance and project-text hosts with their stored lists, and the
// reconciliation and direct-payment hosts driving their models by
// operation code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "K8_Util_YSLRBillUICtrl.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/data/uicontext.h"
#include "platform/screens/controls.h"
#include "platform/testing/fixture.h"

using namespace platform;
using namespace treasury_jobs;
using namespace treasury_models;
using namespace treasury_client;

namespace {

class TScreen : public TQELFilterParticipant {};

// A session logged in at unit 1.
struct TLoggedSession : platform::testing::TTestSession {
    TLoggedSession() {
        Database()->Execute("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values "
                            "(1, '001', '本单位', '|1|', 1)");
        Login(EncodeDate(2025, 3, 1), 1);
    }
};

TEST(BillHostClasses, RegisteredByClassIdentifierExceptTheDirectPaymentHost) {
    TLoggedSession session;
    EXPECT_NE(BaseRegistry().TryCreate(0x13220043), nullptr);
    EXPECT_NE(BaseRegistry().TryCreate(0x13220044), nullptr);
    for (ClassID id : {0x13220045u, 0x13220049u, 0x13220058u, 0x13220023u})
        EXPECT_NE(ModelRegistry().TryCreate(id), nullptr) << std::hex << id;
    EXPECT_EQ(ModelRegistry().TryCreate(0x13220034), nullptr);
}

TEST(BillHostClasses, SaveAndGetIDRightAfterCreationAnswersMinusOne) {
    TLoggedSession session;
    TScreen screen;
    screen.RegisterObjFilter();
    auto util = CreateBillUtil(TYSLRBillUtil::K8ClassID, &screen);
    auto& entry = dynamic_cast<TYSLRBillUtil&>(*util);
    EXPECT_EQ(entry.SaveAndGetID(), -1);
    EXPECT_EQ(entry.GetOpFilter().BillFormatID, 0);
    EXPECT_EQ(entry.BillInfos->Count(), 0);
    EXPECT_THROW(CreateBillUtil(TCZDZModelUtil::K8ClassID, &screen), EQELException);
}

TEST(BillHostClasses, FindItemByBillIdOfAnUnlistedFormatAnswersMinusOne) {
    TYSLRBillInfoItems items;
    for (int32_t id : {7, 9, 7}) items.Add<TYSLRBillInfoItem>().Data.BillID = id;
    EXPECT_EQ(items.FindItemByBillId(7), 0);
    EXPECT_EQ(items.FindItemByBillId(9), 1);
    EXPECT_EQ(items.FindItemByBillId(8), -1);
    EXPECT_EQ(TYSLRBillInfoItems().FindItemByBillId(0), -1);
}

}  // namespace
