// Two people, one bill, on the embedded engine (billversion_cases.h).

#include "billversion_cases.h"

K8_REGISTER_BILLMODELS(billversion::TVersionModel);

namespace test_billversion {

using billversion::TBillVersionCases;

class BillVersionTest : public ::testing::Test, public TBillVersionCases {};

TEST_F(BillVersionTest, APersonsOwnSavesOneAfterAnotherAreNeverRefused) { OwnSavesAreNeverRefused(); }

TEST_F(BillVersionTest, TheFirstChangeWinsAndTheSecondIsRefusedNamingTheBill) { TheFirstChangeWins(); }

}  // namespace test_billversion
