/*
 * Checks the reported amounts of a plan against the yearly budget spread evenly over twelve
 * months, and lists each month that exceeds its share. The caller passes its data in a filter
 * object, whose address is kept in filter_ and must be there before CustomizeFrame runs. That
 * method prepares the grid and starts the check. Without findings it closes the frame with mrOk,
 * otherwise the grid stays open and can be exported to Excel.
 */
#include "K8_Frame_YKJHSHReport.h"

#include <cmath>
#include <filesystem>

#include "K8_Util_YKJHCtrl.h"
#include "K8_Util_YKJHOptions.h"
#include "platform/core/money.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/workbook.h"

namespace treasury_client {

using namespace platform;
using treasury_jobs::TYKJHJobItem;

TK8YKJHSHReport::TK8YKJHSHReport() {
    SetBounds(0, 0, 788, 534);
    plTop.SetAlign(alTop);
    plBottom.SetAlign(alBottom);
    GvReport.SetAlign(alClient);
    GvReport.Options |= goRowSelect;
    BtnOk.ModalResult = mrOk;
    BtnCancel.ModalResult = mrCancel;
    MnExportExcel.SetShortCut("Ctrl+O");
    MnExportExcel.OnExecute = [this](TComponent&) { MnExportExcelClick(); };
}

void TK8YKJHSHReport::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TK8YKJHSHReport::FilterAuditData, 1);
}

// Keeps the address of the caller's object and no copy, so that object has to outlive the use of
// this frame.
void TK8YKJHSHReport::FilterAuditData(TQELFilterEvent& e, TYKJHAuditFilter& atom) {
    if (e.Mode != 6) return;
    filter_ = &atom;
    e.Handled = true;
}

void TK8YKJHSHReport::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("用款计划审核报告");
}

void TK8YKJHSHReport::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetGridProp();
    InitGvTitle();
    if (AudtiYKJH()) {
        K8MsgHint("用款计划符合上报进度！");
        SetModalResult(mrOk);
        return;
    }
    lbJEDW.SetCaption(filter_->JEDWMC);
    BtnOk.SetVisible(false);
    BtnCancel.SetVisible(true);
}

void TK8YKJHSHReport::SetGridProp() {
    // Column 0 is fixed, and columns 1 to 11 take the headings set in InitGvTitle. The check later
    // adds rows as it finds them.
    GvReport.SetColCount(12);
    GvReport.SetRowCount(2);
    GvReport.SetFixedCols(1);
    GvReport.SetFixedRows(1);
}

void TK8YKJHSHReport::InitGvTitle() {
    struct Head { const char* Caption; int Width; };
    const Head heads[] = {{"单位名称", 160}, {"科目名称", 120}, {"全年预算", 100}, {"月份", 60},
                          {"控制指标", 100}, {"累计已上报", 100}, {"剩余", 100}, {"默认控制数", 100},
                          {"本次上报数", 100}, {"超额百分比", 80}, {"控制数", 100}};
    const bool unitCol = filter_ && filter_->ShowUnitCol;
    for (int c = 1; c <= 11; ++c) {
        GvReport.SetCells(c, 0, heads[c - 1].Caption);
        GvReport.Columns(c).Width = heads[c - 1].Width;
    }
    // Exactly one of the unit name and excess percentage columns is visible, depending on
    // ShowUnitCol.
    GvReport.Columns(1).Visible = unitCol;
    GvReport.Columns(10).Visible = !unitCol;
}

// A month outside 1 to 12 counts as 0 instead of being looked up in the row.
double TK8YKJHSHReport::GetSbsOrKzsByYF(bool reported, int month, const TYKJHJobItem& row) {
    if (month < 1 || month > 12) return 0;
    return reported ? row.sb(month) : row.kz(month);
}

double TK8YKJHSHReport::GetSumSBSOfCurrYKJH(const TYKJHJobItem& row) const {
    Currency sum;
    for (int m : filter_->YFList) sum += MoneyOf(GetSbsOrKzsByYF(true, m, row));
    return sum.ToDouble();
}

std::string TK8YKJHSHReport::FormatFloatByJEDW(const std::string& format, double value) const {
    // Only the display is scaled: for the unit "万元" an amount of 25000 is formatted as 2.5.
    return FormatFloat(format, filter_->JEDWMC == "万元" ? value / 10000 : value);
}

