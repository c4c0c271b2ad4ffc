/*
 * Runs one approval level's work on two linked grids, bills above and the current bill's lines
 * below. The grid cells are the working copy: the editors write into the current row, the modes
 * are worked out from the cells, and posting reads the cells back. bills_ and lines_ map data rows
 * to identifiers, so they must be rebuilt or shortened together with the grids. Query fills both
 * grids, and MoveToBill and MoveToItem then carry selection changes into the editors. InitFrame
 * must run before CustomizeFrame, which sets column titles and starts the first query.
 */
#include "K8JXC_Frame_SLDSP.h"

#include <algorithm>

#include "K8_BillModel_JXC_KC.h"
#include "K8_BillModel_JXC_SLD.h"
#include "platform/core/money.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace stock_client {

using namespace platform::stock_jobs;

K8_REGISTER_FRAMES(TK8SLDSPFrame, TK8SLDSPFrame1, TK8SLDSPFrame2);

namespace {

constexpr const char* kAllDepts = "<全部>";

// Numbers with thousands separators and the decimals named.
std::string Num(double value, int decimals) {
    // Any value other than 3 gives two decimals. The text carries separators, so code that needs
    // the number again reads the cell through CellNumber.
    return platform::FormatFloat(decimals == 3 ? "#,##0.000" : "#,##0.00", value);
}

// An opinion as one line: carriage returns and line feeds become blanks.
std::string OneLine(std::string text) {
    // Each character is replaced on its own, so a "\r\n" pair becomes two blanks and the length
    // stays the same.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Runs f with a counter raised, so the change handlers it guards stay quiet.
template <class F>
void Suspended(int& counter, F&& f) {
    // A counter rather than a flag lets guarded sections nest: the handlers wake only when the
    // outermost one has ended. The catch branch lowers it too, as otherwise one exception would
    // leave the editors mute for good.
    ++counter;
    try {
        f();
    } catch (...) {
        --counter;
        throw;
    }
    --counter;
}

// Makes the cell current without the grid's select handler: the screen
// moves its own rows.
void FocusQuietly(platform::TK8GridView& grid, int col, int row) {
    auto keep = std::move(grid.OnSelectCell);
    grid.FocusCell(col, row);
    grid.OnSelectCell = std::move(keep);
}

}  // namespace

TK8SLDSPFrame::TK8SLDSPFrame() {
    SetWidth(630);
    SetHeight(430);
    cbbxDepts.Style = platform::csDropDownList;
    btnQuery.SetAction(&actnQuery);
    btnBillPost.SetAction(&actnBillPost);
    btnPostAll.SetAction(&actnPostAll);
    btnExit.SetAction(&actnExit);
    btnBillPass.SetAction(&actnBillPass);
    btnBillDeny.SetAction(&actnBillDeny);
    btnItemPass.SetAction(&actnItemPass);
    btnItemDeny.SetAction(&actnItemDeny);
    actnExit.SetShortCut("Alt+X");
    actnBillDeny.SetShortCut("Ctrl+Alt+D");
    actnItemPass.SetShortCut("Ctrl+Alt+P");
    actnItemDeny.SetShortCut("Ctrl+Alt+D");
    edtBillApprvMask.MaxLength = 50;
    edtItemApprvMask.MaxLength = 50;
    ckbxMoveNext.SetChecked(true);
    for (auto* action : {&actnBillPass, &actnBillDeny, &actnItemPass, &actnItemDeny}) action->SetEnabled(false);
    // The element type is spelled out because these pointers have different control types, from
    // which a plain braced list could not deduce a common one.
    for (platform::TControl* c : std::initializer_list<platform::TControl*>{&edtQty, &edtItemApprvMask, &edtBillApprvMask,
                                                                           &ckbxMoveNext, &lbQty, &lbItemApprv,
                                                                           &lbBillApprv})
        c->SetEnabled(false);

    // Only levels 1 and 2 can query. CustomizeFrame relies on this test to decide whether the
    // screen loads its list on opening.
    actnQuery.OnUpdate = [this](platform::TComponent&) { actnQuery.SetEnabled(level_ == 1 || level_ == 2); };
    actnQuery.OnExecute = [this](platform::TComponent&) { Query(); };
    actnBillPost.OnExecute = [this](platform::TComponent&) {
        if (platform::K8MsgAsk(GetApprvResult() + "\r\n您确实要提交审批结果吗？")) DoPostCurrBill(-1);
    };
    actnPostAll.OnExecute = [this](platform::TComponent&) { PostAll(); };
    actnExit.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    actnBillPass.OnExecute = [this](platform::TComponent&) { UpdateFullBillQty(false); };
    actnBillDeny.OnExecute = [this](platform::TComponent&) { UpdateFullBillQty(true); };
    actnItemPass.OnExecute = [this](platform::TComponent&) { UpdateBillItemQty(false, ckbxMoveNext.Checked()); };
    actnItemDeny.OnExecute = [this](platform::TComponent&) { UpdateBillItemQty(true, ckbxMoveNext.Checked()); };

    cbbxDepts.OnChange = [this](platform::TComponent&) {
        // Refilling the list changes the selection as well; without this test Query would start
        // itself again from within SetValidBillDeptIDs.
        if (deptFilling_) return;
        const auto ids = GetBillDeptIDs();
        const int32_t single = ids.size() == 1 ? ids.front() : 0;
        // Compares against the key of the last query, where 0 stands for several departments or
        // none. With a single department listed, "<全部>" yields the same key as that department, so
        // switching between the two does not query again.
        if (single != deptKey_) Query();
    };
    grdBills.OnSelectCell = [this](platform::TK8GridView& g, int, int row, bool& can) {
        // A move within the same row only changes the column and must not raise the question about
        // unposted results.
        if (row == g.Row()) return;
        BillsSelectCell(row, can);
    };
    grdItems.OnSelectCell = [this](platform::TK8GridView& g, int, int row, bool&) {
        if (row != g.Row()) MoveToItem(row);
    };
    edtQty.OnChange = [this](platform::TComponent&) {
        // The value is being loaded by code, not typed, so it must neither reach the grid nor mark
        // the bill as modified.
        if (itemSuspended_ > 0) return;
        const int row = grdItems.Row();
        // A row without a line has a maximum of 0, so whatever is typed there falls back to 0.
        const double max = LineOfRow(row) ? CellNumber(grdItems, sicRqrQty, row) : 0;
        double value = edtQty.Value();
        if (value > max) {  // the editor's maximum
            value = max;
            // The corrected value is put back with the handler suspended, since SetValue would
            // otherwise enter this handler a second time.
            Suspended(itemSuspended_, [&] { edtQty.SetValue(value); });
        }
        TrySetCurrCol(grdItems, sicQty, Num(value, 2));
        modified_ = true;
        // The order matters: the line's mode update first recomputes the value cell from price and
        // quantity, and the bill's mode update then adds up those value cells for the total row.
        UpdateCurrSLDItemQtyMode();
        UpdateCurrSLDItemAction();
        UpdateCurrSLDQtyMode();
        UpdateCurrSLDAction();
    };
    edtQty.OnKeyPress = [this](platform::TComponent&, char& key) {
        if (key != '\r') return;
        // Clearing the key keeps the editor from handling Enter itself after the move.
        key = 0;
        ItemMoveNext();
    };
    edtItemApprvMask.OnChange = [this](platform::TComponent&) {
        if (itemSuspended_ > 0) return;
        // The grid cell is what BuildSLDBs later sends, so the opinion has to be copied there with
        // each change; the memo itself is not read when posting.
        TrySetCurrCol(grdItems, sicOpinion, OneLine(edtItemApprvMask.Text()));
        modified_ = true;
    };
    edtBillApprvMask.OnChange = [this](platform::TComponent&) {
        if (billSuspended_ > 0) return;
        TrySetCurrCol(grdBills, sbcOpinion, OneLine(edtBillApprvMask.Text()));
        modified_ = true;
    };
}

void TK8SLDSPFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    maxLevel_ = 2;
    struct Column {
        const char* Caption;
        int Width;
        platform::TAlignment Align;
    };
    auto setUp = [](platform::TK8GridView& grid, std::initializer_list<Column> columns, int rows) {
        // One column more than listed, for the narrow fixed column 0. Data columns thus start at 1
        // and must stay in the order of the sbc and sic constants: the bill grid has 7 captions,
        // so 8 columns, with the opinion at 7.
        grid.SetColCount(int(columns.size()) + 1);
        grid.SetRowCount(rows);
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        int c = 1;
        grid.Columns(0).Width = 12;
        for (const auto& col : columns) {
            grid.Columns(c).Caption = col.Caption;
            grid.Columns(c).Width = col.Width;
            grid.Columns(c).Alignment = col.Align;
            // Cells cannot be typed into; changes come through the editors and buttons, which keep
            // modes and totals in step.
            grid.Columns(c).ReadOnly = true;
            grid.SetCells(c, 0, col.Caption);
            ++c;
        }
    };
    using platform::taLeftJustify;
    using platform::taRightJustify;
    setUp(grdBills,
          {{"申领单号", 130, taLeftJustify}, {"日期", 90, taRightJustify}, {"部门", 90, taLeftJustify},
           {"剩余预算", 80, taRightJustify}, {"仓库", 90, taLeftJustify}, {"备注", 150, taLeftJustify},
           {"审批意见", 200, taLeftJustify}},
          2);
    setUp(grdItems,
          {{"物品", 200, taLeftJustify}, {"数量", 60, taRightJustify}, {"批准数量", 60, taRightJustify},
           {"单位", 30, taLeftJustify}, {"参考价格", 60, taRightJustify}, {"参考价值", 80, taRightJustify},
           {"剩余预算", 80, taRightJustify}, {"预算物品类别", 90, taLeftJustify}, {"备注", 150, taLeftJustify},
           {"审批意见", 200, taLeftJustify}},
          2);
    // One entry with identifier 0 matches the single blank data row, so BillOfRow(1) reports no
    // bill until a query has run.
    bills_.assign(1, {0, 0});
    lines_.clear();
}

