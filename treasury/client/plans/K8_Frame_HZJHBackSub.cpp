/*
 * Runs one dialog in two roles: entering a reason, or browsing a stored one. The opener's
 * THZJHBackFilter must have reached FilterGet before CustomizeFrame runs, which raises without it.
 * When browsing, CustomizeFrame picks the query by BackType and locks the input; when entering, OK
 * writes the text and the reject kind back into the same atom.
 */
#include "K8_Frame_HZJHBackSub.h"

#include "K8_job_JYLR.h"
#include "K8_job_YSLR.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

TK8FrmHZJHBack::TK8FrmHZJHBack() {
    SetWidth(360);
    K8RBwtj.SetChecked(true);
    K8Button_Ok.OnClick = [this](TComponent&) { K8Button_OkClick(); };
}

void TK8FrmHZJHBack::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8YKJHSubFrameBase::DefineObjFilter(definer);
    definer.Define(this, &TK8FrmHZJHBack::FilterGet, 1);
}

void TK8FrmHZJHBack::FilterGet(TQELFilterEvent& e, THZJHBackFilter& atom) {
    if (e.Mode != 6) return;
    back_ = &atom;
    e.Handled = true;
}

void TK8FrmHZJHBack::InitFrame() { TK8YKJHSubFrameBase::InitFrame(); }

void TK8FrmHZJHBack::CustomizeFrame() {
    TK8YKJHSubFrameBase::CustomizeFrame();
    if (!back_) throw EQELException("原因窗口没有收到原因过滤对象。");
    switch (back_->BackType) {
        case TYKJHBackType::yetBH: SetCaption("计划驳回原因"); break;
        case TYKJHBackType::yetTH: SetCaption("计划退回原因"); break;
        case TYKJHBackType::yetHZBH: SetCaption("计划驳回原因"); break;
        case TYKJHBackType::yetYSBH: SetCaption("预算驳回原因"); break;
        case TYKJHBackType::yetJYBH: SetCaption("结余驳回原因"); break;
    }
    K8GroupBox1.SetCaption(back_->BackType == TYKJHBackType::yetTH ? "退回原因" : "驳回原因");
    // The choice between the two reject kinds is shown for yetBH alone. With the panel hidden OK
    // still reads the radio buttons and answers yetWTJBH, the constructor's default.
    K8Panel1.SetVisible(back_->BackType == TYKJHBackType::yetBH);
    // Entry mode is finished here; the steps below load the stored text and turn the dialog into a
    // read-only view.
    if (!back_->IsBrowse) return;
    std::string text;
    if (back_->BackType == TYKJHBackType::yetJYBH)
        text = QueryJYBHYY();
    else if (back_->BackType == TYKJHBackType::yetYSBH)
        text = QueryYSBHYY();
    else
        text = QueryBHOrTHYY(back_->JHZYBH);
    K8Memo1.SetText(text);
    K8Memo1.ReadOnly = true;
    K8RBkzs.SetChecked(back_->BHType == TYKJHBHType::yetKZSBH);
    K8RBwtj.SetChecked(back_->BHType == TYKJHBHType::yetWTJBH);
    K8Panel1.SetEnabled(false);
    K8Button_Cancel.SetCaption("关闭");
    K8Button_Cancel.SetLeft(K8Panel_Bottom.Width() / 2 - K8Button_Cancel.Width());
    K8Button_Ok.SetVisible(false);
    // The loaded text brings its own "驳回原因" or "退回原因" label, so the group caption set above is
    // cleared again.
    K8GroupBox1.SetCaption("");
}

void TK8FrmHZJHBack::FinalFrame() {
    back_ = nullptr;
    TK8YKJHSubFrameBase::FinalFrame();
}

// Both reasons sit in one row, so a plan that has both shows the reject reason first and then the
// return reason. An unknown key or two empty fields give an empty text.
std::string TK8FrmHZJHBack::QueryBHOrTHYY(const std::string& planKey) {
    auto rs = GetK8Context().OpenRecordSet("Select BHYY,ZT2 From JZZF_YKJHZY Where JHZYBH=" + QuotedStr(planKey));
    std::string text;
    if (rs->Eof()) return text;
    const std::string bhyy = rs->FieldByName("BHYY").AsString();
    const std::string zt2 = rs->FieldByName("ZT2").AsString();
    if (!bhyy.empty()) text += "驳回原因: " + bhyy + "\r\n\r\n";
    if (!zt2.empty()) text += "退回原因: " + zt2 + "\r\n";
    return text;
}

std::string TK8FrmHZJHBack::QueryYSBHYY() {
    IQELRequest request(JZZFServiceID);
    auto& job = request.Add<TYSLRJob>(jm_YSLR_GetBHYY);
    job.Data.YSND = back_->BillKey;
    job.Data.YSPCID = back_->BillKey2;
    job.Data.OrgID = back_->OrgID;
    request.Execute();
    // The answer comes back in the Data record that carried the keys, so BHYY can be read only
    // after Execute.
    return "驳回原因：" + job.Data.BHYY;
}

std::string TK8FrmHZJHBack::QueryJYBHYY() {
    IQELRequest request(JZZFServiceID);
    auto& job = request.Add<TJYLRJob>(jm_JYLR_GetBHYY);
    job.Data.JYND = back_->BillKey;
    job.Data.OrgID = back_->OrgID;
    request.Execute();
    return "驳回原因：" + job.Data.BHYY;
}

bool TK8FrmHZJHBack::CheckCanOk() {
    // The limit counts GBK bytes, and a Chinese character takes two: 25 of them fill the 50 bytes
    // of a return reason, and a 26th is refused.
    const size_t limit = back_ && back_->BackType == TYKJHBackType::yetTH ? 50 : 400;
    if (gbkLength(K8Memo1.Text()) > limit) {
        K8MsgHint("原因过长，应重新输入。");
        return false;
    }
    return true;
}

void TK8FrmHZJHBack::K8Button_OkClick() {
    if (back_) {
        back_->BHYY = K8Memo1.Text();
        back_->BHType = K8RBkzs.Checked() ? TYKJHBHType::yetKZSBH : TYKJHBHType::yetWTJBH;
    }
    TK8YKJHSubFrameBase::K8Button_OkClick();
}

K8_REGISTER_FRAMES(TK8FrmHZJHBack);

}  // namespace treasury_client
