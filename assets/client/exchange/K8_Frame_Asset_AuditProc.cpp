/*
 * Lists the audit bills of the current unit and exchanges audit data and audit parameters through
 * files. The filter controls are gathered into a TAuditListFilter, turned into a where clause and
 * run by FillGrid, which writes the result into the grid. Later steps read the grid, not the
 * database: the check column chooses the bills to export, and hidden columns carry the identifiers
 * for showing a bill. FillGrid clears all ticks, so an export collects its bills before the grid
 * is filled again. The file work itself is left to TAuditProc.
 */
#include "K8_Frame_Asset_AuditProc.h"

#include <fmt/format.h>

#include "K8_Util_BillAuditProc.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/datapack/bizcaptions.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8_Frame_AssetAuditProc);

namespace {

// Grid columns of the list (column 0 is the row header).
enum : int {
    // A query field i stands in column i + 2, after the row header and the check column: BillDate
    // is field 4 and so column 6. These numbers, the select list in FillGrid and kAuditColumns
    // must change together.
    colAuditCheck = 1,
    colAuditBillType = 3,
    colAuditBillDate = 6,
    colAuditBillRwID = 7,
    colAuditBillTag = 8,
    colAuditBillGuid = 9,
    colAuditModelID = 10,
    colAuditModelClassID = 11,
};

struct TAuditColumn {
    const char* Header;
    int Width;
    bool Visible;
};
// Entry c - 1 describes grid column c. The last five are hidden and only carry values for ShowBill
// and the export.
constexpr TAuditColumn kAuditColumns[] = {
    {"选择", 30, true},      {"单据编号", 120, true}, {"单据类型", 140, true}, {"资产大类", 150, true},
    {"审批金额", 100, true}, {"单据日期", 140, true}, {"BillRwID", 10, false}, {"BillTag", 10, false},
    {"BillGuid", 10, false}, {"ModelID", 10, false},  {"ModelClassID", 10, false},
};

std::string WithoutModelWord(const std::string& name) {
    return platform::StringReplace(name, "模型", "", platform::rfReplaceAll);
}

// Reads a cell as a non-negative number. Empty text, a sign, a letter or more than ten digits
// gives 0, which ShowBill treats as missing; the length limit also keeps stoll from throwing.
int CellNumber(const std::string& text) {
    const std::string t = platform::Trim(text);
    if (t.empty() || t.size() > 10 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
    return int(std::stoll(t));
}

}  // namespace

// Builds the where clause for the bill list. The first condition gets " where " and later ones "
// and ". With no bill type, no dates, unit 5 and state 0 the result is " where H.OrgID = 5 and
// H.auditstate = 0". The unit condition is always added, so the text is never empty.
std::string AuditListConditions(int sqlType, const TAuditListFilter& filter) {
    std::string text;
    auto add = [&text](const std::string& condition) { text += (text.empty() ? " where " : " and ") + condition; };
    if (filter.BillTag > 0) add(fmt::format("H.BillTag = {}", filter.BillTag));
    if (filter.ByDate) {
        const std::string from = platform::QuotedStr(platform::DateToStr(filter.DateFrom));
        const std::string to = platform::QuotedStr(platform::DateToStr(filter.DateTo));
        // This database type gets an explicit conversion, whose mask requires DateToStr to give
        // year-month-day text; the other types compare with the quoted text directly. Both bounds
        // are inclusive.
        if (sqlType == 1)
            add(fmt::format("H.BillDate >= TO_DATE({}, 'YYYY-MM-DD') and H.BillDate <= TO_DATE({}, 'YYYY-MM-DD')",
                            from, to));
        else
            add(fmt::format("H.BillDate >= {} and H.BillDate <= {}", from, to));
    }
    add(fmt::format("H.OrgID = {}", filter.OrgID));
    // State 0 is a real state, so only a negative value means no restriction, whereas a bill type
    // must be above 0 to count.
    if (filter.AuditState >= 0) add(fmt::format("H.auditstate = {}", filter.AuditState));
    return text;
}

TK8_Frame_AssetAuditProc::TK8_Frame_AssetAuditProc() {
    K8ComboBox_BillType.Style = platform::csDropDownList;
    K8ComboBox_AuditType.Style = platform::csDropDownList;
    Action_ShowBill.SetHint("显示单据");
    K8Button_Search.SetAction(&Action_Search);
    Action_Search.OnExecute = [this](platform::TComponent&) { FillGrid(); };
    Action_SelAll.OnExecute = [this](platform::TComponent&) { SetAllChecked(true); };
    Action_UnSelAll.OnExecute = [this](platform::TComponent&) { SetAllChecked(false); };
    Action_ShowBill.OnExecute = [this](platform::TComponent&) { ShowBill(); };
    Action_ShowBill.OnUpdate = [this](platform::TComponent&) {
        // Row 0 holds the headers, and the blank row of an empty list has no GUID, so neither
        // enables the action.
        Action_ShowBill.SetEnabled(GridView.Row() >= 1 && GridView.Row() < GridView.RowCount() &&
                                   !GridView.Cells(colAuditBillGuid, GridView.Row()).empty());
    };
    Action_Exprot.OnExecute = [this](platform::TComponent&) { ExportAuditData(); };
    Action_Import.OnExecute = [this](platform::TComponent&) { ImportAuditData(); };
    Action_ExportParam.OnExecute = [this](platform::TComponent&) { ExportAuditParam(); };
    Action_ImportParam.OnExecute = [this](platform::TComponent&) { ImportAuditParam(); };
    Action_Close.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    // Ticking the box opens the two date fields, and Filter then applies the range; unticked,
    // bills of any date are listed.
    K8CB_ShowAll.OnClick = [this](platform::TComponent&) {
        K8DatePickEdit_MinDate.SetEnabled(K8CB_ShowAll.Checked());
        K8DatePickEdit_MaxDate.SetEnabled(K8CB_ShowAll.Checked());
    };
    // A click on a check cell ticks or unticks the bill.
    GridView.OnSelectCell = [this](platform::TK8GridView&, int col, int row, bool&) {
        // The header and the blank placeholder row cannot be ticked.
        if (col != colAuditCheck || row < 1 || GridView.Cells(colAuditBillGuid, row).empty()) return;
        GridView.SetCells(colAuditCheck, row, GridView.Cells(colAuditCheck, row) == "1" ? "0" : "1");
    };
    GridView.OnDblClick = [this](platform::TComponent&) { Action_ShowBill.Execute(); };
}

void TK8_Frame_AssetAuditProc::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("离线审批");
}

