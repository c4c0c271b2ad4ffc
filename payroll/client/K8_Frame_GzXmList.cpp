/*
 * Maintains the wage items of the current category: their captions, formulas, conditions,
 * descriptions and order. LoadItems fetches the items and DrawGrid shows item i in row i + 1, with
 * the item's pointer in hidden column 0, which is how the other methods get from a row to its
 * item. Typed text stays in the grid until SaveGzXmInfo checks it, copies it into the items and
 * sends them to the server. The free functions at the top check simple sums and read and write the
 * formula text file.
 */
#include "K8_Frame_GzXmList.h"

#include <any>
#include <fstream>
#include <sstream>

#include "K8_Frame_GzFormulaSet.h"
#include "K8_Util_GzComm.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

namespace {

constexpr const char* kGzFreeSlot = "保留字段";
constexpr const char* kGzImportError = "导入错误,请查找原因后重新导入。";
// The field order of a line in the formula file. Export and import both index this array, and the
// import also relies on positions 0, 1 and 3 being the texts the grid shows.
constexpr int16_t kGzFormulaColumns[5] = {pj::gzfsFieldCaption, pj::gzfsFormula, pj::gzfsFormulaSql, pj::gzfsCondition,
                                          pj::gzfsConditionSql};

// A quote inside a field needs no quoting, because the readers treat a quote as special only at
// the start of a field: a"b is written as it stands, while "ab becomes """ab".
bool GzNeedsQuotes(const std::string& field) {
    return field.find_first_of(";\r\n") != std::string::npos || (!field.empty() && field.front() == '"');
}

// A field as the formula file writes it: quoted, its quotes doubled, when it
// holds a separator or a line break or starts with a quote.
std::string GzFileField(const std::string& field) {
    if (!GzNeedsQuotes(field)) return field;
    return "\"" + platform::StringReplace(field, "\"", "\"\"", platform::rfReplaceAll) + "\"";
}

}  // namespace

// Only the shape is checked; the captions are not looked up. "-[扣款]+[奖金]" passes, while "",
// "+[奖金]", "[奖金]*2" and "[奖金]--[扣款]" do not.
bool GzIsItemSum(const std::string& formula) {
    // Terms between "+" and "-": each an item's caption (in brackets or
    // not), none empty and none holding an operator of another kind.
    std::string term;
    bool first = true;
    auto termOk = [&term] {
        std::string t = platform::Trim(term);
        // Brackets are removed only as a pair, so a stray one is caught by the character test. A
        // caption that itself contains "+" or "-" is refused too: "[A-B]" is split into "[A" and
        // "B]".
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') t = platform::Trim(t.substr(1, t.size() - 2));
        if (t.empty()) return false;
        return t.find_first_of("*/()[]<>=,'\"%") == std::string::npos;
    };
    for (size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (c == '+' || c == '-') {
            // A minus with nothing before it is accepted once, as the sign of the first term.
            // After any operator first is false, so a later empty term fails.
            if (!(first && c == '-' && platform::Trim(term).empty()) && !termOk()) return false;
            term.clear();
            first = false;
        } else {
            term += c;
        }
    }
    return termOk();
}

// Each field is followed by ";", the last one too, so five empty fields give ";;;;;".
std::string GzFormulaLine(const TGzFormulaFields& fields) {
    std::string line;
    for (const std::string& field : fields) line += GzFileField(field) + ";";
    return line;
}

