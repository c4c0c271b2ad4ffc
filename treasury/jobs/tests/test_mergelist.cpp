// The organisation merge list: parsing and building relations, check-mode
// messages, undo of failed edits, repair mode, descriptions, change events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Util_OrgConvSettings.h"
#include "platform/core/errors.h"

namespace treasury_jobs::test_mergelist {
namespace {

using TextList = std::vector<std::string>;

// Every test gets a fresh list that knows five organisations and counts its change events. Ids
// such as 99 and 42 are left out so that tests can use them as unknown ones.
class OrgConv : public ::testing::Test {
protected:
    TOrgConvList list;
    // SetText fires the event too, so tests that count only later edits set this back to 0 after
    // loading their text.
    int changes = 0;

    void SetUp() override {
        // Ids and names belong together by position: 15 is 一分局 and 18 is 四分局. Both lists must keep
        // the same length and order.
        list.OrgIDs = {12, 15, 16, 17, 18};
        list.OrgNames = {"财政局", "一分局", "二分局", "三分局", "四分局"};
        list.OnChange = [this](TOrgConvList& sender) {
            EXPECT_EQ(&sender, &list);
            ++changes;
        };
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i) out.push_back(list.Strings(i));
        return out;
    }
};

TEST(OrgConvParse, SplitsAtCommaDashAndAngleAndDropsEmptyPieces) {
    struct C {
        const char* line;
        bool wellFormed;
        TextList parts;
    };
    // Leading blanks of a piece are dropped but trailing ones stay, hence "12 " with its blank. A
    // line is well formed from two pieces on; the pieces found are handed out even when it is not.
    const C cases[] = {
        {"12 <- 15,16", true, {"12 ", "15", "16"}},
        {"12<-15", true, {"12", "15"}},
        {"\t 12 <-  15 , 16", true, {"12 ", "15 ", "16"}},
        {"12", false, {"12"}},
        {"12 <-", false, {"12 "}},
        {"", false, {}},
        {",,-<", false, {}},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.line);
        // The old entry must be gone afterwards, even for a line that yields no pieces.
        TextList parts{"stale"};
        EXPECT_EQ(TOrgConvList::ParseConv(c.line, parts), c.wellFormed);
        EXPECT_EQ(parts, c.parts);
    }
}

TEST(OrgConvBuild, JoinsTrimmedSourcesBehindTheTarget) {
    struct C {
        TextList parts;
        const char* line;
    };
    // A missing target or a single blank source gives no relation. Blank sources are not dropped
    // one by one, though: two of them leave the comma that joins them, so the result is not empty.
    const C cases[] = {
        {{"12", " 15 ", "16"}, "12 <- 15,16"},
        {{" 12 ", "15"}, "12 <- 15"},
        {{"12"}, ""},
        {{}, ""},
        {{"", "15"}, ""},
        {{"12", " "}, ""},
        {{"12", "", ""}, "12 <- ,"},
    };
    for (const C& c : cases) EXPECT_EQ(TOrgConvList::BuildConv(c.parts), c.line);
}

// Trimming matters because ParseConv can hand over "12 " with its blank. After it the text must
// start with a digit, so a plus sign is refused like a letter.
TEST(OrgConvStrToInt, ReadsLeadingDigitsOfTheTrimmedText) {
    EXPECT_EQ(StrToInt(" 12 "), 12);
    EXPECT_EQ(StrToInt("7abc"), 7);
    EXPECT_THROW(StrToInt("abc"), platform::EConvertError);
    EXPECT_THROW(StrToInt(""), platform::EConvertError);
    EXPECT_THROW(StrToInt("+5"), platform::EConvertError);
}

TEST_F(OrgConv, ValidRelationIsKeptAndAConflictingOneIsUndone) {
    EXPECT_TRUE(list.AddItem({"12", "15", "16"}));
    EXPECT_EQ(Lines(), TextList{"12 <- 15,16"});
    EXPECT_EQ(changes, 1);

    // 15 is already a source of 12. The refused relation is taken out again and no event fires, so
    // listeners never hear of it.
    EXPECT_FALSE(list.AddItem({"17", "15"}));
    EXPECT_EQ(list.LastError(), "单位[一分局]已经存在于别的关系中！");
    EXPECT_EQ(Lines(), TextList{"12 <- 15,16"});
    EXPECT_EQ(changes, 1);

    EXPECT_TRUE(list.AddItem({"17", "18"}));
    EXPECT_EQ(Lines(), (TextList{"12 <- 15,16", "17 <- 18"}));
}

TEST_F(OrgConv, CheckModeNamesTheFirstFault) {
    struct C {
        const char* text;
        const char* message;
    };
    // Relations are counted from 0 in the messages. An organisation may occur only once in the
    // whole list, as target or source: 12 fails as a source because it is a target one line
    // earlier, and 15 fails when repeated within one relation.
    const C cases[] = {
        {"12", "第0条数据解析错误！"},
        {"12 <- 15\r\n16", "第1条数据解析错误！"},
        {"12 <- 99", "单位[OrgID = 99]不存在！"},
        {"12 <- 15\r\n16 <- 12", "单位[财政局]已经存在于别的关系中！"},
        {"12 <- 15,15", "单位[一分局]已经存在于别的关系中！"},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.text);
        // Loading does not check anything; faults show only in Validate.
        list.SetText(c.text);
        EXPECT_FALSE(list.Validate(false));
        EXPECT_EQ(list.LastError(), c.message);
    }
    list.SetText("12 <- 15,16\n17 <- 18");
    EXPECT_TRUE(list.Validate(false));
}

