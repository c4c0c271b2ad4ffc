/*
 * Covers paper set-up, the report template text and the run that turns a layout into a print job.
 * PrintSetup edits a copy of the page settings in a dialog and stores it on OK. SaveToText and
 * LoadFromText turn Layout into tab-separated records and back. A run first collects the accepted
 * pages, then numbers them and expands the text in braces, because the page count is not known
 * earlier; the finished job goes to RecordPrintJob.
 */
#include "platform/sheet/reportprinter.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {

// ---- paper and page set-up -----------------------------------------------------------------

const std::vector<TPaperSize>& PaperSizes() {
    // Sizes are in tenths of a millimetre with the portrait width first: A4 is 2100 by 2970, or
    // 210 by 297 mm.
    static const std::vector<TPaperSize> papers = {
        {9, "A4", 2100, 2970},  {8, "A3", 2970, 4200},    {11, "A5", 1480, 2100},
        {13, "B5", 1820, 2570}, {1, "Letter", 2159, 2794}, {5, "Legal", 2159, 3556},
    };
    return papers;
}

// The pointer leads into the static table, so it stays valid; null means the id is not listed.
const TPaperSize* FindPaperSize(int32_t id) {
    for (const TPaperSize& p : PaperSizes())
        if (p.ID == id) return &p;
    return nullptr;
}

namespace {
void checkIndex(int index) {
    if (index < 0 || index > 4) throw EQELException("打印设置的通用值序号越界：" + std::to_string(index));
}
}  // namespace

int32_t TPrintPageInfo::GeneralValue(int index) const {
    checkIndex(index);
    return general_[index];
}

void TPrintPageInfo::SetGeneralValue(int index, int32_t value) {
    checkIndex(index);
    general_[index] = value;
}

// A listed type brings its own size, while kPaperCustom keeps the current width and height. An
// unknown type throws before anything is changed.
void TPrintPageInfo::SetPaperType(int32_t type) {
    if (const TPaperSize* p = FindPaperSize(type)) {
        width_ = p->Width;
        height_ = p->Height;
    } else if (type != kPaperCustom) {
        throw EQELException("未知的纸张类型：" + std::to_string(type));
    }
    paperType_ = type;
}

void TPrintPageInfo::SetOrientation(int32_t orientation) {
    if (orientation != poPortrait && orientation != poLandscape)
        throw EQELException("未知的打印方向：" + std::to_string(orientation));
    orientation_ = orientation;
}

void TPrintPageInfo::SetPaperSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) throw EQELException("纸张大小必须大于零。");
    width_ = width;
    height_ = height;
    // Custom is assumed until the table has both sides in the same order: 2100 by 2970 becomes A4,
    // 2970 by 2100 stays custom.
    paperType_ = kPaperCustom;
    for (const TPaperSize& p : PaperSizes())
        if (p.Width == width && p.Height == height) paperType_ = p.ID;
}

void TPrintPageInfo::SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (left < 0 || top < 0 || right < 0 || bottom < 0) throw EQELException("页边距不能小于零。");
    // The order is left, top, right, bottom; PrintableHeight relies on top at 1 and bottom at 3.
    margins_[0] = left;
    margins_[1] = top;
    margins_[2] = right;
    margins_[3] = bottom;
}

void TPrintPageInfo::SetPerforatedCount(int32_t count) { perforated_ = std::max(0, count); }

// Width and height are stored as for portrait, and landscape is applied here by taking the width
// as the vertical side. A4 with margins of 100 gives 2770 upright and 1900 in landscape.
int32_t TPrintPageInfo::PrintableHeight() const {
    const int32_t side = orientation_ == poLandscape ? width_ : height_;
    return std::max(0, side - margins_[1] - margins_[3]);
}

