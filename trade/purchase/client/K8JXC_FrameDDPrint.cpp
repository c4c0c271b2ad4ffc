/*
 * Queries purchase order lines for a supplier, department or store, shows them with their total,
 * prints the grid and reports the printed rows to the service. InitFrame makes the three
 * selections, CustomizeFrame hooks their change handlers, and FinalFrame takes the hooks off
 * again, so this order must hold. Service calls go through DDCall with one record whose QueryType
 * chooses between query, print marking and the two configuration calls. The flag queryCurrent_
 * ties the conditions to printing: changes clear it, UpdateQuery sets it, and the print actions
 * query again only when it is false.
 */
#include "K8JXC_FrameDDPrint.h"

#include <algorithm>

#include "K8JXC_Job_CGDDQuery.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_CGUICommon.h"
#include "platform/analysis/gridtools.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/moneywords.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using platform::TK8CacheItem;
using purchase_jobs::TDDQueryCondCond;

K8_REGISTER_FRAMES(TFrmDDPrint);

namespace {

constexpr const char* kDDLayoutKey = "JXCCG订单打印";
constexpr int16_t kDDStoreKind = 33;  // stores of kind 0 are offered
constexpr int kDDCheckerWidth = 60;

struct TDDColumn {
    const char* Caption;
    int Width;
    platform::TAlignment Alignment;
    bool Number;
};

constexpr platform::TAlignment L = platform::taLeftJustify, R = platform::taRightJustify;
// Entry c - 1 describes grid column c, because column 0 is the fixed one; the order must follow
// the ddp constants. The captions are also the field names that ReBuildGrid looks up in the
// answer, so a caption changed here alone leaves its column empty. Number selects the "#,##0.00"
// format.
constexpr TDDColumn kDDColumns[ddpColCount - 1] = {
    {"RwID", 100, L, false},     {"物品ID", 70, L, false},   {"物品名称", 120, L, false}, {"规格型号", 70, L, false},
    {"计量单位", 60, R, false},  {"数量", 60, R, true},      {"单价", 60, R, true},       {"金额", 80, L, true},
    {"部门", 80, L, false},      {"仓库", 80, L, false},     {"供应商", 180, L, false},   {"上次进价", 70, R, true},
    {"审核人1", 60, L, false},   {"审核人2", 60, L, false},  {"审核人3", 60, L, false},   {"审核人4", 60, L, false},
    {"审核人5", 60, L, false},   {"审核人6", 60, L, false},  {"审核人7", 60, L, false},   {"审核人8", 60, L, false},
    {"审核人9", 60, L, false},   {"打印标志", 60, L, false},
};

// Sends the record to the purchasing service and answers its record sets.
std::vector<platform::IQELRecordSet> DDCall(TDDQueryCondCond& cond) {
    // The record is passed by reference because the service may answer in it too: GetPrintCfg
    // reads its Cfg fields after the call.
    return platform::SimpleCall(cond, 0, kCGServiceID, {}, {0, 1, 3});
}

}  // namespace

// Adds in whole ten-thousandths and rounds to cents only at the end, so small parts are not lost
// line by line. 1.004 and 2.004 run up to 30080, which rounds to 301 cents and gives 3.01;
// rounding each amount first would give 3.00. An empty list gives 0.
double DDPrintTotal(const std::vector<double>& amounts) {
    int64_t running = 0;
    for (double amount : amounts) running = platform::Round(amount * 10000 + double(running));
    return double(platform::Round(double(running) / 100)) / 100;
}

