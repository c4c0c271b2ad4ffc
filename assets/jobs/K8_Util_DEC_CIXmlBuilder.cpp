/*
 * Turns data packages into the exchange format's XML and back. The writer picks a method by the
 * package's class and builds elements from the shared descriptors; the reader finds the class name
 * in the "c" attribute, creates the package through the registry and fills it using the same
 * descriptors, and both recurse into the items. Rows travel as table caches, whose values pair
 * with the column list by position. To hold less in memory, the writer can defer the rows and
 * stream them as text once the tree is built, and the loader can cut them out of the file and
 * parse them in parts.
 */
#include "K8_Util_DEC_CIXmlBuilder.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "K8_DEC.h"
#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "platform/core/format.h"
#include "platform/data/platformtables.h"
#include "platform/sql/sqldb.h"
#include "platform/data/tablelabel.h"
#include "platform/core/text.h"

namespace assets_jobs {

using platform::TQELCacheItem;
using platform::TQELCollection;
using platform::TQELDataPackage;
using platform::TQELTableLabel;
using platform::TQELTableLabelCopy;

// ---- the database service on the embedded database ------------------------------------

const TQELTableLabel* TK8DBService::GetLabelByID(int32_t TableID) {
    // An ID of zero or less is answered with null before the cast, which would turn -1 into
    // 4294967295.
    return TableID > 0 ? platform::TableLabelOfID(uint32_t(TableID)) : nullptr;
}

const TQELTableLabel* TK8DBService::GetLabelByName(const std::string& TableName) {
    return TableName.empty() ? nullptr : platform::TableLabelOfName(TableName);
}

platform::IQELRecordSet TK8DBService::OpenQuery(const std::string& SQL) { return connection_->OpenRecordSet(SQL); }

// ---- the format's definitions -----------------------------------------------------------

const TCIClassRegEntry cK8CiClassRegiters[9] = {
    {"K8DataPackage", platform::TK8DataPackage::K8ClassID},
    {"BaseDataGroupPackage", platform::TBaseDataGroupPackage::K8ClassID},
    {"BaseDataPackage", platform::TBaseDataPackage::K8ClassID},
    {"BillDsgnPackage", platform::TBillDsgnPackage::K8ClassID},
    {"BillDsgnDataPackage", platform::TBillDsgnDataPackage::K8ClassID},
    {"TableDataPackage", TTableDataPackage::K8ClassID},
    {"OrgUnitDataPackage", platform::TOrgUnitDataPackage::K8ClassID},
    {"AuditParamPackage", TK8AuditParamPacking::K8ClassID},
    {"AuditDataPackage", TK8AuditDataPackage::K8ClassID},
};

// Compares the names exactly, case included. Zero means the name is not in the table;
// SwitchItemToRead takes it as a sign to look for a "task" child and, failing that, to skip the
// element.
platform::ClassID FindClassIDByCiClassName(std::string_view Name) {
    for (const TCIClassRegEntry& entry : cK8CiClassRegiters)
        if (Name == entry.CiClassName) return entry.ClassID;
    return 0;
}

namespace {

// Each value is the index of its entry in cK8CiClassRegiters, which SetClass uses unchecked:
// ciBill = 3 picks "BillDsgnPackage". Entries added or moved in one place must be added or moved
// in the other, or packages are written under another class's name.
enum TCIClassEntry : int {
    ciTask = 0,
    ciBaseDataGroup = 1,
    ciBaseData = 2,
    ciBill = 3,
    ciBillGroup = 4,
    ciTable = 5,
    ciOrgUnit = 6,
    ciAuditParam = 7,
    ciAudit = 8,
};

// The element descriptors. Every element carries the attribute "c" with the
// kind of its content; an element that holds a package gets its exchange
// class name there instead.
constexpr const char* kC = "c";
// The helpers fix the kind word, so Int("stage") describes an element named stage whose "c"
// attribute is "int". The reader looks these elements up by name and converts the text by the
// method it calls; of the kind words it compares just "baseDataTree".
constexpr TCIPropDes Int(const char* name) { return {name, kC, "int"}; }
constexpr TCIPropDes Str(const char* name) { return {name, kC, "string"}; }
constexpr TCIPropDes Bool(const char* name) { return {name, kC, "boolean"}; }
constexpr TCIPropDes List(const char* name) { return {name, kC, "list"}; }
constexpr TCIPropDes Obj(const char* name) { return {name, kC, "object"}; }

// Common block and items.
constexpr TCIPropDes cK8BaseDpk_stage = Int("stage");
constexpr TCIPropDes cK8BaseDpk_stageState = Int("stageState");
constexpr TCIPropDes cK8BaseDpk_version = Int("version");
constexpr TCIPropDes cK8BaseDpk_mode = Int("mode");
constexpr TCIPropDes cK8BaseDpk_caption = Str("caption");
constexpr TCIPropDes cK8BaseDpk_description = Str("description");
constexpr TCIPropDes cK8BaseDpk_guid = Str("guid");
constexpr TCIPropDes cK8BaseDpk_executeFlags = Str("executeFlags");
constexpr TCIPropDes cK8BaseDpk_name = Str("name");
constexpr TCIPropDes cK8BaseDpk_items = List("items");
// The item of every list whose entries are objects. Shares its element name
// with cTableCaches_item: the organisation, table and approval-parameter
// readers find the table caches under this name.
constexpr TCIPropDes cArrayList_Item = Obj("item");

// Task.
constexpr const char* kTaskElement = "task";
constexpr TCIPropDes cK8Dpk_cycleInfo = Obj("cycleInfo");
constexpr TCIPropDes cK8Dpk_cycleType = Int("cycleType");
constexpr TCIPropDes cK8Dpk_month = Int("month");
constexpr TCIPropDes cK8Dpk_week = Int("week");
constexpr TCIPropDes cK8Dpk_day = Int("day");
constexpr TCIPropDes cK8Dpk_hour = Int("hour");
constexpr TCIPropDes cK8Dpk_minute = Int("minute");
constexpr TCIPropDes cK8Dpk_isCycleTask = Bool("isCycleTask");
constexpr TCIPropDes cK8Dpk_orgUnitMode = Bool("orgUnitMode");
constexpr TCIPropDes cK8Dpk_isSharedToOffspring = Bool("isSharedToOffspring");
constexpr TCIPropDes cK8Dpk_isSelectAllOrg = Bool("isSelectAllOrg");
constexpr TCIPropDes cK8Dpk_usefulLife = {"usefulLife", kC, "date"};
constexpr TCIPropDes cK8Dpk_sourceOrgCacheItem = Obj("sourceOrgCacheItem");
constexpr TCIPropDes cK8Dpk_sourOrg = Obj("sourOrg");
constexpr TCIPropDes cK8Dpk_DestOrg = Obj("destOrg");
constexpr TCIPropDes cK8Dpk_OrgInfo_OrgID = Int("orgID");
constexpr TCIPropDes cK8Dpk_OrgInfo_OrgName = Str("orgName");
constexpr TCIPropDes cK8Dpk_OrgInfo_OrgCode = Str("orgCode");
constexpr TCIPropDes cK8Dpk_orgUnitList = List("orgUnitList");
constexpr TCIPropDes cOrgUnitList_item = Obj("item");
constexpr TCIPropDes cOrgInfo_orgCode = Str("orgCode");
// The texts of false and true for the cycle-task flag.
constexpr const char* cBoolTypeString[2] = {"false", "true"};

// Table caches of base-data, organisation, table and approval-parameter packages.
constexpr TCIPropDes cBlnDpk_tableCaches = Obj("tableCaches");
constexpr TCIPropDes cTableCaches_items = List("items");
constexpr TCIPropDes cTableCaches_item = Obj("item");

// Bill.
constexpr TCIPropDes cBillDpk_packageKind = Int("packageKind");
constexpr TCIPropDes cBillDpk_billIdentifier = Int("billIdentifier");
constexpr TCIPropDes cBillDpk_IncludeBlob = Bool("includeBlob");
constexpr TCIPropDes cBillDpk_getSelfAndSubData = Bool("getSelfAndSubData");
constexpr TCIPropDes cBillDpk_prepareActions = Int("prepareActions");
constexpr TCIPropDes cBillDpk_commitedList = List("commitedList");
constexpr TCIPropDes cRecordBrief_item = Obj("item");
constexpr TCIPropDes cRecordBrief_guid = Str("guid");
constexpr TCIPropDes cRecordBrief_version = Int("version");
constexpr TCIPropDes cBillDpk_deletedList = List("deletedList");
constexpr TCIPropDes cBillDpk_baseDataTrees = Obj("baseDataTrees");
constexpr TCIPropDes cBillBaseDataTrees_items = List("items");
constexpr TCIPropDes cBillBaseDataTrees_item = {"item", kC, "baseDataTree"};
constexpr TCIPropDes cBillBaseDataTree_tableID = Int("tableID");
constexpr TCIPropDes cBillBaseDataTree_items = List("items");
constexpr TCIPropDes cBillBaseDataTree_item = Obj("item");
constexpr TCIPropDes cBillBaseDataTreeItem_rwid = Int("rwid");
constexpr TCIPropDes cBillBaseDataTreeItem_stdcode = Str("stdCode");
constexpr TCIPropDes cBillBaseDataTreeItem_parentRwid = Int("parentRwid");
constexpr TCIPropDes cBillDpk_masterTableCache = Obj("masterTableCache");
constexpr TCIPropDes cBillDpk_detailTableCache = Obj("detailTableCache");
constexpr TCIPropDes cBillDpk_assistTableCache = Obj("assistTableCache");

// Approval.
constexpr TCIPropDes cAuditDpk_auditBillHead = Obj("auditBillHead");
constexpr TCIPropDes cAuditDpk_auditBillBody = Obj("auditBillBody");
constexpr TCIPropDes cAuditDpk_billGuidList = List("billGuidList");
constexpr TCIPropDes cAuditDpk_billGuidListitem = Str("item");
constexpr TCIPropDes cAuditDpk_billTag = Int("billTag");

// Table cache.
constexpr TCIPropDes cTableCache_dataSet = Obj("dataSet");
constexpr TCIPropDes cTableCache_tableLabel = Obj("tableLabel");
constexpr TCIPropDes cDataSet_columnList = List("columnList");
constexpr TCIPropDes cDataSet_records = List("records");
constexpr TCIPropDes cDataSet_cursor = Int("cursor");
constexpr TCIPropDes cRecords_item = Obj("item");
constexpr TCIPropDes cRecordItem_columnItems = List("columnItems");
// A value of a record; the reader knows it by cColumnItems_item, which
// shares its element name.
constexpr TCIPropDes cDataitem_item = Obj("item");
constexpr TCIPropDes cColumnItems_item = Obj("item");
constexpr TCIPropDes cDataitem_value = Str("value");
constexpr TCIPropDes cDataitem_datatype = Str("datatype");
constexpr TCIPropDes cTableLabel_tableID = Int("tableID");
constexpr TCIPropDes cTableLabel_tableName = Str("tableName");
constexpr TCIPropDes cTableLabel_caption = Str("caption");
constexpr TCIPropDes cTableLabel_DetailTableID = Int("detailTableID");
constexpr TCIPropDes cTableLabel_MasterTableID = Int("masterTableID");
constexpr TCIPropDes cTableLabel_SvrID = Int("svrID");
constexpr TCIPropDes cTableLabel_tableType = Int("tableType");
constexpr TCIPropDes cTableLabel_columns = Obj("columns");
constexpr TCIPropDes cESCollection_items = List("items");
constexpr TCIPropDes cColumnList_Item = Obj("item");
constexpr TCIPropDes cColumn_dataFlags = Int("dataFlags");
constexpr TCIPropDes cColumn_columnID = Int("columnID");
constexpr TCIPropDes cColumn_columnName = Str("columnName");
constexpr TCIPropDes cColumn_caption = Str("caption");
constexpr TCIPropDes cColumn_length = Int("length");
constexpr TCIPropDes cColumn_scale = Int("scale");
constexpr TCIPropDes cColumn_tableName = Str("tableName");
constexpr TCIPropDes cColumn_refFamilyID = Int("refFamilyID");
constexpr TCIPropDes cColumn_refFeildId = Int("refFieldId");
constexpr TCIPropDes cColumn_tableId = Int("tableId");
constexpr TCIPropDes cColumn_group = Int("group");
constexpr TCIPropDes cColumn_datatype = Int("datatype");
constexpr TCIPropDes cColumn_isGuidCol = Bool("isGuidCol");
constexpr TCIPropDes cColumn_refTableName = Str("refTableName");
constexpr TCIPropDes cColumn_refFieldName = Str("refFieldName");

// The writer names its elements with one descriptor of each pair and some readers search with the
// other. If one name were changed alone, those readers would find no caches or no values and
// return empty packages without an error; here the build stops instead.
static_assert(std::string_view(cArrayList_Item.Name) == cTableCaches_item.Name);
static_assert(std::string_view(cDataitem_item.Name) == cColumnItems_item.Name);

// ---- element helpers

// A new last child of parent made from des.
pugi::xml_node MakeNode(pugi::xml_node parent, const TCIPropDes& des) {
    pugi::xml_node node = parent.append_child(des.Name);
    if (*des.AttrName) node.append_attribute(des.AttrName).set_value(des.AttrValue);
    return node;
}

pugi::xml_node MakeText(pugi::xml_node parent, const TCIPropDes& des, std::string_view text) {
    pugi::xml_node node = MakeNode(parent, des);
    // Empty text adds no text node, so the element prints in its self-closing form;
    // TRecordsTextOut has a separate tag for that case. The copy into a string gives set_value the
    // terminating NUL that a string_view may lack, and a NUL inside the text ends the value there.
    if (!text.empty()) node.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    return node;
}

pugi::xml_node MakeInt(pugi::xml_node parent, const TCIPropDes& des, int64_t value) {
    return MakeText(parent, des, platform::IntToStr(value));
}

// True goes out as "-1" and false as "0". TextToBool takes a number other than zero as true, so it
// reads these as well as the words of the cycle-task flag.
const char* FlagText(bool value) { return value ? "-1" : "0"; }

void SetClass(pugi::xml_node node, TCIClassEntry entry) {
    // An element from MakeNode already has the attribute with its kind, such as "object", so it is
    // overwritten rather than added a second time. The task element, made without a descriptor,
    // gets it added here.
    pugi::xml_attribute a = node.attribute(kC);
    if (!a) a = node.append_attribute(kC);
    a.set_value(cK8CiClassRegiters[entry].CiClassName);
}

// The first child named as des; an empty node when there is none.
pugi::xml_node Child(pugi::xml_node node, const TCIPropDes& des) { return node.child(des.Name); }

bool Named(pugi::xml_node node, const TCIPropDes& des) { return std::strcmp(node.name(), des.Name) == 0; }

// Used for the columns of a table label and the values of a record, whose item names may differ in
// case; Child and Named compare exactly.
bool NamedNoCase(pugi::xml_node node, const TCIPropDes& des) { return platform::SameText(node.name(), des.Name); }

// ---- packages and rows

// Calls visit for package and every package below it, depth first, items in order.
template <class F>
void ForEachPackage(TQELDataPackage& package, F&& visit) {
    // visit runs before the items are counted, so it may insert items into the package it is
    // given: ReadDpk puts an organisation package at index 0 there, and the loop then walks over
    // it too. Items that are no packages are passed over.
    visit(package);
    for (int i = 0; i < package.Count(); ++i)
        if (TQELDataPackage* item = package.ItemPackage(i)) ForEachPackage(*item, visit);
}

// The pointers are borrowed from the collection, which must keep its rows until the last use. When
// the writer defers rows that is the end of DoWriteText, not the end of the method that called
// this.
std::vector<const TQELCacheItem*> RowsOf(const TQELCollection& rows) {
    std::vector<const TQELCacheItem*> out;
    out.reserve(size_t(rows.Count()));
    for (const platform::TQELBase* item : rows)
        if (const auto* row = dynamic_cast<const TQELCacheItem*>(item)) out.push_back(row);
    return out;
}

// The rows as laid out flat: from the last to the first, each row preceded
// by its own sub-rows laid out the same way.
void FlattenRows(const TQELCollection& rows, std::vector<const TQELCacheItem*>& out) {
    // A row is itself the collection of its sub-rows, hence the recursive call on *row. With rows
    // A (holding A1 and A2) and B the result is B, A2, A1, A: sub-rows stand before their parent,
    // and nothing in the list marks the nesting.
    for (int i = rows.Count() - 1; i >= 0; --i) {
        const auto* row = dynamic_cast<const TQELCacheItem*>(rows.Items(i));
        if (!row) continue;
        FlattenRows(*row, out);
        out.push_back(row);
    }
}

// The text a value is written as (by the column's data type).
std::string ValueText(const TQELCacheItem& row, int position) {
    const auto type = int(row.TableLabel().Columns(position).DataType());
    // Types from dtMemo on are written as empty text, without fetching the value; the test depends
    // on the order of the enumeration.
    if (type >= platform::dtMemo) return {};
    const platform::Variant value = row.GetValue(position);
    if (type != platform::dtGuidText) return value.AsString();
    const std::string text = platform::Trim(value.AsString());
    platform::TGUID guid;
    if (text.empty()) return GuidToHex(guid);
    if (platform::TryStringToGUID(text, guid)) return GuidToHex(guid);
    return text;  // already hex digits, or not a GUID: as it is
}

// A copy of every row of rows, added to target.
void CopyRows(const TQELCollection& rows, TQELCollection& target) {
    // The clones belong to target and the source keeps its own rows, which is what allows ReadDpk
    // to give the same rows to several packages.
    for (const platform::TQELBase* item : rows) target.Add(item->Clone());
}

void MoveRows(TQELCollection& rows, TQELCollection& target) {
    // Ownership passes with the pointers, so no row is copied. The rows are added to those target
    // already holds; callers that mean to replace rows clear target first.
    for (auto& row : rows.ReleaseAll()) target.Add(std::move(row));
}

// The text of the named column of a row; "" when the row has no such column.
std::string ColumnText(TQELCacheItem& row, const char* column) {
    const int position = row.IndexOfName(column);
    return position < 0 ? std::string() : row.GetValue(position).AsString();
}

bool TextToBool(const std::string& text, bool& out) {
    const std::string t = platform::Trim(text);
    // Numbers are tried first: "-1" and "1" give true, "0" gives false. For a text that is neither
    // a number nor one of the two words the result is false and out keeps what the caller put in
    // it.
    int64_t number;
    if (platform::TryStrToInt64(t, number)) {
        out = number != 0;
        return true;
    }
    if (platform::SameText(t, "true")) {
        out = true;
        return true;
    }
    if (platform::SameText(t, "false")) {
        out = false;
        return true;
    }
    return false;
}

// Sets a field of row from the text of its value, by the column's data type.
void SetFieldFromText(TQELCacheItem& row, int position, const std::string& text) {
    // A text that does not parse becomes false, 0, 1899-01-01 or a default GUID according to the
    // column, so one unreadable value does not stop the reading of the file. Clearing the field is
    // kept for a setter that throws.
    platform::TQELPrmtrObjFld field(&row, position);
    try {
        switch (field.DataType()) {
            case platform::dtBoolean: {
                bool value = false;
                TextToBool(text, value);
                field.SetAsBoolean(value);
                break;
            }
            case platform::dtFixedString:
            case platform::dtString:
            case platform::dtWideMemo: field.SetAsString(text); break;
            case platform::dtBytes:
            case platform::dtSmallInt:
            case platform::dtInteger:
            case platform::dtLargeInt: {
                int64_t value = 0;
                if (!platform::TryStrToInt64(platform::Trim(text), value)) value = 0;
                field.SetAsInt64(value);
                break;
            }
            case platform::dtDateTime: {
                platform::TDateTime value;
                if (!platform::TryStrToDateTime(platform::Trim(text), value)) value = platform::EncodeDate(1899, 1, 1);
                field.SetAsDateTime(value);
                break;
            }
            case platform::dtFloat:
            case platform::dtCurrency: {
                double value = 0;
                if (!platform::TryStrToFloat(platform::Trim(text), value)) value = 0;
                field.SetAsFloat(value);
                break;
            }
            case platform::dtGuidText: {
                platform::TGUID value;
                // Caught on the spot, a text that is no GUID is stored as a default one, and the
                // outer handler does not get to clear the field.
                try {
                    value = HexToGUID(platform::Trim(text));
                } catch (const platform::EConvertError&) {
                    value = platform::TGUID{};
                }
                field.SetAsGUID(value);
                break;
            }
            default: break;  // large objects are not read
        }
    } catch (const platform::EQELException&) {
        field.Clear();  // a value the column cannot hold stays empty
    }
}

}  // namespace

// ---- data types ---------------------------------------------------------------------

int32_t TK8DECCIXmlFilter::GetCIDataType(int DataType) {
    // The list is indexed by the column's data type, so its 13 entries must stay in the order of
    // that enumeration: type 5 gives -5, type 12 gives 2004. A type outside 0 to 12 gets 12
    // instead of reading past the list.
    static constexpr int32_t codes[] = {16, 1, -2, 4, 4, -5, 91, 6, 8, 12, 12, 12, 2004};
    return DataType >= 0 && DataType < int(std::size(codes)) ? codes[DataType] : 12;
}

std::string TK8DECCIXmlFilter::GetJavaDataType(int DataType) {
    // Indexed by the data type like the list in GetCIDataType. Here a type outside it yields an
    // empty text, which is written as an empty datatype element.
    static constexpr const char* names[] = {
        "java.lang.Boolean", "java.lang.String", "java.lang.Byte",  "java.lang.Integer", "java.lang.Integer",
        "java.lang.Integer", "java.sql.Date",    "java.lang.Float", "java.lang.Double",  "java.lang.String",
        "java.lang.String",  "java.lang.String", "java.sql.Blob"};
    return DataType >= 0 && DataType < int(std::size(names)) ? names[DataType] : "";
}

// ---- the writer ---------------------------------------------------------------------

void TK8DECCIXmlWriter::DoWrite(IDBService* DBService, TQELDataPackage* Package, pugi::xml_node Node) {
    // The service pointer is kept for the methods below and must stay valid while they run. It may
    // be null: table labels looked up by ID or name are then missing, and their caches are written
    // without label or rows. A null package or an empty node writes nothing.
    DBService_ = DBService;
    if (Package && Node) SwitchItemToWrite(*Package, Node);
}

void TK8DECCIXmlWriter::SwitchItemToWrite(TQELDataPackage& Package, pugi::xml_node Node) {
    // The first cast that fits decides, so a class derived from one tested here would have to be
    // tested before it. A package of no class listed writes nothing; its item element keeps the
    // kind "object", which is no class name, and the reader skips it. The two group packages have
    // no fields written beyond the common block, so they are handled here.
    if (auto* task = dynamic_cast<platform::TK8DataPackage*>(&Package)) {
        WriteDpk(*task, Node);
    } else if (auto* baseData = dynamic_cast<platform::TBaseDataPackage*>(&Package)) {
        WriteBaseDataDpk(*baseData, Node);
    } else if (auto* org = dynamic_cast<platform::TOrgUnitDataPackage*>(&Package)) {
        WriteOrgDpk(*org, Node);
    } else if (dynamic_cast<platform::TBaseDataGroupPackage*>(&Package)) {
        SetClass(Node, ciBaseDataGroup);
        WriteBaseDpk(Package, Node, true);
    } else if (auto* bill = dynamic_cast<platform::TBillDsgnPackage*>(&Package)) {
        WriteBillDpk(*bill, Node);
    } else if (dynamic_cast<platform::TBillDsgnDataPackage*>(&Package)) {
        SetClass(Node, ciBillGroup);
        WriteBaseDpk(Package, Node, true);
    } else if (auto* param = dynamic_cast<TK8AuditParamPacking*>(&Package)) {
        WriteParamDpk(*param, Node);
    } else if (auto* table = dynamic_cast<TTableDataPackage*>(&Package)) {
        WriteTableDpk(*table, Node);
    } else if (auto* audit = dynamic_cast<TK8AuditDataPackage*>(&Package)) {
        WriteAuditDpk(*audit, Node);
    }
}

void TK8DECCIXmlWriter::WriteBaseDpk(const TQELDataPackage& Package, pugi::xml_node Node, bool WithItems) {
    // Writes the block shared by the package kinds other than the task. WithItems is false for an
    // approval package, which makes its own list of items, and a package without items gets no
    // items element at all.
    MakeInt(Node, cK8BaseDpk_stage, Package.GetStage());
    MakeInt(Node, cK8BaseDpk_stageState, Package.GetStageState());
    MakeText(Node, cK8BaseDpk_version, "0");
    // Just the low seven bits of the mode travel: 0x83 is written as 3.
    MakeInt(Node, cK8BaseDpk_mode, Package.GetMode() & 0x7F);
    MakeText(Node, cK8BaseDpk_caption, Package.GetAttribuilt(1));
    MakeText(Node, cK8BaseDpk_description, Package.GetAttribuilt(2));
    // A new GUID at each writing, so writing one package twice gives different texts. ReadBaseDpk
    // does not read the element; the task writes its own GUID instead, and ReadDpk does read that.
    MakeText(Node, cK8BaseDpk_guid, GuidToHex(platform::CreateGUID()));
    MakeNode(Node, cK8BaseDpk_executeFlags);
    MakeText(Node, cK8BaseDpk_name, Package.GetAttribuilt(1));
    if (WithItems && Package.Count() > 0) WriteItems(Package, Node);
}

void TK8DECCIXmlWriter::WriteItems(const TQELDataPackage& Package, pugi::xml_node Node) {
    pugi::xml_node items = MakeNode(Node, cK8BaseDpk_items);
    for (int i = 0; i < Package.Count(); ++i) {
        pugi::xml_node item = MakeNode(items, cArrayList_Item);
        if (TQELDataPackage* package = Package.ItemPackage(i)) SwitchItemToWrite(*package, item);
    }
}

void TK8DECCIXmlWriter::WriteDpk(platform::TK8DataPackage& Package, pugi::xml_node Node) {
    // The class name goes on an inner task element, not on the node given; SwitchItemToRead steps
    // down to it when the outer one names no class. Writing also changes the package: the source
    // and destination organisations in Data are filled in below, which is why it is not const.
    pugi::xml_node task = Node.append_child(kTaskElement);
    SetClass(task, ciTask);
    platform::TK8DataPackageData& data = Package.Data;
    MakeInt(task, cK8BaseDpk_stage, Package.GetStage());
    MakeInt(task, cK8BaseDpk_stageState, Package.GetStageState());
    MakeInt(task, cK8BaseDpk_mode, Package.GetMode() & 0x7F);
    pugi::xml_node cycle = MakeNode(task, cK8Dpk_cycleInfo);
    MakeInt(cycle, cK8Dpk_cycleType, data.CycleInfo.CycleType);
    MakeInt(cycle, cK8Dpk_month, data.CycleInfo.Month);
    MakeInt(cycle, cK8Dpk_week, data.CycleInfo.Week);
    MakeInt(cycle, cK8Dpk_day, data.CycleInfo.Day);
    MakeInt(cycle, cK8Dpk_hour, data.CycleInfo.Hour);
    MakeInt(cycle, cK8Dpk_minute, data.CycleInfo.Minute);
    MakeInt(task, cK8BaseDpk_version, data.Version);
    MakeText(task, cK8Dpk_isCycleTask, cBoolTypeString[data.IsCycleTask ? 1 : 0]);
    MakeText(task, cK8Dpk_orgUnitMode, FlagText(data.OrgUnitMode));
    MakeText(task, cK8Dpk_isSharedToOffspring, FlagText(data.IsSharedToOffspring));
    MakeText(task, cK8Dpk_isSelectAllOrg, FlagText(data.IsSelectAllOrg));
    MakeText(task, cK8BaseDpk_guid, GuidToHex(Package.GetGUID()));
    MakeText(task, cK8Dpk_usefulLife, platform::DateToStr(data.UsefulLife));
    MakeText(task, cK8BaseDpk_caption, Package.GetCaption());
    MakeText(task, cK8BaseDpk_name, Package.GetAttribuilt(1));
    MakeText(task, cK8BaseDpk_description, Package.GetDescription());

    // The organisation data: the unit of the task's own row by its mode, and
    // the rows of the organisation packages of its approval packages.
    const platform::TOrgInfoData own = platform::OrgInfoOfRow(Package.SourOrgCacheItem());
    const int32_t mode = Package.GetMode();
    // A report-up task has its own unit as the source, a download task as the destination. This
    // replaces what Data held; in other modes both stay as they were.
    if (mode == platform::dpmReportUp) data.SourOrg = {own.OrgID, own.OrgName, own.OrgCode};
    if (mode == platform::dpmDownload) data.DestOrg = {own.OrgID, own.OrgName, own.OrgCode};
    TRows orgRows;
    // Gathers the top rows of the organisation packages lying directly in approval packages, at
    // whatever depth of the task those are. WriteOrgDpk writes nothing for such packages, so this
    // is where their rows get into the file.
    ForEachPackage(Package, [&](TQELDataPackage& package) {
        if (!dynamic_cast<TK8AuditDataPackage*>(&package)) return;
        for (int i = 0; i < package.Count(); ++i)
            if (auto* org = dynamic_cast<platform::TOrgUnitDataPackage*>(package.ItemPackage(i))) {
                const TRows top = RowsOf(org->OrgRows);
                orgRows.insert(orgRows.end(), top.begin(), top.end());
            }
    });
    if (orgRows.empty() && Package.HasSourOrg()) orgRows.push_back(&Package.SourOrgCacheItem());
    WriteTablecache(DBService_ ? DBService_->GetLabelByID(CITableOrgUnit) : nullptr, orgRows,
                    MakeNode(task, cK8Dpk_sourceOrgCacheItem));
    // Must come after the two mode lines and before the organisations are written: a source ID
    // still 0 is filled from the first gathered row, so a download task can get a source too.
    if (data.SourOrg.OrgID == 0 && !orgRows.empty()) {
        const platform::TOrgInfoData first = platform::OrgInfoOfRow(*orgRows.front());
        data.SourOrg = {first.OrgID, first.OrgName, first.OrgCode};
    }
    for (const auto& [des, org] :
         {std::pair{cK8Dpk_sourOrg, &data.SourOrg}, std::pair{cK8Dpk_DestOrg, &data.DestOrg}}) {
        pugi::xml_node node = MakeNode(task, des);
        MakeInt(node, cK8Dpk_OrgInfo_OrgID, org->OrgID);
        MakeText(node, cK8Dpk_OrgInfo_OrgName, org->OrgName);
        MakeText(node, cK8Dpk_OrgInfo_OrgCode, org->OrgCode);
    }
    pugi::xml_node orgList = MakeNode(task, cK8Dpk_orgUnitList);
    for (int i = 0; i < Package.OrgList.Count(); ++i)
        MakeText(MakeNode(orgList, cOrgUnitList_item), cOrgInfo_orgCode, Package.OrgList[i].Data.OrgCode);
    WriteItems(Package, task);  // always, an empty element for a task without items
}

void TK8DECCIXmlWriter::WriteBaseDataDpk(const platform::TBaseDataPackage& Package, pugi::xml_node Node) {
    SetClass(Node, ciBaseData);
    WriteBaseDpk(Package, Node, true);
    pugi::xml_node caches = MakeNode(MakeNode(Node, cBlnDpk_tableCaches), cTableCaches_items);
    const auto label = [this](int32_t tableID) { return DBService_ ? DBService_->GetLabelByID(tableID) : nullptr; };
    // The main table comes first, then the second table if it has an ID, then the header table.
    // The reader does not count on this order: it tells the caches apart by their labels.
    WriteTablecache(label(Package.Data.MainTableID), RowsOf(Package.MainRows), MakeNode(caches, cTableCaches_item));
    if (Package.Data.SecondTableID != 0)
        WriteTablecache(label(Package.Data.SecondTableID), RowsOf(Package.SecondRows),
                        MakeNode(caches, cTableCaches_item));
    WriteTablecache(label(CITableBaseDataHead), RowsOf(Package.HeaderRows), MakeNode(caches, cTableCaches_item));
}

void TK8DECCIXmlWriter::WriteOrgDpk(const platform::TOrgUnitDataPackage& Package, pugi::xml_node Node) {
    // Inside an approval package the rows travel in the task's organisation data.
    if (dynamic_cast<const TK8AuditDataPackage*>(Package.OwnerPackage())) return;
    // When the method has returned above, the element keeps the kind "object"; the reader skips
    // it, and ReadDpk inserts new organisation packages made from the task's rows.
    SetClass(Node, ciOrgUnit);
    WriteBaseDpk(Package, Node, true);
    TRows rows;
    FlattenRows(Package.OrgRows, rows);
    pugi::xml_node caches = MakeNode(MakeNode(Node, cBlnDpk_tableCaches), cTableCaches_items);
    WriteTablecache(DBService_ ? DBService_->GetLabelByID(CITableOrgUnit) : nullptr, rows,
                    MakeNode(caches, cTableCaches_item));
}

void TK8DECCIXmlWriter::WriteBillDpk(const platform::TBillDsgnPackage& Package, pugi::xml_node Node) {
    SetClass(Node, ciBill);
    WriteBaseDpk(Package, Node, true);
    const platform::TBillDsgnPackageData& data = Package.Data;
    MakeInt(Node, cBillDpk_packageKind, data.PackageKind);
    MakeInt(Node, cBillDpk_billIdentifier, data.BillIdentifier);
    MakeText(Node, cBillDpk_IncludeBlob, FlagText(data.IncludeBlob));
    MakeText(Node, cBillDpk_getSelfAndSubData, FlagText(data.GetSelfAndSubData));
    // The action is written one lower, 0 to 3 as -1 to 2, and ReadBillDpk adds the one again.
    // Outside that range the element is left out and the reader leaves the package's value as it
    // is.
    if (data.PrepareAction >= 0 && data.PrepareAction <= 3)
        MakeInt(Node, cBillDpk_prepareActions, data.PrepareAction - 1);
    pugi::xml_node committed = MakeNode(Node, cBillDpk_commitedList);
    for (const platform::TBillRecordBrief& brief : Package.MasterTable.RecordBriefs) {
        pugi::xml_node item = MakeNode(committed, cRecordBrief_item);
        MakeText(item, cRecordBrief_guid, GuidToHex(brief.GUID));
        MakeInt(item, cRecordBrief_version, brief.Version);
    }
    pugi::xml_node deleted = MakeNode(Node, cBillDpk_deletedList);
    for (const platform::TGUID& guid : Package.MasterTable.DeletedGUIDs)
        MakeText(deleted, cArrayList_Item, GuidToHex(guid));
    if (Package.BaseDataLists.Count() > 0) {
        pugi::xml_node trees = MakeNode(MakeNode(Node, cBillDpk_baseDataTrees), cBillBaseDataTrees_items);
        for (int l = 0; l < Package.BaseDataLists.Count(); ++l) {
            const platform::TBaseDataList& list = Package.BaseDataLists[l];
            pugi::xml_node tree = MakeNode(trees, cBillBaseDataTrees_item);
            MakeInt(tree, cBillBaseDataTree_tableID, list.TableID);
            pugi::xml_node entries = MakeNode(tree, cBillBaseDataTree_items);
            for (int i = 0; i < list.Count(); ++i) {
                const platform::TBaseDataListItem& entry = list[i];
                pugi::xml_node node = MakeNode(entries, cBillBaseDataTree_item);
                MakeInt(node, cBillBaseDataTreeItem_rwid, entry.Data.RwID);
                MakeText(node, cBillBaseDataTreeItem_stdcode, entry.Data.StdCode);
                // An entry without a parent code gets no parentRwid. Otherwise the linked parent
                // is preferred, and if the link is not set the list is searched by code. When that
                // fails too the element is left out and reads back as 0.
                if (entry.Data.ParentCode.empty()) continue;
                const platform::TBaseDataListItem* parent =
                    entry.Parent ? entry.Parent : list.FindByCode(entry.Data.ParentCode);
                if (parent) MakeInt(node, cBillBaseDataTreeItem_parentRwid, parent->Data.RwID);
            }
        }
    }
    // These tables bring their own labels, so they are written even without a database service,
    // which is needed here just for the names of referenced tables.
    const std::pair<const TCIPropDes*, const platform::TBillTableProp*> tables[] = {
        {&cBillDpk_masterTableCache, &Package.MasterTable},
        {&cBillDpk_detailTableCache, &Package.DetailTable},
        {&cBillDpk_assistTableCache, &Package.AssistTable}};
    for (const auto& [des, table] : tables) WriteTablecache(&table->Label, RowsOf(table->Rows), MakeNode(Node, *des));
}

void TK8DECCIXmlWriter::WriteParamDpk(const TK8AuditParamPacking& Package, pugi::xml_node Node) {
    SetClass(Node, ciAuditParam);
    WriteBaseDpk(Package, Node, true);
    pugi::xml_node caches = MakeNode(MakeNode(Node, cBlnDpk_tableCaches), cTableCaches_items);
    // The tables are found by name, and ReadParamDpk compares the same three names; a name changed
    // here must be changed there, or its rows are dropped on reading.
    const std::pair<const char*, const TQELCollection*> tables[] = {{"yvam_cfgflowsort", &Package.FlowSortRows},
                                                                    {"yvam_cfgflowtrade", &Package.FlowTradeRows},
                                                                    {"yvam_cfgflow", &Package.FlowRows}};
    for (const auto& [name, rows] : tables) {
        // The item is made before the label is looked up, so an unknown table leaves an empty
        // element, for which ReadTablecache returns null.
        pugi::xml_node item = MakeNode(caches, cTableCaches_item);
        if (const TQELTableLabel* label = DBService_ ? DBService_->GetLabelByName(name) : nullptr)
            WriteTablecache(label, RowsOf(*rows), item);
    }
}

void TK8DECCIXmlWriter::WriteTableDpk(const TTableDataPackage& Package, pugi::xml_node Node) {
    SetClass(Node, ciTable);
    WriteBaseDpk(Package, Node, true);
    pugi::xml_node caches = MakeNode(MakeNode(Node, cBlnDpk_tableCaches), cTableCaches_items);
    for (int i = 0; i < Package.Tables.Count(); ++i) {
        const TTableWithData& table = Package.Tables.GetTableData(i);
        WriteTablecache(&table.TableLabel, RowsOf(table.Rows), MakeNode(caches, cTableCaches_item));
    }
}

void TK8DECCIXmlWriter::WriteAuditDpk(const TK8AuditDataPackage& Package, pugi::xml_node Node) {
    SetClass(Node, ciAudit);
    // The items are held back here because the list written further down differs from the
    // package's own: it starts with the derived bill package and takes in bill packages but not
    // the others.
    WriteBaseDpk(Package, Node, false);
    // The rows of every approval item, each list from its last row to its
    // first: head rows and their body rows, bill master rows and their detail
    // rows. The package keeps its rows.
    TRows heads, bodies, masters, details;
    const auto gather = [](const TQELCollection& rows, TRows& top, TRows& sub) {
        // With head rows H1 (body rows b1, b2) and H2 (b3), top becomes H2, H1 and sub becomes b3,
        // b2, b1. The nesting is lost in the two flat lists; ReadAuditDpk restores it from the key
        // columns, and its own backward walk puts b1 before b2 again.
        for (int i = rows.Count() - 1; i >= 0; --i) {
            const auto* row = dynamic_cast<const TQELCacheItem*>(rows.Items(i));
            if (!row) continue;
            for (int k = row->Count() - 1; k >= 0; --k)
                if (const auto* subRow = dynamic_cast<const TQELCacheItem*>(row->Items(k))) sub.push_back(subRow);
            top.push_back(row);
        }
    };
    const std::vector<TK8AuditDataItem*> auditItems = Package.AuditItems();
    for (const TK8AuditDataItem* item : auditItems) {
        gather(item->AuditRows, heads, bodies);
        gather(item->BillRows, masters, details);
    }
    const auto label = [this](int32_t tableID) { return DBService_ ? DBService_->GetLabelByID(tableID) : nullptr; };
    WriteTablecache(label(CITableAuditHead), heads, MakeNode(Node, cAuditDpk_auditBillHead));
    WriteTablecache(label(CITableAuditBody), bodies, MakeNode(Node, cAuditDpk_auditBillBody));

    // The bills themselves travel as a bill package of the bill type.
    std::unique_ptr<platform::TBillDsgnPackage> derived;
    if (!auditItems.empty()) {
        derived = std::make_unique<platform::TBillDsgnPackage>();
        derived->Data.BillIdentifier = Package.Data.BillType;
        // The stage is raised by one when the state is not 0, the same rule by which ReadBaseDpk
        // sets the stage of a package it reads.
        derived->ResteStage(Package.GetStage() + (Package.GetStageState() != 0 ? 1 : 0));
        derived->SetMode(Package.GetMode());
        // The bill type's row in jc_billformat names the master and detail tables. Without a
        // service or a matching row both IDs stay 0 and the loop below adds no rows.
        int32_t masterID = 0, detailID = 0;
        if (DBService_) {
            const platform::IQELRecordSet rs = DBService_->OpenQuery(platform::Format(
                " select MasterTableID, DetialTableID from jc_billformat where RwID = %d", {Package.Data.BillType}));
            if (rs && rs->RecordCount() > 0 && rs->FieldCount() >= 2) {
                rs->First();
                masterID = rs->Fields(0).AsInteger();
                detailID = rs->Fields(1).AsInteger();
            }
        }
        const std::pair<int32_t, std::pair<const TRows*, platform::TBillTableProp*>> parts[] = {
            {masterID, {&masters, &derived->MasterTable}}, {detailID, {&details, &derived->DetailTable}}};
        for (const auto& [tableID, part] : parts) {
            const auto& [rows, table] = part;
            if (rows->empty() || tableID == 0) continue;
            table->Label.SetLabel(label(tableID));
            // Clones are added, because a row in a collection belongs to it and the approval
            // package keeps its own.
            for (const TQELCacheItem* row : *rows) table->Rows.Add(row->Clone());
        }
    }
    bool hasItemPackages = false;
    for (int i = 0; i < Package.Count() && !hasItemPackages; ++i) hasItemPackages = Package.ItemPackage(i) != nullptr;
    if (derived || hasItemPackages) {
        pugi::xml_node items = MakeNode(Node, cK8BaseDpk_items);
        if (derived) WriteBillDpk(*derived, MakeNode(items, cArrayList_Item));
        for (int i = 0; i < Package.Count(); ++i)
            if (auto* bill = dynamic_cast<platform::TBillDsgnPackage*>(Package.ItemPackage(i)))
                WriteBillDpk(*bill, MakeNode(items, cArrayList_Item));
    }
    // In the deferred mode the gathered pointers lead to rows this package owns, so it must
    // outlive the method. Moving the unique pointer does not move the rows, and DoWriteText clears
    // KeepAlive_ once the text is out or an exception ends the writing.
    if (Deferred_ && derived) KeepAlive_.push_back(std::move(derived));  // its rows are written later
    pugi::xml_node guids = MakeNode(Node, cAuditDpk_billGuidList);
    for (const platform::TGUID& guid : Package.Data.BillGUIDs)
        MakeText(guids, cAuditDpk_billGuidListitem, GuidToHex(guid));
    MakeInt(Node, cAuditDpk_billTag, Package.Data.BillType);
}

void TK8DECCIXmlWriter::WriteTablecache(const TQELTableLabel* Label, const TRows& Rows, pugi::xml_node Node) {
    const TQELTableLabelCopy copy(Label);
    WriteTablecache(&copy, Rows, Node);
}

void TK8DECCIXmlWriter::WriteTablecache(const TQELTableLabelCopy* Label, const TRows& Rows, pugi::xml_node Node) {
    const bool hasLabel = Label && !Label->IsEmpty();
    // The data set and its two lists are made whether or not there is a label. Without one the
    // lists stay empty and no tableLabel element follows, and ReadTableLabel returns null for such
    // a cache.
    pugi::xml_node dataSet = MakeNode(Node, cTableCache_dataSet);
    pugi::xml_node columnList = MakeNode(dataSet, cDataSet_columnList);
    pugi::xml_node records = MakeNode(dataSet, cDataSet_records);
    if (hasLabel) {
        for (int c = 0; c < Label->ColumnCount(); ++c) WriteColumn(*Label, c, columnList);
        const uint32_t tableID = Label->TableID();
        // Worked out once for the table instead of once per value. The entries follow the order of
        // columnList, which matters because a record's values carry no column name and are matched
        // by position.
        std::vector<std::pair<int, std::string>> types;  // position, Java type
        for (int c = 0; c < Label->ColumnCount(); ++c)
            types.emplace_back(Label->ColumnPosition(c), GetJavaDataType(int(Label->Columns(c).DataType())));
        // While rows are deferred, just their pointers are kept, together with the still empty
        // records element that marks the place where WriteNodeText puts their text. A table
        // without rows is not entered, and its element is printed as it is.
        TRows kept;
        for (const TQELCacheItem* row : Rows) {
            if (row->TableLabel().TableID() != tableID) continue;  // a row of another table has no place here
            if (Deferred_)
                kept.push_back(row);
            else
                WriteRecord(records, *row, types);
        }
        if (Deferred_ && !kept.empty()) Deferred_->push_back({records, std::move(types), std::move(kept)});
    }
    MakeText(dataSet, cDataSet_cursor, "-1");
    if (!hasLabel) return;
    // The head of the label is taken from the full label behind the copy, while the columns
    // written below are those of the copy.
    const TQELTableLabel& label = *Label->Label();
    pugi::xml_node tableLabel = MakeNode(Node, cTableCache_tableLabel);
    MakeInt(tableLabel, cTableLabel_tableID, label.TableID());
    MakeText(tableLabel, cTableLabel_tableName, label.TableName());
    MakeText(tableLabel, cTableLabel_caption, label.Caption());
    MakeInt(tableLabel, cTableLabel_DetailTableID, platform::LabelDetailTableID(label));
    MakeInt(tableLabel, cTableLabel_MasterTableID, platform::LabelMasterTableID(label));
    MakeInt(tableLabel, cTableLabel_SvrID, label.ServiceID());
    MakeText(tableLabel, cTableLabel_tableType, "0");  // no cube labels here
    pugi::xml_node columns = MakeNode(MakeNode(tableLabel, cTableLabel_columns), cESCollection_items);
    for (int c = 0; c < Label->ColumnCount(); ++c) WriteColumn(*Label, c, columns);
}

void TK8DECCIXmlWriter::WriteRecord(pugi::xml_node Records, const TQELCacheItem& Row,
                                    const std::vector<std::pair<int, std::string>>& Types) {
    // One item per record, with a value and a datatype element for each column. TRecordsTextOut
    // writes the same structure as text, so a change here has to be made there too, or streamed
    // files would differ from written trees.
    pugi::xml_node values = MakeNode(MakeNode(Records, cRecords_item), cRecordItem_columnItems);
    for (const auto& [position, javaType] : Types) {
        pugi::xml_node item = MakeNode(values, cDataitem_item);
        MakeText(item, cDataitem_value, ValueText(Row, position));
        MakeText(item, cDataitem_datatype, javaType);
    }
}

namespace {

// Collects what pugixml prints into a string.
class StringWriter final : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { Text.append(static_cast<const char*>(data), size); }
    std::string Text;
};

// Raw format adds no indentation or line breaks, so the pieces printed by pugixml and the text of
// TRecordsTextOut join without white space between them.
constexpr unsigned kTextFlags = pugi::format_raw;

// Appends text as pugixml prints it (format_raw, UTF-8): up to its first
// NUL, "&" and "<" as entities, ">" as one in character data only, "\"" as
// one in attribute values only, and the control characters as two-digit
// character references (tab, line feed and carriage return stay as they
// are in character data).
void AppendXmlEscaped(std::string& out, std::string_view text, bool attribute) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast matters where char is signed: the bytes of UTF-8 characters outside ASCII would
        // be negative there and pass for control characters.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c != '&' && c != '<' && c != '>' && c != '"') continue;
        if (c == '>' && attribute) continue;
        if (c == '"' && !attribute) continue;
        if (!attribute && (c == '\t' || c == '\n' || c == '\r')) continue;
        // Copies the run of plain characters since the last replaced one in a single step. For
        // "a<b" that is "a", then comes the entity, and "b" follows after the loop.
        out.append(text.data() + start, i - start);
        start = i + 1;
        switch (c) {
            // A text handed to set_value by c_str() ends at the same place.
            case 0: return;
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Here c is below 32, so two digits are enough: a tab in an attribute is written
                // with the digits 09, character 31 with 31.
                out += "&#";
                out += char('0' + c / 10);
                out += char('0' + c % 10);
                out += ';';
        }
    }
    out.append(text.data() + start, text.size() - start);
}

