/*
 * Shows the record set that a filter message delivers as a plain text grid with a count above it.
 * DoDealFilter keeps the rows and CustomizeFrame reads them for caption and grid, so the message
 * has to arrive before the frame is customized; otherwise the count is 0 and the grid is not
 * filled.
 */
#include "K8_Frame_Asset_Warn.h"

#include <string>

namespace assets_client {

K8_REGISTER_FRAMES(TK8_Frame_AssetWarn);

TK8_Frame_AssetWarn::TK8_Frame_AssetWarn() {
    SureK8Button.ModalResult = 1;
}

void TK8_Frame_AssetWarn::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Frame_AssetWarn::DoDealFilter);
}

void TK8_Frame_AssetWarn::DoDealFilter(platform::TQELFilterEvent& e, assets_jobs::TAssetSuperScaleWarn& msg) {
    if (e.Mode == 6) rows_ = msg.WarnRows;
}

void TK8_Frame_AssetWarn::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("资产使用超标信息提示");
}

void TK8_Frame_AssetWarn::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    WarnLabel.SetCaption("资产超标信息有 " + std::to_string(rows_ ? rows_->RecordCount() : 0) + " 条！");
    FillGridView();
}

void TK8_Frame_AssetWarn::FillGridView() {
    if (!rows_ || rows_->RecordCount() < -1) return;
    const int fields = rows_->FieldCount();
    // Row 0 holds the headings and nothing is written to column 0: 3 records of 4 fields need 5
    // columns and 4 rows.
    Grid.SetColCount(fields + 1);
    Grid.SetRowCount(rows_->RecordCount() + 1);
    if (fields >= 2) Grid.Columns(2).Width = 200;
    for (int c = 0; c < fields; ++c) Grid.SetCells(c + 1, 0, rows_->Fields(c).FieldName());
    int line = 1;
    for (rows_->First(); !rows_->Eof(); rows_->Next(), ++line)
        for (int c = 0; c < fields; ++c) Grid.SetCells(c + 1, line, rows_->Fields(c).AsString());
}

}  // namespace assets_client
