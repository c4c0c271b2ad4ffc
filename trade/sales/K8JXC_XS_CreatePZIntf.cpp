/*
 * Describes the sales bill kind to voucher creation; both provider constructors pass the same
 * XSPzBill value to their base, so the metadata and the data provider agree on kind, caption and
 * table.
 */
#include "K8JXC_XS_CreatePZIntf.h"

#include "platform/jobs/sales_jobs.h"

namespace sales_client {

K8_REGISTER_CREATEPZ_PROVIDERS(TXSCreatePzDataProvider);

const platform::TCreatePzRegister CR_CgRegister_JXC_XS = {
    platform::sales_jobs::SalesServiceID, int32_t(TXSCreatePzDataProvider::K8ClassID), 0, -1, 0, 0, -1, 0, 0, 0, 0};

namespace {
trade_common_client::TJXCPzBillType XSPzBill() { return {XSPzBillType, "销售数据表", platform::sales_jobs::tbl_XS_XS2PZ}; }
}  // namespace

TXSBillMetadataProvider::TXSBillMetadataProvider() : TJXCBillMetadataProvider(XSPzBill()) {}

TXSCreatePzDataProvider::TXSCreatePzDataProvider() : TJXCCreatePzDataProvider(XSPzBill()) {}

TXSCreatePzDataProvider::TXSCreatePzDataProvider(platform::TComponent* owner, platform::TK8UIContext* context)
    : TXSCreatePzDataProvider() {
    (void)owner;
    // Set once the delegated constructor has finished; the owner is not used.
    Context = context;
}

}  // namespace sales_client
