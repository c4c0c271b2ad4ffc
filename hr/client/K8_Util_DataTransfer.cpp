#include "K8_Util_DataTransfer.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/sql/recordset.h"

namespace hr_client {

namespace hj = platform::hr_jobs;
using platform::TSqlValueKind;

namespace {

std::string Bracketed(const std::string& name) { return "[" + name + "]"; }

std::string HexOf(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex = "0x";
    hex.reserve(2 + bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

[[noreturn]] void RaiseBadValue(const std::string& table, const std::string& column, const std::string& value,
                                const char* what) {
    throw platform::EQELException("数据包表" + table + "中" + column + "的值“" + value + "”不是" + what + "。");
}

// The SQL value of one package cell for a server column of type dataType.
std::string InsertValue(const std::string& table, const std::string& column, int dataType,
                        const platform::TSqlValueRef& cell) {
    switch (dataType) {
        case platform::dtInteger:
        case platform::dtFloat:
        case platform::dtCurrency: {
            const std::string text = platform::Trim(platform::sqlvalue::AsString(cell));
            if (text.empty()) return "-1";
            double number = 0;
            if (!platform::TryStrToFloat(text, number)) RaiseBadValue(table, column, text, "数值");
            return text;
        }
        case platform::dtMemo:  // a blob: its bytes as a hexadecimal literal; none stays empty
            if (cell.Kind == TSqlValueKind::Null || cell.Bytes.empty()) return "NULL";
            return cell.Kind == TSqlValueKind::Blob || cell.Kind == TSqlValueKind::Text
                       ? HexOf(cell.Bytes)
                       : HexOf(platform::sqlvalue::AsString(cell));
        case platform::dtGuidText: {
            const std::string text = platform::Trim(platform::sqlvalue::AsString(cell));
            if (text.empty()) return platform::QuotedStr(hj::EmptyGuidStr);
            if (!IsGuidText(text)) RaiseBadValue(table, column, text, "GUID");
            return platform::QuotedStr(text);
        }
        case platform::dtBoolean:
            if (cell.Kind == TSqlValueKind::Null) return "0";
            return platform::sqlvalue::AsBoolean(cell) ? "-1" : "0";
        default: return platform::QuotedStr(platform::sqlvalue::AsString(cell));
    }
}

}  // namespace

bool IsGuidText(const std::string& text) {
    // 38 characters: braces around hexadecimal digits in the groups 8-4-4-4-12.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    for (size_t i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::vector<std::string> HrPersonnelTables() {
    std::vector<std::string> names;
    for (const auto* label : platform::TableLabelsOfService(hj::HrServiceID))
        if (label->Kind() == platform::tkBill) names.push_back(label->TableName());
    return names;
}

std::string WithPackageExtension(const std::string& fileName) {
    if (fileName.size() >= 4 && fileName.compare(fileName.size() - 4, 4, ".mdb") == 0) return fileName;
    return fileName + ".mdb";
}

std::string QuotedGuidList(const std::string& list) {
    std::string quoted;
    for (std::string item : platform::SplitString(list, ',')) {
        item = platform::Trim(item);
        if (item.empty()) continue;
        if (item.size() >= 2 && item.front() == '\'' && item.back() == '\'') item = item.substr(1, item.size() - 2);
        if (!IsGuidText(item)) throw platform::EQELException("GUID“" + item + "”无效。");
        quoted += (quoted.empty() ? "" : ",") + platform::QuotedStr(item);
    }
    return quoted;
}

std::string PackageColumnType(int dataType, bool withBlobs) {
    switch (dataType & 0x7f) {
        case platform::dtBoolean: return "BIT";
        case platform::dtInteger:
        case platform::dtFloat:
        case platform::dtCurrency: return "FLOAT";
        case platform::dtDateTime: return "DATETIME";
        case platform::dtGuidText: return "Char(38)";
        case platform::dtString: return "varchar(200)";
        case platform::dtWideMemo: return "TEXT";
        case platform::dtMemo: return withBlobs ? "IMAGE" : "";
        default: return "";
    }
}

TDataTransfer::TDataTransfer(platform::IQELRequest& request, std::string fileName, const TTransferTables& tables,
                             bool withBlobs)
    : fileName_(std::move(fileName)), tables_(tables), request_(request), withBlobs_(withBlobs) {}

TDataTransfer::~TDataTransfer() = default;

platform::IQELRecordSet TDataTransfer::OpenServer(const std::string& sql, bool raiseOnFailure) {
    request_.Reset();
    auto& job = request_.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Open);
    job.Data.SqlText = sql;
    try {
        request_.Execute();
    } catch (const platform::EQELException&) {
        if (raiseOnFailure) throw;
        return nullptr;
    }
    if (!job.Data.Success || !job.RecordSet()) {
        if (raiseOnFailure) throw platform::EQELException("读取数据失败：" + sql);
        return nullptr;
    }
    return job.RecordSet();
}

platform::TPackageFile& TDataTransfer::Package() {
    if (!package_) package_ = platform::TPackageFile::Open(fileName_);
    return *package_;
}

bool TDataTransfer::PackageHasTable(const std::string& table) {
    const auto names = Package().TableNames();
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return platform::SameText(n, table); });
}

// ---- export -----------------------------------------------------------------------------------------

