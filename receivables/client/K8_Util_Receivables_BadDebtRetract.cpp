// The bad-debt recovery model (K8_Util_Receivables_BadDebt.h).
#include "K8_Frame_Receivables_BadDebt_BillSelection.h"
#include "K8_Util_BadDebetCommon.h"
#include "K8_Util_Receivables_BadDebt.h"
#include "K8_Util_Receivables_BadDebtRows.h"
#include "K8_Util_Receivables_Interface.h"
#include "K8_Util_Receivables_Organize.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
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

// Both codes are used by DoAuditRetract alone, which passes them to AddBadDebtCourse to mark which
// side of the course is the recovery and which the receipt.
constexpr int32_t kBillTypeRecovery = 45, kBillTypeReceipt = 39;

// The const_cast lets read-only code walk a const container, but the reference returned is
// writable. A caller holding a const container must not write through it.
TK8CacheItem& SubRow(const TK8CacheItem& container, int i) {
    return const_cast<TK8CacheItem&>(container).ItemAs<TK8CacheItem>(i);
}

// In place, by group: every later row with a smaller group comes forward.
void SortByGroup(TK8CacheItem& container) {
    // The order matters because current_ and chosen_ are later paired by index: sub-row i of one
    // must belong to the same GroupID as sub-row i of the other.
    const int n = container.Count();
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (Int(SubRow(container, j), bpcol::GroupID) < Int(SubRow(container, i), bpcol::GroupID)) {
                // The two moves together exchange rows i and j. The first puts row j at i and
                // pushes the old row i to i + 1; the second takes it from there to j. Groups 7, 5,
                // 3 go to 5, 7, 3, then 3, 7, 5, and the pass for i = 1 ends with 3, 5, 7.
                container.Move(j, i);
                container.Move(i + 1, j);
            }
}

