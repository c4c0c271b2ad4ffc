// Forward-only record readers: the rows of a query, one at a time.
//
// A record set (recordset.h) holds every row it answered, so that it can be
// kept, read twice and moved about at random. A caller that only walks the
// rows once from the first to the last takes a reader instead: it steps the
// engine's statement as the caller moves on and holds only the current row,
// so its memory does not grow with the rows and its cost per row stays the
// same at any size.
//
//   TQELRecordReader rd = conn.OpenReader("select StdCode, StdName from Sys_OrgUnit where OrgParent = ?",
//                                         {conn.ChangeGuidToStr(parent)});
//   TQELRecordReaderField name = rd.FieldByName("StdName");
//   for (; !rd.Eof(); rd.Next()) names.push_back(name.AsString());
//
// Fields are found and read as in a record set (same names, same readers,
// same conversions); a value is valid until the next Next. RecordCount()
// is counted by the engine once, when first asked, without holding the rows
// (the query runs a second time as "select count(*) from (...)"). A text of
// several statements runs whole, in one transaction, when the reader opens,
// and the reader then walks the rows of its last statement held in memory.
//
// The reader keeps its statement (and so a read of the database) open until
// it is destroyed or reaches the end; it belongs to the thread of its
// database, and its database must outlive it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/recordset.h"

struct sqlite3_stmt;

namespace platform {

class TSqlDatabase;
class TQELRecordReader;

// One field of a reader; reads the reader's current row. Cheap to copy;
// valid while the reader lives.
class TQELRecordReaderField : public TSqlFieldReaders<TQELRecordReaderField> {
public:
    TQELRecordReaderField(const TQELRecordReader& owner, int index) : rd_(&owner), index_(index) {}

    int Index() const { return index_; }
    const std::string& FieldName() const;
    TQELDataType DataType() const;
    int Size() const;

    TSqlValueRef ValueRef() const;

private:
    const TQELRecordReader* rd_;
    int index_;
};

class TQELRecordReader : public TSqlFieldList {
public:
    TQELRecordReader(TQELRecordReader&& other) noexcept;
    TQELRecordReader& operator=(TQELRecordReader&& other) noexcept;
    TQELRecordReader(const TQELRecordReader&) = delete;
    TQELRecordReader& operator=(const TQELRecordReader&) = delete;
    ~TQELRecordReader();

    // ---- shape
    TQELRecordReaderField Fields(int index) const;                   // raises on a bad index
    TQELRecordReaderField FieldByName(std::string_view name) const;  // raises when absent

    // ---- cursor: forward only
    bool Eof() const { return eof_; }
    void Next();          // nothing at the end; raises when the engine fails
    int RecNo() const { return recNo_; }  // rows passed so far (0-based number of the current row)
    // The rows of the query, counted once on demand.
    int RecordCount();

    // The value of a column of the current row; raises at the end or on a
    // bad index. Texts and blobs stay valid until the next Next.
    TSqlValueRef Cell(int col) const;

private:
    friend class TSqlConnection;
    // Over a prepared statement of db with its values bound (the reader
    // finalizes it); text and params are kept to count the rows.
    TQELRecordReader(std::shared_ptr<TSqlDatabase> db, sqlite3_stmt* stmt, std::string text, std::vector<Variant> params);
    // Over rows already read.
    explicit TQELRecordReader(IQELRecordSet rows);
    void step();
    void shape(bool haveRow);
    void finish();

    std::shared_ptr<TSqlDatabase> db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string text_;
    std::vector<Variant> params_;
    IQELRecordSet rows_;  // the held rows of a text of several statements
    int recNo_ = 0;
    int count_ = -1;
    bool eof_ = true;
};

inline TSqlValueRef TQELRecordReaderField::ValueRef() const { return rd_->Cell(index_); }

}  // namespace platform
