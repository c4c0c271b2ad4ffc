/*
 * Keeps the yearly bad-debt accrual sheet: rows are loaded into list_, drawn in a grid with a
 * total line, edited one at a time and sent back to the receivables service. Focusing a row copies
 * it into edit_ and announces it through OnCurrRowChange; UpdateCurrInfo writes edit_ back into
 * the list, posts it and redraws. The edit state decides whether leaving a row asks to save, so
 * code that redraws the grid returns the state to bdbfaDisable first. InitModel has to run before
 * the other steps, since they use the list, the working rows and the atom it creates. The free
 * functions supply voucher dates, voucher lines, grid layouts and frame-state messages.
 */
#include "K8_Util_Receivables_BadDebt.h"

#include "K8_Util_BadDebetCommon.h"
#include "K8_Util_Receivables_Interface.h"
#include "K8_Util_Receivables_Organize.h"
#include "K8_Util_Receivables_BadDebtRows.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/errors.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

namespace rj = platform::receivables_jobs;
using platform::Currency;
using platform::TQELCollection;

namespace {

using namespace baddebt_rows;

// Columns 0 to 4 hold text and 5 to 9 hold money; the heading table and the cell loops depend on
// this split.
constexpr int kGridCols = 10;
constexpr platform::TColor kTotalColor = 12632256;  // silver
constexpr platform::TColor kRowColor = 0xFFFFFF;    // white

}  // namespace

// An unknown method gives an empty text, so its grid cell stays blank.
const char* BadDebtJTMethodText(int method) {
    switch (method) {
        case bdjtmYE: return "余额百分比法";
        case bdjtmZL: return "账龄分析法";
        case bdjtmXH: return "销货百分比法";
        default: return "";
    }
}

TBadDebtJTMainTransactor::TBadDebtJTMainTransactor() = default;

TBadDebtJTMainTransactor::TBadDebtJTMainTransactor(platform::TComponent* owner) {
    // A null owner fails the cast too, so it is refused like an owner of another class.
    if (!dynamic_cast<platform::TK8ClientBaseFrame*>(owner)) RaiseNotSupport("NotClientFrame");
}

TBadDebtJTMainTransactor::~TBadDebtJTMainTransactor() {
    // The handlers capture this; a grid that outlives the model would otherwise call into a
    // destroyed object.
    if (grid_) {
        grid_->OnSelectCell = nullptr;
        grid_->OnClick = nullptr;
        grid_->OnDblClick = nullptr;
    }
}

// ---- set-up

void TBadDebtJTMainTransactor::InitModel() {
    platform::TK8UIContext& ctx = RcvModuleContext();
    mainLabel_ = ctx.TableLabelOfID(rj::tbl_YS_BadDebtBalanceMain, true);
    detailLabel_ = ctx.TableLabelOfID(rj::tbl_YS_BadDebtBalanceDetail, true);
    // edit_ is the working copy of the focused row, while placeholder_ is the blank row shown when
    // the list is empty. Neither belongs to list_.
    edit_ = mainLabel_->CreateEmptyCacheItem();
    placeholder_ = mainLabel_->CreateEmptyCacheItem();
    list_ = std::make_unique<TQELCollection>();
    atom_ = std::make_unique<TBadDebtBMToFrameAtom>();
    shown_ = placeholder_.get();
    // Comes after atom_ is created, because the notification dereferences it.
    NotifyFrameState(bdbfaDisable);
}

void TBadDebtJTMainTransactor::CustomizeModel() {
    // No grid row has the number -1, so the first double click is never taken for a repeat on the
    // same row.
    lastRow_ = -1;
    editState_ = bdbfaDisable;
}

void TBadDebtJTMainTransactor::FinalModel() {
    if (grid_) grid_->OnClick = nullptr;
    // shown_ points at edit_ or placeholder_ without owning it, so it is cleared before they are
    // released.
    shown_ = nullptr;
    atom_.reset();
    placeholder_.reset();
    edit_.reset();
    list_.reset();
}

void TBadDebtJTMainTransactor::SetJTGrid(platform::TK8GridView* grid) {
    if (!grid || grid == grid_) return;
    grid_ = grid;
    grid_->OnSelectCell = [this](platform::TK8GridView&, int col, int row, bool& can) {
        GridBeforeSelectCell(col, row, can);
    };
    grid_->OnClick = [this](platform::TComponent&) { GridAfterSelectCell(grid_, grid_->Col(), grid_->Row()); };
    grid_->OnDblClick = [this](platform::TComponent&) { GridDblClick(grid_); };
}

