// The grid control: string grids and data grids (TK8GridView).
//
// A grid is ColCount x RowCount cells addressed (col, row) from 0; the first
// FixedRows rows and FixedCols columns are its fixed (header) area. Every
// cell has a text, an optional typed value (a number or date read from a
// workbook or written as such), an optional data object and its own style
// (colours, bold, alignment, read-only). Columns carry a caption, width,
// read-only flag, visibility and alignment; rows a height and visibility.
//
// Cell writes go through the grid's change callbacks (IGridDataEvent) when
// one is set, by code as by a person: BeforeDataChange may change the text
// or refuse it (or raise the message exception), AfterDataChange follows
// an accepted change. A write of the text the cell already holds fires
// nothing.
//
//     grid.SetColCount(5); grid.SetRowCount(3);
//     grid.SetCells(1, 1, "101");                  // text
//     grid.SetCellValue(2, 1, 1234.5);             // typed value, text "1234.5"
//     grid.Cell(2, 1).Color = 0xF5F0FF;
//     grid.MergeCells({1, 2, 2, 2});               // left, top, right, bottom
//     grid.SetDataEvent(&logic);
//     grid.UserEditCell(3, 1, "12.50");            // a person types and commits
#pragma once

#include <any>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/screens/controls.h"
#include "platform/screens/font.h"
#include "platform/core/variant.h"

namespace platform {

struct TGridCoord {
    int X = 0;  // column
    int Y = 0;  // row
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // inclusive
    bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
    bool Intersects(const TGridRect& r) const {
        return r.Left <= Right && r.Right >= Left && r.Top <= Bottom && r.Bottom >= Top;
    }
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

class TK8GridView;
class TGridInplaceEditor;

// The style of a cell as one value: colours, font, alignment, read-only.
// An empty font name and font size 0 mean the grid's own font.
struct TGridCellProp {
    TColor Color = clDefault;
    TColor FontColor = clDefault;
    std::string FontName;
    int FontSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int8_t Alignment = -1;
    bool ReadOnly = false;
    friend bool operator==(const TGridCellProp&, const TGridCellProp&) = default;
};

// The grid's cell listener: the data callbacks for cell texts and the prop
// callbacks for cell styles, fired for writes by code as for a person's.
// A write that leaves the cell as it was fires nothing.
//   text:  ConvertData -> (unchanged? stop) -> BeforeDataChange -> write -> AfterDataChange
//   style: ConvertProp -> (unchanged? stop) -> BeforePropChange -> write -> AfterPropChange
class IGridDataEvent {
public:
    // First: the incoming text may be turned into the form the cell keeps
    // ("1,234.50" typed, "1234.50" kept); the default keeps it.
    virtual void ConvertData(TK8GridView& sender, int col, int row, std::string& text) {
        (void)sender, (void)col, (void)row, (void)text;
    }
    // Before a cell takes text: change text, or set accept to false to keep
    // the old text (or raise the message exception, which also keeps it).
    virtual void BeforeDataChange(TK8GridView& sender, int col, int row, std::string& text, bool& accept) = 0;
    // After a cell took its new text.
    virtual void AfterDataChange(TK8GridView& sender, int col, int row) = 0;
    // The same three for a cell's style (SetCellProp, SetCellFont).
    virtual void ConvertProp(TK8GridView& sender, int col, int row, TGridCellProp& prop) {
        (void)sender, (void)col, (void)row, (void)prop;
    }
    virtual void BeforePropChange(TK8GridView& sender, int col, int row, const TGridCellProp& prop, bool& accept) {
        (void)sender, (void)col, (void)row, (void)prop, (void)accept;
    }
    virtual void AfterPropChange(TK8GridView& sender, int col, int row) { (void)sender, (void)col, (void)row; }

protected:
    ~IGridDataEvent() = default;
};
using IGridCellListener = IGridDataEvent;

struct TGridCell {
    std::string Text;
    Variant Value;        // typed value; null for a plain text cell
    std::any Object;      // data object the screen keeps with the cell
    TColor Color = clDefault;
    TColor FontColor = clDefault;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    std::string FontName;   // "" = the grid's font
    int FontSize = 0;       // 0 = the grid's font size
    int8_t Alignment = -1;  // a TAlignment; -1 = the column's
    bool ReadOnly = false;
    int32_t Tag = 0;        // the screen's mark of the cell (levels of report rows, ...)
};

struct TGridColumn {
    std::string Caption;  // header caption; "" = the last fixed row's text
    int Width = 64;
    bool ReadOnly = false;
    bool Visible = true;
    TAlignment Alignment = taLeftJustify;
    std::string DisplayFormat;  // picture of numbers shown ("#,##0.00"); "" as written
};

// Named range mark: a range drawn with a colour.
struct TGridRangeMark {
    std::string Name;
    TGridRect Range;
    TColor Color = clRed;
};

// Option bits of a grid.
enum : uint32_t {
    goFixedVertLine = 0x0001,
    goFixedHorzLine = 0x0002,
    goVertLine = 0x0004,
    goHorzLine = 0x0008,
    goRangeSelect = 0x0010,
    goDrawFocusSelected = 0x0020,
    goRowSizing = 0x0040,
    goColSizing = 0x0080,
    goRowMoving = 0x0100,
    goColMoving = 0x0200,
    goEditing = 0x0400,
    goTabs = 0x0800,
    goRowSelect = 0x1000,
    goAlwaysShowEditor = 0x2000,
    goThumbTracking = 0x4000,
    goMultiRange = 0x10000,
    goColSelect = 0x20000,
};

class TK8GridView : public TControl {
public:
    TK8GridView(TComponent* parent = nullptr, std::string name = {});
    ~TK8GridView() override;
    const char* Kind() const override { return "Grid"; }

