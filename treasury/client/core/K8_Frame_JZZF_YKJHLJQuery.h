// The cumulative-quota query (0x13220014): per subject and project of the
// chosen unit, the previous-year balance, the year's budget, the reported
// plans and the remaining quota, each as total, authorized and direct part;
// grouped by expenditure type, each subtotal labelled with its type, and a
// "合计" row. The framework asks for the unit first.
#pragma once

#include <vector>

#include "K8_Util_JZZFFilter.h"
#include "platform/analysis/fixqalys.h"

namespace treasury_client {

// The cumulative-quota view as the embedded database keeps it: one row per
// unit, year, subject, project, expenditure type and payment method with
// the previous-year balance, the year's budget and the reported amount.
// (A real installation's service maintains the view; here it is a table the
// database gets when it is opened.)
const char* YKJHLJViewSql();

class TFrmYKJHLJQuery : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TFrmYKJHLJQuery, 0x13220014);
    TFrmYKJHLJQuery();

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0; }
    bool DefineNeedOrgFrame() override { return true; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void BeforeProcessRqst(platform::IQELRequest& request) override;
    void BeforeFill() override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
    void AfterFill() override;

    TYKJHLJFilter& Condition() { return static_cast<TYKJHLJFilter&>(GetFilter()); }

    platform::TLabel lbDWMCTitle{&K8Panel_Title, "lbDWMCTitle", "单位名称："};
    platform::TLabel lbDWMC{&K8Panel_Title, "lbDWMC"};
    platform::TLabel lbJEDW{&K8Panel_Title, "lbJEDW", "金额单位："};
    platform::TLabel LbJEDWMC{&K8Panel_Title, "LbJEDWMC"};

private:
    std::vector<int> groupRows_;  // rows the filler appended as group rows in this fill
};

}  // namespace treasury_client
