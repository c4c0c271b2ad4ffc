// The scope-division indicator query (result screen); a double click on a
// unit's subject row opens its indicator details.
#pragma once

#include <memory>

#include "K8_Frame_JZZF_FWHFJYBResult.h"

namespace treasury_client {

class TFrmFWHFZBQryRslt : public TFWHFQryResultBase {
public:
    K8_CLASS(TFrmFWHFZBQryRslt, 0x13220108);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x13220107; }
    bool DefineNeedOrgFrame() override { return true; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void BeforeProcessRqst(platform::IQELRequest& request) override;
    void DoGridViewDblClick(bool& handled) override;
    // The indicator detail condition of a grid row; nullptr for a row
    // without a full subject code (totals).
    std::unique_ptr<TFWHFZBMXQryAtom> DrillDownCondition(int row);
    TFWHFZBQryAtom& Condition() { return static_cast<TFWHFZBQryAtom&>(GetFilter()); }
};

}  // namespace treasury_client
