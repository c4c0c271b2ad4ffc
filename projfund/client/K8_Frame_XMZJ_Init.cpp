/*
 * Shows a project tree in a grid, takes typed amounts on leaf rows and hands them to the client
 * utility for saving. InitFrame creates the printer and the utility, lays out the grid and loads
 * it. The utility then reports projects one by one through OnVisitProject, which gives each a row.
 * The title cells carry the column labels and column 0 carries the project pointers, so later
 * methods work out from the grid itself what a cell means. The filling_ flag tells the frame's own
 * cell writes from the user's typing.
 */
#include "K8_Frame_XMZJ_Init.h"

#include <filesystem>

#include "K8_Const_XMZJ.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8XMZJInitFrame);

namespace {

using projfund_jobs::TK8XMZJInitPjt;

constexpr char kInitCaption[] = "项目资金初始";
constexpr int kColCount = 9;
constexpr int kTitleRow = 1;
// Row 0 stays in the grid but is hidden, and row 1 holds the titles, so the project with index 0
// lands in row 2.
constexpr int kFirstDataRow = 2;
// The bank-roll column the grid never takes a typed value into.
constexpr int16_t kLockedColumnID = 41;
constexpr platform::TColor kLeafColor = 0xFFFFFF;
// Alignment values the grid is given: the title row's, the amounts'.
constexpr int8_t kTitleAlignment = 3;
constexpr int8_t kAmountAlignment = 2;

bool IsAmount(platform::TQELDataType type) { return type == platform::dtFloat || type == platform::dtCurrency; }

// The text can carry thousands separators, which is why SetCellObjValue strips commas before it
// parses a cell.
std::string AmountText(double value) { return platform::Format("%.2n", {value}); }

}  // namespace

TK8XMZJInitFrame::TK8XMZJInitFrame() {
    SaveAction.OnExecute = [this](platform::TComponent&) { Save(); };
    RefreshAction.OnExecute = [this](platform::TComponent&) { Refresh(); };
    // The printer exists only between InitFrame and FinalFrame, so both print actions test for it.
    PreviewAction.OnExecute = [this](platform::TComponent&) {
        if (printer_) printer_->GridPrintView();
    };
    PrintAction.OnExecute = [this](platform::TComponent&) {
        if (printer_) printer_->GridPrintNoSetUp();
    };
    ExportAction.OnExecute = [this](platform::TComponent&) { Export(); };
    CloseAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    Grid.OnSetEditText = [this](platform::TK8GridView&, int col, int row, const std::string& text) {
        SetCellObjValue(col, row, text);
    };
    // The event's own cell arguments are ignored; the cell the grid reports as current is the one
    // that gets its text rewritten.
    Grid.OnSelectCell = [this](platform::TK8GridView& g, int, int, bool&) { GridViewMoveNext(g.Col(), g.Row()); };
}

TK8XMZJInitFrame::~TK8XMZJInitFrame() = default;

uint32_t TK8XMZJInitFrame::GetDefaultSvcID() const { return projfund_jobs::XMZJServiceID; }

// The order matters: the visit callback must be set before LoadData, and SetGridStyles must have
// put the labels into the title row, because filling a row looks them up there.
void TK8XMZJInitFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption(kInitCaption);
    printer_ = std::make_unique<platform::TK8QAlysPrinter>();
    // The sheet is built from the grid each time a print is prepared, so it shows the values as
    // they stand then.
    printer_->OnPreparePrint = [this](platform::TK8QAlysPrinter& p) {
        p.SetSheet(platform::GridToSheet(Grid, true));
        PreparePrint(p);
    };
    util_ = std::make_unique<TK8XMZJInitUtil>(this);
    util_->OnVisitProject = [this](TK8XMZJInitPjt& project, int index) { OnVisitProject(project, index); };
    SetGridStyles();
    LoadData();
}

