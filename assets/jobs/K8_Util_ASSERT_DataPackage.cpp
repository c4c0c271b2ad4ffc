/*
 * Defines how the packages for audit rows, read files, balance tables and asset cards are filled,
 * cleared, copied and streamed, and turns a card package's criteria into SQL that counts cards.
 * Every DefineRecord here runs its base class first and then names its members in a fixed order;
 * that order is the stored layout, so moving a call makes existing data unreadable. TTableWithData
 * and TTableDataPackage pass their larger contents through SaveOrLoad instead. For cards,
 * BuildConditionSQL supplies the where clause and BuildUtilDataListToSQL the terms for one block
 * of IncludeList; GetCountOfUnPackCard joins both per query, and HintMessage words the sum.
 */
#include "K8_Util_ASSERT_DataPackage.h"

#include <algorithm>

#include "platform/core/format.h"
#include "platform/data/tablelabel.h"
#include "platform/core/text.h"
#include "platform/sql/sqlcompat.h"

namespace assets_jobs {

namespace {

using platform::Format;

// Captions 0 (group), 1 (name) and 2 (description); "" for other kinds.
std::string Caption(const char* const (&texts)[3], int kind) {
    return kind >= 0 && kind < 3 ? texts[kind] : std::string();
}

// Cards are counted in blocks of this many identifiers (a statement limit).
constexpr int kUnPackCardBlock = 1000;

}  // namespace

// ---- bill approval ------------------------------------------------------------------

void TK8AuditDataItem::DefineRecord(platform::IQELFilter& filter) {
    TQELCollection::DefineRecord(filter);
    // KindValue goes out as raw bytes of its own size, so changing its type changes the layout of
    // every record stored after it.
    filter.DefineData(&KindValue, sizeof(KindValue));
    filter.DefineObject(AuditRows);
    filter.DefineObject(BillRows);
}

TK8AuditDataPackage::TK8AuditDataPackage() = default;

TK8AuditDataPackage::TK8AuditDataPackage(platform::TK8DpkCustomValues values)
    : TK8ValuesDataPackage(std::move(values)) {}

// Puts two packages into owner, the audit package first and a TK8DCstDataPackage with the same
// values behind it. The reference returned is to the audit package, which owner keeps and frees.
TK8AuditDataPackage& TK8AuditDataPackage::CreateWithValues(platform::TQELCollection& owner,
                                                           platform::TK8DpkCustomValues values) {
    // This package takes a copy of values because the next line moves them away; swapping the two
    // would leave the audit package with moved-from values.
    auto& package = static_cast<TK8AuditDataPackage&>(owner.Add(std::make_unique<TK8AuditDataPackage>(values)));
    owner.Add(std::make_unique<platform::TK8DCstDataPackage>(std::move(values)));
    return package;
}

// This is the writing half of the pair, and SetIsTakeOrgBack the reading half. A bool converts to
// 0 or 1, so the mask leaves the stored number as it is.
void TK8AuditDataPackage::GetIsTakeOrgBack(bool Value) { Data.IsTakeOrgBack = int32_t(Value) & 0x7F; }

bool TK8AuditDataPackage::SetIsTakeOrgBack() const { return Data.IsTakeOrgBack != 0; }

void TK8AuditDataPackage::SetSourOrgCacheItem(const platform::TQELCacheItem* OrgUnit) {
    AssignSourOrgCacheItem(OrgUnit);
}

// Picks the items of exactly this kind or derived from it and passes over others, in list order.
// The pointers are borrowed from Items and end with it, for example at ClearData.
std::vector<TK8AuditDataItem*> TK8AuditDataPackage::AuditItems() const {
    std::vector<TK8AuditDataItem*> items;
    for (platform::TQELBase* item : Items)
        if (auto* audit = dynamic_cast<TK8AuditDataItem*>(item)) items.push_back(audit);
    return items;
}

std::string TK8AuditDataPackage::GetAttribuilt(int Kind) const {
    static const char* const texts[3] = {"单据审批", "单据审批数据包", "对参与审批流程的数据包的定义"};
    return Caption(texts, Kind);
}

// Drops the items after the base has cleared its values; the Data record is not reset in this
// body.
void TK8AuditDataPackage::ClearData() {
    TK8ValuesDataPackage::ClearData();
    Items.Clear();
}

void TK8AuditDataPackage::DefineRecord(platform::IQELFilter& filter) {
    TK8ValuesDataPackage::DefineRecord(filter);
    filter.DefineObject(Items);
    filter.DefineRecordData(Data);
}

std::string TK8AuditParamPacking::GetAttribuilt(int Kind) const {
    static const char* const texts[3] = {"审批流程", "审批参数", "可以获取或者发布审批参数"};
    return Caption(texts, Kind);
}

// The sum over the three row sets, so it is 0 only when all of them are empty.
int TK8AuditParamPacking::GetDataCount() const {
    return FlowSortRows.Count() + FlowTradeRows.Count() + FlowRows.Count();
}

void TK8AuditParamPacking::ClearData() {
    TK8ValuesDataPackage::ClearData();
    FlowSortRows.Clear();
    FlowTradeRows.Clear();
    FlowRows.Clear();
}

void TK8AuditParamPacking::DefineRecord(platform::IQELFilter& filter) {
    TK8ValuesDataPackage::DefineRecord(filter);
    filter.DefineData(&ParamInt, sizeof(ParamInt));
    filter.DefineObject(FlowSortRows);
    filter.DefineObject(FlowTradeRows);
    filter.DefineObject(FlowRows);
}

std::string TK8FileDataPackage::GetAttribuilt(int Kind) const {
    static const char* const texts[3] = {"读取包文件", "读取文件数据包", "读取多个文件的定义"};
    return Caption(texts, Kind);
}

void TK8FileDataPackage::ClearData() {
    TK8ValuesDataPackage::ClearData();
    Items.Clear();
}

void TK8FileDataPackage::DefineRecord(platform::IQELFilter& filter) {
    TK8ValuesDataPackage::DefineRecord(filter);
    filter.DefineObject(Items);
    filter.DefineRecordData(Data);
}

// ---- balance tables -----------------------------------------------------------------

void TTableWithData::DefineRecord(platform::IQELFilter& filter) {
    TQELCollection::DefineRecord(filter);
    filter.DefineObject(TableLabel);
}

// The rows travel here and the label in DefineRecord, so a record definition alone carries the
// table's identity without its contents.
void TTableWithData::SaveOrLoad(platform::TQELArchive& archive) {
    TQELCollection::SaveOrLoad(archive);
    archive.Object(Rows);
}

void TTableWithData::Assign(const platform::TQELBase& source) {
    TQELCollection::Assign(source);
    // A source of another class gives only what the base assignment takes, and assigning a table
    // to itself stops here before its own rows are copied onto themselves.
    if (const auto* table = dynamic_cast<const TTableWithData*>(&source); table && table != this) {
        TableLabel.Assign(table->TableLabel);
        Rows.AssignSelfAndSub(table->Rows);
    }
}

// Keeps table identifiers unique within the collection, which FindByTbID and RemoveItemByTbID rely
// on when they stop at the first match. A null Rows gives a table with a label and no rows.
TTableWithData& TTableWithDataCollection::AddTableItem(const platform::TQELTableLabelCopy& TableLabel,
                                                       const platform::TQELCollection* Rows) {
    if (TableLabel.IsEmpty()) platform::RaiseMsgToUI("表标签为空，不能加入数据包。");
    if (TbidExists(TableLabel.TableID()))
        platform::RaiseMsgToUI(Format("表[%s]已在数据包中。", {TableLabel.TableName()}));
    // The table is completed before it joins the collection, so an exception while copying the
    // label or rows frees it and leaves the collection as it was.
    auto table = std::make_unique<TTableWithData>();
    table->TableLabel.Assign(TableLabel);
    if (Rows) table->Rows.AssignSelfAndSub(*Rows);
    return static_cast<TTableWithData&>(Add(std::move(table)));
}

TTableWithData& TTableWithDataCollection::AddTableItem(const platform::TQELTableLabel& TableLabel,
                                                       const platform::TQELCollection* Rows) {
    // The temporary label copy lives until the call returns, which is long enough because the
    // other overload assigns it into the new table's own label.
    return AddTableItem(platform::TQELTableLabelCopy(&TableLabel), Rows);
}

// Hands the table over to the caller, or gives null when no table has this identifier.
std::unique_ptr<TTableWithData> TTableWithDataCollection::RemoveItemByTbID(uint32_t TableID) {
    TTableWithData* table = FindByTbID(TableID);
    if (!table) return nullptr;
    // Extract answers a pointer to the base class, so its ownership is released and taken up again
    // below under the concrete type. Nothing that can throw may come between the two, or the table
    // would leak.
    Extract(IndexOf(table)).release();
    return std::unique_ptr<TTableWithData>(table);
}

TTableWithData* TTableWithDataCollection::FindByTbID(uint32_t TableID) const {
    for (int i = 0; i < Count(); ++i)
        if (GetTableData(i).TableID() == TableID) return &GetTableData(i);
    return nullptr;
}

TTableWithData& TTableDataPackage::AddTableItem(const platform::TQELTableLabel& TableLabel,
                                                const platform::TQELCollection* Rows) {
    // A refused label raises before DoModified, so the package is marked as changed only when a
    // table was really added.
    TTableWithData& table = Tables.AddTableItem(TableLabel, Rows);
    DoModified();
    return table;
}

std::unique_ptr<TTableWithData> TTableDataPackage::RemoveItemByTbID(uint32_t TableID) {
    auto table = Tables.RemoveItemByTbID(TableID);
    if (table) DoModified();
    return table;
}

std::string TTableDataPackage::GetAttribuilt(int Kind) const {
    static const char* const texts[3] = {"表数据协同", "余额表数据包", "对余额表数据包的定义"};
    return Caption(texts, Kind);
}

void TTableDataPackage::ClearData() {
    TK8ValuesDataPackage::ClearData();
    // Only the rows go; the tables and their labels stay, so the package can be filled again
    // without calling AddTableItem, which would refuse the same identifiers.
    for (int i = 0; i < Tables.Count(); ++i) Tables.GetTableData(i).Rows.Clear();
    Orgs.Clear();
}

void TTableDataPackage::DefineRecord(platform::IQELFilter& filter) {
    TK8ValuesDataPackage::DefineRecord(filter);
    filter.DefineData(&TableMode, sizeof(TableMode));
}

void TTableDataPackage::SaveOrLoad(platform::TQELArchive& archive) {
    TK8ValuesDataPackage::SaveOrLoad(archive);
    archive.Object(Tables);
    archive.Object(Orgs);
}

void TTableDataPackage::Assign(const platform::TQELBase& source) {
    TK8ValuesDataPackage::Assign(source);
    // TableMode, Tables and Orgs are copied only from another package of this class; the base part
    // has been assigned by then in any case.
    if (const auto* package = dynamic_cast<const TTableDataPackage*>(&source); package && package != this) {
        TableMode = package->TableMode;
        Tables.AssignSelfAndSub(package->Tables);
        Orgs.AssignSelfAndSub(package->Orgs);
    }
}

// ---- asset cards ----------------------------------------------------------------------

void TUtilDataItem::DefineRecord(platform::IQELFilter& filter) {
    TQELCollectionItem::DefineRecord(filter);
    // ID and version are stored as one raw block, so the size and member order of Data are part of
    // the stored format.
    filter.DefineData(&Data, sizeof(Data));
}

// Accepts repeated identifiers and leaves the index alone: after adding items, CreateIndex must
// run again before Find can see them.
TUtilDataItem& TUtilDataList::AddItem(int32_t ID, int32_t Version) {
    auto& item = Add<TUtilDataItem>();
    item.Data.ID = ID;
    item.Data.Version = Version;
    return item;
}

std::string TUtilDataList::IndexKey(int32_t ID) { return platform::IntToStr(ID); }

// The colon keeps pairs apart that would otherwise run together: 1 with version 23 gives "1:23",
// 12 with version 3 gives "12:3".
std::string TUtilDataList::IndexKey(int32_t ID, int32_t Version) {
    return platform::IntToStr(ID) + ":" + platform::IntToStr(Version);
}

// Builds the sorted keys that Find searches, replacing any earlier index. ByID decides the key
// form, so later lookups must use the matching IndexKey overload; a plain "12" is not found among
// keys such as "12:3". Repeated items keep repeated keys.
void TUtilDataList::CreateIndex(bool ByID) {
    index_.clear();
    index_.reserve(size_t(Count()));
    for (int i = 0; i < Count(); ++i) {
        const TUtilDataItem::TIDVersion& d = GetUtilDataItem(i).Data;
        index_.push_back(ByID ? IndexKey(d.ID) : IndexKey(d.ID, d.Version));
    }
    // The order is that of text, not of numbers ("10" comes before "9"), and the binary search in
    // Find compares in the same way.
    std::sort(index_.begin(), index_.end());
}

// Answers the position in the sorted index, not in the list, or -1. With the items 9 and 10
// indexed by identifier the keys stand as "10", "9", so Find("9") gives 1 although the item is at
// 0. Among equal keys the first position is given.
int TUtilDataList::Find(std::string_view Key) const {
    auto it = std::lower_bound(index_.begin(), index_.end(), Key);
    return it != index_.end() && *it == Key ? int(it - index_.begin()) : -1;
}

TK8AssertDataPackage::TK8AssertDataPackage() {
    CardLabel.SetLabel(platform::TableLabelOfID(tbl_GD_AssetCard_H));
    CardDetailLabel.SetLabel(platform::TableLabelOfID(tbl_GD_AssetCard_I));
}

std::string TK8AssertDataPackage::GetAttribuilt(int Kind) const {
    static const char* const texts[3] = {"固定资产", "资产卡片", "资产卡片信息"};
    return Caption(texts, Kind);
}

// Two packages are the same when the eight criteria below agree; the cards, the lists and Data1
// play no part.
bool TK8AssertDataPackage::IsSame(const platform::TQELDataPackage& Other) const {
    const auto* other = dynamic_cast<const TK8AssertDataPackage*>(&Other);
    if (!other) return false;
    const TK8AssertDataPackageData& a = Data;
    const TK8AssertDataPackageData& b = other->Data;
    return a.BillDateFrom == b.BillDateFrom && a.BillDateTo == b.BillDateTo && a.PlaceCode == b.PlaceCode &&
           a.TypeCode == b.TypeCode && a.BMCode == b.BMCode && a.CatalogCode == b.CatalogCode &&
           a.BillTag == b.BillTag && a.IgnoreBlob == b.IgnoreBlob;
}

int32_t TK8AssertDataPackage::GetMode() const {
    // Packages of structure version 3 or lower count as report-up whatever mode the base would
    // give; from version 4 the base decides.
    return StructVersion() > 3 ? TK8ValuesDataPackage::GetMode() : platform::dpmReportUp;
}

std::string TK8AssertDataPackage::HintMessage() const {
    // The cheap tests come first, since the count further down runs queries. An empty text means
    // there is nothing to tell, whether through the stage, the mode or a count of 0.
    if (!HasRecordSetOpener() || GetStage() != 1 || GetStageState() != 2) return {};
    const int32_t mode = GetMode();
    const char* word = mode == platform::dpmReportUp ? "上报" : mode == platform::dpmDownload ? "下载" : nullptr;
    if (!word) return {};
    const int count = GetCountOfUnPackCard();
    if (count < 1) return {};
    return Format("存在[%0:d]条资产未%1:s！", {count, word});
}

void TK8AssertDataPackage::CopyData(const platform::TQELDataPackage* Source, int Start, int Count) {
    platform::CheckObjNotNil(Source, "CopyData(Sour)");
    const auto* source = dynamic_cast<const TK8AssertDataPackage*>(Source);
    // A package of another class is passed over without an error, and this one keeps its cards
    // because ClearData has not run yet.
    if (!source) return;
    // Clones first: the source may be this package.
    std::vector<std::unique_ptr<platform::TQELBase>> clones;
    // The window is counted from Start even when that is negative: Start 10 with Count 5 takes
    // items 10 to 14, Start -2 with Count 5 takes only items 0 to 2.
    for (int i = std::max(Start, 0); i < source->Items.Count() && i - Start < Count; ++i)
        clones.push_back(source->Items.Items(i)->Clone());
    ClearData();
    for (auto& clone : clones) Items.Add(std::move(clone));
}

void TK8AssertDataPackage::GetOrgListFromData(const platform::TQELCacheItem*, platform::TOrgUnitList& OrgList) const {
    // An organisation whose GUID is already in the list is skipped, so entries the caller brought
    // along win and repeated calls add nothing twice.
    for (int i = 0; i < Orgs.Count(); ++i)
        if (!OrgList.FindByGUID(Orgs[i].Data.OrgGUID)) OrgList.AddOrg(Orgs[i].Data);
}

void TK8AssertDataPackage::ClearData() {
    TK8ValuesDataPackage::ClearData();
    Items.Clear();
}

void TK8AssertDataPackage::DefineRecord(platform::IQELFilter& filter) {
    TK8ValuesDataPackage::DefineRecord(filter);
    // Each later block belongs to a minimum stored version. Version 5, for example, has Data,
    // Data1, Items, both labels and the two lists, and stops before BaseDataLists. A new member
    // therefore belongs at the end under a higher version, or older data would be read out of
    // step.
    const int32_t version = filter.StoredVersion();
    filter.DefineRecordData(Data);
    if (version >= 2) filter.DefineRecordData(Data1);
    // The cards travel under a guard: a card the reader cannot take leaves
    // the rest of the package readable.
    try {
        // Only EQELException is held back here; any other exception ends the whole definition.
        filter.DefineObject(Items);
    } catch (const platform::EQELException&) {
    }
    if (version >= 4) {
        platform::DefineCardRecord(filter, CardLabel);
        filter.DefineObject(CardDetailLabel);
    }
    if (version >= 5) {
        filter.DefineObject(IncludeList);
        filter.DefineObject(ExcludeList);
    }
    if (version >= 6) {
        filter.DefineObject(BaseDataLists);
        filter.DefineField(OnlySelfAndSub);
    }
    if (version >= 7) {
        filter.DefineObject(Orgs);
        filter.DefineField(Flag181);
    }
}

std::string TK8AssertDataPackage::BuildConditionSQL() const {
    // The condition that is true for every row lets each further one be appended with a leading
    // "and", without asking whether it is the first.
    std::string sql = " where 1 = 1 ";
    // Unlike the criteria below, this one does not depend on the package's data: unconfirmed cards
    // never match.
    sql += Format(" and %0:s %1:s %2:d", {"ConfirmFlag", "=", 1});
    const auto term = [&sql](const char* column, const char* op, const std::string& value) {
        sql += Format(" and %0:s %1:s %2:s", {column, op, platform::QuotedStr(value)});
    };
    if (!Data.BillDateFrom.empty()) term("BillDate", ">=", Data.BillDateFrom);
    if (!Data.BillDateTo.empty()) term("BillDate", "<=", Data.BillDateTo);
    const std::pair<const char*, const std::string*> prefixes[] = {{"PlaceCode", &Data.PlaceCode},
                                                                   {"TypeCode", &Data.TypeCode},
                                                                   {"BMCode", &Data.BMCode},
                                                                   {"CatalogCode", &Data.CatalogCode}};
    // Codes match by prefix, so a TypeCode of 01 gives TypeCode like '01%' and takes in the codes
    // below it.
    for (const auto& [column, value] : prefixes)
        if (!value->empty()) term(column, "like", *value + "%");
    if (!Data.BillTag.empty()) term("BillTag", "=", Data.BillTag);
    if (!Data1.RwIDs.empty()) {
        // The list goes into the statement unquoted, so it has to be proven to hold nothing but
        // integers before it is appended.
        if (!platform::IsSqlIntegerList(Data1.RwIDs))
            platform::RaiseMsgToUI(Format("卡片行ID列表[%s]无效，只能是以逗号分隔的整数。", {Data1.RwIDs}));
        sql += " and RwID in (" + Data1.RwIDs + ")";
    }
    if (!Data1.BillCode.empty()) term("BillCode", "=", Data1.BillCode);
    if (OnlySelfAndSub) {
        const std::string orgCode = platform::OrgInfoOfRow(SourOrgCacheItem()).OrgCode;
        // The prefix match takes the organisation itself and those whose codes begin with its
        // code; without a code no condition is added.
        if (!orgCode.empty()) term("OrgCode", "like", orgCode + "%");
    }
    return sql;
}

// Joins the list items of one window with "or"; the window follows the same rule as in CopyData.
// Items 7 version 2 and 9 version 1 give (RwID = 7 and RwVrsn = 2) or (RwID = 9 and RwVrsn = 1).
std::string TK8AssertDataPackage::BuildUtilDataListToSQL(int Start, int Count, bool WithVersion) const {
    std::string terms;
    for (int i = std::max(Start, 0); i < IncludeList.Count() && i - Start < Count; ++i) {
        const TUtilDataItem::TIDVersion& d = IncludeList.GetUtilDataItem(i).Data;
        if (!terms.empty()) terms += " or ";
        terms += WithVersion ? Format(" (RwID = %0:d and RwVrsn = %1:d)", {d.ID, d.Version})
                             : Format(" (RwID = %0:d)", {d.ID});
    }
    // The outer parentheses keep the "or" terms together once the caller puts "and" before them.
    // An empty window gives a condition that every row meets, so callers must deal with an empty
    // list themselves.
    return terms.empty() ? " 1=1 " : " ( " + terms + ") ";
}

int TK8AssertDataPackage::GetCountOfUnPackCard() const {
    const int n = IncludeList.Count();
    // Without this an empty list would have to rely on the always-true term and could count every
    // confirmed card instead of none.
    if (n == 0) return 0;
    const std::string base = "select count(*) from GD_AssetCard_H " + BuildConditionSQL();
    int total = 0;
    // With 2500 listed cards the blocks start at 0, 1000 and 2000, the last holding 500. Since
    // start stays below n, no block is empty. The counts may be added because a card belongs to
    // one block, which holds as long as no pair is listed in two of them.
    for (int start = 0; start < n; start += kUnPackCardBlock) {
        const platform::IQELRecordSet rs =
            OpenRecordSet(base + " and " + BuildUtilDataListToSQL(start, kUnPackCardBlock, true));
        // A block without a usable result adds 0 and the remaining blocks are still counted.
        if (rs && rs->RecordCount() > 0 && rs->FieldCount() > 0) {
            rs->First();
            total += rs->Fields(0).AsInteger();
        }
    }
    return total;
}

K8_REGISTER_CLASSES(TK8AssertDataPackage, TK8AssertDataList, TK8AuditParamPacking, TK8AuditDataPackage,
                    TK8AuditDataItem, TK8FileDataPackage, TTableDataPackage, TTableWithData, TTableWithDataCollection,
                    TAutoTaskDataPackage);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8AuditDataPackageData, TTaskInfo, TK8ReadFileData, TK8AssertDataListData,
                  TK8AssertDataPackageData, TK8AssertDataPackageData1);

}  // namespace assets_jobs
