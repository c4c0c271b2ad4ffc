// Inquiry price lines (jxc_xjd_p) as bills of the approval workflow. The
// model's head row is the line being approved; the approval scripts set its
// outcome with SetPipeState, and a line flowing into the watched node of a
// workflow (the first node of kind -1) records that node.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/billdesign/bizmodel.h"
#include "platform/scriptpack/objectwrapper.h"
#include "platform/workflow/track.h"

namespace purchase_client {

// The workflow bill of inquiry approval and its screen's class.
inline constexpr int32_t kXJDApproveBillNo = -1;
inline constexpr platform::ClassID kXJBillApproveFrame = 0x1202001F;

class TK8JXC_XJDApprove : public platform::TAbstractBillBusinessModel, public platform::workflow::TTrackBillLink {
public:
    K8_BILLMODEL(TK8JXC_XJDApprove, 0x12020039, 0x100D);
    std::string ModelDescription() const override { return "进销存采购-询价单审批"; }
    uint32_t GetDefaultSvcID() const override { return 0x12010000; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 0;
        return true;
    }

    // The outcome of the line at node nodeID of the model's workflow: -1
    // approved, -2 cancelled, other values written as they are. Raises
    // EQELException naming the node, and sends nothing, when the workflow
    // carries no such node.
    void SetPipeState(int32_t state, int32_t nodeID = 0);
    // The line flowed into node over line (nullptr: entered there).
    void ObjFlowIn(const platform::workflow::TTrackNode& node, const platform::workflow::TTrackLine* line);
};

// SetPipeState published to the approval scripts.
class TXJDApproveScript : public platform::scriptpack::TCustomObjectWrapper {
public:
    const std::type_info& GetObjClass() const override { return typeid(TK8JXC_XJDApprove); }
    void DefineClass(platform::scriptpack::TScriptClass& cls) override;
    void CallMethod(const platform::scriptpack::TScriptInstance& instance, const std::type_info& cls,
                    const std::string& name, const platform::scriptpack::TScriptArgs& args,
                    platform::Variant& result) override;
};

// Watches the first node of kind -1 of a workflow: lines flowing in there
// are handed to the node's TK8JXC_XJDApprove.
class TXJDApproveSet : public platform::workflow::ITrackSchedulListener {
public:
    TXJDApproveSet(platform::workflow::TTrackScheduler& scheduler, const platform::workflow::TTrackNode& node);
    void FlowIn(platform::TK8CacheItem& obj, const platform::workflow::TTrackNode& node,
                const platform::workflow::TTrackLine* line) override;

private:
    platform::workflow::TTrackNodeActor* actor_;
};

class TXJDAprovTrackWaiter : public platform::workflow::TTrackWaiter {
public:
    void Attach(platform::workflow::TTrackScheduler& scheduler) override;
    void Detach(platform::workflow::TTrackScheduler& scheduler) override;
};

}  // namespace purchase_client