    // ---- size
    int ColCount() const { return cols_; }
    int RowCount() const { return rows_; }
    void SetColCount(int count);  // cells beyond are dropped, new ones empty
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    void SetFixedCols(int count);  // 0 .. ColCount (EQELException otherwise)
    void SetFixedRows(int count);
    // Whether the fixed (header) row / column is shown.
    bool ShowFixedRow = true;
    bool ShowFixedCol = true;
    int DefaultColWidth = 64;
    int DefaultRowHeight = 24;
    uint32_t Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    bool ReadOnly = false;  // no cell can be edited by a person
    // The grid's font; a cell with its own font name or size overrides it.
    TFont Font;

    // ---- cells (EQELException outside the grid)
    // The cell's text (a copy: texts are kept compactly, not as strings).
    std::string Cells(int col, int row) const;
    // Through the change callbacks; answers whether the cell took the text.
    bool SetCells(int col, int row, std::string text);
    // The typed value; the text as a text value when no typed value is set.
    Variant CellValue(int col, int row) const;
    // Writes the value's text through the change callbacks and keeps the
    // typed value when the text went in unchanged; answers as SetCells.
    bool SetCellValue(int col, int row, const Variant& value);
    // Writes the text and the typed value (null: a plain text cell) as they
    // are, without the change callbacks: for code that builds a grid's rows
    // (fillers); the cell keeps its style.
    void PutCell(int col, int row, std::string text, const Variant& value = Variant());
    // PutCell of a text without a typed value, the text copied once.
    void PutText(int col, int row, std::string_view text);
    // As PutCell with the text left to the text format `format` (an index
    // TextFormat answered): the grid keeps only the value and makes the text
    // each time it is read. A null or text value is written with its text
    // made at once.
    void PutValue(int col, int row, const Variant& value, int format);
    // As PutValue, but the cell is a plain text cell of the text made (its
    // CellValue that text, as after PutText of it): a text shown from a
    // number, made only when it is read.
    void PutTextOf(int col, int row, const Variant& value, int format);
    // The cell's style (or only its colour) as it is, without the prop
    // callbacks: for code that builds a grid's rows. Cells of one style
    // share it; the cell stays as compact as it was.
    void PutCellProp(int col, int row, const TGridCellProp& prop);
    void PutCellColor(int col, int row, TColor color);
    // The cell's tag (TGridCell::Tag) read and written without making the
    // cell whole.
    int32_t CellTag(int col, int row) const;
    void PutCellTag(int col, int row, int32_t tag);
    // The text format under key, registered with `format` the first time the
    // key is used; the same key answers the same index for the grid's life.
    int TextFormat(const std::string& key, std::function<std::string(const Variant&)> format);
    // The whole cell, to read or change any part of it. Most cells hold only
    // a text and a typed value and are kept compactly; asking for the whole
    // cell keeps that cell whole from then on (until its row or column is
    // deleted or the cells are cleared), so readers of texts, values and
    // styles use Cells, CellValue and CellProp instead.
    TGridCell& Cell(int col, int row);
    const TGridCell& Cell(int col, int row) const;
    std::any& CellObject(int col, int row) { return Cell(col, row).Object; }
    // Whether a person may edit the cell: the grid editable (goEditing and
    // not ReadOnly), the cell outside the fixed area, its column and the
    // cell not read-only, its row and column visible.
    bool CanEdit(int col, int row) const;
    // Every cell text empty, values, objects and styles cleared.
    void ClearCells();
    // The cell's style, and a new style through the prop callbacks (code
    // writes as a person's); answers whether the cell took it.
    TGridCellProp CellProp(int col, int row) const;
    bool SetCellProp(int col, int row, const TGridCellProp& prop);
    // The cell's font (name "" and size 0: the grid's), through SetCellProp.
    bool SetCellFont(int col, int row, const std::string& name, int size, bool bold = false, bool italic = false,
                     bool underline = false);

