// The finance ministry's procedure bills: the approval standards over the
// catalogue tree, the over-standard check of a disposal, one standard per
// approval bill, the major-category rule and the approval category.

#include <gtest/gtest.h>

#include "AssetBillTestKit.h"
#include "K8_Util_ASSERTModel_DNVBills.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"

namespace test_DNVBills {

using namespace assets_models;
using namespace assets_models::testkit;
using namespace assets_jobs;

namespace {

using platform::dtBoolean;
using platform::dtFloat;
using platform::dtGuidText;
using platform::dtInteger;
using platform::dtString;

// A bill format's tables with the fields the ministry's models address by name.
constexpr uint32_t tblDNVHead = 0x7E6C1, tblDNVRows = 0x7E6C2;
constexpr platform::TQELTableLabelData kDNVHead = {"ZT_DNVBill_H", "资产处置单", tblDNVHead, 0, 0, 0x7E6C1001, 0,
                                                   platform::tkBill, 4, 0};
// The models find these fields by name, so a renamed column would break them. CardSortID,
// ZiCCZFSID and AuditAssetTypeID each take part in a rule tested below.
constexpr platform::TQELColumnLabelData kDNVHeadColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 100, 0, 0, dtString, 0x12, {}},
    {"OrgID", "单位ID", "0", "", platform::tbl_OrgUnit, 1, 0, 11, 0, 0, 0, dtInteger, 0x11, {}},
    {"ConfirmFlag", "确认标志", "0", "", 0, 0, 0, 12, 0, 0, 0, dtBoolean, 0x11, {}},
    {"BillTag", "单据类型", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"G_id", "行GUID", "''", "", 0, 0, 0, -1, 50, 0, 0, dtGuidText, 0x11, {}},
    {"CardSortID", "资产大类", "0", "", 0, 0, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"ZiCCZFSID", "处置方式", "0", "", 0, 0, 0, 33, 0, 0, 0, dtInteger, 0x10, {}},
    {"AuditAssetTypeID", "审批资产类别", "0", "", 0, 0, 0, 34, 0, 0, 0, dtInteger, 0x10, {}},
};
constexpr platform::TQELTableLabelData kDNVRows = {"ZT_DNVBill_I", "资产处置单明细", tblDNVRows, 0, 0, 0x7E6C1003, 0,
                                                   platform::tkOther, 4, 0};
constexpr platform::TQELColumnLabelData kDNVRowColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", tblDNVHead, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"CardID", "卡片ID", "0", "", 0, 0, 0, 32, 0, 0, 0, dtInteger, 0x10, {}},
    {"RefRwID", "来源行", "0", "", 0, 0, 0, 33, 0, 0, 0, dtInteger, 0x10, {}},
    {"ZiCMC", "资产名称", "''", "", 0, 0, 0, 34, 100, 0, 0, dtString, 0x10, {}},
    {"AssetName", "卡片名称", "''", "", 0, 0, 0, 35, 100, 0, 0, dtString, 0x10, {}},
    {"NiGJZCLBID", "拟购资产类别", "0", "", 0, 0, 0, 36, 0, 0, 0, dtInteger, 0x10, {}},
    {"NiGJZCMC", "拟购资产名称", "''", "", 0, 0, 0, 37, 100, 0, 0, dtString, 0x10, {}},
    {"OrgnValue", "原值", "0", "", 0, 0, 0, 38, 0, 2, 0, dtFloat, 0x10, {}},
};
constexpr platform::TQELTableDef kDNVTables[] = {{&kDNVHead, kDNVHeadColumns}, {&kDNVRows, kDNVRowColumns}};
// A static object, so both tables are in the catalogue before the first test opens a bill.
const platform::TTableCatalogueRegistrar kDNVCatalogue(kDNVTables, 1);

