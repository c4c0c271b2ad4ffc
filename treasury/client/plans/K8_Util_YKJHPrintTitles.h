// The official titles of a printed spending plan: the approval table of a
// plan approved by the finance office and the plan table of any other plan.
#pragma once

#include <string>
#include <vector>

namespace treasury_client {

struct TYKJHPrintInfo {
    std::string JHLXName;       // plan type name: 上半年/下半年/第N季度, 基本支出/项目支出, 直接支付/授权支付
    std::string JHDH;           // plan bill number
    std::string JEDWName;       // money unit name
    std::string Year;           // module year of the login date
    std::string UnitCode;       // the plan unit's code
    std::string UnitName;
    std::string UnitOrgCode;    // the plan unit's organisation code
    std::string LoginUnitName;
    bool Summary = false;       // a summary plan
};

struct TYKJHPrintTitles {
    std::string Title;                // size 18
    std::string SubTitle;             // size 15
    std::vector<std::string> Lines;   // the head lines in order
};

// Period text: "1-5月", "6-12月", "第三季度" or "".
std::string YKJHPrintPeriod(const std::string& jhlxName);
TYKJHPrintTitles YKJHPrintTitlesPF(const TYKJHPrintInfo& info);     // approved (state "05")
TYKJHPrintTitles YKJHPrintTitlesNotPF(const TYKJHPrintInfo& info);  // every other plan

}  // namespace treasury_client
