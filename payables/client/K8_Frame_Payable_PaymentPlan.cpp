/*
 * Shows the open bills of a payment plan in an editable grid, spreads a total amount over them and
 * saves the planned amounts. RefreshData loads the rows and fills saveJob_ in step with them, so
 * grid row r belongs to job item r - 2. AfterDataChange keeps amount, tick, balance and totals of
 * a row in agreement as the user edits. Saving runs StopEditing, CheckData and SaveData in that
 * order. The filter atom supplies the condition, the total and the allocation rule, and receives
 * the total back.
 */
#include "K8_Frame_Payable_PaymentPlan.h"

#include <cmath>
#include <vector>

#include "K8_Frame_Payable_PaymentPlanFindCon.h"
#include "K8_Util_Payable_Interface.h"
#include "K8_Util_Payable_PlanCAV.h"
#include "K8_Util_Payable_PlanGrid.h"
#include "platform/core/money.h"
#include "platform/billdesign/billview.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/uicontext.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/recordset.h"

namespace payables_client {

K8_REGISTER_FRAMES(TPaymentPlanFrame);

using payables_jobs::TPaymentPlanDataItem;

namespace {

// Used for both loading and storing the column widths, so a new key would lose the widths already
// stored.
constexpr const char* kDetailWidthKey = "ColWidthCode_YF_PaymentPlan";

// Amount columns are right-aligned, formatted as money and summed while the rows are loaded.
struct TPlanColumnDef {
    const char* Header;
    const char* Field;
    int Width;  // 0: the grid's default
    bool Visible;
    bool Amount;
};
// Indexed by the ppc column constants, so entries must stay in that order. The select column comes
// last and has no field: the loading loops stop before it and never look up its null name.
const TPlanColumnDef kDetailColumns[ppcColCount] = {
    {"", "ZKFSID", 0, false, false},           {"业务日期", "YwDate", 60, true, false},
    {"单据编号", "BillCode", 120, true, false}, {"供应商", "GysName", 0, false, false},
    {"应付科目", "KmName", 0, false, false},    {"备注", "Remark", 150, true, false},
    {"应付金额", "AllYfMoney", 0, true, true},  {"已付金额", "YfMoney", 0, true, true},
    {"预付金额", "YufMoney", 0, true, true},    {"预付余额", "YufYe", 0, true, true},
    {"未付金额", "WfMoney", 0, false, true},    {"折扣方式", "ZKFS", 0, false, false},
    {"折扣金额", "ZKMoney", 0, false, true},    {"未付金额", "JWfMoney", 0, true, true},
    {"计划付款金额", "PlanFkMoney", 0, true, true}, {"计划付款余额", "PlanFkYe", 0, true, true},
    {"付清", "IsPlanFkAll", 35, true, false},   {"选择", nullptr, 35, true, false},
};

// Columns summed into the totals row.
constexpr int kDetailSummed[] = {ppcAllYfMoney, ppcYfMoney, ppcYufMoney, ppcYufYe, ppcWfMoney, ppcZKMoney, ppcJWfMoney};

platform::TQELRecordSetField DetailField(const platform::IQELRecordSet& rs, const char* name) {
    return PlanAnswerField(rs, name, "付款计划明细");
}

// Null gives an empty cell, and date values are shown as a date instead of the field's raw text.
std::string DetailText(const platform::TQELRecordSetField& field) {
    if (field.IsNull()) return {};
    if (field.DataType() == platform::dtDateTime) return platform::DateToStr(field.AsDateTime());
    return field.AsString();
}

}  // namespace

TPaymentPlanFrame::TPaymentPlanFrame() {
    SaveAction.OnExecute = [this](platform::TComponent&) {
        // Editing is stopped first, because CheckData and SaveData read the grid cells. The dialog
        // closes with mrOk just when both succeed.
        StopEditing();
        if (CheckData() && SaveData()) SetModalResult(platform::mrOk);
    };
    CAVAction.OnExecute = [this](platform::TComponent&) { MatchPickedPair(); };
    FindBillAction.OnExecute = [this](platform::TComponent&) { OpenBill(); };
    RefreshAction.OnExecute = [this](platform::TComponent&) { RefreshData(); };
    SelectAllAction.OnExecute = [this](platform::TComponent&) { SelectAll(); };
    CancelAllAction.OnExecute = [this](platform::TComponent&) { CancelAll(); };
    PreviewAction.OnExecute = [this](platform::TComponent&) { PrintGrid(false); };
    PrintAction.OnExecute = [this](platform::TComponent&) { PrintGrid(true); };
    ExportAction.OnExecute = [this](platform::TComponent&) { ExportPlanGrid(PlanGridView); };
    ExitAction.OnExecute = [this](platform::TComponent&) { Leave(); };
    PlanGridView.OnDblClick = [this](platform::TComponent&) { OpenBill(); };
    PlanGridView.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState) {
        TogglePlanCheckOnSpace(PlanGridView, ppcIsPlanFkAll, key);
    };
}