// Returns true when no month was listed. Example for one month: a budget of 1200 allows 300 up to
// March. With 250 reported before and 100 now, the total is 350 and the rest -50, so March is
// listed.
bool TK8YKJHSHReport::AudtiYKJH() {
    if (!filter_ || !filter_->YKJHJob) RaiseMsgToUI("审核检查时传入的AuditFilter.YKJHItemClt为空");
    if (filter_->UIContext) decimals_ = LoadJedwpz(*filter_->UIContext).Decimals;
    const auto& job = *filter_->YKJHJob;
    // In states other than "01" and "03" the cumulative amount is taken to include this plan
    // already. Its amounts are subtracted first, since the loop adds them again: 350 with 100 of
    // its own starts at 250.
    const bool ownAmountsInside = job.Data.JHZT != "01" && job.Data.JHZT != "03";
    const char* fmt = "0,.00";
    int out = 0;
    GvReport.BeginUpdate();
    for (int i = 0; i < job.Count(); ++i) {
        const TYKJHJobItem& row = job.GetItem(i);
        // the cumulative amounts as money: a cent over the progress is a cent, not a hair more
        Currency cumulated = MoneyOf(row.Data.ljsb);
        if (ownAmountsInside) cumulated -= MoneyOf(GetSumSBSOfCurrYKJH(row));
        for (int m : filter_->YFList) {
            const double s = GetSbsOrKzsByYF(true, m, row);
            // The share of month m is m twelfths of the budget, brought to the configured
            // decimals: 1000 in January gives 83.33 with two decimals.
            const Currency limit = MoneyOf(RoundToByCut(int8_t(-decimals_), m * row.Data.kzzb / 12));
            // The total runs on through the months of the list, so a later month also carries the
            // amounts of the earlier ones.
            cumulated += MoneyOf(s);
            const Currency rest = limit - cumulated;
            // An excess of exactly 0.01 is still tolerated, while 0.02 is listed.
            if (rest >= Currency() || -rest <= StrToCurr("0.01")) continue;
            const double l = limit.ToDouble(), c = cumulated.ToDouble(), r = rest.ToDouble();
            // The amount that would just have fitted, never below zero: 100 reported with a rest
            // of -50 gives 50, and with a rest of -130 gives 0.
            const double d = std::max((MoneyOf(s) + rest).ToDouble(), 0.0);
            ++out;
            GvReport.SetRowCount(out + 1);
            GvReport.SetCells(2, out, row.Data.Kmmc);
            GvReport.SetCells(3, out, FormatFloatByJEDW(fmt, row.Data.kzzb));
            GvReport.SetCells(4, out, std::to_string(m));
            GvReport.SetCells(5, out, FormatFloatByJEDW(fmt, l));
            GvReport.SetCells(6, out, FormatFloatByJEDW(fmt, c));
            GvReport.SetCells(7, out, FormatFloatByJEDW(fmt, r));
            GvReport.SetCells(8, out, FormatFloatByJEDW(fmt, d));
            GvReport.SetCells(9, out, FormatFloatByJEDW(fmt, s));
            // The excess is measured against the fitting amount, so 100 against 50 gives 100
            // percent. If nothing would have fitted, "--" avoids a division by zero.
            GvReport.SetCells(10, out, d != 0 ? Format("%12.2f%%", {(s - d) * 100 / d}) : std::string("--"));
            GvReport.SetCells(11, out, FormatFloatByJEDW(fmt, GetSbsOrKzsByYF(false, m, row)));
        }
    }
    GvReport.EndUpdate();
    return out == 0;
}

void TK8YKJHSHReport::MnExportExcelClick() {
    TSaveDialog dlg;
    dlg.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dlg.DefaultExt = "xlsx";
    dlg.Options = ofPathMustExist;
    if (!dlg.Execute()) return;
    // An existing file is written to only after the user agrees, and declining ends the export.
    if (std::filesystem::exists(dlg.FileName) &&
        !K8MsgAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？", false))
        return;
    SaveToXls(GridToSheet(GvReport), dlg.FileName, "用款计划审核报告");
}

K8_REGISTER_FRAMES(TK8YKJHSHReport);

}  // namespace treasury_client
