// The payee-account list: the login unit as the tree's root, new rows
// belonging to the selected unit.
#pragma once

#include "platform/screens/basedataframes.h"

namespace treasury_client {

class TFrmSKZHSupply : public platform::TFrmComplexSupply {
public:
    K8_CLASS(TFrmSKZHSupply, 0x13220037);
    TFrmSKZHSupply();
    void BuildStructTree() override;
    void InitNewItemBeforeEdit(platform::TQELCacheItemVisitor& row) override;
    uint32_t DetailFrameID() const override { return 0x13220038; }
};

}  // namespace treasury_client
