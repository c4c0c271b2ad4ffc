// 投资计划查询 and the investment-analysis groupings: the plan lines of the
// investment plans with their disbursed money and its ratio; the builder's
// grouping kind groups (and alone shows) one project-attribute column, and
// the groups start collapsed.
#pragma once

#include "K8_Frame_XMZJ_QalysBase.h"

namespace projfund_client {

class TK8_Frame_Qalys_IvstPlan : public TK8_Frame_Qalys_Base {
public:
    K8_CLASS(TK8_Frame_Qalys_IvstPlan, 0x1259002f);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259002e; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void CustomizeFrame() override;
    void BeforeFill() override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;

    // The ratio text of a row: disbursed / planned × 100 ("%.2n"), "" when
    // nothing is planned.
    static std::string RatioText(double planned, double disbursed);

private:
    // The grid columns of the planned and disbursed money and of the ratio,
    // found once a fill (-1: none).
    int money_ = -1, paid_ = -1, ratio_ = -1;
    int ratioFormat_ = -1;  // the grid's text format of the ratio
};

}  // namespace projfund_client
