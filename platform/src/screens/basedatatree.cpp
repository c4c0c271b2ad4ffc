// The lazy base-data tree filler.
#include "platform/screens/basedatatree.h"

#include <algorithm>

namespace platform {

namespace {

// The text of a row's column by identifier ("" when the table has none).
std::string TreeRowText(const TK8CacheItem& row, int16_t columnID) {
    const int i = row.IndexOfColumnID(columnID);
    if (i < 0 || row.IsNull(i)) return {};
    return row.GetValue(i).AsString();
}

// The row identifier (column 1).
int64_t TreeRowID(const TK8CacheItem& row) {
    const int i = row.IndexOfColumnID(1);
    // A missing or null identifier becomes 0.
    return i < 0 || row.IsNull(i) ? 0 : row.GetValue(i).AsInt64();
}

}  // namespace

TBaseDataTreeViewProcessUtil::TBaseDataTreeViewProcessUtil(TTreeView& tree, TTreeNode* root,
                                                           TBaseDataProvider& provider, TNodeRule rule)
    : tree_(tree), root_(root), provider_(provider), rule_(std::move(rule)) {
    // Checked before the handlers are replaced, so a throw leaves the tree's events untouched.
    if (root && &root->TreeView() != &tree) throw EQELException("根节点不属于树“" + tree.Name + "”。");
    // The earlier handlers are kept to be called along with the new ones and put back by the
    // destructor. The new ones capture this, so the tree must outlive this object, and several
    // such objects on one tree must be destroyed in reverse order of creation.
    previousExpanding_ = tree_.OnExpanding;
    previousDeletion_ = tree_.OnDeletion;
    tree_.OnExpanding = [this](TTreeView& t, TTreeNode& node, bool& allow) { Expanding(t, node, allow); };
    tree_.OnDeletion = [this](TTreeView& t, TTreeNode& node) { Deleting(t, node); };
    // With a root, rows wait until it is expanded and only its expand mark is set now. Without one
    // there is no node to expand, so the first level is filled at once.
    if (root_)
        root_->HasChildren = provider_.Count() > 0;
    else
        FillNode(nullptr);
}

TBaseDataTreeViewProcessUtil::~TBaseDataTreeViewProcessUtil() {
    tree_.OnExpanding = previousExpanding_;
    tree_.OnDeletion = previousDeletion_;
}

std::optional<int64_t> TBaseDataTreeViewProcessUtil::RowIDOf(const TTreeNode& node) {
    // The pointer form of any_cast gives null instead of throwing, which is how nodes carrying
    // other data are told apart.
    if (const auto* id = std::any_cast<int64_t>(&node.Data)) return *id;
    return std::nullopt;
}

bool TBaseDataTreeViewProcessUtil::IsFilled(const TTreeNode* node) const {
    auto it = filled_.find(node);
    // A fill counts only for the data version it was made from; once the provider's version
    // changes, the next expansion fills the node again.
    return it != filled_.end() && it->second == provider_.DataVersion();
}

std::vector<TK8CacheItem*> TBaseDataTreeViewProcessUtil::RowsUnder(const TTreeNode* node) const {
    if (node && node != root_) {
        const auto id = RowIDOf(*node);
        TK8CacheItem* row = id ? provider_.FindByRwID(*id) : nullptr;
        return row ? provider_.GetChildren(*row) : std::vector<TK8CacheItem*>{};
    }
    // The first level: rows with no row above them.
    std::vector<TK8CacheItem*> out;
    for (int r = 0; r < provider_.Count(); ++r) {
        TK8CacheItem& row = provider_.Items(r);
        const std::string code = TreeRowText(row, 6);
        bool top = true;
        for (int o = 0; o < provider_.Count() && top; ++o) {
            const std::string other = TreeRowText(provider_.Items(o), 6);
            // A row is not top if another row's code is a shorter, non-empty prefix of its own. Of
            // 01, 0102 and 02, the row 0102 drops out because of 01; were 01 absent, 0102 would be
            // top. Equal codes do not hide each other. Each row is compared with the others, so
            // the cost grows with the square of the count.
            if (o != r && !other.empty() && other.size() < code.size() && code.compare(0, other.size(), other) == 0)
                top = false;
        }
        if (top) out.push_back(&row);
    }
    return out;
}

int TBaseDataTreeViewProcessUtil::FillNode(TTreeNode* node) {
    TUpdateScope update(tree_);
    if (node) {
        node->DeleteChildren();
    } else {
        while (tree_.RootCount() > 0) tree_.Delete(*tree_.Root(tree_.RootCount() - 1));
    }
    int added = 0;
    for (TK8CacheItem* row : RowsUnder(node)) {
        // The identifier must go in as an int64_t, since RowIDOf recognises nodes by that type.
        TTreeNode& child = tree_.AddChild(node, {}, std::any(TreeRowID(*row)));
        if (rule_)
            rule_(child, *row);
        else
            child.Text = TreeRowText(*row, 6) + "   " + TreeRowText(*row, 8);
        // Only the mark is set here; the level below is filled when this child is expanded.
        child.HasChildren = !provider_.GetChildren(*row).empty();
        ++added;
    }
    if (node) node->HasChildren = added > 0;
    filled_[node] = provider_.DataVersion();
    return added;
}

void TBaseDataTreeViewProcessUtil::Expanding(TTreeView& tree, TTreeNode& node, bool& allow) {
    // The earlier handler goes first and can refuse the expansion, in which case nothing is
    // filled.
    if (previousExpanding_) previousExpanding_(tree, node, allow);
    if (!allow) return;
    // Nodes outside the root's subtree, or without a row identifier, are left to other handlers.
    const bool ours = &node == root_ || (RowIDOf(node) && (!root_ || node.HasAsParent(root_)));
    if (ours && !IsFilled(&node)) FillNode(&node);
}

void TBaseDataTreeViewProcessUtil::Deleting(TTreeView& tree, TTreeNode& node) {
    // filled_ is keyed by address, so a stale entry could make a later node at the same address
    // look filled.
    filled_.erase(&node);
    if (previousDeletion_) previousDeletion_(tree, node);
}

}  // namespace platform