    // ---- in-place editors (grideditors.h): an editor registers itself for
    // the cells it covers; a person's selection of an editable covered cell
    // starts it, leaving the cell commits what it holds.
    TGridInplaceEditor* InplaceEditorAt(int col, int row) const;
    TGridInplaceEditor* ActiveEditor() const;

    // ---- columns and rows
    TGridColumn& Columns(int col);
    const TGridColumn& Columns(int col) const;
    // The column's caption, else the text of its last fixed row.
    std::string ColumnCaption(int col) const;
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    bool RowVisible(int row) const;
    void SetRowVisible(int row, bool visible);
    // Rows or columns inserted before index (index == count appends) /
    // deleted; cells, styles, merges and marks move with them.
    void InsertRows(int index, int count = 1);
    void DeleteRows(int index, int count = 1);
    void InsertCols(int index, int count = 1);
    void DeleteCols(int index, int count = 1);
    // Moves the block of count rows at from so that it starts at row to
    // (counted in the grid as it is afterwards); cells, heights and
    // visibility move with it, the current row follows. Raises
    // EQELException outside the grid or when a merge reaches into the rows
    // that move.
    void MoveRows(int from, int count, int to);
    // Rows at the top and bottom of the table that belong to its head and
    // tail (title and total rows of reports), as the screen sets them.
    int HeadRowCount = 0;
    int TailRowCount = 0;

    // ---- merged cells (the top-left cell holds the text)
    void MergeCells(const TGridRect& range);  // EQELException when it overlaps another merge
    void UnmergeCells(const TGridRect& range);  // merges inside range
    const std::vector<TGridRect>& Merges() const { return merges_; }
    std::optional<TGridRect> MergeAt(int col, int row) const;

    // ---- current cell, selection, frozen columns, marks
    int Col() const { return col_; }
    int Row() const { return row_; }
    // Fires OnSelectCell (refusable); answers whether (col, row) is now
    // current. The selection becomes that cell.
    bool FocusCell(int col, int row);
    const std::vector<TGridRect>& Selection() const { return selection_; }
    void SetSelection(const TGridRect& range);  // one range
    void AddSelection(const TGridRect& range);  // another range (goMultiRange)
    // Columns left of this one stay in place while scrolling (0: none).
    int FrozenCol = 0;
    // Rows above this one stay in place while scrolling, under the fixed rows (0: none).
    int FrozenRow = 0;
    void SetRangeMark(const std::string& name, const TGridRect& range, TColor color);
    void RemoveRangeMark(const std::string& name);
    const std::vector<TGridRangeMark>& RangeMarks() const { return marks_; }
    std::vector<TColor> ColorList;
    TColor InactiveColor = clSilver;

