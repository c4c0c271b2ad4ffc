/*
 * Loads a dBASE table into memory, lets callers read and change values by record number and field
 * name, and writes the changes back through shapelib. Load reads from a temporary working copy,
 * checks the header against the file length and converts the stored bytes to Variants in records_.
 * SetValue validates a value and parks it in changes_, which Value consults before records_.
 * ApplyUpdates writes the parked changes into a copy beside the file, renames that copy over the
 * file, and then merges them into records_. Record numbers count from 0 in calls and from 1 in
 * messages.
 */
#include "platform/data/dbftable.h"

#include <fmt/format.h>
#include <shapefil.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/errors.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// shapelib reports through a hook; the last message is kept for the error.
thread_local std::string lastDbfError;

// The hook is a plain function pointer, so the lambda can capture nothing and hands the message
// over through the thread-local string.
SAHooks Hooks() {
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.Error = [](const char* message) { lastDbfError = message ? message : ""; };
    return hooks;
}

// shapelib names the file by its base name + ".dbf": work on a copy whose
// name ends so, in the folder given, removed when the scope ends.
class TWorkingCopy {
public:
    TWorkingCopy(const fs::path& folder, const fs::path& name) {
        // The process id separates running programs and the atomic counter separates copies within
        // one, so two simultaneous loads of the same file get different names.
        static std::atomic<unsigned> counter{0};
        path_ = folder / fmt::format("{}.~k8-{}-{}.dbf", name.filename().string(), ::getpid(), counter++);
    }
    ~TWorkingCopy() {
        // The error_code overload keeps the destructor from throwing. After ApplyUpdates has
        // renamed the copy away there is nothing left to remove, which is not an error.
        std::error_code ec;
        fs::remove(path_, ec);
    }
    // A second owner of the same path would delete the file while the first still uses it.
    TWorkingCopy(const TWorkingCopy&) = delete;
    TWorkingCopy& operator=(const TWorkingCopy&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

struct TDbfCloser {
    void operator()(DBFInfo* h) const {
        if (h) DBFClose(h);
    }
};
using TDbfHandle = std::unique_ptr<DBFInfo, TDbfCloser>;

TDbfHandle OpenDbf(const fs::path& path, const char* access) {
    SAHooks hooks = Hooks();
    // Cleared first, so that a message found after a failed open belongs to this open and not to
    // an earlier one.
    lastDbfError.clear();
    return TDbfHandle(DBFOpenLL(path.c_str(), access, &hooks));
}

bool SameName(std::string_view a, std::string_view b) {
    // The casts matter: toupper is undefined for negative char values, which GBK bytes in a field
    // name can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// A value the field's type cannot hold: names the record (from 1) and the field.
struct TDbfBadValue {
    // A sentence fragment: Load puts the file, record and field name before it and the full stop
    // after it.
    std::string What;
};

Variant ReadValue(DBFInfo* h, int record, int index, const TDbfTable::TField& f) {
    if (DBFIsAttributeNULL(h, record, index)) return Variant();
    // The pointer leads into a buffer shapelib reuses, so it must not be kept past the next read
    // from this handle.
    const char* stored = DBFReadStringAttribute(h, record, index);
    if (!stored) throw TDbfBadValue{"无法读出"};
    const std::string raw = Trim(stored);
    switch (f.Type) {
        case 'N':
        case 'F': {
            if (raw.empty()) return Variant();
            char* end = nullptr;
            errno = 0;
            // strtod stops at the first character it cannot use, so "12a" is caught by the end
            // pointer. It also accepts hexadecimal, "nan" and "inf", which the search for x and n
            // turns away, and an overflowing "1e999" fails the isfinite test.
            const double v = std::strtod(raw.c_str(), &end);
            if (end != raw.c_str() + raw.size() || !std::isfinite(v) || raw.find_first_of("xXnN") != std::string::npos)
                throw TDbfBadValue{"的值“" + raw + "”不是数值"};
            // Whole numbers of an integer field, while they fit in 64 bits.
            if (f.Decimals == 0 && raw.find_first_of(".eE") == std::string::npos && std::fabs(v) < 9.2e18)
                return Variant(int64_t(std::llround(v)));
            // Reached by fields with decimals, and also by a zero-decimal field whose text has a
            // point or exponent: "3.0" comes back as a double.
            return Variant(v);
        }
        case 'L':
            // The first character tells; a field wider than one byte pads after it.
            return Variant(!raw.empty() && (raw[0] == 'T' || raw[0] == 't' || raw[0] == 'Y' || raw[0] == 'y'));
        case 'D': {
            if (raw.empty() || raw == "00000000") return Variant();
            TDateTime date = 0;
            // Testing the digits first keeps stoi from throwing on letters and from accepting
            // signs or blanks. "20240315" is then split into 2024, 03 and 15, and TryEncodeDate
            // rejects impossible dates.
            const bool digits = raw.size() == 8 && std::all_of(raw.begin(), raw.end(), [](char c) {
                                    return c >= '0' && c <= '9';
                                });
            if (!digits || !TryEncodeDate(std::stoi(raw.substr(0, 4)), std::stoi(raw.substr(4, 2)),
                                          std::stoi(raw.substr(6, 2)), date))
                throw TDbfBadValue{"的值“" + raw + "”不是日期（YYYYMMDD）"};
            return Variant::FromDateTime(date);
        }
        default:
            // Text fields keep their leading blanks; only the padding goes.
            try {
                return Variant(fromGbk(TrimRight(stored)));
            } catch (const EConvertError& e) {
                throw TDbfBadValue{std::string("的文字不是 GBK 编码：") + e.what()};
            }
    }
}

// Why the header does not describe the file: a record count or field sizes
// beyond the file's length (a damaged or hostile header). Empty when it fits.
std::string DbfHeaderProblem(const DBFInfo& h, uintmax_t fileLength) {
    if (h.nRecords < 0 || h.nRecordLength <= 0 || h.nHeaderLength <= 0)
        return "文件头不是有效的 dBASE 文件头";
    // Widened before multiplying, since 3,000,000 records of 1,000 bytes would already overflow a
    // 32-bit int. A header of 97 bytes with 10 records of 50 needs 597; a longer file is accepted,
    // because an end mark may follow the records.
    const uintmax_t need = uintmax_t(h.nHeaderLength) + uintmax_t(h.nRecords) * uintmax_t(h.nRecordLength);
    if (need > fileLength)
        return fmt::format("文件头记录数 {}（每条 {} 字节）超出文件长度 {} 字节", h.nRecords, h.nRecordLength,
                           fileLength);
    for (int i = 0; i < h.nFields; ++i) {
        // A field must lie wholly inside the record: offset 45 with width 10 ends at 55 and is
        // refused when the record length is 50.
        if (h.panFieldSize[i] <= 0 || h.panFieldOffset[i] < 0 ||
            h.panFieldOffset[i] + h.panFieldSize[i] > h.nRecordLength) {
            char name[XBASE_FLDNAME_LEN_READ + 1] = {};
            DBFGetFieldInfo(const_cast<DBFInfo*>(&h), i, name, nullptr, nullptr);
            return fmt::format("字段 {} 的宽度 {} 超出记录长度 {}", name, h.panFieldSize[i], h.nRecordLength);
        }
    }
    return {};
}

}  // namespace

TDbfTable TDbfTable::Load(const fs::path& path) {
    const auto cannotOpen = [&] { return EQELException("dBASE 文件[" + path.string() + "]无法打开。"); };
    try {
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) throw cannotOpen();
        // shapelib opens the copy, so the source may have any extension and is itself only read by
        // the file copy.
        TWorkingCopy work(fs::temp_directory_path(), path);
        if (!fs::copy_file(path, work.Path(), fs::copy_options::overwrite_existing, ec)) throw cannotOpen();
        const uintmax_t length = fs::file_size(work.Path(), ec);
        TDbfHandle h = OpenDbf(work.Path(), "rb");
        // One test covers two steps: ec still holds the outcome of file_size, and h is null when
        // the open failed.
        if (!h || ec) throw cannotOpen();
        // Must come before the loops below, which take the record count and field widths from the
        // header as they are.
        if (const std::string problem = DbfHeaderProblem(*h, length); !problem.empty())
            throw EQELException("dBASE 文件[" + path.string() + "]已损坏：" + problem + "。");

        TDbfTable table;
        table.path_ = path;
        const int fieldCount = DBFGetFieldCount(h.get());
        for (int i = 0; i < fieldCount; ++i) {
            char name[XBASE_FLDNAME_LEN_READ + 1] = {};
            TField f;
            DBFGetFieldInfo(h.get(), i, name, &f.Width, &f.Decimals);
            f.Name = name;
            // The type letter from the header; reading, setting and writing all branch on it.
            f.Type = DBFGetNativeFieldType(h.get(), i);
            table.fields_.push_back(std::move(f));
        }
        const int recordCount = DBFGetRecordCount(h.get());
        table.records_.reserve(size_t(recordCount));
        for (int r = 0; r < recordCount; ++r) {
            auto& row = table.records_.emplace_back();
            row.reserve(size_t(fieldCount));
            for (int i = 0; i < fieldCount; ++i) {
                try {
                    row.push_back(ReadValue(h.get(), r, i, table.fields_[size_t(i)]));
                } catch (const TDbfBadValue& bad) {
                    throw EQELException(fmt::format("dBASE 文件[{}]第 {} 条记录的字段 {} {}。", path.string(), r + 1,
                                                    table.fields_[size_t(i)].Name, bad.What));
                }
            }
        }
        return table;
    } catch (const EQELException&) {
        throw;
    } catch (const std::exception& e) {
        // Turns other failures, such as a filesystem_error from temp_directory_path, into the
        // error type used throughout Load.
        throw EQELException("dBASE 文件[" + path.string() + "]无法读取：" + e.what());
    }
}

TDbfTable TDbfTable::CopyFromTemplate(const fs::path& templ, const fs::path& target) {
    std::error_code ec;
    if (!fs::is_regular_file(templ, ec)) throw EQELException("文件[" + templ.string() + "]丢失，请检查！");
    TTempFile temp(target);
    if (!fs::copy_file(templ, temp.Path(), fs::copy_options::overwrite_existing, ec))
        throw EQELException("文件[" + target.string() + "]无法写入：" + ec.message());
    // Load opens the target by its own name, so the commit has to come first. The returned table
    // keeps the target's path, and later updates go there, not to the template.
    temp.Commit();
    return Load(target);
}

// Ignores case and returns the first match, or -1 when no field has the name.
int TDbfTable::FieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (SameName(fields_[i].Name, name)) return int(i);
    return -1;
}

