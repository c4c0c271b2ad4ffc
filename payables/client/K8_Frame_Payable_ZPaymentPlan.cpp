/*
 * Shows what is owed to each supplier, lets the user plan payments, saves the plan and generates
 * payment bills from it. FindData fills the condition atom_, and RefreshData loads the answer into
 * the grid and into saveJob_ side by side, so grid row r belongs to item r - 2. Edits change only
 * the grid, through AfterDataChange; the items keep the loaded or saved amounts, which is how
 * ContentChanged finds unsaved work. SaveData carries the grid into the job, and CreateFkd,
 * allowed only without unsaved edits, makes one bill after another. The flag updating_ keeps the
 * screen's own cell writes from counting as edits.
 */
#include "K8_Frame_Payable_ZPaymentPlan.h"

#include <cmath>
#include <optional>
#include <vector>

#include "K8_Frame_Payable_PaymentPlan.h"
#include "K8_Frame_Payable_ZPaymentPlanFindCon.h"
#include "K8_Util_Payable_Interface.h"
#include "K8_Util_Payable_PlanGrid.h"
#include "platform/core/money.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payables_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/recordset.h"

namespace payables_client {

K8_REGISTER_FRAMES(TZPaymentPlanFrame);

using payables_jobs::TPaymentPlanDataItem;

namespace {

constexpr const char* kSupplierWidthKey = "ColWidthCode_YF_ZPaymentPlan";

struct TZColumnDef {
    const char* Header;
    const char* Field;  // nullptr: not from the answer
    int Width;
};
// The entries stand in the order of the zpc column constants that index them. RefreshData looks up
// the Field of the columns from zpcGysCode to zpcPFYM, so none of those may be nullptr.
const TZColumnDef kSupplierColumns[zpcColCount] = {
    {"", nullptr, 0},           {"序号", nullptr, 35},         {"供应商代码", "GysCode", 100},
    {"供应商名称", "GysName", 200}, {"应付金额", "YingFuM", 100}, {"已付金额", "YiFuM", 100},
    {"未付金额", "WFM", 100},    {"本次计划", "PFM", 100},      {"计划余额", "PFYM", 100},
    {"付清", nullptr, 35},
};

// Account kinds of the default accounts, and the kind value of an account
// paid through a settlement mode.
constexpr int32_t kDiscountAccountKind = 49;
constexpr int32_t kPaymentAccountKind = 506;
// Compared with the account kind in column kmKind, whereas the two values above are matched with
// the use category in kmUse.
constexpr int32_t kSettledAccountKind = 13;
// Accounts: the use category, the account kind and the default flag of its category.
constexpr int16_t kmUse = 68, kmKind = 52, kmDefault = 75;
// Settlement modes: the default flag.
constexpr int16_t jsDefault = 33;

// Head columns of the payment bill written here (YF_Fk1).
enum : int16_t {
    fkBillType = 14, fkBillDate = 15, fkGysID = 32, fkGysCode = 33, fkGysName = 34, fkDebitKm = 35,
    fkMoney = 44, fkCurrency = 45, fkRate = 48, fkRemark = 51, fkSettleMode = 52, fkLocalMoney = 56,
    fkDiscount = 57, fkAllMoney = 59, fkLocalAllMoney = 60, fkPaymentKm = 63, fkDiscountKm = 66,
    fkRedBlueFlag = 73, fkYwDate = 79, fkCAVLabel = 80, fkHasBody = 81, fkOperator = 91, fkAccPeriod = 94,
    fkAccYear = 95,
};
// Detail columns (YF_Fk2).
enum : int16_t {
    fdYfRwID = 32, fdSrcBillType = 33, fdSettled = 35, fdPaid = 36, fdFlag = 38, fdSrcMoney = 52, fdOpen = 54,
};

platform::TQELRecordSetField SupplierPlanField(const platform::IQELRecordSet& rs, const char* name) {
    return PlanAnswerField(rs, name, "付款计划");
}

}  // namespace

// ---- the message sink ---------------------------------------------------------------

void TCreateFKDMsgInf::LogMsg(int, const std::string& text, bool& flag) {
    // The last text that is not empty wins, so an empty message cannot wipe out the reason of a
    // refusal that CreateFkd shows afterwards.
    if (!text.empty()) last_ = text;
    flag = false;
}

// Questions of the model are answered with no and without a dialog, here and in QueryMsg, so
// generating a series of bills does not wait for the user.
bool TCreateFKDMsgInf::AskMsg(const std::string&) { return false; }

int TCreateFKDMsgInf::QueryMsg(const std::string&) { return platform::bqNo; }

// ---- the screen --------------------------------------------------------------------------

TZPaymentPlanFrame::TZPaymentPlanFrame() {
    SaveAction.OnExecute = [this](platform::TComponent&) { SaveData(); };
    FindAction.OnExecute = [this](platform::TComponent&) { FindData(); };
    PPDetailAction.OnExecute = [this](platform::TComponent&) { ShowDetail(); };
    CreateFkdActionItem.OnExecute = [this](platform::TComponent&) { CreateFkdAction(); };
    RefreshAction.OnExecute = [this](platform::TComponent&) { RefreshData(); };
    SelectAllAction.OnExecute = [this](platform::TComponent&) { SelectAll(); };
    CancelAllAction.OnExecute = [this](platform::TComponent&) { CancelAll(); };
    PreviewAction.OnExecute = [this](platform::TComponent&) { PrintGrid(false); };
    PrintAction.OnExecute = [this](platform::TComponent&) { PrintGrid(true); };
    ExportAction.OnExecute = [this](platform::TComponent&) { ExportPlanGrid(PlanGridView); };
    ExitAction.OnExecute = [this](platform::TComponent&) { Leave(); };
    PlanGridView.OnDblClick = [this](platform::TComponent&) { ShowDetail(); };
    PlanGridView.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState) {
        TogglePlanCheckOnSpace(PlanGridView, zpcIsAll, key);
    };
}