void TBadDebtJTMainTransactor::InitializeTranscator() { DrawGridHead(); }

void TBadDebtJTMainTransactor::DrawGridHead() {
    if (!grid_) return;
    struct THead {
        const char* Caption;
        int Width;
    };
    static constexpr THead heads[kGridCols] = {{"编号", 30},      {"科目代码", 70},  {"科目名称", 90},
                                                {"计提方法", 80},  {"是否已计提", 70}, {"上期余额", 100},
                                                {"坏账损失", 100}, {"坏账收回", 100}, {"应提金额", 100},
                                                {"实际计提", 100}};
    grid_->SetColCount(kGridCols);
    // Four rows are the smallest layout: the hidden row 0, the captions in row 1, one blank data
    // row and the total row. Data therefore starts at row 2, and list index i is shown in row i +
    // 2.
    grid_->SetRowCount(4);
    grid_->SetFixedRows(2);
    grid_->SetFixedCols(1);
    grid_->SetRowVisible(0, false);
    grid_->HeadRowCount = 1;
    grid_->TailRowCount = 1;
    grid_->ReadOnly = true;
    for (int c = 0; c < kGridCols; ++c) {
        grid_->PutCell(c, 1, heads[c].Caption);
        grid_->Columns(c).Width = heads[c].Width;
    }
}

// ---- loading and showing

void TBadDebtJTMainTransactor::DoLoadYearData(int32_t year) {
    LoadCurrYearInfo(year);
    FillGridData(-1);
    // FillGridData may have focused the row that matches the old edit_; a freshly loaded year
    // starts at its first data row instead.
    if (grid_) GridAfterSelectCell(nullptr, 1, 2);
}

void TBadDebtJTMainTransactor::LoadCurrYearInfo(int32_t year) {
    auto request = NewRequest();
    auto& job = request.Add<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Load);
    job.Data.Year = year;
    request.Execute();
    // The old rows are dropped only after the request has succeeded, so a failed load leaves the
    // list as it was.
    list_->Clear();
    // Extracting from the back and inserting at the front keeps the service's order: for A, B, C
    // the list becomes C, then B C, then A B C. Items that AsRow does not yield a row for are left
    // out.
    for (int i = job.Count() - 1; i >= 0; --i)
        if (auto row = AsRow(job.Extract(i))) list_->Insert(0, std::move(row));
}

// Redraws the whole grid from list_ and ends by loading the current row into edit_ again, so edits
// not yet written to the list are lost. The argument is ignored.
void TBadDebtJTMainTransactor::FillGridData(int32_t) {
    if (!grid_) return;
    const int count = list_->Count();
    grid_->OnClick = nullptr;
    // Two heading rows and the total row are added to the data: 5 records give 8 rows, with data
    // in rows 2 to 6 and the total in row 7.
    grid_->SetRowCount(count == 0 ? 4 : count + 3);
    // Old texts and colours must go because the total row moves. Growing from 3 to 5 records turns
    // row 5 from the total into the fourth record.
    for (int r = 2; r < grid_->RowCount(); ++r)
        for (int c = 0; c < kGridCols; ++c) {
            grid_->PutCell(c, r, "");
            grid_->Cell(c, r).Color = platform::clDefault;
        }
    if (count == 0) grid_->PutCell(0, 2, "1");
    Currency totals[5];
    int current = count > 0 ? 2 : -1;
    for (int i = 0; i < count; ++i) {
        const TK8CacheItem& s = list_->ItemAs<TK8CacheItem>(i);
        const int r = i + 2;
        for (int c = 0; c < kGridCols; ++c) grid_->Cell(c, r).Color = kRowColor;
        grid_->PutCell(0, r, std::to_string(i + 1));
        grid_->PutCell(1, r, Text(s, bdcol::KMCode));
        grid_->PutCell(2, r, Text(s, bdcol::KMName));
        grid_->PutCell(3, r, BadDebtJTMethodText(Int(s, bdcol::Method)));
        grid_->PutCell(4, r, Int(s, bdcol::IsJT) == 1 ? "是" : "否");
        for (int k = 0; k < 5; ++k) {
            // The five amounts are read from consecutive column IDs starting at SQYE, so those IDs
            // must keep the order of grid columns 5 to 9.
            const Currency v = Currency::FromDouble(Float(s, int16_t(bdcol::SQYE + k)));
            totals[k] = totals[k] + v;
            grid_->PutCell(5 + k, r, GetFormatedMoneyStr(v));
        }
        // Keeps the focus on the record being worked on across a redraw. When no record matches
        // edit_, the first data row stays current.
        if (Int(s, bdcol::RwID) == Int(*edit_, bdcol::RwID)) current = r;
    }
    const int last = grid_->RowCount() - 1;
    grid_->PutCell(0, last, "合计");
    for (int k = 0; k < 5; ++k) grid_->PutCell(5 + k, last, GetFormatedMoneyStr(totals[k]));
    for (int c = 0; c < kGridCols; ++c) grid_->Cell(c, last).Color = kTotalColor;
    if (current < 0) current = 2;
    grid_->OnClick = [this](platform::TComponent&) { GridAfterSelectCell(grid_, grid_->Col(), grid_->Row()); };
    // The null sender forces the row to be loaded even if it was already focused. Were the edit
    // state still active here, this call would ask to save.
    GridAfterSelectCell(nullptr, 1, current);
}

