/*
 * Shows the year-end balance table of one unit and turns the same layout into workbooks or
 * printouts for many units. A query run first resolves unit, year and state through
 * PrepareApprovalCondition, and the base frame then fills the result grid. The batch export reads
 * each unit's rows with its own statement, lays them out in a temporary grid that borrows headings
 * and widths from the result grid, and hands this to ExportSheetOfGrid. The batch print instead
 * walks the docked tree and prints whatever each selection loads. Query columns, SQL aliases and
 * the field arrays must keep the same order.
 */
#include "K8_Frame_JZZF_SQBExport.h"

#include <filesystem>

#include "K8_Frame_JZZF_NZJYHDB.h"
#include "K8_Frame_QryOrgInfo.h"
#include "K8_Util_JZZFCtrl.h"
#include "platform/core/money.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/printjob.h"
#include "platform/sheet/workbook.h"

namespace treasury_client {

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr const char* kTitle = "财政国库管理制度实施单位年终预算结余资金申报核定表";
constexpr int kFirstDataRow = 8;
// Column 0 is the fixed one, column 1 holds the record number and columns 2 to 6 the five texts,
// so the 23 amounts fill columns 7 to 29.
constexpr int kFirstAmountCol = 7;

// The amount fields of the export query in column order, after the five texts.
constexpr const char* kAmountFields[] = {
    "QNYSHJ",    "QNYSQ",     "QNYSH",     "YKJHSHJ",   "YKJHSJBZJ", "YKJHSJBSQ", "YKJHSXMZJ", "YKJHSXMSQ",
    "SJZFSHJ",   "SJZFSJBZJ", "SJZFSJBSQ", "SJZFSXMZJ", "SJZFSXMSQ", "ZBJYSHJ",   "ZBJYSJBZJ", "ZBJYSJBSQ",
    "ZBJYSXMZJ", "ZBJYSXMSQ", "JZXNSHJ",   "JZXNSJBZJ", "JZXNSJBSQ", "JZXNSXMZJ", "JZXNSXMSQ"};
constexpr const char* kTextFields[] = {"KMBML", "KMBMK", "KMBMX", "KMMC", "XMBMMC"};


// The text is what the grid shows; the typed value is what makes ExportSheetOfGrid write a number
// instead of a string. Both have to be set together.
void SetAmount(TK8GridView& grid, int col, int row, double value) {
    grid.SetCells(col, row, FormatFloat("0,.00", value));
    grid.Cell(col, row).Value = Variant(value);
    grid.Cell(col, row).Alignment = taRightJustify;
}

// A range of one cell is skipped, so callers can pass computed bounds without testing them.
void Merge(TK8GridView& grid, int left, int top, int right, int bottom) {
    if (right > left || bottom > top) grid.MergeCells({left, top, right, bottom});
}

}  // namespace

TSheetData ExportSheetOfGrid(const TK8GridView& grid, const std::string& name) {
    TSheetData sheet(name);
    for (int r = 1; r < grid.RowCount(); ++r)
        for (int c = 1; c < grid.ColCount(); ++c) {
            const TGridCell& cell = grid.Cell(c, r);
            // An empty text suppresses the cell even if it still holds a value, which is why the
            // size is set from the grid further down and not left to the cells written.
            if (cell.Text.empty()) continue;
            if (!cell.Value.IsNull() && cell.Value.IsNumeric())
                sheet.SetNumber(c - 1, r - 1, cell.Value.AsDouble());
            else
                sheet.SetText(c - 1, r - 1, cell.Text);
        }
    sheet.SetSize(grid.RowCount() - 1, grid.ColCount() - 1);
    // A merge that touches row 0 or column 0 is dropped as a whole, not clipped. The others move
    // by one like the cells: columns 1 to 5 in row 3 become columns 0 to 4 in row 2.
    for (const TGridRect& m : grid.Merges())
        if (m.Left >= 1 && m.Top >= 1) sheet.Merges.push_back({m.Left - 1, m.Top - 1, m.Right - 1, m.Bottom - 1});
    for (int c = 1; c < grid.ColCount(); ++c) sheet.ColWidths.push_back(grid.Columns(c).Width / 7.0);
    return sheet;
}

