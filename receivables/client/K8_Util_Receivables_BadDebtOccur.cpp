// The bad-debt write-off model (K8_Util_Receivables_BadDebt.h).
#include <fmt/format.h>

#include "K8_Frame_Receivables_BadDebt_BillSelection.h"
#include "K8_Util_BadDebetCommon.h"
#include "K8_Util_Receivables_BadDebt.h"
#include "K8_Util_Receivables_BadDebtRows.h"
#include "K8_Util_Receivables_Interface.h"
#include "K8_Util_Receivables_Organize.h"
#include "platform/core/errors.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

namespace rj = platform::receivables_jobs;
using platform::Currency;
using platform::TQELCollection;

namespace {

using namespace baddebt_rows;

// Column indexes run from 0 to 10. RefreshGridData blanks columns 2 to 10 and writes the running
// number to column 1 itself.
constexpr int kOccurGridCols = 11;  // the record grid's columns
// Type codes for the course row DoAuditBadDebt writes: the first goes with the bad-debt record's
// row id, the second with the receivables bill's.
constexpr int32_t kBillTypeBadDebt = 44, kBillTypeReceivables = 37;


}  // namespace

// Leaves the labels and rows null. InitModel has to run before any method that touches the list or
// the edit copy.
TBadDebtOccurTransactor::TBadDebtOccurTransactor() = default;

// The cast also fails for a null owner, so a missing owner is refused like one of the wrong type.
// The owner is checked here but not kept.
TBadDebtOccurTransactor::TBadDebtOccurTransactor(platform::TComponent* owner) {
    if (!dynamic_cast<platform::TK8ClientBaseFrame*>(owner)) RaiseNotSupport("InitModal");
}

// The grid is not owned, and its handlers capture this model. They are taken off so that a grid
// living longer than the model cannot call into a destroyed object; the grid must still exist at
// this point.
TBadDebtOccurTransactor::~TBadDebtOccurTransactor() {
    if (grid_) {
        grid_->OnSelectCell = nullptr;
        grid_->OnClick = nullptr;
    }
}

// Adds the handler through which the picker's answer reaches this model, on top of the base
// class's own filters.
void TBadDebtOccurTransactor::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8BusinessModel::DefineObjFilter(definer);
    definer.Define(this, &TBadDebtOccurTransactor::FilterBillSelectionFeedBackAtom);
}

// The labels come first because the rows are built from them. The placeholder stays empty for the
// model's whole life: GridAfterSelectCell copies it into the edit copy to blank the controls.
void TBadDebtOccurTransactor::InitModel() {
    platform::TK8UIContext& ctx = RcvModuleContext();
    label_ = ctx.TableLabelOfID(rj::tbl_YS_BadDebtProcess, true);
    billLabel_ = ctx.TableLabelOfID(rj::tbl_YS_ReceAcco1, true);
    placeholder_ = label_->CreateEmptyCacheItem();
    edit_ = label_->CreateEmptyCacheItem();
    bill_ = billLabel_->CreateEmptyCacheItem();
    list_ = std::make_unique<TQELCollection>();
    atom_ = std::make_unique<TBadDebtBMToFrameAtom>();
    lastRow_ = -1;
    refreshState_ = bdbfaDisable;
    hasBill_ = false;
}

// The handlers come off before the list goes, because GridAfterSelectCell reads the list.
// Records() must not be used after this.
void TBadDebtOccurTransactor::FinalModel() {
    if (grid_) {
        SaveBadDebtGridLayout(*grid_, "YS_BadDebtOccur");
        grid_->OnSelectCell = nullptr;
        grid_->OnClick = nullptr;
    }
    atom_.reset();
    list_.reset();
}

void TBadDebtOccurTransactor::SetGrid(platform::TK8GridView* grid) {
    if (!grid || grid == grid_) return;
    grid_ = grid;
    grid_->OnSelectCell = [this](platform::TK8GridView&, int col, int row, bool& can) {
        GridBeforeSelectCell(col, row, can);
    };
    grid_->OnClick = [this](platform::TComponent&) { GridAfterSelectCell(grid_, grid_->Col(), grid_->Row()); };
}

