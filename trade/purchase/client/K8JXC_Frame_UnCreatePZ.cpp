/*
 * Lists the purchase voucher source rows matching the conditions the user enters, cancels the
 * vouchers referenced by the ticked rows, and loads the list again.
 */
#include "K8JXC_Frame_UnCreatePZ.h"

#include "K8JXC_Job_CGFP.h"
#include "platform/jobs/purchase_voucher_tables.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TFrmUnCreatePZ);

TFrmUnCreatePZ::TFrmUnCreatePZ() {
    Act_UnCreatePZ.SetImageIndex(13);
    Act_UnCreatePZ.OnExecute = [this](platform::TComponent&) { UnCreatePZ(); };
}

void TFrmUnCreatePZ::CustomizeFrame() {
    TCGPzListFrame::CustomizeFrame();
    // Refusing the conditions closes the form before LoadInfo runs, so no list is loaded.
    if (!AskCondition()) {
        CloseParentForm(true);
        return;
    }
    LoadInfo();
}

void TFrmUnCreatePZ::FillQuery(purchase_jobs::TLoadYSDDataJob& job) { job.Data.BillCode = "#"; }

void TFrmUnCreatePZ::UnCreatePZ() {
    const std::vector<int> ticked = TickedRows();
    if (ticked.empty()) {
        platform::K8MsgHint("请选择数据!");
        return;
    }
    std::vector<int32_t> refs;
    for (int index : ticked)
        refs.push_back(rows_.ItemAs<TK8CacheItem>(index).FieldByColumnID(platform::purchase_voucher_tables::pzsPzRef).AsInteger());
    // Rows sharing a voucher put its reference in refs more than once; the list is passed on as it
    // is.
    CancelCGVouchers(refs, *ctrl_, *symbols_);
    LoadInfo();
}

}  // namespace purchase_client
