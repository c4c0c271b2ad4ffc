// The report-table views: one departmental-budget table for one unit in a
// tab of a report-table console. Four classes share one design (the base
// below); they differ in the tables and columns they know, the condition
// object, the money-unit label and whether total rows are built.
//
//   TFrame_YS_SBBQry       0x13220051  budget report tables
//   TFrm_YS_PFBQry         0x1322008b  budget approval tables
//   TFrame_YS_NZJYSBQry    0x13220074  balance report table
//   TFrame_YS_YSJYPFBQry   0x13220080  balance approval table
//
// A view answers the console's operation atom only for its own table mark
// and unit row, and the grid atom for its own mark.
#pragma once

#include <string>

#include "K8_Util_YSSBB_Filter.h"
#include "K8_YS_SBBColumns.h"
#include "platform/analysis/fixqalys.h"
#include "platform/sheet/sheet.h"

namespace treasury_client {

// Row shaping of a filled report grid (head rows 1..headRows, data rows
// after). Runs in time proportional to the grid's cells.
struct TSBBHJOptions {
    bool TotalRows = true;     // budget report and approval views
    bool Approval = false;     // approval view: marks 6 and 16 lose their last row instead
    int Mark = 0;
    int LabelCol = -1;         // grid column of the total row's label; -1 none
    std::string Label;         // "合    计" / "     合    计"
    bool HasResult = true;     // the query answered rows
};
void BuildSBBHJRow(platform::TK8GridView& grid, int headRows, const TSBBHJOptions& options);

// The summary rows of the income and expense summary table (mark 0).
struct TSZYSZBSums {
    double SYMB = 0;  // 用事业基金弥补收支差额
    double SNXJ = 0;  // 上年结转
};
void AppendSZYSZBRows(platform::TK8GridView& grid, const TSZYSZBSums& sums);
// The two sums of the budget entry table for a unit, batch and year; with
// the detail flag those of the entries summarized into the unit's entry.
TSZYSZBSums ReadSZYSZBSums(platform::TK8UIContext& context, int orgID, int batchID, int year, bool detail);
// The SQL of one of them (exact text; %s the field, then unit, batch, year).
std::string SZYSZBSumSql(const std::string& field, int orgID, int batchID, int year, bool detail);

// The workbook layout of a view's export: head rows, then the table's
// shown columns and rows.
platform::TSheetData BuildSBBExportSheet(const platform::TK8GridView& grid, const std::string& tabTitle,
                                         const std::string& fullName, const std::string& orgText,
                                         const std::string& moneyUnit);

// The state of a view, common to both filter units.
struct TSBBViewState {
    int Mark = 0;
    std::string TabTitle, FullName, OrgText;
    int32_t OrgID = 0;
    int32_t YSPCID = 0;
    std::string YSPCName;
    int32_t Year = 0;
    bool IsDetail = false;
};

class TYSSBBViewBase : public platform::TK8AbsFixQAlysBaseFrame {
public:
    TYSSBBViewBase();

    virtual TSBBViewKind ViewKind() const = 0;
    virtual TSBBViewState State() = 0;
    std::string MoneyUnitLabel() { return SBBMoneyUnitLabel(ViewKind() == TSBBViewKind::Balance, State().Mark); }
    int LabelCol() const { return labelCol_; }

    platform::ClassID DefineCondiFrameClassID() override { return 0; }
    bool DefineNeedOrgFrame() override { return false; }
    std::unique_ptr<platform::TK8QAlysPrinter> DefinePrinterClass() override;
    std::string DefineXLSSheetName() override { return State().FullName; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void CustomizeFrame() override;
    void AfterFill() override;
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;

    void BuildHJRow();
    // The workbook export with the save dialog and the overwrite question.
    void ExportExcel();
    // Operation of the console: 0 preview, 1 print, 2 export (3 re-query is the unit's).
    void RunOperation(int op);

    platform::TLabel lab_TBOrgTitle{&K8Panel_Title, "lab_TBOrgTitle", "单位名称:"};
    platform::TLabel lab_TBOrg{&K8Panel_Title, "lab_TBOrg"};
    platform::TLabel lab_JLDWTitle{&K8Panel_Title, "lab_JLDWTitle", "单位:"};
    platform::TLabel lab_JLDW{&K8Panel_Title, "lab_JLDW"};
    platform::TLabel lab_JEDW{&K8Panel_Title, "lab_JEDW", "金额单位:万元"};
    platform::TAction& act_TestDebug;

protected:
    // The label of the appended total row.
    virtual std::string TotalLabel() const { return "合    计"; }

private:
    int labelCol_ = -1;
};

// ---- the four views

class TFrame_YS_SBBQry : public TYSSBBViewBase {
public:
    K8_CLASS(TFrame_YS_SBBQry, 0x13220051);
    TSBBViewKind ViewKind() const override { return TSBBViewKind::Report; }
    TSBBViewState State() override;
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    K8_Util_YSSBB_Filter::TYS_SBBQueryAtom& Condition();

private:
    void FilterYSSBBOpNotify(platform::TQELFilterEvent& e, K8_Util_YSSBB_Filter::TYS_SBBOpAtom& atom);
    void FilterYSSBBGrid(platform::TQELFilterEvent& e, K8_Util_YSSBB_Filter::TYS_SBBGridAtom& atom);
};

class TFrm_YS_PFBQry : public TYSSBBViewBase {
public:
    K8_CLASS(TFrm_YS_PFBQry, 0x1322008b);
    TSBBViewKind ViewKind() const override { return TSBBViewKind::Approval; }
    TSBBViewState State() override;
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    K8_Util_YSSBB_Filter::TBMYS_YSPFQryAtom& Condition();

protected:
    std::string TotalLabel() const override { return "     合    计"; }

private:
    void FilterYSSBBOpNotify(platform::TQELFilterEvent& e, K8_Util_YSSBB_Filter::TYS_SBBOpAtom& atom);
    void FilterYSSBBGrid(platform::TQELFilterEvent& e, K8_Util_YSSBB_Filter::TYS_SBBGridAtom& atom);
};

class TFrame_YS_NZJYSBQry : public TYSSBBViewBase {
public:
    K8_CLASS(TFrame_YS_NZJYSBQry, 0x13220074);
    TSBBViewKind ViewKind() const override { return TSBBViewKind::Balance; }
    TSBBViewState State() override;
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    K8_Util_YSJYSB_Filter::TYS_SBBQueryAtom& Condition();

private:
    void FilterYSSBBOpNotify(platform::TQELFilterEvent& e, K8_Util_YSJYSB_Filter::TYS_SBBOpAtom& atom);
    void FilterYSSBBGrid(platform::TQELFilterEvent& e, K8_Util_YSJYSB_Filter::TYS_SBBGridAtom& atom);
};

class TFrame_YS_YSJYPFBQry : public TYSSBBViewBase {
public:
    K8_CLASS(TFrame_YS_YSJYPFBQry, 0x13220080);
    TSBBViewKind ViewKind() const override { return TSBBViewKind::Balance; }
    TSBBViewState State() override;
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    K8_Util_YSJYSB_Filter::TBMYS_YSPFQryAtom& Condition();

private:
    void FilterYSSBBOpNotify(platform::TQELFilterEvent& e, K8_Util_YSJYSB_Filter::TYS_SBBOpAtom& atom);
    void FilterYSSBBGrid(platform::TQELFilterEvent& e, K8_Util_YSJYSB_Filter::TYS_SBBGridAtom& atom);
};

}  // namespace treasury_client
