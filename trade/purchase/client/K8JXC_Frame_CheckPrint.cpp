/*
 * Prints acceptance receipts for the purchase client: acceptance rows are gathered, shown in a
 * read-only grid with their total, then previewed or printed. Rows reach loaded_ in one of two
 * ways: CreateNotify copies them from a head item handed over at opening, or the bill selection
 * dialog calls back through FetchDataCollection and FeedBackSelectedList. Both callbacks query the
 * server through SendLoad, which reads the filter from filterRow_, the two date edits and the bill
 * type box. The grid, the total and the printed heading are all derived from loaded_, so they must
 * be refreshed after it changes. CustomizeFrame builds the filter bindings that the later steps
 * use, and FinalFrame takes them down again.
 */
#include "K8JXC_Frame_CheckPrint.h"

#include <algorithm>
#include <cstdint>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Util_CGPrint.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/moneywords.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/remote/request.h"
#include "platform/screens/activecontrol.h"
#include "platform/core/text.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::acceptance_tables;
using platform::purchase_tables::PurchaseServiceID;
using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TFrmCheckPrint);

namespace {

// The grid layout is loaded and saved under this one key, so changing it loses the layouts users
// have stored.
constexpr const char* kCPLayoutKey = "JXCCG回执打印";
constexpr uint16_t kCPCtrlKey = 17;
constexpr int16_t kCPStaffDuty = 35;
constexpr int16_t kCPStoreKind = 33;

// A null field gives an empty cell instead of whatever text the field type has for null.
std::string CPCellText(TK8CacheItem& row, int16_t column) {
    const auto& field = row.FieldByColumnID(column);
    return field.IsNull() ? std::string() : field.AsString();
}

// The unit price as "%*.*f" with width 8 and 2 decimals; empty stays empty.
std::string CPPriceText(TK8CacheItem& row) {
    const auto& field = row.FieldByColumnID(shbPrice);
    return field.IsNull() ? std::string() : platform::Format("%*.*f", {8, 2, field.AsFloat()});
}

// The amount rounded to the cent as the general currency text ("5", "10.13").
std::string CPMoneyText(TK8CacheItem& row) {
    const auto& field = row.FieldByColumnID(shbMoney);
    return field.IsNull() ? std::string()
                          : platform::CurrToStr(platform::Currency::FromDouble(RealRound(2, field.AsFloat())));
}

}  // namespace

// Scales by a power of ten, adds one half and cuts off the fraction: RealRound(2, 10.126) goes
// 1012.6, 1013.1, 1013 and ends at 10.13. The factor never drops below 10, so n = 0 keeps one
// decimal, just like n = 1.
double RealRound(int n, double x) {
    double f = 1;
    for (int i = 0; i < n; ++i) f *= 10;
    if (f < 10) f = 10;
    return double(int64_t(x * f + 0.5)) / f;
}

// Each amount is rounded before it is added, so the total agrees with the amounts shown in the
// grid, which CPMoneyText rounds the same way. Two amounts of 10.126 give 10.13 + 10.13 = 20.26,
// whereas rounding the plain sum 20.252 would give 20.25. An empty list gives 0.
double CheckPrintTotal(const std::vector<double>& amounts) {
    platform::Currency total;
    for (double amount : amounts) total = total + platform::Currency::FromDouble(RealRound(2, amount));
    return total.ToDouble();
}

TFrmCheckPrint::TFrmCheckPrint() {
    ActPrint.SetShortCut("Ctrl+P");
    ActClose.SetShortCut("Ctrl+Q");
    ActChoose.OnExecute = [this](platform::TComponent&) { Choose(); };
    ActPreview.OnExecute = [this](platform::TComponent&) { Preview(); };
    ActPrint.OnExecute = [this](platform::TComponent&) { Print(); };
    ActClose.OnExecute = [this](platform::TComponent&) { SetModalResult(1); };
    // Both print actions follow loaded_, not the grid, because the grid keeps one blank row even
    // when nothing is loaded.
    ActPreview.OnUpdate = [this](platform::TComponent&) { ActPreview.SetEnabled(!loaded_.IsEmpty()); };
    ActPrint.OnUpdate = [this](platform::TComponent&) { ActPrint.SetEnabled(!loaded_.IsEmpty()); };
    CbbBillType.Style = platform::csDropDownList;
    CbbBillType.AddItem("验收单");
    CbbBillType.AddItem("无订单收货");
    // Enter (13) in the supplier edit does the same as the choose action.
    BueGYS.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState) {
        if (key == 13) Choose();
    };
    BueYHY.Hint = "按Ctrl键点击显示所有职员";
    BueYHY.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        // Remembers whether Ctrl was involved in the latest key press, for the staff lookup
        // handler set up in CustomizeFrame, which reads the flag and resets it.
        ctrlFlag_ = key == kCPCtrlKey || (shift & platform::ssCtrl) != 0;
    };
    // InitPrintInfo reads the total back from this edit's text, so typing in it would change the
    // printed sum.
    lcTotal.ReadOnly = true;
}

