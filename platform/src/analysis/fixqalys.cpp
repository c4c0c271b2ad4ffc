/*
 * Runs a fixed query from its condition to a grid that can be viewed, printed, exported or drilled
 * into. The condition object builds the SQL, the query service opens the record set, and the
 * filler writes its rows into the grid, which printing and export then read. The action list's
 * update starts the first run once the frame is customised, because the query definition and the
 * condition must exist before anything is fetched. The condition screen edits the result screen's
 * condition object directly, so the result screen restores a snapshot when the dialog isn't
 * confirmed.
 */
#include "platform/analysis/fixqalys.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/analysis/gridtools.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/workbook.h"

namespace platform {

// ---- the SQL query service ----------------------------------------------------------------

TQELSqlQueryService::TQELSqlQueryService() : registration_(kSqlQueryServiceID, *this) {}

void TQELSqlQueryService::ExecuteJob(TQELJob& job, const TQELRequestInfo&) {
    auto* query = dynamic_cast<TQELSqlQueryJob*>(&job);
    if (!query) throw EQELException("查询服务不能执行作业" + ClassIDToStr(job.DefineClassID()) + "。");
    // Sets from an earlier run go first, so a job executed again ends up with just the set opened
    // now.
    query->ClearRecordSets();
    query->AddRecordSet(CurrentUIContext().OpenRecordSet(query->Data.SQL));
}

// The service works through jobs alone; a simple call ends in an exception that names its record
// type.
void TQELSqlQueryService::ExecuteSimpleCall(TQELSimpleCallContext& call) {
    throw EQELException("查询服务不接受调用" + call.RecordType() + "。");
}

K8_REGISTER_CLASSES(TQELSqlQueryJob, TK8QalysOrgInfoFilter, TK8QalysRefBillFilter);

// ---- code trees ---------------------------------------------------------------------------------

void TK8AbsBuildKMTree::BuildTree(TTreeView& tree, const TQELRecordSet& rs, const std::string& codeField,
                                  const std::string& idField) {
    // A missing field gives a negative index. Code and ID are required, while without StdName the
    // node text is the code alone.
    const int code = rs.FindField(codeField), id = rs.FindField(idField), name = rs.FindField("StdName");
    if (code < 0) throw EQELException("记录集没有代码字段 " + codeField + "。");
    if (id < 0) throw EQELException("记录集没有标识字段 " + idField + "。");
    std::vector<int> order(size_t(rs.RecordCount()));
    for (int r = 0; r < rs.RecordCount(); ++r) order[size_t(r)] = r;
    // A string sorts before any longer string it begins, so each parent comes ahead of its
    // descendants and they follow it without a gap. The stable sort leaves equal codes in record
    // order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return Trim(sqlvalue::AsString(rs.Cell(a, code))) < Trim(sqlvalue::AsString(rs.Cell(b, code)));
    });
    std::vector<std::pair<std::string, TTreeNode*>> path;  // the open chain of ancestors
    for (int r : order) {
        std::string c = Trim(sqlvalue::AsString(rs.Cell(r, code)));
        std::string text = Trim(c + " " + (name >= 0 ? Trim(sqlvalue::AsString(rs.Cell(r, name))) : std::string()));
        // Ancestors are dropped until the last one is a true prefix of this code. With 1001,
        // 100101 and 1002, the second becomes a child of the first, and the third empties the
        // chain and becomes a root. An equal code isn't longer, so duplicates become siblings.
        while (!path.empty() && !(c.size() > path.back().first.size() && c.compare(0, path.back().first.size(), path.back().first) == 0))
            path.pop_back();
        TSqlValueRef idValue = rs.Cell(r, id);
        // A null ID is stored as 0. The node holds an int32_t inside std::any, so readers must
        // cast to exactly that type.
        int32_t idNumber = idValue.Kind == TSqlValueKind::Null ? 0 : sqlvalue::AsInteger(idValue);
        TTreeNode& node = tree.AddChild(path.empty() ? nullptr : path.back().second, text, std::any(idNumber));
        path.emplace_back(c, &node);
    }
}

// ---- the result screen --------------------------------------------------------------------------