// Reads one line back into its fields. Fields the line does not reach stay empty, and text after
// the last one is ignored. For example, "a;""b;c"";d" without its outer quotes and with single
// inner ones gives a, then b;c as one field, then d.
TGzFormulaFields GzSplitFormulaLine(const std::string& line) {
    TGzFormulaFields fields;
    size_t pos = 0;
    for (std::string& field : fields) {
        if (pos >= line.size()) break;
        if (line[pos] == '"') {
            // A quoted field: up to the quote that is not doubled.
            size_t i = pos + 1;
            std::string text;
            for (; i < line.size(); ++i) {
                if (line[i] != '"') {
                    text += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    text += '"';
                    ++i;
                } else {
                    break;
                }
            }
            // The quoted form counts only when the closing quote ends the line or is followed by
            // ";". Otherwise the field is read again from pos as plain text up to the next
            // semicolon, quotes included, so "a"b;c gives "a"b and then c.
            if (i < line.size() && i + 1 <= line.size() && (i + 1 == line.size() || line[i + 1] == ';')) {
                field = text;
                // Steps over the quote and the semicolon. At the end of the line pos lands one
                // past the size, which the test at the top of the loop catches.
                pos = i + 2;
                continue;
            }
        }
        const size_t semi = line.find(';', pos);
        if (semi == std::string::npos) {
            field = line.substr(pos);
            pos = line.size();
            break;
        }
        field = line.substr(pos, semi - pos);
        pos = semi + 1;
    }
    return fields;
}

