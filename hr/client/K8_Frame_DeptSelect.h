// The department picker ("机构选择"): a small modal dialog in which the user
// picks an organisation unit (a new parent of a moved unit, the parent
// company of received data, the target department of a redeployment). The
// caller hands a THrFilterDeptSelect and reads the answer from it:
//
//     hr_models::THrFilterDeptSelect pick;
//     pick.Data.OrgRange = range;
//     pick.Data.NodeType = 4063;                          // departments shown
//     if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8HrDeptSelectFrame::K8ClassID, &pick) == 1)
//         use(pick.Data.PickedGuid);
#pragma once

#include <string>
#include <vector>

#include "K8_Hr_TreeStrucMgr.h"
#include "K8_Util_HrFilter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace hr_client {

class TK8HrDeptSelectFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8HrDeptSelectFrame, 0x12760013);
    TK8HrDeptSelectFrame();

    platform::TToolBar ToolBar{this, "ToolBar1"};
    platform::TTreeView tvOrg{this, "tvOrg"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction OkAction{&Actions, "OkAction", "确定"};
    platform::TAction CancelAction{&Actions, "CancelAction", "取消"};

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    uint32_t GetDefaultSvcID() const override;

    // Checks the selected node and answers it; the dialog stays open after a refusal.
    void Confirm();
    void Cancel();
    // Several mode: a node chosen besides the selected one (a Ctrl click).
    void MarkNode(platform::TTreeNode* node, bool marked = true);
    // The chosen nodes in tree order: the selected one and, in several mode, the marked ones.
    std::vector<platform::TTreeNode*> Selections() const;

private:
    void FilterSelect(platform::TQELFilterEvent& e, hr_models::THrFilterDeptSelect& select);

    hr_models::TOrgStruStore* orgStore_ = nullptr;
    hr_models::THrFilterDeptSelect* select_ = nullptr;
    bool pickOption_ = false;
    std::vector<platform::TTreeNode*> marked_;
};

}  // namespace hr_client
