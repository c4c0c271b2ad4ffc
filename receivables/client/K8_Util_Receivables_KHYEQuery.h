// The customer balance table's condition object: a range of periods, a
// range of customer codes, the currency (all, the base currency or one
// foreign currency) and the account, and the SQL over the receivables
// balances, or over the bills themselves when unaudited bills count.
//
//     TKHYEQueryFilter filter;
//     filter.SetUIContext(&ctx);           // current year and period as range
//     filter.Data.HBID = -1;               // all currencies
//     std::string sql = filter.BuildSQL();
#pragma once

#include <cstdint>
#include <string>

#include "platform/analysis/fixfilter.h"
#include "platform/core/record.h"

namespace receivables_client {

struct TKHYEQueryFilterData {
    int32_t Reserved1 = -1;
    std::string Reserved2;
    std::string Reserved3;
    int32_t KMID = -1;                 // receivables account; -1 none
    std::string KMName;
    std::string KMCode;
    int32_t HBID = -1;                 // -1 all currencies, 1 the base currency, more one foreign currency
    std::string HBName;
    int32_t Reserved9 = -1;
    std::string Reserved10;
    std::string Reserved11;
    int32_t StartYear = 0;
    int32_t EndYear = 0;
    int32_t StartPeriod = 0;
    int32_t EndPeriod = 0;
    int32_t KHBeginID = 0;
    std::string KHBeginName;
    std::string KHBeginCode;           // lower bound of the customer code; "" open
    int32_t KHEndID = 0;
    std::string KHEndName;
    std::string KHEndCode;             // upper bound; "" open
    bool ShowZero = false;             // 显示发生额和余额都为0的客户余额信息
    bool IncludeNotAudited = false;    // 包括未审核客户余额信息
    bool Reserved24 = false;
    bool Reserved25 = false;
    bool Reserved26 = false;
};
K8_RECORD(TKHYEQueryFilterData, Reserved1, Reserved2, Reserved3, KMID, KMName, KMCode, HBID, HBName, Reserved9,
          Reserved10, Reserved11, StartYear, EndYear, StartPeriod, EndPeriod, KHBeginID, KHBeginName, KHBeginCode,
          KHEndID, KHEndName, KHEndCode, ShowZero, IncludeNotAudited, Reserved24, Reserved25, Reserved26);

class TKHYEQueryFilter : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TKHYEQueryFilterData> {
public:
    K8_CLASS(TKHYEQueryFilter, 0x11820205);
    TKHYEQueryFilter() { SetCaption("客户余额表"); }

    // A new context sets the range to its current year and period.
    void SetUIContext(platform::TK8UIContext* context) override;
    // The bill-based text when unaudited bills count, else the balance
    // text of the currency choice; in the context's SQL dialect.
    std::string BuildSQL() override;
    // The text that sums the bills of the range, audited or not, over the
    // opening balances of the start period.
    std::string IncludeNotAuditKHYESQL(int32_t startYear, int32_t startPeriod, int32_t endYear, int32_t endPeriod);

    // The SQL Server form of the texts (SQL type 2); BuildSQL answers it
    // turned into the context's dialect.
    std::string BuildSqlServerText();
    std::string NotAuditedSqlServerText(int32_t startYear, int32_t startPeriod, int32_t endYear, int32_t endPeriod);

private:
    std::string CodeRange(const std::string& column, const char* and2) const;
    std::string ForDialect(std::string text) const;
};

}  // namespace receivables_client
