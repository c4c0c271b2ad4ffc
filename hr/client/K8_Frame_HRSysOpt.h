// The personnel page of the options dialog ("人力资源系统选项"): the four
// flags of the personnel options (THRSystemOption, option 1301). A click on
// one of the first three tells the dialog of a change; the staff box tells
// nothing but still counts as a change when the dialog asks.
#pragma once

#include "K8_Util_HrComm.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/sysoptions.h"

namespace hr_client {

class THRSysOptFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(THRSysOptFrame, 0x12760031);
    THRSysOptFrame();

    platform::TCheckBox cbSuperiorRights{this, "cbSuperiorRights", "上级公司是否拥有下级公司权限"};
    platform::TCheckBox cbAutoPrompt{this, "cbAutoPrompt", "自动提示服务打开"};
    platform::TCheckBox cbSyncPayroll{this, "cbSyncPayroll", "员工数据是否与薪资模块同步"};
    platform::TCheckBox cbSyncStaff{this, "cbSyncStaff", "员工数据是否与职员信息同步"};

    void InitFrame() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CustomizeFrame() override;

    const THRSystemOption& Option() const { return option_; }
    bool GetDataChanged() const;
    void SaveHRSysOption();

private:
    void HandleAtom(platform::TQELFilterEvent& e, platform::TSysOptFilterAtom& atom);
    void ShowOption();

    THRSystemOption option_;
};

}  // namespace hr_client
