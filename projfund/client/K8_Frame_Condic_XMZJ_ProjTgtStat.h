// The condition screens of 指标统计, 投资统计 and 拨付统计: the statistic kind,
// the target project, attributes, the four document numbers, years and the
// deepest level. Target statistics need a money source; the investment and
// disbursement statistics pick a project instead of a target project and
// offer the budget subject (as box and kind) only in the finance edition.
#pragma once

#include "K8_Frame_Condic_XMZJ_ProjTgt.h"

namespace projfund_client {

class TQalysProjTgtStat;

class TK8_Frame_Condic_ProjTgtStat : public TK8_Frame_Condic_ProjTgt {
public:
    K8_CLASS(TK8_Frame_Condic_ProjTgtStat, 0x1259005d);
    TK8_Frame_Condic_ProjTgtStat();
    void InitFrame() override;
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;
    bool CheckCanOk() override;
    virtual void InitLCBItems();

    platform::TComboBox K8LCB_StatType{&K8Panel_Client, "K8LCB_StatType"};

protected:
    std::vector<platform::TControl*> Boxes() override;
    TQalysProjTgtStat* Stat() const;
};

class TK8_Frame_Condic_IvstPlanStat : public TK8_Frame_Condic_ProjTgtStat {
public:
    K8_CLASS(TK8_Frame_Condic_IvstPlanStat, 0x1259005f);
    bool CheckCanOk() override { return true; }
    void InitLCBItems() override;

protected:
    std::vector<platform::TControl*> Boxes() override;
    void Relabel() override;
};

class TK8_Frame_Condic_BudgtPayStat : public TK8_Frame_Condic_IvstPlanStat {
public:
    K8_CLASS(TK8_Frame_Condic_BudgtPayStat, 0x12590061);
};

}  // namespace projfund_client
