/*
 * Shows the rows of DEC_LogData in a grid and lets the user filter, delete and export them. Query
 * builds its statement with QuerySql from the four filter controls and refills the grid; the
 * deletions and the export then work from the grid's cells, not from a record set. So the grid
 * layout is shared state: SetupGrid must run before Query, and Query has to leave one empty row at
 * the end, because CurrentRowDeletable and DeleteAll count on it.
 */
#include "K8_DEC_Frame_LogDataPack.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/datapack/bizcaptions.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8Frame_DECLog_DataPack);

namespace {

// Grid layout: row 0 hidden, row 1 the headers, the rows from 2 on, one
// empty row after them; column 9 the file's identifier.
constexpr int kLogHeaderRow = 1;
constexpr int kLogFirstRow = 2;
constexpr int kLogFileIDCol = 9;

struct TLogColumn {
    const char* Header;
    int Width;  // 0: the grid's
    bool Visible;
};
// Entry i describes grid column i + 1 and pairs with entry i of kLogColumnFields, so both arrays
// keep the same order and length. FileID is entry 8 in both, which makes it column 9, the value of
// kLogFileIDCol.
constexpr TLogColumn kLogColumns[] = {
    {"单据G_Id", 0, false}, {"文件名", 0, true},   {"执行情况", 150, true},
    {"动作描述", 150, true}, {"服务器地址", 0, true}, {"用户", 0, true},
    {"当前日期", 0, true},  {"描述", 150, true},   {"文件唯一标识", 150, false},
};

constexpr const char* kLogColumnFields[] = {"G_Id",   "FileName", "ExcState", "ActDes", "SvrIP",
                                           "UserName", "Logdate", "Des",      "FileID"};

}  // namespace

// DeleteItem is a reference bound to the entry K8PopupLog creates, so the header must keep
// K8PopupLog declared before it.
TK8Frame_DECLog_DataPack::TK8Frame_DECLog_DataPack() : DeleteItem(K8PopupLog.AddItem("miDelete", "删除")) {
    K8GV_LogDataPack.PopupMenu = &K8PopupLog;
    DeleteItem.SetAction(&DeleteAction);
    K8PopupLog.OnPopup = [this](platform::TComponent&) { DeleteItem.SetEnabled(CurrentRowDeletable()); };
    K8CBExcState.Style = platform::csDropDownList;
    QueryButton.OnClick = [this](platform::TComponent&) { Query(); };
    RefreshAction.OnExecute = [this](platform::TComponent&) { Query(); };
    DeleteAction.OnExecute = [this](platform::TComponent&) { DeleteCurrent(); };
    DeleteAllAction.OnExecute = [this](platform::TComponent&) { DeleteAll(); };
    ExportAction.OnExecute = [this](platform::TComponent&) { Export(); };
    CloseAction.OnExecute = [this](platform::TComponent&) {
        SetModalResult(platform::mrNo);
        CloseParentForm();
    };
}

void TK8Frame_DECLog_DataPack::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("日志管理");
}

void TK8Frame_DECLog_DataPack::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    const platform::TDateTime login = GetK8Context().GetCurrLoginDate();
    K8DateStart.SetDate(login);
    K8DateEnd.SetDate(login);
    SetupGrid();
    Query();
    K8CBExcState.Clear();
    K8CBExcState.AddItem("全部");
    for (const char* caption : platform::CK8DECFileHandleResultType) K8CBExcState.AddItem(caption);
    K8CBExcState.SetItemIndex(0);
}

void TK8Frame_DECLog_DataPack::SetupGrid() {
    auto& g = K8GV_LogDataPack;
    g.SetColCount(10);
    g.SetRowCount(3);
    g.SetFixedRows(2);
    g.SetRowVisible(0, false);
    g.Columns(0).Visible = false;
    for (int c = 1; c <= 9; ++c) {
        const TLogColumn& column = kLogColumns[c - 1];
        g.SetCells(c, kLogHeaderRow, column.Header);
        if (column.Width) g.Columns(c).Width = column.Width;
        g.Columns(c).Visible = column.Visible;
        g.Columns(c).ReadOnly = true;
    }
}

