// The text-report dialog of the cash-flow screens (现金流量检测报告).
#pragma once

#include <string>
#include <vector>

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace cashflow_client {

class TForm_xjllinfo : public platform::TForm {
public:
    TForm_xjllinfo();
    platform::TLabel TitleLabel{this, "lbTitle", "报告标题："};
    platform::TEdit TitleEdit{this, "TitleEdit"};
    platform::TMemo InfoMemo{this, "InfoMemo"};
    platform::TButton CloseButton{this, "CloseButton", "关闭(&X)"};
};

// Shows the lines under the title until the person closes the dialog.
void ShowReportInfo(const std::string& title, const std::vector<std::string>& lines);

}  // namespace cashflow_client