uint32_t TPaymentPlanFrame::GetDefaultSvcID() const { return PayablesServiceID; }

// Picks out the filter atom among the objects announced to the frame. Objects of other types leave
// the earlier atom in place, and the frame does not own it.
void TPaymentPlanFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* atom = dynamic_cast<TPaymentPlanConFilterAtom2*>(object)) atom_ = atom;
}

void TPaymentPlanFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    if (auto* form = ParentForm())
        form->BorderIcons = platform::TForm::biSystemMenu | platform::TForm::biMaximize;
    SetCaption("付款计划明细");
    SetupGrid();
    PlanGridView.FocusCell(ppcPlanFkMoney, 2);
    saveJob_ = std::make_unique<payables_jobs::TPaymentPlanSaveJob>();
    lbUnit.SetCaption(PybModuleContext().GetOrgName());
}

void TPaymentPlanFrame::SetupGrid() {
    auto& g = PlanGridView;
    g.SetColCount(ppcColCount);
    // Row 0 is hidden, row 1 holds the headers and the last row the totals. Data starts at row 2,
    // so three rows mean an empty plan.
    g.SetRowCount(3);
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    g.SetRowVisible(0, false);
    g.Options |= platform::goEditing;
    for (int col = 0; col < ppcColCount; ++col) {
        const TPlanColumnDef& def = kDetailColumns[col];
        g.PutCell(col, 1, def.Header);
        auto& column = g.Columns(col);
        if (def.Width > 0) column.Width = def.Width;
        column.Visible = def.Visible;
        // The user can change the planned amount, the paid-in-full tick and the selection; the
        // other columns are read-only.
        column.ReadOnly = col != ppcPlanFkMoney && col != ppcIsPlanFkAll && col != ppcSelect;
        if (def.Amount) column.Alignment = platform::taRightJustify;
    }
}

void TPaymentPlanFrame::CustomizeFrame() {
    RefreshData();
    // Attached after the first load, so filling the grid does not reach AfterDataChange as if the
    // user had typed.
    PlanGridView.SetDataEvent(this);
    LoadPlanColumnWidths(PlanGridView, kDetailWidthKey);
}

void TPaymentPlanFrame::FinalFrame() {
    // Detached just if this frame is still the receiver, so a handler set by someone else
    // survives.
    if (PlanGridView.DataEvent() == this) PlanGridView.SetDataEvent(nullptr);
    saveJob_.reset();
    StorePlanColumnWidths(PlanGridView, kDetailWidthKey);
    TK8ClientBaseFrame::FinalFrame();
}

bool TPaymentPlanFrame::FindData() {
    if (!atom_) return false;
    // The dialog edits the atom itself, so the reload below picks up the new condition without
    // copying it. A result other than 1 leaves the grid as it is.
    if (platform::GetFrameMgr().ShowModalFrame(this, cls_PaymentPlanFindCondFrame, atom_) != 1) return false;
    RefreshData();
    return true;
}