uint32_t TZPaymentPlanFrame::GetDefaultSvcID() const { return PayablesServiceID; }

void TZPaymentPlanFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // An object of another type leaves the condition as it is, and InitFrame supplies the login
    // date where no date is set.
    if (auto* atom = dynamic_cast<TPaymentPlanConFilterAtom2*>(object)) atom_.Condition.Assign(atom->Condition);
}

void TZPaymentPlanFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("付款计划");
    SetupGrid();
    platform::TK8UIContext& ctx = PybModuleContext();
    if (atom_.Condition.Data.Date == 0) atom_.Condition.Data.Date = ctx.GetCurrLoginDate();
    lbUnit.SetCaption(ctx.GetOrgName());
    // The job lives as long as the screen and not just for one save: between requests its items
    // hold the amounts that edits are compared with.
    saveJob_ = std::make_unique<payables_jobs::TPaymentPlanZSaveJob>();
    saveJob_->ApportionRule = payables_jobs::pparFIFO;
    updating_ = false;
    // The screen starts to listen only after SetupGrid has written the headers, so these do not
    // arrive as data changes.
    PlanGridView.SetDataEvent(this);
}

void TZPaymentPlanFrame::SetupGrid() {
    auto& g = PlanGridView;
    g.SetColCount(zpcColCount);
    // Row 0 is hidden, row 1 holds the headers and the last row the totals; suppliers start at row
    // 2. The loops of this screen rely on this layout.
    g.SetRowCount(3);
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    g.SetRowVisible(0, false);
    g.Columns(0).Visible = false;
    g.Options |= platform::goEditing;
    g.TailRowCount = 1;
    for (int col = 0; col < zpcColCount; ++col) {
        const TZColumnDef& def = kSupplierColumns[col];
        g.PutCell(col, 1, def.Header);
        auto& column = g.Columns(col);
        if (def.Width > 0) column.Width = def.Width;
        // Only the planned amount and the tick can be edited; the other amounts come from the
        // service or are calculated.
        column.ReadOnly = col != zpcPFM && col != zpcIsAll;
        if (col >= zpcYingFuM && col <= zpcPFYM) column.Alignment = platform::taRightJustify;
    }
}

void TZPaymentPlanFrame::CustomizeFrame() {
    // Without a confirmed condition there is nothing to show, so cancelling the first dialog
    // closes the screen.
    if (!FindData()) CloseParentForm(true);
    PlanGridView.FocusCell(zpcPFM, 2);
    LoadPlanColumnWidths(PlanGridView, kSupplierWidthKey);
}

