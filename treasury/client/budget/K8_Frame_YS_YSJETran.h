// The balance data export: the balance tables the server assembles are
// written as text files into a chosen folder, coded, marked with DATA.VAL
// and completed with the balance report list. Opened by the balance summary
// with its budget-entry filter (year, export code and name of the top unit;
// a selected-unit list switches to the export of that one unit).
#pragma once

#include <string>
#include <vector>

#include "K8_Util_BMYSExchange.h"
#include "K8_Util_BMYS_Filter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace treasury_client {

class TK8FrmYSJETran : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmYSJETran, 0x1322010e);
    TK8FrmYSJETran();

    uint32_t GetDefaultSvcID() const override;
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;

    void Button1Click();
    void BuInClick();
    void ExitButtonClick();
    void ActExportExecute(const std::string& folder);
    void DoFile(const std::string& folder);
    bool GetData(const std::string& folder, std::vector<std::string>& written);
    bool ExportSpecialJYDbfFile(const std::string& folder, const std::string& exportCode, const std::string& unitName,
                                int year);

    platform::TGroupBox GroupBox1{this, "GroupBox1", "预算结余年度"};
    platform::TLabel Label1{&GroupBox1, "Label1", "年度："};
    platform::TSpinEdit ND{&GroupBox1, "ND"};
    platform::TLabel Label2{this, "Label2", "文件："};
    platform::TEdit VExcel{this, "VExcel"};
    platform::TButton Button1{this, "Button1", "浏览"};
    platform::TButton BuIn{this, "BuIn", "导出"};
    platform::TButton ExitButton{this, "ExitButton", "取消"};

    const TBMYSCoder& Coder() const { return coder_; }

private:
    bool ChosenUnitMode() const;
    // The caller's filter fields, read at creation.
    int32_t year_ = 0;
    int32_t orgLevel_ = 0;
    std::vector<std::string> selected_;
    bool hasSelection_ = false;
    std::string exportCode_;
    std::string unitName_;
    TBMYSCoder coder_;
};

}  // namespace treasury_client