// Sets the starting filter and then loads the list. Both combo boxes must be filled before
// FillGrid, because Filter reads their selection. Later changes to the filter controls take effect
// with the next search.
void TK8_Frame_AssetAuditProc::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    const platform::TDateTime today = GetK8Context().GetCurrLoginDate();
    K8DatePickEdit_MinDate.SetDate(today);
    K8DatePickEdit_MaxDate.SetDate(today);
    K8CB_ShowAll.SetChecked(false);
    K8DatePickEdit_MinDate.SetEnabled(false);
    K8DatePickEdit_MaxDate.SetEnabled(false);
    FillBillTypes();
    FillAuditTypes();
    FillGrid();
}

void TK8_Frame_AssetAuditProc::FillBillTypes() {
    K8ComboBox_BillType.Clear();
    K8ComboBox_BillType.AddItem("全部");
    // Offers only formats that occur in the audit table. Each entry carries its RWID as int32_t,
    // the type Filter casts back to; the first entry carries nothing.
    auto rs = GetK8Context().OpenRecordSet(
        " select RWID, BillName from JC_BillFormat where RwID in (select distinct BillTag from GD_BillAudit_H) and "
        "BillType = 3 order by RwID");
    for (; !rs->Eof(); rs->Next())
        K8ComboBox_BillType.AddItem(WithoutModelWord(rs->Fields(1).AsString()), int32_t(rs->Fields(0).AsInteger()));
    K8ComboBox_BillType.SetItemIndex(0);
}

void TK8_Frame_AssetAuditProc::FillAuditTypes() {
    K8ComboBox_AuditType.Clear();
    K8ComboBox_AuditType.AddItem("全部", int32_t(0));
    for (int32_t state = 0; state <= 3; ++state) K8ComboBox_AuditType.AddItem(platform::K8AuditStateDes[state], state);
    // State s stands at index s + 1, so index 1 preselects state 0.
    K8ComboBox_AuditType.SetItemIndex(1);
}

