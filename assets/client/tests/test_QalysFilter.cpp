// The asset query condition objects: their SQL texts against golden files
// (kind × dialect × fields set), the term rules, the quoting of typed codes,
// and every text the embedded engine runs, with its rows and totals.
//
// K8_UPDATE_GOLDEN=1 rewrites the golden files from the current texts.

#include <gtest/gtest.h>

#include <map>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "K8_ASSET_ModelRules.h"
#include "K8_Util_ASSET_QalysFilter.h"
#include "QalysFixture.h"
#include "platform/core/datetime.h"
#include "platform/testing/schemacheck.h"

namespace test_QalysFilter {

using namespace assets_client;
using assets_client::testkit::TQalysFixture;

namespace {

const std::filesystem::path kGolden = std::filesystem::path(K8_TESTS_DIR) / "golden";

// Binary mode keeps line ends byte for byte, which matters because some built texts contain \r\n.
// A file that can't be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A golden file is named by case and dialect, such as card_all.1.sql. With K8_UPDATE_GOLDEN set to
// exactly 1 the text is written and nothing is compared, so such a run passes whatever the text;
// another value compares as usual.
void CompareGolden(const std::string& name, const std::string& text) {
    const auto path = kGolden / (name + ".sql");
    if (const char* u = std::getenv("K8_UPDATE_GOLDEN"); u && std::string(u) == "1") {
        std::filesystem::create_directories(kGolden);
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    // The existence check keeps a missing golden file apart from an empty one, since ReadFile
    // gives an empty string for both. Its ASSERT ends only this helper, so the caller goes on with
    // the next text.
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(ReadFile(path), text) << name;
}

// Fills every shared field of a condition.
void FillAll(TQalysASSERT_Base& q) {
    // Writes only the shared Data, so Own fields that a case has set before stay as they are. The
    // from and to values differ, which makes a swapped bound visible in the golden text, and
    // IcldDECed drops the term against decreased cards that the card query's default text shows.
    auto& d = q.Data;
    d.AssertCode = "张";
    d.AssertName = "楼";
    d.SYear = 2025, d.SPeriod = 2, d.EYear = 2026, d.EPeriod = 3;
    d.SCardID = 1, d.ECardID = 9;
    d.DPRCTWayID = 195, d.UseState = 185, d.DPRCTState = 182;
    d.TypeCode = "01", d.TypeToCode = "02", d.TypeLevel = 2;
    d.SrcCode = "01", d.BMCode = "01", d.BMToCode = "02", d.PlaceCode = "01";
    d.StrCatalogCode = "01", d.TilCatalogCode = "03";
    d.IcldDECed = true;
}

// Name is both the golden file's name and a switch: EveryKindInBothDialects fills the shared
// fields again where it contains _all. Make gives an object that has no context yet.
struct GoldenCase {
    const char* Name;
    std::function<std::unique_ptr<TQalysASSERT_Base>()> Make;
};

template <class T>
std::unique_ptr<TQalysASSERT_Base> Blank() {
    return std::make_unique<T>();
}
// The fields are filled while no context is set. Binding one afterwards may set the periods, so
// the golden test fills them a second time.
template <class T>
std::unique_ptr<TQalysASSERT_Base> Full() {
    auto q = std::make_unique<T>();
    FillAll(*q);
    return q;
}

// The names must stay distinct, because two equal ones would be compared with the same golden
// file. Each Make call gives a new object, so the two dialect passes share no condition.
std::vector<GoldenCase> GoldenCases() {
    return {
        {"card_default", Blank<TQalysASSERT_Card>},
        {"card_all", Full<TQalysASSERT_Card>},
        {"dprct_default", Blank<TQalysASSERT_DPRCT>},
        {"dprct_all", Full<TQalysASSERT_DPRCT>},
        {"dtl_default", Blank<TQalysASSERT_Dtl>},
        {"dtl_all", Full<TQalysASSERT_Dtl>},
        {"dprctdtl_all",
         [] {
             auto q = Full<TQalysASSERT_DPRCTDtl>();
             // The cast holds because Full was called with the same class one line above. Own is
             // set here and not in FillAll, which knows only the common base.
             static_cast<TQalysASSERT_DPRCTDtl&>(*q).Own.DPRCTType = 190;
             return q;
         }},
        {"chg_all",
         [] {
             auto q = Full<TQalysASSERT_CHG>();
             static_cast<TQalysASSERT_CHG&>(*q).Own.CHGItmCode = "Orgn";
             return q;
         }},
        {"dec_all",
         [] {
             auto q = Full<TQalysASSERT_DEC>();
             static_cast<TQalysASSERT_DEC&>(*q).Own.DeTypeCode = "01";
             return q;
         }},
        {"load_all", Full<TQalysASSERT_LOAD>},
        {"split_all",
         [] {
             auto q = Full<TQalysASSERT_SPLIT>();
             static_cast<TQalysASSERT_SPLIT&>(*q).Own.SplitType = 193;
             return q;
         }},
        {"bmused", Blank<TQalysASSERT_BMUsed>},
        {"typeused", Blank<TQalysASSERT_TypeUsed>},
        {"srcused", Blank<TQalysASSERT_SrcUsed>},
        {"usestateused", Blank<TQalysASSERT_UseStateUsed>},
        {"wx_all",
         [] {
             auto q = Full<TQalysASSERT_WX>();
             static_cast<TQalysASSERT_WX&>(*q).Own.SWXRate = 100;
             static_cast<TQalysASSERT_WX&>(*q).Own.EWXRate = 1000.5;
             return q;
         }},
        {"fzj_all",
         [] {
             auto q = Full<TQalysASSERT_FZJ>();
             static_cast<TQalysASSERT_FZJ&>(*q).Own.DealMethod = 420;
             static_cast<TQalysASSERT_FZJ&>(*q).Own.FZJCode = "PW-01";
             return q;
         }},
        {"gather_default", Blank<TQalysASSERT_GatherAlys>},
        {"gather_all",
         [] {
             auto q = Full<TQalysASSERT_GatherAlys>();
             static_cast<TQalysASSERT_GatherAlys&>(*q).Own.GatherType = tctBM;
             static_cast<TQalysASSERT_GatherAlys&>(*q).Own.GroupLevel = 2;
             return q;
         }},
        {"wuf_all",
         [] {
             auto q = Blank<TQalysASSERT_WUFCardQAlys>();
             // Blank is enough here: the name wuf_all makes the golden test fill Data later, and
             // the two Own fields survive that.
             static_cast<TQalysASSERT_WUFCardQAlys&>(*q).Own.BillTag = 1;
             static_cast<TQalysASSERT_WUFCardQAlys&>(*q).Own.BMID = 1;
             return q;
         }},
        {"treecard", Full<TQalysASSERT_TreeCard>},
        {"config_all", Full<TQalysASSERT_AssertConfig>},
    };
}

class QalysFilterTest : public ::testing::Test {
public:
    TQalysFixture f;
    platform::TK8UIContext& Ctx() { return f.session.Context(); }

    template <class T>
    T& Make() {
        // The condition is bound to the context before the test sees it, so the context's defaults
        // are in place. The object lives on the heap and made_ owns it, so the reference stays
        // valid until the test ends, even when made_ grows.
        auto q = std::make_unique<T>();
        q->SetUIContext(&Ctx());
        T& ref = *q;
        made_.push_back(std::move(q));
        return ref;
    }
    // Declared after f, so it is destroyed first: the conditions go while the session whose
    // context they were given still exists.
    std::vector<std::unique_ptr<platform::TQELBase>> made_;
    double Sum(const platform::IQELRecordSet& rs, const char* field) {
        double s = 0;
        // Starts from the first row itself and leaves the cursor behind the last one, so a test
        // that reads single fields afterwards has to call First again.
        for (rs->First(); !rs->Eof(); rs->Next()) s += rs->FieldByName(field).AsFloat();
        return s;
    }
    // Keeps the order of the rows, so comparing the result checks the sorting as well as the
    // selection.
    std::vector<int64_t> Ints(const platform::IQELRecordSet& rs, const char* field) {
        std::vector<int64_t> out;
        for (rs->First(); !rs->Eof(); rs->Next()) out.push_back(rs->FieldByName(field).AsInteger());
        return out;
    }
};

TEST(QalysGolden, EveryKindInBothDialects) {
    for (int dialect : {1, 2}) {
        TQalysFixture f(platform::TAppSettings{{"SQLType", std::to_string(dialect)}});
        for (const GoldenCase& c : GoldenCases()) {
            auto q = c.Make();
            q->SetUIContext(&f.session.Context());
            // Binding the context sets periods, so the conditions meant to be full are filled
            // again after it. treecard has no _all in its name and is named outright; the default
            // and used cases keep what the context gave.
            if (std::string(c.Name).find("_all") != std::string::npos || std::string(c.Name) == "treecard") FillAll(*q);
            std::string text = q->BuildSQL();
            // Checked before the layered card's other texts are appended, since the joined text is
            // three statements and not one.
            platform::testing::ExpectOnProductSchema(text, dialect);
            if (auto* t = dynamic_cast<TQalysASSERT_TreeCard*>(q.get())) {
                platform::testing::ExpectOnProductSchema(t->BuildCatalogSQL(), dialect);
                platform::testing::ExpectOnProductSchema(t->BuildSingleSQL("0101"), dialect);
                text += "\n--\n" + t->BuildCatalogSQL() + "\n--\n" + t->BuildSingleSQL("0101");
            }
            CompareGolden(std::string(c.Name) + "." + std::to_string(dialect), text);
        }
        // Both texts are compared in both passes, so each must depend on the argument and not on
        // the session's SQLType. Only the text of the session's own dialect is prepared on the
        // schema.
        TQalysASSERT_ForceCast fc;
        fc.SetUIContext(&f.session.Context());
        fc.Own.ForeCastCount = 2;
        CompareGolden("forecast.1", fc.BuildSQLFor(1));
        CompareGolden("forecast.2", fc.BuildSQLFor(2));
        platform::testing::ExpectOnProductSchema(fc.BuildSQLFor(dialect), dialect);
        TQalysASSERT_CardHistory h;
        h.SetUIContext(&f.session.Context());
        h.Own.BillTag = 3;
        h.Own.CardCode = "001";
        CompareGolden("history.1", h.BuildSQLFor(1));
        CompareGolden("history.2", h.BuildSQLFor(2));
        platform::testing::ExpectOnProductSchema(h.BuildSQLFor(dialect), dialect);
        EXPECT_EQ(h.BuildSQLFor(3), "");
    }
}

// Texts of the asset models and jobs that read tables of the screens'
// package (the monthly balances, the unit's own code column) prepare on the
// schema the packages make together.
TEST(QalysGolden, ModelAndLedgerTextsPrepareBesideTheScreens) {
    assets_models::TAssetEditions ed;
    ed.SupOrgDownToUp = true;
    ASSERT_EQ(assets_models::OrgCodeColumn(3, ed), "OrgUnitCode");
    platform::testing::ExpectOnProductSchema(assets_models::OrgCodeSql(assets_models::OrgCodeColumn(3, ed), 3),
                                             platform::stOracle);
    for (int sqlType : {platform::stOracle, platform::stSQLServer}) {
        assets_jobs::TK8AssetChkBlnc chk;
        chk.GetItems(0).SetKMID(1601);
        chk.GetItems(1).SetKMID(1602);
        for (int i = 0; i < chk.Count(); ++i)
            platform::testing::ExpectOnProductSchema(chk.GetItems(i).BuildSQL(2026, 3, sqlType), sqlType);
    }
}

// The restoring script names only card columns (from the card table's
// label), passes values as typed parameters, undoes confirmed changes only
// and reports what does not fit.
TEST(QalysGolden, HistoryScriptBuildsNoStatementFromStoredText) {
    TQalysFixture f(platform::TAppSettings{{"SQLType", "2"}});
    TQalysASSERT_CardHistory h;
    h.SetUIContext(&f.session.Context());
    const std::string s = h.BuildSQLFor(2);
    EXPECT_NE(s.find("and H.ConfirmFlag=1"), std::string::npos);
    // A column name can't be a parameter in Transact-SQL, so the stored name must be in the fixed
    // list and goes through quotename, while the stored value travels as @v. Joining the value
    // into the statement would read +@BeforeValue, which must not occur.
    EXPECT_NE(s.find("if not (@CHGCode in ('RwID','BillCode','StdName',"), std::string::npos);
    EXPECT_NE(s.find("quotename(@CHGCode)"), std::string::npos);
    EXPECT_NE(s.find("exec sp_executesql @UpdateSQL, N'@v varchar(500), @id int', @BeforeValue, @CardID"),
              std::string::npos);
    EXPECT_EQ(s.find("+@BeforeValue"), std::string::npos);
    EXPECT_NE(s.find(" select E.CardID, E.ColName, E.Msg from #HistErr E"), std::string::npos);
}

TEST(QalysGolden, KvdForecastAndHistoryTexts) {
    TQalysFixture f(platform::TAppSettings{{"AppVer_ZCGL_KVD", "1"}});
    TQalysASSERT_ForceCast fc;
    fc.SetUIContext(&f.session.Context());
    // With this setting the forecast leaves out two bill tags in both dialects and selects
    // BillStdCode in the SQL Server text; in the history script the card code turns into a prefix
    // match on that same column.
    EXPECT_NE(fc.BuildSQLFor(1).find("where 1=1 and not Billtag in (1369,1363) and H.OrgID = 1"), std::string::npos);
    const std::string ss = fc.BuildSQLFor(2);
    EXPECT_NE(ss.find(" select H.RwID, H.BillTag, H.BillStdCode,  H.StdName,"), std::string::npos);
    EXPECT_NE(ss.find("(1=0 or H.OrgID=1) and not Billtag in (1369,1363)) AssetCardTmp"), std::string::npos);
    TQalysASSERT_CardHistory h;
    h.SetUIContext(&f.session.Context());
    h.Own.CardCode = "01";
    EXPECT_NE(h.BuildSQLFor(2).find("\r\n and BillStdCode like '01%'"), std::string::npos);
}

// The condition terms of the asset query, in the order the query builds them.
TEST_F(QalysFilterTest, CardQueryTerms) {
    auto& q = Make<TQalysASSERT_Card>();
    // The card query starts at the first period of the books (the current year's first).
    EXPECT_EQ(q.Data.SYear, 2026);
    EXPECT_EQ(q.Data.SPeriod, 1);
    EXPECT_EQ(q.Data.EPeriod, 3);
    EXPECT_EQ(q.OrgID(), 1);
    // Only the tail is compared, where the conditions stand. Year and period become one number,
    // year * 100 + period, so 2026 and 1 give 202601, and a range across the end of a year keeps
    // its order: 202512 is below 202601.
    const std::string text = q.BuildSQL();
    const std::string cond =
        " and (H.ZTYear*100+H.Period >=202601) and (H.ZTYear*100+H.Period <=202603) and H.UseState<>189  and "
        "H.OrgID = 1 ";
    EXPECT_EQ(text.substr(text.size() - cond.size()), cond);
    q.Data.IcldDECed = true;
    EXPECT_EQ(q.BuildSQL().find("UseState<>189"), std::string::npos);
}

TEST_F(QalysFilterTest, TermRules) {
    // Contains must occur in the text and Absent must not; an empty string means there is no such
    // check. Build gets the test object so that Make keeps the condition alive.
    struct Case {
        const char* What;
        std::function<std::string(QalysFilterTest&)> Build;
        const char* Contains;
        const char* Absent;
    };
    const Case cases[] = {
        {"0 to 0 adds no card term",
         [](QalysFilterTest& t) { return t.Make<TQalysASSERT_Card>().BuildSQL(); }, "", "H.RwID>="},
        {"5 to 0 adds the lower bound only",
         [](QalysFilterTest& t) {
             auto& q = t.Make<TQalysASSERT_Card>();
             // A bound of 0 counts as not set, so 5 to 0 is open at the top and not an empty
             // range.
             q.Data.SCardID = 5;
             return q.BuildSQL();
         },
         " and H.RwID>=5 and", "H.RwID<="},
        {"a place is a prefix",
         [](QalysFilterTest& t) {
             auto& q = t.Make<TQalysASSERT_Card>();
             q.Data.PlaceCode = "01";
             return q.BuildSQL();
         },
         " and P.StdCode like '01%'", ""},
        {"a type range compares whole codes",
         [](QalysFilterTest& t) {
             auto& q = t.Make<TQalysASSERT_Card>();
             // Two half-open ranges, a lower bound on the type and an upper one on the department.
             // Codes compare as text, so a lower bound 01 lets 0101 through, but an upper bound 02
             // shuts out 0201.
             q.Data.TypeCode = "01";
             q.Data.BMToCode = "02";
             return q.BuildSQL();
         },
         " and T.StdCode >= '01' and B.StdCode <= '02'", "T.StdCode like '"},
        {"decrease: state -1 adds its term",
         [](QalysFilterTest& t) {
             auto& q = t.Make<TQalysASSERT_DEC>();
             // The same value means different things by kind: here -1 is a state to compare with,
             // while the card query below treats it as no choice.
             q.Data.DPRCTState = -1;
             return q.BuildSQL();
         },
         " and CH.DPRCTState=-1", ""},
        {"decrease: state 0 adds none",
         [](QalysFilterTest& t) { return t.Make<TQalysASSERT_DEC>().BuildSQL(); }, "", "CH.DPRCTState"},
        {"card query: state -1 adds none",
         [](QalysFilterTest& t) {
             auto& q = t.Make<TQalysASSERT_Card>();
             q.Data.DPRCTState = -1;
             q.Data.UseState = -1;
             return q.BuildSQL();
         },
         "", " and H.DPRCTState = "},
        {"maintenance: cost bounds 0 add nothing",
         [](QalysFilterTest& t) { return t.Make<TQalysASSERT_WX>().BuildSQL(); }, "", "WXRate >="},
        {"maintenance: costs with two decimals",
         [](QalysFilterTest& t) {
             auto& q = t.Make<TQalysASSERT_WX>();
             q.Own.SWXRate = 12.5;
             return q.BuildSQL();
         },
         " and t1.WXRate >= 12.50 ", ""},
        {"gather: a negative unit adds no unit term",
         [](QalysFilterTest& t) {
             auto& q = t.Make<TQalysASSERT_GatherAlys>();
             q.SetOrgID(-1);
             return q.BuildSQL();
         },
         "", "Dtl.OrgID"},
        {"a quote in a code stays in the code",
         [](QalysFilterTest& t) {
             auto& q = t.Make<TQalysASSERT_Card>();
             // Each quote is doubled, so the whole input remains one literal, and the prefix sign
             // follows inside it.
             q.Data.SrcCode = "0' or '1'='1";
             return q.BuildSQL();
         },
         " and S.StdCode like '0'' or ''1''=''1%'", ""},
        {"an approval number is quoted",
         [](QalysFilterTest& t) {
             auto& q = t.Make<TQalysASSERT_FZJ>();
             q.Own.FZJCode = "P'1";
             return q.BuildSQL();
         },
         " and t1.FZJCode = 'P''1'", ""},
    };
    for (const Case& c : cases) {
        // Each text is also prepared on the product schema, since a term can contain the right
        // words and still not be valid SQL in its place.
        const std::string text = c.Build(*this);
        platform::testing::ExpectOnProductSchema(text, Ctx().GetSqlType());
        if (*c.Contains) {
            EXPECT_NE(text.find(c.Contains), std::string::npos) << c.What << "\n" << text;
        }
        if (*c.Absent) {
            EXPECT_EQ(text.find(c.Absent), std::string::npos) << c.What << "\n" << text;
        }
    }
}

// Code and name are joined with || in the default session and with + under SQLType 2. The join to
// the main type is a prefix match on its code, so type 0101 falls under main type 01. The inner
// block closes the first session before the second opens.
TEST(QalysFilterDialect, MainTypeJoinsByDialect) {
    {
        TQalysFixture ora;
        TQalysASSERT_Card a;
        a.SetUIContext(&ora.session.Context());
        EXPECT_NE(a.BuildSQL().find("TP.StdCode||'    '||TP.StdName MstrTypeName"), std::string::npos);
        EXPECT_NE(a.BuildSQL().find("T.StdCode like TP.StdCode ||'%' and"), std::string::npos);
    }
    TQalysFixture ms(platform::TAppSettings{{"SQLType", "2"}});
    TQalysASSERT_Card b;
    b.SetUIContext(&ms.session.Context());
    EXPECT_NE(b.BuildSQL().find("TP.StdCode+'    '+TP.StdName MstrTypeName"), std::string::npos);
    EXPECT_NE(b.BuildSQL().find("T.StdCode like TP.StdCode +'%' and"), std::string::npos);
}

TEST_F(QalysFilterTest, ContextFillsOnlyOnceAndAssignCopiesOwnFields) {
    auto& q = Make<TQalysASSERT_Dtl>();
    EXPECT_EQ(q.Data.SYear, 2026);
    q.Data.SYear = 2020;
    q.SetUIContext(&Ctx());  // same context: the user's value stays
    EXPECT_EQ(q.Data.SYear, 2020);

    TQalysASSERT_CHG a, b;
    a.Data.SCardID = 7;
    a.Own.CHGItmCode = "X";
    b.Assign(a);
    EXPECT_EQ(b.Data.SCardID, 7);
    EXPECT_EQ(b.Own.CHGItmCode, "X");
    TQalysASSERT_DEC other;
    other.Assign(a);  // another kind: only the platform base
    EXPECT_EQ(other.Data.SCardID, 0);

    TQalysASSERT_CardHistory h1, h2;
    // SourceSQL is not copied with the conditions: it is a result of building a text, as
    // CardHistoryOracleTextAndFallback shows, and h2 has built none.
    h1.SourceSQL = "select 1";
    h1.Own.CardCode = "01";
    h2.Assign(h1);
    EXPECT_EQ(h2.Own.CardCode, "01");
    EXPECT_EQ(h2.SourceSQL, "");
    auto& h = Make<TQalysASSERT_CardHistory>();
    EXPECT_EQ(h.Own.QueryDate, Ctx().GetCurrLoginDate());
    EXPECT_TRUE(h.Base.Grouped);
}

// ---- the texts on the embedded engine ------------------------------------------------------

TEST_F(QalysFilterTest, AssetQueryRowsAndUsedMonths) {
    auto& q = Make<TQalysASSERT_Card>();
    // OrgnValue adds up to 1,000,000 for card 1 and 60,000 for card 2. Ints and Sum both run to
    // the end, so First is needed before single fields are read.
    auto rs = Ctx().OpenRecordSet(platform::testing::CheckedSql(q.BuildSQL(), Ctx().GetSqlType()));
    // Cards 1 and 2 of unit 1 in 2026-01..03; 3 decreased, 4 of last year, 5 of unit 2.
    EXPECT_EQ(Ints(rs, "RwID"), (std::vector<int64_t>{1, 2}));
    EXPECT_DOUBLE_EQ(Sum(rs, "OrgnValue"), 1060000);
    rs->First();
    EXPECT_EQ(rs->FieldByName("MstrTypeName").AsString(), "01    房屋及构筑物");
    // Used since 2025-01: 14 months to 2026-03.
    EXPECT_EQ(rs->FieldByName("UsedMonth1").AsInteger(), 14);
    EXPECT_EQ(rs->FieldByName("DPRCTWayName").AsString(), "平均年限法");
    // With decreased cards included card 3 joins the list, and the switch stays on for the maker
    // check, which is why card 3 shows there too.
    q.Data.IcldDECed = true;
    EXPECT_EQ(Ints(Ctx().OpenRecordSet(platform::testing::CheckedSql(q.BuildSQL(), Ctx().GetSqlType())), "RwID"), (std::vector<int64_t>{1, 2, 3}));
    q.Data.AssertCode = "张";  // the maker
    EXPECT_EQ(Ints(Ctx().OpenRecordSet(platform::testing::CheckedSql(q.BuildSQL(), Ctx().GetSqlType())), "RwID"), (std::vector<int64_t>{1, 3}));
}

TEST_F(QalysFilterTest, DepreciationQueryMonths) {
    auto& q = Make<TQalysASSERT_DPRCT>();
    auto rs = Ctx().OpenRecordSet(platform::testing::CheckedSql(q.BuildSQL(), Ctx().GetSqlType()));
    ASSERT_EQ(Ints(rs, "RwID"), (std::vector<int64_t>{1, 2, 3}));
    rs->First();
    // A period has its own column, and one without depreciation is null, not 0. Card 1 makes up
    // 3000 of the year, so the other two cards share the remaining 100.
    EXPECT_DOUBLE_EQ(rs->FieldByName("DPRCT1").AsFloat(), 1000);
    EXPECT_TRUE(rs->FieldByName("DPRCT4").IsNull());
    EXPECT_DOUBLE_EQ(rs->FieldByName("DPRCTYear").AsFloat(), 3000);
    EXPECT_DOUBLE_EQ(Sum(rs, "DPRCTYear"), 3100);
}

TEST_F(QalysFilterTest, DetailQueryShowsADecreaseAsZeros) {
    auto& q = Make<TQalysASSERT_Dtl>();
    q.Data.SCardID = 3;
    auto rs = Ctx().OpenRecordSet(platform::testing::CheckedSql(q.BuildSQL(), Ctx().GetSqlType()));
    ASSERT_EQ(rs->RecordCount(), 1);
    rs->First();
    EXPECT_EQ(rs->FieldByName("UseStateName").AsString(), "本期减少");
    EXPECT_DOUBLE_EQ(rs->FieldByName("OrgnValue").AsFloat(), 0);
    q.Data.SCardID = 0;
    q.Data.SPeriod = 1;
    rs = Ctx().OpenRecordSet(platform::testing::CheckedSql(q.BuildSQL(), Ctx().GetSqlType()));
    // 902000, 901000 and 900000 fall by 1000 a period, the depreciation of card 1. Decreased rows
    // are listed but add 0, so six rows hold only four values other than zero.
    EXPECT_EQ(rs->RecordCount(), 6);
    // Card 2 was decreased in period 3 too (a bill made from another bill).
    EXPECT_DOUBLE_EQ(Sum(rs, "CurrValue"), 902000 + 901000 + 900000 + 1050);
    // The catalogue of a gather drill-down.
    q.Data.StrCatalogCode = "02";
    EXPECT_EQ(Ints(Ctx().OpenRecordSet(platform::testing::CheckedSql(q.BuildSQL(), Ctx().GetSqlType())), "AssetID"), (std::vector<int64_t>{2, 2}));
}

TEST_F(QalysFilterTest, BillQueriesRun) {
    // Rows and Total together pin the result: the count alone would miss a wrong row, and the
    // total alone an extra row of 0. For the changes the total runs over CardID, so it says that
    // the one row is card 1.
    struct Case {
        const char* What;
        std::function<std::string(QalysFilterTest&)> Build;
        int Rows;
        const char* SumField;
        double Total;
    };
    const Case cases[] = {
        {"depreciation lines", [](QalysFilterTest& t) { return t.Make<TQalysASSERT_DPRCTDtl>().BuildSQL(); }, 2,
         "CurrDPRCTValue", 1050},
        {"changes of period 3", [](QalysFilterTest& t) { return t.Make<TQalysASSERT_CHG>().BuildSQL(); }, 1, "CardID",
         1},
        {"decreases not made from another bill",
         [](QalysFilterTest& t) { return t.Make<TQalysASSERT_DEC>().BuildSQL(); }, 1, "GainValue", 5000},
        {"work load of period 2",
         [](QalysFilterTest& t) {
             auto& q = t.Make<TQalysASSERT_LOAD>();
             q.Data.SPeriod = 2;
             return q.BuildSQL();
         },
         1, "CurrLoad", 10},
        {"splits", [](QalysFilterTest& t) { return t.Make<TQalysASSERT_SPLIT>().BuildSQL(); }, 1, "SplitQTY", 1},
        {"maintenance from 1000",
         [](QalysFilterTest& t) {
             auto& q = t.Make<TQalysASSERT_WX>();
             q.Own.SWXRate = 1000;
             return q.BuildSQL();
         },
         1, "WXRate", 1500},
        {"non-operating use of type 02",
         [](QalysFilterTest& t) {
             auto& q = t.Make<TQalysASSERT_FZJ>();
             q.Data.TypeCode = "02";
             return q.BuildSQL();
         },
         1, "PayCost", 300},
        {"configuration parts of card 1",
         [](QalysFilterTest& t) {
             auto& q = t.Make<TQalysASSERT_AssertConfig>();
             q.Data.SCardID = 1;
             return q.BuildSQL();
         },
         1, "RwID", 2},
    };
    for (const Case& c : cases) {
        auto rs = Ctx().OpenRecordSet(platform::testing::CheckedSql(c.Build(*this), Ctx().GetSqlType()));
        EXPECT_EQ(rs->RecordCount(), c.Rows) << c.What;
        EXPECT_DOUBLE_EQ(Sum(rs, c.SumField), c.Total) << c.What;
    }
}

// A dictionary value is read from its own family: the depreciation kind of
// a bill whose kind is another family's entry (1, the personnel's "女")
// reads nothing, its lines still list, each with the card's accumulated
// depreciation; the split and the non-operating use read their own families.
TEST_F(QalysFilterTest, DictionaryJoinsReadTheirOwnFamily) {
    auto& db = *f.session.Database();
    // The personnel rows join the asset ones in JC_EnumDict, so a join on the value alone would
    // find 女 for the bill changed below.
    platform::testing::InstallShippedRows(db, K8_TESTS_DIR "/../../../hr/client/setup/personnel.setup.json",
                                          {"JC_EnumDict"});
    db.Execute("update GD_AssetDPRCT_H set DPRCTType = 1 where RwID = 2");
    db.Execute("update GD_AssetFZJ set DealMethodCode = 2 where RwID = 2");
    auto names = [&](const std::string& sql, const char* key, const char* name) {
        // Values of rows with the same key are strung together with a semicolon after each, so the
        // result shows the number of rows too: two rows read 正常折旧;正常折旧; and one row without a name
        // reads as a lone semicolon.
        std::map<int64_t, std::string> out;
        auto rs = Ctx().OpenRecordSet(platform::testing::CheckedSql(sql, Ctx().GetSqlType()));
        for (rs->First(); !rs->Eof(); rs->Next()) out[rs->FieldByName(key).AsInteger()] += rs->FieldByName(name).AsString() + ";";
        return out;
    };
    auto& dprct = Make<TQalysASSERT_DPRCTDtl>();
    dprct.Data.SPeriod = 1;
    EXPECT_EQ(names(dprct.BuildSQL(), "RwID", "DPRCTWayName"),
              (std::map<int64_t, std::string>{{1, "正常折旧;正常折旧;"}, {2, ";"}}));
    // The same three lines seen by card: two for card 1 and one for card 2, so the missing name
    // has dropped none.
    EXPECT_EQ(names(dprct.BuildSQL(), "CardID", "DPRCTTotal"),
              (std::map<int64_t, std::string>{{1, "100000;100000;"}, {2, "59000;"}}));
    EXPECT_EQ(names(Make<TQalysASSERT_SPLIT>().BuildSQL(), "RwID", "SplitTypeName"),
              (std::map<int64_t, std::string>{{1, "按价值拆分;"}}));
    EXPECT_EQ(names(Make<TQalysASSERT_FZJ>().BuildSQL(), "RwID", "DealMethodName"),
              (std::map<int64_t, std::string>{{1, "出租;"}, {2, ";"}}));
}

TEST_F(QalysFilterTest, OccupationSharesDivideByTheSameUnits) {
    auto& q = Make<TQalysASSERT_BMUsed>();
    auto rs = Ctx().OpenRecordSet(platform::testing::CheckedSql(q.BuildSQL(), Ctx().GetSqlType()));
    // Unit 1 in 2026-03: 办公室 1,000,000 (card 1), 综合科 60,000 (card 2), 财务处 200,000 (card 3).
    std::map<std::string, double> rate;
    for (rs->First(); !rs->Eof(); rs->Next()) rate[rs->FieldByName("BMName").AsString()] = rs->FieldByName("OrgnRate").AsFloat();
    // Fatal, because the lookups below would insert a missing name with 0.
    ASSERT_EQ(rate.size(), 3u);
    EXPECT_DOUBLE_EQ(rate["办公室"], 79);  // round(1,000,000 / 1,260,000, 2) × 100
    // 60,000 / 1,260,000 is 0.048, rounded to 0.05, and 200,000 / 1,260,000 is 0.159, rounded to
    // 0.16. Here the rounded shares still add up to 100.
    EXPECT_DOUBLE_EQ(rate["综合科"], 5);
    EXPECT_DOUBLE_EQ(rate["财务处"], 16);
    rs->First();
    auto& t = Make<TQalysASSERT_TypeUsed>();
    EXPECT_DOUBLE_EQ(Sum(Ctx().OpenRecordSet(platform::testing::CheckedSql(t.BuildSQL(), Ctx().GetSqlType())), "OrgnValue"), 1260000);
    auto& s = Make<TQalysASSERT_SrcUsed>();
    EXPECT_DOUBLE_EQ(Sum(Ctx().OpenRecordSet(platform::testing::CheckedSql(s.BuildSQL(), Ctx().GetSqlType())), "NOrgnValue"), 200000);  // card 3 built in period 3
    auto& u = Make<TQalysASSERT_UseStateUsed>();
    u.SetOrgID(0);  // every unit
    EXPECT_DOUBLE_EQ(Sum(Ctx().OpenRecordSet(platform::testing::CheckedSql(u.BuildSQL(), Ctx().GetSqlType())), "OrgnRate"), 100);
    // An empty period shares 0, no division error.
    auto& e = Make<TQalysASSERT_BMUsed>();
    e.Data.SYear = 2020;
    EXPECT_EQ(Ctx().OpenRecordSet(platform::testing::CheckedSql(e.BuildSQL(), Ctx().GetSqlType()))->RecordCount(), 0);
}

TEST_F(QalysFilterTest, GatherAnalysisByTypeAndDepartment) {
    auto& q = Make<TQalysASSERT_GatherAlys>();
    // Two levels give a row for 01 and another for 0101. The parent repeats the child's values, so
    // adding up all rows would count a card twice.
    q.Own.GroupLevel = 2;
    auto rs = Ctx().OpenRecordSet(platform::testing::CheckedSql(q.BuildSQL(), Ctx().GetSqlType()));
    std::map<std::string, double> orgn, dprct;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        orgn[rs->FieldByName("StdCode").AsString()] = rs->FieldByName("OrgnValue").AsFloat();
        dprct[rs->FieldByName("StdCode").AsString()] = rs->FieldByName("CurrDPRCT").AsFloat();
    }
    // 02 holds cards 2 and 3, both decreased in period 3 by confirmed
    // bills: their values count 0, card 2's depreciation of the period counts.
    EXPECT_DOUBLE_EQ(orgn["01"], 1000000);
    EXPECT_DOUBLE_EQ(orgn["0101"], 1000000);
    EXPECT_DOUBLE_EQ(orgn["02"], 0);
    EXPECT_DOUBLE_EQ(dprct["02"], 50);
    EXPECT_DOUBLE_EQ(dprct["0201"], 50);
    rs->First();
    // Rows come in code order with the parent before its child, and the child's name is indented
    // by two spaces.
    EXPECT_EQ(rs->FieldByName("StdName").AsString(), "房屋及构筑物");
    rs->Next();
    EXPECT_EQ(rs->FieldByName("StdName").AsString(), "  办公用房");
}

TEST_F(QalysFilterTest, LayeredAndEditionCardTexts) {
    auto& t = Make<TQalysASSERT_TreeCard>();
    // The text from BuildSQL has no rows here; the layers come from the catalogue and the cards
    // from a query per code.
    t.Own.TreeCardType = tctBM;
    EXPECT_EQ(Ctx().OpenRecordSet(platform::testing::CheckedSql(t.BuildSQL(), Ctx().GetSqlType()))->RecordCount(), 0);
    EXPECT_EQ(Ctx().OpenRecordSet(platform::testing::CheckedSql(t.BuildCatalogSQL(), Ctx().GetSqlType()))->RecordCount(), 4);
    // A code takes in its whole branch: 01 gives both cards, while 0101 below it gives only card
    // 2, so card 1 belongs to 01 outside that child.
    EXPECT_EQ(Ints(Ctx().OpenRecordSet(t.BuildSingleSQL("01")), "RwID"), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(Ints(Ctx().OpenRecordSet(t.BuildSingleSQL("0101")), "RwID"), (std::vector<int64_t>{2}));

    auto& w = Make<TQalysASSERT_WUFCardQAlys>();
    auto rs = Ctx().OpenRecordSet(platform::testing::CheckedSql(w.BuildSQL(), Ctx().GetSqlType()));
    EXPECT_EQ(rs->RecordCount(), 5);  // unit 1 and the unit below it
    w.Own.BMID = 1;
    EXPECT_EQ(Ints(Ctx().OpenRecordSet(platform::testing::CheckedSql(w.BuildSQL(), Ctx().GetSqlType())), "RwID"), (std::vector<int64_t>{1, 2}));
}

TEST_F(QalysFilterTest, ForecastMonthsAndTheServicePath) {
    auto& q = Make<TQalysASSERT_ForceCast>();
    // Years count as twelve months, 2 * 12 = 24, and months as they are. An unknown type such as 7
    // gives 0 instead of an error, and the query below runs with that type still set.
    q.Own.ForeCastType = assets_jobs::fctYear;
    q.Own.ForeCastCount = 2;
    EXPECT_EQ(q.ForecastMonths(), 24);
    q.Own.ForeCastType = assets_jobs::fctMonth;
    EXPECT_EQ(q.ForecastMonths(), 2);
    q.Own.ForeCastType = 7;
    EXPECT_EQ(q.ForecastMonths(), 0);
    // The embedded engine takes the card columns whatever the dialect.
    auto rs = Ctx().OpenRecordSet(platform::testing::CheckedSql(q.BuildSQL(), Ctx().GetSqlType()));
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(q.Own.OrgID, 1);
    EXPECT_NO_THROW(rs->FieldByName("FCOldRatio"));
}

TEST_F(QalysFilterTest, CardHistoryOracleTextAndFallback) {
    auto& h = Make<TQalysASSERT_CardHistory>();
    // The built text adds a condition that lets no row through, while SourceSQL keeps the text
    // without it. When the service fails, that plain text is what comes back, and no exception.
    EXPECT_EQ(h.BuildSQLFor(1), "select * from GD_AssetCard_H where 1=0 ");
    EXPECT_EQ(h.SourceSQL, "select * from GD_AssetCard_H");
    EXPECT_EQ(Ctx().OpenRecordSet(platform::testing::CheckedSql(h.BuildSQL(), Ctx().GetSqlType()))->RecordCount(), 0);
    // From here on the service call fails, for the configuration condition too, so the checks
    // above have to run first, while the service still answers.
    f.service.FailCall<assets_jobs::TK8ASSETTblbALLSQLSPCData>("服务不可用");
    EXPECT_EQ(h.BuildSQLFor(1), "select * from GD_AssetCard_H");
    const std::string ss = h.BuildSQLFor(2);
    EXPECT_NE(ss.find(" select * from  #Card  temptable where 1=1 "), std::string::npos);
    // Configuration: the service's error reaches the caller.
    auto& c = Make<TQalysASSERT_AssertConfig>();
    EXPECT_THROW(c.BuildSQL(), std::exception);
}

}  // namespace

}  // namespace test_QalysFilter