// The start tag of an element made from des ("<name c=\"kind\">"), or the
// tag of the element without content ("<name c=\"kind\"/>").
std::string XmlStartTag(const TCIPropDes& des, bool empty) {
    std::string tag = "<";
    tag += des.Name;
    if (*des.AttrName) {
        tag += ' ';
        tag += des.AttrName;
        tag += "=\"";
        AppendXmlEscaped(tag, des.AttrValue, true);
        tag += '"';
    }
    tag += empty ? "/>" : ">";
    return tag;
}

std::string XmlEndTag(const TCIPropDes& des) { return std::string("</") + des.Name + ">"; }

// The rows of one "records" element written straight out as text, the bytes
// WriteRecord's elements print as: the fixed tags are made once, the values
// escaped into a buffer handed on in pieces of about kFlushBytes.
class TRecordsTextOut {
public:
    TRecordsTextOut(const std::vector<std::pair<int, std::string>>& types, pugi::xml_writer& out)
        : types_(types), out_(out) {
        recordOpen_ = XmlStartTag(cRecords_item, false);
        recordClose_ = "</" + std::string(cRecords_item.Name) + ">";
        if (types.empty()) {
            recordOpen_ += XmlStartTag(cRecordItem_columnItems, true);
        } else {
            recordOpen_ += XmlStartTag(cRecordItem_columnItems, false);
            recordClose_.insert(0, XmlEndTag(cRecordItem_columnItems));
        }
        valueOpen_ = XmlStartTag(cDataitem_item, false) + XmlStartTag(cDataitem_value, false);
        valueEmpty_ = XmlStartTag(cDataitem_item, false) + XmlStartTag(cDataitem_value, true);
        valueClose_ = XmlEndTag(cDataitem_value);
        // The Java type is fixed per column, so all that follows a value is made here once and
        // appended unchanged for each record.
        for (const auto& type : types) {
            std::string tail;
            if (type.second.empty()) {
                tail = XmlStartTag(cDataitem_datatype, true);
            } else {
                tail = XmlStartTag(cDataitem_datatype, false);
                AppendXmlEscaped(tail, type.second, false);
                tail += XmlEndTag(cDataitem_datatype);
            }
            tail += XmlEndTag(cDataitem_item);
            typeTails_.push_back(std::move(tail));
        }
        buffer_.reserve(kFlushBytes + 4096);
    }
    // Nothing is flushed here; the caller has to call Flush after the last Write, or the records
    // still in the buffer are lost.
    ~TRecordsTextOut() = default;
    TRecordsTextOut(const TRecordsTextOut&) = delete;
    TRecordsTextOut& operator=(const TRecordsTextOut&) = delete;