// The detail grid's recovered amount in row; nullopt when it is no number.
std::optional<Currency> GridAmount(const platform::TK8GridView& grid, int row) {
    // A cell that cannot be parsed must not stop the callers: CalcTotalSum leaves it out of the
    // total, and DoSaveCurrChange falls back on the amount held in the row.
    try {
        return platform::StrToCurr(grid.Cells(4, row));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

TBadDebtRetractTransactor::TBadDebtRetractTransactor() = default;

// A null owner is refused too, since the cast of a null pointer gives null.
TBadDebtRetractTransactor::TBadDebtRetractTransactor(platform::TComponent* owner) {
    if (!dynamic_cast<platform::TK8ClientBaseFrame*>(owner)) RaiseNotSupport("NotMatchTransctorOwner");
}

// The grids are not owned here, yet OnClick captures this and the item grid holds this as its data
// event. Both links are cut so that no grid calls a destroyed model, which means the grids must
// still be alive at this point.
TBadDebtRetractTransactor::~TBadDebtRetractTransactor() {
    if (mainGrid_) {
        mainGrid_->OnSelectCell = nullptr;
        mainGrid_->OnClick = nullptr;
    }
    if (itemGrid_) itemGrid_->SetDataEvent(nullptr);
}

void TBadDebtRetractTransactor::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8BusinessModel::DefineObjFilter(definer);
    // Registers the handler through which the picker's feedback atom comes back while
    // ShowModalFrame is running.
    definer.Define(this, &TBadDebtRetractTransactor::FilterBillSelectionFeedBackAtom);
}

// The labels come first because the records are created from them. placeholder_ stays an empty
// record that is copied into current_ whenever no row is selected.
void TBadDebtRetractTransactor::InitModel() {
    platform::TK8UIContext& ctx = RcvModuleContext();
    label_ = ctx.TableLabelOfID(rj::tbl_YS_BadDebtProcess, true);
    receiptLabel_ = ctx.TableLabelOfID(rj::tbl_YS_GatheringBill1, true);
    placeholder_ = label_->CreateEmptyCacheItem();
    current_ = CopyOf(*label_, *placeholder_);
    chosen_ = label_->CreateEmptyCacheItem();
    receipt_ = receiptLabel_->CreateEmptyCacheItem();
    list_ = std::make_unique<TQELCollection>();
    atom_ = std::make_unique<TBadDebtBMToFrameAtom>();
    currencyRow_ = nullptr;
    lastRow_ = -1;
    refreshState_ = bdbfaDisable;
    hasBill_ = hasDebt_ = false;
}

// The layout is saved while the grid is still attached. The handlers go before list_ is released,
// because a click would run MainGridAfterSelectCell, which dereferences list_.
void TBadDebtRetractTransactor::FinalModel() {
    if (mainGrid_) {
        SaveBadDebtGridLayout(*mainGrid_, "YS_BadDebtRetract");
        mainGrid_->OnSelectCell = nullptr;
        mainGrid_->OnClick = nullptr;
    }
    if (itemGrid_) itemGrid_->SetDataEvent(nullptr);
    atom_.reset();
    list_.reset();
}

// A null or already attached grid is ignored, so calling this again with the same grid is
// harmless.
void TBadDebtRetractTransactor::SetMainGrid(platform::TK8GridView* grid) {
    if (!grid || grid == mainGrid_) return;
    mainGrid_ = grid;
    // Rows 0 and 1 hold the head and columns 0 and 1 cannot take the selection. Throughout this
    // model, grid row = list index + 2, so list entry 0 is on row 2.
    mainGrid_->OnSelectCell = [](platform::TK8GridView&, int col, int row, bool& can) {
        if (row < 2 || col <= 1) can = false;
    };
    mainGrid_->OnClick = [this](platform::TComponent&) {
        MainGridAfterSelectCell(mainGrid_, mainGrid_->Col(), mainGrid_->Row());
    };
}

void TBadDebtRetractTransactor::SetItemGrid(platform::TK8GridView* grid) {
    if (!grid || grid == itemGrid_) return;
    itemGrid_ = grid;
    // From here on edits in the item grid are passed to BeforeDataChange.
    itemGrid_->SetDataEvent(this);
}

// The heads are drawn before the records fill the grid. The last call passes a null sender, which
// makes MainGridAfterSelectCell load the focused row even if its number equals lastRow_.
void TBadDebtRetractTransactor::InitializeTransactor() {
    DrawGridHeads();
    NotifyUIChangeState(bdbfaDisable);
    LoadRecords();
    RefreshMainGrid();
    if (mainGrid_) MainGridAfterSelectCell(nullptr, mainGrid_->Col(), mainGrid_->Row());
}

void TBadDebtRetractTransactor::DrawGridHeads() {
    if (mainGrid_) {
        static constexpr const char* kCaptions[10] = {"编号",     "单据编号", "单据日期", "币别",     "收回金额",
                                                      "汇率",     "本位币金额", "收回日期", "收回原因", "是否已审核"};
        DrawProcessGridHead(*mainGrid_, kCaptions);
        // The stored layout is applied after the default head, so it has the last word on the
        // columns.
        LoadBadDebtGridLayout(*mainGrid_, "YS_BadDebtRetract");
    }
    if (itemGrid_) {
        static constexpr const char* kItemCaptions[5] = {"编号", "坏账日期", "应收单号", "余额", "收回金额"};
        static constexpr int kItemWidths[5] = {30, 65, 60, 70, 70};
        itemGrid_->SetColCount(5);
        itemGrid_->SetRowCount(2);
        itemGrid_->SetFixedRows(1);
        itemGrid_->SetFixedCols(1);
        itemGrid_->ReadOnly = false;
        itemGrid_->Options |= platform::goEditing;
        for (int c = 0; c < 5; ++c) {
            itemGrid_->PutCell(c, 0, kItemCaptions[c]);
            itemGrid_->Columns(c).Width = kItemWidths[c];
            // Column 4, the recovered amount, is the one editable column; BeforeDataChange checks
            // that same column.
            itemGrid_->Columns(c).ReadOnly = c < 4;
        }
    }
}

void TBadDebtRetractTransactor::RestoreGridLayout() {
    // The stored layout has to go before DrawGridHeads, which would otherwise load it again.
    // Redrawing the heads is followed by refilling both grids.
    DropBadDebtGridLayout("YS_BadDebtRetract");
    DrawGridHeads();
    RefreshMainGrid();
    FillBadDebtGrid();
}

void TBadDebtRetractTransactor::LoadRecords() {
    auto request = NewRequest();
    auto& job = request.Add<rj::TYSBadDebtRetractJob>(rj::jm_BadDebtRetract_Load);
    request.Execute();
    // The old list is dropped once the request has succeeded, so an exception from Execute leaves
    // it intact. A missing record set then leaves the list empty.
    list_->Clear();
    platform::IQELRecordSet rs = job.RecordSet();
    if (!rs) return;
    // The field mapping is built once for the record set and reused for each record, which is
    // created directly inside list_.
    auto cache = label_->BuildFieldsInfoCache(*rs);
    for (rs->First(); !rs->Eof(); rs->Next()) cache.LoadCacheItem(*rs, label_->CreateEmptyCacheItem(*list_));
}

// Refills the grid from list_ and chooses the row to focus, without loading anything. Callers
// follow it with MainGridAfterSelectCell when the record behind that row is needed.
void TBadDebtRetractTransactor::RefreshMainGrid() {
    if (!mainGrid_) return;
    // The click handler is taken off while cells are rewritten and the focus moves, and is set
    // again below.
    mainGrid_->OnClick = nullptr;
    const int count = list_->Count();
    // One blank data row is kept for an empty list: 0 records give 3 grid rows, 4 records give 6.
    mainGrid_->SetRowCount(count == 0 ? 3 : count + 2);
    for (int r = 2; r < mainGrid_->RowCount(); ++r)
        for (int c = 2; c < mainGrid_->ColCount(); ++c) mainGrid_->PutCell(c, r, "");
    if (count == 0) mainGrid_->PutCell(1, 2, "1");
    // After a load or a save the recovery rows are sub-rows of current_, so the first of them
    // identifies the recovery; without sub-rows the record's own RwID is used.
    const int32_t currentID =
        current_->Count() > 0 ? Int(SubRow(*current_, 0), bpcol::RwID) : Int(*current_, bpcol::RwID);
    // Row 2 is focused unless an add or modify has set refreshState_; then the row whose RwID
    // matches the current recovery is focused, so it stays selected after a save.
    int row = 2;
    for (int i = 0; i < count; ++i) {
        const TK8CacheItem& rec = list_->ItemAs<TK8CacheItem>(i);
        FillProcessGridRow(*mainGrid_, i + 2, i + 1, rec, bpcol::RemainSum, bpcol::BwbRemainSum);
        if (refreshState_ != bdbfaDisable && Int(rec, bpcol::RwID) == currentID) row = i + 2;
    }
    // The select handler is moved aside so that focusing from code does not run it, then put back
    // unchanged.
    auto handler = std::move(mainGrid_->OnSelectCell);
    mainGrid_->OnSelectCell = nullptr;
    mainGrid_->FocusCell(2, row);
    mainGrid_->OnSelectCell = std::move(handler);
    mainGrid_->OnClick = [this](platform::TComponent&) {
        MainGridAfterSelectCell(mainGrid_, mainGrid_->Col(), mainGrid_->Row());
    };
    // No grid row has the number -1, so the next selection counts as a change of row.
    lastRow_ = -1;
}

// Loads the record behind a grid row, with its receipt and write-offs. It acts when the row
// differs from lastRow_ or when the sender is null, which callers in this class use to force a
// look at the focused row.
void TBadDebtRetractTransactor::MainGridAfterSelectCell(platform::TK8GridView* sender, int, int row) {
    const int index = row - 2;
    // With 3 records, rows 2 to 4 hold one; row 5 gives index 3 and does not. The blank row of an
    // empty list fails the test as well.
    const bool holds = index >= 0 && index < list_->Count();
    if ((row != lastRow_ || !sender) && holds) {
        const TK8CacheItem& rec = list_->ItemAs<TK8CacheItem>(index);
        // Rows of one receipt share the same loaded receipt and write-offs, so moving between them
        // reloads nothing. Code that needs a reload must change SrcBillID in current_ first, as
        // DoCancelCurrChange does.
        if (Int(rec, bpcol::SrcBillID) == Int(*current_, bpcol::SrcBillID)) return;
        current_->Clear();
        current_->AssignSelfAndSub(rec);
        // The receipt must be read before the write-offs: GetSpecialBadDebt takes the receipt's
        // RwID from receipt_ to find the groups.
        GetSpecialSKBill(Int(rec, bpcol::SrcBillID));
        GetSpecialBadDebt();
        RefreshCtrls();
        NotifyUIChangeState(bdbfaDisable);
        lastRow_ = row;
    } else if (row != lastRow_ && !holds) {
        // No record stands behind this row, so the controls are emptied by way of the placeholder.
        current_->AssignSelfAndSub(*placeholder_);
        RefreshCtrls();
    }
}

// Shows write-off i from chosen_ beside recovery row i from current_, which relies on both being
// sorted by GroupID. The amounts in column 4 are then the ones CalcTotalSum and DoSaveCurrChange
// read.
void TBadDebtRetractTransactor::FillBadDebtGrid() {
    if (!itemGrid_) return;
    // While this flag is set BeforeDataChange returns at once, so cells written here are not
    // checked as if a user had typed them.
    filling_ = true;
    const int count = chosen_->Count();
    itemGrid_->SetRowCount(count == 0 ? 2 : count + 1);
    for (int r = 1; r < itemGrid_->RowCount(); ++r)
        for (int c = 0; c < 5; ++c) itemGrid_->PutCell(c, r, "");
    for (int i = 0; i < count; ++i) {
        const TK8CacheItem& w = SubRow(*chosen_, i);
        itemGrid_->PutCell(0, i + 1, std::to_string(i + 1));
        itemGrid_->PutCell(1, i + 1, DateText(w, bpcol::BDDate));
        itemGrid_->PutCell(2, i + 1, Text(w, bpcol::BillCode));
        itemGrid_->PutCell(3, i + 1, GetFormatedMoneyStr(Money(w, bpcol::RemainSum)));
        // The amount is written without GetFormatedMoneyStr because GridAmount has to parse this
        // cell back into a number.
        if (i < current_->Count()) itemGrid_->PutCell(4, i + 1, Money(SubRow(*current_, i), bpcol::RemainSum).ToString());
    }
    filling_ = false;
}

// Empties the display down to one blank row. chosen_ and current_ keep their contents, so callers
// reset those themselves.
void TBadDebtRetractTransactor::ClearItemGrid() {
    if (!itemGrid_) return;
    itemGrid_->SetRowCount(2);
    for (int c = 1; c < 5; ++c) itemGrid_->PutCell(c, 1, "");
}

// Checks a typed recovery amount. Text that is no number is treated as zero, and zero is refused
// along with negative amounts.
void TBadDebtRetractTransactor::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text,
                                                 bool& accept) {
    if (filling_ || col != 4 || row < 1) return;
    Currency value;
    try {
        value = platform::StrToCurr(text);
    } catch (const std::exception&) {
        value = Currency();
    }
    if (value <= Currency()) platform::RaiseMsgToUI("您录入的坏账金额不能为负数!");
    // The limit is the RemainSum of the write-off on the same row: with 500 left, 500 passes and
    // 500.01 is refused. A row without a write-off has no upper limit here.
    if (row - 1 < chosen_->Count() && value > Money(SubRow(*chosen_, row - 1), bpcol::RemainSum))
        platform::RaiseMsgToUI("您所设置的金额不得大于坏账金额，请重新输入!");
    accept = true;
}