void TZPaymentPlanFrame::FinalFrame() {
    // The grid lets go of the screen before the rest is taken down; a different listener set in
    // the meantime is left alone.
    if (PlanGridView.DataEvent() == this) PlanGridView.SetDataEvent(nullptr);
    saveJob_.reset();
    StorePlanColumnWidths(PlanGridView, kSupplierWidthKey);
    TK8ClientBaseFrame::FinalFrame();
}

bool TZPaymentPlanFrame::FindData() {
    // The dialog works on atom_ itself, so the confirmed condition is already in place for the
    // refresh. Any result other than 1 leaves the grid unchanged.
    if (platform::GetFrameMgr().ShowModalFrame(this, cls_PZPlFdCdiFrame, &atom_) != 1) return false;
    RefreshData();
    return true;
}

void TZPaymentPlanFrame::RefreshData() {
    platform::TK8UIContext& ctx = PybModuleContext();
    auto request = NewRequest();
    auto& job = request.Add<payables_jobs::TPaymentPlanFindJob>(payables_jobs::jm_pfp_ZFind);
    job.Year = ctx.GetModuleYear();
    job.Period = ctx.PeriodOfDate(atom_.Condition.Data.Date);
    job.Condition.Assign(atom_.Condition);
    request.Execute();
    const platform::IQELRecordSet rs = job.RecordSet();
    if (!rs) throw platform::EQELException("付款计划的查询没有返回结果。");
    // Every field is looked up before the grid changes: a wrong answer leaves it as it was.
    std::vector<std::optional<platform::TQELRecordSetField>> fields(zpcColCount);
    // Only these columns come from the answer. The others keep an empty optional, which must not
    // be dereferenced below.
    for (int col = zpcGysCode; col <= zpcPFYM; ++col) fields[size_t(col)] = SupplierPlanField(rs, kSupplierColumns[col].Field);
    const platform::TQELRecordSetField gysID = SupplierPlanField(rs, "GysID");

    auto& g = PlanGridView;
    TPlanFlagScope updating(updating_);
    g.BeginUpdate();
    // Ends the grid update on an exception too. It is declared after the updating_ scope and so
    // destroyed before it, which means EndUpdate still runs with the flag set.
    struct TEnd {
        platform::TK8GridView& g;
        ~TEnd() { g.EndUpdate(); }
    } end{g};
    for (int row = 2; row < g.RowCount(); ++row)
        for (int col = 0; col < zpcColCount; ++col) g.PutCell(col, row, "");
    // The items are rebuilt together with the rows; one left over would shift the pairing of item
    // i with row i + 2.
    saveJob_->Clear();
    // Two head rows and the total row come on top: 4 suppliers give 7 rows, with data in rows 2 to
    // 5 and totals in row 6.
    ResizePlanGrid(g, rs->RecordCount() + 3);
    platform::Currency sums[zpcColCount] = {};
    int row = 2;
    for (rs->First(); !rs->Eof(); rs->Next(), ++row) {
        g.PutCell(zpcNo, row, std::to_string(row - 1));
        g.PutCell(zpcGysCode, row, fields[zpcGysCode]->AsString());
        g.PutCell(zpcGysName, row, fields[zpcGysName]->AsString());
        for (int col = zpcYingFuM; col <= zpcPFYM; ++col) {
            const double value = fields[size_t(col)]->AsFloat();
            g.PutCell(col, row, PlanAmountText(value));
            sums[col] += platform::MoneyOf(value);
        }
        const double open = fields[zpcWFM]->AsFloat(), plan = fields[zpcPFM]->AsFloat();
        // The tick means planned in full: open 100 and plan 100 set it, open 100 and plan 30 do
        // not. With nothing open it stays off, although both amounts are then equal at 0.
        g.PutCell(zpcIsAll, row, open != 0 && !PlanAmountsDiffer(plan, open) ? kPlanTick : "");
        g.Cell(zpcPFM, row).Color = kPlanCellColor;
        auto& item = saveJob_->Add<TPaymentPlanDataItem>();
        item.SetKey(gysID.AsInteger());
        // This is the amount ContentChanged compares the cell with. Loading is no edit, so the
        // changed mark is taken off again.
        item.Data.CurrPlanMoney = PlanRound2(plan);
        item.SetChanged(false);
    }
    // Without suppliers the last row stays blank instead of showing zero totals.
    if (rs->RecordCount() > 0) {
        const int totals = TotalRow();
        g.PutCell(zpcGysCode, totals, "合  计");
        for (int col = zpcYingFuM; col <= zpcPFYM; ++col) g.PutCell(col, totals, PlanAmountText(sums[col].ToDouble()));
    }
    // The plan and tick columns are editable as a whole, so the total row has to be locked cell by
    // cell.
    for (int col = 0; col < zpcColCount; ++col) g.Cell(col, TotalRow()).ReadOnly = true;
    g.TailRowCount = 1;
}

