// The second-review screen of direct-payment applications ("直接支付审核"):
// the applications that wait for second review, with check, return and
// check pass.
#pragma once

#include "K8_Frame_ZJZFBase.h"

namespace treasury_client {

inline constexpr platform::ClassID ZJZFFSFrameID = 0x13220088;

class TK8FrmZJZFFS : public TK8FrmZJZFBase {
public:
    K8_CLASS(TK8FrmZJZFFS, 0x13220088);

    TK8FrmZJZFFS();
    void CustomizeFrame() override;
    // Fills the organisation list with the applications awaiting review.
    void BillListShow();
    void K8TVOrgChange() override;
};

}  // namespace treasury_client
