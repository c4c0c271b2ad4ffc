// The lazy base-data tree filler over a three-level goods tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/data/platformtables.h"
#include "platform/screens/basedatatree.h"
#include "platform/testing/fixture.h"

namespace test_basedatatree {

using namespace platform;

namespace {

// Drives the lazy filler the way a person opening nodes would, over five goods rows in three
// levels. A filler is built on the tree, an optional root node and the provider; after that each
// UserExpand brings in the rows one level below the opened node. Lines() turns the tree into text
// so a whole state can be compared at once. SetUp resets the provider's data version after
// inserting the rows, because the provider does not notice direct database writes by itself.
struct BaseDataTree : ::testing::Test {
    platform::testing::TTestSession session;
    TTreeView tree{nullptr, "K8TVWP"};
    TBaseDataProvider* provider = nullptr;

    void SetUp() override {
        auto& db = *session.Database();
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
        session.Login(EncodeDate(2026, 3, 31));
        // Level is negative on the rows without children (3, 4 and 5) and positive on 1 and 2,
        // which have some; the expand marks expected below agree with that.
        const char* rows[] = {
            "(1, '01', '办公用品', 1)",   "(2, '0101', '纸张', 2)", "(3, '010101', '打印纸', -3)",
            "(4, '010102', '复印纸', -3)", "(5, '02', '清洁用品', -1)",
        };
        for (const char* r : rows) db.Execute(std::string("insert into JC_WP (RwID, StdCode, StdName, Level) values ") + r);
        provider = &session.Context().GetBaseDataProvider(tbl_Goods);
        provider->ResetDataVersion();
    }

    // The tree as "text[+]" lines, indented by level; + marks an expand mark.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        // The mark comes from HasChildren, not from loaded children, so an unopened node shows it
        // too.
        for (TTreeNode* n : tree.AllNodes())
            out.push_back(std::string(size_t(n->Level()) * 2, ' ') + n->Text + (n->HasChildren ? "+" : ""));
        return out;
    }
};

TEST_F(BaseDataTree, FillsOneLevelPerExpansion) {
    TTreeNode& root = tree.AddChild(nullptr, "物品");
    TBaseDataTreeViewProcessUtil filler(tree, &root, *provider, [](TTreeNode& node, const TK8CacheItem& row) {
        node.Text = row.GetValue(row.IndexOfColumnID(6)).AsString();
        node.ImageIndex = node.SelectedIndex = 9;
    });
    EXPECT_EQ(Lines(), (std::vector<std::string>{"物品+"}));  // nothing read before opening

    struct Step {
        const char* expand;
        std::vector<std::string> lines;
    };
    // The steps build on one another: each path names nodes that the step before has loaded, so
    // their order matters.
    const Step steps[] = {
        {"物品", {"物品+", "  01+", "  02"}},
        {"物品/01", {"物品+", "  01+", "    0101+", "  02"}},
        {"物品/01/0101", {"物品+", "  01+", "    0101+", "      010101", "      010102", "  02"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.expand);
        tree.UserExpand(s.expand);
        EXPECT_EQ(Lines(), s.lines);
    }
    TTreeNode* paper = tree.FindNode("物品/01/0101/010101");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(TBaseDataTreeViewProcessUtil::RowIDOf(*paper), 3);
    EXPECT_EQ(paper->ImageIndex, 9);
    // The root was added by the test and not filled from a row, so it carries no row id.
    EXPECT_FALSE(TBaseDataTreeViewProcessUtil::RowIDOf(root).has_value());
}

TEST_F(BaseDataTree, WithoutRootTheFirstLevelIsFilledAtOnceInCodeAndName) {
    // With no root node there is nothing to open first, so the constructor itself loads the top
    // level. Without a callback the text is code, three blanks and name.
    TBaseDataTreeViewProcessUtil filler(tree, nullptr, *provider);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"01   办公用品+", "02   清洁用品"}));
    tree.UserExpand("01   办公用品");
    EXPECT_EQ(tree.Root(0)->Count(), 1);
}

TEST_F(BaseDataTree, NewRowsAppearOnTheNextExpansionAfterANewDataVersion) {
    TTreeNode& root = tree.AddChild(nullptr, "物品");
    TBaseDataTreeViewProcessUtil filler(tree, &root, *provider);
    tree.UserExpand("物品");
    ASSERT_EQ(root.Count(), 2);
    session.Database()->Execute("insert into JC_WP (RwID, StdCode, StdName, Level) values (6, '03', '劳保用品', -1)");
    root.Collapse();
    tree.UserExpand("物品");
    EXPECT_EQ(root.Count(), 2);  // the provider has not read again
    provider->ResetDataVersion();
    root.Collapse();
    // The new data version makes the filled state stale although two children still hang there.
    // The next expansion replaces them, giving 3 nodes and not 5.
    EXPECT_FALSE(filler.IsFilled(&root));
    tree.UserExpand("物品");
    EXPECT_EQ(root.Count(), 3);
    EXPECT_EQ(root.GetLastChild()->Text, "03   劳保用品");
}

TEST_F(BaseDataTree, TheTreesOwnHandlersStillRunAndCanRefuse) {
    TTreeNode& root = tree.AddChild(nullptr, "物品");
    int asked = 0;
    tree.OnExpanding = [&](TTreeView&, TTreeNode&, bool& allow) {
        ++asked;
        // The first request is refused and later ones allowed, so the filler must respect the
        // handler's answer before it reads.
        allow = asked > 1;
    };
    {
        TBaseDataTreeViewProcessUtil filler(tree, &root, *provider);
        tree.UserExpand("物品");
        EXPECT_EQ(root.Count(), 0);  // refused: nothing read
        tree.UserExpand("物品");
        EXPECT_EQ(root.Count(), 2);
    }
    root.Collapse();
    tree.UserExpand("物品");  // the filler is gone: the tree's handler alone
    EXPECT_EQ(asked, 3);
}

}  // namespace

}  // namespace test_basedatatree