// The order matters: the list is loaded before the grid is filled from it, and RefreshGridData
// resets lastRow_ to -1, so the closing selection counts as a row change. It loads the first
// record, or the placeholder when the list is empty.
void TBadDebtOccurTransactor::InitializeTransactor() {
    DrawGridHead();
    NotifyUIChangeState(bdbfaDisable);
    LoadRecords();
    RefreshGridData();
    if (grid_) GridAfterSelectCell(grid_, grid_->Col(), grid_->Row());
}

void TBadDebtOccurTransactor::DrawGridHead() {
    if (!grid_) return;
    static constexpr const char* kCaptions[10] = {"编号",     "单据编号", "单据日期", "币别",     "坏账金额",
                                                  "汇率",     "本位币金额", "坏账日期", "坏账原因", "是否已审核"};
    DrawProcessGridHead(*grid_, kCaptions);
    LoadBadDebtGridLayout(*grid_, "YS_BadDebtOccur");
}

// The stored layout must go first, since DrawGridHead applies whatever is still stored under the
// key.
void TBadDebtOccurTransactor::RestoreGridLayout() {
    DropBadDebtGridLayout("YS_BadDebtOccur");
    DrawGridHead();
    RefreshGridData();
}

void TBadDebtOccurTransactor::LoadRecords() {
    auto request = NewRequest();
    auto& job = request.Add<rj::TYSBadDebtOccurJob>(rj::jm_BadDebtOccur_Load);
    request.Execute();
    // Cleared after the request has run, so a request that raises leaves the previous list in
    // place. An answer without a record set leaves the list empty.
    list_->Clear();
    platform::IQELRecordSet rs = job.RecordSet();
    if (!rs) return;
    // The field mapping is built once for the record set and reused for each row. Each new row is
    // created inside the list, which owns it.
    auto cache = label_->BuildFieldsInfoCache(*rs);
    for (rs->First(); !rs->Eof(); rs->Next()) cache.LoadCacheItem(*rs, label_->CreateEmptyCacheItem(*list_));
}

// Rows 0 and 1 are the head, so list index i sits in grid row i + 2. Four records give 6 grid
// rows, with data in rows 2 to 5. An empty list still gets one blank data row, numbered 1.
void TBadDebtOccurTransactor::RefreshGridData() {
    if (!grid_) return;
    grid_->OnClick = nullptr;
    const int count = list_->Count();
    grid_->SetRowCount(count == 0 ? 3 : count + 2);
    for (int r = 2; r < grid_->RowCount(); ++r)
        for (int c = 2; c < kOccurGridCols; ++c) grid_->PutCell(c, r, "");
    if (count == 0) grid_->PutCell(1, 2, "1");
    int current = 2;
    for (int i = 0; i < count; ++i) {
        const TK8CacheItem& rec = list_->ItemAs<TK8CacheItem>(i);
        const int r = i + 2;
        FillProcessGridRow(*grid_, r, i + 1, rec, bpcol::TotalSum, bpcol::BWBTotalSum);
        // While refreshState_ is not bdbfaDisable, the focus follows the record held in the edit
        // copy: at index 3 it puts the focus on row 5. Otherwise, or without a match, the focus
        // goes to row 2.
        if (refreshState_ != bdbfaDisable && Int(rec, bpcol::RwID) == Int(*edit_, bpcol::RwID)) current = r;
    }
    {
        // Moving the focus from code must not run the selection handler, so it is set aside and
        // put back. The explicit null is needed because a moved-from std::function is not
        // guaranteed to be empty.
        auto handler = std::move(grid_->OnSelectCell);
        grid_->OnSelectCell = nullptr;
        grid_->FocusCell(2, current);
        grid_->OnSelectCell = std::move(handler);
    }
    grid_->OnClick = [this](platform::TComponent&) { GridAfterSelectCell(grid_, grid_->Col(), grid_->Row()); };
    // The rows may now hold other records, so the last selection is forgotten. Without this, a
    // click on the same row number would be taken for no change and the edit copy would stay
    // stale.
    lastRow_ = -1;
}