// Cuts the file's text into lines, keeping a line break that stands inside a quoted field. It must
// recognise quotes as GzFileField writes them, since a formula may span several lines. Only the
// cutting is done here; GzSplitFormulaLine removes the quotes afterwards.
std::vector<std::string> GzSplitFormulaText(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    bool quoted = false;     // inside a quoted field
    bool fieldStart = true;  // at the first character of a field
    size_t lineStart = 0;    // where the line began in text
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    // The pair stays doubled because GzSplitFormulaLine still has to tell it from
                    // a closing quote.
                    line += "\"\"";
                    ++i;
                    continue;
                }
                quoted = false;
            }
            line += c;
            continue;
        }
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            line.clear();
            fieldStart = true;
            // Remembered so that an unclosed quote can be undone from the start of its line.
            lineStart = i + 1;
            continue;
        }
        // A quote opens a quoted field only at the line's start or right after a semicolon;
        // elsewhere it is an ordinary character.
        if (c == '"' && fieldStart) quoted = true;
        fieldStart = c == ';';
        line += c;
    }
    if (quoted) {
        // The quote never closed: the rest is read as lines, as it stands.
        for (std::string rest : platform::SplitString(text.substr(lineStart), '\n')) {
            if (!rest.empty() && rest.back() == '\r') rest.pop_back();
            lines.push_back(std::move(rest));
        }
        // Text ending in a line break leaves an empty last piece, which is not a line.
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A last line without a line break still counts, while a final line break adds no empty line.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

TK8FrmGzXmList::TK8FrmGzXmList() {
    SetCaption("工资项目设置");
    Act_Save.SetShortCut("Ctrl+S");
    Act_Modify.SetShortCut("Ctrl+E");
    Act_Delete.SetShortCut("Ctrl+D");
    Act_Up.SetShortCut("Ctrl+Up");
    Act_Down.SetShortCut("Ctrl+Down");
    Act_DefaultItems.SetShortCut("Ctrl+Alt+V");
    Act_DefaultItems.SetVisible(false);
    // When the save is refused nothing is announced. After a successful one the refresh atom goes
    // out and the union fields are fetched again, since FieldsOfEdit reads them and the save may
    // have changed captions.
    Act_Save.OnExecute = [this](TComponent&) {
        if (!SaveGzXmInfo()) return;
        TGzRefreshGzXmAtom refresh;
        DoFilterObject(refresh, 0);
        unionFields_ = GetUnionFieldCollection();
    };
    Act_Save.OnUpdate = [this](TComponent&) { Act_Save.SetEnabled(modified_); };
    // The list counts as modified from here on, even before a cell changes. editing_ lets DrawGrid
    // keep the grid open for typing when it redraws.
    Act_Modify.OnExecute = [this](TComponent&) {
        editing_ = true;
        modified_ = true;
        GvXm.Options |= platform::goEditing;
    };
    Act_Modify.OnUpdate = [this](TComponent&) { Act_Modify.SetEnabled(RowEditable(GvXm.Row())); };
    Act_Delete.OnExecute = [this](TComponent&) { DeleteItem(); };
    Act_Delete.OnUpdate = [this](TComponent&) { Act_Delete.SetEnabled(RowEditable(GvXm.Row())); };
    Act_Up.OnExecute = [this](TComponent&) { MoveRow(-1); };
    Act_Up.OnUpdate = [this](TComponent&) { Act_Up.SetEnabled(GvXm.Row() > 1); };
    Act_Down.OnExecute = [this](TComponent&) { MoveRow(1); };
    Act_Down.OnUpdate = [this](TComponent&) {
        Act_Down.SetEnabled(GvXm.Row() > 0 && GvXm.Row() < GvXm.RowCount() - 1);
    };
    Act_SyncLabels.OnExecute = [this](TComponent&) { SyncLabels(); };
    // The job carries only the category's number, so changes not yet saved would not be part of
    // it.
    Act_SyncLabels.OnUpdate = [this](TComponent&) { Act_SyncLabels.SetEnabled(!modified_); };
    Act_DefaultItems.OnExecute = [this](TComponent&) { DefaultItems(); };
    Act_Exit.OnExecute = [this](TComponent&) { Exit(); };
    Act_Export.OnExecute = [this](TComponent&) {
        platform::TSaveDialog dialog;
        dialog.Filter = "文本文件|*.txt";
        dialog.DefaultExt = "txt";
        if (dialog.Execute()) ExportFormulas(dialog.FileName);
    };
    Act_Import.OnExecute = [this](TComponent&) {
        platform::TOpenDialog dialog;
        dialog.Filter = "文本文件|*.txt";
        dialog.DefaultExt = "txt";
        const bool chosen = dialog.Execute();
        modified_ = true;  // with or without a file
        if (chosen) ImportFormulas(dialog.FileName);
    };
    // The memo shows the cell's whole text, which can be longer than the column is wide.
    GvXm.OnSelectCell = [this](platform::TK8GridView& grid, int col, int row, bool&) {
        MemCell.SetText(grid.Cells(col, row));
        LblPosition.SetCaption("当前位置:" + grid.Cells(1, row));
    };
    GvXm.OnSetEditText = [this](platform::TK8GridView&, int, int, const std::string&) { modified_ = true; };
}

// Gives 0 when no category is current.
int32_t TK8FrmGzXmList::GzLbID() const {
    platform::TK8CacheItem* category = GetCurrGzLb();
    return category ? category->FieldByColumnID(pj::gzlbRwID).AsInteger() : 0;
}

void TK8FrmGzXmList::InitFrame() {
    TK8GzBaseFrame::InitFrame();
    unionFields_ = GetUnionFieldCollection();
    LoadItems();
}

// The redraw has to follow at once, because the grid's cells hold pointers to the items of the
// list just replaced.
void TK8FrmGzXmList::LoadItems() {
    items_ = GetGzXmList(GetK8Context(), GzLbID(), false, false);
    DrawGrid();
}

// Gives null for the heading row, for a row outside the grid and for the blank row of an empty
// list, so callers test the result before using it.
platform::TK8CacheItem* TK8FrmGzXmList::ItemOfRow(int row) const {
    if (row < 1 || row >= GvXm.RowCount()) return nullptr;
    const auto* item = std::any_cast<platform::TK8CacheItem*>(&GvXm.Cell(0, row).Object);
    return item ? *item : nullptr;
}

// Builds the fields a formula may name, using the captions as they stand in the grid, saved or
// not. The collection belongs to editFields_ and is replaced by the next call, so the returned
// pointer is good only until then.
TFieldCollection* TK8FrmGzXmList::FieldsOfEdit() {
    editFields_ = std::make_unique<TFieldCollection>();
    // The wage items first, as the grid names them now.
    for (int r = 1; r < GvXm.RowCount(); ++r) {
        platform::TK8CacheItem* item = ItemOfRow(r);
        const std::string caption = platform::Trim(GvXm.Cells(1, r));
        if (!item || caption.empty()) continue;
        const std::string name = item->FieldByColumnID(pj::gzfsFieldName).AsString();
        TFieldItem& field = editFields_->Add<TFieldItem>();
        // The stored field is used only when it comes from the pay-off detail table; a field of
        // the same name from another table must not stand in for the wage item.
        if (const TFieldItem* stored = unionFields_ ? unionFields_->FieldByName(name) : nullptr;
            stored && stored->Data.TableLabel == GzLabelSalaryDetail) {
            field.Data = stored->Data;
        } else {
            field.Data.FieldName = name;
            field.Data.DataType = uint8_t(item->FieldByColumnID(pj::gzfsDataType).AsInteger());
            field.Data.TableName = "Gz_SalaryDetail";
            field.Data.TableLabel = GzLabelSalaryDetail;
            field.Data.ColumnID = item->FieldByColumnID(pj::gzfsColumnID).AsInteger();
            field.Data.UserVisible = true;
        }
        // Set last so that it replaces the stored caption: an item just renamed from 奖金 to 津贴 is
        // found under 津贴.
        field.Data.Caption = caption;
    }
    // Then the rest: the employee's fields, wage items the grid does not list.
    if (unionFields_)
        for (int i = 0; i < unionFields_->Count(); ++i) {
            const TFieldItem& field = unionFields_->GetField(i);
            // Matched by field name, not caption, so that a renamed item does not come in a second
            // time under its old caption. The caption test after it lets the grid's items win over
            // other fields of the same caption.
            const bool listed = field.Data.TableLabel == GzLabelSalaryDetail && editFields_->FieldByName(field.Data.FieldName);
            if (!listed && !editFields_->FieldByTitle(field.Data.Caption)) editFields_->Add<TFieldItem>().Data = field.Data;
        }
    return editFields_.get();
}

// System items and rows without an item can be neither opened for editing nor deleted through the
// actions.
bool TK8FrmGzXmList::RowEditable(int row) const {
    platform::TK8CacheItem* item = ItemOfRow(row);
    return item && !item->FieldByColumnID(pj::gzfsIsSystem).AsBoolean();
}

void TK8FrmGzXmList::DrawGrid() {
    static constexpr const char* kHeads[] = {"", "工资项目", "公式", "公式条件", "说明"};
    const int count = items_ ? items_->Count() : 0;
    GvXm.ClearCells();
    GvXm.SetColCount(5);
    // An empty list still gets one blank row below the heading.
    GvXm.SetRowCount(std::max(2, count + 1));
    GvXm.SetFixedRows(1);
    GvXm.SetFixedCols(1);
    GvXm.Columns(0).Visible = false;
    GvXm.Columns(1).Width = 80;
    for (int c = 2; c <= 4; ++c) GvXm.Columns(c).Width = 200;
    for (int c = 1; c <= 4; ++c) GvXm.SetCells(c, 0, kHeads[c]);
    if (!editing_) GvXm.Options &= ~platform::goEditing;
    for (int i = 0; i < count; ++i) {
        auto& item = items_->ItemAs<platform::TK8CacheItem>(i);
        // The pointer is set before the free slot is skipped, so that typing a caption into an
        // empty row can bring that slot into use.
        GvXm.CellObject(0, i + 1) = &item;
        if (!item.FieldByColumnID(pj::gzfsIsStart).AsBoolean()) continue;  // a free slot shows empty
        GvXm.SetCells(1, i + 1, item.FieldByColumnID(pj::gzfsFieldCaption).AsString());
        GvXm.SetCells(2, i + 1, item.FieldByColumnID(pj::gzfsFormula).AsString());
        GvXm.SetCells(3, i + 1, item.FieldByColumnID(pj::gzfsCondition).AsString());
        GvXm.SetCells(4, i + 1, item.FieldByColumnID(pj::gzfsDescription).AsString());
    }
}

// Only the formula column (2) and the condition column (3) open the dialog. Text and SQL are
// stored together in the item, and nothing changes unless the dialog ends with OK.
void TK8FrmGzXmList::EditFormulaCell(int col, int row) {
    if (col != 2 && col != 3) return;
    platform::TK8CacheItem* item = ItemOfRow(row);
    if (!item) return;
    const bool formula = col == 2;
    TGzFmSetAtom atom;
    atom.SetFields(FieldsOfEdit());
    atom.Formula().SetCaption(item->FieldByColumnID(formula ? pj::gzfsFormula : pj::gzfsCondition).AsString());
    atom.Formula().OnCheckFormula = [this, formula](TFormulaBase& f, const std::string& text, bool& valid) {
        if (formula)
            CheckFilterSql(f, text, valid);
        else
            CheckCondiFilterSql(f, text, valid);
    };
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8FrmFormulaSet::K8ClassID, &atom) != platform::mrOk)
        return;
    const std::string caption = atom.Formula().Caption();
    // An empty text passes for a fixed item as well, so its formula or condition can be cleared.
    if (item->FieldByColumnID(pj::gzfsIsSystem).AsBoolean() && !platform::Trim(caption).empty()) {
        // The fixed items take what a typed cell takes (see TakeTypedFormula).
        const std::string name = item->FieldByColumnID(pj::gzfsFieldName).AsString();
        const std::string itemCaption = item->FieldByColumnID(pj::gzfsFieldCaption).AsString();
        if (!formula || (name != "SumOfShouldPayOff" && name != "SumOfRealPayOff")) {
            platform::K8MsgHint("“" + itemCaption + "”" + (formula ? "按工资税率表计算，不能设置公式。" : "不能设置公式条件。"));
            return;
        }
        if (!GzIsItemSum(caption)) {
            platform::K8MsgHint("“" + itemCaption + "”的公式只能是工资项目的加减，例如：[基本工资]+[奖金]-[扣款]。");
            return;
        }
    }
    item->FieldByColumnID(formula ? pj::gzfsFormula : pj::gzfsCondition).SetAsString(caption);
    item->FieldByColumnID(formula ? pj::gzfsFormulaSql : pj::gzfsConditionSql).SetAsString(atom.Formula().GetSqlStr());
    GvXm.SetCells(col, row, caption);
    modified_ = true;
}