void TZPaymentPlanFrame::AfterDataChange(platform::TK8GridView& sender, int col, int row) {
    // The writes below change cells of the same grid; without this test they would come back here
    // as new edits.
    if (updating_) return;
    // Only the two editable columns of supplier rows count; head rows and the total row are left
    // out.
    if ((col != zpcPFM && col != zpcIsAll) || row < 2 || row > sender.RowCount() - 2) return;
    // Tick and amount drive each other. With 100 open, typing 30 leaves a balance of 70 and no
    // tick; setting the tick makes the plan 100 and the balance 0, and clearing it makes the plan
    // 0.
    const double u = PlanCellValue(sender, zpcWFM, row);
    const bool isNumber = col == zpcIsAll || PlanCellIsNumber(sender, zpcPFM, row);
    const double plan = col == zpcIsAll ? (PlanCellChecked(sender, zpcIsAll, row) ? u : 0)
                                        : PlanCellValue(sender, zpcPFM, row);
    TPlanFlagScope updating(updating_);
    // A text that is no number stays as typed, for the check to name its row.
    if (isNumber) sender.SetCells(zpcPFM, row, PlanAmountText(plan));
    sender.SetCells(zpcPFYM, row, PlanAmountText((platform::MoneyOf(u) - platform::MoneyOf(plan)).ToDouble()));
    SetPlanCellChecked(sender, zpcIsAll, row, !PlanAmountsDiffer(u, plan) && u != 0);
    // SelectAll and CancelAll hold the totals back while they run through the rows and write them
    // once at the end.
    if (!deferTotals_) WriteTotals();
}

void TZPaymentPlanFrame::WriteTotals() {
    // Needed here as well, because SelectAll and CancelAll call this outside AfterDataChange.
    TPlanFlagScope updating(updating_);
    WritePlanTotals(PlanGridView, zpcPFM, zpcPFYM);
}

void TZPaymentPlanFrame::SelectAll() {
    {
        TPlanFlagScope defer(deferTotals_);
        // Only the tick is set; AfterDataChange reacts to it and copies the open amount into the
        // plan. For that reason updating_ must stay off during the loop.
        for (int row = 2; row <= LastDataRow(); ++row) SetPlanCellChecked(PlanGridView, zpcIsAll, row, true);
    }
    WriteTotals();
}

void TZPaymentPlanFrame::CancelAll() {
    {
        TPlanFlagScope defer(deferTotals_);
        // Works like SelectAll: clearing the tick lets AfterDataChange set the plan to 0.
        for (int row = 2; row <= LastDataRow(); ++row) SetPlanCellChecked(PlanGridView, zpcIsAll, row, false);
    }
    WriteTotals();
}

// Stops at the first bad row and names it by the number in its first visible column, which is the
// grid row less 1.
bool TZPaymentPlanFrame::CheckDataBeforSave() {
    const auto& g = PlanGridView;
    for (int row = 2; row <= LastDataRow(); ++row) {
        const std::string n = std::to_string(row - 1);
        if (!PlanCellIsNumber(g, zpcPFM, row)) {
            platform::K8MsgHint("第" + n + "行输入的不是有效金额，请重新录入。");
            return false;
        }
        const double plan = PlanCellValue(g, zpcPFM, row);
        if (plan < 0) {
            platform::K8MsgHint("第" + n + "行计划金额不能小于0。");
            return false;
        }
        // An equal amount passes, so a supplier can be planned in full. The comparison ignores the
        // sign of the open amount.
        if (std::fabs(PlanCellValue(g, zpcWFM, row)) < std::fabs(plan)) {
            platform::K8MsgHint("第" + n + "行计划金额不能大于未付金额。");
            return false;
        }
    }
    return true;
}

