// The voucher reading screen (读取凭证): reads the ledger vouchers of a date
// range into the cash-flow work tables with the voucher reader, shows its
// progress, and can save the reading report as a text file and open it.
#pragma once

#include <memory>

#include "K8_Base_XJLL.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"

namespace cashflow_client {

class TK8_Read_Frame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Read_Frame, 0x11e20013);
    int GetHelpContext() const { return 7040100; }
    // The banner picture at the top (a bitmap resource of the platform's resource module).
    static const char* TitlePicture() { return "WizardBmpRes"; }
    TK8_Read_Frame();
    ~TK8_Read_Frame() override;

    uint32_t GetDefaultSvcID() const override { return platform::cashflow_jobs::XJLLServiceID; }
    void CustomizeFrame() override;

    platform::TLabel FromLabel{this, "lbFrom", "起始日期："};
    platform::TDateEdit K8FromDateEdit{this, "K8FromDateEdit"};
    platform::TLabel ToLabel{this, "lbTo", "终止日期："};
    platform::TDateEdit K8ToDateEdit{this, "K8ToDateEdit"};
    platform::TGroupBox OptionGroup{this, "gbOption", "选项"};
    platform::TCheckBox K8IsAllCheckBox{&OptionGroup, "K8IsAllCheckBox", "包括未记帐凭证"};
    platform::TCheckBox K8SaveRptCheckBox{&OptionGroup, "K8SaveRptCheckBox", "读取完毕后保存报告"};
    platform::TCheckBox K8AutoOpenRptCheckBox{&OptionGroup, "K8AutoOpenRptCheckBox", "自动打开读取报告"};
    platform::TLabel StatusLabel{this, "lbStatus", "选择“开始”进行读取．．．"};
    platform::TProgressBar ProgressBar{this, "pbRead"};
    platform::TButton K8CtrlButton{this, "K8CtrlButton", "开始(&S)"};
    platform::TButton K8CloseButton{this, "K8CloseButton", "关闭(&X)"};
    platform::TSaveDialog SaveDialog;

    bool IsRunning() const { return running_; }

private:
    void CtrlButtonClick();
    void StartRead();
    // Writes the report; true when a file was written.
    bool SaveReport();
    void FinishRead();

    bool running_ = false;
    std::unique_ptr<TPZReader> reader_;
};

}  // namespace cashflow_client
