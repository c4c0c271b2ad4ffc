/*
 * Moves a detail-ledger condition between its atom and the dialog's controls. CustomizeFrame fills
 * the lists and binds the customer and account edits first, then shows the values held in the
 * atom. On OK the choices are checked and gathered in a copy of the data, which replaces the
 * atom's data in one assignment before the inherited OK runs. FinalFrame releases both edits ahead
 * of the inherited clean-up.
 */
#include "K8_Frame_Receivables_QueryAlys_YSDetailsSet.h"

#include "K8_Util_Receivables_Organize.h"
#include "platform/core/errors.h"
#include "platform/data/enumlist.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace receivables_client {

using namespace platform;

K8_REGISTER_FRAMES(TFrmYSDetailsQueryFilter);

namespace {
constexpr int32_t kReceivablesCategory = 44;  // KMYT of the receivables accounts
constexpr int32_t kReceivablesBillKind = 12;  // enumeration kind of the receivables bill types
}  // namespace

TFrmYSDetailsQueryFilter::TFrmYSDetailsQueryFilter() {
    K8GroupBox1.SetCaption("应收明细账查询条件设置");
    NotIniBill.OnClick = [this](TComponent&) { EnablePeriods(); };
    IniBill.OnClick = [this](TComponent&) { EnablePeriods(); };
    for (TSpinEdit* e : {&SpeSM, &SpeEM}) {
        e->MinValue = 1;
        e->MaxValue = 12;
    }
}

// Disabling leaves the numbers in place, so the OK handler still copies the range when opening
// bills are chosen; IsInitBill tells the two kinds of query apart.
void TFrmYSDetailsQueryFilter::EnablePeriods() {
    const bool range = !IniBill.Checked();
    for (TSpinEdit* e : {&SpeSY, &SpeSM, &SpeEY, &SpeEM}) e->SetEnabled(range);
}

void TFrmYSDetailsQueryFilter::CustomizeFrame() {
    TK8AbsFixQAlysCondiBaseFrame::CustomizeFrame();
    TK8UIContext& module = RcvModuleContext();
    // Without a positive start year the current year serves as both limits. With a start year of
    // 2021 and a current year of 2024, both year edits accept 2021 to 2024.
    const int first = module.GetStartYear() > 0 ? module.GetStartYear() : module.GetCurrYear();
    for (TSpinEdit* e : {&SpeSY, &SpeEY}) {
        e->MinValue = first;
        e->MaxValue = module.GetCurrYear();
    }
    CbbBillType.Clear();
    CbbBillType.AddItem("(所有类型)", int32_t(-1));
    for (const TK8EnumItem& item : K8EnumItems(module, kReceivablesBillKind)) CbbBillType.AddItem(item.Caption, item.ID);
    FillAllCurrencies(CbbHB);
    customer_.Bind(tbl_Customer, EdtKH);
    account_.Bind(tbl_Account, EdtYSKM);
    TYSDetailsQueryAtom* atom = Atom();
    if (!atom) return;
    const TYSDetailsQuerySetData& d = atom->Data;
    // The stored IDs are applied only after the lists are filled and the edits bound, because a
    // selection by ID needs its entry to exist.
    customer_.SetID(d.KHID);
    account_.SetID(d.KMID);
    SelectEntryByID(CbbHB, d.HBID);
    SelectEntryByID(CbbBillType, d.BillType);
    CkbisAudit.SetChecked(d.IncludeNotAudited);
    (d.IsInitBill ? IniBill : NotIniBill).SetChecked(true);
    SpeSY.SetValue(d.StartYear);
    SpeSM.SetValue(d.StartPeriod);
    SpeEY.SetValue(d.EndYear);
    SpeEM.SetValue(d.EndPeriod);
    EnablePeriods();
}

void TFrmYSDetailsQueryFilter::FinalFrame() {
    customer_.Free();
    account_.Free();
    TK8AbsFixQAlysCondiBaseFrame::FinalFrame();
}

void TFrmYSDetailsQueryFilter::K8Button_OkClick() {
    TYSDetailsQueryAtom* atom = Atom();
    if (atom) {
        if (customer_.ID() <= 0) RaiseMsgToUI("请选择一个客户!");
        // The account is optional: with no row the check is skipped and KMID becomes -1 with empty
        // texts.
        TK8CacheItem* km = account_.BaseRow();
        if (km && km->FieldByColumnID(68).AsInteger() != kReceivablesCategory)
            RaiseMsgToUI("科目" + account_.Code() + "不是应收科目!");
        // Working on a copy keeps the atom unchanged until the checks have passed, and carries
        // over fields that have no control here.
        TYSDetailsQuerySetData d = atom->Data;
        d.KHID = customer_.ID();
        d.KHCode = customer_.Code();
        d.KHName = customer_.Name();
        d.BillType = ChosenEntryID(CbbBillType);
        d.HBID = ChosenEntryID(CbbHB);
        d.HBName = CbbHB.Text();
        d.KMID = km ? account_.ID() : -1;
        d.KMCode = km ? account_.Code() : std::string();
        d.KMName = km ? account_.Name() : std::string();
        d.IncludeNotAudited = CkbisAudit.Checked();
        // A range starting before the module's start of use starts there.
        TK8UIContext& module = RcvModuleContext();
        if (module.GetStartYear() >= SpeSY.Value()) {
            const bool samePeriodOrLater = module.GetStartPeriod() >= SpeSM.Value();
            SpeSY.SetValue(module.GetStartYear());
            if (samePeriodOrLater) SpeSM.SetValue(module.GetStartPeriod());
        }
        d.StartYear = SpeSY.Value();
        d.StartPeriod = SpeSM.Value();
        d.EndYear = SpeEY.Value();
        d.EndPeriod = SpeEM.Value();
        d.IsInitBill = IniBill.Checked();
        atom->Data = d;
    }
    TK8AbsFixQAlysCondiBaseFrame::K8Button_OkClick();
}

}  // namespace receivables_client
