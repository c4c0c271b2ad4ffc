/*
 * Lets a buyer's open inquiry lines be given a supplier, a price and a decision, then sends them
 * back to the purchase service. Choosing a buyer loads the lines into rows_, where each group's
 * detail rows stand directly above its group row; grid row r shows rows_ index r - 1, below the
 * header. Edits and the quotation viewer write into rows_, and RefreshData redraws the grid from
 * it. While on screen the pipe state column holds a decision from 0 to 3, which is turned into a
 * real pipe state only in the copies that are sent. After a successful save the lines are loaded
 * anew.
 */
#include "K8JXC_Frame_SelGYS.h"
#include "K8JXC_Util_CGUICommon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "K8JXC_Frame_CGJHD.h"
#include "K8JXC_Job_CGPlanProcess.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_XJCommon.h"
#include "platform/analysis/gridtools.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"

namespace purchase_client {

using namespace platform::purchase_tables;
using namespace platform::purchase_inquiry;
using platform::TK8CacheItem;
using purchase_jobs::TCGSelectGYSJob;

K8_REGISTER_FRAMES(TTK8JXCFrmSelGYS);

namespace {

constexpr uint16_t kSGCtrlKey = 17;
// The position in this list is the decision number stored in the row: "暂缓采购" is at position 2 and
// is stored as 2. The order must therefore agree with the jhd constants that decisions are
// compared with.
constexpr const char* kSGDecisions[] = {"取消采购", "重新分配", "暂缓采购", "确认采购"};
// Loading and saving the grid layout share this key; with a changed key, layouts already stored
// are no longer found.
const char* const kSGLayoutKey = "JXCCG询 价 计 划 单NewSelGYS";

int32_t SGInt(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsInteger(); }
double SGFloat(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsFloat(); }
std::string SGText(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsString(); }
// Tells a group row from a detail row. The loops that collect a group's details walk upward from
// its group row and stop at the next row for which this is true.
bool IsGroup(TK8CacheItem& row) { return SGInt(row, jhxGroupCount) >= 1; }

// The identifier chosen in a lookup, or 0 when the label is missing, nothing is chosen or the
// identifier is null. LoadToDoTasks passes that 0 on as the department or store condition.
int32_t SGRefID(platform::TK8RefTableLabel* ref) {
    auto* item = ref ? ref->FindRefItem(1) : nullptr;
    if (!item || item->FieldByColumnID(platform::ricRwID).IsNull()) return 0;
    return item->FieldByColumnID(platform::ricRwID).AsInteger();
}

}  // namespace

TTK8JXCFrmSelGYS::TTK8JXCFrmSelGYS() {
    // The centre panel at its designed size, centred in the frame as the frame's size changes.
    CenterPanel.SetBounds(1, 1, 750 - 8, 459 - 40);
    KeepPanelCentred(*this, CenterPanel);
    ZDREdt.ReadOnly = true;
    Act_SaveOne.OnExecute = [this](platform::TComponent&) { SaveOne(); };
    Act_Save.OnExecute = [this](platform::TComponent&) { Save(); };
    Act_Refresh.OnExecute = [this](platform::TComponent&) {
        LoadToDoTasks(buyer_);
        RefreshData();
    };
    Act_Switch.OnExecute = [this](platform::TComponent&) { SwitchDetails(); };
    Act_Print.OnExecute = [this](platform::TComponent&) { Print(); };
    Act_XJPrint.OnExecute = [this](platform::TComponent&) { XJPrint(); };
    Act_Export.OnExecute = [this](platform::TComponent&) { Export(); };
    Act_Close.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    Act_FilterByDate.OnExecute = [this](platform::TComponent&) { FilterByDate(); };
    Act_SetView.SetShortCut("Ctrl+F");
    Act_SetView.OnExecute = [this](platform::TComponent&) {
        // The visibility of the start date decides for all three controls, so they are shown and
        // hidden together.
        const bool show = !StartDateDP.Visible();
        for (platform::TControl* c : std::initializer_list<platform::TControl*>{&SGLabel, &StartDateDP, &EndDateDP})
            c->SetVisible(show);
    };
    CGYEdtB.OnButtonClick = [this](platform::TComponent&) { LookupBuyer(); };
    // A buyer typed by code or name, among those the lookup offers.
    CGYEdtB.OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) {
        // CtrlDown serves one lookup: it is read and cleared before the name is resolved, so a
        // Ctrl press does not carry over to the next one.
        const bool all = CtrlDown;
        CtrlDown = false;
        const TXJPickedStaff picked = TypedXJBuyer(text, all);
        SetBuyer(picked.ID, picked.Name);
    };
    CGYEdtB.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        // Set by the Ctrl key itself or by a key pressed together with it; another key pressed
        // without Ctrl clears it. Releasing Ctrl changes nothing here, so the flag lasts until a
        // lookup uses it.
        CtrlDown = key == kSGCtrlKey || (shift & platform::ssCtrl) != 0;
    };
    // The three radio buttons only trigger a new load; LoadToDoTasks reads which one is checked.
    // Without a buyer there is nothing to load.
    auto reload = [this](platform::TComponent&) {
        if (buyer_ > 0) LoadToDoTasks(buyer_);
    };
    RBShowAll.OnClick = reload;
    RBShownoGYS.OnClick = reload;
    RBShowHasGYS.OnClick = reload;
    K8GridView.OnDblClick = [this](platform::TComponent&) {
        TK8CacheItem* row = CurrentRow();
        if (!row) return;
        const int col = K8GridView.Col();
        if (col == sgGYS) {
            // The viewer asks GetDisplayWpID for the goods item and returns the chosen quotation
            // through FeedBackSelectedItem. Both work on the current row, so that row must stay
            // current while the viewer is open. A group row has no supplier of its own and opens
            // nothing.
            if (!IsGroup(*row)) platform::GetFrameMgr().ShowModalFrame(this, cls_XJViewer, nullptr, 0);
            return;
        }
        // The decision column is left out because it can be edited on group rows too, and a double
        // click there should not fold the group.
        if (!IsGroup(*row) || col == sgDecision) return;
        // A group row shows or hides its own details.
        const int g = K8GridView.Row() - 1;
        // With group rows at indexes 2 and 5, a double click on the latter reaches indexes 4 and 3
        // and stops at 2. Each detail flips its own flag, so a mixed group stays mixed.
        for (int i = g - 1; i >= 0 && !IsGroup(rows_.ItemAs<TK8CacheItem>(i)); --i) {
            auto& d = rows_.ItemAs<TK8CacheItem>(i);
            d.FieldByColumnID(jhxVisible).SetAsInteger(SGInt(d, jhxVisible) ? 0 : 1);
        }
        RefreshData();
    };
}

