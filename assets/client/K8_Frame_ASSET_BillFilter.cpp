/*
 * Lets the user pick bills of one table: the upper grid shows them page by page, the lower grid
 * collects the picks, and on OK the ticked ones move into the caller's message. FilterBills takes
 * the message, loads the user's column choice and fetches the first page; ticking a line then puts
 * a copy of the bill into the lower grid. Column 0 of a grid line carries a plain pointer to its
 * bill, owned by bills_ for the upper grid and by selected_ for the lower one, so a pointer has to
 * be removed before its bill is given up. The two grids are matched by RowGuidText, because their
 * items are different objects.
 */
#include "K8_Frame_ASSET_BillFilter.h"

#include <algorithm>
#include <cctype>

#include "K8_Frame_ASSERT_Filter.h"
#include "K8_Job_ASSERT.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/recordset.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8AssetBillFilterFrame);

using namespace assets_jobs;

namespace {

// Column 0 holds the line number and the bill pointer, column 1 the tick, and columns_[0] appears
// in column 2.
constexpr int kCheckCol = 1;
constexpr int kFirstDataCol = 2;
constexpr platform::ClassID kSelFieldFrame = 0x12630046;

// Decides whether a tick cell counts as set, ignoring case and surrounding blanks: " True " does,
// while "0", "" and "yes" do not.
bool TextIsTrue(const std::string& text) {
    const std::string t = platform::LowerCase(platform::Trim(text));
    return t == "1" || t == "true" || t == "-1";
}

// Gives the text by which a bill is recognised in both grids: column -1 if it has a value,
// otherwise column 1 with a "#" in front, such as "#42", which keeps the two kinds apart. It is
// empty if neither has a value.
std::string RowGuidText(platform::TK8CacheItem& bill) {
    auto g = bill.FindFieldByColumnID(-1);
    if (g.Item() && !g.IsNull() && !g.AsString().empty()) return g.AsString();
    auto id = bill.FindFieldByColumnID(1);
    return id.Item() && !id.IsNull() ? "#" + id.AsString() : std::string();
}

// Returns null for the title line, for lines outside the grid and for an empty line, whose cell
// object holds no bill pointer. Callers rely on this to skip the blank line of an empty grid.
platform::TK8CacheItem* BillAt(platform::TK8GridView& grid, int line) {
    if (line < 1 || line >= grid.RowCount()) return nullptr;
    auto* bill = std::any_cast<platform::TK8CacheItem*>(&grid.CellObject(0, line));
    return bill ? *bill : nullptr;
}

// Booleans become "1" or "0", dates lose their time of day, and a missing or null field gives an
// empty cell.
std::string CellOf(platform::TK8CacheItem& bill, const platform::TQELDBColumnLabel& column) {
    auto f = bill.FindFieldByColumnID(column.ColumnID());
    if (!f.Item() || f.IsNull()) return {};
    switch (f.DataType()) {
    case platform::dtBoolean: return f.AsBoolean() ? "1" : "0";
    case platform::dtDateTime: return platform::FormatDateTime("yyyy-mm-dd", f.AsDateTime());
    default: return f.AsString();
    }
}

}  // namespace

// A reference hides a column only if it points to column 1 or 6 of another table; references
// within the same table do not count. Hidden columns still get their cells filled, so this affects
// the display and not the data.
bool BillFilterHidesColumn(uint32_t tableID, const platform::TQELDBColumnLabel& c) {
    if (c.RefTableID() != 0 && c.RefTableID() != tableID && (c.RefColumnID() == 1 || c.RefColumnID() == 6)) return true;
    const int16_t id = c.ColumnID();
    if (id == -1 || id == 1 || id == 4 || id == 11 || id == 13) return true;
    if ((tableID == 0x11425 || tableID == 0x11427) && (id == 39 || id == 40 || id == 41)) return true;
    const std::string caption = c.Caption();
    if (!caption.empty() && caption.back() == '*') return true;
    if (caption.size() >= 2 && caption.compare(caption.size() - 2, 2, "??") == 0) return true;
    return (c.Flags() & 0x01) != 0;
}