// Checks both the record and the name and throws if either is unknown, so Value and SetValue can
// index records_ and fields_ with the result directly.
int TDbfTable::field(std::string_view name, int record) const {
    if (record < 0 || record >= RecordCount())
        throw EQELException(fmt::format("dBASE 文件[{}]没有第 {} 条记录。", path_.string(), record + 1));
    const int index = FieldIndex(name);
    if (index < 0) throw EQELException(fmt::format("dBASE 文件[{}]没有字段 {}。", path_.string(), name));
    return index;
}

Variant TDbfTable::Value(int record, std::string_view name) const {
    const int index = field(name, record);
    // A pending change wins over the loaded value, even when the change is to null.
    const auto change = changes_.find({record, index});
    return change != changes_.end() ? change->second : records_[std::size_t(record)][std::size_t(index)];
}

// Refuses a value the field cannot hold before anything is recorded, so a failed call leaves the
// earlier value or pending change in place. Null is accepted for any field type.
void TDbfTable::SetValue(int record, std::string_view name, const Variant& value) {
    const int index = field(name, record);
    const TField& f = fields_[std::size_t(index)];
    const auto refuse = [&](const std::string& why) {
        return EQELException(fmt::format("第 {} 条记录的字段 {} {}", record + 1, f.Name, why));
    };
    Variant stored;
    if (!value.IsNull()) {
        switch (f.Type) {
            case 'N':
            case 'F': {
                if (!value.IsNumeric()) throw refuse("须为数值。");
                const double v = value.AsDouble();
                // The printed length counts sign and point: with width 5 and 2 decimals, 23.45
                // fits, while 123.45 and -23.45 need 6 characters and are refused.
                if (!std::isfinite(v) || int(fmt::format("{:.{}f}", v, f.Decimals).size()) > f.Width)
                    throw refuse(fmt::format("的值 {} 超出宽度 {}。", value.AsString(), f.Width));
                // Rounded here, so that Value shows a whole number at once: 12.6 becomes 13.
                stored = f.Decimals == 0 ? Variant(int64_t(std::llround(v))) : Variant(v);
                break;
            }
            case 'L':
                stored = Variant(value.AsBoolean());
                break;
            case 'D':
                if (value.Type() != VarType::DateTime) throw refuse("须为日期。");
                stored = value;
                break;
            default: {
                std::string text = value.AsString();
                std::size_t bytes = 0;
                try {
                    // The width counts GBK bytes, not characters: two Chinese characters and two
                    // ASCII letters take 6.
                    bytes = gbkLength(text);
                } catch (const EConvertError&) {
                    throw refuse("的文字无法以 GBK 保存。");
                }
                if (int(bytes) > f.Width) throw refuse(fmt::format("的文字超出宽度 {}。", f.Width));
                stored = Variant(std::move(text));
            }
        }
    }
    // Setting the same field of the same record again replaces the earlier pending change.
    changes_[{record, index}] = std::move(stored);
}