bool TZPaymentPlanFrame::SaveData() {
    auto& g = PlanGridView;
    // Editing ends and the focus leaves the plan column before the check, so that the check reads
    // the finished cell text.
    StopPlanEditing(g);
    g.FocusCell(zpcGysName, g.Row());
    if (!CheckDataBeforSave()) return false;
    platform::TK8UIContext& ctx = PybModuleContext();
    // The plan rows as they were: a failed save puts them back, so the
    // edits still count as unsaved.
    std::vector<payables_jobs::TPaymentPlanItemBlock> before;
    for (int i = 0; i < saveJob_->Count(); ++i) before.push_back(saveJob_->GetPaymentPlanDataItem(i).Data);
    auto request = NewRequest();
    saveJob_->SetMethod(payables_jobs::jm_psp_ZSave);
    request.AddJobObject(*saveJob_, PayablesServiceID);
    // Takes the planned amounts over from the grid, item i from row i + 2; the total row is never
    // read.
    for (int i = 0; i < saveJob_->Count() && i + 2 <= LastDataRow(); ++i)
        saveJob_->GetPaymentPlanDataItem(i).SetCurrPlanMoney(PlanCellValue(g, zpcPFM, i + 2));
    saveJob_->Condition.Assign(atom_.Condition);
    saveJob_->Year = ctx.GetModuleYear();
    saveJob_->Period = ctx.PeriodOfDate(atom_.Condition.Data.Date);
    saveJob_->RowCount = saveJob_->Count();
    try {
        request.Execute();
    } catch (...) {
        // The screen owns the job and only lends it to the request. It is detached on success and
        // on failure, so that it outlives the local request and can be sent again.
        request.Detach(*saveJob_);
        saveJob_->ResetJobStatue();
        // The items already carry the new amounts at this point. Left that way, ContentChanged
        // would find no difference and the failed edits would pass for saved.
        for (size_t i = 0; i < before.size(); ++i) saveJob_->GetPaymentPlanDataItem(int(i)).Data = before[i];
        throw;
    }
    request.Detach(*saveJob_);
    saveJob_->ResetJobStatue();
    // The items now hold what was saved and become the new basis for comparison.
    for (int i = 0; i < saveJob_->Count(); ++i) saveJob_->GetPaymentPlanDataItem(i).SetChanged(false);
    return true;
}

// Compares amounts instead of tracking edits: a plan changed from 50 to 30 and back to 50 counts
// as unchanged. Without a job or items there is nothing to save.
bool TZPaymentPlanFrame::ContentChanged() const {
    if (!saveJob_ || saveJob_->Count() == 0) return false;
    for (int i = 0; i < saveJob_->Count() && i + 2 <= LastDataRow(); ++i)
        if (PlanAmountsDiffer(PlanCellValue(PlanGridView, zpcPFM, i + 2), saveJob_->GetPaymentPlanDataItem(i).CurrPlanMoney()))
            return true;
    return false;
}

void TZPaymentPlanFrame::ShowDetail() {
    const int row = PlanGridView.Row();
    // Head rows, the total row and rows without an item have no supplier to open.
    if (row < 2 || row > LastDataRow() || row - 2 >= saveJob_->Count()) return;
    TPaymentPlanDataItem& item = saveJob_->GetPaymentPlanDataItem(row - 2);
    TPaymentPlanConFilterAtom2 detail;
    detail.Condition.Assign(atom_.Condition);
    // Both ends of the supplier range get the same ID, which narrows the main condition to the
    // supplier of this row.
    detail.Condition.Data.GysIDFrom = detail.Condition.Data.GysIDTo = item.Key();
    detail.Condition.Data.KmID = atom_.Condition.Data.KmID;
    detail.Rule = payables_jobs::TPPApportionRule(saveJob_->ApportionRule);
    // The amount travels both ways: the plan of the row goes in, and what the dialog leaves here
    // is read back when it answers 1.
    detail.Amount = PlanCellValue(PlanGridView, zpcPFM, row);
    const int answer = platform::GetFrameMgr().ShowModalFrame(this, cls_PaymentPlanFrame, &detail);
    if (answer == 1) {
        {
            // The flag keeps this write from being handled as a typed amount.
            TPlanFlagScope updating(updating_);
            PlanGridView.SetCells(zpcPFM, row, PlanAmountText(detail.Amount));
        }
        // Grid and item are changed together, so an amount confirmed in the detail screen does not
        // count as unsaved.
        item.Data.CurrPlanMoney = detail.Amount;
        item.SetChanged(false);
    }
    // Runs whatever the answer was. It clears and refills the job, so the reference item must not
    // be used after it.
    RefreshData();
}

