/*
 * Prints bills from stored templates and grids under stored print schemes, with both kept by the
 * print-information service and reached through RunPrintInfo. TCGPrint loads a template, lets the
 * user design it, or fills it from a master row and its detail rows through printer callbacks.
 * TK8CGPrinter keys its schemes by a frame class ID: SetFrameClassID lists them, setting grid data
 * loads the current one, and destruction saves it. The ID therefore has to be set before the grid
 * data.
 */
#include "K8JXC_Util_CGPrint.h"

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace trade_common_client {

using platform::TPrintInfoData;
using platform::TPrintInfoItem;
using platform::TPrintInfoJob;

namespace {

const char* const kDefaultScheme = "默认";

// One print-information job in a request of its own; answers the job's
// items' records.
std::vector<TPrintInfoData> RunPrintInfo(platform::TPrintInfoMethod method, uint8_t options,
                                         const TPrintInfoData& data) {
    auto request = platform::NewRequestFor(platform::kPrintInfoServiceID, 0, 3);
    auto& job = request.Add<TPrintInfoJob>(method);
    job.Options = options;
    job.Data = data;
    request.Execute();
    std::vector<TPrintInfoData> items;
    // The records are copied out because the request, and the job with it, ends with this
    // function.
    for (int i = 0; i < job.Count(); ++i) items.push_back(job.ItemAs<TPrintInfoItem>(i).Data);
    return items;
}

}  // namespace

// ---- bill templates ---------------------------------------------------------------------------

TCGPrint::TCGPrint(platform::TQELClientBaseFrame& frame, int32_t templateID, std::string templateName)
    : frame_(frame), templateID_(templateID), templateName_(std::move(templateName)) {}

void TCGPrint::LoadPrnTemplate(platform::TKWReportPrinter& printer) {
    auto items = RunPrintInfo(platform::pimLoad, kPrnOptTemplate, {templateID_, templateName_, "", false, true});
    // When the service returns nothing the printer keeps its present content, so the designer can
    // still open.
    if (!items.empty()) printer.LoadFromText(items.front().Data);
}

void TCGPrint::ShowPrintDesigner() {
    platform::TCWPrinter printer;
    LoadPrnTemplate(printer);
    printer.OnSaveData = [this](platform::TKWReportPrinter& p, bool& handled) { DoSaveData(p, handled); };
    printer.DesignerOptions |= 0x1F;
    printer.ShowDesigner();
}

void TCGPrint::DoSaveData(platform::TKWReportPrinter& printer, bool& handled) {
    RunPrintInfo(platform::pimSave, kPrnOptTemplate, {templateID_, templateName_, printer.SaveToText(), false, true});
    handled = true;
}

void TCGPrint::MakeTPrint(platform::TQELCacheItemVisitor& master, platform::TQELCacheItemVisitor& detail) {
    platform::TCWPrinter printer;
    // The visitors are borrowed for this call. Release clears both pointers on every exit,
    // including a cancelled setup or an exception, so no callback finds a visitor that has gone.
    master_ = &master;
    detail_ = &detail;
    struct Release {
        TCGPrint& self;
        ~Release() { self.master_ = self.detail_ = nullptr; }
    } release{*this};
    LoadPrnTemplate(printer);
    printer.OnExpandExpr = [this](platform::TKWReportPrinter&, const platform::TPrintElement&, int,
                                  const std::string& expr, std::string& value,
                                  bool& handled) { DoExpandExpr(expr, value, handled); };
    printer.OnGetComponentData = [this](platform::TKWReportPrinter&, platform::TPrintElement& element, int) {
        DoGetComponentData(element);
    };
    if (printer.PrintSetup() != platform::mrOk) return;
    printer.DesignMode = false;
    const int n = printer.PageCount();
    for (int i = 0; i < n; ++i) {
        // Asks before each sheet: with 3 pages the user confirms 1, 2 and 3 in turn. Cancelling
        // stops the rest, but sheets already sent stay printed.
        const int answer = platform::K8MessageBox(platform::Format("共有%d张，准备打印第%d张，放好纸后请确认。", {n, i + 1}),
                                                  "提示", platform::mtInformation, platform::mbOKCancel, platform::mrOk);
        if (answer != platform::mrOk) return;
        printer.Print(i);
    }
}

void TCGPrint::DoExpandExpr(const std::string& expr, std::string& value, bool& handled) {
    if (!master_ || !master_->GetOrgItem()) return;
    // For a name the master row lacks, handled stays untouched and the expression is left to the
    // printer.
    if (auto* field = master_->FindField(expr)) {
        value = field->AsString();
        handled = true;
    }
}

// A grid of the template: its head row, then one row per detail row, each
// taking the template's first body row with the detail row's fields for
// the expressions that name them (the rest are expanded from the head row).
void TCGPrint::DoGetComponentData(platform::TPrintElement& element) {
    if (element.Kind != platform::TPrintElementKind::Grid || !master_ || !master_->GetOrgItem()) return;
    auto& head = *master_->GetOrgItem();
    // The detail rows are the child items of the master row, so their number sets the height of
    // the grid.
    const int details = head.Count();
    const int cols = element.Cells.ColCount();
    std::vector<std::string> pattern;
    // The pattern row must be copied before the resize and the fill, because the first detail row
    // is written over it. A grid with a head row alone gives empty patterns.
    for (int c = 0; c < cols; ++c) pattern.push_back(element.Cells.RowCount() > 1 ? element.Cells.CellText(c, 1) : "");
    element.Cells.SetSize(details + 1, cols);
    for (int i = 0; i < details; ++i) {
        detail_->SetOrgItem(&head.ItemAs<platform::TQELCacheItem>(i));
        for (int c = 0; c < cols; ++c) {
            std::string text;
            size_t at = 0;
            const std::string& p = pattern[size_t(c)];
            while (at < p.size()) {
                // A missing "{" or an unclosed one both leave close at npos, and the rest of the
                // pattern is then copied as it stands.
                size_t open = p.find('{', at), close = open == std::string::npos ? open : p.find('}', open);
                if (close == std::string::npos) {
                    text += p.substr(at);
                    break;
                }
                text += p.substr(at, open - at);
                const std::string expr = p.substr(open + 1, close - open - 1);
                auto* field = detail_->FindField(expr);
                // Unknown names keep their braces for later expansion. If Code is a detail field
                // holding A1 and X is not one, "No {Code}/{X}" becomes "No A1/{X}".
                text += field ? field->AsString() : p.substr(open, close - open + 1);
                at = close + 1;
            }
            element.Cells.SetText(c, i + 1, text);
        }
    }
    element.FrameBorder = false;
    element.EdgeOption = 1;
}

// ---- grid print schemes ------------------------------------------------------------------------

TK8CGPrinter::TK8CGPrinter(platform::TQELClientBaseFrame& owner) : owner_(owner) {
    OnLoadScheme = [this](platform::TCWPrinter&, const std::string& name, std::string& data) {
        DoPrinterloadScheme(name, data);
    };
    OnSaveScheme = [this](platform::TCWPrinter&, const std::string& name, const std::string& data) {
        DoPrinterSaveScheme(name, data);
    };
}

TK8CGPrinter::~TK8CGPrinter() {
    try {
        // Saving here means that callers such as PrintGrid need no save call of their own.
        SaveDefSchemes();
    } catch (const std::exception& e) {
        platform::ShowException(e);  // a destructor must not raise: the failure is shown
    }
}

void TK8CGPrinter::SetFrameClassID(uint32_t id) {
    key_ = id;
    GetPrintSchemes();
}

void TK8CGPrinter::GetPrintSchemes() {
    auto items = RunPrintInfo(platform::pimList, kPrnOptListSchemes, {int32_t(key_), "", "", false, false});
    Schemes.clear();
    // -1 remains if the service lists schemes but marks none as default. With three schemes and
    // the second marked, the index becomes 1; if several are marked, the last one wins.
    SchemeIndex = -1;
    for (const TPrintInfoData& item : items) {
        Schemes.push_back(item.Name);
        if (item.IsDefault) SchemeIndex = int(Schemes.size()) - 1;
    }
    if (items.empty()) {
        // With nothing stored yet, one scheme under the default name is offered, so the index
        // still points at an entry.
        Schemes = {kDefaultScheme};
        SchemeIndex = 0;
    }
}

TCGGridPrintInfo& TK8CGPrinter::CreateGridPrintData() {
    // Earlier print settings are wiped, and the returned reference is to the member itself: fill
    // it after this call, and don't use it once the printer is gone.
    info_ = {};
    SetGridData({});
    return info_;
}

void TK8CGPrinter::SetGridData(platform::TSheetData data) {
    data_ = std::move(data);
    // Every change of data loads the current scheme again, even when the data is empty as in
    // CreateGridPrintData.
    LoadDefSchemes();
}

void TK8CGPrinter::LoadDefSchemes() { LoadCurrentScheme(); }

void TK8CGPrinter::SaveDefSchemes() {
    // A zero key means no frame class has been set, so there is nothing to file the scheme under.
    if (key_ != 0) SaveCurrentScheme();
}

void TK8CGPrinter::DoPrinterloadScheme(const std::string& name, std::string& data) {
    auto items = RunPrintInfo(platform::pimLoad, kPrnOptLoadScheme, {int32_t(key_), name, "", false, false});
    // If no scheme is found, data keeps what the caller put in it.
    if (!items.empty()) data = items.front().Data;
}

void TK8CGPrinter::DoPrinterSaveScheme(const std::string& name, const std::string& data) {
    RunPrintInfo(platform::pimSave, kPrnOptSaveScheme, {int32_t(key_), name, data, true, false});
    // Listing again brings a newly named scheme into Schemes and sets SchemeIndex from the
    // service's default mark.
    GetPrintSchemes();
}

}  // namespace trade_common_client
