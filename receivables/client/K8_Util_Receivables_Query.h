// The credit-rights query's condition object, and the reconciliation of the
// receivables accounts with the general ledger: the model that asks the
// receivables service for both balances of every receivables account and
// judges them, and the util that drives it and writes the report.
//
//     TYSKMDjUtil util;
//     util.Year = ctx.GetCurrYear();
//     util.Period = ctx.GetCurrPeriod();
//     util.InitUtilData();                 // runs the comparison, writes the report
//     memo.SetLines(util.GetReport());
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/analysis/fixfilter.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/currency.h"
#include "platform/core/record.h"
#include "platform/jobs/receivables_jobs.h"

namespace receivables_client {

struct TCreditRightQuerySetData {
    int32_t PreWarningDays = 0;    // used when no UI context is present
    bool PreWarning = false;       // use the pre-warning conditions
    bool PreWarningOverLimit = false;
    bool PreWarningOverdue = false;
};
K8_RECORD(TCreditRightQuerySetData, PreWarningDays, PreWarning, PreWarningOverLimit, PreWarningOverdue);

class TCRQueryFilter : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TCreditRightQuerySetData> {
public:
    K8_CLASS(TCRQueryFilter, 0x11820202);
    TCRQueryFilter() { SetCaption("应收债权查询"); }
    // Days, and the three pre-warning switches on.
    void SetPreWarning(int32_t days) {
        Data.PreWarningDays = days;
        Data.PreWarning = Data.PreWarningOverLimit = Data.PreWarningOverdue = true;
    }
};

// ---- reconciliation with the general ledger

// One receivables account as the comparison judged it; amounts as currency
// values (ten-thousandths).
struct TYSKMDjResultRec {
    bool IsWB = false;             // the account keeps transaction-currency amounts
    int32_t KMID = 0;
    std::string KMCode;
    std::string KMName;
    bool NtrlBalanced = false;     // ledger and receivables agree in base currency
    bool OrgnBalanced = false;     // they agree in transaction currency (foreign-currency accounts only)
    platform::Currency ZWNtrl;     // ledger, base currency
    platform::Currency YSNtrl;     // receivables, base currency
    platform::Currency ZWOrgn;     // ledger, transaction currency
    platform::Currency YSOrgn;     // receivables, transaction currency
};
using TYSKMDjResultArr = std::vector<TYSKMDjResultRec>;

class IYSKMDjIntf {
public:
    virtual ~IYSKMDjIntf() = default;
    // The ledger column a is compared with the receivables column b, c with d.
    virtual void SetDjColData(int16_t zwColA, int16_t ysColA, int16_t zwColB, int16_t ysColB) = 0;
    virtual void SetDjYearAndPeriod(int32_t year, int32_t period) = 0;
    virtual void SetDjKmType(int32_t kmType) = 0;
    virtual void ProcessDjWork(TYSKMDjResultArr& results) = 0;
};

class TYSKMDjModel : public platform::TK8BusinessModel, public IYSKMDjIntf {
public:
    K8_CLASS(TYSKMDjModel, 0x1182019a);
    uint32_t GetDefaultSvcID() const override { return platform::receivables_jobs::RcvServiceID; }

    // Raises "Can't find ZwCol or YSCol" when a ledger column is not in the
    // general-ledger table or a receivables column not in the balance table.
    void SetDjColData(int16_t zwColA, int16_t ysColA, int16_t zwColB, int16_t ysColB) override;
    void SetDjYearAndPeriod(int32_t year, int32_t period) override {
        year_ = year;
        period_ = period;
    }
    void SetDjKmType(int32_t kmType) override { kmType_ = kmType; }
    // An answer without one of the fields, or with a balance that is no
    // number, raises a message naming it; results then stay empty.
    void ProcessDjWork(TYSKMDjResultArr& results) override;

private:
    void DoDjWork();

    int16_t zwColA_ = 0, ysColA_ = 0, zwColB_ = 0, ysColB_ = 0;
    int32_t year_ = 0, period_ = 0, kmType_ = 0;
    TYSKMDjResultArr results_;
};

class TYSKMDjUtil : public platform::TComponent {
public:
    explicit TYSKMDjUtil(platform::TComponent* owner = nullptr, std::string name = {});
    ~TYSKMDjUtil() override;

    int32_t Year = 0;
    int32_t Period = 0;

    // Creates the model, compares the ledger's columns 41 and 59 with the
    // receivables columns 40 and 47 for the receivables accounts (category
    // 44) of the year and period, and writes the report.
    void InitUtilData();
    void GenerateReport();
    const std::vector<std::string>& GetReport() const { return report_; }
    const TYSKMDjResultArr& Results() const { return results_; }

private:
    std::unique_ptr<TYSKMDjModel> model_;
    IYSKMDjIntf* intf_ = nullptr;
    TYSKMDjResultArr results_;
    std::vector<std::string> report_;
};

}  // namespace receivables_client