TFrmCheckPrint::~TFrmCheckPrint() = default;

void TFrmCheckPrint::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("回执打印");
}

// Must run before CustomizeFrame, which picks the bill type from opening_ and shows the rows
// already in loaded_. An object that is not an acceptance head leaves loaded_ empty and the user
// has to choose bills.
void TFrmCheckPrint::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    opening_ = code;
    auto* head = dynamic_cast<TK8CacheItem*>(object);
    preloaded_ = head && head->GetTableID() == tbl_JXC_SHDH;
    if (!preloaded_) return;
    // The head's supplier, code and date go onto each of its rows.
    for (int i = 0; i < head->Count(); ++i) {
        auto* row = dynamic_cast<TK8CacheItem*>(head->Items(i));
        if (!row) continue;
        // InitPrintInfo takes supplier, bill code and date from a row and never sees the head, so
        // they have to be on the rows. The writes also change the caller's own rows; the copy is
        // made afterwards so that it carries them.
        row->FieldByColumnID(shbGYS).SetAsInteger(head->FieldByColumnID(shhGYS).AsInteger());
        row->FieldByColumnID(shbGYSCode).SetAsString(head->FieldByColumnID(shhGYSCode).AsString());
        row->FieldByColumnID(shbGYSName).SetAsString(head->FieldByColumnID(shhGYSName).AsString());
        row->FieldByColumnID(shbBillCode).SetAsString(head->FieldByColumnID(6).AsString());
        row->FieldByColumnID(shbDate).SetAsDateTime(head->FieldByColumnID(shhDate).AsDateTime());
        auto copy = row->NewInstance();
        static_cast<platform::TQELCollection&>(*copy).AssignSelfAndSub(*row);
        loaded_.Add(std::move(copy));
    }
}

void TFrmCheckPrint::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    // Opening codes 0 and 1 are also the indexes of the two bill types; with another code no type
    // is selected, and SendLoad then sends -1.
    if (opening_ == 0 || opening_ == 1) CbbBillType.SetItemIndex(opening_);
    else CbbBillType.SetItemIndex(-1);
    const auto& label = platform::TableLabelByID(tbl_JXC_SHDB);
    // One empty acceptance row serves as the filter: the edits are bound to its columns, and
    // SendLoad reads the ids from it.
    filterRow_.reset(label.CreateEmptyCacheItem().release());
    filterSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, label);
    filterSets_->Bind(nullptr, filterRow_.get());
    filterSets_->BindColumnSet(BueGYS, shbGYSCode, 255, platform::cloRefLookup, shbGYSName);
    filterSets_->BindColumnSet(BueYHY, shbYHYCode, 255, platform::cloRefLookup, shbYHYName);
    filterSets_->BindColumnSet(BMBEdt, shbDeptCode, 255, platform::cloRefLookup, shbDeptName);
    filterSets_->BindColumnSet(StoreBEdt, shbStoreCode, 255, platform::cloRefLookup, shbStoreName);
    filterSets_->BindColumnSet(EdtBillCode, shbBillCode, 255, 0);
    auto& monitor = filterSets_->GetDataMonitor();
    handlers_.push_back(monitor.RegisterBeforeLookup(
        [this](platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool&) {
            if (cs.ColumnID() == shbYHYCode) {
                // The staff list is narrowed by duty unless Ctrl was pressed. The flag is used up
                // by one lookup, so the next one is narrowed again.
                if (!ctrlFlag_) atom.AddNewFilter({kCPStaffDuty, 0, platform::Variant(406)});
                ctrlFlag_ = false;
            } else if (cs.ColumnID() == shbStoreCode) {
                atom.AddNewFilter({kCPStoreKind, 0, platform::Variant(0)});
            }
        }));
    handlers_.push_back(monitor.RegisterValueChange([this](platform::TK8CtrlColumnSet& cs) {
        // A department clears the store and a store the department.
        if (cs.ColumnID() == shbDeptCode && filterRow_->FieldByColumnID(shbStore).AsInteger() > 0)
            ClearReference(shbStore);
        else if (cs.ColumnID() == shbStoreCode && filterRow_->FieldByColumnID(shbDept).AsInteger() > 0)
            ClearReference(shbDept);
    }));

    GvCheckList.SetColCount(cpColCount);
    GvCheckList.SetRowCount(2);
    GvCheckList.SetFixedRows(1);
    GvCheckList.SetFixedCols(1);
    const char* titles[] = {"物品代码", "物品名称", "规格型号", "计量单位", "订单数量", "实收数量",
                            "单价",     "总金额",   "部门",     "仓库",     "备注"};
    for (int c = 1; c < cpColCount; ++c) {
        // titles starts at index 0 and the grid columns at 1, so a new column needs its title at
        // the matching place and cpColCount has to agree with the array's length.
        GvCheckList.Columns(c).Caption = titles[c - 1];
        GvCheckList.Columns(c).ReadOnly = true;
        GvCheckList.SetCells(c, 0, titles[c - 1]);
    }
    const platform::TDateTime login = context.GetCurrLoginDate();
    // The default period runs from the first of the login month to the login date: a login on 18
    // March gives 1 to 18 March.
    DpeStartDate.SetDate(platform::EncodeDate(platform::YearOf(login), platform::MonthOf(login), 1));
    DpeEndDate.SetDate(login);
    // Comes after the columns are set up, since the stored layout is applied to existing columns.
    platform::GridInfoStorage(kCPLayoutKey, context.GetAppOptInfoProvider()).LoadFromStore(GvCheckList);
    lePrinttitle.SetText(context.GetOrgName());
    if (!loaded_.IsEmpty()) {
        RefreshTableData();
        ShowTotal();
    }
}

