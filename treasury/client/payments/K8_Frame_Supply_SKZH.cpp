#include "K8_Frame_Supply_SKZH.h"

#include "K8_Util_BaseDataDetails.h"
#include "K8_TBLB_JZZF.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

TFrmSKZHSupply::TFrmSKZHSupply() { SetTableID(treasury_jobs::tbl_JC_SKZH); }

void TFrmSKZHSupply::BuildStructTree() { BuildLoginOrgRoot(*this); }

void TFrmSKZHSupply::InitNewItemBeforeEdit(platform::TQELCacheItemVisitor& row) {
    // Without a node or unit the three fields stay as they are.
    SetNewRowOrg(*this, row, "OrgID", "OrgCode", "OrgName");
    TFrmComplexSupply::InitNewItemBeforeEdit(row);
}

K8_REGISTER_FRAMES(TFrmSKZHSupply);

}  // namespace treasury_client
