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
#include "platform/core/datetime.h"
#include "platform/core/record.h"
#include "platform/jobs/receivables_jobs.h"

namespace receivables_client {

struct TCreditRightQuerySetData {
    platform::TDateTime DateFrom = 0;  // bills dated on or after
    platform::TDateTime DateTo = 0;    // bills dated on or before
    int32_t KHID = 0;                  // 0 or less: all
    std::string KHCode;
    std::string KHName;
    int32_t HBID = -1;                 // -1 all
    std::string HBCode;
    std::string HBName;                // the chosen entry's text
    int32_t KMID = -1;                 // receivables account; -1 all
    std::string KMCode;
    std::string KMName;
    int32_t BMID = -1;                 // department; -1 all
    std::string BMCode;
    std::string BMName;
    int32_t ZYID = -1;                 // employee; -1 all
    std::string ZYCode;
    std::string ZYName;
    int32_t ZTYear = 0;                // the bills' account-set year; 0: the context's year
    int32_t PreWarningDays = 0;        // used when no UI context is present
    bool IncludeNotAudited = false;
    bool PreWarning = false;           // use the pre-warning conditions
    uint8_t SKState = 3;               // 3 all, 2 not fully received, 1 fully received
};
K8_RECORD(TCreditRightQuerySetData, DateFrom, DateTo, KHID, KHCode, KHName, HBID, HBCode, HBName, KMID, KMCode, KMName,
          BMID, BMCode, BMName, ZYID, ZYCode, ZYName, ZTYear, PreWarningDays, IncludeNotAudited, PreWarning, SKState);

// The credit-rights query's condition: the collection-plan lines of the
// receivables bills of a date range, or with the pre-warning conditions the
// bills with an open line falling due within the pre-warning days.
class TCRQueryFilter : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TCreditRightQuerySetData> {
public:
    K8_CLASS(TCRQueryFilter, 0x11820202);
    // From 1 January of today's year to today, every customer and currency.
    TCRQueryFilter();
    // The pre-warning conditions with the days; the result runs without
    // asking for a condition.
    void SetPreWarning(int32_t days) {
        Data.PreWarningDays = days;
        Data.PreWarning = true;
        SetGivenObject(true);
    }
    std::string BuildSQL() override;
    // 1 January of today's year (the argument is not used).
    static platform::TDateTime GetFirstDayOfYearDay(platform::TDateTime date);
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
