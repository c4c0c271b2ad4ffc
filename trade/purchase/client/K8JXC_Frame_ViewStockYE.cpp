/*
 * Shows the stock balance of one goods item beside its safety, minimum and maximum quantities, all
 * read-only. CreateNotify receives the goods row ID and an optional store, and LoadBalance fills
 * the edits. The balance is requested from the purchase service, while the other values come from
 * the base data provider.
 */
#include "K8JXC_Frame_ViewStockYE.h"

#include "K8JXC_Util_CGDefine.h"
#include "platform/core/format.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

K8_REGISTER_FRAMES(TFrmViewStockYE);

namespace {
constexpr uint32_t kPurchaseServiceID = 0x12010000;
}  // namespace

TFrmViewStockYE::TFrmViewStockYE() {
    for (platform::TEdit* e : {&EdtWp, &EdtGGXH, &EdtJLDW, &EdtWpYE, &edtWPSecKC, &edtWPLowKC, &edtWPHighKC})
        e->ReadOnly = true;
    // Enter and Esc both press this button, and either way the dialog ends with mrOk.
    btnClose.Default = true;
    btnClose.Cancel = true;
    btnClose.ModalResult = platform::mrOk;
}

void TFrmViewStockYE::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("物品余额查询");
}

void TFrmViewStockYE::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // A null object or one of another type leaves store null, and the request then carries StoreID
    // 0.
    const auto* store = dynamic_cast<const TStockYEStore*>(object);
    LoadBalance(code, store ? store->StoreID : 0);
}

void TFrmViewStockYE::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (auto* form = dynamic_cast<platform::TForm*>(Parent())) platform::SetActiveControl(*form, &btnClose);
}

void TFrmViewStockYE::LoadBalance(int32_t goodsID, int32_t storeID) {
    auto& context = GetK8Context();
    platform::TK8CacheItem* goods =
        context.GetBaseDataProvider(platform::tbl_Goods).FindByRwID(goodsID);
    // The lookup precedes the request, so an unknown ID is reported before the service is asked.
    // The call must not return, since goods is dereferenced below.
    if (!goods) platform::RaiseMsgToUI("未找到物品对应的库存信息!");
    auto request = platform::NewRequestFor(kPurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TCGGetStockBalanceJob>(purchase_jobs::jm_gsb_LoadBalance);
    job.Data.WPID = goodsID;
    job.Data.StoreID = storeID;
    request.Execute();

    EdtWp.SetText(goods->FieldByColumnID(8).AsString());
    EdtGGXH.SetText(goods->FieldByColumnID(platform::wpMode).AsString());
    // Stays empty when the goods item's unit is not found; the other fields are still filled.
    std::string unit;
    if (auto* u = context.GetBaseDataProvider(platform::tbl_MeasureUnit)
                      .FindByRwID(goods->FieldByColumnID(platform::wpUnit).AsInteger()))
        unit = u->FieldByColumnID(8).AsString();
    EdtJLDW.SetText(unit);
    EdtWpYE.SetText(platform::FloatToStr(job.Data.Balance));
    edtWPSecKC.SetText(platform::FloatToStr(goods->FieldByColumnID(platform::wpSafeQty).AsFloat()));
    edtWPLowKC.SetText(platform::FloatToStr(goods->FieldByColumnID(platform::wpMinQty).AsFloat()));
    edtWPHighKC.SetText(platform::FloatToStr(goods->FieldByColumnID(platform::wpMaxQty).AsFloat()));
}

}  // namespace purchase_client