    void Write(const TQELCacheItem& row) {
        buffer_ += recordOpen_;
        for (size_t c = 0; c < types_.size(); ++c) {
            const std::string text = ValueText(row, types_[c].first);
            if (text.empty()) {
                buffer_ += valueEmpty_;
            } else {
                buffer_ += valueOpen_;
                AppendXmlEscaped(buffer_, text, false);
                buffer_ += valueClose_;
            }
            buffer_ += typeTails_[c];
        }
        buffer_ += recordClose_;
        // The buffer is handed on between records once it holds 65536 bytes or more, so a piece
        // can be longer than that by nearly one record.
        if (buffer_.size() >= kFlushBytes) Flush();
    }

    void Flush() {
        if (!buffer_.empty()) out_.write(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

private:
    static constexpr size_t kFlushBytes = size_t(64) << 10;
    // The column types and the writer are held by reference and must outlive the object.
    const std::vector<std::pair<int, std::string>>& types_;
    pugi::xml_writer& out_;
    std::string recordOpen_, recordClose_, valueOpen_, valueEmpty_, valueClose_;
    std::vector<std::string> typeTails_;  // per column: its data type element and the value's end tag
    std::string buffer_;
};

}  // namespace

void TK8DECCIXmlWriter::DoWriteText(IDBService* DBService, TQELDataPackage& Package, const char* Root,
                                    const char* Encoding, pugi::xml_writer& Out) {
    // There are two passes: DoWrite builds the tree with the rows left out and listed in deferred,
    // then the tree is walked and the rows are written at their places. The package and its rows
    // must not change in between, as the list holds pointers to them.
    std::vector<TDeferredRows> deferred;
    Deferred_ = &deferred;
    // Takes back the pointer to the local list and frees the kept packages on every way out, an
    // exception included. It is declared after deferred and so runs while that list still exists.
    struct Reset {
        TK8DECCIXmlWriter& w;
        ~Reset() {
            w.Deferred_ = nullptr;
            w.KeepAlive_.clear();
        }
    } reset{*this};
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    // The name is just put into the declaration. The text passed to Out is printed as UTF-8
    // whatever the name says, so a conversion to the named encoding is up to Out.
    decl.append_attribute("encoding") = Encoding;
    DoWrite(DBService, &Package, doc.append_child(Root));
    Deferred_ = nullptr;
    // The elements on the way to a "records" element with rows are written
    // tag by tag; every other element as pugixml prints it.
    std::vector<TDeferredRows*> byNode;
    // The pointers lead into deferred, which does not grow any more now that Deferred_ is null.
    // Sorting by the address of the element lets WriteNodeText find the rows of a node by binary
    // search.
    for (TDeferredRows& d : deferred) byNode.push_back(&d);
    std::sort(byNode.begin(), byNode.end(), [](const TDeferredRows* a, const TDeferredRows* b) {
        return a->Records.internal_object() < b->Records.internal_object();
    });
    pending_ = &byNode;
    // Holds each element from a records element with rows up to the document: for records inside
    // dataSet inside item, these are records, dataSet, item and so on upwards. Ancestors shared by
    // several tables appear more than once, which does a binary search no harm.
    std::vector<const void*> ways;
    for (TDeferredRows& d : deferred)
        for (pugi::xml_node n = d.Records; n; n = n.parent()) ways.push_back(n.internal_object());
    std::sort(ways.begin(), ways.end());
    ways_ = &ways;
    struct Clear {
        TK8DECCIXmlWriter& w;
        ~Clear() {
            w.pending_ = nullptr;
            w.ways_ = nullptr;
        }
    } clear{*this};
    for (pugi::xml_node node : doc.children()) WriteNodeText(node, Out);
}

void TK8DECCIXmlWriter::WriteNodeText(pugi::xml_node Node, pugi::xml_writer& Out) const {
    // Where no deferred rows lie below the node, its whole subtree goes to pugixml at once.
    if (!std::binary_search(ways_->begin(), ways_->end(), static_cast<const void*>(Node.internal_object()))) {
        Node.print(Out, "", kTextFlags, pugi::encoding_utf8);
        return;
    }
    // The start tag as pugixml prints it: the element with its attributes
    // and no content prints as "<name .../>".
    std::string start;
    {
        // A temporary document holds the element with its attributes and no children. Its printed
        // form ends in a slash and a closing bracket; those two characters are cut off and the
        // bracket is put back, which leaves an open start tag with the attributes escaped as
        // pugixml does it.
        pugi::xml_document tag;
        pugi::xml_node e = tag.append_child(Node.name());
        for (pugi::xml_attribute a : Node.attributes()) e.append_attribute(a.name()).set_value(a.value());
        StringWriter w;
        e.print(w, "", kTextFlags, pugi::encoding_utf8);
        start = w.Text.substr(0, w.Text.size() - 2) + ">";
    }
    Out.write(start.data(), start.size());
    for (pugi::xml_node child : Node.children()) WriteNodeText(child, Out);
    // lower_bound gives the first entry not below the address, which may belong to another
    // element, hence the comparison that follows.
    const auto found = std::lower_bound(pending_->begin(), pending_->end(), Node.internal_object(),
                                        [](const TDeferredRows* d, const void* key) {
                                            return static_cast<const void*>(d->Records.internal_object()) < key;
                                        });
    if (found != pending_->end() && static_cast<const void*>((*found)->Records.internal_object()) ==
                                        static_cast<const void*>(Node.internal_object())) {
        // The rows go straight out as text, never as elements.
        const TDeferredRows& d = **found;
        TRecordsTextOut records(d.Types, Out);
        for (const TQELCacheItem* row : d.Rows) records.Write(*row);
        records.Flush();
    }
    const std::string end = std::string("</") + Node.name() + ">";
    Out.write(end.data(), end.size());
}

void TK8DECCIXmlWriter::WriteColumn(const TQELTableLabelCopy& Label, int Index, pugi::xml_node Parent) {
    // Serves both column lists of a cache, the one of the data set and the one of the label. The
    // reader looks a column up by its ID first and then by its name.
    const platform::TQELDBColumnLabel& column = Label.Columns(Index);
    pugi::xml_node item = MakeNode(Parent, cColumnList_Item);
    const uint8_t flags = column.Flags();
    // The referenced flag wins over the row ID flag: a column with both is written as 5.
    MakeText(item, cColumn_dataFlags, (flags & platform::cfReferenced) ? "5" : (flags & platform::cfRowID) ? "3" : "4");
    MakeInt(item, cColumn_columnID, column.ColumnID());
    MakeText(item, cColumn_columnName, column.Name());
    MakeText(item, cColumn_caption, column.Caption());
    MakeInt(item, cColumn_length, column.Length());
    MakeInt(item, cColumn_scale, column.Decimals());
    MakeText(item, cColumn_tableName, Label.TableName());
    MakeInt(item, cColumn_refFamilyID, column.RefDictKind());
    MakeInt(item, cColumn_refFeildId, column.RefColumnID());
    MakeInt(item, cColumn_tableId, Label.TableID());
    MakeInt(item, cColumn_group, column.LinkGroup());
    MakeInt(item, cColumn_datatype, GetCIDataType(int(column.DataType())));
    if (column.DataType() == platform::dtGuidText) MakeText(item, cColumn_isGuidCol, "true");
    const TQELTableLabel* ref =
        column.RefTableID() != 0 && DBService_ ? DBService_->GetLabelByID(int32_t(column.RefTableID())) : nullptr;
    // Without a label for the referenced table both names are written as empty elements. With one,
    // refFieldName is left out when the referenced column is not found.
    if (!ref) {
        MakeNode(item, cColumn_refTableName);
        MakeNode(item, cColumn_refFieldName);
        return;
    }
    MakeText(item, cColumn_refTableName, ref->TableName());
    if (column.RefColumnID() != 0)
        if (const platform::TQELDBColumnLabel* refColumn = ref->FindColumnLabel(column.RefColumnID()))
            MakeText(item, cColumn_refFieldName, refColumn->Name());
}

// ---- the reader ---------------------------------------------------------------------

int32_t TK8DECCIXmlReader::NodeValueToInt(pugi::xml_node Node) {
    int value = 0;
    // Missing, empty and unreadable all come out as 0. Where a missing element must not count as 0
    // the caller tests the node first, as ReadBaseDpk does for the mode.
    return Node && platform::TryStrToInt(platform::Trim(Node.text().get()), value) ? value : 0;
}

std::string TK8DECCIXmlReader::NodeValueToStr(pugi::xml_node Node) { return Node ? Node.text().get() : ""; }

bool TK8DECCIXmlReader::NodeValueToBool(pugi::xml_node Node) {
    bool value = false;
    return Node && TextToBool(Node.text().get(), value) && value;
}

double TK8DECCIXmlReader::NodeValueToReal(pugi::xml_node Node) {
    double value = 0;
    return Node && platform::TryStrToFloat(platform::Trim(Node.text().get()), value) ? value : 0;
}

platform::TDateTime TK8DECCIXmlReader::NodeValueToDate(pugi::xml_node Node) {
    platform::TDateTime value;
    if (Node && platform::TryStrToDateTime(platform::Trim(Node.text().get()), value)) return value;
    return platform::EncodeDate(1899, 1, 1);
}

platform::TGUID TK8DECCIXmlReader::NodeValueToGuid(pugi::xml_node Node) {
    if (!Node) return {};
    try {
        return HexToGUID(platform::Trim(Node.text().get()));
    } catch (const platform::EConvertError&) {
        return {};
    }
}

void TK8DECCIXmlReader::DoRead(IDBService* DBService, pugi::xml_node Node, std::unique_ptr<TQELDataPackage>& Package) {
    if (!DBService) throw platform::EQELException("TK8DECCIXmlReader.DoRead(DBService is Nil)");
    if (!Node) throw platform::EQELException("TK8DECCIXmlReader.DoRead(XmlNode is Nil)");
    DBService_ = DBService;
    // A temporary collection owns what is read, as SwitchItemToRead adds to a collection. If the
    // element names no known class, or the object made is no package, Package keeps what it held,
    // so the caller has to test it.
    TQELCollection made;
    SwitchItemToRead(Node, made);
    if (made.IsEmpty()) return;
    std::unique_ptr<platform::TQELBase> first = made.Extract(0);
    if (auto* package = dynamic_cast<TQELDataPackage*>(first.get())) {
        // The cast is checked before release, so first still owns an object that turns out to be
        // no package and frees it.
        first.release();
        Package.reset(package);
    }
}

void TK8DECCIXmlReader::SwitchItemToRead(pugi::xml_node Node, TQELCollection& Owner) {
    // Packages nest through ReadBaseDpk, so each level passes here, and the depth is checked
    // before anything is created.
    CheckExchangeDepth(Node, Source);
    // An item that holds a task carries the class on its "task" element.
    if (FindClassIDByCiClassName(CheckedExchangeAttribute(Node, kC, Source).value()) == 0)
        if (pugi::xml_node task = Node.child(kTaskElement)) Node = task;
    const platform::ClassID id = FindClassIDByCiClassName(CheckedExchangeAttribute(Node, kC, Source).value());
    // An unknown class is skipped without an error, as is an object the owner does not accept; the
    // unique pointer frees the latter.
    if (id == 0) return;
    std::unique_ptr<platform::TQELBase> object = platform::BaseRegistry().TryCreate(id);
    if (!object || !Owner.ValidateItem(*object)) return;
    // The object is added before it is filled, so it already has its place in the owner while the
    // methods below read its content.
    platform::TQELBase& item = Owner.Add(std::move(object));
    if (auto* task = dynamic_cast<platform::TK8DataPackage*>(&item)) {
        ReadDpk(*task, Node);
    } else if (auto* baseData = dynamic_cast<platform::TBaseDataPackage*>(&item)) {
        ReadBaseDataDpk(*baseData, Node);
    } else if (auto* org = dynamic_cast<platform::TOrgUnitDataPackage*>(&item)) {
        ReadOrgDpk(*org, Node);
    } else if (auto* group = dynamic_cast<platform::TBaseDataGroupPackage*>(&item)) {
        ReadBaseDpk(*group, Node);
    } else if (auto* bill = dynamic_cast<platform::TBillDsgnPackage*>(&item)) {
        ReadBillDpk(*bill, Node);
    } else if (auto* billGroup = dynamic_cast<platform::TBillDsgnDataPackage*>(&item)) {
        ReadBaseDpk(*billGroup, Node);
    } else if (auto* param = dynamic_cast<TK8AuditParamPacking*>(&item)) {
        ReadParamDpk(*param, Node);
    } else if (auto* table = dynamic_cast<TTableDataPackage*>(&item)) {
        ReadTableDpk(*table, Node);
    } else if (auto* audit = dynamic_cast<TK8AuditDataPackage*>(&item)) {
        ReadAuditDpk(*audit, Node);
    }
}

void TK8DECCIXmlReader::ReadBaseDpk(TQELDataPackage& Package, pugi::xml_node Node) {
    const pugi::xml_node stage = Child(Node, cK8BaseDpk_stage);
    const pugi::xml_node state = Child(Node, cK8BaseDpk_stageState);
    // The written stage and state are folded into one number: stage 4 with state 0 gives 4, with
    // another state 5. If either element is missing the stage also goes up by one, so a package
    // with neither starts at 1.
    const int32_t s = NodeValueToInt(stage);
    Package.ResteStage(stage && state && NodeValueToInt(state) == 0 ? s : s + 1);
    if (const pugi::xml_node mode = Child(Node, cK8BaseDpk_mode)) Package.SetMode(NodeValueToInt(mode));
    for (pugi::xml_node item : Child(Node, cK8BaseDpk_items).children())
        if (Named(item, cArrayList_Item)) SwitchItemToRead(item, Package);
}

void TK8DECCIXmlReader::ReadDpk(platform::TK8DataPackage& Package, pugi::xml_node Node) {
    // The items are read first, because the organisation rows below are handed to approval
    // packages that must already be there.
    ReadBaseDpk(Package, Node);
    platform::TK8DataPackageData& data = Package.Data;
    if (const pugi::xml_node cycle = Child(Node, cK8Dpk_cycleInfo)) {
        data.CycleInfo.CycleType = NodeValueToInt(Child(cycle, cK8Dpk_cycleType));
        data.CycleInfo.Month = NodeValueToInt(Child(cycle, cK8Dpk_month));
        data.CycleInfo.Week = NodeValueToInt(Child(cycle, cK8Dpk_week));
        data.CycleInfo.Day = NodeValueToInt(Child(cycle, cK8Dpk_day));
        data.CycleInfo.Hour = NodeValueToInt(Child(cycle, cK8Dpk_hour));
        data.CycleInfo.Minute = NodeValueToInt(Child(cycle, cK8Dpk_minute));
    }
    data.Version = NodeValueToInt(Child(Node, cK8BaseDpk_version));
    data.IsCycleTask = NodeValueToBool(Child(Node, cK8Dpk_isCycleTask));
    data.OrgUnitMode = NodeValueToBool(Child(Node, cK8Dpk_orgUnitMode));
    data.IsSharedToOffspring = NodeValueToBool(Child(Node, cK8Dpk_isSharedToOffspring));
    data.IsSelectAllOrg = NodeValueToBool(Child(Node, cK8Dpk_isSelectAllOrg));
    Package.SetGUID(NodeValueToGuid(Child(Node, cK8BaseDpk_guid)));
    data.UsefulLife = NodeValueToDate(Child(Node, cK8Dpk_usefulLife));
    Package.SetCaption(NodeValueToStr(Child(Node, cK8BaseDpk_caption)));
    Package.SetDescription(NodeValueToStr(Child(Node, cK8BaseDpk_description)));
    for (pugi::xml_node item : Child(Node, cK8Dpk_orgUnitList).children()) {
        if (!Named(item, cOrgUnitList_item) || !item.first_child()) continue;
        if (const pugi::xml_node code = Child(item, cOrgInfo_orgCode))
            Package.OrgList.AddOrg(0, std::string(), NodeValueToStr(code));
    }
    if (const pugi::xml_node cache = Child(Node, cK8Dpk_sourceOrgCacheItem)) {
        TQELCollection rows;
        ReadTablecache(rows, cache);
        if (!rows.IsEmpty()) {
            const auto& first = rows.ItemAs<TQELCacheItem>(0);
            // The first row becomes the task's own row if both refer to the very same table
            // object; the comparison is by address.
            if (&first.TableInfo() == &Package.SourOrgCacheItem().TableInfo()) Package.AssignSourOrgCacheItem(&first);
        }
        // The counterpart of the gathering in WriteDpk: each approval package, at whatever depth,
        // gets a new organisation package at index 0 with its own copies of the rows. Which
        // package a row came from is not in the file, so each gets the full set.
        ForEachPackage(Package, [&rows](TQELDataPackage& package) {
            if (!dynamic_cast<TK8AuditDataPackage*>(&package)) return;
            auto org = std::make_unique<platform::TOrgUnitDataPackage>();
            CopyRows(rows, org->OrgRows);
            package.Insert(0, std::move(org));
        });
    }
    for (const auto& [des, org] :
         {std::pair{cK8Dpk_sourOrg, &data.SourOrg}, std::pair{cK8Dpk_DestOrg, &data.DestOrg}}) {
        // Without the element the lookups below it find nothing either, and the three fields
        // become 0 and empty.
        const pugi::xml_node node = Child(Node, des);
        org->OrgID = NodeValueToInt(Child(node, cK8Dpk_OrgInfo_OrgID));
        org->OrgName = NodeValueToStr(Child(node, cK8Dpk_OrgInfo_OrgName));
        org->OrgCode = NodeValueToStr(Child(node, cK8Dpk_OrgInfo_OrgCode));
    }
}

void TK8DECCIXmlReader::ReadBaseDataDpk(platform::TBaseDataPackage& Package, pugi::xml_node Node) {
    ReadBaseDpk(Package, Node);
    TQELCollection rows;
    for (pugi::xml_node cache : Child(Child(Node, cBlnDpk_tableCaches), cTableCaches_items).children()) {
        if (!Named(cache, cTableCaches_item)) continue;
        rows.Clear();
        const auto label = ReadTablecache(rows, cache);
        if (!label) continue;
        // The label decides where the rows go: the header table is known by its ID, a table that
        // has a master table goes to the second rows, and the rest go to the main rows. For the
        // last two a later cache of the same kind replaces the earlier one.
        if (label->TableID() == uint32_t(CITableBaseDataHead)) {
            if (!rows.IsEmpty()) Package.SetHeaderRow(rows.ItemAs<platform::TK8CacheItem>(0));
        } else if (platform::LabelMasterTableID(*label->Label()) != 0) {
            Package.SecondRows.Clear();
            MoveRows(rows, Package.SecondRows);
            Package.Data.SecondTableID = int32_t(label->TableID());
        } else {
            Package.MainRows.Clear();
            MoveRows(rows, Package.MainRows);
            Package.Data.MainTableID = int32_t(label->TableID());
        }
    }
}

void TK8DECCIXmlReader::ReadOrgDpk(platform::TOrgUnitDataPackage& Package, pugi::xml_node Node) {
    ReadBaseDpk(Package, Node);
    for (pugi::xml_node cache : Child(Child(Node, cBlnDpk_tableCaches), cTableCaches_items).children()) {
        if (!Named(cache, cArrayList_Item)) continue;
        TQELCollection rows;
        ReadTablecache(rows, cache);
        MoveRows(rows, Package.OrgRows);
        // The first matching cache is the one that counts; those after it are not read.
        break;
    }
}

void TK8DECCIXmlReader::ReadBillDpk(platform::TBillDsgnPackage& Package, pugi::xml_node Node) {
    ReadBaseDpk(Package, Node);
    platform::TBillDsgnPackageData& data = Package.Data;
    data.PackageKind = NodeValueToInt(Child(Node, cBillDpk_packageKind));
    data.BillIdentifier = NodeValueToInt(Child(Node, cBillDpk_billIdentifier));
    data.IncludeBlob = NodeValueToBool(Child(Node, cBillDpk_IncludeBlob));
    data.GetSelfAndSubData = NodeValueToBool(Child(Node, cBillDpk_getSelfAndSubData));
    if (const pugi::xml_node prepare = Child(Node, cBillDpk_prepareActions)) {
        // Compared as text against "-1" to "2", so "1" gives action 2. NodeValueToInt would turn
        // an unreadable text into 0 and thereby into action 1; this way the package keeps its
        // value.
        const std::string text = platform::Trim(prepare.text().get());
        for (int action = 0; action <= 3; ++action)
            if (text == platform::IntToStr(action - 1)) data.PrepareAction = action;
    }
    for (pugi::xml_node item : Child(Node, cBillDpk_commitedList).children())
        if (Named(item, cRecordBrief_item))
            Package.MasterTable.AddRecordBrief(NodeValueToGuid(Child(item, cRecordBrief_guid)),
                                               NodeValueToInt(Child(item, cRecordBrief_version)));
    // When the element is there the list is replaced, even by an empty one; without it the old
    // list stays. The committed records above are added to those already present.
    if (const pugi::xml_node deleted = Child(Node, cBillDpk_deletedList)) {
        std::vector<platform::TGUID> guids;
        for (pugi::xml_node item : deleted.children())
            if (Named(item, cArrayList_Item)) guids.push_back(NodeValueToGuid(item));
        Package.MasterTable.DeletedGUIDs = std::move(guids);
    }
    ReadBaseDataTrees(Package.BaseDataLists, Child(Node, cBillDpk_baseDataTrees));
    const std::pair<const TCIPropDes*, platform::TBillTableProp*> tables[] = {
        {&cBillDpk_masterTableCache, &Package.MasterTable},
        {&cBillDpk_detailTableCache, &Package.DetailTable},
        {&cBillDpk_assistTableCache, &Package.AssistTable}};
    for (const auto& [des, table] : tables) {
        const pugi::xml_node cache = Child(Node, *des);
        if (!cache) continue;
        TQELCollection rows;
        const auto label = ReadTablecache(rows, cache);
        // A cache whose table is not known leaves both the rows and the label of the package's
        // table untouched.
        if (!label) continue;
        table->Rows.Clear();
        MoveRows(rows, table->Rows);
        table->Label.Assign(*label);
    }
}

void TK8DECCIXmlReader::ReadBaseDataTrees(platform::TBaseDataLists& Lists, pugi::xml_node Node) {
    for (pugi::xml_node tree : Child(Node, cBillBaseDataTrees_items).children()) {
        // The trees are recognised by the kind in their attribute, not by the element name.
        if (std::string_view(CheckedExchangeAttribute(tree, cBillBaseDataTrees_item.AttrName, Source).value()) !=
            cBillBaseDataTrees_item.AttrValue)
            continue;
        platform::TBaseDataList& list = Lists.Add();
        list.TableID = NodeValueToInt(Child(tree, cBillBaseDataTree_tableID));
        for (pugi::xml_node entry : Child(tree, cBillBaseDataTree_items).children()) {
            if (!Named(entry, cBillBaseDataTree_item)) continue;
            platform::TBaseDataListItem& item =
                list.AddItem(NodeValueToInt(Child(entry, cBillBaseDataTreeItem_rwid)),
                             NodeValueToStr(Child(entry, cBillBaseDataTreeItem_stdcode)));
            item.Data.ParentRwID = NodeValueToInt(Child(entry, cBillBaseDataTreeItem_parentRwid));
        }
        // Linked after the loop, as an entry may stand before its parent in the file.
        list.LinkParents();
    }
}

void TK8DECCIXmlReader::ReadParamDpk(TK8AuditParamPacking& Package, pugi::xml_node Node) {
    ReadBaseDpk(Package, Node);
    TQELCollection rows;
    for (pugi::xml_node cache : Child(Child(Node, cBlnDpk_tableCaches), cTableCaches_items).children()) {
        if (!Named(cache, cArrayList_Item)) continue;
        rows.Clear();
        const auto label = ReadTablecache(rows, cache);
        if (!label) continue;
        // The name comes from the label found for the cache, not straight from the file, and is
        // compared without regard to case. Rows of other tables are dropped, and a table that
        // comes twice adds its rows to the earlier ones.
        const std::string name = label->TableName();
        if (platform::SameText(name, "yvam_cfgflowsort"))
            MoveRows(rows, Package.FlowSortRows);
        else if (platform::SameText(name, "yvam_cfgflowtrade"))
            MoveRows(rows, Package.FlowTradeRows);
        else if (platform::SameText(name, "yvam_cfgflow"))
            MoveRows(rows, Package.FlowRows);
    }
}

void TK8DECCIXmlReader::ReadTableDpk(TTableDataPackage& Package, pugi::xml_node Node) {
    ReadBaseDpk(Package, Node);
    for (pugi::xml_node cache : Child(Child(Node, cBlnDpk_tableCaches), cTableCaches_items).children()) {
        if (!Named(cache, cArrayList_Item)) continue;
        TQELCollection rows;
        const auto label = ReadTablecache(rows, cache);
        if (!label) continue;
        // A table that comes twice keeps one entry with the rows of both.
        // The rows move into the package, never copied.
        TTableWithData* table = Package.Tables.FindByTbID(label->TableID());
        if (!table) table = &Package.Tables.AddTableItem(*label, nullptr);
        MoveRows(rows, table->Rows);
    }
}

void TK8DECCIXmlReader::ReadAuditDpk(TK8AuditDataPackage& Package, pugi::xml_node Node) {
    ReadBaseDpk(Package, Node);
    Package.Data.ProcMode = tpuProcAudit;
    const pugi::xml_node headNode = Child(Node, cAuditDpk_auditBillHead);
    // Without a head element the rest is skipped as well: the body rows, the bills, the GUID list
    // and the bill type.
    if (!headNode) return;
    TQELCollection heads;
    ReadTablecache(heads, headNode);
    auto& item = Package.Items.Add<TK8AuditDataItem>();
    if (const pugi::xml_node bodyNode = Child(Node, cAuditDpk_auditBillBody)) {
        TQELCollection bodies;
        ReadTablecache(bodies, bodyNode);
        // Each body row goes under the head row of its key; one without its head is dropped.
        for (int i = bodies.Count() - 1; i >= 0; --i) {
            // The walk goes from the last row to the first, since SetCollection takes a row out of
            // bodies and Delete shrinks it, while the lower indexes stay valid. It also undoes the
            // writer's reversed order, so the body rows of a head end up in their original order.
            auto* body = dynamic_cast<TQELCacheItem*>(bodies.Items(i));
            const std::string key = body ? ColumnText(*body, "MstrIdent") : std::string();
            TQELCacheItem* head = nullptr;
            // The search ends at the first head with the key. An empty key matches none, so body
            // rows without a key do not gather under heads that have none.
            for (int h = 0; h < heads.Count() && !head && !key.empty(); ++h) {
                auto* candidate = dynamic_cast<TQELCacheItem*>(heads.Items(h));
                if (candidate && ColumnText(*candidate, "Ident") == key) head = candidate;
            }
            if (head)
                body->SetCollection(*head);
            else
                bodies.Delete(i);
        }
    }
    MoveRows(heads, item.AuditRows);
    // The bills: every bill package's master rows, each with its detail rows
    // (a detail row refers to its master by column 2).
    for (int p = 0; p < Package.Count(); ++p) {
        auto* bill = dynamic_cast<platform::TBillDsgnPackage*>(Package.ItemPackage(p));
        if (!bill) continue;
        TQELCollection masters;
        // The masters are cloned because the bill package stays among the items with its own rows;
        // the approval item gets independent ones.
        CopyRows(bill->MasterTable.Rows, masters);
        const TQELCollection& details = bill->DetailTable.Rows;
        // Backward again, so details written in reverse by WriteAuditDpk come out in their first
        // order.
        for (int i = details.Count() - 1; i >= 0; --i) {
            auto* detail = dynamic_cast<TQELCacheItem*>(details.Items(i));
            if (!detail || detail->IndexOfColumnID(2) < 0) continue;
            const platform::Variant masterID = detail->GetValue(detail->IndexOfColumnID(2));
            for (int m = 0; m < masters.Count(); ++m) {
                auto* master = dynamic_cast<TQELCacheItem*>(masters.Items(m));
                // Column 1 of the master is compared with column 2 of the detail as whole numbers:
                // a detail holding 7 goes under the first master whose column 1 is 7. A null
                // reference or a master without the column matches nothing, and a detail without a
                // match is not taken over.
                if (master && master->IndexOfColumnID(1) >= 0 && !masterID.IsNull() &&
                    master->GetValue(master->IndexOfColumnID(1)).AsInt64() == masterID.AsInt64()) {
                    master->Add(detail->Clone());
                    break;
                }
            }
        }
        // The bills of all packages end up in this one item, however many approval items were
        // written.
        MoveRows(masters, item.BillRows);
    }
    if (const pugi::xml_node guids = Child(Node, cAuditDpk_billGuidList)) {
        std::vector<platform::TGUID> list;
        for (pugi::xml_node guid : guids.children())
            if (Named(guid, cAuditDpk_billGuidListitem)) list.push_back(NodeValueToGuid(guid));
        Package.Data.BillGUIDs = std::move(list);
    }
    if (const pugi::xml_node tag = Child(Node, cAuditDpk_billTag)) Package.Data.BillType = NodeValueToInt(tag);
}

std::unique_ptr<TQELTableLabelCopy> TK8DECCIXmlReader::ReadTableLabel(pugi::xml_node Node) {
    const pugi::xml_node tableLabel = Child(Node, cTableCache_tableLabel);
    if (!tableLabel) return nullptr;
    // The file merely says which table and columns are meant; the label itself comes from the
    // service, so captions, lengths and types in the file are ignored. The ID decides when it is
    // not 0, and an unknown ID is not retried by name.
    const int32_t tableID = NodeValueToInt(Child(tableLabel, cTableLabel_tableID));
    const std::string tableName = NodeValueToStr(Child(tableLabel, cTableLabel_tableName));
    const TQELTableLabel* label = tableID != 0         ? DBService_->GetLabelByID(tableID)
                                  : !tableName.empty() ? DBService_->GetLabelByName(tableName)
                                                       : nullptr;
    if (!label) return nullptr;
    auto copy = std::make_unique<TQELTableLabelCopy>(label);
    const pugi::xml_node columns = Child(Child(tableLabel, cTableLabel_columns), cESCollection_items);
    // Without a column list the copy keeps the columns it got from the label.
    if (!columns) return copy;
    std::vector<int> positions;
    for (pugi::xml_node column : columns.children()) {
        if (!NamedNoCase(column, cColumnList_Item)) continue;
        // The lookup takes 16-bit column IDs. The comparison with the cast value keeps 65537 from
        // being cut down to 1 and finding the wrong column; such an ID falls through to the name.
        const int32_t columnID = NodeValueToInt(Child(column, cColumn_columnID));
        const platform::TQELDBColumnLabel* found =
            columnID != 0 && columnID == int16_t(columnID) ? label->FindColumnLabel(int16_t(columnID)) : nullptr;
        if (!found)
            found = label->FindColumnLabelByName(platform::Trim(NodeValueToStr(Child(column, cColumn_columnName))));
        // The positions follow the order of the file, and a column named twice is kept once.
        if (found && std::find(positions.begin(), positions.end(), found->Index()) == positions.end())
            positions.push_back(found->Index());
    }
    copy->SetLabel(*label, std::move(positions));
    return copy;
}

std::unique_ptr<TQELTableLabelCopy> TK8DECCIXmlReader::ReadTablecache(TQELCollection& List, pugi::xml_node Node) {
    std::unique_ptr<TQELTableLabelCopy> label = ReadTableLabel(Node);
    if (!label) return nullptr;
    const pugi::xml_node dataSet = Child(Node, cTableCache_dataSet);
    // Column map: entry i of the column list names the field of value i.
    std::vector<int> map;
    for (pugi::xml_node column : Child(dataSet, cDataSet_columnList).children()) {
        const platform::TQELDBColumnLabel* found = nullptr;
        if (Named(column, cColumnList_Item)) {
            const int32_t columnID = NodeValueToInt(Child(column, cColumn_columnID));
            if (columnID != 0 && columnID == int16_t(columnID)) found = label->FindColumnLabel(int16_t(columnID));
            if (!found)
                found = label->FindColumnLabelByName(platform::Trim(NodeValueToStr(Child(column, cColumn_columnName))));
        }
        // Unknown columns hold their place with -1. A list of a known, an unknown and a known
        // column may give the map 4, -1, 2; the second value of each record is then skipped and
        // the third still reaches field 2.
        map.push_back(found ? found->Index() : -1);
    }
    const TQELTableLabel& table = *label->Label();
    const auto readRecord = [&](pugi::xml_node record) {
        if (!Named(record, cRecords_item)) return;
        const pugi::xml_node values = Child(record, cRecordItem_columnItems);
        // A record without columnItems makes no row; one with an empty columnItems makes an empty
        // row in List.
        if (!values) return;
        platform::TK8CacheItem& row = table.CreateEmptyCacheItem(List);
        // i moves on with every sibling, also one that is not used, to keep in step with the map.
        // Values beyond the column list are ignored, and fields without a value stay as the empty
        // row was made.
        size_t i = 0;
        for (pugi::xml_node value = values.first_child(); value && i < map.size(); value = value.next_sibling(), ++i)
            if (map[i] >= 0 && NamedNoCase(value, cColumnItems_item))
                SetFieldFromText(row, map[i], NodeValueToStr(Child(value, cDataitem_value)));
    };
    const pugi::xml_node records = Child(dataSet, cDataSet_records);
    // If a record source is set and knows this element, it supplies the records, which are then
    // not in the tree. It answers false for an element it does not know, and the element's own
    // children are read.
    if (!Records || !records || !Records->ForEachRecord(records, readRecord))
        for (pugi::xml_node record : records.children()) readRecord(record);
    return label;
}

// ---- package XML files ------------------------------------------------------------------

void SavePackageXmlFile(IDBService& DBService, TQELDataPackage& Package, const std::string& FileName) {
    // Streamed: the rows go out as they are written, never all in one tree.
    SaveExchangeXmlText(FileName, true, [&](pugi::xml_writer& out) {
        TK8DECCIXmlWriter().DoWriteText(&DBService, Package, PackageXmlRoot, "GBK", out);
    });
}

namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The rows of a package XML file, read a part at a time. The rows are
// nearly all of such a file, and as one element tree they took several
// times the file's size. So the text of every "records" element's content
// is cut out of the file's text before it is parsed: the rest (the frame:
// the packages, labels and column lists) is parsed as one tree, and the
// reader gets the records from here, parsed a part of about kPartBytes at a
// time, each part as a document of its own in the file's encoding.
//
// The cut finds the elements by their tags: in UTF-8 and in the Chinese
// code pages a byte below 0x40 is always the character it is, so '<', '>',
// '/', the quotes and the names after '<' are found by their bytes. A text
// the cut does not follow to the end (CDATA sections, a document type,
// unbalanced or unterminated tags) is read as one tree, as before; a part
// that does not parse is reported as the whole file's parse reports it.
class TPackageRecords final : public TK8DECRecordSource {
public:
    // Neither argument is copied, and the spans are offsets into the text, so the file's bytes and
    // the name must outlive the object.
    TPackageRecords(std::string_view text, const std::string& source) : text_(text), source_(source) {}

