// The message frame (0x11320066): the outcome of a long run, a summary
// line above the list of detail lines, opened through the UI manager with
// the run's message object (any TQELProgressMsg) and closed with "确定".
//
//     TK8ProgressMsgFilter msg;                   // a TQELProgressMsg
//     msg.Summary = "数据读取：3个成功，0个失败";
//     msg.Details = lines;
//     platform::GetUIMgr().OpenFrame(this, platform::omModal, platform::TK8ProgressMsgFrame::K8ClassID, &msg);
#pragma once

#include <string>
#include <vector>

#include "platform/screens/frames.h"

namespace platform {

// The outcome of a run as the message frame shows it.
class TQELProgressMsg : public TQELBase {
public:
    K8_CLASS(TQELProgressMsg, 0);
    std::string Summary;
    std::vector<std::string> Details;
};

class TK8ProgressMsgFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TK8ProgressMsgFrame, 0x11320066);
    TK8ProgressMsgFrame();

    void InitFrame() override;
    void CreateNotify(TQELBase* object, int code) override;

    TLabel SummaryLabel{this, "K8Label_Summary"};
    TMemo DetailMemo{this, "K8Memo_Detail"};
    TButton OkButton{this, "K8Button_OK", "确定"};
};

}  // namespace platform
