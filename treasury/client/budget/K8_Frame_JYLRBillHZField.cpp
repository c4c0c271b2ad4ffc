/*
 * Sets up the shared summary-field frame for balance entry purely through the values handed to its
 * constructor.
 */
#include "K8_Frame_JYLRBillHZField.h"

#include "K8_Util_JYLRBaseModel.h"

namespace treasury_client {

// The values fill TBillHZFieldKind by position, so their order matters. The typeid address stays
// valid until the program ends.
TJYLRBillHZFieldFrame::TJYLRBillHZFieldFrame()
    : TK8BillHZFieldFrameT(TBillHZFieldKind{"结余汇总设置",
                                            "1908",
                                            "结余录入汇总信息",
                                            {"g_id", "Rwid", "MstrID", "JYYear", "OrgID", "BJDWID"},
                                            &typeid(treasury_models::TJYLRBaseModel),
                                            false}) {}

K8_REGISTER_FRAMES(TJYLRBillHZFieldFrame);

}  // namespace treasury_client