void TFrmCheckPrint::FinalFrame() {
    // The layout is saved only while a UI context still exists.
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage(kCPLayoutKey, context->GetAppOptInfoProvider()).SaveToStore(GvCheckList);
    // filterSets_ is null if CustomizeFrame never ran. The handlers are unregistered and the row
    // unbound before either object is destroyed, because the handlers use filterRow_ and the sets
    // point to it.
    if (filterSets_) {
        for (int h : handlers_) filterSets_->GetDataMonitor().Unregister(h);
        filterSets_->Bind(nullptr, nullptr);
    }
    handlers_.clear();
    filterSets_.reset();
    filterRow_.reset();
    loaded_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

// Relies on a reference's id, code and name lying in consecutive columns: idColumn, +1 and +2. The
// controls are reloaded at the end so the edits show the cleared values.
void TFrmCheckPrint::ClearReference(int16_t idColumn) {
    filterRow_->FieldByColumnID(idColumn).SetAsInteger(0);
    filterRow_->FieldByColumnID(int16_t(idColumn + 1)).SetAsString("");
    filterRow_->FieldByColumnID(int16_t(idColumn + 2)).SetAsString("");
    filterSets_->LoadBoundControls();
}

trade_common_client::TBillSelectionGridHeadArr TFrmCheckPrint::GetGridHeadArr() {
    return {{"验收单号", shbBillCode}, {"验收日期", shbDate}, {"供应商", shbGYSName}, {"验货员", shbYHYName}};
}

uint32_t TFrmCheckPrint::GetDataTableID() { return tbl_JXC_SHDB; }

// Query kind 2 lists rows for the selection dialog and kind 3 fetches the chosen bills. codes
// differs with it: the plain bill code filter for 2, a quoted comma-separated list for 3. The
// answered rows are moved into the caller's collection in the order received.
void TFrmCheckPrint::SendLoad(int queryKind, const std::string& codes, platform::TQELCollection& into) {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData);
    job.Data.QueryKind = uint8_t(queryKind);
    job.Data.GYSID = filterRow_->FieldByColumnID(shbGYS).AsInteger();
    job.Data.BillCode = codes;
    job.Data.ExtraText.clear();
    const int kind = CbbBillType.ItemIndex();
    // Box index 0 is sent as 0, index 1 as 2, and no selection as -1.
    job.Data.AcceptKind = kind == 0 ? 0 : kind == 1 ? 2 : -1;
    // The inspector is sent only when listing; the other filter values go with both kinds.
    if (queryKind == 2) job.Data.InspectorID = filterRow_->FieldByColumnID(shbYHY).AsInteger();
    job.Data.StartDate = DpeStartDate.Date();
    job.Data.EndDate = DpeEndDate.Date();
    job.Data.DeptID = filterRow_->FieldByColumnID(shbDept).AsInteger();
    job.Data.StoreID = filterRow_->FieldByColumnID(shbStore).AsInteger();
    request.Execute();
    while (!job.IsEmpty()) into.Add(job.Extract(0));
}