TK8AssetBillFilterFrame::TK8AssetBillFilterFrame() {
    Bt_First.OnClick = [this](auto&) { FillFrameDatas(potFirst); };
    Bt_Prior.OnClick = [this](auto&) { FillFrameDatas(potPre); };
    Bt_Next.OnClick = [this](auto&) { FillFrameDatas(potNext); };
    Bt_Last.OnClick = [this](auto&) { FillFrameDatas(potLast); };
    // The column dialog works on userMsg_ through the pointer. After result 1 the choice is stored
    // and the list starts again at the first page, where FillGridTitle builds the new columns.
    SelFieldK8Button.OnClick = [this](auto&) {
        TK8AssetUserMsgFilter filter;
        filter.Item = &userMsg_;
        if (platform::GetFrameMgr().ShowModalFrame(this, kSelFieldFrame, &filter) != 1) return;
        SaveUserMsg();
        FillFrameDatas(potFirst);
    };
    Bt_SelAll.OnClick = [this](auto&) { SelAllActionExecute(); };
    Bt_UnSel.OnClick = [this](auto&) { UnSelActionExecute(); };
    Bt_OK.OnClick = [this](auto&) {
        if (ConfirmAndReturn()) SetModalResult(1);
    };
    Bt_Cancel.OnClick = [this](auto&) {
        if (msg_) msg_->Clear();
        SetModalResult(2);
    };
    GridView_Bills.OnSetEditText = [this](auto&, int col, int row, const std::string& text) {
        GridView_BillsSetEditData(col, row, text);
    };
    GridView_SelectedBill.OnSetEditText = [this](auto&, int col, int row, const std::string& text) {
        GridView_SelectedBillSetEditData(col, row, text);
    };
}

TK8AssetBillFilterFrame::~TK8AssetBillFilterFrame() = default;

void TK8AssetBillFilterFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8AssetBillFilterFrame::FilterBills);
}

void TK8AssetBillFilterFrame::InitFrame() { TK8ClientBaseFrame::InitFrame(); }

// The table ID must be set before LoadUserMsg, which builds its key from it, and label_ before
// FillFrameDatas, which does nothing without it. Resetting page_ makes every new request start
// with pages of 50 bills.
void TK8AssetBillFilterFrame::FilterBills(platform::TQELFilterEvent& e, TBillsFilter& msg) {
    if (e.Mode != 6) return;
    msg_ = &msg;
    page_ = {};
    page_.PageSize = 50;
    page_.PageOpe = potFirst;
    userMsg_.Data.TableID = msg.Data.TableID;
    label_ = GetK8Context().TableLabelOfID(uint32_t(msg.Data.TableID));
    LoadUserMsg();
    FillFrameDatas(potFirst);
}

void TK8AssetBillFilterFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // With single selection the lower panel is hidden but still in use: the one pick is kept in
    // its grid, and ConfirmAndReturn reads it from there.
    const bool multi = msg_ && !msg_->Data.SingleSel;
    Bt_SelAll.SetVisible(multi);
    Bt_UnSel.SetVisible(multi);
    Pn_Selected.SetVisible(multi);
    if (msg_) label_ = GetK8Context().TableLabelOfID(uint32_t(msg_->Data.TableID));
    FillGridTitle(GridView_SelectedBill);
}

// The column choice is stored per table, for example under "GD_SelFieldConfig70693" for table
// 0x11425. An entry is created if there is none yet, so that SaveUserMsg has something to write
// to.
void TK8AssetBillFilterFrame::LoadUserMsg() {
    auto& store = GetK8Context().GetAppOptInfoProvider();
    const std::string key = "GD_SelFieldConfig" + std::to_string(userMsg_.Data.TableID);
    userMsgItem_ = store.FindItem(SelFieldInfoType, key);
    if (userMsgItem_ && userMsgItem_->HasObject()) userMsgItem_->LoadObject(userMsg_);
    else if (!userMsgItem_) userMsgItem_ = store.GetOrCreateItem(SelFieldInfoType, key);
    // Loading may have replaced the table ID with the stored one, so the requested table is set
    // again.
    if (msg_) userMsg_.Data.TableID = msg_->Data.TableID;
}

void TK8AssetBillFilterFrame::SaveUserMsg() {
    if (!userMsgItem_) return;
    userMsgItem_->SetObject(userMsg_);
    GetK8Context().GetAppOptInfoProvider().SaveItem(*userMsgItem_);
}