TFrmDDPrint::TFrmDDPrint() {
    ActPrintbyGYS.SetShortCut("Ctrl+P");
    ActClose.SetShortCut("Ctrl+Q");
    ActShowHide.SetShortCut("Ctrl+Alt+S");
    ActChoose.OnExecute = [this](platform::TComponent&) { Choose(); };
    ActPrintByDeporStore.OnExecute = [this](platform::TComponent&) { PrintByDeptOrStore(); };
    ActPrintbyGYS.OnExecute = [this](platform::TComponent&) { PrintByGYS(); };
    ActClose.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    ActShowHide.OnExecute = [this](platform::TComponent&) {
        // The state of CBBChecked stands for all three controls, so they must start out alike; the
        // constructor hides them together below.
        const bool shown = !CBBChecked.Visible();
        CBBChecked.SetVisible(shown);
        LblCheckLevel.SetVisible(shown);
        CbbCheckLevel.SetVisible(shown);
    };
    CBBNotPrinted.SetChecked(true);
    CBBChecked.SetChecked(true);
    CBBChecked.SetVisible(false);
    CbbCheckLevel.Style = platform::csDropDownList;
    for (int i = 0; i <= 9; ++i) CbbCheckLevel.AddItem(std::to_string(i) + "级");
    // Set before OnChange is assigned, so the constructor starts neither InitGrid nor a service
    // call. This level and the tick of CBBChecked are only starting values, which GetPrintCfg
    // replaces.
    CbbCheckLevel.SetItemIndex(2);
    LblCheckLevel.SetVisible(false);
    CbbCheckLevel.SetVisible(false);
    lcTotal.ReadOnly = true;
    // Conditions that change what a query answers make the grid stale.
    DDStartDate.OnChange = [this](platform::TComponent&) { queryCurrent_ = false; };
    DDEndDate.OnChange = [this](platform::TComponent&) { queryCurrent_ = false; };
    CBBNotPrinted.OnClick = [this](platform::TComponent&) { queryCurrent_ = false; };
    CBBChecked.OnClick = [this](platform::TComponent&) {
        // While GetPrintCfg fills the controls, the values just read must not be written straight
        // back to the service.
        if (loadingCfg_) return;
        queryCurrent_ = false;
        UpdatePrintCfg();
    };
    CbbCheckLevel.OnChange = [this](platform::TComponent&) {
        if (loadingCfg_) return;
        // InitGrid also puts the standard widths back, so widths the user has dragged are lost
        // when the level changes.
        InitGrid();
        UpdatePrintCfg();
    };
}

TFrmDDPrint::~TFrmDDPrint() = default;

void TFrmDDPrint::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    queryCurrent_ = false;
    SetCaption("订单打印");
    SetAlign(platform::alClient);
    BindSelection(dept_, platform::tbl_Dept, BMBEdt);
    BindSelection(store_, platform::tbl_Store, StoreBEdt);
    BindSelection(gys_, platform::tbl_Supplier, BueGYS);
}

// Makes one selection: a table label, the single row that holds the choice, and the column sets
// that tie the row to the edit. Row points into Ref and Sets is built on its label, so Ref must
// live as long as both.
void TFrmDDPrint::BindSelection(TRefSelection& sel, uint32_t table, platform::TButtonEdit& edit) {
    sel.Ref = std::make_unique<platform::TK8RefTableLabel>(table);
    sel.Sets = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, sel.Ref->Label());
    sel.Row = &sel.Ref->AddOrGetRefItem(1);
    sel.Sets->Bind(nullptr, sel.Row);
    sel.Sets->BindColumnSet(edit, platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
}

void TFrmDDPrint::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    InitGrid();
    const platform::TDateTime login = context.GetCurrLoginDate();
    // The range starts as the login month up to the login day: a login on the 17th gives the 1st
    // to the 17th.
    DDStartDate.SetDate(platform::EncodeDate(platform::YearOf(login), platform::MonthOf(login), 1));
    DDEndDate.SetDate(login);
    // The handler copies the pointer sel, which points to a member of the frame and so stays valid
    // after the loop. The number returned is kept for FinalFrame.
    for (TRefSelection* sel : {&dept_, &store_, &gys_})
        sel->Handler = sel->Sets->GetDataMonitor().RegisterValueChange(
            [this, sel](platform::TK8CtrlColumnSet&) { SelectionChanged(*sel); });
    storeLookupHandler_ = store_.Sets->GetDataMonitor().RegisterBeforeLookup(
        [](platform::TK8CtrlColumnSet&, platform::TBaseDataVisualAtom& atom, bool&) {
            atom.AddNewFilter({kDDStoreKind, 0, platform::Variant(0)});
        });
    lePrinttitle.SetText(context.GetOrgName());
    // Loaded after InitGrid, which would otherwise put the standard widths over the stored ones.
    platform::GridInfoStorage(kDDLayoutKey, context.GetAppOptInfoProvider()).LoadFromStore(GvCheckList);
    GetPrintCfg();
    // The stored layout may hold checker widths of another level, and the change made in
    // GetPrintCfg does not run InitGrid, so the widths are fitted to the level once more.
    ShowCheckers(CbbCheckLevel.ItemIndex());
}

