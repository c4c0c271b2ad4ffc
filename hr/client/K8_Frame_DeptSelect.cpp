/*
 * Shows the organisation tree and writes the user's pick into the caller's filter atom.
 * FilterSelect must have taken that atom before CustomizeFrame runs, since the tree is built from
 * its range and node type. InitFrame asks for the shared organisation store, Confirm checks the
 * selected node and fills in the answer, and Cancel clears it. The modal result is 1 for a pick
 * and 2 for a cancel.
 */
#include "K8_Frame_DeptSelect.h"

#include <algorithm>

#include "K8_Util_HrComm.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

using hr_models::GetNodeData;
using hr_models::TStdNodeData;
using hr_models::TTreeStrucMgr;

TK8HrDeptSelectFrame::TK8HrDeptSelectFrame() {
    tvOrg.ReadOnly = true;
    OkAction.OnExecute = [this](platform::TComponent&) { Confirm(); };
    CancelAction.OnExecute = [this](platform::TComponent&) { Cancel(); };
    tvOrg.OnDblClick = [this](platform::TComponent&) { Confirm(); };
    tvOrg.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        // Only a plain Enter confirms; with a modifier key held it is ignored.
        if (key == platform::VK_RETURN && shift == 0) Confirm();
    };
}

uint32_t TK8HrDeptSelectFrame::GetDefaultSvcID() const { return platform::hr_jobs::HrServiceID; }

void TK8HrDeptSelectFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8HrDeptSelectFrame::FilterSelect);
}

void TK8HrDeptSelectFrame::FilterSelect(platform::TQELFilterEvent& e, hr_models::THrFilterDeptSelect& select) {
    if (e.Mode != 6) return;
    // Only the address is kept, and the answer is written through it, so the caller's atom must
    // outlive the dialog.
    select_ = &select;
    pickOption_ = select.Data.PickOption;
    e.Handled = true;
}

void TK8HrDeptSelectFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    hr_models::TOrgStructNotifyFilter msg;
    // The store is obtained by dispatching a message that a receiver fills in. If nobody answers
    // with one, orgStore_ is null and CustomizeFrame leaves the tree unfilled.
    DoFilterObject(msg, hr_models::TOrgStructNotifyFilter::DispatchMode);
    orgStore_ = msg.OrgStruct();
}

void TK8HrDeptSelectFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption(Caption() + "机构选择");
    if (!select_) return;
    if (orgStore_) {
        auto request = NewRequest();
        orgStore_->CreateOrgStruc(&request, &tvOrg, 6, 4, select_->Data.OrgRange, select_->Data.NodeType == HrDeptNodeType);
    }
    select_->SetUIContext(&GetK8Context());
}

void TK8HrDeptSelectFrame::FinalFrame() {
    // marked_ holds bare node pointers, so it is emptied before the tree data is released. Both
    // steps come before the base class finishes the frame.
    marked_.clear();
    TTreeStrucMgr::FreeTreeNodeData(tvOrg);
    TK8ClientBaseFrame::FinalFrame();
}

// The checks run before anything is written, so a refusal leaves the caller's atom unchanged.
void TK8HrDeptSelectFrame::Confirm() {
    platform::TTreeNode* node = tvOrg.Selected();
    const TStdNodeData* data = node ? GetNodeData(node) : nullptr;
    if (!select_ || !data) return;
    auto& d = select_->Data;
    // OwnGuids is searched as text. The test for an empty GUID is needed because find locates an
    // empty string in any text at position 0, which would refuse the node.
    if (!data->NodeGuid.empty() && d.OwnGuids.find(data->NodeGuid) != std::string::npos) {
        platform::K8MsgHint("该机构不能指定为目标机构！");
        return;
    }
    // d.NodeType is still the type the caller asked for at this point; a single pick overwrites it
    // further down with the type of the picked node.
    if (!pickOption_ && !d.FriendGuids.empty() && d.NodeType == HrDeptNodeType &&
        d.FriendGuids.find(data->NodeGuid) == std::string::npos) {
        platform::K8MsgHint("只能在公司内部进行部门调整！");
        return;
    }
    if (d.DeptOnly && data->NodeTypeId != HrDeptNodeType) {
        platform::K8MsgHint("所选择机构必须为部门！");
        return;
    }
    // With several nodes PickedGuid becomes a quoted list such as 'A','B', while a single pick
    // stores the bare GUID. Name, code and node type are filled in only for a single pick.
    if (d.MultiSelect) {
        std::string guids;
        for (platform::TTreeNode* n : Selections())
            if (const TStdNodeData* nd = GetNodeData(n)) guids += (guids.empty() ? "'" : ",'") + nd->NodeGuid + "'";
        d.PickedGuid = guids;
    } else {
        d.PickedName = data->StdName;
        d.PickedGuid = data->NodeGuid;
        d.NodeType = data->NodeTypeId;
        d.PickedCode = data->StdCode;
    }
    d.Selected = true;
    // The company is taken from the selected node in both modes, and is empty when no company node
    // with data is found above it.
    const TStdNodeData* corp = GetNodeData(TTreeStrucMgr::GetParentCorpNode(node));
    d.PickedCorpGuid = corp ? corp->NodeGuid : std::string();
    SetModalResult(1);
}

void TK8HrDeptSelectFrame::MarkNode(platform::TTreeNode* node, bool marked) {
    // Erasing first keeps a node from being listed twice when it is marked again.
    std::erase(marked_, node);
    if (marked && node) marked_.push_back(node);
}

std::vector<platform::TTreeNode*> TK8HrDeptSelectFrame::Selections() const {
    const bool several = select_ && select_->Data.MultiSelect;
    std::vector<platform::TTreeNode*> out;
    // Walking the tree instead of marked_ gives tree order, and a node both selected and marked
    // comes out once.
    for (platform::TTreeNode* node : tvOrg.AllNodes())
        if (node == tvOrg.Selected() || (several && std::find(marked_.begin(), marked_.end(), node) != marked_.end()))
            out.push_back(node);
    return out;
}

void TK8HrDeptSelectFrame::Cancel() {
    if (select_) {
        select_->Data.PickedGuid.clear();
        select_->Data.Selected = false;
    }
    SetModalResult(2);
}

K8_REGISTER_FRAMES(TK8HrDeptSelectFrame);

}  // namespace hr_client
