/*
 * Lists voucher source rows for a set of conditions and turns the ticked ones into vouchers. The
 * base frame owns the grid, the conditions and the loaded rows; derived screens supply texts, an
 * extra query field and a reaction to loading through virtual methods. Conditions pass from the
 * dialog into atom_, then LoadInfo sends them and rebuilds rows_ and the grid together, so that
 * rows_ index i is grid line i + 1. The creation screen adds a running total driven by grid change
 * events, and CreatePZ saves copies of the ticked rows and then reloads the list.
 */
#include "K8JXC_Frame_CreatePZ.h"

#include <algorithm>

#include "K8JXC_Frame_CGCreatePzCondi.h"
#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Util_CGDefine.h"
#include "K8JXC_Util_CGPrint.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/jobs/purchase_voucher_tables.h"
#include "platform/ledgerops/createpz.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_voucher_tables;
using platform::TK8CacheItem;
using platform::purchase_tables::PurchaseServiceID;

K8_REGISTER_FRAMES(TFrmCreatePZ);

namespace {

constexpr int kPzTickCol = 1;
// AfterDataChange reads the amount from this column, so it must match the position LoadInfo writes
// pzsMoney to. The optional bill kind column comes later and does not shift it.
constexpr int kPzMoneyCol = 6;

std::string PzText(TK8CacheItem& row, int16_t column) {
    const auto& field = row.FieldByColumnID(column);
    return field.IsNull() ? std::string() : field.AsString();
}

// A money cell read back: thousands separators dropped, not a number gives 0.
platform::Currency PzCellMoney(const std::string& text) {
    // For example " 1,234.50 " becomes "1234.50" and then 1234.50, while "abc" gives zero.
    std::string t = platform::Trim(text);
    std::erase(t, ',');
    if (!platform::IsValidNumberStr(t)) return {};
    return platform::Currency::FromDouble(platform::StrToFloatDef(t, 0));
}

}  // namespace

// ---- the shared list --------------------------------------------------------------------------------

TCGPzListFrame::TCGPzListFrame() {
    Act_Query.SetImageIndex(14);
    Act_SelAll.SetImageIndex(35);
    Act_ClearAll.SetImageIndex(34);
    Act_Print.SetImageIndex(16);
    Act_Close.SetImageIndex(52);
    Act_Query.OnExecute = [this](platform::TComponent&) { Query(); };
    Act_SelAll.OnExecute = [this](platform::TComponent&) { SelectAll(true); };
    Act_ClearAll.OnExecute = [this](platform::TComponent&) { SelectAll(false); };
    Act_Print.OnExecute = [this](platform::TComponent&) { Print(); };
    Act_Close.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    GvPz.OnClick = [this](platform::TComponent&) {
        const int row = GvPz.Row();
        if (GvPz.Col() == kPzTickCol && row >= 1 && row <= rows_.Count()) select_.Toggle(row);
    };
    select_.SetSelectCol(kPzTickCol);
    select_.SetBeginRow(1);
}

// Detaches the event receiver here too, for a frame destroyed without passing through FinalFrame.
TCGPzListFrame::~TCGPzListFrame() { GvPz.SetDataEvent(nullptr); }

void TCGPzListFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption(Title());
    ctrl_ = std::make_unique<platform::TCreatePzCtrl2>();
    symbols_ = std::make_unique<platform::TBillSymbolList>();
    atom_ = std::make_unique<TJXCCGCreatePzCondiAtom>();
    const platform::TDateTime login = GetK8Context().GetCurrLoginDate();
    atom_->StartDate = platform::EncodeDate(platform::YearOf(login), platform::MonthOf(login), 1);
    atom_->EndDate = login;
}

void TCGPzListFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    std::vector<const char*> titles = {"选择", "物品编码", "物品名称", "申购部门", "申购仓库", "总金额", "验收日期"};
    if (ShowsBillKind()) titles.push_back("单据类型");
    titles.push_back("供应商");
    // Column 0 has no title, so there is one column more than titles: nine titles with the bill
    // kind give ten columns, eight without it give nine.
    GvPz.SetColCount(int(titles.size()) + 1);
    GvPz.SetRowCount(2);
    GvPz.SetFixedRows(1);
    GvPz.SetFixedCols(1);
    GvPz.FrozenCol = 3;
    for (int c = 1; c < GvPz.ColCount(); ++c) {
        GvPz.Columns(c).Caption = titles[c - 1];
        GvPz.Columns(c).ReadOnly = true;
        GvPz.SetCells(c, 0, titles[c - 1]);
    }
    // The stored layout is applied after the defaults above, which would otherwise overwrite it.
    platform::GridInfoStorage(LayoutKey(), GetK8Context().GetAppOptInfoProvider()).LoadFromStore(GvPz);
    atom_->BillTypeIndex = -1;
}

