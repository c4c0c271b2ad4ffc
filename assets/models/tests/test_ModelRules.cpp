// Edition rules of the asset bill models: confirmation suggestion, the
// organisation and summary-account-set checks, and card codes.

#include <gtest/gtest.h>

#include "K8_ASSET_ModelRules.h"
#include "platform/billdesign/billstore.h"
#include "platform/local/billstoreservice.h"
#include "platform/core/errors.h"
#include "platform/core/datetime.h"
#include "platform/sql/sqlcompat.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/schemacheck.h"

namespace test_ModelRules {

using namespace assets_models;
using assets_jobs::TCodeInfoRec;

namespace {

TAssetEditions Ed(std::initializer_list<bool TAssetEditions::*> flags) {
    TAssetEditions ed;
    for (auto f : flags) ed.*f = true;
    return ed;
}

TEST(MustSuggestValidated, EditionsCopyingTagAndConfirmFlag) {
    struct Case {
        TAssetEditions ed;
        bool hasFlag, confirmed, copying;
        int tag;
        bool expected;
    } cases[] = {
        {Ed({&TAssetEditions::VerCfgIsXZSY}), false, false, false, 0, true},
        {Ed({&TAssetEditions::VerCfgIsXZSY}), true, false, false, 0, true},
        {Ed({&TAssetEditions::VerCfgIsXZSY}), true, true, false, 0, false},    // already confirmed
        {Ed({&TAssetEditions::VerCfgIsXZSY}), false, false, true, 0, false},   // copying
        {Ed({&TAssetEditions::VerCfgIsXZSY, &TAssetEditions::ZCGL}), false, false, false, 0, false},
        {Ed({}), false, false, false, 0, false},
        {Ed({&TAssetEditions::KVD}), false, false, false, 0, true},            // KVD needs no XZSY
        {Ed({&TAssetEditions::KVD}), false, false, false, -1, false},          // tag -1
        {Ed({&TAssetEditions::KVD}), false, false, true, 0, false},
        {Ed({&TAssetEditions::KVD, &TAssetEditions::ZCGL}), true, false, false, 5, true},
        {Ed({&TAssetEditions::KVD}), true, true, false, 0, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(MustSuggestValidated(c.ed, c.hasFlag, c.confirmed, c.copying, c.tag), c.expected) << "case " << i;
        ++i;
    }
}

TEST(BillCanOpen, NeedsUnitOnlyInDownToUpMode) {
    EXPECT_EQ(BillCanOpenRefusal(Ed({}), 0), "");
    EXPECT_EQ(BillCanOpenRefusal(Ed({&TAssetEditions::SupOrgDownToUp}), 5), MsgNoOrgUnit);  // SupOrg off
    EXPECT_EQ(BillCanOpenRefusal(Ed({&TAssetEditions::SupOrgDownToUp, &TAssetEditions::SupOrg}), 5), "");
    EXPECT_EQ(BillCanOpenRefusal(Ed({&TAssetEditions::SupOrgDownToUp, &TAssetEditions::SupOrg}), 0), MsgNoOrgUnit);
    EXPECT_EQ(std::string(MsgNoOrgUnit), "当前帐套无法确定单位信息，请录入！！！");
}

// Editions x (summary set, filter mode, leaf unit).
TEST(SummaryAccountSet, EditionsBySummaryFilterModeAndLeaf) {
    const std::pair<const char*, TAssetEditions> editions[] = {
        {"plain", Ed({})},
        {"ZCGL", Ed({&TAssetEditions::ZCGL})},
        {"KVD", Ed({&TAssetEditions::KVD})},
        {"PERY", Ed({&TAssetEditions::PERY})},
    };
    for (const auto& [name, base] : editions) {
        for (int summary = 0; summary < 2; ++summary) {
            for (int filterMode = 0; filterMode < 2; ++filterMode) {
                for (int leaf = 0; leaf < 2; ++leaf) {
                    TAssetEditions ed = base;
                    ed.FilterOrg = filterMode == 1;
                    int asked = 0;
                    const std::string refusal =
                        SummaryAccountSetRefusal(ed, summary ? AccountSetKindSummary : 0, 7, [&]() {
                            ++asked;
                            return leaf ? 0 : 3;
                        });
                    const bool allowed = !summary || ed.PERY || (filterMode && leaf);
                    EXPECT_EQ(refusal.empty(), allowed)
                        << name << " summary " << summary << " filter " << filterMode << " leaf " << leaf;
                    if (!allowed) {
                        EXPECT_EQ(refusal, "该帐套为汇总帐套，不能做业务操作!!!");
                    }
                    // The child count is asked only when it decides.
                    EXPECT_EQ(asked, (summary && !ed.PERY && filterMode) ? 1 : 0) << name;
                }
            }
        }
    }
    // Without a login unit the filter mode does not help.
    EXPECT_EQ(SummaryAccountSetRefusal(Ed({&TAssetEditions::FilterOrg}), 1, 0, [] { return 0; }), MsgSummaryAccountSet);
}

TEST(SummaryAccountSet, ChildQueryCountsChildrenOfLoginUnit) {
    platform::testing::TTestSession session;
    auto& db = *session.Database();
    db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent) values (1, '001', '本单位', 1, 'G1', 'G1')");
    db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent) values (2, '00101', '下级一', 2, 'G2', 'G1')");
    db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent) values (3, '00102', '下级二', 2, 'G3', 'G1')");
    session.Login(platform::EncodeDate(2026, 3, 31));
    auto& ctx = session.Context();
    EXPECT_EQ(ChildOrgCountSql(1),
              "select count(*) from sys_orgunit where orgparent = (select orgguid from sys_orgunit where RwID = 1)");
    // The top unit is its own superior: it counts itself, so it is never a leaf.
    EXPECT_EQ(ctx.OpenValue(ChildOrgCountSql(1)).AsInteger(), 3);
    EXPECT_EQ(ctx.OpenValue(ChildOrgCountSql(2)).AsInteger(), 0);
}

