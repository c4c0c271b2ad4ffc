#include "K8_Frame_XMZJ_QalysMember.h"

#include "K8_Frame_XMZJ_QalysTable.h"

namespace projfund_client {

void TK8_Frame_Qalys_Member::CustomizeFrame() {
    TK8_Frame_Qalys_Base::CustomizeFrame();
    if (const TXMZJQalysMember* m = FindXMZJQalysMember(DefineClassID())) XMZJApplyToolbar(*this, m->Actions);
}

void TK8_Frame_Condic_Member::InitFrame() {
    TK8_Frame_Condic_Base::InitFrame();
    Relabel();
    const std::vector<platform::TControl*> boxes = Boxes();
    ShowOnly(boxes);
    // Top to bottom in the screen's order.
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetTop(8 + 28 * int(i));
}

}  // namespace projfund_client
