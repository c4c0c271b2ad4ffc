// The report engine: designed report templates (pages of text, grid and
// image elements), the page set-up of a printer and its set-up dialog with
// plug-in pages.
//
// A template is a list of pages; each page lists its elements. Printing
// walks the pages (or one page): the page-preparation handler may refuse a
// page, the component-data handler fills each grid and image of an accepted
// page, and every "{expression}" in texts and grid cells is expanded (the
// expansion handler first, then the built-in page and date fields). A run
// records one TPrintJob whose pages hold the resolved elements.
//
//     platform::TKWReportPrinter p;
//     p.LoadFromText(storedTemplate);
//     p.OnExpandExpr = [&](auto&, const TPrintElement&, int, const std::string& e, std::string& v, bool& h) {...};
//     if (p.PrintSetup() == platform::mrOk) p.Print();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sheet/printdoc.h"

namespace platform {

class TForm;
class TTabSheet;
class TKWReportPrinter;

// Paper of a page set-up. Sizes and margins are in 0.1 mm.
inline constexpr int32_t kPaperCustom = 256;
struct TPaperSize {
    int32_t ID;
    const char* Name;
    int32_t Width, Height;
};
// The papers the set-up offers (A4 first); custom (256) is not listed.
const std::vector<TPaperSize>& PaperSizes();
// The paper of that identifier; nullptr when unknown.
const TPaperSize* FindPaperSize(int32_t id);

class TPrintPageInfo {
public:
    int32_t GeneralValue(int index) const;    // index 0..4
    void SetGeneralValue(int index, int32_t value);
    int32_t PaperType() const { return paperType_; }
    // A listed paper also takes its size; custom (256) keeps the size.
    void SetPaperType(int32_t type);
    int32_t Orientation() const { return orientation_; }
    void SetOrientation(int32_t orientation);  // poPortrait or poLandscape
    int32_t PaperWidth() const { return width_; }
    int32_t PaperHeight() const { return height_; }
    // Sets the size; a size of no listed paper makes the paper custom.
    void SetPaperSize(int32_t width, int32_t height);
    int32_t LeftMargin() const { return margins_[0]; }
    int32_t TopMargin() const { return margins_[1]; }
    int32_t RightMargin() const { return margins_[2]; }
    int32_t BottomMargin() const { return margins_[3]; }
    void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);
    int32_t PerforatedCount() const { return perforated_; }
    void SetPerforatedCount(int32_t count);

    // The printable height of a page as it lies (landscape swaps the sides).
    int32_t PrintableHeight() const;
    // Table rows of rowHeight (0.1 mm) a page holds below reserved (0.1 mm)
    // for its text lines; at least 1. The perforated count, when set,
    // caps it (continuous paper of that many rows).
    int RowsPerPage(int32_t rowHeight, int32_t reserved = 0) const;

    friend bool operator==(const TPrintPageInfo&, const TPrintPageInfo&) = default;

private:
    int32_t general_[5] = {0, 0, 0, 0, 0};
    int32_t paperType_ = 9;  // A4
    int32_t orientation_ = poPortrait;
    int32_t width_ = 2100, height_ = 2970;
    int32_t margins_[4] = {100, 100, 100, 100};
    int32_t perforated_ = 0;
};

// ---- the set-up dialog and its plug-in pages ---------------------------------------

// What a plug-in page sees of the dialog.
class IPrintSetupSite {
public:
    // Removes a standard page: 1 paper, 2 margins, 3 header and footer, 4 options.
    virtual void RemovePage(int page) = 0;
    // A new page for a plug-in, after the others.
    virtual TTabSheet& AddPage(const std::string& caption) = 0;
    // A plug-in tells that its settings changed.
    virtual void Changed() = 0;
    virtual TPrintPageInfo& PageInfo() = 0;

protected:
    ~IPrintSetupSite() = default;
};

class IPrintSetupPlugin {
public:
    virtual ~IPrintSetupPlugin() = default;
    virtual void Init(IPrintSetupSite& site, TTabSheet& parent) = 0;
    virtual void Final() {}
    virtual int PulginID() const = 0;
    virtual std::string PluginCaption() const = 0;
    // false keeps the dialog on the plug-in's page.
    virtual bool CanExit() { return true; }
    // false: the plug-in takes no page in this dialog.
    virtual bool CanEnter() { return true; }
    // false keeps the dialog open at OK.
    virtual bool CheckInvalidate() { return true; }
    virtual void LoadInfo(TKWReportPrinter& printer) { (void)printer; }
    virtual void SaveInfo(TKWReportPrinter& printer) { (void)printer; }
};

