// The shape most member screens of the project-funds query family share: a
// result screen on the module base whose toolbar follows the member table,
// and a condition screen on the module base that shows only its own boxes.
#pragma once

#include <vector>

#include "K8_Frame_XMZJ_QalysBase.h"

namespace projfund_client {

class TK8_Frame_Qalys_Member : public TK8_Frame_Qalys_Base {
public:
    void CustomizeFrame() override;
};

class TK8_Frame_Condic_Member : public TK8_Frame_Condic_Base {
public:
    void InitFrame() override;

protected:
    // The boxes the screen shows, in screen order, and the captions it
    // gives them (after the module base's).
    virtual std::vector<platform::TControl*> Boxes() = 0;
    virtual void Relabel() {}
};

}  // namespace projfund_client
