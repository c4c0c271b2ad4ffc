// The customer balance table's SQL: the four texts as golden texts in both
// dialects, quoted customer codes, and runs of the SQL type 1 form over
// fixture balances and bills.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "K8_Util_Receivables_KHYEQuery.h"
#include "RcvFixture.h"
#include "RcvBalanceData.h"
#include "RcvGolden.h"

namespace test_KHYEQuery {

using namespace receivables_client;
using receivables_testkit::CompareGolden;
using receivables_testkit::TRcvFixture;

// A condition over 2026/1 to 2026/3.
std::unique_ptr<TKHYEQueryFilter> Condition(int32_t currency, int32_t account = -1, bool notAudited = false) {
    // A currency of -1 stands for all currencies and an account of -1 for no account. The code
    // bounds stay empty until a test sets them.
    auto p = std::make_unique<TKHYEQueryFilter>();
    TKHYEQueryFilter& q = *p;
    // The context is whichever one is current, so a TRcvFixture has to be alive before this is
    // called. The tests here create theirs first.
    q.SetUIContext(platform::FindCurrentUIContext());
    q.Data.StartYear = 2026, q.Data.StartPeriod = 1, q.Data.EndYear = 2026, q.Data.EndPeriod = 3;
    q.Data.HBID = currency;
    q.Data.KMID = account;
    q.Data.IncludeNotAudited = notAudited;
    return p;
}

TEST(KHYEQuerySql, FourTextsInBothDialects) {
    struct Case {
        const char* Name;
        int32_t Currency;
        int32_t Account;
        bool NotAudited;
    };
    const Case cases[] = {
        {"khye_all", -1, 11, false},        // the account is not applied
        {"khye_base", 1, -1, false},
        {"khye_base_account", 1, 11, false},
        {"khye_foreign", 2, -1, false},
        {"khye_foreign_account", 2, 11, false},
        {"khye_notaudited", 2, 11, true},   // whatever the currency and account
    };
    for (int type : {1, 2}) {
        // The dialect is a setting passed to the fixture's constructor, so each SQL type needs a
        // fixture of its own.
        TRcvFixture f({{"ServiceGUID", receivables_testkit::RcvInstanceGUID}, {"SQLType", std::to_string(type)}});
        for (const Case& c : cases) {
            auto q = Condition(c.Currency, c.Account, c.NotAudited);
            // Both bounds are set in every case, and the quote in the upper one puts its escaping
            // into each golden text.
            q->Data.KHBeginCode = "01";
            q->Data.KHEndCode = "0'9";
            // Golden texts are named by case and SQL type, such as khye_all.1, which makes twelve
            // comparisons for the six cases.
            CompareGolden(std::string(c.Name) + "." + std::to_string(type), q->BuildSQL());
        }
    }
}

TEST(KHYEQuerySql, CodeBoundsOnlyWhenSet) {
    TRcvFixture f({{"ServiceGUID", receivables_testkit::RcvInstanceGUID}, {"SQLType", "2"}});
    auto q = Condition(-1);
    // The two bounds are written on different columns, StdCode for the lower and KHCode for the
    // upper, so the searches differ as well.
    EXPECT_EQ(q->BuildSQL().find("StdCode>="), std::string::npos);
    EXPECT_EQ(q->BuildSQL().find("KHCode<="), std::string::npos);
    q->Data.KHEndCode = "05";
    const std::string sql = q->BuildSQL();
    EXPECT_EQ(sql.find("StdCode>="), std::string::npos);
    // The upper bound appears without the lower one, right before the sort. The match is literal,
    // down to the double space and the spelling of KHcode.
    EXPECT_NE(sql.find(" and  AA.KHCode<='05' order by AA.KHcode"), std::string::npos);
}

// These tests send the built text straight to the fixture's database, with no screen involved.
class KHYEQueryRun : public ::testing::Test {
protected:
    KHYEQueryRun() {
        receivables_testkit::InsertBalanceRows(f);
    }

    // Per row: the code and the named fields.
    std::vector<std::string> Rows(const std::unique_ptr<TKHYEQueryFilter>& q, std::initializer_list<const char*> fields) {
        auto rs = f.session.Database()->Query(q->BuildSQL());
        std::vector<std::string> rows;
        for (; !rs->Eof(); rs->Next()) {
            std::string line = rs->FieldByName("KHCode").AsString();
            // The format drops trailing zeros: 170.00 becomes "170" and a zero becomes "0".
            for (const char* field : fields) line += " " + platform::FormatFloat("0.##", rs->FieldByName(field).AsFloat());
            rows.push_back(line);
        }
        return rows;
    }

