// The year-end balance reports' condition objects (balance check table,
// balance application table, the two approval tables exported as workbooks)
// and the treasury module's standard header of a printed query report.
// The four conditions are made by their result screens directly: they are
// neither registered nor streamed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/analysis/fixfilter.h"

namespace platform {
class TK8UIContext;
class TK8QAlysPrinter;
}  // namespace platform

namespace treasury_client {

// The balance check: the unit's own year-end balances of the login year
// against the finance office's.
class TNZJYHDBFilter : public platform::TAbsFixFilterBase {
public:
    TNZJYHDBFilter();
    std::string DWBH;  // the unit's GUID as its rows hold it
    // Raises "查询错误，单位编号(DWBH)不能为空。" without DWBH or context.
    std::string BuildSQL() override;
};

// The balance application table: the finance office's year-end rows of
// the unit and year; empty while ShowData is false.
class TNZJYSQBFilter : public platform::TAbsFixFilterBase {
public:
    TNZJYSQBFilter();
    std::string DWBH;
    int32_t ND = 0;
    bool ShowData = false;
    std::string BuildSQL() override;
};

// The application approval table (projects of the year and of year 0).
class TSQBExportFilter : public platform::TAbsFixFilterBase {
public:
    TSQBExportFilter();
    std::string DWBH;
    int32_t ND = 0;
    std::string BuildSQL() override;
};

// The centralized-payment approval table: sums per subject and project with
// a grand total; the approval columns are filled in by hand.
class THPBExportFilter : public platform::TAbsFixFilterBase {
public:
    THPBExportFilter();
    std::string DWBH;
    int32_t ND = 0;
    std::string BuildSQL() override;
};

// Appends the module's header and footer lines to a report printer: the
// title, the organisation's code and name (looked up by orgID, or by name
// when orgID is 0 or less; empty when not found), the date of the table,
// the money unit and, when withSignLine, the signature line.
void FixQAlysPreparePrint(platform::TK8UIContext& context, platform::TK8QAlysPrinter& printer, int32_t orgID,
                          const std::string& orgName, bool withSignLine, const std::string& title);

}  // namespace treasury_client