// Saves the layout and detaches the selections before the base class finishes. Without a current
// context the layout is not saved, but the handlers still come off.
void TFrmDDPrint::FinalFrame() {
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage(kDDLayoutKey, context->GetAppOptInfoProvider()).SaveToStore(GvCheckList);
    for (TRefSelection* sel : {&dept_, &store_, &gys_}) {
        // Sets is null if InitFrame never ran for this frame; there is then nothing to detach.
        if (!sel->Sets) continue;
        if (sel->Handler >= 0) sel->Sets->GetDataMonitor().Unregister(sel->Handler);
        if (sel == &store_ && storeLookupHandler_ >= 0) sel->Sets->GetDataMonitor().Unregister(storeLookupHandler_);
        sel->Handler = -1;
        sel->Sets->Bind(nullptr, nullptr);
    }
    storeLookupHandler_ = -1;
    TK8ClientBaseFrame::FinalFrame();
}

// Gives 0 both for a missing row and for a null ID, so callers can test "nothing chosen" in one
// way.
int32_t TFrmDDPrint::RefID(const TRefSelection& sel) {
    if (!sel.Row) return 0;
    const auto& field = sel.Row->FieldByColumnID(platform::ricRwID);
    return field.IsNull() ? 0 : field.AsInteger();
}

// The row is emptied first and the edit loaded from it afterwards; in the other order the old text
// would stay on screen.
void TFrmDDPrint::ClearSelection(TRefSelection& sel) {
    platform::TK8RefTableLabel::ClearRefItem(*sel.Row);
    sel.Sets->LoadBoundControls();
}

void TFrmDDPrint::SelectionChanged(TRefSelection& sel) {
    // Any change of a selection makes the grid stale (a cleared one too:
    // the grid was queried with it); a department and a store exclude
    // each other.
    queryCurrent_ = false;
    // An emptied selection excludes nothing. This also stops a chain: if choosing a department
    // clears the store and that raises a change of its own, the store's ID is 0 and the call ends
    // here.
    if (RefID(sel) <= 0) return;
    if (&sel == &dept_ && RefID(store_) != 0) ClearSelection(store_);
    else if (&sel == &store_ && RefID(dept_) != 0) ClearSelection(dept_);
}

void TFrmDDPrint::FocusControl(platform::TControl& control) {
    if (auto* form = ParentForm()) platform::SetActiveControl(*form, &control);
}

void TFrmDDPrint::ShowCheckers(int level) {
    // A combo without a selection gives -1, which counts as level 0 and hides all nine checkers.
    level = std::clamp(level, 0, 9);
    // The ID columns are hidden by width and not removed, because UpdatePrintFlag reads the order
    // IDs back from the cells.
    GvCheckList.Columns(ddpRwID).Width = 0;
    GvCheckList.Columns(ddpWPID).Width = 0;
    // Level 2 leaves the first two checker columns 60 wide and sets the other seven to 0.
    for (int c = ddpChecker1; c <= ddpChecker9; ++c)
        GvCheckList.Columns(c).Width = c < ddpChecker1 + level ? kDDCheckerWidth : 0;
}

void TFrmDDPrint::InitGrid() {
    GvCheckList.SetColCount(ddpColCount);
    // Keeps one row below the heading row, even when there is no data.
    if (GvCheckList.RowCount() < 2) GvCheckList.SetRowCount(2);
    GvCheckList.SetFixedRows(1);
    GvCheckList.SetFixedCols(1);
    GvCheckList.ReadOnly = true;
    for (int c = 1; c < ddpColCount; ++c) {
        const TDDColumn& d = kDDColumns[c - 1];
        auto& column = GvCheckList.Columns(c);
        column.Caption = d.Caption;
        column.Width = d.Width;
        column.Alignment = d.Alignment;
        column.ReadOnly = true;
        GvCheckList.PutCell(c, 0, d.Caption);
    }
    ShowCheckers(CbbCheckLevel.ItemIndex());
    GvCheckList.Options &= ~(platform::goEditing | platform::goRangeSelect);
    GvCheckList.Options |= platform::goColSizing | platform::goDrawFocusSelected;
    FocusControl(GvCheckList);
}

