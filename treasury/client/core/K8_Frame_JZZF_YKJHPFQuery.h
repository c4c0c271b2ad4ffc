// The plan-approval query (0x13220021): the login unit's approved summary
// plans of the login year that lie with the finance office, newest report
// first.
#pragma once

#include "K8_Util_JZZFFilter.h"
#include "platform/analysis/fixqalys.h"

namespace treasury_client {

class TFrmYKJHPFQuery : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TFrmYKJHPFQuery, 0x13220021);
    TFrmYKJHPFQuery();

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void InitFrame() override;
    void BeforeProcessRqst(platform::IQELRequest& request) override;

    TYKJHPFFilter& Condition() { return static_cast<TYKJHPFFilter&>(GetFilter()); }

    platform::TLabel lbDWMCTitle{&K8Panel_Title, "lbDWMCTitle", "单位名称："};
    platform::TLabel lbDWMC{&K8Panel_Title, "lbDWMC"};
};

}  // namespace treasury_client
