#include "K8_Frame_Receivables_AuditQryCnd.h"

#include <any>

#include "platform/billdesign/billdata.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmAuditQryCnd);

namespace {
constexpr uint32_t kRefTables[3] = {platform::tbl_Customer, platform::tbl_Dept, platform::tbl_Staff};
}  // namespace

TFrmAuditQryCnd::TFrmAuditQryCnd() {
    cbCurrency.Style = platform::csDropDownList;
    rbNotAll.SetChecked(true);
    btnOK.SetAction(&acOK);
    btnOK.SetCaption("确定(&O)");
    btnCancel.SetAction(&acCancel);
    btnCancel.SetCaption("取消(&C)");
}

TFrmAuditQryCnd::~TFrmAuditQryCnd() = default;

void TFrmAuditQryCnd::InitFrame() {
    TConditionFrame::InitFrame();
    SetCaption("单据审核－查询条件");
    platform::TButtonEdit* edits[3] = {&beKH, &beDept, &beMan};
    for (int i = 0; i < 3; ++i) {
        refs_[i].Label = std::make_unique<platform::TK8RefTableLabel>(kRefTables[i]);
        refs_[i].Sets = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, refs_[i].Label->Label());
        refs_[i].Sets->Bind(nullptr, &refs_[i].Label->AddOrGetRefItem(1));
        refs_[i].Sets->BindColumnSet(*edits[i], platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
    }
    platform::TBaseDataExtraCommQueryAtom currencies(platform::tbl_HB);
    platform::DoFilterObject(currencies, 1);
    cbCurrency.Clear();
    const int32_t home = GetK8Context().GetSvcContext(RcvServiceID).GetCurrBWBID();
    for (platform::TK8CacheItem* row : currencies.Rows()) {
        const int32_t id = row->FieldByColumnID(1).AsInteger();
        cbCurrency.AddItem(row->FieldByColumnID(8).AsString(), id);
        if (id == home) cbCurrency.SetItemIndex(cbCurrency.Count() - 1);
    }
}

void TFrmAuditQryCnd::FinalFrame() {
    for (auto& r : refs_) {
        if (r.Sets) r.Sets->Bind(nullptr, nullptr);
        r.Sets.reset();
        r.Label.reset();
    }
    TConditionFrame::FinalFrame();
}

void TFrmAuditQryCnd::Initialize(platform::TQELBase* object) {
    TConditionFrame::Initialize(object);
    condition_ = dynamic_cast<platform::receivables_jobs::TRcvBillQueryBillCondition*>(object);
}

int32_t TFrmAuditQryCnd::RefID(int index) const {
    platform::TK8CacheItem* item = refs_[index].Label ? refs_[index].Label->FindRefItem(1) : nullptr;
    if (!item) return 0;
    auto id = item->FieldByColumnID(platform::ricRwID);
    return id.IsNull() ? 0 : id.AsInteger();
}

void TFrmAuditQryCnd::SetRef(int index, int32_t rowID) {
    auto& label = *refs_[index].Label;
    platform::TK8CacheItem& item = label.AddOrGetRefItem(1);
    if (rowID == 0 || !label.LocateRefItem(item, rowID)) platform::TK8RefTableLabel::ClearRefItem(item);
}

void TFrmAuditQryCnd::Display() {
    if (!condition_) return;
    const auto& d = condition_->Data;
    SetRef(0, d.KHFrom);
    SetRef(1, d.DeptFrom);
    SetRef(2, d.ManFrom);
    for (auto& r : refs_) r.Sets->LoadBoundControls();
    edRemark.SetText(d.Remark);
    const int32_t home = GetK8Context().GetSvcContext(RcvServiceID).GetCurrBWBID();
    for (int32_t wanted : {home, d.CurrencyID})
        for (int i = 0; i < cbCurrency.Count(); ++i)
            if (const auto* id = std::any_cast<int32_t>(&cbCurrency.Items(i).Object); id && *id == wanted)
                cbCurrency.SetItemIndex(i);
    edMoneyFrom.SetValue(d.MoneyFrom);
    edMoneyTo.SetValue(d.MoneyTo);
    deDateFrom.SetDate(d.DateFrom);
    deDateTo.SetDate(d.DateTo);
    if (d.State == 0)
        rbAll.SetChecked(true);
    else if (d.State == 1)
        rbNotAll.SetChecked(true);
    else
        rbBoth.SetChecked(true);
}

bool TFrmAuditQryCnd::Finish() {
    if (!condition_) return true;
    // Inverted bounds would find nothing: the user is told instead.
    if (deDateFrom.Date() != 0 && deDateTo.Date() != 0 && deDateFrom.Date() > deDateTo.Date()) {
        platform::K8MsgHint("起始日期不能晚于截止日期！");
        return false;
    }
    if (edMoneyFrom.Value() != 0 && edMoneyTo.Value() != 0 && edMoneyFrom.Value() > edMoneyTo.Value()) {
        platform::K8MsgHint("起始金额不能大于截止金额！");
        return false;
    }
    auto& d = condition_->Data;
    d.KHFrom = d.KHTo = RefID(0);
    d.DeptFrom = d.DeptTo = RefID(1);
    d.ManFrom = d.ManTo = RefID(2);
    d.MoneyFrom = edMoneyFrom.Value();
    d.MoneyTo = edMoneyTo.Value();
    const auto* currency = cbCurrency.ItemIndex() >= 0 ? std::any_cast<int32_t>(&cbCurrency.SelectedObject()) : nullptr;
    d.CurrencyID = currency ? *currency : 0;
    d.DateFrom = deDateFrom.Date();
    d.DateTo = deDateTo.Date();
    d.Remark = platform::Trim(edRemark.Text());
    d.State = rbAll.Checked() ? 0 : rbNotAll.Checked() ? 1 : 2;
    return true;
}

}  // namespace receivables_client