void TFrmDDPrint::UpdateQuery() {
    TDDQueryCondCond cond;
    cond.CurrUser = GetK8Context().GetCurrUser();
    // The box means "not printed only", so its value is turned round for the service.
    cond.IncludePrinted = !CBBNotPrinted.Checked();
    cond.ApprovedOnly = CBBChecked.Checked();
    cond.CheckLevel = CbbCheckLevel.ItemIndex();
    // An empty selection goes out as 0, and a negative ID is raised to 0 as well.
    cond.GYSID = std::max(0, GYSID());
    cond.DeptID = std::max(0, DeptID());
    cond.StoreID = std::max(0, StoreID());
    cond.StartDate = DDStartDate.Date();
    cond.EndDate = DDEndDate.Date();
    cond.QueryType = purchase_jobs::dpt_Query;
    const auto sets = DDCall(cond);
    // An answer without record sets is passed as null and empties the grid.
    ReBuildGrid(sets.empty() ? nullptr : sets.front().get());
    // Set last, so that an exception in the call or while filling leaves the grid marked stale.
    queryCurrent_ = true;
}

// Fills the grid from the answer by field name, so the order of the fields in it does not matter.
// A null answer counts as zero records.
void TFrmDDPrint::ReBuildGrid(const platform::TQELRecordSet* records) {
    const int n = records ? records->RecordCount() : 0;
    // Cut back to the heading before growing, since columns missing from the answer are not
    // written below and could keep old text. Five records give six rows; none still gives two.
    GvCheckList.SetRowCount(1);
    GvCheckList.SetRowCount(std::max(n + 1, 2));
    // Where each column's field is in the answer (-1: not answered).
    std::vector<int> fields(ddpColCount, -1);
    if (records)
        for (int c = 1; c < ddpColCount; ++c) fields[size_t(c)] = records->FindField(kDDColumns[c - 1].Caption);
    std::vector<double> amounts;
    for (int r = 1; r <= n; ++r) {
        const int recNo = r - 1;
        // The total takes the raw value and not the formatted cell text, so display rounding does
        // not enter it.
        if (fields[ddpMoney] >= 0) amounts.push_back(platform::sqlvalue::AsFloat(records->Cell(recNo, fields[ddpMoney])));
        for (int c = 1; c < ddpColCount; ++c) {
            if (fields[size_t(c)] < 0) continue;
            const platform::TSqlValueRef value = records->Cell(recNo, fields[size_t(c)]);
            if (kDDColumns[c - 1].Number)
                GvCheckList.PutCell(c, r, platform::FormatFloat("#,##0.00", platform::sqlvalue::AsFloat(value)));
            else
                GvCheckList.PutCell(c, r, platform::sqlvalue::AsString(value));
        }
    }
    total_ = DDPrintTotal(amounts);
    lcTotal.SetValue(total_);
    // With no result the focus goes to the supplier for another try, otherwise to the first data
    // cell.
    if (n == 0) {
        FocusControl(BueGYS);
    } else {
        GvCheckList.FocusCell(1, 1);
        FocusControl(GvCheckList);
    }
}

void TFrmDDPrint::Choose() {
    if (GYSID() < 1 && DeptID() < 1 && StoreID() < 1) {
        FocusControl(BueGYS);
        platform::RaiseMsgToUI("您必须先选择一个供应商,或者部门,仓库!");
    }
    // Queries even when the grid is current, unlike the print actions, so it also serves to
    // refresh.
    UpdateQuery();
}

void TFrmDDPrint::PrintByGYS() {
    if (GYSID() < 1) {
        FocusControl(BueGYS);
        platform::RaiseMsgToUI("您必须先选择一个供应商!");
    }
    // What is printed is the grid itself, so a stale one has to be queried again first.
    if (!queryCurrent_) UpdateQuery();
    PrintGrid(ddkByGYS);
}

void TFrmDDPrint::PrintByDeptOrStore() {
    if (DeptID() < 1 && StoreID() < 1) {
        FocusControl(BMBEdt);
        platform::RaiseMsgToUI("您必须先选择一个部门或者仓库!");
    }
    if (!queryCurrent_) UpdateQuery();
    // SelectionChanged keeps department and store from being chosen together; if both were set,
    // the department would decide the heading.
    PrintGrid(DeptID() > 0 ? ddkByDept : ddkByStore);
}

// Puts the name before the code in brackets: name 厨房 and code 01 under "部门：" give "部门：厨房(01)".
std::string TFrmDDPrint::RefText(const TRefSelection& sel, const char* what) const {
    return std::string(what) + sel.Row->FieldByColumnID(platform::ricName).AsString() + "(" +
           sel.Row->FieldByColumnID(platform::ricCode).AsString() + ")";
}

