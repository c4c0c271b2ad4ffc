// Utilities of the exchange parts: GUID hex text, file time stamps,
// single-file zip archives, interval records, the diagnostic log, a locked
// object pool, and the reading and writing of the exchange XML files.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <functional>

#include "platform/core/datetime.h"
#include "platform/core/guid.h"
#include "platform/core/persist.h"

namespace pugi {
class xml_document;
class xml_node;
class xml_attribute;
class xml_writer;
}

namespace assets_jobs {

// ---- GUIDs and time stamps ------------------------------------------------------

// The 16 bytes of the GUID in memory order as 32 upper-case hex digits.
std::string GuidToHex(const platform::TGUID& GUID);
// The inverse; reads 32 hex digits of either case. Raises EConvertError otherwise.
platform::TGUID HexToGUID(const std::string& Text);

// "_yyyymmdd-hhmmsszzz" of DateTime, zero-padded.
std::string FormatFileDateTime(platform::TDateTime DateTime);
// The local time as "_%4d%2d%2d-%2d%2d%2d%3d": fields padded with blanks.
std::string FormatFileDateTime();

// ---- zip archives of one file ----------------------------------------------------

// Packs FileName into a zip archive under its bare name. An empty ZipName
// becomes FileName with the extension ".zip". ToUTF8 stores the name in
// UTF-8 (flagged), else in the client's code page (GBK). True when the
// archive was written with its one item; false when FileName is missing or
// anything fails (the reason goes to the diagnostic log; no archive is left
// behind). An existing archive is replaced.
bool CompressFileToZip(const std::string& FileName, std::string& ZipName, bool ToUTF8);
// Unpacks every item of ZipName into the folder of FileName (when given,
// each item then takes FileName's name) or of ZipName. FromUTF8 reads the
// stored names as UTF-8, else as the client's code page. Stored paths are
// cut to their last part. True when the archive holds exactly one item; an
// empty FileName then becomes the path of the file written. False when
// ZipName is missing, corrupt or cannot be unpacked: the reason goes to the
// diagnostic log and no file is written.
bool DecompressZipToFile(const std::string& ZipName, std::string& FileName, bool FromUTF8);

// ---- intervals ------------------------------------------------------------------------

// An interval of the exchange service settings (16 bytes).
struct TTimeRec {
    int32_t Days = 0;
    int32_t Hours = 0;
    int32_t Minutes = 0;
    int32_t Seconds = 0;
    friend bool operator==(const TTimeRec&, const TTimeRec&) = default;
};

// Days × 86400000 + Hours × 3600000 + Minutes × 60000 + Seconds × 1000, as
// a 32-bit integer (a larger total wraps as the 32-bit register does).
int32_t TimeRecToMilliSecond(const TTimeRec& TimeRec);
// Whole days, hours, minutes and seconds of MilliSeconds; the rest is dropped.
TTimeRec MilliSecondToTimeRec(uint32_t MilliSeconds);

// ---- the diagnostic log ----------------------------------------------------------------

// The setting naming the diagnostic log file.
inline constexpr const char* DECLogFileSetting = "DECLogFile";
// The log file: the current UI context's setting "DECLogFile", else "Log.txt"
// in the user's data folder ($XDG_DATA_HOME/k8, or ~/.local/share/k8).
std::string DECLogFileName();
// Writes Text as the value of key "Data" in the section "Log" followed by
// the current date and time, in the INI file DECLogFileName() (GBK). A log
// that cannot be written is passed over: logging never fails the caller.
void WriteDECLog(const std::string& Text);

// ---- the object pool -----------------------------------------------------------------

// A pooled resource: a platform object without data of its own.
class TResBase : public platform::TQELBase {
public:
    K8_CLASS(TResBase, 0);
};

// What a pooled resource offers.
class IResInterface {
public:
    virtual ~IResInterface() = default;
    virtual TResBase* GetResObject() = 0;
};

// A list of objects owned by the pool, guarded by one re-entrant lock of
// its own so that several threads may add and remove objects. Every
// operation takes the lock (Lock/UnLock hold it across several).
class TResPool {
public:
    TResPool() = default;
    ~TResPool();
    TResPool(const TResPool&) = delete;
    TResPool& operator=(const TResPool&) = delete;

