// The conditions of the project-funds queries: defaults of a new context,
// the record copied and streamed whole, lists of picked codes, LIKE text
// that matches only itself, and the payment statistics' SQL as text and
// run on the embedded database.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "K8_Util_QalysFilter_XMZJ.h"
#include "XMZJFixture.h"
#include "platform/core/errors.h"
#include "platform/core/persist.h"
#include "platform/data/uicontext.h"
#include "platform/data/xmzjctrlitem.h"

namespace test_QalysFilter {

using namespace projfund_client;
using projfund_jobs::testkit::TXMZJFixture;

// A login on 15 January: the period's bounds, level 1, payments; the
// budget kind from the module options.
TEST(QalysFilterDefaults, NewContextFillsTheDefaults) {
    TXMZJFixture f;
    f.session.Login(platform::EncodeDate(2026, 1, 15));
    auto& ctx = f.session.Context();
    TQualysXMSFKZZ q;
    EXPECT_EQ(q.Caption(), "项目付款统计");
    EXPECT_EQ(q.Data.SFKType, sfktAll);
    q.SetUIContext(&ctx);
    EXPECT_EQ(q.Data.CodeLevel, 1);
    EXPECT_EQ(q.Data.StrYear, 2026);
    EXPECT_EQ(q.Data.TilYear, 2026);
    EXPECT_EQ(q.Data.StrMonth, 1);
    EXPECT_EQ(q.Data.TilMonth, 1);
    EXPECT_EQ(q.Data.SFKType, sfktFK);
    EXPECT_EQ(platform::FormatDateTime("yyyy-mm-dd", q.Data.StrDate), "2026-01-01");
    EXPECT_EQ(platform::FormatDateTime("yyyy-mm-dd", q.Data.TilDate), "2026-01-31");
    EXPECT_FALSE(q.Data.BudgetBySrc);  // budgets by use (the default option)

    // The same context again keeps what the person chose.
    q.Data.CodeLevel = 3;
    q.SetUIContext(&ctx);
    EXPECT_EQ(q.Data.CodeLevel, 3);

    // Budgets by money source; another period of the module.
    platform::TXmZjCtrlItem options(ctx);
    options.Data.BudgetKind = 0;
    options.Save();
    ctx.SetNewPeriod(2026, 2);
    TQualysXMSFKZZ other;
    other.SetUIContext(&ctx);
    EXPECT_TRUE(other.Data.BudgetBySrc);
    EXPECT_EQ(other.Data.StrMonth, 2);
    EXPECT_EQ(platform::FormatDateTime("yyyy-mm-dd", other.Data.TilDate), "2026-02-28");
}

// Assign copies the whole record; a saved condition reads back equal.
TEST(QalysFilterRecord, AssignAndStreamKeepTheWholeRecord) {
    TQualysXMSFKZZ q;
    q.Data.ProjCodes = "'01','02'";
    q.Data.PlanNumNames = "'第一批'";
    q.Data.MoneyTo = 12.5;
    q.Data.ItemHorz = true;
    q.Data.SFKType = sfktSK;
    q.SetOrgID(4);
    TQualysXMSFKZZ copy;
    copy.Assign(q);
    EXPECT_TRUE(platform::RecordEquals(copy.Data, q.Data));
    EXPECT_EQ(copy.OrgID(), 4);
    auto loaded = platform::LoadFixFilterFromText(platform::SaveFixFilterToText(q));
    ASSERT_NE(dynamic_cast<TQualysXMSFKZZ*>(loaded.get()), nullptr);
    EXPECT_TRUE(platform::RecordEquals(dynamic_cast<TQualysXMSFKZZ&>(*loaded).Data, q.Data));
}

// A stored condition that cannot be read raises the stream error (the
// screen reports it) at every cut and for text that is no hex at all; the
// condition then starts from a new context's defaults.
TEST(QalysFilterRecord, UnreadableStoredConditionIsReported) {
    TQualysXMSFKZZ q;
    q.Data.ProjCodes = "'01','02'";
    q.Data.PlanNumNames = "'第一批'";
    const std::string text = platform::SaveFixFilterToText(q);
    for (size_t cut = 0; cut + 2 < text.size(); cut += 2) {
        std::unique_ptr<platform::TAbsFixFilterBase> loaded;
        try {
            loaded = platform::LoadFixFilterFromText(text.substr(0, cut));
        } catch (const platform::EStreamError& e) {
            EXPECT_FALSE(std::string(e.what()).empty());
            continue;
        }
        EXPECT_EQ(loaded, nullptr) << cut;  // the text stops before its class
    }
    EXPECT_THROW(platform::LoadFixFilterFromText("不是方案"), platform::EStreamError);

    TXMZJFixture f;
    f.session.Login(platform::EncodeDate(2026, 1, 15));
    TQualysXMSFKZZ fresh;
    fresh.SetUIContext(&f.session.Context());
    EXPECT_EQ(fresh.Data.ProjCodes, "");
    EXPECT_EQ(fresh.Data.CodeLevel, 1);
    EXPECT_EQ(fresh.Data.TilDate, platform::EncodeDate(2026, 1, 31));
}

TEST(QalysFilterLists, ItemsAndQuotedLists) {
    const struct {
        const char* Text;
        std::vector<std::string> Items;
    } cases[] = {
        {"", {}},
        {"A0", {"A0"}},
        {"'01','02'", {"01", "02"}},
        {"'01', '02'", {"01", "02"}},
        {"'O''Neil'", {"O'Neil"}},
        {"'01",  {"'01"}},        // no list: the text as typed
        {"'01'x", {"'01'x"}},
        {"'01',", {"'01',"}},
    };
    for (const auto& c : cases) EXPECT_EQ(XMZJListItems(c.Text), c.Items) << c.Text;
    EXPECT_EQ(XMZJQuotedList({"01", "O'Neil"}), "'01','O''Neil'");
    EXPECT_EQ(XMZJListItems(XMZJQuotedList({"a,b", "c'"})), (std::vector<std::string>{"a,b", "c'"}));
}

TEST(QalysFilterLists, ReplaceStringEscapesBrackets) {
    EXPECT_EQ(TQlysXMSFKBase::ReplaceString("A[1]"), "A[[]1]");
    EXPECT_EQ(TQlysXMSFKBase::ReplaceString("A1"), "A1");
    EXPECT_EQ(TQlysXMSFKBase::LikeCodes("P.StdCode", ""), "");
    EXPECT_EQ(TQlysXMSFKBase::LikeCodes("P.StdCode", "A0"), " and P.StdCode like 'A0%'");
    EXPECT_EQ(TQlysXMSFKBase::LikeCodes("P.StdCode", "'01','02'"),
              " and (P.StdCode like '01%' or P.StdCode like '02%')");
    EXPECT_EQ(TQlysXMSFKBase::LikeCodes("P.StdCode", "x' or 1=1 --"), " and P.StdCode like 'x'' or 1=1 --%'");
}

class PaymentStatisticsTest : public ::testing::Test {
protected:
    PaymentStatisticsTest() {
        auto& ctx = f.session.Context();
        ctx.ExecuteSQL("insert into JC_PayContent (RwID, StdCode, StdName, Level)"
                       " values (1, '01', '土建', 1), (2, '0101', '基础', 2),"
                       " (3, '010101', '桩基', 3), (4, '02', '安装', 1)");
        // Project 01: 100 on 010101, 50 on 0101, 30 on 02; project 02: 7 on 02 of unit 4.
        ctx.ExecuteSQL("insert into JJ_ContentRoll (RwID, ProjID, ContentID, OrgID, DsgnMoney, PayMoney, UnPayMoney)"
                       " values (1, 1, 3, 1, 0, 100, 0), (2, 1, 2, 1, 0, 50, 0),"
                       " (3, 1, 4, 1, 0, 30, 0), (4, 3, 4, 4, 0, 7, 0)");
        // Special codes: a project whose code holds a bracket and one with a quote.
        ctx.ExecuteSQL("insert into JC_Project (RwID, StdCode, PrntCode, StdName, Level, OrgID) values "
                       "(8, 'A[1]', 'A[1]', '括号', 1, 1), (9, 'A1', 'A1', '无括号', 1, 1), (10, 'O''N', 'O''N', '引号', 1, 1)");
        ctx.ExecuteSQL("insert into JJ_ContentRoll (RwID, ProjID, ContentID, OrgID, DsgnMoney, PayMoney, UnPayMoney)"
                       " values (5, 8, 4, 1, 0, 1, 0), (6, 9, 4, 1, 0, 2, 0), (7, 10, 4, 1, 0, 4, 0)");
        q.SetUIContext(&ctx);
    }
    // "ProjCode PCCode PCName PayMoney" per row, in code order.
    std::vector<std::string> Run() {
        auto rs = f.session.Context().OpenRecordSet("select * from (" + q.BuildSQL() + ") t order by ProjCode, PCCode");
        std::vector<std::string> rows;
        for (rs->First(); !rs->Eof(); rs->Next())
            rows.push_back(fmt::format("{} {} {} {}", rs->FieldByName("ProjCode").AsString(),
                                       rs->FieldByName("PCCode").AsString(), rs->FieldByName("PCName").AsString(),
                                       rs->FieldByName("PayMoney").AsFloat()));
        return rows;
    }