// Carries typed text from a formula or condition cell into its item, together with the SQL made
// from it. True means the save may go on, also for a row without an item; false means the text was
// refused and the item is unchanged.
bool TK8FrmGzXmList::TakeTypedFormula(int col, int row) {
    platform::TK8CacheItem* item = ItemOfRow(row);
    if (!item) return true;
    const bool formula = col == 2;
    const int16_t textColumn = formula ? pj::gzfsFormula : pj::gzfsCondition;
    const std::string typed = platform::Trim(GvXm.Cells(col, row));
    // Text equal to the item's own, such as one the dialog has just stored, keeps the SQL already
    // there and is not checked again.
    if (typed == platform::Trim(item->FieldByColumnID(textColumn).AsString())) return true;
    if (item->FieldByColumnID(pj::gzfsIsSystem).AsBoolean() && !typed.empty()) {
        // Of the fixed items only the two totals take a formula, and only one
        // that adds and subtracts items: the tax follows the tax table.
        const std::string name = item->FieldByColumnID(pj::gzfsFieldName).AsString();
        const std::string caption = item->FieldByColumnID(pj::gzfsFieldCaption).AsString();
        if (!formula || (name != "SumOfShouldPayOff" && name != "SumOfRealPayOff")) {
            platform::K8MsgHint("“" + caption + "”" + (formula ? "按工资税率表计算，不能设置公式。" : "不能设置公式条件。"));
            return false;
        }
        if (!GzIsItemSum(typed)) {
            platform::K8MsgHint("“" + caption + "”的公式只能是工资项目的加减，例如：[基本工资]+[奖金]-[扣款]。");
            return false;
        }
    }
    TGzFmSetAtom atom;
    atom.SetFields(FieldsOfEdit());
    atom.Formula().OnCheckFormula = [this, formula](TFormulaBase& f, const std::string& text, bool& valid) {
        if (formula)
            CheckFilterSql(f, text, valid);
        else
            CheckCondiFilterSql(f, text, valid);
    };
    // The check comes before any write to the item, so a refused text leaves both of its columns
    // as they were.
    if (!typed.empty() && !atom.Formula().CheckFormulaCaption(typed)) return false;
    atom.Formula().SetCaption(typed);
    item->FieldByColumnID(textColumn).SetAsString(typed);
    // Emptying the cell empties the SQL too; otherwise the old SQL would stay behind an empty
    // formula.
    item->FieldByColumnID(formula ? pj::gzfsFormulaSql : pj::gzfsConditionSql)
        .SetAsString(typed.empty() ? std::string() : atom.Formula().GetSqlStr());
    return true;
}

