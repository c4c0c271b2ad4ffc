/*
 * Turns rows of Excel workbooks into asset cards, on a screen that can also search cards in a
 * database view. ParseAssetBillCfg reads the column layouts, ReadWorkbook and AddSheet copy a
 * sheet into a grid with one card per row, Audit fills the cards again from the grid and runs the
 * model's check formulas, and DoImport repeats that check and saves in one transaction. Findings
 * gather in each sheet's Messages, and cards are committed only if checking and saving added none.
 * The engine owns the sheets; the frame keeps pointers to them by tab and must drop those first.
 */
#include "exchange/K8_Frame_ASSERT_DataImport.h"
#include "exchange/K8_Util_ASSERT_ZCXDataTran.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "K8_Job_ASSERT.h"
#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERTModel.h"
#include "K8_Util_ASSERT_DPRCT.h"
#include "platform/billdesign/billformula.h"
#include "platform/billdesign/billview.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/sql/sqldb.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/clientsession.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/progress.h"
#include "platform/sheet/xlsgrid.h"

namespace assets_client {

using platform::Format;
using platform::TK8CacheItem;
using platform::Trim;

namespace {

// Only A to Z are changed, so the bytes of Chinese names in UTF-8 pass through as they are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Card types saved as one card whatever their quantity.
bool IsSingleCardType(int32_t tag) { return tag == 1363 || tag == 1369 || tag == 1372 || tag == 1592; }

// The ini file's sections: keys without regard to case, values trimmed.
using TIniSections = std::map<std::string, std::map<std::string, std::string>>;

// Splits each line at its first equals sign, so a value may contain more of them. Keys before the
// first section, lines without an equals sign and lines starting with a semicolon are dropped. A
// section that comes twice is merged, and since emplace does not replace, the first value of a
// repeated key stays.
TIniSections ParseIni(const std::string& text) {
    TIniSections sections;
    std::map<std::string, std::string>* current = nullptr;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == ';') continue;
        if (t.front() == '[') {
            const size_t end = t.find(']');
            // [Bill1] has its closing bracket at 6, so five characters from position 1 give bill1;
            // without a closing bracket the rest of the line is the name. The pointer stays valid
            // because map elements do not move when sections are added.
            current = &sections[Lower(Trim(t.substr(1, end == std::string::npos ? std::string::npos : end - 1)))];
            continue;
        }
        const size_t eq = t.find('=');
        if (!current || eq == std::string::npos) continue;
        current->emplace(Lower(Trim(t.substr(0, eq))), Trim(t.substr(eq + 1)));
    }
    return sections;
}

// A missing section, a missing key and an empty value all come back as the same empty text, and
// IniInt makes 0 of each of them.
std::string IniValue(const TIniSections& ini, const std::string& section, const std::string& key) {
    auto s = ini.find(Lower(section));
    if (s == ini.end()) return {};
    auto k = s->second.find(Lower(key));
    return k == s->second.end() ? std::string() : k->second;
}

int IniInt(const TIniSections& ini, const std::string& section, const std::string& key) {
    int value = 0;
    return platform::TryStrToInt(IniValue(ini, section, key), value) ? value : 0;
}

// A cell text written into a column by the column's type.
void WriteTyped(platform::TQELPrmtrObjFld field, const std::string& text) {
    // Text that cannot be read does not raise: numbers become 0, dates 1 January 1899. A Boolean
    // is false for the six words listed and true for other text.
    switch (field.DataType()) {
        case platform::dtBoolean: {
            const std::string t = Lower(Trim(text));
            field.SetAsBoolean(!(t == "0" || t == "false" || t == "f" || t == "n" || t == "no" || t == "否"));
            break;
        }
        case platform::dtSmallInt:
        case platform::dtInteger:
        case platform::dtLargeInt: {
            int64_t v = 0;
            field.SetAsInt64(platform::TryStrToInt64(Trim(text), v) ? v : 0);
            break;
        }
        case platform::dtDateTime: {
            platform::TDateTime d = 0;
            field.SetAsDateTime(platform::TryStrToDate(Trim(text), d) ? d : platform::EncodeDate(1899, 1, 1));
            break;
        }
        case platform::dtFloat:
        case platform::dtCurrency: {
            double v = 0;
            field.SetAsFloat(platform::TryStrToFloat(Trim(text), v) ? v : 0.0);
            break;
        }
        default:
            field.SetAsString(text);
    }
}

std::string CardName(TK8CacheItem& card) {
    auto f = card.FindFieldByColumnID(8);
    return f.Item() ? f.AsString() : std::string();
}

double FieldTotal(TK8CacheItem& card, const char* name) {
    auto f = card.FindField(name);
    return f.Item() && !f.IsNull() ? f.AsFloat() : 0.0;
}

}  // namespace

// ---- layouts

const TK8AssetFieldCfgItem* TK8AssetBillCfg::FindField(const std::string& name) const {
    // The loop runs to the end, so the last matching entry wins. Field names are compared without
    // case, labels exactly.
    const TK8AssetFieldCfgItem* found = nullptr;
    const std::string lower = Lower(name);
    for (const TK8AssetFieldCfgItem& f : Fields)
        if (Lower(f.FieldName) == lower || f.FieldLabel == name) found = &f;
    return found;
}

// Reads Count from BillCfg and then the sections Bill1, Bill2 and so on, each with numbered
// FieldName, FieldDefault and FieldLabel keys. A count larger than the file could hold raises an
// error before its loop starts, so a mistyped number cannot produce thousands of empty layouts.
std::vector<TK8AssetBillCfg> ParseAssetBillCfg(const std::string& text, const std::string& fileName) {
    const TIniSections ini = ParseIni(text);
    // A count says how many entries follow; it never exceeds what the file holds.
    const auto refuse = [&](const std::string& section, const char* key, int count, size_t held) {
        throw platform::EQELException(
            Format("导入配置文件%0:s有误：[%1:s]的%2:s为%3:d，而文件中只有%4:d项，未读取。",
                   {fileName, section, std::string(key), count, int64_t(held)}));
    };
    std::vector<TK8AssetBillCfg> layouts;
    const int count = IniInt(ini, "BillCfg", "Count");
    // BillCfg itself is not a layout. A file with it and three other sections holds three, so
    // Count = 5 is refused.
    const size_t layoutsHeld = ini.size() - ini.count("billcfg");
    if (count > 0 && size_t(count) > layoutsHeld) refuse("BillCfg", "Count", count, layoutsHeld);
    for (int n = 1; n <= count; ++n) {
        const std::string section = "Bill" + std::to_string(n);
        TK8AssetBillCfg cfg;
        cfg.BillName = IniValue(ini, section, "BillName");
        cfg.KeyWord = IniValue(ini, section, "KeyWord");
        cfg.CardType = IniInt(ini, section, "BillTag");
        const int fields = IniInt(ini, section, "FieldCount");
        const auto held = ini.find(Lower(section));
        const size_t entriesHeld = held == ini.end() ? 0 : held->second.size();
        if (fields > 0 && size_t(fields) > entriesHeld) refuse(section, "FieldCount", fields, entriesHeld);
        for (int j = 1; j <= fields; ++j) {
            const std::string k = std::to_string(j);
            TK8AssetFieldCfgItem item{IniValue(ini, section, "FieldName" + k), IniValue(ini, section, "FieldDefault" + k),
                                      IniValue(ini, section, "FieldLabel" + k)};
            // A field entry named BillTag sets the card type through its default and overrides the
            // section's BillTag key, even with 0 when the default is not a number. The entry also
            // stays in Fields.
            if (Lower(item.FieldName) == "billtag") {
                int tag = 0;
                cfg.CardType = platform::TryStrToInt(item.FieldDefault, tag) ? tag : 0;
            }
            if (item.FieldName.empty() && item.FieldLabel.empty()) continue;
            cfg.Fields.push_back(std::move(item));
        }
        layouts.push_back(std::move(cfg));
    }
    return layouts;
}

// An exact name ends the search at once. Otherwise the last layout whose keyword occurs in the
// name is taken; an empty keyword is left out because it would occur in every name. The pointer
// belongs to the vector passed in.
const TK8AssetBillCfg* FindAssetBillCfg(const std::vector<TK8AssetBillCfg>& layouts, const std::string& name) {
    const TK8AssetBillCfg* byKey = nullptr;
    for (const TK8AssetBillCfg& cfg : layouts) {
        if (cfg.BillName == name) return &cfg;
        if (!cfg.KeyWord.empty() && name.find(cfg.KeyWord) != std::string::npos) byKey = &cfg;
    }
    return byKey;
}

