// The client's data transfer for grids: files into a grid and a grid into
// a file.
#include "platform/transfer/transatom.h"

#include <fstream>
#include <iterator>
#include <map>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/workbook.h"

namespace platform::sharedclient {

namespace {

constexpr const char* kReceiveFilter =
    "数据文件(*.xlsx;*.xls;*.csv;*.txt)|*.xlsx;*.xls;*.csv;*.txt|Excel 文件(*.xlsx;*.xls)|*.xlsx;*.xls|"
    "文本文件(*.csv;*.txt)|*.csv;*.txt";
// SendFile also accepts .txt, which is not offered here; .xls can be read but not written.
constexpr const char* kSendFilter = "Excel 文件(*.xlsx)|*.xlsx|文本文件(*.csv)|*.csv";

// A dot before the last slash belongs to a directory, so "a.b/data" has no extension. Lower case
// lets readFile and SendFile compare directly.
std::string extensionOf(const std::string& file) {
    const auto dot = file.rfind('.');
    const auto slash = file.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return LowerCase(file.substr(dot + 1));
}

// Tests each lead byte and the continuation bytes it calls for: 0xE4 announces three bytes, so two
// of the form 10xxxxxx must follow. A sequence cut off at the end of the text fails. Plain ASCII
// passes.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) return false;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

// Delimited text: quoted fields may hold the delimiter, quotes (doubled)
// and line breaks.
std::vector<std::vector<std::string>> parseDelimited(std::string_view text, char delimiter) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    // "any" records that the current row has begun a field. It keeps an empty last field, so "a,"
    // gives two fields and a line holding only "" gives one, while a blank line adds no row.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
            continue;
        }
        // A quote opens a quoted field only at the field's start; in 5" it is an ordinary
        // character.
        if (c == '"' && field.empty()) {
            quoted = any = true;
        } else if (c == delimiter) {
            row.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one line break; a lone CR or LF ends the row too.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (any || !field.empty()) row.push_back(std::move(field));
            if (!row.empty()) rows.push_back(std::move(row));
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // Takes in the last row when the text does not end with a line break.
    if (any || !field.empty()) row.push_back(std::move(field));
    if (!row.empty()) rows.push_back(std::move(row));
    return rows;
}

TSheetData readTextFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EQELException(fmt::format("文件“{}”无法打开。", file));
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Left in place, the byte order mark would become part of the first caption and keep it from
    // matching a grid column.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    std::string text;
    // UTF-8 is tested first because Chinese text in GBK seldom passes that test, while UTF-8 bytes
    // can often be read as GBK pairs and would turn into wrong characters unnoticed.
    if (validUtf8(bytes)) {
        text = std::move(bytes);
    } else {
        try {
            text = fromGbk(bytes);
        } catch (const EConvertError&) {
            throw EQELException(fmt::format("文件“{}”不是文本文件。", file));
        }
    }
    // A tab in the caption line makes the whole file tab-separated; otherwise commas are assumed.
    const auto firstLine = text.substr(0, text.find_first_of("\r\n"));
    const char delimiter = firstLine.find('\t') != std::string::npos ? '\t' : ',';
    auto rows = parseDelimited(text, delimiter);
    TSheetData sheet;
    if (rows.empty()) return sheet;
    sheet.Captions = std::move(rows.front());
    // The first row gave the captions; the others become text cells, with no attempt to read
    // numbers from them.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        std::vector<TSheetCell> cells;
        for (auto& v : rows[r]) cells.push_back(TSheetCell::MakeText(std::move(v)));
        sheet.AppendRow(std::move(cells));
    }
    return sheet;
}

TSheetData readFile(const std::string& file) {
    const std::string ext = extensionOf(file);
    if (ext == "xlsx" || ext == "xls") return ReadWorkbookSheet(file, 0, true);
    if (ext == "csv" || ext == "txt") return readTextFile(file);
    throw EQELException(fmt::format("不支持的文件类型“{}”。", file));
}

// Quotes a field only where parseDelimited would otherwise misread it: 5" pipe, steel becomes "5""
// pipe, steel".
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    return "\"" + StringReplace(text, "\"", "\"\"", rfReplaceAll) + "\"";
}

}  // namespace

