/*
 * Builds the cash-flow statement for a chosen range, shows it in an editable grid and traces an
 * amount back to its sources. InitFrame creates selection_ and builder_, CustomizeFrame obtains
 * the selection and triggers the first build, and NewSelection repeats the build later. Grid row r
 * stands for data row r - 1 and grid column c for data column c - kFixedCols, a shift that edits
 * and analysis both depend on. filling_ marks writes made by the program so that they do not count
 * as edits. The analysis loads its lists on demand and keeps them until the selection changes.
 */
#include "K8_Frame_Report.h"

#include <filesystem>

#include "CommonFunc.h"
#include "K8_XJLLUI_Common.h"
#include "ReportSelect.h"
#include "k8_xjll_infofrom.h"
#include "platform/core/money.h"
#include "platform/core/currency.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/printjob.h"

namespace cashflow_client {

K8_REGISTER_FRAMES(TK8_Report_Frame);
K8_REGISTER_CLASSES(TK8ReportFilterAtom);

namespace {

constexpr int kFixedCols = 3;  // identifier, item name, line number

// Leaves the grid with its head and one blank row, which is the state AddAnalRow expects when its
// counter starts at 0.
void InitAnalGrid(platform::TK8GridView& grid, const char* const* heads, const int* widths, int count) {
    grid.ClearCells();
    grid.SetColCount(count);
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.ReadOnly = true;
    for (int c = 0; c < count; ++c) {
        grid.Columns(c).Width = widths[c];
        grid.SetCells(c, 0, heads[c]);
    }
}
// Taking N from both arrays makes the compiler reject a head table and a width table of different
// lengths.
template <size_t N>
void InitAnalGrid(platform::TK8GridView& grid, const std::array<const char*, N>& heads, const std::array<int, N>& widths) {
    InitAnalGrid(grid, heads.data(), widths.data(), int(N));
}

// Appends a data row (the grid keeps one empty row below its head when empty).
void AddAnalRow(platform::TK8GridView& grid, const std::vector<std::string>& cells, int& used) {
    // used is the last row written, 0 being the head. With 2 rows, the first call fills row 1
    // without growing; the second finds 1 + 1 >= 2, grows the grid to 3 rows and fills row 2.
    if (used + 1 >= grid.RowCount()) grid.SetRowCount(used + 2);
    ++used;
    for (size_t c = 0; c < cells.size(); ++c) grid.SetCells(int(c), used, cells[c]);
}

std::string PeriodText(int period) { return platform::Format("第%s期", {std::to_string(period)}); }

}  // namespace

TK8_Report_Frame::TK8_Report_Frame() {
    ActionMonthReport.OnExecute = [this](platform::TComponent&) { NewSelection(0); };
    ActionDateReport.OnExecute = [this](platform::TComponent&) { NewSelection(1); };
    ActionQueryReport.OnExecute = [this](platform::TComponent&) { NewSelection(2); };
    ActionSave.OnExecute = [this](platform::TComponent&) { SaveStatement(); };
    ActionSave.OnUpdate = [this](platform::TComponent&) {
        const TReportSelectRec& s = *selection_;
        // Saving is offered for a queried statement or a month statement of one period: periods 3
        // to 3 show the action, 3 to 5 hide it.
        ActionSave.SetVisible(s.SelectType == rstQuery || (s.SelectType == rstMonth && s.FromPeriod == s.ToPeriod));
    };
    ActionCalc.OnExecute = [this](platform::TComponent&) { Recalculate(); };
    ActionCalc.OnUpdate = [this](platform::TComponent&) {
        ActionCalc.SetEnabled(modified_);
        // While nothing has been edited the action is disabled and its hint tells the user what it
        // waits for.
        ActionCalc.SetHint(modified_ ? std::string() : CalcWaitsFor());
    };
    ActionSource.OnExecute = [this](platform::TComponent&) { SwitchSource(); };
    ActionReport.OnExecute = [this](platform::TComponent&) {
        std::vector<std::string> lines;
        builder_->DoCheck(lines);
        cashflow_client::ShowReportInfo("现金流量出表报告", lines);
    };
    ActionPrint.OnExecute = [this](platform::TComponent&) { PrintStatement(); };
    ExportToExcel.OnExecute = [this](platform::TComponent&) { ExportStatement(); };
    ActionExit.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    K8ReportGridView.OnSelectCell = [this](platform::TK8GridView&, int col, int row, bool&) { AfterSelectCell(col, row); };
    // A change of level sums again for the item and column remembered by the last AnalSrcPZItem
    // call.
    K8SumLevelCmbBox.OnChange = [this](platform::TComponent&) { AnalSrcPZItemSum(); };
    SaveDialog.Filter = "Excel文件|*.xlsx|CSV文件|*.csv|所有文件|*.*";
    SaveDialog.DefaultExt = ".xlsx";
}

TK8_Report_Frame::~TK8_Report_Frame() = default;

void TK8_Report_Frame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Report_Frame::ReportParamFilter);
}

