// Goods quantity lists: the goods a list may name and the line reader
// (codes as digit runs, separators passed over, rounding by the first
// dropped digit, the reasons per line with line numbers).

#include <gtest/gtest.h>

#include "K8JXC_Frame_KCWPQty.h"
#include "K8_BillModel_JXC_KC.h"
#include "platform/screens/clipboard.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_WPBILoader {

using namespace platform;
using namespace stock_client;

// Gives each test the same goods rows: gtest builds a new fixture object per test, so this
// constructor runs before every one of them.
class WPBILoaderTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    WPBILoaderTest() {
        // The value set here comes back as the WPModel of goods 0101 in RecordsCarryTheGoodsRow.
        db->Execute("update JC_WP set WPMode = '5kg' where RwID = 10");
        // Row 20 lies outside category 9, which the category tests need. Row 21 has IsSelectable
        // 0, so looking up its code 0103 has to fail although the row exists.
        db->Execute("insert into JC_WP (RwID, StdCode, StdName, Level, RwVrsn, JLDWID, IsSelectable) values "
                    "(20, '1001', '扳手', 1, 0, 1, 1), (21, '0103', '停用品', 2, 0, 1, 0)");
    }
};

struct Rec {
    std::string Code;
    double Qty, Money;
};
// One input text with what a load must leave behind. The size of records is also the expected
// return value of LoadWPBIs, and msg is compared whole, so an empty msg means that no line may be
// complained about.
struct Case {
    const char* what;
    std::string text;
    std::vector<Rec> records;
    std::string msg;
};

std::string Bad(int line, const std::string& reason, const std::string& text) {
    return "第" + std::to_string(line) + "行格式无效,原因:\"" + reason + "\",原始文本: " + text + "\r\n";
}

