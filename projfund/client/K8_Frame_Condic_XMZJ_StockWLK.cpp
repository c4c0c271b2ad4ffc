/*
 * Narrows the shared member screen to contractor, dates and amounts by naming those five boxes.
 */
#include "K8_Frame_Condic_XMZJ_StockWLK.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Condic_StockWLK);

std::vector<platform::TControl*> TK8_Frame_Condic_StockWLK::Boxes() {
    return {&K8LabeledButtonEdit_WLDW, &K8DPEstrDate, &K8DPEtilDate, &K8LCE_MoneyFrom, &K8LCE_MoneyTo};
}

}  // namespace projfund_client