void TBadDebtJTMainTransactor::GridBeforeSelectCell(int, int row, bool& canSelect) {
    if (!grid_) return;
    // Headings and the total row have no record behind them. With 8 rows, only rows 2 to 6 can be
    // selected.
    if (row <= 1 || row >= grid_->RowCount() - 1) canSelect = false;
}

void TBadDebtJTMainTransactor::GridAfterSelectCell(platform::TK8GridView* sender, int col, int row) {
    // Only calls with a null sender, made by the model itself, go on to focus and load a row. A
    // click passes the grid and ends here; users load a row by double click.
    if (sender || !grid_) return;
    // The selection check is taken off while the code moves the focus, then put back.
    auto handler = std::move(grid_->OnSelectCell);
    grid_->OnSelectCell = nullptr;
    grid_->FocusCell(col, row);
    grid_->OnSelectCell = std::move(handler);
    GridDblClick(nullptr);
}

void TBadDebtJTMainTransactor::GridDblClick(platform::TK8GridView* sender) {
    if (!grid_) return;
    const int row = grid_->Row();
    // A repeated double click on the loaded row does nothing, while a null sender always reloads
    // it.
    if (row == lastRow_ && sender) return;
    if (editState_ != bdbfaDisable) {
        const int answer = platform::K8MessageBox("数据已更改，保存吗?", kHint, platform::mtConfirmation,
                                                  platform::mbYesNoCancel, platform::mrYes);
        // Cancel leaves lastRow_ and edit_ untouched, so the edit can go on. Answering no falls
        // through to FillCtrlsData, which overwrites edit_ from the list.
        if (answer == platform::mrCancel) return;
        if (answer == platform::mrYes) {
            if (lastRow_ >= 2 && lastRow_ < grid_->RowCount() - 1) grid_->FocusCell(1, lastRow_);
            // Saving redraws the grid and thereby enters this method again; no second question
            // appears because UpdateCurrInfo has set the state to bdbfaDisable by then.
            SaveCurrSetting();
            // The save refilled the grid; go on with the row asked for.
            if (row < grid_->RowCount() - 1) grid_->FocusCell(1, row);
        }
    }
    // Read from the grid again, since saving may have moved the focus.
    lastRow_ = grid_->Row();
    FillCtrlsData(grid_->Row() - 2, bdbfaDisable);
}

void TBadDebtJTMainTransactor::FillCtrlsData(int32_t index, TBadDebtBMToFrameAction state) {
    NotifyFrameState(state);
    if (list_->IsEmpty()) {
        shown_ = placeholder_.get();
    } else {
        // An index outside the list falls back to the first row; callers pass -1 to ask for just
        // that.
        if (index < 0 || index >= list_->Count()) index = 0;
        // The controls work on a copy, so the list keeps the stored values until UpdateCurrInfo
        // writes them back, and a cancelled change can be restored from it.
        edit_->AssignSelfAndSub(list_->ItemAs<TK8CacheItem>(index));
        shown_ = edit_.get();
    }
    RefreshCtrls();
    // A handler is required: without one the shown row could not reach the controls, so this
    // raises an error.
    if (!OnCurrRowChange) RaiseNotSupport("DoVisitorItemChange");
    OnCurrRowChange(*shown_);
}