// Catalogue A > B > C and a separate D; cards 甲 60000, 乙 50000, 丙 100000
// in C, 丁 30000 in D.
class DNVBillsTest : public ::testing::Test {
protected:
    explicit DNVBillsTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {
        auto& c = f.session.Context();
        // The login unit gets level 1 and trade 5, which are Standard's defaults; a standard with
        // other values is not the unit's own.
        c.ExecuteSQL("update Sys_OrgUnit set OrgLevelID = 1, DanWFLID = 5 where RwID = 1");
        // PrntCode holds the whole path down to the entry itself: C (12) has |10|11|12|. The
        // search for a standard climbs this path.
        c.ExecuteSQL("insert into JC_AssetCatalog (RwID, StdCode, StdName, PrntCode) values (10, 'A', 'A', '|10|'), "
                     "(11, 'AB', 'B', '|10|11|'), (12, 'ABC', 'C', '|10|11|12|'), (13, 'D', 'D', '|13|')");
        c.ExecuteSQL("insert into GD_AssetCard_H (RwID, BillCode, StdName, OrgID, ConfirmFlag, OrgnValue, CatalogID) "
                     "values (21, 'K21', '甲', 1, 1, 60000, 12), (22, 'K22', '乙', 1, 1, 50000, 12), "
                     "(23, 'K23', '丙', 1, 1, 100000, 12), (24, 'K24', '丁', 1, 1, 30000, 13)");
    }
    // A standard of the login unit's level and trade on a catalogue entry.
    void Standard(const char* guid, int32_t catalog, double amount, int level = 1, int trade = 5) {
        // One standard is spread over three tables joined by cf_guid: the amount with its level,
        // the catalogue entry, and the trade. The guid should therefore be new for each call.
        auto& c = f.session.Context();
        c.ExecuteSQL("insert into yvam_cfgflow (cf_guid, cf_level, cf_bstype, cf_Unitvalue) values (?, ?, 3, ?)",
                     {platform::Variant(guid), platform::Variant(level), platform::Variant(amount)});
        c.ExecuteSQL("insert into yvam_cfgflowsort (cf_guid, cfs_sort) values (?, ?)",
                     {platform::Variant(guid), platform::Variant(catalog)});
        c.ExecuteSQL("insert into yvam_cfgflowtrade (cf_guid, cff_unittrade) values (?, ?)",
                     {platform::Variant(guid), platform::Variant(trade)});
    }
    template <class T>
    std::unique_ptr<T> OpenNew(int32_t formatID = 0) {
        // The format is one member handed over by address, so a second OpenNew in a test rewrites
        // the one an earlier model was opened with. formatID carries the bill kind, which the
        // disposal model tells by the format's RwID.
        format.RwID = formatID;
        format.StdCode = "DNV";
        format.BillName = "资产处置单";
        format.ModelClassID = T::K8ClassID;
        format.ModelID = T::K8ModelID;
        format.MasterTableID = tblDNVHead;
        format.DetialTableID = tblDNVRows;
        format.TableRelation = 1;
        auto m = OpenModel<T>(&format);
        EXPECT_TRUE(m->AddBill());
        return m;
    }
    struct Row {
        int32_t card;
        const char* name;
        // A value other than 0, such as 7, marks a row taken from a source row, which the
        // over-standard check leaves out.
        int32_t ref = 0;
        int32_t planned = 0;
    };
    // Returns void because ASSERT_TRUE leaves the function with a bare return. The last row added
    // stays current, and the test of the approval category depends on that. The name goes into
    // ZiCMC and NiGJZCMC, not into AssetName.
    static void AddRows(TASSERTBusinessModel& m, std::initializer_list<Row> rows) {
        auto& d = m.GetDetailCtrlColumnSets();
        for (const Row& r : rows) {
            ASSERT_TRUE(m.InsertItem(0, -1, 1));
            d.SetIndexSilently(d.RowCount() - 1);
            d.FieldByName("CardID").SetAsInteger(r.card);
            d.FieldByName("ZiCMC").SetAsString(r.name);
            d.FieldByName("RefRwID").SetAsInteger(r.ref);
            d.FieldByName("NiGJZCLBID").SetAsInteger(r.planned);
            d.FieldByName("NiGJZCMC").SetAsString(r.name);
        }
    }
    static std::string Over(const char* category, const char* names) {
        return std::string("\r\n【") + category + "】类资产原值合计超出审批标准金额，请填写资产处置审批单！资产如下：\r\n    " +
               names;
    }