// Rebuilds the shared columns_ and empties the grid down to its title and one blank line.
// FillGridRow depends on columns_, so this must run before lines are written.
void TK8AssetBillFilterFrame::FillGridTitle(platform::TK8GridView& grid) {
    columns_.clear();
    if (label_) {
        if (!platform::Trim(userMsg_.Data.FieldName).empty()) {
            // The choice is a comma-separated list of column IDs, shown in the order given. Parts
            // with anything but digits and IDs unknown to the table are skipped: "5, 2,x" gives
            // columns 5 and 2. A blank list means all columns of the table.
            for (const std::string& part : platform::SplitString(userMsg_.Data.FieldName, ',')) {
                const std::string t = platform::Trim(part);
                if (t.empty() || !std::all_of(t.begin(), t.end(), [](char ch) { return std::isdigit((unsigned char)ch); }))
                    continue;
                if (const auto* c = label_->FindColumnLabel(int16_t(std::stoi(t)))) columns_.push_back(c);
            }
        } else {
            for (const auto& c : label_->GetColumns()) columns_.push_back(&c);
        }
    }
    grid.ClearCells();
    grid.SetColCount(int(columns_.size()) + kFirstDataCol);
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.Columns(0).Width = grid.DefaultColWidth * 3 / 2;
    grid.SetCells(kCheckCol, 0, "选择");
    for (size_t i = 0; i < columns_.size(); ++i) {
        const int col = int(i) + kFirstDataCol;
        grid.SetCells(col, 0, columns_[i]->Caption());
        grid.Columns(col).Visible = !BillFilterHidesColumn(label_ ? label_->TableID() : 0, *columns_[i]);
    }
}

// The grid merely points to the bill, so the caller must keep it alive as long as the line exists.
// A new line starts unticked.
void TK8AssetBillFilterFrame::FillGridRow(platform::TK8GridView& grid, int line, platform::TK8CacheItem& bill) {
    if (line >= grid.RowCount()) grid.SetRowCount(line + 1);
    grid.SetCells(0, line, std::to_string(line));
    grid.CellObject(0, line) = &bill;
    grid.SetCells(kCheckCol, line, "0");
    for (size_t i = 0; i < columns_.size(); ++i) grid.SetCells(int(i) + kFirstDataCol, line, CellOf(bill, *columns_[i]));
}

// Fetches a page and shows it in the upper grid. The message is emptied first, and the operation
// is set on a copy of page_, so a call without a result leaves the current position as it was.
void TK8AssetBillFilterFrame::FillFrameDatas(TPageOpeType operation) {
    if (!label_ || !msg_) return;
    msg_->Clear();
    FillGridTitle(GridView_Bills);
    TK8ASSERTGRTVchrSPCData rec;
    rec.TableID = msg_->Data.TableID;
    rec.AllDates = true;
    rec.SPCType = gstData;
    rec.CondSQL = msg_->Data.CondSQL;
    rec.PageInfo = page_;
    rec.PageInfo.PageOpe = operation;
    auto sets = platform::SimpleCall(rec, 0, AssetServiceID, {}, {0, 1, 3});
    // The listing's own message is the user's to see.
    if (!rec.ResultMsg.empty()) platform::ShowMessage(rec.ResultMsg);
    if (sets.empty() || !sets[0]) return;
    // The page position after the call is kept, as the next step forwards or backwards starts from
    // it.
    page_ = rec.PageInfo;
    GridView_Bills.BeginUpdate();
    platform::TQELCollection rows;
    label_->LoadCacheItems(*sets[0], rows);
    int line = 1;
    while (rows.Count() > 0) {
        // Ownership passes from the temporary collection to bills_. That list is not emptied
        // between pages, so earlier bills live on until FinalFrame.
        std::unique_ptr<platform::TQELBase> item = rows.Extract(0);
        bills_.emplace_back(static_cast<platform::TK8CacheItem*>(item.release()));
        FillGridRow(GridView_Bills, line++, *bills_.back());
    }
    GridView_Bills.EndUpdate();
}

bool TK8AssetBillFilterFrame::IsChecked(const platform::TK8GridView& grid, int line) const {
    return line >= 1 && line < grid.RowCount() && TextIsTrue(grid.Cells(kCheckCol, line));
}

