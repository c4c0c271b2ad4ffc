/*
 * Loads the balance table's filter into the dialog and stores it back on OK. The currency is the
 * hub: choosing one switches the two check boxes on or off, and choosing an account selects its
 * currency first. CustomizeFrame has to set the limits and bind the edits before it loads values,
 * and FinalFrame frees the edits before the base class finishes.
 */
#include "K8_Frame_Receivables_QueryAlys_KHYESet.h"

#include "K8_Util_Receivables_Organize.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace receivables_client {

using namespace platform;

K8_REGISTER_FRAMES(TFrmQueryKHYESet);

namespace {
constexpr int16_t kAccountCurrency = 73;  // HBID of the account table
}

TFrmQueryKHYESet::TFrmQueryKHYESet() {
    K8GroupBox1.SetCaption("查询条件设置");
    for (TSpinEdit* e : {&SpeSM, &SpeEM}) {
        e->MinValue = 1;
        e->MaxValue = 12;
    }
    // The account line is invisible but is still bound, loaded and stored like the others.
    for (TControl* c : std::initializer_list<TControl*>{&LblKM, &BueKM}) c->SetVisible(false);
    CbbHB.OnChange = [this](TComponent&) { CurrencyChanged(); };
    BueKM.OnChange = [this](TComponent&) { AccountChanged(); };
}

void TFrmQueryKHYESet::EnableBoxes(bool enabled) {
    IsShowZero.SetEnabled(enabled);
    ShowNotAudit.SetEnabled(enabled);
}

// No selection (-1) counts like item 0, all currencies.
void TFrmQueryKHYESet::CurrencyChanged() { EnableBoxes(CbbHB.ItemIndex() <= 0); }

void TFrmQueryKHYESet::AccountChanged() {
    TK8CacheItem* km = account_.BaseRow();
    // Text that matches no account, such as a half-typed code, falls through both branches and
    // changes nothing.
    if (km && !Trim(BueKM.Text()).empty()) {
        SelectEntryByID(CbbHB, km->FieldByColumnID(kAccountCurrency).AsInteger());
        EnableBoxes(false);
    } else if (Trim(BueKM.Text()).empty()) {
        CbbHB.SetItemIndex(0);
        EnableBoxes(true);
    }
}

void TFrmQueryKHYESet::CustomizeFrame() {
    TK8AbsFixQAlysCondiBaseFrame::CustomizeFrame();
    TK8UIContext& module = RcvModuleContext();
    // A start year of 0 or less is replaced by the current year. The minimum below also keeps
    // MinValue from exceeding MaxValue if the start year lies after the current one.
    const int first = module.GetStartYear() > 0 ? module.GetStartYear() : module.GetCurrYear();
    for (TSpinEdit* e : {&SpeSY, &SpeEY}) {
        e->MinValue = std::min(first, module.GetCurrYear());
        e->MaxValue = module.GetCurrYear();
    }
    FillAllCurrencies(CbbHB);
    first_.Bind(tbl_Customer, beKHBegin);
    last_.Bind(tbl_Customer, beKHEnd);
    account_.Bind(tbl_Account, BueKM);
    TKHYEQueryFilter* f = Filter();
    if (!f) return;
    const TKHYEQueryFilterData& d = f->Data;
    SelectEntryByID(CbbHB, d.HBID);
    // Must precede the check boxes: it settles their enabled state, which decides whether they are
    // loaded.
    CurrencyChanged();
    SpeSY.SetValue(d.StartYear);
    SpeSM.SetValue(d.StartPeriod);
    SpeEY.SetValue(d.EndYear);
    SpeEM.SetValue(d.EndPeriod);
    if (IsShowZero.Enabled()) IsShowZero.SetChecked(d.ShowZero);
    if (ShowNotAudit.Enabled()) ShowNotAudit.SetChecked(d.IncludeNotAudited);
    account_.SetID(d.KMID);
    first_.SetID(d.KHBeginID);
    last_.SetID(d.KHEndID);
}

void TFrmQueryKHYESet::FinalFrame() {
    first_.Free();
    last_.Free();
    account_.Free();
    TK8AbsFixQAlysCondiBaseFrame::FinalFrame();
}

void TFrmQueryKHYESet::K8Button_OkClick() {
    TK8AbsFixQAlysCondiBaseFrame::K8Button_OkClick();
    TKHYEQueryFilter* f = Filter();
    if (!f) return;
    TKHYEQueryFilterData& d = f->Data;
    // No account is stored as -1, whereas the customer range keeps its IDs as the edits give them.
    d.KMID = account_.ID() > 0 ? account_.ID() : -1;
    d.KMCode = account_.Code();
    d.KMName = account_.Name();
    d.StartYear = SpeSY.Value();
    d.StartPeriod = SpeSM.Value();
    d.EndYear = SpeEY.Value();
    d.EndPeriod = SpeEM.Value();
    d.KHBeginID = first_.ID();
    d.KHBeginCode = first_.Code();
    d.KHBeginName = first_.Name();
    d.KHEndID = last_.ID();
    d.KHEndName = last_.Name();
    d.KHEndCode = last_.Code();
    // A disabled box is skipped here as it is in loading, so the filter keeps its former value.
    if (IsShowZero.Enabled()) d.ShowZero = IsShowZero.Checked();
    if (ShowNotAudit.Enabled()) d.IncludeNotAudited = ShowNotAudit.Checked();
    d.HBID = ChosenEntryID(CbbHB);
    d.HBName = CbbHB.Text();
}

}  // namespace receivables_client
