// The seven bills of the sector edition of the project-funds module: the
// project's total investment (8000), investment plans asking the superior
// for money (8001), money applications (8002) and the bills hanging on one
// (self-raised money 8003, money use 8004, works progress 8005), and the
// project review (8006).
//
// They share the edition base: projects offered only to their own unit and
// those below it, the confirm and audit captions of each bill, and the
// organisation levels at which a bill is confirmed and audited (a unit
// confirms its own bills, its direct superior audits them).
#pragma once

#include <string>

#include "K8_Util_XMZJModel.h"
#include "K8_Util_XMZJModel_Bills.h"

namespace projfund_models {

class TK8XMZJUVBaseModel : public TXMZJBusinessModel {
public:
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    // Whether the project row may be offered in the head's project lookup
    // (index is not used).
    virtual bool BaseDataProjectDynamicFilter(platform::TK8CacheItem& row, int index);

protected:
    // The head's project column: 33 in the money bills' heads, else 34.
    int16_t ProjectColumn();
};

// The confirm and audit answers of a member by their organisation level
// (-1: no level rule); further conditions are the member's own.
struct TXMZJUVLevels {
    int Vlidtd, UnVlidtd, Audit, UnAudit;
};

// A member of the edition: its tables, actions and level rules.
template <class Self>
class TXMZJUVMember : public TXMZJTabledModel<TK8XMZJUVBaseModel> {
public:
    bool CanVlidtd() override { return Level(Levels().Vlidtd); }
    bool CanUnVlidtd() override { return Level(Levels().UnVlidtd); }
    bool CanAudit() override { return Level(Levels().Audit); }
    bool CanUnAudit() override { return Level(Levels().UnAudit); }

protected:
    virtual TXMZJUVLevels Levels() const { return {-1, -1, -1, -1}; }
    bool Level(int level) { return level < 0 || this->JudgeOrgLevel(level); }
};

class TK8XMZJTotalInvestModel : public TXMZJUVMember<TK8XMZJTotalInvestModel> {
public:
    K8_BILLMODEL(TK8XMZJTotalInvestModel, 0x1260002D, 8000);
    std::string ModelDescription() const override { return "鸿川项目资金管理－项目总投资单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7202; }
    void AfterDefineAction(platform::TActionCollectionItem& item) override;
    // A picked project brings its unit and its sources of the latest year and batch.
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    void TotalInvestToDetail();
    // The head's total follows the amounts of the source rows, typed or filled.
    bool BeforeSave() override;
    // Refused once investment plans use the bill's sources.
    bool CanUnVlidtd() override;
    void AfterVlidtd() override;
    void AfterUnVlidtd() override;
    // The server changes the project on confirm: the next project lookup reads the projects again.
    void ReLoadBaseData();

protected:
    TXMZJTables Tables() const override;
};

class TK8XMZJInvestPlanModel : public TXMZJUVMember<TK8XMZJInvestPlanModel> {
public:
    K8_BILLMODEL(TK8XMZJInvestPlanModel, 0x1260002E, 8001);
    std::string ModelDescription() const override { return "鸿川项目资金管理－项目投资计划单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7204; }
    int64_t DefineAuditResID() override { return 0x7205; }
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void AfterDefineAction(platform::TActionCollectionItem& item) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    // The requested total follows the requested amounts of sources 01 to 03.
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    // The project's sources of the plan's year and batch that still have unplanned money.
    void FetchMoneySrcToDetail();
    bool BeforeSave() override;
    // Every source's plan amount with the other plans within its total investment.
    bool CheckMoneyOver();
    bool CanVlidtd() override { return CheckMoneyOver(); }
    bool CanUnVlidtd() override;
    bool CanUnAudit() override;

protected:
    TXMZJTables Tables() const override;
    TXMZJUVLevels Levels() const override { return {-1, -1, 1, 1}; }
};

class TK8XMZJMoneyApplyModel : public TXMZJUVMember<TK8XMZJMoneyApplyModel> {
public:
    K8_BILLMODEL(TK8XMZJMoneyApplyModel, 0x1260002F, 8002);
    std::string ModelDescription() const override { return "鸿川项目资金管理－用款申请单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7207; }
    int64_t DefineAuditResID() override { return 0x7208; }
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void AfterDefineAction(platform::TActionCollectionItem& item) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    void DoProjInvestPlanSelecting(projfund_jobs::TK8XMZJProjInvestPlanFilter& f, bool& cont) override;
    void DoProjInvestPlanSelected(projfund_jobs::TK8XMZJProjInvestPlanFilter& f) override;
    bool BeforeSave() override;
    // A new application gets its row identifier only when stored: ApplyID
    // follows it in the same save, so a failure there stores nothing.
    bool CheckSavedBill() override;
    bool CanVlidtd() override;
    bool CanUnVlidtd() override;
    bool CanAudit() override;
    // The approved amounts of every line within the plan line (with the other applications).
    bool CheckMoneyOver();
    // Warns when the self-raised money arrived in a smaller part than the fiscal money.
    bool CheckPercent();
    // The amount approval ("金额批复") and the fund-state view ("用款资料查询").
    void OnMoneyModActionExecute(platform::TQELUIActionInfo& info, int mode);
    void OnMoneyQueryActionExecute(platform::TQELUIActionInfo& info, int mode);

protected:
    TXMZJTables Tables() const override;
    TXMZJUVLevels Levels() const override { return {0, 0, 1, 1}; }
};

// The three bills hanging on a money application.
template <class Self>
class TXMZJUVFollowUp : public TXMZJUVMember<Self> {
public:
    void AfterDefineAction(platform::TActionCollectionItem& item) override;
    // Refused once the superior audited the bill (Self::MsgAudited).
    bool CanUnVlidtd() override;
    // Reported money applications of the login unit without such a bill (Self::MoneyApplyFlag).
    void DoMoneyApplySelecting(projfund_jobs::TK8XMZJMoneyApplyFilter& f, bool& cont) override;
    void DoMoneyApplySelected(projfund_jobs::TK8XMZJMoneyApplyFilter& f) override;

protected:
    TXMZJUVLevels Levels() const override { return {0, 0, 1, 1}; }
};

class TK8XMZJSelfMoneyModel : public TXMZJUVFollowUp<TK8XMZJSelfMoneyModel> {
public:
    K8_BILLMODEL(TK8XMZJSelfMoneyModel, 0x12600030, 8003);
    static constexpr char MsgAudited[] = "该用款自筹情况已经审批，不能取消上报！";
    static constexpr char MoneyApplyFlag[] = "SelfFlag";
    std::string ModelDescription() const override { return "鸿川项目资金管理－用款自筹单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7210; }
    int64_t DefineAuditResID() override { return 0x7211; }
    void DoMoneyApplySelected(projfund_jobs::TK8XMZJMoneyApplyFilter& f) override;
    // Only self-raised sources in the rows' money-source lookup (column 44).
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    bool SelectSrcFilter(platform::TK8CacheItem& row, int index);
    // The project's self-raised sources of the year and batch, with their arrived and planned money.
    void FetchMoneySrcToDetail();

protected:
    TXMZJTables Tables() const override;
};

class TK8XMZJMoneyUseModel : public TXMZJUVFollowUp<TK8XMZJMoneyUseModel> {
public:
    K8_BILLMODEL(TK8XMZJMoneyUseModel, 0x12600031, 8004);
    static constexpr char MsgAudited[] = "该资金使用情况已经审批，不能取消上报！";
    static constexpr char MoneyApplyFlag[] = "UseFlag";
    std::string ModelDescription() const override { return "鸿川项目资金管理－资金使用单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7213; }
    int64_t DefineAuditResID() override { return 0x7214; }
    void DoMoneyApplySelected(projfund_jobs::TK8XMZJMoneyApplyFilter& f) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    // One row per use type with the project's money confirmed so far for it.
    void FetchMoneyUseToDetail();
    bool BeforeSave() override;
    // The project's money used (other bills and this one) within the money arrived.
    bool CheckMoneyOver();

protected:
    TXMZJTables Tables() const override;
};

class TK8XMZJProjScheduleModel : public TXMZJUVFollowUp<TK8XMZJProjScheduleModel> {
public:
    K8_BILLMODEL(TK8XMZJProjScheduleModel, 0x12600032, 8005);
    static constexpr char MsgAudited[] = "该工程进度情况已经审批，不能取消上报！";
    static constexpr char MoneyApplyFlag[] = "SchFlag";
    std::string ModelDescription() const override { return "鸿川项目资金管理－工程进度单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7216; }
    int64_t DefineAuditResID() override { return 0x7217; }

protected:
    TXMZJTables Tables() const override;
};

class TK8XMZJAuditProjectModel : public TXMZJUVMember<TK8XMZJAuditProjectModel> {
public:
    K8_BILLMODEL(TK8XMZJAuditProjectModel, 0x12600033, 8006);
    std::string ModelDescription() const override { return "鸿川项目资金管理－项目评审单据模型"; }
    int64_t DefineConfirmResID() override { return 0x7219; }
    void AfterDefineAction(platform::TActionCollectionItem& item) override;
    // Any unit's project that takes part in reviews.
    bool BaseDataProjectDynamicFilter(platform::TK8CacheItem& row, int index) override;
    // A picked project brings its unit and its sources with unplanned money.
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    void FetchMoneySrcToDetail();

protected:
    TXMZJTables Tables() const override;
};

}  // namespace projfund_models
