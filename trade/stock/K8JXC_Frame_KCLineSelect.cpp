/*
 * Shows bill lines from a query in a grid and writes the chosen one into a record that belongs to
 * the caller. CreateNotify keeps a pointer to that record and a copy of its data, then runs the
 * refresh action, which calls the subclass's Query and hands the first record set to ReBuildGrid.
 * Selecting a row goes through HandBack to GetRowData, which reads prices, quantities and dates
 * back from the cell texts. rowIDs_ has one entry per grid row and must be resized together with
 * the grid. InitFrame must come before the first refresh, as ReBuildGrid fills the columns set up
 * there.
 */
#include "K8JXC_Frame_KCLineSelect.h"

#include <algorithm>

#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/remote/request.h"

namespace stock_client {

K8_REGISTER_FRAMES(TK8RKDSelectFrame, TK8CKDSelectFrame);

namespace {

// Grid columns.
enum : int { lsBill = 1, lsPrice, lsQty, lsUnit, lsPH, lsPD, lsED, lsRemark, lsCount };

}  // namespace

TK8KCLineSelectFrame::TK8KCLineSelectFrame(std::string editCaption, std::string groupCaption) {
    SetWidth(580);
    SetHeight(210);
    pnlBillNum.SetCaption(std::move(editCaption));
    gdbxData.SetCaption(std::move(groupCaption));
    btnRefresh.SetAction(&actnRefresh);
    btnSelect.SetAction(&actnSelect);
    btnExit.SetAction(&actnExit);
    actnRefresh.SetImageIndex(37);
    actnSelect.SetImageIndex(59);
    actnExit.SetImageIndex(52);
    actnExit.SetShortCut("Alt+X");
    // billNum_ follows the edit, and a refresh queries with it. It starts empty, so until
    // something is typed the query carries an empty bill number.
    edtBillNum.OnChange = [this](platform::TComponent&) { billNum_ = edtBillNum.Text(); };
    edtBillNum.OnKeyPress = [this](platform::TComponent&, char& key) {
        if (key != '\r') return;
        // Zeroing the key marks Enter as handled before the refresh runs.
        key = 0;
        actnRefresh.Execute();
    };
    actnRefresh.OnUpdate = [this](platform::TComponent&) { UpdateActions(); };
    actnSelect.OnUpdate = [this](platform::TComponent&) { UpdateActions(); };
    actnRefresh.OnExecute = [this](platform::TComponent&) { actnRefreshExecute(); };
    actnSelect.OnExecute = [this](platform::TComponent&) {
        // The dialog ends with 1 only after HandBack has written the record; on the header or a
        // row without line it stays open. The exit action ends with 2 and writes nothing.
        if (HandBack(gdvwData.Row())) SetModalResult(1);
    };
    actnExit.OnExecute = [this](platform::TComponent&) { SetModalResult(2); };
    gdvwData.OnDblClick = [this](platform::TComponent&) { actnSelect.Execute(); };
    gdvwData.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        if (key == 13 && shift == 0) {
            key = 0;
            actnSelect.Execute();
        }
    };
}

void TK8KCLineSelectFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    // DialogCaption and BillColumnCaption are pure virtual in this class, so they can't be called
    // from its constructor; the caption and the grid are set up here, once the derived object
    // exists.
    SetCaption(DialogCaption());
    InitGrid();
}

void TK8KCLineSelectFrame::InitGrid() {
    // Entry c describes grid column c, so the order must match the ls constants. The table is
    // built per call because two of its captions come from virtual methods and differ between the
    // dialogs.
    const struct {
        const char* Caption;
        int Width;
        platform::TAlignment Align;
    } columns[lsCount] = {{"", 12, platform::taLeftJustify},       {BillColumnCaption(), 130, platform::taLeftJustify},
                           {"单价", 70, platform::taRightJustify},  {QtyColumnCaption(), 90, platform::taRightJustify},
                           {"单位", 40, platform::taCenter},        {"批号", 60, platform::taLeftJustify},
                           {"生产日期", 70, platform::taLeftJustify}, {"失效日期", 70, platform::taLeftJustify},
                           {"备注", 200, platform::taLeftJustify}};
    gdvwData.SetColCount(lsCount);
    // One header row plus one blank row, the smallest grid used here; the blank row's id of 0
    // keeps it from being selected.
    gdvwData.SetRowCount(2);
    gdvwData.SetFixedRows(1);
    gdvwData.SetFixedCols(1);
    for (int c = 0; c < lsCount; ++c) {
        auto& col = gdvwData.Columns(c);
        col.Caption = columns[c].Caption;
        col.Width = columns[c].Width;
        col.Alignment = columns[c].Align;
        gdvwData.SetCells(c, 0, columns[c].Caption);
    }
    rowIDs_.assign(2, 0);
}