// Row height and reserved space must be in the paper's units. With 2770 printable, 170 reserved
// and rows of 80, 2600 / 80 gives 32 rows; a perforated count of 20 lowers that to 20. The result
// is at least 1, also for a row height of zero or less.
int TPrintPageInfo::RowsPerPage(int32_t rowHeight, int32_t reserved) const {
    int rows = rowHeight > 0 ? int((PrintableHeight() - reserved) / rowHeight) : 1;
    if (perforated_ > 0) rows = std::min(rows, int(perforated_));
    return std::max(1, rows);
}

// ---- the set-up dialog ---------------------------------------------------------------------

class TPrintSetupDialog : public TForm, public IPrintSetupSite {
public:
    explicit TPrintSetupDialog(TKWReportPrinter& printer) : TForm(nullptr, "PrintSetupDialog", "打印设置"), info_(printer.PageInfo) {
        BorderStyle = bsDialog;
        for (const TPaperSize& p : PaperSizes()) paper_.AddItem(p.Name);
        paper_.AddItem("自定义");
        paper_.Style = csDropDownList;
        const TPaperSize* cur = FindPaperSize(info_.PaperType());
        paper_.SetText(cur ? cur->Name : "自定义");
        orient_.Items = {"纵向", "横向"};
        orient_.SetItemIndex(info_.Orientation() == poLandscape ? 1 : 0);
        width_.SetValue(info_.PaperWidth());
        height_.SetValue(info_.PaperHeight());
        left_.SetValue(info_.LeftMargin());
        top_.SetValue(info_.TopMargin());
        right_.SetValue(info_.RightMargin());
        bottom_.SetValue(info_.BottomMargin());
        perforated_.SetValue(info_.PerforatedCount());
        // Choosing a listed paper fills in its size; the custom entry has no table row, so the
        // typed size stays.
        paper_.OnChange = [this](TComponent&) {
            if (const TPaperSize* p = paperByName(paper_.Text())) {
                width_.SetValue(p->Width);
                height_.SetValue(p->Height);
            }
        };
        ok_.ModalResult = mrOk;
        ok_.Default = true;
        cancel_.ModalResult = mrCancel;
        cancel_.Cancel = true;
        // A plugin page can refuse to be left. The lookup relies on plugins_ and pluginPages_
        // having matching indexes.
        pages_.OnChanging = [this](TPageControl&, bool& allow) {
            for (size_t i = 0; i < plugins_.size(); ++i)
                if (pluginPages_[i] == pages_.ActivePage() && !plugins_[i]->CanExit()) allow = false;
        };
        // Checks apply to OK alone, so cancelling is not held up by bad input. Each plugin is
        // asked even after one has refused, and the settings are taken over only when all of them
        // agree.
        OnCloseQuery = [this](TForm&, bool& canClose) {
            if (ModalResult() != mrOk) return;
            for (auto* p : plugins_)
                if (!p->CheckInvalidate()) canClose = false;
            if (canClose) canClose = takeSettings();
        };
    }

    // IPrintSetupSite
    void RemovePage(int page) override {
        // Pages are numbered from 1 here. The sheet is hidden, not destroyed, because takeSettings
        // still reads its controls.
        if (page < 1 || page > 4 || !standard_[page - 1]) return;
        standard_[page - 1]->TabVisible = false;
    }
    TTabSheet& AddPage(const std::string& caption) override {
        return pages_.Create<TTabSheet>("PluginPage" + std::to_string(pages_.PageCount()), caption);
    }
    void Changed() override { ++changes_; }
    // Plugins get the edited copy, not the printer's own settings. takeSettings starts from this
    // copy, then overwrites the values that have a control in the dialog.
    TPrintPageInfo& PageInfo() override { return edited_; }