void TK8SLDSPFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // The opening parameter becomes the level here. The two level-specific classes overwrite it in
    // their own CustomizeFrame before calling the base one.
    level_ = code;
}

void TK8SLDSPFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // The level must be final by now, because the caption, the quantity title and the permission
    // to query all depend on it.
    SetCaption(platform::Format("申领%d级审批", {level_}));
    const std::string title = GetSPQtyTitle() + "数量";
    grdItems.Columns(sicRqrQty).Caption = title;
    grdItems.SetCells(sicRqrQty, 0, title);
    // Enabled is refreshed by hand, since the update handler may not have run yet with the level
    // just set.
    actnQuery.Update();
    if (actnQuery.Enabled()) actnQuery.Execute();
}

// ---- reading the grids -----------------------------------------------------------------------

int32_t TK8SLDSPFrame::BillOfRow(int row) const {
    // Row 1 is the first entry, row 0 is the header. Rows outside the list give 0, which callers
    // take as "no bill".
    return row >= 1 && row <= int(bills_.size()) ? bills_[size_t(row - 1)].first : 0;
}

int32_t TK8SLDSPFrame::LineOfRow(int row) const {
    // The total row lies one past the last entry and therefore gives 0. With three lines, rows 1
    // to 3 hold lines and row 4 the total, and loops over the grid skip it through this result.
    return row >= 1 && row <= int(lines_.size()) ? lines_[size_t(row - 1)] : 0;
}

