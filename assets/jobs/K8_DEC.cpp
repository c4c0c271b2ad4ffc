/*
 * Moves exchange data between files and memory: whole-file reads and mapped views, single-file zip
 * archives, and XML in UTF-8 or GBK. XML is converted to UTF-8 before parsing, and back to GBK
 * while it is written if the caller or the document's declaration asks for that. The file and XML
 * functions raise EQELException with the file or source named, while the two zip functions catch
 * every standard exception, log it through WriteDECLog and return false. Interval conversion and a
 * mutex-guarded pool of owned objects stand apart from this path.
 */
#include "K8_DEC.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pugixml.hpp>
#include <sstream>

#include "platform/core/format.h"
#include "platform/core/gbktable.h"
#include "platform/core/sysfile.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace assets_jobs {

namespace fs = std::filesystem;
using platform::EQELException;
using platform::Format;

// ---- GUIDs and time stamps ------------------------------------------------------

std::string GuidToHex(const platform::TGUID& GUID) { return platform::GUIDToHex32(GUID); }

platform::TGUID HexToGUID(const std::string& Text) { return platform::Hex32ToGUID(Text); }

// In this pattern nn stands for the minutes, since mm is the month, and zzz for the milliseconds.
// The result has a leading underscore, as in _20240506-070809010, so it can be appended to a base
// name.
std::string FormatFileDateTime(platform::TDateTime DateTime) {
    return platform::FormatDateTime("_yyyymmdd-hhnnsszzz", DateTime);
}

std::string FormatFileDateTime() {
    // The clock is read once and both parts are decoded from that value; two readings around
    // midnight could pair the old date with the new time.
    const platform::TDateTime now = platform::Now();
    const platform::DateParts d = platform::DecodeDate(now);
    const platform::TimeParts t = platform::DecodeTime(now);
    return Format("_%4d%2d%2d-%2d%2d%2d%3d", {d.Year, d.Month, d.Day, t.Hour, t.Minute, t.Second, t.MSec});
}

// ---- files ------------------------------------------------------------------------------

std::string ReadExchangeFile(const std::string& FileName, const std::string& What) {
    std::error_code ec;
    const auto size = fs::file_size(FileName, ec);
    if (ec) throw EQELException(Format("%s[%s]无法读取：%s", {What, FileName, platform::SystemErrorText(ec.value())}));
    // The limit is tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > MaxExchangeFileSize)
        throw EQELException(Format("%s[%s]过大（%d 字节），无法读取。", {What, FileName, int64_t(size)}));
    std::ifstream in(FileName, std::ios::binary);
    std::string bytes(size_t(size), '\0');
    // A read that delivers fewer bytes than the size taken above also fails here, for example when
    // the file shrank in between. An empty file passes and gives an empty string.
    if (!in || !in.read(bytes.data(), std::streamsize(size)))
        throw EQELException(Format("%s[%s]无法读取。", {What, FileName}));
    return bytes;
}

// Maps the file read-only instead of copying it, under the same size limit and with the same
// messages as ReadExchangeFile. The view owns the mapping, so pointers into it end with the
// object.
TExchangeFileView::TExchangeFileView(const std::string& FileName, const std::string& What) {
    std::error_code ec;
    const auto size = fs::file_size(FileName, ec);
    if (ec) throw EQELException(Format("%s[%s]无法读取：%s", {What, FileName, platform::SystemErrorText(ec.value())}));
    if (size > MaxExchangeFileSize)
        throw EQELException(Format("%s[%s]过大（%d 字节），无法读取。", {What, FileName, int64_t(size)}));
    // mmap refuses a length of zero, so an empty file is a view without a mapping, and the
    // destructor then has nothing to unmap.
    if (size == 0) return;
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EQELException(Format("%s[%s]无法读取：%s", {What, FileName, platform::SystemErrorText(errno)}));
    // Populated at once: the pages come from the file cache in one go, not
    // one fault at a time.
    void* data = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    // Saved before close, which may overwrite errno. The mapping stays valid after the descriptor
    // is closed, so the descriptor is not kept.
    const int error = errno;
    ::close(fd);
    if (data == MAP_FAILED)
        throw EQELException(Format("%s[%s]无法读取：%s", {What, FileName, platform::SystemErrorText(error)}));
    data_ = data;
    size_ = size_t(size);
}

TExchangeFileView::~TExchangeFileView() {
    if (data_) ::munmap(data_, size_);
}

void WriteExchangeFile(const std::string& FileName, std::string_view Bytes) {
    platform::WriteFileReplacing(FileName,
                                 [Bytes](std::ostream& out) { out.write(Bytes.data(), std::streamsize(Bytes.size())); });
}

