// The sort dialog of the payroll result screens: the order columns of a
// query scheme, in order, each ticked when it sorts descending.
#pragma once

#include "K8_Frame_GzBase.h"

namespace payroll_client {

class TK8FrmSortSet : public TK8GzMoveListFrame {
public:
    K8_CLASS(TK8FrmSortSet, 0x12420025);
    TK8FrmSortSet();
    void CreateNotify(platform::TQELBase* object, int code) override;
    // The order fields become the right list, in its order, descending where ticked.
    bool ApplyChoice() override;

private:
    TGzSortSetAtom* atom_ = nullptr;
};

}  // namespace payroll_client