void TK8_Report_Frame::ReportParamFilter(platform::TQELFilterEvent& e, TK8ReportFilterAtom& atom) {
    // Has to come after InitFrame, which creates selection_ and clears autoReport_, and before
    // CustomizeFrame, which skips the selection dialog when the flag is set.
    if (e.Mode != 6 || !atom.Report) return;
    autoReport_ = atom.Report->IsAutoReport;
    e.Handled = true;
    if (!autoReport_) return;
    const TReportSelectRec& from = *atom.Report->ReportSelectRec;
    TReportSelectRec& s = *selection_;
    s.SelectType = from.SelectType;
    // Months and dates use separate fields of the record, so just the group that fits the type is
    // copied; the voucher filters below apply to both.
    if (from.SelectType == rstMonth) {
        s.FromPeriod = from.FromPeriod;
        s.ToPeriod = from.ToPeriod;
        s.ConsiderSpecial = from.ConsiderSpecial;
    } else {
        s.FromDate = from.FromDate;
        s.ToDate = from.ToDate;
        s.ShowWeekendData = from.ShowWeekendData;
    }
    s.IncludeUnposted = from.IncludeUnposted;
    s.GroupWord = from.GroupWord;
    s.FromNum = from.FromNum;
    s.ToNum = from.ToNum;
}

void TK8_Report_Frame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    platform::TK8UIContext& ctx = GetK8Context();
    selection_ = std::make_unique<TReportSelectRec>();
    InitReportSelectInfo(ctx.GetCurrYear(), ctx.GetCurrPeriod(), *selection_);
    autoReport_ = false;
    builder_ = std::make_unique<TReportBuilder>();
    builder_->SetK8EnvObject(this, &ctx);
    levelLengths_.clear();
    // A level string such as "4|2|2" becomes the lengths 4, 2 and 2. Parts that are not numbers
    // are left out.
    for (const std::string& part : platform::SplitString(GetKMLevleString(), '|')) {
        int length = 0;
        if (platform::TryStrToInt(part, length)) levelLengths_.push_back(length);
    }
}

void TK8_Report_Frame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("现金流量表");
    // Cancelling the first selection closes the screen before the grids are set up, since there is
    // no statement to show.
    if (!autoReport_ && !CallReportSelect(this, 3, *selection_)) {
        CloseParentForm(true);
        return;
    }
    SetupGrids();
    AnalPageControl.SetActivePage(&SrcItemSheet);
    BuildDataInGrid();
    ShowReportInfo();
}

