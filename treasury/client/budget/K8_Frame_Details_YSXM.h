// The page of one budget project: every field read-only but the approval date.
#pragma once

#include "platform/screens/basedataframes.h"

namespace treasury_client {

class TFrmYSXMSet : public platform::TFrmDetailsComplexBase {
public:
    K8_CLASS(TFrmYSXMSet, 0x13220048);
    TFrmYSXMSet();

    void CustomizeFrame() override;
    int GetFrameHeight() const override { return 266; }
    bool CheckDataValid() override { return true; }
    bool SaveData() override;
    using TFrmDetailsFormBase::SaveData;
    void EdtNameChange() {}

    platform::TEdit* Edit(const char* name) const;

protected:
    bool AutoBindColumns() const override { return false; }
};

}  // namespace treasury_client