// Without a cell at column 1, row 2 of the result grid a default style is used, so an empty result
// does not lead to an access outside the grid.
void StyleExportHead(const TK8GridView& result, TK8GridView& grid) {
    const TGridCellProp style =
        result.RowCount() > 2 && result.ColCount() > 1 ? result.CellProp(1, 2) : TGridCellProp{};
    const int last = grid.ColCount() - 1;
    for (int r = 0; r <= 4 && r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c) grid.SetCellProp(c, r, style);
    for (int r = 0; r < grid.RowCount(); ++r) grid.SetCellProp(last, r, style);
}

// The unit set in the condition wins over the login unit, while the year is taken from the login
// date whatever the caller had in it. A unit that cannot be found is reported before the outputs
// and labels are written. The GUID text comes back both in dwbh and as the result, and it is also
// the key for the state query.
std::string PrepareApprovalCondition(TK8UIContext& context, TAbsFixFilterBase& condition, std::string& dwbh,
                                     int32_t& year, TLabel& name, TLabel& yearLabel, TLabel& state) {
    condition.SetUIContext(&context);
    const int32_t unit = condition.OrgID() != 0 ? condition.OrgID() : context.GetOrgRwID();
    auto org = context.OpenRecordSet("Select StdCode,StdName,OrgGuid from Sys_OrgUnit Where RwID = " +
                                     std::to_string(unit));
    if (org->Eof()) RaiseMsgToUI("组织结构表中不存在当前登陆的组织结构数据。");
    dwbh = OrgGuidSqlText(context, org->FieldByName("OrgGuid").AsString());
    year = context.GetCurrYearByLoginDate();
    name.SetCaption(org->FieldByName("StdName").AsString());
    yearLabel.SetCaption(std::to_string(year));
    auto rs = context.OpenRecordSet(
        "Select jyzt_DM,sbzt.stdname, sbzt.stdcode from jzzf_nzjyzt jy inner join jc_dzsbzt sbzt on jy.jyzt_dm=sbzt.stdcode "
        "where ND=? and Dwbh=?",
        {Variant(std::to_string(year)), Variant(dwbh)});
    // Without a state row the caption is emptied, so the state of the unit shown before does not
    // stay on screen.
    state.SetCaption(rs->Eof() ? std::string() : rs->FieldByName("stdname").AsString());
    return dwbh;
}

// The query already filters on level 1 and state '03', so one row is enough for a yes. The refusal
// message is shown here; callers only have to stop.
bool TopUnitReported(TK8UIContext& context, int32_t year) {
    auto rs = context.OpenRecordSet(
        "Select jyzt_DM,sbzt.stdname, sbzt.stdcode from jzzf_nzjyzt jy\r\n left join sys_orgunit org on jy.dwbh = org.orgguid\r\n"
        " inner join jc_dzsbzt sbzt on jy.jyzt_dm=sbzt.stdcode\r\n where ND=" +
        std::to_string(year) + " and org.\"LEVEL\"=1 and sbzt.stdcode='03'");
    if (!rs->Eof()) return true;
    K8MsgHint("总局没有上报，不能导出");
    return false;
}

TFrmSQBExport::TFrmSQBExport()
    : ActSBCZ(ActionList1.AddAction("ActSBCZ", "批量导出")), ActBatchPrint(ActionList1.AddAction("ActBatchPrint", "批量打印")) {
    for (TLabel* l : {&lbDWMCTitle, &lbSBZTTitle, &lbNDTitle, &lbJEDWTitle}) l->SetBounds(0, 8, 60, 14);
    for (TLabel* l : {&lbDWMC, &lbSBZTMC, &lbNDMC, &LbJEDWMC}) l->SetBounds(0, 8, 40, 14);
    lbSBZTTitle.SetVisible(false);
    lbSBZTMC.SetVisible(false);
    ActSBCZ.OnExecute = [this](TComponent&) {
        if (CheckCanSBCZ()) DoSBCZ();
    };
    ActBatchPrint.OnExecute = [this](TComponent&) { DoBatchPrint2(); };
    // Where CustomizeFrame docked no tree the action does nothing. Otherwise dock, tree and check
    // mark are switched together so that they cannot disagree.
    Action_ShowOrg.OnExecute = [this](TComponent&) {
        if (!tree_) return;
        const bool show = !K8P_Dock.Visible();
        K8P_Dock.SetVisible(show);
        tree_->SetVisible(show);
        Action_ShowOrg.SetChecked(show);
    };
}