// Clearing the flag after each load or cancel keeps CancelCurrChange from asking about changes
// that are already gone.
void TBadDebtJTMainTransactor::RefreshCtrls() { VisitorModified = false; }

void TBadDebtJTMainTransactor::NotifyFrameState(TBadDebtBMToFrameAction state) {
    editState_ = state;
    NotifyBadDebtFrameState(*this, *atom_, state);
}

uint8_t TBadDebtJTMainTransactor::QueryFrameState() { return QueryBadDebtFrameState(*this, *atom_); }

void TBadDebtJTMainTransactor::BeginRefresh(TBadDebtBMToFrameAction state) {
    // Sets the local state without the broadcast that NotifyFrameState makes. bdbfaDisable is
    // ignored here; EndRefresh is what returns to it.
    if (state != bdbfaDisable) editState_ = state;
}

void TBadDebtJTMainTransactor::EndRefresh() { editState_ = bdbfaDisable; }

// ---- editing

void TBadDebtJTMainTransactor::AddNewJTKM() {
    TK8CacheItem& row = mainLabel_->CreateEmptyCacheItem(*list_);
    row.FieldByColumnID(bdcol::Year).SetAsInteger(RcvModuleContext().GetCurrYear());
    // -1 marks a row that has not been saved yet. CancelCurrChange finds the row by this value and
    // removes it.
    row.FieldByColumnID(bdcol::RwID).SetAsInteger(-1);
    FillCtrlsData(list_->Count() - 1, bdbfaAddNew);
    editState_ = bdbfaAddNew;
}

void TBadDebtJTMainTransactor::ModifyCurrJTKM() {
    NotifyFrameState(bdbfaModify);
    editState_ = bdbfaModify;
}

void TBadDebtJTMainTransactor::CancelCurrChange() {
    if (VisitorModified &&
        platform::K8MessageBox("您确定要取消当前编辑的数据吗?", kHint, platform::mtConfirmation, platform::mbYesNo,
                               platform::mrYes) !=
            platform::mrYes)
        return;
    // The state must be asked for before the notification below resets it, as it decides between
    // deleting a new row and restoring a modified one.
    const uint8_t state = QueryFrameState();
    const int index = IndexByRwID(Int(*edit_, bdcol::RwID));
    if (state == bdbfaAddNew && index >= 0) {
        list_->Delete(index);
    } else if (state == bdbfaModify && index >= 0) {
        edit_->AssignSelfAndSub(list_->ItemAs<TK8CacheItem>(index));
    }
    RefreshCtrls();
    // Browsing again before the grid shows its row, so that showing it
    // does not ask to save the edit just dropped.
    NotifyFrameState(bdbfaDisable);
    if (grid_) {
        // A focus on the total row has no record to reload, so the grid is filled again, which
        // selects a data row.
        if (grid_->Row() >= grid_->RowCount() - 1) FillGridData(-1);
        else GridAfterSelectCell(nullptr, grid_->Col(), grid_->Row());
    }
}

// ---- saving

int TBadDebtJTMainTransactor::IndexByRwID(int32_t rowID) const {
    // The last match wins. New rows are appended, so among several rows with -1 the newest one is
    // found.
    int found = -1;
    for (int i = 0; i < list_->Count(); ++i)
        if (Int(list_->ItemAs<TK8CacheItem>(i), bdcol::RwID) == rowID) found = i;
    return found;
}

TK8CacheItem* TBadDebtJTMainTransactor::GetItemByRwID(int32_t rowID) const {
    const int i = IndexByRwID(rowID);
    return i < 0 ? nullptr : &list_->ItemAs<TK8CacheItem>(i);
}

TK8CacheItem* TBadDebtJTMainTransactor::GetItemByKMID(int32_t accountID) const {
    // The returned pointer still belongs to list_; deleting the row ends its life. As in
    // IndexByRwID, the last match wins.
    TK8CacheItem* found = nullptr;
    for (int i = 0; i < list_->Count(); ++i)
        if (Int(list_->ItemAs<TK8CacheItem>(i), bdcol::JTKM) == accountID) found = &list_->ItemAs<TK8CacheItem>(i);
    return found;
}

