/*
 * Connects the write-off screen's buttons and fields to its model and supplies helpers for picking
 * base data, tool bars, state and printing. InitFrame creates the model, CustomizeFrame binds the
 * callbacks and starts it, and FinalFrame finalizes and frees it. The model changes state_ through
 * the filter handler, and the OnUpdate handlers derive from it which actions and panels are
 * enabled. Record data goes to the controls through ShowRecord and back through PushRecord;
 * showing_ keeps the screen's own filling from counting as a user change.
 */
#include "K8_Frame_Receivables_BadDebt_Occur.h"

#include <fmt/format.h>

#include "K8_Util_Receivables_Organize.h"
#include "platform/core/errors.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmBadDebtOccur);

using platform::TK8CacheItem;

// The selection's answer rows live in the atom: the chosen row is kept here
// until the next pick.
TK8CacheItem* PickBaseDataRow(platform::TQELFilterParticipant& sender, uint32_t tableID) {
    // One static row serves all callers, so a returned pointer dies with the next confirmed pick.
    // The clone is needed because the atom is destroyed on return.
    static std::unique_ptr<TK8CacheItem> picked;
    platform::TBaseDataFilterAtom pick(tableID);
    pick.IsSelect = true;
    sender.DoFilterObject(pick, 1);
    // A cancelled pick returns nullptr but leaves the earlier row in place.
    if (pick.ResultCode != platform::brConfirmed || !pick.CacheItem()) return nullptr;
    picked.reset(dynamic_cast<TK8CacheItem*>(pick.CacheItem()->Clone().release()));
    return picked.get();
}

// Any table other than the customer table is treated as the currency table, so callers must pass
// one of the two. Only a currency also brings its code along.
void TakeCustomerOrCurrency(TK8CacheItem& e, uint32_t tableID, TK8CacheItem& row) {
    if (tableID == platform::tbl_Customer) {
        e.FieldByColumnID(bpcol::KHID).SetAsInteger(row.FieldByColumnID(1).AsInteger());
        e.FieldByColumnID(bpcol::KHName).SetAsString(row.FieldByColumnID(8).AsString());
    } else {
        e.FieldByColumnID(bpcol::HBID).SetAsInteger(row.FieldByColumnID(1).AsInteger());
        e.FieldByColumnID(bpcol::HBCode).SetAsString(row.FieldByColumnID(6).AsString());
        e.FieldByColumnID(bpcol::HBName).SetAsString(row.FieldByColumnID(8).AsString());
    }
}

// Separators use up a number too: with four actions before the first separator, that separator is
// TB5 and the next button TB6.
void FillBadDebtToolBar(platform::TToolBar& bar, std::initializer_list<platform::TAction*> actions) {
    int n = 0;
    for (platform::TAction* a : actions) {
        auto& b = bar.Create<platform::TToolButton>("TB" + std::to_string(++n));
        if (a) b.SetAction(a);
        else b.Separator = true;
    }
}

// The handler keeps a reference to state, so the variable must live as long as the definer can
// call it. An atom with Query set reads the state, any other one overwrites it; events in modes
// other than 2 are ignored.
void DefineBadDebtStateHandler(platform::TQELObjFilterDefiner& definer, uint8_t& state) {
    definer.Define<TBadDebtBMToFrameAtom>([&state](platform::TQELFilterEvent& e, TBadDebtBMToFrameAtom& atom) {
        if (e.Mode != 2) return;
        if (atom.Query)
            atom.State = state;
        else
            state = atom.State;
    });
}

// Only a Yes answer lets the caller leave.
bool AskLeaveUnsaved() {
    return platform::K8MessageBox("当前工作未保存，您确定要退出吗?", "提示信息", platform::mtConfirmation,
                                  platform::mbYesNo, platform::mrNo) == platform::mrYes;
}

