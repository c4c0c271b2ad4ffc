// The project check result: the budget projects that fail the server's
// project-text check, from the record set a TProjectInfoFilter carries; the
// result can be saved as a tab-separated text file.
#pragma once

#include <string>

#include "K8_Util_JZZFFilter.h"
#include "platform/screens/frames.h"

namespace treasury_client {

class TK8ProjectInfo : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8ProjectInfo, 0x13220100);
    TK8ProjectInfo();

    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void InitControl();
    void BuInClick();
    void ExitButtonClick();

    // Writes every record as one line of its fields joined by tabs, in the
    // system's code page, through a temporary file renamed into place.
    void ExportToFile(const std::string& fileName);

    platform::TK8GridView XmGridV{this, "XmGridV"};
    platform::TPanel plBottom{this, "plBottom"};
    platform::TButton BuIn{&plBottom, "BuIn", "转出结果"};
    platform::TButton ExitButton{&plBottom, "ExitButton", "取消"};

private:
    platform::IQELRecordSet records_;
};

}  // namespace treasury_client