    TRcvFixture f;
};

TEST_F(KHYEQueryRun, AllCurrenciesListEveryDetailCustomer) {
    auto q = Condition(-1, 12);  // an account without rows: not applied
    // Customer 01 opens with 100 in base currency and 10 dollars worth 70, so 170 in sum. Debits
    // are 60 + 35 = 95 and credits the same, which brings the closing sum back to 170. Customer 02
    // has no figures and is still listed.
    EXPECT_EQ(Rows(q, {"OrgnQCBalance", "NtrlQCBalance", "OrgQCHJ", "OrgnBqDebit", "OrgBqDebitHJ", "OrgBqCreditHJ",
                       "OrgnBqBalance", "NtrlBqBalance", "OrgnNtrlBqBalanceHJ"}),
              (std::vector<std::string>{"01 10 100 170 5 95 95 10 100 170", "02 0 0 0 0 0 0 0 0 0"}));
    // Both bounds are inclusive: with 02 at either end, 02 itself remains.
    q->Data.KHBeginCode = "02";
    q->Data.KHEndCode = "02";
    EXPECT_EQ(Rows(q, {"OrgQCHJ"}), (std::vector<std::string>{"02 0"}));
    // Start after end: every customer, nothing moved.
    q = Condition(-1);
    q->Data.StartPeriod = 3, q->Data.EndPeriod = 1;
    EXPECT_EQ(Rows(q, {"NtrlBqDebit", "NtrlBqCredit"}), (std::vector<std::string>{"01 0 0", "02 0 0"}));
}

TEST_F(KHYEQueryRun, OneCurrencyListsItsRows) {
    auto base = Condition(1);
    // Customer 02 is missing because one currency lists balance rows, not customers. For 01, 100 +
    // 60 - 60 = 100.
    EXPECT_EQ(Rows(base, {"NtrlQCBalance", "NtrlBqDebit", "NtrlBqCredit", "NtrlBqBalance", "NtrlLjDebit"}),
              (std::vector<std::string>{"01 100 60 60 100 60"}));
    base->Data.KMID = 11;
    EXPECT_EQ(Rows(base, {"NtrlBqDebit"}), (std::vector<std::string>{"01 60"}));
    // With one currency the account does narrow the result: account 11 holds the whole 60 and
    // account 12 has no rows.
    base->Data.KMID = 12;
    EXPECT_TRUE(Rows(base, {"NtrlBqDebit"}).empty());
    auto dollars = Condition(2);
    // In dollars 10 + 5 - 5 = 10, and the same balance is 70 in base currency.
    EXPECT_EQ(Rows(dollars, {"OrgnQCBalance", "OrgnBqDebit", "OrgnBqCredit", "OrgnBqBalance", "NtrlQCBalance",
                             "NtrlBqBalance"}),
              (std::vector<std::string>{"01 10 5 5 10 70 70"}));
    auto rs = f.session.Database()->Query(dollars->BuildSQL());
    EXPECT_EQ(rs->FieldByName("HBName").AsString(), "美元");
    // Start after end: the period conditions filter the balance rows themselves.
    dollars->Data.StartPeriod = 3, dollars->Data.EndPeriod = 1;
    // Nothing is listed here, whereas the all-currency form keeps its customers with zeros for the
    // same reversed range.
    EXPECT_TRUE(Rows(dollars, {"OrgnBqDebit"}).empty());
}

TEST_F(KHYEQueryRun, NotAuditedSumsTheBills) {
    auto q = Condition(2, 11, true);
    // The dollar currency and account 11 do not narrow this form: both customers appear, with
    // base-currency figures. For 01, 100 + 35 - 20 = 115, and over all currencies 170 + 35 - 20 =
    // 185.
    EXPECT_EQ(Rows(q, {"NtrlQCBalance", "NtrlBqDebit", "NtrlBqCredit", "NtrlBqBalance", "NtrlLjDebit", "OrgQCHJ",
                       "OrgBqDebitHJ", "OrgBqCreditHJ", "OrgnNtrlBqBalanceHJ"}),
              (std::vector<std::string>{"01 100 35 20 115 85 170 35 20 185", "02 0 0 0 0 0 0 0 0 0"}));
}

TEST_F(KHYEQueryRun, AQuoteInACodeStaysInsideTheText) {
    // The doubled quote is SQL's escape, so the stored code is 0'3. The customer has no balances
    // and shows up with 0.
    f.session.Database()->ExecScript("insert into JC_KH (RwID, StdCode, StdName, LEVEL) values (4, '0''3', '丙公司', -1);");
    auto q = Condition(-1);
    q->Data.KHBeginCode = "0'3";
    q->Data.KHEndCode = "0'3";
    EXPECT_EQ(Rows(q, {"OrgQCHJ"}), (std::vector<std::string>{"0'3 0"}));
    // The same bounds go through the form that sums bills, which has a text of its own.
    q->Data.IncludeNotAudited = true;
    EXPECT_EQ(Rows(q, {"OrgQCHJ"}), (std::vector<std::string>{"0'3 0"}));
}

}  // namespace test_KHYEQuery
