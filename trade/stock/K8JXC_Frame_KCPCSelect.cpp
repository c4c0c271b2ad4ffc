/*
 * Lists stock batches from a query and writes the chosen one, with its store, into the caller's
 * record. CreateNotify keeps the caller's pointer and a copy, puts the current batch number into
 * the edit and runs the refresh action; actnRefreshExecute builds the query from the copy and the
 * edit, and ReBuildGrid shows the answer. On selection GetPCInfo combines the hidden ids with the
 * cell texts. Batch ids sit in rowPCIDs_, indexed by grid row, and store ids in the cell objects
 * of column 1. InitFrame must run before the first refresh, because it creates the columns.
 */
#include "K8JXC_Frame_KCPCSelect.h"

#include <algorithm>

#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/remote/request.h"

namespace stock_client {

K8_REGISTER_FRAMES(TK8PCSelectFrame);

namespace {

// Grid columns.
enum : int { colBill = 1, colPH, colPD, colED, colUnit, colPrice, colQty, colStoreCode, colStoreName, colRemark };

}  // namespace

TK8PCSelectFrame::TK8PCSelectFrame() {
    SetWidth(580);
    SetHeight(210);
    btnRefresh.SetAction(&actnRefresh);
    btnSelect.SetAction(&actnSelect);
    btnExit.SetAction(&actnExit);
    actnRefresh.SetImageIndex(37);
    actnSelect.SetImageIndex(59);
    actnExit.SetImageIndex(52);
    actnExit.SetShortCut("Alt+X");
    // phText_ is what the query sends, so a change in the edit takes effect at the next refresh,
    // by Enter or by the button.
    edtPH.OnChange = [this](platform::TComponent&) { phText_ = edtPH.Text(); };
    edtPH.OnKeyPress = [this](platform::TComponent&, char& key) {
        if (key != '\r') return;
        key = 0;
        actnRefresh.Execute();
    };
    actnRefresh.OnUpdate = [this](platform::TComponent&) { UpdateActions(); };
    actnSelect.OnUpdate = [this](platform::TComponent&) { UpdateActions(); };
    actnRefresh.OnExecute = [this](platform::TComponent&) { actnRefreshExecute(); };
    actnSelect.OnExecute = [this](platform::TComponent&) {
        // Without a caller or a valid batch row nothing is written and the dialog stays open; 1
        // tells the opener that the record has been filled.
        if (caller_ && GetPCInfo(grdPC.Row(), *caller_)) SetModalResult(1);
    };
    // Leaves through the parent form and doesn't touch the caller's record.
    actnExit.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    grdPC.OnDblClick = [this](platform::TComponent&) { actnSelect.Execute(); };
    grdPC.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        // Plain Enter selects the row; with a modifier key held, the key is left to the grid.
        if (key == 13 && shift == 0) {
            key = 0;
            actnSelect.Execute();
        }
    };
}

void TK8PCSelectFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("批次批号选择");
    InitGrid();
}

void TK8PCSelectFrame::InitGrid() {
    // The entries must keep the order of the col constants, with the blank marker column first.
    // The captions are fixed, so one static table serves every instance.
    static const struct {
        const char* Caption;
        int Width;
        platform::TAlignment Align;
    } kColumns[] = {{"", 12, platform::taLeftJustify},        {"入库单号", 130, platform::taLeftJustify},
                    {"批号", 60, platform::taLeftJustify},     {"生产日期", 70, platform::taLeftJustify},
                    {"失效日期", 70, platform::taLeftJustify}, {"单位", 40, platform::taCenter},
                    {"单价", 70, platform::taRightJustify},    {"可用数量", 90, platform::taRightJustify},
                    {"库位编码", 80, platform::taRightJustify}, {"库位名称", 80, platform::taRightJustify},
                    {"备注", 200, platform::taLeftJustify}};
    // The 11 here and in the loop is the length of kColumns; a new column needs a constant, a
    // table entry and both numbers changed.
    grdPC.SetColCount(11);
    grdPC.SetRowCount(2);
    grdPC.SetFixedRows(1);
    grdPC.SetFixedCols(1);
    for (int c = 0; c < 11; ++c) {
        auto& col = grdPC.Columns(c);
        col.Caption = kColumns[c].Caption;
        col.Width = kColumns[c].Width;
        col.Alignment = kColumns[c].Align;
        grdPC.SetCells(c, 0, kColumns[c].Caption);
    }
    // Matches the two rows set above. The zeros keep the blank row from being selected before a
    // query has run.
    rowPCIDs_.assign(2, 0);
}

void TK8PCSelectFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    auto* info = dynamic_cast<TK8JXCPCInfo*>(object);
    // Anything but a batch record with a Sender is ignored, and the present caller stays in place.
    if (!info || !info->Sender) return;
    caller_ = info;
    // The query and the preselection work from this copy, so they don't change when a selection
    // overwrites the caller's record.
    copy_ = *info;
    edtPH.SetText(copy_.PH);
    // Set directly as well, so the first query has the current batch number whether or not SetText
    // fires OnChange.
    phText_ = copy_.PH;
    actnRefresh.Execute();
}

void TK8PCSelectFrame::UpdateActions() {
    actnRefresh.SetEnabled(caller_ != nullptr);
    const int row = grdPC.Row();
    // The batch id alone decides here; GetPCInfo also requires a store, so an enabled action can
    // still leave the dialog open.
    actnSelect.SetEnabled(row > 0 && RowPCID(row) != 0);
}

