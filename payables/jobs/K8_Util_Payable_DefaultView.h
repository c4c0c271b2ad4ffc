// The default column views of the payables bills, the module's view data
// and its UI fields (bill type and verify label shown as words).
//
//     payables_jobs::TPybViewData view;
//     payables_jobs::CreateDefaultView(56, view);      // system, necessary and common fields
//     view.CreateFieldsFromLabel(label);               // captions
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/ledgerops/views.h"

namespace payables_jobs {

// Field lists (column ID, field name) of the default and matching views.
extern const std::span<const platform::TFieldData> BPV_SF_PayableBill, BPV_NF_PayableBill, BPV_CF_PayableBill;
extern const std::span<const platform::TFieldData> BPV_SF_OtherPayableBill, BPV_NF_OtherPayableBill,
    BPV_CF_OtherPayableBill;
extern const std::span<const platform::TFieldData> BPV_SF_PaymentOrPrepPaymentBill, BPV_NF_PaymentOrPrepPaymentBill,
    BPV_CF_PaymentOrPrepPaymentBill;
extern const std::span<const platform::TFieldData> BPV_SF_PrePayWithPayableBill, BPV_NF_PrePayWithPayableBill,
    BPV_CF_PrePayWithPayableBill;
extern const std::span<const platform::TFieldData> BPV_CAV_SF_PayableBill, BPV_CAV_NF_PayableBill,
    BPV_CAV_CF_PayableBill;
extern const std::span<const platform::TFieldData> BPV_CAV_SF_PaymentOrPrepPaymentBill,
    BPV_CAV_NF_PaymentOrPrepPaymentBill, BPV_CAV_CF_PaymentOrPrepPaymentBill;

// The default view of a bill type (56 and 503 the payables bill's, 57 and
// 58 the payment's, 504 the transfer bill's); any other type leaves the
// view untouched.
void CreateDefaultView(int32_t billType, platform::TBillViewData& view);
// The view from a default-view record's three lists.
void CreateDefaultView(const platform::TDefaultViewRecord& record, platform::TBillViewData& view);
// The matching view of a bill type (56 and 503, 57 and 58); any other type
// leaves the view untouched.
void CreateCAVDefaultView(int32_t billType, platform::TBillViewData& view);

// The bill type as its name ("应付款单", ...; an unknown type as its number).
class TPybBillTypeUIField : public platform::TUIField {
public:
    K8_CLASS(TPybBillTypeUIField, 0x11c00110);
    std::string DisplayText(const platform::Variant& value) const override;
};

// The verify label as words: 0 未核销, 1 部分核销, 2 已核销.
class TPybCAVLabelUIField : public platform::TUIField {
public:
    K8_CLASS(TPybCAVLabelUIField, 0x11c00111);
    std::string DisplayText(const platform::Variant& value) const override;
};

// The module's UI fields by field name (case-sensitive): "BillType" and
// "CAVLabel"; any other name the plain one.
class TPybUIFieldCreator : public platform::TUIFieldCreator {
public:
    platform::ClassID ReturnUIFieldClass(const std::string& fieldName) const override;
};

class TPybViewData : public platform::TBillViewData {
public:
    K8_CLASS(TPybViewData, 0x11c00107);
    std::unique_ptr<platform::TUIFieldCreator> GetFieldCreator() const override {
        return std::make_unique<TPybUIFieldCreator>();
    }
};

}  // namespace payables_jobs
