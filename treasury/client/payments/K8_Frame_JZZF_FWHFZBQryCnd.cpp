/*
 * Moves year and fund nature between the condition and the controls of the base dialog, through
 * WriteCommon and ReadCommon. The condition is reached by a dynamic_cast, so with none of the
 * right type the controls and the data are left alone.
 */
#include "K8_Frame_JZZF_FWHFZBQryCnd.h"

namespace treasury_client {

TFrmFWHFZBQryCnd::TFrmFWHFZBQryCnd() { SetBounds(0, 0, 423, 130); }

void TFrmFWHFZBQryCnd::CustomizeFrame() {
    PrepareCommon();
    TFWHFQryCondiBase::CustomizeFrame();
    SetCaption("指标查询");
}

void TFrmFWHFZBQryCnd::SetCtlsEvent(bool clear) {
    TFWHFQryCondiBase::SetCtlsEvent(clear);
    // Only a year of 0 is replaced by FundYear().
    if (clear && Condition() && Condition()->Data.ND == 0) Condition()->Data.ND = FundYear();
}

void TFrmFWHFZBQryCnd::FillCtlsValue() {
    TFWHFQryCondiBase::FillCtlsValue();
    if (auto* c = Condition()) WriteCommon(c->Data.ND, c->Data.ZJXZID);
}

void TFrmFWHFZBQryCnd::FillCtlsValueBack() {
    if (auto* c = Condition()) ReadCommon(c->Data.ND, c->Data.ZJXZID, c->Data.ZJXZMC, c->Data.ZJXZDM);
}

K8_REGISTER_FRAMES(TFrmFWHFZBQryCnd);

}  // namespace treasury_client
