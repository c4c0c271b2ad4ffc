// The workbook import of the finance office's reconciliation amounts for a
// closing date (0x13220090, "财政对账导入"): 8 columns from row 2, detail
// subjects only; a month imported before is compared with the file first.
#pragma once

#include "K8_Frame_SQMXImport.h"

namespace treasury_client {

class TK8FrmCZDZImport : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmCZDZImport, 0x13220090);
    TK8FrmCZDZImport();
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FormCreate() {}
    void Button1Click();
    void BuInClick() { OpenExcel(); }
    void OpenExcel();
    bool ParseDataFile(const std::string& file, std::string& error);
    std::string GetOrgCode(const std::string& seal);
    static std::string GetMoney(const std::string& text);
    // The differences between the file and the stored amounts; false when
    // the check failed (message "格式不对!").
    bool CheckData(std::string& message);

    treasury_jobs::TStringArrays Rows;

    platform::TLabel Label1{this, "Label1", "文件："};
    platform::TK8Edit edFile{this, "edFile"};
    platform::TK8Button Button1{this, "Button1", "浏览"};
    platform::TGroupBox GroupBox1{this, "GroupBox1", "对账截止日期"};
    platform::TLabel Label2{&GroupBox1, "Label2", "年度："};
    platform::TSpinEdit seYear{&GroupBox1, "seYear"};
    platform::TLabel Label3{&GroupBox1, "Label3", "月份："};
    platform::TSpinEdit seMonth{&GroupBox1, "seMonth"};
    platform::TLabel Label4{&GroupBox1, "Label4", "日："};
    platform::TSpinEdit seDay{&GroupBox1, "seDay"};
    platform::TK8Button BuIn{this, "BuIn", "导入"};
    platform::TK8Button BuCancel{this, "BuCancel", "取消"};

private:
    std::vector<int> data_;  // array indexes of the rows kept
};

}  // namespace treasury_client
