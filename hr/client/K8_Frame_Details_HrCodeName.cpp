/*
 * Sets up a code box and a name box and binds each to a fixed column of the edited row.
 */
#include "K8_Frame_Details_HrCodeName.h"

namespace hr_client {

namespace {

// The code-table columns the boxes show.
constexpr int16_t kStdCodeColumn = 6;
constexpr int16_t kStdNameColumn = 8;

}  // namespace

TFrmHrCodeNameSet::TFrmHrCodeNameSet(std::string codeCaption, std::string nameCaption, int height) : height_(height) {
    LblCode.SetCaption(std::move(codeCaption));
    LblName.SetCaption(std::move(nameCaption));
    EdtCode.MaxLength = 50;
    EdtName.MaxLength = 60;
}

void TFrmHrCodeNameSet::CustomizeFrame() {
    TFrmDetailsComplexBase::CustomizeFrame();
    // AutoBindColumns returns false for this page, so without these two calls the boxes would not
    // be bound here.
    BaseDataBindColumnSet(EdtCode, kStdCodeColumn);
    BaseDataBindColumnSet(EdtName, kStdNameColumn);
}

}  // namespace hr_client
