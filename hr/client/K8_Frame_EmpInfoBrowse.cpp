/*
 * Shows the bills of one employee, who is named by a filter object before the frame is customized.
 * FilterBrowse stores the GUID and row identifier, CustomizeFrame looks up the GUID if only the
 * identifier came, then creates the bill utility and points it at the employee. FinalFrame undoes
 * this before the base class closes down.
 */
#include "K8_Frame_EmpInfoBrowse.h"

#include "K8_Util_HrComm.h"
#include "platform/jobs/hr_jobs.h"

namespace hr_client {

namespace hj = platform::hr_jobs;

TK8HrEmpInfoBrowseFrame::TK8HrEmpInfoBrowseFrame() {
    ExitAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
}

TK8HrEmpInfoBrowseFrame::~TK8HrEmpInfoBrowseFrame() = default;

uint32_t TK8HrEmpInfoBrowseFrame::GetDefaultSvcID() const { return hj::HrServiceID; }

void TK8HrEmpInfoBrowseFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8HrEmpInfoBrowseFrame::FilterBrowse);
}

void TK8HrEmpInfoBrowseFrame::FilterBrowse(platform::TQELFilterEvent& e, hr_models::TBrowseEmpInfoFilter& browse) {
    if (e.Mode != 6) return;
    rwid_ = browse.Data.Rwid;
    empGuid_ = browse.Data.EmpGuid;
    e.Handled = true;
}

void TK8HrEmpInfoBrowseFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // A GUID that was handed over wins; the database is asked only when it is empty and the row
    // identifier is positive.
    if (empGuid_.empty() && rwid_ > 0)
        if (auto rs = HrOpenSql("Select EmpGuid From Hr_EmpBaseInfo Where Rwid = " + std::to_string(rwid_));
            rs && !rs->Eof()) {
            rs->First();
            empGuid_ = rs->Fields(0).AsString();
        }
    auto util = platform::ModelRegistry().TryCreateAs<THrBillUtilBase>(TEmplInfoBillUtil::K8ClassID);
    if (!util) return;
    billUtil_ = std::move(util);
    billUtil_->SetPageControl(&K8PageControl_EmpInfo);
    billUtil_->Initialize(this);
    billUtil_->ChangeEmployee("{D8BDC969-7E61-42E8-8A92-22C1E299A21D}", empGuid_, {});
}

void TK8HrEmpInfoBrowseFrame::FinalFrame() {
    // Finalize has to run while the utility still exists, hence before the reset.
    if (billUtil_) billUtil_->Finalize();
    billUtil_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

K8_REGISTER_FRAMES(TK8HrEmpInfoBrowseFrame);

}  // namespace hr_client
