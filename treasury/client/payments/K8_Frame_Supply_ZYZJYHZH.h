// The own-funds bank-account list: the login unit as the tree's root, new
// rows belonging to the selected unit (unit 0 without one).
#pragma once

#include "platform/screens/basedataframes.h"

namespace treasury_client {

class TFrmZYZJYHZHSupply : public platform::TFrmComplexSupply {
public:
    K8_CLASS(TFrmZYZJYHZHSupply, 0x13220039);
    TFrmZYZJYHZHSupply();
    void BuildStructTree() override;
    void InitNewItemBeforeEdit(platform::TQELCacheItemVisitor& row) override;
    uint32_t DetailFrameID() const override { return 0x1322003a; }
};

}  // namespace treasury_client