// Detaches the frame as event receiver before its members are destroyed, also when FinalFrame has
// not run.
TTK8JXCFrmSelGYS::~TTK8JXCFrmSelGYS() { K8GridView.SetDataEvent(nullptr); }

void TTK8JXCFrmSelGYS::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("询价计划单");
    rows_.Clear();
}

void TTK8JXCFrmSelGYS::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    auto option = context.GetAppOptInfoProvider().FindItem(288, "CGTF");
    // A missing option counts as off; only the value 1 turns the flag on.
    cgtf_ = option && option->IntValue == 1;
    // Ties a lookup edit to item 1 of its reference label. LoadToDoTasks later reads the choice
    // from that same item, so the item number here and there must match.
    auto bind = [](std::unique_ptr<platform::TK8RefTableLabel>& ref, std::unique_ptr<platform::TK8CtrlColumnSets>& sets,
                   uint32_t table, platform::TButtonEdit& edit, uint32_t options) {
        ref = std::make_unique<platform::TK8RefTableLabel>(table);
        sets = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, ref->Label());
        sets->Bind(nullptr, &ref->AddOrGetRefItem(1));
        sets->BindColumnSet(edit, platform::ricCode, 255, options, platform::ricName);
    };
    bind(wpRef_, wpSets_, platform::tbl_Goods, LbEdtWP, platform::cloRefLookup | platform::cloCategories);
    bind(bmRef_, bmSets_, platform::tbl_Dept, LBedtBM, platform::cloRefLookup);
    bind(storeRef_, storeSets_, platform::tbl_Store, LBEdtStore, platform::cloRefLookup);
    const double login = context.GetCurrLoginDate();
    ZDRQDP.SetDate(login);
    ZDREdt.SetText(context.GetCurrUser());
    // The date range starts as the current month up to the login date: a login on the 17th gives
    // the 1st to the 17th. It has no effect until FilterByDate runs.
    StartDateDP.SetDate(platform::EncodeDate(platform::YearOf(login), platform::MonthOf(login), 1));
    EndDateDP.SetDate(login);
    for (platform::TControl* c : std::initializer_list<platform::TControl*>{&SGLabel, &StartDateDP, &EndDateDP})
        c->SetVisible(false);
    SetupXJGrid(K8GridView,
                {"物品编码", "物品名称", "规格型号", "计量单位", "采购员", "采购数量", "单价", "供应商", "是否采购", "备注",
                 "申购单号", "申购日期", "申购人", "申购部门", "申购仓库", "申购备注"},
                3, {sgDecision, sgRemark});
    RBShowAll.SetChecked(true);
    // The grid stays disabled until SetBuyer receives a first buyer.
    K8GridView.SetEnabled(false);
    K8GridView.SetDataEvent(this);
    // The stored layout is applied last, since SetupXJGrid sets up the columns it refers to.
    platform::GridInfoStorage(kSGLayoutKey, context.GetAppOptInfoProvider()).LoadFromStore(K8GridView);
}

