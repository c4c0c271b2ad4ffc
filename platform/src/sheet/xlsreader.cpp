// Reading binary .xls workbooks through libfreexl.
//
// FreeXL gives texts in UTF-8 and numbers as integers or doubles; cells it
// recognises as dates or times it gives as text ("2024-01-31",
// "2024-01-31 08:30:00", "08:30:00"), which are turned back into their
// serial day numbers, marked as dates, so a date reads the same from .xls
// and .xlsx.
#include "workbook_internal.h"

#include "platform/core/datetime.h"
#include "platform/core/errors.h"

#include <fmt/format.h>
#include <freexl.h>

namespace platform::workbook_detail {

namespace {

// Holds the FreeXL handle from construction to destruction. The constructor collects the sheet
// names, while cells are fetched when ReadSheet asks for them.
class XlsSource final : public TWorkbookSource {
public:
    explicit XlsSource(const std::string& file) : file_(file) {
        const int rc = freexl_open(file.c_str(), &handle_);
        if (rc != FREEXL_OK) {
            // A constructor that throws gets no destructor call, so the handle is closed by hand
            // before each raise here. ReadSheet needs no such step, because the destructor runs
            // for a finished object.
            close();
            RaiseCorrupt(file_, fmt::format("不是可读的Excel 97-2003工作簿（错误{}）", rc));
        }
        unsigned int info = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
            close();
            RaiseCorrupt(file_, "工作簿设有密码");
        }
        unsigned int count = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0) {
            close();
            RaiseCorrupt(file_, "工作簿中没有工作表");
        }
        for (unsigned int i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name) {
                close();
                RaiseCorrupt(file_, fmt::format("第{}个工作表的名称无法读取", i + 1));
            }
            names_.emplace_back(name);
        }
    }
    ~XlsSource() override { close(); }
    XlsSource(const XlsSource&) = delete;
    XlsSource& operator=(const XlsSource&) = delete;

    const std::vector<std::string>& SheetNames() const override { return names_; }

    // The index is zero-based and must lie within SheetNames(). Selecting the worksheet comes
    // first, because FreeXL's dimension and cell calls work on the active sheet.
    TSheetData ReadSheet(int index) override {
        TSheetData data(names_[static_cast<std::size_t>(index)]);
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle_, &rows, &cols) != FREEXL_OK)
            RaiseCorrupt(file_, fmt::format("工作表“{}”无法读取", data.Name));
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle_, r, c, &v) != FREEXL_OK)
                    RaiseCorrupt(file_, fmt::format("工作表“{}”单元格{}无法读取", data.Name, CellRef(c, static_cast<int>(r), kSheetOrigin)));
                data.SetCell(c, static_cast<int>(r), cellValue(v));
                // Tested after each cell, so a sheet over the limit stops at the first value too
                // many and not after the whole grid has been loaded.
                if (data.ValueCount() > ReadLimits().SheetCells)
                    RaiseTooLarge(file_, fmt::format("工作表“{}”的单元格超过{}个", data.Name, ReadLimits().SheetCells));
            }
        }
        return data;
    }

private:
    // Maps FreeXL's cell types to ours; a type not listed, such as an empty cell, gives an empty
    // cell. A null text pointer becomes an empty text, since building a string from null is
    // undefined.
    static TSheetCell cellValue(const FreeXL_CellValue& v) {
        switch (v.type) {
        case FREEXL_CELL_INT: return TSheetCell::MakeNumber(v.value.int_value);
        case FREEXL_CELL_DOUBLE: return TSheetCell::MakeNumber(v.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: return TSheetCell::MakeText(v.value.text_value ? v.value.text_value : "");
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: {
            const std::string text = v.value.text_value ? v.value.text_value : "";
            TDateTime dt = 0;
            // A text that does not parse as a date or time is kept as plain text, so the cell's
            // content is not lost.
            if (TryStrToDateTime(text, dt)) return TSheetCell::MakeDate(dt);
            return TSheetCell::MakeText(text);
        }
        default: return {};
        }
    }

    // Clearing the handle makes a second call do nothing, and a handle that was not set is
    // skipped.
    void close() {
        if (handle_) freexl_close(handle_);
        handle_ = nullptr;
    }

    std::string file_;
    const void* handle_ = nullptr;
    std::vector<std::string> names_;
};

}  // namespace

// Opening and checking happen in the constructor, so a bad file raises here and no source object
// is returned.
std::unique_ptr<TWorkbookSource> OpenXls(const std::string& file) { return std::make_unique<XlsSource>(file); }

}  // namespace platform::workbook_detail