std::unique_ptr<TAbsFixFilterBase> TFrmSQBExport::DefineAbsFixFilterClass() {
    return std::make_unique<TSQBExportFilter>();
}

// BuildUnitGrid copies the headings by position but writes the data in the order of kTextFields
// and kAmountFields. A column added, removed or moved here needs the same change in those arrays,
// in UnitDataSQL and, for a text column, in kFirstAmountCol.
void TFrmSQBExport::DefineQuery(TQELQueryDef& q) {
    q.SetShowRowNumber(true);
    for (const auto& [caption, field] :
         {std::pair{"类", "KMBML"}, {"款", "KMBMK"}, {"项", "KMBMX"}})
        q.CreateColumn(caption, field, qctString).AddCptns({"科目编码", caption});
    q.CreateColumn("科目名称", "KMMC", qctString);
    q.CreateColumn("项目编码及名称", "XMBMMC", qctString);
    for (const auto& [caption, field] : {std::pair{"合计", "QNYSHJ"}, {"改革前", "QNYSQ"}, {"改革后", "QNYSH"}})
        q.CreateColumn(caption, field, qctAmount).AddCptns({"全年预算数", caption});
    AddYearEndAmountGroup(q, "已核批集中支付用款计划数", "YKJHS");
    AddYearEndAmountGroup(q, "已核批集中支付实际支出数", "SJZFS");
    AddYearEndAmountGroup(q, "指标结余数", "ZBJYS");
    AddYearEndAmountGroup(q, "申请结转下年使用数", "JZXNS");
}

void TFrmSQBExport::CustomizeFrame() {
    TK8AbsFixQAlysBaseFrame::CustomizeFrame();
    TK8UIContext& context = GetK8Context();
    LbJEDWMC.SetCaption(treasury_models::GetJEDWMC(context));
    SetAlign(alClient);
    // A repeated call stops here, so a second tree is never docked.
    if (tree_) return;
    // An entry-level user is tied to the login unit and gets no tree; tree_ then stays null, which
    // the toggle and the batch print test for.
    if (treasury_models::GetJZZFOrgAthrztn(context, "11") == treasury_models::athEntry) {
        Action_ShowOrg.SetVisible(false);
        Condition().SetOrgID(context.GetOrgRwID());
        return;
    }
    tree_ = DockQryOrgTree(this, K8P_Dock, " ");
    Action_ShowOrg.SetVisible(true);
    Action_ShowOrg.SetChecked(true);
}

// ND is passed by reference and filled along with dwbh_. Both must be in the condition before the
// base method runs, because it receives the request after them.
void TFrmSQBExport::BeforeProcessRqst(IQELRequest& request) {
    TSQBExportFilter& condition = Condition();
    PrepareApprovalCondition(GetK8Context(), condition, dwbh_, condition.ND, lbDWMC, lbNDMC, lbSBZTMC);
    condition.DWBH = dwbh_;
    TK8AbsFixQAlysBaseFrame::BeforeProcessRqst(request);
}

void TFrmSQBExport::AfterProcessRqst(IQELRequest& request) {
    TK8AbsFixQAlysBaseFrame::AfterProcessRqst(request);
    LayoutTitleLabels({{&lbDWMCTitle, &lbDWMC}, {&lbNDTitle, &lbNDMC}, {&lbJEDWTitle, &LbJEDWMC}}, {200, 100, 0}, 200);
}

