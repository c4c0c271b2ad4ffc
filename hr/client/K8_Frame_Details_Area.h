// The detail page of an area (区域), a row of the areas' code tree.
#pragma once

#include "K8_Frame_Details_HrCodeName.h"

namespace hr_client {

class TFrmAreaSet : public TFrmHrCodeNameSet {
public:
    K8_CLASS(TFrmAreaSet, 0x12760029);
    TFrmAreaSet() : TFrmHrCodeNameSet("区域代码:", "区域名称:", 200) {}
};

}  // namespace hr_client
