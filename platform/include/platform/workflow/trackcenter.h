// The workflow centre a screen works with at one node: the context offers
// it under IID_TrackContext(); StartWork(workflow, node) makes the work
// actor of that node, through which the screen lists the node's actions
// and moves its bills along them. A screen opened by the workflow gets a
// TTrackParameter (workflow and node) as its opening object.
//
//     auto center = std::make_shared<TTrackCenter>();
//     center->AddWorkflow(def);                                  // started at once
//     context.Interfaces().Register<ITrackContext>(IID_TrackContext(), center);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/guid.h"
#include "platform/core/persist.h"
#include "platform/workflow/track.h"

namespace platform::workflow {

// {10C8D8E9-FA4D-4A04-9C48-F74F0332A19E}
TGUID IID_TrackContext();

class TTrackCenter;

class ITrackContext {
public:
    virtual ~ITrackContext() = default;
    virtual TTrackCenter& TrackCenter() = 0;
};

// The opening object of a screen the workflow opens: workflow and node.
class TTrackParameter : public TQELBase {
public:
    TTrackParameter(int32_t workflowID, int32_t nodeID) : WorkflowID(workflowID), NodeID(nodeID) {}
    int32_t WorkflowID = 0;
    int32_t NodeID = 0;
};

// The work actor of one node of a started workflow.
class TWorkStationBillActor {
public:
    TWorkStationBillActor(TTrackScheduler& scheduler, const TTrackNode& node) : scheduler_(scheduler), node_(node) {}
    TTrackScheduler& Scheduler() const { return scheduler_; }
    const TTrackNode& GetWorkNode() const { return node_; }
    const TTrackActions& EnumActions() const { return node_.Actions; }
    // Moves the bill of row rowID along the node's action; bill is the
    // bill's head row as the screen holds it (the listeners see it).
    // Raises EQELException for an action the node does not offer.
    void Scheduling(int32_t rowID, int32_t actionID, TK8CacheItem& bill);

private:
    TTrackScheduler& scheduler_;
    const TTrackNode& node_;
};

// The condition that selects the bills waiting at the actor's node.
class TTrackQueryAnalyzer {
public:
    explicit TTrackQueryAnalyzer(const TWorkStationBillActor& actor) : actor_(actor) {}
    std::string QueryStr() const;

private:
    const TWorkStationBillActor& actor_;
};

class TTrackCenter : public ITrackContext {
public:
    TTrackCenter();
    ~TTrackCenter() override;
    TTrackCenter& TrackCenter() override { return *this; }

    // Declares and starts a workflow; raises EQELException for a faulty
    // declaration or a workflow identifier already declared.
    TTrackScheduler& AddWorkflow(const TWorkflowDef& def);
    TTrackScheduler* FindWorkflow(int32_t workflowID);

    // 0 when the work actor of the node was made; else an error code that
    // TrackErrorMsg explains (1 no such workflow, 2 no such node).
    int StartWork(int32_t workflowID, int32_t nodeID);
    static std::string TrackErrorMsg(int code);
    // The actor of the last successful StartWork; nullptr before.
    TWorkStationBillActor* GetWorkActor() const { return actor_.get(); }

private:
    std::vector<std::unique_ptr<TTrackScheduler>> schedulers_;
    std::unique_ptr<TWorkStationBillActor> actor_;
};

}  // namespace platform::workflow