// One loader serves all the cases, so the table also proves that a load clears the records and
// messages of the load before it.
TEST_F(WPBILoaderTest, LinesToRecordsOrReasons) {
    // Quantities keep three decimals and money two, and only the first dropped digit decides:
    // 2.34549 drops a 4 and stays 2.345, while 2.34567 drops a 6 and becomes 2.346, with the 7
    // skipped and the 8 still read as money. Letters count as separators, so "X9Y" gives the code
    // 9, and in "0102 x 2" the 2 is taken as the quantity and the money is missing. Two equal
    // break characters enclose an empty line, which is numbered and reported.
    const Case cases[] = {
        {"tabs", "0101\t5\t12.5", {{"0101", 5, 12.5}}, ""},
        {"blanks, commas, quotes", "0101 , \"5\" ,'12.5'", {{"0101", 5, 12.5}}, ""},
        {"round up", "0101 2.3456 1", {{"0101", 2.346, 1}}, ""},
        {"round down", "0101 2.3454 1", {{"0101", 2.345, 1}}, ""},
        {"only the first dropped digit", "0101 2.34549 1", {{"0101", 2.345, 1}}, ""},
        {"money with two decimals", "0101 1 3.456", {{"0101", 1, 3.46}}, ""},
        {"after the quantity's dropped digits", "0101 2.34567 8", {{"0101", 2.346, 8}}, ""},
        {"no money", "0101 5", {}, Bad(1, "数字格式无效", "0101 5")},
        {"minus sign", "0101\t-3\t5", {}, Bad(1, "数字格式无效", "0101\t-3")},
        {"minus money", "0101 3 -5", {}, Bad(1, "数字格式无效", "0101 3 -5")},
        {"two points", "0101 1.2.3 5", {}, Bad(1, "数字格式无效(多于一个小数点)", "0101 1.2.")},
        {"a lone point", "0101 . 5", {}, Bad(1, "数字格式无效", "0101 .")},
        {"quantity zero", "0101 0 10", {}, Bad(1, "数量为零", "0101 0 10")},
        {"letters in a code", "X9Y 5 10", {}, Bad(1, "找不到编码为[9]的物品", "X9Y 5 10")},
        {"not selectable", "0103 1 1", {}, Bad(1, "找不到编码为[0103]的物品", "0103 1 1")},
        {"a category", "01 1 1", {}, Bad(1, "找不到编码为[01]的物品", "01 1 1")},
        {"header line", "物品代码\t数量\t金额\r\n0101 5 10\r\n0102 1 6",
         {{"0101", 5, 10}, {"0102", 1, 6}},
         Bad(1, "代码字符无效", "物品代码\t数量\t金额")},
        {"blank line (LF)", "0101 1 1\n\n0102 2 2\n", {{"0101", 1, 1}, {"0102", 2, 2}}, Bad(2, "代码字符无效", "")},
        {"blank line (CR LF)", "0101 1 1\r\n\r\n0102 2 2\r\n", {{"0101", 1, 1}, {"0102", 2, 2}},
         Bad(2, "代码字符无效", "")},
        {"LF CR is one break", "0101 1 1\n\r0102 2 2", {{"0101", 1, 1}, {"0102", 2, 2}}, ""},
        {"CR CR encloses a line", "0101 1 1\r\r0102 x 2", {{"0101", 1, 1}},
         Bad(2, "代码字符无效", "") + Bad(3, "数字格式无效", "0102 x 2")},
        {"trailing text ignored", "0101 1 1 备注 99", {{"0101", 1, 1}}, ""},
        {"empty", "", {}, ""},
        {"too many digits", "0101 12345678901234567 1", {}, Bad(1, "数字格式无效", "0101 12345678901234567")},
    };
    TK8JXCWPBILoader loader(session.Context());
    for (const auto& c : cases) {
        const int n = loader.LoadWPBIs(c.text);
        // The count is asserted, not just expected, because the loop below indexes Records up to
        // n; a mismatch ends the test and prints the loader's reasons.
        ASSERT_EQ(n, int(c.records.size())) << c.what << "\n" << loader.Msg;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(loader.Records[i].WPCode, c.records[i].Code) << c.what;
            EXPECT_DOUBLE_EQ(loader.Records[i].Qty, c.records[i].Qty) << c.what;
            EXPECT_DOUBLE_EQ(loader.Records[i].Money, c.records[i].Money) << c.what;
        }
        EXPECT_EQ(loader.Msg, c.msg) << c.what;
    }
}

// The three goods counted are 0101, 0102 and the fixture's 1001; category 01 and the unselectable
// 0103 are left out.
TEST_F(WPBILoaderTest, RecordsCarryTheGoodsRow) {
    TK8JXCWPBILoader loader(session.Context());
    ASSERT_EQ(loader.LoadWPBIs("0101 3 30"), 1);
    const auto& r = loader.Records[0];
    EXPECT_EQ(r.WPID, 10);
    EXPECT_EQ(r.DWID, 1);
    EXPECT_EQ(r.WPName, "大米");
    EXPECT_EQ(r.WPModel, "5kg");
    EXPECT_EQ(r.DWCode, "01");
    EXPECT_EQ(r.DWName, "个");
    // Leaves with the selectable flag, found by code.
    EXPECT_EQ(loader.WPs().Count(), 3);
    EXPECT_EQ(loader.WPs().FindWPByCode(""), nullptr);
    // Column 1 is the row ID, here the 20 inserted by the fixture.
    EXPECT_EQ(loader.WPs().FindWPByCode("1001")->FieldByColumnID(1).AsInteger(), 20);
    // A second load replaces the first.
    EXPECT_EQ(loader.LoadWPBIs("x"), 0);
    EXPECT_TRUE(loader.Records.empty());
}

