/*
 * Drives the statistics condition screens, which add a combo box for the statistic kind to the
 * target project screen. FillCtlsValue carries the kind from the current filter to the combo, and
 * CtlsChangeValue carries it back once SetCtlsEvent has attached the handler. The combo's items
 * must exist before filling, so InitFrame builds them. The investment screen reuses this flow and
 * varies it through the virtual Boxes, Relabel and InitLCBItems.
 */
#include "K8_Frame_Condic_XMZJ_ProjTgtStat.h"

#include "K8_Const_XMZJ.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_ProjTgtStat, TK8_Frame_Condic_IvstPlanStat, TK8_Frame_Condic_BudgtPayStat);

TK8_Frame_Condic_ProjTgtStat::TK8_Frame_Condic_ProjTgtStat() {
    K8LCB_StatType.SetCaption("统 计 项");
    K8LCB_StatType.Style = platform::csDropDownList;
}

// Null when the screen's filter is not a statistics filter, so callers test the result before
// using it.
TQalysProjTgtStat* TK8_Frame_Condic_ProjTgtStat::Stat() const { return dynamic_cast<TQalysProjTgtStat*>(GetFilter()); }

std::vector<platform::TControl*> TK8_Frame_Condic_ProjTgtStat::Boxes() {
    return {&K8LCB_StatType, &K8LBE_TgtProj,   &K8LBE_ProjWay, &K8LBE_BuildArea, &K8LBE_MoneySrc, &K8LBE_BudgetKM,
            &K8LE_ZIRCode,   &K8LE_FGWCode,    &K8LE_FileCode, &K8LE_CZJCode,    &K8SEstrYear,    &K8SEtilYear,
            &K8SECodeLevel};
}

void TK8_Frame_Condic_ProjTgtStat::InitFrame() {
    TK8_Frame_Condic_ProjTgt::InitFrame();
    // The call is virtual, so the investment screens get their own shorter list here.
    InitLCBItems();
}

void TK8_Frame_Condic_ProjTgtStat::InitLCBItems() {
    K8LCB_StatType.Clear();
    for (size_t kind = 0; kind < StatisticTypes.size(); ++kind)
        K8LCB_StatType.AddItem(StatisticTypes[kind], TStatisticType(kind));
}

void TK8_Frame_Condic_ProjTgtStat::FillCtlsValue() {
    TK8_Frame_Condic_ProjTgt::FillCtlsValue();
    TQalysProjTgtStat* b = Stat();
    if (!b) return;
    // A kind above 3 falls back to the first item and is written back, so that filter and combo
    // agree: 5 selects index 0 and stores 0.
    if (b->StatType > 3) {
        K8LCB_StatType.SetItemIndex(K8LCB_StatType.Count() > 0 ? 0 : -1);
        b->StatType = TStatisticType(std::max(K8LCB_StatType.ItemIndex(), 0));
    } else {
        // A kind the list does not offer chooses nothing.
        K8LCB_StatType.SetItemIndex(b->StatType < K8LCB_StatType.Count() ? int(b->StatType) : -1);
    }
}

void TK8_Frame_Condic_ProjTgtStat::CtlsChangeValue(platform::TControl& c) {
    TK8_Frame_Condic_ProjTgt::CtlsChangeValue(c);
    TQalysProjTgtStat* b = Stat();
    // The kind is taken from the item's position, not from the value stored with it, so a list
    // must keep its items in the order of the enum. An index of -1 leaves the stored kind alone.
    if (b && &c == &K8LCB_StatType && K8LCB_StatType.ItemIndex() >= 0)
        b->StatType = TStatisticType(K8LCB_StatType.ItemIndex());
}

void TK8_Frame_Condic_ProjTgtStat::SetCtlsEvent(bool clear) {
    TK8_Frame_Condic_ProjTgt::SetCtlsEvent(clear);
    // An empty handler detaches the combo.
    K8LCB_StatType.OnChange = clear ? platform::TNotifyEvent{}
                                    : platform::TNotifyEvent([this](platform::TComponent&) { CtlsChangeValue(K8LCB_StatType); });
}

bool TK8_Frame_Condic_ProjTgtStat::CheckCanOk() {
    if (!TK8_Frame_Condic_ProjTgt::CheckCanOk()) return false;
    // With a filter of another class this check is skipped.
    if (TQalysProjTgtStat* b = Stat(); b && b->Data.MoneySrcCodes.empty()) {
        platform::K8MsgHint("资金性质不可为空！");
        return false;
    }
    return true;
}

// ---- 投资统计, 拨付统计

std::vector<platform::TControl*> TK8_Frame_Condic_IvstPlanStat::Boxes() {
    std::vector<platform::TControl*> boxes{&K8LCB_StatType, &K8LBEXMID,   &K8LBE_ProjWay, &K8LBE_MoneySrc,
                                           &K8SECodeLevel,  &K8SEstrYear, &K8SEtilYear};
    if (Finance()) boxes.push_back(&K8LBE_BudgetKM);
    return boxes;
}

void TK8_Frame_Condic_IvstPlanStat::Relabel() {
    TK8_Frame_Condic_ProjTgt::Relabel();
    K8LBEXMID.SetCaption("项目名称");
    K8LE_ZIRCode.SetCaption("计划文号");
    if (Finance()) SetHeight(194);
}

void TK8_Frame_Condic_IvstPlanStat::InitLCBItems() {
    K8LCB_StatType.Clear();
    for (TStatisticType kind : {stProjWay, stProject, stMoneySrc}) K8LCB_StatType.AddItem(StatisticTypes[kind], kind);
    // Without this item the list has three entries, so a stored kind of 3 shows as no choice in
    // FillCtlsValue.
    if (Finance()) K8LCB_StatType.AddItem(StatisticTypes[stBudgetKM], stBudgetKM);
}

}  // namespace projfund_client
