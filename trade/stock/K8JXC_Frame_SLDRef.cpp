/*
 * Two selection dialogs query the stock service and show the answers in grids laid out and filled
 * by the shared helpers. Each takes a request object in CreateNotify, runs its first query at once
 * and, on selection, writes the choice into that object and closes with result 1. Beside each
 * selectable grid runs a vector of row IDs, indexed by grid row with 0 for no record, so both must
 * be rebuilt together. In the copy dialog, moving to another requisition fetches its lines and its
 * stored text.
 */
#include "K8JXC_Frame_SLDRef.h"

#include <algorithm>

#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/remote/request.h"

namespace stock_client {

K8_REGISTER_FRAMES(TK8SLDSelectFrame, TK8SLDRefFrame);

namespace {

// Describes one data column: heading, layout and the record set field it shows. Number selects the
// format with two decimals.
struct TGridColumn {
    const char* Caption;
    int Width;
    platform::TAlignment Align;
    const char* Field;
    bool Number;
};

// Lays out a grid with a fixed first column and the columns.
void InitColumns(platform::TK8GridView& grid, const std::vector<TGridColumn>& columns) {
    // The extra column is the fixed one, so columns[0] lands in grid column 1; six descriptions
    // give seven grid columns.
    grid.SetColCount(int(columns.size()) + 1);
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.Columns(0).Width = 12;
    for (size_t i = 0; i < columns.size(); ++i) {
        auto& col = grid.Columns(int(i) + 1);
        col.Caption = columns[i].Caption;
        col.Width = columns[i].Width;
        col.Alignment = columns[i].Align;
        grid.SetCells(int(i) + 1, 0, columns[i].Caption);
    }
}

// Fills the grid from the record set (at least one data row); answers the
// values of idField per row (index = row).
std::vector<int32_t> FillColumns(platform::TK8GridView& grid, const std::vector<TGridColumn>& columns,
                                 const platform::TQELRecordSet* source, const char* idField) {
    grid.ClearCells();
    // Walking the records moves the cursor, which the const source does not allow, so a local copy
    // is used.
    platform::TQELRecordSet rs = source ? *source : platform::TQELRecordSet();
    const int n = source ? rs.RecordCount() : 0;
    // Five records give 6 rows; none, or no source, still gives the heading and one blank row.
    grid.SetRowCount(std::max(2, n + 1));
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, 0, grid.Columns(c).Caption);
    // Slot 0 belongs to the heading and stays 0, as does the slot of a blank row. Callers take 0
    // as nothing to select.
    std::vector<int32_t> ids(size_t(grid.RowCount()), 0);
    if (n == 0) return ids;
    const int fID = rs.FindField(idField);
    std::vector<int> fields;
    for (const auto& c : columns) fields.push_back(rs.FindField(c.Field));
    rs.First();
    // Data starts below the heading. The ids vector was sized from RecordCount, so the walk must
    // not yield more records than that count.
    for (int row = 1; !rs.Eof(); rs.Next(), ++row) {
        for (size_t i = 0; i < columns.size(); ++i) {
            std::string text;
            if (columns[i].Number) {
                text = platform::FormatFloat("#,##0.00", KCFieldFloat(rs, fields[i]));
            } else if (std::string_view(columns[i].Field) == "BillDate") {
                const double d = KCFieldFloat(rs, fields[i]);
                // Values up to 1 count as no date, so a stored 0 shows an empty cell.
                text = d > 1 ? platform::DateToStr(d) : std::string();
            } else {
                text = KCFieldText(rs, fields[i]);
            }
            grid.SetCells(int(i) + 1, row, text);
        }
        ids[size_t(row)] = int32_t(KCFieldFloat(rs, fID));
    }
    return ids;
}

// Qty must stay the third entry, because GetSLDataInfo reads the quantity from grid column 3.
const std::vector<TGridColumn>& SelectColumns() {
    static const std::vector<TGridColumn> columns = {
        {"申领单号", 120, platform::taLeftJustify, "StdCode", false},
        {"手工单号", 70, platform::taLeftJustify, "MNum", false},
        {"可用数量", 90, platform::taRightJustify, "Qty", true},
        {"单位", 40, platform::taCenter, "Unit", false},
        {"批号", 60, platform::taLeftJustify, "PH", false},
        {"备注", 200, platform::taLeftJustify, "Remark", false}};
    return columns;
}

// The BillDate field name matters beyond the lookup: FillColumns compares against it to format the
// value as a date.
const std::vector<TGridColumn>& SLDHColumns() {
    static const std::vector<TGridColumn> columns = {
        {"申领单号", 120, platform::taLeftJustify, "StdCode", false},
        {"手工单号", 70, platform::taLeftJustify, "MNum", false},
        {"日期", 90, platform::taRightJustify, "BillDate", false},
        {"部门", 90, platform::taLeftJustify, "BMCN", false},
        {"仓库", 90, platform::taLeftJustify, "StoreCN", false},
        {"备注", 150, platform::taLeftJustify, "Remark", false},
        {"审批意见", 200, platform::taLeftJustify, "ApprvRmrk", false}};
    return columns;
}

const std::vector<TGridColumn>& SLDBColumns() {
    static const std::vector<TGridColumn> columns = {
        {"物品", 200, platform::taLeftJustify, "WPCN", false},
        {"申领数量", 60, platform::taRightJustify, "rqrQty", true},
        {"批准数量", 60, platform::taRightJustify, "Qty", true},
        {"领用数量", 60, platform::taRightJustify, "LYQty", true},
        {"单位", 30, platform::taLeftJustify, "Unit", false},
        {"备注", 150, platform::taLeftJustify, "Remark", false},
        {"审批意见", 200, platform::taLeftJustify, "ApprvRmrk", false}};
    return columns;
}

// Enter without shift keys and a double click run the action.
void SelectOnEnter(platform::TK8GridView& grid, platform::TAction& action) {
    grid.OnDblClick = [&action](platform::TComponent&) { action.Execute(); };
    // The handlers keep a reference to the action, so it must live as long as the grid can raise
    // events. Clearing the key marks Enter as handled before the action runs.
    grid.OnKeyDown = [&action](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        if (key == 13 && shift == 0) {
            key = 0;
            action.Execute();
        }
    };
}

}  // namespace

