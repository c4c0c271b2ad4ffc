// The bill store as a built-in service: known to InstallAll, answering the
// designer's jobs on the installing owner's database.
#include <gtest/gtest.h>

#include "platform/billdesign/billcode.h"
#include "platform/billdesign/billviewset.h"
#include "platform/core/errors.h"
#include "platform/local/billstoreservice.h"
#include "platform/remote/request.h"
#include "platform/testing/fixture.h"

namespace test_billstoreservice {

using namespace platform;

namespace {

// Asks for the next number of a bill type through a request of its own. The builder added to the
// job carries the type out and brings NextNo back. Asking also uses the number up, so two calls
// for type 5 give 1 and then 2.
int32_t NextCode(int32_t billType) {
    IQELRequest request(BillStoreServiceID);
    auto& job = request.Add<TBillCodeRuleReadJob>(bcmReadRule);
    job.Data.OrgID = 1;
    auto& builder = job.Add<TBillCodeBuilder>();
    builder.Data.BillType = billType;
    request.Execute();
    return builder.Data.NextNo;
}

TEST(BillStoreService, InstallAllInstallsItOnTheOwnersDatabase) {
    // Nothing answers under the identifier yet, so the service found later was brought by
    // InstallAll.
    EXPECT_EQ(FindService(BillStoreServiceID), nullptr);
    platform::testing::TTestSession session;
    session.Local().InstallAll();
    ASSERT_TRUE(session.Local().Installed(BillStoreServiceID));
    EXPECT_EQ(NextCode(5), 1);
    EXPECT_EQ(NextCode(5), 2);
    EXPECT_EQ(session.Database()->QueryValue("select LastNo from bill_coderule where BillType = 5").AsInteger(), 2);
    // The bill-view job goes to the same service.
    IQELRequest request(BillStoreServiceID);
    auto& job = request.Add<TBillViewSetJob>(bvmLoadViewSet);
    // No view set was stored for bill 7, yet the load succeeds and answers a set bearing that
    // number.
    job.Data.BillID = 7;
    request.Execute();
    EXPECT_TRUE(job.Data.Success);
    EXPECT_EQ(job.ViewSet().Data.BillID, 7);
    // A failure scripted for the next save only.
    auto* store = dynamic_cast<TK8BillStoreService*>(FindService(BillStoreServiceID));
    // The cast gives null for an absent service as well as for one of another class, and FailNext
    // needs the concrete store.
    ASSERT_NE(store, nullptr);
    store->FailNext(bsmDelete, "单据已被引用。");
    IQELRequest del(BillStoreServiceID);
    del.Add<TBillInputDataAccessJob>(bsmDelete);
    EXPECT_THROW(del.Execute(), EQELException);
    // The call that was made to fail is counted too.
    EXPECT_EQ(store->Calls(bsmDelete), 1);
}

TEST(BillStoreService, AFakeUnderItsIdentifierIsNotReplaced) {
    platform::testing::TTestSession session;
    // The fake has to take the identifier first: Install then throws instead of replacing it, and
    // the store does not count as installed.
    auto& fake = session.Service(BillStoreServiceID);
    (void)fake;
    EXPECT_THROW(session.Local().Install<TK8BillStoreService>(), EQELException);
    EXPECT_FALSE(session.Local().Installed(BillStoreServiceID));
}

}  // namespace

}  // namespace test_billstoreservice
