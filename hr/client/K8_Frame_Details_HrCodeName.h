// The detail page of a personnel base-data row that has a code and a name
// only (areas, post titles): the two boxes bound to the row's code and
// name columns; the base saves the row through the base-data service.
#pragma once

#include <string>

#include "platform/screens/basedataframes.h"
#include "platform/screens/controls.h"

namespace hr_client {

class TFrmHrCodeNameSet : public platform::TFrmDetailsComplexBase {
public:
    TFrmHrCodeNameSet(std::string codeCaption, std::string nameCaption, int height);

    platform::TLabel LblCode{&tsBase, "LblCode"};
    platform::TEdit EdtCode{&tsBase, "EdtCode"};
    platform::TLabel LblName{&tsBase, "LblName"};
    platform::TEdit EdtName{&tsBase, "EdtName"};

    void CustomizeFrame() override;
    int GetFrameHeight() const override { return height_; }
    bool CheckDataValid() override { return true; }

protected:
    bool AutoBindColumns() const override { return false; }

private:
    int height_;
};

}  // namespace hr_client