void TFrmSQBExport::PreparePrint(TK8QAlysPrinter& printer) {
    FixQAlysPreparePrint(GetK8Context(), printer, Condition().OrgID(), "", false, GetFilter().Caption());
}

bool TFrmSQBExport::CheckCanSBCZ() {
    return TopUnitReported(GetK8Context(), GetK8Context().GetCurrYearByLoginDate());
}

// The subject code is cut into its three levels by position: 2010301 gives 201, 03 and 01. The
// aliases are the names BuildUnitGrid looks up, so they must match the field arrays. A record
// whose subject is not in jc_yskm drops out through the inner join, while one without a project
// stays and shows blanks. Projects match on the record's year or on year 0.
std::string TFrmSQBExport::UnitDataSQL(const std::string& stdCode) const {
    // Rows are numbered as they are written (the record number in this order).
    return "select substr(km.stdcode,1,3) as KMBML, substr(km.stdcode,4,2) as KMBMK, substr(km.stdcode,6,2) as KMBMX, "
           "km.stdname as KMMC, nvl(xm.stdcode,'') || '  ' || nvl(xm.stdname,'') as XMBMMC, "
           "jy.QNYSSHJ as QNYSHJ, jy.QNYSSSDQ as QNYSQ, jy.QNYSSSDH as QNYSH, "
           "jy.PFYKJHSHJ as YKJHSHJ, jy.PFYKJHSJBZJ as YKJHSJBZJ, jy.PFYKJHSJBSQ as YKJHSJBSQ, "
           "jy.PFYKJHSXMZJ as YKJHSXMZJ, jy.PFYKJHSXMSQ as YKJHSXMSQ, "
           "jy.QNSJZCSDHXJ as SJZFSHJ, jy.QNSJZCJBZJ as SJZFSJBZJ, jy.QNSJZCJBSQ as SJZFSJBSQ, "
           "jy.QNSJZCXMZJ as SJZFSXMZJ, jy.QNSJZCXMSQ as SJZFSXMSQ, "
           "jy.ZBJYSHJ as ZBJYSHJ, jy.ZBJYSHJJBZJ as ZBJYSJBZJ, jy.ZBJYSJBSQ as ZBJYSJBSQ, "
           "jy.ZBJYSXMZJ as ZBJYSXMZJ, jy.ZBJYSXMSQ as ZBJYSXMSQ, "
           "jy.SQJZHJ as JZXNSHJ, jy.SQJHJBZJ as JZXNSJBZJ, jy.SQJZJBSQ as JZXNSJBSQ, "
           "jy.SQJZXMZJ as JZXNSXMZJ, jy.SQJZXMSQ as JZXNSXMSQ "
           "from jzzf_cznzjy jy left join sys_orgunit org on jy.dwbh = org.orgguid "
           "inner join jc_yskm km on km.stdcode=jy.kmbm "
           "left join jc_zfxm xm on xm.stdcode=jy.zfxmbm and (xm.nd=jy.nd or xm.nd = 0) "
           "where org.stdcode = " + QuotedStr(stdCode) + " and jy.nd = " +
           std::to_string(GetK8Context().GetCurrYearByLoginDate()) + " order by km.stdcode, xm.stdcode";
}

