// The shape most member screens of the project-funds query family share: a
// result screen on the module base whose toolbar follows the member table,
// and a condition screen on the module base that shows only its own boxes.
#pragma once

#include <functional>
#include <span>
#include <string>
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

// Attaches (clear false) or detaches (clear true) a condition screen's own
// boxes: a button box's button and every other box's change or click call
// change, a button box's key release calls edit.
void XMZJAttachBoxes(bool clear, std::span<TK8XMZJButtonEdit* const> buttons,
                     std::span<platform::TControl* const> others,
                     const std::function<void(platform::TControl&)>& change,
                     const std::function<void(platform::TControl&, uint16_t, platform::TShiftState)>& edit);
// A box's typed text as the code of its pair, the name cleared.
void XMZJTypedCode(platform::TControl& box, std::pair<std::string*, std::string*> fields);

// The hint line of a result screen: each part whose code is not empty,
// formatted with code and name, hiding the grid columns it names (nullptr:
// none).
struct TXMZJHintPart {
    const char* Format;
    const std::string& Code;
    const std::string& Name;
    const char* CodeField = nullptr;
    const char* NameField = nullptr;
};
std::string XMZJHintHidingColumns(platform::TK8AbsFixQAlysBaseFrame& screen, std::span<const TXMZJHintPart> parts);

}  // namespace projfund_client