void TBadDebtJTMainTransactor::UpdateCurrInfo(TBadDebtPostDataAction action, int32_t accountID) {
    // What the row held before this save: an accrual or its cancellation
    // that fails puts it back, so the row is not shown (nor sent later) as
    // accrued with the amounts of the failed request.
    std::unique_ptr<TK8CacheItem> before;
    // The edit is written into the list first, so the search by account below also finds a row
    // whose account was just changed.
    if (TK8CacheItem* stored = GetItemByRwID(Int(*edit_, bdcol::RwID))) {
        if (action == bdpdaSingleJT || action == bdpdaCancelJT) before = CopyOf(*mainLabel_, *stored);
        stored->AssignSelfAndSub(*edit_);
    }
    auto request = NewRequest();
    auto& job = request.Add<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Save);
    int index = -1;
    // A positive account sends that row alone; zero or less sends the whole list.
    if (accountID > 0) {
        TK8CacheItem* row = GetItemByKMID(accountID);
        if (!row) RaiseNotSupport("WrongJTItem");
        // The voucher job joins the same request as the row's save. Actions other than accrual and
        // its cancellation add none.
        ProcessExtraJob(request, action, *row);
        // The position is noted before the row moves into the job, so that it can return to the
        // same place afterwards.
        index = list_->IndexOf(row);
        job.Add(list_->Extract(index));
    } else {
        for (auto& item : list_->ReleaseAll()) job.Add(std::move(item));
    }
    try {
        request.Execute();
    } catch (...) {
        // The job owns the rows while the request runs, so a failure has to hand them back or the
        // list would lose them. The error is then passed on and the redraw below is skipped.
        if (index >= 0) {
            auto row = AsRow(job.Extract(0));
            if (before) row = std::move(before);
            edit_->AssignSelfAndSub(*row);
            list_->Insert(index, std::move(row));
        } else {
            for (auto& item : job.ReleaseAll()) list_->Add(std::move(item));
        }
        throw;
    }
    if (index >= 0) {
        auto row = AsRow(job.Extract(0));
        // edit_ takes over the row as it stands after the request. FillGridData compares row IDs
        // with edit_, so an ID changed by the save is still matched.
        edit_->AssignSelfAndSub(*row);
        list_->Insert(std::min(index, list_->Count()), std::move(row));
    } else {
        for (auto& item : job.ReleaseAll()) list_->Add(std::move(item));
        index = -1;
    }
    // Must run before FillGridData: it ends the edit state, and the redraw would otherwise ask to
    // save what has just been saved.
    FillCtrlsData(index, bdbfaDisable);
    FillGridData(-1);
}

void TBadDebtJTMainTransactor::ProcessExtraJob(platform::IQELRequest& request, TBadDebtPostDataAction action,
                                               TK8CacheItem& row) {
    if (action == bdpdaSingleJT) AddSingleJTPzData(request, row);
    else if (action == bdpdaCancelJT) DelSingleJTPzData(request, row);
}

void TBadDebtJTMainTransactor::AddSingleJTPzData(platform::IQELRequest& request, TK8CacheItem& row) {
    if (row.GetTableID() != rj::tbl_YS_BadDebtBalanceMain) RaiseNotSupport("JT");
    auto& job = request.AddFor<platform::TMiddlePzJob>(platform::mpmCreate, kFinanceService);
    GoVoucher(job, row);
}

void TBadDebtJTMainTransactor::DelSingleJTPzData(platform::IQELRequest& request, TK8CacheItem& row) {
    if (row.GetTableID() != rj::tbl_YS_BadDebtBalanceMain) RaiseNotSupport("JT");
    auto& job = request.AddFor<platform::TMiddlePzJob>(platform::mpmDelete, kFinanceService);
    auto& pz = job.Add<platform::TMiddlePz>();
    // The voucher to delete is identified solely by the ID kept in the row's MiddlePz column.
    pz.Data.RwID = Int(row, bdcol::MiddlePz);
}

platform::TDateTime TBadDebtJTMainTransactor::BadDebtVoucherDate() const { return BadDebtVoucherDateOf(); }

// ---- shared by the bad-debt models

void LoadBadDebtGridLayout(platform::TK8GridView& grid, const std::string& key) {
    platform::GridInfoStorage(key, RcvModuleContext().GetAppOptInfoProvider()).LoadFromStore(grid);
}

void SaveBadDebtGridLayout(platform::TK8GridView& grid, const std::string& key) {
    platform::GridInfoStorage(key, RcvModuleContext().GetAppOptInfoProvider()).SaveToStore(grid);
}

void DropBadDebtGridLayout(const std::string& key) {
    platform::GridInfoStorage(key, RcvModuleContext().GetAppOptInfoProvider()).Delete();
}