std::string ImportHeaderLabel(const std::string& header) {
    const size_t open = header.find('(');
    return open == std::string::npos ? header : header.substr(0, open);
}

// For 原值(OrgnValue) this gives OrgnValue and ImportHeaderLabel gives 原值. Without a closing bracket
// after the opening one, the rest of the header is the name; without an opening one the name is
// empty.
std::string ImportHeaderName(const std::string& header) {
    const size_t open = header.find('(');
    if (open == std::string::npos) return {};
    const size_t close = header.find(')');
    if (close == std::string::npos || close < open) return header.substr(open + 1);
    return header.substr(open + 1, close - open - 1);
}

// ---- the tab

TRowInfo* TK8ImportSheet::RowInfo(int row) const {
    // Row 0 is the header and has no card. Null also comes back for a row whose slot is empty, as
    // after an import, so callers test the result.
    return row > 0 && row < int(Rows.size()) ? Rows[size_t(row)].get() : nullptr;
}

TK8CardAuditType TK8ImportSheet::GetCheck(int row) const {
    const TRowInfo* info = RowInfo(row);
    return info ? info->State : catUnKnown;
}

void TK8ImportSheet::SetCheck(int row, TK8CardAuditType state) {
    if (TRowInfo* info = RowInfo(row)) info->State = state;
}

// ---- the engine

TK8AssetDataImport::TK8AssetDataImport(platform::TK8UIContext& context)
    : context_(context), card_(platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_H)) {
    // Without the layout file there is no engine: the constructor raises, and so does a layout
    // ParseAssetBillCfg refuses.
    const std::string file = GetFileName();
    if (file.empty()) platform::RaiseMsgToUI("无法查找到EXCEL导入配置文件");
    layouts_ = ParseAssetBillCfg(ReadClientTextFile(file), file);
}

TK8AssetDataImport::~TK8AssetDataImport() = default;

std::string TK8AssetDataImport::GetFileName() {
    const std::filesystem::path file = platform::ClientDataPath() / AssetBillCfgFileName;
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file.string() : std::string();
}

// Looks for a layout by the file name first and then reads sheet 1 alone; otherwise it tries each
// sheet's name and passes over those without a layout. Returns how many sheets were added. An
// error half way raises, but sheets added before it stay with the engine, which ImportFiles takes
// into account.
int TK8AssetDataImport::ReadWorkbook(const std::string& path) {
    const std::string fileName = std::filesystem::path(path).filename().string();
    platform::TXlsGrid xls;
    auto readSheet = [&](const std::string& caption, const TK8AssetBillCfg& layout) {
        // The workbook counts rows and columns from 1, the vectors from 0: cell (1, 1) lands in
        // cells[0][0].
        std::vector<std::vector<std::string>> cells(size_t(xls.RowCount()));
        for (int r = 1; r <= xls.RowCount(); ++r) {
            auto& row = cells[size_t(r - 1)];
            row.reserve(size_t(xls.ColCount()));
            for (int c = 1; c <= xls.ColCount(); ++c) row.push_back(xls.Cells(c, r));
        }
        TK8ImportSheet& sheet = AddSheet(caption, layout, cells);
        sheet.Layout.XlsFile = path;
    };
    int made = 0;
    try {
        xls.Open(path);
        if (const TK8AssetBillCfg* layout = GetBillCfg(fileName)) {
            xls.OpenSheet(1);
            readSheet(layout->BillName + "(" + fileName + ")", *layout);
            ++made;
        } else {
            const std::vector<std::string> names = xls.SheetNames();
            for (int i = 0; i < int(names.size()); ++i) {
                const TK8AssetBillCfg* sheetLayout = GetBillCfg(names[size_t(i)]);
                if (!sheetLayout) continue;
                xls.OpenSheet(i + 1);
                readSheet(names[size_t(i)] + "(" + fileName + ")", *sheetLayout);
                ++made;
            }
        }
    } catch (const std::exception& e) {
        xls.Close();
        platform::RaiseMsgToUI(Format("无法读取工作簿【%0:s】：%1:s", {fileName, std::string(e.what())}));
    }
    xls.Close();
    if (made == 0)
        platform::RaiseMsgToUI(
            Format("工作簿【%s】及其工作表在导入配置文件AssetBillCfg.ini中没有对应的导入格式，未读取任何数据！", {fileName}));
    return made;
}

// Builds the grid and cards of one tab from raw cells, where grid row 0 holds captions and data
// starts at 1. The counts are set wide first and cut down at the end, once it is known how many
// rows were blank.
TK8ImportSheet& TK8AssetDataImport::AddSheet(const std::string& caption, const TK8AssetBillCfg& layout,
                                            const std::vector<std::vector<std::string>>& cells) {
    // The callback supplies the component that will own the grid; without a callback the sheet has
    // no owner.
    auto owned = std::make_unique<TK8ImportSheet>(OnNewSheet ? OnNewSheet(caption) : nullptr);
    TK8ImportSheet& sheet = *owned;
    sheet.Caption = caption;
    sheet.Layout = layout;
    platform::TK8GridView& grid = sheet.Grid;
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    auto cell = [&](int col, int row) -> std::string {
        if (row < 1 || row > int(cells.size())) return {};
        const auto& r = cells[size_t(row - 1)];
        return col >= 1 && col <= int(r.size()) ? r[size_t(col - 1)] : std::string();
    };
    const int rowCount = int(cells.size());
    int colCount = 0;
    for (const auto& r : cells) colCount = std::max(colCount, int(r.size()));
    grid.SetColCount(1);
    grid.SetRowCount(1);
    sheet.Rows.resize(1);
    if (rowCount > 0 && colCount > 0) {
        int header = 0;
        // The header is the first row with text in column 1 or 2, so title rows that start further
        // right are skipped.
        for (int r = 1; r <= rowCount && header == 0; ++r)
            if (!Trim(cell(1, r)).empty() || !Trim(cell(2, r)).empty()) header = r;
        // Columns without a header text are left out. With headers in columns 1 and 3, kept is {1,
        // 3} and they become grid columns 1 and 2.
        std::vector<int> kept;
        if (header > 0)
            for (int c = 1; c <= colCount; ++c)
                if (!Trim(cell(c, header)).empty()) kept.push_back(c);
        grid.SetColCount(int(kept.size()) + 1);
        const int below = header > 0 ? rowCount - header : 0;
        grid.SetRowCount(below + 1);
        for (size_t k = 0; k < kept.size(); ++k) grid.SetCells(int(k) + 1, 0, Trim(cell(kept[k], header)));
        // Must come before the rows, because CopyToCacheItem finds its target fields through
        // sheet.Columns.
        BuildFlds(sheet);
        sheet.Rows.resize(size_t(below + 1));
        int next = 1;
        for (int r = header + 1; r <= rowCount; ++r) {
            platform::K8Progress(Format("正在读取数据...【%0:d/%1:d】", {r - header, below}), platform::ppaStep);
            for (size_t k = 0; k < kept.size(); ++k) grid.SetCells(int(k) + 1, next, cell(kept[k], r));
            auto info = std::make_unique<TRowInfo>();
            info->Card = card_.CreateEmptyCacheItem();
            info->State = catUnAudit;
            std::vector<TErrMsgItem> scratch;
            // A blank row does not advance next, so the following row is written over it. With 8
            // rows below the header and 2 of them blank, next ends at 7 and the grid keeps rows 1
            // to 6.
            if (!CopyToCacheItem(sheet, next, scratch, *info->Card)) {
                for (size_t k = 0; k < kept.size(); ++k) grid.SetCells(int(k) + 1, next, "");
                continue;
            }
            sheet.Rows[size_t(next)] = std::move(info);
            for (TErrMsgItem& m : scratch) sheet.Messages.push_back(std::move(m));
            ++next;
        }
        grid.SetRowCount(next);
        sheet.Rows.resize(size_t(next));
        // The drop-downs were made before the number of rows was known, so their ranges are set
        // here and cover only data rows.
        for (size_t i = 0; i < sheet.Editors.size(); ++i) {
            sheet.Editors[i]->ClearRanges();
            const int col = sheet.EditorCols[i];
            if (next > 1) sheet.Editors[i]->AddRange({col, 1, col, next - 1});
        }
    }
    sheets_.push_back(std::move(owned));
    return sheet;
}