// Refuses the two head rows and columns 0 and 1. For other cells canSelect keeps the value it came
// with.
void TBadDebtOccurTransactor::GridBeforeSelectCell(int col, int row, bool& canSelect) {
    if (row < 2 || col <= 1) canSelect = false;
}

// Loads the selected record into the edit copy. A repeated click on the same row does nothing, so
// typed values survive it; callers pass a null sender to force a reload of an unchanged row. A row
// without a record shows the placeholder and leaves lastRow_ alone.
void TBadDebtOccurTransactor::GridAfterSelectCell(platform::TK8GridView* sender, int, int row) {
    const int index = row - 2;
    const bool holds = index >= 0 && index < list_->Count();
    if ((row != lastRow_ || !sender) && holds) {
        edit_->AssignSelfAndSub(list_->ItemAs<TK8CacheItem>(index));
        RefreshCtrls();
        NotifyUIChangeState(bdbfaDisable);
        lastRow_ = row;
    } else if (row != lastRow_ && !holds) {
        edit_->AssignSelfAndSub(*placeholder_);
        RefreshCtrls();
    }
}

// The edit copy lags behind the controls until this runs, so methods that check or send typed
// values call it first.
void TBadDebtOccurTransactor::PushControls() {
    if (OnPushControls) OnPushControls(*edit_);
}

void TBadDebtOccurTransactor::RefreshCtrls() {
    if (OnRefreshControls) OnRefreshControls(*edit_);
    // Cleared after the callback, because filling the controls can itself set the flag.
    // DoCancelCurrChange asks for confirmation when it is set.
    VisitorModified = false;
}

void TBadDebtOccurTransactor::NotifyUIChangeState(TBadDebtBMToFrameAction state) {
    NotifyBadDebtFrameState(*this, *atom_, state);
}

// DoCancelCurrChange relies on the screen's own answer. refreshState_ is not a substitute: it
// steers the focus in RefreshGridData.
uint8_t TBadDebtOccurTransactor::QueryUIState() { return QueryBadDebtFrameState(*this, *atom_); }

// ---- dates

bool TBadDebtOccurTransactor::GetYearBool() const { return BadDebtLoginNotBeforeModule(); }

platform::TDateTime TBadDebtOccurTransactor::DefaultBDDate() const { return BadDebtDefaultDate(); }

platform::TDateTime TBadDebtOccurTransactor::VoucherDate() const { return BadDebtVoucherDateOf(); }

// ---- adding and choosing the bill

void TBadDebtOccurTransactor::DoAddNewBadDebt() {
    // The new row joins the list at once with row id -1, which marks it as unsaved. Saving finds
    // it by that id and overwrites it, cancelling finds it the same way and deletes it. The grid
    // is not refilled here, so the row appears there after the save.
    TK8CacheItem& rec = label_->CreateEmptyCacheItem(*list_);
    rec.FieldByColumnID(bpcol::RwID).SetAsInteger(-1);
    rec.FieldByColumnID(bpcol::BDDate).SetAsDateTime(DefaultBDDate());
    platform::TK8UIContext& ctx = RcvModuleContext();
    // The home currency is the default. If the lookup finds nothing, the currency fields stay
    // empty and DoChooseYSBill will ask for a currency.
    if (TK8CacheItem* home = ctx.LookUpBaseData(platform::tbl_HB, 1, platform::Variant(ctx.GetCurrBWBID()))) {
        rec.FieldByColumnID(bpcol::HBID).SetAsInteger(Int(*home, 1));
        rec.FieldByColumnID(bpcol::HBCode).SetAsString(Text(*home, 6));
        rec.FieldByColumnID(bpcol::HBName).SetAsString(Text(*home, 8));
    }
    edit_->AssignSelfAndSub(rec);
    RefreshCtrls();
    NotifyUIChangeState(bdbfaAddNew);
    refreshState_ = bdbfaAddNew;
    // Must follow RefreshCtrls. Dropping an earlier bill goes through ProcessYSBillData, which
    // first pushes the controls into the edit copy; controls still showing the previous record
    // would overwrite the new one.
    SetHasSelectBill(false);
}

