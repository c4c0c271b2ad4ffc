/*
 * Streams, copies and clears the payment-plan and discount-rate jobs and registers the plan
 * classes. Each override runs its base first, so the supplier-level save job streams everything
 * the find job does and then its own values. One SaveOrLoad serves both directions, which makes
 * the order of its calls the wire format: sender and receiver must change together. Plan rows
 * travel differently, as one raw memory block.
 */
#include "K8_Job_PayableBill.h"

namespace payables_jobs {

// ---- TPaymentPlanCon ---------------------------------------------------------------

// ---- TPaymentPlanDataItem ------------------------------------------------------------

void TPaymentPlanDataItem::DefineRecord(platform::IQELFilter& filter) {
    TQELCollectionItem::DefineRecord(filter);
    // The block goes out as raw bytes, so changing a member's size or position in the struct
    // changes the format.
    filter.DefineData(&Data, sizeof(Data));
}

void TPaymentPlanDataItem::Assign(const platform::TQELBase& source) {
    TQELCollectionItem::Assign(source);
    // BillFlag lies outside the declared block and has to be copied by hand.
    if (const auto* other = dynamic_cast<const TPaymentPlanDataItem*>(&source)) BillFlag = other->BillFlag;
}

void TPaymentPlanDataItem::ClearData() {
    TQELCollectionItem::ClearData();
    BillFlag = 0;
}

// The mark is only ever raised here: going from 100 to 120 and back to 100 leaves the row changed
// until SetChanged(false) or a clear.
void TPaymentPlanDataItem::SetCurrPlanMoney(double value) {
    if (value != Data.CurrPlanMoney) {
        Data.CurrPlanMoney = value;
        Data.Changed = true;
    }
}

// Leaves CurrPlanMoney as it is; the flag and the amount are kept independently.
void TPaymentPlanDataItem::SetIsPlanPayAll(bool value) {
    if (value != Data.IsPlanPayAll) {
        Data.IsPlanPayAll = value;
        Data.Changed = true;
    }
}

// ---- TPaymentPlanFindJob --------------------------------------------------------------

void TPaymentPlanFindJob::SaveOrLoad(platform::TQELArchive& archive) {
    TQELRecordSetJob::SaveOrLoad(archive);
    archive.Object(Condition);
    archive(Period, Year);
}

void TPaymentPlanFindJob::Assign(const platform::TQELBase& source) {
    TQELRecordSetJob::Assign(source);
    if (const auto* other = dynamic_cast<const TPaymentPlanFindJob*>(&source)) {
        Condition.Assign(other->Condition);
        // Period and Year are references into Fields, so these assignments write the record that
        // DefineNamedFields exposes.
        Period = other->Period;
        Year = other->Year;
    }
}

void TPaymentPlanFindJob::ClearData() {
    TQELRecordSetJob::ClearData();
    Condition.ClearData();
    Period = Year = 0;
}

// ---- TPaymentPlanZSaveJob -------------------------------------------------------------

void TPaymentPlanZSaveJob::SaveOrLoad(platform::TQELArchive& archive) {
    TPaymentPlanFindJob::SaveOrLoad(archive);
    archive(ApportionRule, RowCount, Flag);
}

void TPaymentPlanZSaveJob::Assign(const platform::TQELBase& source) {
    TPaymentPlanFindJob::Assign(source);
    // From a plain find job only the inherited part is taken; the rule, row count and flag keep
    // their previous values.
    if (const auto* other = dynamic_cast<const TPaymentPlanZSaveJob*>(&source)) {
        ApportionRule = other->ApportionRule;
        RowCount = other->RowCount;
        Flag = other->Flag;
    }
}

void TPaymentPlanZSaveJob::ClearData() {
    TPaymentPlanFindJob::ClearData();
    ApportionRule = RowCount = 0;
    Flag = false;
}

// ---- TDiscountRateFindJob ---------------------------------------------------------------

void TDiscountRateFindJob::SaveOrLoad(platform::TQELArchive& archive) {
    TQELRecordSetJob::SaveOrLoad(archive);
    archive(YfRwIDs);
}

void TDiscountRateFindJob::Assign(const platform::TQELBase& source) {
    TQELRecordSetJob::Assign(source);
    // A source of another class leaves the ID list untouched.
    if (const auto* other = dynamic_cast<const TDiscountRateFindJob*>(&source)) YfRwIDs = other->YfRwIDs;
}

void TDiscountRateFindJob::ClearData() {
    TQELRecordSetJob::ClearData();
    YfRwIDs.clear();
}

// TDiscountRateFindJob is not registered: its senders create it by class.
K8_REGISTER_CLASSES(TPaymentPlanCon, TPaymentPlanSaveJob, TPaymentPlanFindJob, TPaymentPlanDataItem,
                    TPaymentPlanZSaveJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TPaymentPlanConData, TPaymentPlanFindFields, TYFBillOriginFindInfo, TFindYFdForCreaeFkdInfo);

}  // namespace payables_jobs