// Destroys the sheet with its grid and cards, so pointers to it have to be dropped beforehand.
void TK8AssetDataImport::RemoveSheet(const TK8ImportSheet* sheet) {
    std::erase_if(sheets_, [&](const std::unique_ptr<TK8ImportSheet>& s) { return s.get() == sheet; });
}

// Connects each sheet column to a card column. The header is replaced by its label on the way, so
// the bracketed name is gone from the grid afterwards and a second run on the same grid would no
// longer see the names.
void TK8AssetDataImport::BuildFlds(TK8ImportSheet& sheet) {
    platform::TK8GridView& grid = sheet.Grid;
    sheet.Columns.assign(size_t(grid.ColCount()), TFldInfo{});
    sheet.Editors.clear();
    sheet.EditorCols.clear();
    for (int c = grid.ColCount() - 1; c >= 1; --c) {
        const std::string header = grid.Cells(c, 0);
        const std::string label = ImportHeaderLabel(header);
        const std::string name = ImportHeaderName(header);
        grid.SetCells(c, 0, label);
        TFldInfo& info = sheet.Columns[size_t(c)];
        info.FromSheet = true;
        info.Caption = label;
        // When the layout knows the name, by field name or by label, its FieldName is used;
        // otherwise the name is tried on the card table as it is.
        const TK8AssetFieldCfgItem* entry = sheet.Layout.FindField(name);
        const std::string fieldName = entry ? entry->FieldName : name;
        const platform::TQELDBColumnLabel* column = fieldName.empty() ? nullptr : card_.FindColumnLabelByName(fieldName);
        if (!column) {
            sheet.Messages.push_back({0, Format("错误：系统不存在【%s】列，请确认数据是否正确！", {label}), c});
            continue;
        }
        info.Field = column;
        const platform::TQELDBTableLabel* ref = nullptr;
        // Columns with a dictionary kind take their values from the enumeration table, where
        // column 1 is both identifier and code. Other references count only if they point at
        // column 1 of a table of kind tkCode and are not flagged cfReferenced; the rest get no
        // RefTable.
        if (column->RefDictKind() != 0) {
            ref = context_.TableLabelOfID(platform::tbl_EnumDict);
            if (ref) {
                info.RefTable = ref;
                info.IDCol = info.CodeCol = ref->FindColumnLabel(1);
                info.NameCol = ref->FindColumnLabel(8);
            }
        } else if (column->RefTableID() != 0 && column->RefColumnID() == 1 && !column->HasFlag(platform::cfReferenced)) {
            ref = context_.TableLabelOfID(column->RefTableID());
            if (ref && ref->Kind() == platform::tkCode) {
                info.RefTable = ref;
                info.IDCol = ref->FindColumnLabel(1);
                info.CodeCol = ref->FindColumnLabel(6);
                info.NameCol = ref->FindColumnLabel(8);
            } else {
                ref = nullptr;
            }
        }
        // Columns in the same link group and reference table are filled from the same looked-up
        // record. RefLinks and CardLinks grow together, so entry i of one belongs to entry i of
        // the other.
        if (ref && column->LinkGroup() != 0)
            for (const platform::TQELDBColumnLabel& linked : card_.GetColumns()) {
                if (&linked == column || linked.LinkGroup() != column->LinkGroup() ||
                    linked.RefTableID() != column->RefTableID())
                    continue;
                if (const platform::TQELDBColumnLabel* refCol = ref->FindColumnLabel(linked.RefColumnID())) {
                    info.RefLinks.push_back(refCol);
                    info.CardLinks.push_back(&linked);
                }
            }
        SetGridViewColEditor(sheet, info, c);
    }
    sheet.Defaults.clear();
    // A layout entry whose column is unknown is kept with a null Field, and SetFldValue passes
    // over it.
    for (const TK8AssetFieldCfgItem& entry : sheet.Layout.Fields) {
        TFldInfo info;
        info.FromSheet = false;
        info.Caption = entry.FieldLabel;
        info.Default = entry.FieldDefault;
        info.Field = entry.FieldName.empty() ? nullptr : card_.FindColumnLabelByName(entry.FieldName);
        sheet.Defaults.push_back(std::move(info));
    }
}

// Writes one grid row into a card: cells first, then the layout's defaults, then values derived
// from the login. Returns false when every column is blank; the defaults are then not applied, and
// AddSheet drops such a row.
bool TK8AssetDataImport::CopyToCacheItem(TK8ImportSheet& sheet, int row, std::vector<TErrMsgItem>& messages,
                                         TK8CacheItem& card) {
    platform::TK8GridView& grid = sheet.Grid;
    int blanks = 0;
    bool first = true;
    auto report = [&](TFldInfo& info, const std::string& error, int col) {
        if (error.empty()) return;
        // The line naming the row is added once, ahead of its first warning. Its column 0 lets a
        // double-click select the whole row.
        if (first) messages.push_back({row, Format("第%d条资产：", {row}), 0});
        first = false;
        messages.push_back(
            {row, Format("警告：【%0:s】资产的【%1:s】列数据存在问题：%2:s", {CardName(card), info.Caption, error}), col});
    };
    for (int c = 1; c < grid.ColCount(); ++c) {
        const std::string text = Trim(grid.Cells(c, row));
        if (text.empty()) ++blanks;
        TFldInfo& info = sheet.Columns[size_t(c)];
        if (!info.Field) continue;
        std::string error;
        SetFldValue(info, text, card, error);
        report(info, error, c);
    }
    if (blanks == grid.ColCount() - 1) return false;
    // SetFldValue returns at once on an empty default, so the cell's value stays.
    for (TFldInfo& info : sheet.Defaults) {
        std::string error;
        SetFldValue(info, Trim(info.Default), card, error);
        report(info, error, 0);
    }
    // The layout's card type goes to every card that names none itself.
    if (auto tag = card.FindFieldByColumnID(13); tag.Item() && sheet.Layout.CardType != 0 && tag.AsInteger() == 0)
        tag.SetAsInteger(sheet.Layout.CardType);
    card.FindFieldByColumnID(11).SetAsInteger(context_.GetOrgRwID());
    // A card the sheet gives no year, period or date is entered on the login
    // date, as a card made on the card screen is.
    const platform::TDateTime login = context_.GetCurrLoginDate();
    const platform::DateParts day = platform::DecodeDate(login);
    if (auto year = card.FindField("ZTYear"); year.Item() && year.AsInteger() <= 0) year.SetAsInteger(day.Year);
    if (auto period = card.FindField("Period"); period.Item() && period.AsInteger() <= 0) period.SetAsInteger(day.Month);
    if (auto date = card.FindField("BillDate"); date.Item() && date.IsNull()) date.SetAsDateTime(login);
    auto usedState = card.FindField("UsedStateBDID");
    auto isUsed = card.FindField("IsUsed");
    // Derived after the cells and defaults, because it depends on the final UsedStateBDID: 1 gives
    // false, other values true.
    if (usedState.Item() && isUsed.Item()) isUsed.SetAsBoolean(usedState.AsInteger() != 1);
    // The mark is what ClearEarlierImports searches for; without it an imported card would not be
    // found for clearing.
    if (auto origin = card.FindField("Manufactory"); origin.Item()) origin.SetAsString(WorkbookCardMark);
    return true;
}

