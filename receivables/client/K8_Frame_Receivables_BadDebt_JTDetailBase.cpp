/*
 * Computes the provision of one setting as a ledger amount times a percent, and keeps the detail
 * row, the setting and the controls in step. A reload settles the source account first, then
 * SetKMYEValue fetches the base from the ledger and CalcJTAmount derives the amounts from it.
 * Edits go into the detail row first, and ShowDetail copies the row back into the controls. The
 * frame borrows the model and the setting from the screen's atom and owns just the empty row used
 * without a setting.
 */
#include "K8_Frame_Receivables_BadDebt_JTDetailBase.h"

#include "K8_Frame_Receivables_BadDebt_Occur.h"
#include "K8_Util_Receivables_BadDebtRows.h"
#include "K8_Util_Receivables_Organize.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/ledgertables.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmJTYE, TFrmJTXH);

using platform::Currency;
using namespace baddebt_rows;

namespace {

// Provision detail columns.
constexpr int16_t kFetchType = 32, kPercent = 34, kSrcKM = 37, kSrcKMCode = 38, kSrcKMName = 39;

}  // namespace

// ---- TFrmJTDetailBase

void TFrmJTDetailBase::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define<TBadDebtJTMainCommunicationAtom>(
        [this](platform::TQELFilterEvent& e, TBadDebtJTMainCommunicationAtom& atom) {
            if (e.Mode == 6) {
                platform::CheckObjNotNil(atom.Model, "JTTracn");
                model_ = atom.Model;
                setting_ = atom.Setting;
                // The setting may be absent, unlike the model; method_ then keeps its earlier
                // value.
                if (setting_) method_ = atom.Method;
                e.Handled = true;
            } else if (e.Mode == 5 && atom.Model == model_ && model_) {
                // Reached only for the model bound in mode 6, so an atom about another model
                // passes on. An action outside these three returns before Handled is set.
                switch (atom.Action) {
                    case bdcnaChange: DoReloadData(); break;
                    case bdcnaNeedData: SaveData(); break;
                    case bdcnaNeedSetting: SaveSetting(); break;
                    default: return;
                }
                e.Handled = true;
            }
        });
}

// Without a model the frame counts as being on the settings screen.
uint8_t TFrmJTDetailBase::GetState() const { return model_ ? model_->ScreenMode : 0; }

// The table label comes from the model if it has one, otherwise from the module context, so a row
// can be had before a model is bound. For a setting with one row, index 2 creates two more. The
// empty row is made once and reused, so edits without a setting stay in it.
TK8CacheItem& TFrmJTDetailBase::DetailRow(int index) {
    const platform::TQELDBTableLabel* label = model_ ? model_->DetailLabel() : nullptr;
    if (!label) label = RcvModuleContext().TableLabelOfID(platform::receivables_jobs::tbl_YS_BadDebtBalanceDetail, true);
    if (!setting_) {
        if (!empty_) empty_ = label->CreateEmptyCacheItem();
        return *empty_;
    }
    while (setting_->Count() <= index) label->CreateEmptyCacheItem(*setting_);
    return setting_->ItemAs<TK8CacheItem>(index);
}

// Required 1000, losses 200, SQYE 900 and recoveries 50 give 250. With SQYE 1500 the result is
// -350; a negative accrual is not cut to zero.
Currency TFrmJTDetailBase::ActualOf(const TK8CacheItem& s, Currency required) {
    return required + Money(s, bdcol::Losses) - Money(s, bdcol::SQYE) - Money(s, bdcol::Recoveries);
}

// ---- TFrmJTPercentBase

TFrmJTPercentBase::TFrmJTPercentBase(bool balanceMethod) : balance_(balanceMethod) {
    GbMethod.SetCaption(balanceMethod ? "余额百分比法" : "销货百分比法");
    GbMethod.SetAlign(platform::alClient);
    // The item index is stored as the fetch type and is what SetKMYEValue switches on, so this
    // order must match the bddft constants.
    for (const char* item : {"借方发生", "贷方发生", "借方累计", "贷方累计", "期末余额"}) CbbGetWay.AddItem(item);
    CbbGetWay.Style = platform::csDropDownList;
    CbbGetWay.SetItemIndex(0);
    CrePlanJT.ReadOnly = true;
    CreExactJT.ReadOnly = true;
}