double TK8SLDSPFrame::CellNumber(platform::TK8GridView& grid, int col, int row) const {
    return KCCellNumber(grid.Cells(col, row));
}

void TK8SLDSPFrame::TrySetCurrCol(platform::TK8GridView& grid, int col, const std::string& text) {
    const int row = grid.Row();
    // The grid is recognised by its address, and any grid other than grdBills is checked against
    // the lines. Text meant for the blank row or the total row is dropped.
    const bool held = &grid == &grdBills ? BillOfRow(row) != 0 : LineOfRow(row) != 0;
    if (held) grid.SetCells(col, row, text);
}

// ---- the lists -------------------------------------------------------------------------------

std::vector<int32_t> TK8SLDSPFrame::GetBillDeptIDs() const {
    std::vector<int32_t> ids;
    const int index = cbbxDepts.ItemIndex();
    // Before the first query the list is empty and nothing is selected, so the request goes out
    // without department identifiers.
    if (index < 0) return ids;
    auto idOf = [&](int i) {
        const auto& object = cbbxDepts.Items(i).Object;
        // The cast needs exactly int32_t, the type SetValidBillDeptIDs stores; another integer
        // type would make it throw. An item without an object counts as 0.
        return object.has_value() ? std::any_cast<int32_t>(object) : 0;
    };
    if (cbbxDepts.Items(index).Text == kAllDepts) {
        // "All" is sent as the explicit list of the departments shown, not as an empty list.
        for (int i = 0; i < cbbxDepts.Count(); ++i)
            if (cbbxDepts.Items(i).Text != kAllDepts) ids.push_back(idOf(i));
    } else {
        ids.push_back(idOf(index));
    }
    return ids;
}

void TK8SLDSPFrame::SetValidBillDeptIDs(const std::vector<int32_t>& ids, const std::vector<std::string>& names,
                                        int32_t key) {
    deptFilling_ = true;
    try {
        cbbxDepts.Clear();
        cbbxDepts.AddItem(kAllDepts);
        int selected = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            cbbxDepts.AddItem(i < names.size() ? names[i] : std::string(), ids[i]);
            // Item 0 is "<全部>", so department i sits at i + 1. A key of 0, or one not in the new
            // list, leaves "<全部>" selected.
            if (ids[i] == key && key != 0) selected = int(i) + 1;
        }
        cbbxDepts.SetItemIndex(selected);
    } catch (...) {
        deptFilling_ = false;
        throw;
    }
    deptFilling_ = false;
    deptKey_ = key;
}

