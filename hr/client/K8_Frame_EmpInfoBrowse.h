// The employee browse frame: one employee's personnel bills, opened by the
// personnel data module when another module asks for an employee's record
// (TBrowseEmpInfoFilter: the employee's GUID, or else his row identifier).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Util_EmplInfoBillUICtrl.h"
#include "K8_Util_HrFilter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace hr_client {

class TK8HrEmpInfoBrowseFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8HrEmpInfoBrowseFrame, 0x12760042);
    TK8HrEmpInfoBrowseFrame();
    ~TK8HrEmpInfoBrowseFrame() override;

    platform::TPageControl K8PageControl_EmpInfo{this, "K8PageControl_EmpInfo"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction ExitAction{&Actions, "ExitAction", "退出"};

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    uint32_t GetDefaultSvcID() const override;

    const std::string& EmpGuid() const { return empGuid_; }
    THrBillUtilBase* BillUtil() const { return billUtil_.get(); }

private:
    void FilterBrowse(platform::TQELFilterEvent& e, hr_models::TBrowseEmpInfoFilter& browse);

    int32_t rwid_ = 0;
    std::string empGuid_;
    std::unique_ptr<THrBillUtilBase> billUtil_;
};

}  // namespace hr_client
