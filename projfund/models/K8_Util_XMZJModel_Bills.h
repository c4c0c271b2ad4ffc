// The planning and review bills of the project-funds module: estimates,
// annual budgets (by use and by money source, one bill-model number),
// receipts from the superior, budget fund disbursements, investment plans,
// project and contract reviews, progress-payment approvals and budget
// targets (entry and issue).
//
// The money chain they guard runs estimate -> annual budget -> targets and
// investment plans -> disbursement.
#pragma once

#include <string>

#include "K8_Util_XMZJModel.h"
#include "K8_Util_XMZJModel_Share.h"

namespace projfund_models {

class TXMZJProjPlanModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TXMZJProjPlanModel, 0x12600011, 152);
    std::string ModelDescription() const override { return "项目资金管理－项目概算业务模型"; }
    int64_t DefineConfirmResID() override { return 0x7152; }
    bool MustCheckDtl() const override;
    void AfterAdd() override;
    bool BeforeSave() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    // Head total := the detail amounts, rows of mode 159 negative (kept without rows).
    void CountTotalMoney();

protected:
    TXMZJTables Tables() const override;
};

// What the two annual budgets (by use, by money source) share.
template <class Self>
class TXMZJBudgetKind : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    bool MustCheckDtl() const override;
    void AfterAdd() override;
    bool BeforeSave() override;
    bool CanVlidtd() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CountTotalMoney();
    // Budgets within the estimate: true when over and refused.
    bool CheckOverGS();
};

class TXMZJProjBudgetModel : public TXMZJBudgetKind<TXMZJProjBudgetModel> {
public:
    K8_BILLMODEL(TXMZJProjBudgetModel, 0x12600012, 153);
    std::string ModelDescription() const override { return "项目资金管理－年度预算业务模型(按占用)"; }
    int64_t DefineConfirmResID() override { return 0x7154; }

protected:
    TXMZJTables Tables() const override;
};

class TXMZJProjBudgetSRCModel : public TXMZJBudgetKind<TXMZJProjBudgetSRCModel> {
public:
    K8_BILLMODEL(TXMZJProjBudgetSRCModel, 0x1260001A, 153);
    std::string ModelDescription() const override { return "项目资金管理－年度预算业务模型(按来源)"; }
    int64_t DefineConfirmResID() override { return 0x7154; }

protected:
    TXMZJTables Tables() const override;
};

class TXMZJProjRcvModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TXMZJProjRcvModel, 0x12600014, 155);
    std::string ModelDescription() const override { return "项目资金管理－上级拨款业务模型"; }
    int64_t DefineConfirmResID() override { return 0x7158; }
    bool MustCheckDtl() const override { return true; }

protected:
    TXMZJTables Tables() const override;
};

class TXMZJProjBdgtPayModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TXMZJProjBdgtPayModel, 0x12600016, 237);
    std::string ModelDescription() const override { return "项目资金管理－预算资金拨付单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7162; }
    void AfterDefineAction(platform::TActionCollectionItem& item) override;
    void AfterAdd() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CCSDataIndexChangeEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index) override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    void DoIvstPlanSelecting(projfund_jobs::TK8XMZJIvstPlanFilter& f, bool& cont) override;
    void DoIvstPlanSelected(projfund_jobs::TK8XMZJIvstPlanFilter& f) override;
    void DoProjTgtSelecting(projfund_jobs::TK8XMZJProjTgtDownFilter& f, bool& cont) override;
    void DoProjTgtSelected(projfund_jobs::TK8XMZJProjTgtDownFilter& f) override;
    // The row's build unit from its project's master data.
    void FetchProjectBuildUnit(platform::TK8CacheItem& row);
    // Target projects in use only.
    bool TgtProjDynamicFilter(platform::TK8CacheItem& row);

private:
    bool filling_ = true;  // false while a selection is copied into the bill
    int index_ = -1;       // the current detail row

