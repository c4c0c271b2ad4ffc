// The scope-division detail query (result screen).
#pragma once

#include "K8_Frame_JZZF_FWHFJYBResult.h"

namespace treasury_client {

// The detail columns shared with the indicator detail query.
void DefineFWHFDetailColumns(platform::TQELQueryDef& q, bool batchShown);

class TFrmFWHFMXQryRslt : public TFWHFQryResultBase {
public:
    K8_CLASS(TFrmFWHFMXQryRslt, 0x13220105);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x13220104; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override { DefineFWHFDetailColumns(query, false); }
    void BeforeProcessRqst(platform::IQELRequest& request) override;
};

}  // namespace treasury_client
