// Data packages: the package base (stages, mode, structure version, units,
// record-set opener), table-label copies, organisation lists and the
// engine's package kinds. Table IDs 0x7E3xx and class IDs 0x7E31xxxx belong
// to these tests.

#include <gtest/gtest.h>

#include "platform/datapack/datapack.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/testing/headdetail.h"

namespace test_datapack {

using namespace platform;

namespace {

// The test kit's head and detail tables: DP_Head (0x7E300) and DP_Item (0x7E301).
const platform::testing::THeadDetailTables kTables("DP", 0x7E300, 0x7E310001);
// Registration happens while the program starts, so TableLabelByID finds the tables before a test
// runs. kTables has to stand above this line, since objects of one file are initialised in the
// order of their definition.
const TTableCatalogueRegistrar kCatalogue(kTables.Defs(), 1);

// A package of two structure versions: Extra is stored from version 2.
struct TProbeData {
    int32_t Number = 0;
    std::string Text;
};
K8_RECORD(TProbeData, Number, Text);
K8_RECORDS_DEFINE(TProbeData);

// Pairs the inherited record fields Number and Text with one field of its own, Extra. The default
// mode of 3 differs from the 2 that tests set, so an unset mode can be told from a set one.
class TProbePackage : public TQELRecordObj<TK8ValuesDataPackage, TProbeData> {
public:
    K8_CLASS_VERSION(TProbePackage, 0x7E310100, 2);
    std::string Extra = "default";
    int32_t GetDefaultMode() const override { return 3; }
    // The inherited fields come first, so both versions share the same beginning. Extra follows
    // only for version 2 and later; a version 1 stream does not hold it, and asking for it there
    // would read past what was written. The object then keeps the Extra it had.
    void DefineRecord(IQELFilter& f) override {
        TQELRecordObj::DefineRecord(f);
        if (f.StoredVersion() >= 2) f.DefineField(Extra);
    }
};

// The same class written as its version 1.
class TProbePackageV1 : public TProbePackage {
public:
    // Answering 1 is enough to make the inherited DefineRecord leave Extra out when writing. The
    // class declares no class ID of its own, so its blob can be loaded into a TProbePackage.
    int32_t ClassVersion() const override { return 1; }
};

K8_REGISTER_CLASSES(TProbePackage);

// Builds an organisation row that belongs to no list; the caller owns it. Only ID, code and name
// are set, so a test that needs the GUID column fills it itself.
std::unique_ptr<TK8CacheItem> OrgRow(int32_t id, const char* code, const char* name) {
    auto row = TableLabelByID(tbl_OrgUnit).CreateEmptyCacheItem();
    row->FieldByColumnID(orgRwID).SetAsInteger(id);
    row->FieldByColumnID(orgStdCode).SetAsString(code);
    row->FieldByColumnID(orgStdName).SetAsString(name);
    return row;
}

// Loads into a newly built object, so a value that differs from the class defaults can only have
// come through the blob.
template <class T>
std::unique_ptr<T> RoundTrip(const T& package) {
    auto copy = std::make_unique<T>();
    LoadObjectFromBlob(SaveObjectToBlob(package), *copy);
    return copy;
}

}  // namespace

TEST(DataPackBase, NewPackageAnswersItsClassDefaults) {
    TProbePackage p;
    EXPECT_EQ(p.GetStage(), 0);
    EXPECT_EQ(p.GetMode(), 3);  // the default mode until set
    p.SetMode(2);
    EXPECT_EQ(p.GetMode(), 2);
    EXPECT_EQ(p.StructVersion(), 2);
    EXPECT_FALSE(p.HasSourOrg());
    EXPECT_TRUE(p.GetFrameID().IsNull());
    // Two separate new packages of one class count as the same, while a package of another class
    // does not.
    EXPECT_TRUE(p.IsSame(TProbePackage()));
    EXPECT_FALSE(p.IsSame(TK8DataPackage()));
}

TEST(DataPackBase, ResteStagePutsThePackageAtTheStartOfTheStage) {
    TProbePackage p;
    p.ResteStage(2);
    // The state is moved off 0 first, so the 0 found after entering stage 3 shows that ResteStage
    // clears it.
    p.SetStageState(5);
    p.ResteStage(3);
    EXPECT_EQ(p.GetStage(), 3);
    EXPECT_EQ(p.GetStageState(), 0);
}

TEST(DataPackBase, PersistsBaseDataUnitsAndItemPackages) {
    TProbePackage p;
    p.Data = {7, "七"};
    // ResteStage has to come before SetStageState because it sets the state back to 0. In the
    // other order the package would be saved with state 0 instead of 1.
    p.ResteStage(2);
    p.SetStageState(1);
    p.SetMode(2);
    p.SetGUID(CreateGUID());
    p.SetCaption("导出审批包");
    p.SetResultMsg("拒绝");
    auto org = OrgRow(5, "001", "本单位");
    org->Add(OrgRow(6, "001001", "下级"));
    p.AssignSourOrgCacheItem(org.get());
    // The row is a temporary that dies at the end of this statement, yet the unit is read again
    // when the package is saved. The setter therefore has to copy the row, not keep the pointer.
    p.SetDestOrgCacheItem(OrgRow(9, "002", "上级").get());
    p.Add<TK8DataPackage>().SetCaption("子任务");

    auto back = RoundTrip(p);
    EXPECT_EQ(back->Data.Text, "七");
    EXPECT_EQ(back->GetStage(), 2);
    EXPECT_EQ(back->GetStageState(), 1);
    EXPECT_EQ(back->GetMode(), 2);
    EXPECT_EQ(back->GetGUID(), p.GetGUID());
    EXPECT_EQ(back->GetCaption(), "导出审批包");
    EXPECT_EQ(back->GetResultMsg(), "拒绝");
    EXPECT_EQ(OrgInfoOfRow(back->SourOrgCacheItem()).OrgCode, "001");
    EXPECT_EQ(back->SourOrgCacheItem().Count(), 1);  // the unit's sub-rows travel with it
    EXPECT_EQ(OrgInfoOfRow(back->DestOrgCacheItem()).OrgID, 9);
    ASSERT_EQ(back->Count(), 1);
    EXPECT_EQ(back->ItemPackage(0)->GetCaption(), "子任务");
    // The owner of an item is set anew on loading: it is the package just read, not the one that
    // was saved.
    EXPECT_EQ(back->ItemPackage(0)->OwnerPackage(), back.get());
}

TEST(DataPackBase, RemembersTheStructureVersionItWasReadWith) {
    TProbePackageV1 old;
    old.Data.Number = 4;
    old.Extra = "not stored in version 1";
    TProbePackage read;
    // "kept" differs from both the class default and the text in the old package, so the check
    // below can tell an untouched field from one that was reset or read.
    read.Extra = "kept";
    LoadObjectFromBlob(SaveObjectToBlob(old), read);
    EXPECT_EQ(read.StructVersion(), 1);
    EXPECT_EQ(read.Data.Number, 4);
    EXPECT_EQ(read.Extra, "kept");

    // Written again it is a package of the current version.
    auto again = RoundTrip(read);
    // Writing goes by the class version 2, not by the remembered 1, so Extra is now in the stream
    // and reaches the new copy.
    EXPECT_EQ(again->StructVersion(), 2);
    EXPECT_EQ(again->Extra, "kept");
}

TEST(DataPackBase, UnitsTakeOrganisationRowsOnly) {
    TProbePackage p;
    auto other = TableLabelByID(0x7E300).CreateEmptyCacheItem();
    EXPECT_THROW(p.AssignSourOrgCacheItem(other.get()), EQELException);
    p.AssignSourOrgCacheItem(OrgRow(1, "001", "单位").get());
    EXPECT_TRUE(p.HasSourOrg());
    // A null row is allowed and clears the unit.
    p.AssignSourOrgCacheItem(nullptr);
    EXPECT_FALSE(p.HasSourOrg());
}

TEST(DataPackBase, RecordSetOpenerIsRequiredToQuery) {
    TProbePackage p;
    EXPECT_FALSE(p.HasRecordSetOpener());
    EXPECT_THROW(p.OpenRecordSet("select 1"), EQELException);
    std::string asked;
    // The opener gets the SQL text unchanged and its result is handed back to the caller. It holds
    // asked by reference, so asked must live as long as the package may query.
    p.SetRecordSetOpener([&asked](const std::string& sql) {
        asked = sql;
        return TQELRecordSet::Create();
    });
    EXPECT_NE(p.OpenRecordSet("select count(*) from t"), nullptr);
    EXPECT_EQ(asked, "select count(*) from t");
}

TEST(DataPackBase, HoldsOnlyPackagesAsItems) {
    TProbePackage p;
    // TOrgInfo is refused when it is added, so code that walks the items can rely on ItemPackage
    // giving packages.
    EXPECT_THROW(p.Add(std::make_unique<TOrgInfo>()), EQELException);
    EXPECT_NO_THROW(p.Add(std::make_unique<TBillDsgnPackage>()));
}

TEST(DataPackTableLabelCopy, CarriesChosenColumnsInTheirOrder) {
    const auto& head = TableLabelByID(0x7E300);
    TQELTableLabelCopy all(&head);
    EXPECT_TRUE(all.HasAllColumns());
    EXPECT_EQ(all.ColumnCount(), int(platform::testing::THeadDetailTables::HeadColumns().size()));

    TQELTableLabelCopy some;
    // The numbers are positions in the head table's label. Column 0 of the copy is head column 2,
    // Amount, and column 1 is head column 0, so ColumnPosition(1) answers 0. FindColumnLabel takes
    // a column ID instead, and the search by name ignores case.
    some.SetLabel(head, {2, 0});
    EXPECT_FALSE(some.HasAllColumns());
    EXPECT_STREQ(some.Columns(0).Name(), "Amount");
    EXPECT_EQ(some.ColumnPosition(1), 0);
    EXPECT_EQ(some.FindColumnLabel(6), nullptr);  // BillCode is left out
    EXPECT_NE(some.FindColumnLabelByName("rwid"), nullptr);
    // A position may be given only once. The next line tries the column count itself, which is one
    // past the last valid position.
    EXPECT_THROW(some.SetLabel(head, {0, 0}), EQELException);
    EXPECT_THROW(some.SetLabel(head, {int(platform::testing::THeadDetailTables::HeadColumns().size())}), EQELException);

    TQELTableLabelCopy back;
    LoadObjectFromBlob(SaveObjectToBlob(some), back);
    EXPECT_EQ(back.TableID(), 0x7E300u);
    ASSERT_EQ(back.ColumnCount(), 2);
    EXPECT_EQ(back.ColumnPosition(0), 2);

    TQELTableLabelCopy empty;
    // back still holds two columns here, so loading an empty copy has to clear the old content and
    // not merely add nothing.
    LoadObjectFromBlob(SaveObjectToBlob(TQELTableLabelCopy()), back);
    EXPECT_TRUE(back.IsEmpty());
    EXPECT_EQ(empty.TableName(), "");
}

TEST(DataPackTableLabelCopy, RefusesAStreamOfAnUnknownTable) {
    // A copy is filled from a registered label, so a stream naming an unregistered table cannot be
    // made by saving one. It is written value by value, in the order in which the loader reads.
    TQELBlob blob;
    {
        TQELWriter w(blob);
        w.WriteCardinal(TQELTableLabelCopy::K8ClassID);
        w.WriteInteger(0);
        w.WriteCardinal(8);
        w.WriteCardinal(0x7E3FF);  // no such table
        w.WriteCardinal(0);
    }
    // The target is filled beforehand to show that a refused load leaves its former label in
    // place.
    TQELTableLabelCopy copy(&TableLabelByID(0x7E300));
    EXPECT_THROW(LoadObjectFromBlob(blob, copy), EStreamError);
    EXPECT_EQ(copy.TableID(), 0x7E300u);
}

// 0 is the answer for no such table: the head has no master and the item table has no detail.
TEST(DataPackTableLabelCopy, KnowsMasterAndDetailTables) {
    EXPECT_EQ(LabelMasterTableID(TableLabelByID(0x7E301)), 0x7E300u);
    EXPECT_EQ(LabelMasterTableID(TableLabelByID(0x7E300)), 0u);
    EXPECT_EQ(LabelDetailTableID(TableLabelByID(0x7E300)), 0x7E301u);
    EXPECT_EQ(LabelDetailTableID(TableLabelByID(0x7E301)), 0u);
}

TEST(DataPackOrgList, FindsUnitsByGUIDAndCode) {
    TOrgUnitList list;
    const TGUID g = CreateGUID();
    list.AddOrg(1, "本单位", "001", g);
    list.AddOrg(0, "", "002");
    EXPECT_EQ(list.FindByGUID(g)->Data.OrgCode, "001");
    EXPECT_EQ(list.FindByGUID(TGUID{}), nullptr);  // units without GUID are not found by it
    EXPECT_EQ(list.FindByCode("002")->Data.OrgID, 0);

    auto row = OrgRow(3, "003", "三");
    // The column holds the GUID as text of 32 hexadecimal digits, which OrgInfoOfRow turns back
    // into a TGUID.
    row->FieldByColumnID(orgGuid).SetAsString(GUIDToHex32(g));
    const TOrgInfoData info = OrgInfoOfRow(*row);
    EXPECT_EQ(info.OrgID, 3);
    EXPECT_EQ(info.OrgGUID, g);
    EXPECT_EQ(info.OrgName, "三");
}

TEST(DataPackEngine, TaskPackagePersistsItsSettingsAndUnits) {
    TK8DataPackage task;
    task.Data.CycleInfo = {1, 2, 3, 4, 5, 6};
    task.Data.Version = 1;
    task.Data.IsCycleTask = true;
    task.Data.UsefulLife = EncodeDate(2027, 1, 31);
    task.Data.SourOrg = {5, "本单位", "001"};
    task.OrgList.AddOrg(0, "", "001001");
    task.Add<TBaseDataGroupPackage>();
    auto back = RoundTrip(task);
    EXPECT_TRUE(RecordEquals(back->Data, task.Data));
    ASSERT_EQ(back->OrgList.Count(), 1);
    EXPECT_EQ(back->OrgList[0].Data.OrgCode, "001001");
    // The item comes back under its own class, not as the general package type through which
    // ItemPackage returns it.
    EXPECT_NE(dynamic_cast<TBaseDataGroupPackage*>(back->ItemPackage(0)), nullptr);
}

TEST(DataPackEngine, BaseDataPackageKeepsOneHeaderRow) {
    TBaseDataPackage p;
    p.Data = {0x7E300, 0x7E301};
    // Given a list, CreateEmptyCacheItem adds the new row to it and returns a reference; without
    // one, as in OrgRow, the caller gets the ownership.
    TableLabelByID(0x7E300).CreateEmptyCacheItem(p.MainRows).FieldByName("BillCode").SetAsString("A");
    auto header = OrgRow(1, "001", "头");
    p.SetHeaderRow(*header);
    // A second header row takes the place of the first, so the count stays 1 and HeaderRow answers
    // code 002.
    p.SetHeaderRow(*OrgRow(2, "002", "新头"));
    ASSERT_EQ(p.HeaderRows.Count(), 1);
    auto back = RoundTrip(p);
    EXPECT_EQ(back->Data.SecondTableID, 0x7E301);
    EXPECT_EQ(back->MainRows.ItemAs<TK8CacheItem>(0).FieldByName("BillCode").AsString(), "A");
    EXPECT_EQ(OrgInfoOfRow(*back->HeaderRow()).OrgCode, "002");
}

TEST(DataPackEngine, BillPackageKeepsBriefsDeletionsAndBaseDataLists) {
    TBillDsgnPackage bill;
    bill.Data = {2, 176, true, false, 3};
    const TGUID a = CreateGUID(), b = CreateGUID();
    bill.MasterTable.Label.SetLabel(&TableLabelByID(0x7E300));
    bill.MasterTable.AddRecordBrief(a, 1);
    bill.MasterTable.AddRecordBrief(b, 1);
    bill.MasterTable.AddRecordBrief(a, 4);  // the same GUID: its version changes
    // b stays among the briefs as well: the two lists are kept apart, and both come back as they
    // were set.
    bill.MasterTable.DeletedGUIDs = {b};
    TBaseDataList& list = bill.BaseDataLists.Add();
    list.TableID = 0x11401;
    list.AddItem(10, "01");
    list.AddItem(11, "0101").Data.ParentRwID = 10;
    list.AddItem(12, "0102").Data.ParentRwID = 99;  // no such entry
    // Runs after the last entry is added, so parents can be found wherever they stand. ParentRwID
    // 10 matches the first entry, whose code "01" is copied into ParentCode; 99 matches none and
    // leaves Parent null.
    list.LinkParents();
    EXPECT_EQ(list[1].Parent, &list[0]);
    EXPECT_EQ(list[1].Data.ParentCode, "01");
    EXPECT_EQ(list[2].Parent, nullptr);

    auto back = RoundTrip(bill);
    EXPECT_TRUE(RecordEquals(back->Data, bill.Data));
    ASSERT_EQ(back->MasterTable.RecordBriefs.size(), 2u);
    EXPECT_EQ(back->MasterTable.FindRecordBrief(a)->Version, 4);
    EXPECT_EQ(back->MasterTable.RecordBriefs[1].GUID, b);
    EXPECT_EQ(back->MasterTable.DeletedGUIDs, std::vector<TGUID>{b});
    EXPECT_EQ(back->MasterTable.Label.TableID(), 0x7E300u);
    const TBaseDataList& read = back->BaseDataLists[0];
    EXPECT_EQ(read.TableID, 0x11401);
    EXPECT_EQ(read[1].Parent, nullptr);  // links are not persisted
    // ParentCode is part of the stored data, so the parent's code is known after reading even
    // while the Parent pointers are null.
    EXPECT_EQ(read[1].Data.ParentCode, "01");
}

TEST(DataPackEngine, ValuesPackageAnswersItsCustomValues) {
    TK8DCstDataPackage p({{"Owner", "engine"}, {"Kind", "2"}});
    // Value names are compared without regard to case, and an unknown name gives an empty text
    // instead of an error.
    EXPECT_EQ(p.CustomValue("kind"), "2");
    EXPECT_EQ(p.CustomValue("none"), "");
}

}  // namespace test_datapack
