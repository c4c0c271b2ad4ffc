// The assessment management screen ("考核管理"): the contract screen's form on
// the assessment bills, with a pop-up menu on the bill tabs that activates
// the chosen tab.
#pragma once

#include <memory>

#include "K8_Frame_EmpContract.h"
#include "platform/screens/menus.h"

namespace hr_client {

class TK8HrEmpAssessFrame : public TK8HrEmpBillsFrame {
public:
    K8_CLASS(TK8HrEmpAssessFrame, 0x12760043);
    ~TK8HrEmpAssessFrame() override;
    // The menu of the bill tabs (rebuilt with the tabs).
    platform::TPopupMenu* BillPopupMenu() const { return popup_.get(); }
    void SetPopupMenu();

protected:
    const char* CaptionSuffix() const override { return "考核管理"; }
    platform::ClassID BillUtilClassID() const override;
    THrEmpBillsRights Rights() const override { return {0x30503, 0x30505, 0x30507}; }
    void BillListBuilt() override { SetPopupMenu(); }

private:
    std::unique_ptr<platform::TPopupMenu> popup_;
};

}  // namespace hr_client