    // ---- updates and callbacks
    void BeginUpdate() { ++updating_; }
    void EndUpdate() { if (updating_ > 0) --updating_; }
    bool Updating() const { return updating_ > 0; }
    void SetDataEvent(IGridDataEvent* listener) { listener_ = listener; }
    IGridDataEvent* DataEvent() const { return listener_; }

    std::function<void(TK8GridView&, int col, int row, bool& canSelect)> OnSelectCell;
    // After a person's edit was committed into the cell.
    std::function<void(TK8GridView&, int col, int row, const std::string& text)> OnSetEditText;

    // ---- a person's actions
    // Selects "col,row" (also "C3" style: column letter, row number).
    void UserSelect(const std::string& cell) override;
    // Types text into the cell and commits it: the cell must be editable;
    // the cell becomes current first; then the text goes in through the
    // callbacks and OnSetEditText follows. Raises EQELException when the
    // cell cannot be edited; a refusal by the callbacks keeps the old text.
    void UserEditCell(int col, int row, const std::string& text);
    // Edits the current cell; while an in-place editor edits it, the text
    // goes through the editor (a list or tree entry of that text is chosen)
    // and is committed.
    void UserSetValue(const std::string& text) override;
    bool HasValue() const override { return true; }
    std::string ValueText() const override;  // the current cell's text
    std::string DumpFacts() const override;
    // The visible cells as an aligned text table (merged cells once); past
    // kDumpRows rows a line tells how many more there are.
    void DumpDetails(std::vector<std::string>& lines) const override;
    static constexpr size_t kDumpRows = 200;

    // Reads "col,row" or "B3" (column letters from A = column 1, row number
    // as shown); raises EQELException on other text.
    static TGridCoord ParseCellRef(std::string_view ref);
    // The column a person names by its header: ColumnCaption, else the text
    // of a header row above `row` (a grid showing its captions in its first
    // cells); hidden columns are not named. -1 when none answers; raises
    // EQELException when several columns answer alike.
    int ColumnByCaption(std::string_view caption, int row = -1) const;
    // The cell a person names by words[from...]: "<row> <column caption>",
    // "<row>,<column caption>" or "<column caption>,<row>" (rows as numbered
    // in the dump); with numbersToo also "<col>,<row>" by numbers. Answers
    // how many words it took (0: the words name no cell).
    size_t CellByWords(const std::vector<std::string>& words, size_t from, bool numbersToo, TGridCoord& at) const;
    // A row as a person reads it with a column: "第 2 行“金额”".
    std::string CellTitle(int col, int row) const;
    // A person's click on a cell (UserSelect of a position).
    void UserSelectCell(int col, int row);

    // ---- pointer and keys (gridpointer.cpp)
    // Positions are pixels from the grid's top left corner: columns by their
    // widths, visible rows by their heights, from the top row on.
    enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
    enum TCursor : int8_t { crDefault = 0, crDrag = -12, crNoDrop = -13 };
    TCursor Cursor = crDefault;
    // The first scrollable row shown under the fixed rows.
    // Frozen rows never scroll away: the scrolling starts below them.
    int TopRow() const { return topRow_ < ScrollFirstRow() ? ScrollFirstRow() : topRow_; }
    int ScrollFirstRow() const { return FrozenRow > fixedRows_ ? FrozenRow : fixedRows_; }
    void SetTopRow(int row) { topRow_ = row; }
    // The cell under a position; {-1, -1} outside every cell.
    TGridCoord MouseToCell(int x, int y) const;
    // The pixel rectangle of a cell (Left, Top, Right, Bottom); empty when
    // the cell is not shown.
    TGridRect CellRect(int col, int row) const;
    // The grid's own handling: the left button selects the cell under the
    // mouse and, held down and moved, a range of cells; OnMouseDown,
    // OnMouseMove and OnMouseUp follow. A derived grid overrides these.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // Arrow keys move the current cell; OnKeyDown runs first.
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    std::function<void(TK8GridView&, TMouseButton, TShiftState, int x, int y)> OnMouseDown;
    std::function<void(TK8GridView&, TShiftState, int x, int y)> OnMouseMove;
    std::function<void(TK8GridView&, TMouseButton, TShiftState, int x, int y)> OnMouseUp;
    // Mouse capture: while captured, moves and the release come here.
    void SetCapture() { captured_ = true; }
    void ReleaseCapture() { captured_ = false; }
    bool MouseCapture() const { return captured_; }
    // Focus rectangles drawn with exclusive or: drawing the same rectangle
    // again removes it (the drop mark of a dragged block).
    void DrawFocusRect(const TGridRect& rect);
    const std::vector<TGridRect>& FocusRects() const { return focusRects_; }