TCodeInfoRec Layout(std::string prefix, int prefixLen, int middleNo, int middleLen, int serialNo, int serialLen) {
    TCodeInfoRec info;
    info.Prefix = std::move(prefix);
    info.PrefixLen = prefixLen;
    info.MiddleNo = middleNo;
    info.MiddleLen = middleLen;
    info.SerialNo = serialNo;
    info.SerialLen = serialLen;
    info.CheckSeed = CardCheckSeed;
    return info;
}

TEST(BuildCode, WorkedExample) {
    // Unit 001, prefix 9, year 2008 in 4, largest sequence 41 in 5, mode 2.
    const std::string code = BuildCode(Layout("001", 9, 2008, 4, 41, 5), CodeModeOrgStdCode, Ed({}));
    EXPECT_EQ(code, "001000000" "2008" "00042" "9");
}

TEST(BuildCode, CutAndPadCases) {
    struct Case {
        TCodeInfoRec info;
        int mode;
        std::string expectedWithoutCheck;
    } cases[] = {
        {Layout("12345678901", 9, 2008, 4, 41, 5), 2, "123456789" "2008" "00042"},  // prefix cut
        {Layout("", 3, 2008, 2, 0, 3), 2, "000" "08" "001"},                        // year's last digits
        {Layout("7", 2, 2008, 0, 5, 2), 2, "70" "06"},                              // no year part
        {Layout("7", 1, 2008, 0, 123456, 3), 2, "7" "123"},                         // sequence cut on the right
        {Layout("7", 1, 2008, 0, 41, 5), 1, "7" "00041"},                           // mode 1: used unchanged
    };
    for (const Case& c : cases) {
        const std::string code = BuildCode(c.info, c.mode, Ed({}));
        ASSERT_EQ(code.size(), c.expectedWithoutCheck.size() + 1) << code;
        EXPECT_EQ(code.substr(0, code.size() - 1), c.expectedWithoutCheck);
        int sum = CardCheckSeed;
        for (char ch : c.expectedWithoutCheck) sum += ch - '0';
        EXPECT_EQ(code.back(), char('0' + std::abs(sum) % 10)) << code;
    }
}

TEST(BuildCode, NoCheckDigitInKlowAndKvd) {
    for (auto flag : {&TAssetEditions::KLOW, &TAssetEditions::KVD})
        EXPECT_EQ(BuildCode(Layout("001", 9, 2008, 4, 41, 5), 2, Ed({flag})), "001000000200800042");
}