void TFrmDDPrint::InitPrintInfo(platform::TCWPrinter& printer, int kind) {
    std::string third;
    switch (kind) {
        case ddkByGYS: third = RefText(gys_, "供应商："); break;
        case ddkByDept: third = RefText(dept_, "部门："); break;
        case ddkByStore: third = RefText(store_, "仓库："); break;
        default: platform::RaiseMsgToUI("无法确定打印单据类型!");
    }
    // Read from the control that ReBuildGrid filled, so the figure, the amount in words and the
    // screen agree.
    const double total = lcTotal.Value();
    // The strings are appended one by one, so those already in the printer are dropped first.
    printer.ClearAppendStrings();
    printer.AddAppendString("采购订单", 1, 15, true);
    printer.AddAppendString("单位: " + lePrinttitle.Text(), 3);
    printer.AddAppendString(third, 5);
    printer.AddAppendString("", 6);
    printer.AddAppendString(platform::Format("合计金额: ￥%f", {total}), 8, 12);
    printer.AddAppendString("合计金额大写:" + platform::FloatToChineseMoneyStr(total), 7, 12);
    printer.AddAppendString("", 6, 12);
    printer.AddAppendString("", 8, 12);
    printer.AddAppendString("", 7);
    printer.AddAppendString("总经理:____________", 6);
    printer.AddAppendString("主管副总:____________", 7);
    printer.AddAppendString("总会计师:____________", 8);
    printer.AddAppendString("打印人:" + GetK8Context().GetCurrUser(), 6);
    printer.AddAppendString("打印日期: " + platform::DateToStr(platform::Date()), 8);
    printer.SetOption(1, true);
}

void TFrmDDPrint::PrintGrid(int kind) {
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(K8ClassID);
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    // The printed rows end before the grid's last row: an empty one is
    // appended for the time of the print.
    const int rows = GvCheckList.RowCount();
    GvCheckList.SetRowCount(rows + 1);
    // Its destructor takes the extra row away on every way out, including an exception while
    // printing. It runs at the end of the method, so UpdatePrintFlag still sees the longer grid.
    struct TRowRestore {
        platform::TK8GridView& Grid;
        int Rows;
        ~TRowRestore() { Grid.SetRowCount(Rows); }
    } restore{GvCheckList, rows};
    trade_common_client::MakePrintGridData(GvCheckList, printer.GridData(), true, &info);
    printer.Clear();
    std::string pageText, dateText;
    int datePos = 0, pagePos = 0;
    // Called before InitPrintInfo, which clears the append strings; the four values found here are
    // handed to ReplaceConstSymbol once the new strings are in place.
    printer.FindConstSymbol(pageText, dateText, datePos, pagePos);
    InitPrintInfo(printer, kind);
    printer.ReplaceConstSymbol(pageText, dateText, datePos, pagePos);
    // The orders are marked as printed only when QPrint reports success.
    if (printer.QPrint()) UpdatePrintFlag();
}

void TFrmDDPrint::UpdatePrintFlag() {
    TDDQueryCondCond cond;
    cond.QueryType = purchase_jobs::dpt_Update;
    for (int r = 1; r < GvCheckList.RowCount(); ++r) {
        // A blank cell, such as that of the row appended for the print, goes in as 0. With three
        // orders the list holds their three IDs and a 0.
        const std::string text = platform::Trim(GvCheckList.Cells(ddpRwID, r));
        cond.OrderRwIDs.push_back(text.empty() ? 0 : platform::StrToInt(text));
    }
    DDCall(cond);
}

void TFrmDDPrint::GetPrintCfg() {
    TDDQueryCondCond cond;
    cond.QueryType = purchase_jobs::dpt_QueryCfg;
    DDCall(cond);
    // Holds back the change handlers of both controls, which would otherwise save the first value
    // before the second is shown.
    loadingCfg_ = true;
    // Any value other than 1 leaves the box unticked.
    CBBChecked.SetChecked(cond.CfgPrintApproved == 1);
    // A level the combo does not offer keeps the one shown.
    if (cond.CfgCheckLevel >= 0 && cond.CfgCheckLevel < CbbCheckLevel.Count())
        CbbCheckLevel.SetItemIndex(cond.CfgCheckLevel);
    loadingCfg_ = false;
}

// Writes both settings together, whichever of them changed, so both controls must show valid
// values when it runs.
void TFrmDDPrint::UpdatePrintCfg() {
    TDDQueryCondCond cond;
    cond.QueryType = purchase_jobs::dpt_UpdateCfg;
    cond.CfgPrintApproved = CBBChecked.Checked() ? 1 : 0;
    cond.CfgCheckLevel = CbbCheckLevel.ItemIndex();
    DDCall(cond);
}

}  // namespace purchase_client