    // A person's steps: a click on a cell (down and up), a drag from one
    // cell to another (down on the first, moves, up on the last), a key.
    void UserMouseClick(const std::string& cell, TMouseButton button = mbLeft);
    void UserDrag(const std::string& from, const std::string& to);
    // Tab moves to the next cell with goTabs, else to the next control.
    void UserKey(uint16_t key, TShiftState shift = 0) override;
    // A drag point is a cell ("B3" or "col,row").
    void LocateDragItem(const std::string& item, bool source, TDragDrop& drag) const override;

    // Raise EQELException for a cell, column or row the grid does not have.
    void CheckCell(int col, int row) const {
        if (unsigned(col) >= unsigned(cols_) || unsigned(row) >= unsigned(rows_)) NoCell(col, row);
    }
    void CheckCol(int col) const;
    void CheckRow(int row) const;

private:
    [[noreturn]] void NoCell(int col, int row) const;
    bool WriteText(int col, int row, std::string text, const Variant* value);
    void Resize(int cols, int rows);
    friend class TGridInplaceEditor;
    std::vector<TGridInplaceEditor*> editors_;  // not owned; each removes itself

    int cols_ = 5, rows_ = 5;
    int fixedCols_ = 1, fixedRows_ = 1;
    // Cell texts, kept apart from the cells: each a 4-byte length and its
    // bytes, 4-byte aligned, in chunks of 1 MB. A text's place is 1 + its
    // first 4-byte unit (0: no text); a text that fits no chunk gets none.
    class TTextArena {
    public:
        uint32_t Add(std::string_view text);  // 0 when it cannot be kept here
        std::string_view At(uint32_t place) const;
        void Drop(uint32_t place);  // the text is no longer used
        void Clear();
        size_t Live() const { return live_; }
        size_t Garbage() const { return garbage_; }