void TK8SLDSPFrame::ReBuildSLDH(const platform::TQELRecordSet* rs) {
    bills_.clear();
    const int n = rs ? rs->RecordCount() : 0;
    // Header plus at least one data row: no bills give 2 rows, three bills give 4. Row 1 is
    // blanked first so that an empty result shows no leftovers.
    grdBills.SetRowCount(std::max(n, 1) + 1);
    for (int c = 1; c < grdBills.ColCount(); ++c) grdBills.SetCells(c, 1, "");
    if (rs) {
        // Walking the records moves the set's own cursor, which a const reference does not allow;
        // the set's data is not changed.
        auto* set = const_cast<platform::TQELRecordSet*>(rs);
        const int id = rs->FindField("RwID"), tag = rs->FindField("BillTag"), code = rs->FindField("StdCode"),
                  date = rs->FindField("BillDate"), dept = rs->FindField("BMCN"), left = rs->FindField("LeftMoney"),
                  store = rs->FindField("StoreCN"), remark = rs->FindField("Remark"),
                  opinion = rs->FindField("ApprvRmrk");
        int row = 1;
        for (set->First(); !set->Eof(); set->Next(), ++row) {
            bills_.emplace_back(int32_t(KCFieldFloat(*rs, id)), int32_t(KCFieldFloat(*rs, tag)));
            grdBills.SetCells(sbcCode, row, KCFieldText(*rs, code));
            const double d = KCFieldFloat(*rs, date);
            // Dates are numbers here; 0 and other values up to 1 count as no date and leave the
            // cell blank.
            grdBills.SetCells(sbcDate, row, d > 1 ? platform::DateToStr(d) : std::string());
            grdBills.SetCells(sbcDept, row, KCFieldText(*rs, dept));
            grdBills.SetCells(sbcLeftMoney, row, Num(KCFieldFloat(*rs, left), 2));
            grdBills.SetCells(sbcStore, row, KCFieldText(*rs, store));
            grdBills.SetCells(sbcRemark, row, KCFieldText(*rs, remark));
            grdBills.SetCells(sbcOpinion, row, KCFieldText(*rs, opinion));
        }
    }
    if (bills_.empty()) bills_.assign(1, {0, 0});
}

void TK8SLDSPFrame::ReBuildSLDB(const platform::TQELRecordSet* rs) {
    lines_.clear();
    const int n = rs ? rs->RecordCount() : 0;
    // Header, n lines and one closing total row. Two lines give 4 rows with the total in row 3,
    // which is RowCount() - 1; with no lines only the blank closing row remains.
    grdItems.SetRowCount(n + 2);
    for (int c = 1; c < grdItems.ColCount(); ++c) grdItems.SetCells(c, n + 1, "");
    if (rs) {
        auto* set = const_cast<platform::TQELRecordSet*>(rs);
        const int id = rs->FindField("RwID"), wp = rs->FindField("WPCN"), rqr = rs->FindField("rqrQty"),
                  qty = rs->FindField("Qty"), unit = rs->FindField("Unit"), price = rs->FindField("Price"),
                  left = rs->FindField("LeftMoney"), dl = rs->FindField("BGWPDLCN"), remark = rs->FindField("Remark"),
                  opinion = rs->FindField("ApprvRmrk");
        int row = 1;
        for (set->First(); !set->Eof(); set->Next(), ++row) {
            lines_.push_back(int32_t(KCFieldFloat(*rs, id)));
            const double q = KCFieldFloat(*rs, qty), p = KCFieldFloat(*rs, price);
            grdItems.SetCells(sicWP, row, KCFieldText(*rs, wp));
            grdItems.SetCells(sicRqrQty, row, Num(KCFieldFloat(*rs, rqr), 3));
            // The quantity is loaded with three decimals like the requested one, so comparing the
            // two cells does not report a difference caused by formatting.
            grdItems.SetCells(sicQty, row, Num(q, 3));
            grdItems.SetCells(sicUnit, row, KCFieldText(*rs, unit));
            grdItems.SetCells(sicPrice, row, Num(p, 2));
            grdItems.SetCells(sicValue, row, Num(q * p, 2));
            grdItems.SetCells(sicLeftMoney, row, Num(KCFieldFloat(*rs, left), 2));
            grdItems.SetCells(sicBGWPDL, row, KCFieldText(*rs, dl));
            grdItems.SetCells(sicRemark, row, KCFieldText(*rs, remark));
            grdItems.SetCells(sicOpinion, row, KCFieldText(*rs, opinion));
        }
    }
}

