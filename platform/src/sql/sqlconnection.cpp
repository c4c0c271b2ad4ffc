// The SQL side of the remote context (TSqlConnection), GUID texts per SQL
// type, and the declared column types of the embedded database.
#include <sqlite3.h>

#include <optional>

#include <fmt/format.h>

#include "platform/sql/sqldb.h"
#include "platform/sql/storedproc.h"
#include "platform/core/text.h"
#include "sql/sql_internal.h"

namespace platform {

void sqlimpl::RaiseUnknownSqlType(int sqlType) {
    throw ESqlError(fmt::format("未知的 SQL 类型 {}（只能是 1 Oracle 或 2 SQL Server）。", sqlType));
}

// ---- GUID texts ------------------------------------------------------------------------

std::string ChangeGuidToStr(int sqlType, const TGUID& guid, const std::string& unchanged) {
    switch (sqlType) {
        case stOracle: return GUIDToHex32(guid);
        case stSQLServer: return GUIDToString(guid);
        default: return unchanged;
    }
}

std::string GUIDToSqlStr(int sqlType, const TGUID& guid) {
    switch (sqlType) {
        case stOracle: return "HEXTORAW(" + QuotedStr(GUIDToHex32(guid)) + ")";
        case stSQLServer: return QuotedStr(GUIDToString(guid));
        default: sqlimpl::RaiseUnknownSqlType(sqlType);
    }
}

// ---- date literals -----------------------------------------------------------------------

std::string DateTimeToSqlStr(int sqlType, TDateTime value, bool withTime) {
    const std::string text = withTime ? DateTimeToIso(value) : DateToStr(value);
    switch (sqlType) {
        case stOracle:
            return fmt::format("to_date('{}','{}')", text, withTime ? "yyyy-mm-dd hh24:mi:ss" : "yyyy-mm-dd");
        case stSQLServer: return "'" + text + "'";
        default: sqlimpl::RaiseUnknownSqlType(sqlType);
    }
}

// ---- identifier lists ----------------------------------------------------------------------

bool IsSqlIntegerList(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        while (i < n && blank(text[i])) ++i;
        const size_t start = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == start || i - start > 18) return false;
        while (i < n && blank(text[i])) ++i;
        if (i == n) return true;
        if (text[i] != ',') return false;
        ++i;
    }
}

// ---- declared types -----------------------------------------------------------------------
//
// The engine decides how it stores a value from words in the declared type:
// "INT" keeps integers, "CHAR"/"TEXT" keeps text, "REAL"/"FLOA" keeps floats.
// Amounts are declared "CURRENCY REAL" so that 100.0 stays a float (and
// a / b stays a division of floats), GUID texts "GUID TEXT" so that an
// all-digit hexadecimal text stays text.

std::string SqlDeclTypeOf(TQELDataType type, int length) {
    switch (type) {
        case dtBoolean: return "BOOLEAN";
        case dtFixedString: return length > 0 ? fmt::format("CHAR({})", length) : "CHAR";
        case dtBytes: return "BLOB";
        case dtSmallInt: return "SMALLINT";
        case dtInteger: return "INTEGER";
        case dtLargeInt: return "BIGINT";
        case dtDateTime: return "DATETIME";
        case dtFloat: return "FLOAT";
        case dtCurrency: return "CURRENCY REAL";
        case dtGuidText: return "GUID TEXT";
        case dtString: return length > 0 ? fmt::format("VARCHAR({})", length) : "VARCHAR";
        case dtWideMemo: return "WIDEMEMO TEXT";
        case dtMemo: return "MEMO TEXT";
    }
    throw ESqlError(fmt::format("未知的列类型 {}。", int(type)));
}

TQELDataType DataTypeOfDecl(std::string_view declared, int* size) {
    std::string d = UpperCase(Trim(declared));
    if (size) {
        *size = 0;
        size_t open = d.find('(');
        if (open != std::string::npos) *size = std::atoi(d.c_str() + open + 1);
    }
    size_t end = d.find_first_of(" (");
    std::string head = d.substr(0, end);
    struct Entry {
        const char* Name;
        TQELDataType Type;
    };
    static const Entry kNames[] = {
        {"BOOLEAN", dtBoolean},   {"BOOL", dtBoolean},           {"BIT", dtBoolean},
        {"CHAR", dtFixedString},  {"NCHAR", dtFixedString},      {"CHARACTER", dtFixedString},
        {"BLOB", dtBytes},        {"BINARY", dtBytes},           {"VARBINARY", dtBytes},
        {"RAW", dtBytes},         {"IMAGE", dtBytes},            {"BYTES", dtBytes},
        {"SMALLINT", dtSmallInt}, {"TINYINT", dtSmallInt},       {"INTEGER", dtInteger},
        {"INT", dtInteger},       {"MEDIUMINT", dtInteger},      {"BIGINT", dtLargeInt},
        {"INT8", dtLargeInt},     {"LARGEINT", dtLargeInt},      {"DATETIME", dtDateTime},
        {"DATE", dtDateTime},     {"TIMESTAMP", dtDateTime},     {"TIME", dtDateTime},
        {"FLOAT", dtFloat},       {"REAL", dtFloat},             {"DOUBLE", dtFloat},
        {"NUMERIC", dtFloat},     {"DECIMAL", dtFloat},          {"NUMBER", dtFloat},
        {"CURRENCY", dtCurrency}, {"MONEY", dtCurrency},         {"GUID", dtGuidText},
        {"UNIQUEIDENTIFIER", dtGuidText},                        {"VARCHAR", dtString},
        {"NVARCHAR", dtString},   {"VARCHAR2", dtString},        {"TEXT", dtString},
        {"STRING", dtString},     {"MEMO", dtMemo},              {"CLOB", dtMemo},
        {"NTEXT", dtMemo},        {"WIDEMEMO", dtWideMemo},      {"NCLOB", dtWideMemo},
    };
    for (const Entry& e : kNames)
        if (head == e.Name) return e.Type;
    // Anything else by the engine's own reading of the type.
    if (d.find("INT") != std::string::npos) return dtLargeInt;
    if (d.find("CHAR") != std::string::npos || d.find("TEXT") != std::string::npos ||
        d.find("CLOB") != std::string::npos)
        return dtString;
    if (d.find("BLOB") != std::string::npos) return dtBytes;
    return dtFloat;
}