    // The two lists must grow together, since OnChanging pairs them by index.
    void Attach(IPrintSetupPlugin& plugin, TTabSheet& page) {
        plugins_.push_back(&plugin);
        pluginPages_.push_back(&page);
    }
    const TPrintPageInfo& Result() const { return edited_; }
    const std::vector<IPrintSetupPlugin*>& Plugins() const { return plugins_; }

private:
    static const TPaperSize* paperByName(const std::string& name) {
        for (const TPaperSize& p : PaperSizes())
            if (name == p.Name) return &p;
        return nullptr;
    }
    bool takeSettings() {
        try {
            // Works on a copy, so a setter that throws halfway leaves edited_ as it was; the
            // warning is shown and the dialog stays open.
            TPrintPageInfo r = edited_;
            if (const TPaperSize* p = paperByName(paper_.Text())) r.SetPaperType(p->ID);
            // Runs after the paper type, so a typed size wins: A4 with the width changed to 2000
            // ends up as custom, 2000 by 2970.
            if (width_.Value() != r.PaperWidth() || height_.Value() != r.PaperHeight())
                r.SetPaperSize(width_.Value(), height_.Value());
            r.SetOrientation(orient_.ItemIndex() == 1 ? poLandscape : poPortrait);
            r.SetMargins(left_.Value(), top_.Value(), right_.Value(), bottom_.Value());
            r.SetPerforatedCount(perforated_.Value());
            edited_ = r;
            return true;
        } catch (const EQELException& e) {
            K8MsgWarnEx(e.what());
            return false;
        }
    }

    const TPrintPageInfo& info_;
    // Initialised from info_, so it has to be declared after it; members are built in declaration
    // order.
    TPrintPageInfo edited_ = info_;
    TPageControl pages_{this, "PageControl_Setup"};
    TTabSheet paperPage_{&pages_, "Page_Paper", "纸张"};
    TComboBox paper_{&paperPage_, "Combo_Paper"};
    TRadioGroup orient_{&paperPage_, "Radio_Orientation", "方向"};
    TSpinEdit width_{&paperPage_, "Spin_PaperWidth"};
    TSpinEdit height_{&paperPage_, "Spin_PaperHeight"};
    TTabSheet marginPage_{&pages_, "Page_Margin", "页边距"};
    TSpinEdit left_{&marginPage_, "Spin_LeftMargin"};
    TSpinEdit top_{&marginPage_, "Spin_TopMargin"};
    TSpinEdit right_{&marginPage_, "Spin_RightMargin"};
    TSpinEdit bottom_{&marginPage_, "Spin_BottomMargin"};
    TTabSheet headPage_{&pages_, "Page_HeadFoot", "页眉页脚"};
    TTabSheet optionPage_{&pages_, "Page_Option", "选项"};
    TSpinEdit perforated_{&optionPage_, "Spin_Perforated"};
    // The order defines the page numbers 1 to 4 that RemovePage takes.
    TTabSheet* standard_[4] = {&paperPage_, &marginPage_, &headPage_, &optionPage_};
    TButton ok_{this, "Button_Ok", "确定"};
    TButton cancel_{this, "Button_Cancel", "取消"};
    std::vector<IPrintSetupPlugin*> plugins_;
    std::vector<TTabSheet*> pluginPages_;
    int changes_ = 0;
};

// ---- the designer window -------------------------------------------------------------------