namespace {

// Runs fn; a failure is shown and the caller goes on.
template <class F>
bool Guarded(F&& fn) {
    try {
        fn();
        return true;
    } catch (const EUIScriptFailure&) {
        // This handler stands ahead of the general one, so a script failure reaches the caller and
        // isn't turned into a message.
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
}

}  // namespace

namespace {
TSheetData ShownSheet(const TK8GridView& grid, const std::string& name);
}

TK8AbsFixQAlysBaseFrame::TK8AbsFixQAlysBaseFrame()
    : Action_ReQuery(ActionList1.AddAction("Action_ReQuery", "重新查询")),
      Action_RefBill(ActionList1.AddAction("Action_RefBill", "联查单据")),
      Action_ExportExcel(ActionList1.AddAction("Action_ExportExcel", "导出Excel")),
      Action_PreView(ActionList1.AddAction("Action_PreView", "打印预览")),
      Action_Print(ActionList1.AddAction("Action_Print", "打印")),
      Action_Fixed(ActionList1.AddAction("Action_Fixed", "固定列")),
      Action_ShowOrg(ActionList1.AddAction("Action_ShowOrg", "选择单位")),
      Action_Collapase(ActionList1.AddAction("Action_Collapase", "折叠")),
      Action_Expand(ActionList1.AddAction("Action_Expand", "展开")),
      Action_Close(ActionList1.AddAction("Action_Close", "关闭")),
      Action_Filter(ActionList1.AddAction("Action_Filter", "过滤")),
      Action_SelCol(ActionList1.AddAction("Action_SelCol", "选择列")),
      Action_Sort(ActionList1.AddAction("Action_Sort", "排序")),
      Action_Group(ActionList1.AddAction("Action_Group", "分组")),
      Action_Graph(ActionList1.AddAction("Action_Graph", "图表")) {
    K8Panel_Title.SetAlign(alTop);
    K8ToolBar_Opt.SetAlign(alTop);
    K8P_Dock.SetAlign(alLeft);
    K8P_Dock.SetVisible(false);
    K8GridView_Rsut.SetAlign(alClient);
    K8GridView_Rsut.ReadOnly = true;
    K8GridView_Rsut.OnDblClick = [this](TComponent&) { GridViewDblClick(); };

    Action_ReQuery.OnExecute = [this](TComponent&) {
        // The condition screen opens only if its class ID is set and registered; cancelling it
        // keeps the result already shown. Without such a screen the query simply runs again.
        if (DefineCondiFrameClassID() && FrameRegistry().Contains(DefineCondiFrameClassID()) && !ShowCondiFrame())
            return;
        ExecuteQuery();
    };
    Action_RefBill.OnExecute = [this](TComponent&) { QueryRefBill(); };
    Action_ExportExcel.OnExecute = [this](TComponent&) {
        TSaveDialog dialog;
        dialog.Filter = "Excel文件|*.xlsx|CSV文件|*.csv|所有文件|*.*";
        dialog.DefaultExt = "xlsx";
        dialog.FileName = GetFilter().Caption();
        if (!dialog.Execute()) return;
        // The extension of the chosen name decides the format, not the entry picked in the
        // dialog's file type list.
        ExportShown(dialog.FileName);
    };
    Action_PreView.OnExecute = [this](TComponent&) { Print(TPrintMode::Preview); };
    Action_Print.OnExecute = [this](TComponent&) { Print(TPrintMode::PrintWithSetup); };
    Action_Fixed.OnExecute = [this](TComponent&) { FixGridCol(K8GridView_Rsut.Col()); };
    Action_ShowOrg.OnExecute = [this](TComponent&) {
        if (AskOrganisation()) ExecuteQuery();
    };
    Action_Collapase.OnExecute = [this](TComponent&) {
        // Grid row 0 lies above the head rows, so with one head row the data starts at row 2.
        TQELQueryFiller::CollapseRows(K8GridView_Rsut, GetHeadRowCount() + 1);
    };
    Action_Expand.OnExecute = [this](TComponent&) {
        TQELQueryFiller::ExpandRows(K8GridView_Rsut, GetHeadRowCount() + 1);
    };
    Action_Close.OnExecute = [this](TComponent&) { CloseParentForm(); };
    // The view actions fill the grid without a guard of their own, so their exceptions are caught
    // and shown here.
    Action_Filter.OnExecute = [this](TComponent&) { Guarded([&] { DoFilter(); }); };
    Action_SelCol.OnExecute = [this](TComponent&) { Guarded([&] { DoSelCol(); }); };
    Action_Sort.OnExecute = [this](TComponent&) { Guarded([&] { DoSort(); }); };
    Action_Group.OnExecute = [this](TComponent&) { Guarded([&] { DoGroup(); }); };
    Action_Graph.OnExecute = [this](TComponent&) { Guarded([&] { DoGraph(); }); };
    // The first run, once the screen is customised (descendants included).
    ActionList1.OnUpdate = [this](TAction&, bool&) {
        // Updates arrive again and again, so the flag lets this block through once. It is set
        // before the dialogs below open, and an update that arrives while one of them is up
        // returns at this test.
        if (FrameState() != fsCustomized || queryDefined_) return;
        queryDefined_ = true;
        DefineQuery(query_);
        bool run = true;
        TAbsFixFilterBase& filter = GetFilter();
        // A condition marked as given, as ShowFixQueryFrame does, runs as it is, without asking
        // for conditions or a unit.
        if (!filter.GivenObject()) {
            ClassID condi = DefineCondiFrameClassID();
            if (condi && FrameRegistry().Contains(condi))
                run = ShowCondiFrame();
            else if (DefineNeedOrgFrame() && filter.OrgID() == 0)
                run = AskOrganisation();
        }
        if (!run) {
            // Cancelling the first dialog leaves no result to show, so the window closes before
            // any query has run.
            CloseParentForm(true);
            return;
        }
        ExecuteQuery();
    };
}

TK8AbsFixQAlysBaseFrame::~TK8AbsFixQAlysBaseFrame() = default;

std::unique_ptr<TAbsFixFilterBase> TK8AbsFixQAlysBaseFrame::DefineAbsFixFilterClass() {
    return std::make_unique<TAbsFixFilterBase>();
}

std::unique_ptr<TK8QAlysPrinter> TK8AbsFixQAlysBaseFrame::DefinePrinterClass() {
    return std::make_unique<TK8QAlysPrinter>();
}

// Creates the condition on first use and returns the same object afterwards, until FilterCondition
// replaces it. A reference kept across that replacement would dangle. With no current context the
// filter stays without one and looks it up at each call.
TAbsFixFilterBase& TK8AbsFixQAlysBaseFrame::GetFilter() {
    if (!filter_) {
        filter_ = DefineAbsFixFilterClass();
        if (!filter_) throw EQELException("查询没有条件类。");
        if (auto* ctx = FindCurrentUIContext()) filter_->SetUIContext(ctx);
    }
    return *filter_;
}

void TK8AbsFixQAlysBaseFrame::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TK8AbsFixQAlysBaseFrame::FilterCondition, 1);
    definer.Define(this, &TK8AbsFixQAlysBaseFrame::FilterOrgInfo, 2);
}

