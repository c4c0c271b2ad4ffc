/*
 * Runs a dialog that edits one card's depreciation data on a private copy. The request message
 * supplies the card, and CustomizeFrame clones it twice: one copy to edit, one as the baseline for
 * comparison. Leaving an edit, or changing the method or the flag, stores that one value in the
 * working copy, recalculates it and shows every field again. Saving checks the copy and only then
 * writes it back, so cancelling leaves the card as it was. Only a pointer to the message is held,
 * so it must outlive the dialog.
 */
#include "K8_Frame_ASSET_DeprInfo.h"

#include <cmath>

#include "K8_ASSET_Editions.h"
#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERT_DPRCT.h"
#include "platform/data/cacheitem.h"
#include "platform/data/enumlist.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8DeprInfoFrame);

using namespace assets_jobs;

namespace {

constexpr int32_t kMethodKind = 38, kStraightLine = 195, kWorkload = 196;

// The depreciation methods the module offers (the installation's dictionary
// may rename them).
const platform::TEnumItemsRegistrar kDepreciationMethods({{"平均年限法", 195, kMethodKind},
                                                          {"工作量法", 196, kMethodKind},
                                                          {"双倍余额递减法", 197, kMethodKind},
                                                          {"年数总和法", 198, kMethodKind},
                                                          {"固定折旧额法", 199, kMethodKind}});

// A missing field and a null both read as 0, so comparisons built on this treat null and 0 as
// equal.
double Num(platform::TK8CacheItem& row, const char* name) {
    auto f = row.FindField(name);
    return f.Item() && !f.IsNull() ? f.AsFloat() : 0.0;
}
bool Flag(platform::TK8CacheItem& row, const char* name) {
    auto f = row.FindField(name);
    return f.Item() && !f.IsNull() && f.AsBoolean();
}
void SetNum(platform::TK8CacheItem& row, const char* name, double v) {
    if (auto f = row.FindField(name); f.Item()) f.SetAsFloat(v);
}
void SetInt(platform::TK8CacheItem& row, const char* name, int32_t v) {
    if (auto f = row.FindField(name); f.Item()) f.SetAsInteger(v);
}
// The cast relies on a cache item's NewInstance giving another cache item. Ownership passes from
// the base pointer to the returned one by release.
std::unique_ptr<platform::TK8CacheItem> CopyOf(const platform::TK8CacheItem& row) {
    std::unique_ptr<platform::TQELBase> copy = row.NewInstance();
    copy->AssignSelfAndSub(row);
    return std::unique_ptr<platform::TK8CacheItem>(static_cast<platform::TK8CacheItem*>(copy.release()));
}

}  // namespace

TK8DeprInfoFrame::TK8DeprInfoFrame() {
    K8B_Cancel.ModalResult = 2;
    K8B_Save.OnClick = [this](auto&) { K8B_SaveClick(); };
    for (platform::TAmountEdit* e : {&LCE_DeValue, &LCE_ExptMonth, &LCE_UsedMonth, &LCE_RMValueRate, &LCE_DPRCTTotal})
        e->OnExit = [this](platform::TComponent& c) { LCEExit(static_cast<platform::TControl&>(c)); };
    LCB_DPRCTWay.OnChange = [this](platform::TComponent& c) { LCEExit(static_cast<platform::TControl&>(c)); };
    CB_IsFuture.OnClick = [this](platform::TComponent& c) { LCEExit(static_cast<platform::TControl&>(c)); };
}

// Defined here because the header only forward-declares the calculator, and unique_ptr needs the
// complete type to delete it.
TK8DeprInfoFrame::~TK8DeprInfoFrame() = default;

void TK8DeprInfoFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8DeprInfoFrame::FilterDeprInfo);
}

void TK8DeprInfoFrame::FilterDeprInfo(platform::TQELFilterEvent& e, TK8DeprInfoFilter& msg) {
    if (e.Mode == 6) msg_ = &msg;
}

void TK8DeprInfoFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    InitLCBItems();
}

void TK8DeprInfoFrame::InitLCBItems() {
    const bool xzsy = VerCfgIsXZSY();
    for (const platform::TK8EnumItem& item : platform::K8EnumItems(GetK8Context(), kMethodKind)) {
        // A card that already uses method 196 then has no matching item, and FillToUI shows it
        // with nothing selected.
        if (xzsy && item.ID == kWorkload) continue;
        LCB_DPRCTWay.AddItem(item.Caption, item.ID);
    }
}

void TK8DeprInfoFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("折旧信息");
    if (!msg_ || !msg_->Card) return;
    work_ = CopyOf(*msg_->Card);
    original_ = CopyOf(*msg_->Card);
    FillToUI();
    platform::TK8UIContext& context = GetK8Context();
    const bool lock = (context.GetAppFlag("AppVer_ZCGL_KLOW") || context.GetAppFlag("AppVer_ZCGL_KVD")) &&
                      Num(*work_, "DPRCTWayID") == kStraightLine;
    for (platform::TAmountEdit* e : {&LCE_RMValue, &LCE_DPRCTRate, &LCE_DPRCTValue, &LCE_DPRCTTotal, &LCE_CurrValue})
        e->ReadOnly = lock;
}