void PrintBadDebtList(platform::TK8GridView& grid, bool print, const std::string& title) {
    // The title is captured by value, so the callback does not depend on the caller's string.
    PrintGrid(grid, print, [title](platform::TK8QAlysPrinter& printer) {
        printer.AddAppendString(title, 1, 9, true);
        printer.AddAppendString("{#页码:第n页/共m页}", 10);
        printer.AddAppendString("制表日期：{#日期:yyyy年mm月dd日}", 8);
        printer.AddAppendString(fmt::format("制表人：{}", RcvModuleContext().GetCurrUser()), 6);
    });
}

TFrmBadDebtOccur::TFrmBadDebtOccur() {
    SetCaption("坏账发生");
    GbList.SetAlign(platform::alClient);
    GvOccur.SetAlign(platform::alClient);
    EdtBillCode.MaxLength = 60;
    EdtBDReason.MaxLength = 60;
    EdtBillCode.SetEnabled(false);
    DtpBillDate.SetEnabled(false);
    CurBillYE.ReadOnly = true;
    ActRestoreCol.SetShortCut("Ctrl+Alt+D");

    // Tool bar: 增加, 修改, 删除, 取消 | 选择, 保存, 审核 | 预览, 打印 | 退出.
    FillBadDebtToolBar(ToolBar, {&ActAddNew, &ActModify, &ActDel, &ActCancel, nullptr, &ActChoose, &ActSave, &ActAudit,
                                 nullptr, &ActPreView, &ActPrint, nullptr, &ActExit});

    // Makes a click do nothing while there is no model, that is before InitFrame and after
    // FinalFrame. Preview, print and exit go without it because they do not use the model.
    auto guarded = [this](auto&& fn) { return [this, fn](platform::TComponent&) { if (model_) fn(); }; };
    ActAddNew.OnExecute = guarded([this] { model_->DoAddNewBadDebt(); });
    ActModify.OnExecute = guarded([this] { model_->DoModifyBadDebt(); });
    ActDel.OnExecute = guarded([this] { model_->DoDelBadDebt(); });
    ActCancel.OnExecute = guarded([this] { model_->DoCancelCurrChange(); });
    ActChoose.OnExecute = guarded([this] { model_->DoChooseYSBill(); });
    ActSave.OnExecute = guarded([this] { model_->DoSaveCurrChange(); });
    ActAudit.OnExecute = guarded([this] { model_->DoAuditBadDebt(); });
    ActPreView.OnExecute = [this](platform::TComponent&) { PrintBadDebtList(GvOccur, false, "坏账发生明细表"); };
    ActPrint.OnExecute = [this](platform::TComponent&) { PrintBadDebtList(GvOccur, true, "坏账发生明细表"); };
    ActExit.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    ActRestoreCol.OnExecute = guarded([this] { model_->RestoreGridLayout(); });

    auto yearOk = [this] { return model_ && model_->GetYearBool(); };
    ActAddNew.OnUpdate = [this, yearOk](platform::TComponent&) { ActAddNew.SetEnabled(Browsing() && yearOk()); };
    // Modify, delete and audit share one condition: no edit under way, a saved and unaudited
    // record under the cursor, and the model's year check passed. The action is captured by
    // reference, which holds because it is a member of this frame.
    auto onRecord = [this, yearOk](platform::TAction& a) {
        a.OnUpdate = [this, yearOk, &a](platform::TComponent&) {
            a.SetEnabled(Browsing() && CurrentIsOpen() && yearOk());
        };
    };
    onRecord(ActModify);
    onRecord(ActDel);
    onRecord(ActAudit);
    ActCancel.OnUpdate = [this, yearOk](platform::TComponent&) { ActCancel.SetEnabled(!Browsing() && yearOk()); };
    // A bill can be chosen only while adding; an existing write-off keeps its bill.
    ActChoose.OnUpdate = [this, yearOk](platform::TComponent&) {
        ActChoose.SetEnabled(state_ == bdbfaAddNew && yearOk());
    };
    ActSave.OnUpdate = [this, yearOk](platform::TComponent&) { ActSave.SetEnabled(!Browsing() && yearOk()); };
    // The exit action stays enabled itself; its update handler is used to switch the two panels.
    // Customer, currency and rate can be changed only while adding, the details in either kind of
    // edit.
    ActExit.OnUpdate = [this](platform::TComponent&) {
        PnlCondition.SetEnabled(state_ == bdbfaAddNew);
        GbDetail.SetEnabled(!Browsing());
    };
}