void TK8SLDSPFrame::Query() {
    TK8SCRcrd_SLDSPQuery q;
    q.UserName = GetK8Context().GetCurrUser();
    q.BillID = 0;
    q.Level = level_;
    q.DeptIDs = GetBillDeptIDs();
    // The key is taken before the call, because q also brings back the departments that refill the
    // list, and the user's choice has to survive that.
    const int32_t key = q.DeptIDs.size() == 1 ? q.DeptIDs.front() : 0;
    auto sets = platform::SimpleCall(q, 0, StockServiceID, {}, {0, 1, 3});
    SetValidBillDeptIDs(q.DeptIDs, q.DeptNames, key);
    // The old bill and line are forgotten before the grids change, so nothing computed from here
    // on refers to a bill that may have left the list.
    billID_ = lineID_ = 0;
    billCode_.clear();
    billMode_ = itemMode_ = sldqmNone;
    // Both sets are needed: the first holds lines and the second bills. If either is absent, both
    // grids are emptied, so lines never stand under the wrong list.
    if (sets.size() < 2 || !sets[0] || !sets[1]) {
        ReBuildSLDB(nullptr);
        ReBuildSLDH(nullptr);
    } else {
        ReBuildSLDB(sets[0].get());
        ReBuildSLDH(sets[1].get());
    }
    // The lines just loaded are taken to belong to the bill in row 1, which is why no separate
    // LoadLines call follows.
    billID_ = BillOfRow(1);
    billCode_ = billID_ ? grdBills.Cells(sbcCode, 1) : std::string();
    Suspended(billSuspended_, [&] { edtBillApprvMask.SetText(billID_ ? grdBills.Cells(sbcOpinion, 1) : ""); });
    FocusQuietly(grdBills, sbcCode, 1);
    FocusQuietly(grdItems, sicWP, 1);
    MoveToItem(1);
    // Comes after the loading steps, so a freshly loaded bill does not count as changed by the
    // user.
    modified_ = false;
    UpdateCurrSLDQtyMode();
    UpdateCurrSLDAction();
}

void TK8SLDSPFrame::BillsSelectCell(int row, bool& canSelect) {
    // Asks only if something was changed, the bill has lines to judge and the target is another
    // bill. Any answer but Cancel or Yes moves on, and the changed quantities are lost since
    // LoadLines fetches the lines anew.
    if (modified_ && billMode_ != sldqmNone && BillOfRow(row) != billID_) {
        const int answer = platform::K8MsgQuery("该申领单审批结构未提交\r\n" + GetApprvResult() + "\r\n" + "是否提交？");
        if (answer == platform::mrCancel) {
            canSelect = false;
            return;
        }
        if (answer == platform::mrYes) {
            // The grid must not finish this move itself: posting removes the current row and
            // shifts those below, and ClearCurrBillInfo then puts the cursor on the wanted bill.
            canSelect = false;
            DoPostCurrBill(row);
            return;
        }
    }
    MoveToBill(row);
}

void TK8SLDSPFrame::LoadLines() {
    TK8SCRcrd_SLDSPQuery q;
    q.UserName = GetK8Context().GetCurrUser();
    q.BillID = billID_;
    q.Level = 0;
    auto sets = platform::SimpleCall(q, 0, StockServiceID, {}, {0, 1, 3});
    ReBuildSLDB(!sets.empty() && sets[0] ? sets[0].get() : nullptr);
}

void TK8SLDSPFrame::MoveToBill(int row) {
    const int32_t id = BillOfRow(row);
    // A bill already loaded is not fetched again, which would wipe its unposted quantities.
    // Identifier 0 goes on, so that the lines are cleared.
    if (id == billID_ && id != 0) return;
    billID_ = id;
    lineID_ = 0;
    if (id) {
        billCode_ = grdBills.Cells(sbcCode, row);
        // During a selection change the bill grid still stands on the old row. With the handler
        // awake, the new bill's opinion would be written into the old bill's cell.
        Suspended(billSuspended_, [&] { edtBillApprvMask.SetText(grdBills.Cells(sbcOpinion, row)); });
        LoadLines();
    } else {
        billCode_.clear();
        Suspended(billSuspended_, [&] { edtBillApprvMask.SetText(""); });
        ReBuildSLDB(nullptr);
    }
    FocusQuietly(grdItems, sicWP, 1);
    MoveToItem(1);
    modified_ = false;
    UpdateCurrSLDQtyMode();
    UpdateCurrSLDAction();
}