// Adds up the cells of column 4 and not the stored rows, so edits count before they are saved.
// Cells 300, blank and 200 give 500, plus extra. Without a grid the result is extra alone.
Currency TBadDebtRetractTransactor::CalcTotalSum(Currency extra) const {
    Currency total;
    if (itemGrid_)
        for (int r = 1; r < itemGrid_->RowCount(); ++r)
            if (auto v = GridAmount(*itemGrid_, r)) total += *v;
    return total + extra;
}

// Lets the frame write its control values into current_. Methods that read or replace current_
// call this first, so that typed input is not lost.
void TBadDebtRetractTransactor::PushControls() {
    if (OnPushControls) OnPushControls(*current_);
}

void TBadDebtRetractTransactor::RefreshCtrls() {
    if (OnRefreshControls) OnRefreshControls(*current_);
    // Reset after the controls are filled, so that changes made by the refresh itself do not count
    // as user edits. DoCancelCurrChange relies on this flag to decide whether to ask.
    VisitorModified = false;
}

// State changes and state queries both travel through the one atom_, so they are valid between
// InitModel and FinalModel.
void TBadDebtRetractTransactor::NotifyUIChangeState(TBadDebtBMToFrameAction state) {
    NotifyBadDebtFrameState(*this, *atom_, state);
}

uint8_t TBadDebtRetractTransactor::QueryUIState() { return QueryBadDebtFrameState(*this, *atom_); }

bool TBadDebtRetractTransactor::GetYearBool() const { return BadDebtLoginNotBeforeModule(); }

bool TBadDebtRetractTransactor::GetHasAudit() const {
    // The first sub-row can speak for the whole recovery because DoAuditRetract marks all its rows
    // together.
    const TK8CacheItem& r = current_->Count() > 0 ? SubRow(*current_, 0) : *current_;
    return Int(r, bpcol::IsAudit) == 1;
}

// ---- the picker

void TBadDebtRetractTransactor::BeginSelect(TRetractSelectType type) {
    // The type set here steers the picker callbacks below and the handling of its feedback.
    // Callers must reach EndSelect on every path, exceptions included.
    if (type == rstNone) RaiseNotSupport("NoSelectType");
    selectType_ = type;
}

bool TBadDebtRetractTransactor::GetCanMutilSelect() {
    // A recovery has one source receipt but may cover several write-offs; the feedback filter
    // accordingly takes the first entry for receipts and the whole list for write-offs.
    if (selectType_ == rstSKBill) return false;
    if (selectType_ == rstBadDebt) return true;
    RaiseNotSupport("GetCanMutilSelect");
}

uint32_t TBadDebtRetractTransactor::GetDataTableID() {
    if (selectType_ == rstSKBill) return rj::tbl_YS_GatheringBill1;
    if (selectType_ == rstBadDebt) return rj::tbl_YS_BadDebtProcess;
    RaiseNotSupport("GetDataTableID");
}

TBadDebtGridHeadArr TBadDebtRetractTransactor::GetGridHeadArr() {
    if (selectType_ == rstSKBill)
        return {{"单据编号", skcol::BillCode},
                {"单据日期", skcol::BillDate},
                {"余额", skcol::Balance},
                {"汇率", skcol::ExchangeRate},
                {"贷方科目", skcol::CreditKMName}};
    // The balance offered in the picker is AvailSum, which saving a recovery already lowers.
    // RemainSum, shown in the item grid, goes down when the recovery is audited.
    if (selectType_ == rstBadDebt)
        return {{"坏账日期", bpcol::BDDate},
                {"发生总额", bpcol::TotalSum},
                {"坏账原因", bpcol::BDReason},
                {"余额", bpcol::AvailSum}};
    RaiseNotSupport("GetGridHeadArr");
}

