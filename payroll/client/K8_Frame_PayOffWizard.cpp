/*
 * Lets the user pair a pay-off scheme with an optional earlier pay-off and hands both back in the
 * atom given at opening. InitFrame reads the current category first, because the scheme names and
 * the record query are built from its ID. The scheme picked in the first combo then decides which
 * records the second one offers. The rows belong to records_ while the second combo holds bare
 * pointers to them, so the combo must be cleared before the rows are released or replaced.
 */
#include "K8_Frame_PayOffWizard.h"

#include "K8_Frame_GzSelCondiSet.h"
#include "K8_Util_GzCommFunc.h"
#include "K8_Util_GzQueryComm.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/screens/framemgr.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

namespace {

// A null flag counts as false, so such a record is shown and matched with its serial number.
bool GzRecFlag(platform::TK8CacheItem& row) {
    auto field = row.FieldByColumnID(pj::gzprIsSinglePay);
    return !field.IsNull() && field.AsBoolean();
}

}  // namespace

TK8FrmPfWizard::TK8FrmPfWizard() {
    SetCaption("发放向导");
    CmbFa.Style = platform::csDropDownList;
    CmbCopy.Style = platform::csDropDownList;
    BtnOK.Default = true;
    BtnClose.Cancel = true;
    CmbFa.OnChange = [this](TComponent&) { ShowPayOffRec(); };
    BtnOK.OnClick = [this](TComponent&) { FillValueBack(); };
    BtnClose.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
    Act_AddFa.OnExecute = [this](TComponent&) { Act_AddFaExecute(); };
}

TK8FrmPfWizard::~TK8FrmPfWizard() = default;

void TK8FrmPfWizard::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    if (auto* atom = dynamic_cast<TGzPayOffWizardAtom*>(object)) atom_ = atom;
}

// Answers 0 while no category is current; ShowPayOffRec stops before its query in that case.
int32_t TK8FrmPfWizard::GzLbID() const {
    return currGzLb_ ? currGzLb_->FieldByColumnID(pj::gzlbRwID).AsInteger() : 0;
}

void TK8FrmPfWizard::InitFrame() {
    TK8GzBaseFrame::InitFrame();
    currGzLb_ = GetCurrGzLb();
    unionFields_ = GetUnionFieldCollection();
    AddFAList();
    ShowPayOffRec();
}

// The combo goes first: its entries point into the rows that records_ frees.
void TK8FrmPfWizard::FinalFrame() {
    TK8GzBaseFrame::FinalFrame();
    CmbCopy.Clear();
    records_.reset();
}

// The stored name is the caption followed by the category ID, so category 12 gets "默认发放方案12" and
// categories can share a caption without sharing a scheme.
void TK8FrmPfWizard::SaveDefaultFa() {
    TQueryFaSet scheme;
    scheme.SetContext(&GetK8Context());
    TGzPayOffMng::FillDefaultScheme(scheme);
    scheme.SaveFaAs(GzDefaultPayOffScheme + std::to_string(GzLbID()), GzDefaultPayOffScheme, true,
                    GzPayOffSchemeInfoType, GzLbID());
}

void TK8FrmPfWizard::AddFAList() {
    auto& store = GetK8Context().GetAppOptInfoProvider();
    // This asks about schemes of any category; the count after the first fill asks about this one,
    // which may have none although others do.
    if (store.ItemsOfType(GzPayOffSchemeInfoType).empty()) SaveDefaultFa();
    auto fill = [&] {
        CmbFa.Clear();
        for (const auto& item : store.ItemsOfType(GzPayOffSchemeInfoType))
            if (item.IntValue == GzLbID()) CmbFa.AddItem(item.Caption, item.Key);
    };
    fill();
    if (CmbFa.Count() == 0) {
        SaveDefaultFa();
        fill();
    }
    if (CmbFa.Count() > 0) CmbFa.SetItemIndex(0);
}