// The print set-up dialog: the form "PrintSetupDialog" captioned
// "打印设置" with pages "纸张" (paper combo, orientation, width, height),
// "页边距" (four margins), "页眉页脚", "选项" (perforated count), then the
// plug-in pages; buttons "确定" and "取消". Shown modally to the user.
class TPrintSetupDialog;

// ---- the report printer --------------------------------------------------------------

class TKWReportPrinter {
public:
    TKWReportPrinter();
    virtual ~TKWReportPrinter();
    TKWReportPrinter(const TKWReportPrinter&) = delete;
    TKWReportPrinter& operator=(const TKWReportPrinter&) = delete;

    TPrintPageInfo PageInfo;
    std::intptr_t Tag = 0;
    TDateTime PrintDate = 0;  // 0: the day of printing
    bool DesignMode = false;
    uint32_t DesignerOptions = 0;

    // ---- the template: pages of elements
    std::vector<std::vector<TPrintElement>> Layout;
    int PageCount() const { return int(Layout.size()); }
    // Adds a copy of the first page (a template of one page printed once
    // per record); nothing without a page.
    void CopyFirstPage();
    // The element of that name on a page; nullptr when none.
    TPrintElement* FindElement(int page, std::string_view name);

    // The template as text, and back. LoadFromText raises EStreamError on a
    // damaged text and then keeps the template it had.
    std::string SaveToText() const;
    void LoadFromText(std::string_view text);
    // Reads the picture of an image element from a stream's bytes.
    static void LoadImage(TPrintElement& image, std::string_view bytes) { image.Image.assign(bytes); }

    // ---- handlers
    // Expands an expression of an element on a page (pageIndex from 0 in
    // the template); handled true: value is the text.
    std::function<void(TKWReportPrinter&, const TPrintElement& element, int pageIndex, const std::string& expr,
                       std::string& value, bool& handled)> OnExpandExpr;
    // Prepares a grid's data or an image of an accepted page.
    std::function<void(TKWReportPrinter&, TPrintElement& element, int pageIndex)> OnGetComponentData;
    // Accepts or refuses a page (accept starts true).
    std::function<void(TKWReportPrinter&, int pageIndex, bool& accept)> OnPreparePage;
    // The designer's save: stores the template (SaveToText); handled true
    // when it was stored.
    std::function<void(TKWReportPrinter&, bool& handled)> OnSaveData;

    // ---- set-up plug-ins (owned)
    void AddSetupPlugin(std::unique_ptr<IPrintSetupPlugin> plugin);
    const std::vector<std::unique_ptr<IPrintSetupPlugin>>& SetupPlugins() const { return plugins_; }

    // ---- runs
    // Drops the template (and a set printer its tables).
    virtual void Clear();
    // The set-up dialog; answers mrOk (settings taken) or mrCancel (none changed).
    int PrintSetup();
    // Prints every page, or the template page pageIndex only; answers the
    // job recorded.
    virtual TPrintJob Print();
    TPrintJob Print(int pageIndex);
    virtual TPrintJob PrintView();
    // Opens the designer window "ReportDesigner" ("报表设计") on the
    // template with designer options; its "保存" button runs OnSaveData.
    // Answers the window's modal result.
    int ShowDesigner();

protected:
    // The plug-ins' pages join the dialog here; a printer class may add
    // more through the site.
    virtual void DoPrintSetup(IPrintSetupSite& site) { (void)site; }
    // Expands one "{expression}" (without the braces) for a page, after the
    // expansion handler left it; answers false when it does not know the
    // expression. The engine knows "#页码:" (n the page number, m the page
    // count), "#日期:" (the print date in that pattern), "#PageNumber" and
    // "#TotalCount"; a printer class overrides it and calls it for the rest.
    virtual bool DoExpandExpr(const TPrintPage& page, const std::string& expr, std::string& value);
    // Every "{expression}" of text expanded for a page of an element (the
    // handler first, then DoExpandExpr); unknown ones stay as they are.
    std::string ExpandText(const TPrintElement& element, int pageIndex, const TPrintPage& page, const std::string& text);
    // Starts a run: the print date of the run (PrintDate, else today).
    TDateTime BeginRun();
    TDateTime RunDate() const { return runDate_; }

private:
    TPrintJob run(TPrintMode mode, int onlyPage);

    std::vector<std::unique_ptr<IPrintSetupPlugin>> plugins_;
    TDateTime runDate_ = 0;
};

// The designer window: the printer it edits and its save button.
TKWReportPrinter& DesignerPrinter(TForm& designer);

}  // namespace platform
