// The approval table of the centralized-payment year-end balances
// (0x1322003D): the amounts the login unit applies to carry to the next
// year per subject and project with a total row, and empty columns for the
// amounts the finance office approves; exported as one workbook once the
// top unit has reported.
#pragma once

#include "K8_Util_JZZFFilterNZJY.h"
#include "platform/analysis/fixqalys.h"

namespace treasury_client {

class TFrmHPBExport : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TFrmHPBExport, 0x1322003D);
    TFrmHPBExport();

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void InitFrame() override;
    void BeforeProcessRqst(platform::IQELRequest& request) override;
    void AfterProcessRqst(platform::IQELRequest& request) override;
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;

    void DoSBCZ();
    // The export grid (final layout) built from the result grid.
    void BuildExportGrid(platform::TK8GridView& grid);
    std::string ExportTitle() const;

    THPBExportFilter& Condition() { return static_cast<THPBExportFilter&>(GetFilter()); }

    platform::TAction& ActSBCZ;
    platform::TLabel lbDWMCTitle{&K8Panel_Title, "lbDWMCTitle", "单位名称："};
    platform::TLabel lbDWMC{&K8Panel_Title, "lbDWMC"};
    platform::TLabel lbSBZTTitle{&K8Panel_Title, "lbSBZTTitle", "结余状态："};
    platform::TLabel lbSBZTMC{&K8Panel_Title, "lbSBZTMC"};
    platform::TLabel lbNDTitle{&K8Panel_Title, "lbNDTitle", "预算年度："};
    platform::TLabel lbNDMC{&K8Panel_Title, "lbNDMC"};
    platform::TLabel lbJEDWTitle{&K8Panel_Title, "lbJEDWTitle", "金额单位："};
    platform::TLabel LbJEDWMC{&K8Panel_Title, "LbJEDWMC"};

private:
    std::string dwbh_;
};

}  // namespace treasury_client
