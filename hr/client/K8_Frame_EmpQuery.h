// The employee query's result screen: the condition object builds the
// select of the chosen personnel tables and columns over a set of
// employees; running, showing and printing the result are the query
// screen's own.
#pragma once

#include <memory>

#include "platform/analysis/fixqalys.h"

namespace hr_client {

// The condition screen the employee query names.
inline constexpr platform::ClassID EmpQueryCondiFrameID = 0x12760025;

class TFrmQMpQueryQr : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TFrmQMpQueryQr, 0x12760024);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return EmpQueryCondiFrameID; }
};

}  // namespace hr_client
