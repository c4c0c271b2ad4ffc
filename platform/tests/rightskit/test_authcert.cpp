// The rights kit: access entries, the kind-14 check, criteria, and the
// context's interface.
#include "test_util.h"
#include <gtest/gtest.h>

#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/rightskit.h"

namespace test_authcert {

using namespace platform;
using namespace platform::rightskit;
using platform::testing::ErrorOf;

namespace {

// Two users: most grants go to one, and the other shows that they do not carry over.
const TGUID kCreator = StringToGUID("{0A000000-0000-0000-0000-000000000001}");
const TGUID kOther = StringToGUID("{0A000000-0000-0000-0000-000000000002}");

// Gives each test a database of its own with the same four units. The tests build their TAuthCert
// on it themselves, so no entry outlives its test.
class AuthCertTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = TSqlDatabase::Open(":memory:");
        // Unit 1 has 2 and 3 below it, and 4 stands apart. A path includes the unit's own number,
        // and the bars keep |1| from matching a number such as 11.
        const struct { int id; const char* code; const char* path; } units[] = {
            {1, "001", "|1|"}, {2, "001001", "|1|2|"}, {3, "001002", "|1|3|"}, {4, "002", "|4|"}};
        for (const auto& u : units) {
            // Indexed by RwID, so guids[3] belongs to unit 3 and guids[0] stays unused.
            guids[u.id] = GUIDToString(CreateGUID());
            db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, OrgGuid) values (?, ?, ?, ?, ?)",
                        {u.id, u.code, u.code, u.path, guids[u.id]});
        }
    }
    std::shared_ptr<TSqlDatabase> db;
    std::string guids[5];
};

}  // namespace

TEST_F(AuthCertTest, ANewUnitIsVisibleToItsCreatorThroughTheUnitCheck) {
    TAuthCert cert(db);
    // Granted on the table row (table, RwID, master-data mask), checked by OrgGuid.
    cert.AddAccessEntry(kCreator, ar_FullControl, true, TableRowObject(tbl_OrgUnit, 3), 13);
    EXPECT_TRUE(cert.CheckRight(guids[3], kCreator, aok_OrgUnit, ar_Read));
    EXPECT_TRUE(cert.CheckRight(guids[3], kCreator, aok_OrgUnit, ar_Change));
    // The grant holds for unit 3 alone, and the next check shows that it holds for its user alone.
    EXPECT_FALSE(cert.CheckRight(guids[2], kCreator, aok_OrgUnit, ar_Read));
    EXPECT_FALSE(cert.CheckRight(guids[3], kOther, aok_OrgUnit, ar_Read));
    // Rows 1 to 4 exist. A missing row is refused when the right is granted, not at a later check;
    // an unknown table has its own message.
    EXPECT_EQ(ErrorOf([&] { cert.AddAccessEntry(kCreator, 16, true, TableRowObject(tbl_OrgUnit, 99), 13); }),
              "授权对象不存在：表Sys_OrgUnit中没有RwID为99的记录。");
    EXPECT_EQ(ErrorOf([&] { cert.AddAccessEntry(kCreator, 16, true, TableRowObject(0x7FFF0001, 1), 13); }),
              "授权对象的表0x7fff0001不存在。");
}

TEST_F(AuthCertTest, ADenyingEntryWinsAndAdministratorsHoldEverything) {
    TAuthCert cert(db);
    cert.AddAccessEntry(kOther, ar_Read, true, OrgUnitObject(guids[2]), 0);
    EXPECT_TRUE(cert.HasRight(kOther, OrgUnitObject(guids[2]), ar_Read));
    EXPECT_FALSE(cert.HasRight(kOther, OrgUnitObject(guids[2]), ar_Change));
    // The entry that allows ar_Read is still there; the denying one covers ar_Read as part of
    // ar_FullControl and wins.
    cert.AddAccessEntry(kOther, ar_FullControl, false, OrgUnitObject(guids[2]), 0);
    EXPECT_FALSE(cert.HasRight(kOther, OrgUnitObject(guids[2]), ar_Read));
    cert.RemoveAccessEntries(kOther, OrgUnitObject(guids[2]));
    // Shows that both entries are gone: had only the denying one been removed, the read right
    // would be back.
    EXPECT_FALSE(cert.HasRight(kOther, OrgUnitObject(guids[2]), ar_Read));
    cert.SetAdministrator(kOther);
    // Nothing was ever granted on unit 4, so the answer comes from the administrator's standing
    // alone.
    EXPECT_TRUE(cert.HasRight(kOther, OrgUnitObject(guids[4]), ar_Change));
}