TAuditListFilter TK8_Frame_AssetAuditProc::Filter() const {
    TAuditListFilter filter;
    if (K8ComboBox_BillType.ItemIndex() > 0) filter.BillTag = std::any_cast<int32_t>(K8ComboBox_BillType.SelectedObject());
    filter.ByDate = K8CB_ShowAll.Checked();
    filter.DateFrom = K8DatePickEdit_MinDate.Date();
    filter.DateTo = K8DatePickEdit_MaxDate.Date();
    filter.OrgID = GetK8Context().GetOrgRwID();
    // The entry for all states carries 0, just like state 0, so the index and not the object tells
    // them apart.
    if (K8ComboBox_AuditType.ItemIndex() > 0)
        filter.AuditState = std::any_cast<int32_t>(K8ComboBox_AuditType.SelectedObject());
    return filter;
}

void TK8_Frame_AssetAuditProc::FillGrid() {
    platform::TK8UIContext& ctx = GetK8Context();
    // The left joins keep bills whose asset class or bill format is not found; their joined cells
    // stay empty. The order of the selected fields fixes the grid columns.
    auto rs = ctx.OpenRecordSet(fmt::format(
        " select  BillCode as 单据编号, t1.BillName as 单据类型, t0.StdName as 资产大类,  AuditAmount as 审批金额, "
        "BillDate as 单据日期,  BillRwID, BillTag, BillGuid, t1.ModelID, t1.ModelClassID  from gd_billaudit_H H  "
        "left join JC_CardSort t0 on t0.RwID = H.CardSortID  left join JC_BillFormat t1 on t1.RwID = H.BillTag  {}  "
        "order by BillTag ",
        AuditListConditions(ctx.GetSqlType(), Filter())));
    const int fields = rs->FieldCount();
    int records = 0;
    // Counts by walking the set once, since the grid is sized before it is filled; the second loop
    // starts again from the first record.
    for (rs->First(); !rs->Eof(); rs->Next()) ++records;
    GridView.ClearCells();
    GridView.SetColCount(fields + 2);
    // An empty result still gets one blank row below the header, recognised elsewhere by its empty
    // GUID cell.
    GridView.SetRowCount(records > 0 ? records + 1 : 2);
    for (int c = 1; c < GridView.ColCount() && c <= int(std::size(kAuditColumns)); ++c) {
        const TAuditColumn& column = kAuditColumns[c - 1];
        GridView.SetCells(c, 0, column.Header);
        GridView.Columns(c).Width = column.Width;
        GridView.Columns(c).Visible = column.Visible;
    }
    int row = 1;
    for (rs->First(); !rs->Eof(); rs->Next(), ++row) {
        GridView.SetCells(colAuditCheck, row, "0");
        for (int i = 0; i < fields; ++i) {
            const int col = i + 2;
            std::string text;
            if (rs->Fields(i).IsNull())
                text.clear();
            else if (col == colAuditBillType)
                text = WithoutModelWord(rs->Fields(i).AsString());
            else if (col == colAuditBillDate)
                text = platform::DateToStr(rs->Fields(i).AsDateTime());
            else if (col == colAuditBillGuid)
                text = platform::GUIDToString(rs->Fields(i).AsGUID());
            else
                text = rs->Fields(i).AsString();
            GridView.SetCells(col, row, text);
            // Data cells are locked; the check column is not.
            GridView.Cell(col, row).ReadOnly = true;
        }
    }
    // The current cell off the check column, so that a click on any check cell ticks it.
    GridView.FocusCell(2, 1);
}

void TK8_Frame_AssetAuditProc::SetAllChecked(bool checked) {
    for (int row = 1; row < GridView.RowCount(); ++row)
        if (!GridView.Cells(colAuditBillGuid, row).empty()) GridView.SetCells(colAuditCheck, row, checked ? "1" : "0");
}

// Opens the bill of the current row from the identifiers in its hidden cells. All four must be
// positive, so a blank row or a bill without a format is passed over. The bill tag serves as both
// bill type and format ID, and the request goes out as a filter atom.
void TK8_Frame_AssetAuditProc::ShowBill() {
    const int row = GridView.Row();
    if (row < 1 || row >= GridView.RowCount()) return;
    const int classID = CellNumber(GridView.Cells(colAuditModelClassID, row));
    const int modelID = CellNumber(GridView.Cells(colAuditModelID, row));
    const int billID = CellNumber(GridView.Cells(colAuditBillRwID, row));
    const int billTag = CellNumber(GridView.Cells(colAuditBillTag, row));
    if (classID < 1 || modelID < 1 || billID < 1 || billTag < 1) return;
    platform::TBillReferenceFilterAtom atom;
    atom.Owner = this;
    atom.Data.BillType = billTag;
    atom.Data.FormatID = billTag;
    atom.Data.ModelClassID = uint32_t(classID);
    atom.Data.RefKind = 2;
    atom.Data.BillIDs = {billID};
    atom.Data.ShowFlag1 = true;
    atom.Data.ShowFlag2 = true;
    DoFilterObject(atom, 0);
}