TEST(BuildCode, NonDigitGivesClearError) {
    try {
        BuildCode(Layout("A01", 3, 2008, 4, 1, 3), 2, Ed({}));
        FAIL() << "no error";
    } catch (const platform::EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("A012008002"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("非数字"), std::string::npos) << e.what();
    }
}

TEST(CardCodeSql, BothDialectsExact) {
    const TCodeInfoRec info = Layout("", 9, 2008, 4, 0, 5);
    EXPECT_EQ(MaxSerialSql(platform::stSQLServer, info, "GD_AssetCard_H", "StdCode"),
              "select isnull(Max(cast(SubString(StdCode,9+4+1,5) as int) ),0) from GD_AssetCard_H  where "
              "cast(substring(StdCode,9+1,4) as int)=2008 ");
    EXPECT_EQ(MaxSerialSql(platform::stOracle, info, "GD_AssetCard_H", "StdCode"),
              "select nvl(Max(SubStr(StdCode,9+4+1,5)),0) from GD_AssetCard_H  where substr(StdCode,9+1,4)=2008 ");
    EXPECT_EQ(OrgCodeSql("StdCode", 3), " select StdCode from Sys_OrgUnit where RwID = 3 ");
    EXPECT_EQ(OrgCodeColumn(2, Ed({&TAssetEditions::SupOrgDownToUp})), "StdCode");
    EXPECT_EQ(OrgCodeColumn(3, Ed({&TAssetEditions::SupOrgDownToUp})), "OrgUnitCode");
    EXPECT_EQ(OrgCodeColumn(3, Ed({})), "StdCode");
    EXPECT_EQ(NextPipeNoSql(176, "GD_AssetCard_H"), "Select Isnull(Max(PipeNo),0)+1 from GD_AssetCard_H where BillTag=176");
    // Each text prepares on the product's tables, in its own dialect, with the
    // card head's code column (column 6) as the card model passes it. (The
    // unit column OrgUnitCode comes with the asset screens' package: that text
    // is checked among the screens' tests.)
    const std::pair<std::string, int> texts[] = {
        {MaxSerialSql(platform::stSQLServer, info, "GD_AssetCard_H", "BillCode"), platform::stSQLServer},
        {MaxSerialSql(platform::stOracle, info, "GD_AssetCard_H", "BillCode"), platform::stOracle},
        {OrgCodeSql("StdCode", 3), platform::stOracle},
        {NextPipeNoSql(176, "GD_AssetCard_H"), platform::stSQLServer},
        {ChildOrgCountSql(1), platform::stOracle},
    };
    for (const auto& [sql, sqlType] : texts) platform::testing::ExpectOnProductSchema(sql, sqlType);
}

// The search covers every code with that year part, whatever its unit part.
TEST(CardCodeSql, LargestSequenceOfTheYearOnTheDatabase) {
    platform::testing::TTestSession session;
    auto& ctx = session.Context();
    ctx.ExecuteSQL("create table T_CodeCards (RwID int, StdCode varchar(40))");
    ctx.ExecuteSQL("insert into T_CodeCards values (1, '001000000200800041')");
    ctx.ExecuteSQL("insert into T_CodeCards values (2, '002000000200800007')");
    ctx.ExecuteSQL("insert into T_CodeCards values (3, '001000000200900099')");
    // The SQL Server text (its casts compare numbers on any engine).
    platform::TSqlConnection conn(session.Database(), platform::stSQLServer);
    TCodeInfoRec info = Layout("", 9, 2008, 4, 0, 5);
    EXPECT_EQ(conn.OpenValue(MaxSerialSql(platform::stSQLServer, info, "T_CodeCards", "StdCode")).AsInteger(), 41);
    info.MiddleNo = 2010;
    EXPECT_EQ(conn.OpenValue(MaxSerialSql(platform::stSQLServer, info, "T_CodeCards", "StdCode")).AsInteger(), 0);
}