// Has the server judge a formula by placing it in the select list of a query, so it must be usable
// as a value there. An empty formula is valid and costs no request.
void TK8FrmGzXmList::CheckFilterSql(TFormulaBase&, const std::string& expression, bool& valid) {
    if (platform::Trim(expression).empty()) {
        valid = true;
        return;
    }
    // The expression becomes part of the statement's text, so it goes through this check before
    // the statement is put together.
    CheckNoSecondStatement(expression);
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzFmCheckJob>(pj::jm_GzFmCheck_Check);
    job.Data.GzLbID = GzLbID();
    // The formula as the value of a pay-off row's tax: prepared, never run.
    job.Data.SqlText = platform::Format(
        "select %s as Tax from gz_salarydetail p inner join Gz_emview e on E.Rwid=p.Employeeid where 1=0", {expression});
    request.Execute();
    valid = job.Data.Result;
}

// Works like CheckFilterSql, but puts the text behind "where 1=0 and", because a condition has to
// stand as a logical expression and not as a value.
void TK8FrmGzXmList::CheckCondiFilterSql(TFormulaBase&, const std::string& condition, bool& valid) {
    if (platform::Trim(condition).empty()) {
        valid = true;
        return;
    }
    CheckNoSecondStatement(condition);
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzFmCheckJob>(pj::jm_GzFmCheck_Check);
    job.Data.GzLbID = GzLbID();
    job.Data.SqlText = platform::Format(
        "select 1 from gz_salarydetail p inner join Gz_emview e on E.Rwid=p.Employeeid where 1=0 and %s", {condition});
    request.Execute();
    valid = job.Data.Result;
}