// ---- zip archives of one file ----------------------------------------------------

namespace {

// Turns a bare libzip error code into text, for the cases where there is no archive handle to ask.
// The text is copied before zip_error_fini, because the error object may own the string.
std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Discards an archive that was not closed.
class ZipHandle {
public:
    explicit ZipHandle(zip_t* zip) : zip_(zip) {}
    ~ZipHandle() {
        // Discarding frees the archive without writing its changes, which is what an exception
        // between opening and Close needs.
        if (zip_) zip_discard(zip_);
    }
    ZipHandle(const ZipHandle&) = delete;
    ZipHandle& operator=(const ZipHandle&) = delete;
    zip_t* get() const { return zip_; }
    // Writes the archive; raises with libzip's message when it cannot.
    void Close(const std::string& name) {
        // A failed zip_close leaves the archive allocated, so its message can still be read and
        // the destructor still has to discard it.
        if (zip_close(zip_) != 0) {
            const std::string reason = platform::WriteFailureReason(name);
            throw EQELException(Format("压缩文件[%s]无法写入：%s", {name, reason.empty() ? zip_strerror(zip_) : reason}));
        }
        // A successful zip_close has freed the archive; without this reset the destructor would
        // discard it a second time.
        zip_ = nullptr;
    }

private:
    zip_t* zip_;
};

// The last part of a stored name: no path of the archive reaches outside
// the target folder.
std::string ItemFileName(const std::string& stored, const std::string& zipName) {
    // Both separators count, because archives written on Windows may carry backslashes. For
    // example, "in/../a.xml" becomes "a.xml", while "in/.." leaves ".." and is refused.
    const size_t cut = stored.find_last_of("/\\");
    std::string name = cut == std::string::npos ? stored : stored.substr(cut + 1);
    if (name.empty() || name == "." || name == "..")
        throw EQELException(Format("压缩文件[%s]中的文件名[%s]无效。", {zipName, stored}));
    return name;
}

// Checks the lead byte and the number of continuation bytes behind it. C0 and C1 could only begin
// overlong forms, and bytes from F5 upwards would lie beyond U+10FFFF, so none of them is accepted
// as a lead.
bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = uint8_t(s[i]);
        size_t n;
        if (c < 0x80)
            n = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            n = 1;
        else if ((c & 0xF0) == 0xE0)
            n = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 3;
        else
            return false;
        // n counts the bytes after the lead. With the lead E4 at offset 4 of a 6-byte text, n is 2
        // and 4 + 2 >= 6, so the character is cut off and the text is refused before the loop can
        // read past its end.
        if (n > 0 && i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// Extracts item index of zip into path; raises on a corrupt item.
// Extracts item index of zip into path (a temporary name of target); raises
// on a corrupt item, or naming target and the reason when it cannot be written.
void ExtractItem(zip_t* zip, zip_uint64_t index, const fs::path& path, const fs::path& target,
                 const std::string& zipName) {
    zip_file_t* file = zip_fopen_index(zip, index, 0);
    if (!file)
        throw EQELException(Format("压缩文件[%s]的第%d项无法打开：%s", {zipName, int(index) + 1, zip_strerror(zip)}));
    auto fail = [&](int error) {
        throw EQELException(Format("文件[%s]无法写入：%s。", {target.string(), platform::SystemErrorText(error)}));
    };
    // A stream need not set errno when it fails. Clearing it first keeps an older, unrelated error
    // out of the message, and EACCES stands in when nothing was set.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        const int error = errno ? errno : EACCES;
        // The zip item has no owning wrapper, so each way out of this function has to close it by
        // hand before raising.
        zip_fclose(file);
        fail(error);
    }
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            const std::string why = zip_file_strerror(file);
            zip_fclose(file);
            throw EQELException(Format("压缩文件[%s]已损坏：%s", {zipName, why}));
        }
        if (n == 0) break;
        out.write(buffer, std::streamsize(n));
    }
    // Closing the item can still report an error of the archive, so its result is kept and tested
    // before the errors of the output file.
    const int closed = zip_fclose(file);
    errno = 0;
    // Write errors inside the loop are not tested there; they stay in the stream state. The close
    // writes out what is still buffered, so only afterwards does the state tell whether every byte
    // was accepted.
    out.close();
    if (closed != 0) throw EQELException(Format("压缩文件[%s]已损坏：%s", {zipName, ZipErrorText(closed)}));
    if (!out) fail(errno ? errno : EIO);
    // Flushed while the file still has its temporary name, so the caller's later rename does not
    // put the target name on data that has not reached the disk.
    if (const int error = platform::FlushFileToDisk(path.string())) fail(error);
}

}  // namespace

