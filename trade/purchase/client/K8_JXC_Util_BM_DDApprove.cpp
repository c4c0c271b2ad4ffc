/*
 * Lets order approval scripts move a purchase plan line to its next state. A static object
 * registers the bill class and the script wrapper; a script call then passes through CallMethod to
 * SetPiPeState. That method edits the model's head row and sends a copy of it to the server in a
 * TCGPlanApproveJob.
 */
#include "K8_JXC_Util_BM_DDApprove.h"

#include "K8JXC_Job_CGPlanProcess.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/workflow/track.h"

namespace purchase_client {

using namespace platform::purchase_tables;
using platform::TK8CacheItem;
using purchase_jobs::TCGPlanApproveJob;

K8_REGISTER_MODELS(TK8JXC_DDApprove);

namespace {

// What an order line still has to receive (jxc_cgjhdb "Uncheckednum").
constexpr int16_t jhbUncheckedQty = 0x5A;

// Registration happens in the constructor of a static object, so no other code has to call it.
const struct TDDApproveRegistration {
    TDDApproveRegistration() {
        platform::workflow::BillManager().AddBillByClassID(kDDApproveBillNo, kCGPlanApproveFrame,
                                                           TK8JXC_DDApprove::K8ClassID, "订单审批", "", 0);
        platform::scriptpack::ObjectWrappers().RegisterObjectWrapper<TDDApproveScript>();
    }
    ~TDDApproveRegistration() { platform::scriptpack::ObjectWrappers().UnRegisterObjectWrapper<TDDApproveScript>(); }
} kDDApproveRegistration;

}  // namespace

// The plan line is itself the head row, so there is neither a detail nor an assist table.
bool TK8JXC_DDApprove::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_CGJHDB;
    detail = 0;
    assist = 0;
    return true;
}

// Needs a loaded head row, since the master item is dereferenced without a test.
void TK8JXC_DDApprove::SetPiPeState(int32_t state) {
    if (GetBillState() != 2) SetBillState(2);
    TK8CacheItem& line = *GetMasterCacheItem();
    line.FieldByColumnID(jhbPipeState).SetAsInteger(state);
    // Cancelling appends to the remark and keeps the earlier text, while state 0 replaces it.
    // State 2 clears the supplier so that a new one can be chosen.
    if (state == -1)
        line.FieldByColumnID(jhbApproveRemark)
            .SetAsString(line.FieldByColumnID(jhbApproveRemark).AsString() + " 被" + GetK8Context().GetCurrUser() +
                         "在订单审批环节取消");
    else if (state == 0)
        line.FieldByColumnID(jhbApproveRemark).SetAsString(" 重新分配采购员");
    else if (state == 2)
        line.FieldByColumnID(jhbGYS).SetAsInteger(0);
    auto request = NewRequest();
    auto& save = request.Add<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_SaveApprovedRec);
    // Runs for every state: a quantity of 12 at price 2.5 sets the unchecked quantity to 12 and
    // the money to 30.
    const double qty = line.FieldByColumnID(jhbRealQty).AsFloat();
    line.FieldByColumnID(jhbUncheckedQty).SetAsFloat(qty);
    line.FieldByColumnID(jhbMoney).SetAsFloat(qty * line.FieldByColumnID(jhbPrice).AsFloat());
    if (state == 6) line.FieldByColumnID(jhbDDApproveDate).SetAsDateTime(GetK8Context().GetCurrLoginDate());
    // The job receives a copy of the row, so the field changes have to be finished before this
    // line.
    platform::TableLabelByID(tbl_JXC_CGJHDB).CreateEmptyCacheItem(save).Assign(line);
    request.Execute();
}

// ---- script publishing ----------------------------------------------------------------------

void TDDApproveScript::DefineClass(platform::scriptpack::TScriptClass& cls) {
    TCustomObjectWrapper::DefineClass(cls);
    cls.AddMethod("procedure SetPipeState(AState: Integer)");
    cls.AddConst("PipeSate_Cancel", platform::Variant(-1));
    cls.AddConst("PipeSate_PipeIn", platform::Variant(0));
    cls.AddConst("PipeSate_Assigned", platform::Variant(2));
    cls.AddConst("PipeSate_DDApprove", platform::Variant(6));
}

void TDDApproveScript::CallMethod(const platform::scriptpack::TScriptInstance& instance, const std::type_info&,
                                  const std::string& name, const platform::scriptpack::TScriptArgs& args,
                                  platform::Variant&) {
    auto* model = instance.As<TK8JXC_DDApprove>();
    if (!model) return;
    // The name is compared in upper case, unlike its declaration in DefineClass; other names are
    // ignored.
    if (name == "SETPIPESTATE") model->SetPiPeState(args.at(0).AsInteger());
}

}  // namespace purchase_client
