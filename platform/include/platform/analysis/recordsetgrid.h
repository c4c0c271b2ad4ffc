// Fills an analysis grid from the record set a service answered, one grid
// column per view field (column 0 holds the row numbers). A column with a
// display format shows its numbers in that format; a field the record set
// lacks leaves its column empty.
//
//     FillGridFromRecordSet(browser.Grid(), recordSet.get(), viewData.Fields);
#pragma once

#include <string>
#include <vector>

#include "platform/core/format.h"
#include "platform/screens/gridview.h"
#include "platform/sql/recordset.h"
#include "platform/ledgerops/views.h"

namespace platform {

inline void FillGridFromRecordSet(TK8GridView& grid, const TQELRecordSet* rs, const std::vector<TViewField>& fields) {
    const int rows = rs ? rs->RecordCount() : 0;
    if (rows == 0) return;
    grid.BeginUpdate();
    grid.SetRowCount(rows + 1);
    for (size_t c = 0; c < fields.size(); ++c) {
        const int col = int(c) + 1;
        const int f = rs->FindField(fields[c].FieldName);
        if (f < 0) continue;
        const bool amount = !grid.Columns(col).DisplayFormat.empty();
        for (int r = 0; r < rows; ++r) {
            const TSqlValueRef v = rs->Cell(r, f);
            TGridCell& cell = grid.Cell(col, r + 1);
            cell.Value = sqlvalue::AsVariant(v, rs->FieldType(f));
            const bool number = v.Kind == TSqlValueKind::Integer || v.Kind == TSqlValueKind::Float;
            cell.Text = amount && number ? FormatFloat(grid.Columns(col).DisplayFormat, sqlvalue::AsFloat(v))
                                         : sqlvalue::AsString(v);
        }
    }
    for (int r = 0; r < rows; ++r) grid.Cell(0, r + 1).Text = std::to_string(r + 1);
    grid.EndUpdate();
}

}  // namespace platform