void TK8KCLineSelectFrame::UpdateActions() {
    actnRefresh.SetEnabled(HasCaller());
    const int row = gdvwData.Row();
    // Row 0 is the header, and an id of 0 marks the blank row of an empty result; neither can be
    // chosen.
    actnSelect.SetEnabled(row > 0 && RowLineID(row) != 0);
}

void TK8KCLineSelectFrame::actnRefreshExecute() {
    if (!HasCaller()) return;
    auto sets = Query(billNum_);
    // An answer without a first record set leaves the grid and its row ids as they were.
    if (!sets.empty() && sets[0]) ReBuildGrid(*sets[0]);
}

void TK8KCLineSelectFrame::ReBuildGrid(const platform::TQELRecordSet& source) {
    // First and Next move the cursor, which a const source doesn't allow, so the walk runs on a
    // local copy.
    platform::TQELRecordSet rs = source;
    gdvwData.ClearCells();
    const int n = rs.RecordCount();
    // At least one row stays below the header: 0 records give 2 rows, 3 records give 4.
    gdvwData.SetRowCount(std::max(2, n + 1));
    for (int c = 0; c < gdvwData.ColCount(); ++c) gdvwData.SetCells(c, 0, gdvwData.Columns(c).Caption);
    // Resets the ids along with the new row count. The loop below indexes this vector by grid row,
    // so it must be sized before any row is filled.
    rowIDs_.assign(size_t(gdvwData.RowCount()), 0);
    // Cell objects carry hidden ids: column 0 the bill, column 1 the batch link. Row 1 is reset
    // here because without records the loop never reaches it.
    gdvwData.CellObject(0, 1) = int32_t(0);
    gdvwData.CellObject(1, 1) = int32_t(0);
    const int fBill = rs.FindField("BillID"), fRwID = rs.FindField("RwID"), fLink = rs.FindField("SynRKDBID");
    const int fCode = rs.FindField("StdCode"), fPH = rs.FindField("PH"), fPD = rs.FindField("PD"),
              fED = rs.FindField("ED"), fUnit = rs.FindField("Unit"), fPrice = rs.FindField("Price"),
              fQty = rs.FindField("Qty"), fRemark = rs.FindField("Remark");
    // An empty result may lack the fields, since no row would need them. When this throws, the row
    // ids are already 0, so no line can be handed back from the cleared grid.
    if (n > 0 && (fRwID < 0 || fBill < 0)) throw platform::EQELException("单据明细查询的结果缺少字段 BillID 或 RwID。");
    auto date = [&](int field) {
        const double d = KCFieldFloat(rs, field);
        // Values up to 1, including 0 for no date, show as an empty text rather than as a day near
        // the start of the calendar.
        return d > 1 ? platform::DateToStr(d) : std::string();
    };
    int selected = 1;
    rs.First();
    for (int row = 1; !rs.Eof(); rs.Next(), ++row) {
        gdvwData.SetCells(lsBill, row, KCFieldText(rs, fCode));
        // The text has a thousands separator, 1234.5 becoming "1,234.50", which is why GetRowData
        // reads it with KCCellNumber.
        gdvwData.SetCells(lsPrice, row, platform::FormatFloat("#,##0.00", KCFieldFloat(rs, fPrice)));
        gdvwData.SetCells(lsQty, row, platform::FormatFloat("#,##0.00", KCFieldFloat(rs, fQty)));
        gdvwData.SetCells(lsUnit, row, KCFieldText(rs, fUnit));
        gdvwData.SetCells(lsPH, row, KCFieldText(rs, fPH));
        gdvwData.SetCells(lsPD, row, date(fPD));
        gdvwData.SetCells(lsED, row, date(fED));
        gdvwData.SetCells(lsRemark, row, KCFieldText(rs, fRemark));
        rowIDs_[size_t(row)] = int32_t(KCFieldFloat(rs, fRwID));
        gdvwData.CellObject(0, row) = int32_t(KCFieldFloat(rs, fBill));
        if (fLink >= 0) gdvwData.CellObject(1, row) = int32_t(KCFieldFloat(rs, fLink));
        // Row 1 is the fallback when no id matches. A current id of 0 means there is no choice
        // yet, and if an id occurs twice the later row wins.
        if (rowIDs_[size_t(row)] == CurrentLineID() && CurrentLineID() != 0) selected = row;
    }
    // Without lines the user types another number; else the grid stands on
    // the line's current choice.
    if (n > 0) gdvwData.FocusCell(1, selected);
    UpdateActions();
}

