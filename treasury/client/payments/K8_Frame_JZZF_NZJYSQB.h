// The year-end balance application table (0x1322002D) of the top unit: the
// finance office's year-end figures per subject and project. The table
// shows rows only while the balance check of the unit passes; from here the
// unit reports the table to the finance office (a workbook and the state
// "03") and carries the balances to the next year.
#pragma once

#include "K8_Util_JZZFFilterNZJY.h"
#include "platform/analysis/fixqalys.h"

namespace treasury_client {

// Rounds to cents, a half going to the even neighbour (ten-thousandths
// first, as money is kept).
double RoundCentsHalfEven(double value);

class TFrmNZJYSQB : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TFrmNZJYSQB, 0x1322002D);
    TFrmNZJYSQB();

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void BeforeProcessRqst(platform::IQELRequest& request) override;
    void AfterProcessRqst(platform::IQELRequest& request) override;

    bool CheckCanSBCZ();
    void DoSBCZ();
    void DoJZXN();
    bool HasJZXN() const;
    void RefreshZJND();

    TNZJYSQBFilter& Condition() { return static_cast<TNZJYSQBFilter&>(GetFilter()); }
    const std::string& UnitCode() const { return dwbh_; }

    platform::TAction& ActSBCZ;
    platform::TAction& ActJZXN;
    platform::TLabel lbDWMCTitle{&K8Panel_Title, "lbDWMCTitle", "单位名称："};
    platform::TLabel lbDWMC{&K8Panel_Title, "lbDWMC"};
    platform::TLabel lbSBZTTitle{&K8Panel_Title, "lbSBZTTitle", "结余状态："};
    platform::TLabel lbSBZTMC{&K8Panel_Title, "lbSBZTMC"};
    platform::TLabel lbNDTitle{&K8Panel_Title, "lbNDTitle", "预算年度："};
    platform::TLabel lbNDMC{&K8Panel_Title, "lbNDMC"};
    platform::TLabel lbJEDWTitle{&K8Panel_Title, "lbJEDWTitle", "金额单位："};
    platform::TLabel LbJEDWMC{&K8Panel_Title, "LbJEDWMC"};

private:
    std::string dwbh_;
    int32_t year_ = 0;
    std::string zjnd_;
};

}  // namespace treasury_client