void TBadDebtOccurTransactor::DoChooseYSBill() {
    // The customer and currency checked below, and later used by FetchDataCollection to query the
    // bills, are read from the edit copy, so it has to be current.
    PushControls();
    platform::TK8UIContext& ctx = RcvModuleContext();
    if (!ctx.LookUpBaseData(platform::tbl_Customer, 1, platform::Variant(Int(*edit_, bpcol::KHID))))
        platform::RaiseMsgToUI("请先选择一个客户!");
    if (!ctx.LookUpBaseData(platform::tbl_HB, 1, platform::Variant(Int(*edit_, bpcol::HBID))))
        platform::RaiseMsgToUI("请先选择一个币种!");
    // While it is open, the picker calls back for its columns and rows, and its answer fills the
    // bill and the edit copy through the filter handler. What remains here is to record that a
    // bill is chosen.
    if (platform::GetFrameMgr().ShowModalFrame(this, TFrmBillSelection::K8ClassID) == platform::mrOk)
        hasBill_ = true;
}

// The five entries fill picker columns 2 to 6. The balances offered are the available ones,
// matching the limit DoSaveCurrChange checks.
TBadDebtGridHeadArr TBadDebtOccurTransactor::GetGridHeadArr() {
    return {{"单据编号", yscol::BillCode},
            {"单据日期", yscol::BillDate},
            {"余额", yscol::AvailBalance},
            {"汇率", yscol::ExchangeRate},
            {"本位币余额", yscol::BwbAvailBalance}};
}

void TBadDebtOccurTransactor::FetchDataCollection(TQELCollection& collection) {
    auto request = NewRequest();
    auto& job = request.Add<rj::TYSBadDebtOccurJob>(rj::jm_BadDebtOccur_Bills);
    job.Data.KHID = Int(*edit_, bpcol::KHID);
    job.Data.HBID = Int(*edit_, bpcol::HBID);
    request.Execute();
    // Cleared after the request has succeeded, so a failure leaves the picker's rows as they were.
    collection.Clear();
    platform::TK8UIContext& ctx = RcvModuleContext();
    std::vector<std::unique_ptr<TK8CacheItem>> rows;
    // Taking rows from the end keeps the lower indexes valid while the job shrinks. The rows are
    // therefore offered in the reverse of the job's order.
    for (int i = job.Count() - 1; i >= 0; --i)
        if (auto row = AsRow(job.Extract(i))) rows.push_back(std::move(row));
    for (auto& row : rows) {
        // For a known currency the home-currency balance is worked out anew: 100 available at a
        // rate of 7.2 gives 720. Otherwise the row keeps the value it arrived with.
        if (ctx.LookUpBaseData(platform::tbl_HB, 1, platform::Variant(Int(*row, yscol::CurrencyID))))
            SetMoney(*row, yscol::BwbAvailBalance,
                     Money(*row, yscol::AvailBalance) * Float(*row, yscol::ExchangeRate));
        collection.Add(std::unique_ptr<platform::TQELBase>(row.release()));
    }
}

void TBadDebtOccurTransactor::FilterBillSelectionFeedBackAtom(platform::TQELFilterEvent& e,
                                                              TBadDebtBillSelectionFeedBackAtom& atom) {
    // Other dispatch modes are ignored. An unconfirmed or empty answer changes nothing, and the
    // first row suffices because multiple selection is off. That row belongs to the picker, so
    // ProcessYSBillData copies it.
    if (e.Mode != 2) return;
    if (atom.Confirmed && !atom.List.empty()) ProcessYSBillData(*atom.List.front());
}

