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
    // What the screen says while the review step is switched off (nothing
    // is ever sent here then): the road without it and where the switch is.
    static const char* const ReviewOffText;

private:
    platform::TLabel lbReviewOff{&plOrg, "lbReviewOff"};
};

}  // namespace treasury_client
