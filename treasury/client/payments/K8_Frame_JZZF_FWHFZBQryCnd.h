// The condition dialog of the scope-division indicator query: year and
// fund nature.
#pragma once

#include "K8_Frame_JZZF_FWHFJYBCondi.h"

namespace treasury_client {

class TFrmFWHFZBQryCnd : public TFWHFQryCondiBase {
public:
    K8_CLASS(TFrmFWHFZBQryCnd, 0x13220107);
    TFrmFWHFZBQryCnd();
    void CustomizeFrame() override;
    void SetCtlsEvent(bool clear) override;
    void FillCtlsValue() override;
    void FillCtlsValueBack() override;

private:
    TFWHFZBQryAtom* Condition() const { return dynamic_cast<TFWHFZBQryAtom*>(GetFilter()); }
};

}  // namespace treasury_client
