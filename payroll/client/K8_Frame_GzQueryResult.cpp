/*
 * Runs a payroll query and shows its result in a grid, with filtering by department, saved
 * schemes, sorting, export and printing around it. InitFrame creates the query that a derived
 * frame defines and connects it to the frame, the context and the grid; CustomizeFrame then loads
 * the settings and the data, so it has to come second. The setting dialogs work on the query's own
 * collections or on a copied atom and refresh after OK. Export and print take their content from
 * the grid, not from the query.
 */
#include "K8_Frame_GzQueryResult.h"

#include <algorithm>
#include <any>
#include <filesystem>
#include <vector>

#include "K8_Util_GzCommFunc.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/cwprinter.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/workbook.h"
#include "platform/core/text.h"
#include "platform/screens/gridview.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

namespace {

// The number format a payroll column shows its numbers in ("" for texts).
std::string GzExportFormat(platform::TK8GridView& grid, int col) {
    if (col == 1) return "0";  // 行号
    // The heading cell of a column carries its field item. A column without one is treated as
    // text.
    const auto* field = std::any_cast<TSelFieldItem*>(&grid.CellObject(col, GzHeadRow));
    if (!field || !*field) return "";
    switch ((*field)->Data.DataType) {
    // Types 4 and 5 are shown as whole numbers, 7 and 8 with thousands separators and two
    // decimals. All the others stay text.
    case 4:
    case 5: return "0";
    case 7:
    case 8: return "#,##0.00";
    default: return "";
    }
}

// The grid as the screen shows it: its visible rows and columns from the
// left, numbers of the number columns as numbers in their column's format.
platform::TSheetData GzGridToSheet(platform::TK8GridView& grid) {
    platform::TSheetData sheet;
    std::vector<int> cols;
    for (int col = 0; col < grid.ColCount(); ++col)
        if (grid.Columns(col).Visible) cols.push_back(col);
    // ColFormats runs parallel to cols, so index i means the same output column in both, whatever
    // hidden columns lie between.
    for (int col : cols) sheet.ColFormats.push_back(GzExportFormat(grid, col));
    int outRow = 0;
    for (int row = 0; row < grid.RowCount(); ++row) {
        // Hidden rows are left out and don't advance outRow, so no gaps arise: visible grid rows
        // 0, 1 and 3 become sheet rows 0, 1 and 2.
        if (!grid.RowVisible(row)) continue;
        for (size_t i = 0; i < cols.size(); ++i) {
            const std::string text = grid.Cells(cols[i], row);
            double number = 0;
            // Only data rows of number columns are converted. The separators go first, so 1,234.50
            // is read as 1234.5, and the column format puts them back on display. Text that can't
            // be read as a number, such as an empty cell, is kept as text.
            if (row >= GzFirstDataRow && !sheet.ColFormats[i].empty() &&
                platform::TryStrToFloat(platform::StringReplace(text, ",", "", platform::rfReplaceAll), number))
                sheet.SetNumber(int(i), outRow, number);
            else
                sheet.SetText(int(i), outRow, text);
        }
        ++outRow;
    }
    return sheet;
}

}  // namespace

TK8FrmQueryResult::TK8FrmQueryResult() {
    SetAlign(platform::alClient);
    PnlTop.SetAlign(platform::alTop);
    PnlLeft.SetAlign(platform::alLeft);
    GvResult.SetAlign(platform::alClient);
    Act_Exit.SetShortCut("Ctrl+Q");
    Act_Default.SetShortCut("Ctrl+Shift+R");
    Act_ClearFa.SetShortCut("Ctrl+Shift+C");
    Act_Exit.OnExecute = [this](TComponent&) { CloseParentForm(); };
    Act_Sort.OnExecute = [this](TComponent&) { SortSet(); };
    Act_Print.OnExecute = [this](TComponent&) { PrintGrid(false); };
    Act_Preview.OnExecute = [this](TComponent&) { PrintGrid(true); };
    Act_Export.OnExecute = [this](TComponent&) { ExportGrid(); };
    Act_Default.OnExecute = [this](TComponent&) { RestoreDefaultSet(); };
    Act_Set.OnExecute = [this](TComponent&) { SelCondiSet(); };
    Act_SaveFa.OnExecute = [this](TComponent&) { SaveFa(); };
    BtnSaveFa.OnClick = [this](TComponent&) { SaveFa(); };
    Act_ColumnSel.OnExecute = [this](TComponent&) { ColumnSel(); };
    Act_FaSel.OnExecute = [this](TComponent&) { QueryFaSel(); };
    Act_View.OnExecute = [this](TComponent&) { ViewSet(); };
    // The display settings concern aggregate rows, so the action is enabled only while the query
    // has them.
    Act_View.OnUpdate = [this](TComponent&) { Act_View.SetEnabled(query_ && query_->DefineIsHasAggRow()); };
    Act_Freeze.OnExecute = [this](TComponent&) { FreezeAtCurrentCell(); };
    Act_RowHeightFit.OnExecute = [this](TComponent&) { ToggleRowHeightFit(); };
    Act_FontFit.OnExecute = [this](TComponent&) { ToggleFontFit(); };
    Act_ClearFa.OnExecute = [this](TComponent&) { ClearQueryFa(); };
}

