// libFuzzer target for the import screens' workbook reader (asset cards and
// payroll values are imported through it): any file is opened or refused
// with EQELException; every sheet of an opened workbook is read, its cells
// within the counts it reports, and read again into a grid the way the
// payroll import loads its sheet.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "platform/core/errors.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/xlsgrid.h"
#include "platform/screens/gridview.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string& file = k8fuzz::ScratchFile("input");
    if (!k8fuzz::WriteScratch(file, bytes, size)) return 0;
    platform::TXlsGrid xls;
    try {
        xls.Open(file);
        for (int i = 1; i <= xls.SheetCount() && i <= 8; ++i) {
            xls.OpenSheet(i);
            if (xls.RowCount() < 0 || xls.ColCount() < 0) std::abort();
            for (int r = 1; r <= xls.RowCount() && r <= 64; ++r)
                for (int c = 1; c <= xls.ColCount() && c <= 64; ++c) xls.Cells(c, r);
        }
        if (xls.SheetCount() > 0) xls.OpenSheet(xls.SheetNames().front());
    } catch (const platform::EQELException&) {
        // refused with a clear error: fine
    }
    xls.Close();
    try {
        platform::TK8GridView grid(nullptr, "xls");
        grid.SetFixedRows(0);
        grid.SetFixedCols(0);
        platform::LoadGridFromWorkbook(grid, file);
        for (int r = 0; r < grid.RowCount() && r < 64; ++r)
            for (int c = 0; c < grid.ColCount() && c < 64; ++c) grid.Cells(c, r);
    } catch (const platform::EQELException&) {
    }
    return 0;
}