// Saves in a fixed order: duplicate captions, typed formulas, grid to items, then the request. The
// formulas must come before the copying, since the HasFormula mark is read from the item that
// TakeTypedFormula fills. Returns false, with the list still marked as modified, when a check
// fails.
bool TK8FrmGzXmList::SaveGzXmInfo() {
    for (int r = 1; r < GvXm.RowCount(); ++r) {
        const std::string& caption = GvXm.Cells(1, r);
        // Free slots show an empty caption, and several of them may exist, so empty ones are not
        // duplicates.
        if (caption.empty()) continue;
        for (int later = r + 1; later < GvXm.RowCount(); ++later)
            if (GvXm.Cells(1, later) == caption) {
                platform::K8MsgHint("有重复的字段，请检查！");
                return false;
            }
    }
    // A formula or condition typed into its cell is checked and translated as
    // the formula dialog does; a wrong one keeps the list unsaved.
    for (int r = 1; r < GvXm.RowCount(); ++r)
        for (int c : {2, 3})
            if (!TakeTypedFormula(c, r)) {
                GvXm.FocusCell(c, r);
                return false;
            }
    const int col = GvXm.Col(), row = GvXm.Row();
    std::vector<std::unique_ptr<platform::TQELBase>> ordered;
    for (int r = 1; r < GvXm.RowCount(); ++r) {
        platform::TK8CacheItem* item = ItemOfRow(r);
        if (!item) continue;
        const std::string caption = GvXm.Cells(1, r);
        // A free slot shows empty although its item has a stored caption, so an untouched slot
        // keeps that caption. An item in use whose caption was erased is stored with the empty one
        // and becomes unused below.
        item->FieldByColumnID(pj::gzfsFieldCaption).SetAsString(caption.empty() && !item->FieldByColumnID(pj::gzfsIsStart).AsBoolean()
                                                                    ? item->FieldByColumnID(pj::gzfsFieldCaption).AsString()
                                                                    : caption);
        item->FieldByColumnID(pj::gzfsDescription).SetAsString(GvXm.Cells(4, r));
        // Numbered from 0 by grid row, so row 1 gets 0; this is where moves made with MoveRow
        // reach the items.
        item->FieldByColumnID(pj::gzfsOrderNo).SetAsInteger(r - 1);
        // The caption decides whether an item is in use: typing one into a free slot starts it,
        // erasing it stops the item.
        item->FieldByColumnID(pj::gzfsIsStart).SetAsBoolean(!platform::Trim(caption).empty());
        item->FieldByColumnID(pj::gzfsHasFormula).SetAsBoolean(
            !platform::Trim(item->FieldByColumnID(pj::gzfsFormula).AsString()).empty());
    }
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzXmSetJob>(pj::jm_GzXmSet_Save);
    job.Data.GzLbID = GzLbID();
    // The job gets clones, since items_ keeps its own items and the grid still points at them.
    for (platform::TQELBase* item : *items_) job.Add(item->Clone());
    request.Execute();
    if (col >= 0 && row >= 0 && col < GvXm.ColCount() && row < GvXm.RowCount()) GvXm.FocusCell(col, row);
    // Reached only when the request did not throw; after a failure the changes still count as
    // unsaved.
    modified_ = false;
    editing_ = false;
    GvXm.Options &= ~platform::goEditing;
    RefreshGzLbInfo();
    return true;
}

