/*
 * Supplies the file work behind the budget exchange: finding folders and files, coding text files
 * through an external library, writing GBK text and dBASE tables, and reading back what is
 * imported. An export writes its tables with WriteTextTable, lists them with GetFileList, codes
 * them one by one and fills a report list from a template. Folders, the library name and coding
 * limits come from the application settings, with built-in values behind them. Failures are
 * reported in three ways, by exception, by a false or empty answer, or by a message already shown,
 * and callers have to know which one applies.
 */
#include "K8_Util_BMYSExchange.h"

#include <dlfcn.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/data/dbftable.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Without a current UI context an empty settings object is returned, so each lookup falls back to
// its built-in value. It is static because the function hands out a reference.
const TAppSettings& Settings() {
    static const TAppSettings none;
    const auto* ctx = FindCurrentUIContext();
    return ctx ? ctx->Settings() : none;
}

// Libraries once loaded stay loaded; one handle per name.
void* LoadLibraryOnce(const std::string& name) {
    static std::mutex lock;
    static std::map<std::string, void*> loaded;
    std::lock_guard guard(lock);
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    // RTLD_NOW makes unresolved symbols fail here as a null handle, not later in the middle of a
    // coding call. The lock is held during loading, so two threads cannot load the same name side
    // by side.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Only successful loads are kept, so a library that was missing is tried again at the next
    // Bind.
    if (handle) loaded.emplace(name, handle);
    return handle;
}

// Turns backslashes into slashes and runs of slashes into one: "a\b//c" becomes "a/b/c". A leading
// double slash is shortened as well.
std::string Slashed(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    std::string out;
    for (char c : text)
        if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
    return out;
}

fs::path ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link to the running program cannot be read, the current directory takes its place.
    return ec ? fs::current_path() : exe.parent_path();
}

}  // namespace

// ---- coder --------------------------------------------------------------------------------------

void TBMYSCoder::Bind(const std::function<void(const std::string&)>& libraryMissing,
                      const std::function<void(const std::string&)>& functionMissing) {
    // Cleared first, so that a failed second Bind does not leave the old function in use. At most
    // one of the two callbacks is called; after either of them DoTranscode answers false.
    entry_ = nullptr;
    const std::string library = Settings().Get("BMYSCoderLibrary", "libwatc.so");
    void* handle = LoadLibraryOnce(library);
    if (!handle) {
        libraryMissing("未找到指定的dll：" + library);
        return;
    }
    entry_ = reinterpret_cast<TLzw15Entry>(dlsym(handle, "lzw15"));
    if (!entry_) functionMissing("未找到指定函数");
}

bool TBMYSCoder::DoTranscode(int mode, const std::string& path) const {
    if (!entry_) return false;
    const std::string target = GetParentName(path);
    // The library function signals success with 0. The target lies beside the source and differs
    // only in its last character.
    return entry_(mode, path.c_str(), target.c_str()) == 0;
}

// ---- names and folders ------------------------------------------------------------------------

std::string GetParentName(const std::string& path) {
    // Swaps the last character: "a.txt" becomes "a.tx_", and the same call turns it back. Only
    // names ending in "t" or "_" survive the round trip; "a.dbf" becomes "a.db_" and then "a.dbt".
    // The empty name is returned early because back() needs a character.
    if (path.empty()) return path;
    std::string partner = path;
    partner.back() = partner.back() == '_' ? 't' : '_';
    return partner;
}

void GetFileList(std::vector<std::string>& list, const std::string& pattern) {
    list.clear();
    const fs::path p(Slashed(pattern));
    const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    const std::string mask = p.filename().string();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        // Case is ignored, so "A.TXT" matches "*.txt", and a name starting with a dot is not
        // matched by a leading "*".
        if (fnmatch(mask.c_str(), name.c_str(), FNM_PERIOD | FNM_CASEFOLD) == 0) list.push_back((folder / name).string());
    }
    // Directory order is not defined. Sorting fixes it, and with it which files fall beyond the
    // limit in RunCodingPass.
    std::sort(list.begin(), list.end());
}