void TTK8JXCFrmSelGYS::FinalFrame() {
    // Without a current context there is no option store to write to, and the layout is left
    // unsaved.
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage(kSGLayoutKey, context->GetAppOptInfoProvider()).SaveToStore(K8GridView);
    K8GridView.SetDataEvent(nullptr);
    // The column sets point at items inside the reference labels, so they are unbound before they
    // are released. They are null if CustomizeFrame never ran.
    for (auto* sets : {wpSets_.get(), bmSets_.get(), storeSets_.get()})
        if (sets) sets->Bind(nullptr, nullptr);
    wpSets_.reset();
    bmSets_.reset();
    storeSets_.reset();
    rows_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

// Null on the header row and on the blank row of an empty grid: there Row() is 1, giving index 0,
// which is not below a count of 0.
TK8CacheItem* TTK8JXCFrmSelGYS::CurrentRow() {
    const int index = K8GridView.Row() - 1;
    return index >= 0 && index < rows_.Count() ? &rows_.ItemAs<TK8CacheItem>(index) : nullptr;
}

void TTK8JXCFrmSelGYS::SetBuyer(int32_t id, const std::string& name) {
    const bool changed = id != buyer_;
    buyer_ = id;
    // The text is set even when the buyer stays the same, so a typed code is replaced by the name.
    // Loading again is skipped in that case, which keeps edits not yet saved.
    CGYEdtB.SetText(name);
    if (!changed) return;
    K8GridView.SetEnabled(true);
    LoadToDoTasks(buyer_);
    RefreshData();
}

void TTK8JXCFrmSelGYS::LookupBuyer() {
    const bool all = CtrlDown;
    CtrlDown = false;
    TXJPickedStaff picked;
    if (PickXJBuyer(all, picked)) SetBuyer(picked.ID, picked.Name);
}

// Fetches the lines of one buyer under the current lookup and radio button conditions and replaces
// rows_ with them. Decisions, remarks and suppliers not yet saved are dropped by this.
void TTK8JXCFrmSelGYS::LoadToDoTasks(int32_t buyer) {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_LoadSelGYSData);
    job.Data.CGYID = buyer;
    job.Data.PurchaseFlag = cgtf_;
    job.Data.Date = GetK8Context().GetCurrLoginDate();
    job.Data.WPKind = 0;
    if (auto* wp = wpRef_ ? wpRef_->FindRefItem(1) : nullptr) job.Data.WPCode = wp->FieldByColumnID(platform::ricCode).AsString();
    job.Data.DeptID = SGRefID(bmRef_.get());
    job.Data.StoreID = SGRefID(storeRef_.get());
    // 0 asks for all lines, 1 for those without a supplier, 2 for those with one.
    job.Data.InquiryFilter = RBShownoGYS.Checked() ? 1 : RBShowHasGYS.Checked() ? 2 : 0;
    request.Execute();
    // Cleared only after the request has returned, so a request that throws leaves the old lines
    // on screen.
    rows_.Clear();
    while (!job.IsEmpty()) {
        auto row = job.Extract(0);
        // From here on the column holds the user's decision instead of the pipe state that was
        // loaded, and starts as confirmed. AddPreparedRow converts it back.
        static_cast<TK8CacheItem&>(*row).FieldByColumnID(jhbPipeState).SetAsInteger(jhdConfirm);
        rows_.Add(std::move(row));
    }
    // -1 stands for an empty list.
    firstGoods_ = rows_.IsEmpty() ? -1 : SGInt(rows_.ItemAs<TK8CacheItem>(0), jhbWP);
    RefreshData();
}

