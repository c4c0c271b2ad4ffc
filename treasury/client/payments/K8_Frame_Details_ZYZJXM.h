// The read-only page of one own-funds project; a saved project belongs to
// the current own-funds year.
#pragma once

#include "platform/screens/basedataframes.h"

namespace platform {
class TK8UIContext;
}

namespace treasury_client {

class TFrmZYZJXMSet : public platform::TFrmDetailsComplexBase {
public:
    K8_CLASS(TFrmZYZJXMSet, 0x13220101);
    TFrmZYZJXMSet();

    platform::TEdit* EdtName = nullptr;
    platform::TEdit* EdtCode = nullptr;
    platform::TEdit* LBEKM = nullptr;
    platform::TEdit* LBEZCLX = nullptr;
    platform::TEdit* LBEZCLB = nullptr;
    platform::TEdit* LBEZJXZ = nullptr;
    platform::TEdit* LBEZJLX = nullptr;
    platform::TEdit* LBEXMLX = nullptr;
    platform::TEdit* EdtZJND = nullptr;
    // Entering the name sounds the system beep; headless, the beeps are counted.
    int Beeps = 0;

    void CustomizeFrame() override;
    void EdtNameChange();
    void EdtNameEnter() { ++Beeps; }
    bool SaveData() override;
    using TFrmDetailsFormBase::SaveData;
    void SetXMND();
    int GetFrameHeight() const override { return 220; }

    // The current own-funds year; -9999 when no year is marked current.
    static int GetZYZJSYSND(platform::TK8UIContext& context);

protected:
    bool AutoBindColumns() const override { return false; }
};

}  // namespace treasury_client
