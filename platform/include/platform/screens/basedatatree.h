// The lazy base-data tree filler TBaseDataTreeViewProcessUtil.
//
// Bound to a tree view, a node of it (the root; nullptr: the tree's top
// level) and the base-data provider of a table, it fills a node's children
// when the node is expanded, from the provider's rows directly below the
// node's row (below the whole table for the root); nothing is read before a
// node is opened. Each node added carries the row identifier (int64_t) as
// its data, shows the expand mark when rows lie below its row, and takes
// its text and images from the caller's rule. A node expanded again after
// the provider counted a new data version (ResetDataVersion) is filled
// anew.
//
//     filler_ = std::make_unique<platform::TBaseDataTreeViewProcessUtil>(K8TVWP, &root, provider,
//         [](platform::TTreeNode& node, const platform::TK8CacheItem& row) {
//             node.Text = row.GetValue(6).AsString() + "   " + row.GetValue(8).AsString();
//             node.ImageIndex = node.SelectedIndex = 9;
//         });
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/data/uicontext.h"
#include "platform/screens/controls.h"

namespace platform {

class TBaseDataTreeViewProcessUtil {
public:
    using TNodeRule = std::function<void(TTreeNode& node, const TK8CacheItem& row)>;

    // Binds the filler; the root (or, without root, the top level) is
    // filled at once only without root: a root node gets the expand mark
    // when the table has rows and is filled when it is opened. Without a
    // rule a node shows the row's code and name.
    TBaseDataTreeViewProcessUtil(TTreeView& tree, TTreeNode* root, TBaseDataProvider& provider, TNodeRule rule = {});
    // Gives the tree its expanding and deletion events back.
    ~TBaseDataTreeViewProcessUtil();
    TBaseDataTreeViewProcessUtil(const TBaseDataTreeViewProcessUtil&) = delete;
    TBaseDataTreeViewProcessUtil& operator=(const TBaseDataTreeViewProcessUtil&) = delete;

    // Fills the node's children now (the root: nullptr for the top level),
    // as its expansion does; answers how many nodes were added.
    int FillNode(TTreeNode* node);
    // Whether the node's children have been read (for the data version current then).
    bool IsFilled(const TTreeNode* node) const;
    // The row identifier a node carries; nothing for the root or a node of another kind.
    static std::optional<int64_t> RowIDOf(const TTreeNode& node);

private:
    void Expanding(TTreeView& tree, TTreeNode& node, bool& allow);
    void Deleting(TTreeView& tree, TTreeNode& node);
    std::vector<TK8CacheItem*> RowsUnder(const TTreeNode* node) const;

    TTreeView& tree_;
    TTreeNode* root_;
    TBaseDataProvider& provider_;
    TNodeRule rule_;
    std::function<void(TTreeView&, TTreeNode&, bool&)> previousExpanding_;
    std::function<void(TTreeView&, TTreeNode&)> previousDeletion_;
    std::map<const TTreeNode*, int64_t> filled_;  // node (nullptr: the top level) -> data version read
};

}  // namespace platform