// Writes one row of rows_ into the grid. Group rows are always visible; a detail row follows its
// own visible flag, which double clicks and SwitchDetails change.
void TTK8JXCFrmSelGYS::ShowRow(int index) {
    auto& row = rows_.ItemAs<TK8CacheItem>(index);
    const int r = index + 1;
    const bool group = IsGroup(row);
    // The last argument says whether a column also appears on group rows. Those that differ
    // between details, such as price, supplier and requisition, are passed as false and stay blank
    // there.
    auto cell = [&](int col, const std::string& text, bool onGroup) { K8GridView.SetCells(col, r, group && !onGroup ? "" : text); };
    cell(sgWPCode, (SGInt(row, jhbMark) == -1 ? "★" : "  ") + SGText(row, jhbWPCode), true);
    cell(sgWPName, SGText(row, jhbWPName), true);
    cell(sgModel, SGText(row, jhbWPModel), true);
    cell(sgUnit, SGText(row, jhbUnitName), true);
    cell(sgBuyer, SGText(row, jhbBuyerName), false);
    cell(sgQty, platform::FloatToStr(SGFloat(row, jhbRealQty)), true);
    cell(sgPrice, platform::FloatToStr(SGFloat(row, jhxPrice)), false);
    cell(sgGYS, SGText(row, jhxGYSName), false);
    cell(sgDecision, SupplierDecisionCaption(SGInt(row, jhbPipeState)), true);
    cell(sgRemark, SGText(row, jhbApproveRemark), false);
    cell(sgSQCode, SGText(row, jhxSQCode), false);
    const double date = SGFloat(row, jhxSQDate);
    // A requisition date of 0 means none and is shown blank, not as the day that number would
    // stand for.
    cell(sgSQDate, date == 0 ? "" : platform::DateToStr(date), false);
    cell(sgSQMan, SGText(row, jhxSQMan), false);
    cell(sgSQBM, SGText(row, jhxSQBMName), false);
    cell(sgSQStore, SGText(row, jhxSQStoreName), false);
    cell(sgSQRemark, SGText(row, jhxSQRemark), false);
    platform::TGridCellProp prop;
    prop.Color = group ? platform::TColor(0xc0c0c0) : platform::TColor(0xffffff);
    for (int c = 1; c < sgColCount; ++c) K8GridView.SetCellProp(c, r, prop);
    K8GridView.SetRowVisible(r, group || SGInt(row, jhxVisible) != 0);
}

void TTK8JXCFrmSelGYS::RefreshData() {
    // The event receiver is detached while the cells are filled, so that text written here is not
    // handled as the user's edits.
    K8GridView.SetDataEvent(nullptr);
    // Row 0 is the header, and at least one row is kept below it. With no lines that row is still
    // there, so it is blanked and made visible first; otherwise text of an earlier load would
    // remain.
    K8GridView.SetRowCount(std::max(rows_.Count() + 1, 2));
    for (int c = 1; c < sgColCount; ++c) K8GridView.SetCells(c, 1, "");
    K8GridView.SetRowVisible(1, true);
    for (int i = 0; i < rows_.Count(); ++i) ShowRow(i);
    K8GridView.SetDataEvent(this);
}