void TK8AssetBillFilterFrame::SetCheck(platform::TK8GridView& grid, int line, bool checked) {
    grid.SetCells(kCheckCol, line, checked ? "1" : "0");
}

// Carries a tick in the upper grid over to the lower one: a newly ticked bill is copied there and
// an unticked one removed. A bill that is already below is not added twice, even if it was fetched
// again with another page.
void TK8AssetBillFilterFrame::GridView_BillsSetEditData(int col, int row, const std::string& text) {
    if (col != kCheckCol || text.empty()) return;
    platform::TK8CacheItem* bill = BillAt(GridView_Bills, row);
    if (!bill) return;
    platform::TK8GridView& lower = GridView_SelectedBill;
    // In single mode the former pick is dropped completely before the new tick is handled, so the
    // search below finds nothing and at most one bill is left.
    if (msg_ && msg_->Data.SingleSel) {
        for (int r = 1; r < GridView_Bills.RowCount(); ++r)
            if (r != row && IsChecked(GridView_Bills, r)) SetCheck(GridView_Bills, r, false);
        lower.SetRowCount(2);
        for (int c = 0; c < lower.ColCount(); ++c) lower.SetCells(c, 1, "");
        lower.CellObject(0, 1).reset();
        selected_.clear();
    }
    const bool checked = TextIsTrue(text);
    SetCheck(GridView_Bills, row, checked);
    const std::string guid = RowGuidText(*bill);
    int found = -1;
    for (int r = 1; r < lower.RowCount() && found < 0; ++r)
        if (platform::TK8CacheItem* b = BillAt(lower, r); b && RowGuidText(*b) == guid) found = r;
    if (found > 0 && !checked) {
        platform::TK8CacheItem* b = BillAt(lower, found);
        // Deleting the last pick must leave a blank line below the title, so the grid is first
        // widened to three lines.
        if (lower.RowCount() == 2) lower.SetRowCount(3);
        lower.DeleteRows(found);
        std::erase_if(selected_, [b](const auto& s) { return s.get() == b; });
    } else if (found < 0 && checked) {
        if (BillAt(lower, lower.RowCount() - 1)) lower.InsertRows(1);
        for (int c = 1; c < GridView_Bills.ColCount() && c < lower.ColCount(); ++c)
            lower.SetCells(c, 1, GridView_Bills.Cells(c, row));
        // The copy gives the pick an owner of its own, which lets ConfirmAndReturn hand it to the
        // message while the upper grid keeps its bill.
        std::unique_ptr<platform::TQELBase> copy = bill->NewInstance();
        copy->Assign(*bill);
        selected_.emplace_back(static_cast<platform::TK8CacheItem*>(copy.release()));
        lower.CellObject(0, 1) = selected_.back().get();
        SetCheck(lower, 1, true);
    }
}

// Unticking here keeps the line and its copy, so the user can tick it again; ConfirmAndReturn
// leaves out unticked lines. The same bill in the upper grid follows if it is on the page shown.
void TK8AssetBillFilterFrame::GridView_SelectedBillSetEditData(int col, int row, const std::string& text) {
    if (col != kCheckCol || text.empty()) return;
    platform::TK8CacheItem* bill = BillAt(GridView_SelectedBill, row);
    if (!bill) return;
    const bool checked = TextIsTrue(text);
    SetCheck(GridView_SelectedBill, row, checked);
    const std::string guid = RowGuidText(*bill);
    for (int r = 1; r < GridView_Bills.RowCount(); ++r)
        if (platform::TK8CacheItem* b = BillAt(GridView_Bills, r); b && RowGuidText(*b) == guid)
            SetCheck(GridView_Bills, r, checked);
}

void TK8AssetBillFilterFrame::SelAllActionExecute() {
    GridView_Bills.BeginUpdate();
    GridView_SelectedBill.BeginUpdate();
    // Each line goes through the same handler as a click, so the copies are made as usual. Only
    // the page shown is covered.
    for (int r = 1; r < GridView_Bills.RowCount(); ++r)
        if (BillAt(GridView_Bills, r) && !IsChecked(GridView_Bills, r)) GridView_BillsSetEditData(kCheckCol, r, "1");
    GridView_SelectedBill.EndUpdate();
    GridView_Bills.EndUpdate();
}