// Writes one text into the card, looking references up by name or code first. Empty text changes
// nothing. A text not found writes 0, resets the linked columns and returns an error for the
// message list.
void TK8AssetDataImport::SetFldValue(TFldInfo& info, const std::string& text, TK8CacheItem& card,
                                     std::string& error) {
    if (text.empty() || !info.Field) return;
    auto field = card.FindFieldByColumnID(info.Field->ColumnID());
    if (!field.Item()) return;
    const int16_t id = info.Field->ColumnID();
    if (!info.IsReference() || id == 2 || id == 6 || id == 13 || id == 14) {
        WriteTyped(field, text);
        return;
    }
    // Answers are kept per column and text, so 500 rows with the same department cost one query; a
    // text that was not found is remembered too. DoAudit empties this store for the sheet's
    // columns before a check.
    auto found = info.Resolved.find(text);
    if (found == info.Resolved.end()) {
        // The identifier comes first and the linked columns follow, so values[0] is the identifier
        // and values[i + 1] belongs to CardLinks[i].
        std::string columns = info.IDCol->Name();
        for (const platform::TQELDBColumnLabel* ref : info.RefLinks) columns += std::string(",") + ref->Name();
        std::vector<std::string> values;
        auto read = [&](platform::IQELRecordSet rs) {
            rs->First();
            if (rs->Eof()) return;
            for (int i = 0; i < rs->FieldCount(); ++i) values.push_back(rs->Fields(i).AsString());
        };
        // The cell's text is bound, never written into the statement.
        if (info.RefTable->TableID() == platform::tbl_EnumDict) {
            int code = 0;
            if (!platform::TryStrToInt(text, code)) code = 0;
            const std::string sql = Format(" select %1:s from %0:s where (%2:s = ? or %3:s = ?) and EnumFamily = ?",
                                           {std::string(info.RefTable->TableName()), columns,
                                            std::string(info.NameCol->Name()), std::string(info.CodeCol->Name())});
            read(context_.OpenRecordSet(sql, {platform::Variant(text), platform::Variant(code),
                                              platform::Variant(int32_t(info.Field->RefDictKind()))}));
        } else {
            // Tries the whole text as a name, then the part before a bracket, then the whole text
            // as a code. The middle one lets a choice from the staff drop-down be found, which
            // shows name(department) while the table holds the name alone.
            const std::string sql =
                Format(" select %1:s from %0:s where %2:s = ? or %2:s = ? or %3:s = ?",
                       {std::string(info.RefTable->TableName()), columns, std::string(info.NameCol->Name()),
                        std::string(info.CodeCol->Name())});
            read(context_.OpenRecordSet(
                sql, {platform::Variant(text), platform::Variant(ImportHeaderLabel(text)), platform::Variant(text)}));
        }
        found = info.Resolved.emplace(text, std::move(values)).first;
    }
    const std::vector<std::string>& values = found->second;
    if (values.empty()) {
        field.SetAsInteger(0);
        for (const platform::TQELDBColumnLabel* linked : info.CardLinks)
            if (auto f = card.FindFieldByColumnID(linked->ColumnID()); f.Item()) WriteTyped(f, "");
        error = Format("字段值【%s】在基础数据中不存在，请重新填写！", {text});
        return;
    }
    WriteTyped(field, values[0]);
    for (size_t i = 0; i < info.CardLinks.size() && i + 1 < values.size(); ++i)
        if (auto f = card.FindFieldByColumnID(info.CardLinks[i]->ColumnID()); f.Item()) WriteTyped(f, values[i + 1]);
}

// Adds a drop-down tree to a column that refers to base data. Dictionary kinds give a flat list,
// other tables a tree built from PrntCode. The filling is a convenience: SetFldValue resolves
// whatever text ends up in the cell.
void TK8AssetDataImport::SetGridViewColEditor(TK8ImportSheet& sheet, const TFldInfo& info, int col) {
    if (!info.Field || !(info.IsReference() || info.Field->RefDictKind() != 0)) return;
    auto editor = std::make_unique<platform::TGridDropDownTreeView>(sheet.Grid);
    editor->Width = 200;
    platform::TTreeView& tree = editor->Tree;
    const int32_t org = context_.GetOrgRwID();
    const uint32_t table = info.RefTable ? info.RefTable->TableID() : 0;
    try {
        if (info.Field->RefDictKind() != 0) {
            auto rs = context_.OpenRecordSet(
                " select EnumValue, EnumID from jc_enumdict where (OrgID = ? or OrgID = 0) and EnumFamily = ? order by EnumID",
                {platform::Variant(org), platform::Variant(int32_t(info.Field->RefDictKind()))});
            for (rs->First(); !rs->Eof(); rs->Next())
                tree.AddChild(nullptr, rs->Fields(0).AsString(), int32_t(rs->Fields(1).AsInteger()));
        } else {
            std::string sql;
            int idField = 0, nameField = 0, pathField = 0;
            if (table == platform::tbl_Staff) {
                // The same query in two dialects: type 1 uses || and nvl, the other + and IsNULL.
                // Both return the same four columns, which the field numbers below rely on.
                sql = context_.GetSqlType() == 1
                          ? "select ZY.RwID, ZY.PrntCode, ZY.StdCode, ZY.StdName || nvl('(' || BM.StdName || ')', '')  as "
                            "StdName from JC_ZY ZY left join JC_BM BM on BM.RwID = ZY.BMID where ZY.OrgID = ? or ZY.OrgID "
                            "= 0 order by ZY.BMID, ZY.PrntCode"
                          : "select ZY.RwID, ZY.PrntCode, ZY.StdCode, ZY.StdName + IsNULL('(' + BM.StdName + ')', '') as "
                            "StdName from JC_ZY ZY left join JC_BM BM on BM.RwID = ZY.BMID where ZY.OrgID = ? or ZY.OrgID "
                            "= 0 order by ZY.BMID, ZY.PrntCode";
                idField = 0, pathField = 1, nameField = 3;
            } else {
                // The unit and card-type conditions apply where the table
                // keeps those columns.
                std::string where = info.RefTable->FindColumnLabelByName("OrgID") ? "(OrgID = ? or OrgID = 0)" : "1 = 1";
                if (table == assets_jobs::tbl_JC_AssetCatalog && info.RefTable->FindColumnLabelByName("cardsortid"))
                    where += " and cardsortid = " + std::to_string(sheet.Layout.CardType);
                sql = Format(" select %1:s from %0:s where %2:s order by PrntCode",
                             {std::string(info.RefTable->TableName()),
                              std::string(info.IDCol->Name()) + "," + info.NameCol->Name() + ",PrntCode", where});
                idField = 0, nameField = 1, pathField = 2;
            }
            // Must agree with the statement above: the staff text and the OrgID condition each
            // contain one parameter, while 1 = 1 contains none.
            const bool orgBound = table == platform::tbl_Staff || info.RefTable->FindColumnLabelByName("OrgID");
            auto rs = orgBound ? context_.OpenRecordSet(sql, {platform::Variant(org)}) : context_.OpenRecordSet(sql);
            platform::TTreeNode* last = nullptr;
            for (rs->First(); !rs->Eof(); rs->Next()) {
                const int32_t id = int32_t(rs->Fields(idField).AsInteger());
                std::vector<std::string> path;
                // A path 3|7|12 gives the parts 3, 7 and 12, and the last but one, 7, is the
                // parent. The search climbs from the node added last, which relies on a branch's
                // rows following one another; if no such ancestor is found, the node goes to the
                // top level.
                for (const std::string& part : platform::SplitString(rs->Fields(pathField).AsString(), '|'))
                    if (!Trim(part).empty()) path.push_back(Trim(part));
                int32_t parent = 0;
                if (path.size() >= 2 && !platform::TryStrToInt(path[path.size() - 2], parent)) parent = 0;
                platform::TTreeNode* under = last;
                while (under && !(parent != 0 && std::any_cast<int32_t>(under->Data) == parent)) under = under->Parent();
                last = &tree.AddChild(under, rs->Fields(nameField).AsString(), id);
            }
            if (table == assets_jobs::tbl_JC_AssetCatalog)
                editor->OnEditorChanging = [](platform::TGridDropDownTreeView&, platform::TTreeNode& node, bool& allow) {
                    // Refuses nodes that have children, so a catalogue entry is chosen at the
                    // lowest level.
                    allow = node.Count() == 0;
                };
        }
    } catch (const platform::EQELException&) {
        // A drop-down the database cannot fill stays empty: the cell is typed.
    }
    sheet.Editors.push_back(std::move(editor));
    sheet.EditorCols.push_back(col);
}

// Audit and DoImport empty Messages first, which also removes what BuildFlds reported, so unknown
// columns are reported anew here. Such a message stops DoImport before it saves.
void TK8AssetDataImport::CheckCol(TK8ImportSheet& sheet) {
    for (int c = 1; c < sheet.Grid.ColCount(); ++c) {
        const TFldInfo& info = sheet.Columns[size_t(c)];
        if (Trim(sheet.Grid.Cells(c, 0)).empty() || !info.Field)
            sheet.Messages.push_back({0, Format("警告：系统不存在【%s】列，请确认数据是否正确！", {info.Caption}), c});
    }
}

