// Row rights of base data: the rows of a table under row rights that the
// login user may see, granted through the units the rows belong to.
#include <gtest/gtest.h>

#include "platform/data/basedataatoms.h"
#include "platform/local/basedatapicker.h"
#include "platform/rightskit/authcert.h"
#include "platform/testing/fixture.h"
#include "test_util.h"

namespace test_rowrights {

using namespace platform;
using namespace platform::rightskit;
using platform::testing::ErrorOf;

namespace {

// The tests bind this number as the categoryid of the jc_tabledict row and build the atom with it;
// the two must match, or the atom would look for a table entry the test never wrote.
constexpr uint32_t kDepartments = 0x10202;
const char* kUnitA = "{11111111-0000-0000-0000-000000000001}";
const char* kUnitB = "{11111111-0000-0000-0000-000000000002}";

// Each test gets its own session with two units and three departments, then changes only the
// jc_tabledict row and the certificate's entries and compares the codes Granted returns.
class RowRightsTest : public ::testing::Test {
protected:
    // Departments 01 and 02 carry unit A's OrgGuid and 03 carries unit B's, so the codes answered
    // show which unit's grant took effect. B's OrgParent is A, which lets a test tell a grant on
    // the parent from one on the child.
    void SetUp() override {
        session_.Database()->ExecScript(std::string(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, OrgParent) values "
            "(1, '001', '本单位', '|1|', 1, '") + kUnitA + "', '" + kUnitA + "'),"
            " (2, '001001', '一处', '|1|2|', -2, '" + kUnitB + "', '" + kUnitA + "');"
            "insert into JC_BM (RwID, StdCode, StdName, OrgGuid) values "
            "(11, '01', '办公室', '" + kUnitA + "'), (12, '02', '财务科', '" + kUnitA + "'), (13, '03', '一处科', '" + kUnitB + "');");
        session_.Context().Login(EncodeDate(2026, 3, 31), 1, "张三", kUser);
    }
    // The departments the atom answers, by code; "-" when it holds no list.
    std::string Granted(std::function<bool(TK8CacheItem&)> filter = {}) {
        TBasDataGetDataBySelectAthrztnAtom atom(kDepartments);
        if (filter) atom.SetUserDynamicFilter([filter](TBaseDataAtom&, TK8CacheItem& row) { return filter(row); });
        DoFilterObject(atom, 1);
        EXPECT_TRUE(atom.Handled());
        // "-" means that no restriction applies, while an empty string means a list that holds no
        // rows; merging the two would hide the difference between an open table and one with
        // nothing granted.
        if (!atom.HasList()) return "-";
        std::string codes;
        // Codes are joined in the order the atom holds its rows, without sorting, so the expected
        // strings depend on that order.
        for (auto* row : atom.Rows()) codes += (codes.empty() ? "" : ",") + row->FieldByName("StdCode").AsString();
        return codes;
    }
    // The registered certificate and the returned one are the same object, so entries a test adds
    // later count in the next Granted call without registering again.
    std::shared_ptr<TAuthCert> InstallCert() {
        auto cert = std::make_shared<TAuthCert>(session_.Database());
        session_.Context().Interfaces().Register(IID_AuthCert(), cert);
        return cert;
    }

    const TGUID kUser = StringToGUID("{22222222-0000-0000-0000-000000000007}");
    platform::testing::TTestSession session_;
    TBaseDataPicker picker_;
};

TEST_F(RowRightsTest, ATableNotUnderRowRightsHasNoList) {
    EXPECT_EQ(Granted(), "-");
    session_.Database()->Execute("insert into jc_tabledict (categoryid, TableName, IsAuth) values (?, 'JC_BM', 0)",
                                 {Variant(int64_t(kDepartments))});
    EXPECT_EQ(Granted(), "-");
}

TEST_F(RowRightsTest, RowsOfTheUnitsTheUserHoldsReadOrChangeOn) {
    session_.Database()->Execute("insert into jc_tabledict (categoryid, TableName, IsAuth) values (?, 'JC_BM', 1)",
                                 {Variant(int64_t(kDepartments))});
    EXPECT_EQ(ErrorOf([&] { Granted(); }), "找不到权限接口TAuthCert.");  // never every row by default
    auto cert = InstallCert();
    EXPECT_EQ(Granted(), "");  // under row rights, nothing granted: an empty list
    // Change alone is enough to see a row: the user has no Read entry on unit B here.
    cert->AddAccessEntry(kUser, ar_Change, true, OrgUnitObject(kUnitB), 0);
    EXPECT_EQ(Granted(), "03");
    cert->AddAccessEntry(kUser, ar_Read, true, OrgUnitObject(kUnitA), 0);
    EXPECT_EQ(Granted(), "01,02,03");
    // The caller's filter narrows the granted rows further: of 01,02,03 it drops 02.
    EXPECT_EQ(Granted([](TK8CacheItem& row) { return row.FieldByName("StdCode").AsString() != "02"; }), "01,03");
    cert->AddAccessEntry(kUser, ar_Read, false, OrgUnitObject(kUnitA), 0);  // a denial wins
    // The denial on A takes away 01 and 02, but 03 stays through the Change entry on B, although A
    // is B's parent.
    EXPECT_EQ(Granted(), "03");
    // The denial on A is still in place, so this also shows that an administrator's rights
    // override it.
    cert->SetAdministrator(kUser);
    EXPECT_EQ(Granted(), "01,02,03");
}

TEST_F(RowRightsTest, ATableWhoseRowsBelongToNoUnitIsRefused) {
    session_.Database()->Execute("insert into jc_tabledict (categoryid, TableName, IsAuth) values (?, 'JC_KM', 1)",
                                 {Variant(int64_t(0x10205))});
    // With a certificate registered, the refusal below comes from the table itself and not from a
    // missing rights interface.
    InstallCert();
    TBasDataGetDataBySelectAthrztnAtom atom(0x10205);
    EXPECT_EQ(ErrorOf([&] { DoFilterObject(atom, 1); }), "表JC_KM的行不属于组织单位，不能按授权取数。");
}

}  // namespace

}  // namespace test_rowrights
