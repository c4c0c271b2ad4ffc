// The tables the asset queries read: the grouping base data (asset types,
// storage places, sources, decrease ways, accessory equipment) as catalogue tables the condition
// screens choose from, and the monthly balances and bill tables with the
// columns the query texts name. A table or column another package already
// provides is left as it is; what is missing is added.

#include <cctype>

#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/sql/recordset.h"
#include "platform/sql/sqldb.h"

namespace assets_client {

namespace {

using platform::TQELColumnLabelData;
using platform::TQELTableDef;
using platform::TQELTableLabelData;
using platform::dtInteger;
using platform::dtString;

constexpr uint32_t RowClassOf(int n) { return 0x12633000u + 2u * uint32_t(n) + 1u; }

constexpr TQELColumnLabelData kCodeColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"StdCode", "编码", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x16, {}},
    {"PrntCode", "父码", "''", "", 0, 0, 0, 7, 60, 0, 0, dtString, 0x11, {}},
    {"StdName", "名称", "''", "", 0, 0, 0, 8, 100, 0, 0, dtString, 0x12, {}},
    {"LEVEL", "级次", "-1", "", 0, 0, 0, 9, 0, 0, 0, dtInteger, 0x11, {}},
};

constexpr TQELTableLabelData kTypeTable = {"JC_AssetType", "资产类别", 0x11400, 0, 0, RowClassOf(0), 0,
                                           platform::tkCode, 4, 0};
constexpr TQELTableLabelData kPlaceTable = {"JC_AssetPlace", "存放地点", 0x11401, 0, 0, RowClassOf(1), 0,
                                            platform::tkCode, 4, 0};
constexpr TQELTableLabelData kSrcTable = {"JC_AssetSrc", "资产来源", 0x11402, 0, 0, RowClassOf(2), 0,
                                          platform::tkCode, 4, 0};
constexpr TQELTableLabelData kDeTypeTable = {"JC_AssetDeType", "减少方式", 0x11403, 0, 0, RowClassOf(3), 0,
                                             platform::tkCode, 4, 0};

// The accessory equipment a card may list (the base-data list 附属设备).
constexpr TQELTableLabelData kAccessoryTable = {"JC_AssetAccessory", "附属设备", 0x11404, 0, 0, RowClassOf(4), 0,
                                                platform::tkCode, 4, 0};

constexpr TQELTableDef kBaseTables[] = {
    {&kTypeTable, kCodeColumns},
    {&kPlaceTable, kCodeColumns},
    {&kSrcTable, kCodeColumns},
    {&kDeTypeTable, kCodeColumns},
    {&kAccessoryTable, kCodeColumns},
};

// Registers the grouping tables no other package registered.
class TMissingTables {
public:
    TMissingTables() {
        for (const TQELTableDef& def : kBaseTables)
            if (!platform::TableLabelOfID(def.Table->TableID) && !platform::TableLabelOfName(def.Table->TableName)) {
                platform::RegisterTableCatalogue(std::span<const TQELTableDef>(&def, 1), 0,
                                                 platform::PlatformBaseDataServiceID);
                mine_.push_back(&def);
            }
    }
    ~TMissingTables() {
        for (const TQELTableDef* def : mine_) platform::UnregisterTableCatalogue(std::span<const TQELTableDef>(def, 1));
    }

private:
    std::vector<const TQELTableDef*> mine_;
};
const TMissingTables kMissingTables;

struct TWorkTable {
    const char* Name;
    std::vector<const char*> Columns;  // "Name TYPE"
};

const char* const kNum = " FLOAT NOT NULL DEFAULT 0";

