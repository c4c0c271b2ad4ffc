/*
 * Moves the query conditions between the dialog controls and the filter object behind each screen.
 * InitFrame binds the supplier and account edits to refs_ and sets the limits, FillCtlsValue loads
 * the stored condition, and the OK step writes the controls back. The account variants reuse their
 * parent screens: they swap the currency for the account, require it, and answer true from
 * AccountLedger or AccountTable so that the hidden currency is not written. The period screens
 * share one rule that ties the lowest month to the chosen year.
 */
#include "K8_Frame_Payable_QueryAlysConds.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payables_tables.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/msgbox.h"

namespace payables_client {

using namespace platform;

K8_REGISTER_FRAMES(TFrmYFDetailsQueryFilter, TFrmYFKMDetailsSet, TFrmQueryGYSYESet, TFrmKMYESet,
                   TFrmPayableCollectCnd);

namespace {

// Reference indexes of the ledger and balance screens.
enum { refSupplier, refSupplierEnd, refAccount };

// A currency combo: the "all" entry (-1), then the currencies.
void FillCurrencies(TComboBox& list, const std::string& all) {
    FillPybCurrencies(list);
    // The id is stored as an explicit int32_t because CurrencyOf and SelectCurrency read it with
    // any_cast<int32_t>, which matches that exact type and no other.
    list.ItemList().insert(list.ItemList().begin(), TListItemData{all, int32_t(-1)});
    list.SetItemIndex(0);
}

// An entry without an int32_t object answers -1, the same as the entry for all currencies.
int32_t CurrencyOf(const TComboBox& list) {
    const std::any& o = list.SelectedObject();
    const int32_t* id = std::any_cast<int32_t>(&o);
    return id ? *id : -1;
}

// Starts on entry 0, so an id that is not in the list ends on the entry for all currencies. The
// list has to be filled before this is called.
void SelectCurrency(TComboBox& list, int32_t id) {
    list.SetItemIndex(0);
    for (int i = 0; i < list.Count(); ++i)
        if (const int32_t* v = std::any_cast<int32_t>(&list.Items(i).Object); v && *v == id) list.SetItemIndex(i);
}

}  // namespace

// ---- the period spin edits --------------------------------------------------------------

TPybPeriodCondFrame::TPybPeriodCondFrame() {
    SpeSY.OnChange = [this](TComponent&) { YearChanged(SpeSY, SpeSM); };
    SpeEY.OnChange = [this](TComponent&) { YearChanged(SpeEY, SpeEM); };
}

void TPybPeriodCondFrame::FinalFrame() {
    refs_.Free();
    TK8AbsFixQAlysCondiBaseFrame::FinalFrame();
}

// Answers the context of the payables service rather than the current one, since the start of use
// read from it belongs to payables.
TK8UIContext& TPybPeriodCondFrame::Module() {
    return CurrentUIContext().GetSvcContext(payables_tables::PayablesServiceID);
}

void TPybPeriodCondFrame::InitPeriods(bool fromStartPeriod) {
    TK8UIContext& m = Module();
    const int startYear = m.GetStartYear() > 0 ? m.GetStartYear() : m.GetCurrYear();
    for (TSpinEdit* y : {&SpeSY, &SpeEY}) {
        // The smaller year is taken so that the minimum cannot pass the maximum. With start of use
        // 2021 and current year 2024 the range is 2021 to 2024; with no start year it is 2024
        // alone.
        y->MinValue = std::min(startYear, m.GetCurrYear());
        y->MaxValue = m.GetCurrYear();
    }
    for (TSpinEdit* mo : {&SpeSM, &SpeEM}) {
        // A first limit for both months, whatever the years are; SetPeriods replaces it through
        // YearChanged.
        mo->MinValue = fromStartPeriod && m.GetStartPeriod() > 0 ? m.GetStartPeriod() : 1;
        mo->MaxValue = 12;
    }
}

// Each year goes in before its month, and YearChanged is called outright, so that the month is set
// under the limit of its own year and not that of the previous one.
void TPybPeriodCondFrame::SetPeriods(int32_t sy, int32_t sm, int32_t ey, int32_t em) {
    SpeSY.SetValue(sy);
    YearChanged(SpeSY, SpeSM);
    SpeSM.SetValue(sm);
    SpeEY.SetValue(ey);
    YearChanged(SpeEY, SpeEM);
    SpeEM.SetValue(em);
}

// With start of use 2023 period 4, going from 2024/2 back to 2023 raises the minimum to 4 and the
// month from 2 to 4. In 2024 the minimum is 1 again.
void TPybPeriodCondFrame::YearChanged(TSpinEdit& year, TSpinEdit& month) {
    TK8UIContext& m = Module();
    month.MinValue = year.Value() == m.GetStartYear() && m.GetStartPeriod() > 0 ? m.GetStartPeriod() : 1;
    if (month.Value() < month.MinValue) month.SetValue(month.MinValue);
}

// Answers false so that a CheckCanOk can return the call directly. Without a parent form the
// message still appears but the focus stays.
bool TPybPeriodCondFrame::Refuse(const std::string& message, TControl& control) {
    K8MsgHint(message);
    if (TForm* form = ParentForm()) SetActiveControl(*form, &control);
    return false;
}

// ---- the ledgers ---------------------------------------------------------------------------

TFrmYFDetailsQueryFilter::TFrmYFDetailsQueryFilter() {
    CbbHB.Style = csDropDownList;
    lbKM.SetVisible(false);
    EdtYSKM.SetVisible(false);
    EdtGYSEnd.SetVisible(false);
}

// Null when the filter is of another type; the callers then neither load nor store a condition.
TYFDetailsQuerySetData* TFrmYFDetailsQueryFilter::Data() {
    auto* atom = dynamic_cast<TYFDetailsQueryAtom*>(GetFilter());
    return atom ? &atom->Data : nullptr;
}

void TFrmYFDetailsQueryFilter::InitFrame() {
    TPybPeriodCondFrame::InitFrame();
    // The position in this list is the index used with refs_, so the order must follow
    // refSupplier, refSupplierEnd, refAccount. The hidden EdtGYSEnd is bound to keep the account
    // at index 2.
    refs_.Bind({{tbl_Supplier, &EdtGYS}, {tbl_Supplier, &EdtGYSEnd}, {tbl_Account, &EdtYSKM}});
    refs_.AddFixedFilter(refAccount, kAccountUseColumn, kPayablesAccountUse);
    FillCurrencies(CbbHB, "(所有币别)");
    InitPeriods(true);
}

void TFrmYFDetailsQueryFilter::CustomizeFrame() {
    TPybPeriodCondFrame::CustomizeFrame();
    SetCaption("查询条件设置");
}

void TFrmYFDetailsQueryFilter::FillCtlsValue() {
    TPybPeriodCondFrame::FillCtlsValue();
    TYFDetailsQuerySetData* d = Data();
    if (!d) return;
    // The condition stores -1 for nothing chosen, while refs_ is given 0. The references must be
    // set before LoadControls shows them.
    refs_.SetRef(refSupplier, d->GysID > 0 ? d->GysID : 0);
    refs_.SetRef(refAccount, d->KmID > 0 ? d->KmID : 0);
    refs_.LoadControls();
    SelectCurrency(CbbHB, d->CurrencyID);
    CkbisAudit.SetChecked(d->IncludeUnaudited);
    SetPeriods(d->YearFrom, d->PeriodFrom, d->YearTo, d->PeriodTo);
}

void TFrmYFDetailsQueryFilter::K8Button_OkClick() {
    TYFDetailsQuerySetData* d = Data();
    if (Trim(EdtGYS.Text()).empty() || refs_.RefID(refSupplier) <= 0) RaiseMsgToUI("请选择一个供应商！");
    if (d) {
        d->GysID = refs_.RefID(refSupplier);
        d->GysCode = refs_.RefText(refSupplier, ricCode);
        d->Text8 = refs_.RefText(refSupplier, ricName);
        // The account ledger hides the currency box, so the condition keeps the currency it
        // arrived with, such as the one passed on by the balance table.
        if (!AccountLedger()) {
            d->CurrencyID = CurrencyOf(CbbHB);
            d->Text16 = CbbHB.Text();
        }
        const int32_t km = refs_.RefID(refAccount);
        d->KmID = km > 0 ? km : -1;
        d->KmCodeFrom = refs_.RefText(refAccount, ricCode);
        d->Text28 = refs_.RefText(refAccount, ricName);
        // One account fills both ends of the range: Value68, KmCodeTo and Text76 repeat KmID,
        // KmCodeFrom and Text28.
        d->Value68 = d->KmID;
        d->KmCodeTo = d->KmCodeFrom;
        d->Text76 = d->Text28;
        d->IncludeUnaudited = CkbisAudit.Checked();
        d->YearFrom = SpeSY.Value();
        d->PeriodFrom = SpeSM.Value();
        d->YearTo = SpeEY.Value();
        d->PeriodTo = SpeEM.Value();
        TK8UIContext& m = Module();
        // Year and period are compared as one number. With start of use 2023/4, a start of 2023/2
        // gives 202302, which is below 202304, and is moved to 2023/4. The end of the range is
        // left alone.
        if (d->YearFrom * 100 + d->PeriodFrom < m.GetStartYear() * 100 + m.GetStartPeriod()) {
            d->YearFrom = m.GetStartYear();
            d->PeriodFrom = m.GetStartPeriod();
        }
    }
    TPybPeriodCondFrame::K8Button_OkClick();
}

// The parent constructor has already run and hidden the account, so these calls reverse its
// choice.
TFrmYFKMDetailsSet::TFrmYFKMDetailsSet() {
    lbKM.SetVisible(true);
    EdtYSKM.SetVisible(true);
    lbHB.SetVisible(false);
    CbbHB.SetVisible(false);
}

bool TFrmYFKMDetailsSet::CheckCanOk() {
    if (Trim(EdtYSKM.Text()).empty()) return Refuse("科目条件不能为空！", EdtYSKM);
    return TFrmYFDetailsQueryFilter::CheckCanOk();
}

// ---- the balance tables ------------------------------------------------------------------

TFrmQueryGYSYESet::TFrmQueryGYSYESet() {
    CbbHB.Style = csDropDownList;
    lbKM.SetVisible(false);
    BeKM.SetVisible(false);
}

TGYSYEQueryFilterData* TFrmQueryGYSYESet::Data() {
    auto* atom = dynamic_cast<TGYSYEQueryFilter*>(GetFilter());
    return atom ? &atom->Data : nullptr;
}

void TFrmQueryGYSYESet::InitFrame() {
    TPybPeriodCondFrame::InitFrame();
    refs_.Bind({{tbl_Supplier, &beGysBegin}, {tbl_Supplier, &beGysEnd}, {tbl_Account, &BeKM}});
    refs_.AddFixedFilter(refAccount, kAccountUseColumn, kPayablesAccountUse);
    FillCurrencies(CbbHB, "(综合本位币)");
    InitPeriods(false);
}

void TFrmQueryGYSYESet::FillCtlsValue() {
    TPybPeriodCondFrame::FillCtlsValue();
    TGYSYEQueryFilterData* d = Data();
    if (!d) return;
    refs_.SetRef(refSupplier, d->FirstGysID > 0 ? d->FirstGysID : 0);
    refs_.SetRef(refSupplierEnd, d->LastGysID > 0 ? d->LastGysID : 0);
    refs_.SetRef(refAccount, d->KmID > 0 ? d->KmID : 0);
    refs_.LoadControls();
    SelectCurrency(CbbHB, d->CurrencyID);
    // A tick means hide, despite the control's name: the caption says that suppliers with only
    // zero amounts are not shown.
    cbIsShowZero.SetChecked(d->HideZero);
    SetPeriods(d->StartYear, d->StartPeriod, d->EndYear, d->EndPeriod);
}

// The inherited handler runs first and decides the modal result; the condition is written only
// after mrOk, so a refused OK leaves it untouched. TFrmYFDetailsQueryFilter works the other way
// round and writes before the inherited call.
void TFrmQueryGYSYESet::K8Button_OkClick() {
    TPybPeriodCondFrame::K8Button_OkClick();
    if (GetModalResult() != mrOk) return;
    TGYSYEQueryFilterData* d = Data();
    if (!d) return;
    auto idOf = [this](int index) { return refs_.RefID(index) > 0 ? refs_.RefID(index) : -1; };
    d->KmID = idOf(refAccount);
    d->KmCode = refs_.RefText(refAccount, ricCode);
    d->KmName = refs_.RefText(refAccount, ricName);
    d->FirstGysID = idOf(refSupplier);
    d->FirstGysCode = refs_.RefText(refSupplier, ricCode);
    d->FirstGysName = refs_.RefText(refSupplier, ricName);
    d->LastGysID = idOf(refSupplierEnd);
    d->LastGysCode = refs_.RefText(refSupplierEnd, ricCode);
    d->LastGysName = refs_.RefText(refSupplierEnd, ricName);
    d->StartYear = SpeSY.Value();
    d->StartPeriod = SpeSM.Value();
    d->EndYear = SpeEY.Value();
    d->EndPeriod = SpeEM.Value();
    if (!AccountTable()) {
        d->CurrencyID = CurrencyOf(CbbHB);
        d->CurrencyName = CbbHB.Text();
    }
    d->HideZero = cbIsShowZero.Checked();
}

TFrmKMYESet::TFrmKMYESet() {
    lbKM.SetVisible(true);
    BeKM.SetVisible(true);
    lbHB.SetVisible(false);
    CbbHB.SetVisible(false);
}

// Tests the picked id, not the text of the edit as TFrmYFKMDetailsSet does.
bool TFrmKMYESet::CheckCanOk() {
    if (refs_.RefID(refAccount) <= 0) return Refuse("科目条件不能为空！", BeKM);
    return TFrmQueryGYSYESet::CheckCanOk();
}

// ---- the due settlement table --------------------------------------------------------------

TFrmPayableCollectCnd::TFrmPayableCollectCnd() = default;

void TFrmPayableCollectCnd::InitFrame() {
    TK8AbsFixQAlysCondiBaseFrame::InitFrame();
    refs_.Bind({{tbl_Supplier, &beGysBegin}, {tbl_Supplier, &beGysEnd}, {tbl_Account, &beYfKm}});
    refs_.AddFixedFilter(refAccount, kAccountUseColumn, kPayablesAccountUse);
}

void TFrmPayableCollectCnd::FinalFrame() {
    refs_.Free();
    TK8AbsFixQAlysCondiBaseFrame::FinalFrame();
}

void TFrmPayableCollectCnd::FillCtlsValue() {
    TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue();
    auto* atom = dynamic_cast<TPybPayableCollectionFilter*>(GetFilter());
    if (!atom) return;
    const auto& d = atom->Data;
    refs_.SetRef(refSupplier, d.GysFromID);
    refs_.SetRef(refSupplierEnd, d.GysToID);
    refs_.SetRef(refAccount, d.KmID);
    refs_.LoadControls();
    TK8UIContext& ctx = atom->UIContext();
    // These limits are also applied by CtrlsToBuffer, which skips a limit that is still 0. A
    // condition without a date starts at MaxDate.
    MinDate = ctx.DateRangeOfPeriod(ctx.GetCurrYear(), 1).first;
    MaxDate = ctx.DateRangeOfPeriod(ctx.GetCurrYear(), ctx.GetCurrPeriod()).second;
    dpeDate.SetDate(d.UptoDate > 0 ? d.UptoDate : MaxDate);
    cbIsViewAll.SetChecked(d.ShowZeroDue);
    cbIsViewAllBq.SetChecked(d.ShowZeroBqDue);
}

// The date is brought within the limits before the period is derived from it. If periods are
// calendar months and MaxDate is 2024-05-31, an entry of 2024-07-10 becomes 2024-05-31, period 5,
// with BqBeginDate 2024-05-01. The limits lie in the current year, which is why Year can be taken
// from the context.
void TFrmPayableCollectCnd::CtrlsToBuffer(TPybPayableCollectionFilterData& d) {
    d.GysFromID = refs_.RefID(refSupplier);
    d.GysFromCode = refs_.RefText(refSupplier, ricCode);
    d.GysFromName = refs_.RefText(refSupplier, ricName);
    d.GysToID = refs_.RefID(refSupplierEnd);
    d.GysToCode = refs_.RefText(refSupplierEnd, ricCode);
    d.GysToName = refs_.RefText(refSupplierEnd, ricName);
    d.KmID = refs_.RefID(refAccount);
    d.KmCode = refs_.RefText(refAccount, ricCode);
    d.KmName = refs_.RefText(refAccount, ricName);
    TK8UIContext& ctx = GetFilter()->UIContext();
    TDateTime date = dpeDate.Date();
    if (MinDate > 0 && date < MinDate) date = MinDate;
    if (MaxDate > 0 && date > MaxDate) date = MaxDate;
    d.UptoDate = date;
    d.Year = ctx.GetCurrYear();
    d.Period = ctx.PeriodOfDate(date);
    d.BqBeginDate = ctx.DateRangeOfPeriod(d.Year, d.Period).first;
    d.ShowZeroDue = cbIsViewAll.Checked();
    d.ShowZeroBqDue = cbIsViewAllBq.Checked();
}

// Does the storing as well as the check: the controls are copied into the condition here, and the
// answer is true in either case.
bool TFrmPayableCollectCnd::CheckCanOk() {
    if (auto* atom = dynamic_cast<TPybPayableCollectionFilter*>(GetFilter())) CtrlsToBuffer(atom->Data);
    return true;
}

}  // namespace payables_client