void TK8AssetDataImport::Audit(TK8ImportSheet& sheet) {
    if (sheet.Imported) return;
    sheet.Messages.clear();
    platform::K8Progress("开始审核数据...", platform::ppaOpen);
    struct TDone {
        ~TDone() { platform::K8Progress("", platform::ppaClose); }
    } done;
    DoAudit(sheet, true, nullptr);
}

// Runs through the rows with the model of each row's card type. With copyBack the cards are filled
// again from the grid and checked; with a callback each card is handed on for saving. DoImport
// calls it twice, first one way and then the other, so saving begins after the whole sheet has
// been checked. An error in one row becomes a message and the next row follows.
void TK8AssetDataImport::DoAudit(TK8ImportSheet& sheet, bool copyBack, TAuditCallback callback) {
    // Text still being typed in a drop-down cell is committed first, or the check would read the
    // old cell.
    for (auto& editor : sheet.Editors)
        if (editor->Editing()) editor->Commit();
    // Base data added since the reading counts at the check.
    if (copyBack)
        for (TFldInfo& info : sheet.Columns) info.Resolved.clear();
    CheckCol(sheet);
    platform::TBizModel* model = nullptr;
    int32_t lastType = INT32_MIN;
    const int rows = sheet.DataRows();
    for (int r = 1; r <= rows; ++r) {
        platform::K8Progress(Format("正在处理...【%0:d/%1:d】", {r, rows}), platform::ppaStep);
        platform::ProcessMessages();
        TRowInfo* info = sheet.RowInfo(r);
        if (!info) continue;
        try {
            log_.clear();
            const int32_t type = info->Card->FindFieldByColumnID(13).AsInteger();
            if (!model || type != lastType) {
                // Reset before GetModel, which may raise: the next row then asks again instead of
                // continuing with the model of another type.
                model = nullptr;
                lastType = type;
                model = &GetModel(type);
            }
            TK8CacheItem* master = model->GetMasterCacheItem();
            if (!master) platform::RaiseMsgToUI("无法查找到单据相应模型");
            master->Assign(*info->Card);
            platform::TBizModel::TMsgLogScope sink(*model, this);
            if (copyBack) {
                CopyToCacheItem(sheet, r, sheet.Messages, *master);
                // The card takes the filled row back, since the saving pass starts from info->Card
                // and does not read the grid.
                info->Card->Assign(*master);
                model->RefreshDataObj();
                // A row that has passed is not checked again while its state stays catPass.
                if (info->State != catPass) {
                    if (CheckCanConfirm(*model)) {
                        info->State = catPass;
                    } else {
                        sheet.Messages.push_back(
                            {r, Format("错误：需要补全资产【%0:s】的信息：%1:s", {CardName(*info->Card), log_}), 0});
                        info->State = catUnPass;
                    }
                }
            }
            if (callback) {
                std::string error;
                (this->*callback)(*model, error, info->State == catPass);
                if (!error.empty()) sheet.Messages.push_back({r, error, 0});
            }
        } catch (const std::exception& e) {
            sheet.Messages.push_back(
                {r, Format("错误：确认资产【%0:s】出现错误，%1:s", {CardName(*info->Card), std::string(e.what())}), 0});
        }
    }
}

// Runs two groups of formulas and judges by the messages they log: none after the second group
// means the card passes. The first group's messages are thrown away. log_ is left filled for
// DoAudit, which puts it in the message.
bool TK8AssetDataImport::CheckCanConfirm(platform::TBizModel& model) {
    platform::TBizModel::TMsgLogScope sink(model, this);
    const uint32_t table = model.GetMasterCtrlColumnSets().TableID();
    log_.clear();
    platform::ExecuteFormular(model, table, 44, 0);
    log_.clear();
    platform::ExecuteFormular(model, table, 44, 1);
    return Trim(log_).empty();
}

// Creates a model per card type once and keeps it, so rows of the same type share one model and
// its head row. Failures are not stored, and the next call tries again.
platform::TBizModel& TK8AssetDataImport::GetModel(int32_t cardType) {
    const std::string key = std::to_string(cardType);
    auto it = models_.find(key);
    if (it != models_.end()) return *it->second;
    std::unique_ptr<platform::TBizModel> model;
    try {
        // The card type is a bill tag: the model of the tag's format.
        model = platform::GetBillware().CreateModelOfBill(cardType, 2);
    } catch (const std::exception&) {
        model.reset();
    }
    if (!model) platform::RaiseMsgToUI("无法查找到单据相应模型");
    return *models_.emplace(key, std::move(model)).first->second;
}

// Saves the checked row. A card with quantity 3 and value 100 becomes three cards of quantity 1,
// holding shares 1, 2 and 3 of the 100; the types of IsSingleCardType are saved as one card with
// their quantity. Failures are collected in error, one entry per card, and the remaining cards are
// still tried.
void TK8AssetDataImport::OnAuditedImp(platform::TBizModel& model, std::string& error, bool passed) {
    TK8CacheItem* master = model.GetMasterCacheItem();
    if (!passed || !master || master->TableLabel().TableID() != card_.TableID()) return;
    // A copy apart from the model, because saving and splitting change the model's head row.
    std::unique_ptr<TK8CacheItem> copy = card_.CreateEmptyCacheItem();
    copy->Assign(*master);
    assets_jobs::TGDASSERTDPRCTor calculator;
    const int32_t tag = copy->FindFieldByColumnID(13).AsInteger();
    const bool single = IsSingleCardType(tag);
    // The quantity is read as a floating-point number, so it is rounded rather than cut: 2.9999
    // gives 3 cards.
    const int n = single ? 1 : int(std::lround(FieldTotal(*copy, "QTY")));
    static const char* const kSplit[] = {"OrgnValue", "CaiZXJFLY", "QiTJFLY"};
    double totals[3];
    for (int k = 0; k < 3; ++k) totals[k] = FieldTotal(*copy, kSplit[k]);
    auto* assetModel = dynamic_cast<assets_models::TASSERTBusinessModel*>(&model);
    for (int i = 1; i <= n; ++i) {
        // A save may give the model a new head row.
        master = model.GetMasterCacheItem();
        if (!master) break;
        // Puts the original totals back in each round; the shares are then computed from the
        // totals and not from the previous share.
        master->Assign(*copy);
        if (!single) master->FieldByName("QTY").SetAsFloat(1);
        for (int k = 0; k < 3; ++k)
            if (auto f = master->FindField(kSplit[k]); f.Item())
                f.SetAsFloat(assets_jobs::GetSpilitValue(totals[k], i, n));
        model.RefreshDataObj();
        // Marked new each time, so every round adds a card instead of changing the one just saved.
        model.SetState(platform::bsNew);
        if (assetModel) assetModel->SetModelTag(-1);
        log_.clear();
        bool saved = false;
        try {
            // Runs after the split, so it works on the values of this one card, and inside the
            // try, so its errors count as a failed save.
            calculator.CaculateDPRCTValue(*master);
            saved = model.Save();
        } catch (const std::exception& e) {
            log_ += "    " + std::string(e.what()) + "\r\n";
        }
        // The save may have replaced the head row: the saved row is the model's now.
        if (saved && (master = model.GetMasterCacheItem()))
            confirmIDs_.push_back(master->FindFieldByColumnID(1).AsInteger());
        else if (!saved)
            error += Format("错误：资产【%0:s】保存失败！原因是：%1:s", {CardName(*copy), log_});
    }
    if ((master = model.GetMasterCacheItem())) master->Assign(*copy);
}

// Sends the collected identifiers in one call, to confirm cards or to take a confirmation back. A
// result text from the service means failure and raises.
void TK8AssetDataImport::SendConfirm(bool unconfirm) {
    assets_jobs::TK8ASSERTConfirmSPCData rec;
    rec.ModelID = 176;
    rec.UserName = context_.GetCurrUser();
    rec.ConfirmDate = context_.GetCurrLoginDate();
    rec.BillIDs = confirmIDs_;
    rec.UnConfirm = unconfirm;
    platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID, {}, {0, 1});
    // Emptied before the result is looked at, so an error leaves no identifiers for the next call.
    confirmIDs_.clear();
    if (!rec.ResultMsg.empty()) {
        if (unconfirm) platform::RaiseMsgToUI(rec.ResultMsg);
        platform::RaiseMsgToUI("确认错误：" + rec.ResultMsg);
    }
}

