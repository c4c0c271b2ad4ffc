// The header/item selection: the utility that fetches a list of a request
// from the module service and shows it in a grid (tick column, data
// columns, sum row), and the dialog with the header, item and extra lists
// on three pages. On OK the lists keep only the ticked rows; on cancel
// they are empty and the request says so.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "K8_Util_XMZJ_Filter_EX.h"
#include "platform/analysis/gridtools.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8UIContext;
class TK8CacheItem;
class TQELDBColumnLabel;
class TQELDBTableLabel;
}

namespace projfund_client {

enum TK8SelectType { stSelAll, stClearAll, stInverse };

class TK8FilterUtil {
public:
    explicit TK8FilterUtil(platform::TK8UIContext* context) : context_(context) {}

    static constexpr int FirstDataCol = 2;  // column 0 the row header, 1 the tick column
    static constexpr int FirstDataRow = 1;  // row 0 the titles

    // Fills the list from the service: linked to the parent's current row
    // when a parent is given; sent again only when the link changed. A
    // failed fetch is shown and the list keeps its rows.
    void FetchDatas(projfund_jobs::TK8XMZJFilterItem* parent, projfund_jobs::TK8XMZJFilterItem& list,
                    platform::ClassID rowClass);
    void FetchDataFromRS(const platform::TQELRecordSet& rs, const platform::TQELDBTableLabel& label,
                         projfund_jobs::TK8XMZJFilterItem& list);
    void FillGrid(platform::TK8GridView& grid, projfund_jobs::TK8XMZJFilterItem& list);
    void FillGridTitlesAndColProps(platform::TK8GridView& grid, const platform::TQELDBTableLabel& label);
    void FillGridSumRow(platform::TK8GridView& grid);
    void ClearGridDatas(platform::TK8GridView& grid);
    void AddSumValue(int col, double value);
    const std::vector<std::pair<int, double>>& Sums() const { return sums_; }

    // The selection rules of the list (single, required); the message is
    // shown only with showMessages.
    bool CheckCanReturn(platform::TK8GridView& grid, projfund_jobs::TK8XMZJFilterItem& list, bool showMessages);
    // The list keeps the rows ticked in the grid.
    void ReturnSelectedDatas(platform::TK8GridView& grid, projfund_jobs::TK8XMZJFilterItem& list);
    void SelectGridRows(platform::TK8GridView& grid, projfund_jobs::TK8XMZJFilterItem& list, TK8SelectType kind);
    // The single rule at a moved-to cell: the row ticked (unless the tick
    // column itself was hit), every other row unticked.
    void SingleSelected(platform::TK8GridView& grid, projfund_jobs::TK8XMZJFilterItem& list, int row, int col);
    // The hits of the text in the column (case-sensitive); the first hit's row or -1.
    int LocateGridRow(platform::TK8GridView& grid, projfund_jobs::TK8XMZJFilterItem& list, const std::string& text,
                      int page, int col);
    struct THit {
        int Col, Row, Page;
    };
    const std::vector<THit>& Hits() const { return hits_; }

    static bool IsTicked(const platform::TK8GridView& grid, int row);
    // Quantities and amounts (shown with "%.2n", right-aligned).
    static bool IsAmountColumn(const platform::TQELDBColumnLabel& column);
    // The cell text of a row's column: amounts "%.2n", booleans "√", the rest as text.
    static std::string CellText(platform::TK8CacheItem& row, const platform::TQELDBColumnLabel& column);
    static void SetTicked(platform::TK8GridView& grid, int row, bool ticked);

private:
    [[maybe_unused]] platform::TK8UIContext* context_;
    std::vector<std::pair<int, double>> sums_;
    std::vector<THit> hits_;
};

class TFilterFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFilterFrame, 0x12590063);
    TFilterFrame();
    ~TFilterFrame() override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void ObjFilter(platform::TQELFilterEvent& e, projfund_jobs::TK8XMZJFilter& filter);

    platform::TPageControl Pages{this, "pcLists"};
    platform::TTabSheet& HeadPage = Pages.AddPage("主信息", "tsHead");
    platform::TTabSheet& ItemPage = Pages.AddPage("明细信息", "tsItem");
    platform::TTabSheet& ExtraPage = Pages.AddPage("辅助信息", "tsExtra");
    platform::TK8GridView HeadGrid{&HeadPage, "sgHead"};
    platform::TK8GridView ItemGrid{&ItemPage, "sgItem"};
    platform::TK8GridView ExtraGrid{&ExtraPage, "sgExtra"};
    platform::TLabel FindLabel{this, "lbFind", "查找"};
    platform::TComboBox FindColumn{this, "cbFindColumn"};
    platform::TLabel ContainsLabel{this, "lbContains", "包含"};
    platform::TEdit FindText{this, "edFindText"};
    platform::TButton FindNextButton{this, "btFindNext", "下一条"};
    platform::TButton SelAllButton{this, "btSelAll", "全选(&A)"};
    platform::TButton ClearAllButton{this, "btClearAll", "全清(&L)"};
    platform::TButton InverseButton{this, "btInverse", "反选(&I)"};
    platform::TButton OKButton{this, "btOK", "确定(&O)"};
    platform::TButton CancelButton{this, "btCancel", "取消(&C)"};

    TK8FilterUtil* Util() const { return util_.get(); }

private:
    void FetchAndFill(platform::TK8GridView& grid, projfund_jobs::TK8XMZJFilterItem& list,
                      projfund_jobs::TK8XMZJFilterItem* parent);
    void FillLinkedGrids();
    void PageChanged();
    void CellSelected(platform::TK8GridView& grid, int col, int row);
    bool ChecksPass(bool showMessages);
    void AcceptSelection();
    void Search();
    // The active page's grid and list (nullptr when the page has none).
    std::pair<platform::TK8GridView*, projfund_jobs::TK8XMZJFilterItem*> ActiveList();
    projfund_jobs::TK8XMZJFilter* request_ = nullptr;
    std::unique_ptr<TK8FilterUtil> util_;
};

}  // namespace projfund_client
