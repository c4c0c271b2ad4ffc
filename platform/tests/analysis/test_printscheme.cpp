// Print information records, print schemes of the grid report printer and
// the page/date constant lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/analysis/printscheme.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"

namespace test_printscheme {

using namespace platform;

namespace {

// Print layouts are saved under a numeric key and read back, either through a printer bound to
// that key or by requests sent straight to the print information service. The fixture sets up the
// database, the login and the service that the requests need. List reads what is stored
// independently of the printer, so a save can be checked from both sides. The test of constant
// lines works on a plain printer and needs none of this.
class PrintSchemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto db = TSqlDatabase::Open(":memory:");
        db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", PrntCode) values (1, '001', '总局', 1, '|1|')");
        SetCurrentUIContext(std::make_unique<TK8UIContext>(db))->Login(EncodeDate(2026, 3, 15), 1, "admin");
    }
    void TearDown() override { SetCurrentUIContext(nullptr); }
    TPrintInfoService service_;

    // What a screen's scheme printer does: one request per job.
    static std::vector<TPrintInfoData> List(int32_t key) {
        // The job fills its items when the request is executed, so they are copied out only
        // afterwards; with nothing stored the list is empty.
        IQELRequest request(kPrintInfoServiceID, 0, 3);
        auto& job = request.Add<TPrintInfoJob>(pimList);
        job.Options = 0x42;
        job.Data.KeyID = key;
        request.Execute();
        std::vector<TPrintInfoData> out;
        for (int i = 0; i < job.Count(); ++i) out.push_back(job.ItemAs<TPrintInfoItem>(i).Data);
        return out;
    }
    static void Bind(TCWPrinter& p, int32_t key) { BindPrintScheme(p, key); }
};

}  // namespace

TEST_F(PrintSchemeTest, DefaultSchemeIsSavedAndLoadedAgain) {
    EXPECT_TRUE(List(0x12420037).empty());
    {
        // This printer lives only in the block, so the one made later can get its settings only
        // from the store.
        TCWPrinter p;
        Bind(p, 0x12420037);
        p.Schemes = {"默认"};  // no stored scheme: "默认" alone and current
        p.SchemeIndex = 0;
        // Nothing is stored under the key yet, so there is no scheme to load.
        EXPECT_FALSE(p.LoadCurrentScheme());
        p.PageInfo.SetOrientation(poLandscape);
        p.PrintCols = {1, 2, 3};
        p.AddAppendString("{#页码:第n页/共m页}", 10).Name = "PrintPageNumber";
        p.SaveCurrentScheme();
    }
    auto stored = List(0x12420037);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Name, "默认");
    EXPECT_TRUE(stored[0].IsDefault);
    // The neighbouring key stays empty: a scheme belongs to the key it was saved under.
    EXPECT_TRUE(List(0x12420038).empty());

    TCWPrinter again;
    Bind(again, 0x12420037);
    EXPECT_TRUE(again.LoadCurrentScheme());
    EXPECT_EQ(again.PageInfo.Orientation(), poLandscape);
    EXPECT_EQ(again.PrintCols, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(again.AppendStrings().size(), 1u);
    EXPECT_EQ(again.AppendStrings()[0].Name, "PrintPageNumber");

    // A damaged scheme clears the printer.
    again.OnLoadScheme = [](TCWPrinter&, const std::string&, std::string& data) { data = "xx"; };
    EXPECT_FALSE(again.LoadCurrentScheme());
    EXPECT_TRUE(again.AppendStrings().empty());
    EXPECT_EQ(again.PageInfo.Orientation(), poPortrait);
}