// Fills the grid below its caption row, pairing columns by trimmed caption, so the order of
// columns in the file does not matter. The file is read and the columns are paired before the grid
// changes, so an unreadable file or one with no common caption leaves the grid as it was.
void TTransDataService::ReceiveFile(TGridImport& target, const std::string& file) {
    CheckObjNotNil(target.Grid, "表格");
    TK8GridView& grid = *target.Grid;
    const TSheetData sheet = readFile(file);
    std::map<std::string, int> fileColumn;
    for (int c = static_cast<int>(sheet.Captions.size()) - 1; c >= 0; --c)
        fileColumn[Trim(sheet.Captions[static_cast<std::size_t>(c)])] = c;  // the left one of equal captions
    std::vector<std::pair<int, int>> moves;  // grid column, file column
    for (int c = target.FirstCol; c < grid.ColCount(); ++c) {
        const auto it = fileColumn.find(Trim(grid.Cells(c, target.CaptionRow)));
        // Columns without a caption are never paired, even if both sides have one.
        if (it != fileColumn.end() && !it->first.empty()) moves.emplace_back(c, it->second);
    }
    if (moves.empty()) throw EQELException(fmt::format("文件“{}”中没有与表格对应的列。", file));
    const int first = target.CaptionRow + 1;
    // With CaptionRow 0 and 10 data rows, first is 1 and the grid gets 11 rows.
    grid.SetRowCount(first + sheet.RowCount());
    // Clears the unpaired columns too; otherwise values of the former rows would stand beside the
    // new ones.
    for (int r = 0; r < sheet.RowCount(); ++r)
        for (int c = target.FirstCol; c < grid.ColCount(); ++c) grid.SetCells(c, first + r, "");
    for (int r = 0; r < sheet.RowCount(); ++r)
        for (const auto& [gc, fc] : moves) grid.SetCells(gc, first + r, sheet.CellText(fc, r));
    target.FileName = file;
}

// Copies captions and rows from FirstCol onwards into a sheet, then writes that sheet as a
// workbook or as comma-separated text, depending on the extension. Rows above CaptionRow are left
// out.
void TTransDataService::SendFile(const TGridImport& source, const std::string& file) {
    CheckObjNotNil(source.Grid, "表格");
    const TK8GridView& grid = *source.Grid;
    const std::string ext = extensionOf(file);
    TSheetData sheet;
    for (int c = source.FirstCol; c < grid.ColCount(); ++c) sheet.Captions.push_back(grid.Cells(c, source.CaptionRow));
    for (int r = source.CaptionRow + 1; r < grid.RowCount(); ++r) {
        std::vector<TSheetCell> cells;
        for (int c = source.FirstCol; c < grid.ColCount(); ++c) cells.push_back(TSheetCell::MakeText(grid.Cells(c, r)));
        sheet.AppendRow(std::move(cells));
    }
    if (ext == "xlsx") {
        sheet.Name = "数据";
        WriteWorkbook(file, {sheet});
        return;
    }
    if (ext != "csv" && ext != "txt") throw EQELException(fmt::format("不支持的文件类型“{}”。", file));
    std::string text;
    // Separators go between the fields, and csvField protects a field that contains one.
    auto line = [&](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? "," : "") + csvField(fields[i]);
        text += "\r\n";
    };
    line(sheet.Captions);
    for (int r = 0; r < sheet.RowCount(); ++r) {
        std::vector<std::string> fields;
        for (int c = 0; c < static_cast<int>(sheet.Captions.size()); ++c) fields.push_back(sheet.CellText(c, r));
        line(fields);
    }
    std::string bytes;
    try {
        // The whole text is converted before the file is touched, so a character that GBK lacks
        // leaves an existing file unchanged.
        bytes = toGbk(text);
    } catch (const EConvertError&) {
        throw EQELException("表格中有中文代码页中没有的字符，无法写入文本文件。");
    }
    WriteFileReplacing(file, bytes);
}

void TTransDataService::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TQELFilterParticipant::DefineObjFilter(definer);
    // Added after the base class's own definitions, so those are kept.
    definer.Define(this, &TTransDataService::FilterTransData);
}

void TTransDataService::FilterTransData(TQELFilterEvent& e, TTransDataFilterAtom& atom) {
    // Returning before Handled is set leaves the event open to other participants.
    if (e.Mode != 0 || !atom.GridObject || !atom.GridObject->Grid) return;
    // Set before the dialog, so a cancelled dialog still counts as handled, only without a true
    // Result.
    e.Handled = true;
    const bool send = atom.Data.Kind == tdkSend;
    TFileDialogInfo d;
    d.Save = send;
    d.Title = send ? "传出数据" : "导入数据";
    d.Filter = send ? kSendFilter : kReceiveFilter;
    d.DefaultExt = send ? "xlsx" : "";
    // Sending may create a new file but asks before overwriting one; receiving needs a file that
    // exists.
    d.OverwritePrompt = send;
    d.FileMustExist = !send;
    if (!CurrentUser().FileDialog(d) || Trim(d.FileName).empty()) return;
    if (send) SendFile(*atom.GridObject, d.FileName);
    else ReceiveFile(*atom.GridObject, d.FileName);
    // SendFile takes the grid object as const and cannot record the name, so it is done here for
    // both directions.
    atom.GridObject->FileName = d.FileName;
    // Reached only when the transfer did not throw.
    e.Result = true;
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TTransDataFilterAtomData);

}  // namespace platform::sharedclient