namespace {

class TReportDesigner : public TForm {
public:
    explicit TReportDesigner(TKWReportPrinter& printer) : TForm(nullptr, "ReportDesigner", "报表设计"), printer_(printer) {
        // Saving is left to the printer's OnSaveData handler; without one the button does nothing.
        save_.OnClick = [this](TComponent&) {
            bool handled = false;
            if (printer_.OnSaveData) printer_.OnSaveData(printer_, handled);
        };
        close_.ModalResult = mrOk;
    }
    TKWReportPrinter& printer_;

private:
    TButton save_{this, "Button_Save", "保存"};
    TButton close_{this, "Button_Close", "关闭"};
};

bool startsWith(const std::string& s, std::string_view head) { return s.compare(0, head.size(), head) == 0; }

// Replaces each n with the page number and each m with the page count, so for page 2 of 5 the
// pattern n/m gives 2/5.
std::string numbered(std::string_view pattern, int n, int m) {
    std::string out;
    for (char c : pattern) {
        if (c == 'n') out += std::to_string(n);
        else if (c == 'm') out += std::to_string(m);
        else out += c;
    }
    return out;
}

// ---- template text: one record a line, fields separated by tabs, with
// "\\", "\t" and "\n" escaped.
constexpr std::string_view kHead = "K8REPORT 1";

// The backslash is escaped too, so that a literal \t in the text does not come back as a tab.
// Carriage returns are escaped because LoadFromText drops one at the end of a line.
std::string esc(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

std::string unesc(std::string_view s, int line) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // Steps to the character after the backslash; a backslash that ends the field has none and
        // is an error.
        if (++i == s.size()) throw EStreamError("报表模板第" + std::to_string(line) + "行的转义不完整。");
        switch (s[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: throw EStreamError("报表模板第" + std::to_string(line) + "行有未知的转义。");
        }
    }
    return out;
}

std::string hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would give a negative index into the digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string unhex(std::string_view s, int line) {
    auto val = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw EStreamError("报表模板第" + std::to_string(line) + "行的图像数据有误。");
    };
    // Checked before the loop, which reads two characters at a time. The pair 4A becomes 4 * 16 +
    // 10 = 74.
    if (s.size() % 2) throw EStreamError("报表模板第" + std::to_string(line) + "行的图像数据有误。");
    std::string out;
    for (size_t i = 0; i < s.size(); i += 2) out += char(val(s[i]) * 16 + val(s[i + 1]));
    return out;
}

// Keeps empty fields, and returns at least one field even for an empty line, so f[0] can be read
// without a check. The views point into the caller's text.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return out;
        start = tab + 1;
    }
}

int toInt(std::string_view s, int line) {
    try {
        size_t used = 0;
        int v = std::stoi(std::string(s), &used);
        // stoi stops at the first character that is not a digit, so 12x is caught by comparing
        // lengths. Its own exceptions for bad or oversized numbers end in the same error below.
        if (used == s.size()) return v;
    } catch (const std::exception&) {
    }
    throw EStreamError("报表模板第" + std::to_string(line) + "行的数值有误：" + std::string(s));
}

}  // namespace

TKWReportPrinter& DesignerPrinter(TForm& designer) {
    // TReportDesigner is local to these sources, so this cast is how other code gets from the
    // window to its printer. Any other form throws.
    auto* d = dynamic_cast<TReportDesigner*>(&designer);
    if (!d) throw EQELException("窗口" + designer.Name + "不是报表设计窗口。");
    return d->printer_;
}

// ---- the report printer --------------------------------------------------------------------

TKWReportPrinter::TKWReportPrinter() = default;
TKWReportPrinter::~TKWReportPrinter() {
    // Each plugin gets Final while the printer's members still exist; the plugins themselves are
    // destroyed afterwards with plugins_.
    for (auto& p : plugins_) p->Final();
}

void TKWReportPrinter::CopyFirstPage() {
    // The copy goes to the end of the layout. A vector allows pushing one of its own elements,
    // even when it has to reallocate.
    if (!Layout.empty()) Layout.push_back(Layout.front());
}

// Returns the first match, or null for a missing page or name. The pointer leads into Layout and
// must not be kept across changes to the pages or their elements.
TPrintElement* TKWReportPrinter::FindElement(int page, std::string_view name) {
    if (page < 0 || page >= PageCount()) return nullptr;
    for (TPrintElement& e : Layout[size_t(page)])
        if (e.Name == name) return &e;
    return nullptr;
}