    // Appends Obj (the pool owns it).
    void Add(std::unique_ptr<platform::TQELBase> Obj);
    // Takes the first occurrence of Obj out, later objects moving up; the
    // caller owns it then. nullptr when Obj is not in the pool.
    std::unique_ptr<platform::TQELBase> Remove(const platform::TQELBase* Obj);
    // Remove, then free. Delete(Index): the object at Index (raises
    // EQELException outside).
    void Delete(const platform::TQELBase* Obj);
    void Delete(int Index);
    // Frees every object in order and empties the pool.
    void ClearAll();
    int GetCount() const;
    // Raises EQELException outside.
    platform::TQELBase* GetItems(int Index) const;

    void Lock() const { mutex_.lock(); }
    void UnLock() const { mutex_.unlock(); }

private:
    mutable std::recursive_mutex mutex_;
    std::vector<std::unique_ptr<platform::TQELBase>> items_;
};

// ---- exchange XML files --------------------------------------------------------------

// Files larger than this are refused.
inline constexpr size_t MaxExchangeFileSize = size_t(1) << 30;
// Attribute values longer than this are refused (the formats carry short names).
inline constexpr size_t MaxExchangeAttributeLength = 4096;

// The bytes of a file; raises EQELException with What in the message when
// it cannot be read or is larger than MaxExchangeFileSize.
std::string ReadExchangeFile(const std::string& FileName, const std::string& What);
// The bytes of a file as ReadExchangeFile reads them (the same checks and
// messages), mapped into memory read-only instead of copied: for the large
// files read once, whose copy would take fresh memory as large as the file.
class TExchangeFileView {
public:
    TExchangeFileView(const std::string& FileName, const std::string& What);
    ~TExchangeFileView();
    TExchangeFileView(const TExchangeFileView&) = delete;
    TExchangeFileView& operator=(const TExchangeFileView&) = delete;
    std::string_view Bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};
// Writes Bytes to a temporary file beside FileName and renames it into
// place; raises EQELException (leaving no temporary file) when it fails.
void WriteExchangeFile(const std::string& FileName, std::string_view Bytes);

// Parses the text of an exchange XML file into Doc: UTF-8 (with or without
// a byte-order mark) or the Chinese code pages its declaration names
// (GB2312, GBK, GB18030). Raises EQELException naming Source for a text
// that does not parse (truncated, malformed, not in its encoding), for
// attribute values longer than MaxExchangeAttributeLength and for elements
// nested deeper than the formats go.
void LoadExchangeXml(pugi::xml_document& Doc, std::string_view Bytes, const std::string& Source);
// The same without the walk over the whole tree for the limits: for a reader
// that checks them itself on every node it takes (CheckedExchangeAttribute,
// CheckExchangeDepth) and leaves the others unread.
void LoadExchangeXml(pugi::xml_document& Doc, std::string_view Bytes, const std::string& Source, bool CheckLimits);
// Elements nested deeper than this are refused.
inline constexpr int MaxExchangeXmlDepth = 256;
// The attribute Name of Node (empty when absent); raises as LoadExchangeXml
// does when its value is longer than MaxExchangeAttributeLength.
pugi::xml_attribute CheckedExchangeAttribute(pugi::xml_node Node, const char* Name, const std::string& Source);
// Raises as LoadExchangeXml does when Node lies deeper than MaxExchangeXmlDepth.
void CheckExchangeDepth(pugi::xml_node Node, const std::string& Source);
// Writes the document to FileName (a temporary file renamed into place),
// with Indent one element a line. A document whose declaration names a
// Chinese code page is written in GBK, any other in UTF-8. Raises
// EQELException when a text cannot be written in GBK or the file cannot be
// written; no file is left then.
void SaveExchangeXmlFile(const pugi::xml_document& Doc, bool Indent, const std::string& FileName);
// Writes the XML text that Write hands to its writer (UTF-8) to FileName in
// the same way, converted to GBK when Gbk is set: the text goes to the file
// as it comes, so that the document need never be whole in memory.
void SaveExchangeXmlText(const std::string& FileName, bool Gbk, const std::function<void(pugi::xml_writer&)>& Write);

}  // namespace assets_jobs
