/*
 * Binds purchasing's single voucher bill type to its data table and registers the provider class
 * for voucher creation.
 */
#include "K8JXC_Util_CreatePzIntf.h"

#include "platform/jobs/purchase_tables.h"

namespace purchase_client {

K8_REGISTER_CREATEPZ_PROVIDERS(TCgCreatePzDataProvider);

const platform::TCreatePzRegister CR_CgRegister_JXC_CG = {
    platform::purchase_tables::PurchaseServiceID, int32_t(TCgCreatePzDataProvider::K8ClassID), 0, -1, 0, 0, -1, 0, 0, 0, 0};

namespace {
// Both constructors below take the bill type from here, so the metadata and data providers stay in
// step.
trade_common_client::TJXCPzBillType CgPzBill() { return {CgPzBillType, "采购数据表", platform::purchase_tables::tbl_JXC_CG2PZ}; }
}  // namespace

TCgBillMetadataProvider::TCgBillMetadataProvider() : TJXCBillMetadataProvider(CgPzBill()) {}

TCgCreatePzDataProvider::TCgCreatePzDataProvider() : TJXCCreatePzDataProvider(CgPzBill()) {}

// The delegated constructor sets the bill type before Context is assigned.
TCgCreatePzDataProvider::TCgCreatePzDataProvider(platform::TComponent* owner, platform::TK8UIContext* context)
    : TCgCreatePzDataProvider() {
    (void)owner;
    Context = context;
}

}  // namespace purchase_client
