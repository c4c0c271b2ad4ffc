/*
 * Fills a grid from a record set as a query definition describes: head, sorted data rows, group
 * subtotals and a grand total. DefineGridHead comes first, since it sizes the grid and sets the
 * first column and the next row that Fill continues from. Fill then plans how each column is
 * written, ranks and sorts the rows, and sends data and total rows alike through AppendRow, where
 * hooks can step in. Hidden grid column 0 holds each row's level: negative for data, 0 for the
 * grand total, 1 and up for subtotals from the outermost group inward. Collapsing and merging read
 * that level afterwards.
 */
#include "platform/analysis/queryfiller.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <numeric>
#include <string_view>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/screens/gridview.h"
#include "platform/sheet/sheet.h"

namespace platform {

namespace {

const char* const kTotalText = "合计";

// Null first; numbers as numbers; texts byte by byte; a number before a text.
int CompareValues(const TSqlValueRef& a, const TSqlValueRef& b) {
    auto rank = [](TSqlValueKind k) {
        switch (k) {
            case TSqlValueKind::Null: return 0;
            case TSqlValueKind::Integer:
            case TSqlValueKind::Float: return 1;
            default: return 2;
        }
    };
    int ra = rank(a.Kind), rb = rank(b.Kind);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    if (ra == 1) {
        // Two whole numbers are compared as integers, because a double cannot tell all large
        // 64-bit values apart. A mixed pair is compared as doubles.
        if (a.Kind == TSqlValueKind::Integer && b.Kind == TSqlValueKind::Integer)
            return a.Int < b.Int ? -1 : a.Int > b.Int ? 1 : 0;
        double x = a.Kind == TSqlValueKind::Integer ? double(a.Int) : a.Float;
        double y = b.Kind == TSqlValueKind::Integer ? double(b.Int) : b.Float;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    int c = a.Bytes.compare(b.Bytes);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The rank of every row's value of one field: equal values (CompareValues
// 0) share a rank, a smaller value has a smaller rank. Distinct values are
// gathered by hashing, so a field of few values costs one pass and a small
// sort; sorting rows then compares integers instead of values.
struct TFieldRanks {
    std::vector<uint32_t> Rank;
    uint32_t Distinct = 0;
};

// For the values 7, 3, 7, null the distinct values get the numbers 0, 1, 2 in order of appearance;
// sorted by value they run null, 3, 7, so the rows end with the ranks 2, 1, 2, 0 and Distinct is
// 3.
TFieldRanks RanksOfField(const TQELRecordSet& rs, int field) {
    struct KeyOf {
        uint8_t Class = 0;  // 0 null, 1 whole number, 2 other number, 3 bytes
        int64_t Int = 0;
        std::string_view Bytes;
        bool operator==(const KeyOf&) const = default;
    };
    struct HashOf {
        size_t operator()(const KeyOf& k) const {
            return k.Class == 3 ? std::hash<std::string_view>()(k.Bytes) : std::hash<int64_t>()(k.Int) ^ k.Class;
        }
    };
    auto keyOf = [](const TSqlValueRef& v) {
        KeyOf k;
        switch (v.Kind) {
            case TSqlValueKind::Null: break;
            case TSqlValueKind::Integer: k.Class = 1, k.Int = v.Int; break;
            case TSqlValueKind::Float:
                if (std::isnan(v.Float)) break;  // compares equal to every number: kept with the nulls
                // Below this limit a whole double converts to int64 exactly, so the float and the
                // integer form of a number fall on one key.
                if (v.Float == std::trunc(v.Float) && std::fabs(v.Float) < 9.0e15) {
                    k.Class = 1, k.Int = int64_t(v.Float);  // 5.0 is 5
                } else {
                    double d = v.Float;
                    k.Class = 2;
                    // The bit pattern serves as the key. Whole floats beyond the limit come here
                    // too and so differ in key from an equal integer; the ranking pass joins them
                    // again.
                    std::memcpy(&k.Int, &d, sizeof d);
                }
                break;
            default: k.Class = 3, k.Bytes = v.Bytes; break;
        }
        return k;
    };
    const int rows = rs.RecordCount();
    TFieldRanks out;
    out.Rank.resize(size_t(rows));
    std::unordered_map<KeyOf, uint32_t, HashOf> index;
    std::vector<int> firstRow;  // a row holding each distinct value
    for (int r = 0; r < rows; ++r) {
        TSqlValueRef v = rs.Cell(r, field);
        // Turned into null before sorting as well: a value equal to every number would leave
        // std::sort without a consistent order.
        if (v.Kind == TSqlValueKind::Float && std::isnan(v.Float)) v = TSqlValueRef{};
        auto [it, added] = index.try_emplace(keyOf(v), uint32_t(firstRow.size()));
        if (added) firstRow.push_back(r);
        // Holds the number of the distinct value for now; the last loop replaces it by the rank.
        out.Rank[size_t(r)] = it->second;
    }
    std::vector<uint32_t> byValue(firstRow.size());
    std::iota(byValue.begin(), byValue.end(), 0u);
    auto valueOf = [&](uint32_t d) {
        TSqlValueRef v = rs.Cell(firstRow[d], field);
        return v.Kind == TSqlValueKind::Float && std::isnan(v.Float) ? TSqlValueRef{} : v;
    };
    std::sort(byValue.begin(), byValue.end(),
              [&](uint32_t a, uint32_t b) { return CompareValues(valueOf(a), valueOf(b)) < 0; });
    std::vector<uint32_t> rankOf(firstRow.size());
    uint32_t rank = 0;
    for (size_t i = 0; i < byValue.size(); ++i) {
        // Different keys can still compare equal, so the rank rises only where the value really
        // changes.
        if (i > 0 && CompareValues(valueOf(byValue[i - 1]), valueOf(byValue[i])) != 0) ++rank;
        rankOf[byValue[i]] = rank;
    }
    // Counts ranks, not keys, so the highest rank is Distinct - 1. The descending sort and the
    // packed sort key depend on that.
    out.Distinct = byValue.empty() ? 0 : rank + 1;
    for (uint32_t& r : out.Rank) r = rankOf[r];
    return out;
}

Variant ValueOf(const TQELRecordSet& rs, int row, int field) {
    // A query column without a field in the record set has index -1 and yields null.
    if (field < 0) return {};
    return sqlvalue::AsVariant(rs.Cell(row, field), rs.FieldType(field));
}

// Exact sum of a cell value: amounts and numbers to four decimals.
Currency SumValue(const TSqlValueRef& v) {
    switch (v.Kind) {
        case TSqlValueKind::Integer: return Currency::FromInt(v.Int);
        case TSqlValueKind::Float: return Currency::FromDouble(v.Float);
        // Text that does not read as an amount adds zero to the sum instead of stopping the fill.
        case TSqlValueKind::Text: {
            try {
                return StrToCurr(Trim(v.Bytes));
            } catch (const std::exception&) {
                return {};
            }
        }
        default: return {};
    }
}

}  // namespace

// Makes one column per field, with the field name as caption too. Columns already in the query are
// not removed here.
void TQELQueryFiller::DefineColumnsOfRecordSet(TQELQueryDef& query, const TQELRecordSet& rs) {
    for (int f = 0; f < rs.FieldCount(); ++f)
        query.CreateColumn(rs.FieldName(f), rs.FieldName(f), ColumnTypeOfDataType(rs.FieldType(f)));
}

// Gives the grid column, not the index in the query, and -1 for an unknown field name.
int TQELQueryFiller::ColByColumnName(std::string_view fieldName) const {
    int i = query_.QueryColumns().IndexOf(fieldName);
    return i < 0 ? -1 : GridColOfColumn(i);
}

std::string TQELQueryFiller::DisplayText(const Variant& value, int columnType, int decimals) {
    if (value.IsNull()) return {};
    try {
        switch (columnType) {
            case qctBoolean: return value.AsBoolean() ? "是" : "否";
            case qctInteger: return std::to_string(value.AsInt64());
            case qctDateTime: {
                // Blank text is no date and shows empty rather than going through the conversion.
                if (value.Type() == VarType::Text && Trim(value.AsString()).empty()) return {};
                return Variant::FromDateTime(value.AsDateTime()).AsString();
            }
            // Two decimals give the picture #,##0.00, and zero or fewer give #,##0.
            case qctAmount: {
                // As the bills show amounts: thousands separators, the column's decimals.
                std::string picture = decimals > 0 ? "#,##0." + std::string(size_t(decimals), '0') : "#,##0";
                return FormatCurr(picture, value.AsCurrency());
            }
            case qctQuantity: return SheetNumberText(value.AsDouble());
            default: return value.AsString();
        }
    } catch (const std::exception&) {
        return value.AsString();  // a value that does not convert shows as it came
    }
}

// Returns -1 for rows outside the grid and for rows whose first cell holds no integer, so head
// rows and rows without a level read the same as data rows.
int TQELQueryFiller::LevelOfRow(const TK8GridView& grid, int row) {
    if (row < 0 || row >= grid.RowCount() || grid.ColCount() == 0) return -1;
    Variant v = grid.CellValue(0, row);
    if (v.Type() != VarType::Integer) return -1;
    return v.AsInteger();
}

void TQELQueryFiller::SetLevelOfRow(TK8GridView& grid, int row, int level) {
    grid.PutCell(0, row, std::to_string(level), Variant(int32_t(level)));
}

// Leaves the grand total and the outermost subtotals visible. Data rows, deeper subtotals and rows
// without a level are hidden, so a query without groups shrinks to its total.
void TQELQueryFiller::CollapseRows(TK8GridView& grid, int firstRow) {
    for (int r = firstRow; r < grid.RowCount(); ++r) {
        int level = LevelOfRow(grid, r);
        grid.SetRowVisible(r, level == 0 || level == 1);
    }
}

void TQELQueryFiller::ExpandRows(TK8GridView& grid, int firstRow) {
    for (int r = firstRow; r < grid.RowCount(); ++r) grid.SetRowVisible(r, true);
}

int TQELQueryFiller::DefineGridHead() {
    const TQELQueryColumns& cols = query_.QueryColumns();
    // Column 0 is taken by the level and column 1, if wanted, by the row number; the query's
    // columns follow.
    firstCol_ = query_.ShowRowNumber ? 2 : 1;
    headRows_ = 1;
    std::vector<std::vector<std::string>> lines;
    for (int i = 0; i < cols.Count(); ++i) {
        lines.push_back(cols.Items(i).HeadLines());
        // The head is as deep as the column with the most lines.
        headRows_ = std::max<int>(headRows_, int(lines.back().size()));
    }
    // Old merges are removed over the old extent, before the sizes change. The max calls keep the
    // corner at 0 for an empty grid.
    grid_.UnmergeCells({0, 0, std::max(0, grid_.ColCount() - 1), std::max(0, grid_.RowCount() - 1)});
    // Fixed rows and columns are lifted while the grid is resized and set again once it has its
    // new size.
    grid_.SetFixedRows(0);
    grid_.SetFixedCols(0);
    grid_.SetColCount(cols.Count() + firstCol_);
    grid_.SetRowCount(headRows_ + 1);
    grid_.ClearCells();
    grid_.SetFixedCols(1);
    grid_.SetFixedRows(headRows_ + 1);
    grid_.ShowFixedCol = false;
    grid_.SetRowVisible(0, false);
    grid_.Columns(0).Visible = false;
    if (query_.ShowRowNumber) {
        // A fresh column drops the settings left from an earlier layout, in which this place may
        // have belonged to a query column.
        grid_.Columns(1) = TGridColumn{};
        grid_.Columns(1).Width = 40;
        grid_.Cell(1, 1).Text = "序号";
        if (headRows_ > 1) grid_.MergeCells({1, 1, 1, headRows_});
    }
    // Head texts: the last line of a column spans down to the last head row.
    int n = cols.Count();
    // Row 0 of the table stays unused so that its rows match the grid's. With head lines A, then B
    // over x, then B over y, row 1 reads A B B and row 2 reads A x y: A is merged down two rows
    // and B across two columns.
    std::vector<std::vector<std::string>> text(size_t(headRows_ + 1), std::vector<std::string>(size_t(n)));
    for (int i = 0; i < n; ++i) {
        const auto& l = lines[size_t(i)];
        for (int r = 1; r <= headRows_; ++r)
            text[size_t(r)][size_t(i)] = l[std::min(size_t(r - 1), l.size() - 1)];
        const TQELQueryColumn& c = cols.Items(i);
        TGridColumn& gc = grid_.Columns(GridColOfColumn(i));
        gc = TGridColumn{};
        gc.Caption = c.Caption;
        gc.Width = c.ColumnWidth;
        gc.Visible = c.Shown();
        gc.ReadOnly = true;
        gc.Alignment = (c.ColumnType == qctAmount || c.ColumnType == qctQuantity || c.ColumnType == qctInteger)
                           ? taRightJustify
                           : taLeftJustify;
        // Amounts go out (workbooks, CSV) in their decimals with thousand separators.
        if (c.ColumnType == qctAmount)
            gc.DisplayFormat = c.Decimals > 0 ? "#,##0." + std::string(size_t(c.Decimals), '0') : "#,##0";
    }
    // Merge equal neighbours: across while the upper texts agree, then down.
    std::vector<std::vector<bool>> done(size_t(headRows_ + 1), std::vector<bool>(size_t(n)));
    for (int r = 1; r <= headRows_; ++r)
        for (int i = 0; i < n; ++i) {
            // Cells already covered by a block from further up or left are skipped, so no two
            // merges overlap.
            if (done[size_t(r)][size_t(i)]) continue;
            const std::string& t = text[size_t(r)][size_t(i)];
            // Equal texts under different upper heads must stay apart: a sub-head x under B does
            // not join an x under C.
            auto sameUpper = [&](int j) {
                for (int u = 1; u < r; ++u)
                    if (text[size_t(u)][size_t(j)] != text[size_t(u)][size_t(i)]) return false;
                return true;
            };
            int right = i;
            while (right + 1 < n && !done[size_t(r)][size_t(right + 1)] && text[size_t(r)][size_t(right + 1)] == t &&
                   sameUpper(right + 1))
                ++right;
            int bottom = r;
            while (bottom + 1 <= headRows_) {
                bool all = true;
                // The block grows down only if the next row repeats the text over its whole width,
                // which keeps it a rectangle.
                for (int j = i; j <= right && all; ++j)
                    all = !done[size_t(bottom + 1)][size_t(j)] && text[size_t(bottom + 1)][size_t(j)] == t;
                if (!all) break;
                ++bottom;
            }
            for (int rr = r; rr <= bottom; ++rr)
                for (int j = i; j <= right; ++j) done[size_t(rr)][size_t(j)] = true;
            grid_.Cell(GridColOfColumn(i), r).Text = t;
            if (right > i || bottom > r)
                grid_.MergeCells({GridColOfColumn(i), r, GridColOfColumn(right), bottom});
        }
    // row_ is the next row to write and lastRow_ the last one written. Starting lastRow_ on the
    // last head row makes the trimming in Fill right even when nothing is written.
    row_ = headRows_ + 1;
    lastRow_ = headRows_;
    return headRows_;
}

// A grid of 100 rows asked for row 100 goes to 150, not 101, so repeated calls do not resize each
// time.
void TQELQueryFiller::EnsureRow(int row) {
    // Grows by half at least: rows moved by hooks stay cheap; Fill trims.
    if (row >= grid_.RowCount()) grid_.SetRowCount(std::max(row + 1, grid_.RowCount() + grid_.RowCount() / 2));
}

void TQELQueryFiller::WriteCell(int row, int queryCol, const Variant& value) {
    const TQELQueryColumn& c = query_.QueryColumns().Items(queryCol);
    const int col = GridColOfColumn(queryCol);
    bool numeric = c.ColumnType == qctAmount || c.ColumnType == qctQuantity || c.ColumnType == qctInteger;
    // Nulls and columns that are not numeric are stored as finished text.
    if (value.IsNull() || !numeric) {
        grid_.PutCell(col, row, DisplayText(value, c.ColumnType, c.Decimals));
        return;
    }
    Variant typed;
    try {
        if (c.ColumnType == qctAmount)
            typed = value.AsCurrency();
        else if (c.ColumnType == qctInteger)
            typed = value.AsInt64();
        else
            typed = value.AsDouble();
    } catch (const std::exception&) {
        grid_.PutCell(col, row, DisplayText(value, c.ColumnType, c.Decimals));  // shown as it came
        return;
    }
    // The typed value shows as the value it came from: the grid keeps only
    // the value and makes the text when the cell is read.
    if (size_t(queryCol) >= textFormats_.size()) textFormats_.resize(size_t(queryCol) + 1, -1);
    // The format number is looked up once per column; -1 marks a column not yet asked for. Fill
    // clears the list, as a number belongs to one layout of columns.
    int& format = textFormats_[size_t(queryCol)];
    if (format < 0) {
        // Copied because the formatter runs later, when a cell is read, and must not refer to the
        // column object.
        const int type = c.ColumnType, decimals = c.Decimals;
        format = grid_.TextFormat("query:" + std::to_string(type) + ":" + std::to_string(decimals),
                                  [type, decimals](const Variant& v) { return DisplayText(v, type, decimals); });
    }
    grid_.PutValue(col, row, typed, format);
}

namespace {

// Values whose texts a column keeps, at most.
constexpr size_t kMemoTexts = 4096;

std::string MemoKey(const TSqlValueRef& v) {
    // The kind leads the key, so a number and a text made of the same bytes do not share an entry.
    std::string key(1, char(v.Kind));
    switch (v.Kind) {
        case TSqlValueKind::Integer: key.append(reinterpret_cast<const char*>(&v.Int), sizeof v.Int); break;
        case TSqlValueKind::Float: key.append(reinterpret_cast<const char*>(&v.Float), sizeof v.Float); break;
        case TSqlValueKind::Text:
        case TSqlValueKind::Blob: key.append(v.Bytes); break;
        case TSqlValueKind::Null: break;
    }
    return key;
}

}  // namespace

// Writes one field by the plan that Fill made for its column, avoiding a Variant where the text
// can be had directly. What the plan cannot serve, such as a number in a text column, goes on to
// WriteCell at the end.
void TQELQueryFiller::WriteField(int row, int queryCol, const TQELRecordSet& rs, int record) {
    TWritePlan& plan = plans_[size_t(queryCol)];
    if (plan.Field < 0) {
        grid_.PutText(GridColOfColumn(queryCol), row, {});  // a null value shows empty
        return;
    }
    const TSqlValueRef v = rs.Cell(record, plan.Field);
    if (v.Kind == TSqlValueKind::Null) {
        grid_.PutText(GridColOfColumn(queryCol), row, {});
        return;
    }
    switch (plan.Way) {
        case TWritePlan::wText:
            // A text read as a text value shows as it is.
            if (v.Kind == TSqlValueKind::Text) {
                grid_.PutText(GridColOfColumn(queryCol), row, v.Bytes);
                return;
            }
            break;
        case TWritePlan::wMemo: {
            // Dates and flags tend to repeat, so each distinct value is converted once and its
            // text reused.
            std::string key = MemoKey(v);
            auto it = plan.Texts.find(key);
            if (it == plan.Texts.end()) {
                const TQELQueryColumn& c = query_.QueryColumns().Items(queryCol);
                std::string text = DisplayText(sqlvalue::AsVariant(v, plan.Declared), c.ColumnType, c.Decimals);
                // A full memo is not emptied: further new values are converted and written without
                // being kept, which bounds the memory while the stored texts stay in use.
                if (plan.Texts.size() >= kMemoTexts) {
                    grid_.PutText(GridColOfColumn(queryCol), row, text);
                    return;
                }
                it = plan.Texts.emplace(std::move(key), std::move(text)).first;
            }
            grid_.PutText(GridColOfColumn(queryCol), row, it->second);
            return;
        }
        case TWritePlan::wField: break;
    }
    WriteCell(row, queryCol, sqlvalue::AsVariant(v, plan.Declared));
}

// Takes its cells either from values, for totals, or from one record of rs, for data; without
// values, rs must not be null.
void TQELQueryFiller::AppendRow(int level, const std::vector<Variant>* values, const TQELRecordSet* rs, int record,
                                IQELQueryFillHooks* hooks) {
    int row = row_;
    EnsureRow(row);
    // The hook runs before the cells are written and may claim rows of its own by moving the row
    // on.
    if (hooks) hooks->BeforeAppendRow(*this, level, row);
    if (row < row_) row = row_;  // a hook moves the row forward only
    // Checked again because the hook may have moved the row past the end of the grid.
    EnsureRow(row);
    if (values)
        for (int i = 0; i < int(values->size()); ++i) WriteCell(row, i, (*values)[size_t(i)]);
    else
        for (int i = 0; i < int(plans_.size()); ++i) WriteField(row, i, *rs, record);
    // The level as SetLevelOfRow keeps it, its text made when read.
    if (levelFormat_ < 0)
        levelFormat_ = grid_.TextFormat("query:level", [](const Variant& v) { return std::to_string(v.AsInteger()); });
    grid_.PutValue(0, row, Variant(int32_t(level)), levelFormat_);
    // Only data rows are numbered; totals leave the count as it is, so the numbers run on across
    // groups.
    if (level < 0 && query_.ShowRowNumber) grid_.PutCell(1, row, std::to_string(++dataNumber_));
    // The grand total and the subtotals have their own colors. The default color is not written
    // cell by cell.
    TColor color = level == 0 ? query_.TRColor : level > 0 ? query_.SubTRColor : clDefault;
    if (color != clDefault)
        for (int c = 1; c < grid_.ColCount(); ++c) grid_.PutCellColor(c, row, color);
    if (hooks) hooks->AfterAppendRow(*this, level, row);
    // Taking the larger value means neither mark can move back.
    row_ = std::max(row_, row + 1);
    lastRow_ = std::max(lastRow_, row);
}

// Expects DefineGridHead to have run for the current columns, since it writes from row_ on and
// uses the grid columns laid out there.
void TQELQueryFiller::Fill(const TQELRecordSet& rs, IQELQueryFillHooks* hooks) {
    textFormats_.clear();  // the columns may have been defined again
    levelFormat_ = -1;     // and the grid cleared
    const TQELQueryColumns& cols = query_.QueryColumns();
    const int n = cols.Count();
    std::vector<int> field(static_cast<size_t>(n));
    std::vector<int> grouped, gathered;
    plans_.assign(size_t(n), TWritePlan{});
    for (int i = 0; i < n; ++i) {
        const TQELQueryColumn& c = cols.Items(i);
        field[size_t(i)] = rs.FindField(c.FieldName);
        if (c.Grouped) grouped.push_back(i);
        if (c.Gathered) gathered.push_back(i);
        TWritePlan& plan = plans_[size_t(i)];
        plan.Field = field[size_t(i)];
        // A column missing from the record set keeps its place and is written empty; it has no
        // type to plan with.
        if (plan.Field < 0) continue;
        plan.Declared = rs.FieldType(plan.Field);
        switch (c.ColumnType) {
            case qctAmount:
            case qctQuantity:
            case qctInteger: break;  // typed values
            case qctDateTime:
            case qctBoolean: plan.Way = TWritePlan::wMemo; break;
            default:
                // Only flags and dates turn a text read into another value.
                if (plan.Declared != dtBoolean && plan.Declared != dtDateTime) plan.Way = TWritePlan::wText;
                break;
        }
    }
    // Sort keys: grouped columns, then the orders.
    struct Key {
        int Field;
        bool Descending;
    };
    std::vector<Key> keys;
    // The grouped columns lead the sort so that the rows of a group lie together; without that a
    // group would break into several subtotals. The query's own orders then sort within the
    // groups.
    for (int g : grouped)
        if (field[size_t(g)] >= 0) keys.push_back({field[size_t(g)], false});
    for (const auto& o : query_.QueryOrders().Items()) {
        // Orders are looked up in the record set, so one may name a field that has no column in
        // the query; an unknown name is passed over.
        int f = rs.FindField(o.FieldName);
        if (f >= 0) keys.push_back({f, o.OrderType == 1});
    }
    // Every key field ranked once; the rows sorted on the ranks (stably:
    // equal keys keep the record set's order).
    std::vector<TFieldRanks> ranks;
    ranks.reserve(keys.size());
    for (const Key& k : keys) {
        ranks.push_back(RanksOfField(rs, k.Field));
        // Mirrors the ranks: with three distinct values 0, 1, 2 become 2, 1, 0. Nulls, first when
        // ascending, therefore come last.
        if (k.Descending)
            for (uint32_t& r : ranks.back().Rank) r = ranks.back().Distinct - 1 - r;
    }
    std::vector<int> order(size_t(rs.RecordCount()));
    std::iota(order.begin(), order.end(), 0);
    if (!keys.empty()) {
        unsigned __int128 span = 1;
        // The product is the number of possible rank combinations. If it fits in 64 bits, all
        // ranks of a row pack into one integer; otherwise the rows are compared rank by rank.
        for (const TFieldRanks& fr : ranks) span *= std::max<uint32_t>(fr.Distinct, 1);
        if (span <= (unsigned __int128)UINT64_MAX) {
            // One number per row: the ranks as digits, the row as the tie-break.
            std::vector<std::pair<uint64_t, int>> packed(order.size());
            for (size_t r = 0; r < order.size(); ++r) {
                uint64_t key = 0;
                // Each key field is a digit in the base of its distinct count: with counts 3 and
                // 4, the ranks 2 and 1 give 2 * 4 + 1 = 9. Earlier keys weigh more, which keeps
                // the order of the sort keys.
                for (const TFieldRanks& fr : ranks) key = key * std::max<uint32_t>(fr.Distinct, 1) + fr.Rank[r];
                packed[r] = {key, int(r)};
            }
            std::sort(packed.begin(), packed.end());
            for (size_t r = 0; r < order.size(); ++r) order[r] = packed[r].second;
        } else {
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                for (const TFieldRanks& fr : ranks)
                    if (fr.Rank[size_t(a)] != fr.Rank[size_t(b)]) return fr.Rank[size_t(a)] < fr.Rank[size_t(b)];
                return false;
            });
        }
    }
    // Group breaks compare the grouped fields' ranks (the first keys).
    std::vector<const std::vector<uint32_t>*> groupRank;
    {
        size_t k = 0;
        // The index k advances only for grouped columns that have a field, in step with the way
        // the keys were added. A null entry stands for a missing field, whose value counts as
        // never changing. The pointers hold because ranks no longer grows.
        for (int g : grouped) groupRank.push_back(field[size_t(g)] >= 0 ? &ranks[k++].Rank : nullptr);
    }
    auto sameGroupValue = [&](int level, int a, int b) {
        // Levels count from 1, the outermost group, while the list starts at 0.
        const std::vector<uint32_t>* rank = groupRank[size_t(level - 1)];
        return !rank || (*rank)[size_t(a)] == (*rank)[size_t(b)];
    };