void TZPaymentPlanFrame::CreateFkdAction() {
    // A bill takes its total from the grid but its detail rows from the service, so plan and grid
    // have to agree before any bill is made.
    if (ContentChanged()) {
        platform::K8MsgHint("请先保存应付款计划再生成付款单。");
        return;
    }
    CreateFkd();
}

// Looks through the accounts whose use category equals kind and returns the ID of the first one
// flagged as default. The result 0 means that there is none, and the callers treat it as no
// account.
int32_t TZPaymentPlanFrame::GetDefaultKmID(int32_t kind) {
    platform::TBaseDataGetGivenDataFilterAtom atom(platform::tbl_Account);
    atom.SetUserDynamicFilter(
        [kind](platform::TBaseDataAtom&, platform::TK8CacheItem& row) { return row.FieldByColumnID(kmUse).AsInteger() == kind; });
    platform::DoFilterObject(atom, 1);
    for (platform::TK8CacheItem* row : atom.Rows())
        if (row->FieldByColumnID(kmDefault).AsBoolean()) return row->FieldByColumnID(1).AsInteger();
    return 0;
}

// Returns the first settlement mode flagged as default, or 0, in which case CreateBill leaves the
// field of the head unset.
int32_t TZPaymentPlanFrame::GetDefaultJSModeID() {
    platform::TBaseDataExtraCommQueryAtom atom(platform::tbl_SettleMode);
    atom.Flag = 1;
    platform::DoFilterObject(atom, 1);
    for (platform::TK8CacheItem* row : atom.Rows())
        if (row->FieldByColumnID(jsDefault).AsBoolean()) return row->FieldByColumnID(1).AsInteger();
    return 0;
}

void TZPaymentPlanFrame::CreateFkd() {
    auto& g = PlanGridView;
    lastProgressMax_ = 0;
    int n = 0;
    // Counts with the same conditions as the generating loop below, so that the progress steps
    // match the bills.
    for (int row = 2; row <= LastDataRow(); ++row)
        if (PlanCellIsNumber(g, zpcPFM, row) && PlanCellValue(g, zpcPFM, row) > 0) ++n;
    // With no positive plan the method ends before the bill model is created.
    if (n == 0) return;
    const int32_t discountKm = GetDefaultKmID(kDiscountAccountKind);
    const int32_t paymentKm = GetDefaultKmID(kPaymentAccountKind);
    // The sink outlives the model, which may still talk to it while it is freed.
    TCreateFKDMsgInf sink;
    std::unique_ptr<platform::TBizModel> model = platform::GetBillware().CreateModel(cls_PaymentModel, this);
    auto* bill = dynamic_cast<platform::TAbstractBillBusinessModel*>(model.get());
    if (!bill) throw platform::EQELException("付款单的业务模型不可用。");
    platform::TBizModel::TMsgLogScope scope(*model, &sink);
    // Checked once before the first bill: if the model demands a payment account and no default
    // exists, no bill is begun.
    if (const platform::TK8CtrlColumnSet* cs = model->GetMasterCtrlColumnSets().FindColumnSet(fkPaymentKm);
        cs && cs->Required() && paymentKm == 0) {
        platform::K8MsgHint("付款单的付款科目必填，请先设置缺省的付款科目。");
        return;
    }
    int32_t settleMode = 0;
    // The settlement mode is looked up only when the payment account is of the kind that needs
    // one; otherwise 0 is passed on.
    if (paymentKm > 0) {
        platform::TK8CacheItem* account =
            GetK8Context().LookUpBaseData(platform::tbl_Account, 1, platform::Variant(int64_t(paymentKm)));
        if (account && account->FieldByColumnID(kmKind).AsInteger() == kSettledAccountKind) settleMode = GetDefaultJSModeID();
    }
    std::unique_ptr<platform::TBillDsgnProgressCtrl> progress;
    // Progress appears from 10 bills on. The extra step stands for the final refresh: 12 bills
    // give 13 steps.
    if (n >= 10) {
        progress = std::make_unique<platform::TBillDsgnProgressCtrl>(&g, n + 1);
        lastProgressMax_ = n + 1;
        if (auto* form = ParentForm()) form->Repaint();
    }
    for (int row = 2; row <= LastDataRow(); ++row) {
        // Rows without a valid positive amount are passed over and do not stop the run.
        if (!PlanCellIsNumber(g, zpcPFM, row)) continue;
        const double q = PlanCellValue(g, zpcPFM, row);
        if (q <= 0) continue;
        if (progress) progress->SetTitle("正在生成供应商[" + g.Cells(zpcGysName, row) + "]的付款单...");
        // Emptied for each supplier, so that a refusal cannot show a message left by an earlier
        // bill.
        sink.Clear();
        std::optional<bool> saved;
        try {
            saved = CreateBill(*bill, row, q, discountKm, paymentKm, settleMode);
        } catch (const platform::EQELException& e) {
            // The error text goes through the sink, so that a thrown error and a refusal by the
            // model end in the same message below.
            bool flag = false;
            sink.LogMsg(3, e.Message(), flag);
            saved = false;
        }
        if (!*saved) {
            // Generation stops at the refused bill; the bills before it stay.
            if (!sink.LastMessage().empty()) platform::K8MsgHint(sink.LastMessage());
            return;
        }
        if (progress) progress->StepIt();
    }
    RefreshData();
    if (progress) progress->StepIt();
}

