// The grid filler of fixed queries: the rows of a record set written into a
// grid as the query definition says.
//
// Grid layout: row 0 and column 0 belong to no table (row 0 is hidden,
// column 0 keeps each row's level); query column i is grid column i + 1
// (i + 2 with row numbers, grid column 1 then numbering the data rows),
// hidden and inner columns included. Head rows are 1..H, H the largest
// number of head lines of a column; a column with fewer lines lets its last
// line span down to row H; equal texts of neighbouring head cells under the
// same upper texts are merged. Data start at row H + 1.
//
// Rows are sorted by the grouped columns (in creation order, the first the
// outermost), then by the order columns (type 0 ascending, 1 descending),
// stably otherwise. After the last row of each group comes its subtotal row,
// deepest level first; the grand-total row comes last, written only when a
// column is grouped or summed (also when there are no rows). A subtotal row
// shows the group values of its grouped columns and every summed column's
// exact sum; the total row "合计" and the sums.
//
// Levels: -1 a data row, 0 the grand total, n >= 1 the subtotal of the n-th
// grouped column. The level is kept as the integer value of the row's
// column-0 cell (LevelOfRow); a row without one counts as -1.
//
// Hooks: BeforeAppendRow(filler, level, row) may write rows itself and move
// row forward; the filler appends at the moved row and continues below it.
// AfterAppendRow(filler, level, row) sees the row written.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/analysis/querydef.h"
#include "platform/core/currency.h"
#include "platform/sql/recordset.h"

namespace platform {

class TK8GridView;
class TQELQueryFiller;

class IQELQueryFillHooks {
public:
    virtual void BeforeAppendRow(TQELQueryFiller& filler, int level, int& row) { (void)filler, (void)level, (void)row; }
    virtual void AfterAppendRow(TQELQueryFiller& filler, int level, int& row) { (void)filler, (void)level, (void)row; }

protected:
    ~IQELQueryFillHooks() = default;
};

class TQELQueryFiller {
public:
    TQELQueryFiller(TQELQueryDef& query, TK8GridView& grid) : query_(query), grid_(grid) {}

    // When the query declares no column: one column per record-set field.
    static void DefineColumnsOfRecordSet(TQELQueryDef& query, const TQELRecordSet& rs);

    // Sizes the grid and writes the head; answers the head row count.
    int DefineGridHead();
    // Writes the rows below the head (DefineGridHead first). Hooks may be null.
    void Fill(const TQELRecordSet& rs, IQELQueryFillHooks* hooks);

    TQELQueryDef& Query() const { return query_; }
    TK8GridView& Grid() const { return grid_; }
    int HeadRowCount() const { return headRows_; }
    // Grid column of query column index, or of a field (-1 when absent).
    int GridColOfColumn(int index) const { return index + firstCol_; }
    int ColByColumnName(std::string_view fieldName) const;
    // Rows the filler and the hooks wrote (head excluded).
    int LastRow() const { return lastRow_; }

    // The text a cell of the column type shows for a value (null: "").
    static std::string DisplayText(const Variant& value, int columnType, int decimals = 2);

    static int LevelOfRow(const TK8GridView& grid, int row);
    static void SetLevelOfRow(TK8GridView& grid, int row, int level);
    // Hides every data row and subtotal below level 1 / shows every row.
    static void CollapseRows(TK8GridView& grid, int firstRow);
    static void ExpandRows(TK8GridView& grid, int firstRow);

private:
    void EnsureRow(int row);
    // The row's cells come from values, or (values null) from the record's
    // fields as the columns' write plans say.
    void AppendRow(int level, const std::vector<Variant>* values, const TQELRecordSet* rs, int record,
                   IQELQueryFillHooks* hooks);
    void WriteCell(int row, int queryCol, const Variant& value);
    void WriteField(int row, int queryCol, const TQELRecordSet& rs, int record);
    void MergeSameTexts(int firstRow, int lastRow);

    TQELQueryDef& query_;
    TK8GridView& grid_;
    int headRows_ = 1;
    int firstCol_ = 1;
    int row_ = 2;
    int lastRow_ = 1;
    int dataNumber_ = 0;
    std::vector<int> textFormats_;  // the grid's text format of each query column, -1 unknown yet
    int levelFormat_ = -1;          // the grid's text format of the level column
    // How a data cell of each query column is written from its field: as
    // WriteCell writes the field's value (wField), the text as it is
    // (wText), the text made once for each distinct value (wMemo).
    struct TWritePlan {
        enum TWay : uint8_t { wField, wText, wMemo } Way = wField;
        int Field = -1;
        TQELDataType Declared = dtString;
        std::unordered_map<std::string, std::string> Texts;  // wMemo: keyed by the value's kind and bytes
    };
    std::vector<TWritePlan> plans_;
};

}  // namespace platform