    const int depth = int(grouped.size());
    // The grid is sized once for every row the filler writes.
    {
        // Counts one row for each record, plus the grand total under the same condition that
        // writes it below.
        int64_t rows = int64_t(order.size()) + ((depth > 0 || !gathered.empty()) ? 1 : 0);
        for (size_t k = 0; k < order.size(); ++k) {
            int broken = depth + 1;  // a new group at levels broken..depth
            // The first record opens all groups, and its count stands for the subtotals written
            // after the last record.
            if (k == 0) broken = 1;
            else
                for (int l = 1; l <= depth; ++l) {
                    if (!sameGroupValue(l, order[k - 1], order[k])) {
                        broken = l;
                        break;
                    }
                }
            // A change at level l closes that level and all deeper ones: with two groups, a change
            // at level 1 adds two rows and a change at level 2 adds one.
            rows += depth - broken + 1;
        }
        int64_t needed = int64_t(row_) + rows;
        // Rows added by hooks are not in this count; EnsureRow grows the grid for them.
        if (needed > grid_.RowCount() && needed < int64_t(INT32_MAX)) grid_.SetRowCount(int(needed));
    }
    // sums[level][gathered index]; level 0 the grand total.
    std::vector<std::vector<Currency>> sums(size_t(depth + 1), std::vector<Currency>(gathered.size()));
    dataNumber_ = 0;
    std::vector<Variant> values(static_cast<size_t>(n));