bool TK8KCLineSelectFrame::GetRowData(int row, TRowData& data) {
    // The checks come before the first write, so data is untouched when this returns false.
    if (row <= 0 || row >= gdvwData.RowCount() || RowLineID(row) == 0) return false;
    data.LineID = RowLineID(row);
    // The pointer form of any_cast gives null if the cell holds no int32_t, as can happen when the
    // result has no SynRKDBID field; the link is then 0.
    const auto* link = std::any_cast<int32_t>(&gdvwData.CellObject(1, row));
    data.PCID = link ? *link : 0;
    data.Price = KCCellNumber(gdvwData.Cell(lsPrice, row).Text);
    data.Qty = KCCellNumber(gdvwData.Cell(lsQty, row).Text);
    data.PH = gdvwData.Cell(lsPH, row).Text;
    data.SCRQ = KCCellDate(gdvwData.Cell(lsPD, row).Text);
    data.SXRQ = KCCellDate(gdvwData.Cell(lsED, row).Text);
    return true;
}

// ---- the stock-in lines --------------------------------------------------------------------

TK8RKDSelectFrame::TK8RKDSelectFrame() : TK8KCLineSelectFrame(" 入库单号:", "入库物品项:") {}

void TK8RKDSelectFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    auto* info = dynamic_cast<TK8JXCRKDDataInfo*>(object);
    // Objects of another type, a null object and a record without Sender are ignored, and the
    // dialog then keeps the caller it had.
    if (!info || !info->Sender) return;
    // The pointer is not owned, so the record must stay alive until the dialog is done. copy_
    // holds the values from the moment of opening; queries and the preselected line use it, not
    // the live record.
    caller_ = info;
    copy_ = *info;
    actnRefresh.Execute();
}

std::vector<platform::IQELRecordSet> TK8RKDSelectFrame::Query(const std::string& billNum) {
    platform::stock_jobs::TK8JXCRKDataSelectCondi condi;
    condi.GYSID = copy_.GYSID;
    condi.StoreID = copy_.StoreID;
    condi.BMID = copy_.BMID;
    condi.WPID = copy_.WPID;
    condi.LineID = copy_.RKDBID;
    condi.ModelID = copy_.ModelID;
    condi.ExcludedIDs = copy_.ExcludedIDs;
    condi.PH = copy_.PH;
    // The typed number comes from the edit, while the other conditions stay as they were when the
    // dialog opened.
    condi.BillCode = billNum;
    return platform::SimpleCall(condi, 0, platform::stock_jobs::StockServiceID, {}, {0, 1, 3});
}

bool TK8RKDSelectFrame::GetRKDataInfo(int row, TK8JXCRKDData& info) {
    TRowData data;
    // A failed read returns before anything is assigned, so the caller's record is never half
    // written.
    if (!GetRowData(row, data)) return false;
    info.RKDBID = data.LineID;
    info.PCID = data.PCID;
    info.Price = data.Price;
    info.Qty = data.Qty;
    info.PH = data.PH;
    info.SCRQ = data.SCRQ;
    info.SXRQ = data.SXRQ;
    return true;
}

// ---- the stock-out lines -------------------------------------------------------------------

TK8CKDSelectFrame::TK8CKDSelectFrame() : TK8KCLineSelectFrame(" 出库单号:", "出库物品项:") {}

void TK8CKDSelectFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    auto* info = dynamic_cast<TK8JXCCKDDataInfo*>(object);
    // Same rules as in the stock-in dialog, applied to the stock-out record type; an object meant
    // for the other dialog fails the cast.
    if (!info || !info->Sender) return;
    caller_ = info;
    copy_ = *info;
    actnRefresh.Execute();
}

// Unlike the stock-in query, this one sends no GYSID; the current line goes in as CKDBID.
std::vector<platform::IQELRecordSet> TK8CKDSelectFrame::Query(const std::string& billNum) {
    platform::stock_jobs::TK8JXCCKDataSelectCondi condi;
    condi.BMID = copy_.BMID;
    condi.WPID = copy_.WPID;
    condi.StoreID = copy_.StoreID;
    condi.LineID = copy_.CKDBID;
    condi.ModelID = copy_.ModelID;
    condi.ExcludedIDs = copy_.ExcludedIDs;
    condi.PH = copy_.PH;
    condi.BillCode = billNum;
    return platform::SimpleCall(condi, 0, platform::stock_jobs::StockServiceID, {}, {0, 1, 3});
}

// Overwrites just the line, batch, price, quantity and date fields listed here; the record's other
// fields keep the caller's values.
bool TK8CKDSelectFrame::GetCKDataInfo(int row, TK8JXCCKDData& info) {
    TRowData data;
    if (!GetRowData(row, data)) return false;
    info.CKDBID = data.LineID;
    info.PCID = data.PCID;
    info.Price = data.Price;
    info.Qty = data.Qty;
    info.PH = data.PH;
    info.SCRQ = data.SCRQ;
    info.SXRQ = data.SXRQ;
    return true;
}

}  // namespace stock_client