// Turns an item into a free slot at the end of the list instead of removing it, so the number of
// items stays the same. The server is first asked whether the category has been paid, and one
// record in the answer is enough to refuse. The change itself reaches the server only with the
// next save.
void TK8FrmGzXmList::DeleteItem() {
    const int row = GvXm.Row();
    platform::TK8CacheItem* item = ItemOfRow(row);
    if (!item) return;
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzXmInfoMngJob>(pj::jm_GzXmInfo_HasPaid);
    job.Data.GzLbID = GzLbID();
    request.Execute();
    if (auto rs = job.RecordSet(); rs && !rs->Eof()) {
        platform::K8MsgHint("工资项目所在的工资类别已经发过工资，不允许删除！");
        return;
    }
    item->FieldByColumnID(pj::gzfsFieldCaption).SetAsString(kGzFreeSlot);
    item->FieldByColumnID(pj::gzfsIsStart).SetAsBoolean(false);
    // Moved to the last place so that the items after it close up; with five items, deleting the
    // second puts it at index 4.
    items_->Move(items_->IndexOf(item), items_->Count() - 1);
    DrawGrid();
    modified_ = true;
}

// Moves rows in the grid and leaves the order of items_ alone; the save turns the new row numbers
// into order numbers. A target of 0 would be the heading, so row 1 cannot go up, and the last row
// cannot go down.
void TK8FrmGzXmList::MoveRow(int offset) {
    const int row = GvXm.Row(), target = row + offset;
    if (row < 1 || target < 1 || target >= GvXm.RowCount()) return;
    GvXm.MoveRows(row, 1, target);
    GvXm.FocusCell(GvXm.Col(), target);
    modified_ = true;
}

