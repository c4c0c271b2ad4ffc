// Messages the asset client's data module answers for other modules: the
// approval nodes with their remote servers, the exchange-centre cycle task,
// the automatic approval-parameter package and the list of asset bills.
//
//     assets_jobs::TK8AuditRemoInfoFilter msg;        // kind 1: load these nodes
//     msg.AddNode(178);
//     platform::DoFilterObject(msg, 1);
//     if (msg.Nodes(0).Enabled && msg.Nodes(0).HasRemoteInfo()) ...
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/collection.h"
#include "platform/data/optstore.h"
#include "platform/datapack/remoteinfo.h"

namespace assets_jobs {

// One approval node: the business node (1555 report filing, otherwise the
// bill's model number), whether approval is in use there, its remote
// servers and the option item they are kept in.
class TNodeItem : public platform::TQELCollectionItem {
public:
    K8_CLASS(TNodeItem, 0);
    int32_t Node = 0;
    bool Enabled = false;
    platform::TK8DataPackageRemoteInfos Servers;
    std::optional<platform::TQELAppOptInfoItem> Option;
    bool HasRemoteInfo() const { return Servers.Count() > 0; }
};

// Approval remote information. Kind 1: load the given nodes; kind 2: add
// and load every node the unit has enabled; any other kind: store the
// nodes that carry remote information.
class TK8AuditRemoInfoFilter : public platform::TQELCollectionOf<TNodeItem> {
public:
    K8_CLASS(TK8AuditRemoInfoFilter, 0);
    uint8_t Kind = 1;
    TNodeItem& AddNode(int32_t node) {
        TNodeItem& item = Add();
        item.Node = node;
        return item;
    }
    TNodeItem& Nodes(int index) const { return Items(index); }
};

// Sent when the exchange-server settings are confirmed (kind 1).
class TK8CycleTaskFilter : public platform::TQELBase {
public:
    K8_CLASS(TK8CycleTaskFilter, 0);
    int32_t Kind = 0;
};

// Asks for the automatic approval-parameter package to be fetched.
class TK8AuditParamFilter : public platform::TQELBase {
public:
    K8_CLASS(TK8AuditParamFilter, 0);
};

// One bill type of the asset module.
class TK8AssetModelBillNode : public platform::TQELCollectionItem {
public:
    K8_CLASS(TK8AssetModelBillNode, 0);
    int32_t BillType = 0;
    std::string BillName;
};

// The bill types of the asset module, answered as its items.
class TK8AssetModelsAndBillsFilter : public platform::TQELCollectionOf<TK8AssetModelBillNode> {
public:
    K8_CLASS(TK8AssetModelsAndBillsFilter, 0);
};

}  // namespace assets_jobs
