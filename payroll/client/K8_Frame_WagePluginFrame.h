// The payslip page of the print set-up dialog: paper, orientation, payslip
// columns, margins, row height and the printing flags of the payslip printer.
#pragma once

#include <string>

#include "platform/screens/controls.h"
#include "platform/sheet/reportprinter.h"

namespace payroll_client {

class TWagePrintSetFrame : public platform::IPrintSetupPlugin {
public:
    void Init(platform::IPrintSetupSite& site, platform::TTabSheet& parent) override;
    void Final() override { site_ = nullptr; }
    int PulginID() const override { return 5; }
    std::string PluginCaption() const override { return "工资条打印设置"; }
    bool CanExit() override { return true; }
    bool CanEnter() override { return true; }
    bool CheckInvalidate() override { return true; }
    // Only a payslip printer has these settings; another printer is left alone.
    void LoadInfo(platform::TKWReportPrinter& printer) override;
    void SaveInfo(platform::TKWReportPrinter& printer) override;

    platform::TComboBox* CmbPaperType = nullptr;
    platform::TComboBox* CmbOrientation = nullptr;
    platform::TSpinEdit* EdtWageColCount = nullptr;
    platform::TSpinEdit* EdtTopMargin = nullptr;
    platform::TSpinEdit* EdtBottomMargin = nullptr;
    platform::TSpinEdit* EdtPaperHeight = nullptr;
    platform::TSpinEdit* EdtRowHeight = nullptr;
    platform::TCheckBox* ChkPrintDate = nullptr;
    platform::TCheckBox* ChkPageNumber = nullptr;
    platform::TCheckBox* ChkSeparator = nullptr;
    platform::TCheckBox* ChkFontFit = nullptr;
    platform::TCheckBox* ChkWrapText = nullptr;
    platform::TCheckBox* ChkNoZero = nullptr;
    platform::TCheckBox* ChkThousands = nullptr;

private:
    platform::IPrintSetupSite* site_ = nullptr;
};

}  // namespace payroll_client
