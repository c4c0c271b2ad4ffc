// The year-end balance check table (0x13220028): per subject, project,
// expenditure type and payment method the finance office's year-end
// figures of a unit beside the unit's own, with the four differences; a
// difference that is not zero is drawn red with its two source cells.
// Summary units choose the unit in the docked organisation tree; an entry
// unit sees its own data.
#pragma once

#include "K8_Util_JZZFFilterNZJY.h"
#include "platform/analysis/fixqalys.h"

namespace treasury_client {

class TK8QryOrgInfoFrame;

// Lays title labels out in one line: each value 10 pixels after its
// caption, the next caption gap pixels after the value, the value counted
// at least minWidths[i] wide.
void LayoutTitleLabels(const std::vector<std::pair<platform::TLabel*, platform::TLabel*>>& pairs,
                       const std::vector<int>& minWidths, int gap, int left = 8);

// The five amount columns of a year-end group: prefix + "HJ" under
// group / "合计", then prefix + "JB"/"XM" + "ZJ"/"SQ" under group / "基本支出"
// or "项目支出" / "财政直接支付" or "财政授权支付".
void AddYearEndAmountGroup(platform::TQELQueryDef& query, const std::string& group, const std::string& prefix);

class TFrmNZJYHDB : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TFrmNZJYHDB, 0x13220028);
    TFrmNZJYHDB();

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void CreateOrgTree();
    void BeforeProcessRqst(platform::IQELRequest& request) override;
    void BeforeFill() override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
    void AfterFill() override;
    void AfterProcessRqst(platform::IQELRequest& request) override;
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;
    void ResetLables();

    TNZJYHDBFilter& Condition() { return static_cast<TNZJYHDBFilter&>(GetFilter()); }
    bool IsEntryUnit() const { return entryUnit_; }
    TK8QryOrgInfoFrame* OrgTree() const { return tree_; }

    platform::TLabel lbDWMCTitle{&K8Panel_Title, "lbDWMCTitle", "单位名称："};
    platform::TLabel lbDWMC{&K8Panel_Title, "lbDWMC"};
    platform::TLabel lbSBZTTitle{&K8Panel_Title, "lbSBZTTitle", "结余状态："};
    platform::TLabel lbSBZTMC{&K8Panel_Title, "lbSBZTMC"};
    platform::TLabel lbNDTitle{&K8Panel_Title, "lbNDTitle", "预算年度："};
    platform::TLabel lbNDMC{&K8Panel_Title, "lbNDMC"};
    platform::TLabel lbJEDWTitle{&K8Panel_Title, "lbJEDWTitle", "金额单位："};
    platform::TLabel LbJEDWMC{&K8Panel_Title, "LbJEDWMC"};

private:
    bool entryUnit_ = false;
    TK8QryOrgInfoFrame* tree_ = nullptr;
};

}  // namespace treasury_client