protected:
    TXMZJTables Tables() const override;
};

class TXMZJProjIvstPlanModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TXMZJProjIvstPlanModel, 0x12600017, 287);
    std::string ModelDescription() const override { return "项目资金管理－项目投资计划单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7164; }
    bool MustCheckDtl() const override { return true; }

protected:
    TXMZJTables Tables() const override;
};

class TXMZJProjAuditModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TXMZJProjAuditModel, 0x1260001F, 238);
    std::string ModelDescription() const override { return "项目资金管理－项目评审单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7172; }
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    // Projects that take part in reviews.
    bool ProjectDynamicFilter(platform::TK8CacheItem& row);
    // Target projects in use that take part in reviews.
    bool TgtProjDynamicFilter(platform::TK8CacheItem& row);

protected:
    TXMZJTables Tables() const override;
};

class TXMZJPactAuditModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TXMZJPactAuditModel, 0x12600020, 241);
    std::string ModelDescription() const override { return "项目资金管理－合同评审业务模型"; }
    int64_t DefineConfirmResID() override { return 0x7174; }
    void AfterDefineAction(platform::TActionCollectionItem& item) override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void DoContractRollSelecting(projfund_jobs::TK8XMZJContractFilter& f, bool& cont) override;
    void DoContractRollSelected(projfund_jobs::TK8XMZJContractFilter& f) override;
    // Payment terms of one contract as the rows; terms the payment roll
    // holds as settled are left out.
    void DoPactRollSelecting(projfund_jobs::TXMZJPactRollFilter& f, bool& cont) override;
    void DoPactRollSelected(projfund_jobs::TXMZJPactRollFilter& f) override;

protected:
    TXMZJTables Tables() const override;
};

class TXMZJPayAuditModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TXMZJPayAuditModel, 0x12600021, 242);
    std::string ModelDescription() const override { return "项目资金管理－工程进度款审批单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7176; }
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    // What the project's other approvals requested.
    double GetPreReqMoney(int32_t project);

protected:
    TXMZJTables Tables() const override;
};

class TXMZJPayAuditYXRModel : public TXMZJPayAuditModel {
public:
    K8_BILLMODEL(TXMZJPayAuditYXRModel, 0x12600022, 243);
    std::string ModelDescription() const override { return "项目资金管理－工程进度款审批单据模型(澜屿)"; }
    // The contract-term selection joins the toolbar here (shown).
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void AfterDefineAction(platform::TActionCollectionItem& item) override;
    // Only the contract code (61) reacts: the terms of the contract are fetched silently.
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void DoPactRollSelecting(projfund_jobs::TXMZJPactRollFilter& f, bool& cont) override;
    // The approval from the chosen terms: the references of the last one,
    // the request summed over them all.
    void DoPactRollSelected(projfund_jobs::TXMZJPactRollFilter& f) override;
};

class TXMZJProjTgtModel : public TXMZJTabledModel<TXMZJBusinessModel> {
public:
    K8_BILLMODEL(TXMZJProjTgtModel, 0x12600023, 244);
    std::string ModelDescription() const override { return "项目资金管理－指标录入单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7178; }
    bool MustCheckDtl() const override { return true; }
    void AfterDefineAction(platform::TActionCollectionItem& item) override;
    void AfterAdd() override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    // The detail rows from the target-project tree below the head's target
    // project (the project itself when it is a leaf).
    void FetchMXTgtProject();

protected:
    TXMZJTables Tables() const override;
};

class TXMZJProjTgtDownModel : public TXMZJProjTgtModel {
public:
    K8_BILLMODEL(TXMZJProjTgtDownModel, 0x12600034, 247);
    std::string ModelDescription() const override { return "项目资金管理－指标下发单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7188; }
    // Refused while a disbursement row draws on one of the bill's rows.
    bool CanUnVlidtd() override;
};

}  // namespace projfund_models