void TCGPzListFrame::FinalFrame() {
    // At shutdown there may be no UI context left; the layout is then not saved, but the clean-up
    // below still runs.
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage(LayoutKey(), context->GetAppOptInfoProvider()).SaveToStore(GvPz);
    GvPz.SetDataEvent(nullptr);
    rows_.Clear();
    ctrl_.reset();
    symbols_.reset();
    atom_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

bool TCGPzListFrame::AskCondition() {
    return platform::GetFrameMgr().ShowModalFrame(this, TFrmCreatePZCondi::K8ClassID, atom_.get()) == 1;
}

void TCGPzListFrame::Query() {
    // The bill type starts over with each query, while the other conditions stay in atom_ from the
    // last time.
    atom_->BillTypeIndex = -1;
    if (AskCondition()) LoadInfo();
}

void TCGPzListFrame::LoadInfo() {
    auto request = platform::NewRequestFor(PurchaseServiceID, 0, 3);
    auto& job = request.Add<purchase_jobs::TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetVoucher);
    job.Data.StartDate = atom_->StartDate;
    job.Data.EndDate = atom_->EndDate;
    job.Data.WPCategoryCode = atom_->WPLB.Code;
    job.Data.DeptID = atom_->Dept.RwID;
    job.Data.StoreID = atom_->Store.RwID;
    job.Data.BillTypeIndex = atom_->BillTypeIndex;
    job.Data.GYSID = atom_->Supplier.RwID;
    FillQuery(job);
    // The request runs before the list is touched, so if it throws, the old rows and grid stay as
    // they were.
    request.Execute();
    // Writing the tick column below can raise change events; the flag makes AfterDataChange ignore
    // them until rows_ and the grid agree again.
    filling_ = true;
    rows_.Clear();
    GvPz.SetRowCount(2);
    for (int c = 0; c < GvPz.ColCount(); ++c) GvPz.SetCells(c, 1, "");
    while (!job.IsEmpty()) rows_.Add(job.Extract(0));
    // One heading line plus the rows, but at least two lines: 0 or 1 rows give 2, 3 rows give 4.
    GvPz.SetRowCount(std::max(2, rows_.Count() + 1));
    for (int i = 0; i < rows_.Count(); ++i) {
        auto& row = rows_.ItemAs<TK8CacheItem>(i);
        const int r = i + 1;
        // The cells follow the order of the titles in CustomizeFrame, and the bill kind is written
        // under the same condition; a change in one place needs the same change in the other.
        int c = 1;
        GvPz.SetCells(c++, r, "");
        GvPz.SetCells(c++, r, PzText(row, pzsWPCode));
        GvPz.SetCells(c++, r, PzText(row, pzsWPName));
        GvPz.SetCells(c++, r, PzText(row, pzsDeptName));
        GvPz.SetCells(c++, r, PzText(row, pzsStoreName));
        GvPz.SetCells(c++, r, platform::FormatFloat("0.00", row.FieldByColumnID(pzsMoney).AsFloat()));
        const auto& date = row.FieldByColumnID(pzsDate);
        GvPz.SetCells(c++, r, date.IsNull() ? std::string() : platform::DateToStr(date.AsDateTime()));
        if (ShowsBillKind()) GvPz.SetCells(c++, r, purchase_jobs::GetBillCaptionByTagText(PzText(row, pzsBillKind)));
        GvPz.SetCells(c++, r, PzText(row, pzsGYSName));
    }
    filling_ = false;
    AfterLoad();
}

std::vector<int> TCGPzListFrame::TickedRows() const {
    std::vector<int> ticked;
    for (int row : select_.GetSelectedRows())
        if (row <= rows_.Count()) ticked.push_back(row - 1);
    return ticked;
}

void TCGPzListFrame::SelectAll(bool selected) {
    for (int r = 1; r <= rows_.Count(); ++r) select_.SetSelected(r, selected);
}

void TCGPzListFrame::BeforeDataChange(platform::TK8GridView&, int, int, std::string&, bool&) {}

void TCGPzListFrame::AfterDataChange(platform::TK8GridView&, int, int) {}

