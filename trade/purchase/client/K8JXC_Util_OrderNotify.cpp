/*
 * Takes a notification screen from the choice of a buyer to stamped and printed orders. A working
 * head row holds the header fields and owns the loaded plan lines as sub-rows, so clearing it
 * drops the shown data too. A new buyer reloads the supplier list, a chosen supplier loads its
 * rows and settles the order number, and notifying sends the rows and takes that supplier off the
 * list. SetControls must run before CustomizeNotify, which uses the controls at once; FinalNotify
 * releases what CustomizeNotify built. The derived screen's hooks decide what is loaded, sent and
 * printed.
 */
#include "K8JXC_Util_OrderNotify.h"

#include <algorithm>
#include <any>

#include "K8JXC_FieldListComp.h"
#include "K8JXC_Job_CGPlanProcess.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_CGUICommon.h"
#include "K8JXC_Util_XJCommon.h"
#include "platform/analysis/gridtools.h"
#include "platform/analysis/reportpanel.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/filter.h"
#include "platform/core/format.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/remote/request.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_tables;
using platform::TK8CacheItem;

namespace {

// Staff column holding the duty code that the buyer lookup compares with 405 and 505.
constexpr int16_t kOnStaffDuty = 35;
constexpr int kOnTitleFontSize = 16;

const platform::TQELDBTableLabel& PlanLabel() { return platform::TableLabelByID(tbl_JXC_CGJHDB); }

// A null field and a date of 0 both give an empty cell, so an unset date is not shown as a real
// day.
std::string OnCellText(TK8CacheItem& row, int16_t column) {
    const auto& field = row.FieldByColumnID(column);
    if (field.IsNull()) return {};
    if (field.DataType() == platform::dtDateTime) {
        const double date = field.AsFloat();
        return date == 0 ? std::string() : platform::DateToStr(date);
    }
    return field.AsString();
}

}  // namespace

std::string OrderNotifyCodeText(TK8CacheItem& row) {
    return (row.FieldByColumnID(jhbMark).AsInteger() == -1 ? "★" : "  ") + row.FieldByColumnID(jhbWPCode).AsString();
}

// Each row gets its unrounded product, while the sum adds the products after conversion to
// Currency. Price 2.5 with quantity 4 and price 1.2 with quantity 3 write 10 and 3.6 and return
// 13.6. No rows return zero.
platform::Currency OrderNotifyMoney(const std::vector<TK8CacheItem*>& rows) {
    platform::Currency total;
    for (TK8CacheItem* row : rows) {
        const double money = row->FieldByColumnID(jhbPrice).AsFloat() * row->FieldByColumnID(jhbRealQty).AsFloat();
        row->FieldByColumnID(jhbMoney).SetAsFloat(money);
        total += platform::Currency::FromDouble(money);
    }
    return total;
}

TOrderNotifyBase::TOrderNotifyBase() = default;

TOrderNotifyBase::~TOrderNotifyBase() = default;

void TOrderNotifyBase::SetControls(const TNotifyControls& controls) { c_ = controls; }

