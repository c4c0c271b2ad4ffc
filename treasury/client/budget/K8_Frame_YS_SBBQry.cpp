/*
 * Shapes a filled report grid, appends summary rows, lays out its export and connects four view
 * classes to console commands. After each fill, AfterFill runs BuildHJRow, which turns the view's
 * State() into options for the free grid functions. State() is copied from the record inside the
 * view's filter object, so a re-query writes its new conditions there before running the query
 * again. DefineQuery has to run before the fill because it stores the label column that the total
 * row uses. The templates and K8_SBB_VIEW supply the parts that depend on the condition type.
 */
#include "K8_Frame_YS_SBBQry.h"

#include <cmath>
#include <filesystem>

#include "K8_job_YSLR.h"
#include "platform/analysis/printinfo.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/workbook.h"

namespace treasury_client {

using platform::TK8GridView;

namespace {

// Compares byte by byte after the length check. The casts to unsigned char matter because cell
// texts can hold bytes above 127, and tolower is undefined for negative values.
bool SameTextIgnoreCase(const std::string& a, const char* b) {
    const size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// An empty string counts as blank, since the loop then finds nothing to reject.
bool IsBlank(const std::string& s) {
    for (char ch : s)
        if (!std::isspace(static_cast<unsigned char>(ch))) return false;
    return true;
}

}  // namespace

// Expects a freshly filled grid: a second call on the same fill would find the row with ID 1 again
// and append another total row.
void BuildSBBHJRow(TK8GridView& g, int headRows, const TSBBHJOptions& o) {
    const int last = g.ColCount() - 1;
    if (last < 1) return;
    // Bold rows: the last column (ChuTiFlag) says "false".
    for (int r = 1; r < g.RowCount(); ++r)
        if (g.Cells(last, r) == "false")
            for (int c = 1; c <= last; ++c) g.Cell(c, r).Bold = true;
    // Bolding above applies to every view, including those without total rows. Mark 0 stops here
    // because its summary comes from AppendSZYSZBRows.
    if (!o.TotalRows || o.Mark == 0 || !o.HasResult) return;
    const int first = headRows + 1;
    g.BeginUpdate();
    if (o.Approval && (o.Mark == treasury_jobs::sbbm_xmzcysb || o.Mark == treasury_jobs::sbbm_zyxzsydwzf)) {
        // The test protects the head rows. With headRows 2 and 10 rows, first is 3 and row 9 goes;
        // with 3 rows the last index is 2, so nothing is deleted.
        if (g.RowCount() - 1 >= first) g.DeleteRows(g.RowCount() - 1);
        g.EndUpdate();
        return;
    }
    // The ID column is found by its title in head row 1, so its position may differ between
    // tables. Without it rows cannot be told apart, and the grid keeps its rows as they are.
    int rwid = -1;
    for (int c = 1; c <= last && headRows >= 1; ++c)
        if (SameTextIgnoreCase(g.Cells(c, 1), "RWID")) {
            rwid = c;
            break;
        }
    if (rwid < 0) {
        g.EndUpdate();
        return;
    }
    // Rows without a row ID go, in one pass (the kept rows move up).
    int write = first, totalRow = -1;
    const int rows = g.RowCount(), cols = g.ColCount();
    for (int r = first; r < rows; ++r) {
        // The ID is a reference into the grid, so both tests on it must come before the move below
        // empties that cell.
        const std::string& id = g.Cells(rwid, r);
        if (IsBlank(id)) continue;
        // Stores the position after compaction, not r: rows dropped earlier shift the row up, and
        // later steps address it in the compacted grid. Only the first row with ID 1 counts.
        if (totalRow < 0 && SameTextIgnoreCase(id, "1")) totalRow = write;
        // A row already in place is skipped, which also avoids moving a cell onto itself. Height
        // and visibility belong to the row, not its cells, so they are carried along separately.
        if (write != r) {
            for (int c = 0; c < cols; ++c) g.Cell(c, write) = std::move(g.Cell(c, r));
            g.SetRowHeight(write, g.RowHeight(r));
            g.SetRowVisible(write, g.RowVisible(r));
        }
        ++write;
    }
    // One resize: the rows left over go, the total row takes the first of them.
    const int finalRows = write + (totalRow >= 0 ? 1 : 0);
    // For 10 rows with first 3 and two blank IDs, write ends at 8; a total row makes 9 rows and
    // sits at index 8. With no blank IDs the grid grows by one row instead.
    if (finalRows != rows) g.SetRowCount(finalRows);
    if (totalRow >= 0) {
        const int n = write;
        // This row may be a leftover whose cells were moved from or still hold old data and
        // formatting, so it is reset before the amounts are copied in.
        for (int c = 0; c < cols; ++c) g.Cell(c, n) = platform::TGridCell{};
        g.SetRowVisible(n, true);
        for (int c = 1; c <= last; ++c) {
            g.Cell(c, n).Text = g.Cell(c, totalRow).Text;
            g.Cell(c, n).Value = g.Cell(c, totalRow).Value;
        }
        // Without a label column the total row keeps the copied texts and is not made bold. The
        // label cell's Value is cleared so that the export writes the label rather than a copied
        // number.
        if (o.LabelCol != -1 && o.LabelCol <= last) {
            g.Cell(o.LabelCol, n).Text = o.Label;
            g.Cell(o.LabelCol, n).Value = {};
            g.Cell(o.LabelCol, n).Alignment = platform::taCenter;
            for (int c = 1; c <= last; ++c) g.Cell(c, n).Bold = true;
        }
        // The source row would show the same amounts twice, so it is hidden rather than deleted;
        // for this one mark it stays visible.
        if (o.Mark != treasury_jobs::sbbm_ysnxzsyxsfsr) g.SetRowVisible(totalRow, false);
    }
    g.EndUpdate();
}

// The field is inserted as SQL text, so it must be a column name. In the detail form the innermost
// select is compared with "=", which requires at most one yslr_zy row for the unit, batch and
// year.
std::string SZYSZBSumSql(const std::string& field, int orgID, int batchID, int year, bool detail) {
    if (detail)
        return platform::Format(
            "select nvl(sum(%s), 0.00) from YSLR01_SR \r where MstrID in (select RWID from yslr_zy where \r"
            "        MstrID = (select RWID from yslr_zy where OrgID = %d and YSPCID = %d and YSYear = %d))",
            {field, orgID, batchID, year});
    return platform::Format(
        "select nvl(sum(%s), 0.00) from YSLR01_SR \r where MstrID in (select RWID from yslr_zy where OrgID = %d and "
        "YSPCID = %d and YSYear = %d)",
        {field, orgID, batchID, year});
}

// Runs one query per field; a null answer counts as 0.
TSZYSZBSums ReadSZYSZBSums(platform::TK8UIContext& ctx, int orgID, int batchID, int year, bool detail) {
    auto read = [&](const char* field) {
        platform::Variant v = ctx.OpenValue(SZYSZBSumSql(field, orgID, batchID, year, detail));
        return v.IsNull() ? 0.0 : v.AsDouble();
    };
    return {read("SYMB"), read("SNXJ")};
}

// Call once per fill, since the amounts are summed from all rows present. Columns 2 and 3 take the
// income label and amount, 4 and 5 the expense side, hence the minimum of six columns.
void AppendSZYSZBRows(TK8GridView& g, const TSZYSZBSums& sums) {
    if (g.ColCount() < 6) return;
    // Currency values of four decimals.
    auto cur = [](double v) { return std::llround(v * 10000.0); };
    // Sums are kept as whole ten-thousandths, so adding many rows gathers no binary rounding
    // error: 0.1 and 0.2 become 1000 and 2000, exactly 3000. This loop must finish before add()
    // appends rows, or the totals would be counted too.
    long long income = 0, expense = 0;
    for (int r = 1; r < g.RowCount(); ++r) {
        income += cur(platform::TK8AbsFixQAlysBaseFrame::CellDataAsFloat(g.Cells(3, r)));
        expense += cur(platform::TK8AbsFixQAlysBaseFrame::CellDataAsFloat(g.Cells(5, r)));
    }
    const long long symb = cur(sums.SYMB), snxj = cur(sums.SNXJ);
    // The carry-over is what makes both grand totals equal. Income 100, SYMB 5, SNXJ 10 and
    // expense 90 give a carry of 25, and both sides then total 115.
    const long long carry = income + symb + snxj - expense;
    auto text = [](long long v) { return platform::TK8AbsFixQAlysBaseFrame::FormatFloatValue(double(v) / 10000.0, 2); };
    auto add = [&g](const std::string& a, const std::string& av, const std::string& b, const std::string& bv) {
        const int n = g.RowCount();
        g.SetRowCount(n + 1);
        g.Cell(2, n).Text = a;
        g.Cell(3, n).Text = av;
        g.Cell(4, n).Text = b;
        g.Cell(5, n).Text = bv;
        return n;
    };
    // This empty row also ends the numbering loop below, which stops at the first empty cell in
    // column 4; without it the summary labels would be numbered as items.
    add("", "", "", "");
    add("本年收入合计", text(income), "本年支出合计", text(expense));
    add("用事业基金弥补收支差额", text(symb), "结转下年", text(carry));
    add("上年结转", text(snxj), "", "");
    add("", "", "", "");
    const int total = add("收 入 总 计", text(income + symb + snxj), "支 出 总 计", text(expense + carry));
    g.Cell(2, total).Alignment = platform::taCenter;
    g.Cell(4, total).Alignment = platform::taCenter;
    // Number the expense items below the head.
    int head = -1;
    for (int r = 1; r < g.RowCount(); ++r)
        if (g.Cells(4, r) == "项    目") {
            head = r;
            break;
        }
    if (head < 0) return;
    // Numbering restarts at one directly below the head, so with the head in row 2, row 3 gets the
    // first numeral. If no head was found, the items stay unnumbered.
    int position = 0;
    for (int r = head + 1; r < g.RowCount() && !g.Cells(4, r).empty(); ++r)
        g.Cell(4, r).Text = SBBChineseNumeral(++position) + "、" + g.Cells(4, r);
}

// The sheet is one column wider than the shown columns: column m holds the table number, the print
// page label and the money unit. Rows 0 to 3 form the heading and the grid starts at row 4, its
// own head rows included.
platform::TSheetData BuildSBBExportSheet(const TK8GridView& g, const std::string& tabTitle, const std::string& fullName,
                                         const std::string& orgText, const std::string& moneyUnit) {
    platform::TSheetData sheet(fullName);
    std::vector<int> cols;
    for (int c = 1; c < g.ColCount(); ++c)
        if (g.Columns(c).Visible) cols.push_back(c);
    const int m = int(cols.size());
    // The table number is whatever follows the first dash of the tab title, and is empty when
    // there is no dash.
    const size_t dash = tabTitle.find('-');
    const std::string number = dash == std::string::npos ? std::string() : tabTitle.substr(dash + 1);
    // With no shown column the right edge of each merge would be -1. Row 2 is left unmerged
    // because its column m - 1 carries a text of its own.
    if (m > 0) {
        sheet.Merges.push_back({0, 0, m - 1, 0});
        sheet.Merges.push_back({0, 1, m - 1, 1});
        sheet.Merges.push_back({0, 3, m - 1, 3});
    }
    sheet.SetText(m, 0, number);
    sheet.SetText(0, 1, fullName);
    if (m > 0) sheet.SetText(m - 1, 2, "统编页号");
    sheet.SetText(m, 2, "打印页号");
    sheet.SetText(0, 3, "填报单位:" + orgText);
    sheet.SetText(m, 3, "单位:" + moneyUnit);
    int out = 4;
    for (int r = 1; r < g.RowCount(); ++r) {
        // Hidden rows stay out of the workbook, among them the source row that BuildSBBHJRow
        // hides. out advances only for written rows, so no gaps appear.
        if (!g.RowVisible(r)) continue;
        for (int k = 0; k < m; ++k) {
            const platform::TGridCell& cell = g.Cell(cols[size_t(k)], r);
            // Numbers are stored as numbers so the workbook can calculate with them. Date values
            // are excluded and written as the text shown in the grid.
            if (cell.Value.IsNumeric() && cell.Value.Type() != platform::VarType::DateTime)
                sheet.SetNumber(k, out, cell.Value.AsDouble());
            else
                sheet.SetText(k, out, cell.Text);
        }
        ++out;
    }
    sheet.SetSize(out, m + 1);
    // Widths follow the order of the exported columns, scaled by 7: a grid width of 70 becomes 10.
    // The final 12 is for the extra column m.
    for (int c : cols) sheet.ColWidths.push_back(g.Columns(c).Width / 7.0);
    sheet.ColWidths.push_back(12);
    return sheet;
}

// ---- the view base

TYSSBBViewBase::TYSSBBViewBase() : act_TestDebug(ActionList1.AddAction("act_TestDebug", "act_TestDebug")) {
    act_TestDebug.SetShortCut("Ctrl+Shift+Alt+U");
    act_TestDebug.OnExecute = [this](platform::TComponent&) { ReQueryResult(); };
    lab_TBOrgTitle.SetBounds(8, 8, 60, 14);
    lab_TBOrg.SetBounds(70, 8, 260, 14);
    lab_JLDWTitle.SetBounds(340, 8, 40, 14);
    lab_JLDW.SetBounds(380, 8, 60, 14);
    lab_JEDW.SetBounds(460, 8, 100, 14);
}

std::unique_ptr<platform::TK8QAlysPrinter> TYSSBBViewBase::DefinePrinterClass() {
    return std::make_unique<platform::TPayableCollectPrinter>(*this);
}

void TYSSBBViewBase::CustomizeFrame() {
    K8ToolBar_Opt.SetVisible(false);  // driven from the console's tool bar
    TK8AbsFixQAlysBaseFrame::CustomizeFrame();
    // The captions are set here and not on a re-query. That works because AnswerOp changes only
    // the batch, year and detail flag, never the unit or the mark.
    lab_TBOrg.SetCaption(State().OrgText);
    lab_JLDW.SetCaption(MoneyUnitLabel());
}

void TYSSBBViewBase::DefineQuery(platform::TQELQueryDef& query) {
    TK8AbsFixQAlysBaseFrame::DefineQuery(query);
    const TSBBViewState s = State();
    // Cleared first so that, should DefineSBBColumns throw, no label column of an earlier
    // definition remains for BuildHJRow.
    labelCol_ = -1;
    labelCol_ = DefineSBBColumns(query, ViewKind(), s.Mark, s.Year);
}

// The base class goes first, since the shaping needs the filled grid. Every new fill passes here,
// so a re-query gets its total rows again.
void TYSSBBViewBase::AfterFill() {
    TK8AbsFixQAlysBaseFrame::AfterFill();
    BuildHJRow();
}

void TYSSBBViewBase::BuildHJRow() {
    const TSBBViewState s = State();
    TSBBHJOptions o;
    o.TotalRows = ViewKind() != TSBBViewKind::Balance;
    o.Approval = ViewKind() == TSBBViewKind::Approval;
    o.Mark = s.Mark;
    o.LabelCol = labelCol_;
    o.Label = TotalLabel();
    o.HasResult = DataSet() && DataSet()->RecordCount() > 0;
    BuildSBBHJRow(GetGridView(), GetHeadRowCount(), o);
    // BuildSBBHJRow has left mark 0 without totals, so its summary is added here, for report and
    // approval views that have a column set for it. It is added even when the query answered no
    // records.
    if (o.TotalRows && s.Mark == 0 && FindSBBColumnSet(ViewKind(), 0))
        AppendSZYSZBRows(GetGridView(), ReadSZYSZBSums(GetK8Context(), s.OrgID, s.YSPCID, s.Year, s.IsDetail));
}

void TYSSBBViewBase::PreparePrint(platform::TK8QAlysPrinter& printer) {
    TK8AbsFixQAlysBaseFrame::PreparePrint(printer);
    platform::TK8UIContext& ctx = GetK8Context();
    printer.AddAppendString(State().FullName, 1, 18, true);
    printer.AddAppendString("填报单位：" + lab_TBOrg.Caption(), 3, 9);
    printer.AddAppendString("单位：" + lab_JLDW.Caption(), 5, 9);
    printer.AddAppendString("打印人：" + ctx.GetCurrUser(), 6, 9);
    printer.AddAppendString("打印时间：" + platform::DateToStr(ctx.GetCurrLoginDate()), 8, 9);
}

void TYSSBBViewBase::ExportExcel() {
    platform::TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    if (!dialog.Execute()) return;
    // The error_code form of exists does not throw; a failed lookup counts as "not there", so the
    // question is skipped.
    std::error_code ec;
    if (std::filesystem::exists(dialog.FileName, ec) &&
        !platform::K8MsgAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？"))
        return;
    const TSBBViewState s = State();
    platform::SaveToXls(BuildSBBExportSheet(GetGridView(), s.TabTitle, s.FullName, lab_TBOrg.Caption(), MoneyUnitLabel()),
                        dialog.FileName, s.FullName);
}

// Other values do nothing; a re-query never arrives here from AnswerOp, which handles op 3 itself.
void TYSSBBViewBase::RunOperation(int op) {
    switch (op) {
        case 0: Action_PreView.Execute(); break;
        case 1: Action_Print.Execute(); break;
        case 2: ExportExcel(); break;
        default: break;
    }
}

// ---- the four views

namespace {

// Serves the condition records of both filter units. A record without YSPCID skips the batch lines
// at compile time, leaving batch 0 and an empty name in the state.
template <class Rec>
TSBBViewState StateOf(const Rec& d) {
    TSBBViewState s;
    s.Mark = d.Mark;
    s.TabTitle = d.TabTitle;
    s.FullName = d.FullName;
    s.OrgText = d.OrgText;
    s.OrgID = d.OrgID;
    if constexpr (requires { d.YSPCID; }) {
        s.YSPCID = d.YSPCID;
        s.YSPCName = d.YSPCName;
    }
    s.Year = d.Year;
    s.IsDetail = d.IsDetail;
    return s;
}

// The console's command for this view's table and unit.
template <class View, class OpAtom, class Rec>
void AnswerOp(View& view, platform::TQELFilterEvent& e, OpAtom& atom, Rec& rec) {
    // Returning with Handled untouched leaves the command open for another view. Both the unit and
    // the mark must match, as the same table may be open for several units.
    if (atom.Data.OrgID != rec.OrgID || atom.Data.Mark != rec.Mark) return;
    e.Handled = true;
    if (atom.Data.Op == 3) {
        if constexpr (requires { rec.YSPCID; atom.Data.YSPCID; }) {
            // rec refers to the view's own condition record, so these assignments must precede
            // ReQueryResult: the columns and summary sums are built from State(), which reads that
            // record.
            rec.YSPCID = atom.Data.YSPCID;
            rec.YSPCName = atom.Data.YSPCName;
        }
        rec.Year = atom.Data.Year;
        rec.IsDetail = atom.Data.IsDetail;
        view.ReQueryResult();
        return;
    }
    view.RunOperation(int(atom.Data.Op));
}

// The atom receives a pointer to the view's own grid, so it is usable only as long as the view
// exists.
template <class View, class GridAtom>
void AnswerGrid(View& view, platform::TQELFilterEvent& e, GridAtom& atom, int mark) {
    if (atom.Mark != mark) return;
    atom.SetGridData(&view.GetGridView());
    atom.HeadRowCount = view.GetHeadRowCount();
    e.Handled = true;
}

}  // namespace

// DefineAbsFixFilterClass creates the very type that Condition() casts GetFilter() to. The
// static_cast is unchecked, so both must keep using the same Atom argument.
#define K8_SBB_VIEW(View, Unit, Atom)                                                                     \
    TSBBViewState View::State() { return StateOf(Condition().Data); }                                     \
    std::unique_ptr<platform::TAbsFixFilterBase> View::DefineAbsFixFilterClass() {                        \
        return std::make_unique<Unit::Atom>();                                                            \
    }                                                                                                     \
    Unit::Atom& View::Condition() { return static_cast<Unit::Atom&>(GetFilter()); }                       \
    void View::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {                                 \
        TYSSBBViewBase::DefineObjFilter(definer);                                                         \
        definer.Define(this, &View::FilterYSSBBOpNotify);                                                 \
        definer.Define(this, &View::FilterYSSBBGrid);                                                     \
    }                                                                                                     \
    void View::FilterYSSBBOpNotify(platform::TQELFilterEvent& e, Unit::TYS_SBBOpAtom& atom) {             \
        AnswerOp(*this, e, atom, Condition().Data);                                                       \
    }                                                                                                     \
    void View::FilterYSSBBGrid(platform::TQELFilterEvent& e, Unit::TYS_SBBGridAtom& atom) {               \
        AnswerGrid(*this, e, atom, Condition().Data.Mark);                                                \
    }

// Both filter units use the same atom names, so the Unit argument decides which types a view
// handles. Each pair must agree with the Condition() and handler declarations in the header.
K8_SBB_VIEW(TFrame_YS_SBBQry, K8_Util_YSSBB_Filter, TYS_SBBQueryAtom)
K8_SBB_VIEW(TFrm_YS_PFBQry, K8_Util_YSSBB_Filter, TBMYS_YSPFQryAtom)
K8_SBB_VIEW(TFrame_YS_NZJYSBQry, K8_Util_YSJYSB_Filter, TYS_SBBQueryAtom)
K8_SBB_VIEW(TFrame_YS_YSJYPFBQry, K8_Util_YSJYSB_Filter, TBMYS_YSPFQryAtom)

#undef K8_SBB_VIEW

K8_REGISTER_FRAMES(TFrame_YS_SBBQry, TFrm_YS_PFBQry, TFrame_YS_NZJYSBQry, TFrame_YS_YSJYPFBQry);

}  // namespace treasury_client