// Columns the query texts read, per table.
const std::vector<TWorkTable>& WorkTables() {
    static const std::vector<TWorkTable> tables = {
        {"JC_AssetCatalog", {"PrntCode VARCHAR(60)", "LEVEL INTEGER"}},
        {"JC_BM", {"PrntCode VARCHAR(60)", "LEVEL INTEGER"}},
        {"JC_GBM1048584", {"StdCode VARCHAR(50)", "StdName VARCHAR(100)"}},
        {"BaseData1048590", {"StdCode VARCHAR(50)", "StdName VARCHAR(100)"}},
        {"GD_AssetCard_H",
         {"TypeID INTEGER", "SrcID INTEGER", "PlaceID INTEGER", "BMID INTEGER", "BuildDate DATETIME",
          "UseDate DATETIME", "Spec VARCHAR(100)", "LoadUnit VARCHAR(20)", "Remark VARCHAR(250)",
          "Operator VARCHAR(60)", "GBID INTEGER", "cfdd VARCHAR(100)", "ZhiYuanID INTEGER", "JiaZhiID INTEGER",
          "DPRCTState INTEGER", "QTYUnit VARCHAR(20)", "BillStdCode VARCHAR(50)",
          // the census import: the acquisition text until the adjustment, the user
          "PrntCode VARCHAR(255)", "ShiYRID INTEGER",
          // what the legacy asset files carry
          "ObjID INTEGER", "LEVEL INTEGER", "ModelID INTEGER", "YuanZiChanDaiMa VARCHAR(60)",
          "ZuoLuoWeiZhi VARCHAR(200)", "ChuChangRiQi DATETIME", "ChePaiHao VARCHAR(30)", "FaDongJiHao VARCHAR(60)",
          "PQL VARCHAR(30)", "ChuChangJiQiHao VARCHAR(60)", "PinPai VARCHAR(60)", "JianZhuJieGouId INTEGER",
          "JianXZhuMianJi", "ShiYongMianJi", "DiXiaMianJi", "FangWuChanQuanZhengHao VARCHAR(60)",
          "ChanQuanBm INTEGER", "TuDiMianJi", "TuDiZhengHao VARCHAR(60)", "DiHao VARCHAR(60)", "UsedWay INTEGER",
          "JingFeiLaiYuanID INTEGER",
          // the card's number in the census database it was imported from
          "QingCXTZCBH VARCHAR(60)"}},
        {"GD_AssetDtl",
         {"AssetID INTEGER", "ZTYear INTEGER", "Period INTEGER", "OrgID INTEGER", "BMID INTEGER", "PlaceID INTEGER",
          "DPRCTWayID INTEGER", "OrgnValue", "DeValue", "ExptMonth", "UsedMonth", "RMValueRate", "RMValue",
          "DPRCTRate", "DPRCTValue", "CurrDPRCT", "DPRCTTotal", "CurrValue", "ExptLoad", "CmpltLoad",
          "UseState INTEGER", "DPRCTState INTEGER"}},
        {"GD_AssetDPRCT_H",
         {"BillTag INTEGER", "BillDate DATETIME", "DPRCTType INTEGER", "Period INTEGER", "ZTYear INTEGER",
          "ConfirmFlag INTEGER", "OrgID INTEGER"}},
        {"GD_AssetDPRCT_I",
         {"MstrID INTEGER", "CardID INTEGER", "AssetCode VARCHAR(50)", "AssetName VARCHAR(100)", "OrgnDPRCTValue",
          "CurrDPRCTValue", "Remark VARCHAR(250)"}},
        {"GD_AssetCHG_H",
         {"BillTag INTEGER", "BillDate DATETIME", "CardID INTEGER", "AssetCode VARCHAR(50)",
          "AssetName VARCHAR(100)", "Period INTEGER", "ZTYear INTEGER", "ConfirmFlag INTEGER", "OrgID INTEGER"}},
        {"GD_AssetCHG_I",
         {"MstrID INTEGER", "CHGItmID INTEGER", "BeforeValue VARCHAR(500)", "AfterValue VARCHAR(500)",
          "BeforeValue1 VARCHAR(500)", "AfterValue1 VARCHAR(500)"}},
        {"GD_AssetDec_H", {"BillDate DATETIME", "SrcBillID INTEGER", "OrgID INTEGER"}},
        {"GD_AssetDec_I",
         {"AssetCode VARCHAR(50)", "AssetName VARCHAR(100)", "DeTypeID INTEGER", "OrgnValue", "RMValue", "DeValue",
          "DPRCTTotal", "CurrValue", "GainValue"}},
        {"GD_AssetLoad_H",
         {"BillTag INTEGER", "BillDate DATETIME", "Period INTEGER", "ZTYear INTEGER", "ConfirmFlag INTEGER",
          "OrgID INTEGER"}},
        {"GD_AssetLoad_I",
         {"MstrID INTEGER", "CardID INTEGER", "AssetCode VARCHAR(50)", "AssetName VARCHAR(100)", "ExptLoad",
          "CmpltLoad", "LoadUnit VARCHAR(20)", "CurrLoad"}},
        {"GD_AssetSPLIT_H",
         {"BillTag INTEGER", "BillDate DATETIME", "Period INTEGER", "ZTYear INTEGER", "ConfirmFlag INTEGER",
          "CardID INTEGER", "AssetCode VARCHAR(50)", "AssetName VARCHAR(100)", "OrgnValue", "RMValue", "DeValue",
          "DPRCTTotal", "CurrValue", "DPRCTValue", "SplitType INTEGER", "SplitQTY", "OrgID INTEGER"}},
        {"GD_AssetWX",
         {"BillTag INTEGER", "ModelID INTEGER", "BillCode VARCHAR(50)", "BillDate DATETIME", "CardID INTEGER",
          "OrgnValue", "DPRCTRate", "DPRCTValue", "WXOrgnValue", "WXDPRCTRate", "WXDPRCTValue",
          "WXReason VARCHAR(250)", "WXContent VARCHAR(250)", "StartDay DATETIME", "EndDay DATETIME", "WXRate",
          "Remark VARCHAR(250)", "IsCreatePZ INTEGER", "PzCreater VARCHAR(60)", "PzCreateDate DATETIME",
          "IsTransferPz INTEGER", "RwVrsn INTEGER", "OrgID INTEGER", "ZtYear INTEGER", "Operater VARCHAR(60)",
          "Confirmer VARCHAR(60)", "ConfirmFlag INTEGER", "ConfirmDate DATETIME", "Period INTEGER"}},
        {"GD_AssetFZJ",
         {"BillTag INTEGER", "ModelID INTEGER", "BillCode VARCHAR(50)", "BillDate DATETIME", "CardID INTEGER",
          "FZJCode VARCHAR(60)", "OrgnValue", "AssetEvalValue", "DealMethodCode INTEGER",
          "ContractCode VARCHAR(60)", "StartDate DATETIME", "EndDate DATETIME", "OpePeriod INTEGER",
          "OpeUnit VARCHAR(100)", "PayCost", "StockScale", "PeriodRate", "Remark VARCHAR(250)", "Memo VARCHAR(250)",
          "IsCreatePZ INTEGER", "PzCreater VARCHAR(60)", "PzCreateDate DATETIME", "IsTransferPz INTEGER",
          "RwVrsn INTEGER", "OrgID INTEGER", "ZtYear INTEGER", "Operater VARCHAR(60)", "Confirmer VARCHAR(60)",
          "ConfirmFlag INTEGER", "ConfirmDate DATETIME", "Period INTEGER"}},
        {"GD_AssertConfig_I", {"MstrID INTEGER", "ChildCardID INTEGER", "CardStateCode INTEGER"}},
        {"GD_AssetDispose_H", {"BillDate DATETIME", "OrgID INTEGER"}},
        {"GD_AssetDispose_I", {"MstrID INTEGER", "CardID INTEGER"}},
    };
    return tables;
}