void TK8AbsFixQAlysBaseFrame::FilterCondition(TQELFilterEvent& e, TAbsFixFilterBase& atom) {
    if (e.Mode != 6) return;
    // The screen keeps its own condition of its own class, filled from the one handed in.
    std::unique_ptr<TAbsFixFilterBase> own = DefineAbsFixFilterClass();
    const TAbsFixFilterBase* ownAtom = own.get();
    // typeid compares exact classes, so even a descendant of the screen's own class counts as
    // different. The incoming object then makes the new instance itself, which lets Assign copy
    // the whole record.
    if (!ownAtom || typeid(*ownAtom) != typeid(atom)) own = atom.CreateSameClass();
    own->Assign(atom);
    // A context that came along with the copied condition takes precedence over the current one.
    if (!own->GetUIContext())
        if (auto* ctx = FindCurrentUIContext()) own->SetUIContext(ctx);
    filter_ = std::move(own);
    e.Handled = true;
}

void TK8AbsFixQAlysBaseFrame::FilterOrgInfo(TQELFilterEvent& e, TK8QalysOrgInfoFilter& atom) {
    // A unit change is left unhandled until the frame is customised, because handling it runs the
    // query at once.
    if (e.Mode != 0 || FrameState() != fsCustomized) return;
    GetFilter().SetOrgID(atom.Data.OrgRwID);
    ExecuteQuery();
    e.Handled = true;
}

void TK8AbsFixQAlysBaseFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    K8Label_Caption.SetCaption(GetFilter().Caption());
    SetCaption(GetFilter().Caption());
}

// The dialog works on the live filter, not on a copy, so its edits are undone from the snapshot on
// any result but mrOk. The snapshot must be taken before the dialog opens.
bool TK8AbsFixQAlysBaseFrame::ShowCondiFrame() {
    TAbsFixFilterBase& filter = GetFilter();
    std::unique_ptr<TAbsFixFilterBase> snapshot = filter.CreateSameClass();
    snapshot->Assign(filter);
    int result = GetFrameMgr().ShowModalFrame(this, DefineCondiFrameClassID(), &filter);
    if (result == mrOk) return true;
    filter.Assign(*snapshot);
    return false;
}