// Removes the cards of this unit that carry WorkbookCardMark, confirmed ones after taking their
// confirmation back. If that raises, the deletion is not reached.
void TK8AssetDataImport::ClearEarlierImports() {
    const platform::TSqlParams unit = {platform::Variant(context_.GetOrgRwID()), platform::Variant(WorkbookCardMark)};
    confirmIDs_.clear();
    auto rs = context_.OpenRecordSet(
        "select RwID from GD_AssetCard_H where OrgID = ? and ConfirmFlag = 1 and Manufactory = ?", unit);
    for (rs->First(); !rs->Eof(); rs->Next()) confirmIDs_.push_back(int32_t(rs->Fields(0).AsInteger()));
    if (!confirmIDs_.empty()) {
        platform::K8Progress("正在反入账以往导入的清查数据，请稍候...", platform::ppaStep);
        // Cards the service would not unconfirm are not deleted.
        SendConfirm(true);
    }
    platform::K8Progress("正在清空以往导入的清查数据，请稍候...", platform::ppaStep);
    context_.ExecuteSQL("delete from GD_AssetCard_H where OrgID = ? and Manufactory = ?", unit);
    // Set once the deletion is done, so the sheets that follow do not delete the cards of the
    // sheets before them.
    firstClearing_ = false;
}

void TK8AssetDataImport::DoImport(TK8ImportSheet& sheet) {
    if (sheet.Imported) return;
    sheet.Messages.clear();
    platform::K8Progress("开始导入数据...", platform::ppaOpen);
    struct TDone {
        ~TDone() { platform::K8Progress("", platform::ppaClose); }
    } done;
    // A sheet goes in whole or not at all: the earlier cards cleared, the
    // cards saved (and their row identifiers taken) in one transaction, so a
    // card that cannot be saved, or a process stopped in the middle, leaves
    // the database as it was.
    platform::TSqlDatabase::Transaction tx(context_.Database());
    // Kept for giveUp: when the transaction is rolled back the old cards are there again, and the
    // next attempt has to clear them.
    const bool firstClearing = firstClearing_;
    auto giveUp = [&] {
        firstClearing_ = firstClearing;
        confirmIDs_.clear();
    };
    if (ClearBeforeAdd && firstClearing_) ClearEarlierImports();
    confirmIDs_.clear();
    DoAudit(sheet, true, nullptr);
    // Any message stops the import, also a warning about an unknown column or value. Returning
    // without Commit undoes the clearing.
    if (!sheet.Messages.empty()) return giveUp();
    DoAudit(sheet, false, &TK8AssetDataImport::OnAuditedImp);
    if (!sheet.Messages.empty()) {
        sheet.Messages.push_back({0, "导入没有完成：有资产卡片不能保存，本页的卡片都没有导入，数据未改动。", 0});
        return giveUp();
    }
    if (ConfirmAfterImport) {
        platform::K8Progress("正在入账清查数据，请稍候...", platform::ppaStep);
        if (!confirmIDs_.empty()) {
            try {
                SendConfirm(false);
            } catch (const platform::EQELException& e) {
                // A failed confirmation is only reported; the commit below still keeps the cards.
                sheet.Messages.push_back({0, e.what(), 0});
            }
        }
    }
    confirmIDs_.clear();
    tx.Commit();
    // The grid is reduced to one empty row without a card, so the saved rows cannot be sent again;
    // Imported makes Audit and DoImport leave the sheet alone.
    sheet.Grid.SetRowCount(2);
    for (int c = 1; c < sheet.Grid.ColCount(); ++c) sheet.Grid.SetCells(c, 1, "");
    sheet.Rows.clear();
    sheet.Rows.resize(2);
    for (size_t i = 0; i < sheet.Editors.size(); ++i) sheet.Editors[i]->ClearRanges();
    sheet.Imported = true;
}

// Collects the model's messages for DoAudit, CheckCanConfirm and OnAuditedImp, which empty log_
// before each use.
void TK8AssetDataImport::LogMsg(int, const std::string& text, bool& handled) {
    log_ += "    " + text + "\r\n";
    handled = false;
}

bool TK8AssetDataImport::AskMsg(const std::string& text) { return platform::K8MsgAsk(text); }

int TK8AssetDataImport::QueryMsg(const std::string& text) { return platform::K8MsgQuery(text); }

}  // namespace assets_client

// ---- screens ------------------------------------------------------------------------------

#include "K8_Util_ASSERT_Filter.h"
#include "platform/datapack/dpkengine.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/workbook.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8_Frame_DataImport);

namespace {
constexpr uint32_t CensusImportFrameID = 0x1263005e;
constexpr const char* kXlsFilter = "Excel文件 (*.xls)|*.xls";
}  // namespace

TK8_Form_ImortSets::TK8_Form_ImortSets() : platform::TForm(nullptr, "K8_Form_ImortSets", "导数选项设置") {
    BorderStyle = bsDialog;
    RadioAppend.SetChecked(true);
    RadioAppend.Hint = "导入时，系统会直接在原有数据基础上追加本次导入的数据";
    RadioClear.Hint = "导入时，系统首先会清空以住导入的清查数据，然后再进行本次数据导入";
    CheckConfirm.Hint = "如果勾选，则导入后的资产卡片全部为入账状态，并无法对其进行修改；";
    ButtonOK.ModalResult = platform::mrOk;
    ButtonOK.Default = true;
    ButtonCancel.ModalResult = platform::mrCancel;
    ButtonCancel.Cancel = true;
}

TK8_Frame_DataImport::TK8_Frame_DataImport() {
    for (platform::TAction* a : {&Action_ZCXImp, &Action_ImportExcel, &Action_ExportExcel, &Action_Audit, &Action_Clear,
                                 &Action_ClearAll, &Action_ExcImport, &Action_Close})
        ToolBar.Create<platform::TToolButton>(a->Name).SetAction(a);
    ButtonSearch.SetAction(&Action_Search);
    DateFrom.SetEnabled(false);
    DateTo.SetEnabled(false);
    CheckDate.OnClick = [this](platform::TComponent&) {
        DateFrom.SetEnabled(CheckDate.Checked());
        DateTo.SetEnabled(CheckDate.Checked());
    };
    ResultPanel.SetVisible(false);
    ResultGrid.SetColCount(3);
    ResultGrid.SetRowCount(2);
    ResultGrid.SetCells(1, 0, "清查系统卡片编号");
    ResultGrid.SetCells(2, 0, "资产编号");
    ResultGrid.OnDblClick = [this](platform::TComponent&) {
        const int row = ResultGrid.Row();
        // Column 1 holds the bill's identifier and column 2 its type. Search hides both, but their
        // cells can still be read. Text that is no number counts as 0.
        if (row < 1 || ResultGrid.ColCount() < 3) return;
        int id = 0, tag = 0;
        if (!platform::TryStrToInt(ResultGrid.Cells(1, row), id)) id = 0;
        if (!platform::TryStrToInt(ResultGrid.Cells(2, row), tag)) tag = 0;
        platform::TBillReferenceFilterAtom atom;
        atom.Owner = this;
        atom.Data.BillType = tag;
        atom.Data.FormatID = tag;
        atom.Data.RefKind = 1;
        atom.Data.BillIDs = {id};
        DoFilterObject(atom, 0);
    };
    // Every action gives the tool bar back, also when it fails.
    auto guarded = [this](std::function<void()> body) {
        return [this, body](platform::TComponent&) {
            // The audit processes window messages between rows, so an enabled tool bar could start
            // a second command in the middle of the first.
            ToolBar.SetEnabled(false);
            struct TBack {
                platform::TToolBar& bar;
                ~TBack() { bar.SetEnabled(true); }
            } back{ToolBar};
            body();
        };
    };
    Action_ImportExcel.OnExecute = guarded([this] { ImportExcel(); });
    Action_Audit.OnExecute = guarded([this] { AuditAll(); });
    Action_ExcImport.OnExecute = guarded([this] { ExecuteImport(); });
    Action_Clear.OnExecute = [this](platform::TComponent&) { ClearCurrent(); };
    Action_ClearAll.OnExecute = [this](platform::TComponent&) { ClearAll(); };
    Action_ExportExcel.OnExecute = [this](platform::TComponent&) {
        TK8ImportSheet* sheet = SheetOf(Pages.ActivePage());
        if (!sheet) return;
        platform::TSaveDialog dialog;
        dialog.Title = "导出当前页签数据";
        dialog.FileName = sheet->Layout.BillName;
        dialog.Filter = kXlsFilter;
        dialog.DefaultExt = "*.xls";
        dialog.Options = platform::ofOverwritePrompt;
        if (dialog.Execute()) ExportCurrent(dialog.FileName);
    };
    Action_ExportErrMsg.OnExecute = [this](platform::TComponent&) {
        if (!Pages.ActivePage()) return;
        platform::TSaveDialog dialog;
        dialog.Title = "保存错误信息";
        dialog.Filter = "文本文件 (*.txt)|*.txt";
        dialog.DefaultExt = "*.txt";
        if (!dialog.Execute()) return;
        // Binary mode keeps the written \r\n as it is; text mode on Windows would put another \r
        // before each \n.
        std::ofstream out(dialog.FileName, std::ios::binary);
        for (const std::string& line : MessagesOf(Pages.ActivePage())) out << line << "\r\n";
    };
    Action_ZCXImp.OnExecute = [this](platform::TComponent&) {
        platform::GetFrameMgr().ShowModalFrame(this, CensusImportFrameID);
    };
    Action_Search.OnExecute = [this](platform::TComponent&) { Search(); };
    Action_Close.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    UpdateActions();
}