    assets_jobs::testkit::TAssetFixture f;
    TCardClient client;
    platform::TBillFormat format;
};

// Keys compare as text, so "10" stands before "9". A second item for a key is refused with false
// and the first stays: "10" keeps 2 and does not become 3.
TEST(AuditStandardList, SortedByTextFirstEntryKept) {
    TAuditStandardList list;
    auto item = [](double v) {
        auto i = std::make_unique<TAuditItem>();
        i->StandardValue = v;
        return i;
    };
    EXPECT_TRUE(list.Add("9", item(1)));
    EXPECT_TRUE(list.Add("10", item(2)));
    EXPECT_FALSE(list.Add("10", item(3)));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Key(0), "10");
    EXPECT_EQ(list.Key(1), "9");
    EXPECT_EQ(list.Find("10")->StandardValue, 2);
    EXPECT_EQ(list.Find("11"), nullptr);
}

TEST_F(DNVBillsTest, StandardsAreFoundUpTheCatalogue) {
    Standard("G-A", 10, 100000);
    Standard("G-X", 13, 5000, 2);   // another level: not the login unit's
    Standard("G-Y", 13, 6000, 1, 9);  // another trade
    auto m = OpenNew<TASSERTDNVDisposeModel>();
    m->LoadStander();
    // Three standards are stored, but G-X has level 2 and G-Y trade 9, so only G-A is loaded.
    ASSERT_EQ(m->StandardList().Count(), 1);
    EXPECT_EQ(m->StandardList().Item(0).ItemCatalogName, "A");
    EXPECT_EQ(m->StandardList().Item(0).ItemPrntCode, "|10|");
    ASSERT_NE(m->FindAuditValue(12), nullptr);
    // Entry 12 has no standard of its own; its path |10|11|12| leads up to 10. Entry 13 has none
    // that fits the unit, and 999 is not in the catalogue, so both give null.
    EXPECT_EQ(m->FindAuditValue(12)->ItemCatalogID, 10);
    EXPECT_EQ(m->FindAuditValue(13), nullptr);
    EXPECT_EQ(m->FindAuditValue(999), nullptr);
    Standard("G-B", 11, 80000);
    // Loaded again to take in G-B. The nearest standard wins: 12 now gets 11 in place of 10, while
    // 10 keeps its own.
    m->LoadStander();
    EXPECT_EQ(m->FindAuditValue(12)->ItemCatalogID, 11);
    EXPECT_EQ(m->FindAuditValue(10)->ItemCatalogID, 10);
}

struct OverCase {
    const char* name;
    std::vector<std::pair<int32_t, double>> standards;  // catalogue, amount
    std::vector<std::pair<int32_t, int32_t>> rows;      // card, source row
    const char* category;                               // nullptr: no message
    const char* names;
};

