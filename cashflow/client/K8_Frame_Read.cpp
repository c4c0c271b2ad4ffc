/*
 * Runs the voucher reader over a date range and keeps the screen usable meanwhile. One button both
 * starts and cancels: CtrlButtonClick looks at running_ and either calls StartRead or raises the
 * reader's Cancel flag. reader_ exists just for the duration of one run, and FinishRead releases
 * it and restores the idle screen on every way out.
 */
#include "K8_Frame_Read.h"

#include "CommonFunc.h"
#include "K8_XJLLUI_Common.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/screens/clientsession.h"

namespace cashflow_client {

K8_REGISTER_FRAMES(TK8_Read_Frame);

namespace {
constexpr const char* kReadRestText = "选择“开始”进行读取．．．";
}  // namespace

TK8_Read_Frame::TK8_Read_Frame() {
    K8AutoOpenRptCheckBox.SetEnabled(false);
    K8CloseButton.ModalResult = 2;
    SaveDialog.Filter = "文本文件 (*.Txt)|*.Txt|所有文件 (*.*)|*.*";
    SaveDialog.DefaultExt = "*.Txt";
    SaveDialog.Options = platform::ofOverwritePrompt;
    K8SaveRptCheckBox.OnClick = [this](platform::TComponent&) {
        const bool save = K8SaveRptCheckBox.Checked();
        // Opening the report depends on saving it, so that mark is removed and locked together
        // with this one.
        if (!save) K8AutoOpenRptCheckBox.SetChecked(false);
        K8AutoOpenRptCheckBox.SetEnabled(save);
    };
    K8CtrlButton.OnClick = [this](platform::TComponent&) { CtrlButtonClick(); };
}

TK8_Read_Frame::~TK8_Read_Frame() = default;

void TK8_Read_Frame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("读取凭证");
    platform::TK8UIContext& ctx = GetK8Context();
    K8FromDateEdit.SetDate(GetDefaultFromDate(ctx.GetCurrYear(), ctx.GetCurrPeriod()));
    K8ToDateEdit.SetDate(GetDefaultToDate(ctx.GetCurrYear(), ctx.GetCurrPeriod()));
}

void TK8_Read_Frame::CtrlButtonClick() {
    if (!running_) {
        StartRead();
        return;
    }
    // running_ becomes true before the reader is created, and messages are processed in between,
    // so a click can arrive here while reader_ is still null.
    if (platform::K8MsgAsk("您真的要取消当前读取操作吗？", false) && reader_) reader_->Cancel = true;
}

bool TK8_Read_Frame::SaveReport() {
    try {
        // An error while saving is reported and turned into false, so it does not undo a reading
        // that has already succeeded.
        return reader_->SaveReportContent(SaveDialog);
    } catch (const std::exception& e) {
        platform::K8MsgHint(std::string("读取报告保存失败：") + e.what());
        return false;
    }
}

void TK8_Read_Frame::StartRead() {
    // Equal dates are accepted and read a single day.
    if (K8ToDateEdit.Date() < K8FromDateEdit.Date()) {
        platform::K8MsgHint("起始日期不能大于终止日期。");
        return;
    }
    // Set before the messages are processed, so that a second click asks about cancelling instead
    // of starting another run.
    running_ = true;
    K8CtrlButton.SetCaption("取消(&C)");
    K8CloseButton.SetEnabled(false);
    platform::ProcessMessages();
    bool done = false;
    {
        // Whatever happens, the screen is idle again afterwards.
        struct TReadEnd {
            TK8_Read_Frame& Frame;
            ~TReadEnd() { Frame.FinishRead(); }
        } readEnd{*this};
        reader_ = std::make_unique<TPZReader>();
        reader_->SetK8EnvObject(this, &GetK8Context());
        reader_->IsByPeriod = false;
        reader_->FromDate = K8FromDateEdit.Date();
        reader_->ToDate = K8ToDateEdit.Date();
        reader_->SetIsAll(K8IsAllCheckBox.Checked());
        reader_->StatusLbl = &StatusLabel;
        reader_->ProgressBar = &ProgressBar;
        reader_->IsReport = K8SaveRptCheckBox.Checked();
        done = reader_->Read();
        ProgressBar.SetPosition(0);
        if (done) {
            // This caption stands until the message below is closed; after that FinishRead puts
            // the resting text back.
            StatusLabel.SetCaption("凭证读取完毕！");
            // The viewer opens the file only after a save that succeeded. The
            // person is told the reading finished also when a report was saved.
            if (reader_->IsReport && SaveReport() && K8AutoOpenRptCheckBox.Checked())
                platform::RequestOpenDocument(SaveDialog.FileName);
            platform::K8MsgHint(reader_->DoneText());
        } else {
            StatusLabel.SetCaption("凭证读取失败！");
            platform::K8MsgHint(reader_->Message);
        }
    }
    // The block above has ended by now, so the reader is released and the screen idle before the
    // form receives its result.
    if (done) SetModalResult(1);
}

void TK8_Read_Frame::FinishRead() {
    reader_.reset();
    K8CtrlButton.SetCaption("开始(&S)");
    K8CloseButton.SetEnabled(true);
    StatusLabel.SetCaption(kReadRestText);
    ProgressBar.SetPosition(0);
    running_ = false;
}

}  // namespace cashflow_client
