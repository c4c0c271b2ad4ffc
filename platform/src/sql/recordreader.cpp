/*
 * Reads the records of a query forward, one at a time, from a running SQLite statement or from a
 * record set already held in memory. OpenReader picks the source, and either constructor leaves
 * the reader on the first record, or at the end when there is none. Next moves on, through step
 * for a statement and through the set's own cursor otherwise; Cell and the field objects read the
 * current record. The reader owns its statement and finalizes it when the rows run out, so eof_
 * guards each later use.
 */
#include "platform/sql/recordreader.h"

#include <sqlite3.h>

#include <utility>

#include <fmt/format.h>

#include "platform/core/text.h"
#include "sql/sql_internal.h"

namespace platform {

using namespace sqlimpl;

// ---- fields ------------------------------------------------------------------------------

const std::string& TQELRecordReaderField::FieldName() const { return rd_->FieldName(index_); }
TQELDataType TQELRecordReaderField::DataType() const { return rd_->FieldType(index_); }
int TQELRecordReaderField::Size() const { return rd_->FieldSize(index_); }

// ---- the reader ----------------------------------------------------------------------------

TQELRecordReader::TQELRecordReader(std::shared_ptr<TSqlDatabase> db, sqlite3_stmt* stmt, std::string text,
                                   std::vector<Variant> params)
    : db_(std::move(db)), stmt_(stmt), text_(std::move(text)), params_(std::move(params)) {
    eof_ = false;
    try {
        step();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the statement is finalized here or
        // it would leak.
        finish();
        throw;
    }
}

TQELRecordReader::TQELRecordReader(IQELRecordSet rows) : rows_(std::move(rows)) {
    for (int f = 0; f < rows_->FieldCount(); ++f)
        fields_.push_back(FieldDef{rows_->FieldName(f), rows_->FieldType(f), rows_->FieldSize(f)});
    rows_->First();
    eof_ = rows_->Eof();
    count_ = rows_->RecordCount();
}

// The source is left with no statement and at its end, so only one reader finalizes the statement.
TQELRecordReader::TQELRecordReader(TQELRecordReader&& other) noexcept
    : TSqlFieldList(std::move(other)),
      db_(std::move(other.db_)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      text_(std::move(other.text_)),
      params_(std::move(other.params_)),
      rows_(std::move(other.rows_)),
      recNo_(other.recNo_),
      count_(other.count_),
      eof_(std::exchange(other.eof_, true)) {}

TQELRecordReader& TQELRecordReader::operator=(TQELRecordReader&& other) noexcept {
    if (this != &other) {
        // This reader's own statement goes first, since overwriting stmt_ would lose it.
        finish();
        db_ = std::move(other.db_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        text_ = std::move(other.text_);
        params_ = std::move(other.params_);
        rows_ = std::move(other.rows_);
        fields_ = std::move(other.fields_);
        recNo_ = other.recNo_;
        count_ = other.count_;
        eof_ = std::exchange(other.eof_, true);
    }
    return *this;
}

TQELRecordReader::~TQELRecordReader() { finish(); }

void TQELRecordReader::finish() {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

// A declared column type wins. An expression such as count(*) has none, so the first row's value
// decides: an integer gives dtLargeInt, a NULL gives dtString. Without a row dtString stands,
// because a value's storage class can be asked for only on a row.
void TQELRecordReader::shape(bool haveRow) {
    const int cols = sqlite3_column_count(stmt_);
    fields_.reserve(size_t(cols));
    for (int c = 0; c < cols; ++c) {
        const char* decl = sqlite3_column_decltype(stmt_, c);
        int size = 0;
        TQELDataType type = dtString;
        if (decl && *decl) {
            type = DataTypeOfDecl(decl, &size);
        } else if (haveRow) {
            switch (sqlite3_column_type(stmt_, c)) {
                case SQLITE_INTEGER: type = dtLargeInt; break;
                case SQLITE_FLOAT: type = dtFloat; break;
                case SQLITE_BLOB: type = dtBytes; break;
                default: type = dtString; break;
            }
        }
        const char* name = sqlite3_column_name(stmt_, c);
        fields_.push_back(FieldDef{name ? name : "", type, size});
    }
}

void TQELRecordReader::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        if (fields_.empty()) shape(true);
        return;
    }
    if (fields_.empty()) shape(false);
    // Set before an error is raised, so a later Next returns at once and does not step a failed
    // statement.
    eof_ = true;
    if (rc != SQLITE_DONE) RaiseEngineError(db_->Handle(), rc, text_);
    if (count_ < 0) count_ = recNo_;  // walked to the end: the count is known
    finish();                         // the read of the database ends with the rows
}

void TQELRecordReader::Next() {
    if (eof_) return;
    ++recNo_;
    if (rows_) {
        rows_->Next();
        eof_ = rows_->Eof();
        return;
    }
    step();
}

int TQELRecordReader::RecordCount() {
    if (count_ >= 0) return count_;
    // The line breaks keep a trailing "--" comment in the text from swallowing the closing
    // parenthesis.
    Variant n = db_->QueryValue("select count(*) from (\n" + text_ + "\n)", params_);
    count_ = int(n.AsInt64());
    return count_;
}

TSqlValueRef TQELRecordReader::Cell(int col) const {
    // stmt_ is null once the rows have ended, so the end is tested before any column is read.
    if (eof_) throw EQELException(fmt::format("记录读取已到末尾，没有当前记录（第 {} 个字段）。", col));
    if (col < 0 || col >= FieldCount())
        throw EQELException(fmt::format("记录集没有第 {} 个字段（共 {} 个字段）。", col, FieldCount()));
    if (rows_) return rows_->Cell(rows_->RecNo(), col);
    return ColumnRef(stmt_, col);
}

TQELRecordReaderField TQELRecordReader::Fields(int index) const {
    field(index);  // checks the index
    return TQELRecordReaderField(*this, index);
}

TQELRecordReaderField TQELRecordReader::FieldByName(std::string_view name) const {
    const int i = FindField(name);
    if (i < 0) throw EQELException(fmt::format("记录集中没有字段 '{}'。", name));
    return TQELRecordReaderField(*this, i);
}

// ---- opening -------------------------------------------------------------------------------

TQELRecordReader TSqlConnection::OpenReader(std::string_view sql, const TSqlParams& params) {
    if (db_->IsServer()) return TQELRecordReader(OpenRecordSet(sql, params));
    const auto kept = db_->rendered(sql, sqlType_);
    const std::vector<std::string>& statements = *kept;
    // Only a text of exactly one statement is read straight from SQLite; any other count goes
    // through a full record set.
    if (statements.size() != 1) return TQELRecordReader(OpenRecordSet(sql, params));
    const std::string& text = statements.front();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_->Handle(), text.c_str(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        RaiseEngineError(db_->Handle(), rc, text);
    }
    try {
        CheckParameterCount(stmt, params.size(), text);
        BindFrom(stmt, params, 0, text);
        // Checked before the first step, so a statement that returns no records is refused without
        // having run.
        if (sqlite3_column_count(stmt) == 0)
            throw ESqlError(fmt::format("SQL 文本的最后一条语句不返回记录。\nSQL: {}", sql));
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    // The reader owns the statement from here. This stands outside the try because the constructor
    // finalizes the statement itself when the first step fails.
    return TQELRecordReader(db_, stmt, text, params);
}

}  // namespace platform