void TK8DeprInfoFrame::FillToUI() {
    if (!work_) return;
    // Any handler that a setter below fires returns at once from LCEExit; otherwise it could store
    // values from half-filled controls and start another recalculation.
    filling_ = true;
    platform::TK8CacheItem& c = *work_;
    LCE_DeValue.SetValue(Num(c, "DeValue"));
    LCE_ExptMonth.SetValue(Num(c, "ExptMonth"));
    LCE_UsedMonth.SetValue(Num(c, "UsedMonth"));
    LCE_RMValueRate.SetValue(Num(c, "RMValueRate"));
    LCE_DPRCTTotal.SetValue(Num(c, "DPRCTTotal"));
    LCE_RMValue.SetValue(Num(c, "RMValue"));
    LCE_DPRCTRate.SetValue(Num(c, "DPRCTRate"));
    LCE_DPRCTValue.SetValue(Num(c, "DPRCTValue"));
    LCE_CurrValue.SetValue(Num(c, "CurrValue"));
    CB_IsFuture.SetChecked(Flag(c, "IsFuture"));
    const int32_t method = int32_t(Num(c, "DPRCTWayID"));
    if (method > 0) {
        int found = -1;
        // The by-value any_cast throws unless the item holds exactly an int32_t, which is how
        // InitLCBItems must add them.
        for (int i = 0; i < LCB_DPRCTWay.Count() && found < 0; ++i)
            if (std::any_cast<int32_t>(LCB_DPRCTWay.Items(i).Object) == method) found = i;
        LCB_DPRCTWay.SetItemIndex(found);
    }
    LockTotal();
    filling_ = false;
}

void TK8DeprInfoFrame::LockTotal() {
    // The flag is read from the check box, so FillToUI must set the box before calling this.
    LCE_DPRCTTotal.ReadOnly = work_ && Num(*work_, "DPRCTWayID") == kStraightLine && !CB_IsFuture.Checked();
}

void TK8DeprInfoFrame::Recalculate() {
    if (!calculator_) calculator_ = std::make_unique<TGDASSERTDPRCTor>();
    calculator_->CaculateDPRCTValue(*work_);
    FillToUI();
}

void TK8DeprInfoFrame::LCEExit(platform::TControl& sender) {
    if (filling_ || !work_) return;
    platform::TK8CacheItem& c = *work_;
    if (&sender == &LCE_DeValue) SetNum(c, "DeValue", LCE_DeValue.Value());
    else if (&sender == &LCE_ExptMonth) SetInt(c, "ExptMonth", int32_t(std::lround(LCE_ExptMonth.Value())));
    else if (&sender == &LCE_UsedMonth) SetInt(c, "UsedMonth", int32_t(std::lround(LCE_UsedMonth.Value())));
    else if (&sender == &LCE_RMValueRate) SetNum(c, "RMValueRate", LCE_RMValueRate.Value());
    else if (&sender == &LCE_DPRCTTotal) SetNum(c, "DPRCTTotal", LCE_DPRCTTotal.Value());
    else if (&sender == &LCB_DPRCTWay) {
        // With nothing selected the copy keeps its method and nothing is recalculated.
        if (LCB_DPRCTWay.ItemIndex() < 0) return;
        SetInt(c, "DPRCTWayID", std::any_cast<int32_t>(LCB_DPRCTWay.SelectedObject()));
        if (auto f = c.FindField("DPRCTWayName"); f.Item()) f.SetAsString(LCB_DPRCTWay.Items(LCB_DPRCTWay.ItemIndex()).Text);
    } else if (&sender == &CB_IsFuture) {
        if (auto f = c.FindField("IsFuture"); f.Item()) f.SetAsBoolean(CB_IsFuture.Checked());
    } else {
        return;
    }
    Recalculate();
    LockTotal();
}

// Exact comparison of doubles works because both sides began as copies of the same card. Without
// copies the answer is true, meaning nothing changed.
bool TK8DeprInfoFrame::CompareDepreciationInfo() {
    if (!work_ || !original_) return true;
    for (const char* name : {"DeValue", "ExptMonth", "UsedMonth", "RMValue", "RMValueRate", "DPRCTRate", "DPRCTValue",
                             "CurrValue", "DPRCTTotal", "DPRCTWayID"})
        if (Num(*work_, name) != Num(*original_, name)) return false;
    auto name = [](platform::TK8CacheItem& r) {
        auto f = r.FindField("DPRCTWayName");
        return f.Item() && !f.IsNull() ? f.AsString() : std::string();
    };
    return name(*work_) == name(*original_) && Flag(*work_, "IsFuture") == Flag(*original_, "IsFuture");
}

void TK8DeprInfoFrame::K8B_SaveClick() {
    if (!work_ || !msg_ || !msg_->Card) return;
    // A confirmed card can still be saved when its depreciation data are unchanged.
    if (Flag(*work_, "ConfirmFlag") && !CompareDepreciationInfo()) {
        platform::K8MsgHint(MsgConfirmedNoChange);
        return;
    }
    // Equality passes: a net value of 500.00 with a residual of 500.00 is saved, 499.99 is
    // refused.
    if (Num(*work_, "CurrValue") < Num(*work_, "RMValue")) {
        platform::K8MsgHint(MsgNetBelowResidual);
        return;
    }
    msg_->Card->AssignSelfAndSub(*work_);
    SetModalResult(1);
}

void TK8DeprInfoFrame::FinalFrame() {
    // Once the working copy is gone, LCEExit and K8B_SaveClick return at their first test.
    work_.reset();
    original_.reset();
    calculator_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

}  // namespace assets_client