TEST_F(OrgConv, RepairModeRemovesEveryFaultyRelationAndKeepsTheOthersInOrder) {
    // Only the first and last lines survive. 17 <- 15 falls because 15 is taken, yet 17 <- 18
    // stays, since the removed line no longer claims 17. The piece "abc" removes its line here
    // instead of raising.
    list.SetText(
        "12 <- 15\r\n"
        "bad\r\n"
        "16 <- 99\r\n"
        "17 <- 15\r\n"
        "16 <- abc\r\n"
        "17 <- 18\r\n");
    EXPECT_TRUE(list.Validate(true));
    EXPECT_EQ(Lines(), (TextList{"12 <- 15", "17 <- 18"}));
    EXPECT_TRUE(list.Validate(false));
}

TEST_F(OrgConv, RepairDoesNotLetARemovedRelationCostALaterOne) {
    // If 12 stayed marked as used after the first line failed on 99, the second line would be
    // removed too.
    list.SetText("12 <- 99\r\n12 <- 15\r\n");
    EXPECT_TRUE(list.Validate(true));
    EXPECT_EQ(Lines(), TextList{"12 <- 15"});
}

TEST_F(OrgConv, PieceThatIsNoNumberRaisesAndTheAddIsUndone) {
    list.SetText("12 <- 15");
    changes = 0;
    // Bad numbers raise instead of returning false, and the list has to be restored on that path
    // as well.
    EXPECT_THROW(list.AddItem({"16", "x1"}), platform::EConvertError);
    EXPECT_EQ(Lines(), TextList{"12 <- 15"});
    ASSERT_TRUE(list.Locate(0));
    EXPECT_THROW(list.ModifyItem({"abc", "16"}), platform::EConvertError);
    EXPECT_EQ(Lines(), TextList{"12 <- 15"});
    EXPECT_EQ(changes, 0);
}

TEST_F(OrgConv, ModifyReplacesTheCurrentRelationOrPutsTheOldTextBack) {
    list.SetText("12 <- 15\r\n17 <- 18");
    changes = 0;
    EXPECT_FALSE(list.ModifyItem({"12", "16"}));  // nothing current yet
    EXPECT_FALSE(list.Locate(2));
    ASSERT_TRUE(list.Locate(0));
    // The new text reuses 12 and 15 of the relation it replaces, so the old version must not count
    // as a conflict.
    EXPECT_TRUE(list.ModifyItem({"12", "15", "16"}));
    EXPECT_EQ(Lines(), (TextList{"12 <- 15,16", "17 <- 18"}));
    EXPECT_EQ(changes, 1);

    EXPECT_FALSE(list.ModifyItem({"12", "18"}));
    EXPECT_EQ(list.LastError(), "单位[四分局]已经存在于别的关系中！");
    EXPECT_EQ(Lines(), (TextList{"12 <- 15,16", "17 <- 18"}));
    // A target without sources builds to an empty text and is refused, again without an event.
    EXPECT_FALSE(list.ModifyItem({"12"}));
    EXPECT_EQ(changes, 1);
}

TEST_F(OrgConv, DeleteRemovesTheCurrentRelation) {
    list.SetText("12 <- 15\r\n17 <- 18");
    changes = 0;
    EXPECT_FALSE(list.DelelteItem());
    ASSERT_TRUE(list.Locate(1));
    EXPECT_TRUE(list.DelelteItem());
    EXPECT_EQ(Lines(), TextList{"12 <- 15"});
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(list.DelelteItem());  // index 1 is out of range now
}

TEST_F(OrgConv, DescribesRelationsByNameAndFindsTargets) {
    // Faulty lines are loaded on purpose: describing and searching must cope with lines that
    // Validate would reject. The search for 16 has to get past "18" and "abc <- 15" to reach index
    // 4.
    list.SetText("12 <- 15,16\r\n17 <- 99\r\n18\r\nabc <- 15\r\n16 <- 17");
    EXPECT_EQ(list.GetConvDesc(0), "财政局 <- 一分局,二分局");
    EXPECT_EQ(list.GetConvDesc(1), "");  // first source without a name
    EXPECT_EQ(list.GetConvDesc(2), "");  // does not parse
    EXPECT_EQ(list.GetConvDesc(3), "");  // a piece that is no number
    EXPECT_EQ(list.GetConvDesc(9), "");
    EXPECT_EQ(list.GetConvDesc(-1), "");

    EXPECT_EQ(list.FindByOrgID(17), 1);
    EXPECT_EQ(list.FindByOrgID(16), 4);
    EXPECT_EQ(list.FindByOrgID(15), -1);  // a source, not a target

    EXPECT_EQ(list.GetOrgNameByID(16), "二分局");
    EXPECT_EQ(list.GetOrgNameByID(42), "");
}

TEST_F(OrgConv, TextAndClearFireTheChangeEvent) {
    // Both kinds of line break are read, and the one at the end adds no empty line. Text writes a
    // CR LF pair after every line, the last included. The whole load counts as one change.
    list.SetText("12 <- 15\n17 <- 18\r\n");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Text(), "12 <- 15\r\n17 <- 18\r\n");
    list.Clear();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(list.Count(), 0);
    // Raises for a bad index, whereas GetConvDesc answers with an empty text.
    EXPECT_THROW(list.Strings(0), platform::EQELException);
}

}  // namespace
}  // namespace treasury_jobs