TEST_F(DNVBillsTest, OverStandardCases) {
    // 甲 and 乙 make 60000 + 50000 = 110000, over A's 100000; 丙 alone is exactly 100000 and passes.
    // With B at 80000 the same total goes to B and A is not named. A source row of 7 takes 乙 out
    // and leaves 60000, and D has no standard to exceed.
    const OverCase cases[] = {
        {"two cards over A's standard", {{10, 100000}}, {{21, 0}, {22, 0}}, "A", "甲、乙"},
        {"equal to the standard passes", {{10, 100000}}, {{23, 0}}, nullptr, ""},
        {"B overrides A", {{10, 100000}, {11, 80000}}, {{21, 0}, {22, 0}}, "B", "甲、乙"},
        {"source rows do not count", {{10, 100000}}, {{21, 0}, {22, 7}}, nullptr, ""},
        {"a card without standard", {{10, 100000}}, {{24, 0}}, nullptr, ""},
    };
    int n = 0;
    for (const OverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the standards of the case before have to go; otherwise
        // B's 80000 would still apply to the later cases.
        f.session.Context().ExecuteSQL("delete from yvam_cfgflow");
        f.session.Context().ExecuteSQL("delete from yvam_cfgflowsort");
        f.session.Context().ExecuteSQL("delete from yvam_cfgflowtrade");
        for (auto [catalog, amount] : c.standards) Standard(("G" + std::to_string(++n)).c_str(), catalog, amount);
        auto m = OpenNew<TASSERTDNVDisposeModel>();
        // The rows carry no name here, so the names in the hint come from the cards.
        for (auto [card, ref] : c.rows) AddRows(*m, {{card, "", ref}});
        if (c.category) f.session.User().ExpectHint(Over(c.category, c.names));
        // True means that a standard is exceeded and the hint was shown.
        EXPECT_EQ(m->CheckIsOverStand(), c.category != nullptr);
        // Totals start from 0 at every check.
        if (c.category) f.session.User().ExpectHint(Over(c.category, c.names));
        // With totals carried over, 丙 would reach 200000 on the second check and be reported.
        EXPECT_EQ(m->CheckIsOverStand(), c.category != nullptr);
        f.session.User().Verify();
    }
}

// Original values with cents that together reach the standard exactly are within it.
TEST_F(DNVBillsTest, CardsReachingTheStandardInCentsPass) {
    f.session.Context().ExecuteSQL("insert into GD_AssetCard_H (RwID, BillCode, StdName, OrgID, ConfirmFlag, OrgnValue, "
                                   "CatalogID) values (25, 'K25', '戊', 1, 1, 0.1, 13), (26, 'K26', '己', 1, 1, 0.2, 13)");
    // In binary floating point 0.1 + 0.2 comes out slightly above 0.3, so a plain comparison of
    // the sum would report these two cards.
    Standard("G-E", 13, 0.3);
    auto m = OpenNew<TASSERTDNVDisposeModel>();
    AddRows(*m, {{25, ""}, {26, ""}});
    EXPECT_FALSE(m->CheckIsOverStand());
    f.session.User().Verify();
}

TEST_F(DNVBillsTest, BillKindsWithoutTheCheck) {
    Standard("G-A", 10, 100000);
    // The same cards and standard give a message in the first over-standard case; here the
    // format's RwID alone switches the check off.
    for (int32_t kind : {DisposeKindNoCheck1, DisposeKindNoCheck2}) {
        auto m = OpenNew<TASSERTDNVDisposeModel>(kind);
        AddRows(*m, {{21, "甲"}, {22, "乙"}});
        EXPECT_FALSE(m->CheckIsOverStand());
    }
}

// A row whose card cannot be read is named and skipped; the check goes on.
TEST_F(DNVBillsTest, MissingCardIsNamedAndSkipped) {
    Standard("G-A", 10, 100000);
    auto m = OpenNew<TASSERTDNVDisposeModel>();
    AddRows(*m, {{21, "甲"}, {999, "无卡"}, {22, "乙"}});
    // The check goes through all the rows, and the row that was current before must be current
    // again afterwards.
    m->GetDetailCtrlColumnSets().SetIndexSilently(1);
    m->BillDataObj().DetailItem(1).FieldByName("AssetName").SetAsString("无卡");
    // The line about the unreadable card follows the category's text in the same hint. 甲 and 乙
    // still add up to 110000, so the result stays true.
    f.session.User().ExpectHint(Over("A", "甲、乙") + "\r\n    资产[无卡]的卡片无法读取，未参与检查。");
    EXPECT_TRUE(m->CheckIsOverStand());
    EXPECT_EQ(m->GetDetailCtrlColumnSets().CurrentIndex(), 1);
    f.session.User().Verify();
}

