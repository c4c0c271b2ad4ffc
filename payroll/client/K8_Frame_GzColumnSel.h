// The column dialog of the payroll result screens: which of the scheme's
// selected columns are shown.
#pragma once

#include "K8_Frame_GzBase.h"

namespace payroll_client {

class TSelFieldCollection;

class TK8FrmGzColumnSel : public TK8GzMoveListFrame {
public:
    K8_CLASS(TK8FrmGzColumnSel, 0x12420026);
    TK8FrmGzColumnSel();
    void CreateNotify(platform::TQELBase* object, int code) override;
    // Only the fields of the right list stay visible; the fields keep their order.
    bool ApplyChoice() override;

private:
    TSelFieldCollection* fields_ = nullptr;
};

}  // namespace payroll_client
