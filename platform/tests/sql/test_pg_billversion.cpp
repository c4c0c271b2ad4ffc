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

// The lines of a bill go to the server together: a line refused in the
// middle of them (here a second use of a unique request number, past the
// first part sent) refuses the save in the system's words and stores
// nothing of the bill; saved again without it, every line is stored and
// reads back with the values its columns took by default.
TEST(PgBillStore, ALineRefusedAmongManyStoresNothingOfTheBill) {
    TPostgresScratch pg;
    if (!pg.Available()) GTEST_SKIP() << pg.Absent();
    billversion::TBillVersionCases cases(platform::TSqlDatabase::Open(pg.Url()));
    cases.db->ExecScript("create unique index BD_Item_SQDBH on BD_Item (SQDBH)");
    constexpr int kLines = 300;
    platform::TSilentBizDialog sink;
    auto m = cases.Person(sink);
    ASSERT_TRUE(m->AddBill());
    m->GetMasterCtrlColumnSets().FieldByName("BillCode").SetAsString("P1");
    m->BeginUpdate();
    m->InsertItem(0, -1, kLines);
    m->EndUpdate();
    for (int i = 0; i < kLines; ++i) {
        auto& line = m->BillDataObj().DetailItem(i);
        line.FieldByName("SQDBH").SetAsString(fmt::format("申-{}", i == 259 ? 3 : i));
        line.FieldByName("Amount").SetAsFloat(i + 0.25);
    }
    const std::string refused = billversion::TBillVersionCases::Save(*m);
    std::string said = refused;
    for (const auto& message : sink.Messages) said += "|" + message.Text;
    EXPECT_NE(said.find("写入数据时，数据重复：表“bd_item”中已有相同键值的记录"), std::string::npos) << said;
    EXPECT_EQ(said.find("duplicate"), std::string::npos) << said;
    EXPECT_EQ(cases.Count("select count(*) from BD_Head"), 0);
    EXPECT_EQ(cases.Count("select count(*) from BD_Item"), 0);

    m->BillDataObj().DetailItem(259).FieldByName("SQDBH").SetAsString("申-259");
    ASSERT_EQ(billversion::TBillVersionCases::Save(*m), "");
    const int32_t id = m->LoadedRowID();
    EXPECT_EQ(cases.Count(fmt::format("select count(*) from BD_Item where MstrID = {}", id)), kLines);
    EXPECT_EQ(cases.Count("select count(distinct RwID) from BD_Item"), kLines);
    auto again = cases.Person(sink);
    ASSERT_TRUE(again->FindBill(id));
    ASSERT_EQ(again->BillDataObj().DetailCount(), kLines);
    for (int i : {0, 128, 259, kLines - 1}) {
        SCOPED_TRACE(i);
        auto& read = again->BillDataObj().DetailItem(i);
        EXPECT_EQ(read.FieldByName("SQDBH").AsString(), fmt::format("申-{}", i));
        EXPECT_DOUBLE_EQ(read.FieldByName("Amount").AsFloat(), i + 0.25);
        EXPECT_EQ(read.FieldByName("Kind").AsString(), "");  // the column's default
        EXPECT_TRUE(read.FieldByName("PayDate").IsNull());   // no default: stays empty
    }
}

}  // namespace test_pg_billversion