void TBadDebtOccurTransactor::ProcessYSBillData(const TK8CacheItem& bill) {
    // RefreshCtrls at the end rewrites the controls from the edit copy, so anything typed but not
    // yet pushed, such as the amount, would be lost without this.
    PushControls();
    // The whole bill is kept, not just the copied fields, because saving sends it back with a
    // lowered available balance.
    bill_->AssignSelfAndSub(bill);
    edit_->FieldByColumnID(bpcol::SrcBillID).SetAsInteger(Int(bill, yscol::RwID));
    edit_->FieldByColumnID(bpcol::BillCode).SetAsString(Text(bill, yscol::BillCode));
    edit_->FieldByColumnID(bpcol::BillDate).SetAsDateTime(
        const_cast<TK8CacheItem&>(bill).FieldByColumnID(yscol::BillDate).AsDateTime());
    edit_->FieldByColumnID(bpcol::ExchangeRate).SetAsFloat(Float(bill, yscol::ExchangeRate));
    edit_->FieldByColumnID(bpcol::KMID).SetAsInteger(Int(bill, yscol::DebitKMID));
    edit_->FieldByColumnID(bpcol::BMID).SetAsInteger(Int(bill, yscol::DeptID));
    edit_->FieldByColumnID(bpcol::ZYID).SetAsInteger(Int(bill, yscol::ManID));
    if (OnBillBalance) OnBillBalance(Money(bill, yscol::AvailBalance));
    RefreshCtrls();
}

// Acts on the change from chosen to not chosen: running an empty bill through ProcessYSBillData
// blanks the bill fields and the shown balance. Passing true sets the flag and loads no bill.
void TBadDebtOccurTransactor::SetHasSelectBill(bool value) {
    if (hasBill_ != value && !value) {
        auto empty = billLabel_->CreateEmptyCacheItem();
        ProcessYSBillData(*empty);
    }
    hasBill_ = value;
}

// ---- saving, modifying, cancelling, deleting

int TBadDebtOccurTransactor::IndexByRwID(int32_t rowID) const {
    for (int i = 0; i < list_->Count(); ++i)
        if (Int(list_->ItemAs<TK8CacheItem>(i), bpcol::RwID) == rowID) return i;
    // This -1 means not found and has nothing to do with row id -1, which belongs to an unsaved
    // record.
    return -1;
}

// The id is passed separately because the record may already carry a new one. A new record stored
// as 57 still sits in the list under -1, so the search must use -1. An id that is not found
// appends a row.
void TBadDebtOccurTransactor::ReplaceRecord(int32_t rowID, const TK8CacheItem& record) {
    const int index = IndexByRwID(rowID);
    if (index >= 0)
        list_->ItemAs<TK8CacheItem>(index).AssignSelfAndSub(record);
    else
        label_->CreateEmptyCacheItem(*list_).AssignSelfAndSub(record);
}