// Exports the ticked bills. Their GUIDs are collected first, as the closing FillGrid resets the
// ticks whether the export succeeded or failed. With nothing ticked or the dialog cancelled, it
// returns early and the ticks stay.
void TK8_Frame_AssetAuditProc::ExportAuditData() {
    std::vector<platform::TGUID> guids;
    for (int row = 1; row < GridView.RowCount(); ++row)
        if (GridView.Cells(colAuditCheck, row) == "1" && !GridView.Cells(colAuditBillGuid, row).empty())
            guids.push_back(platform::StringToGUID(GridView.Cells(colAuditBillGuid, row)));
    if (guids.empty()) {
        platform::K8MsgHint("请先选择数据！");
        return;
    }
    TAuditProc proc(GetK8Context());
    platform::TSaveDialog dialog;
    dialog.Title = "导出审批数据";
    dialog.Filter = AuditDataFileFilter;
    dialog.DefaultExt = AuditDataFileExt;
    dialog.FileName =
        AuditFileDefaultName(proc.OrgUnit().FieldByName("StdName").AsString(), AuditDataNameSuffix, platform::Now());
    if (!dialog.Execute()) return;
    try {
        proc.DoSaveAuditDataToFile(0, guids, dialog.FileName, false);
        platform::K8MsgHint("导出审批数据成功！");
    } catch (const platform::EQELException& e) {
        platform::K8MsgHint(std::string("导出审批数据失败，原因：\r\n") + e.what());
    }
    FillGrid();
}

void TK8_Frame_AssetAuditProc::ImportAuditData() {
    platform::TOpenDialog dialog;
    dialog.Title = "导入审批数据";
    dialog.Filter = AuditDataFileFilter;
    dialog.DefaultExt = AuditDataFileExt;
    dialog.Options = platform::ofAllowMultiSelect | platform::ofFileMustExist;
    if (!dialog.Execute()) return;
    std::string report;
    for (const std::string& file : dialog.Files) {
        try {
            // Each file gets its own TAuditProc and its own try block, so a file failing with a
            // platform error is noted in the report and the next one still runs.
            TAuditProc proc(GetK8Context());
            proc.DoLoadAuditDataFromFile(file);
            report += "\r\n文件【" + file + "】导入成功！";
        } catch (const platform::EQELException& e) {
            report += "\r\n文件【" + file + "】导入失败！\r\n" + e.what();
        }
    }
    platform::K8MsgHint(report.empty() ? "没有数据待导入！" : report);
    FillGrid();
}

void TK8_Frame_AssetAuditProc::ExportAuditParam() {
    TAuditProc proc(GetK8Context());
    platform::TSaveDialog dialog;
    dialog.Title = "导出审批参数";
    dialog.Filter = AuditParamFileFilter;
    dialog.DefaultExt = AuditParamFileExt;
    dialog.FileName =
        AuditFileDefaultName(proc.OrgUnit().FieldByName("StdName").AsString(), AuditParamNameSuffix, platform::Now());
    if (!dialog.Execute()) return;
    std::string message;
    // Failure comes back as false with the reason in message, unlike the audit data export, which
    // reports it by exception.
    if (proc.DoSaveAuditParamToFile(dialog.FileName, message))
        platform::K8MsgHint("导出成功！");
    else
        platform::K8MsgHint("导出失败！\r\n" + message);
}

void TK8_Frame_AssetAuditProc::ImportAuditParam() {
    platform::TOpenDialog dialog;
    dialog.Title = "导入审批参数";
    dialog.Filter = AuditParamFileFilter;
    dialog.DefaultExt = AuditParamFileExt;
    dialog.Options = platform::ofAllowMultiSelect | platform::ofFileMustExist;
    if (!dialog.Execute()) return;
    // One TAuditProc handles all chosen files and returns a single report. The grid is not filled
    // again here, unlike after an import of audit data.
    TAuditProc proc(GetK8Context());
    const std::string report = proc.DoLoadAuditParamFromFiles(dialog.Files);
    platform::K8MsgHint(report.empty() ? "没有数据需要导入！" : report);
}

}  // namespace assets_client