// The index of the group row that closes the group of the given row: with group rows at 2 and 5,
// index 3 gives 5 and index 5 gives itself. -1 if no group row follows.
int TTK8JXCFrmSelGYS::GroupOf(int index) {
    for (int i = index; i < rows_.Count(); ++i)
        if (IsGroup(rows_.ItemAs<TK8CacheItem>(i))) return i;
    return -1;
}

// Admits only edits that AfterDataChange can store: one of the four decision captions, surrounding
// blanks ignored, on any line, and a remark on a detail row. The blank row of an empty grid is
// refused.
void TTK8JXCFrmSelGYS::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    if (row < 1 || row > rows_.Count()) {
        accept = false;
        return;
    }
    auto& r = rows_.ItemAs<TK8CacheItem>(row - 1);
    if (col == sgDecision) {
        const std::string t = platform::Trim(text);
        accept = std::any_of(std::begin(kSGDecisions), std::end(kSGDecisions), [&t](const char* d) { return t == d; });
    } else if (col == sgRemark) {
        accept = !IsGroup(r);
    } else {
        accept = false;
    }
}

void TTK8JXCFrmSelGYS::AfterDataChange(platform::TK8GridView&, int col, int row) {
    const int index = row - 1;
    auto& r = rows_.ItemAs<TK8CacheItem>(index);
    const std::string t = platform::Trim(K8GridView.Cells(col, row));
    if (col == sgRemark) {
        r.FieldByColumnID(jhbApproveRemark).SetAsString(t);
        return;
    }
    // The caption's position becomes the decision; a text matching none would count as confirmed.
    int32_t decision = jhdConfirm;
    for (int32_t d = 0; d < 4; ++d)
        if (t == kSGDecisions[d]) decision = d;
    r.FieldByColumnID(jhbPipeState).SetAsInteger(decision);
    // A decision on a detail row concerns that row alone; the group row above or below it keeps
    // what it shows.
    if (!IsGroup(r)) return;
    // The group's decision goes to its details, the rows above it up to the previous group.
    for (int i = index - 1; i >= 0 && !IsGroup(rows_.ItemAs<TK8CacheItem>(i)); --i)
        rows_.ItemAs<TK8CacheItem>(i).FieldByColumnID(jhbPipeState).SetAsInteger(decision);
    RefreshData();
    // The redraw touches the whole grid, so the focus is put back on the edited cell.
    K8GridView.FocusCell(col, row);
}

int32_t TTK8JXCFrmSelGYS::GetDisplayWpID() {
    TK8CacheItem* row = CurrentRow();
    return row ? SGInt(*row, jhbWP) : 0;
}

// Takes supplier and price together from the quotation picked in the viewer. Send lets a confirmed
// row go only with both of them, so neither should be copied alone.
void TTK8JXCFrmSelGYS::FeedBackSelectedItem(TK8CacheItem& item) {
    TK8CacheItem* row = CurrentRow();
    if (!row) return;
    row->FieldByColumnID(jhxGYS).SetAsInteger(item.FieldByColumnID(xjtGYS).AsInteger());
    row->FieldByColumnID(jhxGYSCode).SetAsString(item.FieldByColumnID(xjtGYSCode).AsString());
    row->FieldByColumnID(jhxGYSName).SetAsString(item.FieldByColumnID(xjtGYSName).AsString());
    row->FieldByColumnID(jhxPrice).SetAsFloat(item.FieldByColumnID(xjtPrice).AsFloat());
    RefreshData();
}

// Sets all details to the same state, overriding groups folded one by one with a double click.
void TTK8JXCFrmSelGYS::SwitchDetails() {
    detailsShown_ = !detailsShown_;
    for (int i = 0; i < rows_.Count(); ++i) {
        auto& r = rows_.ItemAs<TK8CacheItem>(i);
        if (!IsGroup(r)) r.FieldByColumnID(jhxVisible).SetAsInteger(detailsShown_ ? 1 : 0);
    }
    RefreshData();
}

