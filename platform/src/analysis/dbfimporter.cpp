/*
 * Reads a whole dBASE file into a record set in memory and hands it out either as the answer to a
 * narrow form of select statement or record by record through the OnImport callback. Both ways go
 * through readAll, which loads the file again on each call, so even a count costs a full read.
 * FieldValue and FieldText serve the receiver of such a set and read its current row.
 */
#include "platform/analysis/dbfimporter.h"

#include <algorithm>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/dbftable.h"

namespace platform {

namespace {

TQELDataType dbfFieldDataType(const TDbfTable::TField& f) {
    switch (f.Type) {
        // A numeric field with 2 decimals becomes dtFloat, one with 0 decimals dtLargeInt; type F
        // is dtFloat whatever its decimals.
        case 'N': return f.Decimals > 0 ? dtFloat : dtLargeInt;
        case 'F': return dtFloat;
        case 'L': return dtBoolean;
        case 'D': return dtDateTime;
        default: return dtString;
    }
}

// A field name as the file holds it (GBK) in UTF-8.
std::string dbfFieldName(const std::filesystem::path& file, const std::string& raw) {
    try {
        return fromGbk(raw);
    } catch (const EConvertError&) {
        // Turned into an EQELException so that the message names the file.
        throw EQELException("dBASE 文件[" + file.string() + "]的字段名不是 GBK 编码。");
    }
}

}  // namespace

IQELRecordSet TK8DBFImporter::readAll() const {
    if (file_.empty()) throw EQELException("没有指定要导入的 dBASE 文件。");
    const TDbfTable table = TDbfTable::Load(file_);
    auto rs = TQELRecordSet::Create();
    for (const auto& f : table.Fields()) rs->AddField(dbfFieldName(file_, f.Name), dbfFieldDataType(f), f.Width);
    rs->Reserve(table.RecordCount());
    std::vector<Variant> row(table.Fields().size());
    for (int r = 0; r < table.RecordCount(); ++r) {
        // Looked up by the name as the file holds it, not by the converted one given to the record
        // set. Every slot is overwritten for each record, so the shared row carries nothing over.
        for (size_t i = 0; i < row.size(); ++i) row[i] = table.Value(r, table.Fields()[i].Name);
        rs->AppendRow(row);
    }
    rs->First();
    return rs;
}

namespace {

// Reads "select Count(*) | * from <table>" (any case, blanks free, the
// table bare or in [], "" or ``, a closing ";" allowed): false for any
// other statement.
bool readDbfSelect(std::string_view statement, bool& count, std::string& table) {
    std::string_view s = statement;
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto skipBlanks = [&] {
        while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    };
    // Consumes the word only on a match, so a failed try leaves s in place for the next one. It
    // does not check where a word ends; the callers do that.
    auto take = [&](std::string_view word) {
        if (s.size() < word.size() || !SameText(s.substr(0, word.size()), word)) return false;
        s.remove_prefix(word.size());
        return true;
    };
    skipBlanks();
    // The blank demanded after the keyword keeps a longer word such as "selection" from passing;
    // it also refuses "select*".
    if (!take("select") || s.empty() || !isBlank(s.front())) return false;
    skipBlanks();
    // A statement without the star can only be a count, and the test below refuses the rest.
    count = !take("*");
    if (count) {
        if (!take("count")) return false;
        for (std::string_view part : {"(", "*", ")"}) {
            skipBlanks();
            if (!take(part)) return false;
        }
    }
    skipBlanks();
    if (!take("from") || s.empty() || !isBlank(s.front())) return false;
    while (!s.empty() && (isBlank(s.back()) || s.back() == ';')) s.remove_suffix(1);
    skipBlanks();
    // The tail is already trimmed here, so "[pay.dbf] ;" arrives as "[pay.dbf]" and yields
    // pay.dbf. The size test keeps a lone quote from counting as both ends.
    if (s.size() >= 2 && ((s.front() == '[' && s.back() == ']') || (s.front() == '"' && s.back() == '"') ||
                          (s.front() == '`' && s.back() == '`')))
        s = s.substr(1, s.size() - 2);
    // A blank left inside means more than a table name, such as a where clause, and is refused;
    // this also rules out quoted names with blanks.
    if (s.empty() || std::any_of(s.begin(), s.end(), isBlank)) return false;
    table = std::string(s);
    return true;
}

}  // namespace

IQELRecordSet TK8DBFImporter::OpenRecordSet(std::string_view statement) const {
    bool count = false;
    std::string table;
    if (!readDbfSelect(statement, count, table))
        throw EQELException("dBASE 导入不能执行语句“" + std::string(statement) + "”：只能统计或读出文件的全部记录。");
    // The statement may name the table either way, in any case, but it can reach no file other
    // than file_.
    if (!SameText(table, TableName()) && !SameText(table, file_.filename().string()))
        throw EQELException("dBASE 文件[" + file_.string() + "]中没有表“" + table + "”。");
    auto all = readAll();
    if (!count) return all;
    auto result = TQELRecordSet::Create();
    result->AddField("Count", dtInteger);
    result->AppendRow(std::vector<Variant>{Variant(all->RecordCount())});
    result->First();
    return result;
}

// The callback gets the same record set the loop walks, so moving its cursor changes which records
// follow. An empty file gives a start and an end with no record between. An exception from the
// callback leaves the loop, and no end is told.
void TK8DBFImporter::Execute() {
    const IQELRecordSet rs = readAll();
    auto notify = [&](TDBImportTimeType time) {
        if (OnImport) OnImport(rs, time);
    };
    notify(dbitStart);
    for (rs->First(); !rs->Eof(); rs->Next()) notify(dbitRecord);
    notify(dbitEnd);
}

Variant TK8DBFImporter::FieldValue(const TQELRecordSet& recordSet, std::string_view name) {
    const int index = recordSet.FindField(name);
    // At the end of the set there is no current row, so the answer is an empty Variant, as for an
    // unknown field.
    if (index < 0 || recordSet.Eof()) return Variant();
    return recordSet.Fields(index).Value();
}

std::string TK8DBFImporter::FieldText(const TQELRecordSet& recordSet, std::string_view name) {
    const int index = recordSet.FindField(name);
    if (index < 0 || recordSet.Eof()) return {};
    const auto field = recordSet.Fields(index);
    if (field.IsNull()) return {};
    // Dates take their text from DateTimeToStr, other types from the field itself; null has
    // already left as an empty text.
    if (field.DataType() == dtDateTime) return DateTimeToStr(field.AsDateTime());
    return field.AsString();
}

}  // namespace platform
