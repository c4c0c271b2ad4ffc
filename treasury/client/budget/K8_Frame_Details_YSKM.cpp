/*
 * Keeps the YSKMBH column equal to the code on every save.
 */
#include "K8_Frame_Details_YSKM.h"

#include "K8_Util_BaseDataDetails.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

// The edits are already in the row here, so StdCode is the code just entered.
void TFrmYSKMSet::BeforeSave() {
    auto& row = *CurrentItem();
    row.FieldByName("YSKMBH").SetAsString(row.FieldByName("StdCode").AsString());
}

K8_REGISTER_FRAMES(TFrmYSKMSet);

}  // namespace treasury_client
