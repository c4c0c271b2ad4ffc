// The client filter atoms, the fund-nature row filter and the project synchronisation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_JZZFFilter.h"
#include "platform/core/errors.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"

namespace test_filter_atoms {

using namespace platform;
using namespace treasury_client;

namespace {

// A failed ASSERT leaves this helper only, not the calling test. It keeps the null definition from
// being dereferenced.
void EnsureTable(TSqlDatabase& db, const char* name) {
    const auto* def = treasury_jobs::FindTreasuryTableByName(name);
    ASSERT_NE(def, nullptr) << name;
    db.ExecScript(CreateTableSql(*def));
}

// Pins the numeric values, so inserting or reordering an enumerator fails here. The factor is a
// multiplier, not the ordinal: sjtHunderdThousand is 5 but yields 100000.
TEST(FilterAtoms, EnumerationOrdinals) {
    EXPECT_EQ(int(TYKJHEditType::yetCreateForSub), 1);
    EXPECT_EQ(int(TYKJHEditKind::yekAddRow), 1);
    EXPECT_EQ(int(TYKJHBackType::yetHZBH), 2);
    EXPECT_EQ(int(TYKJHBackType::yetJYBH), 4);
    EXPECT_EQ(int(TYKJHBHType::yetWTJBH), 1);
    EXPECT_EQ(int(THDSBActType::hatCancel), 3);
    EXPECT_EQ(int(TSBSJDType::sjtHunderdThousand), 5);
    EXPECT_EQ(int(TWSBQueryType::wqtJY), 1);
    EXPECT_EQ(int(TFWHFBHYYShowType::fbstEdit), 1);
    EXPECT_EQ(SBSJDFactor(TSBSJDType::sjtOne), 1);
    EXPECT_EQ(SBSJDFactor(TSBSJDType::sjtHunderdThousand), 100000);
}

TEST(FilterAtoms, PlanFilterAssignCopiesBaseFieldsButNeverTheName) {
    platform::testing::TTestSession session;
    TYKJHFilter plan;
    plan.ZJXZDM = "12";
    plan.ZJXZMC = "基金预算";
    plan.SetUIContext(&session.Context());
    plan.Data.EditType = TYKJHEditType::yetCreateForSub;
    plan.Data.EditKind = TYKJHEditKind::yekAddRow;
    plan.Data.JHZYBH = "JH2026001";
    plan.Data.JHLXDM = "02";

    TJZZFBaseFilter base;
    // The target's class limits what is copied. The code and the context arrive, while the name
    // stays empty although the source has one.
    base.Assign(plan);  // plan -> base: base fields only
    EXPECT_EQ(base.ZJXZDM, "12");
    EXPECT_EQ(base.ZJXZMC, "");
    EXPECT_EQ(base.UIContext(), &session.Context());

    TYKJHFilter copy;
    // Between two plan filters the Data record is copied too, but the name is still left out.
    copy.Assign(plan);
    EXPECT_EQ(copy.ZJXZMC, "");
    EXPECT_EQ(copy.Data.EditType, TYKJHEditType::yetCreateForSub);
    EXPECT_EQ(copy.Data.EditKind, TYKJHEditKind::yekAddRow);
    EXPECT_EQ(copy.Data.JHZYBH, "JH2026001");
    EXPECT_EQ(copy.Data.JHLXDM, "02");

    // A base filter has no Data record to offer, so the code changes to "11" while "kept"
    // survives.
    TYKJHFilter fromBase;  // base -> plan: the record stays
    fromBase.Data.JHZYBH = "kept";
    base.ZJXZDM = "11";
    fromBase.Assign(base);
    EXPECT_EQ(fromBase.ZJXZDM, "11");
    EXPECT_EQ(fromBase.Data.JHZYBH, "kept");

    // Assigning from an unrelated filter class is silently ignored: it neither throws nor resets
    // the target, so "11" remains.
    TZJXZCondiFilter other;  // another class: nothing
    fromBase.Assign(other);
    EXPECT_EQ(fromBase.ZJXZDM, "11");
}

// Every source field is set to something other than its default, so a field that Assign leaves out
// shows up as the default in the target. Adding a field to one of these Assign methods means
// changing the expectation here.
TEST(FilterAtoms, PartialAssignRules) {
    THZJHBackFilter back;
    back.BackType = TYKJHBackType::yetYSBH;
    back.BHYY = "超控制数";
    back.BHType = TYKJHBHType::yetWTJBH;
    back.IsBrowse = true;
    back.JHZYBH = "JH1";
    // The unit and both bill keys are not carried over, so they read 0 in the copy although the
    // source holds 7, 8 and 9.
    back.OrgID = 7;
    back.BillKey = 8;
    back.BillKey2 = 9;
    THZJHBackFilter b2;
    b2.Assign(back);
    EXPECT_EQ(b2.BackType, TYKJHBackType::yetYSBH);
    EXPECT_EQ(b2.BHYY, "超控制数");
    EXPECT_EQ(b2.BHType, TYKJHBHType::yetWTJBH);
    EXPECT_TRUE(b2.IsBrowse);
    EXPECT_EQ(b2.JHZYBH, "JH1");
    EXPECT_EQ(b2.OrgID, 0);
    EXPECT_EQ(b2.BillKey, 0);
    EXPECT_EQ(b2.BillKey2, 0);

    TYKJHAuditFilter audit;
    audit.ShowUnitCol = true;
    audit.JEDWMC = "万元";
    audit.YFList = {1, 2, 3};
    TYKJHAuditFilter a2;
    a2.Assign(audit);
    EXPECT_FALSE(a2.ShowUnitCol);
    EXPECT_EQ(a2.JEDWMC, "万元");
    EXPECT_EQ(a2.YFList, (std::vector<int>{1, 2, 3}));

    TYKJHWSBFilter wsb;
    wsb.ND = 2026;
    wsb.JHXZDM = "01";
    wsb.JHLXDM = "02";
    wsb.ZJXZDM = "11";
    TYKJHWSBFilter w2;
    w2.Assign(wsb);
    EXPECT_EQ(w2.ND, 0);
    // Joining the three codes checks them at once: "01", "02" and "11" arrive, while the year
    // stays 0.
    EXPECT_EQ(w2.JHXZDM + w2.JHLXDM + w2.ZJXZDM, "010211");

    TCZDZWSBFilter c;
    c.QueryType = TWSBQueryType::wqtJY;
    c.DWBH = "ABC";
    c.ND = "2026";
    c.YF = 3;
    TCZDZWSBFilter c2;
    c2.Assign(c);
    // The source asks for wqtJY, but the copy keeps its own default query type.
    EXPECT_EQ(c2.QueryType, TWSBQueryType::wqtCZDZ);
    EXPECT_EQ(c2.DWBH, "ABC");
    EXPECT_EQ(c2.ND, "2026");
    EXPECT_EQ(c2.YF, 3);
}

TEST(FilterAtoms, FundNatureRowFilterKeepsOnlyElevenAndTwelve) {
    platform::testing::TTestSession session;
    auto& db = *session.Database();
    EnsureTable(db, "JC_ZJXZ");
    // The match is on the exact text: "11 " with a trailing blank is not trimmed, and "1" does not
    // count as a prefix.
    const std::vector<std::pair<std::string, bool>> codes = {
        {"11", true}, {"12", true}, {"13", false}, {"11 ", false}, {"1", false}, {"", false}};
    int id = 0;
    for (const auto& [code, kept] : codes)
        db.Execute("insert into JC_ZJXZ (RwID, StdCode, StdName) values (?, ?, ?)", {++id, code, "性质" + code});
    auto& provider = session.Context().GetBaseDataProvider(treasury_jobs::tbl_JC_ZJXZ);
    // Restarting at 0 makes the second loop produce the same row IDs as the inserts, so each code
    // meets its own row. Both loops must run in the same order.
    id = 0;
    for (const auto& [code, kept] : codes) {
        auto* row = provider.FindByRwID(++id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(ZJXZFilter.DoFilterZJXZ(*row), kept) << "[" << code << "]";
    }
}

class SyncProjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& db = *session.Database();
        for (const char* t : {"JC_YSXM", "JC_HZMC", "JC_HZBS", "JC_DQYSPC"}) EnsureTable(db, t);
        db.Execute("insert into jc_dqyspc (RwID, StdCode, StdName, YSND) values (1, '01', '2026批次', 2026)");
        // Row 5 links a name to KMID 77. A name whose HZBSID matches no row here ends up without a
        // KMID.
        db.Execute("insert into jc_hzbs (RwID, StdCode, StdName, KMID) values (5, '01', '标识', 77)");
    }
    // Gives one text per project, ordered by row ID, so whole tables can be compared. Fields are
    // joined with "|", and an empty one shows as two adjacent bars.
    std::vector<std::string> Projects() {
        std::vector<std::string> out;
        auto rs = session.Context().OpenRecordSet(
            "select rwid, stdcode, stdname, orgid, kmid, mcid, nd, ztyear, rwvrsn from jc_ysxm order by rwid");
        for (; !rs->Eof(); rs->Next()) {
            std::string line;
            for (int i = 0; i < rs->FieldCount(); ++i) line += (i ? "|" : "") + rs->Fields(i).AsString();
            out.push_back(line);
        }
        return out;
    }
    platform::testing::TTestSession session;
};

TEST_F(SyncProjectsTest, NumbersNewProjectsFromTheLargestCode) {
    auto& db = *session.Database();
    db.Execute("insert into jc_hzmc (RwID, StdCode, StdName, HZBSID) values (10, '01', '工资', 5)");
    // No jc_hzbs row has the ID 99. The project is still created, with its KMID empty.
    db.Execute("insert into jc_hzmc (RwID, StdCode, StdName, HZBSID) values (11, '02', '公用', 99)");
    TSyncAbsXMFilter sync(&session.Context());
    sync.Synchronize();
    EXPECT_EQ(Projects(), (std::vector<std::string>{"2|140002|工资|0|77|10|2026|2008|1",
                                                     "3|140003|公用|0||11|2026|2008|2"}));
    // A second run adds nothing; a vanished name takes its project along,
    // a unit's own project stays; a new name continues the numbering.
    db.Execute("delete from jc_hzmc where RwID = 11");
    db.Execute("insert into jc_hzmc (RwID, StdCode, StdName, HZBSID) values (12, '03', '专项', 5)");
    // This project refers to name 11, deleted just above, yet it has to survive because it belongs
    // to unit 3. Generated projects carry OrgID 0, and the one for name 11 goes.
    db.Execute("insert into jc_ysxm (RwID, StdCode, StdName, OrgID, MCID, ND, RwVrsn) values (20, 'AB0001', '单位项目', 3, 11, 2026, 9)");
    sync.Synchronize();
    // The project of name 10 keeps its row ID, code and version 1, so an unchanged project is not
    // rewritten. The new one gets 140004, not the freed 140003, and version 10 follows the stored
    // 9.
    EXPECT_EQ(Projects(), (std::vector<std::string>{"2|140002|工资|0|77|10|2026|2008|1",
                                                     "20|AB0001|单位项目|3||11|2026|0|9",
                                                     "22|140004|专项|0|77|12|2026|2008|10"}));
}

// A filter built without a context can be created, but running it is refused with an exception.
TEST_F(SyncProjectsTest, NeedsAContext) {
    TSyncAbsXMFilter sync;
    EXPECT_THROW(sync.Synchronize(), EQELException);
}

}  // namespace

}  // namespace test_filter_atoms
