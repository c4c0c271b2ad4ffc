// The application and approval table of the year-end balances
// (0x1322003B): one unit at a time, chosen in the docked organisation tree;
// once the top unit has reported, a batch export writes one workbook per
// unit of the initiating level (and the detail units above it and the top
// unit), and a batch print prints unit after unit.
#pragma once

#include <string>
#include <vector>

#include "K8_Util_JZZFFilterNZJY.h"
#include "platform/analysis/fixqalys.h"
#include "platform/sheet/sheet.h"

namespace treasury_client {

class TK8QryOrgInfoFrame;

// A grid as the workbook sheet of an export: grid (c, r) at sheet
// (c - 1, r - 1) without the fixed row 0 and column 0, numbers (typed
// values) as numbers, merges and column widths with it.
platform::TSheetData ExportSheetOfGrid(const platform::TK8GridView& grid, const std::string& name);

// The heading style of a result grid (column 1, row 2) given to rows 0-4
// and to the last column of an export grid.
void StyleExportHead(const platform::TK8GridView& result, platform::TK8GridView& grid);

// "单位:元": the exported amounts are the stored yuan, unscaled.
inline constexpr const char* kExportAmountUnitNote = "单位:元";

class TFrmSQBExport : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TFrmSQBExport, 0x1322003B);
    TFrmSQBExport();

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void CustomizeFrame() override;
    void BeforeProcessRqst(platform::IQELRequest& request) override;
    void AfterProcessRqst(platform::IQELRequest& request) override;
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;

    bool CheckCanSBCZ();
    void DoSBCZ();
    void DoBatchPrint2();

    // The statement of one unit's rows for the export, in order.
    std::string UnitDataSQL(const std::string& stdCode) const;
    // The sheet grid of one unit (final layout; see the export) built from
    // its records; the unit's code text of row 3 and name.
    void BuildUnitGrid(platform::TK8GridView& grid, const platform::TQELRecordSet& rows, const std::string& orgCode,
                       const std::string& unitName);

    TSQBExportFilter& Condition() { return static_cast<TSQBExportFilter&>(GetFilter()); }
    TK8QryOrgInfoFrame* OrgTree() const { return tree_; }

    platform::TAction& ActSBCZ;
    platform::TAction& ActBatchPrint;
    platform::TLabel lbDWMCTitle{&K8Panel_Title, "lbDWMCTitle", "单位名称："};
    platform::TLabel lbDWMC{&K8Panel_Title, "lbDWMC"};
    platform::TLabel lbSBZTTitle{&K8Panel_Title, "lbSBZTTitle", "结余状态："};
    platform::TLabel lbSBZTMC{&K8Panel_Title, "lbSBZTMC"};
    platform::TLabel lbNDTitle{&K8Panel_Title, "lbNDTitle", "预算年度："};
    platform::TLabel lbNDMC{&K8Panel_Title, "lbNDMC"};
    platform::TLabel lbJEDWTitle{&K8Panel_Title, "lbJEDWTitle", "金额单位："};
    platform::TLabel LbJEDWMC{&K8Panel_Title, "LbJEDWMC"};

private:
    TK8QryOrgInfoFrame* tree_ = nullptr;
    std::string dwbh_;
};

// The steps the approval-table screens share: the unit of the condition
// (or the login unit) looked up, the condition's unit code and year, the
// labels; answers the unit's GUID text.
std::string PrepareApprovalCondition(platform::TK8UIContext& context, platform::TAbsFixFilterBase& condition,
                                     std::string& dwbh, int32_t& year, platform::TLabel& name,
                                     platform::TLabel& yearLabel, platform::TLabel& state);
// The top unit has reported the year (state "03").
bool TopUnitReported(platform::TK8UIContext& context, int32_t year);

}  // namespace treasury_client