// The head row has to exist before the column sets are bound and before NewOrderNo runs, since
// both work on it.
void TOrderNotifyBase::CustomizeNotify(const std::vector<TNotifyColumn>& columns) {
    auto& context = GetK8Context();
    columns_ = columns;
    head_ = PlanLabel().CreateEmptyCacheItem();
    headSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, PlanLabel());
    headSets_->Bind(nullptr, head_.get());
    headSets_->BindColumnSet(*c_.Buyer, jhbBuyer, 255, platform::cloRefLookup, jhbBuyerName);
    auto& monitor = headSets_->GetDataMonitor();
    monitor.RegisterValueChange([this](platform::TK8CtrlColumnSet& cs) {
        // The buyer's reload comes first, so HeadFieldChanged already sees the suppliers and order
        // number of the new buyer.
        if (cs.ColumnID() == jhbBuyer) BuyerChanged();
        HeadFieldChanged(cs.ColumnID());
    });
    monitor.RegisterBeforeLookup([this](platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) {
        // The Ctrl flag is read and reset at once, so it widens one lookup only and the next one
        // is filtered again.
        const bool all = BuyerCtrl;
        BuyerCtrl = false;
        if (cs.ColumnID() != jhbBuyer || all) return;
        // A true result cancels the lookup through goOn instead of opening it with the duty
        // filter.
        if (NoStaffOfDuties({405, 505})) {
            goOn = false;
            return;
        }
        atom.SetUserDynamicFilter(
            [](platform::TBaseDataAtom&, TK8CacheItem& row) {
                const int32_t duty = row.FieldByColumnID(kOnStaffDuty).AsInteger();
                return duty == 405 || duty == 505;
            },
            this, kBuyerWords);
    });
    // A buyer typed by code or name, as task assignment and the inquiry
    // plan take one: among the buyers, among everybody with Ctrl held.
    c_.Buyer->OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) {
        const bool all = BuyerCtrl;
        BuyerCtrl = false;
        // Blank text gives an empty pick, which clears the buyer's name and ID.
        const TXJPickedStaff buyer = platform::Trim(text).empty() ? TXJPickedStaff{} : TypedXJBuyer(text, all);
        // The name goes in before the ID, so whatever reacts to the new ID finds the matching name
        // in the head row.
        headSets_->FindColumnSet(jhbBuyerName)->SetValue(platform::Variant(buyer.Name));
        headSets_->FindColumnSet(jhbBuyer)->SetValue(platform::Variant(buyer.ID));
        headSets_->LoadBoundControls();
    };
    c_.Buyer->Hint = "按Ctrl键点击显示所有职员";
    c_.Buyer->OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        // Key 17 is the Ctrl key itself. A later key pressed without Ctrl sets the flag back to
        // false.
        BuyerCtrl = key == 17 || (shift & platform::ssCtrl) != 0;
    };

    auto& grid = *c_.Grid;
    // Column 0 is the fixed one, so entry i of the list sits in grid column i + 1.
    grid.SetColCount(int(columns_.size()) + 1);
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.FrozenCol = 3;
    grid.Options |= platform::goEditing;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const int c = int(i) + 1;
        grid.Columns(c).Caption = columns_[i].Caption;
        grid.Columns(c).ReadOnly = !columns_[i].Editable;
        grid.SetCells(c, 0, columns_[i].Caption);
    }
    c_.Suppliers->Style = platform::csDropDownList;
    c_.Suppliers->OnChange = [this](platform::TComponent&) { SupplierChosen(); };
    c_.Suppliers->OnEnter = [this](platform::TComponent&) { SupplierDropDown(); };
    c_.OrderNo->SetEnabled(false);
    // A number typed by hand (the edit enabled) is the head row's too.
    c_.OrderNo->OnChange = [this](platform::TComponent&) {
        // The edit can still change while there is no head row, as after FinalNotify.
        if (head_) head_->FieldByColumnID(jhbOrderCode).SetAsString(c_.OrderNo->Text());
    };
    c_.Maker->SetText(context.GetCurrUser());
    c_.MakeDate->SetDate(context.GetCurrLoginDate());
    c_.Total->ReadOnly = true;
    SetTotal({});
    NewOrderNo();
    // Loaded after the columns are set up, so the stored layout is applied to the finished grid.
    platform::GridInfoStorage(LayoutKey(), context.GetAppOptInfoProvider()).LoadFromStore(grid);
    RegisterPanel();
}

// The layout is saved only if a UI context can still be found, because this may run while the
// application is closing down.
void TOrderNotifyBase::FinalNotify() {
    UnregisterPanel();
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage(LayoutKey(), context->GetAppOptInfoProvider()).SaveToStore(*c_.Grid);
    // The column sets hold a pointer to the head row, so they are unbound before the row is
    // destroyed.
    if (headSets_) headSets_->Bind(nullptr, nullptr);
    headSets_.reset();
    head_.reset();
}