std::string TK8Frame_DECLog_DataPack::QuerySql(const std::string& address, const std::string& result,
                                               platform::TDateTime from, platform::TDateTime to) {
    std::string sql = "select * from DEC_LogData where 1=1 ";
    const std::string server = platform::Trim(address);
    if (!server.empty()) sql += " and SvrIP = " + platform::QuotedStr(server);
    const std::string state = platform::Trim(result);
    // Both an empty text and 全部 put no condition on ExcState; another caption is matched anywhere
    // in the column.
    if (!state.empty() && state != "全部") sql += " and ExcState like " + platform::QuotedStr("%" + state + "%");
    return sql + fmt::format(" and LogDate >= '{}' and LogDate <= '{}' ", platform::FormatDateTime("yyyy-mm-dd", from),
                             platform::FormatDateTime("yyyy-mm-dd", to));
}

void TK8Frame_DECLog_DataPack::Query() {
    auto& g = K8GV_LogDataPack;
    auto rs = GetK8Context().OpenRecordSet(
        QuerySql(K8EditSvrIP.Text(), K8CBExcState.Text(), K8DateStart.Date(), K8DateEnd.Date()));
    g.SetRowCount(3);
    for (int c = 1; c <= 9; ++c) g.SetCells(c, kLogFirstRow, "");
    int row = kLogFirstRow;
    for (; !rs->Eof(); rs->Next(), ++row) {
        for (int c = 1; c <= 9; ++c) g.SetCells(c, row, rs->FieldByName(kLogColumnFields[c - 1]).AsString());
        // The count covers the zero-based row just filled and one empty row after it. Two records
        // go to rows 2 and 3: after the second the count is 3 + 2 = 5 and row 4 is blanked.
        g.SetRowCount(row + 2);
        for (int c = 1; c <= 9; ++c) g.SetCells(c, row + 1, "");
    }
}

bool TK8Frame_DECLog_DataPack::CurrentRowDeletable() const {
    const auto& g = K8GV_LogDataPack;
    const int row = g.Row();
    // With two records the count is 5, so rows 2 and 3 pass and the empty row 4 does not.
    return row >= kLogFirstRow && row < g.RowCount() - 1 && !platform::Trim(g.Cells(kLogFileIDCol, row)).empty();
}

void TK8Frame_DECLog_DataPack::DeleteCurrent() {
    auto& g = K8GV_LogDataPack;
    // Checked again here because the method is public and can be reached without the pop-up menu's
    // own test.
    if (!CurrentRowDeletable()) return;
    const int row = g.Row();
    const std::string fileID = g.Cells(kLogFileIDCol, row);
    if (!platform::K8MsgAsk("确定要删除这一行吗？")) return;
    GetK8Context().ExecuteSQL(fmt::format("delete from DEC_LogData where FileID in ({})", platform::QuotedStr(fileID)));
    g.DeleteRows(row);
}

void TK8Frame_DECLog_DataPack::DeleteAll() {
    auto& g = K8GV_LogDataPack;
    if (g.RowCount() <= 3) return;
    if (!platform::K8MsgAsk("确定删除全部的任务吗？")) return;
    std::string ids;
    // Runs from the bottom up, so deleting a row does not shift the ones still to be visited. The
    // empty last row has no identifier and is passed over.
    for (int row = g.RowCount() - 1; row >= kLogFirstRow; --row) {
        const std::string fileID = g.Cells(kLogFileIDCol, row);
        if (platform::Trim(fileID).empty()) continue;
        ids += "," + platform::QuotedStr(fileID);
        g.DeleteRows(row);
    }
    // Rows without a file identifier stay, in the table as in the list.
    if (ids.empty()) return;
    // Each identifier was added with a leading comma: ,'a','b' loses its first character and
    // becomes the list 'a','b'.
    GetK8Context().ExecuteSQL(fmt::format("delete from DEC_LogData where FileID in ({})", ids.substr(1)));
}

void TK8Frame_DECLog_DataPack::Export() {
    platform::TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = platform::ofOverwritePrompt | platform::ofPathMustExist;
    if (!dialog.Execute()) return;
    try {
        std::error_code ec;
        // This exists reports trouble through ec, while remove throws; the handler below turns
        // that into a message, and the closing hint is not reached.
        if (std::filesystem::exists(dialog.FileName, ec)) std::filesystem::remove(dialog.FileName);
        platform::SaveGridToXls(K8GV_LogDataPack, dialog.FileName);
    } catch (const std::exception& e) {
        platform::RaiseMsgToUI(std::string("导出日志文件时出错：") + e.what());
    }
    platform::K8MsgHint("导出日志文件完毕!");
}

}  // namespace assets_client
