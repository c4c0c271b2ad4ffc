// The fiscal-fund balance bills: the basic-expenditure balance computes each
// row's balance carried from last year and its current budget from the
// database; the project-expenditure balance takes its rows from the balance
// projects and computes each row's current project budget. The budget-entry
// unit has two classes of the same names; the unit's namespace keeps them
// apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_Util_JYLRBaseModel.h"

namespace treasury_models::K8_Util_JYLRModel {

class TJBZCModel : public TJYLRBaseModel {
public:
    K8_BILLMODEL(TJBZCModel, 0x13230038, 2548);
    std::string ModelDescription() const override { return "部门预算—财政拨款基本支出结余资金录入模型"; }
    std::vector<std::string> UsedZCJJFLCodes;

    void SetKMList() override;
    void SetZCJJFLList();
    bool DoFilterZCJJFLItem(platform::TK8CacheItem& item);
    void BaseDataQueryZCJJFL();
    // JZSNJY and BNYS of the current row from last year's balances and the budget.
    void ComputeAmounts();
    void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) override;
    void AfterQueryRefData(platform::TK8CtrlColumnSet* cs, platform::TBaseDataVisualAtom& atom) override;
    bool IsNotEmpty(int index) override;
    void DoInitialize() override;
    void DoFinalize() override;
};

class TXMZCModel : public TJYLRBaseModel {
public:
    K8_BILLMODEL(TXMZCModel, 0x13230039, 2549);
    std::string ModelDescription() const override { return "部门预算—财政拨款项目支出结余资金录入模型"; }
    std::vector<std::string> UsedXMCodes;

    void SetXMList();
    bool DoFilterXMItem(platform::TK8CacheItem& project);
    bool DoFilterJYLXItem(platform::TK8CacheItem& type);
    void BaseDataQueryXM();
    // BNYS of the current row from the budget of its project.
    void ComputeBudget();
    void CopyOrgItem(int32_t orgID) override;
    void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) override;
    void AfterQueryRefData(platform::TK8CtrlColumnSet* cs, platform::TBaseDataVisualAtom& atom) override;
    bool IsNotEmpty(int index) override;
    void DoInitialize() override;
    void DoFinalize() override;
};

}  // namespace treasury_models::K8_Util_JYLRModel