void NotifyBadDebtFrameState(platform::TQELFilterParticipant& sender, TBadDebtBMToFrameAtom& atom,
                             TBadDebtBMToFrameAction state) {
    atom.State = state;
    sender.DoFilterObject(atom, 2);
}

uint8_t QueryBadDebtFrameState(platform::TQELFilterParticipant& sender, TBadDebtBMToFrameAtom& atom) {
    // While Query is set, the atom asks for the state instead of announcing one. It is reset on
    // both exits because the same atom serves the next notification.
    atom.Query = true;
    try {
        sender.DoFilterObject(atom, 2);
    } catch (...) {
        atom.Query = false;
        throw;
    }
    atom.Query = false;
    return atom.State;
}

namespace {
// Login and module periods as year x 100 + period.
int LoginPeriodKey(platform::TK8UIContext& ctx) {
    return ctx.GetCurrYear() * 100 + ctx.PeriodOfDate(ctx.GetCurrLoginDate());
}
// The factor 100 keeps keys in time order across years, as periods have at most two digits: period
// 12 of 2023 gives 202312, below 202401 for period 1 of 2024.
int ModulePeriodKey(platform::TK8UIContext& ctx) { return ctx.GetModuleYear() * 100 + ctx.GetCurrPeriod(); }
platform::TDateTime ModulePeriodStart(platform::TK8UIContext& ctx) {
    return ctx.DateRangeOfPeriod(ctx.GetModuleYear(), ctx.GetCurrPeriod()).first;
}
}  // namespace

bool BadDebtLoginNotBeforeModule() {
    platform::TK8UIContext& ctx = RcvModuleContext();
    return LoginPeriodKey(ctx) >= ModulePeriodKey(ctx);
}

platform::TDateTime BadDebtDefaultDate() {
    platform::TK8UIContext& ctx = RcvModuleContext();
    // Only a login before the module period is moved, to that period's first day; a later login
    // keeps its own date.
    return LoginPeriodKey(ctx) < ModulePeriodKey(ctx) ? ModulePeriodStart(ctx) : ctx.GetCurrLoginDate();
}

platform::TDateTime BadDebtVoucherDateOf() {
    platform::TK8UIContext& ctx = RcvModuleContext();
    // Stricter than BadDebtDefaultDate: a later login is moved as well. With module key 202403 and
    // login key 202405, the default is the login date, but the voucher gets the first day of
    // period 3.
    return LoginPeriodKey(ctx) == ModulePeriodKey(ctx) ? ctx.GetCurrLoginDate() : ModulePeriodStart(ctx);
}

void AddBadDebtMiddlePz(platform::TMiddlePzJob& job, const std::string& summary, int32_t debitAccount,
                        int32_t creditAccount, int32_t currencyID, Currency amount, Currency bwbAmount,
                        int32_t voucherWord) {
    platform::TK8UIContext& ctx = RcvModuleContext();
    platform::TBaseDataGetCurrencyHLAtom currency(currencyID);
    DoFilterObject(currency, 1);
    auto& pz = job.Add<platform::TMiddlePz>();
    job.Data.ModuleID = rj::RcvServiceID;
    pz.Data.Debit = amount < Currency() ? -amount : amount;
    pz.Data.Credit = bwbAmount < Currency() ? -bwbAmount : bwbAmount;
    pz.Data.PzWordId = voucherWord;
    pz.Data.PzDate = BadDebtVoucherDateOf();
    pz.Data.CreateMode = 1;
    pz.Data.AccPeriod = ctx.GetCurrPeriod();
    pz.Data.ZtYear = ctx.GetModuleYear();
    // Both lines carry the same amounts, with direction 1 for debit and -1 for credit. A negative
    // amount keeps its sign in the lines, whereas the voucher head holds absolute values.
    for (const auto& [account, direction] : {std::pair{debitAccount, 1}, std::pair{creditAccount, -1}}) {
        auto& d = pz.Add<platform::CreatePzDetail>();
        d.Data.Summary = summary;
        d.Data.KmID = account;
        d.Data.Direction = direction;
        d.Data.CurrencyID = currencyID;
        d.Data.OrgnAmount = amount;
        d.Data.Amount = bwbAmount;
    }
}