// Reloads the plan from the service and rebuilds grid and save job together. Planned amounts that
// have not been saved are replaced by the stored ones, or by a new allocation if the atom's total
// differs from the stored sum.
void TPaymentPlanFrame::RefreshData() {
    if (!atom_) return;
    platform::TK8UIContext& ctx = PybModuleContext();
    auto request = NewRequest();
    auto& job = request.Add<payables_jobs::TPaymentPlanFindJob>(payables_jobs::jm_pfp_Find);
    job.Year = ctx.GetModuleYear();
    // The period follows the date in the condition, while the year is the module's year.
    job.Period = ctx.PeriodOfDate(atom_->Condition.Data.Date);
    job.Condition.Assign(atom_->Condition);
    request.Execute();
    const platform::IQELRecordSet rs = job.RecordSet();
    if (!rs) throw platform::EQELException("付款计划明细的查询没有返回结果。");
    // Every field is looked up before the grid changes: a wrong answer leaves it as it was.
    std::vector<platform::TQELRecordSetField> fields;
    for (int col = 0; col < ppcSelect; ++col) fields.push_back(DetailField(rs, kDetailColumns[col].Field));
    const platform::TQELRecordSetField rwID = DetailField(rs, "RwID");
    // An optional field: without it each item gets a BillFlag of 0.
    const int billFlagIndex = rs->FindField("BillFlag");

    auto& g = PlanGridView;
    // While this flag is set AfterDataChange returns at once; otherwise each cell written below
    // would recalculate its row and the totals.
    TPlanFlagScope updating(updating_);
    g.BeginUpdate();
    // Ends the grid update on every way out, including an exception. It is destroyed before the
    // flag scope above, so the grid is released while change handling is still off.
    struct TEndUpdate {
        platform::TK8GridView& g;
        ~TEndUpdate() { g.EndUpdate(); }
    } end{g};
    // Clears the old rows, the totals row included, before the size changes, so no old text is
    // left in a row that gets a new role.
    for (int row = 2; row < g.RowCount(); ++row)
        for (int col = 0; col < ppcColCount; ++col) g.PutCell(col, row, "");
    // Two header rows and one totals row are added: 5 records give 8 rows, with data in rows 2 to
    // 6 and totals in row 7.
    ResizePlanGrid(g, rs->RecordCount() + 3);
    saveJob_->Clear();
    platform::Currency sums[ppcColCount] = {};
    platform::Currency planSum;
    int row = 2;
    for (rs->First(); !rs->Eof(); rs->Next(), ++row) {
        for (int col = 0; col < ppcSelect; ++col) {
            const TPlanColumnDef& def = kDetailColumns[col];
            const auto& f = fields[size_t(col)];
            if (col == ppcZKFSID)
                g.PutCell(col, row, std::to_string(f.AsInteger()));
            else if (col == ppcIsPlanFkAll)
                g.PutCell(col, row, f.AsBoolean() ? kPlanTick : "");
            else if (def.Amount) {
                const double value = f.AsFloat();
                g.PutCell(col, row, PlanAmountText(value));
                // Sums are kept in Currency, so adding many rows does not collect floating-point
                // error.
                sums[col] += platform::MoneyOf(value);
            } else
                g.PutCell(col, row, DetailText(f));
        }
        g.PutCell(ppcSelect, row, "");
        g.Cell(ppcPlanFkMoney, row).Color = kPlanCellColor;
        g.Cell(ppcPlanFkMoney, row).ReadOnly = false;
        // Items are added in row order; saving, change detection and opening a bill all find the
        // item as row - 2.
        auto& item = saveJob_->Add<TPaymentPlanDataItem>();
        item.SetRwID(rwID.AsInteger());
        // The item keeps the amount as stored. If the allocation below changes the grid,
        // ContentChanged sees the difference and Leave offers to save it.
        item.Data.CurrPlanMoney = PlanRound2(fields[ppcPlanFkMoney].AsFloat());
        item.Data.IsPlanPayAll = fields[ppcIsPlanFkAll].AsBoolean();
        item.BillFlag = billFlagIndex >= 0 ? rs->Fields(billFlagIndex).AsInteger() : 0;
        // Clears the change mark after loading, since these values come from the service and not
        // from the user.
        item.SetChanged(false);
        planSum += platform::MoneyOf(fields[ppcPlanFkMoney].AsFloat());
    }
    // Runs after all rows are filled, because the allocation reads the open amounts from the grid.
    const double total = ApportaionPPM(planSum.ToDouble());
    atom_->Amount = total;
    const int totals = TotalRow();
    g.PutCell(ppcYwDate, totals, "合  计");
    for (int col : kDetailSummed) g.PutCell(col, totals, PlanAmountText(sums[col].ToDouble()));
    g.PutCell(ppcPlanFkMoney, totals, PlanAmountText(total));
    // Open amount left after the plan: 150.00 open and 100.00 planned show 50.00.
    g.PutCell(ppcPlanFkYe, totals, PlanAmountText(PlanRound2((sums[ppcJWfMoney] - platform::MoneyOf(total)).ToDouble())));
    for (int col = 0; col < ppcColCount; ++col) g.Cell(col, totals).ReadOnly = true;
}