TK8_Frame_DataImport::~TK8_Frame_DataImport() {
    // The grids live on the tabs: they go before the tabs do.
    tabs_.clear();
    engine_.reset();
}

void TK8_Frame_DataImport::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Frame_DataImport::FilterMode);
}

void TK8_Frame_DataImport::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("资产卡片数据初始");
    engine_ = std::make_unique<TK8AssetDataImport>(GetK8Context());
    // Each sheet's grid is owned by a new page, and AddTab finds that page again through
    // Grid.Owner().
    engine_->OnNewSheet = [this](const std::string& caption) -> platform::TComponent* {
        return &Pages.AddPage(caption);
    };
}

void TK8_Frame_DataImport::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (WorkbookMode()) ImportExcel();
}

void TK8_Frame_DataImport::FilterMode(platform::TQELFilterEvent& e, assets_jobs::TK8SelImportModeFilter& msg) {
    if (e.Mode != 6) return;
    mode_ = msg.ExcelMode ? 1 : 2;
    if (WorkbookMode()) {
        Action_ZCXImp.SetVisible(false);
        QueryPanel.SetVisible(false);
        SetCaption("EXCEL导入");
    } else {
        for (platform::TAction* a :
             {&Action_ClearAll, &Action_ImportExcel, &Action_Audit, &Action_ExcImport, &Action_ExportExcel, &Action_Clear})
            a->SetVisible(false);
        Pages.SetVisible(false);
        QueryPanel.SetVisible(true);
        ResultPanel.SetVisible(true);
        SetCaption("资产清查卡片导入");
    }
    e.Handled = true;
}

void TK8_Frame_DataImport::UpdateActions() {
    const bool any = Pages.PageCount() > 0;
    for (platform::TAction* a : {&Action_ExcImport, &Action_ClearAll, &Action_Clear, &Action_Audit, &Action_ExportExcel})
        a->SetEnabled(any);
}

TK8ImportSheet* TK8_Frame_DataImport::SheetOf(platform::TTabSheet* tab) const {
    auto it = tabs_.find(tab);
    return it == tabs_.end() ? nullptr : it->second;
}

void TK8_Frame_DataImport::AddTab(TK8ImportSheet& sheet) {
    // No tab is found for a sheet made without OnNewSheet, and it then gets no message list.
    auto* tab = dynamic_cast<platform::TTabSheet*>(sheet.Grid.Owner());
    if (!tab) return;
    tabs_[tab] = &sheet;
    sheet.Grid.OnSetEditText = [&sheet](platform::TK8GridView&, int, int row, const std::string&) {
        sheet.CellEdited(row);
    };
    tab->Create<platform::TSplitter>("Splitter");
    auto& list = tab->Create<platform::TListBox>("ErrMsgList");
    list.OnDblClick = [this, tab, &list](platform::TComponent&) {
        TK8ImportSheet* s = SheetOf(tab);
        // The list index is used as the index into Messages, so both must have the same order and
        // length; ShowMessages sees to that.
        const int index = list.ItemIndex();
        if (!s || index < 0 || index >= int(s->Messages.size())) return;
        const TErrMsgItem& m = s->Messages[size_t(index)];
        const int last = std::max(1, s->Grid.RowCount() - 1);
        // Row 0 with a column selects the whole column, column 0 with a row the whole row, and
        // both set lead to one cell. A message with neither selects nothing.
        if (m.Row == 0 && m.Col > 0)
            s->Grid.SetSelection({m.Col, 1, m.Col, last});
        else if (m.Col == 0 && m.Row > 0)
            s->Grid.SetSelection({1, m.Row, s->Grid.ColCount() - 1, m.Row});
        else if (m.Row > 0)
            s->Grid.FocusCell(m.Col, m.Row);
    };
    ShowMessages(*tab);
}

void TK8_Frame_DataImport::ShowMessages(platform::TTabSheet& tab) {
    auto* list = dynamic_cast<platform::TListBox*>(tab.FindComponent("ErrMsgList"));
    TK8ImportSheet* sheet = SheetOf(&tab);
    if (!list || !sheet) return;
    list->Clear();
    for (const TErrMsgItem& m : sheet->Messages) list->AddItem(m.Text);
}

std::vector<std::string> TK8_Frame_DataImport::MessagesOf(platform::TTabSheet* tab) const {
    std::vector<std::string> lines;
    if (TK8ImportSheet* sheet = SheetOf(tab))
        for (const TErrMsgItem& m : sheet->Messages) lines.push_back(m.Text);
    return lines;
}

void TK8_Frame_DataImport::ImportExcel() {
    std::vector<std::string> files;
    platform::TOpenDialog dialog;
    dialog.Filter = kXlsFilter;
    dialog.DefaultExt = "*.xls";
    dialog.Options = platform::ofAllowMultiSelect | platform::ofPathMustExist | platform::ofFileMustExist;
    if (!dialog.Execute()) return;
    files = dialog.Files.empty() ? std::vector<std::string>{dialog.FileName} : dialog.Files;
    ImportFiles(files);
}

// Reads the workbooks one after another and collects their errors, so a bad file does not stop the
// rest; the errors are shown together at the end. A path already in loaded_ is passed over.
void TK8_Frame_DataImport::ImportFiles(const std::vector<std::string>& files) {
    platform::K8Progress("开始读取EXCEL文件数据...", platform::ppaOpen);
    struct TDone {
        TK8_Frame_DataImport& f;
        ~TDone() {
            platform::K8Progress("结束读取EXCEL文件数据！", platform::ppaClose);
            f.UpdateActions();
        }
    } done{*this};
    std::string failures;
    for (size_t i = 0; i < files.size(); ++i) {
        platform::K8Progress(Format("正在读取EXCEL文件数据...[%0:d/%1:d]", {int(i + 1), int(files.size())}),
                             platform::ppaStep);
        const std::string& file = files[i];
        // Needs loaded_ sorted, hence the insertions at upper_bound here and in ClearCurrent.
        if (std::binary_search(loaded_.begin(), loaded_.end(), file)) continue;
        const size_t before = engine_->Sheets().size();
        try {
            engine_->ReadWorkbook(file);
        } catch (const platform::EQELException& e) {
            failures += std::string(failures.empty() ? "" : "\r\n") + e.what();
        }
        // Also runs after an error, so sheets added before it get their tabs. The file counts as
        // loaded if it gave at least one sheet; otherwise it can be chosen again.
        for (size_t k = before; k < engine_->Sheets().size(); ++k) AddTab(*engine_->Sheets()[k]);
        if (engine_->Sheets().size() > before) loaded_.insert(std::upper_bound(loaded_.begin(), loaded_.end(), file), file);
    }
    if (Pages.PageCount() > 0 && !Pages.ActivePage()) Pages.SetActivePageIndex(0);
    if (!failures.empty()) platform::K8MsgHint(failures);
}