bool TTK8JXCFrmSelGYS::ProcessBeforeSaveData() {
    if (rows_.IsEmpty()) {
        platform::K8MsgWarnEx("没有需要保存的数据。");
        return false;
    }
    if (platform::Trim(ZDREdt.Text()).empty()) {
        platform::K8MsgWarnEx("请输入制单人。");
        if (auto* form = ParentForm()) platform::SetActiveControl(*form, &ZDREdt);
        return false;
    }
    return true;
}

// The row as it is sent: a copy with its amount, maker, make date, the pipe
// state of its decision (a cancel or a reassignment noted in the approval
// remark), year and organisation. The screen's own row keeps its decision
// and remark, so a save tried again after a failed request sends the same.
void TTK8JXCFrmSelGYS::AddPreparedRow(platform::TQELCollection& job, TK8CacheItem& r) {
    auto& context = GetK8Context();
    TK8CacheItem& sent = platform::TableLabelByID(tbl_JXC_CGJHDB).CreateEmptyCacheItem(job);
    // The full copy comes first, because the lines below overwrite some of its columns.
    sent.Assign(r);
    // Read from the screen's row and kept aside, since the copy's state column is about to receive
    // the converted pipe state while the remark still depends on the decision.
    const int32_t decision = SGInt(r, jhbPipeState);
    // The amount is worked out only here: a price of 2.5 and a quantity of 4 give 10.
    sent.FieldByColumnID(jhxMoney).SetAsFloat(SGFloat(r, jhxPrice) * SGFloat(r, jhbRealQty));
    sent.FieldByColumnID(jhxMaker).SetAsString(platform::Trim(ZDREdt.Text()));
    sent.FieldByColumnID(jhxMakeDate).SetAsFloat(ZDRQDP.Date());
    sent.FieldByColumnID(jhbPipeState).SetAsInteger(SupplierDecisionPipeState(decision));
    if (decision == jhdCancel)
        sent.FieldByColumnID(jhbApproveRemark)
            .SetAsString(SGText(r, jhbApproveRemark) + " 被" + context.GetCurrUser() + "在询价环节取消");
    else if (decision == jhdReassign)
        sent.FieldByColumnID(jhbApproveRemark).SetAsString(SGText(r, jhbApproveRemark) + " 重新分配采购员");
    sent.FieldByColumnID(jhbYear).SetAsInteger(context.GetCurrYear());
    sent.FieldByColumnID(jhbOrg).SetAsInteger(context.GetOrgRwID());
}

// Sends the detail rows first..last that may go: a row with an identifier,
// a price and a supplier, or one not confirmed.
void TTK8JXCFrmSelGYS::Send(int first, int last) {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelGYSData);
    job.Data.CGYID = buyer_;
    // Today's date without the time of day, whereas loading uses the login date.
    job.Data.Date = std::floor(platform::Now());
    job.Data.GoOnToOrder = CBGotoDDNotify.Checked();
    for (int i = first; i <= last; ++i) {
        auto& r = rows_.ItemAs<TK8CacheItem>(i);
        if (IsGroup(r)) continue;
        // Column 1 is the identifier. A confirmed row with price 0 stays behind, while the same
        // row set to cancelled goes, since a decision other than confirm needs no supplier.
        const bool supplied = SGInt(r, 1) != 0 && SGFloat(r, jhxPrice) != 0 && SGInt(r, jhxGYS) != 0;
        if (supplied || SGInt(r, jhbPipeState) != jhdConfirm) AddPreparedRow(job, r);
    }
    request.Execute();
    // Reached only if the request did not throw. It replaces all rows, so rows that were not sent
    // come back as the service holds them, with the decision set to confirmed again.
    LoadToDoTasks(buyer_);
}

void TTK8JXCFrmSelGYS::Save() {
    if (!platform::K8MsgAsk("请确认是否要保存询价计划结果？")) return;
    if (!ProcessBeforeSaveData()) return;
    Send(0, rows_.Count() - 1);
}

