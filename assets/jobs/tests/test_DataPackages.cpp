// The asset data packages: persistence of every kind (the approval files'
// layout), the stored versions of the card package, the card condition and
// its counting, the class answers, the balance tables and the card index.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

#include "K8_Job_ASSERT.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "PackageTestKit.h"
#include "platform/testing/recordlayout.h"

namespace test_DataPackages {

using namespace assets_jobs;
using namespace assets_jobs::testkit;

namespace {

using platform::testing::ServiceRecordLayoutOf;
using platform::testing::TRecordLayout;

// The card package as stored with an older structure version.
class TAssertAtVersion : public TK8AssertDataPackage {
public:
    explicit TAssertAtVersion(int32_t version) : version_(version) {}
    int32_t ClassVersion() const override { return version_; }

private:
    int32_t version_;
};

// A card item of a class the reader does not know (not registered).
class TUnknownCard : public platform::TQELCollectionItem {
public:
    K8_CLASS(TUnknownCard, 0x7E41FFF0);
};

void FillCardPackage(TK8AssertDataPackage& p) {
    p.Data = {"2026-01-01", "2026-12-31", "01", "02", "03", "04", "176", true, true};
    p.Data1.BillCode = "ZC001";
    p.Data1.RwIDs = "1,2";
    p.Data1.Text3 = "三";
    p.SetMode(2);
    AddHead(p.Items, 1, "B1");
    p.CardLabel.Clear();
    p.CardDetailLabel.SetLabel(&TableLabelByID(tbl_TestItem));
    p.IncludeList.AddItem(10, 1);
    p.ExcludeList.AddItem(11, 2);
    p.BaseDataLists.Add().TableID = 0x11401;
    p.OnlySelfAndSub = true;
    p.Orgs.AddOrg(5, "本单位", "001", FixedGUID(5));
    p.Flag181 = true;
}

std::unique_ptr<TK8AuditDataPackage> FilledAuditPackage() {
    auto p = std::make_unique<TK8AuditDataPackage>();
    p->Data.ProcMode = tpuOnLineSubmit;
    p->Data.BillType = 176;
    p->Data.BillGUIDs = {FixedGUID(1), FixedGUID(2)};
    p->Data.IsFiling = true;
    p->GetIsTakeOrgBack(true);
    p->SetSourOrgCacheItem(&AddOrgRow(p->Items, 5, "001", "本单位"));
    p->Items.Clear();
    auto& item = p->Items.Add<TK8AuditDataItem>();
    item.KindValue = {2, 9};
    TK8CacheItem& head = AddRow(item.AuditRows, tbl_GD_BillAudit_H);
    head.FieldByName("Ident").SetAsString("A1");
    AddRow(head, tbl_GD_BillAudit_I).FieldByName("MstrIdent").SetAsString("A1");
    AddDetail(AddHead(item.BillRows, 1, "B1"), 11, 1, "明细");
    p->Add<platform::TBillDsgnPackage>().Data.BillIdentifier = 176;
    return p;
}

platform::IQELRecordSet CountAnswer(int32_t count) {
    auto rs = platform::TQELRecordSet::Create();
    rs->AddField("cnt", platform::dtInteger);
    rs->AppendRow(std::vector<platform::Variant>{platform::Variant(count)});
    return rs;
}

}  // namespace

// ---- persistence --------------------------------------------------------------------------

TEST(AssetDataPackages, EveryKindPersistsAndReadsBack) {
    const std::pair<const char*, std::function<std::unique_ptr<platform::TQELBase>()>> cases[] = {
        {"TK8AssertDataPackage",
         [] {
             auto p = std::make_unique<TK8AssertDataPackage>();
             FillCardPackage(*p);
             return p;
         }},
        {"TK8AuditDataPackage", [] { return FilledAuditPackage(); }},
        {"TK8AuditParamPacking",
         [] {
             auto p = std::make_unique<TK8AuditParamPacking>();
             p->ParamInt = 3;
             AddCode(p->FlowSortRows, 0x7E402, 1, "01", "类别");
             AddCode(p->FlowTradeRows, 0x7E403, 2, "02", "业务");
             AddCode(p->FlowRows, 0x7E404, 3, "03", "流程");
             return p;
         }},
        {"TK8FileDataPackage",
         [] {
             auto p = std::make_unique<TK8FileDataPackage>();
             p->Data = {1, "a.YVD", 2, "说明"};
             p->Items.Add(std::make_unique<platform::TOrgInfo>());
             return p;
         }},
        {"TTableDataPackage",
         [] {
             auto p = std::make_unique<TTableDataPackage>();
             p->TableMode = 2;
             AddHead(p->AddTableItem(TableLabelByID(tbl_TestHead)).Rows, 1, "B1");
             p->AddTableItem(TableLabelByID(tbl_TestItem));
             p->Orgs.AddOrg(5, "本单位", "001");
             return p;
         }},
        {"TAutoTaskDataPackage", [] { return std::make_unique<TAutoTaskDataPackage>(); }},
        {"TK8AssetConfirmDpk",
         [] {
             auto p = std::make_unique<TK8AssetConfirmDpk>();
             p->Data.ModelID = 176;
             p->Data.BillIDs = {1, 2, 3};
             p->Data.UserName = "admin";
             return p;
         }},
        {"TK8AssertDataList",
         [] {
             auto p = std::make_unique<TK8AssertDataList>();
             p->Data = {1, 2, "列表"};
             return p;
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        const auto original = make();
        const platform::TQELBlob blob = SaveObjectToBlob(*original);
        const auto back = LoadObjectFromBlob(blob);  // created by its class identifier
        ASSERT_NE(back, nullptr);
        const auto& backRef = *back;
        const auto& originalRef = *original;
        EXPECT_EQ(typeid(backRef), typeid(originalRef));
        EXPECT_EQ(SaveObjectToBlob(*back), blob);
    }
}

TEST(AssetDataPackages, ApprovalPackageTravelsAsHexTextOfItsPersistedForm) {
    const auto original = FilledAuditPackage();
    const std::string hex = SaveObjectToHexStr(*original);
    EXPECT_TRUE(std::all_of(hex.begin(), hex.end(),
                            [](char c) { return std::isxdigit(uint8_t(c)) && !std::islower(uint8_t(c)); }));
    TK8AuditDataPackage back;
    LoadObjectFromHexStr(hex, back);
    EXPECT_TRUE(RecordEquals(back.Data, original->Data));
    EXPECT_TRUE(back.SetIsTakeOrgBack());
    EXPECT_EQ(platform::OrgInfoOfRow(back.SourOrgCacheItem()).OrgCode, "001");
    ASSERT_EQ(back.AuditItems().size(), 1u);
    const TK8AuditDataItem& item = *back.AuditItems()[0];
    EXPECT_EQ(item.KindValue.ItemKind, 2);
    EXPECT_EQ(item.KindValue.ItemValue, 9);
    ASSERT_EQ(item.AuditRows.Count(), 1);
    EXPECT_EQ(item.AuditRows.ItemAs<TK8CacheItem>(0).Count(), 1);  // the head holds its body row
    EXPECT_EQ(item.BillRows.ItemAs<TK8CacheItem>(0).Count(), 1);
    EXPECT_EQ(back.Count(), 1);  // the bill package among its item packages
}

struct VersionCase {
    int32_t version;
    bool data1, labels, lists, baseData, orgs;
};

TEST(AssetDataPackages, CardPackageReadsBackAtEveryStoredVersion) {
    // clang-format off
    const VersionCase cases[] = {
        {1, false, false, false, false, false}, {2, true, false, false, false, false},
        {3, true, false, false, false, false},  {4, true, true, false, false, false},
        {5, true, true, true, false, false},    {6, true, true, true, true, false},
        {7, true, true, true, true, true},
    };
    // clang-format on
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.version);
        TAssertAtVersion stored(c.version);
        FillCardPackage(stored);
        TK8AssertDataPackage back;
        LoadObjectFromBlob(SaveObjectToBlob(stored), back);
        EXPECT_EQ(back.StructVersion(), c.version);
        EXPECT_TRUE(RecordEquals(back.Data, stored.Data));
        EXPECT_EQ(back.Items.Count(), 1);  // the cards travel at every version
        // Fields of newer versions keep the defaults of a new package.
        EXPECT_EQ(back.Data1.BillCode, c.data1 ? "ZC001" : "");
        EXPECT_EQ(back.CardLabel.TableID(), c.labels ? 0u : tbl_GD_AssetCard_H);
        EXPECT_EQ(back.CardDetailLabel.TableID(), c.labels ? tbl_TestItem : tbl_GD_AssetCard_I);
        EXPECT_EQ(back.IncludeList.Count(), c.lists ? 1 : 0);
        EXPECT_EQ(back.ExcludeList.Count(), c.lists ? 1 : 0);
        EXPECT_EQ(back.BaseDataLists.Count(), c.baseData ? 1 : 0);
        EXPECT_EQ(back.OnlySelfAndSub, c.baseData);
        EXPECT_EQ(back.Orgs.Count(), c.orgs ? 1 : 0);
        EXPECT_EQ(back.Flag181, c.orgs);
        // Up to version 3 a card package reports up.
        EXPECT_EQ(back.GetMode(), c.version > 3 ? 2 : 1);
    }
}

TEST(AssetDataPackages, UnreadableCardsLeaveTheRestOfThePackageReadable) {
    TK8AssertDataPackage stored;
    FillCardPackage(stored);
    stored.Items.Add(std::make_unique<TUnknownCard>());
    TK8AssertDataPackage back;
    LoadObjectFromBlob(SaveObjectToBlob(stored), back);
    EXPECT_EQ(back.IncludeList.Count(), 1);
    EXPECT_EQ(back.Orgs.Count(), 1);
    EXPECT_TRUE(back.Flag181);
}

TEST(AssetDataPackages, RecordsKeepTheApprovalSidesLayout) {
    struct Case {
        const char* name;
        TRecordLayout layout;
        uint32_t size;
        std::vector<std::pair<const char*, uint32_t>> offsets;
    };
    // clang-format off
    const Case cases[] = {
        {"TK8AssertDataPackageData", ServiceRecordLayoutOf<TK8AssertDataPackageData>(), 32,
         {{"BillDateTo", 4}, {"BillTag", 24}, {"IgnoreBlob", 28}, {"DealCatalog", 29}}},
        {"TK8AssertDataPackageData1", ServiceRecordLayoutOf<TK8AssertDataPackageData1>(), 24,
         {{"RwIDs", 4}, {"Reserved", 8}, {"Text3", 16}, {"Text4", 20}}},
        {"TK8ReadFileData", ServiceRecordLayoutOf<TK8ReadFileData>(), 16, {{"Text1", 4}, {"Int2", 8}, {"Text2", 12}}},
        {"TK8AssertDataListData", ServiceRecordLayoutOf<TK8AssertDataListData>(), 12, {{"Text1", 8}}},
        {"TTaskInfo", ServiceRecordLayoutOf<TTaskInfo>(), 52, {{"TaskText", 16}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.layout.Size, c.size);
        for (const auto& [field, offset] : c.offsets) EXPECT_EQ(c.layout.OffsetOf(field), offset) << field;
    }
}

// ---- class answers ------------------------------------------------------------------------

TEST(AssetDataPackages, AnswerTheEnginesQuestions) {
    struct Case {
        std::unique_ptr<platform::TQELDataPackage> package;
        platform::ClassID id;
        std::array<const char*, 3> captions;
        double visibility;
        int32_t mode;
        platform::ClassID frame;
        bool sameAsSibling;
    };
    // clang-format off
    Case cases[] = {
        {std::make_unique<TK8AssertDataPackage>(), 0x12610011, {"固定资产", "资产卡片", "资产卡片信息"}, -1.0, 3, 0x12630057, true},
        {std::make_unique<TK8AuditDataPackage>(), 0x12610015, {"单据审批", "单据审批数据包", "对参与审批流程的数据包的定义"}, 1023.0, 3, 0, false},
        {std::make_unique<TK8AuditParamPacking>(), 0x12610014, {"审批流程", "审批参数", "可以获取或者发布审批参数"}, 1025.0, 2, 0, false},
        {std::make_unique<TK8FileDataPackage>(), 0x12610017, {"读取包文件", "读取文件数据包", "读取多个文件的定义"}, 1023.0, 3, 0, false},
        {std::make_unique<TTableDataPackage>(), 0x12610018, {"表数据协同", "余额表数据包", "对余额表数据包的定义"}, 1025.0, 1, 0x12630061, true},
        {std::make_unique<TAutoTaskDataPackage>(), 0x12610021, {"", "", ""}, -1.0, 3, 0, false},
        {std::make_unique<TK8AssetConfirmDpk>(), 0x12610013, {"", "", ""}, 1023.0, 3, 0, false},
    };
    // clang-format on
    for (Case& c : cases) {
        platform::TQELDataPackage& p = *c.package;
        SCOPED_TRACE(p.ClassName());
        EXPECT_EQ(p.DefineClassID(), c.id);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p.GetAttribuilt(k), c.captions[size_t(k)]);
        EXPECT_EQ(p.GetVisibility(), c.visibility);
        EXPECT_EQ(p.GetDefaultMode(), c.mode);
        EXPECT_EQ(p.GetMode(), c.mode);
        EXPECT_EQ(p.GetFrameID().ID, c.frame);
        const auto sibling = p.NewInstance();
        EXPECT_EQ(p.IsSame(dynamic_cast<platform::TQELDataPackage&>(*sibling)), c.sameAsSibling);
    }
    TK8AssertDataPackage card;
    EXPECT_EQ(card.GetOpePowers(), 4);
    EXPECT_FALSE(card.GetIgoreStages());
    EXPECT_FALSE(TTableDataPackage().MustUpdateOrg());
    // The approval, parameter and file packages take any item; the others packages only.
    EXPECT_TRUE(TK8AuditDataPackage().ValidateItem(platform::TOrgInfo()));
    EXPECT_FALSE(TTableDataPackage().ValidateItem(platform::TOrgInfo()));
}

TEST(AssetDataPackages, CardPackagesAreTheSameByConditionAndIgnoreBlob) {
    TK8AssertDataPackage a, b;
    FillCardPackage(a);
    FillCardPackage(b);
    b.Data.DealCatalog = !a.Data.DealCatalog;
    b.Data1.BillCode = "other";
    EXPECT_TRUE(a.IsSame(b));
    b.Data.IgnoreBlob = !a.Data.IgnoreBlob;
    EXPECT_FALSE(a.IsSame(b));
    EXPECT_FALSE(a.IsSame(TTableDataPackage()));
}

TEST(AssetDataPackages, DataCountsAndClearing) {
    TK8AuditParamPacking param;
    AddCode(param.FlowSortRows, 0x7E402, 1, "01", "a");
    AddCode(param.FlowRows, 0x7E404, 2, "02", "b");
    AddCode(param.FlowRows, 0x7E404, 3, "03", "c");
    EXPECT_EQ(param.GetDataCount(), 3);
    param.ClearData();
    EXPECT_EQ(param.GetDataCount(), 0);

    TTableDataPackage table;
    AddHead(table.AddTableItem(TableLabelByID(tbl_TestHead)).Rows, 1, "B1");
    table.Orgs.AddOrg(1, "a", "001");
    table.ClearData();
    EXPECT_TRUE(table.TbidExists(tbl_TestHead));  // the tables stay
    EXPECT_EQ(table.Tables.GetTableData(0).Rows.Count(), 0);
    EXPECT_EQ(table.Orgs.Count(), 0);
}

// ---- the approval package -------------------------------------------------------------------

TEST(AssetDataPackages, TakeOrgBackFlagIsStoredByGetAndAnsweredBySet) {
    TK8AuditDataPackage p;
    p.GetIsTakeOrgBack(true);
    EXPECT_EQ(p.Data.IsTakeOrgBack, 1);
    EXPECT_TRUE(p.SetIsTakeOrgBack());
    p.GetIsTakeOrgBack(false);
    EXPECT_FALSE(p.SetIsTakeOrgBack());
}

TEST(AssetDataPackages, ApprovalPackageWithValuesBringsItsDataCollectionPackage) {
    platform::TK8DataPackage root;
    TK8AuditDataPackage& p = TK8AuditDataPackage::CreateWithValues(root, {{"Mode", "1"}});
    ASSERT_EQ(root.Count(), 2);
    EXPECT_EQ(root.ItemPackage(0), &p);
    auto* dcst = dynamic_cast<platform::TK8DCstDataPackage*>(root.ItemPackage(1));
    ASSERT_NE(dcst, nullptr);
    EXPECT_EQ(dcst->CustomValue("Mode"), "1");
    EXPECT_EQ(p.CustomValue("Mode"), "1");
    // Its item collection is there to be filled.
    p.Items.Add<TK8AuditDataItem>();
    EXPECT_EQ(p.GetDataCount(), 1);
}

TEST(AssetDataPackages, AssignCopiesItemsRecordAndBase) {
    const auto source = FilledAuditPackage();
    TK8AuditDataPackage copy;
    copy.Assign(*source);
    EXPECT_TRUE(RecordEquals(copy.Data, source->Data));
    EXPECT_EQ(copy.AuditItems().size(), 1u);
    EXPECT_EQ(platform::OrgInfoOfRow(copy.SourOrgCacheItem()).OrgCode, "001");
    // The copy owns its own rows.
    source->Items.Clear();
    EXPECT_EQ(copy.AuditItems()[0]->AuditRows.Count(), 1);
}

// ---- balance tables -----------------------------------------------------------------------

TEST(AssetDataPackages, RemovingATableKeepsTheOthersInOrder) {
    TTableDataPackage p;
    const uint32_t ids[] = {tbl_TestHead, tbl_TestItem, 0x7E402};
    for (uint32_t id : ids) p.AddTableItem(TableLabelByID(id));
    p.ClearModified();
    auto removed = p.RemoveItemByTbID(tbl_TestHead);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->TableID(), tbl_TestHead);
    EXPECT_EQ(removed->Collection(), nullptr);  // taken out, not freed
    EXPECT_TRUE(p.IsModified());
    ASSERT_EQ(p.Tables.Count(), 2);
    EXPECT_EQ(p.Tables.GetTableData(0).TableID(), tbl_TestItem);
    EXPECT_EQ(p.Tables.GetTableData(1).TableID(), 0x7E402u);
    EXPECT_FALSE(p.TbidExists(tbl_TestHead));
    p.ClearModified();
    EXPECT_EQ(p.RemoveItemByTbID(0x7E4FF), nullptr);
    EXPECT_FALSE(p.IsModified());
}

