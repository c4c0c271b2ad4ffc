/*
 * Lets the user pick voucher source rows in the dialog and cancels the vouchers those rows refer
 * to.
 */
#include "K8JXC_Frame_UnVoucherGen.h"

#include <vector>

#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Util_CGVoucher.h"
#include "platform/jobs/purchase_voucher_tables.h"

namespace purchase_client {

using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TFrmUnGenVoucher);

TFrmUnGenVoucher::TFrmUnGenVoucher() { SetCaption("取消凭证"); }

void TFrmUnGenVoucher::FillCondition(purchase_jobs::TLoadYSDDataJob& job) { job.Data.BillCode = "#"; }

void TFrmUnGenVoucher::FeedBackSelectedList(trade_common_client::TQELList& list) {
    std::vector<int32_t> refs;
    // Entries that are not cache items are skipped; an empty pick still reaches CancelCGVouchers,
    // with an empty list.
    for (auto* item : list)
        if (auto* row = dynamic_cast<TK8CacheItem*>(item))
            refs.push_back(row->FieldByColumnID(platform::purchase_voucher_tables::pzsPzRef).AsInteger());
    CancelCGVouchers(refs, *ctrl_, *symbols_);
}

}  // namespace purchase_client