void TK8_Report_Frame::FinalFrame() {
    // The caches and the builder were given this frame as their environment, so they are released
    // before the base class finishes the frame.
    DropAnalysisCaches();
    builder_.reset();
    selection_.reset();
    levelLengths_.clear();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8_Report_Frame::SetupGrids() {
    K8ReportGridView.Options |= platform::goEditing;
    // From here on edits in the statement arrive at BeforeDataChange and AfterDataChange.
    K8ReportGridView.SetDataEvent(this);
    K8AnalSrcDataPnl.SetVisible(false);
    AnalSplitter.SetVisible(false);
    InitAnalGrid(K8SrcItemGridView, Rep_SrcItem_Heads, Rep_SrcItem_HeadWidths);
    InitAnalGrid(K8SumGridView, Rep_SrcSum_Heads, Rep_SrcSum_HeadWidths);
    InitAnalGrid(K8FmlListGridView, Rep_FmlItem_Heads, Rep_FmlItem_HeadWidths);
    K8SumLevelCmbBox.Clear();
    K8SumLevelCmbBox.Style = platform::csDropDownList;
    // Stops at the shorter of the two tables. Entry 0 stands for level 1, which AnalSrcPZItemSum
    // relies on when it adds 1 to the index.
    for (size_t level = 0; level < levelLengths_.size() && level < ChinaNumbers.size(); ++level)
        K8SumLevelCmbBox.AddItem(std::string("第") + ChinaNumbers[level] + "级");
    if (K8SumLevelCmbBox.Count() > 0) K8SumLevelCmbBox.SetItemIndex(0);
}

void TK8_Report_Frame::BuildDataInGrid() {
    builder_->BuildData(*selection_, this);
    FillDataInGrid();
    // Comes after the filling because it writes its lines into both the data and the cells already
    // in place.
    if (builder_->JudgeIsNewXJLLReport()) SetDataToRight();
}

void TK8_Report_Frame::FillDataInGrid() {
    const TReportDataList& rows = builder_->GetDatas();
    platform::TK8GridView& grid = K8ReportGridView;
    grid.BeginUpdate();
    // Keeps BeforeDataChange, AfterDataChange and AfterSelectCell quiet while the cells are
    // written; otherwise the filling itself would mark the statement as modified.
    filling_ = true;
    grid.ClearCells();
    grid.SetColCount(rows.GetColCount());
    // One row more than the data, for the fixed head.
    grid.SetRowCount(rows.GetCount() + 1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(kFixedCols);
    grid.Columns(0).Width = 0;
    grid.Columns(0).Visible = false;  // the item's identifier, for the program only
    grid.Columns(1).Width = 350;
    grid.Columns(2).Width = 60;
    grid.Columns(2).Alignment = platform::taCenter;
    for (int c = kFixedCols; c < grid.ColCount(); ++c) grid.Columns(c).Width = 100;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TReportData& row = rows.GetItems(i);
        const int r = i + 1;
        grid.SetCells(0, r, std::to_string(row.ID));
        // A minor item is indented by a tab in its stored text; shown as spaces.
        grid.SetCells(1, r, platform::StringReplace(row.ItemText, "\t", "    ", platform::rfReplaceAll));
        grid.SetCells(2, r, row.LineNo);
        for (int c = 0; c < row.GetDataCount(); ++c) {
            grid.SetCells(c + kFixedCols, r, row.GetDatas(c));
            // Title, heading and empty lines take no values.
            if (i == 0 || row.GetIsEmptyLine()) grid.Cell(c + kFixedCols, r).ReadOnly = true;
        }
        if (row.GetFontBold()) grid.SetCellFont(1, r, "", 0, true);
    }
    filling_ = false;
    grid.EndUpdate();
    // The cell exists just when there is a line below the title line and at least one data column.
    // Focusing waits until filling_ is cleared, because AfterSelectCell ignores selections before
    // that.
    if (grid.RowCount() > 2 && grid.ColCount() > kFixedCols) grid.FocusCell(kFixedCols, 2);
}

void TK8_Report_Frame::SetDataToRight() {
    TReportDataList& rows = builder_->GetDatas();
    const int n = builder_->GetDataCount();
    // Finds a line by its trimmed number, searching from the bottom, so the lowest match wins. -1
    // means the statement has no such line: as a source it counts as zero, as a target it is
    // skipped.
    const auto rowOf = [&rows](const char* line) {
        for (int i = rows.GetCount() - 1; i >= 0; --i)
            if (platform::Trim(rows.GetItems(i).LineNo) == line) return i;
        return -1;
    };
    const int r132 = rowOf("132"), r133 = rowOf("133");
    const auto value = [&rows](int row, int c) {
        return row < 0 ? platform::Currency() : platform::Currency::FromDouble(StrToFloatEx(rows.GetItems(row).GetDatas(c)));
    };
    const int r181 = rowOf("181"), r182 = rowOf("182"), r183 = rowOf("183"), r184 = rowOf("184");
    platform::Currency total132, total133;
    // The last column is left out of the loop because it takes the totals.
    for (int c = 0; c + 1 < n; ++c) {
        const platform::Currency v132 = value(r182, c) + value(r184, c);
        const platform::Currency v133 = value(r183, c) + value(r181, c);
        total132 = total132 + v132;
        total133 = total133 + v133;
        if (r132 >= 0) rows.GetItems(r132).SetDatas(c, v132.ToString());
        if (r133 >= 0) rows.GetItems(r133).SetDatas(c, v133.ToString());
    }
    if (n > 0) {
        if (r132 >= 0) rows.GetItems(r132).SetDatas(n - 1, total132.ToString());
        if (r133 >= 0) rows.GetItems(r133).SetDatas(n - 1, total133.ToString());
    }
    // The changed lines are written straight into the grid, with the flag set so that they are not
    // taken for user edits.
    filling_ = true;
    for (int r : {r132, r133})
        if (r >= 0)
            for (int c = 0; c < n; ++c) K8ReportGridView.SetCells(c + kFixedCols, r + 1, rows.GetItems(r).GetDatas(c));
    filling_ = false;
}

void TK8_Report_Frame::ShowReportInfo() {
    const TReportSelectRec& s = *selection_;
    std::string title = "现金流量表";
    std::string info;
    switch (s.SelectType) {
        case rstMonth:
            title = "月" + title;
            // Periods 1 to 3 read "第1至3期", while equal ends shorten to "第1期".
            info = "会计期：" + platform::Format("第%s期", {s.FromPeriod == s.ToPeriod
                                                                ? std::to_string(s.FromPeriod)
                                                                : std::to_string(s.FromPeriod) + "至" +
                                                                      std::to_string(s.ToPeriod)});
            break;
        case rstDate:
            title = "日" + title;
            info = "日期：" + platform::DateToStr(s.FromDate);
            if (s.ToDate != s.FromDate) info += "至" + platform::DateToStr(s.ToDate);
            break;
        case rstQuery: info = "会计期：" + PeriodText(s.SavePeriod); break;
        case rstAll: break;
    }
    K8ReportTitle.SetCaption(title);
    K8TimeInfoLabel.SetCaption(info);
}

void TK8_Report_Frame::NewSelection(int tabMode) {
    // A cancelled dialog leaves the shown statement and the analysis caches as they are.
    if (!CallReportSelect(this, tabMode, *selection_)) return;
    BuildDataInGrid();
    ShowReportInfo();
    DropAnalysisCaches();
}

// An empty cache is the signal to load: the two Force methods fetch the lists again for the
// selection then in force.
void TK8_Report_Frame::DropAnalysisCaches() {
    mainCache_.reset();
    minorCache_.reset();
    specialCache_.reset();
}

void TK8_Report_Frame::SaveStatement() {
    // The question appears just when a statement has been saved before; a refusal leaves without
    // writing.
    if (builder_->CheckExist()) {
        const int period = builder_->GetSavePeriod();
        // ChinaNumbers starts at index 0 for period 1. A period outside the table gives an empty
        // numeral instead of reading past its end.
        const char* numeral = period >= 1 && period <= int(ChinaNumbers.size()) ? ChinaNumbers[size_t(period - 1)] : "";
        if (!platform::K8MsgAsk(platform::Format("第%s期", {numeral}) + "报表数据曾经保存，是否覆盖？", false)) return;
    }
    if (!builder_->SaveReport()) platform::K8MsgHint("报表数据保存失败！");
}

// Why 计算 waits: it only totals values typed into the statement; the
// amounts themselves come from the vouchers analysed into cash-flow items.
std::string TK8_Report_Frame::CalcWaitsFor() const {
    // Looks for the first non-zero amount in lines that have an identifier. Finding one means that
    // the user merely has to edit something; finding none means that the vouchers still need
    // analysing, and the text says so.
    const TReportDataList& rows = builder_->GetDatas();
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TReportData& row = rows.GetItems(i);
        if (row.ID < 1) continue;
        for (int c = 0; c < row.GetDataCount(); ++c) {
            double value = 0;
            if (platform::TryStrToFloat(platform::Trim(row.GetDatas(c)), value) && value != 0)
                return "改动表中的金额后才能用它重算合计";
        }
    }
    return "表中还没有金额：读取的凭证要先分析出现金流量项目，请在“自动生成”中选择“开始”；"
           "改动表中的金额后再用“计算”重算合计";
}