void TBadDebtOccurTransactor::DoSaveCurrChange() {
    PushControls();
    if (!hasBill_) platform::RaiseMsgToUI("请先选择一张应收款单!");
    const Currency total = Money(*edit_, bpcol::TotalSum);
    // Negative amounts are refused along with zero. An amount equal to the available balance
    // passes the next check, so a bill can be written off in full.
    if (total <= Currency()) platform::RaiseMsgToUI("坏账金额不能为零!");
    if (total > Money(*bill_, yscol::AvailBalance)) platform::RaiseMsgToUI("坏账金额不能大于应收款单的余额!");

    platform::TK8UIContext& ctx = RcvModuleContext();
    // A failed save leaves the record and the bill as they were: a second
    // attempt must not lower the bill's available balance twice.
    const auto recordBefore = CopyOf(*label_, *edit_);
    const auto billBefore = CopyOf(*billLabel_, *bill_);
    edit_->FieldByColumnID(bpcol::RecordType).SetAsInteger(bddrtOccur);
    edit_->FieldByColumnID(bpcol::IsAudit).SetAsInteger(0);
    edit_->FieldByColumnID(bpcol::AccPeriod).SetAsInteger(ctx.GetCurrPeriod());
    edit_->FieldByColumnID(bpcol::AccYear).SetAsInteger(ctx.GetCurrYear());
    edit_->FieldByColumnID(bpcol::ModuleYear).SetAsInteger(ctx.GetModuleYear());
    // Both sums restart at the full amount on each save, so they follow a modified amount as well.
    SetMoney(*edit_, bpcol::RemainSum, total);
    SetMoney(*edit_, bpcol::AvailSum, total);
    // Reserves the amount on the bill: 1000 available less a write-off of 300 leaves 700. The
    // bill's balance itself changes at the audit.
    SetMoney(*bill_, yscol::AvailBalance, Money(*bill_, yscol::AvailBalance) - total);

    // Read before the request, since the stored record copied back below can bring a different id.
    const int32_t rowID = Int(*edit_, bpcol::RwID);
    auto request = NewRequest();
    auto& save = request.Add<rj::TYSBadDebtOccurJob>(rj::jm_BadDebtOccur_Save);
    // The job receives a copy, so the edit copy stays with the model. Record and bill travel in
    // one request.
    save.Add(CopyOf(*label_, *edit_));
    auto& saveBill = request.Add<rj::TYSBadDebtOccurJob>(rj::jm_BadDebtOccur_SaveBill);
    saveBill.Add(CopyOf(*billLabel_, *bill_));
    try {
        request.Execute();
    } catch (...) {
        edit_->AssignSelfAndSub(*recordBefore);
        bill_->AssignSelfAndSub(*billBefore);
        throw;
    }
    // The jobs hand back the stored rows, and with them the id of a new record. If none comes
    // back, the values just sent stay in the edit copy.
    if (auto stored = save.Count() > 0 ? AsRow(save.Extract(0)) : nullptr) edit_->AssignSelfAndSub(*stored);
    if (auto stored = saveBill.Count() > 0 ? AsRow(saveBill.Extract(0)) : nullptr) bill_->AssignSelfAndSub(*stored);
    ReplaceRecord(rowID, *edit_);
    // Any state but bdbfaDisable makes RefreshGridData focus the saved record. The null sender
    // then reloads it, and the state is reset below so that later refreshes start at the first
    // row.
    refreshState_ = bdbfaModify;
    RefreshGridData();
    if (grid_) GridAfterSelectCell(nullptr, grid_->Col(), grid_->Row());
    NotifyUIChangeState(bdbfaDisable);
    refreshState_ = bdbfaDisable;
}

// Uses the same job method as the picker's query, but asks by bill id. The current bill is
// replaced once a row has been found; when it raises, the old one is kept.
void TBadDebtOccurTransactor::GetSpecialYSBill(int32_t billID) {
    auto request = NewRequest();
    auto& job = request.Add<rj::TYSBadDebtOccurJob>(rj::jm_BadDebtOccur_Bills);
    job.Data.BillID = billID;
    request.Execute();
    if (job.Count() == 0) platform::RaiseMsgToUI("未找到对应单据!");
    auto row = AsRow(job.Extract(0));
    if (!row) platform::RaiseMsgToUI("未找到对应单据!");
    bill_->AssignSelfAndSub(*row);
}

void TBadDebtOccurTransactor::DoModifyBadDebt() {
    if (!grid_) return;
    const int index = grid_->Row() - 2;
    if (index < 0 || index >= list_->Count()) return;
    // Starts from the list's record, not from what the controls hold.
    edit_->AssignSelfAndSub(list_->ItemAs<TK8CacheItem>(index));
    GetSpecialYSBill(Int(*edit_, bpcol::SrcBillID));
    // The save takes the record's amount off again.
    SetMoney(*bill_, yscol::AvailBalance, Money(*bill_, yscol::AvailBalance) + Money(*edit_, bpcol::TotalSum));
    // The balance shown includes the record's own amount. With 700 available and a record of 300
    // it shows 1000; changing the record to 400 then passes the check, and the save leaves 600.
    if (OnBillBalance) OnBillBalance(Money(*bill_, yscol::AvailBalance));
    RefreshCtrls();
    NotifyUIChangeState(bdbfaModify);
    refreshState_ = bdbfaModify;
    hasBill_ = true;
}