TK8FrmQueryResult::~TK8FrmQueryResult() = default;

std::unique_ptr<TGzQueryBase> TK8FrmQueryResult::DefineQueryClass() {
    // A derived frame must supply its query class; InitFrame calls this method and fails here if
    // it doesn't.
    throw platform::EQELException("请定义查询类 (K8_Frame_GzQueryResult)");
}

int32_t TK8FrmQueryResult::CurrGzLbID() const {
    // 0 stands for no current category.
    return currGzLb_ ? currGzLb_->FieldByColumnID(pj::gzlbRwID).AsInteger() : 0;
}

void TK8FrmQueryResult::InitFrame() {
    TK8GzBaseFrame::InitFrame();
    // The answers of the derived class are stored once here, and the visibility of the controls
    // and the start in CustomizeFrame both follow them.
    showBmTree_ = DefineShowBmTree();
    showFaSel_ = DefineShowFaSel();
    currGzLb_ = GetCurrGzLb();
    unionFields_ = GetUnionFieldCollection();
    query_ = DefineQueryClass();
    // The query gets its frame, context and grid before anything is loaded through it.
    query_->SetUiUtil(this);
    query_->SetContext(&GetK8Context());
    query_->SetCurrGrid(&GvResult);
    if (showBmTree_) {
        deptRows_ = std::make_unique<platform::TQELCollection>();
        auto& provider = GetK8Context().GetBaseDataProvider(platform::tbl_Dept);
        std::vector<platform::TK8CacheItem*> rows;
        // Pointers are sorted, so the provider's own order isn't touched. The sort is stable and
        // keeps rows with equal text in column 6 in the order the provider gave them.
        for (int i = 0; i < provider.Count(); ++i) rows.push_back(&provider.Items(i));
        std::stable_sort(rows.begin(), rows.end(), [](platform::TK8CacheItem* a, platform::TK8CacheItem* b) {
            return a->FieldByColumnID(6).AsString() < b->FieldByColumnID(6).AsString();
        });
        // The tree is built from clones held in deptRows_, which stays alive until FinalFrame.
        for (platform::TK8CacheItem* row : rows) deptRows_->Add(row->Clone());
        BuildBmInfosTree(*deptRows_, TvBmInfo);
        // The handler is attached after the tree is built, so the building itself can't start a
        // filter through it.
        TvBmInfo.OnChange = [this](platform::TTreeView&, platform::TTreeNode* node) { TvBmInfoChange(node); };
    }
    PnlLeft.SetVisible(showBmTree_);
    Splitter1.SetVisible(showBmTree_);
    for (platform::TAction* action : {&Act_FaSel, &Act_SaveFa}) action->SetVisible(showFaSel_);
    EdtFaName.SetVisible(showFaSel_);
    LblFaName.SetVisible(showFaSel_);
    BtnSaveFa.SetVisible(showFaSel_);
    // The query's caption serves as the scheme name until the user picks another one.
    faCaption_ = query_->QueryCaption();
}

void TK8FrmQueryResult::CustomizeFrame() {
    TK8GzBaseFrame::CustomizeFrame();
    SetCaption(faCaption_);
    TvBmInfo.ReadOnly = true;
    if (showFaSel_) {
        // QueryFaSel loads the settings and data itself once a scheme is accepted, hence the
        // return without a second load. Cancelling the choice closes the frame, as there is
        // nothing to show.
        if (!QueryFaSel()) CloseParentForm(true);
        return;
    }
    LoadQuerySet();
    LoadData();
}

void TK8FrmQueryResult::FrameCloseQuery(bool& canClose) {
    TK8GzBaseFrame::FrameCloseQuery(canClose);
    // The settings are saved under the same key that LoadQuerySet reads, and only when the
    // inherited check allows the closing and the query asks for it.
    if (canClose && query_ && query_->SaveFaOnClose) query_->SaveQuerySetAs(GetFaName(""), -1);
}

