// Writing workbooks through libxlsxwriter.
//
// Everything is checked before the first byte is written, so an export the
// format cannot hold fails with its reason and creates nothing. The
// workbook is written to a temporary file beside the target and renamed
// into place.
//
// Two details keep the values exact:
//  - libxlsxwriter writes numbers with 16 significant digits, which does not
//    give every double back (0.1 + 0.2 reads as 0.3). A sheet holding such a
//    number has its number cells rewritten afterwards in the shortest form
//    that reads back exactly.
//  - Excel reads "_xHHHH_" in a text as an escaped character; a text that
//    holds such a sequence literally gets its underscore escaped
//    ("_x005F_"), so it reads back as it was.
#include "platform/sheet/workbook.h"
#include "platform/core/tempfile.h"

#include "platform/core/errors.h"
#include "platform/core/sysfile.h"
#include "workbook_internal.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <list>
#include <map>
#include <memory>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

namespace platform {

using namespace workbook_detail;

namespace {

const char* const kCannotCreate = "文件无法创建（目录不存在或没有写入权限）";

[[noreturn]] void raiseWrite(const std::string& file, const std::string& reason) {
    throw EQELException(fmt::format("无法写入Excel文件“{}”：{}。", file, reason));
}

// UTF-16 length of a text that is valid UTF-8 and may stand in XML, or -1.
long xmlTextLength(std::string_view s) {
    long units = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        unsigned long cp = 0;
        std::size_t len = 0;
        if (b < 0x80) cp = b, len = 1;
        else if (b >= 0xC2 && b < 0xE0) cp = b & 0x1F, len = 2;
        else if (b >= 0xE0 && b < 0xF0) cp = b & 0x0F, len = 3;
        else if (b >= 0xF0 && b < 0xF5) cp = b & 0x07, len = 4;
        else return -1;
        if (i + len > s.size()) return -1;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) return -1;
            cp = (cp << 6) | (cb & 0x3F);
        }
        const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (overlong || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            return -1;
        units += cp >= 0x10000 ? 2 : 1;
        i += len;
    }
    return units;
}

// Escapes the underscore of every literal "_xHHHH_" so Excel does not take
// it for an escaped character.
std::string protectEscapes(const std::string& s) {
    if (s.find("_x") == std::string::npos) return s;
    auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i + 7 <= s.size() && s[i] == '_' && s[i + 1] == 'x' && s[i + 6] == '_' && isHex(s[i + 2]) &&
            isHex(s[i + 3]) && isHex(s[i + 4]) && isHex(s[i + 5]))
            out += "_x005F";
        out += s[i];
    }
    return out;
}

// Whether libxlsxwriter's 16-digit form gives this number back.
bool sixteenDigitsExact(double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.16G", value);
    return std::strtod(buf, nullptr) == value;
}

void checkText(const std::string& text, const std::string& sheet, int col, int row) {
    const long length = xmlTextLength(text);
    if (length < 0)
        throw EQELException(fmt::format("工作表“{}”单元格{}的文本含有无效字符，无法导出。", sheet, CellRef(col, row, kSheetOrigin)));
    if (length > kXlsMaxTextLength)
        throw EQELException(fmt::format("工作表“{}”单元格{}的文本超过{}个字符，无法导出。", sheet, CellRef(col, row, kSheetOrigin),
                                        kXlsMaxTextLength));
}

// Checks that the sheet fits a worksheet; answers whether its numbers need
// the exact rewrite.
bool checkSheet(const TSheetData& data, const std::string& sheet) {
    const int offset = data.Captions.empty() ? 0 : 1;
    if (data.RowCount() + offset > kXlsMaxRows)
        throw EQELException(fmt::format("工作表“{}”有{}行，超过了Excel的{}行，无法导出。", sheet, data.RowCount() + offset, kXlsMaxRows));
    if (data.ColCount() > kXlsMaxCols)
        throw EQELException(fmt::format("工作表“{}”有{}列，超过了Excel的{}列，无法导出。", sheet, data.ColCount(), kXlsMaxCols));
    for (int c = 0; c < static_cast<int>(data.Captions.size()); ++c) checkText(data.Captions[c], sheet, c, 0);
    bool inexact = false;
    for (int r = 0; r < data.RowCount(); ++r) {
        for (int c = 0; c < data.ColCount(); ++c) {
            const auto& cell = data.Cell(c, r);
            if (cell.IsText()) {
                checkText(cell.Text, sheet, c, r + offset);
            } else if (cell.IsNumber()) {
                if (!std::isfinite(cell.Number))
                    throw EQELException(fmt::format("工作表“{}”单元格{}的数值无效，无法导出。", sheet, CellRef(c, r + offset, kSheetOrigin)));
                inexact = inexact || !sixteenDigitsExact(cell.Number);
            }
        }
    }
    return inexact;
}