std::string TKWReportPrinter::SaveToText() const {
    std::string out(kHead);
    out += '\n';
    // Name, left, top, width and height, in the order in which LoadFromText reads fields 1 to 5.
    auto box = [](const TPrintElement& e) {
        return esc(e.Name) + '\t' + std::to_string(e.Left) + '\t' + std::to_string(e.Top) + '\t' +
               std::to_string(e.Width) + '\t' + std::to_string(e.Height);
    };
    for (const auto& page : Layout) {
        out += "PAGE\n";
        for (const TPrintElement& e : page) {
            switch (e.Kind) {
                case TPrintElementKind::Text: out += "TEXT\t" + box(e) + '\t' + esc(e.Text) + '\n'; break;
                case TPrintElementKind::Image: out += "IMAGE\t" + box(e) + '\t' + hex(e.Image) + '\n'; break;
                case TPrintElementKind::Grid:
                    out += "GRID\t" + box(e) + '\t' + std::to_string(e.Cells.RowCount()) + '\t' +
                           std::to_string(e.Cells.ColCount()) + '\t' + (e.FrameBorder ? "1" : "0") + '\t' +
                           std::to_string(e.EdgeOption) + '\t' + esc(e.DataName) + '\n';
                    // Empty cells are left out, since the GRID record already carries the size.
                    // The CELL records must follow their GRID directly, because the reader adds
                    // them to the last element.
                    for (int r = 0; r < e.Cells.RowCount(); ++r)
                        for (int c = 0; c < e.Cells.ColCount(); ++c)
                            if (!e.Cells.Cell(c, r).IsEmpty())
                                out += "CELL\t" + std::to_string(r) + '\t' + std::to_string(c) + '\t' +
                                       esc(e.Cells.CellText(c, r)) + '\n';
                    break;
            }
        }
    }
    return out;
}

// Reads line by line into a local layout and replaces Layout at the very end, so an error anywhere
// leaves the current report untouched.
void TKWReportPrinter::LoadFromText(std::string_view text) {
    std::vector<std::vector<TPrintElement>> layout;
    int lineNo = 0;
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNo;
        // Accepts templates with CRLF line ends; a carriage return that belongs to the content is
        // escaped and not affected.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            if (line != kHead) throw EStreamError("报表模板格式不正确。");
            first = false;
            continue;
        }
        // Blank lines are ignored but still counted, so line numbers in messages match the text.
        if (line.empty()) continue;
        auto f = split(line);
        const std::string_view kind = f[0];
        // Has to be called before boxed or any direct use of f, which index the fields without
        // checking.
        auto fields = [&](size_t n) {
            if (f.size() != n) throw EStreamError("报表模板第" + std::to_string(lineNo) + "行的字段数不对。");
        };
        // Elements go to the latest PAGE, so a template must have a PAGE record before its first
        // element.
        auto page = [&]() -> std::vector<TPrintElement>& {
            if (layout.empty()) throw EStreamError("报表模板第" + std::to_string(lineNo) + "行不在任何页中。");
            return layout.back();
        };
        auto boxed = [&](TPrintElementKind k) {
            TPrintElement e;
            e.Kind = k;
            e.Name = unesc(f[1], lineNo);
            e.Left = toInt(f[2], lineNo);
            e.Top = toInt(f[3], lineNo);
            e.Width = toInt(f[4], lineNo);
            e.Height = toInt(f[5], lineNo);
            return e;
        };
        if (kind == "PAGE") {
            fields(1);
            layout.emplace_back();
        } else if (kind == "TEXT") {
            fields(7);
            TPrintElement e = boxed(TPrintElementKind::Text);
            e.Text = unesc(f[6], lineNo);
            page().push_back(std::move(e));
        } else if (kind == "IMAGE") {
            fields(7);
            TPrintElement e = boxed(TPrintElementKind::Image);
            e.Image = unhex(f[6], lineNo);
            page().push_back(std::move(e));
        } else if (kind == "GRID") {
            fields(11);
            TPrintElement e = boxed(TPrintElementKind::Grid);
            const int rows = toInt(f[6], lineNo), cols = toInt(f[7], lineNo);
            // The size is limited before SetSize, so a damaged number cannot ask for a huge table.
            if (rows < 0 || cols < 0 || rows > 100000 || cols > 1000)
                throw EStreamError("报表模板第" + std::to_string(lineNo) + "行的表格大小有误。");
            e.Cells.SetSize(rows, cols);
            e.FrameBorder = f[8] == "1";
            e.EdgeOption = toInt(f[9], lineNo);
            e.DataName = unesc(f[10], lineNo);
            page().push_back(std::move(e));
        } else if (kind == "CELL") {
            fields(4);
            auto& p = page();
            // A cell belongs to the last element of the current page, and that has to be a grid.
            if (p.empty() || p.back().Kind != TPrintElementKind::Grid)
                throw EStreamError("报表模板第" + std::to_string(lineNo) + "行的单元格不属于表格。");
            const int r = toInt(f[1], lineNo), c = toInt(f[2], lineNo);
            TSheetData& cells = p.back().Cells;
            if (r < 0 || c < 0 || r >= cells.RowCount() || c >= cells.ColCount())
                throw EStreamError("报表模板第" + std::to_string(lineNo) + "行的单元格超出表格。");
            cells.SetText(c, r, unesc(f[3], lineNo));
        } else {
            throw EStreamError("报表模板第" + std::to_string(lineNo) + "行的内容无法识别。");
        }
    }
    // Still set when the text was empty, which means the header line was never seen.
    if (first) throw EStreamError("报表模板格式不正确。");
    Layout = std::move(layout);
}

