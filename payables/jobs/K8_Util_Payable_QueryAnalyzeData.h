// The conditions with which the payables client asks the platform's
// bill-head query for bills: the bill condition of the audit and voucher
// consoles, the matching condition, the middle-voucher condition and the
// ageing condition. Each keeps its own record and turns it into where
// fragments (MakeAddition), column relations with an order list
// (SpecificToCurrency) and the supplier-code range (BuildExtraWhereSql).
//
//     payables_jobs::TPybBillQueryCondition cond(platform::ContextDataOf(context));
//     cond.Cond.BillType = 56;
//     cond.Data.State = 2;
//     cond.Prepare();      // additions "(1=1)" and the period clause
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/datetime.h"
#include "platform/ledgerops/condition.h"

namespace payables_jobs {

struct TPybBillQueryConditionData {
    int32_t GysFrom = 0, GysTo = 0;          // supplier row IDs
    int32_t DeptFrom = 0, DeptTo = 0;
    int32_t ManFrom = 0, ManTo = 0;
    int32_t CurrencyID = 0;
    double MoneyFrom = 0, MoneyTo = 0;
    platform::TDateTime DateFrom = 0, DateTo = 0;
    uint8_t State = 1;                       // 0 fully audited (or with voucher), 1 not, 2 all
    int32_t BalanceType = 0;                 // settlement type (payments)
    std::string GysCodeFrom, GysCodeTo, GysNameFrom, GysNameTo;
};
K8_RECORD(TPybBillQueryConditionData, GysFrom, GysTo, DeptFrom, DeptTo, ManFrom, ManTo, CurrencyID, MoneyFrom, MoneyTo,
          DateFrom, DateTo, State, BalanceType, GysCodeFrom, GysCodeTo, GysNameFrom, GysNameTo);

// The bills of the audit and voucher consoles: audit or voucher state by
// bill type, the current period, department, staff, currency, bill dates
// (the current period's at first) and bill type; ordered by date, code and
// supplier code.
class TPybBillQueryCondition : public platform::TBillHeadQueryCondition {
public:
    K8_CLASS(TPybBillQueryCondition, 0x11c00101);
    TPybBillQueryCondition();
    explicit TPybBillQueryCondition(const platform::TK8ContextData& context);
    TPybBillQueryConditionData Data;
    void DefineRecord(platform::IQELFilter& f) override {
        TBillHeadQueryCondition::DefineRecord(f);
        f.DefineRecordData(Data);
    }

protected:
    void MakeAddition() override;
    void SpecificToCurrency() override;
    std::string BuildExtraWhereSql() override;
};

struct TPybBillQueryForCAVConditionData {
    int32_t GysFrom = 0, GysTo = 0;
    int32_t DeptID = 0, ManID = 0;
    int32_t CurrencyID = 0;
    platform::TDateTime DateLimit = 0;       // bills dated up to it
    double MoneyFrom = 0, MoneyTo = 0;
    uint8_t State = 1;                       // 0 fully verified, 1 not fully verified, 2 all
    std::string GysCodeFrom, GysCodeTo, GysNameFrom, GysNameTo;
};
K8_RECORD(TPybBillQueryForCAVConditionData, GysFrom, GysTo, DeptID, ManID, CurrencyID, DateLimit, MoneyFrom, MoneyTo,
          State, GysCodeFrom, GysCodeTo, GysNameFrom, GysNameTo);

// The open bills of the matching console: blue bills, audited by bill type,
// by verify state, up to the current period of the working year.
class TPybBillQueryForCAVCondition : public platform::TBillHeadQueryCondition {
public:
    K8_CLASS(TPybBillQueryForCAVCondition, 0x11c00102);
    TPybBillQueryForCAVCondition();
    explicit TPybBillQueryForCAVCondition(const platform::TK8ContextData& context);
    TPybBillQueryForCAVConditionData Data;
    void DefineRecord(platform::IQELFilter& f) override {
        TBillHeadQueryCondition::DefineRecord(f);
        f.DefineRecordData(Data);
    }

protected:
    void MakeAddition() override;
    void SpecificToCurrency() override;
    std::string BuildExtraWhereSql() override;
};

// The middle vouchers' block (56 bytes, streamed raw).
struct TPybMiddlePzQueryBlock {
    int32_t Zero1 = 0;
    int32_t Selection = 0;                   // the condition frame's choice
    int32_t Zero2 = 0, Zero3 = 0;
    double MoneyFrom = 0, MoneyTo = 0;
    platform::TDateTime DateFrom = 0, DateTo = 0;
    uint8_t State = 1;                       // 0 transferred, 1 not transferred, 2 any
    uint8_t Padding[7] = {};
};
static_assert(sizeof(TPybMiddlePzQueryBlock) == 56);

// The module's middle vouchers: the current period and year, transfer
// state, amounts, voucher dates and always the module.
class TPybMiddlePzQueryCondition : public platform::TMiddlePzQueryCondition {
public:
    K8_CLASS(TPybMiddlePzQueryCondition, 0x11c00103);
    TPybMiddlePzQueryCondition();
    explicit TPybMiddlePzQueryCondition(const platform::TK8ContextData& context);
    TPybMiddlePzQueryBlock Data;
    // The base's fields, then the block, then the module ID (both raw).
    void DefineRecord(platform::IQELFilter& f) override {
        TQueryCondition::DefineRecord(f);
        f.DefineData(&Data, sizeof(Data));
        f.DefineData(&ModuleID, sizeof(ModuleID));
    }

protected:
    void MakeAddition() override;
    void SpecificToCurrency() override;
};

struct TPybZlAnalyzeConditionData {
    int32_t Account = 0;
    int32_t Currency = 0;
    int32_t Interval = 0;                    // row ID of the ageing-interval definition (0x10225)
    platform::TDateTime CutOffDate = 0;
    int32_t GysFrom = 0, GysTo = 0;
    std::string GysCodeFrom, GysNameFrom, GysCodeTo, GysNameTo;
};
K8_RECORD(TPybZlAnalyzeConditionData, Account, Currency, Interval, CutOffDate, GysFrom, GysTo, GysCodeFrom,
          GysNameFrom, GysCodeTo, GysNameTo);

// The ageing condition: the record only; the cut-off date follows it.
class TPybZlAnalyzeCondition
    : public platform::TQELRecordObj<platform::TQELParameterObj, TPybZlAnalyzeConditionData> {
public:
    K8_CLASS(TPybZlAnalyzeCondition, 0x11c00109);
    platform::TDateTime CutOffDate = 0;
    void SetData(const TPybZlAnalyzeConditionData& data) {
        Data = data;
        CutOffDate = data.CutOffDate;
    }
};

}  // namespace payables_jobs