void TK8SLDSPFrame::MoveToItem(int row) {
    // The line grid may still be on the previous row at this point. Without the guard, loading the
    // editors would copy the new line's quantity and opinion into the line being left.
    Suspended(itemSuspended_, [&] {
        lineID_ = LineOfRow(row);
        const std::string title = GetSPQtyTitle();
        if (lineID_) {
            lbWPRqrQty.SetCaption(grdItems.Cells(sicWP, row) + "\n" + title + "数量:" + grdItems.Cells(sicRqrQty, row) +
                                  " " + grdItems.Cells(sicUnit, row));
            edtQty.SetValue(CellNumber(grdItems, sicQty, row));
            edtItemApprvMask.SetText(grdItems.Cells(sicOpinion, row));
        } else {
            lbWPRqrQty.SetCaption("物品" + title + "数量:");
            edtQty.SetValue(0);
            edtItemApprvMask.SetText("");
        }
    });
    // The modes read the grid's current row: judge the target row.
    const int was = grdItems.Row();
    if (was != row) FocusQuietly(grdItems, grdItems.Col() > 0 ? grdItems.Col() : sicWP, row);
    UpdateCurrSLDItemQtyMode();
    UpdateCurrSLDItemAction();
}

// ---- quantity modes and actions --------------------------------------------------------------

namespace {
TK8SLDQtyMode ModeOf(bool any, bool zero, bool full) {
    // Nothing approved and everything approved can both hold only if the requested quantities are
    // 0 as well; such a bill or line has nothing to decide. With requests of 10 and 5, approving 0
    // and 0 gives zero, 10 and 5 full, 10 and 0 part.
    if (!any || (zero && full)) return sldqmNone;
    if (zero) return sldqmZeroQty;
    if (full) return sldqmFullQty;
    return sldqmPartQty;
}
}  // namespace

void TK8SLDSPFrame::UpdateCurrSLDQtyMode() {
    // Writing the total into the grid could lead back here; the flag ends such a nested call at
    // once.
    if (inBillMode_) return;
    inBillMode_ = true;
    // Starts from "all zero" and "all full" and lets single lines disprove them: one quantity
    // above 0 ends the first, one below its request ends the second.
    bool any = false, zero = true, full = true;
    platform::Currency total;
    for (int row = 1; row < grdItems.RowCount(); ++row) {
        if (!LineOfRow(row)) continue;
        any = true;
        const double qty = CellNumber(grdItems, sicQty, row);
        if (qty > 0) zero = false;
        if (qty < CellNumber(grdItems, sicRqrQty, row)) full = false;
        // Adds the value cells as they stand, so the lines' values must be up to date before this
        // method is called.
        total += platform::MoneyOf(CellNumber(grdItems, sicValue, row));
    }
    billMode_ = ModeOf(any, zero, full);
    if (billMode_ != sldqmNone) grdItems.SetCells(sicValue, grdItems.RowCount() - 1, Num(total.ToDouble(), 2));
    inBillMode_ = false;
}

void TK8SLDSPFrame::UpdateCurrSLDItemQtyMode() {
    if (inItemMode_) return;
    inItemMode_ = true;
    const int row = grdItems.Row();
    if (!LineOfRow(row)) {
        itemMode_ = sldqmNone;
    } else {
        const double qty = CellNumber(grdItems, sicQty, row);
        // A single line is judged by the same rules as a whole bill, with a line known to be
        // present.
        itemMode_ = ModeOf(true, !(qty > 0), qty >= CellNumber(grdItems, sicRqrQty, row));
        if (itemMode_ != sldqmNone)
            grdItems.SetCells(sicValue, row, Num(CellNumber(grdItems, sicPrice, row) * qty, 2));
    }
    inItemMode_ = false;
}

void TK8SLDSPFrame::UpdateCurrSLDAction() {
    const bool some = billMode_ != sldqmNone;
    // Only what would change something is offered: approve unless already full, refuse unless
    // already zero, and both for a partly approved bill.
    actnBillPass.SetEnabled(billMode_ == sldqmZeroQty || billMode_ == sldqmPartQty);
    actnBillDeny.SetEnabled(billMode_ == sldqmFullQty || billMode_ == sldqmPartQty);
    edtBillApprvMask.SetEnabled(some);
    lbBillApprv.SetEnabled(some);
    actnBillPost.SetEnabled(some && level_ > 0);
    actnPostAll.SetEnabled(some && level_ > 0);
}

void TK8SLDSPFrame::UpdateCurrSLDItemAction() {
    const bool some = itemMode_ != sldqmNone;
    actnItemPass.SetEnabled(itemMode_ == sldqmZeroQty || itemMode_ == sldqmPartQty);
    actnItemDeny.SetEnabled(itemMode_ == sldqmFullQty || itemMode_ == sldqmPartQty);
    for (platform::TControl* c :
         std::initializer_list<platform::TControl*>{&ckbxMoveNext, &edtQty, &edtItemApprvMask, &lbQty, &lbItemApprv})
        c->SetEnabled(some);
}