void TK8FrmQueryResult::FinalFrame() {
    TK8GzBaseFrame::FinalFrame();
    // The query was given pointers to this frame and its grid, so it is released here while both
    // still exist.
    query_.reset();
    deptRows_.reset();
    printer_.reset();
}

std::string TK8FrmQueryResult::GetFaName(const std::string& name) {
    // The category identifier at the end keeps equal names of different categories apart: Bonus in
    // category 12 becomes Bonus12. An empty name stands for the current scheme. TK8FrmQueryFaSel
    // relies on this form when it lists and deletes schemes.
    return (name.empty() ? faCaption_ : name) + std::to_string(CurrGzLbID());
}

void TK8FrmQueryResult::LoadQuerySet() { query_->LoadQuerySet(GetFaName(""), -1); }

void TK8FrmQueryResult::LoadData() { query_->Refresh(); }

void TK8FrmQueryResult::TvBmInfoChange(platform::TTreeNode* node) {
    if (!node) return;
    auto* const* row = std::any_cast<platform::TK8CacheItem*>(&node->Data);
    // A node without a row is the root: the filter is switched off and the full result shown
    // again.
    if (!row || !*row) {
        query_->DataSet().SetFiltered(false);
        query_->ShowResult();
        return;
    }
    const std::string path = (*row)->FieldByName("PrntCode").AsString();
    // The filter works on the rows already loaded. A path 0103 gives like '0103%', which keeps the
    // department itself and those whose path begins with it.
    query_->FilterData("bmprntcode like " + platform::QuotedStr(path + "%"));
}

void TK8FrmQueryResult::SelCondiSet() {
    TGzSelCondiSetAtom atom;
    atom.Fields = unionFields_;
    // The dialog gets the query's own scheme and not a copy, so after OK a refresh is enough to
    // apply the conditions.
    atom.Scheme = &query_->Scheme();
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, GzCollectSetFrameID, &atom) == platform::mrOk) query_->Refresh();
}

bool TK8FrmQueryResult::QueryFaSel() {
    TGzGetQueryFaAtom atom;
    atom.Data.GzLbID = CurrGzLbID();
    // Query type and category together limit the list to schemes that belong to this query.
    atom.Data.QueryType = query_->QueryType();
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, GzQueryFaSelFrameID, &atom) != platform::mrOk) return false;
    // The name must be set before LoadQuerySet, which builds its key from faCaption_ through
    // GetFaName. After a blank choice the former name stays and is loaded.
    if (!atom.Data.FaName.empty()) faCaption_ = atom.Data.FaName;
    EdtFaName.SetText(faCaption_);
    LoadQuerySet();
    LoadData();
    return true;
}

void TK8FrmQueryResult::SaveFa() {
    const std::string name = platform::Trim(EdtFaName.Text());
    if (name.empty()) return;
    query_->SaveQuerySetAs("", -1);  // the shown widths go back into the fields first
    // The scheme is stored under the full key, while the plain name goes along separately.
    query_->Scheme().SaveFaAs(GetFaName(name), name, true, query_->QueryType(), CurrGzLbID());
}

void TK8FrmQueryResult::SortSet() {
    TGzSortSetAtom atom;
    // Both collections belong to the query, and the dialog works on them directly.
    atom.SelFields = &query_->GetSelFields();
    atom.OrderFields = &query_->GetOrderFields();
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, GzSortSetFrameID, &atom) == platform::mrOk) query_->Refresh();
}

void TK8FrmQueryResult::ColumnSel() {
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, GzColumnSelFrameID, &query_->GetSelFields()) == platform::mrOk)
        query_->Refresh();
}

void TK8FrmQueryResult::ViewSet() {
    // Only aggregate queries have these settings; for others the call does nothing.
    auto* agg = dynamic_cast<TAggQuery*>(query_.get());
    if (!agg) return;
    // The settings pass through a copy, so a cancelled dialog leaves the query unchanged.
    // GroupFieldCount goes in only to bound the depth and isn't read back.
    TGzQrViewSetAtom atom;
    atom.Data.GroupDepth = agg->GroupDepth;
    atom.Data.SubTotalRows = agg->SubTotalRows;
    atom.Data.AvgRows = agg->AvgRows;
    atom.Data.MergeTexts = agg->MergeTexts;
    atom.Data.GroupFieldCount = agg->GetSelFields().GetGroupFieldCount();
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, GzQrViewSetFrameID, &atom) != platform::mrOk) return;
    agg->GroupDepth = atom.Data.GroupDepth;
    agg->SubTotalRows = atom.Data.SubTotalRows;
    agg->AvgRows = atom.Data.AvgRows;
    agg->MergeTexts = atom.Data.MergeTexts;
    agg->Refresh();
}