// Returns false on cancel or an unknown code and leaves the unit unchanged in both cases. Callers
// run the query only on true.
bool TK8AbsFixQAlysBaseFrame::AskOrganisation() {
    std::string code;
    if (!InputQuery("选择单位", "单位编号：", code)) return false;
    code = Trim(code);
    if (code.empty()) {
        // A blank entry counts as an answer and stores unit 0, the same value that makes the first
        // run ask for a unit.
        GetFilter().SetOrgID(0);
        return true;
    }
    TK8UIContext& ctx = GetFilter().UIContext();
    // The typed code is bound as a parameter, so a quote in it stays part of the value and can't
    // end the SQL string.
    Variant id = ctx.OpenValue("select RwID from Sys_OrgUnit where StdCode = ?", {Variant(code)});
    if (id.IsNull()) {
        K8MsgHint("单位" + code + "不存在。");
        return false;
    }
    GetFilter().SetOrgID(id.AsInteger());
    return true;
}

void TK8AbsFixQAlysBaseFrame::ExecuteQuery() {
    Guarded([&] {
        TAbsFixFilterBase& filter = GetFilter();
        if (!queryDefined_) {
            // Covers a run requested before the first action update. Setting the flag also holds
            // back the first-run block in OnUpdate, which would otherwise define the query a
            // second time and run it again.
            queryDefined_ = true;
            DefineQuery(query_);
        }
        // The screen prepares the condition first (unit, context), then it builds the text.
        IQELRequest request = NewRequest();
        BeforeProcessRqst(request);
        std::string sql = filter.BuildSQL();
        TQELSqlQueryJob* job = nullptr;
        // Blank SQL adds no job. Jobs that BeforeProcessRqst put into the request still run, and
        // the grid is filled from an empty record set.
        if (!Trim(sql).empty()) {
            job = &request.AddFor<TQELSqlQueryJob>(sqmOpen, kSqlQueryServiceID);
            job->Data.SQL = sql;
        }
        if (request.JobCount() > 0) request.Execute();
        IQELRecordSet rows = job ? job->RecordSet() : nullptr;
        // The new data set is in place before AfterProcessRqst, and the fill comes after it, so
        // what that step does to the rows reaches the grid.
        dataSet_ = rows ? rows : TQELRecordSet::Create();
        AfterProcessRqst(request);
        FillGrid();
        // Reached only when both query and fill succeeded. Saving the grid format depends on this
        // count, so a failed first run can't overwrite the stored format.
        ++runs_;
    });
}

void TK8AbsFixQAlysBaseFrame::RefreshGridDatas() {
    Guarded([&] { FillGrid(); });
}

// Rebuilds head and rows from the data set already fetched, without a new query. Sorting, grouping
// and row filtering all end here, and the callers have to deal with its exceptions.
void TK8AbsFixQAlysBaseFrame::FillGrid() {
    if (!dataSet_) dataSet_ = TQELRecordSet::Create();
    // A screen that defined no columns takes them from the record set. They stay in query_, so
    // later fills keep them along with any changes made to them.
    if (query_.QueryColumns().Count() == 0) TQELQueryFiller::DefineColumnsOfRecordSet(query_, *dataSet_);
    K8GridView_Rsut.BeginUpdate();
    try {
        DefineGridHead();
        BeforeFill();
        if (rowFilter_.empty()) {
            filler_.Fill(*dataSet_, this);
        } else {
            // The rows that pass the person's filter, in their order.
            TQELRecordSet shown;
            for (int f = 0; f < dataSet_->FieldCount(); ++f)
                shown.AddField(dataSet_->FieldName(f), dataSet_->FieldType(f), dataSet_->FieldSize(f));
            // One buffer serves all rows; its slots follow the field order in which shown was
            // built.
            std::vector<TSqlValueRef> values(size_t(dataSet_->FieldCount()));
            for (dataSet_->First(); !dataSet_->Eof(); dataSet_->Next()) {
                if (!QalysRowPasses(*dataSet_, rowFilter_)) continue;
                for (int f = 0; f < dataSet_->FieldCount(); ++f) values[size_t(f)] = dataSet_->Cell(dataSet_->RecNo(), f);
                shown.AppendRow(values);
            }
            // The loop left the cursor at the end, so it is put back on the first row before the
            // filler and AfterFill run.
            dataSet_->First();
            filler_.Fill(shown, this);
        }
        AfterFill();
    } catch (...) {
        // BeginUpdate needs its EndUpdate on the failure path too, or the grid would stay in its
        // update state after the message is shown.
        K8GridView_Rsut.EndUpdate();
        throw;
    }
    K8GridView_Rsut.EndUpdate();
}