    // The frame's text, or false when the text is not cut (nothing to cut,
    // or a text the cut does not follow).
    bool Cut(std::string& frame) {
        // Walks the tags once and copies everything but the content of the records elements into
        // frame. An element whose content runs from offset 12 to 19 leaves its start and end tag
        // in frame and the bounds 12 and 19 in its span.
        std::string_view t = text_;
        size_t i = 0;
        size_t copied = 0;
        bool root = false;
        for (;;) {
            const size_t lt = t.find('<', i);
            if (lt == std::string_view::npos) break;
            TTag tag;
            if (!ReadTag(lt, tag)) return false;
            i = tag.End;
            if (tag.Kind != TTag::StartTag) continue;
            if (!root) {
                root = true;
                // What stands before the root, including an XML declaration with its encoding, is
                // put before each part later, so that a part is decoded like the whole file.
                prolog_ = t.substr(0, lt);
            }
            if (tag.Name != cDataSet_records.Name) continue;
            TSpan span;
            // A self-closing element gets a span with a single bound, which means no parts. It is
            // needed all the same, as Bind counts the element.
            span.Bounds.push_back(tag.End);
            if (!tag.SelfClosing) {
                size_t contentEnd = 0;
                // CutContent moves i past the end tag, so elements of the same name inside the
                // content get no span; they are not in the frame either.
                if (!CutContent(tag.End, span, contentEnd, i)) return false;
                frame.append(t.substr(copied, tag.End - copied));
                copied = contentEnd;
            }
            spans_.push_back(std::move(span));
        }
        if (spans_.empty()) return false;
        frame.append(t.substr(copied));
        return true;
    }