// ---- TSqlConnection --------------------------------------------------------------------------

TSqlConnection::TSqlConnection(std::shared_ptr<TSqlDatabase> db, int sqlType) : db_(std::move(db)), sqlType_(stOracle) {
    if (!db_) throw ESqlError("远程上下文没有数据库。");
    SetSQLType(sqlType);
}

void TSqlConnection::SetSQLType(int sqlType) {
    if (sqlType != stOracle && sqlType != stSQLServer) sqlimpl::RaiseUnknownSqlType(sqlType);
    sqlType_ = sqlType;
}

TSqlConnection::Outcome TSqlConnection::run(std::string_view sql, const TSqlParams& params, Want want) {
    // Procedures a module supplies in C++ (storedproc.h).
    if (auto call = sqlimpl::CallStoredProcedure(*this, sql, params)) {
        if (!call->Called) {
            if (call->Otherwise.empty()) {
                if (want != Want::Nothing) throw ESqlError(fmt::format("存储过程不存在，没有记录。\nSQL: {}", sql));
                return Outcome();
            }
            return run(call->Otherwise, {}, want);
        }
        if (want != Want::Nothing && !call->Rows)
            throw ESqlError(fmt::format("存储过程没有返回记录。\nSQL: {}", sql));
        Outcome out;
        out.Rows = std::move(call->Rows);
        return out;
    }
    if (sqlType_ == stSQLServer) {
        if (std::optional<std::string> body = sqlimpl::RolledBackBody(sql)) {
            // A check: the statements run and are undone.
            if (want != Want::Nothing)
                throw ESqlError(fmt::format("回滚的事务 (Begin Tran … RollBack) 不返回记录。\nSQL: {}",
                                            sqlimpl::SqlForMessage(sql)));
            TSqlDatabase::Transaction tx(*db_);
            Outcome out = run(*body, params, Want::Nothing);
            tx.Rollback();
            return out;
        }
    }
    const std::vector<std::string> statements = db_->rendered(sql, sqlType_);
    Outcome out;
    if (statements.empty()) {
        if (want != Want::Nothing || !params.empty())
            throw ESqlError(fmt::format("SQL 文本中没有语句。\nSQL: {}", sql));
        return out;
    }
    sqlite3* h = db_->Handle();
    // One statement is atomic by itself; several run in one transaction.
    std::optional<TSqlDatabase::Transaction> tx;
    if (statements.size() > 1) tx.emplace(*db_);
    // Rows the statements changed themselves: the rows the date columns'
    // triggers rewrite do not count again.
    int64_t changes = 0;
    size_t used = 0;
    for (size_t i = 0; i < statements.size(); ++i) {
        const std::string& text = statements[i];
        const bool last = i + 1 == statements.size();
        TSqlDatabase::Lease lease(*db_, text);
        used += sqlimpl::BindFrom(lease.get(), params, used, text);
        if (last && used != params.size())
            throw ESqlError(fmt::format("给出的参数比 SQL 语句需要的多（需要 {} 个，给出 {} 个）。\nSQL: {}", used,
                                        params.size(), sql));
        if (last && want != Want::Nothing) {
            if (sqlite3_column_count(lease.get()) == 0)
                throw ESqlError(fmt::format("SQL 文本的最后一条语句不返回记录。\nSQL: {}", sql));
            out.Rows = sqlimpl::ReadRows(h, lease.get(), text, want == Want::Value ? 1 : -1);
        } else {
            const int64_t before = sqlite3_total_changes64(h);
            sqlimpl::StepToEnd(h, lease.get(), text);
            if (sqlite3_total_changes64(h) != before) changes += sqlite3_changes64(h);
        }
    }
    out.Changes = changes;
    if (tx) tx->Commit();
    return out;
}

IQELRecordSet TSqlConnection::OpenRecordSet(std::string_view sql, const TSqlParams& params) {
    return run(sql, params, Want::Rows).Rows;
}

int64_t TSqlConnection::ExecuteSQL(std::string_view sql, const TSqlParams& params) {
    return run(sql, params, Want::Nothing).Changes;
}

Variant TSqlConnection::OpenValue(std::string_view sql, const TSqlParams& params) {
    IQELRecordSet rs = run(sql, params, Want::Value).Rows;
    if (rs->RecordCount() == 0 || rs->FieldCount() == 0) return Variant();
    return sqlvalue::AsVariant(rs->Cell(0, 0), rs->FieldType(0));
}

}  // namespace platform