void writeCell(lxw_worksheet* ws, int row, int col, const TSheetCell& cell, lxw_format* format, lxw_error& err) {
    if (err != LXW_NO_ERROR || cell.IsEmpty()) return;
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(col);
    err = cell.IsNumber() ? worksheet_write_number(ws, r, c, cell.Number, format)
                          : worksheet_write_string(ws, r, c, protectEscapes(cell.Text).c_str(), format);
}

// The library names no cause ("Zip generic error"): the cause found beside
// the target (a full disk, a folder that cannot be written) comes first.
std::string libraryError(lxw_error err, const std::string& target) {
    const std::string reason = WriteFailureReason(target);
    if (!reason.empty()) return reason;
    if (err == LXW_ERROR_CREATING_XLSX_FILE || err == LXW_ERROR_CREATING_TMPFILE)
        return kCannotCreate;
    return std::string("写入失败（") + lxw_strerror(err) + "）";
}

// The worksheet XML as libxlsxwriter wrote it, every number cell's value
// ("<c r=\"B2\"><v>0.3</v></c>", also with a style attribute) replaced by
// its shortest exact form. A plain scan of the writer's own output, which is
// much faster than a document tree for sheets of many rows.
std::string exactNumberCells(const std::string& xml, const TSheetData& data, int offset) {
    static constexpr std::string_view kCell = "<c r=\"";
    std::string out;
    out.reserve(xml.size() + xml.size() / 8);
    std::size_t pos = 0;
    for (;;) {
        const auto start = xml.find(kCell, pos);
        if (start == std::string::npos) break;
        const auto refBegin = start + kCell.size();
        const auto refEnd = xml.find('"', refBegin);
        const auto tagEnd = refEnd == std::string::npos ? std::string::npos : xml.find('>', refEnd);
        if (tagEnd == std::string::npos) break;
        const std::string_view tag(xml.data() + start, tagEnd - start);
        int col = 0, row = 0;
        const bool number = xml[tagEnd - 1] != '/' && tag.find(" t=\"") == std::string_view::npos &&
                            xml.compare(tagEnd + 1, 3, "<v>") == 0 &&
                            ParseCellRef(std::string_view(xml.data() + refBegin, refEnd - refBegin), kSheetOrigin, col, row) &&
                            row >= offset && data.Cell(col, row - offset).IsNumber();
        const auto valueBegin = tagEnd + 4;
        const auto valueEnd = number ? xml.find("</v>", valueBegin) : std::string::npos;
        if (valueEnd == std::string::npos) {
            out.append(xml, pos, tagEnd + 1 - pos);
            pos = tagEnd + 1;
            continue;
        }
        out.append(xml, pos, valueBegin - pos);
        char buf[40];
        const auto res = std::to_chars(buf, buf + sizeof buf, data.Cell(col, row - offset).Number);
        out.append(buf, res.ptr);
        pos = valueEnd;
    }
    out.append(xml, pos, std::string::npos);
    return out;
}

// Rewrites the number cells of the listed worksheets in their shortest
// exact form.
void rewriteExactNumbers(const std::string& path, const std::string& target, const std::vector<const TSheetData*>& sheets,
                         const std::vector<bool>& inexact) {
    int err = 0;
    std::unique_ptr<zip_t, void (*)(zip_t*)> archive(zip_open(path.c_str(), 0, &err), zip_discard);
    zip_t* zip = archive.get();
    if (!zip) raiseWrite(target, "工作簿无法重新打开");
    std::list<std::string> buffers;  // must live until zip_close
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (!inexact[i]) continue;
        const std::string part = fmt::format("xl/worksheets/sheet{}.xml", i + 1);
        const zip_int64_t index = zip_name_locate(zip, part.c_str(), 0);
        zip_stat_t st;
        zip_stat_init(&st);
        if (index < 0 || zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &st) != 0)
            raiseWrite(target, "缺少工作表部件 " + part);
        std::string xml(static_cast<std::size_t>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
        const zip_int64_t got = f ? zip_fread(f, xml.data(), xml.size()) : -1;
        if (f) zip_fclose(f);
        if (got != static_cast<zip_int64_t>(xml.size())) raiseWrite(target, "工作表部件无法读取");

        const std::string& patched =
            buffers.emplace_back(exactNumberCells(xml, *sheets[i], sheets[i]->Captions.empty() ? 0 : 1));
        zip_source_t* src = zip_source_buffer(zip, patched.data(), patched.size(), 0);
        if (!src) raiseWrite(target, "工作表部件无法写回");
        if (zip_file_replace(zip, static_cast<zip_uint64_t>(index), src, 0) != 0) {
            zip_source_free(src);
            raiseWrite(target, "工作表部件无法写回");
        }
    }
    if (zip_close(zip) != 0) {  // the archive is still open: discarded
        const std::string reason = WriteFailureReason(target);
        raiseWrite(target, reason.empty() ? std::string("写入失败（") + zip_strerror(zip) + "）" : reason);
    }
    archive.release();  // closed
}

}  // namespace