// Spreads the atom's total over the rows and returns the total to show. Rows with a negative open
// amount are planned in full first, which raises the sum to hand out; the others are then filled
// in rule order. For a total of 100 and open amounts -20, 70, 80, 120 is handed out: first-to-last
// gives 70 and 50, last-to-first gives 80 and 40. Both add up to 100 with the -20.
double TPaymentPlanFrame::ApportaionPPM(double stored) {
    const double amount = atom_ ? atom_->Amount : 0;
    const platform::Currency cent = platform::StrToCurr("0.01");
    const platform::Currency gap = platform::MoneyOf(amount) - platform::MoneyOf(stored);
    const platform::Currency tolerance = platform::StrToCurr("0.009");
    // The stored plan already matches the total, so the amounts saved for each row are kept and
    // not spread again.
    if (gap <= tolerance && -gap <= tolerance) return stored;
    auto& g = PlanGridView;
    const int first = FirstDataRow(), last = LastDataRow();
    if (amount <= 0) {
        for (int row = first; row <= last; ++row) {
            SetPlanCellChecked(g, ppcIsPlanFkAll, row, false);
            g.SetCells(ppcPlanFkMoney, row, "0.00");
        }
        return 0;
    }
    platform::Currency remaining = platform::MoneyOf(amount);
    for (int row = first; row <= last; ++row) {
        if (!PlanCellIsNumber(g, ppcJWfMoney, row)) continue;
        const double f = PlanCellValue(g, ppcJWfMoney, row);
        if (f >= 0) continue;
        g.SetCells(ppcPlanFkMoney, row, PlanAmountText(f));
        g.SetCells(ppcPlanFkYe, row, PlanAmountText(0));
        SetPlanCellChecked(g, ppcIsPlanFkAll, row, true);
        // Subtracting a negative amount increases what is left for the other rows.
        remaining -= platform::MoneyOf(f);
    }
    const bool lifo = atom_->Rule == payables_jobs::pparLIFO;
    for (int i = 0; i <= last - first; ++i) {
        const int row = lifo ? last - i : first + i;
        const platform::Currency q = platform::MoneyOf(PlanCellValue(g, ppcJWfMoney, row));
        // Negative rows were settled in the loop above.
        if (q < platform::Currency()) continue;
        platform::Currency alloc;
        // The row takes all that remains when less than a cent would be left over. Later rows then
        // get 0.00, as remaining is zero.
        if (remaining - q < cent) {
            alloc = remaining;
            remaining = platform::Currency();
        } else {
            alloc = q;
            remaining -= q;
        }
        g.SetCells(ppcPlanFkMoney, row, PlanAmountText(alloc.ToDouble()));
        g.SetCells(ppcPlanFkYe, row, PlanAmountText(PlanRound2((q - alloc).ToDouble())));
        // Ticked when less than a cent stays open. A row with 80 open and 50 allocated keeps a
        // balance of 30 and no tick.
        SetPlanCellChecked(g, ppcIsPlanFkAll, row, q - alloc < cent);
    }
    return amount;
}

// Keeps a row consistent after an edit: a tick sets the amount, and a typed amount sets the tick.
// The balance and, unless deferred, the totals follow from either.
void TPaymentPlanFrame::AfterDataChange(platform::TK8GridView& sender, int col, int row) {
    if (updating_) return;
    if (sender.RowCount() < 4 || (col != ppcPlanFkMoney && col != ppcIsPlanFkAll)) return;
    // Header rows and the totals row have no plan of their own.
    if (row < 2 || row > sender.RowCount() - 2) return;
    const double u = PlanCellValue(sender, ppcJWfMoney, row);
    double plan = 0;
    if (col == ppcIsPlanFkAll) {
        const bool checked = PlanCellChecked(sender, ppcIsPlanFkAll, row);
        if (checked) {
            plan = u;
            sender.SetCells(ppcPlanFkMoney, row, PlanAmountText(u));
        } else
            sender.SetCells(ppcPlanFkMoney, row, "0.00");
        // A ticked row is planned in full, so its amount is locked until the tick is removed.
        sender.Cell(ppcPlanFkMoney, row).ReadOnly = checked;
    } else {
        const std::string text = sender.Cells(ppcPlanFkMoney, row);
        if (PlanCellIsNumber(sender, ppcPlanFkMoney, row))
            sender.SetCells(ppcPlanFkMoney, row, PlanAmountText(PlanCellValue(sender, ppcPlanFkMoney, row)));
        plan = PlanCellValue(sender, ppcPlanFkMoney, row);
        SetPlanCellChecked(sender, ppcIsPlanFkAll, row, platform::SameMoney(plan, u));
        // Comes after the tick is set, so a typed amount equal to the open amount stays editable,
        // unlike one filled in by ticking.
        sender.Cell(ppcPlanFkMoney, row).ReadOnly = false;
    }
    sender.SetCells(ppcPlanFkYe, row, PlanAmountText((platform::MoneyOf(u) - platform::MoneyOf(plan)).ToDouble()));
    if (!deferTotals_) WriteTotals();
}