// ---- whole bill and one line -----------------------------------------------------------------

void TK8SLDSPFrame::UpdateFullBillQty(bool deny) {
    // Setting edtQty at the end would otherwise run its change handler, which rewrites the current
    // line's quantity and value a second time.
    Suspended(itemSuspended_, [&] {
        platform::Currency total;
        bool any = false;
        for (int row = 1; row < grdItems.RowCount(); ++row) {
            if (!LineOfRow(row)) continue;
            any = true;
            if (deny) {
                grdItems.SetCells(sicQty, row, "0.00");
                grdItems.SetCells(sicValue, row, "0.00");
            } else {
                const double rqr = CellNumber(grdItems, sicRqrQty, row);
                const double value = rqr * CellNumber(grdItems, sicPrice, row);
                // The text is copied rather than formatted anew, so approved and requested match
                // to the last decimal and the line counts as full.
                grdItems.SetCells(sicQty, row, grdItems.Cells(sicRqrQty, row));
                grdItems.SetCells(sicValue, row, Num(value, 2));
                total += platform::MoneyOf(value);
            }
        }
        billMode_ = deny ? sldqmZeroQty : sldqmFullQty;
        const int row = grdItems.Row();
        edtQty.SetValue(LineOfRow(row) ? CellNumber(grdItems, sicQty, row) : 0);
        if (any) grdItems.SetCells(sicValue, grdItems.RowCount() - 1, deny ? "0.00" : Num(total.ToDouble(), 2));
    });
    modified_ = true;
    // The modes are now derived from the cells again, replacing the one set above; a bill without
    // lines falls back to sldqmNone here.
    UpdateCurrSLDItemQtyMode();
    UpdateCurrSLDItemAction();
    UpdateCurrSLDQtyMode();
    UpdateCurrSLDAction();
}

void TK8SLDSPFrame::UpdateBillItemQty(bool deny, bool moveNext) {
    const int row = grdItems.Row();
    if (!LineOfRow(row)) return;
    Suspended(itemSuspended_, [&] {
        if (deny) {
            itemMode_ = sldqmZeroQty;
            grdItems.SetCells(sicQty, row, "0.00");
            grdItems.SetCells(sicValue, row, "0.00");
        } else {
            itemMode_ = sldqmFullQty;
            grdItems.SetCells(sicQty, row, grdItems.Cells(sicRqrQty, row));
            grdItems.SetCells(sicValue, row,
                              Num(CellNumber(grdItems, sicRqrQty, row) * CellNumber(grdItems, sicPrice, row), 2));
        }
        edtQty.SetValue(CellNumber(grdItems, sicQty, row));
    });
    modified_ = true;
    UpdateCurrSLDQtyMode();
    UpdateCurrSLDAction();
    // Moving on recomputes mode and buttons for the next line through MoveToItem. Staying keeps
    // the mode set above and only needs the buttons refreshed.
    if (moveNext)
        ItemMoveNext();
    else
        UpdateCurrSLDItemAction();
}

void TK8SLDSPFrame::ItemMoveNext() {
    // Row 1 is the fallback, so the move wraps around: with lines in rows 1 to 3, row 3 leads back
    // to row 1, as the total row is passed over.
    int next = 1;
    for (int row = grdItems.Row() + 1; row < grdItems.RowCount(); ++row)
        if (LineOfRow(row)) {
            next = row;
            break;
        }
    if (!grdItems.FocusCell(grdItems.Col() > 0 ? grdItems.Col() : sicWP, next) || next == grdItems.Row())
        if (grdItems.Row() == next) MoveToItem(next);
}

std::string TK8SLDSPFrame::GetApprvResult() const {
    std::string result;
    switch (billMode_) {
        case sldqmZeroQty: result = "\r\n审批结果: 不批准该申领单"; break;
        case sldqmFullQty: result = "\r\n审批结果: 全额批准该申领单"; break;
        case sldqmPartQty: result = "\r\n审批结果: 部分批准该申领单中申领项"; break;
        default: return {};
    }
    return "审批申领单:" + billCode_ + result;
}

// ---- posting ---------------------------------------------------------------------------------