namespace workbook_detail {

void WriteSheets(const std::string& file, const std::vector<const TSheetData*>& sheets, const std::vector<std::string>& names) {
    std::vector<bool> inexact;
    bool anyInexact = false;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        inexact.push_back(checkSheet(*sheets[i], names[i]));
        anyInexact = anyInexact || inexact.back();
    }

    const auto folder = std::filesystem::path(file).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) raiseWrite(file, kCannotCreate);

    TTempFile temp(file);
    lxw_workbook_options options{};
    // Rows go out as they are written (no cell table in memory) unless a
    // sheet merges cells, which that mode cannot do across rows.
    bool merges = false;
    for (const TSheetData* s : sheets) merges = merges || !s->Merges.empty();
    if (!merges) options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(temp.Path().c_str(), &options);
    if (!wb) raiseWrite(file, "工作簿无法创建");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    // Dates keep a date format, so that they read back as dates.
    lxw_format* dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* dateTimeFormat = workbook_add_format(wb);
    format_set_num_format(dateTimeFormat, "yyyy-mm-dd hh:mm:ss");
    // The number formats of the columns, one workbook format for each text.
    std::map<std::string, lxw_format*> numberFormats;
    auto columnFormat = [&](const TSheetData& data, int col) -> lxw_format* {
        if (col >= int(data.ColFormats.size()) || data.ColFormats[size_t(col)].empty()) return nullptr;
        lxw_format*& f = numberFormats[data.ColFormats[size_t(col)]];
        if (!f) {
            f = workbook_add_format(wb);
            format_set_num_format(f, data.ColFormats[size_t(col)].c_str());
        }
        return f;
    };
    auto formatOf = [&](const TSheetData& data, int col, const TSheetCell& cell) -> lxw_format* {
        if (!cell.Date) return cell.IsNumber() ? columnFormat(data, col) : nullptr;
        return cell.Number == std::floor(cell.Number) ? dateFormat : dateTimeFormat;
    };
    lxw_error err = LXW_NO_ERROR;
    for (std::size_t i = 0; i < sheets.size() && err == LXW_NO_ERROR; ++i) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, names[i].c_str());
        if (!ws) {
            err = LXW_ERROR_SHEETNAME_ALREADY_USED;  // names are made valid before; kept as a guard
            break;
        }
        const TSheetData& data = *sheets[i];
        const int offset = data.Captions.empty() ? 0 : 1;
        for (int c = 0; c < static_cast<int>(data.Captions.size()); ++c)
            writeCell(ws, 0, c, TSheetCell::MakeText(data.Captions[c]), bold, err);
        const int cols = data.ColCount();
        for (int c = 0; c < int(data.ColWidths.size()) && c < kXlsMaxCols && err == LXW_NO_ERROR; ++c)
            if (data.ColWidths[size_t(c)] > 0)
                err = worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), data.ColWidths[size_t(c)], nullptr);
        for (const TSheetMerge& m : data.Merges) {
            if (err != LXW_NO_ERROR) break;
            if (m.Left < 0 || m.Top < 0 || m.Right < m.Left || m.Bottom < m.Top || (m.Right == m.Left && m.Bottom == m.Top))
                continue;
            err = worksheet_merge_range(ws, lxw_row_t(m.Top + offset), lxw_col_t(m.Left), lxw_row_t(m.Bottom + offset),
                                        lxw_col_t(m.Right), "", nullptr);
        }
        for (int r = 0; r < data.RowCount(); ++r)
            for (int c = 0; c < cols; ++c) {
                const TSheetCell& cell = data.Cell(c, r);
                writeCell(ws, r + offset, c, cell, formatOf(data, c, cell), err);
            }
    }
    const lxw_error closeErr = workbook_close(wb);  // also frees the workbook
    if (err == LXW_NO_ERROR) err = closeErr;
    if (err != LXW_NO_ERROR) raiseWrite(file, libraryError(err, file));
    if (anyInexact) rewriteExactNumbers(temp.Path().string(), file, sheets, inexact);
    std::error_code renamed;
    temp.Commit(renamed);
    if (renamed) raiseWrite(file, SystemErrorText(renamed.value()));
}

}  // namespace workbook_detail

void WriteWorkbook(const std::string& file, const std::vector<TSheetData>& sheets) {
    std::vector<const TSheetData*> list;
    std::vector<std::string> names;
    for (const auto& s : sheets) {
        list.push_back(&s);
        names.push_back(ValidSheetName(s.Name, names));
    }
    WriteSheets(file, list, names);
}

}  // namespace platform
