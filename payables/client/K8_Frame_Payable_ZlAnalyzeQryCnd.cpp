/*
 * Lets the user choose the account, currency, interval definition, supplier range and date of an
 * ageing analysis. InitFrame fills the three lists from base data and binds the supplier edits,
 * which Display needs before it can select the stored values. BufferToCtrls carries the condition
 * into the controls, and Finish carries them back through CtrlsToBuffer. Each list entry holds its
 * row ID as an attached object, and that ID, not the list position, is what the condition stores.
 */
#include "K8_Frame_Payable_ZlAnalyzeQryCnd.h"

#include <any>

#include "K8_Util_Payable_Interface.h"
#include "platform/billdesign/billdata.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace payables_client {

namespace pj = payables_jobs;

K8_REGISTER_FRAMES(TFrmZlAnalyzeQryCnd);

namespace {


// The rows of a base-data table (those the filter passes) into a list, by name.
void FillCombo(platform::TComboBox& list, uint32_t table, platform::TBaseDataAtom::TRowFilter filter = {}) {
    platform::TBaseDataGetGivenDataFilterAtom atom(table);
    if (filter) atom.SetUserDynamicFilter(std::move(filter));
    platform::DoFilterObject(atom, 1);
    list.Clear();
    // The ID must go in as int32_t, because SelectByID and IDOf read it with any_cast, which
    // matches the exact type only.
    for (platform::TK8CacheItem* row : atom.Rows())
        list.AddItem(row->FieldByColumnID(8).AsString(), row->FieldByColumnID(1).AsInteger());
}

// An ID that is not in the list falls back to the first entry, and an empty list gives -1. With
// the IDs 7, 9 and 0, asking for 9 selects index 1, while asking for 5 selects index 0.
void SelectByID(platform::TComboBox& list, int32_t id) {
    int index = list.Count() > 0 ? 0 : -1;
    for (int i = 0; i < list.Count(); ++i)
        if (const auto* v = std::any_cast<int32_t>(&list.Items(i).Object); v && *v == id) index = i;
    list.SetItemIndex(index);
}

// Gives 0 when nothing is selected or the entry holds no int32_t. For the account, 0 is also the
// ID of the entry for all payables accounts.
int32_t IDOf(const platform::TComboBox& list) {
    const auto* id = list.ItemIndex() >= 0 ? std::any_cast<int32_t>(&list.SelectedObject()) : nullptr;
    return id ? *id : 0;
}

}  // namespace

TFrmZlAnalyzeQryCnd::TFrmZlAnalyzeQryCnd() {
    SetWidth(295);
    SetHeight(244);
    cbbKm.Style = platform::csDropDownList;
    cbbCurrency.Style = platform::csDropDownList;
    cbbZlInterval.Style = platform::csDropDownList;
    // Unaudited bills are not a choice of the payables analysis.
    chkUnAudit.SetVisible(false);
    btnOK.SetAction(&acOK);
    btnOK.SetCaption("确定(&O)");
    btnCancel.SetAction(&acCancel);
    btnCancel.SetCaption("取消(&C)");
}

void TFrmZlAnalyzeQryCnd::CreateNotify(platform::TQELBase* object, int code) {
    TConditionFrame::CreateNotify(object, code);
    Object = object;
    condition_ = dynamic_cast<pj::TPybZlAnalyzeCondition*>(object);
}

void TFrmZlAnalyzeQryCnd::InitFrame() {
    TConditionFrame::InitFrame();
    SetCaption("账龄分析－查询条件");
    FillCombo(cbbKm, platform::tbl_Account, [](platform::TBaseDataAtom&, platform::TK8CacheItem& row) {
        return row.FieldByColumnID(kAccountUseColumn).AsInteger() == kPayablesAccountUse;
    });
    // Has to follow FillCombo, which clears the list first. ID 0 lets a stored account of 0 find
    // this entry again in SelectByID.
    cbbKm.AddItem("[所有应付科目]", int32_t(0));
    cbbKm.SetItemIndex(0);
    FillCombo(cbbCurrency, platform::tbl_HB);
    cbbCurrency.AddItem(platform::CR_AllCurrency.Name, int32_t(platform::CR_AllCurrency.ID));
    cbbCurrency.SetItemIndex(0);
    FillCombo(cbbZlInterval, platform::tbl_ZlInterval);
    if (cbbZlInterval.Count() > 0) cbbZlInterval.SetItemIndex(0);
    // The positions 0 and 1 given here are the ones BufferToCtrls and CtrlsToBuffer use.
    suppliers_.Bind({{platform::tbl_Supplier, &beGysBegin}, {platform::tbl_Supplier, &beGysEnd}});
}

void TFrmZlAnalyzeQryCnd::CustomizeFrame() { Display(); }

void TFrmZlAnalyzeQryCnd::FinalFrame() {
    suppliers_.Free();
    TConditionFrame::FinalFrame();
}

void TFrmZlAnalyzeQryCnd::BufferToCtrls() {
    if (!condition_) return;
    const auto& d = condition_->Data;
    SelectByID(cbbKm, d.Account);
    SelectByID(cbbCurrency, d.Currency);
    SelectByID(cbbZlInterval, d.Interval);
    suppliers_.SetRef(0, d.GysFrom);
    suppliers_.SetRef(1, d.GysTo);
    suppliers_.LoadControls();
    dtpTo.SetDate(d.CutOffDate);
}

void TFrmZlAnalyzeQryCnd::CtrlsToBuffer() {
    if (!condition_) return;
    // Starts from a new record instead of the current one, so a field without a control here is
    // not carried over from the old condition. The hidden chkUnAudit is not read.
    pj::TPybZlAnalyzeConditionData d;
    d.Account = IDOf(cbbKm);
    d.Currency = IDOf(cbbCurrency);
    d.Interval = IDOf(cbbZlInterval);
    d.CutOffDate = dtpTo.Date();
    d.GysFrom = suppliers_.RefID(0);
    d.GysCodeFrom = suppliers_.RefText(0, platform::ricCode);
    d.GysNameFrom = suppliers_.RefText(0, platform::ricName);
    d.GysTo = suppliers_.RefID(1);
    d.GysCodeTo = suppliers_.RefText(1, platform::ricCode);
    d.GysNameTo = suppliers_.RefText(1, platform::ricName);
    condition_->SetData(d);
}

// Refuses no input: an empty supplier range or an unselected list is passed on as it stands.
bool TFrmZlAnalyzeQryCnd::Finish() {
    CtrlsToBuffer();
    return true;
}

}  // namespace payables_client
