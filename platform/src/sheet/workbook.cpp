// Workbook reading entry points, sheet names and the export that adds a
// sheet to an existing workbook.
#include "platform/sheet/workbook.h"

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "workbook_internal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <new>

namespace platform {

namespace workbook_detail {

void RaiseCorrupt(const std::string& file, const std::string& detail) {
    throw EQELException(fmt::format("Excel文件“{}”已损坏，无法读取：{}。", file, detail));
}

TReadLimits& ReadLimits() {
    // One instance serves the whole process, so a change made through the returned reference
    // applies to later reads as well.
    static TReadLimits limits;
    return limits;
}

void RaiseTooLarge(const std::string& file, const std::string& detail) {
    throw EQELException(fmt::format("Excel文件“{}”太大，无法读取：{}。", file, detail));
}

std::string ByteSizeText(std::size_t bytes) {
    // Only exact multiples of 1 MB are shortened; 1572864 (1.5 MB) is given in bytes, so the
    // message never rounds a limit.
    return bytes % (1 << 20) == 0 ? fmt::format("{} MB", bytes >> 20) : fmt::format("{} 字节", bytes);
}

void RaiseNotWorkbook(const std::string& file) {
    throw EQELException(fmt::format("文件“{}”不是Excel工作簿。", file));
}

bool ParseXlsNumber(std::string_view text, double& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars accepts neither leading spaces nor a plus sign, so both are removed before it
    // runs.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12abc" fails, and the finite test turns away "inf" and
    // "nan", which from_chars accepts. value may have been written even when the result is false.
    return res.ec == std::errc() && res.ptr == text.data() + text.size() && std::isfinite(value);
}

}  // namespace workbook_detail

using namespace workbook_detail;

namespace {

// Opens a workbook by what the file holds: a zip package (.xlsx) or a
// compound document (.xls).
std::unique_ptr<TWorkbookSource> openWorkbook(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) throw EQELException(fmt::format("文件“{}”不存在。", file));
    if (std::filesystem::is_directory(file, ec)) RaiseNotWorkbook(file);
    char magic[8] = {};
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw EQELException(fmt::format("文件“{}”无法打开。", file));
        in.read(magic, sizeof magic);
        // With 4 to 7 bytes read, the rest of magic stays zero and cannot match the eight-byte
        // compound signature.
        if (in.gcount() < 4) RaiseNotWorkbook(file);
    }
    static const unsigned char kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (std::memcmp(magic, "PK", 2) == 0) return OpenXlsx(file);
    if (std::memcmp(magic, kCompound, sizeof kCompound) == 0) return OpenXls(file);
    RaiseNotWorkbook(file);
}

// Runs a read; memory exhaustion by a file claiming huge contents becomes
// the message exception like every other unreadable file.
template <class F>
auto guarded(const std::string& file, F&& read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        // RaiseCorrupt does not return, so this path needs no result. Exceptions other than
        // bad_alloc pass through with their own message.
        RaiseCorrupt(file, "内容过大");
    }
}

// Moves the first row into the captions (as shown), one per column.
TSheetData withCaptionRow(const TSheetData& data) {
    TSheetData out(data.Name);
    const int cols = data.ColCount();
    for (int c = 0; c < cols; ++c) out.Captions.push_back(data.CellText(c, 0));
    // An empty sheet would give -1 rows, which SetSize refuses. Setting the size up front also
    // keeps trailing empty rows and the width, which copying non-empty cells alone would lose.
    out.SetSize(std::max(0, data.RowCount() - 1), cols);
    for (int r = 1; r < data.RowCount(); ++r)
        for (int c = 0; c < cols; ++c)
            if (const auto& cell = data.Cell(c, r); !cell.IsEmpty()) out.SetCell(c, r - 1, cell);
    return out;
}

}  // namespace

std::vector<std::string> WorkbookSheetNames(const std::string& file) {
    // The lambda returns the names by value, copied while the temporary source is still alive;
    // returning the reference would leave it dangling.
    return guarded(file, [&] { return openWorkbook(file)->SheetNames(); });
}