TEST(AssetDataPackages, ATableIsInAPackageAtMostOnce) {
    TTableDataPackage p;
    TQELCollection rows;
    AddHead(rows, 1, "B1");
    TTableWithData& table = p.AddTableItem(TableLabelByID(tbl_TestHead), &rows);
    EXPECT_EQ(table.Rows.Count(), 1);
    EXPECT_NE(&table.Rows.ItemAs<TK8CacheItem>(0), &rows.ItemAs<TK8CacheItem>(0));  // a copy of the rows
    EXPECT_THROW(p.AddTableItem(TableLabelByID(tbl_TestHead)), platform::EQELException);
    EXPECT_THROW(p.Tables.AddTableItem(platform::TQELTableLabelCopy(), nullptr), platform::EQELException);
    EXPECT_EQ(p.Tables.Count(), 1);
}

TEST(AssetDataPackages, TableAssignCopiesModeTablesAndOrganisations) {
    TTableDataPackage source;
    source.TableMode = 4;
    AddHead(source.AddTableItem(TableLabelByID(tbl_TestHead)).Rows, 1, "B1");
    source.Orgs.AddOrg(1, "a", "001");
    TTableDataPackage copy;
    copy.Assign(source);
    EXPECT_EQ(copy.TableMode, 4);
    ASSERT_EQ(copy.Tables.Count(), 1);
    EXPECT_EQ(copy.Tables.GetTableData(0).Rows.Count(), 1);
    EXPECT_EQ(copy.Orgs.Count(), 1);
}

