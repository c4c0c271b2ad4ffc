/*
 * Shows the text bills of one project on tabs and passes the row, edit, save and export actions on
 * to the bill host in util_. CreateNotify has to deliver the project filter before CustomizeFrame
 * runs, because that step builds the host on the page control and hands it the project's XMID.
 * From then until FinalFrame the actions read the bill number from the active tab's Tag and send
 * it with an operation code through BillOp.
 */
#include "K8_Frame_XMInfoBrowse.h"

#include "platform/core/errors.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

TK8XMInfoBrowseFrame::TK8XMInfoBrowseFrame() {
    K8PageControl_XMInfo.SetAlign(alClient);
    ActAddItem.SetShortCut("Ctrl+A");
    ActDelItem.SetShortCut("Ctrl+D");
    ActEdit.SetShortCut("Ctrl+E");
    ActEdit.SetVisible(false);
    ActEdit.AutoCheck = true;
    ActSave.SetShortCut("Ctrl+S");
    ActSave.AutoCheck = true;
    ActExit.SetShortCut("Ctrl+Q");
    Action1.SetShortCut("Ctrl+Alt+B");
    ActAddItem.OnUpdate = [this](TComponent&) { ActRowUpdate(ActAddItem); };
    ActDelItem.OnUpdate = [this](TComponent&) { ActRowUpdate(ActDelItem); };
    ActAddItem.OnExecute = [this](TComponent&) { ActAddItemExecute(); };
    ActDelItem.OnExecute = [this](TComponent&) { ActDelItemExecute(); };
    ActEdit.OnExecute = [this](TComponent&) { ActEditExecute(); };
    ActSave.OnExecute = [this](TComponent&) { ActSaveExecute(); };
    ActToWord.OnExecute = [this](TComponent&) { ActToWordExecute(); };
    ActAllToWord.OnExecute = [this](TComponent&) { ActAllToWordExecute(); };
    ActExit.OnExecute = [this](TComponent&) { CloseParentForm(); };
    Action1.OnExecute = [this](TComponent&) { BillUtil().SetBillList(); };
}

TK8XMInfoBrowseFrame::~TK8XMInfoBrowseFrame() = default;

void TK8XMInfoBrowseFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("项目申报文本");
    DisplayMode = 2;
}

// The cast leaves filter_ null when the object is not a TXMFilter, and CustomizeFrame then raises
// its message. The frame keeps only the pointer and never frees it, so the object must live until
// CustomizeFrame has read XMID.
void TK8XMInfoBrowseFrame::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    filter_ = dynamic_cast<TXMFilter*>(object);
}

void TK8XMInfoBrowseFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (!filter_) RaiseMsgToUI("没有要查看文本的预算项目。");
    util_ = CreateBillUtil(TXMBillUtil::K8ClassID, this, &K8PageControl_XMInfo);
    BillUtil().LocalBill(filter_->XMID);
}

// The host was created with this frame and its page control, so it is released here while both
// still exist. A later BillUtil() call raises.
void TK8XMInfoBrowseFrame::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    util_.reset();
}

TXMBillUtil& TK8XMInfoBrowseFrame::BillUtil() const {
    if (!util_) throw EQELException("项目文本宿主尚未创建。");
    return dynamic_cast<TXMBillUtil&>(*util_);
}

int32_t TK8XMInfoBrowseFrame::ActiveBill() const {
    const TTabSheet* page = K8PageControl_XMInfo.ActivePage();
    return page ? page->Tag : 0;
}

// Row actions need a focused grid: with the focus elsewhere, or without a parent form, they are
// disabled.
void TK8XMInfoBrowseFrame::ActRowUpdate(TAction& action) {
    const TForm* form = ParentForm();
    action.SetEnabled(form && dynamic_cast<TK8GridView*>(ActiveControlOf(*form)) != nullptr);
}

void TK8XMInfoBrowseFrame::ActAddItemExecute() { BillUtil().BillOp(eibotAddItem, ActiveBill(), ""); }
void TK8XMInfoBrowseFrame::ActDelItemExecute() { BillUtil().BillOp(eibotDelItem, ActiveBill(), ""); }
void TK8XMInfoBrowseFrame::ActEditExecute() { BillUtil().BillOp(eibotMod, ActiveBill(), ""); }

// The bill number is read once, so saving and the return to modify mode address the same bill. A
// failed save returns before the hint and leaves the mode alone.
void TK8XMInfoBrowseFrame::ActSaveExecute() {
    const int32_t bill = ActiveBill();
    if (!BillUtil().BillOp(eibotSave, bill, "")) return;  // the bill model told why
    K8MsgHint("保存成功");
    BillUtil().BillOp(eibotMod, bill, "");
}

bool TK8XMInfoBrowseFrame::ChooseFolder(std::string& folder) {
    return SelectDirectory("选择导出文件存放目录", "", folder);
}

bool TK8XMInfoBrowseFrame::ExportTab(int32_t bill, const std::string& folder) {
    // The answer must be this export's: a tab no model answers has failed.
    BillUtil().GetOpFilter().Succeed = false;
    return BillUtil().BillOp(eibotToWord, bill, folder);
}

void TK8XMInfoBrowseFrame::ActToWordExecute() {
    std::string folder;
    if (!ChooseFolder(folder)) return;
    K8MsgHint(ExportTab(ActiveBill(), folder) ? "导出成功。" : "导出失败。");
}

// The first failing tab ends the run: later tabs are not tried, and exports already made are not
// undone here.
void TK8XMInfoBrowseFrame::ActAllToWordExecute() {
    std::string folder;
    if (!ChooseFolder(folder)) return;
    for (int i = 0; i < K8PageControl_XMInfo.PageCount(); ++i)
        if (!ExportTab(K8PageControl_XMInfo.Pages(i)->Tag, folder)) {
            K8MsgHint("导出失败。");
            return;
        }
    K8MsgHint("导出成功。");
}

K8_REGISTER_FRAMES(TK8XMInfoBrowseFrame);

}  // namespace treasury_client
