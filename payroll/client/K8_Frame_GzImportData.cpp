/*
 * Writes wage-item values from an Excel sheet into the salary detail rows of one category, year,
 * period and pay-off number. Opening the window fills the conditions from the current category and
 * lists its wage items; the user checks those the sheet carries and picks a file. Import loads the
 * sheet into a temporary grid, compares its width with the checked items and lets BuildBatch turn
 * the rows into update statements, sent in one ExecuteSQL call. Sheet columns and checked items
 * are matched purely by position, so both must be in the same order.
 */
#include "K8_Frame_GzImportData.h"

#include <cmath>

#include "K8_Util_GzCommFunc.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

TFrmGzImportData::TFrmGzImportData() {
    SetCaption("导入数据");
    LvItems.CheckBoxes = true;
    LvItems.Columns = {{"项目名称", 120}, {"字段名称", 100}};
    EdtFile.SetText("");
    EdtFile.OnButtonClick = [this](TComponent&) { ChooseFile(); };
    BtnExecute.OnClick = [this](TComponent&) { Import(); };
    BtnCancel.Cancel = true;
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

// Without a current category gzLbID_ keeps its initial 0 and the conditions are not filled.
// LoadItems filters on gzLbID_, so it has to run after the assignment.
void TFrmGzImportData::InitFrame() {
    TK8GzBaseFrame::InitFrame();
    if (platform::TK8CacheItem* category = GetCurrGzLb()) {
        auto value = [category](int16_t column) { return GzRowInt(*category, column); };
        gzLbID_ = value(pj::gzlbRwID);
        EdtYear.SetValue(value(pj::gzlbGzYear));
        EdtPeriod.SetValue(value(pj::gzlbGzPeriod));
        EdtSerialNo.SetValue(value(pj::gzlbGzSerialNo));
    }
    LoadItems();
}

void TFrmGzImportData::LoadItems() {
    LvItems.Clear();
    auto rs = GetK8Context().OpenRecordSet(platform::Format(
        " select * from gz_fieldset where gzlbid=%0:d and isstart=1 and isvisible=1 ", {gzLbID_}));
    platform::TQELCollection rows;
    platform::TableLabelByID(pj::tbl_Gz_FieldSet).LoadCacheItems(*rs, rows);
    for (int i = 0; i < rows.Count(); ++i) {
        auto& row = rows.ItemAs<platform::TK8CacheItem>(i);
        // The field name sits in the second column, where CheckedFields reads it back as cell 1;
        // it ends up as the column name in the update.
        LvItems.AddItem(row.FieldByColumnID(pj::gzfsFieldCaption).AsString(),
                        {row.FieldByColumnID(pj::gzfsFieldName).AsString()});
    }
}

void TFrmGzImportData::ChooseFile() {
    platform::TOpenDialog dialog;
    dialog.Filter = "Excel文件|*.xls";
    if (dialog.Execute()) EdtFile.SetText(dialog.FileName);
}

std::vector<std::string> TFrmGzImportData::CheckedFields() const {
    std::vector<std::string> fields;
    for (size_t i = 0; i < LvItems.Items.size(); ++i)
        if (LvItems.Items[i].Checked) fields.push_back(LvItems.CellText(int(i), 1));
    return fields;
}

std::string TFrmGzImportData::BuildBatch(const platform::TK8GridView& sheet) const {
    const std::vector<std::string> fields = CheckedFields();
    // The edits hold floating-point values; lround takes the nearest integer where a cast would
    // cut off, so 6.9999 gives 7 and not 6.
    const int year = int(std::lround(EdtYear.Value())), period = int(std::lround(EdtPeriod.Value()));
    const int serialNo = int(std::lround(EdtSerialNo.Value()));
    std::string batch;
    for (int row = 1; row < sheet.RowCount(); ++row) {
        const int shown = row + 1;  // the sheet's row number
        const std::string code = platform::Trim(sheet.Cells(0, row));
        // The code stands between single quotes in the statement, where a quote of its own would
        // end the literal early.
        if (code.find('\'') != std::string::npos)
            platform::RaiseMsgToUI(platform::Format("第%d行的员工编号“%s”含有引号，未导入任何数据。", {shown, code}));
        std::string assignments;
        // Column 0 is the employee code, so column col belongs to fields[col - 1]; the second
        // bound keeps that index valid on a wider sheet. With the fields A and B and the cells
        // E01, 100, 250 the loop builds "A=100,B=250".
        for (int col = 1; col < sheet.ColCount() && size_t(col - 1) < fields.size(); ++col) {
            const std::string text = platform::Trim(sheet.Cells(col, row));
            double number = 0;
            // The parsed number itself is not used: the trimmed text goes unquoted into the
            // statement and therefore has to read as a number.
            if (!platform::TryStrToFloat(text, number))
                platform::RaiseMsgToUI(platform::Format("第%d行第%d列的值“%s”不是数字，未导入任何数据。",
                                                        {shown, col + 1, text}));
            assignments += (assignments.empty() ? "" : ",") + fields[size_t(col - 1)] + "=" + text;
        }
        batch += platform::Format(
            " update gz_salarydetail  set %0:s  from gz_salarydetail Detail inner join gz_employeeinfo Emp   on "
            "Detail.employeeid= Emp.Rwid  where Detail.gzlbid=%1:d and Detail.gzyear=%2:d and  Detail.gzperiod=%3:d "
            "and Detail.gzserialno=%4:d  and Emp.EmployeeCode='%5:s' ",
            {assignments, gzLbID_, year, period, serialNo, code});
    }
    return batch;
}

void TFrmGzImportData::Import() {
    const std::vector<std::string> fields = CheckedFields();
    const std::string file = platform::Trim(EdtFile.Text());
    if (fields.empty() || file.empty()) return;
    platform::TK8GridView sheet(nullptr, "xls");
    sheet.SetFixedRows(0);
    sheet.SetFixedCols(0);
    platform::LoadGridFromWorkbook(sheet, file);
    // One column for the employee code plus one per checked item: three checked items need exactly
    // four columns.
    if (sheet.ColCount() != int(fields.size()) + 1) {
        platform::K8MsgHint("Excel表的列有误!");
        return;
    }
    // Runs outside the try block, so the exception for a bad cell leaves Import with its own
    // message before any statement is sent.
    const std::string batch = BuildBatch(sheet);
    if (!platform::Trim(batch).empty()) {
        try {
            GetK8Context().ExecuteSQL(batch);
        } catch (const std::exception& e) {
            platform::K8MsgHint(platform::Format("更新过程出错:[%s]", {std::string(e.what())}));
            // Returning before SetModalResult keeps the window open for another attempt.
            return;
        }
    }
    SetModalResult(platform::mrOk);
}

K8_REGISTER_FRAMES(TFrmGzImportData);

}  // namespace payroll_client
