// Payment plans and discount rates of payables bills: the plan condition,
// the plan rows, the find and save jobs, the discount-rate job, and the
// records of the two typed calls of the payables client.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/datetime.h"
#include "platform/remote/job.h"

namespace payables_jobs {

// Payables service of the application server.
inline constexpr uint32_t PayablesServiceID = 0x11c10010;

// ---- plan condition ---------------------------------------------------------------

struct TPaymentPlanConData {
    platform::TDateTime Date = 0;  // cut-off date; its accounting period is the find job's period
    int32_t GysIDFrom = 0;         // supplier row ID (table 0x10217)
    int32_t GysIDTo = 0;
    std::string GysCodeFrom;
    std::string GysCodeTo;
    std::string GysNameFrom;
    std::string GysNameTo;
    bool IsUsePrompt = true;  // "使用账期": use the credit period
    bool IncludeGZ = false;   // "包括挂账": include bills hung to account
    bool OnlyYufk = false;    // "只显示有预付账款的供应商": only suppliers with prepayments
    int32_t KmID = 0;         // payables account row ID (table 0x10205)
    std::string KmCode;
    std::string KmName;
};
K8_RECORD(TPaymentPlanConData, Date, GysIDFrom, GysIDTo, GysCodeFrom, GysCodeTo, GysNameFrom, GysNameTo, IsUsePrompt,
          IncludeGZ, OnlyYufk, KmID, KmCode, KmName);

// The condition of a payment plan. A new condition has no date, no
// suppliers and no account, uses the credit period and includes nothing else.
class TPaymentPlanCon : public platform::TQELRecordObj<platform::TQELParameterObj, TPaymentPlanConData> {
public:
    K8_CLASS(TPaymentPlanCon, 0x11c00010);
};

// ---- plan rows --------------------------------------------------------------------

// One plan row as it travels: an 18-byte packed block.
#pragma pack(push, 1)
struct TPaymentPlanItemBlock {
    int32_t RwID;          // 0: the payables bill the row plans (on supplier-level rows unused)
    double CurrPlanMoney;  // 4: amount planned for this payment
    bool IsPlanPayAll;     // 12: pay the whole open amount
    int32_t Key;           // 13: on supplier-level rows the supplier row ID
    bool Changed;          // 17: set by SetCurrPlanMoney and SetIsPlanPayAll
};
#pragma pack(pop)
static_assert(sizeof(TPaymentPlanItemBlock) == 18);

class TPaymentPlanDataItem : public platform::TQELCollectionItem {
public:
    K8_CLASS(TPaymentPlanDataItem, 0x11c00013);

    TPaymentPlanItemBlock Data{};
    // The bill's flag, kept beside the streamed block (not streamed): it
    // opens the bill and finds it for matching.
    int32_t BillFlag = 0;

    void DefineRecord(platform::IQELFilter& filter) override;
    void Assign(const platform::TQELBase& source) override;
    void ClearData() override;

    int32_t RwID() const { return Data.RwID; }
    void SetRwID(int32_t rwID) { Data.RwID = rwID; }
    int32_t Key() const { return Data.Key; }
    void SetKey(int32_t key) { Data.Key = key; }
    double CurrPlanMoney() const { return Data.CurrPlanMoney; }
    bool IsPlanPayAll() const { return Data.IsPlanPayAll; }
    bool Changed() const { return Data.Changed; }
    void SetChanged(bool changed) { Data.Changed = changed; }

