// Printing of the purchasing screens: bill templates that users design and
// print page by page (TCGPrint), and the grid printer whose settings are
// kept as named schemes per screen class (TK8CGPrinter, "默认" the default
// scheme). Both keep their data in the print-information store of the
// platform's service 0x11710010, each call in a request of its own.
//
//     TK8CGPrinter printer(*this);                 // a screen prints its grid
//     printer.SetFrameClassID(DefineClassID());
//     auto& info = printer.CreateGridPrintData();  // loads the current scheme
//     info.TitleRows.push_back(1);
//     MakePrintGridData(Grid, printer.GridData(), true, &info);
//     ...
//     printer.Print();                              // freed: the scheme is saved
#pragma once

#include <cstdint>
#include <string>

#include "K8JXC_Util_UIComm.h"
#include "platform/analysis/printscheme.h"
#include "platform/data/cacheitem.h"
#include "platform/screens/frames.h"
#include "platform/sheet/cwprinter.h"

namespace trade_common_client {

// Options bytes of the print-information job.
inline constexpr uint8_t kPrnOptTemplate = 0x76;
inline constexpr uint8_t kPrnOptListSchemes = 0x42;
inline constexpr uint8_t kPrnOptLoadScheme = 0x46;
inline constexpr uint8_t kPrnOptSaveScheme = 0x4E;

// A bill template: designed in the report designer and printed page by
// page from a bill's head row (expressions) and detail rows (the grid).
class TCGPrint {
public:
    TCGPrint(platform::TQELClientBaseFrame& frame, int32_t templateID, std::string templateName);

    // Loads the stored template into printer; a missing one leaves it empty.
    void LoadPrnTemplate(platform::TKWReportPrinter& printer);
    // Opens the report designer on the template; its save stores it.
    void ShowPrintDesigner();
    // The designer's save: the layout stored under the template.
    void DoSaveData(platform::TKWReportPrinter& printer, bool& handled);
    // Print set-up, then each page after the user confirms it (Cancel ends
    // the run). The detail rows are the items of the head row.
    void MakeTPrint(platform::TQELCacheItemVisitor& master, platform::TQELCacheItemVisitor& detail);

    int32_t TemplateID() const { return templateID_; }
    const std::string& TemplateName() const { return templateName_; }

private:
    void DoExpandExpr(const std::string& expr, std::string& value, bool& handled);
    void DoGetComponentData(platform::TPrintElement& element);
    [[maybe_unused]] platform::TQELClientBaseFrame& frame_;
    int32_t templateID_;
    std::string templateName_;
    platform::TQELCacheItemVisitor* master_ = nullptr;
    platform::TQELCacheItemVisitor* detail_ = nullptr;
};

// The grid printer of a screen with its settings kept per screen class.
class TK8CGPrinter : public platform::TCWPrinter {
public:
    explicit TK8CGPrinter(platform::TQELClientBaseFrame& owner);
    // Saves the current scheme (when a key is set).
    ~TK8CGPrinter() override;

    // Sets the scheme key and lists its schemes.
    void SetFrameClassID(uint32_t id);
    uint32_t FrameClassID() const { return key_; }
    // Lists the stored schemes of the key: the last default one current;
    // none stored: "默认" alone and current; stored but no default: -1.
    void GetPrintSchemes();
    // New grid print data: the cells emptied, the print info reset and the
    // current scheme loaded.
    TCGGridPrintInfo& CreateGridPrintData();
    // Sets the cells to print, then loads the current scheme.
    void SetGridData(platform::TSheetData data);
    platform::TSheetData& GridData() { return data_; }
    TCGGridPrintInfo& PrintInfo() { return info_; }
    // Loads the current scheme ("默认" when none is current); a scheme that
    // cannot be read clears the settings.
    void LoadDefSchemes();
    // Saves the settings under the current scheme; nothing without a key.
    void SaveDefSchemes();

protected:
    platform::TSheetData SheetToPrint() const override { return data_; }

private:
    void DoPrinterloadScheme(const std::string& name, std::string& data);
    void DoPrinterSaveScheme(const std::string& name, const std::string& data);
    [[maybe_unused]] platform::TQELClientBaseFrame& owner_;
    uint32_t key_ = 0;
    platform::TSheetData data_;
    TCGGridPrintInfo info_;
};

}  // namespace trade_common_client
