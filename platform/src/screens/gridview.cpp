// The grid control.
#include "platform/screens/gridview.h"
#include "platform/screens/grideditors.h"

#include "platform/core/cellref.h"

#include <algorithm>
#include <cstring>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "screens/screens_internal.h"

namespace platform {

TK8GridView::TK8GridView(TComponent* parent, std::string name) : TControl(parent, std::move(name)) {
    Resize(cols_, rows_);
    selection_.push_back(TGridRect{col_, row_, col_, row_});
}

TK8GridView::~TK8GridView() {
    // Editors may outlive the grid; with grid_ cleared, their destructors and BeginEdit keep away
    // from it.
    for (TGridInplaceEditor* e : editors_) e->grid_ = nullptr;
}

// ---- the texts of the cells

uint32_t TK8GridView::TTextArena::Add(std::string_view text) {
    // One unit holds the length, and the bytes are rounded up to whole four-byte units: five bytes
    // take 1 + 2 = 3 units. A text does not span two chunks, so one longer than a chunk gets 0,
    // which callers read as failure.
    const size_t units = 1 + (text.size() + 3) / 4;
    if (units > kChunkUnits) return 0;
    if (used_ + units > kChunkUnits) {
        // Places are 32-bit and start at 1; the chunk count is capped so that the highest place
        // still fits.
        if (chunks_.size() >= (UINT32_MAX - 1) / kChunkUnits) return 0;
        // Not zero-filled: only the units written are ever read.
        chunks_.push_back(std::unique_ptr<uint32_t[]>(new uint32_t[kChunkUnits]));
        used_ = 0;
    }
    uint32_t* at = chunks_.back().get() + used_;
    at[0] = uint32_t(text.size());
    std::memcpy(at + 1, text.data(), text.size());
    // The place is the unit number over all chunks plus one, keeping 0 for no text. In an empty
    // arena a text of five bytes gets place 1 and the next text place 4.
    const uint32_t place = uint32_t(chunks_.size() - 1) * kChunkUnits + used_ + 1;
    used_ += uint32_t(units);
    live_ += text.size();
    return place;
}

// The view points into the chunk itself. Add allocates new chunks without moving old ones, so a
// view outlasts further Adds, but not Clear or the arena's replacement in CompactTexts.
std::string_view TK8GridView::TTextArena::At(uint32_t place) const {
    if (!place) return {};
    const uint32_t* at = chunks_[(place - 1) / kChunkUnits].get() + (place - 1) % kChunkUnits;
    return {reinterpret_cast<const char*>(at + 1), at[0]};
}

// Moves the length from live to garbage while the bytes stay where they are. A place dropped twice
// would be counted twice, so callers drop a text once, when its cell lets go of it.
void TK8GridView::TTextArena::Drop(uint32_t place) {
    if (!place) return;
    const size_t n = At(place).size();
    live_ -= n;
    garbage_ += n;
}

void TK8GridView::TTextArena::Clear() {
    chunks_.clear();
    // A full mark with no chunk makes the next Add allocate one before it writes.
    used_ = kChunkUnits;
    live_ = garbage_ = 0;
}

// ---- the parts of the cells

namespace {

// A column's part reaches a row the first time that row holds something
// there; its memory is reserved for the grid's rows at once (it comes
// zeroed, so only the pages written are ever touched).
template <class Part, class T>
void SetPart(Part& part, int row, T x, int rows) {
    // Writing zero past the end changes nothing, since an absent row already reads as zero; this
    // keeps the parts of sparse columns short.
    if (size_t(row) >= part.size()) {
        if (x == T{}) return;
        if (part.capacity() <= size_t(row)) part.reserve(std::max(size_t(rows), part.capacity() * 2));
        part.resize(size_t(row) + 1);  // the new rows are zero already
    }
    part[size_t(row)] = x;
}

// The part ends at row n; the rows it drops are zeroed first (rows past
// a part's end stay zero).
template <class Part>
void TruncatePart(Part& part, size_t n) {
    if (part.size() <= n) return;
    // The zeroing must come before the resize: SetPart later grows the part over this memory
    // without writing to it and counts on zeros.
    std::fill(part.begin() + long(n), part.end(), 0);
    part.resize(n);
}

// Rows [index, index + count) taken out, the rows below moving up.
template <class Part>
void ErasePart(Part& part, int index, int count) {
    // A part may end above the rows taken out, or in the middle of them; then fewer than count
    // rows are removed. A part of 10 rows losing 4 at index 8 ends up with 8.
    if (size_t(index) >= part.size()) return;
    const size_t end = std::min(part.size(), size_t(index) + size_t(count));
    std::move(part.begin() + long(end), part.end(), part.begin() + index);
    TruncatePart(part, part.size() - (end - size_t(index)));
}

// count empty rows before index.
template <class Part>
void InsertPart(Part& part, int index, int count) {
    if (size_t(index) < part.size()) part.insert(part.begin() + index, size_t(count), 0);
}

}  // namespace

// The setters are const because storage is rearranged behind const reads, as when the const Cell
// turns a cell whole. Each one extends its column's part as SetPart does and leaves the other
// parts of the cell alone.
void TK8GridView::SetShape(int col, int row, uint8_t shape) const { SetPart(colCells_[size_t(col)].Shape, row, shape, rows_); }
void TK8GridView::SetRef(int col, int row, uint32_t ref) const { SetPart(colCells_[size_t(col)].Ref, row, ref, rows_); }
void TK8GridView::SetBits(int col, int row, int64_t bits) const { SetPart(colCells_[size_t(col)].Bits, row, bits, rows_); }
void TK8GridView::SetStyle(int col, int row, uint16_t style) const {
    SetPart(colCells_[size_t(col)].Style, row, style, rows_);
}
void TK8GridView::SetTag(int col, int row, int32_t tag) const { SetPart(colCells_[size_t(col)].Tag, row, tag, rows_); }

int32_t TK8GridView::CellTag(int col, int row) const {
    CheckCell(col, row);
    if (ShapeOf(col, row) == kWholeShape) return full_[RefOf(col, row) - 1].Tag;
    return PartAt(colCells_[size_t(col)].Tag, row);
}

void TK8GridView::PutCellTag(int col, int row, int32_t tag) {
    CheckCell(col, row);
    if (ShapeOf(col, row) == kWholeShape)
        full_[RefOf(col, row) - 1].Tag = tag;
    else
        SetTag(col, row, tag);
}

// The index of the shape, added when new; kNoShape when the table is full.
int TK8GridView::ShapeIndex(VarType kind, uint8_t flags, uint16_t format) const {
    // An untyped cell without flags has the fixed index kPlainShape and needs no search. Shapes
    // are shared by kind, flags and format, so a column of one kind and format costs one entry.
    if (kind == VarType::Null && flags == 0) return kPlainShape;
    const TCellShape shape{kind, flags, format};
    for (size_t i = 0; i < shapes_.size(); ++i)
        if (shapes_[i] == shape && i != kWholeShape) return int(i);
    if (shapes_.size() > UINT8_MAX) return kNoShape;
    shapes_.push_back(shape);
    return int(shapes_.size() - 1);
}

// The index of the style, added when new; -1 when there are too many.
int TK8GridView::StyleIndex(const TGridCellProp& p) {
    // The key is the raw bytes of five fixed-width numbers followed by the font name. The name
    // comes last, so its varying length cannot make two different styles look alike. Bold with
    // ReadOnly gives the flag number 1 + 8 = 9.
    std::string key;
    key.reserve(24 + p.FontName.size());
    for (int64_t x : {int64_t(p.Color), int64_t(p.FontColor), int64_t(p.FontSize), int64_t(p.Alignment),
                      int64_t(p.Bold) | int64_t(p.Italic) << 1 | int64_t(p.Underline) << 2 | int64_t(p.ReadOnly) << 3})
        key.append(reinterpret_cast<const char*>(&x), sizeof x);
    key += p.FontName;
    auto it = styleIndex_.find(key);
    if (it != styleIndex_.end()) return it->second;
    // Cells store the index plus one in a uint16_t, with 0 meaning no style, so the last usable
    // index is 65534.
    if (styles_.size() >= UINT16_MAX) return -1;
    styles_.push_back(p);
    styleIndex_.emplace(std::move(key), uint16_t(styles_.size() - 1));
    return int(styles_.size() - 1);
}

// The text a cell shows, by its shape: a whole cell holds it, a formatted cell has it made anew
// from its value on each call, and other cells have it in the arena.
std::string TK8GridView::SlotText(int col, int row) const {
    const uint8_t shape = ShapeOf(col, row);
    if (shape == kWholeShape) return full_[RefOf(col, row) - 1].Text;
    if (shapes_[shape].Flags & sfFormat) return formats_[shapes_[shape].Format].second(SlotValue(col, row));
    return std::string(texts_.At(RefOf(col, row)));
}

void TK8GridView::DropText(int col, int row) const {
    const uint8_t shape = ShapeOf(col, row);
    if (shape != kWholeShape && !(shapes_[shape].Flags & sfFormat)) texts_.Drop(RefOf(col, row));
}

// Rewriting cells leaves their old texts behind: when those are most of
// the arena, the live texts move to a fresh one.
void TK8GridView::CompactTexts() {
    // Copying waits until at least 1 MiB is garbage and garbage is no less than live text, so the
    // cost of a copy is spread over many rewrites. With 3 MiB live, 2 MiB of garbage is left
    // alone.
    if (texts_.Garbage() < (size_t(1) << 20) || texts_.Garbage() < texts_.Live()) return;
    TTextArena fresh;
    for (int c = 0; c < cols_; ++c) {
        TColumnCells& cells = colCells_[size_t(c)];
        for (size_t r = 0; r < cells.Ref.size(); ++r) {
            const uint8_t shape = PartAt(cells.Shape, int(r));
            // Formatted and empty cells have Ref 0 and are passed over. A whole cell's Ref is an
            // entry number in full_, not a place in the arena, and must stay as it is.
            if (cells.Ref[r] && shape != kWholeShape) cells.Ref[r] = fresh.Add(texts_.At(cells.Ref[r]));
        }
    }
    texts_ = std::move(fresh);
}

// Turns the cell whole on first need and answers the cell itself, ready to be changed in place.
// Text and value are taken before StoreWhole, which drops the arena text and zeroes the bits they
// come from. A formatted cell becomes fixed text this way, and its shared format no longer
// applies.
TGridCell& TK8GridView::Whole(int col, int row) const {
    if (ShapeOf(col, row) == kWholeShape) return full_[RefOf(col, row) - 1];
    std::string text = SlotText(col, row);
    Variant value = KeptValue(col, row);
    StoreWhole(col, row, std::move(text), value);
    return full_[RefOf(col, row) - 1];
}

// The cell becomes a whole cell holding text and value, and its style.
void TK8GridView::StoreWhole(int col, int row, std::string text, const Variant& value) const {
    // The old text is given back while Shape and Ref still say what it was.
    DropText(col, row);
    uint32_t index;
    if (!freeFull_.empty()) {
        index = freeFull_.back();
        freeFull_.pop_back();
    } else {
        full_.emplace_back();
        index = uint32_t(full_.size() - 1);
    }
    TGridCell& cell = full_[index];
    cell.Text = std::move(text);
    cell.Value = value;
    // The shared style is copied into the cell and its number cleared, because from now on the
    // cell's own fields are read. The tag below moves in the same way.
    if (const uint16_t style = StyleOf(col, row)) {
        const TGridCellProp& p = styles_[style - 1];
        cell.Color = p.Color;
        cell.FontColor = p.FontColor;
        cell.FontName = p.FontName;
        cell.FontSize = p.FontSize;
        cell.Bold = p.Bold;
        cell.Italic = p.Italic;
        cell.Underline = p.Underline;
        cell.Alignment = p.Alignment;
        cell.ReadOnly = p.ReadOnly;
        SetStyle(col, row, 0);
    }
    if (const int32_t tag = PartAt(colCells_[size_t(col)].Tag, row)) {
        cell.Tag = tag;
        SetTag(col, row, 0);
    }
    SetShape(col, row, kWholeShape);
    // Stored as index plus one, so entry 0 of full_ becomes Ref 1 and a zero Ref still means
    // nothing held.
    SetRef(col, row, index + 1);
    SetBits(col, row, 0);
}

void TK8GridView::Release(int col, int row) {
    if (ShapeOf(col, row) == kWholeShape) {
        const uint32_t index = RefOf(col, row) - 1;
        // The entry is reset before it is listed as free, so StoreWhole finds default fields in a
        // reused entry just as in a new one.
        full_[index] = TGridCell{};
        freeFull_.push_back(index);
    } else {
        DropText(col, row);
    }
    // The cell ends as a plain one with Ref 0, so releasing it a second time drops nothing and
    // does no harm.
    SetShape(col, row, kPlainShape);
    SetRef(col, row, 0);
    SetBits(col, row, 0);
    SetStyle(col, row, 0);
    SetTag(col, row, 0);
}

void TK8GridView::ReleaseRows(int first, int last) {
    // The rows are [first, last). Styles and tags past the end of Ref are left alone, so callers
    // must cut or erase the parts afterwards, as Resize and DeleteRows do.
    for (int c = 0; c < cols_; ++c) {
        // only texts and whole cells are given back; rows past the end of
        // the column's references hold neither
        const int end = std::min(last, int(colCells_[size_t(c)].Ref.size()));
        for (int r = first; r < end; ++r) Release(c, r);
    }
}

// The typed value the cell keeps: null for a text cell whose text a text
// format makes (PutTextOf).
Variant TK8GridView::KeptValue(int col, int row) const {
    const uint8_t shape = ShapeOf(col, row);
    // SlotValue would give the number behind such a text; callers that store the result again must
    // not turn a text cell into a typed one.
    return shape != kWholeShape && (shapes_[shape].Flags & sfText) ? Variant() : SlotValue(col, row);
}

Variant TK8GridView::SlotValue(int col, int row) const {
    const uint8_t shape = ShapeOf(col, row);
    if (shape == kWholeShape) return full_[RefOf(col, row) - 1].Value;
    const int64_t bits = BitsOf(col, row);
    switch (shapes_[shape].Kind) {
        case VarType::Null: return {};
        case VarType::Boolean: return Variant(bits != 0);
        case VarType::Integer: return Variant(int32_t(bits));
        case VarType::Int64: return Variant(bits);
        case VarType::Currency: return Variant(Currency::FromRaw(bits));
        case VarType::Double:
        case VarType::DateTime: {
            double d;
            // The eight bytes are copied back as ValueBits put them in, so a double returns bit
            // for bit; a cast from the integer would convert the number instead.
            std::memcpy(&d, &bits, sizeof d);
            return shapes_[shape].Kind == VarType::Double ? Variant(d) : Variant::FromDateTime(d);
        }
        case VarType::Text: return Variant(std::string(texts_.At(RefOf(col, row))));
    }
    return {};
}

// The bits a value of eight bytes at most is kept in (a text value's text
// is the cell's text).
int64_t TK8GridView::ValueBits(const Variant& value) {
    int64_t bits = 0;
    switch (value.Type()) {
        case VarType::Boolean: bits = value.AsBoolean(); break;
        case VarType::Integer:
        case VarType::Int64: bits = value.AsInt64(); break;
        case VarType::Currency: bits = value.AsCurrency().Value; break;
        case VarType::Double:
        case VarType::DateTime: {
            double d = value.Type() == VarType::DateTime ? double(value.AsDateTime()) : value.AsDouble();
            std::memcpy(&bits, &d, sizeof d);
            break;
        }
        case VarType::Text:
        case VarType::Null: break;
    }
    return bits;
}

// A plain text cell (no typed value): the text in the arena, or nothing.
void TK8GridView::StoreText(int col, int row, std::string_view text) {
    TColumnCells& cells = colCells_[size_t(col)];
    const uint8_t old = PartAt(cells.Shape, row);
    if (old == kWholeShape) {
        TGridCell& cell = full_[cells.Ref[size_t(row)] - 1];
        cell.Text.assign(text);
        cell.Value = Variant();
        return;
    }
    const uint32_t oldRef = PartAt(cells.Ref, row);
    if (text.empty() && old == kPlainShape && oldRef == 0) return;  // holds nothing, stays so
    uint32_t ref = 0;
    if (!text.empty() && !(ref = texts_.Add(text))) {
        StoreWhole(col, row, std::string(text), Variant());  // a text too long for the arena
        return;
    }
    // The way out through StoreWhole drops the old text itself, so it is counted as garbage just
    // once on either path.
    if (oldRef && !(shapes_[old].Flags & sfFormat)) texts_.Drop(oldRef);
    SetPart(cells.Shape, row, kPlainShape, rows_);
    SetPart(cells.Ref, row, ref, rows_);
    SetPart(cells.Bits, row, int64_t(0), rows_);
    // Compacting must wait until Shape and Ref are in place: it reads them to find live texts and
    // rewrites the Refs.
    if (oldRef) CompactTexts();
}

// Stores text and value as compactly as they allow: plain text for null, a shared shape with the
// value's bits where the value fits one, and a whole cell otherwise. Unlike WriteText it asks no
// listener. Style and tag stay with the cell in each case.
void TK8GridView::StoreCell(int col, int row, std::string text, const Variant& value) {
    if (value.IsNull()) {
        StoreText(col, row, text);
        return;
    }
    if (ShapeOf(col, row) == kWholeShape) {
        TGridCell& cell = full_[RefOf(col, row) - 1];
        cell.Text = std::move(text);
        cell.Value = value;
        return;
    }
    const int shape = ShapeIndex(value.Type(), 0, 0);
    // SlotValue rebuilds a Text value from the arena text, so the two must be equal for one copy
    // to serve both.
    if (shape == kNoShape || (value.Type() == VarType::Text && value.AsString() != text)) {
        // a text value of its own: the cell is kept whole
        StoreWhole(col, row, std::move(text), value);
        return;
    }
    const uint32_t ref = text.empty() ? 0 : texts_.Add(text);
    if (!text.empty() && !ref) {
        StoreWhole(col, row, std::move(text), value);  // a text too long for the arena
        return;
    }
    DropText(col, row);
    SetShape(col, row, uint8_t(shape));
    SetRef(col, row, ref);
    SetBits(col, row, ValueBits(value));
    CompactTexts();
}

// Cells that go away are released first, while their parts can still be read, so arena text is
// counted as garbage and entries of full_ can be reused. Then the containers are cut or extended
// and the counts set, and merges, marks and the current cell are brought within them. Counts are
// not checked here; SetColCount and SetRowCount refuse negative ones.
void TK8GridView::Resize(int cols, int rows) {
    const int keepC = std::min(cols, cols_);
    if (rows < rows_) {
        const int oldCols = cols_;
        // ReleaseRows goes over cols_ columns; narrowed for the call, it leaves out the dropped
        // columns, which the loop below releases whole.
        cols_ = keepC;
        ReleaseRows(rows, rows_);
        cols_ = oldCols;
    }
    for (int c = cols; c < cols_; ++c)
        for (int r = 0, end = int(colCells_[size_t(c)].Ref.size()); r < end; ++r) Release(c, r);
    colCells_.resize(size_t(cols));
    if (rows < rows_)
        for (TColumnCells& cells : colCells_) {
            // New rows hold nothing and cost nothing: the parts only lose
            // the rows dropped.
            TruncatePart(cells.Shape, size_t(rows));
            TruncatePart(cells.Ref, size_t(rows));
            TruncatePart(cells.Bits, size_t(rows));
            TruncatePart(cells.Style, size_t(rows));
            TruncatePart(cells.Tag, size_t(rows));
        }
    // The table starts with the plain shape and the whole shape, whose fixed indices ShapeIndex
    // and the tests against kWholeShape rely on.
    if (shapes_.empty()) shapes_ = {TCellShape{}, TCellShape{VarType::Null, sfWhole, 0}};
    columns_.resize(size_t(cols));
    for (int c = cols_; c < cols; ++c) columns_[c].Width = DefaultColWidth;
    rowHeights_.resize(size_t(rows), DefaultRowHeight);
    rowVisible_.resize(size_t(rows), true);
    cols_ = cols;
    rows_ = rows;
    fixedCols_ = std::min(fixedCols_, cols_);
    fixedRows_ = std::min(fixedRows_, rows_);
    // Merges, marks and the selection keep only what still fits.
    auto fits = [&](const TGridRect& r) { return r.Right < cols_ && r.Bottom < rows_; };
    // A merge or mark reaching past the new edge is removed, not shortened: with 10 rows left, one
    // over rows 8 to 10 goes.
    merges_.erase(std::remove_if(merges_.begin(), merges_.end(), [&](const auto& r) { return !fits(r); }), merges_.end());
    marks_.erase(std::remove_if(marks_.begin(), marks_.end(), [&](const auto& m) { return !fits(m.Range); }), marks_.end());
    if (col_ >= cols_ || row_ >= rows_) {
        // With no columns or rows left the number becomes 0 though no such cell exists; code using
        // it must check, as ValueText does.
        col_ = std::clamp(col_, 0, std::max(0, cols_ - 1));
        row_ = std::clamp(row_, 0, std::max(0, rows_ - 1));
        selection_.assign(1, TGridRect{col_, row_, col_, row_});
    }
}

void TK8GridView::SetColCount(int count) {
    if (count < 0) throw EQELException("表格“" + Name + "”的列数不能为负。");
    if (count != cols_) Resize(count, rows_);
}

void TK8GridView::SetRowCount(int count) {
    if (count < 0) throw EQELException("表格“" + Name + "”的行数不能为负。");
    if (count != rows_) Resize(cols_, count);
}

void TK8GridView::SetFixedCols(int count) {
    if (count < 0 || count > cols_) throw EQELException("表格“" + Name + "”的固定列数越界：" + std::to_string(count) + "。");
    fixedCols_ = count;
}

void TK8GridView::SetFixedRows(int count) {
    if (count < 0 || count > rows_) throw EQELException("表格“" + Name + "”的固定行数越界：" + std::to_string(count) + "。");
    fixedRows_ = count;
}

void TK8GridView::CheckCol(int col) const {
    if (col < 0 || col >= cols_) throw EQELException("表格“" + Name + "”没有第 " + std::to_string(col) + " 列。");
}

void TK8GridView::CheckRow(int row) const {
    if (row < 0 || row >= rows_) throw EQELException("表格“" + Name + "”没有第 " + std::to_string(row) + " 行。");
}

void TK8GridView::NoCell(int col, int row) const {
    throw EQELException("表格“" + Name + "”没有单元格（" + std::to_string(col) + "，" + std::to_string(row) + "）。");
}

std::string TK8GridView::Cells(int col, int row) const {
    CheckCell(col, row);
    return SlotText(col, row);
}

void TK8GridView::PutCell(int col, int row, std::string text, const Variant& value) {
    CheckCell(col, row);
    StoreCell(col, row, std::move(text), value);
}

void TK8GridView::PutText(int col, int row, std::string_view text) {
    CheckCell(col, row);
    StoreText(col, row, text);
}

void TK8GridView::PutValue(int col, int row, const Variant& value, int format) { PutFormatted(col, row, value, format, 0); }

void TK8GridView::PutTextOf(int col, int row, const Variant& value, int format) {
    PutFormatted(col, row, value, format, sfText);
}

// Keeps the value and a format number in place of a text, and SlotText makes the text when asked.
// Null and Text values, whole cells, and a full shape table take the other way: the text is made
// once, here, and stored by StoreCell. With sfText the cell counts as text, so that way stores no
// value beside it.
void TK8GridView::PutFormatted(int col, int row, const Variant& value, int format, uint8_t flags) {
    CheckCell(col, row);
    if (format < 0 || size_t(format) >= formats_.size())
        throw EQELException("表格“" + Name + "”没有第 " + std::to_string(format) + " 种文本格式。");
    const int shape = value.IsNull() || value.Type() == VarType::Text || ShapeOf(col, row) == kWholeShape
                          ? kNoShape
                          : ShapeIndex(value.Type(), uint8_t(sfFormat | flags), uint16_t(format));
    if (shape == kNoShape) {
        StoreCell(col, row, formats_[size_t(format)].second(value), flags & sfText ? Variant() : value);
        return;
    }
    // The old shape still has to be in place here: DropText reads it to tell whether Ref is a
    // place in the arena.
    DropText(col, row);
    TColumnCells& cells = colCells_[size_t(col)];
    SetPart(cells.Shape, row, uint8_t(shape), rows_);
    SetPart(cells.Ref, row, uint32_t(0), rows_);
    SetPart(cells.Bits, row, ValueBits(value), rows_);
}

// A cell not whole takes the style shared; false when there are too many.
bool TK8GridView::PutStyle(int col, int row, const TGridCellProp& prop) {
    if (ShapeOf(col, row) == kWholeShape) return false;
    // The default style is stored as 0 rather than as an entry, so clearing a cell's style uses no
    // room in the table.
    if (prop == TGridCellProp{}) {
        SetStyle(col, row, 0);
        return true;
    }
    const int style = StyleIndex(prop);
    if (style < 0) return false;
    SetStyle(col, row, uint16_t(style + 1));
    return true;
}

void TK8GridView::PutCellProp(int col, int row, const TGridCellProp& prop) {
    CheckCell(col, row);
    if (prop.FontSize < 0) throw EQELException("字号不能小于零：" + std::to_string(prop.FontSize));
    // When this fails, the cell is whole already, or the style table is full and Whole makes it
    // so.
    if (PutStyle(col, row, prop)) return;
    TGridCell& c = Whole(col, row);
    c.Color = prop.Color;
    c.FontColor = prop.FontColor;
    c.FontName = prop.FontName;
    c.FontSize = prop.FontSize;
    c.Bold = prop.Bold;
    c.Italic = prop.Italic;
    c.Underline = prop.Underline;
    c.Alignment = prop.Alignment;
    c.ReadOnly = prop.ReadOnly;
}

void TK8GridView::PutCellColor(int col, int row, TColor color) {
    CheckCell(col, row);
    if (ShapeOf(col, row) != kWholeShape) {
        // Rows coloured alike ask for the same style again and again.
        const uint16_t from = StyleOf(col, row);
        // The cache remembers one step: style colorFrom_ painted colorOf_ becomes style colorTo_.
        // A hit skips building the style and its key. It holds because a style's number keeps its
        // meaning until ClearCells, which resets all three.
        if (from == colorFrom_ && color == colorOf_) {
            SetStyle(col, row, colorTo_);
            return;
        }
        TGridCellProp prop = CellProp(col, row);
        prop.Color = color;
        if (PutStyle(col, row, prop)) {
            colorFrom_ = from, colorOf_ = color, colorTo_ = StyleOf(col, row);
            return;
        }
    }
    Whole(col, row).Color = color;
}

// A key that is already known returns its index and the function passed is ignored, so one key
// must stand for one way of formatting.
int TK8GridView::TextFormat(const std::string& key, std::function<std::string(const Variant&)> format) {
    for (size_t i = 0; i < formats_.size(); ++i)
        if (formats_[i].first == key) return int(i);
    if (formats_.size() > UINT16_MAX) throw EQELException("表格“" + Name + "”的文本格式太多。");
    formats_.emplace_back(key, std::move(format));
    return int(formats_.size() - 1);
}

// Writes text, and value when given, asking the listener on the way: ConvertData may rewrite the
// text, BeforeDataChange may rewrite or refuse it, and AfterDataChange is told. The value is kept
// only while the text is the one it came with. Answers false just when BeforeDataChange refuses.
bool TK8GridView::WriteText(int col, int row, std::string text, const Variant* value) {
    CheckCell(col, row);
    if (listener_) {
        // A converted text no longer is the value's text.
        const std::string incoming = text;
        listener_->ConvertData(*this, col, row, text);
        if (text != incoming) value = nullptr;
    }
    // An unchanged text is stored again without further listener calls, because the value behind
    // it may differ. When no value comes along, the cell loses its typed value even though it
    // looks the same.
    if (text == SlotText(col, row)) {
        std::string same = std::move(text);
        StoreCell(col, row, std::move(same), value ? *value : Variant());
        return true;
    }
    if (listener_) {
        std::string proposed = text;
        bool accept = true;
        listener_->BeforeDataChange(*this, col, row, proposed, accept);
        if (!accept) return false;
        bool same = proposed == text;
        text = std::move(proposed);
        CheckCell(col, row);  // the listener may have changed the grid
        // Taken after BeforeDataChange, which may itself have written to the cell, so that the
        // restore below returns to the latest state.
        std::string oldText = SlotText(col, row);
        Variant oldValue = KeptValue(col, row);
        StoreCell(col, row, std::move(text), value && same ? *value : Variant());
        try {
            listener_->AfterDataChange(*this, col, row);
        } catch (...) {
            // A value the listener could not take (too large to add up, say)
            // is refused: the cell shows what it held before.
            if (col < cols_ && row < rows_) StoreCell(col, row, std::move(oldText), oldValue);
            throw;
        }
        return true;
    }
    StoreCell(col, row, std::move(text), value ? *value : Variant());
    return true;
}

bool TK8GridView::SetCells(int col, int row, std::string text) { return WriteText(col, row, std::move(text), nullptr); }

// Cells without a typed value answer their text, an empty cell the empty text, rather than null. A
// cell made by PutTextOf counts as text too; the value behind it is not given out.
Variant TK8GridView::CellValue(int col, int row) const {
    CheckCell(col, row);
    const uint8_t shape = ShapeOf(col, row);
    if (shape == kWholeShape) {
        const TGridCell& cell = full_[RefOf(col, row) - 1];
        return cell.Value.IsNull() ? Variant(cell.Text) : cell.Value;
    }
    return shapes_[shape].Kind == VarType::Null || (shapes_[shape].Flags & sfText) ? Variant(SlotText(col, row))
                                                                                   : SlotValue(col, row);
}

bool TK8GridView::SetCellValue(int col, int row, const Variant& value) {
    std::string text;
    switch (value.Type()) {
        case VarType::Double: text = FloatToStr(value.AsDouble()); break;
        case VarType::DateTime: text = DateTimeToStr(value.AsDateTime()); break;
        default: text = value.AsString(); break;
    }
    return WriteText(col, row, std::move(text), &value);
}

// Asking for the cell makes it whole, and the const form does the same, so it then carries its own
// text and style. Cells, CellValue and CellProp read without that cost. Writes through the
// reference reach no listener.
TGridCell& TK8GridView::Cell(int col, int row) {
    CheckCell(col, row);
    return Whole(col, row);
}

const TGridCell& TK8GridView::Cell(int col, int row) const {
    CheckCell(col, row);
    return Whole(col, row);
}

bool TK8GridView::CanEdit(int col, int row) const {
    CheckCell(col, row);
    // Each level can forbid editing: the grid, its options, the fixed area, the column, hidden
    // lines, then the cell's own ReadOnly. The last is read in place, without making the cell
    // whole.
    if (ReadOnly || !(Options & goEditing)) return false;
    if (col < fixedCols_ || row < fixedRows_) return false;
    if (columns_[col].ReadOnly || !columns_[col].Visible || !rowVisible_[row]) return false;
    if (ShapeOf(col, row) == kWholeShape) return !full_[RefOf(col, row) - 1].ReadOnly;
    const uint16_t style = StyleOf(col, row);
    return !style || !styles_[style - 1].ReadOnly;
}

void TK8GridView::ClearCells() {
    // Fresh parts, not parts assigned empty: an assigned part keeps its
    // memory with the old rows in it, which must read as zero past its end.
    colCells_.clear();
    colCells_.resize(size_t(cols_));
    // The cells' numbers are gone already, so arena, styles and whole cells are emptied together;
    // emptying these alone would leave numbers that point at nothing. Shapes and formats stay, so
    // the format numbers handed out by TextFormat remain valid.
    texts_.Clear();
    styles_.clear();
    styleIndex_.clear();
    colorFrom_ = colorTo_ = 0;
    colorOf_ = clDefault;
    full_.clear();
    freeFull_.clear();
}

TGridCellProp TK8GridView::CellProp(int col, int row) const {
    CheckCell(col, row);
    if (ShapeOf(col, row) != kWholeShape) {
        const uint16_t style = StyleOf(col, row);
        return style ? styles_[style - 1] : TGridCellProp{};
    }
    const TGridCell& c = full_[RefOf(col, row) - 1];
    return {c.Color, c.FontColor, c.FontName, c.FontSize, c.Bold, c.Italic, c.Underline, c.Alignment, c.ReadOnly};
}

// The listener may first adjust the style in ConvertProp, then refuse it in BeforePropChange;
// AfterPropChange runs once it is stored. A style equal to the present one answers true without
// either of the last two calls.
bool TK8GridView::SetCellProp(int col, int row, const TGridCellProp& prop) {
    CheckCell(col, row);
    TGridCellProp next = prop;
    if (listener_) listener_->ConvertProp(*this, col, row, next);
    if (next.FontSize < 0) throw EQELException("字号不能小于零：" + std::to_string(next.FontSize));
    if (next == CellProp(col, row)) return true;
    if (listener_) {
        bool accept = true;
        listener_->BeforePropChange(*this, col, row, next, accept);
        if (!accept) return false;
    }
    if (ShapeOf(col, row) != kWholeShape) {
        // A cell's style alone is shared with the cells of the same style.
        if (PutStyle(col, row, next)) {
            if (listener_) listener_->AfterPropChange(*this, col, row);
            return true;
        }
    }
    TGridCell& c = Whole(col, row);
    c.Color = next.Color;
    c.FontColor = next.FontColor;
    c.FontName = std::move(next.FontName);
    c.FontSize = next.FontSize;
    c.Bold = next.Bold;
    c.Italic = next.Italic;
    c.Underline = next.Underline;
    c.Alignment = next.Alignment;
    c.ReadOnly = next.ReadOnly;
    if (listener_) listener_->AfterPropChange(*this, col, row);
    return true;
}

bool TK8GridView::SetCellFont(int col, int row, const std::string& name, int size, bool bold, bool italic,
                              bool underline) {
    TGridCellProp prop = CellProp(col, row);
    prop.FontName = name;
    prop.FontSize = size;
    prop.Bold = bold;
    prop.Italic = italic;
    prop.Underline = underline;
    return SetCellProp(col, row, prop);
}

TGridColumn& TK8GridView::Columns(int col) {
    CheckCol(col);
    return columns_[col];
}

const TGridColumn& TK8GridView::Columns(int col) const {
    CheckCol(col);
    return columns_[col];
}

std::string TK8GridView::ColumnCaption(int col) const {
    const TGridColumn& c = Columns(col);
    // The last fixed row serves as header when the column has no caption of its own; with two
    // fixed rows that is row 1.
    if (!c.Caption.empty() || fixedRows_ == 0) return c.Caption;
    return SlotText(col, fixedRows_ - 1);
}

int TK8GridView::RowHeight(int row) const {
    CheckRow(row);
    return rowHeights_[row];
}

void TK8GridView::SetRowHeight(int row, int height) {
    CheckRow(row);
    rowHeights_[row] = height;
}

bool TK8GridView::RowVisible(int row) const {
    CheckRow(row);
    return rowVisible_[row];
}

void TK8GridView::SetRowVisible(int row, bool visible) {
    CheckRow(row);
    rowVisible_[row] = visible;
}

namespace {

// Moves the rows or columns of a range after an insertion (count > 0) or
// deletion (count < 0) at index; answers false when a deleted line held
// the whole range.
bool ShiftRange(int& lo, int& hi, int index, int count) {
    if (count > 0) {
        // An insertion at the range's first line pushes the whole range on; one further inside
        // makes it grow. Rows 2 to 4 become 3 to 5 for one row at 2, and 2 to 5 for one at 3.
        if (lo >= index) lo += count;
        if (hi >= index) hi += count;
        return true;
    }
    int n = -count, end = index + n;  // deleted [index, end)
    if (lo >= index && hi < end) return false;
    // Lines behind the cut move up by n, and a range that loses its top starts at index. With rows
    // 3 and 4 deleted (index 3, end 5), 2 to 6 becomes 2 to 4, 4 to 6 becomes 3 to 4, and 1 to 4
    // becomes 1 to 2.
    auto map = [&](int v) { return v >= end ? v - n : (v >= index ? index : v); };
    int nlo = map(lo), nhi = hi >= end ? hi - n : std::min(hi, index - 1);
    lo = nlo;
    hi = std::max(nlo, nhi);
    return true;
}

template <class List, class Get>
void ShiftAll(List& list, Get get, bool rows, int index, int count) {
    for (size_t i = 0; i < list.size();) {
        // get reaches the rectangle inside the entry by reference, so ShiftRange changes the list
        // itself. After an erase i stays, as the next entry has moved into its place.
        TGridRect& r = get(list[i]);
        bool keep = rows ? ShiftRange(r.Top, r.Bottom, index, count) : ShiftRange(r.Left, r.Right, index, count);
        if (keep)
            ++i;
        else
            list.erase(list.begin() + long(i));
    }
}

}  // namespace

void TK8GridView::InsertRows(int index, int count) {
    // An index equal to rows_ appends at the end. The cells' numbers move down with the parts,
    // while arena texts and entries of full_ stay where they are.
    if (index < 0 || index > rows_ || count < 0)
        throw EQELException("表格“" + Name + "”的插入行位置越界：" + std::to_string(index) + "。");
    if (count == 0) return;
    for (TColumnCells& cells : colCells_) {
        InsertPart(cells.Shape, index, count), InsertPart(cells.Ref, index, count);
        InsertPart(cells.Bits, index, count), InsertPart(cells.Style, index, count);
        InsertPart(cells.Tag, index, count);
    }
    rowHeights_.insert(rowHeights_.begin() + index, size_t(count), DefaultRowHeight);
    rowVisible_.insert(rowVisible_.begin() + index, size_t(count), true);
    rows_ += count;
    ShiftAll(merges_, [](TGridRect& r) -> TGridRect& { return r; }, true, index, count);
    ShiftAll(marks_, [](TGridRangeMark& m) -> TGridRect& { return m.Range; }, true, index, count);
    if (row_ >= index) row_ += count;
    // An insertion right behind the frozen rows leaves their count alone: with FrozenRow 2, a row
    // put in at 2 keeps it at 2, and one put in at 1 makes it 3.
    if (FrozenRow > index) FrozenRow += count;
    // Selected ranges are not shifted; the selection falls back to the current cell.
    selection_.assign(1, TGridRect{col_, row_, col_, row_});
}

void TK8GridView::MoveRows(int from, int count, int to) {
    if (count < 0 || from < 0 || from + count > rows_ || to < 0 || to + count > rows_)
        throw EQELException("表格“" + Name + "”的移动行越界：" + std::to_string(from) + "。");
    if (count == 0 || from == to) return;
    // The block's first row ends up at to. Moving two rows from 1 to 4 touches rows 1 to 5, and
    // the three rows passed over move up by two: the order 1 2 3 4 5 becomes 3 4 5 1 2.
    const int lo = std::min(from, to), hi = std::max(from, to) + count - 1;  // rows that change place
    for (const TGridRect& m : merges_)
        if (m.Bottom >= lo && m.Top <= hi)
            throw EQELException("表格“" + Name + "”的合并单元格所在的行不能移动。");
    auto rotateRows = [&](auto& v, size_t width) {
        auto first = v.begin() + long(size_t(lo) * width), last = v.begin() + long(size_t(hi + 1) * width);
        auto middle = from < to ? v.begin() + long(size_t(from + count) * width) : v.begin() + long(size_t(from) * width);
        std::rotate(first, middle, last);
    };
    for (TColumnCells& cells : colCells_) {
        auto rotate = [&](auto& part) {
            if (part.size() <= size_t(lo)) return;  // nothing in the rows that move
            // The rotation needs all rows of the range present; rows added by this resize hold
            // zeros, because the memory past a part's end is kept zeroed.
            if (part.size() <= size_t(hi)) part.resize(size_t(hi) + 1);
            rotateRows(part, 1);
        };
        rotate(cells.Shape), rotate(cells.Ref), rotate(cells.Bits), rotate(cells.Style), rotate(cells.Tag);
    }
    rotateRows(rowHeights_, 1);
    rotateRows(rowVisible_, 1);
    // The current cell follows its row: inside the block it moves with it, and among the rows
    // passed over it steps count the other way.
    if (row_ >= from && row_ < from + count)
        row_ += to - from;
    else if (row_ >= lo && row_ <= hi)
        row_ += from < to ? -count : count;
    selection_.assign(1, TGridRect{col_, row_, col_, row_});
}

void TK8GridView::DeleteRows(int index, int count) {
    if (index < 0 || count < 0 || index + count > rows_)
        throw EQELException("表格“" + Name + "”的删除行越界：" + std::to_string(index) + "。");
    if (count == 0) return;
    // Must come before the parts are erased: Ref and Shape say which arena texts and whole cells
    // to give back.
    ReleaseRows(index, index + count);
    for (TColumnCells& cells : colCells_) {
        ErasePart(cells.Shape, index, count), ErasePart(cells.Ref, index, count);
        ErasePart(cells.Bits, index, count), ErasePart(cells.Style, index, count);
        ErasePart(cells.Tag, index, count);
    }
    rowHeights_.erase(rowHeights_.begin() + index, rowHeights_.begin() + index + count);
    rowVisible_.erase(rowVisible_.begin() + index, rowVisible_.begin() + index + count);
    rows_ -= count;
    fixedRows_ = std::min(fixedRows_, rows_);
    ShiftAll(merges_, [](TGridRect& r) -> TGridRect& { return r; }, true, index, -count);
    ShiftAll(marks_, [](TGridRangeMark& m) -> TGridRect& { return m.Range; }, true, index, -count);
    // Below the cut the current row moves up with its contents; on a deleted row it goes to the
    // row now at index, or to the last one left.
    if (row_ >= index + count)
        row_ -= count;
    else if (row_ >= index)
        row_ = std::min(index, std::max(0, rows_ - 1));
    // Frozen rows above index survive a cut that takes the rest of them. FrozenRow 5 losing rows 1
    // to 3 becomes 2; FrozenRow 2 losing five rows from 1 becomes 1.
    if (FrozenRow > index) FrozenRow = std::max(index, FrozenRow - count);
    selection_.assign(1, TGridRect{col_, row_, col_, row_});
}

void TK8GridView::InsertCols(int index, int count) {
    if (index < 0 || index > cols_ || count < 0)
        throw EQELException("表格“" + Name + "”的插入列位置越界：" + std::to_string(index) + "。");
    if (count == 0) return;
    colCells_.insert(colCells_.begin() + index, size_t(count), TColumnCells{});
    TGridColumn blank;
    blank.Width = DefaultColWidth;
    columns_.insert(columns_.begin() + index, size_t(count), blank);
    cols_ += count;
    ShiftAll(merges_, [](TGridRect& r) -> TGridRect& { return r; }, false, index, count);
    ShiftAll(marks_, [](TGridRangeMark& m) -> TGridRect& { return m.Range; }, false, index, count);
    if (col_ >= index) col_ += count;
    if (FrozenCol > index) FrozenCol += count;
    selection_.assign(1, TGridRect{col_, row_, col_, row_});
}

void TK8GridView::DeleteCols(int index, int count) {
    if (index < 0 || count < 0 || index + count > cols_)
        throw EQELException("表格“" + Name + "”的删除列越界：" + std::to_string(index) + "。");
    if (count == 0) return;
    int newCols = cols_ - count;
    // Released while the column's parts still exist. Rows past the end of Ref own no arena text or
    // whole cell, and their styles and tags go with the column.
    for (int c = index; c < index + count; ++c)
        for (int r = 0, end = int(colCells_[size_t(c)].Ref.size()); r < end; ++r) Release(c, r);
    colCells_.erase(colCells_.begin() + index, colCells_.begin() + index + count);
    columns_.erase(columns_.begin() + index, columns_.begin() + index + count);
    cols_ = newCols;
    fixedCols_ = std::min(fixedCols_, cols_);
    ShiftAll(merges_, [](TGridRect& r) -> TGridRect& { return r; }, false, index, -count);
    ShiftAll(marks_, [](TGridRangeMark& m) -> TGridRect& { return m.Range; }, false, index, -count);
    if (col_ >= index + count)
        col_ -= count;
    else if (col_ >= index)
        col_ = std::min(index, std::max(0, cols_ - 1));
    if (FrozenCol > index) FrozenCol = std::max(index, FrozenCol - count);
    selection_.assign(1, TGridRect{col_, row_, col_, row_});
}

void TK8GridView::MergeCells(const TGridRect& range) {
    CheckCell(range.Left, range.Top);
    CheckCell(range.Right, range.Bottom);
    if (range.Left > range.Right || range.Top > range.Bottom)
        throw EQELException("表格“" + Name + "”的合并区域无效。");
    for (const TGridRect& m : merges_)
        if (m.Intersects(range)) {
            // Merging the same range again is accepted and adds nothing; other overlaps are
            // refused, so a cell lies in at most one merge and MergeAt can stop at the first hit.
            if (m == range) return;
            throw EQELException("表格“" + Name + "”的合并区域与已合并的单元格重叠。");
        }
    merges_.push_back(range);
}

void TK8GridView::UnmergeCells(const TGridRect& range) {
    // Takes out merges lying wholly inside range; one that reaches past its edge is kept as it is.
    merges_.erase(std::remove_if(merges_.begin(), merges_.end(),
                                 [&](const TGridRect& m) {
                                     return m.Left >= range.Left && m.Right <= range.Right && m.Top >= range.Top &&
                                            m.Bottom <= range.Bottom;
                                 }),
                  merges_.end());
}

std::optional<TGridRect> TK8GridView::MergeAt(int col, int row) const {
    for (const TGridRect& m : merges_)
        if (m.Contains(col, row)) return m;
    return std::nullopt;
}

bool TK8GridView::FocusCell(int col, int row) {
    CheckCell(col, row);
    if (col == col_ && row == row_) return true;
    bool can = true;
    // Asked before anything changes, so a refusal leaves the editor running and the current cell
    // in place.
    if (OnSelectCell) OnSelectCell(*this, col, row, can);
    if (!can) return false;
    // Leaving the cell ends its editor with what the person typed.
    if (TGridInplaceEditor* editor = ActiveEditor()) editor->Commit();
    // Set after the commit: UserEditCell focuses the cell it writes, and while col_ and row_ still
    // name that cell its FocusCell call returns at once.
    col_ = col;
    row_ = row;
    selection_.assign(1, TGridRect{col, row, col, row});
    return true;
}

void TK8GridView::SetSelection(const TGridRect& range) {
    CheckCell(range.Left, range.Top);
    CheckCell(range.Right, range.Bottom);
    // Replaces all ranges but leaves the current cell where it is, so a drag can select without
    // moving it.
    selection_.assign(1, range);
}

void TK8GridView::AddSelection(const TGridRect& range) {
    if (!(Options & goMultiRange)) {
        SetSelection(range);
        return;
    }
    CheckCell(range.Left, range.Top);
    CheckCell(range.Right, range.Bottom);
    selection_.push_back(range);
}

void TK8GridView::SetRangeMark(const std::string& name, const TGridRect& range, TColor color) {
    CheckCell(range.Left, range.Top);
    CheckCell(range.Right, range.Bottom);
    for (TGridRangeMark& m : marks_)
        if (m.Name == name) {
            m.Range = range;
            m.Color = color;
            return;
        }
    marks_.push_back(TGridRangeMark{name, range, color});
}

void TK8GridView::RemoveRangeMark(const std::string& name) {
    marks_.erase(std::remove_if(marks_.begin(), marks_.end(), [&](const auto& m) { return m.Name == name; }),
                 marks_.end());
}

namespace {

// Whether ParseCellRef reads the text as a cell's place ("2,3" or "B3").
bool CellRefParses(std::string_view ref) {
    const std::string t = Trim(ref);
    const size_t comma = t.find(',');
    int col = 0, row = 0;
    // The same tests as in ParseCellRef, which raises where this answers false; the two must
    // change together.
    if (comma != std::string::npos)
        return TryStrToInt(Trim(t.substr(0, comma)), col) && TryStrToInt(Trim(t.substr(comma + 1)), row);
    return platform::ParseCellRef(t, kGridOrigin, col, row);
}

}  // namespace

TGridCoord TK8GridView::ParseCellRef(std::string_view ref) {
    std::string t = Trim(ref);
    size_t comma = t.find(',');
    if (comma != std::string::npos) {
        int c = 0, r = 0;
        // Two numbers are column then row, so 2,3 is column 2, row 3. Nothing here holds them
        // against a grid's size; UserSelectCell and CellMiddle do that.
        if (TryStrToInt(Trim(t.substr(0, comma)), c) && TryStrToInt(Trim(t.substr(comma + 1)), r)) return {c, r};
    } else {
        int col = 0, row = 0;
        if (platform::ParseCellRef(t, kGridOrigin, col, row)) return {col, row};
    }
    throw EQELException("“" + std::string(ref) + "”不是单元格位置（列,行 或 B3）。");
}

int TK8GridView::ColumnByCaption(std::string_view caption, int row) const {
    const std::string name = Trim(caption);
    if (name.empty()) return -1;
    auto answer = [&](const std::vector<int>& found) {
        if (found.size() <= 1) return found.empty() ? -1 : found[0];
        std::string list;
        for (int c : found) list += (list.empty() ? "" : "、") + std::to_string(c);
        throw EQELException("表格“" + Name + "”中标题为“" + name + "”的列不止一个（第 " + list +
                            " 列）：请用列号，如 select " + Name + " " + std::to_string(found[0]) + "," +
                            std::to_string(std::max(row, fixedRows_)) + "。");
    };
    std::vector<int> found;
    for (int c = 0; c < cols_; ++c)
        if (columns_[c].Visible && CaptionMatches(Trim(ColumnCaption(c)), name)) found.push_back(c);
    if (!found.empty()) return answer(found);
    // Captions written into the first rows of the grid itself.
    const int last = row < 0 ? std::min(rows_ - 1, fixedRows_ + 2) : std::min(rows_, row) - 1;
    // With one fixed row and row 5 the rows searched are 1 to 4, those above the row asked for. A
    // negative row means none is given, and up to three rows after the fixed ones are read. The
    // first row with a match decides.
    for (int r = fixedRows_; r <= last; ++r) {
        if (!rowVisible_[r]) continue;
        for (int c = 0; c < cols_; ++c)
            if (columns_[c].Visible && CaptionMatches(Trim(SlotText(c, r)), name)) found.push_back(c);
        if (!found.empty()) return answer(found);
    }
    return -1;
}

// Reads a cell named by a row and a column caption and answers how many words it used; 0 means no
// such cell, and at is then unchanged. Accepted are a row number followed by a caption, or both in
// one word with a comma, in either order. Two numbers count as column and row when numbersToo
// allows it.
size_t TK8GridView::CellByWords(const std::vector<std::string>& words, size_t from, bool numbersToo,
                                TGridCoord& at) const {
    if (from >= words.size()) return 0;
    int row = 0;
    // "<row> <column caption>"
    if (from + 1 < words.size() && TryStrToInt(words[from], row) && row >= 0 && row < rows_) {
        const int col = ColumnByCaption(words[from + 1], row);
        if (col >= 0) {
            at = {col, row};
            return 2;
        }
    }
    const std::string& w = words[from];
    const size_t comma = w.find(',');
    if (comma == std::string::npos || w.find(',', comma + 1) != std::string::npos) return 0;
    const std::string a = Trim(w.substr(0, comma)), b = Trim(w.substr(comma + 1));
    int na = 0, nb = 0;
    const bool aNumber = TryStrToInt(a, na), bNumber = TryStrToInt(b, nb);
    if (aNumber && bNumber) {
        if (!numbersToo) return 0;
        at = {na, nb};
        return 1;
    }
    if (aNumber == bNumber) return 0;
    row = aNumber ? na : nb;
    if (row < 0 || row >= rows_) return 0;
    const int col = ColumnByCaption(aNumber ? b : a, row);
    if (col < 0) return 0;
    at = {col, row};
    return 1;
}

std::string TK8GridView::CellTitle(int col, int row) const {
    std::string caption = col >= 0 && col < cols_ ? Trim(ColumnCaption(col)) : std::string();
    // Else the header the grid shows in its first rows: the first text there that is no number.
    for (int r = fixedRows_; caption.empty() && col >= 0 && col < cols_ && r < std::min({rows_, row, fixedRows_ + 3}); ++r) {
        // The rows read come after the fixed ones, three at most, and above the cell's own row; a
        // number there is taken for data, not a header.
        double number = 0;
        const std::string text = Trim(SlotText(col, r));
        if (!text.empty() && !TryStrToFloat(text, number)) caption = text;
    }
    return "第 " + std::to_string(row) + " 行“" + (caption.empty() ? "第 " + std::to_string(col) + " 列" : caption) + "”";
}

void TK8GridView::UserSelectCell(int col, int row) {
    CheckCell(col, row);
    TGridCoord at{col, row};
    // A refused focus ends the selection here: no editor opens and Click is not called.
    if (!FocusCell(at.X, at.Y)) return;
    if (TGridInplaceEditor* editor = InplaceEditorAt(at.X, at.Y); editor && !editor->Editing()) editor->BeginEdit(at.X, at.Y);
    Click();
}

void TK8GridView::UserSelect(const std::string& cell) {
    // A row by its number alone: the cell of the current column there (the
    // first column a person edits when the current one is a fixed one).
    int row = 0;
    if (TryStrToInt(Trim(cell), row)) {
        CheckRow(row);
        int col = col_;
        if (col < fixedCols_ || col >= cols_ || !columns_[col].Visible)
            for (col = fixedCols_; col < cols_ && !columns_[col].Visible; ++col) {
            }
        UserSelectCell(std::min(col, cols_ - 1), row);
        return;
    }
    const std::vector<std::string> words = SplitCommandLine(cell);
    TGridCoord at;
    // The reading counts only when it uses up all the words. A cell given as 2,3 is taken here, as
    // column 2 and row 3.
    if (words.size() <= 2 && CellByWords(words, 0, true, at) == words.size()) {
        UserSelectCell(at.X, at.Y);
        return;
    }
    if (CellRefParses(cell)) {
        at = ParseCellRef(cell);
        UserSelectCell(at.X, at.Y);
        return;
    }
    // A row by what one of its cells shows ("并且" in a list of operators
    // and their descriptions), when one row alone shows it.
    const std::string shown = Trim(cell);
    std::vector<TGridCoord> found;
    for (int r = fixedRows_; r < rows_ && !shown.empty(); ++r) {
        if (!RowVisible(r)) continue;
        for (int c = 0; c < cols_; ++c)
            if (columns_[c].Visible && Trim(Cells(c, r)) == shown) {
                found.push_back({c, r});
                break;
            }
    }
    if (found.size() == 1) {
        UserSelectCell(found[0].X, found[0].Y);
        return;
    }
    if (found.size() > 1)
        throw EQELException("表格中显示“" + shown + "”的行不止一个（第 " + std::to_string(found[0].Y) + "、" +
                            std::to_string(found[1].Y) + " 行…）：请用行号。");
    // CellRefParses has refused this text, so the call raises, with a message naming the forms
    // that are read.
    at = ParseCellRef(cell);
    UserSelectCell(at.X, at.Y);
}

void TK8GridView::UserSetValue(const std::string& text) {
    TGridInplaceEditor* editor = ActiveEditor();
    // An editor open on the current cell gets the text through EnterText, which can refuse it, as
    // the tree's does for a text it has no node for. Otherwise the cell is written directly.
    if (!editor || !(editor->EditCell() == TGridCoord{col_, row_})) {
        UserEditCell(col_, row_, text);
        return;
    }
    editor->EnterText(text);
    editor->Commit();
}

TGridInplaceEditor* TK8GridView::InplaceEditorAt(int col, int row) const {
    for (TGridInplaceEditor* e : editors_)
        if (e->Covers(col, row)) return e;
    return nullptr;
}

TGridInplaceEditor* TK8GridView::ActiveEditor() const {
    for (TGridInplaceEditor* e : editors_)
        if (e->Editing()) return e;
    return nullptr;
}

namespace {

// A grid as a person names it: its own caption, else that of the nearest
// frame, page or window around it (the name only when none has one).
std::string GridTitleForPerson(const TK8GridView& grid) {
    for (const TControl* c = &grid; c; c = c->Parent())
        if (const std::string caption = Trim(c->Caption()); !caption.empty()) return caption;
    return grid.Name;
}

}  // namespace

void TK8GridView::UserEditCell(int col, int row, const std::string& text) {
    CheckCell(col, row);
    // Checked before the focus moves, so a refused edit leaves the current cell and a running
    // editor as they were.
    if (!CanEdit(col, row)) {
        // By the words that name it on its screen; a window's only grid by
        // the caption around it (the window's, its page's).
        const std::string words = screens::ControlTitle(*this);
        // A title that is just the word for a grid, or the grid's own name, tells a person little,
        // so the captions around it are tried.
        const std::string title = words == "表格" || words == Name ? GridTitleForPerson(*this) : words;
        throw EQELException("表格“" + title + "”" + CellTitle(col, row) + "（单元格 " + std::to_string(col) + "," +
                            std::to_string(row) + "）不能编辑。");
    }
    if (!FocusCell(col, row)) return;
    // The event gets the text read back from the cell, since a listener may have altered what was
    // typed.
    if (SetCells(col, row, text) && OnSetEditText) OnSetEditText(*this, col, row, Cells(col, row));
}

std::string TK8GridView::ValueText() const {
    // A cell a person cannot see (a hidden column of row IDs, a hidden
    // header row of field names) gives the grid no value to read.
    if (col_ >= cols_ || row_ >= rows_ || !Columns(col_).Visible || !RowVisible(row_)) return {};
    return SlotText(col_, row_);
}

std::string TK8GridView::DumpFacts() const {
    // Pairs give the column before the row: cols=5 rows=10 fixed=1,1 cell=1,2. A mark over columns
    // 1 to 2 of rows 3 to 4 adds its name and 1,3-2,4. Frozen counts of zero are left out.
    std::string s = "cols=" + std::to_string(cols_) + " rows=" + std::to_string(rows_) +
                    " fixed=" + std::to_string(fixedCols_) + "," + std::to_string(fixedRows_) +
                    " cell=" + std::to_string(col_) + "," + std::to_string(row_);
    if (FrozenCol) s += " frozen=" + std::to_string(FrozenCol);
    if (FrozenRow) s += " frozenrows=" + std::to_string(FrozenRow);
    for (const TGridRangeMark& m : marks_)
        s += " mark:" + m.Name + "=" + std::to_string(m.Range.Left) + "," + std::to_string(m.Range.Top) + "-" +
             std::to_string(m.Range.Right) + "," + std::to_string(m.Range.Bottom);
    return s;
}

void TK8GridView::DumpDetails(std::vector<std::string>& lines) const {
    std::vector<int> cols, rows;
    for (int c = ShowFixedCol ? 0 : fixedCols_; c < cols_; ++c)
        if (columns_[c].Visible) cols.push_back(c);
    for (int r = ShowFixedRow ? 0 : fixedRows_; r < rows_; ++r)
        if (rowVisible_[r]) rows.push_back(r);
    if (cols.empty() || rows.empty()) return;
    // A long grid is cut after its first rows; the count of the rest is told.
    const size_t cut = rows.size() > kDumpRows ? rows.size() - kDumpRows : 0;
    rows.resize(rows.size() - cut);
    std::vector<std::vector<std::string>> table;
    std::vector<std::string> head{""};
    for (int c : cols) head.push_back(std::to_string(c));
    table.push_back(std::move(head));
    for (int r : rows) {
        std::vector<std::string> line{std::to_string(r)};
        for (int c : cols) {
            auto m = MergeAt(c, r);
            // A merge shows its text in its top left cell; the other cells it covers print empty
            // even if they hold text.
            bool hidden = m && (m->Left != c || m->Top != r);
            std::string text = hidden ? std::string() : SlotText(c, r);
            if (c == col_ && r == row_) text = "*" + text;
            line.push_back(std::move(text));
        }
        table.push_back(std::move(line));
    }
    for (auto& l : screens::FormatTable(table, "")) lines.push_back(std::move(l));
    if (cut) lines.push_back("（另有 " + std::to_string(cut) + " 行未显示）");
}

}  // namespace platform
