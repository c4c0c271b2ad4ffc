// libFuzzer target for the payroll values import: any workbook is loaded
// into the sheet grid or refused with EQELException, and the update batch of
// its rows is built or refused with EQELException naming a row; in a batch
// built the codes are the only literals, each quoted whole (no text of the
// file ends a literal early).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "K8_Frame_GzImportData.h"
#include "FuzzScratch.h"
#include "platform/core/errors.h"
#include "platform/screens/gridview.h"
#include "platform/sheet/gridsheet.h"

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string& file = k8fuzz::ScratchFile("input");
    if (!k8fuzz::WriteScratch(file, bytes, size)) return 0;
    static payroll_client::TFrmGzImportData* screen = [] {
        auto* s = new payroll_client::TFrmGzImportData();
        s->LvItems.AddItem("基本工资", {"F1"}).Checked = true;
        s->LvItems.AddItem("奖金", {"F2"}).Checked = true;
        return s;
    }();
    platform::TK8GridView sheet(nullptr, "xls");
    sheet.SetFixedRows(0);
    sheet.SetFixedCols(0);
    try {
        platform::LoadGridFromWorkbook(sheet, file);
    } catch (const platform::EQELException&) {
        return 0;
    }
    std::string batch;
    try {
        batch = screen->BuildBatch(sheet);
    } catch (const platform::EQELException& e) {
        if (std::string(e.what()).find("未导入任何数据") == std::string::npos) std::abort();
        return 0;
    }
    // The codes are the only literals: two quotes a row, none inside.
    const size_t rows = sheet.RowCount() > 1 ? size_t(sheet.RowCount() - 1) : 0;
    if (Count(batch, "'") != 2 * rows) std::abort();
    return 0;
}
