/*
 * Shows a record set of failed projects in a read-only grid and saves it as text on request. The
 * records arrive through CreateNotify, are counted and laid out by CustomizeFrame and copied by
 * InitControl; the export walks the same record set again. Because grid and export share one
 * cursor, each rewinds it before reading.
 */
#include "K8_Frame_ProjectInfo.h"

#include "platform/core/format.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"

namespace treasury_client {

using namespace platform;

TK8ProjectInfo::TK8ProjectInfo() {
    SetBounds(0, 0, 900, 460);
    plBottom.SetAlign(alBottom);
    plBottom.SetHeight(36);
    XmGridV.SetAlign(alClient);
    XmGridV.ReadOnly = true;
    BuIn.OnClick = [this](TComponent&) { BuInClick(); };
    ExitButton.OnClick = [this](TComponent&) { ExitButtonClick(); };
}

void TK8ProjectInfo::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // Objects of another type are ignored and records_ stays empty. The filter has to arrive
    // before CustomizeFrame, which sizes the grid from it.
    if (auto* filter = dynamic_cast<TProjectInfoFilter*>(object)) records_ = filter->CheckResult;
}

void TK8ProjectInfo::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("项目文本检查结果");
    static const struct {
        const char* Caption;
        int Width;
    } columns[] = {{"", 0},          {"单位代码", 70},       {"填报单位", 190},      {"项目代码", 70},
                   {"项目名称", 120}, {"科目代码", 70},       {"科目名称", 100},      {"项目文本合计数", 90},
                   {"项目支出合计数", 90}, {"说明", 260}};
    XmGridV.SetColCount(10);
    const int count = records_ ? records_->RecordCount() : 0;
    // One row for the captions plus one per record; without records only the captions remain.
    XmGridV.SetRowCount(count > 0 ? count + 1 : 1);
    XmGridV.SetFixedRows(1);
    XmGridV.SetFixedCols(0);
    for (int c = 0; c < 10; ++c) {
        XmGridV.Columns(c).Width = columns[c].Width;
        XmGridV.SetCells(c, 0, columns[c].Caption);
    }
    XmGridV.Columns(0).Visible = false;
    InitControl();
}

void TK8ProjectInfo::InitControl() {
    if (!records_) return;
    records_->First();
    // Stops at the end of the records or of the grid, whichever comes first.
    for (int row = 1; !records_->Eof() && row < XmGridV.RowCount(); records_->Next(), ++row) {
        // Column 0 is hidden, so field f goes to column f + 1: fields 0 to 5 as text, 6 and 7 as
        // formatted sums, 8 as the explanation. The field count checks let a shorter record set
        // leave its last columns empty.
        for (int f = 0; f < 6 && f < records_->FieldCount(); ++f)
            XmGridV.SetCells(f + 1, row, records_->Fields(f).AsString());
        for (int f = 6; f < 8 && f < records_->FieldCount(); ++f)
            XmGridV.SetCells(f + 1, row, FormatFloat("0.,00", records_->Fields(f).AsFloat()));
        if (records_->FieldCount() > 8) XmGridV.SetCells(9, row, records_->Fields(8).AsString());
    }
}

// Writes the raw field texts, without captions or the grid's number format. Without records the
// file is still written, empty.
void TK8ProjectInfo::ExportToFile(const std::string& fileName) {
    std::string text;
    if (records_) {
        records_->First();
        for (; !records_->Eof(); records_->Next()) {
            for (int f = 0; f < records_->FieldCount(); ++f) {
                if (f > 0) text += '\t';
                text += records_->Fields(f).AsString();
            }
            text += "\r\n";
        }
    }
    WriteFileReplacing(fileName, toGbk(text));
}

void TK8ProjectInfo::BuInClick() {
    TSaveDialog dialog;
    dialog.Filter = "*.txt(文本文件)||";
    dialog.DefaultExt = "txt";
    // Cancelling the dialog writes nothing and shows no message.
    if (!dialog.Execute()) return;
    ExportToFile(dialog.FileName);
    K8MsgHint("导出成功!");
}

void TK8ProjectInfo::ExitButtonClick() { SetModalResult(mrCancel); }

K8_REGISTER_FRAMES(TK8ProjectInfo);

}  // namespace treasury_client
