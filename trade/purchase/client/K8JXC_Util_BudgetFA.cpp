/*
 * Passes a caller's record on, as an atom broadcast or a store for a modal dialog; no answer is
 * worked out here.
 */
#include "K8JXC_Util_BudgetFA.h"

#include "K8JXC_Frame_ViewStockYE.h"
#include "platform/screens/framemgr.h"

namespace purchase_client {

bool BudgetProcessForCG(TBudgetRecord& record) {
    TBudgetFilterAtom atom;
    atom.Flags = record.Flags;
    atom.Action = record.Action;
    atom.UIUtil = record.UIUtil;
    // A handler works on the caller's own rows through this pointer, and the atom itself ends with
    // this call.
    atom.Items = &record.Items;
    atom.Request = record.Request;
    if (record.UIUtil)
        record.UIUtil->DoFilterObject(atom, 0);
    else
        platform::DoFilterObject(atom, 0);
    return true;
}

void ShowStockYE(const TStockBalanceRec& record) {
    platform::IQELFrameMgr& mgr = record.FrameMgr ? *record.FrameMgr : platform::GetFrameMgr();
    TStockYEStore store(record.StoreID);
    mgr.ShowModalFrame(record.Owner, TFrmViewStockYE::K8ClassID, &store, record.WPID);
}

}  // namespace purchase_client