void TK8_Report_Frame::Recalculate() {
    if (!modified_) return;
    TReportCalculator(*builder_).Calculate();
    // The calculator changes the builder's data, so the grid is filled anew from there. The
    // filling does not raise modified_ again, and clearing it afterwards disables the action.
    FillDataInGrid();
    modified_ = false;
}

void TK8_Report_Frame::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    if (filling_ || col < kFixedCols || row < 1) return;
    double value = 0;
    const std::string trimmed = platform::Trim(text);
    // Empty text is let through, as clearing an amount is a valid edit; other text must parse as a
    // number or the change is refused.
    if (!trimmed.empty() && !platform::TryStrToFloat(trimmed, value)) {
        platform::K8MsgHint("请输入有效的数值。");
        accept = false;
    }
}

void TK8_Report_Frame::AfterDataChange(platform::TK8GridView& sender, int col, int row) {
    if (filling_ || col < kFixedCols || row < 1) return;
    // Grid row 5 and column 4 address data row 4 and data column 1. The edit reaches the builder's
    // data at once, while the totals wait for Recalculate.
    TReportData& data = builder_->GetDatas().GetItems(row - 1);
    data.SetDatas(col - kFixedCols, platform::FloatToStr(StrToFloatEx(sender.Cells(col, row))));
    modified_ = true;
}