    TXMZJFixture f;
    TQualysXMSFKZZ q;
};

TEST_F(PaymentStatisticsTest, TextPerCondition) {
    const std::string head =
        " select P.RwID ProjID, P.StdCode ProjCode, P.StdName ProjName,\r\n"
        " PCPrnt.StdCode PCCode, space((abs(PCPrnt.level)-1)*2)+PCPrnt.StdName PCName,\r\n"
        " sum(CR.DsgnMoney) DsgnMoney, sum(CR.PayMoney) PayMoney, sum(CR.UnPayMoney) UnPayMoney\r\n"
        " from JJ_ContentRoll CR\r\n"
        " left outer join JC_Project P on CR.ProjID=P.RwID\r\n"
        " left outer join JC_PayContent PC on CR.ContentID=PC.RwID\r\n"
        " inner join JC_PayContent PCPrnt on PC.StdCode like PCPrnt.StdCode+'%'\r\n"
        " where 1=1 ";
    const std::string tail =
        "\r\n group by P.RwID, P.StdCode, P.StdName, PCPrnt.StdCode, space((abs(PCPrnt.level)-1)*2)+PCPrnt.StdName";
    const struct {
        std::function<void(TQualysXMSFKZZ&)> Set;
        const char* Conditions;
    } cases[] = {
        {[](TQualysXMSFKZZ& c) { c.Data.CodeLevel = 0; }, ""},
        {[](TQualysXMSFKZZ&) {}, " and abs(PCPrnt.Level) <= 1"},
        {[](TQualysXMSFKZZ& c) { c.Data.ProjCodes = "01"; }, " and P.StdCode like '01%' and abs(PCPrnt.Level) <= 1"},
        {[](TQualysXMSFKZZ& c) { c.Data.ContentCode = "0101"; },
         " and PCPrnt.StdCode like '0101%' and abs(PCPrnt.Level) <= 1"},
        {[](TQualysXMSFKZZ& c) { c.SetOrgID(4); }, " and abs(PCPrnt.Level) <= 1 and CR.OrgID = 4"},
        {[](TQualysXMSFKZZ& c) {
             c.Data.ProjCodes = "'01','02'";
             c.Data.CodeLevel = 2;
         },
         " and (P.StdCode like '01%' or P.StdCode like '02%') and abs(PCPrnt.Level) <= 2"},
    };
    for (const auto& c : cases) {
        TQualysXMSFKZZ b;
        b.SetUIContext(&f.session.Context());
        c.Set(b);
        EXPECT_EQ(b.BuildSQL(), head + c.Conditions + tail) << c.Conditions;
    }
}

TEST_F(PaymentStatisticsTest, ContentTreePerProject) {
    q.Data.ProjCodes = "01";
    q.Data.CodeLevel = 2;
    EXPECT_EQ(Run(), (std::vector<std::string>{"01 01 土建 150", "01 0101   基础 150", "01 02 安装 30"}));
    q.Data.CodeLevel = 0;
    q.Data.ContentCode = "0101";
    EXPECT_EQ(Run(), (std::vector<std::string>{"01 0101   基础 150", "01 010101     桩基 100"}));
    // A picked list matches any of its codes; the unit narrows the rolls.
    q.Data.ContentCode.clear();
    q.Data.CodeLevel = 1;
    q.Data.ProjCodes = "'01','02'";
    EXPECT_EQ(Run(), (std::vector<std::string>{"01 01 土建 150", "01 02 安装 30", "02 02 安装 7"}));
    q.SetOrgID(4);
    EXPECT_EQ(Run(), (std::vector<std::string>{"02 02 安装 7"}));
}

// A quote and a bracket in a typed code match only themselves.
TEST_F(PaymentStatisticsTest, TypedTextMatchesOnlyItself) {
    q.Data.ProjCodes = "A[1]";
    EXPECT_EQ(Run(), std::vector<std::string>{"A[1] 02 安装 1"});
    q.Data.ProjCodes = "O'N";
    EXPECT_EQ(Run(), std::vector<std::string>{"O'N 02 安装 4"});
    q.Data.ProjCodes = "'A[1]','O''N'";
    EXPECT_EQ(Run(), (std::vector<std::string>{"A[1] 02 安装 1", "O'N 02 安装 4"}));
}

// A pick of hundreds of projects still gives one statement that runs.
TEST_F(PaymentStatisticsTest, HundredsOfPickedCodes) {
    std::vector<std::string> codes;
    for (int i = 0; i < 400; ++i) codes.push_back(fmt::format("X{:03}", i));
    codes.push_back("02");
    q.Data.ProjCodes = XMZJQuotedList(codes);
    q.Data.CodeLevel = 1;
    EXPECT_EQ(Run(), std::vector<std::string>{"02 02 安装 7"});
}

}  // namespace test_QalysFilter
