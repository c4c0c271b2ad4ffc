// "取消凭证" (0x12020036): the voucher source rows with vouchers of the
// summary conditions, picked in the bill selection dialog; the vouchers of
// the rows picked are cancelled and deleted.
#pragma once

#include "K8JXC_Frame_VoucherGen.h"

namespace purchase_client {

class TFrmUnGenVoucher : public TCGVoucherDialog {
public:
    K8_CLASS(TFrmUnGenVoucher, 0x12020036);
    TFrmUnGenVoucher();
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

protected:
    void FillCondition(purchase_jobs::TLoadYSDDataJob& job) override;
    const char* SuccessText() const override { return "取消凭证成功!"; }
};

}  // namespace purchase_client
