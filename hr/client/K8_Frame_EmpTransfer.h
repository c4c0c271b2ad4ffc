// The two dialogs of a transfer of employees between the companies of a
// group ("集团调动"). The personnel file screen opens them modally with a
// THrFilterEmpTranslate (answered in filter mode 6 and held while open) and
// writes or reads the data package itself:
//
//     hr_models::THrFilterEmpTranslate t;
//     t.Data.EmpGuid = guid;
//     t.Data.CompanyName = company;
//     GetUIMgr().OpenFrame(this, omModal, TK8HrEmpTransferOutFrame::K8ClassID, &t);
//     if (t.Data.Confirmed) export to t.Data.FileName, then mark the employee
//
// Transfer out asks for the package file, the employee category after the
// transfer, the kind and date of the transfer, and records the company left
// in the employee's work experience when asked; transfer in asks for the
// department the employee joins, the duty, the position and the kind.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Util_HrComm.h"
#include "K8_Util_HrFilter.h"
#include "platform/data/reflabel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {
class TK8CtrlColumnSets;
}

namespace hr_client {

// Base data of the transfers: the kinds of taking employees in and of
// transferring them out.
inline constexpr uint32_t HrEmpInTypeTable = 0x1180e;   // 新增和调入类别
inline constexpr uint32_t HrEmpOutTypeTable = 0x1180f;  // 调出类别
// The setting that hides the position and the transfer-in kind.
inline constexpr const char* HrNoPositionFlag = "AppVer_HrNoPosition";

// A reference picker of a dialog: a button edit bound to its own reference
// row of a base-data table.
class THrRefPicker {
public:
    THrRefPicker(uint32_t tableID, platform::TButtonEdit& edit);
    ~THrRefPicker();
    // The chosen row's identifier; 0 when none is chosen.
    int32_t RwID() const;
    std::string Name() const;
    // Shows the row of that identifier (none when 0 or unknown).
    void Locate(int32_t rwID);

private:
    platform::TK8RefTableLabel label_;
    std::unique_ptr<platform::TK8CtrlColumnSets> sets_;
};

// A modal dialog of the personnel changes: keeps the THrFilterEmpTranslate
// it is opened with (filter mode 6) and writes its answers into it.
class THrTranslateDialog : public platform::TK8ClientBaseFrame {
public:
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    uint32_t GetDefaultSvcID() const override;
    // Closes with Cancel, nothing confirmed.
    void Cancel();

protected:
    hr_models::THrFilterEmpTranslate* translate_ = nullptr;

private:
    void FilterTranslate(platform::TQELFilterEvent& e, hr_models::THrFilterEmpTranslate& translate);
};

class TK8HrEmpTransferOutFrame : public THrTranslateDialog {
public:
    K8_CLASS(TK8HrEmpTransferOutFrame, 0x12760036);
    TK8HrEmpTransferOutFrame();
    ~TK8HrEmpTransferOutFrame() override;

    platform::TLabel lbName{this, "lbName"};
    platform::TLabel lbDept{this, "lbDept"};
    platform::TLabel lbDuty{this, "lbDuty"};
    platform::TLabel lbPosition{this, "lbPosition"};
    platform::TLabel lbAttendTime{this, "lbAttendTime"};
    platform::TButtonEdit edFile{this, "edFile"};
    platform::TButtonEdit edEmpType{this, "edEmpType"};
    platform::TButtonEdit edOutType{this, "edOutType"};
    platform::TEdit edDate{this, "edDate"};
    platform::TCheckBox cbWorkExp{this, "cbWorkExp", "自动填写本地人员工作经历情况表(&A)"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction OkAction{&Actions, "OkAction", "确定"};
    platform::TAction CancelAction{&Actions, "CancelAction", "取消"};

    void CustomizeFrame() override;
    void FinalFrame() override;

    void BrowseFile();
    // Checks the answers in order and writes them; the dialog stays open
    // after a refusal.
    void Confirm();

private:
    std::string empName_;
    std::unique_ptr<THrRefPicker> empType_, outType_;
};

class TK8HrEmpTransferInFrame : public THrTranslateDialog {
public:
    K8_CLASS(TK8HrEmpTransferInFrame, 0x12760037);
    TK8HrEmpTransferInFrame();
    ~TK8HrEmpTransferInFrame() override;

    platform::TLabel lbName{this, "lbName"};
    platform::TLabel lbCompany{this, "lbCompany"};
    platform::TEdit edDuty{this, "edDuty"};
    platform::TComboBox cbPosition{this, "cbPosition"};
    platform::TComboBox cbDept{this, "cbDept"};
    platform::TButtonEdit edInType{this, "edInType"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction OkAction{&Actions, "OkAction", "确定"};
    platform::TAction CancelAction{&Actions, "CancelAction", "取消"};

    void CustomizeFrame() override;
    void FinalFrame() override;

    void Confirm();

private:
    std::vector<THrChoice> positions_, depts_;
    bool noPosition_ = false;
    std::unique_ptr<THrRefPicker> inType_;
};

}  // namespace hr_client
