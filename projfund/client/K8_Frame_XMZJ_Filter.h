// The grouped selection: the rows of one upstream table in one grid,
// grouped by the request's grouping columns with a sum row after each
// group. The person folds groups, narrows the rows with the query-filter
// dialog and ticks rows; on OK the ticked rows move into the request, whose
// own check decides whether the dialog may close.
//
//     projfund_jobs::TXMZJPactRollFilter request;    // the bill model's
//     GetFrameMgr().ShowModalFrame(owner, TXMZJFilterFrame::K8ClassID, &request);
//     // 1: the request holds the ticked rows; 2: it holds none
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Util_XMZJ_Filter.h"
#include "platform/core/variant.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TQELDBTableLabel;
class TQELCacheItemVisitor;
class TQELRecordSet;
class TQELFieldsInfoCache;
}

namespace projfund_client {

// A column summed in the group rows: added up, or the group's last value.
struct TXMZJGatherDefine {
    int16_t ColumnID = 0;
    std::string ColumnName;
    uint8_t AddUp = 0;
    platform::Variant Value = platform::Variant(int32_t(0));
};

class TXMZJFilterFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TXMZJFilterFrame, 0x12590036);
    TXMZJFilterFrame();
    ~TXMZJFilterFrame() override;

    static constexpr int FirstDataCol = 2;  // column 0 the row, 1 the tick
    static constexpr int FirstDataRow = 1;  // row 0 the titles

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FilterXMZJ(platform::TQELFilterEvent& e, projfund_jobs::TXMZJFilter& filter);

    // Fetches the request's rows and shows them grouped. A failed fetch
    // raises and leaves the grid as it was.
    void FillFrameDatas();
    void FillGridTitle(const platform::TQELDBTableLabel& label);
    // The grouping column names that exist in the table, joined by ",".
    std::string BuildOrderSQL(const platform::TQELDBTableLabel& label) const;
    void BuildGatherDefines(const platform::TQELDBTableLabel& label);
    void CollaspeAll(bool fold);
    void CollaspeCols(bool fold);
    // Opens or closes the group of the grid row (a double-click).
    void CollaspeRow(int gridRow);
    void SelectAll(bool tick);
    // The tick of a sum row given to every data row of its group.
    void SelectRows(int gridRow, bool tick);
    // Narrows the rows with the query-filter dialog for one filling.
    void FilterDatas();

    bool IsSumRow(int gridRow) const;
    bool IsTicked(int gridRow) const;
    // The fetched row shown in a grid row (nullptr for titles and sum rows).
    platform::TK8CacheItem* RowObject(int gridRow) const;
    const std::vector<TXMZJGatherDefine>& GatherDefines() const { return gathers_; }

    platform::TK8GridView Grid{this, "sgDatas"};
    platform::TButton OKButton{this, "btOK", "确定(&O)"};
    platform::TButton CancelButton{this, "btCancel", "取消(&C)"};
    platform::TButton SelAllButton{this, "btSelAll", "全选(&A)"};
    platform::TButton ClearAllButton{this, "btClearAll", "全清(&L)"};
    platform::TButton FilterButton{this, "btFilter", "过滤(&F)"};
    platform::TButton FoldAllButton{this, "btFoldAll", "折叠全部(&S)"};
    platform::TButton UnfoldAllButton{this, "btUnfoldAll", "展开全部(&P)"};

private:
    void FillGridRow(const platform::TQELDBTableLabel& label, platform::TK8CacheItem& row, int gridRow);
    // Takes the row's values into the sums; when the group ends there, the
    // sum row goes at gridRow and the answer is the next free row.
    int AppendSumRow(const platform::TQELDBTableLabel& label, const platform::TQELRecordSet& rs,
                     const platform::TQELFieldsInfoCache& cache, int gridRow, platform::TK8CacheItem& row,
                     platform::TK8CacheItem& next);
    // The request's rows back into the dialog's collection (released, not freed).
    void TakeBackRows();
    void AfterFillGridDatas();
    void Accept();
    std::vector<const platform::TQELDBColumnLabel*> ShownColumns(const platform::TQELDBTableLabel& label) const;
    const platform::TQELDBColumnLabel* ColumnLabelOf(int gridCol) const;

    projfund_jobs::TXMZJFilter* request_ = nullptr;
    std::unique_ptr<platform::TQELCollection> rows_;
    std::vector<TXMZJGatherDefine> gathers_;
    std::vector<int16_t> groupCols_;
};

}  // namespace projfund_client
