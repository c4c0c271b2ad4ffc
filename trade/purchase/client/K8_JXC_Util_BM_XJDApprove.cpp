/*
 * Records the outcome of inquiry price lines in the approval workflow and passes it on to the
 * inquiry. Two paths lead to the model: a script calls SetPipeState through the wrapper, or the
 * workflow reports a flow-in, which TXJDApproveSet hands to ObjFlowIn. Both build
 * TXJBillApproveJob jobs, one kind saving the price line and the other updating the inquiry body.
 * The static registration object adds the waiter that attaches the listener to a workflow's
 * scheduler.
 */
#include "K8_JXC_Util_BM_XJDApprove.h"

#include <fmt/format.h>

#include "K8JXC_Job_XJProcess.h"
#include "platform/core/errors.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"

namespace purchase_client {

using namespace platform::purchase_inquiry;
using platform::TK8CacheItem;
using platform::purchase_tables::tbl_JXC_XJD_P;
using platform::workflow::TTrackLine;
using platform::workflow::TTrackNode;
using purchase_jobs::TXJBillApproveJob;

K8_REGISTER_MODELS(TK8JXC_XJDApprove);

namespace {

const struct TXJDApproveRegistration {
    TXJDApproveRegistration() {
        platform::workflow::BillManager().AddBillByClassID(kXJDApproveBillNo, kXJBillApproveFrame,
                                                           TK8JXC_XJDApprove::K8ClassID, "询价单审批", "", 0);
        platform::scriptpack::ObjectWrappers().RegisterObjectWrapper<TXJDApproveScript>();
        auto waiter = std::make_unique<TXJDAprovTrackWaiter>();
        // The raw pointer is taken before ownership moves to the waiting list, because the
        // destructor needs it to remove the waiter.
        waiter_ = waiter.get();
        platform::workflow::Waitings().JoinWating(typeid(platform::workflow::TTrackScheduler), std::move(waiter));
    }
    ~TXJDApproveRegistration() {
        platform::scriptpack::ObjectWrappers().UnRegisterObjectWrapper<TXJDApproveScript>();
        platform::workflow::Waitings().Remove(waiter_);
    }
    const platform::workflow::TTrackWaiter* waiter_ = nullptr;
} kRegistration;

int32_t ApproveLineInt(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsInteger(); }

void SetApproveLineInt(TK8CacheItem& row, int16_t column, int32_t value) { row.FieldByColumnID(column).SetAsInteger(value); }

}  // namespace

bool TK8JXC_XJDApprove::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_XJD_P;
    detail = 0;
    assist = 0;
    return true;
}

// The node is looked up before anything is changed, so an unknown ID, or a model without a
// TrackActor, leaves the row untouched and sends nothing.
void TK8JXC_XJDApprove::SetPipeState(int32_t state, int32_t nodeID) {
    const TTrackNode* node = TrackActor ? TrackActor->Scheduler().Nodes().FindByID(nodeID) : nullptr;
    if (!node)
        throw platform::EQELException(
            fmt::format("询价单审批：工作流中没有标识为 {} 的节点，审批结果没有发送。", nodeID));
    if (GetBillState() != 2) SetBillState(2);
    TK8CacheItem& line = *GetMasterCacheItem();
    auto request = NewRequest();
    SetApproveLineInt(line, xjpApproveResult, state);
    // Approval clears the invalid mark and sets pipe state 1; cancelling sets the mark and pipe
    // state 0. Another value, such as 7, changes xjpApproveResult alone.
    if (state == -1) {
        SetApproveLineInt(line, xjpIsInvalid, 0);
        SetApproveLineInt(line, xjpPipeState, 1);
    } else if (state == -2) {
        SetApproveLineInt(line, xjpIsInvalid, 1);
        SetApproveLineInt(line, xjpPipeState, 0);
        SetApproveLineInt(line, xjpIsApproved, 1);
        SetApproveLineInt(line, xjpApproveResult, -2);
    }
    // Both jobs travel in one request, with the row save added ahead of the body update. The copy
    // is made here because the row's fields are final by now.
    auto& save = request.Add<TXJBillApproveJob>(purchase_jobs::jm_xjba_SaveApprove);
    save.Data.DecideNode = node->ID;
    auto copy = platform::TableLabelByID(tbl_JXC_XJD_P).CreateEmptyCacheItem();
    copy->Assign(line);
    save.Add(std::move(copy));
    auto& update = request.Add<TXJBillApproveJob>(purchase_jobs::jm_xjba_UpdateXjBody);
    update.Data.State = state;
    update.Data.DecideNode = node->ID;
    update.Data.ScriptFlag = node->Mode == 1;
    // A cancelled line reports its goods as old, an approved one as new together with its
    // xjpDefGHS value. Other states send no goods.
    if (state == -2) {
        update.AddOldWpID(ApproveLineInt(line, xjpWP));
    } else if (state == -1) {
        update.AddNewWpID(ApproveLineInt(line, xjpWP));
        update.ADDGHSID(ApproveLineInt(line, xjpDefGHS));
    }
    request.Execute();
}

