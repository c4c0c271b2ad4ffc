/*
 * Brings asset census data from a foreign database into the business database, steered by sections
 * of a script file. Execute walks a fixed step table: a section either runs as SQL on one of the
 * two databases or is a query whose rows become cache items and go to the service in packages.
 * Base data comes before the cards, and its new ids are written back to the census tables for
 * later sections. Ids of posted cards are collected for DoConfirmCard, a separate call. LoadMaps
 * and AdjustData serve to remap the unit's unconfirmed cards to other base data.
 */
#include "exchange/K8_Util_ASSERT_ZCXDataTran.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "K8_Job_ASSERT.h"
#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "platform/billdesign/billcode.h"
#include "platform/billdesign/billstore.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/clientsession.h"
#include "platform/screens/progress.h"
#include "platform/sql/foreigndb.h"

namespace assets_client {

using platform::Variant;

namespace {

constexpr uint32_t kZcxCatalogTable = assets_jobs::tbl_JC_AssetCatalog;
constexpr uint32_t kZcxCardTable = assets_jobs::tbl_GD_AssetCard_H;
constexpr int32_t kZcxCardModel = 176;
// Periods are the calendar months: the year-end closing follows period 12.
constexpr int32_t kZcxLastPeriodOfYear = 12;
// Upper limit of cards per package and of bill ids per confirm or unconfirm call. Base data is not
// split by it.
constexpr size_t kZcxBatch = 200;

// The census table that keeps the business identifiers of a base table's
// census rows, and the columns that find the same row in the business table.
struct TZcxIDTable {
    uint32_t TableID;
    const char* Name;
    std::vector<const char*> Keys;
};
// The table ids match those in Steps. ZYDpt needs both columns, so that rows with the same stdname
// but a different bmid stay apart. The key columns must exist under the same names in the business
// table, because GetPrimaryCondi uses them for the lookup there.
const TZcxIDTable kZcxIDTables[] = {
    {0x10202, "TestDpt", {"stdcode"}},
    {0x10203, "ZYDpt", {"stdname", "bmid"}},
    {0x11401, "PlaceDpt", {"stdname"}},
};

// Null for the catalogue and card tables: they have no entry, so they get no key condition and no
// write-back to the census database.
const TZcxIDTable* ZcxIDTableOf(uint32_t tableID) {
    for (const auto& t : kZcxIDTables)
        if (t.TableID == tableID) return &t;
    return nullptr;
}

// The census tables the script names by placeholder.
const char* const kZcxCensusTables[] = {"HackLends", "Dept", "assetsCfg"};

bool ZcxBlank(const std::string& s) { return platform::Trim(s).empty(); }

// False for an empty text, so callers can convert the digits without a separate check.
bool ZcxAllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number wider than the width is not cut: at width 4, 57 gives 0057 and 12345 stays 12345.
std::string ZcxPadded(int64_t n, size_t width) {
    std::string s = std::to_string(n);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

std::string ZcxReplace(const std::string& text, const std::string& from, const std::string& to, bool ignoreCase) {
    return platform::StringReplace(text, from, to,
                                   ignoreCase ? platform::rfReplaceAll | platform::rfIgnoreCase : platform::rfReplaceAll);
}

bool ZcxHasColumn(const platform::TQELDBTableLabel& label, const char* name) {
    return label.FindColumnLabelByName(name) != nullptr;
}

}  // namespace

// ---- the census database over ODBC ---------------------------------------------------------

void TK8ForeignCensusDB::Execute(const std::string& sql) { db_.Execute(sql); }

platform::IQELRecordSet TK8ForeignCensusDB::OpenRecordSet(const std::string& sql) { return db_.OpenRecordSet(sql); }

// ---- script and values ----------------------------------------------------------------------

std::string ScriptSection(const std::string& script, const std::string& section) {
    const std::string start = "<" + section + ">";
    const size_t at = script.find(start);
    if (at == std::string::npos) return {};
    // One character after the tag is dropped: in "<A>\r\nx</A>" the tag is 3 long, from is 4 and
    // the result starts at the \n. Text directly behind the tag would lose its first character.
    // The min matters when the tag ends the script, since substr throws for a start beyond the
    // size.
    const size_t from = std::min(script.size(), at + start.size() + 1);
    const size_t end = script.find("</" + section + ">", from);
    return script.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Reads yyyymmdd: 20240229 gives that day, while 20230229, a shorter text or a blank gives the
// current moment. Comparing as text is enough for the lower bound because both sides have eight
// digits.
double CensusDateTime(const std::string& text) {
    if (text.size() == 8 && ZcxAllDigits(text) && text >= "18991231") {
        platform::TDateTime date{};
        if (platform::TryEncodeDate(std::atoi(text.substr(0, 4).c_str()), std::atoi(text.substr(4, 2).c_str()),
                                    std::atoi(text.substr(6, 2).c_str()), date))
            return date;
    }
    return platform::Now();
}

// Execute runs these from top to bottom. A table id other than 0 makes the section a query whose
// rows are posted to that table; with 0 the flag picks the business database (true) or the census
// database (false). The catalogue comes before the cards because their codes are looked up in it.
// Two steps post to the card table.
const TK8AssetDataTranToZCXProc::TStep TK8AssetDataTranToZCXProc::Steps[14] = {
    {"CheckSourBeforeExec", "检查数据正确性", 0, false},
    {"UpdYVDBBeforeExec", "整理YV数据", 0, true},
    {"UpdZXCDBBeforeExec", "整理中财信系统数据", 0, false},
    {"ExportCatalogZCX", "导入分类代码数据", kZcxCatalogTable, false},
    {"UpdateCatalog", "更新分类代码，重算级次", 0, true},
    {"ExportBMZCX", "导入部门数据", 0x10202, false},
    {"ExportZYZCX", "导入人员数据", 0x10203, false},
    {"ExportPlaceZCX", "导入存放地点数据", 0x11401, false},
    {"ExportCardZCX", "导入资产卡片数据", kZcxCardTable, false},
    {"ExportHLZCX", "导入出租出借数据", kZcxCardTable, false},
    {"UpdateYVDBAfterAction", "更新YV数据库", 0, true},
    {"UpdateZCXDBAfterAction", "更新中财信数据库", 0, false},
    {"UpdYVDBAfterExec", "更新YV数据库", 0, true},
    {"UpdZXCDBAfterExec", "更新中财信数据库", 0, false},
};

std::string TK8AssetDataTranToZCXProc::ScriptPath() {
    return (platform::ClientDataPath() / CensusScriptFileName).string();
}

// A file that cannot be opened reads as empty, and so does each section taken from it. Binary mode
// keeps the line ends as they are stored.
std::string ReadClientTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    // A text in the system code page, or UTF-8 marked as such.
    if (content.size() >= 3 && content.compare(0, 3, "\xEF\xBB\xBF") == 0) return content.substr(3);
    return platform::fromGbk(content);
}

// The file is read again for each section, so a run does not work on one snapshot of it.
std::string TK8AssetDataTranToZCXProc::ReadCustomIni(const std::string& section, const std::string& path) {
    return ScriptSection(ReadClientTextFile(path), section);
}

// Execute or UnConfirmCard must have set context_ before a method that goes through here is
// called.
platform::TK8UIContext& TK8AssetDataTranToZCXProc::Ctx() const {
    if (!context_) throw platform::EQELException("清查数据导入：没有登录的上下文。");
    return *context_;
}

void TK8AssetDataTranToZCXProc::SetMsgToUI(const std::string& text) {
    if (OnExecuting) OnExecuting(this, text);
}

namespace {
// The login unit's OrgUnitCode; null when the unit has no row (or the
// organisation table keeps no such code).
Variant ZcxOrgUnitCodeOf(platform::TK8UIContext& ctx) {
    try {
        return ctx.OpenValue("select OrgUnitCode from Sys_OrgUnit where RwID = ?", {Variant(ctx.GetOrgRwID())});
    } catch (const platform::EQELException&) {
        return Variant();
    }
}
}  // namespace

// Card codes start with this value, so a unit without a code gets nine zeros. The orgCode_ used
// for the script stays empty in that case.
std::string TK8AssetDataTranToZCXProc::GetOrgUnitCode() {
    const Variant code = ZcxOrgUnitCodeOf(Ctx());
    return code.IsNull() ? std::string("000000000") : code.AsString();
}

// ---- census statements ----------------------------------------------------------------------

void TK8AssetDataTranToZCXProc::ZCXExceute(const std::string& sql) {
    // A failed statement is tried once more with the owner gyqccarduser replaced by dbo. If the
    // text holds no such name, the first error goes on unchanged. When the second try fails too,
    // the first message is the one reported, since it belongs to the text as written.
    try {
        census_->Execute(sql);
    } catch (const platform::EQELException& first) {
        const std::string other = ZcxReplace(sql, "gyqccarduser", "dbo", true);
        if (other == sql) throw;
        try {
            census_->Execute(other);
        } catch (const platform::EQELException&) {
            throw platform::EQELException(first.what());
        }
    }
}

// Same second try under dbo as in ZCXExceute, for queries.
platform::IQELRecordSet TK8AssetDataTranToZCXProc::ZCXOpenRecordSet(const std::string& sql) {
    try {
        return census_->OpenRecordSet(sql);
    } catch (const platform::EQELException& first) {
        const std::string other = ZcxReplace(sql, "gyqccarduser", "dbo", true);
        if (other == sql) throw;
        try {
            return census_->OpenRecordSet(other);
        } catch (const platform::EQELException&) {
            throw platform::EQELException(first.what());
        }
    }
}

// ---- the run --------------------------------------------------------------------------------

std::string TK8AssetDataTranToZCXProc::ReplacePlaceholders(std::string text) const {
    // Table placeholders match in any letter case, the names with a colon only as spelt here.
    // :NewOrgID becomes a bare number, 12 for unit 12.
    for (const auto& [placeholder, table] : tablePlaceholders_) text = ZcxReplace(text, placeholder, table, true);
    text = ZcxReplace(text, ":NewOrgID", std::to_string(Ctx().GetOrgRwID()), false);
    // The account name goes between the script's quotes: its own quotes doubled.
    std::string user = Ctx().GetCurrUser();
    user = ZcxReplace(user, "'", "''", false);
    text = ZcxReplace(text, ":CurUser", user, false);
    text = ZcxReplace(text, ":CurOrgCode", ZcxReplace(orgCode_, "'", "''", false), false);
    return text;
}

// Sets the context and census pointers the other methods work on. Both objects are borrowed and
// must outlive those calls, DoConfirmCard included. An exception in a step ends the run, and
// nothing here undoes the steps already done.
void TK8AssetDataTranToZCXProc::Execute(platform::TK8UIContext& context, IK8CensusDB& census) {
    billCodeSql_.clear();
    context_ = &context;
    census_ = &census;
    cleared_ = false;
    const std::string path = ScriptPath();
    std::error_code ec;
    // A missing file would read as empty sections and each step would be skipped without a word;
    // this check turns that into an error.
    if (!std::filesystem::is_regular_file(path, ec))
        throw platform::EQELException(std::string("无法查找到可执行的脚本文件：") + CensusScriptFileName);

    const Variant code = ZcxOrgUnitCodeOf(context);
    orgCode_ = code.IsNull() ? std::string() : code.AsString();

    // SendDataToSvr sends this text along with each card package. The section depends on the SQL
    // type of the business database; type 1 is also the one for which GetNewStdCode writes nvl
    // instead of isnull.
    billCodeSql_ = ReadCustomIni(context.GetSqlType() == 1 ? "UpdateBillCodePLSQL" : "UpdateBillCode", path);
    if (!ZcxBlank(billCodeSql_)) billCodeSql_ = ZcxReplace(billCodeSql_, ":OrgCode", GetOrgUnitCode(), false);

    tablePlaceholders_.clear();
    for (const char* table : kZcxCensusTables) {
        // Looks up who owns the table, so the script need not know it: Dept owned by dbo makes
        // @ZCX_Dept stand for dbo.Dept. A table without a found owner keeps its bare name.
        const auto rs = ZCXOpenRecordSet(
            fmt::format(" select u.\"NAME\" from sysobjects o\r\n left join dbo.sysusers u\r\n on o.uid = u.uid\r\n"
                        " where o.\"NAME\" in ({});",
                        platform::QuotedStr(table)));
        std::string owner;
        if (!rs->Eof()) owner = platform::Trim(rs->Fields(0).AsString());
        tablePlaceholders_[std::string("@ZCX_") + table] = owner.empty() ? std::string(table) : owner + "." + table;
    }

    for (const TStep& step : Steps) {
        const std::string text = ReadCustomIni(step.Section, path);
        SetMsgToUI(fmt::format("开始{} ...", step.Caption));
        // A missing or blank section switches its step off; only the starting message is shown.
        if (ZcxBlank(text)) continue;
        std::string sql = ReplacePlaceholders(text);
        if (step.TableID != 0) {
            if (step.TableID == kZcxCardTable) {
                sql = ZcxReplace(sql, ":IncludePYFlag", IncludeSurplus ? "1" : "0", false);
                // With astFinace :CaiZXJFLY becomes s.AssetsPrice and :QiTJFLY becomes 0, with
                // astNonFinace the reverse, and with another value both are 0. A card query using
                // these placeholders therefore needs the alias s on the table that holds
                // AssetsPrice.
                const char* own = SourceType == astFinace ? "s.AssetsPrice" : "0";
                const char* other = SourceType == astNonFinace ? "s.AssetsPrice" : "0";
                sql = ZcxReplace(sql, ":CaiZXJFLY", own, false);
                sql = ZcxReplace(sql, ":QiTJFLY", other, false);
                // Both card steps pass here, but earlier imports may be cleared only once per run:
                // without cleared_ the second step would delete the marked cards the first has
                // just posted. Unconfirming comes first, as it covers the confirmed cards among
                // those to be deleted. The delete is limited to marked cards of the login unit.
                if (ImportType == itResetAndAdd && !cleared_) {
                    UnConfirmCard(context, CensusCardMark);
                    SetMsgToUI("正在清空以往导入的清查数据，请稍候...");
                    context.ExecuteSQL("delete from gd_assetcard_h where Manufactory = ? and OrgID = ?",
                                       {Variant(CensusCardMark), Variant(context.GetOrgRwID())});
                    cleared_ = true;
                }
            }
            SetMsgToUI("正在提取清查数据，请稍等...");
            const auto rs = ZCXOpenRecordSet(sql);
            if (step.TableID == kZcxCardTable)
                PostDatas(step.TableID, *rs);
            else
                PostBaseDatas(step.TableID, *rs);
        } else if (step.OnBusiness) {
            // One text, one transaction: a failing statement leaves the business database as it was.
            context.ExecuteSQL(sql);
        } else {
            ZCXExceute(sql);
        }
        SetMsgToUI(fmt::format("结束{}！", step.Caption));
    }
}

// ---- rows -----------------------------------------------------------------------------------

std::vector<std::unique_ptr<platform::TK8CacheItem>> TK8AssetDataTranToZCXProc::LoadCacheItems(
    const platform::TQELDBTableLabel& label, const platform::TQELRecordSet& source, bool cards) {
    // The record set's columns matched by name to the table's columns.
    struct TMatch {
        int Field;
        int Column;
        platform::TQELDataType Type;
    };
    // Names are matched once, on an empty probe row, instead of for each record. Query columns
    // unknown to the table are passed over.
    std::vector<TMatch> matches;
    auto probe = label.CreateEmptyCacheItem();
    for (int f = 0; f < source.FieldCount(); ++f) {
        const int c = probe->IndexOfName(source.FieldName(f));
        if (c >= 0) matches.push_back({f, c, probe->FieldByName(source.FieldName(f)).DataType()});
    }
    // Walking the records moves the cursor, hence the cast; the caller's set is left at its end.
    // Each record gives exactly one row, even if some values fail to convert, and PostDatas relies
    // on row r matching record r.
    platform::TQELRecordSet& rs = const_cast<platform::TQELRecordSet&>(source);
    std::vector<std::unique_ptr<platform::TK8CacheItem>> rows;
    for (rs.First(); !rs.Eof(); rs.Next()) {
        auto row = label.CreateEmptyCacheItem();
        for (const TMatch& m : matches) {
            const auto field = rs.Fields(m.Field);
            // A null stays empty, even for a card date; the current date is put in only when there
            // is a value that is no date.
            if (field.IsNull()) continue;
            auto target = row->FieldByName(source.FieldName(m.Field));
            try {
                // Types not listed here leave the column empty, although the names match.
                switch (m.Type) {
                case platform::dtBoolean: target.SetAsBoolean(field.AsBoolean()); break;
                case platform::dtInteger: target.SetAsInteger(field.AsInteger()); break;
                case platform::dtDateTime:
                    // Card dates are read as text of eight digits, other dates through the field's
                    // own conversion.
                    if (cards)
                        target.SetAsDateTime(CensusDateTime(platform::Trim(field.AsString())));
                    else
                        target.SetAsDateTime(field.AsDateTime());
                    break;
                case platform::dtFloat: target.SetAsFloat(field.AsFloat()); break;
                case platform::dtGuidText: target.SetAsString(field.AsString()); break;
                // Base data is trimmed, as its texts also serve as lookup keys in GetPrimaryCondi.
                // Card texts are kept as read.
                case platform::dtString: target.SetAsString(cards ? field.AsString() : platform::Trim(field.AsString())); break;
                default: break;
                }
            } catch (const std::exception&) {
                // A value that does not read as the column's type stays empty,
                // except a card date, which is the current date.
                if (cards && m.Type == platform::dtDateTime) target.SetAsDateTime(platform::Now());
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Builds the condition that finds this row in the business table: for 0x10203 with stdname A and
// an integer bmid of 12 it is "stdname = 'A' and bmid = 12". An empty result means no lookup is
// possible, because the table has no entry or the row lacks a key column.
std::string TK8AssetDataTranToZCXProc::GetPrimaryCondi(const platform::TQELDBTableLabel& label,
                                                       platform::TK8CacheItem& row) const {
    const TZcxIDTable* ids = ZcxIDTableOf(label.TableID());
    if (!ids) return {};
    std::string cond;
    for (const char* key : ids->Keys) {
        auto field = row.FindField(key);
        if (!field.Item()) return {};
        // Relies on the order of the data type enum: whatever lies from dtSmallInt to dtLargeInt
        // is written as a bare integer, the rest as quoted text.
        const auto type = field.DataType();
        const std::string value = type >= platform::dtSmallInt && type <= platform::dtLargeInt
                                      ? std::to_string(field.AsInt64())
                                      : platform::QuotedStr(field.AsString());
        if (!cond.empty()) cond += " and ";
        cond += fmt::format("{} = {}", key, value);
    }
    return cond;
}

// Reuses the id of a business row with the same key, within the unit if the table keeps units, so
// a repeated import meets the same row. Only a row not found draws a new id. 0 means there is no
// key, and UpdateZCXTempTable then does nothing.
int32_t TK8AssetDataTranToZCXProc::GetNewRwID(const platform::TQELDBTableLabel& label, platform::TK8CacheItem& row) {
    const std::string cond = GetPrimaryCondi(label, row);
    if (cond.empty()) return 0;
    auto& ctx = Ctx();
    const std::string org = ZcxHasColumn(label, "OrgID") ? fmt::format(" and OrgID = {}", ctx.GetOrgRwID()) : "";
    const Variant found = ctx.OpenValue(
        fmt::format("select rwid from {} where {}{}", platform::UpperCase(label.TableName()), cond, org));
    if (!found.IsNull()) return found.AsInteger();
    // The platform's counter: one update of the table's qel_ids row, which two
    // runs cannot interleave.
    return ctx.NewRowID(label);
}

std::string TK8AssetDataTranToZCXProc::GetNewStdCode(const platform::TQELDBTableLabel& label,
                                                     platform::TK8CacheItem& row) {
    // For this table stdcode is the lookup key, so the census code is kept; a new code would no
    // longer be found by the next import.
    if (label.TableID() == 0x10202) return row.FieldByColumnID(6).AsString();
    const std::string cond = GetPrimaryCondi(label, row);
    if (cond.empty()) return {};
    auto& ctx = Ctx();
    const bool byOrg = ZcxHasColumn(label, "OrgID");
    const std::string org = byOrg ? fmt::format(" and OrgID = {}", ctx.GetOrgRwID()) : "";
    const auto rs = ctx.OpenRecordSet(fmt::format("select rwid, stdcode from {} where {}{}", label.TableName(), cond, org));
    if (!rs->Eof()) {
        const std::string code = rs->Fields(1).AsString();
        return ZcxAllDigits(code) ? ZcxPadded(std::atoll(code.c_str()), code.size()) : code;
    }
    const Variant top = ctx.OpenValue(fmt::format("select Max({}(stdcode,'')) stdcode from {}{}",
                                                  ctx.GetSqlType() == 1 ? "nvl" : "isnull", label.TableName(),
                                                  byOrg ? fmt::format(" where OrgID = {}", ctx.GetOrgRwID()) : ""));
    const std::string highest = top.IsNull() ? std::string() : platform::Trim(top.AsString());
    // With 0099 as the highest code the next is 100, padded back to 0100; an empty table starts at
    // 0001. A highest code that is not all digits starts the count at 1.
    int64_t next = ZcxAllDigits(highest) ? std::atoll(highest.c_str()) + 1 : 1;
    // New rows reach the database only after the whole table has been coded, so the maximum read
    // above does not move between them. highestCode_ carries the count: after 100 for the first
    // new row the second gets 101, although the query still finds 99.
    next = std::max(next, highestCode_ + 1);
    highestCode_ = next;
    return ZcxPadded(next, highest.empty() ? 4 : highest.size());
}

// Carries a row's new id into the census table and into the parent texts. OldRwID is not changed
// here, so a census row can still be found by its original id after rwid has been overwritten.
void TK8AssetDataTranToZCXProc::UpdateZCXTempTable(const platform::TQELDBTableLabel& label, platform::TK8CacheItem& row,
                                                   int32_t censusID, int32_t newID) {
    const TZcxIDTable* ids = ZcxIDTableOf(label.TableID());
    if (!ids || newID == 0) return;
    // The bars keep ids apart: replacing |12| leaves |123| alone.
    const std::string oldMark = "|" + std::to_string(censusID) + "|";
    const std::string newMark = "|" + std::to_string(newID) + "|";
    if (auto prnt = row.FindFieldByColumnID(7); prnt.Item()) {
        const std::string text = prnt.AsString();
        prnt.SetAsString(platform::StringReplace(text, oldMark, newMark, platform::rfIgnoreCase));
    }
    // Only the first update is limited to one row; the second goes through prntcode in the whole
    // table, since other rows can refer to this id.
    ZCXExceute(fmt::format(" begin\r\n"
                           "   update {0} set rwid = {1} where {2} = {3};\r\n"
                           "   update {0} set prntcode = replace(prntcode, '{4}', '{5}');\r\n"
                           " end;",
                           ids->Name, newID, "OldRwID", censusID, oldMark, newMark));
}

// Gives the rows their unit, id and code, then sends them all in one package. Columns are
// addressed by id: 11 takes the unit, 1 the row id and 6 the code.
void TK8AssetDataTranToZCXProc::PostBaseDatas(uint32_t tableID, const platform::TQELRecordSet& rs) {
    auto& ctx = Ctx();
    const auto* label = ctx.TableLabelOfID(tableID, true);
    // New codes are counted per table, so the count of the previous one must not carry over.
    highestCode_ = 0;
    auto rows = LoadCacheItems(*label, rs, false);
    for (auto& row : rows) {
        if (auto org = row->FindFieldByColumnID(11); org.Item()) org.SetAsInteger(ctx.GetOrgRwID());
        auto id = row->FieldByColumnID(1);
        // Read before the new id overwrites it, as UpdateZCXTempTable needs both.
        const int32_t censusID = id.AsInteger();
        const int32_t newID = GetNewRwID(*label, *row);
        id.SetAsInteger(newID);
        if (auto code = row->FindFieldByColumnID(6); code.Item()) code.SetAsString(GetNewStdCode(*label, *row));
        UpdateZCXTempTable(*label, *row, censusID, newID);
    }
    if (rows.empty()) return;
    SetMsgToUI(fmt::format("正在处理基础数据[{}]，请稍等 ... ", label->Caption()));
    SendDataToSvr(tableID, rows);
}

// Returns 0 when neither the code nor a parent level exists. A code of nine characters can take
// five lookups, at lengths 9, 6, 4, 3 and 2; one with a length not in the switch gets a single
// lookup.
int32_t TK8AssetDataTranToZCXProc::CatalogOfCode(const std::string& code, std::map<std::string, int32_t>& cache) {
    std::string at = code;
    while (!at.empty()) {
        auto hit = cache.find(at);
        if (hit != cache.end()) return hit->second;
        const auto rs =
            Ctx().OpenRecordSet("select RwID, StdCode from JC_AssetCataLog where StdCode = ?", {Variant(at)});
        if (!rs->Eof()) {
            const int32_t id = rs->Fields(0).AsInteger();
            // Stored under the level that was found, not the code asked for. A code that resolves
            // to its parent therefore queries its missing levels again on each call.
            cache[at] = id;
            return id;
        }
        // The parent level: 3 → 2, 4 → 3, 6 → 4, 9 → 6.
        switch (at.size()) {
        case 3: at.resize(2); break;
        case 4: at.resize(3); break;
        case 6: at.resize(4); break;
        case 9: at.resize(6); break;
        default: at.clear(); break;
        }
    }
    return 0;
}

// Asks the bill store service for the model's next number, one request per call: NextNo 57 gives
// 000000057. Without a context it returns nine zeros, where Ctx would throw.
std::string TK8AssetDataTranToZCXProc::BuildBillStdCode(int32_t billModel) {
    if (!context_) return "000000000";
    platform::IQELRequest request(platform::BillStoreServiceID, 0, 3);
    auto& job = request.Add<platform::TBillCodeRuleReadJob>(platform::bcmReadRule);
    job.Data.OrgID = context_->GetOrgRwID();
    auto& builder = job.Add<platform::TBillCodeBuilder>();
    builder.Data.BillType = billModel;
    request.Execute();
    return ZcxPadded(builder.Data.NextNo, 9);
}

// Takes over the card and appends one or more cards to out. A quantity of 3 gives three cards of
// quantity 1; 3.7 also gives three, as count is cut to a whole number, and 1.5 stays one card with
// its quantity unchanged. Cards with one of the four bill tags are not split.
void TK8AssetDataTranToZCXProc::SplitCard(std::unique_ptr<platform::TK8CacheItem> card,
                                          std::vector<std::unique_ptr<platform::TK8CacheItem>>& out) {
    const double qty = card->FieldByColumnID(assets_jobs::card_QTY).AsFloat();
    const int32_t type = card->FieldByColumnID(assets_jobs::card_BillTag).AsInteger();
    const bool single = type == 1363 || type == 1369 || type == 1372 || type == 1592;
    const int count = int(qty);
    if (qty <= 1 || single || count < 2) {
        out.push_back(std::move(card));
        return;
    }
    SetMsgToUI(fmt::format("正在处理[{}]，进行拆分操作，请稍等...", card->TableLabel().Caption()));
    const char* const valueColumns[] = {"orgnValue", "CaiZXJFLY", "QiTJFLY"};
    // The totals are read before setPart writes a share over them in the first card; read later, a
    // share would be divided again. Value columns the table lacks are left out.
    std::vector<std::pair<int, double>> totals;
    for (const char* name : valueColumns) {
        const int c = card->IndexOfName(name);
        if (c >= 0) totals.emplace_back(c, card->FieldByName(name).AsFloat());
    }
    const std::string orgCode = GetOrgUnitCode();
    const auto setPart = [&](platform::TK8CacheItem& part, int index) {
        part.FieldByColumnID(assets_jobs::card_QTY).SetAsFloat(1);
        for (const auto& [c, total] : totals)
            part.SetValue(c, Variant(assets_jobs::GetSpilitValue(total, index, count)));
    };
    // Refers to the card itself, not to the pointer, so it stays valid after the move and while
    // out grows.
    platform::TK8CacheItem& first = *card;
    setPart(first, 1);
    out.push_back(std::move(card));
    for (int i = 2; i <= count; ++i) {
        auto part = first.TableLabel().CreateEmptyCacheItem();
        // The copied values are already the first card's share, so setPart has to follow with the
        // share of index i. The first card keeps the number PostDatas gave it; each further part
        // asks for one of its own.
        part->Assign(first);
        if (part->IndexOfName("BillStdCode") >= 0) {
            const std::string stdCode = BuildBillStdCode(kZcxCardModel);
            part->FieldByName("BillStdCode").SetAsString(stdCode);
            part->FieldByColumnID(6).SetAsString(orgCode + stdCode);
        }
        setPart(*part, i);
        out.push_back(std::move(part));
    }
}

// Completes each card with catalogue, unit and bill number, splits it and sends the results in
// batches. When a batch fails, nothing here takes back those sent before it.
void TK8AssetDataTranToZCXProc::PostDatas(uint32_t tableID, const platform::TQELRecordSet& rs) {
    auto& ctx = Ctx();
    const auto* label = ctx.TableLabelOfID(tableID, true);
    SetMsgToUI(fmt::format("正在处理[{}]，请稍等 ... ", label->Caption()));
    auto rows = LoadCacheItems(*label, rs, true);
    // The catalogue code the census query gives, looked up by code (then by
    // its parent levels); a code never found leaves the catalogue as read.
    const int codeField = rs.FindField("CatalogCode");
    std::map<std::string, int32_t> catalogs;
    const std::string orgCode = GetOrgUnitCode();
    const bool withStdCode = ZcxHasColumn(*label, "BillStdCode");
    std::vector<std::unique_ptr<platform::TK8CacheItem>> waiting;
    int handled = 0;
    auto& records = const_cast<platform::TQELRecordSet&>(rs);
    // Empties waiting completely, in packages of at most kZcxBatch: one card split into 450 parts
    // goes out as 200, 200 and 50.
    const auto flush = [&] {
        while (!waiting.empty()) {
            const size_t n = std::min(kZcxBatch, waiting.size());
            std::vector<std::unique_ptr<platform::TK8CacheItem>> package(std::make_move_iterator(waiting.begin()),
                                                                         std::make_move_iterator(waiting.begin() + n));
            waiting.erase(waiting.begin(), waiting.begin() + n);
            SendDataToSvr(tableID, package);
            SetMsgToUI(fmt::format("正在处理[{}]，已经处理{}条数据，请稍等 ... ", label->Caption(), handled));
        }
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        auto& card = rows[r];
        if (codeField >= 0) {
            // Row r was built from record r. The set has to be positioned again because
            // LoadCacheItems left it at its end.
            records.MoveTo(int(r));
            const std::string code = platform::Trim(records.Fields(codeField).AsString());
            if (!code.empty())
                if (const int32_t id = CatalogOfCode(code, catalogs); id != 0)
                    card->FieldByColumnID(assets_jobs::card_CatalogID).SetAsInteger(id);
        }
        card->FieldByColumnID(11).SetAsInteger(ctx.GetOrgRwID());
        if (withStdCode) {
            // Column 6 joins the unit code and the padded number: a unit without a code and number
            // 57 give 000000000000000057.
            const std::string stdCode = BuildBillStdCode(kZcxCardModel);
            card->FieldByName("BillStdCode").SetAsString(stdCode);
            card->FieldByColumnID(6).SetAsString(orgCode + stdCode);
        }
        SplitCard(std::move(card), waiting);
        ++handled;
        // waiting counts cards after splitting and can reach the limit early; the other test sends
        // at each 200th source card, even if fewer are waiting.
        if (handled % int(kZcxBatch) == 0 || waiting.size() > kZcxBatch - 1) flush();
    }
    flush();
}

// Takes the rows over and leaves the vector empty. A package the service refuses raises its result
// message, which ends the import.
void TK8AssetDataTranToZCXProc::SendDataToSvr(uint32_t tableID, std::vector<std::unique_ptr<platform::TK8CacheItem>>& rows) {
    auto& ctx = Ctx();
    assets_jobs::TK8AuditDataPackage package;
    package.Data.ProcMode = Confirm ? assets_jobs::tpuSaveAndConfirm : assets_jobs::tpuProcDatas;
    package.Data.BillType = int32_t(tableID);
    package.Data.Reserved = kZcxLastPeriodOfYear;
    if (tableID == kZcxCardTable) package.Data.Text2 = billCodeSql_;
    // Ownership moves into the package and leaves null pointers behind, which is why the vector is
    // cleared next.
    for (auto& row : rows) package.Items.Add(std::move(row));
    rows.clear();
    package.ResteStage(3);
    if (!ctx.HandleDataPackage(package, {8})) platform::RaiseMsgToUI(package.GetResultMsg());
    if (tableID != kZcxCardTable) return;
    // The ids are read only after the service has handled the package, and are collected for
    // DoConfirmCard. Base data is not part of that list.
    for (int i = 0; i < package.Items.Count(); ++i) {
        auto& row = package.Items.ItemAs<platform::TK8CacheItem>(i);
        confirmList_.push_back(row.FieldByColumnID(1).AsInteger());
    }
}

// ---- confirmation ---------------------------------------------------------------------------

void TK8AssetDataTranToZCXProc::UnConfirmCard(platform::TK8UIContext& context, const std::string& mark) {
    context_ = &context;
    std::vector<int32_t> ids;
    const auto rs = context.OpenRecordSet(
        "select rwid from gd_assetcard_h where Manufactory = ? and ConfirmFlag = 1 and OrgID = ?",
        {Variant(mark), Variant(context.GetOrgRwID())});
    for (rs->First(); !rs->Eof(); rs->Next()) ids.push_back(rs->Fields(0).AsInteger());
    SetMsgToUI("正在反确认以往导入的清查数据，请稍候...");
    // The last batch may be shorter: 450 ids go out in calls of 200, 200 and 50. With no ids, no
    // call is made.
    for (size_t at = 0; at < ids.size(); at += kZcxBatch) {
        const std::vector<int32_t> part(ids.begin() + at, ids.begin() + std::min(ids.size(), at + kZcxBatch));
        assets_jobs::TK8ASSERTConfirmSPCData rec;
        rec.ModelID = kZcxCardModel;
        rec.UserName = context.GetCurrUser();
        // The login date applies here, while DoConfirmCard passes the current moment.
        rec.ConfirmDate = context.GetCurrLoginDate();
        rec.UnConfirm = true;
        rec.BillIDs = part;
        platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID, {}, {0, 1});
        // Cards the service would not unconfirm are not deleted afterwards.
        if (!rec.ResultMsg.empty()) platform::RaiseMsgToUI(rec.ResultMsg);
        SetMsgToUI(fmt::format("正在反确认以往导入的清查数据，已处理[{}]，请稍候...", at + part.size()));
    }
}

// Confirms the cards SendDataToSvr has collected, so it has work only after Execute has posted
// some. Each batch is a call of its own, and a refusal raises before the next batch is sent.
void TK8AssetDataTranToZCXProc::DoConfirmCard() {
    auto& ctx = Ctx();
    const size_t total = confirmList_.size();
    for (size_t at = 0; at < total; at += kZcxBatch) {
        assets_jobs::TK8ASSERTConfirmSPCData rec;
        rec.ModelID = kZcxCardModel;
        rec.UserName = ctx.GetCurrUser();
        rec.ConfirmDate = platform::Now();
        rec.OrgID = ctx.GetOrgRwID();
        rec.BillCfgData.PeriodLimit = kZcxLastPeriodOfYear;
        rec.UnConfirm = false;
        rec.BillIDs.assign(confirmList_.begin() + at, confirmList_.begin() + std::min(total, at + kZcxBatch));
        platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID, {}, {0, 1});
        if (!rec.ResultMsg.empty()) platform::RaiseMsgToUI(rec.ResultMsg);
        SetMsgToUI(fmt::format("正在进行入账操作，已处理[{}/{}]", std::min(total, at + kZcxBatch), total));
    }
}

}  // namespace assets_client

// ---- the base-data mapping ------------------------------------------------------------------

namespace assets_client {

namespace {

const char* const kZcxSrcDescription =
    "    在行政事业单位资产卡片管理系统中，卡片上\"取得方式\"是手工输入的。而在本系统中，\"取得方式\"是由系统设定好的，"
    "因此我们需要将行政事业单位资产卡片管理系统的\"取得方式\"调整成本系统的\"取得方式\"，导入后即将卡片信息更新为调整后的内容。";
const char* const kZcxUserDescription =
    "    在行政事业单位资产卡片管理系统中，卡片上\"使用人\"是手工录入的，而在本系统中，\"使用人\"为数据初始时设定好的基础数据，"
    "由于行政事业单位资产卡片管理系统录入过程中可能会对同一使用人录入不同的名称（如\"张明\"录成了\"张民\"和\"张明\"），"
    "因此我们需要设置行政事业单位资产卡片管理系统的\"使用人\"与本系统的\"使用人\"的对应关系，导数后即将卡片信息更新为调整后的内容。";
const char* const kZcxPlaceDescription =
    "     在行政事业单位资产卡片管理系统中，卡片上\"存放地点\"是手工录入的，而在本系统中，\"存放地点\"为数据初始时设定好的基础数据，"
    "由于行政事业单位资产卡片管理系统录入过程中可能会对同一存放地点录入不同的名称，如\"302室\"录成了\"302室\"和\"302\"，"
    "因此我们需要设置行政事业单位资产卡片管理系统的\"存放地点\"与本系统\"存放地点\"的对应关系，导入后即将卡片信息更新为调整后的内容。";

// The list sits behind a unique_ptr, so the returned reference stays valid when more lists are
// added to maps.
TZCXBaseDataList& ZcxAddList(TZCXBaseDataFilter& maps, const std::string& title, const char* description) {
    auto list = std::make_unique<TZCXBaseDataList>();
    list->Title = title;
    list->CensusCaption = "清查系统" + title;
    list->BusinessCaption = "管理系统" + title;
    list->Description = description;
    maps.Lists.push_back(std::move(list));
    return *maps.Lists.back();
}

std::unique_ptr<TZCXBaseDataItem> ZcxItem(int32_t id, std::string code, std::string name) {
    auto item = std::make_unique<TZCXBaseDataItem>();
    item->Data = {id, std::move(code), std::move(name)};
    return item;
}

// The condition of the rows a unit sees, for a table that keeps units
// (the table's registered columns tell); "" for one that does not.
std::string ZcxUnitRows(const char* table, int32_t org, const char* condition) {
    // A table that is not registered counts as one that keeps units. The condition is a format
    // text with one place for the unit, passed in at run time, hence fmt::runtime.
    const auto* label = platform::TableLabelOfName(table);
    if (label && !ZcxHasColumn(*label, "OrgID")) return {};
    return fmt::format(fmt::runtime(condition), org);
}

}  // namespace

// Matches the exact name, and of equal names the first wins. The item still belongs to the list;
// null means there is none.
TZCXBaseDataItem* TZCXBaseDataList::BusinessItemByName(const std::string& name) const {
    for (const auto& item : BusinessItems)
        if (item->Data.Name == name) return item.get();
    return nullptr;
}

TZCXBaseDataList* TZCXBaseDataFilter::findBsDataListByTitle(const std::string& title) const {
    for (const auto& list : Lists)
        if (list->Title == title) return list.get();
    return nullptr;
}

// Appends three lists without clearing maps, so a second call on the same object would add them
// again. The texts of the first list start without a counterpart; in the other two each row starts
// paired with itself.
void TK8AssetDataTranToZCXProc::LoadMaps(platform::TK8UIContext& context, TZCXBaseDataFilter& maps) {
    const int32_t org = context.GetOrgRwID();
    auto& src = ZcxAddList(maps, "取得方式", kZcxSrcDescription);
    // The distinct card texts have no id of their own, so they are numbered from 1. Code and name
    // both hold the text, and AdjustStatements finds the cards by the name.
    int32_t n = 0;
    auto rs = context.OpenRecordSet(fmt::format(
        " select distinct {0} from GD_AssetCard_H where {0} is not null and OrgID = {1}  order by {0}", "PrntCode", org));
    for (rs->First(); !rs->Eof(); rs->Next()) {
        const std::string text = rs->Fields(0).AsString();
        src.CensusItems.push_back(ZcxItem(++n, text, text));
    }
    rs = context.OpenRecordSet(fmt::format(" select Rwid, StdCode, StdName from {0}{1} order by StdName ",
                                           "JC_AssetSrc", ZcxUnitRows("JC_AssetSrc", org, " where OrgID = {} or OrgID = 0 or OrgID is null")));
    for (rs->First(); !rs->Eof(); rs->Next())
        src.BusinessItems.push_back(
            ZcxItem(rs->Fields(0).AsInteger(), rs->Fields(1).AsString(), rs->Fields(2).AsString()));

    const std::pair<const char*, const char*> tables[] = {{"使用人", "JC_ZY"}, {"存放地点", "JC_AssetPlace"}};
    for (const auto& [title, table] : tables) {
        auto& list = ZcxAddList(maps, title, std::string(title) == "使用人" ? kZcxUserDescription : kZcxPlaceDescription);
        rs = context.OpenRecordSet(fmt::format(" select {0}, {1}, {2} from {3} {4} order by StdName", "RwID", "StdCode",
                                               "StdName", table,
                                               ZcxUnitRows(table, org, " where OrgID = {} or OrgID =0 or OrgID is null")));
        for (rs->First(); !rs->Eof(); rs->Next()) {
            auto census = ZcxItem(rs->Fields(0).AsInteger(), rs->Fields(1).AsString(), rs->Fields(2).AsString());
            // Copied before Counterpart is set, so only the census item points across. The pointer
            // stays valid after the moves below, as they move the unique_ptr and not the item. A
            // pair left as it is has equal ids and causes no update.
            auto business = std::make_unique<TZCXBaseDataItem>(*census);
            census->Counterpart = business.get();
            list.BusinessItems.push_back(std::move(business));
            list.CensusItems.push_back(std::move(census));
        }
    }
}

// Builds the SQL without running it; the lines touch only unconfirmed cards of the login unit.
std::vector<std::string> TK8AssetDataTranToZCXProc::AdjustStatements(platform::TK8UIContext& context,
                                                                     const TZCXBaseDataFilter& maps) const {
    const int32_t org = context.GetOrgRwID();
    std::vector<std::string> blocks;
    if (const TZCXBaseDataList* src = maps.findBsDataListByTitle("取得方式")) {
        std::string block = "begin\r\n";
        // A text without a counterpart sets srcID to -1.
        for (const auto& item : src->CensusItems)
            block += fmt::format("update gd_assetcard_h set {0} = {1} where Confirmflag = 0 and  {2} = {3} and OrgID = {4};\r\n",
                                 "srcID", item->Counterpart ? item->Counterpart->Data.ID : -1, "PrntCode",
                                 platform::QuotedStr(item->Data.Name), org);
        // Emptying PrntCode has to come after the lines above, since they find their cards by its
        // text.
        block += fmt::format("update gd_assetcard_h set {0} = '{1}' where Confirmflag = 0 and OrgID = {2} and ({0} is "
                             "not null or {0} <> '') ;\r\n",
                             "PrntCode", "", org);
        blocks.push_back(block + " end;");
    }
    const std::pair<const char*, const char*> columns[] = {{"使用人", "ShiYRID"}, {"存放地点", "PlaceID"}};
    for (const auto& [title, column] : columns) {
        const TZCXBaseDataList* list = maps.findBsDataListByTitle(title);
        std::string lines;
        // Only pairs with different ids give a line: user 5 mapped to 9 sets ShiYRID to 9 on the
        // cards where it is 5.
        if (list)
            for (const auto& item : list->CensusItems)
                if (item->Counterpart && item->Counterpart->Data.ID != item->Data.ID)
                    lines += fmt::format(
                        "update gd_assetcard_h set {0} = {1} where ConfirmFlag = 0 and {2} = {3} and OrgID = {4};\r\n",
                        column, item->Counterpart->Data.ID, column, item->Data.ID, org);
        // A column without changes still adds an empty text, so the blocks after it keep their
        // places in the result; AdjustData skips it.
        blocks.push_back(lines.empty() ? std::string() : "begin\r\n" + lines + " end;");
    }
    return blocks;
}

// All blocks share one transaction, and Commit is reached only when each of them has run without
// an exception.
void TK8AssetDataTranToZCXProc::AdjustData(platform::TK8UIContext& context, const TZCXBaseDataFilter& maps) {
    platform::TSqlDatabase::Transaction transaction(context.Database());
    for (const std::string& block : AdjustStatements(context, maps))
        if (!block.empty()) context.ExecuteSQL(block);
    transaction.Commit();
}

}  // namespace assets_client