// Returns 0 when nothing is selected. The cast throws if the object holds another type than
// int32_t, so code that fills the combo must store exactly that type.
int32_t TOrderNotifyBase::SupplierID() const {
    const std::any& object = c_.Suppliers->SelectedObject();
    return object.has_value() ? std::any_cast<int32_t>(object) : 0;
}

void TOrderNotifyBase::SetTotal(platform::Currency total) {
    total_ = total;
    c_.Total->SetText(platform::CurrToStr(total_));
}

std::string TOrderNotifyBase::OrderNoText() const { return c_.OrderNo->Text(); }

std::string TOrderNotifyBase::BuyerName() { return head_->FieldByColumnID(jhbBuyerName).AsString(); }

// The third entry of the list gives 3, because column 0 is fixed. A column that is not shown gives
// -1, which callers must test before using it as an index.
int TOrderNotifyBase::GridColumnOf(int16_t columnID) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].ColumnID == columnID) return int(i) + 1;
    return -1;
}

// The pointers lead into the head row's sub-rows and last only until these are cleared; fetch them
// again after DropRows or SupplierChosen.
std::vector<TK8CacheItem*> TOrderNotifyBase::Rows() {
    std::vector<TK8CacheItem*> rows;
    if (!head_) return rows;
    for (int i = 0; i < head_->Count(); ++i) rows.push_back(&head_->ItemAs<TK8CacheItem>(i));
    return rows;
}

// The filter atom carries the request out and brings the number back in NewCode. Edit and head row
// are both written here, so they agree.
void TOrderNotifyBase::NewOrderNo() {
    TCGGetNewBillCodeFilterAtom atom;
    atom.BillKind = 2;
    atom.CodeColumnID = jhbOrderCode;
    platform::DoFilterObject(atom, 1);
    c_.OrderNo->SetText(atom.NewCode);
    head_->FieldByColumnID(jhbOrderCode).SetAsString(atom.NewCode);
}

void TOrderNotifyBase::BuyerChanged() {
    // A lookup that writes the same buyer again changes nothing.
    const int32_t buyer = head_->FieldByColumnID(jhbBuyer).AsInteger();
    if (buyer == loadedBuyer_) return;
    // Recorded before the loading starts, so a repeated event for the same buyer during it returns
    // early.
    loadedBuyer_ = buyer;
    SetTotal({});
    LoadSuppliers();
    NewOrderNo();
}

void TOrderNotifyBase::LoadSuppliers() {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TCGOrderNotifyJob>(purchase_jobs::jm_cgon_LoadMatchGYS);
    job.Data.CGYID = head_->FieldByColumnID(jhbBuyer).AsInteger();
    PrepareSupplierQuery(job);
    request.Execute();
    c_.Suppliers->Clear();
    for (const auto& rec : job.Data.GYSInfos) c_.Suppliers->AddItem(rec.GYSName, std::any(rec.GYSID));
    // The old rows belong to a supplier of the previous list, so they go together with it.
    DropRows();
    ShowRows();
    c_.SupplierLabel->SetCaption(platform::Format("供货商(%d) ", {c_.Suppliers->Count()}));
}

void TOrderNotifyBase::SupplierDropDown() {
    if (c_.Suppliers->Count() == 0) platform::K8MsgHint(BuyerName() + "没有需要通知的供货商。");
}

void TOrderNotifyBase::DropRows() {
    if (head_) head_->Clear();
}

void TOrderNotifyBase::SupplierChosen() {
    const int32_t supplier = SupplierID();
    // With no supplier selected the current rows and number stay as they are.
    if (supplier == 0) return;
    head_->Clear();
    LoadSupplierRows(supplier);
    const auto rows = Rows();
    // The first row speaks for the whole supplier: if it already carries an order number, that
    // number is used again, otherwise a new one is fetched.
    const std::string known = rows.empty() ? std::string() : rows.front()->FieldByColumnID(jhbOrderCode).AsString();
    if (!known.empty()) {
        c_.OrderNo->SetText(known);
        head_->FieldByColumnID(jhbOrderCode).SetAsString(known);
    } else {
        NewOrderNo();
    }
    c_.NotifyAction->SetEnabled(true);
    head_->FieldByColumnID(jhbGYS).SetAsInteger(supplier);
    head_->FieldByColumnID(jhbGYSName).SetAsString(c_.Suppliers->Text());
}