// Fills and saves one payment bill for the supplier of a grid row. False means refused and stops
// the run in CreateFkd; true also covers a supplier without payables bills, for whom nothing is
// saved.
bool TZPaymentPlanFrame::CreateBill(platform::TAbstractBillBusinessModel& model, int row, double amount,
                                    int32_t discountKm, int32_t paymentKm, int32_t settleMode) {
    platform::TK8UIContext& ctx = PybModuleContext();
    const auto& cond = atom_.Condition.Data;
    const int32_t supplier = saveJob_->GetPaymentPlanDataItem(row - 2).Key();
    // One model serves the whole run, so the bill of the previous supplier is put away first.
    model.NoneBill();
    // A model that refuses a new bill has said why (or logged it to the sink).
    if (!model.AddBill() || !model.GetMasterCacheItem()) return false;
    model.BeginUpdate((1u << 0) | (1u << 1));
    bool open = true;
    // Closes the update opened above on each way out; the flag keeps a finished update from being
    // closed again.
    auto endUpdate = [&] {
        if (open) model.EndUpdate();
        open = false;
    };
    try {
        platform::TK8CacheItem& head = *model.GetMasterCacheItem();
        // Returns the field for a column ID, and the SetAs call that follows writes it.
        auto set = [&head](int16_t column) -> platform::TQELPrmtrObjFld { return head.FieldByColumnID(column); };
        set(fkBillType).SetAsInteger(model.GetBillTypes().BillType);
        set(fkBillDate).SetAsDateTime(cond.Date);
        set(fkYwDate).SetAsDateTime(cond.Date);
        set(fkGysID).SetAsInteger(supplier);
        set(fkGysCode).SetAsString(PlanGridView.Cells(zpcGysCode, row));
        set(fkGysName).SetAsString(PlanGridView.Cells(zpcGysName, row));
        set(fkAllMoney).SetAsFloat(amount);
        set(fkLocalAllMoney).SetAsFloat(amount);
        set(fkPaymentKm).SetAsInteger(paymentKm);
        // With 0 the field is not written at all, so no invalid mode ID gets into the bill.
        if (settleMode > 0) set(fkSettleMode).SetAsInteger(settleMode);
        // A supplier not found in the base data keeps the rate 0 and so gets no discount.
        double rate = 0;
        if (platform::TK8CacheItem* gys =
                ctx.LookUpBaseData(platform::tbl_Supplier, 1, platform::Variant(int64_t(supplier))))
            rate = gys->FieldByName("DiscountRate").AsFloat();
        double net = amount;
        // A discount needs both an account to book it on and a rate. An amount of 1000 at a rate
        // of 2 gives a discount of 20.00 and a net of 980.00; a half cent such as 1.005 becomes
        // 1.00.
        if (discountKm > 0 && rate > 0) {
            // the discount is the rate's percentage of the amount, to the cent half to even
            const platform::Currency discount = platform::ConvertMoney(
                platform::MoneyOf(amount), rate / 100, platform::TRateMode::Multiply, 2, platform::TMoneyRounding::HalfToEven);
            set(fkDiscountKm).SetAsInteger(discountKm);
            set(fkDiscount).SetAsFloat(discount.ToDouble());
            // The net is what remains after the rounded discount, so that the two always add up to
            // the planned amount.
            net = (platform::MoneyOf(amount) - discount).ToDouble();
        }
        set(fkCurrency).SetAsInteger(1);
        set(fkRate).SetAsFloat(1.0);
        set(fkMoney).SetAsFloat(net);
        set(fkLocalMoney).SetAsFloat(net);
        set(fkHasBody).SetAsBoolean(true);
        set(fkRedBlueFlag).SetAsInteger(0);
        set(fkCAVLabel).SetAsInteger(0);
        set(fkOperator).SetAsString(ctx.GetCurrUser());
        set(fkRemark).SetAsString("根据应付款计划自动生成的付款单。");
        set(fkAccYear).SetAsInteger(ctx.GetModuleYear());
        set(fkAccPeriod).SetAsInteger(ctx.GetCurrPeriod());
        model.ResetDetailData();

        payables_jobs::TFindYFdForCreaeFkdInfo info;
        info.KmID = cond.KmID;
        info.Key = supplier;
        info.Year = ctx.GetModuleYear();
        info.CutOffDate = cond.Date;
        const auto sets = platform::SimpleCall(info, 0, PayablesServiceID, {}, {0, 1, 3});
        const platform::IQELRecordSet rs = sets.empty() ? nullptr : sets.front();
        // Reported as success, so the run goes on with the next supplier. The bill begun above is
        // left without being saved.
        if (!rs || rs->RecordCount() == 0) {
            // No payables bill of the supplier: no payment bill.
            endUpdate();
            return true;
        }
        // Inside this block open is the field of the open amount and hides the flag of the same
        // name; endUpdate still works on the flag.
        const auto rwID = SupplierPlanField(rs, "RwId"), open = SupplierPlanField(rs, "VirYfYe"), plan = SupplierPlanField(rs, "PlanFkMoney"),
                   all = SupplierPlanField(rs, "AllYfMoney"), km = SupplierPlanField(rs, "CreditKmID");
        // The head holds a single debit account, taken from the first payables bill. The cursor
        // has to stand on that record before the account is read.
        rs->First();
        set(fkDebitKm).SetAsInteger(km.AsInteger());
        for (; !rs->Eof(); rs->Next()) {
            model.InsertItem(0, -1, 1);
            // The new row is fetched as the last one, which relies on the insert above adding it
            // at the end.
            platform::TK8CacheItem& d = model.BillDataObj().DetailItem(model.BillDataObj().DetailCount() - 1);
            d.FieldByColumnID(fdYfRwID).SetAsInteger(rwID.AsInteger());
            d.FieldByColumnID(fdSrcBillType).SetAsInteger(payables_jobs::pbtPayableBill);
            d.FieldByColumnID(fdOpen).SetAsFloat(open.AsFloat());
            // The planned amount is written twice, here as the settled amount and below as the
            // paid amount.
            d.FieldByColumnID(fdSettled).SetAsFloat(plan.AsFloat());
            d.FieldByColumnID(fdSrcMoney).SetAsFloat(all.AsFloat());
            d.FieldByColumnID(fdPaid).SetAsFloat(plan.AsFloat());
            d.FieldByColumnID(fdFlag).SetAsBoolean(true);
        }
    } catch (...) {
        // The update is closed before the error travels on to CreateFkd, which shows its text and
        // ends the run.
        endUpdate();
        throw;
    }
    // The update ends before the save. Both calls stand outside the try block, so an error in them
    // goes straight to the caller.
    endUpdate();
    return model.SaveBill();
}

void TZPaymentPlanFrame::Leave() {
    // An amount still being edited has to be finished first, or ContentChanged would compare the
    // old cell text.
    StopPlanEditing(PlanGridView);
    PlanGridView.FocusCell(zpcGysName, PlanGridView.Row());
    if (ContentChanged()) {
        const int answer = platform::K8MsgQuery("付款计划内容已经改变，保存吗？");
        // Cancel keeps the screen open with its edits; No goes on to close it without saving.
        if (answer == platform::mrCancel) return;
        if (answer == platform::mrYes) SaveData();
    }
    CloseParentForm();
}

void TZPaymentPlanFrame::PrintGrid(bool print) {
    // Preview and print share this path and differ only in the last argument, which is false for
    // the preview.
    PrintPlanGrid(PlanGridView, "应付款计划", PybModuleContext().GetOrgName(), PybModuleContext().GetCurrUser(), print);
}

}  // namespace payables_client