void TDataTransfer::ExcuteExport() {
    package_.reset();
    auto pkg = platform::TPackageFile::Create(fileName_);
    // The tables, each with the server's columns that a package can hold.
    for (const auto& entry : tables_) {
        auto rs = OpenServer(entry.Data.FieldList.empty()
                                 ? "SELECT TOP 1 * FROM " + entry.Name
                                 : " select Top 1 " + entry.Data.FieldList + " From " + entry.Name,
                             true);
        std::string columns;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const std::string type = PackageColumnType(rs->FieldType(i), withBlobs_);
            if (type.empty()) continue;
            columns += (columns.empty() ? "" : ",") + Bracketed(rs->FieldName(i)) + " " + type;
        }
        pkg->ExecScript("CREATE TABLE " + Bracketed(entry.Name) + "(" + columns + ")");
    }
    // The rows, value by value in column order.
    for (const auto& entry : tables_) {
        std::string columns = entry.Data.FieldList;
        const auto names = pkg->ColumnNames(entry.Name);
        if (columns.empty())
            for (const auto& n : names) columns += (columns.empty() ? "" : ",") + Bracketed(n);
        std::string sql = "SELECT " + columns + " From " + entry.Name;
        if (!entry.Data.Condition.empty()) sql += " " + entry.Data.Condition;
        auto rs = OpenServer(sql, true);
        std::string marks;
        for (size_t i = 0; i < names.size(); ++i) marks += i ? ",?" : "?";
        auto insert = pkg->PrepareInsert("insert into " + Bracketed(entry.Name) + " values (" + marks + ")");
        const int n = std::min(rs->FieldCount(), int(names.size()));
        for (int row = 0; row < rs->RecordCount(); ++row) {
            for (int col = 0; col < n; ++col) insert.Bind(col + 1, rs->Cell(row, col));
            for (int col = n; col < int(names.size()); ++col) insert.Bind(col + 1, {});
            insert.Run();
        }
    }
    pkg->Commit();
}

// ---- import -----------------------------------------------------------------------------------------

std::string TDataTransfer::GetCondition(const std::string& table, const std::string& keyColumn) {
    if (keyColumn.empty() || !PackageHasTable(table)) return {};
    auto rs = Package().Query("select " + Bracketed(keyColumn) + " from " + Bracketed(table) + " group by " +
                              Bracketed(keyColumn) + " order by min(rowid)");
    if (rs->RecordCount() == 0) return {};
    std::string list;
    for (rs->First(); !rs->Eof(); rs->Next())
        list += (list.empty() ? "" : ",") + platform::QuotedStr(rs->Fields(0).AsString());
    return " where " + keyColumn + " in (" + list + ")";
}

std::string TDataTransfer::GetField(const std::string& table, const std::string& column, const std::string& extra) {
    if (!PackageHasTable(table)) return {};
    auto rs = Package().Query("SELECT " + column + " FROM " + Bracketed(table) + " " + extra);
    if (rs->Eof() || rs->FieldCount() == 0) return {};
    rs->First();
    return rs->Fields(0).AsString();
}

std::string TDataTransfer::GetAccessFieldList(const std::string& table) {
    std::string list;
    for (const auto& n : Package().ColumnNames(table)) list += (list.empty() ? "" : ",") + Bracketed(n);
    return list;
}

void TDataTransfer::DeleteOldData(const std::string& table, const std::string& condition) {
    if (condition.empty()) return;
    request_.Reset();
    auto& job = request_.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Exec);
    job.Data.SqlText = "DELETE FROM " + table + " " + condition;
    request_.Execute();
}

std::vector<std::string> TDataTransfer::ImportStatements() {
    std::vector<std::string> statements;
    for (const auto& entry : tables_) {
        if (!PackageHasTable(entry.Name)) continue;
        const std::string condition = GetCondition(entry.Name, entry.Data.Condition);
        if (!condition.empty()) statements.push_back("DELETE FROM " + entry.Name + " " + condition);
        // The server's columns and their types; the package's columns among them are copied.
        auto server = OpenServer("select Top 1 " + (entry.Data.FieldList.empty() ? " * " : entry.Data.FieldList) +
                                     " from " + entry.Name,
                                 false);
        if (!server) server = OpenServer("select Top 1 * from " + entry.Name, true);
        const auto packageColumns = Package().ColumnNames(entry.Name);
        std::vector<std::string> names;
        std::vector<int> types;
        for (int i = 0; i < server->FieldCount(); ++i)
            if (std::any_of(packageColumns.begin(), packageColumns.end(),
                            [&](const std::string& c) { return platform::SameText(c, server->FieldName(i)); })) {
                names.push_back(server->FieldName(i));
                types.push_back(server->FieldType(i) & 0x7f);
            }
        if (names.empty()) continue;
        std::string columns;
        for (const auto& n : names) columns += (columns.empty() ? "" : ",") + Bracketed(n);
        auto rows = Package().Query("SELECT " + columns + " FROM " + Bracketed(entry.Name));
        const std::string head = "Insert into " + entry.Name + "(" + columns + ")" + "Values" + "(";
        for (int row = 0; row < rows->RecordCount(); ++row) {
            std::string values;
            for (size_t col = 0; col < names.size(); ++col) {
                values += col ? "," : "";
                values += platform::UpperCase(names[col]) == "RWID"
                              ? "%d"
                              : InsertValue(entry.Name, names[col], types[col], rows->Cell(row, int(col)));
            }
            statements.push_back(head + values + ")");
        }
    }
    return statements;
}

void TDataTransfer::ExcuteImport(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    if (fileName_.empty()) return;
    std::vector<std::string> statements = before;
    for (auto& s : ImportStatements()) statements.push_back(std::move(s));
    statements.insert(statements.end(), after.begin(), after.end());
    if (statements.empty()) return;
    request_.Reset();
    auto& job = request_.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Insert);
    job.Data.TableName = tables_.empty() ? std::string() : tables_.front().Name;
    for (auto& s : statements) job.AddSql(std::move(s));
    request_.Execute();
    if (!job.Data.Success) throw platform::EQELException("数据包“" + fileName_ + "”导入失败。");
}

}  // namespace hr_client
