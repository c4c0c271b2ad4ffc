/*
 * Shows the applications that wait for second review and opens the first one in the hosted bill.
 * The list depends on unitMode_: in unit mode it is loaded for the login organisation, otherwise
 * for the node selected in the organisation tree. CustomizeFrame therefore builds the tree before
 * it fills the list, and a later change of node fills the list again and opens its first row.
 */
#include "K8_Frame_ZJZFFS.h"

#include "K8_job_ZJZFSQ.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
using treasury_models::TModelOpType;

const char* const TK8FrmZJZFFS::ReviewOffText =
    "复审职能没有启用：直接支付申请不送审，在“直接支付申请”中审核后直接上报；"
    "要先送审、再在这里审核通过，请在“系统功能/系统配置”中勾选“复审职能启用状态”。";

TK8FrmZJZFFS::TK8FrmZJZFFS() {
    frameKind_ = "ZJZFFS";
    lbReviewOff.SetAlign(platform::alTop);
    lbReviewOff.SetVisible(false);
    AddSeparator();
    AddToolButton(ActCheck);
    AddToolButton(ActReturn);
    AddToolButton(ActCheckPass);
    AddSeparator();
    AddToolButton(ActPrint);
    AddSeparator();
    AddToolButton(ActClose);
}

void TK8FrmZJZFFS::CustomizeFrame() {
    TK8FrmZJZFBase::CustomizeFrame();
    SetCaption("直接支付审核");
    CreateOrgTree();
    BillListShow();
    Splitter1.SetVisible(true);
    K8Btn_Splitter.SetVisible(true);
    plOrg.SetVisible(true);
    cbMonth.SetVisible(false);
    lbMonth.SetVisible(false);
    K8TVOrg.SetVisible(!unitMode_);
    PageControl1.SetActivePage(&tsBill);
    ActYJ.SetEnabled(unitMode_);
    // With the review step off the list stays empty for good: say why.
    lbReviewOff.SetCaption(secondReview_ ? "" : ReviewOffText);
    lbReviewOff.SetVisible(!secondReview_);
    ShowBillTab(false);
    plHZ.SetVisible(false);
    // The screen kind is set before the begin operation, and the first bill is opened after it.
    util_->Filter->ScreenKind = "ZJZFFSBZ";
    util_->BillOp(TModelOpType::motZJZFBegin);
    plUnit.SetVisible(false);
    frameKind_ = "ZJZFFS";
    SetSplitterBtn();
    OpenFirst(K8LVRpt);
}

void TK8FrmZJZFFS::BillListShow() {
    K8LVRpt.Clear();
    auto& ctx = GetK8Context();
    int32_t listed = ctx.GetOrgRwID();
    bool run = true;
    if (unitMode_) {
        plOrg.SetCaption("待复审申请单列表");
    } else {
        TTreeNode* node = K8TVOrg.Selected();
        // The pointer form of any_cast gives null when the node holds another type. No node or no
        // matching data means no request, and the list stays empty.
        const auto* data = node ? std::any_cast<TZJZFOrgFieldData>(&node->Data) : nullptr;
        if (data)
            listed = data->Int;
        else
            run = false;
    }
    if (run) {
        IQELRequest request = NewRequest();
        auto& job = request.Add<TZJZFSQJob>(jm_ZJZFSQ_CheckBillInfo);
        job.Data.OrgID = ctx.GetOrgRwID();
        job.Data.IsFS = unitMode_;
        job.Data.SelOrgID = listed;
        request.Execute();
        if (auto rs = job.RecordSet())
            for (rs->First(); !rs->Eof(); rs->Next()) {
                std::vector<std::string> sub;
                for (int i = 1; i < std::min(3, rs->FieldCount()); ++i) sub.push_back(rs->Fields(i).AsString());
                // Padding to two cells keeps the marker in the fourth column even when the query
                // returns fewer fields. With two fields, one value is pushed, one blank is added
                // and "-*8" still lands in cell 3.
                sub.resize(2);
                sub.push_back("-*8");
                K8LVRpt.AddItem(rs->Fields(0).AsString(), std::move(sub));
            }
    }
    // An empty list leaves nothing to act on, so check, return, check pass and print are switched
    // off until a refill brings rows.
    const bool any = !K8LVRpt.Items.empty();
    for (TAction* a : {&ActCheck, &ActReturn, &ActCheckPass, &ActPrint}) a->SetEnabled(any);
}

void TK8FrmZJZFFS::K8TVOrgChange() {
    BillListShow();
    OpenFirst(K8LVRpt);
}

K8_REGISTER_FRAMES(TK8FrmZJZFFS);

}  // namespace treasury_client