    // Ties the "records" elements of the frame's tree, in document order, to
    // the spans cut; false when they do not pair up.
    bool Bind(const pugi::xml_document& frame) {
        size_t k = 0;
        // Goes through the tree in document order without recursion: down to the first child, else
        // on to the next sibling, climbing until there is one. Above the root no sibling is left
        // and n becomes empty, which ends the loop.
        for (pugi::xml_node n = frame.first_child(); n;) {
            if (n.type() == pugi::node_element && Named(n, cDataSet_records)) {
                if (k >= spans_.size()) return false;
                // Keyed by the address of the node, so the frame's document must live as long as
                // records are read from here.
                byNode_.emplace(n.internal_object(), k++);
            }
            if (n.first_child()) {
                n = n.first_child();
                continue;
            }
            while (n && !n.next_sibling()) n = n.parent();
            if (n) n = n.next_sibling();
        }
        return k == spans_.size();
    }

    bool ForEachRecord(pugi::xml_node Records, const std::function<void(pugi::xml_node)>& Each) override {
        const auto found = byNode_.find(Records.internal_object());
        if (found == byNode_.end()) return false;
        const std::vector<size_t>& bounds = spans_[found->second].Bounds;
        std::string part;
        // Two neighbouring bounds enclose a part, so three bounds give two parts and a single
        // bound none.
        for (size_t k = 0; k + 1 < bounds.size(); ++k) {
            // The slice may hold many items side by side, so it is wrapped in a records element to
            // give the part a single root.
            part.assign(prolog_);
            part.append("<").append(cDataSet_records.Name).append(">");
            part.append(text_.substr(bounds[k], bounds[k + 1] - bounds[k]));
            part.append("</").append(cDataSet_records.Name).append(">");
            pugi::xml_document doc;
            try {
                LoadExchangeXml(doc, part, source_, false);
            } catch (const platform::EQELException&) {
                // The whole file's parse names the fault where the file has it.
                pugi::xml_document whole;
                LoadExchangeXml(whole, text_, source_, false);
                throw;
            }
            // The part's document goes at the end of each round, so Each must not keep the node it
            // is given.
            for (pugi::xml_node record : doc.document_element().children()) Each(record);
        }
        return true;
    }

private:
    static constexpr size_t kPartBytes = size_t(1) << 20;

