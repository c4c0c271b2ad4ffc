// Built-in services: installed explicitly by their owner, registered exactly
// while installed, answered against the owner's database.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/errors.h"
#include "platform/local/localservice.h"
#include "platform/remote/request.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/testkit.h"

namespace test_localservice {

using namespace platform;

namespace {

// Travels both ways: CountUnits sends it unfilled and the service sends it back with Count set.
struct TUnitCount {
    int32_t Count = 0;
    std::string Note;
};
K8_RECORD(TUnitCount, Count, Note);
K8_RECORDS_DEFINE(TUnitCount);

// Counts the rows of Sys_OrgUnit in its database.
class TUnitCountService : public TLocalService {
public:
    static constexpr uint32_t ServiceID = 0x7E500001;
    using TLocalService::TLocalService;
    // The service answers simple calls only, so a request that carries jobs ends in this
    // exception.
    void ExecuteJob(TQELJob&, const TQELRequestInfo&) override { throw EQELException("不处理作业。"); }
    void ExecuteSimpleCall(TQELSimpleCallContext& call) override {
        TUnitCount rec;
        // Read first, so that what the caller put in the record is still there when it goes back
        // with a new Count.
        call.ReadRecord(rec);
        // Database() is the installing owner's database, so the answer depends on who installed
        // the service: one row in the first test, none in the last.
        rec.Count = int32_t(Database().QueryValue("select count(*) from Sys_OrgUnit").AsInt64());
        call.AnswerRecord(rec);
    }
};
K8_LOCAL_SERVICE(TUnitCountService);

// The call goes out by identifier alone, so whatever service holds it at that moment answers, the
// real one or a fake.
int CountUnits() {
    TUnitCount rec;
    SimpleCall(rec, 0, TUnitCountService::ServiceID);
    return rec.Count;
}

}  // namespace

TEST(LocalServices, NothingIsRegisteredUntilAnOwnerInstallsIt) {
    // Defining the class and naming it in the macro above registers nothing yet.
    EXPECT_EQ(FindService(TUnitCountService::ServiceID), nullptr);
    auto db = TSqlDatabase::Open(":memory:");
    db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName) values (1, '001', '本单位')");
    {
        TLocalServices services(db);
        services.InstallAll();
        EXPECT_TRUE(services.Installed(TUnitCountService::ServiceID));
        EXPECT_EQ(CountUnits(), 1);
        services.InstallAll();  // what is installed stays as it is
        EXPECT_TRUE(services.Uninstall(TUnitCountService::ServiceID));
        // The second attempt finds nothing to remove and answers false instead of throwing.
        EXPECT_FALSE(services.Uninstall(TUnitCountService::ServiceID));
        EXPECT_EQ(FindService(TUnitCountService::ServiceID), nullptr);
        // Installed again so that the end of the scope has a service to remove; otherwise the
        // check after it would hold already.
        services.Install<TUnitCountService>();
    }
    EXPECT_EQ(FindService(TUnitCountService::ServiceID), nullptr) << "the owner's end uninstalls";
}

TEST(LocalServices, AFakeUnderTheSameIdentifierKeepsItsPlace) {
    TFakeService fake(TUnitCountService::ServiceID);
    fake.AnswerCall<TUnitCount>([](TUnitCount& rec) { rec.Count = 42; });
    TLocalServices services(TSqlDatabase::Open(":memory:"));
    EXPECT_THROW(services.Install<TUnitCountService>(), EQELException);
    EXPECT_THROW(services.InstallAll(), EQELException);
    EXPECT_FALSE(services.Installed(TUnitCountService::ServiceID));
    // The real service would count 0 in the new database, so 42 shows that the fake still answers
    // after both refusals.
    EXPECT_EQ(CountUnits(), 42);
}

TEST(LocalServices, TwoOwnersCannotHoldOneIdentifier) {
    TLocalServices first(TSqlDatabase::Open(":memory:"));
    TLocalServices second(TSqlDatabase::Open(":memory:"));
    first.Install<TUnitCountService>();
    EXPECT_THROW(second.Install<TUnitCountService>(), EQELException);
    // The refused second owner leaves the first one's service in place and answering.
    EXPECT_EQ(CountUnits(), 0);
}

}  // namespace test_localservice