TEST_F(AuthCertTest, AccessibleUnitsBelowACodePathAreListedByRowID) {
    TAuthCert cert(db);
    cert.AddAccessEntry(kCreator, ar_Change, true, OrgUnitObject(guids[3]), 0);
    cert.AddAccessEntry(kCreator, ar_Read, true, OrgUnitObject(guids[1]), 0);
    cert.AddAccessEntry(kCreator, ar_Read, true, OrgUnitObject(guids[4]), 0);
    // Units 1, 2 and 3 lie under this path, and 2 has no entry. The starting unit counts too, and
    // the order is by RwID, although 3 was granted first.
    EXPECT_EQ(cert.GetAccessOrgRwID(kCreator, "|1|"), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(cert.GetAccessOrgRwID(kCreator, "|4|"), (std::vector<int32_t>{4}));
    EXPECT_TRUE(cert.GetAccessOrgRwID(kCreator, "%").empty());  // a typed pattern is text, not a wildcard
    EXPECT_TRUE(cert.GetAccessOrgRwID(kOther, "|1|").empty());
}

TEST_F(AuthCertTest, AWageItemWithoutRight16Or19IsHidden) {
    TAuthCert cert(db);
    cert.AddAccessEntry(kCreator, 19, true, CriterionObject("CGZXMGUID", WageItemCriterionValue(7)), 0);
    cert.AddAccessEntry(kCreator, 16, true, CriterionObject("CGZXMGUID", WageItemCriterionValue(8)), 0);
    // Item 7 has only right 19, item 8 only 16 and item 9 neither; one of the two rights is
    // enough.
    for (int item : {7, 8, 9}) {
        const bool visible =
            cert.HasAnyRight(kCreator, CriterionObject("CGZXMGUID", WageItemCriterionValue(item)), {16, 19});
        EXPECT_EQ(visible, item != 9) << item;
    }
}

TEST_F(AuthCertTest, TheContextOffersTheInterfaceUntilItIsWithdrawn) {
    // The current context is owned elsewhere from here on, so this reference is valid only until
    // the context is replaced at the end.
    TK8UIContext& context = *SetCurrentUIContext(std::make_unique<TK8UIContext>(db));
    EXPECT_EQ(FindAuthCert(context), nullptr);
    EXPECT_EQ(FindServiceAuthCert(), nullptr);
    // Find returns nullptr when nothing is registered, whereas Get raises an error.
    EXPECT_EQ(ErrorOf([&] { GetAuthCert(context); }), "找不到权限接口TAuthCert.");
    auto cert = std::make_shared<TAuthCert>(db);
    context.Interfaces().Register(IID_AuthCert(), cert);
    EXPECT_EQ(&GetAuthCert(context), cert.get());
    EXPECT_EQ(FindServiceAuthCert(RightsServiceID), cert.get());  // one object, reached both ways
    EXPECT_EQ(FindServiceAuthCert(0x12620010), nullptr);
    // Asking for the registered interface under a wrong type raises an error instead of returning
    // nullptr.
    EXPECT_NE(ErrorOf([&] { context.Interfaces().Find<TSqlDatabase>(IID_AuthCert()); }), "(no error)");
    EXPECT_TRUE(context.Interfaces().Unregister(IID_AuthCert()));
    EXPECT_EQ(FindAuthCert(context), nullptr);
    // The current context is shared by the process; clearing it keeps it from later tests.
    SetCurrentUIContext(nullptr);
}

}  // namespace test_authcert