// A setting of blanks counts as not set; the folder is then "BMYS" beside the program.
fs::path BMYSFolder() {
    if (auto set = Settings().Find("BMYSFolder"); set && !Trim(*set).empty()) return fs::path(Slashed(Trim(*set)));
    return ProgramFolder() / "BMYS";
}

// Leading slashes are removed because joining an absolute path with "/" would drop the base
// folder: "/data/x.dbf" has to become "data/x.dbf" first.
fs::path BMYSPath(const std::string& sub) {
    std::string rest = Slashed(sub);
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    return rest.empty() ? BMYSFolder() : BMYSFolder() / rest;
}

// A folder with or without a final slash gives the same path. The folder must not be empty: "" and
// "a.txt" would give "/a.txt", a path at the root.
std::string JoinPath(const std::string& folder, const std::string& name) { return Slashed(folder + "/" + name); }

// Codes of up to two characters give an empty result, three characters stay as they are, and
// longer ones lose their first three: "140101" becomes "101".
std::string GetExportFileStdCode(const std::string& stdCode) {
    if (stdCode.size() <= 2) return {};
    if (stdCode.size() == 3) return stdCode;
    return stdCode.substr(3);
}

// Only the first "140" is replaced: "2007140xm" with the code "205" becomes "2007205xm". A name
// without it comes back unchanged.
std::string ReplaceDeptCode(const std::string& name, const std::string& exportCode) {
    const auto at = name.find("140");
    if (at == std::string::npos) return name;
    return name.substr(0, at) + exportCode + name.substr(at + 3);
}

// The most specific setting wins: year and batch, then year alone, then the built-in folders.
// Years after 2009 share the 2009 folder only if laterYearsToo is set; otherwise the result is
// empty, as it is for years before 2008.
std::string BudgetSourceFolder(int year, int batch, bool laterYearsToo) {
    const auto& settings = Settings();
    if (auto set = settings.Find(fmt::format("BMYSSource.{}.{}", year, batch))) return Slashed(*set);
    if (auto set = settings.Find(fmt::format("BMYSSource.{}", year))) return Slashed(*set);
    if (year == 2008) return batch == 2 ? "data" : "data1";
    if (year == 2009 || (laterYearsToo && year > 2009)) return "09/data";
    return {};
}

// The result is a number of files for RunCodingPass, where 0 or less means no limit. A setting for
// the year takes precedence over the built-in values.
int BudgetCodingStop(int year) {
    const int fallback = year == 2008 ? 47 : year == 2009 ? 56 : 0;
    return int(Settings().GetInt(fmt::format("BMYSCodingStop.{}", year), fallback));
}

// ---- files ---------------------------------------------------------------------------------------

void CoypFile(const std::string& sourceFolder, const std::string& targetFolder, const std::string& name) {
    // Throws if the source cannot be opened, unlike CoypFileExt, which answers false.
    const std::string source = JoinPath(sourceFolder, name);
    std::ifstream in(source, std::ios::binary);
    if (!in) throw EQELException("文件" + source + "无法打开。");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    WriteFileReplacing(JoinPath(targetFolder, name), bytes);
}