void TDbfTable::ApplyUpdates() {
    if (changes_.empty()) return;
    const auto cannotWrite = [&](const std::string& why) {
        return EQELException("文件[" + path_.string() + "]无法写入：" + why);
    };
    // A bare file name has an empty parent path; "." keeps the copy in the current folder, beside
    // the file.
    const fs::path folder = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
    TWorkingCopy work(folder, path_);
    std::error_code ec;
    // Until the rename, a failure leaves the original file untouched and changes_ intact, so the
    // call can be repeated; the working copy is removed on the way out.
    if (!fs::copy_file(path_, work.Path(), fs::copy_options::overwrite_existing, ec)) throw cannotWrite(ec.message());
    {
        // The handle lives in this inner block so that it closes before the rename; otherwise the
        // last record could still sit in shapelib's buffer.
        TDbfHandle h = OpenDbf(work.Path(), "rb+");
        if (!h) throw cannotWrite(lastDbfError.empty() ? "不是 dBASE 表" : lastDbfError);
        for (const auto& [key, value] : changes_) {
            const auto [record, index] = key;
            const TField& f = fields_[std::size_t(index)];
            int ok = 0;
            if (value.IsNull()) {
                ok = DBFWriteNULLAttribute(h.get(), record, index);
            } else {
                switch (f.Type) {
                    case 'N':
                    case 'F':
                        ok = DBFWriteDoubleAttribute(h.get(), record, index, value.AsDouble());
                        break;
                    case 'L': {
                        // The whole width: "T" or "F" padded with blanks (the logical writer
                        // sets only the first byte and leaves a null field's "?" after it).
                        char flag[2] = {value.AsBoolean() ? 'T' : 'F', '\0'};
                        ok = DBFWriteAttributeDirectly(h.get(), record, index, flag);
                        break;
                    }
                    case 'D': {
                        // shapelib writes dates as numbers through its typed
                        // writers: the eight digits go in as they are.
                        const DateParts d = DecodeDate(value.AsDateTime());
                        // Zero padding yields the eight digits ReadValue expects: 5 March 2024
                        // becomes "20240305".
                        std::string digits = fmt::format("{:04}{:02}{:02}", d.Year, d.Month, d.Day);
                        ok = DBFWriteAttributeDirectly(h.get(), record, index, digits.data());
                        break;
                    }
                    default:
                        // SetValue has already measured the GBK length against the field width.
                        ok = DBFWriteStringAttribute(h.get(), record, index, toGbk(value.AsString()).c_str());
                }
            }
            if (!ok)
                throw cannotWrite(fmt::format("第 {} 条记录的字段 {} 写入失败。{}", record + 1, f.Name, lastDbfError));
        }
    }  // closed: header and records flushed
    // Same folder: the rename replaces the file in one step.
    fs::rename(work.Path(), path_, ec);
    if (ec) throw cannotWrite(ec.message());
    // Done only after the rename has succeeded, so records_ does not run ahead of the file.
    // Clearing the changes makes a second call return at once.
    for (auto& [key, value] : changes_) records_[std::size_t(key.first)][std::size_t(key.second)] = value;
    changes_.clear();
}

}  // namespace platform
