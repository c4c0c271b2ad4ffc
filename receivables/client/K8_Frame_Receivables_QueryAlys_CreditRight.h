// The credit rights query ("应收债权查询"): the collection-plan lines of the
// receivables bills with what is left, what is overdue and for how many
// days, a subtotal per customer and a grand total. The login pre-warning
// opens it with the pre-warning conditions.
#pragma once

#include <memory>
#include <string>

#include "K8_Util_Receivables_Query.h"
#include "platform/analysis/fixqalys.h"

namespace receivables_client {

class TFrmQueryCreditRight : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TFrmQueryCreditRight, 0x11820191);

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TCRQueryFilter>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x11820197; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
    void InitFrame() override;

    TCRQueryFilter& Filter() { return static_cast<TCRQueryFilter&>(GetFilter()); }

private:
    std::string customerName_;  // the customer of the rows above
};

}  // namespace receivables_client