// ---- the card condition -----------------------------------------------------------------

TEST(AssetCardPackage, ConditionWithEveryTermEmpty) {
    TK8AssertDataPackage p;
    EXPECT_EQ(p.BuildConditionSQL(), " where 1 = 1  and ConfirmFlag = 1");
}

TEST(AssetCardPackage, ConditionTermsInOrderWithQuotedTexts) {
    TK8AssertDataPackage p;
    FillCardPackage(p);
    p.Data1.RwIDs = "1,2, 3";
    p.Data1.BillCode = "ZC'01";
    p.AssignSourOrgCacheItem(&AddOrgRow(p.Items, 5, "001", "本单位"));
    EXPECT_EQ(p.BuildConditionSQL(),
              " where 1 = 1  and ConfirmFlag = 1 and BillDate >= '2026-01-01' and BillDate <= '2026-12-31'"
              " and PlaceCode like '01%' and TypeCode like '02%' and BMCode like '03%' and CatalogCode like '04%'"
              " and BillTag = '176' and RwID in (1,2, 3) and BillCode = 'ZC''01' and OrgCode like '001%'");
    p.OnlySelfAndSub = false;
    EXPECT_EQ(p.BuildConditionSQL().find("OrgCode"), std::string::npos);
}

TEST(AssetCardPackage, RowIdentifierListMustBeIntegers) {
    TK8AssertDataPackage p;
    for (const char* bad : {"1) or (1=1", "1;drop table x", ",", "a", "$1", "$FF", "0x2", "1 2", "-1", "1,,2", "1,"}) {
        p.Data1.RwIDs = bad;
        EXPECT_THROW(p.BuildConditionSQL(), platform::EQELException) << bad;
    }
}

