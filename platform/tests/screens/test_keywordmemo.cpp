// The keyword memo: the groups found by word and printed under the text.
#include <gtest/gtest.h>

#include "platform/screens/keywordmemo.h"

namespace test_keywordmemo {

using namespace platform;

TEST(KeywordMemo, GroupsAreFoundByWordAndPrintedWithTheText) {
    TPanel panel(nullptr, "p");
    TKeywordMemo memo(&panel, "meExpr");
    memo.KeywordGroups.push_back({"功能函数", 0xFF0000, {"LEN", "取当前年"}});
    memo.KeywordGroups.push_back({"操作符", 0x008000, {"如果", "CASE"}});
    memo.SetText("如果 当 len(x) > 1");
    ASSERT_NE(memo.GroupOf("len"), nullptr);
    EXPECT_EQ(memo.GroupOf("len")->Caption, "功能函数");
    EXPECT_EQ(memo.GroupOf("Case")->Caption, "操作符");
    EXPECT_EQ(memo.GroupOf("当"), nullptr);
    const std::string dump = panel.Dump();
    EXPECT_NE(dump.find("Memo meExpr = \"如果 当 len(x) > 1\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("| 关键字 功能函数 ($FF0000): LEN 取当前年"), std::string::npos) << dump;
    EXPECT_NE(dump.find("| 关键字 操作符 ($008000): 如果 CASE"), std::string::npos) << dump;
}

TEST(KeywordMemo, InsertionFollowsTheSelectionOrGoesInAtTheCaret) {
    TKeywordMemo memo(nullptr, "m");
    memo.InsertText(" a");
    memo.InsertText(" b");
    EXPECT_EQ(memo.Text(), " a b");
    memo.SelStart = 1;
    memo.SelLength = 1;  // "a" selected: it stays, the text follows it
    memo.InsertText("+");
    EXPECT_EQ(memo.Text(), " a+ b");
    memo.InsertText("1");  // at the caret, after the insertion
    EXPECT_EQ(memo.Text(), " a+1 b");
    memo.SelStart = 0;
    memo.InsertText("x");
    EXPECT_EQ(memo.Text(), "x a+1 b");
}

}  // namespace test_keywordmemo