// The old target is removed before the source is opened, so the two paths must differ, and a
// failed copy does not leave an older file that could pass for the new one.
bool CoypFileExt(const std::string& source, const std::string& target) {
    try {
        std::error_code ec;
        fs::remove(target, ec);
        std::ifstream in(source, std::ios::binary);
        if (!in) return false;
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        WriteFileReplacing(target, bytes);
        // The copy is changed afterwards by FillTable, so its owner needs write permission on it.
        // A failure to set it is ignored here.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Errors are ignored file by file, so the list may name files that were never written or have been
// renamed since.
void DelFile(const std::vector<std::string>& files) {
    for (const auto& f : files) {
        std::error_code ec;
        fs::remove(f, ec);
    }
}

// Gives each line a CRLF end and writes GBK. "a\nb" and "a\r\nb\n" both become "a\r\nb\r\n": in
// the second case the split yields an empty last piece, whose CRLF is cut off again. Empty text
// gives an empty file.
void WriteTextTable(const std::string& path, const std::string& text) {
    std::string out;
    if (!text.empty()) {
        for (auto line : SplitString(text, '\n')) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out += line;
            out += "\r\n";
        }
        // a text ending in a line end gives no empty last line
        if (text.back() == '\n') out.resize(out.size() - 2);
    }
    WriteFileReplacing(path, toGbk(out));
}

void WriteMarker(const std::string& path) { WriteFileReplacing(path, std::string_view("010\r\n")); }

std::string ReadTextTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EQELException("文件" + path + "无法打开。");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A zero byte is taken as the sign of a binary file and refused before the conversion from
    // GBK. Line ends are not changed, so callers have to strip "\r" themselves.
    if (bytes.find('\0') != std::string::npos) throw EQELException("文件" + path + "不是文本文件。");
    return fromGbk(bytes);
}

// Codes files in list order up to the limit and collects the rest in uncoded. With a stop of 47
// and 50 files, indexes 0 to 46 are coded and the last three are listed. The first failure ends
// the pass with false; files coded before it stay coded.
bool RunCodingPass(const TBMYSCoder& coder, const std::vector<std::string>& files, int stop,
                   std::vector<std::string>& uncoded) {
    uncoded.clear();
    for (size_t i = 0; i < files.size(); ++i) {
        if (stop > 0 && i >= size_t(stop)) {
            uncoded.push_back(files[i]);
            continue;
        }
        if (!coder.DoTranscode(lzwEncode, files[i])) return false;
    }
    return true;
}

// Starts with a line break so that it can be appended to a success message; it is empty when
// nothing was left out.
std::string UncodedNote(const std::vector<std::string>& uncoded) {
    if (uncoded.empty()) return {};
    std::string names;
    for (const auto& f : uncoded) {
        if (!names.empty()) names += "、";
        names += fs::path(f).filename().string();
    }
    return fmt::format("\r\n以下{}个数据表超出编码数量，未能导出：{}", uncoded.size(), names);
}

// ---- dBASE tables ----------------------------------------------------------------------------------

namespace {

// A report list or version table from its template; nullopt after its message.
std::optional<TDbfTable> CopyTemplate(const fs::path& templ, const std::string& folder, const std::string& name) {
    std::error_code ec;
    if (!fs::is_regular_file(templ, ec)) {
        K8MsgHint("文件" + templ.string() + "丢失，请检查！");
        return std::nullopt;
    }
    const std::string target = JoinPath(folder, name);
    if (!CoypFileExt(templ.string(), target)) {
        K8MsgHint("生成文件" + name + "错误！");
        return std::nullopt;
    }
    try {
        // Loads the copy and not the template, so later changes leave the template as it was.
        return TDbfTable::Load(target);
    } catch (const std::exception&) {
        K8MsgHint("生成文件" + name + "错误！");
        return std::nullopt;
    }
}

// A value in the kind the field holds.
Variant FitField(const TDbfTable& table, const std::string& field, const Variant& value) {
    // An unknown field throws, which FillTable turns into its message; null is passed on
    // unconverted. A numeric field without decimals takes the text " 2009 " as the integer 2009,
    // and one with decimals takes a floating-point value. Field types not listed get the value as
    // it is.
    const int index = table.FieldIndex(field);
    if (index < 0) throw EQELException(fmt::format("dBASE 文件[{}]没有字段 {}。", table.Path().string(), field));
    const auto& f = table.Fields()[size_t(index)];
    if (value.IsNull()) return value;
    switch (f.Type) {
        case 'C': return Variant(value.AsString());
        case 'N':
        case 'F':
            if (f.Decimals > 0) return Variant(value.IsNumeric() ? value.AsDouble() : StrToFloat(Trim(value.AsString())));
            return Variant(value.IsNumeric() ? value.AsInt64() : StrToInt64(Trim(value.AsString())));
        case 'L': return Variant(value.AsBoolean());
        default: return value;
    }
}

// Fills every record of a copied template. A template that lacks one of the
// fields the list needs is named with the missing fields before anything is
// written, and its copy goes.
template <class Fill>
bool FillTable(std::optional<TDbfTable>& table, const std::string& name, std::initializer_list<const char*> needed,
               Fill fill) {
    // CopyTemplate has already shown its message when there is no table.
    if (!table) return false;
    std::string missing;
    for (const char* field : needed)
        if (table->FieldIndex(field) < 0) missing += (missing.empty() ? "" : "、") + std::string(field);
    if (!missing.empty()) {
        std::error_code ec;
        fs::remove(table->Path(), ec);
        K8MsgHint("生成文件" + name + "错误！模板缺少字段 " + missing + "。");
        return false;
    }
    try {
        for (int r = 0; r < table->RecordCount(); ++r) fill(*table, r);
        // Reached only after all records are filled; an exception in fill skips it.
        table->ApplyUpdates();
        return true;
    } catch (const std::exception&) {
        K8MsgHint("生成文件" + name + "错误！");
        return false;
    }
}

}  // namespace

