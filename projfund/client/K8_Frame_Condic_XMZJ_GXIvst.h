// The condition screen of 投资计划查询: the project, the year, whether
// projects without amounts are left out ("无金额不显示") and the kind of
// plan ("计划类别": this year's plans or the total).
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Condic_GXIvst : public TK8_Frame_Condic_Member {
public:
    K8_CLASS(TK8_Frame_Condic_GXIvst, 0x1259004a);
    TK8_Frame_Condic_GXIvst();
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;

    platform::TCheckBox K8CB_DisNoMoney{&K8Panel_Client, "K8CB_DisNoMoney", "无金额不显示"};
    platform::TComboBox K8LCB_IvstType{&K8Panel_Client, "K8LCB_IvstType"};

protected:
    std::vector<platform::TControl*> Boxes() override;
    void Relabel() override;
};

}  // namespace projfund_client