    // Store the value; the row is marked changed only when the value differs
    // from the stored one (exact comparison).
    void SetCurrPlanMoney(double value);
    void SetIsPlanPayAll(bool value);
};

// ---- find and save jobs --------------------------------------------------------------

enum TJobMethodPaymentPlanSave : uint8_t { jm_psp_Save };
enum TJobMethodPaymentPlanFind : uint8_t { jm_pfp_Find, jm_pfp_ZFind };
enum TJobMethodPaymentPlanZSave : uint8_t { jm_psp_ZSave };

// Bill-level plan rows to save; nothing of its own beyond its items.
class TPaymentPlanSaveJob : public platform::TQELRecordSetJob {
public:
    K8_JOB(TPaymentPlanSaveJob, 0x11c00011, TJobMethodPaymentPlanSave, TPaymentPlanDataItem);
    TPaymentPlanDataItem& GetPaymentPlanDataItem(int index) const { return ItemAs<TPaymentPlanDataItem>(index); }
};

// The find job's period and year, named for stand-ins and request logs.
struct TPaymentPlanFindFields {
    int32_t Period = 0;
    int32_t Year = 0;
};
K8_RECORD(TPaymentPlanFindFields, Period, Year);

// Streams after the job's data: the condition (a nested object), the
// period, the year.
class TPaymentPlanFindJob : public platform::TQELRecordSetJob {
public:
    K8_JOB(TPaymentPlanFindJob, 0x11c00012, TJobMethodPaymentPlanFind);

    TPaymentPlanCon Condition;  // the job's own condition
    // The values travel in the hand-written order above; the records only
    // name them (the condition's fields, then period and year).
    TPaymentPlanFindFields Fields;
    int32_t& Period = Fields.Period;  // accounting period of the condition's date
    int32_t& Year = Fields.Year;      // current accounting year

    void DefineNamedFields(platform::IQELFilter& filter) override {
        TQELRecordSetJob::DefineNamedFields(filter);
        filter.DefineRecordData(Condition.Data);
        filter.DefineRecordData(Fields);
    }

    void SaveOrLoad(platform::TQELArchive& archive) override;
    void Assign(const platform::TQELBase& source) override;
    void ClearData() override;
};

// Supplier-level plan rows to save. Streams what the find job streams, then
// the apportion rule, the row count and a flag; its items are the rows.
class TPaymentPlanZSaveJob : public TPaymentPlanFindJob {
public:
    K8_JOB(TPaymentPlanZSaveJob, 0x11c00016, TJobMethodPaymentPlanZSave, TPaymentPlanDataItem);

    int32_t ApportionRule = 0;  // 0 when created; the service's answer goes on to the plan-detail dialog
    int32_t RowCount = 0;
    bool Flag = false;

    void SaveOrLoad(platform::TQELArchive& archive) override;
    void Assign(const platform::TQELBase& source) override;
    void ClearData() override;

    TPaymentPlanDataItem& GetPaymentPlanDataItem(int index) const { return ItemAs<TPaymentPlanDataItem>(index); }
};

// ---- discount rates -------------------------------------------------------------------

enum TJobMethodDiscountRateFind : uint8_t { jm_drf_Find, jm_drf_FindByYfRwIDs };

// Streams one string after the job's data.
class TDiscountRateFindJob : public platform::TQELRecordSetJob {
public:
    K8_NOT_REGISTERED(TDiscountRateFindJob, "created by the screen that sends it");
    K8_JOB(TDiscountRateFindJob, 0x11c00014, TJobMethodDiscountRateFind);

    std::string YfRwIDs;  // payables-bill row IDs (method 1)

    void SaveOrLoad(platform::TQELArchive& archive) override;
    void Assign(const platform::TQELBase& source) override;
    void ClearData() override;
};

// ---- typed-call records -----------------------------------------------------------------

// Origin of a payables bill.
struct TYFBillOriginFindInfo {
    int32_t BillRwID = 0;
    std::string Text;
};
K8_RECORD(TYFBillOriginFindInfo, BillRwID, Text);

// A supplier's open payables bills for a new payment bill.
struct TFindYFdForCreaeFkdInfo {
    int32_t KmID = 0;  // payables account row ID
    int32_t Key = 0;   // payables bill or supplier key
    int32_t Year = 0;  // accounting year
    platform::TDateTime CutOffDate = 0;
    std::string Text;
};
K8_RECORD(TFindYFdForCreaeFkdInfo, KmID, Key, Year, CutOffDate, Text);

}  // namespace payables_jobs