void TBadDebtRetractTransactor::FetchDataCollection(TQELCollection& collection) {
    // The type is checked before a request is built, because any value other than rstSKBill would
    // otherwise select the write-off query.
    if (selectType_ != rstSKBill && selectType_ != rstBadDebt) RaiseNotSupport("FetchDataCollection");
    auto request = NewRequest();
    auto& job = request.Add<rj::TYSBadDebtRetractJob>(
        selectType_ == rstSKBill ? rj::jm_BadDebtRetract_Receipts : rj::jm_BadDebtRetract_OpenOccurs);
    // Customer and currency come from current_, so they must be set before the picker opens.
    // Write-offs are also narrowed by KMID, which ProcessSKBillData copied from the receipt's
    // credit account.
    job.Data.KHID = Int(*current_, bpcol::KHID);
    job.Data.HBID = Int(*current_, bpcol::HBID);
    if (selectType_ == rstBadDebt) job.Data.KMID = Int(*current_, bpcol::KMID);
    request.Execute();
    collection.Clear();
    platform::TK8UIContext& ctx = RcvModuleContext();
    // Extracting from the end leaves the positions of the remaining items unchanged.
    for (int i = job.Count() - 1; i >= 0; --i) {
        auto row = AsRow(job.Extract(i));
        if (!row) continue;
        if (selectType_ == rstSKBill &&
            ctx.LookUpBaseData(platform::tbl_HB, 1, platform::Variant(Int(*row, skcol::CurrencyID))))
            SetMoney(*row, skcol::BwbBalance, Money(*row, skcol::Balance) * Float(*row, skcol::ExchangeRate));
        // release passes the ownership of the row from the typed pointer to the collection.
        collection.Add(std::unique_ptr<platform::TQELBase>(row.release()));
    }
}

void TBadDebtRetractTransactor::FilterBillSelectionFeedBackAtom(platform::TQELFilterEvent& e,
                                                                TBadDebtBillSelectionFeedBackAtom& atom) {
    // A cancelled or empty selection changes nothing. The choice below depends on selectType_, so
    // the feedback has to arrive before EndSelect is called.
    if (e.Mode != 2 || !atom.Confirmed || atom.List.empty()) return;
    if (selectType_ == rstSKBill)
        ProcessSKBillData(*atom.List.front());
    else if (selectType_ == rstBadDebt)
        ProcessBadDebtData(atom.List);
}

// ---- receipt and write-offs

void TBadDebtRetractTransactor::ProcessSKBillData(const TK8CacheItem& receipt) {
    // Makes the receipt the source of the current recovery. The controls are pushed first because
    // RefreshCtrls at the end writes current_ back into them, and unsaved input would be
    // overwritten.
    PushControls();
    receipt_->AssignSelfAndSub(receipt);
    TK8CacheItem& c = *current_;
    c.FieldByColumnID(bpcol::SrcBillID).SetAsInteger(Int(receipt, skcol::RwID));
    c.FieldByColumnID(bpcol::BillCode).SetAsString(Text(receipt, skcol::BillCode));
    c.FieldByColumnID(bpcol::BillDate).SetAsDateTime(
        const_cast<TK8CacheItem&>(receipt).FieldByColumnID(skcol::BillDate).AsDateTime());
    c.FieldByColumnID(bpcol::ExchangeRate).SetAsFloat(Float(receipt, skcol::ExchangeRate));
    c.FieldByColumnID(bpcol::KMID).SetAsInteger(Int(receipt, skcol::CreditKMID));
    // This amount is the target for the write-offs: ProcessBadDebtData requires the chosen sum to
    // reach it, and DoSaveCurrChange requires the entered total to equal it.
    SetMoney(c, bpcol::RemainSum, Money(receipt, skcol::AvailBalance));
    c.FieldByColumnID(bpcol::HBID).SetAsInteger(Int(receipt, skcol::CurrencyID));
    SetMoney(c, bpcol::BwbRemainSum, Money(receipt, skcol::BwbBalance));
    c.FieldByColumnID(bpcol::BMID).SetAsInteger(Int(receipt, skcol::DeptID));
    c.FieldByColumnID(bpcol::ZYID).SetAsInteger(Int(receipt, skcol::ManID));
    // SetItemBwbSum takes the conversion mode from this row, so it must follow each change of
    // receipt.
    currencyRow_ = RcvModuleContext().LookUpBaseData(platform::tbl_HB, 1, platform::Variant(Int(c, bpcol::HBID)));
    if (OnBillBalance) OnBillBalance(Money(receipt, skcol::AvailBalance));
    RefreshCtrls();
}

void TBadDebtRetractTransactor::SetHasSelectBill(bool value) {
    // Only a change from true to false clears anything: an empty receipt is run through
    // ProcessSKBillData, which blanks the fields copied from the old one.
    if (hasBill_ != value && !value) {
        auto empty = receiptLabel_->CreateEmptyCacheItem();
        ProcessSKBillData(*empty);
    }
    hasBill_ = value;
}

void TBadDebtRetractTransactor::SetHasSelectDebt(bool value) {
    // Dropping the selection empties the write-offs and their grid; setting true merely records
    // the state.
    if (hasDebt_ != value && !value) {
        chosen_->Clear();
        FillBadDebtGrid();
    }
    hasDebt_ = value;
}

// Builds one recovery row for each write-off and puts the pairs into current_ and chosen_. It
// serves both the picker and GetSpecialBadDebt; selectType_ is rstNone in the second case.
void TBadDebtRetractTransactor::ProcessBadDebtData(const std::vector<TK8CacheItem*>& occurs) {
    PushControls();
    Currency sum;
    const int32_t receiptID = Int(*receipt_, skcol::RwID);
    std::vector<std::unique_ptr<TK8CacheItem>> rows;
    for (const TK8CacheItem* w : occurs) {
        const int32_t group = Int(*w, bpcol::GroupID);
        const TK8CacheItem* stored = nullptr;
        for (int i = 0; i < list_->Count(); ++i) {
            const TK8CacheItem& r = list_->ItemAs<TK8CacheItem>(i);
            if (Int(r, bpcol::GroupID) == group && Int(r, bpcol::SrcBillID) == receiptID) stored = &r;
        }
        // A row already saved for this group and receipt is copied with its RwID, so a later save
        // still refers to that row. Otherwise a blank row is made that carries just the group.
        if (stored) {
            rows.push_back(CopyOf(*label_, *stored));
        } else {
            rows.push_back(label_->CreateEmptyCacheItem());
            rows.back()->FieldByColumnID(bpcol::GroupID).SetAsInteger(group);
        }
        sum += Money(*w, bpcol::RemainSum);
    }
    // A saved group read again (no picker open) is taken as it was stored:
    // its write-offs may be recovered in full by now.
    const Currency receiptAmount = Money(*current_, bpcol::RemainSum);
    // A receipt of 1000 with write-offs of 600 and 300 is refused as 100 short; an equal or larger
    // sum passes. The check stands before current_ and chosen_ are cleared, so a refused choice
    // leaves the earlier one in place.
    if (selectType_ != rstNone && sum < receiptAmount)
        platform::RaiseMsgToUI(platform::Format("当前收款单金额为:%f\r\n您选择的坏账总额为:%f\r\n您至少还应选择%f的坏账金额!",
                                                {receiptAmount.ToDouble(), sum.ToDouble(),
                                                 (receiptAmount - sum).ToDouble()}));
    // Clear removes the sub-rows; the record's own fields stay and are still read below.
    current_->Clear();
    chosen_->Clear();
    // On a reload the header amount becomes the sum of the stored recovery rows.
    if (selectType_ == rstNone) {
        Currency stored;
        for (const auto& r : rows) stored += Money(*r, bpcol::RemainSum);
        SetMoney(*current_, bpcol::RemainSum, stored);
    }
    for (auto& r : rows) current_->Add(std::unique_ptr<platform::TQELBase>(r.release()));
    // Both containers are sorted by the same key, which gives them the matching indexes that the
    // grid, the save and the audit depend on.
    SortByGroup(*current_);
    for (const TK8CacheItem* w : occurs) chosen_->Add(CopyOf(*label_, *w));
    SortByGroup(*chosen_);
    SetItemBwbSum(*current_);
    FillBadDebtGrid();
}

