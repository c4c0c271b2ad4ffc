// The select-rows dialog (0x13220060): lists rows of one catalogue table and
// lets the user tick one row or several, as a TSelectRowBaseFilter asks; the
// row ids of the ticked rows go back into the filter (SelectedRows).
//
// Grid layout: row 0 (hidden, the heading row) keeps in each column's object
// slot the column label it shows, column 0 (hidden) each data row's cache
// item; column 1 is the tick column "选择"; the table's columns follow.
// Data rows start at row 1.
//
// The helpers below the dialog are shared with the sort dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Util_SelectRowBase_Filter.h"
#include "platform/core/collection.h"
#include "platform/screens/frames.h"

namespace platform {
class TQELDBTableLabel;
class TQELDBColumnLabel;
class TK8CacheItem;
}  // namespace platform

namespace treasury_client {

inline constexpr const char* kDefaultSelectHint = "请选择：";

// The rows' condition: "RwID in (1,2)" for row ids, the callback's answer
// for the alias "A" otherwise; " 1 = 0 " when that is empty (nothing listed).
std::string SelectRowCondition(treasury_jobs::TFilterType type, const std::vector<int32_t>& rwIDs,
                               const std::string& callbackCondition);
// The table's column whose caption is caption (case-insensitive); nullptr when none.
const platform::TQELDBColumnLabel* ColumnLabelByCaption(const platform::TQELDBTableLabel& label,
                                                        const std::string& caption);
// The text a cell shows for a row's field: "是"/"否" for a Boolean column
// (when booleanWords), the value's text otherwise.
std::string RowFieldText(platform::TK8CacheItem& row, const platform::TQELDBColumnLabel& column,
                         bool booleanWords);
// The cell style of the dialogs' data cells (green text on white).
void ApplyDialogCellStyle(platform::TK8GridView& grid);
// The cache item a grid row keeps in column 0; nullptr when none.
platform::TK8CacheItem* RowItemOf(const platform::TK8GridView& grid, int row);

// The top and bottom panels both dialogs share: hint label with its two
// underlines, centred.
void LayoutHintPanel(platform::TK8Panel& panel, platform::TLabel& caption, platform::TBevel& line1,
                     platform::TBevel& line2);

class TK8SelectRowBaseFrm : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8SelectRowBaseFrm, 0x13220060);
    TK8SelectRowBaseFrm();

    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    void SetHint(const std::string& hint) { LblCaption.SetCaption(hint); }
    std::string GetHint() const { return LblCaption.Caption(); }

    void BtnOKClick() { DoSubmit(); }
    void BtnCancelClick();
    void GridViewCellClick(int col, int row);
    void GridViewDblClick();
    void TopPanelResize() { LayoutHintPanel(TopPanel, LblCaption, Shape_Line1, Shape_Line2); }
    void BottomPanelResize();

    void InitGridView();
    void DoSelectRow(int row, bool toggle);
    void DoSubmit();
    // Unticks every data row.
    void EnableAll();
    bool IsTicked(int row) const;

    treasury_jobs::TSelectRowBaseFilter* Filter() const { return filter_; }
    platform::TK8GridView& Grid() { return GridView; }

    platform::TK8Panel TopPanel{this, "TopPanel"};
    platform::TLabel LblCaption{&TopPanel, "LblCaption", kDefaultSelectHint};
    platform::TBevel Shape_Line1{&TopPanel, "Shape_Line1"};
    platform::TBevel Shape_Line2{&TopPanel, "Shape_Line2"};
    platform::TK8Panel BottomPanel{this, "BottomPanel"};
    platform::TK8Button BtnOK{&BottomPanel, "BtnOK", "确定"};
    platform::TK8Button BtnCancel{&BottomPanel, "BtnCancel", "取消"};
    platform::TK8GridView GridView{this, "GridView"};

private:
    void SetTick(int row, bool ticked);
    void ClearHighlights();
    static std::string HighlightName(int row);
    void BuildColumns(const platform::TQELDBTableLabel& label);
    void LoadRows(const platform::TQELDBTableLabel& label);

    treasury_jobs::TSelectRowBaseFilter* filter_ = nullptr;
    std::unique_ptr<platform::TQELCollection> rows_;
};

}  // namespace treasury_client
