// The builders of the investment-plan ledger and of the budget-target
// query and statistics of project funds.
#pragma once

#include "K8_Util_QalysFilter_XMZJ.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"

namespace projfund_client {

// 投资预算台帐, or its statistics by a grouping ("投资预算统计分析（按行业）").
class TQalysIvstPlan : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysIvstPlan, 0x12590230);
    TQalysIvstPlan();
    std::string FileCode;                  // document number (found anywhere)
    TIvstPlayType IvstPlanType = iptNone;  // grouping
    // iptNone: the ledger's caption; another grouping: the statistics'
    // caption and the given-object flag.
    void SetIvstPlanType(TIvstPlayType kind);
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    std::string BuildSQL() override;
};

// The four document numbers of a target bill.
struct TQalysTgtFiles {
    std::string FileCode;     // finance department
    std::string DNVFileCode;  // ministry
    std::string FGWFileCode;  // development commission
    std::string CZJFileCode;  // finance bureau
};
K8_RECORD(TQalysTgtFiles, FileCode, DNVFileCode, FGWFileCode, CZJFileCode);

// 指标查询: the target lines.
class TQalysProjTgt : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysProjTgt, 0x12590231);
    TQalysProjTgt() : TQlysXMSFKBase("指标查询") {}
    TQalysTgtFiles Files;
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    std::string BuildSQL() override;
};

// 指标统计: target lines under every ancestor of a code hierarchy.
class TQalysProjTgtStat : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysProjTgtStat, 0x12590232);
    TQalysProjTgtStat() : TQlysXMSFKBase("指标统计") {}
    TQalysTgtFiles Files;
    TStatisticType StatType = stProjWay;
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    std::string BuildSQL() override;

protected:
    // The investment and appropriation statistics: the select of the lines,
    // their joins, the hierarchy of the grouping (projects, industries,
    // money sources or budget subjects) and its code prefix.
    std::string StatSQL(const std::string& cond, const char* innerSelect, const char* from) const;
};

// 投资统计: investment-plan lines under every ancestor of a hierarchy.
class TQalysIvstPlanStat : public TQalysProjTgtStat {
public:
    K8_CLASS(TQalysIvstPlanStat, 0x12590233);
    TQalysIvstPlanStat() { SetCaption("投资统计"); }
    std::string BuildSQL() override;
};

// 拨付统计: appropriation lines, with the amounts of their investment-plan line.
class TQalysBudgtPayStat : public TQalysProjTgtStat {
public:
    K8_CLASS(TQalysBudgtPayStat, 0x12590234);
    TQalysBudgtPayStat() { SetCaption("拨付统计"); }
    std::string BuildSQL() override;
};

// " 投资计划查询 ": the investment plans per project, by leaf money source.
class TQalysGXIvst : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysGXIvst, 0x12590235);
    TQalysGXIvst() : TQlysXMSFKBase(" 投资计划查询 ") {}
    TGXIvstType IvstType = itBNIvst;  // this year's plan or the total
    bool ShowSrcItems = true;         // read by the member's screens only
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    // A new context fetches the leaf money sources first.
    void SetUIContext(platform::TK8UIContext* context) override;
    void FetchSRCItems(platform::TK8UIContext& context);
    int SRCItemCount() const { return items_.Count(); }
    TQalysPayTypeItem& GetSRCItems(int index) const { return items_.Items(index); }
    std::string BuildSQL() override;

private:
    platform::TQELCollectionOf<TQalysPayTypeItem> items_;
};

// "  投资完成情况  ": confirmed investment plans against payments per year,
// with the cumulative payments and their ratios.
class TQalysGXIvstFinished : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysGXIvstFinished, 0x12590236);
    TQalysGXIvstFinished() : TQlysXMSFKBase("  投资完成情况  ") {}
    std::string BuildSQL() override;
};

// " 项目资金概况 ": each project with the totals of its subtree, receipts and
// payments of the month, of the year up to the month, and up to its end.
class TQalysProjInfos : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysProjInfos, 0x12590237);
    TQalysProjInfos() : TQlysXMSFKBase(" 项目资金概况 ") {}
    std::string BuildSQL() override;
};

}  // namespace projfund_client