void TK8AbsFixQAlysBaseFrame::DefineGridHead() {
    filler_.DefineGridHead();
    if (TK8UIContext* ctx = FindCurrentUIContext(); ctx && ctx->IsLoggedIn()) {
        // The stored format is laid over the columns the filler has just set up, so it has to be
        // loaded after them.
        GridInfoStorage(GridFormatKey(), ctx->GetAppOptInfoProvider()).LoadFromStore(K8GridView_Rsut);
        // The stored format may bring back the visibility of any column, so column 0 and the inner
        // columns are hidden again after loading.
        K8GridView_Rsut.Columns(0).Visible = false;
        for (int i = 0; i < query_.QueryColumns().Count(); ++i)
            if (query_.QueryColumns().Items(i).IsInner) K8GridView_Rsut.Columns(filler_.GridColOfColumn(i)).Visible = false;
    }
}

std::string TK8AbsFixQAlysBaseFrame::GridFormatKey() {
    TK8UIContext* ctx = FindCurrentUIContext();
    // Formats are kept by caption and user. A new caption therefore leads to a different stored
    // format, and without a context the caption alone is the key.
    return GetFilter().Caption() + (ctx ? ctx->GetCurrUser() : std::string());
}

void TK8AbsFixQAlysBaseFrame::FinalFrame() {
    // A screen that never filled its grid keeps the stored format as it was.
    TK8UIContext* ctx = FindCurrentUIContext();
    if (runs_ > 0 && ctx && ctx->IsLoggedIn()) {
        try {
            GridInfoStorage(GridFormatKey(), ctx->GetAppOptInfoProvider()).SaveToStore(K8GridView_Rsut);
        } catch (const std::exception&) {
            // the format is a convenience: a failed save loses nothing else
        }
    }
    TK8ClientBaseFrame::FinalFrame();
}

// Runs a side query in a request of its own and leaves dataSet_ alone. A job that returns no set
// yields an empty one, so callers needn't test for null.
IQELRecordSet TK8AbsFixQAlysBaseFrame::OpenRecordSet(const std::string& sql) {
    IQELRequest request(kSqlQueryServiceID);
    auto& job = request.Add<TQELSqlQueryJob>(sqmOpen);
    job.Data.SQL = sql;
    request.Execute();
    return job.RecordSet() ? job.RecordSet() : TQELRecordSet::Create();
}

int TK8AbsFixQAlysBaseFrame::ColByColumnName(std::string_view fieldName) const {
    return filler_.ColByColumnName(fieldName);
}

// Commas are dropped wherever they stand, so 1,234.50 gives 1234.5. The number must use up the
// whole text: 12kg stops after two characters and gives the default, as do blank text, infinities
// and numbers out of range.
double TK8AbsFixQAlysBaseFrame::CellDataAsFloat(const std::string& text, double defaultValue) {
    std::string t = Trim(text);
    std::string plain;
    for (char c : t)
        if (c != ',') plain += c;
    if (plain.empty()) return defaultValue;
    try {
        size_t used = 0;
        double v = std::stod(plain, &used);
        return used == plain.size() && std::isfinite(v) ? v : defaultValue;
    } catch (const std::exception&) {
        return defaultValue;
    }
}

std::string TK8AbsFixQAlysBaseFrame::FormatFloatValue(double value, int decimals, bool thousands) {
    // Two decimals with thousands give the picture #,##0.00; zero or negative decimals leave out
    // the fraction.
    std::string picture = thousands ? "#,##0" : "0";
    if (decimals > 0) picture += "." + std::string(size_t(decimals), '0');
    return FormatFloat(picture, value);
}

// The filter must carry the caption too, because the format key, the suggested export name and the
// print sheet's name are read from there.
void TK8AbsFixQAlysBaseFrame::SetQueryCaption(const std::string& caption) {
    GetFilter().SetCaption(caption);
    K8Label_Caption.SetCaption(caption);
    SetCaption(caption);
}

void TK8AbsFixQAlysBaseFrame::FixGridCol(int index) {
    // The index is held between 0 and the column count: with 8 columns, -1 becomes 0 and 12
    // becomes 8.
    K8GridView_Rsut.FrozenCol = std::max(0, std::min(index, K8GridView_Rsut.ColCount()));
}

