/*
 * Shows the goods cache as a tree and adds the goods found below the selected node to the caller's
 * atom. CreateNotify stores the atom, and UpdateFAUI sets the controls from it and builds the root
 * with its first level; deeper levels are added by OnExpanding through AddLevel. Selecting walks
 * the cache, not the tree nodes, and then writes the goods and the options back. Nodes hold plain
 * pointers to cache rows, so those rows must stay in place while the tree is shown.
 */
#include "K8JXC_Frame_KCMultiWP.h"

#include "platform/billdesign/billdata.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace stock_client {

K8_REGISTER_FRAMES(TK8KCMultiWPFrame);

namespace {
// Images of the goods tree: open and closed folder, goods.
constexpr int kImgOpen = 7, kImgClosed = 8, kImgGoods = 9;
// A node's data: its goods row; the root "全部" holds none.
platform::TK8CacheItem* NodeRow(const platform::TTreeNode& node) {
    // any_cast matches the exact pointer type, so nodes must be given a TK8CacheItem*, as AddLevel
    // and UpdateFAUI do; any other data reads like the root.
    auto* row = std::any_cast<platform::TK8CacheItem*>(&node.Data);
    return row ? *row : nullptr;
}
// A missing column and a null value both give an empty text, so callers need one test for either.
std::string GoodsText(platform::TK8CacheItem& row, int16_t column) {
    auto f = row.FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() ? f.AsString() : std::string();
}
bool GoodsFlag(platform::TK8CacheItem& row, int16_t column) {
    auto f = row.FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() && f.AsBoolean();
}
}  // namespace

TK8KCMultiWPFrame::TK8KCMultiWPFrame() {
    SetWidth(350);
    SetHeight(340);
    trvwWP.ReadOnly = true;
    ckbxSameStore.SetChecked(true);
    rdbtnForAdd.SetChecked(true);
    actnSelect.SetEnabled(false);
    btnSelect.SetAction(&actnSelect);
    btnCancel.ModalResult = 2;
    actnSelect.OnUpdate = [this](platform::TComponent&) { actnSelectUpdate(); };
    actnSelect.OnExecute = [this](platform::TComponent&) { actnSelectExecute(); };
    trvwWP.OnExpanding = [this](platform::TTreeView&, platform::TTreeNode& node, bool& allow) {
        // A level is loaded once; nodes already present are kept. If AddLevel finds nothing to
        // show, for example when the children are goods that aren't selectable, the expansion is
        // refused.
        if (node.Count() > 0) return;
        AddLevel(node);
        allow = node.Count() > 0;
    };
    trvwWP.OnExpanded = [](platform::TTreeView&, platform::TTreeNode& node) { node.ImageIndex = kImgOpen; };
    trvwWP.OnCollapsed = [](platform::TTreeView&, platform::TTreeNode& node) { node.ImageIndex = kImgClosed; };
    trvwWP.OnDblClick = [this](platform::TComponent&) {
        // The enabled state is worked out again for the node now selected. Goods without children
        // leave the action disabled, so a double click on them does nothing.
        actnSelectUpdate();
        if (actnSelect.Enabled()) actnSelectExecute();
    };
    // The tree's selection decides whether a node may be chosen.
    trvwWP.OnChange = [this](platform::TTreeView&, platform::TTreeNode*) { actnSelectUpdate(); };
}

void TK8KCMultiWPFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("按类别选择物品");
}

void TK8KCMultiWPFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* atom = dynamic_cast<TK8MultiWPSelectFA*>(object)) {
        // The atom is not owned and must outlive the dialog's use of it, since the selection is
        // written into it.
        atom_ = atom;
        UpdateFAUI();
    }
    actnSelectUpdate();
}

std::string TK8KCMultiWPFrame::RowLabel(platform::TK8CacheItem& row) {
    const std::string name = GoodsText(row, platform::bcName);
    // Code "01", name "Pen", model "B5" and mnemonic "P" give "01 Pen(B5) P"; with the name "Pen
    // B5" the bracket is dropped.
    std::string label = GoodsText(row, platform::bcCode) + " " + name;
    const std::string model = GoodsText(row, platform::wpMode);
    if (!model.empty() && name.find(model) == std::string::npos) label += "(" + model + ")";
    const std::string mnemonic = GoodsText(row, 10);  // ShrtNm
    if (!mnemonic.empty()) label += " " + mnemonic;
    return label;
}

