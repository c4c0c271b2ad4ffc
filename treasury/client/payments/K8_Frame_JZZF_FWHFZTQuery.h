// The scope-division not-reported list: the login unit's direct
// subordinates whose division is neither reported nor read, with their
// state, rejection reason, contacts and the time of the last change.
#pragma once

#include "K8_Util_JZZFFilter.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace treasury_client {

class TK8FWHFZTFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FWHFZTFrame, 0x13220033);
    TK8FWHFZTFrame();
    uint32_t GetDefaultSvcID() const override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void SetGrid();
    void plCenterResize();

    const platform::TK8GridView& Grid() const { return GvReport; }

    platform::TK8Panel plCenter{this, "plCenter"};
    platform::TLabel lbTitle{&plCenter, "lbTitle", "未上报查询"};
    platform::TK8GridView GvReport{this, "GvReport"};

private:
    TFWHFZTQueryFilter* filter_ = nullptr;
};

}  // namespace treasury_client