void TBadDebtOccurTransactor::DoCancelCurrChange() {
    const uint8_t state = QueryUIState();
    if (state == bdbfaAddNew) {
        if (VisitorModified && platform::K8MessageBox("您确定要取消当前新增的数据吗?", kHint, platform::mtConfirmation,
                                                      platform::mbYesNo, platform::mrYes) != platform::mrYes)
            return;
        // The edit copy still carries -1, so this removes the row DoAddNewBadDebt put in the list.
        const int index = IndexByRwID(Int(*edit_, bpcol::RwID));
        if (index >= 0) list_->Delete(index);
        if (grid_) GridAfterSelectCell(nullptr, grid_->Col(), grid_->Row());
    } else if (state == bdbfaModify) {
        if (VisitorModified && platform::K8MessageBox("您确定要取消已修改的数据吗?", kHint, platform::mtConfirmation,
                                                      platform::mbYesNo, platform::mrYes) != platform::mrYes)
            return;
        // Changes live in the edit copy and not in the list, so reloading the selected row undoes
        // them.
        if (grid_) GridAfterSelectCell(nullptr, grid_->Col(), grid_->Row());
    }
    NotifyUIChangeState(bdbfaDisable);
    refreshState_ = bdbfaDisable;
}

void TBadDebtOccurTransactor::DoDelBadDebt() {
    if (platform::K8MessageBox("你确定要删除这笔坏账(未审核)记录吗?", kHint, platform::mtConfirmation, platform::mbYesNo,
                               platform::mrYes) != platform::mrYes)
        return;
    auto request = NewRequest();
    auto& job = request.Add<rj::TYSBadDebtOccurJob>(rj::jm_BadDebtOccur_Delete);
    job.Add(CopyOf(*label_, *edit_));
    request.Execute();
    // The local row goes after the service has accepted the deletion; a request that raises leaves
    // list and grid unchanged.
    const int index = IndexByRwID(Int(*edit_, bpcol::RwID));
    if (index >= 0) list_->Delete(index);
    RefreshGridData();
    // RefreshGridData has reset lastRow_, so this loads the first remaining record, or the
    // placeholder if the list is now empty.
    if (grid_) GridAfterSelectCell(nullptr, 2, 2);
    NotifyUIChangeState(bdbfaDisable);
}

// ---- auditing