void TK8AbsFixQAlysBaseFrame::GridViewDblClick() {
    bool handled = true;
    DoGridViewDblClick(handled);
    if (handled) QueryRefBill();
}

void TK8AbsFixQAlysBaseFrame::DoGridViewDblClick(bool& handled) {
    // Here handled means that the double click goes on to the bill, which is granted only to rows
    // below the head.
    handled = K8GridView_Rsut.Row() > GetHeadRowCount() && K8GridView_Rsut.Row() < K8GridView_Rsut.RowCount();
}

void TK8AbsFixQAlysBaseFrame::QueryRefBill() {
    int row = K8GridView_Rsut.Row();
    int idCol = ColByColumnName("RwID"), tagCol = ColByColumnName("BillTag");
    if (row <= GetHeadRowCount() || row >= K8GridView_Rsut.RowCount() || idCol < 0) return;
    // Detail rows have level -1. A level of 0 or more marks a row that stands for no single bill,
    // so there is nothing to open.
    if (TQELQueryFiller::LevelOfRow(K8GridView_Rsut, row) >= 0) return;
    // Blank or non-numeric text turns into 0 and is stopped by the next test.
    double id = CellDataAsFloat(K8GridView_Rsut.Cells(idCol, row), 0);
    if (id <= 0) return;
    int32_t flag = tagCol < 0 ? 0 : int32_t(CellDataAsFloat(K8GridView_Rsut.Cells(tagCol, row), 0));
    TK8QalysRefBillFilter atom;
    atom.Data.BillIDs = {int32_t(id)};
    atom.Data.BillFlag = flag;
    DoFilterObject(atom, 0);
}

TK8QAlysPrinter& TK8AbsFixQAlysBaseFrame::GetPrinter() {
    if (!printer_) {
        printer_ = DefinePrinterClass();
        if (!printer_) printer_ = std::make_unique<TK8QAlysPrinter>();
        // The printer prints the grid as it stands at every run.
        printer_->OnPreparePrint = [this](TK8QAlysPrinter& p) {
            // Sheet and frozen columns are taken anew at each run, so sorting or hiding columns
            // after the printer was created still shows. PreparePrint comes last and can adjust
            // both.
            p.SetSheet(ShownSheet(K8GridView_Rsut, GetFilter().Caption()));
            p.FixedCols = K8GridView_Rsut.FrozenCol;
            PreparePrint(p);
        };
    }
    return *printer_;
}

namespace {

// The grid's table as a sheet: grid (c, r) at sheet (c - 1, r - 1), row 0
// and column 0 left out, and the columns not shown (hidden, inner) too.
TSheetData ShownSheet(const TK8GridView& grid, const std::string& name) {
    TSheetData sheet(name);
    // The rows the screen shows (a ledger hides its year and grand-total
    // rows), each at its place in the sheet.
    std::vector<int> sheetRow(size_t(std::max(0, grid.RowCount())), -1);
    int outRows = 0;
    // Hidden rows keep -1 and the others close up. If row 2 of rows 1 to 4 is hidden, rows 1, 3
    // and 4 land at 0, 1 and 2.
    for (int r = 1; r < grid.RowCount(); ++r)
        if (grid.RowVisible(r)) sheetRow[size_t(r)] = outRows++;
    int outCol = 0;
    for (int c = 1; c < grid.ColCount(); ++c) {
        if (!grid.Columns(c).Visible) continue;
        for (int r = 1; r < grid.RowCount(); ++r) {
            if (sheetRow[size_t(r)] < 0) continue;
            Variant value = grid.CellValue(c, r);
            // Dates are kept out of the number branch and go out as the text the grid displays,
            // while other numeric values stay numbers.
            if (value.IsNumeric() && value.Type() != VarType::DateTime)
                sheet.SetNumber(outCol, sheetRow[size_t(r)], value.AsDouble());
            else
                sheet.SetText(outCol, sheetRow[size_t(r)], grid.Cells(c, r));
        }
        ++outCol;
    }
    sheet.SetSize(outRows, outCol);
    std::vector<int> sheetCol(size_t(grid.ColCount()), -1);
    for (int c = 1, k = 0; c < grid.ColCount(); ++c)
        if (grid.Columns(c).Visible) {
            // One width and one format are added for each shown column, so their positions match
            // the sheet's column numbers. A grid width of 84 becomes 12.
            sheetCol[size_t(c)] = k++;
            sheet.ColWidths.push_back(grid.Columns(c).Width / 7.0);
            sheet.ColFormats.push_back(grid.Columns(c).DisplayFormat);
        }
    // A merge shrinks to its shown part. With column 3 hidden, grid columns 2 to 5 become sheet
    // columns 1 to 3. One with no shown row or column left is dropped.
    for (const TGridRect& m : grid.Merges()) {
        int left = -1, right = -1;
        for (int c = std::max(1, m.Left); c <= m.Right && c < grid.ColCount(); ++c)
            if (sheetCol[size_t(c)] >= 0) {
                if (left < 0) left = sheetCol[size_t(c)];
                right = sheetCol[size_t(c)];
            }
        if (left < 0 || m.Bottom < 1) continue;
        int top = -1, bottom = -1;
        for (int r = std::max(1, m.Top); r <= m.Bottom && r < grid.RowCount(); ++r)
            if (sheetRow[size_t(r)] >= 0) {
                if (top < 0) top = sheetRow[size_t(r)];
                bottom = sheetRow[size_t(r)];
            }
        if (top < 0) continue;
        sheet.Merges.push_back({left, top, right, bottom});
    }
    return sheet;
}

}  // namespace