void TFrmJTPercentBase::CustomizeFrame() {
    TFrmJTDetailBase::CustomizeFrame();
    // The frame's own method replaces one taken from an atom before this point.
    method_ = balance_ ? bdjtmYE : bdjtmXH;
    BueSrcKM.OnButtonClick = [this](platform::TComponent&) {
        TakeSourceAccount(PickBaseDataRow(*this, platform::tbl_Account));
    };
    BueSrcKM.OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) {
        TK8CacheItem* row = RcvModuleContext().LookUpBaseData(platform::tbl_Account, 6, text);
        if (!row) platform::RaiseMsgToUI("科目代码" + text + "不存在!");
        TakeSourceAccount(row);
    };
    CbbGetWay.OnChange = [this](platform::TComponent&) {
        if (showing_) return;
        // The row must take the choice before ResetCtrlData, whose first step reloads the combo
        // box from the row and would put the old choice back. A new fetch type means a new base
        // from the ledger, while the percent and base edits below need just the product again.
        DetailRow(0).FieldByColumnID(kFetchType).SetAsInteger(CbbGetWay.ItemIndex());
        ResetCtrlData();
    };
    CreJTPercent.OnChange = [this](platform::TComponent&) {
        if (showing_) return;
        DetailRow(0).FieldByColumnID(kPercent).SetAsFloat(CreJTPercent.Value());
        CalcJTAmount();
    };
    CreKMYE.OnChange = [this](platform::TComponent&) {
        if (showing_) return;
        SetMoney(DetailRow(0), bdcol::DtlBase, Currency::FromDouble(CreKMYE.Value()));
        CalcJTAmount();
    };
    SetCtrlsByCurrState();
    DoReloadData();
}

void TFrmJTPercentBase::FinalFrame() {
    // Dropped before the base class finishes, so a late change in a control can no longer write to
    // the detail row.
    CbbGetWay.OnChange = nullptr;
    CreJTPercent.OnChange = nullptr;
    CreKMYE.OnChange = nullptr;
    TFrmJTDetailBase::FinalFrame();
}

void TFrmJTPercentBase::SetCtrlsByCurrState() {
    // The settings screen opens the percent and locks the base; the accrual screen does the
    // reverse. The account can be edited only in the settings of the sales method, because the
    // balance method takes it from the setting.
    const bool accrual = GetState() == 1;
    BueSrcKM.ReadOnly = accrual || balance_;
    BueSrcKM.SetEnabled(!BueSrcKM.ReadOnly);
    CreJTPercent.ReadOnly = accrual;
    CreKMYE.ReadOnly = !accrual;
    for (platform::TControl* c :
         std::initializer_list<platform::TControl*>{&LblPlanJT, &CrePlanJT, &LblExactJT, &CreExactJT})
        c->SetVisible(accrual);
}

void TFrmJTPercentBase::DoReloadData() {
    if (setting_) {
        TK8CacheItem& d = DetailRow(0);
        // The balance method takes the account from JTKM on each reload, the sales method only
        // while it has none of its own. With JTKM 12 and a stored account 30, balance switches to
        // 12 and sales keeps 30. A JTKM of 0 clears the code and the name.
        const bool follow = balance_ || Int(d, kSrcKM) <= 0;
        if (follow) {
            const int32_t km = Int(*setting_, bdcol::JTKM);
            d.FieldByColumnID(kSrcKM).SetAsInteger(km);
            TK8CacheItem* account = km > 0 ? RcvModuleContext().LookUpBaseData(platform::tbl_Account, 1, km) : nullptr;
            d.FieldByColumnID(kSrcKMCode).SetAsString(account ? Text(*account, 6) : "");
            d.FieldByColumnID(kSrcKMName).SetAsString(account ? Text(*account, 8) : "");
        }
    }
    ResetCtrlData();
}

void TFrmJTPercentBase::ShowDetail() {
    TK8CacheItem& d = DetailRow(0);
    // Filling the controls must not count as user input: while this is set, the change handlers
    // return at once instead of writing to the row and calculating again.
    showing_ = true;
    BueSrcKM.SetText(Text(d, kSrcKMName).empty() ? Text(d, kSrcKMCode) : Text(d, kSrcKMCode) + " " + Text(d, kSrcKMName));
    const int fetch = Int(d, kFetchType);
    // With five items a stored 4 is shown, while 5 becomes -1, no selection, which SetKMYEValue
    // refuses as unsupported.
    CbbGetWay.SetItemIndex(fetch >= 0 && fetch < CbbGetWay.Count() ? fetch : -1);
    CreJTPercent.SetValue(Float(d, kPercent));
    CreKMYE.SetValue(Float(d, bdcol::DtlBase));
    CrePlanJT.SetValue(setting_ ? Float(*setting_, bdcol::Required) : 0);
    CreExactJT.SetValue(setting_ ? Float(*setting_, bdcol::Actual) : 0);
    showing_ = false;
}

