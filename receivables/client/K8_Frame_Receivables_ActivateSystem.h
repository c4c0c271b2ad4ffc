// Start of use of the receivables module (系统启用) for the current year.
#pragma once

#include "K8_Frame_Receivables_ProcessBase.h"

namespace receivables_client {

class TFrmRcvActivateSystem : public TFrmRcvProcessBase {
public:
    K8_CLASS(TFrmRcvActivateSystem, 0x118200fd);
    TFrmRcvActivateSystem();
    void InitFrame() override;
    void DoActivate();
};

}  // namespace receivables_client