// "Name" alone is a number column with default 0.
std::string ColumnSql(const char* column) {
    std::string s = column;
    if (s.find(' ') == std::string::npos) s += kNum;
    if (s.rfind("LEVEL ", 0) == 0) s = "\"LEVEL\"" + s.substr(5);
    return s;
}

std::string ColumnName(const char* column) {
    std::string s = column;
    return s.substr(0, s.find(' '));
}

// Columns of the platform's tables that the asset import reads: the unit's
// code, which prefixes the codes of cards imported from the census, and the
// unit a dictionary entry belongs to (0: every unit).
const std::vector<TWorkTable>& PlatformTableColumns() {
    static const std::vector<TWorkTable> tables = {
        {"Sys_OrgUnit", {"OrgUnitCode VARCHAR(50) NOT NULL DEFAULT ''"}},
        {"JC_EnumDict", {"OrgID INTEGER NOT NULL DEFAULT 0"}},
    };
    return tables;
}

// The cards imported from the census database (marked "QC"), as the census
// import screen lists them: row ID and card type first (a double-click opens
// the card by them), the IDs the screen hides, then what it shows and
// searches by (census number, code, name, catalogue code, build date).
const char* const kCensusCardView =
    "create view if not exists VIEW_AssetHZQuery as "
    "select H.RwID, H.BillTag, H.OrgID, H.CatalogID, H.TypeID, H.BMID, H.PlaceID, H.ConfirmFlag, "
    "H.QingCXTZCBH, H.BillStdCode, H.BillCode, H.StdName, C.StdCode CatalogCode, C.StdName CatalogName, "
    "H.BuildDate, H.QTY, H.OrgnValue "
    "from GD_AssetCard_H H left outer join JC_AssetCatalog C on C.RwID = H.CatalogID "
    "where H.Manufactory = 'QC'";