    auto writeTotal = [&](int level, int lastDataRow) {
        std::fill(values.begin(), values.end(), Variant());
        // A subtotal repeats the values of its own group and the groups around it, read from the
        // last record of the group. The grand total takes none, so its record index may be -1.
        for (int l = 1; l <= level; ++l) {
            int g = grouped[size_t(l - 1)];
            values[size_t(g)] = ValueOf(rs, lastDataRow, field[size_t(g)]);
        }
        for (size_t k = 0; k < gathered.size(); ++k) values[size_t(gathered[k])] = sums[size_t(level)][k];
        // The label goes into the first visible column that is not summed, so it does not
        // overwrite a sum. If there is no such column, the row has no label.
        if (level == 0) {
            for (int i = 0; i < n; ++i)
                if (cols.Items(i).Shown() && !cols.Items(i).Gathered) {
                    values[size_t(i)] = Variant(kTotalText);
                    break;
                }
        }
        AppendRow(level, &values, nullptr, -1, hooks);
        // Only this level restarts; the outer groups go on adding.
        std::fill(sums[size_t(level)].begin(), sums[size_t(level)].end(), Currency());
    };

    for (size_t k = 0; k < order.size(); ++k) {
        int r = order[k];
        if (k > 0) {
            int prev = order[k - 1];
            int broken = 0;  // shallowest level whose value changed
            // The search stops at the shallowest change, because a new outer group also ends the
            // inner ones even if their values happen to be equal.
            for (int l = 1; l <= depth && !broken; ++l)
                if (!sameGroupValue(l, prev, r)) broken = l;
            if (broken)
                for (int l = depth; l >= broken; --l) writeTotal(l, prev);
        }
        for (size_t g = 0; g < gathered.size(); ++g) {
            int f = field[size_t(gathered[g])];
            // A summed column without a field adds nothing and its total shows zero.
            if (f < 0) continue;
            Currency v = SumValue(rs.Cell(r, f));
            for (int l = 0; l <= depth; ++l) sums[size_t(l)][g] += v;
        }
        AppendRow(-1, nullptr, &rs, r, hooks);
    }
    // The last groups have no following record to close them, so they are closed here. An empty
    // record set gets no subtotals.
    if (!order.empty())
        for (int l = depth; l >= 1; --l) writeTotal(l, order.back());
    if (depth > 0 || !gathered.empty()) writeTotal(0, order.empty() ? -1 : order.back());
    // Cuts off the spare rows that EnsureRow may have added.
    if (grid_.RowCount() > lastRow_ + 1) grid_.SetRowCount(lastRow_ + 1);
    if (query_.SameTXTMerged) MergeSameTexts(headRows_ + 1, lastRow_);
    if (query_.Collapsed) CollapseRows(grid_, headRows_ + 1);
}

// Merges runs of equal text downward, each column by itself. For rows 5 to 7 with X, X, Y the run
// ends at row 7 and rows 5 and 6 are merged.
void TQELQueryFiller::MergeSameTexts(int firstRow, int lastRow) {
    for (int c = firstCol_; c < grid_.ColCount(); ++c) {
        int start = firstRow;
        // Goes one row past the end so that a run reaching the last row is closed as well.
        for (int r = firstRow; r <= lastRow + 1; ++r) {
            // Both rows must be without a total level and the text must not be empty, so a
            // subtotal row ends a run and blank cells are not joined.
            bool cont = r <= lastRow && LevelOfRow(grid_, r) < 0 && r > start &&
                        LevelOfRow(grid_, start) < 0 && !grid_.Cells(c, r).empty() &&
                        grid_.Cells(c, r) == grid_.Cells(c, start);
            if (cont) continue;
            // A run of one row needs no merge, and a run whose first cell already lies in a merge
            // is left as it is.
            if (r - 1 > start && !grid_.MergeAt(c, start)) {
                grid_.MergeCells({c, start, c, r - 1});
                for (int k = start + 1; k < r; ++k) {
                    // The covered cells lose their text and keep a typed value.
                    Variant v = grid_.CellValue(c, k);
                    grid_.PutCell(c, k, std::string(), v.Type() == VarType::Text ? Variant() : v);
                }
            }
            start = r;
        }
    }
}

}  // namespace platform
