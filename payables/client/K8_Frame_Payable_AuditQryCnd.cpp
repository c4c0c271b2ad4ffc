#include "K8_Frame_Payable_AuditQryCnd.h"

#include <any>

#include "platform/billdesign/billdata.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace payables_client {

K8_REGISTER_FRAMES(TFrmPybAuditQryCnd);

TFrmPybAuditQryCnd::TFrmPybAuditQryCnd() {
    cbCurrency.Style = platform::csDropDownList;
    rbNotAll.SetChecked(true);
    for (platform::TControl* c : std::initializer_list<platform::TControl*>{&lbMoneyFrom, &edMoneyFrom, &lbMoneyTo, &edMoneyTo})
        c->SetVisible(false);
    btnOK.SetAction(&acOK);
    btnOK.SetCaption("确定(&O)");
    btnCancel.SetAction(&acCancel);
    btnCancel.SetCaption("取消(&C)");
}

TFrmPybAuditQryCnd::~TFrmPybAuditQryCnd() { FreeRefs(); }

void TFrmPybAuditQryCnd::InitFrame() {
    TConditionFrame::InitFrame();
    SetCaption("单据审核－查询条件");
    SetAlign(platform::alClient);
    const uint32_t tables[4] = {0x10217, 0x10217, platform::tbl_Dept, platform::tbl_Staff};
    platform::TButtonEdit* edits[4] = {&beGysFrom, &beGysTo, &beDept, &beMan};
    for (int i = 0; i < 4; ++i) {
        refs_[i].Label = std::make_unique<platform::TK8RefTableLabel>(tables[i]);
        refs_[i].Sets = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, refs_[i].Label->Label());
        refs_[i].Sets->Bind(nullptr, &refs_[i].Label->AddOrGetRefItem(1));
        refs_[i].Sets->BindColumnSet(*edits[i], platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
    }
    // The currencies, the last one with the home-currency flag chosen.
    platform::TBaseDataExtraCommQueryAtom currencies(platform::tbl_HB);
    platform::DoFilterObject(currencies, 1);
    cbCurrency.Clear();
    int home = -1;
    for (platform::TK8CacheItem* row : currencies.Rows()) {
        cbCurrency.AddItem(row->FieldByColumnID(8).AsString(), row->FieldByColumnID(1).AsInteger());
        if (row->FieldByColumnID(platform::hbHome).AsBoolean()) home = cbCurrency.Count() - 1;
    }
    if (home >= 0) cbCurrency.SetItemIndex(home);
    const auto [first, last] = PybModuleContext().DateRangeOfPeriod(PybModuleContext().GetModuleYear(),
                                                                    PybModuleContext().GetCurrPeriod());
    deDateFrom.SetDate(first);
    deDateTo.SetDate(last);
}

void TFrmPybAuditQryCnd::FreeRefs() {
    for (auto& r : refs_) {
        if (r.Sets) r.Sets->Bind(nullptr, nullptr);
        r.Sets.reset();
        r.Label.reset();
    }
}

void TFrmPybAuditQryCnd::FinalFrame() {
    FreeRefs();
    TConditionFrame::FinalFrame();
}

void TFrmPybAuditQryCnd::Initialize(platform::TQELBase* object) {
    TConditionFrame::Initialize(object);
    condition_ = dynamic_cast<payables_jobs::TPybBillQueryCondition*>(object);
}

int32_t TFrmPybAuditQryCnd::RefID(int index) const {
    platform::TK8CacheItem* item = refs_[index].Label ? refs_[index].Label->FindRefItem(1) : nullptr;
    if (!item) return 0;
    auto id = item->FieldByColumnID(platform::ricRwID);
    return id.IsNull() ? 0 : id.AsInteger();
}

std::string TFrmPybAuditQryCnd::RefText(int index, int16_t column) const {
    platform::TK8CacheItem* item = refs_[index].Label ? refs_[index].Label->FindRefItem(1) : nullptr;
    return item && RefID(index) != 0 ? item->FieldByColumnID(column).AsString() : std::string();
}

void TFrmPybAuditQryCnd::SetRef(int index, int32_t rowID) {
    if (!refs_[index].Label) return;
    auto& label = *refs_[index].Label;
    platform::TK8CacheItem& item = label.AddOrGetRefItem(1);
    if (rowID == 0 || !label.LocateRefItem(item, rowID)) platform::TK8RefTableLabel::ClearRefItem(item);
}

void TFrmPybAuditQryCnd::Display() {
    if (!condition_) return;
    const auto& d = condition_->Data;
    SetRef(0, d.GysFrom);
    SetRef(1, d.GysTo);
    SetRef(2, d.DeptFrom);
    SetRef(3, d.ManFrom);
    for (auto& r : refs_)
        if (r.Sets) r.Sets->LoadBoundControls();
    for (int i = 0; i < cbCurrency.Count(); ++i)
        if (const auto* id = std::any_cast<int32_t>(&cbCurrency.Items(i).Object); id && *id == d.CurrencyID)
            cbCurrency.SetItemIndex(i);
    edMoneyFrom.SetValue(d.MoneyFrom);
    edMoneyTo.SetValue(d.MoneyTo);
    if (d.DateFrom != 0) deDateFrom.SetDate(d.DateFrom);
    if (d.DateTo != 0) deDateTo.SetDate(d.DateTo);
    (d.State == 0 ? rbAll : d.State == 1 ? rbNotAll : rbBoth).SetChecked(true);
}

bool TFrmPybAuditQryCnd::Finish() {
    if (!condition_) return true;
    // Inverted bounds would find nothing: the user is told instead.
    if (deDateFrom.Date() != 0 && deDateTo.Date() != 0 && deDateFrom.Date() > deDateTo.Date()) {
        platform::K8MsgHint("起始日期不能晚于截止日期！");
        return false;
    }
    auto& d = condition_->Data;
    d.GysFrom = RefID(0);
    d.GysCodeFrom = RefText(0, platform::ricCode);
    d.GysNameFrom = RefText(0, platform::ricName);
    d.GysTo = RefID(1);
    d.GysCodeTo = RefText(1, platform::ricCode);
    d.GysNameTo = RefText(1, platform::ricName);
    d.DeptFrom = d.DeptTo = RefID(2);
    d.ManFrom = d.ManTo = RefID(3);
    d.MoneyFrom = edMoneyFrom.Value();
    d.MoneyTo = edMoneyTo.Value();
    const auto* currency = cbCurrency.ItemIndex() >= 0 ? std::any_cast<int32_t>(&cbCurrency.SelectedObject()) : nullptr;
    d.CurrencyID = currency ? *currency : 0;
    d.DateFrom = deDateFrom.Date();
    d.DateTo = deDateTo.Date();
    d.State = rbAll.Checked() ? 0 : rbNotAll.Checked() ? 1 : 2;
    return true;
}

}  // namespace payables_client
