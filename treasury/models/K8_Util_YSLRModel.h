// The budget-entry bills and their rules: which second base-data list a row
// takes besides the budget subject (expenditure classification, budget
// project, procurement item, insurance type), which subjects and projects
// are offered, which fixed rows a new bill receives and which rows count as
// filled. The balance-entry unit has two classes of the same names
// (TJBZCModel, TXMZCModel); the namespace of the unit keeps them apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_Util_YSLRBaseModel.h"

namespace treasury_models::K8_Util_YSLRModel {

// Basic expenditure: subject and expenditure classification, each pair once
// per unit and unit nature.
class TJBZCModel : public TYSLRBaseModel {
public:
    K8_BILLMODEL(TJBZCModel, 0x13230007, 2518);
    std::string ModelDescription() const override { return "部门预算—基本支出预算录入模型"; }
    std::vector<std::string> UsedZCFLCodes;

    void SetKMList() override;
    void SetZCFLList();
    bool DoFilterZCFLItem(platform::TK8CacheItem& item);
    void BaseDataQueryZCFL();
    void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) override;
    bool IsNotEmpty(int index) override;
    // A row with a subject or an amount but no classification is refused
    // (naming the row) instead of being dropped as empty.
    bool CanSave() override;
    void DoInitialize() override;
    void DoFinalize() override;
};

// Project expenditure: projects of the head's unit for the budget year.
class TXMZCModel : public TYSLRBaseModel {
public:
    K8_BILLMODEL(TXMZCModel, 0x13230008, 2519);
    std::string ModelDescription() const override { return "部门预算—项目支出预算录入模型"; }
    std::vector<std::string> UsedXMCodes;

    void SetXMList();
    virtual bool DoFilterXMItem(platform::TK8CacheItem& project);
    // Fills the current row from a project.
    virtual void SetXMItem(platform::TK8CacheItem& project);
    void BaseDataQueryXM();
    void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) override;
    void AfterQueryRefData(platform::TK8CtrlColumnSet* cs, platform::TBaseDataVisualAtom& atom) override;
    bool IsNotEmpty(int index) override;
    void DoInitialize() override;
    void DoFinalize() override;
};

// Extra-budgetary income with its two subtotal rows.
class TYSWModel : public TYSLRBaseModel {
public:
    K8_BILLMODEL(TYSWModel, 0x13230009, 2520);
    std::string ModelDescription() const override { return "部门预算—预算外资金收入模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;

    bool FilterKM(platform::TK8CacheItem& subject) override;
    void SetKMItem(platform::TK8CacheItem& subject, const std::string& prefix) override;
    void AfterQueryRefData(platform::TK8CtrlColumnSet* cs, platform::TBaseDataVisualAtom& atom) override;
    void CopyItem() override;
    void AddItems() override;
    bool CanDelItem(int tableStyle, int index) override;
    bool IsNotEmpty(int index) override;
};

// Government fund income: fund projects, a row counts when it names its project.
class TJJSRModel : public TYSLRBaseModel {
public:
    K8_BILLMODEL(TJJSRModel, 0x1323000a, 2521);
    std::string ModelDescription() const override { return "部门预算—政府性基金收入模型"; }
    std::vector<std::string> UsedXMCodes;

    bool FilterKM(platform::TK8CacheItem& subject) override;
    void SetKMList() override {}
    void SetXMList();
    bool DoFilterXMItem(platform::TK8CacheItem& project);
    void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) override;
    bool IsNotEmpty(int index) override;
    void DoInitialize() override;
    void DoFinalize() override;
};

// Government fund expenditure: fund projects.
class TJJZCModel : public TYSLRBaseModel {
public:
    K8_BILLMODEL(TJJZCModel, 0x1323000b, 2522);
    std::string ModelDescription() const override { return "部门预算—政府性基金支出模型"; }
    std::vector<std::string> UsedXMCodes;

    void SetKMList() override {}
    void SetXMList();
    bool DoFilterXMItem(platform::TK8CacheItem& project);
    void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) override;
    bool IsNotEmpty(int index) override;
    void DoInitialize() override;
    void DoFinalize() override;
};

// Government procurement: subject and procurement item once per unit and unit nature.
class TZFCGModel : public TYSLRBaseModel {
public:
    K8_BILLMODEL(TZFCGModel, 0x1323000c, 2523);
    std::string ModelDescription() const override { return "部门预算—政府采购模型"; }
    std::vector<std::string> UsedPMCodes;

    void CopyItem() override;
    void SetKMList() override;
    void SetPMList();
    bool DoFilterPMItem(platform::TK8CacheItem& item);
    void BaseDataQueryPM();
    void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) override;
    void AfterQueryRefData(platform::TK8CtrlColumnSet* cs, platform::TBaseDataVisualAtom& atom) override;
    bool IsNotEmpty(int index) override;
    void DoInitialize() override;
    void DoFinalize() override;
};

// Administrative fees within the budget.
class TYSNModel : public TYSLRBaseModel {
public:
    K8_BILLMODEL(TYSNModel, 0x1323000d, 2524);
    std::string ModelDescription() const override { return "部门预算—预算内行政事业性收费收入模型"; }
    void CopyItem() override;
    bool FilterKM(platform::TK8CacheItem& subject) override;
};

// Housing reform: exactly one row.
class TFGModel : public TYSLRBaseModel {
public:
    K8_BILLMODEL(TFGModel, 0x13230013, 2525);
    std::string ModelDescription() const override { return "部门预算—住房改革模型"; }
    bool CanAddItem(int tableStyle, int index) override;
    bool CanDelItem(int tableStyle, int index) override;
    bool CanOptRow() override { return false; }
    void DoLoaded() override;
    bool IsNotEmpty(int) override { return true; }
    void LocateWrongRow(const std::string&, const std::string&) override {}
};

// Insurance statistics: one row per insurance type.
class TKGSJModel : public TYSLRBaseModel {
public:
    K8_BILLMODEL(TKGSJModel, 0x13230017, 2526);
    std::string ModelDescription() const override { return "部门预算—空管数据统计模型"; }
    std::vector<std::string> UsedBXCodes;

    void SetBXList();
    bool DoFilterBXItem(platform::TK8CacheItem& item);
    void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) override;
    bool IsNotEmpty(int index) override;
    void DoInitialize() override;
    void DoFinalize() override;
};

// Fixed assets: projects of the unit for the year, and any project of
// expense type "11" (the head's unit then enters it).
class TGDZCModel : public TYSLRBaseModel {
public:
    K8_BILLMODEL(TGDZCModel, 0x13230029, 0);
    std::string ModelDescription() const override { return "部门预算—固定资产模型"; }
    std::vector<std::string> UsedXMCodes;

    void SetXMList();
    bool DoFilterXMItem(platform::TK8CacheItem& project);
    void SetXMItem(platform::TK8CacheItem& project);
    void BaseDataQueryXM();
    void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) override;
    void AfterQueryRefData(platform::TK8CtrlColumnSet* cs, platform::TBaseDataVisualAtom& atom) override;
    bool IsNotEmpty(int index) override;
    void DoInitialize() override;
    void DoFinalize() override;
};

}  // namespace treasury_models::K8_Util_YSLRModel
