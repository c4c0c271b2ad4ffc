// Copying an embedded database to a database server (copydb.h).
#include "platform/sql/copydb.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "platform/core/datetime.h"
#include "platform/core/text.h"

namespace platform {

namespace {

// Both flags follow the type the target reports, not the one the file declares, so a column that
// already exists on the server decides how its values are converted and checked.
struct TCopyColumn {
    std::string Name;
    bool Dated = false;   // a date column on the target
    bool Number = false;  // summed for the check
};

// Folds the name to lower case and doubles inner quotes, so My"T becomes "my""t". Creation, insert
// and checks on the target must all use this form, because a quoted name is case-sensitive there.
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
    // 20240315 splits into 20240315 / 10000 = 2024, / 100 % 100 = 3 and % 100 = 15, giving
    // 2024-03-15. A fraction or a number outside the range falls through to the day count.
    if (n >= 19000101 && n <= 99991231 && n == std::floor(n)) {
        const int64_t d = int64_t(n);
        return Variant(fmt::format("{:04}-{:02}-{:02}", d / 10000, d / 100 % 100, d % 100));
    }
    return Variant(DateTimeToIso(TDateTime(n)));
}

}  // namespace

// Works table by table inside one target transaction. A failed check throws before the commit at
// the end, so earlier tables are not committed either.
TCopyDatabaseResult CopyDatabase(TSqlDatabase& file, TSqlDatabase& target) {
    if (file.IsServer()) throw ESqlError("复制数据库：来源须是数据库文件。");
    TCopyDatabaseResult result;
    IQELRecordSet tables = file.Query(
        "select name, sql from sqlite_master where type = 'table' and name not like 'sqlite_%' order by name");
    TSqlDatabase::Transaction tx(target);
    std::vector<std::string> checks;
    for (tables->First(); !tables->Eof(); tables->Next()) {
        const std::string table = tables->FieldByName("name").AsString();
        if (!target.TableExists(table)) target.ExecScript(tables->FieldByName("sql").AsString());
        std::vector<TCopyColumn> columns;
        IQELRecordSet info = file.Query("select name, type from pragma_table_info(?) order by cid", {Variant(table)});
        for (info->First(); !info->Eof(); info->Next()) {
            TCopyColumn c;
            c.Name = info->FieldByName("name").AsString();
            const std::string declared = info->FieldByName("type").AsString();
            // An existing table may lack columns of the file; they are added here, before the
            // insert names them. A column declared without a type becomes TEXT.
            if (!target.ColumnExists(table, c.Name))
                target.ExecScript(fmt::format("alter table {} add column {} {}", CopyName(table), CopyName(c.Name),
                                              declared.empty() ? "TEXT" : declared));
            // Asked after the column is sure to exist, and limited to the schemas on the search
            // path, so a table of the same name elsewhere does not answer.
            const std::string type =
                target.QueryValue("select data_type from information_schema.columns where lower(table_name) = lower(?) "
                                  "and lower(column_name) = lower(?) and table_schema = ANY (current_schemas(false))",
                                  {Variant(table), Variant(c.Name)})
                    .AsString();
            c.Dated = type.starts_with("timestamp") || type == "date";
            c.Number = type == "numeric" || type == "double precision" || type == "bigint" || type == "integer" ||
                       type == "smallint" || type == "real";
            columns.push_back(std::move(c));
        }
        if (columns.empty()) continue;
        // The checks below compare whole-table counts and sums, so rows already there would spoil
        // them as well as mix with the copied ones.
        if (target.QueryValue(fmt::format("select count(*) from {}", CopyName(table))).AsInt64() != 0)
            throw ESqlError(fmt::format("目标数据库的表 {} 已有数据，没有复制任何表。", table));
        std::string names, marks;
        for (const TCopyColumn& c : columns) {
            names += (names.empty() ? "" : ", ") + CopyName(c.Name);
            marks += marks.empty() ? "?" : ", ?";
        }
        auto insert = target.Prepare(fmt::format("insert into {} ({}) values ({})", CopyName(table), names, marks));
        // The column list is the one used for the insert, so result column i belongs to columns[i]
        // and parameter i.
        auto read = file.Prepare(fmt::format("select {} from {}", names, FileName(table)));
        int64_t rows = 0;
        TSqlParams values(columns.size());
        while (read.Step()) {
            for (size_t i = 0; i < columns.size(); ++i) {
                Variant v = sqlvalue::AsVariant(read.Column(int(i)), dtString);
                // Integer and float storage is put back as a number, because CopyDateValue
                // converts numbers only and passes texts through.
                if (read.Column(int(i)).Kind == TSqlValueKind::Integer) v = Variant(read.Column(int(i)).Int);
                if (read.Column(int(i)).Kind == TSqlValueKind::Float) v = Variant(read.Column(int(i)).Float);
                values[i] = columns[i].Dated ? CopyDateValue(v) : v;
            }
            insert.Execute(values);
            ++rows;
        }
        // The check: rows and every number column's sum alike on both sides.
        const int64_t copied = target.QueryValue(fmt::format("select count(*) from {}", CopyName(table))).AsInt64();
        const int64_t held = file.QueryValue(fmt::format("select count(*) from {}", FileName(table))).AsInt64();
        if (copied != held || copied != rows)
            throw ESqlError(fmt::format("复制表 {} 后行数不一致（文件 {} 行，服务器 {} 行），没有复制任何表。", table, held, copied));
        for (const TCopyColumn& c : columns) {
            if (!c.Number) continue;
            // total() gives 0 for an empty table where sum() would give null; coalesce does the
            // same on the target side.
            const double a = file.QueryValue(fmt::format("select total({}) from {}", FileName(c.Name), FileName(table))).AsDouble();
            const double b =
                target.QueryValue(fmt::format("select coalesce(sum({}), 0) from {}", CopyName(c.Name), CopyName(table)))
                    .AsDouble();
            // The tolerance is relative, with a floor for small sums: a total of 5,000,000 may
            // differ by 5, a total below 1 by 0.000001.
            if (std::fabs(a - b) > 1e-6 * std::max(1.0, std::fabs(a)))
                throw ESqlError(fmt::format("复制表 {} 后列 {} 的合计不一致（文件 {}，服务器 {}），没有复制任何表。", table,
                                            c.Name, a, b));
        }
        // A numbered key goes on after the highest copied one.
        for (const TCopyColumn& c : columns) {
            if (!c.Number) continue;
            // If the highest copied key is 41, the next generated one is 42. The where clause
            // skips columns without a sequence and empty tables. pg_get_serial_sequence parses its
            // table argument as an identifier but takes the column literally, hence the quoted
            // form for one and the bare lower-case name for the other.
            target.QueryValue(fmt::format(
                "select setval(CAST(pg_get_serial_sequence({0}, {1}) AS regclass), CAST((select max({2}) from {3}) AS bigint)) "
                "where pg_get_serial_sequence({0}, {1}) is not null and (select max({2}) from {3}) is not null",
                QuotedStr(CopyName(table)), QuotedStr(LowerCase(c.Name)), CopyName(c.Name), CopyName(table)));
        }
        ++result.Tables;
        result.Rows += rows;
    }
    tx.Commit();
    result.Summary = fmt::format("已复制 {} 个表、{} 行；各表的行数和数值列合计与文件一致。", result.Tables, result.Rows);
    return result;
}

}  // namespace platform