TEST_F(DNVBillsTest, OneStandardPerApprovalBill) {
    Standard("G-C", 12, 100000);
    Standard("G-D", 13, 100000);
    auto m = OpenNew<TASSERTDNVDipAuditModel>();
    // 甲 finds G-C and 丁 finds G-D; the rule compares the amounts, not which standard was found.
    AddRows(*m, {{21, "甲"}, {24, "丁"}});
    // Different standard rows with the same amount pass.
    EXPECT_TRUE(m->CheckIsSingleStand());
    f.session.Context().ExecuteSQL("update yvam_cfgflow set cf_Unitvalue = 20000 where cf_guid = 'G-D'");
    AddRows(*m, {{22, "乙"}});
    // 甲 has 100000 and 丁 now 20000. The hint names this first differing pair; 乙 agrees with 甲 and
    // is not mentioned.
    f.session.User().ExpectHint(std::string(MsgManyStandards) + "\r\n    资产[甲]与资产[丁]标准不一致！");
    EXPECT_FALSE(m->CheckIsSingleStand());
    f.session.User().Verify();
}

TEST_F(DNVBillsTest, PurchaseApprovalUsesThePlannedCategory) {
    Standard("G-A", 10, 100000);
    Standard("G-D", 13, 30000);
    auto m = OpenNew<TASSERTPurDNVAuditModel>();
    // CardID is 0 in both rows, so the standard follows NiGJZCLBID: 12 climbs to A's 100000 and 13
    // has its own 30000.
    AddRows(*m, {{0, "车", 0, 12}, {0, "房", 0, 13}});
    f.session.User().ExpectHint(std::string(MsgManyStandards) + "\r\n    资产[车]与资产[房]标准不一致！");
    EXPECT_FALSE(m->CheckIsSingleStand());
    m->GetDetailCtrlColumnSets().SetIndexSilently(1);
    EXPECT_TRUE(m->PutAuditAssetTypeID());
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("AuditAssetTypeID").AsInteger(), 13);
    f.session.User().Verify();
}

// The approval category comes from the current row's card; a card that
// cannot be read refuses the save and the bill is kept.
TEST_F(DNVBillsTest, ApprovalCategoryFromTheCard) {
    auto m = OpenNew<TASSERTDNVUseAuditModel>();
    AddRows(*m, {{24, "丁"}});
    EXPECT_TRUE(m->PutAuditAssetTypeID());
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("AuditAssetTypeID").AsInteger(), 13);
    AddRows(*m, {{999, "无卡"}});
    f.session.User().ExpectHint(MsgNoStandardAmount);
    EXPECT_FALSE(m->PutAuditAssetTypeID());
    // The category of the earlier row, 13, is not left in the head: on failure it is 0 again.
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("AuditAssetTypeID").AsInteger(), 0);
    EXPECT_NE(m->GetState(), platform::bmsIdle);
    EXPECT_EQ(m->GetBillDetailCount(), 2);
    f.session.User().Verify();
}