// Mode 5 multiplies by the rate and mode 6 divides: 100 at rate 8 gives 800 or 12.5. With another
// mode, no currency row or a zero rate, the amount is taken over unchanged.
void TBadDebtRetractTransactor::SetItemBwbSum(TK8CacheItem& record) const {
    const Currency remain = Money(record, bpcol::RemainSum);
    const double rate = Float(record, bpcol::ExchangeRate);
    Currency bwb = remain;
    if (currencyRow_ && rate != 0) {
        const int32_t method = currencyRow_->FieldByColumnID(platform::hbConvertMode).AsInteger();
        const Currency r = Currency::FromDouble(rate);
        if (method == 5) bwb = remain * r;
        else if (method == 6) bwb = remain / r;
    }
    SetMoney(record, bpcol::BwbRemainSum, bwb);
}

void TBadDebtRetractTransactor::GetSpecialSKBill(int32_t billID) {
    auto request = NewRequest();
    auto& job = request.Add<rj::TYSBadDebtRetractJob>(rj::jm_BadDebtRetract_Receipts);
    job.Data.BillID = billID;
    request.Execute();
    std::unique_ptr<TK8CacheItem> row = job.Count() > 0 ? AsRow(job.Extract(0)) : nullptr;
    // Raised before receipt_ is touched, so a receipt that is not found leaves the previous one in
    // place.
    if (!row) platform::RaiseMsgToUI("未找到对应单据!");
    receipt_->AssignSelfAndSub(*row);
    currencyRow_ =
        RcvModuleContext().LookUpBaseData(platform::tbl_HB, 1, platform::Variant(Int(*row, skcol::CurrencyID)));
    hasBill_ = true;
}

// Reads the write-offs behind the current receipt again. The groups come from list_, so the list
// must be loaded, and receipt_ must already hold the receipt.
void TBadDebtRetractTransactor::GetSpecialBadDebt() {
    CheckObjNotNil(list_.get(), "BDList");
    const int32_t receiptID = Int(*receipt_, skcol::RwID);
    auto request = NewRequest();
    auto& job = request.Add<rj::TYSBadDebtRetractJob>(rj::jm_BadDebtRetract_GroupOccurs);
    for (int i = 0; i < list_->Count(); ++i) {
        const TK8CacheItem& r = list_->ItemAs<TK8CacheItem>(i);
        if (Int(r, bpcol::SrcBillID) == receiptID && Int(r, bpcol::RecordType) == bddrtRetract)
            job.AddNewGroupID(Int(r, bpcol::GroupID));
    }
    request.Execute();
    std::vector<std::unique_ptr<TK8CacheItem>> occurs;
    // The rows are copied because the originals belong to the job, which ends with the request.
    for (int i = 0; i < job.Count(); ++i)
        if (auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i))) occurs.push_back(CopyOf(*label_, *row));
    if (occurs.empty()) platform::RaiseMsgToUI("未找到对应单据!");
    // These pointers are borrowed from occurs, which must live until ProcessBadDebtData has made
    // its own copies.
    std::vector<TK8CacheItem*> list;
    for (auto& o : occurs) list.push_back(o.get());
    ProcessBadDebtData(list);
    hasDebt_ = true;
}

// ---- adding, choosing

void TBadDebtRetractTransactor::DoAddNewRetract() {
    platform::TK8UIContext& ctx = RcvModuleContext();
    auto rec = label_->CreateEmptyCacheItem();
    rec->FieldByColumnID(bpcol::BDDate).SetAsDateTime(BadDebtDefaultDate());
    // -1 stands for a record that has not been saved yet.
    rec->FieldByColumnID(bpcol::RwID).SetAsInteger(-1);
    // The home currency is the default; if it cannot be looked up, the currency fields stay empty
    // and DoChooseSKBill will ask for one.
    if (TK8CacheItem* home = ctx.LookUpBaseData(platform::tbl_HB, 1, platform::Variant(ctx.GetCurrBWBID()))) {
        rec->FieldByColumnID(bpcol::HBID).SetAsInteger(Int(*home, 1));
        rec->FieldByColumnID(bpcol::HBCode).SetAsString(Text(*home, 6));
        rec->FieldByColumnID(bpcol::HBName).SetAsString(Text(*home, 8));
    }
    current_->Clear();
    current_->AssignSelfAndSub(*rec);
    // A SrcBillID of -1 makes DoChooseBadDebt insist on a receipt first, and it differs from the
    // receipt of a listed record, so selecting one later loads it.
    current_->FieldByColumnID(bpcol::SrcBillID).SetAsInteger(-1);
    current_->FieldByColumnID(bpcol::ModuleYear).SetAsInteger(ctx.GetModuleYear());
    chosen_->Clear();
    RefreshCtrls();
    NotifyUIChangeState(bdbfaAddNew);
    refreshState_ = bdbfaAddNew;
    // The fields are set directly, because SetHasSelectBill and SetHasSelectDebt would also run
    // their clearing steps on a record that has just been prepared.
    hasBill_ = hasDebt_ = false;
    ClearItemGrid();
}

