// Two people, one bill, on the database server: the same cases as on the
// embedded engine (billdesign/billversion_cases.h), the row version moved by
// the server's trigger and taken under the row's lock.

#include "billdesign/billversion_cases.h"
#include "platform/testing/postgres.h"

K8_REGISTER_BILLMODELS(billversion::TVersionModel);

namespace test_pg_billversion {

using platform::testing::TPostgresScratch;

TEST(PgBillVersion, TheFirstChangeWinsAndOwnSavesAreNeverRefused) {
    TPostgresScratch pg;
    if (!pg.Available()) GTEST_SKIP() << pg.Absent();
    billversion::TBillVersionCases cases(platform::TSqlDatabase::Open(pg.Url()));
    cases.OwnSavesAreNeverRefused();
    cases.TheFirstChangeWins();
}

}  // namespace test_pg_billversion