void TK8PCSelectFrame::actnRefreshExecute() {
    if (!caller_) return;
    platform::stock_jobs::TK8JXCKCPCSelectCondi condi;
    condi.WPID = copy_.WPID;
    condi.StoreID = copy_.StoreID;
    condi.PCID = copy_.PCID;
    condi.ExcludedPCIDs = copy_.ExcludedPCIDs;
    // The batch number comes from the edit, not from copy_.PH, so the user can widen or change the
    // search while goods, store and exclusions stay fixed.
    condi.PH = phText_;
    auto sets = platform::SimpleCall(condi, 0, platform::stock_jobs::StockServiceID, {}, {0, 1, 3});
    // If no record set comes back, the rows shown before remain, together with their ids.
    if (!sets.empty() && sets[0]) ReBuildGrid(*sets[0]);
}

void TK8PCSelectFrame::ReBuildGrid(const platform::TQELRecordSet& source) {
    // Walking the records moves a cursor, so the const source is copied first.
    platform::TQELRecordSet rs = source;
    grdPC.ClearCells();
    const int n = rs.RecordCount();
    // Keeps one blank row for an empty result: 0 batches give 2 rows, 5 give 6.
    grdPC.SetRowCount(std::max(2, n + 1));
    for (int c = 0; c < grdPC.ColCount(); ++c) grdPC.SetCells(c, 0, grdPC.Columns(c).Caption);
    // Must follow SetRowCount, since the vector takes its length from the grid and the loop below
    // writes one id per row.
    rowPCIDs_.assign(size_t(grdPC.RowCount()), 0);
    // Column 0 holds the bill id and column 1 the store id. Clearing row 1 matters for an empty
    // result, where no record overwrites it.
    grdPC.CellObject(0, 1) = int32_t(0);
    grdPC.CellObject(1, 1) = int32_t(0);
    const int fRwID = rs.FindField("RwID"), fBill = rs.FindField("BillID"), fStore = rs.FindField("StoreID");
    const int fCode = rs.FindField("StdCode"), fPH = rs.FindField("PH"), fPD = rs.FindField("PD"),
              fED = rs.FindField("ED"), fUnit = rs.FindField("Unit"), fPrice = rs.FindField("Price"),
              fQty = rs.FindField("Qty"), fSCode = rs.FindField("StoreCode"), fSName = rs.FindField("StoreName"),
              fRemark = rs.FindField("Remark");
    // StoreID is required along with the two ids because GetPCInfo refuses a row without a store.
    // The check is skipped for an empty result, which needs no fields.
    if (n > 0 && (fRwID < 0 || fBill < 0 || fStore < 0))
        throw platform::EQELException("批次查询的结果缺少字段 RwID、BillID 或 StoreID。");
    auto date = [&](int field) {
        const double d = KCFieldFloat(rs, field);
        // A date of 0 or 1 becomes an empty cell, so an unset date isn't shown as a real day.
        return d > 1 ? platform::DateToStr(d) : std::string();
    };
    int selected = 1;
    rs.First();
    for (int row = 1; !rs.Eof(); rs.Next(), ++row) {
        grdPC.SetCells(colBill, row, KCFieldText(rs, fCode));
        grdPC.SetCells(colPH, row, KCFieldText(rs, fPH));
        grdPC.SetCells(colPD, row, date(fPD));
        grdPC.SetCells(colED, row, date(fED));
        grdPC.SetCells(colUnit, row, KCFieldText(rs, fUnit));
        grdPC.SetCells(colPrice, row, platform::FormatFloat("#,##0.00", KCFieldFloat(rs, fPrice)));
        grdPC.SetCells(colQty, row, platform::FormatFloat("#,##0.00", KCFieldFloat(rs, fQty)));
        grdPC.SetCells(colStoreCode, row, KCFieldText(rs, fSCode));
        grdPC.SetCells(colStoreName, row, KCFieldText(rs, fSName));
        grdPC.SetCells(colRemark, row, KCFieldText(rs, fRemark));
        rowPCIDs_[size_t(row)] = int32_t(KCFieldFloat(rs, fRwID));
        grdPC.CellObject(0, row) = int32_t(KCFieldFloat(rs, fBill));
        grdPC.CellObject(1, row) = int32_t(KCFieldFloat(rs, fStore));
        // Moves the focus to the caller's present batch. With no batch set, or one missing from
        // the result, row 1 stays selected.
        if (rowPCIDs_[size_t(row)] == copy_.PCID && copy_.PCID != 0) selected = row;
    }
    // Without batches the user types another number; else the grid stands
    // on the current batch.
    if (n > 0) grdPC.FocusCell(1, selected);
    UpdateActions();
}

bool TK8PCSelectFrame::GetPCInfo(int row, TK8JXCPCInfo& info) {
    if (row <= 0 || row >= grdPC.RowCount()) return false;
    const int32_t pcid = RowPCID(row);
    const auto* store = std::any_cast<int32_t>(&grdPC.CellObject(1, row));
    // Both ids are tested before the first assignment, so a refused row leaves info as it was. The
    // null test covers a cell object that holds no int32_t.
    if (pcid == 0 || !store || *store == 0) return false;
    info.StoreID = *store;
    info.PCID = pcid;
    info.PH = grdPC.Cell(colPH, row).Text;
    // Dates and numbers come from the displayed text, so a change to the formats in ReBuildGrid
    // must still be readable by KCCellDate and KCCellNumber.
    info.SCRQ = KCCellDate(grdPC.Cell(colPD, row).Text);
    info.SXRQ = KCCellDate(grdPC.Cell(colED, row).Text);
    info.Price = KCCellNumber(grdPC.Cell(colPrice, row).Text);
    info.Qty = KCCellNumber(grdPC.Cell(colQty, row).Text);
    info.StoreCode = grdPC.Cell(colStoreCode, row).Text;
    info.StoreName = grdPC.Cell(colStoreName, row).Text;
    return true;
}

}  // namespace stock_client