void TBadDebtRetractTransactor::DoChooseSKBill() {
    PushControls();
    platform::TK8UIContext& ctx = RcvModuleContext();
    // Customer and currency must both exist, since FetchDataCollection filters the receipts by
    // them.
    if (!ctx.LookUpBaseData(platform::tbl_Customer, 1, platform::Variant(Int(*current_, bpcol::KHID))))
        platform::RaiseMsgToUI("请先选择一个客户!");
    if (!ctx.LookUpBaseData(platform::tbl_HB, 1, platform::Variant(Int(*current_, bpcol::HBID))))
        platform::RaiseMsgToUI("请先选择一个币种!");
    BeginSelect(rstSKBill);
    try {
        if (platform::GetFrameMgr().ShowModalFrame(this, TFrmBillSelection::K8ClassID) == platform::mrOk)
            hasBill_ = true;
    } catch (...) {
        // A selection type left behind would make a later reload in ProcessBadDebtData run the
        // picker's sum check.
        EndSelect();
        throw;
    }
    EndSelect();
}

void TBadDebtRetractTransactor::DoChooseBadDebt() {
    PushControls();
    // The receipt supplies the account for the query and the amount the write-offs must cover.
    if (Int(*current_, bpcol::SrcBillID) <= 0) platform::RaiseMsgToUI("请先选择一收款单!");
    BeginSelect(rstBadDebt);
    int result = 0;
    try {
        result = platform::GetFrameMgr().ShowModalFrame(this, TFrmBillSelection::K8ClassID);
    } catch (...) {
        EndSelect();
        throw;
    }
    EndSelect();
    // Without mrOk neither hasDebt_ nor the recovery amounts are touched.
    if (result != platform::mrOk) return;
    hasDebt_ = true;
    // Each recovery starts with the full balance of its write-off. For a receipt of 800 and
    // write-offs of 500 and 400 the cells total 900, and the user has to take off 100 before the
    // save accepts it.
    for (int i = 0; i < current_->Count() && i < chosen_->Count(); ++i)
        SetMoney(SubRow(*current_, i), bpcol::RemainSum, Money(SubRow(*chosen_, i), bpcol::RemainSum));
    FillBadDebtGrid();
}

// ---- saving

void TBadDebtRetractTransactor::DoSaveCurrChange() {
    PushControls();
    if (!hasBill_) platform::RaiseMsgToUI("请先选择一张收款单!");
    if (!hasDebt_ || chosen_->Count() == 0) platform::RaiseMsgToUI("请选择要收回的坏账!");
    platform::TK8UIContext& ctx = RcvModuleContext();
    const Currency total = CalcTotalSum();
    current_->FieldByColumnID(bpcol::AccPeriod).SetAsInteger(ctx.GetCurrPeriod());
    const Currency receiptAmount = Money(*current_, bpcol::RemainSum);
    // The totals must match exactly. That is also why the receipt's available balance can be set
    // to zero below.
    if (total != receiptAmount)
        platform::RaiseMsgToUI(platform::Format(
            "您所设置的坏账总额必须等于收款单余额!\r\n当前总额:%f\r\n收款单余额:%f\r\n差额:%f",
            {total.ToDouble(), receiptAmount.ToDouble(), (receiptAmount - total).ToDouble()}));

    // What goes into the request is a copy: a failed save leaves the
    // recovery rows, the write-offs and the receipt as they were, so a
    // second attempt does not reserve the amounts twice.
    auto rows = CopyOf(*label_, *current_);
    auto occurs = CopyOf(*label_, *chosen_);
    auto receipt = CopyOf(*receiptLabel_, *receipt_);
    for (int i = 0; i < rows->Count(); ++i) {
        TK8CacheItem& row = SubRow(*rows, i);
        // RwID, GroupID and amount are read now because the next assignment overwrites the row
        // with the header's fields.
        const int32_t rowID = Int(row, bpcol::RwID);
        const int32_t group = Int(row, bpcol::GroupID);
        const Currency typed = Money(row, bpcol::RemainSum);
        row.AssignSelfAndSub(*current_);
        // The assignment also brought in the header's sub-rows, which are the recovery rows
        // themselves; a single row must not carry them.
        row.Clear();
        row.FieldByColumnID(bpcol::ModuleYear).SetAsInteger(ctx.GetModuleYear());
        row.FieldByColumnID(bpcol::AccYear).SetAsInteger(ctx.GetCurrYear());
        row.FieldByColumnID(bpcol::RwID).SetAsInteger(rowID);
        row.FieldByColumnID(bpcol::AccPeriod).SetAsInteger(ctx.GetCurrPeriod());
        row.FieldByColumnID(bpcol::RecordType).SetAsInteger(bddrtRetract);
        if (i < occurs->Count()) row.FieldByColumnID(bpcol::GroupID).SetAsInteger(Int(SubRow(*occurs, i), bpcol::GroupID));
        else row.FieldByColumnID(bpcol::GroupID).SetAsInteger(group);
        // The grid cell has priority over the stored amount, which is used when there is no grid
        // or the cell is no number.
        const auto cell = itemGrid_ ? GridAmount(*itemGrid_, i + 1) : std::nullopt;
        SetMoney(row, bpcol::RemainSum, cell ? *cell : typed);
        // Runs after the header has been copied in, since it needs the row's exchange rate as well
        // as its final amount.
        SetItemBwbSum(row);
        if (i < occurs->Count()) {
            TK8CacheItem& w = SubRow(*occurs, i);
            // Saving reserves the amount: an AvailSum of 500 with 200 recovered becomes 300.
            // RemainSum stays as it is until the audit.
            SetMoney(w, bpcol::AvailSum, Money(w, bpcol::AvailSum) - Money(row, bpcol::RemainSum));
        }
    }
    SetMoney(*receipt, skcol::AvailBalance, Currency());

    auto request = NewRequest();
    auto& rowJob = request.Add<rj::TYSBadDebtRetractJob>(rj::jm_BadDebtRetract_Save);
    for (auto& item : rows->ReleaseAll()) rowJob.Add(std::move(item));
    auto& occurJob = request.Add<rj::TYSBadDebtRetractJob>(rj::jm_BadDebtRetract_Save);
    for (auto& item : occurs->ReleaseAll()) occurJob.Add(std::move(item));
    auto& receiptJob = request.Add<rj::TYSBadDebtRetractJob>(rj::jm_BadDebtRetract_SaveReceipt);
    // The reference stays usable after the move because the object lives on in the job; it is read
    // again once the request has run.
    TK8CacheItem& sentReceipt = *receipt;
    receiptJob.Add(std::move(receipt));
    request.Execute();

    current_->Clear();
    for (auto& item : rowJob.ReleaseAll()) current_->Add(std::move(item));
    chosen_->Clear();
    for (auto& item : occurJob.ReleaseAll()) chosen_->Add(std::move(item));
    receipt_->AssignSelfAndSub(sentReceipt);
    const int32_t receiptID = Int(*receipt_, skcol::RwID);
    // All the receipt's old entries leave the list, from the end so that deleting does not shift
    // indexes still to come. The rows returned by the job are then added as copies.
    for (int i = list_->Count() - 1; i >= 0; --i)
        if (Int(list_->ItemAs<TK8CacheItem>(i), bpcol::SrcBillID) == receiptID) list_->Delete(i);
    for (int i = 0; i < current_->Count(); ++i) list_->Add(CopyOf(*label_, SubRow(*current_, i)));
    NotifyUIChangeState(bdbfaDisable);
    RefreshMainGrid();
    if (mainGrid_) MainGridAfterSelectCell(nullptr, mainGrid_->Col(), mainGrid_->Row());
}