void TK8XMZJInitFrame::FinalFrame() {
    util_.reset();
    printer_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8XMZJInitFrame::SetGridStyles() {
    auto& ctx = GetK8Context();
    const auto* project = ctx.TableLabelOfID(projfund_jobs::tbl_JC_Project);
    const auto* bankRoll = ctx.TableLabelOfID(projfund_jobs::tbl_JJ_BankRoll);
    // Without both table labels no column can be titled or filled, so the frame refuses to open.
    if (!project || !bankRoll) throw platform::EQELException("请加载项目资金服务");
    const auto amounts = projfund_jobs::BankRollAmountColumns(*bankRoll);
    // Entry 0 stays null because column 0 has no title; it only holds the project pointers.
    const platform::TQELDBColumnLabel* titles[kColCount] = {nullptr};
    titles[1] = project->FindColumnLabelByName("StdCode");
    titles[2] = project->FindColumnLabelByName("StdName");
    // The amounts follow code and name: amount 0 goes to column 3 and amount 5 to column 8, the
    // last one that kColCount of 9 allows.
    for (int i = 0; i < projfund_jobs::XMZJInitAmountCount; ++i) titles[3 + i] = &bankRoll->Columns(amounts[i]);

    Grid.SetColCount(kColCount);
    Grid.SetRowCount(kFirstDataRow + 1);
    Grid.SetFixedCols(1);
    Grid.SetFixedRows(kFirstDataRow);
    Grid.SetRowVisible(0, false);
    Grid.SetRowHeight(kTitleRow, Grid.RowHeight(0) * 2);
    Grid.Options |= platform::goEditing;
    for (int c = 1; c < kColCount; ++c) {
        auto& cell = Grid.Cell(c, kTitleRow);
        cell.ReadOnly = true;
        cell.Alignment = kTitleAlignment;
        if (!titles[c]) continue;
        Grid.SetCells(c, kTitleRow, titles[c]->Caption());
        // The stored type must stay exactly a pointer to a const column label, since ColumnLabel
        // casts back to that type and would otherwise get null.
        cell.Object = titles[c];
    }
    // These are the amounts with index 3 and 4. They are hidden, not left out, so they are still
    // filled and recalculated like the others.
    Grid.Columns(6).Visible = false;
    Grid.Columns(7).Visible = false;
    Grid.FocusCell(1, kFirstDataRow);
}

// filling_ is set around the load so that the cells written by OnVisitProject are not taken for
// typed amounts.
void TK8XMZJInitFrame::LoadData() {
    filling_ = true;
    loaded_ = util_->ReGetDBDatas();
    filling_ = false;
    SaveAction.SetEnabled(loaded_);
    // A failed load leaves only the titles: say why, and keep the save from
    // writing the empty tree over the stored balances.
    if (!loaded_) platform::K8MsgWarnEx(util_->LastError());
}

const platform::TQELDBColumnLabel* TK8XMZJInitFrame::ColumnLabel(int col) const {
    if (col <= 0 || col >= Grid.ColCount()) return nullptr;
    // The pointer form of any_cast gives null for an empty cell or another type instead of
    // throwing.
    const auto* label = std::any_cast<const platform::TQELDBColumnLabel*>(&Grid.Cell(col, kTitleRow).Object);
    return label ? *label : nullptr;
}

// Title rows, rows past the end and rows without a project all give null, and callers rely on that
// to skip them.
TK8XMZJInitPjt* TK8XMZJInitFrame::RowProject(int row) const {
    if (row < kFirstDataRow || row >= Grid.RowCount()) return nullptr;
    const auto* project = std::any_cast<TK8XMZJInitPjt*>(&Grid.Cell(0, row).Object);
    return project ? *project : nullptr;
}

std::string TK8XMZJInitFrame::CellText(const TK8XMZJInitPjt& project, const platform::TQELDBColumnLabel& label) const {
    // The field accessors are called on a non-const project, hence the cast; the method itself
    // only reads.
    auto& row = const_cast<TK8XMZJInitPjt&>(project);
    // The label's owning table decides where the value comes from: the project's bank-roll record
    // or the project row itself.
    const bool bank = label.Owner().TableID() == projfund_jobs::tbl_JJ_BankRoll;
    auto field = bank ? row.BankRoll().FieldByColumnID(label.ColumnID()) : row.FieldByColumnID(label.ColumnID());
    if (IsAmount(label.DataType())) return AmountText(field.AsFloat());
    return field.AsString();
}

void TK8XMZJInitFrame::OnVisitProject(TK8XMZJInitPjt& project, int index) {
    const int row = index + kFirstDataRow;
    // The grid starts with one data row and grows on demand: index 1 needs row 3, so the count
    // goes from 3 to 4.
    if (row >= Grid.RowCount()) Grid.SetRowCount(row + 1);
    Grid.Cell(0, row).Object = &project;
    FillRowValues(row);
    SetGridRowProps(row);
}

void TK8XMZJInitFrame::FillRowValues(int row) {
    TK8XMZJInitPjt* project = RowProject(row);
    if (!project) return;
    // The old flag is put back rather than cleared, because this runs both inside a load, where it
    // must stay set, and after a single edit.
    const bool wasFilling = filling_;
    filling_ = true;
    for (int c = 1; c < kColCount; ++c)
        if (const auto* label = ColumnLabel(c)) Grid.SetCells(c, row, CellText(*project, *label));
    filling_ = wasFilling;
}

void TK8XMZJInitFrame::SetGridRowProps(int row) {
    TK8XMZJInitPjt* project = RowProject(row);
    if (!project) return;
    // Only projects without children take input. Rows with children are locked and take the
    // background colour of the grid's parent, or of the frame if there is none.
    const bool leaf = project->Count() == 0;
    for (int c = 1; c < kColCount; ++c) {
        auto& cell = Grid.Cell(c, row);
        cell.Color = leaf ? kLeafColor : (Grid.Parent() ? Grid.Parent()->Color : Color);
        cell.ReadOnly = !leaf;
        const auto* label = ColumnLabel(c);
        if (!label) continue;
        // This can only add a lock; it never reopens a cell of a row with children.
        if (label->DataType() == platform::dtString || label->ColumnID() == kLockedColumnID) cell.ReadOnly = true;
        if (label->DataType() == platform::dtFloat || label->DataType() == platform::dtCurrency)
            cell.Alignment = kAmountAlignment;
    }
}

// Stores a typed amount in the project's bank-roll record. Text that is empty or not a number
// counts as 0. For example, "1,234.567" becomes "1234.567" and is stored as 1234.57.
void TK8XMZJInitFrame::SetCellObjValue(int col, int row, const std::string& text) {
    if (filling_) return;
    TK8XMZJInitPjt* project = RowProject(row);
    const auto* label = ColumnLabel(col);
    if (!project || !label || label->Owner().TableID() != projfund_jobs::tbl_JJ_BankRoll) return;
    if (!IsAmount(label->DataType())) return;
    const std::string plain = platform::StringReplace(platform::Trim(text), ",", "", platform::rfReplaceAll);
    double value = platform::StrToFloatDef(plain, 0);
    const int decimals = 2;
    // Going through text rounds the value to the two decimals that are shown, so totals add up
    // from what the user sees.
    value = platform::StrToFloatDef(platform::Format("%." + std::to_string(decimals) + "f", {value}), 0);
    project->BankRoll().FieldByColumnID(label->ColumnID()).SetAsFloat(value);
    ChangeValuesToPrnt(*project);
}

int TK8XMZJInitFrame::RowOfProject(const TK8XMZJInitPjt& project) const {
    for (int r = kFirstDataRow; r < Grid.RowCount(); ++r)
        if (RowProject(r) == &project) return r;
    return -1;
}

void TK8XMZJInitFrame::ChangeValuesToPrnt(TK8XMZJInitPjt& project) {
    // The utility must work through the change first, because the rows below are refilled from the
    // projects' values.
    util_->ProjectValueChanged(project);
    // Walks from the edited project up to its root; a project without a grid row is passed over.
    for (TK8XMZJInitPjt* p = &project; p; p = p->ParentProject()) {
        const int row = RowOfProject(*p);
        if (row >= 0) FillRowValues(row);
    }
}

void TK8XMZJInitFrame::GridViewMoveNext(int col, int row) {
    TK8XMZJInitPjt* project = RowProject(row);
    const auto* label = ColumnLabel(col);
    if (!project || !label) return;
    const bool wasFilling = filling_;
    filling_ = true;
    // Puts the stored value back in its display format, replacing whatever form the user typed it
    // in.
    Grid.SetCells(col, row, CellText(*project, *label));
    filling_ = wasFilling;
}

void TK8XMZJInitFrame::Refresh() {
    // Dropping the data rows first keeps rows of the previous load from staying behind when the
    // new tree is shorter.
    Grid.SetRowCount(kFirstDataRow);
    LoadData();
}

void TK8XMZJInitFrame::Save() {
    // Save is public and can be called without the disabled action, so the failed load is checked
    // here too.
    if (!loaded_) throw platform::EQELException(util_->LastError());
    util_->SaveDatasToDB();
}

void TK8XMZJInitFrame::PreparePrint(platform::TK8QAlysPrinter& printer) {
    printer.AddAppendString(kInitCaption, 1, 30).Style = 5;
    printer.AddAppendString("{#页码:第n页/共m页}", 10).Name = "PrintPageNumber";
    printer.AddAppendString("打印日期：{#日期:yyyy年mm月dd日}", 8).Name = "PrintDate";
    printer.AddAppendString("打印人：" + GetK8Context().GetCurrUser(), 6);
}

void TK8XMZJInitFrame::Export() {
    platform::TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = platform::ofPathMustExist;
    // Cancelling the dialog ends the export before a file is written.
    if (!dialog.Execute()) return;
    platform::SaveGridToXls(Grid, dialog.FileName);
}

}  // namespace projfund_client