std::string TK8AbsFixQAlysBaseFrame::SaveToXls(const std::string& file, const std::string& sheetName) {
    // The qualifier is needed because the member of the same name hides the free function inside
    // the class.
    return platform::SaveToXls(ShownSheet(K8GridView_Rsut, sheetName), file, sheetName);
}

void TK8AbsFixQAlysBaseFrame::ExportShown(const std::string& file) {
    const std::string sheetName = DefineXLSSheetName();
    TSheetData sheet = ShownSheet(K8GridView_Rsut, sheetName);
    // Case is ignored, so data.CSV is written as CSV; any other extension, or none, gives a
    // workbook.
    const std::string ext = LowerCase(std::filesystem::path(file).extension().string());
    if (ext == ".csv")
        WriteCsvFile(sheet, file);
    else
        WriteWorkbook(file, {std::move(sheet)});
}

void TK8AbsFixQAlysBaseFrame::Print(TPrintMode mode) {
    TK8QAlysPrinter& printer = GetPrinter();
    switch (mode) {
        case TPrintMode::Preview: printer.GridPrintView(); break;
        case TPrintMode::Print: printer.GridPrintNoSetUp(); break;
        case TPrintMode::PrintWithSetup: printer.GridPrint(); break;
    }
}

// ---- drill-down ---------------------------------------------------------------------------------

int ShowFixQueryFrame(TQELFilterParticipant* owner, int openMode, ClassID classID,
                      std::unique_ptr<TAbsFixFilterBase> condition) {
    if (openMode != 4 && openMode != omModal)
        throw EQELException("查询窗口的打开方式" + std::to_string(openMode) + "无效。");
    if (!condition) throw EQELException("查询窗口需要查询条件。");
    condition->SetGivenObject(true);
    // The condition lives until the modal screen has closed and is destroyed on return. A result
    // screen works on its own copy, so its changes don't come back to the caller.
    return GetFrameMgr().ShowModalFrame(owner, classID, condition.get());
}

// ---- the condition screen ---------------------------------------------------------------------

TK8AbsFixQAlysCondiBaseFrame::TK8AbsFixQAlysCondiBaseFrame() {
    SetBounds(0, 0, 420, 266);
    K8Panel_Bottom.SetAlign(alBottom);
    K8Panel_Client.SetAlign(alClient);
    K8Panel_Org.SetAlign(alTop);
    // Only Cancel carries a modal result of its own. OK gets one in its click handler, after the
    // checks have passed.
    K8Button_Cancel.ModalResult = mrCancel;
    K8Button_Ok.OnClick = [this](TComponent&) { K8Button_OkClick(); };
    K8Button_Cancel.OnClick = [this](TComponent&) { K8Button_CancelClick(); };
}

void TK8AbsFixQAlysCondiBaseFrame::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TK8AbsFixQAlysCondiBaseFrame::FilterCondition, 1);
}

void TK8AbsFixQAlysCondiBaseFrame::FilterCondition(TQELFilterEvent& e, TAbsFixFilterBase& atom) {
    if (e.Mode != 6) return;
    // This is a pointer to the caller's filter, not a copy, so the filter must outlive the dialog
    // and OK writes straight into it.
    filter_ = &atom;
    e.Handled = true;
}

void TK8AbsFixQAlysCondiBaseFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    K8Panel_Org.SetVisible(DefineNeedOrgFrame());
    if (filter_) SetCaption(filter_->Caption());
    SetCtlsEvent(true);
    FillCtlsValue();
    SetCtlsEvent(false);
}

void TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue() {
    if (!filter_ || !DefineNeedOrgFrame()) return;
    int32_t org = filter_->OrgID();
    TK8UIContext* ctx = FindCurrentUIContext();
    // A condition without a unit is offered the user's own. It is only shown in the edit box; the
    // filter changes when OK is clicked.
    if (org == 0 && ctx && ctx->IsLoggedIn()) org = ctx->GetOrgRwID();
    std::string code;
    if (org != 0 && ctx) code = ctx->OpenValue("select StdCode from Sys_OrgUnit where RwID = ?", {Variant(org)}).AsString();
    K8Edit_Org.SetText(code);
}

void TK8AbsFixQAlysCondiBaseFrame::K8Button_OkClick() {
    if (filter_ && DefineNeedOrgFrame()) {
        std::string code = Trim(K8Edit_Org.Text());
        int32_t org = 0;
        if (!code.empty()) {
            Variant id = CurrentUIContext().OpenValue("select RwID from Sys_OrgUnit where StdCode = ?", {Variant(code)});
            if (id.IsNull()) {
                K8MsgHint("单位" + code + "不存在。");
                // Returning without a modal result keeps the dialog open, so the person can
                // correct the code.
                return;
            }
            org = id.AsInteger();
        }
        filter_->SetOrgID(org);
    }
    // The unit is already in the filter at this point, so the check can take it into account. If
    // it refuses, the dialog stays open, and a later cancel is undone by the caller's snapshot.
    if (!CheckCanOk()) return;
    SetModalResult(mrOk);
}

std::string TK8AbsFixQAlysCondiBaseFrame::FmtCodeName(const std::string& code, const std::string& name) {
    // The outer trim removes the separating space when one part is blank: a blank code with the
    // name Cash gives just Cash.
    return Trim(Trim(code) + " " + Trim(name));
}

K8_REGISTER_FRAMES(TK8AbsFixQAlysBaseFrame, TK8AbsFixQAlysCondiBaseFrame);

// Returns a pointer to the provider's own row, so the caller must not free it. The result is null
// if the table has no rows or the dialog is cancelled.
TK8CacheItem* TK8AbsFixQAlysCondiBaseFrame::SelectBaseData(uint32_t tableID, int16_t columnID, const std::string& text) {
    TBaseDataProvider& provider = CurrentUIContext().GetBaseDataProvider(tableID);
    if (provider.Count() == 0) return nullptr;
    TForm form(nullptr, "BaseDataSelect", "选择基础资料");
    form.BorderStyle = TForm::bsDialog;
    TListBox list(&form, "List_Rows");
    TButton ok(&form, "Button_Ok", "确定");
    TButton cancel(&form, "Button_Cancel", "取消");
    ok.ModalResult = mrOk;
    ok.Default = true;
    cancel.ModalResult = mrCancel;
    cancel.Cancel = true;
    int preselect = -1;
    for (int i = 0; i < provider.Count(); ++i) {
        TK8CacheItem& row = provider.Items(i);
        list.AddItem(FmtCodeName(row.FieldByColumnID(6).AsString(), row.FieldByColumnID(8).AsString()), &row);
        // The first row whose column starts with the text wins, and case matters: for 10, a row
        // 1001 is taken before a later 1002. Without a match nothing is preselected.
        if (preselect < 0 && !text.empty() && row.FieldByColumnID(columnID).AsString().starts_with(text)) preselect = i;
    }
    list.SetItemIndex(preselect);
    form.OnCloseQuery = [&](TForm&, bool& canClose) {
        // OK is refused while no row is selected; Cancel closes the dialog regardless.
        if (form.ModalResult() == mrOk && list.ItemIndex() < 0) {
            K8MsgHint("请选择一条记录。");
            canClose = false;
        }
    };
    if (form.ShowModal() != mrOk || list.ItemIndex() < 0) return nullptr;
    return std::any_cast<TK8CacheItem*>(list.Items[size_t(list.ItemIndex())].Object);
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TQELSqlQueryData, TK8QalysOrgInfoData, TK8QalysRefBillData);

// Destroyed here, once, rather than in every unit that destroys one.
TK8AbsFixQAlysCondiBaseFrame::~TK8AbsFixQAlysCondiBaseFrame() = default;

}  // namespace platform
