/*
 * Runs the bad-debt recovery screen, where a receipt is matched with earlier write-offs. Buttons
 * call the model's operations, and the model answers through callbacks that show a record, collect
 * the typed fields or show the receipt's balance. The edit state, kept up to date by the shared
 * state handler, decides what is enabled. The callbacks must be set before InitializeTransactor,
 * and showing_ separates values the screen writes from those the user types.
 */
#include "K8_Frame_Receivables_BadDebt_Retract.h"

#include "K8_Frame_Receivables_BadDebt_Occur.h"
#include "K8_Util_Receivables_Organize.h"
#include "platform/core/errors.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/menus.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmBadDebtRetract);

using platform::TK8CacheItem;

TFrmBadDebtRetract::TFrmBadDebtRetract() {
    SetCaption("坏账收回");
    GbList.SetAlign(platform::alClient);
    GvRetract.SetAlign(platform::alClient);
    GvBadDebtList.SetAlign(platform::alClient);
    EdtBillCode.MaxLength = 60;
    EdtBDReason.MaxLength = 60;
    // The receipt's data are shown, not typed.
    PnlReceipt.SetEnabled(false);

    // Tool bar: 增加, 修改, 删除, 取消 | 选择 (收款单, 坏账), 保存, 审核 | 预览, 打印 | 退出.
    FillBadDebtToolBar(ToolBar, {&ActAddNew, &ActModify, &ActDel, &ActCancel, nullptr, &ActChooseSKBill,
                                 &ActChooseBadDebt, &ActSave, &ActAudit, nullptr, &ActPreView, &ActPrint, nullptr,
                                 &ActExit});

    // Turns a model method into a click handler. model_ is read at the click and not here, as it
    // does not exist until InitFrame.
    auto run = [this](void (TBadDebtRetractTransactor::*op)()) {
        return [this, op](platform::TComponent&) {
            if (model_) (model_.get()->*op)();
        };
    };
    ActAddNew.OnExecute = run(&TBadDebtRetractTransactor::DoAddNewRetract);
    ActModify.OnExecute = run(&TBadDebtRetractTransactor::DoModifyRetract);
    ActDel.OnExecute = run(&TBadDebtRetractTransactor::DoDelRetract);
    ActCancel.OnExecute = run(&TBadDebtRetractTransactor::DoCancelCurrChange);
    ActChooseSKBill.OnExecute = run(&TBadDebtRetractTransactor::DoChooseSKBill);
    ActChooseBadDebt.OnExecute = run(&TBadDebtRetractTransactor::DoChooseBadDebt);
    ActSave.OnExecute = run(&TBadDebtRetractTransactor::DoSaveCurrChange);
    ActAudit.OnExecute = run(&TBadDebtRetractTransactor::DoAuditRetract);
    ActPreView.OnExecute = [this](platform::TComponent&) { PrintBadDebtList(GvRetract, false, "坏账收回明细表"); };
    ActPrint.OnExecute = [this](platform::TComponent&) { PrintBadDebtList(GvRetract, true, "坏账收回明细表"); };
    ActExit.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    // Not on the tool bar, so the shortcut is its way in.
    ActRestoreCol.SetShortCut("Ctrl+Alt+D");
    ActRestoreCol.OnExecute = run(&TBadDebtRetractTransactor::RestoreGridLayout);

    auto yearOk = [this] { return model_ && model_->GetYearBool(); };
    ActAddNew.OnUpdate = [this, yearOk](platform::TComponent&) { ActAddNew.SetEnabled(Browsing() && yearOk()); };
    // a is captured by value: the loop variable is gone when the update runs, while the action it
    // points to lives as long as the screen.
    for (platform::TAction* a : {&ActModify, &ActDel, &ActAudit})
        a->OnUpdate = [this, yearOk, a](platform::TComponent&) {
            a->SetEnabled(Browsing() && CurrentIsOpen() && yearOk());
        };
    for (platform::TAction* a : {&ActCancel, &ActSave})
        a->OnUpdate = [this, yearOk, a](platform::TComponent&) { a->SetEnabled(!Browsing() && yearOk()); };
    // The receipt and the write-offs can be chosen only for a new record; modifying keeps the ones
    // it has.
    for (platform::TAction* a : {&ActChooseSKBill, &ActChooseBadDebt})
        a->OnUpdate = [this, yearOk, a](platform::TComponent&) { a->SetEnabled(state_ == bdbfaAddNew && yearOk()); };
    // The exit button's update also refreshes the panels. Customer and currency are open only
    // while adding; rate, reason and the write-off grid are open in every edit.
    ActExit.OnUpdate = [this](platform::TComponent&) {
        PnlCondition.SetEnabled(state_ == bdbfaAddNew);
        PnlDetail.SetEnabled(!Browsing());
        GbBadDebt.SetEnabled(!Browsing());
    };
}

TFrmBadDebtRetract::~TFrmBadDebtRetract() = default;

void TFrmBadDebtRetract::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    // Hands over state_ itself: nothing else in this class changes it after construction.
    DefineBadDebtStateHandler(definer, state_);
}

void TFrmBadDebtRetract::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    model_ = std::make_unique<TBadDebtRetractTransactor>(this);
    model_->Initialize(this);
    model_->OnBillBalance = [this](platform::Currency v) { CurBillYE.SetValue(v.ToDouble()); };
    model_->SetMainGrid(&GvRetract);
    model_->SetItemGrid(&GvBadDebtList);
}