void TKWReportPrinter::AddSetupPlugin(std::unique_ptr<IPrintSetupPlugin> plugin) {
    if (plugin) plugins_.push_back(std::move(plugin));
}

void TKWReportPrinter::Clear() { Layout.clear(); }

int TKWReportPrinter::PrintSetup() {
    TPrintSetupDialog dialog(*this);
    for (auto& p : plugins_) {
        // A plugin that declines gets no page, is not attached and so is not asked to save either.
        if (!p->CanEnter()) continue;
        TTabSheet& page = dialog.AddPage(p->PluginCaption());
        p->Init(dialog, page);
        p->LoadInfo(*this);
        dialog.Attach(*p, page);
    }
    // Comes after the plugin pages are in place and before the dialog is shown, so it can still
    // adjust both.
    DoPrintSetup(dialog);
    const int result = dialog.ShowModal();
    if (result != mrOk) return mrCancel;
    // Stored before the plugins save, so SaveInfo already sees the new page settings. Every result
    // other than mrOk has returned by now with nothing stored.
    PageInfo = dialog.Result();
    for (auto* p : dialog.Plugins()) p->SaveInfo(*this);
    return mrOk;
}

TPrintJob TKWReportPrinter::Print() { return run(TPrintMode::Print, -1); }

// The index counts from 0, the message from 1. Because other pages are not collected, the chosen
// page is numbered 1 of 1.
TPrintJob TKWReportPrinter::Print(int pageIndex) {
    if (pageIndex < 0 || pageIndex >= PageCount())
        throw EQELException("报表没有第" + std::to_string(pageIndex + 1) + "页。");
    return run(TPrintMode::Print, pageIndex);
}

TPrintJob TKWReportPrinter::PrintView() { return run(TPrintMode::Preview, -1); }

int TKWReportPrinter::ShowDesigner() {
    TReportDesigner designer(*this);
    DesignMode = true;
    const int result = designer.ShowModal();
    DesignMode = false;
    return result;
}

bool TKWReportPrinter::DoExpandExpr(const TPrintPage& page, const std::string& expr, std::string& value) {
    // The prefix is 8 bytes in UTF-8: two ASCII signs and two characters of 3 bytes each. The rest
    // is the pattern, so #页码:n/m on page 2 of 5 gives 2/5. The date form works alike, with the
    // run's date or today's if none is set.
    if (startsWith(expr, "#页码:")) value = numbered(std::string_view(expr).substr(8), page.Number, page.PageCount);
    else if (startsWith(expr, "#日期:")) value = FormatDateTime(expr.substr(8), runDate_ != 0 ? runDate_ : Date());
    else if (expr == "#PageNumber") value = std::to_string(page.Number);
    else if (expr == "#TotalCount") value = std::to_string(page.PageCount);
    else return false;
    return true;
}

