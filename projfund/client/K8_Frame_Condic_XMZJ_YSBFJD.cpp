/*
 * Binds one project and a pair of years to the Data record of a TQlysXMSFKBase filter.
 * FillCtlsValue loads the three boxes, and the handlers attached by SetCtlsEvent store each change
 * at once. The project caption comes from a virtual method, which lets a derived screen keep
 * everything else.
 */
#include "K8_Frame_Condic_XMZJ_YSBFJD.h"

#include "K8_Const_XMZJ.h"
#include "K8_Frame_XMZJ_QalysMember.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_YSBFJD);

TK8_Frame_Condic_YSBFJD::TK8_Frame_Condic_YSBFJD() {
    K8SpinEdit_StrYear.SetCaption("年度");
    K8SpinEdit_EndYear.SetCaption("到");
    // Both years share one line.
    K8SpinEdit_StrYear.SetTop(36);
    K8SpinEdit_EndYear.SetTop(36);
}

const char* TK8_Frame_Condic_YSBFJD::ProjectCaption() {
    // The application flag is read at run time, so one program serves both wordings.
    return GetK8Context().GetAppFlag(projfund_jobs::AppVer_CZJJXM) ? "项    目" : "基建项目";
}

void TK8_Frame_Condic_YSBFJD::CustomizeFrame() {
    TK8AbsFixQAlysCondiBaseFrame::CustomizeFrame();
    // Set here and not in the constructor, because a virtual call made during construction would
    // not reach a derived class's ProjectCaption.
    K8LBEXMID.SetCaption(ProjectCaption());
}

void TK8_Frame_Condic_YSBFJD::FillCtlsValue() {
    TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue();
    auto* q = dynamic_cast<TQlysXMSFKBase*>(GetFilter());
    if (!q) return;
    K8LBEXMID.SetText(FmtCodeName(q->Data.ProjCodes, q->Data.ProjNames));
    K8SpinEdit_StrYear.SetValue(q->Data.StrYear);
    K8SpinEdit_EndYear.SetValue(q->Data.TilYear);
}

void TK8_Frame_Condic_YSBFJD::CtlsChangeValue(platform::TControl& c) {
    TK8AbsFixQAlysCondiBaseFrame::CtlsChangeValue(c);
    auto* q = dynamic_cast<TQlysXMSFKBase*>(GetFilter());
    if (!q) return;
    // The pick helper gets both strings, so that code and name can change together.
    if (&c == &K8LBEXMID) XMZJPickOne(K8LBEXMID, K8LBEXMID.Text(), q->Data.ProjCodes, q->Data.ProjNames);
    else if (&c == &K8SpinEdit_StrYear) q->Data.StrYear = K8SpinEdit_StrYear.Value();
    else if (&c == &K8SpinEdit_EndYear) q->Data.TilYear = K8SpinEdit_EndYear.Value();
}

void TK8_Frame_Condic_YSBFJD::EditChangeValue(platform::TControl& c, uint16_t, platform::TShiftState) {
    auto* q = dynamic_cast<TQlysXMSFKBase*>(GetFilter());
    // The filter is tested first, since the addresses of its fields are taken in the same
    // statement.
    if (q && &c == &K8LBEXMID) XMZJTypedCode(c, {&q->Data.ProjCodes, &q->Data.ProjNames});
}

void TK8_Frame_Condic_YSBFJD::SetCtlsEvent(bool clear) {
    TK8AbsFixQAlysCondiBaseFrame::SetCtlsEvent(clear);
    TK8XMZJButtonEdit* const buttons[] = {&K8LBEXMID};
    platform::TControl* const others[] = {&K8SpinEdit_StrYear, &K8SpinEdit_EndYear};
    // The year boxes go in the second list, apart from the button box that also takes typed codes.
    XMZJAttachBoxes(
        clear, buttons, others, [this](platform::TControl& c) { CtlsChangeValue(c); },
        [this](platform::TControl& c, uint16_t key, platform::TShiftState shift) { EditChangeValue(c, key, shift); });
}

}  // namespace projfund_client
