/*
 * Nests the flat items of a list job into levels, then either picks one unit's plans from them or
 * fills a tree view. Nesting runs from the top down, summary plans first, then units, then plans,
 * so that a parent is in place before anything is hung under it. Items whose parent is not found
 * are left out.
 */
#include "K8_Util_YKJHSummaryList.h"

#include "platform/core/text.h"

namespace treasury_client {

using treasury_jobs::TTreeNodeData;

std::vector<TYKJHListNode> YKJHSummaryLevels(const treasury_jobs::TYKJHTreeJob& list) {
    std::vector<TYKJHListNode> top;
    // The pointer leads into top, so it must be used before the next push_back there can move the
    // elements. With duplicate keys the first one is answered.
    auto summaryOf = [&](const std::string& key) -> TYKJHListNode* {
        for (auto& t : top)
            if (t.Data.DWBH.empty() && t.Data.JHZYBH == key) return &t;
        return nullptr;
    };
    // Units and plans wait here because their parent may come later in the list.
    std::vector<const TTreeNodeData*> units, plans;
    for (int i = 0; i < list.Count(); ++i) {
        const TTreeNodeData& d = list.GetItem(i).Data;
        if (!d.JHZYBH.empty() && d.DWBH.empty())
            top.push_back(TYKJHListNode{d, {}});
        else if (d.JHZYBH.empty() && !d.DWBH.empty())
            units.push_back(&d);
        else if (!d.JHZYBH.empty())
            plans.push_back(&d);
    }
    // A unit naming an unknown summary plan is dropped, and its plans go with it, since unitOf
    // then finds no place for them.
    for (const auto* u : units) {
        if (u->HZJHBH.empty()) {
            top.push_back(TYKJHListNode{*u, {}});
        } else if (auto* s = summaryOf(u->HZJHBH)) {
            s->Subs.push_back(TYKJHListNode{*u, {}});
        }
    }
    // HZJHBH decides where to search, so the same unit code under two summary plans, or also as a
    // unit of its own, keeps its plans apart.
    auto unitOf = [&](const TTreeNodeData& p) -> TYKJHListNode* {
        if (p.HZJHBH.empty()) {
            for (auto& t : top)
                if (t.Data.JHZYBH.empty() && t.Data.DWBH == p.DWBH) return &t;
            return nullptr;
        }
        auto* s = summaryOf(p.HZJHBH);
        if (!s) return nullptr;
        for (auto& u : s->Subs)
            if (u.Data.DWBH == p.DWBH) return &u;
        return nullptr;
    };
    for (const auto* p : plans)
        if (auto* u = unitOf(*p)) u->Subs.push_back(TYKJHListNode{*p, {}});
    return top;
}

std::vector<TTreeNodeData> YKJHUnitPlans(const std::vector<TYKJHListNode>& levels, const std::string& summaryKey,
                                         const std::string& unitKey) {
    std::vector<TTreeNodeData> out;
    auto take = [&](const TYKJHListNode& unit) {
        for (const auto& p : unit.Subs)
            if (!p.Data.JHZYBH.empty()) out.push_back(p.Data);
    };
    for (const auto& t : levels) {
        if (summaryKey.empty()) {
            if (t.Data.JHZYBH.empty() && t.Data.DWBH == unitKey) take(t);
        } else if (t.Data.DWBH.empty() && t.Data.JHZYBH == summaryKey) {
            for (const auto& u : t.Subs)
                if (u.Data.DWBH == unitKey) take(u);
        }
    }
    return out;
}

// The pointer form of any_cast answers null instead of throwing, so a node that carries nothing or
// another type than std::string reads as "".
std::string YKJHNodeKey(const platform::TTreeNode* node) {
    if (!node) return {};
    const auto* key = std::any_cast<std::string>(&node->Data);
    return key ? *key : std::string();
}

std::string YKJHNumberList(const std::vector<std::string>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        text += " " + platform::QuotedStr(numbers[i]);
        text += i + 1 < numbers.size() ? ", " : " ";
    }
    return text;
}

}  // namespace treasury_client

namespace treasury_client {

platform::TTreeNode& YKJHBuildSummaryTree(platform::TTreeView& tree, const treasury_jobs::TYKJHTreeJob& list,
                                          bool codeInText, bool unitsByCode) {
    tree.Clear();
    auto& root = tree.AddChild(nullptr, list.Data.TreeText4);
    for (const auto& summary : YKJHSummaryLevels(list)) {
        // Units of their own and summary plans without units get no node; the root is there even
        // when nothing follows.
        if (summary.Subs.empty() || summary.Data.JHZYBH.empty() || !summary.Data.DWBH.empty()) continue;
        const std::string text =
            codeInText ? summary.Data.StdCode + " " + summary.Data.StdName : summary.Data.StdName;
        auto& node = tree.AddChild(&root, text, summary.Data.JHZYBH);
        std::vector<std::pair<std::string, platform::TTreeNode*>> byCode;
        for (const auto& unit : summary.Subs) {
            if (unit.Subs.empty() || unit.Data.HZJHBH != summary.Data.JHZYBH) continue;
            platform::TTreeNode* parent = &node;
            // Unit "001001002" looks for "001001". byCode holds only units already added under
            // this summary plan, so a parent unit has to come earlier in the list; otherwise the
            // unit stays directly under the summary plan.
            if (unitsByCode && unit.Data.StdCode.size() > 3) {
                const std::string shorter = unit.Data.StdCode.substr(0, unit.Data.StdCode.size() - 3);
                for (const auto& [code, n] : byCode)
                    if (code == shorter) parent = n;
            }
            auto& child = tree.AddChild(parent, unit.Data.StdName, unit.Data.DWBH);
            byCode.emplace_back(unit.Data.StdCode, &child);
        }
    }
    // Images are set last because Count() is final only once the tree is complete. The root and
    // the summary plans always get 92/93, a unit only when other units hang under it.
    for (auto* n : tree.AllNodes()) {
        const bool inner = n->Level() <= 1;
        n->ImageIndex = inner || n->Count() > 0 ? 92 : 94;
        n->SelectedIndex = inner || n->Count() > 0 ? 93 : 94;
    }
    return root;
}

}  // namespace treasury_client
