// The personnel bill view: the bill designer's bill view in which a
// personnel bill model lists an employee's bills. It follows the bill list
// controller: only the view of the active bill maintains its browse
// columns, previews and prints.
#pragma once

#include "K8_Util_HrFilter.h"
#include "platform/billdesign/billview.h"

namespace hr_client {

class THrBillViewFrame : public platform::TBillViewFrame {
public:
    K8_CLASS(THrBillViewFrame, 0x12760021);
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    bool Active() const { return active_; }

private:
    void FilterBillNotify(platform::TQELFilterEvent& e, hr_models::TEmplInfoBillNotifyFilter& msg);
    void FilterSyncDataChange(platform::TQELFilterEvent& e, platform::TBillViewSyncDataChangeFilterAtom& atom);
    int32_t OwnBillID() const;

    bool active_ = true;
};

}  // namespace hr_client