// Builds the archive under a temporary name and renames it onto ZipName at the end, so a failure
// before that leaves an existing archive as it was. An empty ZipName is filled in from FileName,
// "out/a.xml" giving "out/a.zip", and stays filled in even when false is returned.
bool CompressFileToZip(const std::string& FileName, std::string& ZipName, bool ToUTF8) {
    std::error_code ec;
    if (FileName.empty() || !fs::is_regular_file(FileName, ec)) return false;
    try {
        if (ZipName.empty()) ZipName = fs::path(FileName).replace_extension(".zip").string();
        platform::TTempFile temp(ZipName);
        int error = 0;
        // ZIP_EXCL makes the open fail if the temporary path already exists. The handle is
        // declared after temp and so destroyed before it: the archive is discarded first, then the
        // temporary file is dealt with.
        ZipHandle zip(zip_open(temp.Path().c_str(), ZIP_CREATE | ZIP_EXCL, &error));
        if (!zip.get()) {
            const std::string reason = platform::WriteFailureReason(ZipName);
            throw EQELException(
                Format("压缩文件[%s]无法创建：%s", {ZipName, reason.empty() ? ZipErrorText(error) : reason}));
        }
        // Offset 0 and length -1 take the file to its end. libzip reads the contents only when the
        // archive is closed, so FileName must stay in place until then, and a read error may
        // surface in Close.
        zip_source_t* source = zip_source_file(zip.get(), FileName.c_str(), 0, -1);
        if (!source) throw EQELException(Format("文件[%s]无法读取：%s", {FileName, zip_strerror(zip.get())}));
        const std::string name = fs::path(FileName).filename().string();
        const std::string stored = ToUTF8 ? name : platform::toGbk(name);
        // Marked as CP437, the GBK bytes are stored as they are and without the UTF-8 flag.
        // DecompressZipToFile must therefore be called with the FromUTF8 that matches ToUTF8 here.
        if (zip_file_add(zip.get(), stored.c_str(), source, ToUTF8 ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437) < 0) {
            // Only a successful zip_file_add hands the source over to the archive; after a failure
            // it still belongs to this function.
            zip_source_free(source);
            throw EQELException(Format("文件[%s]无法加入压缩文件：%s", {FileName, zip_strerror(zip.get())}));
        }
        // Counted before Close, which frees the archive.
        const zip_int64_t items = zip_get_num_entries(zip.get(), 0);
        zip.Close(ZipName);
        std::error_code renamed;
        temp.Commit(renamed);
        if (renamed) throw EQELException(Format("压缩文件[%s]无法写入：%s", {ZipName, platform::SystemErrorText(renamed.value())}));
        return items == 1;
    } catch (const std::exception& e) {
        WriteDECLog(std::string("CompressFileToZip:") + e.what());
        return false;
    }
}