// ---- the requisition lines -----------------------------------------------------------------

TK8SLDSelectFrame::TK8SLDSelectFrame() {
    SetWidth(580);
    SetHeight(210);
    btnRefresh.SetAction(&actnRefresh);
    btnSelect.SetAction(&actnSelect);
    btnExit.SetAction(&actnExit);
    actnExit.SetShortCut("Alt+X");
    edtBillNum.OnChange = [this](platform::TComponent&) { billNum_ = edtBillNum.Text(); };
    edtBillNum.OnKeyPress = [this](platform::TComponent&, char& key) {
        if (key != '\r') return;
        // Enter is consumed here and starts the query instead of reaching the edit.
        key = 0;
        actnRefresh.Execute();
    };
    actnRefresh.OnUpdate = [this](platform::TComponent&) { UpdateActions(); };
    actnSelect.OnUpdate = [this](platform::TComponent&) { UpdateActions(); };
    actnRefresh.OnExecute = [this](platform::TComponent&) {
        if (!caller_) return;
        // The condition is built from copy_, the request as it arrived; only the bill number comes
        // from the screen. SLDBID, the line chosen so far, goes along as LineID.
        platform::stock_jobs::TK8JXCSLDataSelectCondi condi;
        condi.BMID = copy_.BMID;
        condi.WPID = copy_.WPID;
        condi.StoreID = copy_.StoreID;
        condi.LineID = copy_.SLDBID;
        condi.ModelID = copy_.ModelID;
        condi.ExcludedIDs = copy_.ExcludedIDs;
        condi.PH = copy_.PH;
        condi.BillCode = billNum_;
        auto sets = platform::SimpleCall(condi, 0, platform::stock_jobs::StockServiceID, {}, {0, 1, 3});
        // Without a record set the grid and its row IDs both stay as they were, so they still
        // match.
        if (!sets.empty() && sets[0]) ReBuildGrid(*sets[0]);
    };
    actnSelect.OnExecute = [this](platform::TComponent&) {
        // The dialog stays open when the current row holds no requisition line.
        if (caller_ && GetSLDataInfo(gdvwData.Row(), *caller_)) SetModalResult(1);
    };
    actnExit.OnExecute = [this](platform::TComponent&) { SetModalResult(2); };
    SelectOnEnter(gdvwData, actnSelect);
}

void TK8SLDSelectFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("申领项选择");
    InitColumns(gdvwData, SelectColumns());
    // Two zeros match the heading and the blank row that InitColumns leaves.
    rowIDs_.assign(2, 0);
}

void TK8SLDSelectFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    auto* info = dynamic_cast<TK8JXCSLDataInfo*>(object);
    // A request without a Sender is ignored: caller_ stays null and refreshing does nothing.
    if (!info || !info->Sender) return;
    caller_ = info;
    // Must be filled before the refresh below, which takes its condition from this copy.
    copy_ = *info;
    actnRefresh.Execute();
}

void TK8SLDSelectFrame::UpdateActions() {
    actnRefresh.SetEnabled(caller_ != nullptr);
    actnSelect.SetEnabled(gdvwData.Row() > 0 && RowLineID(gdvwData.Row()) != 0);
}

void TK8SLDSelectFrame::ReBuildGrid(const platform::TQELRecordSet& rs) {
    rowIDs_ = FillColumns(gdvwData, SelectColumns(), &rs, "RwID");
    // Puts the focus back on the line chosen earlier: with IDs {0, 17, 42} and SLDBID 42, row 2 is
    // selected. If that line is not listed, row 1 is used.
    int selected = 1;
    for (size_t row = 1; row < rowIDs_.size(); ++row)
        if (rowIDs_[row] != 0 && rowIDs_[row] == copy_.SLDBID) selected = int(row);
    if (rs.RecordCount() > 0) gdvwData.FocusCell(1, selected);
    UpdateActions();
}