void TFrmBadDebtRetract::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // Set before InitializeTransactor, so that records reported while it runs already reach the
    // controls.
    model_->OnRefreshControls = [this](TK8CacheItem& r) { ShowRecord(r); };
    model_->OnPushControls = [this](TK8CacheItem& r) { PushRecord(r); };
    auto modified = [this](platform::TComponent&) {
        // Values written by ShowRecord must not count as edits, or merely showing a record would
        // mark it as changed.
        if (model_ && !showing_) model_->VisitorModified = true;
    };
    CueCurrHL.OnChange = [this](platform::TComponent&) {
        if (!model_ || showing_) return;
        // The rate changed: the home-currency amount follows.
        const platform::Currency rate = platform::Currency::FromDouble(CueCurrHL.Value());
        // For example, a rate of 6.5 and an amount of 100 give 650 in home currency. The product
        // goes to the control only; PushRecord does not store it.
        const platform::Currency amount = platform::Currency::FromDouble(CreRetractSum.Value());
        showing_ = true;
        CurBwbRetract.SetValue((rate * amount).ToDouble());
        showing_ = false;
        model_->VisitorModified = true;
    };
    EdtBDReason.OnChange = modified;
    BueKH.OnButtonClick = [this](platform::TComponent&) {
        TakeBaseData(platform::tbl_Customer, PickBaseDataRow(*this, platform::tbl_Customer));
    };
    BueHB.OnButtonClick = [this](platform::TComponent&) {
        TakeBaseData(platform::tbl_HB, PickBaseDataRow(*this, platform::tbl_HB));
    };
    // Column 6 is searched for the typed code. If nothing is found the row is null and
    // TakeBaseData leaves the record as it is.
    BueKH.OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) {
        TakeBaseData(platform::tbl_Customer, RcvModuleContext().LookUpBaseData(platform::tbl_Customer, 6, text));
    };
    BueHB.OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) {
        TakeBaseData(platform::tbl_HB, RcvModuleContext().LookUpBaseData(platform::tbl_HB, 6, text));
    };
    model_->InitializeTransactor();
}

void TFrmBadDebtRetract::FinalFrame() {
    CueCurrHL.OnChange = nullptr;
    if (model_) {
        model_->Finalize();
        // Once model_ is empty, the remaining handlers find no model and do nothing.
        model_.reset();
    }
    TK8ClientBaseFrame::FinalFrame();
}

void TFrmBadDebtRetract::FrameCloseQuery(bool& canClose) {
    // While browsing, canClose keeps the caller's value; during an edit the user's answer decides.
    if (!Browsing()) canClose = AskLeaveUnsaved();
}

// True for a record that may still be modified, deleted or audited. Records start at grid row 2,
// so row 2 is index 0 and row 1 gives -1 and is refused.
bool TFrmBadDebtRetract::CurrentIsOpen() const {
    if (!model_) return false;
    const int index = GvRetract.Row() - 2;
    return index >= 0 && index < model_->Records().Count() && !model_->GetHasAudit();
}

void TFrmBadDebtRetract::ShowRecord(TK8CacheItem& r) {
    // Keeps the rate handler from recalculating the home-currency amount while the stored values
    // are being filled in.
    showing_ = true;
    BueKH.SetText(r.FieldByColumnID(bpcol::KHName).AsString());
    BueHB.SetText(r.FieldByColumnID(bpcol::HBName).AsString());
    EdtBillCode.SetText(r.FieldByColumnID(bpcol::BillCode).AsString());
    DtpBillDate.SetDate(r.FieldByColumnID(bpcol::BillDate).AsDateTime());
    DpeOccurDate.SetDate(r.FieldByColumnID(bpcol::BDDate).AsDateTime());
    CreRetractSum.SetValue(r.FieldByColumnID(bpcol::RemainSum).AsFloat());
    CurBwbRetract.SetValue(r.FieldByColumnID(bpcol::BwbRemainSum).AsFloat());
    CueCurrHL.SetValue(r.FieldByColumnID(bpcol::ExchangeRate).AsFloat());
    EdtBDReason.SetText(r.FieldByColumnID(bpcol::BDReason).AsString());
    showing_ = false;
}

// Writes back just the rate and the reason, the two fields typed into controls; the receipt's
// panel is disabled, so its values need no way back.
void TFrmBadDebtRetract::PushRecord(TK8CacheItem& r) {
    r.FieldByColumnID(bpcol::ExchangeRate).SetAsFloat(CueCurrHL.Value());
    r.FieldByColumnID(bpcol::BDReason).SetAsString(EdtBDReason.Text());
}

void TFrmBadDebtRetract::TakeBaseData(uint32_t tableID, TK8CacheItem* row) {
    if (!model_ || !row) return;
    TK8CacheItem& c = model_->Current();
    // Saves the typed rate and reason first, because ShowRecord below refills the controls from
    // the record. Pushed after TakeCustomerOrCurrency, the old rate would overwrite any rate set
    // there.
    PushRecord(c);
    TakeCustomerOrCurrency(c, tableID, *row);
    model_->VisitorModified = true;
    // Another customer: the receipt and the write-offs no longer fit.
    if (tableID == platform::tbl_Customer) {
        // A change of currency does not clear these two flags.
        model_->SetHasSelectBill(false);
        model_->SetHasSelectDebt(false);
    }
    ShowRecord(c);
}

}  // namespace receivables_client