// Works in two passes: every item is extracted to its own temporary file, then all of them are
// renamed to their targets. The folder comes from FileName, or from ZipName when FileName is
// empty. An archive with several items is unpacked in full, yet the result is false, because true
// stands for exactly one item.
bool DecompressZipToFile(const std::string& ZipName, std::string& FileName, bool FromUTF8) {
    std::error_code ec;
    if (ZipName.empty() || !fs::is_regular_file(ZipName, ec)) return false;
    // Every item goes to a temporary file first: a corrupt archive leaves nothing.
    std::vector<platform::TTempFile> written;
    try {
        fs::path folder = (FileName.empty() ? fs::path(ZipName) : fs::path(FileName)).parent_path();
        if (folder.empty()) folder = ".";
        int error = 0;
        // ZIP_CHECKCONS adds consistency checks when the archive is opened, so some damaged
        // archives are refused before any item is touched.
        ZipHandle zip(zip_open(ZipName.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
        if (!zip.get())
            throw EQELException(
                Format("压缩文件[%s]无法打开，文件已损坏或不是zip格式：%s", {ZipName, ZipErrorText(error)}));
        const zip_int64_t items = zip_get_num_entries(zip.get(), 0);
        std::string lastName;
        for (zip_int64_t i = 0; i < items; ++i) {
            // The raw bytes are requested because libzip would otherwise guess the encoding and
            // could convert a GBK name wrongly.
            const char* raw = zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
            if (!raw) throw EQELException(Format("压缩文件[%s]已损坏：%s", {ZipName, zip_strerror(zip.get())}));
            const std::string stored = raw;
            if (!stored.empty() && (stored.back() == '/' || stored.back() == '\\')) continue;  // a folder entry
            if (FromUTF8 && !IsValidUtf8(stored))
                throw EQELException(Format("压缩文件[%s]中的文件名不是UTF-8编码。", {ZipName}));
            // The name is converted before ItemFileName splits it: the second byte of a GBK
            // character can be 0x5C, which would look like a backslash in the raw bytes and cut
            // the name.
            const std::string name = FileName.empty()
                                         ? ItemFileName(FromUTF8 ? stored : platform::fromGbk(stored), ZipName)
                                         : fs::path(FileName).filename().string();
            const fs::path target = folder / name;
            written.emplace_back(target);
            ExtractItem(zip.get(), zip_uint64_t(i), written.back().Path(), written.back().Target(), ZipName);
            lastName = name;
        }
        // Reached only when every item was read completely. A rename that fails here stops the
        // loop, and the targets renamed before it keep their new contents.
        for (platform::TTempFile& temp : written) {
            std::error_code renamed;
            temp.Commit(renamed);
            if (renamed)
                throw EQELException(Format("文件[%s]无法写入：%s", {temp.Target().string(), platform::SystemErrorText(renamed.value())}));
        }
        written.clear();
        // The caller learns the extracted path only when it left FileName empty and the archive
        // held a single item.
        if (items == 1 && FileName.empty() && !lastName.empty()) FileName = (folder / lastName).string();
        return items == 1;
    } catch (const std::exception& e) {
        written.clear();  // the temporary files go
        WriteDECLog(std::string("DecompressZipToFile:") + e.what());
        return false;
    }
}

// ---- intervals ------------------------------------------------------------------------

int32_t TimeRecToMilliSecond(const TTimeRec& TimeRec) {
    // Summed in 64 bits and then cut to the low 32. 25 days are 2160000000 ms, above the int32_t
    // maximum, and come back as -2134967296; read as uint32_t, the same bits are 2160000000 again,
    // which MilliSecondToTimeRec turns into 25 days.
    const int64_t total = int64_t(TimeRec.Days) * 86400000 + int64_t(TimeRec.Hours) * 3600000 +
                          int64_t(TimeRec.Minutes) * 60000 + int64_t(TimeRec.Seconds) * 1000;
    return int32_t(uint32_t(uint64_t(total)));
}

// Each field is the remainder of the next larger unit divided by its own. 93784000 gives 1 day,
// then 7384000 / 3600000 = 2 hours, 184000 / 60000 = 3 minutes and 4000 / 1000 = 4 seconds.
// Milliseconds below a full second are dropped.
TTimeRec MilliSecondToTimeRec(uint32_t MilliSeconds) {
    TTimeRec rec;
    rec.Days = int32_t(MilliSeconds / 86400000u);
    rec.Hours = int32_t(MilliSeconds % 86400000u / 3600000u);
    rec.Minutes = int32_t(MilliSeconds % 3600000u / 60000u);
    rec.Seconds = int32_t(MilliSeconds % 60000u / 1000u);
    return rec;
}

// ---- the diagnostic log ----------------------------------------------------------------

std::string DECLogFileName() {
    // The first source that is set decides: the setting in the UI context, then XDG_DATA_HOME,
    // then .local/share under HOME, then the temporary folder. A blank setting or an empty
    // variable counts as not set.
    if (platform::TK8UIContext* context = platform::FindCurrentUIContext())
        if (auto name = context->Settings().Find(DECLogFileSetting); name && !platform::Trim(*name).empty())
            return *name;
    fs::path folder;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        folder = data;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = fs::path(home) / ".local" / "share";
    else
        folder = fs::temp_directory_path();
    return (folder / "k8" / "Log.txt").string();
}

namespace {

// GBK text of s; characters GBK lacks become "?".
std::string ToGbkLossy(const std::string& s) {
    // The whole text is tried first; only when that raises is it converted again one character at
    // a time, so that a single missing character costs one "?" and not the entire text.
    try {
        return platform::toGbk(s);
    } catch (const platform::EConvertError&) {
    }
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = uint8_t(s[i]);
        // The length comes from the lead byte: 110xxxxx gives 2, 1110xxxx 3, 11110xxx 4. A stray
        // continuation byte counts as 1, so the loop always moves forward.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A character cut off at the end of the text must not carry i past the end.
        n = std::min(n, s.size() - i);
        try {
            out += platform::toGbk(s.substr(i, n));
        } catch (const platform::EConvertError&) {
            out += '?';
        }
        i += n;
    }
    return out;
}

// Sets key=value in [section] of the INI text (CR LF lines), adding what is missing.
std::string SetIniValue(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline splits at LF only; the CR is removed here because the output loop adds CR LF to
        // every line again.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    const std::string header = "[" + section + "]";
    size_t at = lines.size();
    // The search runs on after a match, so the last of several sections with the same name is the
    // one that is changed.
    for (size_t i = 0; i < lines.size(); ++i)
        if (platform::SameText(platform::Trim(lines[i]), header)) at = i;
    if (at == lines.size()) {
        lines.push_back(header);
        lines.push_back(key + "=" + value);
    } else {
        size_t end = at + 1;
        bool set = false;
        // end stops at the next section header or at the end of the text. An existing key is
        // overwritten where it stands; a missing one is inserted at end, as the last line of its
        // own section.
        for (; end < lines.size() && !platform::Trim(lines[end]).starts_with('['); ++end) {
            const size_t eq = lines[end].find('=');
            if (eq != std::string::npos && platform::SameText(platform::Trim(lines[end].substr(0, eq)), key)) {
                lines[end] = key + "=" + value;
                set = true;
            }
        }
        if (!set) lines.insert(lines.begin() + std::ptrdiff_t(end), key + "=" + value);
    }
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

// A function-local static is created on first use, and thread-safely, so logging works even during
// static initialisation. It serialises the threads of this process only.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

// Each entry reads the whole log, adds its section and rewrites the file. The lock spans all three
// steps, since two threads that read the same old text would otherwise lose one entry. No
// exception leaves this function, so the zip functions can call it from their catch blocks and
// still return false.
void WriteDECLog(const std::string& Text) {
    try {
        const std::lock_guard lock(LogMutex());
        const fs::path file(DECLogFileName());
        std::error_code ec;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        std::string text;
        if (fs::exists(file, ec)) {
            try {
                text = platform::fromGbk(ReadExchangeFile(file.string(), "日志文件"));
            } catch (const EQELException&) {
                text.clear();  // an unreadable log starts again
            }
        }
        std::string value = Text;
        // A line break in the message would end the INI line, and the rest of the message could
        // then be taken for a key or a section header.
        for (char& c : value)
            if (c == '\r' || c == '\n') c = ' ';
        const std::string section = "Log" + platform::FormatDateTime("yyyy-mm-dd hh:nn:ss", platform::Now());
        WriteExchangeFile(file.string(), ToGbkLossy(SetIniValue(text, section, "Data", value)));
    } catch (...) {
        // The diagnostic log is best effort.
    }
}

// ---- the object pool -----------------------------------------------------------------

TResPool::~TResPool() { ClearAll(); }

void TResPool::Add(std::unique_ptr<platform::TQELBase> Obj) {
    const std::lock_guard lock(mutex_);
    items_.push_back(std::move(Obj));
}

// Hands ownership to the caller, or returns null when the pool does not hold Obj. Obj is only
// compared and never dereferenced. The objects behind it move up, so their indexes drop by one.
std::unique_ptr<platform::TQELBase> TResPool::Remove(const platform::TQELBase* Obj) {
    const std::lock_guard lock(mutex_);
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->get() == Obj) {
            auto taken = std::move(*it);
            items_.erase(it);
            return taken;
        }
    return nullptr;
}

void TResPool::Delete(const platform::TQELBase* Obj) { Remove(Obj).reset(); }

void TResPool::Delete(int Index) {
    const std::lock_guard lock(mutex_);
    Delete(GetItems(Index));
}

void TResPool::ClearAll() {
    const std::lock_guard lock(mutex_);
    // The objects are destroyed one by one in the order they were added, while their slots still
    // exist; the slots go only afterwards.
    for (auto& item : items_) item.reset();
    items_.clear();
}

int TResPool::GetCount() const {
    const std::lock_guard lock(mutex_);
    return int(items_.size());
}

// The pointer is borrowed: the pool remains the owner, and the object lives only until it is
// removed, deleted or cleared. The lock covers the lookup, not the later use of the object.
platform::TQELBase* TResPool::GetItems(int Index) const {
    const std::lock_guard lock(mutex_);
    if (Index < 0 || Index >= int(items_.size()))
        throw EQELException(Format("对象池索引 %d 越界（共 %d 项）。", {Index, int(items_.size())}));
    return items_[size_t(Index)].get();
}

// ---- exchange XML files --------------------------------------------------------------

namespace {

// The encoding an XML declaration names; "" when there is none.
std::string DeclaredEncoding(std::string_view bytes) {
    // The declaration has to begin at the very first byte. If its "?>" is missing, only the first
    // 256 bytes are searched, so the word "encoding" far down in the data is not mistaken for it.
    if (!bytes.starts_with("<?xml")) return {};
    const size_t end = bytes.find("?>");
    const std::string_view decl =
        bytes.substr(0, end == std::string_view::npos ? std::min<size_t>(bytes.size(), 256) : end);
    const size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    size_t i = decl.find_first_of("\"'", at);
    if (i == std::string_view::npos) return {};
    // The value ends at the same kind of quote that opened it: encoding='GBK' and encoding="GBK"
    // both give GBK.
    const char quote = decl[i];
    const size_t close = decl.find(quote, i + 1);
    if (close == std::string_view::npos) return {};
    return std::string(decl.substr(i + 1, close - i - 1));
}

bool IsChineseCodePage(std::string_view encoding) {
    // All these names lead to the same GBK converter, whichever of them the file declares.
    for (const char* name : {"GB2312", "GBK", "GB18030", "CP936", "X-GBK", "EUC-CN"})
        if (platform::SameText(encoding, name)) return true;
    return false;
}

// The GBK text of utf8 appended to out. The XML is nearly all ASCII: only
// the runs of other characters go through the converter.
void AppendGbk(std::string& out, std::string_view utf8) {
    if (platform::AppendGbkFromUtf8(out, utf8)) return;  // the table; the converter decides the rest
    size_t i = 0;
    while (i < utf8.size()) {
        size_t j = i;
        while (j < utf8.size() && uint8_t(utf8[j]) < 0x80) ++j;
        out.append(utf8.substr(i, j - i));
        size_t k = j;
        while (k < utf8.size() && uint8_t(utf8[k]) >= 0x80) ++k;
        // Every byte of a multi-byte UTF-8 character is 0x80 or above, so a run never cuts a
        // character in two. toGbk raises EConvertError for a character GBK lacks.
        if (k > j) out += platform::toGbk(utf8.substr(j, k - j));
        i = k;
    }
}

// The UTF-8 text of gbk, converted run by run into a buffer of pugixml's
// allocator (the document takes it over). Raises EConvertError naming the
// offset of the run that is not GBK.
std::pair<char*, size_t> Utf8OfGbk(std::string_view gbk) {
    // Upper bound of the length: a GBK character of two bytes takes at most
    // three in UTF-8, the single byte 0x80 (the euro sign) three.
    size_t bound = 0;
    // "A", the byte 0x80 and one two-byte character give 1 + 3 + 3 = 7. A lead byte without its
    // trail byte at the end still adds 3, and the step of 2 then simply ends the loop.
    for (size_t i = 0; i < gbk.size();) {
        const auto b = uint8_t(gbk[i]);
        if (b < 0x80) {
            ++bound;
            ++i;
        } else if (b == 0x80) {
            bound += 3;
            ++i;
        } else {
            bound += 3;
            i += 2;
        }
    }
    // pugixml will free this buffer with its own deallocation function, so it has to come from the
    // matching allocator. The minimum of 1 avoids a request for zero bytes, whose result might be
    // null.
    char* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(std::max<size_t>(bound, 1)));
    if (!buffer) throw std::bad_alloc();
    size_t used = 0;
    // The whole text through the table in one pass; a text the table does
    // not take goes run by run through the converter, which names the fault.
    if (platform::Utf8FromGbkInto(gbk, buffer, used)) return {buffer, used};
    // The table pass may have advanced used before it gave up, so the slower pass starts from
    // zero.
    used = 0;
    try {
        size_t i = 0;
        while (i < gbk.size()) {
            size_t j = i;
            while (j < gbk.size() && uint8_t(gbk[j]) < 0x80) ++j;
            std::memcpy(buffer + used, gbk.data() + i, j - i);
            used += j - i;
            size_t k = j;  // a run of characters outside ASCII (a lead byte takes its trail byte along)
            while (k < gbk.size() && uint8_t(gbk[k]) >= 0x80) k += uint8_t(gbk[k]) == 0x80 ? 1 : 2;
            // The step of 2 can pass the end when the last byte is a lead byte; the converter then
            // gets the incomplete character and decides about it.
            k = std::min(k, gbk.size());
            if (k > j) {
                std::string run;
                try {
                    run = platform::fromGbk(gbk.substr(j, k - j));
                } catch (const platform::EConvertError& e) {
                    throw platform::EConvertError(
                        Format("位置 %d 起的字节不是有效的 GBK 字符（%s）", {int64_t(j), e.Message()}));
                }
                if (used + run.size() > bound) throw platform::EConvertError("GBK 文本转换后的长度超出预计。");
                std::memcpy(buffer + used, run.data(), run.size());
                used += run.size();
            }
            i = k;
        }
    } catch (...) {
        // Until the function returns, nothing else owns the buffer.
        pugi::get_memory_deallocation_function()(buffer);
        throw;
    }
    return {buffer, used};
}

[[noreturn]] void RaiseTooDeep(const std::string& source) {
    throw EQELException(Format("XML 文件[%s]的元素嵌套超过 %d 层，不予读取。", {source, MaxExchangeXmlDepth}));
}

void CheckAttributeLength(pugi::xml_node node, pugi::xml_attribute a, const std::string& source) {
    // The length counts UTF-8 bytes, not characters: a Chinese character usually takes three.
    const size_t length = std::char_traits<char>::length(a.value());
    if (length > MaxExchangeAttributeLength)
        throw EQELException(Format("XML 文件[%s]中元素 %s 的属性 %s 过长（%d 字节），不予读取。",
                                   {source, node.name(), a.name(), int64_t(length)}));
}

// Refuses attribute values over the limit and nesting deeper than MaxExchangeXmlDepth.
class LimitWalker : public pugi::xml_tree_walker {
public:
    // Only a reference to the source name is kept, so the string must outlive the walker.
    explicit LimitWalker(const std::string& source) : source_(source) {}
    bool for_each(pugi::xml_node& node) override {
        // The walk starts with the document element at depth 0, so depths 0 to MaxExchangeXmlDepth
        // - 1 pass and the limit itself is the first depth refused.
        if (depth() >= MaxExchangeXmlDepth) RaiseTooDeep(source_);
        for (pugi::xml_attribute a : node.attributes()) CheckAttributeLength(node, a, source_);
        return true;
    }

private:
    const std::string& source_;
};

// Writes what pugixml saves into a file, in GBK when asked; the first
// failure is kept and the rest of the output dropped.
class ExchangeFileWriter final : public pugi::xml_writer {
public:
    ExchangeFileWriter(std::ostream& out, bool gbk) : out_(out), gbk_(gbk) {}

    void write(const void* data, size_t size) override {
        // After a failure the remaining chunks are ignored: the error is kept for Finish, and no
        // exception travels through pugixml's own code.
        if (error_) return;
        std::string_view chunk(static_cast<const char*>(data), size);
        if (!gbk_) {
            out_.write(chunk.data(), std::streamsize(chunk.size()));
            return;
        }
        try {
            pending_.append(chunk);
            // A chunk can end inside a character. The incomplete tail stays in pending_ and is
            // joined to the next chunk; only the complete part is converted and written.
            const size_t complete = CompleteLength(pending_);
            converted_.clear();
            AppendGbk(converted_, std::string_view(pending_).substr(0, complete));
            pending_.erase(0, complete);
            out_.write(converted_.data(), std::streamsize(converted_.size()));
        } catch (const std::exception& e) {
            error_ = std::make_unique<std::string>(e.what());
        }
    }
    // Raises the failure kept, or one for a text that ended inside a character.
    void Finish() {
        if (error_) throw EQELException(Format("XML 文件含有 GBK 编码不能表示的字符：%s", {*error_}));
        if (!pending_.empty()) throw EQELException("XML 文件的文本不是有效的 UTF-8 编码。");
    }

private:
    // The length of the text up to its last complete UTF-8 character.
    static size_t CompleteLength(std::string_view s) {
        // Steps back over at most four bytes to the last lead byte and compares the bytes present
        // with the bytes it needs. A text ending in E4 B8 has 2 of the 3 bytes, so the length
        // stops before E4; once AD follows, the whole text is complete.
        size_t lead = s.size();
        for (size_t back = 0; back < 4 && lead > 0; ++back) {
            --lead;
            if ((uint8_t(s[lead]) & 0xC0) != 0x80) break;
        }
        if (lead >= s.size()) return s.size();
        const auto b = uint8_t(s[lead]);
        const size_t need = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
        return s.size() - lead >= need ? s.size() : lead;
    }

    std::ostream& out_;
    bool gbk_;
    std::string pending_;
    std::string converted_;
    std::unique_ptr<std::string> error_;
};

}  // namespace

// Looks up one attribute and applies the same length limit as the full walk. A missing attribute
// is returned as a null handle and is not an error.
pugi::xml_attribute CheckedExchangeAttribute(pugi::xml_node Node, const char* Name, const std::string& Source) {
    const pugi::xml_attribute a = Node.attribute(Name);
    if (a) CheckAttributeLength(Node, a, Source);
    return a;
}

// Climbs from Node to the document and counts the levels, which applies the depth limit to one
// node without walking the tree. A null Node passes.
void CheckExchangeDepth(pugi::xml_node Node, const std::string& Source) {
    int depth = -1;  // the document element is at depth 0, as the walk counts
    for (pugi::xml_node n = Node; n && n.type() != pugi::node_document; n = n.parent())
        if (++depth >= MaxExchangeXmlDepth) RaiseTooDeep(Source);
}

void LoadExchangeXml(pugi::xml_document& Doc, std::string_view Bytes, const std::string& Source) {
    LoadExchangeXml(Doc, Bytes, Source, true);
}

// Bytes become UTF-8 first, are then parsed into a local document, and reach Doc only at the end,
// so any failure leaves Doc as it was. Without CheckLimits neither the nesting depth nor the
// attribute lengths are tested here; CheckExchangeDepth and CheckedExchangeAttribute apply these
// limits node by node.
void LoadExchangeXml(pugi::xml_document& Doc, std::string_view Bytes, const std::string& Source, bool CheckLimits) {
    std::string_view text = Bytes;
    std::pair<char*, size_t> converted{nullptr, 0};
    // A UTF-8 byte order mark settles the encoding: the name in the declaration is then not even
    // looked at.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    } else {
        const std::string encoding = DeclaredEncoding(text);
        if (IsChineseCodePage(encoding)) {
            try {
                converted = Utf8OfGbk(text);
            } catch (const platform::EConvertError& e) {
                throw EQELException(Format("XML 文件[%s]不是有效的 %s 编码：%s", {Source, encoding, e.Message()}));
            }
        } else if (!encoding.empty() && !platform::SameText(encoding, "UTF-8")) {
            throw EQELException(Format("XML 文件[%s]的编码 %s 不受支持。", {Source, encoding}));
        }
    }
    if (!converted.first && !IsValidUtf8(text))
        throw EQELException(Format("XML 文件[%s]不是有效的 UTF-8 编码。", {Source}));
    pugi::xml_document doc;
    // The declaration node is kept in the tree because SaveExchangeXmlFile reads the encoding from
    // it.
    const unsigned options = pugi::parse_default | pugi::parse_declaration;
    const pugi::xml_parse_result result =
        converted.first ? doc.load_buffer_inplace_own(converted.first, converted.second, options, pugi::encoding_utf8)
                        : doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    // The offset counts bytes of the parsed UTF-8 text, so after a conversion from GBK or a
    // removed byte order mark it differs from the position in the file.
    if (!result)
        throw EQELException(Format("XML 文件[%s]格式错误：%s（位置 %d），文件可能不完整或已损坏。",
                                   {Source, result.description(), int64_t(result.offset)}));
    if (!doc.document_element()) throw EQELException(Format("XML 文件[%s]没有根元素。", {Source}));
    if (CheckLimits) {
        LimitWalker walker(Source);
        doc.traverse(walker);
    }
    Doc = std::move(doc);
}

