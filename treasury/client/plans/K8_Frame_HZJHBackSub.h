// The reason dialog: enter the reason of a reject or a return, or show the
// stored reason (browse flag). Reasons are limited in bytes of their GBK
// text: a return reason to 50, any other reason to 400.
#pragma once

#include "K8_Frame_YKJHSubFrameBase.h"

namespace treasury_client {

class TK8FrmHZJHBack : public TK8YKJHSubFrameBase {
public:
    K8_CLASS(TK8FrmHZJHBack, 0x13220012);

    TK8FrmHZJHBack();
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    bool CheckCanOk() override;
    void K8Button_OkClick();

    // The stored reasons of a plan ("驳回原因: ...", "退回原因: ...").
    std::string QueryBHOrTHYY(const std::string& planKey);
    std::string QueryYSBHYY();
    std::string QueryJYBHYY();

private:
    void FilterGet(platform::TQELFilterEvent& e, THZJHBackFilter& atom);
    THZJHBackFilter* back_ = nullptr;
    platform::TGroupBox K8GroupBox1{&K8Panel_Client, "K8GroupBox1"};
    platform::TMemo K8Memo1{&K8GroupBox1, "K8Memo1"};
    platform::TK8Panel K8Panel1{&K8Panel_Client, "K8Panel1"};
    platform::TRadioButton K8RBkzs{&K8Panel1, "K8RBkzs", "按控制数驳回"};
    platform::TRadioButton K8RBwtj{&K8Panel1, "K8RBwtj", "无条件驳回"};
};

}  // namespace treasury_client
