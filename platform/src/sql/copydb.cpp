// Copying an embedded database to a database server (copydb.h).
#include "platform/sql/copydb.h"

#include <cmath>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "platform/core/datetime.h"
#include "platform/core/text.h"

namespace platform {

namespace {

struct TCopyColumn {
    std::string Name;
    bool Dated = false;   // a date column on the target
    bool Number = false;  // summed for the check
};

std::string CopyName(const std::string& name) {
    std::string out = "\"";
    for (const char c : LowerCase(name)) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string FileName(const std::string& name) {
    std::string out = "\"";
    for (const char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A date column's value as the target keeps it: texts as they are, a
// yyyymmdd number as that day, 0 as no date, another number as the day
// count the program wrote.
Variant CopyDateValue(const Variant& v) {
    if (v.Type() != VarType::Integer && v.Type() != VarType::Int64 && v.Type() != VarType::Double) return v;
    const double n = v.AsDouble();
    if (n == 0) return Variant();
    if (n >= 19000101 && n <= 99991231 && n == std::floor(n)) {
        const int64_t d = int64_t(n);
        return Variant(fmt::format("{:04}-{:02}-{:02}", d / 10000, d / 100 % 100, d % 100));
    }
    return Variant(DateTimeToIso(TDateTime(n)));
}

// The target's columns, by table (lower case): name, data type, and
// whether a sequence numbers it.
struct TTargetColumn {
    std::string Type;
    bool Serial = false;
};
using TTargetColumns = std::map<std::string, std::map<std::string, TTargetColumn>>;

void ReadTargetColumns(TSqlDatabase& target, TTargetColumns& into, const std::string& onlyTable = std::string()) {
    std::string sql =
        "select lower(table_name), lower(column_name), data_type, coalesce(column_default, '') from information_schema.columns"
        " where table_schema = ANY (current_schemas(false))";
    TSqlParams params;
    if (!onlyTable.empty()) {
        sql += " and lower(table_name) = ?";
        params.push_back(Variant(LowerCase(onlyTable)));
        into.erase(LowerCase(onlyTable));
    }
    IQELRecordSet rs = target.Query(sql, params);
    for (rs->First(); !rs->Eof(); rs->Next()) {
        TTargetColumn& c = into[rs->Fields(0).AsString()][rs->Fields(1).AsString()];
        c.Type = rs->Fields(2).AsString();
        c.Serial = rs->Fields(3).AsString().starts_with("nextval(");
    }
}

}  // namespace

TCopyDatabaseResult CopyDatabase(TSqlDatabase& file, TSqlDatabase& target) {
    if (file.IsServer()) throw ESqlError("复制数据库：来源须是数据库文件。");
    TCopyDatabaseResult result;
    IQELRecordSet tables = file.Query(
        "select name, sql from sqlite_master where type = 'table' and name not like 'sqlite_%' order by name");
    TSqlDatabase::Transaction tx(target);
    // What the target holds, read once (and again for a table made or changed here).
    TTargetColumns targetColumns;
    ReadTargetColumns(target, targetColumns);
    for (tables->First(); !tables->Eof(); tables->Next()) {
        const std::string table = tables->FieldByName("name").AsString();
        const std::string key = LowerCase(table);
        if (!targetColumns.count(key)) {
            target.ExecScript(tables->FieldByName("sql").AsString());
            ReadTargetColumns(target, targetColumns, table);
        }
        std::vector<TCopyColumn> columns;
        bool added = false;
        IQELRecordSet info = file.Query("select name, type from pragma_table_info(?) order by cid", {Variant(table)});
        for (info->First(); !info->Eof(); info->Next()) {
            TCopyColumn c;
            c.Name = info->FieldByName("name").AsString();
            const std::string declared = info->FieldByName("type").AsString();
            if (!targetColumns[key].count(LowerCase(c.Name))) {
                target.ExecScript(fmt::format("alter table {} add column {} {}", CopyName(table), CopyName(c.Name),
                                              declared.empty() ? "TEXT" : declared));
                added = true;
            }
            columns.push_back(std::move(c));
        }
        if (added) ReadTargetColumns(target, targetColumns, table);
        if (columns.empty()) continue;
        for (TCopyColumn& c : columns) {
            const std::string& type = targetColumns[key][LowerCase(c.Name)].Type;
            c.Dated = type.starts_with("timestamp") || type == "date";
            c.Number = type == "numeric" || type == "double precision" || type == "bigint" || type == "integer" ||
                       type == "smallint" || type == "real";
        }
        if (target.QueryValue(fmt::format("select count(*) from {}", CopyName(table))).AsInt64() != 0)
            throw ESqlError(fmt::format("目标数据库的表 {} 已有数据，没有复制任何表。", table));
        const int64_t held = file.QueryValue(fmt::format("select count(*) from {}", FileName(table))).AsInt64();
        ++result.Tables;
        if (held == 0) continue;
        std::string names, marks;
        for (const TCopyColumn& c : columns) {
            names += (names.empty() ? "" : ", ") + CopyName(c.Name);
            marks += marks.empty() ? "?" : ", ?";
        }
        auto insert = target.Prepare(fmt::format("insert into {} ({}) values ({})", CopyName(table), names, marks));
        auto read = file.Prepare(fmt::format("select {} from {}", names, FileName(table)));
        int64_t rows = 0;
        TSqlParams values(columns.size());
        while (read.Step()) {
            for (size_t i = 0; i < columns.size(); ++i) {
                Variant v = sqlvalue::AsVariant(read.Column(int(i)), dtString);
                if (read.Column(int(i)).Kind == TSqlValueKind::Integer) v = Variant(read.Column(int(i)).Int);
                if (read.Column(int(i)).Kind == TSqlValueKind::Float) v = Variant(read.Column(int(i)).Float);
                values[i] = columns[i].Dated ? CopyDateValue(v) : v;
            }
            insert.Execute(values);
            ++rows;
        }
        // The check: rows and every number column's sum alike on both sides,
        // one query on each.
        std::string fileSums = "select count(*)", targetSums = "select count(*)";
        for (const TCopyColumn& c : columns) {
            if (!c.Number) continue;
            fileSums += fmt::format(", total({})", FileName(c.Name));
            targetSums += fmt::format(", CAST(coalesce(sum({}), 0) AS double precision)", CopyName(c.Name));
        }
        IQELRecordSet mine = file.Query(fileSums + " from " + FileName(table));
        IQELRecordSet theirs = target.Query(targetSums + " from " + CopyName(table));
        mine->First();
        theirs->First();
        const int64_t copied = theirs->Fields(0).AsInt64();
        if (copied != held || copied != rows || mine->Fields(0).AsInt64() != held)
            throw ESqlError(fmt::format("复制表 {} 后行数不一致（文件 {} 行，服务器 {} 行），没有复制任何表。", table, held, copied));
        int field = 1;
        for (const TCopyColumn& c : columns) {
            if (!c.Number) continue;
            const double a = mine->Fields(field).AsFloat(), b = theirs->Fields(field).AsFloat();
            ++field;
            if (std::fabs(a - b) > 1e-6 * std::max(1.0, std::fabs(a)))
                throw ESqlError(fmt::format("复制表 {} 后列 {} 的合计不一致（文件 {}，服务器 {}），没有复制任何表。", table,
                                            c.Name, a, b));
        }
        // A numbered key goes on after the highest copied one.
        for (const TCopyColumn& c : columns) {
            if (!targetColumns[key][LowerCase(c.Name)].Serial) continue;
            target.QueryValue(fmt::format(
                "select setval(CAST(pg_get_serial_sequence({0}, {1}) AS regclass), CAST((select max({2}) from {3}) AS bigint)) "
                "where pg_get_serial_sequence({0}, {1}) is not null and (select max({2}) from {3}) is not null",
                QuotedStr(CopyName(table)), QuotedStr(LowerCase(c.Name)), CopyName(c.Name), CopyName(table)));
        }
        result.Rows += rows;
    }
    tx.Commit();
    result.Summary = fmt::format("已复制 {} 个表、{} 行；各表的行数和数值列合计与文件一致。", result.Tables, result.Rows);
    return result;
}

}  // namespace platform