// For output produced piece by piece without a document. Write must supply UTF-8 text whatever Gbk
// says, including any XML declaration, as none is added here.
void SaveExchangeXmlText(const std::string& FileName, bool Gbk, const std::function<void(pugi::xml_writer&)>& Write) {
    platform::WriteFileReplacing(FileName, [&](std::ostream& out) {
        ExchangeFileWriter writer(out, Gbk);
        Write(writer);
        // Finish runs inside the callback, so a character GBK cannot hold raises before the
        // callback has returned normally to WriteFileReplacing.
        writer.Finish();
    });
}

void SaveExchangeXmlFile(const pugi::xml_document& Doc, bool Indent, const std::string& FileName) {
    const pugi::xml_node decl = Doc.first_child();
    // The encoding follows the document's own first node: a file loaded as GBK is written as GBK
    // again. Without a declaration, or with any other encoding name, the output is UTF-8.
    const bool gbk = decl.type() == pugi::node_declaration && IsChineseCodePage(decl.attribute("encoding").value());
    platform::WriteFileReplacing(FileName, [&](std::ostream& out) {
        ExchangeFileWriter writer(out, gbk);
        // pugixml is told to produce UTF-8 in both cases, because ExchangeFileWriter expects it
        // and does the conversion to GBK itself.
        Doc.save(writer, Indent ? "\t" : "", Indent ? pugi::format_indent : pugi::format_raw, pugi::encoding_utf8);
        writer.Finish();
    });
}

}  // namespace assets_jobs
