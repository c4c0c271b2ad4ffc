// The fund-status queries of the plan-batch edition: their list conditions
// (a picked list or typed text), the login organisation's subtree, and the
// money arrival and use per project and year.
#pragma once

#include "K8_Util_QalysFilter_XMZJ.h"

namespace projfund_client {

// The base of the fund-status builders. Their list fields (ProjNames,
// OrgCodes, MoneySrcCodes, PlanNumCodes) hold a picked list 'a','b' or the
// text a person typed.
class TQalysUVFundBase : public TQlysXMSFKBase {
public:
    TQalysUVFundBase() = default;
    explicit TQalysUVFundBase(std::string caption) : TQlysXMSFKBase(std::move(caption)) {}

    // A value with a comma: " and <expr> in ('a','b') " (every item quoted
    // again); one without: its single quotes removed, " and <expr> like
    // '<value>%' " (contains: '%<value>%'). "" for an empty value.
    static std::string ListCond(const char* expr, const std::string& value, bool contains = false);
    // The rows of the login organisation's subtree:
    // " and O.StdCode like (select StdCode from Sys_OrgUnit where RwID = n)+'%' ".
    std::string LoginOrgCond() const;
    // The conditions of the headquarters and regional fund status, in this
    // order: year of the plan, project names (contained), organisations,
    // money sources, plan batches, the login organisation's subtree.
    std::string FundStatusCond() const;
    // The money-source kind of the investment-plan report: "ysnbk" when the
    // sources name 03, "uvjj" for 02, "possession" for both, else "nothing".
    static std::string MoneySrcKind(const std::string& moneySrcCodes);
};

// 资金到位及使用情况查询: per year and project the money paid in from the
// source rolls, what the latest batch of the year leaves unpaid, and what
// confirmed money-use bills spent of it.
class TQalysUVMoneyUse : public TQalysUVFundBase {
public:
    K8_CLASS(TQalysUVMoneyUse, 0x12590241);
    TQalysUVMoneyUse() : TQalysUVFundBase("资金到位及使用情况查询") {}
    std::string BuildSQL() override;
};

}  // namespace projfund_client
