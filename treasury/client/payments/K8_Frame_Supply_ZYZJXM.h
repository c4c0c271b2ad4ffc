// The own-funds project list: projects are entered as bills of the
// own-funds project model; the list is reloaded afterwards.
#pragma once

#include "platform/screens/basedataframes.h"

namespace treasury_client {

class TFrmZYZJXMSupply : public platform::TFrmComplexSupply {
public:
    K8_CLASS(TFrmZYZJXMSupply, 0x13220103);
    TFrmZYZJXMSupply();

    // "项目排序": no handler, so never enabled.
    platform::TAction ActXMSort{&alSupply, "ActXMSort", "项目排序"};

    void ActListUpdate(platform::TAction& action, bool& handled);
    void ActAddItemExecute() override;
};

}  // namespace treasury_client
