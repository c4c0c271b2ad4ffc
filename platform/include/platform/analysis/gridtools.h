// Helpers on the grid view that query screens share: the tick column of a
// selection grid (TGridViewSelect), the stored layout of a grid's columns
// (GridInfoStorage) and the stream copy of a grid's content.
#pragma once

#include <string>
#include <vector>

#include "platform/core/stream.h"
#include "platform/screens/gridview.h"

namespace platform {

class IQELAppOptInfoProvider;

// A tick column: rows from BeginRow can be ticked ("√") in SelectCol.
class TGridViewSelect {
public:
    explicit TGridViewSelect(TK8GridView& grid) : grid_(grid) {}
    void SetSelectCol(int col) { col_ = col; }
    void SetBeginRow(int row) { beginRow_ = row; }
    // Only one row ticked at a time.
    void SetIsOnlySelect(bool only) { onlySelect_ = only; }
    bool Active = true;

    bool IsSelected(int row) const;
    // Ticks or unticks a row (ignored while inactive or outside the rows);
    // with only-select, ticking clears every other tick.
    void SetSelected(int row, bool selected);
    void Toggle(int row) { SetSelected(row, !IsSelected(row)); }
    void SelectAll(bool selected);
    // The ticked rows in order.
    std::vector<int> GetSelectedRows() const;

private:
    TK8GridView& grid_;
    int col_ = 1;
    int beginRow_ = 1;
    bool onlySelect_ = false;
};

// A grid's column layout (widths and visibility) kept in the option store
// under the key (StdCode), information type kGridInfoType.
inline constexpr int32_t kGridInfoType = 312;

class GridInfoStorage {
public:
    GridInfoStorage(std::string key, IQELAppOptInfoProvider& store) : key_(std::move(key)), store_(store) {}
    const std::string& Key() const { return key_; }
    void SaveToStore(const TK8GridView& grid);
    // Applies the stored layout to the columns both have; answers whether
    // one was stored.
    bool LoadFromStore(TK8GridView& grid);
    bool Delete();

private:
    std::string key_;
    IQELAppOptInfoProvider& store_;
};

// The grid's content (size, fixed counts, cells: text, typed value, colours,
// font (name, size, bold, italic, underline), alignment, read-only; columns;
// row heights and visibility; merges)
// as a stream, and back into a grid (replacing what it held).
void SaveGridToStream(const TK8GridView& grid, TQELWriter& writer);
void LoadGridFromStream(TK8GridView& grid, TQELReader& reader);
// Copies the content of one grid into another through the stream form.
void CopyGridContent(const TK8GridView& source, TK8GridView& target);

}  // namespace platform