// Fills the grid from top to bottom: headings in rows 5 to 7, records from row 8, the title block
// in rows 2 to 4 and the total in the last row. The result grid must already have its columns and
// heading rows, since column count, captions, merges and widths come from it. One extra column is
// added at the right; titles and amounts stop before it.
void TFrmSQBExport::BuildUnitGrid(TK8GridView& grid, const TQELRecordSet& rows, const std::string& orgCode,
                                  const std::string& unitName) {
    const TK8GridView& result = GetGridView();
    const int cols = result.ColCount() + 1;
    const int last = cols - 1;
    const int records = rows.RecordCount();
    grid.SetColCount(cols);
    grid.SetRowCount(kFirstDataRow + records);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    // Rows 5-7: the heading rows of the result grid.
    for (int r = 1; r <= 3 && r < result.RowCount(); ++r)
        for (int c = 1; c < result.ColCount(); ++c) grid.SetCells(c, r + 4, result.Cells(c, r));
    // Only merges lying wholly within heading rows 1 to 3 are taken over, moved down by four: one
    // over rows 1 to 2 lands on rows 5 to 6.
    for (const TGridRect& m : result.Merges())
        if (m.Top >= 1 && m.Bottom <= 3 && m.Left >= 1) grid.MergeCells({m.Left, m.Top + 4, m.Right, m.Bottom + 4});
    // The records.
    std::vector<platform::Currency> totals(static_cast<size_t>(cols));
    for (int i = 0; i < records; ++i) {
        const int row = kFirstDataRow + i;
        grid.SetCells(1, row, std::to_string(i + 1));
        grid.Cell(1, row).Alignment = taCenter;
        for (int t = 0; t < 5; ++t) {
            grid.SetCells(2 + t, row, sqlvalue::AsString(rows.Cell(i, rows.FindField(kTextFields[t]))));
            grid.Cell(2 + t, row).Alignment = taLeftJustify;
        }
        int col = kFirstAmountCol;
        for (const char* field : kAmountFields) {
            const int f = rows.FindField(field);
            // A field the query does not deliver counts as 0 and does not stop the export; the
            // zero is blanked at the end.
            const double value = f < 0 ? 0 : sqlvalue::AsFloat(rows.Cell(i, f));
            SetAmount(grid, col, row, value);
            // Totals are added up as Currency and only turned into double for display, so binary
            // rounding errors do not pile up over many rows.
            totals[size_t(col)] += platform::MoneyOf(value);
            ++col;
        }
    }
    // Rows 2-4: title, unit code, unit name, date and amount unit.
    grid.SetCells(1, 2, kTitle);
    Merge(grid, 1, 2, last - 1, 2);
    for (int c = 1; c < last; ++c) grid.SetCellFont(c, 2, "", 18, true);
    grid.Cell(1, 2).Alignment = taCenter;
    grid.SetRowHeight(2, 30);
    grid.SetCells(1, 3, "组织机构代码:" + orgCode);
    Merge(grid, 1, 3, 5, 3);
    grid.SetCells(last - 1, 3, "共1页");
    grid.Cell(last - 1, 3).Alignment = taRightJustify;
    grid.SetCells(1, 4, "申报单位（盖章）:" + unitName);
    Merge(grid, 1, 4, 5, 4);
    grid.SetCells(12, 4, "制表日期:" + DateToStr(GetK8Context().GetCurrLoginDate()));
    Merge(grid, 12, 4, 13, 4);
    grid.SetCells(last - 1, 4, kExportAmountUnitNote);
    grid.Cell(last - 1, 4).Alignment = taRightJustify;
    StyleExportHead(result, grid);
    // The total row.
    grid.SetRowCount(grid.RowCount() < 32 ? 34 : grid.RowCount() + 1);
    const int total = grid.RowCount() - 1;
    grid.SetCells(1, total, "合计");
    Merge(grid, 1, total, 6, total);
    grid.Cell(1, total).Alignment = taCenter;
    for (int c = kFirstAmountCol; c < last; ++c) SetAmount(grid, c, total, totals[size_t(c)].ToDouble());
    // Zeros stay empty; one font; widths of the result grid.
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c) {
            TGridCell& cell = grid.Cell(c, r);
            // This pass runs after the total row is written, so zero totals are blanked too. The
            // comparison is on the formatted text, so an amount such as 0.004 that rounds to 0.00
            // also disappears.
            if (cell.Text == "0.00") {
                cell.Text.clear();
                cell.Value = Variant();
            }
            cell.FontName = "宋体";
        }
    // The extra column has no counterpart in the result grid and gets 64. Column 1 is narrowed
    // afterwards, as this loop would overwrite it.
    for (int c = 0; c < cols; ++c) grid.Columns(c).Width = c < result.ColCount() ? result.Columns(c).Width : 64;
    grid.Columns(1).Width = 10;
}