bool WriteBudgetReportList(const std::string& folder, const std::string& exportCode, const std::string& unitName,
                           int year) {
    const std::string name = Format("%Sbmsbwj.dbf", {exportCode});
    auto table = CopyTemplate(BMYSPath("data/bmsbwj.dbf"), folder, name);
    // Two digits with a leading zero, so 2009 gives "09". Adding 100 before the second remainder
    // keeps the result from going negative.
    const std::string twoDigits = fmt::format("{:02d}", ((year % 100) + 100) % 100);
    return FillTable(table, name, {"DWDM", "DWMC", "YSNF", "RPT_EMC"}, [&](TDbfTable& t, int r) {
        t.SetValue(r, "DWDM", Variant(exportCode));
        t.SetValue(r, "DWMC", Variant(unitName));
        t.SetValue(r, "YSNF", FitField(t, "YSNF", Variant(int64_t(year))));
        // The template's RPT_EMC text is itself a format: each record's text is read, filled with
        // the two digits and stored back in its place.
        t.SetValue(r, "RPT_EMC", Variant(Format(t.Value(r, "RPT_EMC").AsString(), {twoDigits})));
    });
}

bool WriteBalanceReportList(const std::string& folder, const std::string& exportCode, const std::string& unitName,
                            int year) {
    // The code is the start of the file name and the content of DWDM, so a blank one is refused
    // before anything is copied.
    if (Trim(exportCode).empty()) {
        K8MsgHint("导出失败！错误原因：组织单位编码为空！");
        return false;
    }
    const std::string name = Format("%Sbmsbwj.dbf", {exportCode});
    auto table = CopyTemplate(BMYSPath("YSJY/140bmsbwj.dbf"), folder, name);
    return FillTable(table, name, {"YSNF", "RPT_MC", "DWDM", "DWMC"}, [&](TDbfTable& t, int r) {
        t.SetValue(r, "YSNF", FitField(t, "YSNF", Variant(int64_t(year))));
        // The third record (index 2) names the previous year: an export for 2009 puts 2008 there
        // and 2009 in the others. This ties the code to the record order of the template.
        const int shown = r == 2 ? year - 1 : year;
        t.SetValue(r, "RPT_MC", Variant(Format(t.Value(r, "RPT_MC").AsString(), {shown})));
        t.SetValue(r, "DWDM", Variant(exportCode));
        t.SetValue(r, "DWMC", Variant(unitName));
    });
}

