/*
 * Keeps the started workflows and the one node currently worked at. AddWorkflow defines and starts
 * a scheduler, StartWork picks a node in it and makes the actor, and the actor's Scheduling moves
 * bills on from that node.
 */
#include "platform/workflow/trackcenter.h"

#include <fmt/format.h>

#include "platform/core/errors.h"

namespace platform::workflow {

TGUID IID_TrackContext() {
    static const TGUID iid = StringToGUID("{10C8D8E9-FA4D-4A04-9C48-F74F0332A19E}");
    return iid;
}

void TWorkStationBillActor::Scheduling(int32_t rowID, int32_t actionID, TK8CacheItem& bill) {
    scheduler_.Move(bill, rowID, node_.ID, actionID);
}

std::string TTrackQueryAnalyzer::QueryStr() const {
    // Workflow 3 at node 2 gives "(TrackID=3 and NodeID=2)".
    return fmt::format("(TrackID={} and NodeID={})", actor_.Scheduler().Def().ID, actor_.GetWorkNode().ID);
}

TTrackCenter::TTrackCenter() = default;

TTrackCenter::~TTrackCenter() {
    // The actor refers to a scheduler, so it goes first. All schedulers are then stopped before
    // the first is destroyed.
    actor_.reset();
    for (auto& s : schedulers_) s->Stop();
}

TTrackScheduler& TTrackCenter::AddWorkflow(const TWorkflowDef& def) {
    if (FindWorkflow(def.ID)) throw EQELException(fmt::format("工作流 {} 已经定义。", def.ID));
    auto& s = *schedulers_.emplace_back(std::make_unique<TTrackScheduler>(def));
    s.Start();
    return s;
}

TTrackScheduler* TTrackCenter::FindWorkflow(int32_t workflowID) {
    for (auto& s : schedulers_)
        if (s->Def().ID == workflowID) return s.get();
    return nullptr;
}

int TTrackCenter::StartWork(int32_t workflowID, int32_t nodeID) {
    TTrackScheduler* s = FindWorkflow(workflowID);
    if (!s) return 1;
    const TTrackNode* node = s->Nodes().FindByID(nodeID);
    if (!node) return 2;
    // Reached only after both checks, so a call that returns 1 or 2 keeps the previous actor.
    actor_ = std::make_unique<TWorkStationBillActor>(*s, *node);
    return 0;
}

std::string TTrackCenter::TrackErrorMsg(int code) {
    switch (code) {
        case 0: return "";
        case 1: return "工作流不存在或没有启动。";
        case 2: return "工作流中没有这个节点。";
        default: return fmt::format("工作流错误（{}）。", code);
    }
}

}  // namespace platform::workflow