TEST_F(PrintSchemeTest, LoadAnswersTheStoredRecordAsItsOneItem) {
    auto load = [](const std::string& name) {
        IQELRequest request(kPrintInfoServiceID, 0, 3);
        auto& job = request.Add<TPrintInfoJob>(pimLoad);
        job.Options = 0x76;
        // Key, name, data, default mark and template mark. A load fills in the first two to say
        // which record it wants and leaves the data empty; the stored data comes back in the item.
        job.Data = {0x3E9, name, "", false, true};
        request.Execute();
        std::vector<TPrintInfoData> out;
        for (int i = 0; i < job.Count(); ++i) out.push_back(job.ItemAs<TPrintInfoItem>(i).Data);
        return out;
    };
    EXPECT_TRUE(load("订单").empty());
    IQELRequest save(kPrintInfoServiceID, 0, 3);
    save.Add<TPrintInfoJob>(pimSave).Data = {0x3E9, "订单", "layout", false, true};
    save.Execute();
    auto items = load("订单");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Data, "layout");
    EXPECT_TRUE(items[0].IsTemplate);
    // Another name under the same key finds nothing, so both parts must match.
    EXPECT_TRUE(load("别的").empty());
}

TEST(CWPrinter, ConstantLinesFoundReplacedAndDeleted) {
    TCWPrinter p;
    p.AddAppendString("采购订单", 1);
    p.AddAppendString("{#日期:yyyy年mm月dd日}", 5);
    p.AddAppendString("{#页码:第n页}", 7);
    std::string page, date;
    int datePos = 0, pagePos = 0;
    // Looks for the page and date lines by their placeholders and hands back text and placement of
    // each; the plain title line is passed over.
    p.FindConstSymbol(page, date, datePos, pagePos);
    EXPECT_EQ(page, "{#页码:第n页}");
    EXPECT_EQ(date, "{#日期:yyyy年mm月dd日}");
    EXPECT_EQ(datePos, 5);
    EXPECT_EQ(pagePos, 7);

    // The texts go page first and date second, but the placements go date first and page second.
    p.ReplaceConstSymbol("", "", datePos, pagePos);  // empty texts delete both lines
    ASSERT_EQ(p.AppendStrings().size(), 1u);
    EXPECT_EQ(p.AppendStrings()[0].Text, "采购订单");

    // Both lines were deleted above, so there is nothing to replace and they are added at the end,
    // page before date, with 8 for the page and 6 for the date. The title keeps index 0.
    p.ReplaceConstSymbol("{#页码:第n页/共m页}", "{#日期:yyyy-mm-dd}", 6, 8);  // appended again
    ASSERT_EQ(p.AppendStrings().size(), 3u);
    EXPECT_EQ(p.AppendStrings()[1].Name, "PrintPageNumber");
    EXPECT_EQ(p.AppendStrings()[1].Placement, 8);
    EXPECT_EQ(p.AppendStrings()[2].Name, "PrintDate");
    auto job = p.PrintView();
    // The printer has no table, yet the preview still makes one page for the lines to stand on.
    EXPECT_EQ(job.Pages.at(0).Texts[1], "第1页/共1页");
}

}  // namespace test_printscheme

namespace test_printscheme {

TEST_F(PrintSchemeTest, BoundPrinterKeepsItsSchemeUnderTheKey) {
    {
        TCWPrinter p;
        // Binding alone sets up the scheme list with "默认", so the save below needs no list or
        // index set by hand.
        BindPrintScheme(p, 0x12420037);
        EXPECT_EQ(p.Schemes, std::vector<std::string>{"默认"});
        p.PrintCols = {2, 3};
        p.SaveCurrentScheme();
    }
    ASSERT_EQ(List(0x12420037).size(), 1u);
    // The scheme saved under the standard name is marked as the default one.
    EXPECT_TRUE(List(0x12420037)[0].IsDefault);
    TCWPrinter again;
    BindPrintScheme(again, 0x12420037);
    EXPECT_TRUE(again.LoadCurrentScheme());
    EXPECT_EQ(again.PrintCols, (std::vector<int>{2, 3}));
    TCWPrinter other;
    BindPrintScheme(other, 0x12420038);
    // A printer bound to another key does not see this scheme.
    EXPECT_FALSE(other.LoadCurrentScheme());
}

}  // namespace test_printscheme