void TPaymentPlanFrame::WriteTotals() { WritePlanTotals(PlanGridView, ppcPlanFkMoney, ppcPlanFkYe); }

// Sets just the ticks; AfterDataChange copies the open amounts into the plan. Totals are held back
// during the loop and written once afterwards, since rewriting them for every row would be wasted
// work.
void TPaymentPlanFrame::SelectAll() {
    {
        TPlanFlagScope defer(deferTotals_);
        for (int row = FirstDataRow(); row <= LastDataRow(); ++row) SetPlanCellChecked(PlanGridView, ppcIsPlanFkAll, row, true);
    }
    WriteTotals();
}

void TPaymentPlanFrame::CancelAll() {
    {
        TPlanFlagScope defer(deferTotals_);
        for (int row = FirstDataRow(); row <= LastDataRow(); ++row) {
            SetPlanCellChecked(PlanGridView, ppcIsPlanFkAll, row, false);
            // A partly planned row has no tick to clear, so its amount must be set to zero here.
            PlanGridView.SetCells(ppcPlanFkMoney, row, "0.00");
        }
    }
    WriteTotals();
}

void TPaymentPlanFrame::FocusPlanCell(int row) {
    PlanGridView.FocusCell(ppcPlanFkMoney, row);
    if (auto* form = ParentForm()) platform::SetActiveControl(*form, &PlanGridView);
}

void TPaymentPlanFrame::StopEditing() { StopPlanEditing(PlanGridView); }

// Accepts a plan when each amount is zero or has the sign of the unpaid amount without exceeding
// it, and the sum is positive or nothing is planned. The first row that fails is focused.
bool TPaymentPlanFrame::CheckData() {
    if (!saveJob_ || saveJob_->Count() == 0) {
        platform::K8MsgHint("没有付款计划需要保存！");
        return false;
    }
    auto& g = PlanGridView;
    platform::Currency sum;
    bool someNonZero = false;
    for (int row = FirstDataRow(); row <= LastDataRow(); ++row) {
        const double b = PlanCellValue(g, ppcWfMoney, row);
        const double c = PlanCellValue(g, ppcPlanFkMoney, row);
        // With 100 unpaid, 0 to 100 is valid; with -20 unpaid, -20 to 0 is.
        const bool valid = c == 0 || (b > 0 && c <= b) || (b < 0 && c < 0 && c >= b);
        if (!valid || !PlanCellIsNumber(g, ppcPlanFkMoney, row)) {
            platform::K8MsgHint("请输入合法的本次计划付款金额！");
            FocusPlanCell(row);
            return false;
        }
        sum += platform::MoneyOf(c);
        someNonZero = someNonZero || c != 0;
    }
    // Planning 20 and -20 gives a sum of zero with amounts present and is refused, while a plan of
    // zeros alone passes.
    if (sum < platform::Currency() || (sum == platform::Currency() && someNonZero)) {
        platform::K8MsgHint(sum < platform::Currency() ? "本次付款金额合计不能小于0！" : "付款计划不正确，付款金额合计需大于0！");
        if (auto* form = ParentForm()) platform::SetActiveControl(*form, &PlanGridView);
        return false;
    }
    return true;
}

// Copies the grid into the job items and sends them. Returns true when there is nothing to save,
// and false after a refused save, with the items restored.
bool TPaymentPlanFrame::SaveData() {
    if (!saveJob_ || saveJob_->Count() == 0) return true;
    auto& g = PlanGridView;
    // The plan rows as they were: a refused save puts them back, so the
    // edits still count as unsaved.
    std::vector<payables_jobs::TPaymentPlanItemBlock> before;
    before.reserve(size_t(saveJob_->Count()));
    for (int i = 0; i < saveJob_->Count(); ++i) before.push_back(saveJob_->GetPaymentPlanDataItem(i).Data);
    auto request = NewRequest();
    saveJob_->SetMethod(payables_jobs::jm_psp_Save);
    request.AddJobObject(*saveJob_);
    for (int row = FirstDataRow(); row <= LastDataRow() && row - 2 < saveJob_->Count(); ++row) {
        TPaymentPlanDataItem& item = saveJob_->GetPaymentPlanDataItem(row - 2);
        item.SetCurrPlanMoney(PlanCellValue(g, ppcPlanFkMoney, row));
        item.SetIsPlanPayAll(PlanCellChecked(g, ppcIsPlanFkAll, row));
    }
    try {
        request.Execute();
    } catch (const platform::EQELException& e) {
        // The job belongs to the frame and is reused, so it is taken back from the request here as
        // well as after success.
        request.Detach(*saveJob_);
        for (size_t i = 0; i < before.size(); ++i) saveJob_->GetPaymentPlanDataItem(int(i)).Data = before[i];
        platform::K8MsgHint("计划付款金额不能大于未付金额，请刷新后再保存！");
        // The row number in the message counts job items from zero: item 3 is grid row 5. A number
        // outside the data rows moves no focus.
        if (const auto n = ErrorRowOfMessage(e.Message()); n && *n >= 0 && *n + 2 <= LastDataRow())
            FocusPlanCell(*n + 2);
        return false;
    }
    request.Detach(*saveJob_);
    if (g.RowCount() > 3 && PlanCellIsNumber(g, ppcPlanFkMoney, TotalRow()))
        atom_->Amount = PlanCellValue(g, ppcPlanFkMoney, TotalRow());
    return true;
}

