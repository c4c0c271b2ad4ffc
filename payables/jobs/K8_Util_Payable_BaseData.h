// The payables module's constant knowledge shared by its client, its bill
// models and its service: the options object, the bill types, the rule
// tables the finance engine audits, posts and matches payables bills by,
// and the matching column pairs.
//
//     payables_jobs::TPayableSystemInfo info;               // month-end check on, first in first out
//     platform::SaveObjectToBlob(info);                     // the two bytes, as one block
//     const auto& rule = payables_jobs::CA_BAPC_AuditForPayableBill;   // conditions of auditing a payables bill
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/persist.h"
#include "platform/core/registry.h"
#include "platform/ledgerops/audit.h"

namespace payables_jobs {

// The bill type of an audit type: the platform's (its high 16 bits).
using platform::GetBillTypeOfAuditType;

// ---- bill types -----------------------------------------------------------------------

enum TPybBillType : int32_t {
    pbtPayableBill = 56,            // 应付款单
    pbtPaymentBill = 57,            // 付款单
    pbtPrepPaymentBill = 58,        // 预付款单
    pbtOtherPayableBill = 503,      // 其他应付款单
    pbtPrePayWithPayableBill = 504, // 预付冲应付款单: the transfer bill of a matching run
};

// ---- the module's options --------------------------------------------------------------

// Option store key of the payables options: information type 275, key "801".
inline constexpr int32_t PybOptInfoType = 275;
inline constexpr const char* PybOptKey = "801";

// How payments are apportioned over the payment plans.
enum TPPApportionRule : uint8_t {
    pparFIFO = 0,  // bills in entry order, earliest first
    pparLIFO = 1,  // latest first
};

// The payables options: two bytes streamed as one block.
class TPayableSystemInfo : public platform::TQELParameterObj {
public:
    K8_CLASS(TPayableSystemInfo, 0x11c00017);
    K8_NOT_REGISTERED(TPayableSystemInfo, "kept by the options page in the option store, never made by class");

    // At month end, check that payables bills and payments have vouchers.
    bool MonthEndCheckPz() const { return bytes_[0] != 0; }
    void SetMonthEndCheckPz(bool check) { bytes_[0] = check ? 1 : 0; }
    TPPApportionRule ApportionRule() const { return TPPApportionRule(bytes_[1]); }
    void SetApportionRule(TPPApportionRule rule) { bytes_[1] = uint8_t(rule); }

    void DefineRecord(platform::IQELFilter& f) override {
        TQELParameterObj::DefineRecord(f);
        f.DefineData(bytes_, sizeof(bytes_));
    }

private:
    uint8_t bytes_[2] = {1, pparFIFO};
};

// How the module's vouchers are created.
enum TPybPzCreateMode : int32_t { pybcmDirectlyFromBill = 0 };
extern const std::span<const char* const> CA_Payable_PCMDescription;

// ---- audit rules ------------------------------------------------------------------------

// Per audit kind: the columns an audit writes (CR_BAFI_), the conditions of
// auditing (CA_BAPC_) and of undoing the audit (CA_BAPC_Un).
extern const platform::TBillAuditFieldInformation CR_BAFI_AuditForPayableBill, CR_BAFI_AuditForOtherPayableBill,
    CR_BAFI_AuditForPaymentBillWithKj, CR_BAFI_AuditForPaymentBillWithCN, CR_BAFI_AuditForPrepPaymentBillWithKJ,
    CR_BAFI_AuditForPrepPaymentBillWithCN, CR_BAFI_AuditForPrePayWithPayableBill;
extern const platform::TProcessConditions CA_BAPC_AuditForPayableBill, CA_BAPC_UnAuditForPayableBill,
    CA_BAPC_AuditForOtherPayableBill, CA_BAPC_UnAuditForOtherPayableBill, CA_BAPC_AuditForPaymentBillWithKj,
    CA_BAPC_UnAuditForPaymentBillWithKj, CA_BAPC_AuditForPaymentBillWithCN, CA_BAPC_UnAuditForPaymentBillWithCN,
    CA_BAPC_AuditForPrepPaymentBillWithKj, CA_BAPC_UnAuditForPrepPaymentBillWithKj,
    CA_BAPC_AuditForPrepPaymentBillWithCN, CA_BAPC_UnAuditForPrepPaymentBillWithCN,
    CA_BAPC_AuditForPrePayWithPayableBill, CA_BAPC_UnAuditForPrePayWithPayableBill;

// ---- balances and posting ----------------------------------------------------------------

// The payables balance table and its dimensions.
extern const platform::TBalanceTableFieldInformation CR_BalanceTable_Payable;
extern const std::vector<std::string> CA_BTI_Payable;

// Per bill kind: the money columns (three empty entries, then the bill- and
// base-currency amounts, CR_KAM_), the dimensions (balance column <- bill
// column, CA_KAF_), the posting and unposting conditions (CA_KAC_,
// CA_UnKAC_) and the balance entry (CR_KA_: the table, a first value and
// three switches, with the kind's money columns and dimensions).
extern const std::vector<std::string> CR_KAM_PayableBill, CR_KAM_PaymentBill, CR_KAM_PrepPaymentBill,
    CR_KAM_PrepPayWithPayableBill_YF, CR_KAM_PrepPayWithPayableBill_Yuf;
extern const std::vector<platform::TKeepAccountsDimension> CA_KAF_PayableBill, CA_KAF_PaymentBill,
    CA_KAF_PrepPaymentBill, CA_KAF_PrepPayWithPayableBill_YF, CA_KAF_PrepPayWithPayableBill_Yuf;
extern const platform::TProcessConditions CA_KAC_PayableBill, CA_UnKAC_PayableBill, CA_KAC_PaymentBill,
    CA_UnKAC_PaymentBill, CA_KAC_PrepPaymentBill, CA_UnKAC_PrepPaymentBill, CA_KAC_PrepPayWithPayableBill_YF,
    CA_UnKAC_PrepPayWithPayableBill_YF, CA_KAC_PrepPayWithPayableBill_Yuf, CA_UnKAC_PrepPayWithPayableBill_Yuf;
extern const platform::TBillKeepAccountsFieldInformation CR_KA_PayableBill, CR_KA_PaymentBill, CR_KA_PrepPaymentBill,
    CR_KA_PrepPayWithPayableBill_YF, CR_KA_PrepPayWithPayableBill_Yuf;

// ---- matching -------------------------------------------------------------------------------

// The matching fields of a bill kind (CR_BCFI_) and its conditions of
// matching and of undoing it (CA_BCPC_CAVFor, CA_BCPC_UnCAVFor).
extern const platform::TBillCAVFieldInformation CR_BCFI_PayableBill, CR_BCFI_PaymentBill,
    CR_BCFI_PaymentBillSlaveTable;
extern const platform::TProcessConditions CA_BCPC_CAVForPayableBill, CA_BCPC_UnCAVForPayableBill,
    CA_BCPC_CAVForPaymentBill, CA_BCPC_UnCAVForPaymentBill;

// A pair of columns that match: (column of the payables bill table, column
// of the payment table).
struct TPybCAVColumnPair {
    int16_t First = 0, Second = 0;
    friend bool operator==(const TPybCAVColumnPair&, const TPybCAVColumnPair&) = default;
};
// Supplier, currency and account in automatic runs; supplier and currency
// by hand; ordered by business date; balances, amounts and exchange rates.
extern const std::span<const TPybCAVColumnPair> CR_AutoCAV_Payable, CR_HandCAV_Payable, CR_Sort_Payable,
    CR_Money_Payable;

}  // namespace payables_jobs