// ---- source analysis

void TK8_Report_Frame::SwitchSource() {
    const bool on = !ActionSource.Checked();
    ActionSource.SetChecked(on);
    ActionSource.SetCaption(on ? "屏蔽来源分析" : "来源分析");
    if (on) {
        // Switching on analyses the cell that already has the focus, so the user need not select
        // it again.
        AfterSelectCell(K8ReportGridView.Col(), K8ReportGridView.Row());
    } else {
        K8AnalSrcDataPnl.SetVisible(false);
        AnalSplitter.SetVisible(false);
    }
}

void TK8_Report_Frame::AfterSelectCell(int col, int row) {
    // Selections also occur during filling and while no builder exists; neither can be analysed.
    if (!ActionSource.Checked() || filling_ || !builder_) return;
    const TReportDataList& rows = builder_->GetDatas();
    // A cell qualifies when it lies on an existing data line with a positive identifier and in a
    // data column no further right than the builder permits. The range tests stand before
    // GetItems, which must not be called with a row outside the list.
    const bool analysable = row >= 1 && row - 1 < rows.GetCount() && col >= kFixedCols &&
                            rows.GetItems(row - 1).ID > 0 && col <= builder_->MaxColCanAnalSrcData() + kFixedCols;
    K8AnalSrcDataPnl.SetVisible(analysable);
    AnalSplitter.SetVisible(analysable);
    if (!analysable) return;
    const TReportData& data = rows.GetItems(row - 1);
    const int column = col - kFixedCols;
    // A main item is explained by voucher entries and their sums, another item by its fetch rules
    // and their wording, so the two pairs of tabs replace one another.
    const bool main = data.GetIsMainItem();
    SrcItemSheet.TabVisible = main;
    SumSheet.TabVisible = main;
    FmlSheet.TabVisible = !main;
    MemoSheet.TabVisible = !main;
    if (main) {
        AnalPageControl.SetActivePage(&SrcItemSheet);
        AnalSrcPZItem(data.ID, column);
        // Needs the preceding call, which stores the item and column that the summing reads.
        AnalSrcPZItemSum();
    } else {
        AnalPageControl.SetActivePage(&FmlSheet);
        AnalFmlList(data, column);
    }
}

// Translates a data column into the time it covers. For periods 3 to 5 with a total in the fourth
// column, column 0 is period 3, column 2 is period 5 and column 3 covers 3 to 5. A queried
// statement has the saved period in each column. For a date selection from the 10th to the 12th,
// column 1 is the 11th and the total column runs over the three days.
TK8_Report_Frame::TColumnRange TK8_Report_Frame::RangeOfColumn(int column) const {
    const TReportSelectRec& s = *selection_;
    TColumnRange range;
    const bool total = column + 1 == builder_->GetDataCount();
    if (s.SelectType == rstQuery) {
        range.FromPeriod = range.ToPeriod = s.SavePeriod;
    } else if (total) {
        range.FromPeriod = s.FromPeriod;
        range.ToPeriod = s.ToPeriod;
    } else {
        range.FromPeriod = range.ToPeriod = s.FromPeriod + column;
    }
    if (s.SelectType == rstDate) {
        if (s.FromDate == s.ToDate || !total) {
            range.FromDate = range.ToDate = platform::IncDay(platform::DateOf(s.FromDate), column);
        } else {
            range.FromDate = platform::DateOf(s.FromDate);
            range.ToDate = platform::DateOf(s.ToDate);
        }
    }
    return range;
}