TEST(AssetCardPackage, IdentifierListCondition) {
    TK8AssertDataPackage p;
    EXPECT_EQ(p.BuildUtilDataListToSQL(0, 1000, true), " 1=1 ");
    p.IncludeList.AddItem(1, 3);
    p.IncludeList.AddItem(2, 4);
    p.IncludeList.AddItem(5, 6);
    EXPECT_EQ(p.BuildUtilDataListToSQL(0, 2, true), " (  (RwID = 1 and RwVrsn = 3) or  (RwID = 2 and RwVrsn = 4)) ");
    EXPECT_EQ(p.BuildUtilDataListToSQL(1, 5, false), " (  (RwID = 2) or  (RwID = 5)) ");
    EXPECT_EQ(p.BuildUtilDataListToSQL(3, 5, false), " 1=1 ");
}

TEST(AssetCardPackage, CountsCardsInBlocksOfAThousand) {
    TK8AssertDataPackage p;
    EXPECT_EQ(p.GetCountOfUnPackCard(), 0);  // no identifiers: nothing to count
    for (int id = 1; id <= 2500; ++id) p.IncludeList.AddItem(id, 1);
    std::vector<size_t> blocks;
    std::multiset<int> seen;
    p.SetRecordSetOpener([&](const std::string& sql) {
        EXPECT_EQ(sql.rfind("select count(*) from GD_AssetCard_H  where 1 = 1  and ConfirmFlag = 1 and  ( ", 0), 0u);
        const std::regex term(R"(\(RwID = (\d+) and RwVrsn = 1\))");
        size_t n = 0;
        for (auto it = std::sregex_iterator(sql.begin(), sql.end(), term); it != std::sregex_iterator(); ++it, ++n)
            seen.insert(std::stoi((*it)[1]));
        blocks.push_back(n);
        return CountAnswer(int32_t(n) - 1);
    });
    EXPECT_EQ(p.GetCountOfUnPackCard(), 2497);
    EXPECT_EQ(blocks, (std::vector<size_t>{1000, 1000, 500}));
    ASSERT_EQ(seen.size(), 2500u);
    for (int id = 1; id <= 2500; ++id) EXPECT_EQ(seen.count(id), 1u);
}