// The defaults are set by the server, so the list is loaded again to show them, replacing what the
// grid held.
void TK8FrmGzXmList::DefaultItems() {
    platform::IQELRequest request(pj::GzServiceID);
    request.Add<pj::TGzXmSetJob>(pj::jm_GzXmSet_Default).Data.GzLbID = GzLbID();
    request.Execute();
    LoadItems();
}

void TK8FrmGzXmList::SyncLabels() {
    platform::IQELRequest request(pj::GzServiceID, 3);
    request.Add<pj::TGzUpdateLabelCaptionJob>(pj::jm_GzUpdateLabelCaption).Data.GzLbID = GzLbID();
    request.Execute();
}

// Writes a heading line with category and date, then one line for each item, free slots included,
// because the import matches lines to items by position. The texts come from the items, so a
// formula typed into a cell but not yet saved is not in the file.
void TK8FrmGzXmList::ExportFormulas(const std::string& file) {
    platform::TK8CacheItem* category = GetCurrGzLb();
    std::string text = GzFileField(category ? category->FieldByColumnID(pj::gzlbStdName).AsString() : std::string()) +
                       ";" + platform::DateToStr(GetK8Context().GetCurrLoginDate()) + "\r\n";
    for (platform::TQELBase* base : *items_) {
        auto& item = dynamic_cast<platform::TK8CacheItem&>(*base);
        TGzFormulaFields fields;
        for (size_t i = 0; i < fields.size(); ++i) fields[i] = item.FieldByColumnID(kGzFormulaColumns[i]).AsString();
        text += GzFormulaLine(fields) + "\r\n";
    }
    platform::WriteFileReplacing(file, platform::toGbk(text));
}

void TK8FrmGzXmList::ImportFormulas(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw platform::EQELException(kGzImportError);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Decoded from GBK before splitting, because the second byte of a GBK character can have the
    // value of an ASCII character.
    const std::vector<std::string> lines = GzSplitFormulaText(platform::fromGbk(buffer.str()));
    // The first line names the category (quoted as a formula's field is).
    const std::string fileCategory = lines.empty() ? std::string() : platform::Trim(GzSplitFormulaLine(lines[0])[0]);
    platform::TK8CacheItem* category = GetCurrGzLb();
    const std::string current = category ? category->FieldByColumnID(pj::gzlbStdName).AsString() : std::string();
    if (fileCategory != platform::Trim(current) && !platform::K8MsgAsk("工资类别不一致，您确定要导入吗？", false)) return;
    for (int i = 0; i < items_->Count(); ++i) {
        // A file with fewer lines than there are items stops the import with an error; extra lines
        // are ignored.
        if (size_t(i) + 1 >= lines.size()) throw platform::EQELException(kGzImportError);
        const TGzFormulaFields fields = GzSplitFormulaLine(lines[size_t(i) + 1]);
        auto& item = items_->ItemAs<platform::TK8CacheItem>(i);
        for (size_t f = 0; f < fields.size(); ++f) item.FieldByColumnID(kGzFormulaColumns[f]).SetAsString(fields[f]);
        // Fields 2 and 4 hold the SQL texts, which have no column in the grid. The description is
        // not part of the file, so column 4 stays as it is.
        GvXm.SetCells(1, i + 1, fields[0]);
        GvXm.SetCells(2, i + 1, fields[1]);
        GvXm.SetCells(3, i + 1, fields[3]);
    }
}

// The refresh goes out on every exit, whether or not something was saved.
void TK8FrmGzXmList::Exit() {
    if (modified_ && platform::K8MsgAsk("数据已经修改是否保存？", true)) SaveGzXmInfo();
    TGzRefreshGzXmAtom refresh;
    DoFilterObject(refresh, 0);
    unionFields_ = GetUnionFieldCollection();
    SetModalResult(platform::mrCancel);
    // The modal result ends a modal form; a form that is not modal, or none at all, goes through
    // CloseParentForm.
    if (!ParentForm() || !ParentForm()->IsModal()) CloseParentForm();
}

K8_REGISTER_FRAMES(TK8FrmGzXmList);

}  // namespace payroll_client