    private:
        static constexpr uint32_t kChunkUnits = 1u << 18;
        std::vector<std::unique_ptr<uint32_t[]>> chunks_;
        uint32_t used_ = kChunkUnits;  // units used in the last chunk
        size_t live_ = 0, garbage_ = 0;  // bytes
    };
    // Cells are kept by column, and a column keeps only what its cells
    // hold: a row's entry in a part exists once some cell of the column
    // needs that part (a text column keeps 4 bytes a row, a column of
    // amounts made into text when read 9, an empty column nothing). A cell's
    // shape says what it holds: the kind of its typed value of eight bytes
    // at most, whether its text is made by a text format, or that it is a
    // whole cell (style of its own too many to share, object, tag, a text
    // value of its own) living in full_. Styles are shared between cells.
    enum : uint8_t { sfWhole = 1, sfFormat = 2, sfText = 4 };  // sfText: with sfFormat, the text is the value
    struct TCellShape {
        VarType Kind = VarType::Null;
        uint8_t Flags = 0;
        uint16_t Format = 0;  // sfFormat: the index of the text format
        friend bool operator==(const TCellShape&, const TCellShape&) = default;
    };
    static constexpr uint8_t kPlainShape = 0;  // a text (or nothing) and no value
    static constexpr uint8_t kWholeShape = 1;
    static constexpr int kNoShape = -1;
    // A part's memory comes zeroed and its rows past its end stay zero, so
    // a part grows without writing its new rows, and pages of rows nobody
    // wrote are never touched.
    template <class T>
    struct TZeroAlloc {
        using value_type = T;
        TZeroAlloc() = default;
        template <class U>
        TZeroAlloc(const TZeroAlloc<U>&) {}
        T* allocate(size_t n) {
            if (void* p = std::calloc(n ? n : 1, sizeof(T))) return static_cast<T*>(p);
            throw std::bad_alloc();
        }
        void deallocate(T* p, size_t) { std::free(p); }
        template <class U>
        void construct(U*) {}  // zero already
        template <class U, class... A>
        void construct(U* p, A&&... a) {
            ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
        }
        friend bool operator==(const TZeroAlloc&, const TZeroAlloc&) { return true; }
    };
    template <class T>
    using TPart = std::vector<T, TZeroAlloc<T>>;
    // A part covers the rows from 0 to the last one that held something;
    // the rows after its end hold nothing (0).
    struct TColumnCells {
        TPart<uint8_t> Shape;   // index in shapes_
        TPart<uint32_t> Ref;    // the text's place in texts_, or (whole) 1 + the index in full_
        TPart<int64_t> Bits;    // the value: integer, Boolean, currency units or a double's bits
        TPart<uint16_t> Style;  // 1 + the index in styles_; 0 the grid's style
        TPart<int32_t> Tag;
    };
    template <class T>
    static T PartAt(const TPart<T>& part, int row) {
        return size_t(row) < part.size() ? part[size_t(row)] : T{};
    }
    uint8_t ShapeOf(int col, int row) const { return PartAt(colCells_[size_t(col)].Shape, row); }
    uint32_t RefOf(int col, int row) const { return PartAt(colCells_[size_t(col)].Ref, row); }
    int64_t BitsOf(int col, int row) const { return PartAt(colCells_[size_t(col)].Bits, row); }
    uint16_t StyleOf(int col, int row) const { return PartAt(colCells_[size_t(col)].Style, row); }
    void SetShape(int col, int row, uint8_t shape) const;
    void SetRef(int col, int row, uint32_t ref) const;
    void SetBits(int col, int row, int64_t bits) const;
    void SetStyle(int col, int row, uint16_t style) const;
    void SetTag(int col, int row, int32_t tag) const;
    int ShapeIndex(VarType kind, uint8_t flags, uint16_t format) const;
    int StyleIndex(const TGridCellProp& prop);
    bool PutStyle(int col, int row, const TGridCellProp& prop);
    uint16_t colorFrom_ = 0, colorTo_ = 0;  // the last style PutCellColor made and the one it made it from
    TColor colorOf_ = clDefault;
    TGridCell& Whole(int col, int row) const;
    void Release(int col, int row);
    void ReleaseRows(int first, int last);  // rows [first, last) of every column
    Variant SlotValue(int col, int row) const;
    Variant KeptValue(int col, int row) const;
    void PutFormatted(int col, int row, const Variant& value, int format, uint8_t flags);
    static int64_t ValueBits(const Variant& value);
    void StoreCell(int col, int row, std::string text, const Variant& value);
    void StoreText(int col, int row, std::string_view text);
    void StoreWhole(int col, int row, std::string text, const Variant& value) const;
    void DropText(int col, int row) const;
    void CompactTexts();
    std::string SlotText(int col, int row) const;
    mutable std::vector<TColumnCells> colCells_;
    mutable std::vector<TCellShape> shapes_;
    mutable TTextArena texts_;
    std::vector<std::pair<std::string, std::function<std::string(const Variant&)>>> formats_;
    std::vector<TGridCellProp> styles_;
    std::unordered_map<std::string, uint16_t> styleIndex_;
    mutable std::deque<TGridCell> full_;
    mutable std::vector<uint32_t> freeFull_;  // indexes in full_ free for reuse
    std::vector<TGridColumn> columns_;
    std::vector<int> rowHeights_;
    std::vector<bool> rowVisible_;
    std::vector<TGridRect> merges_;
    std::vector<TGridRect> selection_;
    std::vector<TGridRangeMark> marks_;
    int col_ = 1, row_ = 1;
    int updating_ = 0;
    IGridDataEvent* listener_ = nullptr;
    int topRow_ = 0;
    bool captured_ = false;
    bool leftDown_ = false;
    TGridCoord anchor_{-1, -1};
    std::vector<TGridRect> focusRects_;
};

using TStringGrid = TK8GridView;
using TGridView = TK8GridView;

}  // namespace platform
