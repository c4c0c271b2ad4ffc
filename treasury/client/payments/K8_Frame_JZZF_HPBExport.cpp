/*
 * Shows the approval table and exports it to a workbook. Before a request the condition and title
 * labels are prepared, and afterwards the labels are laid out. For the export, BuildExportGrid
 * copies the result into a separate grid with title rows on top, so the grid on screen keeps its
 * content; DoSBCZ asks for the file and saves that copy. Print and export share the title from
 * ExportTitle.
 */
#include "K8_Frame_JZZF_HPBExport.h"

#include <filesystem>

#include "K8_Frame_JZZF_NZJYHDB.h"
#include "K8_Frame_JZZF_SQBExport.h"
#include "K8_Util_JZZFCtrl.h"
#include "platform/core/datetime.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/printjob.h"
#include "platform/sheet/workbook.h"

namespace treasury_client {

namespace fs = std::filesystem;
using namespace platform;

TFrmHPBExport::TFrmHPBExport() : ActSBCZ(ActionList1.AddAction("ActSBCZ", "导出")) {
    // These bounds are only a start: LayoutTitleLabels places the visible pairs after each
    // request.
    for (TLabel* l : {&lbDWMCTitle, &lbSBZTTitle, &lbNDTitle, &lbJEDWTitle}) l->SetBounds(0, 8, 60, 14);
    for (TLabel* l : {&lbDWMC, &lbSBZTMC, &lbNDMC, &LbJEDWMC}) l->SetBounds(0, 8, 40, 14);
    lbSBZTTitle.SetVisible(false);
    lbSBZTMC.SetVisible(false);
    ActSBCZ.OnExecute = [this](TComponent&) {
        // The export dialog opens only if TopUnitReported answers true for the year of the login
        // date.
        if (TopUnitReported(GetK8Context(), GetK8Context().GetCurrYearByLoginDate())) DoSBCZ();
    };
}

std::unique_ptr<TAbsFixFilterBase> TFrmHPBExport::DefineAbsFixFilterClass() {
    return std::make_unique<THPBExportFilter>();
}

void TFrmHPBExport::DefineQuery(TQELQueryDef& q) {
    q.CreateColumn("科目编码", "KMBM", qctString);
    q.CreateColumn("科目名称", "KMMC", qctString);
    q.CreateColumn("项目编码", "XMBM", qctString);
    q.CreateColumn("项目名称", "XMMC", qctString);
    q.CreateColumn("全年预算数", "QNYSHJ", qctAmount);
    AddYearEndAmountGroup(q, "部门申请结转数", "JZ");
    AddYearEndAmountGroup(q, "财政核批数", "PF");
}

void TFrmHPBExport::InitFrame() {
    TK8AbsFixQAlysBaseFrame::InitFrame();
    LbJEDWMC.SetCaption(treasury_models::GetJEDWMC(GetK8Context()));
    SetAlign(alClient);
}

void TFrmHPBExport::BeforeProcessRqst(IQELRequest& request) {
    THPBExportFilter& condition = Condition();
    PrepareApprovalCondition(GetK8Context(), condition, dwbh_, condition.ND, lbDWMC, lbNDMC, lbSBZTMC);
    // Copied after PrepareApprovalCondition, which is handed dwbh_, so the condition gets the unit
    // as it stands after that call.
    condition.DWBH = dwbh_;
    TK8AbsFixQAlysBaseFrame::BeforeProcessRqst(request);
}

void TFrmHPBExport::AfterProcessRqst(IQELRequest& request) {
    TK8AbsFixQAlysBaseFrame::AfterProcessRqst(request);
    LayoutTitleLabels({{&lbDWMCTitle, &lbDWMC}, {&lbNDTitle, &lbNDMC}, {&lbJEDWTitle, &LbJEDWMC}}, {200, 100, 0}, 200);
}

std::string TFrmHPBExport::ExportTitle() const {
    return "鸿川总局" + std::to_string(GetK8Context().GetCurrYearByLoginDate()) +
           "年度国库集中支付年终结余资金申报核定表";
}

void TFrmHPBExport::PreparePrint(TK8QAlysPrinter& printer) {
    FixQAlysPreparePrint(GetK8Context(), printer, GetK8Context().GetOrgRwID(), "", false, ExportTitle());
}

void TFrmHPBExport::BuildExportGrid(TK8GridView& grid) {
    TK8GridView& result = GetGridView();
    // One column more than the result: with 12 result columns, cols is 13, last is 12, and last -
    // 1 = 11 is the rightmost column holding data.
    const int cols = result.ColCount() + 1;
    const int last = cols - 1;
    grid.SetColCount(cols);
    grid.SetRowCount(result.RowCount() + 4);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    // The result grid one row down, then three rows at the top: (c, r) -> (c, r + 4).
    for (int r = 1; r < result.RowCount(); ++r)
        for (int c = 1; c < result.ColCount(); ++c) {
            grid.SetCells(c, r + 4, result.Cells(c, r));
            const Variant& value = result.Cell(c, r).Value;
            // A null value is not copied, so such a cell keeps just the text set above.
            if (!value.IsNull()) grid.Cell(c, r + 4).Value = value;
            grid.Cell(c, r + 4).Alignment = result.Cell(c, r).Alignment;
        }
    // Merges move down by the same 4 rows as the cells. Those touching row 0 or column 0 are left
    // out, since these cells are not copied.
    for (const TGridRect& m : result.Merges())
        if (m.Top >= 1 && m.Left >= 1) grid.MergeCells({m.Left, m.Top + 4, m.Right, m.Bottom + 4});
    // The extra column has no counterpart in the result and gets width 64.
    for (int c = 0; c < cols; ++c) grid.Columns(c).Width = c < result.ColCount() ? result.Columns(c).Width : 64;
    StyleExportHead(result, grid);
    grid.SetRowHeight(2, 30);
    grid.SetCells(1, 2, ExportTitle());
    // Merged only if the title spans more than one column.
    if (last - 1 > 1) grid.MergeCells({1, 2, last - 1, 2});
    for (int c = 1; c < last; ++c) grid.SetCellFont(c, 2, "", 18, true);
    grid.Cell(1, 2).Alignment = taCenter;
    grid.SetCells(7, 4, "制表日期:" + DateToStr(GetK8Context().GetCurrLoginDate()));
    grid.MergeCells({7, 4, 9, 4});
    grid.Cell(7, 4).Alignment = taCenter;
    grid.SetCells(last - 1, 4, kExportAmountUnitNote);
    grid.Cell(last - 1, 4).Alignment = taRightJustify;
    const int total = grid.RowCount() - 1;
    // Rows 5 to 7 are the heading rows, made bold below, so a last row beyond 7 is needed for
    // there to be a total row.
    if (total > 7) {
        // The loop runs over a copy of the merges because UnmergeCells changes the grid's own
        // list. Merges that reach the total row from columns up to 4 are undone first, so they
        // can't overlap the new one over columns 1 to 4.
        for (const TGridRect& m : std::vector<TGridRect>(grid.Merges()))
            if (m.Top <= total && m.Bottom >= total && m.Left <= 4) grid.UnmergeCells(m);
        grid.SetCells(1, total, "合计");
        // The copied value is dropped too, so the cell holds nothing but the label.
        grid.Cell(1, total).Value = Variant();
        for (int c = 2; c <= 4; ++c) grid.SetCells(c, total, "");
        grid.MergeCells({1, total, 4, total});
        grid.Cell(1, total).Alignment = taCenter;
    }
    // Runs after title and total are in place, so they get the font as well; only the font name is
    // set here, and the title keeps its size of 18.
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c) {
            TGridCell& cell = grid.Cell(c, r);
            if (r >= 5 && r <= 7) cell.Bold = true;
            // Text and value are cleared together, or a zero would remain behind the empty text.
            if (cell.Text == "0.00") {
                cell.Text.clear();
                cell.Value = Variant();
            }
            cell.FontName = "宋体";
        }
    // Set last, as it overrides the width copied from the result for this column.
    grid.Columns(1).Width = 10;
}

void TFrmHPBExport::DoSBCZ() {
    TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.FileName = "核批表";
    dialog.Options |= ofPathMustExist;
    // Cancelling the dialog ends the export before any grid is built.
    if (!dialog.Execute()) return;
    std::error_code ec;
    if (fs::exists(dialog.FileName, ec) &&
        !K8MsgAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？"))
        return;
    TK8GridView grid;
    BuildExportGrid(grid);
    platform::SaveToXls(ExportSheetOfGrid(grid, DefineXLSSheetName()), dialog.FileName, DefineXLSSheetName());
    K8MsgHint("导出完成。");
}

K8_REGISTER_FRAMES(TFrmHPBExport);

}  // namespace treasury_client