bool TK8_Report_Frame::InRange(const TColumnRange& range, const TBaseCashPZ& voucher) const {
    if (selection_->SelectType == rstDate) {
        // The time of day is cut off first, so a voucher entered late on the last day still falls
        // inside; both ends are inclusive.
        const platform::TDateTime day = platform::DateOf(voucher.GetDate());
        return day >= range.FromDate && day <= range.ToDate;
    }
    return voucher.GetPeriod() >= range.FromPeriod && voucher.GetPeriod() <= range.ToPeriod;
}

void TK8_Report_Frame::ForceMainPartDataForAnal() {
    // Loads the vouchers of the entire selection once; SourceItems then narrows them to a column,
    // so moving between cells needs no further loading.
    if (mainCache_) return;
    const TReportSelectRec& s = *selection_;
    auto list = std::make_unique<TMainTabPZs>();
    list->SetK8EnvObject(this, &GetK8Context());
    // A group word limits the loading to that group and its number range; without one the numbers
    // are not used.
    const bool byGroup = !s.GroupWord.empty();
    if (s.SelectType == rstDate) {
        if (byGroup) list->LoadPZListOnDateFltrByGroup(s.FromDate, s.ToDate, s.GroupWord, s.FromNum, s.ToNum);
        else list->LoadPZListOnDate(s.FromDate, s.ToDate);
    } else {
        const int from = s.SelectType == rstQuery ? s.SavePeriod : s.FromPeriod;
        const int to = s.SelectType == rstQuery ? s.SavePeriod : s.ToPeriod;
        if (byGroup) list->LoadPZListFltrByGroup(from, to, s.GroupWord, s.FromNum, s.ToNum);
        else list->LoadPZList(from, to);
    }
    // Stored last: if loading throws, the cache stays empty and the next analysis tries again.
    mainCache_ = std::move(list);
}

void TK8_Report_Frame::ForceMinorPartDataForAnal() {
    if (minorCache_) return;
    const TReportSelectRec& s = *selection_;
    auto rules = std::make_unique<TMinorItem2KMsAll>();
    rules->SetK8EnvObject(this, &GetK8Context());
    rules->Load();
    // Special vouchers are loaded by period, so a date selection has none and specialCache_ stays
    // null, which AnalFmlList checks.
    if (s.SelectType != rstDate) {
        auto special = std::make_unique<TSpecialPZs>();
        special->SetK8EnvObject(this, &GetK8Context());
        const int from = s.SelectType == rstQuery ? s.SavePeriod : s.FromPeriod;
        const int to = s.SelectType == rstQuery ? s.SavePeriod : s.ToPeriod;
        if (!s.GroupWord.empty()) special->LoadPZListFltrByGroup(from, to, s.GroupWord, s.FromNum, s.ToNum);
        else special->LoadPZList(from, to);
        specialCache_ = std::move(special);
    }
    // This pointer marks both lists as loaded, so it is set after the special vouchers are in
    // place.
    minorCache_ = std::move(rules);
}

// Collects the entries assigned to the item within the column's range. The pointers belong to
// mainCache_ and become invalid when DropAnalysisCaches runs, so callers use them at once and do
// not keep them.
std::vector<TMainTabPZItem*> TK8_Report_Frame::SourceItems(int itemID, int column) {
    ForceMainPartDataForAnal();
    const TColumnRange range = RangeOfColumn(column);
    std::vector<TMainTabPZItem*> items;
    for (int v = 0; v < mainCache_->GetCount(); ++v) {
        TMainTabPZ& voucher = mainCache_->GetItem(v);
        if (!InRange(range, voucher)) continue;
        for (int i = 0; i < voucher.GetCount(); ++i)
            if (voucher.GetItem(i).XJXMID == itemID) items.push_back(&voucher.GetItem(i));
    }
    return items;
}

void TK8_Report_Frame::AnalSrcPZItem(int itemID, int column) {
    analItem_ = itemID;
    analColumn_ = column;
    InitAnalGrid(K8SrcItemGridView, Rep_SrcItem_Heads, Rep_SrcItem_HeadWidths);
    int used = 0;
    for (TMainTabPZItem* item : SourceItems(itemID, column)) {
        const TBaseCashPZ& voucher = *item->Owner;
        const std::string account = item->Rec.KMCode + item->Rec.KMName;
        // The entry's own account goes on its own side and cash on the other: a debit entry shows
        // the account in cell 4 and "现金" in cell 5, a credit entry the reverse.
        const bool debit = item->GetItemOrient() == pdDebit;
        AddAnalRow(K8SrcItemGridView,
                   {std::to_string(voucher.GetPeriod()), platform::DateToStr(voucher.GetDate()), voucher.GetGroupNumber(),
                    item->Rec.Digest, debit ? account : "现金", debit ? "现金" : account,
                    FloatToStrEx(item->GetMoneyNum()), FloatToStrEx(item->AnalPrice)},
                   used);
    }
    for (int c : {1, 2}) K8SrcItemGridView.Columns(c).Alignment = platform::taCenter;
    for (int c : {6, 7}) K8SrcItemGridView.Columns(c).Alignment = platform::taRightJustify;
}