void AddBadDebtCourse(platform::TQELJob& job, int32_t principalID, int32_t principalType, int32_t subID,
                      int32_t subType, Currency amount, Currency bwbAmount) {
    // Columns of YS_CAVCourse.
    constexpr int16_t kMoney = 32, kMoney2 = 33, kDate = 34, kMainID = 35, kMainType = 36, kAdvFlag = 37,
                      kSubType = 42, kSubID = 43;
    // The row is created inside the job, which owns it; the caller only has to execute the
    // request.
    TK8CacheItem& c = RcvModuleContext().TableLabelOfID(rj::tbl_YS_CAVCourse, true)->CreateEmptyCacheItem(job);
    c.FieldByColumnID(kMainID).SetAsInteger(principalID);
    c.FieldByColumnID(kMainType).SetAsInteger(principalType);
    c.FieldByColumnID(kSubID).SetAsInteger(subID);
    c.FieldByColumnID(kSubType).SetAsInteger(subType);
    c.FieldByColumnID(kAdvFlag).SetAsInteger(3);
    SetMoney(c, kMoney, amount);
    SetMoney(c, kMoney2, bwbAmount);
    c.FieldByColumnID(kDate).SetAsDateTime(platform::Date());
}

void TBadDebtJTMainTransactor::GoVoucher(platform::TMiddlePzJob& job, TK8CacheItem& row) {
    platform::TK8UIContext& ctx = RcvModuleContext();
    platform::TBaseDataGetCurrencyHLAtom currency(ctx.GetCurrBWBID());
    DoFilterObject(currency, 1);
    int32_t currencyID = 0;
    // When the lookup yields no row, the currency ID stays 0.
    if (const auto rows = currency.Rows(); !rows.empty()) currencyID = rows.front()->FieldByColumnID(1).AsInteger();

    const int32_t group = FetchSystemInfo(ctx).Data.BadDebtPzGroup;
    // A voucher word is mandatory, so this stops before a voucher is added to the job.
    if (group < 1) platform::RaiseMsgToUI("坏账凭证字未设置，请先在系统选项中指定!");
    auto& pz = job.Add<platform::TMiddlePz>();
    job.Data.ModuleID = rj::RcvServiceID;
    const Currency actual = Currency::FromDouble(Float(row, bdcol::Actual));
    const Currency amount = actual < Currency() ? -actual : actual;
    pz.Data.Debit = amount;
    pz.Data.Credit = amount;
    pz.Data.PzDate = BadDebtVoucherDate();
    pz.Data.PzWordId = group;
    pz.Data.CreateMode = 1;
    pz.Data.AccPeriod = ctx.GetCurrPeriod();
    pz.Data.ZtYear = ctx.GetModuleYear();
    pz.Data.AccYear = ctx.GetCurrYear();
    pz.Data.ModuleID = rj::RcvServiceID;
    // Positive: credit the provision, debit the expense. Negative (too much
    // provided before): the reverse entry, with positive amounts.
    const bool reverse = actual < Currency();
    auto line = [&](int16_t accountColumn, int32_t direction) {
        auto& d = pz.Add<platform::CreatePzDetail>();
        d.Data.Summary = "计提坏账准备";
        d.Data.KmID = Int(row, accountColumn);
        d.Data.Direction = direction;
        d.Data.CurrencyID = currencyID;
        d.Data.Amount = amount;
        d.Data.OrgnAmount = amount;
    };
    // An Actual of 500 gives ZBKM direction -1 and FYKM direction 1, each with 500. An Actual of
    // -200 gives ZBKM 1 and FYKM -1, each with 200.
    line(bdcol::ZBKM, reverse ? 1 : -1);
    line(bdcol::FYKM, reverse ? -1 : 1);
}

void TBadDebtJTMainTransactor::SaveCurrSetting() {
    // Runs before the post, so whatever the handler stores in the working row is sent with it.
    if (OnSaveSetting) OnSaveSetting();
    UpdateCurrInfo(bdpdaConfig, Int(*edit_, bdcol::JTKM));
}

void TBadDebtJTMainTransactor::DoSingleJTWork() {
    if (OnSaveData) OnSaveData();
    // Set after the handler, so the flag goes out with the final amounts. The action bdpdaSingleJT
    // then adds the voucher built by GoVoucher.
    edit_->FieldByColumnID(bdcol::IsJT).SetAsInteger(1);
    UpdateCurrInfo(bdpdaSingleJT, Int(*edit_, bdcol::JTKM));
}

