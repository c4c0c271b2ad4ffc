/*
 * Shows the stored reports in a list with tick boxes and lets a person give each one a file.
 * InitFrame reads the rows through InitRptList, a double click writes the chosen name into the
 * focused row, and the two subclasses differ only in their texts and in the dialog NewFileDialog
 * returns. The list itself holds the state: ticks and file names live in its rows, and no report
 * file is read or written here.
 */
#include "K8_Frame_XMZJ_Rpts.h"

#include "platform/remote/request.h"
#include "platform/remote/sqlcallinfo.h"
#include "platform/sql/recordset.h"
#include "K8_Const_XMZJ.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TExportRptsFrame, TImportRptsFrame);

namespace {

constexpr char kRptsFilter[] = "砚舟报表参数文件(*.ZRP)|*.ZRP";
constexpr char kRptsExt[] = "*.ZRP";
// Counts the caption as column 0, while SubItems starts after it, so the title is SubItems[0] and
// the file SubItems[1].
constexpr int kFileColumn = 2;

}  // namespace

TRptsFrameBase::TRptsFrameBase(const char* fileColumn, const char* caption) : caption_(caption) {
    K8ListView_InstList.CheckBoxes = true;
    K8ListView_InstList.ReadOnly = true;
    K8ListView_InstList.RowSelect = true;
    K8ListView_InstList.Columns = {{"报表标识", 100}, {"报表标题", 100}, {fileColumn, 200}};
    K8ListView_InstList.OnDblClick = [this](platform::TComponent&) { K8ListView_InstListDblClick(); };
    K8Button1.OnClick = [this](platform::TComponent&) { K8Button1Click(); };
    K8Button2.OnClick = [this](platform::TComponent&) { K8Button2Click(); };
    OKButton.ModalResult = platform::mrOk;
    CancelButton.ModalResult = platform::mrCancel;
}

void TRptsFrameBase::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption(caption_);
    InitRptList();
}

uint32_t TRptsFrameBase::GetDefaultSvcID() const { return projfund_jobs::XMZJServiceID; }

void TRptsFrameBase::InitRptList() {
    // Clearing first lets the list be read again without doubled rows; ticks and chosen files go
    // with the old rows.
    K8ListView_InstList.Clear();
    platform::TK8SQLRSSmplCallInfo call;
    call.SQL = "select rep_name,rep_title from sys_blobreport order by rep_name";
    call.NeedRecordSet = true;
    auto sets = platform::SimpleCall(call, 0, GetDefaultSvcID(), {}, {0, 1, 3});
    if (!call.Msg.empty()) platform::RaiseMsgToUI(call.Msg);
    // No record set leaves the list empty instead of failing.
    if (sets.empty() || !sets.front()) return;
    platform::TQELRecordSet& rs = *sets.front();
    for (rs.First(); !rs.Eof(); rs.Next())
        K8ListView_InstList.AddItem(rs.Fields(0).AsString(), {rs.Fields(1).AsString(), ""});
}

void TRptsFrameBase::SelectItems(bool tick) {
    for (auto& item : K8ListView_InstList.Items) item.Checked = tick;
}

void TRptsFrameBase::K8ListView_InstListDblClick() {
    const int index = K8ListView_InstList.ItemIndex();
    if (index < 0) return;
    auto dialog = NewFileDialog();
    if (!dialog->Execute()) return;
    auto& item = K8ListView_InstList.Items[size_t(index)];
    // A row may carry fewer sub-items than the list has columns; growing it to two keeps the index
    // below in range.
    if (item.SubItems.size() < size_t(kFileColumn)) item.SubItems.resize(size_t(kFileColumn));
    item.SubItems[kFileColumn - 1] = dialog->FileName;
}

TExportRptsFrame::TExportRptsFrame() : TRptsFrameBase("导出文件", "导出报表数据") {}

std::unique_ptr<platform::TOpenDialog> TExportRptsFrame::NewFileDialog() const {
    auto dialog = std::make_unique<platform::TSaveDialog>();
    dialog->Title = "设置导出的报表参数文件";
    dialog->DefaultExt = kRptsExt;
    dialog->Filter = kRptsFilter;
    return dialog;
}

TImportRptsFrame::TImportRptsFrame() : TRptsFrameBase("接收文件", "接收报表数据") {}

std::unique_ptr<platform::TOpenDialog> TImportRptsFrame::NewFileDialog() const {
    auto dialog = std::make_unique<platform::TOpenDialog>();
    dialog->Title = "选择接收数据文件";
    dialog->DefaultExt = kRptsExt;
    dialog->Filter = kRptsFilter;
    return dialog;
}

}  // namespace projfund_client