    struct TTag {
        enum { StartTag, EndTag, Other } Kind = Other;
        std::string_view Name;
        bool SelfClosing = false;
        size_t End = 0;  // just after the tag
    };
    struct TSpan {
        std::vector<size_t> Bounds;  // the content's start, the ends of its parts
    };

    // The markup starting at text_[lt] == '<'; false for markup the cut does
    // not follow (CDATA, document types) or that does not end.
    bool ReadTag(size_t lt, TTag& tag) const {
        std::string_view t = text_;
        const std::string_view rest = t.substr(lt);
        size_t e;
        // This test has to stand before the one for other markup starting with an exclamation
        // mark, which gives up. The search starts after the four opening characters, so their
        // dashes are not taken for the end. Kind stays Other, and the callers step over the
        // comment.
        if (rest.starts_with("<!--")) {
            e = t.find("-->", lt + 4);
            if (e == std::string_view::npos) return false;
            tag.End = e + 3;
            return true;
        }
        if (rest.starts_with("<?")) {
            e = t.find("?>", lt + 2);
            if (e == std::string_view::npos) return false;
            tag.End = e + 2;
            return true;
        }
        if (rest.starts_with("<!")) return false;
        const bool end = rest.starts_with("</");
        size_t p = lt + (end ? 2 : 1);
        const size_t name = p;
        while (p < t.size() && !IsXmlSpace(t[p]) && t[p] != '>' && t[p] != '/') ++p;
        if (p == name) return false;
        tag.Name = t.substr(name, p - name);
        // To the '>' outside quoted attribute values.
        for (char quote = 0; p < t.size(); ++p) {
            // A bracket inside a quoted value does not end the tag. A value is closed by the same
            // quote character that opened it, so an apostrophe may stand in double quotes.
            const char c = t[p];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '<') {
                return false;
            } else if (c == '>') {
                break;
            }
        }
        if (p >= t.size()) return false;
        tag.Kind = end ? TTag::EndTag : TTag::StartTag;
        tag.SelfClosing = !end && t[p - 1] == '/';
        tag.End = p + 1;
        return true;
    }