// The major category: 1585 and 13 lift the rule; outside the ministry's
// edition a category of 0 restricts cards to bill tag 0.
TEST_F(DNVBillsTest, MajorCategoryRule) {
    struct Case {
        int32_t sort;
        const char* cards;
        const char* bills;
    };
    const Case cases[] = {
        {1585, "", ""},
        {13, "", ""},
        {7, " and BillTag = 7", " and CardSortID = 7"},
        {0, " and BillTag = 0", " and CardSortID = 0"},
    };
    auto m = OpenNew<TASSERTDNVUseModel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort);
        m->GetMasterCtrlColumnSets().FieldByName("CardSortID").SetAsInteger(c.sort);
        // Cleared before each case, so that a lifted rule must leave the text empty and can't
        // inherit the former case's.
        m->CardFilter().Data.CondSQL.clear();
        m->BillsFilter().Data.CondSQL.clear();
        // The two calls cover cards and bills in turn: the category is compared with BillTag on
        // cards and with CardSortID on bills.
        m->CheckCardSort(true);
        m->CheckCardSort(false);
        EXPECT_EQ(m->CardFilter().Data.CondSQL, c.cards);
        EXPECT_EQ(m->BillsFilter().Data.CondSQL, c.bills);
    }
    // Only confirmed cards of the category, none already on the bill.
    m->GetMasterCtrlColumnSets().FieldByName("CardSortID").SetAsInteger(7);
    AddRows(*m, {{21, "甲"}});
    m->ASSERTsSelectting();
    EXPECT_EQ(m->CardFilter().Data.CondSQL, " and (not (RwID in (21))) and BillTag = 7 and ConfirmFlag = 1 ");
}

class KvdDNVBillsTest : public DNVBillsTest {
protected:
    KvdDNVBillsTest() : DNVBillsTest({{"AppVer_ZCGL_KVD", "1"}}) {}
};

TEST_F(KvdDNVBillsTest, NoCategoryStopsTheSelection) {
    auto m = OpenNew<TASSERTDNVUseModel>();
    // A new bill has CardSortID 0. In this edition that ends in an exception, where the plain
    // edition goes on with BillTag = 0. FAIL returns from the test and throws nothing, so the
    // handler can't swallow it.
    try {
        m->CheckCardSort(true);
        FAIL() << "no message";
    } catch (const platform::EQELException& e) {
        EXPECT_STREQ(e.what(), MsgChooseCardSort);
    }
    // The disposal applies the rule only while the procedure applies; a
    // disposal method of 50589 lifts it.
    auto d = OpenNew<TASSERTDNVDisposeModel>();
    EXPECT_TRUE(d->MustExecAudit());
    // CardSortID is still 0 here; with this method the call neither throws nor adds a condition.
    d->GetMasterCtrlColumnSets().FieldByName("ZiCCZFSID").SetAsInteger(DisposeWayFree);
    d->CheckCardSort(true);
    EXPECT_EQ(d->CardFilter().Data.CondSQL, "");
}

// A confirmed disposal is filed for approval in the ministry's edition.
TEST_F(KvdDNVBillsTest, ConfirmedDisposalIsFiled) {
    struct TAuditSink : platform::TQELFilterParticipant {
        std::vector<TK8AuditDataPackageData> sent;
        std::vector<int> modes;
        TAuditSink() { RegisterObjFilter(); }
        // The sink lives on the stack and must leave the list of participants before it is gone.
        ~TAuditSink() override { UnregisterObjFilter(); }
        void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TAuditSink::On); }
        void On(platform::TQELFilterEvent& e, TAuditProcFilter& msg) {
            // Copied, because the message belongs to the sender and the checks run after it has
            // returned.
            sent.push_back(msg.AuditData);
            modes.push_back(msg.ProcMode);
            e.Handled = true;
        }
    } sink;
    auto m = OpenNew<TASSERTDNVDisposeModel>();
    m->GetMasterCtrlColumnSets().FieldByName("BillTag").SetAsInteger(1871);
    // Called directly, so the filing is tested without going through a confirmation. The sink is
    // already registered by then; BillTag 1871 comes out as BillType.
    m->AfterBillVlidtd();
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_TRUE(sink.sent[0].IsFiling);
    EXPECT_EQ(sink.sent[0].BillType, 1871);
    EXPECT_EQ(sink.sent[0].BillGUIDs.size(), 1u);
    EXPECT_EQ(sink.modes[0], 0);
}

}  // namespace

}  // namespace test_DNVBills
