// The condition screen of 预算资金收款进度: as the appropriation progress's,
// its project box always labelled "基建项目".
#pragma once

#include "K8_Frame_Condic_XMZJ_YSBFJD.h"

namespace projfund_client {

class TK8_Frame_Condic_YSZCSKJD : public TK8_Frame_Condic_YSBFJD {
public:
    K8_CLASS(TK8_Frame_Condic_YSZCSKJD, 0x12590029);

protected:
    const char* ProjectCaption() override { return "基建项目"; }
};

}  // namespace projfund_client
