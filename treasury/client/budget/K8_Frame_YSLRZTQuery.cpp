/*
 * Shows units with their state, contacts and edit time in a read-only grid under a centred title.
 * FilterData has to receive the opener's query object before CustomizeFrame runs, as that takes
 * both the title and the records from it. InitFrame lays out the columns beforehand. Without a
 * query the title is empty and the grid shows its header row alone.
 */
#include "K8_Frame_YSLRZTQuery.h"

#include <cmath>

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

TK8YSLRZTFrame::TK8YSLRZTFrame() {
    SetBounds(0, 0, 760, 420);
    plTop.SetAlign(alTop);
    plTop.SetHeight(36);
    plCenter.SetAlign(alClient);
    lbTitle.SetBounds(0, 8, 160, 20);
    plQuery.SetAlign(alTop);
    plQuery.SetHeight(30);
    plQuery.SetVisible(false);
    GvReport.SetAlign(alClient);
    GvReport.ReadOnly = true;
}

void TK8YSLRZTFrame::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TK8YSLRZTFrame::FilterData, 1);
}

// Answers mode 6 only and leaves other events unhandled. Just the address is kept, so the opener's
// object has to live until FinalFrame clears query_.
void TK8YSLRZTFrame::FilterData(TQELFilterEvent& e, TYSLRZTQuery& atom) {
    if (e.Mode != 6) return;
    query_ = &atom;
    e.Handled = true;
}

void TK8YSLRZTFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    InitGvTitle();
}

void TK8YSLRZTFrame::InitGvTitle() {
    // The order fixes the column indexes SetGrid writes to: 3 is the state, 9 the time.
    static const struct {
        const char* Caption;
        int Width;
    } columns[] = {{"序号", 30},     {"单位代码", 80},   {"单位名称", 240}, {"状态", 60},     {"驳回原因", 60},
                   {"单位负责人", 80}, {"单位联系人", 80}, {"财务负责人", 80}, {"单位电话", 60}, {"操作时间", 60}};
    GvReport.SetColCount(10);
    GvReport.SetRowCount(1);
    GvReport.SetFixedRows(1);
    GvReport.SetFixedCols(0);
    GvReport.FrozenCol = 4;
    for (int c = 0; c < 10; ++c) {
        GvReport.Columns(c).Width = columns[c].Width;
        GvReport.SetCells(c, 0, columns[c].Caption);
    }
}

void TK8YSLRZTFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    const std::string title = query_ ? query_->Caption : std::string();
    lbTitle.SetCaption(title);
    SetCaption(title);
    plCenterResize();
    SetGrid();
}

void TK8YSLRZTFrame::SetGrid() {
    const IQELRecordSet rs = query_ ? query_->RecordSet : nullptr;
    const int count = rs ? rs->RecordCount() : 0;
    // One row more than there are records, for the header: three records give four rows, filled
    // from 1 to 3.
    GvReport.SetRowCount(count + 1);
    if (!rs) return;
    rs->First();
    for (int row = 1; !rs->Eof(); rs->Next(), ++row) {
        GvReport.SetCells(1, row, rs->FieldByName("OrgCode").AsString());
        GvReport.SetCells(2, row, rs->FieldByName("OrgName").AsString());
        const std::string state = rs->FieldByName("yszt").AsString();
        // A unit with no state recorded reads as not yet compiled.
        GvReport.SetCells(3, row, state.empty() ? "未编制" : state);
        GvReport.SetCells(4, row, rs->FieldByName("BHYY").AsString());
        GvReport.SetCells(5, row, rs->FieldByName("fzr").AsString());
        GvReport.SetCells(6, row, rs->FieldByName("lxr").AsString());
        GvReport.SetCells(7, row, rs->FieldByName("czr").AsString());
        GvReport.SetCells(8, row, rs->FieldByName("tel").AsString());
        GvReport.SetCells(9, row, rs->FieldByName("EditTime").AsString());
    }
}

// A half pixel rounds up: a panel 761 wide and a label 160 wide give 300.5, so 301.
void TK8YSLRZTFrame::plCenterResize() {
    lbTitle.SetLeft(int(std::lround((plCenter.Width() - lbTitle.Width()) / 2.0)));
}

void TK8YSLRZTFrame::FinalFrame() {
    query_ = nullptr;
    TK8ClientBaseFrame::FinalFrame();
}

K8_REGISTER_FRAMES(TK8YSLRZTFrame);

}  // namespace treasury_client
