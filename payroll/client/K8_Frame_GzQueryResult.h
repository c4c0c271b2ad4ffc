// The result screen of every payroll query: the scheme name above, an
// optional department tree on the left, the result grid, and the actions
// for schemes, conditions, sorting, columns, display, printing and export.
// A subclass names its query (DefineQueryClass) and switches the tree and
// the scheme choice on.
#pragma once

#include <memory>
#include <string>

#include "K8_Frame_GzBase.h"
#include "K8_Util_GzQueryComm.h"
#include "platform/screens/gridview.h"

namespace platform {
class TCWPrinter;
}

namespace payroll_client {

// The frames the result screen opens.
inline constexpr platform::ClassID GzCollectSetFrameID = 0x12420019;
inline constexpr platform::ClassID GzSortSetFrameID = 0x12420025;
inline constexpr platform::ClassID GzColumnSelFrameID = 0x12420026;
inline constexpr platform::ClassID GzQueryFaSelFrameID = 0x12420034;
inline constexpr platform::ClassID GzQrViewSetFrameID = 0x12420035;

class TK8FrmQueryResult : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8FrmQueryResult, 0x12420141);
    TK8FrmQueryResult();
    ~TK8FrmQueryResult() override;
    // The top bar picture of every query result screen (a bitmap resource of the platform).
    static const char* TitlePicture() { return "TopBarBmpRes"; }

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;

    // ---- what subclasses define
    virtual void TvBmInfoChange(platform::TTreeNode* node);
    virtual bool DefineShowBmTree() { return false; }
    virtual bool DefineShowFaSel() { return false; }
    virtual void PreparePrint(platform::TCWPrinter& printer);
    // The query of the screen; the base stops with "请定义查询类".
    virtual std::unique_ptr<TGzQueryBase> DefineQueryClass();
    virtual void LoadQuerySet();
    virtual void LoadData();
    // The scheme's stored name: the name (or the scheme caption) and the category.
    virtual std::string GetFaName(const std::string& name);
    virtual platform::TK8GridView& GetGridView() { return GvResult; }
    virtual void Sort() {}
    virtual void SelCondiSet();
    virtual void RestoreDefaultSet();

    // ---- actions
    bool QueryFaSel();
    void SaveFa();
    void SortSet();
    void ColumnSel();
    void ViewSet();
    void ClearQueryFa();
    void ExportGrid();
    void PrintGrid(bool preview);
    void FreezeAtCurrentCell();
    void ToggleRowHeightFit();
    void ToggleFontFit();
    // "当前工资类别： <name> 第<period>期".
    std::string GetCurrGzlbAndPeriod() const;
    void RefreshCurrGzLb();

    // The condition check and the analyser for formula objects of the screen.
    void CheckFilterSql(TFormulaBase& sender, const std::string& condition, bool& valid);
    void PurseFilterSql(TFormulaBase& sender, const std::string& text, std::string& result);

    TGzQueryBase& Query() const { return *query_; }
    platform::TK8CacheItem* CurrGzLb() const { return currGzLb_; }
    int32_t CurrGzLbID() const;
    const std::string& FaCaption() const { return faCaption_; }

    platform::TK8Panel PnlTop{this, "PnlTop"};
    platform::TLabel LblFaName{&PnlTop, "LblFaName", "方案名称:"};
    platform::TK8Edit EdtFaName{&PnlTop, "EdtFaName"};
    platform::TK8Button BtnSaveFa{&PnlTop, "BtnSaveFa", "保存"};
    platform::TK8Panel PnlLeft{this, "PnlLeft"};
    platform::TK8TreeView TvBmInfo{&PnlLeft, "TvBmInfo"};
    platform::TSplitter Splitter1{this, "Splitter1"};
    platform::TK8GridView GvResult{this, "GvResult"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction Act_Exit{&ActionList1, "Act_Exit", "退出"};
    platform::TAction Act_Sort{&ActionList1, "Act_Sort", "排序"};
    platform::TAction Act_Print{&ActionList1, "Act_Print", "打印"};
    platform::TAction Act_Preview{&ActionList1, "Act_Preview", "预览"};
    platform::TAction Act_Export{&ActionList1, "Act_Export", "导出"};
    platform::TAction Act_Default{&ActionList1, "Act_Default", "恢复默认设置"};
    platform::TAction Act_Set{&ActionList1, "Act_Set", "设置"};
    platform::TAction Act_SaveFa{&ActionList1, "Act_SaveFa", "保存"};
    platform::TAction Act_ColumnSel{&ActionList1, "Act_ColumnSel", "列选"};
    platform::TAction Act_FaSel{&ActionList1, "Act_FaSel", "方案"};
    platform::TAction Act_View{&ActionList1, "Act_View", "显示"};
    platform::TAction Act_Freeze{&ActionList1, "Act_Freeze", "固定"};
    platform::TAction Act_RowHeightFit{&ActionList1, "Act_RowHeightFit", "行高自适应"};
    platform::TAction Act_FontFit{&ActionList1, "Act_FontFit", "字体自适应"};
    platform::TAction Act_ClearFa{&ActionList1, "Act_ClearFa", "清楚查询方案"};
    platform::TAction Act_BatchPrint{&ActionList1, "Act_BatchPrint", "批量打印"};

protected:
    std::unique_ptr<TGzQueryBase> query_;
    platform::TK8CacheItem* currGzLb_ = nullptr;
    TFieldCollection* unionFields_ = nullptr;
    std::unique_ptr<platform::TQELCollection> deptRows_;
    std::string faCaption_;
    bool showBmTree_ = false;
    bool showFaSel_ = false;
    bool rowHeightFit_ = false;
    bool fontFit_ = false;
    std::unique_ptr<platform::TCWPrinter> printer_;
};

}  // namespace payroll_client
