/*
 * Lists the rows of a count bill whose book and counted quantities differ, one grid for surpluses
 * and one for losses. The bill's head item arrives by message through FilterCheck, and
 * CustomizeFrame then sizes and titles both grids before filling them from the head's rows. The
 * head must therefore arrive before CustomizeFrame runs; without it the grids show only their
 * titles.
 */
#include "K8_Frame_ASSET_CheckInfo.h"

#include <cmath>

#include "K8_ASSET_Editions.h"
#include "platform/core/format.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8_Frame_CheckInfo);

namespace {

// Head table of the count bill.
constexpr uint32_t kCheckHead = 0x11416;

// A missing field and a null one both give 0, so such a row still takes part in the comparison.
double Num(platform::TQELCacheItem& row, const char* name) {
    auto f = row.FindField(name);
    return f.Item() && !f.IsNull() ? f.AsFloat() : 0.0;
}
std::string Text(platform::TQELCacheItem& row, const char* name) {
    auto f = row.FindField(name);
    return f.Item() && !f.IsNull() ? f.AsString() : std::string();
}
// The counted quantity of a row (the surplus and loss bills' own column,
// else the count bill's).
double Counted(platform::TQELCacheItem& row) {
    // The presence of the column decides, not its value: a null CheckQTY counts as 0 and does not
    // fall back to CheckFlag.
    return row.FindField("CheckQTY").Item() ? Num(row, "CheckQTY") : Num(row, "CheckFlag");
}
std::string Amount(double v) { return platform::Format("%.2n", {v}); }

}  // namespace

TK8_Frame_CheckInfo::TK8_Frame_CheckInfo() { ExitButton.ModalResult = 2; }

void TK8_Frame_CheckInfo::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Frame_CheckInfo::FilterCheck);
}

void TK8_Frame_CheckInfo::FilterCheck(platform::TQELFilterEvent& e, platform::TK8CacheItem& head) {
    // Only the pointer is kept, so the sender's head item must outlive the filling of the grids.
    if (e.Mode == 6 && head.TableLabel().TableID() == kCheckHead) head_ = &head;
}

void TK8_Frame_CheckInfo::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("盘盈盘亏情况");
}

void TK8_Frame_CheckInfo::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    FillGridTitles(GridIn, true);
    FillGridTitles(GridOut, false);
    FillCheckAssets(GridIn, true);
    FillCheckAssets(GridOut, false);
}

void TK8_Frame_CheckInfo::FillGridTitles(platform::TK8GridView& grid, bool surplus) {
    grid.SetColCount(8);
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.Columns(0).Width = grid.DefaultColWidth * 3 / 2;
    const char* titles[] = {"", "卡片编号", "固定资产编号", "名    称", "价    值", "账面数量", "盘点数量",
                            surplus ? "盘盈数量" : "盘亏数量"};
    for (int c = 0; c < 8; ++c) grid.SetCells(c, 0, titles[c]);
    // The column is hidden rather than dropped, so the fixed column indexes used in
    // FillCheckAssets still hold.
    if (assets_jobs::VerCfgIsXZSY()) grid.Columns(1).Visible = false;
    for (int c = 4; c < 8; ++c) grid.Columns(c).Alignment = platform::taRightJustify;
}

void TK8_Frame_CheckInfo::FillCheckAssets(platform::TK8GridView& grid, bool surplus) {
    if (!head_) return;
    int line = 1;
    for (int i = 0; i < head_->Count(); ++i) {
        auto* row = dynamic_cast<platform::TQELCacheItem*>(head_->Items(i));
        if (!row) continue;
        const double book = Num(*row, "QTY"), counted = Counted(*row);
        // Equal quantities are skipped in both grids. With book 5 and counted 3, the row is passed
        // over for GridIn and listed in GridOut with a difference of 2.
        if (surplus ? !(book < counted) : !(book > counted)) continue;
        if (line >= grid.RowCount()) grid.SetRowCount(line + 1);
        grid.SetCells(0, line, std::to_string(line));
        grid.SetCells(1, line, std::to_string(int64_t(Num(*row, "CardID"))));
        grid.SetCells(2, line, Text(*row, "AssetCode"));
        grid.SetCells(3, line, Text(*row, "AssetName"));
        grid.SetCells(4, line, Amount(Num(*row, "OrgnValue")));
        grid.SetCells(5, line, Amount(book));
        grid.SetCells(6, line, Amount(counted));
        grid.SetCells(7, line, Amount(std::fabs(book - counted)));
        ++line;
    }
}

}  // namespace assets_client