void TFrmJTPercentBase::ResetCtrlData() {
    ShowDetail();
    // A setting with IsJT 1 keeps its stored figures: they are shown, but the base is not fetched
    // and the amounts are not computed again.
    if (!setting_ || Int(*setting_, bdcol::IsJT) == 1) return;
    try {
        SetKMYEValue(Int(DetailRow(0), kSrcKM));
    } catch (...) {
        // Brings the controls back to the row's values before the error travels on.
        ShowDetail();
        throw;
    }
    CalcJTAmount();
}

void TFrmJTPercentBase::SetKMYEValue(int32_t accountID) {
    TK8CacheItem& d = DetailRow(0);
    platform::TK8UIContext& ctx = RcvModuleContext();
    platform::TQELCollection rows;
    TK8CacheItem* z = accountID > 0
                          ? platform::LoadKMZDInfoByKmID(ctx.Database(), accountID, ctx.GetCurrYear(), ctx.GetCurrPeriod(), rows)
                          : nullptr;
    int16_t column = 0;
    switch (CbbGetWay.ItemIndex()) {
        case bddftDebitOccur: column = platform::kzKM_JF; break;
        case bddftCreditOccur: column = platform::kzKM_DF; break;
        case bddftDebitAccumulate: column = platform::kzKM_LJJF; break;
        case bddftCreditAccumulate: column = platform::kzKM_LJDF; break;
        case bddftFinalYE: column = platform::kzKM_YE; break;
        default:
            ShowDetail();
            RaiseNotSupport(balance_ ? "LoadKMYE" : "LoadKMXH");
    }
    // No account, or no ledger row for it in the current year and period, gives a base of zero;
    // the previous base is not kept.
    SetMoney(d, bdcol::DtlBase, z ? Money(*z, column) : Currency{});
    ShowDetail();
}

void TFrmJTPercentBase::CalcJTAmount() {
    TK8CacheItem& d = DetailRow(0);
    // The percent is in points, not a fraction: a base of 200000 at 0.5 requires 1000.
    const Currency required = Currency::FromDouble(Float(d, bdcol::DtlBase) * Float(d, kPercent) * 0.01);
    SetMoney(d, bdcol::DtlRequired, required);
    // The detail row has its amount by now. The setting's own totals follow only while the screen
    // shows this very setting, so a frame bound to another row does not change them.
    if (setting_ && model_ && model_->ShownRow() == setting_) {
        SetMoney(*setting_, bdcol::Required, required);
        SetMoney(*setting_, bdcol::Actual, ActualOf(*setting_, required));
    }
    ShowDetail();
}

void TFrmJTPercentBase::TakeSourceAccount(TK8CacheItem* account) {
    if (!account) return;
    TK8CacheItem& d = DetailRow(0);
    // Columns 1, 6 and 8 of the account row are its ID, code and name.
    d.FieldByColumnID(kSrcKM).SetAsInteger(Int(*account, 1));
    d.FieldByColumnID(kSrcKMCode).SetAsString(Text(*account, 6));
    d.FieldByColumnID(kSrcKMName).SetAsString(Text(*account, 8));
    if (model_) model_->VisitorModified = true;
    // The order matters: CalcJTAmount multiplies the base that SetKMYEValue has just stored in the
    // row.
    SetKMYEValue(Int(*account, 1));
    CalcJTAmount();
}

// The combo box and the percent go into the row before the checks, so a refused 120 is already
// there when the message comes. 0 and 100 both pass. The base is not written here; its change
// handler and SetKMYEValue do that.
void TFrmJTPercentBase::SaveData() {
    TK8CacheItem& d = DetailRow(0);
    d.FieldByColumnID(kFetchType).SetAsInteger(CbbGetWay.ItemIndex());
    d.FieldByColumnID(kPercent).SetAsFloat(CreJTPercent.Value());
    if (Int(d, kSrcKM) <= 0) platform::RaiseMsgToUI("请选择计提的来源科目!");
    const double percent = Float(d, kPercent);
    if (percent < 0 || percent > 100)
        platform::RaiseMsgToUI("计提百分比必须大于等于0且小于等于100!");
}

void TFrmJTPercentBase::SaveSetting() {
    SaveData();
    if (!setting_) return;
    // A saved setting carries no computed amounts: both are zeroed once SaveData has accepted the
    // values, and a later CalcJTAmount fills them again.
    SetMoney(*setting_, bdcol::Required, Currency{});
    SetMoney(*setting_, bdcol::Actual, Currency{});
}

}  // namespace receivables_client