void TK8_Report_Frame::AnalSrcPZItemSum() {
    if (!analItem_ || !builder_) return;
    const int level = std::max(K8SumLevelCmbBox.ItemIndex(), 0) + 1;
    size_t prefix = 0;
    // Adds up the lengths down to the chosen level. With lengths 4, 2 and 2, level 2 gives a
    // prefix of 6, so account 11220103 is counted under 112201. A code shorter than the prefix is
    // kept whole.
    for (int l = 0; l < level && l < int(levelLengths_.size()); ++l) prefix += size_t(levelLengths_[size_t(l)]);
    struct TGroup {
        std::string Code;
        double Debit = 0, Credit = 0;
    };
    // Groups appear in the order in which their codes are first met.
    std::vector<TGroup> groups;
    for (TMainTabPZItem* item : SourceItems(analItem_, analColumn_)) {
        const std::string code = item->Rec.KMCode.substr(0, prefix);
        auto at = std::find_if(groups.begin(), groups.end(), [&code](const TGroup& g) { return g.Code == code; });
        // Inserting can move the vector's storage, so the iterator is taken from the result and
        // the reference to the side is formed after that.
        if (at == groups.end()) at = groups.insert(groups.end(), TGroup{code});
        double& side = item->GetItemOrient() == pdDebit ? at->Debit : at->Credit;
        side = platform::SumMoney({side, item->AnalPrice}).ToDouble();
    }
    InitAnalGrid(K8SumGridView, Rep_SrcSum_Heads, Rep_SrcSum_HeadWidths);
    // The accounts are fetched once, ahead of the loop, and serve the name lookup of each group; a
    // code that is not among them is shown as an unknown account.
    platform::TBaseDataGetGivenDataFilterAtom accounts(platform::tbl_Account);
    DoFilterObject(accounts, 1);
    int used = 0;
    for (const TGroup& g : groups) {
        std::string name = "(未知科目)";
        for (platform::TK8CacheItem* row : accounts.Rows())
            if (row->FieldByName("StdCode").AsString() == g.Code) {
                name = row->FieldByName("StdName").AsString();
                break;
            }
        AddAnalRow(K8SumGridView,
                   {g.Code, name, FloatToStrEx(g.Debit), FloatToStrEx(g.Credit), FloatToStrEx(g.Debit + g.Credit)}, used);
    }
}