TFrmBadDebtOccur::~TFrmBadDebtOccur() = default;

void TFrmBadDebtOccur::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    DefineBadDebtStateHandler(definer, state_);
}

// The model has to exist before CustomizeFrame, which uses it without a check.
void TFrmBadDebtOccur::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    model_ = std::make_unique<TBadDebtOccurTransactor>(this);
    model_->Initialize(this);
    model_->OnBillBalance = [this](platform::Currency v) { CurBillYE.SetValue(v.ToDouble()); };
}

void TFrmBadDebtOccur::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // Callbacks and grid are set before the model starts, so that a record it announces while
    // starting already reaches the controls.
    BindControls();
    model_->SetGrid(&GvOccur);
    model_->InitializeTransactor();
}

// The amount handlers are detached first, then the model is finalized while the controls still
// exist, and the base class comes last.
void TFrmBadDebtOccur::FinalFrame() {
    CreOccurSum.OnChange = nullptr;
    CreCurrHL.OnChange = nullptr;
    if (model_) {
        model_->Finalize();
        model_.reset();
    }
    TK8ClientBaseFrame::FinalFrame();
}

void TFrmBadDebtOccur::FrameCloseQuery(bool& canClose) {
    // While browsing, canClose is left as the caller set it.
    if (!Browsing()) canClose = AskLeaveUnsaved();
}

// True if the cursor is on a record that is stored (RwID above 0) and not audited.
bool TFrmBadDebtOccur::CurrentIsOpen() const {
    if (!model_) return false;
    // Records start at grid row 2, so row 2 is record 0; a cursor above that gives a negative
    // index and counts as no record.
    const int index = GvOccur.Row() - 2;
    if (index < 0 || index >= model_->Records().Count()) return false;
    return model_->EditCopy().FieldByColumnID(bpcol::IsAudit).AsInteger() == 0 &&
           model_->EditCopy().FieldByColumnID(bpcol::RwID).AsInteger() > 0;
}

void TFrmBadDebtOccur::BindControls() {
    model_->OnRefreshControls = [this](TK8CacheItem& r) { ShowRecord(r); };
    model_->OnPushControls = [this](TK8CacheItem& r) { PushRecord(r); };
    // The amount or the rate changed: the home-currency amount follows.
    CreOccurSum.OnChange = [this](platform::TComponent&) { AmountChanged(); };
    CreCurrHL.OnChange = [this](platform::TComponent&) { AmountChanged(); };
    // The bad-debt date is not before the first day of the module's period.
    DpeOccurDate.OnChange = [this](platform::TComponent&) {
        platform::TK8UIContext& ctx = RcvModuleContext();
        const platform::TDateTime first = ctx.DateRangeOfPeriod(ctx.GetModuleYear(), ctx.GetCurrPeriod()).first;
        // In a period that begins on 1 March, 27 February becomes 1 March. Should SetDate fire
        // this handler again, the date is no longer before first, so it ends there.
        if (DpeOccurDate.Date() < first) DpeOccurDate.SetDate(first);
        if (model_ && !showing_) model_->VisitorModified = true;
    };
    EdtBDReason.OnChange = [this](platform::TComponent&) {
        if (model_ && !showing_) model_->VisitorModified = true;
    };
    BueKH.OnButtonClick = [this](platform::TComponent&) {
        TakeBaseData(platform::tbl_Customer, PickBaseDataRow(*this, platform::tbl_Customer));
    };
    BueHB.OnButtonClick = [this](platform::TComponent&) {
        TakeBaseData(platform::tbl_HB, PickBaseDataRow(*this, platform::tbl_HB));
    };
    // Typed text is looked up in column 6, the code column, while the button opens the picker.
    // TakeBaseData ignores a null row, so both ways may end without a result.
    BueKH.OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) {
        TakeBaseData(platform::tbl_Customer, RcvModuleContext().LookUpBaseData(platform::tbl_Customer, 6, text));
    };
    BueHB.OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) {
        TakeBaseData(platform::tbl_HB, RcvModuleContext().LookUpBaseData(platform::tbl_HB, 6, text));
    };
}

