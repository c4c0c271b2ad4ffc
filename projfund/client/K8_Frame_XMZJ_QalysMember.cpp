/*
 * Member screens get their common set-up here: the result screen takes its toolbar from the member
 * table, and the condition screen relabels, shows and stacks its own boxes. The free functions
 * serve screens that wire boxes themselves or build a hint line from their conditions.
 */
#include "K8_Frame_XMZJ_QalysMember.h"

#include "K8_Frame_XMZJ_QalysTable.h"

namespace projfund_client {

void TK8_Frame_Qalys_Member::CustomizeFrame() {
    TK8_Frame_Qalys_Base::CustomizeFrame();
    // A screen whose class ID has no row in the table keeps the toolbar the base set up.
    if (const TXMZJQalysMember* m = FindXMZJQalysMember(DefineClassID())) XMZJApplyToolbar(*this, m->Actions);
}

void TK8_Frame_Condic_Member::InitFrame() {
    TK8_Frame_Condic_Base::InitFrame();
    Relabel();
    // Fetched once, so the boxes shown and the boxes stacked below are the same list; the first
    // sits at 8, the second at 36, the third at 64.
    const std::vector<platform::TControl*> boxes = Boxes();
    ShowOnly(boxes);
    // Top to bottom in the screen's order.
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetTop(8 + 28 * int(i));
}

void XMZJAttachBoxes(bool clear, std::span<TK8XMZJButtonEdit* const> buttons,
                     std::span<platform::TControl* const> others,
                     const std::function<void(platform::TControl&)>& change,
                     const std::function<void(platform::TControl&, uint16_t, platform::TShiftState)>& edit) {
    // The handler copies change but holds only a reference to the control, so it may outlive this
    // call but not the control. An empty event detaches.
    auto notify = [&](platform::TControl& c) {
        return clear ? platform::TNotifyEvent{} : platform::TNotifyEvent([change, &c](platform::TComponent&) { change(c); });
    };
    for (TK8XMZJButtonEdit* b : buttons) {
        b->OnButtonClick = notify(*b);
        b->OnKeyUp = clear ? decltype(b->OnKeyUp){}
                           : [edit, b](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
                                 edit(*b, key, shift);
                             };
    }
    for (platform::TControl* c : others) {
        if (auto* e = dynamic_cast<platform::TEdit*>(c))
            e->OnChange = notify(*c);
        else if (auto* cb = dynamic_cast<platform::TComboBox*>(c))
            cb->OnChange = notify(*c);
        else if (auto* a = dynamic_cast<platform::TAmountEdit*>(c))
            a->OnChange = notify(*c);
        else if (auto* d = dynamic_cast<platform::TDateEdit*>(c))
            d->OnChange = notify(*c);
        else
            c->OnClick = notify(*c);  // check boxes, radio buttons
    }
}

void XMZJTypedCode(platform::TControl& box, std::pair<std::string*, std::string*> fields) {
    auto* edit = dynamic_cast<platform::TEdit*>(&box);
    // A pair with a code field must also have a name field, because the name is cleared without a
    // check.
    if (!fields.first || !edit) return;
    *fields.first = edit->Text();
    fields.second->clear();
}

std::string XMZJHintHidingColumns(platform::TK8AbsFixQAlysBaseFrame& screen, std::span<const TXMZJHintPart> parts) {
    std::string hint;
    for (const TXMZJHintPart& p : parts) {
        // An empty code adds no text and also leaves its columns visible.
        if (p.Code.empty()) continue;
        XMZJAppendHint(hint, p.Format, p.Code, p.Name);
        for (const char* field : {p.CodeField, p.NameField})
            if (const int col = field ? screen.ColByColumnName(field) : -1; col >= 0)
                screen.GetGridView().Columns(col).Visible = false;
    }
    return hint;
}

}  // namespace projfund_client
