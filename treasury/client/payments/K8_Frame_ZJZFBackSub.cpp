/*
 * Asks for the reason for rejecting or returning an application, or shows the stored reasons. The
 * opener's filter atom must arrive through FilterGet before CustomizeFrame runs, as it decides the
 * captions and whether the window is read-only. The OK button writes the text back into that same
 * atom, so the opener reads the result there.
 */
#include "K8_Frame_ZJZFBackSub.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;
using treasury_models::TZJZFSQBackFilter;

TK8FrmZJZFBack::TK8FrmZJZFBack() {
    SetWidth(360);
    K8GroupBox1.SetAlign(alClient);
    K8Memo1.SetAlign(alClient);
    K8Button_Ok.OnClick = [this](TComponent&) { K8Button_OkClick(); };
}

void TK8FrmZJZFBack::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8YKJHSubFrameBase::DefineObjFilter(definer);
    definer.Define(this, &TK8FrmZJZFBack::FilterGet, 1);
}

void TK8FrmZJZFBack::FilterGet(TQELFilterEvent& e, TZJZFSQBackFilter& atom) {
    if (e.Mode != 6) return;
    // Keeps a pointer to the opener's atom, not a copy, so the atom must stay alive until
    // FinalFrame clears the pointer.
    back_ = &atom;
    e.Handled = true;
}

void TK8FrmZJZFBack::InitFrame() { TK8YKJHSubFrameBase::InitFrame(); }

void TK8FrmZJZFBack::CustomizeFrame() {
    TK8YKJHSubFrameBase::CustomizeFrame();
    if (!back_) throw EQELException("原因窗口没有收到原因过滤对象。");
    if (back_->BackKind == "SQBH") {
        SetCaption("申请驳回原因");
        K8GroupBox1.SetCaption("驳回原因");
    } else if (back_->BackKind == "SQTH") {
        SetCaption("申请退回原因");
        K8GroupBox1.SetCaption("退回原因");
    }
    // From here on the window is for viewing: stored text, no OK button, and the remaining button
    // centred. A 360 wide panel with an 80 wide button puts it at 140.
    if (!back_->ShowOnly) return;
    K8Memo1.SetText(QueryBHOrTHYY(back_->BillNo));
    K8Memo1.ReadOnly = true;
    K8Button_Cancel.SetCaption("关闭");
    K8Button_Cancel.SetLeft((K8Panel_Bottom.Width() - K8Button_Cancel.Width()) / 2);
    K8Button_Ok.SetVisible(false);
    // The loaded text carries its own heading for each reason, so the group caption is emptied.
    K8GroupBox1.SetCaption("");
}

void TK8FrmZJZFBack::FinalFrame() {
    back_ = nullptr;
    TK8YKJHSubFrameBase::FinalFrame();
}

// Both reasons can appear, rejection first; an unknown bill number or two empty fields give an
// empty text.
std::string TK8FrmZJZFBack::QueryBHOrTHYY(const std::string& billNo) {
    auto rs = GetK8Context().OpenRecordSet("Select BHYY,THYY From jzzf_zjzfsq Where sqdbh=?", {billNo});
    std::string text;
    if (rs->Eof()) return text;
    const std::string bhyy = rs->FieldByName("BHYY").AsString();
    const std::string thyy = rs->FieldByName("THYY").AsString();
    if (!bhyy.empty()) text += "驳回原因: " + bhyy + "\r\n\r\n";
    if (!thyy.empty()) text += "退回原因: " + thyy + "\r\n";
    return text;
}

bool TK8FrmZJZFBack::CheckCanOk() {
    // The limit is 50 for a return and 400 otherwise, measured by gbkLength and not by the
    // string's own size.
    const size_t limit = back_ && back_->BackKind == "SQTH" ? 50 : 400;
    bool tooLong = false;
    try {
        // Text that gbkLength cannot measure throws and is refused with its own message, separate
        // from the one for excess length.
        tooLong = gbkLength(K8Memo1.Text()) > limit;
    } catch (const std::exception&) {
        K8MsgHint("原因中含有无法保存的字符，应重新输入。");
        return false;
    }
    if (tooLong) {
        K8MsgHint("原因过长，应重新输入。");
        return false;
    }
    return true;
}

void TK8FrmZJZFBack::K8Button_OkClick() {
    // Stored before the base handler runs, so the atom already holds the reason when that handler
    // goes on.
    if (back_) back_->Reason = K8Memo1.Text();
    TK8YKJHSubFrameBase::K8Button_OkClick();
}

K8_REGISTER_FRAMES(TK8FrmZJZFBack);

}  // namespace treasury_client