void TCGPzListFrame::Print() {
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(DefineClassID());
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    // The grid is one line longer only while it is copied for the printer, and goes back to its
    // former count right after.
    GvPz.SetRowCount(GvPz.RowCount() + 1);
    trade_common_client::MakePrintGridData(GvPz, printer.GridData(), true, &info);
    GvPz.SetRowCount(GvPz.RowCount() - 1);
    printer.ClearAppendStrings();
    printer.AddAppendString(PrintTitle(), 1, 16).Style = platform::fsBold | platform::fsUnderline;
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    printer.AddAppendString("制表日期：{#日期:yyyy年mm月dd日}", 8);
    printer.AddAppendString(platform::Format("制表人：%s", {GetK8Context().GetCurrUser()}), 6);
    if (Tag != 0) printer.QPrint();
    else printer.PrintView();
}

// ---- creation --------------------------------------------------------------------------------------

TFrmCreatePZ::TFrmCreatePZ() {
    Act_CreatePZ.SetImageIndex(13);
    Act_CreatePZ.OnExecute = [this](platform::TComponent&) { CreatePZ(); };
    TotalPriceCE.ReadOnly = true;
}

void TFrmCreatePZ::CustomizeFrame() {
    TCGPzListFrame::CustomizeFrame();
    auto& context = GetK8Context();
    // A login in a year before the module's year is refused; the same year or a later one passes.
    if (platform::YearOf(context.GetCurrLoginDate()) < context.GetSvcContext(PurchaseServiceID).GetModuleYear()) {
        platform::K8MsgHint("历史年度不能生成凭证");
        CloseParentForm(true);
        return;
    }
    if (!AskCondition()) {
        CloseParentForm(true);
        return;
    }
    // Change events are connected only once the conditions are accepted, and before the first
    // load.
    GvPz.SetDataEvent(this);
    LoadInfo();
}

void TFrmCreatePZ::FillQuery(purchase_jobs::TLoadYSDDataJob& job) { job.Data.InspectorID = atom_->Inspector.RwID; }

void TFrmCreatePZ::AfterLoad() {
    // Runs after each load: every tick remembered for the old rows is void, so the flags get the
    // new row count and the total restarts at zero.
    ticked_.assign(size_t(rows_.Count()), false);
    total_ = platform::Currency();
    ShowTotal();
}

void TFrmCreatePZ::ShowTotal() { TotalPriceCE.SetText(platform::FormatCurr("0.00", total_)); }

// Keeps the total in step with the ticks by adding or subtracting one row's amount. Ticking rows
// of 100.00 and 50.50 gives 150.50, and clearing the first leaves 50.50. The amount comes from the
// cell, so the total adds up the two-decimal figures the user sees.
void TFrmCreatePZ::AfterDataChange(platform::TK8GridView&, int col, int row) {
    if (filling_ || col != kPzTickCol || row < 1 || row > int(ticked_.size())) return;
    const bool ticked = select_.IsSelected(row);
    if (ticked == ticked_[size_t(row - 1)]) return;  // a row counts once however often it is ticked
    ticked_[size_t(row - 1)] = ticked;
    const platform::Currency money = PzCellMoney(GvPz.Cells(kPzMoneyCol, row));
    total_ = ticked ? total_ + money : total_ - money;
    // With no tick left the total is set to exactly zero instead of relying on the subtractions.
    if (std::none_of(ticked_.begin(), ticked_.end(), [](bool t) { return t; })) total_ = platform::Currency();
    ShowTotal();
}

void TFrmCreatePZ::CreatePZ() {
    const std::vector<int> ticked = TickedRows();
    if (ticked.empty()) {
        platform::K8MsgHint("请选择数据!");
        return;
    }
    SetEnabled(false);
    // Used on success and on failure alike. The reload replaces rows_, so the indexes in ticked
    // are no longer valid after it.
    auto finish = [&] {
        groups_.Clear();
        LoadInfo();
        SetEnabled(true);
    };
    try {
        groups_.Clear();
        for (auto it = ticked.rbegin(); it != ticked.rend(); ++it) {
            auto& source = rows_.ItemAs<TK8CacheItem>(*it);
            // groups_ takes ownership of what it is given, so it gets a copy with its sub-items,
            // and the source stays in rows_ for the grid.
            auto copy = source.NewInstance();
            static_cast<platform::TQELCollection&>(*copy).AssignSelfAndSub(source);
            groups_.Add(std::unique_ptr<TK8CacheItem>(static_cast<TK8CacheItem*>(copy.release())));
        }
        groups_.SaveAll(*ctrl_, *symbols_, TCGVoucherGroups::feHint);
    } catch (...) {
        // The list is reloaded before the error travels on, since it may no longer match what the
        // service holds.
        finish();
        throw;
    }
    finish();
}

}  // namespace purchase_client