// Drops all picks, including those from other pages, and clears the ticks of the page shown.
void TK8AssetBillFilterFrame::UnSelActionExecute() {
    platform::TK8GridView& lower = GridView_SelectedBill;
    lower.SetRowCount(2);
    for (int c = 0; c < lower.ColCount(); ++c) lower.SetCells(c, 1, "");
    lower.CellObject(0, 1).reset();
    selected_.clear();
    for (int r = 1; r < GridView_Bills.RowCount(); ++r) SetCheck(GridView_Bills, r, false);
}

// Loads the detail rows of one bill into it. The detail table depends on the bill's column 13;
// lastTag and detail carry the last lookup from call to call, so consecutive bills of the same
// format share it. If the lookup fails or gives no table, the bill goes out without details.
void TK8AssetBillFilterFrame::LoadDetails(platform::TK8CacheItem& bill, int32_t& lastTag,
                                          const platform::TQELDBTableLabel*& detail) {
    auto tagField = bill.FindFieldByColumnID(13);
    const int32_t tag = tagField.Item() && !tagField.IsNull() ? tagField.AsInteger() : 0;
    platform::TK8UIContext& context = GetK8Context();
    if (tag != lastTag) {
        lastTag = tag;
        detail = nullptr;
        try {
            platform::Variant id =
                context.OpenValue(platform::Format(" select DetialTableID from JC_BillFormat where RwID = %d", {tag}));
            if (!id.IsNull() && id.AsInt64() > 0) detail = context.TableLabelOfID(uint32_t(id.AsInt64()));
        } catch (const platform::EQELException&) {
            detail = nullptr;
        }
    }
    if (!detail || detail->GetColumns().size() < 2) return;
    TK8ASSETTblbALLSQLSPCData rec;
    rec.TableID = int32_t(detail->TableID());
    platform::SimpleCall(rec, 11, AssetServiceID);
    const platform::TQELDBColumnLabel* master = detail->FindColumnLabel(2);
    if (!master) return;
    // The service's query is wrapped as a subselect and limited to this bill: for ID 42 the
    // condition compares the detail table's column 2 with 42.
    auto id = bill.FindFieldByColumnID(1);
    auto rs = context.OpenRecordSet(platform::Format(" select * from (%2:s) T1 where 1=1 and %0:s = %1:d",
                                                     {master->Name(), id.Item() ? id.AsInteger() : 0, rec.AllSQL}));
    detail->LoadCacheItems(*rs, bill);
}

// Returns false only if single selection is violated, and then the dialog stays open. With nothing
// ticked it returns true and the message stays empty.
bool TK8AssetBillFilterFrame::ConfirmAndReturn() {
    if (!msg_) return true;
    platform::TK8GridView& lower = GridView_SelectedBill;
    std::vector<platform::TK8CacheItem*> picked;
    for (int r = 1; r < lower.RowCount(); ++r)
        if (IsChecked(lower, r))
            if (platform::TK8CacheItem* bill = BillAt(lower, r)) picked.push_back(bill);
    // Checked before anything moves, so that the frame stays as it was.
    if (msg_->Data.SingleSel && picked.size() >= 2) {
        platform::K8MsgHint(MsgOneBillOnly);
        return false;
    }
    int32_t lastTag = -1;
    const platform::TQELDBTableLabel* detail = nullptr;
    for (platform::TK8CacheItem* bill : picked) {
        auto at = std::find_if(selected_.begin(), selected_.end(), [bill](const auto& s) { return s.get() == bill; });
        if (at == selected_.end()) continue;
        // The bill is taken out of its pointer before the entry is erased, since erasing would
        // otherwise destroy it. The message owns it afterwards.
        std::unique_ptr<platform::TK8CacheItem> moved = std::move(*at);
        selected_.erase(at);
        LoadDetails(*moved, lastTag, detail);
        msg_->Add(std::unique_ptr<platform::TQELBase>(moved.release()));
    }
    // The moved bills now belong to the message, so the grid must not point to them any longer.
    for (int r = 1; r < lower.RowCount(); ++r) lower.CellObject(0, r).reset();
    return true;
}

// Frees the fetched bills and the copies that were not handed over; bills moved into the message
// are not touched.
void TK8AssetBillFilterFrame::FinalFrame() {
    selected_.clear();
    bills_.clear();
    TK8ClientBaseFrame::FinalFrame();
}

}  // namespace assets_client