// On false, info is left unchanged. The row check keeps the heading and the blank row from being
// taken as a choice.
bool TK8SLDSelectFrame::GetSLDataInfo(int row, TK8JXCSLData& info) {
    if (row <= 0 || RowLineID(row) == 0) return false;
    info.SLDBID = RowLineID(row);
    info.Qty = KCCellNumber(gdvwData.Cell(3, row).Text);
    return true;
}

// ---- the requisitions to copy --------------------------------------------------------------

TK8SLDRefFrame::TK8SLDRefFrame() {
    SetWidth(630);
    SetHeight(430);
    btnQuery.SetAction(&actnQuery);
    btnSelect.SetAction(&actnSelect);
    btnExit.SetAction(&actnExit);
    actnExit.SetShortCut("Alt+X");
    edtBillNum.OnChange = [this](platform::TComponent&) { billNum_ = edtBillNum.Text(); };
    edtBillNum.OnKeyPress = [this](platform::TComponent&, char& key) {
        if (key != '\r') return;
        key = 0;
        actnQuery.Execute();
    };
    actnQuery.OnUpdate = [this](platform::TComponent&) { UpdateActions(); };
    actnSelect.OnUpdate = [this](platform::TComponent&) { UpdateActions(); };
    actnQuery.OnExecute = [this](platform::TComponent&) {
        if (!caller_) return;
        platform::stock_jobs::TK8SCRcrd_SLDRefQuery query;
        query.BillCode = billNum_;
        auto sets = platform::SimpleCall(query, 0, platform::stock_jobs::StockServiceID, {}, {0, 1, 3});
        // The stored text of the requisition comes back in the query record itself, not in the
        // record sets.
        data_ = query.Data;
        // Both sets are needed. If either is absent, both grids are emptied and no requisition
        // counts as current.
        if (sets.size() < 2 || !sets[0] || !sets[1]) {
            ReBuildSLDH(nullptr);
            ReBuildSLDB(nullptr);
            current_ = 0;
            return;
        }
        // The first set holds the lines, the second the requisitions.
        ReBuildSLDB(sets[0].get());
        ReBuildSLDH(sets[1].get());
        // Set before the focus moves to row 1: if that raises OnSelectCell, SelectSLD finds the
        // same ID and does not query again for lines already shown.
        current_ = sldIDs_.size() > 1 ? sldIDs_[1] : 0;
        gdvwSLDH.FocusCell(1, 1);
    };
    actnSelect.OnExecute = [this](platform::TComponent&) {
        // The caller's Data is written only here, so leaving by the exit action does not change
        // it.
        if (!caller_ || data_.empty()) return;
        caller_->Data = data_;
        SetModalResult(1);
    };
    actnExit.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    SelectOnEnter(gdvwSLDH, actnSelect);
    gdvwSLDH.OnSelectCell = [this](platform::TK8GridView&, int, int row, bool&) { SelectSLD(row); };
}

void TK8SLDRefFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("拷贝申领单");
    InitColumns(gdvwSLDH, SLDHColumns());
    InitColumns(gdvwSLDB, SLDBColumns());
    sldIDs_.assign(2, 0);
}

void TK8SLDRefFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    auto* info = dynamic_cast<TK8JXCSLDCopyInfo*>(object);
    if (!info || !info->Sender) return;
    caller_ = info;
    actnQuery.Execute();
}

void TK8SLDRefFrame::UpdateActions() {
    actnQuery.SetEnabled(caller_ != nullptr);
    actnSelect.SetEnabled(caller_ != nullptr && !data_.empty());
}

void TK8SLDRefFrame::ReBuildSLDH(const platform::TQELRecordSet* rs) {
    sldIDs_ = FillColumns(gdvwSLDH, SLDHColumns(), rs, "RwID");
}

// The row IDs are dropped because lines are only shown here, not selected.
void TK8SLDRefFrame::ReBuildSLDB(const platform::TQELRecordSet* rs) { FillColumns(gdvwSLDB, SLDBColumns(), rs, "RwID"); }

void TK8SLDRefFrame::SelectSLD(int row) {
    const int32_t id = row > 0 && row < int(sldIDs_.size()) ? sldIDs_[size_t(row)] : 0;
    // Moving between cells of the same row ends here, without another service call.
    if (id == current_) return;
    current_ = id;
    if (id == 0) return;
    platform::stock_jobs::TK8SCRcrd_SLDRefQuery query;
    query.SLDID = id;
    auto sets = platform::SimpleCall(query, 0, platform::stock_jobs::StockServiceID, {}, {0, 1, 3});
    // Replaced along with the lines, so that selecting hands back the requisition now shown rather
    // than the previous one.
    data_ = query.Data;
    ReBuildSLDB(!sets.empty() && sets[0] ? sets[0].get() : nullptr);
}

}  // namespace stock_client