void TOrderNotifyBase::ShowRows() {
    auto& grid = *c_.Grid;
    const auto rows = Rows();
    // Writes of the screen's own reach no cell listener.
    platform::IGridDataEvent* listener = grid.DataEvent();
    grid.SetDataEvent(nullptr);
    grid.BeginUpdate();
    // The heading and one data row always remain: 0 rows give a count of 2, 5 rows give 6.
    grid.SetRowCount(std::max<int>(2, int(rows.size()) + 1));
    // Blanks the first data row, which would otherwise keep old text when there are no rows.
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, 1, "");
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        for (size_t k = 0; k < columns_.size(); ++k) {
            const int16_t id = columns_[k].ColumnID;
            grid.SetCells(int(k) + 1, r, id == jhbWPCode ? OrderNotifyCodeText(*rows[i]) : OnCellText(*rows[i], id));
        }
    }
    // The hook runs while the listener is still detached, so cells it writes raise no events
    // either.
    AfterShowRows();
    grid.EndUpdate();
    grid.SetDataEvent(listener);
    // Column 0 is fixed, so the focus moves to column 1 if the cursor stood there.
    if (!rows.empty()) grid.FocusCell(grid.Col() < 1 ? 1 : grid.Col(), 1);
}

// The values are read from the controls at the time of the call, so edits made by hand to number,
// maker or date are what gets stamped.
void TOrderNotifyBase::StampRow(TK8CacheItem& row) {
    row.FieldByColumnID(jhbOrderCode).SetAsString(c_.OrderNo->Text());
    row.FieldByColumnID(kOnMaker).SetAsString(c_.Maker->Text());
    row.FieldByColumnID(kOnMakeDate).SetAsDateTime(c_.MakeDate->Date());
    row.FieldByColumnID(jhbPipeState).SetAsInteger(kOnNotifiedState);
}

bool TOrderNotifyBase::CheckNotify() {
    if (Rows().empty()) {
        platform::K8MsgWarnEx("没有需要通知的订单数据。");
        return false;
    }
    if (c_.OrderNo->Text().empty()) {
        // An emptied number gets one attempt at a fresh one before the user is asked to type it.
        NewOrderNo();
        if (c_.OrderNo->Text().empty()) {
            platform::K8MsgWarnEx("请输入订单号。");
            return false;
        }
    }
    if (platform::Trim(c_.Maker->Text()).empty()) {
        platform::K8MsgWarnEx("请输入制单人。");
        if (auto* form = ParentForm()) platform::SetActiveControl(*form, c_.Maker);
        return false;
    }
    return true;
}

void TOrderNotifyBase::Notify() {
    if (!platform::K8MsgAsk("请确认是否要保存通知结果？")) return;
    if (!CheckNotify()) return;
    // If sending throws, nothing below runs: the supplier stays in the list and its rows stay on
    // screen.
    SendNotify();
    // The notified supplier leaves the list.
    const int index = c_.Suppliers->ItemIndex();
    if (index >= 0) c_.Suppliers->ItemList().erase(c_.Suppliers->ItemList().begin() + index);
    c_.Suppliers->SetItemIndex(-1);
    DropRows();
    ShowRows();
    // Further notifying is possible only while suppliers are left in the list.
    c_.NotifyAction->SetEnabled(c_.Suppliers->Count() > 0);
    NewOrderNo();
    c_.SupplierLabel->SetCaption(platform::Format("供货商(%d) ", {c_.Suppliers->Count()}));
    SetTotal({});
    AfterNotified();
}

void TOrderNotifyBase::SavePrintData() {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TCGOrderNotifyJob>(purchase_jobs::jm_cgon_SavePrintData);
    for (TK8CacheItem* row : PrintDataRows()) {
        // Copies take the current order number, so the rows on screen keep their own until they
        // are stamped.
        auto& copy = PlanLabel().CreateEmptyCacheItem(job);
        copy.Assign(*row);
        copy.FieldByColumnID(jhbOrderCode).SetAsString(c_.OrderNo->Text());
    }
    request.Execute();
}