// ---- modifying, cancelling, deleting

void TBadDebtRetractTransactor::DoModifyRetract() {
    if (!mainGrid_) return;
    const int index = mainGrid_->Row() - 2;
    if (index < 0 || index >= list_->Count()) return;
    // The group's recovery rows, loaded when the row was selected, stay.
    std::vector<std::unique_ptr<platform::TQELBase>> rows = current_->ReleaseAll();
    // The assignment brings the header fields of the selected record; its own sub-rows are cleared
    // so that the rows set aside above can return.
    current_->AssignSelfAndSub(list_->ItemAs<TK8CacheItem>(index));
    current_->Clear();
    for (auto& r : rows) current_->Add(std::move(r));
    InitDataBeforeModify();
    RefreshCtrls();
    NotifyUIChangeState(bdbfaModify);
    refreshState_ = bdbfaModify;
    hasBill_ = hasDebt_ = true;
}

// Takes back in memory the reservation made by the save, so that saving again can subtract the new
// amounts. An AvailSum of 300 with 200 recovered returns to 500. It must run once per load, since
// a second run would add the amounts again.
void TBadDebtRetractTransactor::InitDataBeforeModify() {
    Currency sum;
    for (int i = 0; i < current_->Count(); ++i) {
        const Currency amount = Money(SubRow(*current_, i), bpcol::RemainSum);
        sum += amount;
        if (i < chosen_->Count()) {
            TK8CacheItem& w = SubRow(*chosen_, i);
            SetMoney(w, bpcol::AvailSum, Money(w, bpcol::AvailSum) + amount);
        }
    }
    // The receipt was wholly used by this recovery, so its available balance is again the sum of
    // the rows, and that sum is also the total the next save must match.
    SetMoney(*receipt_, skcol::AvailBalance, sum);
    SetMoney(*current_, bpcol::RemainSum, sum);
    SetItemBwbSum(*current_);
    if (OnBillBalance) OnBillBalance(sum);
    FillBadDebtGrid();
}

void TBadDebtRetractTransactor::DoCancelCurrChange() {
    const uint8_t state = QueryUIState();
    if (state == bdbfaAddNew || state == bdbfaModify) {
        const char* question =
            state == bdbfaAddNew ? "您确定要取消当前新增的数据吗?" : "您确定要取消已修改的数据吗?";
        // The question appears only if something was edited; any answer but yes keeps the edit
        // going.
        if (VisitorModified && platform::K8MessageBox(question, kHint, platform::mtConfirmation, platform::mbYesNo,
                                                      platform::mrYes) != platform::mrYes)
            return;
        // The current recovery is read again from its row.
        current_->FieldByColumnID(bpcol::SrcBillID).SetAsInteger(0);
        ClearItemGrid();
        // The zeroed SrcBillID gets this call past the early return for an unchanged receipt, so
        // the receipt and its write-offs are loaded afresh.
        if (mainGrid_) MainGridAfterSelectCell(nullptr, mainGrid_->Col(), mainGrid_->Row());
    }
    NotifyUIChangeState(bdbfaDisable);
    refreshState_ = bdbfaDisable;
}

void TBadDebtRetractTransactor::DoDelRetract() {
    if (!mainGrid_) return;
    const int index = mainGrid_->Row() - 2;
    if (index < 0 || index >= list_->Count()) return;
    if (platform::K8MessageBox("你确定要删除这笔坏账收回记录吗?\r\n(来源收款单的所有收回记录都将被删除!)", kHint,
                               platform::mtConfirmation, platform::mbYesNo, platform::mrYes) != platform::mrYes)
        return;
    // Deletion works on the receipt and not on the single row, because one receipt's recoveries
    // were saved together.
    const int32_t receiptID = Int(list_->ItemAs<TK8CacheItem>(index), bpcol::SrcBillID);
    auto request = NewRequest();
    auto& job = request.Add<rj::TYSBadDebtRetractJob>(rj::jm_BadDebtRetract_Delete);
    std::vector<int> positions;
    for (int i = list_->Count() - 1; i >= 0; --i) {
        const TK8CacheItem& r = list_->ItemAs<TK8CacheItem>(i);
        if (Int(r, bpcol::SrcBillID) == receiptID && Int(r, bpcol::RecordType) == bddrtRetract) {
            // Walking down and inserting at the front leaves the positions in ascending order.
            positions.insert(positions.begin(), i);
        }
    }
    // Extracting the highest position first keeps the lower ones valid, and inserting at 0
    // restores the list order in the job. For positions 1 and 3, row 3 goes first, then row 1, and
    // the job holds 1, 3. Putting them back in ascending order returns each to its place.
    for (int k = int(positions.size()) - 1; k >= 0; --k) job.Insert(0, list_->Extract(positions[size_t(k)]));
    // The message is held back until the list and the grids are consistent again, and raised at
    // the very end.
    std::string failure;
    try {
        request.Execute();
    } catch (const std::exception& e) {
        // The rows go back where they were; the failure is told.
        for (size_t k = 0; k < positions.size(); ++k) list_->Insert(positions[k], job.Extract(0));
        failure = e.what();
    }
    current_->Clear();
    // With the placeholder in current_, the next selection does not match the deleted receipt and
    // loads its record.
    current_->AssignSelfAndSub(*placeholder_);
    ClearItemGrid();
    RefreshMainGrid();
    if (mainGrid_) MainGridAfterSelectCell(nullptr, mainGrid_->Col(), mainGrid_->Row());
    if (!failure.empty()) platform::RaiseMsgToUI(failure);
}

// ---- auditing

