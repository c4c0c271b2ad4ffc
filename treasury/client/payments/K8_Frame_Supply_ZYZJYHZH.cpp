/*
 * Shows a base-data list under the login unit and assigns new rows to the selected unit.
 */
#include "K8_Frame_Supply_ZYZJYHZH.h"

#include "K8_Util_BaseDataDetails.h"
#include "K8_TBLB_JZZF.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

TFrmZYZJYHZHSupply::TFrmZYZJYHZHSupply() { SetTableID(treasury_jobs::tbl_JC_ZYZJYHZH); }

void TFrmZYZJYHZHSupply::BuildStructTree() { BuildLoginOrgRoot(*this); }

void TFrmZYZJYHZHSupply::InitNewItemBeforeEdit(platform::TQELCacheItemVisitor& row) {
    // The base initialisation runs first, so the unit fields written next are not overwritten by
    // it.
    TFrmComplexSupply::InitNewItemBeforeEdit(row);
    if (!SetNewRowOrg(*this, row, "OrgID", "OrgCode", "OrgName")) row.GetField("OrgID").SetAsInt64(0);
}

K8_REGISTER_FRAMES(TFrmZYZJYHZHSupply);

}  // namespace treasury_client