// Code mode 1: the bill service reserves the numbers of bill type 176 per
// organisation; no two calls get the same number.
TEST(CardCodeRule, SerialNumbersComeFromTheBillServicePerOrganisation) {
    platform::testing::TTestSession session;
    session.Local().Install<platform::TK8BillStoreService>();
    EXPECT_EQ(ReadRuleSerialNo(7), 1);
    EXPECT_EQ(ReadRuleSerialNo(7), 2);
    EXPECT_EQ(ReadRuleSerialNo(8), 1);
    EXPECT_EQ(ReadRuleSerialNo(7), 3);
    platform::TSqlConnection conn(session.Database(), platform::stSQLServer);
    EXPECT_EQ(conn.OpenValue("select LastNo from bill_coderule where BillType = 176 and OrgID = 7").AsInteger(), 3);
    // The rule's number is taken unchanged (no plus one) into the code.
    TCodeInfoRec info = Layout("001", 9, 0, 0, ReadRuleSerialNo(7), 9);
    EXPECT_EQ(BuildCode(info, CodeModeRule, Ed({&TAssetEditions::KVD})), "001000000000000004");
}

// Without the bill service the code cannot be drawn: the caller gets an error.
TEST(CardCodeRule, NoServiceRaises) {
    platform::testing::TTestSession session;
    EXPECT_THROW(ReadRuleSerialNo(7), platform::EQELException);
}

// A bill type without a stored configuration starts with 卡片 shown and gets
// its option item; after a save the stored values come back as stored.
TEST(AssetBillCfg, GetOrCreateThenStoredValues) {
    platform::testing::TTestSession session;
    platform::TK8BillCfg cfg;
    platform::TQELAppOptInfoItem item = LoadAssetBillCfg(cfg, 3001, 42);
    EXPECT_TRUE(cfg.Data.ShowCard);
    EXPECT_EQ(cfg.Data.BillType, 3001);
    EXPECT_EQ(cfg.Data.SrcTableID, 70662u);
    EXPECT_EQ(item.InfoType, 4099);
    EXPECT_EQ(item.Key, "GD_BillCfgMsg42");

    cfg.Data.ShowCard = false;
    cfg.Data.CodeMode = CodeModeRule;
    cfg.SetFilters(":GD_AssetCard_H.UseState=在用");
    platform::SaveBillCfg(cfg, item);

    platform::TK8BillCfg again;
    LoadAssetBillCfg(again, 3001, 42);
    EXPECT_FALSE(again.Data.ShowCard);
    EXPECT_EQ(again.Data.CodeMode, CodeModeRule);
    EXPECT_EQ(again.GetFilters(), ":GD_AssetCard_H.UseState=在用");
    // Another business type has its own configuration.
    platform::TK8BillCfg other;
    LoadAssetBillCfg(other, 3001, 43);
    EXPECT_TRUE(other.Data.ShowCard);
    EXPECT_EQ(other.GetFilters(), "");
}

TEST(AssetBillCfg, SelectionConditionOfUnitAndTail) {
    struct Case {
        const char* field;
        const char* tail;
        const char* cond;
    } cases[] = {
        {"", "", ""},
        {"OrgID", "", " and OrgID = 7"},
        {"", "and A.IsScrap = 0", "and A.IsScrap = 0"},
        {"OrgID", "and A.IsScrap = 0", " and OrgID = 7 and A.IsScrap = 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(BillsSelectingCondition(c.field, 7, c.tail), c.cond) << c.field << c.tail;
}

TEST(AssetCfg, ReadOnlyWhenStored) {
    platform::testing::TTestSession session;
    auto& store = session.Context().GetAppOptInfoProvider();
    TK8AssetConfigCollection cfg;
    EXPECT_FALSE(GetAssetCfg(cfg));
    // An item without a stored object does not count.
    platform::TQELAppOptInfoItem item = store.GetOrCreateItem(4101, "GD_AssetConfig");
    store.SaveItem(item);
    EXPECT_FALSE(GetAssetCfg(cfg));
    EXPECT_TRUE(cfg.Data.ProcedureSwitch);

    TK8AssetConfigCollection stored;
    stored.Data.FilterBeforeSelect = true;
    stored.Data.ProcedureSwitch = false;
    item.SetObject(stored);
    store.SaveItem(item);
    ASSERT_TRUE(GetAssetCfg(cfg));
    EXPECT_TRUE(cfg.Data.FilterBeforeSelect);
    EXPECT_FALSE(cfg.Data.ProcedureSwitch);
    EXPECT_FALSE(cfg.Data.ShowCover);
}

}  // namespace

}  // namespace test_ModelRules