// Without showing_, setting the rate would make AmountChanged multiply it by the previous record's
// amount and mark the record as modified. The home-currency amount is shown as stored, not
// recomputed.
void TFrmBadDebtOccur::ShowRecord(TK8CacheItem& r) {
    showing_ = true;
    BueKH.SetText(r.FieldByColumnID(bpcol::KHName).AsString());
    BueHB.SetText(r.FieldByColumnID(bpcol::HBName).AsString());
    CreCurrHL.SetValue(r.FieldByColumnID(bpcol::ExchangeRate).AsFloat());
    EdtBillCode.SetText(r.FieldByColumnID(bpcol::BillCode).AsString());
    DtpBillDate.SetDate(r.FieldByColumnID(bpcol::BillDate).AsDateTime());
    DpeOccurDate.SetDate(r.FieldByColumnID(bpcol::BDDate).AsDateTime());
    CreOccurSum.SetValue(r.FieldByColumnID(bpcol::TotalSum).AsFloat());
    CreBwbOccurSum.SetValue(r.FieldByColumnID(bpcol::BWBTotalSum).AsFloat());
    EdtBDReason.SetText(r.FieldByColumnID(bpcol::BDReason).AsString());
    showing_ = false;
}

// Writes back only what the user types. Customer and currency enter the record through
// TakeCustomerOrCurrency, so their texts are not read here.
void TFrmBadDebtOccur::PushRecord(TK8CacheItem& r) {
    r.FieldByColumnID(bpcol::ExchangeRate).SetAsFloat(CreCurrHL.Value());
    r.FieldByColumnID(bpcol::BDDate).SetAsDateTime(DpeOccurDate.Date());
    r.FieldByColumnID(bpcol::TotalSum).SetAsFloat(CreOccurSum.Value());
    r.FieldByColumnID(bpcol::BWBTotalSum).SetAsFloat(CreBwbOccurSum.Value());
    r.FieldByColumnID(bpcol::BDReason).SetAsString(EdtBDReason.Text());
}

// An amount of 100 at rate 7.5 gives 750 in home currency. Changes made by ShowRecord are skipped,
// because the record brings its own figure.
void TFrmBadDebtOccur::AmountChanged() {
    if (showing_ || !model_) return;
    const platform::Currency amount = platform::Currency::FromDouble(CreOccurSum.Value());
    const platform::Currency rate = platform::Currency::FromDouble(CreCurrHL.Value());
    showing_ = true;
    CreBwbOccurSum.SetValue((rate * amount).ToDouble());
    showing_ = false;
    model_->VisitorModified = true;
}

void TFrmBadDebtOccur::TakeBaseData(uint32_t tableID, TK8CacheItem* row) {
    if (!model_ || !row) return;
    TK8CacheItem& e = model_->EditCopy();
    // The typed amount, date and reason are saved to the record first; otherwise ShowRecord at the
    // end would overwrite them with the old values.
    PushRecord(e);
    TakeCustomerOrCurrency(e, tableID, *row);
    model_->VisitorModified = true;
    // Another customer or currency: the chosen bill no longer fits.
    model_->SetHasSelectBill(false);
    ShowRecord(e);
}

}  // namespace receivables_client