void TK8FrmQueryResult::RestoreDefaultSet() { query_->Default(); }

void TK8FrmQueryResult::ClearQueryFa() { query_->ClearQueryFA(CurrGzLbID()); }

void TK8FrmQueryResult::ExportGrid() {
    platform::TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = platform::ofPathMustExist;
    if (!dialog.Execute()) return;
    const platform::TSheetData sheet = GzGridToSheet(GvResult);
    // The extension of the chosen file name decides the format: .csv gives comma-separated text,
    // and every other name goes to the workbook writer.
    if (platform::SameText(std::filesystem::path(dialog.FileName).extension().string(), ".csv"))
        platform::WriteCsvFile(sheet, dialog.FileName);
    else
        platform::SaveToXls(sheet, dialog.FileName);
}

void TK8FrmQueryResult::PreparePrint(platform::TCWPrinter& printer) {
    // The printer is reused between prints, so the lines of the previous one must go first or they
    // would pile up.
    printer.ClearAppendStrings();
    printer.AddAppendString(query_->QueryCaption(), 1, 16, true);
    printer.AddAppendString(platform::Format("工资类别: %s", {currGzLb_ ? currGzLb_->FieldByColumnID(pj::gzlbStdName).AsString()
                                                                       : std::string()}),
                            3);
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    printer.AddAppendString("制表日期：{#日期:yyyy年mm月dd日}", 8);
    printer.AddAppendString(platform::Format("制表人：%s", {GetK8Context().GetCurrUser()}), 6);
}

void TK8FrmQueryResult::PrintGrid(bool preview) {
    // The printer is created on the first print and kept, so that settings made on it carry over
    // to later prints, as a batch run needs.
    if (!printer_) printer_ = std::make_unique<platform::TCWPrinter>();
    // The sheet is taken from the grid anew each time, so a print shows the present rows.
    printer_->SetSheet(platform::GridToSheet(GvResult, true));
    PreparePrint(*printer_);
    if (preview)
        printer_->PrintView();
    else
        printer_->Print();
}

void TK8FrmQueryResult::FreezeAtCurrentCell() {
    // The panes freeze at the current cell: the rows above it and the columns left of it.
    if (!GvResult.Focused() || GvResult.Row() <= 0) return;
    GvResult.FrozenCol = GvResult.Col();
    GvResult.FrozenRow = GvResult.Row();
}

void TK8FrmQueryResult::ToggleRowHeightFit() {
    rowHeightFit_ = !rowHeightFit_;
    Act_RowHeightFit.SetChecked(rowHeightFit_);
    // The heading rows above GzFirstDataRow keep their height. Switching off puts the data rows
    // back to the default height and not to one set by hand.
    for (int row = GzFirstDataRow; row < GvResult.RowCount(); ++row)
        GvResult.SetRowHeight(row, rowHeightFit_ ? 0 : GvResult.DefaultRowHeight);
}

void TK8FrmQueryResult::ToggleFontFit() {
    fontFit_ = !fontFit_;
    Act_FontFit.SetChecked(fontFit_);
}

std::string TK8FrmQueryResult::GetCurrGzlbAndPeriod() const {
    // Without a category only the label is returned, so callers get a usable text in either case.
    if (!currGzLb_) return "当前工资类别： ";
    return "当前工资类别： " + currGzLb_->FieldByColumnID(pj::gzlbStdName).AsString() + " 第" +
           std::to_string(currGzLb_->FieldByColumnID(pj::gzlbGzPeriod).AsInteger()) + "期";
}

void TK8FrmQueryResult::RefreshCurrGzLb() {
    RefreshGzLbInfo();
    // The pointer is fetched again after the refresh, because the row it pointed to belongs to the
    // list as it was before.
    currGzLb_ = GetCurrGzLb();
}

void TK8FrmQueryResult::CheckFilterSql(TFormulaBase& sender, const std::string& condition, bool& valid) {
    query_->CheckCondiFilterSql(sender, condition, valid);
}

void TK8FrmQueryResult::PurseFilterSql(TFormulaBase&, const std::string& text, std::string& result) {
    try {
        result = TFormulaBase::DefaultPurse(unionFields_, text);
    } catch (const platform::EQELException& e) {
        // A bracket out of order is a general error here, not the message exception.
        if (std::string(e.what()).rfind("位置[", 0) == 0) throw std::runtime_error(e.what());
        throw;
    }
}

}  // namespace payroll_client