void TBadDebtOccurTransactor::DoAuditBadDebt() {
    // Everything that can be missing (provision setting, voucher word, source bill) is looked up
    // first and raises before anything is written. The setting, bill, record, ledger posting,
    // middle voucher and course row then go out in one request.
    platform::TK8UIContext& ctx = RcvModuleContext();
    std::unique_ptr<TK8CacheItem> setting;
    {
        auto request = NewRequest();
        auto& job = request.Add<rj::TYSBadDebtOccurJob>(rj::jm_BadDebtOccur_Settings);
        // The record's account was copied from the bill's debit account, so it selects the
        // provision setting kept for that receivables account.
        job.Data.KMID = Int(*edit_, bpcol::KMID);
        request.Execute();
        if (job.Count() > 0) setting = AsRow(job.Extract(0));
        if (!setting) platform::RaiseMsgToUI("未找到对应的计提科目，请在坏账设置中增加!");
    }
    const Currency total = Money(*edit_, bpcol::TotalSum);
    const Currency bwbTotal = Money(*edit_, bpcol::BWBTotalSum);
    SetMoney(*setting, bdcol::Losses, Money(*setting, bdcol::Losses) + total);
    // Read now because the setting is moved into the request below.
    const int32_t provisionAccount = Int(*setting, bdcol::ZBKM);
    const int32_t voucherWord = FetchSystemInfo(ctx).Data.BadDebtPzGroup;
    if (voucherWord < 1) platform::RaiseMsgToUI("坏账凭证字未设置，请先在系统选项中指定!");
    GetSpecialYSBill(Int(*edit_, bpcol::SrcBillID));

    // The changes are made on copies, so a failed request does not leave the model showing an
    // audited record or a reduced balance.
    auto billCopy = CopyOf(*billLabel_, *bill_);
    const Currency balance = Money(*billCopy, yscol::Balance) - total;
    SetMoney(*billCopy, yscol::Balance, balance);
    SetMoney(*billCopy, yscol::SettledMoney, Money(*billCopy, yscol::SettledMoney) + total);
    // State 2 means nothing is left and 1 a remainder: a balance of 1000 less 300 leaves 700 and
    // state 1, less 1000 leaves 0 and state 2. The available balance is not touched, as the save
    // has already lowered it.
    billCopy->FieldByColumnID(yscol::CAVState).SetAsInteger(balance == Currency() ? 2 : 1);
    auto recordCopy = CopyOf(*label_, *edit_);
    recordCopy->FieldByColumnID(bpcol::IsAudit).SetAsInteger(1);
    SetMoney(*recordCopy, bpcol::RemainSum, total);
    recordCopy->FieldByColumnID(bpcol::Completed).SetAsInteger(0);

    auto request = NewRequest();
    request.Add<rj::TYSBadDebtOccurJob>(rj::jm_BadDebtOccur_SaveSetting).Add(std::move(setting));
    auto& billJob = request.Add<rj::TYSBadDebtOccurJob>(rj::jm_BadDebtOccur_SaveBill);
    // The reference stays valid after the move because the job takes over the same object. It is
    // read again once the request has run, so the request must still be alive then.
    TK8CacheItem& sentBill = *billCopy;
    billJob.Add(std::move(billCopy));
    auto& recordJob = request.Add<rj::TYSBadDebtOccurJob>(rj::jm_BadDebtOccur_Save);
    TK8CacheItem& sentRecord = *recordCopy;
    recordJob.Add(std::move(recordCopy));

    auto& post = request.Add<rj::TKeepAccountsJob>(rj::jm_KeepAccountsJob_Post);
    post.Data.Flag = false;
    auto& k = post.Add<rj::TKeepAccounts>();
    // Account and customer come from the record; department, person and currency come from the
    // bill just read again.
    k.Data.KMID = Int(*edit_, bpcol::KMID);
    k.Data.KHID = Int(*edit_, bpcol::KHID);
    k.Data.DeptID = Int(*bill_, yscol::DeptID);
    k.Data.ManID = Int(*bill_, yscol::ManID);
    k.Data.CurrencyID = Int(*bill_, yscol::CurrencyID);
    k.Data.Money = total.ToDouble();
    k.Data.BWBMoney = bwbTotal.ToDouble();
    k.Data.Flag1 = 1;
    k.Data.Flag2 = 0;
    k.Data.Flag3 = 1;

    // Debits the provision account and credits the receivables account, in the record's currency
    // and in home currency. This job is addressed to the finance service, unlike the others in the
    // request.
    AddBadDebtMiddlePz(request.AddFor<platform::TMiddlePzJob>(platform::mpmCreate, kFinanceService), "发生坏账损失",
                       provisionAccount, Int(*edit_, bpcol::KMID), Int(*edit_, bpcol::HBID), total, bwbTotal,
                       voucherWord);
    // The write-off record is the principal side and the receivables bill the subordinate one.
    AddBadDebtCourse(request.Add<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save), Int(*edit_, bpcol::RwID),
                     kBillTypeBadDebt, Int(*bill_, yscol::RwID), kBillTypeReceivables, total, bwbTotal);

    request.Execute();
    // The model takes over the audited state after the request has succeeded.
    edit_->AssignSelfAndSub(sentRecord);
    ReplaceRecord(Int(sentRecord, bpcol::RwID), sentRecord);
    bill_->AssignSelfAndSub(sentBill);
    refreshState_ = bdbfaModify;
    try {
        RefreshGridData();
        if (grid_) GridAfterSelectCell(nullptr, grid_->Col(), grid_->Row());
    } catch (...) {
        // A leftover bdbfaModify would make later refreshes focus this record instead of the first
        // row, so it is reset on failure too.
        refreshState_ = bdbfaDisable;
        throw;
    }
    refreshState_ = bdbfaDisable;
}

K8_REGISTER_MODELS(TBadDebtOccurTransactor);

}  // namespace receivables_client
