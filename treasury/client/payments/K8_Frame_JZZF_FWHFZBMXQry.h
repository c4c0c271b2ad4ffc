// The scope-division indicator detail query, opened only by the drill-down
// of the indicator query with a filled condition.
#pragma once

#include "K8_Frame_JZZF_FWHFMXQryRslt.h"

namespace treasury_client {

class TFrmFWHFZBMXQry : public TFWHFQryResultBase {
public:
    K8_CLASS(TFrmFWHFZBMXQry, 0x1322010a);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override { DefineFWHFDetailColumns(query, true); }
    void BeforeProcessRqst(platform::IQELRequest& request) override;
    TFWHFZBMXQryAtom& Condition() { return static_cast<TFWHFZBMXQryAtom&>(GetFilter()); }
};

}  // namespace treasury_client
