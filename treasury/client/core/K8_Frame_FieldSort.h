// The sort dialog (0x13220065): the rows of one catalogue table, put into a
// new order by dragging them or with the move buttons; OK answers every
// listed row id in the new order (TFieldSortBaseFilter.SelectedRows), Cancel
// an empty answer (after asking "是否保存？" when rows were moved). The dialog
// writes nothing itself.
//
// Grid layout: row 0 (hidden) keeps the column labels, column 0 (hidden)
// each row's cache item; the table's columns start at column 1; the rows
// that move are rows 1 .. RowCount() - 1.
#pragma once

#include <memory>
#include <string>

#include "K8_Frame_SplitableBillView.h"
#include "K8_Util_DragGridView.h"
#include "K8_Util_FieldSort_Filter.h"
#include "platform/screens/frames.h"

namespace treasury_client {

class TK8FieldSortBaseFrm : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FieldSortBaseFrm, 0x13220065);
    TK8FieldSortBaseFrm();

    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    void SetHint(const std::string& hint) { LblCaption.SetCaption(hint); }
    std::string GetHint() const { return LblCaption.Caption(); }

    void BtnUpClick() { MoveRows(mtUp); }
    void BtnDownClick() { MoveRows(mtDown); }
    void BtnTopClick() { MoveRows(mtTop); }
    void BtnBottomClick() { MoveRows(mtBottom); }
    void BtnOKClick() { DoSubmit(); }
    void BtnCancelClick();
    void TopPanelResize() { LayoutHintPanel(TopPanel, LblCaption, Shape_Line1, Shape_Line2); }
    void BottomPanelResize();

    void InitGridView();
    void DoSubmit();

    TFieldSortBaseFilter* Filter() const { return filter_; }
    // The grid (created in InitFrame).
    TDragGridView& Grid() { return *grid_; }

    platform::TK8Panel TopPanel{this, "TopPanel"};
    platform::TLabel LblCaption{&TopPanel, "LblCaption", kDefaultSelectHint};
    platform::TBevel Shape_Line1{&TopPanel, "Shape_Line1"};
    platform::TBevel Shape_Line2{&TopPanel, "Shape_Line2"};
    platform::TK8Panel BottomPanel{this, "BottomPanel"};
    platform::TLabel Label1{&BottomPanel, "Label1", "使用说明："};
    platform::TLabel Label2{&BottomPanel, "Label2",
                            "先选择项目，然后使用鼠标拖动或使用向上向下键进行项目排序，确定以后生成新的排序号！"};
    platform::TK8Button BtnOK{&BottomPanel, "BtnOK", "确定"};
    platform::TK8Button BtnCancel{&BottomPanel, "BtnCancel", "取消"};
    platform::TK8Button BtnUp{&BottomPanel, "BtnUp", "向上移动(↑)"};
    platform::TK8Button BtnDown{&BottomPanel, "BtnDown", "向下移动(↓)"};
    platform::TK8Button BtnTop{&BottomPanel, "BtnTop", "移动至顶"};
    platform::TK8Button BtnBottom{&BottomPanel, "BtnBottom", "移动至底"};

private:
    void MoveRows(TMoveType type);

    TFieldSortBaseFilter* filter_ = nullptr;
    std::unique_ptr<platform::TQELCollection> rows_;
    TDragGridView* grid_ = nullptr;  // owned by the frame as a component
};

}  // namespace treasury_client