TEST_F(WPBILoaderTest, TheCategoryLimitAppliesWhileItIsOn) {
    TK8JXCWPBILoader loader(session.Context());
    // A known category returns its row and an unknown one returns null. Category 9 is set again
    // afterwards, so the checks below don't depend on what the failed call left behind.
    ASSERT_NE(loader.SetWPDL(9), nullptr);
    EXPECT_EQ(loader.SetWPDL(999), nullptr);
    loader.SetWPDL(9);
    const std::string list = "0101 1 1\n1001 2 2";
    EXPECT_EQ(loader.LoadWPBIs(list), 2);  // the limit is off
    loader.MustInWPDL = true;
    EXPECT_EQ(loader.LoadWPBIs(list), 1);
    EXPECT_EQ(loader.Msg, Bad(2, "物品 \"扳手\" 不在类别 \"食品\" 下", "1001 2 2"));
    // Category 0 lifts the limit even though MustInWPDL is still on, so both lines are taken
    // again.
    loader.SetWPDL(0);
    EXPECT_EQ(loader.LoadWPBIs(list), 2);
}

// The dialog works on the loader passed to ShowModalFrame, so the category and flag set here show
// up in its check box, and clicking the box changes the loader.
TEST_F(WPBILoaderTest, TheDialogListsWhatWasTakenAndOpensOKOnlyThen) {
    TK8JXCWPBILoader loader(session.Context());
    loader.SetWPDL(9);
    loader.MustInWPDL = true;
    SetClipboardText("");
    // The handler must be registered before ShowModalFrame, because it plays the user while that
    // call is running.
    user.ExpectModalFrame(0x12120065, [&](TQELClientBaseFrame& frame) {
        auto& f = dynamic_cast<TK8KCWPQtyFrame&>(frame);
        EXPECT_TRUE(f.ckbxMustInWPDL.Visible());
        EXPECT_EQ(f.ckbxMustInWPDL.Caption(), "过滤属于物品类别 \"食品\" 的物品");
        EXPECT_TRUE(f.ckbxMustInWPDL.Checked());
        EXPECT_FALSE(f.actnPaste.Enabled());  // nothing on the clipboard
        // Nothing but bad lines: OK stays closed, every reason listed.
        SetClipboardText("代码 数量\r\n1001 2 2\r\n0101 0 1");
        f.actnPaste.Execute();
        EXPECT_FALSE(f.actnOK.Enabled());
        EXPECT_EQ(f.mmMsg.Text(), Bad(1, "代码字符无效", "代码 数量") + Bad(2, "物品 \"扳手\" 不在类别 \"食品\" 下", "1001 2 2") +
                                      Bad(3, "数量为零", "0101 0 1"));
        EXPECT_TRUE(f.lstvwWPs.Items.empty());
        // The limit off: the next paste takes the goods outside the category.
        f.ckbxMustInWPDL.UserClick();
        EXPECT_FALSE(loader.MustInWPDL);
        SetClipboardText("1001\t1234.5\t2469\n0101 5 0");
        f.actnPaste.Execute();
        EXPECT_EQ(f.mmMsg.Text(), "全部数据解析成功!");
        ASSERT_EQ(f.lstvwWPs.Items.size(), 2u);
        // The sixth column is the price, worked out as money divided by quantity: 2469 / 1234.5 =
        // 2.0000. In the second row 0 / 5 gives 0.0000.
        EXPECT_EQ(f.lstvwWPsData(0), (std::vector<std::string>{"1001", "扳手", "", "个", "1,234.500", "2.0000", "2,469.00"}));
        EXPECT_EQ(f.lstvwWPsData(1)[5], "0.0000");  // money 0 with quantity 5
        EXPECT_TRUE(f.actnOK.Enabled());
        f.actnOK.Execute();
    });
    // The modal result is 1 only when the dialog closes through OK; the cancelled run below must
    // return something else.
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x12120065, &loader), 1);
    EXPECT_EQ(loader.Records.size(), 2u);
    // Cancelled: the caller's records are what the last paste left.
    user.ExpectModalFrame(0x12120065, [&](TQELClientBaseFrame& f) { f.CloseParentForm(); });
    EXPECT_NE(GetFrameMgr().ShowModalFrame(nullptr, 0x12120065, &loader), 1);
    user.Verify();
}

}  // namespace test_WPBILoader