TSheetData ReadWorkbookSheet(const std::string& file, int index, bool captionRow) {
    return guarded(file, [&] {
        auto source = openWorkbook(file);
        // Readers count on the caller for this check. index starts at 0 but the message counts
        // from 1, so index 2 is reported as sheet 3.
        if (index < 0 || index >= static_cast<int>(source->SheetNames().size()))
            throw EQELException(fmt::format("Excel文件“{}”中没有第{}个工作表。", file, index + 1));
        TSheetData data = source->ReadSheet(index);
        return captionRow ? withCaptionRow(data) : data;
    });
}

TSheetData ReadWorkbookSheetByName(const std::string& file, const std::string& sheetName, bool captionRow) {
    return guarded(file, [&] {
        auto source = openWorkbook(file);
        const auto& names = source->SheetNames();
        // An exact match is tried over all names first, so it wins even when a name that only
        // SameText accepts stands earlier in the workbook.
        auto it = std::find(names.begin(), names.end(), sheetName);
        if (it == names.end())
            it = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, sheetName); });
        if (it == names.end()) throw EQELException(fmt::format("Excel文件“{}”中没有工作表“{}”。", file, sheetName));
        TSheetData data = source->ReadSheet(static_cast<int>(it - names.begin()));
        return captionRow ? withCaptionRow(data) : data;
    });
}

std::map<std::string, std::string> WorkbookNumberFormats(const std::string& file, int index) {
    return guarded(file, [&] {
        auto source = openWorkbook(file);
        // Checked here because the default NumberFormats ignores its index and would answer a
        // wrong one with an empty map.
        if (index < 0 || index >= static_cast<int>(source->SheetNames().size()))
            throw EQELException(fmt::format("Excel文件“{}”中没有第{}个工作表。", file, index + 1));
        return source->NumberFormats(index);
    });
}

std::vector<TSheetData> ReadWorkbook(const std::string& file) {
    return guarded(file, [&] {
        // One open source serves all the sheets, returned in workbook order. No caption row is
        // split off, so a heading row stays ordinary data, which SaveToXls needs to write it back
        // in place.
        auto source = openWorkbook(file);
        std::vector<TSheetData> sheets;
        for (int i = 0; i < static_cast<int>(source->SheetNames().size()); ++i) sheets.push_back(source->ReadSheet(i));
        return sheets;
    });
}

std::string ValidSheetName(const std::string& wanted, const std::vector<std::string>& taken) {
    // Characters (not bytes) of the wanted name, forbidden ones replaced.
    std::vector<std::string> chars;
    // The UTF-8 lead byte gives the character's length, so later shortening cuts between
    // characters and not inside one. substr stops at the end of the text if the last character is
    // incomplete.
    for (std::size_t i = 0; i < wanted.size();) {
        std::size_t len = 1;
        const auto lead = static_cast<unsigned char>(wanted[i]);
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        std::string ch = wanted.substr(i, len);
        if (ch.size() == 1 && (std::strchr("[]:*?/\\", ch[0]) || static_cast<unsigned char>(ch[0]) < 0x20)) ch = "_";
        chars.push_back(std::move(ch));
        i += len;
    }
    // Excel refuses names that start or end with an apostrophe.
    if (!chars.empty() && chars.front() == "'") chars.front() = "_";
    if (!chars.empty() && chars.back() == "'") chars.back() = "_";

    auto isTaken = [&](const std::string& name) {
        return std::any_of(taken.begin(), taken.end(), [&](const std::string& t) { return SameText(t, name); });
    };
    auto build = [&](const std::string& suffix) {
        // The suffix is ASCII, so its byte count equals its character count. With a limit of 31,
        // "(2)" leaves room for 28 characters of the name.
        const std::size_t keep = std::min(chars.size(), static_cast<std::size_t>(kXlsMaxSheetName) - suffix.size());
        std::string name;
        for (std::size_t i = 0; i < keep; ++i) name += chars[i];
        return name + suffix;
    };
    if (chars.empty()) {
        // Starts after the number of names taken: with two taken, "Sheet3" is tried first. taken
        // is finite, so a free number is always reached.
        for (std::size_t n = taken.size() + 1;; ++n)
            if (const std::string name = "Sheet" + std::to_string(n); !isTaken(name)) return name;
    }
    std::string name = build("");
    // Each try is rebuilt from chars, so suffixes do not pile up: with "Data" and "Data(2)" taken
    // the result is "Data(3)".
    for (int n = 2; isTaken(name); ++n) name = build("(" + std::to_string(n) + ")");
    return name;
}