void TBadDebtRetractTransactor::DoAuditRetract() {
    platform::TK8UIContext& ctx = RcvModuleContext();
    // The receipt is read again before auditing, so that the amounts settled below come from a
    // fresh copy.
    GetSpecialSKBill(Int(*current_, bpcol::SrcBillID));
    std::unique_ptr<TK8CacheItem> setting;
    {
        auto request = NewRequest();
        auto& job = request.Add<rj::TYSBadDebtOccurJob>(rj::jm_BadDebtOccur_Settings);
        job.Data.KMID = Int(*current_, bpcol::KMID);
        request.Execute();
        // Extract takes the setting out of the job, so it survives the end of this block's
        // request. It supplies the provision account and is sent back with a higher recovery
        // total.
        if (job.Count() > 0) setting = AsRow(job.Extract(0));
        if (!setting) platform::RaiseMsgToUI("未找到对应的计提科目，请在坏账设置中增加!");
    }
    const int32_t voucherWord = FetchSystemInfo(ctx).Data.BadDebtPzGroup;
    if (voucherWord < 1) platform::RaiseMsgToUI("坏账凭证字未设置，请先在系统选项中指定!");
    const int32_t provisionAccount = Int(*setting, bdcol::ZBKM);

    // The audit works on copies, so if the request throws, current_, chosen_ and the list still
    // show the recovery as not audited.
    auto current = CopyOf(*label_, *current_);
    auto occurs = CopyOf(*label_, *chosen_);
    Currency total, remain, bwbRemain;
    for (int i = 0; i < current->Count(); ++i) {
        TK8CacheItem& row = SubRow(*current, i);
        const Currency amount = Money(row, bpcol::RemainSum);
        total += amount;
        remain += amount;
        bwbRemain += Money(row, bpcol::BwbRemainSum);
        row.FieldByColumnID(bpcol::IsAudit).SetAsInteger(1);
        if (i < occurs->Count()) {
            TK8CacheItem& w = SubRow(*occurs, i);
            // Now the recovery lowers the write-off's real balance. With 500 left, recovering 200
            // leaves 300 and the write-off stays open; recovering 500 leaves zero and marks both
            // the write-off and the recovery row Completed.
            SetMoney(w, bpcol::RemainSum, Money(w, bpcol::RemainSum) - amount);
            if (Money(w, bpcol::RemainSum) == Currency()) {
                w.FieldByColumnID(bpcol::Completed).SetAsInteger(1);
                row.FieldByColumnID(bpcol::Completed).SetAsInteger(1);
            }
        }
    }
    SetMoney(*current, bpcol::RemainSum, remain);
    SetMoney(*current, bpcol::BwbRemainSum, bwbRemain);
    SetMoney(*setting, bdcol::Recoveries, Money(*setting, bdcol::Recoveries) + total);
    auto receipt = CopyOf(*receiptLabel_, *receipt_);
    // The whole open balance moves to the settled amount: 100 settled and 400 open become 500 and
    // 0. The order matters, since Balance is zeroed on the next line.
    SetMoney(*receipt, skcol::SettledMoney, Money(*receipt, skcol::SettledMoney) + Money(*receipt, skcol::Balance));
    SetMoney(*receipt, skcol::Balance, Currency());
    receipt->FieldByColumnID(skcol::CAVState).SetAsInteger(2);

    auto request = NewRequest();
    // The setting, receipt, write-offs, account posting, voucher, recovery rows and course all go
    // into one request, so a single Execute sends them together.
    request.Add<rj::TYSBadDebtOccurJob>(rj::jm_BadDebtOccur_SaveSetting).Add(std::move(setting));
    auto& receiptJob = request.Add<rj::TYSBadDebtRetractJob>(rj::jm_BadDebtRetract_SaveReceipt);
    TK8CacheItem& sentReceipt = *receipt;
    receiptJob.Add(std::move(receipt));
    auto& occurJob = request.Add<rj::TYSBadDebtOccurJob>(rj::jm_BadDebtOccur_Save);
    for (int i = 0; i < occurs->Count(); ++i) occurJob.Add(CopyOf(*label_, SubRow(*occurs, i)));

    auto& post = request.Add<rj::TKeepAccountsJob>(rj::jm_KeepAccountsJob_Post);
    auto& k = post.Add<rj::TKeepAccounts>();
    // The account, customer and amounts come from the recovery; department, person and currency
    // come from the receipt.
    k.Data.KMID = Int(*current, bpcol::KMID);
    k.Data.KHID = Int(*current, bpcol::KHID);
    k.Data.DeptID = Int(sentReceipt, skcol::DeptID);
    k.Data.ManID = Int(sentReceipt, skcol::ManID);
    k.Data.CurrencyID = Int(sentReceipt, skcol::CurrencyID);
    k.Data.Money = remain.ToDouble();
    k.Data.BWBMoney = bwbRemain.ToDouble();

    AddBadDebtMiddlePz(request.AddFor<platform::TMiddlePzJob>(platform::mpmCreate, kFinanceService), "坏账收回",
                       Int(*current, bpcol::KMID), provisionAccount, Int(*current, bpcol::HBID), remain, bwbRemain,
                       voucherWord);
    auto& rowJob = request.Add<rj::TYSBadDebtRetractJob>(rj::jm_BadDebtRetract_Save);
    for (int i = 0; i < current->Count(); ++i) rowJob.Add(CopyOf(*label_, SubRow(*current, i)));
    AddBadDebtCourse(request.Add<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save), Int(*current, bpcol::RwID),
                     kBillTypeRecovery, Int(sentReceipt, skcol::RwID), kBillTypeReceipt, remain, bwbRemain);
    request.Execute();

    // The answered copies become the current recovery, receipt and write-offs.
    current->Clear();
    // The header fields of the copy are kept while its sub-rows are replaced by the rows the job
    // returned.
    for (int i = 0; i < rowJob.Count(); ++i) current->Add(CopyOf(*label_, rowJob.ItemAs<TK8CacheItem>(i)));
    current_ = std::move(current);
    receipt_->AssignSelfAndSub(sentReceipt);
    chosen_->Clear();
    for (int i = 0; i < occurJob.Count(); ++i) chosen_->Add(CopyOf(*label_, occurJob.ItemAs<TK8CacheItem>(i)));
    for (int i = 0; i < current_->Count(); ++i) {
        const TK8CacheItem& row = SubRow(*current_, i);
        // List entries are matched by RwID and overwritten where they stand, so the order of the
        // grid does not change.
        for (int j = 0; j < list_->Count(); ++j)
            if (Int(list_->ItemAs<TK8CacheItem>(j), bpcol::RwID) == Int(row, bpcol::RwID))
                list_->ItemAs<TK8CacheItem>(j).AssignSelfAndSub(row);
    }
    // Any state but bdbfaDisable makes RefreshMainGrid look for the current recovery, which keeps
    // the audited row focused.
    refreshState_ = bdbfaModify;
    hasBill_ = hasDebt_ = true;
    RefreshMainGrid();
    FillBadDebtGrid();
    if (mainGrid_) MainGridAfterSelectCell(nullptr, mainGrid_->Col(), mainGrid_->Row());
}

K8_REGISTER_MODELS(TBadDebtRetractTransactor);

}  // namespace receivables_client
