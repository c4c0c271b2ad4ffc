/*
 * Defines the tables and actions of the sales order and sales contract models. Both use the same
 * action layout on their own master, detail and assist tables; the contract also copies head
 * values to its lines before saving, while the order keeps the inherited save step.
 */
#include "K8JXC_Util_BM_XS.h"

#include "K8JXC_Util_XSHT.h"

namespace sales_client {

K8_REGISTER_BILLMODELS(TK8JXC_BM_XSDD, TK8JXC_BM_XSHT);

using namespace platform::sales_jobs;

bool TK8JXC_BM_XSDD::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_XS_DDH;
    detail = tbl_XS_DDB;
    assist = tbl_XS_DDC;
    return true;
}

void TK8JXC_BM_XSDD::DefineActionData(platform::TActionItemDefiner& definer) {
    TXSActionLayout layout;
    layout.Liquidate = true;
    DefineSalesActions(definer, layout);
}

bool TK8JXC_BM_XSHT::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_XS_HTH;
    detail = tbl_XS_HTB;
    assist = tbl_XS_HTC;
    return true;
}

void TK8JXC_BM_XSHT::DefineActionData(platform::TActionItemDefiner& definer) {
    TXSActionLayout layout;
    layout.Liquidate = true;
    DefineSalesActions(definer, layout);
}

// Copying at save time gives the lines the head's values as they last stood.
bool TK8JXC_BM_XSHT::BeforeSave() {
    CopyHeadValuesToLines(*this);
    return true;
}

}  // namespace sales_client
