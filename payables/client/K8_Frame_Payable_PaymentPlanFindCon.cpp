/*
 * Edits the supplier range and cut-off date directly in the filter atom handed to the dialog.
 * CreateNotify keeps that atom, InitFrame fixes the latest date, and CustomizeFrame shows the
 * atom's values, so the atom has to arrive before CustomizeFrame runs. A supplier pick goes into
 * the atom at once, while the names shown and the date are written by OkClick.
 */
#include "K8_Frame_Payable_PaymentPlanFindCon.h"

#include <climits>

#include "K8_Util_Payable_Interface.h"
#include "platform/core/datetime.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace payables_client {

K8_REGISTER_FRAMES(TPaymentPlanFindCondFrame);

TPaymentPlanFindCondFrame::TPaymentPlanFindCondFrame() {
    ConRadioGroup.Items = {"小于", "等于", "超期"};
    ConRadioGroup.SetItemIndex(0);
    ConCurrencyEdit.MaxValue = INT_MAX;
    UseCreditCheckBox.SetChecked(true);
    UseCreditCheckBox.OnClick = [this](platform::TComponent&) { EnableCredit(); };
    GysEdit1.OnButtonClick = [this](platform::TComponent&) { ChooseSupplier(GysEdit1, true); };
    GysEdit2.OnButtonClick = [this](platform::TComponent&) { ChooseSupplier(GysEdit2, false); };
    // MaxDate is 0 until InitFrame sets it, and the limit is not applied before then. If SetDate
    // fires this handler again, the date equals MaxDate and the test fails, so it cannot loop.
    BillDateDatePickEdit2.OnChange = [this](platform::TComponent&) {
        if (MaxDate != 0 && BillDateDatePickEdit2.Date() > MaxDate) BillDateDatePickEdit2.SetDate(MaxDate);
    };
    btnOK.OnClick = [this](platform::TComponent&) { OkClick(); };
    btnCancel.ModalResult = 2;
    btnCancel.Cancel = true;
    // Applied by hand because the box was ticked before its OnClick handler was attached.
    EnableCredit();
}

void TPaymentPlanFindCondFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // An object of another type leaves null here; the methods below then skip the atom.
    atom_ = dynamic_cast<TPaymentPlanConFilterAtom*>(object);
}

void TPaymentPlanFindCondFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("设置付款计划查询条件");
    MaxDate = platform::EncodeDate(PybModuleContext().GetModuleYear(), 12, 31);
}

void TPaymentPlanFindCondFrame::CustomizeFrame() {
    if (!atom_) return;
    const auto& d = atom_->Condition.Data;
    GysEdit1.SetText(d.GysNameFrom);
    GysEdit2.SetText(d.GysNameTo);
    BillDateDatePickEdit2.SetDate(d.Date);
}

void TPaymentPlanFindCondFrame::EnableCredit() {
    const bool all = UseCreditCheckBox.Checked();
    ConRadioGroup.SetEnabled(!all);
    ConCurrencyEdit.SetEnabled(!all);
}

void TPaymentPlanFindCondFrame::ChooseSupplier(platform::TButtonEdit& edit, bool from) {
    platform::TBaseDataVisualAtom pick(platform::tbl_Supplier);
    platform::DoFilterObject(pick, 1);
    platform::TK8CacheItem* row = pick.ResultCode == platform::brConfirmed ? pick.CacheItem() : nullptr;
    // A cancelled pick leaves both the edit and the atom as they were.
    if (!row || !atom_) return;
    auto& d = atom_->Condition.Data;
    const int32_t id = row->FieldByColumnID(1).AsInteger();
    const std::string code = row->FieldByColumnID(6).AsString(), name = row->FieldByColumnID(8).AsString();
    edit.SetText(name);
    (from ? d.GysIDFrom : d.GysIDTo) = id;
    (from ? d.GysCodeFrom : d.GysCodeTo) = code;
    (from ? d.GysNameFrom : d.GysNameTo) = name;
}

void TPaymentPlanFindCondFrame::OkClick() {
    if (atom_) {
        auto& d = atom_->Condition.Data;
        d.GysNameFrom = GysEdit1.Text();
        d.GysNameTo = GysEdit2.Text();
        d.Date = BillDateDatePickEdit2.Date();
    }
    SetModalResult(1);
}

}  // namespace payables_client