    // The content of a "records" element from start to its end tag, in parts
    // of whole top-level children; contentEnd is where the end tag starts,
    // after just past it.
    bool CutContent(size_t start, TSpan& span, size_t& contentEnd, size_t& after) const {
        // depth counts the elements open inside the content, so an end tag at depth 0 belongs to
        // the records element itself. Names of inner end tags are not compared here; a mismatch
        // comes out when the part is parsed.
        size_t i = start;
        size_t partStart = start;
        int depth = 0;
        for (;;) {
            const size_t lt = text_.find('<', i);
            if (lt == std::string_view::npos) return false;
            TTag tag;
            if (!ReadTag(lt, tag)) return false;
            i = tag.End;
            if (tag.Kind == TTag::EndTag) {
                if (depth == 0) {
                    if (tag.Name != cDataSet_records.Name) return false;
                    contentEnd = lt;
                    after = tag.End;
                    // Keeps an empty last part out: if the content is empty, or the last part
                    // ended exactly here, the bound is already in the list.
                    if (span.Bounds.back() != lt) span.Bounds.push_back(lt);
                    return true;
                }
                --depth;
            } else if (tag.Kind == TTag::StartTag && !tag.SelfClosing) {
                // Content nested deeper than the limit is not cut; the file is then parsed as one
                // tree.
                if (++depth > MaxExchangeXmlDepth) return false;
            }
            // A part ends between top-level children, at the first such place where it has reached
            // 1048576 bytes. A single large child is not divided, so a part can be much longer.
            if (depth == 0 && i - partStart >= kPartBytes) {
                span.Bounds.push_back(i);
                partStart = i;
            }
        }
    }