std::vector<TK8SCRcrd_SLDAAPItem> TK8SLDSPFrame::BuildSLDBs() const {
    std::vector<TK8SCRcrd_SLDAAPItem> items;
    auto& grid = const_cast<platform::TK8GridView&>(grdItems);
    const bool refused = billMode_ == sldqmZeroQty;
    for (int row = 1; row < grid.RowCount(); ++row) {
        const int32_t line = LineOfRow(row);
        if (!line) continue;
        TK8SCRcrd_SLDAAPItem item;
        item.Opinion = grid.Cells(sicOpinion, row);
        item.LineID = line;
        const double requested = CellNumber(grid, sicRqrQty, row);
        // Never sends more than was requested, whatever the cell shows.
        item.Qty = std::min(CellNumber(grid, sicQty, row), requested);
        // Only deviations are sent. With requests of 10 and 5, approvals of 10 and 3 and no
        // opinions, just the second line goes out. For a refused bill the NotApproved flag covers
        // the quantities, so only lines with an opinion are added.
        const bool send = refused ? !item.Opinion.empty() : !item.Opinion.empty() || item.Qty < requested;
        if (send) items.push_back(std::move(item));
    }
    return items;
}

void TK8SLDSPFrame::DoPostCurrBill(int targetRow) {
    // The opinion is read from the grid's current row but the lines belong to billID_, so both
    // must be the same bill. Bills without lines to judge and screens without a level post
    // nothing.
    if (billMode_ == sldqmNone || level_ <= 0 || BillOfRow(grdBills.Row()) != billID_ || billID_ == 0) return;
    TK8SCRcrd_SLDAAP rec;
    rec.BillID = billID_;
    rec.Level = level_;
    rec.BillOpinion = grdBills.Cells(sbcOpinion, grdBills.Row());
    rec.UserName = GetK8Context().GetCurrUser();
    rec.NotApproved = billMode_ == sldqmZeroQty ? 1 : 0;
    rec.TopLevel = level_ == maxLevel_ ? 1 : 0;
    rec.Items = BuildSLDBs();
    platform::SimpleCall(rec, 0, StockServiceID, {}, {0, 1});
    // Reached only after the call has returned; if it throws, the bill stays in the list with the
    // user's changes.
    ClearCurrBillInfo(targetRow);
}

void TK8SLDSPFrame::ClearCurrBillInfo(int targetRow) {
    const int removed = grdBills.Row();
    // Clearing billID_ first also makes sure that MoveToBill below loads the next bill instead of
    // taking it for the current one.
    billID_ = lineID_ = 0;
    billCode_.clear();
    billMode_ = itemMode_ = sldqmNone;
    modified_ = false;
    // The last bill's row is blanked, not deleted, because the grid keeps one data row and bills_
    // its matching entry with identifier 0.
    if (bills_.size() <= 1) {
        bills_.assign(1, {0, 0});
        for (int c = 1; c < grdBills.ColCount(); ++c) grdBills.SetCells(c, 1, "");
        Suspended(billSuspended_, [&] { edtBillApprvMask.SetText(""); });
        ReBuildSLDB(nullptr);
        MoveToItem(1);
        UpdateCurrSLDQtyMode();
        UpdateCurrSLDAction();
        return;
    }
    if (removed >= 1 && removed <= int(bills_.size())) {
        bills_.erase(bills_.begin() + (removed - 1));
        grdBills.DeleteRows(removed);
    }
    // Rows below the removed one have moved up by one. After removing row 2, target 4 becomes 3,
    // target 1 stays 1, and a negative target keeps 2, now the following bill. The clamp covers
    // removal of the last row.
    int row = targetRow < 0 ? removed : (removed < targetRow ? targetRow - 1 : targetRow);
    row = std::clamp(row, 1, int(bills_.size()));
    MoveToBill(row);
    // Follows MoveToBill, which reads its target from bills_ and not from the grid's cursor; the
    // quiet move avoids a second pass through the select handler.
    FocusQuietly(grdBills, sbcCode, row);
    grdBills.SetSelection(platform::TGridRect{1, row, grdBills.ColCount() - 1, row});
}

void TK8SLDSPFrame::PostAll() {
    if (!platform::K8MsgAsk("您确定审批通过以下全部申领单，并提交审批结果吗？")) return;
    std::string msg;
    {
        TK8JXCSLDBillProcessor processor;
        processor.SetProcessIndex(trade_common_client::piApprove);
        processor.Level = uint8_t(level_);
        trade_common_client::TBillIDPairDArray bills;
        // Only identifiers and tags are handed over, so quantities and opinions edited on the
        // screen but not posted have no part in this. The blank row's entry is left out.
        for (const auto& [id, tag] : bills_)
            if (id) bills.push_back({id, tag});
        processor.Process(bills, msg, GetK8Context().GetCurrUser());
    }
    Query();
    // The message is shown last, so the lists already reflect what was processed even if raising
    // it leaves this method.
    if (!msg.empty()) platform::RaiseMsgToUI(msg);
}

}  // namespace stock_client
