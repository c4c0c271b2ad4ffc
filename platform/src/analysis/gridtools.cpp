/*
 * Keeps three kinds of grid state: ticked rows, column layouts and whole grid contents. Ticks
 * exist only as text in one grid column, so setting and asking both go through the cells. Layouts
 * go to an option store under a key and come back matched by column title. Whole grids go through
 * one binary stream, whose writer and reader must handle the same fields in the same order.
 * Copying a grid is a write followed by a read, so a field missing from the stream is missing from
 * the copy too.
 */
#include "platform/analysis/gridtools.h"

#include "platform/core/errors.h"
#include "platform/core/persist.h"
#include "platform/data/optstore.h"

namespace platform {

namespace {
// The cell text is the selection itself: SetSelected writes this string and IsSelected compares
// with it exactly, so a cell with other text counts as not ticked.
const char* const kTick = "√";
}

// ---- tick column ---------------------------------------------------------------------------

bool TGridViewSelect::IsSelected(int row) const {
    if (row < beginRow_ || row >= grid_.RowCount() || col_ < 0 || col_ >= grid_.ColCount()) return false;
    return grid_.Cells(col_, row) == kTick;
}

// Out-of-range rows, a missing tick column and an inactive selector are ignored silently. In
// single-select mode a new tick first empties the column in the other rows from beginRow_ down, so
// at most one tick remains.
void TGridViewSelect::SetSelected(int row, bool selected) {
    if (!Active || row < beginRow_ || row >= grid_.RowCount() || col_ < 0 || col_ >= grid_.ColCount()) return;
    if (selected && onlySelect_)
        for (int r = beginRow_; r < grid_.RowCount(); ++r)
            if (r != row) grid_.SetCells(col_, r, "");
    grid_.SetCells(col_, row, selected ? kTick : "");
}

void TGridViewSelect::SelectAll(bool selected) {
    // Ticking all rows contradicts single selection, so that request does nothing; clearing all
    // rows is still allowed in that mode.
    if (!Active || (selected && onlySelect_)) return;
    for (int r = beginRow_; r < grid_.RowCount(); ++r) SetSelected(r, selected);
}

std::vector<int> TGridViewSelect::GetSelectedRows() const {
    std::vector<int> rows;
    for (int r = beginRow_; r < grid_.RowCount(); ++r)
        if (IsSelected(r)) rows.push_back(r);
    return rows;
}

// ---- layout store --------------------------------------------------------------------------

struct TGridLayoutData {
    std::vector<int32_t> Widths;
    std::vector<uint8_t> Visible;
};
K8_RECORD(TGridLayoutData, Widths, Visible);
K8_RECORDS_DEFINE(TGridLayoutData);

namespace {

// Version 1 adds each column's header text, so that a layout is applied to
// the columns it was taken from: two screens of one caption (the key) but
// other columns would otherwise hide and size each other's columns by
// position. A layout of version 0 is applied by position, as it was taken.
class TGridLayoutInfo : public TQELRecordObj<TQELParameterObj, TGridLayoutData> {
public:
    K8_CLASS_VERSION(TGridLayoutInfo, 0x11930004, 1);
    std::vector<std::string> Names;
    // The order here is the stored order, so a later field belongs at the end behind its own
    // version check. For a version 0 layout Names stays empty, and LoadFromStore recognises the
    // old form by that.
    void DefineRecord(IQELFilter& f) override {
        TQELRecordObj::DefineRecord(f);
        if (f.StoredVersion() >= 1) f.DefineField(Names);
    }
};

// What a person sees as the column's title: its caption, or the text of the
// last fixed row where the caption is empty.
std::string ColumnTitle(const TK8GridView& grid, int col) {
    const std::string& caption = grid.Columns(col).Caption;
    if (!caption.empty() || grid.FixedRows() == 0) return caption;
    return grid.Cells(col, grid.FixedRows() - 1);
}

}  // namespace

// Widths, Visible and Names are filled in step, one entry per column, so that one index describes
// one column in all three. Hidden columns are stored too.
void GridInfoStorage::SaveToStore(const TK8GridView& grid) {
    TGridLayoutInfo info;
    for (int c = 0; c < grid.ColCount(); ++c) {
        info.Data.Widths.push_back(grid.Columns(c).Width);
        info.Data.Visible.push_back(grid.Columns(c).Visible ? 1 : 0);
        info.Names.push_back(ColumnTitle(grid, c));
    }
    TQELAppOptInfoItem item = store_.GetOrCreateItem(kGridInfoType, key_);
    item.SetObject(info);
    store_.SaveItem(item);
}

// Returns false, with the grid unchanged, when nothing is stored under the key. True means that a
// layout was found, even if no column title matched it.
bool GridInfoStorage::LoadFromStore(TK8GridView& grid) {
    auto item = store_.FindItem(kGridInfoType, key_);
    if (!item || !item->HasObject()) return false;
    TGridLayoutInfo info;
    item->LoadObject(info);
    const size_t stored = info.Data.Widths.size();
    auto apply = [&](int col, size_t at) {
        grid.Columns(col).Width = info.Data.Widths[at];
        // Visible is a list of its own and may be shorter than Widths; a column without an entry
        // there keeps its visibility.
        if (at < info.Data.Visible.size()) grid.Columns(col).Visible = info.Data.Visible[at] != 0;
    };
    if (info.Names.size() != stored) {  // an older layout: by position
        for (int c = 0; c < grid.ColCount() && size_t(c) < stored; ++c) apply(c, size_t(c));
        return true;
    }
    // Each column takes the first unused stored column of its title, so
    // columns of one title keep their order; a column the layout does not
    // know keeps its own width and visibility.
    std::vector<bool> used(stored, false);
    // With stored titles A, B, A and grid columns A, A, C, the first A takes entry 0, the second
    // takes entry 2 because 0 is used, and C stays as it is.
    for (int c = 0; c < grid.ColCount(); ++c) {
        const std::string title = ColumnTitle(grid, c);
        for (size_t i = 0; i < stored; ++i) {
            if (used[i] || info.Names[i] != title) continue;
            used[i] = true;
            apply(c, i);
            break;
        }
    }
    return true;
}

bool GridInfoStorage::Delete() { return store_.DeleteItem(kGridInfoType, key_); }

// ---- stream copy -------------------------------------------------------------------------------

namespace {
constexpr uint32_t kGridStreamMark = 0x4B384756;   // "VG8K": cells without fonts
constexpr uint32_t kGridStreamMark2 = 0x4B384757;  // "WG8K": cells with their fonts
}

// Always writes the newer mark, so fonts are always included. LoadGridFromStream reads by
// position, without field names; a new or moved field therefore needs a new mark there, or older
// data would be read out of step.
void SaveGridToStream(const TK8GridView& grid, TQELWriter& w) {
    w.WriteCardinal(kGridStreamMark2);
    w.WriteInteger(grid.ColCount());
    w.WriteInteger(grid.RowCount());
    w.WriteInteger(grid.FixedCols());
    w.WriteInteger(grid.FixedRows());
    for (int c = 0; c < grid.ColCount(); ++c) {
        const TGridColumn& col = grid.Columns(c);
        w.WriteString(col.Caption);
        w.WriteInteger(col.Width);
        w.WriteBoolean(col.ReadOnly);
        w.WriteBoolean(col.Visible);
        w.WriteByte(uint8_t(col.Alignment));
    }
    for (int r = 0; r < grid.RowCount(); ++r) {
        w.WriteInteger(grid.RowHeight(r));
        w.WriteBoolean(grid.RowVisible(r));
        for (int c = 0; c < grid.ColCount(); ++c) {
            const TGridCell& cell = grid.Cell(c, r);
            w.WriteString(cell.Text);
            w.WriteVariant(cell.Value);
            w.WriteInteger(cell.Color);
            w.WriteInteger(cell.FontColor);
            w.WriteBoolean(cell.Bold);
            w.WriteBoolean(cell.Italic);
            w.WriteBoolean(cell.Underline);
            w.WriteString(cell.FontName);
            w.WriteInteger(cell.FontSize);
            w.WriteByte(uint8_t(cell.Alignment));
            w.WriteBoolean(cell.ReadOnly);
        }
    }
    w.WriteInteger(int32_t(grid.Merges().size()));
    for (const TGridRect& m : grid.Merges()) {
        w.WriteInteger(m.Left);
        w.WriteInteger(m.Top);
        w.WriteInteger(m.Right);
        w.WriteInteger(m.Bottom);
    }
}

void LoadGridFromStream(TK8GridView& grid, TQELReader& r) {
    const uint32_t mark = r.ReadCardinal();
    if (mark != kGridStreamMark && mark != kGridStreamMark2) throw EStreamError("数据不是表格内容。");
    const bool fonts = mark == kGridStreamMark2;
    const int cols = r.ReadInteger(), rows = r.ReadInteger();
    const int fixedCols = r.ReadInteger(), fixedRows = r.ReadInteger();
    // These checks come before any allocation, so a damaged header cannot ask for a huge one. The
    // product is taken in 64 bits because 100000 columns by 100000 rows would overflow an int.
    // Fixed columns and rows may equal the totals but not exceed them.
    if (cols < 0 || rows < 0 || cols > 100000 || int64_t(cols) * rows > 200000000 || fixedCols < 0 ||
        fixedCols > cols || fixedRows < 0 || fixedRows > rows)
        throw EStreamError("表格内容的大小无效。");
    // Read everything first: a damaged stream leaves the grid as it was.
    std::vector<TGridColumn> columns(static_cast<size_t>(cols));
    for (TGridColumn& col : columns) {
        col.Caption = r.ReadString();
        col.Width = r.ReadInteger();
        col.ReadOnly = r.ReadBoolean();
        col.Visible = r.ReadBoolean();
        col.Alignment = TAlignment(r.ReadByte());
    }
    std::vector<std::pair<int, bool>> rowInfo(static_cast<size_t>(rows));
    std::vector<TGridCell> cells(size_t(cols) * size_t(rows));
    for (int y = 0; y < rows; ++y) {
        rowInfo[size_t(y)].first = r.ReadInteger();
        rowInfo[size_t(y)].second = r.ReadBoolean();
        for (int x = 0; x < cols; ++x) {
            // Cells lie row by row, as they were written: with 3 columns, the cell at x 1, y 2 is
            // number 2 * 3 + 1 = 7. The move into the grid below uses the same formula.
            TGridCell& cell = cells[size_t(y) * size_t(cols) + size_t(x)];
            cell.Text = r.ReadString();
            cell.Value = r.ReadVariant();
            cell.Color = r.ReadInteger();
            cell.FontColor = r.ReadInteger();
            cell.Bold = r.ReadBoolean();
            // Streams with the older mark lack these four fields; their cells keep the defaults of
            // TGridCell, and reading goes on at Alignment.
            if (fonts) {
                cell.Italic = r.ReadBoolean();
                cell.Underline = r.ReadBoolean();
                cell.FontName = r.ReadString();
                cell.FontSize = r.ReadInteger();
                if (cell.FontSize < 0) throw EStreamError("表格内容的字号无效。");
            }
            // The signed cast undoes the writer's uint8_t cast: an alignment of -1 is stored as
            // 255 and becomes -1 again here.
            cell.Alignment = int8_t(r.ReadByte());
            cell.ReadOnly = r.ReadBoolean();
        }
    }
    const int merges = r.ReadInteger();
    if (merges < 0 || merges > cols * rows) throw EStreamError("表格内容的合并区域无效。");
    std::vector<TGridRect> mergeList(static_cast<size_t>(merges));
    for (TGridRect& m : mergeList) {
        m.Left = r.ReadInteger();
        m.Top = r.ReadInteger();
        m.Right = r.ReadInteger();
        m.Bottom = r.ReadInteger();
        // Right and Bottom are inclusive, so in a grid of 4 columns the largest valid Right is 3.
        // A merge of a single cell passes.
        if (m.Left < 0 || m.Top < 0 || m.Right >= cols || m.Bottom >= rows || m.Right < m.Left || m.Bottom < m.Top)
            throw EStreamError("表格内容的合并区域无效。");
    }
    // From here on the grid changes. Old merges go first, while the old size still describes them;
    // an empty grid has no last cell to name and skips this.
    if (grid.ColCount() > 0 && grid.RowCount() > 0) grid.UnmergeCells({0, 0, grid.ColCount() - 1, grid.RowCount() - 1});
    // The fixed counts drop to zero before the resize, so that old ones never stand beside smaller
    // new totals. Going from 5 columns with 3 fixed to 2 columns would otherwise pass through 3
    // fixed of 2.
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetColCount(cols);
    grid.SetRowCount(rows);
    grid.SetFixedCols(fixedCols);
    grid.SetFixedRows(fixedRows);
    for (int x = 0; x < cols; ++x) grid.Columns(x) = columns[size_t(x)];
    for (int y = 0; y < rows; ++y) {
        grid.SetRowHeight(y, rowInfo[size_t(y)].first);
        grid.SetRowVisible(y, rowInfo[size_t(y)].second);
        for (int x = 0; x < cols; ++x) {
            TGridCell& cell = grid.Cell(x, y);
            cell = std::move(cells[size_t(y) * size_t(cols) + size_t(x)]);
        }
    }
    // Merges come last because their coordinates were checked against the new size, which the grid
    // has only now.
    for (const TGridRect& m : mergeList) grid.MergeCells(m);
}

// The source is completely in the blob before the target is touched, and the block ends the writer
// before the reader starts. The target's former content, sizes and merges are replaced.
void CopyGridContent(const TK8GridView& source, TK8GridView& target) {
    TQELBlob blob;
    {
        TQELWriter w(blob);
        SaveGridToStream(source, w);
    }
    TQELReader r(blob);
    LoadGridFromStream(target, r);
}

}  // namespace platform
