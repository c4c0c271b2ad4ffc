/*
 * Moves the query conditions between the filter and the dialog's controls. CustomizeFrame binds
 * the four reference edits to their tables and then loads the filter; CheckCanOk checks the dates
 * and writes the controls back. The radio group chooses which half applies: item 0 stores the
 * user's own conditions, while item 1 sets just the pre-warning flag and the receipt state.
 * FinalFrame frees the reference edits before the base class finishes.
 */
#include "K8_Frame_Receivables_QueryAlys_CreditRightSet.h"

#include "K8_Util_Receivables_Interface.h"
#include "K8_Util_Receivables_Organize.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

using namespace platform;

K8_REGISTER_FRAMES(TFrmQueryCreditRightSet);

namespace {
// The receipt states of the list, in its order.
constexpr uint8_t kStates[] = {3, 2, 1};
}  // namespace

TFrmQueryCreditRightSet::TFrmQueryCreditRightSet() {
    K8GroupBox1.SetCaption("自定义条件");
    K8RadioGroup1.Items = {"自定义条件查询", "使用预警条件查询"};
    K8RadioGroup1.Columns = 2;
    K8RadioGroup1.OnClick = [this](TComponent&) { RadioChanged(); };
    for (const char* s : {"(所有)", "未收回", "已收回"}) CbbSKState.AddItem(s);
}

void TFrmQueryCreditRightSet::EnableCustom(bool enabled) {
    for (TControl* c : K8GroupBox1.Controls()) c->SetEnabled(enabled);
}

void TFrmQueryCreditRightSet::RadioChanged() {
    // Without pre-warning in the options the choice goes back to item 0, so item 1 can't be kept
    // by clicking it.
    if (K8RadioGroup1.ItemIndex() == 1 && !FetchSystemInfo(RcvModuleContext()).Data.PreWarning) {
        K8MessageBox("您必须先在系统选项中设置预警!", "提示信息", mtInformation, mbOK, mrOk);
        K8RadioGroup1.SetItemIndex(0);
        return;
    }
    EnableCustom(K8RadioGroup1.ItemIndex() != 1);
}

void TFrmQueryCreditRightSet::CustomizeFrame() {
    TK8AbsFixQAlysCondiBaseFrame::CustomizeFrame();
    FillAllCurrencies(CbbHB);
    customer_.Bind(tbl_Customer, BueKH);
    account_.Bind(tbl_Account, BueKM);
    dept_.Bind(tbl_Dept, BueBM);
    staff_.Bind(tbl_Staff, BueZY);
    TCRQueryFilter* f = Filter();
    if (!f) return;
    const TCreditRightQuerySetData& d = f->Data;
    // Detached while the stored mode is set, so that loading can't run RadioChanged with its
    // message and its fallback to item 0; EnableCustom is called directly instead.
    K8RadioGroup1.OnClick = nullptr;
    K8RadioGroup1.SetItemIndex(d.PreWarning ? 1 : 0);
    K8RadioGroup1.OnClick = [this](TComponent&) { RadioChanged(); };
    EnableCustom(!d.PreWarning);
    SelectEntryByID(CbbHB, d.HBID);
    // The inverse of kStates: state 2 is list item 1, state 1 is item 2, and any other state, 3
    // included, shows item 0.
    CbbSKState.SetItemIndex(d.SKState == 2 ? 1 : d.SKState == 1 ? 2 : 0);
    customer_.SetID(d.KHID);
    account_.SetID(d.KMID);
    dept_.SetID(d.BMID);
    staff_.SetID(d.ZYID);
    DpeStartTime.SetDate(d.DateFrom);
    DpeEndTime.SetDate(d.DateTo);
    CkbHasNoAudit.SetChecked(d.IncludeNotAudited);
}

void TFrmQueryCreditRightSet::FinalFrame() {
    for (TRcvRefEdit* r : {&customer_, &account_, &dept_, &staff_}) r->Free();
    TK8AbsFixQAlysCondiBaseFrame::FinalFrame();
}

bool TFrmQueryCreditRightSet::CheckCanOk() {
    // Equal dates pass, so a single day is a valid range. The check comes before the mode is
    // looked at and so holds for both modes.
    if (DpeEndTime.Date() < DpeStartTime.Date()) {
        K8MessageBox("查询起始日期必须小于结束日期，请重新设置!", "提示信息", mtInformation, mbOK, mrOk);
        if (TForm* form = ActiveForm()) SetActiveControl(*form, &DpeStartTime);
        return false;
    }
    TCRQueryFilter* f = Filter();
    if (!f) return true;
    TCreditRightQuerySetData& d = f->Data;
    // The other fields of the filter keep their former values in this mode.
    if (K8RadioGroup1.ItemIndex() == 1) {
        d.PreWarning = true;
        d.SKState = 2;
        return true;
    }
    d.PreWarning = false;
    // An edit without a positive ID stores none: 0 for the customer, -1 for the other three.
    auto ref = [](const TRcvRefEdit& r, int32_t& id, std::string& code, std::string& name, int32_t none) {
        id = r.ID() > 0 ? r.ID() : none;
        code = r.Code();
        name = r.Name();
    };
    ref(staff_, d.ZYID, d.ZYCode, d.ZYName, -1);
    ref(customer_, d.KHID, d.KHCode, d.KHName, 0);
    ref(account_, d.KMID, d.KMCode, d.KMName, -1);
    ref(dept_, d.BMID, d.BMCode, d.BMName, -1);
    d.ZTYear = RcvModuleContext().GetCurrYear();
    d.IncludeNotAudited = CkbHasNoAudit.Checked();
    d.HBID = ChosenEntryID(CbbHB);
    d.HBName = CbbHB.Text();
    d.DateFrom = DpeStartTime.Date();
    d.DateTo = DpeEndTime.Date();
    // With nothing chosen the index is -1 and item 0 is taken, giving state 3; item 1 gives state
    // 2.
    d.SKState = kStates[CbbSKState.ItemIndex() >= 0 ? CbbSKState.ItemIndex() : 0];
    return true;
}

}  // namespace receivables_client
