/*
 * Adds a plan type list and a tick box to the project and year of the member frame. Each override
 * runs the member frame first and then handles IvstType and ShowSrcItems, provided the filter is a
 * TQalysGXIvst. The type is stored as a position in GXIvstCaptions, so the captions must stay in
 * the order of the TGXIvstType values.
 */
#include "K8_Frame_Condic_XMZJ_GXIvst.h"

#include "K8_Util_QalysFilter_XMZJ_Ivst.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_GXIvst);

TK8_Frame_Condic_GXIvst::TK8_Frame_Condic_GXIvst() {
    K8LCB_IvstType.SetCaption("计划类别");
    K8LCB_IvstType.Style = platform::csDropDownList;
}

std::vector<platform::TControl*> TK8_Frame_Condic_GXIvst::Boxes() {
    return {&K8LBEXMID, &K8SEstrYear, &K8CB_DisNoMoney, &K8LCB_IvstType};
}

void TK8_Frame_Condic_GXIvst::Relabel() { K8SEstrYear.SetCaption("年    度"); }

void TK8_Frame_Condic_GXIvst::FillCtlsValue() {
    TK8_Frame_Condic_Member::FillCtlsValue();
    auto* b = dynamic_cast<TQalysGXIvst*>(GetFilter());
    if (!b) return;
    // Filling may happen more than once; without this the captions would pile up.
    K8LCB_IvstType.Clear();
    for (const char* caption : GXIvstCaptions) K8LCB_IvstType.AddItem(caption);
    // A stored type beyond the captions selects nothing: with two captions, 0 and 1 pick an entry
    // and 2 gives -1.
    K8LCB_IvstType.SetItemIndex(b->IvstType < GXIvstCaptions.size() ? int(b->IvstType) : -1);
    K8CB_DisNoMoney.SetChecked(b->ShowSrcItems);
}

void TK8_Frame_Condic_GXIvst::CtlsChangeValue(platform::TControl& control) {
    TK8_Frame_Condic_Member::CtlsChangeValue(control);
    auto* b = dynamic_cast<TQalysGXIvst*>(GetFilter());
    if (!b) return;
    if (&control == &K8LCB_IvstType) {
        const int index = K8LCB_IvstType.ItemIndex();
        // With nothing selected the index is -1 and the filter keeps its former type.
        if (index >= 0 && index < int(GXIvstCaptions.size())) b->IvstType = TGXIvstType(index);
    } else if (&control == &K8CB_DisNoMoney) {
        b->ShowSrcItems = K8CB_DisNoMoney.Checked();
    }
}

void TK8_Frame_Condic_GXIvst::SetCtlsEvent(bool clear) {
    TK8_Frame_Condic_Member::SetCtlsEvent(clear);
    const std::vector<platform::TControl*> others{&K8CB_DisNoMoney, &K8LCB_IvstType};
    XMZJAttachBoxes(
        clear, {}, others, [this](platform::TControl& c) { CtlsChangeValue(c); },
        [](platform::TControl&, uint16_t, platform::TShiftState) {});
}

}  // namespace projfund_client