// Explains one item as the sum of its fetch rules plus, if the selection asks for it, the special
// vouchers. The first loop obtains the total for the heading line; the rules and special entries
// are then listed one by one in the grid and in the worded description alike.
void TK8_Report_Frame::AnalFmlList(const TReportData& row, int column) {
    ForceMinorPartDataForAnal();
    const TReportSelectRec& s = *selection_;
    const TColumnRange range = RangeOfColumn(column);
    TMinorItem2KMs* rules = minorCache_->ItemByXMID(row.ID);
    platform::Currency sum, special;
    std::vector<TSpecialPZItem*> specials;
    for (int p = range.FromPeriod; p <= range.ToPeriod; ++p) {
        if (rules) {
            // CalcOneXMResult receives just the period, so the choice about unposted vouchers is
            // set on the list beforehand.
            rules->IncludeUnposted = s.IncludeUnposted;
            sum += platform::MoneyOf(rules->CalcOneXMResult(p));
        }
        // The same vector is passed for each period in the range, and its entries are listed after
        // the rules.
        if (s.ConsiderSpecial && specialCache_)
            special += platform::MoneyOf(specialCache_->MoneyNumOfItem(row.ID, p, &specials));
    }
    const double total = (sum + special).ToDouble();
    // Puts the amount in brackets behind its text. The text's length in bytes is handed over along
    // with the width of 80, so that the padding can take it into account.
    const auto line = [](const std::string& head, double amount) {
        const std::string part = "（" + FloatToStrEx(amount) + "）";
        return head + SuffixStrFixedWidth(part, int(head.size()), 80) + "\n";
    };
    std::string description = line(platform::Trim(row.ItemText) + "＝", total);
    InitAnalGrid(K8FmlListGridView, Rep_FmlItem_Heads, Rep_FmlItem_HeadWidths);
    int used = 0;
    if (rules)
        for (int i = 0; i < rules->GetCount(); ++i) {
            TMinorItem2KM& rule = rules->GetItem(i);
            platform::Currency ruleSum;
            // A rule is valued period by period over the column's range, so a total column for
            // periods 3 to 5 adds three results.
            for (int p = range.FromPeriod; p <= range.ToPeriod; ++p)
                ruleSum += platform::MoneyOf(rule.CalcMoneyNum(p, s.IncludeUnposted, true));
            const double amount = ruleSum.ToDouble();
            const char* direction = MinorItemGainDireName[size_t(rule.GetNumDire())];
            const char* type = MinorItemGainTypeName[size_t(rule.GetGainType())];
            AddAnalRow(K8FmlListGridView, {rule.StdCode, rule.StdName, direction, type, FloatToStrEx(amount)}, used);
            description += line(std::string(direction) + rule.StdName + "的" + type, amount);
        }
    for (TSpecialPZItem* item : specials) {
        // A credit entry is worded with a minus and others with a plus; the amount itself is shown
        // as stored in InfectPrice.
        const char* direction = item->GetItemOrient() == pdCredit ? "－" : "＋";
        AddAnalRow(K8FmlListGridView,
                   {item->Rec.KMCode, item->Rec.KMName, direction, "特殊凭证余额", FloatToStrEx(item->InfectPrice)}, used);
        description += line(std::string(direction) + item->Rec.KMName + "的特殊凭证余额", item->InfectPrice);
    }
    for (int c : {2, 3}) K8FmlListGridView.Columns(c).Alignment = platform::taCenter;
    K8FmlListGridView.Columns(4).Alignment = platform::taRightJustify;
    K8Memo.SetText(description);
}

// ---- print and export

void TK8_Report_Frame::PrintStatement() {
    // Prints from a sheet made out of the grid, so edited amounts appear as they stand on screen.
    auto printer = std::make_unique<platform::TK8QAlysPrinter>(platform::GridToSheet(K8ReportGridView));
    platform::TK8UIContext& ctx = GetK8Context();
    // The handler is attached before the preview is opened below; it takes the title and the
    // period text from the labels on screen.
    printer->OnPreparePrint = [this, &ctx](platform::TK8QAlysPrinter& p) {
        p.FixedCols = 1;
        p.SetOption(1, true);
        p.AddAppendString(K8ReportTitle.Caption(), 1, 16, true);
        p.AddAppendString("{#页码:第n页/共m页}", 10);
        p.AddAppendString("打印日期：{#日期:yyyy年mm月dd日}", 8);
        p.AddAppendString(platform::Format("打印人：%s", {ctx.GetCurrUser()}), 6);
        p.AddAppendString(platform::Format("单位：%s", {ctx.GetOrgName()}), 3);
        p.AddAppendString(K8TimeInfoLabel.Caption(), 5);
    };
    printer->GridPrintView();
}

void TK8_Report_Frame::ExportStatement() {
    if (!SaveDialog.Execute() || platform::Trim(SaveDialog.FileName).empty()) return;
    const std::string& name = SaveDialog.FileName;
    std::error_code ec;
    // With an error code supplied, a failed check does not throw but counts as not existing, and
    // the export goes ahead without a question.
    if (std::filesystem::exists(name, ec) && !platform::K8MsgAsk("文件" + name + "已经存在，是否要替换？", false)) return;
    // As shown: item name, line number and the data columns under the
    // statement's title row; line numbers and amounts as numbers.
    std::map<int, std::string> numbers{{2, ""}};
    // Maps grid columns to number formats: with five columns the keys are 2, 3 and 4, and 1234.5
    // in column 3 is shown as 1,234.50.
    for (int c = kFixedCols; c < K8ReportGridView.ColCount(); ++c) numbers[c] = "#,##0.00";
    ExportGridToXls(K8ReportGridView, name, 1, numbers);
}

}  // namespace cashflow_client