void TK8JXC_XJDApprove::ObjFlowIn(const TTrackNode& node, const TTrackLine* line) {
    TK8CacheItem& head = *GetMasterCacheItem();
    if (line) {
        // Goes on only when the line's own node and the node entered are both of kind -1; other
        // moves change nothing.
        if (!line->Node || line->Node->NodeKind() != node.NodeKind() || node.NodeKind() != -1) return;
        if (GetBillState() != 2) SetBillState(2);
        // The result column takes the ID of the node entered: when a line belonging to node 3
        // leads into node 5, it becomes 5, DecideNode is 3 and FlowInNode is 5.
        SetApproveLineInt(head, xjpApproveResult, node.ID);
        auto request = NewRequest();
        auto& save = request.Add<TXJBillApproveJob>(purchase_jobs::jm_xjba_SaveApprove);
        save.Data.DecideNode = line->Node->ID;
        save.Data.FlowInNode = node.ID;
        auto copy = platform::TableLabelByID(tbl_JXC_XJD_P).CreateEmptyCacheItem();
        copy->Assign(head);
        save.Add(std::move(copy));
        auto& update = request.Add<TXJBillApproveJob>(purchase_jobs::jm_xjba_UpdateXjBody);
        update.Data.State = 0;
        update.Data.DecideNode = line->Node->ID;
        update.Data.FlowInNode = node.ID;
        update.AddNewWpID(ApproveLineInt(head, xjpWP));
        request.Execute();
        return;
    }
    // Without a line there is no deciding node, so DecideNode is 0 and ScriptFlag is set. The head
    // row is neither changed nor saved; just the body update is sent.
    if (node.NodeKind() != -1) return;
    auto request = NewRequest();
    auto& update = request.Add<TXJBillApproveJob>(purchase_jobs::jm_xjba_UpdateXjBody);
    update.Data.State = 0;
    update.Data.DecideNode = 0;
    update.Data.ScriptFlag = true;
    update.Data.FlowInNode = node.ID;
    update.AddNewWpID(ApproveLineInt(head, xjpWP));
    request.Execute();
}

// ---- script publishing ----------------------------------------------------------------------

void TXJDApproveScript::DefineClass(platform::scriptpack::TScriptClass& cls) {
    TCustomObjectWrapper::DefineClass(cls);
    // ANodeID defaults to 0, and CallMethod reads it as the second argument even when a script
    // leaves it out.
    cls.AddMethod("procedure SetPipeState(AState: Integer;ANodeID: Integer=0)");
    cls.AddConst("PipeSate_Cancel", platform::Variant(-2));
    cls.AddConst("PipeSate_Approve", platform::Variant(-1));
}

void TXJDApproveScript::CallMethod(const platform::scriptpack::TScriptInstance& instance, const std::type_info&,
                                   const std::string& name, const platform::scriptpack::TScriptArgs& args,
                                   platform::Variant&) {
    auto* model = instance.As<TK8JXC_XJDApprove>();
    if (!model) return;
    if (name == "SETPIPESTATE") model->SetPipeState(args.at(0).AsInteger(), args.at(1).AsInteger());
}

// ---- the workflow's watch ---------------------------------------------------------------------

TXJDApproveSet::TXJDApproveSet(platform::workflow::TTrackScheduler& scheduler, const TTrackNode& node)
    : actor_(scheduler.NodeActor(node.ID)) {}

void TXJDApproveSet::FlowIn(TK8CacheItem& obj, const TTrackNode& node, const TTrackLine* line) {
    auto& holder = actor_->GetBillHolder();
    // The holder takes the row before its model is used, because ObjFlowIn works on the model's
    // head row and not on obj directly.
    holder.TakeBill(obj);
    auto* model = dynamic_cast<TK8JXC_XJDApprove*>(holder.Model());
    if (!model)
        throw platform::EQELException(
            fmt::format("工作流节点 {} 的单据模型不是询价单审批。", actor_->Node().ID));
    model->ObjFlowIn(node, line);
    holder.GiveBack(obj);
}

// Adds one listener and stops at the first node of kind -1, even if more follow; a workflow
// without such a node gets none. Passing this as the owner is what lets Detach find the listener
// again.
void TXJDAprovTrackWaiter::Attach(platform::workflow::TTrackScheduler& scheduler) {
    for (const TTrackNode& node : scheduler.Nodes()) {
        if (node.NodeKind() != -1) continue;
        scheduler.Despatcher().AddListener(this, std::make_shared<TXJDApproveSet>(scheduler, node), -1, nullptr);
        return;
    }
}

void TXJDAprovTrackWaiter::Detach(platform::workflow::TTrackScheduler& scheduler) {
    scheduler.Despatcher().RemoveListener(this);
}

}  // namespace purchase_client