void TBadDebtJTMainTransactor::DoMutilJTWork() {
    platform::K8MessageBox("所有已设置科目都将被计提，确定吗?", kHint, platform::mtConfirmation, platform::mbYesNo,
                           platform::mrYes);
}

void TBadDebtJTMainTransactor::DoCancelJTWork() {
    if (Int(*edit_, bdcol::Method) == bdjtmZL && OnSaveData) OnSaveData();
    // Cleared after OnSaveData, so amounts the handler may have stored do not survive. The detail
    // rows are zeroed too, to agree with the main row.
    edit_->FieldByColumnID(bdcol::Required).SetAsFloat(0);
    edit_->FieldByColumnID(bdcol::Actual).SetAsFloat(0);
    for (int i = 0; i < edit_->Count(); ++i)
        if (auto* d = dynamic_cast<TK8CacheItem*>(edit_->Items(i))) {
            d->FieldByColumnID(bdcol::DtlBase).SetAsFloat(0);
            d->FieldByColumnID(bdcol::DtlRequired).SetAsFloat(0);
        }
    edit_->FieldByColumnID(bdcol::IsJT).SetAsInteger(0);
    // MiddlePz has not been cleared here, since DelSingleJTPzData still needs it to name the
    // voucher.
    UpdateCurrInfo(bdpdaCancelJT, Int(*edit_, bdcol::JTKM));
}

void TBadDebtJTMainTransactor::DoDelSettingWork() {
    // A setting with losses or recoveries recorded against it must stay, so both amounts have to
    // be zero before the user is even asked.
    if (Float(*edit_, bdcol::Losses) != 0) platform::RaiseMsgToUI("此计提科目已有坏账发生，不能删除!");
    if (Float(*edit_, bdcol::Recoveries) != 0) platform::RaiseMsgToUI("此计提科目已有坏账回收，不能删除!");
    if (platform::K8MessageBox("您确定要删除这个计提设置吗?", kHint, platform::mtConfirmation, platform::mbYesNo,
                               platform::mrYes) !=
        platform::mrYes)
        return;
    TK8CacheItem* row = GetItemByKMID(Int(*edit_, bdcol::JTKM));
    if (!row) RaiseNotSupport("WrongJTItem");
    auto request = NewRequest();
    auto& job = request.Add<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Delete);
    const int index = list_->IndexOf(row);
    job.Add(list_->Extract(index));
    try {
        request.Execute();
    } catch (...) {
        // Puts the row back at its old position, so a refused deletion leaves the list unchanged.
        list_->Insert(index, job.Extract(0));
        throw;
    }
    // The deleted row may still be in edit_; index -1 replaces it with the first remaining row, or
    // shows the placeholder if none is left.
    FillCtrlsData(-1, bdbfaDisable);
    FillGridData(-1);
}

// Checks whether a new account overlaps one already set up, since one code path lying within the
// other would cover the same account twice. The first conflict in list order is returned through
// existing, which points to the looked-up account and not to a list row.
TBadDebtKMCheckResult TBadDebtJTMainTransactor::GetNewKMValid(const TK8CacheItem& account, TK8CacheItem*& existing) {
    existing = nullptr;
    platform::TK8UIContext& ctx = RcvModuleContext();
    constexpr int16_t kHierarchy = 7;  // PrntCode: the account's code path
    const std::string code = Text(account, kHierarchy);
    if (code.empty()) return bdkcrSuccess;
    for (int i = 0; i < list_->Count(); ++i) {
        const int32_t id = Int(list_->ItemAs<TK8CacheItem>(i), bdcol::JTKM);
        TK8CacheItem* other = ctx.LookUpBaseData(platform::tbl_Account, 1, platform::Variant(id));
        if (!other || Text(*other, kHierarchy).empty()) continue;
        const std::string otherCode = Text(*other, kHierarchy);
        // With new code 1131 and existing 113101, the existing account lies below the new one and
        // this reports a child; the opposite case reports a parent. The same account or an equal
        // code also counts as a child, because this test comes first.
        if (Int(*other, 1) == Int(account, 1) || otherCode.starts_with(code)) {
            existing = other;
            return bdkcrHasChild;
        }
        if (code.starts_with(otherCode)) {
            existing = other;
            return bdkcrHasParent;
        }
    }
    return bdkcrSuccess;
}

K8_REGISTER_MODELS(TBadDebtJTMainTransactor);
K8_REGISTER_CLASSES(TBadDebtBillSelectionFeedBackAtom);

}  // namespace receivables_client
