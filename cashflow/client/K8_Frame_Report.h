// The cash-flow statement view (现金流量表): the statement of a selection
// by period, by date or of saved periods; editing and recalculation, saving
// one period, print, export, the check report, and the source analysis of a
// cell down to its vouchers or fetch rules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Base_XJLL.h"
#include "K8_Util_Report.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"

namespace cashflow_client {

// Holds one statement on screen together with the means to explain its figures. The frame owns the
// selection, the builder made for it and three voucher caches behind separate pointers, and the
// grid reports typed values back through the event interface. That interface is a private base, so
// only the frame's own code can pass the frame on as a grid listener. The analysis methods take an
// item and a data column, and a column is turned into a range against which vouchers are tested.
class TK8_Report_Frame : public platform::TK8ClientBaseFrame, private platform::IGridDataEvent {
public:
    K8_CLASS(TK8_Report_Frame, 0x11e20017);
    int GetHelpContext() const { return 7050000; }
    TK8_Report_Frame();
    ~TK8_Report_Frame() override;

    uint32_t GetDefaultSvcID() const override { return platform::cashflow_jobs::XJLLServiceID; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    // Members are constructed in declaration order, so the list has to stand above the actions
    // that are given its address. Moving it below them would hand them an object that does not
    // exist yet.
    platform::TActionList ActionList{this, "ActionList"};
    platform::TAction ActionMonthReport{&ActionList, "ActionMonthReport", "月表"};
    platform::TAction ActionDateReport{&ActionList, "ActionDateReport", "日表"};
    platform::TAction ActionQueryReport{&ActionList, "ActionQueryReport", "查询表"};
    platform::TAction ActionSave{&ActionList, "ActionSave", "保存"};
    platform::TAction ActionCalc{&ActionList, "ActionCalc", "计算"};
    platform::TAction ActionSource{&ActionList, "ActionSource", "来源分析"};
    platform::TAction ActionReport{&ActionList, "ActionReport", "报告"};
    platform::TAction ActionPrint{&ActionList, "ActionPrint", "打印"};
    platform::TAction ExportToExcel{&ActionList, "ExportToExcel", "导出"};
    platform::TAction ActionExit{&ActionList, "ActionExit", "退出"};

    // The controls follow the same order rule: a panel, page control or sheet comes before the
    // controls that name it as parent, for example AnalPageControl before SrcItemSheet before
    // K8SrcItemGridView.
    platform::TPanel TitlePanel{this, "TitlePanel"};
    platform::TLabel K8ReportTitle{&TitlePanel, "K8ReportTitle", "现金流量表"};
    platform::TLabel K8TimeInfoLabel{&TitlePanel, "K8TimeInfoLabel"};
    platform::TK8GridView K8ReportGridView{this, "K8ReportGridView"};
    platform::TSplitter AnalSplitter{this, "AnalSplitter"};
    platform::TPanel K8AnalSrcDataPnl{this, "K8AnalSrcDataPnl"};
    platform::TPageControl AnalPageControl{&K8AnalSrcDataPnl, "AnalPageControl"};
    platform::TTabSheet SrcItemSheet{&AnalPageControl, "SrcItemSheet", "项目数据来源分录"};
    platform::TK8GridView K8SrcItemGridView{&SrcItemSheet, "K8SrcItemGridView"};
    platform::TTabSheet SumSheet{&AnalPageControl, "SumSheet", "汇总"};
    platform::TLabel SumLevelLabel{&SumSheet, "lbSumLevel", "汇总级次："};
    platform::TComboBox K8SumLevelCmbBox{&SumSheet, "K8SumLevelCmbBox"};
    platform::TK8GridView K8SumGridView{&SumSheet, "K8SumGridView"};
    platform::TTabSheet FmlSheet{&AnalPageControl, "FmlSheet", "取数公式列表"};
    platform::TK8GridView K8FmlListGridView{&FmlSheet, "K8FmlListGridView"};
    platform::TTabSheet MemoSheet{&AnalPageControl, "MemoSheet", "取数过程描述"};
    platform::TMemo K8Memo{&MemoSheet, "K8Memo"};
    platform::TSaveDialog SaveDialog;

    // Dereferences builder_ without a test, so call it only while the frame holds a builder. The
    // reference dies with that builder and must not be kept across its replacement.
    TReportBuilder& Builder() { return *builder_; }
    // The same precondition holds here: selection_ must be set, and the reference lasts only as
    // long as the object it points to.
    const TReportSelectRec& Selection() const { return *selection_; }
    bool IsAutoReport() const { return autoReport_; }
    bool IsModified() const { return modified_; }

private:
    void ReportParamFilter(platform::TQELFilterEvent& e, TK8ReportFilterAtom& atom);
    void SetupGrids();
    void BuildDataInGrid();
    void FillDataInGrid();
    void SetDataToRight();
    void ShowReportInfo();
    void NewSelection(int tabMode);
    void SaveStatement();
    void Recalculate();
    std::string CalcWaitsFor() const;
    void SwitchSource();
    void AfterSelectCell(int col, int row);
    void PrintStatement();
    void ExportStatement();
    void DropAnalysisCaches();

    // The source analysis of one data column of an item row.
    struct TColumnRange {
        // Periods and dates are carried side by side, and both pairs start at zero, so a
        // default-made range holds defined values.
        int FromPeriod = 0, ToPeriod = 0;
        platform::TDateTime FromDate = 0, ToDate = 0;
    };
    // Gives the range that InRange takes as its first argument. Both are const, so testing
    // vouchers leaves the frame's own members alone.
    TColumnRange RangeOfColumn(int column) const;
    bool InRange(const TColumnRange& range, const TBaseCashPZ& voucher) const;
    void ForceMainPartDataForAnal();
    void ForceMinorPartDataForAnal();
    // The entries of the item in the column's vouchers.
    std::vector<TMainTabPZItem*> SourceItems(int itemID, int column);
    void AnalSrcPZItem(int itemID, int column);
    // Takes no item or column, unlike AnalSrcPZItem, so it depends on what the frame already holds
    // when it is called.
    void AnalSrcPZItemSum();
    void AnalFmlList(const TReportData& row, int column);

    // IGridDataEvent: typed values must be numbers.
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;

    std::unique_ptr<TReportSelectRec> selection_;
    // Declared after selection_, so it is destroyed before it; swapping the two lines would
    // reverse that order.
    std::unique_ptr<TReportBuilder> builder_;
    bool autoReport_ = false;
    bool modified_ = false;
    bool filling_ = false;
    // This cache and the two below are empty pointers until something fills them, so code that
    // reads one must be sure it was created first.
    std::unique_ptr<TMainTabPZs> mainCache_;
    std::unique_ptr<TMinorItem2KMsAll> minorCache_;
    std::unique_ptr<TSpecialPZs> specialCache_;
    std::vector<int> levelLengths_;
    int analItem_ = 0;
    int analColumn_ = 0;
};

}  // namespace cashflow_client