void TK8FrmPfWizard::ShowPayOffRec() {
    CmbCopy.Clear();
    records_.reset();
    // Entry 0 means no source. FillValueBack relies on it by testing for an index above 0.
    CmbCopy.AddItem("");
    CmbCopy.SetItemIndex(0);
    if (CmbFa.ItemIndex() < 0 || !currGzLb_) return;
    // Caption plus ID gives the same name under which SaveDefaultFa and Act_AddFaExecute store a
    // scheme.
    records_ = GetPayOffRec(GetK8Context(), GzLbID(), CmbFa.Text() + std::to_string(GzLbID()), 0, 20);
    const int year = currGzLb_->FieldByColumnID(pj::gzlbGzYear).AsInteger();
    const int period = currGzLb_->FieldByColumnID(pj::gzlbGzPeriod).AsInteger();
    const int serialNo = currGzLb_->FieldByColumnID(pj::gzlbGzSerialNo).AsInteger();
    int selected = 0;
    for (int i = 0; i < records_->Count(); ++i) {
        auto& row = records_->ItemAs<platform::TK8CacheItem>(i);
        const int recYear = GzRowInt(row, pj::gzprGzYear), recPeriod = GzRowInt(row, pj::gzprGzPeriod);
        const int recNo = GzRowInt(row, pj::gzprGzSerialNo);
        const bool single = GzRecFlag(row);
        CmbCopy.AddItem(single ? platform::Format("%d年%d期", {recYear, recPeriod})
                               : platform::Format("%d年%d期%d次", {recYear, recPeriod, recNo}),
                        &row);
        // Preselects the first record of the category's current year and period; the serial number
        // must match too unless the record is single. With the empty entry at 0, a match on the
        // second record gives index 2.
        if (selected == 0 && recYear == year && recPeriod == period && (single || recNo == serialNo))
            selected = CmbCopy.Count() - 1;
    }
    CmbCopy.SetItemIndex(selected);
}

void TK8FrmPfWizard::Act_AddFaExecute() {
    if (CmbFa.ItemIndex() < 0) return;
    // The pointer leads into the combo's own entry, so it must not be used after AddFAList clears
    // the list.
    const auto* key = std::any_cast<std::string>(&CmbFa.SelectedObject());
    if (!key) return;
    TQueryFaSet scheme;
    scheme.SetContext(&GetK8Context());
    // Must be set before LoadFaAs, which calls it when the stored item is empty or cannot be read.
    scheme.OnDefaultSet = [](TQueryFaSet& s) { TGzPayOffMng::FillDefaultScheme(s); };
    scheme.LoadFaAs(*key, GzPayOffSchemeInfoType);
    TGzSelCondiSetAtom atom;
    atom.Fields = unionFields_;
    atom.Scheme = &scheme;
    atom.ShowFaName = true;
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8FrmSelCondi::K8ClassID, &atom) != platform::mrOk)
        return;
    const std::string caption = scheme.Data.Caption;
    const std::string name = caption + std::to_string(GzLbID());
    if (platform::SameText(*key, caption))
        scheme.SaveFaAs(name, caption, false, GzPayOffSchemeInfoType, GzLbID());
    else
        scheme.SaveFaAs(name, caption, true, GzPayOffSchemeInfoType, GzLbID());
    // Refilling selects the first scheme again, not the one just edited, and the records are then
    // read for that one.
    AddFAList();
    ShowPayOffRec();
}

void TK8FrmPfWizard::FillValueBack() {
    if (!atom_) throw platform::EQELException("缺少工资发放向导过滤子。");
    atom_->Data.CopyFaName = CmbFa.Text() + std::to_string(GzLbID());
    atom_->Data.Chosen = true;
    // With the empty entry chosen, the source fields of the atom stay as the caller left them.
    if (CmbCopy.ItemIndex() > 0)
        if (auto* const* row = std::any_cast<platform::TK8CacheItem*>(&CmbCopy.SelectedObject())) {
            atom_->Data.SrcYear = GzRowInt(**row, pj::gzprGzYear);
            atom_->Data.SrcPeriod = GzRowInt(**row, pj::gzprGzPeriod);
            atom_->Data.SrcSerialNo = GzRowInt(**row, pj::gzprGzSerialNo);
        }
    SetModalResult(platform::mrOk);
}

K8_REGISTER_FRAMES(TK8FrmPfWizard);

}  // namespace payroll_client