void TTK8JXCFrmSelGYS::SaveOne() {
    const int index = K8GridView.Row() - 1;
    if (index < 0 || index >= rows_.Count()) return;
    if (!platform::K8MsgAsk("请确认是否要保存询价计划结果？")) return;
    if (!ProcessBeforeSaveData()) return;
    int first = index;
    // On a group row the range grows upward to the group's first detail: with group rows at 2 and
    // 5, saving row index 5 sends 3 to 5, and Send skips the group row itself. On a detail row
    // only that row is sent.
    if (IsGroup(rows_.ItemAs<TK8CacheItem>(index)))
        while (first > 0 && !IsGroup(rows_.ItemAs<TK8CacheItem>(first - 1))) --first;
    Send(first, index);
}

void TTK8JXCFrmSelGYS::FilterByDate() {
    // Both ends count as whole days, so a requisition made at any time on the end date is kept.
    const double from = std::floor(StartDateDP.Date()), to = std::floor(EndDateDP.Date());
    // Runs from the end so that a deletion does not shift the rows still to be checked. Group rows
    // stay with the quantities they were loaded with, and removed details return only with a new
    // load.
    for (int i = rows_.Count() - 1; i >= 0; --i) {
        auto& r = rows_.ItemAs<TK8CacheItem>(i);
        if (IsGroup(r)) continue;
        const double date = std::floor(SGFloat(r, jhxSQDate));
        if (date < from || date > to) rows_.Delete(i);
    }
    RefreshData();
}

void TTK8JXCFrmSelGYS::Print() {
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(K8ClassID);
    printer.SetOption(1, true);
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    // Adds the grid row after each visible group row. A group at index 2 is grid row 3 and adds 4;
    // with six lines and a last group at index 5, the added row is 7.
    for (int i = 0; i < rows_.Count(); ++i)
        if (IsGroup(rows_.ItemAs<TK8CacheItem>(i)) && K8GridView.RowVisible(i + 1)) info.TitleRows.push_back(i + 2);
    // One more row is needed because the row after the last group lies past the end of the grid:
    // six lines fill grid rows 1 to 6. It is taken away again once the print data is made.
    K8GridView.SetRowCount(K8GridView.RowCount() + 1);
    trade_common_client::MakePrintGridData(K8GridView, printer.GridData(), true, &info);
    K8GridView.SetRowCount(K8GridView.RowCount() - 1);
    PrintedRows = 0;
    // The bound on the line count keeps the blank row of an empty grid out of the number.
    for (int r = 1; r < K8GridView.RowCount(); ++r)
        if (K8GridView.RowVisible(r) && r <= rows_.Count()) ++PrintedRows;
    printer.AddAppendString(TitleLabel.Caption(), 1, 24, true);
    printer.AddAppendString("制单日期  " + platform::DateToStr(ZDRQDP.Date()), 3);
    printer.AddAppendString("采购员  " + CGYEdtB.Text(), 5);
    printer.AddAppendString("制单人  " + ZDREdt.Text(), 8);
    printer.QPrint();
}

void TTK8JXCFrmSelGYS::XJPrint() {
    if (rows_.IsEmpty()) return;
    // Only the requisition lines still without a supplier.
    for (int i = 0; i < rows_.Count(); ++i) {
        auto& r = rows_.ItemAs<TK8CacheItem>(i);
        // Only the grid's visibility is changed, not the flags in rows_, so the RefreshData after
        // printing restores the former view. With group rows hidden, Print adds no title row
        // beyond the first.
        K8GridView.SetRowVisible(i + 1, !IsGroup(r) && SGInt(r, jhxGYS) == 0);
    }
    K8GridView.SetEnabled(false);
    Print();
    RefreshData();
    K8GridView.SetEnabled(true);
}

void TTK8JXCFrmSelGYS::Export() {
    platform::TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = platform::ofPathMustExist;
    // The captions are copied into a temporary first row for the export. Until it is removed each
    // line sits one grid row lower than its index in rows_ implies, so it is deleted on success,
    // on cancel and on an exception alike.
    K8GridView.InsertRows(1);
    for (int c = 1; c < sgColCount; ++c) K8GridView.SetCells(c, 1, K8GridView.Cells(c, 0));
    try {
        if (dialog.Execute()) platform::SaveGridToXls(K8GridView, dialog.FileName);
    } catch (...) {
        K8GridView.DeleteRows(1);
        throw;
    }
    K8GridView.DeleteRows(1);
}

}  // namespace purchase_client