// Compares the grid with the job items, which hold the values last loaded or saved.
bool TPaymentPlanFrame::ContentChanged() const {
    if (!saveJob_ || saveJob_->Count() == 0) return false;
    const auto& g = PlanGridView;
    for (int row = FirstDataRow(); row <= LastDataRow() && row - 2 < saveJob_->Count(); ++row) {
        const TPaymentPlanDataItem& item = saveJob_->GetPaymentPlanDataItem(row - 2);
        if (PlanAmountsDiffer(PlanCellValue(g, ppcPlanFkMoney, row), item.CurrPlanMoney())) return true;
        if (PlanCellChecked(g, ppcIsPlanFkAll, row) != item.IsPlanPayAll()) return true;
    }
    return false;
}

void TPaymentPlanFrame::Leave() {
    StopEditing();
    // This result stands when nothing has changed or the user declines to save.
    SetModalResult(platform::mrCancel);
    if (ContentChanged() && platform::K8MsgQuery("付款计划内容已经改变，保存吗？") == platform::mrYes) {
        if (!CheckData()) return;
        // A refused save keeps the dialog open on the failing row.
        SetModalResult(SaveData() ? platform::mrOk : platform::mrNone);
    }
}

void TPaymentPlanFrame::OpenBill() {
    const int row = PlanGridView.Row();
    // A double-click on the headers or the totals row opens nothing.
    if (row < FirstDataRow() || row > LastDataRow() || row - 2 >= saveJob_->Count()) return;
    const TPaymentPlanDataItem& item = saveJob_->GetPaymentPlanDataItem(row - 2);
    platform::TBillReferenceFilterAtom ref;
    ref.Sender = this;
    ref.Owner = this;
    ref.Data.Value = 1;
    ref.Data.BillFlag = item.BillFlag;
    ref.Data.RefKind = 6;
    ref.Data.BillIDs = {item.RwID()};
    platform::DoFilterObject(ref, 0);
}

void TPaymentPlanFrame::MatchPickedPair() {
    if (!atom_ || !saveJob_) return;
    StopEditing();
    const auto& g = PlanGridView;
    std::vector<TPlanCAVRow> rows;
    // Every data row is passed on, with its selection as a flag, so the matching action sees the
    // whole plan and decides on the picked rows itself.
    for (int row = FirstDataRow(); row <= LastDataRow() && row - 2 < saveJob_->Count(); ++row) {
        const TPaymentPlanDataItem& item = saveJob_->GetPaymentPlanDataItem(row - 2);
        TPlanCAVRow& r = rows.emplace_back();
        r.Picked = PlanCellChecked(g, ppcSelect, row);
        r.PrepayBalance = PlanCellValue(g, ppcYufYe, row);
        r.OpenAmount = PlanCellValue(g, ppcWfMoney, row);
        r.RwID = item.RwID();
        r.BillFlag = item.BillFlag;
    }
    TPlanCAVAction action(PybModuleContext());
    // The callback lets the action reload the grid, which rebuilds the rows and the save job from
    // the service.
    action.Execute(rows, atom_->Condition.Data.Date, [this] { RefreshData(); });
}

void TPaymentPlanFrame::PrintGrid(bool print) {
    PrintPlanGrid(PlanGridView, "应付款计划明细", PybModuleContext().GetOrgName(), PybModuleContext().GetCurrUser(),
                  print);
}

}  // namespace payables_client
