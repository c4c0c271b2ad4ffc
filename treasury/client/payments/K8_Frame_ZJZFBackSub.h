// The reason of a rejection or a return of a direct-payment application:
// typed by the user (a return reason holds at most 50 bytes of its GBK text,
// any other reason 400), or the stored reasons shown read-only.
#pragma once

#include <string>

#include "K8_Frame_YKJHSubFrameBase.h"
#include "K8_Util_JZZFCtrl.h"

namespace treasury_client {

inline constexpr platform::ClassID ZJZFBackFrameID = 0x13220098;

class TK8FrmZJZFBack : public TK8YKJHSubFrameBase {
public:
    K8_CLASS(TK8FrmZJZFBack, 0x13220098);

    TK8FrmZJZFBack();
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    bool CheckCanOk() override;
    void K8Button_OkClick();

    // "驳回原因: ..." and "退回原因: ..." of the application; "" when it is
    // not found or has neither.
    std::string QueryBHOrTHYY(const std::string& billNo);

private:
    void FilterGet(platform::TQELFilterEvent& e, treasury_models::TZJZFSQBackFilter& atom);
    treasury_models::TZJZFSQBackFilter* back_ = nullptr;
    platform::TGroupBox K8GroupBox1{&K8Panel_Client, "K8GroupBox1"};
    platform::TMemo K8Memo1{&K8GroupBox1, "K8Memo1"};
};

}  // namespace treasury_client
