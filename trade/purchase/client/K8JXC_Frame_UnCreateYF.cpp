/*
 * Lists the purchase documents that have a payables bill and takes those bills back for the ticked
 * ones. UnCreateYF builds one atom holding the bills to delete and, in the atom's own request,
 * copies of the documents; a single call sends both, then the list is loaded again.
 */
#include "K8JXC_Frame_UnCreateYF.h"

#include "K8JXC_Job_CG2YS.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/jobs/bizatoms.h"
#include "platform/jobs/purchase_tables.h"

namespace purchase_client {

using namespace platform::acceptance_tables;
using purchase_jobs::TCG2YFDataJob;

K8_REGISTER_FRAMES(TFrmUnCreateYF);

TFrmUnCreateYF::TFrmUnCreateYF() : TFrmCGYFBase("Act_UnCreateYF", "取消应付") {
    Act_Main.OnExecute = [this](platform::TComponent&) { UnCreateYF(); };
}

void TFrmUnCreateYF::InitFrame() {
    TFrmCGYFBase::InitFrame();
    SetCaption("采购取消应付");
}

void TFrmUnCreateYF::DefineListJob(TCG2YFDataJob& job) {
    job.SetMethod(purchase_jobs::jm_jxc_cg2ys_UnCreate);
    job.Data.HasYFBill = true;
}

void TFrmUnCreateYF::UnCreateYF() {
    platform::TYFPayableBillEditAtom atom(NewRequest());
    atom.Operation = platform::pbeDelete;
    auto& job = atom.Request().AddFor<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_UnCreate,
                                                     platform::purchase_tables::PurchaseServiceID);
    // Listing asks for HasYFBill true; the undo sends false with the same method.
    job.Data.HasYFBill = false;
    const auto& label = platform::TableLabelByID(tbl_JXC_CG2YS);
    // Each ticked document contributes twice: its bill identifier and a full copy.
    for (int r : TickedRows()) {
        platform::TK8CacheItem& d = Document(r);
        atom.AddDelRwID(d.FieldByColumnID(ysYFBill).AsInteger());
        label.CreateEmptyCacheItem(job).Assign(d);
    }
    platform::DoFilterObject(atom, 0);
    LoadInfo();
}

}  // namespace purchase_client