// Replaces each {expression}, asking OnExpandExpr first so that a handler can override the
// built-in names. An expression nobody handles stays as written: A{x}B{#PageNumber} on page 3
// becomes A{x}B3. Inserted values are not scanned again.
std::string TKWReportPrinter::ExpandText(const TPrintElement& element, int pageIndex, const TPrintPage& page,
                                         const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('{', i);
        const size_t close = open == std::string::npos ? std::string::npos : text.find('}', open + 1);
        // A brace without its partner ends the search, and the remaining text is added unchanged
        // after the loop.
        if (close == std::string::npos) break;
        out.append(text, i, open - i);
        const std::string expr = text.substr(open + 1, close - open - 1);
        std::string value;
        bool handled = false;
        if (OnExpandExpr) OnExpandExpr(*this, element, pageIndex, expr, value, handled);
        if (!handled) handled = DoExpandExpr(page, expr, value);
        if (handled) out += value;
        else out.append(text, open, close - open + 1);
        i = close + 1;
    }
    out.append(text, std::min(i, text.size()), std::string::npos);
    return out;
}

// Stores the date as well as returning it, so that text expanded later in the run uses the same
// day as the job. A PrintDate of 0 means today.
TDateTime TKWReportPrinter::BeginRun() { return runDate_ = PrintDate != 0 ? PrintDate : Date(); }

TPrintJob TKWReportPrinter::run(TPrintMode mode, int onlyPage) {
    TPrintJob job;
    job.Mode = mode;
    job.Tag = Tag;
    job.Orientation = PageInfo.Orientation();
    job.PrintDate = BeginRun();
    std::vector<int> accepted;
    for (int i = 0; i < PageCount(); ++i) {
        if (onlyPage >= 0 && i != onlyPage) continue;
        bool accept = true;
        // Asked before the page is copied, so a refused page takes no number and does not count in
        // the total.
        if (OnPreparePage) OnPreparePage(*this, i, accept);
        if (!accept) continue;
        TPrintPage page;
        page.LayoutIndex = i;
        // A copy, so that filled data and expanded text do not overwrite the template in Layout.
        page.Elements = Layout[size_t(i)];
        // Images and grids get their data before the second loop, so braces in supplied grid text
        // are expanded too.
        for (TPrintElement& e : page.Elements)
            if (e.Kind != TPrintElementKind::Text && OnGetComponentData) OnGetComponentData(*this, e, i);
        job.Pages.push_back(std::move(page));
        accepted.push_back(i);
    }
    // Known only now that all pages have been asked: with 4 pages and one refused, the others
    // become 1 to 3 of 3. LayoutIndex still gives the place in Layout.
    const int count = int(job.Pages.size());
    for (int k = 0; k < count; ++k) {
        TPrintPage& page = job.Pages[size_t(k)];
        page.Number = k + 1;
        page.PageCount = count;
        for (TPrintElement& e : page.Elements) {
            if (e.Kind == TPrintElementKind::Text) {
                e.Text = ExpandText(e, page.LayoutIndex, page, e.Text);
                page.Texts.push_back(e.Text);
            } else if (e.Kind == TPrintElementKind::Grid) {
                // Number cells and texts without an opening brace are left alone. Grid text is
                // expanded in place and, unlike text elements, not added to Texts.
                for (int r = 0; r < e.Cells.RowCount(); ++r)
                    for (int c = 0; c < e.Cells.ColCount(); ++c)
                        if (const TSheetCell& cell = e.Cells.Cell(c, r); cell.IsText() && cell.Text.find('{') != std::string::npos)
                            e.Cells.SetText(c, r, ExpandText(e, page.LayoutIndex, page, cell.Text));
            }
        }
    }
    RecordPrintJob(job);
    return job;
}

}  // namespace platform