// The text of the statement that made a table, its indexes and triggers.
struct TQueryTableMake {
    std::string Table;
    std::vector<std::string> Others;
};

// Whether the table holds no row and never handed out an AUTOINCREMENT key
// (so that making it again loses nothing and gives no key out twice), and
// then how it was made.
bool EmptyTableMake(platform::TSqlDatabase& db, const char* table, TQueryTableMake& make) {
    if (db.IsServer()) return false;  // a server adds columns without reading its schema again
    if (db.QueryValue(std::string("select exists (select 1 from \"") + table + "\")").AsInteger() != 0) return false;
    if (db.TableExists("sqlite_sequence") &&
        db.QueryValue("select count(*) from sqlite_sequence where name = ?1 collate nocase", {platform::Variant(table)})
                .AsInteger() != 0)
        return false;
    auto st = db.Prepare("select type, sql from sqlite_master where tbl_name = ?1 collate nocase and sql is not null");
    st.Bind(1, platform::Variant(table));
    while (st.Step()) {
        const std::string type = platform::sqlvalue::AsString(st.Column(0));
        std::string sql = platform::sqlvalue::AsString(st.Column(1));
        if (type == "table")
            make.Table = std::move(sql);
        else if (type == "index" || type == "trigger")
            make.Others.push_back(std::move(sql));
        else
            return false;
    }
    while (!make.Table.empty() && std::isspace(static_cast<unsigned char>(make.Table.back()))) make.Table.pop_back();
    // "... WITHOUT ROWID", "... STRICT" and virtual tables are added to column by column.
    return make.Table.rfind("CREATE TABLE ", 0) == 0 && !make.Table.empty() && make.Table.back() == ')';
}

// Adds the columns a table lacks. SQLite reads its whole schema again after
// each "alter table ... add column" (hundreds of tables and their triggers
// here), so a table still empty, as every one is in a database being made,
// is made again at once with every column, its indexes and triggers as they
// were; a table holding rows gets the columns one by one.
void AddQueryColumns(platform::TSqlDatabase& db, const char* table, const std::vector<const char*>& columns) {
    std::vector<const char*> missing;
    for (const char* c : columns)
        if (!db.ColumnExists(table, ColumnName(c))) missing.push_back(c);
    if (missing.empty()) return;
    TQueryTableMake make;
    if (EmptyTableMake(db, table, make)) {
        make.Table.pop_back();
        for (const char* c : missing) make.Table += ", " + ColumnSql(c);
        make.Table += ")";
        db.ExecScript(std::string("drop table \"") + table + "\"");
        db.ExecScript(make.Table);
        for (const std::string& sql : make.Others) db.ExecScript(sql);
        return;
    }
    for (const char* c : missing) db.ExecScript(std::string("alter table ") + table + " add column " + ColumnSql(c));
}

void EnsureQueryTables(platform::TSqlDatabase& db) {
    for (const TWorkTable& t : PlatformTableColumns())
        if (db.TableExists(t.Name)) AddQueryColumns(db, t.Name, t.Columns);
    for (const TWorkTable& t : WorkTables()) {
        if (!db.TableExists(t.Name)) {
            std::string sql = std::string("create table if not exists ") + t.Name + " (RwID INTEGER PRIMARY KEY";
            for (const char* c : t.Columns) sql += ", " + ColumnSql(c);
            db.ExecScript(sql + ")");
            continue;
        }
        AddQueryColumns(db, t.Name, t.Columns);
    }
    if (db.TableExists("GD_AssetCard_H") && db.TableExists("JC_AssetCatalog")) db.ExecScript(kCensusCardView);
}

const platform::TSchemaContributorRegistrar kQueryTables("assets.querytables", EnsureQueryTables);

}  // namespace

}  // namespace assets_client
