// The builders of the budget queries of project funds: budget execution,
// appropriation and receipt progress, total investment (estimate), annual
// budget, budget completion and appropriation details. Budget lines of
// mode 159 are reductions and count negative; annual budgets are read from
// the detail table of the module's budget kind (by use or by money source).
#pragma once

#include "K8_Util_QalysFilter_XMZJ.h"

namespace projfund_client {

// The annual-budget detail table of the kind: by money source or by use.
const char* XMZJBudgetDetailTable(bool bySrc);
// The join of the confirmed estimates per project (PPlan.PlanMoney, the
// lines' reductions negative) on the projects P, with its comment line.
extern const char* const XMZJPlanJoinSQL;

// 预算执行情况: the year's budget against the bank roll's turnover.
class TQalysCYSXM : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysCYSXM, 0x12590210);
    TQalysCYSXM() : TQlysXMSFKBase("预算执行情况") {}
    int32_t BudgetYear = 0;  // the current year of the context
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    void SetUIContext(platform::TK8UIContext* context) override;
    std::string BuildSQL() override;
};

// 预算资金拨付进度: yearly budgets and appropriations, parents with their subtree.
class TQalysYSBFJD : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysYSBFJD, 0x12590211);
    TQalysYSBFJD() : TQlysXMSFKBase("预算资金拨付进度") {}
    std::string BuildSQL() override;
};

// 预算资金收款进度: yearly budgets and receipts, parents with their subtree.
class TQalysYSZJSKJD : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysYSZJSKJD, 0x12590212);
    TQalysYSZJSKJD() : TQlysXMSFKBase("预算资金收款进度") {}
    std::string BuildSQL() override;
};

// 概算查询 (总投资查询 in edition A): the estimate lines, or the estimate bills in edition A.
class TQalysGS : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysGS, 0x12590213);
    TQalysGS() : TQlysXMSFKBase("概算查询") {}
    void SetUIContext(platform::TK8UIContext* context) override;
    std::string BuildSQL() override;
};

// 预算查询: the annual budget lines, or the budget bills in edition A.
class TQalysYS : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysYS, 0x12590214);
    TQalysYS() : TQlysXMSFKBase("预算查询") {}
    // The budget kind is read again whatever the context.
    void SetUIContext(platform::TK8UIContext* context) override;
    std::string BuildSQL() override;
};

// 预算完成情况: estimate, budget and payments per project and year.
class TQalysYSFinished : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysYSFinished, 0x12590215);
    TQalysYSFinished() : TQlysXMSFKBase("预算完成情况") {}
    std::string BuildSQL() override;
};

// 资金拨付明细: the appropriation lines of a date range.
class TQalysBudgtPay : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysBudgtPay, 0x12590216);
    TQalysBudgtPay() : TQlysXMSFKBase("资金拨付明细") {}
    std::string PlanFileCode;  // plan document number (found anywhere)
    std::string TgtFileCode;   // target document number (found anywhere)
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    std::string BuildSQL() override;
};

}  // namespace projfund_client