void TFrmCheckPrint::Choose() {
    filterSets_->LoadBoundControls();
    // An id below 1 means no supplier is set; the focus moves to the edit before the message is
    // raised.
    if (filterRow_->FieldByColumnID(shbGYS).AsInteger() < 1) {
        if (auto* form = ParentForm()) platform::SetActiveControl(*form, &BueGYS);
        platform::RaiseMsgToUI("您必须先选择一个供应商!");
    }
    // FeedBackSelectedList has replaced loaded_ and the total but leaves the grid alone, so the
    // grid is redrawn here once the dialog ends with 1.
    if (platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID) == 1)
        RefreshTableData();
}

void TFrmCheckPrint::FetchDataCollection(platform::TQELCollection& collection) {
    platform::TQELCollection rows;
    SendLoad(2, filterRow_->FieldByColumnID(shbBillCode).AsString(), rows);
    // One selection row per run of equal bill codes.
    std::string last;
    for (int i = 0; i < rows.Count(); ++i) {
        auto& row = rows.ItemAs<TK8CacheItem>(i);
        const std::string code = row.FieldByColumnID(shbBillCode).AsString();
        // Only neighbouring rows are compared: codes A, A, B give two selection rows, while A, B,
        // A would give three. last starts empty, so leading rows without a code are left out.
        if (code == last) continue;
        last = code;
        // A copy is handed over because rows is destroyed when the method returns.
        auto copy = row.NewInstance();
        static_cast<platform::TQELCollection&>(*copy).AssignSelfAndSub(row);
        collection.Add(std::move(copy));
    }
}

void TFrmCheckPrint::FeedBackSelectedList(trade_common_client::TQELList& list) {
    if (list.empty()) throw platform::EQELException("Invalid ListItem");
    std::string codes;
    for (auto* item : list) {
        auto* row = dynamic_cast<TK8CacheItem*>(item);
        if (!row) continue;
        if (!codes.empty()) codes += ",";
        // Two bills A1 and A2 give 'A1','A2', with the quotes included.
        codes += "'" + row->FieldByColumnID(shbBillCode).AsString() + "'";
    }
    platform::TQELCollection answered;
    SendLoad(3, codes, answered);
    std::vector<std::unique_ptr<platform::TQELBase>> rows;
    while (!answered.IsEmpty()) rows.push_back(answered.Extract(0));
    // Sorts by column 1; the stable sort keeps rows with equal values in the order they were
    // answered.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return static_cast<TK8CacheItem&>(*a).FieldByColumnID(1).AsInteger() <
               static_cast<TK8CacheItem&>(*b).FieldByColumnID(1).AsInteger();
    });
    // The former rows are dropped only after the new ones have been loaded and sorted.
    loaded_.Clear();
    for (auto& row : rows) loaded_.Add(std::move(row));
    ShowTotal();
}

void TFrmCheckPrint::ShowTotal() {
    std::vector<double> amounts;
    for (int i = 0; i < loaded_.Count(); ++i) amounts.push_back(loaded_.ItemAs<TK8CacheItem>(i).FieldByColumnID(shbMoney).AsFloat());
    // The format has no thousands separator, so InitPrintInfo can parse the text back: 1234.5 is
    // shown as 1234.50.
    lcTotal.SetText(platform::FormatFloat("0.00", CheckPrintTotal(amounts)));
}