// Writes one workbook per unit into a chosen folder. ActSBCZ calls it only after CheckCanSBCZ has
// agreed; the method itself does not repeat that test.
void TFrmSQBExport::DoSBCZ() {
    TK8UIContext& context = GetK8Context();
    std::string folder;
    if (!SelectDirectory("请选择进行存放的目录", "", folder)) return;
    folder = Trim(folder);
    std::error_code ec;
    // With the error code argument an unreadable path yields false and leads to the message, where
    // the other overload would throw.
    if (!fs::is_directory(folder, ec)) {
        K8MsgHint("您所选择的目录不存在。");
        return;
    }
    // For level 3 the statement selects the units of level 3 and those from -3 to 1, so the top
    // unit and the negative levels come along while level 2 is left out.
    const int level = treasury_models::GetFWHFOrgLevel(context, "11");
    auto units = context.OpenRecordSet(
        Format("Select Stdcode,StdName,OrgGuid,yqm,\"LEVEL\" from Sys_OrgUnit org Where \"LEVEL\"=%d or "
               "(\"LEVEL\">=-%d and \"LEVEL\"<=1) order by stdcode ",
               {level, level}));
    if (units->Eof()) return;
    // The name is built from the record the cursor stands on, so it has to be taken before Next is
    // called.
    auto fileOf = [&](const TQELRecordSet& rs) {
        return (fs::path(folder) / ("单位核定表-" + rs.FieldByName("Stdcode").AsString() +
                                    rs.FieldByName("StdName").AsString() + ".xls"))
            .string();
    };
    // The question is put once for the whole run, judged by the file of the first unit, and not
    // again for each unit.
    if (fs::exists(fileOf(*units), ec) && !K8MsgAsk("文件已经存在，程序会将数据存入新增页签!\r\n是否继续？")) return;
    std::string empty;
    for (; !units->Eof(); units->Next()) {
        const std::string code = units->FieldByName("Stdcode").AsString();
        const std::string name = units->FieldByName("StdName").AsString();
        auto rows = context.OpenRecordSet(UnitDataSQL(code));
        // A unit without rows gets no workbook; it is collected for the closing message.
        if (rows->Eof()) {
            empty += "\r\n单位:" + code + " " + name;
            continue;
        }
        // A new grid per unit keeps merges, fonts and rows of the previous unit out of the next
        // sheet.
        TK8GridView grid;
        // The top unit shows its own code in row 3, the others their yqm value. The file name uses
        // Stdcode for both.
        const std::string orgCode =
            units->FieldByName("LEVEL").AsString() == "1" ? code : units->FieldByName("yqm").AsString();
        BuildUnitGrid(grid, *rows, orgCode, name);
        platform::SaveToXls(ExportSheetOfGrid(grid, DefineXLSSheetName()), fileOf(*units), DefineXLSSheetName());
    }
    if (empty.empty())
        K8MsgHint("导出完成!");
    else
        K8MsgHint("财政结余为0的单位如下:\r\n" + empty + "\r\n" + "\r\n" + "导出完成!");
}

void TFrmSQBExport::DoBatchPrint2() {
    if (!K8MsgAsk("确定要批量打印所有单位的数据吗？", false)) return;
    if (!tree_) return;
    TTreeView& tree = tree_->K8TV_Orgs;
    for (TTreeNode* node : tree.AllNodes()) {
        // Selecting the node that is already selected would be no change, so its handler is called
        // directly; the other nodes are loaded through the selection. The new data must be in
        // DataSet when the call returns, since the test and the print follow at once. Nodes
        // without records print nothing.
        if (tree.Selected() == node)
            tree_->OrgsChange(node);
        else
            tree.SetSelected(node);
        if (DataSet() && DataSet()->RecordCount() > 0) GetPrinter().GridPrintNoSetUp();
    }
}

K8_REGISTER_FRAMES(TFrmSQBExport);

}  // namespace treasury_client
