// The payroll import ("导入数据"): wage-item values of one pay-off of the
// current category from a workbook. Row 1 of the first sheet is a header;
// from row 2 on, column 1 holds the employee code and the next columns the
// values of the checked wage items, in list order. Every cell is checked
// before anything is sent; the updates go as one batch, all or nothing.
#pragma once

#include <string>
#include <vector>

#include "K8_Frame_GzBase.h"

namespace platform {
class TK8GridView;
}

namespace payroll_client {

class TFrmGzImportData : public TK8GzBaseFrame {
public:
    K8_CLASS(TFrmGzImportData, 0x12420049);
    TFrmGzImportData();
    void InitFrame() override;

    // The wage items in use and visible of the category, unchecked.
    void LoadItems();
    // The file chooser for "...".
    void ChooseFile();
    // "执行(&E)".
    void Import();
    // The update batch of the sheet's rows for the checked items (empty for a
    // sheet of the header only); a cell that cannot go into it raises the
    // message exception naming its row.
    std::string BuildBatch(const platform::TK8GridView& sheet) const;
    // The field names of the checked items, in list order.
    std::vector<std::string> CheckedFields() const;

    platform::TGroupBox GbCondition{this, "GbCondition", "条件设置"};
    platform::TLabel LblYear{&GbCondition, "LblYear", "年度"};
    platform::TAmountEdit EdtYear{&GbCondition, "EdtYear", 0};
    platform::TLabel LblPeriod{&GbCondition, "LblPeriod", "期间"};
    platform::TAmountEdit EdtPeriod{&GbCondition, "EdtPeriod", 0};
    platform::TLabel LblSerialNo{&GbCondition, "LblSerialNo", "次号"};
    platform::TAmountEdit EdtSerialNo{&GbCondition, "EdtSerialNo", 0};
    platform::TGroupBox GbItems{this, "GbItems", "工资项目列设置"};
    platform::TListView LvItems{&GbItems, "LvItems"};
    platform::TLabel LblHint{this, "LblHint", "Excel表格的第一列必须为员工编号,并且第一行为表头"};
    platform::TLabel LblFile{this, "LblFile", "文件"};
    platform::TK8ButtonEdit EdtFile{this, "EdtFile"};
    platform::TK8Button BtnExecute{this, "BtnExecute", "执行(&E)"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消(&C)"};

private:
    int32_t gzLbID_ = 0;
};

}  // namespace payroll_client