void TOrderNotifyBase::PrintGrid(bool direct) {
    SavePrintData();
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(DefineClassID());
    auto& info = printer.CreateGridPrintData();
    info.TitleRows = SpecialRows();
    auto& grid = *c_.Grid;
    // The grid copy leaves out the last row, so a spare one is added for its duration and removed
    // afterwards.
    grid.SetRowCount(grid.RowCount() + 1);
    trade_common_client::MakePrintGridData(grid, printer.GridData(), true, &info);
    grid.SetRowCount(grid.RowCount() - 1);
    std::string pageText, dateText;
    int datePos = 0, pagePos = 0;
    // The page and date texts are fetched with their positions before the append strings are
    // cleared, and handed back once the header lines are in. Keep this order.
    printer.FindConstSymbol(pageText, dateText, datePos, pagePos);
    printer.ClearAppendStrings();
    AddHeaderLines(printer);
    printer.ReplaceConstSymbol(pageText, dateText, datePos, pagePos);
    if (direct) printer.QPrint();
    else printer.Print();
}

void TOrderNotifyBase::BatchPrint() {
    if (c_.Suppliers->Count() == 0) return;
    // With nothing selected the index is -1 and printing starts at 0. With five suppliers and
    // index 2 selected, entries 2, 3 and 4 are printed.
    const int first = std::max(0, c_.Suppliers->ItemIndex());
    for (int i = first; i < c_.Suppliers->Count(); ++i) {
        c_.Suppliers->SetItemIndex(i);
        SupplierChosen();
        PrintGrid(true);
        if (i + 1 < c_.Suppliers->Count()) NewOrderNo();
        // Lets the screen handle pending messages between two prints. The loop reads the count
        // afresh on each pass, so a shorter list ends it earlier.
        platform::ProcessMessages();
    }
}

void TOrderNotifyBase::TemplatePrint() {
    trade_common_client::TCGPrint print(*this, int32_t(DefineClassID()), "采购订单套打方案");
    TK8CacheItem* current = nullptr;
    const auto rows = Rows();
    // Grid row 0 is the heading, so row 1 is index 0. If the cursor is on no loaded row, the head
    // row also serves as the detail.
    const int index = c_.Grid->Row() - 1;
    if (index >= 0 && index < int(rows.size())) current = rows[size_t(index)];
    auto master = head_->CreateCacheItemVisitor();
    auto detail = current ? current->CreateCacheItemVisitor() : head_->CreateCacheItemVisitor();
    print.MakeTPrint(master, detail);
}

void TOrderNotifyBase::TemplateSetup() {
    trade_common_client::TCGPrint print(*this, int32_t(DefineClassID()), "采购订单套打方案");
    print.ShowPrintDesigner();
}

void TOrderNotifyBase::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    // The question comes only if the inherited check allows closing and suppliers are still
    // waiting.
    if (!canClose || c_.Suppliers->Count() == 0) return;
    canClose = platform::K8MsgAsk(platform::Format("%s有%d个供货商没有通知，请确认是否关闭订单通知？",
                                                   {BuyerName(), c_.Suppliers->Count()}));
}

void TOrderNotifyBase::RegisterPanel() {
    platform::RegisterComponentPanel(PanelName(), std::make_shared<TTestPanelFactory>(GetK8Context()));
    panelRegistered_ = true;
}

void TOrderNotifyBase::UnregisterPanel() {
    // The flag makes a second call, or a call before registration, do nothing.
    if (!panelRegistered_) return;
    platform::UnregisterComponentPanel(PanelName());
    panelRegistered_ = false;
}

void TOrderNotifyBase::AddTitleLine(platform::TCWPrinter& printer, const std::string& title) {
    printer.AddAppendString(title, 1, kOnTitleFontSize, true);
}

}  // namespace purchase_client
