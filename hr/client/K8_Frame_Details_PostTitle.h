// The detail page of a post title (职称).
#pragma once

#include "K8_Frame_Details_HrCodeName.h"

namespace hr_client {

class TFrmPostTitleSet : public TFrmHrCodeNameSet {
public:
    K8_CLASS(TFrmPostTitleSet, 0x12760028);
    TFrmPostTitleSet() : TFrmHrCodeNameSet("职称代码:", "职称名称:", 180) {}
};

}  // namespace hr_client