    std::string_view text_;
    const std::string& source_;
    std::string_view prolog_;
    std::vector<TSpan> spans_;
    std::unordered_map<const void*, size_t> byNode_;
};

}  // namespace

std::unique_ptr<TQELDataPackage> LoadPackageXmlFile(IDBService& DBService, const std::string& FileName) {
    const std::string what = "数据包 XML 文件";
    // Declared before bytes and records, which refer to its contents, so it is destroyed after
    // them.
    const TExchangeFileView file(FileName, what);
    const std::string_view bytes = file.Bytes();
    // The rows are read a part at a time where the text allows (see
    // TPackageRecords), else the whole file as one tree; either way the
    // reader checks the limits on what it takes.
    pugi::xml_document doc;
    TPackageRecords records(bytes, FileName);
    bool cut = false;
    {
        std::string frame;
        if (records.Cut(frame)) {
            try {
                LoadExchangeXml(doc, frame, FileName, false);
                cut = records.Bind(doc);
            } catch (const platform::EQELException&) {
                cut = false;  // the whole file's parse reports it
            }
        }
    }
    // Also reached when the spans and the elements do not pair up; doc is then loaded anew from
    // the full text.
    if (!cut) LoadExchangeXml(doc, bytes, FileName, false);
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != PackageXmlRoot)
        throw platform::EQELException(
            platform::Format("%s[%s]的根元素是 %s，不是 %s。", {what, FileName, root.name(), PackageXmlRoot}));
    std::unique_ptr<TQELDataPackage> package;
    TK8DECCIXmlReader reader;
    reader.Source = FileName;
    // Set just when the frame was bound; with the whole file in doc the records are in the tree.
    if (cut) reader.Records = &records;
    reader.DoRead(&DBService, root, package);
    if (!package) {
        const pugi::xml_node holder = root.child(kTaskElement) ? root.child(kTaskElement) : root;
        throw platform::EQELException(platform::Format("%s[%s]中没有可读取的数据包（数据包类[%s]未知）。",
                                                       {what, FileName, holder.attribute(kC).value()}));
    }
    return package;
}

}  // namespace assets_jobs
