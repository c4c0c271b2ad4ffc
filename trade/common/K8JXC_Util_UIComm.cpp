/*
 * Formats money for display and turns a grid into print cells, moving the body down one row when
 * captions are wanted.
 */
#include "K8JXC_Util_UIComm.h"

#include "platform/core/format.h"
#include "platform/screens/gridview.h"

namespace trade_common_client {

std::string GetFormatedMoneyStr(platform::Currency value) { return platform::Format("%n", {value}); }

void MakePrintGridData(const platform::TK8GridView& source, platform::TSheetData& target, bool head,
                       TCGGridPrintInfo* info) {
    const int cols = source.ColCount(), rows = source.RowCount();
    const int shift = head ? 1 : 0;
    target.Clear();
    target.SetSize(rows + shift, cols);
    for (int r = 1; r < rows; ++r)
        for (int c = 1; c < cols; ++c)
            if (const std::string& text = source.Cells(c, r); !text.empty()) target.SetText(c, r + shift, text);
    if (head)
        for (int c = 0; c < cols; ++c)
            if (const std::string& text = source.Cells(c, 0); !text.empty()) target.SetText(c, 1, text);
    // With head, a 5-row grid gives 6 target rows: body rows 1 to 4 land on 2 to 5, last is 5, and
    // cutting to 5 rows drops body row 4.
    const int last = target.RowCount() - 1;
    if (info) info->LastRow = last;
    if (last >= 0) target.SetSize(last, cols);
}

}  // namespace trade_common_client
