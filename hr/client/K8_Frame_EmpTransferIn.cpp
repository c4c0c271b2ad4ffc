/*
 * Asks where a transferred employee joins and writes the answers back into the record held in
 * translate_. CustomizeFrame loads the choice lists and preselects what the record already holds,
 * so it has to run before Confirm, which indexes those lists and reads the picker. Confirm refuses
 * missing answers with a hint and otherwise sets Confirmed and closes with mrOk.
 */
#include "K8_Frame_EmpTransferIn.h"

#include <algorithm>

#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/jobs/hr_tables.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

namespace hj = platform::hr_jobs;

TK8HrEmpTransferInFrame::TK8HrEmpTransferInFrame() {
    edDuty.SetCaption("职务描述(&U):");
    cbPosition.SetCaption("职务(&P):");
    // A pure drop-down list admits no free text, so the selection is either a list entry or -1.
    cbPosition.Style = platform::csDropDownList;
    cbDept.SetCaption("现部门或单位(&D):");
    cbDept.Style = platform::csDropDownList;
    OkAction.OnExecute = [this](platform::TComponent&) { Confirm(); };
    CancelAction.OnExecute = [this](platform::TComponent&) { Cancel(); };
}

TK8HrEmpTransferInFrame::~TK8HrEmpTransferInFrame() = default;

void TK8HrEmpTransferInFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("调入人员");
    auto& context = GetK8Context();
    noPosition_ = context.GetAppFlag(HrNoPositionFlag);
    cbPosition.SetVisible(!noPosition_);
    edInType.SetVisible(!noPosition_);
    // Needed even under noPosition_, because Confirm takes TransferType from it regardless of
    // visibility.
    inType_ = std::make_unique<THrRefPicker>(HrEmpInTypeTable, edInType);
    positions_ = HrEnumChoices(context, hj::EnumFamilyPosition);
    depts_ = HrBaseDataChoices(context, platform::tbl_Dept);
    // The order must match the vectors, as Confirm maps the item index straight back to an
    // element.
    for (const auto& p : positions_) cbPosition.AddItem(p.Text);
    for (const auto& d : depts_) cbDept.AddItem(d.Text);
    if (!translate_) return;
    const auto& t = translate_->Data;
    lbName.SetCaption(t.EmpName);
    lbCompany.SetCaption(t.CompanyName);
    edDuty.SetText(t.Duty);
    // Turns a search into a combo index; -1 leaves the box without a selection.
    auto at = [](const std::vector<THrChoice>& list, auto pred) {
        auto it = std::find_if(list.begin(), list.end(), pred);
        return it == list.end() ? -1 : int(it - list.begin());
    };
    cbPosition.SetItemIndex(at(positions_, [&](const THrChoice& c) { return c.ID == t.PositionId; }));
    cbDept.SetItemIndex(at(depts_, [&](const THrChoice& c) { return !t.DeptGuid.empty() && c.Guid == t.DeptGuid; }));
}

void TK8HrEmpTransferInFrame::FinalFrame() {
    inType_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8HrEmpTransferInFrame::Confirm() {
    const int dept = cbDept.ItemIndex();
    if (dept < 0 || dept >= int(depts_.size())) {
        platform::K8MsgHint("请选择人员调入部门");
        return;
    }
    // The kind is required only while its edit is visible.
    if (!noPosition_ && inType_->RwID() == 0) {
        platform::K8MsgHint("请输入人员调入类别!");
        return;
    }
    if (!translate_) return;
    auto& t = translate_->Data;
    t.DeptGuid = depts_[dept].Guid;
    t.Duty = edDuty.Text();
    t.TransferType = inType_->RwID();
    const int position = cbPosition.ItemIndex();
    // An unselected position leaves the record's own value standing.
    if (position >= 0 && position < int(positions_.size())) t.PositionId = positions_[position].ID;
    t.Confirmed = true;
    SetModalResult(platform::mrOk);
}

K8_REGISTER_FRAMES(TK8HrEmpTransferInFrame);

}  // namespace hr_client