std::vector<platform::TK8CacheItem*> TK8KCMultiWPFrame::ChildRows(platform::TTreeNode& node) const {
    auto& goods = GetK8Context().GetBaseDataProvider(platform::tbl_Goods);
    if (auto* row = NodeRow(node)) return goods.GetChildren(*row);
    // The root: the rows of the first level.
    std::vector<platform::TK8CacheItem*> top;
    // The scan keeps cache order and takes rows of level 1 or lower as the top.
    for (int i = 0; i < goods.Count(); ++i)
        if (goods.LevelOf(goods.Items(i)) <= 1) top.push_back(&goods.Items(i));
    return top;
}

void TK8KCMultiWPFrame::AddLevel(platform::TTreeNode& node) {
    for (auto* row : ChildRows(node)) {
        const bool hasChildren = !GetK8Context().GetBaseDataProvider(platform::tbl_Goods).GetChildren(*row).empty();
        // Goods that can't be selected are hidden, but a row with children is shown whatever its
        // own flag says, as selectable goods may lie below it.
        if (!hasChildren && !GoodsFlag(*row, platform::wpSelectable)) continue;
        auto& child = trvwWP.AddChild(&node, RowLabel(*row), row);
        child.ImageIndex = hasChildren ? kImgClosed : kImgGoods;
        // Marks the node as expandable before it has child nodes; OnExpanding creates them when
        // needed.
        child.HasChildren = hasChildren;
    }
}

void TK8KCMultiWPFrame::UpdateFAUI() {
    if (!atom_) return;
    if (!atom_->Caption.empty()) SetCaption(atom_->Caption);
    rdbtnForAdd.SetChecked(atom_->ForAdd);
    rdbtnCover.SetChecked(!atom_->ForAdd);
    ckbxSameStore.SetVisible(!atom_->HintText.empty());
    if (!atom_->HintText.empty()) {
        ckbxSameStore.SetCaption(atom_->HintText);
        ckbxSameStore.SetChecked(atom_->SameStore);
    }
    trvwWP.BeginUpdate();
    trvwWP.Clear();
    auto& root = trvwWP.AddChild(nullptr, "全部", static_cast<platform::TK8CacheItem*>(nullptr));
    // The root's first level is filled at once, so its HasChildren can come from the real node
    // count, and a later expansion finds the nodes present.
    root.ImageIndex = kImgClosed;
    AddLevel(root);
    root.HasChildren = root.Count() > 0;
    trvwWP.EndUpdate();
}

void TK8KCMultiWPFrame::actnSelectUpdate() {
    auto* node = trvwWP.Selected();
    // A node counts as selectable when it has rows below it in the cache, whether or not the tree
    // has loaded them.
    actnSelect.SetEnabled(atom_ && node && !ChildRows(*node).empty());
}

void TK8KCMultiWPFrame::actnSelectExecute() {
    auto* node = trvwWP.Selected();
    if (!atom_ || !node) return;
    // 0 turns the store filter off. The box is read even while hidden, when it keeps its last
    // state, checked from the constructor on.
    const int32_t store = ckbxSameStore.Checked() ? atom_->StoreID : 0;
    auto& goods = GetK8Context().GetBaseDataProvider(platform::tbl_Goods);
    std::vector<platform::TK8CacheItem*> chosen;
    // Depth first in cache order, the branches the tree never showed included.
    std::vector<platform::TK8CacheItem*> stack;
    const auto top = ChildRows(*node);
    // Pushed in reverse so that the first row is popped first. With A and B on top and A1, A2
    // below A, the goods come out as A1, A2, B.
    stack.assign(top.rbegin(), top.rend());
    while (!stack.empty()) {
        auto* row = stack.back();
        stack.pop_back();
        const auto below = goods.GetChildren(*row);
        // A row with children is replaced by them and never collected itself, even if it is
        // flagged as selectable.
        if (!below.empty()) {
            stack.insert(stack.end(), below.rbegin(), below.rend());
            continue;
        }
        if (!GoodsFlag(*row, platform::wpSelectable)) continue;
        auto st = row->FindFieldByColumnID(platform::wpStore);
        // With the filter on, goods that have no store are left out as well.
        if (store != 0 && (!st.Item() || st.IsNull() || st.AsInteger() != store)) continue;
        chosen.push_back(row);
    }
    if (chosen.empty()) {
        platform::K8MsgHint("没有有效的物品可供选择");
        // The dialog stays open and the atom unchanged, so the user can pick another node or clear
        // the store box.
        return;
    }
    // Appends to what WPs already holds. The choice between adding and replacing is passed on in
    // ForAdd; nothing is removed here.
    atom_->WPs.insert(atom_->WPs.end(), chosen.begin(), chosen.end());
    atom_->SameStore = ckbxSameStore.Checked();
    atom_->ForAdd = rdbtnForAdd.Checked();
    SetModalResult(1);
}

}  // namespace stock_client