// Only the first record of unit is used, and its values go into each record of the template.
// Fields are matched by name, and those the template lacks are skipped, so no field is demanded of
// FillTable.
bool WriteVersionTable(const std::string& folder, const std::string& exportCode, IQELRecordSet unit) {
    const std::string name = Format("%Sver.db_", {exportCode});
    auto table = CopyTemplate(BMYSPath("data/xmver.db_"), folder, name);
    if (!table) return false;
    if (!unit || unit->RecordCount() == 0) {
        K8MsgHint("导出失败！原因：获取所选择的组织单位信息失败！");
        return false;
    }
    unit->First();
    return FillTable(table, name, {}, [&](TDbfTable& t, int r) {
        for (int c = 0; c < unit->FieldCount(); ++c) {
            const std::string& field = unit->FieldName(c);
            if (t.FieldIndex(field) < 0) continue;
            t.SetValue(r, field, FitField(t, field, unit->Fields(c).Value()));
        }
    });
}

// ---- imports -------------------------------------------------------------------------------------

std::vector<std::string> SplitFields(const std::string& line) { return SplitString(line, '\t'); }

// Splits the text at separator lines into four sections. Three separators are required; further
// ones are dropped, and what follows them stays in the fourth section. Blank lines are left out.
// Trimming serves only the tests: the stored line keeps its outer blanks and tabs, because tabs
// separate its fields.
std::array<std::vector<std::string>, 4> SplitCleanupSections(const std::string& text) {
    static const char* kBad = "数据文件格式不正确，请检查文件格式！";
    std::array<std::vector<std::string>, 4> sections;
    size_t section = 0;
    for (auto line : SplitString(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) continue;
        if (trimmed == "======================") {
            if (section < 3) ++section;
            continue;
        }
        sections[section].push_back(line);
    }
    if (section < 3) throw EQELException(kBad);
    // Only the last line of the fourth section is checked and cut: with eight fields it keeps the
    // first six, with fewer than six the text is refused. An empty section is accepted.
    if (!sections[3].empty()) {
        auto fields = SplitFields(sections[3].back());
        if (fields.size() < 6) throw EQELException(kBad);
        fields.resize(6);
        std::string cut;
        for (size_t i = 0; i < fields.size(); ++i) cut += (i ? "\t" : "") + fields[i];
        sections[3].back() = cut;
    }
    return sections;
}

// Skips seven characters, the length of a four-digit year and "140", and stops at the first dot:
// "2007140dtjy_qc.txt" gives "dtjy_qc". Names of seven characters or fewer give an empty result.
std::string GetFileName(const std::string& path) {
    const std::string name = fs::path(Slashed(path)).filename().string();
    if (name.size() <= 7) return {};
    const std::string rest = name.substr(7);
    return rest.substr(0, rest.find('.'));
}

// Renames the known tables to their fixed workbook names, takes the year from the dw_comp file and
// deletes the remaining text files. The target names start with "2007140" whatever year the source
// name carries. The year stays empty if there is no such file or its name does not start with a
// number.
std::optional<int> PrepareBalanceFiles(const std::string& folder) {
    std::optional<int> year;
    std::vector<std::string> files;
    GetFileList(files, JoinPath(folder, "*.txt"));
    static const std::map<std::string, const char*> workbooks = {{"dtjy_qc", "2007140dtjy_qc.xls"},
                                                                 {"dtys003s_comp", "2007140dtys003s_comp.xls"},
                                                                 {"xm_comp", "2007140xm.xls"}};
    for (const auto& f : files) {
        const std::string part = GetFileName(f);
        if (auto w = workbooks.find(part); w != workbooks.end()) {
            std::error_code ec;
            fs::rename(f, JoinPath(folder, w->second), ec);
            if (ec) throw EQELException("文件" + f + "无法改名：" + ec.message());
        } else if (part == "dw_comp") {
            int y = 0;
            // "2008140dw_comp.txt" gives 2008; if several files match, the last one in sorted
            // order decides.
            if (TryStrToInt(fs::path(f).filename().string().substr(0, 4), y)) year = y;
        }
    }
    // Renamed files no longer exist under their old names, so this removes only the others. A
    // failed rename throws earlier, before anything is deleted.
    DelFile(files);
    return year;
}

}  // namespace treasury_client