void TFrmCheckPrint::RefreshTableData() {
    // Row 0 holds the titles, so three loaded rows need four grid rows. The minimum of 2 keeps one
    // data row, which is blanked first because nothing overwrites it when loaded_ is empty.
    GvCheckList.SetRowCount(std::max(2, loaded_.Count() + 1));
    for (int c = 0; c < cpColCount; ++c) GvCheckList.SetCells(c, 1, "");
    for (int i = 0; i < loaded_.Count(); ++i) {
        auto& row = loaded_.ItemAs<TK8CacheItem>(i);
        const int r = i + 1;
        GvCheckList.SetCells(cpWPCode, r, CPCellText(row, shbWPCode));
        GvCheckList.SetCells(cpWPName, r, CPCellText(row, shbWPName));
        GvCheckList.SetCells(cpWPModel, r, CPCellText(row, shbWPModel));
        GvCheckList.SetCells(cpUnit, r, CPCellText(row, shbDWName));
        GvCheckList.SetCells(cpOrderQty, r, CPCellText(row, shbOrderQty));
        GvCheckList.SetCells(cpTotalQty, r, CPCellText(row, shbTotalQty));
        GvCheckList.SetCells(cpPrice, r, CPPriceText(row));
        GvCheckList.SetCells(cpMoney, r, CPMoneyText(row));
        GvCheckList.SetCells(cpDept, r, CPCellText(row, shbDeptName));
        GvCheckList.SetCells(cpStore, r, CPCellText(row, shbStoreName));
        GvCheckList.SetCells(cpMemo, r, CPCellText(row, shbMemo));
    }
}

void TFrmCheckPrint::InitPrintInfo(platform::TCWPrinter& printer) {
    if (loaded_.IsEmpty()) platform::RaiseMsgToUI("请先选择验收单!");
    // Date, supplier and bill code in the heading come from the first loaded row, that is, from
    // the first after sorting if bills were chosen in the dialog.
    auto& source = loaded_.ItemAs<TK8CacheItem>(0);
    // Text that does not parse counts as 0. The figure and the amount in words are both made from
    // this one value, so they agree.
    const double total = platform::StrToFloatDef(lcTotal.Text(), 0);
    printer.ClearAppendStrings();
    printer.AddAppendString(CbbBillType.ItemIndex() == 1 ? "无订单验收回执" : "订单验收回执", 1, 15, true);
    printer.AddAppendString("单位: " + lePrinttitle.Text(), 3);
    printer.AddAppendString("回执日期: " + platform::DateToStr(source.FieldByColumnID(shbDate).AsDateTime()), 3);
    printer.AddAppendString("供应商：" + source.FieldByColumnID(shbGYSName).AsString() + "(" +
                                source.FieldByColumnID(shbGYSCode).AsString() + ")",
                            4);
    printer.AddAppendString("验收单号：" + source.FieldByColumnID(shbBillCode).AsString(), 5);
    printer.AddAppendString("制单人：" + GetK8Context().GetCurrUser(), 5);
    printer.AddAppendString("", 6);
    printer.AddAppendString(platform::Format("合计金额: ￥%.2f", {total}), 8, 12);
    printer.AddAppendString("合计金额大写:" + platform::FloatToChineseMoneyStr(total), 7, 12);
    printer.AddAppendString("", 6);
    printer.AddAppendString("", 8);
    printer.AddAppendString("验收:__________  库房(部门):___________  供应商:___________", 6);
    printer.SetOption(1, true);
}

void TFrmCheckPrint::PreparePrint(trade_common_client::TK8CGPrinter& printer) {
    printer.SetFrameClassID(K8ClassID);
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    // The grid is one row longer only while MakePrintGridData reads it. Its size is restored
    // before InitPrintInfo, which raises a message when nothing is loaded.
    GvCheckList.SetRowCount(GvCheckList.RowCount() + 1);
    trade_common_client::MakePrintGridData(GvCheckList, printer.GridData(), true, &info);
    GvCheckList.SetRowCount(GvCheckList.RowCount() - 1);
    std::string pageText, dateText;
    int datePos = 0, pagePos = 0;
    // The page and date texts are fetched before InitPrintInfo clears the appended strings, and
    // the same four values are passed to ReplaceConstSymbol once the new strings are in place.
    printer.FindConstSymbol(pageText, dateText, datePos, pagePos);
    InitPrintInfo(printer);
    printer.ReplaceConstSymbol(pageText, dateText, datePos, pagePos);
}

void TFrmCheckPrint::Preview() {
    trade_common_client::TK8CGPrinter printer(*this);
    PreparePrint(printer);
    printer.PrintView();
}

void TFrmCheckPrint::Print() {
    trade_common_client::TK8CGPrinter printer(*this);
    PreparePrint(printer);
    // The route depends on how the frame was opened, not on which rows are loaded now: preloaded_
    // stays set even if other bills are chosen later. lastRoute_ is set after the print call
    // returns.
    if (preloaded_) {
        printer.Print();
        lastRoute_ = prPrint;
    } else {
        printer.QPrint();
        lastRoute_ = prQPrint;
    }
}

}  // namespace purchase_client