TEST(AssetCardPackage, HintsAtCardsNotYetReportedOrDownloaded) {
    TK8AssertDataPackage p;
    p.IncludeList.AddItem(1, 1);
    EXPECT_EQ(p.HintMessage(), "");  // no record-set opener
    p.SetRecordSetOpener([](const std::string&) { return CountAnswer(3); });
    EXPECT_EQ(p.HintMessage(), "");  // not in the handled state
    p.ResteStage(1);
    p.SetStageState(2);
    p.SetMode(1);
    EXPECT_EQ(p.HintMessage(), "存在[3]条资产未上报！");
    p.SetMode(2);
    EXPECT_EQ(p.HintMessage(), "存在[3]条资产未下载！");
    p.SetMode(3);
    EXPECT_EQ(p.HintMessage(), "");
    p.SetMode(1);
    p.SetRecordSetOpener([](const std::string&) { return CountAnswer(0); });
    EXPECT_EQ(p.HintMessage(), "");
}

TEST(AssetCardPackage, CopyDataTakesAWindowOfTheSourcesCards) {
    TK8AssertDataPackage source, target;
    for (int id = 1; id <= 5; ++id) AddHead(source.Items, id, "B" + std::to_string(id));
    AddHead(target.Items, 9, "old");
    try {
        target.CopyData(nullptr, 0, 1);
        FAIL() << "no source";
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(e.Message(), "CopyData(Sour) 对象不存在。");
    }
    TTableDataPackage other;
    target.CopyData(&other, 0, 1);
    EXPECT_EQ(target.Items.Count(), 1);  // another class: nothing happens
    target.CopyData(&source, 1, 3);
    ASSERT_EQ(target.Items.Count(), 3);
    EXPECT_EQ(target.Items.ItemAs<TK8CacheItem>(0).FieldByName("BillCode").AsString(), "B2");
    EXPECT_EQ(target.Items.ItemAs<TK8CacheItem>(2).FieldByName("BillCode").AsString(), "B4");
    target.CopyData(&target, 1, 10);  // from itself
    EXPECT_EQ(target.Items.Count(), 2);
}

TEST(AssetCardPackage, OrganisationsAreAddedOnceByGUID) {
    TK8AssertDataPackage p;
    p.Orgs.AddOrg(1, "一", "001", FixedGUID(1));
    p.Orgs.AddOrg(2, "二", "002", FixedGUID(2));
    platform::TOrgUnitList list;
    list.AddOrg(1, "一", "001", FixedGUID(1));
    p.GetOrgListFromData(nullptr, list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1].Data.OrgCode, "002");
}

TEST(AssetCardPackage, IndexKeysOfIdentifierAndVersionDoNotCollide) {
    TUtilDataList list;
    list.AddItem(1, 23);
    list.AddItem(12, 3);
    list.CreateIndex(false);
    const int a = list.Find(TUtilDataList::IndexKey(1, 23));
    const int b = list.Find(TUtilDataList::IndexKey(12, 3));
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(list.Find("123"), -1);
    list.CreateIndex(true);
    EXPECT_GE(list.Find("12"), 0);
    EXPECT_EQ(list.Find(TUtilDataList::IndexKey(12, 3)), -1);
    list.FreeIndex();
    EXPECT_EQ(list.Find("12"), -1);
}

}  // namespace test_DataPackages