std::string SaveToXls(const TSheetData& sheet, const std::string& file, const std::string& sheetName) {
    std::vector<TSheetData> existing;
    std::error_code ec;
    // The existing workbook is read completely before anything is written, so one that cannot be
    // read raises here and stays unchanged. WriteSheets then receives only TSheetData, so whatever
    // a reader does not put there is not carried into the new file.
    if (std::filesystem::exists(file, ec)) existing = ReadWorkbook(file);
    std::vector<const TSheetData*> sheets;
    std::vector<std::string> names;
    for (const auto& s : existing) {
        // These pointers refer into existing, which must not grow or shrink until WriteSheets is
        // done.
        sheets.push_back(&s);
        names.push_back(ValidSheetName(s.Name, names));
    }
    sheets.push_back(&sheet);
    // The new sheet is named last, so in a clash it takes the suffix and the sheets already there
    // keep their names. The caller gets back the name really used, which may differ from the one
    // asked for.
    names.push_back(ValidSheetName(!sheetName.empty() ? sheetName : sheet.Name, names));
    WriteSheets(file, sheets, names);
    return names.back();
}

// ---- CSV -----------------------------------------------------------------------

namespace {

// Decimals a number format asks for: the digit places after its point.
int CsvFormatDecimals(const std::string& format) {
    const size_t point = format.find('.');
    // Without a point the answer is -1, not 0, so a format such as "0" leaves the number to its
    // display text. "0.00" and "0.##" both give 2.
    if (point == std::string::npos) return -1;
    int n = 0;
    for (size_t i = point + 1; i < format.size() && (format[i] == '0' || format[i] == '#'); ++i) ++n;
    return n;
}

void AppendCsvField(std::string& out, const std::string& field) {
    // Outer spaces are quoted as well, since some CSV readers trim unquoted fields.
    const bool quote = field.find_first_of(",\"\r\n") != std::string::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        // A quote inside a quoted field is doubled, so a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string SheetToCsv(const TSheetData& sheet) {
    // The UTF-8 byte order mark lets Excel recognise the encoding instead of assuming the system
    // code page.
    std::string out = "\xEF\xBB\xBF";
    const int cols = sheet.ColCount();
    auto record = [&](const std::vector<std::string>& fields) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i) out += ',';
            AppendCsvField(out, fields[i]);
        }
        out += "\r\n";
    };
    if (!sheet.Captions.empty()) {
        // Sized to the full column count, so the heading has as many fields as the data records
        // when there are fewer captions than columns.
        std::vector<std::string> head(static_cast<size_t>(cols));
        for (size_t c = 0; c < sheet.Captions.size() && c < head.size(); ++c) head[c] = sheet.Captions[c];
        record(head);
    }
    for (int r = 0; r < sheet.RowCount(); ++r) {
        std::vector<std::string> fields(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            const TSheetCell& cell = sheet.Cell(c, r);
            // ColFormats may be shorter than the sheet is wide; columns beyond it count as having
            // no format.
            const int decimals =
                c < int(sheet.ColFormats.size()) ? CsvFormatDecimals(sheet.ColFormats[size_t(c)]) : -1;
            // Adding 0.0 turns negative zero into zero, so a small negative value rounded away is
            // written "0.00" and not "-0.00". Dates and non-finite numbers take their display text
            // whatever the format.
            if (cell.IsNumber() && !cell.Date && decimals >= 0 && std::isfinite(cell.Number))
                fields[size_t(c)] = fmt::format("{:.{}f}", SimpleRoundTo(cell.Number, -decimals) + 0.0, decimals);
            else
                fields[size_t(c)] = cell.DisplayText();
        }
        record(fields);
    }
    return out;
}

// The whole text is built before WriteFileReplacing is called, so a failure while building it
// leaves an existing file alone.
void WriteCsvFile(const TSheetData& sheet, const std::string& file) { WriteFileReplacing(file, SheetToCsv(sheet)); }

}  // namespace platform
