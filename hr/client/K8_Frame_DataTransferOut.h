// The report-up wizard ("数据上报向导"): writes the organisation and the
// personnel files of chosen employees into a data package for the superior
// installation. Opened modally with a TOrgRange from the personnel menu and
// from the organisation screen; it stays open after a package was written.
#pragma once

#include <string>

#include "K8_Util_HrComm.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace hr_client {

class TK8HrDataTransferOutFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8HrDataTransferOutFrame, 0x12760038);
    TK8HrDataTransferOutFrame();

    platform::TCheckListBox clbContent{this, "clbContent"};
    platform::TListView lvEmp{this, "lvEmp"};
    platform::TLabel lbCount{this, "lbCount"};
    platform::TEdit edFile{this, "edFile"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction SelectAction{&Actions, "SelectAction", "员工选择"};
    platform::TAction BrowseAction{&Actions, "BrowseAction", "浏览"};
    platform::TAction OkAction{&Actions, "OkAction", "确定"};
    platform::TAction CancelAction{&Actions, "CancelAction", "取消"};

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    uint32_t GetDefaultSvcID() const override;

    // The chosen employees: quoted GUIDs, comma-separated (empty: every employee).
    const std::string& ChosenGuids() const { return chosen_; }
    // Orders the list by a column (1 to 4) and shows it again.
    void OrderBy(int column);
    void ShowEmployees();
    void ChooseEmployees();
    void BrowseFile();
    void WritePackage();

private:
    void FilterOrgRange(platform::TQELFilterEvent& e, TOrgRange& range);
    void ContentChecked();

    std::string orgRange_;
    std::string chosen_;
    std::string order_ = "Order By JC_BM.StdName,EmpName";
};

}  // namespace hr_client