void TK8_Frame_DataImport::AuditAll() {
    platform::K8Progress("开始审核数据...", platform::ppaOpen);
    struct TDone {
        ~TDone() { platform::K8Progress("结束审核数据！", platform::ppaClose); }
    } done;
    for (auto& [tab, sheet] : tabs_) {
        if (sheet->Imported) continue;
        engine_->Audit(*sheet);
        ShowMessages(*tab);
    }
}

// Each sheet has its own transaction in DoImport, so one that fails keeps its message and the
// others still go in.
void TK8_Frame_DataImport::ExecuteImport() {
    if (tabs_.empty()) return;
    TK8_Form_ImortSets options;
    if (options.ShowModal() != platform::mrOk) return;
    engine_->ClearBeforeAdd = options.IsClearBeforeAdd();
    engine_->ConfirmAfterImport = options.IsSetConfirm();
    platform::K8Progress("开始导入数据...", platform::ppaOpen);
    struct TDone {
        ~TDone() { platform::K8Progress("结束导入数据！", platform::ppaClose); }
    } done;
    for (auto& [tab, sheet] : tabs_) {
        if (sheet->Imported) continue;
        try {
            engine_->DoImport(*sheet);
        } catch (const platform::EQELException& e) {
            sheet->Messages.push_back({0, e.what(), 0});
        }
        ShowMessages(*tab);
    }
}

void TK8_Frame_DataImport::ClearCurrent() {
    platform::TTabSheet* tab = Pages.ActivePage();
    TK8ImportSheet* sheet = SheetOf(tab);
    if (!sheet) return;
    // sheet is still needed for its path, so the path is dealt with before RemoveSheet destroys
    // it. std::erase takes out all equal entries, which matters because the loop below can add the
    // path more than once.
    std::erase(loaded_, sheet->Layout.XlsFile);
    tabs_.erase(tab);
    // Another tab of the same workbook keeps it loaded.
    for (auto& [t, s] : tabs_)
        if (s->Layout.XlsFile == sheet->Layout.XlsFile && s != sheet)
            loaded_.insert(std::upper_bound(loaded_.begin(), loaded_.end(), s->Layout.XlsFile), s->Layout.XlsFile);
    engine_->RemoveSheet(sheet);
    Pages.DeletePage(*tab);
    if (Pages.PageCount() > 0) Pages.SetActivePageIndex(0);
    UpdateActions();
}

// Goes from pointers to owners: tabs_ first, then the sheets with their grids, then the pages that
// hold the grids.
void TK8_Frame_DataImport::ClearAll() {
    tabs_.clear();
    engine_->ClearSheets();
    Pages.ClearPages();
    loaded_.clear();
    UpdateActions();
}

void TK8_Frame_DataImport::ExportCurrent(const std::string& file) {
    TK8ImportSheet* sheet = SheetOf(Pages.ActivePage());
    if (!sheet) return;
    platform::TSheetData data(sheet->Layout.BillName);
    std::vector<platform::TSheetCell> header;
    for (int c = 1; c < sheet->Grid.ColCount(); ++c) {
        // The form label(name) is the one ImportHeaderLabel and ImportHeaderName take apart, so an
        // exported sheet can be read again.
        const TFldInfo& info = sheet->Columns[size_t(c)];
        // A column of no card column keeps its caption alone.
        header.push_back(platform::TSheetCell::MakeText(info.Field ? info.Caption + "(" + info.Field->Name() + ")"
                                                                   : info.Caption));
    }
    data.AppendRow(header);
    for (int r = 1; r < sheet->Grid.RowCount(); ++r) {
        std::vector<platform::TSheetCell> cells;
        // Written as text, so a code like 007 keeps its zeros.
        for (int c = 1; c < sheet->Grid.ColCount(); ++c)
            cells.push_back(platform::TSheetCell::MakeText(sheet->Grid.Cells(c, r)));
        data.AppendRow(cells);
    }
    // The person agreed to replace the file: its earlier sheets do not stay.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    platform::SaveToXls(data, file, sheet->Layout.BillName);
    if (!sheet->Messages.empty() && platform::K8MsgAsk("确认是否导出错误提示信息？")) {
        const std::filesystem::path path(file);
        std::ofstream out(path.parent_path() / ("提示信息（" + path.filename().string() + "）.txt"), std::ios::binary);
        for (const TErrMsgItem& m : sheet->Messages) out << m.Text << "\r\n";
    }
}

// Builds one of two statements. For type 1 a condition is added only when its filter is filled.
// The other form sends all conditions and makes an unused one true: with the date box off its part
// begins (0 = 0), with it on (1 = 0), which leaves the decision to the dates. The catalogue code
// is matched from its start, the other texts anywhere.
std::string TK8_Frame_DataImport::SearchSql() const {
    platform::TK8UIContext& ctx = GetK8Context();
    const std::string no = Trim(EditCensusNo.Text()), code = Trim(EditCode.Text()), name = Trim(EditName.Text()),
                      catalog = Trim(EditCatalog.Text());
    auto q = [](const std::string& s) { return platform::QuotedStr(s); };
    if (ctx.GetSqlType() == 1) {
        std::string sql = " select * from VIEW_AssetHZQuery  where OrgID = " + std::to_string(ctx.GetOrgRwID());
        if (!no.empty()) sql += " and QingCXTZCBH like " + q("%" + no + "%");
        if (!code.empty()) sql += " and BillStdCode like " + q("%" + code + "%");
        if (!name.empty()) sql += " and StdName like " + q("%" + name + "%");
        if (!catalog.empty()) sql += " and CatalogCode like " + q(catalog + "%");
        if (CheckDate.Checked())
            sql += " and To_CHAR(BuildDate, 'yyyy-mm-dd') >= " + q(platform::DateToStr(DateFrom.Date())) +
                   " and TO_CHAR(BuildDate,'yyyy-mm-dd') <= " + q(platform::DateToStr(DateTo.Date()));
        return sql;
    }
    return " select * from VIEW_AssetHZQuery \r\n Where (QingCXTZCBH like " + q("%" + no + "%") + " or " + q(no) +
           " = '') and\r\n (BillStdCode like " + q("%" + code + "%") + " or " + q(code) +
           " = '') and\r\n (StdName like " + q("%" + name + "%") + " or " + q(name) +
           " = '') and\r\n (CatalogCode like " + q(catalog + "%") + " or " + q(catalog) + " = '') and\r\n ((" +
           (CheckDate.Checked() ? "1" : "0") + " = 0) or (BuildDate >= " + q(platform::DateToStr(DateFrom.Date())) +
           ") and (BuildDate <= " + q(platform::DateToStr(DateTo.Date())) + ")) and\r\n OrgID = " +
           std::to_string(ctx.GetOrgRwID());
}

void TK8_Frame_DataImport::Search() {
    auto rs = GetK8Context().OpenRecordSet(SearchSql());
    ResultGrid.SetColCount(3);
    ResultGrid.SetRowCount(2);
    ResultGrid.ClearCells();
    ResultGrid.SetCells(1, 0, "清查系统卡片编号");
    ResultGrid.SetCells(2, 0, "资产编号");
    rs->First();
    // With no match the grid keeps its two captions and an empty row, and the panels are not
    // switched.
    if (rs->Eof()) return;
    ResultGrid.SetColCount(rs->FieldCount() + 1);
    int rows = 0;
    for (; !rs->Eof(); rs->Next()) ++rows;
    ResultGrid.SetRowCount(rows + 1);
    for (int c = 0; c < rs->FieldCount(); ++c) ResultGrid.SetCells(c + 1, 0, rs->Fields(c).FieldName());
    int r = 1;
    for (rs->First(); !rs->Eof(); rs->Next(), ++r)
        for (int c = 0; c < rs->FieldCount(); ++c)
            ResultGrid.SetCells(c + 1, r, rs->Fields(c).IsNull() ? std::string() : rs->Fields(c).AsString());
    for (int c = 1; c <= 8 && c < ResultGrid.ColCount(); ++c) ResultGrid.Columns(c).Visible = false;
    Pages.SetVisible(false);
    ResultPanel.SetVisible(true);
}

}  // namespace assets_client
